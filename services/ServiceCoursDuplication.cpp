// The course service: copies of courses restricted to a domain of weeks,
// with their resources, children, availabilities and protections. A copy
// starts unplaced, owned by the current user, and is handed to the
// placement engine; rooms forbidden to the user are left out.
#include <algorithm>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "placement/AccesSalles.h"
#include "placement/PlacementCours.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"
#include "services/SupDispo.h"
#include "services/VerifierCours.h"

namespace kc {

namespace {

// The sessions a non-parent course keeps within the weeks: those of its
// weeks when placed; else its number when it may overlap itself, or that
// number bounded by its potential weeks within them.
int32_t SeancesDansReference(TXiCours* ACours, uint32_t ANumero, const TypeCours& AEnreg,
                             const TypeDomaine& AReference) {
  // `*` intersects two sets of weeks. A course placed on weeks 3, 4 and 5 with a reference of 4 to
  // 10 keeps 2 sessions.
  if (ACours->EstPlace(ANumero)) return (AEnreg.DomaineCours * AReference).NombreSemaines();
  if (AEnreg.Fractionnement == TypeGenreFractionnement::Superposable) return AEnreg.NombreSemaines;
  // With 6 sessions and 10 potential weeks of which 4 fall in the reference, the copy gets min(6,
  // 4) = 4 sessions, at most one per week left.
  return std::min(AEnreg.NombreSemaines, (AEnreg.DomainePotentiel * AReference).NombreSemaines());
}

// Whether the course has, on the weeks, a resource other than a room the
// current user may not take.
bool RessourcePermiseSur(TBaseXiKC* ABase, uint32_t ANumeroCours, const TypeDomaine& ASemaines) {
  TXiRelationCours* relations = ABase->XiRelationCours();
  for (uint32_t n : relations->GetRelationsDuCours(ANumeroCours)) {
    const TypeRelationCours* r = relations->Donnees(n);
    // A relation counts as soon as it shares one week with ASemaines. A course with no relation on
    // those weeks gives false, and DupliquerCours then makes no copy.
    if (!r->DomaineRelation.EstDisjoint(ASemaines) && !AccesSalleInterdit(ABase, r->NumeroRessource)) return true;
  }
  return false;
}

}  // namespace

bool TServiceCours::PeutCreerLesCours() { return PeutCreerCours(); }

Intf<IResultat> TServiceCours::DupliquerTableau(std::span<const uint32_t> ATableauCours,
                                                const TypeDomaine& ADomaineDeReference,
                                                TCardinalDynArray& ATableauCoursDupliques,
                                                TypeOptionOperationTableau AOption) {
  const TypeTableauCours tableau{"DupliquerTableau", TypeOperationUtilisateur::TO_CoursDuplication};
  return ExecuterTableauCours(tableau, ATableauCours, &ATableauCoursDupliques, AOption,
                              [&](uint32_t ANumeroCours, Intf<IResultat>&) {
                                uint32_t copie = 0;
                                ExecuterEnTransaction([&] {
                                  if (!PeutCreerLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
                                  copie = DupliquerCours(ANumeroCours, ADomaineDeReference, 0);
                                  // DupliquerCours answers 0 when it has nothing to copy or no
                                  // resource the user may take. Raising inside the transaction
                                  // turns that into a refusal for this course.
                                  if (copie == 0) LeverResultat<TResultatBaseDroitsInsuffisants>();
                                  // The check needs the finished copy, with its resources and
                                  // children, so it runs last. It stays inside the transaction so
                                  // that a refusal also undoes the copy.
                                  if (!VerifierCours(BaseXiKC(), PostEtape(copie)))
                                    LeverResultat<TResultatBaseContexteIncorrect>();
                                });
                                return copie;
                              });
}

// Works on two levels. The outer call has ANouveauPere at 0; for a parent it calls itself once per
// child, passing the new parent's number. The result is the number of the copy, or 0 when none was
// made.
uint32_t TServiceCours::DupliquerCours(uint32_t ANumeroCours, const TypeDomaine& AReference, uint32_t ANouveauPere) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  TXiRelationCours* relations = b->XiRelationCours();

  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  const bool fils = c.ParenteCours == TypeParenteCours::CoursFils;
  if (ANouveauPere != 0 && !fils) LeverResultat<TResultatBaseContexteIncorrect>();
  // The weeks a child copy takes from its new parent.
  TypeDomaine domainePere;
  if (ANouveauPere != 0) {
    TypeCours p;
    cours->LireArticleExistant(ANouveauPere, p);
    domainePere = p.DomainePotentiel;
  }

  // This test comes before the first write, so returning 0 leaves nothing to undo. For a child
  // reached through its parent, the caller ignores the 0 and the copy simply lacks that child.
  if (!RessourcePermiseSur(b, ANumeroCours, c.DomainePotentiel * AReference)) return 0;

  // A child's availabilities are its parent's: only the others are copied.
  TypeOccupation indisponibilites, voeux;
  if (!fils) {
    indisponibilites = AllouerOccupationSemaine(*b);
    voeux = AllouerOccupationSemaine(*b);
    LireDisponibilitesCours(*b, ANumeroCours, TypeGenreDisponibilite::GRDisponibilite, indisponibilites);
    LireDisponibilitesCours(*b, ANumeroCours, TypeGenreDisponibilite::GRVoeu, voeux);
  }

  // The copy starts as the source record, so a field that is not reset below passes to it
  // unchanged.
  TypeCours n = c;
  if (c.CoursMobile) {
    if (c.ParenteCours == TypeParenteCours::CoursPere) {
      // A parent's count is rebuilt from its children, each judged by its own state. A placed
      // child with 2 weeks in the reference and an unplaced one allowed 3 sessions give 5.
      n.NombreSemaines = 0;
      for (uint32_t f : parentes->GetCoursFils(ANumeroCours)) {
        TypeCours e;
        cours->LireArticleExistant(f, e);
        n.NombreSemaines += SeancesDansReference(cours, f, e, AReference);
      }
    } else {
      n.NombreSemaines = SeancesDansReference(cours, ANumeroCours, c, AReference);
    }
    // A mobile copy holds no actual weeks until it is placed; the weeks open to it go into the
    // potential domain.
    n.DomaineCours = DomaineVide;
    n.DomainePotentiel = ANouveauPere != 0 ? domainePere : c.DomainePotentiel * AReference;
  } else {
    // A fixed course has the same actual and potential weeks, and one session per week. The copy
    // keeps that rule, even when it is a child with a new parent.
    n.DomaineCours = n.DomainePotentiel = c.DomainePotentiel * AReference;
    n.NombreSemaines = n.DomainePotentiel.NombreSemaines();
  }

  if (c.NombreSemaines == 0) return 0;
  // A child copied without its parent has no family to belong to and becomes a simple course. The
  // tests further down read the copy's kind, so this must precede them.
  if (fils && ANouveauPere == 0) n.ParenteCours = TypeParenteCours::CoursSimple;
  n.Ident = 0;
  n.Etat = TypeEtatCours::APoser;
  // The number of places in the grid stands for "no place"; the same value is handed to the
  // placement engine at the end.
  n.Place = b->ParametresTemps()->GetNombrePlacesGrille();
  n.Familles = {};
  n.Proprietaire = b->XiCopieUtilisateur()->GetCopieUtilisateurCourant();
  if (n.ParenteCours == TypeParenteCours::CoursSimple) n.Compactabilite = {};
  const uint32_t copie = cours->Creer(n);
  const bool copieFils = n.ParenteCours == TypeParenteCours::CoursFils;

  if (copieFils) {
    TypeRelationParenteCours rp;
    parentes->InitialiserArticle(rp);
    rp.NumeroCoursPere = ANouveauPere;
    rp.NumeroCoursFils = copie;
    parentes->Creer(rp);
  } else {
    EcrireDisponibilitesCours(*b, *this, copie, TypeGenreDisponibilite::GRDisponibilite, DomainePlein,
                              indisponibilites);
    EcrireDisponibilitesCours(*b, *this, copie, TypeGenreDisponibilite::GRVoeu, DomainePlein, voeux);
  }

  // The resources, on the copy's weeks within the reference.
  const TypeDomaine semaines = AReference * (copieFils ? domainePere : n.DomainePotentiel);
  // Removes relations the new course may already hold, so that the loop below alone decides its
  // resources.
  for (uint32_t r : relations->GetRelationsDuCours(copie)) SupprimerRelationCours(r, true);
  for (uint32_t r : relations->GetRelationsDuCours(ANumeroCours)) {
    // Held by value, because the creation below writes to the table the pointer comes from.
    const TypeRelationCours rel = *relations->Donnees(r);
    if (AccesSalleInterdit(b, rel.NumeroRessource)) continue;
    // A relation on weeks 1 to 5 with copy weeks 4 to 8 is recreated on 4 and 5; one with no
    // common week is dropped.
    const TypeDomaine domaine = rel.DomaineRelation * semaines;
    if (domaine.EstVide()) continue;
    uint32_t cree = 0;
    CreerRelationCours(copie, rel.NumeroRessource, domaine, true, cree);
  }

  // The children come after their parent because they read its stored potential weeks and link to
  // its number. They are not parents themselves, so the recursion stops there.
  if (n.ParenteCours == TypeParenteCours::CoursPere)
    for (uint32_t f : parentes->GetCoursFils(ANumeroCours)) DupliquerCours(f, AReference, copie);

  // A child copied alone takes the protections of its source's parent. Children copied along with
  // their parent are skipped here.
  if (!copieFils) CopierProtections(fils ? parentes->GetCoursPere(ANumeroCours) : ANumeroCours, copie);

  // Placement is asked once, by the outer call, when the resources and children of the copy are
  // all in place.
  if (ANouveauPere == 0) {
    TypeResultatPose pose;
    PoserCoursEtEnregistrerSansSelf(b, copie, TypeEtatCours::APoser, b->ParametresTemps()->GetNombrePlacesGrille(),
                                    n.DomainePotentiel, TypeOptionsPose{TypeOptionPose::cExtraireCours}, false,
                                    DomainePlein, false, true, pose);
  }
  return copie;
}

void TServiceCours::CopierProtections(uint32_t ASource, uint32_t ACopie) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours source, copie;
  // When the source is gone or the current user may not reach it, the copy is left without
  // protections and no error is raised.
  if (!b->XiCours()->LireArticle(ASource, source) || AccesCoursInterdit(b, ASource)) return;
  b->XiCours()->LireArticleExistant(ACopie, copie);
  TXiProtectionCours* protections = b->XiProtectionCours();
  const auto proteger = [&](const TypeAdministre& a) {
    try {
      CreerProtection(ACopie, a.Genre, a.NumeroAdministre);
    } catch (const Exception&) {
      // A protection the copy cannot take is left out.
    }
  };
  for (uint32_t p : protections->GetProtectionsDeCours(ASource)) {
    const TypeAdministre a = protections->Donnees(p)->Administre;
    // The copy's owner is skipped, since owning the course already covers him.
    if (a.Genre == TypeGenreAdministre::User && a.NumeroAdministre == copie.Proprietaire) continue;
    proteger(a);
  }
  // The source's owner keeps his access to the copy.
  if (source.Proprietaire != 0 && AccesCoursInterditPour(b, ACopie, source.Proprietaire))
    proteger(TypeAdministre{TypeGenreAdministre::User, source.Proprietaire});
}

}  // namespace kc
