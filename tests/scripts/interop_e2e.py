"""The e2e case "interop" of serveur_demo_e2e.py: the whole web service,
started by scripts/serveur-demo on the demo base, against outside tools.

- xmllint --noout over the 54 WSDL paths (3 full documents, 17 reduced
  documents in each of the 3 forms);
- the schema of the types section compiled by xmllint --schema (taken out
  with the definitions' namespace declarations) for the native document and
  the document without simple types, each validating a week array (week 53
  refused by the native schema only); the RPC-encoded document refers to the
  SOAP encoding schema, absent here: --noout only;
- python3-zeep over the full document: 2 services, 17 ports, 1618
  operations, and a read of each of the 17 interfaces checked against the
  demo base;
- zeep through the RPC-encoded and the simplified documents with older
  version keys in their SOAP actions: a key-array read each; the simplified
  answer names its keys by their XML Schema type;
- a course memo holding the patterns of the simplified variant's reduction,
  stored (the memo has no text check) and read back through that variant
  byte for byte;
- a gSOAP client made from the full document (wsdl2h, soapcpp2, g++ -O0):
  an operation of each interface, then a failing call's fault text. The
  time of each step is printed."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "webservice", "python"))
from serveur_demo_e2e import arreter, attendre_ok, client_soap, echec, lancer_sans_client, premiere_salle_simple

ESPACE = "urn:kaleidochrone:kcsvcw"
XSD = "http://www.w3.org/2001/XMLSchema"
MATIERE_DEMO = 1

# One read of each interface: (port, operation, arguments, what the demo base
# gives). The gSOAP client makes the same reads (its output: operation and
# number, or count of texts).
LECTURES = [
    ("PortMatieres", "NombreMatieres", 2),
    ("PortModulesCursus", "NombreModules", 0),
    ("PortEnseignants", "NombreEnseignants", 1),
    ("PortPromotions", "NombrePromotions", 2),
    ("PortTDOptions", "NombrePartitions", 2),
    ("PortEtudiants", "NombreEtudiants", 2),
    ("PortRegroupements", "NombreRegroupements", 1),
    ("PortSalles", "NombreSalles", 10),  # the rooms, their two groups left out
    ("PortAppariteurs", "NombreAppariteurs", 0),
    ("PortCours", "NombreCours", 3),
    ("PortCoursAnnules", "TousLesMotifsAnnulation", None),
    ("PortFamilles", "NombreFamillesDuGenreMatiere", 0),
    ("PortAbsences", "TousLesMotifsAbsence", None),
    ("PortParents", "NombreParents", 1),
    ("PortStages", "NombreEntreprises", 0),
    ("PortNotation", "NombreDevoirs", 0),
    ("PortAdmin", "Version", None),
]

# The memo stored and read back: a service prefix, a colon, a simple type's
# name, then a quote or ">", and a declaration of the service namespace.
MEMO_HOSTILE = ('NS1:TKcSvcWCleSalle" NS1:TKcSvcWSemaine> xmlns:NS1="%s" '
                'NS1:TKcSvcWCleMatiere"> <NS1:TKcSvcWSemaine>3</NS1:TKcSvcWSemaine> & fin' % ESPACE)

class Chrono:
    def __init__(self):
        self.debut = time.monotonic()

    def etape(self, nom):
        maintenant = time.monotonic()
        print("temps %s %.1f s" % (nom, maintenant - self.debut), flush=True)
        self.debut = maintenant


def lire(url):
    with urllib.request.urlopen(url, timeout=60) as r:
        if r.status != 200:
            raise RuntimeError("%s : statut %d" % (url, r.status))
        return r.read()


def xmllint():
    x = shutil.which("xmllint")
    if x is None:
        echec("xmllint introuvable (paquet libxml2-utils, scripts/setup)")
    return x


def verifier_documents(racine, t, p):
    """The 54 paths, xmllint --noout over all of them; the 17 port types."""
    complet = lire(racine + "wsdl").decode("utf-8")
    interfaces = re.findall(r'<wsdl:portType name="(\w+)"', complet)
    if len(interfaces) != 17:
        echec("%d types de ports dans le document complet" % len(interfaces), p)
    chemins = ["wsdl", "wsdl/rpcencoded", "wsdl/sanstypesimple"]
    for forme in ("wsdl/", "wsdl/rpcencoded/", "wsdl/sanstypesimple/"):
        chemins += [forme + i.lower() for i in interfaces]
    fichiers = []
    for n, chemin in enumerate(chemins):
        texte = lire(racine + chemin)
        if b"{UrlPublique}" in texte or b"</wsdl:definitions>" not in texte:
            echec("document %s incomplet" % chemin, p)
        fichiers.append(os.path.join(t, "document%02d.wsdl" % n))
        with open(fichiers[-1], "wb") as f:
            f.write(texte)
    v = subprocess.run([xmllint(), "--noout", "--nonet"] + fichiers, capture_output=True, text=True, timeout=300)
    if v.returncode != 0 or len(fichiers) != 54:
        echec("xmllint refuse des documents : %s" % v.stderr[:2000], p)
    return interfaces, fichiers[0], fichiers[2]


def schema_des_types(document):
    """The schema of the types section, with the definitions' namespace
    declarations, and one element of ours naming a week array."""
    texte = open(document, encoding="utf-8").read()
    definitions = re.search(r"<wsdl:definitions[^>]*>", texte).group(0)
    declarations = " ".join(re.findall(r'xmlns:\w+="[^"]*"', definitions))
    debut = texte.index("<xsd:schema ")
    fin = texte.index("</xsd:schema>") + len("</xsd:schema>")
    schema = texte[debut:fin].replace("<xsd:schema ", "<xsd:schema " + declarations + " ", 1)
    essai = '      <xsd:element name="EssaiSemaines" type="kc:TKcSvcWTableauSemaines" />\n    </xsd:schema>'
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + schema[:-len("</xsd:schema>")] + essai


def verifier_schemas(natif, sans_type_simple, t, p):
    # Without simple types, the array's items are named after the week's base type.
    for nom, document, item, semaine53 in (("natif", natif, "TKcSvcWSemaine", False),
                                           ("sanstypesimple", sans_type_simple, "unsignedShort", True)):
        xsd = os.path.join(t, nom + ".xsd")
        with open(xsd, "w", encoding="utf-8") as f:
            f.write(schema_des_types(document))
        for semaine, valide in ((3, True), (53, semaine53)):
            instance = os.path.join(t, "%s-%d.xml" % (nom, semaine))
            with open(instance, "w") as f:
                f.write('<kc:EssaiSemaines xmlns:kc="%s"><kc:%s>%d</kc:%s></kc:EssaiSemaines>'
                        % (ESPACE, item, semaine, item))
            v = subprocess.run([xmllint(), "--noout", "--nonet", "--schema", xsd, instance], capture_output=True,
                               text=True, timeout=300)
            # 5: the schema does not compile; 3 or 4: the instance is refused.
            if v.returncode == 5 or (v.returncode == 0) != valide:
                echec("schéma %s, semaine %d : code %d %s" % (nom, semaine, v.returncode, v.stderr[:2000]), p)


def verifier_zeep_complet(client, p):
    services = list(client.wsdl.services.values())
    ports = [port for s in services for port in s.ports.values()]
    operations = sum(len(port.binding._operations) for port in ports)
    if (len(services), len(ports), operations) != (2, 17, 1618):
        echec("zeep lit %d services, %d ports, %d opérations" % (len(services), len(ports), operations), p)
    lus = {}
    for port, operation, attendu in LECTURES:
        service = "KcSvcWAdmin" if port == "PortAdmin" else "KcSvcWDonnees"
        valeur = getattr(client.bind(service, port), operation)()
        if isinstance(valeur, list) or valeur is None:
            valeur = len(valeur or [])
        if attendu is not None and valeur != attendu:
            echec("%s lu %r au lieu de %r" % (operation, valeur, attendu), p)
        lus[operation] = valeur
    # What the base holds, by name.
    donnees = "KcSvcWDonnees"
    matieres = client.bind(donnees, "PortMatieres")
    noms = sorted(matieres.LibelleMatiere(m) for m in matieres.ToutesLesMatieres())
    if noms != ["Mathématiques", "Physique"]:
        echec("matières %r" % noms, p)
    promotions = client.bind(donnees, "PortPromotions")
    noms = sorted(promotions.NomPromotion(c) for c in promotions.ToutesLesPromotions())
    if noms != ["Master 1", "Master 2"]:
        echec("promotions %r" % noms, p)
    etudiants = client.bind(donnees, "PortEtudiants")
    noms = sorted(etudiants.NomEtudiant(c) for c in etudiants.TousLesEtudiants())
    if noms != ["Durand", "Petit"]:
        echec("étudiants %r" % noms, p)
    regroupements = client.bind(donnees, "PortRegroupements")
    if [regroupements.NomRegroupement(c) for c in regroupements.TousLesRegroupements()] != ["Tronc commun"]:
        echec("regroupements", p)
    parents = client.bind(donnees, "PortParents")
    if [parents.NomParent(c) for c in parents.TousLesParents()] != ["Durand"]:
        echec("parents", p)
    salles = client.bind(donnees, "PortSalles")
    noms = [salles.NomSalle(c) for c in salles.ToutesLesSalles()]
    if noms != ["Amphithéâtres", "Amphi A", "Amphi B", "Laboratoires", "Labo 1", "Labo 2", "Labo 3", "Salle 101",
                "Salle 102", "Salle 201", "Salle réservée", "Salle du cours de démonstration"]:
        echec("salles %r" % noms, p)
    if not lus["Version"]:
        echec("version vide", p)
    return lus


def poster(url, action, corps, auth, soap11=False):
    import requests
    entetes = ({"Content-Type": "text/xml; charset=utf-8", "SOAPAction": '"%s"' % action} if soap11 else
               {"Content-Type": 'application/soap+xml; charset=utf-8; action="%s"' % action})
    r = requests.post(url, data=corps.encode("utf-8"), headers=entetes, auth=auth, timeout=60)
    if r.status_code != 200:
        raise RuntimeError("%s : statut %d" % (action, r.status_code))
    return r.content


def appel_memo(cours):
    return ('<?xml version="1.0" encoding="UTF-8"?><e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope">'
            '<e:Body><k:MemoCours xmlns:k="%s"><ACours>%d</ACours></k:MemoCours></e:Body></e:Envelope>'
            % (ESPACE, cours))


def texte_du_retour(octets, p):
    racine = ET.fromstring(octets)
    retour = [e for e in racine.iter() if e.tag == "return"]
    if len(retour) != 1:
        echec("réponse sans retour : %r" % octets[:2000], p)
    return retour[0].text or ""


def verifier_memo(client, racine, auth, p):
    """The memo with the reduction's patterns, stored, then read back through
    the variant without simple types: the same text, the same bytes."""
    donnees = "KcSvcWDonnees"
    cours = client.bind(donnees, "PortCours")
    salle = premiere_salle_simple(client.bind(donnees, "PortSalles"))
    semaines = {"TKcSvcWSemaine": [1, 2, 3, 4]}
    c = cours.CreerCoursFixe(MATIERE_DEMO, 1.0 / 24, {"TKcSvcWCleEnseignant": []}, {"TKcSvcWCleRegroupement": []},
                             {"TKcSvcWClePromotion": []}, {"TKcSvcWCleTDOption": []}, {"TKcSvcWCleSalle": [salle]},
                             semaines)
    cours.ModifierMemoCours(c, MEMO_HOSTILE, semaines)
    natif = poster(racine + "Cours", "urn:KcSvcW2014:IKcSvcWCours#MemoCours", appel_memo(c), auth)
    variante = poster(racine + "Cours", "urn:KcSvcW2014_SansTypeSimple:IKcSvcWCours#MemoCours", appel_memo(c), auth)
    for nom, reponse in (("natif", natif), ("sanstypesimple", variante)):
        if texte_du_retour(reponse, p) != MEMO_HOSTILE:
            echec("mémo relu (%s) : %r" % (nom, reponse[:2000]), p)

    def donnee(octets):
        return octets[octets.index(b"<return>"):octets.index(b"</return>")]
    if donnee(natif) != donnee(variante):
        echec("mémo réécrit par la variante : %r / %r" % (donnee(natif), donnee(variante)), p)
    cours.SupprimerCours(c)


class HistoriqueReponses:
    """The raw answers zeep receives (a zeep plugin)."""

    def __init__(self):
        self.dernier = None

    def ingress(self, envelope, http_headers, operation):
        from lxml import etree
        self.dernier = etree.tostring(envelope)
        return envelope, http_headers

    def egress(self, envelope, http_headers, operation, binding_options):
        return envelope, http_headers


def entiers(valeur):
    """The keys of an array answer: zeep gives a SOAP-encoded array as XML
    elements, a literal one as numbers."""
    r = []
    for v in valeur if isinstance(valeur, list) else ([] if valeur is None else [valeur]):
        if hasattr(v, "tag"):
            r += [int(e.text) for e in v] if len(v) else [int(v.text)]
        else:
            r.append(int(v))
    return r


def verifier_variantes(racine, login, mdp, t, p):
    """The RPC-encoded and the simplified documents of the subjects, as a
    caller of an older year holds them: a key-array read each."""
    import requests
    from requests.auth import HTTPBasicAuth
    from zeep import Client

    from encodage_soap import TransportHorsLigne
    session = requests.Session()
    session.auth = HTTPBasicAuth(login, mdp)
    for forme, actuelle, ancienne in (("rpcencoded", "KcSvcW2014_RpcEncoded", "KcSvcW2011_RpcEncoded"),
                                      ("sanstypesimple", "KcSvcW2014_SansTypeSimple", "KcSvcW2012_SansTypeSimple")):
        texte = lire(racine + "wsdl/%s/ikcsvcwmatieres" % forme).replace(actuelle.encode(), ancienne.encode())
        if ("urn:%s:IKcSvcWMatieres#ToutesLesMatieres" % ancienne).encode() not in texte:
            echec("document %s sans la version %s" % (forme, ancienne), p)
        source = os.path.join(t, forme + ".wsdl")
        with open(source, "wb") as f:
            f.write(texte)
        historique = HistoriqueReponses()
        client = Client(source, transport=TransportHorsLigne(session=session, timeout=60, operation_timeout=60),
                        plugins=[historique])
        cles = entiers(client.bind("KcSvcWDonnees", "PortMatieres").ToutesLesMatieres())
        if sorted(cles) != [1, 2]:
            echec("ToutesLesMatieres (%s) : %r" % (ancienne, cles), p)
        reponse = historique.dernier.decode("utf-8")
        if forme == "sanstypesimple" and ("TKcSvcWCleMatiere" in reponse or ":unsignedInt>" not in reponse):
            echec("réponse simplifiée : %s" % reponse, p)


def verifier_gsoap(racine, login, mdp, lus, t, p, chrono):
    d = os.path.join(t, "gsoap")
    os.makedirs(d)
    document = os.path.join(d, "service.wsdl")
    with open(document, "wb") as f:
        f.write(lire(racine + "wsdl"))
    deux_coeurs = ["taskset", "-c", "0,1"] if shutil.which("taskset") and os.cpu_count() >= 2 else []

    def etape(nom, commande, delai):
        r = subprocess.run(deux_coeurs + commande, capture_output=True, text=True, timeout=delai, cwd=d)
        if r.returncode != 0:
            echec("%s : code %d\n%s%s" % (nom, r.returncode, r.stdout[-2000:], r.stderr[-4000:]), p)
        chrono.etape("gsoap " + nom)
    etape("wsdl2h", ["wsdl2h", "-o", "service.h", "service.wsdl"], 300)
    etape("soapcpp2", ["soapcpp2", "-j", "-C", "-x", "-I/usr/share/gsoap/import", "-d", d, "service.h"], 300)
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "webservice", "gsoap",
                             "client_complet.cc"), os.path.join(d, "client.cpp"))
    # The units at once on the two cores, then the link. Paths relative to the
    # client's folder, through the compiler cache when there is one: the same
    # generated sources hit the cache on the next run, whatever the folder.
    unites = ["soapC.cpp", "soapBindingMatieresProxy.cpp", "client.cpp"]
    compilateur = ["ccache", "g++"] if shutil.which("ccache") else ["g++"]
    compilations = [subprocess.Popen(deux_coeurs + compilateur + ["-O0", "-w", "-I.", "-c", u, "-o", u + ".o"], cwd=d,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                    for u in unites]
    for u, c in zip(unites, compilations):
        sortie, _ = c.communicate(timeout=1500)
        if c.returncode != 0:
            echec("g++ %s : %s" % (u, sortie[-4000:]), p)
    etape("g++", ["g++", "-o", "client"] + [u + ".o" for u in unites] + ["-lgsoap++"], 300)
    r = subprocess.run([os.path.join(d, "client"), racine, login, mdp], capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        echec("client gSOAP : code %d\n%s%s" % (r.returncode, r.stdout, r.stderr[-2000:]), p)
    lignes = r.stdout.splitlines()
    attendu = ["%s %s" % (op, lus[op]) for _, op, _ in LECTURES]
    attendu.append("faute La clé de salle 999999 n'est pas valide.")
    if lignes != attendu:
        echec("client gSOAP :\n%s\nau lieu de\n%s" % ("\n".join(lignes), "\n".join(attendu)), p)


def cas_interop(script, build, dossier):
    from requests.auth import HTTPBasicAuth
    chrono = Chrono()
    with tempfile.TemporaryDirectory() as t:
        p = lancer_sans_client(script, build, dossier, t)
        try:
            demo = attendre_ok(p, dossier)
            chrono.etape("démarrage")
            racine = demo["wsdl"][:-len("wsdl")]
            login = demo["login"]
            mdp = open(os.path.join(dossier, "motdepasse")).read().strip()
            interfaces, natif, sans_type_simple = verifier_documents(racine, t, p)
            chrono.etape("xmllint 54 documents")
            verifier_schemas(natif, sans_type_simple, t, p)
            chrono.etape("schémas")
            client = client_soap(demo["wsdl"], login, mdp)
            chrono.etape("zeep document complet")
            lus = verifier_zeep_complet(client, p)
            chrono.etape("zeep 17 lectures")
            verifier_variantes(racine, login, mdp, t, p)
            chrono.etape("zeep variantes")
            verifier_memo(client, racine, HTTPBasicAuth(login, mdp), p)
            chrono.etape("mémo")
            verifier_gsoap(racine, login, mdp, lus, t, p, chrono)
        finally:
            code = arreter(p, signal.SIGINT)
        if code != 0:
            echec("code de sortie %d après SIGINT" % code)
