#!/usr/bin/env python3
"""Writes a small TrueType font whose one glyph, a filled square, stands for the code points given.

Usage: makefont.py OUT.ttf FAMILY CODEPOINT... (hexadecimal, as E123 or 10FFFD)

It stands for a typeface some machines have (a desktop's office suite brings one with private-use
characters), so that the tests can show their results do not depend on the machine's typefaces.
"""
import struct
import sys


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}L", data)) & 0xFFFFFFFF


def font(family, codepoints):
    units = 1000
    # glyph 0 .notdef (empty), glyph 1 a square of 600 units
    square = struct.pack(">hhhhh", 1, 50, 0, 650, 700)  # one contour, its bounds
    square += struct.pack(">H", 3)  # the contour's last point
    square += struct.pack(">H", 0)  # no instructions
    square += bytes([0x01] * 4)  # four points on the curve, coordinates as words
    for dx in (50, 600, 0, -600):
        square += struct.pack(">h", dx)
    for dy in (0, 0, 700, 0):
        square += struct.pack(">h", dy)
    square += b"\0" * (-len(square) % 4)
    glyf = square
    loca = struct.pack(">LLL", 0, 0, len(square))

    head = struct.pack(">LLLLHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, units,
                       0, 0, 0, 0, 650, 700, 0, 8, 2, 1, 0)
    hhea = struct.pack(">LhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 700, 0, 0, 650, 1, 0, 0,
                       0, 0, 0, 0, 0, 2)
    maxp = struct.pack(">LHHHHHHHHHHHHHH", 0x00010000, 2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = struct.pack(">HhHh", 500, 0, 700, 50)

    # cmap: format 12 (every plane) for Windows Unicode full, format 4 for the BMP's points
    points = sorted(codepoints)
    groups = b"".join(struct.pack(">LLL", c, c, 1) for c in points)
    fmt12 = struct.pack(">HHLLL", 12, 0, 16 + len(groups), 0, len(points)) + groups
    bmp = [c for c in points if c <= 0xFFFF] + [0xFFFF]
    seg = len(bmp)
    ends = b"".join(struct.pack(">H", c) for c in bmp)
    starts = b"".join(struct.pack(">H", c) for c in bmp)
    # each point's segment maps it to glyph 1; the closing segment maps 0xFFFF to glyph 0
    deltas = b"".join(struct.pack(">H", (1 - c) & 0xFFFF) for c in bmp[:-1]) + struct.pack(">H", 1)
    offsets = b"\0\0" * seg
    search = 2 ** (seg.bit_length() - 1) * 2
    body4 = struct.pack(">HHHH", seg * 2, search, search.bit_length() - 2, seg * 2 - search)
    body4 += ends + b"\0\0" + starts + deltas + offsets
    fmt4 = struct.pack(">HHH", 4, 6 + len(body4), 0) + body4
    cmap = struct.pack(">HH", 0, 2)
    cmap += struct.pack(">HHL", 3, 1, 4 + 16)
    cmap += struct.pack(">HHL", 3, 10, 4 + 16 + len(fmt4))
    cmap += fmt4 + fmt12

    names = [(1, family), (2, "Regular"), (4, family), (6, family.replace(" ", ""))]
    strings = b""
    records = b""
    for name_id, text in names:
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    name = struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings
    post = struct.pack(">LLhhLLLLL", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 1, 500, 400, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    os2 += b"\0" * 10 + struct.pack(">LLLL", 0, 0, 0, 0) + b"NONE" + struct.pack(">HHH", 0x40, 0, 0xFFFF)
    os2 += struct.pack(">hhhHH", 800, -200, 0, 800, 200) + struct.pack(">LL", 1, 0)

    tables = {b"OS/2": os2, b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea,
              b"hmtx": hmtx, b"loca": loca, b"maxp": maxp, b"name": name, b"post": post}
    count = len(tables)
    search = 2 ** (count.bit_length() - 1) * 16
    out = struct.pack(">LHHHH", 0x00010000, count, search, count.bit_length() - 1, count * 16 - search)
    offset = 12 + 16 * count
    directory, data = b"", b""
    for tag in sorted(tables):
        body = tables[tag]
        directory += struct.pack(">4sLLL", tag, table_checksum(body), offset + len(data), len(body))
        data += body + b"\0" * (-len(body) % 4)
    return out + directory + data


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: makefont.py OUT.ttf FAMILY CODEPOINT...")
    with open(sys.argv[1], "wb") as out:
        out.write(font(sys.argv[2], [int(c, 16) for c in sys.argv[3:]]))
