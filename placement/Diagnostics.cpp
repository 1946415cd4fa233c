/*
 * Gathers the reasons why a place is refused or discouraged, as elements made of a symptom, an
 * optional resource and weeks, each with a linked list of obstructing courses. Ajouter returns the
 * index of the new element, and AjouterGenant takes that index to attach courses allocated in an
 * arena owned by the diagnosis. Clearing or reinitialising drops the elements and their
 * obstructing items together, since the first point into the arena of the second. A separate table
 * merges the weeks of elements that share a resource and a symptom.
 */
#include "placement/Diagnostics.h"

#include <new>
#include <type_traits>

#include <boost/describe/enum_to_string.hpp>

#include "placement/Cousinages.h"

namespace kc {

namespace {

static_assert(std::is_trivially_destructible_v<TInfoGenant> && std::is_trivially_copyable_v<TInfoGenant>,
              "the arena releases obstructing items without running a destructor");

// Obstructing items are plain values: the arena runs no destructor.
const TOperationsRecord kOperationsInfoGenant{
    sizeof(TInfoGenant),
    alignof(TInfoGenant),
    true,
    [](void* p) { ::new (p) TInfoGenant{}; },
    [](void*) {},
    [](const void* s, void* d) { *static_cast<TInfoGenant*>(d) = *static_cast<const TInfoGenant*>(s); },
    [](void* p) { *static_cast<TInfoGenant*>(p) = TInfoGenant{}; }};

constexpr int32_t kPremierBlocGenants = 10;
// Elements grow by a fixed step: when 10 slots are full, the eleventh element brings them to 20.
constexpr int32_t kCroissanceElements = 10;

}  // namespace

// ---------------------------------------------------------------------------

void TypeElementDiagnostic::InitPourRessource(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                                              const TypeDomaine& ADomaine) {
  Ressource = ARessource;
  Symptome = ASymptome;
  Domaine = ADomaine;
  NombreGenants = 0;
  RessourcesCousines = TypeEnsembleObjet{};
  InfoGenants = nullptr;
}

void TypeElementDiagnostic::InitPourCours(TypeSymptome ASymptome, const TypeDomaine& ADomaine) {
  // A null resource is what marks an element as concerning the course itself.
  InitPourRessource(ASymptome, nullptr, ADomaine);
}

// ---------------------------------------------------------------------------

TDiagnosticPlace::TDiagnosticPlace() = default;

TDiagnosticPlace::TDiagnosticPlace(const TypeDomaine& ADomaineDiagInitial) {
  // A constructor reaches only this class's Clear; Create runs the derived one.
  Reinitialiser(ADomaineDiagInitial);
  Vider();
  FAvecRessourcesCousines = false;
}

TDiagnosticPlace::~TDiagnosticPlace() = default;

void TDiagnosticPlace::Reinitialiser(const TypeDomaine& ADomaineDiagInitial) {
  FDomaineInitial = ADomaineDiagInitial;
  // Elements pointing into the former arena must not outlive it.
  FNbElements = 0;
  // The old arena goes before the new one is made, which invalidates every InfoGenants pointer
  // obtained so far.
  FAllocateurGenants.reset();
  FAllocateurGenants = std::make_unique<TAllocateurRawObjects>(kOperationsInfoGenant, 0, kPremierBlocGenants);
}

void TDiagnosticPlace::Create(const TypeDomaine& ADomaineDiagInitial) {
  Reinitialiser(ADomaineDiagInitial);
  // Clear goes through the derived class here, so its own state is reset too; it needs the initial
  // weeks set just above.
  Clear();
  FAvecRessourcesCousines = false;
}

void TDiagnosticPlace::Vider() {
  FDomaineDiag = FDomaineInitial;
  FSymptomes = TypeSymptomes{};
  FNbElements = 0;
  // The element slots are kept for reuse; their old links are out of reach because the count is 0
  // and Ajouter resets a slot when it takes it.
  if (FAllocateurGenants) FAllocateurGenants->Clear();
}

void TDiagnosticPlace::Clear() { Vider(); }

bool TDiagnosticPlace::Complet() const { return FDomaineDiag.EstVide(); }

// True when the symptoms found are all among the non-blocking ones, and so also when there is
// none.
bool TDiagnosticPlace::PlacePossible() const { return FSymptomes <= kSymptomesNonBloquants; }

bool TDiagnosticPlace::RenseignerGenants(TypeSymptome) const { return true; }

int32_t TDiagnosticPlace::Ajouter(const TypeElementDiagnostic& AEltDiag) {
  if (FNbElements >= FElementsAlloues) {
    FElementsAlloues = FNbElements + kCroissanceElements;
    // Growing may move the elements, so callers hold an index rather than a reference.
    FElements.resize(static_cast<size_t>(FElementsAlloues));
  }
  TypeElementDiagnostic& e = FElements[static_cast<size_t>(FNbElements)];
  e = AEltDiag;
  // The caller's list is not taken over: obstructing courses must be attached afterwards through
  // the returned index, which keeps the list and its count in step with this arena.
  e.InfoGenants = nullptr;
  e.NombreGenants = 0;
  FSymptomes.Inclure(AEltDiag.Symptome);
  return FNbElements++;
}

void TDiagnosticPlace::AjouterGenant(int32_t ARefDiag, uint32_t ANumeroGenant, const TypeDomaine& ADomaine,
                                     int32_t AContribution) {
  // An index that names no current element, or an empty set of weeks, adds nothing and leaves the
  // count unchanged.
  if (ARefDiag < 0 || ARefDiag >= FNbElements || !FAllocateurGenants || ADomaine.EstVide()) return;
  TypeElementDiagnostic& e = FElements[static_cast<size_t>(ARefDiag)];
  auto* info = static_cast<TInfoGenant*>(FAllocateurGenants->AllouerObjet());
  info->Domaine = ADomaine;
  info->NumeroCousin = ANumeroGenant;
  info->Contribution = AContribution;
  // Pushed at the head, so the list reads from the last course added to the first.
  info->InfoSuivante = e.InfoGenants;
  e.InfoGenants = info;
  ++e.NombreGenants;
}

void TDiagnosticPlace::SetSymptomeHorsGrille() {
  TypeElementDiagnostic e;
  // The whole set of weeks is used, as a place outside the grid is impossible whatever the week.
  e.InitPourCours(TypeSymptome::_DHorsGrille, DomainePlein);
  Ajouter(e);
}

TypeDomaine TDiagnosticPlace::DomaineDesSymptomes(const TypeSymptomes& ASymptomes) const {
  TypeDomaine d = DomaineVide;
  for (int32_t i = 0; i < FNbElements; ++i) {
    const TypeElementDiagnostic& e = FElements[static_cast<size_t>(i)];
    if (ASymptomes.Contient(e.Symptome)) d.AjouterDomaine(e.Domaine);
  }
  return d;
}

std::string TDiagnosticPlace::Dump(std::string_view APrefixe) const {
  std::string r(APrefixe);
  r += '[';
  bool premier = true;
  // Symptoms come out in the order of their enum values, each once however many elements carry it;
  // with the prefix P and no symptom the result is P[].
  for (int s = 0; s < kNombreSymptomes; ++s) {
    const auto symptome = static_cast<TypeSymptome>(s);
    if (!FSymptomes.Contient(symptome)) continue;
    if (!premier) r += ',';
    premier = false;
    r += boost::describe::enum_to_string(symptome, "?");
  }
  r += ']';
  return r;
}

TypeSymptomes TDiagnosticPlace::TousSymptomes(const TypeDomaine& ADomaine) const {
  TypeSymptomes r;
  for (int32_t i = 0; i < FNbElements; ++i) {
    const TypeElementDiagnostic& e = FElements[static_cast<size_t>(i)];
    // One common week is enough: an element on weeks 1 to 10 answers a request for weeks 8 to 20,
    // but not one for weeks 11 to 20.
    if (!e.Domaine.EstDisjoint(ADomaine)) r.Inclure(e.Symptome);
  }
  return r;
}

TypeSymptomes TDiagnosticPlace::TousSymptomes(int32_t ASemaine) const {
  TypeSymptomes r;
  for (int32_t i = 0; i < FNbElements; ++i) {
    const TypeElementDiagnostic& e = FElements[static_cast<size_t>(i)];
    if (e.Domaine.Contient(ASemaine)) r.Inclure(e.Symptome);
  }
  return r;
}

TypeCategorieSymptome TDiagnosticPlace::CategoriserSymptomesSemaine(int32_t ASemaine) const {
  return CategoriserSymptomes(TousSymptomes(ASemaine));
}

const TypeListeDiagnostics& TDiagnosticPlace::TousElements() {
  // Cuts the spare slots so that the size of the list is the number of elements: 3 elements in 10
  // slots leave 3, and the next Ajouter grows to 13. The reference shows later changes, so read it
  // before adding or clearing.
  FElements.resize(static_cast<size_t>(FNbElements));
  FElementsAlloues = FNbElements;
  return FElements;
}

int32_t TDiagnosticPlace::AjouterCousinageSurDomaine(TypeSymptome ASymptome, const TCousinage& ACousinage,
                                                     const TypeDomaine& ADomaine) {
  TypeElementDiagnostic e;
  if (ACousinage.RessourceEvaluee)
    e.InitPourRessource(ASymptome, ACousinage.RessourceEvaluee, ADomaine);
  else
    e.InitPourCours(ASymptome, ADomaine);
  // Both creation paths switch this option off, so it has to be set after them.
  if (FAvecRessourcesCousines) e.RessourcesCousines.Add(ACousinage.RessourceCousine);
  const int32_t position = Ajouter(e);
  // A cousinage without a cousin course is recorded under number 0. With no weeks the element is
  // still added, but without an obstructing course.
  AjouterGenant(position, ACousinage.NumeroCousin(0), ADomaine, 1);
  return position;
}

int32_t TDiagnosticPlace::AjouterCousinageMemeJour(TypeSymptome ASymptome, const TCousinage& ACousinage) {
  return AjouterCousinageSurDomaine(ASymptome, ACousinage, ACousinage.DomaineCousinageMemeJour);
}

int32_t TDiagnosticPlace::NbGenantsAlloues() const {
  return FAllocateurGenants ? FAllocateurGenants->NbElemsAlloues() : 0;
}

// ---------------------------------------------------------------------------

void TDomaineParSymptomeEtRessource::AddEltDiag(const TypeElementDiagnostic& AElt) {
  const TypeCleRessourceSymptome cle{AElt.Ressource, AElt.Symptome};
  // A linear search keeps one couple per resource and symptom, in order of first arrival: the same
  // key on week 3 and then on week 5 gives one couple with both weeks.
  for (auto& couple : FCouples) {
    if (couple.first == cle) {
      couple.second.AjouterDomaine(AElt.Domaine);
      return;
    }
  }
  FCouples.emplace_back(cle, AElt.Domaine);
}

bool TDomaineParSymptomeEtRessource::TryGetValue(const TypeCleRessourceSymptome& ACle, TypeDomaine& ADomaine) const {
  for (const auto& couple : FCouples) {
    if (couple.first == ACle) {
      ADomaine = couple.second;
      return true;
    }
  }
  // The output is overwritten on failure too, so a former value does not survive an unsuccessful
  // search.
  ADomaine = DomaineVide;
  return false;
}

TypeElementDiagnostic TDomaineParSymptomeEtRessource::CoupleToEltDiag(const TypeCoupleRessourceSymptomeDomaine& ACouple) {
  TypeElementDiagnostic e;
  // The weeks may be a union of several elements, so the result carries no obstructing course; a
  // null resource gives an element about the course itself.
  e.InitPourRessource(ACouple.first.Symptome, ACouple.first.Ressource, ACouple.second);
  return e;
}

}  // namespace kc
