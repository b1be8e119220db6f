#!/usr/bin/python3
"""Writes the channel fixtures of this folder with python3-tifffile (Debian's package), so that the
multi-channel files come from another program than the one that reads them. Run it once from any
folder; it writes beside itself. The tests only read the files it wrote.

    apt-get install python3-tifffile python3-pil
    tests/data/channels/make_fixtures.py [path of ihc.png]

ihc.png is the immunohistochemistry sample image of scikit-image ("no known copyright
restrictions"), shipped by Debian's python3-skimage in skimage/data/. Its red and green channels,
cut to 96 x 96 pixels, are the two greyscale images of one scene for the coefficient test.
"""

import os
import sys

import numpy as np
import tifffile
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))


def out(name):
    return os.path.join(here, name)


def hyperstack_sample(c, z, t, y, x, w):
    """The 16-bit sample of channel c, slice z, frame t at (x, y): the slice term cycles with
    x + y, so the largest slice differs from pixel to pixel and a projection has term 600."""
    return 1 + c * 4000 + t * 1000 + ((x + y + z) % 3) * 300 + y * w + x


def write_hyperstacks():
    # 4 channels, 3 slices, 2 frames, 16 bits, 5 x 4 pixels: pages run channel fastest.
    w, h = 5, 4
    a = np.zeros((2, 3, 4, h, w), dtype=np.uint16)  # TZCYX
    for t in range(2):
        for z in range(3):
            for c in range(4):
                for y in range(h):
                    for x in range(w):
                        a[t, z, c, y, x] = hyperstack_sample(c, z, t, y, x, w)
    tifffile.imwrite(out("hyperstack_c4_z3_t2.tif"), a, imagej=True, metadata={"axes": "TZCYX"})

    # Two channels, 16 bits, 6 x 4 pixels: channel c at (x, y) is 1000 x (c + 1) + 10 y + x.
    w, h = 6, 4
    a = np.zeros((2, h, w), dtype=np.uint16)
    for c in range(2):
        for y in range(h):
            for x in range(w):
                a[c, y, x] = 1000 * (c + 1) + 10 * y + x
    tifffile.imwrite(out("hyperstack_c2.tif"), a, imagej=True, metadata={"axes": "CYX"})

    # Three channels, 8 bits, 6 x 4 pixels: channel c at (x, y) is 60 c + 10 y + x.
    a = np.zeros((3, h, w), dtype=np.uint8)
    for c in range(3):
        for y in range(h):
            for x in range(w):
                a[c, y, x] = 60 * c + 10 * y + x
    tifffile.imwrite(out("hyperstack_c3.tif"), a, imagej=True, metadata={"axes": "CYX"})

    # The same two 16-bit channels as plain greyscale pages without ImageJ's description, and as
    # two samples of one planar page.
    a = np.zeros((2, h, w), dtype=np.uint16)
    for c in range(2):
        for y in range(h):
            for x in range(w):
                a[c, y, x] = 1000 * (c + 1) + 10 * y + x
    tifffile.imwrite(out("pages_c2.tif"), a, photometric="minisblack")
    tifffile.imwrite(out("samples_c2.tif"), a, photometric="minisblack", planarconfig="separate")


def write_public_scene(ihc_path):
    rgb = np.asarray(Image.open(ihc_path).convert("RGB"))[200:296, 200:296]
    red = np.ascontiguousarray(rgb[:, :, 0])
    green = np.ascontiguousarray(rgb[:, :, 1])
    merged = np.zeros_like(rgb)
    merged[:, :, 0] = red
    merged[:, :, 1] = green
    tifffile.imwrite(out("ihc_red.tif"), red, photometric="minisblack", compression="zlib")
    tifffile.imwrite(out("ihc_green.tif"), green, photometric="minisblack", compression="zlib")
    tifffile.imwrite(out("ihc_red_green.tif"), merged, photometric="rgb", compression="zlib")


def main():
    write_hyperstacks()
    ihc = sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/python3/dist-packages/skimage/data/ihc.png"
    write_public_scene(ihc)


if __name__ == "__main__":
    main()
