#!/usr/bin/env python3
"""Draws the pictures of the common skin (see README.md).

    python3 resources/skin/dessiner.py

Every picture is drawn in the base colour set ("Olive"), the one all
recolouring starts from, pixel by pixel, and written as an opaque PNG by the
writer of resources/images/dessiner.py: running it again gives the same
pixels. Magenta (FF00FF) is where a picture shows nothing.
"""

import math
import os
import sys

DOSSIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(DOSSIER, "..", "images"))
import dessiner  # noqa: E402

# The base set, lightest to darkest (its CouleurLegere2 left out).
LIGHT = (0xFE, 0xFF, 0xE5)
LEGERE = (0xFE, 0xFF, 0xD9)
CLAIRE = (0xD6, 0xD9, 0x8D)
MOYEN1 = (0xC9, 0xCC, 0x66)
MOYEN2 = (0xAF, 0xB3, 0x3E)
FONCEE = (0x89, 0x8C, 0x1C)
SOMBRE = (0x63, 0x66, 0x0A)
# An olive shade outside the set: recoloured along the set's curves.
HORS_JEU = (0xA0, 0xA0, 0x50)
GRIS = (0x80, 0x80, 0x80)


def opaque(couleur):
    return couleur + (255,)


def fond(x, y):
    """32 x 32: eight horizontal bands of four lines, the set lightest at the
    top, the shade outside the set last."""
    return opaque((LIGHT, LEGERE, CLAIRE, MOYEN1, MOYEN2, FONCEE, SOMBRE, HORS_JEU)[y // 4])


def dans_rectangle_arrondi(x, y, largeur, hauteur, rayon):
    cx = min(max(x + 0.5, rayon), largeur - rayon)
    cy = min(max(y + 0.5, rayon), hauteur - rayon)
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= rayon


def bouton(remplissage):
    """24 x 18: a rectangle with corners of radius 4, a one-pixel dark rim,
    the filling, a grey line under the top rim and a white one above the
    bottom rim."""
    def pixel(x, y):
        if not dans_rectangle_arrondi(x, y, 24, 18, 4):
            return opaque(dessiner.MAGENTA)
        if not dans_rectangle_arrondi(x - 1, y - 1, 22, 16, 3) or x in (0, 23) or y in (0, 17):
            return opaque(FONCEE)
        if y == 2 and 3 <= x <= 20:
            return opaque(GRIS)
        if y == 15 and 3 <= x <= 20:
            return opaque(dessiner.BLANC)
        return opaque(remplissage)
    return pixel


def bordure(x, y):
    """8 x 32: vertical lines dark to light, two pixels each."""
    return opaque((SOMBRE, FONCEE, MOYEN2, MOYEN1)[x // 2])


def coin(x, y):
    """12 x 12: a quarter disc of radius 11 about the bottom-right corner."""
    if math.hypot(12 - (x + 0.5), 12 - (y + 0.5)) <= 11:
        return opaque(MOYEN2 if (x + y) % 4 else SOMBRE)
    return opaque(dessiner.MAGENTA)


# (name, width, height, drawing)
IMAGES = (
    ("Fond", 32, 32, fond),
    ("Bouton", 24, 18, bouton(CLAIRE)),
    ("MaskBouton", 24, 18, bouton(MOYEN2)),
    ("Bordure", 8, 32, bordure),
    ("ci_Coin", 12, 12, coin),
)


def main():
    for nom, largeur, hauteur, pixel in IMAGES:
        dessiner.ecrire_png(os.path.join(DOSSIER, nom + ".png"), largeur, hauteur, pixel, False)


if __name__ == "__main__":
    main()
