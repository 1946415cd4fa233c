/*
 * Walks, counts and compares the courses of one family, a parent and its children, whose links are
 * rows of a relation table separate from the course table. Most entry points start from the course
 * table's current record: the walks move the cursors under guards and call back, while the counts
 * and week unions read records by number and leave the cursors alone. Placement rules take a
 * course number and combine its splitting, mobility and weeks with the state of its children.
 * Compaction runs a table of field tests on two courses, then compares their resource relations.
 * The last function writes to the course table, so it gathers the family's weeks before the first
 * write.
 */
#include "placement/SupRelationParenteCours.h"

#include <algorithm>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/GardesCurseurs.h"
#include "platform/Collation.h"

namespace kc {

namespace {


// Lists its three states instead of negating EstEtatPlace, so a state found in neither list would
// be counted neither as placed nor as unplaced.
bool EstEtatNonPlace(TypeEtatCours etat) {
  return etat == TypeEtatCours::EnEchec || etat == TypeEtatCours::APoser || etat == TypeEtatCours::NonPlacable;
}

// The current course's record; null when no course is current.
const TypeCours* CoursCourant(TBaseXiKC* base) {
  // Number 0 stands for no current record. The pointer leads into the cursor's window, not to a
  // copy, so callers read what they need from it before they move the course cursor.
  TGestionCourant<TypeCours>* courant = base->XiCours()->Courant();
  return courant->NumeroCourant() == 0 ? nullptr : &courant->Fenetre();
}

// The course's record; EExceptionArticleInexistant for an unknown number.
const TypeCours& CoursExistant(TBaseXiKC* base, uint32_t numero) {
  // The check comes first because Donnees can give null for a missing record; once it has passed,
  // the dereference holds.
  base->XiCours()->VerifierArticleExiste(numero);
  return *base->XiCours()->Donnees(numero);
}

// The parent of the course (the course itself when it is a parent); 0 for
// a simple course or a child without parent.
uint32_t PereDe(TBaseXiKC* base, uint32_t numero, const TypeCours& c) {
  // A result of 0 covers both the simple course and the child whose relation is missing, so
  // callers need a single test. NumeroDuCoursPere differs here: it answers a simple course's own
  // number.
  switch (c.ParenteCours) {
    case TypeParenteCours::CoursPere:
      return numero;
    case TypeParenteCours::CoursFils:
      return base->XiRelationParenteCours()->GetCoursPere(numero);
    default:
      return 0;
  }
}

// Calls f on each existing child of the parent, in stored order.
template <class F>
void PourLesFilsExistants(TBaseXiKC* base, uint32_t pere, F f) {
  // Accepting 0 lets callers pass the result of GetCoursPere straight in, so an orphan child
  // simply yields no family.
  if (pere == 0) return;
  TXiCours* cours = base->XiCours();
  // Records are fetched by number, which leaves the course cursor in place. A child number whose
  // record is gone is skipped, so f receives an existing record.
  for (uint32_t fils : base->RequetesCours()->GetCoursFils(pere))
    if (const TypeCours* c = cours->Donnees(fils)) f(fils, *c);
}

// The current child's parent and its existing siblings (itself left out);
// nothing for a course that is not a child.
template <class F>
void PourLesFreresExistants(TBaseXiKC* base, F f) {
  // The state of the current course is tested before its number is used, so a parent or a simple
  // course stops here without a lookup in the relations.
  const TypeCours* c = CoursCourant(base);
  if (!c || c->ParenteCours != TypeParenteCours::CoursFils) return;
  const uint32_t numero = base->XiCours()->Courant()->NumeroCourant();
  PourLesFilsExistants(base, base->XiRelationParenteCours()->GetCoursPere(numero),
                       [&](uint32_t fils, const TypeCours& frere) {
                         // The course is told apart from its siblings by number: with children 11,
                         // 12 and 13 and 12 current, f receives 11 and 13.
                         if (fils != numero) f(fils, frere);
                       });
}

// Makes the course current for the time of the call, then puts the cursor
// back; an unknown number raises before anything moves.
template <class F>
auto SurCours(TBaseXiKC* base, uint32_t numero, F f) {
  // The order matters: the check may raise while nothing has moved, the guard then saves the
  // cursor, and the move comes last. The result of f is built before the guard's destructor runs,
  // and the auto return type makes it a value, so it does not depend on the cursor's later
  // position.
  TXiCours* cours = base->XiCours();
  cours->VerifierArticleExiste(numero);
  TGardeCurseur<TXiCours> garde(cours);
  cours->Courant()->Acceder(numero);
  return f();
}

}  // namespace

// --- walks

bool AccederAuCoursPere(TBaseXiKC* ABaseXi) {
  // No guard is used in this function because moving the cursors is its result; a caller that
  // needs the old position must save it first.
  const TypeCours* c = CoursCourant(ABaseXi);
  if (!c) return false;
  if (c->ParenteCours == TypeParenteCours::CoursPere) return true;
  if (c->ParenteCours != TypeParenteCours::CoursFils) return false;
  TXiRelationParenteCours* parentes = ABaseXi->XiRelationParenteCours();
  TypeRelationParenteCours cle;
  cle.NumeroCoursFils = ABaseXi->XiCours()->Courant()->NumeroCourant();
  // This index is searched by child alone, so the key needs no parent number.
  const uint32_t relation = parentes->FIndexFils->ChercherNumero(cle);
  if (relation == 0) return false;
  // The relation must become current before the next line, which reads the parent's number from
  // the relation's window. If the parent cannot then be made current, the relation cursor stays on
  // this relation.
  parentes->Courant()->Acceder(relation);
  return ABaseXi->XiCours()->Courant()->Acceder(parentes->Courant()->Fenetre().NumeroCoursPere);
}

bool AccederAuPremierCoursFils(TBaseXiKC* ABaseXi) {
  if (!CoursCourant(ABaseXi)) return false;
  TXiCours* cours = ABaseXi->XiCours();
  // The numbers are read before the cursor moves, since the lookup depends on the current course.
  // The first number alone is tried: when it cannot be made current, the second child is not
  // attempted.
  const std::vector<uint32_t> fils = ABaseXi->RequetesCours()->GetCoursFils(cours->Courant()->NumeroCourant());
  if (fils.empty()) return false;
  return cours->Courant()->Acceder(fils.front());
}

// The number is read without moving a cursor, unlike AccederAuCoursPere. A simple course answers
// itself, so a nonzero result does not prove that the course belongs to a family.
uint32_t NumeroDuCoursPere(TBaseXiKC* ABaseXi) {
  const TypeCours* c = CoursCourant(ABaseXi);
  if (!c) return 0;
  const uint32_t numero = ABaseXi->XiCours()->Courant()->NumeroCourant();
  if (c->ParenteCours != TypeParenteCours::CoursFils) return numero;
  return ABaseXi->XiRelationParenteCours()->GetCoursPere(numero);
}

bool PourChaqueCoursFils(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel, bool AAvecPere) {
  if (!CoursCourant(ABaseXi)) return false;
  TXiCours* cours = ABaseXi->XiCours();
  TXiRelationParenteCours* parentes = ABaseXi->XiRelationParenteCours();
  // The number is kept because callbacks and the loop move the cursor away from the starting
  // course.
  const uint32_t pere = cours->Courant()->NumeroCourant();
  // Declared in this order, the guards put the course back last.
  TGardeCurseur<TXiCours> gardeCours(cours);
  TGardeCurseur<TXiRelationParenteCours> gardeRelations(parentes);
  bool reponse = false;
  // This call runs with the starting course still current and the relation cursor wherever the
  // caller left it. A true answer ends the walk before the children are read.
  if (AAvecPere && (reponse = ARappel(ABaseXi))) return true;
  // The children are taken once: a callback may change the family.
  const std::vector<uint32_t> fils = ABaseXi->RequetesCours()->GetCoursFils(pere);
  TypeRelationParenteCours cle;
  cle.NumeroCoursPere = pere;
  for (uint32_t f : fils) {
    // Existence is checked again at each turn, because an earlier callback may have deleted this
    // child since the list was taken.
    if (!cours->ArticleExiste(f)) continue;
    cle.NumeroCoursFils = f;
    // The relation is looked up at each turn too, so a child detached from the parent by an
    // earlier callback is passed over. Both halves of the key are needed for this index.
    const uint32_t relation = parentes->FIndexPereFils->ChercherNumero(cle);
    if (relation == 0) continue;
    parentes->Courant()->Acceder(relation);
    cours->Courant()->Acceder(f);
    // The assignment keeps the last answer for the return. With children 12, 15 and 18 and a
    // callback true on 15, the calls are 12 then 15, and the walk answers true.
    if ((reponse = ARappel(ABaseXi))) break;
  }
  return reponse;
}

bool PourChaqueCoursFrere(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel, bool AAvecLuiMeme) {
  const TypeCours* c = CoursCourant(ABaseXi);
  if (!c || c->ParenteCours != TypeParenteCours::CoursFils) return false;
  TXiCours* cours = ABaseXi->XiCours();
  TXiRelationParenteCours* parentes = ABaseXi->XiRelationParenteCours();
  // The start and parent numbers are read before the cursor moves, because c leads into the window
  // of the course cursor.
  const uint32_t depart = cours->Courant()->NumeroCourant();
  const uint32_t pere = parentes->GetCoursPere(depart);
  if (pere == 0) return false;
  TGardeCurseur<TXiCours> gardeCours(cours);
  TGardeCurseur<TXiRelationParenteCours> gardeRelations(parentes);
  cours->Courant()->Acceder(pere);
  // The relations are taken once: a callback may delete the current one.
  const std::vector<uint32_t> relations =
      parentes->FIndexPereFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursPere, pere);
  bool reponse = false;
  for (uint32_t relation : relations) {
    const TypeRelationParenteCours* r = parentes->Donnees(relation);
    // The relation is read again and its parent compared, since a callback may have deleted it or
    // changed its parent after the list was taken. For a parent 10 with children 11, 12 and 13, a
    // walk from 12 calls on 11 and 13, and on 12 as well with AAvecLuiMeme.
    if (!r || r->NumeroCoursPere != pere || (!AAvecLuiMeme && r->NumeroCoursFils == depart)) continue;
    // The child's number is copied out here, so that nothing below reads through r once the
    // cursors move and the callback may have changed the table.
    const uint32_t fils = r->NumeroCoursFils;
    if (!cours->ArticleExiste(fils)) continue;
    parentes->Courant()->Acceder(relation);
    cours->Courant()->Acceder(fils);
    if ((reponse = ARappel(ABaseXi))) break;
  }
  return reponse;
}

bool PourChaqueRelationParente(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel) {
  if (!CoursCourant(ABaseXi)) return false;
  TXiCours* cours = ABaseXi->XiCours();
  TXiRelationParenteCours* parentes = ABaseXi->XiRelationParenteCours();
  const uint32_t numero = cours->Courant()->NumeroCourant();
  // The list is completed with the relation where the course is the child, then sorted. Parent
  // relations 7 and 3 with child relation 5 are walked as 3, 5, 7.
  std::vector<uint32_t> relations =
      parentes->FIndexPereFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursPere, numero);
  TypeRelationParenteCours cle;
  cle.NumeroCoursFils = numero;
  if (const uint32_t relationFils = parentes->FIndexFils->ChercherNumero(cle)) relations.push_back(relationFils);
  std::sort(relations.begin(), relations.end());
  // unique removes adjacent repeats and nothing else, which is why the sort must come before it.
  relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
  TGardeCurseur<TXiCours> gardeCours(cours);
  TGardeCurseur<TXiRelationParenteCours> gardeRelations(parentes);
  bool reponse = false;
  for (uint32_t relation : relations) {
    // The course cursor is not moved by this loop; its guard covers callbacks that move it. A
    // relation that can no longer be made current is skipped without a call.
    if (!parentes->Courant()->Acceder(relation)) continue;
    if ((reponse = ARappel(ABaseXi))) break;
  }
  return reponse;
}

// --- counts and weeks

int32_t NombreCoursFils(TBaseXiKC* ABaseXi) {
  if (!CoursCourant(ABaseXi)) return 0;
  return ABaseXi->RequetesCours()->NombreCoursFils(ABaseXi->XiCours()->Courant()->NumeroCourant());
}

namespace {

// The predicate sees a child's state and nothing else, which lets the two state tests be passed
// directly as functions.
template <class P>
int32_t CompterFils(TBaseXiKC* base, P predicat) {
  if (!CoursCourant(base)) return 0;
  int32_t n = 0;
  PourLesFilsExistants(base, base->XiCours()->Courant()->NumeroCourant(), [&](uint32_t, const TypeCours& c) {
    if (predicat(c.Etat)) ++n;
  });
  return n;
}

}  // namespace

int32_t NombreCoursFilsPlaces(TBaseXiKC* ABaseXi) { return CompterFils(ABaseXi, EstEtatPlace); }

int32_t NombreCoursFilsNonPlaces(TBaseXiKC* ABaseXi) { return CompterFils(ABaseXi, EstEtatNonPlace); }

// Weeks shared by several placed children appear once: children placed on weeks 1 to 3 and 3 to 5
// give weeks 1 to 5.
TypeDomaine DomainePlaceDesCoursFils(TBaseXiKC* ABaseXi) {
  TypeDomaine r;
  if (!CoursCourant(ABaseXi)) return r;
  PourLesFilsExistants(ABaseXi, ABaseXi->XiCours()->Courant()->NumeroCourant(), [&](uint32_t, const TypeCours& c) {
    if (EstEtatPlace(c.Etat)) r.AjouterDomaine(c.DomaineCours);
  });
  return r;
}

TypeDomaine DomainePlaceDesCoursFils(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  // The inner call picks the overload without a number, which reads the course that SurCours has
  // just made current.
  return SurCours(ABaseXi, ANumeroCours, [&] { return DomainePlaceDesCoursFils(ABaseXi); });
}

TypeDomaine DomainePlaceDesCoursFreres(TBaseXiKC* ABaseXi) {
  TypeDomaine r;
  PourLesFreresExistants(ABaseXi, [&](uint32_t, const TypeCours& c) {
    if (EstEtatPlace(c.Etat)) r.AjouterDomaine(c.DomaineCours);
  });
  return r;
}

TypeDomaine DomainePlaceDesCoursFreres(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  // The course must be current during the inner call, because the sibling walk takes both its
  // starting number and its parent from the cursor.
  return SurCours(ABaseXi, ANumeroCours, [&] { return DomainePlaceDesCoursFreres(ABaseXi); });
}

namespace {

// The record of the current course's parent (itself when a parent); null
// for a simple course, an orphan child or no current course.
const TypeCours* PereDuCoursCourant(TBaseXiKC* base) {
  const TypeCours* c = CoursCourant(base);
  if (!c) return nullptr;
  const uint32_t pere = PereDe(base, base->XiCours()->Courant()->NumeroCourant(), *c);
  // A parent number whose record is missing also ends as null, so callers treat it like a course
  // without parent.
  return pere == 0 ? nullptr : base->XiCours()->Donnees(pere);
}

}  // namespace

TypeDomaine DomaineCoursDuPere(TBaseXiKC* ABaseXi) {
  const TypeCours* pere = PereDuCoursCourant(ABaseXi);
  return pere ? pere->DomaineCours : TypeDomaine();
}

int32_t NombreSemainesDuPere(TBaseXiKC* ABaseXi) {
  const TypeCours* pere = PereDuCoursCourant(ABaseXi);
  return pere ? pere->NombreSemaines : 0;
}

int32_t NombreSemainesDesCoursFreres(TBaseXiKC* ABaseXi) {
  int32_t n = 0;
  // This is a sum of counts and not the size of a union, and the state is not looked at: two
  // siblings of 3 weeks each give 6 even when their weeks coincide.
  PourLesFreresExistants(ABaseXi, [&](uint32_t, const TypeCours& c) { n += c.NombreSemaines; });
  return n;
}

// --- placement properties

bool CoursAPlaceVariable(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  return CoursExistant(ABaseXi, ANumeroCours).Fractionnement != TypeGenreFractionnement::NonFractionnable;
}

TypeMobiliteCours MobiliteSeancesCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  const TypeCours& c = CoursExistant(ABaseXi, ANumeroCours);
  // The two flags are added, so a value of 1 can come from either one. The cast ties the result to
  // the numeric order of TypeMobiliteCours: reordering its enumerators would change every answer.
  const int valeur = (c.CoursMobile ? 1 : 0) + (c.Fractionnement == TypeGenreFractionnement::Superposable ? 1 : 0);
  return static_cast<TypeMobiliteCours>(valeur);
}

bool SuperpositionPossible(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  const TypeCours& c = CoursExistant(ABaseXi, ANumeroCours);
  // Too few potential weeks settle the answer before the children are read: 8 potential weeks for
  // a NombreSemaines of 10 gives false.
  if (c.DomainePotentiel.NombreSemaines() < c.NombreSemaines) return false;
  if (c.ParenteCours != TypeParenteCours::CoursPere) return true;
  TypeDomaine vus;
  bool chevauchement = false;
  PourLesFilsExistants(ABaseXi, ANumeroCours, [&](uint32_t, const TypeCours& fils) {
    // The test precedes the addition, since a child with weeks would otherwise meet itself. With
    // one child placed on weeks 1 to 4 and the next on 4 to 6, the second meets week 4 and the
    // answer is false.
    if (EstEtatPlace(fils.Etat) && !fils.DomaineCours.EstDisjoint(vus)) chevauchement = true;
    vus.AjouterDomaine(fils.DomaineCours);
  });
  return !chevauchement;
}

bool ProprietesPlacementModifiables(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, bool AFractionnable,
                                    TypeMobiliteCours AMobilite) {
  const TypeCours& c = CoursExistant(ABaseXi, ANumeroCours);
  // Both properties must match for the request to count as no change; a difference in one of them
  // goes on to the rules below.
  if (CoursAPlaceVariable(ABaseXi, ANumeroCours) == AFractionnable &&
      MobiliteSeancesCours(ABaseXi, ANumeroCours) == AMobilite)
    return false;
  // Cumulable is decided by the requested splitting alone, so neither the family nor the
  // superposition is examined for it.
  if (AMobilite == TypeMobiliteCours::Cumulable) return AFractionnable;
  // A split parent or child is refused here when it is asked to become unsplit; a split simple
  // course goes on to the next tests.
  if (c.Fractionnement != TypeGenreFractionnement::NonFractionnable && !AFractionnable &&
      c.ParenteCours != TypeParenteCours::CoursSimple)
    return false;
  if (c.Fractionnement != TypeGenreFractionnement::Superposable) return true;
  return SuperpositionPossible(ABaseXi, ANumeroCours);
}

TypeEnsembleMobilitesCours MobilitesPossibles(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  const TypeCours& c = CoursExistant(ABaseXi, ANumeroCours);
  const TypeEnsembleMobilitesCours toutes{TypeMobiliteCours::Determine, TypeMobiliteCours::Mobile,
                                          TypeMobiliteCours::Cumulable};
  // The present mobility is held as a set of one so that it can be subtracted from each list
  // below.
  const TypeEnsembleMobilitesCours actuelle{MobiliteSeancesCours(ABaseXi, ANumeroCours)};
  TypeEnsembleMobilitesCours r;
  switch (c.Fractionnement) {
    case TypeGenreFractionnement::NonFractionnable:
      r = TypeEnsembleMobilitesCours{TypeMobiliteCours::Determine, TypeMobiliteCours::Mobile} - actuelle;
      break;
    case TypeGenreFractionnement::SansSuperposition:
      r = toutes - actuelle;
      break;
    case TypeGenreFractionnement::Superposable:
      // When superposition is not possible, r keeps its initial empty value and the steps below
      // can only remove from it.
      if (SuperpositionPossible(ABaseXi, ANumeroCours)) r = toutes - actuelle;
      break;
  }
  if (c.CoursMobile) {
    // The two numbers must be equal to go on: 10 potential weeks for a NombreSemaines of 6 rule
    // Determine out at once, while 6 for 6 leaves the decision to the parent test.
    bool sansDetermine = c.DomainePotentiel.NombreSemaines() != c.NombreSemaines;
    if (!sansDetermine && c.ParenteCours == TypeParenteCours::CoursPere && EstEtatNonPlace(c.Etat)) {
      if (c.Fractionnement == TypeGenreFractionnement::Superposable) {
        sansDetermine = true;
      } else {
        int32_t nonPlaces = 0;
        PourLesFilsExistants(ABaseXi, ANumeroCours, [&](uint32_t, const TypeCours& fils) {
          if (EstEtatNonPlace(fils.Etat)) ++nonPlaces;
        });
        // One unplaced child still allows Determine; from two on, it is excluded.
        sansDetermine = nonPlaces > 1;
      }
    }
    // The exclusion runs after the switch so that it applies whatever the splitting. An unsplit
    // course whose present mobility is Mobile had {Determine} left, and ends with an empty set.
    if (sansDetermine) r.Exclure(TypeMobiliteCours::Determine);
  }
  return r;
}

// --- compaction

namespace {

using TypeGC = TypeGenreCompactabilite;

// One field test of the table: its bit, whether the two records differ
// there, and what a difference adds.
struct TypeTestCompactabilite {
  uint16_t Bit;
  // A plain function pointer is enough because a test needs nothing but the two records; this lets
  // template instances and ordinary functions share one table.
  bool (*Differe)(const TypeCours& c1, const TypeCours& c2);
  TypeEnsembleCompactabilite Ajout;
};

// The field is a template argument, so each field gets its own ordinary function whose address
// fits the table. A new field needs a type with a != operator, or a function of its own as for the
// memo.
template <auto Champ>
bool ChampDiffere(const TypeCours& c1, const TypeCours& c2) {
  return c1.*Champ != c2.*Champ;
}

bool MemoDiffere(const TypeCours& c1, const TypeCours& c2) {
  // The exact comparison comes first and spares the collation call for identical texts. Texts that
  // differ in bytes still count as equal when the collation answers 0.
  return c1.Memo != c2.Memo && platform::ComparerTexte(c1.Memo, c2.Memo) != 0;
}

// A state change that matters: one of the two is neither EnEchec nor
// APoser, and not both are placed.
bool EtatDiffere(const TypeCours& c1, const TypeCours& c2) {
  // EnEchec against APoser is no difference, and neither are two different placed states. APoser
  // against a placed state is one, and so is APoser against NonPlacable.
  auto enAttente = [](TypeEtatCours e) { return e == TypeEtatCours::EnEchec || e == TypeEtatCours::APoser; };
  return c1.Etat != c2.Etat && (!enAttente(c1.Etat) || !enAttente(c2.Etat)) &&
         !(EstEtatPlace(c1.Etat) && EstEtatPlace(c2.Etat));
}

constexpr TypeEnsembleCompactabilite kNonCompactable{TypeGC::NonCompactable};
// NonEvaluable has a second effect in CompactabiliteCours: once it is in the result, the relations
// test is not run.
constexpr TypeEnsembleCompactabilite kNonCompactableNonEvaluable{TypeGC::NonCompactable, TypeGC::NonEvaluable};
constexpr TypeEnsembleCompactabilite kNonIdentique{TypeGC::NonIdentique};

// The field tests, in the order they run.
const TypeTestCompactabilite kTestsCompactabilite[] = {
    {BC_Duree, ChampDiffere<&TypeCours::Duree>, kNonCompactableNonEvaluable},
    {BC_Matiere, ChampDiffere<&TypeCours::NumeroMatiere>, kNonCompactableNonEvaluable},
    {BC_Typologie, ChampDiffere<&TypeCours::NumeroTypologie>, kNonCompactable},
    {BC_PonderationAvantApport, ChampDiffere<&TypeCours::NumeroPonderationAvantApport>, kNonCompactable},
    {BC_PonderationApresApport, ChampDiffere<&TypeCours::NumeroPonderationApresApport>, kNonCompactable},
    {BC_PonderationT2, ChampDiffere<&TypeCours::NumeroPonderationT2>, kNonCompactable},
    {BC_Protection, ChampDiffere<&TypeCours::Protection>, kNonCompactable},
    {BC_Proprietaire, ChampDiffere<&TypeCours::Proprietaire>, kNonCompactable},
    {BC_Memo, MemoDiffere, kNonCompactable},
    {BC_Site, ChampDiffere<&TypeCours::NumeroSite>, kNonCompactable},
    {BC_CoursMobile, ChampDiffere<&TypeCours::CoursMobile>, kNonCompactable},
    {BC_Fractionnement, ChampDiffere<&TypeCours::Fractionnement>, kNonCompactable},
    {BC_Etat, EtatDiffere, kNonIdentique},
};

// Every relation of course 1 (each relation of a room group included) has
// its counterpart in course 2, the relation of the same resource and order,
// with the same weeks. Reads the relations without moving a cursor.
bool RelationsIdentiques(TBaseXiKC* base, uint32_t cours1, uint32_t cours2) {
  // The check goes one way, from course 1 to course 2, so relations that exist in course 2 alone
  // are not noticed here. CompactabiliteCours compares the relation counts first for that reason.
  TXiRelationCours* relations = base->XiRelationCours();
  for (uint32_t n : relations->FIndexCoursRessourceOrdre->ListeNumerosDe(&TypeRelationCours::NumeroCours, cours1)) {
    const TypeRelationCours* r1 = relations->Donnees(n);
    if (!r1) continue;
    // The order number is part of the lookup, so two relations to the same resource are each
    // matched with their own counterpart.
    const TypeRelationCours* r2 =
        relations->Donnees(relations->GetRelation(cours2, r1->NumeroRessource, r1->NumeroOrdre));
    if (!r2 || r2->DomaineRelation != r1->DomaineRelation) return false;
  }
  return true;
}

}  // namespace

TypeEnsembleCompactabilite CompactabiliteCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours1, uint32_t ANumeroCours2,
                                               uint16_t AMasque) {
  // Both numbers are checked before any test, so an unknown second course raises even when the
  // mask is 0.
  const TypeCours& c1 = CoursExistant(ABaseXi, ANumeroCours1);
  const TypeCours& c2 = CoursExistant(ABaseXi, ANumeroCours2);
  TypeEnsembleCompactabilite r;
  // The first difference found wins: the loop goes on, but a result that is no longer empty blocks
  // the later tests. If Duree and Memo both differ and both bits are set, the result is
  // {NonCompactable, NonEvaluable} from Duree, and the memos are not compared.
  for (const TypeTestCompactabilite& test : kTestsCompactabilite)
    if ((AMasque & test.Bit) && r.Vide() && test.Differe(c1, c2)) r = r + test.Ajout;
  // kMasqueCompactageFils, 0xCDFF, has the bits 0x1000 and 0x2000 clear, so neither test of this
  // block runs with it.
  if (EstEtatPlace(c2.Etat) && r.Vide()) {
    if ((AMasque & BC_Place) && c1.Place != c2.Place) r = r + kNonIdentique;
    if ((AMasque & BC_DomaineCours) && r.Vide() && !c1.DomaineCours.EstDisjoint(c2.DomaineCours))
      r = r + kNonIdentique;
  }
  // Unlike the tests above, this one does not require an empty result. If the sites differ and the
  // relations of a mobile course 2 differ as well, NonEvaluable joins the NonCompactable already
  // found.
  if (!r.Contient(TypeGC::NonEvaluable) && c2.CoursMobile && (AMasque & BC_RelationsMobiles)) {
    TRequetesCours* requetes = ABaseXi->RequetesCours();
    if (requetes->NombreRelationsDuCours(ANumeroCours1) != requetes->NombreRelationsDuCours(ANumeroCours2) ||
        !RelationsIdentiques(ABaseXi, ANumeroCours1, ANumeroCours2))
      r = r + kNonCompactableNonEvaluable;
  }
  return r;
}

// --- potential weeks of the children

void MettreAJourDomainePotentielDesCoursFils(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  TXiCours* cours = ABaseXi->XiCours();
  const TypeCours& c = CoursExistant(ABaseXi, ANumeroCours);
  // The flag is read on the course that was passed in, even when it is a child and the parent's
  // family is then updated.
  if (!c.CoursMobile) return;
  uint32_t pere = ANumeroCours;
  if (c.ParenteCours == TypeParenteCours::CoursFils) {
    pere = ABaseXi->XiRelationParenteCours()->GetCoursPere(ANumeroCours);
    if (pere == 0) return;
  }
  const TypeCours* p = cours->Donnees(pere);
  if (!p) return;
  // The weeks are copied because the loop below writes to the table that p leads into.
  const TypeDomaine potentiel = p->DomainePotentiel;
  TypeDomaine places;
  // The placed weeks are gathered over the whole family before the first write, so each child is
  // computed from the same union.
  PourLesFilsExistants(ABaseXi, pere, [&](uint32_t, const TypeCours& fils) {
    if (EstEtatPlace(fils.Etat)) places.AjouterDomaine(fils.DomaineCours);
  });
  // Writing a child changes the table: the children are read again one by one.
  TGardeCurseur<TXiCours> garde(cours);
  for (uint32_t fils : ABaseXi->RequetesCours()->GetCoursFils(pere)) {
    const TypeCours* f = cours->Donnees(fils);
    if (!f) continue;
    // A child gets its own weeks back after the placed ones are removed. With a parent potential
    // of weeks 1 to 10 and children placed on 1 to 3 and on 4 to 5, the first gets 1 to 3 and 6 to
    // 10, the second 4 to 10, and an unplaced child without weeks 6 to 10.
    const TypeDomaine nouveau = (potentiel - places) + f->DomaineCours;
    // Children already up to date are not written, so a second run with unchanged data modifies
    // nothing.
    if (nouveau == f->DomainePotentiel) continue;
    // The change is made on a full copy of the record, because Donnees gives read access and
    // Modifier takes the whole new record.
    TypeCours modifie = *f;
    modifie.DomainePotentiel = nouveau;
    cours->Modifier(fils, modifie);
  }
}

}  // namespace kc
