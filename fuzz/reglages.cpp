// A settings file made of arbitrary bytes, read through the store: every key
// named in the file is opened and its values read; then a value of another
// key is written, which rewrites the file. The rewrite must keep every value
// that could be read before, unchanged; a file that does not start with the
// format's header must be refused and left as it was.
#include <unicode/unistr.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"

using kc::platform::TMagasinReglages;
using kc::platform::TRacineReglages;
using kc::platform::TValeurReglage;

namespace {

// The folder of the settings root, removed when the process ends (a plain
// array: it outlives every destructor run at exit).
char gDossier[] = "/dev/shm/kc_fuzz_reglagesXXXXXX";

std::string Dossier() {
  static const bool cree = [] {
    if (!::mkdtemp(gDossier)) std::abort();
    ::setenv("KC_REGLAGES_UTILISATEUR", gDossier, 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gDossier, ec);
    });
    return true;
  }();
  (void)cree;
  return gDossier;
}

// The key paths the file names, unescaped ("%41" -> "A"), as a reader of the
// store would ask for them.
std::vector<std::string> ClesNommees(const std::string& texte) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < texte.size() && r.size() < 64) {
    size_t j = texte.find('\n', i);
    if (j == std::string::npos) j = texte.size();
    std::string ligne = texte.substr(i, j - i);
    i = j + 1;
    if (ligne.rfind("K\t", 0) != 0) continue;
    std::string cle;
    for (size_t k = 2; k < ligne.size(); ++k) {
      if (ligne[k] == '%' && k + 2 < ligne.size()) {
        cle += static_cast<char>(std::strtol(ligne.substr(k + 1, 2).c_str(), nullptr, 16));
        k += 2;
      } else {
        cle += ligne[k];
      }
    }
    r.push_back(cle);
  }
  return r;
}

using TLu = std::map<std::string, std::map<std::string, std::string>>;

std::string Decrire(const TValeurReglage& v) {
  return v.Genre == TValeurReglage::TGenre::Entier ? "I" + std::to_string(v.Entier) : "S" + v.Chaine;
}

TLu Lire(const std::vector<std::string>& cles) {
  TLu lu;
  for (const auto& cle : cles) {
    if (TMagasinReglages::OuvrirCle(TRacineReglages::Utilisateur, cle) != kc::platform::kReglageOk) continue;
    auto& valeurs = lu[cle];
    for (const auto& nom : TMagasinReglages::NomsValeurs(TRacineReglages::Utilisateur, cle)) {
      TValeurReglage v;
      if (TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, cle, nom, v) != kc::platform::kReglageOk)
        std::abort();  // a name the store lists must be readable
      valeurs[nom] = Decrire(v);
    }
  }
  return lu;
}

// Names the store takes as one: the same bytes, or texts of valid UTF-8 equal
// once case is folded.
bool MemeNom(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (kc::platform::Utf8Valide(a) != a || kc::platform::Utf8Valide(b) != b) return false;
  std::string pa, pb;
  icu::UnicodeString::fromUTF8(a).foldCase().toUTF8String(pa);
  icu::UnicodeString::fromUTF8(b).foldCase().toUTF8String(pb);
  return pa == pb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dossier = Dossier();
  // After the last byte 1 come the name and the text of the value written
  // (separated by a byte 2; a text that reads as an integer is written as one).
  std::string texte(reinterpret_cast<const char*>(data), size);
  std::string nom = "Valeur";
  TValeurReglage v;
  v.Chaine = "ajout";
  if (size_t un = texte.rfind('\1'); un != std::string::npos) {
    std::string fin = texte.substr(un + 1);
    texte.resize(un);
    size_t deux = fin.find('\2');
    nom = fin.substr(0, deux);
    v.Chaine = deux == std::string::npos ? std::string() : fin.substr(deux + 1);
    if (!v.Chaine.empty() && v.Chaine.size() < 10 && v.Chaine.find_first_not_of("0123456789") == std::string::npos) {
      v.Genre = TValeurReglage::TGenre::Entier;
      v.Entier = std::stoi(v.Chaine);
    }
  }
  kc::platform::EcrireFichierAtomique(dossier + "/registre.conf", texte);
  const auto cles = ClesNommees(texte);
  const TLu avant = Lire(cles);
  // The value goes to the first key of the file, so that it meets the others.
  std::string cible = "Fuzz\\Ajout";
  for (const auto& c : cles)
    if (c.find_first_not_of("\\/") != std::string::npos) {
      cible = c;
      break;
    }
  const std::string premiere = texte.substr(0, texte.find('\n'));
  if (!texte.empty() && premiere != "KCREG\t1" && premiere != "KCREG\t1\r") {
    if (TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, cible, nom, v) == kc::platform::kReglageOk ||
        kc::platform::LireFichier(dossier + "/registre.conf") != texte)
      std::abort();  // a foreign file rewritten
    return 0;
  }
  if (TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, cible, nom, v) != kc::platform::kReglageOk)
    std::abort();
  TValeurReglage relu;
  if (TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, cible, nom, relu) != kc::platform::kReglageOk ||
      Decrire(relu) != Decrire(v))
    std::abort();  // the value written must read back
  const TLu apres = Lire(cles);
  for (const auto& [cle, valeurs] : avant) {
    auto c = apres.find(cle);
    if (c == apres.end()) std::abort();  // a key lost by the rewrite
    for (const auto& [ancien, valeur] : valeurs) {
      if (MemeNom(ancien, nom)) continue;  // may be the value written here
      auto n = c->second.find(ancien);
      if (n == c->second.end() || n->second != valeur) std::abort();  // a value lost or changed
    }
  }
  return 0;
}
