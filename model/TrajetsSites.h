#pragma once
// Travel between the sites of an establishment and the questions asked
// about the sites of courses and rooms: how many places a journey from one
// site to another takes, on which site a room lies, on which sites a course
// is held in which weeks (and whether two of them share a week).
//
// A journey is directed: A to B and B to A are two records.

#include <cstdint>
#include <vector>

#include "model/AssociationCardinalDomaine.h"
#include "model/BaseXi.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/SitesStatuts.h"

namespace kc {

class TRequetesCours;

struct TypeTrajetSite {
  uint32_t Ident = 0;
  uint32_t NumeroSiteA = 0;  // departure
  uint32_t NumeroSiteB = 0;  // arrival
  // Above 0 minutes; below 0 a coded duration (see GetDureeTrajet); 0 none.
  int32_t DureeTrajet = 0;
};
BOOST_DESCRIBE_STRUCT(TypeTrajetSite, (), (Ident, NumeroSiteA, NumeroSiteB, DureeTrajet))

class TXiTrajetSite_Base : public TXiClientServeur<TypeTrajetSite> {
 public:
  explicit TXiTrajetSite_Base(TXiSite* sites);
  void DeclarerReferencements() override;

  // The journey from A to B; 0 when none.
  uint32_t GetTrajet(uint32_t siteA, uint32_t siteB);
  // The journeys leaving or reaching the site, ascending.
  std::vector<uint32_t> GetTrajetsDuSite(uint32_t site);

  TXiSite* FSites;
  TIndexComparaison<TypeTrajetSite>* FIndexAB;  // unique
  TIndexComparaison<TypeTrajetSite>* FIndexBA;
};

class TXiTrajetSite : public TXiTrajetSite_Base {
 public:
  using TXiTrajetSite_Base::TXiTrajetSite_Base;
};

class TRequetesSites : public TRequetesXi {
 public:
  TRequetesSites(TXiCours* cours, TXiRelationCours* relations, TXiRessource* ressources, TXiSite* sites,
                 TXiTrajetSite* trajets, TRequetesCours* requetesCours, TRequetesRessources* requetesRessources,
                 TRequetesSalles* requetesSalles, TParametresTemps* temps);

  // The travel time from A to B: kind 0 and 0 without journey (or a
  // duration 0); kind 1 and the places the minutes take (a part of a place
  // counts whole); kind 3 and 1, 2 or 4 for the three coded values
  // -2147483647, -2147483646, -2147483645; kind 2 and the opposite of any
  // other negative duration. Values beyond 32 bits saturate at 2147483647.
  void GetDureeTrajet(uint32_t siteA, uint32_t siteB, uint8_t& genre, int32_t& valeur);
  // At least one journey has a negative duration.
  bool ExisteTrajetNegatif();
  // 0 for no room; a room group's own site; a room of a group, the group's
  // site (0 included); any other room, its own site.
  uint32_t GetSiteDeSalle(uint32_t salle);
  // The sites of the course in the weeks given: its own site alone when it
  // has one (weeks cut to its weeks), else the sites of its rooms (other
  // than the excluded one) with their weeks, by site.
  TypeCardinalDomaineDynArray GetSitesEtDomainesDuCours(uint32_t cours, TypeDomaine domaine, uint32_t& siteDuCours,
                                                        bool& avecSalles, uint32_t salleExclue);
  // The same with no excluded room; conflit when two sites share a week.
  TypeCardinalDomaineDynArray CoursSurPlusieursSites(uint32_t cours, TypeDomaine domaine, uint32_t& siteDuCours,
                                                     bool& conflit, bool& avecSalles);
  // The sites of CoursSurPlusieursSites, ascending.
  std::vector<uint32_t> GetSitesDuCours(uint32_t cours, TypeDomaine domaine, uint32_t& siteDuCours, bool& conflit,
                                        bool& avecSalles);
  // Without comparison: the course's own site when it has one, else its
  // sites. With it: the course's own site when it differs from the room's,
  // else nothing.
  std::vector<uint32_t> GetSitesDuCoursSelonSalle(uint32_t cours, uint32_t salle, TypeDomaine domaine,
                                                  bool comparerSalle);
  // The weeks of each site of the course: its own site over the weeks
  // given, and the site of each of its rooms over the relation's weeks
  // within them (plus, when asked, the weeks given outside the course's
  // potential weeks). A site whose rooms are not used in the weeks given
  // keeps its entry, with no week. False, with no pair, when the course does
  // not exist or names no site.
  bool GetDomainesParSite(uint32_t cours, TypeDomaine domaine, TypeCardinalDomaineDynArray& couples,
                          bool ajouterHorsPotentiel);

  TXiCours* FCours;
  TXiRelationCours* FRelations;
  TXiRessource* FRessources;
  TXiSite* FSites;
  TXiTrajetSite* FTrajets;
  TRequetesCours* FRequetesCours;
  TRequetesRessources* FRequetesRessources;
  TRequetesSalles* FRequetesSalles;
  TParametresTemps* FTemps;

 private:
  // The map of GetDomainesParSite, emptied at each call.
  TPossede<TAssociationCardinalDomaine> FDomainesParSite;
};

}  // namespace kc
