"""Tests of the web-service generator: source errors, the service's own
source, the generated dispatch and registration, the description."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

RACINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(RACINE, "codegen"))

import kcsoap  # noqa: E402

SOURCE_SERVICE = os.path.join(RACINE, "webservice", "KcSvcW.soap")
TABLE_SERVICE = os.path.join(RACINE, "webservice", "KcSvcW.interfaces")
GUID = "{01234567-89AB-CDEF-0123-456789ABCDEF}"
GUID2 = "{11234567-89AB-CDEF-0123-456789ABCDEF}"
TETE = 'namespace "urn:essai";\n'


def analyser(texte):
    return kcsoap.analyser_texte(texte, "essai.soap")


class Erreurs(unittest.TestCase):
    def test_refused_sources(self):
        cas = {
            "no namespace": "simple S = Double; shared S;",
            "namespace of a WSDL variant": 'namespace "urn:KcSvcW2014"; ',
            "two namespaces": TETE + 'namespace "urn:b";',
            "unknown type": TETE + "type T = array of Inconnu; shared T;",
            "type declared twice": TETE + "simple S = Double; simple s = Integer; shared S;",
            "simple over a structure": TETE + "class C end; simple S = C; shared C, S;",
            "simple over a date": TETE + "simple S = TXSDate; shared S;",
            "bounds beyond the base": TETE + "simple S = Byte 0..256; shared S;",
            "reversed bounds": TETE + "simple S = Word 52..1; shared S;",
            "bounds on a double": TETE + "simple S = Double 0..1; shared S;",
            "array of arrays": TETE + "type A = array of Double; type B = array of A; shared A, B;",
            "duplicate enumeration value": TETE + "enum E (a, A); shared E;",
            "duplicate field": TETE + "class C X: Double; x: Byte; end; shared C;",
            "recursive structure": TETE + "class C X: C; end; shared C;",
            "unregistered type": TETE + "simple S = Double;",
            "type registered twice": TETE + "simple S = Double; shared S; interface I = %s port P class TI registers S; end;" % GUID,
            "shared twice": TETE + "simple S = Double; shared S, S;",
            "predefined registered": TETE + "shared Double;",
            "duplicate operation": TETE + "interface I = %s port P class TI procedure A; procedure a; end;" % GUID,
            "duplicate parameter": TETE + "interface I = %s port P class TI procedure A(X: Byte; x: Byte); end;" % GUID,
            "parameter named return": TETE + "interface I = %s port P class TI procedure A(return: Byte); end;" % GUID,
            "interface twice": TETE + "interface I = %s port P class TI end; interface I = %s port Q class TJ end;" % (GUID, GUID2),
            "GUID twice": TETE + "interface I = %s port P class TI end; interface J = %s port Q class TJ end;" % (GUID, GUID),
            "port twice": TETE + "interface I = %s port P class TI end; interface J = %s port P class TJ end;" % (GUID, GUID2),
            "missing port": TETE + "interface I = %s class TI end;" % GUID,
            "unterminated": TETE + "interface I = %s port P class TI procedure A;" % GUID,
            "external without header": TETE + "external simple K = Cardinal; shared K;",
        }
        for nom, texte in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcsoap.ErreurSource):
                    analyser(texte)

    def test_error_names_its_line(self):
        with self.assertRaisesRegex(kcsoap.ErreurSource, r"essai\.soap:3: type Inconnu inconnu"):
            analyser(TETE + "\ntype T = array of Inconnu;")


class SourceDuService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SOURCE_SERVICE, encoding="utf-8") as f:
            cls.src = kcsoap.analyser_texte(f.read(), "KcSvcW.soap")

    def test_interfaces_in_port_order(self):
        ports = [i.port for i in self.src.interfaces]
        self.assertEqual(ports, ["Matieres", "ModulesCursus", "Enseignants", "Promotions", "TDOptions", "Etudiants",
                                 "Regroupements", "Salles", "Appariteurs", "Cours", "CoursAnnules", "Familles",
                                 "Absences", "Parents", "Stages", "Notation", "Admin"])
        annules = self.src.interfaces[10]
        self.assertEqual((annules.nom, annules.classe, annules.procedure),
                         ("IKcSvcWCoursAnnules", "TSvcWCoursAnnulation", "EnregistrerSvcWCoursAnnulation"))

    def test_admin_operations(self):
        admin = self.src.interfaces[-1]
        self.assertEqual(admin.guid, "{1E4AE0A5-8C2E-47F0-7E87-025E0C9F8876}")
        self.assertEqual(len(admin.operations), 15)
        self.assertEqual(admin.types, [])
        op = admin.operations[6]
        self.assertEqual(op.nom, "KcSvcWDureeEnHeureMinute")
        self.assertEqual([(n, m, t.nom) for n, m, t in op.parametres],
                         [("ADuree", "", "TKcSvcWDuree"), ("AHeure", "out", "Byte"), ("AMinute", "out", "Byte")])
        self.assertIsNone(op.resultat)

    def test_registrations_cover_every_type_once(self):
        partages = [t.nom for t in self.src.partages]
        self.assertEqual(partages[0], "TKcSvcWDuree")
        self.assertEqual(partages[-1], "TKcSvcWFormatPhoto")
        self.assertEqual(len(partages), 16)
        unites = [t.nom for i in self.src.interfaces for t in i.types]
        self.assertEqual(len(unites) + len(partages), len(self.src.ordre))
        cles = [t for t in self.src.ordre if t.nom.startswith("TKcSvcWCle")]
        self.assertEqual(len(cles), 27)
        self.assertTrue(all(t.entete == "webservice/TypesSvcW.h" for t in cles))

    def test_array_item_names(self):
        types = {t.nom: t for t in self.src.ordre}
        self.assertEqual(types["TKcSvcWTableauChaines"].nom_element, "string")
        self.assertEqual(types["TKcSvcWTableauDatesHeures"].nom_element, "dateTime")
        self.assertEqual(types["TKcSvcWTableauClesMatieres"].nom_element, "TKcSvcWCleMatiere")
        self.assertEqual(types["TKcSvcWTableauTypesSeances"].nom_element, "TKcSvcWTypeSeance")


class TableDesInterfaces(unittest.TestCase):
    """The golden table of the 17 interfaces against the service's source,
    through the generator's command line as the build runs it."""

    @classmethod
    def setUpClass(cls):
        with open(SOURCE_SERVICE, encoding="utf-8") as f:
            cls.texte = f.read()

    def ports(self, texte, table=TABLE_SERVICE):
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "KcSvcW.soap")
            with open(source, "w", encoding="utf-8") as f:
                f.write(texte)
            return subprocess.run([sys.executable, os.path.join(RACINE, "codegen", "kcsoap.py"), source, "--ports",
                                   "--table", table], capture_output=True, text=True)

    def test_the_source_matches_the_table(self):
        attendues, total = kcsoap.lire_table(TABLE_SERVICE)
        self.assertEqual((len(attendues), total), (17, 1618))
        self.assertEqual(attendues[-1], ("IKcSvcWAdmin", 15))
        r = self.ports(self.texte)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(r.stdout.split()), 17)

    def test_a_removed_operation_fails_and_names_its_interface(self):
        ligne = "  function HeureMinuteEnKcSvcWDuree(AHeure, AMinute: Byte): TKcSvcWDuree;\n"
        self.assertIn(ligne, self.texte)
        r = self.ports(self.texte.replace(ligne, "", 1))
        self.assertEqual(r.returncode, 1)
        self.assertIn("IKcSvcWAdmin : 14 opérations déclarées, 15 dans la table", r.stderr)
        # The whole generation refuses it too.
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "KcSvcW.soap")
            with open(source, "w", encoding="utf-8") as f:
                f.write(self.texte.replace(ligne, "", 1))
            with self.assertRaisesRegex(kcsoap.ErreurSource, "IKcSvcWAdmin : 14"):
                kcsoap.generer(source, os.path.join(d, "e.h"), os.path.join(d, "e.cpp"), "e.h",
                               chemin_table=TABLE_SERVICE)
            self.assertFalse(os.path.exists(os.path.join(d, "e.h")))

    def test_tables_that_differ_from_the_source(self):
        with open(TABLE_SERVICE, encoding="utf-8") as f:
            table = f.read()
        cas = {
            "count": (table.replace("IKcSvcWSalles 65", "IKcSvcWSalles 66").replace("total 1618", "total 1619"),
                      "IKcSvcWSalles : 65 opérations déclarées, 66 dans la table"),
            "missing from the table": (table.replace("IKcSvcWAdmin 15\n", "").replace("total 1618", "total 1603"),
                                       "IKcSvcWAdmin : interface absente de la table"),
            "not declared": (table.replace("total 1618", "IKcSvcWAutre 1\ntotal 1619"),
                             "IKcSvcWAutre : interface de la table non déclarée"),
            "wrong total": (table.replace("total 1618", "total 1617"), "le total ne fait pas la somme"),
            "bad line": (table.replace("IKcSvcWAdmin 15", "IKcSvcWAdmin quinze"), "ligne attendue"),
        }
        for nom, (texte_table, message) in cas.items():
            with self.subTest(nom), tempfile.TemporaryDirectory() as d:
                chemin = os.path.join(d, "t.interfaces")
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(texte_table)
                r = self.ports(self.texte, chemin)
                self.assertEqual(r.returncode, 1, nom)
                self.assertIn(message, r.stderr, nom)


class Generation(unittest.TestCase):
    TEXTE = TETE + """
        simple D = Double;
        enum E (eA, eB);
        type TD = array of D;
        class C X: D; Quand: TXSDateTime; end;
        shared TD, D;
        interface I = %s port P class TI
          registers E, C;
          function F(A: D; out B, B2: Byte; var V: TD): E;
          procedure G;
        end;
        interface J = %s port Q class TJ
        end;
    """ % (GUID, GUID2)

    def generer(self):
        """The files written for e.soap, by name (the shared header and unit,
        one header and unit per interface, the description)."""
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "e.soap")
            with open(source, "w", encoding="utf-8") as f:
                f.write(self.TEXTE)
            r = subprocess.run([sys.executable, os.path.join(RACINE, "codegen", "kcsoap.py"), source,
                                "--header", os.path.join(d, "e_soap.h"), "--source", os.path.join(d, "e_soap.cpp"),
                                "--include", "x/e_soap.h", "--description", os.path.join(d, "e.json")],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stderr)
            contenus = {}
            for n in sorted(os.listdir(d)):
                if n != "e.soap":
                    with open(os.path.join(d, n), encoding="utf-8") as f:
                        contenus[n] = f.read()
            return contenus

    def test_one_header_and_unit_per_interface(self):
        self.assertEqual(sorted(self.generer()), ["e.json", "e_P_soap.cpp", "e_P_soap.h", "e_Q_soap.cpp",
                                                  "e_Q_soap.h", "e_soap.cpp", "e_soap.h"])

    def test_ports_listed_for_the_build(self):
        with tempfile.TemporaryDirectory() as d:
            source = os.path.join(d, "e.soap")
            with open(source, "w", encoding="utf-8") as f:
                f.write(self.TEXTE)
            r = subprocess.run([sys.executable, os.path.join(RACINE, "codegen", "kcsoap.py"), source, "--ports"],
                               capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout), (0, "P\nQ\n"), r.stderr)
            with open(source, "w", encoding="utf-8") as f:
                f.write(TETE + "type T = array of Inconnu;")
            r = subprocess.run([sys.executable, os.path.join(RACINE, "codegen", "kcsoap.py"), source, "--ports"],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("type Inconnu inconnu", r.stderr)

    def test_dispatch_reads_in_parts_writes_return_then_out_parts(self):
        cpp = self.generer()["e_P_soap.cpp"]
        debut = cpp.index("case 0:")
        cas = cpp[debut:cpp.index("case 1:")]
        lignes = [l.strip() for l in cas.splitlines()[1:] if l.strip()]
        self.assertEqual(lignes, [
            'auto A = lecteur.Lire<D>("A");', "uint8_t B{};", "uint8_t B2{};", 'auto V = lecteur.Lire<TD>("V");',
            "auto resultat = o.F(A, B, B2, V);", 'ecrivain.Ecrire("return", resultat);',
            'ecrivain.Ecrire("B", B);', 'ecrivain.Ecrire("B2", B2);', 'ecrivain.Ecrire("V", V);', "return;", "}"])

    def test_master_registration_order(self):
        fichiers = self.generer()
        cpp = fichiers["e_soap.cpp"]
        maitre = cpp[cpp.index("void EnregistrerInterfacesSvcW()"):]
        ordre = [l.strip() for l in maitre.splitlines() if "types." in l or "&Enregistrer" in l]
        self.assertEqual(ordre, [
            "types.Desenregistrer<double>();", 'types.Enregistrer<D>(kEspaceServiceSvcW, "D");',
            'types.Enregistrer<double>(kEspaceXmlSchema, "double");', 'types.Enregistrer<TD>(kEspaceServiceSvcW, "TD");',
            "&EnregistrerI,", "&EnregistrerJ,"])
        unite = fichiers["e_P_soap.cpp"]
        unite = unite[unite.index("void EnregistrerI()"):]
        self.assertIn('"urn:I#%operationName%"', unite)
        self.assertLess(unite.index("Enregistrer<E>"), unite.index("Enregistrer<C>"))
        self.assertLess(unite.index("Enregistrer<C>"), unite.index("EnregistrerInterface("))
        self.assertIn("void EnregistrerJ() {", fichiers["e_Q_soap.cpp"])
        self.assertIn("void EnregistrerI();", fichiers["e_soap.h"])

    def test_header_declares_types_and_interfaces(self):
        fichiers = self.generer()
        h = fichiers["e_soap.h"]
        self.assertIn("using D = TSimpleSoap<double, D_Marque>;", h)
        self.assertIn("enum class E : uint8_t { eA, eB };", h)
        self.assertIn("using TD = std::vector<D>;", h)
        self.assertIn('visiteur("Quand", objet.Quand);', h)
        # The shared header holds no interface: a unit that includes it does not
        # compile every interface's class.
        self.assertNotIn("class I ", h)
        self.assertNotIn("class J ", h)
        p = fichiers["e_P_soap.h"]
        self.assertIn('#include "x/e_soap.h"', p)
        self.assertIn("virtual E F(D A, uint8_t& B, uint8_t& B2, TD& V) = 0;", p)
        self.assertNotIn("class J ", p)
        self.assertIn("class J : public IInvocableSoap {", fichiers["e_Q_soap.h"])
        # Each unit includes its own interface only and dispatches it alone.
        self.assertIn('#include "x/e_P_soap.h"', fichiers["e_P_soap.cpp"])
        self.assertNotIn("e_Q_soap.h", fichiers["e_P_soap.cpp"])
        self.assertNotIn("kInterfaceJ", fichiers["e_P_soap.cpp"])
        self.assertNotIn("kInterface", fichiers["e_soap.cpp"])

    def test_description(self):
        j = self.generer()["e.json"]
        d = json.loads(j)
        self.assertEqual(d["espace"], "urn:essai")
        i = d["interfaces"][0]
        self.assertEqual(i["action"], "urn:I#%operationName%")
        self.assertEqual([p["mode"] for p in i["operations"][0]["parametres"]], ["in", "out", "out", "var"])
        self.assertEqual(i["operations"][0]["resultat"], {"nom": "E", "espace": "urn:essai"})
        c = [t for t in d["types"] if t["nom"] == "C"][0]
        self.assertEqual(c["champs"][1]["type"], {"nom": "dateTime", "espace": "http://www.w3.org/2001/XMLSchema"})


if __name__ == "__main__":
    unittest.main()
