/*
 * Chooses a language module from the configuration text, refreshes its file over HTTP, loads it
 * and moves the subscribers over to it. A loaded file becomes an entry in a map under a new
 * handle; the subscribers are first asked to prepare for that handle, and once they have all
 * accepted it is attached and they are told to apply it. ModuleDeRessourcesProgramme starts this
 * chain on its first call and afterwards just reports the attached handle. The module map and the
 * attached handle share one lock, while the subscriber list and the cached configuration have
 * none.
 */
#include "app/langue/ChangementDeLangue.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <utility>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Empreintes.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/Chemins.h"
#include "platform/ClientHttp.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

struct TModule {
  std::string Chemin;
  std::string Chaines;
};

// Never destroyed: the end-of-program finalisers (the dictionary's) still
// reach them after the statics are gone.
std::mutex& gVerrouModules = *new std::mutex;
std::map<HMODULE, TModule>& gModules = *new std::map<HMODULE, TModule>;
// Handles start at 2, just after the program's own, and are not reused on release, so a stale
// handle finds nothing rather than another module's text.
HMODULE gProchainModule = kModuleProgramme + 1;
HMODULE gModuleRessources = 0;

// Reads a whole file of at most `max` bytes; false when it cannot be read,
// `tropGros` set when it is larger.
bool LireBorne(const std::string& chemin, size_t max, std::string& octets, bool& tropGros) {
  tropGros = false;
  struct stat st {};
  const std::string linux = platform::CheminLinux(chemin);
  if (::stat(linux.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The size is tested before reading so that a huge file is not brought into memory; a file of
  // exactly `max` bytes is accepted.
  if (static_cast<uint64_t>(st.st_size) > max) {
    tropGros = true;
    return false;
  }
  try {
    octets = platform::LireFichier(linux);
  } catch (const std::exception&) {
    return false;
  }
  if (octets.size() > max) {  // grew since
    tropGros = true;
    octets.clear();
    return false;
  }
  return true;
}

bool FichierExiste(const std::string& chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::CheminLinux(chemin), ec);
}

// The list holds bare pointers and keeps nothing alive, so a subscriber has to leave it before it
// is destroyed.
std::vector<INotifiableChangementDeLangue*>& Abonnes() {
  static auto* abonnes = new std::vector<INotifiableChangementDeLangue*>;  // never destroyed, as above
  return *abonnes;
}

// ConfigLue and ChargeurPasse make the configuration read and the default load happen once;
// DefinirProgramme clears both so that they happen again.
struct TEtatLangue {
  bool ConfigLue = false;
  std::string Config;
  bool ChargeurPasse = false;
  std::string DerniereErreur;
  std::string Dossier;      // test override
  std::string Executable;   // test override
};
TEtatLangue& Etat() {
  static auto* etat = new TEtatLangue;  // never destroyed, as above
  return *etat;
}

// Folds only a to z, independently of the locale; bytes of 0x80 and above must match exactly.
bool EgauxSansCasseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string NomSansDossier(const std::string& chemin) {
  const size_t p = chemin.find_last_of("/\\");
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

}  // namespace

// --- modules ---------------------------------------------------------------

HMODULE TModulesRessources::ChargerCommeDonnees(const std::string& chemin) {
  std::string octets;
  bool tropGros = false;
  // A missing or unreadable file gives 0, which the caller treats as "not loaded"; only an
  // oversized one raises, so that the user gets a reason.
  if (!LireBorne(chemin, kTailleMaxModule, octets, tropGros)) {
    if (tropGros)
      throw Exception(Format(rs::ChangementDeLangue_RS_ModuleTropVolumineux(),
                             {chemin, static_cast<int64_t>(kTailleMaxModule)}));
    return 0;
  }
  std::lock_guard verrou(gVerrouModules);
  const HMODULE h = gProchainModule++;
  gModules[h] = TModule{chemin, std::move(octets)};
  return h;
}

void TModulesRessources::Liberer(HMODULE module) {
  std::lock_guard verrou(gVerrouModules);
  gModules.erase(module);
}

bool TModulesRessources::Ressource(HMODULE module, std::string_view nom, std::string& contenu) {
  if (module == kModuleProgramme) {
    if (nom != "DRC") return false;
    contenu = std::string(CarteChainesRessourcesProgramme());
    return true;
  }
  if (nom != "CHAINES") return false;
  std::lock_guard verrou(gVerrouModules);
  auto it = gModules.find(module);
  if (it == gModules.end()) return false;
  // The text is copied while the lock is held, so the caller's string stays valid if the module is
  // released straight afterwards.
  contenu = it->second.Chaines;
  return true;
}

HMODULE TModulesRessources::ModuleRessources() {
  std::lock_guard verrou(gVerrouModules);
  return gModuleRessources;
}

void TModulesRessources::AttacherModuleRessources(HMODULE module) {
  std::lock_guard verrou(gVerrouModules);
  // Attaching the same handle again must not erase it, hence the second test. Passing 0 releases
  // the attached module and leaves none.
  if (gModuleRessources != 0 && gModuleRessources != module) gModules.erase(gModuleRessources);
  gModuleRessources = module;
}

// --- configuration -----------------------------------------------------------

TConfigurationLng AnalyserConfigurationLng(std::string_view texte) {
  TConfigurationLng c;
  size_t debut = 0;
  while (debut <= texte.size()) {
    size_t fin = texte.find("\r\n", debut);
    if (fin == std::string_view::npos) fin = texte.size();
    const std::string_view ligne = texte.substr(debut, fin - debut);
    const size_t egal = ligne.find('=');
    const std::string_view cle = ligne.substr(0, egal);
    // A line without "=" is skipped, although `cle` then holds the whole line. For example
    // "Defaut=fr.dll", CR LF, "=en.dll" gives the two values fr.dll and en.dll, in that order.
    if (egal != std::string_view::npos && (cle.empty() || cle == "Defaut"))
      c.Defauts.emplace_back(ligne.substr(egal + 1));
    if (fin == texte.size()) break;
    debut = fin + 2;
  }
  // The mark includes the line break before the key, which is why a first line cannot match. The
  // first match wins, and an empty value still sets ACheminMiseAJour.
  static constexpr std::string_view kMarque = "\r\nCheminMiseAJour=";
  const size_t p = texte.find(kMarque);
  if (p != std::string_view::npos) {
    const size_t v = p + kMarque.size();
    size_t fin = texte.find("\r\n", v);
    if (fin == std::string_view::npos) fin = texte.size();
    c.ACheminMiseAJour = true;
    c.CheminMiseAJour = std::string(texte.substr(v, fin - v));
  }
  return c;
}

// --- language change -------------------------------------------------------------

void TChangementDeLangue::AbonnerAuChangementDeLangue(INotifiableChangementDeLangue* notifiable) {
  auto& a = Abonnes();
  // A second subscription of the same pointer is ignored, so a subscriber is asked and told once
  // per change.
  if (std::find(a.begin(), a.end(), notifiable) == a.end()) a.push_back(notifiable);
}

void TChangementDeLangue::DesabonnerDuChangementDeLangue(INotifiableChangementDeLangue* notifiable) {
  auto& a = Abonnes();
  a.erase(std::remove(a.begin(), a.end(), notifiable), a.end());
}

std::string TChangementDeLangue::DossierProgramme() {
  if (!Etat().Dossier.empty()) return Etat().Dossier;
  std::string dossier = platform::CheminExecutable();
  const size_t p = dossier.find_last_of('/');
  dossier = p == std::string::npos ? std::string("./") : dossier.substr(0, p + 1);
  // Win32 is tried before Win64, each once. "/opt/app/Win32/" has 15 characters and the suffix 7,
  // so it is cut to 15 - 7 + 1 = 9: "/opt/app/", the final slash kept.
  for (const char* sous : {"/Win32/", "/Win64/"}) {
    const std::string s = sous;
    if (dossier.size() > s.size() && dossier.compare(dossier.size() - s.size(), s.size(), s) == 0)
      dossier.resize(dossier.size() - s.size() + 1);
  }
  return dossier;
}

std::string TChangementDeLangue::FichierConfiguration() {
  std::string nom = !Etat().Executable.empty() ? Etat().Executable : NomSansDossier(platform::CheminExecutable());
  const size_t point = nom.rfind('.');
  // Only the last extension goes: "prog.exe" gives "prog.lng" and "a.b.exe" gives "a.b.lng". A
  // leading dot does not start an extension, so ".prog" gives ".prog.lng".
  if (point != std::string::npos && point > 0) nom.resize(point);
  return DossierProgramme() + nom + ".lng";
}

void TChangementDeLangue::DefinirProgramme(const std::string& dossier, const std::string& nomExecutable) {
  TEtatLangue& e = Etat();
  // An empty folder or name brings back the one taken from the executable. The subscribers and the
  // attached module are left as they are.
  e.Dossier = dossier.empty() || dossier.back() == '/' ? dossier : dossier + "/";
  e.Executable = nomExecutable;
  e.ConfigLue = false;
  e.Config.clear();
  e.ChargeurPasse = false;
  e.DerniereErreur.clear();
}

const std::string& TChangementDeLangue::ConfigurationLng() {
  TEtatLangue& e = Etat();
  if (!e.ConfigLue) {
    // Set before the read, so a missing or oversized file is not tried again on each call.
    e.ConfigLue = true;
    std::string octets;
    bool tropGros = false;
    e.Config = LireBorne(FichierConfiguration(), kTailleMaxConfigurationLng, octets, tropGros)
                   ? TEncodage::Default()->DepuisOctets(octets)
                   : std::string();
  }
  return e.Config;
}

std::string TChangementDeLangue::NomModulePourLaLocale(bool avecVerifPresenceDll) {
  const std::string& texte = ConfigurationLng();
  if (texte.empty()) return {};
  const TConfigurationLng c = AnalyserConfigurationLng(texte);
  for (const std::string& valeur : c.Defauts) {
    std::string chemin;
    try {
      // A name from the file: it must stay inside the program's folder.
      chemin = platform::JoindreSousRacine(DossierProgramme(), valeur);
    } catch (const std::exception&) {
      continue;
    }
    // The first acceptable value wins. A module absent from the disk is still accepted when an
    // update address is configured, because ChargerModuleDeRessources tries to download it before
    // loading.
    if (!avecVerifPresenceDll || FichierExiste(chemin) || c.ACheminMiseAJour) return chemin;
  }
  throw Exception(rs::ChangementDeLangue_RS_FichierLngIncorrect());
}

void TChangementDeLangue::MettreAJour(const std::string& baseUrl, const std::string& fichierModule) {
  try {
    // Only http and https; the credentials of the address go apart.
    platform::TypeUrlDecomposee u;
    // The file name is joined to baseUrl with nothing in between, so baseUrl has to end with its
    // own separator.
    if (!u.TrySetUrlComplete(baseUrl + NomSansDossier(fichierModule)) ||
        !(EgauxSansCasseAscii(u.Protocole, "http") || EgauxSansCasseAscii(u.Protocole, "https")))
      return;
    platform::TRequeteGet requete;
    // The credentials are moved out of `u` before TryGetUrlComplete rebuilds the address, so that
    // they travel in the request's own fields and not in its URL.
    requete.Utilisateur = std::exchange(u.Identifiant, {});
    requete.MotDePasse = std::exchange(u.MotDePasse, {});
    if (!u.TryGetUrlComplete(requete.Url)) return;
    std::string actuel;
    bool tropGros = false;
    // Without a readable local file of admissible size there is nothing to compare, and the whole
    // module is requested directly.
    if (LireBorne(fichierModule, kTailleMaxModule, actuel, tropGros)) {
      const TypeEmpreinteMD5 md5 = EmpreinteMD5(actuel.data(), actuel.size());
      const std::array<uint8_t, 16> o = md5.Octets();
      const std::string empreinte = OctetsEnHexa(o.data(), o.size());
      platform::TRequeteGet md5Requete = requete;
      md5Requete.Url += ".md5";
      md5Requete.TailleMaxCorps = kTailleMaxEmpreinteDistante;
      const platform::TReponseHttp r = platform::EnvoyerGet(md5Requete);
      // The whole body is compared: a trailing line break counts as a difference.
      if (r.Statut == 200 && EgauxSansCasseAscii(TEncodage::Default()->DepuisOctets(r.Corps), empreinte)) return;
    }
    // Reached when there was no local file to compare, when the digest answer was not 200, or when
    // the digests differ. A digest request that throws ends the refresh instead.
    requete.TailleMaxCorps = kTailleMaxModule;
    const platform::TReponseHttp r = platform::EnvoyerGet(requete);
    // Any status other than 200 leaves the file as it was. The atomic write keeps a failed or
    // interrupted update from leaving a half-written module for the load that follows.
    if (r.Statut == 200) platform::EcrireFichierAtomique(platform::CheminLinux(fichierModule), r.Corps, 0644);
  } catch (...) {
    // The load goes on with whatever file is on disk.
  }
}

bool TChangementDeLangue::ChargerModuleDeRessources(const std::string& fichierRessources) {
  TEtatLangue& e = Etat();
  e.DerniereErreur.clear();
  const TConfigurationLng c = AnalyserConfigurationLng(ConfigurationLng());
  // The refresh comes before the load so that a newly downloaded file is the one read; its failure
  // does not stop the load.
  if (c.ACheminMiseAJour) MettreAJour(c.CheminMiseAJour, fichierRessources);
  HMODULE module = 0;
  try {
    module = TModulesRessources::ChargerCommeDonnees(fichierRessources);
  } catch (const std::exception& ex) {
    e.DerniereErreur = ex.what();
    return false;
  }
  if (module == 0) return false;
  // Iterates over a copy, so a subscriber may subscribe or unsubscribe from inside a call without
  // breaking the loops; the same list is asked and then told.
  const std::vector<INotifiableChangementDeLangue*> abonnes = Abonnes();
  for (INotifiableChangementDeLangue* a : abonnes) {
    if (!a->PreparerChangementDeLangue(module)) {
      // One refusal drops the new module and keeps the old one attached. Subscribers that had
      // already accepted are not told, so PreparerChangementDeLangue must tolerate being called
      // again with no AppliquerChangementDeLangue in between.
      TModulesRessources::Liberer(module);
      return false;
    }
  }
  // Attached before the subscribers are told, so ModuleRessources already answers the new handle
  // during their calls. This also releases the previous module: its text can no longer be read
  // from then on.
  TModulesRessources::AttacherModuleRessources(module);
  for (INotifiableChangementDeLangue* a : abonnes) a->AppliquerChangementDeLangue(module);
  return true;
}

bool TChangementDeLangue::ChargerModuleParDefaut() {
  const std::string nom = NomModulePourLaLocale(true);
  // An empty name means an empty configuration, which is not an error: the program keeps its own
  // texts. A configuration with no usable line raises from NomModulePourLaLocale instead.
  if (nom.empty()) return false;
  return ChargerModuleDeRessources(nom);
}

std::string TChangementDeLangue::DerniereErreur() { return Etat().DerniereErreur; }

HMODULE ModuleDeRessourcesProgramme() {
  TEtatLangue& e = Etat();
  if (!e.ChargeurPasse) {
    // Set before the load, so a failed load is not repeated, and a call made during the load
    // returns at once with whatever is attached at that moment.
    e.ChargeurPasse = true;
    try {
      TChangementDeLangue::ChargerModuleParDefaut();
    } catch (const std::exception& ex) {
      e.DerniereErreur = ex.what();
    }
  }
  return TModulesRessources::ModuleRessources();
}

}  // namespace kc
