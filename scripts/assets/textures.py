# Paints the game's textures and writes them as PNG files into content/textures/.
#
#   /usr/bin/python3 scripts/assets/textures.py   (scripts/assets/build runs it)
#
# Every texture is made here from seeded noise and shapes, so a rebuild writes the same bytes.
# They tile (the renderer repeats them with the material's texture scale) and stay small: the
# software renderer samples them with mipmaps, and content lives in git.
import os
import struct
import zlib

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "textures")


def write_png(name, rgba):
    """rgba: height x width x 4 floats in 0..1."""
    h, w, _ = rgba.shape
    data = (np.clip(rgba, 0, 1) * 255 + 0.5).astype(np.uint8)
    raw = b"".join(b"\x00" + data[y].tobytes() for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path = os.path.join(OUT, name + ".png")
    with open(path, "wb") as f:
        f.write(png)
    print("wrote", path, w, "x", h)


def tile_noise(size, cells, rng):
    """Smooth value noise that wraps at the edges: `cells` random values a side, bicubic between."""
    grid = rng.random((cells, cells))
    t = np.arange(size) * cells / size
    i = np.floor(t).astype(int)
    f = t - i
    f = f * f * (3 - 2 * f)
    i0, i1 = i % cells, (i + 1) % cells
    a = grid[np.ix_(i0, i0)] * (1 - f)[None, :] + grid[np.ix_(i0, i1)] * f[None, :]
    b = grid[np.ix_(i1, i0)] * (1 - f)[None, :] + grid[np.ix_(i1, i1)] * f[None, :]
    return a * (1 - f)[:, None] + b * f[:, None]


def fbm(size, base, octaves, rng, gain=0.5):
    total, amp, norm = np.zeros((size, size)), 1.0, 0.0
    for o in range(octaves):
        total += amp * tile_noise(size, base * 2 ** o, rng)
        norm += amp
        amp *= gain
    return total / norm


def rgba(rgb, alpha=None):
    h, w = rgb.shape[:2]
    out = np.ones((h, w, 4))
    out[..., :3] = rgb
    if alpha is not None:
        out[..., 3] = alpha
    return out


def mix(a, b, t):
    a, b = np.asarray(a, float), np.asarray(b, float)
    return a * (1 - t[..., None]) + b * t[..., None]


def cloud_sea(rng):
    """The top of a cloud layer seen from far above: white heaps, blue-grey hollows between."""
    n = fbm(256, 4, 5, rng, gain=0.55)
    heaps = np.clip((n - 0.38) / 0.3, 0, 1) ** 0.8
    # Light from one side: a heap's sunny face is brighter than its far face.
    lit = np.clip(0.5 + (np.roll(n, 3, axis=1) - n) * 6, 0, 1)
    c = mix((0.62, 0.70, 0.82), (0.97, 0.98, 1.0), heaps)
    c = c * (0.85 + 0.15 * lit[..., None])
    write_png("cloudsea", rgba(c))


def asphalt(rng):
    """Road surface, 4 m a side: fine grey grain, darker patches, the odd light chip, and half a
    dashed centre line on each side edge (the road repeats it twice across, so the halves meet
    down its middle): a 2 m dash every 4 m."""
    grain = fbm(128, 16, 3, rng)
    patches = fbm(128, 4, 2, rng)
    chips = (rng.random((128, 128)) > 0.993).astype(float)
    v = 0.34 + 0.10 * (grain - 0.5) + 0.06 * (patches - 0.5) + 0.10 * chips
    c = np.repeat(v[..., None], 3, axis=2)
    x = np.arange(128)[None, :] * np.ones((128, 1))
    y = np.arange(128)[:, None] * np.ones((1, 128))
    dash = (((x < 2) | (x > 125)) & (y < 64)).astype(float)
    c = mix(c, (0.95, 0.85, 0.35), dash * 0.9)
    write_png("asphalt", rgba(c))


def planks(rng):
    """Wooden boards across the way: eight to a tile, each its own shade, with grain and gaps."""
    size = 128
    y = np.arange(size)[:, None] * np.ones((1, size))
    board = (y // 16).astype(int)
    shade = rng.random(8)[board]
    grain = fbm(size, 8, 3, rng)
    streaks = 0.5 + 0.5 * np.sin((np.arange(size)[None, :] / 3.0) + grain * 12)
    v = 0.75 + 0.2 * (shade - 0.5) + 0.12 * (streaks - 0.5)
    gap = ((y % 16) < 1.5).astype(float)
    c = np.stack([v * 0.78, v * 0.55, v * 0.33], axis=2) * (1 - 0.7 * gap[..., None])
    write_png("planks", rgba(c))


def steel(rng):
    """Diamond tread plate."""
    size = 64
    yy, xx = np.mgrid[0:size, 0:size] / size
    d = np.abs(((xx * 4 + yy * 4) % 1) - 0.5) + np.abs(((xx * 4 - yy * 4) % 1) - 0.5)
    bumps = np.clip(1 - np.abs(d - 0.5) * 8, 0, 1)
    grain = fbm(size, 8, 2, rng)
    v = 0.55 + 0.2 * bumps + 0.08 * (grain - 0.5)
    write_png("steel", rgba(np.stack([v * 0.95, v * 0.97, v], axis=2)))


def chequer():
    """A chequered flag: eight squares a side."""
    yy, xx = np.mgrid[0:64, 0:64]
    v = (((xx // 8) + (yy // 8)) % 2).astype(float) * 0.92 + 0.04
    write_png("chequer", rgba(np.repeat(v[..., None], 3, axis=2)))


def hazard():
    """Diagonal warning stripes, yellow and black."""
    yy, xx = np.mgrid[0:64, 0:64]
    band = (((xx + yy) // 16) % 2).astype(float)
    c = mix((0.08, 0.08, 0.08), (1.0, 0.78, 0.05), band)
    write_png("hazard", rgba(c))


def belt(rng):
    """A conveyor belt seen from above: black rubber with a raised rib every 1/16 of its width. The
    belt scrolls its texture along u (across the road), so the ribs run along v and the pattern
    holds nothing that stays put."""
    size = 64
    yy, xx = np.mgrid[0:size, 0:size]
    grain = fbm(size, 8, 2, rng)
    v = 0.16 + 0.04 * (grain - 0.5)
    rib = xx % 4
    v = v + 0.2 * (rib == 0) + 0.08 * (rib == 1) - 0.05 * (rib == 3)
    write_png("belt", rgba(np.repeat(v[..., None], 3, axis=2)))


def glow():
    """A soft round pool of light: white, its alpha falling smoothly from the middle to nothing at
    the rim (a spotlight's wash on a wall). Not tiled: one to a quad."""
    size = 64
    yy, xx = np.mgrid[0:size, 0:size]
    r = np.hypot((xx + 0.5) / size * 2 - 1, (yy + 0.5) / size * 2 - 1)
    a = np.clip(1 - r * r, 0, 1) ** 2
    write_png("glow", rgba(np.ones((size, size, 3)), a))


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(17)
    cloud_sea(rng)
    asphalt(rng)
    planks(rng)
    steel(rng)
    chequer()
    hazard()
    belt(rng)
    glow()


if __name__ == "__main__":
    main()
