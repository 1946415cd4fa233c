"""Tests of the parameter-block generator: refused sources and what a
declaration becomes."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "codegen"))

import kcblocs  # noqa: E402

G1 = "{01234567-89AB-CDEF-0123-456789ABCDEF}"
G2 = "{11234567-89AB-CDEF-0123-456789ABCDEF}"


def bloc(*lignes):
    return "\n".join(["bloc X", "  interfaces %s %s" % (G1, G2)] + list(lignes) + ["fin"])


class Erreurs(unittest.TestCase):
    def test_refused_sources(self):
        cas = {
            "unknown statement": "blob X",
            "block without end": "bloc X\n  interfaces %s %s" % (G1, G2),
            "block without interfaces": "bloc X\nfin",
            "one GUID": "bloc X\n  interfaces %s\nfin" % G1,
            "bad GUID": "bloc X\n  interfaces {0123} %s\nfin" % G2,
            "field declared twice": bloc("champ 0 A: Integer", "champ 1 a: Integer", "champ 2 A: Boolean"),
            "setter index twice": bloc("champ 0 A: Integer", "champ 0 B: Integer"),
            "key on a local field": bloc('champ local A: Integer cle "A"'),
            "unknown field option": bloc("champ 0 A: Integer clef 3"),
            "reversed bounds": bloc("champ 0 A[I: Integer 3..1]: Integer"),
            "names of parameters": bloc('champ 0 A[I: Integer 0..1]: Integer parametres "AA"'),
            "column outside a table": bloc('colonne "A" Integer = A'),
            "unknown column kind": bloc('champ 0 A: Integer', 'sql "T"', 'colonne "A" Entier = A'),
            "string column without size": bloc('champ 0 A: string', 'sql "T"', 'colonne "A" Chaine = A'),
            "field after the table": bloc('sql "T"', "champ 0 A: Integer"),
            "two tables": bloc('sql "T"', 'sql "U"'),
            "enumeration ordinals going down": "enum E : uint8_t (A = 3, B = 1)",
            "set of an unknown enumeration": "ensemble S = E",
        }
        for nom, texte in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcblocs.ErreurSource):
                    kcblocs.analyser(texte, "essai.blocs")


class Generation(unittest.TestCase):
    def generer(self, texte):
        src = kcblocs.analyser(texte, "essai.blocs")
        g = kcblocs.Generateur(src, "essai_blocs.h")
        return g.entete(), g.source_cpp()

    def test_parameter_names_and_steps(self):
        entete, source = self.generer(bloc(
            'champ 3 Pause[Genre: TypeG 1..4]: Boolean cle "PAUSE" defaut false',
            "champ local Note: Integer defaut 12 // a comment",
            'champ 5 Horaire[Position: Integer 0..1; Place: Integer 0..144]: string parametres "AP" "AQ" "AH"'))
        self.assertIn("virtual void SetPause(TypeG AGenre, bool APause) = 0;", entete)
        self.assertIn("std::array<bool, 4> FPause{};", entete)
        self.assertIn("std::array<std::array<std::string, 145>, 2> FHoraire{};", entete)
        self.assertIn('TValeurBloc<int32_t>::Parametre(static_cast<int32_t>(AGenre), "AGenrePause")', source)
        self.assertIn('TValeurBloc<bool>::Parametre(champ, "APause")', source)
        self.assertIn('NotifierApresModification("PAUSE", &champ);', source)
        self.assertIn('"AP"', source)
        self.assertIn('"AH"', source)
        # The local field: stored and saved for rollback only, in the copy.
        local = source[source.index("::SetNote("):]
        local = local[:local.index("}")]
        self.assertNotIn("Enregistrer", local)
        self.assertIn("void EcrireCopie(", entete)
        self.assertIn("FNote = 12;", source)
        # A replayed index outside its array changes nothing.
        self.assertIn("if (i0 < 1 || i0 > 4) break;", source)

    def test_columns_left_to_the_class(self):
        # A table whose columns all come from the derived class: the row
        # filler leaves its row alone (and says so to the compiler).
        _, source = self.generer(bloc("champ 0 A: Integer", 'sql "T" lignes 3', 'colonne "A" Integer'))
        self.assertIn("(void)ALigne;", source)
        self.assertIn("int32_t _TParametresX::NombreEnregistrements() { return 3; }", source)
        _, source = self.generer(bloc("champ 0 A: Integer", 'sql "T"', 'colonne "A" Integer = A'))
        self.assertNotIn("(void)ALigne;", source)
        self.assertIn('Colonne(ALigne, "A", FA);', source)

    def test_enumerations_and_sets(self):
        entete, source = self.generer("enum class E : int32_t (A, B = 4, C)\nensemble S = E")
        self.assertIn("enum class E : int32_t {", entete)
        self.assertIn("A = 0, B = 4, C = 5", entete)
        self.assertIn("using S = EnumSet<E, 0, 5>;", entete)
        self.assertIn('case 5: return "C";', source)


if __name__ == "__main__":
    unittest.main()
