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


def coche_menu(x, y):
    """13 x 13: the black check mark of the popup menus' checked items, two
    strokes 2 pixels thick, edges smoothed like the tick's."""
    segments = ((2.5, 6.5, 5.0, 9.0), (5.0, 9.0, 10.5, 3.5))
    d = min(distance_segment(x + 0.5, y + 0.5, *s) for s in segments)
    couverture = max(0.0, min(1.0, 1.0 + 0.5 - d))
    if couverture == 0.0:
        return None
    return (0, 0, 0, round(couverture * 255))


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
    ("png", "CocheMenu", 13, 13, png(coche_menu)),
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


def bouton_fenetre(cadres):
    """18 x 18 with alpha: the title buttons' disc with white window frames
    in it, each (left, top, right, bottom) inclusive, its top edge two
    pixels thick."""
    def dans_cadre(x, y, g, h, d, b):
        return g <= x <= d and h <= y <= b and (x in (g, d) or y in (h, h + 1, b))

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 9, y + 0.5 - 9)
        if d > 8.5:
            return None
        if any(dans_cadre(x, y, *c) for c in cadres):
            return BLANC + (255,)
        return (OLIVE_SOMBRE if d > 7.0 else OLIVE_FONCEE) + (255,)

    return pixel


# Maximise: one large window; restore: two smaller ones overlapping.
IMAGES = IMAGES + (
    ("png", "FenetreTailleMaximiser", 18, 18, png(bouton_fenetre(((4, 4, 13, 13),)))),
    ("png", "FenetreTaillePersonnalisee", 18, 18, png(bouton_fenetre(((6, 4, 13, 10), (4, 7, 11, 13))))),
)



# --- the product's skin pictures and the squares of the image treatments ---

# Olive, the base set every skin picture is drawn in (the skins recolour
# from it): its light and lightest colours (its dark ones are above).
OLIVE_CLAIRE = (0xD6, 0xD9, 0x8D)
OLIVE_LEGERE = (0xFE, 0xFF, 0xD9)

# The letters of the skin pictures' names that the title band does not use.
GLYPHES.update({
    "B": ("11110", "10001", "10001", "11110", "10001", "10001", "11110"),
    "D": ("11110", "10001", "10001", "10001", "10001", "10001", "11110"),
    "I": ("11111", "00100", "00100", "00100", "00100", "00100", "11111"),
    "R": ("11110", "10001", "10001", "11110", "10100", "10010", "10001"),
    "T": ("11111", "00100", "00100", "00100", "00100", "00100", "00100"),
})


def lettre_du_nom(nom):
    """The picture's letter: the first letter of its name, in capitals."""
    return next(c for c in nom if c.isalpha()).upper()


def bouton_skin(lettre, rond):
    """16 x 16 over magenta: a square (or a disc) in Olive's light colour
    with a dark outline, the letter centred in the darkest colour."""
    glyphe = GLYPHES[lettre]

    def pixel(x, y):
        lx, ly = x - 5, y - 4
        if 0 <= lx < 5 and 0 <= ly < 7 and glyphe[ly][lx] == "1":
            return OLIVE_SOMBRE + (255,)
        if rond:
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if d > 7.5:
                return None
            return (OLIVE_FONCEE if d > 6.5 else OLIVE_CLAIRE) + (255,)
        if x in (0, 15) or y in (0, 15):
            return OLIVE_FONCEE + (255,)
        return (OLIVE_LEGERE if y < 4 else OLIVE_CLAIRE) + (255,)

    return pixel


# The named pictures of the product's skins (the skins' lists are in
# modes/GestionSkinKC.cpp); True marks those recoloured when added.
IMAGES_SKINS_PRODUIT = (
    ("+AjoutItem", False), ("+RetraitItem", False), ("BtnVide", False), ("BtnListeVide", False),
    ("Btn3Points", False), ("Btn3PointsPetit", False), ("ModifEnMultiSelection", False),
    ("TriCurseur", False), ("FlecheVersLeHautPourListe", False), ("FlecheVersLeBasPourListe", False),
    ("AgrandissementFicheCours", False), ("crayon", False), ("DeployerDetailLigne", False),
    ("choixFamille", False), ("IntervertirColonne", False), ("IntervertirLigneDerriere", False),
    ("IntervertirLigneDevant", False), ("CumulSombre", False), ("CumulFonce", False),
    ("CumulMoyen", False), ("CumulClair", False), ("CumulLight", False), ("CumulerListe", False),
    ("BtnPeriodeSkine", False), ("DeployerPourListe", False), ("DeployerDetailLigneFerme", False),
    ("DeployerDetailLigneOuvert", False), ("InsererImage", False), ("CorrecteurOrthographe", False),
    ("TriPourParametres", False), ("TexteCentre", False), ("TexteFerGauche", False),
    ("TexteFerDroite", False), ("Rotation+90", False), ("Rotation-90", False),
    ("AfficherCoursPromo+TD", True), ("AfficherCoursTD+Promo", True), ("AfficherCoursTD+TD", True),
    ("AfficherCoursGroupe+Promo+TD", True), ("BtnCoursNonPlaces", True),
    ("AfficherCours+PromoLiee", True), ("AfficherCours+PromoLieePromo", True), ("Corbeille", False),
    ("Duplication", False), ("AfficherCours+DemandeReservation", False),
    ("OeilPourScrollInactif", False), ("PortraitSilhouette", False), ("CumulSombre1Etat", False),
    ("CumulFonce1Etat", False), ("CumulMoyen1Etat", False), ("CumulClair1Etat", False),
    ("MasquerCoursAnnules", False), ("PassageAuPrecedent", False), ("PassageAuSuivant", False),
    ("AnciensEtudiantsPourBandeauTitre", False), ("AfficherCoursPere", False),
    ("OutilPourListe", False),
)


def carre_plein(couleur, cote, demi=False):
    """cote x cote: a square of the colour with a darker outline; `demi`
    fills only its upper half, the lower half white."""
    bord = tuple(c * 3 // 4 for c in couleur)

    def pixel(x, y):
        if x in (0, cote - 1) or y in (0, cote - 1):
            return bord + (255,)
        if demi and y >= cote // 2:
            return BLANC + (255,)
        return couleur + (255,)

    return pixel


# The base pictures the image treatments write their letters over (PNG).
CARRES_TRAITEMENTS = (
    ("CarreOrange16", (0xF2, 0x8C, 0x28), 16, False),
    ("CarreMarron16", (0x8B, 0x5A, 0x2B), 16, False),
    ("CarreBlanc12", BLANC, 12, False),
    ("CarreOrange12", (0xF2, 0x8C, 0x28), 12, False),
    ("CarreMarron12", (0x8B, 0x5A, 0x2B), 12, False),
    ("DiagFicheCoursBlanc", BLANC, 12, False),
    ("DiagFicheCoursMarron", (0x8B, 0x5A, 0x2B), 12, False),
    ("DiagFicheCoursBleuClair", (0xA8, 0xD8, 0xF0), 12, False),
    ("DiagFicheCoursRose", (0xE0, 0x6C, 0xA0), 12, False),
    ("DiagFicheCoursJaune", (0xF8, 0xE4, 0x5C), 12, False),
    ("DiagFicheCoursMauve", (0xC7, 0x9B, 0xE0), 12, False),
    ("DiagFicheCoursMauveDemi", (0xC7, 0x9B, 0xE0), 12, True),
    ("AbsProfMotifVert", (0x2E, 0x9E, 0x3E), 12, False),
    ("AbsProfMotifPersonnel", (0x3A, 0x6F, 0xD8), 12, False),
)

IMAGES = IMAGES + tuple(
    ("bitmap", nom, 16, 16, bitmap(bouton_skin(lettre_du_nom(nom), colore)))
    for nom, colore in IMAGES_SKINS_PRODUIT) + tuple(
    ("png", nom, cote, cote, png(carre_plein(couleur, cote, demi)))
    for nom, couleur, cote, demi in CARRES_TRAITEMENTS)


def attention_petit(x, y):
    """12 x 12: a warning sign, an orange triangle with a dark outline and a
    dark exclamation mark (a bar over a dot) in its middle column pair."""
    cx = 6.0
    haut, bas = 0.5, 11.5
    px, py = x + 0.5, y + 0.5
    if py < haut or py > bas:
        return None
    demi = (py - haut) / (bas - haut) * 6.0
    if abs(px - cx) > demi:
        return None
    sombre = (0x40, 0x30, 0x10, 255)
    if abs(px - cx) > demi - 1.0 or py > bas - 1.0:
        return sombre
    if x in (5, 6) and (4 <= y <= 7 or y == 9):
        return sombre
    return (0xF5, 0xA6, 0x23, 255)


IMAGES = IMAGES + (("png", "AttentionPetit", 12, 12, png(attention_petit)),)


def loupe_bande():
    """108 x 18: six 18 x 18 frames of a magnifying glass (normal, disabled,
    pressed, down, hot, down and hot): a ring and a handle, edges smoothed
    by coverage, the lens lightly tinted."""
    teintes = ((0x2A, 0x4D, 0x8C), (0x9A, 0x9A, 0x9A), (0x1A, 0x33, 0x66),
               (0x1A, 0x33, 0x66), (0x3C, 0x6E, 0xC8), (0x2A, 0x5A, 0xB0))

    def pixel(x, y):
        cadre, cx = divmod(x, 18)
        couleur = teintes[cadre]
        px, py = cx + 0.5, y + 0.5
        d_anneau = abs(math.hypot(px - 7.0, py - 7.0) - 5.0)
        d_manche = distance_segment(px, py, 10.8, 10.8, 15.5, 15.5)
        couverture = max(max(0.0, min(1.0, 0.9 + 0.5 - d_anneau)), max(0.0, min(1.0, 1.4 + 0.5 - d_manche)))
        if couverture > 0.0:
            return couleur + (round(couverture * 255),)
        if math.hypot(px - 7.0, py - 7.0) < 5.0:
            return (0xD8, 0xE8, 0xF8, 160)
        return None

    return pixel


IMAGES = IMAGES + (("png", "SystemeRechercher", 108, 18, png(loupe_bande())),)


def rond_message(couleur, signe):
    """18 x 18: the message boxes' title pictures, a disc of the colour with a
    white sign in it, edges smoothed by coverage. signe(px, py) gives the
    distance from the pixel's centre to the sign's strokes."""
    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        couverture = max(0.0, min(1.0, 8.5 + 0.5 - math.hypot(px - 9.0, py - 9.0)))
        if couverture <= 0.0:
            return None
        trait = max(0.0, min(1.0, 1.1 + 0.5 - signe(px, py)))
        rgb = tuple(round(c + (255 - c) * trait) for c in couleur)
        return rgb + (round(couverture * 255),)

def sablier(cote, fond):
    """cote x cote: an hourglass, two sand-coloured triangles in a dark blue
    frame (bars at top and bottom), the upper bulb half emptied; `fond` a
    colour for an opaque square, None for a transparent background. The
    edges are smoothed by supersampling 4 x 4."""
    bleu = (0x1F, 0x3A, 0x6E)
    sable = (0xE8, 0xB8, 0x4A)
    verre = (0xF2, 0xF6, 0xFA)

    def teinte(u, v):
        # u, v in 0..1 over the square.
        if 0.18 <= u <= 0.82 and (0.10 <= v <= 0.16 or 0.84 <= v <= 0.90):
            return bleu
        if 0.16 < v < 0.84:
            demi = abs(v - 0.5) / 0.34 * 0.27 + 0.03  # half width of the glass
            if abs(u - 0.5) <= demi:
                if abs(u - 0.5) >= demi - 0.035:
                    return bleu
                if v < 0.5 and v > 0.34:
                    return sable  # what is left above
                if v > 0.5 and v > 0.70:
                    return sable  # the heap below
                if v >= 0.5 and abs(u - 0.5) < 0.012:
                    return sable  # the running thread
                return verre
        return None

    def pixel(x, y):
        somme = [0, 0, 0]
        couvert = 0
        for i in range(4):
            for j in range(4):
                c = teinte((x + (i + 0.5) / 4) / cote, (y + (j + 0.5) / 4) / cote)
                if c is None:
                    c = fond
                    if c is None:
                        continue
                couvert += 1
                for k in range(3):
                    somme[k] += c[k]
        if couvert == 0:
            return None
        return tuple(round(v / couvert) for v in somme) + (round(couvert * 255 / 16),)

    return pixel


def signe_information(px, py):
    """An "i": a dot over a stem."""
    return min(math.hypot(px - 9.0, py - 4.8) - 0.3, distance_segment(px, py, 9.0, 8.0, 9.0, 13.5))


def signe_question(px, py):
    """A "?": an open arc, a short stem and a dot."""
    angle = math.atan2(py - 6.5, px - 9.0)
    d_arc = abs(math.hypot(px - 9.0, py - 6.5) - 2.8)
    # The arc leaves out its lower left quarter, where the stem starts.
    if math.pi / 2 <= angle <= math.pi:
        d_arc = min(math.hypot(px - 6.2, py - 6.5), math.hypot(px - 9.0, py - 9.3))
    d_tige = distance_segment(px, py, 9.0, 9.3, 9.0, 11.0)
    return min(d_arc, d_tige, math.hypot(px - 9.0, py - 13.8) - 0.3)


IMAGES = IMAGES + (
    ("png", "MessageInformationIcone", 18, 18, png(rond_message((0x2E, 0x7D, 0x32), signe_information))),
    ("png", "MessageConfirmationIcone", 18, 18, png(rond_message((0xA8, 0x3A, 0x4A), signe_question))),
)


# --- the skinned list's command buttons, drawn like the skin pictures ---

GLYPHES.update({
    "K": ("10001", "10010", "10100", "11000", "10100", "10010", "10001"),
    "+": ("00000", "00100", "00100", "11111", "00100", "00100", "00000"),
    "-": ("00000", "00000", "00000", "11111", "00000", "00000", "00000"),
    "L": ("10000", "10000", "10000", "10000", "10000", "10000", "11111"),
})

# Name, letter, disc (True) or square.
IMAGES_LISTE = (
    ("ClefPourListe", "K", True), ("CrayonPourListe", "E", False), ("PoubellePourListe", "X", False),
    ("PlusPourListe", "+", False), ("RecherchePourListe", "R", True), ("CopierPourListe", "C", False),
    ("CumulSans", "-", False),
)

IMAGES = IMAGES + tuple(("bitmap", nom, 16, 16, bitmap(bouton_skin(lettre, rond))) for nom, lettre, rond in IMAGES_LISTE)

# --- the selection list's check boxes and its sort button ---

GRIS_COCHE = (0x80, 0x80, 0x80)


def avec_cadre(dessin):
    """16 x 16: a white box with a grey frame (2..13), the drawing over it."""
    def pixel(x, y):
        if 2 <= x <= 13 and 2 <= y <= 13:
            if x in (2, 13) or y in (2, 13):
                return GRIS_COCHE + (255,)
            p = dessin(x, y) if dessin else None
            if p is not None and p[3] == 255:
                return p
            fond = (255, 255, 255)
            if p is None:
                return fond + (255,)
            a = p[3]
            return tuple(round((p[i] * a + fond[i] * (255 - a)) / 255) for i in range(3)) + (255,)
        return None
    return pixel


# The sort button's picture: a square with a downward triangle.
GLYPHES["v"] = ("00000", "00000", "11111", "01110", "00100", "00000", "00000")

IMAGES = IMAGES + (
    ("png", "CocheGrise", 16, 16, png(coche(GRIS_COCHE))),
    ("png", "COCHEVERTE", 16, 16, png(coche(VERT_COCHE))),
    ("png", "CocheGriseAvecCadre", 16, 16, png(avec_cadre(coche(GRIS_COCHE)))),
    ("png", "COCHEVERTEAVECCADRE", 16, 16, png(avec_cadre(coche(VERT_COCHE)))),
    ("png", "CocheVideAvecCadre", 16, 16, png(avec_cadre(None))),
    ("bitmap", "ChoixFamille", 16, 16, bitmap(bouton_skin("v", False))),
)



IMAGES = IMAGES + (
    ("png", "LogoNorvelFairePatienter", 64, 64, png(sablier(64, None))),
    ("png", "ImagePatienter", 168, 168, png(sablier(168, BLANC))),
)


def main():
    for genre, nom, largeur, hauteur, pixel in IMAGES:
        ecrire_png(os.path.join(DOSSIER, genre, nom + ".png"), largeur, hauteur, pixel, genre != "bitmap")


if __name__ == "__main__":
    main()
