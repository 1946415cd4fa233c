#pragma once
// The display queries of classes, TD and option groups, groups and rooms:
// their labels built from the display options, and the display order of
// lists that mix them. Each label clears its out text first; nothing more
// is done for a number that is no resource. They read and never write.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/BaseXi.h"
#include "model/RequetesVisu.h"

namespace kc {

class TParametresConfiguration;
class TParametresSite;
class TRequetesClasses;
class TRequetesRessources;
class TRequetesSalles;
class TXiAuthentifiant;
class TXiCoutHoraire;
class TXiPartition;
class TXiRelationRessourcePartition;
class TXiRelationRessources;
class TXiRessource;
class TXiSite;
struct TypeRessource;

// A set of sort fields as callers pass it: bit n for TypeParamChampTri n.
using TypeEnsembleChampsTri = uint16_t;

inline bool ContientChampTri(TypeEnsembleChampsTri champs, TypeParamChampTri champ) {
  return (champs >> static_cast<unsigned>(champ)) & 1u;
}

// --- classes, TD and option groups
class TRequetesVisuClasse : public TRequetesVisu {
 public:
  TRequetesVisuClasse(TXiRessource* ressources, TXiPartition* partitions, TXiRelationRessources* relations,
                      TXiRelationRessourcePartition* relationsPartition, TRequetesRessources* requetesRessources,
                      TRequetesClasses* requetesClasses)
      : FRessources(ressources),
        FPartitions(partitions),
        FRelations(relations),
        FRelationsPartition(relationsPartition),
        FRequetesRessources(requetesRessources),
        FRequetesClasses(requetesClasses) {}

  // A TD or option group: its class's label in angle brackets (PAI_Diplome),
  // its partition's name in angle brackets (PAI_Partition; "Options" for the
  // unnamed partition), then its own code, name and full name; "<>" marks a
  // group shown without any bracketed prefix. A class: code, " - ", name,
  // full name. The class's colour and, for a group, its own colour; neither
  // is written for another genre or a number that is no resource. A class
  // met again while its groups' classes are followed (partitions that lead
  // back to a group already on the way) shows as an empty text there.
  void GetLibelleEtCouleursSelonOptions(uint32_t ressource, TypeParametresAffichage options, TColor& couleurClasse,
                                        TColor& couleurPropre, const std::string& separateur, std::string& libelle);
  void GetLibelleSelonOptions(uint32_t ressource, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle);
  // Classes before their own TD groups (by partition name, then the TD
  // field) and their option groups; the highest promotion field and the
  // highest TD field of the set win (defaults: name, TD name).
  std::vector<uint32_t> Trier(std::span<const uint32_t> numeros, TypeEnsembleChampsTri champs);

  // The sort article of a class or group: a group carries its class's
  // fields and promotion number, and its own in the TD fields. A number
  // that is no resource keeps only its number.
  void RemplirArticlePourTri(uint32_t ressource, TypeArticlePourTri& article);
  // The name of a TD or option group's partition; 43 "z" for the unnamed
  // partition of options (they sort last); empty without partition.
  void GetNomPartition(uint32_t ressource, std::string& nom);

  TXiRessource* FRessources;
  TXiPartition* FPartitions;
  TXiRelationRessources* FRelations;
  TXiRelationRessourcePartition* FRelationsPartition;
  TRequetesRessources* FRequetesRessources;
  TRequetesClasses* FRequetesClasses;

 private:
  // The partition of a TD or option group (0 when none) and its class (0
  // when the partition does not exist).
  uint32_t GetPartitionEtClasse(uint32_t ressource, uint32_t& classe);
  void Libelle(uint32_t ressource, TypeParametresAffichage options, TColor& couleurClasse, TColor& couleurPropre,
               const std::string& separateur, std::string& libelle, std::vector<uint32_t>& chemin);
};

// --- groups
class TRequetesVisuGroupe : public TRequetesVisu {
 public:
  explicit TRequetesVisuGroupe(TXiRessource* ressources) : FRessources(ressources) {}

  // Code and name joined by the separator, in square brackets unless
  // PAI_SansChevrons; the default value never gets brackets.
  void GetLibelleSelonOptions(uint32_t groupe, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle);
  // The numbers that are resources, in the order (genre, code, name) when
  // the set holds CT_Code, else (genre, name, code); a number given twice
  // stays twice.
  std::vector<uint32_t> Trier(std::span<const uint32_t> numeros, TypeEnsembleChampsTri champs);

  TXiRessource* FRessources;
};

class TRequetesVisuRessources;

// --- rooms
class TRequetesVisuSalle : public TRequetesVisu {
 public:
  TRequetesVisuSalle(TXiRessource* ressources, TXiSite* sites, TXiAuthentifiant* authentifiants,
                     TXiCoutHoraire* coutsHoraires, TParametresSite* parametresSite,
                     TParametresConfiguration* configuration, TRequetesSalles* requetesSalles,
                     TRequetesVisuRessources* visuRessources)
      : FRessources(ressources),
        FSites(sites),
        FAuthentifiants(authentifiants),
        FCoutsHoraires(coutsHoraires),
        FParametresSite(parametresSite),
        FConfiguration(configuration),
        FRequetesSalles(requetesSalles),
        FVisuRessources(visuRessources) {}

  // Code, name, full name and site (when the site setting is active); with
  // PAI_GroupeSalle the room group's code and name in angle brackets before
  // the room's, the name part after a fixed " - ".
  void GetLibelleSelonOptions(uint32_t salle, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle);

  TXiRessource* FRessources;
  TXiSite* FSites;
  TXiAuthentifiant* FAuthentifiants;
  TXiCoutHoraire* FCoutsHoraires;
  TParametresSite* FParametresSite;
  TParametresConfiguration* FConfiguration;
  TRequetesSalles* FRequetesSalles;
  TRequetesVisuRessources* FVisuRessources;
};

// --- lists of resources
class TRequetesVisuRessources : public TRequetesVisu {
 public:
  TRequetesVisuRessources(TXiPartition* partitions, TXiRelationRessources* relations, TXiRessource* ressources,
                          TXiSite* sites, TXiRelationRessourcePartition* relationsPartition,
                          TRequetesRessources* requetesRessources, TRequetesClasses* requetesClasses,
                          TRequetesVisuClasse* visuClasse, TRequetesVisuGroupe* visuGroupe)
      : FPartitions(partitions),
        FRelations(relations),
        FRessources(ressources),
        FSites(sites),
        FRelationsPartition(relationsPartition),
        FRequetesRessources(requetesRessources),
        FRequetesClasses(requetesClasses),
        FVisuClasse(visuClasse),
        FVisuGroupe(visuGroupe) {}

  // Empty when the resource does not exist.
  void GetLibelleLong(uint32_t ressource, std::string& libelle);
  // The groups first (group sort), then the classes with their TD and
  // option groups (class sort); teachers, rooms and numbers that are no
  // resource are dropped, duplicates fall away.
  std::vector<uint32_t> Trier(std::span<const uint32_t> numeros, TypeEnsembleChampsTri champsGroupes,
                              TypeEnsembleChampsTri champsClasses);
  // False for no resource and for a TD or option group. A class with
  // avecPartitions: one of its partitions is among the given ones.
  // Otherwise: one of the resources it contains is extracted from it.
  bool ContientUnExtrait(uint32_t ressource, bool avecPartitions, std::span<const uint32_t> partitions);

  TXiPartition* FPartitions;
  TXiRelationRessources* FRelations;
  TXiRessource* FRessources;
  TXiSite* FSites;
  TXiRelationRessourcePartition* FRelationsPartition;
  TRequetesRessources* FRequetesRessources;
  TRequetesClasses* FRequetesClasses;
  TRequetesVisuClasse* FVisuClasse;
  TRequetesVisuGroupe* FVisuGroupe;
};

}  // namespace kc
