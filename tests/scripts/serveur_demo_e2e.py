"""The server end to end, through scripts/serveur-demo on a new demo folder
(without building): the loopback data server and ServiceWeb -Serveur, which
logs in, downloads the base and publishes the web service.

    serveur_demo_e2e.py SCRIPT BUILD_DIR CAS

CAS:
  demo      the run command reaches the demo client's "OK" (the whole
            scenario of scripts/client-demo), then SIGINT: exit 0,
            no process of the session left;
  instance  a second server for the same planning ends at the
            single-instance check: with its message interactively, silently
            with -svc; the first one goes on serving.
"""
import base64
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

# The processes of a session still alive (zombies left out).
from serveur_demo import processus_de_session

DELAI = 90


def lire_lignes(flux, lignes, fin, motif):
    while time.monotonic() < fin:
        ligne = flux.readline()
        if not ligne:
            return None
        lignes.append(ligne.rstrip("\n"))
        if re.match(motif, lignes[-1]):
            return lignes[-1]
    return None


def lancer(script, build, dossier, env):
    e = dict(os.environ, KC_DEMO_SANS_CONSTRUCTION="1", KC_BUILD_DIR=build, **env)
    return subprocess.Popen([script, dossier], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=e, start_new_session=True)


def arreter(p, sig):
    os.kill(p.pid, sig)
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        raise
    return code


def echec(message, p=None):
    print("ÉCHEC : " + message)
    if p is not None:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except OSError:
            pass
        print(p.stderr.read() if p.stderr else "")
    sys.exit(1)


def cas_demo(script, build, dossier):
    # The demo's own client: the whole scenario, reads and changes.
    p = lancer(script, build, dossier, {})
    lignes = []
    fin = time.monotonic() + DELAI
    if lire_lignes(p.stdout, lignes, fin, r"^OK$") is None:
        echec("pas de OK : " + "\n".join(lignes), p)
    for prefixe in ("WSDL http://127.0.0.1:", "LOGIN demo", "MOT DE PASSE " + dossier + "/motdepasse",
                    "Salle créée "):
        if not any(l.startswith(prefixe) for l in lignes):
            echec("ligne absente : " + prefixe + "\n" + "\n".join(lignes), p)
    mdp = open(os.path.join(dossier, "motdepasse")).read().strip()
    if any(mdp in l for l in lignes):
        echec("le mot de passe est affiché", p)
    code = arreter(p, signal.SIGINT)
    if code != 0:
        echec("code de sortie %d après SIGINT" % code, p)
    time.sleep(0.5)
    if processus_de_session(p.pid):
        echec("processus restants : %s" % processus_de_session(p.pid))


def cas_instance(script, build, dossier):
    with tempfile.TemporaryDirectory() as t:
        client = os.path.join(t, "client")
        with open(client, "w") as f:
            f.write("#!/bin/sh\necho OK\n")
        os.chmod(client, 0o755)
        p = lancer(script, build, dossier, {"KC_DEMO_CLIENT": client})
        lignes = []
        if lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^OK$") is None:
            echec("pas de OK : " + "\n".join(lignes), p)
        planning = next(l.split(" : ", 1)[1] for l in lignes if l.startswith("Planning : "))
        wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
        env = dict(os.environ)
        for n in ("KC_DOSSIERS_DONNEES", "KC_REGLAGES_MACHINE", "KC_REGLAGES_UTILISATEUR"):
            env[n] = os.path.join(dossier, {"KC_DOSSIERS_DONNEES": "donnees", "KC_REGLAGES_MACHINE": "reglages/machine",
                                            "KC_REGLAGES_UTILISATEUR": "reglages/utilisateur"}[n])
        env.pop("NOTIFY_SOCKET", None)
        serviceweb = os.path.join(build, "app", "ServiceWeb")
        for options, message in (([], "Ce ServiceWeb KALEIDOCHRONE est déjà lancé sur ce poste."), (["-svc"], "")):
            r = subprocess.run([serviceweb, "-Serveur", planning] + options, env=env, capture_output=True, text=True,
                               timeout=60)
            if r.returncode != 1:
                echec("le second serveur %s a fini avec le code %d" % (options, r.returncode), p)
            if message not in r.stderr or (not message and r.stderr.strip()):
                echec("second serveur %s, sortie d'erreur : %r" % (options, r.stderr), p)
        if urllib.request.urlopen(wsdl, timeout=10).status != 200:
            echec("le premier serveur ne sert plus", p)
        code = arreter(p, signal.SIGTERM)
        if code != 0:
            echec("code de sortie %d après SIGTERM" % code, p)


def main():
    script, build, cas = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as dossier:
        dossier = os.path.join(dossier, "demo")
        {"demo": cas_demo, "instance": cas_instance}[cas](script, build, dossier)
    print("ok")


if __name__ == "__main__":
    main()
