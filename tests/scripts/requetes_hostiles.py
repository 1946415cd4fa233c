"""Hostile requests replayed against the server, started through
scripts/serveur-demo on a demo folder of its own (without building): the
loopback data server and ServiceWeb -Serveur.

    requetes_hostiles.py SCRIPT BUILD_DIR

Waves, each followed by the same checks:
  idle       more idle connections from one address than its bound (drawn
             from the server's descriptor limit): the oldest ones are
             closed by the server;
  trickle    bodies sent a byte at a time, left open while the checks run;
  xml        an element with 60,000 attributes, a body of 1,000,000 elements;
  length     a huge Content-Length (413), then bodies announced (not sent)
             beyond the bound of the bodies held at once (503, Retry-After);
  pipeline   three requests in one send, answered in order;
  codings    refused transfer codings (400, 501; the connection closed);
  head       HEAD of the WSDL: GET's status and length, no body.
The checks: the WSDL's GET and an authenticated read (the rooms and their
names, as the demo client reads them) are each answered within a second,
the server's resident memory (VmRSS) stays under its first value plus
512 MiB, and the names of the rooms read back are those read at the start.
"""
import os
import re
import resource
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from serveur_demo import pid_programme, processus_de_session
from serveur_demo_e2e import lire_lignes

DELAI = 90
# An answer of the checks: within a second.
REPONSE = 1.0
MARGE_MEMOIRE = 512 * 1024 * 1024


class Echec(Exception):
    pass


def verifier(condition, message):
    if not condition:
        raise Echec(message)


def memoire(pid):
    with open("/proc/%d/status" % pid) as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1]) * 1024
    raise Echec("VmRSS absent de /proc/%d/status" % pid)


def limite_descripteurs(pid):
    # The soft limit of the server's open files, as it raised it.
    with open("/proc/%d/limits" % pid) as f:
        for ligne in f:
            if ligne.startswith("Max open files"):
                valeur = ligne.split()[3]
                return 1 << 62 if valeur == "unlimited" else int(valeur)
    raise Echec("limite des descripteurs introuvable")


def borne_par_adresse(limite):
    # The listener's default bounds (platform/ServeurHttp.h).
    total = min(max(limite // 2, 8), 16384)
    return min(max(total // 4, 4), 256)


def connecter(port, delai=30):
    s = socket.create_connection(("127.0.0.1", port), timeout=delai)
    return s


def lire_tout(s, delai=30):
    """What the server sends until it closes (b"<EOF>" appended), resets
    (b"<RESET>") or the delay passes (b"<TIMEOUT>")."""
    s.settimeout(delai)
    recu = b""
    try:
        while True:
            d = s.recv(65536)
            if not d:
                return recu + b"<EOF>"
            recu += d
    except socket.timeout:
        return recu + b"<TIMEOUT>"
    except ConnectionResetError:
        return recu + b"<RESET>"


def lire_reponse(s, tete=False, delai=30, deja=b""):
    """One answer (headers, then Content-Length bytes unless HEAD), `deja`
    the bytes already received: (status, headers, body, what follows)."""
    s.settimeout(delai)
    recu = deja
    while b"\r\n\r\n" not in recu:
        d = s.recv(65536)
        verifier(d, "connexion fermée avant la réponse : %r" % recu[:200])
        recu += d
    entetes, reste = recu.split(b"\r\n\r\n", 1)
    lignes = entetes.decode("latin-1").split("\r\n")
    statut = int(lignes[0].split()[1])
    champs = {}
    for l in lignes[1:]:
        n, v = l.split(":", 1)
        champs[n.strip().lower()] = v.strip()
    longueur = 0 if tete else int(champs.get("content-length", "0"))
    while len(reste) < longueur:
        d = s.recv(65536)
        verifier(d, "connexion fermée pendant le corps")
        reste += d
    return statut, champs, reste[:longueur], reste[longueur:]


class Banc:
    def __init__(self, port, login, mot_de_passe, pid, wsdl):
        self.port = port
        self.login = login
        self.mot_de_passe = mot_de_passe
        self.pid = pid
        self.wsdl = wsdl
        self.client = None
        self.noms = None
        self.memoire0 = None

    def autorisation(self):
        import base64
        return "Basic " + base64.b64encode((self.login + ":" + self.mot_de_passe).encode("cp1252")).decode()

    def salles(self):
        """The rooms' port on a new connection (idle ones may be closed)."""
        import requests
        from requests.auth import HTTPBasicAuth
        from zeep import Client
        from zeep.transports import Transport
        session = requests.Session()
        session.auth = HTTPBasicAuth(self.login, self.mot_de_passe)
        if self.client is None:
            self.client = Client(self.wsdl, transport=Transport(session=session, timeout=30,
                                                                operation_timeout=REPONSE))
        else:
            self.client.transport.session = session
        return self.client.bind("KcSvcWDonnees", "PortSalles")

    def noms_des_salles(self):
        salles = self.salles()
        debut = time.monotonic()
        toutes = list(salles.ToutesLesSalles() or [])
        noms = list(salles.NomsTableauDeSalles({"TKcSvcWCleSalle": toutes}) or [])
        duree = time.monotonic() - debut
        return noms, duree

    def controler(self, vague):
        # The WSDL, on a new connection.
        debut = time.monotonic()
        with urllib.request.urlopen(self.wsdl, timeout=REPONSE) as r:
            verifier(r.status == 200, "%s : WSDL, statut %d" % (vague, r.status))
            r.read()
        duree = time.monotonic() - debut
        verifier(duree <= REPONSE, "%s : WSDL servi en %.2f s" % (vague, duree))
        noms, duree = self.noms_des_salles()
        verifier(duree <= 2 * REPONSE, "%s : lecture des salles en %.2f s" % (vague, duree))
        if self.noms is None:
            verifier(noms, "aucune salle lue")
            self.noms = noms
        verifier(noms == self.noms, "%s : salles relues %r au lieu de %r" % (vague, noms, self.noms))
        rss = memoire(self.pid)
        if self.memoire0 is None:
            self.memoire0 = rss
        verifier(rss <= self.memoire0 + MARGE_MEMOIRE,
                 "%s : VmRSS %d Mio (départ %d Mio)" % (vague, rss >> 20, self.memoire0 >> 20))
        print("%-9s ok : VmRSS %d Mio, %d salles" % (vague, rss >> 20, len(noms)), flush=True)

    def annonce(self, longueur, entetes=""):
        """The headers of an authenticated SOAP call whose body has `longueur` bytes."""
        return ("POST /kc/Admin HTTP/1.1\r\nHost: x\r\nAuthorization: %s\r\n"
                "Content-Type: application/soap+xml; charset=utf-8; "
                "action=\"urn:KcSvcW2014:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree\"\r\n%s"
                "Content-Length: %d\r\n\r\n" % (self.autorisation(), entetes, longueur)).encode()

    def post(self, corps, entetes=""):
        return self.annonce(len(corps), entetes) + corps


def enveloppe(interieur):
    return (b'<?xml version="1.0"?><e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"><e:Body>'
            + interieur + b"</e:Body></e:Envelope>")


def vague_inactives(b):
    limite = limite_descripteurs(b.pid)
    borne = borne_par_adresse(limite)
    nombre = borne + 50
    souple, dure = resource.getrlimit(resource.RLIMIT_NOFILE)
    if souple < nombre + 100:
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(dure, nombre + 200), dure))
    print("inactives : %d connexions (borne par adresse %d, limite %d)" % (nombre, borne, limite), flush=True)
    sockets = []
    try:
        for _ in range(nombre):
            sockets.append(connecter(b.port))
        b.controler("idle")
        # The server closed the oldest idle ones, at least as many as went
        # beyond the bound. Each is closed by the thread that serves its
        # connection, a moment after the one that took its place came in.
        fermees = set()
        fin = time.monotonic() + 10
        while len(fermees) < nombre - borne and time.monotonic() < fin:
            for i, s in enumerate(sockets):
                if i in fermees:
                    continue
                prets, _, _ = select.select([s], [], [], 0)
                if prets and lire_tout(s, 5).endswith(b"<EOF>"):
                    fermees.add(i)
            if len(fermees) < nombre - borne:
                time.sleep(0.05)
        verifier(len(fermees) >= nombre - borne, "%d connexions inactives fermées sur %d" % (len(fermees), nombre))
        verifier(lire_tout(sockets[0], 5) == b"<EOF>", "la plus ancienne connexion inactive est restée ouverte")
    finally:
        for s in sockets:
            s.close()


def vague_goutte(b):
    sockets = []
    try:
        for _ in range(20):
            s = connecter(b.port)
            s.sendall(b.annonce(1000))
            sockets.append(s)
        for i in range(10):
            for s in sockets:
                try:
                    s.send(b"<")
                except OSError:
                    pass
            time.sleep(0.1)
        b.controler("trickle")
    finally:
        for s in sockets:
            s.close()


def vague_xml(b):
    attributs = b" ".join(b'a%d="x"' % i for i in range(60000))
    corps = [
        ("60000 attributs", enveloppe(b'<k:HeureMinuteEnKcSvcWDuree xmlns:k="urn:kaleidochrone:kcsvcw" '
                                      + attributs + b"><AHeure>1</AHeure><AMinute>30</AMinute>"
                                      b"</k:HeureMinuteEnKcSvcWDuree>")),
        ("1000000 éléments", enveloppe(b'<k:HeureMinuteEnKcSvcWDuree xmlns:k="urn:kaleidochrone:kcsvcw">'
                                       + b"<a/>" * 1000000 + b"</k:HeureMinuteEnKcSvcWDuree>")),
    ]
    for nom, c in corps:
        s = connecter(b.port, 120)
        try:
            s.sendall(b.post(c, "Connection: close\r\n"))
            statut, _, reponse, _ = lire_reponse(s, delai=120)
            texte = re.search(rb"<env:Text[^>]*>(.*?)</env:Text>", reponse, re.S)
            print("xml : %s -> %d %s" % (nom, statut, (texte.group(1) if texte else reponse[:200])
                                         .decode("utf-8", "replace").replace("\r\n", " ")), flush=True)
        finally:
            s.close()
        b.controler("xml")


def vague_longueurs(b):
    # Beyond the body bound: 413 at once.
    s = connecter(b.port)
    s.sendall(b.annonce(99999999999999))
    r = lire_tout(s)
    s.close()
    verifier(r.startswith(b"HTTP/1.1 413 "), "longueur énorme : %r" % r[:200])
    # 30 MiB each, announced and not sent: the bodies held at once reach
    # their bound (four times the 32 MiB body bound) at the fifth.
    sockets, refus = [], None
    try:
        for i in range(6):
            s = connecter(b.port)
            s.sendall(b.annonce(30 << 20))
            sockets.append(s)
            prets, _, _ = select.select([s], [], [], 2)
            if prets:
                refus = lire_tout(s)
                break
        verifier(refus is not None and len(sockets) == 5, "corps annoncés : %d avant le refus (%r)"
                 % (len(sockets), refus and refus[:200]))
        verifier(refus.startswith(b"HTTP/1.1 503 ") and b"Retry-After: " in refus and refus.endswith(b"<EOF>"),
                 "refus : %r" % refus[:300])
        b.controler("length")
    finally:
        for s in sockets:
            s.close()
    # Given back once their connections closed: the next announced body is
    # read (a few tries while the server sees the closes).
    for essai in range(10):
        s = connecter(b.port)
        try:
            s.sendall(b.annonce(30 << 20))
            prets, _, _ = select.select([s], [], [], 2)
            refuse = lire_tout(s)[:200] if prets else None
        finally:
            s.close()
        if refuse is None:
            break
        time.sleep(0.5)
    verifier(refuse is None, "corps refusé après la fin des autres : %r" % refuse)


def vague_pipeline(b):
    s = connecter(b.port)
    try:
        get = b"GET /kc/wsdl HTTP/1.1\r\nHost: x\r\n\r\n"
        s.sendall(get + b"GET /kc/fr HTTP/1.1\r\nHost: x\r\n\r\n" + get)
        reste = b""
        for attendu in (b"definitions", b"html", b"definitions"):
            statut, _, corps, reste = lire_reponse(s, deja=reste)
            verifier(statut == 200 and attendu in corps, "pipeline : %d" % statut)
        s.settimeout(0.5)
        try:
            reste += s.recv(65536)
        except socket.timeout:
            pass
        verifier(not reste, "pipeline : octets en trop : %r" % reste[:200])
    finally:
        s.close()
    b.controler("pipeline")


def vague_codages(b):
    for codages, statut in ((b"chunked, identity", b"400"), (b"xchunked", b"400"), (b"gzip, chunked", b"501"),
                            (b"chunked\r\nContent-Length: 5", b"400")):
        s = connecter(b.port)
        try:
            s.sendall(b"POST /kc/Admin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: " + codages
                      + b"\r\n\r\n0\r\n\r\nGET /kc/wsdl HTTP/1.1\r\nHost: x\r\n\r\n")
            r = lire_tout(s)
            verifier(r.startswith(b"HTTP/1.1 " + statut) and r.count(b"HTTP/1.1") == 1 and r.endswith(b"<EOF>"),
                     "%r : %r" % (codages, r[:300]))
        finally:
            s.close()
    b.controler("codings")


def vague_head(b):
    with urllib.request.urlopen(b.wsdl, timeout=30) as r:
        corps = r.read()
    s = connecter(b.port)
    try:
        s.sendall(b"HEAD /kc/wsdl HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        statut, champs, _, reste = lire_reponse(s, tete=True)
        verifier(statut == 200, "HEAD : statut %d" % statut)
        verifier(champs.get("content-length") == str(len(corps)),
                 "HEAD : longueur %s au lieu de %d" % (champs.get("content-length"), len(corps)))
        verifier(reste + lire_tout(s) == b"<EOF>", "HEAD : un corps suit les en-têtes")
    finally:
        s.close()
    b.controler("head")


def main():
    script, build = sys.argv[1:3]
    serviceweb = os.path.join(build, "modes", "ServiceWeb")
    with tempfile.TemporaryDirectory() as t:
        dossier = os.path.join(t, "demo")
        client = os.path.join(t, "client")
        with open(client, "w") as f:
            f.write("#!/bin/sh\necho OK\n")
        os.chmod(client, 0o755)
        env = dict(os.environ, KC_DEMO_SANS_CONSTRUCTION="1", KC_BUILD_DIR=build, KC_DEMO_CLIENT=client)
        p = subprocess.Popen([script, dossier], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env,
                             start_new_session=True)
        try:
            lignes = []
            verifier(lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^OK$") is not None,
                     "serveur non démarré : " + "\n".join(lignes))
            wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
            login = next(l.split(" ", 1)[1] for l in lignes if l.startswith("LOGIN "))
            port = int(next(l.split(" : ", 1)[1] for l in lignes if l.startswith("Port HTTP : ")))
            mdp = open(os.path.join(dossier, "motdepasse")).read().splitlines()[0].strip()
            pid = pid_programme(p.pid, serviceweb)
            verifier(pid is not None, "processus ServiceWeb introuvable")
            b = Banc(port, login, mdp, pid, wsdl)
            b.controler("start")
            for vague in (vague_inactives, vague_goutte, vague_xml, vague_longueurs, vague_pipeline,
                          vague_codages, vague_head):
                vague(b)
                verifier(p.poll() is None, "le serveur s'est arrêté (code %s)" % p.returncode)
            os.kill(p.pid, signal.SIGTERM)
            code = p.wait(timeout=60)
            verifier(code == 0, "code de sortie %d après SIGTERM" % code)
        except BaseException as e:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except OSError:
                pass
            if isinstance(e, Echec):
                print("ÉCHEC : %s" % e)
                print(p.stderr.read()[-3000:] if p.stderr else "")
                sys.exit(1)
            raise
    print("ok")


if __name__ == "__main__":
    main()
