#pragma once
// Mark services (a subject in its marked form, with ECTS credits, an
// eliminating average and report-card options), their sub-services, the mark
// kinds of assignments and the kinds a service uses, and the marking modules
// that group the services of a class into the units of a curriculum.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/Couleur.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresNotation.h"
#include "model/Ressources.h"

namespace kc {

// Half the marking scale of the marking block as a mark (10.00 for marks out
// of 20): the default threshold of the ECTS credits. 0 without a block.
uint16_t DemiBaremeNotation(TParametresNotation* notation);

// The value of a number field of each record, in the order of the numbers
// (the other end of each relation of a list).
template <class T>
std::vector<uint32_t> NumerosDe(const TXiClientServeur<T>& table, std::vector<uint32_t> numeros, uint32_t T::*champ) {
  for (uint32_t& n : numeros) n = table.Donnees(n)->*champ;
  return numeros;
}

// --- mark kinds (written test, oral ...)
struct TypeGenreNotation {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
  std::string Abreviation;
  TColor Couleur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeGenreNotation, (), (Ident, Libelle, Abreviation, Couleur))

class TXiGenreNotation_Base : public TXiClientServeur<TypeGenreNotation> {
 public:
  TXiGenreNotation_Base() { FIndexLibelle = DeclarerIndex(true, {"Libelle"}); }
  TIndexComparaison<TypeGenreNotation>* FIndexLibelle;  // unique
};

class TXiGenreNotation : public TXiGenreNotation_Base {};

// --- mark services
struct TypeOptionsAffichageServicesPourBulletin {
  bool AfficherSousServices = false;
  bool AfficherMoyennesSousServices = false;
  bool AfficherMoyenneMatiere = false;
  bool AppreciationParSousService = false;
  bool AfficherProfService = false;
  bool AfficherProfsSousServices = false;
  bool AfficherMatieresSousServices = false;
};
BOOST_DESCRIBE_STRUCT(TypeOptionsAffichageServicesPourBulletin, (),
                      (AfficherSousServices, AfficherMoyennesSousServices, AfficherMoyenneMatiere,
                       AppreciationParSousService, AfficherProfService, AfficherProfsSousServices,
                       AfficherMatieresSousServices))

struct TypeServiceNotation {
  uint32_t Ident = 0;
  uint32_t NumeroMatiere = 0;
  bool Facultatif = false;
  bool AvecParamParDefaut = false;
  TypeOptionsAffichageServicesPourBulletin OptionsBulletin;
  uint16_t MoyenneEliminatoireECTS = 0;  // a mark; PasEncoreNote: none
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeServiceNotation, (),
                      (Ident, NumeroMatiere, Facultatif, AvecParamParDefaut, OptionsBulletin,
                       MoyenneEliminatoireECTS, NombrePointsECTS, MoyenneSeuilECTS))

class TXiServiceNotation_Base : public TXiClientServeur<TypeServiceNotation> {
 public:
  TXiServiceNotation_Base(TParametresNotation* notation, TXiMatiere* matieres);
  void DeclarerReferencements() override;

  TParametresNotation* FNotation;
  TXiMatiere* FMatieres;
  TIndexComparaison<TypeServiceNotation>* FIndexMatiere;
};

class TXiServiceNotation : public TXiServiceNotation_Base {
 public:
  using TXiServiceNotation_Base::TXiServiceNotation_Base;
  // Default parameters, every report-card option but the appreciation per
  // sub-service, no eliminating average, the threshold at half the scale.
  void InitialiserArticle(TypeServiceNotation& record) override;

  std::vector<uint32_t> GetServicesDeMatiere(uint32_t matiere);
  // 0 when the service does not exist.
  uint32_t GetNumeroMatiere(uint32_t service) const;
  int32_t GetNombrePointsECTS(uint32_t service) const;
  uint16_t GetMoyenneSeuilECTS(uint32_t service) const;
};

// --- a sub-service and its parent
struct TypeRelationServicesNotation {
  uint32_t Ident = 0;
  uint32_t NumeroFils = 0;  // the sub-service: one parent at most
  uint32_t NumeroPere = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationServicesNotation, (), (Ident, NumeroFils, NumeroPere))

class TXiRelationServicesNotation_Base : public TXiClientServeur<TypeRelationServicesNotation> {
 public:
  explicit TXiRelationServicesNotation_Base(TXiServiceNotation* services);
  void DeclarerReferencements() override;

  TXiServiceNotation* FServices;
  TIndexComparaison<TypeRelationServicesNotation>* FIndexFils;       // unique
  TIndexComparaison<TypeRelationServicesNotation>* FIndexPereFils;   // unique
};

class TXiRelationServicesNotation : public TXiRelationServicesNotation_Base {
 public:
  using TXiRelationServicesNotation_Base::TXiRelationServicesNotation_Base;

  // The relation of a sub-service; 0 when it has no parent.
  uint32_t GetRelationDuSousService(uint32_t fils);
  // The relations of a parent, and its sub-services, in sub-service order.
  std::vector<uint32_t> GetRelationsDuServicePere(uint32_t pere);
  std::vector<uint32_t> GetSousServices(uint32_t pere);
  // The relation that ties this sub-service to this parent; 0 when none.
  uint32_t GetRelation(uint32_t pere, uint32_t fils);
  // 0 when the service has no parent.
  uint32_t GetServicePere(uint32_t fils);
};

// --- a kind used by a service
struct TypeRelationServiceNotationGenreNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotation = 0;
  uint32_t NumeroGenreNotation = 0;
  uint16_t Coefficient = 0;  // fixed-point
  bool Defaut = false;       // the service's default kind
};
BOOST_DESCRIBE_STRUCT(TypeRelationServiceNotationGenreNotation, (),
                      (Ident, NumeroServiceNotation, NumeroGenreNotation, Coefficient, Defaut))

class TXiRelationServiceNotationGenreNotation_Base : public TXiClientServeur<TypeRelationServiceNotationGenreNotation> {
 public:
  TXiRelationServiceNotationGenreNotation_Base(TXiGenreNotation* genres, TXiServiceNotation* services);
  void DeclarerReferencements() override;

  TXiGenreNotation* FGenres;
  TXiServiceNotation* FServices;
  TIndexComparaison<TypeRelationServiceNotationGenreNotation>* FIndexServiceGenre;  // unique
  TIndexComparaison<TypeRelationServiceNotationGenreNotation>* FIndexGenre;
};

class TXiRelationServiceNotationGenreNotation : public TXiRelationServiceNotationGenreNotation_Base {
 public:
  using TXiRelationServiceNotationGenreNotation_Base::TXiRelationServiceNotationGenreNotation_Base;

  // 0 when the service does not use the kind.
  uint32_t GetRelation(uint32_t service, uint32_t genre);
  // The relations of a service, and its kinds, in kind-number order.
  std::vector<uint32_t> GetRelationsDuService(uint32_t service);
  std::vector<uint32_t> GetGenresDuService(uint32_t service);
  // The relation exists and is the default.
  bool EstDefaut(uint32_t relation) const;
  bool EstGenreParDefaut(uint32_t service, uint32_t genre);
  // The highest kind number flagged default, the lowest kind when no other
  // is flagged; 0 for a service without kinds.
  uint32_t GetGenreParDefaut(uint32_t service);
};

// --- marking modules
struct TypeModuleNotation {
  uint32_t Ident = 0;
  std::string Libelle;           // unique within the resource
  uint32_t NumeroRessource = 0;  // the resource (a promotion)
  uint16_t Coefficient = 0;      // fixed-point
  uint32_t Ordre = 0;            // rank within the resource, unique within it
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeModuleNotation, (),
                      (Ident, Libelle, NumeroRessource, Coefficient, Ordre, NombrePointsECTS, MoyenneSeuilECTS))

class TXiModuleNotation_Base : public TXiClientServeur<TypeModuleNotation> {
 public:
  TXiModuleNotation_Base(TParametresNotation* notation, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The modules of a resource by name.
  std::vector<uint32_t> GetModulesDeRessource(uint32_t ressource);

  TParametresNotation* FNotation;
  TXiRessource* FRessources;
  TIndexComparaison<TypeModuleNotation>* FIndexRessourceOrdre;    // unique
  TIndexComparaison<TypeModuleNotation>* FIndexRessourceLibelle;  // unique
};

class TXiModuleNotation : public TXiModuleNotation_Base {
 public:
  using TXiModuleNotation_Base::TXiModuleNotation_Base;
  // Coefficient 1.00, the threshold at half the scale.
  void InitialiserArticle(TypeModuleNotation& record) override;

  // 0 when the resource has no module of that name.
  uint32_t GetModuleParLibelle(uint32_t ressource, const std::string& libelle);
  // Empty, or 0, when the module does not exist.
  void GetLibelle(uint32_t module, std::string& libelle) const;
  uint32_t GetNumeroRessource(uint32_t module) const;
  int32_t GetNombrePointsECTS(uint32_t module) const;
};

// --- a service in a module, under a parent service or at the top level
struct TypeRelationServiceNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotation = 0;
  uint32_t NumeroModuleNotation = 0;
  uint32_t NumeroServicePere = 0;  // the parent within the module, 0 at the top level
  uint32_t Ordre = 0;              // rank among the services of the same parent
};
BOOST_DESCRIBE_STRUCT(TypeRelationServiceNotationModuleNotation, (),
                      (Ident, NumeroServiceNotation, NumeroModuleNotation, NumeroServicePere, Ordre))

class TXiRelationServiceNotationModuleNotation_Base
    : public TXiClientServeur<TypeRelationServiceNotationModuleNotation> {
 public:
  TXiRelationServiceNotationModuleNotation_Base(TXiModuleNotation* modules, TXiServiceNotation* services);
  void DeclarerReferencements() override;

  TXiModuleNotation* FModules;
  TXiServiceNotation* FServices;
  TIndexComparaison<TypeRelationServiceNotationModuleNotation>* FIndexModulePereOrdre;  // unique
  TIndexComparaison<TypeRelationServiceNotationModuleNotation>* FIndexServiceModule;    // unique
  TIndexComparaison<TypeRelationServiceNotationModuleNotation>* FIndexPere;
};

class TXiRelationServiceNotationModuleNotation : public TXiRelationServiceNotationModuleNotation_Base {
 public:
  using TXiRelationServiceNotationModuleNotation_Base::TXiRelationServiceNotationModuleNotation_Base;

  // 0 when no relation is at that place, or when the service is not in the
  // module.
  uint32_t GetRelationParOrdre(uint32_t module, uint32_t servicePere, uint32_t ordre);
  uint32_t GetRelation(uint32_t service, uint32_t module);
  // The relations and the modules of a service, in module-number order.
  std::vector<uint32_t> GetRelationsDuService(uint32_t service);
  std::vector<uint32_t> GetModulesDuService(uint32_t service);
  // The services of a module by parent, then by rank.
  std::vector<uint32_t> GetServicesDuModule(uint32_t module);
  // The relations, and the services, of a module under one parent (0: the
  // top level), by rank.
  std::vector<uint32_t> GetRelationsDuModuleEtDuPere(uint32_t module, uint32_t servicePere);
  std::vector<uint32_t> GetServicesDuModuleEtDuPere(uint32_t module, uint32_t servicePere);
  // The rank of the service in the module; 0 when it is not in it.
  uint32_t GetOrdre(uint32_t module, uint32_t service);
};

}  // namespace kc
