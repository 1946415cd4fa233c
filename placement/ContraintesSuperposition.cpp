/*
 * Judges, for a course being placed, how courses at the same time count for or against a start
 * place. The generating functions at the end pick the evaluated resources and build their
 * constraints; cousins are then fed in through the Contribuer methods, and the diagnosis is read
 * afterwards from what they stored. Superposition stores obstructions by start place, while peak
 * occupation counts courses by covered slot and compares them with the number of rooms. The
 * tutorial group constraint gathers its data in Appliquer instead, and gives a value rather than a
 * diagnosis.
 */
#include "placement/ContraintesSuperposition.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

// --- Superposition

TypeDependancesCousinages TContrainteSuperposition::DependancesGerees() const {
  return TypeDependancesCousinages{TypeDependanceCousinage::cFixe};
}

// Records the obstruction under start places, not under the slots the cousin covers, so the
// diagnosis needs a single lookup. For a cousin of 2 slots at slot 4 and an evaluated course of 3,
// the overlapping starts are 2 to 5: a start at 2 covers 2 to 4, and one at 5 covers 5 to 7.
void TContrainteSuperposition::ContribuerCousinageFixe(TCousinage* ACousinage) {
  // The start places from which the evaluated course would overlap the cousin.
  TypeIterateurGrille it;
  it.Init(FContexte->FGrilleEval.PlageTouchee(ACousinage->CoordCousin, ACousinage->DureeCousin,
                                              FContexte->FDureeEvaluee));
  const uint32_t numero = NumeroCousin(ACousinage);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    FContexte->AjouterGenantDirect(p, numero, ACousinage->DomaineCousinageMemeJour);
    ContribuerGenant(p, ACousinage);
  }
}

void TContrainteSuperposition::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  // Both pointers may be null; the target is then left as it was.
  if (!FContexte->FGenantsDirects || !FGenantsParPlace) return;
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  if (dd.EstVide()) return;
  for (const TInfoPlace* i = FGenantsParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante) {
    // An obstruction outside the diagnosed weeks is passed over before its cousin is looked up.
    if (!i->Concerne(dd)) continue;
    const TCousinage* c = CousinageDeReference(i->Reference);
    if (!c || c->DomaineCousinageMemeJour.EstVide()) continue;
    const TypeSymptomes s = SymptomesDuCousin(c);
    // Walks the enumeration by number, so its values must run from 0 to kNombreSymptomes - 1 for
    // each symptom to be reached. One cousin can add several: a locked and protected course gives
    // two.
    for (int o = 0; o < kNombreSymptomes; ++o)
      if (s.Contient(static_cast<TypeSymptome>(o))) ADiagCible.AjouterCousinageMemeJour(static_cast<TypeSymptome>(o), *c);
  }
}

TypeSymptomes TContrainteSuperpositionCours::SymptomesDuCousin(const TCousinage* ACousinage) const {
  const auto* k = dynamic_cast<const TCousinageKC*>(ACousinage);
  TypeSymptomes r;
  // A cousin that is not a TCousinageKC has no course state to read, so it counts as plainly
  // occupied.
  if (!k) {
    r.Inclure(TypeSymptome::_DOccupe);
    return r;
  }
  switch (k->FContenuCours.Etat) {
    case TypeEtatCours::Impose:
      r.Inclure(TypeSymptome::_DOccupeVerrouille);
      break;
    case TypeEtatCours::TjsPose:
      r.Inclure(TypeSymptome::_DOccupeVerrouilleSouple);
      break;
    default:
      r.Inclure(TypeSymptome::_DOccupe);
      break;
  }
  // Comes on top of the symptom chosen by the switch: an Impose course that is protected yields
  // both _DOccupeVerrouille and _DOccupeProtege.
  if (k->FCousinProtege) r.Inclure(TypeSymptome::_DOccupeProtege);
  return r;
}

// --- Peak occupation of a room group

TContraintePicOccupation::TContraintePicOccupation(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource, true), FCumulsAux(TCumuls::CreateSansDetails(2, ARessource)) {
  // A borrowed pointer into FCumulsAux, so it must not be used after that object is gone. Cumul 1
  // is left for CalculerDiagnostic to overwrite.
  FOccupationSynchrone = FCumulsAux->GetOrCreateCumul(0);
}

TContraintePicOccupation::~TContraintePicOccupation() = default;

TypeDependancesCousinages TContraintePicOccupation::DependancesGerees() const {
  using D = TypeDependanceCousinage;
  return TypeDependancesCousinages{D::cFixe, D::cSynchrone, D::cSynchroneSelf};
}

// A resource of another type gives 0 rooms. That does not produce false saturations, since the
// diagnosis writes no element unless the same cast succeeds.
int32_t TContraintePicOccupation::NombreSalles() const {
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(FRessource);
  return r ? r->FContenu.NombreSalles : 0;
}

// Only a cousin covering a slot of the master grid brings the table into being. CalculerDiagnostic
// therefore reads the FOccupation field and tests it for null rather than calling this.
TCumulParPlace& TContraintePicOccupation::Occupation() {
  if (!FOccupation) FOccupation = TCumulParPlace::Create(FContexte->GrilleMaster(), FRessource);
  return *FOccupation;
}

// Counts the slots covered, not the start places: a cousin of 2 slots at slot 4 adds one to slots
// 4 and 5. This is why the diagnosis has to walk through the whole duration of the evaluated
// course.
void TContraintePicOccupation::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const TypeGrille master = FContexte->GrilleMaster();
  const TypeCoordGrille debut = ACousinage->CoordCousin;
  for (TypeHoraire h = debut.Horaire; h < debut.Horaire + ACousinage->DureeCousin; ++h) {
    const TypeCoordGrille p = CoordGrille(debut.Jour, h);
    if (!master.Contient(p)) continue;
    Occupation().IncrementerCumul(p, ACousinage, ACousinage->DomaineCousinageMemeJour, 1);
    ContribuerGenant(p, ACousinage);
  }
}

// Kept without a place, because such a course moves along with the evaluated one; the diagnosis
// adds this count to the fixed occupation of whichever slot it looks at.
void TContraintePicOccupation::ContribuerCousinageSynchrone(TCousinage* ACousinage) {
  FOccupationSynchrone->Incrementer(ACousinage->RessourceCousine, ACousinage->DomaineCousinageMemeJour, 1);
}

// Joins neighbouring slots saturated on the same weeks into one run. With a duration of 4 and
// saturated weeks {1}, {1}, none, {2}, the first two slots form a run written out at the third,
// and the last slot forms a second run written out after the loop.
void TContraintePicOccupation::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const int32_t s = NombreSalles();
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  const TypeGrille master = FContexte->GrilleMaster();
  TCumul* x = FCumulsAux->GetOrCreateCumul(1);
  auto* groupe = dynamic_cast<TRessourceEvalueeKC*>(FRessource);
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte);

  // The open element and the courses in the way over its run of slots.
  bool ouvert = false;
  TypeElementDiagnostic e;
  std::vector<TypeCardinalDomaine> genants;
  auto ajouterGenants = [&](const TypeCoordGrille& p, TypeDomaine w) {
    for (const TypeCardinalDomaine& g : GenantsSurDomaine(p, w, true).Items()) genants.push_back(g);
  };
  // One element per room reporting to the group, on the weeks the room is
  // there in its own right.
  auto vider = [&]() {
    // Does not clear genants or close the run; the callers do that.
    if (!ouvert || !groupe) return;
    for (TRessourceEvalueeKC* salle : groupe->SallesReportGroupe()) {
      TypeDomaine presence = salle->FDomainePresence - salle->FDomainePresenceParEcho;
      if (contexte) presence = contexte->GetDomaineRessource(presence);
      TypeElementDiagnostic copie = e;
      // Each room gets a fresh copy, so the weeks cut for one room do not narrow the next.
      copie.Ressource = salle;
      copie.Domaine = e.Domaine * presence;
      // A room absent on the saturated weeks gets no element, hence no index to attach courses to.
      if (copie.Domaine.EstVide()) continue;
      const int32_t i = ADiagCible.Ajouter(copie);
      for (const TypeCardinalDomaine& g : genants) ADiagCible.AjouterGenant(i, g.Numero, g.Domaine * copie.Domaine, 1);
    }
  };

  for (TypeHoraire k = 0; k < FContexte->FDureeEvaluee; ++k) {
    const TypeCoordGrille p = CoordGrille(ACoord.Jour, ACoord.Horaire + k);
    // A course running past the end of the grid is judged on the slots inside it; a run still open
    // is written out below.
    if (p.Horaire > master.FCoordFin.Horaire) break;
    // Overwrites what the previous slot left in the work cumul, so occupation does not pile up
    // from slot to slot.
    x->SetCumul(*FOccupationSynchrone);
    if (FOccupation)
      if (const TCumul* c = FOccupation->GetCumul(p)) x->Cumuler(nullptr, c->CumulParSemaine, dd);
    // The comparison is strict: with 3 rooms a peak of 3 leaves w empty, and a peak of 4 leads to
    // the search for the weeks concerned.
    const TypeDomaine w = x->CumulMax > s ? x->DomaineDepassantSeuil(s, dd) : TypeDomaine{};
    if (!w.EstVide()) {
      if (ouvert && e.Domaine == w) {
        ajouterGenants(p, w);
      } else {
        // Must come before e and genants are replaced, as both still describe the previous run.
        vider();
        e = TypeElementDiagnostic{};
        e.InitPourRessource(TypeSymptome::_DGroupeSature, FRessource, w);
        genants.clear();
        ajouterGenants(p, w);
        ouvert = true;
      }
    } else {
      vider();
      genants.clear();
      ouvert = false;
    }
  }
  // Writes out the run that reaches the last slot; without it a saturation lasting to the end of
  // the course would be lost.
  vider();
}

// --- Tutorial groups drawn together

TContrainteSuperposerTD::TContrainteSuperposerTD(TContexteEval* AContexte, TRessourceEvalueeKC* ARessource)
    : TContrainte(AContexte),
      FRessource(ARessource),
      FNumeroRelation(ARessource && !ARessource->FRelationsAssociees.empty() ? ARessource->FRelationsAssociees.front()
                                                                              : 0),
      FCumulCousinsAttracteurs(std::make_unique<TIntegerParSemaineParPlace>(AContexte->FGrilleEval)) {}

TContrainteSuperposerTD::~TContrainteSuperposerTD() = default;

// Fills the counts that CalculerValeur reads, so it has to run first. The loops go on after a
// first success because every further relation adds its own placements. Calling it twice on one
// object would add them twice.
bool TContrainteSuperposerTD::Appliquer() {
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte);
  if (!contexte || !FRessource) return false;
  TBaseXiKC* base = contexte->FBaseXi;
  TXiRelationRessourcePartition* partitions = base->XiRelationRessourcePartition();
  const uint32_t partition = partitions->GetNumeroPartition(FRessource->FNumero);
  // Partition 0 stands for a resource without a partition, so there are no sister groups to look
  // at.
  if (partition == 0) return false;
  bool applique = false;
  for (uint32_t groupe : partitions->GetRessourcesPartition(partition)) {
    if (groupe == FRessource->FNumero) continue;
    for (uint32_t relation : base->XiRelationCours()->GetRelationsDeRessourceSurDomaine(groupe, FContexte->FDomaineEvalue))
      if (relation != FNumeroRelation && Attirer(relation)) applique = true;
  }
  return applique;
}

bool TContrainteSuperposerTD::Attirer(uint32_t ANumeroRelation) {
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte);
  if (!contexte) return false;
  TBaseXiKC* base = contexte->FBaseXi;
  TypeRelationCours relation;
  if (!base->XiRelationCours()->LireArticle(ANumeroRelation, relation)) return false;
  // The evaluated course may also be linked to another group; it must not be drawn towards its own
  // place.
  if (relation.NumeroCours == FContexte->FCoursEvalue) return false;
  TypeCours cours;
  if (!base->XiCours()->LireArticle(relation.NumeroCours, cours)) return false;
  if (cours.ParenteCours == TypeParenteCours::CoursPere || cours.Duree != FContexte->FDureeEvaluee) return false;
  // Weeks common to all three: a relation on weeks 1 to 10, a presence on 5 to 20 and an
  // evaluation on 1 to 8 leave 5 to 8.
  const TypeDomaine d = relation.DomaineRelation * FRessource->FDomainePresence * FContexte->FDomaineEvalue;
  TypeDomaine nonPlace;
  const TypeNumerosEtDomaines placements = contexte->ContexteMasterKC()->GetPlacements(relation.NumeroCours, d, nonPlace);
  for (const TypeNumeroEtDomaine& p : placements) {
    const TypeCoordGrille coord = FContexte->ContexteMaster()->PlaceEnCoord(static_cast<int32_t>(p.Numero));
    // The counts exist over the evaluation grid alone, so a placement elsewhere is not added,
    // though it still makes the result true.
    if (FContexte->FGrilleEval.Contient(coord)) FCumulCousinsAttracteurs->Add(coord, p.Domaine, 1);
  }
  return !placements.empty();
}

// A target that is not a TValeurPlaceCours is left untouched.
void TContrainteSuperposerTD::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) {
  if (auto* v = dynamic_cast<TValeurPlaceCours*>(&ACibleValeur))
    v->AjouterValeurs(FCumulCousinsAttracteurs->GetVals(ACoord), TypeGenreValPlace::GVP_NbTDMemeDuree,
                      FContexte->FDomaineEvalue);
}

void TContrainteSuperposerTD::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) {}

// --- The kinds

namespace {

TypeListeContraintes GenererSuperposition(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees())
    if (r->GetCategorie() == TypeCategorieCousinage::cParSuperposition)
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContrainteSuperpositionCours>(AContexte, r), l, n);
  return l;
}

TypeListeContraintes GenererPicOccupation(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    // Both conditions are needed: the resource counts by occurrences and is a group of rooms,
    // since NombreSalles is the threshold.
    if (r->GetCategorie() == TypeCategorieCousinage::cParOccurrences && rk && rk->EstGroupeSalles())
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContraintePicOccupation>(AContexte, r), l, n);
  }
  return l;
}

TypeListeContraintes GenererSuperposerTD(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  // This constraint yields nothing but a value, so none is built when place values are not wanted.
  if (!AContexte->ContexteMaster() || !AContexte->ContexteMaster()->FEvaluerValeursPlaces) return l;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    auto* rk = dynamic_cast<TRessourceEvalueeKC*>(r);
    if (rk && rk->FContenu.Genre == TypeGenreRessource::TD)
      TMetaContrainte::AjouterALaListe(std::make_unique<TContrainteSuperposerTD>(AContexte, rk), l, n);
  }
  return l;
}

}  // namespace

// These constants are visible to other units because the header declares them extern; a const at
// namespace level would otherwise stay local.
const TMetaContrainte kMetaContrainteSuperposition{"Superposition", &GenererSuperposition};
const TMetaContrainte kMetaContraintePicOccupation{"PicOccupation", &GenererPicOccupation};
const TMetaContrainte kMetaContrainteSuperposerTD{"SuperposerTD", &GenererSuperposerTD};

}  // namespace kc
