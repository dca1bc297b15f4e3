#!/usr/bin/env python3
"""Checks a protected PDF against an implementation of the standard security handler of
revision 3 written here from the file format's description, independent of the program's:
/O and /U from the passwords, /P and /ID, then the file key, which must decrypt the Info
/Title to FE FF and the expected title in UTF-16, high byte first.

usage: pdf_handler_check.py FILE USER_PASSWORD OWNER_PASSWORD EXPECTED_TITLE
Prints "ok", or what differs; exits 1 when something differs."""
import hashlib
import re
import sys

PAD = bytes.fromhex("28bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453697a")


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def pad(password):
    return (password[:32] + PAD)[:32]


def md5(data):
    return hashlib.md5(data).digest()


def rounds(key, data):
    data = rc4(key, data)
    for i in range(1, 20):
        data = rc4(bytes(b ^ i for b in key), data)
    return data


def literal(pdf, start):
    """The bytes of the literal string whose "(" is at `start`."""
    out = bytearray()
    i = start + 1
    depth = 1
    escapes = {ord("n"): 10, ord("r"): 13, ord("t"): 9, ord("b"): 8, ord("f"): 12}
    while True:
        c = pdf[i]
        if c == 0x5C:
            i += 1
            c = pdf[i]
            out.append(escapes.get(c, c))
        elif c == 0x28:
            depth += 1
            out.append(c)
        elif c == 0x29:
            depth -= 1
            if depth == 0:
                return bytes(out)
            out.append(c)
        else:
            out.append(c)
        i += 1


def main():
    path, user, owner, title = sys.argv[1:5]
    user, owner = user.encode("latin-1"), owner.encode("latin-1")
    pdf = open(path, "rb").read()
    problems = []
    enc = re.search(rb"/Filter /Standard\r\n/V (\d+)\r\n/R (\d+)\r\n/Length (\d+)\r\n/P (-?\d+)\r\n/O ", pdf)
    if not enc:
        print("no encryption dictionary")
        return 1
    v, r, length, p = (int(x) for x in enc.groups())
    o_file = literal(pdf, enc.end())
    u_at = pdf.index(b"/U (", enc.end())
    u_file = literal(pdf, u_at + 3)
    file_id = bytes.fromhex(re.search(rb"/ID \[<([0-9a-f]{32})>", pdf).group(1).decode())

    owner_key = md5(pad(owner or user))
    for _ in range(50):
        owner_key = md5(owner_key)
    o = rounds(owner_key, pad(user))
    key = md5(pad(user) + o + (p & 0xFFFFFFFF).to_bytes(4, "little") + file_id)
    for _ in range(50):
        key = md5(key)
    u = rounds(key, md5(PAD + file_id))

    if (v, r, length) != (2, 3, 128):
        problems.append(f"V {v}, R {r}, Length {length}")
    if o != o_file:
        problems.append(f"/O {o_file.hex()} instead of {o.hex()}")
    if u != u_file[:16] or len(u_file) != 32:
        problems.append(f"/U {u_file.hex()} instead of {u.hex()} and 16 more bytes")

    info = int(re.search(rb"/Info (\d+) 0 R", pdf).group(1))
    obj = pdf.index(b"\r\n%d 0 obj\r\n" % info) + 2
    title_at = pdf.index(b"/Title (", obj)
    object_key = md5(key + info.to_bytes(3, "little") + b"\0\0")
    plain = rc4(object_key, literal(pdf, title_at + 7))
    expected = b"\xfe\xff" + title.encode("utf-16-be")
    if plain != expected:
        problems.append(f"title decrypts to {plain.hex()}, not {expected.hex()}")
    print("; ".join(problems) or "ok")
    return 1 if problems else 0


sys.exit(main())
