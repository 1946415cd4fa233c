// A settings file (".xcfg") of arbitrary bytes, loaded by the settings
// persistence, its version read, a section looked up and written, and the
// document saved and loaded again: what was written must be read back. A file
// that does not load is set aside as "<file>.bad" and the document is empty.
// The same bytes are also read as the unattended server's credentials
// ("PARAMETRESSERVICENT"), and as the web service's settings
// ("PARAMETRESSERVICEWEB", "PARAMETRESPUBLICATIONKC"): nothing raises, the
// values stay within their bounds, and what is saved reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modes/ParametresServiceWeb.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "core/base/Exception.h"
#include "platform/Fichiers.h"

namespace {

// Removed when the process ends (a plain array outlives every destructor run at exit).
char gDossier[] = "/dev/shm/kc_fuzz_xcfgXXXXXX";

std::string Dossier() {
  static const bool cree = [] {
    if (!::mkdtemp(gDossier)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gDossier, ec);
    });
    return true;
  }();
  (void)cree;
  return gDossier;
}

bool MemesOctets(const kc::TypeValeurChiffree& a, const kc::TypeValeurChiffree& b) {
  return a.FValeurChiffree == b.FValeurChiffree && a.FModeComparaison == b.FModeComparaison;
}

void LireParametresServiceNT(const std::string& chemin, const std::string& octets) {
  using namespace kc;
  platform::EcrireFichierAtomique(chemin, octets);
  auto ouvrir = [&] {
    return NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            chemin, Intf<IRecuperateurConfiguration>()),
        kOptionAdresseGeree, std::vector<TGestionnaireInvocateursMultiples*>{}, Intf<IGestionnaireLoginClient>());
  };
  auto lu = ouvrir();
  const std::string adresse = lu->GetAdresseIPServeur();
  const std::string port = lu->GetPortTCPServeur();
  const TypeLoginChiffre login = lu->GetLogin();
  const TypeMotDePasseChiffre motDePasse = lu->GetMotDePasse();
  dynamic_cast<TParametresConnexionServiceNTClient&>(*lu).Sauvegarder();
  auto relu = ouvrir();
  if (relu->GetAdresseIPServeur() != adresse || relu->GetPortTCPServeur() != port ||
      !MemesOctets(relu->GetLogin(), login) || !MemesOctets(relu->GetMotDePasse(), motDePasse))
    std::abort();
}

void LireParametresServiceWeb(const std::string& chemin, const std::string& octets) {
  using namespace kc;
  platform::EcrireFichierAtomique(chemin, octets);
  auto ouvrir = [&] {
    return NouvelleInterface<IGestionParametresServiceWeb, TParametresServiceWeb>(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            chemin, Intf<IRecuperateurConfiguration>()));
  };
  auto lu = ouvrir();
  const std::string port = lu->GetPortIp();
  const int32_t taille = lu->GetTailleLimite();
  if (port.size() > std::max<size_t>(kLongueurMaxPort, 11) || taille < 1 || taille > kTailleLimiteMax) std::abort();
  const int32_t publication = static_cast<TParametresServiceWeb&>(*lu).PublicationAutomatiqueBrute();
  if (publication < 0 || publication > 2) std::abort();
  lu->Sauvegarder();
  auto relu = ouvrir();
  if (relu->GetPortIp() != port || relu->GetTailleLimite() != taille ||
      relu->GetAppliquerTailleLimite() != lu->GetAppliquerTailleLimite() ||
      relu->GetDiffererTraitementSoap() != lu->GetDiffererTraitementSoap() ||
      relu->GetDiffererErreur401() != lu->GetDiffererErreur401() ||
      relu->GetConnexionClose() != lu->GetConnexionClose() ||
      static_cast<TParametresServiceWeb&>(*relu).PublicationAutomatiqueBrute() != publication)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace kc;
  const std::string chemin = Dossier() + "/config.xcfg";
  std::error_code ec;
  LireParametresServiceNT(Dossier() + "/servicent.xcfg",
                          std::string(reinterpret_cast<const char*>(donnees), taille));
  std::filesystem::remove(Dossier() + "/servicent.xcfg.bad", ec);
  LireParametresServiceWeb(Dossier() + "/serviceweb.xcfg",
                           std::string(reinterpret_cast<const char*>(donnees), taille));
  std::filesystem::remove(Dossier() + "/serviceweb.xcfg.bad", ec);
  std::filesystem::remove(chemin + ".bad", ec);
  platform::EcrireFichierAtomique(chemin, std::string(reinterpret_cast<const char*>(donnees), taille));
  TPersistanceParametresApplicatif p(chemin, {});
  TypeVersion v;
  try {
    p.GetVersion(v);
  } catch (const EConvertError&) {
  }
  platform::TNoeudXml racine;
  p.GetRacine(racine);
  if (!racine) std::abort();
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = true;
  if (p.ChercherSection("PARAMETRESCONNEXION", section, version, duModele) && duModele) std::abort();
  p.GetSection("ESSAI", 7, section, true);
  section.SetAttribut("VALEUR", "x<&>\"y");
  if (!p.Enregistrer()) std::abort();
  std::filesystem::remove(chemin + ".bad", ec);  // the input, when it did not load
  TPersistanceParametresApplicatif relu(chemin, {});
  // The section written is the root's last "ESSAI" (the file may hold others).
  platform::TNoeudXml derniere;
  relu.GetRacine(racine);
  for (platform::TNoeudXml n = racine.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == "ESSAI") derniere = n;
  if (!derniere || derniere.Attribut("VERSION") != "7" || derniere.Attribut("VALEUR") != "x<&>\"y") std::abort();
  if (std::filesystem::exists(chemin + ".bad")) std::abort();  // what was saved loads
  return 0;
}
