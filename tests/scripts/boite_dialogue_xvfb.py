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
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lanceur_xvfb import OUTILS, RACINE, attendre_fenetre, echec, geometrie, relancer_sous_xvfb  # noqa: E402

TITRE = "Boite de dialogue"
LARGEUR = 360 + 2 * 8
ECRAN = (1280, 800)


def essai(programme, build):
    e = dict(os.environ)
    for nom in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        e.pop(nom, None)
    supp = os.path.join(RACINE, "tests", "ui", "lsan.supp")
    if "LSAN_OPTIONS" not in e and os.path.exists(supp):
        e["LSAN_OPTIONS"] = "suppressions=" + supp
    p = subprocess.Popen([programme], env=e, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    ident = attendre_fenetre(p, TITRE)
    largeur, hauteur = geometrie(ident)
    if largeur != LARGEUR:
        p.kill()
        echec("boîte de %d pixels de large au lieu de %d" % (largeur, LARGEUR))
    dossier = os.path.join(build, "xvfb")
    os.makedirs(dossier, exist_ok=True)
    image = os.path.join(dossier, "boite-dialogue.png")
    subprocess.run(["import", "-window", "root", image], check=True, timeout=60)
    subprocess.run(["xdotool", "windowfocus", "--sync", ident], check=True, timeout=30)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True, timeout=30)
    try:
        sortie, erreur = p.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        echec("la boîte ne s'est pas fermée après Échap", p.communicate()[1])
    if p.returncode != 0:
        echec("code de sortie %d après Échap" % p.returncode, erreur)
    if "ShowModal 2" not in sortie.splitlines():
        echec("réponse de ShowModal inattendue : %r" % sortie, erreur)
    print("boîte : %dx%d, image %s, fermée par Échap avec 2" % (largeur, hauteur, image))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    programme, build = sys.argv[1:]
    manquants = [o for o in OUTILS if not shutil.which(o)]
    if manquants:
        echec("outils absents : " + ", ".join(manquants) + " (scripts/setup les installe)")
    code = relancer_sous_xvfb("-screen 0 %dx%dx24 -nolisten tcp" % ECRAN)
    if code is not None:
        return code
    essai(programme, build)
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
