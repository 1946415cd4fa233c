"""Writes the pictures the photo tests decode, each beside what it must give:
NAME.EXT the picture, NAME.rgba its width and height (two 32-bit
little-endian numbers) then its pixels as R, G, B, A bytes, rows from the top
(a transparent pixel all zero: only its alpha is compared).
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


def ecrire(nom, image, format_, attendu=None, **options):
    image.save("%s/%s" % (dossier, nom), format_, **options)
    attendu = (attendu or Image.open("%s/%s" % (dossier, nom))).convert("RGBA")
    octets = bytearray(struct.pack("<II", attendu.width, attendu.height))
    for p in attendu.getdata():
        octets += bytes(p) if p[3] else bytes(4)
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
