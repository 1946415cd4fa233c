/*
 * Writes and reads typed values as text, either as indented lines or as XML. Each typed method
 * converts its value and passes it to the virtual EcrireTexte or LireTexte, so a format mainly has
 * to supply these two and its section methods. A negative count from LireTexte is handed back with
 * the value untouched, while text that does not convert raises. The XML reader loads the document
 * once into a flat list of nodes and moves a cursor along it, so sections and texts must be read
 * in the order they were written.
 */
#include "core/stream/FormateurTexte.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/base/Exception.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/base/MethodesMathematique.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/Utf16.h"
#include "platform/Xml.h"

namespace kc {

// ------------------------------------------------------ TCustomFormateurTexte

TCustomFormateurTexte::TCustomFormateurTexte(const TEncodage* encodage, std::string preambule, bool possedeFlux,
                                             TStream* flux)
    : TCustomFormateur(encodage, possedeFlux, flux), FPreambule(std::move(preambule)) {}

int32_t TCustomFormateurTexte::EcrireTexte(std::string_view texte) {
  if (texte.empty()) return 0;
  std::string octets;
  // At position 0 the preamble goes out with the first text, already in its final bytes and not
  // passed through Encoder. It is included in the count answered. An empty text returns earlier
  // and so does not write it.
  if (GetFlux()->GetPosition() == 0) octets = FPreambule;
  octets += Encoder(texte);
  int64_t ecrits = GetFlux()->Write(octets.data(), static_cast<int64_t>(octets.size()));
  if (ecrits != static_cast<int64_t>(octets.size())) return ErreurEcriture();
  return static_cast<int32_t>(ecrits);
}

int32_t TCustomFormateurTexte::LireTexte(std::string& texte) {
  // The base format has nothing to read. A class that does not override this gives its typed
  // readers an empty text, which LireBoolean and LireChar, for example, refuse by raising.
  texte.clear();
  return 0;
}

int32_t TCustomFormateurTexte::EcrireBoolean(bool v) { return EcrireTexte(v ? "true" : "false"); }

int32_t TCustomFormateurTexte::LireBoolean(bool& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  // The comparison is exact: "True" or "1" raises.
  if (t == "true") v = true;
  else if (t == "false") v = false;
  else throw EConvertError(Format("'%s' n'est pas une valeur booléenne", {t}));
  return n;
}

int32_t TCustomFormateurTexte::EcrireChar(char16_t v) {
  return EcrireTexte(platform::Utf16VersUtf8(std::u16string_view(&v, 1)));
}

int32_t TCustomFormateurTexte::LireChar(char16_t& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  std::u16string u = platform::Utf8VersUtf16(t);
  // Exactly one UTF-16 unit is accepted. A character outside the basic plane takes two units and
  // is refused, as is an empty text.
  if (u.size() != 1)
    throw EConvertError(Format("L'expression \"%s\" n'a pas le nombre de caractères attendu.", {t}));
  v = u[0];
  return n;
}

// Parses into 64 bits first, then checks the range of T before narrowing, so a value that does not
// fit raises instead of wrapping: "300" read into a uint8_t raises, as 300 exceeds 255.
template <class T>
int32_t TCustomFormateurTexte::LireEntier(T& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  int64_t x = 0;
  if (!TryStrToInt64(t, x)) throw EConvertError(Format("'%s' n'est pas une valeur entière correcte", {t}));
  if constexpr (std::is_unsigned_v<T>) {
    // The sign is tested first, because the cast would turn -1 into the largest uint64_t, which
    // would pass the upper bound of a 64-bit T.
    if (x < 0 || static_cast<uint64_t>(x) > std::numeric_limits<T>::max()) throw EConvertError("Débordement d'entier");
  } else {
    if (x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max())
      throw EConvertError("Débordement d'entier");
  }
  v = static_cast<T>(x);
  return n;
}

int32_t TCustomFormateurTexte::LireFlottant(long double& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  if (!TryStrToFloat(t, v)) throw EConvertError(Format("'%s' n'est pas une valeur en virgule flottante correcte", {t}));
  return n;
}

int32_t TCustomFormateurTexte::EcrireSingle(float v) { return EcrireTexte(FloatToStr(v)); }
int32_t TCustomFormateurTexte::EcrireDouble(double v) { return EcrireTexte(FloatToStr(v)); }
int32_t TCustomFormateurTexte::EcrireExtended(long double v) { return EcrireTexte(FloatToStr(v)); }

int32_t TCustomFormateurTexte::LireSingle(float& v) {
  long double x = 0;
  int32_t n = LireFlottant(x);
  // The text is parsed at full precision and narrowed only here, and only after a successful read.
  if (n >= 0) v = TMethodesMathematique::ReelEnSimple(x);
  return n;
}
int32_t TCustomFormateurTexte::LireDouble(double& v) {
  long double x = 0;
  int32_t n = LireFlottant(x);
  if (n >= 0) v = TMethodesMathematique::ReelEnDouble(x);
  return n;
}
int32_t TCustomFormateurTexte::LireExtended(long double& v) { return LireFlottant(v); }

std::string TCustomFormateurTexte::TexteDateTime(TDateTime v) {
  TDateDecomposee d = DecodeDateTime(v);  // the milliseconds are left out
  // Fixed widths with leading zeros, for example 2024-03-05T07:08:09, which LireDateTime relies on
  // when it counts digits.
  return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", {d.Annee, d.Mois, d.Jour, d.Heure, d.Minute, d.Seconde});
}

int32_t TCustomFormateurTexte::EcrireDateTime(TDateTime v) { return EcrireTexte(TexteDateTime(v)); }

int32_t TCustomFormateurTexte::LireDateTime(TDateTime& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  // Digits expected for year, month, day, hour, minute and second. Before each group any run of
  // other characters is skipped, so 2024-03-05T07:08:09 gives 2024, 3, 5, 7, 8, 9, and so does
  // 20240305070809. A group cut short, as in 2024-3-05, raises. What follows the seconds is
  // ignored, and the milliseconds are set to 0.
  static constexpr int kChiffres[] = {4, 2, 2, 2, 2, 2};
  int valeurs[6] = {};
  size_t i = 0;
  for (int g = 0; g < 6; ++g) {
    while (i < t.size() && (t[i] < '0' || t[i] > '9')) ++i;
    if (i >= t.size()) throw EConvertError("Mauvais format");
    for (int k = 0; k < kChiffres[g]; ++k, ++i) {
      if (i >= t.size() || t[i] < '0' || t[i] > '9') throw EConvertError("Mauvais format");
      valeurs[g] = valeurs[g] * 10 + (t[i] - '0');
    }
  }
  v = EncodeDateTime(valeurs[0], valeurs[1], valeurs[2], valeurs[3], valeurs[4], valeurs[5], 0);
  return n;
}

int32_t TCustomFormateurTexte::LireGuid(TGUID& v) {
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  auto g = TGUID::TryParse(t);
  if (!g) throw EConvertError(Format("'%s' n'est pas un GUID", {t}));
  // Assigned only after a successful parse, so v keeps its value when the text is refused.
  v = *g;
  return n;
}

namespace {

// Reads the ordinal as unsigned, on 1, 2 or otherwise 4 bytes. The memcpy avoids any demand on the
// alignment of the address.
int64_t LireOrdinal(const void* adresse, const TInfoType& info) {
  switch (info.TailleOrdinal()) {
    case 1: return *static_cast<const uint8_t*>(adresse);
    case 2: {
      uint16_t v;
      std::memcpy(&v, adresse, 2);
      return v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, adresse, 4);
      return v;
    }
  }
}

// The counterpart of LireOrdinal: it must write the same widths, or it would overwrite the
// neighbouring bytes.
void EcrireOrdinal(void* adresse, const TInfoType& info, int64_t v) {
  switch (info.TailleOrdinal()) {
    case 1: *static_cast<uint8_t*>(adresse) = static_cast<uint8_t>(v); break;
    case 2: {
      uint16_t x = static_cast<uint16_t>(v);
      std::memcpy(adresse, &x, 2);
      break;
    }
    default: {
      uint32_t x = static_cast<uint32_t>(v);
      std::memcpy(adresse, &x, 4);
    }
  }
}

}  // namespace

int32_t TCustomFormateurTexte::EcrireValeur(const void* adresse, const TInfoType& info) {
  // Only enumerations are treated here; the other kinds go to the inherited method.
  if (info.Genre != TGenreType::Enumeration) return TCustomFormateur::EcrireValeur(adresse, info);
  int64_t v = LireOrdinal(adresse, info);
  // This check also protects the index into Noms below, which starts at Min: with Min 1, the value
  // 3 takes Noms[2].
  if (v < info.Min || v > info.Max) throw ERangeError("Erreur d'écriture dans le flux");
  if (info.Noms) return EcrireTexte(info.Noms[v - info.Min]);
  if (&info == &InfoTypeDe<bool>()) return EcrireBoolean(v != 0);
  return EcrireTexte(std::to_string(v));
}

int32_t TCustomFormateurTexte::LireValeur(void* adresse, const TInfoType& info) {
  if (info.Genre != TGenreType::Enumeration) return TCustomFormateur::LireValeur(adresse, info);
  std::string t;
  int32_t n = LireTexte(t);
  if (n < 0) return n;
  // Linear search for the exact name, case included. The position found plus Min is the value
  // stored, and a name not in the table ends in the range error.
  for (int64_t v = info.Min; info.Noms && v <= info.Max; ++v) {
    if (t == info.Noms[v - info.Min]) {
      EcrireOrdinal(adresse, info, v);
      return n;
    }
  }
  throw ERangeError("Erreur de lecture du flux");
}

// ------------------------------------------------------------ TFormateurTexte

TFormateurTexte::TFormateurTexte(const TEncodage* encodage, std::string uniteIndentation, std::string preambule,
                                 bool possedeFlux, TStream* flux)
    : TCustomFormateurTexte(encodage, std::move(preambule), possedeFlux, flux),
      FUniteIndentation(std::move(uniteIndentation)) {}

int32_t TFormateurTexte::EcrireTexte(std::string_view texte) {
  if (texte.empty()) return 0;
  // Each text becomes one line of its own. The empty text was dropped before, so it leaves no
  // blank line.
  return TCustomFormateurTexte::EcrireTexte(FIndentation + std::string(texte) + "\r\n");
}

int32_t TFormateurTexte::DebutEcritureSection(std::string_view nom) {
  // The name is written before the indentation grows, so it stands one unit to the left of the
  // section's content. With an empty name no line is written, but the indentation still grows.
  int32_t n = EcrireTexte(nom);
  FIndentation += FUniteIndentation;
  return n;
}

int32_t TFormateurTexte::DebutLectureSection(std::string_view) {
  FIndentation += FUniteIndentation;
  return 0;
}

int32_t TFormateurTexte::FinEcritureSection() {
  // Removes one unit. The test keeps the unsigned subtraction from wrapping when a section is
  // closed once too often; the indentation is then simply empty.
  FIndentation.resize(FIndentation.size() >= FUniteIndentation.size() ? FIndentation.size() - FUniteIndentation.size()
                                                                      : 0);
  return 0;
}

// On both sides closing a section only shortens the indentation, so the two share the code.
int32_t TFormateurTexte::FinLectureSection() { return FinEcritureSection(); }

// -------------------------------------------------------------- TFormateurXml

struct TFormateurXml::TLecture {
  platform::TDocumentXml Document;
  std::vector<platform::TNoeudXml> Noeuds;
  size_t Courant = 0;
  // Null once the cursor is past the last node. The pointer leads into Noeuds, so it holds only
  // until Charger replaces the reading state.
  const platform::TNoeudXml* NoeudCourant() const { return Courant < Noeuds.size() ? &Noeuds[Courant] : nullptr; }
};

std::string TFormateurXml::PreambuleXml() { return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }

TFormateurXml::TFormateurXml(std::string preambule, bool possedeFlux, TStream* flux)
    : TCustomFormateurTexte(TEncodage::UTF8(), std::move(preambule), possedeFlux, flux) {}

TFormateurXml::~TFormateurXml() = default;

namespace {

// A section name usable as an element name as it is; others go in an attribute.
bool EstNomElement(std::string_view nom) {
  if (nom.empty()) return false;
  auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!lettre(nom[0])) return false;
  for (char c : nom)
    if (!lettre(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  // XML reserves names beginning with these three letters in any case; setting bit 0x20 lowers an
  // ASCII letter, so X and x compare equal.
  return nom.size() < 3 || !((nom[0] | 0x20) == 'x' && (nom[1] | 0x20) == 'm' && (nom[2] | 0x20) == 'l');
}

}  // namespace

int32_t TFormateurXml::EcrireTexte(std::string_view texte) {
  // "&", "<" and ">" as entities; the quotes stay.
  return TCustomFormateurTexte::EcrireTexte(EchapperCaracteresXml(texte, false));
}

// A name that cannot be an element name is carried by the nom attribute of a generic Section
// element: "Prix HT" has a space and goes there, "Prix" becomes the element itself.
// DebutLectureSection makes the same choice with EstNomElement, so the two must change together.
int32_t TFormateurXml::DebutEcritureSection(std::string_view nom) {
  std::string ouvrante, element;
  if (EstNomElement(nom)) {
    element = std::string(nom);
    ouvrante = "<" + element + ">";
  } else {
    element = "Section";
    ouvrante = "<Section nom=\"" + EchapperCaracteresXml(nom, true) + "\">";
  }
  FSections.push_back(element);
  // Calls the inherited method directly, because this class's own EcrireTexte would turn the angle
  // brackets of the tag into entities.
  return TCustomFormateurTexte::EcrireTexte(ouvrante);
}

int32_t TFormateurXml::FinEcritureSection() {
  // The closing call gives no name, so it comes from the stack filled by DebutEcritureSection; an
  // empty stack means one close too many.
  if (FSections.empty()) throw Exception("Des balises XML ouvrantes et fermantes ne concordent pas.");
  std::string element = std::move(FSections.back());
  FSections.pop_back();
  return TCustomFormateurTexte::EcrireTexte("</" + element + ">");
}

void TFormateurXml::Charger() {
  TStream* flux = GetFlux();
  // After a load the stream stands past the bytes read, so later calls keep the nodes and the
  // cursor. Setting the stream back to 0 makes the next read load again and start from the first
  // node.
  if (FLecture && flux->GetPosition() != 0) return;
  std::string texte(static_cast<size_t>(std::max<int64_t>(flux->Restant(), 0)), '\0');
  const int64_t lus = texte.empty() ? 0 : flux->Read(texte.data(), static_cast<int64_t>(texte.size()));
  texte.resize(static_cast<size_t>(std::max<int64_t>(lus, 0)));
  auto lecture = std::make_unique<TLecture>();
  try {
    lecture->Document = platform::TDocumentXml::Charger(texte);
  } catch (const platform::EXmlErreur&) {
    throw Exception("XML mal formé");
  }
  // Elements and text nodes are flattened into one list, which the cursor needs in document order:
  // an element A holding the text x and an element B gives A, x, B. Closing tags have no entry, so
  // the end of a section has nothing to consume.
  lecture->Noeuds = lecture->Document.Noeud().SelectionnerNoeuds("//*|//text()");
  // Replaced only once everything has succeeded; a malformed document leaves the previous reading
  // state in place.
  FLecture = std::move(lecture);
}

int32_t TFormateurXml::LireTexte(std::string& texte) {
  texte.clear();
  Charger();
  const platform::TNoeudXml* n = FLecture->NoeudCourant();
  // The cursor stays put when the next node is not a text. An empty text, which the writer leaves
  // out, thus reads back as empty, and the following section is still found.
  if (!n || n->Type() != platform::TTypeNoeudXml::Texte) return 0;
  texte = n->Valeur().value_or(std::string());
  ++FLecture->Courant;
  return static_cast<int32_t>(texte.size());
}

int32_t TFormateurXml::DebutLectureSection(std::string_view nom) {
  Charger();
  const platform::TNoeudXml* n = FLecture->NoeudCourant();
  const bool nomElement = EstNomElement(nom);
  // Checks the kind of node, then the element name, then, for the generic form only, the
  // attribute. The cursor moves on only after a match, so a failed call leaves it on the same
  // node.
  const bool attendu = n && n->Type() == platform::TTypeNoeudXml::Element &&
                       n->Nom() == (nomElement ? std::string(nom) : std::string("Section")) &&
                       (nomElement || n->Attribut("nom").value_or(std::string()) == nom);
  if (!attendu) throw Exception("Type de noeud inattendu");
  ++FLecture->Courant;
  return 0;
}

}  // namespace kc
