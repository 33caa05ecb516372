#!/usr/bin/env python3
"""Draws Ordova's splash picture and writes it as an 8-bit Windows bitmap.

The program shows the file Splash.Opn of its working folder at start-up;
an installation may replace it. Usage: make_splash.py OUTPUT
"""

import math
import struct
import sys

WIDTH, HEIGHT = 400, 300

# Palette: 0..127 the background gradient, then the drawing colours.
GRADIENT = 128
WHITE, AMBER, PALE, DIM, GREEN = 128, 129, 130, 131, 132


def palette():
    colours = []
    for i in range(GRADIENT):
        t = i / (GRADIENT - 1)
        colours.append((int(12 + 30 * t), int(40 + 60 * t), int(70 + 90 * t)))
    colours += [(245, 247, 250), (245, 179, 53), (190, 215, 235), (70, 100, 130), (80, 220, 120)]
    colours += [(0, 0, 0)] * (256 - len(colours))
    return colours


# A 5 x 7 font for the letters that the picture needs.
GLYPHS = {
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "d": ["00001", "00001", "01101", "10011", "10001", "10011", "01101"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "w": ["00000", "00000", "10001", "10001", "10101", "10101", "01010"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "m": ["00000", "00000", "11010", "10101", "10101", "10101", "10101"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "g": ["00000", "01111", "10001", "10001", "01111", "00001", "01110"],
    " ": ["00000"] * 7,
}


def draw_text(pixels, text, left, top, scale, colour):
    x = left
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[top + row * scale + dy][x + col * scale + dx] = colour
        x += 6 * scale


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_dial(pixels, cx, cy, radius):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            angle = math.degrees(math.atan2(cy - y, x - cx))
            if radius - 5 <= d <= radius and 20 <= angle <= 160:
                pixels[y][x] = PALE
            elif radius - 16 <= d <= radius - 9 and 20 <= angle <= 160 and int(angle) % 20 < 3:
                pixels[y][x] = DIM
    # The needle, towards the upper right.
    needle = math.radians(55)
    for step in range(int(radius * 0.85)):
        px = cx + step * math.cos(needle)
        py = cy - step * math.sin(needle)
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                pixels[int(py) + dy][int(px) + dx] = AMBER
    for y in range(cy - 6, cy + 7):
        for x in range(cx - 6, cx + 7):
            if math.hypot(x - cx, y - cy) <= 6:
                pixels[y][x] = AMBER


def picture():
    pixels = [[int((GRADIENT - 1) * y / (HEIGHT - 1)) for _ in range(WIDTH)] for y in range(HEIGHT)]
    draw_dial(pixels, WIDTH // 2, 150, 110)
    draw_text(pixels, "Ordova", (WIDTH - text_width("Ordova", 8)) // 2, 170, 8, WHITE)
    line = "Power metering"
    draw_text(pixels, line, (WIDTH - text_width(line, 2)) // 2, 245, 2, PALE)
    for x in range(60, WIDTH - 60):
        pixels[236][x] = GREEN
    return pixels


def bitmap(pixels, colours):
    stride = (WIDTH + 3) // 4 * 4
    rows = b"".join(bytes(row) + b"\0" * (stride - WIDTH) for row in reversed(pixels))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows), 2835, 2835, len(colours), 0)
    return header + info + table + rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(bitmap(picture(), palette()))


if __name__ == "__main__":
    main()
