#pragma once
// The appreciation service: an appreciation is a teacher's text on one
// student in one marking service for one assessment period (the record of
// the (period, service) relation).
//
// - Every operation asks PeutCreerAppreciation ("Droits insuffisants").
// - Closed rule: an appreciation whose (period, service) relation exists
//   and whose period is closed for the promotion of one of the service's
//   resources is neither created, changed nor deleted with the check
//   ("Modification impossible").
// - None opens a transaction of its own: the marking services call them
//   inside theirs.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Devoirs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceAppreciation : public TImplemente<TServiceKC, IServiceAppreciation> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroEleve, uint32_t ANumeroRelationPeriodeNotationServiceNotation,
             const std::string& AIntitule, uint32_t& ANumeroCree) override;
  // The default appreciation refused.
  void ModifierIntitule(uint32_t ANumeroAppreciation, const std::string& AIntitule) override;
  // The closed rule only when AAvecVerifCloture; the default appreciation
  // refused.
  void Supprimer(uint32_t ANumeroAppreciation, bool AAvecVerifCloture) override;
  // Supprimer of each, with the check; a deletion array result on the
  // appreciations.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAppels,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may create appreciations (tests override it).
  virtual bool PossedeDroit();

 private:
  void ExigerDroit();
  // The closed rule for the (period, service) relation.
  void VerifierCloture(uint32_t ARelation);
};

}  // namespace kc
