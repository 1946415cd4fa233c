#!/usr/bin/env python3
"""Skin-asset generator: the PNG files of a folder become the skin asset
embedded in the program (layout in docs/formats/skin.md).

    kcskin.py FOLDER --sortie FILE

Every FOLDER/NAME.png is a picture named NAME, taken in the byte order of
the names. The asset is: LE32 version 3, LE32 byte count of what follows, a
zlib stream of: LE32 picture count, then per picture LE16 name length, the
name (UTF-8), LE32 PNG length, the PNG bytes. The limits are the reader's
(ui/controls/skin/SkinCompresse.h): a picture the program would refuse stops
the build here. The output is rewritten only when it changes.
"""
import argparse
import os
import struct
import sys
import zlib

from kcparse import ecrire_si_change

VERSION = 3
NOMBRE_MAX_IMAGES = 4096
LONGUEUR_MAX_NOM = 255
PIXELS_MAX = 4 << 20
SIGNATURE_PNG = b"\x89PNG\r\n\x1a\n"


class ErreurSkin(Exception):
    pass


def taille_png(nom, octets):
    """(width, height) from the PNG's IHDR chunk, which must come first."""
    if (len(octets) < 24 or octets[:8] != SIGNATURE_PNG or struct.unpack(">I", octets[8:12])[0] != 13
            or octets[12:16] != b"IHDR"):
        raise ErreurSkin("%s: not a PNG file with its IHDR chunk first" % nom)
    largeur, hauteur = struct.unpack(">II", octets[16:24])
    if largeur == 0 or hauteur == 0 or largeur * hauteur > PIXELS_MAX:
        raise ErreurSkin("%s: %d x %d pixels (1 to %d pixels)" % (nom, largeur, hauteur, PIXELS_MAX))
    return largeur, hauteur


def lire_images(dossier):
    """[(name, PNG bytes)] of the folder, in the byte order of the names."""
    images = []
    fichiers = sorted((f for f in os.listdir(dossier) if f.endswith(".png")), key=lambda f: f.encode("utf-8"))
    for fichier in fichiers:
        nom = fichier[:-len(".png")]
        longueur = len(nom.encode("utf-8"))
        if not 1 <= longueur <= LONGUEUR_MAX_NOM:
            raise ErreurSkin("%s: a name of 1 to %d bytes" % (fichier, LONGUEUR_MAX_NOM))
        with open(os.path.join(dossier, fichier), "rb") as f:
            octets = f.read()
        taille_png(fichier, octets)
        images.append((nom, octets))
    if len(images) > NOMBRE_MAX_IMAGES:
        raise ErreurSkin("%d pictures, %d at most" % (len(images), NOMBRE_MAX_IMAGES))
    return images


def asset(images):
    """The asset's bytes for [(name, PNG bytes)]."""
    donnees = bytearray(struct.pack("<I", len(images)))
    for nom, png in images:
        n = nom.encode("utf-8")
        donnees += struct.pack("<H", len(n)) + n + struct.pack("<I", len(png)) + png
    flux = zlib.compress(bytes(donnees), 9)
    return struct.pack("<II", VERSION, len(flux)) + flux


def main(argv):
    p = argparse.ArgumentParser(description="Builds the skin asset from a folder of PNG files.")
    p.add_argument("dossier")
    p.add_argument("--sortie", required=True)
    a = p.parse_args(argv)
    try:
        ecrire_si_change(a.sortie, asset(lire_images(a.dossier)))
    except ErreurSkin as e:
        print("kcskin.py: erreur: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
