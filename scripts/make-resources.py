#!/usr/bin/env python3
"""Draws the program's pictures and sounds into resources/ (PNG and WAVE files).

Run once when a picture or sound changes; the outputs are committed, so builds need no
Python. Only the standard library is used.
"""
import math
import os
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# Bitmaps of the image list use silver (C0C0C0) as their transparent colour.
PALETTE = {
    ".": (0xC0, 0xC0, 0xC0),
    "k": (0x20, 0x24, 0x2C),
    "w": (0xFF, 0xFF, 0xFF),
    "b": (0x2A, 0x5D, 0xB0),
    "B": (0x86, 0xAE, 0xE6),
    "g": (0x2E, 0x8B, 0x3A),
    "G": (0x8C, 0xD0, 0x8E),
    "r": (0xC0, 0x39, 0x2B),
    "R": (0xEE, 0x90, 0x84),
    "y": (0xF4, 0xCB, 0x4A),
    "Y": (0xC8, 0x94, 0x24),
    "a": (0x78, 0x7C, 0x84),
    "A": (0xE4, 0xE6, 0xEA),
    "s": (0xF2, 0xC2, 0x96),
    "S": (0xC8, 0x8C, 0x5C),
}

ICONS = {
    "DISK1": """
................
.kkkkkkkkkkkkk..
.kbbwwwwwwwwbbk.
.kbbwaaaaaawbbk.
.kbbwwwwwwwwbbk.
.kbbwaaaaaawbbk.
.kbbwwwwwwwwbbk.
.kbbbbbbbbbbbbk.
.kbbBBBBBBBbbbk.
.kbbBAAAakABbbk.
.kbbBAAAakABbbk.
.kbbBAAAakABbbk.
.kbbBBBBBBBbbbk.
.kbbbbbbbbbbbbk.
..kkkkkkkkkkkkk.
................""",
    "DISK2": """
................
.kkkkkkkkkkkkk..
.krrwwwwwwwwrrk.
.krrwaaaaaawrrk.
.krrwwwwwwwwrrk.
.krrwaaaaaawrrk.
.krrwwwwwwwwrrk.
.krrrrrrrrrrrrk.
.krrRRRRRRRrrrk.
.krrRAAAakARrrk.
.krrRAAAakARrrk.
.krrRAAAakARrrk.
.krrRRRRRRRrrrk.
.krrrrrrrrrrrrk.
..kkkkkkkkkkkkk.
................""",
    "CHECKMARK": """
................
................
.............gg.
............ggg.
...........ggg..
..........ggg...
.........ggg....
.gg.....ggg.....
.ggg...ggg......
..ggg.ggg.......
...ggggg........
....ggg.........
.....g..........
................
................
................""",
    "DOWNARROW": """
................
.....kkkkkk.....
.....kBBBbk.....
.....kBBBbk.....
.....kBBBbk.....
.....kBBBbk.....
.....kBBBbk.....
.kkkkkBBBbkkkkk.
..kBBBBBBbbbbk..
...kBBBBbbbbk...
....kBBBbbbk....
.....kBBbbk.....
......kBbk......
.......kk.......
................
................""",
    "CLOCK": """
................
.....kkkkkk.....
...kkwwwwwwkk...
..kwwwwkwwwwwk..
..kwwwwkwwwwwk..
.kwwwwwkwwwwwwk.
.kwwwwwkwwwwwwk.
.kwwwwwkkkkkwwk.
.kwwwwwwwwwwwwk.
.kwwwwwwwwwwwwk.
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
...kkwwwwwwkk...
.....kkkkkk.....
................
................""",
    "QUESTION": """
................
.....kkkkkk.....
...kkbbbbbbkk...
..kbbbwwwwbbbk..
..kbbwwbbwwbbk..
.kbbbbbbbwwbbbk.
.kbbbbbbwwbbbbk.
.kbbbbbwwbbbbbk.
.kbbbbbwwbbbbbk.
.kbbbbbbbbbbbbk.
..kbbbbwwbbbbk..
..kbbbbwwbbbbk..
...kkbbbbbbkk...
.....kkkkkk.....
................
................""",
    "THUMBUP": """
................
.......kk.......
......kssk......
......kssk......
.....kssk.......
.....kssk.......
.kkkkssskkkkk...
.kbbkssssssssk..
.kbbkssssskkk...
.kbbkssssssssk..
.kbbksssssskk...
.kbbkssssssssk..
.kbbksssssskk...
.kkkkkkkkkkk....
................
................""",
    "CHECKBOX": """
................
................
.kkkkkkkkkkkkk..
.kwwwwwwwwwwwk..
.kwwwwwwwwwgwk..
.kwwwwwwwwggwk..
.kwwwwwwwggwwk..
.kwgwwwwggwwwk..
.kwggwwggwwwwk..
.kwwggggwwwwwk..
.kwwwggwwwwwwk..
.kwwwwwwwwwwwk..
.kwwwwwwwwwwwk..
.kkkkkkkkkkkkk..
................
................""",
    "XBOX": """
................
................
.kkkkkkkkkkkkk..
.kwwwwwwwwwwwk..
.kwrrwwwwwrrwk..
.kwwrrwwwrrwwk..
.kwwwrrwrrwwwk..
.kwwwwrrrwwwwk..
.kwwwrrwrrwwwk..
.kwwrrwwwrrwwk..
.kwrrwwwwwrrwk..
.kwwwwwwwwwwwk..
.kwwwwwwwwwwwk..
.kkkkkkkkkkkkk..
................
................""",
    "CFOLDER": """
................
................
..kkkkk.........
.kyyyyyk........
.kyyyyyykkkkkkk.
.kYYYYYYYYYYYYk.
.kYyyyyyyyyyyyk.
.kYyyyyyyyyyyyk.
.kYyyyyyyyyyyyk.
.kYyyyyyyyyyyyk.
.kYyyyyyyyyyyyk.
.kYyyyyyyyyyyyk.
.kYYYYYYYYYYYYk.
.kkkkkkkkkkkkkk.
................
................""",
}


def write_png(path, width, height, rows, alpha):
    """rows: list of rows of (r, g, b) or (r, g, b, a) tuples."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px if alpha else px[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def draw_icons():
    for name, art in ICONS.items():
        lines = art.strip("\n").split("\n")
        assert len(lines) == 16 and all(len(l) == 16 for l in lines), name
        rows = [[PALETTE[c] for c in line] for line in lines]
        write_png(os.path.join(ROOT, "images", name + ".png"), 16, 16, rows, alpha=False)


def render(width, height, shade, samples=4):
    """Supersampled picture: shade(x, y) gives (r, g, b, a) at a point in pixel units."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                px = tuple(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                px = (0, 0, 0)
            row.append(px + (int(round(a * 255)),))
        rows.append(row)
    return rows


def rounded_rect(x, y, x0, y0, x1, y1, radius):
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def notebook_shade(scale):
    """The program icon: a blue notebook with ruled lines and a yellow tab."""

    def shade(x, y):
        x /= scale
        y /= scale
        if rounded_rect(x, y, 22.5, 6, 29, 13, 1.5):
            return (0xF4, 0xCB, 0x4A, 1)
        if rounded_rect(x, y, 5, 2, 26, 30, 2.5):
            if x < 9:
                return (0x1F, 0x47, 0x8C, 1)
            if rounded_rect(x, y, 11, 5, 24, 27, 1):
                if 8 <= y < 24 and (y - 8) % 4 < 1 and x > 13 and x < 22:
                    return (0x86, 0xAE, 0xE6, 1)
                return (0xFA, 0xFB, 0xFD, 1)
            return (0x2A, 0x5D, 0xB0, 1)
        return (0, 0, 0, 0)

    return shade


# The sizes the programs carry compiled in (16 to 64) and, for the desktop's menus, the usual
# sizes of the icon theme; both programs show this one icon.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def draw_app_icon():
    for size in ICON_SIZES:
        rows = render(size, size, notebook_shade(size / 32.0))
        write_png(os.path.join(ROOT, "images", "corrim-%d.png" % size), size, size, rows, True)
    write_svg_icon(os.path.join(ROOT, "images", "corrim.svg"))


def write_svg_icon(path):
    """The program icon of notebook_shade as a scalable picture, on the same 32-unit grid."""
    lines = "".join('<rect x="13" y="%d" width="9" height="1" fill="#86AEE6"/>' % y
                    for y in range(8, 24, 4))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
           '<clipPath id="body"><rect x="5" y="2" width="21" height="28" rx="2.5"/></clipPath>'
           '<rect x="5" y="2" width="21" height="28" rx="2.5" fill="#2A5DB0"/>'
           '<rect x="5" y="2" width="4" height="28" fill="#1F478C" clip-path="url(#body)"/>'
           '<rect x="11" y="5" width="13" height="22" rx="1" fill="#FAFBFD"/>' + lines +
           '<rect x="22.5" y="6" width="6.5" height="7" rx="1.5" fill="#F4CB4A"/></svg>\n')
    with open(path, "w") as f:
        f.write(svg)


FONT = {  # 5 x 7 capitals for the splash title
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    " ": ["00000"] * 7,
}


def draw_splash():
    width, height = 248, 121
    title = "CORRIM VESK"
    cell = 3
    text_w = len(title) * 6 * cell - cell
    tx0 = 96 + (width - 96 - text_w * 0.75) / 2
    icon = notebook_shade(2.4)

    def title_pixel(x, y):
        # The title at three quarters of its cell size, right of the notebook.
        s = cell * 0.75
        gx = int((x - tx0) / s)
        gy = int((y - 50) / s)
        if x < tx0 or y < 50 or gy >= 7:
            return False
        ch, col = divmod(gx, 6)
        if ch >= len(title) or col >= 5:
            return False
        return FONT[title[ch]][gy][col] == "1"

    def shade(x, y):
        t = y / height
        base = (int(0x12 + 0x10 * t), int(0x2A + 0x30 * t), int(0x4F + 0x40 * t), 1)
        r, g, b, a = icon(x - 10, y - 22)
        if a:
            return (r, g, b, 1)
        if title_pixel(x, y):
            return (0xF6, 0xF7, 0xFA, 1)
        if 74 <= y <= 75 and tx0 <= x <= tx0 + text_w * 0.75:
            return (0xF4, 0xCB, 0x4A, 1)
        return base

    rows = render(width, height, shade, samples=3)
    rows = [[px[:3] + (255,) for px in row] for row in rows]
    write_png(os.path.join(ROOT, "images", "SPLASH.png"), width, height, rows, True)


def tone(freqs, seconds, rate, volume):
    frames = []
    n = int(seconds * rate)
    for i in range(n):
        t = i / rate
        env = min(1.0, i / (0.01 * rate), (n - i) / (0.02 * rate))
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        frames.append(int(volume * env * v * 32767))
    return frames


def write_wave(name, samples, rate):
    with wave.open(os.path.join(ROOT, "sounds", name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def make_sounds():
    rate = 22050
    silence = [0] * int(0.06 * rate)
    alarm = []
    for _ in range(3):
        alarm += tone([880, 1760], 0.11, rate, 0.45) + silence
        alarm += tone([660, 1320], 0.11, rate, 0.45) + silence
    write_wave("ALARM1", alarm, rate)
    added = tone([784], 0.07, rate, 0.4) + tone([1175], 0.11, rate, 0.4)
    write_wave("ADDED", added, rate)


if __name__ == "__main__":
    os.makedirs(os.path.join(ROOT, "images"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    draw_icons()
    draw_app_icon()
    draw_splash()
    make_sounds()
