#!/usr/bin/env python3
"""Web documents generator: reads the JSON description that kcsoap.py writes
of the declared web service and writes a C++ source that embeds, as UTF-8
texts with byte-order mark and CR LF line ends:

- "SvcWDocumentWSDL": the full WSDL document (SOAP 1.2, rpc, literal), in the
  line layout the server cuts into fragments (one element per line, fixed
  indentation, " />" closings, "kc:" references, the wsoap declaration and
  the "use" lines on lines of their own);
- "SvcWManuel", "SvcWManuelIT": the manual, French and Italian (XHTML);
- "SvcWFormeSimplifiee", "SvcWFormeSimplifieeIT": the simplified form of every
  operation (XHTML);
- "SvcWPageDAccueil", "SvcWPageDAccueilIT": the home pages, with the markers
  and placeholders the server fills;
- "SvcWDebug": the debug page, with "{MessageDebogage}".

Only interfaces with declared operations appear, and only services with a
port. Standard library only. Usage:
    kcwsdl.py DESCRIPTION.json --source OUT.cpp
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kcparse import ecrire_si_change  # noqa: E402

XSD = "http://www.w3.org/2001/XMLSchema"
WSDL = "http://schemas.xmlsoap.org/wsdl/"
WSOAP12 = "http://schemas.xmlsoap.org/wsdl/soap12/"
TRANSPORT = "http://schemas.xmlsoap.org/soap/http"
VERSION = "KcSvcW2014"
COMMENTAIRE_CLES = "      <!-- Clés pour désigner des objets KALEIDOCHRONE -->"


class ErreurDescription(Exception):
    pass


def xml(texte):
    return texte.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Service:
    def __init__(self, d):
        self.espace = d["espace"]
        self.types = d["types"]
        self.interfaces = [i for i in d["interfaces"] if i["operations"]]
        self.services = []  # (name, French text, Italian text, [interfaces])
        for s in d.get("services", []):
            its = [i for i in self.interfaces if i["nom"] in s["interfaces"]]
            if its:
                self.services.append((s["nom"], s["documentation"], s.get("documentationIT", s["documentation"]), its))
        servies = {i["nom"] for s in self.services for i in s[3]}
        for i in self.interfaces:
            if i["nom"] not in servies:
                raise ErreurDescription("l'interface %s n'appartient à aucun service" % i["nom"])

    def ref(self, r):
        if r["espace"] == self.espace:
            return "kc:" + r["nom"]
        if r["espace"] == XSD:
            return "xsd:" + r["nom"]
        raise ErreurDescription("espace inconnu %s" % r["espace"])


def messages(op):
    entree = [p for p in op["parametres"] if p["mode"] in ("in", "var", "const")]
    sortie = ([{"nom": "return", "type": op["resultat"]}] if op["resultat"] else []) + [
        p for p in op["parametres"] if p["mode"] in ("out", "var")]
    return [("Requete" + op["nom"], entree), ("Reponse" + op["nom"], sortie)]


def wsdl_complet(s):
    L = ['<?xml version="1.0" encoding="UTF-8"?>',
         "<!-- Service web KALEIDOCHRONE, version %s. {DateCopyright} -->" % VERSION,
         '<wsdl:definitions name="%s"' % VERSION,
         '                  xmlns:wsoap="%s"' % WSOAP12,
         '                  xmlns:wsdl="%s"' % WSDL,
         '                  xmlns:xsd="%s"' % XSD,
         '                  xmlns:kc="%s"' % xml(s.espace),
         '                  targetNamespace="%s">' % xml(s.espace),
         "  <wsdl:types>",
         '    <xsd:schema targetNamespace="%s">' % xml(s.espace),
         COMMENTAIRE_CLES]
    # Simple types first, then complex ones: the server cuts each kind from
    # where the previous one stopped.
    simples = [t for t in s.types if t["genre"] in ("Simple", "Enumeration")]
    complexes = [t for t in s.types if t["genre"] in ("Tableau", "Structure")]
    for t in simples + complexes:
        g = t["genre"]
        if g == "Simple":
            L.append('      <xsd:simpleType name="%s">' % t["nom"])
            if "min" in t:
                L.append('        <xsd:restriction base="xsd:%s">' % t["base"])
                L.append('          <xsd:minInclusive value="%d" />' % t["min"])
                L.append('          <xsd:maxInclusive value="%d" />' % t["max"])
                L.append("        </xsd:restriction>")
            else:
                L.append('        <xsd:restriction base="xsd:%s" />' % t["base"])
            L.append("      </xsd:simpleType>")
        elif g == "Enumeration":
            L.append('      <xsd:simpleType name="%s">' % t["nom"])
            L.append('        <xsd:restriction base="xsd:string">')
            for v in t["valeurs"]:
                L.append('          <xsd:enumeration value="%s" />' % v)
            L.append("        </xsd:restriction>")
            L.append("      </xsd:simpleType>")
        elif g == "Tableau":
            L.append('      <xsd:complexType name="%s">' % t["nom"])
            L.append("        <xsd:sequence>")
            L.append('          <xsd:element name="%s" type="%s" form="qualified" minOccurs="0" maxOccurs="unbounded" />' % (
                t["nomElement"], s.ref(t["element"])))
            L.append("        </xsd:sequence>")
            L.append("      </xsd:complexType>")
        elif g == "Structure":
            L.append('      <xsd:complexType name="%s">' % t["nom"])
            L.append("        <xsd:sequence>")
            for c in t["champs"]:
                L.append('          <xsd:element name="%s" type="%s" form="qualified" minOccurs="0" />' % (
                    c["nom"], s.ref(c["type"])))
            L.append("        </xsd:sequence>")
            L.append("      </xsd:complexType>")
    L += ["    </xsd:schema>", "  </wsdl:types>"]
    for it in s.interfaces:
        for op in it["operations"]:
            for nom, parts in messages(op):
                if not parts:
                    L.append('  <wsdl:message name="%s" />' % nom)
                    continue
                L.append('  <wsdl:message name="%s">' % nom)
                for p in parts:
                    L.append('    <wsdl:part name="%s" type="%s" />' % (p["nom"], s.ref(p["type"])))
                L.append("  </wsdl:message>")
    for it in s.interfaces:
        L.append('  <wsdl:portType name="%s">' % it["nom"])
        for op in it["operations"]:
            L.append('    <wsdl:operation name="%s">' % op["nom"])
            L.append('      <wsdl:input message="kc:Requete%s" />' % op["nom"])
            L.append('      <wsdl:output message="kc:Reponse%s" />' % op["nom"])
            L.append("    </wsdl:operation>")
        L.append("  </wsdl:portType>")
    for it in s.interfaces:
        L.append('  <wsdl:binding name="Binding%s" type="kc:%s">' % (it["port"], it["nom"]))
        L.append('    <wsoap:binding style="rpc" transport="%s" />' % TRANSPORT)
        for op in it["operations"]:
            L.append('    <wsdl:operation name="%s">' % op["nom"])
            L.append('      <wsoap:operation soapAction="urn:%s:%s#%s" style="rpc" />' % (VERSION, it["nom"], op["nom"]))
            for sens in ("input", "output"):
                L.append("      <wsdl:%s>" % sens)
                L.append('        <wsoap:body namespace="%s"' % xml(s.espace))
                L.append('                    use="literal" />')
                L.append("      </wsdl:%s>" % sens)
            L.append("    </wsdl:operation>")
        L.append("  </wsdl:binding>")
    for nom, doc, _, its in s.services:
        L.append('  <wsdl:service name="%s">' % nom)
        L.append("    <wsdl:documentation>%s</wsdl:documentation>" % xml(doc))
        for it in its:
            L.append('    <wsdl:port name="Port%s" binding="kc:Binding%s">' % (it["port"], it["port"]))
            L.append('      <wsoap:address location="{UrlPublique}%s" />' % it["port"])
            L.append("    </wsdl:port>")
        L.append("  </wsdl:service>")
    L.append("</wsdl:definitions>")
    noms = {}
    for l in L:
        for ouverture in ("<xsd:simpleType name=", "<xsd:complexType name=", "<wsdl:message name=",
                          "<wsdl:portType name=", "<wsdl:binding name=", "<wsdl:service name=", "<wsdl:port name="):
            if l.lstrip().startswith(ouverture):
                n = l.split('"')[1]
                if n in noms:
                    raise ErreurDescription("nom %s donné deux fois dans le document WSDL" % n)
                noms[n] = True
    return L


TEXTES = {
    "fr": {
        "lang": "fr", "titre": "Service web KALEIDOCHRONE", "manuel": "Manuel du service web",
        "forme": "Formes simplifiées des opérations", "accueil": "Bienvenue sur le service web KALEIDOCHRONE",
        "resume": "Ce service publie {NbOperations} opérations dans {NbInterfaces} interfaces et {NbServices} services.",
        "intro": ("Les appels sont des requêtes SOAP 1.2 (style rpc, littéral) envoyées en POST, "
                  "authentifiées en HTTP Basic. Chaque interface est décrite par son document WSDL."),
        "wsdl": "Document WSDL complet", "variantes": "Variantes : RPC encodé (SOAP 1.1), sans types simples.",
        "operation": "Opération", "parametres": "Paramètres", "resultat": "Résultat", "aucun": "aucun",
        "liens": "Manuel", "lienforme": "Formes simplifiées", "sortie": "sortie", "autre": "it",
        "autrelangue": "Versione italiana", "suffixe": "", "debug": "Page de débogage du service web",
    },
    "it": {
        "lang": "it", "titre": "Servizio web KALEIDOCHRONE", "manuel": "Manuale del servizio web",
        "forme": "Forme semplificate delle operazioni", "accueil": "Benvenuti sul servizio web KALEIDOCHRONE",
        "resume": "Questo servizio pubblica {NbOperations} operazioni in {NbInterfaces} interfacce e {NbServices} servizi.",
        "intro": ("Le chiamate sono richieste SOAP 1.2 (stile rpc, letterale) inviate in POST, "
                  "autenticate in HTTP Basic. Ogni interfaccia è descritta dal suo documento WSDL."),
        "wsdl": "Documento WSDL completo", "variantes": "Varianti: RPC codificato (SOAP 1.1), senza tipi semplici.",
        "operation": "Operazione", "parametres": "Parametri", "resultat": "Risultato", "aucun": "nessuno",
        "liens": "Manuale", "lienforme": "Forme semplificate", "sortie": "uscita", "autre": "fr",
        "autrelangue": "Version française", "suffixe": "it", "debug": "Pagina di debug del servizio web",
    },
}


def debut_xhtml(titre, langue):
    return ['<?xml version="1.0" encoding="UTF-8"?>',
            '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" '
            '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">',
            '<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="%s" lang="%s">' % (langue, langue),
            "<head>",
            '<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />',
            "<title>%s</title>" % xml(titre),
            "</head>",
            "<body>"]


FIN_XHTML = ["<p>{DateCopyright}</p>", "</body>", "</html>"]


def nom_type(s, r):
    return s.ref(r)


def manuel(s, langue):
    t = TEXTES[langue]
    L = debut_xhtml(t["manuel"], langue)
    L += ["<h1>%s</h1>" % xml(t["manuel"]), "<p>%s</p>" % xml(t["intro"]),
          '<p><a href="wsdl">%s</a>. %s</p>' % (xml(t["wsdl"]), xml(t["variantes"]))]
    for nom, doc, doc_it, its in s.services:
        L.append("<h2>%s</h2>" % xml(nom))
        L.append("<p>%s</p>" % xml(doc if langue == "fr" else doc_it))
        for it in its:
            L.append('<h3><a href="wsdl/%s">%s</a></h3>' % (it["nom"].lower(), xml(it["nom"])))
            L.append("<ul>")
            for op in it["operations"]:
                L.append("<li>%s</li>" % xml(op["nom"]))
            L.append("</ul>")
    L += FIN_XHTML
    return L


def forme_simplifiee(s, langue):
    t = TEXTES[langue]
    L = debut_xhtml(t["forme"], langue)
    L.append("<h1>%s</h1>" % xml(t["forme"]))
    for _, _, _, its in s.services:
        for it in its:
            L.append("<h2>%s</h2>" % xml(it["nom"]))
            L.append("<ul>")
            for op in it["operations"]:
                params = []
                for p in op["parametres"]:
                    mode = "" if p["mode"] in ("in", "const") else p["mode"] + " "
                    params.append("%s%s: %s" % (mode, p["nom"], nom_type(s, p["type"])))
                sig = "%s(%s)" % (op["nom"], "; ".join(params))
                if op["resultat"]:
                    sig += ": " + nom_type(s, op["resultat"])
                L.append("<li><code>%s</code></li>" % xml(sig))
            L.append("</ul>")
    L += FIN_XHTML
    return L


def page_accueil(langue):
    t = TEXTES[langue]
    L = debut_xhtml(t["titre"], langue)
    L += ["<h1>%s</h1>" % xml(t["accueil"]),
          "<p>%s</p>" % xml(t["resume"]),
          "<p>%s</p>" % xml(t["intro"]),
          '<p><a href="wsdl">%s</a> &#8211; <a href="manuel%s">%s</a> &#8211; '
          '<a href="formesimplifiee%s">%s</a> &#8211; <a href="%s">%s</a></p>' % (
              xml(t["wsdl"]), t["suffixe"], xml(t["liens"]), t["suffixe"], xml(t["lienforme"]), t["autre"],
              xml(t["autrelangue"])),
          "<!-- DebutParcoursServices -->",
          "<h2>{NomService}</h2>",
          "<p>{DescriptionService}</p>",
          "<ul>",
          "<!-- DebutParcoursInterfaces -->",
          '<li><a href="wsdl/{NomInterface}">{NomInterface}</a></li>',
          "<!-- FinParcoursInterfaces -->",
          "</ul>",
          "<!-- FinParcoursServices -->"]
    L += FIN_XHTML
    return L


def page_debug():
    L = debut_xhtml(TEXTES["fr"]["debug"], "fr")
    L += ["<h1>%s</h1>" % xml(TEXTES["fr"]["debug"]), "{MessageDebogage}", "</body>", "</html>"]
    return L


def documents(d):
    s = Service(d)
    return [
        ("SvcWDocumentWSDL", wsdl_complet(s)),
        ("SvcWManuel", manuel(s, "fr")),
        ("SvcWManuelIT", manuel(s, "it")),
        ("SvcWFormeSimplifiee", forme_simplifiee(s, "fr")),
        ("SvcWFormeSimplifieeIT", forme_simplifiee(s, "it")),
        ("SvcWPageDAccueil", page_accueil("fr")),
        ("SvcWPageDAccueilIT", page_accueil("it")),
        ("SvcWDebug", page_debug()),
    ]


def octets(lignes):
    return b"\xef\xbb\xbf" + "".join(l + "\r\n" for l in lignes).encode("utf-8")


def litteral_cpp(b):
    """Raw bytes as concatenated C++ string literals, 16 bytes per line."""
    o = []
    for i in range(0, len(b), 64):
        o.append('    "' + "".join("\\x%02x" % c for c in b[i:i + 64]) + '"')
    return "\n".join(o) if o else '    ""'


def source_cpp(d, nom):
    o = ["// Generated by codegen/kcwsdl.py from %s: do not edit." % nom,
         '#include "webservice/DocumentsSvcW.h"', "", '#include "core/base/Exception.h"', "", "namespace kc {", "",
         "namespace {", ""]
    docs = documents(d)
    for n, lignes in docs:
        b = octets(lignes)
        o.append("constexpr char k%s[] =" % n)
        o.append(litteral_cpp(b) + ";")
        o.append("")
    o += ["}  // namespace", "", "std::string_view RessourceSvcW(std::string_view nom) {"]
    for n, _ in docs:
        o.append('  if (nom == "%s") return std::string_view(k%s, sizeof k%s - 1);' % (n, n, n))
    o += ['  throw Exception("Ressource introuvable : " + std::string(nom));', "}", "", "}  // namespace kc", ""]
    return "\n".join(o)


def main(argv):
    p = argparse.ArgumentParser(description="Generates the web service's WSDL document and pages.")
    p.add_argument("description")
    p.add_argument("--source", required=True)
    p.add_argument("--dump", help="folder where each document is also written as a file")
    a = p.parse_args(argv)
    with open(a.description, encoding="utf-8") as f:
        d = json.load(f)
    try:
        ecrire_si_change(a.source, source_cpp(d, os.path.basename(a.description)))
        if a.dump:
            os.makedirs(a.dump, exist_ok=True)
            for n, lignes in documents(d):
                with open(os.path.join(a.dump, n), "wb") as f:
                    f.write(octets(lignes))
    except ErreurDescription as e:
        print("kcwsdl: erreur: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
