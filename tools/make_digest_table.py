#!/usr/bin/env python3
"""Writes tests/data/report_output/digests.txt: the MD5, SHA-1 and Whirlpool digests that
`openssl dgst` gives for the first n bytes of a fixed byte pattern, n = 0 .. 300.

The pattern is byte i = (i * 131 + 7) mod 256, so every byte value occurs. Needs openssl with its
legacy provider (for Whirlpool). Run from the repository root."""
import subprocess, sys

MAX_LENGTH = 300
ALGORITHMS = [
    ("md5", ["-md5"]),
    ("sha1", ["-sha1"]),
    ("whirlpool", ["-whirlpool", "-provider", "legacy", "-provider", "default"]),
]

def pattern(n):
    return bytes((i * 131 + 7) % 256 for i in range(n))

def digest(args, data):
    out = subprocess.run(["openssl", "dgst", "-r"] + args, input=data, capture_output=True, check=True)
    return out.stdout.split()[0].decode().lower()

def main():
    path = "tests/data/report_output/digests.txt"
    with open(path, "w") as f:
        f.write("# length " + " ".join(name for name, _ in ALGORITHMS) + "\n")
        for n in range(MAX_LENGTH + 1):
            data = pattern(n)
            f.write(" ".join([str(n)] + [digest(args, data) for _, args in ALGORITHMS]) + "\n")
    print("wrote", path)

if __name__ == "__main__":
    sys.exit(main())
