/*
 * Sorts the weeks on which a place does not suit a course by cause, then answers week and cause
 * queries from them. TDiagnostic is one table over the places; TDiagnostics spreads each recorded
 * symptom over several such tables: the course's own or the resources' ones, and the overall
 * cumulation. Filtered queries read the cumulated tables, so they need not walk the per-resource
 * records. Initialiser empties the tables for another course but leaves the course's weeks and
 * potential weeks as they were, so the caller must set these before a filtered query.
 */
#include "placement/DiagnosticsCours.h"

#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"

namespace kc {

namespace {

// The aggregate a cause feeds; -1: none (no problem, and the wishes).
int AgregatDeCause(TypeDiagnostic ACause) {
  // Causes not listed fall under blocking, so a new cause blocks until it is given a case here.
  // The course's own unavailability is tolerated, while a resource's unavailability reaches the
  // default and blocks.
  switch (ACause) {
    case TypeDiagnostic::DAucune:
    case TypeDiagnostic::DVoeuCours:
    case TypeDiagnostic::DVoeuRessource:
      return -1;
    case TypeDiagnostic::DIndispoCours:
    case TypeDiagnostic::DMatieresIncompatibles:
    case TypeDiagnostic::DMaxHeureJourMatiere:
    case TypeDiagnostic::DMaxHeureHebdoMatiere:
    case TypeDiagnostic::DMaxHeureJourRessource:
    case TypeDiagnostic::DMaxHeureHebdoRessource:
    case TypeDiagnostic::DMaxJoursAnnuelsRessource:
    case TypeDiagnostic::DMaxJoursTravailles:
    case TypeDiagnostic::DMaxDemiJoursTravailles:
    case TypeDiagnostic::DPauses:
      return TDiagnostic::kDomaineTolere;
    case TypeDiagnostic::DJourFerie:
      return TDiagnostic::kDomaineFerie;
    default:
      return TDiagnostic::kDomaineBloquant;
  }
}

// The resource and relation numbers stay 0, which is enough for the course and cumulated tables;
// DiagnosticRessource fills them in for a keyed record.
TypeElementTableDiagno NouvelElement(uint32_t ANombrePlaces) {
  TypeElementTableDiagno e;
  e.ODiagnostic = std::make_unique<TDiagnostic>(static_cast<int32_t>(ANombrePlaces));
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------

TDiagnostic::TDiagnostic(int32_t ANombrePlaces)
    : FNombre(ANombrePlaces < 0 ? 0 : ANombrePlaces), FTable(static_cast<size_t>(FNombre)) {}

void TDiagnostic::Initialiser() { FTable.assign(static_cast<size_t>(FNombre), TypeDiagnosticsPlace{}); }

// Null marks a place outside the table; the readers below turn it into an empty answer, so callers
// need no range check of their own.
const TDiagnostic::TypeDiagnosticsPlace* TDiagnostic::Place(int32_t APlace) const {
  if (APlace < 0 || APlace >= FNombre) return nullptr;
  return &FTable[static_cast<size_t>(APlace)];
}

void TDiagnostic::Ajouter(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno) {
  const auto cause = static_cast<int>(ACauseDiagno);
  // This test also keeps the slot index inside the array: the last cause, 25, lands in slot 3 + 25
  // = 28 of 29.
  if (ACauseDiagno == TypeDiagnostic::DAucune || cause >= kNombreSymptomes) return;
  if (APlace < 0 || APlace >= FNombre) return;
  TypeDiagnosticsPlace& p = FTable[static_cast<size_t>(APlace)];
  const int agregat = AgregatDeCause(ACauseDiagno);
  // A bank holiday, cause 15, goes into aggregate 1 here and into slot 3 + 15 = 18 below. A wish
  // has no aggregate and reaches only its own slot.
  if (agregat >= 0) p[static_cast<size_t>(agregat)].AjouterDomaine(ADomaine);
  p[static_cast<size_t>(kPremiereCause + cause)].AjouterDomaine(ADomaine);
}

TypeDomaine TDiagnostic::DomaineTolere(int32_t APlace) const {
  const TypeDiagnosticsPlace* p = Place(APlace);
  return p ? (*p)[kDomaineTolere] : DomaineVide;
}

TypeDomaine TDiagnostic::DomaineFerie(int32_t APlace) const {
  const TypeDiagnosticsPlace* p = Place(APlace);
  return p ? (*p)[kDomaineFerie] : DomaineVide;
}

TypeDomaine TDiagnostic::DomaineBloquant(int32_t APlace) const {
  const TypeDiagnosticsPlace* p = Place(APlace);
  return p ? (*p)[kDomaineBloquant] : DomaineVide;
}

TypeDomaine TDiagnostic::DomaineCause(int32_t APlace, TypeDiagnostic ACause) const {
  const TypeDiagnosticsPlace* p = Place(APlace);
  const auto cause = static_cast<int>(ACause);
  // DAucune passes this test but answers an empty domain, because Ajouter refuses to record it.
  if (!p || cause >= kNombreSymptomes) return DomaineVide;
  return (*p)[static_cast<size_t>(kPremiereCause + cause)];
}

TypeDiagnostics TDiagnostic::DiagnosticsParDomaine(int32_t APlace, const TypeDomaine& ADomaineDiagno) const {
  TypeDiagnostics r;
  const TypeDiagnosticsPlace* p = Place(APlace);
  if (!p) return r;
  // A cause never recorded at the place has an empty slot, which meets no week, so it stays out of
  // the set.
  for (int c = 0; c < kNombreSymptomes; ++c)
    if (!(*p)[static_cast<size_t>(kPremiereCause + c)].EstDisjoint(ADomaineDiagno))
      r.Inclure(static_cast<TypeDiagnostic>(c));
  return r;
}

// ---------------------------------------------------------------------------

TDiagnostics::TDiagnostics(TBaseXiKC* ABaseXi, uint32_t ANombrePlaces)
    : FBaseXi(ABaseXi),
      FNombrePlaces(ANombrePlaces),
      FDiagnosticCours(NouvelElement(ANombrePlaces)),
      FCumulDiagnosticsRessources(NouvelElement(ANombrePlaces)),
      FCumulDiagnosticsRessourcesSansSalle(NouvelElement(ANombrePlaces)),
      FCumulTousDiagnoSurDomaineCours(NouvelElement(ANombrePlaces)) {}

// Dropping the records frees their diagnoses: pointers obtained earlier from DiagnosticRessource
// or DiagnosticsDeRessource must not be kept across this call.
void TDiagnostics::Initialiser(bool ACoursContraintEstUnPere) {
  FCoursContraintEstUnPere = ACoursContraintEstUnPere;
  FDiagnosticCours.ODiagnostic->Initialiser();
  FCumulDiagnosticsRessources.ODiagnostic->Initialiser();
  FCumulDiagnosticsRessourcesSansSalle.ODiagnostic->Initialiser();
  FCumulTousDiagnoSurDomaineCours.ODiagnostic->Initialiser();
  FTableDiagnosticsRessources.clear();
}

void TDiagnostics::Ajouter(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno,
                           TypeGenreDiagnostic AGenreDiagno, uint32_t ANumeroRessource,
                           uint32_t ANumeroRelationCours) {
  if (ADomaine.EstVide()) return;
  if (AGenreDiagno == TypeGenreDiagnostic::DiagnoPourRessource) {
    // The resource is looked up before anything is written, so an unknown one leaves no trace in
    // any table, the overall cumulation included.
    const TypeRessource* ressource = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
    if (!ressource) return;
    FCumulDiagnosticsRessources.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
    if (TDiagnostic* d = DiagnosticRessource(ANumeroRessource, ANumeroRelationCours, true))
      d->Ajouter(APlace, ADomaine, ACauseDiagno);
    // Rooms are left out of this cumulation only; their symptoms still count in the one above and
    // in the overall one.
    if (ressource->Genre != TypeGenreRessource::Salle)
      FCumulDiagnosticsRessourcesSansSalle.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
  } else {
    FDiagnosticCours.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
  }
  // Both branches come here, so this table mixes the causes of the course and of its resources.
  FCumulTousDiagnoSurDomaineCours.ODiagnostic->Ajouter(APlace, ADomaine, ACauseDiagno);
}

TypeDomaine TDiagnostics::DomaineFerieCours(int32_t APlace, TypeGenreDomaine AGenreDomaine) const {
  // The two tables are united before the filter, so a week counts as soon as the course or one of
  // its resources, rooms included, has it.
  return FiltreDomaine(FDiagnosticCours.ODiagnostic->DomaineFerie(APlace) +
                           FCumulDiagnosticsRessources.ODiagnostic->DomaineFerie(APlace),
                       AGenreDomaine);
}

TypeDomaine TDiagnostics::DomaineBloquantCours(int32_t APlace, TypeGenreDomaine AGenreDomaine) const {
  return FiltreDomaine(FDiagnosticCours.ODiagnostic->DomaineBloquant(APlace) +
                           FCumulDiagnosticsRessources.ODiagnostic->DomaineBloquant(APlace),
                       AGenreDomaine);
}

// The filter relies on the weeks last set by the caller. Potential weeks are used alone, without
// being cut to the course's weeks.
TypeDomaine TDiagnostics::FiltreDomaine(const TypeDomaine& ADomaine, TypeGenreDomaine AGenreDomaine) const {
  switch (AGenreDomaine) {
    case TypeGenreDomaine::DHorsDomaineCours:
      return ADomaine - FDomaineCours;
    case TypeGenreDomaine::DDomaineCours:
      return ADomaine * FDomaineCours;
    case TypeGenreDomaine::DDomainePotentiel:
      return ADomaine * FDomainePotentiel;
    case TypeGenreDomaine::DToutDomaine:
    default:
      return ADomaine;
  }
}

TypeDiagnostics TDiagnostics::DiagnosticsCumulSurDomainePlaceParDomaine(int32_t APlace,
                                                                      const TypeDomaine& ADomaineDiagno) const {
  return FCumulTousDiagnoSurDomaineCours.ODiagnostic->DiagnosticsParDomaine(APlace, ADomaineDiagno);
}

TDiagnostic* TDiagnostics::DiagnosticRessource(uint32_t ANumeroRessource, uint32_t ANumeroRelationCours,
                                               bool ACreer) {
  uint32_t ressource = ANumeroRessource;
  if (ressource == 0) ressource = FBaseXi->XiRessource()->Courant()->NumeroCourant();
  uint32_t relation = ANumeroRelationCours;
  // For a parent course the relations of a resource share one record: resource 12 with relations
  // 40 and 41 gives the single key (12, 0), against (12, 40) and (12, 41) otherwise.
  if (FCoursContraintEstUnPere)
    relation = 0;
  else if (relation == 0)
    relation = FBaseXi->XiRelationCours()->Courant()->NumeroCourant();
  const auto cle = std::make_pair(ressource, relation);
  auto it = FTableDiagnosticsRessources.find(cle);
  // The diagnosis is held through a pointer in a map, so later insertions do not move it; the
  // address holds until Initialiser.
  if (it != FTableDiagnosticsRessources.end()) return it->second.ODiagnostic.get();
  if (!ACreer || ressource == 0) return nullptr;
  TypeElementTableDiagno e = NouvelElement(FNombrePlaces);
  e.NumeroRessource = ressource;
  e.NumeroRelationCours = relation;
  return FTableDiagnosticsRessources.emplace(cle, std::move(e)).first->second.ODiagnostic.get();
}

std::vector<const TypeElementTableDiagno*> TDiagnostics::DiagnosticsDeRessource(uint32_t ANumeroRessource) const {
  std::vector<const TypeElementTableDiagno*> r;
  // Relation 0 is the smallest second key, so the search lands on the resource's first record and
  // the walk stops at the next resource.
  for (auto it = FTableDiagnosticsRessources.lower_bound(std::make_pair(ANumeroRessource, 0u));
       it != FTableDiagnosticsRessources.end() && it->first.first == ANumeroRessource; ++it)
    r.push_back(&it->second);
  return r;
}

}  // namespace kc
