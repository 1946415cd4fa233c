#!/usr/bin/python3
"""Checks the profiles file that a users-base manager creates on an absent
path, against the base-file layout of docs/formats/fichier-base.md, the
table bodies of docs/formats/table-et-commandes.md and the records of
docs/formats/profils.md, written from those pages alone (standard library
only).

Usage: profils.py TEST_PROGRAM
Runs the C++ test that creates the file into a temporary folder, then reads
it: signature 0x0155, header 1.4, the users base's version 4.0.0.0, an empty
PARAM section, one DATA section per table of the users base with the
articles the initial articles put there.
"""
import os
import stat
import struct
import subprocess
import sys
import tempfile


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fichier_base import Erreur, Lecteur as LecteurBase  # noqa: E402


class Lecteur(LecteurBase):
    def octets(self):
        n = self.i32()
        if n < 0:
            raise Erreur("tableau de %d octets" % n)
        return self.brut(n)

    def brouille(self):
        valeur = self.octets()
        return valeur, self.u32()


def utilisateur(r):
    u = {"Ident": r.u32(), "Genre": r.u8(), "Civilite": r.chaine(), "Nom": r.chaine(), "Prenom": r.chaine()}
    login, _mode = r.brouille()
    r.brouille()
    r.u8(), r.u8()
    for _ in range(5):
        r.chaine()
    r.u32()
    # A scrambled value: a 4-byte seed, then whole blocks of 16 bytes.
    if len(login) < 20 or (len(login) - 4) % 16:
        raise Erreur("login brouillé de %d octets" % len(login))
    return u


def groupe(r):
    g = {"Ident": r.u32(), "Nom": r.chaine(), "Autorisations": r.u32(), "Connexions": (r.u8(), r.u8()),
         "Droits": (r.octets(), r.octets())}
    r.u8(), r.u32(), r.u32()
    return g


def publication(r):
    for _ in range(4):
        r.chaine()
    r.u8()
    r.chaine()
    for _ in range(r.i32()):
        r.chaine()
    for _ in range(3):
        r.chaine()
    r.brut(8)


def serveur(r):
    s = {"Ident": r.u32(), "GUID": r.chaine(), "NomSysteme": r.chaine(), "NomPublie": r.chaine()}
    r.chaine()
    publication(r)
    return s


LECTEURS = {"Utilisateur": utilisateur, "GroupeUtilisateurs": groupe, "ServeurDonnees": serveur}


ATTENDUS = {
    # name: number of articles the initial articles make
    "Parvanel": 0,
    "ServeurDonnees": 1,
    "ServeurSecondaire": 0,
    "Utilisateur": 2,
    "GroupeUtilisateurs": 3,
    "AffectationUtilisateur": 0,
    "NOTIFICATIONS": None,
}


def verifier(octets):
    r = Lecteur(octets)
    if r.u16() != 0x0155:
        raise Erreur("signature")
    if (r.u8(), r.u8()) != (1, 4):
        raise Erreur("en-tête autre que 1.4")
    produit, _genre, _pays = r.u32(), r.u32(), r.u32()
    if produit != 4:
        raise Erreur("produit %d" % produit)
    if r.i32() != 4:
        raise Erreur("version de longueur autre que 4")
    version = [r.u32() & 0xFF for _ in range(4)]
    if version != [4, 0, 0, 0]:
        raise Erreur("version %s" % version)
    base = r.brut(48)
    nombre = struct.unpack("<i", base[:4])[0]
    if base[8] != 38 or not base[9:47].startswith(b"{"):
        raise Erreur("identifiant de base")
    if r.chaine() != "PARAM":
        raise Erreur("PARAM attendu")
    if r.i32() != 0:
        raise Erreur("PARAM non vide")
    vus = []
    articles_lus = {}
    while r.reste():
        if r.chaine() != "DATA":
            raise Erreur("DATA attendu")
        nom, _classe, taille = r.chaine(), r.chaine(), r.i32()
        corps = Lecteur(r.brut(taille))
        if nom not in ATTENDUS:
            raise Erreur("donnée inconnue %r" % nom)
        if ATTENDUS[nom] is not None:
            compteur, articles = corps.u32(), corps.u32()
            if articles != ATTENDUS[nom]:
                raise Erreur("%s : %d articles" % (nom, articles))
            if compteur < articles:
                raise Erreur("%s : compteur %d" % (nom, compteur))
            lus = []
            for _ in range(articles):
                if corps.u32() != 0x69547241:
                    raise Erreur("%s : canari" % nom)
                a = LECTEURS[nom](corps)
                if a["Ident"] == 0 or a["Ident"] > compteur:
                    raise Erreur("%s : Ident %d" % (nom, a["Ident"]))
                lus.append(a)
            if corps.reste():
                raise Erreur("%s : %d octets en trop" % (nom, corps.reste()))
            articles_lus[nom] = lus
        vus.append(nom)
    if sorted(vus) != sorted(ATTENDUS) or nombre != len(vus):
        raise Erreur("données %s pour %d annoncées" % (vus, nombre))
    u = sorted((a["Genre"], a["Nom"]) for a in articles_lus["Utilisateur"])
    if u != [(0, "Superviseur"), (1, "Invité")]:
        raise Erreur("utilisateurs %s" % u)
    if [s["NomSysteme"] for s in articles_lus["ServeurDonnees"]] != ["MonoServeur"]:
        raise Erreur("serveurs de données")
    groupes = {g["Nom"]: g for g in articles_lus["GroupeUtilisateurs"]}
    if sorted(groupes) != ["Administration", "Consultation", "Modification"]:
        raise Erreur("groupes %s" % sorted(groupes))
    admin = groupes["Administration"]
    if admin["Autorisations"] != 0 or admin["Connexions"] != (1, 1):
        raise Erreur("groupe d'administration")
    if admin["Droits"] != (b"\xfe" + b"\xff" * 31, b""):
        raise Erreur("droits de l'administration")
    for nom, genre in (("Modification", 1), ("Consultation", 3)):
        g = groupes[nom]
        if g["Autorisations"] != genre or g["Connexions"] != (1, 0) or len(g["Droits"][0]) != 32 or g["Droits"][1]:
            raise Erreur("groupe %s" % nom)
    return vus


def main():
    programme = sys.argv[1]
    with tempfile.TemporaryDirectory() as dossier:
        env = dict(os.environ, KC_DOSSIER_PROFILS=dossier)
        subprocess.run([programme, "--gtest_also_run_disabled_tests",
                        "--gtest_filter=ProfilsEcrits.DISABLED_CreerFichierProfils"], env=env, check=True)
        chemin = os.path.join(dossier, "base.profils")
        mode = stat.S_IMODE(os.stat(chemin).st_mode)
        if mode != 0o600:
            print("mode %o" % mode)
            return 1
        with open(chemin, "rb") as f:
            octets = f.read()
        try:
            print(verifier(octets))
        except (Erreur, UnicodeDecodeError) as e:
            print("base.profils : %s" % e)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
