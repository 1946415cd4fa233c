/*
 * Computes the default archive settings of a base and copies them into the parameter block,
 * including a folder derived from the extension registry or the base's own path.
 */
#include "model/ParametresArchivage.h"

#include "core/object/DictionnaireExtensions.h"
#include "core/settings/Path.h"
#include "model/Horloge.h"

namespace kc {

void TParametresCPArchivage::ValeursParDefaut(bool avecDateFuture, TypeParametresArchivage& record) {
  record = TypeParametresArchivage();
  record.ArchivageActif = true;
  record.OptionsArchivage = TypeOptionsArchivage{oaQuotidien};
  // The value is a fraction of a day: 24 h / 3 = 08:00. It is added to today's date below.
  record.HeureArchivage = TDateTime(1.0 / 3.0);
  record.NombreArchivesMax = 15;
  record.RepertoireArchivage = RepertoireParDefaut();
  record.DateProchainArchivage = TDateTime(AujourdhuiModele().Valeur() + record.HeureArchivage.Valeur());
  // At 10:00, today's 08:00 is past and moves to tomorrow; at 07:00 it stays today.
  if (avecDateFuture && record.DateProchainArchivage < MaintenantModele())
    record.DateProchainArchivage = TDateTime(record.DateProchainArchivage.Valeur() + 1);
}

void TParametresCPArchivage::InitialiserValeurs() {
  _TParametresArchivage::InitialiserValeurs();
  TypeParametresArchivage r;
  // ValeursParDefaut is virtual, so defaults overridden in a derived class reach the fields too.
  // With false, the next archiving date may already be past.
  ValeursParDefaut(false, r);
  FArchivageActif = r.ArchivageActif;
  FOptionsArchivage = r.OptionsArchivage;
  FHeureArchivage = r.HeureArchivage;
  FNombreArchivesMax = r.NombreArchivesMax;
  FRepertoireArchivage = r.RepertoireArchivage;
  FDateProchainArchivage = r.DateProchainArchivage;
  FAvecPhoto = r.AvecPhoto;
  FAvecDocJoint = r.AvecDocJoint;
  FAvecLettreType = r.AvecLettreType;
}

std::string RepertoireRacine(TParametresBase& bloc, const std::string& nom) {
  std::string dossier;
  Intf<IGestionnaireRepertoire> gestionnaire;
  if (TSingletonDictionnaireExtensions::TryGet(gestionnaire)) dossier = gestionnaire->GetRepertoire(nom);
  // The base's path is used only if no manager is registered or it returned an empty folder.
  if (dossier.empty() && bloc.Persistance()) dossier = DossierDuChemin(bloc.Persistance()->GetNomFichierBase());
  return dossier;
}

std::string TParametresCPArchivage::RepertoireParDefaut() {
  return TPath::Make(RepertoireRacine(*this, "ARCHIVAGE"), FNomRepertoire, true);
}

}  // namespace kc
