#pragma once
// The service of subject incompatibilities: pairs of subjects the placement
// keeps apart. An incompatibility of two different subjects is stored both
// ways, (A, B) and (B, A); a subject incompatible with itself is the one
// record (A, A). No right is asked (the subject service creates the
// incompatibility of a new subject with itself).
//
// - Creer: both subjects must exist; answers the number of the direct record
//   (the reverse one is made in the same transaction). A pair already stored
//   is refused by the table's unique key.
// - CreerTableau: every subject of the first array with every subject of the
//   second, each pair in its own transaction; a failure is recorded under
//   the subject of the first array. OOT_AnnulerSiErreur raises at the first
//   failure (the pairs made before stay); OOT_ContinuerSiErreur goes on and
//   raises the array result at the end when a pair failed (the pairs made
//   stay); OOT_ContinuerSiErreurRetourSucces goes on and stays silent.
// - RendreCompatible: both records of the pair must be there ("Suppression
//   impossible" otherwise, nothing deleted).
// - Supprimer: the record's pair is made compatible, so both directions go.

#include <cstdint>
#include <span>

#include "model/services/JoursFeries_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceIncompatibiliteMatieres : public TImplemente<TServiceKC, IServiceIncompatibiliteMatieres> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2, uint32_t& ANumeroCree) override;
  void CreerTableau(std::span<const uint32_t> ATableauMatieres1, std::span<const uint32_t> ATableauMatieres2,
                    TypeOptionOperationTableau AOption) override;
  void RendreCompatible(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2) override;
  void Supprimer(uint32_t ANumeroRelationMatieres) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauIncompatibiliteMatieres,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
