#pragma once
// The cancellation service: changes and deletes the cancellations of courses
// (a course that does not take place on some weeks, with its reason, the
// course's data at the time and its resources). The course service creates
// them.
//
// - ModifierMotif writes only when the reason changes; SupprimerLienCours
//   unlinks the cancellation from its course. Neither opens a transaction.
// - Called from another process, ModifierMotif, ModifierMotifTableau and
//   SupprimerLienCours need one of the course rights (modify, create or
//   delete courses: "Droits insuffisants"); the calls of the other services
//   (the course deletion unlinking its cancellations) ask none.
// - ModifierMotifTableau stops at the first element that raises (those
//   before stay changed), whatever its option; it answers nothing.
// - Supprimer, in one transaction: only an administrator of the current data
//   server or a user of the same user group as the one who cancelled (a
//   group, not none on both sides) may delete. The weeks deleted are the
//   weeks given minus the locked weeks, within the cancelled weeks (none:
//   "Erreur(s) lors de la suppression d'un article"); all of them take the
//   cancellation and its resource relations, some of them are taken off the
//   cancellation and each relation.
// - SupprimerTableau: Supprimer of each element, counted as a success; the
//   first element that raises stops the call (those before stay deleted).

#include <cstdint>
#include <span>

#include "model/services/AnnulationCours_idl.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeAnnulationCours;

class TServiceAnnulationCours : public TImplemente<TServiceKC, IServiceAnnulationCours> {
 public:
  using TImplemente::TImplemente;

  void ModifierMotif(uint32_t ANumeroAnnulationCours, uint32_t ANumeroMotif) override;
  void SupprimerLienCours(uint32_t ANumeroAnnulationCours) override;
  void ModifierMotifTableau(std::span<const uint32_t> ATableauAnnulations, uint32_t ANumeroMotif,
                            TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroAnnulationCours, const TypeDomaine& ADomaine) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAnnulations, const TypeDomaine& ADomaine,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may modify, create or delete courses (tests override
  // it).
  virtual bool PossedeDroitCours();

 private:
  // "Droits insuffisants" for a call from outside without a course right.
  void ExigerDroitSiExterieur(bool AExterieur);
  // "Droits insuffisants" unless the current user administers the current
  // data server or shares a user group with the cancellation's author.
  void ExigerDroitSuppression(const TypeAnnulationCours& AAnnulation);
  // The reason set without an outside-call check.
  void ChangerMotif(uint32_t ANumeroAnnulationCours, uint32_t ANumeroMotif);
};

// The cancellation deleted with its resource relations, no check made (the
// inside step of the services that remove cancellations of their own).
void SupprimerAnnulationEtRelations(TBaseXiKC* ABase, uint32_t ANumeroAnnulationCours);

}  // namespace kc
