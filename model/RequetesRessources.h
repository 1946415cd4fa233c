#pragma once
// The structural questions asked about resources: which rooms make up a
// room group, what a group, class or room group contains, which groups
// contain a class, what a TD group's class is, what an hourly cost or a
// room capacity is. The query objects keep only the tables and queries
// they were given and no state between calls.
//
// A room group is a room whose NombreSalles is above 1; its rooms are
// related to it with the group first. A relation of a room with itself may
// exist: the room queries skip it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Authentifiants.h"
#include "model/BaseXi.h"
#include "model/ListesReference.h"
#include "model/Partitions.h"
#include "model/Ressources.h"

namespace kc {

class TParametresConfiguration;
class TXiRelationFamille;

class TRequetesSalles : public TRequetesXi {
 public:
  // The authentication table is kept for the rooms' logins.
  TRequetesSalles(TXiRessource* ressources, TXiRelationRessources* relations, TXiAuthentifiant* authentifiants,
                  TXiCoutHoraire* coutsHoraires);

  static bool EstGroupeDeSallesRessource(const TypeRessource& ressource);
  bool EstGroupeDeSalles(uint32_t numero);
  // The group of a room, skipping the room's relation with itself; 0 when
  // none or when the number is no room.
  uint32_t GetGroupeDeSalles(uint32_t salle);
  bool EstDansUnGroupeDeSalles(uint32_t salle) { return GetGroupeDeSalles(salle) != 0; }
  // The rooms of the group, ascending, the group itself left out.
  std::vector<uint32_t> GetSallesDuGroupe(uint32_t groupe);
  // The relations that make up the group, ascending, its relation with
  // itself left out.
  std::vector<uint32_t> GetRelationsDuGroupe(uint32_t groupe);
  // The value of the resource's hourly cost; 0 when the resource or the
  // cost does not exist.
  double GetValeurCoutHoraire(uint32_t numero);
  // The resource does not exist or names no existing cost.
  bool SansCoutHoraire(uint32_t numero);
  // The headcount entered, 2147483647 when none is; 0 when the resource
  // does not exist.
  int32_t GetCapacite(uint32_t numero);

  TXiRessource* FRessources;
  TXiRelationRessources* FRelations;
  TXiAuthentifiant* FAuthentifiants;
  TXiCoutHoraire* FCoutsHoraires;

 private:
  // The walk over the group's relations to other rooms: visiter(relation,
  // room).
  template <class F>
  void ParcourirGroupe(uint32_t groupe, F visiter);
};

// Sets are answered as ascending arrays without duplicates.
class TRequetesRessources : public TRequetesXi {
 public:
  // The configuration and the family relations are kept for the queries
  // that build on these.
  TRequetesRessources(TParametresConfiguration* configuration, TXiRessource* ressources,
                      TXiRelationRessources* relations, TXiRelationFamille* relationsFamille,
                      TXiRelationRessourcePartition* relationsPartition, TRequetesSalles* requetesSalles,
                      TRequetesClasses* requetesClasses);

  // The first (second) resources of the relations; a missing relation adds
  // 0.
  std::vector<uint32_t> GetRessources1DeRelations(std::span<const uint32_t> relations);
  std::vector<uint32_t> GetRessources2DeRelations(std::span<const uint32_t> relations);
  // The relations whose first resource is the resource, in index order.
  // EExceptionArticleInexistant for a number that is no resource, here and
  // in every query built on it.
  std::vector<uint32_t> GetRelationsDepuisRessource(uint32_t numero);
  // The same without the relations whose second resource is the resource.
  std::vector<uint32_t> GetRelationsContenues(uint32_t numero);
  // The relations in which the resource is first or second.
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t numero);
  // The second resources of the contained relations of each resource.
  std::vector<uint32_t> GetRessourcesLiees(std::span<const uint32_t> ressources);
  bool EstRessourceLiee(uint32_t numero, uint32_t conteneur);
  // The groups (genre Groupe) that contain a class, TD or option group;
  // empty for any other resource.
  std::vector<uint32_t> GetGroupesContenant(uint32_t numero);
  // What holds a class's TD and option groups, a group's members, a room
  // group's rooms; empty otherwise.
  std::vector<uint32_t> GetRelationsDeContenu(uint32_t numero);
  // By the resource's genre: a group's linked resources, a class's TD and
  // option groups, a room group's rooms; empty otherwise.
  std::vector<uint32_t> GetRessourcesContenues(uint32_t numero);
  int32_t GetNbRessourcesContenues(uint32_t numero);
  // A TD or option group's class (0 without partition), a room's group or
  // the room itself, any other resource itself; 0 for no resource.
  uint32_t GetRessourceParente(uint32_t numero);
  // A TD or option group's class, any other resource itself; 0 for no
  // resource.
  uint32_t GetRessourceOuClasse(uint32_t numero);
  // The first resource of that genre and identifier in the (Genre,
  // Identifiant) index; 0 when none.
  uint32_t GetRessourceDIdentifiant(TypeGenreRessource genre, const std::string& identifiant);

  TParametresConfiguration* FConfiguration;
  TXiRessource* FRessources;
  TXiRelationRessources* FRelations;
  TXiRelationFamille* FRelationsFamille;
  TXiRelationRessourcePartition* FRelationsPartition;
  TRequetesSalles* FRequetesSalles;
  TRequetesClasses* FRequetesClasses;
};

}  // namespace kc
