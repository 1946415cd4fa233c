#include "platform/ArbreXml.h"

#include <libxml/xmlreader.h>

#include <cstdint>
#include <optional>

#include "platform/Casse.h"

namespace kc::platform {

const TElementXmlLu* TElementXmlLu::FilsNomme(std::string_view nomLocal) const {
  for (const auto& f : Fils)
    if (f.NomLocal == nomLocal) return &f;
  return nullptr;
}

namespace {

std::string Chaine(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

struct TFermeLecteur {
  void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

// Parser errors are collected instead of being printed.
void NoterErreur(void* arg, const char* message, xmlParserSeverities severite, xmlTextReaderLocatorPtr) {
  auto* erreur = static_cast<std::string*>(arg);
  if (severite == XML_PARSER_SEVERITY_ERROR || severite == XML_PARSER_SEVERITY_VALIDITY_ERROR) {
    if (erreur->empty() && message) erreur->assign(message);
  }
}

// The encoding names of the XML declaration that the parser would follow,
// each checked against the form the text was found in (see the header).
void VerifierEncodage(std::string_view texte) {
  auto octet = [&](size_t i) { return static_cast<unsigned char>(texte[i]); };
  if (texte.size() >= 4) {
    const uint32_t debut = uint32_t{octet(0)} << 24 | uint32_t{octet(1)} << 16 | uint32_t{octet(2)} << 8 | octet(3);
    // Four-byte forms and EBCDIC, as the parser recognises them.
    for (uint32_t forme : {0x0000003Cu, 0x3C000000u, 0x00003C00u, 0x003C0000u, 0x0000FEFFu, 0xFFFE0000u, 0x4C6FA794u})
      if (debut == forme) throw EXmlErreur("XML : encodage refusé");
  }
  constexpr size_t kDebutMax = 1024;  // room for the declaration
  std::string debut;
  const std::optional<bool> utf16 = Utf16PetitBoutiste(texte);
  if (utf16) {
    const bool marque = octet(0) == 0xFF || octet(0) == 0xFE;
    debut = UnitesUtf16EnAscii(texte.substr(marque ? 2 : 0), *utf16, kDebutMax);
  } else {
    std::string_view t = texte;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    debut = t.substr(0, kDebutMax);
  }
  if (debut.compare(0, 5, "<?xml") != 0) return;
  const size_t fin = debut.find("?>");
  if (fin == std::string::npos) throw EXmlErreur("XML : déclaration trop longue");
  const std::string declaration = debut.substr(0, fin);
  for (size_t i = declaration.find("encoding"); i != std::string::npos; i = declaration.find("encoding", i + 1)) {
    size_t j = declaration.find_first_not_of(" \t\r\n", i + 8);
    if (j == std::string::npos || declaration[j] != '=') continue;
    j = declaration.find_first_not_of(" \t\r\n", j + 1);
    if (j == std::string::npos || (declaration[j] != '"' && declaration[j] != '\'')) continue;
    const size_t k = declaration.find(declaration[j], j + 1);
    const std::string nom = MinusculesAscii(declaration.substr(j + 1, k == std::string::npos ? k : k - j - 1));
    // The prefix followed by digits only.
    auto commencePar = [&](std::string_view p) {
      return nom.size() > p.size() && nom.compare(0, p.size(), p) == 0 &&
             nom.find_first_not_of("0123456789", p.size()) == std::string::npos;
    };
    bool admis;
    if (utf16)
      admis = nom == "utf-16" || nom == "utf16" || nom == (*utf16 ? "utf-16le" : "utf-16be");
    else
      admis = nom == "utf-8" || nom == "utf8" || nom == "us-ascii" || nom == "ascii" || commencePar("iso-8859-") ||
              commencePar("iso8859-") || commencePar("iso_8859-") || commencePar("windows-125") ||
              commencePar("cp125") || commencePar("latin");
    if (!admis) throw EXmlErreur("XML : encodage refusé : " + nom.substr(0, 40));
  }
}

}  // namespace

TElementXmlLu LireArbreXml(std::string_view texte, const TLimitesArbreXml& limites) {
  if (texte.size() > limites.TailleMax) throw EXmlErreur("texte XML trop grand");
  if (texte.size() > static_cast<size_t>(INT32_MAX)) throw EXmlErreur("texte XML trop grand");
  VerifierEncodage(texte);
  if (!AttributsXmlAuPlus(texte, limites.AttributsMax)) throw EXmlErreur("XML : trop d'attributs sur un élément");
  std::unique_ptr<xmlTextReader, TFermeLecteur> lecteur(
      xmlReaderForMemory(texte.data(), static_cast<int>(texte.size()), nullptr, nullptr, XML_PARSE_NONET));
  if (!lecteur) throw EXmlErreur("lecteur XML indisponible");
  std::string erreur;
  xmlTextReaderSetErrorHandler(lecteur.get(), &NoterErreur, &erreur);

  TElementXmlLu racine;  // holds the document element as its one child
  std::vector<TElementXmlLu*> pile{&racine};
  size_t elements = 0;
  int r;
  while ((r = xmlTextReaderRead(lecteur.get())) == 1) {
    int type = xmlTextReaderNodeType(lecteur.get());
    switch (type) {
      case XML_READER_TYPE_ELEMENT: {
        if (pile.size() > limites.ProfondeurMax) throw EXmlErreur("XML trop profond");
        if (++elements > limites.ElementsMax) throw EXmlErreur("XML : trop d'éléments");
        if (pile.size() == 1 && !racine.Fils.empty()) throw EXmlErreur("XML : plusieurs éléments racines");
        TElementXmlLu e;
        e.NomLocal = Chaine(xmlTextReaderConstLocalName(lecteur.get()));
        e.Espace = Chaine(xmlTextReaderConstNamespaceUri(lecteur.get()));
        bool vide = xmlTextReaderIsEmptyElement(lecteur.get());
        size_t attributs = 0;
        while (xmlTextReaderMoveToNextAttribute(lecteur.get()) == 1) {
          if (++attributs > limites.AttributsMax) throw EXmlErreur("XML : trop d'attributs sur un élément");
          std::string uri = Chaine(xmlTextReaderConstNamespaceUri(lecteur.get()));
          if (uri == "http://www.w3.org/2000/xmlns/") continue;
          std::string nom = Chaine(xmlTextReaderConstLocalName(lecteur.get()));
          if (!uri.empty()) nom = "{" + uri + "}" + nom;
          e.Attributs.emplace_back(std::move(nom), Chaine(xmlTextReaderConstValue(lecteur.get())));
        }
        xmlTextReaderMoveToElement(lecteur.get());
        pile.back()->Fils.push_back(std::move(e));
        if (!vide) pile.push_back(&pile.back()->Fils.back());
        break;
      }
      case XML_READER_TYPE_END_ELEMENT:
        if (pile.size() > 1) pile.pop_back();
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      case XML_READER_TYPE_WHITESPACE:
        if (pile.size() > 1) pile.back()->Texte += Chaine(xmlTextReaderConstValue(lecteur.get()));
        break;
      case XML_READER_TYPE_DOCUMENT_TYPE:
        throw EXmlErreur("XML : DTD refusée");
      case XML_READER_TYPE_ENTITY_REFERENCE:
      case XML_READER_TYPE_ENTITY:
        throw EXmlErreur("XML : entité refusée");
      default:
        break;
    }
  }
  if (r < 0 || !erreur.empty()) throw EXmlErreur("XML mal formé" + (erreur.empty() ? std::string() : " : " + erreur));
  if (racine.Fils.empty()) throw EXmlErreur("XML sans élément");
  return std::move(racine.Fils.front());
}

}  // namespace kc::platform
