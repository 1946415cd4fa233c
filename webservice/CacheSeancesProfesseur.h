#pragma once
// The dated sessions of each teacher, kept by the base root: which weeks of
// a course fall within the teacher's service quota depends on every session
// of the teacher in date order. Built on first demand, dropped when a course,
// a course relation or the teacher changes. On top of it: the weighted
// duration of a course for a teacher and the costs of courses (weighted
// hours times hourly costs) for teachers and for promotions, groups,
// options and groupings. Durations are in minutes.
//
// Reads may come from several threads at once: the sessions are guarded,
// and a weighting walks a copy, so no reader sees a teacher's sessions half
// built and the stored sessions are never changed by a computation.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/DateTime.h"
#include "core/rpc/Publisher.h"
#include "model/Domaine.h"
#include "model/MatieresPonderations.h"
#include "netbase/NetBase.h"

namespace kc {

class TBaseXiKC;
class TCustomXi;
class TPublisherBaseXi;

struct TypeSeanceAvecDate {
  TDateTime DateEtHeure;
  uint32_t NumeroCours = 0;
  int32_t NumeroSemaine = 0;
};

// Which weighting applies to how many weeks of a course for a teacher.
using TypeInfosPonderation = TypeArgumentsDureePonderee;

// What the occupation of courses counts.
struct TypeOptionsOccupation {
  bool CompterJoursFeries = false;
  bool CompterCoursNonPlacables = false;
  bool CompterCoursNonPlaces = false;
};

// The options as the operations take them: courses not placed, courses that
// cannot be placed, holidays.
inline TypeOptionsOccupation OptionsOccupation(bool ANonPlaces, bool ANonPlacables, bool AJoursFeries) {
  TypeOptionsOccupation o;
  o.CompterCoursNonPlaces = ANonPlaces;
  o.CompterCoursNonPlacables = ANonPlacables;
  o.CompterJoursFeries = AJoursFeries;
  return o;
}

// A table event as the caches read it: its operation and article (0 when
// none).
struct TypeEvenementTable {
  TypeOperation Operation = cNotifGenerique;
  uint32_t Article = 0;

  static TypeEvenementTable Lire(const std::vector<std::string>& AEvenement);
  // A batch deletion: the records it removes are not named.
  bool Lot() const { return Operation == cNotifAvantSuppressionBatch; }
  // A record created, changed or about to be deleted.
  bool ArticleChange() const {
    return Article != 0 && (Operation == cNotifApresCreation || Operation == cNotifApresModification ||
                            Operation == cNotifAvantSuppression);
  }
};

class TCacheSeancesProfesseur {
 public:
  // Registers the cache in the base, owned (a second cache for one base
  // raises). With ANetBase, every teacher's sessions go when the base is
  // read again (its tables are emptied and filled without notice).
  static TCacheSeancesProfesseur* Creer(TBaseXiKC* ABase, TNetBase* ANetBase = nullptr);
  explicit TCacheSeancesProfesseur(TBaseXiKC* ABase, TNetBase* ANetBase = nullptr);
  ~TCacheSeancesProfesseur();
  TCacheSeancesProfesseur(const TCacheSeancesProfesseur&) = delete;
  TCacheSeancesProfesseur& operator=(const TCacheSeancesProfesseur&) = delete;

  void OublierSeancesProfesseur(uint32_t ANumeroProfesseur);
  // The teacher's sessions in date order, built when there are none.
  std::vector<TypeSeanceAvecDate> SeancesProfesseur(uint32_t ANumeroProfesseur);
  // Whether the teacher's sessions are kept.
  bool SeancesChargees(uint32_t ANumeroProfesseur) const;

  // The two weightings of the course and how many weeks of the domain each
  // covers for the teacher (0: none given).
  void GetInfosPonderation(uint32_t ANumeroCours, uint32_t ANumeroProfesseur, TypeInfosPonderation& AInfos,
                           TypeDomaine ADomaine);
  // The minutes weighted over the domain: the part within the quota by the
  // first weighting, the rest by the second.
  int32_t Ponderer(uint32_t ANumeroCours, uint32_t ANumeroProfesseur, int32_t AMinutes, TypeDomaine ADomaine);
  // The course's minutes over the domain, weighted; 0 without course.
  int32_t DureePondereeCours(uint32_t ANumeroCours, uint32_t ANumeroProfesseur, bool& AArrondi,
                             const TypeOptionsOccupation& AOptions, TypeDomaine ADomaine);
  // The cost of the course for the teacher.
  double CoutCoursRessource(uint32_t ANumeroCours, TypeDomaine ADomaine, bool& AArrondi,
                            const TypeOptionsOccupation& AOptions, uint32_t ANumeroProfesseur);
  double CoutProfesseur(uint32_t ANumeroProfesseur, TypeDomaine ADomaine, bool& AArrondi,
                        const TypeOptionsOccupation& AOptions);
  // The cost of the courses of a promotion, group, option or grouping: their
  // rooms and their teachers over the resource's weeks.
  double CoutRessource(uint32_t ANumeroRessource, TypeDomaine ADomaine, bool& AArrondi,
                       const TypeOptionsOccupation& AOptions);

 private:
  std::vector<TypeSeanceAvecDate> ConstruireSeances(uint32_t ANumeroProfesseur);
  std::vector<TypeSeanceAvecDate> SeancesDuCours(uint32_t ANumeroCours, TypeDomaine ADomaine);
  void Abonner(bool AAbonner);
  void SurEvenementNetBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);
  void DesabonnerNetBase();
  void SurCours(TPublisher*, const std::vector<std::string>& AEvenement, void* AArg);
  void SurRelationsCours(TPublisher*, const std::vector<std::string>& AEvenement, void* AArg);
  void SurRessources(TPublisher*, const std::vector<std::string>& AEvenement, void* AArg);
  // The record the event changes; a batch deletion drops every teacher's
  // sessions. 0 when there is nothing more to do.
  uint32_t ArticleChange(const std::vector<std::string>& AEvenement);

  TBaseXiKC* FBase;
  mutable std::mutex FVerrou;
  std::map<uint32_t, std::vector<TypeSeanceAvecDate>> FSeances;
  TypeCallbackNotification FRappelCours, FRappelRelations, FRappelRessources;
  TPublisherBaseXi* FPublisher = nullptr;
  TNetBase* FNetBase = nullptr;
  std::array<const TCustomXi*, 3> FTables{};  // courses, course relations, resources
};

// The cache kept by the base; null when none.
TCacheSeancesProfesseur* GetCacheSeancesProfesseur(TBaseXiKC* ABase);

}  // namespace kc
