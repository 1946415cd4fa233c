#!/usr/bin/env python3
"""Parameter-block generator: reads one block source (.blocs, format in
codegen/README.md) and writes a C++ header and source holding, for each block
X it declares:

- the read interface IParametresX (one getter per field, in field order) and
  the read-write interface IParametresXRW (one setter per field), with their
  GUIDs;
- the values class _TParametresX (base TParametresBloc, model/BlocParametres.h):
  its fields, getters, setters following the steps of a setter (unchanged
  value: nothing; rollback copy; store; record; notify), EcrireValeurs /
  LireValeurs, the rollback copy, InitialiserValeurs (declared defaults),
  AppliquerModification by setter index and the SQL declaration;
- the enumerations and sets the source declares, with the names of the
  enumerations' values.

Standard library only. Usage:
    kcblocs.py SOURCE.blocs --header OUT.h --source OUT.cpp --include INCLUDE/PATH.h
"""

import os
import re
import sys

from kcparse import ErreurSource, ecrire_si_change, executer


TYPES_DE_BASE = {
    "Boolean": "bool",
    "Integer": "int32_t",
    "Cardinal": "uint32_t",
    "string": "std::string",
    "TDateTime": "TDateTime",
    "IntegerArray": "std::vector<int32_t>",
}
PAR_VALEUR = {"bool", "int32_t", "uint32_t", "TDateTime"}

COLONNES = {
    "Chaine": ("TStructureChampChaine", 1),
    "Booleen": ("TStructureChampBoolean", 0),
    "Integer": ("TStructureChampInteger", 0),
    "Cardinal": ("TStructureChampCardinal", 0),
    "Reference": ("TStructureChampReference", 0),
    "Double": ("TStructureChampDouble", 0),
    "Date": ("TStructureChampDate", 0),
    "Domaine": ("TStructureChampDomaine", 0),
    "IntegerArray": ("TStructureChampIntegerDynArray", 0),
    "Couleur": ("TStructureChampCouleur", 0),
}

GUID = re.compile(r"\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}$")
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"


# ---------------------------------------------------------------------------
# Model

class Enumeration:
    def __init__(self, nom, type_cpp, valeurs, portee):
        self.nom = nom
        self.type_cpp = type_cpp
        self.valeurs = valeurs  # [(name, ordinal)]
        self.portee = portee    # enum class

    def cpp_valeur(self, nom):
        return "%s::%s" % (self.nom, nom) if self.portee else nom


class Indice:
    def __init__(self, nom, type_cpp, bas, haut):
        self.nom = nom
        self.type_cpp = type_cpp
        self.bas = bas
        self.haut = haut

    @property
    def taille(self):
        return self.haut - self.bas + 1


class Champ:
    def __init__(self, nom, type_cpp, indices, numero, cle, noms, defaut, ligne):
        self.nom = nom
        self.type_cpp = type_cpp
        self.indices = indices
        self.numero = numero    # setter index, None for a local field
        self.cle = cle
        self.noms = noms        # recorded parameter names (indexes then value)
        self.defaut = defaut
        self.ligne = ligne

    @property
    def local(self):
        return self.numero is None

    def type_stocke(self):
        t = self.type_cpp
        for i in reversed(self.indices):
            t = "std::array<%s, %d>" % (t, i.taille)
        return t


class Colonne:
    def __init__(self, nom, classe, arguments, expression):
        self.nom = nom
        self.classe = classe
        self.arguments = arguments
        self.expression = expression


class Bloc:
    def __init__(self, nom, ligne):
        self.nom = nom
        self.ligne = ligne
        self.guid_lecture = None
        self.guid_ecriture = None
        self.champs = []
        self.table = None
        self.colonnes = []
        self.lignes = None

    @property
    def lecture(self):
        return "IParametres" + self.nom

    @property
    def ecriture(self):
        return "IParametres" + self.nom + "RW"

    @property
    def classe(self):
        return "_TParametres" + self.nom


class Source:
    def __init__(self, nom):
        self.nom = nom
        self.inclusions = []
        self.inclusions_source = []  # included by the generated source only
        self.enumerations = []
        self.ensembles = []  # (name, enumeration)
        self.blocs = []
        self.par_valeur = set(PAR_VALEUR)


# ---------------------------------------------------------------------------
# Parser (one statement per line; "//" starts a comment outside texts)

def sans_commentaire(ligne):
    dans_texte = False
    i = 0
    while i < len(ligne):
        c = ligne[i]
        if c == '"' and (i == 0 or ligne[i - 1] != "\\"):
            dans_texte = not dans_texte
        elif not dans_texte and ligne.startswith("//", i):
            return ligne[:i]
        i += 1
    return ligne


def texte(s, ou):
    m = re.match(r'"((?:[^"\\]|\\.)*)"', s)
    if not m:
        raise ErreurSource("%s: texte entre guillemets attendu" % ou)
    return m.group(1), s[m.end():].lstrip()


class Analyseur:
    def __init__(self, source, texte_source):
        self.src = source
        self.lignes = texte_source.splitlines()
        self.bloc = None
        self.dans_sql = False

    def ou(self, n):
        return "%s:%d" % (self.src.nom, n)

    def analyser(self):
        for n, brute in enumerate(self.lignes, 1):
            ligne = sans_commentaire(brute).strip()
            if not ligne:
                continue
            mot, _, reste = ligne.partition(" ")
            reste = reste.strip()
            if self.bloc is None:
                self.hors_bloc(mot, reste, n)
            else:
                self.dans_bloc(mot, reste, n)
        if self.bloc is not None:
            raise ErreurSource("%s: bloc %s sans fin" % (self.ou(self.bloc.ligne), self.bloc.nom))
        return self.src

    def hors_bloc(self, mot, reste, n):
        if mot in ("inclure", "inclure_source"):
            chemin, fin = texte(reste, self.ou(n))
            if fin:
                raise ErreurSource("%s: texte en trop après l'inclusion" % self.ou(n))
            (self.src.inclusions if mot == "inclure" else self.src.inclusions_source).append(chemin)
        elif mot == "enum":
            self.enumeration(reste, n)
        elif mot == "ensemble":
            m = re.fullmatch(r"(%s)\s*=\s*(%s)" % (IDENT, IDENT), reste)
            if not m:
                raise ErreurSource("%s: ensemble NOM = ENUMERATION attendu" % self.ou(n))
            enum = self.enumeration_nommee(m.group(2), n)
            self.declarer(m.group(1), n)
            self.src.ensembles.append((m.group(1), enum))
            self.src.par_valeur.add(m.group(1))
        elif mot == "bloc":
            if not re.fullmatch(IDENT, reste):
                raise ErreurSource("%s: nom de bloc attendu" % self.ou(n))
            if any(b.nom == reste for b in self.src.blocs):
                raise ErreurSource("%s: bloc %s déclaré deux fois" % (self.ou(n), reste))
            self.bloc = Bloc(reste, n)
            self.dans_sql = False
        else:
            raise ErreurSource("%s: instruction inconnue %r" % (self.ou(n), mot))

    def declarer(self, nom, n):
        if any(e.nom == nom for e in self.src.enumerations) or any(e[0] == nom for e in self.src.ensembles):
            raise ErreurSource("%s: %s déclaré deux fois" % (self.ou(n), nom))

    def enumeration_nommee(self, nom, n):
        for e in self.src.enumerations:
            if e.nom == nom:
                return e
        raise ErreurSource("%s: énumération inconnue %s" % (self.ou(n), nom))

    def enumeration(self, reste, n):
        m = re.fullmatch(r"(class\s+)?(%s)\s*:\s*(%s)\s*\((.*)\)" % (IDENT, IDENT), reste)
        if not m:
            raise ErreurSource("%s: enum [class] NOM : TYPE (VALEURS) attendu" % self.ou(n))
        portee, nom, type_cpp, liste = m.groups()
        self.declarer(nom, n)
        valeurs = []
        ordinal = 0
        for element in liste.split(","):
            element = element.strip()
            mv = re.fullmatch(r"(%s)(?:\s*=\s*(\d+))?" % IDENT, element)
            if not mv:
                raise ErreurSource("%s: valeur d'énumération incorrecte %r" % (self.ou(n), element))
            if mv.group(2) is not None:
                o = int(mv.group(2))
                if o < ordinal:
                    raise ErreurSource("%s: les ordinaux doivent croître" % self.ou(n))
                ordinal = o
            if any(v[0] == mv.group(1) for v in valeurs):
                raise ErreurSource("%s: valeur %s donnée deux fois" % (self.ou(n), mv.group(1)))
            valeurs.append((mv.group(1), ordinal))
            ordinal += 1
        self.src.enumerations.append(Enumeration(nom, type_cpp, valeurs, bool(portee)))
        self.src.par_valeur.add(nom)

    def dans_bloc(self, mot, reste, n):
        b = self.bloc
        if mot == "fin":
            if b.guid_lecture is None:
                raise ErreurSource("%s: bloc %s sans interfaces" % (self.ou(n), b.nom))
            numeros = [c.numero for c in b.champs if not c.local]
            if len(set(numeros)) != len(numeros):
                raise ErreurSource("%s: bloc %s: un indice de setter est donné deux fois" % (self.ou(n), b.nom))
            self.src.blocs.append(b)
            self.bloc = None
        elif mot == "interfaces":
            guids = reste.split()
            if len(guids) != 2 or not all(GUID.match(g) for g in guids):
                raise ErreurSource("%s: deux GUID attendus" % self.ou(n))
            b.guid_lecture, b.guid_ecriture = guids
        elif mot == "champ":
            if self.dans_sql:
                raise ErreurSource("%s: champ après la table SQL" % self.ou(n))
            b.champs.append(self.champ(reste, n))
        elif mot == "sql":
            if b.table is not None:
                raise ErreurSource("%s: une seule table par bloc" % self.ou(n))
            nom, fin = texte(reste, self.ou(n))
            b.table = nom
            self.dans_sql = True
            if fin:
                m = re.fullmatch(r"lignes\s+(.+)", fin)
                if not m:
                    raise ErreurSource("%s: lignes EXPRESSION attendu" % self.ou(n))
                b.lignes = m.group(1).strip()
        elif mot == "colonne":
            if not self.dans_sql:
                raise ErreurSource("%s: colonne hors d'une table SQL" % self.ou(n))
            b.colonnes.append(self.colonne(reste, n))
        else:
            raise ErreurSource("%s: instruction inconnue %r dans le bloc" % (self.ou(n), mot))

    def type_cpp(self, nom, n):
        if nom in TYPES_DE_BASE:
            return TYPES_DE_BASE[nom]
        if not re.fullmatch(r"%s(::%s)*" % (IDENT, IDENT), nom):
            raise ErreurSource("%s: type incorrect %r" % (self.ou(n), nom))
        return nom

    def champ(self, reste, n):
        m = re.match(r"(\d+|local)\s+(%s)\s*(\[[^\]]*\])?\s*:\s*(%s(?:::%s)*)\s*" % (IDENT, IDENT, IDENT), reste)
        if not m:
            raise ErreurSource("%s: champ (INDICE|local) NOM[INDICES]: TYPE attendu" % self.ou(n))
        numero = None if m.group(1) == "local" else int(m.group(1))
        nom = m.group(2)
        if any(c.nom == nom for c in self.bloc.champs):
            raise ErreurSource("%s: champ %s déclaré deux fois" % (self.ou(n), nom))
        indices = []
        if m.group(3):
            for partie in m.group(3)[1:-1].split(";"):
                mi = re.fullmatch(r"\s*(%s)\s*:\s*(%s)\s+(-?\d+)\s*\.\.\s*(-?\d+)\s*" % (IDENT, IDENT), partie)
                if not mi:
                    raise ErreurSource("%s: indice NOM: TYPE BAS..HAUT attendu" % self.ou(n))
                bas, haut = int(mi.group(3)), int(mi.group(4))
                if haut < bas:
                    raise ErreurSource("%s: bornes inversées" % self.ou(n))
                indices.append(Indice(mi.group(1), self.type_cpp(mi.group(2), n), bas, haut))
        type_cpp = self.type_cpp(m.group(4), n)
        suite = reste[m.end():]
        cle = None
        noms = None
        defaut = None
        while suite:
            mot, _, apres = suite.partition(" ")
            apres = apres.lstrip()
            if mot == "cle":
                if numero is None:
                    raise ErreurSource("%s: un champ local n'a pas de clé" % self.ou(n))
                cle, suite = texte(apres, self.ou(n))
            elif mot == "parametres":
                noms = []
                suite = apres
                while suite.startswith('"'):
                    t, suite = texte(suite, self.ou(n))
                    noms.append(t)
                if len(noms) != len(indices) + 1:
                    raise ErreurSource("%s: %d noms de paramètres attendus" % (self.ou(n), len(indices) + 1))
            elif mot == "defaut":
                if not apres:
                    raise ErreurSource("%s: valeur par défaut attendue" % self.ou(n))
                defaut, suite = apres, ""
            else:
                raise ErreurSource("%s: option de champ inconnue %r" % (self.ou(n), mot))
        if noms is None:
            noms = ["A" + i.nom + nom for i in indices] + ["A" + nom]
        return Champ(nom, type_cpp, indices, numero, cle, noms, defaut, n)

    def colonne(self, reste, n):
        nom, suite = texte(reste, self.ou(n))
        m = re.match(r"(%s)(?:\((\d+)\))?\s*" % IDENT, suite)
        if not m or m.group(1) not in COLONNES:
            raise ErreurSource("%s: genre de colonne inconnu" % self.ou(n))
        classe, nb_arguments = COLONNES[m.group(1)]
        arguments = [m.group(2)] if m.group(2) else []
        if len(arguments) != nb_arguments:
            raise ErreurSource("%s: la colonne %s attend %d argument(s)" % (self.ou(n), m.group(1), nb_arguments))
        suite = suite[m.end():]
        expression = None
        if suite:
            if not suite.startswith("="):
                raise ErreurSource("%s: = EXPRESSION attendu" % self.ou(n))
            expression = suite[1:].strip()
            if not expression:
                raise ErreurSource("%s: expression vide" % self.ou(n))
            for c in self.bloc.champs:
                if expression == c.nom:
                    expression = "F" + c.nom
        return Colonne(nom, classe, arguments, expression)


# ---------------------------------------------------------------------------
# Generator

def chaine_cpp(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Generateur:
    def __init__(self, src, inclusion):
        self.src = src
        self.inclusion = inclusion

    def param(self, type_cpp):
        return type_cpp if type_cpp in self.src.par_valeur else "const %s&" % type_cpp

    def signature_getter(self, c):
        return ", ".join("%s A%s" % (i.type_cpp, i.nom) for i in c.indices)

    def signature_setter(self, c):
        args = ["%s A%s" % (i.type_cpp, i.nom) for i in c.indices]
        args.append("%s A%s" % (self.param(c.type_cpp), c.nom))
        return ", ".join(args)

    # -- header
    def entete(self):
        o = []
        o.append("#pragma once")
        o.append("// Generated by codegen/kcblocs.py from %s: do not edit." % self.src.nom)
        o.append("")
        o.append("#include <array>")
        o.append("#include <cstdint>")
        o.append("#include <string>")
        o.append("#include <vector>")
        o.append("")
        o.append('#include "model/BlocParametres.h"')
        for i in self.src.inclusions:
            o.append('#include "%s"' % i)
        o.append("")
        o.append("namespace kc {")
        for e in self.src.enumerations:
            o.append("")
            o.append("enum %s%s : %s {" % ("class " if e.portee else "", e.nom, e.type_cpp))
            o.append("  " + ", ".join("%s = %d" % v for v in e.valeurs))
            o.append("};")
            o.append("// The name of the value as written (\"%s\"); empty for any other value." % e.valeurs[0][0])
            o.append("const char* NomValeur(%s valeur);" % e.nom)
        for nom, e in self.src.ensembles:
            o.append("")
            o.append("using %s = EnumSet<%s, %d, %d>;" % (nom, e.nom, e.valeurs[0][1], e.valeurs[-1][1]))
        for b in self.src.blocs:
            self.entete_bloc(b, o)
        o.append("")
        o.append("}  // namespace kc")
        return "\n".join(o) + "\n"

    def entete_bloc(self, b, o):
        o.append("")
        o.append("struct %s : IInterface {" % b.lecture)
        o.append('  static constexpr TGUID IID = TGUID::Parse("%s");' % b.guid_lecture)
        for c in b.champs:
            o.append("  virtual %s Get%s(%s) = 0;" % (c.type_cpp, c.nom, self.signature_getter(c)))
        o.append("};")
        o.append("")
        o.append("struct %s : %s {" % (b.ecriture, b.lecture))
        o.append('  static constexpr TGUID IID = TGUID::Parse("%s");' % b.guid_ecriture)
        for c in b.champs:
            o.append("  virtual void Set%s(%s) = 0;" % (c.nom, self.signature_setter(c)))
        o.append("};")
        o.append("")
        o.append("// The values of the block, in field order.")
        o.append("class %s : public TImplemente<TParametresBloc, %s> {" % (b.classe, b.ecriture))
        o.append("  using Base = TImplemente<TParametresBloc, %s>;" % b.ecriture)
        o.append("")
        o.append(" public:")
        o.append("  using Base::Base;")
        o.append("")
        for c in b.champs:
            if c.indices:
                o.append("  %s Get%s(%s) override;" % (c.type_cpp, c.nom, self.signature_getter(c)))
            else:
                o.append("  %s Get%s() override { return F%s; }" % (c.type_cpp, c.nom, c.nom))
        for c in b.champs:
            o.append("  void Set%s(%s) override;" % (c.nom, self.signature_setter(c)))
        o.append("")
        o.append("  void EcrireValeurs(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;")
        o.append("  void LireValeurs(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;")
        if any(c.local for c in b.champs):
            o.append("  void EcrireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;")
            o.append("  void LireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;")
        o.append("  void InitialiserValeurs() override;")
        o.append("  void AppliquerModification(int32_t AIndice, const TDictionnaireParametres& AParametres) override;")
        if b.table is not None:
            o.append("  bool DeclarerStructure(TAssociationStringObject* AStructures, TStructureTable* ATable) override;")
            o.append("  void RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) override;")
            if b.lignes is not None:
                o.append("  int32_t NombreEnregistrements() override;")
        o.append("")
        o.append(" protected:")
        o.append("  bool ChercherInterface(const TGUID& iid, void** obj) override;")
        o.append("")
        for c in b.champs:
            o.append("  %s F%s{};" % (c.type_stocke(), c.nom))
        o.append("};")

    # -- source
    def source_cpp(self):
        o = []
        o.append("// Generated by codegen/kcblocs.py from %s: do not edit." % self.src.nom)
        o.append('#include "%s"' % self.inclusion)
        if self.src.inclusions_source:
            o.append("")
            for i in self.src.inclusions_source:
                o.append('#include "%s"' % i)
        o.append("")
        o.append("namespace kc {")
        for e in self.src.enumerations:
            o.append("")
            o.append("const char* NomValeur(%s valeur) {" % e.nom)
            o.append("  switch (static_cast<int64_t>(valeur)) {")
            for v, ordinal in e.valeurs:
                o.append('    case %d: return "%s";' % (ordinal, v))
            o.append("    default: return \"\";")
            o.append("  }")
            o.append("}")
        for b in self.src.blocs:
            self.source_bloc(b, o)
        o.append("")
        o.append("}  // namespace kc")
        return "\n".join(o) + "\n"

    @staticmethod
    def verifier_indices(c, retour):
        """Lines computing the array positions i0, i1... of the index
        arguments, and returning when one is outside its array."""
        lignes = []
        for k, i in enumerate(c.indices):
            lignes.append("  const int64_t i%d = static_cast<int64_t>(A%s) - %d;" % (k, i.nom, i.bas))
            lignes.append("  if (i%d < 0 || i%d >= %d) return%s;" % (k, k, i.taille, retour))
        return lignes

    @staticmethod
    def element(c):
        return "F" + c.nom + "".join("[static_cast<size_t>(i%d)]" % k for k in range(len(c.indices)))

    def boucles(self, c, champ, corps, o, const=True, prefixe="  "):
        """Writes `corps` (with `@` the element) for every element of an
        array field, outer index first."""
        courant = champ
        for k in range(len(c.indices)):
            o.append("%sfor (%sauto& e%d : %s)" % (prefixe, "const " if const else "", k, courant))
            courant = "e%d" % k
            prefixe += "  "
        o.append("%s%s;" % (prefixe, corps.replace("@", courant)))

    def source_bloc(self, b, o):
        cl = b.classe
        for c in b.champs:
            if c.indices:
                o.append("")
                o.append("%s %s::Get%s(%s) {" % (c.type_cpp, cl, c.nom, self.signature_getter(c)))
                o.extend(self.verifier_indices(c, " {}"))
                o.append("  return %s;" % self.element(c))
                o.append("}")
        for c in b.champs:
            o.append("")
            o.append("void %s::Set%s(%s) {" % (cl, c.nom, self.signature_setter(c)))
            o.extend(self.verifier_indices(c, ""))
            o.append("  auto& champ = %s;" % self.element(c))
            o.append("  if (!Affecter(champ, A%s)) return;" % c.nom)
            if not c.local:
                parametres = []
                for k, i in enumerate(c.indices):
                    parametres.append("TValeurBloc<int32_t>::Parametre(static_cast<int32_t>(A%s), %s)"
                                      % (i.nom, chaine_cpp(c.noms[k])))
                parametres.append("TValeurBloc<%s>::Parametre(champ, %s)" % (c.type_cpp, chaine_cpp(c.noms[-1])))
                o.append("  Enregistrer(%d, {%s});" % (c.numero, ",\n              ".join(parametres)))
                if c.cle is not None:
                    o.append("  NotifierApresModification(%s, &champ);" % chaine_cpp(c.cle))
            o.append("}")
        self.source_ecriture(b, o)
        o.append("")
        o.append("void %s::InitialiserValeurs() {" % cl)
        for c in b.champs:
            if c.defaut is None:
                continue
            if c.indices:
                o.append("  {")
                o.append("    const %s v = %s;" % (c.type_cpp, c.defaut))
                self.boucles(c, "F" + c.nom, "@ = v", o, const=False, prefixe="    ")
                o.append("  }")
            else:
                o.append("  F%s = %s;" % (c.nom, c.defaut))
        o.append("}")
        o.append("")
        o.append("void %s::AppliquerModification(int32_t AIndice, const TDictionnaireParametres& AParametres) {" % cl)
        o.append("  switch (AIndice) {")
        for c in sorted((c for c in b.champs if not c.local), key=lambda c: c.numero):
            o.append("    case %d: {" % c.numero)
            for k, i in enumerate(c.indices):
                o.append("      const int32_t i%d = AParametres.GetInteger(%s);" % (k, chaine_cpp(c.noms[k])))
            o.append("      const %s v = TValeurBloc<%s>::Depuis(AParametres, %s);"
                     % (c.type_cpp, c.type_cpp, chaine_cpp(c.noms[-1])))
            for k, i in enumerate(c.indices):
                o.append("      if (i%d < %d || i%d > %d) break;" % (k, i.bas, k, i.haut))
            args = ["static_cast<%s>(i%d)" % (i.type_cpp, k) for k, i in enumerate(c.indices)] + ["v"]
            o.append("      Set%s(%s);" % (c.nom, ", ".join(args)))
            o.append("      break;")
            o.append("    }")
        o.append("    default:")
        o.append("      break;")
        o.append("  }")
        o.append("}")
        if b.table is not None:
            self.source_sql(b, o)
        o.append("")
        o.append("bool %s::ChercherInterface(const TGUID& iid, void** obj) {" % cl)
        o.append("  if (iid == %s::IID) {" % b.lecture)
        o.append("    *obj = static_cast<%s*>(static_cast<%s*>(this));" % (b.lecture, b.ecriture))
        o.append("    _AddRef();")
        o.append("    return true;")
        o.append("  }")
        o.append("  return Base::ChercherInterface(iid, obj);")
        o.append("}")

    def source_ecriture(self, b, o):
        cl = b.classe
        valeurs = [c for c in b.champs if not c.local]
        locaux = [c for c in b.champs if c.local]

        def ecrire(champs):
            for c in champs:
                self.boucles(c, "F" + c.nom, "TValeurBloc<%s>::Ecrire(AFormateur, @)" % c.type_cpp, o)

        def lire(champs):
            # Read into copies first: a failed read leaves the block as it was.
            for c in champs:
                o.append("  auto v%s = F%s;" % (c.nom, c.nom))
                self.boucles(c, "v" + c.nom, "TValeurBloc<%s>::Lire(AFormateur, @)" % c.type_cpp, o, const=False)
            for c in champs:
                o.append("  F%s = std::move(v%s);" % (c.nom, c.nom))

        o.append("")
        o.append("void %s::EcrireValeurs(IFormatter* AFormateur, TypeClasseFormatSerialisation) {" % cl)
        ecrire(valeurs)
        o.append("}")
        o.append("")
        o.append("void %s::LireValeurs(IFormatter* AFormateur, TypeClasseFormatSerialisation) {" % cl)
        lire(valeurs)
        o.append("}")
        if locaux:
            o.append("")
            o.append("void %s::EcrireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {" % cl)
            o.append("  EcrireValeurs(AFormateur, AFormat);")
            ecrire(locaux)
            o.append("}")
            o.append("")
            o.append("void %s::LireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {" % cl)
            o.append("  LireValeurs(AFormateur, AFormat);")
            lire(locaux)
            o.append("}")

    def source_sql(self, b, o):
        cl = b.classe
        o.append("")
        o.append("bool %s::DeclarerStructure(TAssociationStringObject*, TStructureTable* ATable) {" % cl)
        o.append("  ATable->FNomTable = %s;" % chaine_cpp(b.table))
        for col in b.colonnes:
            args = [chaine_cpp(col.nom)] + col.arguments
            o.append("  ATable->AjouterNouveauChamp<%s>(%s);" % (col.classe, ", ".join(args)))
        o.append("  return true;")
        o.append("}")
        o.append("")
        o.append("void %s::RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) {" % cl)
        o.append("  (void)ANumero;")
        if all(col.expression is None for col in b.colonnes):
            o.append("  (void)ALigne;  // every column is filled by the derived class")
        for col in b.colonnes:
            if col.expression is not None:
                o.append("  Colonne(ALigne, %s, %s);" % (chaine_cpp(col.nom), col.expression))
        o.append("}")
        if b.lignes is not None:
            o.append("")
            o.append("int32_t %s::NombreEnregistrements() { return %s; }" % (cl, b.lignes))


def analyser(texte_source, nom):
    return Analyseur(Source(nom), texte_source).analyser()


def generer(chemin, entete, source, inclusion):
    with open(chemin, encoding="utf-8") as f:
        texte_source = f.read()
    src = analyser(texte_source, os.path.basename(chemin))
    g = Generateur(src, inclusion)
    ecrire_si_change(entete, g.entete())
    ecrire_si_change(source, g.source_cpp())


def main(argv):
    return executer(argv, "Generates the C++ classes of parameter blocks.", generer, "kcblocs")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
