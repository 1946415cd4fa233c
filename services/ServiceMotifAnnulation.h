#pragma once
// The cancellation-reason service: why a lesson was cancelled, with a label
// and a short code for each audience (teachers, public, rooms), one reason
// of the base being the default.
//
// - Creer: every label is the text given; every code its first four
//   characters with a to z in capitals (other characters as they are).
// - One reason at most is marked default by the service: a new default
//   reason (Creer, ModifierEstDefaut) clears every other mark in the same
//   transaction, and with no reason marked ModifierEstDefaut marks the one
//   given. Making the default the default again is refused ("C'est un
//   article par défaut !!").
// - Supprimer refuses the default reason and a reason a cancellation names,
//   in a transaction; SupprimerTableau counts them as failures.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/MotifAnnulation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeMotifAnnulation;

// The short code of a label: its first four characters (a character being
// a UTF-16 code unit), the letters a to z in capitals.
std::string CodeMotifAnnulation(const std::string& libelle);

class TServiceMotifAnnulation : public TImplemente<TServiceKC, IServiceMotifAnnulation> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& AMotif, bool AEstDefaut, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierLibelleProf(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierLibellePublic(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierLibelleSalle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierCodeProf(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierCodePublic(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierCodeSalle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) override;
  void ModifierEstDefaut(uint32_t ANumeroMotifAnnulation) override;
  void Supprimer(uint32_t ANumeroMotifAnnulation) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMotifsAnnulation,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

 private:
  // Clears the default mark of every reason but `garde`.
  void EnleverMarquesDefaut(uint32_t garde);
  // Checks the reason, sets one of its texts as given.
  void ModifierTexte(uint32_t motif, std::string TypeMotifAnnulation::*champ, const std::string& texte);
};

}  // namespace kc
