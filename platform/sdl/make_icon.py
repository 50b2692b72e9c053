#!/usr/bin/env python3
"""Draws the program's window icon, the picture of app/curvix.svg, as
64x64 ARGB pixels into icon_pixels.h. Run it again after changing the
SVG's drawing, and keep the two alike:

    python3 platform/sdl/make_icon.py > platform/sdl/icon_pixels.h
"""
import math

SIZE = 64
SUB = 4  # samples per pixel each way


def bezier(p0, p1, p2, p3, steps=24):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0],
                    u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1]))
    return out


def smooth_path(start, segments):
    """M start, then C c1 c2 p followed by S c2 p pieces (c1 mirrored)."""
    pts = [start]
    cur, last_c2 = start, None
    for seg in segments:
        if len(seg) == 3:
            c1, c2, p = seg
        else:
            c2, p = seg
            c1 = (2 * cur[0] - last_c2[0], 2 * cur[1] - last_c2[1])
        pts += bezier(cur, c1, c2, p)[1:]
        cur, last_c2 = p, c2
    return pts


# The strokes of the SVG, bottom to top: points, width, colour.
STROKES = [
    ([(7, 32), (57, 32)], 1.5, 0x387070),
    ([(32, 7), (32, 57)], 1.5, 0x387070),
    (smooth_path((7, 32), [((13, 14), (19, 14), (25, 32)), ((38, 50), (44, 32)), ((52, 18), (57, 24))]),
     2.5, 0x000000),
    (smooth_path((7, 46), [((16, 44), (24, 36), (32, 32)), ((48, 16), (57, 12))]), 2.0, 0xFFFFFF),
]


def segments(points, width):
    half = width / 2
    out = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        box = (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)
        out.append((ax, ay, bx, by, box))
    return out


SEGS = [(segments(p, w), w / 2, c) for p, w, c in STROKES]


def near(segs, half, x, y):
    for ax, ay, bx, by, box in segs:
        if x < box[0] or x > box[2] or y < box[1] or y > box[3]:
            continue
        dx, dy = bx - ax, by - ay
        t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)
        t = min(1.0, max(0.0, t))
        if math.hypot(ax + t * dx - x, ay + t * dy - y) <= half:
            return True
    return False


def in_round_rect(x, y, x0, y0, w, h, r):
    if not (x0 <= x <= x0 + w and y0 <= y <= y0 + h):
        return False
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + h - r)
    return math.hypot(x - cx, y - cy) <= r


def sample(x, y):
    """Colour at a point, or None outside the icon."""
    if not in_round_rect(x, y, 2, 2, 60, 60, 6):
        return None
    colour = 0xC0C0C0 if 7 <= x <= 57 and 7 <= y <= 57 else 0x70A8A0
    for segs, half, c in SEGS:
        if near(segs, half, x, y):
            colour = c
    return colour


def pixel(px, py):
    n, r, g, b = 0, 0, 0, 0
    for sy in range(SUB):
        for sx in range(SUB):
            c = sample(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
            if c is None:
                continue
            n += 1
            r += c >> 16
            g += c >> 8 & 0xFF
            b += c & 0xFF
    if n == 0:
        return 0
    a = round(255 * n / (SUB * SUB))
    return a << 24 | round(r / n) << 16 | round(g / n) << 8 | round(b / n)


def main():
    values = [pixel(x, y) for y in range(SIZE) for x in range(SIZE)]
    print("// The program's window icon: app/curvix.svg drawn as pixels.")
    print("// Made by platform/sdl/make_icon.py; do not edit.")
    print("#pragma once\n\n#include <cstdint>\n")
    print(f"constexpr int kIconSize = {SIZE};")
    print("// ARGB, rows from the top.")
    print(f"inline const std::uint32_t kIconPixels[{SIZE * SIZE}] = {{")
    for i in range(0, len(values), 8):
        print("    " + ", ".join(f"0x{v:08X}" for v in values[i:i + 8]) + ",")
    print("};")


if __name__ == "__main__":
    main()
