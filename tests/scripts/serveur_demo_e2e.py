"""The server end to end, through scripts/serveur-demo on a new demo folder
(without building): the loopback data server and ServiceWeb -Serveur, which
logs in, downloads the base and publishes the web service.

    serveur_demo_e2e.py SCRIPT BUILD_DIR CAS

CAS:
  demo      the run command reaches the demo client's "OK" (the whole
            scenario of scripts/client-demo: rooms, the room it created and
            a room group deleted, the room of the demo's course refused, a
            curriculum, a module, the demo subjects' contribution, a
            promotion (its colour and daily limit changed and read back,
            the curriculum assigned to it, added to the demo grouping and
            read back; the two demo classes linked by hand, then refused
            a second time), an
            assignment in the demo marking service changed, read back and
            deleted, a marking calendar given to the demo class and taken
            back, a marking service's ECTS values; a teacher created, its
            code, town and photo changed and read back, then deleted; a
            course of the demo teacher and class created, its duration,
            type, memo and weighting changed and read back, then deleted,
            its sessions in the calendars of its teacher, class and a room
            added to it (parsed by python3-icalendar); the rooms of the room
            group left and their group;
            an usher created, its e-mail and a demo room read back; a
            student created, its sex, a new nationality and town, a class
            and a photo read back, then deleted; a demo student's calendar;
            a company's city, country and representative's function, a
            supervisor moved with its two internships, an internship's
            periods, currency and a new benefit read back, and the 177
            operations of the internships interface in zeep's description;
            in the second demo class a partition, a TD and an option
            created, the TD's code changed by case only and read back
            unchanged, its daily limit, curriculum and grouping read back,
            its timetable parsed), xmllint accepts the documents of the
            modules and curricula, the promotions, the marking, the courses,
            the ushers, the students and the TD/options interfaces, then
            SIGINT: exit 0, no
            process of the session left;
  instance  a second server for the same planning ends at the
            single-instance check: with its message interactively, silently
            with -svc; the first one goes on serving;
  attente   while a change waits for a stopped data server (SIGSTOP),
            reads and the WSDL are answered; a second change runs after
            the first once the data server goes on (SIGCONT);
  delai     with a wait limit of a few seconds and every request on the
            main thread (machine settings), while a change waits for a
            stopped data server reads and the WSDL are answered; that change
            (its fault saying that its outcome is unknown) and a second one
            sent during its wait both fault while the data
            server is still stopped, a read meanwhile never hangs; once it
            goes on, a change goes through again within 60 s;
  reprise   after a rename the data server is killed (SIGKILL): the next
            change faults; restarted on the same folder and port, within
            60 s the server connects, logs in and downloads the base again
            (a change goes through) and reads the renamed room back;
  interop   the whole service against outside tools (interop_e2e.py):
            xmllint over the 54 WSDL paths and the types' schemas, zeep
            over the full document and the variants under older version
            keys, a memo holding the reduction's patterns read back through
            the simplified variant, a gSOAP client of the full document;
  arret     a server for a planning the data server does not know ends at
            the start checks with exit code 1; then SIGTERM to ServiceWeb
            itself: stopping reported (READY=1, then STOPPING=1 on its
            notification socket) before the data server sees anything of the
            end, then the client's disconnection and its connection closed;
            exit code 0, no process left.
"""
import base64
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

# The processes of a session still alive (zombies left out).
from serveur_demo import pid_programme, processus_de_session

DELAI = 90


def lire_lignes(flux, lignes, fin, motif):
    while time.monotonic() < fin:
        ligne = flux.readline()
        if not ligne:
            return None
        lignes.append(ligne.rstrip("\n"))
        if re.match(motif, lignes[-1]):
            return lignes[-1]
    return None


def reglages_machine(dossier, valeurs):
    """Machine settings ({key: {name: integer}}) written before the demo
    folder is made, in the settings root the data server gives both
    programs (peer/DemoBouclage.cpp), which keeps them."""
    d = os.path.join(dossier, "reglages", "machine")
    os.makedirs(d)
    lignes = ["KCREG\t1"]
    for cle, noms in valeurs.items():
        lignes.append("K\t" + cle)
        lignes += ["V\t%s\tI\t%d" % (nom, v) for nom, v in noms.items()]
    with open(os.path.join(d, "registre.conf"), "w") as f:
        f.write("\n".join(lignes) + "\n")


def lancer(script, build, dossier, env):
    e = dict(os.environ, KC_DEMO_SANS_CONSTRUCTION="1", KC_BUILD_DIR=build, **env)
    return subprocess.Popen([script, dossier], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=e, start_new_session=True)


def lancer_sans_client(script, build, dossier, temp, reglages=None):
    """The run command with a demo client that only prints OK (in temp);
    reglages: machine settings written first (reglages_machine)."""
    if reglages:
        reglages_machine(dossier, reglages)
    client = os.path.join(temp, "client")
    with open(client, "w") as f:
        f.write("#!/bin/sh\necho OK\n")
    os.chmod(client, 0o755)
    return lancer(script, build, dossier, {"KC_DEMO_CLIENT": client})


def arreter(p, sig):
    os.kill(p.pid, sig)
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        raise
    return code


def arreter_sigterm(p):
    code = arreter(p, signal.SIGTERM)
    if code != 0:
        echec("code de sortie %d après SIGTERM" % code, p)


def echec(message, p=None):
    print("ÉCHEC : " + message)
    if p is not None:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except OSError:
            pass
        print(p.stderr.read() if p.stderr else "")
    sys.exit(1)


def journaux(dossier, lignes=40):
    """The end of the data server's journal (its orders left out) and the
    last events of the server's, for a failure's report."""
    texte = []
    try:
        with open(os.path.join(dossier, "serveur-donnees.log"), errors="replace") as f:
            utiles = [l.rstrip("\n") for l in f if "ordre réseau" not in l and "réponse T" not in l]
        texte += ["-- serveur de données :"] + utiles[-lignes:]
    except OSError as e:
        texte.append("-- serveur de données : %s" % e)
    for racine, _, fichiers in os.walk(os.path.join(dossier, "donnees")):
        if "Journal.log" in fichiers:
            with open(os.path.join(racine, "Journal.log"), errors="replace") as f:
                evenements = [l.rstrip("\n")[:400] for l in f if l.startswith("<SCRIPT>AjouterEvenement")]
            texte += ["-- journal du serveur :"] + evenements[-lignes:]
    return "\n".join(texte)


def cas_demo(script, build, dossier):
    # The demo's own client: the whole scenario, reads and changes.
    p = lancer(script, build, dossier, {})
    lignes = []
    fin = time.monotonic() + DELAI
    if lire_lignes(p.stdout, lignes, fin, r"^OK$") is None:
        echec("pas de OK : " + "\n".join(lignes), p)
    for prefixe in ("WSDL http://127.0.0.1:", "LOGIN demo", "MOT DE PASSE " + dossier + "/motdepasse",
                    "Salle créée ", "Cursus créé ", "Module créé ", "Promotion créée ", "Enseignant supprimé ",
                    "Appariteur créé ", "Famille créée "):
        if not any(l.startswith(prefixe) for l in lignes):
            echec("ligne absente : " + prefixe + "\n" + "\n".join(lignes), p)
    # The contribution given and the durations read back.
    for motif in (r"^ApportMatiereDeTypeModule \d+ 1 Cours 1h30$", r"^DureeModule \d+ 1h30$",
                  r"^DureeCursus \d+ 1h30$",
                  # The assignment: changes read back, deleted, the count as before.
                  r"^CreerDevoir \d+ [1-9]\d*$", r"^CoefficientDuDevoir \d+ 2\.5$",
                  r"^DevoirEstVerrouille \d+ True$", r"^DevoirEstVerrouille \d+ False$",
                  r"^DevoirEstFacultatifCommeBonus \d+ True$", r"^MoyenneDuDevoir \d+ 0(\.0)?$",
                  r"^SupprimerDevoir \d+$", r"^CleDevoirEstValide \d+ False$",
                  # A marking calendar given to the demo class and taken
                  # back; a marking service's ECTS values read back, a
                  # threshold beyond the scale refused.
                  r"^CreerCalendrierNotation [1-9]\d* ", r"^CreerPeriodePourCalendrierNotation \d+ [1-9]\d* ",
                  r"^CreerServiceNotation 1 [1-9]\d* [1-9]\d*$", r"^NbPointsECTSDuServiceNotation \d+ 5$",
                  r"^NoteSeuilECTSDuServiceNotation \d+ 12\.5$",
                  r"^ModifierNoteSeuilECTSDuServiceNotation \d+ 1000 faute La note seuil ECTS doit être compris "
                  r"entre 0 et \d+\.\\r\\nOpération rejetée par le serveur\.$",
                  r"^Service de notation créé [1-9]\d*$",
                  # The room created, then a room group, deleted (keys no
                  # longer valid, the group's rooms simple rooms); the room
                  # the demo course holds refused by its key, still valid.
                  r"^SupprimerSalle \d+$", r"^CleSalleEstValide \d+ False$", r"^SupprimerTableauDeSalles \d+$",
                  r"^Salles du groupe \d+ \d+( \d+)*$",
                  r"^SupprimerSalle \d+ faute Impossible de supprimer la salle de clé \d+\.$",
                  r"^CleSalleEstValide \d+ True$",
                  # A course of the demo teacher and class: one hour, then
                  # an hour and a half; a new type and its colour; a memo;
                  # the weighting 1/2 before contribution; deleted, its key
                  # no longer valid.
                  r"^CreerCoursFixe 1 [1-9]\d* [1-9]\d* [1-9]\d*$", r"^DureeCours \d+ 60 min$",
                  r"^DureeCours \d+ 90 min$", r"^TypeCours \d+ Type \d{6}$",
                  r"^CouleurType Type \d{6} -?\d+$", r"^MemoCours \d+ Mémo démo \d\d:\d\d:\d\d$",
                  r"^AccederOuCreerPonderation 1 2 [1-9]\d* (True|False)$",
                  r"^PonderationAvantApportCours \d+ [1-9]\d*$", r"^SupprimerTableauDeCours \d+$",
                  r"^CleCoursEstValide \d+ False$",
                  # The demo teacher's course time grows by the course's two
                  # hours; a new teacher's daily maximum, contribution,
                  # statutory cost and subject read back.
                  r"^DureeCoursEnseignant \d+ 1-52 \d+ -> \d+ min$",
                  r"^ModifierMHJEnseignant \d+ 2:00 MHJEnseignant 2:00$",
                  r"^ModifierApportAnnuelEnseignant \d+ -2:30 ApportAnnuelEnseignant -2:30$",
                  r"^ModifierCoutHoraireStatutaireEnseignant \d+ 42\.5 CoutHoraireStatutaireEnseignant 42\.5$",
                  r"^AjouterMatiereEnseignant \d+ 1 MatieresEnseignant \[1\]$",
                  # The calendars of the demo teacher, class and a room
                  # added to the course, over its weeks: its two sessions,
                  # parsed by python3-icalendar.
                  r"^IcalEmploiDuTempsEnseignant \d+ 5 6 2 événements \S+ \S+$",
                  r"^IcalEmploiDuTempsPromotion \d+ 5 6 2 événements \S+ \S+$",
                  r"^ModifierDomaineSalleDansLeCours \d+ 1 \d+ 5 6 DomaineSalleDansLeCours 5 6$",
                  r"^SallesCours \d+ \d+$", r"^IcalEmploiDuTempsSalle \d+ 5 6 2 événements \S+ \S+$",
                  # The room group left: its rooms and their group.
                  r"^SallesGroupeDeSalles \d+ \d+( \d+)+$", r"^GroupesDeSallesTableauDeSalles \d+( \d+)+ \d+( \d+)+$",
                  # An usher: its e-mail and its room read back.
                  r"^EMailAppariteur \d+ appariteur\.\d{6}@exemple\.org$", r"^SallesAppariteur \d+ [1-9]\d*$",
                  # A student: sex "f" read "F", a new nationality, deleted.
                  r"^SexeEtudiant \d+ F$", r"^NationalitesTableauDEtudiants \d+ Nationalité démo \d{6}$",
                  r"^ModifierVilleEtudiant \d+ Ville étudiant \d{6} VillesTableauDEtudiants Ville étudiant \d{6}$",
                  r"^AjouterEtudiantALaPromotion \d+ \d+ EtudiantsPromotion \d+( \d+)*$",
                  r"^ModifierPhotoEtudiant \d+ fpPng PhotoEtudiant fpJpeg \d+ 48x32$",
                  r"^SupprimerEtudiant \d+$", r"^CleEtudiantEstValide \d+ False$",
                  # A demo student's calendar: his class's six sessions.
                  r"^IcalEmploiDuTempsEtudiant \d+ 1-52 6 événements$",
                  # A family of rooms and its rubric, given to a demo room
                  # and read back.
                  r"^CreerFamilleDuGenreSalle [1-9]\d* Famille démo \d{6}$", r"^CreerRubriqueDeFamille \d+ [1-9]\d*$",
                  r"^AjouterUneRubriqueALaSalle \d+ [1-9]\d*$", r"^RubriqueDeLaSalleDeFamille \d+ \d+ [1-9]\d*$",
                  # A subject: its coefficient read back in the server's
                  # settings, an incompatibility, a timetable parsed; a
                  # grouping: its head count and its weeks in a course.
                  r"^ModifierCoefficientMatiere \d+ 1,5 CoefficientMatiere 1,5$",
                  r"^AjouterIncompatibiliteMatiere \d+ 1 IncompatibiliteMatiere (\d+ )*1( \d+)*$",
                  r"^IcalEmploiDuTempsMatiere 1 VCALENDAR \d+ événements$",
                  r"^ModifierEffectifSaisiRegroupement \d+ 25 EffectifSaisiRegroupement 25$",
                  r"^ModifierDomaineRegroupementDansLeCours \d+ \d+ 8 DomaineRegroupementDansLeCours 8$",
                  r"^Regroupement créé [1-9]\d* Matière créée [1-9]\d*$",
                  # A parent with a new country, linked to a new student
                  # with a kinship; an internship with a new company found
                  # again without supervisor, then deleted.
                  r"^PaysParent [1-9]\d* Pays démo \d{6}$", r"^AssocierEtudiantParent [1-9]\d* [1-9]\d* 1$",
                  r"^LienParenteEtudiantParent \d+ \d+ Parent démo$", r"^EtudiantsParent \d+ [1-9]\d*$",
                  r"^Parent1Etudiant \d+ [1-9]\d*$", r"^CreerMaitreStage [1-9]\d*$",
                  r"^AccederStageParEtudiantEntrepriseEtMaitreStage \d+ \d+ 0 [1-9]\d*$",
                  r"^TrierTableauDEntreprisesParRaisonSociale \d+( \d+)+$", r"^SupprimerStage \d+$",
                  r"^CleStageEstValide \d+ False$",
                  # The company's city, country and representative's function
                  # (each new) read back; a supervisor moved with both its
                  # internships; periods added and cut; a currency; a new
                  # benefit. zeep sees the interface's 177 operations.
                  r"^Operations IKcSvcWStages 177$",
                  r"^ModifierVilleEntreprise \d+ Ville entreprise \d{6} VilleEntreprise Ville entreprise \d{6}$",
                  r"^ModifierPaysEntreprise \d+ Pays entreprise \d{6} PaysEntreprise Pays entreprise \d{6}$",
                  r"^ModifierFonctionResponsableEntreprise \d+ Gérant démo \d{6} FonctionResponsableEntreprise "
                  r"Gérant démo \d{6}$",
                  r"^ModifierEntrepriseMaitreStage (\d+) ([1-9]\d*) EntrepriseMaitreStage \2 EntrepriseDuStage "
                  r"[1-9]\d*:\2 [1-9]\d*:\2$",
                  r"^DatesDuStage [1-9]\d* 2027-03-01/2027-03-09 2027-03-21/2027-03-31 2027-05-01/2027-05-31$",
                  r"^ModifierDeviseDuStage \d+ mcCHF DeviseDuStage mcCHF$",
                  r"^AjouterAvantageDuStage \d+ Avantage démo \d{6} AvantagesDuStage Avantage démo \d{6}$",
                  r"^Stages créés [1-9]\d* [1-9]\d* entreprise [1-9]\d*$",
                  # In the second demo class a partition, a TD and an option; the
                  # TD's code changed only by case reads as it was, its daily
                  # limit reads back, its curriculum and grouping too; its
                  # timetable parses as iCalendar text.
                  r"^CreerPartitionDeLaPromotion \d+ [1-9]\d*$", r"^CreerTD \d+ [1-9]\d*$",
                  r"^CreerOptionDeLaPromotion \d+ [1-9]\d*$", r"^PromotionTDOption \d+ [1-9]\d*$",
                  r"^ModifierCodeTDOption \d+ TD\d{12} CodeTDOption td\d{12}$",
                  r"^ModifierMHJTDOption \d+ 4:30 MHJTDOption 4h30$",
                  r"^AffecterCursusPourLaPeriodeAuTDOption \d+ \d+ 0 TableauCursusDeTDOption \d+",
                  r"^AjouterTDOptionAuRegroupement \d+ \d+ RegroupementsTDOption \d+",
                  # A second TD linked by hand to the first, then unlinked;
                  # the sort puts the TDs before the option.
                  r"^AjouterLienEntreTDOptions \d+ \d+ True TDOptionsSontLiesManuel True$",
                  r"^EnleverLienTDOptions \d+ \d+ True TDOptionsSontLiesManuel False$",
                  r"^TrierTableauDeTDOptionsParPromotionEtPartition \d+ \d+ \d+$",
                  r"^IcalEmploiDuTempsTDOption \d+ \d+ événements$", r"^TD créé \d+ "):
        if not any(re.match(motif, l) for l in lignes):
            echec("ligne absente : " + motif + "\n" + "\n".join(lignes), p)
    calendrier = next((l.split(" ")[1] for l in lignes if l.startswith("CreerCalendrierNotation ")), None)
    lus = [l.split(" ")[2] for l in lignes if l.startswith("CalendrierNotationDePromotion ")]
    if lus != [calendrier, "0"]:
        echec("calendriers de la classe lus %r (calendrier créé %r)" % (lus, calendrier), p)
    nombres = [l.split(" ")[1] for l in lignes if l.startswith("NombreDevoirs ")]
    if len(nombres) != 3 or nombres[0] != nombres[2] or int(nombres[1]) != int(nombres[0]) + 1:
        echec("nombres de devoirs %r" % nombres, p)
    # The course deleted is the one created; the weighting read back is 1/2's.
    cours = next(l.split(" ")[-1] for l in lignes if l.startswith("CreerCoursFixe "))
    if "CleCoursEstValide %s False" % cours not in lignes:
        echec("le cours créé %s reste valide" % cours, p)
    ponderation = next(l.split(" ")[3] for l in lignes if l.startswith("AccederOuCreerPonderation "))
    if "PonderationAvantApportCours %s %s" % (cours, ponderation) not in lignes:
        echec("pondération du cours %s autre que %s" % (cours, ponderation), p)
    wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
    verifier_documents_xmllint(wsdl, p)
    mdp = open(os.path.join(dossier, "motdepasse")).read().strip()
    if any(mdp in l for l in lignes):
        echec("le mot de passe est affiché", p)
    code = arreter(p, signal.SIGINT)
    if code != 0:
        echec("code de sortie %d après SIGINT" % code, p)
    time.sleep(0.5)
    if processus_de_session(p.pid):
        echec("processus restants : %s" % processus_de_session(p.pid))


def verifier_documents_xmllint(wsdl, p):
    """xmllint --noout accepts the WSDL documents of the modules and curricula,
    the promotions, the marking, the courses, the ushers and the students
    interfaces and of the families and rubrics, subjects and groupings,
    parents, internships and TD/options interfaces, each holding its port."""
    xmllint = shutil.which("xmllint")
    if xmllint is None:
        echec("xmllint introuvable (paquet libxml2-utils, scripts/setup)", p)
    for interface, port in (("ikcsvcwmodulescursus", "PortModulesCursus"), ("ikcsvcwpromotions", "PortPromotions"),
                            ("ikcsvcwnotation", "PortNotation"), ("ikcsvcwcours", "PortCours"),
                            ("ikcsvcwappariteurs", "PortAppariteurs"), ("ikcsvcwetudiants", "PortEtudiants"),
                            ("ikcsvcwfamilles", "PortFamilles"), ("ikcsvcwmatieres", "PortMatieres"),
                            ("ikcsvcwregroupements", "PortRegroupements"), ("ikcsvcwparents", "PortParents"),
                            ("ikcsvcwstages", "PortStages"), ("ikcsvcwtdoptions", "PortTDOptions")):
        with urllib.request.urlopen(wsdl + "/" + interface, timeout=20) as r:
            if r.status != 200:
                echec("document %s : statut %d" % (interface, r.status), p)
            document = r.read()
        if ('<wsdl:port name="%s"' % port).encode() not in document:
            echec("document %s sans le port %s" % (interface, port), p)
        v = subprocess.run([xmllint, "--noout", "-"], input=document, capture_output=True, timeout=60)
        if v.returncode != 0:
            echec("xmllint refuse le document %s : %s" % (interface, v.stderr.decode(errors="replace")), p)


def cas_instance(script, build, dossier):
    with tempfile.TemporaryDirectory() as t:
        p = lancer_sans_client(script, build, dossier, t)
        lignes = []
        if lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^OK$") is None:
            echec("pas de OK : " + "\n".join(lignes), p)
        planning = next(l.split(" : ", 1)[1] for l in lignes if l.startswith("Planning : "))
        wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
        env = dict(os.environ)
        for n in ("KC_DOSSIERS_DONNEES", "KC_REGLAGES_MACHINE", "KC_REGLAGES_UTILISATEUR"):
            env[n] = os.path.join(dossier, {"KC_DOSSIERS_DONNEES": "donnees", "KC_REGLAGES_MACHINE": "reglages/machine",
                                            "KC_REGLAGES_UTILISATEUR": "reglages/utilisateur"}[n])
        env.pop("NOTIFY_SOCKET", None)
        serviceweb = os.path.join(build, "modes", "ServiceWeb")
        for options, message in (([], "Ce ServiceWeb KALEIDOCHRONE est déjà lancé sur ce poste."), (["-svc"], "")):
            r = subprocess.run([serviceweb, "-Serveur", planning] + options, env=env, capture_output=True, text=True,
                               timeout=60)
            if r.returncode != 1:
                echec("le second serveur %s a fini avec le code %d" % (options, r.returncode), p)
            if message not in r.stderr or (not message and r.stderr.strip()):
                echec("second serveur %s, sortie d'erreur : %r" % (options, r.stderr), p)
        if urllib.request.urlopen(wsdl, timeout=10).status != 200:
            echec("le premier serveur ne sert plus", p)
        code = arreter(p, signal.SIGTERM)
        if code != 0:
            echec("code de sortie %d après SIGTERM" % code, p)


def client_soap(wsdl, login, mot_de_passe):
    import requests
    from requests.auth import HTTPBasicAuth
    from zeep import Client
    from zeep.transports import Transport
    session = requests.Session()
    session.auth = HTTPBasicAuth(login, mot_de_passe)
    return Client(wsdl, transport=Transport(session=session, timeout=30, operation_timeout=30))


def attendre_ok(p, dossier):
    """What the run command printed until its OK: the WSDL, the ports, and
    makers of room-port clients and of clients (each with its own connection)."""
    lignes = []
    if lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^OK$") is None:
        echec("pas de OK : " + "\n".join(lignes), p)
    wsdl = next(l.split(" ", 1)[1] for l in lignes if l.startswith("WSDL "))
    login = next(l.split(" ", 1)[1] for l in lignes if l.startswith("LOGIN "))
    mdp = open(os.path.join(dossier, "motdepasse")).read().strip()
    return {
        "wsdl": wsdl,
        "login": login,
        "port": next(l.split(":")[2].split(" ")[0] for l in lignes if l.startswith("Serveur de données : ")),
        "http": next(l.split(" : ", 1)[1] for l in lignes if l.startswith("Port HTTP : ")),
        "salles": lambda: client_soap(wsdl, login, mdp).bind("KcSvcWDonnees", "PortSalles"),
        "client": lambda: client_soap(wsdl, login, mdp),
    }


def premiere_salle_simple(salles):
    toutes = list(salles.ToutesLesSalles())
    return list(salles.RestreindreTableauDeSallesAuxSallesSimples({"TKcSvcWCleSalle": toutes}))[0]


def cas_reprise(script, build, dossier):
    from zeep.exceptions import Fault
    with tempfile.TemporaryDirectory() as t:
        p = lancer_sans_client(script, build, dossier, t)
        pair = None
        try:
            demo = attendre_ok(p, dossier)
            port, http = demo["port"], demo["http"]
            salles = demo["salles"]()
            r = premiere_salle_simple(salles)
            renommee = "Reprise " + time.strftime("%H:%M:%S")
            salles.ModifierNomSalle(r, renommee)

            # The data server, found among the session's processes, killed.
            binaire = os.path.join(build, "peer", "ServeurDonneesBouclage")
            pid = pid_programme(p.pid, binaire)
            if pid is None:
                echec("serveur de données introuvable", p)
            os.kill(pid, signal.SIGKILL)

            # The next change faults, at once rather than after a time limit.
            time.sleep(0.5)
            try:
                salles.ModifierNomSalle(r, renommee + " bis")
                echec("changement accepté sans serveur de données", p)
            except Fault:
                pass
            if salles.NomSalle(r) != renommee:
                echec("le nom lu sans serveur de données n'est plus %r" % renommee, p)

            # Restarted on the same folder and ports: within 60 s a change
            # goes through again.
            journal = os.path.join(t, "serveur-donnees.log")
            with open(journal, "w") as j:
                pair = subprocess.Popen([binaire, "--demo", dossier, "--port", port, "--port-http", http],
                                        stdout=subprocess.DEVNULL, stderr=j, start_new_session=True)
            fin = time.monotonic() + 60
            reconnecte = False
            apres = renommee + " après"
            while time.monotonic() < fin and not reconnecte:
                try:
                    salles.ModifierNomSalle(r, apres)
                    reconnecte = True
                except (Fault, OSError) as e:
                    # A fault while the link is down; no answer at all
                    # while the web service is started again.
                    if p.poll() is not None:
                        echec("le serveur s'est arrêté (%s)\nServeur de données relancé :\n%s"
                              % (e, open(journal).read()[-3000:]), p)
                    time.sleep(1)
            if not reconnecte:
                echec("pas de reconnexion en 60 s", p)
            if salles.NomSalle(r) != apres:
                echec("nom relu %r au lieu de %r" % (salles.NomSalle(r), apres), p)
            # It logged in again and downloaded the base from the new process.
            lu = open(journal).read()
            for trace in ("planning 1 lancé sur", "login : 0", "ordre réseau TCommandeDemanderFlux"):
                if trace not in lu:
                    echec("le serveur de données relancé n'a pas vu « %s » :\n%s" % (trace, lu[-3000:]), p)
            arreter_sigterm(p)
        finally:
            if pair is not None:
                pair.kill()
                pair.wait()


def changements_pendant_arret(p, build, dossier, noms, pause, etat):
    """The data server stopped (SIGSTOP; its pid in etat["arrete"] until it
    goes on), two clients rename the first simple room to noms, each in a
    thread, pause seconds apart; after each start a read must give the name
    before and the WSDL must be served, both answered while the changes
    wait. Returns the reading client, the room, the name before, the threads
    and their results ("ok", "fault" or the exception)."""
    import threading
    from zeep.exceptions import Fault
    demo = attendre_ok(p, dossier)
    wsdl, salles = demo["wsdl"], demo["salles"]
    lecteur = salles()
    r = premiere_salle_simple(lecteur)
    avant = lecteur.NomSalle(r)
    # The changing clients made before the data server stops.
    changeurs = [salles() for _ in noms]

    binaire = os.path.join(build, "peer", "ServeurDonneesBouclage")
    pid = pid_programme(p.pid, binaire)
    if pid is None:
        echec("serveur de données introuvable", p)
    os.kill(pid, signal.SIGSTOP)
    etat["arrete"] = pid
    resultats, fautes = {}, {}

    def changer(i, nom):
        try:
            changeurs[i].ModifierNomSalle(r, nom)
            resultats[i] = "ok"
        except Fault as f:
            fautes[i] = f.message
            resultats[i] = "fault"
        except Exception as e:  # reported by the caller
            resultats[i] = repr(e)
    fils, lus, wsdl_servi = [], [], True
    for i, nom in enumerate(noms):
        fils.append(threading.Thread(target=changer, args=(i, nom)))
        fils[-1].start()
        time.sleep(pause)
        lus.append(lecteur.NomSalle(r))
        wsdl_servi = wsdl_servi and urllib.request.urlopen(wsdl, timeout=20).status == 200
    if resultats:
        echec("changement fini avant les lectures qui devaient se faire pendant son attente : %r" % resultats, p)
    if any(lu != avant for lu in lus):
        echec("noms lus pendant l'attente : %r au lieu de %r" % (lus, avant), p)
    if not wsdl_servi:
        echec("WSDL non servi pendant l'attente", p)
    return {"lecteur": lecteur, "salle": r, "avant": avant, "fils": fils, "resultats": resultats,
            "fautes": fautes, "changeurs": changeurs}


def cas_attente(script, build, dossier):
    """While a change waits for a data server that does not answer (SIGSTOP),
    reads and the WSDL document are answered; a second change waits its turn
    and runs after the first once the data server answers again."""
    with tempfile.TemporaryDirectory() as t:
        p = lancer_sans_client(script, build, dossier, t)
        etat = {}
        try:
            s = changements_pendant_arret(p, build, dossier, ("Attente 1", "Attente 2"), 1, etat)
            os.kill(etat.pop("arrete"), signal.SIGCONT)
            for f in s["fils"]:
                f.join(60)
            if s["resultats"] != {0: "ok", 1: "ok"}:
                echec("changements : %r" % s["resultats"], p)
            # The second one ran after the first.
            nom = s["lecteur"].NomSalle(s["salle"])
            if nom != "Attente 2":
                echec("nom final %r" % nom, p)
            arreter_sigterm(p)
        finally:
            if "arrete" in etat:
                os.kill(etat["arrete"], signal.SIGCONT)


def cas_delai(script, build, dossier):
    """A change waiting for a stopped data server gets its fault at the wait
    limit (a few seconds here), while reads and the WSDL are answered on the
    main thread's inner pass (no request threads); a change sent during that
    wait faults too while the data server is still stopped; a read
    while the link is down never hangs; once the data server goes on, a change
    goes through again."""
    from zeep.exceptions import Fault
    limite = 6
    with tempfile.TemporaryDirectory() as t:
        p = lancer_sans_client(script, build, dossier, t, {
            "Software\\Norvel\\Kaleidochrone\\Connexion": {"Delai Max Attente": limite},
            "Software\\Norvel\\Kaleidochrone\\Service web": {"FilsRequetes": 0},
        })
        etat = {}
        try:
            s = changements_pendant_arret(p, build, dossier, ("Délai 1", "Délai 2"), 0.5, etat)
            lecteur, r, resultats = s["lecteur"], s["salle"], s["resultats"]
            # Both fault while the data server is still stopped.
            for f in s["fils"]:
                f.join(60)
            if any(f.is_alive() for f in s["fils"]):
                echec("changement sans réponse 60 s après une limite de %d s : %r" % (limite, resultats), p)
            if resultats.get(0) != "fault":
                echec("premier changement : %r" % resultats.get(0), p)
            # It left and got no reply: its fault says the outcome is unknown,
            # not that the data server refused it.
            faute = s["fautes"].get(0) or ""
            if ("issue inconnue" not in faute or "délai d'attente de la réponse dépassé" not in faute
                    or "vérifiez-la avant de la refaire" not in faute or "rejetée" in faute):
                echec("faute du premier changement : %r" % faute, p)
            if resultats.get(1) in (None, "ok"):
                echec("second changement sans serveur de données : %r" % resultats.get(1), p)
            # The link is down: a read is answered or refused, it never hangs.
            try:
                lecteur.NomSalle(r)
            except Fault:
                pass
            except Exception as e:
                if "timed out" in str(e).lower() or "timeout" in type(e).__name__.lower():
                    echec("lecture sans réponse pendant la coupure : %r" % e, p)

            os.kill(etat.pop("arrete"), signal.SIGCONT)
            fin = time.monotonic() + 60
            apres = "Délai après"
            passe = False
            derniere = None
            while time.monotonic() < fin and not passe:
                try:
                    s["changeurs"][0].ModifierNomSalle(r, apres)
                    passe = True
                except (Fault, OSError) as e:
                    derniere = e
                    if p.poll() is not None:
                        echec("le serveur s'est arrêté", p)
                    time.sleep(1)
            if not passe:
                echec("aucun changement accepté 60 s après la reprise du serveur de données (dernier : %r)\n%s"
                      % (derniere, journaux(dossier)), p)
            if lecteur.NomSalle(r) != apres:
                echec("nom relu %r au lieu de %r" % (lecteur.NomSalle(r), apres), p)
            arreter_sigterm(p)
        finally:
            if "arrete" in etat:
                os.kill(etat["arrete"], signal.SIGCONT)


def environnement_dossier(dossier):
    # The data server's three variables for a server started by hand.
    env = dict(os.environ)
    for n, d in (("KC_DOSSIERS_DONNEES", "donnees"), ("KC_REGLAGES_MACHINE", "reglages/machine"),
                 ("KC_REGLAGES_UTILISATEUR", "reglages/utilisateur")):
        env[n] = os.path.join(dossier, d)
    env.pop("NOTIFY_SOCKET", None)
    return env


def notifications(sock):
    # The notifications waiting on the socket, each as its lines.
    recues = []
    while True:
        try:
            recues.append(sock.recv(4096).decode().split("\n"))
        except BlockingIOError:
            return recues


def cas_arret(script, build, dossier):
    serviceweb = os.path.join(build, "modes", "ServiceWeb")
    with tempfile.TemporaryDirectory() as t:
        # The server gets a notification socket of ours: the script starts
        # it through this stand-in, which becomes ServiceWeb itself.
        chemin = os.path.join(t, "notify")
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        sock.bind(chemin)
        sock.setblocking(False)
        lanceur = os.path.join(t, "serviceweb")
        with open(lanceur, "w") as f:
            f.write("#!/bin/sh\nNOTIFY_SOCKET='%s' exec '%s' \"$@\"\n" % (chemin, serviceweb))
        os.chmod(lanceur, 0o755)
        p = lancer(script, build, dossier, {"KC_DEMO_CLIENT": "/bin/true", "KC_DEMO_SERVICEWEB": lanceur})
        lignes = []
        if lire_lignes(p.stdout, lignes, time.monotonic() + DELAI, r"^MOT DE PASSE ") is None:
            echec("service web non publié : " + "\n".join(lignes), p)
        pid = pid_programme(p.pid, serviceweb)
        if pid is None:
            echec("processus ServiceWeb introuvable", p)

        # A planning the data server does not know, with the demo planning's
        # connection settings: the start checks stop the program, which
        # failed.
        planning = next(l.split(" : ", 1)[1] for l in lignes if l.startswith("Planning : "))
        inconnu = "{0B5E55ED-0000-4000-8000-000000000062}"
        reglages = [os.path.join(d, "ServiceWeb.xcfg") for d, _, f in os.walk(os.path.join(dossier, "donnees"))
                    if os.path.basename(d) == planning and "ServiceWeb.xcfg" in f]
        if len(reglages) != 1:
            echec("réglages du planning introuvables : %r" % reglages, p)
        autre = os.path.join(os.path.dirname(os.path.dirname(reglages[0])), inconnu)
        os.makedirs(autre)
        shutil.copy(reglages[0], autre)
        r = subprocess.run([serviceweb, "-Serveur", inconnu, "-svc"], env=environnement_dossier(dossier),
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 1 or "Ce dernier n'existe plus sur le contrôleur." not in r.stderr:
            echec("planning inconnu : code de sortie %d (%r)" % (r.returncode, r.stderr), p)

        etats = [n[0] for n in notifications(sock)]
        if "READY=1" not in etats:
            echec("READY=1 non notifié : %r" % etats, p)
        journal = os.path.join(dossier, "serveur-donnees.log")
        avant = len(open(journal).read().splitlines())
        # The socket's queue filled: the server's next notification waits
        # until it is read, and nothing of the end may reach the data server
        # meanwhile.
        # A sender's own buffer may fill first: new senders until one cannot
        # send its first datagram.
        bourrages = []
        while True:
            bourrages.append(socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM))
            envoyes = 0
            try:
                while True:
                    bourrages[-1].sendto(b"X=1", socket.MSG_DONTWAIT, chemin)
                    envoyes += 1
            except BlockingIOError:
                pass
            if envoyes == 0:
                break
        os.kill(pid, signal.SIGTERM)
        fin = time.monotonic() + 2
        while time.monotonic() < fin:
            nouvelles = open(journal).read().splitlines()[avant:]
            if nouvelles:
                echec("le serveur de données a vu la fin avant la notification d'arrêt : %r" % nouvelles, p)
            if p.poll() is not None:
                echec("le script a fini (code %d) avant la notification d'arrêt" % p.returncode, p)
            time.sleep(0.1)
        etats = []
        while p.poll() is None and time.monotonic() < fin + DELAI:
            etats += [n[0] for n in notifications(sock) if n[0] != "X=1"]
            time.sleep(0.05)
        try:
            code = p.wait(timeout=1)
        except subprocess.TimeoutExpired:
            echec("le serveur ne s'est pas arrêté", p)
        etats += [n[0] for n in notifications(sock) if n[0] != "X=1"]
        if code != 0:
            echec("code de sortie %d après SIGTERM à ServiceWeb" % code, p)
        if not etats or etats[0] != "STOPPING=1":
            echec("notifications après SIGTERM : %r" % etats, p)
        # The end as the data server saw it: the client leaves (its
        # disconnection order, then its connection closed by it). The base
        # is closed after the clients are deactivated: the data server sees
        # nothing of it.
        nouvelles = open(journal).read().splitlines()[avant:]
        def rang(motif):
            return next((i for i, l in enumerate(nouvelles) if re.search(motif, l)), None)
        ordre = [rang(r"^#\d+ ordre CM_DECONNEXION "), rang(r"^#\d+ fermée : fermée par le client$")]
        if None in ordre or ordre != sorted(ordre):
            echec("fin vue par le serveur de données : %r\n%s" % (ordre, "\n".join(nouvelles)), p)
        time.sleep(0.5)
        if processus_de_session(p.pid):
            echec("processus restants : %s" % processus_de_session(p.pid))


def cas_interop(script, build, dossier):
    # The whole service against outside clients (interop_e2e.py).
    from interop_e2e import cas_interop as interop
    interop(script, build, dossier)


def main():
    script, build, cas = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as dossier:
        dossier = os.path.join(dossier, "demo")
        {"demo": cas_demo, "instance": cas_instance, "arret": cas_arret,
         "reprise": cas_reprise, "attente": cas_attente,
         "delai": cas_delai, "interop": cas_interop}[cas](script, build, dossier)
    print("ok")


if __name__ == "__main__":
    main()
