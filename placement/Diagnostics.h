#pragma once
// The diagnosis of one place: why a place does not suit the evaluated course.
// Each element names a symptom, the weeks on which it holds, the evaluated
// resource it concerns (none for a symptom of the course itself) and the
// obstructing courses with their weeks. Also the abstract value of a place and
// the merging of elements by (resource, symptom).
//
// The obstructing items come from the diagnosis's arena and are released all
// together by Clear, by Create and by the destructor, never one by one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/AllocateurObjets.h"
#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "placement/ContextesEvaluation.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TRessourceEvaluee;
class TCousinage;

// TypeSymptome and TypeSymptomes (a 32-bit set) come from the shared service
// types. TypeDiagnostic is their twin with the names without the underscore,
// in the same order, used by the per-course record (DiagnosticsCours.h).
enum class TypeDiagnostic : uint8_t {
  DAucune,
  DOccupe,
  DOccupeVerrouille,
  DOccupeVerrouilleSouple,
  DOccupeProtege,
  DGroupeSature,
  DEspacementCours,
  DIndispoCours,
  DIndispoRessource,
  DVoeuCours,
  DVoeuRessource,
  DMatieresIncompatibles,
  DMaxHeureJourMatiere,
  DMaxHeureHebdoMatiere,
  DDemiPension,
  DJourFerie,
  DMaxHeureJourRessource,
  DMaxHeureHebdoRessource,
  DHorsGrille,
  DSitesHeureTransition,
  DSitesDureeTrajet,
  DSitesNbTransitions,
  DMaxJoursAnnuelsRessource,
  DMaxJoursTravailles,
  DMaxDemiJoursTravailles,
  DPauses
};
using TypeDiagnostics = EnumSet<TypeDiagnostic, 0, 25>;
// The number of symptoms (and of diagnostic causes).
inline constexpr int kNombreSymptomes = 26;

inline constexpr TypeDiagnostic SymptomeEnDiagnostic(TypeSymptome s) { return static_cast<TypeDiagnostic>(s); }
inline constexpr TypeSymptome DiagnosticEnSymptome(TypeDiagnostic d) { return static_cast<TypeSymptome>(d); }

// A set of symptom categories (TypeCategorieSymptome, one byte): 256 bits.
using TypeCategoriesSymptomes = EnumSet<TypeCategorieSymptome, 0, 255>;

// The symptoms that do not count against a place: no problem and the wishes.
inline constexpr TypeSymptomes kSymptomesNonBloquants{TypeSymptome::_DAucune, TypeSymptome::_DVoeuCours,
                                                      TypeSymptome::_DVoeuRessource};

// One obstructing item of a diagnosis element, from the diagnosis's arena.
class TInfoGenant {
 public:
  TypeDomaine Domaine;            // the weeks on which it obstructs
  uint32_t NumeroCousin = 0;      // the obstructing course, 0 for the evaluated course itself
  int32_t Contribution = 0;       // its share: 1, or hours in a cumulated limit
  TInfoGenant* InfoSuivante = nullptr;
};

// One element of a diagnosis.
struct TypeElementDiagnostic {
  TRessourceEvaluee* Ressource = nullptr;  // nil for a symptom of the course
  TypeSymptome Symptome = TypeSymptome::_DAucune;
  TypeDomaine Domaine;
  int32_t NombreGenants = 0;
  TypeEnsembleObjet RessourcesCousines;  // filled only when the diagnosis asks for them
  TInfoGenant* InfoGenants = nullptr;    // head of the obstructing items

  // Symptom, resource, weeks; no obstructing item, no cousin resource.
  void InitPourRessource(TypeSymptome ASymptome, TRessourceEvaluee* ARessource, const TypeDomaine& ADomaine);
  void InitPourCours(TypeSymptome ASymptome, const TypeDomaine& ADomaine);
  bool EstSymptomeCours() const { return Ressource == nullptr; }
};
using TypeListeDiagnostics = std::vector<TypeElementDiagnostic>;

// The diagnosis of one place. The course diagnosis derives from it and gives
// the categories of symptoms.
class TDiagnosticPlace {
 public:
  // No arena, no weeks: AjouterGenant does nothing until Create is run.
  TDiagnosticPlace();
  // As Create(ADomaineDiagInitial), with this class's Clear.
  explicit TDiagnosticPlace(const TypeDomaine& ADomaineDiagInitial);
  TDiagnosticPlace(const TDiagnosticPlace&) = delete;
  TDiagnosticPlace& operator=(const TDiagnosticPlace&) = delete;
  virtual ~TDiagnosticPlace();

  // Re-initialises the diagnosis for a new place and new weeks: the initial
  // weeks, a new arena (the former one and its items freed), Clear, and no
  // cousin resources recorded.
  void Create(const TypeDomaine& ADomaineDiagInitial);

  // Weeks still to diagnose back to the initial weeks, no symptom, no
  // element, every obstructing item released.
  virtual void Clear();
  // True when no week is left to diagnose.
  virtual bool Complet() const;
  // True when every symptom is one of kSymptomesNonBloquants.
  virtual bool PlacePossible() const;
  // Whether obstructing items are wanted for the symptom (default: true).
  virtual bool RenseignerGenants(TypeSymptome ASymptome) const;
  // Appends a copy of the element without its obstructing items; answers its
  // position. A full array grows to count + 10.
  virtual int32_t Ajouter(const TypeElementDiagnostic& AEltDiag);
  // Pushes an obstructing item at the head of element ARefDiag's list; does
  // nothing for a position outside the elements, without an arena, or for
  // empty weeks.
  virtual void AjouterGenant(int32_t ARefDiag, uint32_t ANumeroGenant, const TypeDomaine& ADomaine,
                             int32_t AContribution);
  // Appends a course element _DHorsGrille on weeks 1 to 52.
  virtual void SetSymptomeHorsGrille();
  // The union of the weeks of the elements whose symptom is in ASymptomes.
  virtual TypeDomaine DomaineDesSymptomes(const TypeSymptomes& ASymptomes) const;
  // The symptom set as text, for traces: APrefixe then "[_DOccupe,_DJourFerie]".
  virtual std::string Dump(std::string_view APrefixe) const;
  virtual TypeCategorieSymptome CategoriserSymptomes(const TypeSymptomes& ASymptomes) const = 0;
  virtual TypeCategorieSymptome CategorieNonForcable() const = 0;

  // The symptoms of the elements whose weeks meet ADomaine / contain week ASemaine.
  TypeSymptomes TousSymptomes(const TypeDomaine& ADomaine) const;
  TypeSymptomes TousSymptomes(int32_t ASemaine) const;
  TypeCategorieSymptome CategoriserSymptomesSemaine(int32_t ASemaine) const;
  // Trims the element array to the element count and gives it.
  const TypeListeDiagnostics& TousElements();
  // An element for the cousinage's evaluated resource (a course element when
  // it has none) on ADomaine, with the cousin resource when they are asked
  // for, and one obstructing item: the cousin course (0 for the evaluated
  // course itself), ADomaine, contribution 1. Answers the element's position.
  int32_t AjouterCousinageSurDomaine(TypeSymptome ASymptome, const TCousinage& ACousinage,
                                     const TypeDomaine& ADomaine);
  // The same on the cousinage's same-day weeks.
  int32_t AjouterCousinageMemeJour(TypeSymptome ASymptome, const TCousinage& ACousinage);

  TypeSymptomes Symptomes() const { return FSymptomes; }
  int32_t NbElements() const { return FNbElements; }
  const TypeElementDiagnostic& Element(int32_t AIndex) const { return FElements[static_cast<size_t>(AIndex)]; }
  const TypeDomaine& DomaineInitial() const { return FDomaineInitial; }
  const TypeDomaine& DomaineDiag() const { return FDomaineDiag; }
  void SetDomaineDiag(const TypeDomaine& ADomaine) { FDomaineDiag = ADomaine; }
  bool AvecRessourcesCousines() const { return FAvecRessourcesCousines; }
  void SetAvecRessourcesCousines(bool AValeur) { FAvecRessourcesCousines = AValeur; }
  // The obstructing items allocated since the last release (0 without arena).
  int32_t NbGenantsAlloues() const;

 private:
  void Reinitialiser(const TypeDomaine& ADomaineDiagInitial);
  void Vider();

  std::unique_ptr<TAllocateurRawObjects> FAllocateurGenants;
  int32_t FElementsAlloues = 0;
  int32_t FNbElements = 0;
  TypeListeDiagnostics FElements;
  TypeSymptomes FSymptomes;
  TypeDomaine FDomaineInitial;
  TypeDomaine FDomaineDiag;
  bool FAvecRessourcesCousines = false;
};

// The value of a place, refined by the course evaluation. Build values with
// Creer, which runs Clear as the virtual constructor did.
class TValeurPlace {
 public:
  TValeurPlace() = default;
  TValeurPlace(const TValeurPlace&) = delete;
  TValeurPlace& operator=(const TValeurPlace&) = delete;
  virtual ~TValeurPlace() = default;

  template <class T, class... A>
  static std::unique_ptr<T> Creer(A&&... AArgs) {
    auto v = std::make_unique<T>(std::forward<A>(AArgs)...);
    v->Clear();
    return v;
  }

  virtual void Clear() = 0;
  // Negative, zero or positive, AVal1 against AVal2 on the weeks ADomaine;
  // both values are of the class that answers.
  virtual int32_t Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                           const TypeDomaine& ADomaine) const = 0;
  virtual std::string Dump(const TypeDomaine& ADomaine) const = 0;
};

// The key of TDomaineParSymptomeEtRessource.
struct TypeCleRessourceSymptome {
  TRessourceEvaluee* Ressource = nullptr;
  TypeSymptome Symptome = TypeSymptome::_DAucune;
  bool operator==(const TypeCleRessourceSymptome&) const = default;
};
using TypeCoupleRessourceSymptomeDomaine = std::pair<TypeCleRessourceSymptome, TypeDomaine>;

// Weeks by (evaluated resource, symptom): merges diagnosis elements. Pairs
// are walked in the order their key first came.
class TDomaineParSymptomeEtRessource {
 public:
  // Adds AElt.Domaine to the weeks of (AElt.Ressource, AElt.Symptome).
  void AddEltDiag(const TypeElementDiagnostic& AElt);
  // The weeks of the key; false (and the empty domain) when absent.
  bool TryGetValue(const TypeCleRessourceSymptome& ACle, TypeDomaine& ADomaine) const;
  void Clear() { FCouples.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FCouples.size()); }
  auto begin() const { return FCouples.begin(); }
  auto end() const { return FCouples.end(); }

  // A (key, weeks) pair back into a resource element (InitPourRessource).
  static TypeElementDiagnostic CoupleToEltDiag(const TypeCoupleRessourceSymptomeDomaine& ACouple);

 private:
  std::vector<TypeCoupleRessourceSymptomeDomaine> FCouples;
};

}  // namespace kc
