// The course service: in which weeks courses take place, and in which weeks
// a resource takes part in courses. A placed course whose weeks grow is
// taken off the grid, changed, and placed again on the weeks where its place
// is still free; weeks taken or left by a child of a mobile parent are
// taken from or given back to its brothers; a course left without any week
// is deleted. Every change ends with the compaction of the courses
// concerned.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/BatchCours.h"
#include "placement/Diagnostics.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "placement/GardesCurseurs.h"
#include "placement/ModificationDomainesCours.h"
#include "placement/PlacementCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"
#include "services/UtilitaireKC_EditionRessourcesCours.h"

namespace kc {

namespace {

using S = TypeSymptome;

// The symptoms that keep a course from its place on a week.
constexpr TypeSymptomes kSymptomesBloquants{
    S::_DOccupe,         S::_DOccupeVerrouille, S::_DOccupeVerrouilleSouple, S::_DOccupeProtege,
    S::_DGroupeSature,   S::_DEspacementCours,  S::_DIndispoRessource,       S::_DDemiPension,
    S::_DHorsGrille,     S::_DSitesHeureTransition, S::_DSitesDureeTrajet,   S::_DSitesNbTransitions};
constexpr TypeSymptomes kSymptomesFeries{S::_DJourFerie};

bool SansDomaine(const TypeParamModifExistenceCours& q) {
  return q.DPAAjouter.EstVide() && q.DPAEnlever.EstVide() && q.DCAAjouter.EstVide() && q.DCAEnlever.EstVide();
}

bool RienAChanger(const TypeParamModifExistenceCours& q) { return SansDomaine(q) && q.NouvNbSeances <= 0; }

// The course placed (or taken off) by the engine as a manual placement that
// may change locked courses; nothing in the way is moved unless ADeposer.
TypeResultatPose Poser(TBaseXiKC* b, uint32_t ANumeroCours, TypeEtatCours AEtat, int32_t APlace,
                       const TypeDomaine& ASemaines, bool ADeposer) {
  TypeResultatPose pose;
  PoserCoursEtEnregistrerSansSelf(b, ANumeroCours, AEtat, APlace, ASemaines, TypeOptionsPose{}, false, DomainePlein,
                                  ADeposer, true, pose);
  return pose;
}

// The weeks of the course's potential weeks on which APlace is blocked for
// it, with the public holidays there unless AAccepterFeries.
TypeDomaine SemainesBloquees(TBaseXiKC* b, uint32_t ANumeroCours, int32_t APlace, bool AAccepterFeries) {
  const TypeCours* c = b->XiCours()->Donnees(ANumeroCours);
  if (!c) return DomainePlein;
  const TypeDomaine potentiel = c->DomainePotentiel;
  TDiagnosticPlaceCours diagnostic(DomainePlein, true);
  const std::unique_ptr<TEvaluation> evaluation =
      TUtilitaireKCEditionRessourcesCours::EvaluerCoursALaPlace(b, ANumeroCours, APlace, DomainePlein, diagnostic);
  TypeDomaine bloquees = diagnostic.DomaineDesSymptomes(kSymptomesBloquants) * potentiel;
  if (!AAccepterFeries) bloquees = bloquees + diagnostic.DomaineDesSymptomes(kSymptomesFeries);
  return bloquees;
}

}  // namespace

// What a course was before it was taken off the grid.
struct TServiceCours::TypeReplacement {
  TypeEtatCours Etat = TypeEtatCours::APoser;
  int32_t Place = 0;
  // Its course weeks; empty when they are replaced.
  TypeDomaine Domaine;
};

// --- checks

void TServiceCours::VerifierParametresDomaines(const TypeParamModifExistenceCours& AParametres) {
  const int32_t places = BaseXiKC()->ParametresTemps()->GetNombrePlacesGrille();
  if (AParametres.NouvNbSeances > kNbSemainesMaxCours || AParametres.PlaceFutur < 0 ||
      AParametres.PlaceFutur > places)
    LeverResultat<TResultatBaseContexteIncorrect>();
}

// --- the record

void TServiceCours::AffecterDomainesCours(TypeCours& ACours, bool APlace, const TypeDomaine& ADomainePotentiel,
                                          int32_t ANombreSemaines, const TypeDomaine& ADomaineCours) {
  TypeDomaine potentiel = ADomainePotentiel, semaines = ADomaineCours;
  int32_t nombre = ANombreSemaines;
  if (!semaines.EstVide()) {
    if (ACours.CoursMobile) {
      // An unplaced mobile course has no course weeks: the weeks count as
      // weeks to take.
      nombre = semaines.NombreSemaines() + (APlace ? 0 : ACours.NombreSemaines);
      if (!APlace) semaines = TypeDomaine();
    } else {
      potentiel = semaines;
      nombre = semaines.NombreSemaines();
    }
  }
  if (!potentiel.EstVide()) ACours.DomainePotentiel = potentiel;
  if (!semaines.EstVide()) ACours.DomaineCours = semaines;
  if (nombre != 0 && nombre != ACours.NombreSemaines) ACours.NombreSemaines = nombre;
}

void TServiceCours::AppliquerParametresAuCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                               bool AAvecRelations, bool ARePlace) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  const bool place = EstEtatPlace(c.Etat);
  const int32_t nombreAvant = c.NombreSemaines;
  const TypeDomaine x;
  const TypeParamModifExistenceCours& q = AParametres;
  if (!q.DCAAjouter.EstVide()) AffecterDomainesCours(c, place, x, 0, c.DomaineCours + q.DCAAjouter);
  if (!q.DCAEnlever.EstVide()) {
    const TypeDomaine reste = c.DomaineCours - q.DCAEnlever;
    if (reste.EstVide())
      AffecterDomainesCours(c, place, x, c.NombreSemaines - q.DCAEnlever.NombreSemaines(), x);
    else
      AffecterDomainesCours(c, place, x, 0, reste);
  }
  if (!q.DPAAjouter.EstVide()) AffecterDomainesCours(c, place, c.DomainePotentiel + q.DPAAjouter, 0, x);
  if (q.NouvNbSeances > 0 && q.NouvNbSeances != nombreAvant) AffecterDomainesCours(c, place, x, q.NouvNbSeances, x);
  if (!q.DPAEnlever.EstVide()) AffecterDomainesCours(c, place, c.DomainePotentiel - q.DPAEnlever, 0, x);
  cours->Modifier(ANumeroCours, c);
  if (!AAvecRelations) return;
  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t r : relations->GetRelationsDuCours(ANumeroCours))
    if (relations->ArticleExiste(r)) AjusterRelation(r, q, ARePlace);
}

// --- one course

void TServiceCours::ModifierDomainesCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                          uint32_t& ANumeroResultat, uint32_t ANumeroMotifAnnulation,
                                          bool AAvecHistorique) {
  ANumeroResultat = 0;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    if (RienAChanger(AParametres) || !PeutModifierLesCours()) LeverResultat<TResultatBaseModificationImpossible>();
    VerifierParametresDomaines(AParametres);
    TGardeCurseur<TXiCours> garde(b->XiCours());
    b->XiCours()->Courant()->Acceder(ANumeroCours);
    if (AAvecHistorique) CreerAnnulationCours(ANumeroCours, AParametres.DCAEnlever, ANumeroMotifAnnulation);
    uint32_t resultat = 0;
    if (!AppliquerModifExistence(ANumeroCours, AParametres, resultat))
      LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
    ANumeroResultat = resultat;
  });
}

bool TServiceCours::AppliquerModifExistence(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                            uint32_t& ANumeroResultat) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  ANumeroResultat = 0;
  TypeParamModifExistenceCours q = AParametres;

  // 1. The check; a course that must become cumulable or mobile is made so.
  uint8_t verdict = VerifierModificationDomainesCours(b, ANumeroCours, q, true);
  switch (verdict) {
    case VMD_Possible:
      break;
    case VMD_PlusAucuneSemaine: {
      const uint32_t tableau[] = {ANumeroCours};
      const Intf<IResultat> r =
          SupprimerTableau(tableau, DomainePlein - b->ParametresTemps()->GetDomaineVerrouillage(), false,
                           q.LeVerrouillageEstActif, false, 0, OOT_ContinuerSiErreurRetourSucces);
      return !(r && r->EstErreur());
    }
    case VMD_PotentielInsuffisant:
    case VMD_TropDeSemaines: {
      const uint32_t pere = cours->EstCoursFils(ANumeroCours) ? parentes->GetCoursPere(ANumeroCours) : 0;
      const uint32_t tableau[] = {pere != 0 ? pere : ANumeroCours};
      if (verdict == VMD_PotentielInsuffisant)
        ModifierProprietesPlacementTableau(tableau, true, TypeMobiliteCours::Cumulable,
                                           OOT_ContinuerSiErreurRetourSucces);
      else
        ModifierMobiliteTableau(tableau, true, OOT_ContinuerSiErreurRetourSucces);
      if (VerifierModificationDomainesCours(b, ANumeroCours, q, true) != VMD_Possible) return false;
      break;
    }
    default:
      return false;
  }

  ANumeroResultat = ANumeroCours;
  uint32_t courant = ANumeroCours;
  bool replace = false;
  TypeReplacement avant;
  {
    // 2. A placed course whose course weeks grow is taken off the grid; the
    // batch keeps the compactions for the end.
    std::optional<TGardeBatchCours> lot;
    TypeCours c;
    cours->LireArticleExistant(ANumeroCours, c);
    if (cours->EstPlace(ANumeroCours) &&
        ((q.NouvNbSeances > 0 && q.NouvNbSeances != c.NombreSemaines) || !q.DCAAjouter.EstVide())) {
      replace = true;
      avant.Etat = c.Etat;
      avant.Place = c.Place;
      if (!q.RemplacementPeriode) avant.Domaine = c.DomaineCours;
      lot.emplace();
      const TypeResultatPose pose = Poser(b, ANumeroCours, TypeEtatCours::APoser,
                                          b->ParametresTemps()->GetNombrePlacesGrille(), c.DomainePotentiel, false);
      // Taking a parent off names no course.
      if (pose.NumCours == 0) return false;
      courant = pose.NumCoursPose;
    }

    // 3. A parent is changed through its first child.
    if (cours->EstCoursPere(courant)) {
      const std::vector<uint32_t> fils = parentes->GetCoursFils(courant);
      if (fils.empty()) return false;
      courant = fils.front();
    }
    AppliquerParametresAuCours(courant, q, true, replace);

    // 4. A child: a mobile one's brothers lose the weeks it takes and gain
    // those it leaves (unless it may overlap them); the parent follows.
    if (cours->EstCoursFils(courant)) {
      const uint32_t pere = parentes->GetCoursPere(courant);
      const TypeCours* f = cours->Donnees(courant);
      if (f->CoursMobile) {
        TypeParamModifExistenceCours q2;
        Clear(q2);
        q2.PeriodeAffichage = AParametres.PeriodeAffichage;
        q2.DPAAjouter = q.DPAAjouter;
        q2.DPAEnlever = q.DPAEnlever;
        if (f->Fractionnement != TypeGenreFractionnement::Superposable) {
          q2.DPAEnlever = q2.DPAEnlever + q.DCAAjouter;
          q2.DPAAjouter = q2.DPAAjouter + q.DCAEnlever;
        }
        if (!SansDomaine(q2)) {
          const bool avecRelations = !q.DPAAjouter.EstVide() || !q.DPAEnlever.EstVide();
          for (uint32_t frere : parentes->GetCoursFils(pere))
            if (frere != courant && cours->ArticleExiste(frere))
              AppliquerParametresAuCours(frere, q2, avecRelations, false);
        }
      }
      MettreAJourDomainesPere(pere);
    }

    // 5. Placed again.
    if (replace) ANumeroResultat = ReplacerCours(courant, q, avant);
  }

  // 6. The compaction, once the batch is closed. The parts a re-placement
  // split off a fixed course keep their relations on their own weeks first.
  TypeCours r;
  if (!cours->LireArticle(ANumeroResultat, r) || r.ParenteCours == TypeParenteCours::CoursSimple) return true;
  const uint32_t pere = r.ParenteCours == TypeParenteCours::CoursFils ? parentes->GetCoursPere(ANumeroResultat) : 0;
  if (replace && pere != 0 && cours->ArticleExiste(pere) && !cours->Donnees(pere)->CoursMobile) {
    for (uint32_t f : parentes->GetCoursFils(pere)) RestreindreRelationsAuDomaineCours(f);
    MAJRelationsCoursPourPere(pere);
  }
  std::map<uint32_t, uint32_t> correspondances;
  uint32_t compacte = ANumeroResultat;
  CompacterCours(ANumeroResultat, compacte);
  ANumeroResultat = compacte;
  if (pere != 0 && cours->ArticleExiste(pere)) {
    uint32_t p = pere;
    CompacterCours(pere, p, &correspondances);
    if (const auto it = correspondances.find(ANumeroResultat); it != correspondances.end())
      ANumeroResultat = it->second;
  }
  return true;
}

uint32_t TServiceCours::ReplacerCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                      const TypeReplacement& AAvant) {
  TBaseXiKC* b = BaseXiKC();
  const TypeParamModifExistenceCours& q = AParametres;
  const bool anciennePlace = q.PlaceFutur == b->ParametresTemps()->GetNombrePlacesGrille();
  const int32_t place = anciennePlace ? AAvant.Place : q.PlaceFutur;
  uint32_t aPlacer = ANumeroCours;
  // The former weeks kept go back to the former place first, which splits
  // the course: the part outside them is the one to place. When no such
  // part is left, nothing more is placed.
  const TypeDomaine gardees = AAvant.Domaine - q.DCAEnlever;
  if (!gardees.EstVide()) {
    const TypeResultatPose pose = Poser(b, ANumeroCours, AAvant.Etat, AAvant.Place, gardees, false);
    if (pose.NumCoursHorsFraction == 0) return pose.NumCoursPose;
    aPlacer = pose.NumCoursHorsFraction;
  }
  const bool force = !anciennePlace && !q.RemplacementPeriode && q.OnForcePlacementCours;
  const TypeDomaine semaines =
      force ? q.DCAAjouter : q.DCAAjouter - SemainesBloquees(b, aPlacer, place, q.PlacementSurJourFerie);
  if (semaines.EstVide()) return aPlacer;
  return Poser(b, aPlacer, AAvant.Etat, place, semaines, force).NumCoursPose;
}

// --- the array operations

Intf<IResultat> TServiceCours::ModifierDomainesTableau(std::span<const uint32_t> ATableauCours,
                                                       const TypeParamModifExistenceCours& AParamModif,
                                                       bool AAvecHistorique, uint32_t ANumeroMotifAnnulation,
                                                       TCardinalDynArray& ATableauCoursDest,
                                                       int32_t& ANbCoursSupprimes, TypeOptionOperationTableau AOption) {
  ATableauCoursDest.clear();
  ANbCoursSupprimes = 0;
  if (RienAChanger(AParamModif) || ATableauCours.empty()) return nullptr;
  VerifierParametresDomaines(AParamModif);
  TBaseXiKC* b = BaseXiKC();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(true, resultat);
  resultat->SetXi(b->XiCours());
  std::vector<uint32_t> rendus;
  for (uint32_t numero : ATableauCours) {
    uint32_t rendu = 0;
    try {
      ModifierDomainesCours(numero, AParamModif, rendu, ANumeroMotifAnnulation, AAvecHistorique);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, numero, AOption);
      continue;
    }
    if (rendu == 0) ++ANbCoursSupprimes;
    resultat->AjouterSucces();
    rendus.push_back(rendu);
    JournaliserCours(TypeOperationUtilisateur::TO_CoursPeriode, numero);
  }
  for (uint32_t r : rendus)
    if (r != 0 && b->XiCours()->ArticleExiste(r)) ATableauCoursDest.push_back(r);
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

void TServiceCours::ModifierDomaineRessource(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                             const TypeParamModifDomaineRessource& AParametres, bool AExterieur) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    b->XiCours()->VerifierArticleExiste(ANumeroCours);
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
    if (AExterieur) ExigerDroitRessource(ANumeroRessource);
    TGardeCurseur<TXiCours> gardeCours(b->XiCours());
    TGardeCurseur<TXiRessource> gardeRessources(b->XiRessource());
    b->XiCours()->Courant()->Acceder(ANumeroCours);
    b->XiRessource()->Courant()->Acceder(ANumeroRessource);
    if (!ChangerDomaineRessource(ANumeroCours, ANumeroRessource, AParametres, false))
      LeverResultat<TResultatBaseModificationImpossible>();
  });
}

Intf<IResultat> TServiceCours::ModifierDomaineRessourceTableau(std::span<const uint32_t> ATableauCours,
                                                               uint32_t ANumeroRessource,
                                                               const TypeParamModifDomaineRessource& AParamModif,
                                                               int32_t& ANbCoursModifies,
                                                               TypeOptionOperationTableau AOption) {
  // Called from outside without the right to change courses, only a room's
  // weeks may change.
  const bool exterieur = AppelExterieur("ModifierDomaineRessourceTableau");
  ANbCoursModifies = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource);
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(false, resultat);
  resultat->SetXi(cours);

  // A parent gives its children and is rebuilt after them.
  std::set<uint32_t> aTraiter, peres;
  for (uint32_t n : ATableauCours) {
    if (cours->EstCoursPere(n)) {
      peres.insert(n);
      for (uint32_t f : parentes->GetCoursFils(n)) aTraiter.insert(f);
      continue;
    }
    aTraiter.insert(n);
    if (cours->EstCoursFils(n))
      if (const uint32_t p = parentes->GetCoursPere(n); p != 0) peres.insert(p);
  }
  for (uint32_t n : aTraiter) {
    try {
      ModifierDomaineRessource(ANumeroRessource, n, AParamModif, exterieur);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, n, AOption);
      continue;
    }
    resultat->AjouterSucces();
    ++ANbCoursModifies;
  }
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  for (uint32_t p : peres) {
    if (!cours->EstCoursPere(p)) continue;
    try {
      MAJRelationsCoursPourPere(p);
      uint32_t compacte = p;
      CompacterCours(p, compacte);
    } catch (const Exception&) {
      // The array's result is final: a parent left as it was is not
      // reported.
    }
  }
  return r;
}

}  // namespace kc
