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


def cadre(largeur, hauteur, rim, interieur, marge=0, bouts=None):
    """A one-pixel rim around a filling; with `bouts`, the `marge` pixels at
    each end along the longer side are filled with it instead."""
    def pixel(x, y):
        if x in (0, largeur - 1) or y in (0, hauteur - 1):
            return rim
        if bouts is not None:
            long = x if largeur >= hauteur else y
            taille = largeur if largeur >= hauteur else hauteur
            if long < marge or long >= taille - marge:
                return bouts
        return interieur
    return pixel


def fleche(direction, remplissage):
    """A 16 x 16 button: a dark rim, the filling and a triangle pointing
    left, right, up or down."""
    def pixel(x, y):
        if x in (0, 15) or y in (0, 15):
            return FONCEE
        u, v = {"g": (x, y), "d": (15 - x, y), "h": (y, x), "b": (15 - y, x)}[direction]
        if 5 <= u <= 9 and abs(v - 7.5) <= (u - 4):
            return SOMBRE
        return remplissage
    return pixel


def planche(largeur, hauteur, morceaux):
    """A picture made of pieces: (x, y, width, height, drawing) each; magenta
    elsewhere."""
    def pixel(x, y):
        for mx, my, ml, mh, dessin in morceaux:
            if mx <= x < mx + ml and my <= y < my + mh:
                return opaque(dessin(x - mx, y - my))
        return opaque(dessiner.MAGENTA)
    return pixel


def tourner(dessin):
    """The same drawing, rows and columns swapped."""
    return lambda x, y: dessin(y, x)


# The scroll bar, 16 pixels thick: the horizontal pieces on top (body normal
# and disabled, buttons and thumb normal and pressed), the vertical ones
# below.
BARRE_DEFILEMENT = planche(96, 80, (
    (0, 0, 48, 16, cadre(48, 16, MOYEN1, LEGERE, 3, CLAIRE)),
    (0, 16, 48, 16, cadre(48, 16, CLAIRE, LIGHT, 3, LIGHT)),
    (48, 0, 16, 16, fleche("g", CLAIRE)),
    (64, 0, 16, 16, fleche("d", CLAIRE)),
    (80, 0, 16, 16, cadre(16, 16, FONCEE, MOYEN1, 3, MOYEN2)),
    (48, 16, 16, 16, fleche("g", MOYEN2)),
    (64, 16, 16, 16, fleche("d", MOYEN2)),
    (80, 16, 16, 16, cadre(16, 16, FONCEE, MOYEN2, 3, FONCEE)),
    (0, 32, 16, 48, tourner(cadre(48, 16, MOYEN1, LEGERE, 3, CLAIRE))),
    (16, 32, 16, 48, tourner(cadre(48, 16, CLAIRE, LIGHT, 3, LIGHT))),
    (32, 32, 16, 16, fleche("h", CLAIRE)),
    (32, 48, 16, 16, fleche("b", CLAIRE)),
    (32, 64, 16, 16, tourner(cadre(16, 16, FONCEE, MOYEN1, 3, MOYEN2))),
    (48, 32, 16, 16, fleche("h", MOYEN2)),
    (48, 48, 16, 16, fleche("b", MOYEN2)),
    (48, 64, 16, 16, tourner(cadre(16, 16, FONCEE, MOYEN2, 3, FONCEE))),
))

# The gauge: its body, then its progress part (one shade, the one measured
# and replaced by the gauge's colour).
JAUGE = planche(48, 34, (
    (0, 0, 48, 17, cadre(48, 17, FONCEE, LIGHT)),
    (0, 17, 48, 17, lambda x, y: MOYEN2),
))

# The panel: a rim and a light filling, stretched keeping 3-pixel margins.
PANNEAU = planche(24, 24, ((0, 0, 24, 24, cadre(24, 24, FONCEE, LIGHT)),))

# The slider: its track, then its handle normal and pressed.
GLISSIERE = planche(48, 16, (
    (0, 5, 32, 6, cadre(32, 6, MOYEN2, CLAIRE)),
    (32, 0, 8, 16, cadre(8, 16, FONCEE, MOYEN1)),
    (40, 0, 8, 16, cadre(8, 16, SOMBRE, FONCEE)),
))


# (name, width, height, drawing)
IMAGES = (
    ("Fond", 32, 32, fond),
    ("Bouton", 24, 18, bouton(CLAIRE)),
    ("MaskBouton", 24, 18, bouton(MOYEN2)),
    ("Bordure", 8, 32, bordure),
    ("ci_Coin", 12, 12, coin),
    ("BarreDefilement", 96, 80, BARRE_DEFILEMENT),
    ("Jauge", 48, 34, JAUGE),
    ("Panneau", 24, 24, PANNEAU),
    ("Glissiere", 48, 16, GLISSIERE),
)


def main():
    for nom, largeur, hauteur, pixel in IMAGES:
        dessiner.ecrire_png(os.path.join(DOSSIER, nom + ".png"), largeur, hauteur, pixel, False)


if __name__ == "__main__":
    main()
