#!/usr/bin/env python3
"""Web-service generator: reads the declarative source of the SOAP web service
(format in codegen/README.md) and writes:

- the shared C++ header: the service namespace, the simple types,
  enumerations, arrays and structures of the service, their descriptions for
  the SOAP run time, and the registration procedures;
- the shared C++ source: the master registration EnregistrerInterfacesSvcW;
- per interface a header (its abstract class, its operations in order) and a
  source (its operation table, its dispatch: decode the parts, call, write
  "return" then the out parameters; the registration procedure of its unit),
  named after the shared ones with the port inserted: NAME_soap.h gives
  NAME_<Port>_soap.h and NAME_<Port>_soap.cpp beside it, so that a unit
  includes the one interface it implements;
- optionally a JSON description (namespace, types, interfaces, operations)
  from which the WSDL documents and pages are generated.

With --table, the declared interfaces and their operation counts must be
those of the golden table (lines "INTERFACE COUNT", then "total COUNT"; "#"
starts a comment): an interface whose count differs, missing or not in the
table fails the generation and is named.

Standard library only. Usage:
    kcsoap.py SOURCE --header OUT.h --source OUT.cpp --include INCLUDE/PATH.h [--description OUT.json]
              [--table TABLE]
    kcsoap.py SOURCE --ports [--table TABLE]  (the interfaces' port suffixes, one a line, in order)
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kcparse import AnalyseurJetons, ErreurSource, decouper, ecrire_si_change, executer  # noqa: E402,F401

XSD = "http://www.w3.org/2001/XMLSchema"


class TypeSoap:
    """genre: Predefini, Simple, Enumeration, Tableau, Structure."""

    def __init__(self, genre, nom, cpp=None, xml=None, espace=None):
        self.genre = genre
        self.nom = nom
        self.cpp = cpp or nom
        self.xml = xml or nom  # XML name
        self.espace = espace  # None: the service namespace
        self.base = None  # simple types: the predefined type restricted
        self.min = None
        self.max = None
        self.valeurs = []  # enumerations
        self.element = None  # arrays
        self.nom_element = None  # arrays: the name of their items
        self.champs = []  # structures: (name, type)
        self.entete = None  # external types: their header
        self.ligne = 0


def _predefini(nom, cpp, xml):
    return TypeSoap("Predefini", nom, cpp, xml, XSD)


PREDEFINIS = {
    t.nom.lower(): t
    for t in [
        _predefini("Boolean", "bool", "boolean"),
        _predefini("Byte", "uint8_t", "unsignedByte"),
        _predefini("Word", "uint16_t", "unsignedShort"),
        _predefini("Integer", "int32_t", "int"),
        _predefini("Cardinal", "uint32_t", "unsignedInt"),
        _predefini("Int64", "int64_t", "long"),
        _predefini("Double", "double", "double"),
        _predefini("string", "std::string", "string"),
        _predefini("TXSDate", "TDateSoap", "date"),
        _predefini("TXSDateTime", "TDateHeureSoap", "dateTime"),
        _predefini("TByteDynArray", "TOctetsSoap", "base64Binary"),
    ]
}

# Bounds of the predefined integers a simple type may restrict.
BORNES = {"byte": (0, 255), "word": (0, 65535), "integer": (-(2**31), 2**31 - 1), "cardinal": (0, 2**32 - 1),
          "int64": (-(2**63), 2**63 - 1)}


class Operation:
    def __init__(self, nom, parametres, resultat, ligne):
        self.nom = nom
        self.parametres = parametres  # [(name, mode, type)]
        self.resultat = resultat
        self.ligne = ligne


class Interface:
    def __init__(self, nom, guid, port, classe, ligne):
        self.nom = nom
        self.guid = guid
        self.port = port
        self.classe = classe
        self.types = []  # types its unit registers, in order
        self.operations = []
        self.ligne = ligne

    @property
    def procedure(self):
        return "Enregistrer" + (self.classe[1:] if self.classe.startswith("T") else self.classe)


class Source:
    def __init__(self, nom_fichier):
        self.nom_fichier = nom_fichier
        self.espace = None
        self.types = {}
        self.ordre = []
        self.partages = []  # the master registration's shared types, in order
        self.interfaces = []
        self.services = []  # (name, French description, Italian description, [interfaces])
        self.entetes = []


class Analyseur(AnalyseurJetons):
    def type_resultat(self):
        return self.type_nomme()

    # -- declarations
    def declarer(self, t, jeton):
        cle = t.nom.lower()
        if cle in self.source.types or cle in PREDEFINIS:
            self.erreur("%s est déjà déclaré" % t.nom, jeton)
        t.ligne = jeton.ligne
        self.source.types[cle] = t
        self.source.ordre.append(t)

    def type_nomme(self):
        j = self.jetons[self.i]
        nom = self.ident()
        t = self.source.types.get(nom.lower()) or PREDEFINIS.get(nom.lower())
        if t is None:
            self.erreur("type %s inconnu" % nom, j)
        return t

    def analyser(self):
        while self.jetons[self.i].genre != "fin":
            j = self.jetons[self.i]
            if self.accepter("namespace"):
                if self.source.espace is not None:
                    self.erreur("namespace déjà donné", j)
                self.source.espace = self.texte()
                if not self.source.espace or "KcSvcW2014" in self.source.espace:
                    self.erreur("namespace invalide", j)
                self.prendre(";")
            elif self.accepter("simple"):
                self.simple(j, None)
            elif self.accepter("enum"):
                self.enumeration(j)
            elif self.accepter("type"):
                self.tableau(j, None)
            elif self.accepter("class"):
                self.structure(j)
            elif self.accepter("external"):
                self.externe(j)
            elif self.accepter("shared"):
                self.partages(j)
            elif self.accepter("interface"):
                self.interface(j)
            elif self.accepter("service"):
                self.service(j)
            else:
                self.erreur("déclaration attendue (namespace, simple, enum, type, class, external, shared, interface, "
                            "service)")
        if self.source.espace is None:
            self.erreur("namespace manquant")

    def externe(self, j):
        genre = self.jetons[self.i]
        if self.accepter("simple"):
            t = self.simple(j, genre)
        elif self.accepter("type"):
            t = self.tableau(j, genre)
        else:
            self.erreur("simple ou type attendu après external")
        return t

    def fin_externe(self, t, externe):
        if externe is not None:
            self.prendre("from")
            t.entete = self.texte()
            if t.entete not in self.source.entetes:
                self.source.entetes.append(t.entete)
        self.prendre(";")

    def simple(self, j, externe):
        """simple N = Base [a..b];  a distinct C++ type over Base, in XML a
        restriction of Base's XML Schema type in the service namespace."""
        t = TypeSoap("Simple", self.ident())
        self.prendre("=")
        jb = self.jetons[self.i]
        t.base = self.type_nomme()
        if t.base.genre != "Predefini" or t.base.nom.lower() in ("txsdate", "txsdatetime", "tbytedynarray"):
            self.erreur("un type simple restreint un type prédéfini scalaire", jb)
        if self.voir("-") or self.jetons[self.i].genre == "nombre":
            t.min = self.nombre()
            self.prendre("..")
            t.max = self.nombre()
            bornes = BORNES.get(t.base.nom.lower())
            if bornes is None or t.min > t.max or t.min < bornes[0] or t.max > bornes[1]:
                self.erreur("bornes invalides pour %s" % t.base.nom, jb)
        self.fin_externe(t, externe)
        self.declarer(t, j)
        return t

    def enumeration(self, j):
        t = TypeSoap("Enumeration", self.ident())
        self.prendre("(")
        while True:
            v = self.ident()
            if v.lower() in (x.lower() for x in t.valeurs):
                self.erreur("valeur %s en double" % v, j)
            t.valeurs.append(v)
            if not self.accepter(","):
                break
        self.prendre(")")
        self.prendre(";")
        self.declarer(t, j)

    def tableau(self, j, externe):
        """type N = array of T [element "name"];"""
        t = TypeSoap("Tableau", self.ident())
        self.prendre("=")
        self.prendre("array")
        self.prendre("of")
        jt = self.jetons[self.i]
        t.element = self.type_nomme()
        if t.element.genre == "Tableau":
            self.erreur("un tableau de tableaux n'est pas un type du service", jt)
        t.nom_element = t.element.xml
        if self.accepter("element"):
            t.nom_element = self.texte()
        t.cpp = t.nom
        self.fin_externe(t, externe)
        self.declarer(t, j)
        return t

    def structure(self, j):
        t = TypeSoap("Structure", self.ident())
        self.declarer(t, j)
        while not self.accepter("end"):
            jc = self.jetons[self.i]
            nom = self.ident()
            self.prendre(":")
            ty = self.type_nomme()
            self.prendre(";")
            if ty is t:
                self.erreur("structure %s récursive" % t.nom, jc)
            if any(n.lower() == nom.lower() for n, _ in t.champs):
                self.erreur("champ %s en double" % nom, jc)
            t.champs.append((nom, ty))
        self.prendre(";")

    def liste_types(self):
        types = [self.type_nomme()]
        while self.accepter(","):
            types.append(self.type_nomme())
        return types

    def partages(self, j):
        for t in self.liste_types():
            if t.genre == "Predefini":
                self.erreur("%s est un type de XML Schema" % t.nom, j)
            if t in self.source.partages:
                self.erreur("%s partagé deux fois" % t.nom, j)
            self.source.partages.append(t)
        self.prendre(";")

    def interface(self, j):
        """interface I = {GUID} port Suffix class TClasse
             registers T1, T2;
             function Op(A: T; out B: T): T;
             procedure Op2;
           end;"""
        nom = self.ident()
        self.prendre("=")
        guid = self.prendre(genre="guid").valeur.upper()
        self.prendre("port")
        port = self.ident()
        self.prendre("class")
        classe = self.ident()
        if any(i.nom.lower() == nom.lower() for i in self.source.interfaces):
            self.erreur("interface %s déjà déclarée" % nom, j)
        if any(i.guid == guid for i in self.source.interfaces):
            self.erreur("GUID de %s déjà donné" % nom, j)
        if any(i.port.lower() == port.lower() for i in self.source.interfaces):
            self.erreur("port %s déjà donné" % port, j)
        it = Interface(nom, guid, port, classe, j.ligne)
        if self.accepter("registers"):
            it.types = self.liste_types()
            self.prendre(";")
        noms = set()
        while not self.accepter("end"):
            jm, nom_op, parametres, resultat = self.routine(
                noms, "opération", "procedure, function ou end attendu", "return", lambda p: p[0])
            it.operations.append(Operation(nom_op, parametres, resultat, jm.ligne))
        self.prendre(";")
        self.source.interfaces.append(it)

    def service(self, j):
        """service N "description" "descrizione" I1, I2;  a service of the WSDL
        document and its ports, in order (interfaces declared before)."""
        nom = self.ident()
        if any(x[0].lower() == nom.lower() for x in self.source.services):
            self.erreur("service %s déjà déclaré" % nom, j)
        description = self.texte()
        description_it = self.texte()
        interfaces = []
        while True:
            ji = self.jetons[self.i]
            n = self.ident()
            it = next((i for i in self.source.interfaces if i.nom.lower() == n.lower()), None)
            if it is None:
                self.erreur("interface %s inconnue" % n, ji)
            if any(it in x[3] for x in self.source.services) or it in interfaces:
                self.erreur("interface %s déjà dans un service" % n, ji)
            interfaces.append(it)
            if not self.accepter(","):
                break
        self.prendre(";")
        self.source.services.append((nom, description, description_it, interfaces))

    def parametres(self):
        mode = self.mode_parametre()
        noms = self.noms_parametres()
        ty = self.type_nomme()
        return [(n, mode, ty) for n in noms]


def verifier(src):
    """Every non-predefined type is registered once: shared or by one unit."""
    registres = {}
    for t in src.partages:
        registres[t.nom.lower()] = "shared"
    for it in src.interfaces:
        for t in it.types:
            if t.genre == "Predefini":
                raise ErreurSource("%s:%d: %s est un type de XML Schema" % (src.nom_fichier, it.ligne, t.nom))
            if t.nom.lower() in registres:
                raise ErreurSource("%s:%d: %s déjà enregistré par %s" % (
                    src.nom_fichier, it.ligne, t.nom, registres[t.nom.lower()]))
            registres[t.nom.lower()] = it.nom
    for t in src.ordre:
        if t.nom.lower() not in registres:
            raise ErreurSource("%s:%d: %s n'est enregistré par personne" % (src.nom_fichier, t.ligne, t.nom))


# ---------------------------------------------------------------------------
# C++

def texte_cpp(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def type_parametre(mode, t):
    if mode in ("var", "out"):
        return "%s& " % t.cpp
    if t.genre in ("Tableau", "Structure") or t.cpp in ("std::string", "TOctetsSoap"):
        return "const %s& " % t.cpp
    return "%s " % t.cpp


def signature(op):
    params = ", ".join(type_parametre(m, t) + n for n, m, t in op.parametres)
    return "%s %s(%s)" % (op.resultat.cpp if op.resultat else "void", op.nom, params)


def guid_cpp(guid):
    return 'TGUID::Parse("%s")' % guid


def chemin_interface(chemin, port):
    """The file of an interface beside the shared one: NAME_soap.EXT gives
    NAME_<Port>_soap.EXT (NAME.EXT gives NAME_<Port>.EXT)."""
    base, ext = os.path.splitext(chemin)
    if base.endswith("_soap"):
        return "%s_%s_soap%s" % (base[:-len("_soap")], port, ext)
    return "%s_%s%s" % (base, port, ext)


class Generateur:
    def __init__(self, source, inclusion):
        self.src = source
        self.inclusion = inclusion

    def chemin_interface(self, port):
        """The include path of an interface's header."""
        return chemin_interface(self.inclusion, port)

    def entete_interface(self, it):
        """The interface's header: its abstract class, over the shared types."""
        o = ["// Generated by codegen/kcsoap.py from %s: do not edit." % self.src.nom_fichier, "#pragma once",
             "// The interface %s (port %s): its operations in the order of its method" % (it.nom, it.port),
             "// table, implemented by %s." % it.classe, "",
             '#include "%s"' % self.inclusion, "", "namespace kc {", "",
             "class %s : public IInvocableSoap {" % it.nom, " public:",
             "  static constexpr std::string_view Nom = %s;" % texte_cpp(it.nom),
             "  static constexpr TGUID IID = %s;" % guid_cpp(it.guid)]
        for op in it.operations:
            o.append("  virtual %s = 0;" % signature(op))
        o += ["};", "", "}  // namespace kc", ""]
        return "\n".join(o)

    def source_interface(self, it):
        """The interface's unit: its operation table, dispatch and registration."""
        o = ["// Generated by codegen/kcsoap.py from %s: do not edit." % self.src.nom_fichier,
             '#include "%s"' % self.chemin_interface(it.port), "", '#include "webservice/RuntimeSoap.h"', "",
             "namespace kc {", "", "namespace {", ""]
        o += self.interface_cpp(it)
        o += ["}  // namespace", ""]
        o.append("void %s() {" % it.procedure)
        if it.types:
            o.append("  auto& types = TRegistreTypesSoap::Instance();")
        for t in it.types:
            o.append("  types.Enregistrer<%s>(kEspaceServiceSvcW, %s);" % (t.cpp, texte_cpp(t.xml)))
        o.append("  auto& invocables = TRegistreInvocablesSoap::Instance();")
        o.append("  invocables.EnregistrerInterface(kInterface%s, kEspaceServiceSvcW, \"UTF-8\");" % it.nom)
        o.append("  invocables.EnregistrerActionParDefaut(%s::Nom, \"urn:%s#%%operationName%%\");" % (it.nom, it.nom))
        o.append("  invocables.EnregistrerOptionsInvocation(%s::Nom, kOptionsInvocationSvcW);" % it.nom)
        o.append("  invocables.EnregistrerClasse(%s::Nom, %s);" % (it.nom, texte_cpp(it.classe)))
        o.append("}")
        o += ["", "}  // namespace kc", ""]
        return "\n".join(o)

    def entete(self):
        s = self.src
        o = ["// Generated by codegen/kcsoap.py from %s: do not edit." % s.nom_fichier, "#pragma once", "",
             "#include <cstdint>", "#include <string>", "#include <string_view>", "#include <vector>", "",
             '#include "core/base/Guid.h"', '#include "webservice/TypesSoap.h"']
        for e in s.entetes:
            o.append('#include "%s"' % e)
        o += ["", "namespace kc {", "",
              "// The service namespace: every type and interface of the web service lives in it.",
              "inline constexpr std::string_view kEspaceServiceSvcW = %s;" % texte_cpp(s.espace), ""]
        for t in s.ordre:
            if t.entete:
                continue
            if t.genre == "Simple":
                o.append("struct %s_Marque;" % t.nom)
                o.append("using %s = TSimpleSoap<%s, %s_Marque>;" % (t.nom, t.base.cpp, t.nom))
            elif t.genre == "Enumeration":
                o.append("enum class %s : uint8_t { %s };" % (t.nom, ", ".join(t.valeurs)))
            elif t.genre == "Tableau":
                o.append("using %s = std::vector<%s>;" % (t.nom, t.element.cpp))
            elif t.genre == "Structure":
                o.append("struct %s {" % t.nom)
                for n, ty in t.champs:
                    o.append("  %s %s{};" % (ty.cpp, n))
                o.append("  bool operator==(const %s&) const = default;" % t.nom)
                o.append("};")
        o += ["", "// What the SOAP run time knows of each type: kind, XML name, bounds,",
              "// values, items, fields."]
        for t in s.ordre:
            o += self.info_type(t)
        o += ["", "// The registration procedure of each interface's unit (its own generated",
              "// source; the interface's class is in its own header, %s)." % self.chemin_interface("<Port>")]
        for it in s.interfaces:
            o.append("void %s();" % it.procedure)
        o += ["", "// The master registration: the shared types, then every unit in the order of",
              "// the ports of the WSDL document. Running it again changes nothing.",
              "void EnregistrerInterfacesSvcW();", "", "}  // namespace kc", ""]
        return "\n".join(o)

    def info_type(self, t):
        o = ["template <>", "struct TInfoSoap<%s> {" % t.cpp]
        if t.genre == "Simple":
            o.append("  static constexpr TGenreSoap Genre = TGenreSoap::Simple;")
            o.append("  using Base = %s;" % t.base.cpp)
            if t.min is not None:
                o.append("  static constexpr bool Borne = true;")
                o.append("  static constexpr int64_t Min = %d;" % t.min)
                o.append("  static constexpr int64_t Max = %d;" % t.max)
            else:
                o.append("  static constexpr bool Borne = false;")
        elif t.genre == "Enumeration":
            o.append("  static constexpr TGenreSoap Genre = TGenreSoap::Enumeration;")
            o.append("  static constexpr std::string_view Valeurs[] = {%s};" % ", ".join(texte_cpp(v) for v in t.valeurs))
        elif t.genre == "Tableau":
            o.append("  static constexpr TGenreSoap Genre = TGenreSoap::Tableau;")
            o.append("  using Element = %s;" % t.element.cpp)
            o.append("  static constexpr std::string_view NomElement = %s;" % texte_cpp(t.nom_element))
        elif t.genre == "Structure":
            o.append("  static constexpr TGenreSoap Genre = TGenreSoap::Structure;")
            o.append("  template <class O, class V>")
            o.append("  static void Champs(O& objet, V&& visiteur) {")
            for n, _ in t.champs:
                o.append("    visiteur(%s, objet.%s);" % (texte_cpp(n), n))
            if not t.champs:
                o.append("    (void)objet; (void)visiteur;")
            o.append("  }")
        o.append("  static constexpr std::string_view NomXml = %s;" % texte_cpp(t.xml))
        o.append("  static constexpr std::string_view NomCpp = %s;" % texte_cpp(t.nom))
        o.append("};")
        return o

    def source_cpp(self):
        """The shared unit: the master registration."""
        s = self.src
        o = ["// Generated by codegen/kcsoap.py from %s: do not edit." % s.nom_fichier,
             '#include "%s"' % self.inclusion, "", '#include "webservice/RuntimeSoap.h"', "", "namespace kc {", ""]
        o.append("void EnregistrerInterfacesSvcW() {")
        o.append("  auto& types = TRegistreTypesSoap::Instance();")
        o.append("  // The duration alias takes its own name before the plain double gets its")
        o.append("  // standard one back.")
        o.append("  types.Desenregistrer<double>();")
        duree = [t for t in s.partages if t.genre == "Simple" and t.base.nom.lower() == "double"][:1]
        for t in duree:
            o.append("  types.Enregistrer<%s>(kEspaceServiceSvcW, %s);" % (t.cpp, texte_cpp(t.xml)))
        o.append("  types.Enregistrer<double>(kEspaceXmlSchema, \"double\");")
        for t in s.partages:
            if t not in duree:
                o.append("  types.Enregistrer<%s>(kEspaceServiceSvcW, %s);" % (t.cpp, texte_cpp(t.xml)))
        o.append("  static constexpr void (*kUnites[])() = {")
        for it in s.interfaces:
            o.append("      &%s," % it.procedure)
        o.append("  };")
        o.append("  for (auto unite : kUnites) unite();")
        o.append("}")
        o += ["", "}  // namespace kc", ""]
        return "\n".join(o)

    def interface_cpp(self, it):
        o = []
        nom = it.nom
        for k, op in enumerate(it.operations):
            parts = ", ".join("{%s, %s, %s}" % (texte_cpp(n), "true" if m in ("out", "var") else "false",
                                                 "true" if m != "out" else "false") for n, m, _ in op.parametres)
            o.append("const TPartieSoap kParties%s_%d[] = {%s};" % (nom, k, parts or "{}"))
        o.append("const TOperationSoap kOperations%s[] = {" % nom)
        for k, op in enumerate(it.operations):
            o.append("    {%s, kParties%s_%d, %d, %s}," % (texte_cpp(op.nom), nom, k, len(op.parametres),
                                                       "true" if op.resultat else "false"))
        if not it.operations:
            o.append("    {}")
        o.append("};")
        o.append("")
        o.append("void Appeler%s(IInvocableSoap& objet, size_t operation, TLecteurAppelSoap& lecteur, "
                 "TEcrivainReponseSoap& ecrivain) {" % nom)
        if not it.operations:
            o.append("  (void)objet; (void)lecteur; (void)ecrivain;")
            o.append("  throw ESoapErreur(\"opération inconnue (\" + std::to_string(operation) + \")\");")
        else:
            o.append("  auto* p = dynamic_cast<%s*>(&objet);" % nom)
            o.append("  if (!p) throw ESoapErreur(\"l'objet n'implémente pas %s\");" % nom)
            o.append("  auto& o = *p;")
            o.append("  switch (operation) {")
            for k, op in enumerate(it.operations):
                o.append("    case %d: {" % k)
                for n, m, t in op.parametres:
                    if m == "out":
                        o.append("      %s %s{};" % (t.cpp, n))
                    else:
                        o.append("      auto %s = lecteur.Lire<%s>(%s);" % (n, t.cpp, texte_cpp(n)))
                appel = "o.%s(%s)" % (op.nom, ", ".join(n for n, _, _ in op.parametres))
                if op.resultat:
                    o.append("      auto resultat = %s;" % appel)
                    o.append("      ecrivain.Ecrire(\"return\", resultat);")
                else:
                    o.append("      %s;" % appel)
                for n, m, t in op.parametres:
                    if m in ("out", "var"):
                        o.append("      ecrivain.Ecrire(%s, %s);" % (texte_cpp(n), n))
                o.append("      return;")
                o.append("    }")
            o.append("  }")
            o.append("  throw ESoapErreur(\"opération inconnue (\" + std::to_string(operation) + \")\");")
        o.append("}")
        o.append("")
        o.append("const TInterfaceSoap kInterface%s{%s::Nom, %s::IID, %s, kOperations%s, %d, &Appeler%s};" % (
            nom, nom, nom, texte_cpp(it.port), nom, len(it.operations), nom))
        o.append("")
        return o


# ---------------------------------------------------------------------------
# JSON description (for the WSDL documents and pages)

def description(src):
    def ref(t):
        return {"nom": t.xml, "espace": t.espace or src.espace}

    types = []
    for t in src.ordre:
        d = {"nom": t.nom, "genre": t.genre}
        if t.genre == "Simple":
            d["base"] = t.base.xml
            if t.min is not None:
                d["min"], d["max"] = t.min, t.max
        elif t.genre == "Enumeration":
            d["valeurs"] = t.valeurs
        elif t.genre == "Tableau":
            d["element"] = ref(t.element)
            d["nomElement"] = t.nom_element
        elif t.genre == "Structure":
            d["champs"] = [{"nom": n, "type": ref(ty)} for n, ty in t.champs]
        types.append(d)
    interfaces = []
    for it in src.interfaces:
        interfaces.append({
            "nom": it.nom, "guid": it.guid, "port": it.port, "classe": it.classe, "procedure": it.procedure,
            "types": [t.nom for t in it.types],
            "action": "urn:%s#%%operationName%%" % it.nom,
            "operations": [{
                "nom": op.nom,
                "parametres": [{"nom": n, "mode": m or "in", "type": ref(t)} for n, m, t in op.parametres],
                "resultat": ref(op.resultat) if op.resultat else None,
            } for op in it.operations],
        })
    services = [{"nom": n, "documentation": d, "documentationIT": dit, "interfaces": [i.nom for i in its]}
                for n, d, dit, its in src.services]
    return {"espace": src.espace, "partages": [t.nom for t in src.partages], "types": types,
            "interfaces": interfaces, "services": services}


def analyser_texte(texte, nom):
    src = Source(nom)
    Analyseur(decouper(texte, nom), src).analyser()
    verifier(src)
    return src


def lire_source(chemin):
    with open(chemin, encoding="utf-8") as f:
        texte = f.read()
    return analyser_texte(texte, os.path.basename(chemin))


def lire_table(chemin):
    """The golden table: ([(interface, count)] in order, total)."""
    lignes, total = [], None
    with open(chemin, encoding="utf-8") as f:
        for numero, ligne in enumerate(f, 1):
            mots = ligne.split("#", 1)[0].split()
            if not mots:
                continue
            if len(mots) != 2 or not mots[1].isdigit() or total is not None:
                raise ErreurSource("%s:%d: ligne attendue : INTERFACE NOMBRE, puis total NOMBRE" % (
                    os.path.basename(chemin), numero))
            if mots[0] == "total":
                total = int(mots[1])
            else:
                lignes.append((mots[0], int(mots[1])))
    if total is None or sum(n for _, n in lignes) != total:
        raise ErreurSource("%s: le total ne fait pas la somme des interfaces" % os.path.basename(chemin))
    return lignes, total


def verifier_table(src, chemin):
    """The declared operation counts against the golden table."""
    attendues, total = lire_table(chemin)
    declarees = {it.nom: it for it in src.interfaces}
    for nom, nombre in attendues:
        it = declarees.pop(nom, None)
        if it is None:
            raise ErreurSource("%s : interface de la table non déclarée" % nom)
        if len(it.operations) != nombre:
            raise ErreurSource("%s:%d: %s : %d opérations déclarées, %d dans la table" % (
                src.nom_fichier, it.ligne, nom, len(it.operations), nombre))
    for nom, it in declarees.items():
        raise ErreurSource("%s:%d: %s : interface absente de la table" % (src.nom_fichier, it.ligne, nom))
    return total


def generer(chemin, entete, source, inclusion, chemin_description=None, chemin_table=None):
    src = lire_source(chemin)
    if chemin_table:
        verifier_table(src, chemin_table)
    g = Generateur(src, inclusion)
    ecrire_si_change(entete, g.entete())
    ecrire_si_change(source, g.source_cpp())
    for it in src.interfaces:
        ecrire_si_change(chemin_interface(entete, it.port), g.entete_interface(it))
        ecrire_si_change(chemin_interface(source, it.port), g.source_interface(it))
    if chemin_description:
        ecrire_si_change(chemin_description, json.dumps(description(src), indent=1, ensure_ascii=False) + "\n")


def main(argv):
    if len(argv) in (2, 4) and argv[1] == "--ports" and (len(argv) == 2 or argv[2] == "--table"):
        # The build reads the per-interface files it must compile from this.
        try:
            src = lire_source(argv[0])
            if len(argv) == 4:
                verifier_table(src, argv[3])
        except ErreurSource as e:
            print("kcsoap: erreur: %s" % e, file=sys.stderr)
            return 1
        for it in src.interfaces:
            print(it.port)
        return 0
    return executer(argv, "Generates the web service's types, interfaces, dispatch and registration.", generer,
                    "kcsoap", [("--description", "chemin_description", "JSON description of the service"),
                     ("--table", "chemin_table", "golden table of the interfaces and their operation counts")])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
