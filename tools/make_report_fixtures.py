#!/usr/bin/env python3
"""Writes the report engine's test fixtures into tests/data/report/: compressed streams made by
zlib and gzip, and XML documents checked with ElementTree and xmllint. Run it from the repository
root after changing it, and commit what it writes."""
import gzip, io, os, struct, subprocess, zlib
import xml.etree.ElementTree as ET

OUT = os.path.join("tests", "data", "report")


def payload():
    """About 6.5 KiB that compresses partly: a bitmap-like header, text runs and noise."""
    out = bytearray(b"BM" + struct.pack("<IHHI", 19254, 0, 0, 54))
    seed = 20240611
    for row in range(100):
        out += b"Velmora report fixture row %04d; " % row
        for _ in range(32):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            out.append((seed >> 16) & 0xFF)
    return bytes(out)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def compression_fixtures():
    data = payload()
    write("payload.bin", data)
    write("payload.crc32", b"%08X\n" % zlib.crc32(data))
    for suffix, level in (("0", 0), ("1", 1), ("default", -1), ("9", 9)):
        write("payload.level%s.zz" % suffix, zlib.compress(data, level))
    # The members the engine reads carry the data's Adler-32, big-endian, as modification time.
    adler = zlib.adler32(data).to_bytes(4, "big")
    buf = io.BytesIO()
    with gzip.GzipFile(filename="1", mode="wb", fileobj=buf, mtime=int.from_bytes(adler, "little")) as g:
        g.write(data)
    member = buf.getvalue()
    assert member[4:8] == adler and member[3] == 0x08
    write("payload.gz", member)


# A report as another tool might write it: comments, empty elements in three spellings, entity
# and character references, raw UTF-8, text between tags.
XML_INPUT = """<?xml version="1.0" encoding="utf-8" standalone="no"?>
<!-- written by hand: comments, empty elements, escapes -->
<TfrxReport Version="4.0" Name="Report &amp; list">
  <Datasets/>
  <Variables></Variables>
  <!-- the page holds <b>tags</b> in a comment -->
  <TfrxReportPage Name="Page1" PaperWidth="210" Title="&quot;Q&quot; &lt;1&gt; &#233;t&#233; &#128238;">
    <TfrxMemoView Name="Memo1" Text="Livré à Zürich&#13;&#10;ligne 2" />
    <TfrxMemoView Name="Memo2"/>
    <Empty />
  </TfrxReportPage>
</TfrxReport>
"""

# What the test adds before saving (the same values are in frxXML_test.cpp).
ESCAPES = "quote\" amp& lt< gt> cr\r lf\n apos' é€ 📮"
ENTITIES = "&quot; &#65; &amp;"

# The document saved with indentation: attribute texts that were read stay as written, the ones
# set are escaped with decimal references, empty elements become "<name/>".
XML_EXPECTED = "\r\n".join([
    '<?xml version="1.0" encoding="utf-8" standalone="no"?>',
    '<TfrxReport Version="4.0" Name="Report &amp; list">',
    '  <Datasets/>',
    '  <Variables/>',
    '  <TfrxReportPage Name="Page1" PaperWidth="210" Title="&quot;Q&quot; &lt;1&gt; &#233;t&#233; &#128238;">',
    '    <TfrxMemoView Name="Memo1" Text="Livré à Zürich&#13;&#10;ligne 2" />',
    '    <TfrxMemoView Name="Memo2" Escapes="quote&#34; amp&#38; lt&#60; gt&#62; cr&#13; lf&#10; apos\' '
    'é€ 📮" Entities="&#38;quot; &#38;#65; &#38;amp;"/>',
    '    <Empty/>',
    '    <Added>plain</Added>',
    '  </TfrxReportPage>',
    '</TfrxReport>',
    ''])


def tree(element):
    return (element.tag, dict(element.attrib), (element.text or "").strip(), [tree(c) for c in element])


def xml_fixtures():
    write("roundtrip.xml", XML_INPUT.encode("utf-8"))
    write("roundtrip.expected.xml", XML_EXPECTED.encode("utf-8"))
    expected = ET.fromstring(XML_INPUT.encode("utf-8"))
    page = expected.find("TfrxReportPage")
    memo2 = page.findall("TfrxMemoView")[1]
    memo2.set("Escapes", ESCAPES)
    memo2.set("Entities", ENTITIES)
    ET.SubElement(page, "Added").text = "plain"
    saved = ET.parse(os.path.join(OUT, "roundtrip.expected.xml")).getroot()
    assert tree(saved) == tree(expected), (tree(saved), tree(expected))
    for name in ("roundtrip.xml", "roundtrip.expected.xml"):
        subprocess.run(["xmllint", "--noout", os.path.join(OUT, name)], check=True)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    compression_fixtures()
    xml_fixtures()
