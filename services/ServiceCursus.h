#pragma once
// The curriculum service: creation, label, code and owner, duplication and
// deletion of curricula, and the modules a curriculum contains.
//
// - Rights: PeutCreerCursus for a creation (a copy's too),
//   PeutModifierCursus for the label, the code and the modules,
//   PeutSupprimerCursus for a deletion; the owner asks PeutModifierMatiere
//   (not the curricula's right). "Droits insuffisants" otherwise.
// - The pair (label, code) is unique, as is the pair (curriculum, module):
//   the tables refuse a second one.
// - A module joins a curriculum only when no choice label of its subject
//   links bears, letter for letter, the text of a label carried by the
//   curriculum's own subject links or by those of its other modules ("Le
//   libellé existe déjà dans les cursus liés").
// - A deletion refuses an assigned curriculum ("Suppression impossible")
//   before it asks the right, then one that courses are attached to.
// - The services the duplication and the deletion go on with (subject links
//   IServiceMatiereCursus, families IServiceFamille) are taken from the
//   root's list at the call; a missing one raises "Service indisponible : I"
//   and the whole operation is undone.
//
// Curricula, their links and modules are stored tables: their numbers travel
// as idents.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Cursus_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the curriculum operations ask of the current user.
enum class TypeDroitCursus : uint8_t { Creer, Modifier, Supprimer, ModifierMatiere };

class TServiceCursus : public TImplemente<TServiceKC, IServiceCursus> {
 public:
  // A copy's name: at most 50 characters, 100 candidates.
  static constexpr int32_t kTailleMaxNomCopie = 50;
  static constexpr int32_t kEssaisNomCopie = 100;

  using TImplemente::TImplemente;

  // The new curriculum is owned by the current user's copy.
  void Creer(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) override;
  // ANumeroCree: the number of the curriculum-module link.
  void AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) override;
  // Recorded on the modules.
  Intf<IResultat> AjouterModules(uint32_t ANumeroCursus, std::span<const uint32_t> ATableauModules,
                                 TypeOptionOperationTableau AOption) override;
  // Recorded on the curricula, each one's AjouterModules result under it.
  Intf<IResultat> AjouterModulesPourTableau(std::span<const uint32_t> ATableauCursus,
                                            std::span<const uint32_t> ATableauModules,
                                            TypeOptionOperationTableau AOption) override;
  // In a transaction: the first copy name free for the same code (the last
  // candidate when the tries run out, which the table then refuses), the
  // same code and modules, the subject links with their contributions and
  // the families, through the services they belong to.
  void Dupliquer(uint32_t ANumeroCursusADupliquer, uint32_t& ANumeroCree) override;
  // ACursusCrees: the copies in ascending number, not in the order of the
  // array; those made before a failure that ends the call included.
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauCursus, TCardinalDynArray& ACursusCrees,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierLibelle(uint32_t ANumeroCursus, const std::string& ALibelle) override;
  void ModifierCode(uint32_t ANumeroCursus, const std::string& ACode) override;
  // Absent or default curriculum: refused after the right.
  void ModifierProprio(uint32_t ANumeroCursus, uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauCursus, uint32_t ANumeroCopieUtilisateur,
                                         TypeOptionOperationTableau AOption) override;
  // In a transaction: its subject links, its modules and its families go
  // with it.
  void Supprimer(uint32_t ANumeroCursus) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCursus,
                                   TypeOptionOperationTableau AOption) override;
  // In a transaction: the link goes with the customisations, by the
  // resources that follow this curriculum, of the module's contributions.
  // No link: "Suppression impossible".
  void EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) override;
  // An empty array answers null and changes nothing.
  Intf<IResultat> EnleverTableauModules(uint32_t ANumeroCursus, std::span<const uint32_t> ATableauModules,
                                        TypeOptionOperationTableau AOption) override;
  // The subject links given, and those carrying the labels given, are
  // deleted by the curriculum that owns them (its own or its modules'; the
  // first of the array for a link none of them owns), then the modules are
  // taken from each curriculum. Both outcomes of a curriculum are recorded
  // under it. No transaction surrounds the call.
  Intf<IResultat> Enlever(std::span<const uint32_t> ATableauCursus, std::span<const uint32_t> ATableauModules,
                          std::span<const uint32_t> ATableauMatieresCursus, std::span<const uint32_t> ATableauLibelles,
                          TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (the accessors of the current user's
  // rights; tests override it).
  virtual bool PossedeDroit(TypeDroitCursus ADroit);

 private:
  void ExigerDroit(TypeDroitCursus ADroit);
  // Refuses the module when one of its choice labels' texts is carried in
  // the curriculum already.
  void VerifierLibellesAuChoix(uint32_t ANumeroCursus, uint32_t ANumeroModule);
};

}  // namespace kc
