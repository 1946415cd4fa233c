#!/usr/bin/env python3
"""The loopback data server program against a plain socket.

    premiere_trame.py PROGRAM

Starts PROGRAM on port 0 and checks, with the standard library only, that the
first frame a connection reads is format 1 and that zlib inflates its payload
to the inner frame of CM_ENVOYER_IDENT_CONNEXION (0x110002) addressed
(1, GE_Unique) with the record (0, 1, S, 0); that SIGTERM ends the program with
exit code 0; that a non-loopback address is refused with exit code 1; that the
program ends by itself after its maximum duration. Every wait has a deadline.
"""
import signal
import socket
import struct
import subprocess
import sys
import time
import zlib

PROGRAMME = sys.argv[1]
# Deadlines are a safety net only: a loaded machine running the sanitizer
# build can take seconds to start the program.
DELAI = 30


def demarrer(*options):
    p = subprocess.Popen([PROGRAMME, "--port", "0", *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    fin = time.monotonic() + DELAI
    ligne = b""
    while not ligne.endswith(b"\n"):
        if time.monotonic() > fin:
            p.kill()
            sys.exit("no PORT line within the delay")
        c = p.stdout.read(1)
        if not c:
            p.wait(DELAI)
            sys.exit("the program ended before printing its port: " + p.stderr.read().decode(errors="replace"))
        ligne += c
    texte = ligne.decode().strip()
    assert texte.startswith("PORT "), texte
    port = int(texte[5:])
    assert 0 < port < 65536, port
    return p, port


def lire_exactement(s, n):
    donnees = b""
    while len(donnees) < n:
        morceau = s.recv(n - len(donnees))
        if not morceau:
            raise AssertionError(f"connection closed after {len(donnees)} of {n} bytes")
        donnees += morceau
    return donnees


def premiere_trame():
    p, port = demarrer("--ident-serveur", "37")
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=DELAI) as s:
            version, format_, taille = struct.unpack("<BBi", lire_exactement(s, 6))
            assert (version, format_) == (1, 1), (version, format_)
            interne = zlib.decompress(lire_exactement(s, taille))
            v, drapeau, ordre, ident, genre, longueur = struct.unpack("<BBIiBi", interne[:15])
            assert (v, drapeau) == (1, 0), (v, drapeau)
            assert ordre == 0x110002, hex(ordre)
            assert (ident, genre) == (1, 2), (ident, genre)
            assert longueur == 16 and len(interne) == 15 + 16, (longueur, len(interne))
            assert struct.unpack("<iiii", interne[15:]) == (0, 1, 37, 0), interne[15:]
        p.send_signal(signal.SIGTERM)
        code = p.wait(DELAI)
        assert code == 0, f"exit code {code} after SIGTERM"
        journal = p.stderr.read().decode(errors="replace")
        assert "#1 connexion de 127.0.0.1:" in journal, journal
    finally:
        if p.poll() is None:
            p.kill()
            p.wait(DELAI)


def adresse_refusee():
    for adresse in ("10.1.2.3", "0.0.0.0", "machine.example"):
        r = subprocess.run([PROGRAMME, "--adresse", adresse, "--port", "0"], capture_output=True, timeout=DELAI)
        assert r.returncode == 1, (adresse, r.returncode)
        assert r.stdout == b"", r.stdout
        assert adresse.encode() in r.stderr, r.stderr


def duree_maximale():
    p, _ = demarrer("--duree-max", "1")
    debut = time.monotonic()
    try:
        code = p.wait(DELAI)
    finally:
        if p.poll() is None:
            p.kill()
            p.wait(DELAI)
    assert code == 0, code
    assert time.monotonic() - debut >= 0.5


premiere_trame()
adresse_refusee()
duree_maximale()
print("premiere_trame.py: ok")
