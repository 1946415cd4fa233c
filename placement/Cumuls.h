#pragma once
// Counts, place by place and week by week, of what the cousin courses of a
// resource bring (hours, rooms used at once, days worked), with, when asked,
// the detail of which cousinage brought what so that a diagnosis can name
// the courses in the way; and the common base of the constraints that
// compare such a count with a threshold.
//
// Cumuls and details live in arenas sized to the number of places and are
// released all together with their owner: a cumul is made only for a place
// that receives a contribution.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TDiagnosticPlace;

// What one cousinage brought to a cumul.
class TDetailCumul {
 public:
  TDetailCumul* DetailSuivant = nullptr;
  TCousinage* Cousinage = nullptr;
  TypeDomaine Domaine;
  int32_t Contrib = 0;  // the contribution, or the mask of a disjunction
};

// One count per week, the highest of them, the weeks reached and, while all
// contributions come through resources it covers, the evaluated resource.
class TCumul {
 public:
  // Pushes the detail at the head of the list; nothing for null.
  void AjouterDetail(TDetailCumul* ADetail);
  // No contribution yet, or every one covered by the evaluated resource
  // (but for at most one foreign cousin resource).
  bool Homogene() const { return NbElems == 0 || FRessource != nullptr; }
  // Adds AContribution to each week of ADomaine; nothing for 0 or no week.
  void Incrementer(TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AContribution);
  // Or-s AMasque into each week of ADomaine; the maximum becomes the largest
  // integer so that a threshold always looks at the weeks. Nothing for a
  // mask of 0 or no week.
  void Disjonction(TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AMasque);
  // Adds the counts of ACumul on the weeks of ADomaine where they are not 0.
  void Cumuler(TRessourceCousine* ACousine, const TypeIntegerParSemaine& ACumul, TypeDomaine ADomaine);
  // Copies the counts, the weeks, the resource and the number of
  // contributions of AModele; the details are not copied (none left).
  void SetCumul(const TCumul& AModele);
  // The weeks of ADomaine reached whose count is above ASeuil.
  TypeDomaine DomaineDepassantSeuil(int32_t ASeuil, TypeDomaine ADomaine) const;

  TDetailCumul* RefPremierDetail = nullptr;  // the most recent first
  TRessourceEvaluee* FRessource = nullptr;
  TRessourceCousine* FRessourcePartielle = nullptr;
  int32_t CumulMax = 0;
  TypeDomaine Domaine;
  TypeIntegerParSemaine CumulParSemaine{};  // weeks 1 to 52
  int32_t NbElems = 0;
};

// A fixed number of cumuls, made on first use.
class TCumuls {
 public:
  // With details.
  TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource);
  static std::unique_ptr<TCumuls> Create(int32_t ATaille, TRessourceEvaluee* ARessource);
  static std::unique_ptr<TCumuls> CreateSansDetails(int32_t ATaille, TRessourceEvaluee* ARessource);
  TCumuls(const TCumuls&) = delete;
  TCumuls& operator=(const TCumuls&) = delete;
  // Frees both arenas and with them every cumul and detail.
  virtual ~TCumuls();

  // Null when absent or out of range.
  TCumul* GetCumul(int32_t AIndex) const;
  // Made on first use with the owner's resource; null out of range.
  TCumul* GetOrCreateCumul(int32_t AIndex);
  void IncrementerCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContribution);
  void DisjonctionCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AMasque);
  bool EstVide() const { return FEstVide; }
  bool AvecDetails() const { return FAvecDetails; }
  int32_t Taille() const { return FTaille; }

 protected:
  TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource, bool AAvecDetails);
  TDetailCumul* NouveauDetail(TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContrib);

  bool FAvecDetails;
  std::unique_ptr<TAllocateurRawObjects> FAllocateurCumul;
  std::unique_ptr<TAllocateurRawObjects> FAllocateurDetails;
  std::vector<TCumul*> FCumuls;  // empty until used
  int32_t FTaille;
  bool FEstVide = true;
  TRessourceEvaluee* FRessource;
};

// One cumul per place of a grid.
class TCumulParPlace : public TCumuls {
 public:
  // With details.
  TCumulParPlace(const TypeGrille& AGrille, TRessourceEvaluee* ARessource);
  static std::unique_ptr<TCumulParPlace> Create(const TypeGrille& AGrille, TRessourceEvaluee* ARessource);
  static std::unique_ptr<TCumulParPlace> CreateSansDetails(const TypeGrille& AGrille, TRessourceEvaluee* ARessource);

  // Outside the grid: null, or nothing done.
  TCumul* GetCumul(const TypeCoordGrille& ACoord) const;
  TCumul* GetOrCreateCumul(const TypeCoordGrille& ACoord);
  void IncrementerCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                        int32_t AContribution);
  void DisjonctionCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                        int32_t AMasque);
  const TypeGrille& Grille() const { return FGrille; }

 private:
  TCumulParPlace(const TypeGrille& AGrille, TRessourceEvaluee* ARessource, bool AAvecDetails);
  TypeGrille FGrille;
};

// A constraint that compares, place by place, what the cousins bring with a
// threshold. Derived kinds give the threshold, the symptom and, if need be,
// the places a cousin reaches and its contribution.
class TContrainteSeuilStd : public TContrainteCousins {
 public:
  using TContrainteCousins::TContrainteCousins;

  // The inherited one, then a new cumul per place over the evaluation grid
  // and the threshold.
  void Initialiser() override;
  // The inherited answer, and the cousin reaches at least one place.
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  // Each place of the cousin's zone where it is in the way counts it.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // Kept only when some cousin contributed.
  bool Finaliser() override;
  // One element on the weeks above the threshold, naming every contribution.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  virtual void Contribuer(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, TCousinage* ACousinage);
  // Default: the cousin's day over the slots of the evaluation grid, or the
  // empty grid when that day is outside it.
  virtual TypeGrille Zone(const TCousinage* ACousinage) const;
  // Default: the cousin's duration.
  virtual int32_t Contribution(const TCousinage* ACousinage) const;
  virtual int32_t Seuil() const = 0;
  virtual TypeSymptome Symptome() const = 0;

  int32_t FSeuil = 0;
  std::unique_ptr<TCumulParPlace> FCumulParPlace;
};

}  // namespace kc
