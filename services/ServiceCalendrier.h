#pragma once
// The calendar service: named sets of periods (each a set of weeks) that
// promotions, TD and options follow; one calendar is the default one.
//
// - Rights: creation asks PeutCreerCalendriers, the changes
//   PeutModifierCalendriers, the deletions PeutSupprimerCalendriers
//   ("Droits insuffisants"); the change of the default calendar also needs
//   the connected user to administer the current data server.
// - A new calendar gets three standard periods: "Semestre 1" (weeks 1 to
//   15), "Semestre 2" (19 to 33) and "Année complète" (both), created and
//   coloured through the base's IServicePeriode, taken from the root's list
//   at the call.
// - Creer, Modifier and the single changes open no transaction; a
//   duplication and a deletion run each calendar in a transaction of its
//   own.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Calendrier_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceCalendrier : public TImplemente<TServiceKC, IServiceCalendrier> {
 public:
  using TImplemente::TImplemente;

  // An empty label is "Contexte d'appel incorrect"; a default calendar
  // asked while one exists "Modification impossible". The record starts
  // from calendar ANumeroModele when given, else from the table's new
  // record.
  void Creer(const std::string& ALibelle, uint32_t ANumeroModele, bool AEstParDefaut, uint32_t& ANumeroCree) override;
  // Each calendar in a transaction of its own: a copy named by the
  // copy-name generator (30 characters, 100 tries) holding copies of the
  // source's periods (not the standard ones). The copies made, ascending,
  // in ATableauCalendrierDupliques, also when a failure stops the loop (it
  // propagates). The result is null.
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauCalendrier,
                                   TCardinalDynArray& ATableauCalendrierDupliques,
                                   TypeOptionOperationTableau AOption) override;
  // ACalendrier written over the calendar, with the stored Ident and
  // default mark.
  void Modifier(uint32_t ANumeroCalendrier, TypeCalendrier& ACalendrier) override;
  void ModifierLibelle(uint32_t ANumeroCalendrier, const std::string& ALibelle) override;
  // The default calendar given again is answered (not raised) with
  // TResultatBaseAffectationCalendrierParDefaut. Otherwise the mark moves
  // to the calendar given; without any default calendar it is simply
  // marked.
  Intf<IResultat> ModifierParDefaut(uint32_t ANumeroCalendrier) override;
  Intf<IResultat> ModifierProprietaire(uint32_t ANumeroCalendrier, uint32_t ANumeroProprietaire) override;
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t> ATableauCalendriers,
                                              uint32_t ANumeroProprietaire,
                                              TypeOptionOperationTableau AOption) override;
  // In a transaction: its periods, then the calendar. Refused while a
  // class, TD or option follows it ("L'élement est déjà affecté"), and for
  // the default calendar; the periods then stay.
  void Supprimer(uint32_t ANumeroCalendrier) override;
  // The deletion right asked once, first.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCalendriers,
                                   TypeOptionOperationTableau AOption) override;

  // The longest name and the most names a copy tries.
  static constexpr int32_t kTailleMaxNomCopie = 30;
  static constexpr int32_t kEssaisNomCopie = 100;

  enum class TypeDroitCalendrier { Creation, Modification, Suppression };

 protected:
  void DeclarerService() override;
  // The current user's right (tests override both).
  virtual bool PossedeDroit(TypeDroitCalendrier ADroit);
  virtual bool AdministreServeurCourant();

 private:
  void ExigerDroit(TypeDroitCalendrier ADroit);
  // Creer's checks and record, then the three standard periods; its number.
  uint32_t CreerCalendrier(const std::string& ALibelle, uint32_t ANumeroModele, bool AEstParDefaut);
  uint32_t DupliquerCalendrier(uint32_t ANumeroCalendrier);
  void ModifierProprietaireSeul(uint32_t ANumeroCalendrier, uint32_t ANumeroProprietaire);
};

}  // namespace kc
