/*
 * Builds the translation dictionary and serves texts from it. The module's "CHAINES" text fills a
 * table, then the program's own resource map binds identifiers to those entries and supplies its
 * text where a translation is absent or takes other format arguments. The dictionary answers
 * lookups under its lock and changes language in two steps, building the new table aside and then
 * swapping it in. A singleton creates it on the main thread and subscribes it to language changes;
 * ChaineRessource and VerifierModuleDeRessources go through that singleton.
 */
#include "app/langue/Traduction.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/ClasseFinalisable.h"
#include "core/text/Chaines.h"
#include "core/text/EntitesSgml.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/ThreadPrincipal.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

constexpr uint32_t kIdLocaleModule = 65535;
constexpr std::string_view kCleLocaleModule = "ChangementDeLangue_RS_LocaleModuleDeRessources";
constexpr std::string_view kValeurCarte = ",\tL\"";  // between a key and its value in the map

// Named entities first, then decimal character references (so "&amp;#233;"
// gives "\u00E9", as the strings' tool writes them); an entity that does not
// decode stays as written.
std::string DecoderEntites(std::string_view texte) {
  static const TEntitesXml entites;
  if (texte.find('&') == std::string_view::npos) return std::string(texte);
  std::string noms;
  for (size_t i = 0; i < texte.size(); ++i) {
    const size_t fin = texte[i] == '&' ? texte.find(';', i) : std::string_view::npos;
    char16_t code = 0;
    // The limit of 12 keeps a stray "&" from being paired with a distant ";". Since `fin` lies
    // after i, reading texte[i + 1] stays in range. "&#" is left for the second pass.
    if (fin != std::string_view::npos && fin - i <= 12 && texte[i + 1] != '#' &&
        entites.CodeDeNom(texte.substr(i, fin - i + 1), code)) {
      noms += platform::Utf16VersUtf8(std::u16string(1, code));
      i = fin;
    } else {
      noms += texte[i];
    }
  }
  std::string r;
  for (size_t i = 0; i < noms.size(); ++i) {
    if (noms[i] == '&' && i + 2 < noms.size() && noms[i + 1] == '#') {
      size_t j = i + 2;
      uint32_t n = 0;
      while (j < noms.size() && j - i < 9 && noms[j] >= '0' && noms[j] <= '9') n = n * 10 + static_cast<uint32_t>(noms[j++] - '0');
      // The loop above takes at most 7 digits, so `n` cannot overflow. "&#65;" gives n = 65 and
      // "A"; a reference without digits, without its ";" or above 0xFFFF is copied as written.
      if (j > i + 2 && j < noms.size() && noms[j] == ';' && n <= 0xFFFF) {
        r += platform::Utf16VersUtf8(std::u16string(1, static_cast<char16_t>(n)));
        i = j;
        continue;
      }
    }
    r += noms[i];
  }
  return r;
}

int HexaChiffre(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A STRINGTABLE value: backslash escapes, \xHHHH a UTF-16 code unit.
std::string DecoderValeurCarte(std::string_view v) {
  std::u16string u;
  std::string morceau;
  // Plain bytes gather in `morceau` and are converted together, so a multi-byte UTF-8 character is
  // not split. They must be flushed before a \x unit is added, to keep the order. Two \x units
  // forming a surrogate pair meet in `u` before the final conversion.
  auto vider = [&] {
    if (!morceau.empty()) {
      u += platform::Utf8VersUtf16(morceau);
      morceau.clear();
    }
  };
  for (size_t i = 0; i < v.size(); ++i) {
    // A lone backslash at the very end is kept as an ordinary character.
    if (v[i] != '\\' || i + 1 >= v.size()) {
      morceau += v[i];
      continue;
    }
    const char c = v[++i];
    if (c == 'r') morceau += '\r';
    else if (c == 'n') morceau += '\n';
    else if (c == 't') morceau += '\t';
    else if (c == 'x' && i + 4 < v.size()) {
      int code = 0;
      bool ok = true;
      for (size_t k = 1; ok && k <= 4; ++k) {
        const int d = HexaChiffre(v[i + k]);
        ok = d >= 0;
        // "\x00E9" runs through 0, 0, 14 and 14 * 16 + 9 = 233. A bad digit gives -1, but `ok` is
        // then false and `code` is dropped.
        code = code * 16 + d;
      }
      if (ok) {
        vider();
        u += static_cast<char16_t>(code);
        i += 4;
      } else {
        // When one of the four characters is not a hexadecimal digit, only the backslash is lost:
        // the "x" and what follows it stay as text.
        morceau += c;
      }
    } else {
      // Other escapes stand for the character itself, which covers \" and \\.
      morceau += c;
    }
  }
  vider();
  return platform::Utf16VersUtf8(u);
}

struct TSignature {
  std::vector<std::pair<int, char>> Arguments;
  bool operator==(const TSignature&) const = default;
};

// The arguments a Format text uses: index (explicit "n:" or the next one)
// and type letter; "*" widths use an argument too.
TSignature SignatureFormat(std::string_view t) {
  TSignature s;
  int suivant = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '%') continue;
    if (i + 1 < t.size() && t[i + 1] == '%') {
      // "%%" prints a percent sign and uses no argument.
      ++i;
      continue;
    }
    size_t j = i + 1;
    auto nombre = [&](int& n) {
      const size_t d = j;
      n = 0;
      while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - d < 9) n = n * 10 + (t[j++] - '0');
      return j > d;
    };
    int n = 0;
    // Digits after "%" are an index only if ":" follows. Otherwise the position goes back so that
    // they are read again as a width: "%1:s" names argument 1, "%10s" has width 10.
    const size_t avant = j;
    if (nombre(n) && j < t.size() && t[j] == ':') {
      // An explicit index also moves the count for what follows: "%1:s %s" uses arguments 1 and 2.
      suivant = n;
      ++j;
    } else {
      j = avant;
    }
    if (j < t.size() && t[j] == '-') ++j;
    if (j < t.size() && t[j] == '*') {
      // The width takes its argument before the value does: "%*d" gives (0, '*') then (1, 'd').
      s.Arguments.emplace_back(suivant++, '*');
      ++j;
    } else {
      nombre(n);
    }
    if (j < t.size() && t[j] == '.') {
      ++j;
      if (j < t.size() && t[j] == '*') {
        s.Arguments.emplace_back(suivant++, '*');
        ++j;
      } else {
        nombre(n);
      }
    }
    char type = j < t.size() ? t[j] : '?';
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    // A specifier that is cut short or has no letter is recorded as '?', so it matches only a text
    // with the same defect at the same index.
    if (!((type >= 'a' && type <= 'z'))) type = '?';
    s.Arguments.emplace_back(suivant++, type);
    i = j < t.size() ? j : t.size();
  }
  // Sorting lets a translation reorder its arguments: "%0:s %1:d" and "%1:d %0:s" compare equal,
  // while "%s %d" and "%d %s" do not. Repeats are kept, so using an argument twice differs from
  // using it once.
  std::sort(s.Arguments.begin(), s.Arguments.end());
  return s;
}

}  // namespace

void AnalyserChaines(std::string_view texte, const std::function<void(std::string, std::string)>& traduction) {
  static constexpr std::string_view kCle = "cle=\"", kFin = "</chaine>";
  size_t p = 0;
  // This searches for marks rather than parsing XML, so the element's name and anything before
  // `cle="` are not looked at. Truncated text ends the walk, and the entries already handed over
  // stand.
  while ((p = texte.find(kCle, p)) != std::string_view::npos) {
    const size_t debutCle = p + kCle.size();
    const size_t finCle = texte.find('"', debutCle);
    if (finCle == std::string_view::npos) return;
    std::string cle = DecoderEntites(texte.substr(debutCle, finCle - debutCle));
    // A "/" right after the key's closing quote marks an element closed on itself: the key is
    // reported with an empty value.
    if (finCle + 1 < texte.size() && texte[finCle + 1] == '/') {
      traduction(std::move(cle), std::string());
      p = finCle + 1;
      continue;
    }
    // Exactly one character (the ">") between the key's closing quote and the value.
    const size_t debutValeur = finCle + 2;
    if (debutValeur > texte.size()) return;
    const size_t finValeur = texte.find(kFin, debutValeur);
    if (finValeur == std::string_view::npos) return;
    // Line ends are adjusted before the entities are decoded, so a line break written as a
    // character reference is not touched by the adjustment.
    std::string valeur = AjusterFinsDeLigne(texte.substr(debutValeur, finValeur - debutValeur));
    traduction(std::move(cle), DecoderEntites(valeur));
    p = finValeur + kFin.size();
  }
}

TCarteChainesRessources AnalyserCarteChainesRessources(std::string_view octets) {
  TCarteChainesRessources c;
  // The positions stored below refer to this decoded text, not to `octets`, whose length may
  // differ.
  c.Texte = TEncodage::Default()->DepuisOctets(octets);
  std::string_view t = c.Texte;
  for (size_t l = 0; l < t.size();) {
    size_t finLigne = t.find('\n', l);
    if (finLigne == std::string_view::npos) finLigne = t.size();
    if (t[l] == '\t') {
      const size_t v = t.substr(l, finLigne - l).find(kValeurCarte);
      if (v != std::string_view::npos) {
        // The line begins with a tab, so `v` is at least 1 and v - 1 cannot wrap. With the key ABC
        // the separator is found at v = 4, which gives a length of 3.
        std::string_view cle = t.substr(l + 1, v - 1);
        auto i = c.Lignes.find(cle);
        if (i == c.Lignes.end()) i = c.Lignes.emplace(std::string(cle), std::vector<size_t>()).first;
        // Lines are visited from top to bottom, so each key's positions are in ascending order, as
        // the binary search in LireValeur requires.
        i->second.push_back(l);
      }
    }
    l = finLigne + 1;
  }
  size_t debut = 0;
  while (debut < t.size()) {
    size_t fin = t.find('\n', debut);
    if (fin == std::string_view::npos) fin = t.size();
    std::string_view ligne = t.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    // Only the definitions placed before the string table are collected.
    if (ligne == "STRINGTABLE") break;
    static constexpr std::string_view kDefine = "#define ";
    if (ligne.substr(0, kDefine.size()) == kDefine) {
      ligne.remove_prefix(kDefine.size());
      const size_t blanc = ligne.find(' ');
      if (blanc != std::string_view::npos) {
        std::string_view id = ligne.substr(blanc + 1);
        uint32_t n = 0;
        auto [q, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
        // The identifier must be exactly five digits running to the end of the line: "#define RS_X
        // 65535" is kept, "#define RS_X 100" is ignored.
        if (ec == std::errc() && q == id.data() + id.size() && id.size() == 5 && blanc > 0)
          c.Definitions.push_back({std::string(ligne.substr(0, blanc)), n});
      }
    }
    debut = fin + 1;
  }
  return c;
}

std::string TCarteChainesRessources::LireValeur(std::string_view cle, size_t& position) const {
  auto lignes = Lignes.find(cle);
  if (lignes == Lignes.end()) return {};
  // Takes the key's first line at or after `position`. On success `position` moves to the end of
  // that line; on an empty return for a missing or malformed line it does not change.
  auto ligne = std::lower_bound(lignes->second.begin(), lignes->second.end(), position);
  if (ligne == lignes->second.end()) return {};
  // Skips the tab, the key and the 4-character separator: for key ABC on a line starting at 100,
  // the value starts at 100 + 1 + 3 + 4 = 108.
  const size_t debut = *ligne + 1 + cle.size() + kValeurCarte.size();
  size_t fin = Texte.find('\n', debut);
  if (fin == std::string::npos) fin = Texte.size();
  size_t finValeur = fin;
  while (finValeur > debut && (Texte[finValeur - 1] == '\r' || Texte[finValeur - 1] == ' ')) --finValeur;
  // After trailing blanks, the last character must be the closing quote; otherwise the line is not
  // a complete value.
  if (finValeur <= debut || Texte[finValeur - 1] != '"') return {};
  position = fin;
  return DecoderValeurCarte(std::string_view(Texte).substr(debut, finValeur - 1 - debut));
}

bool MemesParametresFormat(std::string_view a, std::string_view b) { return SignatureFormat(a) == SignatureFormat(b); }

std::unique_ptr<TTableTraductions> CreerTableTraductions(HMODULE module) {
  auto table = std::make_unique<TTableTraductions>();
  std::string chaines;
  // Entries start unbound (0, 0), and the first of several with the same key wins, since
  // CreerTraduction refuses the others. The program's own module has no such text, so its table
  // comes wholly from the map below.
  if (TModulesRessources::Ressource(module, "CHAINES", chaines))
    AnalyserChaines(chaines, [&](std::string cle, std::string valeur) { table->CreerTraduction(cle, 0, 0, std::move(valeur)); });
  std::string octets;
  if (!TModulesRessources::Ressource(kModuleProgramme, "DRC", octets)) return table;
  const TCarteChainesRessources carte = AnalyserCarteChainesRessources(octets);
  // Carried from one definition to the next, so the value lines of untranslated keys must follow
  // the order of the definitions; one lying further back is not found and gets no entry.
  size_t position = 0;
  for (const auto& d : carte.Definitions) {
    TTraduction* t = table->ChercherTraduction(d.Cle);
    // An identifier already bound means that the same key, case ignored, was defined twice.
    if (t && t->FIdRessource != 0) throw Exception(rs::Traduction_RS_ChaineDupliquee() + d.Cle);
    if (t) {
      table->ModifierTraduction(*t, d.Id, kModuleProgramme);
      // A translation that does not take the program's arguments would
      // format wrongly (or read missing arguments): the program's text stays.
      size_t p = 0;
      const std::string programme = carte.LireValeur(d.Cle, p);
      if (!programme.empty() && !MemesParametresFormat(programme, t->FValeur)) t->FValeur = programme;
      continue;
    }
    std::string valeur = carte.LireValeur(d.Cle, position);
    if (!valeur.empty()) table->CreerTraduction(d.Cle, d.Id, kModuleProgramme, std::move(valeur));
  }
  return table;
}

// --- dictionary ---------------------------------------------------------------

TDictionnaireTraductions::TDictionnaireTraductions(HMODULE module)
    : FTraductions(CreerTableTraductions(module)), FModule(module) {}

bool TDictionnaireTraductions::PreparerChangementDeLangue(HMODULE module) {
  std::lock_guard verrou(FSectionCritique);
  // Built wholly aside: if this raises or the table is empty, the current translations remain in
  // use. Lookups wait meanwhile, because the lock is held.
  std::unique_ptr<TTableTraductions> table = CreerTableTraductions(module);
  if (table->NombreArticles() == 0) return false;
  FNouvellesTraductions = std::move(table);
  FNouveauModule = module;
  return true;
}

void TDictionnaireTraductions::AppliquerChangementDeLangue(HMODULE) {
  std::lock_guard verrou(FSectionCritique);
  // Without a prepared table the call does nothing. The handle recorded during preparation is the
  // one used, not the argument.
  if (!FNouvellesTraductions) return;
  FTraductions = std::move(FNouvellesTraductions);
  FModule = FNouveauModule;
  FNouveauModule = 0;
}

std::string TDictionnaireTraductions::ChercherTraductionParCle(std::string_view cle) {
  std::lock_guard verrou(FSectionCritique);
  const TTraduction* t = FTraductions->ChercherTraduction(cle);
  // Returns a copy, because a language change may destroy the table once the lock is released. An
  // unknown key and an empty translation both give an empty string.
  return t ? t->FValeur : std::string();
}

std::string TDictionnaireTraductions::ChercherTraductionParIdRessource(uint32_t idRessource, HMODULE module) {
  std::lock_guard verrou(FSectionCritique);
  const TTraduction* t = FTraductions->ChercherTraduction(idRessource, module);
  return t ? t->FValeur : std::string();
}

void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions& personnalisation) {
  std::lock_guard verrou(FSectionCritique);
  // Changes the current table only: a later language change brings in a table that has not been
  // personalised. The callback runs with the lock held.
  FTraductions->PersonnaliserTraductions(personnalisation);
}

bool TDictionnaireTraductions::ModuleDeRessourcesCorrect() {
  std::lock_guard verrou(FSectionCritique);
  // False when the dictionary was built from the program's own texts, even though its lookups
  // work.
  if (FModule == kModuleProgramme || FModule == 0) return false;
  const TTraduction* parId = FTraductions->ChercherTraduction(kIdLocaleModule, kModuleProgramme);
  const TTraduction* parCle = FTraductions->ChercherTraduction(kCleLocaleModule);
  return parId && !parId->FValeur.empty() && parCle && !parCle->FValeur.empty();
}

// --- singleton ---------------------------------------------------------------

namespace {

struct TEtatDictionnaire {
  Intf<IDictionnaireDeTraductions> Dictionnaire;
};
// The lock guards the state's pointer: lookups come from any thread.
std::mutex gVerrouSingleton;
constinit TEtatSingleton<TEtatDictionnaire> gEtat(&TSingletonDictionnaireTraductions::Finaliser);
bool gEnConstruction = false;  // main thread only
bool gLibere = false;

}  // namespace

Intf<IDictionnaireDeTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  {
    std::lock_guard verrou(gVerrouSingleton);
    if (TEtatDictionnaire* e = gEtat.Existant()) return e->Dictionnaire;
  }
  // Another thread cannot create the dictionary, and a call made while it is being built must not
  // start a second one. Both get an empty reference, and ChaineRessource then falls back on the
  // French text it was given.
  if (!platform::EstThreadPrincipal() || gEnConstruction) return {};
  gEnConstruction = true;
  Intf<IDictionnaireDeTraductions> d;
  try {
    // The module is loaded before the dictionary subscribes, so this first load does not notify
    // it; it is built directly from the attached module. The singleton lock is not held during
    // this work.
    HMODULE module = ModuleDeRessourcesProgramme();
    d = NouvelleInterface<IDictionnaireDeTraductions, TDictionnaireTraductions>(module ? module : kModuleProgramme);
  } catch (...) {
    // Cleared on failure too, otherwise later calls would keep returning an empty reference.
    gEnConstruction = false;
    throw;
  }
  gEnConstruction = false;
  if (gLibere) return d;  // after the end of the program's singletons: not kept
  // The subscription holds a bare pointer; the reference kept in gEtat is what keeps it valid
  // until Finaliser unsubscribes it.
  TChangementDeLangue::AbonnerAuChangementDeLangue(d.get());
  std::lock_guard verrou(gVerrouSingleton);
  gEtat.Installer(std::make_unique<TEtatDictionnaire>(TEtatDictionnaire{d}));
  return d;
}

void TSingletonDictionnaireTraductions::Finaliser() {
  // Declared outside the locked block, so the state is destroyed after the lock is released and
  // after the dictionary has left the subscriber list.
  std::unique_ptr<TEtatDictionnaire> e;
  {
    std::lock_guard verrou(gVerrouSingleton);
    e = gEtat.Extraire();
    // Keeps a later GetDictionnaire from installing a new dictionary that nothing would finalise.
    gLibere = true;
  }
  if (e) TChangementDeLangue::DesabonnerDuChangementDeLangue(e->Dictionnaire.get());
}

std::string ChaineRessource(uint32_t idRessource, std::string_view francais) {
  Intf<IDictionnaireDeTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!d) return std::string(francais);
  // Once a dictionary exists, an unknown identifier gives an empty string; `francais` serves only
  // when there is none.
  return d->ChercherTraductionParIdRessource(idRessource, kModuleProgramme);
}

void VerifierModuleDeRessources() {
  Intf<IDictionnaireDeTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
  // Also raises when the program runs on its own texts, or when another thread asks before the
  // dictionary exists.
  if (!d || !d->ModuleDeRessourcesCorrect()) throw Exception(rs::Traduction_RS_InstallationIncorrecte());
}

}  // namespace kc
