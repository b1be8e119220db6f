#!/usr/bin/env python3
"""Writes the image fixtures of this folder: a few good files made with ImageMagick's convert,
and broken files made from them or by hand. Run it from any folder; it writes beside itself."""

import os
import struct
import subprocess
import tempfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def out(name):
    return os.path.join(here, name)


def write(name, data):
    with open(out(name), "wb") as f:
        f.write(data)


def read(name):
    with open(out(name), "rb") as f:
        return f.read()


def pattern_ppm(path, w, h):
    """Pixel (x, y) is (2x mod 256, 2y mod 256, (x + y) mod 256)."""
    pixels = bytearray()
    for y in range(h):
        for x in range(w):
            pixels += bytes(((2 * x) % 256, (2 * y) % 256, (x + y) % 256))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(pixels))


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def tiff(entries, data=b"", data_offset=None):
    """A little-endian TIFF with one directory at offset 8; entries are (tag, type, count, value)
    with the value fitting in four bytes. The data follow the directory."""
    directory = struct.pack("<H", len(entries))
    for tag, kind, count, value in sorted(entries):
        if value == "data":
            value = 8 + 2 + 12 * len(entries) + 4
        packed = struct.pack("<H", value) + b"\0\0" if kind == 3 else struct.pack("<I", value)
        directory += struct.pack("<HHI", tag, kind, count) + packed
    directory += struct.pack("<I", 0)
    return b"II*\0" + struct.pack("<I", 8) + directory + data


SHORT, LONG = 3, 4


def rgb_entries(w, h, compression, byte_count):
    return [
        (256, LONG, 1, w), (257, LONG, 1, h), (258, SHORT, 1, 8), (259, SHORT, 1, compression),
        (262, SHORT, 1, 2), (273, LONG, 1, "data"), (277, SHORT, 1, 3), (278, LONG, 1, h),
        (279, LONG, 1, byte_count),
    ]


with tempfile.TemporaryDirectory() as tmp:
    ppm = os.path.join(tmp, "pattern.ppm")
    pattern_ppm(ppm, 100, 100)
    convert(ppm, "-strip", "-density", "96", "-units", "PixelsPerInch", "-compress", "none",
            "-depth", "8", out("rgb_100x100_96dpi.tif"))
    small = os.path.join(tmp, "small.ppm")
    pattern_ppm(small, 30, 20)
    convert(small, "-strip", "-density", "300", "-units", "PixelsPerInch", "-interlace", "plane",
            "-compress", "none", "-depth", "8", out("planar_30x20_300dpi.tif"))
    convert(small, "-strip", "-depth", "8", out("no_resolution.png"))
    convert(small, "-strip", "-quality", "90", os.path.join(tmp, "good.jpg"))
    convert(small, "-strip", "-depth", "8", os.path.join(tmp, "good.png"))
    convert(small, "-strip", "-type", "TrueColor", os.path.join(tmp, "good.bmp"))
    convert(small, "-strip", os.path.join(tmp, "good.gif"))
    good = {}
    for ext in ("jpg", "png", "bmp", "gif"):
        with open(os.path.join(tmp, "good." + ext), "rb") as f:
            good[ext] = f.read()

write("empty.tif", b"")
write("text.tif", b"This is a text file, not an image.\n")
tif = read("rgb_100x100_96dpi.tif")
write("truncated_directory.tif", tif[: len(tif) // 2])
# The directory comes first and is whole; the strip it points to is cut short.
write("truncated_strip.tif", tiff(rgb_entries(16, 16, 1, 16 * 16 * 3), bytes(range(100))))
write("huge_dimensions.tif", tiff(rgb_entries(100000, 100000, 1, 8), bytes(8)))
write("corrupt_strip.tif", tiff(rgb_entries(8, 8, 8, 64), bytes((i * 37) % 256 for i in range(64))))
write("zero_width.tif", tiff(rgb_entries(0, 8, 1, 24), bytes(24)))
write("truncated.jpg", good["jpg"][: len(good["jpg"]) // 2])
png = bytearray(good["png"])
idat = png.index(b"IDAT")
length = struct.unpack(">I", png[idat - 4 : idat])[0]
png[idat + 4 + length] ^= 0xFF  # the first byte of the chunk's CRC
write("bad_crc.png", bytes(png))
write("truncated.png", good["png"][: len(good["png"]) // 2])
write("truncated.bmp", good["bmp"][: len(good["bmp"]) // 2])
write("truncated.gif", good["gif"][: len(good["gif"]) // 2])
