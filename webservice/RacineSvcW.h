#pragma once
// What the web service's shared operations read of the data-model root of the
// published base: the tables whose records callers designate by key, the
// user copies and the time grid. The root is that of the base the process
// publishes (GetBaseXiKC, through TRacineSvcWBaseXiKC), unless another is
// installed in its place (tests); the operations raise when there is none.
// Main thread.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"

namespace kc {

class TXiClientServeur_;
class TXiCopieUtilisateur;

// The tables of the root that carry keys (several kinds of object may share one).
// clang-format off
enum class TypeTableClesSvcW : uint8_t {
  Matiere, Module, Cursus, Ressource, Partition, Eleve, Personnel, Ponderation, Cours, AnnulationCours,
  Famille, SousFamille, Responsable, Entreprise, MaitreDeStage, Stage, Devoir, ModuleNotation,
  ServiceNotation, CalendrierNotation, PeriodeNotation, AbsenceEleve
};
// clang-format on
inline constexpr int kNombreTablesClesSvcW = 22;

class IRacineSvcW {
 public:
  // The table; null when the base has none.
  virtual TXiClientServeur_* TableCles(TypeTableClesSvcW table) = 0;
  virtual TXiCopieUtilisateur* CopiesUtilisateurs() = 0;
  // The time grid of the base.
  virtual int32_t PlacesParHeure() = 0;
  virtual int32_t PlacesParJour() = 0;
  virtual int32_t PlacesParSemaine() = 0;
  // The week grid: the value that stands for no place; the rank (0 first)
  // of a day (1 Monday to 7 Sunday) among the working days of the grid, -1
  // when it is not one; the day (1 to 7) of a place of the week; the hour
  // label ("08h00") of a place of the day, its start (0) or its end (1).
  virtual int32_t PlaceVide() = 0;
  virtual int32_t RangJourDansLaGrille(int32_t jourKC) = 0;
  virtual int32_t JourDeLaPlace(int32_t place) = 0;
  virtual std::string LibelleHeure(int32_t placeDansJour, int32_t debutOuFin) = 0;
  // The first date of the base (time parameters).
  virtual TDateTime PremiereDate() = 0;
  // The currency of hourly costs of the configuration parameters (the
  // ordinal of TypeDevise), and its change through the base's treatment,
  // false when the change failed.
  virtual int32_t DeviseCoutsHoraires() = 0;
  virtual bool ModifierDeviseCoutsHoraires(int32_t devise) = 0;
  // The hourly cost record of this amount: its key text, false when there is
  // none; its creation through the hourly-cost business service, false when
  // it failed.
  virtual bool ChercherCoutHoraire(double montant, std::string& cle) = 0;
  virtual bool CreerCoutHoraire(double montant, std::string& cle) = 0;

 protected:
  ~IRacineSvcW() = default;
};

// Installs a root in place of the published base's (a view: the caller
// keeps it alive until it installs another or null, which gives the
// published base's back).
void DefinirRacineSvcW(IRacineSvcW* racine);
// The root; raises "Aucune base n'est publiée." when there is none.
IRacineSvcW& RacineSvcW();
// The root, or null when there is none (an operation object keeps it).
IRacineSvcW* RacineSvcWCourante();
// A table of the root; raises when there is no root or no such table.
TXiClientServeur_& TableRacineSvcW(TypeTableClesSvcW table);

}  // namespace kc
