#include "platform/MagasinReglages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Descripteur.h"
#include "platform/Environnement.h"
#include "platform/Fichiers.h"
#include "platform/Utf16.h"

namespace kc::platform {
namespace {

constexpr const char* kEntete = "KCREG\t1";
constexpr size_t kTailleMax = 16u << 20;  // a settings file larger than this is refused

// The form under which keys and names are compared: case folded. A text that
// is not valid UTF-8 is compared byte for byte, behind a 0xFF byte that no
// folded text holds: otherwise its invalid sequences, all read as U+FFFD,
// would make distinct names one and a write would overwrite another value.
std::string Plier(std::string_view s) {
  if (Utf8Valide(s) != s) return "\xFF" + std::string(s);
  std::string r;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .foldCase()
      .toUTF8String(r);
  return r;
}

// "\a\\b\" -> "a\b": separators trimmed and collapsed, "/" taken as "\".
std::string NormaliserCle(std::string_view cle) {
  std::string r;
  for (char c : cle) {
    if (c == '\\' || c == '/') {
      if (!r.empty() && r.back() != '\\') r += '\\';
    } else {
      r += c;
    }
  }
  while (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}

struct TValeurStockee {
  std::string Nom;  // as written
  TValeurReglage Valeur;
};

struct TCle {
  std::string Nom;                              // as written
  std::map<std::string, TValeurStockee> Valeurs;  // by folded name
  std::vector<std::string> Gardees;  // lines of the key not read (or comments), carried over as they are
};

struct TContenu {
  std::map<std::string, TCle> Cles;  // by folded key path
  std::vector<std::string> Gardees;  // such lines outside any key
  bool Vide = true;                  // no file, or an empty one
  bool EnteteValide = false;         // the first line is the format's header
  std::string PremiereLigne;
};

std::string Echapper(std::string_view s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '%': r += "%25"; break;
      case '\t': r += "%09"; break;
      case '\n': r += "%0A"; break;
      case '\r': r += "%0D"; break;
      default: r += c;
    }
  }
  return r;
}

bool Desechapper(std::string_view s, std::string& r) {
  auto h = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  r.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      r += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int a = h(s[i + 1]), b = h(s[i + 2]);
    if (a < 0 || b < 0) return false;
    r += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return true;
}

std::vector<std::string_view> Champs(std::string_view ligne) {
  std::vector<std::string_view> r;
  size_t i = 0;
  for (;;) {
    size_t j = ligne.find('\t', i);
    if (j == std::string_view::npos) {
      r.push_back(ligne.substr(i));
      return r;
    }
    r.push_back(ligne.substr(i, j - i));
    i = j + 1;
  }
}

constexpr const char* kCommentaire = "# KALEIDOCHRONE settings, ";  // the program's own comment, rewritten each time

// Parses a settings file. Lines that cannot be read are skipped for reading
// (a damaged line never costs the others) and kept, with comments, so that
// a rewrite carries them over unchanged.
TContenu Analyser(std::string_view texte) {
  TContenu contenu;
  contenu.Vide = texte.empty();
  TCle* courante = nullptr;
  bool premiere = true;
  size_t i = 0;
  while (i < texte.size()) {
    size_t j = texte.find('\n', i);
    if (j == std::string_view::npos) j = texte.size();
    const std::string_view brute = texte.substr(i, j - i);
    std::string_view ligne = brute;
    i = j + 1;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    if (premiere) {
      premiere = false;
      contenu.PremiereLigne = std::string(ligne);
      contenu.EnteteValide = ligne == kEntete;
      if (contenu.EnteteValide) continue;
    }
    if (ligne.empty()) continue;
    auto garder = [&] { (courante ? courante->Gardees : contenu.Gardees).emplace_back(brute); };
    if (ligne.front() == '#') {
      if (ligne.rfind(kCommentaire, 0) != 0) garder();
      continue;
    }
    auto champs = Champs(ligne);
    if (champs[0] == "K" && champs.size() == 2) {
      std::string nom;
      if (!Desechapper(champs[1], nom)) {
        // The lines after a key that cannot be read belong to no key.
        courante = nullptr;
        garder();
        continue;
      }
      nom = NormaliserCle(nom);
      TCle& cle = contenu.Cles[Plier(nom)];
      if (cle.Nom.empty()) cle.Nom = nom;
      courante = &cle;
    } else if (champs[0] == "V" && champs.size() == 4 && courante) {
      TValeurStockee v;
      std::string texteValeur;
      if (!Desechapper(champs[1], v.Nom) || !Desechapper(champs[3], texteValeur)) {
        garder();
        continue;
      }
      if (champs[2] == "S") {
        v.Valeur.Genre = TValeurReglage::TGenre::Chaine;
        v.Valeur.Chaine = std::move(texteValeur);
      } else if (champs[2] == "I") {
        int32_t n = 0;
        auto [p, ec] = std::from_chars(texteValeur.data(), texteValeur.data() + texteValeur.size(), n);
        if (ec != std::errc() || p != texteValeur.data() + texteValeur.size()) {
          garder();
          continue;
        }
        v.Valeur.Genre = TValeurReglage::TGenre::Entier;
        v.Valeur.Entier = n;
      } else {
        garder();
        continue;
      }
      courante->Valeurs[Plier(v.Nom)] = std::move(v);
    } else {
      garder();
    }
  }
  return contenu;
}

std::string Ecrire(const TContenu& contenu, TRacineReglages racine) {
  std::string r = kEntete;
  r += "\n";
  r += kCommentaire;
  r += racine == TRacineReglages::Machine ? "machine root" : "user root";
  r += ". Rewritten by the program: edit with care.\n";
  for (const auto& l : contenu.Gardees) r += l + "\n";
  for (const auto& [cleP, cle] : contenu.Cles) {
    r += "K\t" + Echapper(cle.Nom) + "\n";
    for (const auto& [nomP, v] : cle.Valeurs) {
      r += "V\t" + Echapper(v.Nom) + "\t";
      if (v.Valeur.Genre == TValeurReglage::TGenre::Entier) {
        r += "I\t" + std::to_string(v.Valeur.Entier);
      } else {
        r += "S\t" + Echapper(v.Valeur.Chaine);
      }
      r += "\n";
    }
    for (const auto& l : cle.Gardees) r += l + "\n";
  }
  return r;
}

// Reads a root's file; kReglageOk with an empty content when it does not
// exist. Anything but a regular file of at most kTailleMax bytes is refused,
// the bound holding on the bytes read.
int Charger(TRacineReglages racine, TContenu& contenu, std::string* erreur = nullptr) {
  contenu = TContenu();
  std::string texte;
  try {
    if (!LireFichierSiExiste(TMagasinReglages::FichierRacine(racine), texte, kTailleMax)) return kReglageOk;
  } catch (const std::exception& e) {
    if (erreur) *erreur = e.what();
    return kReglageAccesRefuse;
  }
  contenu = Analyser(texte);
  return kReglageOk;
}

// Removes the temporary files that writers killed between naming and
// renaming left beside the file. Called under the root's writer lock: no
// other writer is between those two steps then.
void RetirerTemporairesOrphelins(const std::string& dossier, const std::string& fichier) {
  namespace fs = std::filesystem;
  const std::string prefixe = fs::path(PrefixeTemporaire(fichier)).filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    if (nom.size() > prefixe.size() && nom.compare(0, prefixe.size(), prefixe) == 0) {
      std::error_code ignore;
      fs::remove(it->path(), ignore);
    }
  }
}

// Writers of this process, one at a time (the advisory lock serialises the
// processes).
std::mutex gEcrivains;

// Runs a change of a root's content under the root's writer lock, then
// rewrites the file.
template <class F>
int Modifier(TRacineReglages racine, F&& changement, std::string* erreur) {
  std::lock_guard verrouProcessus(gEcrivains);
  std::string dossier, fichier;
  try {
    dossier = TMagasinReglages::DossierRacine(racine);
    fichier = TMagasinReglages::FichierRacine(racine);
  } catch (const std::exception& e) {
    if (erreur) *erreur = e.what();
    return kReglageAccesRefuse;
  }
  std::error_code ec;
  if (!CreerDossiers(dossier, ec)) {
    if (erreur) *erreur = "cannot create the folder '" + dossier + "': " + ec.message();
    return kReglageAccesRefuse;
  }
  const std::string verrou = fichier + ".lock";
  TDescripteur fdv(::open(verrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fdv) {
    if (erreur) *erreur = "cannot open '" + verrou + "': " + std::strerror(errno);
    return kReglageAccesRefuse;
  }
  while (::flock(fdv.Get(), LOCK_EX) != 0 && errno == EINTR) {
  }
  int statut = kReglageOk;
  try {
    RetirerTemporairesOrphelins(dossier, fichier);
    TContenu contenu;
    std::string raison;
    statut = Charger(racine, contenu, &raison);
    if (statut != kReglageOk) {
      if (erreur) *erreur = "cannot read '" + fichier + "': " + raison;
    } else if (!contenu.Vide && !contenu.EnteteValide) {
      // A file of another version, or no settings file at all: the program's
      // lines must not replace it.
      statut = kReglageErreurEcriture;
      if (erreur)
        *erreur = "'" + fichier + "' does not start with the line \"KCREG<TAB>1\" (it starts with \"" +
                  contenu.PremiereLigne.substr(0, 40) + "\"): not rewritten";
    } else {
      statut = changement(contenu);
      if (statut == kReglageOk) EcrireFichierAtomique(fichier, Ecrire(contenu, racine));
    }
  } catch (const std::exception& e) {
    if (erreur) *erreur = e.what();
    statut = kReglageErreurEcriture;
  }
  ::flock(fdv.Get(), LOCK_UN);
  return statut;
}

}  // namespace

std::string TMagasinReglages::DossierRacine(TRacineReglages racine) {
  if (racine == TRacineReglages::Machine) {
    std::string v = ValeurEnvironnement("KC_REGLAGES_MACHINE");
    return v.empty() ? std::string("/etc/kaleidochrone") : v;
  }
  std::string v = ValeurEnvironnement("KC_REGLAGES_UTILISATEUR");
  if (!v.empty()) return v;
  return DossierUtilisateur("XDG_CONFIG_HOME", ".config") + "/kaleidochrone";
}

std::string TMagasinReglages::FichierRacine(TRacineReglages racine) {
  return DossierRacine(racine) + "/registre.conf";
}

int TMagasinReglages::OuvrirCle(TRacineReglages racine, std::string_view cle) {
  TContenu contenu;
  int s = Charger(racine, contenu);
  if (s != kReglageOk) return s;
  return contenu.Cles.count(Plier(NormaliserCle(cle))) ? kReglageOk : kReglageIntrouvable;
}

int TMagasinReglages::LireValeur(TRacineReglages racine, std::string_view cle, std::string_view nom,
                                 TValeurReglage& valeur) {
  TContenu contenu;
  int s = Charger(racine, contenu);
  if (s != kReglageOk) return s;
  auto c = contenu.Cles.find(Plier(NormaliserCle(cle)));
  if (c == contenu.Cles.end()) return kReglageIntrouvable;
  auto v = c->second.Valeurs.find(Plier(nom));
  if (v == c->second.Valeurs.end()) return kReglageIntrouvable;
  valeur = v->second.Valeur;
  return kReglageOk;
}

std::vector<std::string> TMagasinReglages::NomsValeurs(TRacineReglages racine, std::string_view cle) {
  std::vector<std::string> r;
  TContenu contenu;
  if (Charger(racine, contenu) != kReglageOk) return r;
  auto c = contenu.Cles.find(Plier(NormaliserCle(cle)));
  if (c == contenu.Cles.end()) return r;
  for (const auto& [k, v] : c->second.Valeurs) r.push_back(v.Nom);
  return r;
}

int TMagasinReglages::CreerCle(TRacineReglages racine, std::string_view cle) {
  std::string nom = NormaliserCle(cle);
  if (nom.empty()) return kReglageAccesRefuse;
  TContenu existant;
  if (Charger(racine, existant) == kReglageOk && existant.Cles.count(Plier(nom))) return kReglageOk;
  return Modifier(
      racine,
      [&](TContenu& contenu) {
        TCle& c = contenu.Cles[Plier(nom)];
        if (c.Nom.empty()) c.Nom = nom;
        return kReglageOk;
      },
      nullptr);
}

int TMagasinReglages::EcrireValeur(TRacineReglages racine, std::string_view cle, std::string_view nom,
                                   const TValeurReglage& valeur, std::string* erreur) {
  std::string nomCle = NormaliserCle(cle);
  if (nomCle.empty()) {
    if (erreur) *erreur = "empty key path";
    return kReglageAccesRefuse;
  }
  return Modifier(
      racine,
      [&](TContenu& contenu) {
        TCle& c = contenu.Cles[Plier(nomCle)];
        if (c.Nom.empty()) c.Nom = nomCle;
        TValeurStockee& v = c.Valeurs[Plier(nom)];
        v.Nom = std::string(nom);
        v.Valeur = valeur;
        return kReglageOk;
      },
      erreur);
}

int TMagasinReglages::SupprimerValeur(TRacineReglages racine, std::string_view cle, std::string_view nom) {
  std::string nomCle = NormaliserCle(cle);
  return Modifier(
      racine,
      [&](TContenu& contenu) {
        auto c = contenu.Cles.find(Plier(nomCle));
        if (c == contenu.Cles.end() || c->second.Valeurs.erase(Plier(nom)) == 0) return int(kReglageIntrouvable);
        return int(kReglageOk);
      },
      nullptr);
}

}  // namespace kc::platform
