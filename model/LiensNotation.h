#pragma once
// Who is marked in what and when: the marking periods a class or group
// follows and how each is run for it, the mark services a resource follows,
// how a service is averaged in a period, how a module is rounded in a
// period, and per student the decision, general observation and corrected
// average of a period and the bonus points in a service; then the teachers'
// appreciations, one per student and period-service link.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/CalculMoyenne.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"

namespace kc {

// The fixed-point 1.00 of coefficients.
constexpr uint16_t kCoefficientUn = 0x0100;

// --- a class or group in a marking period
struct TypeRelationRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t NumeroCalendrierNotation = 0;
  TDateTime DateDebut;  // 0: the period's own date
  TDateTime DateFin;
  bool EstCloture = false;
  bool EstClotureAuto = false;
  TDateTime DatePublicationReleve;
  TDateTime DatePublicationBulletin;
  uint16_t Coefficient = 0;  // fixed-point
  TypeArrondi Arrondi = TypeArrondi::PasDArrondi;
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessourcePeriodeNotation, (),
                      (Ident, NumeroRessource, NumeroPeriodeNotation, NumeroCalendrierNotation, DateDebut, DateFin,
                       EstCloture, EstClotureAuto, DatePublicationReleve, DatePublicationBulletin, Coefficient,
                       Arrondi))

class TXiRelationRessourcePeriodeNotation_Base : public TXiClientServeur<TypeRelationRessourcePeriodeNotation> {
 public:
  TXiRelationRessourcePeriodeNotation_Base(TXiCalendrierNotation* calendriers, TXiPeriodeNotation* periodes,
                                           TXiRessource* ressources);
  void DeclarerReferencements() override;

  // 0 when none.
  uint32_t GetRelation(uint32_t ressource, uint32_t periode);
  // By calendar.
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);
  std::vector<uint32_t> GetRelationsDeCalendrier(uint32_t calendrier);
  std::vector<uint32_t> GetRelationsDePeriode(uint32_t periode);
  // By period number.
  std::vector<uint32_t> GetPeriodesDeRessource(uint32_t ressource);
  std::vector<uint32_t> GetRessourcesDePeriode(uint32_t periode);
  // Ascending, each once.
  std::vector<uint32_t> GetRessourcesDuCalendrier(uint32_t calendrier);
  // For a class only: the highest calendar of its period links; 0 for any
  // other resource or a number without article.
  uint32_t GetCalendrierNotationDeClasse(uint32_t ressource);
  // EstCloture of their link; False without one.
  bool EstPeriodeCloturee(uint32_t periode, uint32_t ressource);
  // One of the resource's periods is open for it; False without periods.
  bool AvecPeriodeNonCloturee(uint32_t ressource);

  TXiCalendrierNotation* FCalendriers;
  TXiPeriodeNotation* FPeriodes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationRessourcePeriodeNotation>* FIndexRessourcePeriode;  // unique
  TIndexComparaison<TypeRelationRessourcePeriodeNotation>* FIndexRessourceCalendrier;
  TIndexComparaison<TypeRelationRessourcePeriodeNotation>* FIndexCalendrier;
  TIndexComparaison<TypeRelationRessourcePeriodeNotation>* FIndexPeriode;
};

class TXiRelationRessourcePeriodeNotation : public TXiRelationRessourcePeriodeNotation_Base {
 public:
  using TXiRelationRessourcePeriodeNotation_Base::TXiRelationRessourcePeriodeNotation_Base;
  // Closes by itself, coefficient 1.00, no rounding.
  void InitialiserArticle(TypeRelationRessourcePeriodeNotation& record) override;
};

// --- a resource following a mark service
struct TypeRelationRessourceServiceNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotation = 0;
  uint32_t NumeroRessource = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessourceServiceNotation, (), (Ident, NumeroServiceNotation, NumeroRessource))

class TXiRelationRessourceServiceNotation_Base : public TXiClientServeur<TypeRelationRessourceServiceNotation> {
 public:
  TXiRelationRessourceServiceNotation_Base(TXiRessource* ressources, TXiServiceNotation* services);
  void DeclarerReferencements() override;

  uint32_t GetRelation(uint32_t ressource, uint32_t service);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);
  // By service number.
  std::vector<uint32_t> GetServicesDeRessource(uint32_t ressource);
  // In relation order.
  std::vector<uint32_t> GetRessourcesDuService(uint32_t service);
  // Those whose genre is in the set; ascending, each once.
  std::vector<uint32_t> GetRessourcesDuServiceDeGenres(uint32_t service, TypeEnsembleGenresRessource genres);

  TXiRessource* FRessources;
  TXiServiceNotation* FServices;
  TIndexComparaison<TypeRelationRessourceServiceNotation>* FIndexRessourceService;  // unique
  TIndexComparaison<TypeRelationRessourceServiceNotation>* FIndexService;
  TIndexComparaison<TypeRelationRessourceServiceNotation>* FIndexRessource;
};

class TXiRelationRessourceServiceNotation : public TXiRelationRessourceServiceNotation_Base {
 public:
  using TXiRelationRessourceServiceNotation_Base::TXiRelationRessourceServiceNotation_Base;
};

// --- a service in a period
struct TypeRelationPeriodeNotationServiceNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotation = 0;
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t NumeroCalendrierNotation = 0;
  bool PeriodeActive = false;
  bool MoyenneParSousMatiere = false;
  bool AvecBonus = false;
  uint16_t CoefficientService = 0;   // fixed-point
  uint16_t CoefficientNoteBasse = 0;  // factor of the worst mark
  uint16_t CoefficientNoteHaute = 0;  // factor of the best mark
  TypeArrondi Arrondi = TypeArrondi::PasDArrondi;
  TypeArrondi ArrondiMoyClasseGroupe = TypeArrondi::PasDArrondi;
};
BOOST_DESCRIBE_STRUCT(TypeRelationPeriodeNotationServiceNotation, (),
                      (Ident, NumeroServiceNotation, NumeroPeriodeNotation, NumeroCalendrierNotation, PeriodeActive,
                       MoyenneParSousMatiere, AvecBonus, CoefficientService, CoefficientNoteBasse,
                       CoefficientNoteHaute, Arrondi, ArrondiMoyClasseGroupe))

class TXiRelationPeriodeNotationServiceNotation_Base
    : public TXiClientServeur<TypeRelationPeriodeNotationServiceNotation> {
 public:
  TXiRelationPeriodeNotationServiceNotation_Base(TXiCalendrierNotation* calendriers, TXiPeriodeNotation* periodes,
                                                 TXiServiceNotation* services);
  void DeclarerReferencements() override;

  TXiCalendrierNotation* FCalendriers;
  TXiPeriodeNotation* FPeriodes;
  TXiServiceNotation* FServices;
  TIndexComparaison<TypeRelationPeriodeNotationServiceNotation>* FIndexPeriodeService;  // unique
  TIndexComparaison<TypeRelationPeriodeNotationServiceNotation>* FIndexServicePeriode;
  TIndexComparaison<TypeRelationPeriodeNotationServiceNotation>* FIndexPeriodeActive;
  TIndexComparaison<TypeRelationPeriodeNotationServiceNotation>* FIndexCalendrier;
};

class TXiRelationPeriodeNotationServiceNotation : public TXiRelationPeriodeNotationServiceNotation_Base {
 public:
  using TXiRelationPeriodeNotationServiceNotation_Base::TXiRelationPeriodeNotationServiceNotation_Base;
  // Inactive, averaged by sub-subject, no bonus, coefficients 1.00, no
  // rounding.
  void InitialiserArticle(TypeRelationPeriodeNotationServiceNotation& record) override;

  uint32_t GetRelation(uint32_t periode, uint32_t service);
  // By service.
  std::vector<uint32_t> GetRelationsDePeriode(uint32_t periode);
  std::vector<uint32_t> GetRelationsDeCalendrier(uint32_t calendrier);
  std::vector<uint32_t> GetServicesDePeriode(uint32_t periode);
  // By period number.
  std::vector<uint32_t> GetPeriodesDuService(uint32_t service);
  // Ascending, each once.
  std::vector<uint32_t> GetServicesDuCalendrier(uint32_t calendrier);
  std::vector<uint32_t> GetPeriodesActivesDuService(uint32_t service);
  // PeriodeActive of their link; False without one.
  bool GetPeriodeActive(uint32_t periode, uint32_t service);
  bool EstPeriodeActive(uint32_t periode, uint32_t service) { return GetPeriodeActive(periode, service); }
  // The link exists and is not averaged by sub-subject.
  bool EstSansMoyenneParSousMatiere(uint32_t periode, uint32_t service);
  // 1.00 without a link.
  uint16_t GetCoefficientService(uint32_t periode, uint32_t service);
  // 0 when the link does not exist.
  uint32_t GetNumeroPeriodeNotation(uint32_t relation) const;
  uint32_t GetNumeroServiceNotation(uint32_t relation) const;
};

// --- a marking module in a period
struct TypeRelationPeriodeNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t NumeroModuleNotation = 0;
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t NumeroCalendrierNotation = 0;
  TypeArrondi ArrondiEleve = TypeArrondi::PasDArrondi;
  TypeArrondi ArrondiGeneral = TypeArrondi::PasDArrondi;
};
BOOST_DESCRIBE_STRUCT(TypeRelationPeriodeNotationModuleNotation, (),
                      (Ident, NumeroModuleNotation, NumeroPeriodeNotation, NumeroCalendrierNotation, ArrondiEleve,
                       ArrondiGeneral))

class TXiRelationPeriodeNotationModuleNotation_Base
    : public TXiClientServeur<TypeRelationPeriodeNotationModuleNotation> {
 public:
  TXiRelationPeriodeNotationModuleNotation_Base(TXiCalendrierNotation* calendriers, TXiModuleNotation* modules,
                                                TXiPeriodeNotation* periodes);
  void DeclarerReferencements() override;

  TXiCalendrierNotation* FCalendriers;
  TXiModuleNotation* FModules;
  TXiPeriodeNotation* FPeriodes;
  TIndexComparaison<TypeRelationPeriodeNotationModuleNotation>* FIndexPeriodeModule;  // unique
  TIndexComparaison<TypeRelationPeriodeNotationModuleNotation>* FIndexCalendrier;
  TIndexComparaison<TypeRelationPeriodeNotationModuleNotation>* FIndexModule;
};

class TXiRelationPeriodeNotationModuleNotation : public TXiRelationPeriodeNotationModuleNotation_Base {
 public:
  using TXiRelationPeriodeNotationModuleNotation_Base::TXiRelationPeriodeNotationModuleNotation_Base;

  uint32_t GetRelation(uint32_t periode, uint32_t module);
  std::vector<uint32_t> GetRelationsDeCalendrier(uint32_t calendrier);
  // By module number.
  std::vector<uint32_t> GetModulesDePeriode(uint32_t periode);
  std::vector<uint32_t> GetPeriodesDuModule(uint32_t module);
  // Ascending, each once.
  std::vector<uint32_t> GetModulesDuCalendrier(uint32_t calendrier);
};

// --- a student of a class in a period
struct TypeRelationEleveRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t NumeroEleve = 0;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t NumeroDecision = 0;  // 0: none
  std::string ObservationGenerale;
  uint16_t Correction = 0;  // a corrected average as a mark; 0: none
};
BOOST_DESCRIBE_STRUCT(TypeRelationEleveRessourcePeriodeNotation, (),
                      (Ident, NumeroEleve, NumeroRessource, NumeroPeriodeNotation, NumeroDecision,
                       ObservationGenerale, Correction))

class TXiRelationEleveRessourcePeriodeNotation_Base
    : public TXiClientServeur<TypeRelationEleveRessourcePeriodeNotation> {
 public:
  TXiRelationEleveRessourcePeriodeNotation_Base(TXiDecision* decisions, TXiEleve* eleves,
                                                TXiPeriodeNotation* periodes, TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiDecision* FDecisions;
  TXiEleve* FEleves;
  TXiPeriodeNotation* FPeriodes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationEleveRessourcePeriodeNotation>* FIndexEleveRessourcePeriode;  // unique
  TIndexComparaison<TypeRelationEleveRessourcePeriodeNotation>* FIndexDecision;
  TIndexComparaison<TypeRelationEleveRessourcePeriodeNotation>* FIndexPeriode;
  TIndexComparaison<TypeRelationEleveRessourcePeriodeNotation>* FIndexRessource;
};

class TXiRelationEleveRessourcePeriodeNotation : public TXiRelationEleveRessourcePeriodeNotation_Base {
 public:
  using TXiRelationEleveRessourcePeriodeNotation_Base::TXiRelationEleveRessourcePeriodeNotation_Base;

  uint32_t GetRelation(uint32_t eleve, uint32_t ressource, uint32_t periode);
  // By resource, then period.
  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve);
  std::vector<uint32_t> GetRelationsDePeriode(uint32_t periode);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);
  // Empty, or 0, when the relation does not exist.
  void GetObservationGenerale(uint32_t relation, std::string& observation) const;
  uint32_t GetNumeroDecision(uint32_t relation) const;
  uint32_t GetNumeroPeriodeNotation(uint32_t relation) const;
  // PasEncoreNote when the relation does not exist or holds 0: a stored 0
  // is "no correction" for the files and the data server.
  uint16_t GetCorrection(uint32_t relation) const;
};

// --- a student in a service of a period: bonus points
struct TypeRelationEleveServiceNotation {
  uint32_t Ident = 0;
  uint32_t NumeroEleve = 0;
  uint32_t NumeroRelationPeriodeNotationService = 0;  // a service-period link
  uint16_t Bonus = 0;                                 // fixed-point
};
BOOST_DESCRIBE_STRUCT(TypeRelationEleveServiceNotation, (),
                      (Ident, NumeroEleve, NumeroRelationPeriodeNotationService, Bonus))

class TXiRelationEleveServiceNotation_Base : public TXiClientServeur<TypeRelationEleveServiceNotation> {
 public:
  TXiRelationEleveServiceNotation_Base(TXiEleve* eleves, TXiRelationPeriodeNotationServiceNotation* periodesServices);
  void DeclarerReferencements() override;

  TXiEleve* FEleves;
  TXiRelationPeriodeNotationServiceNotation* FPeriodesServices;
  TIndexComparaison<TypeRelationEleveServiceNotation>* FIndexEleveRelation;  // unique
  TIndexComparaison<TypeRelationEleveServiceNotation>* FIndexRelationEleve;
};

class TXiRelationEleveServiceNotation : public TXiRelationEleveServiceNotation_Base {
 public:
  using TXiRelationEleveServiceNotation_Base::TXiRelationEleveServiceNotation_Base;

  uint32_t GetRelation(uint32_t eleve, uint32_t relationPeriodeService);
  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve);
  // By student.
  std::vector<uint32_t> GetRelationsDeRelationPeriodeService(uint32_t relationPeriodeService);
};

// --- appreciations: a teacher's text on a student in a service of a period
struct TypeAppreciation {
  uint32_t Ident = 0;
  uint32_t NumeroEleve = 0;
  uint32_t NumeroRelationPeriodeNotationServiceNotation = 0;
  std::string Intitule;
};
BOOST_DESCRIBE_STRUCT(TypeAppreciation, (), (Ident, NumeroEleve, NumeroRelationPeriodeNotationServiceNotation, Intitule))

class TXiAppreciation_Base : public TXiClientServeur<TypeAppreciation> {
 public:
  TXiAppreciation_Base(TXiEleve* eleves, TXiRelationPeriodeNotationServiceNotation* periodesServices);
  void DeclarerReferencements() override;

  TXiEleve* FEleves;
  TXiRelationPeriodeNotationServiceNotation* FPeriodesServices;
  TIndexComparaison<TypeAppreciation>* FIndexEleveRelation;  // unique
  TIndexComparaison<TypeAppreciation>* FIndexRelation;
};

class TXiAppreciation : public TXiAppreciation_Base {
 public:
  using TXiAppreciation_Base::TXiAppreciation_Base;
  // By period-service link.
  std::vector<uint32_t> GetAppreciationsDeEleve(uint32_t eleve);
  std::vector<uint32_t> GetAppreciationsDeRelation(uint32_t relationPeriodeService);
};

}  // namespace kc
