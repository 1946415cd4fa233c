#!/usr/bin/env python3
"""Interface generator: reads one interface source (.idl, format in
codegen/README.md) and writes a C++ header and source:

- the enumerations, records and array types it declares;
- each interface as an abstract C++ struct with its IID and its methods in
  declared order (after QueryInterface, _AddRef and _Release), and a static
  InfoType() giving its type information;
- the type information (kinds, 32-bit sizes and field offsets, parameter
  flags, special rights) from which the service descriptions are built;
- per interface a proxy (every method packs its arguments into a call frame
  and calls its hub's Invoquer) and a dispatcher (replays a frame on an
  object).

Standard library only. Usage:
    kcidl.py SOURCE.idl --header OUT.h --source OUT.cpp --include INCLUDE/PATH.h
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kcparse import AnalyseurJetons, ErreurSource, decouper, ecrire_si_change, executer  # noqa: E402,F401


# ---------------------------------------------------------------------------
# Model

class Type:
    """A type: predefined, declared (enum, record, alias, interface, class)
    or anonymous (inline arrays)."""

    def __init__(self, genre, nom):
        self.genre = genre  # see GENRES below
        self.nom = nom
        self.cpp = nom
        self.taille = 4
        self.alignement = 4
        self.geres = False
        self.element = None
        self.nombre = 0
        self.valeurs = []
        self.champs = []
        self.guid = None
        self.methodes = []
        self.base = None
        self.entete = None
        self.externe = False
        self.info = None  # C++ expression of its TInfoTypeService address
        self.ordinal = None
        self.flottant = None
        self.min = 0
        self.max = 0
        self.scalaire = False
        self.attributs = {}
        self.definition = None  # named arrays, sets, subranges: the C++ type named
        self.intervalle = False  # an ordinal subrange (min..max of its host)
        self.hote = None  # the enumeration of an enumeration subrange
        self.octets = 0  # sets: their stored bytes
        self.ordinaux = []  # enumerations: the ordinal of each value
        self.importe = False  # declared by an imported source
        self.constructeur = False  # information built in C++ (InfoTypeServiceDe<T>)


class Champ:
    def __init__(self, nom, type_, ligne):
        self.nom = nom
        self.type = type_
        self.ligne = ligne
        self.offset = 0


class Parametre:
    def __init__(self, nom, mode, type_, ouvert, attributs):
        self.nom = nom
        self.mode = mode  # "", "var", "const", "out"
        self.type = type_
        self.ouvert = ouvert  # open array of `type`
        self.attributs = attributs


class Methode:
    def __init__(self, nom, parametres, resultat, attributs, ligne):
        self.nom = nom
        self.parametres = parametres
        self.resultat = resultat
        self.attributs = attributs
        self.ligne = ligne


def predefini(noms, genre, cpp, taille, alignement=None, ordinal=None, flottant=None, mini=0, maxi=0, scalaire=True,
              info=None):
    t = Type(genre, noms[0])
    t.cpp = cpp
    t.taille = taille
    t.alignement = alignement if alignement is not None else taille
    t.ordinal = ordinal
    t.flottant = flottant
    t.min = mini
    t.max = maxi
    t.scalaire = scalaire
    t.info = "&infotype::" + (info or noms[0])
    t.geres = genre in ("Chaine", "ChaineLarge")
    return [(n.lower(), t) for n in noms]


PREDEFINIS = dict(
    predefini(["Boolean"], "Enumeration", "bool", 1, ordinal="Octet", maxi=1)
    + predefini(["ShortInt"], "Entier", "int8_t", 1, ordinal="OctetSigne", mini=-128, maxi=127)
    + predefini(["Byte"], "Entier", "uint8_t", 1, ordinal="Octet", maxi=255)
    + predefini(["SmallInt"], "Entier", "int16_t", 2, ordinal="MotSigne", mini=-32768, maxi=32767)
    + predefini(["Word"], "Entier", "uint16_t", 2, ordinal="Mot", maxi=65535)
    + predefini(["Integer", "LongInt"], "Entier", "int32_t", 4, ordinal="LongSigne", mini=-2**31, maxi=2**31 - 1)
    + predefini(["Cardinal", "LongWord"], "Entier", "uint32_t", 4, ordinal="LongNonSigne", maxi=2**32 - 1)
    + predefini(["Int64"], "Int64", "int64_t", 8)
    + predefini(["UInt64"], "Int64", "uint64_t", 8)
    + predefini(["Single"], "Flottant", "float", 4, flottant="Simple")
    + predefini(["Double"], "Flottant", "double", 8, flottant="Double")
    + predefini(["Extended"], "Flottant", "long double", 10, 8, flottant="Etendu")
    + predefini(["TDateTime"], "Flottant", "TDateTime", 8, flottant="Double", info="DateTime")
    + predefini(["TColor"], "Entier", "int32_t", 4, ordinal="LongSigne", mini=-2**31, maxi=2**31 - 1, info="Color")
    + predefini(["AnsiChar"], "Caractere", "char", 1, ordinal="Octet", maxi=255)
    + predefini(["Char", "WideChar"], "CaractereLarge", "char16_t", 2, ordinal="Mot", maxi=65535)
    + predefini(["string"], "Chaine", "std::string", 4, scalaire=False, info="String")
    + predefini(["WideString"], "ChaineLarge", "std::u16string", 4, scalaire=False)
    + predefini(["TGUID"], "Enregistrement", "TGUID", 16, 4, scalaire=False, info="Guid")
)

# Attributes this generator reads; names with a dot ("Soap.Action") belong to
# other generators and are kept without being checked.
ATTRIBUTS_CONNUS = {
    "methode": {"AutorisationsSpeciales"},
    "interface": set(),
    "parametre": set(),
    "type": {"TailleCpp"},
    "champ": set(),
}


class Source:
    def __init__(self, nom_fichier):
        self.nom_fichier = nom_fichier
        self.types = {}  # lower-case name -> Type
        self.ordre = []  # declared types, in order
        self.entetes = []
        self.anonymes = []
        self.valeurs = {}  # lower-case enumeration value -> [(enumeration, ordinal)]
        self.imports = []  # (generated header, Source) of the imported sources, in order
        self.fichiers = []  # every source file read (imports included)
        self.chemin = None  # absolute path of the source
        self.espace = None  # namespace of its generated information
        self.en_cours = []  # the sources being read, this one last (import cycles)


RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ---------------------------------------------------------------------------
# Parser

class Analyseur(AnalyseurJetons):
    def type_resultat(self):
        return self.reference_type()

    # attributes: [Nom = valeur, Autre.Nom = "texte"]
    def attributs(self, quoi):
        resultat = {}
        while self.accepter("["):
            while True:
                j = self.jetons[self.i]
                nom = self.ident()
                while self.accepter("."):
                    nom += "." + self.ident()
                valeur = True
                if self.accepter("="):
                    v = self.prendre()
                    if v.genre == "nombre":
                        valeur = int(v.valeur)
                    elif v.genre in ("texte", "ident", "guid"):
                        valeur = v.valeur
                    else:
                        self.erreur("valeur d'attribut attendue", v)
                if "." not in nom and nom not in ATTRIBUTS_CONNUS[quoi]:
                    self.erreur("attribut %s inconnu ici" % nom, j)
                resultat[nom] = valeur
                if not (self.accepter(",") or self.accepter(";")):
                    break
                if self.voir("]"):
                    break
            self.prendre("]")
        return resultat

    def declarer(self, t, jeton):
        cle = t.nom.lower()
        if cle in self.source.types or cle in PREDEFINIS:
            self.erreur("%s est déjà déclaré" % t.nom, jeton)
        self.source.types[cle] = t
        self.source.ordre.append(t)

    def type_nomme(self):
        j = self.jetons[self.i]
        nom = self.ident()
        t = self.source.types.get(nom.lower()) or PREDEFINIS.get(nom.lower())
        if t is None:
            self.erreur("type %s inconnu" % nom, j)
        return t

    def reference_type(self):
        if self.accepter("set"):
            self.prendre("of")
            return self.anonyme_ensemble(self.element_ensemble())
        if self.voir_intervalle():
            return self.intervalle()
        if self.accepter("array"):
            if self.accepter("["):
                bas = int(self.prendre(genre="nombre").valeur)
                self.prendre("..")
                haut = int(self.prendre(genre="nombre").valeur)
                self.prendre("]")
                if haut < bas:
                    self.erreur("bornes de tableau inversées")
                self.prendre("of")
                element = self.reference_type()
                if element.constructeur:
                    self.erreur("un tableau statique de %s (type externe) n'est pas pris en charge" % element.nom)
                return self.anonyme_tableau(element, haut - bas + 1)
            self.prendre("of")
            return self.anonyme_tableau(self.reference_type(), None)
        return self.type_nomme()

    def anonyme_tableau(self, element, nombre):
        t = Type("Tableau" if nombre is not None else "TableauDynamique", "")
        t.element = element
        t.nombre = nombre or 0
        # A dynamic array of Boolean holds one byte per element (0 or 1):
        # std::vector<bool> has no addressable elements.
        cpp_element = "uint8_t" if nombre is None and element.cpp == "bool" else element.cpp
        t.cpp = ("std::array<%s, %d>" % (element.cpp, nombre)) if nombre is not None else "std::vector<%s>" % cpp_element
        t.nom = "array"
        self.source.anonymes.append(t)
        return t

    # --- ordinal subranges and sets

    def voir_intervalle(self):
        """A subrange starts with a number, or with a name followed by ".."."""
        j = self.jetons[self.i]
        return j.genre == "nombre" or (j.genre == "ident" and self.jetons[self.i + 1].genre == "point2")

    def borne(self):
        """A bound of a subrange: (ordinal, enumeration or None)."""
        j = self.jetons[self.i]
        if j.genre == "nombre":
            self.i += 1
            return int(j.valeur), None
        nom = self.ident()
        trouves = self.source.valeurs.get(nom.lower(), [])
        if not trouves:
            self.erreur("valeur d'énumération %s inconnue" % nom, j)
        if len(trouves) > 1:
            self.erreur("valeur %s de plusieurs énumérations" % nom, j)
        enumeration, ordinal = trouves[0]
        return ordinal, enumeration

    def intervalle(self):
        """An anonymous subrange a..b of integers or of one enumeration's
        values: the C++ type of its host, its own bounds."""
        j = self.jetons[self.i]
        bas, hote_bas = self.borne()
        self.prendre("..")
        haut, hote_haut = self.borne()
        if hote_bas is not hote_haut:
            self.erreur("bornes d'intervalle de types différents", j)
        if haut < bas:
            self.erreur("bornes d'intervalle inversées", j)
        if hote_bas is not None:
            t = Type("Enumeration", "")
            t.cpp = hote_bas.cpp
            t.taille = t.alignement = hote_bas.taille
            t.ordinal = hote_bas.ordinal
        else:
            for cpp, taille, ordinal, mini, maxi in (
                    ("uint8_t", 1, "Octet", 0, 255), ("int8_t", 1, "OctetSigne", -128, 127),
                    ("uint16_t", 2, "Mot", 0, 65535), ("int16_t", 2, "MotSigne", -32768, 32767),
                    ("uint32_t", 4, "LongNonSigne", 0, 2**32 - 1), ("int32_t", 4, "LongSigne", -2**31, 2**31 - 1)):
                if mini <= bas and haut <= maxi:
                    break
            else:
                self.erreur("intervalle hors des entiers de 32 bits", j)
            t = Type("Entier", "")
            t.cpp, t.taille, t.alignement, t.ordinal = cpp, taille, taille, ordinal
        t.hote = hote_bas
        t.intervalle = True
        t.min, t.max = bas, haut
        t.scalaire = True
        t.nom = "intervalle"
        self.source.anonymes.append(t)
        return t

    def element_ensemble(self):
        """The element type of a set: an enumeration, Boolean, Byte, or a
        subrange (named or written a..b) of ordinals 0..255."""
        j = self.jetons[self.i]
        t = self.intervalle() if self.voir_intervalle() else self.type_nomme()
        if t.genre not in ("Enumeration", "Entier"):
            self.erreur("un ensemble porte sur une énumération ou un intervalle, pas sur %s" % (t.nom or t.cpp), j)
        if t.min < 0 or t.max > 255:
            self.erreur("les éléments d'un ensemble sont les ordinaux 0..255 (%s : %d..%d)" % (
                t.nom, t.min, t.max), j)
        return t

    def anonyme_ensemble(self, element):
        t = Type("Ensemble", "set")
        t.element = element
        t.min, t.max = element.min, element.max
        octets = t.max // 8 - t.min // 8 + 1
        # 32-bit memory: a set of 3 bytes takes 4; 1, 2 and 4 bytes are
        # aligned on their size, longer sets on bytes.
        t.taille = 4 if octets == 3 else octets
        t.alignement = t.taille if t.taille in (1, 2, 4) else 1
        t.octets = octets
        t.scalaire = t.taille <= 4
        t.cpp = "EnumSet<%s, %d, %d>" % (element.cpp, t.min, t.max)
        self.source.anonymes.append(t)
        return t

    def analyser(self):
        while not self.voir(genre="fin"):
            attributs = self.attributs("type") if self.voir("[") else {}
            j = self.jetons[self.i]
            if self.accepter("enum"):
                self.enumeration(j)
            elif self.accepter("record"):
                self.enregistrement(j)
            elif self.accepter("type"):
                self.alias(j)
            elif self.accepter("interface"):
                self.interface(j, attributs)
            elif self.accepter("external"):
                self.externe(j, attributs)
            elif self.accepter("import"):
                self.importer(j)
            else:
                self.erreur("déclaration attendue (enum, record, type, interface, external, import)")

    def importer(self, j):
        """import "dir/NAME.idl"; (path from the project root): the source's
        declarations become usable here; its generated header is included."""
        chemin = self.texte()
        self.prendre(";")
        absolu = os.path.normpath(os.path.join(RACINE, chemin))
        if not chemin.endswith(".idl") or not os.path.isfile(absolu):
            self.erreur("source importée introuvable : %s" % chemin, j)
        en_cours = self.source.en_cours
        if absolu in en_cours:
            self.erreur("import circulaire de %s" % chemin, j)
        autre = lire_source(absolu, en_cours + [absolu])
        dossier, nom = os.path.split(os.path.relpath(absolu, RACINE))
        entete = "%s/%s_idl.h" % (dossier.replace(os.sep, "/"), os.path.splitext(nom)[0])
        if any(e == entete for e, _ in self.source.imports):
            return
        self.source.imports.append((entete, autre))
        for f in autre.fichiers:
            if f not in self.source.fichiers:
                self.source.fichiers.append(f)
        for t in autre.ordre:
            cle = t.nom.lower()
            if cle in self.source.types:
                if self.source.types[cle] is t:
                    continue
                self.erreur("%s importé est déjà déclaré" % t.nom, j)
            self.source.types[cle] = t
        for v, liste in autre.valeurs.items():
            for e in liste:
                if e not in self.source.valeurs.setdefault(v, []):
                    self.source.valeurs[v].append(e)

    def enumeration(self, j):
        t = Type("Enumeration", self.ident())
        self.valeurs_enumeration(t)
        self.prendre(";")
        self.declarer(t, j)
        self.noter_valeurs(t)

    def valeurs_enumeration(self, t):
        """(A, B, C = 8, D): ordinals from 0, each one more than the previous
        unless given; they must increase. Sets the size from the largest."""
        j = self.jetons[self.i]
        self.prendre("(")
        while True:
            t.valeurs.append(self.ident())
            ordinal = t.ordinaux[-1] + 1 if t.ordinaux else 0
            if self.accepter("="):
                ordinal = int(self.prendre(genre="nombre").valeur)
                if ordinal < 0 or (t.ordinaux and ordinal <= t.ordinaux[-1]):
                    self.erreur("les ordinaux d'une énumération croissent à partir de 0", j)
            t.ordinaux.append(ordinal)
            if not self.accepter(","):
                break
        self.prendre(")")
        t.min, t.max = t.ordinaux[0], t.ordinaux[-1]
        self.taille_enumeration(t)

    @staticmethod
    def taille_enumeration(t):
        t.taille = 1 if t.max < 256 else 2 if t.max < 65536 else 4
        t.alignement = t.taille
        t.ordinal = {1: "Octet", 2: "Mot", 4: "LongSigne"}[t.taille]
        t.scalaire = True

    def noter_valeurs(self, t):
        vus = set()
        for v, ordinal in zip(t.valeurs, t.ordinaux):
            if v.lower() in vus:
                self.erreur("valeur %s en double dans %s" % (v, t.nom))
            vus.add(v.lower())
            self.source.valeurs.setdefault(v.lower(), []).append((t, ordinal))

    def enregistrement(self, j):
        t = Type("Enregistrement", self.ident())
        t.scalaire = False
        while not self.accepter("end"):
            self.attributs("champ")
            jc = self.jetons[self.i]
            noms = [self.ident()]
            while self.accepter(","):
                noms.append(self.ident())
            self.prendre(":")
            ty = self.reference_type()
            self.prendre(";")
            for n in noms:
                if any(c.nom.lower() == n.lower() for c in t.champs):
                    self.erreur("champ %s en double" % n, jc)
                t.champs.append(Champ(n, ty, jc.ligne))
        self.prendre(";")
        self.declarer(t, j)

    def alias(self, j):
        nom = self.ident()
        self.prendre("=")
        cible = self.reference_type()
        self.prendre(";")
        if cible.nom not in ("array", "set", "intervalle") or cible not in self.source.anonymes:
            self.erreur("seuls les tableaux, les ensembles et les intervalles peuvent être nommés par type", j)
        cible.nom = nom
        cible.definition = cible.cpp
        cible.cpp = nom
        self.source.anonymes.remove(cible)
        t = cible
        self.declarer(t, j)

    def externe(self, j, attributs=None):
        if self.accepter("interface"):
            t = Type("Interface", self.ident())
            t.cpp = "Intf<%s>" % t.nom
        elif self.accepter("class"):
            t = Type("Classe", self.ident())
            t.cpp = "%s*" % t.nom
            t.scalaire = True
        elif self.accepter("enum"):
            t = self.enumeration_externe()
        elif self.accepter("type"):
            t = self.alias_externe()
        elif self.accepter("record"):
            # A value type declared in C++ (a described record, a fixed
            # string, a week set...): its information comes from
            # InfoTypeServiceDe<T> (core/rpc/InfoTypeServiceNatif.h).
            t = Type("Enregistrement", self.ident())
            t.scalaire = False
            t.constructeur = True
            t.taille = None
            t.info = "InfoTypeServiceDe<%s>()" % t.nom
        else:
            self.erreur("interface, class, enum, type ou record attendu après external")
        self.prendre("from")
        t.entete = self.prendre(genre="texte").valeur
        self.prendre(";")
        t.externe = True
        t.attributs = attributs or {}
        if "TailleCpp" in t.attributs and not (t.genre == "Enumeration" or t.intervalle):
            self.erreur("TailleCpp ne vaut que pour une énumération ou un intervalle externes", j)
        if t.entete not in self.source.entetes:
            self.source.entetes.append(t.entete)
        self.declarer(t, j)
        if t.genre == "Enumeration":
            self.noter_valeurs(t)

    def enumeration_externe(self):
        """external enum E (A, B, C) from "h": its values (as in enum);
        external enum E = 0..8 from "h": its ordinal bounds only."""
        j = self.jetons[self.i]
        t = Type("Enumeration", self.ident())
        if self.accepter("="):
            t.min = int(self.prendre(genre="nombre").valeur)
            self.prendre("..")
            t.max = int(self.prendre(genre="nombre").valeur)
            if t.min < 0 or t.max < t.min:
                self.erreur("bornes d'énumération invalides", j)
            self.taille_enumeration(t)
        else:
            self.valeurs_enumeration(t)
        return t

    def alias_externe(self):
        """external type N = set of ... from "h": a set or a subrange declared
        in C++; the generated source checks that it is the same C++ type."""
        j = self.jetons[self.i]
        nom = self.ident()
        self.prendre("=")
        t = self.reference_type()
        if t.nom not in ("set", "intervalle") or t not in self.source.anonymes:
            self.erreur("external type : un ensemble ou un intervalle", j)
        self.source.anonymes.remove(t)
        t.nom = nom
        t.definition = t.cpp
        t.cpp = nom
        return t

    def interface(self, j, attributs):
        t = Type("Interface", self.ident())
        t.cpp = "Intf<%s>" % t.nom
        t.attributs = attributs
        t.scalaire = False
        if self.accepter("("):
            jb = self.jetons[self.i]
            base = self.ident()
            self.prendre(")")
            if base.lower() != "iinterface":
                b = self.source.types.get(base.lower())
                if b is None or b.genre != "Interface" or b.externe:
                    self.erreur("interface de base %s inconnue" % base, jb)
                t.base = b
        self.prendre("=")
        t.guid = self.prendre(genre="guid").valeur.upper()
        self.declarer(t, j)  # usable by its own methods
        noms = set(m.nom.lower() for m in (t.base.toutes_methodes() if t.base else []))
        while not self.accepter("end"):
            attrs = self.attributs("methode") if self.voir("[") else {}
            jm, nom, parametres, resultat = self.routine(
                noms, "méthode", "procedure ou function attendu", "result", lambda p: p.nom)
            t.methodes.append(Methode(nom, parametres, resultat, attrs, jm.ligne))
        self.prendre(";")

        def toutes(self_=t):
            return (self_.base.toutes_methodes() if self_.base else []) + self_.methodes

        t.toutes_methodes = toutes

    def parametres(self):
        attrs = self.attributs("parametre") if self.voir("[") else {}
        mode = self.mode_parametre()
        noms = self.noms_parametres()
        ouvert = False
        if self.voir("array") and self.jetons[self.i + 1].valeur.lower() == "of":
            self.prendre("array")
            self.prendre("of")
            ouvert = True
            ty = self.type_nomme()
        else:
            ty = self.reference_type()
        return [Parametre(n, mode, ty, ouvert, attrs) for n in noms]


# ---------------------------------------------------------------------------
# 32-bit layout of the types (what the descriptions carry)

def disposer(t, en_cours=None):
    """Sets taille, alignement and geres of a declared or anonymous type."""
    en_cours = en_cours or set()
    if getattr(t, "_dispose", False) or t.info and t.info.startswith("&infotype::") or t.importe or (
            t.constructeur and t.externe):
        return
    if id(t) in en_cours:
        raise ErreurSource("type %s récursif" % t.nom)
    en_cours.add(id(t))
    if t.genre == "Enregistrement":
        for c in t.champs:
            disposer(c.type, en_cours)
        if any(c.type.constructeur for c in t.champs):
            # A field whose layout only C++ knows: the record's information
            # is built in C++ from its description, as the external ones.
            t.constructeur = True
            t.taille = None
            t.info = "InfoTypeServiceDe<%s>()" % t.cpp
            t._dispose = True
            en_cours.discard(id(t))
            return
        offset = 0
        alignement = 1
        geres = False
        for c in t.champs:
            a = min(c.type.alignement, 8)
            offset = (offset + a - 1) // a * a
            c.offset = offset
            offset += c.type.taille
            alignement = max(alignement, a)
            geres = geres or c.type.geres
        t.alignement = alignement
        t.taille = (offset + alignement - 1) // alignement * alignement
        t.geres = geres
    elif t.genre == "Tableau":
        disposer(t.element, en_cours)
        if t.element.constructeur:
            raise ErreurSource("un tableau statique de %s n'est pas pris en charge" % t.element.nom)
        t.taille = t.element.taille * t.nombre
        t.alignement = t.element.alignement
        t.geres = t.element.geres
    elif t.genre == "TableauDynamique":
        disposer(t.element, en_cours)
        t.taille, t.alignement, t.geres = 4, 4, True
    elif t.genre == "Interface":
        t.taille, t.alignement, t.geres = 4, 4, True
    elif t.genre == "Classe":
        t.taille, t.alignement, t.geres = 4, 4, False
    t._dispose = True
    en_cours.discard(id(t))


# ---------------------------------------------------------------------------
# C++ output

def ident_cpp(t):
    return re.sub(r"[^A-Za-z0-9_]", "_", t)


def texte_cpp(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Generateur:
    def __init__(self, source, inclusion, espace):
        self.s = source
        self.inclusion = inclusion
        self.espace = espace
        self.numero = 0

    def nommer_infos(self):
        for t in self.s.ordre + self.s.anonymes:
            if t.info is None:
                anonyme = {"array": "tableau", "set": "ensemble", "intervalle": "intervalle"}.get(t.nom)
                if anonyme:
                    self.numero += 1
                    t.info = "&kType_%s%d" % (anonyme, self.numero)
                else:
                    t.info = "&kType_%s" % ident_cpp(t.nom)

    def type_parametre(self, p):
        t = p.type
        if p.ouvert:
            return "std::span<%s%s>" % ("const " if p.mode in ("", "const") else "", t.cpp)
        if p.mode in ("var", "out"):
            return "%s&" % t.cpp
        if t.scalaire:
            return t.cpp
        return "const %s&" % t.cpp

    def signature(self, m):
        params = ", ".join("%s %s" % (self.type_parametre(p), p.nom) for p in m.parametres)
        resultat = m.resultat.cpp if m.resultat else "void"
        return "%s %s(%s)" % (resultat, m.nom, params)

    # --- header
    def entete(self):
        o = []
        o.append("#pragma once")
        o.append("// Generated by codegen/kcidl.py from %s. Do not edit." % self.s.nom_fichier)
        o.append("")
        for inc in ("array", "cstdint", "span", "string", "vector"):
            o.append("#include <%s>" % inc)
        o.append("")
        o.append('#include "core/base/DateTime.h"')
        if any(t.genre == "Ensemble" for t in self.s.ordre + self.s.anonymes):
            o.append('#include "core/base/EnumSet.h"')
            o.append('#include "core/stream/InfoType.h"')
        o.append('#include "core/rpc/InfoTypeInterface.h"')
        o.append('#include "core/object/Interface.h"')
        if any(t.genre in ("Enumeration", "Enregistrement") and not t.externe and not t.intervalle
               for t in self.s.ordre):
            o.append("")
            o.append("#include <boost/describe.hpp>")
        for e, _ in self.s.imports:
            o.append('#include "%s"' % e)
        for e in self.s.entetes:
            o.append('#include "%s"' % e)
        o.append("")
        o.append("namespace kc {")
        o.append("")
        interfaces = [t for t in self.s.ordre if t.genre == "Interface" and not t.externe]
        for t in interfaces:
            o.append("struct %s;" % t.nom)
        if interfaces:
            o.append("")
        for t in self.s.ordre:
            if t.externe:
                continue
            if t.genre == "Enumeration" and not t.intervalle:
                valeurs = [v if o == (t.ordinaux[i - 1] + 1 if i else 0) else "%s = %d" % (v, o)
                           for i, (v, o) in enumerate(zip(t.valeurs, t.ordinaux))]
                o.append("enum class %s : %s { %s };" % (
                    t.nom, {1: "uint8_t", 2: "uint16_t", 4: "uint32_t"}[t.taille], ", ".join(valeurs)))
                o.append("BOOST_DESCRIBE_ENUM(%s, %s)" % (t.nom, ", ".join(t.valeurs)))
                o.append("")
            elif t.genre == "Enregistrement":
                o.append("struct %s {" % t.nom)
                for c in t.champs:
                    o.append("  %s %s{};" % (c.type.cpp, c.nom))
                if not any(c.type.genre == "Flottant" and c.type.cpp == "long double" for c in t.champs):
                    o.append("  bool operator==(const %s&) const = default;" % t.nom)
                o.append("};")
                o.append("BOOST_DESCRIBE_STRUCT(%s, (), (%s))" % (t.nom, ", ".join(c.nom for c in t.champs)))
                o.append("")
            elif t.genre in ("Tableau", "TableauDynamique") or t.intervalle:
                o.append("using %s = %s;" % (t.nom, t.definition))
                o.append("")
            elif t.genre == "Ensemble":
                o.append("using %s = %s;" % (t.nom, t.definition))
                o.append("inline constexpr TInfoType kInfo%s = FaireInfoTypeEnsemble(%s, %d, %d);" % (
                    t.nom, texte_cpp(t.nom), t.min, t.max))
                o.append("")
            elif t.genre == "Interface":
                base = t.base.nom if t.base else "IInterface"
                o.append("struct %s : %s {" % (t.nom, base))
                o.append('  static constexpr TGUID IID = TGUID::Parse("%s");' % t.guid)
                o.append("  // Type information: methods, parameters and their types.")
                o.append("  static const TInfoTypeService& InfoType();")
                for m in t.methodes:
                    o.append("  virtual %s = 0;" % self.signature(m))
                o.append("};")
                o.append("")
        # What other sources importing this one refer to.
        exportes = [t for t in self.s.ordre + self.s.anonymes if self.definit_info(t)]
        if exportes:
            o.append("namespace %s {" % self.espace)
            for t in exportes:
                o.append("extern const TInfoTypeService %s;" % t.info[1:])
            for t in interfaces:
                o.append("extern const TInfoInterfaceType kInterface_%s;" % t.nom)
            o.append("}  // namespace %s" % self.espace)
            o.append("")
        o.append("}  // namespace kc")
        o.append("")
        return "\n".join(o)

    @staticmethod
    def definit_info(t):
        """Whether this source defines the type's information object."""
        return bool(t.info) and t.info.startswith("&k") and not t.importe

    # --- source
    def info_type(self, t, o, fait):
        if not self.definit_info(t) or id(t) in fait:
            return
        fait.add(id(t))
        for dep in ([t.element] if t.element else []) + [c.type for c in t.champs]:
            self.info_type(dep, o, fait)
        var = t.info[1:]
        champs = []
        if t.genre == "Enregistrement":
            o.append("const TInfoChampType kChamps_%s[] = {" % ident_cpp(t.nom))
            for c in t.champs:
                o.append('    {%s, %s, %d, [](void* r) -> void* { return &static_cast<%s*>(r)->%s; }},' % (
                    texte_cpp(c.nom), c.type.info, c.offset, t.cpp, c.nom))
            if not t.champs:
                o.append("    {},")
            o.append("};")
        init = {
            "Genre": "TypeGenre::%s" % t.genre,
            "Nom": texte_cpp(t.nom),
            "Taille": str(t.taille),
        }
        if t.ordinal:
            init["Ordinal"] = "TypeOrdinal::%s" % t.ordinal
        if t.genre in ("Enumeration", "Ensemble") or t.intervalle:
            # int32_t, as the 32-bit descriptions hold them (Cardinal bounds wrap).
            init["Min"] = str(t.min - 2**32 if t.min >= 2**31 else t.min)
            init["Max"] = str(t.max - 2**32 if t.max >= 2**31 else t.max)
        if t.element is not None:
            init["Element"] = t.element.info
        if t.genre == "Tableau":
            init["NombreElements"] = str(t.nombre)
        if t.genre == "Interface":
            init["Guid"] = "%s::IID" % t.nom
        if t.genre == "Enregistrement":
            if t.champs:
                init["Champs"] = "kChamps_%s" % ident_cpp(t.nom)
            init["ChampsGeres"] = "true" if t.geres else "false"
        if t.genre == "Interface" and not t.externe:
            init["Interface"] = "&kInterface_%s" % t.nom
        init["Natif"] = "NatifDe<%s>()" % t.cpp
        ordre = ["Genre", "Nom", "Taille", "Ordinal", "Flottant", "Min", "Max", "Element", "NombreElements",
                 "TailleElement", "Guid", "Champs", "ChampsGeres", "Interface", "Natif"]
        o.append("const TInfoTypeService %s{" % var)
        for k in ordre:
            if k in init:
                o.append("    .%s = %s," % (k, init[k]))
        o.append("};")
        o.append("")

    def drapeaux(self, p):
        d = []
        if p.mode == "var":
            d.append("dpVar")
        elif p.mode == "const":
            d.append("dpConst")
        elif p.mode == "out":
            d.append("dpSortie")
        if p.ouvert:
            d.append("dpTableau")
        if not d and p.type.genre == "Classe":
            d.append("dpAdresse")
        return " | ".join(d) if d else "0"

    def source_cpp(self):
        o = []
        o.append("// Generated by codegen/kcidl.py from %s. Do not edit." % self.s.nom_fichier)
        o.append('#include "%s"' % self.inclusion)
        o.append("")
        o.append('#include "core/rpc/CadreAppel.h"')
        o.append('#include "core/rpc/ConcentrateurInterface.h"')
        o.append('#include "core/rpc/InfoTypesDeBase.h"')
        if any(t.constructeur for t in self.s.types.values()):
            o.append('#include "core/rpc/InfoTypeServiceNatif.h"')
        o.append("")
        o.append("#include <type_traits>")
        o.append("")
        o.append("namespace kc {")
        o.append("namespace %s {" % self.espace)
        o.append("")
        interfaces = [t for t in self.s.ordre if t.genre == "Interface" and not t.externe]
        # Declarations first: interfaces refer to each other.
        for t in self.s.ordre + self.s.anonymes:
            if self.definit_info(t):
                o.append("extern const TInfoTypeService %s;" % t.info[1:])
        for t in interfaces:
            o.append("extern const TInfoInterfaceType kInterface_%s;" % t.nom)
        o.append("")
        for t in self.s.ordre:
            if t.externe and t.genre == "Enumeration":
                # What the source says of an enumeration declared elsewhere.
                # [TailleCpp = N]: the C++ type is wider than what travels;
                # the low bytes travel (little-endian platform).
                taille_cpp = int(t.attributs.get("TailleCpp", t.taille))
                o.append("static_assert(sizeof(%s) == %d, \"%s: %d byte(s) in the interface source\");" % (
                    t.nom, taille_cpp, t.nom, taille_cpp))
                for v, ordinal in zip(t.valeurs, t.ordinaux):
                    o.append("static_assert(static_cast<long long>(%s::%s) == %d);" % (t.nom, v, ordinal))
                o.append("")
            elif t.externe and t.definition and "TailleCpp" in t.attributs:
                # A wider C++ integer: its low bytes travel.
                o.append("static_assert(std::is_integral_v<%s> && sizeof(%s) == %d, \"%s: %d byte(s) in the interface "
                         "source\");" % (t.nom, t.nom, int(t.attributs["TailleCpp"]), t.nom, int(t.attributs["TailleCpp"])))
            elif t.externe and t.definition and t.genre == "Ensemble":
                # A stored set may be declared over whole bytes (0..8N-1):
                # same element and first ordinal, at least the source's last;
                # its low bytes travel.
                o.append("static_assert(std::is_same_v<%s::Element, %s> && %s::Premier == %d && %s::Dernier >= %d, "
                         "\"%s: another type in the interface source\");" % (
                             t.nom, t.element.cpp, t.nom, t.min, t.nom, t.max, t.nom))
            elif t.externe and t.definition:
                o.append("static_assert(std::is_same_v<%s, %s>, \"%s: another type in the interface source\");" % (
                    t.nom, t.definition, t.nom))
        for t in self.s.anonymes + self.s.ordre:
            if t.genre == "Ensemble" and t.externe:
                # Declared elsewhere: the bytes that travel, or the 32-bit memory size.
                o.append("static_assert(sizeof(%s) == %d || sizeof(%s) == %d);" % (t.cpp, t.octets, t.cpp, t.taille))
            elif t.genre == "Ensemble":
                # Our value holds the stored bytes; a set of 3 takes 4 on the 32-bit platform.
                o.append("static_assert(sizeof(%s) == %d);" % (t.cpp, t.octets))
        fait = set()
        for t in self.s.ordre + self.s.anonymes:
            self.info_type(t, o, fait)
        for t in interfaces:
            self.interface_cpp(t, o)
        o.append("}  // namespace %s" % self.espace)
        o.append("")
        for t in interfaces:
            o.append("const TInfoTypeService& %s::InfoType() { return %s::kType_%s; }" % (t.nom, self.espace, t.nom))
        o.append("")
        o.append("}  // namespace kc")
        o.append("")
        return "\n".join(o)

    def interface_cpp(self, t, o):
        methodes = t.toutes_methodes()
        n = t.nom
        for m in methodes:
            if m.parametres:
                o.append("const TInfoParametreType kParametres_%s_%s[] = {" % (n, m.nom))
                for p in m.parametres:
                    ouvert = ("NatifDe<%s>()" % self.type_parametre(p)) if p.ouvert else "nullptr"
                    o.append("    {%s, %s, %s, %s}," % (texte_cpp(p.nom), self.drapeaux(p), p.type.info, ouvert))
                o.append("};")
        o.append("const TInfoMethodeType kMethodes_%s[] = {" % n)
        for m in methodes:
            o.append("    {%s, %s, %s, %d}," % (
                texte_cpp(m.nom), m.resultat.info if m.resultat else "nullptr",
                ("kParametres_%s_%s" % (n, m.nom)) if m.parametres else "{}",
                int(m.attributs.get("AutorisationsSpeciales", 0))))
        if not methodes:
            o.append("    {},")
        o.append("};")
        o.append("")
        # Proxy
        o.append("class TProxy%s final : public %s {" % (n, n))
        o.append(" public:")
        o.append("  explicit TProxy%s(TConcentrateurDInterface* hub) : FHub(hub) {}" % n)
        o.append("  ~TProxy%s() override = default;" % n)
        o.append("  HRESULT QueryInterface(const TGUID& iid, void** obj) override {")
        o.append("    return generation::ProxyQueryInterface(FHub, this, iid, obj);")
        o.append("  }")
        o.append("  int32_t _AddRef() override { return generation::ProxyAddRef(FHub, this); }")
        o.append("  int32_t _Release() override { return generation::ProxyRelease(FHub, this); }")
        for i, m in enumerate(methodes):
            o.append("  %s override {" % self.signature(m))
            valeurs = []
            if m.resultat:
                o.append("    %s Result{};" % m.resultat.cpp)
                valeurs.append("&Result")
            for p in m.parametres:
                valeurs.append("generation::Adresse(%s)" % p.nom)
            if valeurs:
                o.append("    void* valeurs[] = {%s};" % ", ".join(valeurs))
                o.append("    TCadreAppel cadre(this, valeurs);")
            else:
                o.append("    TCadreAppel cadre(this, {});")
            o.append("    FHub->Invoquer(%d, cadre);" % (i + 3))
            if m.resultat:
                o.append("    return Result;")
            o.append("  }")
        o.append("")
        o.append(" private:")
        o.append("  TConcentrateurDInterface* FHub;")
        o.append("};")
        o.append("")
        # Dispatcher
        o.append("void Dispatcher%s(IInterface* cible, int32_t indice, TCadreAppel& cadre) {" % n)
        o.append("  if (generation::DispatcherIInterface(cible, indice, cadre)) return;")
        if methodes:
            o.append("  auto* objet = static_cast<%s*>(cible);" % n)
            o.append("  switch (indice) {")
            for i, m in enumerate(methodes):
                k = 1 if m.resultat else 0
                args = []
                for j, p in enumerate(m.parametres):
                    ty = self.type_parametre(p)
                    base = ty[:-1] if ty.endswith("&") else ty
                    base = base[6:] if base.startswith("const ") else base
                    args.append("cadre.A<%s>(%d)" % (base, j + k))
                appel = "objet->%s(%s)" % (m.nom, ", ".join(args))
                if m.resultat:
                    appel = "cadre.A<%s>(0) = %s" % (m.resultat.cpp, appel)
                o.append("    case %d:" % (i + 3))
                o.append("      %s;" % appel)
                o.append("      return;")
            o.append("  }")
        o.append('  generation::MethodeInconnue("%s", indice);' % n)
        o.append("}")
        o.append("")
        o.append("IInterface* CreerProxy%s(TConcentrateurDInterface* hub) { return new TProxy%s(hub); }" % (n, n))
        o.append("void DetruireProxy%s(IInterface* proxy) { delete static_cast<TProxy%s*>(proxy); }" % (n, n))
        o.append("")
        o.append("const TInfoInterfaceType kInterface_%s{" % n)
        o.append("    .Methodes = kMethodes_%s," % n if methodes else "    .Methodes = {},")
        o.append("    .CreerProxy = CreerProxy%s," % n)
        o.append("    .DetruireProxy = DetruireProxy%s," % n)
        o.append("    .Dispatcher = Dispatcher%s," % n)
        o.append("};")
        o.append("")


def lire_source(chemin, en_cours=None):
    """Parses one source (and the sources it imports) and lays out and names
    its types. The types of an imported source name their information in
    that source's namespace."""
    chemin = os.path.abspath(chemin)
    if en_cours is None:
        _LUS.clear()
    elif chemin in _LUS:
        return _LUS[chemin]
    with open(chemin, encoding="utf-8") as f:
        texte = f.read()
    nom = os.path.basename(chemin)
    src = Source(nom)
    src.chemin = chemin
    src.fichiers = [chemin]
    src.en_cours = en_cours or [chemin]
    src.espace = "idl_" + ident_cpp(os.path.splitext(nom)[0])
    Analyseur(decouper(texte, nom), src).analyser()
    for t in src.ordre + src.anonymes:
        disposer(t)
    Generateur(src, None, src.espace).nommer_infos()
    _LUS[chemin] = src
    return src


_LUS = {}  # the sources read by one generation, by path: an import read twice is one source


def generer(chemin, entete, source, inclusion, depfile=None):
    src = lire_source(chemin)
    # Imported types refer to their own source's information.
    for _, autre in src.imports:
        marquer_importes(autre)
    g = Generateur(src, inclusion, src.espace)
    ecrire_si_change(entete, g.entete())
    ecrire_si_change(source, g.source_cpp())
    if depfile:
        # The sources read, for the build tool: editing an imported source
        # regenerates this one.
        ecrire_si_change(depfile, "%s: %s\n" % (
            entete.replace(" ", "\\ "), " ".join(f.replace(" ", "\\ ") for f in src.fichiers)))


def marquer_importes(src):
    for _, autre in src.imports:
        marquer_importes(autre)
    for t in src.ordre + src.anonymes:
        if t.importe:
            continue
        t.importe = True
        if t.info and t.info.startswith("&k"):
            t.info = "&%s::%s" % (src.espace, t.info[1:])


def main(argv):
    return executer(argv, "Generates C++ interfaces, descriptions, proxies and dispatchers.", generer, "kcidl",
                    [("--depfile", "depfile", "writes the sources read, as a make rule")])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
