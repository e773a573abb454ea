# Draws the menus' pictures and writes them as PNG files into content/sprites/: the title logo
# and the button icons.
#
#   /usr/bin/python3 scripts/assets/sprites.py   (scripts/assets/build runs it; needs python3-pil)
#
# Everything is drawn here from shapes and the game's own typeface (content/fonts), four times
# over size and scaled down, so edges are smooth and a rebuild writes the same bytes. Icons are
# white on transparent: the UI tints them with the image's colour, so one picture serves every
# button colour.
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "content", "sprites")
FONT = os.path.join(ROOT, "content", "fonts", "DejaVuSans-Bold.ttf")

ICON = 128  # pixels a side, as written
SS = 4  # drawn this many times larger
WHITE = (255, 255, 255, 255)


def save(img, name):
    path = os.path.join(OUT, name + ".png")
    # No time stamp or other text chunks: the same drawing writes the same bytes.
    img.save(path, optimize=True)
    print("wrote", os.path.relpath(path, ROOT), img.size[0], "x", img.size[1])


def canvas(w=ICON, h=ICON):
    img = Image.new("RGBA", (w * SS, h * SS), (255, 255, 255, 0))
    return img, ImageDraw.Draw(img)


def finish(img, name, w=ICON, h=ICON):
    save(img.resize((w, h), Image.LANCZOS), name)


def P(x, y):
    """Icon coordinates 0..1 to drawing pixels."""
    return (x * ICON * SS, y * ICON * SS)


def W(v):
    """A width in icon units (0..1) to drawing pixels."""
    return int(round(v * ICON * SS))


def poly(d, pts, fill=WHITE):
    d.polygon([P(x, y) for x, y in pts], fill=fill)


def line(d, pts, width, fill=WHITE, round_ends=True):
    d.line([P(x, y) for x, y in pts], fill=fill, width=W(width), joint="curve")
    if round_ends:
        r = W(width) / 2
        for x, y in (pts[0], pts[-1]):
            cx, cy = P(x, y)
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)


def disc(d, x, y, r, fill=WHITE):
    cx, cy = P(x, y)
    d.ellipse([cx - W(r), cy - W(r), cx + W(r), cy + W(r)], fill=fill)


def ring(d, x, y, r, width, fill=WHITE, start=0, end=360):
    cx, cy = P(x, y)
    d.arc([cx - W(r), cy - W(r), cx + W(r), cy + W(r)], start, end, fill=fill, width=W(width))


def clear(img, draw_fn):
    """Cuts whatever draw_fn paints out of img (holes, gaps)."""
    mask = Image.new("L", img.size, 0)
    draw_fn(ImageDraw.Draw(mask))
    alpha = ImageChops.subtract(img.getchannel("A"), mask)
    img.putalpha(alpha)


# --- Icons ------------------------------------------------------------------------------------


def icon_play():
    img, d = canvas()
    # A rounded triangle: the polygon, then discs at its corners and thick edges between them.
    pts = [(0.3, 0.2), (0.82, 0.5), (0.3, 0.8)]
    poly(d, pts)
    line(d, pts + [pts[0]], 0.08)
    finish(img, "icon-play")


def icon_settings():
    img, d = canvas()
    teeth = 8
    outer, inner = 0.42, 0.32
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (1, 2) else inner
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    poly(d, pts)
    disc(d, 0.5, 0.5, 0.3)
    clear(img, lambda m: m.ellipse([*P(0.5 - 0.13, 0.5 - 0.13), *P(0.5 + 0.13, 0.5 + 0.13)], fill=255))
    finish(img, "icon-settings")


def coin(d, img, x, y, r):
    disc(d, x, y, r)
    # An engraved rim and a star, cut through so the button's colour shows.
    def cut(m):
        cx, cy = P(x, y)
        rr = W(r * 0.78)
        m.arc([cx - rr, cy - rr, cx + rr, cy + rr], 0, 360, fill=255, width=W(r * 0.09))
        star = []
        for i in range(10):
            a = -math.pi / 2 + math.pi * i / 5
            rad = r * (0.5 if i % 2 == 0 else 0.22)
            star.append(P(x + rad * math.cos(a), y + rad * math.sin(a)))
        m.polygon(star, fill=255)

    clear(img, cut)


def icon_coin():
    img, d = canvas()
    coin(d, img, 0.5, 0.5, 0.4)
    finish(img, "icon-coin")


def icon_shield():
    img, d = canvas()
    pts = [(0.5, 0.1), (0.84, 0.22), (0.8, 0.55), (0.5, 0.9), (0.2, 0.55), (0.16, 0.22)]
    poly(d, pts)
    line(d, pts + [pts[0]], 0.06)
    clear(img, lambda m: m.line([P(0.34, 0.5), P(0.46, 0.63), P(0.67, 0.37)], fill=255, width=W(0.08), joint="curve"))
    finish(img, "icon-privacy")


def icon_power():
    img, d = canvas()
    ring(d, 0.5, 0.54, 0.32, 0.1, start=-60, end=240)
    line(d, [(0.5, 0.12), (0.5, 0.46)], 0.1)
    finish(img, "icon-quit")


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def icon_star():
    img, d = canvas()
    pts = star_points(0.5, 0.54, 0.44, 0.19)
    poly(d, pts)
    line(d, pts + [pts[0]], 0.05)
    finish(img, "icon-star")


def icon_games():
    img, d = canvas()
    # A game pad: a rounded body with a cross on the left and two buttons on the right.
    d.rounded_rectangle([*P(0.08, 0.28), *P(0.92, 0.74)], radius=W(0.2), fill=WHITE)
    def cut(m):
        m.rectangle([*P(0.2, 0.47), *P(0.42, 0.55)], fill=255)
        m.rectangle([*P(0.27, 0.4), *P(0.35, 0.62)], fill=255)
        for x, y in ((0.64, 0.44), (0.76, 0.56)):
            cx, cy = P(x, y)
            r = W(0.055)
            m.ellipse([cx - r, cy - r, cx + r, cy + r], fill=255)
    clear(img, cut)
    finish(img, "icon-games")


def speaker(d):
    poly(d, [(0.1, 0.38), (0.26, 0.38), (0.48, 0.18), (0.48, 0.82), (0.26, 0.62), (0.1, 0.62)])


def icon_sound_on():
    img, d = canvas()
    speaker(d)
    ring(d, 0.48, 0.5, 0.17, 0.07, start=-50, end=50)
    ring(d, 0.48, 0.5, 0.32, 0.07, start=-50, end=50)
    finish(img, "icon-sound-on")


def icon_sound_off():
    img, d = canvas()
    speaker(d)
    line(d, [(0.62, 0.36), (0.88, 0.64)], 0.08)
    line(d, [(0.88, 0.36), (0.62, 0.64)], 0.08)
    finish(img, "icon-sound-off")


def icon_back():
    img, d = canvas()
    line(d, [(0.84, 0.5), (0.2, 0.5)], 0.11)
    line(d, [(0.45, 0.24), (0.18, 0.5), (0.45, 0.76)], 0.11)
    finish(img, "icon-back")


def icon_chevron(name, left):
    img, d = canvas()
    pts = [(0.64, 0.16), (0.32, 0.5), (0.64, 0.84)]
    if not left:
        pts = [(1 - x, y) for x, y in pts]
    line(d, pts, 0.14)
    finish(img, name)


def icon_cart():
    img, d = canvas()
    line(d, [(0.06, 0.2), (0.2, 0.2), (0.3, 0.64), (0.78, 0.64)], 0.07)
    poly(d, [(0.24, 0.3), (0.9, 0.3), (0.82, 0.56), (0.3, 0.56)])
    disc(d, 0.36, 0.8, 0.075)
    disc(d, 0.72, 0.8, 0.075)
    finish(img, "icon-buy")


def icon_check():
    img, d = canvas()
    line(d, [(0.16, 0.52), (0.4, 0.76), (0.86, 0.26)], 0.14)
    finish(img, "icon-select")


def icon_video():
    img, d = canvas()
    d.rounded_rectangle([*P(0.08, 0.26), *P(0.66, 0.74)], radius=W(0.08), fill=WHITE)
    poly(d, [(0.7, 0.44), (0.92, 0.28), (0.92, 0.72), (0.7, 0.56)])
    clear(img, lambda m: m.polygon([P(0.29, 0.38), P(0.47, 0.5), P(0.29, 0.62)], fill=255))
    finish(img, "icon-video")


def icon_cloud():
    img, d = canvas()
    disc(d, 0.34, 0.56, 0.17)
    disc(d, 0.55, 0.44, 0.23)
    disc(d, 0.74, 0.6, 0.14)
    d.rounded_rectangle([*P(0.17, 0.56), *P(0.88, 0.74)], radius=W(0.09), fill=WHITE)
    finish(img, "icon-sky")


def icon_wave():
    img, d = canvas()
    for y in (0.36, 0.58, 0.8):
        pts = [(x / 40, y - 0.07 * math.sin(2 * math.pi * (x / 40 * 1.6 + 0.1))) for x in range(3, 38)]
        line(d, pts, 0.08)
    finish(img, "icon-water")


def icon_lock():
    img, d = canvas()
    ring(d, 0.5, 0.4, 0.19, 0.09, start=180, end=360)
    line(d, [(0.31, 0.4), (0.31, 0.48)], 0.09, round_ends=False)
    line(d, [(0.69, 0.4), (0.69, 0.48)], 0.09, round_ends=False)
    d.rounded_rectangle([*P(0.2, 0.46), *P(0.8, 0.88)], radius=W(0.08), fill=WHITE)
    clear(img, lambda m: (m.ellipse([*P(0.45, 0.58), *P(0.55, 0.68)], fill=255),
                          m.rectangle([*P(0.475, 0.62), *P(0.525, 0.77)], fill=255)))
    finish(img, "icon-lock")


def icon_close():
    img, d = canvas()
    line(d, [(0.24, 0.24), (0.76, 0.76)], 0.13)
    line(d, [(0.76, 0.24), (0.24, 0.76)], 0.13)
    finish(img, "icon-close")


def icon_garage():
    img, d = canvas()
    # A wheel with spokes: the garage.
    ring(d, 0.5, 0.5, 0.4, 0.12)
    ring(d, 0.5, 0.5, 0.26, 0.04)
    disc(d, 0.5, 0.5, 0.08)
    for k in range(6):
        a = math.pi * k / 3
        line(d, [(0.5, 0.5), (0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a))], 0.035)
    finish(img, "icon-garage")


def icon_restart():
    img, d = canvas()
    # Most of a circle, and the arrow head where it starts again.
    # Clockwise on screen from the right round to the top, the head pointing on along it.
    ring(d, 0.5, 0.52, 0.3, 0.11, start=-10, end=275)
    a = math.radians(-80)
    x, y = 0.5 + 0.3 * math.cos(a), 0.52 + 0.3 * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # along the turn
    nx, ny = math.cos(a), math.sin(a)  # outward
    poly(d, [(x + 0.17 * tx, y + 0.17 * ty), (x + 0.15 * nx, y + 0.15 * ny), (x - 0.15 * nx, y - 0.15 * ny)])
    finish(img, "icon-restart")


def icon_home():
    img, d = canvas()
    pts = [(0.5, 0.12), (0.9, 0.48), (0.78, 0.48), (0.78, 0.86), (0.22, 0.86), (0.22, 0.48), (0.1, 0.48)]
    poly(d, pts)
    line(d, [(0.1, 0.48), (0.5, 0.12), (0.9, 0.48)], 0.08)
    clear(img, lambda m: m.rounded_rectangle([*P(0.42, 0.6), *P(0.58, 0.87)], radius=W(0.04), fill=255))
    finish(img, "icon-home")


def icon_pause():
    img, d = canvas()
    for x in (0.3, 0.58):
        d.rounded_rectangle([*P(x, 0.2), *P(x + 0.13, 0.8)], radius=W(0.04), fill=WHITE)
    finish(img, "icon-pause")


def icon_skip():
    img, d = canvas()
    for x in (0.1, 0.42):
        pts = [(x, 0.24), (x + 0.3, 0.5), (x, 0.76)]
        poly(d, pts)
        line(d, pts + [pts[0]], 0.05)
    d.rounded_rectangle([*P(0.76, 0.24), *P(0.86, 0.76)], radius=W(0.03), fill=WHITE)
    finish(img, "icon-skip")


def icon_heart():
    img, d = canvas()
    disc(d, 0.34, 0.38, 0.2)
    disc(d, 0.66, 0.38, 0.2)
    poly(d, [(0.15, 0.45), (0.5, 0.86), (0.85, 0.45), (0.5, 0.4)])
    finish(img, "icon-heart")


def icon_camera():
    img, d = canvas()
    d.rounded_rectangle([*P(0.08, 0.3), *P(0.92, 0.8)], radius=W(0.1), fill=WHITE)
    d.rounded_rectangle([*P(0.32, 0.2), *P(0.6, 0.34)], radius=W(0.04), fill=WHITE)
    clear(img, lambda m: m.ellipse([*P(0.33, 0.37), *P(0.67, 0.71)], fill=255))
    disc(d, 0.5, 0.54, 0.1)
    finish(img, "icon-camera")


# --- Avatars -----------------------------------------------------------------------------------
# Round rider portraits in full colour (the image colour stays white): a helmet seen from the
# front on a disc, each with its own paint and design.


def avatar(name, disc_top, disc_bottom, shell, trim, design):
    img = Image.new("RGBA", (ICON * SS, ICON * SS), (0, 0, 0, 0))
    w = img.size[0]
    d = ImageDraw.Draw(img)
    Q = lambda x, y: (x * w, y * w)
    # The disc, graded top to bottom, with a thin light rim.
    grad = Image.new("RGBA", img.size)
    gd = ImageDraw.Draw(grad)
    for y in range(w):
        gd.line([(0, y), (w, y)], fill=lerp(disc_top, disc_bottom, y / w))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, w - 1, w - 1], fill=255)
    img.paste(grad, (0, 0), mask)
    d.ellipse([w * 0.01, w * 0.01, w * 0.99, w * 0.99], outline=(255, 255, 255, 90), width=int(w * 0.02))
    # Shoulders under the helmet.
    d.ellipse([*Q(0.14, 0.78), *Q(0.86, 1.25)], fill=(34, 38, 48, 255))
    d.rectangle([*Q(0.42, 0.74), *Q(0.58, 0.84)], fill=(28, 30, 38, 255))
    # The shell: a dome over a rounded chin.
    d.ellipse([*Q(0.22, 0.16), *Q(0.78, 0.72)], fill=shell)
    d.rounded_rectangle([*Q(0.25, 0.44), *Q(0.75, 0.8)], radius=int(w * 0.16), fill=shell)
    # The design, over the shell, under the visor.
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    if design == "stripe":
        ld.rectangle([*Q(0.45, 0.1), *Q(0.55, 0.85)], fill=trim)
    elif design == "star":
        ld.polygon([Q(x, y) for x, y in star_points(0.5, 0.3, 0.1, 0.045)], fill=trim)
    elif design == "flames":
        for k, x in enumerate((0.3, 0.4, 0.5, 0.6, 0.7)):
            top = 0.24 + 0.06 * abs(k - 2)
            ld.polygon([Q(x - 0.06, 0.62), Q(x, top), Q(x + 0.06, 0.62)], fill=trim)
    shell_mask = Image.new("L", img.size, 0)
    sm = ImageDraw.Draw(shell_mask)
    sm.ellipse([*Q(0.22, 0.16), *Q(0.78, 0.72)], fill=255)
    sm.rounded_rectangle([*Q(0.25, 0.44), *Q(0.75, 0.8)], radius=int(w * 0.16), fill=255)
    img.paste(layer, (0, 0), ImageChops.multiply(layer.getchannel("A"), shell_mask))
    # The visor, dark with a sky glint, and the chin vent.
    d.rounded_rectangle([*Q(0.28, 0.42), *Q(0.72, 0.6)], radius=int(w * 0.07), fill=(22, 26, 38, 255))
    d.polygon([Q(0.34, 0.45), Q(0.44, 0.45), Q(0.37, 0.57), Q(0.31, 0.57)], fill=(120, 170, 230, 200))
    for k in range(3):
        y = 0.67 + 0.035 * k
        d.rounded_rectangle([*Q(0.44, y), *Q(0.56, y + 0.018)], radius=int(w * 0.009), fill=(40, 44, 56, 255))
    # A highlight on the dome.
    d.ellipse([*Q(0.32, 0.21), *Q(0.46, 0.3)], fill=(255, 255, 255, 110))
    # Everything inside the disc.
    img.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
    save(img.resize((ICON, ICON), Image.LANCZOS), name)


def avatars():
    avatar("avatar-0", (255, 190, 110, 255), (215, 110, 40, 255), (245, 245, 240, 255), (230, 70, 40, 255), "stripe")
    avatar("avatar-1", (130, 210, 255, 255), (40, 120, 210, 255), (250, 210, 60, 255), (30, 60, 140, 255), "star")
    avatar("avatar-2", (220, 150, 240, 255), (130, 60, 170, 255), (40, 40, 48, 255), (250, 120, 30, 255), "flames")


# --- Menu backdrop ---------------------------------------------------------------------------
# Behind the full-screen menu panels: night blue, lighter behind the title, faint stars, and
# two ranges of ridges along the bottom. Soft everywhere, so stretched to any
# window it stays smooth, and dark enough for white text on it.


def backdrop():
    out_w, out_h = 640, 360
    w, h = out_w * SS, out_h * SS  # drawn larger, for smooth ridge edges and round stars
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp((22, 30, 52, 255), (9, 11, 20, 255), (y / h) ** 0.8))
    # A glow behind the title, blurred small and scaled up (a wide blur at full size is slow).
    glow = Image.new("L", (out_w, out_h), 0)
    ImageDraw.Draw(glow).ellipse([out_w * 0.2, -out_h * 0.25, out_w * 0.8, out_h * 0.55], fill=70)
    glow = glow.filter(ImageFilter.GaussianBlur(60)).resize((w, h), Image.BICUBIC)
    img.paste((70, 110, 190, 255), (0, 0), glow)
    # Faint stars over the upper half, from a fixed seed.
    rng = random.Random(7)
    for _ in range(40):
        x, y = rng.uniform(0, w), rng.uniform(0, h * 0.55)
        r, a = rng.uniform(0.6, 1.4) * SS, rng.randint(40, 110)
        d.ellipse([x - r, y - r, x + r, y + r], fill=lerp((22, 30, 52, 255), (210, 222, 255, 255), a / 110))
    # Two ranges of ridges, the nearer one darker.
    for base, amp, colour, seed in ((0.72, 0.12, (26, 36, 62, 255), 1.7), (0.84, 0.07, (8, 10, 17, 255), 4.1)):
        pts = [(0, h)]
        for i in range(0, 129):
            x = i / 128
            y = base - amp * (0.6 * math.sin(7 * x + seed) + 0.4 * math.sin(17 * x + 2 * seed)) ** 2
            pts.append((x * w, y * h))
        pts.append((w, h))
        d.polygon(pts, fill=colour)
    save(img.resize((out_w, out_h), Image.LANCZOS), "menu-backdrop")


# --- Title logo -------------------------------------------------------------------------------


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def logo():
    w, h = 1024, 300
    big = (w * 2, h * 2)  # drawn at twice the size
    font = ImageFont.truetype(FONT, 250)
    text = "RIDGEBACK"

    # The word's coverage, leaning forward like a rider at speed (a shear, not an oblique face).
    mask = Image.new("L", big, 0)
    md = ImageDraw.Draw(mask)
    box = md.textbbox((0, 0), text, font=font)
    tw, th = box[2] - box[0], box[3] - box[1]
    ox, oy = (big[0] - tw) // 2 - box[0] + 30, (big[1] - th) // 2 - box[1] - 10
    md.text((ox, oy), text, font=font, fill=255)
    shear = 0.2
    mask = mask.transform(big, Image.AFFINE, (1, shear, -shear * big[1] / 2, 0, 1, 0), Image.BICUBIC)

    # Outline and shadow grow from the coverage.
    outline = mask.filter(ImageFilter.MaxFilter(25))
    shadow = outline.filter(ImageFilter.GaussianBlur(14))

    out = Image.new("RGBA", big, (0, 0, 0, 0))
    # Speed lines behind the word, to its left: a rider leaving them behind.
    lines = Image.new("L", big, 0)
    ld = ImageDraw.Draw(lines)
    for i, (y, length) in enumerate(((0.36, 0.22), (0.5, 0.3), (0.64, 0.18))):
        yy = int(y * big[1])
        x1 = int(0.12 * big[0])
        ld.rounded_rectangle([x1 - int(length * big[0] * 0.5), yy - 11, x1, yy + 11], radius=11, fill=200)
    lines = ImageChops.subtract(lines, outline)
    out.paste((255, 170, 40, 255), (0, 0), lines)

    drop = Image.new("RGBA", big, (0, 0, 0, 0))
    drop.paste((0, 0, 0, 150), (10, 22), shadow)
    out = Image.alpha_composite(out, drop)
    out.paste((24, 18, 34, 255), (0, 0), outline)

    # The face: gold at the top to deep orange at the bottom of the letters.
    top, bottom = oy + box[1] - 10, oy + box[3] + 10
    grad = Image.new("RGBA", big)
    gd = ImageDraw.Draw(grad)
    for y in range(big[1]):
        t = min(max((y - top) / max(bottom - top, 1), 0), 1)
        c = lerp((255, 236, 120, 255), (255, 120, 20, 255), t ** 0.9)
        gd.line([(0, y), (big[0], y)], fill=c)
    out.paste(grad, (0, 0), mask)

    # A bright bevel along the upper edges: the coverage minus itself shifted down.
    shifted = ImageChops.offset(mask, 0, 9)
    bevel = ImageChops.subtract(mask, shifted).filter(ImageFilter.GaussianBlur(1.5))
    out.paste((255, 255, 235, 255), (0, 0), bevel.point(lambda v: int(v * 0.85)))
    # A darker band across the lower third of the letters, as chrome lettering has.
    band = Image.new("L", big, 0)
    ImageDraw.Draw(band).rectangle([0, int(top + (bottom - top) * 0.56), big[0], int(top + (bottom - top) * 0.6)], fill=90)
    band = ImageChops.multiply(band, mask)
    out.paste((150, 60, 10, 255), (0, 0), band)

    # A ridge line under the word: a road climbing over a crest to a jump.
    road = Image.new("L", big, 0)
    rd = ImageDraw.Draw(road)
    base = int(bottom + 20)
    pts = []
    for i in range(0, 101):
        x = 0.16 + 0.72 * i / 100
        # Rolling ground, then a kicker rising to a lip at 0.8 that ends in the air.
        ramp = max(0.0, (x - 0.62) / 0.18) ** 2 if x <= 0.8 else 0.0
        y = base + 30 - 8 * math.sin(9 * x) - 70 * ramp
        if x > 0.8:
            break
        pts.append((x * big[0], y))
    rd.line(pts, fill=255, width=22, joint="curve")
    road = ImageChops.subtract(road, outline.filter(ImageFilter.MaxFilter(9)))
    road_outline = road.filter(ImageFilter.MaxFilter(11))
    out.paste((24, 18, 34, 255), (0, 0), road_outline)
    out.paste((120, 210, 255, 255), (0, 0), road)

    save(out.resize((w, h), Image.LANCZOS), "logo")


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in (icon_play, icon_settings, icon_coin, icon_shield, icon_power, icon_star, icon_games,
              icon_sound_on, icon_sound_off, icon_back, icon_cart, icon_check, icon_video, icon_cloud,
              icon_wave, icon_lock, icon_close, icon_garage, icon_restart, icon_home, icon_pause, icon_skip,
              icon_heart, icon_camera, avatars, backdrop, logo):
        f()
    icon_chevron("icon-previous", True)
    icon_chevron("icon-next", False)


if __name__ == "__main__":
    main()
