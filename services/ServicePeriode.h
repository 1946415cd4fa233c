#pragma once
// The services of the periods of the calendars and of the course
// typologies. Periods are numbered 1, 2, 3... within their calendar (at most
// 50 a calendar); typologies include the built-in "Aucun", which the service
// protects.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Periode_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServicePeriode : public TImplemente<TServiceKC, IServicePeriode> {
 public:
  using TImplemente::TImplemente;

  // A creation in a calendar that already has 50 periods creates nothing
  // (ANumeroCree 0, no error).
  void Creer(const std::string& ALibelle, uint32_t ANumeroCalendrier, const TypeDomaine& ADomaine, uint32_t AOrdre,
             uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroPeriode, const std::string& ALibelle) override;
  void ModifierDomaine(uint32_t ANumeroPeriode, const TypeDomaine& ADomaine) override;
  // Exchanges the period's order with the period of its calendar at AOrdre;
  // nothing when no period is there.
  void ModifierOrdre(uint32_t ANumeroPeriode, uint32_t AOrdre) override;
  void ModifierCouleur(uint32_t ANumeroPeriode, int32_t ACouleur) override;
  Intf<IResultat> ModifierCouleurTableau(std::span<const uint32_t> ATableauPeriodes, int32_t ACouleur,
                                         TypeOptionOperationTableau AOption) override;
  // Moves the period last in its calendar, then deletes it: the periods
  // after it move up by one.
  void Supprimer(uint32_t ANumeroPeriode) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauPeriodes,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceTypologieCours : public TImplemente<TServiceKC, IServiceTypologieCours> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroTypologieCours, const std::string& ANom) override;
  void ModifierCouleur(uint32_t ANumeroTypologieCours, int32_t ACouleur) override;
  // "Aucun" and a typology still used are refused as a cancellation
  // (TResultatBaseAnnulationElementAffecteAAutreElement).
  void Supprimer(uint32_t ANumeroTypologieCours) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauTypologieCours,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

// False for "Aucun" and for a typology that a blocking table still uses.
bool TypologieCoursSupprimable(TBaseXiKC* ABaseXi, uint32_t ANumeroTypologieCours);

}  // namespace kc
