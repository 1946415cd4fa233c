/*
 * Stores how classes split into groups and answers questions about it through sorted indexes. One
 * table holds the partitions of each class, a second places a group in a partition, and a third
 * links a containing resource to a contained one; the class queries work on top of them. A search
 * fills a key record and hands it to an index, and a walk starts at a key and stops at the first
 * article outside the wanted range, so the field order of each index matters. A number of 0 means
 * that nothing was found.
 */
#include "model/Partitions.h"

#include "model/ParcoursIndex.h"

namespace kc {

// --- partitions

TXiPartition_Base::TXiPartition_Base(TXiRessource* ressources) : FRessources(ressources) {
  // Being unique, it lets a class have neither two partitions of one name nor two without a name.
  // The class comes first so that its partitions lie side by side.
  FIndexClasseNom = DeclarerIndex(true, {"NumeroClasse", "Nom"});
}

void TXiPartition_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroClasse", FRessources, false);
}

uint32_t TXiPartition::GetPartitionDeClasseEtNom(uint32_t classe, const std::string& nom) {
  TypePartition cle;
  cle.NumeroClasse = classe;
  cle.Nom = nom;
  return FIndexClasseNom->ChercherNumero(cle);
}

std::vector<uint32_t> TXiPartition::GetPartitionsDeClasse(uint32_t classe) {
  return FIndexClasseNom->ListeNumerosDe(&TypePartition::NumeroClasse, classe);
}

void TXiPartition::GetPartitionsDeClasseDuGenre(uint32_t classe, TypeGenreRessource genre,
                                               TypeListeCardinal& partitions) {
  partitions.Clear();
  // The list is already empty here, so another genre yields no partitions rather than the caller's
  // old content.
  if (genre != TypeGenreRessource::Option && genre != TypeGenreRessource::TD) return;
  TypePartition cle;
  cle.NumeroClasse = classe;
  // The name is left empty in the key and sorts before any other, so the walk begins at the
  // class's first partition.
  ParcourirDepuisCle(*this, *FIndexClasseNom, cle, 0, [&](const TypePartition& p, uint32_t numero) {
    // The index is sorted by class first, so once another class appears no further match can
    // follow.
    if (p.NumeroClasse != classe) return false;
    // Keeps the partition when both sides agree: an empty name for Option, a name that is not
    // empty for TD.
    if (p.Nom.empty() == (genre == TypeGenreRessource::Option)) partitions.Append(numero);
    return true;
  });
}

// --- groups in partitions

TXiRelationRessourcePartition_Base::TXiRelationRessourcePartition_Base(TXiPartition* partitions,
                                                                       TXiRessource* ressources)
    : FPartitions(partitions), FRessources(ressources) {
  // Unique on the group alone, which is what keeps a group in one partition at most.
  FIndexRessource = DeclarerIndex(true, {"NumeroRessource"});
  // The partition comes first to keep its groups together, then the group's number, which sets the
  // order of the lists read from this index.
  FIndexPartitionRessource = DeclarerIndex(false, {"NumeroPartition", "NumeroRessource"});
}

void TXiRelationRessourcePartition_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroPartition", FPartitions, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationRessourcePartition_Base::GetRelationDeRessource(uint32_t ressource) {
  TypeRelationRessourcePartition cle;
  cle.NumeroRessource = ressource;
  return FIndexRessource->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationRessourcePartition_Base::GetRelationsDePartition(uint32_t partition) {
  return FIndexPartitionRessource->ListeNumerosDe(&TypeRelationRessourcePartition::NumeroPartition, partition);
}

uint32_t TXiRelationRessourcePartition_Base::GetNumeroPartition(uint32_t ressource) {
  // A group without a relation gives number 0 here, and a null record is answered with 0.
  const TypeRelationRessourcePartition* r = Donnees(GetRelationDeRessource(ressource));
  return r ? r->NumeroPartition : 0;
}

uint32_t TXiRelationRessourcePartition_Base::GetNumeroClasse(uint32_t ressource) {
  const uint32_t partition = GetNumeroPartition(ressource);
  // Answered before the read below, which throws when the partition does not exist.
  if (partition == 0) return 0;
  TypePartition p;
  FPartitions->LireArticleExistant(partition, p);
  return p.NumeroClasse;
}

std::vector<uint32_t> TXiRelationRessourcePartition_Base::GetRessourcesPartition(uint32_t partition) {
  return ChampDesArticles(*this, GetRelationsDePartition(partition), &TypeRelationRessourcePartition::NumeroRessource);
}

// --- resource relations

TXiRelationRessources_Base::TXiRelationRessources_Base(TXiRessource* ressources) : FRessources(ressources) {
  // The container's side leads in this index and the contained side in the next. This one is
  // unique, so the same two resources under the same genres are linked once.
  FIndexGenre1Numero1Genre2Numero2 =
      DeclarerIndex(true, {"GenreRessource1", "NumeroRessource1", "GenreRessource2", "NumeroRessource2"});
  FIndexGenre2Numero2Genre1Numero1 =
      DeclarerIndex(false, {"GenreRessource2", "NumeroRessource2", "GenreRessource1", "NumeroRessource1"});
  FIndexGenre1Nom1Genre2Nom2 =
      DeclarerIndex(false, {"GenreRessource1", "NomRessource1", "GenreRessource2", "NomRessource2"});
  FIndexNumero1 = DeclarerIndex(false, {"NumeroRessource1"});
  FIndexNumero2 = DeclarerIndex(false, {"NumeroRessource2"});
}

void TXiRelationRessources_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource1", FRessources, false);
  DeclarerReferencement("NumeroRessource2", FRessources, false);
}

// The genres are part of the key, so the right numbers with a wrong genre find nothing.
uint32_t TXiRelationRessources_Base::ChercherRelation(TypeGenreRessource genre1, uint32_t numero1,
                                                      TypeGenreRessource genre2, uint32_t numero2) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = genre1;
  cle.NumeroRessource1 = numero1;
  cle.GenreRessource2 = genre2;
  cle.NumeroRessource2 = numero2;
  return FIndexGenre1Numero1Genre2Numero2->ChercherNumero(cle);
}

// The order of the arguments matters: the first must be the container, since swapping them
// searches for a different key.
uint32_t TXiRelationRessources_Base::ChercherRelationEntre(uint32_t numero1, uint32_t numero2) {
  return ChercherRelation(FRessources->GetGenre(numero1), numero1, FRessources->GetGenre(numero2), numero2);
}

uint32_t TXiRelationRessources_Base::GetRessource1(uint32_t relation) const {
  const TypeRelationRessources* r = Donnees(relation);
  return r ? r->NumeroRessource1 : 0;
}

uint32_t TXiRelationRessources_Base::GetRessource2(uint32_t relation) const {
  const TypeRelationRessources* r = Donnees(relation);
  return r ? r->NumeroRessource2 : 0;
}

void TXiRelationRessources::InitialiserArticle(TypeRelationRessources& record) {
  TXiRelationRessources_Base::InitialiserArticle(record);
  record.EstExtrait = true;
  record.EstVisualisable = true;
}

// --- class queries

TRequetesClasses::TRequetesClasses(TXiRessource* ressources, TXiRelationRessources* relations,
                                   TXiRelationFamille* relationsFamille,
                                   TXiRelationRessourcePartition* relationsPartition,
                                   TXiRelationRessourceEleve* relationsEleves, TXiPartition* partitions)
    : FRessources(ressources),
      FRelations(relations),
      FRelationsFamille(relationsFamille),
      FRelationsPartition(relationsPartition),
      FRelationsEleves(relationsEleves),
      FPartitions(partitions) {}

// Serves the four public queries with a single walk. The second genre follows the class in the
// index, so the relations of one class within a range of genres form one unbroken run. The range
// follows the order of the enumeration, so premier must not come after dernier, and a genre lying
// between them is included. The result is added to, not emptied; the callers do that first.
void TRequetesClasses::GroupesDeClasse(uint32_t classe, TypeGenreRessource premier, TypeGenreRessource dernier,
                                       bool relations, TypeEnsembleCardinal& resultat) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = TypeGenreRessource::Classe;
  cle.NumeroRessource1 = classe;
  cle.GenreRessource2 = premier;
  // 0 is the lowest number, so no relation of the first genre is missed.
  cle.NumeroRessource2 = 0;
  ParcourirDepuisCle(*FRelations, *FRelations->FIndexGenre1Numero1Genre2Numero2, cle, 0,
                     [&](const TypeRelationRessources& r, uint32_t numero) {
                       // A mismatch ends the walk instead of skipping the article, which works
                       // because the index is sorted by these fields. With TD as both limits, the
                       // first Option relation stops it.
                       if (r.GenreRessource1 != TypeGenreRessource::Classe || r.NumeroRessource1 != classe ||
                           r.GenreRessource2 < premier || r.GenreRessource2 > dernier)
                         return false;
                       resultat.Add(relations ? numero : r.NumeroRessource2);
                       return true;
                     });
}

bool TRequetesClasses::EstClasse(uint32_t numero) const {
  const TypeRessource* r = FRessources->Donnees(numero);
  return r && r->Genre == TypeGenreRessource::Classe;
}

void TRequetesClasses::GetTDEtOptions(uint32_t classe, TypeEnsembleCardinal& groupes) {
  groupes.Clear();
  if (EstClasse(classe)) GroupesDeClasse(classe, TypeGenreRessource::TD, TypeGenreRessource::Option, false, groupes);
}

void TRequetesClasses::GetTD(uint32_t classe, TypeEnsembleCardinal& groupes) {
  groupes.Clear();
  if (EstClasse(classe)) GroupesDeClasse(classe, TypeGenreRessource::TD, TypeGenreRessource::TD, false, groupes);
}

void TRequetesClasses::GetOptions(uint32_t classe, TypeEnsembleCardinal& groupes) {
  groupes.Clear();
  if (EstClasse(classe)) GroupesDeClasse(classe, TypeGenreRessource::Option, TypeGenreRessource::Option, false, groupes);
}

void TRequetesClasses::GetRelationsTDEtOptions(uint32_t classe, TypeEnsembleCardinal& relations) {
  relations.Clear();
  TypeRessource r;
  // Unlike the three queries above, which test with EstClasse, this read throws for an unknown
  // number; the set has been emptied by then.
  FRessources->LireArticleExistant(classe, r);
  if (r.Genre != TypeGenreRessource::Classe) return;
  GroupesDeClasse(classe, TypeGenreRessource::TD, TypeGenreRessource::Option, true, relations);
}

bool TRequetesClasses::EstDansGroupe(uint32_t numero, uint32_t groupe) {
  const TypeRessource* r = FRessources->Donnees(numero);
  const TypeRessource* g = FRessources->Donnees(groupe);
  if (!r || !g || g->Genre != TypeGenreRessource::Groupe) return false;
  if (r->Genre != TypeGenreRessource::Classe && r->Genre != TypeGenreRessource::TD &&
      r->Genre != TypeGenreRessource::Option)
    return false;
  // The container is searched under the genre Groupe and the member under its own genre, so the
  // whole key is known and one search replaces a walk.
  return FRelations->ChercherRelation(TypeGenreRessource::Groupe, groupe, r->Genre, numero) != 0;
}

bool TRequetesClasses::ExisteNomDansPartition(const std::string& nom, uint32_t partition) {
  for (uint32_t n : FRelationsPartition->GetRessourcesPartition(partition)) {
    // A group number without a resource is passed over rather than ending the search.
    const TypeRessource* r = FRessources->Donnees(n);
    if (r && r->Nom == nom) return true;
  }
  return false;
}

}  // namespace kc
