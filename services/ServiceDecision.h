#pragma once
// The decision service: the labels of the decisions that report cards print
// for a student.
//
// - No right is asked: the labels are shared by every user, and a new base's
//   initial articles are created through Creer.
// - Creer takes any text, the empty one included; the table refuses a label
//   another decision already bears.
// - Supprimer: the table refuses a decision that a student's period still
//   names.
// - SupprimerTableau: under OOT_AnnulerSiErreur the whole array runs in one
//   transaction, so a failure undoes every deletion of the call; under the
//   other options without one, each failure recorded and the loop going on.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/ModuleNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceDecision : public TImplemente<TServiceKC, IServiceDecision> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  // Absent or default decision: refused before anything is read.
  void ModifierLibelle(uint32_t ANumeroDecision, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroDecision) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauDecisions,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
