/*
 * Recomputes what the fields of one stored course should be and notes a cause where the stored
 * value differs. VerifierCours saves the cursors, moves the course cursor to the course and hands
 * over to TVerificationCours, whose Verifier empties the old causes and whose Regles runs the
 * rules in a fixed order. The rules report through Noter, which feeds both the answer and the
 * CauseReparation of the record concerned. Several helpers work from the current record of the
 * course cursor, so a rule that walks the family brings the cursor back to the checked course
 * before the next one starts.
 */
#include "services/VerifierCours.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/Ressources.h"
#include "placement/GardesCurseurs.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/SupRelationParenteCours.h"

namespace kc {

namespace {

using C = TypeCauseReparation;

// Counts of weeks of a course stop at 999.
constexpr int32_t cSemainesMax = 999;

// The check stops silently when the course checked can no longer be reached.
struct TArretVerification {};

// NonPlacable counts as the last state: a stored value above it is no state, and RegleDePlace
// treats the course as wrongly placed.
bool EstEtatValide(TypeEtatCours e) { return static_cast<int>(e) <= static_cast<int>(TypeEtatCours::NonPlacable); }
// Weeks 1 to 52 only: bits outside them do not make a set non-empty.
bool Vide(TypeDomaine d) { return d.Masque() == 0; }
bool SeRencontrent(TypeDomaine a, TypeDomaine b) { return !Vide(a * b); }

// Built for one check on a base whose course cursor is already on the course; FCauses is read once
// Verifier has returned. The tables are borrowed from the base, which must outlive the object.
class TVerificationCours {
 public:
  explicit TVerificationCours(TBaseXiKC* ABase)
      : FBase(ABase),
        FCours(ABase->XiCours()),
        FRelations(ABase->XiRelationCours()),
        FParentes(ABase->XiRelationParenteCours()),
        FRessources(ABase->XiRessource()),
        FRequetes(ABase->RequetesCours()) {
    // The sizes of the grid are read once, so the whole check measures places and lengths against
    // the same grid.
    TParametresTemps* temps = ABase->ParametresTemps();
    FPlacesGrille = temps->GetNombrePlacesGrille();
    FPlacesParJour = temps->GetPlacesParJour();
    FPlacesParHeure = temps->GetPlacesParHeure();
  }

  // The check of the current course.
  bool Verifier() {
    // The course is taken from the cursor, not from an argument. Number 0 or a number without a
    // record leaves nothing to check and answers true.
    FNumero = FCours->Courant()->NumeroCourant();
    const TypeCours* r = FCours->Donnees(FNumero);
    if (FNumero == 0 || !r) return true;
    FCauses = {};
    // Emptying and recording causes is no user's change of the course.
    TSuiviDerniereOperationSuspendu suivi(FBase);
    // The record is written only when it holds causes, so a course without any is not modified
    // here. A local course passes through this step too: it loses its old causes, but no rule is
    // run on it.
    if (!r->CauseReparation.Vide()) {
      TypeCours vide = *r;
      vide.CauseReparation = {};
      Ecrire(FNumero, vide);
    }
    if (r->Persistance == TypePersistance::epLocale) return true;
    // A stop ends the rules early, but the causes noted before it stay in FCauses and still make
    // the answer false.
    try {
      Regles();
    } catch (const TArretVerification&) {
    }
    return FCauses.Vide();
  }

  // The causes noted on any course during the check, not on R alone: a cause found on a child also
  // makes the check of its parent answer false.
  TypeCausesReparation FCauses;

 private:
  TBaseXiKC* FBase;
  TXiCours* FCours;
  TXiRelationCours* FRelations;
  TXiRelationParenteCours* FParentes;
  TXiRessource* FRessources;
  TRequetesCours* FRequetes;
  int32_t FPlacesGrille = 0;
  int32_t FPlacesParJour = 0;
  int32_t FPlacesParHeure = 0;
  uint32_t FNumero = 0;  // the course checked, R

  // The record of R; the check stops when it is gone.
  const TypeCours& R() const {
    const TypeCours* r = FCours->Donnees(FNumero);
    if (!r) throw TArretVerification{};
    return *r;
  }

  // Modifier receives a whole record, so ACours must be a fresh copy of the stored one with
  // nothing but its causes changed.
  void Ecrire(uint32_t ANumero, const TypeCours& ACours) {
    try {
      FCours->Modifier(ANumero, ACours);
    } catch (const std::exception&) {
      // A cause that cannot be written is still counted in the answer.
    }
  }
  // The cause enters FCauses first, so it counts even when the course has no record or cannot be
  // written. Verifier emptied only R's causes; a child may still carry this one from an earlier
  // check, and then it counts without a second write.
  void Noter(uint32_t ANumero, C ACause) {
    FCauses.Inclure(ACause);
    const TypeCours* c = FCours->Donnees(ANumero);
    if (!c || c->CauseReparation.Contient(ACause)) return;
    TypeCours copie = *c;
    copie.CauseReparation.Inclure(ACause);
    Ecrire(ANumero, copie);
  }
  // AFaux is the failing condition, true when the rule is broken; hence the negated equalities in
  // the calls.
  void NoterSi(bool AFaux, uint32_t ANumero, C ACause) {
    if (AFaux) Noter(ANumero, ACause);
  }

  // The existing children of the parent, in the order of the parent
  // relations.
  std::vector<uint32_t> Fils(uint32_t APere) {
    std::vector<uint32_t> r = FRequetes->GetCoursFils(APere);
    std::erase_if(r, [this](uint32_t n) { return FCours->Donnees(n) == nullptr; });
    return r;
  }
  // The union over the relations: {1,2} and {2,3} give {1,2,3}, and a course without relations
  // gives the empty set.
  TypeDomaine DomaineDesRelations(uint32_t ACours) {
    TypeDomaine d;
    for (uint32_t n : FRelations->GetRelationsDuCours(ACours))
      d.AjouterDomaine(FRelations->Donnees(n)->DomaineRelation);
    return d;
  }
  // Needed after a helper that may leave the course cursor on a parent or child; the next helper
  // would otherwise start from the wrong course.
  void RendreCourant() {
    if (!FCours->Courant()->Acceder(FNumero)) throw TArretVerification{};
  }

  void Regles() {
    const TypeParenteCours parente = R().ParenteCours;
    const bool estPere = parente == TypeParenteCours::CoursPere;
    const bool estFils = parente == TypeParenteCours::CoursFils;
    // Counted while the cursor is still on R. A parent needs at least two children; with fewer it
    // is noted at once.
    const int32_t nombreFils = estPere ? NombreCoursFils(FBase) : 0;
    if (estPere && nombreFils < 2) Noter(FNumero, C::CompactageInvalide);
    RelationsParentes(parente, nombreFils);
    Ressources(estFils);
    Duree();
    Protection(estPere, estFils);
    // The place, state and weeks of a child are judged with those of its family, when its parent
    // is checked. Checking the child alone does not cover them.
    if (!estFils) {
      PlaceEtEtat(estPere);
      Semaines(estPere);
    }
    RelationsCours(estPere, estFils);
    if (estPere || estFils) Compactabilite(estPere);
  }

  void RelationsParentes(TypeParenteCours AParente, int32_t ANombreFils) {
    PourChaqueRelationParente(FBase, [this, AParente](TBaseXiKC*) {
      const TypeRelationParenteCours* rel = FParentes->Donnees(FParentes->Courant()->NumeroCourant());
      if (!rel) return false;
      // Starts true so that a relation found on a course which is neither parent nor child is
      // invalid whatever it points to. For the two other kinds, the far end must be another,
      // existing course of the opposite kind.
      bool invalide = true;
      if (AParente == TypeParenteCours::CoursPere) {
        const TypeCours* fils = FCours->Donnees(rel->NumeroCoursFils);
        invalide = rel->NumeroCoursFils == FNumero || !fils || fils->ParenteCours != TypeParenteCours::CoursFils;
      } else if (AParente == TypeParenteCours::CoursFils) {
        const TypeCours* pere = FCours->Donnees(rel->NumeroCoursPere);
        invalide = rel->NumeroCoursPere == FNumero || !pere || pere->ParenteCours != TypeParenteCours::CoursPere;
      }
      NoterSi(invalide, FNumero, C::RelationParenteInvalide);
      return false;
    });
    // A parent without children gets this cause on top of the CompactageInvalide noted in Regles;
    // a parent with a single child gets only the latter.
    if (AParente == TypeParenteCours::CoursPere && ANombreFils == 0) Noter(FNumero, C::ParenteInvalide);
    if (AParente == TypeParenteCours::CoursFils) {
      // The answer is kept before the cursor returns to R, since reaching the parent moves it.
      const bool atteint = AccederAuCoursPere(FBase);
      RendreCourant();
      NoterSi(!atteint, FNumero, C::ParenteInvalide);
    }
  }

  // A course of the family with neither potential weeks nor weeks on any of
  // its relations has no resource.
  void Ressources(bool AEstFils) {
    // The family from its parent; a child whose parent cannot be reached
    // stands alone.
    if (AEstFils && !AccederAuCoursPere(FBase)) RendreCourant();
    PourChaqueCoursFils(
        FBase,
        [this](TBaseXiKC*) {
          const uint32_t n = FCours->Courant()->NumeroCourant();
          const TypeCours* c = FCours->Donnees(n);
          // Both sets must be empty. A course with potential weeks but no relation passes, and so
          // does one whose only relation holds week 5 while its potential weeks are empty.
          if (c && Vide(c->DomainePotentiel) && Vide(DomaineDesRelations(n))) Noter(n, C::CoursSansRessource);
          return false;
        },
        true);
    RendreCourant();
  }

  // Lengths are counted in places of the grid. With 4 places an hour and 40 a day, a length of 0
  // should be 4, one of 48 should be 40, and 40 itself passes.
  void Duree() {
    const int32_t duree = R().Duree;
    int32_t attendue = duree;
    if (duree == 0)
      attendue = FPlacesParHeure;
    else if (duree > FPlacesParJour)
      attendue = FPlacesParJour;
    NoterSi(attendue != duree, FNumero, C::DureeInvalide);
  }

  void Protection(bool AEstPere, bool AEstFils) {
    const TypeCours r = R();
    // A course without owner must be freely accessible. A child is left out because it has to
    // repeat the protection and owner of its parent, which the loop below compares when the parent
    // is checked.
    if (!AEstFils && r.Proprietaire == 0)
      NoterSi(r.Protection != TypeProtectionAcces::AccesLibre, FNumero, C::ProtectionInvalide);
    if (!AEstPere) return;
    for (uint32_t n : Fils(FNumero)) {
      const TypeCours* f = FCours->Donnees(n);
      if (f) NoterSi(f->Protection != r.Protection || f->Proprietaire != r.Proprietaire, n, C::ProtectionInvalide);
    }
  }

  // A simple or child course placed where it cannot be, or in a state that
  // says otherwise, should be unplaced and failed.
  void RegleDePlace(uint32_t ANumero) {
    const TypeCours* c = FCours->Donnees(ANumero);
    if (!c) return;
    // Places 0 to FPlacesGrille - 1 lie on the grid; FPlacesGrille itself is the value of a course
    // that is not placed. Being on the grid must agree with the state.
    const bool place = c->Place >= 0 && c->Place < FPlacesGrille;
    bool mauvais = place != EstEtatPlace(c->Etat);
    // A course may not run past the end of its day: with 40 places a day, place 78 and length 4
    // give 38 + 4 = 42, which is too long, while length 2 gives 40 and fits. The sum is made in 64
    // bits so that a large stored length cannot overflow it.
    if (place && FPlacesParJour > 0 && int64_t{c->Place % FPlacesParJour} + c->Duree > FPlacesParJour) mauvais = true;
    if (c->Place < 0 || c->Place > FPlacesGrille || !EstEtatValide(c->Etat)) mauvais = true;
    if (!mauvais) return;
    // Both comparisons are made before the first cause is written. The expected pair is
    // FPlacesGrille and EnEchec: a course on place 12 already in EnEchec gets only PlaceInvalide,
    // and one on FPlacesGrille with a placed state gets only EtatInvalide.
    const bool placeFausse = c->Place != FPlacesGrille;
    const bool etatFaux = c->Etat != TypeEtatCours::EnEchec;
    NoterSi(placeFausse, ANumero, C::PlaceInvalide);
    NoterSi(etatFaux, ANumero, C::EtatInvalide);
  }

  void PlaceEtEtat(bool AEstPere) {
    if (!AEstPere) {
      RegleDePlace(FNumero);
      return;
    }
    // A parent never holds a place of its own; its children do.
    NoterSi(R().Place != FPlacesGrille, FNumero, C::PlacePereInvalide);
    // The starting value of the fold, and so the state expected of a parent without children. The
    // stored states of the children are folded in, even one that RegleDePlace has just noted as
    // wrong.
    TypeEtatCours dominant = TypeEtatCours::NonPlacable;
    for (uint32_t n : Fils(FNumero)) {
      RegleDePlace(n);
      if (const TypeCours* f = FCours->Donnees(n)) dominant = EtatCoursDominant(dominant, f->Etat);
    }
    NoterSi(R().Etat != dominant, FNumero, C::EtatPereInvalide);
  }

  // What the children of a family add up to.
  struct TTotauxFamille {
    // Unions over the children: potential weeks, weeks held, and weeks held by placed children.
    // Splaces and Slibres add up week counts instead, so a sum larger than its union reveals
    // children sharing weeks.
    TypeDomaine Qtous, Dtous, Dplaces;
    int64_t Splaces = 0, Slibres = 0;
    bool Mobile = false, Chevauchement = false;
  };

  void SemainesSimple() {
    const TypeCours c = R();
    const TypeDomaine D = c.DomaineCours, Q = c.DomainePotentiel;
    const int32_t N = c.NombreSemaines;
    // Adding D to Q changes nothing only when D lies inside Q.
    NoterSi(!(Q + D == Q), FNumero, C::DomainePotentielInvalide);
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) {
      // Without superposition each session needs its own week: 10 sessions on 8 potential weeks
      // fail.
      NoterSi(Q.NombreSemaines() < N, FNumero, C::NombreSeancesInvalide);
    } else if (!c.CoursMobile) {
      // A superposable course has to be mobile, so one of the two fields is wrong. When the count
      // matches the weeks held, the course looks like a fixed one and its split is blamed;
      // otherwise its mobility is.
      if (D.NombreSemaines() == N)
        Noter(FNumero, C::FractionnementInvalide);
      else
        Noter(FNumero, C::MobiliteInvalide);
    }
    if (!c.CoursMobile) {
      // A fixed course has the same weeks in both sets. When they differ, the course's weeks are
      // blamed if they are empty, the potential weeks otherwise.
      if (Vide(D) && !Vide(Q))
        Noter(FNumero, C::DomaineCoursInvalide);
      else
        NoterSi(!(Q == D), FNumero, C::DomainePotentielInvalide);
      NoterSi(N != D.NombreSemaines(), FNumero, C::NombreSeancesInvalide);
    } else if (!EstEtatPlace(c.Etat)) {
      // A mobile course not yet placed holds no weeks, only the number it still wants, from 1 to
      // cSemainesMax.
      NoterSi(!Vide(D), FNumero, C::DomaineCoursInvalide);
      NoterSi(N == 0 || N > cSemainesMax, FNumero, C::NombreSeancesInvalide);
    } else {
      NoterSi(N != D.NombreSemaines(), FNumero, C::NombreSeancesInvalide);
    }
  }

  void SemainesFils(uint32_t ANumero, TTotauxFamille& ATotaux) {
    const TypeCours* c = FCours->Donnees(ANumero);
    if (!c) return;
    const TypeDomaine D = c->DomaineCours, Q = c->DomainePotentiel;
    const int32_t N = c->NombreSemaines;
    const bool place = EstEtatPlace(c->Etat);
    NoterSi(!(Q + D == Q), ANumero, C::DomainePotentielInvalide);
    if (!place)
      NoterSi(N == 0, ANumero, C::NombreSeancesInvalide);
    else
      NoterSi(N != D.NombreSemaines(), ANumero, C::NombreSeancesInvalide);
    // Any child whose weeks meet those of the children before it makes the
    // family overlap, not only the last one.
    ATotaux.Chevauchement = ATotaux.Chevauchement || SeRencontrent(D, ATotaux.Dtous);
    ATotaux.Qtous.AjouterDomaine(Q);
    // Added only after the overlap test above; added earlier, a child with weeks would always meet
    // itself.
    ATotaux.Dtous.AjouterDomaine(D);
    if (place) {
      ATotaux.Dplaces.AjouterDomaine(D);
      ATotaux.Splaces += N;
    } else {
      ATotaux.Slibres += N;
    }
    // A mobile child whose weeks already equal its potential ones has no room to move and does not
    // make the family mobile.
    ATotaux.Mobile = ATotaux.Mobile || (c->CoursMobile && !(D == Q));
  }

  void Semaines(bool AEstPere) {
    if (!AEstPere) {
      SemainesSimple();
      return;
    }
    const std::vector<uint32_t> fils = Fils(FNumero);
    TTotauxFamille t;
    // The totals must be complete before SemainesPere runs, since it compares each child with the
    // whole family.
    for (uint32_t n : fils) SemainesFils(n, t);
    SemainesPere(fils, t);
  }

  void SemainesPere(const std::vector<uint32_t>& AFils, TTotauxFamille& t) {
    // The cap is taken from the unplaced share: 10 placed and 995 unplaced weeks leave Slibres at
    // 989 and S at 999.
    if (t.Splaces + t.Slibres > cSemainesMax) t.Slibres = cSemainesMax - t.Splaces;
    const int64_t S = t.Splaces + t.Slibres;
    const TypeCours r = R();
    TypeGenreFractionnement F = r.Fractionnement;
    // The stored split is kept unless the children contradict it. Two placed children on the same
    // 10 weeks sum to 20 against a union of 10, so the family can only be superposable, and M
    // below then makes it mobile.
    if (t.Dplaces.NombreSemaines() < t.Splaces || t.Chevauchement || t.Qtous.NombreSemaines() < S)
      F = TypeGenreFractionnement::Superposable;
    const bool superposable = F == TypeGenreFractionnement::Superposable;
    const bool M = t.Mobile || r.CoursMobile || superposable;
    NoterSi(r.Fractionnement != F, FNumero, C::FractionnementInvalide);
    NoterSi(r.CoursMobile != M, FNumero, C::MobiliteInvalide);
    NoterSi(!(r.DomaineCours == t.Dtous), FNumero, C::DomaineCoursInvalide);
    if (M) {
      NoterSi(r.NombreSemaines != S, FNumero, C::NombreSeancesInvalide);
      NoterSi(!(r.DomainePotentiel == t.Qtous), FNumero, C::DomainePotentielInvalide);
    } else {
      NoterSi(!(r.DomainePotentiel == t.Dtous), FNumero, C::DomainePotentielInvalide);
      NoterSi(r.NombreSemaines != r.DomaineCours.NombreSemaines(), FNumero, C::NombreSeancesInvalide);
    }
    // What unplaced children may still claim, drawn down in family order. With 990 placed weeks
    // and unplaced children of 5 and 6, the cap leaves 9: the first takes 5, and the second,
    // wanting 6 of the remaining 4, is noted.
    int64_t reste = t.Slibres;
    for (uint32_t n : AFils) {
      const TypeCours* f = FCours->Donnees(n);
      if (!f) continue;
      const bool place = EstEtatPlace(f->Etat);
      NoterSi(f->Fractionnement != F, n, C::FractionnementInvalide);
      NoterSi(f->CoursMobile != M, n, C::MobiliteInvalide);
      TypeDomaine potentiel = f->DomaineCours;
      // In a mobile family that is not superposable, a child may use the weeks nobody holds, plus
      // its own if placed. With potential weeks 1-10 and weeks 1-4 held, a child placed on 1-2
      // should have 1-2 and 5-10, an unplaced one 5-10.
      if (M) potentiel = superposable ? t.Qtous : (t.Qtous - t.Dtous) + (place ? f->DomaineCours : TypeDomaine{});
      NoterSi(!(f->DomainePotentiel == potentiel), n, C::DomainePotentielInvalide);
      if (!M || place) {
        NoterSi(f->NombreSemaines != f->DomaineCours.NombreSemaines(), n, C::NombreSeancesInvalide);
      } else {
        NoterSi(!Vide(f->DomaineCours), n, C::DomaineCoursInvalide);
        if (f->NombreSemaines > reste)
          Noter(n, C::NombreSeancesInvalide);
        else
          reste -= f->NombreSemaines;
      }
    }
    // Notes change only causes, so the weeks read here are those of r. A cause found again by
    // these last comparisons is recorded once.
    const TypeCours fin = R();
    if (M) {
      NoterSi(fin.NombreSemaines != S, FNumero, C::NombreSeancesInvalide);
      NoterSi(!(fin.DomaineCours == DomainePlaceDesCoursFils(FBase, FNumero)), FNumero, C::DomaineCoursInvalide);
    } else {
      NoterSi(fin.NombreSemaines != fin.DomaineCours.NombreSemaines(), FNumero, C::NombreSeancesInvalide);
      NoterSi(!(fin.DomaineCours == fin.DomainePotentiel), FNumero, C::DomaineCoursInvalide);
    }
  }

  void RelationsCours(bool AEstPere, bool AEstFils) {
    const bool aDesRelations = FRequetes->NombreRelationsDuCours(FNumero) > 0;
    if (aDesRelations) RelationsParRessource();
    if (AEstPere) RelationsDuPere();
    // A parent is left out: its relations are compared with those of its children instead.
    if (aDesRelations && !AEstPere) DomainesDesRelations(AEstFils);
  }

  // Within the relations of one resource to the course, the first sets the
  // reference weeks and how many it may hold (a room group: one per room,
  // the first included); the others lie inside the reference, those beyond
  // the count are duplicates.
  void RelationsParRessource() {
    uint32_t ressource = 0;
    int32_t restantes = 0;
    TypeDomaine reference;
    bool premiere = true;
    for (uint32_t n : FRelations->GetRelationsDuCours(FNumero)) {
      const TypeRelationCours* rel = FRelations->Donnees(n);
      // Relies on the relations of one resource following each other; a resource coming back after
      // another would open a new reference. The flag makes the first relation a reference whatever
      // its resource number.
      if (premiere || rel->NumeroRessource != ressource) {
        premiere = false;
        ressource = rel->NumeroRessource;
        reference = rel->DomaineRelation;
        const TypeRessource* res = FRessources->Donnees(ressource);
        const int32_t k = res && res->Genre == TypeGenreRessource::Salle ? res->NombreSalles : 1;
        // A group of 3 rooms allows the reference and two more relations, and a fourth is a
        // duplicate. For other resources the second already is. The maximum keeps a room count of
        // 0 from giving a negative remainder.
        restantes = std::max(k, 1) - 1;
      } else if (restantes > 0) {
        --restantes;
        NoterSi(!Vide(rel->DomaineRelation - reference), FNumero, C::RelationCoursInvalide);
      } else {
        Noter(FNumero, C::DoublonRelationCours);
      }
    }
  }

  // Each resource of a parent holds, on one of its relations, exactly the
  // weeks its children hold it.
  void RelationsDuPere() {
    const std::vector<uint32_t> fils = Fils(FNumero);
    for (uint32_t ressource : FRequetes->GetToutesRessourcesDuCours(FNumero, false)) {
      // If one child holds the resource on {1,2} and another on {5}, a relation of the parent must
      // hold exactly {1,2,5}. One match is enough, whatever its other relations hold.
      TypeDomaine desFils;
      for (uint32_t n : fils) desFils.AjouterDomaine(FRelations->GetDomaineRelation(n, ressource));
      bool trouvee = false;
      for (uint32_t n : FRelations->GetRelationsRessourceCours(FNumero, ressource))
        if (FRelations->Donnees(n)->DomaineRelation == desFils) trouvee = true;
      NoterSi(!trouvee, FNumero, C::RelationCoursInvalide);
    }
  }

  // The weeks of each relation lie inside the potential weeks (the parent's
  // for a mobile child) and meet them, and a course that is not mobile's own
  // weeks too.
  void DomainesDesRelations(bool AEstFils) {
    const TypeCours r = R();
    TypeDomaine Q = r.DomainePotentiel;
    if (AEstFils && r.CoursMobile) {
      const TypeCours* pere = FCours->Donnees(FParentes->GetCoursPere(FNumero));
      if (pere) Q = pere->DomainePotentiel;
    }
    const C cause = AEstFils ? C::DomaineRelationFilsInvalide : C::DomaineRelationInvalide;
    for (uint32_t n : FRelations->GetRelationsDuCours(FNumero)) {
      const TypeDomaine RD = FRelations->Donnees(n)->DomaineRelation;
      // With potential weeks 1-10, a relation on {11} misses them and one on {10,11} sticks out.
      // On {5} it lies inside, yet fails for a fixed course held on {1,2}.
      const bool invalide = Vide(RD * Q) || (!r.CoursMobile && Vide(RD * Q * r.DomaineCours)) || !Vide(RD - Q);
      NoterSi(invalide, FNumero, cause);
      // FCauses covers the whole check, so a cause noted by an earlier rule also ends this loop
      // after its first relation.
      if (!FCauses.Vide()) return;
    }
  }

  // The children compared in rounds, each first with every later one, until
  // the combination cannot be evaluated; every course of the family holds
  // that combination but NonIdentique.
  void Compactabilite(bool AEstPere) {
    const uint32_t pere = AEstPere ? FNumero : FParentes->GetCoursPere(FNumero);
    if (pere == 0 || !FCours->Donnees(pere)) return;
    const std::vector<uint32_t> fils = Fils(pere);
    TypeEnsembleCompactabilite combinaison;
    // Written as an addition because fils.size() - 1 would wrap round for an empty family. Three
    // children give the pairs 1-2, 1-3 and 2-3.
    for (size_t premier = 0; premier + 1 < fils.size(); ++premier)
      for (size_t autre = premier + 1; autre < fils.size(); ++autre) {
        combinaison = combinaison +
                      CompactabiliteCours(FBase, fils[premier], fils[autre], kMasqueCompactabiliteComplete);
        if (combinaison.Contient(TypeGenreCompactabilite::NonEvaluable)) break;
      }
    TypeEnsembleCompactabilite attendue = combinaison;
    attendue.Exclure(TypeGenreCompactabilite::NonIdentique);
    std::vector<uint32_t> famille{pere};
    famille.insert(famille.end(), fils.begin(), fils.end());
    for (uint32_t n : famille)
      if (const TypeCours* c = FCours->Donnees(n))
        NoterSi(!(c->Compactabilite == attendue), n, C::CompactabiliteInvalide);
    // Tests the combination before NonIdentique was taken out. With fewer than two children no
    // pair is compared, so it stays empty and the parent is noted, even when the course checked is
    // a child.
    NoterSi(combinaison.Vide(), pere, C::CompactageInvalide);
  }
};

}  // namespace

// The guards come first so that the cursors are restored on each way out, exceptions included.
// ACauses is emptied before the course is looked up: a missing course, or an exception during the
// check, leaves it empty.
bool VerifierCours(TBaseXiKC* ABase, uint32_t ANumeroCours, TypeCausesReparation* ACauses) {
  TGardeCurseur gardeCours(ABase->XiCours());
  TGardeCurseur gardeRelations(ABase->XiRelationCours());
  TGardeCurseur gardeParentes(ABase->XiRelationParenteCours());
  TGardeCurseur gardeRessources(ABase->XiRessource());
  if (ACauses) *ACauses = {};
  if (!ABase->XiCours()->Courant()->Acceder(ANumeroCours)) return true;
  TVerificationCours verification(ABase);
  const bool coherent = verification.Verifier();
  if (ACauses) *ACauses = verification.FCauses;
  return coherent;
}

}  // namespace kc
