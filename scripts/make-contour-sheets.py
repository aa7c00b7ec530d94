#!/usr/bin/env python3
# Writes the two sheets scripts/bench-contour times: stickers.pdf, 425
# vector stickers (a filled circle, a star and a stroked swash each) on a
# 297 x 420 mm page, and raster.pdf, an A4 page that is one 300 dpi RGB
# photo of 24 round stickers on white.
# Usage: make-contour-sheets.py FOLDER
import math
import sys
import zlib


def pdf(path, width, height, content, xobjects=b""):
    objs = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources << %s >> >>"
        % (width, height, b"/XObject << /Im1 5 0 R >>" if xobjects else b""),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    ]
    if xobjects:
        objs.append(xobjects)
    out = bytearray(b"%PDF-1.5\n")
    offsets = []
    for i, o in enumerate(objs):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
    open(path, "wb").write(out)


def circle(cx, cy, r):
    k = 0.5523 * r
    return (f"{cx + r} {cy} m {cx + r} {cy + k} {cx + k} {cy + r} {cx} {cy + r} c "
            f"{cx - k} {cy + r} {cx - r} {cy + k} {cx - r} {cy} c "
            f"{cx - r} {cy - k} {cx - k} {cy - r} {cx} {cy - r} c "
            f"{cx + k} {cy - r} {cx + r} {cy - k} {cx + r} {cy} c h\n")


def stickers(path):
    mm = 72 / 25.4
    w, h = round(297 * mm), round(420 * mm)
    parts = []
    for i in range(425):
        col, row = i % 17, i // 17
        cx, cy = (12 + col * 16.5) * mm, (12 + row * 16.2) * mm
        r = (5 + (i % 3)) * mm
        parts.append(f"{(i * 37) % 100 / 100} {(i * 53) % 100 / 100} 0.3 rg\n" + circle(cx, cy, r) + "f\n")
        star = []
        for k in range(10):
            a = math.pi / 2 + k * math.pi / 5
            rr = r * (0.8 if k % 2 == 0 else 0.35)
            star.append(f"{cx + rr * math.cos(a):.2f} {cy + 0.3 * r + rr * math.sin(a):.2f} {'m' if k == 0 else 'l'}")
        parts.append("1 1 1 rg\n" + "\n".join(star) + " h f\n")
        parts.append(f"0 0 0 RG 1.5 w {cx - r:.2f} {cy - 0.6 * r:.2f} m {cx - 0.3 * r:.2f} {cy - 1.3 * r:.2f} "
                     f"{cx + 0.3 * r:.2f} {cy:.2f} {cx + 1.2 * r:.2f} {cy - 0.9 * r:.2f} c S\n")
    pdf(path, w, h, "".join(parts).encode())


def raster(path):
    pw, ph = 2480, 3508
    white = b"\xff\xff\xff" * pw
    circles = []
    for i in range(24):
        col, row = i % 4, i // 4
        circles.append((310 + col * 620, 290 + row * 580, 250 + (i % 3) * 10,
                        bytes([(i * 70) % 256, (i * 130) % 256, (i * 200) % 256])))
    rows = []
    for y in range(ph):
        line = bytearray(white)
        for cx, cy, r, rgb in circles:
            dy = y - cy
            if abs(dy) < r:
                dx = int(math.sqrt(r * r - dy * dy))
                line[3 * (cx - dx):3 * (cx + dx)] = rgb * (2 * dx)
        rows.append(bytes(line))
    data = zlib.compress(b"".join(rows), 6)
    image = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
             b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (pw, ph, len(data)) +
             data + b"\nendstream")
    pdf(path, 595, 842, b"q 595 0 0 842 0 0 cm /Im1 Do Q", image)


if __name__ == "__main__":
    stickers(sys.argv[1] + "/stickers.pdf")
    raster(sys.argv[1] + "/raster.pdf")
