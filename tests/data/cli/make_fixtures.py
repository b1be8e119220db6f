#!/usr/bin/env python3
"""Writes the fixture of this folder: cells.tif, a 48 x 32 RGB TIFF at 300 dpi, uncompressed,
whose pixels fall into every colour class and spread over the scatter gram. Run it from any
folder; it writes beside itself."""

import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
W, H = 48, 32


def pixel(x, y):
    # Dim background everywhere, lit blobs in each channel, overlaps between them.
    r = 8 + (x * 5 + y * 3) % 24 if (x + y) % 3 else 0
    g = 6 + (x * 7 + y * 11) % 20 if (x * y) % 4 else 0
    b = 0
    if 6 <= x < 26 and 4 <= y < 22:
        r = 60 + (x * 13 + y * 7) % 190
    if 18 <= x < 40 and 10 <= y < 28:
        g = 50 + (x * 17 + y * 5) % 200
    if (x - 36) ** 2 + (y - 8) ** 2 < 40:
        b = 40 + (x * y) % 210
    return bytes((r, g, b))


def tiff():
    pixels = b"".join(pixel(x, y) for y in range(H) for x in range(W))
    entries = []
    # Offsets: header 8, pixels, then the bits-per-sample values, the two resolutions and the IFD.
    bits_at = 8 + len(pixels)
    xres_at = bits_at + 6
    yres_at = xres_at + 8
    ifd_at = yres_at + 8

    def entry(tag, kind, count, value):
        entries.append(struct.pack("<HHII", tag, kind, count, value))

    SHORT, LONG, RATIONAL = 3, 4, 5
    entry(256, LONG, 1, W)
    entry(257, LONG, 1, H)
    entry(258, SHORT, 3, bits_at)
    entry(259, SHORT, 1, 1)  # no compression
    entry(262, SHORT, 1, 2)  # RGB
    entry(273, LONG, 1, 8)
    entry(277, SHORT, 1, 3)
    entry(278, LONG, 1, H)
    entry(279, LONG, 1, len(pixels))
    entry(282, RATIONAL, 1, xres_at)
    entry(283, RATIONAL, 1, yres_at)
    entry(284, SHORT, 1, 1)  # meshed
    entry(296, SHORT, 1, 2)  # inches
    data = b"II*\x00" + struct.pack("<I", ifd_at) + pixels
    data += struct.pack("<HHH", 8, 8, 8)
    data += struct.pack("<II", 300, 1) + struct.pack("<II", 300, 1)
    data += struct.pack("<H", len(entries)) + b"".join(entries) + struct.pack("<I", 0)
    return data


with open(os.path.join(here, "cells.tif"), "wb") as f:
    f.write(tiff())
