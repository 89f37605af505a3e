#!/usr/bin/env python3
"""Compares a window's _NET_WM_ICON (xprop -notype 32c output) with the game's icon pictures.

    icon-compare.py WM_ICON.txt ICON_DIR SIZE

ICON_DIR holds tollvane-<size>.png, the pictures the Windows icon was made of. The SIZE x SIZE
image of _NET_WM_ICON must be there and match its picture: the same alpha (within 2 levels: the
window system may round it) and, where a pixel is not fully transparent, the same colour within
2 levels. Other images are compared and listed only. Exit status 1 when the SIZE image is
missing or differs.
"""
import re
import struct
import sys
import zlib


def read_png(path):
    """8-bit RGBA or RGB, not interlaced: the only kinds the asset pack writes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": unsupported PNG kind")
    channels = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            pixels.append(tuple(px) if channels == 4 else tuple(px) + (255,))
    return width, height, pixels


def main():
    text = open(sys.argv[1]).read()
    values = [int(v) for v in re.findall(r"\d+", text.split("=", 1)[1])] if "=" in text else []
    size, matched, pos = int(sys.argv[3]), 0, 0
    while pos + 2 <= len(values):
        w, h = values[pos], values[pos + 1]
        argb = values[pos + 2:pos + 2 + w * h]
        pos += 2 + w * h
        try:
            pw, ph, ref = read_png("%s/tollvane-%d.png" % (sys.argv[2], w))
        except OSError:
            print("  %dx%d: no picture of that size to compare" % (w, h))
            continue
        if (pw, ph) != (w, h) or len(argb) != w * h:
            print("  %dx%d: size or length does not match" % (w, h))
            return 1
        bad = 0
        for v, (r, g, b, a) in zip(argb, ref):
            got = ((v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24)
            if abs(got[3] - a) > 2 or (a and max(abs(got[i] - (r, g, b)[i]) for i in range(3)) > 2):
                bad += 1
        print("  %dx%d: %d of %d pixels differ%s" % (w, h, bad, w * h, "" if w == size else " (listed only)"))
        if w == size and h == size:
            if bad:
                return 1
            matched = 1
    if not matched:
        print("  no %dx%d image in the window's icon" % (size, size))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
