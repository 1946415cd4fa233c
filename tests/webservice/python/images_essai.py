"""Writes the pictures the photo tests decode, each beside what it must give:
NAME.EXT the picture, NAME.rgba its width and height (two 32-bit
little-endian numbers) then its pixels as R, G, B, A bytes, rows from the top:
the colour with transparency composed over white (a bitmap's alpha is not
applied), A the picture's own alpha.
Usage: images_essai.py DOSSIER"""
import struct
import sys

from PIL import Image

dossier = sys.argv[1]


def motif(l, h, alpha=False):
    im = Image.new("RGBA" if alpha else "RGB", (l, h))
    for y in range(h):
        for x in range(l):
            c = ((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7 + 19) % 256)
            im.putpixel((x, y), c + (((x + y) * 29) % 256,) if alpha else c)
    return im


def lineaire(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def srgb(v):
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return min(255, max(0, round(v * 255)))


def sur_blanc(p):
    # Composed in linear light, as the PNG reader composes.
    a = p[3] / 255
    return tuple(srgb(lineaire(c) * a + (1 - a)) for c in p[:3]) + (p[3],)


def ecrire(nom, image, format_, **options):
    image.save("%s/%s" % (dossier, nom), format_, **options)
    lue = Image.open("%s/%s" % (dossier, nom))
    octets = bytearray(struct.pack("<II", lue.width, lue.height))
    if format_ == "BMP":
        # A bitmap's alpha is not applied: its colours as stored.
        pixels = [p + (255,) for p in lue.convert("RGB").getdata()]
    else:
        # Transparency goes over white.
        pixels = [sur_blanc(p) for p in lue.convert("RGBA").getdata()]
    for p in pixels:
        octets += bytes(p)
    open("%s/%s.rgba" % (dossier, nom), "wb").write(octets)


ecrire("rgba.png", motif(7, 5, True), "PNG")
ecrire("rgb.png", motif(33, 2), "PNG")
ecrire("palette.png", motif(9, 9).quantize(16), "PNG")
ecrire("gris.png", motif(6, 4).convert("L"), "PNG")
# A palette with one transparent index; interlaced from 16 pixels on.
transparent = motif(20, 17).quantize(32)
transparent.info["transparency"] = 3
ecrire("entrelace.gif", transparent, "GIF", transparency=3)
ecrire("petit.gif", motif(5, 3).quantize(8), "GIF")
ecrire("rgb24.bmp", motif(7, 5), "BMP")
ecrire("palette8.bmp", motif(6, 3).quantize(200), "BMP")
ecrire("noir_blanc.bmp", motif(11, 3).convert("1"), "BMP")
ecrire("gris.bmp", motif(4, 4).convert("L"), "BMP")
ecrire("rgba32.bmp", motif(3, 6, True), "BMP")


def brut(nom, octets, l, h, pixels):
    open("%s/%s" % (dossier, nom), "wb").write(octets)
    attendu = bytearray(struct.pack("<II", l, h))
    for p in pixels:
        attendu += bytes(p)
    open("%s/%s.rgba" % (dossier, nom), "wb").write(attendu)


# Written here, as few programs write them: rows from the top (negative
# height), and 16-bit pixels 5-6-5 through the masks of BI_BITFIELDS.
im = motif(5, 3)
lignes = [b"".join(bytes((b, g, r)) for r, g, b in (im.getpixel((x, y)) for x in range(5))) + b"\0" for y in range(3)]
corps = b"".join(lignes)
entete = struct.pack("<IiiHHIIiiII", 40, 5, -3, 1, 24, 0, len(corps), 2835, 2835, 0, 0)
brut("descendante.bmp", b"BM" + struct.pack("<IHHI", 14 + 40 + len(corps), 0, 0, 54) + entete + corps, 5, 3,
     [im.getpixel((x, y)) + (255,) for y in range(3) for x in range(5)])


def canal(v, bits):
    m = (1 << bits) - 1
    return (v * 255 + m // 2) // m


valeurs = [0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234, 0x8421]  # 3 x 2, bottom row first
corps = b"".join(struct.pack("<HHH", *valeurs[i:i + 3]) + b"\0\0" for i in (0, 3))
entete = struct.pack("<IiiHHIIiiII", 40, 3, 2, 1, 16, 3, len(corps), 0, 0, 0, 0) + struct.pack("<III", 0xF800, 0x07E0, 0x001F)
rangees = [valeurs[3:6], valeurs[0:3]]  # from the top
brut("masques565.bmp", b"BM" + struct.pack("<IHHI", 14 + 52 + len(corps), 0, 0, 66) + entete + corps, 3, 2,
     [(canal(v >> 11, 5), canal((v >> 5) & 63, 6), canal(v & 31, 5), 255) for r in rangees for v in r])
