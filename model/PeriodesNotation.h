#pragma once
// Mark calendars and their marking periods (semesters, terms): a class is
// tied to periods, and marks, assignments, averages and report cards are
// given per period. Both records are owned by the user who created them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Couleur.h"

namespace kc {

// --- mark calendars
struct TypeCalendrierNotation {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeCalendrierNotation, (), (Ident, Libelle, Proprietaire))

class TXiCalendrierNotation_Base : public TXiClientServeur<TypeCalendrierNotation> {
 public:
  // The user copies may be none: new calendars then have no owner.
  explicit TXiCalendrierNotation_Base(TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypeCalendrierNotation>* FIndexLibelle;  // unique
  TIndexComparaison<TypeCalendrierNotation>* FIndexProprietaire;
};

class TXiCalendrierNotation : public TXiCalendrierNotation_Base {
 public:
  using TXiCalendrierNotation_Base::TXiCalendrierNotation_Base;
  // Owned by the connected user's copy.
  void InitialiserArticle(TypeCalendrierNotation& record) override;
  // 0 when the calendar does not exist.
  uint32_t GetProprietaire(uint32_t calendrier) const;
};

// --- marking periods
struct TypePeriodeNotation {
  uint32_t Ident = 0;
  std::string Libelle;  // unique over the table, whatever the calendar
  uint32_t NumeroCalendrierNotation = 0;
  TDateTime DateDebut;  // first and last day
  TDateTime DateFin;
  uint32_t Proprietaire = 0;  // a user copy
  TColor Couleur = 0;
  std::string Abrev;  // short name ("S1")
};
BOOST_DESCRIBE_STRUCT(TypePeriodeNotation, (),
                      (Ident, Libelle, NumeroCalendrierNotation, DateDebut, DateFin, Proprietaire, Couleur, Abrev))

class TXiPeriodeNotation_Base : public TXiClientServeur<TypePeriodeNotation> {
 public:
  TXiPeriodeNotation_Base(TXiCalendrierNotation* calendriers, TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  // The periods of a calendar, by start date, then by name.
  std::vector<uint32_t> GetPeriodesDuCalendrier(uint32_t calendrier);

  TXiCalendrierNotation* FCalendriers;
  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypePeriodeNotation>* FIndexLibelle;  // unique
  TIndexComparaison<TypePeriodeNotation>* FIndexCalendrierDateLibelle;
  TIndexComparaison<TypePeriodeNotation>* FIndexProprietaire;
};

class TXiPeriodeNotation : public TXiPeriodeNotation_Base {
 public:
  using TXiPeriodeNotation_Base::TXiPeriodeNotation_Base;
  // Owned by the connected user's copy, mid grey.
  void InitialiserArticle(TypePeriodeNotation& record) override;

  int32_t NombrePeriodesDuCalendrier(uint32_t calendrier);
  // 0, or 0.0, when the period does not exist.
  uint32_t GetNumeroCalendrierNotation(uint32_t periode) const;
  uint32_t GetProprietaire(uint32_t periode) const;
  TDateTime GetDateDebut(uint32_t periode) const;
  TDateTime GetDateFin(uint32_t periode) const;
  // The short name of a standard period name ("Semestre 3" gives "S3"),
  // compared byte for byte; "" for any other name.
  static void TraduireLibelle(const std::string& libelle, std::string& abrev);
  // The label of a new period: a standard period name, written in the
  // program's own French or in the current language ("Semestre 1"), gives
  // that name in the current language; any other label comes back as it is.
  static std::string TraduireLibelle(const std::string& libelle);
};

}  // namespace kc
