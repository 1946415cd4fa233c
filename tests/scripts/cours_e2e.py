#!/usr/bin/env python3
"""The courses and cancelled-courses interfaces end to end: scripts/serveur-demo
started without its scenario, then a python3-zeep client walks a course on
its own (the loopback data server executes each change):
- a course created with a demo room over weeks 1 to 4, placed on Monday 8:00
  with ModifierPlaceCours; PlaceCours and DetailDesSeancesPlaceesDuCours read
  back (four sessions, a week apart, at 08:00:00Z);
- ModifierDomaineCours to weeks 1 to 3, then DomaineCours;
- SemaineEnDate and DateEnSemaine round trip;
- AnnulerCoursDeMotif over week 3 with a new reason: TousLesMotifsAnnulation
  holds it and DomaineCours lost the week;
- AnnulerCours over all weeks: CleCoursEstValide is False;
- xmllint --noout accepts the document of IKcSvcWCoursAnnules.
Usage: cours_e2e.py SCRIPT BUILD"""
import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serveur_demo_e2e import (DELAI, arreter, client_soap, echec, lancer_sans_client, lire_lignes,  # noqa: E402
                              premiere_salle_simple)

MATIERE_DEMO = 1  # the demo base's first subject ("MATH")


def salles_de(seance):
    """The room keys of a placed session (an array answer, None when empty)."""
    tableau = seance.TableauSalle
    return list(tableau["TKcSvcWCleSalle"] or []) if tableau is not None else []


def semaines(*w):
    return {"TKcSvcWSemaine": list(w)}


def marche(demo, dossier, p):
    client = demo["client"]()
    cours = client.bind("KcSvcWDonnees", "PortCours")
    annules = client.bind("KcSvcWDonnees", "PortCoursAnnules")
    salle = premiere_salle_simple(client.bind("KcSvcWDonnees", "PortSalles"))

    c = cours.CreerCoursFixe(MATIERE_DEMO, 1.0 / 24, {"TKcSvcWCleEnseignant": []}, {"TKcSvcWCleRegroupement": []},
                             {"TKcSvcWClePromotion": []}, {"TKcSvcWCleTDOption": []}, {"TKcSvcWCleSalle": [salle]},
                             semaines(1, 2, 3, 4))
    if not c:
        echec("clé nulle pour le cours créé", p)
    lundi8 = 8.0 / 24
    cours.ModifierPlaceCours(c, lundi8, semaines(*range(1, 53)), False)
    place = cours.PlaceCours(c)
    if abs(place - lundi8) > 1e-9:
        echec("PlaceCours %r au lieu de %r" % (place, lundi8), p)
    seances = list(cours.DetailDesSeancesPlaceesDuCours(c))
    debuts = [s.JourEtHeureDebut for s in seances]
    if len(seances) != 4 or any(d.hour != 8 or d.minute != 0 for d in debuts) or any(
            (b - a) != datetime.timedelta(days=7) for a, b in zip(debuts, debuts[1:])):
        echec("séances lues %r" % debuts, p)
    if any(salles_de(s) != [salle] for s in seances):
        echec("salles des séances %r" % [s.TableauSalle for s in seances], p)

    cours.ModifierDomaineCours(c, semaines(1, 2, 3))
    if list(cours.DomaineCours(c)) != [1, 2, 3]:
        echec("DomaineCours %r" % list(cours.DomaineCours(c)), p)

    date = cours.SemaineEnDate(2)
    if cours.DateEnSemaine(date) != 2 or cours.DateEnSemaine(date + datetime.timedelta(days=6)) != 2:
        echec("SemaineEnDate / DateEnSemaine : %r" % date, p)

    motif = "Grève " + time.strftime("%H:%M:%S")
    annules.AnnulerCoursDeMotif(c, semaines(3), motif)
    if motif not in list(annules.TousLesMotifsAnnulation()):
        echec("motif %r absent de %r" % (motif, list(annules.TousLesMotifsAnnulation())), p)
    if list(cours.DomaineCours(c)) != [1, 2]:
        echec("DomaineCours après annulation %r" % list(cours.DomaineCours(c)), p)

    annules.AnnulerCoursDeMotif(c, semaines(*range(1, 53)), motif)
    if cours.CleCoursEstValide(c):
        echec("le cours annulé sur toutes ses semaines existe encore", p)


def verifier_document(wsdl, p):
    xmllint = shutil.which("xmllint")
    if xmllint is None:
        echec("xmllint introuvable (paquet libxml2-utils, scripts/setup)", p)
    with urllib.request.urlopen(wsdl + "/ikcsvcwcoursannules", timeout=20) as r:
        document = r.read()
    if b'<wsdl:port name="PortCoursAnnules"' not in document:
        echec("document sans le port PortCoursAnnules", p)
    v = subprocess.run([xmllint, "--noout", "-"], input=document, capture_output=True, timeout=60)
    if v.returncode != 0:
        echec("xmllint refuse le document : %s" % v.stderr.decode(errors="replace"), p)


def main():
    script, build = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as racine:
        dossier = os.path.join(racine, "demo")
        t = os.path.join(racine, "t")
        os.makedirs(t)
        p = lancer_sans_client(script, build, dossier, t)
        try:
            lignes = []
            if lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^OK$") is None:
                echec("pas de OK : " + "\n".join(lignes), p)
            wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
            login = next(l.split(" ", 1)[1] for l in lignes if l.startswith("LOGIN "))
            mdp = open(os.path.join(dossier, "motdepasse")).read().strip()
            demo = {"wsdl": wsdl, "client": lambda: client_soap(wsdl, login, mdp)}
            marche(demo, dossier, p)
            verifier_document(demo["wsdl"], p)
        finally:
            code = arreter(p, signal.SIGINT)
        if code != 0:
            echec("code de sortie %d après SIGINT" % code)
    print("ok")


if __name__ == "__main__":
    main()
