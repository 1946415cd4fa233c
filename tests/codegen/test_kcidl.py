"""Tests of the interface generator: source errors and 32-bit layouts."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "codegen"))

import kcidl  # noqa: E402


def analyser(texte):
    src = kcidl.Source("essai.idl")
    kcidl.Analyseur(kcidl.decouper(texte, "essai.idl"), src).analyser()
    for t in src.ordre + src.anonymes:
        kcidl.disposer(t)
    return src


GUID = "{01234567-89AB-CDEF-0123-456789ABCDEF}"


class Erreurs(unittest.TestCase):
    def test_refused_sources(self):
        cas = {
            "unknown type": "record R A: Inconnu; end;",
            "duplicate field": "record R A: Integer; a: Byte; end;",
            "duplicate method": "interface I = %s procedure P; procedure p; end;" % GUID,
            "duplicate parameter": "interface I = %s procedure P(A: Integer; a: Byte); end;" % GUID,
            "parameter named Result": "interface I = %s function F(Result: Integer): Integer; end;" % GUID,
            "unknown attribute": "interface I = %s [Inconnu = 1] procedure P; end;" % GUID,
            "missing GUID": "interface I procedure P; end;",
            "bad GUID": "interface I = {0123} procedure P; end;",
            "unknown base": "interface I(IAutre) = %s end;" % GUID,
            "type declared twice": "enum E (A); enum e (B);",
            "recursive record": "record R A: R; end;",
            "reversed bounds": "record R A: array[3..1] of Byte; end;",
            "unterminated": "record R A: Integer;",
            "set of a 32-bit integer": "type S = set of Integer;",
            "set of Word (beyond 255)": "type S = set of Word;",
            "set of a string": "type S = set of string;",
            "set of a record": "record P X: Byte; end; type S = set of P;",
            "set beyond 255": "type S = set of 0..256;",
            "set of negative ordinals": "type S = set of -1..3;",
            "reversed subrange": "enum E (A, B); type S = set of B..A;",
            "bounds of two enumerations": "enum E (A, B); enum F (C, D); type S = set of A..D;",
            "bound of another kind": "enum E (A, B); type S = set of 0..B;",
            "unknown value": "type S = set of X..Y;",
            "value of two enumerations": "enum E (A, B); enum F (B, C); type S = set of B..B;",
            "value twice in an enumeration": "enum E (A, a);",
            "alias of a named type": "type N = Byte;",
            "external enumeration without bounds": 'external enum E from "e.h";',
            "external enumeration with reversed bounds": 'external enum E = 5..2 from "e.h";',
            "ordinals that do not increase": "enum E (A = 3, B = 3);",
            "external type of a record": 'record P X: Byte; end; external type N = P from "n.h";',
            "external type of an array": 'external type N = array of Byte from "n.h";',
        }
        for nom, texte in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcidl.ErreurSource):
                    analyser(texte)

    def test_error_names_the_line(self):
        with self.assertRaisesRegex(kcidl.ErreurSource, r"essai\.idl:3:"):
            analyser("enum E (A);\n\nrecord R X: Inconnu; end;")

    def test_attributes_of_other_generators_are_kept(self):
        src = analyser('interface I = %s [Soap.Action = "urn:x", AutorisationsSpeciales = 12] procedure P; end;' % GUID)
        m = src.types["i"].methodes[0]
        self.assertEqual(m.attributs, {"Soap.Action": "urn:x", "AutorisationsSpeciales": 12})


class Dispositions(unittest.TestCase):
    def champs(self, texte, nom="R"):
        t = analyser(texte).types[nom.lower()]
        return [c.offset for c in t.champs], t.taille, t.alignement

    def test_record_layouts_of_the_32_bit_platform(self):
        cas = [
            ("record R A: Byte; B: Int64; end;", ([0, 8], 16, 8)),
            ("record R A: Byte; B: Word; C: Byte; end;", ([0, 2, 4], 6, 2)),
            ("record R A: Byte; S: string; end;", ([0, 4], 8, 4)),
            ("record R A: Byte; E: Extended; end;", ([0, 8], 24, 8)),
            ("record R A: Byte; G: TGUID; end;", ([0, 4], 20, 4)),
            ("record R A: Byte; T: array[0..2] of Word; end;", ([0, 2], 8, 2)),
            ("record P X: Byte; Y: Double; end; record R A: Byte; P: P; end;", ([0, 8], 24, 8)),
            ("type L = array of Byte; record R A: Byte; L: L; end;", ([0, 4], 8, 4)),
        ]
        for texte, attendu in cas:
            with self.subTest(texte):
                self.assertEqual(self.champs(texte), attendu)

    def test_set_sizes_and_bounds(self):
        jours = "enum J (Lu, Ma, Me, Je, Ve, Sa, Di); "
        cas = [
            ("type S = set of 0..7;", 1, 1, 0, 7),
            ("type S = set of 0..15;", 2, 2, 0, 15),
            ("type S = set of 10..20;", 2, 2, 10, 20),
            ("type S = set of 0..20;", 4, 4, 0, 20),  # 3 stored bytes take 4
            ("type S = set of 0..31;", 4, 4, 0, 31),
            ("type S = set of 1..52;", 7, 1, 1, 52),
            ("type S = set of Byte;", 32, 1, 0, 255),
            ("type S = set of Boolean;", 1, 1, 0, 1),
            (jours + "type S = set of J;", 1, 1, 0, 6),
            (jours + "type O = Ma..Ve; type S = set of O;", 1, 1, 1, 4),
            (jours + "type S = set of Sa..Di;", 1, 1, 5, 6),
            ('external enum P = 0..8 from "p.h"; type S = set of P;', 2, 2, 0, 8),
            ('external enum P (X, Y, Z) from "p.h"; type S = set of Y..Z;', 1, 1, 1, 2),
            ('external enum P (X, Y = 8) from "p.h"; external type S = set of P from "s.h";', 2, 2, 0, 8),
            ("enum E (A = 9, B = 20); type S = set of E;", 2, 2, 9, 20),
        ]
        for texte, taille, alignement, mini, maxi in cas:
            with self.subTest(texte):
                t = analyser(texte).types["s"]
                self.assertEqual((t.genre, t.taille, t.alignement, t.min, t.max),
                                 ("Ensemble", taille, alignement, mini, maxi))

    def test_record_layouts_with_sets(self):
        cas = [
            ("type S = set of 0..20; record R A: Byte; S: S; end;", ([0, 4], 8, 4)),
            ("type S = set of 1..52; record R A: Byte; S: S; B: Word; end;", ([0, 1, 8], 10, 2)),
            ("record R A: Byte; S: set of 0..15; end;", ([0, 2], 4, 2)),
            ("record R A: Byte; S: set of 0..7; B: Byte; end;", ([0, 1, 2], 3, 1)),
        ]
        for texte, attendu in cas:
            with self.subTest(texte):
                self.assertEqual(self.champs(texte), attendu)

    def test_enumeration_sizes(self):
        grande = "enum G (%s);" % ", ".join("V%d" % i for i in range(300))
        self.assertEqual(analyser("enum E (A, B);").types["e"].taille, 1)
        self.assertEqual(analyser(grande).types["g"].taille, 2)
        self.assertEqual(analyser("enum E (A, B = 255);").types["e"].taille, 1)
        self.assertEqual(analyser("enum E (A, B = 256);").types["e"].taille, 2)
        self.assertEqual(analyser('external enum E = 0..70000 from "e.h";').types["e"].taille, 4)

    def test_managed_records(self):
        src = analyser("record A X: Integer; end; record B S: string; end; record C B: B; end;")
        self.assertEqual([src.types[n].geres for n in "abc"], [False, True, True])


class Generation(unittest.TestCase):
    def test_unchanged_output_is_not_rewritten(self):
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "s.idl")
            with open(source, "w") as f:
                f.write("interface I = %s procedure P(const A: array of Integer); end;" % GUID)
            h, c = os.path.join(d, "s_idl.h"), os.path.join(d, "s_idl.cpp")
            kcidl.generer(source, h, c, "s_idl.h")
            avant = os.stat(h).st_mtime_ns
            os.utime(h, ns=(avant - 10**9, avant - 10**9))
            kcidl.generer(source, h, c, "s_idl.h")
            self.assertEqual(os.stat(h).st_mtime_ns, avant - 10**9)
            with open(h) as f:
                self.assertIn("virtual void P(std::span<const int32_t> A) = 0;", f.read())


    def test_sets_and_subranges_in_cpp(self):
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "s.idl")
            with open(source, "w") as f:
                f.write("""
                    enum TJour (Lundi, Mardi, Mercredi);
                    type TJours = set of TJour;
                    type TOuvre = Mardi..Mercredi;
                    type TGrand = set of 1..52;
                    external enum TProduit (PA, PB = 4) from "p.h";
                    external type TProduits = set of TProduit from "p.h";
                    enum TTrou (Premier, Second = 5, Troisieme);
                    interface I = %s
                      function F(J: TJours; G: TGrand; var O: set of TOuvre; P: set of TProduit): TJours;
                    end;""" % GUID)
            h, c = os.path.join(d, "s_idl.h"), os.path.join(d, "s_idl.cpp")
            kcidl.generer(source, h, c, "s_idl.h")
            with open(h) as f:
                entete = f.read()
            with open(c) as f:
                cpp = f.read()
            for attendu in ('#include "core/base/EnumSet.h"',
                            "using TJours = EnumSet<TJour, 0, 2>;",
                            'inline constexpr TInfoType kInfoTJours = FaireInfoTypeEnsemble("TJours", 0, 2);',
                            "using TOuvre = TJour;",
                            "enum class TTrou : uint8_t { Premier, Second = 5, Troisieme };",
                            "virtual TJours F(TJours J, const TGrand& G, EnumSet<TOuvre, 1, 2>& O, "
                            "EnumSet<TProduit, 0, 4> P) = 0;"):
                self.assertIn(attendu, entete)
            self.assertNotIn("enum class TProduit", entete)
            self.assertNotIn("using TProduits", entete)
            for attendu in ("static_assert(sizeof(TProduit) == 1",
                            "static_assert(static_cast<long long>(TProduit::PB) == 4);",
                            "static_assert(std::is_same_v<TProduits::Element, TProduit> && TProduits::Premier == 0 "
                            "&& TProduits::Dernier >= 4",
                            "static_assert(sizeof(TProduits) == 1 || sizeof(TProduits) == 1);",
                            "static_assert(sizeof(TGrand) == 7);",
                            ".Genre = TypeGenre::Ensemble,"):
                self.assertIn(attendu, cpp)


class Imports(unittest.TestCase):
    """Sources importing others, value types declared in C++, wider C++
    enumerations, dynamic arrays of Boolean."""

    def generer(self, fichiers, principal):
        with tempfile.TemporaryDirectory() as d:
            ancienne = kcidl.RACINE
            kcidl.RACINE = d
            try:
                for nom, texte in fichiers.items():
                    os.makedirs(os.path.dirname(os.path.join(d, nom)), exist_ok=True)
                    with open(os.path.join(d, nom), "w") as f:
                        f.write(texte)
                h, c, dep = (os.path.join(d, "sortie" + e) for e in ("_idl.h", "_idl.cpp", ".d"))
                kcidl.generer(os.path.join(d, principal), h, c, "x/sortie_idl.h", depfile=dep)
                with open(h) as f, open(c) as g, open(dep) as k:
                    return f.read(), g.read(), k.read()
            finally:
                kcidl.RACINE = ancienne

    def test_imported_declarations_and_base_interface(self):
        commun = """
            enum TCouleur (Rouge, Vert);
            record TPoint X, Y: Integer; end;
            type TPoints = array of TPoint;
            interface IBase = %s procedure P(const A: TPoints); end;""" % GUID
        feuille = """
            import "a/commun.idl";
            type TCouleurs = set of Rouge..Vert;
            interface IFeuille(IBase) = {11111111-2222-3333-4444-555555555555}
              function F(C: TCouleur; const Q: TPoint): TCouleurs;
            end;"""
        entete, cpp, dep = self.generer({"a/commun.idl": commun, "b/feuille.idl": feuille}, "b/feuille.idl")
        self.assertIn('#include "a/commun_idl.h"', entete)
        self.assertIn("struct IFeuille : IBase {", entete)
        self.assertNotIn("enum class TCouleur", entete)
        # The base's method comes first, its types from the other source.
        self.assertIn("{\"P\", nullptr, kParametres_IFeuille_P, 0}", cpp)
        self.assertIn("&idl_commun::kType_TPoints", cpp)
        self.assertIn("&idl_commun::kType_TCouleur", cpp)
        self.assertIn("a/commun.idl", dep)
        self.assertIn("b/feuille.idl", dep)

    def test_the_imported_header_declares_its_information(self):
        entete, _, _ = self.generer({"a/commun.idl": "record TPoint X: Integer; end;"}, "a/commun.idl")
        self.assertIn("namespace idl_commun {", entete)
        self.assertIn("extern const TInfoTypeService kType_TPoint;", entete)
        self.assertIn("BOOST_DESCRIBE_STRUCT(TPoint, (), (X))", entete)

    def test_refused_imports(self):
        cas = {
            "missing source": {"a.idl": 'import "absent.idl";'},
            "cycle": {"a.idl": 'import "b.idl";', "b.idl": 'import "a.idl";'},
            "name declared on both sides": {"a.idl": 'import "b.idl"; enum E (X);', "b.idl": "enum E (Y);"},
        }
        for nom, fichiers in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcidl.ErreurSource):
                    self.generer(fichiers, "a.idl")

    def test_external_records_are_described_in_cpp(self):
        texte = """
            external record TypeDomaine from "d.h";
            record TAvecDomaine Semaines: TypeDomaine; N: Integer; end;
            record TSimple N: Integer; end;
            interface I = %s procedure P(const D: TypeDomaine; var R: TAvecDomaine; S: TSimple); end;""" % GUID
        entete, cpp, _ = self.generer({"s.idl": texte}, "s.idl")
        self.assertIn("virtual void P(const TypeDomaine& D, TAvecDomaine& R, const TSimple& S) = 0;", entete)
        self.assertIn('#include "core/rpc/InfoTypeServiceNatif.h"', cpp)
        self.assertIn("InfoTypeServiceDe<TypeDomaine>()", cpp)
        # A record holding one is built by the same builder; the others stay in tables.
        self.assertIn("InfoTypeServiceDe<TAvecDomaine>()", cpp)
        self.assertNotIn("kType_TAvecDomaine{", cpp)
        self.assertIn("const TInfoTypeService kType_TSimple{", cpp)
        with self.assertRaises(kcidl.ErreurSource):
            self.generer({"s.idl": 'external record T from "t.h"; record R A: array[0..1] of T; end;'}, "s.idl")

    def test_wider_cpp_types_and_boolean_arrays(self):
        texte = """
            [TailleCpp = 4] external enum TGenre (GA, GB, GC) from "g.h";
            [TailleCpp = 4] external type TPause = 1..4 from "p.h";
            type TBooleens = array of Boolean;
            interface I = %s function F(G: TGenre; P: TPause): TBooleens; end;""" % GUID
        entete, cpp, _ = self.generer({"s.idl": texte}, "s.idl")
        self.assertIn("using TBooleens = std::vector<uint8_t>;", entete)
        self.assertIn("static_assert(sizeof(TGenre) == 4", cpp)
        self.assertIn("static_assert(std::is_integral_v<TPause> && sizeof(TPause) == 4", cpp)
        # They travel in the size of their ordinals.
        self.assertIn(".Ordinal = TypeOrdinal::Octet,", cpp)
        with self.assertRaises(kcidl.ErreurSource):
            self.generer({"s.idl": '[TailleCpp = 4] external record R from "r.h";'}, "s.idl")


if __name__ == "__main__":
    unittest.main()
