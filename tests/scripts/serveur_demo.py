"""scripts/serveur-demo on a new demo folder, without building, with a
recording stand-in for the server: the stand-in gets "-Serveur", the
printed planning GUID, "-svc" and the data server's three variables (inside
the folder, NOTIFY_SOCKET removed); SIGTERM stops the stand-in while the data
server still runs, then the data server, and the script exits 0 leaving no
process; a stand-in that exits 3 by itself makes the script exit 3, the data
server stopped; a server that never answers is given up after 60 s of the
clock, however few tries fit in them.

    serveur_demo.py SCRIPT BUILD_DIR
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPT = BUILD = None
DELAI = 60

# Records its arguments and environment, notes whether a data server of its
# session still runs when SIGTERM comes, and exits KC_ESSAI_CODE at once
# when it is set.
DOUBLURE = r'''#!/usr/bin/python3
import json, os, signal, sys, time
sortie = os.environ["KC_ESSAI_SORTIE"]
def ecrire(d):
    with open(sortie + ".tmp", "w") as f: json.dump(d, f)
    os.replace(sortie + ".tmp", sortie)
def pair_vivant():
    for p in os.listdir("/proc"):
        if not p.isdigit() or int(p) == os.getpid(): continue
        try:
            with open("/proc/%s/cmdline" % p, "rb") as f: cmd = f.read()
            if os.getsid(int(p)) == os.getsid(0) and b"ServeurDonneesBouclage" in cmd: return True
        except OSError: pass
    return False
noms = ("KC_DOSSIERS_DONNEES", "KC_REGLAGES_MACHINE", "KC_REGLAGES_UTILISATEUR", "NOTIFY_SOCKET")
d = {"args": sys.argv[1:], "env": {n: os.environ.get(n) for n in noms}}
def arret(*_):
    d["term"] = True
    d["pair_vivant"] = pair_vivant()
    ecrire(d)
    sys.exit(0)
signal.signal(signal.SIGTERM, arret)
ecrire(d)
if os.environ.get("KC_ESSAI_CODE"): sys.exit(int(os.environ["KC_ESSAI_CODE"]))
while True: time.sleep(1)
'''


# A curl that finds nobody at once ("000"), counting its tries, and a clock
# that moves on 10 s with each try: stand-ins of a server whose every try
# costs time.
CURL_EN_ECHEC = r'''#!/bin/sh
n=$(cat "$KC_ESSAI_ESSAIS" 2>/dev/null || echo 0)
echo $((n + 1)) > "$KC_ESSAI_ESSAIS"
printf 000
exit 7
'''
HORLOGE = r'''#!/bin/sh
n=$(cat "$KC_ESSAI_ESSAIS" 2>/dev/null || echo 0)
echo $(( $(%s +%%s) + 10 * n ))
'''


def processus_de_session(sid):
    restants = []
    for p in os.listdir("/proc"):
        if not p.isdigit():
            continue
        try:
            if os.getsid(int(p)) == sid:
                with open("/proc/%s/stat" % p) as f:
                    if f.read().split(") ")[-1].split()[0] != "Z":
                        restants.append(int(p))
        except OSError:
            pass
    return restants


def pid_programme(session, programme):
    # The process of the session running the program itself (not a script).
    for pid in processus_de_session(session):
        try:
            if os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(programme):
                return pid
        except OSError:
            pass
    return None


class ServeurDemo(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)
        self.dossier = os.path.join(self.temp.name, "demo neuve")
        self.sortie = os.path.join(self.temp.name, "doublure.json")
        doublure = os.path.join(self.temp.name, "doublure")
        with open(doublure, "w") as f:
            f.write(DOUBLURE)
        os.chmod(doublure, 0o755)
        self.env = dict(os.environ, KC_DEMO_SANS_CONSTRUCTION="1", KC_DEMO_SERVICEWEB=doublure,
                        KC_BUILD_DIR=BUILD, KC_ESSAI_SORTIE=self.sortie,
                        NOTIFY_SOCKET=os.path.join(self.temp.name, "notify"))

    def lancer(self, **env):
        self.env.update(env)
        p = subprocess.Popen([SCRIPT, self.dossier], env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(self.nettoyer, p)
        return p

    def nettoyer(self, p):
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        for pid in processus_de_session(p.pid):
            os.kill(pid, signal.SIGKILL)

    def attendre_doublure(self, p, cle=None):
        fin = time.monotonic() + DELAI
        while time.monotonic() < fin:
            if os.path.exists(self.sortie):
                with open(self.sortie) as f:
                    d = json.load(f)
                if cle is None or cle in d:
                    return d
            if p.poll() is not None and cle is None:
                break
            time.sleep(0.05)
        self.fail("la doublure n'a rien noté (code %s, erreurs : %s)" % (p.poll(), p.stderr.read() if p.poll() is not None else ""))

    def verifier_appel(self, d, sortie):
        guid = re.search(r"^Planning : (\{[0-9A-Fa-f-]{36}\})$", sortie, re.M)
        self.assertIsNotNone(guid, sortie)
        self.assertRegex(sortie, r"(?m)^Serveur de données : 127\.0\.0\.1:[1-9][0-9]*")
        self.assertRegex(sortie, r"(?m)^Login : \S+")
        self.assertEqual(d["args"], ["-Serveur", guid.group(1), "-svc"])
        racine = os.path.realpath(self.dossier) + os.sep
        for nom in ("KC_DOSSIERS_DONNEES", "KC_REGLAGES_MACHINE", "KC_REGLAGES_UTILISATEUR"):
            valeur = d["env"][nom]
            self.assertTrue(valeur and valeur.startswith(racine), "%s=%s" % (nom, valeur))
            self.assertTrue(os.path.isdir(valeur), valeur)
        self.assertIsNone(d["env"]["NOTIFY_SOCKET"])

    def test_sigterm_stops_the_server_then_the_data_server(self):
        p = self.lancer()
        d = self.attendre_doublure(p)
        p.send_signal(signal.SIGTERM)
        sortie, erreurs = p.communicate(timeout=DELAI)
        self.assertEqual(p.returncode, 0, erreurs)
        self.verifier_appel(d, sortie)
        d = self.attendre_doublure(p, "term")
        self.assertTrue(d["pair_vivant"], "le serveur de données s'est arrêté avant le serveur")
        self.assertEqual(processus_de_session(p.pid), [])

    def test_the_servers_exit_code_is_the_scripts(self):
        p = self.lancer(KC_ESSAI_CODE="3")
        sortie, erreurs = p.communicate(timeout=DELAI)
        self.assertEqual(p.returncode, 3, erreurs)
        self.verifier_appel(self.attendre_doublure(p), sortie)
        self.assertEqual(processus_de_session(p.pid), [])

    def test_a_data_server_that_cannot_start_exits_1(self):
        # A file stands where the data folders go: the data server cannot
        # serve the folder and ends; the script shows its journal.
        os.mkdir(self.dossier)
        with open(os.path.join(self.dossier, "donnees"), "w") as f:
            f.write("pas un dossier")
        p = self.lancer()
        sortie, erreurs = p.communicate(timeout=DELAI)
        self.assertEqual(p.returncode, 1, erreurs)
        self.assertIn("le serveur de données n'a pas démarré", erreurs)
        self.assertIn("dossier de démonstration", erreurs)
        self.assertFalse(os.path.exists(self.sortie))
        self.assertEqual(processus_de_session(p.pid), [])

    def test_the_web_service_is_awaited_60_s_of_clock(self):
        # Each try at the WSDL costs 10 s of the clock: the script gives up
        # after a handful of them, stops the server, then the data server.
        date = shutil.which("date")
        self.assertIsNotNone(date, "date introuvable")
        outils = os.path.join(self.temp.name, "outils")
        os.mkdir(outils)
        for nom, texte in (("curl", CURL_EN_ECHEC), ("date", HORLOGE % date)):
            with open(os.path.join(outils, nom), "w") as f:
                f.write(texte)
            os.chmod(os.path.join(outils, nom), 0o755)
        essais = os.path.join(self.temp.name, "essais")
        p = self.lancer(PATH=outils + os.pathsep + os.environ.get("PATH", ""), KC_ESSAI_ESSAIS=essais)
        sortie, erreurs = p.communicate(timeout=DELAI)
        self.assertEqual(p.returncode, 1, erreurs)
        self.assertIn("n'a pas répondu", erreurs)
        self.assertIn("en 60 s", erreurs)
        with open(essais) as f:
            n = int(f.read())
        self.assertGreaterEqual(n, 1)
        self.assertLessEqual(n, 8, "%d essais : l'attente se compte en tours, pas en secondes" % n)
        self.assertTrue(self.attendre_doublure(p, "term")["pair_vivant"])
        self.assertEqual(processus_de_session(p.pid), [])


if __name__ == "__main__":
    SCRIPT, BUILD = sys.argv[1], sys.argv[2]
    if not os.access(os.path.join(BUILD, "peer", "ServeurDonneesBouclage"), os.X_OK):
        sys.exit("ServeurDonneesBouclage absent de %s" % BUILD)
    unittest.main(argv=sys.argv[:1], verbosity=2)
