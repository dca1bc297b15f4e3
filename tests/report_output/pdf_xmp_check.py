#!/usr/bin/env python3
"""Reads the XMP metadata stream of a PDF/A file as an XML reader would (ElementTree, with the
packet's processing instructions kept) and prints what it says, one "name=value" a line:
length (ok when /Length counts the stream's bytes), filter, pis (the packet instructions),
title, creator, creatortool, part, conformance, createdate, modifydate.

usage: pdf_xmp_check.py FILE"""
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
}


def main():
    pdf = open(sys.argv[1], "rb").read()
    m = re.search(rb"<< /Type /Metadata /Subtype /XML \r\n(.*?)>>\r\nstream\r\n", pdf, re.S)
    if not m:
        print("metadata=missing")
        return 1
    entries = m.group(1)
    length = int(re.search(rb"/Length (\d+)", entries).group(1))
    data = pdf[m.end():m.end() + length]
    after = pdf[m.end() + length:m.end() + length + 10]
    print("length=" + ("ok" if after == b"\nendstream" else "wrong"))
    print("filter=" + ("yes" if b"/Filter" in entries else "no"))
    builder = ET.TreeBuilder(insert_pis=True)
    parser = ET.XMLParser(target=builder)
    # The packet instructions stand outside the root element; a wrapper keeps them in the tree.
    text = data.decode("utf-8")
    parser.feed("<wrapper>" + text + "</wrapper>")
    root = parser.close()
    pis = [child.text for child in root if child.tag is ET.ProcessingInstruction]
    print("pis=" + " | ".join(pis))

    def value(path):
        found = root.find(path, NS)
        return "" if found is None else (found.text or "")

    print("title=" + value(".//dc:title/rdf:Alt/rdf:li"))
    print("creator=" + value(".//dc:creator/rdf:Seq/rdf:li"))
    print("creatortool=" + value(".//xmp:CreatorTool"))
    print("part=" + value(".//pdfaid:part"))
    print("conformance=" + value(".//pdfaid:conformance"))
    print("createdate=" + value(".//xmp:CreateDate"))
    print("modifydate=" + value(".//xmp:ModifyDate"))
    return 0


sys.exit(main())
