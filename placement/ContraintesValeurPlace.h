#pragma once
// The value of a place for a teacher's or a class's day: a course that
// fills a hole between two courses of the day gains, one that leaves short
// free runs or opens a hole loses, an odd start of an even course loses.
// TEvalRess keeps the day profile of one resource (its courses, its
// unavailabilities and the breakpoints of the day) and computes the value
// of a place per week.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Domaine.h"
#include "model/GenreRessource.h"
#include "placement/ContexteEvalCours.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;

// The day profile of one resource, one cell per place of the week. The
// counters are bytes that stop at 255.
class TEvalRess {
 public:
  struct TypeCellule {
    TypeDomaine CousinAvant;  // weeks with a cousin at or before this place in its day
    TypeDomaine CousinApres;  // weeks with a cousin at or after it
    std::array<uint8_t, 52> A{};  // distance to the nearest cousin, before the first or after the last one
    std::array<uint8_t, 52> B{};  // free places back to the previous breakpoint or blocked place
    std::array<uint8_t, 52> C{};  // free places forward to the next breakpoint or blocked place
  };

  // ANombre places per week of ANbPlacesParJour places each; ABreaks the
  // breakpoints inside the day, increasing (0 and the day's end are added,
  // a breakpoint not above the previous one or beyond the day is skipped).
  TEvalRess(int32_t ANombre, int32_t ANbPlacesParJour, const std::vector<int32_t>& ABreaks);
  // The base's grid; the breakpoints are the lunch window when the
  // half-board is active, else the half-day place.
  static std::unique_ptr<TEvalRess> Create(TBaseXiKC* ABaseXi);

  // An empty profile for a resource of that genre.
  void Initialiser(TypeGenreRessource AGenreRessource);
  // An unavailability over places APlaceDebut to APlaceFin of the week
  // (cut at the end of its day) on the weeks given.
  void AjouterIndisponibilite(int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine);
  // A cousin course of ADuree places from APlaceDebut on the weeks given.
  void AjouterCousin(int32_t APlaceDebut, TypeHoraire ADuree, TypeDomaine ADomaine);
  // The value of a course of ADuree places at APlace in week ASemaine,
  // between -32766 and 32766; the last call's result is kept and answered
  // again for the same place, duration, weightings and counters.
  int32_t ValeurDeLaPlace(int32_t APlace, int32_t ASemaine, TypeHoraire ADuree,
                          const TypePonderationsCalculateur& APonderations);
  // ValeurDeLaPlace of each week of ADomaine, in week order, into AValeurs
  // (the other weeks are left).
  void ValeursDeLaPlace(int32_t APlace, TypeDomaine ADomaine, TypeHoraire ADuree,
                        const TypePonderationsCalculateur& APonderations, TypeIntegerParSemaine& AValeurs);

  const TypeCellule& Cellule(int32_t APlace) const { return FTable[static_cast<size_t>(APlace)]; }
  const std::vector<int32_t>& Breaks() const { return FBreaks; }
  int32_t MaxTrou() const { return FMaxTrou; }
  int32_t Nombre() const { return FNombre; }
  int32_t NbPlacesParJour() const { return FNbPlacesParJour; }

 private:
  void AjouterBloc(int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine, bool ACousin);
  // The places from ADepart by steps of APas (-1 or 1) to ALimite, moving
  // away from a block of ALongueur places just added on ADomaine.
  void Propager(int32_t ADepart, int32_t APas, int32_t ALimite, TypeDomaine ADomaine, bool ACousin,
                int32_t ALongueur);

  // What the cached result was computed from.
  struct TypeCleCache {
    int32_t Place = -1, Duree = 0;
    // The cell's A, B, C, the last place's B and C, then the two marks.
    uint64_t Compteurs = 0;
    int32_t Ponderation = 0, Regroupement = 0, DemiHeure = 0;
    friend bool operator==(const TypeCleCache&, const TypeCleCache&) = default;
  };

  static int32_t Formule(const TypeCleCache& ACle, int32_t AHoraire);
  // The value of each week of ADomaine at the place, through the cache,
  // handed to ARecevoir(week, value).
  template <class F>
  void PourLesSemainesDeLaPlace(int32_t APlace, TypeDomaine ADomaine, TypeHoraire ADuree,
                                const TypePonderationsCalculateur& APonderations, F&& ARecevoir);

  int32_t FNombre;
  int32_t FNbPlacesParJour;
  int32_t FMaxTrou = 0;
  std::vector<int32_t> FBreaks;  // from 0 to the day's end
  std::vector<TypeCellule> FTable;
  std::vector<int32_t> FHoraires;  // the slot of each place within its day
  TypeGenreRessource FGenreRessource = TypeGenreRessource::Professeur;
  TypeCleCache FCache;
  bool FCacheValide = false;
  int32_t FResultatCache = 0;
};

// The place value of one teacher or class-like resource.
class TContrainteValeurPlace : public TContrainteCousins {
 public:
  // Makes the profile on the context's base (a course context) with the
  // resource's unavailabilities over the evaluated weeks.
  TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
  // With a profile of its own (not read from a base).
  TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource, std::unique_ptr<TEvalRess> AEvalRess);
  ~TContrainteValeurPlace() override;

  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // Nothing: the constraint forbids no place.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
  // The value of each evaluated week (GVP_AncienneValeurEvalRess).
  void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) override;

  std::unique_ptr<TEvalRess> FEvalRess;
};

// Its kind (15) is declared with the others in EvaluateurCours.h.

}  // namespace kc
