// "PHO".
#include "netbase/tables/NetTableKC_Photo.h"

#include <filesystem>
#include <system_error>

#include "app/langue/ChainesRessources.h"
#include "model/Eleves.h"
#include "model/services/Eleve_idl.h"
#include "platform/Chemins.h"

namespace kc {

namespace {
constexpr uint32_t kGenrePhotos = 10;
}  // namespace

// A relative root is refused because it would depend on the working directory. The error_code
// overloads keep file system failures from throwing: an old folder that cannot be examined counts
// as absent, and only the rename itself can make the result false.
bool RenommerAncienDossierPhotos(TBaseXi* base) {
  auto* fichiers = TableKC<TXiFichierExterne>(base);
  if (!fichiers) return true;
  const std::string racine = fichiers->GetRepertoireRacinePrincipal(kGenrePhotos);
  if (racine.empty() || !std::filesystem::path(racine).is_absolute()) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path ancien = platform::JoindreSousRacine(racine, rs::NetPhoto_RS_AncienRepertoirePhotos());
  const fs::path nouveau = platform::JoindreSousRacine(racine, rs::ConfigurationFichierExterneKC_RS_RepertoirePhotos());
  if (!fs::is_directory(ancien, ec) || fs::exists(nouveau, ec)) return true;
  fs::rename(ancien, nouveau, ec);
  return !ec;
}

void TNetPhoto::LireEnregistrement(IFormatter* formateur, void* enregistrement) {
  TNetXiKCTypeAncien::LireEnregistrement(formateur, enregistrement);
  const auto& f = *static_cast<const TypeNetPhoto*>(enregistrement);
  Intf<IResultat>& erreurs = FErreurs;
  // The flag is set before the attempt, so a failed rename is reported once and not tried again
  // for each record. The rename precedes the first AffecterPhoto call.
  if (!FDossierTraite) {
    FDossierTraite = true;
    if (!RenommerAncienDossierPhotos(FBaseXiKC))
      ErreurConversionDeserialisation(erreurs, rs::NetPhoto_RS_RenommageImpossible());
  }
  const uint32_t eleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, false, nullptr, erreurs);
  const uint32_t photo =
      ResoudreReference(TableKC<TXiFichierExterne>(FBaseXiKC), f.IdentFichierExterne, false, nullptr, erreurs);
  if (eleve == 0 || photo == 0) return;
  Intf<IServiceEleve> service = ServiceBase<IServiceEleve>(FBaseXiKC);
  if (!service) return;
  // A refusal by the service costs this one photo: it is noted and the reading of the section goes
  // on.
  try {
    service->AffecterPhoto(eleve, photo);
  } catch (const std::exception& ex) {
    ErreurConversionDeserialisation(erreurs, ex.what());
  }
}

// Errors gathered record by record in FErreurs are attached here: they become the report if there
// is none yet, else they are added to it. Clearing the field afterwards keeps a second call from
// adding them twice.
void TNetPhoto::ApresLecture(Intf<IResultat>& erreurs) {
  TNetXiKCTypeAncien::ApresLecture(erreurs);
  if (!FErreurs) return;
  if (!erreurs)
    erreurs = FErreurs;
  else
    erreurs->AjouterResultat(FErreurs.get());
  FErreurs = nullptr;
}

TNetXi* TInstanciateurPhoto::Instancier(TNetBaseTrans& base) {
  // A base without a file version is judged by its current version. The comparison is strict: 10.9
  // registers the table, 11.0.0 gets a null pointer.
  TypeVersion version = base.GetVersionFichier();
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  if (!(version < TypeVersion{11, 0, 0})) return nullptr;
  TDeclarationTable d;
  d.Tag = "PHO";
  d.Courant = FabriqueNetXi<TNetPhoto>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return kc::Instancier(base, d);
}

}  // namespace kc
