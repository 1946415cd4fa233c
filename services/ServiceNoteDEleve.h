#pragma once
// The service of the students' marks: one record per student and
// assignment, holding a mark (fixed-point, hundredths 0 to 99) or one of
// the seven codes (absent, exempted, not handed in...).
//
// - Every operation asks PeutGererNotesNotation ("Droits insuffisants").
// - A numeric mark may not exceed its assignment's scale (integer parts
//   compared first, then hundredths): "Modification impossible". Codes are
//   stored whatever the scale. A mark whose hundredths exceed 99 is refused
//   the same way before anything is written.
// - Creer refuses an assignment or a student that does not exist
//   (EExceptionArticleInexistant) before anything is written; a second mark
//   of the student in the assignment is refused by the table's unique key.
// - No operation opens a transaction: the callers (the assignment service)
//   run them inside theirs.

#include <cstdint>

#include "model/services/Devoirs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceNoteDEleve : public TImplemente<TServiceKC, IServiceNoteDEleve> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint16_t ANote, uint32_t ANumeroEleve, uint32_t ANumeroDevoir, uint32_t& ANumeroCree) override;
  void ModifierValeur(uint32_t ANumeroNoteDEleve, uint16_t ANote) override;
  void Supprimer(uint32_t ANumeroNoteDEleve) override;

 protected:
  void DeclarerService() override;

  // The current user may manage marks (tests override it).
  virtual bool PossedeDroit();

 private:
  void VerifierDroit();
};

}  // namespace kc
