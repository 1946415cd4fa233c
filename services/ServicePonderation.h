#pragma once
// The weighting service: the fractions by which a course counts (numerator
// over denominator). No transaction is opened.
//
// - Rights are asked only of a call from another process (the first entry
//   of the operation marked as called from outside): PeutModifierCours, as
//   a weighting changes how every course that has it counts; else "Droits
//   insuffisants" before anything else. Calls made inside the data server
//   ask none.
// - Values, checked first and in this order: a numerator above 999999, a
//   denominator above 999999, a denominator of 0 or a quotient above 10
//   (computed in floating point; exactly 10 passes) are refused with
//   "Erreur sur traitement comptabilisée dans les Echecs"; negative values
//   pass. The pair (denominator, numerator) is unique: the table refuses a
//   second one.
// - A deletion asks the table's deletion check, then refuses a weighting
//   that a course uses (before contribution, after contribution, T2):
//   "L'élement est déjà affecté".
#include <cstdint>
#include <span>
#include <string_view>

#include "model/services/Ponderations_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServicePonderation : public TImplemente<TServiceKC, IServicePonderation> {
 public:
  using TImplemente::TImplemente;

  void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur, uint32_t& ANumeroCree) override;
  void ModifierPonderation(uint32_t ANumeroPonderation, int32_t ANumerateur, int32_t ADenominateur) override;
  void SupprimerPonderation(uint32_t ANumeroPonderation) override;
  // Each element's outcome; a weighting in use is failed and cancelled.
  Intf<IResultat> SupprimerTableauPonderations(std::span<const uint32_t> ATableauPonderations,
                                               TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may change courses (tests override it).
  virtual bool PossedeDroit();

 private:
  // Refuses an outside call of `operation` without the right.
  void ExigerDroitSiExterieur(std::string_view operation);
};

}  // namespace kc
