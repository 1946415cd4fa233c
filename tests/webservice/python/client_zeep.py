"""A zeep client of the administration interface: loads the WSDL the server
serves (Basic credentials), calls the fifteen operations and prints one line
per result; then, with a copy of the document whose actions carry an unknown
version, prints the fault it gets.
Usage: client_zeep.py URL_WSDL LOGIN PASSWORD DOSSIER"""
import sys

import requests
from requests.auth import HTTPBasicAuth
from zeep import Client
from zeep.exceptions import Fault
from zeep.transports import Transport

url, login, mot_de_passe, dossier = sys.argv[1:5]
session = requests.Session()
session.auth = HTTPBasicAuth(login, mot_de_passe)
client = Client(url, transport=Transport(session=session, timeout=20))
s = client.bind("KcSvcWAdmin", "PortAdmin")


def semaines(*liste):
    return {"TKcSvcWSemaine": list(liste)}


def faute(appel):
    try:
        appel()
        return "(aucune)"
    except Fault as f:
        return f.message.replace("\r", "\\r").replace("\n", "\\n")


print("Version", s.Version())
print("SemaineEnTableauSemaines", s.SemaineEnTableauSemaines(52))
print("SemaineEnTableauSemaines53", faute(lambda: s.SemaineEnTableauSemaines(53)))
print("AjouterSemaineAuTableauSemaines", s.AjouterSemaineAuTableauSemaines(5, semaines(3)))
print("AjouterSemaineAuTableauSemainesDeja", faute(lambda: s.AjouterSemaineAuTableauSemaines(5, semaines(3, 5))))
print("EnleverSemaineAuTableauSemaines", s.EnleverSemaineAuTableauSemaines(3, semaines(3, 5)))
print("EnleverSemaineAuTableauSemainesAbsente", faute(lambda: s.EnleverSemaineAuTableauSemaines(4, semaines(3, 5))))
print("AnneeComplete", len(s.AnneeComplete()))
print("HeureMinuteEnKcSvcWDuree", s.HeureMinuteEnKcSvcWDuree(1, 30))
r = s.KcSvcWDureeEnHeureMinute(0.0625)
print("KcSvcWDureeEnHeureMinute", r.AHeure, r.AMinute)
print("RGBEnKcSvcWCouleur", s.RGBEnKcSvcWCouleur(0x56, 0x34, 0x12))
r = s.KcSvcWCouleurEnRGB(0x123456)
print("KcSvcWCouleurEnRGB", r.R, r.G, r.B)
print("FormatTexteICAL", s.FormatTexteICAL(True, True, False))
print("FormatTexteICALEnseignant", s.FormatTexteICALEnseignant(False, False, False, True, False, False))
print("DureeTotale", s.DureeTotale(semaines(1, 2)))
print("DeviseCoutsHoraires", s.DeviseCoutsHoraires())
s.ModifierDeviseCoutsHoraires("mcCHF")
print("ModifierDeviseCoutsHoraires", s.DeviseCoutsHoraires())
print("ModifierDeviseCoutsHorairesRefus", faute(lambda: s.ModifierDeviseCoutsHoraires("mcEuros")))
print("DatePremierJourBase", s.DatePremierJourBase())

# The same document with the actions of an unknown version.
texte = session.get(url, timeout=20).content.replace(b"KcSvcW2014", b"KcSvcW2008")
chemin = dossier + "/inconnue.wsdl"
open(chemin, "wb").write(texte)
inconnue = Client(chemin, transport=Transport(session=session, timeout=20)).bind("KcSvcWAdmin", "PortAdmin")
print("VersionInconnue", faute(lambda: inconnue.Version()))
