#pragma once
// Small queries on the resources of a base that the web service and the
// resource services share: teachers' diplomas, TD and options by code, name
// and partition, resources by genre and code, the subjects and publics of a
// resource's courses, the hour and quota texts, and the verdict on changing
// the number of rooms of a room. They read the root given, save and restore
// any cursor they move, and change nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Domaine.h"
#include "model/GenreRessource.h"

namespace kc {

class TBaseXiKC;

// Weeks by 0-based position, each empty at creation.
class TTableauDomaine {
 public:
  explicit TTableauDomaine(int32_t ANombreIndices);
  int32_t GetCount() const { return static_cast<int32_t>(FTabDomaines.size()); }
  const TypeDomaine& GetDomaine(int32_t AIndice) const { return FTabDomaines.at(static_cast<size_t>(AIndice)); }
  void SetDomaine(int32_t AIndice, const TypeDomaine& AValeur) { FTabDomaines.at(static_cast<size_t>(AIndice)) = AValeur; }
  void Initialiser(const TypeDomaine& AValeurInitiale);

 private:
  std::vector<TypeDomaine> FTabDomaines;
};

class TRelationProfesseurDiplome {
 public:
  // Ascending, each once.
  static std::vector<uint32_t> ListeDiplome(TBaseXiKC* ABaseXi, uint32_t ANumeroProfesseur);
  static std::vector<uint32_t> ListeProfesseur(TBaseXiKC* ABaseXi, uint32_t ANumeroDiplome);
  // 0 when the pair has no relation.
  static uint32_t GetNumeroRelationProfesseurDiplome(TBaseXiKC* ABaseXi, uint32_t ANumeroProfesseur,
                                                     uint32_t ANumeroDiplome);
};

class TPartie {
 public:
  // The first resource of the genre with that code and name, in the order
  // of the resources by genre, code and name, attached to the partition; 0
  // when none.
  static uint32_t NumeroPartieDeCodeNomEtNoPartition(TBaseXiKC* ABaseXi, TypeGenreRessource AGenre,
                                                     const std::string& ACode, const std::string& ANom,
                                                     uint32_t ANoPartition);
};
class TTD {
 public:
  static uint32_t NumeroTDDeCodeNomEtNoPartition(TBaseXiKC* ABaseXi, const std::string& ACode,
                                                 const std::string& ANom, uint32_t ANoPartition);
};
class TOption {
 public:
  // In the options partition of the class (partition 0 when it has none).
  static uint32_t NumeroOptionDeCodeNomEtNoClasse(TBaseXiKC* ABaseXi, const std::string& ACode,
                                                  const std::string& ANom, uint32_t ANoClasse);
};

// The partition of the class with an empty name; 0 when none.
uint32_t PartitionOptionsDeClasse(TBaseXiKC* ABaseXi, uint32_t ANumeroClasse);
// The class's partitions with a name, in the partitions' order.
std::vector<uint32_t> PartitionsNommeesDeClasse(TBaseXiKC* ABaseXi, uint32_t ANumeroClasse);

// The resources of the genre whose code is exactly ACode (case counts), in
// the order of the resources by genre and code.
std::vector<uint32_t> NumerosRessourcesDeGenreEtCode(TBaseXiKC* ABaseXi, TypeGenreRessource AGenre,
                                                     const std::string& ACode);

// Over the resource's courses on every week: the subjects of those that are
// not parents; the classes, TD and options among all their resources.
// Ascending, each once.
std::vector<uint32_t> MatieresDesCoursDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
std::vector<uint32_t> PublicsDesCoursDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);

// A subject record of the resource (its genre) with that personal subject.
bool ExisteMatierePersoDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatierePerso, uint32_t ANumeroRessource);

// The limit (places) as hours and minutes ("#0" hours with AAvecDiese, else
// "0"; "00" minutes), joined by ASeparateur or "h"; empty when the resource
// does not exist, its limit is 0, or a place of the grid lasts over an hour.
void StrMaxHeuresJourRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AAvecDiese,
                               std::string& AResultat, const std::string& ASeparateur);
void StrMaxHeuresHebdoRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AAvecDiese,
                                std::string& AResultat, const std::string& ASeparateur);
// The service quota (minutes) as hours and minutes joined by ASeparateur, or
// by a full stop when it is empty; empty for a quota of 0 or no resource.
// Known to the web service as StrApportAnnuelRessource.
void StrQuotiteServiceRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const std::string& ASeparateur,
                                std::string& AResultat);
// The name of the country of the resource's address; empty without
// resource (or without country).
std::string StrPaysRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
// The label of the resource's calendar; both must exist
// (EExceptionArticleInexistant otherwise).
std::string StrCalendrierRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);

// The member rooms of a room group (room-to-room relations from it, itself
// left out).
int32_t NombreSallesDuGroupe(TBaseXiKC* ABaseXi, uint32_t ANumeroGroupe);

// The verdict on setting a room's number of rooms to ANombreSalles (the
// room service turns 5 to 10 into refusals, changes for 0 to 4, does nothing
// for 11):
//  6 no resource, or not a room;
//  5 / 11 / 1 a room that is no group, to 2 or more: it belongs to a group /
//    it has ushers / otherwise;
//  2 a group raised; 0 a room that is no group to fewer than 2, or no change;
//  10 / 8 / 9 / 4 a group to fewer than 2: it still has member rooms / a
//    course uses it twice in one week / two placed courses share a place in
//    a common week / otherwise;
//  7 / 3 a group lowered to 2 or more: below the rooms it needs / otherwise.
// Known to the business services as DiagnosticNombreSalles.
int32_t EtatModificationNombreSalles(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, int32_t ANombreSalles);

}  // namespace kc
