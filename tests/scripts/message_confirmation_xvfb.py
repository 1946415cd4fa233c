"""A confirmation through the message layer on a real X server (Xvfb,
through xvfb-run -a), without a window manager.

    message_confirmation_xvfb.py PROGRAMME BUILD_DIR

PROGRAMME (tests/programmes/message_confirmation_xvfb.cpp) asks
MessageConfirmation with the skinned handler on the stack: the window
"Confirmation" appears directly under the root; a picture of the screen
(import -window root) is kept in BUILD_DIR/xvfb/message-confirmation.png;
Escape typed into the window (xdotool) answers No, and the program writes
"MessageConfirmation 7" and ends with exit code 0.

The script runs itself again under xvfb-run -a; where xvfb-run, xwininfo,
xdotool or import is missing, the test fails.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lanceur_xvfb import (attendre_fenetre, capturer_puis_echap, environnement_programme,  # noqa: E402
                          fin_apres_echap, geometrie, principal_programme)

TITRE = "Confirmation"
ECRAN = (1280, 800)


def essai(programme, build):
    p = subprocess.Popen([programme], env=environnement_programme(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    ident = attendre_fenetre(p, TITRE)
    largeur, hauteur = geometrie(ident)
    image = capturer_puis_echap(ident, build, "message-confirmation.png")
    fin_apres_echap(p, "MessageConfirmation 7")
    print("confirmation : %dx%d, image %s, fermée par Échap avec 7" % (largeur, hauteur, image))


if __name__ == "__main__":
    sys.exit(principal_programme(__doc__, ECRAN, essai))
