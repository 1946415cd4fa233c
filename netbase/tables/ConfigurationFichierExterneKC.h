#pragma once
// The external-file configuration: for each kind of external file, the
// folder where its files live. The product's kinds: 1 attached documents,
// 2 letter templates, 3 letters sent, 4 print formats, 5 the base folder
// itself, 8 import reports, 9 internship documents, 10 photos (all under the
// base folder), 11 the master copies of the predefined letter templates
// (under the program's folder). The base folder of a base file /d/Planning.kal is /d/Planning;
// the transactions of the external-file service go to its "_SysTransaction".

#include <cstdint>
#include <string>

#include "model/AssociationCardinalObjet.h"
#include "model/BaseXi.h"
#include "model/FichiersExternes.h"

namespace kc {

class TConfigurationFichierExterne : public TImplemente<TObjetInterfacable, IConfigurationFichierExterne> {
 public:
  explicit TConfigurationFichierExterne(TBaseXi* base);

  const TInfosGenreFichierExterne* GetInfosGenre(uint32_t genre) override;
  TAssociationCardinalObjet* GetAssociationGenres() override { return FGenres.get(); }
  // Completes a kind just built (nothing by default).
  virtual void CompleterInfosGenre(TInfosGenreFichierExterne&) {}
  // Stores the kind under its code (replacing an earlier one).
  void AjouterInfosGenre(TPossede<TInfosGenreFichierExterne> infos);

 protected:
  TBaseXi* FBaseXiKC;
  TPossede<TAssociationCardinalObjet> FGenres;
};

class TConfigurationFichierExterneKC : public TConfigurationFichierExterne {
 public:
  using TConfigurationFichierExterne::TConfigurationFichierExterne;
  // The folders, then the kinds 1 to 5 and 8 to 11.
  void Initialiser(const std::string& cheminBase) override;
  std::string GetRepertoireTransactions() override;
  // The base folder from the base file's path; the program's folder.
  void DefinirRepertoiresRacines(const std::string& cheminBase);

  const std::string& RepertoireBase() const { return FRepertoireBase; }
  const std::string& RepertoireApplication() const { return FRepertoireApplication; }

 private:
  std::string FRepertoireBase;
  std::string FRepertoireApplication;
};

class TInstanciateurConfigurationFichierExterneKC
    : public TImplemente<TObjetInterfacable, IInstanciateurConfigurationFichierExterne> {
 public:
  explicit TInstanciateurConfigurationFichierExterneKC(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  Intf<IConfigurationFichierExterne> CreerConfiguration() override;

 private:
  TBaseXi* FBaseXiKC;
};

}  // namespace kc
