#include "platform/ArbreXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/Casse.h"
#include "platform/Xml.h"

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

// Whether the prolog (what comes before the first element: blanks,
// comments, processing instructions) declares a document type. `t` is the
// text, or its code units for UTF-16, as the parser reads them.
bool PrologueDeclareDtd(std::string_view t) {
  size_t i = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  for (;;) {
    i = t.find_first_not_of(" \t\r\n", i);
    if (i == std::string_view::npos) return false;
    const std::string_view reste = t.substr(i);
    std::string_view debut, fin;
    if (reste.starts_with("<!--"))
      debut = "<!--", fin = "-->";
    else if (reste.starts_with("<?"))
      debut = "<?", fin = "?>";
    else
      return reste.starts_with("<!DOCTYPE");
    i = t.find(fin, i + debut.size());
    if (i == std::string_view::npos) return false;
    i += fin.size();
  }
}

// What both readers check before the parser sees the text. The parser reads
// it with XML_PARSE_HUGE, so that a long text (a photo in base64) is read up
// to the text's own bound rather than libxml2's 10 MB per text node: a
// document type is refused before parsing, since that option also lifts the
// bound of what entities declared there would expand to.
void VerifierAvantLecture(std::string_view texte, const TLimitesArbreXml& limites) {
  const size_t tailleMax = std::min(limites.TailleMax, static_cast<size_t>(INT32_MAX));
  if (texte.size() > tailleMax)
    throw EXmlErreur("texte XML trop grand (plus de " + std::to_string(tailleMax) + " octets)");
  VerifierEncodage(texte);
  bool dtd;
  if (const std::optional<bool> utf16 = Utf16PetitBoutiste(texte)) {
    const bool marque = static_cast<unsigned char>(texte[0]) >= 0xFE;  // its byte-order mark
    dtd = PrologueDeclareDtd(UnitesUtf16EnAscii(texte.substr(marque ? 2 : 0), *utf16));
  } else {
    dtd = PrologueDeclareDtd(texte);
  }
  if (dtd) throw EXmlErreur("XML : DTD refusée");
  if (!AttributsXmlAuPlus(texte, limites.AttributsMax)) throw EXmlErreur("XML : trop d'attributs sur un élément");
}

constexpr int kOptionsParseur = XML_PARSE_NONET | XML_PARSE_HUGE;

}  // namespace

TElementXmlLu LireArbreXml(std::string_view texte, const TLimitesArbreXml& limites) {
  InitialiserLibxml();
  VerifierAvantLecture(texte, limites);
  std::unique_ptr<xmlTextReader, TFermeLecteur> lecteur(
      xmlReaderForMemory(texte.data(), static_cast<int>(texte.size()), nullptr, nullptr, kOptionsParseur));
  if (!lecteur) throw EXmlErreur("lecteur XML indisponible");
  std::string erreur;
  xmlTextReaderSetErrorHandler(lecteur.get(), &NoterErreur, &erreur);

  TElementXmlLu racine;  // holds the document element as its one child
  std::vector<TElementXmlLu*> pile{&racine};
  size_t elements = 0;
  // Names and namespace URIs are copied into every element that uses them: a
  // long URI declared once and used by many elements would make a small
  // text into a huge tree. The bytes copied are bounded by twice the text's
  // bound.
  size_t copies = 0;
  const size_t copiesMax = limites.TailleMax > SIZE_MAX / 2 ? SIZE_MAX : limites.TailleMax * 2;
  auto copier = [&](const xmlChar* s) {
    std::string r = Chaine(s);
    copies += r.size();
    if (copies > copiesMax) throw EXmlErreur("XML : arbre trop grand");
    return r;
  };
  int r;
  while ((r = xmlTextReaderRead(lecteur.get())) == 1) {
    int type = xmlTextReaderNodeType(lecteur.get());
    switch (type) {
      case XML_READER_TYPE_ELEMENT: {
        if (pile.size() > limites.ProfondeurMax) throw EXmlErreur("XML trop profond");
        if (++elements > limites.ElementsMax) throw EXmlErreur("XML : trop d'éléments");
        if (pile.size() == 1 && !racine.Fils.empty()) throw EXmlErreur("XML : plusieurs éléments racines");
        TElementXmlLu e;
        e.NomLocal = copier(xmlTextReaderConstLocalName(lecteur.get()));
        e.Espace = copier(xmlTextReaderConstNamespaceUri(lecteur.get()));
        bool vide = xmlTextReaderIsEmptyElement(lecteur.get());
        size_t attributs = 0;
        while (xmlTextReaderMoveToNextAttribute(lecteur.get()) == 1) {
          if (++attributs > limites.AttributsMax) throw EXmlErreur("XML : trop d'attributs sur un élément");
          std::string uri = Chaine(xmlTextReaderConstNamespaceUri(lecteur.get()));
          if (uri == "http://www.w3.org/2000/xmlns/") continue;
          std::string nom = copier(xmlTextReaderConstLocalName(lecteur.get()));
          if (!uri.empty()) nom = "{" + uri + "}" + nom;
          copies += uri.size();
          e.Attributs.emplace_back(std::move(nom), copier(xmlTextReaderConstValue(lecteur.get())));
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

namespace {

// The state of a compact reading, handed to the parser's callbacks.
struct TLectureCompacte {
  xmlParserCtxtPtr Contexte = nullptr;
  const TLimitesArbreXml* Limites = nullptr;
  TArbreXmlCompact Arbre;
  std::vector<uint32_t> Pile;     // the open elements
  std::vector<uint32_t> Dernier;  // the last child of each open element
  size_t Elements = 0;
  size_t Copies = 0;  // the bytes the tree reader would copy (see LireArbreXml)
  size_t CopiesMax = 0;
  bool Echec = false;
  // The namespace URIs already copied (the parser hands the same pointer for
  // the same URI).
  std::vector<std::pair<const xmlChar*, TArbreXmlCompact::TPlage>> Espaces;

  void Arreter() {
    Echec = true;
    xmlStopParser(Contexte);
  }
  TArbreXmlCompact::TPlage Ajouter(const char* debut, size_t longueur) {
    TArbreXmlCompact::TPlage p{static_cast<uint32_t>(Arbre.Octets.size()), static_cast<uint32_t>(longueur)};
    Arbre.Octets.append(debut, longueur);
    return p;
  }
  TArbreXmlCompact::TPlage Ajouter(const xmlChar* s) {
    return s ? Ajouter(reinterpret_cast<const char*>(s), std::strlen(reinterpret_cast<const char*>(s)))
             : TArbreXmlCompact::TPlage{};
  }
  // A URI is copied once, whatever the elements that use it: the first few
  // are looked up in a short list, the others in a table.
  TArbreXmlCompact::TPlage Espace(const xmlChar* uri) {
    if (!uri) return {};
    for (const auto& [p, plage] : Espaces)
      if (p == uri) return plage;
    if (Espaces.size() < 8) {
      const auto plage = Ajouter(uri);
      Espaces.emplace_back(uri, plage);
      return plage;
    }
    const auto [i, nouveau] = AutresEspaces.try_emplace(uri);
    if (nouveau) i->second = Ajouter(uri);
    return i->second;
  }
  std::unordered_map<const xmlChar*, TArbreXmlCompact::TPlage> AutresEspaces;
};

bool TropGrand(const TLectureCompacte& l) { return l.Arbre.Octets.size() > UINT32_MAX / 2; }

// The longest text node the tree's builder takes with XML_PARSE_HUGE (the
// library's own bound where it has one).
#ifdef XML_MAX_HUGE_LENGTH
constexpr size_t kTexteNoeudMax = XML_MAX_HUGE_LENGTH;
#else
constexpr size_t kTexteNoeudMax = 1000000000;
#endif

void DebutElementCompact(void* donnees, const xmlChar* nomLocal, const xmlChar*, const xmlChar* uri,
                         int nbEspaces, const xmlChar**, int nbAttributs, int, const xmlChar** attributs) {
  auto& l = *static_cast<TLectureCompacte*>(donnees);
  if (l.Echec) return;
  const TLimitesArbreXml& limites = *l.Limites;
  if (l.Pile.size() + 1 > limites.ProfondeurMax || ++l.Elements > limites.ElementsMax ||
      static_cast<size_t>(nbEspaces) + static_cast<size_t>(nbAttributs) > limites.AttributsMax ||
      (l.Pile.empty() && !l.Arbre.Elements.empty()) || TropGrand(l))
    return l.Arreter();
  TArbreXmlCompact::TElement e;
  e.NomLocal = l.Ajouter(nomLocal);
  e.Espace = l.Espace(uri);
  l.Copies += e.NomLocal.Longueur + e.Espace.Longueur;
  e.PremierAttribut = static_cast<uint32_t>(l.Arbre.Attributs.size());
  for (int i = 0; i < nbAttributs; ++i) {
    const xmlChar* const* a = attributs + 5 * i;  // local name, prefix, URI, value, end of value
    const char* valeur = reinterpret_cast<const char*>(a[3]);
    const size_t longueur = static_cast<size_t>(a[4] - a[3]);
    // "&" comes re-escaped; the tree's builder checks xml:id values.
    if (std::memchr(valeur, '&', longueur) || (a[2] && xmlStrEqual(a[2], XML_XML_NAMESPACE))) return l.Arreter();
    TArbreXmlCompact::TAttribut attribut;
    attribut.NomLocal = l.Ajouter(a[0]);
    attribut.Espace = l.Espace(a[2]);
    attribut.Valeur = l.Ajouter(valeur, longueur);
    l.Copies += attribut.NomLocal.Longueur + attribut.Espace.Longueur + attribut.Valeur.Longueur;
    l.Arbre.Attributs.push_back(attribut);
  }
  if (l.Copies > l.CopiesMax) return l.Arreter();
  e.NbAttributs = static_cast<uint32_t>(nbAttributs);
  const auto index = static_cast<uint32_t>(l.Arbre.Elements.size());
  if (!l.Pile.empty()) {
    auto& parent = l.Arbre.Elements[l.Pile.back()];
    if (parent.PremierFils == TArbreXmlCompact::kAucun)
      parent.PremierFils = index;
    else
      l.Arbre.Elements[l.Dernier.back()].FrereSuivant = index;
    ++parent.NbFils;
    l.Dernier.back() = index;
  }
  l.Arbre.Elements.push_back(e);
  l.Pile.push_back(index);
  l.Dernier.push_back(TArbreXmlCompact::kAucun);
}

void FinElementCompact(void* donnees, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto& l = *static_cast<TLectureCompacte*>(donnees);
  if (l.Echec || l.Pile.empty()) return;
  l.Pile.pop_back();
  l.Dernier.pop_back();
}

void TexteCompact(void* donnees, const xmlChar* texte, int longueur) {
  auto& l = *static_cast<TLectureCompacte*>(donnees);
  if (l.Echec || l.Pile.empty() || longueur <= 0) return;
  if (TropGrand(l)) return l.Arreter();
  auto& t = l.Arbre.Elements[l.Pile.back()].Texte;
  // A text cut by child elements is moved to the end of the buffer first,
  // so that it stays in one piece.
  if (t.Longueur != 0 && t.Debut + t.Longueur != l.Arbre.Octets.size()) {
    const std::string copie = l.Arbre.Octets.substr(t.Debut, t.Longueur);
    t = l.Ajouter(copie.data(), copie.size());
  }
  // The tree's builder refuses a text node beyond the parser's bound.
  if (t.Longueur + static_cast<size_t>(longueur) > kTexteNoeudMax) return l.Arreter();
  if (t.Longueur == 0) t.Debut = static_cast<uint32_t>(l.Arbre.Octets.size());
  l.Arbre.Octets.append(reinterpret_cast<const char*>(texte), static_cast<size_t>(longueur));
  t.Longueur += static_cast<uint32_t>(longueur);
}

void DtdCompact(void* donnees, const xmlChar*, const xmlChar*, const xmlChar*) {
  static_cast<TLectureCompacte*>(donnees)->Arreter();
}

void ErreurCompacte(void* donnees, xmlErrorPtr) { static_cast<TLectureCompacte*>(donnees)->Echec = true; }

void MessageCompact(void* donnees, const char*, ...) { static_cast<TLectureCompacte*>(donnees)->Echec = true; }

struct TFermeContexte {
  void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

// Each thread keeps its push parser from one reading to the next: making one
// costs some twenty allocations (buffers, name table) per request. The
// parser's name table keeps the names it has met: past this many, or after
// a reading that failed, the parser is made anew.
constexpr size_t kNomsMaxParseurGarde = 4096;
// Nor is it kept after a text larger than this: with XML_PARSE_HUGE a name
// may be as long as the text, and the name table would hold it.
constexpr size_t kTailleMaxParseurGarde = size_t{1} << 20;

thread_local std::unique_ptr<xmlParserCtxt, TFermeContexte> tParseurCompact;

// The thread's parser, ready for a document that begins with `debut`
// (at most 4 bytes, which choose the encoding), its callbacks handed
// `lecture`; null when the parser cannot be made. The callbacks are the
// same for every reading (the parser copies them when it is made).
xmlParserCtxtPtr ParseurCompact(xmlSAXHandler& rappels, void* lecture, const char* debut, int taille) {
  auto& p = tParseurCompact;
  if (p && (!p->dict || static_cast<size_t>(xmlDictSize(p->dict)) > kNomsMaxParseurGarde ||
            xmlCtxtResetPush(p.get(), debut, taille, nullptr, nullptr) != 0))
    p.reset();
  if (!p) {
    p.reset(xmlCreatePushParserCtxt(&rappels, lecture, debut, taille, nullptr));
    if (!p) return nullptr;
  }
  p->userData = lecture;
  xmlCtxtUseOptions(p.get(), kOptionsParseur);
  return p.get();
}

}  // namespace

TArbreXmlCompact LireArbreXmlCompact(std::string_view texte, const TLimitesArbreXml& limites) {
  InitialiserLibxml();
  VerifierAvantLecture(texte, limites);
  xmlSAXHandler rappels;
  std::memset(&rappels, 0, sizeof rappels);
  rappels.initialized = XML_SAX2_MAGIC;
  rappels.startElementNs = &DebutElementCompact;
  rappels.endElementNs = &FinElementCompact;
  rappels.characters = &TexteCompact;
  rappels.ignorableWhitespace = &TexteCompact;
  rappels.cdataBlock = &TexteCompact;
  rappels.internalSubset = &DtdCompact;
  rappels.externalSubset = &DtdCompact;
  rappels.serror = &ErreurCompacte;
  rappels.warning = &MessageCompact;
  rappels.error = &MessageCompact;
  rappels.fatalError = &MessageCompact;
  TLectureCompacte lecture;
  lecture.Limites = &limites;
  lecture.CopiesMax = limites.TailleMax > SIZE_MAX / 2 ? SIZE_MAX : limites.TailleMax * 2;
  lecture.Arbre.Octets.reserve(texte.size());
  // The push parser, as the tree reader's: its first bytes choose the
  // encoding.
  const int debut = static_cast<int>(std::min<size_t>(texte.size(), 4));
  xmlParserCtxtPtr contexte = ParseurCompact(rappels, &lecture, texte.data(), debut);
  if (!contexte) throw EXmlErreur("lecteur XML indisponible");
  lecture.Contexte = contexte;
  // Pushed by pieces: the parser works on each as it comes.
  constexpr size_t kMorceau = 64 * 1024;
  int r = 0;
  for (size_t p = static_cast<size_t>(debut); r == 0 && !lecture.Echec;) {
    const size_t n = std::min(kMorceau, texte.size() - p);
    const bool fin = p + n == texte.size();
    r = xmlParseChunk(contexte, texte.data() + p, static_cast<int>(n), fin ? 1 : 0);
    p += n;
    if (fin) break;
  }
  const bool refus =
      r != 0 || lecture.Echec || !contexte->wellFormed || lecture.Arbre.Elements.empty() || !lecture.Pile.empty();
  // The parser is kept only after a whole, accepted document.
  if (refus || contexte->instate != XML_PARSER_EOF || texte.size() > kTailleMaxParseurGarde)
    tParseurCompact.reset();
  if (refus) throw EXmlErreur("XML : lecture compacte refusée");
  return std::move(lecture.Arbre);
}

namespace {

void Compacter(const TElementXmlLu& e, TArbreXmlCompact& a, uint32_t index) {
  auto ajouter = [&](std::string_view t) {
    if (a.Octets.size() + t.size() > UINT32_MAX) throw EXmlErreur("XML : arbre trop grand");
    TArbreXmlCompact::TPlage p{static_cast<uint32_t>(a.Octets.size()), static_cast<uint32_t>(t.size())};
    a.Octets += t;
    return p;
  };
  {
    TArbreXmlCompact::TElement c;
    c.NomLocal = ajouter(e.NomLocal);
    c.Espace = ajouter(e.Espace);
    c.Texte = ajouter(e.Texte);
    c.PremierAttribut = static_cast<uint32_t>(a.Attributs.size());
    c.NbAttributs = static_cast<uint32_t>(e.Attributs.size());
    c.NbFils = static_cast<uint32_t>(e.Fils.size());
    a.Elements[index] = c;
  }
  for (const auto& [nom, valeur] : e.Attributs) {
    TArbreXmlCompact::TAttribut at;
    std::string_view n = nom;
    if (!n.empty() && n.front() == '{' && n.find('}') != std::string_view::npos) {
      const size_t fin = n.find('}');
      at.Espace = ajouter(n.substr(1, fin - 1));
      n.remove_prefix(fin + 1);
    }
    at.NomLocal = ajouter(n);
    at.Valeur = ajouter(valeur);
    a.Attributs.push_back(at);
  }
  uint32_t precedent = TArbreXmlCompact::kAucun;
  for (const auto& f : e.Fils) {
    const auto i = static_cast<uint32_t>(a.Elements.size());
    a.Elements.emplace_back();
    if (precedent == TArbreXmlCompact::kAucun)
      a.Elements[index].PremierFils = i;
    else
      a.Elements[precedent].FrereSuivant = i;
    precedent = i;
    Compacter(f, a, i);
  }
}

}  // namespace

TArbreXmlCompact CompacterArbreXml(const TElementXmlLu& racine) {
  TArbreXmlCompact a;
  a.Elements.emplace_back();
  Compacter(racine, a, 0);
  return a;
}

std::string DecrireArbreXml(const TArbreXmlCompact& a) {
  std::string r;
  for (const auto& e : a.Elements) {
    r += "{" + std::string(a.Vue(e.Espace)) + "}" + std::string(a.Vue(e.NomLocal)) + " " + std::to_string(e.NbFils);
    for (uint32_t i = e.PremierAttribut; i < e.PremierAttribut + e.NbAttributs; ++i)
      r += " {" + std::string(a.Vue(a.Attributs[i].Espace)) + "}" + std::string(a.Vue(a.Attributs[i].NomLocal)) + "=" +
           std::string(a.Vue(a.Attributs[i].Valeur));
    r += " [" + std::string(a.Vue(e.Texte)) + "]\n";
  }
  return r;
}

}  // namespace kc::platform
