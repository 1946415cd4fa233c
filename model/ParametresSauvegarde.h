#pragma once
// The backup blocks of a base: backups made by the server and backups of
// single-user use.

#include <string>

#include "model/ParametresArchivage.h"
#include "model/ParametresSauvegarde_blocs.h"

namespace kc {

// The values of the block, in field order.
struct TypeParametresSauvegarde {
  bool SauvegardeActive = false;
  int32_t FrequenceSauvegarde = 0;
  std::string RepertoireSauvegarde;
  int32_t CompteurDerniereSauvegarde = 0;
  TDateTime DateDerniereSauvegarde;
};

// The backup block as the maker's products share it: the defaults and the
// default folder.
class TParametresCPSauvegarde : public _TParametresSauvegarde {
 public:
  // `sousDossier`: the folder of the backups under the root folder.
  explicit TParametresCPSauvegarde(std::string sousDossier) : FSousDossier(std::move(sousDossier)) {}

  // Active, every 24 hours, in the default folder, counter 0, date 0.
  virtual void ValeursParDefaut(TypeParametresSauvegarde& record);
  // ValeursParDefaut into the fields.
  void InitialiserValeurs() override;
  // The root folder of "SAUVEGARDE" joined with the sub-folder, made a full
  // path.
  std::string GetRepertoireParDefaut();
  // The directory manager's folder for `nom`, else the folder part of the
  // base's path.
  std::string GetRepertoireRacine(const std::string& nom) { return RepertoireRacine(*this, nom); }

 private:
  std::string FSousDossier;
};

// The backups made by the server: sub-folder "Sauvegardes".
class TParametresSauvegarde : public TParametresCPSauvegarde {
 public:
  TParametresSauvegarde() : TParametresCPSauvegarde("Sauvegardes") {}

 protected:
  explicit TParametresSauvegarde(std::string sousDossier) : TParametresCPSauvegarde(std::move(sousDossier)) {}
};

// The backups of single-user use: sub-folder "SauvegardesMonoposte", table
// "KAL_PARAM_BASE_SAUVEGARDE_MONOPOSTE".
class TParametresSauvegardeMonoposte : public TParametresSauvegarde {
 public:
  TParametresSauvegardeMonoposte() : TParametresSauvegarde("SauvegardesMonoposte") {}

  bool DeclarerStructure(TAssociationStringObject* AStructures, TStructureTable* ATable) override;
};

}  // namespace kc
