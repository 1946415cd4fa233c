"""What the source generators share: the lexer of the declarative sources,
the token cursor their parsers stand on (with the routine signatures that
interface and web-service sources write alike), the write that leaves an
unchanged output untouched, and the command line.

Standard library only.
"""

import argparse
import os
import re
import sys


class ErreurSource(Exception):
    pass


# ---------------------------------------------------------------------------
# Lexer

JETON = re.compile(
    r"""
    (?P<espace>[ \t\r\n]+)
  | (?P<commentaire>//[^\n]*|/\*.*?\*/)
  | (?P<guid>\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})
  | (?P<texte>"(?:[^"\\\n]|\\.)*")
  | (?P<nombre>-?[0-9]+)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<point2>\.\.)
  | (?P<symbole>[()\[\];:,=.<>])
    """,
    re.VERBOSE | re.DOTALL,
)


class Jeton:
    def __init__(self, genre, valeur, ligne):
        self.genre = genre
        self.valeur = valeur
        self.ligne = ligne

    def __repr__(self):
        return "%s %r" % (self.genre, self.valeur)


def decouper(texte, nom_fichier):
    jetons = []
    pos = 0
    ligne = 1
    while pos < len(texte):
        m = JETON.match(texte, pos)
        if not m:
            raise ErreurSource("%s:%d: caractère inattendu %r" % (nom_fichier, ligne, texte[pos]))
        genre = m.lastgroup
        valeur = m.group(genre)
        if genre not in ("espace", "commentaire"):
            if genre == "texte":
                valeur = bytes(valeur[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
            jetons.append(Jeton(genre, valeur, ligne))
        ligne += valeur.count("\n") if genre in ("espace", "commentaire") else 0
        pos = m.end()
    jetons.append(Jeton("fin", "", ligne))
    return jetons


# ---------------------------------------------------------------------------
# Token cursor

class AnalyseurJetons:
    """A parser's position in the tokens of one source. Subclasses give
    parametres() (one group of parameters) and type_resultat()."""

    def __init__(self, jetons, source):
        self.jetons = jetons
        self.i = 0
        self.source = source

    def erreur(self, message, jeton=None):
        jeton = jeton or self.jetons[self.i]
        raise ErreurSource("%s:%d: %s" % (self.source.nom_fichier, jeton.ligne, message))

    def voir(self, valeur=None, genre=None):
        j = self.jetons[self.i]
        if genre and j.genre != genre:
            return False
        if valeur is not None:
            return j.genre in ("ident", "symbole", "point2") and j.valeur.lower() == valeur.lower()
        return True

    def accepter(self, valeur):
        if self.voir(valeur):
            self.i += 1
            return True
        return False

    def prendre(self, valeur=None, genre=None):
        j = self.jetons[self.i]
        if valeur is not None and not self.voir(valeur):
            self.erreur("%r attendu, %r trouvé" % (valeur, j.valeur or "fin du fichier"))
        if genre is not None and j.genre != genre:
            self.erreur("%s attendu, %r trouvé" % (genre, j.valeur or "fin du fichier"))
        self.i += 1
        return j

    def ident(self):
        return self.prendre(genre="ident").valeur

    def nombre(self):
        return int(self.prendre(genre="nombre").valeur)

    def texte(self):
        return self.prendre(genre="texte").valeur

    def mode_parametre(self):
        """The passing mode before a parameter group: var, const, out or ""."""
        for m in ("var", "const", "out"):
            if self.accepter(m):
                return m
        return ""

    def noms_parametres(self):
        """A, B, C : — the names of one parameter group, the colon taken."""
        noms = [self.ident()]
        while self.accepter(","):
            noms.append(self.ident())
        self.prendre(":")
        return noms

    def routine(self, noms, quoi, attendu, resultat_reserve, nom_parametre):
        """procedure|function NAME [(GROUP; GROUP...)] [: TYPE]; — the
        routine's name must not be in noms (lower case, updated), nor may two
        parameters share a name or take the reserved result name. Gives
        (first token, name, parameters, result type or None)."""
        jm = self.jetons[self.i]
        if self.accepter("procedure"):
            fonction = False
        elif self.accepter("function"):
            fonction = True
        else:
            self.erreur(attendu)
        nom = self.ident()
        if nom.lower() in noms:
            self.erreur("%s %s en double" % (quoi, nom), jm)
        noms.add(nom.lower())
        parametres = []
        if self.accepter("("):
            if not self.voir(")"):
                parametres.extend(self.parametres())
                while self.accepter(";"):
                    parametres.extend(self.parametres())
            self.prendre(")")
        resultat = None
        if fonction:
            self.prendre(":")
            resultat = self.type_resultat()
        self.prendre(";")
        vus = set()
        for p in parametres:
            n = nom_parametre(p).lower()
            if n in vus or n == resultat_reserve:
                self.erreur("paramètre %s en double" % nom_parametre(p), jm)
            vus.add(n)
        return jm, nom, parametres, resultat


# ---------------------------------------------------------------------------
# Output and command line

def ecrire_si_change(chemin, contenu):
    """Leaves the file untouched when its content does not change, so that
    what includes it is not rebuilt. A text is written in UTF-8, bytes as
    they are."""
    binaire = isinstance(contenu, (bytes, bytearray))
    try:
        with open(chemin, "rb" if binaire else "r", **({} if binaire else {"encoding": "utf-8"})) as f:
            if f.read() == contenu:
                return
    except (OSError, UnicodeDecodeError):
        pass
    os.makedirs(os.path.dirname(os.path.abspath(chemin)), exist_ok=True)
    temporaire = chemin + ".tmp"
    with open(temporaire, "wb" if binaire else "w", **({} if binaire else {"encoding": "utf-8"})) as f:
        f.write(contenu)
    os.replace(temporaire, chemin)


def executer(argv, description, generer_source, nom, facultatifs=()):
    """The command line shared by the generators: SOURCE --header H --source
    S --include I, plus optional (option, keyword, help) triples passed to
    generer_source by keyword; a source error is printed and gives 1."""
    p = argparse.ArgumentParser(description=description)
    p.add_argument("source")
    p.add_argument("--header", required=True)
    p.add_argument("--source", dest="sortie_source", required=True)
    p.add_argument("--include", required=True, help="path by which the source includes the header")
    for option, cle, aide in facultatifs:
        p.add_argument(option, dest=cle, help=aide)
    a = p.parse_args(argv)
    try:
        generer_source(a.source, a.header, a.sortie_source, a.include,
                       **{cle: getattr(a, cle) for _, cle, _ in facultatifs})
    except ErreurSource as e:
        print("%s: erreur: %s" % (nom, e), file=sys.stderr)
        return 1
    return 0
