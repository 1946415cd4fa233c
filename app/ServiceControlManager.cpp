/*
 * Manages the program's services as systemd units: it writes and reads unit files in one folder
 * and runs systemctl for the rest. Titles, descriptions and command lines come from the unit file,
 * while the running state and start mode come from the output of systemctl show, translated into
 * numeric codes. The folder and the command runner sit in one shared environment that can be
 * replaced, and the static methods work through it. Identifiers are checked before they become a
 * path or an argument, and changed unit files are followed by a daemon reload.
 */
#include "app/ServiceControlManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "app/Dossiers.h"
#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "platform/Casse.h"
#include "platform/Collation.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

constexpr size_t kTailleUniteMax = 64 * 1024;
constexpr size_t kLignesShowMax = 64;
constexpr size_t kLigneShowMax = 4096;
constexpr const char* kCompteParDefaut = "kaleidochrone";

// The environment is built on first use and always gets a command runner, which Commandes()
// dereferences without a test. Nothing here locks it, so replace it before other threads use the
// class.
TServiceControlManager::TEnvironnement& Env() {
  static TServiceControlManager::TEnvironnement env;
  if (!env.Commandes) env.Commandes = std::make_shared<platform::TCommandesSysteme>();
  return env;
}

platform::ICommandesSysteme& Commandes() { return *Env().Commandes; }

// Only the exit status is kept; callers take 0 as success.
int Executer(const std::vector<std::string>& argv) {
  std::string sortie;
  return Commandes().Executer(argv, sortie);
}

std::string NomUnite(const std::string& ident) { return ident + ".service"; }

// Unit names: letters, digits and ":-_.@", at most 255 characters with the suffix.
bool IdentifiantValide(const std::string& ident) {
  // The 8 is the length of ".service": an identifier of 247 characters passes, one of 248 does
  // not.
  if (ident.empty() || ident.size() + 8 > 255) return false;
  // Without a slash in the allowed set, an identifier cannot lead CheminUnite out of the unit
  // folder.
  return std::all_of(ident.begin(), ident.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '-' ||
           c == '_' || c == '.' || c == '@';
  });
}

std::string CheminUnite(const std::string& ident) { return Env().DossierUnites + "/" + NomUnite(ident); }

// The properties of `systemctl show`, one "Name=value" per line; lines and
// their number bounded.
std::map<std::string, std::string> Proprietes(const std::string& ident) {
  std::map<std::string, std::string> r;
  std::string sortie;
  // The "--" ends the options, so that an identifier starting with a dash is still read as a unit
  // name. A failed command gives an empty map, which EtatDepuis turns into the unknown state and
  // ModeDepuis into 5.
  if (Commandes().Executer({"systemctl", "show", "--property=LoadState,ActiveState,SubState,UnitFileState,"
                                                 "ExecMainStatus",
                            "--", NomUnite(ident)},
                           sortie) != 0)
    return r;
  size_t debut = 0, lignes = 0;
  while (debut < sortie.size() && lignes < kLignesShowMax) {
    size_t fin = sortie.find('\n', debut);
    if (fin == std::string::npos) fin = sortie.size();
    // Only the kept part of a long line is cut; the next search still starts after its real end.
    std::string_view ligne(sortie.data() + debut, std::min(fin - debut, kLigneShowMax));
    const size_t egal = ligne.find('=');
    // The split is at the first equals sign, so a value may hold others. A line without one is
    // skipped, and the first of two equal names wins.
    if (egal != std::string_view::npos) r.emplace(std::string(ligne.substr(0, egal)), std::string(ligne.substr(egal + 1)));
    debut = fin + 1;
    ++lignes;
  }
  return r;
}

uint32_t EtatDepuis(const std::map<std::string, std::string>& p) {
  auto it = p.find("ActiveState");
  if (it == p.end()) return kEtatServiceInconnu;
  const std::string& a = it->second;
  if (a == "active") return kEtatServiceDemarre;
  if (a == "activating") return kEtatServiceDemarrageEnCours;
  if (a == "deactivating") return kEtatServiceArretEnCours;
  if (a == "reloading") return kEtatServiceRedemarrageEnCours;
  // A failed unit counts as stopped, since no process runs for it any more.
  if (a == "inactive" || a == "failed") {
    auto l = p.find("LoadState");
    // A stopped unit whose file is gone is no longer registered.
    if (l != p.end() && l->second == "not-found") return kEtatServiceInconnu;
    return kEtatServiceArrete;
  }
  return kEtatServiceInconnu;
}

// Gives the start mode in the numbers that TexteModeDemarrage reads: 2 automatic, 3 manual, 4
// disabled. Any other word, such as "static", gives 5, which has no text.
uint32_t ModeDepuis(const std::map<std::string, std::string>& p) {
  auto it = p.find("UnitFileState");
  if (it == p.end()) return 5;
  const std::string& m = it->second;
  if (m == "enabled" || m == "enabled-runtime") return 2;
  if (m == "disabled") return 3;
  if (m == "masked" || m == "masked-runtime") return 4;
  return 5;
}

bool EtatEnAttente(uint32_t etat) {
  return etat == kEtatServiceDemarrageEnCours || etat == kEtatServiceArretEnCours ||
         etat == kEtatServiceRedemarrageEnCours;
}

// The path must be absolute. Quotes are refused because LigneAffichee adds its own without
// escaping and ExecutableDe stops at the next one.
bool CheminExecutableValide(const std::string& chemin) {
  if (chemin.empty() || chemin[0] != '/') return false;
  return std::none_of(chemin.begin(), chemin.end(), [](char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

// The command line as it is shown: the executable quoted, then the arguments
// (quoted when they hold a blank).
std::string LigneAffichee(const std::vector<std::string>& mots) {
  std::string r;
  for (size_t i = 0; i < mots.size(); ++i) {
    if (i) r += ' ';
    if (i == 0 || mots[i].find_first_of(" \t") != std::string::npos)
      r += "\"" + mots[i] + "\"";
    else
      r += mots[i];
  }
  return r;
}

// The executable of a shown command line: its quoted part, or the whole line.
std::string ExecutableDe(const std::string& ligne) {
  if (!ligne.empty() && ligne[0] == '"') {
    const size_t fin = ligne.find('"', 1);
    // For "/a" in quotes followed by arguments, the closing quote is at index 3, so 2 characters
    // are taken from index 1. Without a closing quote the rest of the line is taken.
    return ligne.substr(1, fin == std::string::npos ? std::string::npos : fin - 1);
  }
  return ligne;
}

// The file is replaced in one step, so systemd does not read a half-written unit. Callers catch
// the exception of a failed write and return false.
void EcrireUnite(const std::string& ident, const std::string& texte) {
  platform::EcrireFichierAtomique(CheminUnite(ident), texte, 0644);
}

bool Recharger() { return Executer({"systemctl", "daemon-reload"}) == 0; }

}  // namespace

// A reason numbered 3 gives 1002; the unspecified reason gives 0.
uint32_t CodeSortieSpecifique(TypeRaisonArretServiceNT raison) {
  return raison == RA_NonSpecifiee ? 0 : 1000 + static_cast<uint32_t>(raison) - 1;
}

// Uses a base of 100 because a process exit status keeps only 8 bits: reason 3 gives 102, whereas
// 1002 would arrive as 234.
int CodeSortieProcessus(TypeRaisonArretServiceNT raison) {
  return raison == RA_NonSpecifiee ? 0 : 100 + static_cast<int>(raison) - 1;
}

// Replacing the environment can destroy the previous command runner, so no other method may still
// be using the reference it got from Commandes().
void TServiceControlManager::DefinirEnvironnement(TEnvironnement environnement) {
  if (!environnement.Commandes) environnement.Commandes = std::make_shared<platform::TCommandesSysteme>();
  Env() = std::move(environnement);
}

void TServiceControlManager::RetablirEnvironnement() { DefinirEnvironnement(TEnvironnement{}); }

const TServiceControlManager::TEnvironnement& TServiceControlManager::Environnement() { return Env(); }

// The machine setting is used only when it is a non-empty string made of the characters allowed in
// identifiers, because the name goes into the unit text and into command arguments; otherwise the
// default account applies.
std::string TServiceControlManager::CompteService() {
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, "SOFTWARE\\Norvel\\ServiceWeb",
                                             "CompteService", v) == platform::kReglageOk &&
      v.Genre == platform::TValeurReglage::TGenre::Chaine && !v.Chaine.empty() && IdentifiantValide(v.Chaine))
    return v.Chaine;
  return kCompteParDefaut;
}

// InstallerServiceNT creates these folders and TexteUnite opens them for writing, so both must
// take the list from here.
std::vector<std::string> TServiceControlManager::DossiersEcriture(const std::string& compte) {
  return {TDossierSpecial::RacineTousUtilisateurs() + "/Norvel",
          platform::TMagasinReglages::DossierRacine(platform::TRacineReglages::Machine), "/var/lib/" + compte};
}

std::string TServiceControlManager::TexteUnite(const std::string& titre, const std::string& description,
                                               const std::string& executable,
                                               const std::string& parametresLigneDeCommande,
                                               const std::vector<std::string>& dependances, const std::string& compte) {
  // The refusals throw, and InstallerServiceNT builds the text first, so a refused value leaves
  // the system unchanged.
  if (!CheminExecutableValide(executable))
    throw EErreurService("chemin d'exécutable refusé pour un service : " + executable);
  if (!IdentifiantValide(compte)) throw EErreurService("compte de service refusé : " + compte);
  std::string apres, veut;
  for (const std::string& d : dependances) {
    if (d.empty()) continue;
    std::string unite;
    // "HTTP" is not treated as a unit name but as a need for the network. The list "HTTP", "sql"
    // gives "network-online.target sql.service" once the leading blank is dropped.
    if (d == "HTTP")
      unite = "network-online.target";
    else if (IdentifiantValide(d))
      unite = NomUnite(d);
    else
      throw EErreurService("dépendance refusée pour un service : " + d);
    apres += " " + unite;
  }
  std::string t = "[Unit]\n";
  // The prefix is what ListerServicesNorvel looks for; a unit whose title lacks it is not listed.
  t += "Description=" + platform::TexteSystemd(kPrefixeTitreServiceNorvel + titre) + "\n";
  // systemd ignores keys starting with X-, so this line only serves GetInfosServiceNT and
  // ChangerDescriptionServiceNT.
  t += "X-Description=" + platform::TexteSystemd(description) + "\n";
  // After only sets the order and Wants only pulls the units in, so both are needed. With Wants,
  // the service still starts when a dependency fails.
  if (!apres.empty()) t += "After=" + apres.substr(1) + "\nWants=" + apres.substr(1) + "\n";
  // With notify, the unit stays "activating" until the program reports that it is ready, which is
  // the pending state ChangerEtatServiceNT waits on.
  t += "\n[Service]\nType=notify\n";
  std::string ligne = platform::MotCommandeSystemd(executable);
  // The parameters are split first so that each argument is encoded as a word of its own.
  for (const std::string& a : platform::SeparerArguments(parametresLigneDeCommande))
    ligne += " " + platform::MotCommandeSystemd(a);
  ligne += " " + platform::MotCommandeSystemd("-svc");
  t += "ExecStart=" + ligne + "\n";
  // The group has the account's name, as useradd creates it with --user-group.
  t += "User=" + compte + "\nGroup=" + compte + "\n";
  // The strict setting makes nearly the whole file system read-only for the service, so a folder
  // it must write to has to appear in ReadWritePaths below.
  t += "ProtectSystem=strict\nProtectHome=true\nPrivateTmp=true\nNoNewPrivileges=true\n";
  // Lets the service listen on ports below 1024 without running as root.
  t += "AmbientCapabilities=CAP_NET_BIND_SERVICE\n";
  std::string ecriture;
  // The leading dash tells systemd to ignore a path that does not exist; without it a missing
  // folder would keep the service from starting.
  for (const std::string& d : DossiersEcriture(compte)) ecriture += " " + platform::MotCheminSystemd("-" + d);
  t += "ReadWritePaths=" + ecriture.substr(1) + "\n";
  // The program raises its soft descriptor limit to this one at start.
  t += "LimitNOFILE=65536\n";
  // An exit status of 0 is not followed by a restart, so CodeSortieProcessus lets an unspecified
  // reason end the service for good, while its other codes bring it back after 60 seconds.
  t += "Restart=on-failure\nRestartSec=60\n";
  t += "\n[Install]\nWantedBy=multi-user.target\n";
  return t;
}

bool TServiceControlManager::InstallerServiceNT(const std::string& identifiant, const std::string& titre,
                                                const std::string& description, const std::string& executable,
                                                const std::string& parametresLigneDeCommande,
                                                const std::string& /*groupe*/,
                                                const std::vector<std::string>& dependances) {
  if (!IdentifiantValide(identifiant)) return false;
  const std::string compte = CompteService();
  std::string texte;
  try {
    texte = TexteUnite(titre, description, executable, parametresLigneDeCommande, dependances, compte);
  } catch (const EErreurService&) {
    return false;
  }
  platform::ICommandesSysteme& c = Commandes();
  // The account comes before the folders, since install needs an existing owner and group.
  if (!c.CompteExiste(compte) &&
      Executer({"useradd", "--system", "--user-group", "--home-dir", "/var/lib/" + compte, "--create-home",
                "--shell", "/usr/sbin/nologin", "--", compte}) != 0)
    return false;
  for (const std::string& d : DossiersEcriture(compte)) {
    std::error_code ec;
    // A folder already there keeps its owner and mode.
    if (!std::filesystem::exists(d, ec) &&
        Executer({"install", "-d", "-m", "0750", "-o", compte, "-g", compte, "--", d}) != 0)
      return false;
  }
  try {
    EcrireUnite(identifiant, texte);
  } catch (const std::exception&) {
    return false;
  }
  // The reload makes systemd take in the new file before the unit is enabled. The service is
  // enabled for the next boot but not started.
  return Recharger() && Executer({"systemctl", "enable", "--", NomUnite(identifiant)}) == 0;
}

// Does nothing: load-order groups have no use here, and InstallerServiceNT ignores its group as
// well.
void TServiceControlManager::ModifierGroupeRegistre(const std::string& /*groupe*/) {}

bool TServiceControlManager::DesinstallerServiceNT(const std::string& identService) {
  if (!IdentifiantValide(identService) || !ServiceNTEstInstalle(identService)) return false;
  // Must run while the file still exists, since its Install section tells systemctl which links to
  // remove. A running service is not stopped.
  Executer({"systemctl", "disable", "--", NomUnite(identService)});
  std::error_code ec;
  if (!std::filesystem::remove(CheminUnite(identService), ec) || ec) return false;
  Recharger();
  return true;
}

bool TServiceControlManager::ServiceNTEstInstalle(const std::string& identService) {
  std::error_code ec;
  // Looks only in the configured folder, so a unit that systemd knows from elsewhere counts as not
  // installed.
  return IdentifiantValide(identService) && std::filesystem::is_regular_file(CheminUnite(identService), ec);
}

uint32_t TServiceControlManager::EtatDuServiceNT(const std::string& identService) {
  if (!IdentifiantValide(identService)) return kEtatServiceInconnu;
  return EtatDepuis(Proprietes(identService));
}

// On entry nouvelEtat is the request (0 uninstall, 1 stop, 4 start); once the request is accepted
// it receives the state actually reached. The result is true only when the two are equal. A
// refused request leaves nouvelEtat as it was.
bool TServiceControlManager::ChangerEtatServiceNT(const std::string& identService, uint32_t& nouvelEtat,
                                                  uint32_t& codeSortieSpecifique) {
  codeSortieSpecifique = 0;
  if (!IdentifiantValide(identService)) return false;
  bool accepte = false;
  switch (nouvelEtat) {
    case 0: accepte = DesinstallerServiceNT(identService); break;
    // With --no-block systemctl returns once the job is queued, so the waiting is done by the loop
    // below.
    case 1: accepte = Executer({"systemctl", "stop", "--no-block", "--", NomUnite(identService)}) == 0; break;
    case 4: accepte = Executer({"systemctl", "start", "--no-block", "--", NomUnite(identService)}) == 0; break;
    default: return false;
  }
  if (!accepte) return false;
  platform::ICommandesSysteme& c = Commandes();
  // The limit runs from the last progress, not from the start: a sub-state change seen after 8
  // seconds allows 10 more.
  const auto permis = std::chrono::milliseconds(10000);
  // Gives the queued job time to leave the old state before the first reading.
  c.Patienter(std::chrono::milliseconds(1000));
  auto p = Proprietes(identService);
  uint32_t etat = EtatDepuis(p);
  std::string sousEtat = p["SubState"];
  auto progres = c.Maintenant();
  while (EtatEnAttente(etat)) {
    c.Patienter(std::chrono::milliseconds(1000));
    p = Proprietes(identService);
    etat = EtatDepuis(p);
    // No check point here: a change of the sub-state counts as progress.
    if (p["SubState"] != sousEtat) {
      sousEtat = p["SubState"];
      progres = c.Maintenant();
    } else if (c.Maintenant() - progres > permis) {
      // The state is still pending here and is reported as such, so the call returns false.
      break;
    }
  }
  // The request is saved because the next line overwrites it.
  const uint32_t demande = nouvelEtat;
  nouvelEtat = etat;
  if (demande == 4 && etat != kEtatServiceDemarre) {
    uint32_t code = 0;
    const std::string& s = p["ExecMainStatus"];
    // Nine digits at most, so the largest value, 999999999, fits in 32 bits. "203" builds up as 2,
    // 20, 203; an empty value gives 0.
    for (char ch : s.substr(0, 9)) {
      if (ch < '0' || ch > '9') break;
      code = code * 10 + static_cast<uint32_t>(ch - '0');
    }
    codeSortieSpecifique = code;
  }
  return etat == demande;
}

bool TServiceControlManager::ChangerDescriptionServiceNT(const std::string& identService,
                                                         const std::string& description) {
  if (!ServiceNTEstInstalle(identService)) return false;
  std::string texte;
  try {
    texte = platform::LireFichier(CheminUnite(identService), kTailleUniteMax);
  } catch (const std::exception&) {
    return false;
  }
  std::string nouveau;
  bool remplace = false;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string ligne = texte.substr(debut, fin - debut);
    // Searching backwards from position 0 can match only at the start of the line. Only the first
    // such line is replaced; the others are copied.
    if (!remplace && ligne.rfind("X-Description=", 0) == 0) {
      ligne = "X-Description=" + platform::TexteSystemd(description);
      remplace = true;
    }
    nouveau += ligne + "\n";
    debut = fin + 1;
  }
  // A unit without this line is left unwritten instead of gaining one.
  if (!remplace) return false;
  try {
    EcrireUnite(identService, nouveau);
  } catch (const std::exception&) {
    return false;
  }
  Recharger();
  return true;
}

// The result is built in a local value and moved out at the end, so a false return leaves infos
// untouched.
bool TServiceControlManager::GetInfosServiceNT(const std::string& identifiantServiceNT, TypeInfosServiceNT& infos) {
  if (!IdentifiantValide(identifiantServiceNT)) return false;
  std::string texte;
  try {
    texte = platform::LireFichier(CheminUnite(identifiantServiceNT), kTailleUniteMax);
  } catch (const std::exception&) {
    return false;
  }
  TypeInfosServiceNT r;
  r.Ident = identifiantServiceNT;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string_view ligne(texte.data() + debut, fin - debut);
    debut = fin + 1;
    auto valeur = [&](std::string_view cle) -> std::optional<std::string_view> {
      // The key must start the line, so "X-Description=" is not mistaken for "Description=".
      if (ligne.substr(0, cle.size()) != cle) return std::nullopt;
      return ligne.substr(cle.size());
    };
    if (auto v = valeur("Description="))
      r.Titre = platform::LireTexteSystemd(*v);
    else if (auto v = valeur("X-Description="))
      r.Description = platform::LireTexteSystemd(*v);
    else if (auto v = valeur("ExecStart=")) {
      auto mots = platform::LireMotsSystemd(*v);
      // A command line that cannot be split fails the whole call, and ListerServicesNorvel then
      // skips the unit.
      if (!mots) return false;
      r.Executable = LigneAffichee(*mots);
    }
  }
  auto p = Proprietes(identifiantServiceNT);
  r.Etat = EtatDepuis(p);
  r.ModeDemarrage = ModeDepuis(p);
  infos = std::move(r);
  return true;
}

std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesNorvel(const std::string& critereTitre,
                                                                             const std::string& fichierExe) {
  std::vector<TypeInfosServiceNT> liste;
  std::vector<std::string> noms;
  std::error_code ec;
  // With the error code a missing or unreadable folder ends the loop without an exception, and the
  // names found so far are kept.
  for (std::filesystem::directory_iterator it(Env().DossierUnites, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    if (nom.size() > 8 && nom.compare(nom.size() - 8, 8, ".service") == 0 && it->is_regular_file(ec))
      noms.push_back(nom.substr(0, nom.size() - 8));
  }
  // Directory order is not fixed; sorting makes the order of equal titles repeatable. As each is
  // inserted before its equals, identifiers a and b with the same title are listed b, then a.
  std::sort(noms.begin(), noms.end());
  const std::string exeCherche = platform::MajusculesSimples(fichierExe);
  for (const std::string& ident : noms) {
    TypeInfosServiceNT infos;
    if (!GetInfosServiceNT(ident, infos)) continue;
    if (infos.Titre.rfind(kPrefixeTitreServiceNorvel, 0) != 0) continue;
    if (!critereTitre.empty() && infos.Titre.find(critereTitre) == std::string::npos) continue;
    // The file name is compared as a prefix with case ignored, so a folder path selects every
    // executable below it.
    if (!fichierExe.empty() && platform::MajusculesSimples(ExecutableDe(infos.Executable)).rfind(exeCherche, 0) != 0)
      continue;
    // Before the first one listed whose title is equal or greater, case ignored.
    auto place = std::find_if(liste.begin(), liste.end(), [&](const TypeInfosServiceNT& s) {
      return platform::ComparerTextes(platform::TForceCollation::Secondaire, s.Titre, infos.Titre) >= 0;
    });
    liste.insert(place, std::move(infos));
  }
  return liste;
}

bool TServiceControlManager::IlExisteUnServiceNorvel(const std::string& critereTitre, const std::string& fichierExe) {
  return !ListerServicesNorvel(critereTitre, fichierExe).empty();
}

void TServiceControlManager::DesinstallerServicesNorvel(const std::string& critereTitre, std::string& message) {
  // The list is complete before the first removal, so deleting unit files does not disturb the
  // loop.
  for (const TypeInfosServiceNT& s : ListerServicesNorvel(critereTitre, "")) {
    DesinstallerServiceNT(s.Ident);
    Commandes().Patienter(std::chrono::milliseconds(1000));
    std::string texte;
    // The result of the removal is not used; the state read after the pause chooses the text, and
    // a service still running is reported as such.
    switch (EtatDuServiceNT(s.Ident)) {
      case 0: texte = rs::ServiceControlManager_RS_Supprime(); break;
      case 1: texte = rs::ServiceControlManager_RS_SupprimeArrete(); break;
      case 2: texte = rs::ServiceControlManager_RS_SupprimeDemarrage(); break;
      case 3: texte = rs::ServiceControlManager_RS_SupprimeArret(); break;
      case 4: texte = rs::ServiceControlManager_RS_SupprimeLance(); break;
      case 5: texte = rs::ServiceControlManager_RS_SupprimeRedemarrage(); break;
      case 6: texte = rs::ServiceControlManager_RS_SupprimeVaEtreSuspendu(); break;
      case 7: texte = rs::ServiceControlManager_RS_SupprimeSuspendu(); break;
      default: continue;
    }
    // Text already in message is kept, and each new line is added after it.
    if (!message.empty()) message += "\r\n";
    message += Format(texte, {s.Titre});
  }
}

std::string TServiceControlManager::TexteEtat(uint32_t etat) {
  switch (etat) {
    case 1: return rs::ServiceControlManager_RS_EtatArrete();
    case 2: return rs::ServiceControlManager_RS_EtatDemarrageEnCours();
    case 3: return rs::ServiceControlManager_RS_EtatArretEnCours();
    case 4: return rs::ServiceControlManager_RS_EtatDemarre();
    case 5: return rs::ServiceControlManager_RS_EtatRedemarrageEnCours();
    case 6: return rs::ServiceControlManager_RS_EtatVaEtreSuspendu();
    case 7: return rs::ServiceControlManager_RS_EtatSuspendu();
    // State 0 and unknown numbers have no text.
    default: return {};
  }
}

std::string TServiceControlManager::TexteModeDemarrage(uint32_t mode) {
  switch (mode) {
    // ModeDepuis yields 2 to 5; 0 and 1 are accepted too and read as automatic.
    case 0:
    case 1:
    case 2: return rs::ServiceControlManager_RS_DemarrageAutomatique();
    case 3: return rs::ServiceControlManager_RS_DemarrageManuel();
    case 4: return rs::ServiceControlManager_RS_DemarrageDesactive();
    default: return {};
  }
}

}  // namespace kc
