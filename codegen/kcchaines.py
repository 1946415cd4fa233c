#!/usr/bin/env python3
"""String-table generator: the program's texts, declared once, become

  - C++ accessors, one function per text, reading through the translation
    dictionary (kc::rs::Unit_RS_Name());
  - the resource-string map "DRC" linked into the program (a C++ source
    holding its text): "#define KEY NNNNN" lines, then STRINGTABLE / BEGIN,
    one line per text (TAB, the key, a comma, TAB, L"value"), END; values
    escaped with backslashes (\\r \\n \\t \\" \\\\ and \\xHHHH for every
    character outside printable ASCII, so the map is pure ASCII);
  - a language module: the "CHAINES" text of one language, one
    <chaine cle="KEY">value</chaine> element per text;
  - the language configuration file naming that module ("Defaut=").

Source format (UTF-8), one text per line:

    # comment
    10001  Unit_RS_Name  "French text with \\" \\\\ \\n \\r \\t escapes"

The identifier is five decimal digits (10000 to 65535), written in the source
so that it never changes when texts are added; identifiers and keys
(compared without case) are unique; a key is Unit_RS_Name with C++
identifier characters.

    kcchaines.py SOURCE --header H --source C --include INC
                 [--module M] [--lng L --nom-module NAME]
"""
import argparse
import os
import re
import sys


class ErreurSource(Exception):
    pass


LIGNE = re.compile(r'^(\d+)\s+([A-Za-z_][A-Za-z0-9_]*)\s+"(.*)"\s*$')
CLE = re.compile(r'^[A-Za-z][A-Za-z0-9]*_RS_[A-Za-z0-9_]+$')
ECHAPPEMENTS = {'"': '"', "\\": "\\", "n": "\n", "r": "\r", "t": "\t"}


def decoder_texte(brut, ou):
    r = []
    i = 0
    while i < len(brut):
        c = brut[i]
        if c == "\\":
            if i + 1 >= len(brut) or brut[i + 1] not in ECHAPPEMENTS:
                raise ErreurSource("%s: bad escape in the text" % ou)
            r.append(ECHAPPEMENTS[brut[i + 1]])
            i += 2
            continue
        if c == '"':
            raise ErreurSource('%s: a double quote inside the text must be written \\"' % ou)
        r.append(c)
        i += 1
    return "".join(r)


def lire(texte, nom="source"):
    """The texts of a source: a list of (identifier, key, value)."""
    chaines = []
    ids = {}
    cles = {}
    for n, ligne in enumerate(texte.splitlines(), 1):
        ou = "%s:%d" % (nom, n)
        s = ligne.strip()
        if not s or s.startswith("#"):
            continue
        m = LIGNE.match(s)
        if not m:
            raise ErreurSource('%s: expected: IDENTIFIER KEY "TEXT"' % ou)
        ident_txt, cle, brut = m.groups()
        if len(ident_txt) != 5 or not 10000 <= int(ident_txt) <= 65535:
            raise ErreurSource("%s: the identifier must be five digits, 10000 to 65535" % ou)
        if not CLE.match(cle):
            raise ErreurSource("%s: the key must read Unit_RS_Name" % ou)
        ident = int(ident_txt)
        if ident in ids:
            raise ErreurSource("%s: identifier %d already given to %s" % (ou, ident, ids[ident]))
        if cle.lower() in cles:
            raise ErreurSource("%s: key %s already declared (as %s)" % (ou, cle, cles[cle.lower()]))
        ids[ident] = cle
        cles[cle.lower()] = cle
        chaines.append((ident, cle, decoder_texte(brut, ou)))
    return chaines


def echapper_carte(valeur):
    r = []
    for c in valeur:
        o = ord(c)
        if c == "\r":
            r.append("\\r")
        elif c == "\n":
            r.append("\\n")
        elif c == "\t":
            r.append("\\t")
        elif c in '"\\':
            r.append("\\" + c)
        elif 0x20 <= o < 0x7F:
            r.append(c)
        else:
            u16 = c.encode("utf-16-le")
            for i in range(0, len(u16), 2):
                r.append("\\x%04X" % int.from_bytes(u16[i:i + 2], "little"))
    return "".join(r)


def carte(chaines):
    lignes = ["#define %s %05d" % (cle, ident) for ident, cle, _ in chaines]
    lignes += ["STRINGTABLE", "BEGIN"]
    lignes += ['\t%s,\tL"%s"' % (cle, echapper_carte(v)) for _, cle, v in chaines]
    lignes.append("END")
    return "\r\n".join(lignes) + "\r\n"


def echapper_xml(valeur):
    return valeur.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def module(chaines):
    lignes = ['<chaines>']
    for _, cle, v in chaines:
        if v:
            lignes.append('<chaine cle="%s">%s</chaine>' % (echapper_xml(cle), echapper_xml(v)))
        else:
            lignes.append('<chaine cle="%s"/>' % echapper_xml(cle))
    lignes.append('</chaines>')
    return "\r\n".join(lignes) + "\r\n"


def litteral_cpp(octets):
    """A C++ string literal of UTF-8 or ASCII bytes, split in lines."""
    morceaux = []
    courant = []
    for b in octets:
        if b == 0x22:
            courant.append('\\"')
        elif b == 0x5C:
            courant.append("\\\\")
        elif 0x20 <= b < 0x7F and b != 0x3F:  # '?' escaped: no trigraphs
            courant.append(chr(b))
        else:
            courant.append("\\%03o" % b)
        if b == 0x0A:
            morceaux.append('"%s"' % "".join(courant))
            courant = []
    if courant or not morceaux:
        morceaux.append('"%s"' % "".join(courant))
    return "\n    ".join(morceaux)


def entete(chaines, include):
    lignes = [
        "// Generated by codegen/kcchaines.py from resources/ChainesRessources.txt: do not edit.",
        "#pragma once",
        "#include <cstdint>",
        "#include <string>",
        "#include <string_view>",
        "",
        "namespace kc {",
        "// The program's resource-string map (\"DRC\"), as linked into the executable.",
        "std::string_view CarteChainesRessourcesProgramme();",
        "namespace rs {",
    ]
    for ident, cle, v in chaines:
        lignes.append("// identifier %05d" % ident)
        lignes.append("std::string %s();" % cle)
    lignes += ["}  // namespace rs", "}  // namespace kc", ""]
    return "\n".join(lignes)


def source(chaines, include):
    lignes = [
        "// Generated by codegen/kcchaines.py from resources/ChainesRessources.txt: do not edit.",
        '#include "%s"' % include,
        '#include "app/langue/Traduction.h"',
        "",
        "namespace kc {",
        "std::string_view CarteChainesRessourcesProgramme() {",
        "  static constexpr char kCarte[] =",
        "    %s;" % litteral_cpp(carte(chaines).encode("ascii")),
        "  return {kCarte, sizeof kCarte - 1};",
        "}",
        "namespace rs {",
    ]
    for ident, cle, v in chaines:
        lignes.append("std::string %s() {" % cle)
        lignes.append("  return ChaineRessource(%d, %s);" % (ident, litteral_cpp(v.encode("utf-8"))))
        lignes.append("}")
    lignes += ["}  // namespace rs", "}  // namespace kc", ""]
    return "\n".join(lignes)


def ecrire_si_change(chemin, contenu):
    if isinstance(contenu, str):
        contenu = contenu.encode("utf-8")
    try:
        with open(chemin, "rb") as f:
            if f.read() == contenu:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(chemin)), exist_ok=True)
    with open(chemin + ".tmp", "wb") as f:
        f.write(contenu)
    os.replace(chemin + ".tmp", chemin)


def main(argv):
    p = argparse.ArgumentParser(description="String-table generator")
    p.add_argument("source")
    p.add_argument("--header", required=True)
    p.add_argument("--source", dest="sortie_source", required=True)
    p.add_argument("--include", required=True)
    p.add_argument("--module")
    p.add_argument("--lng")
    p.add_argument("--nom-module")
    a = p.parse_args(argv)
    try:
        with open(a.source, encoding="utf-8") as f:
            chaines = lire(f.read(), a.source)
    except (ErreurSource, UnicodeDecodeError) as e:
        print("kcchaines: %s" % e, file=sys.stderr)
        return 1
    ecrire_si_change(a.header, entete(chaines, a.include))
    ecrire_si_change(a.sortie_source, source(chaines, a.include))
    if a.module:
        ecrire_si_change(a.module, module(chaines))
    if a.lng:
        if not a.nom_module:
            print("kcchaines: --lng needs --nom-module", file=sys.stderr)
            return 1
        ecrire_si_change(a.lng, "Defaut=%s\r\n" % a.nom_module)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
