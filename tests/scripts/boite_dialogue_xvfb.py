"""A skinned dialog box on a real X server (Xvfb, through xvfb-run -a),
without a window manager.

    boite_dialogue_xvfb.py PROGRAMME BUILD_DIR

PROGRAMME (tests/programmes/boite_dialogue_xvfb.cpp) shows its box modally:
the window "Boite de dialogue" appears directly under the root, as wide as
its content frame (360) and its two 8-pixel borders; a picture of the
screen (import -window root) is kept in BUILD_DIR/xvfb/boite-dialogue.png;
Escape typed into the window (xdotool) closes it, and the program writes
"ShowModal 2" (the cancel button's answer) and ends with exit code 0.

The script runs itself again under xvfb-run -a; where xvfb-run, xwininfo,
xdotool or import is missing, the test fails.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lanceur_xvfb import (attendre_fenetre, capturer_puis_echap, echec, environnement_programme,  # noqa: E402
                          fin_apres_echap, geometrie, principal_programme)

TITRE = "Boite de dialogue"
LARGEUR = 360 + 2 * 8
ECRAN = (1280, 800)


def essai(programme, build):
    p = subprocess.Popen([programme], env=environnement_programme(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    ident = attendre_fenetre(p, TITRE)
    largeur, hauteur = geometrie(ident)
    if largeur != LARGEUR:
        p.kill()
        echec("boîte de %d pixels de large au lieu de %d" % (largeur, LARGEUR))
    image = capturer_puis_echap(ident, build, "boite-dialogue.png")
    fin_apres_echap(p, "ShowModal 2")
    print("boîte : %dx%d, image %s, fermée par Échap avec 2" % (largeur, hauteur, image))


if __name__ == "__main__":
    sys.exit(principal_programme(__doc__, ECRAN, essai))
