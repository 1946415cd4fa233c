"""A skinned rounded form on a real X server (Xvfb, through xvfb-run -a),
without a window manager.

    forme_xvfb.py PROGRAMME BUILD_DIR

PROGRAMME (tests/programmes/forme_arrondie_xvfb.cpp) shows its form: the
window "Forme arrondie" appears directly under the root at the form's own
size, 424 x 211 (no frame around it), centred on the 1280 x 800 screen; a
picture of the screen (import -window root) is kept in
BUILD_DIR/xvfb/forme-arrondie.png; Escape typed into the window (xdotool)
closes it and the program ends with exit code 0.

The script runs itself again under xvfb-run -a; where xvfb-run, xwininfo,
xdotool or import is missing, the test fails.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lanceur_xvfb import (attendre_fenetre, echec, environnement_programme, fin_du_programme,  # noqa: E402
                          capturer_puis_echap, geometrie, principal_programme)

TITRE = "Forme arrondie"
TAILLE = (424, 211)
ECRAN = (1280, 800)


def position(ident):
    sortie = subprocess.run(["xwininfo", "-id", ident], capture_output=True, text=True, check=True).stdout
    return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", sortie).group(1)),
            int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", sortie).group(1)))


def essai(programme, build):
    p = subprocess.Popen([programme], env=environnement_programme(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    ident = attendre_fenetre(p, TITRE)
    if geometrie(ident) != TAILLE:
        p.kill()
        echec("fenêtre de %dx%d au lieu de %dx%d" % (geometrie(ident) + TAILLE))
    attendue = ((ECRAN[0] - TAILLE[0]) // 2, (ECRAN[1] - TAILLE[1]) // 2)
    if position(ident) != attendue:
        p.kill()
        echec("fenêtre en %s au lieu de %s" % (position(ident), attendue))
    image = capturer_puis_echap(ident, build, "forme-arrondie.png")
    fin_du_programme(p, "Échap")
    print("forme : %dx%d en %s, image %s, fermée par Échap" % (TAILLE + (attendue, image)))


if __name__ == "__main__":
    sys.exit(principal_programme(__doc__, ECRAN, essai))
