// The course service: the deletion of courses on weeks. A course whose weeks
// all go is deleted with everything that refers to it (a cancellation left
// behind on request); a child's deletion rebuilds its parent; a parent left
// without children is deleted after the loop of the array operation.
#include <algorithm>
#include <set>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/Absences.h"
#include "model/AccesseursServices.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/Horloge.h"
#include "model/OptionsOperationsCours.h"
#include "model/Oraux.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/Famille_idl.h"
#include "placement/BatchCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/PlacementCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"

namespace kc {

namespace {

// Covers the three states that protect locked weeks and make a mobile course count its actual
// weeks. SupprimerCoursSurDomaine refuses Impose and TjsPose outright, so past that test only Pose
// can make this true for the course itself.
bool EstPlaceOuBloque(TypeEtatCours e) {
  return e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose || e == TypeEtatCours::Pose;
}

// Raises the result when it reports a failure.
void LeverSiErreur(const Intf<IResultat>& r) {
  // A null result counts as success, since the methods here return nullptr when nothing went
  // wrong.
  if (r && r->EstErreur()) r->CreerException()->Lever();
}

// The modifier of the user operation in progress: the one the base's
// manager of the last operation records when it has one, else the current
// user's copy.
TypeModifiant ModifiantOperationCourante(TBaseXiKC* b) {
  TGestionDerniereOperationCours* g = TGestionDerniereOperationCours::DeLaBase(b);
  // TO_OperationNulle means that the manager has no operation to speak for, so it is passed over
  // just as when there is no manager.
  if (g && g->OperationUtilisateur() != TypeOperationUtilisateur::TO_OperationNulle) return g->Modifiant();
  return b->XiCopieUtilisateur()->GetModifiantCourant();
}

}  // namespace

bool TServiceCours::PeutSupprimerLesCours() { return PeutSupprimerCours(); }

bool TServiceCours::PeutAnnulerLesCours() {
  // Whoever may delete may therefore cancel too: an unforced deletion that passed its own rights
  // check is not stopped later by the one in CreerAnnulationCours.
  return PeutModifierLesCours() || PeutCreerCours() || PeutSupprimerLesCours();
}

// --- what hangs on a course

void TServiceCours::SupprimerOralDuCours(uint32_t ANumeroOral) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationOralEleve* eleves = b->XiRelationOralEleve();
  for (uint32_t r : eleves->GetRelationsDeOral(ANumeroOral)) eleves->SupprimerArticle(r);
  b->XiOral()->SupprimerArticle(ANumeroOral);
}

// Detaches or deletes what refers to the course, table by table, then removes its record. It
// checks no right, state or locked week and does not rebuild a parent: that is left to the
// callers. AAussiLesFils only affects the removal of the resource links.
void TServiceCours::SupprimerCoursDefinitivement(uint32_t ANumeroCours, bool AAussiLesFils) {
  TBaseXiKC* b = BaseXiKC();
  b->XiCours()->VerifierArticleExiste(ANumeroCours);

  if (!b->XiRelationFamille()->GetRelationsElement(ANumeroCours, TypeGenreFamilles::GF_Cours).empty())
    LeverSiErreur(ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
                      ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Cours, ANumeroCours,
                                                           OOT_AnnulerSiErreur));

  TXiRelationCoursCursus* cursus = b->XiRelationCoursCursus();
  for (uint32_t r : cursus->GetRelationsDuCours(ANumeroCours)) cursus->SupprimerArticle(r);

  TXiRelationCours* relations = b->XiRelationCours();
  // The numbers were listed before the first removal, so each is checked again in case an earlier
  // SupprimerRelationCours has already taken it away.
  for (uint32_t r : relations->GetRelationsDuCours(ANumeroCours))
    if (relations->ArticleExiste(r)) SupprimerRelationCours(r, AAussiLesFils);

  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  // The course may stand on either side of a parent link, so both indexes are searched, and both
  // lists are complete before the first removal.
  std::vector<uint32_t> liens =
      parentes->FIndexPereFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursPere, ANumeroCours);
  const std::vector<uint32_t> commeFils =
      parentes->FIndexFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursFils, ANumeroCours);
  liens.insert(liens.end(), commeFils.begin(), commeFils.end());
  for (uint32_t r : liens) parentes->SupprimerArticle(r);

  SupprimerDisponibilitesCours(ANumeroCours);
  SupprimerLesProtections(ANumeroCours);

  // Copies outlive the course: only their reference goes back to 0, as it would otherwise name a
  // deleted record.
  for (uint32_t copie : b->XiCours()->GetCopiesDuCours(ANumeroCours))
    ModifierArticle(*b->XiCours(), copie, false, [](TypeCours& c) { c.NumeroCoursCopie = 0; });

  const std::vector<uint32_t> annulations = b->XiAnnulationCours()->GetAnnulationsDeCours(ANumeroCours);
  if (!annulations.empty()) {
    Intf<IServiceAnnulationCours> service =
        ServiceDeBaseRequis<IServiceAnnulationCours>(b, "IServiceAnnulationCours");
    // Cancellations stay as history and lose only their link to the course. This is what lets
    // SupprimerCoursSurDomaine record one just before the course goes.
    for (uint32_t a : annulations) service->SupprimerLienCours(a);
  }

  const std::vector<uint32_t> appels = b->XiAppel()->GetAppelsDuCours(ANumeroCours);
  if (!appels.empty())
    LeverSiErreur(ServiceDeBaseRequis<IServiceAppel>(b, "IServiceAppel")->SupprimerTableau(appels, OOT_AnnulerSiErreur));

  if (const uint32_t oral = b->XiOral()->GetOralDuCours(ANumeroCours); oral != 0) SupprimerOralDuCours(oral);

  const std::vector<uint32_t> demandes = b->XiDemandeReservation()->GetDemandesDuCours(ANumeroCours);
  if (!demandes.empty()) {
    const TypeModifiant m = ModifiantOperationCourante(b);
    // Only a resource's number may be passed as the one refusing the requests. For another kind of
    // modifier the number belongs to another table, so 0 is given.
    const uint32_t professeur = m.Genre == TypeGenreModifiant::dmRessource ? m.Numero : 0;
    Intf<IResultat> r = ServiceDeBaseRequis<IServiceDemandeReservation>(b, "IServiceDemandeReservation")
                            ->ModifierEtatDemandeTableau(demandes, TypeEtatDemandeReservation::tdrDemandeRefusee,
                                                         professeur, false, true, OOT_AnnulerSiErreur);
    if (r && r->EstErreur()) LeverResultat<TResultatBaseSuppressionImpossible>();
  }

  // The record goes last, because the steps above look everything up by its number.
  b->XiCours()->SupprimerArticle(ANumeroCours);
}

// --- parents

void TServiceCours::MettreAJourDomainesPere(uint32_t ANumeroPere) {
  // Rebuilds the parent from its children alone: weeks are united, week counts added. Children on
  // weeks {1,2,3} and {3,4} with counts 3 and 2 give weeks {1,2,3,4} and a count of 5, as a shared
  // week counts once per child. Without children the domains end empty and the count is 0.
  TBaseXiKC* b = BaseXiKC();
  TypeCours p;
  b->XiCours()->LireArticleExistant(ANumeroPere, p);
  p.DomainePotentiel.Vider();
  p.DomaineCours.Vider();
  p.NombreSemaines = 0;
  for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroPere)) {
    const TypeCours* f = b->XiCours()->Donnees(fils);
    if (!f) continue;
    p.DomainePotentiel = p.DomainePotentiel + f->DomainePotentiel;
    p.DomaineCours = p.DomaineCours + f->DomaineCours;
    p.NombreSemaines += f->NombreSemaines;
  }
  b->XiCours()->Modifier(ANumeroPere, p);
  MAJRelationsCoursPourPere(ANumeroPere);
}

// Cuts the resource links down to the weeks the course has in the table, so those weeks must be
// stored first. On domains, * is the intersection, + the union and - the difference. For a course
// now on {2,3}, a link on {1,2,3} becomes {2,3}, a link on {5} is deleted and a link on {2} is not
// rewritten.
void TServiceCours::RestreindreRelationsAuDomaineCours(uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (c.CoursMobile && c.ParenteCours == TypeParenteCours::CoursFils) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t r : relations->GetRelationsDuCours(ANumeroCours)) {
    const TypeRelationCours* rel = relations->Donnees(r);
    if (!rel) continue;
    const TypeDomaine gardees = rel->DomaineRelation * c.DomaineCours;
    if (gardees.EstVide())
      SupprimerRelationCours(r, false);
    else if (!(gardees == rel->DomaineRelation))
      ModifierRelationCours(r, gardees);
  }
}

// --- cancellations

void TServiceCours::CreerAnnulationCours(uint32_t ANumeroCours, const TypeDomaine& ADomaine,
                                         uint32_t ANumeroMotifAnnulation) {
  // Must run while the course still has its place and its resource links, since both are copied
  // into the cancellation.
  if (!PeutAnnulerLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TBaseXiKC* b = BaseXiKC();
  b->XiMotifAnnulation()->VerifierArticleExiste(ANumeroMotifAnnulation);
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  // Asking for weeks {1,2,3} on a course held on {3,4} cancels {3} only.
  const TypeDomaine annulees = ADomaine * c.DomaineCours;
  // No week of the course is cancelled: nothing to record.
  if (annulees.EstVide()) return;

  TypeAnnulationCours a;
  b->XiAnnulationCours()->InitialiserArticle(a);
  a.NumeroCours = ANumeroCours;
  a.DomaineAnnulation = annulees;
  a.Place = c.Place;
  a.Duree = c.Duree;
  a.NumeroMatiere = c.NumeroMatiere;
  a.NumeroTypologie = c.NumeroTypologie;
  a.NumeroSite = c.NumeroSite;
  a.NumeroPonderationAvantApport = c.NumeroPonderationAvantApport;
  a.NumeroPonderationApresApport = c.NumeroPonderationApresApport;
  a.NumeroPonderationT2 = c.NumeroPonderationT2;
  a.NumeroMotifAnnulation = ANumeroMotifAnnulation;
  a.DateAnnulation = MaintenantModele();
  a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, b->XiCopieUtilisateur()->GetCopieUtilisateurCourant()};
  const uint32_t annulation = b->XiAnnulationCours()->Creer(a);

  TXiRelationCours* relations = b->XiRelationCours();
  TXiRelationAnnulationCoursRessource* liens = b->XiRelationAnnulationCoursRessource();
  for (uint32_t r : relations->GetRelationsDuCours(ANumeroCours)) {
    const TypeRelationCours* rel = relations->Donnees(r);
    // With weeks {2,3} cancelled, a resource linked on {3,4} is recorded on {3}, and one linked on
    // {5} not at all.
    const TypeDomaine semaines = rel->DomaineRelation * annulees;
    if (semaines.EstVide()) continue;
    TypeRelationAnnulationCoursRessource l;
    liens->InitialiserArticle(l);
    l.NumeroAnnulationCours = annulation;
    l.NumeroRessource = rel->NumeroRessource;
    l.NumeroOrdre = rel->NumeroOrdre;
    l.DomaineRelation = semaines;
    liens->Creer(l);
  }
}

// --- deletion of one course on weeks

uint32_t TServiceCours::DeplacerAvantSuppression(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                                                  bool ALeVerrouillageEstActif) {
  TBaseXiKC* b = BaseXiKC();
  TGardeBatchCours lot;
  TypeResultatPose pose;
  // Placing the course in state APoser on the treated weeks can yield another course number. The
  // caller must delete the number returned here; 0 in NumCoursPose means that the original one
  // still holds.
  PoserCoursEtEnregistrerSansSelf(b, ANumeroCours, TypeEtatCours::APoser,
                                  b->ParametresTemps()->GetNombrePlacesGrille(),
                                  b->XiCours()->Donnees(ANumeroCours)->DomainePotentiel,
                                  TypeOptionsPose{TypeOptionPose::cExtraireCours}, ALeVerrouillageEstActif,
                                  ADomaineTraitement, false, true, pose);
  return pose.NumCoursPose != 0 ? pose.NumCoursPose : ANumeroCours;
}

// Decides whether the request takes the whole course or a part of it, in one transaction. Locked
// weeks are removed from the request, and the rest is compared with the course's own weeks. A
// partial deletion goes to SupprimerPartieDuCours; a whole one records the cancellation, deletes
// the course and rebuilds its parent. Refusals leave as exceptions and the normal result is null.
// ADepuisPere means that the parent itself is going: the course then goes whole and the parent is
// not rebuilt.
Intf<IResultat> TServiceCours::SupprimerCoursSurDomaine(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                                                        uint32_t ANumeroMotifAnnulation, bool AAvecHistorique,
                                                        bool ADepuisPere, bool ALeVerrouillageEstActif,
                                                        bool AForcerLesDroits) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterEnTransactionAvecResultat([&]() -> Intf<IResultat> {
    TXiCours* cours = b->XiCours();
    TypeCours c;
    cours->LireArticleExistant(ANumeroCours, c);
    // Forcing lifts only the general right to delete; the access test and the refused states below
    // still apply.
    if (!AForcerLesDroits && !PeutSupprimerLesCours()) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    if (AccesCoursInterdit(b, ANumeroCours)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    if (c.Etat == TypeEtatCours::Impose || c.Etat == TypeEtatCours::TjsPose)
      LeverResultat<TResultatBaseSuppressionElementImpossible>();

    // The locked weeks stay.
    const TypeDomaine verrouillees = b->ParametresTemps()->GetDomaineVerrouillage();
    TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
    const std::vector<uint32_t> fils =
        c.ParenteCours == TypeParenteCours::CoursPere ? parentes->GetCoursFils(ANumeroCours) : std::vector<uint32_t>{};
    TypeDomaine semaines = ADomaineTraitement;
    if (c.ParenteCours != TypeParenteCours::CoursPere) {
      // Locked weeks protect a placed or blocked course and one in state NonPlacable. A course in
      // another state can lose them too.
      if (EstPlaceOuBloque(c.Etat) || c.Etat == TypeEtatCours::NonPlacable) semaines = semaines - verrouillees;
    } else {
      for (uint32_t f : fils) {
        const TypeCours* cf = cours->Donnees(f);
        // The request gives up the locked weeks of each placed child it touches. Asking for
        // {1,2,3,4,5,6} with {1,2} locked and a child on {2,3}, potentially on {1,2,3,4}, leaves
        // {3,4,5,6}.
        if (cf && EstPlaceOuBloque(cf->Etat) && !(cf->DomaineCours * semaines).EstVide())
          semaines = semaines - (cf->DomainePotentiel * verrouillees);
      }
    }

    bool entiere = ADepuisPere;
    if (!entiere && c.ParenteCours != TypeParenteCours::CoursPere) {
      const bool mobileNonPlace = c.CoursMobile && !EstPlaceOuBloque(c.Etat);
      // A mobile course not yet placed is measured on its potential weeks, any other on its actual
      // ones. A placed course on {3,4,5} with week 5 locked keeps {5} after the subtraction, so
      // its deletion is partial.
      const TypeDomaine siennes = mobileNonPlace ? c.DomainePotentiel : c.DomaineCours;
      entiere = (siennes - semaines).EstVide();
    } else if (!entiere) {
      const bool filsImpose = std::any_of(fils.begin(), fils.end(), [&](uint32_t f) {
        const TypeCours* cf = cours->Donnees(f);
        return cf && cf->Etat == TypeEtatCours::Impose;
      });
      // A parent goes whole only if the request covers its potential weeks and it holds no locked
      // week. With locking active, a child in state Impose also makes the deletion partial, since
      // that child refuses to go.
      entiere = (!ALeVerrouillageEstActif || !filsImpose) && (c.DomainePotentiel - semaines).EstVide() &&
                (c.DomaineCours * verrouillees).EstVide();
    }

    if (!entiere) {
      SupprimerPartieDuCours(ANumeroCours, semaines, ANumeroMotifAnnulation, AAvecHistorique, ADepuisPere,
                             ALeVerrouillageEstActif, AForcerLesDroits);
      return nullptr;
    }

    // Whole deletion. A parent's cancellation is left by each of its
    // children, which carry the places; the parent records one only when it
    // has none.
    if (AAvecHistorique && (c.ParenteCours != TypeParenteCours::CoursPere || fils.empty()))
      CreerAnnulationCours(ANumeroCours, semaines, ANumeroMotifAnnulation);
    // The cancellation above has to come first: DeplacerAvantSuppression works on the placement it
    // copies and can change the number to delete.
    uint32_t numero = ANumeroCours;
    uint32_t pere = 0;
    if (c.ParenteCours != TypeParenteCours::CoursPere) {
      // Read now, because SupprimerCoursDefinitivement removes the parent links.
      if (c.ParenteCours == TypeParenteCours::CoursFils) pere = parentes->GetCoursPere(ANumeroCours);
      numero = DeplacerAvantSuppression(ANumeroCours, semaines, ALeVerrouillageEstActif);
    } else {
      // Passing true for ADepuisPere makes each child go whole and leave alone the parent about to
      // be deleted. A child that refuses raises, and the parent is then not deleted.
      for (uint32_t f : fils)
        if (cours->ArticleExiste(f))
          LeverSiErreur(SupprimerCoursSurDomaine(f, semaines, ANumeroMotifAnnulation, AAvecHistorique, true,
                                                 ALeVerrouillageEstActif, AForcerLesDroits));
    }
    SupprimerCoursDefinitivement(numero, true);

    // The parent's weeks are recomputed before the links are cut, because the cutting reads the
    // stored weeks. It is kept to a non-mobile parent, as RestreindreRelationsAuDomaineCours
    // refuses a mobile child.
    if (pere != 0 && !ADepuisPere && cours->ArticleExiste(pere)) {
      MettreAJourDomainesPere(pere);
      const TypeCours* p = cours->Donnees(pere);
      if (!p->CoursMobile) {
        RestreindreRelationsAuDomaineCours(pere);
        for (uint32_t f : parentes->GetCoursFils(pere)) RestreindreRelationsAuDomaineCours(f);
      }
      PostEtape(pere);
    }
    return nullptr;
  });
}

// Takes weeks off by filling a change request according to the kind of course and giving it to
// ModifierDomainesCours. For a parent, the children go back through SupprimerCoursSurDomaine
// first, so the two methods call each other.
void TServiceCours::SupprimerPartieDuCours(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                                           uint32_t ANumeroMotifAnnulation, bool AAvecHistorique, bool ADepuisPere,
                                           bool ALeVerrouillageEstActif, bool AForcerLesDroits) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  // The number of weeks left to a mobile unplaced course that is not
  // overlapping: no more than its potential weeks left.
  const auto nouvNbSeances = [&](const TypeCours& x) {
    if (!x.CoursMobile || EstPlaceOuBloque(x.Etat) || x.Fractionnement == TypeGenreFractionnement::Superposable)
      return 0;
    // With 10 weeks to place and 12 potential weeks of which 4 go, 8 remain and the count drops to
    // 8. With 5 weeks to place it stays at 5.
    return std::min(x.NombreSemaines, (x.DomainePotentiel - ADomaineTraitement).NombreSemaines());
  };
  // The change of weeks that takes them off: nothing else asked, the former
  // place kept.
  TypeParamModifExistenceCours q;
  Clear(q);
  q.LeVerrouillageEstActif = ALeVerrouillageEstActif;
  q.PlaceFutur = b->ParametresTemps()->GetNombrePlacesGrille();
  switch (c.ParenteCours) {
    case TypeParenteCours::CoursFils: {
      q.DCAEnlever = c.DomaineCours * ADomaineTraitement;
      q.NouvNbSeances = nouvNbSeances(c);
      // A request that changes nothing is an error: no actual week is touched, and the count is
      // either not adjusted or the same as before.
      if (q.DCAEnlever.EstVide() && (q.NouvNbSeances == 0 || q.NouvNbSeances == c.NombreSemaines))
        LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
      break;
    }
    case TypeParenteCours::CoursSimple: {
      q.DCAEnlever = c.DomaineCours * ADomaineTraitement;
      // A mobile course loses the potential weeks as well, otherwise they would still be open to a
      // later placement.
      if (c.CoursMobile) q.DPAEnlever = c.DomainePotentiel * ADomaineTraitement;
      q.NouvNbSeances = nouvNbSeances(c);
      if (q.DCAEnlever.EstVide() && q.DPAEnlever.EstVide() && q.NouvNbSeances == 0)
        LeverResultat<TResultatBaseSuppressionElementImpossible>();
      break;
    }
    case TypeParenteCours::CoursPere: {
      // The children first, their failures ignored; then what is left of the
      // parent itself.
      for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) {
        if (!cours->ArticleExiste(f)) continue;
        try {
          // With ADepuisPere false, each child decides for itself between a whole and a partial
          // deletion.
          SupprimerCoursSurDomaine(f, ADomaineTraitement, ANumeroMotifAnnulation, AAvecHistorique, false,
                                   ALeVerrouillageEstActif, AForcerLesDroits);
        } catch (const Exception&) {
        }
      }
      // Treating the children can have rebuilt, changed or removed the parent, so it is read again
      // instead of using the copy c made at the start.
      const TypeCours* p = cours->Donnees(ANumeroCours);
      if (!p || p->ParenteCours != TypeParenteCours::CoursPere) return;
      if (!p->CoursMobile || (p->DomainePotentiel * ADomaineTraitement).EstVide()) {
        if (!ADepuisPere) PostEtape(ANumeroCours);
        return;
      }
      q.DPAEnlever = p->DomainePotentiel * ADomaineTraitement;
      break;
    }
  }
  uint32_t reste = 0;
  ModifierDomainesCours(ANumeroCours, q, reste, ANumeroMotifAnnulation, AAvecHistorique);
  // PostEtape runs on the number left in reste, and only if that record exists. During a parent's
  // deletion it is left out.
  if (c.ParenteCours != TypeParenteCours::CoursSimple && !ADepuisPere && cours->ArticleExiste(reste)) PostEtape(reste);
}

// --- the operations

Intf<IResultat> TServiceCours::SupprimerTableau(std::span<const uint32_t> ATableauCours,
                                                const TypeDomaine& ADomaineTraitement, bool AForcerLesDroits,
                                                bool ALeVerrouillageEstActif, bool AAvecHistorique,
                                                uint32_t ANumeroMotifAnnulation, TypeOptionOperationTableau AOption) {
  // Forcing the rights is for the calls of this process only.
  const bool forcer = AForcerLesDroits && !AppelExterieur("SupprimerTableau");
  TBaseXiKC* b = BaseXiKC();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursSuppression);
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(false, resultat);
  resultat->SetXi(b->XiCours());

  TXiCours* cours = b->XiCours();
  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  // Outcomes and final steps are kept per parent; a course that is not a child stands for itself.
  const auto pereOuLuiMeme = [&](uint32_t n) {
    const uint32_t p = cours->EstCoursFils(n) ? parentes->GetCoursPere(n) : 0;
    return p != 0 ? p : n;
  };
  std::set<uint32_t> peres;
  // Collected before any deletion, since a deleted child no longer leads to its parent. For
  // courses 12, 13 and 20, with 12 and 13 children of 10, the set is {10,20}.
  for (uint32_t n : ATableauCours) peres.insert(pereOuLuiMeme(n));

  {
    TGardeBatchCours lot;
    for (uint32_t n : ATableauCours) {
      const uint32_t pere = pereOuLuiMeme(n);
      Intf<IResultat> r;
      try {
        r = SupprimerCoursSurDomaine(n, ADomaineTraitement, ANumeroMotifAnnulation, AAvecHistorique, false,
                                     ALeVerrouillageEstActif, forcer);
      } catch (const Exception& e) {
        JournaliserOperationCours(b, static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursSuppression), false, n);
        JournaliserResultatOperationCours(b, "Echec de la suppression", 1, n);
        resultat->AjouterExceptionElement(e, pere, AOption);
        continue;
      }
      const bool ok = !(r && r->EstErreur());
      JournaliserOperationCours(b, static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursSuppression), ok, n);
      JournaliserResultatOperationCours(b, ok ? "Succès de la suppression" : "Echec de la suppression", 1, n);
      resultat->AjouterResultatElement(r, pere, AOption);
    }
    // A parent left without children goes on all weeks.
    for (uint32_t p : peres) {
      // This also passes over the simple courses of the set, and the parents that still have a
      // child.
      if (!cours->EstCoursPere(p) || !parentes->GetCoursFils(p).empty()) continue;
      try {
        // DomainePlein covers the potential weeks whatever they are, so the parent goes whole
        // unless it still holds a locked week.
        SupprimerCoursSurDomaine(p, DomainePlein, ANumeroMotifAnnulation, AAvecHistorique, false, true, forcer);
      } catch (const Exception&) {
      }
    }
  }
  // Compaction starts after the block above has released its batch guard. Courses deleted
  // meanwhile are skipped, and a failed compaction does not alter the outcomes already recorded.
  for (uint32_t p : peres) {
    if (!cours->ArticleExiste(p)) continue;
    try {
      uint32_t rendu = p;
      CompacterCours(p, rendu);
    } catch (const Exception&) {
    }
  }
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

Intf<IResultat> TServiceCours::Supprimer(uint32_t ANumeroCours) {
  // Called from another process, the course's deletion asks what any
  // deletion of a course asks.
  const bool exterieur = AppelExterieur("Supprimer");
  ExecuterEnTransaction([&] {
    if (exterieur && (!PeutSupprimerLesCours() || AccesCoursInterdit(BaseXiKC(), ANumeroCours)))
      LeverResultat<TResultatBaseDroitsInsuffisants>();
    // This goes straight to the final deletion: no choice of weeks, no cancellation recorded and
    // no parent rebuilt, unlike SupprimerTableau.
    SupprimerCoursDefinitivement(ANumeroCours, true);
  });
  return nullptr;
}

}  // namespace kc
