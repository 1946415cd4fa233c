"""Tests of the web documents generator: the services of the declared
source, and the WSDL line layout the server cuts into fragments."""

import json
import os
import re
import sys
import unittest

RACINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(RACINE, "codegen"))

import kcsoap  # noqa: E402
import kcwsdl  # noqa: E402

SOURCE_SERVICE = os.path.join(RACINE, "webservice", "KcSvcW.soap")
TETE = 'namespace "urn:essai";\nsimple S = Double; shared S;\n'
GUID = "{01234567-89AB-CDEF-0123-456789ABCDEF}"
GUID2 = "{11234567-89AB-CDEF-0123-456789ABCDEF}"


def description(texte):
    return json.loads(json.dumps(kcsoap.description(kcsoap.analyser_texte(texte, "essai.soap"))))


def documents(texte):
    return {n: kcwsdl.octets(l) for n, l in kcwsdl.documents(description(texte))}


class Services(unittest.TestCase):
    def test_refused_services(self):
        it = "interface I = %s port P class TI function F: S; end;\n" % GUID
        cas = {
            "unknown interface": TETE + it + 'service A "a" "a" J;',
            "interface in two services": TETE + it + 'service A "a" "a" I; service B "b" "b" I;',
            "service declared twice": TETE + it + 'service A "a" "a" I; service a "b" "b" I;',
            "missing description": TETE + it + 'service A "a" I;',
        }
        for nom, texte in cas.items():
            with self.subTest(nom), self.assertRaises(kcsoap.ErreurSource):
                kcsoap.analyser_texte(texte, "essai.soap")

    def test_interface_with_operations_needs_a_service(self):
        texte = TETE + "interface I = %s port P class TI function F: S; end;\n" % GUID
        with self.assertRaises(kcwsdl.ErreurDescription):
            documents(texte)

    def test_only_interfaces_with_operations_and_services_with_ports(self):
        texte = (TETE + "interface I = %s port P class TI function F(A: S): S; end;\n" % GUID +
                 "interface J = %s port Q class TJ end;\n" % GUID2 +
                 'service Vide "v" "v" J;\nservice Plein "p" "p" I;\n')
        wsdl = documents(texte)["SvcWDocumentWSDL"].decode("utf-8")
        self.assertIn('<wsdl:service name="Plein">', wsdl)
        self.assertNotIn('"Vide"', wsdl)
        self.assertNotIn('name="J"', wsdl)


class Disposition(unittest.TestCase):
    def setUp(self):
        with open(SOURCE_SERVICE, encoding="utf-8") as f:
            source = f.read()
        self.docs = documents(source)
        self.wsdl = self.docs["SvcWDocumentWSDL"]
        # The operations declared, each with its request and its response.
        self.operations = len(re.findall(r"^\s+(?:function|procedure)\s", source, re.M | re.I))

    def test_bom_and_crlf(self):
        for nom, octets in self.docs.items():
            with self.subTest(nom):
                self.assertTrue(octets.startswith(b"\xef\xbb\xbf"))
                self.assertNotIn(b"\n", octets.replace(b"\r\n", b""))

    def test_layout(self):
        lignes = self.wsdl[3:].decode("utf-8").split("\r\n")
        self.assertEqual(lignes.count("      <!-- Clés pour désigner des objets KALEIDOCHRONE -->"), 1)
        self.assertEqual(sum("{DateCopyright}" in l for l in lignes), 1)
        self.assertIn('                  xmlns:wsoap="http://schemas.xmlsoap.org/wsdl/soap12/"', lignes)
        self.assertIn('      <wsoap:operation soapAction="urn:KcSvcW2014:IKcSvcWAdmin#Version" style="rpc" />',
                      lignes)
        self.assertGreaterEqual(self.operations, 60)
        self.assertEqual(sum(l == '                    use="literal" />' for l in lignes), 2 * self.operations)
        self.assertIn('      <wsoap:address location="{UrlPublique}Admin" />', lignes)
        self.assertIn('  <wsdl:message name="RequeteVersion" />', lignes)
        # Every simple type before every complex one.
        simples = [i for i, l in enumerate(lignes) if l.startswith("      <xsd:simpleType ")]
        complexes = [i for i, l in enumerate(lignes) if l.startswith("      <xsd:complexType ")]
        self.assertLess(max(simples), min(complexes))

    def test_home_page_markers(self):
        for nom in ("SvcWPageDAccueil", "SvcWPageDAccueilIT"):
            page = self.docs[nom].decode("utf-8")
            for marque in ("<!-- DebutParcoursServices -->\r\n", "<!-- FinParcoursServices -->\r\n",
                           "<!-- DebutParcoursInterfaces -->\r\n", "<!-- FinParcoursInterfaces -->\r\n",
                           "{NomService}", "{DescriptionService}", "{NomInterface}", "{NbOperations}",
                           "{DateCopyright}"):
                self.assertIn(marque, page, nom)
        self.assertIn("{MessageDebogage}\r\n", self.docs["SvcWDebug"].decode("utf-8"))


if __name__ == "__main__":
    unittest.main()
