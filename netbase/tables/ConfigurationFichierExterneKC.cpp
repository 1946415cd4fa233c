// The external-file configuration of the product.
#include "netbase/tables/ConfigurationFichierExterneKC.h"

#include "app/langue/ChainesRessources.h"
#include "core/settings/Path.h"
#include "platform/Environnement.h"

namespace kc {

// Maps each kind code of external file to a root folder and a subfolder, held in an association
// that owns the descriptions. Initialiser derives the roots from the base file's path and the
// program's folder, then builds and stores one description per kind. The instantiator only creates
// the configuration, so Initialiser must be called before any kind can be looked up.
TConfigurationFichierExterne::TConfigurationFichierExterne(TBaseXi* base)
    : TImplemente(true), FBaseXiKC(base), FGenres(Nouveau<TAssociationCardinalObjet>(true, true)) {}

const TInfosGenreFichierExterne* TConfigurationFichierExterne::GetInfosGenre(uint32_t genre) {
  return dynamic_cast<const TInfosGenreFichierExterne*>(FGenres->GetValeur(genre));
}

void TConfigurationFichierExterne::AjouterInfosGenre(TPossede<TInfosGenreFichierExterne> infos) {
  // The code is read while infos still owns the object; release() then hands it to the
  // association.
  const uint32_t genre = static_cast<uint32_t>(infos->FGenre);
  FGenres->SetValeur(genre, static_cast<TObjet*>(infos.release()));
}

void TConfigurationFichierExterneKC::DefinirRepertoiresRacines(const std::string& cheminBase) {
  const size_t separateur = cheminBase.find_last_of('/');
  const std::string dossier = separateur == std::string::npos ? std::string() : cheminBase.substr(0, separateur + 1);
  std::string nom = separateur == std::string::npos ? cheminBase : cheminBase.substr(separateur + 1);
  // Only the last extension goes, then the outer spaces: "/d/ Plan.v2.kal" gives " Plan.v2", then
  // "/d/Plan.v2". A path without a slash gives a relative folder.
  const size_t point = nom.find_last_of('.');
  if (point != std::string::npos) nom.resize(point);
  size_t debut = 0, fin = nom.size();
  while (debut < fin && nom[debut] == ' ') ++debut;
  while (fin > debut && nom[fin - 1] == ' ') --fin;
  FRepertoireBase = dossier + nom.substr(debut, fin - debut);
  FRepertoireApplication = CheminProgramme();
}

void TConfigurationFichierExterneKC::Initialiser(const std::string& cheminBase) {
  // The roots must be set first, because the loop copies them into each description.
  DefinirRepertoiresRacines(cheminBase);
  struct Genre {
    int32_t code;
    std::string sousRepertoire;
  };
  const Genre genres[] = {{1, rs::ConfigurationFichierExterneKC_RS_DocJointNomRepartoire()},
                          {2, rs::ConfigurationFichierExterneKC_RS_LettreTypeNomRepartoire()},
                          {3, rs::ConfigurationFichierExterneKC_RS_CourrierEnvoyeNomRepartoire()},
                          {4, rs::ConfigurationFichierExterneKC_RS_RepertoireFormatImpression()},
                          {5, ""},
                          {8, rs::ConfigurationFichierExterneKC_RS_RepertoireRapportDImport()},
                          {9, rs::ConfigurationFichierExterneKC_RS_RepertoireDocumentDeStage()},
                          {10, rs::ConfigurationFichierExterneKC_RS_RepertoirePhotos()},
                          {11, rs::ConfigurationFichierExterneKC_RS_LettreTypeOriginaux()}};
  for (const Genre& g : genres) {
    TPossede<TInfosGenreFichierExterne> infos(Nouveau<TInfosGenreFichierExterne>());
    infos->FGenre = g.code;
    // Kind 11 alone starts from the program's folder. Kind 5 has an empty subfolder, so it
    // designates the base folder itself.
    infos->FRepertoireRacinePrincipal = g.code == 11 ? FRepertoireApplication : FRepertoireBase;
    infos->FSousRepertoireGenre = g.sousRepertoire;
    // $KC_DOSSIER_ORIGINAUX moves the program's folder of original letter
    // templates (an installation's choice, and the tests' temporary folder).
    if (g.code == 11) {
      const std::string originaux = platform::ValeurEnvironnement("KC_DOSSIER_ORIGINAUX");
      // The variable names the complete folder, so the subfolder is cleared: "/tmp/orig" is used
      // as it stands. Unset or empty, the default remains.
      if (!originaux.empty()) {
        infos->FRepertoireRacinePrincipal = originaux;
        infos->FSousRepertoireGenre.clear();
      }
    }
    // The hook sees the finished fields, and must run before the move, which leaves infos empty.
    CompleterInfosGenre(*infos);
    AjouterInfosGenre(std::move(infos));
  }
}

std::string TConfigurationFichierExterneKC::GetRepertoireTransactions() {
  // Relies on FRepertoireBase, so the roots must have been defined beforehand.
  return TPath::Make(FRepertoireBase, "_SysTransaction", true);
}

Intf<IConfigurationFichierExterne> TInstanciateurConfigurationFichierExterneKC::CreerConfiguration() {
  return NouvelleInterface<IConfigurationFichierExterne, TConfigurationFichierExterneKC>(FBaseXiKC);
}

}  // namespace kc
