#!/usr/bin/env python3
"""Draws the launcher's own art: the background picture (1200x896 JPEG) and
the icon (16, 32, 48 and 256 pixels in one .ico).

A dusk sky fading from deep violet to orange at the horizon, a pale moon,
stars, and three layers of hills, drawn with the standard library into PPM
files; ImageMagick's convert turns them into the JPEG and the icon.

    make_launcher_art.py OUT_FOLDER
writes OUT_FOLDER/launcher_background.jpg and OUT_FOLDER/launcher.ico.
"""
import math
import os
import subprocess
import sys
import tempfile


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


SKY_TOP = (24, 16, 52)
SKY_MID = (92, 48, 112)
SKY_LOW = (236, 142, 52)
HILLS = [((44, 30, 72), 0.70, 0.045, 11.0), ((28, 20, 50), 0.80, 0.035, 23.0), ((13, 12, 22), 0.90, 0.03, 37.0)]


def hill_height(x, width, base, amplitude, phase):
    u = x / width
    return base - amplitude * (0.6 * math.sin(u * 6.1 + phase) + 0.3 * math.sin(u * 13.7 + phase * 1.7)
                               + 0.1 * math.sin(u * 31.0 + phase * 0.3))


def draw_scene(width, height, stars=True):
    pixels = bytearray(width * height * 3)
    moon_x, moon_y, moon_r = width * 0.72, height * 0.30, height * 0.075
    star_set = set()
    if stars:
        seed = 12345
        for _ in range(width * height // 3000):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            sx = seed % width
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            sy = seed % int(height * 0.55)
            star_set.add((sx, sy))
    ridges = [[hill_height(x, width, base * height, amp * height, ph) for x in range(width)]
              for (_, base, amp, ph) in HILLS]
    for y in range(height):
        t = y / (height - 1)
        sky = mix(SKY_TOP, SKY_MID, t / 0.55) if t < 0.55 else mix(SKY_MID, SKY_LOW, min(1.0, (t - 0.55) / 0.3))
        row = y * width * 3
        for x in range(width):
            c = sky
            d = math.hypot(x - moon_x, y - moon_y)
            if d < moon_r:
                c = (246, 232, 206)
            elif d < moon_r * 2.2:
                c = mix((246, 232, 206), sky, (d - moon_r) / (moon_r * 1.2) * 0.3 + 0.7)
            elif (x, y) in star_set:
                c = (230, 226, 255)
            for (colour, _, _, _), ridge in zip(HILLS, ridges):
                if y >= ridge[x]:
                    c = colour
            pixels[row + x * 3:row + x * 3 + 3] = bytes(c)
    return pixels


def write_ppm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        bg = os.path.join(tmp, "background.ppm")
        write_ppm(bg, 1200, 896, draw_scene(1200, 896))
        subprocess.check_call(["convert", bg, "-strip", "-interlace", "none", "-sampling-factor", "4:2:0",
                               "-quality", "88", os.path.join(out, "launcher_background.jpg")])
        sizes = []
        for size in (16, 32, 48, 256):
            p = os.path.join(tmp, "icon%d.ppm" % size)
            write_ppm(p, size, size, draw_scene(size, size, stars=size >= 48))
            sizes.append(p)
        subprocess.check_call(["convert"] + sizes + [os.path.join(out, "launcher.ico")])


if __name__ == "__main__":
    main()
