#pragma once
// The periods into which a calendar divides the year (each a set of weeks,
// with a rank in its calendar) and the public holidays (periods of whole
// days, both ends included).

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/Couleur.h"
#include "model/Domaine.h"
#include "model/Jours.h"
#include "model/ListesReference.h"

namespace kc {

// --- periods
struct TypePeriode {
  uint32_t Ident = 0;
  std::string Libelle;
  uint32_t NumeroCalendrier = 0;  // a calendar, 0 accepted
  TypeDomaine Domaine;            // the weeks of the period
  uint32_t Ordre = 0;             // rank in its calendar
  TColor Couleur = 0;
};
BOOST_DESCRIBE_STRUCT(TypePeriode, (), (Ident, Libelle, NumeroCalendrier, Domaine, Ordre, Couleur))

class TXiPeriode_Base : public TXiClientServeur<TypePeriode> {
 public:
  explicit TXiPeriode_Base(TXiCalendrier* calendriers);
  void DeclarerReferencements() override;

  TXiCalendrier* FCalendriers;
  TIndexComparaison<TypePeriode>* FIndexCalendrierLibelle;  // unique
  TIndexComparaison<TypePeriode>* FIndexCalendrierOrdre;    // unique
};

class TXiPeriode : public TXiPeriode_Base {
 public:
  using TXiPeriode_Base::TXiPeriode_Base;
  // No label, no week, no calendar, rank 0, grey.
  void InitialiserArticle(TypePeriode& record) override;
  // Only while nothing refers to it.
  bool PeutSupprimerArticle(uint32_t numero) override;

  // The calendar's period of that rank; 0 when none.
  uint32_t GetPeriodeParOrdre(uint32_t calendrier, uint32_t ordre);
  // The calendar's periods by rank.
  std::vector<uint32_t> GetPeriodesDuCalendrier(uint32_t calendrier);
};

// --- public holidays
struct TypeJourFerie {
  uint32_t Ident = 0;
  TDateTime DateDebut;
  TDateTime DateFin;
};
BOOST_DESCRIBE_STRUCT(TypeJourFerie, (), (Ident, DateDebut, DateFin))

class TXiJourFerie_Base : public TXiClientServeur<TypeJourFerie> {
 public:
  TXiJourFerie_Base();

  TIndexComparaison<TypeJourFerie>* FIndexDebut;  // unique
  TIndexComparaison<TypeJourFerie>* FIndexFin;
};

class TXiJourFerie : public TXiJourFerie_Base {
 public:
  // Some holiday has DateDebut <= date <= DateFin, compared as date-times
  // (a holiday's last day counts only at its own time, 00:00 for whole
  // days: callers pass dates).
  bool EstJourFerie(TDateTime date);
  // The weeks of the set (1 to 52) whose day `jourKC` is a holiday, that
  // day being taken in each week from the week of `dateSemaine1` on; 0 when
  // the day is not one of `jours`.
  int32_t NombreSemainesFeriees(int jourKC, TypeDomaine semaines, TypeEnsembleJoursKC jours,
                                TDateTime dateSemaine1);
};

}  // namespace kc
