"""A zeep client of a variant of the document (RPC-encoded SOAP 1.1, or
without simple types), as served or rewritten for an older version: loads it
(Basic credentials), calls a few operations of the administration interface
and prints one line per result.
Usage: client_variantes.py URL_WSDL LOGIN PASSWORD DOSSIER [CURRENT=OLD]
(CURRENT=OLD: the document with its version segment CURRENT written OLD)"""
import sys

import requests
from requests.auth import HTTPBasicAuth
from zeep import Client
from zeep.exceptions import Fault

from encodage_soap import TransportHorsLigne

url, login, mot_de_passe, dossier = sys.argv[1:5]
session = requests.Session()
session.auth = HTTPBasicAuth(login, mot_de_passe)
transport = TransportHorsLigne(session=session, timeout=20)
source = url
if len(sys.argv) > 5:
    # The document a caller of that year holds: the same, under its version.
    actuelle, ancienne = sys.argv[5].split("=")
    texte = session.get(url, timeout=20).content.replace(actuelle.encode(), ancienne.encode())
    source = dossier + "/ancienne.wsdl"
    open(source, "wb").write(texte)
s = Client(source, transport=transport).bind("KcSvcWAdmin", "PortAdmin")

print("HeureMinuteEnKcSvcWDuree", s.HeureMinuteEnKcSvcWDuree(1, 30))
r = s.KcSvcWDureeEnHeureMinute(0.0625)
print("KcSvcWDureeEnHeureMinute", r.AHeure, r.AMinute)
print("FormatTexteICAL", s.FormatTexteICAL(True, True, False))
try:
    s.SemaineEnTableauSemaines(53)
    print("SemaineEnTableauSemaines53 (aucune)")
except Fault as f:
    print("SemaineEnTableauSemaines53", f.message)
