#pragma once
// The resources an exported or printed timetable covers, the grids of a
// list of requests, the printing genre of a resource genre, and the unique
// key texts of a subject, a student and a resource.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Domaine.h"
#include "model/GenreRessource.h"
#include "placement/ListeRessourceImp.h"

namespace kc {

class TBaseXiKC;

// The option bits of the export lists (bit n: 1 << n).
enum : uint32_t {
  kImpPartitionClasse = 1u << 0,       // a partition's grid (no merge): the class
  kImpPartitionTDOptions = 1u << 1,    // a partition's grid (no merge): its TD and options
  kImpClasse = 1u << 1,                // a class: itself
  kImpClasseTD = 1u << 2,              // a class: its TD
  kImpClasseOptions = 1u << 3,         // a class: its options
  kImpTDClasse = 1u << 4,              // a TD: its class
  kImpTDLiesDansDiplome = 1u << 5,     // a TD: linked within its diploma
  kImpOptionClasse = 1u << 6,          // an option: its class
  kImpOptionLiesDansDiplome = 1u << 7, // an option: linked within its diploma
  kImpGroupeLiees = 1u << 8,           // a grouping: its linked resources
  kImpFusion = 1u << 10,               // the grids of one main resource merged
  kImpClasseLiesHorsDiplome = 1u << 13,
  kImpTDLiesHorsDiplome = 1u << 14,
  kImpOptionLiesHorsDiplome = 1u << 15,
};

// One printed grid: the resource it is about and those whose courses it
// shows; the relation it came from (0 for a partition).
struct TypeRessourceGrille {
  uint32_t RangRelationRessource = 0;
  TypeRessourceImp NumGenreRessourcePrincipale;
  TypeListeRessourceImp RessourcesUtiles;
};
using TypeRessourcesParGrille = std::vector<TypeRessourceGrille>;

struct TConvertGenreImp {
  // Group, class, TD, option and room to their printing genre; a teacher,
  // and any other value, to ProfesseurImp.
  static TypeGenreRessourceImp GenreRessourceToGenreImp(TypeGenreRessource AGenre);
};

// Sorted on (number, genre), each pair once.
void TrierSansDoublons(TypeListeRessourceImp& AListe);

// Adds to AListe the resources whose timetable is shown for ARessource
// (see the option bits), then sorts it without duplicates:
// - a grouping: itself; with kImpGroupeLiees its linked resources, each
//   grouping among them expanded in turn (each grouping once per call,
//   however they contain each other);
// - a class: itself (kImpClasse), its TD, its options, the resources linked
//   to it outside its diploma;
// - a TD or an option: itself, its class, the resources linked to it within
//   and outside its diploma;
// - any other resource: itself.
// The links come from the base's link cache (none without it). Nothing for
// a number that is no resource.
void RessourcesAImprimer(TBaseXiKC* ABaseXi, uint32_t ARessource, TypeListeRessourceImp& AListe, uint32_t AOptions);

// The grids of the requests. A request of genre PartitionImp names a
// partition: its class and its TD and options (without merge, the class with
// kImpPartitionClasse and the groups with kImpPartitionTDOptions). Any other
// request names a resource-to-resource relation by its number: the useful
// resources are RessourcesAImprimer's for its second resource (for a class
// that gets none, with AAvecTDOptionsSiVide, its TD and options too).
// Without kImpFusion, one grid per request in order, about the partition or
// the relation's second resource; with it, one grid per key (a partition's
// class, a relation's first resource) in order of first appearance, about
// the first partition or that first resource, its useful resources united.
// A request that names nothing gives a grid without useful resources.
void RessourcesParGrille(TBaseXiKC* ABaseXi, std::span<const TypeRessourceImp> ADemandes, uint32_t AOptions,
                         TypeRessourcesParGrille& AGrilles, bool AAvecTDOptionsSiVide);

// The list emptied, then the student's resources (all genres) that have a
// course on the weeks, or a cancelled course on them, each with its printing
// genre, sorted without duplicates.
void RessourcesDeEleve(TBaseXiKC* ABaseXi, uint32_t AEleve, const TypeDomaine& ADomaine,
                       TypeListeRessourceImp& AListe);

// Unique key texts, from the base's display queries, trimmed at both ends.
class TCleUnique {
 public:
  explicit TCleUnique(TBaseXiKC* ABaseXi) : FBaseXi(ABaseXi) {}

  // Code and name.
  std::string StrMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur) const;
  // Name and first name; then the separator and the birth date (dd/mm/yyyy)
  // when it is known.
  std::string StrEleve(uint32_t ANumeroEleve, const std::string& ASeparateur) const;
  // The label of the resource's genre with code, name, first name,
  // partition, diploma and the group's and diploma's code and name (a TD
  // without the diploma's code); empty for a number that is no resource.
  std::string StrRessource(uint32_t ANumeroRessource, const std::string& ASeparateur) const;

 private:
  TBaseXiKC* FBaseXi;
};

}  // namespace kc
