#pragma once
// A new base's root for the placement tests: the parameters of a new base
// and the tables' initial articles (the built-in weighting among them).

#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsCours.h"

namespace kc::essai_placement {

inline TPossede<TBaseXiKC> NouvelleRacine() {
  TPossede<TBaseXiKC> racine = TBaseXiKC::Creer(0, nullptr);
  racine->InitialiserParametres();
  racine->CreerArticlesInitiaux(nullptr, false);
  return racine;
}

// What a course or a cancelled course must name: a subject, a weighting (all
// three weightings) and a typology.
struct TypeReferencesCours {
  uint32_t Matiere = 0, Ponderation = 0, Typologie = 0;
};
inline TypeReferencesCours CreerReferencesCours(TBaseXiKC& racine) {
  TypeReferencesCours r;
  TypeMatiere m;
  racine.XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = "REF";
  r.Matiere = racine.XiMatiere()->Creer(m);
  TypePonderation p;
  racine.XiPonderation()->InitialiserArticle(p);
  p.Numerateur = p.Denominateur = 60;
  r.Ponderation = racine.XiPonderation()->Creer(p);
  TypeTypologieCours ty;
  racine.XiTypologieCours()->InitialiserArticle(ty);
  ty.Nom = "Cours";
  r.Typologie = racine.XiTypologieCours()->Creer(ty);
  return r;
}
template <class T>
void NommerReferencesCours(const TypeReferencesCours& refs, T& cours) {
  cours.NumeroMatiere = refs.Matiere;
  cours.NumeroPonderationAvantApport = cours.NumeroPonderationApresApport = cours.NumeroPonderationT2 =
      refs.Ponderation;
  cours.NumeroTypologie = refs.Typologie;
}

// The resource taking part in the course over the weeks, with that order
// number among the pair's relations.
inline uint32_t CreerRelationCours(TBaseXiKC& racine, uint32_t cours, uint32_t ressource, TypeDomaine semaines,
                                   int32_t ordre) {
  TypeRelationCours r;
  racine.XiRelationCours()->InitialiserArticle(r);
  r.NumeroCours = cours;
  r.NumeroRessource = ressource;
  r.DomaineRelation = semaines;
  r.NumeroOrdre = ordre;
  return racine.XiRelationCours()->Creer(r);
}

}  // namespace kc::essai_placement
