"""scripts/check-links on a small tree: what it accepts and what it reports."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else
                      pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-links")


def verifier(fichiers, hors_git=None):
    """Runs the checker on a tree of the given files; with hors_git, the tree
    is a git checkout whose files are the given ones, and hors_git's files are
    there too, unknown to git (a build or a measure's output)."""
    with tempfile.TemporaryDirectory() as d:
        racine = pathlib.Path(d)
        for nom, texte in fichiers.items():
            (racine / nom).parent.mkdir(parents=True, exist_ok=True)
            (racine / nom).write_text(texte, encoding="utf-8")
        if hors_git is not None:
            subprocess.run(["git", "init", "-q", str(racine)], check=True)
            subprocess.run(["git", "-C", str(racine), "add", "-A"], check=True)
            for nom, texte in hors_git.items():
                (racine / nom).parent.mkdir(parents=True, exist_ok=True)
                (racine / nom).write_text(texte, encoding="utf-8")
        r = subprocess.run([sys.executable, str(SCRIPT), str(racine)], capture_output=True, text=True)
        return r.returncode, r.stdout


class VerificationLiens(unittest.TestCase):
    def test_liens_justes(self):
        code, sortie = verifier({
            "README.md": "[map](docs/architecture.md) [roads](docs/architecture.md#the-road-of-a-soap-read)\n"
                         "[core](core/README.md) [folder](core/) [self](#top) [web](https://example.org/x)\n\n# Top\n",
            "docs/architecture.md": "# Map\n\n## The road of a SOAP read\n\n[back](../README.md) [core](../core/)\n",
            "core/README.md": "# `core/`: the foundation\n\n[map](../docs/architecture.md#map)\n",
        })
        self.assertEqual(code, 0, sortie)
        self.assertIn("links: 8 checked; folder pages: 1; 0 faults", sortie)

    def test_liens_casses(self):
        cas = [
            ("missing file", {"README.md": "[x](docs/absent.md)\n"}, "README.md:1: docs/absent.md: no such file"),
            ("missing anchor", {"README.md": "[x](docs/a.md#nowhere)\n", "docs/a.md": "# Somewhere\n"},
             "README.md:1: docs/a.md#nowhere: no heading with this anchor"),
            ("folder page", {"README.md": "# R\n", "app/README.md": "\n\n[up](../../outside.md)\n"},
             "app/README.md:3: ../../outside.md: no such file"),
            ("docs page", {"docs/formats/f.md": "[x](../../core/README.md)\n"},
             "docs/formats/f.md:1: ../../core/README.md: no such file"),
        ]
        for nom, fichiers, attendu in cas:
            with self.subTest(nom):
                code, sortie = verifier(fichiers)
                self.assertEqual(code, 1, sortie)
                self.assertIn(attendu, sortie)

    def test_code_et_autres_pages_ignores(self):
        # Links inside code, and pages that are neither docs/ nor a README, are not read.
        code, sortie = verifier({
            "README.md": "`[a](absent.md)`\n\n```\n[b](absent.md)\n```\n",
            "notes/other.md": "[c](absent.md)\n",
            "notes/README.md": "# Notes\n",
            "docs/architecture.md": "# Map\n\n`[d](absent.md)` [notes](../notes/README.md)\n",
        })
        self.assertEqual(code, 0, sortie)
        self.assertIn("links: 1 checked", sortie)

    def test_pages_des_dossiers(self):
        # A top-level folder, and a sub-folder of a source folder with two or
        # more sources, needs its page, and the map links it; a sub-folder with
        # one source, and the folders under tests/, do not.
        base = {
            "docs/architecture.md": "# Map\n\n[core](../core/README.md) [xi](../core/xi/) [tests](../tests/README.md)\n",
            "core/README.md": "# core\n", "core/xi/README.md": "# xi\n",
            "core/xi/A.h": "", "core/xi/A.cpp": "",
            "core/programme/main.cpp": "",
            "tests/README.md": "# tests\n", "tests/core/xi/test_a.cpp": "", "tests/core/xi/test_b.cpp": "",
            "build-san/x/a.h": "", "build-san/x/b.h": "",
        }
        code, sortie = verifier(base)
        self.assertEqual(code, 0, sortie)
        self.assertIn("folder pages: 3", sortie)
        cas = [
            ("top-level folder without page", {"scripts/run": ""}, "scripts/: no README.md"),
            ("sub-folder without page", {"core/rpc/A.h": "", "core/rpc/B.h": ""}, "core/rpc/: no README.md"),
            ("page the map does not link", {"app/README.md": "# app\n"},
             "docs/architecture.md: no link to app/README.md"),
        ]
        for nom, ajout, attendu in cas:
            with self.subTest(nom):
                code, sortie = verifier({**base, **ajout})
                self.assertEqual(code, 1, sortie)
                self.assertIn(attendu, sortie)
        # In a checkout, only the folders git knows need a page.
        code, sortie = verifier(base, hors_git={"cout/sortie.log": "", "out/a.h": "", "out/b.h": ""})
        self.assertEqual(code, 0, sortie)
        code, sortie = verifier({**base, "cout/sortie.log": ""}, hors_git={})
        self.assertEqual(code, 1, sortie)
        self.assertIn("cout/: no README.md", sortie)


if __name__ == "__main__":
    unittest.main()
