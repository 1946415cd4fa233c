"""Tests of the skin-asset generator: the layout written, the order of the
names, the pictures the program would refuse, an unchanged output left alone."""

import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "codegen"))

import kcskin  # noqa: E402


def entete_png(largeur, hauteur):
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">II", largeur, hauteur) +
            b"\x08\x02\x00\x00\x00" + b"\x00" * 4)


def lire_asset(octets):
    """[(name, PNG bytes)] read back from the asset's layout."""
    version, compte = struct.unpack("<II", octets[:8])
    assert version == 3 and compte == len(octets) - 8
    d = zlib.decompress(octets[8:])
    (n,), pos, r = struct.unpack("<I", d[:4]), 4, []
    for _ in range(n):
        (l,) = struct.unpack("<H", d[pos:pos + 2])
        nom = d[pos + 2:pos + 2 + l].decode("utf-8")
        pos += 2 + l
        (p,) = struct.unpack("<I", d[pos:pos + 4])
        r.append((nom, d[pos + 4:pos + 4 + p]))
        pos += 4 + p
    assert pos == len(d)
    return r


class Generation(unittest.TestCase):
    def dossier(self, fichiers):
        d = tempfile.mkdtemp()
        for nom, octets in fichiers.items():
            with open(os.path.join(d, nom), "wb") as f:
                f.write(octets)
        return d

    def test_pictures_in_the_byte_order_of_their_names(self):
        d = self.dossier({"b.png": entete_png(1, 2), "B.png": entete_png(3, 4), "é.png": entete_png(5, 6),
                          "a.png": entete_png(7, 8), "notes.txt": b"ignored"})
        images = lire_asset(kcskin.asset(kcskin.lire_images(d)))
        self.assertEqual([n for n, _ in images], ["B", "a", "b", "é"])
        self.assertEqual(images[0][1], entete_png(3, 4))

    def test_refused_pictures(self):
        cas = {
            "not a PNG": {"x.png": b"GIF89a" + b"\x00" * 30},
            "IHDR not first": {"x.png": entete_png(1, 1).replace(b"IHDR", b"IDAT")},
            "no width": {"x.png": entete_png(0, 1)},
            "past the pixel cap": {"x.png": entete_png(2049, 2048)},
        }
        for nom, fichiers in cas.items():
            with self.subTest(nom):
                with self.assertRaises(kcskin.ErreurSkin):
                    kcskin.lire_images(self.dossier(fichiers))
        self.assertEqual(len(kcskin.lire_images(self.dossier({"x.png": entete_png(2048, 2048)}))), 1)

    def test_unchanged_output_left_alone(self):
        d = self.dossier({"a.png": entete_png(1, 1)})
        sortie = os.path.join(d, "sortie", "SKIN_COMMUN")
        self.assertEqual(kcskin.main([d, "--sortie", sortie]), 0)
        os.utime(sortie, (1, 1))
        self.assertEqual(kcskin.main([d, "--sortie", sortie]), 0)
        self.assertEqual(os.stat(sortie).st_mtime, 1)
        with open(sortie, "rb") as f:
            self.assertEqual(lire_asset(f.read()), [("a", entete_png(1, 1))])


if __name__ == "__main__":
    unittest.main()
