/*
 * Turns a SOAP request into a call on a registered interface and the call's outcome into an
 * envelope. Two process-wide registries hold the XML names of C++ types and the interfaces with
 * their classes and factories; interfaces must be registered before their options, class or
 * default action. A request is read into a flat tree, or into a full tree when it carries
 * references, which are resolved and then flattened. DispatcherSoap finds the operation from the
 * action, creates the object, lets it read its arguments and write its answer directly into the
 * response, and turns exceptions into faults. The scalar functions raise ESoapErreur on malformed
 * text, which reaches the caller the same way.
 */
#include "webservice/RuntimeSoap.h"
#include "webservice/RequeteSoapLue.h"

#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace kc {

namespace {

// The namespace of the envelope is what tells the two SOAP versions apart, both when reading and
// when answering.
constexpr std::string_view kEnveloppe12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kEnveloppe11 = "http://schemas.xmlsoap.org/soap/envelope/";

}  // namespace

// ---------------------------------------------------------------------------
// Type registry

TRegistreTypesSoap& TRegistreTypesSoap::Instance() {
  // A local static is built on first use, and the language guarantees a single construction even
  // when several threads arrive together.
  static TRegistreTypesSoap registre;
  return registre;
}

TRegistreTypesSoap::TRegistreTypesSoap() {
  // The XML Schema types the run time knows from the start.
  Enregistrer<bool>(kEspaceXmlSchema, "boolean");
  Enregistrer<uint8_t>(kEspaceXmlSchema, "unsignedByte");
  Enregistrer<uint16_t>(kEspaceXmlSchema, "unsignedShort");
  Enregistrer<int32_t>(kEspaceXmlSchema, "int");
  Enregistrer<uint32_t>(kEspaceXmlSchema, "unsignedInt");
  Enregistrer<int64_t>(kEspaceXmlSchema, "long");
  Enregistrer<double>(kEspaceXmlSchema, "double");
  Enregistrer<std::string>(kEspaceXmlSchema, "string");
  // EnregistrerType keeps one entry per C++ type, so date and dateTime need distinct C++ types
  // although both carry a moment in time.
  Enregistrer<TDateSoap>(kEspaceXmlSchema, "date");
  Enregistrer<TDateHeureSoap>(kEspaceXmlSchema, "dateTime");
  Enregistrer<TOctetsSoap>(kEspaceXmlSchema, "base64Binary");
}

void TRegistreTypesSoap::EnregistrerType(std::type_index type, std::string_view nomCpp, std::string_view espace,
                                         std::string_view nom) {
  TTypeEnregistreSoap info{std::string(nomCpp), std::string(espace), std::string(nom)};
  // Registering a type again replaces its names in place and makes it active again, so one type
  // never has two entries.
  for (auto& e : FEntrees)
    if (e.Type == type) {
      e.Info = std::move(info);
      e.Actif = true;
      return;
    }
  FEntrees.push_back({type, std::move(info), true});
}

// The entry is only switched off and keeps its place in the list; the lookups skip it until the
// type is registered again.
void TRegistreTypesSoap::DesenregistrerType(std::type_index type) {
  for (auto& e : FEntrees)
    if (e.Type == type) e.Actif = false;
}

const TTypeEnregistreSoap* TRegistreTypesSoap::ChercherType(std::type_index type) const {
  for (const auto& e : FEntrees)
    if (e.Actif && e.Type == type) return &e.Info;
  return nullptr;
}

// Several C++ types may share an XML name; the first active one in registration order answers.
const TTypeEnregistreSoap* TRegistreTypesSoap::ChercherXml(std::string_view espace, std::string_view nom) const {
  for (const auto& e : FEntrees)
    if (e.Actif && e.Info.Espace == espace && e.Info.NomXml == nom) return &e.Info;
  return nullptr;
}

std::string TRegistreTypesSoap::Decrire() const {
  std::string r;
  for (const auto& e : FEntrees)
    if (e.Actif) r += e.Info.NomCpp + " {" + e.Info.Espace + "}" + e.Info.NomXml + "\n";
  return r;
}

std::vector<TTypeEnregistreSoap> TRegistreTypesSoap::Types() const {
  std::vector<TTypeEnregistreSoap> r;
  for (const auto& e : FEntrees)
    if (e.Actif) r.push_back(e.Info);
  return r;
}

// ---------------------------------------------------------------------------
// Invokable registry

TRegistreInvocablesSoap& TRegistreInvocablesSoap::Instance() {
  static TRegistreInvocablesSoap registre;
  return registre;
}

TInterfaceEnregistreeSoap& TRegistreInvocablesSoap::Entree(std::string_view interface) {
  for (auto& i : FInterfaces)
    if (i.Interface && i.Interface->Nom == interface) return i;
  throw ESoapErreur("interface non enregistrée : " + std::string(interface));
}

// Only the address of `interface` is kept, so the object must outlive the registry's use of it.
// Registering the same name again replaces the description, namespace and encoding but leaves the
// class, options and default action set earlier.
void TRegistreInvocablesSoap::EnregistrerInterface(const TInterfaceSoap& interface, std::string_view espace,
                                                   std::string_view encodage) {
  for (auto& i : FInterfaces)
    if (i.Interface->Nom == interface.Nom) {
      i.Interface = &interface;
      i.Espace = espace;
      i.Encodage = encodage;
      return;
    }
  TInterfaceEnregistreeSoap i;
  i.Interface = &interface;
  i.Espace = espace;
  i.Encodage = encodage;
  FInterfaces.push_back(std::move(i));
}

void TRegistreInvocablesSoap::EnregistrerActionParDefaut(std::string_view interface, std::string_view action) {
  Entree(interface).ActionParDefaut = action;
}

void TRegistreInvocablesSoap::EnregistrerOptionsInvocation(std::string_view interface,
                                                           TOptionsInvocationSoap options) {
  Entree(interface).Options = options;
}

void TRegistreInvocablesSoap::EnregistrerClasse(std::string_view interface, std::string_view classe) {
  Entree(interface).Classe = classe;
}

// Factories are filed by class name and matched in Creer, so a factory may be defined before or
// after the interface names its class.
void TRegistreInvocablesSoap::DefinirFabrique(std::string_view classe, TFabriqueInvocableSoap fabrique) {
  FFabriques[std::string(classe)] = std::move(fabrique);
}

const TInterfaceEnregistreeSoap* TRegistreInvocablesSoap::Chercher(std::string_view interface) const {
  for (const auto& i : FInterfaces)
    if (i.Interface->Nom == interface) return &i;
  return nullptr;
}

std::unique_ptr<IInvocableSoap> TRegistreInvocablesSoap::Creer(std::string_view interface) const {
  const auto* i = Chercher(interface);
  if (!i) throw ESoapErreur("interface non enregistrée : " + std::string(interface));
  auto f = FFabriques.find(i->Classe);
  // An interface without a class, a class without a factory, an empty factory and a factory that
  // returns nothing all end in the same message.
  if (i->Classe.empty() || f == FFabriques.end() || !f->second)
    throw ESoapErreur("aucune classe n'implémente " + std::string(interface));
  auto objet = f->second();
  if (!objet) throw ESoapErreur("aucune classe n'implémente " + std::string(interface));
  return objet;
}

std::string TRegistreInvocablesSoap::Decrire() const {
  std::string r;
  for (const auto& i : FInterfaces) {
    // The format gives six characters for values up to four hexadecimal digits, such as 0x0010,
    // plus the terminator.
    char options[8];
    std::snprintf(options, sizeof options, "0x%04X", static_cast<unsigned>(i.Options));
    r += std::string(i.Interface->Nom) + " {" + i.Espace + "} " + i.Encodage + " " + i.ActionParDefaut + " " +
         options + " " + i.Classe + " " + std::to_string(i.Interface->NbOperations) + "\n";
  }
  return r;
}

// ---------------------------------------------------------------------------
// Scalars

namespace soap {

namespace {

// Narrows the view over the text without copying, so the result lives only as long as the text it
// was given.
std::string_view Ebarber(std::string_view t) {
  auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!t.empty() && blanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && blanc(t.back())) t.remove_suffix(1);
  return t;
}

// Quotes at most the first 64 bytes, so that a huge value does not swell the fault sent back.
[[noreturn]] void Invalide(std::string_view quoi, std::string_view texte) {
  std::string t(texte.substr(0, 64));
  throw ESoapErreur(std::string(quoi) + " invalide : \"" + t + "\"");
}

// Demands exactly n decimal digits, without sign or blank. `texte` is the whole value, kept only
// for the message.
int Chiffres(std::string_view t, size_t pos, size_t n, std::string_view quoi, std::string_view texte) {
  if (pos + n > t.size()) Invalide(quoi, texte);
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (t[i] < '0' || t[i] > '9') Invalide(quoi, texte);
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

}  // namespace

std::string EcrireDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char b[32];
  // Without a format, to_chars writes the shortest text that reads back to the same double,
  // whatever the locale: 0.1 gives "0.1". Such a text fits in 32 bytes.
  auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

double LireDouble(std::string_view texte) {
  auto t = Ebarber(texte);
  if (t == "INF" || t == "+INF") return HUGE_VAL;
  if (t == "-INF") return -HUGE_VAL;
  if (t == "NaN") return std::nan("");
  // from_chars does not accept a leading plus sign, which XML Schema allows.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // from_chars would also read words such as "inf" or "nan"; this test refuses texts that begin
  // with a letter, the accepted spellings having been handled above.
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '.'))
    Invalide("nombre", texte);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  // The end pointer must reach the end of the text, so "12abc" is refused, and so is a magnitude
  // that a double cannot hold, such as 1e999.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) Invalide("nombre", texte);
  return v;
}

int64_t LireEntier(std::string_view texte, int64_t min, int64_t max) {
  auto t = Ebarber(texte);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) Invalide("entier", texte);
  // Each caller gives the bounds of its own type: 300 read with a maximum of 255 is out of limits.
  // A number beyond 64 bits already failed above, as an invalid integer.
  if (v < min || v > max) Invalide("entier hors limites", texte);
  return v;
}

// Unsigned values have their own reader because the upper half of the uint64_t range does not fit
// in the int64_t used by LireEntier.
uint64_t LireNaturel(std::string_view texte, uint64_t max) {
  auto t = Ebarber(texte);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  uint64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || t.front() == '-' || r.ec != std::errc() || r.ptr != t.data() + t.size()) Invalide("entier", texte);
  if (v > max) Invalide("entier hors limites", texte);
  return v;
}

// Only these four spellings are accepted, in lower case; "TRUE" or an empty text raises.
bool LireBooleen(std::string_view texte) {
  auto t = Ebarber(texte);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  Invalide("booléen", texte);
}

std::string EcrireDate(const TDateTime& d) {
  auto x = DecodeDateTime(d);
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", x.Annee, x.Mois, x.Jour);
  return b;
}

std::string EcrireDateHeure(const TDateTime& d) {
  // The base's local time, marked as UTC, as the service's callers expect.
  auto x = DecodeDateTime(d);
  char b[48];
  // The fraction appears only when it is not zero: 08:30:00 ends in "T08:30:00Z", and 250 ms more
  // gives "T08:30:00.250Z".
  if (x.Milliseconde)
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", x.Annee, x.Mois, x.Jour, x.Heure, x.Minute,
                  x.Seconde, x.Milliseconde);
  else
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02dZ", x.Annee, x.Mois, x.Jour, x.Heure, x.Minute,
                  x.Seconde);
  return b;
}

namespace {

// YYYY-MM-DD at the start of t; the position after it.
size_t LirePartieDate(std::string_view t, std::string_view texte, int& a, int& m, int& j) {
  // The length is checked first, since the separators are then read by position.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') Invalide("date", texte);
  a = Chiffres(t, 0, 4, "date", texte);
  m = Chiffres(t, 5, 2, "date", texte);
  j = Chiffres(t, 8, 2, "date", texte);
  return 10;
}

// Z, +hh:mm or -hh:mm; the offset in minutes.
int LireZone(std::string_view z, std::string_view texte) {
  if (z == "Z") return 0;
  if (z.size() != 6 || (z[0] != '+' && z[0] != '-') || z[3] != ':') Invalide("fuseau", texte);
  int h = Chiffres(z, 1, 2, "fuseau", texte), mn = Chiffres(z, 4, 2, "fuseau", texte);
  if (h > 14 || mn > 59) Invalide("fuseau", texte);
  // The sign applies to the minutes as well: "-03:30" gives -210.
  return (z[0] == '-' ? -1 : 1) * (h * 60 + mn);
}

// Turns the calendar's refusal, for example of 30 February, into an ESoapErreur that quotes the
// received text rather than the decoded numbers.
TDateTime Encoder(int a, int m, int j, int h, int mn, int s, int ms, std::string_view texte) {
  try {
    return EncodeDateTime(a, m, j, h, mn, s, ms);
  } catch (const std::exception&) {
    Invalide("date", texte);
  }
}

}  // namespace

TDateTime LireDate(std::string_view texte) {
  auto t = Ebarber(texte);
  int a, m, j;
  size_t p = LirePartieDate(t, texte, a, m, j);
  if (p < t.size()) LireZone(t.substr(p), texte);  // a date keeps its day whatever its zone
  return Encoder(a, m, j, 0, 0, 0, 0, texte);
}

TDateTime LireDateHeure(std::string_view texte) {
  auto t = Ebarber(texte);
  int a, m, j;
  size_t p = LirePartieDate(t, texte, a, m, j);
  // The time takes nine characters from p, as in "T08:30:00", hence the length test before the
  // separators are read.
  if (p + 9 > t.size() || t[p] != 'T' || t[p + 3] != ':' || t[p + 6] != ':') Invalide("date et heure", texte);
  int h = Chiffres(t, p + 1, 2, "date et heure", texte);
  int mn = Chiffres(t, p + 4, 2, "date et heure", texte);
  int s = Chiffres(t, p + 7, 2, "date et heure", texte);
  p += 9;
  int ms = 0;
  if (p < t.size() && t[p] == '.') {
    size_t q = ++p;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    if (p == q) Invalide("date et heure", texte);
    // Milliseconds: the first three digits, the next one rounds.
    for (size_t i = q; i < q + 3; ++i) ms = ms * 10 + (i < p ? t[i] - '0' : 0);
    // ".1" gives 100 and ".1236" gives 124. Digits after the fourth have no effect.
    if (p > q + 3 && t[q + 3] >= '5') ++ms;
  }
  int decalage = p < t.size() ? LireZone(t.substr(p), texte) : 0;
  // 24:00:00 is accepted as the end of the day; adding 24 hours to the date below turns it into
  // midnight of the next day.
  bool minuit24 = h == 24 && mn == 0 && s == 0 && ms == 0;
  if ((h > 23 && !minuit24) || mn > 59 || s > 59) Invalide("date et heure", texte);
  // ".9996" rounds to 1000, which is no valid millisecond count. It is held at 999 rather than
  // carried into the seconds.
  if (ms == 1000) ms = 999;
  if (a < 1 || m < 1 || m > 12 || j < 1 || j > 31) Invalide("date et heure", texte);
  // Read as UTC: the offset is taken away on the calendar.
  using namespace std::chrono;
  year_month_day ymd{year{a}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(j)}};
  if (!ymd.ok()) Invalide("date et heure", texte);
  sys_time<milliseconds> instant = sys_days{ymd} + hours{h} + minutes{mn} + seconds{s} + milliseconds{ms};
  // A positive offset is ahead of UTC and is therefore subtracted: 2024-01-01T00:30:00+01:00
  // becomes 2023-12-31T23:30:00, changing day, month and year.
  instant -= minutes{decalage};
  // floor rather than a plain cast: before 1970 the count is negative, and rounding toward zero
  // would pick the following day and leave a negative time.
  auto jour = floor<days>(instant);
  year_month_day u{jour};
  hh_mm_ss<milliseconds> heure{instant - jour};
  return Encoder(int(u.year()), int(unsigned(u.month())), int(unsigned(u.day())), int(heure.hours().count()),
                 int(heure.minutes().count()), int(heure.seconds().count()), int(heure.subseconds().count()), texte);
}

std::string EcrireBase64(const std::vector<uint8_t>& o) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  r.reserve((o.size() + 2) / 3 * 4);
  // Three bytes form a 24-bit number cut into four groups of six bits; missing bytes count as zero
  // and their letters become '='. The single byte 0x4D gives 0x4D0000, hence "TQ==".
  for (size_t i = 0; i < o.size(); i += 3) {
    uint32_t n = uint32_t{o[i]} << 16;
    if (i + 1 < o.size()) n |= uint32_t{o[i + 1]} << 8;
    if (i + 2 < o.size()) n |= o[i + 2];
    r += kAlphabet[(n >> 18) & 63];
    r += kAlphabet[(n >> 12) & 63];
    r += i + 1 < o.size() ? kAlphabet[(n >> 6) & 63] : '=';
    r += i + 2 < o.size() ? kAlphabet[n & 63] : '=';
  }
  return r;
}

// Blanks are dropped wherever they stand, since long values are often broken into lines; what
// remains must come in groups of four. The unused bits of a padded group are checked as well:
// "TQ==" is read, but "TR==" leaves 0x1000 below its only byte and is refused.
std::vector<uint8_t> LireBase64(std::string_view texte) {
  std::string t;
  t.reserve(texte.size());
  for (char c : texte)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
  if (t.size() % 4) Invalide("base64", texte);
  // '=' has no value here, so padding in the first two places of a group raises too.
  auto valeur = [&](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    Invalide("base64", texte);
  };
  std::vector<uint8_t> r;
  r.reserve(t.size() / 4 * 3);
  for (size_t i = 0; i < t.size(); i += 4) {
    bool dernier = i + 4 == t.size();
    // Counts the padding of the group: 0 for three bytes, 1 for "TWE=", 2 for "TQ==". Padding is
    // allowed only in the last group.
    int remplissage = (t[i + 3] == '=') + (t[i + 2] == '=' && t[i + 3] == '=');
    if (remplissage && !dernier) Invalide("base64", texte);
    if (t[i + 2] == '=' && t[i + 3] != '=') Invalide("base64", texte);
    uint32_t n = uint32_t(valeur(t[i])) << 18 | uint32_t(valeur(t[i + 1])) << 12;
    if (remplissage < 2) n |= uint32_t(valeur(t[i + 2])) << 6;
    if (remplissage < 1) n |= uint32_t(valeur(t[i + 3]));
    // Bits beyond the last byte must be zero (one text per value).
    if ((remplissage == 1 && (n & 0xFF)) || (remplissage == 2 && (n & 0xFFFF))) Invalide("base64", texte);
    r.push_back(static_cast<uint8_t>(n >> 16));
    if (remplissage < 2) r.push_back(static_cast<uint8_t>(n >> 8));
    if (remplissage < 1) r.push_back(static_cast<uint8_t>(n));
  }
  return r;
}

// The attributes of an element lie side by side in the tree's table, so a start and a count
// delimit them. `valeur` is a view into the tree and is left untouched when the attribute is
// absent.
bool TNoeud::Attribut(std::string_view espace, std::string_view nom, std::string_view& valeur) const {
  const auto& e = Element();
  for (uint32_t i = e.PremierAttribut; i < e.PremierAttribut + e.NbAttributs; ++i) {
    const auto& a = FArbre->Attributs[i];
    if (FArbre->Vue(a.NomLocal) == nom && FArbre->Vue(a.Espace) == espace) {
      valeur = FArbre->Vue(a.Valeur);
      return true;
    }
  }
  return false;
}

// Walks the chain of siblings and stops at the first match. Only the local name is compared, so
// the namespace of the child does not matter.
bool TNoeud::FilsNomme(std::string_view nomLocal, TNoeud& fils) const {
  for (uint32_t i = Element().PremierFils; i != platform::TArbreXmlCompact::kAucun;
       i = FArbre->Elements[i].FrereSuivant)
    if (FArbre->Vue(FArbre->Elements[i].NomLocal) == nomLocal) {
      fils = TNoeud(*FArbre, i);
      return true;
    }
  return false;
}

bool EstNil(const TNoeud& n) {
  std::string_view valeur;
  return n.Attribut("http://www.w3.org/2001/XMLSchema-instance", "nil", valeur) && (valeur == "true" || valeur == "1");
}

// Appends the stretches between special characters in one piece each, `debut` marking the start of
// what is not yet copied. As the double quote is escaped too, the result also fits an attribute
// value in double quotes.
void EchapperXml(std::string& sortie, std::string_view texte) {
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c != '&' && c != '<' && c != '>' && c != '"' && c != '\r') continue;
    sortie.append(texte.data() + debut, i - debut);
    debut = i + 1;
    switch (c) {
      case '&': sortie += "&amp;"; break;
      case '<': sortie += "&lt;"; break;
      case '>': sortie += "&gt;"; break;
      case '"': sortie += "&quot;"; break;
      default: sortie += "&#13;"; break;  // CR kept through the reader's line-end normalisation
    }
  }
  sortie.append(texte.data() + debut, texte.size() - debut);
}

namespace {

// The name is written without escaping, so it must already be a valid XML name. The opening and
// closing calls must receive the same name and `qualifie`, or the tags will not match.
void Balise(TContexteEcriture& c, std::string_view debut, std::string_view nom, bool qualifie) {
  auto& s = *c.Sortie;
  s += debut;
  if (qualifie) s += c.PrefixeChamps;
  s += nom;
  s += '>';
}

}  // namespace

void EcrireScalaire(TContexteEcriture& c, std::string_view nom, bool qualifie, std::string_view texte) {
  Balise(c, "<", nom, qualifie);
  EchapperXml(*c.Sortie, texte);
  Balise(c, "</", nom, qualifie);
}

void OuvrirElement(TContexteEcriture& c, std::string_view nom, bool qualifie) { Balise(c, "<", nom, qualifie); }

void FermerElement(TContexteEcriture& c, std::string_view nom, bool qualifie) { Balise(c, "</", nom, qualifie); }

}  // namespace soap

// ---------------------------------------------------------------------------
// Dispatch

namespace {

constexpr std::string_view kEncodageSoap11 = "http://schemas.xmlsoap.org/soap/encoding/";

// Leaves Envelope and Body open; kFinEnveloppe closes them. With `encode`, it also declares the
// prefixes that encoded values rely on, such as the "xsd:" of TypeTableauEncode.
void AjouterDebutEnveloppe(std::string& r, bool soap12, bool encode = false) {
  r += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"";
  r += soap12 ? kEnveloppe12 : kEnveloppe11;
  r += '"';
  if (encode) {
    r += " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:SOAP-ENC=\"";
    r += kEncodageSoap11;
    r += '"';
  }
  r += "><env:Body>";
}

// An absent attribute and an empty one both give an empty view, and the callers treat them alike.
std::string_view Attribut(const platform::TElementXmlLu& e, std::string_view nom) {
  for (const auto& [n, v] : e.Attributs)
    if (n == nom) return v;
  return {};
}

void IndexerIds(platform::TElementXmlLu& e, std::map<std::string, platform::TElementXmlLu*, std::less<>>& ids) {
  const std::string_view id = Attribut(e, "id");
  // emplace keeps the first element when an id appears twice. The map holds pointers into the
  // tree, so the tree must not be rearranged while they are used.
  if (!id.empty()) ids.emplace(std::string(id), &e);
  for (auto& f : e.Fils) IndexerIds(f, ids);
}

// State shared by the whole recursion. EnCours holds the ids being expanded on the current path,
// to detect cycles, while Copies and Octets add up over the entire request and are compared with
// Max and OctetsMax.
struct TResolution {
  std::map<std::string, platform::TElementXmlLu*, std::less<>> Ids;
  std::vector<std::string_view> EnCours;
  size_t Copies = 0;
  size_t Max = 0;
  size_t Octets = 0;
  size_t OctetsMax = 0;
};

// The elements of a subtree, and the bytes of their texts and attributes.
void Compter(const platform::TElementXmlLu& e, size_t& elements, size_t& octets) {
  ++elements;
  octets += e.Texte.size();
  for (const auto& [nom, valeur] : e.Attributs) octets += nom.size() + valeur.size();
  for (const auto& f : e.Fils) Compter(f, elements, octets);
}

void Resoudre(platform::TElementXmlLu& e, TResolution& r, size_t profondeur) {
  // Bounds the recursion through plain children and expanded references alike.
  if (profondeur > 64) throw ESoapErreur("Références SOAP trop imbriquées");
  const std::string_view href = Attribut(e, "href");
  if (!href.empty()) {
    if (href.front() != '#') throw ESoapErreur("Référence SOAP externe refusée : " + std::string(href.substr(0, 64)));
    const std::string_view id = href.substr(1);
    auto i = r.Ids.find(id);
    if (i == r.Ids.end()) throw ESoapErreur("Référence SOAP inconnue : " + std::string(id.substr(0, 64)));
    for (std::string_view c : r.EnCours)
      if (c == id) throw ESoapErreur("Référence SOAP circulaire : " + std::string(id.substr(0, 64)));
    // The cost is counted before anything is copied, so references to elements that themselves
    // hold many references are stopped before they multiply in memory. A target of 100 elements
    // referred to 50 times counts for 5000.
    Compter(*i->second, r.Copies, r.Octets);
    if (r.Copies > r.Max || r.Octets > r.OctetsMax) throw ESoapErreur("Références SOAP trop nombreuses");
    const platform::TElementXmlLu& cible = *i->second;
    e.Texte = cible.Texte;
    e.Fils = cible.Fils;
    // The target's attributes replace those of the referring element, href included. The id is not
    // taken over, since it names the target alone.
    e.Attributs.clear();
    for (const auto& a : cible.Attributs)
      if (a.first != "id") e.Attributs.push_back(a);
    // The map's own key is pushed, not `id`: that view pointed into the href text which the clear
    // above has destroyed.
    r.EnCours.push_back(i->first);
    for (auto& f : e.Fils) Resoudre(f, r, profondeur + 1);
    r.EnCours.pop_back();
    return;
  }
  for (auto& f : e.Fils) Resoudre(f, r, profondeur + 1);
}

constexpr std::string_view kFinEnveloppe = "</env:Body></env:Envelope>";
constexpr size_t kTailleReponseMin = 1024;
// Caps the part of the reservation that grows with the request at 1 MiB; the answer itself may
// still grow beyond it.
constexpr size_t kTailleReponseReserveeMax = size_t{1} << 20;

// An element of the flat tree holds href (a reference of SOAP encoding).
bool AReferences(const platform::TArbreXmlCompact& arbre) {
  // Only an href without a namespace counts; a qualified one, such as xlink:href, does not send
  // the request to the slower tree reading.
  for (const auto& a : arbre.Attributs)
    if (a.Espace.Longueur == 0 && arbre.Vue(a.NomLocal) == "href") return true;
  return false;
}

}  // namespace

// Gives for instance "xsd:int[3]" for a predefined type. The NS1 prefix is the one the dispatcher
// declares on the response element.
std::string soap::TypeTableauEncode(bool predefini, std::string_view nomXml, size_t n) {
  std::string r = predefini ? "xsd:" : "NS1:";
  r += nomXml;
  r += '[';
  r += std::to_string(n);
  r += ']';
  return r;
}

void ResoudreReferencesSoap(platform::TElementXmlLu& racine, size_t elementsMax, size_t octetsMax) {
  TResolution r;
  r.Max = elementsMax;
  r.OctetsMax = octetsMax;
  IndexerIds(racine, r.Ids);
  // The ids index the tree as read: copies go into elements that refer,
  // never into the targets themselves, so the pointers stay valid.
  std::vector<std::pair<std::string, platform::TElementXmlLu>> cibles;
  // The walk rewrites `racine` in place, referenced elements included. Each target is therefore
  // set aside as it was read, so that every reference to it starts from the same content.
  for (auto& [id, e] : r.Ids) cibles.emplace_back(id, *e);
  std::map<std::string, platform::TElementXmlLu, std::less<>> copies(cibles.begin(), cibles.end());
  // From here on the ids lead to the copies, which the walk only reads. Both maps have the same
  // keys, so at() finds each one.
  for (auto& [id, e] : r.Ids) e = &copies.at(id);
  Resoudre(racine, r, 0);
}

// Version 1.2 nests the code and the reason, while 1.1 uses plain faultcode and faultstring
// elements. The message is escaped because it may quote text from the request.
std::string FauteSoap(std::string_view message, bool soap12) {
  std::string r;
  AjouterDebutEnveloppe(r, soap12);
  if (soap12) {
    r += "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason>"
         "<env:Text xml:lang=\"fr\">";
    soap::EchapperXml(r, message);
    r += "</env:Text></env:Reason></env:Fault>";
  } else {
    r += "<env:Fault><faultcode>env:Server</faultcode><faultstring>";
    soap::EchapperXml(r, message);
    r += "</faultstring></env:Fault>";
  }
  r += kFinEnveloppe;
  return r;
}

// Builds one line for the journal, such as "A = 12; B = 3, 4", the second part being an array
// whose children are listed. An empty array leaves just its name and the equals sign.
std::string TLecteurAppelSoap::Cles() const {
  const auto texte = [](std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
      t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
      t.remove_suffix(1);
    return t;
  };
  std::string r;
  for (const TCleLue& c : FCles) {
    if (!r.empty()) r += "; ";
    r += c.Partie;
    r += " =";
    if (!c.Tableau) {
      r += ' ';
      r += texte(c.Noeud.Texte());
      continue;
    }
    bool premier = true;
    c.Noeud.PourChaqueFils([&](const soap::TNoeud& f) {
      r += premier ? " " : ", ";
      premier = false;
      r += texte(f.Texte());
    });
  }
  return r;
}

namespace {

std::string TexteCause(TCauseIssueInconnue cause) {
  switch (cause) {
    case TCauseIssueInconnue::DelaiDepasse: return rs::RuntimeSoap_RS_CauseDelaiDepasse();
    case TCauseIssueInconnue::Arret: return rs::RuntimeSoap_RS_CauseArret();
    // The lost link shares the final return, which also gives a text for a value outside the
    // enumeration.
    case TCauseIssueInconnue::LiaisonPerdue: break;
  }
  return rs::RuntimeSoap_RS_CauseLiaisonPerdue();
}

// A change sent to the data server during the operation got no reply: the
// data server may hold it. The planning's event journal keeps the operation,
// its keys and the cause for the administrator to reconcile, with `refus`,
// what the operation itself raised (empty when it answered); the text is
// answered. A caller that was refused gets that text as its fault, not the
// operation's refusal, which would tell it that nothing was done.
std::string JournaliserIssueInconnue(std::string_view operation, const std::string& cles, TCauseIssueInconnue cause,
                                     const std::string& refus) {
  std::string description =
      Format(rs::RuntimeSoap_RS_ModificationIssueInconnue_SSS(),
             {std::string(operation), cles.empty() ? rs::RuntimeSoap_RS_SansCle() : cles, TexteCause(cause)});
  // The journal is an optional extension; without it the record goes to standard error, so the
  // unknown outcome still leaves a trace.
  Intf<IJournauxEvenements> journaux;
  if (TSingletonDictionnaireExtensions::TryGet(journaux) && journaux)
    journaux->Ecrire("Base", cPrioriteAnomalie, description, refus, 1);
  else
    std::fprintf(stderr, "Base : %s : %s : %s\n", cPrioriteAnomalie, description.c_str(), refus.c_str());
  return description;
}

// Both readings take their limits from here, so the tree reading does not admit a larger request
// than the flat one. The limit on references is separate and goes to ResoudreReferencesSoap.
platform::TLimitesArbreXml LimitesArbre(const TLimitesSoap& limites) {
  platform::TLimitesArbreXml l;
  l.TailleMax = limites.TailleMax;
  l.ProfondeurMax = limites.ProfondeurMax;
  l.ElementsMax = limites.ElementsMax;
  l.AttributsMax = limites.AttributsMax;
  return l;
}

}  // namespace

TRequeteSoapLue LireRequeteSoap(std::string_view requete, const TLimitesSoap& limites) {
  // The common case, in the flat tree; a request that the flat reading
  // refuses is read again as a tree, for the reader's own message, and so
  // is one with references, followed on the tree.
  TRequeteSoapLue lue;
  try {
    lue.Arbre = platform::LireArbreXmlCompact(requete, LimitesArbre(limites));
    // Compacte becomes true only after the reading has succeeded and no reference was found; a
    // refusal skips this line and leaves it false.
    lue.Compacte = !AReferences(lue.Arbre);
  } catch (const platform::EXmlErreur&) {
  }
  // Releases a tree that will not be used, since the dispatch reads the text again.
  if (!lue.Compacte) lue.Arbre = {};
  return lue;
}

namespace {

// True for an operation that answers nothing but its completion (no result,
// no part written back): one that changes the base.
bool EstModificationSoap(const TOperationSoap& AOperation) {
  // A single result or output part is enough to make the operation count as one that answers
  // something.
  if (AOperation.AResultat) return false;
  for (size_t i = 0; i < AOperation.NbParties; ++i)
    if (AOperation.Parties[i].Sortie) return false;
  return true;
}

}  // namespace

TReponseSoap DispatcherSoap(std::string_view action, std::string_view requete, TOptionsConversionSoap options,
                            const TLimitesSoap& limites, std::optional<bool> soap12Annonce) {
  // The temporary reading lives until the inner call has returned, so the nodes taken from it stay
  // valid throughout.
  return DispatcherSoap(action, requete, options, limites, LireRequeteSoap(requete, limites), soap12Annonce);
}

TReponseSoap DispatcherSoap(std::string_view action, std::string_view requete, TOptionsConversionSoap options,
                            const TLimitesSoap& limites, const TRequeteSoapLue& requeteLue,
                            std::optional<bool> soap12Annonce) {
  TReponseSoap reponse;
  // Until the envelope is read, a refusal answers in the version the
  // transport announced; once it is, the envelope decides.
  const bool soap12Options = options.Contient(TOptionConversionSoap::soSOAP12);
  reponse.Soap12 = soap12Annonce.value_or(soap12Options);
  try {
    const platform::TLimitesArbreXml l = LimitesArbre(limites);
    // The reading is kept: a request put off runs again from it.
    const platform::TArbreXmlCompact* arbreLu = &requeteLue.Arbre;
    // Declared outside the branches because `element` and the reader refer to it until the
    // operation has ended.
    platform::TArbreXmlCompact arbreDuTexte;
    uint32_t corps = platform::TArbreXmlCompact::kAucun;
    if (requeteLue.Compacte) {
      const platform::TArbreXmlCompact& arbre = *arbreLu;
      const soap::TNoeud enveloppe(arbre, 0);
      if (enveloppe.NomLocal() != "Envelope" || (enveloppe.Espace() != kEnveloppe12 && enveloppe.Espace() != kEnveloppe11))
        throw ESoapErreur("Requête SOAP sans enveloppe");
      // A 1.2 envelope is answered in 1.2 only when the option is set; otherwise the answer uses
      // 1.1.
      reponse.Soap12 = enveloppe.Espace() == kEnveloppe12 && soap12Options;
      for (uint32_t i = arbre.Elements[0].PremierFils; i != platform::TArbreXmlCompact::kAucun;
           i = arbre.Elements[i].FrereSuivant)
        if (arbre.Vue(arbre.Elements[i].NomLocal) == "Body" && arbre.Vue(arbre.Elements[i].Espace) == enveloppe.Espace())
          corps = i;
      if (corps == platform::TArbreXmlCompact::kAucun || arbre.Elements[corps].NbFils == 0)
        throw ESoapErreur("Requête SOAP sans corps");
    } else {
      // Reached for references and for texts the flat reading refused; in the second case this
      // reading supplies the message of the fault.
      platform::TElementXmlLu enveloppe;
      try {
        enveloppe = platform::LireArbreXml(requete, l);
      } catch (const platform::EXmlErreur& e) {
        throw ESoapErreur(std::string("Requête SOAP illisible : ") + e.what());
      }
      if (enveloppe.NomLocal != "Envelope" || (enveloppe.Espace != kEnveloppe12 && enveloppe.Espace != kEnveloppe11))
        throw ESoapErreur("Requête SOAP sans enveloppe");
      reponse.Soap12 = enveloppe.Espace == kEnveloppe12 && soap12Options;
      platform::TElementXmlLu* corpsArbre = nullptr;
      for (auto& f : enveloppe.Fils)
        if (f.NomLocal == "Body" && f.Espace == enveloppe.Espace) corpsArbre = &f;
      if (!corpsArbre || corpsArbre->Fils.empty()) throw ESoapErreur("Requête SOAP sans corps");
      // multiRef elements follow the operation in the body; references are
      // resolved within the body.
      ResoudreReferencesSoap(*corpsArbre, limites.ElementsReferencesMax, limites.TailleMax);
      try {
        arbreDuTexte = platform::CompacterArbreXml(*corpsArbre);
      } catch (const platform::EXmlErreur& e) {
        throw ESoapErreur(std::string("Requête SOAP illisible : ") + e.what());
      }
      arbreLu = &arbreDuTexte;
      // The flattened tree starts at the body itself, which is therefore element 0, not a child of
      // an envelope.
      corps = 0;
    }
    const platform::TArbreXmlCompact& arbre = *arbreLu;
    // The operation is the first child of the body; the checks above ensure that there is one.
    const soap::TNoeud element(arbre, arbre.Elements[corps].PremierFils);

    // urn:<interface>#<operation>
    std::string_view a = action;
    // The action may arrive between double quotes, as the SOAPAction header of HTTP carries it.
    if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
    auto diese = a.find('#');
    if (a.substr(0, 4) != "urn:" || diese == std::string_view::npos)
      throw ESoapErreur("Action SOAP inconnue : " + std::string(a));
    // The "urn:" test guarantees that '#' stands at position 4 or later. For "urn:Ix#Lire" it is
    // at 6, which gives "Ix" and "Lire".
    auto nomInterface = a.substr(4, diese - 4);
    auto nomOperation = a.substr(diese + 1);
    const auto* interface = TRegistreInvocablesSoap::Instance().Chercher(nomInterface);
    if (!interface) throw ESoapErreur("Action SOAP inconnue : " + std::string(a));
    // The position found is what Appeler receives to select the operation, so it must follow the
    // order of the Operations table.
    size_t index = 0;
    while (index < interface->Interface->NbOperations && interface->Interface->Operations[index].Nom != nomOperation)
      ++index;
    if (index == interface->Interface->NbOperations) throw ESoapErreur("Action SOAP inconnue : " + std::string(a));
    // The action chooses the operation and the body supplies its arguments; without this test,
    // arguments meant for one operation could be read by another.
    if (element.NomLocal() != nomOperation)
      throw ESoapErreur("L'élément " + std::string(element.NomLocal()) + " ne correspond pas à l'action " +
                        std::string(a));
    // An operation that answers nothing but its completion changes the base:
    // on a request thread it is put off before it runs (its answer is thrown
    // away, the main thread runs it again), rather than by the exception of
    // its first send.
    if (EstModificationSoap(interface->Interface->Operations[index]) && TSuiviEnvois::DiffererSurLecteur())
      return reponse;

    // The answer in one buffer: the envelope, the operation's parts, the
    // end, reserved from the request's size (answers follow it).
    std::string& sortie = reponse.Octets;
    // A request of 3000 bytes reserves 1024 + 6000 = 7024 bytes. This only saves reallocations and
    // does not limit the answer.
    sortie.reserve(kTailleReponseMin + std::min(requete.size() * 2, kTailleReponseReserveeMax));
    const bool encode = !options.Contient(TOptionConversionSoap::soLiteralArray);
    AjouterDebutEnveloppe(sortie, reponse.Soap12, encode);
    sortie += "<NS1:";
    sortie += nomOperation;
    sortie += "Response xmlns:NS1=\"";
    soap::EchapperXml(sortie, interface->Espace);
    sortie += '"';
    if (encode) {
      sortie += " env:encodingStyle=\"";
      sortie += kEncodageSoap11;
      sortie += '"';
    }
    sortie += '>';
    {
      TLecteurAppelSoap lecteur(element);
      // The writer appends straight to `sortie`, so the opening tag must be complete before the
      // call and the closing tags come after it.
      TEcrivainReponseSoap ecrivain(sortie, options.Contient(TOptionConversionSoap::soChampsStructAvecNS), encode);
      auto objet = TRegistreInvocablesSoap::Instance().Creer(nomInterface);
      // This operation's own sends: what runs meanwhile (another request
      // during a wait) is counted apart.
      const TSuiviEnvois suivi;
      try {
        interface->Interface->Appeler(*objet, index, lecteur, ecrivain);
      } catch (const std::exception& e) {
        // When no send is in doubt, the operation's own exception goes on unchanged and its
        // message becomes the fault.
        if (suivi.IssuesInconnues() == 0) throw;
        throw Exception(JournaliserIssueInconnue(a.substr(4), lecteur.Cles(), suivi.DerniereCause(), e.what()));
      }
      // The operation answered in spite of the doubtful send: the journal keeps the event, and the
      // caller still receives the normal answer.
      if (suivi.IssuesInconnues() != 0) JournaliserIssueInconnue(a.substr(4), lecteur.Cles(), suivi.DerniereCause(), {});
    }
    sortie += "</NS1:";
    sortie += nomOperation;
    sortie += "Response>";
    sortie += kFinEnveloppe;
  } catch (const std::exception& e) {
    // The assignment replaces whatever part of the answer was already written, so a fault is never
    // appended to half an envelope.
    reponse.Octets = FauteSoap(e.what(), reponse.Soap12);
  } catch (...) {
    // Something an operation threw that is no exception of ours or of the
    // library: the call still gets its fault.
    reponse.Octets = FauteSoap("Exception inconnue", reponse.Soap12);
  }
  return reponse;
}

}  // namespace kc
