#!/usr/bin/env python3
"""The absences and cancelled-courses interfaces end to end: scripts/serveur-demo
started without its scenario, then a python3-zeep client walks the demo base
(the loopback data server executes each change):
- a placed course of the demo class: ModifierPresenceObligatoireCours and
  ModifierAppelTermineCours, read back;
- AjouterAbsenceEtudiantDeMotif for a student of the class over that course's
  session of week 2, with a new reason; AbsencesEtudiantEntre2Dates finds it
  and ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants reads its dates,
  the course missed, the hours missed (all courses and mandatory ones) and
  the reason back;
- EnleverAbsenceEtudiant over the same period: the student has no absence left;
- a course of the demo teacher cancelled over week 3 through AnnulerCoursDeMotif:
  CoursAnnulesParEnseignant lists it and DetailDesSeancesPlaceesDuCoursAnnule
  gives its session of week 3 with the teacher;
- xmllint --noout accepts the documents of IKcSvcWAbsences and IKcSvcWCoursAnnules.
Usage: absences_e2e.py SCRIPT BUILD"""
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
from serveur_demo_e2e import arreter, attendre_ok, echec, lancer_sans_client  # noqa: E402

MATIERE_DEMO = 1  # the demo base's first subject


def semaines(*w):
    return {"TKcSvcWSemaine": list(w)}


def cles(tableau, nom):
    """The keys of an array answer (None when empty)."""
    if tableau is None:
        return []
    if isinstance(tableau, list):
        return tableau
    return list(tableau[nom] or [])


def proche(a, b):
    return abs(a - b) < 1e-6


def marche(demo, p):
    client = demo["client"]()
    cours = client.bind("KcSvcWDonnees", "PortCours")
    annules = client.bind("KcSvcWDonnees", "PortCoursAnnules")
    absences = client.bind("KcSvcWDonnees", "PortAbsences")
    etudiants = client.bind("KcSvcWDonnees", "PortEtudiants")
    enseignants = client.bind("KcSvcWDonnees", "PortEnseignants")

    c = None
    for k in cles(cours.TousLesCours(), "TKcSvcWCleCours"):
        seances = list(cours.DetailDesSeancesPlaceesDuCours(k)) if cours.PlaceCours(k) != 0 else []
        if any(s.TableauPromotion is not None and cles(s.TableauPromotion, "TKcSvcWClePromotion")
               for s in seances) and len(seances) >= 2:
            c, toutes = k, seances
            break
    if c is None:
        echec("aucun cours placé de la classe dans la base de démonstration", p)

    absences.ModifierPresenceObligatoireCours(c, True)
    if not absences.PresenceObligatoireCours(c):
        echec("présence obligatoire non lue", p)
    absences.ModifierAppelTermineCours(c, 2, True)
    if not absences.AppelTermineCours(c, 2) or absences.AppelTermineCours(c, 3):
        echec("appel terminé non lu pour la semaine 2 seule", p)

    seance = toutes[1]
    debut = seance.JourEtHeureDebut
    fin = debut + datetime.timedelta(days=seance.Duree)
    etudiant = cles(etudiants.TousLesEtudiants(), "TKcSvcWCleEtudiant")[0]
    motif = "Grippe " + time.strftime("%H:%M:%S")
    absences.AjouterAbsenceEtudiantDeMotif(etudiant, debut, fin, motif, True)
    trouvees = cles(absences.AbsencesEtudiantEntre2Dates(etudiant, debut, fin), "TKcSvcWCleAbsenceEtudiant")
    if len(trouvees) != 1:
        echec("absences trouvées %r" % trouvees, p)
    if motif not in cles(absences.TousLesMotifsAbsence(), "string"):
        echec("motif %r absent" % motif, p)
    t = list(absences.ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants(
        {"TKcSvcWCleAbsenceEtudiant": trouvees}))[0]
    if t.Etudiant != etudiant or t.DateHeureDebut != debut or t.DateHeureFin != fin:
        echec("absence lue %r" % t, p)
    if c not in cles(t.CoursManques, "TKcSvcWCleCours"):
        echec("cours manqués %r sans %r" % (t.CoursManques, c), p)
    if not proche(t.HeuresManqueesTousCours, seance.Duree) or not proche(t.HeuresManqueesCoursOblig, seance.Duree):
        echec("heures manquées %r / %r au lieu de %r" % (t.HeuresManqueesTousCours, t.HeuresManqueesCoursOblig,
                                                          seance.Duree), p)
    if t.MotifAbsence != motif or not t.AbsenceJustifiee:
        echec("motif ou justification lus %r" % t, p)

    absences.EnleverAbsenceEtudiant(etudiant, debut, fin)
    if cles(absences.AbsencesEtudiantEntre2Dates(etudiant, debut, fin), "TKcSvcWCleAbsenceEtudiant"):
        echec("absence encore présente après EnleverAbsenceEtudiant", p)

    enseignant = cles(enseignants.TousLesEnseignants(), "TKcSvcWCleEnseignant")[0]
    avant = set(cles(annules.CoursAnnulesParEnseignant(enseignant), "TKcSvcWCleCoursAnnule"))
    k = cours.CreerCoursFixe(MATIERE_DEMO, 1.0 / 24, {"TKcSvcWCleEnseignant": [enseignant]},
                             {"TKcSvcWCleRegroupement": []}, {"TKcSvcWClePromotion": []},
                             {"TKcSvcWCleTDOption": []}, {"TKcSvcWCleSalle": []}, semaines(1, 2, 3, 4))
    cours.ModifierPlaceCours(k, 3 + 10.0 / 24, semaines(*range(1, 53)), False)  # Thursday
    annules.AnnulerCoursDeMotif(k, semaines(3), motif)
    nouveaux = [a for a in cles(annules.CoursAnnulesParEnseignant(enseignant), "TKcSvcWCleCoursAnnule")
                if a not in avant]
    if len(nouveaux) != 1:
        echec("annulations nouvelles de l'enseignant %r" % nouveaux, p)
    detail = list(annules.DetailDesSeancesPlaceesDuCoursAnnule(nouveaux[0]))
    if len(detail) != 1 or cles(detail[0].TableauEnseignant, "TKcSvcWCleEnseignant") != [enseignant]:
        echec("séances annulées %r" % detail, p)
    attendu = cours.SemaineEnDate(3)
    lu = detail[0].JourEtHeureDebut
    if (lu.date() - attendu).days != 3 or lu.hour != 10:
        echec("séance annulée le %r (semaine 3 commence le %r)" % (lu, attendu), p)
    if annules.MotifAnnulationCoursAnnule(nouveaux[0]) != motif:
        echec("motif d'annulation lu %r" % annules.MotifAnnulationCoursAnnule(nouveaux[0]), p)


def verifier_documents(wsdl, p):
    xmllint = shutil.which("xmllint")
    if xmllint is None:
        echec("xmllint introuvable (paquet libxml2-utils, scripts/setup)", p)
    for interface, port in (("ikcsvcwabsences", "PortAbsences"), ("ikcsvcwcoursannules", "PortCoursAnnules")):
        with urllib.request.urlopen(wsdl + "/" + interface, timeout=20) as r:
            document = r.read()
        if ('<wsdl:port name="%s"' % port).encode() not in document:
            echec("document sans le port " + port, p)
        v = subprocess.run([xmllint, "--noout", "-"], input=document, capture_output=True, timeout=60)
        if v.returncode != 0:
            echec("xmllint refuse le document de %s : %s" % (interface, v.stderr.decode(errors="replace")), p)


def main():
    script, build = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as racine:
        dossier = os.path.join(racine, "demo")
        t = os.path.join(racine, "t")
        os.makedirs(t)
        p = lancer_sans_client(script, build, dossier, t)
        try:
            demo = attendre_ok(p, dossier)
            marche(demo, p)
            verifier_documents(demo["wsdl"], p)
        finally:
            code = arreter(p, signal.SIGINT)
        if code != 0:
            echec("code de sortie %d après SIGINT" % code)
    print("ok")


if __name__ == "__main__":
    main()
