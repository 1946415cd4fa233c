/*
 * Reads and writes text and integer settings in the registry, through two classes built on
 * TMagasinReglages. TRegistre works on the machine and user roots, records failures through Echec,
 * and has wrappers that turn a failed read into a default. PrioriteMachine compares a date stored
 * under both roots, while the Prioritaire readers try one root and then the other. TNvRegistry
 * keeps one root and key, which SetBase must set before the other methods are used, and shows
 * failure only in its results.
 */
#include "core/settings/Registre.h"

#include <array>
#include <cctype>

#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc::core {

using platform::TMagasinReglages;
using platform::TValeurReglage;

namespace {

// Counted in UTF-16 units, as LongueurUtf16 measures, not in bytes.
constexpr size_t kTailleTamponChaine = 255;  // characters a string read can hold
constexpr const char* kDateParDefaut = "5/2/2007 00:00:00";

}  // namespace

// Returns false so that a caller can record the failure and leave in one statement.
bool TRegistre::Echec(std::string message) {
  FErreur = true;
  FMessageErreur = std::move(message);
  return false;
}

// valeur is written only on success, so a default the caller put there survives a failure. The int
// parameter is ignored.
bool TRegistre::LireChaine(HKEY racine, std::string_view cle, int, std::string_view nom, std::string& valeur) {
  Effacer();
  int s = TMagasinReglages::OuvrirCle(racine, cle);
  if (s != platform::kReglageOk)
    return Echec(Format("Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d", {cle, s}));
  TValeurReglage v;
  s = TMagasinReglages::LireValeur(racine, cle, nom, v);
  // These two tests turn a successful read into a failure and act only while s is ok, so an error
  // code from the store itself is kept. A text of 255 units is accepted; one of 256 gives 234.
  if (s == platform::kReglageOk && v.Genre != TValeurReglage::TGenre::Chaine) s = 13;  // ERROR_INVALID_DATA
  if (s == platform::kReglageOk && platform::LongueurUtf16(v.Chaine) > kTailleTamponChaine) s = 234;  // ERROR_MORE_DATA
  if (s != platform::kReglageOk)
    return Echec(Format("Impossible de lire la valeur chaîne de la clé \"%s\\%s\". Erreur #%d", {cle, nom, s}));
  valeur = v.Chaine;
  return true;
}

bool TRegistre::LireEntier(HKEY racine, std::string_view cle, int, std::string_view nom, int32_t& valeur) {
  Effacer();
  int s = TMagasinReglages::OuvrirCle(racine, cle);
  if (s != platform::kReglageOk)
    return Echec(Format("Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d", {cle, s}));
  TValeurReglage v;
  s = TMagasinReglages::LireValeur(racine, cle, nom, v);
  if (s != platform::kReglageOk || v.Genre != TValeurReglage::TGenre::Entier)
    return Echec(Format("Key \"%s\" not found in path \"%s\"", {nom, cle}));
  valeur = v.Entier;
  return true;
}

bool TRegistre::Ecrire(HKEY racine, std::string_view cle, std::string_view nom, const TValeurReglage& v) {
  Effacer();
  int s = TMagasinReglages::CreerCle(racine, cle);
  if (s != platform::kReglageOk)
    return Echec(Format("Échec de création de la clé de registre \"%s\". Erreur #%d", {cle, s}));
  if (TMagasinReglages::EcrireValeur(racine, cle, nom, v) != platform::kReglageOk)
    return Echec(Format("RegSetValueEx failed for path \"%s\" key \"%s\"", {cle, nom}));
  return true;
}

bool TRegistre::EcrireChaine(HKEY racine, std::string_view cle, int, std::string_view nom, std::string_view valeur) {
  // Genre is not set, unlike in EcrireEntier: this counts on a new TValeurReglage being of the
  // string kind.
  TValeurReglage v;
  v.Chaine = std::string(valeur);
  return Ecrire(racine, cle, nom, v);
}

bool TRegistre::EcrireEntier(HKEY racine, std::string_view cle, int, std::string_view nom, int32_t valeur) {
  TValeurReglage v;
  v.Genre = TValeurReglage::TGenre::Entier;
  v.Entier = valeur;
  return Ecrire(racine, cle, nom, v);
}

std::string TRegistre::LireChaineHKLM(std::string_view nom, std::string_view defaut) {
  std::string v(defaut);
  // The result can be ignored, since on failure v still holds the default.
  LireChaine(HKEY_LOCAL_MACHINE, Racine, 0, nom, v);
  return v;
}
int32_t TRegistre::LireEntierHKLM(std::string_view nom, int32_t defaut) {
  LireEntier(HKEY_LOCAL_MACHINE, Racine, 0, nom, defaut);
  return defaut;
}
bool TRegistre::EcrireChaineHKLM(std::string_view nom, std::string_view valeur) {
  return EcrireChaine(HKEY_LOCAL_MACHINE, Racine, 0, nom, valeur);
}
bool TRegistre::EcrireEntierHKLM(std::string_view nom, int32_t valeur) {
  return EcrireEntier(HKEY_LOCAL_MACHINE, Racine, 0, nom, valeur);
}
std::string TRegistre::LireChaineHKCU(std::string_view nom, std::string_view defaut) {
  std::string v(defaut);
  LireChaine(HKEY_CURRENT_USER, Racine, 0, nom, v);
  return v;
}
int32_t TRegistre::LireEntierHKCU(std::string_view nom, int32_t defaut) {
  LireEntier(HKEY_CURRENT_USER, Racine, 0, nom, defaut);
  return defaut;
}
bool TRegistre::EcrireChaineHKCU(std::string_view nom, std::string_view valeur) {
  return EcrireChaine(HKEY_CURRENT_USER, Racine, 0, nom, valeur);
}
bool TRegistre::EcrireEntierHKCU(std::string_view nom, int32_t valeur) {
  return EcrireEntier(HKEY_CURRENT_USER, Racine, 0, nom, valeur);
}

// Turns a day-first date into a number that sorts by time, or 0 when the text is not a valid date.
// "5/2/2007 00:00:00" gives 20070205000000, and "31/12/2006 23:59:59" the smaller 20061231235959.
int64_t TRegistre::ValeurDate(std::string_view texte) {
  // Day, month, year, then optional hours, minutes, seconds.
  std::array<int64_t, 6> champs{};
  size_t i = 0, n = 0;
  auto blancs = [&] {
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
  };
  blancs();
  while (n < 6) {
    if (i >= texte.size() || !std::isdigit(static_cast<unsigned char>(texte[i]))) break;
    int64_t v = 0;
    size_t chiffres = 0;
    while (i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i]))) {
      if (++chiffres > 4) return 0;
      v = v * 10 + (texte[i++] - '0');
    }
    champs[n++] = v;
    if (n == 3) {
      blancs();
    } else if (i < texte.size()) {
      char sep = texte[i];
      // Slashes separate the first three fields, colons the later ones. Leaving the loop is not
      // yet a failure: trailing blanks are skipped below, and other leftovers make i differ from
      // the size.
      if (n < 3 ? sep != '/' : sep != ':') break;
      ++i;
    }
  }
  blancs();
  // Accepts a date alone, with hours and minutes, or with seconds too; hours without minutes (n ==
  // 4) are refused.
  if (n < 3 || n == 4 || i != texte.size()) return 0;
  auto [d, m, y, h, mi, s] = champs;
  // The month must be checked before it indexes jours.
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || h > 23 || mi > 59 || s > 59) return 0;
  static constexpr int jours[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool bissextile = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table grants February 29 days; the leap test then refuses the 29th in a year such as 1900
  // but not in 2000.
  if (d > jours[m - 1] || (m == 2 && d == 29 && !bissextile)) return 0;
  // The checks above keep the fields after the year under 100, so none spills into its neighbour.
  // As y is at least 1, a valid date never gives 0.
  return ((((y * 100 + m) * 100 + d) * 100 + h) * 100 + mi) * 100 + s;
}

bool TRegistre::PrioriteMachine(std::string_view nom) {
  std::string machine = LireChaineHKLM(nom, kDateParDefaut);
  std::string utilisateur = LireChaineHKCU(nom, kDateParDefaut);
  // A tie favours the machine, as when both values are missing and take kDateParDefaut. An invalid
  // user text counts as 0, so the machine wins then too.
  return ValeurDate(utilisateur) <= ValeurDate(machine);
}

// 0 tries the user root first and 1 the machine root; with another priorite nothing is read and
// the default comes back. A failed first read leaves v intact for the second.
std::string TRegistre::LireChainePrioritaire(std::string_view nom, std::string_view defaut, int priorite) {
  std::string v(defaut);
  if (priorite == 0) {
    if (!LireChaine(HKEY_CURRENT_USER, Racine, 0, nom, v)) LireChaine(HKEY_LOCAL_MACHINE, Racine, 0, nom, v);
  } else if (priorite == 1) {
    if (!LireChaine(HKEY_LOCAL_MACHINE, Racine, 0, nom, v)) LireChaine(HKEY_CURRENT_USER, Racine, 0, nom, v);
  }
  return v;
}

int32_t TRegistre::LireEntierPrioritaire(std::string_view nom, int32_t defaut, int priorite) {
  int32_t v = defaut;
  if (priorite == 0) {
    if (!LireEntier(HKEY_CURRENT_USER, Racine, 0, nom, v)) LireEntier(HKEY_LOCAL_MACHINE, Racine, 0, nom, v);
  } else if (priorite == 1) {
    if (!LireEntier(HKEY_LOCAL_MACHINE, Racine, 0, nom, v)) LireEntier(HKEY_CURRENT_USER, Racine, 0, nom, v);
  }
  return v;
}

bool TRegistre::EcrireChaineDeuxRacines(std::string_view nom, std::string_view valeur) {
  // Both writes run before their results are combined; joining the calls with && would skip the
  // machine root whenever the user root failed.
  bool a = EcrireChaineHKCU(nom, valeur);
  bool b = EcrireChaineHKLM(nom, valeur);
  return a && b;
}

bool TRegistre::EcrireEntierDeuxRacines(std::string_view nom, int32_t valeur) {
  bool a = EcrireEntierHKCU(nom, valeur);
  bool b = EcrireEntierHKLM(nom, valeur);
  return a && b;
}

// ---------------------------------------------------------------- TNvRegistry

bool TNvRegistry::SetBase(std::string_view base, const HKEY* racine) {
  // Cleared first so that a failed call does not leave the earlier key in use. A null racine keeps
  // the present root.
  FCle.clear();
  if (racine) FRacine = *racine;
  std::string cle(base);
  if (cle.empty() || cle.back() != '\\') cle += '\\';
  if (TMagasinReglages::OuvrirCle(FRacine, cle) != platform::kReglageOk &&
      TMagasinReglages::CreerCle(FRacine, cle) != platform::kReglageOk)
    return false;
  FCle = cle;
  return true;
}

bool TNvRegistry::ValueExists(std::string_view nom) const {
  TValeurReglage v;
  return TMagasinReglages::LireValeur(FRacine, FCle, nom, v) == platform::kReglageOk;
}

std::string TNvRegistry::ReadString(std::string_view nom) const {
  TValeurReglage v;
  // A missing value and a stored empty text both come back empty; ValueExists tells them apart.
  if (TMagasinReglages::LireValeur(FRacine, FCle, nom, v) != platform::kReglageOk) return {};
  // An integer comes back as decimal text, whereas ReadInteger does not convert a text such as
  // "12" and returns defaut.
  return v.Genre == TValeurReglage::TGenre::Chaine ? v.Chaine : std::to_string(v.Entier);
}

int32_t TNvRegistry::ReadInteger(std::string_view nom, int32_t defaut) const {
  TValeurReglage v;
  if (TMagasinReglages::LireValeur(FRacine, FCle, nom, v) != platform::kReglageOk ||
      v.Genre != TValeurReglage::TGenre::Entier)
    return defaut;
  return v.Entier;
}

bool TNvRegistry::WriteString(std::string_view nom, std::string_view valeur) {
  TValeurReglage v;
  v.Chaine = std::string(valeur);
  return TMagasinReglages::EcrireValeur(FRacine, FCle, nom, v) == platform::kReglageOk;
}

bool TNvRegistry::WriteInteger(std::string_view nom, int32_t valeur) {
  TValeurReglage v;
  v.Genre = TValeurReglage::TGenre::Entier;
  v.Entier = valeur;
  return TMagasinReglages::EcrireValeur(FRacine, FCle, nom, v) == platform::kReglageOk;
}

}  // namespace kc::core
