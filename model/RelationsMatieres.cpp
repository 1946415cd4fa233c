/*
 * Declares the indexes and references of three link tables and looks links up by pair or by one
 * side. A pair lookup probes the unique index, and listing by the first field reuses that same
 * index, whose second field then sets the order. Only GetMatieresEnRelation also reads a target
 * table, because a subject's daily maximum decides whether its link to itself counts.
 */
#include "model/RelationsMatieres.h"

#include "model/ParcoursIndex.h"

namespace kc {

// --- related subjects

TXiRelationMatieres_Base::TXiRelationMatieres_Base(TXiMatiere* matieres) : FMatieres(matieres) {
  // Pairs are ordered: (3, 8) and (8, 3) are different keys and may both exist, and GetRelation(3,
  // 8) does not find the second.
  FIndex12 = DeclarerIndex(true, {"NumeroMatiere1", "NumeroMatiere2"});
  FIndex21 = DeclarerIndex(false, {"NumeroMatiere2", "NumeroMatiere1"});
}

void TXiRelationMatieres_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroMatiere1", FMatieres, false);
  DeclarerReferencement("NumeroMatiere2", FMatieres, false);
}

uint32_t TXiRelationMatieres_Base::GetRelation(uint32_t matiere1, uint32_t matiere2) {
  return FIndex12->ChercherNumero(TypeRelationMatieres{0, matiere1, matiere2});
}

std::vector<uint32_t> TXiRelationMatieres_Base::GetRelationsMatiere(uint32_t matiere) {
  return FIndex12->ListeNumerosDe(&TypeRelationMatieres::NumeroMatiere1, matiere);
}

// Follows links one way only, from first subject to second. A link (3, 8) makes 8 related to 3,
// but 3 is related to 8 only if (8, 3) is stored too.
std::vector<uint32_t> TXiRelationMatieres_Base::GetMatieresEnRelation(uint32_t matiere) {
  TypeMatiere m;
  // An unknown subject ends here, before any link is read, since its daily maximum is needed
  // below.
  if (!FMatieres->LireArticle(matiere, m)) return {};
  // A subject related to itself is its own related subject only without a
  // daily maximum of hours.
  const bool sansMaximum = m.MaxHeuresJour == 0;
  std::vector<uint32_t> r;
  for (uint32_t n : GetRelationsMatiere(matiere)) {
    const uint32_t autre = Donnees(n)->NumeroMatiere2;
    // With links from 5 to 3, 5 and 8, a maximum of 0 gives 3, 5, 8, and a maximum of 2 gives 3,
    // 8.
    if (autre != matiere || sansMaximum) r.push_back(autre);
  }
  return r;
}

// --- sub-families of a course model

TXiRelationModeleCoursFamille_Base::TXiRelationModeleCoursFamille_Base(TXiModeleCours* modeles,
                                                                       TXiSousFamille* sousFamilles)
    : FModeles(modeles), FSousFamilles(sousFamilles) {
  // Attaches a sub-family to a model at most once, and serves both GetRelation and
  // GetRelationsModeleCours.
  FIndexModeleSousFamille = DeclarerIndex(true, {"NumeroModeleCours", "NumeroSousFamille"});
  FIndexSousFamille = DeclarerIndex(false, {"NumeroSousFamille"});
}

void TXiRelationModeleCoursFamille_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroModeleCours", FModeles, false);
  DeclarerReferencement("NumeroSousFamille", FSousFamilles, false);
}

uint32_t TXiRelationModeleCoursFamille_Base::GetRelation(uint32_t modele, uint32_t sousFamille) {
  return FIndexModeleSousFamille->ChercherNumero(TypeRelationModeleCoursFamille{0, modele, sousFamille});
}

std::vector<uint32_t> TXiRelationModeleCoursFamille_Base::GetRelationsModeleCours(uint32_t modele) {
  return FIndexModeleSousFamille->ListeNumerosDe(&TypeRelationModeleCoursFamille::NumeroModeleCours, modele);
}

// The reverse direction needs its own index, as the sub-family is only the second field of the
// unique one.
std::vector<uint32_t> TXiRelationModeleCoursFamille_Base::GetRelationsSousFamille(uint32_t sousFamille) {
  return FIndexSousFamille->ListeNumerosDe(&TypeRelationModeleCoursFamille::NumeroSousFamille, sousFamille);
}

// --- URLs of a programme content

TXiRelationURLProgrammeContenu_Base::TXiRelationURLProgrammeContenu_Base(TXiProgrammeContenu* contenus, TXiURL* urls)
    : FContenus(contenus), FURLs(urls) {
  FIndexContenuURL = DeclarerIndex(true, {"NumeroProgrammeContenu", "NumeroURL"});
  FIndexURL = DeclarerIndex(false, {"NumeroURL"});
}

void TXiRelationURLProgrammeContenu_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroProgrammeContenu", FContenus, false);
  DeclarerReferencement("NumeroURL", FURLs, false);
}

uint32_t TXiRelationURLProgrammeContenu_Base::GetRelation(uint32_t contenu, uint32_t url) {
  return FIndexContenuURL->ChercherNumero(TypeRelationURLProgrammeContenu{0, contenu, url});
}

// Returns URL numbers, not link numbers or texts; the text is in the Nom of each TypeURL. No
// number repeats, because the content and URL pair is unique.
std::vector<uint32_t> TXiRelationURLProgrammeContenu_Base::GetURLsProgrammeContenu(uint32_t contenu) {
  return ChampDesArticles(
      *this, FIndexContenuURL->ListeNumerosDe(&TypeRelationURLProgrammeContenu::NumeroProgrammeContenu, contenu),
      &TypeRelationURLProgrammeContenu::NumeroURL);
}

}  // namespace kc
