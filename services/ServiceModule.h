#pragma once
// The module service: a module is a named block of subject links that
// curricula contain. Creation, renaming, recoding, change of owner,
// duplication and deletion.
//
// - Rights: PeutCreerCursus, PeutModifierCursus and PeutSupprimerCursus
//   govern modules as they govern curricula; "Droits insuffisants"
//   otherwise.
// - The pair (label, code) is unique: the table refuses a second one.
// - The subject-link and family services are taken from the root's list at
//   the call; a missing one raises "Service indisponible : I".

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Cursus_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the module operations ask of the current user.
enum class TypeDroitModule : uint8_t { Creer, Modifier, Supprimer };

class TServiceModule : public TImplemente<TServiceKC, IServiceModule> {
 public:
  using TImplemente::TImplemente;

  // CreerAvecCode with an empty code.
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void CreerAvecCode(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) override;
  // In a transaction: a module of the same code named by the copy-name
  // generator (50 characters, 100 tries; the last candidate when they run
  // out), with copies of the subject links and of the families. The
  // curricula containing the source do not receive the copy.
  void Dupliquer(uint32_t ANumeroModuleADupliquer, uint32_t& ANumeroCree) override;
  // A creation array result on the modules; the copies made, ascending, in
  // AModulesCrees (also when the array result is raised).
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauModules, TCardinalDynArray& AModulesCrees,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierLibelle(uint32_t ANumeroModule, const std::string& ALibelle) override;
  void ModifierCode(uint32_t ANumeroModule, const std::string& ACode) override;
  // The right, then the article's modification check.
  void ModifierProprio(uint32_t ANumeroModule, uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauModules, uint32_t ANumeroCopieUtilisateur,
                                         TypeOptionOperationTableau AOption) override;
  // In a transaction, in this order: the right; refused while a curriculum
  // contains the module ("Suppression impossible"); the module must exist;
  // its subject links and family entries, then it.
  void Supprimer(uint32_t ANumeroModule) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauModules,
                                   TypeOptionOperationTableau AOption) override;

  // The longest name and the most names a copy tries.
  static constexpr int32_t kTailleMaxNomCopie = 50;
  static constexpr int32_t kEssaisNomCopie = 100;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitModule ADroit);

 private:
  void ExigerDroit(TypeDroitModule ADroit);
};

}  // namespace kc
