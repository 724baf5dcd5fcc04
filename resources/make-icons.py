#!/usr/bin/env python3
# Draws the two program icons (16 x 16 and 32 x 32, 32-bit with alpha), a falcon's outline on a
# rounded square: Kestrel.ico (the editor: rust on sky blue) and Kestrel_Game.ico (the game: gold over
# a green hill on dusk red). Run it and commit the files after changing the drawing.
import math
import os
import struct

# File name, then the colours: background, bird, eye, and the hill (None: no hill).
ICONS = [
    ('Kestrel.ico', (70, 130, 190), (196, 96, 40), (60, 40, 30), None),
    ('Kestrel_Game.ico', (150, 40, 50), (236, 190, 60), (50, 30, 20), (60, 150, 70)),
]


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def colour_at(x, y, colours):
    """Colour (r, g, b, a) of the point (x, y) of the unit square, y downwards."""
    sky, rust, dark, hill = colours
    r = 0.2
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    wings = [(0.06, 0.34), (0.5, 0.52), (0.94, 0.34), (0.84, 0.5), (0.5, 0.68), (0.16, 0.5)]
    tail = [(0.42, 0.62), (0.58, 0.62), (0.64, 0.92), (0.36, 0.92)]
    if (x - 0.5) ** 2 + (y - 0.3) ** 2 < 0.085 ** 2:
        if (x - 0.53) ** 2 + (y - 0.28) ** 2 < 0.025 ** 2:
            return dark + (255,)
        return rust + (255,)
    if ((x - 0.5) / 0.1) ** 2 + ((y - 0.52) / 0.2) ** 2 < 1 or inside_polygon(x, y, wings) or \
            inside_polygon(x, y, tail):
        return rust + (255,)
    if hill and (x - 0.5) ** 2 + (y - 1.3) ** 2 < 0.55 ** 2:
        return hill + (255,)
    return sky + (255,)


def image(size, colours):
    n = 4  # samples per pixel side
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, colours)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (n * n)
            if acc[3]:
                row.append(tuple(int(round(acc[k] / acc[3])) for k in range(3)) + (int(round(a)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(struct.pack('BBBB', b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def write_icon(name, colours):
    sizes = [16, 32]
    images = [image(s, colours) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, 'wb') as f:
        f.write(out)


def main():
    for name, *colours in ICONS:
        write_icon(name, colours)


if __name__ == '__main__':
    main()
