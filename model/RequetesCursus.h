#pragma once
// The questions that cross the curriculum tables: teaching durations, the
// subjects of a curriculum or module with or without its modules, the
// optional subjects under one choice label, whether a choice-label text is
// already used; and the holder of the tables and queries that the services
// relating courses to curricula ask.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "model/BaseXi.h"
#include "model/Cursus.h"

namespace kc {

class TRequetesCalendrier;
class TRequetesCours;
class TRequetesMatieres;
class TXiRelationCours;

class TRequetesCursus : public TRequetesXi {
 public:
  TRequetesCursus(TXiCursus* cursus, TXiModule* modules, TXiRelationCursusModule* cursusModules,
                  TXiMatiereCursus* matieresCursus, TXiApportCursus* apports,
                  TXiPersonnalisationCursus* personnalisations, TXiRessourceCursus* ressourcesCursus,
                  TXiLibelleMatiereCursus* libelles);

  // --- durations in minutes
  // The minutes of the link's contributions.
  int32_t GetDureeMatiereCursus(uint32_t matiereCursus);
  // The minutes of the module's subject links.
  int32_t GetDureeModule(uint32_t module);
  // Those of its modules and of its own subject links: a subject linked to
  // both the curriculum and one of its modules counts twice.
  int32_t GetDureeCursus(uint32_t cursus);

  // --- subjects (every output set is cleared first)
  // The subject links of the link's curriculum and of its modules; empty
  // when the resource-curriculum link does not exist.
  void GetMatieresCursusDeRessourceCursus(uint32_t ressourceCursus, TypeEnsembleCardinal& matieresCursus);
  // The subjects of a module, or of a curriculum and, with avecModules, of
  // its modules.
  void GetMatieresDeElement(uint32_t element, bool estModule, bool avecModules, TypeEnsembleCardinal& matieres);
  // The same, compulsory subjects only.
  void GetMatieresObligatoiresDeElement(uint32_t element, bool estModule, bool avecModules,
                                        TypeEnsembleCardinal& matieres);
  // The modules of the curriculum that hold the subject, ascending.
  std::vector<uint32_t> GetModulesDuCursusAvecMatiere(uint32_t cursus, uint32_t matiere);
  // The subjects of that nature; an optional one only when its label's text
  // is `libelle`, compared byte for byte. A curriculum's modules count
  // unless sansModules. Raises EExceptionArticleInexistant for an optional
  // link without label when optional subjects are asked.
  void GetMatieresDeNature(uint32_t element, bool estModule, TypeNatureApport nature, const std::string& libelle,
                           bool sansModules, TypeEnsembleCardinal& matieres);

  // --- choice labels
  // The label of an optional subject of the element whose text is
  // `libelle`, case ignored (the default collator); 0 when none.
  uint32_t GetLibelleAuChoix(uint32_t element, TypeGenreApport genre, const std::string& libelle);
  // The element of the first link carrying the label; 0 when none.
  uint32_t GetElementDuLibelle(uint32_t libelle);
  // A label of exactly that text, case included (other than `ignore`), is
  // carried by a subject link of one of the curricula or of one of their
  // modules.
  bool LibelleExisteDansCursus(const std::string& libelle, std::span<const uint32_t> cursus, uint32_t ignore);
  bool LibelleExisteDansModule(const std::string& libelle, uint32_t module, uint32_t ignore);

  TXiCursus* FCursus;
  TXiModule* FModules;
  TXiRelationCursusModule* FCursusModules;
  TXiMatiereCursus* FMatieresCursus;
  TXiApportCursus* FApports;
  TXiPersonnalisationCursus* FPersonnalisations;
  TXiRessourceCursus* FRessourcesCursus;
  TXiLibelleMatiereCursus* FLibelles;

 private:
  // The modules of the set: the element alone for a module; else the
  // curriculum's modules when asked.
  std::vector<uint32_t> ModulesDe(uint32_t element, bool estModule, bool avecModules);
  // The labels of that text but `ignore`.
  TypeEnsembleCardinal Candidats(const std::string& libelle, uint32_t ignore);
  // A readable link of the element carries one of the labels.
  bool PorteUnLibelle(uint32_t element, TypeGenreApport genre, const TypeEnsembleCardinal& candidats);
};

// Courses in curricula: keeps its tables and queries for the services that
// ask them; no operation of its own.
class TRequetesCoursCursus : public TRequetesXi {
 public:
  TRequetesCoursCursus(TXiCours* cours, TXiRessource* ressources, TXiPeriode* periodes,
                       TXiRelationCours* relationsCours, TXiRelationCoursCursus* coursCursus,
                       TXiRessourceCursus* ressourcesCursus, TXiRelationCursusModule* cursusModules,
                       TXiMatiereCursus* matieresCursus, TRequetesMatieres* requetesMatieres,
                       TRequetesCours* requetesCours, TRequetesCursus* requetesCursus,
                       TRequetesCalendrier* requetesCalendrier)
      : FCours(cours),
        FRessources(ressources),
        FPeriodes(periodes),
        FRelationsCours(relationsCours),
        FCoursCursus(coursCursus),
        FRessourcesCursus(ressourcesCursus),
        FMatieresCursus(matieresCursus),
        FCursusModules(cursusModules),
        FRequetesMatieres(requetesMatieres),
        FRequetesCours(requetesCours),
        FRequetesCursus(requetesCursus),
        FRequetesCalendrier(requetesCalendrier) {}

  TXiCours* FCours;
  TXiRessource* FRessources;
  TXiPeriode* FPeriodes;
  TXiRelationCours* FRelationsCours;
  TXiRelationCoursCursus* FCoursCursus;
  TXiRessourceCursus* FRessourcesCursus;
  TXiMatiereCursus* FMatieresCursus;
  TXiRelationCursusModule* FCursusModules;
  TRequetesMatieres* FRequetesMatieres;
  TRequetesCours* FRequetesCours;
  TRequetesCursus* FRequetesCursus;
  TRequetesCalendrier* FRequetesCalendrier;
};

}  // namespace kc
