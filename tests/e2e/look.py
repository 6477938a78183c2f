#!/usr/bin/python3
"""Large scales and a dark colour scheme on a real X desktop (Xvfb), as a user's desktop gives
them to the program: the display scaling as the X resources' Xft.dpi, the dark scheme as a KDE
desktop's kdeglobals colours.

The program opens every window at 100 %, 125 %, 150 % and 200 %, and once more in the dark
scheme (screenshots.py reaches each window as a person does). Checked from the screenshots:
  - proportions: each window at a scale is its 100 % size times the scale, and at 200 % it
    looks like its 100 % picture enlarged (a control moved or sized apart from the rest
    changes whole areas of it); whether each caption fits its control is measured control by
    control in process (tst_look);
  - contrast: in the dark scheme each text (found where the 100 % light picture has its dark
    ink) stands out from its background by at least 4.5:1 (WCAG), background taken as the
    area's most common colour, text as the recurring colour that stands out most from it.

    look.py --bin build/bin --out DIR

Exits 77 where no X server can be started.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import shoot  # noqa: E402
from xdesk import Desktop, Unavailable, need  # noqa: E402

SCALES = (125, 150, 200)
READABLE = 4.5
# Each side of a window may come out a pixel or two off its exact scaled size (rounding of the
# layout's twips and of the fonts' heights).
SIZE_SLACK = 2
# At 200 % a window scaled back to 100 % differs from its 100 % picture only by how its text
# is drawn at the two sizes; a moved or cut control differs in whole areas.
LIKENESS = 0.97
TIP = ("You can build a RealPlayer play list of up to six streams: choose RealPlayer in the "
       "Create New Link Wizard, then the play list.")


def read_image(path):
    """(width, height, rows of (r, g, b) tuples) of a PNG."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=30).stdout
    fields = []
    pos = 0
    while len(fields) < 4:  # P6, width, height, maximum
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def ink_boxes(rows, width, height):
    """Boxes (left, top, right, bottom) around the dark ink of a light picture, ink a few
    pixels apart joined (the letters of a word, the words of a line); thin lines (frames,
    rules) left out."""
    ink = [[luminance(rows[y][x]) < 0.2 for x in range(width)] for y in range(height)]
    parent = {}

    def find(p):
        while parent[p] != p:
            parent[p] = parent[parent[p]]
            p = parent[p]
        return p

    def union(a, b):
        ra, rb = find(a), find(b)
        if ra != rb:
            parent[ra] = rb

    for y in range(height):
        for x in range(width):
            if not ink[y][x]:
                continue
            parent[(x, y)] = (x, y)
            for dx, dy in ((-1, 0), (-2, 0), (-3, 0), (-4, 0), (-5, 0), (-1, -1), (0, -1),
                           (1, -1), (0, -2)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny and ink[ny][nx]:
                    union((x, y), (nx, ny))
    boxes = {}
    for point in parent:
        root = find(point)
        x, y = point
        left, top, right, bottom = boxes.get(root, (x, y, x, y))
        boxes[root] = (min(left, x), min(top, y), max(right, x), max(bottom, y))
    return [b for b in boxes.values() if min(b[2] - b[0], b[3] - b[1]) >= 4]


def shown_contrast(rows, box):
    """The text's contrast in a box of a picture: the most common colour is the background,
    the text the colour that stands out most from it (the third most, so that a stray pixel
    or two is no text)."""
    left, top, right, bottom = box
    counts = {}
    for y in range(max(0, top - 2), min(len(rows), bottom + 3)):
        for x in range(max(0, left - 2), min(len(rows[0]), right + 3)):
            counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    background = max(counts, key=counts.get)
    ranked = sorted((contrast(c, background) for c, n in counts.items() for _ in range(n)),
                    reverse=True)
    return ranked[min(2, len(ranked) - 1)]


def is_picture(rows, box):
    """Whether a box of the light picture holds a coloured picture (the program's logo: blue,
    green and white) rather than a text, which is drawn in one colour."""
    left, top, right, bottom = box
    hues = {}
    total = 0
    for y in range(top, bottom + 1):
        for r, g, b in rows[y][left:right + 1]:
            total += 1
            high, low = max(r, g, b), min(r, g, b)
            if high - low < 80:
                continue  # grey: no hue to speak of
            if high == r:
                hue = ((g - b) / (high - low)) % 6
            elif high == g:
                hue = (b - r) / (high - low) + 2
            else:
                hue = (r - g) / (high - low) + 4
            hues[int(hue)] = hues.get(int(hue), 0) + 1
    return sum(1 for n in hues.values() if n >= 0.03 * total) >= 2


def likeness(base_path, base_size, scaled_path):
    """The share of pixels of the scaled picture, brought back to the base size, that are
    close to the base picture's."""
    back = subprocess.run(["convert", scaled_path, "-filter", "Box", "-resize",
                           "%dx%d!" % base_size, "png:-"], check=True, capture_output=True,
                          timeout=30).stdout
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "25%", base_path, "-",
                             "null:"], input=back, capture_output=True, timeout=30)
    differing = float(result.stderr.split()[0])
    return 1 - differing / (base_size[0] * base_size[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    options = parser.parse_args()
    binary = os.path.join(os.path.abspath(options.bin), "tarnwick")
    try:
        need("convert")  # ImageMagick reads and compares the pictures
        need("compare")
        # Twice the usual screen: at 200 % it is as large as the usual one at 100 %, and the
        # windows placed at a fixed point stay on it.
        desk = Desktop(width=2048, height=1536)
    except Unavailable as reason:
        print("skipped:", reason)
        return 77
    failures = []
    started = time.monotonic()
    try:
        def run(folder, scale, dark=False):
            # One tip for every run, the same picture each time; the program's own windows.
            return shoot(desk, binary, os.path.join(options.out, folder), scale, dark=dark,
                         tips=[TIP], qt_dialogs=False)

        base = run("100", 100)
        for scale in SCALES:
            shots = run(str(scale), scale)
            for name, (path, (width, height)) in sorted(base.items()):
                if name not in shots:
                    failures.append(f"{scale} %: {name} was not shown")
                    continue
                got = shots[name][1]
                want = (width * scale / 100, height * scale / 100)
                if any(abs(g - w) > SIZE_SLACK for g, w in zip(got, want)):
                    failures.append(f"{scale} %: {name} is {got[0]}x{got[1]}, "
                                    f"not {want[0]:.0f}x{want[1]:.0f}")
                if scale == 200:
                    alike = likeness(path, (width, height), shots[name][0])
                    print(f"200 %: {name} {alike:.1%} alike its 100 % picture")
                    if alike < LIKENESS:
                        failures.append(f"200 %: {name} is only {alike:.1%} like its 100 % "
                                        "picture enlarged")

        dark = run("dark", 100, dark=True)
        for name, (path, size) in sorted(base.items()):
            if name not in dark:
                failures.append(f"dark: {name} was not shown")
                continue
            width, height, light = read_image(path)
            dark_width, dark_height, shown = read_image(dark[name][0])
            if (dark_width, dark_height) != (width, height):
                failures.append(f"dark: {name} is {dark_width}x{dark_height}, "
                                f"not {width}x{height}")
                continue
            boxes = [box for box in ink_boxes(light, width, height)
                     if not is_picture(light, box)]
            figures = [(shown_contrast(shown, box), box) for box in boxes]
            lowest = min(figures, default=(21.0, None))
            print(f"dark: {name} lowest text contrast {lowest[0]:.2f} ({len(boxes)} texts)")
            for value, box in figures:
                if value < READABLE:
                    failures.append(f"dark: {name} text at {box} has contrast {value:.2f}")
    finally:
        desk.close()
    print(f"took {time.monotonic() - started:.0f} s")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
