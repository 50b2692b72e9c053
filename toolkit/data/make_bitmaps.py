#!/usr/bin/env python3
"""Draws the toolkit's ten standard bitmaps: the arrows of the scroll bars
(13 x 13, the inside of a 17-pixel arrow box) and the symbols of the page
buttons (15 x 15). Each is a 1-bit uncompressed bitmap: black on the
toolkit's default background grey. Run it in this folder to rewrite them."""

import os
import struct

BLACK = (0, 0, 0)
GREY = (192, 192, 192)  # the default object background


def triangle(size, top, height, up=True):
    """Rows of a centred triangle pointing up (or down), 1, 3, 5 ... wide."""
    rows = {}
    for i in range(height):
        half = i if up else height - 1 - i
        rows[top + i] = range(size // 2 - half, size // 2 + half + 1)
    return rows


def bar(size, row, half):
    return {row: range(size // 2 - half, size // 2 + half + 1)}


def picture(size, *parts):
    grid = [[False] * size for _ in range(size)]
    for part in parts:
        for y, xs in part.items():
            for x in xs:
                grid[y][x] = True
    return grid


def transpose(grid):
    return [list(col) for col in zip(*grid)]


def flip(grid):
    """Upside down."""
    return grid[::-1]


def mirror(grid):
    """Left to right."""
    return [row[::-1] for row in grid]


def write_bmp(path, grid):
    """1 bit per pixel, colour 0 black, 1 grey; rows bottom first."""
    height, width = len(grid), len(grid[0])
    row_bytes = (width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(grid):
        bits = bytearray(row_bytes)
        for x, ink in enumerate(row):
            if not ink:
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    cmap = bytes([BLACK[2], BLACK[1], BLACK[0], 0, GREY[2], GREY[1], GREY[0], 0])
    offset = 14 + 40 + len(cmap)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    with open(path, 'wb') as f:
        f.write(header + info + cmap + data)


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    sb, pf = 13, 15
    sbup = picture(sb, triangle(sb, 4, 4))
    rowup = picture(pf, triangle(pf, 5, 4))
    pagup = picture(pf, triangle(pf, 3, 4), triangle(pf, 8, 4))
    home = picture(pf, bar(pf, 4, 4), triangle(pf, 6, 5))
    bitmaps = {
        'pfpagup.bmp': pagup,
        'pfpagdw.bmp': flip(pagup),
        'pfhome.bmp': home,
        'pfend.bmp': flip(home),
        'pfrowup.bmp': rowup,
        'pfrowdw.bmp': flip(rowup),
        'sbup.bmp': sbup,
        'sbdown.bmp': flip(sbup),
        'sbleft.bmp': transpose(sbup),
        'sbright.bmp': mirror(transpose(sbup)),
    }
    for name, grid in bitmaps.items():
        write_bmp(os.path.join(folder, name), grid)


if __name__ == '__main__':
    main()
