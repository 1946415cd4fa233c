#pragma once
// The archive parameters of a base.

#include <string>

#include "core/object/Interface.h"
#include "model/ParametresArchivage_blocs.h"

namespace kc {

// A place for the program's folders, looked up in the extension registry.
// Nothing registers one in this program: a host may, to place the folders
// elsewhere.
struct IGestionnaireRepertoire : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4CB5C01A-2CE1-4A6D-A918-1B2FACA6E636}");
  // The folder for that name; empty when it has none.
  virtual std::string GetRepertoire(const std::string& nom) = 0;
};

// The root folder of a block's files for `nom` ("ARCHIVAGE", "SAUVEGARDE"):
// the directory manager's folder for that name, else the folder part of
// the base's path (from the block's owner; empty without owner).
std::string RepertoireRacine(TParametresBase& bloc, const std::string& nom);

struct TMethodesOptionsArchivage {
  // The Cardinal whose low byte is the set.
  static uint32_t EnsembleEnCardinal(TypeOptionsArchivage options) {
    return TValeurBloc<TypeOptionsArchivage>::EnCardinal(options);
  }
  static TypeOptionsArchivage CardinalEnEnsemble(uint32_t valeur) {
    return TValeurBloc<TypeOptionsArchivage>::DepuisCardinal(valeur);
  }
};

// The values of the block, in field order.
struct TypeParametresArchivage {
  bool ArchivageActif = false;
  TypeOptionsArchivage OptionsArchivage;
  TDateTime HeureArchivage;
  int32_t NombreArchivesMax = 0;
  std::string RepertoireArchivage;
  TDateTime DateProchainArchivage;
  bool AvecPhoto = false;
  bool AvecDocJoint = false;
  bool AvecLettreType = false;
};

// The archive block as the maker's products share it: the defaults.
class TParametresCPArchivage : public _TParametresArchivage {
 public:
  // `nomRepertoire`: the folder of the archives under the default folder.
  explicit TParametresCPArchivage(std::string nomRepertoire) : FNomRepertoire(std::move(nomRepertoire)) {}

  // Active, daily at 08:00, 15 archives in the default folder, next
  // archiving today at 08:00 (tomorrow when `avecDateFuture` and that
  // moment is past), without photos, attached documents nor letters.
  virtual void ValeursParDefaut(bool avecDateFuture, TypeParametresArchivage& record);
  // ValeursParDefaut(false) into the fields.
  void InitialiserValeurs() override;
  // The folder of the directory manager for "ARCHIVAGE", else the folder
  // part of the base's path (from the block's owner), joined with the
  // folder name and made a full path.
  std::string RepertoireParDefaut();

 private:
  std::string FNomRepertoire;
};

class TParametresArchivage : public TParametresCPArchivage {
 public:
  TParametresArchivage() : TParametresCPArchivage("Archives") {}
};

}  // namespace kc
