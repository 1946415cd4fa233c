#include "platform/ArbreXml.h"

#include <libxml/xmlreader.h>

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

}  // namespace

TElementXmlLu LireArbreXml(std::string_view texte, const TLimitesArbreXml& limites) {
  if (texte.size() > limites.TailleMax) throw EXmlErreur("texte XML trop grand");
  if (texte.size() > static_cast<size_t>(INT32_MAX)) throw EXmlErreur("texte XML trop grand");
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
        while (xmlTextReaderMoveToNextAttribute(lecteur.get()) == 1) {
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
