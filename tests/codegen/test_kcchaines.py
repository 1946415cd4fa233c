"""Tests of the string-table generator: source errors and the generated texts."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "codegen"))

import kcchaines  # noqa: E402


class Erreurs(unittest.TestCase):
    def test_refused_sources(self):
        cas = {
            "four digits": '1234 U_RS_A "a"',
            "above 65535": '65536 U_RS_A "a"',
            "below 10000": '09999 U_RS_A "a"',
            "key without _RS_": '10001 UA "a"',
            "no quotes": "10001 U_RS_A a",
            "bad escape": r'10001 U_RS_A "a\q"',
            "bare quote": '10001 U_RS_A "a"b"',
            "identifier twice": '10001 U_RS_A "a"\n10001 U_RS_B "b"',
            "key twice, other case": '10001 U_RS_A "a"\n10002 u_rs_a "b"',
        }
        for nom, texte in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcchaines.ErreurSource):
                    kcchaines.lire(texte)

    def test_texts_read(self):
        c = kcchaines.lire('# comment\n\n10001  U_RS_A  "a \\"b\\" \\\\ \\n\\r\\t é"\n65535 U_RS_B ""\n')
        self.assertEqual(c, [(10001, "U_RS_A", 'a "b" \\ \n\r\t é'), (65535, "U_RS_B", "")])


class Sorties(unittest.TestCase):
    CHAINES = [(10001, "U_RS_A", 'é "x" \\ \r\n\t€ 😀'), (65535, "U_RS_B", ""), (10002, "U_RS_C", "<a&b>")]

    def test_map_is_ascii_with_escapes(self):
        carte = kcchaines.carte(self.CHAINES)
        carte.encode("ascii")
        lignes = carte.split("\r\n")
        self.assertEqual(lignes[:3], ["#define U_RS_A 10001", "#define U_RS_B 65535", "#define U_RS_C 10002"])
        self.assertEqual(lignes[3:5], ["STRINGTABLE", "BEGIN"])
        self.assertEqual(lignes[5], '\tU_RS_A,\tL"\\x00E9 \\"x\\" \\\\ \\r\\n\\t\\x20AC \\xD83D\\xDE00"')
        self.assertEqual(lignes[8], "END")

    def test_module_elements(self):
        m = kcchaines.module(self.CHAINES)
        self.assertIn('<chaine cle="U_RS_B"/>', m)
        self.assertIn('<chaine cle="U_RS_C">&lt;a&amp;b&gt;</chaine>', m)
        self.assertIn('<chaine cle="U_RS_A">é &quot;x&quot;', m)

    def test_cpp_literal_keeps_bytes(self):
        lit = kcchaines.litteral_cpp("a\"?\\\né".encode("utf-8"))
        self.assertEqual(lit, '"a\\"\\077\\\\\\012"\n    "\\303\\251"')

    def test_files_written_only_when_changed(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "t.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write('10001 U_RS_A "a"\n')
            sorties = [os.path.join(d, n) for n in ("t.h", "t.cpp", "m", "l")]
            args = [src, "--header", sorties[0], "--source", sorties[1], "--include", "t.h",
                    "--module", sorties[2], "--lng", sorties[3], "--nom-module", "m"]
            self.assertEqual(kcchaines.main(args), 0)
            with open(sorties[3], "rb") as f:
                self.assertEqual(f.read(), b"Defaut=m\r\n")
            dates = [os.stat(s).st_mtime_ns for s in sorties]
            self.assertEqual(kcchaines.main(args), 0)
            self.assertEqual(dates, [os.stat(s).st_mtime_ns for s in sorties])
            with open(src, "w", encoding="utf-8") as f:
                f.write('10001 U_RS_A "a\n')
            self.assertEqual(kcchaines.main(args), 1)


if __name__ == "__main__":
    unittest.main()
