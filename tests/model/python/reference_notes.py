#!/usr/bin/python3
"""Reference of the mark arithmetic and of the averages, written from their
description alone (standard library only): integers for the fixed-point
words, Python floats (IEEE doubles) for the conversions and the rounding
rules. Writes the vectors that the C++ tests compare with.

Usage: reference_notes.py DOSSIER            writes the vector files
       reference_notes.py --verifier DOSSIER  fails when they differ

Vector files (one case per line, integers in hexadecimal, reals as the
hexadecimal of their 64 IEEE bits, "ERR" for a refused conversion):
  arithmetique.txt   OPERATION ARGUMENTS... RESULT
  moyennes.txt       T B ENTRIES... (NOTE:COEF:FLAGS:SCALE, flags 1 optional,
                     2 bonus, 4 above-half only, 8 rescaled), then the lines
                     of that table: M POND COEFMAX COEFMIN ROUNDING RESULT,
                     MED, MAX, MIN, SN POND, SB POND, TRI (the sorted marks),
                     IMAX, IMIN (entry numbers), EXT COEFMAX COEFMIN (the
                     coefficients after AppliquerCoefficientsExtremes), SEL
                     FLAGS (the marks chosen by SelectionnerNotes), or REFUS
                     (the table cannot be built: a negative mark).
"""
import math
import os
import random
import struct
import sys

M32 = 0xFFFFFFFF
M16 = 0xFFFF

NOTE_INDEFINIE = 0xFFFF
PAS_ENCORE_NOTE = 0xFFFE
ABSENT, DISPENSE, NON_NOTE, INAPTE, NON_RENDU = 0xFFFD, 0xFFFC, 0xFFFB, 0xFFFA, 0xFFF9
CODES = [0xFFF9, 0xFFFA, 0xFFFB, 0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF]


class Refus(Exception):
    """A conversion or an entry the system refuses (ERangeError)."""


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def reel(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def trunc(x):
    return int(x)  # toward zero


def div0(a, b):
    """Integer division toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def rond(x):
    """To nearest, exact halves to the even neighbour."""
    f = math.floor(x)
    d = x - f
    if d > 0.5 or (d == 0.5 and f % 2 == 1):
        f += 1
    return int(f)


# --- marks

def est_numerique(n):
    return not (0xFFF9 <= n <= 0xFFFF)


def signe(n):
    if not est_numerique(n):
        return 0
    return -1 if n & 0x8000 else 1


def note_en_reel(n):
    s = signe(n)
    if s == 0:
        return 0.0
    v = n & 0x7FFF
    return s * (float(v >> 8) + float(v & 0xFF) / 100)


def decimal_en_reel(a):
    return float((a & 0xFFFF) >> 8) + float(a & 0xFF) / 100


def decomposer(x):
    """Integer part and hundredths of a real >= 0; 100 hundredths carry."""
    e = trunc(x)
    h = trunc((x - e) * 100 + 0.01)
    if h >= 100:
        e += 1
        h -= 100
    return e, h


def convertir(x, avec_signe, max_entier):
    if math.isnan(x) or math.isinf(x):
        raise Refus()
    if not avec_signe and x < 0:
        raise Refus()
    a = abs(x)
    if a >= max_entier + 1:
        raise Refus()
    e, h = decomposer(a)
    if e > max_entier:
        raise Refus()
    return e * 256 + h


def reel_en_note(x):
    n = convertir(x, True, 127)
    return n | 0x8000 if x < 0 else n


def reel_en_note_sans_signe(x):
    return convertir(x, False, 255)


def reel_en_decimal(x):
    return convertir(x, False, 0xFFFFFF)


def reel_en_note_sans_controle(x):
    e, h = decomposer(abs(x))
    n = (e * 256 + h) & M16
    return n | 0x8000 if x < 0 else n


# --- fixed-point values

def additionner(a, b):
    h = (a & 0xFF) + (b & 0xFF)
    if h >= 100:
        h += 156
    return (h + (a & ~0xFF & M32) + (b & ~0xFF & M32)) & M32


def ecart(a, b):
    if a < b:
        a, b = b, a
    d = (a & ~0xFF & M32) - (b & ~0xFF & M32)
    ha, hb = a & 0xFF, b & 0xFF
    if hb > ha:
        ha += 100
        d -= 0x100
    return (d + ha - hb) & M32


def multiplier(a, b):
    ai, ah, bi, bh = a >> 8, a & 0xFF, (b & M16) >> 8, b & 0xFF
    c = (ai * bi * 100 + ah * bi + ai * bh + (ah * bh) // 100) & M32
    return (((c // 100) << 8) + c % 100) & M32


def multiplier_par_reels(a, b):
    return reel_en_decimal(decimal_en_reel(a) * decimal_en_reel(b))


def composer(q, h):
    q += h // 100
    h %= 100
    return ((q << 8) + h) & M32


def diviser_note(a, n):
    if n == 0:
        return PAS_ENCORE_NOTE
    if n == 1:
        return a
    e = a >> 8
    q, r = e // n, e % n
    return composer(q, ((a & 0xFF) + r * 100 + n // 2) // n)


def diviser(a, b):
    if b == 0:
        return PAS_ENCORE_NOTE
    na = ((a >> 8) * 100 + (a & 0xFF)) & M32
    nb = ((b >> 8) * 100 + (b & 0xFF)) & M32
    h = (((na % nb) * 100 + nb // 2) & M32) // nb
    return composer(na // nb, h)


# --- rounding rules

def arr_dixieme_sup(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(div0(trunc(x * 100 + 9.9), 10) / 10)


def arr_demi_sup(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(div0(trunc(x * 100 + 49.9), 50) / 2)


def arr_point_sup(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(float(div0(trunc(x * 100 + 99.9), 100)))


def arr_demi_proche(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(rond(x * 2 + 0.0001) / 2)


def arr_point_proche(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(float(rond(x + 0.0001)))


def arr_dixieme_proche(n):
    x = note_en_reel(n)
    return reel_en_note_sans_controle(rond(x * 10 + 0.0001) / 10)


# TypeArrondi order: none, half up, point up, tenth up, nearest half,
# nearest point, nearest tenth.
REGLES = [None, arr_demi_sup, arr_point_sup, arr_dixieme_sup, arr_demi_proche, arr_point_proche, arr_dixieme_proche]


# --- working tables and averages

class Entree:
    __slots__ = ("note", "coef", "fac", "bonus", "sisup", "bareme", "ram")

    def __init__(self, note, coef, fac, bonus, sisup, bareme, ram):
        self.note, self.coef, self.fac, self.bonus = note, coef, fac, bonus
        self.sisup, self.bareme, self.ram = sisup, bareme, ram

    def copie(self):
        return Entree(self.note, self.coef, self.fac, self.bonus, self.sisup, self.bareme, self.ram)


class Tableau:
    def __init__(self):
        self.e = []
        self.nn = self.nfb = self.nfn = self.nautre = 0

    def copie(self):
        t = Tableau()
        t.e = [x.copie() for x in self.e]
        t.nn, t.nfb, t.nfn, t.nautre = self.nn, self.nfb, self.nfn, self.nautre
        return t

    def bonus_ajoute(self, i):
        return self.e[i].bonus and (self.nn > 0 or self.nfn > 0)

    def somme_coefficients(self):
        s = 0
        for i, x in enumerate(self.e):
            if est_numerique(x.note) and not self.bonus_ajoute(i):
                s = additionner(s, x.coef)
        return s

    def _indice(self, meilleure):
        val, coef, res = (0 if meilleure else 0xFFFF), 0, -1
        for i, x in enumerate(self.e):
            if not est_numerique(x.note) or self.bonus_ajoute(i):
                continue
            v = diviser(x.note, x.bareme) & M16 if self.nautre > 0 else x.note
            if (v > val if meilleure else v < val) or (v == val and x.coef > coef):
                val, coef, res = v, x.coef, i + 1
        return res

    def indice_meilleure(self):
        return self._indice(True)

    def indice_moins_bonne(self):
        return self._indice(False)

    def appliquer_extremes(self, cm, cmb):
        if self.nn == 0:
            return
        if cm != 0x0100:
            i = self.indice_meilleure()
            if i != -1:
                self.e[i - 1].coef = multiplier_par_reels(self.e[i - 1].coef, cm) & M16
        if cmb != 0x0100:
            i = self.indice_moins_bonne()
            if i != -1:
                self.e[i - 1].coef = multiplier_par_reels(self.e[i - 1].coef, cmb) & M16


class Calcul:
    def __init__(self, bareme):
        self.B = bareme

    def demi_bareme(self):
        e = self.B >> 8
        return ((e // 2) << 8) | (50 if e % 2 else 0)

    def seuil(self, bareme):
        return self.demi_bareme() if bareme == self.B else diviser_note(bareme, 2) & M16

    def ajouter(self, t, note, coef, fac, bonus, sisup, bareme, ram):
        if est_numerique(note) and note & 0x8000:
            raise Refus()
        if len(t.e) == 0xFFFF:
            raise Refus()
        num = est_numerique(note)
        if num:
            if bonus:
                t.nfb += 1
            if fac:
                t.nfn += 1
            if not bonus and not fac:
                t.nn += 1
        t.e.append(Entree(note, coef if num else 0, fac, bonus, sisup, bareme, ram))
        if bareme != self.B:
            t.nautre += 1

    def ajouter_entree(self, t, x):
        self.ajouter(t, x.note, x.coef, x.fac, x.bonus, x.sisup, x.bareme, x.ram)

    def selectionner(self, src, dest, tous, ordinaires, facultatives, bonus_seuil, filtre):
        for x in src.e:
            if tous:
                choisie = True
            else:
                au_dessus = x.note > self.seuil(x.bareme)
                choisie = ((not x.fac and not x.bonus and ordinaires) or (x.fac and facultatives)
                           or (x.bonus and au_dessus and bonus_seuil))
                if choisie and filtre and x.sisup and not au_dessus:
                    choisie = False
            if choisie:
                self.ajouter_entree(dest, x)

    def somme_notes(self, t, pond):
        s = 0
        for i, x in enumerate(t.e):
            if not est_numerique(x.note):
                continue
            if not pond:
                s = additionner(s, x.note)
                continue
            v = x.note
            if t.bonus_ajoute(i):
                sb = self.seuil(x.bareme)
                if x.note <= sb:
                    continue
                v = ecart(x.note, sb)
            if x.coef >= 0x0100:
                v = multiplier(v, x.coef)
            if x.ram:
                v = diviser(multiplier(v, self.B), x.bareme)
            if x.coef < 0x0100:
                v = multiplier(v, x.coef)
            s = additionner(s, v)
        return s

    def somme_baremes(self, t, pond):
        s = 0
        for i, x in enumerate(t.e):
            if not est_numerique(x.note):
                continue
            if not pond:
                s = additionner(s, x.bareme)
            elif not t.bonus_ajoute(i):
                s = additionner(s, multiplier_par_reels(self.B if x.ram else x.bareme, x.coef))
        return s

    def moy(self, w, scaled):
        if scaled:
            return diviser(multiplier(self.somme_notes(w, True), self.B), self.somme_baremes(w, True)) & M16
        return diviser(self.somme_notes(w, True), w.somme_coefficients()) & M16

    def arrondir(self, n, arr, plafonner):
        if n >= 0xFFE1:
            return n
        if 1 <= arr <= 6:
            n = REGLES[arr](n)
        if plafonner and self.B < n:
            n = self.B
        return n

    def au_dessus_moitie(self, x, scaled):
        return x.note > (self.seuil(x.bareme) if scaled else self.demi_bareme())

    def moyenne(self, t, pond, cm, cmb, arr):
        B = self.B
        n = len(t.e)
        scaled = t.nautre > 0
        if n == 0:
            return PAS_ENCORE_NOTE
        if n == 1:
            x = t.e[0]
            m = x.note
            r = diviser(multiplier_par_reels(m, B), x.bareme) & M16 if scaled and est_numerique(m) else m
            if not pond:
                return r
            if x.sisup and not self.au_dessus_moitie(x, scaled):
                r = PAS_ENCORE_NOTE
            return self.arrondir(r, arr, True)
        if t.nn == 0 and t.nfn == 0 and t.nfb == 0:
            r = PAS_ENCORE_NOTE
            for x in t.e:
                c = x.note
                if c == PAS_ENCORE_NOTE or c == r:
                    continue
                if r in (NOTE_INDEFINIE, PAS_ENCORE_NOTE):
                    r = c
                elif c == NOTE_INDEFINIE:
                    continue
                else:
                    return PAS_ENCORE_NOTE
            return r
        if not pond:
            if scaled:
                return diviser(multiplier(self.somme_notes(t, False), B), self.somme_baremes(t, False)) & M16
            return diviser_note(self.somme_notes(t, False), (t.nn + t.nfn + t.nfb) & M16) & M16
        w = Tableau()
        if t.nn == 0 and t.nfn == 0:
            self.selectionner(t, w, True, False, False, False, False)
            w.appliquer_extremes(cm, cmb)
            r = self.moy(w, scaled)
        elif t.nn == 0:
            self.selectionner(t, w, False, False, True, False, True)
            w.appliquer_extremes(cm, cmb)
            self.selectionner(t, w, False, False, False, True, True)
            r = self.moy(w, scaled)
        else:
            self.selectionner(t, w, False, True, False, False, True)
            w.appliquer_extremes(cm, cmb)
            if t.nfb > 0:
                self.selectionner(t, w, False, False, False, True, True)
            r = self.moy(w, scaled)
            if t.nfn > 0:
                premiere = r
                w = Tableau()
                self.selectionner(t, w, False, True, False, False, True)
                for x in t.e:
                    if not x.fac:
                        continue
                    if x.sisup and not self.au_dessus_moitie(x, scaled):
                        continue
                    if est_numerique(premiere):
                        c = diviser(multiplier_par_reels(x.note, B), x.bareme) if scaled else x.note
                        if not c > premiere:
                            continue
                    if scaled:
                        self.ajouter_entree(w, x)
                    else:
                        self.ajouter(w, x.note, x.coef, x.fac, x.bonus, x.sisup, B, False)
                w.appliquer_extremes(cm, cmb)
                if t.nfb > 0:
                    self.selectionner(t, w, False, False, False, True, True)
                r = self.moy(w, scaled)
        return self.arrondir(r, arr, True)

    def trier(self, t):
        par_ratio = t.nautre > 0

        def plus_petite(x, y):
            if par_ratio:
                return multiplier_par_reels(x.note, y.bareme) < multiplier_par_reels(y.note, x.bareme)
            return x.note < y.note

        nouveau = []
        for x in t.e:
            k = 0
            while k < len(nouveau) and plus_petite(nouveau[k], x):
                k += 1
            nouveau.insert(k, x)
        t.e = nouveau

    def mediane(self, t):
        if t.nn == 0:
            return NOTE_INDEFINIE
        w = Tableau()
        for x in t.e:
            if est_numerique(x.note):
                self.ajouter(w, x.note, 0x0100, False, False, False, x.bareme, x.ram)
        self.trier(w)
        c = len(w.e)
        if c % 2 == 1:
            return w.e[c // 2].note
        return diviser_note(additionner(w.e[c // 2 - 1].note, w.e[c // 2].note), 2) & M16

    def extreme(self, t, maxi):
        if not any(est_numerique(x.note) for x in t.e):
            return PAS_ENCORE_NOTE
        par_ratio = t.nautre > 0
        # The lowest ratio starts above every ratio.
        val = 0 if maxi else (M32 if par_ratio else 0xFFFF)
        note = 0 if maxi else 0xFFFF
        for i, x in enumerate(t.e):
            if not est_numerique(x.note) or t.bonus_ajoute(i):
                continue
            v = diviser(x.note, x.bareme) if par_ratio else x.note
            if (v > val) if maxi else (v < val):
                val, note = v, x.note
        return note


# --- vectors

def note_valide(r):
    return (r.randint(0, 127) << 8) | r.randint(0, 99)


def decimal_valide(r, bits_entier=24):
    return (r.randint(0, (1 << bits_entier) - 1) << 8) | r.randint(0, 99)


def mot_quelconque(r):
    return r.randint(0, M16)


def vecteurs_arithmetique():
    r = random.Random(20240611)
    lignes = []

    def ligne(*champs):
        lignes.append(" ".join(c if isinstance(c, str) else "%x" % c for c in champs))

    notes = [0, 1, 0x63, 0x0100, 0x0C32, 0x1400, 0x7F63, 0x8000, 0x8C32, 0xFF63, 0xFFF8] + CODES
    notes += [note_valide(r) for _ in range(150)] + [note_valide(r) | 0x8000 for _ in range(40)]
    notes += [mot_quelconque(r) for _ in range(30)]
    decimaux = [0, 1, 0x63, 0x0100, 0xFFFFFF63, 0xFFFFFFFF, 0x80000000]
    decimaux += [decimal_valide(r) for _ in range(120)] + [decimal_valide(r, 12) for _ in range(60)]
    decimaux += [r.randint(0, M32) for _ in range(20)]
    mots = [0, 1, 0x0100, 0x0132, 0x1400, 0xFF63, 0xFFFF] + [r.choice([note_valide(r), mot_quelconque(r)]) for _ in range(60)]

    for _ in range(300):
        a, b = r.choice(notes), r.choice(notes)
        ligne("AdditionnerNotes", a, b, additionner(a, b))
    for _ in range(300):
        a, b = r.choice(decimaux), r.choice(decimaux)
        ligne("AdditionnerDecimaux", a, b, additionner(a, b))
        a, b = r.choice(decimaux), r.choice(decimaux)
        ligne("EcartDecimaux", a, b, ecart(a, b))
        a, b = r.choice(decimaux), r.choice(mots)
        ligne("MultiplierDecimaux", a, b, multiplier(a, b))
        a, b = r.choice(notes + mots), r.choice(notes + mots)
        ligne("MultiplierDecimauxParReels", a, b, multiplier_par_reels(a, b))
        a, b = r.choice(decimaux), r.choice([0, 1, 2, 3, 7, 30, 300] + mots)
        ligne("DiviserNote", a, b, diviser_note(a, b))
        a, b = r.choice(decimaux), r.choice(decimaux + mots + [0, 0x0300])
        ligne("DiviserDecimaux", a, b, diviser(a, b))
    for n in notes:
        ligne("NoteEnReel", n, bits(note_en_reel(n)))
        ligne("DecimalEnReel", n, bits(decimal_en_reel(n)))
        for nom, regle in zip(["DemiPointSuperieur", "PointSuperieur", "DixiemePointSuperieur",
                               "DemiPointLePlusProche", "PointLePlusProche", "DixiemePointLePlusProche"], REGLES[1:]):
            ligne("Arrondir" + nom, n, regle(n))
    for d in decimaux:
        ligne("DecimalEnReel", d, bits(decimal_en_reel(d)))

    reels = [0.0, -0.0, 12.3, -12.3, 12.5, -12.5, 12.9999, 12.99995, 127.99, 127.995, 127.9999, 128.0, -128.0,
             255.99, 255.9999, 256.0, 16777215.99, 16777215.9999, 16777216.0, 1e300, -1e300, -0.001, 0.004,
             float("nan"), float("inf"), float("-inf"), 5e-324, 0.1, 0.29, 1.005, 2.675]
    reels += [note_en_reel(n) for n in notes]
    reels += [r.uniform(-130, 130) for _ in range(200)] + [r.uniform(0, 300) for _ in range(100)]
    reels += [r.uniform(0, 2e7) for _ in range(60)] + [round(r.uniform(-130, 260), 2) for _ in range(200)]
    reels += [reel(r.getrandbits(64)) for _ in range(40)]
    for x in reels:
        for nom, f in (("ReelEnNote", reel_en_note), ("ReelEnNoteSansSigne", reel_en_note_sans_signe),
                       ("ReelEnDecimal", reel_en_decimal)):
            try:
                v = "%x" % f(x)
            except Refus:
                v = "ERR"
            ligne(nom, bits(x), v)
    return lignes


def table_aleatoire(r, B, taille, mode):
    """A table in one of the modes: 0 plain (every scale B), 1 scaled."""
    autres = [0x0A00, 0x0F00, 0x2800, 0x6400, 0x0C32, 0x1E00]
    entrees = []
    p_code = r.choice([0.0, 0.05, 0.2])
    p_fac = r.choice([0.0, 0.1, 0.3])
    p_bonus = r.choice([0.0, 0.1, 0.3])
    p_sisup = r.choice([0.0, 0.1, 0.3])
    for _ in range(taille):
        bareme = B if mode == 0 or r.random() < 0.5 else r.choice(autres)
        if r.random() < p_code:
            note = r.choice(CODES)
        else:
            e = r.randint(0, bareme >> 8)
            note = (e << 8) | (0 if e == bareme >> 8 else r.choice([0, 0, 25, 50, 75, r.randint(0, 99)]))
        coef = r.choice([0x0100, 0x0100, 0x0200, 0x0080, 0x0150, 0x0300, 0x0032, 0])
        flags = 0
        if r.random() < p_fac:
            flags |= 1
        if r.random() < p_bonus:
            flags |= 2
        if r.random() < p_sisup:
            flags |= 4
        if mode == 1 and r.random() < 0.4:
            flags |= 8
        entrees.append((note, coef, flags, bareme))
    return entrees


def vecteurs_moyennes():
    r = random.Random(20240612)
    lignes = []
    tailles = list(range(1, 13)) * 6 + [r.randint(13, 60) for _ in range(40)] + [r.randint(60, 300) for _ in range(12)]
    tailles += [300, 300]
    cas = []
    for k, taille in enumerate(tailles):
        B = r.choice([0x1400, 0x1400, 0x1400, 0x0A00, 0x1E00])
        cas.append((B, table_aleatoire(r, B, taille, k % 2)))
    # Tables of codes only, and a negative mark.
    for _ in range(20):
        cas.append((0x1400, [(r.choice(CODES), 0x0100, r.randint(0, 15), r.choice([0x1400, 0x0A00]))
                             for _ in range(r.randint(1, 6))]))
    cas.append((0x1400, [(0x0C00, 0x0100, 0, 0x1400), (0x8500, 0x0100, 0, 0x1400)]))

    for B, entrees in cas:
        lignes.append("T %x %s" % (B, " ".join("%x:%x:%x:%x" % e for e in entrees)))
        c = Calcul(B)
        t = Tableau()
        try:
            for note, coef, flags, bareme in entrees:
                c.ajouter(t, note, coef, bool(flags & 1), bool(flags & 2), bool(flags & 4), bareme, bool(flags & 8))
        except Refus:
            lignes.append("REFUS")
            continue
        # The web service's sequence first.
        lignes.append("M 1 100 100 0 %x" % c.moyenne(t.copie(), True, 0x0100, 0x0100, 0))
        lignes.append("MED %x" % c.mediane(t.copie()))
        lignes.append("MAX %x" % c.extreme(t, True))
        lignes.append("MIN %x" % c.extreme(t, False))
        lignes.append("M 0 100 100 0 %x" % c.moyenne(t.copie(), False, 0x0100, 0x0100, 0))
        for _ in range(6):
            cm = r.choice([0x0100, 0x0200, 0x0150, 0x0080, 0])
            cmb = r.choice([0x0100, 0x0050, 0, 0x0200])
            arr = r.randint(0, 7)
            lignes.append("M 1 %x %x %x %x" % (cm, cmb, arr, c.moyenne(t.copie(), True, cm, cmb, arr)))
        for pond in (0, 1):
            lignes.append("SN %d %x" % (pond, c.somme_notes(t, bool(pond))))
            lignes.append("SB %d %x" % (pond, c.somme_baremes(t, bool(pond))))
        tri = t.copie()
        c.trier(tri)
        lignes.append("TRI %s" % " ".join("%x" % x.note for x in tri.e))
        lignes.append("IMAX %d" % t.indice_meilleure())
        lignes.append("IMIN %d" % t.indice_moins_bonne())
        cm, cmb = r.choice([0x0200, 0x0150, 0]), r.choice([0x0050, 0x0100, 0x0300])
        ext = t.copie()
        ext.appliquer_extremes(cm, cmb)
        lignes.append("EXT %x %x %s" % (cm, cmb, " ".join("%x" % x.coef for x in ext.e)))
        drapeaux = r.randint(0, 31)
        w = Tableau()
        c.selectionner(t, w, *[bool(drapeaux >> k & 1) for k in range(5)])
        lignes.append("SEL %x %s" % (drapeaux, " ".join("%x" % x.note for x in w.e)))
    return lignes


FICHIERS = {"arithmetique.txt": vecteurs_arithmetique, "moyennes.txt": vecteurs_moyennes}


def main(args):
    verifier = args and args[0] == "--verifier"
    if verifier:
        args = args[1:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    dossier = args[0]
    ecarts = 0
    for nom, fabrique in FICHIERS.items():
        texte = "\n".join(fabrique()) + "\n"
        chemin = os.path.join(dossier, nom)
        if verifier:
            with open(chemin, encoding="ascii") as f:
                if f.read() != texte:
                    print("%s differs from the reference" % chemin, file=sys.stderr)
                    ecarts += 1
        else:
            os.makedirs(dossier, exist_ok=True)
            with open(chemin, "w", encoding="ascii") as f:
                f.write(texte)
    return 1 if ecarts else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
