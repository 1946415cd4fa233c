#!/usr/bin/python3
"""Parses the iCalendar texts the writer's and the timetable export's tests produce with python3-icalendar.
Usage: calendriers_ical.py TEST_PROGRAM [GTEST_FILTER]
Runs the C++ tests with KC_DOSSIER_CALENDRIERS naming a temporary folder; each
NAME.ics there must parse, and its text values must read back as NAME.attendu
gives them (one "PROPERTY hex-of-the-value" line per value, in order).
"""
import os
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    sys.exit("python3-icalendar is missing (scripts/setup installs it)")


def verifier(chemin_ics, chemin_attendu):
    with open(chemin_ics, "rb") as f:
        octets = f.read()
    if octets.startswith(b"\xef\xbb\xbf"):
        raise AssertionError("%s: byte-order mark" % chemin_ics)
    for ligne in octets.split(b"\r\n")[:-1]:
        if len(ligne) > 75:
            raise AssertionError("%s: line of %d octets" % (chemin_ics, len(ligne)))
    if not octets.endswith(b"\r\n"):
        raise AssertionError("%s: no CR LF at the end" % chemin_ics)
    cal = icalendar.Calendar.from_ical(octets.decode("utf-8"))
    for prop in ("VERSION", "PRODID"):
        if prop not in cal:
            raise AssertionError("%s: no %s" % (chemin_ics, prop))
    for composant in cal.walk():
        if composant.errors:
            raise AssertionError("%s: %s %r" % (chemin_ics, composant.name, composant.errors))
    lus = []
    for ev in cal.walk("VEVENT"):
        for prop in ("UID", "DTSTAMP", "DTSTART"):
            if prop not in ev:
                raise AssertionError("%s: an event without %s" % (chemin_ics, prop))
        for prop in ("DTSTAMP", "DTSTART", "DTEND"):
            if prop in ev and ev[prop].dt is None:
                raise AssertionError("%s: %s unreadable" % (chemin_ics, prop))
        for prop in ("SUMMARY", "LOCATION", "DESCRIPTION"):
            if prop in ev:
                lus.append((prop, str(ev[prop])))
    attendus = []
    if os.path.exists(chemin_attendu):
        with open(chemin_attendu, encoding="ascii") as f:
            for ligne in f:
                prop, _, hexa = ligne.rstrip("\n").partition(" ")
                attendus.append((prop, bytes.fromhex(hexa).decode("utf-8")))
    if lus != attendus:
        raise AssertionError("%s: read back %r, expected %r" % (chemin_ics, lus, attendus))


def main():
    programme = sys.argv[1]
    filtre = sys.argv[2] if len(sys.argv) > 2 else "ExportIcal*"
    with tempfile.TemporaryDirectory() as dossier:
        env = dict(os.environ, KC_DOSSIER_CALENDRIERS=dossier)
        subprocess.run([programme, "--gtest_filter=" + filtre], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        fichiers = sorted(f for f in os.listdir(dossier) if f.endswith(".ics"))
        if not fichiers:
            sys.exit("no calendar written by %s" % programme)
        for nom in fichiers:
            verifier(os.path.join(dossier, nom), os.path.join(dossier, nom[:-4] + ".attendu"))
        print("%d calendars parsed" % len(fichiers))


if __name__ == "__main__":
    main()
