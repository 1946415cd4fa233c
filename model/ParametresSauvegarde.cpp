/*
 * Fills the backup block's defaults by way of a plain record, so that a subclass overriding the
 * virtual ValeursParDefaut also changes what InitialiserValeurs stores. The single-user block
 * differs from the server one by its sub-folder and table name.
 */
#include "model/ParametresSauvegarde.h"

#include "core/settings/Path.h"

namespace kc {

void TParametresCPSauvegarde::ValeursParDefaut(TypeParametresSauvegarde& record) {
  // Resetting the whole record first gives the counter and the date their defaults, whatever the
  // caller passed in.
  record = TypeParametresSauvegarde();
  record.SauvegardeActive = true;
  record.FrequenceSauvegarde = 24;
  record.RepertoireSauvegarde = GetRepertoireParDefaut();
}

void TParametresCPSauvegarde::InitialiserValeurs() {
  _TParametresSauvegarde::InitialiserValeurs();
  TypeParametresSauvegarde r;
  ValeursParDefaut(r);
  FSauvegardeActive = r.SauvegardeActive;
  FFrequenceSauvegarde = r.FrequenceSauvegarde;
  FRepertoireSauvegarde = r.RepertoireSauvegarde;
  FCompteurDerniereSauvegarde = r.CompteurDerniereSauvegarde;
  FDateDerniereSauvegarde = r.DateDerniereSauvegarde;
}

std::string TParametresCPSauvegarde::GetRepertoireParDefaut() {
  return TPath::Make(GetRepertoireRacine("SAUVEGARDE"), FSousDossier, true);
}

bool TParametresSauvegardeMonoposte::DeclarerStructure(TAssociationStringObject* AStructures, TStructureTable* ATable) {
  const bool declaree = TParametresSauvegarde::DeclarerStructure(AStructures, ATable);
  // Set after the inherited declaration, so that this name is the one that stays.
  ATable->FNomTable = "KAL_PARAM_BASE_SAUVEGARDE_MONOPOSTE";
  return declaree;
}

}  // namespace kc
