#!/usr/bin/env python3
"""Draws the program's pictures of this folder (see README.md).

    python3 resources/images/dessiner.py

Every picture is computed here from its geometry, pixel by pixel, and written
as PNG with the standard library alone (zlib): running it again gives the
same pixels. A picture is a function giving the (red, green, blue, alpha) of
a pixel; a bitmap picture is opaque, magenta (FF00FF) where nothing is
drawn.
"""

import math
import os
import struct
import zlib

DOSSIER = os.path.dirname(os.path.abspath(__file__))

MAGENTA = (0xFF, 0x00, 0xFF)
BLANC = (0xFF, 0xFF, 0xFF)
BORD_CARRE = (0xA0, 0xA0, 0xA0)
VERT_COCHE = (0x1E, 0x9E, 0x2A)
BLEU_COCHE = (0x1F, 0x5F, 0xD0)


def bloc_png(genre, donnees):
    bloc = genre + donnees
    return struct.pack(">I", len(donnees)) + bloc + struct.pack(">I", zlib.crc32(bloc) & 0xFFFFFFFF)


def ecrire_png(chemin, largeur, hauteur, pixel, alpha):
    """pixel(x, y) gives (r, g, b, a); alpha False writes RGB (a ignored)."""
    lignes = bytearray()
    for y in range(hauteur):
        lignes.append(0)  # no filter
        for x in range(largeur):
            r, g, b, a = pixel(x, y)
            lignes.extend((r, g, b, a) if alpha else (r, g, b))
    entete = struct.pack(">IIBBBBB", largeur, hauteur, 8, 6 if alpha else 2, 0, 0, 0)
    contenu = (b"\x89PNG\r\n\x1a\n" + bloc_png(b"IHDR", entete) +
               bloc_png(b"IDAT", zlib.compress(bytes(lignes), 9)) + bloc_png(b"IEND", b""))
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    with open(chemin, "wb") as f:
        f.write(contenu)


def carre_blanc(x, y):
    """16 x 16: white, a grey border, the four corner pixels left out."""
    if x in (0, 15) and y in (0, 15):
        return None
    if x in (0, 15) or y in (0, 15):
        return BORD_CARRE + (255,)
    return BLANC + (255,)


def distance_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coche(couleur):
    """16 x 16: a tick of two strokes 2.6 pixels thick, its edges smoothed
    by the coverage of each pixel's centre (1 inside, 0 a pixel away)."""
    segments = ((3.0, 8.5, 6.5, 12.0), (6.5, 12.0, 13.0, 4.0))
    demi_epaisseur = 1.3

    def pixel(x, y):
        d = min(distance_segment(x + 0.5, y + 0.5, *s) for s in segments)
        couverture = max(0.0, min(1.0, demi_epaisseur + 0.5 - d))
        if couverture == 0.0:
            return None
        return couleur + (round(couverture * 255),)

    return pixel


def png(dessin):
    """A PNG picture: nothing drawn is transparent (alpha 0, black)."""
    def pixel(x, y):
        p = dessin(x, y)
        return p if p is not None else (0, 0, 0, 0)
    return pixel


def bitmap(dessin):
    """A bitmap picture: opaque, drawn over magenta."""
    def pixel(x, y):
        p = dessin(x, y)
        if p is None:
            return MAGENTA + (255,)
        r, g, b, a = p
        m = lambda c, f: round((c * a + f * (255 - a)) / 255)
        return (m(r, MAGENTA[0]), m(g, MAGENTA[1]), m(b, MAGENTA[2]), 255)
    return pixel


# (kind, name, width, height, drawing)
IMAGES = (
    ("png", "CarreBlanc16", 16, 16, png(carre_blanc)),
    ("bitmap", "CarreBlanc16", 16, 16, bitmap(carre_blanc)),
    ("png", "CocheVerte", 16, 16, png(coche(VERT_COCHE))),
    ("png", "DaltonienCocheVerte", 16, 16, png(coche(BLEU_COCHE))),
)


# Title-band buttons: 18 x 18, a disc in the base colour set's dark olive
# with a darker rim and a white letter (5 x 7 glyphs drawn twice their size).
OLIVE_FONCEE = (0x89, 0x8C, 0x1C)
OLIVE_SOMBRE = (0x63, 0x66, 0x0A)
GLYPHES = {
    "A": ("01110", "10001", "10001", "11111", "10001", "10001", "10001"),
    "C": ("01110", "10001", "10000", "10000", "10000", "10001", "01110"),
    "E": ("11111", "10000", "10000", "11110", "10000", "10000", "11111"),
    "F": ("11111", "10000", "10000", "11110", "10000", "10000", "10000"),
    "H": ("10001", "10001", "10001", "11111", "10001", "10001", "10001"),
    "M": ("10001", "11011", "10101", "10101", "10001", "10001", "10001"),
    "O": ("01110", "10001", "10001", "10001", "10001", "10001", "01110"),
    "P": ("11110", "10001", "10001", "11110", "10000", "10000", "10000"),
    "U": ("10001", "10001", "10001", "10001", "10001", "10001", "01110"),
    "X": ("10001", "10001", "01010", "00100", "01010", "10001", "10001"),
}


def bouton_lettre(lettre):
    """18 x 18: a disc of radius 8.5 (rim 1.5 pixels), the letter in white
    from (4, 2), each glyph cell 2 x 2 pixels."""
    glyphe = GLYPHES[lettre]

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 9, y + 0.5 - 9)
        if d > 8.5:
            return None
        gx, gy = (x - 4) // 2, (y - 2) // 2
        if 0 <= gx < 5 and 0 <= gy < 7 and glyphe[gy][gx] == "1":
            return BLANC + (255,)
        return (OLIVE_SOMBRE if d > 7.0 else OLIVE_FONCEE) + (255,)

    return pixel


IMAGES_BANDEAU_TITRE = (
    ("CroixPourFermetureFenetre", "X"),
    ("CroixPourFicheCours", "F"),
    ("MonsieurFiche", "M"),
    ("OutilsPourBandeauTitre", "O"),
    ("PhotoPourBandeauTitre", "P"),
    ("ContactPourBandeauTitre", "C"),
    ("PunaisePourBandeauTitre", "U"),
    ("AssistantSaisieAppreciation", "A"),
    ("PleinEcranPourBandeauTitre", "E"),
    ("OrdreChronologiquePourBandeauTitre", "H"),
)
IMAGES = IMAGES + tuple(("bitmap", nom, 18, 18, bitmap(bouton_lettre(lettre))) for nom, lettre in IMAGES_BANDEAU_TITRE)


def main():
    for genre, nom, largeur, hauteur, pixel in IMAGES:
        ecrire_png(os.path.join(DOSSIER, genre, nom + ".png"), largeur, hauteur, pixel, genre != "bitmap")


if __name__ == "__main__":
    main()
