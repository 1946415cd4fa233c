#pragma once
// A new base's root for the placement tests: the parameters of a new base
// and the tables' initial articles (the built-in weighting among them); the
// references of a course, its relations, resources and a class's parts.

#include <string>

#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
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

// A resource of that genre and name (its code the name too when `code`).
inline uint32_t CreerRessource(TBaseXiKC& racine, TypeGenreRessource genre, const std::string& nom, bool code = false) {
  TypeRessource r;
  racine.XiRessource()->InitialiserRessource(r, genre);
  r.Nom = nom;
  if (code) r.Code = nom;
  return racine.XiRessource()->Creer(r);
}

// A TD or an option of the class, in a partition of its own ("P" and its
// name), related to the class.
inline uint32_t CreerPartieDeClasse(TBaseXiKC& racine, TypeGenreRessource genre, const std::string& nom,
                                    uint32_t classe, bool code = false) {
  const uint32_t n = CreerRessource(racine, genre, nom, code);
  TypePartition p;
  racine.XiPartition()->InitialiserArticle(p);
  p.NumeroClasse = classe;
  p.Nom = "P" + nom;
  TypeRelationRessourcePartition rp;
  racine.XiRelationRessourcePartition()->InitialiserArticle(rp);
  rp.NumeroRessource = n;
  rp.NumeroPartition = racine.XiPartition()->Creer(p);
  racine.XiRelationRessourcePartition()->Creer(rp);
  TypeRelationRessources rel;
  racine.XiRelationRessources()->InitialiserArticle(rel);
  rel.GenreRessource1 = TypeGenreRessource::Classe;
  rel.NumeroRessource1 = classe;
  rel.GenreRessource2 = genre;
  rel.NumeroRessource2 = n;
  racine.XiRelationRessources()->Creer(rel);
  return n;
}

}  // namespace kc::essai_placement
