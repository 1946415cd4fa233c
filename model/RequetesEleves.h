#pragma once
// The questions asked about students' memberships: the groups of a student
// at a date, the students of a resource at a date or over a period, the
// students and the date intervals two resources share, the weeks of a
// membership, and the students' logins.
//
// A membership (TypeRelationRessourceEleve) runs from DateEntree to
// DateSortie, a zero date being open on its side. The expansion of a
// resource is, for a group (genre Groupe), the resources related to it (not
// the group itself), else the resource alone. Sets are answered as
// ascending arrays without duplicates.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "model/Authentifiants.h"
#include "model/BaseXi.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"

namespace kc {

// The day of a date: its integer part.
TDateTime JourDeDate(TDateTime date);

// Two memberships overlap (a zero entry is earlier, a zero exit later than
// any date).
bool MembresSeChevauchent(const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2);

class TRequetesEleves : public TRequetesXi {
 public:
  TRequetesEleves(TXiEleve* eleves, TXiRessource* ressources, TXiRelationRessourceEleve* membres,
                  TXiAuthentifiant* authentifiants, TXiPartition* partitions,
                  TXiRelationRessourcePartition* relationsPartition, TRequetesRessources* requetesRessources,
                  TRequetesClasses* requetesClasses, TParametresTemps* temps);

  // --- groups of a student. A date 0 filters nothing; otherwise a resource
  // is kept when the student belongs to it at that date. Resources that no
  // longer exist are dropped.
  std::vector<uint32_t> GetClassesDeEleve(uint32_t eleve, TDateTime date = TDateTime());
  std::vector<uint32_t> GetTDDeEleve(uint32_t eleve, TDateTime date = TDateTime());
  std::vector<uint32_t> GetOptionsDeEleve(uint32_t eleve, TDateTime date = TDateTime());
  // The groups that contain the student's kept classes, TD and option groups.
  std::vector<uint32_t> GetGroupesDeEleve(uint32_t eleve, TDateTime date = TDateTime());
  // The student's kept classes, TD and option groups whose genre is among
  // the genres, and with Groupe among them the groups containing each one.
  std::vector<uint32_t> GetRessourcesDeEleveSelonGenres(uint32_t eleve, TypeEnsembleGenresRessource genres,
                                                        TDateTime date = TDateTime());
  // The lowest class, else the lowest TD group, else the lowest option
  // group (no date); 0 when none.
  uint32_t GetRessourcePrincipaleDeEleve(uint32_t eleve);

  // --- students of a resource (over its expansion)
  // With a date, only those belonging to the resource at that date.
  std::vector<uint32_t> GetElevesDeRessourceALaDate(uint32_t ressource, TDateTime date = TDateTime());
  // Those of the memberships that meet [debut, fin] (0: open), full
  // date-times compared.
  std::vector<uint32_t> GetElevesDeRessourceSurPeriode(uint32_t ressource, TDateTime debut, TDateTime fin);
  // A membership of the student in the expansion contains the day of the
  // date.
  bool EstEleveDeRessourceALaDate(uint32_t eleve, uint32_t ressource, TDateTime date);

  // --- weeks of memberships
  // Both 0: weeks 1 to 52; else a 0 start is the first date of the year, a
  // 0 end its last, and the weeks between the two dates' weeks (empty when
  // either lies outside weeks 1 to 52).
  TypeDomaine GetDomaineDesDates(TDateTime debut, TDateTime fin);
  // The weeks of the last of the student's memberships in the resource (in
  // index order); empty when none.
  TypeDomaine GetDomaineEleveRessource(uint32_t eleve, uint32_t ressource);
  bool EstEleveDeRessourceSurDomaine(uint32_t eleve, uint32_t ressource, TypeDomaine domaine);
  // Some membership's weeks in the domain W are not empty and the
  // membership meets [grid day jourDebut of W's first week, grid day
  // jourFin of W's last week] (grid days 0-based among the working days).
  bool EstEleveDeRessourceEntreJours(uint32_t eleve, uint32_t ressource, TypeDomaine domaine, int32_t jourDebut,
                                     int32_t jourFin);
  // The union of the weeks of the student's memberships in the resource,
  // each within the filter; for a place of the grid, an entry after the
  // place's day drops the entry week and an exit before it the exit week.
  TypeDomaine GetDomaineEleveDansRessource(uint32_t eleve, uint32_t ressource, int32_t place,
                                           TypeDomaine domaineFiltre);

  // --- students shared by two resources
  bool ExisteEleveCommun(uint32_t ressource1, uint32_t ressource2, uint32_t eleveExclu);
  std::vector<uint32_t> GetElevesCommuns(uint32_t ressource1, uint32_t ressource2);
  // Out of weeks 1 to 52, both memberships' weeks must meet the domain too.
  std::vector<uint32_t> GetElevesCommunsSurDomaine(uint32_t ressource1, uint32_t ressource2, TypeDomaine domaine);
  // Both memberships contain the day of the date; empty outside the year.
  std::vector<uint32_t> GetElevesCommunsALaDate(uint32_t ressource1, uint32_t ressource2, TDateTime date);
  // The intervals in which students other than the excluded one belong to
  // both resources, in the order they were found (see the .cpp).
  TIntervalDatetimeDynArray GetIntervallesDatePresenceEnCommunDesEtudiants(uint32_t ressource1,
                                                                          uint32_t ressource2, uint32_t eleveExclu);
  // False with an option group on either side; else a student of the
  // first resource at its date belongs to the second at its date (days
  // 1..7 of weeks from 1).
  bool ExisteEleveCommunAuxDates(uint32_t ressource1, int32_t jour1, int32_t semaine1, uint32_t ressource2,
                                 int32_t jour2, int32_t semaine2);

  // --- other
  // The first student with that identifier; 0 when none.
  uint32_t GetEleveDIdentifiant(const std::string& identifiant);

  // --- logins of students
  uint32_t GetAuthentifiantEleve(uint32_t eleve);
  uint32_t GetAuthentifiantCASEleve(uint32_t eleve);
  uint32_t GetEleveDeLogin(std::string_view login);
  uint32_t GetEleveDeLoginCAS(std::string_view login);
  // The student's password in clear, for the caller alone: never to be
  // traced, journalled or shown in a message. "" without a Net login.
  std::string GetMotDePasseEleve(uint32_t eleve);

  TXiEleve* FEleves;
  TXiRessource* FRessources;
  TXiRelationRessourceEleve* FMembres;
  TXiAuthentifiant* FAuthentifiants;
  TXiPartition* FPartitions;
  TXiRelationRessourcePartition* FRelationsPartition;
  TRequetesRessources* FRequetesRessources;
  TRequetesClasses* FRequetesClasses;
  TParametresTemps* FTemps;

 private:
  // The resource's expansion.
  std::vector<uint32_t> Expansion(uint32_t ressource);
  // The student's existing resources of one genre, kept at the date.
  std::vector<uint32_t> RessourcesDeGenre(uint32_t eleve, TypeGenreRessource genre, TDateTime date);
  // The student's memberships in the resource, in index order.
  std::vector<uint32_t> Appartenances(uint32_t eleve, uint32_t ressource);
  // Calls visiter(m1, m2) for each membership m1 of the first resource
  // (but the excluded student's) and each membership m2 of its student in
  // the second, until it answers false.
  template <class F>
  void ParcourirCommuns(uint32_t ressource1, uint32_t ressource2, uint32_t eleveExclu, F visiter);
};

// The students' queries as the resources' queries see them; nothing of its
// own.
class TRequetesRessourcesEleves : public TRequetesXi {
 public:
  TRequetesRessourcesEleves(TXiRessource* ressources, TXiEleve* eleves, TRequetesRessources* requetesRessources,
                            TRequetesEleves* requetesEleves)
      : FRessources(ressources),
        FEleves(eleves),
        FRequetesRessources(requetesRessources),
        FRequetesEleves(requetesEleves) {}

  TXiRessource* FRessources;
  TXiEleve* FEleves;
  TRequetesRessources* FRequetesRessources;
  TRequetesEleves* FRequetesEleves;
};

}  // namespace kc
