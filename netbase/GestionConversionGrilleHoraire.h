#pragma once
// The time-grid conversion of a base being read into another week grid: the
// old grid (as the file holds it), the chosen grid, the conversion of places
// from one to the other, and the positions of the courses to place again once
// the base is read. The readers find it in the data-model root's per-class
// objects and convert only when the root holds one. Nothing in the program
// creates a manager yet; the placement library registers its side
// (IPlacementConversionGrille) when its units are initialised.

#include <cstdint>
#include <unordered_map>

#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Jours.h"
#include "netbase/NetBase.h"

namespace kc {

class TParametresTemps;

// Where a course stood before it was read unplaced.
struct TypeInfosPositionCours {
  int32_t Place = 0;
  TypeEtatCours Etat = TypeEtatCours::EnEchec;
  TypeDomaine Domaine;
};

// What the re-placement of the courses needs of the placement engine, which
// registers its own (EnregistrerPlacementConversionGrille). Without one:
// no course superposes, no course batch is opened or fired, and the
// tracking of the last course operation is left as it is.
class IPlacementConversionGrille {
 public:
  virtual ~IPlacementConversionGrille() = default;
  // The weeks in which the course (a number of the course table) superposes
  // with another course when it stands at `place` (a single place).
  virtual TypeDomaine DomaineDeSuperposition(TBaseXi& base, uint32_t numeroCours, int32_t place) = 0;
  // The base's tracking of the last course operation switched on or off.
  virtual void ActiverSuiviDerniereOperation(TBaseXi& base, bool actif) = 0;
  // Fires the base's course-batch event.
  virtual void DeclencherBatchCours(TBaseXi& base) = 0;
  // Whether a course batch is open.
  virtual bool EstEnModeBatchCours(TBaseXi& base) = 0;
};
// Registers the engine's (not owned; null: none).
void EnregistrerPlacementConversionGrille(IPlacementConversionGrille* placement);
IPlacementConversionGrille* PlacementConversionGrille();

class TGestionConversionGrilleHoraire {
 public:
  // The old grid only: its working days, places per day and places per
  // hour; the chosen grid is the same until AffecterDonneesChoisies or
  // ChoisirGrille.
  TGestionConversionGrilleHoraire(TypeEnsembleJoursKC joursOuvres, int32_t placesParJour, int32_t placesParHeure);
  // The chosen grid of a base being read. With a network base, the manager
  // subscribes to its events: at the end of the reading it runs
  // FinaliserTraitements then starts the base's working session; before the
  // base closes it unsubscribes. The old grid comes from the time block read
  // (AffecterDonneesLues).
  TGestionConversionGrilleHoraire(TNetBase* netBase, TBaseXi* baseXiKC, int32_t placesParJour,
                                  int32_t heuresParJour, TypeEnsembleJoursKC joursOuvres);
  // Unsubscribes when still subscribed.
  ~TGestionConversionGrilleHoraire();
  TGestionConversionGrilleHoraire(const TGestionConversionGrilleHoraire&) = delete;
  TGestionConversionGrilleHoraire& operator=(const TGestionConversionGrilleHoraire&) = delete;

  // Sets the chosen grid.
  void ChoisirGrille(int32_t placesParJour, int32_t heuresParJour, TypeEnsembleJoursKC joursOuvres);
  // After "TPS" was read: the time settings read become the old grid.
  void AffecterDonneesLues();
  // Then the data model's time settings take the chosen grid.
  void AffecterDonneesChoisies();

  // One old place, lasting `duree` places (0: a single place), to the new
  // grid; false (new place 0) when it has no room there: the no-place
  // value, a day closed in the new grid, a position past the new day.
  bool ConvertirPlace(int32_t place, int32_t duree, int32_t& nouvellePlace) const;
  // A range of old places [debut, fin] to the new grid: its start moved on
  // to the next open day, its end back to the previous one; false when
  // nothing of it is left.
  bool ConvertirPlaceDebutEtPlaceFin(int32_t& debut, int32_t& fin) const;

  // Once the base is read: the courses with a position to restore placed
  // again (unplaced first, then at their old place and weeks, or left to be
  // placed when their old place has no room; weeks where a course would
  // superpose another are taken off its place through the course service),
  // the course batch fired, then, unless a batch is open, the timetable of
  // the simple courses compacted. The tracking of the last course operation
  // is off meanwhile. Service errors are ignored.
  void FinaliserTraitements();

  // Adds or replaces the course's position.
  void SetInfosDeReplacement(uint32_t identCours, const TypeInfosPositionCours& infos);
  // False when the course has none.
  bool GetInfosDeReplacement(uint32_t identCours, TypeInfosPositionCours& infos) const;

  // The old grid.
  TJoursOuvres FJoursOuvresAConvertir;
  int32_t FNONPLACEAConvertir = 0;  // old places per day x old working days
  int32_t FPlacesParJourAConvertir = 0;
  int32_t FPlacesParHeureAConvertir = 0;
  // The old hours per day: the count of sequence labels the file holds.
  int32_t FHeuresParJourAConvertir = 0;

  // The chosen grid.
  int32_t FPlacesParJourChoisiPourConversion = 0;
  int32_t FHeuresParJourChoisiPourConversion = 0;
  TypeEnsembleJoursKC FJourOuvresChoisiPourConversion;

 private:
  // The root's time settings (null for a base that is no product root).
  TParametresTemps* ParametresTemps() const;
  // Places per hour of the chosen grid (0 for a day without hours).
  int64_t PlacesParHeureChoisi() const;
  bool JourOuvertChoisi(int64_t jourKC) const;
  int64_t PositionJourChoisi(int64_t jourKC) const;
  // The product day of an old place (0 outside the old grid).
  int64_t JourKCAncien(int64_t place) const;

  void Abonner();
  void Desabonner();
  void SurEvenementBase(TNetBase* base, TypeEvenementNetBase evenement);
  void ReplacerCours();

  TNetBase* FNetBase = nullptr;  // the subscribed base; null once unsubscribed
  TBaseXi* FBaseXiKC = nullptr;
  std::unordered_map<uint32_t, TypeInfosPositionCours> FInfosReplacementCours;
};

// The root's manager; null when it holds none.
TGestionConversionGrilleHoraire* GetGestionConversionGrilleHoraire(const TBaseXi* base);

}  // namespace kc
