/*
 * Turns the cousinages of a resource into obstructions recorded per place, and takes the
 * constraints of an evaluation from generation to hand-over. AppliquerInitialiseurs prepares the
 * master context, GenererContraintes collects the constraints of the kinds, and
 * AppliquerContraintes keeps those that have something to check. A cousin constraint filters its
 * cousinages in Appliquer and passes the accepted ones to virtual contribution methods.
 * Obstructions are stored as positions in FCousinagesGenants, which GenantsSurDomaine later
 * resolves back to courses and weeks.
 */
#include "placement/Contraintes.h"

#include "placement/Diagnostics.h"
#include "placement/Evaluation.h"

namespace kc {

// --- TContrainte

TContrainte::~TContrainte() { FContexte = nullptr; }

void TContrainte::CalculerValeur(const TypeCoordGrille&, TValeurPlace&) {}

std::unique_ptr<TEvaluateurDomaine> TContrainte::GetEvaluateurDomaine() { return nullptr; }

TypeCategoriesContraintes TContrainte::GetCategories() const { return {}; }

// --- TContrainteCousins

TContrainteCousins::TContrainteCousins(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       bool AContrainteMemeJour)
    : TContrainteRessource(AContexte, ARessource), FContrainteMemeJour(AContrainteMemeJour) {}

TContrainteCousins::~TContrainteCousins() = default;

// Runs on the finished object, so both virtual calls reach the derived class; the cached
// FAvecSurDiagnostic is what DomaineDejaGenantDirect reads afterwards.
void TContrainteCousins::TerminerCreation() {
  FAvecSurDiagnostic = AvecSurDiagnostic();
  if (FRessource) FRessource->AjouterDependancesCousinages(DependancesGerees());
}

bool TContrainteCousins::QuestionBooleenne() const { return false; }

TypeDependancesCousinages TContrainteCousins::DependancesGerees() const {
  return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone};
}

bool TContrainteCousins::AvecSurDiagnostic() const { return false; }

void TContrainteCousins::Initialiser() {}

bool TContrainteCousins::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  using D = TypeDependanceCousinage;
  if (ADependance == D::cHorsDomaine || ADependance == D::cHorsDomaineSelf) return true;
  // Synchronous cousinages skip this branch even under a same-day constraint: they are judged by
  // their weeks of all days and may lie on a day outside the evaluation grid.
  if (FContrainteMemeJour && ADependance != D::cSynchrone && ADependance != D::cSynchroneSelf)
    return !ACousinage->DomaineCousinageMemeJour.EstDisjoint(FContexte->FDomaineEvalue) &&
           CousinDansGrilleEvaluation(ACousinage);
  return !ACousinage->DomaineCousinageTousJours.EstDisjoint(FContexte->FDomaineEvalue);
}

void TContrainteCousins::ContribuerCousinageSynchrone(TCousinage*) {}

void TContrainteCousins::ContribuerCousinageNonPlace(TCousinage*) {}

void TContrainteCousins::ContribuerCousinageHorsDomaine(TCousinage*, bool) {}

bool TContrainteCousins::Finaliser() { return true; }

bool TContrainteCousins::Appliquer() {
  using D = TypeDependanceCousinage;
  // References in the per-place table are positions in FCousinagesGenants, so both are renewed
  // together; keeping either one from an earlier run would mix the positions of two runs.
  FGenantsParPlace = std::make_unique<TInfosParPlace>(FContexte->GrilleMaster());
  FCousinagesGenants.clear();
  Initialiser();
  const TypeDependancesCousinages gerees = DependancesGerees();
  for (int d = 0; d <= 7; ++d) {
    const auto dependance = static_cast<D>(d);
    // Without a resource no cousinage is offered, yet Finaliser still decides the answer, which is
    // true by default.
    if (!gerees.Contient(dependance) || !FRessource) continue;
    for (TCousinage* c : FRessource->GetCousinages(dependance)) {
      if (!AccepterCousinage(c, dependance)) continue;
      switch (dependance) {
        case D::cFixe:
          ContribuerCousinageFixe(c);
          break;
        case D::cSynchrone:
        case D::cSynchroneSelf:
          ContribuerCousinageSynchrone(c);
          break;
        case D::cHorsDomaine:
          ContribuerCousinageHorsDomaine(c, false);
          break;
        case D::cHorsDomaineSelf:
          ContribuerCousinageHorsDomaine(c, true);
          break;
        case D::cNonPlace:
          ContribuerCousinageNonPlace(c);
          break;
      }
    }
  }
  return Finaliser();
}

uint32_t TContrainteCousins::NumeroCousin(const TCousinage* ACousinage) const {
  return ACousinage->NumeroCousin(FContexte->FCoursEvalue);
}

TypeDomaine TContrainteCousins::DomaineDejaGenantDirect(const TypeCoordGrille& ACoord,
                                                       const TCousinage* ACousinage) const {
  if (FAvecSurDiagnostic || !FContexte->FGenantsDirects) return DomaineVide;
  return FContexte->FGenantsDirects->GetDomaine(ACoord, NumeroCousin(ACousinage));
}

TypeDomaine TContrainteCousins::ContribuerGenant(const TypeCoordGrille& ACoord, TCousinage* ACousinage) {
  // If the cousinage covers weeks 3, 4 and 5 on that day and week 4 is already a direct
  // obstruction, weeks 3 and 5 are recorded and returned. They are returned even when
  // AjouterGenantSurPlace drops them because ACoord is outside the master grid.
  const TypeDomaine d =
      ACousinage->GetDomaineCousinage(ACoord.Jour) - DomaineDejaGenantDirect(ACoord, ACousinage);
  AjouterGenantSurPlace(ACoord, ACousinage, d);
  return d;
}

void TContrainteCousins::AjouterGenantSurPlace(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                                               TypeDomaine ADomaine) {
  if (ADomaine.EstVide() || !FGenantsParPlace) return;
  int32_t i;
  // Only the answer matters here, not i: a coordinate outside the grid must leave before the list
  // grows, or the list would hold a cousinage that no entry refers to.
  if (!FGenantsParPlace->Grille()._Lineariser(ACoord, i)) return;
  // The same cousinage keeps one position: the last one recorded is the
  // usual case of a constraint walking the places of one cousinage.
  if (FCousinagesGenants.empty() || FCousinagesGenants.back() != ACousinage) FCousinagesGenants.push_back(ACousinage);
  // Cousinages recorded in the order A, B, A take positions 0, 1 and 2. Positions 0 and 2 both
  // lead back to A, so the repeat costs a slot but keeps the references right.
  FGenantsParPlace->AjouterReferenceSurDomaine(ACoord, static_cast<int32_t>(FCousinagesGenants.size() - 1), ADomaine);
}

TCousinage* TContrainteCousins::CousinageDeReference(int32_t AReference) const {
  if (AReference < 0 || static_cast<size_t>(AReference) >= FCousinagesGenants.size()) return nullptr;
  return FCousinagesGenants[static_cast<size_t>(AReference)];
}

bool TContrainteCousins::CousinDansGrilleEvaluation(const TCousinage* ACousinage) const {
  return FContexte->FGrilleEval.ContientJour(ACousinage->CoordCousin.Jour);
}

TypeListeCardinalDomaine TContrainteCousins::GenantsSurDomaine(const TypeCoordGrille& ACoord, TypeDomaine ADomaine,
                                                               bool AMemeJour) const {
  TypeListeCardinalDomaine r;
  if (!FGenantsParPlace) return r;
  for (const TInfoPlace* i = FGenantsParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante) {
    if (!i->Concerne(ADomaine)) continue;
    const TCousinage* c = CousinageDeReference(i->Reference);
    if (!c) continue;
    // The weeks come from the cousinage, not from the entry, which only selects it. With weeks 3
    // and 5 recorded out of 3, 4 and 5, a query on 3 and 4 matches through week 3 and answers both
    // 3 and 4.
    const TypeDomaine d = (AMemeJour ? c->DomaineCousinageMemeJour : c->DomaineCousinageTousJours) * ADomaine;
    if (!d.EstVide()) r.Append(TypeCardinalDomaine::Creer(NumeroCousin(c), d));
  }
  return r;
}

// --- The kinds and the steps

void TMetaContrainte::AjouterALaListe(std::unique_ptr<TContrainte> AContrainte, TypeListeContraintes& AListe,
                                      int32_t& ANombre) {
  if (AListe.size() == AListe.capacity()) AListe.reserve(AListe.size() + 10);
  AListe.push_back(std::move(AContrainte));
  ANombre = static_cast<int32_t>(AListe.size());
}

void AppliquerInitialiseurs(const TypeInitialiseursContexte& AInitialiseurs, TContexteMaster* AContexte) {
  for (const TClasseInitialiseurContexte* classe : AInitialiseurs) {
    std::unique_ptr<TInitialiseurContexte> i = classe->Creer();
    i->Appliquer(AContexte);
  }
}

TypeListeContraintes GenererContraintes(const TypeMetaContraintes& AMetaContraintes, TContexteEval* AContexte) {
  TypeListeContraintes r;
  for (const TMetaContrainte* meta : AMetaContraintes) {
    TypeListeContraintes l = meta->GenererContraintes(AContexte);
    r.reserve(r.size() + l.size());
    // Null entries are dropped here because AppliquerContraintes calls each element without
    // testing it.
    for (auto& c : l)
      if (c) r.push_back(std::move(c));
  }
  return r;
}

void AppliquerContraintes(TypeListeContraintes AContraintes, TEvaluation& AEvaluation) {
  // The list owns what is not yet handed over: leaving by an exception
  // destroys it with the list.
  for (auto& c : AContraintes) {
    if (c->Appliquer()) AEvaluation.AjouterContrainte(std::move(c));
    else c.reset();
  }
}

}  // namespace kc
