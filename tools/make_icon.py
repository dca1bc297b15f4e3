#!/usr/bin/env python3
"""Draws the program's icon (a sealed envelope on a round blue badge) as resources/velmora.ico."""
import struct, sys, math

def pixel(x, y, n):
    cx = cy = (n - 1) / 2
    r = math.hypot(x - cx, y - cy)
    if r > n / 2 - 0.5:
        return (0, 0, 0, 0)
    edge = max(0.0, min(1.0, n / 2 - r))
    a = int(255 * edge)
    # envelope body
    left, right, top, bottom = n * 0.2, n * 0.8, n * 0.3, n * 0.7
    if left <= x <= right and top <= y <= bottom:
        flap = abs(x - n / 2) * (bottom - top) / (right - left) * 2 + top
        if abs(y - flap) < max(1.0, n / 24) or y in (int(top), int(bottom)):
            return (40, 60, 120, a)
        return (250, 245, 230, a)
    return (200, 120, 20, a) if r > n / 2 - n / 10 else (30, 90, 170, a)

def image(n):
    rows = []
    for y in reversed(range(n)):  # bottom-up rows
        rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in (pixel(x, y, n) for x in range(n))))
    mask = b"\0" * (((n + 31) // 32) * 4 * n)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask

sizes = [16, 20, 24, 32, 40, 48, 64]  # seven images
images = [image(n) for n in sizes]
out = struct.pack("<HHH", 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for n, data in zip(sizes, images):
    out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b"".join(images)
open(sys.argv[1] if len(sys.argv) > 1 else "resources/velmora.ico", "wb").write(out)
