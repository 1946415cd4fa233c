#pragma once
// The subjects of resources (what a teacher teaches; the subject a class,
// TD or option group shows in place of a course's subject) and which
// subject a course shows to a student or a resource; with small query
// objects over calendars, families, public holidays and typologies.

#include <cstdint>
#include <span>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXi.h"
#include "model/Cursus.h"
#include "model/Familles.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesCours.h"
#include "model/RequetesEleves.h"
#include "model/Ressources.h"

namespace kc {

class TParametresTemps;

// --- subjects of resources
struct TypeRelationRessourceMatiere {
  uint32_t Ident = 0;
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroMatiere = 0;
  uint32_t NumeroMatierePerso = 0;  // shown in place of NumeroMatiere; 0 for none
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessourceMatiere, (),
                      (Ident, GenreRessource, NumeroRessource, NumeroMatiere, NumeroMatierePerso))

class TXiRelationRessourceMatiere_Base : public TXiClientServeur<TypeRelationRessourceMatiere> {
 public:
  TXiRelationRessourceMatiere_Base(TXiMatiere* matieres, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The relation through the unique index; 0 when none.
  uint32_t GetRelation(TypeGenreRessource genre, uint32_t ressource, uint32_t matiere);
  // All genres, by (genre, resource).
  std::vector<uint32_t> GetRelationsDeMatiere(uint32_t matiere);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);

  TXiMatiere* FMatieres;
  TXiRessource* FRessources;
  using T = TypeRelationRessourceMatiere;
  TIndexComparaison<T>* FIndexGenreRessourceMatiere;  // unique
  TIndexComparaison<T>* FIndexMatiereGenreRessource;
  TIndexComparaison<T>* FIndexGenreMatiere;
  TIndexComparaison<T>* FIndexPersoGenreRessource;
  TIndexComparaison<T>* FIndexRessource;
};

class TXiRelationRessourceMatiere : public TXiRelationRessourceMatiere_Base {
 public:
  using TXiRelationRessourceMatiere_Base::TXiRelationRessourceMatiere_Base;
  // A teacher's subject.
  void InitialiserArticle(TypeRelationRessourceMatiere& record) override;
};

// --- the subject a course shows
class TRequetesMatieres : public TRequetesXi {
 public:
  TRequetesMatieres(TXiMatiere* matieres, TXiRelationRessourceMatiere* relations, TXiRessource* ressources,
                    TXiCours* cours, TXiAnnulationCours* annulations,
                    TXiDemandeReservationHistoriqueCours* historiques, TXiMatiereCursus* matieresCursus,
                    TRequetesEleves* requetesEleves, TRequetesCours* requetesCours,
                    TRequetesAnnulationCours* requetesAnnulations)
      : FMatieres(matieres),
        FRelations(relations),
        FRessources(ressources),
        FCours(cours),
        FAnnulations(annulations),
        FHistoriques(historiques),
        FMatieresCursus(matieresCursus),
        FRequetesEleves(requetesEleves),
        FRequetesCours(requetesCours),
        FRequetesAnnulations(requetesAnnulations) {}

  // For a class, TD or option group with a relation to the subject: the
  // relation's personalised subject, 0 included. Otherwise the subject
  // when `repli`, else 0.
  uint32_t GetMatierePersonnalisee(uint32_t ressource, uint32_t matiere, bool repli);
  // The subject the course (the cancelled course) shows to the student or
  // the resource `numero` over its class, TD and option resources on the
  // weeks; 0 for no course (cancellation).
  uint32_t GetMatiereDuCours(bool estEleve, uint32_t numero, uint32_t cours, TypeDomaine domaine);
  uint32_t GetMatiereDuCoursAnnule(bool estEleve, uint32_t numero, uint32_t annulation, TypeDomaine domaine);
  // A resource: its personalisation when it is a class, TD or option
  // group, else the subject. A student: the personalisation shared by the
  // groups of his among the resources, that of his main group when they
  // disagree, the subject when none.
  uint32_t GetMatierePourRessources(bool estEleve, uint32_t numero, uint32_t matiere,
                                    std::span<const uint32_t> ressources);

  TXiMatiere* FMatieres;
  TXiRelationRessourceMatiere* FRelations;
  TXiRessource* FRessources;
  TXiCours* FCours;
  TXiAnnulationCours* FAnnulations;
  TXiDemandeReservationHistoriqueCours* FHistoriques;
  TXiMatiereCursus* FMatieresCursus;
  TRequetesEleves* FRequetesEleves;
  TRequetesCours* FRequetesCours;
  TRequetesAnnulationCours* FRequetesAnnulations;
};

// --- calendars, families, holidays, typologies
class TRequetesCalendrier : public TRequetesXi {
 public:
  TRequetesCalendrier(TXiCalendrier* calendriers, TXiPeriode* periodes)
      : FCalendriers(calendriers), FPeriodes(periodes) {}
  // The calendar's periods; only those with weeks unless `toutes`.
  int32_t NombrePeriodes(uint32_t calendrier, bool toutes);
  // Ascending.
  std::vector<uint32_t> GetPeriodesDuCalendrier(uint32_t calendrier);

  TXiCalendrier* FCalendriers;
  TXiPeriode* FPeriodes;
};

class TRequetesFamille : public TRequetesXi {
 public:
  TRequetesFamille(TXiSousFamille* sousFamilles, TXiRelationFamille* relations)
      : FSousFamilles(sousFamilles), FRelations(relations) {}
  // 0 for no sub-family.
  uint32_t GetFamilleDeSousFamille(uint32_t sousFamille);

  TXiSousFamille* FSousFamilles;
  TXiRelationFamille* FRelations;
};

// Their callers ask the tables directly.
class TRequetesJourFerie : public TRequetesXi {
 public:
  TRequetesJourFerie(TXiJourFerie* feries, TParametresTemps* temps) : FFeries(feries), FTemps(temps) {}
  TXiJourFerie* FFeries;
  TParametresTemps* FTemps;
};

class TRequetesTypologieCours : public TRequetesXi {
 public:
  TRequetesTypologieCours(TXiTypologieCours* typologies, TParametresTemps* temps)
      : FTypologies(typologies), FTemps(temps) {}
  TXiTypologieCours* FTypologies;
  TParametresTemps* FTemps;
};

}  // namespace kc
