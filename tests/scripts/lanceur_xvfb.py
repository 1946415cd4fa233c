"""The launcher's window on a real X server (Xvfb, through xvfb-run -a).

    lanceur_xvfb.py SERVICEWEB BUILD_DIR SERVEUR_DEMO CAS

CAS:
  fenetre         ServiceWeb with no parameter, on test folders: its window
                  appears (xwininfo) with the application's title as caption,
                  834 pixels wide, the 549 pixels of its client area and the
                  menu bar above them high; a picture of the screen
                  (import -window root) is kept in
                  BUILD_DIR/xvfb/lanceur-fenetre.png. Closed as a user would,
                  the program ends with exit code 0: Ctrl+Q typed into the
                  window (xdotool), the window manager's close request
                  (WM_DELETE_WINDOW), and SIGTERM, each on a new start;
  sans_affichage  the launcher without a display it may use: no DISPLAY nor
                  WAYLAND_DISPLAY, a DISPLAY naming no server, a reachable
                  DISPLAY under systemd ($INVOCATION_ID, then
                  $NOTIFY_SOCKET): each ends with the launcher's message and
                  exit code 2, and no window ever reaches the X server;
  service         the server with -svc (scripts/serveur-demo, without
                  building, its demo client a stand-in) with a reachable
                  DISPLAY serves the WSDL and the X server has no window
                  at all (xwininfo -root -children); SIGINT ends it with 0.

The script runs itself again under xvfb-run -a; where xvfb-run, xwininfo,
xdotool or import is missing, the test fails.
"""
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DELAI = 90
RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MESSAGE_SANS_AFFICHAGE = "le lanceur a besoin d'un affichage graphique"
OUTILS = ("xvfb-run", "xwininfo", "xdotool", "import")


def echec(message, sortie=""):
    print("ÉCHEC : " + message)
    if sortie:
        print(sortie)
    sys.exit(1)


def titre_application(racine):
    """The application's title: the program's version as four numbers
    (app/InformationApplication.h, VersionProgramme)."""
    with open(os.path.join(racine, "app", "InformationApplication.h")) as f:
        m = re.search(r"VersionProgramme\(\)\s*\{\s*return TypeVersion\{([\d,\s]+)\}", f.read())
    if not m:
        echec("version du programme introuvable dans app/InformationApplication.h")
    nombres = [n.strip() for n in m.group(1).split(",")]
    return ".".join((nombres + ["0"] * 4)[:4])


def environnement(dossier, **valeurs):
    """The program's environment: its folders in dossier, no systemd, no
    platform forced; valeurs added (None removes)."""
    e = dict(os.environ)
    for nom in ("NOTIFY_SOCKET", "INVOCATION_ID", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        e.pop(nom, None)
    # The leaks at exit of the windowing libraries, suppressed by name as in
    # the UI test programs (sanitizer build).
    supp = os.path.join(RACINE, "tests", "ui", "lsan.supp")
    if "LSAN_OPTIONS" not in e and os.path.exists(supp):
        e["LSAN_OPTIONS"] = "suppressions=" + supp
    e.update(KC_DOSSIERS_DONNEES=os.path.join(dossier, "donnees"),
             KC_REGLAGES_MACHINE=os.path.join(dossier, "machine"),
             KC_REGLAGES_UTILISATEUR=os.path.join(dossier, "utilisateur"))
    for nom, valeur in valeurs.items():
        if valeur is None:
            e.pop(nom, None)
        else:
            e[nom] = valeur
    return e


def fenetres_racine():
    """The windows directly under the root: [(id, name or None, width, height)].
    A window that goes while it is listed makes xwininfo fail: listed again."""
    for _ in range(20):
        r = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True)
        if r.returncode == 0:
            break
        time.sleep(0.1)
    else:
        echec("xwininfo -root -children a échoué", r.stderr)
    sortie = r.stdout
    fenetres = []
    for ligne in sortie.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)):.*?(\d+)x(\d+)[+-]', ligne)
        if m:
            fenetres.append((m.group(1), m.group(2), int(m.group(3)), int(m.group(4))))
    return fenetres, sortie


def attendre_fenetre(p, titre):
    """The id of the mapped window named titre, once it appears."""
    fin = time.monotonic() + DELAI
    while time.monotonic() < fin:
        if p.poll() is not None:
            echec("le lanceur s'est arrêté (code %d) sans fenêtre" % p.returncode, p.stderr.read())
        for ident, nom, _, _ in fenetres_racine()[0]:
            if nom == titre:
                etat = subprocess.run(["xwininfo", "-id", ident], capture_output=True, text=True).stdout
                if "IsViewable" in etat:
                    return ident
        time.sleep(0.1)
    p.kill()
    echec("aucune fenêtre « %s » en %d s :\n%s" % (titre, DELAI, fenetres_racine()[1]), p.communicate()[1])


def geometrie(ident):
    sortie = subprocess.run(["xwininfo", "-id", ident], capture_output=True, text=True, check=True).stdout
    largeur = int(re.search(r"Width: (\d+)", sortie).group(1))
    hauteur = int(re.search(r"Height: (\d+)", sortie).group(1))
    return largeur, hauteur


def fin_du_programme(p, comment):
    try:
        _, erreur = p.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        echec("le lanceur ne s'est pas arrêté après " + comment, p.communicate()[1])
    if p.returncode != 0:
        echec("code de sortie %d après %s" % (p.returncode, comment), erreur)


def demande_de_fermeture(ident):
    """What a window manager sends for its close button: the WM_PROTOCOLS
    client message WM_DELETE_WINDOW (sent with libX11 through ctypes)."""
    nom = ctypes.util.find_library("X11")
    if not nom:
        echec("libX11 introuvable")
    x11 = ctypes.CDLL(nom)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class XClientMessageEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

    affichage = x11.XOpenDisplay(None)
    if not affichage:
        echec("XOpenDisplay a échoué")
    evenement = XEvent()
    evenement.xclient.type = 33  # ClientMessage
    evenement.xclient.window = int(ident, 16)
    evenement.xclient.message_type = x11.XInternAtom(affichage, b"WM_PROTOCOLS", 0)
    evenement.xclient.format = 32
    evenement.xclient.l[0] = x11.XInternAtom(affichage, b"WM_DELETE_WINDOW", 0)
    evenement.xclient.l[1] = 0  # CurrentTime
    x11.XSendEvent(affichage, int(ident, 16), 0, 0, ctypes.byref(evenement))
    x11.XFlush(affichage)
    x11.XCloseDisplay(affichage)


def fermer_ctrl_q(p, ident):
    # No window manager here: the keyboard focus is given by hand, then the
    # keys are typed as a user does (XTEST).
    subprocess.run(["xdotool", "windowfocus", "--sync", ident], check=True, timeout=30)
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], check=True, timeout=30)


def cas_fenetre(servicweb, build, racine, dossier):
    titre = titre_application(racine)
    sorties = os.path.join(build, "xvfb")
    os.makedirs(sorties, exist_ok=True)
    fermetures = [
        ("Ctrl+Q", fermer_ctrl_q),
        ("la demande de fermeture du gestionnaire de fenêtres", lambda p, ident: demande_de_fermeture(ident)),
        ("SIGTERM", lambda p, ident: p.send_signal(signal.SIGTERM)),
    ]
    for numero, (comment, fermer) in enumerate(fermetures):
        p = subprocess.Popen([servicweb], env=environnement(dossier), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        ident = attendre_fenetre(p, titre)
        largeur, hauteur = geometrie(ident)
        # The client area is 834 x 549 below a menu bar of one line.
        if largeur != 834 or not 549 + 10 <= hauteur <= 549 + 60:
            p.kill()
            echec("fenêtre de %dx%d au lieu de 834 de large et 549 plus la barre de menus de haut"
                  % (largeur, hauteur), p.communicate()[1])
        if numero == 0:
            # The screen as it is, for a person to look at.
            image = os.path.join(sorties, "lanceur-fenetre.png")
            time.sleep(0.5)
            subprocess.run(["import", "-window", "root", image], check=True, timeout=60)
            print("capture d'écran : " + image)
        fermer(p, ident)
        fin_du_programme(p, comment)
        print("fermée par %s : code 0" % comment)
        # Nothing of the program is left on the screen.
        restes = [f for f in fenetres_racine()[0] if f[1] == titre]
        if restes:
            echec("fenêtre restée après %s : %s" % (comment, restes))


def cas_sans_affichage(servicweb, dossier):
    # A display number no server answers on.
    mort = next(n for n in range(4242, 4342) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
    vivant = os.environ["DISPLAY"]
    cas = [
        ("sans DISPLAY ni WAYLAND_DISPLAY", {"DISPLAY": None, "WAYLAND_DISPLAY": None}),
        ("DISPLAY sans serveur", {"DISPLAY": ":%d" % mort}),
        ("INVOCATION_ID (systemd)", {"DISPLAY": vivant, "INVOCATION_ID": "0123456789abcdef0123456789abcdef"}),
        ("NOTIFY_SOCKET (systemd)", {"DISPLAY": vivant, "NOTIFY_SOCKET": os.path.join(dossier, "notification")}),
    ]
    for nom, valeurs in cas:
        try:
            r = subprocess.run([servicweb], env=environnement(dossier, **valeurs), capture_output=True, text=True,
                               timeout=DELAI)
        except subprocess.TimeoutExpired:
            echec("%s : le lanceur ne s'est pas arrêté en %d s" % (nom, DELAI))
        if r.returncode != 2 or MESSAGE_SANS_AFFICHAGE not in r.stderr:
            echec("%s : code %d, message attendu « %s »" % (nom, r.returncode, MESSAGE_SANS_AFFICHAGE), r.stderr)
        fenetres, sortie = fenetres_racine()
        if fenetres:
            echec("%s : des fenêtres ont été créées :\n%s" % (nom, sortie))
        print("%s : code 2 et son message" % nom)


def cas_service(script, build, dossier):
    client = os.path.join(dossier, "client")
    with open(client, "w") as f:
        f.write("#!/bin/sh\necho OK\n")
    os.chmod(client, 0o755)
    e = environnement(dossier, KC_DEMO_SANS_CONSTRUCTION="1", KC_BUILD_DIR=build, KC_DEMO_CLIENT=client)
    p = subprocess.Popen([script, os.path.join(dossier, "demo")], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, env=e, start_new_session=True)
    lignes = []
    fin = time.monotonic() + DELAI
    while time.monotonic() < fin:
        ligne = p.stdout.readline()
        if not ligne:
            break
        lignes.append(ligne.rstrip("\n"))
        if lignes[-1] == "OK":
            break
    wsdl = [l for l in lignes if l.startswith("WSDL http://")]
    if not wsdl or lignes[-1] != "OK":
        os.killpg(p.pid, signal.SIGKILL)
        echec("le serveur n'a pas publié le service web :\n" + "\n".join(lignes), p.communicate()[1])
    sortie = subprocess.run(["curl", "-s", "--max-time", "30", wsdl[0][len("WSDL "):]], capture_output=True,
                            text=True).stdout
    if "definitions" not in sortie:
        os.killpg(p.pid, signal.SIGKILL)
        echec("pas de document WSDL sur " + wsdl[0], sortie[:400])
    fenetres, liste = fenetres_racine()
    if fenetres:
        os.killpg(p.pid, signal.SIGKILL)
        echec("le serveur -svc a des fenêtres :\n" + liste)
    os.kill(p.pid, signal.SIGINT)
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        echec("le serveur ne s'est pas arrêté après SIGINT")
    if code != 0:
        echec("code de sortie %d après SIGINT" % code, p.stderr.read())
    print("serveur -svc : WSDL servi, aucune fenêtre")


def relancer_sous_xvfb(options_serveur):
    """Runs this script once more inside a new X server of its own (xvfb-run
    -a, the server given options_serveur) and gives its exit code; None when
    already inside one."""
    if os.environ.get("KC_SOUS_XVFB") == "1":
        return None
    e = dict(os.environ, KC_SOUS_XVFB="1")
    e.pop("WAYLAND_DISPLAY", None)
    return subprocess.run(["xvfb-run", "-a", "-s", options_serveur, sys.executable] + sys.argv, env=e).returncode


def environnement_programme():
    """The environment of a small test program on the X server: no platform
    forced, the windowing libraries' leaks at exit suppressed by name."""
    e = dict(os.environ)
    for nom in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        e.pop(nom, None)
    supp = os.path.join(RACINE, "tests", "ui", "lsan.supp")
    if "LSAN_OPTIONS" not in e and os.path.exists(supp):
        e["LSAN_OPTIONS"] = "suppressions=" + supp
    return e


def capturer_puis_echap(ident, build, nom):
    """A picture of the screen kept as BUILD_DIR/xvfb/nom, then Escape typed
    into the window ident; the picture's path."""
    dossier = os.path.join(build, "xvfb")
    os.makedirs(dossier, exist_ok=True)
    image = os.path.join(dossier, nom)
    subprocess.run(["import", "-window", "root", image], check=True, timeout=60)
    subprocess.run(["xdotool", "windowfocus", "--sync", ident], check=True, timeout=30)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True, timeout=30)
    return image


def fin_apres_echap(p, ligne):
    """Waits for the program p once Escape was typed: it must end with exit
    code 0 and write the line ligne; its output."""
    try:
        sortie, erreur = p.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        echec("la boîte ne s'est pas fermée après Échap", p.communicate()[1])
    if p.returncode != 0:
        echec("code de sortie %d après Échap" % p.returncode, erreur)
    if ligne not in sortie.splitlines():
        echec("réponse inattendue : %r au lieu de %r" % (sortie, ligne), erreur)
    return sortie


def principal_programme(doc, ecran, essai):
    """The main of a script PROGRAMME BUILD_DIR that runs essai(programme,
    build) on its own X server of ecran (width, height); its exit code."""
    if len(sys.argv) != 3:
        print(doc)
        return 2
    programme, build = sys.argv[1:]
    manquants = [o for o in OUTILS if not shutil.which(o)]
    if manquants:
        echec("outils absents : " + ", ".join(manquants) + " (scripts/setup les installe)")
    code = relancer_sous_xvfb("-screen 0 %dx%dx24 -nolisten tcp" % ecran)
    if code is not None:
        return code
    essai(programme, build)
    print("OK")
    return 0


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in ("fenetre", "sans_affichage", "service"):
        print(__doc__)
        return 2
    servicweb, build, script, cas = sys.argv[1:]
    manquants = [o for o in OUTILS if not shutil.which(o)]
    if manquants:
        echec("outils absents : " + ", ".join(manquants) + " (scripts/setup les installe)")
    # -noreset: the server otherwise resets when its last client leaves,
    # and refuses connections meanwhile: the next start of the program in
    # the same case could then find no display.
    code = relancer_sous_xvfb("-screen 0 1280x800x24 -nolisten tcp -noreset")
    if code is not None:
        return code
    racine = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    dossier = tempfile.mkdtemp(prefix="kc-lanceur-xvfb-")
    try:
        if cas == "fenetre":
            cas_fenetre(servicweb, build, racine, dossier)
        elif cas == "sans_affichage":
            cas_sans_affichage(servicweb, dossier)
        else:
            cas_service(script, build, dossier)
    finally:
        shutil.rmtree(dossier, ignore_errors=True)
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
