// The course service: the relations between a course and its resources,
// created, changed and deleted one at a time. A resource takes part in a
// course at most once a week, a relation keeps within the course's weeks,
// and a child's change is carried to its parent's relations.
#include <algorithm>

#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "placement/AccesSalles.h"
#include "placement/GardesCurseurs.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"

namespace kc {

// Gives a course's relations to one resource by rising NumeroOrdre. The sort is stable, so
// relations with equal numbers keep the order in which they were read.
std::vector<uint32_t> TServiceCours::RelationsCoursRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource) {
  TXiRelationCours* relations = BaseXiKC()->XiRelationCours();
  std::vector<uint32_t> r = relations->GetRelationsRessourceCours(ANumeroCours, ANumeroRessource);
  std::stable_sort(r.begin(), r.end(), [&](uint32_t a, uint32_t b) {
    return relations->Donnees(a)->NumeroOrdre < relations->Donnees(b)->NumeroOrdre;
  });
  return r;
}

// Unites the weeks the resource holds in the course, leaving out one relation. With relation 11 on
// weeks 1 to 3 and 12 on week 5, leaving out 12 gives 1 to 3. Callers pass 0 to leave none out.
TypeDomaine TServiceCours::DomaineRessourceDansCours(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                     uint32_t ARelationExclue) {
  TXiRelationCours* relations = BaseXiKC()->XiRelationCours();
  TypeDomaine d;
  for (uint32_t n : relations->GetRelationsRessourceCours(ANumeroCours, ANumeroRessource))
    if (n != ARelationExclue) d = d + relations->Donnees(n)->DomaineRelation;
  return d;
}

// The right to modify courses is enough by itself. Without it, a change still passes when the
// course is a parent or the resource is a room; otherwise an error is raised.
void TServiceCours::ExigerDroitRelation(const TypeCours& ACours, uint32_t ANumeroRessource) {
  if (PeutModifierLesCours()) return;
  if (ACours.ParenteCours == TypeParenteCours::CoursPere) return;
  if (BaseXiKC()->XiRessource()->GetGenre(ANumeroRessource) == TypeGenreRessource::Salle) return;
  LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceCours::CreerRelationCours(uint32_t ANumeroCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                       bool ATesterSiRessourceProtegee, uint32_t& ANumeroCree) {
  // Called from outside, the room's protection is always tested and the
  // right to change the relations of the course is asked.
  const bool exterieur = AppelExterieur("CreerRelationCours");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    // An inside caller can skip this test by passing false; an outside caller cannot.
    if ((ATesterSiRessourceProtegee || exterieur) && AccesSalleInterdit(b, ANumeroRessource))
      LeverResultat<TResultatBaseDroitsInsuffisants>();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    TypeRessource r;
    b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
    if (exterieur) ExigerDroitRelation(c, ANumeroRessource);
    // Serves twice: to refuse a second relation to the same resource, and to number the new one.
    const std::vector<uint32_t> existantes = RelationsCoursRessource(ANumeroCours, ANumeroRessource);
    // Only a group of rooms may appear several times in a course, each time as a relation of its
    // own.
    if (!TRequetesSalles::EstGroupeDeSallesRessource(r)) {
      if (!existantes.empty()) LeverResultat<TResultatBaseContexteIncorrect>();
      if (c.ParenteCours != TypeParenteCours::CoursPere &&
          !(DomaineRessourceDansCours(ANumeroCours, ANumeroRessource, 0) * ADomaine).EstVide())
        LeverResultat<TResultatBaseModificationElementImpossible>();
    }
    TXiRelationCours* relations = b->XiRelationCours();
    TypeRelationCours rel;
    relations->InitialiserArticle(rel);
    rel.NumeroCours = ANumeroCours;
    rel.NumeroRessource = ANumeroRessource;
    // The weeks are cut to what the course allows: asking for 1 to 10 on a fixed course of weeks 3
    // to 5 gives 3 to 5. A mobile course is limited by its potential weeks, or by its parent's
    // when it is a child with one.
    if (!c.CoursMobile) {
      rel.DomaineRelation = ADomaine * c.DomaineCours;
    } else {
      const uint32_t pere =
          c.ParenteCours == TypeParenteCours::CoursFils ? b->XiRelationParenteCours()->GetCoursPere(ANumeroCours) : 0;
      const TypeCours* p = pere != 0 ? b->XiCours()->Donnees(pere) : nullptr;
      rel.DomaineRelation = ADomaine * (p ? p->DomainePotentiel : c.DomainePotentiel);
    }
    // With no week in common, nothing is created and no error is raised. ANumeroCree keeps the
    // value it came with, so a caller should set it to 0 first to tell the two cases apart.
    if (rel.DomaineRelation.EstVide()) return;
    // Numbers start at 1: with two relations already there, the new one gets 3.
    rel.NumeroOrdre = static_cast<int32_t>(existantes.size()) + 1;
    ANumeroCree = relations->Creer(rel);
    MarquerRessourcesDeLaRelation(b, ANumeroCree, TypeRequeteSuivi{}, false);
  });
}

void TServiceCours::ModifierRelationCours(uint32_t ANumeroRelationCours, const TypeDomaine& ADomaine) {
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TXiRelationCours* relations = b->XiRelationCours();
    TypeRelationCours rel;
    relations->LireArticleExistant(ANumeroRelationCours, rel);
    TypeCours c;
    b->XiCours()->LireArticleExistant(rel.NumeroCours, c);
    b->XiRessource()->VerifierArticleExiste(rel.NumeroRessource);
    // The relation being changed is left out of the sum, or its present weeks would clash with the
    // new ones. A parent is exempt from this test.
    if (c.ParenteCours != TypeParenteCours::CoursPere &&
        !(DomaineRessourceDansCours(rel.NumeroCours, rel.NumeroRessource, ANumeroRelationCours) * ADomaine).EstVide())
      LeverResultat<TResultatBaseModificationElementImpossible>();
    // Asked of inside callers too, whereas creation and deletion ask it only of outside ones.
    ExigerDroitRelation(c, rel.NumeroRessource);
    EcrireDomaineRelation(ANumeroRelationCours, ADomaine);
  });
}

void TServiceCours::SupprimerRelationCours(uint32_t ANumeroRelationCours, bool AAussiLesFils) {
  const bool exterieur = AppelExterieur("SupprimerRelationCours");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TXiRelationCours* relations = b->XiRelationCours();
    TypeRelationCours rel;
    relations->LireArticleExistant(ANumeroRelationCours, rel);
    // Stands before the try block: inside it, a refusal would be caught and the relation deleted
    // all the same.
    if (exterieur) {
      TypeCours c;
      b->XiCours()->LireArticleExistant(rel.NumeroCours, c);
      ExigerDroitRelation(c, rel.NumeroRessource);
    }
    try {
      TypeCours c;
      b->XiCours()->LireArticleExistant(rel.NumeroCours, c);
      // Marked while the relation still exists, since its number is used to find what to mark.
      MarquerRessourcesDeLaRelation(b, ANumeroRelationCours, TypeRequeteSuivi{}, true);
      if (c.ParenteCours == TypeParenteCours::CoursPere && AAussiLesFils) {
        for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(rel.NumeroCours)) {
          TGardeCurseur<TXiCours> gardeCours(b->XiCours());
          TGardeCurseur<TXiRelationCours> gardeRelations(relations);
          // The child's matching relation has the same resource and the same order number, which
          // tells apart the repeats of a group of rooms. A child without one is passed over.
          const uint32_t sienne = relations->GetRelation(fils, rel.NumeroRessource, rel.NumeroOrdre);
          if (sienne != 0) SupprimerRelationCours(sienne, false);
        }
      }
      SupprimerRelationCoursEtLiens(ANumeroRelationCours);
      // Follows the deletion, so that the course is judged without the relation. The course number
      // comes from the copy read at the start, as the relation is gone by now.
      MettreAJourCompactabilite(rel.NumeroCours);
    } catch (const Exception&) {
      // A relation whose course is missing, or whose course's follow-up
      // failed, is still deleted.
      if (relations->ArticleExiste(ANumeroRelationCours)) SupprimerRelationCoursEtLiens(ANumeroRelationCours);
    }
  });
}

void TServiceCours::SupprimerRelationCoursPourRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource) {
  const bool exterieur = AppelExterieur("SupprimerRelationCoursPourRessource");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriode);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
    if (exterieur) ExigerDroitRelation(c, ANumeroRessource);
    // The list is a copy, so the deletions do not disturb the loop. Passing false leaves the
    // children's relations alone when the course is a parent, and an empty list ends without
    // error.
    for (uint32_t n : RelationsCoursRessource(ANumeroCours, ANumeroRessource)) SupprimerRelationCours(n, false);
  });
}

}  // namespace kc
