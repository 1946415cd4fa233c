#pragma once
// The mark-calendar service: a mark calendar is a named set of marking
// periods that promotions receive together. Creation (with two periods),
// the built-in example calendars, duplication, renaming, change of owner,
// deletion.
//
// - Every operation asks PeutGererCalendrierNotation ("Droits
//   insuffisants").
// - The periods are created, coloured and deleted through the base's
//   IServicePeriodeNotation, taken from the root's list at the call, so that
//   they reach the calendar's resources, modules and marking services; a
//   missing one raises "Service indisponible : IServicePeriodeNotation".
// - Calendar and period names are unique over their tables.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/Couleur.h"
#include "model/services/PeriodeNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceCalendrierNotation : public TImplemente<TServiceKC, IServiceCalendrierNotation> {
 public:
  using TImplemente::TImplemente;

  // In one transaction: the calendar, then ALibelle + "#1" over the first
  // 182 days of the year and ALibelle + "#2" over the next 182, coloured.
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  // In one transaction: the five built-in calendars with their semesters or
  // terms, then three periods outside calendars (no dates, no colour).
  void CreerArticlesExemples() override;
  // Each calendar in a transaction of its own: a copy named by the copy-name
  // generator (30 characters, 100 tries) with copies of its periods (same
  // dates and colours, names made the same way). A creation array result on
  // the calendars; the copies made, ascending, in
  // ATableauCalendriersNotationDupliques (also when the array result is
  // raised).
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauCalendriersNotation,
                                   TCardinalDynArray& ATableauCalendriersNotationDupliques,
                                   TypeOptionOperationTableau AOption) override;
  // The default article refused.
  void ModifierLibelle(uint32_t ANumeroCalendrierNotation, const std::string& ALibelle) override;
  // Each calendar in a transaction of its own: the owner (a user copy that
  // exists, or 0) of the calendar and of each of its periods. A
  // modification array result on the calendars.
  Intf<IResultat> ModifierProprioCalendriers(std::span<const uint32_t> ATableauCalendriersNotation,
                                             uint32_t ANumeroCopieUtilisateur,
                                             TypeOptionOperationTableau AOption) override;
  // Each calendar in a transaction of its own: refused while a resource has
  // one of its periods ("Erreur(s) lors de la suppression d'un article");
  // else its periods are deleted through the period service, all or
  // nothing, then the calendar when it is still there. A deletion array
  // result on the calendars.
  Intf<IResultat> Supprimer(std::span<const uint32_t> ATableauCalendriersNotation,
                            TypeOptionOperationTableau AOption) override;

  // The longest name and the most names a copy tries.
  static constexpr int32_t kTailleMaxNomCopie = 30;
  static constexpr int32_t kEssaisNomCopie = 100;

 protected:
  void DeclarerService() override;
  // The current user may manage mark calendars (tests override it).
  virtual bool PossedeDroit();

 private:
  void ExigerDroit();
  // The right, then a calendar named ALibelle from the table's initial
  // record; its number.
  uint32_t CreerCalendrier(const std::string& ALibelle);
  // A period through the period service, then its colour when one is
  // given; its number.
  uint32_t CreerPeriode(IServicePeriodeNotation& AService, const std::string& ALibelle, uint32_t ACalendrier,
                        TDateTime ADebut, TDateTime AFin, std::optional<TColor> ACouleur);
  // The copy of one calendar, in a transaction of its own.
  uint32_t DupliquerCalendrier(uint32_t ANumeroCalendrierNotation);
};

}  // namespace kc
