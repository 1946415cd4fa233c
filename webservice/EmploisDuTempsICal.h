#pragma once
// The one routine through which the "IcalEmploiDuTemps..." operations reach
// the iCalendar export: the caller's switches and format numbers become the
// rendering options of the course texts, its choice of linked courses the
// course filter; the weeks are checked, the export runs in memory over the
// published root and one text per calendar comes back (sorted by text,
// identical ones merged). And what the operations of the resource
// interfaces need to name a resource the way the export reads it back: the
// relation of the resource with itself.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "placement/ListeRessourceImp.h"
#include "webservice/KcSvcW_soap.h"

namespace kc {

class TBaseXiKC;
class TRenduCoursKC;

// The families of the format numbers, the index of Formats.
enum TypeFamilleFormatICal : uint8_t {
  ffiMatieres, ffiEnseignants, ffiRegroupements, ffiPromotions, ffiTD, ffiOptions, ffiSalles
};
inline constexpr int kNombreFamillesFormatICal = 7;

// The linked-course switches, the index of Liens.
enum TypeLienCoursICal : uint8_t {
  lciCoursDeLaPromotion,       // a promotion: its own courses
  lciCoursDesTDDePromotion,    // a promotion: its TDs' courses
  lciCoursDesOptionsDePromotion,  // a promotion: its options' courses
  lciCoursPromotionDePartie,   // a TD or option: its promotion's courses
  lciCoursPartiesLiees,        // a TD or option: the linked TDs' and options' courses
};
inline constexpr int kNombreLiensCoursICal = 5;

// The caller's choices, filled by name.
struct TOptionsEmploisDuTempsICal {
  bool AvecFuseauHoraire = false;  // times converted to UTC
  bool AvecDateSeances = false;    // kept: no element shows the dates of a course
  bool AvecType = false;
  bool AvecPonderation = false;
  bool AvecMemo = false;
  bool AvecEffectif = false;
  bool AvecSites = false;
  // A format number packs the parts of a label as bits (0: not shown).
  std::array<uint32_t, kNombreFamillesFormatICal> Formats{};
  bool EstEleve = false;  // the resources are students
  std::array<bool, kNombreLiensCoursICal> Liens{};
};

// The rendering options of the routine: the defaults of a new rendering
// with the memo line hidden, the first memo line, every site, the teacher's
// name and civility and the other labels' name; then the elements and the
// format sets of the options (a format number walked bit by bit from the
// family's top bit; bits above it put every part in). Exposed for the tests.
void RenduCoursDesOptionsICal(const TOptionsEmploisDuTempsICal& AOptions, TRenduCoursKC& ARendu);

// Raises "Les semaines d'une période de cours sont comprises entre 1 et 52
// (inclus)." for a week outside 1..52 before any export work; "Problème lors
// de la construction des emplois du temps en format ICAL" if the export
// refuses; an error of the UTC conversion passes through.
void ConstruireEmploisDuTempsICal(std::span<const TypeRessourceImp> ARessources,
                                  const TKcSvcWTableauSemaines& ASemaines, const TOptionsEmploisDuTempsICal& AOptions,
                                  std::vector<std::string>& ACalendriers);

// Makes the relation from the first resource to the second current in the
// relations between resources; false (the cursor where it was) when there
// is none.
bool AccederRelationRessources(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);

// The elements of the export for resources of the resource interfaces:
// each resource's relation with itself (its number is what the export reads
// back), with the printing genre of the resource's genre; a resource
// without such a relation is left out. The relations' cursor is not moved
// (request threads call it at once).
std::vector<TypeRessourceImp> RessourcesImpParRelation(TBaseXiKC* ABaseXi, std::span<const uint32_t> ARessources);

// The switches and formats every "IcalEmploiDuTemps..." operation takes, in
// the order of its parameters (the format of the interface's own family in
// its place), as an options record without linked courses.
TOptionsEmploisDuTempsICal OptionsEmploisDuTempsICal(bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType,
                                                     bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif,
                                                     bool AAvecSites,
                                                     const std::array<uint32_t, kNombreFamillesFormatICal>& AFormats);

// The array forms of the resource interfaces: the resources (record numbers)
// as the export names them (students by record number when the options say
// so, the others by their relation with themselves), then the export.
TKcSvcWTableauChaines EmploisDuTempsICalDeRessources(TBaseXiKC* ABaseXi, std::span<const uint32_t> ARessources,
                                                     const TKcSvcWTableauSemaines& ASemaines,
                                                     const TOptionsEmploisDuTempsICal& AOptions);

// The single forms: the first text, "" when none came back.
std::string PremierEmploiDuTempsICal(const TKcSvcWTableauChaines& ACalendriers);

}  // namespace kc
