#pragma once
// How a class splits into TD and option groups, and the links between
// resources. A class has named partitions that gather its TD groups and one
// partition without a name that gathers its option groups; a TD or option
// group is in one partition at most. Resource relations link a container
// (first resource) to what it holds (second): a class to its TD and option
// groups, a group to the classes, TD and option groups it gathers, a room
// group to its rooms.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/Couleur.h"
#include "model/GenreRessource.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"

namespace kc {

class TXiRelationFamille;

// --- partitions
struct TypePartition {
  uint32_t Ident = 0;
  std::string Nom;  // empty for the class's option partition
  uint32_t NumeroClasse = 0;
  TColor CouleurParties = 0;
};
BOOST_DESCRIBE_STRUCT(TypePartition, (), (Ident, Nom, NumeroClasse, CouleurParties))

class TXiPartition_Base : public TXiClientServeur<TypePartition> {
 public:
  explicit TXiPartition_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiRessource* FRessources;
  TIndexComparaison<TypePartition>* FIndexClasseNom;  // unique
};

class TXiPartition : public TXiPartition_Base {
 public:
  using TXiPartition_Base::TXiPartition_Base;

  // The partition of that class with that name, as the index compares
  // names (case ignored, accents not); 0 when none.
  uint32_t GetPartitionDeClasseEtNom(uint32_t classe, const std::string& nom);
  // By name.
  std::vector<uint32_t> GetPartitionsDeClasse(uint32_t classe);
  // Option: the partitions without a name; TD: those with one; any other
  // genre: none. By name; the list is emptied first.
  void GetPartitionsDeClasseDuGenre(uint32_t classe, TypeGenreRessource genre, TypeListeCardinal& partitions);
};

// --- groups in partitions
struct TypeRelationRessourcePartition {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;  // the TD or option group
  uint32_t NumeroPartition = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessourcePartition, (), (Ident, NumeroRessource, NumeroPartition))

class TXiRelationRessourcePartition_Base : public TXiClientServeur<TypeRelationRessourcePartition> {
 public:
  TXiRelationRessourcePartition_Base(TXiPartition* partitions, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The group's relation; 0 when none.
  uint32_t GetRelationDeRessource(uint32_t ressource);
  // By resource number.
  std::vector<uint32_t> GetRelationsDePartition(uint32_t partition);
  // 0 when the group is in no partition.
  uint32_t GetNumeroPartition(uint32_t ressource);
  // The class of the group's partition; 0 when the group is in none.
  // EExceptionArticleInexistant when its relation names a missing partition.
  uint32_t GetNumeroClasse(uint32_t ressource);
  // The groups of the partition, ascending.
  std::vector<uint32_t> GetRessourcesPartition(uint32_t partition);

  TXiPartition* FPartitions;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationRessourcePartition>* FIndexRessource;  // unique
  TIndexComparaison<TypeRelationRessourcePartition>* FIndexPartitionRessource;
};

class TXiRelationRessourcePartition : public TXiRelationRessourcePartition_Base {
 public:
  using TXiRelationRessourcePartition_Base::TXiRelationRessourcePartition_Base;
};

// --- resource relations
struct TypeRelationRessources {
  uint32_t Ident = 0;
  bool EstExtrait = false;  // the second resource is extracted from the first
  bool EstVisualisable = false;
  TypeGenreRessource GenreRessource1 = TypeGenreRessource::Professeur;  // the container
  uint32_t NumeroRessource1 = 0;
  std::string CodeRessource1;
  std::string NomRessource1;
  TypeGenreRessource GenreRessource2 = TypeGenreRessource::Professeur;  // the contained
  uint32_t NumeroRessource2 = 0;
  std::string CodeRessource2;
  std::string NomRessource2;
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessources, (),
                      (Ident, EstExtrait, EstVisualisable, GenreRessource1, NumeroRessource1, CodeRessource1,
                       NomRessource1, GenreRessource2, NumeroRessource2, CodeRessource2, NomRessource2))

class TXiRelationRessources_Base : public TXiClientServeur<TypeRelationRessources> {
 public:
  explicit TXiRelationRessources_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The relation of exactly that key; 0 when none.
  uint32_t ChercherRelation(TypeGenreRessource genre1, uint32_t numero1, TypeGenreRessource genre2,
                            uint32_t numero2);
  // The same, both genres read from the resources.
  uint32_t ChercherRelationEntre(uint32_t numero1, uint32_t numero2);
  // 0 when the relation does not exist.
  uint32_t GetRessource1(uint32_t relation) const;
  uint32_t GetRessource2(uint32_t relation) const;

  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationRessources>* FIndexGenre1Numero1Genre2Numero2;  // unique
  TIndexComparaison<TypeRelationRessources>* FIndexGenre2Numero2Genre1Numero1;
  TIndexComparaison<TypeRelationRessources>* FIndexGenre1Nom1Genre2Nom2;
  TIndexComparaison<TypeRelationRessources>* FIndexNumero1;
  TIndexComparaison<TypeRelationRessources>* FIndexNumero2;
};

class TXiRelationRessources : public TXiRelationRessources_Base {
 public:
  using TXiRelationRessources_Base::TXiRelationRessources_Base;
  // Extracted and shown.
  void InitialiserArticle(TypeRelationRessources& record) override;
};

// The class queries: a class's TD and option groups, a group's members.
class TRequetesClasses : public TRequetesXi {
 public:
  TRequetesClasses(TXiRessource* ressources, TXiRelationRessources* relations, TXiRelationFamille* relationsFamille,
                   TXiRelationRessourcePartition* relationsPartition, TXiRelationRessourceEleve* relationsEleves,
                   TXiPartition* partitions);

  // The TD and option groups, the TD groups, the option groups related to
  // the class; empty when the number is no class.
  void GetTDEtOptions(uint32_t classe, TypeEnsembleCardinal& groupes);
  void GetTD(uint32_t classe, TypeEnsembleCardinal& groupes);
  void GetOptions(uint32_t classe, TypeEnsembleCardinal& groupes);
  // The relations from the class to its TD and option groups; empty for a
  // resource that is no class, EExceptionArticleInexistant for a number
  // that is no resource.
  void GetRelationsTDEtOptions(uint32_t classe, TypeEnsembleCardinal& relations);
  // A class, TD or option group that the group (genre Groupe) gathers.
  bool EstDansGroupe(uint32_t numero, uint32_t groupe);
  // One of the partition's groups is named exactly so (case included).
  bool ExisteNomDansPartition(const std::string& nom, uint32_t partition);

  TXiRessource* FRessources;
  TXiRelationRessources* FRelations;
  TXiRelationFamille* FRelationsFamille;
  TXiRelationRessourcePartition* FRelationsPartition;
  TXiRelationRessourceEleve* FRelationsEleves;
  TXiPartition* FPartitions;

 private:
  bool EstClasse(uint32_t numero) const;
  // The walk from the class's relation of key (Classe, classe, premier, 0)
  // while the second genre is in [premier, dernier]; adds the group, or the
  // relation when `relations`.
  void GroupesDeClasse(uint32_t classe, TypeGenreRessource premier, TypeGenreRessource dernier, bool relations,
                       TypeEnsembleCardinal& resultat);
};

}  // namespace kc
