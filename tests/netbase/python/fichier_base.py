#!/usr/bin/python3
"""Checks base files against docs/formats/fichier-base.md, written from that
page alone (standard library only).

Usage: fichier_base.py TEST_PROGRAM
Runs the C++ tests that write base files into a temporary folder, checks each
file, writes one of its own there and has the C++ reader read it back.
"""
import os
import struct
import subprocess
import sys
import tempfile


class Erreur(Exception):
    pass


class Lecteur:
    def __init__(self, octets):
        self.o = octets
        self.p = 0

    def reste(self):
        return len(self.o) - self.p

    def brut(self, n):
        if n < 0 or n > self.reste():
            raise Erreur("%d octets demandés à %d, %d restent" % (n, self.p, self.reste()))
        b = self.o[self.p:self.p + n]
        self.p += n
        return b

    def u8(self):
        return self.brut(1)[0]

    def u16(self):
        return struct.unpack("<H", self.brut(2))[0]

    def u32(self):
        return struct.unpack("<I", self.brut(4))[0]

    def i32(self):
        return struct.unpack("<i", self.brut(4))[0]

    def chaine(self):
        n = self.i32()
        if n < 1:
            return ""
        return self.brut(n).decode("utf-8")

    def version(self):
        n = self.i32()
        if n != 4:
            raise Erreur("version de %d nombres" % n)
        return [self.u32() & 0xFF for _ in range(n)]


def court(bloc, maximum):
    return bloc[1:1 + min(bloc[0], maximum, len(bloc) - 1)].decode("cp1252")


def verifier(octets):
    """Walks one file; answers a summary, raises Erreur on any fault."""
    r = Lecteur(octets)
    signature, version, sous = r.u16(), r.u8(), r.u8()
    if signature not in (0x0848, 0x0155):
        raise Erreur("signature %#x" % signature)
    if (version, sous) != (1, 4):
        raise Erreur("en-tête %d.%d au lieu de 1.4" % (version, sous))
    produit, genre, pays = r.u32(), r.u32(), r.u32()
    v = r.version()
    if not (v[0] < 40 and v[1] < 10 and v[2] < 40):
        raise Erreur("version non raisonnable %s" % v)
    base = r.brut(48)
    nombre, flags = struct.unpack("<iI", base[:8])
    identifiant = court(base[8:], 38)
    if any(base[9 + min(base[8], 38):]):
        raise Erreur("octets non nuls après l'identifiant")
    if r.chaine() != "PARAM":
        raise Erreur("PARAM attendu")
    taille = r.i32()
    r.brut(taille)
    donnees = []
    commandes = 0
    while r.reste():
        debut = r.p
        tag = r.chaine()
        if tag == "DATA":
            if commandes:
                raise Erreur("DATA après une commande")
            nom, classe, taille = r.chaine(), r.chaine(), r.i32()
            r.brut(taille)
            donnees.append(nom)
        elif tag == "CMD":
            corps = Lecteur(r.brut(r.i32()))
            if not corps.chaine():
                raise Erreur("commande sans nom de classe")
            commandes += 1
        else:
            raise Erreur("section inconnue %r à %d" % (tag, debut))
    if len(donnees) != nombre:
        raise Erreur("%d DATA pour %d annoncées" % (len(donnees), nombre))
    return {"produit": produit, "genre": genre, "pays": pays, "version": v, "flags": flags,
            "identifiant": identifiant, "donnees": donnees, "commandes": commandes}


def chaine(texte):
    b = texte.encode("utf-8")
    return struct.pack("<i", len(b)) + b


def section(tag, corps):
    return chaine(tag) + struct.pack("<i", len(corps)) + corps


def fichier_python():
    """A base of the C++ test base: one article "python" of value 42."""
    identifiant = b"{11111111-2222-3333-4444-555555555555}"
    base = struct.pack("<iIB", 2, 1, len(identifiant)) + identifiant
    base += b"\0" * (48 - len(base))
    entete = struct.pack("<HBB", 0x0848, 1, 4) + struct.pack("<III", 4, 6, 0)
    entete += struct.pack("<i4I", 4, 12, 3, 1, 0) + base
    canary = struct.pack("<I", 0xFFEFCDAB)
    parametres = chaine("BLOCESSAI") + canary + struct.pack("<i", 41) + canary
    # Table body: ident counter, slot count, then "ArTi" and the record.
    article = struct.pack("<I", 0x69547241) + struct.pack("<I", 5) + chaine("python") + struct.pack("<i", 42)
    table = struct.pack("<iI", 5, 1) + article

    def donnee(nom, corps):
        return chaine("DATA") + chaine(nom) + chaine("TNetXi") + struct.pack("<i", len(corps)) + corps

    return entete + section("PARAM", parametres) + donnee("ARTICLES", table) + donnee("NOTIFICATIONS", b"")


def main():
    programme = sys.argv[1]
    with tempfile.TemporaryDirectory() as dossier:
        env = dict(os.environ, KC_DOSSIER_FICHIERS_BASE=dossier)
        subprocess.run([programme, "--gtest_also_run_disabled_tests",
                        "--gtest_filter=FichiersBaseEcrits.DISABLED_Ecrire*"], env=env, check=True)
        noms = sorted(os.listdir(dossier))
        if not noms:
            print("aucun fichier écrit")
            return 1
        for nom in noms:
            with open(os.path.join(dossier, nom), "rb") as f:
                octets = f.read()
            try:
                resume = verifier(octets)
            except (Erreur, UnicodeDecodeError) as e:
                print("%s : %s" % (nom, e))
                return 1
            print(nom, resume)
        propre = verifier(fichier_python())
        assert propre["donnees"] == ["ARTICLES", "NOTIFICATIONS"], propre
        with open(os.path.join(dossier, "python.kal"), "wb") as f:
            f.write(fichier_python())
        subprocess.run([programme, "--gtest_also_run_disabled_tests",
                        "--gtest_filter=FichiersBaseEcrits.DISABLED_LireFichierPython"], env=env, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
