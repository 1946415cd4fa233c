#pragma once
// Internships: one student in a company under a tutor, with a subject, a
// tutor teacher and a responsible teacher, a monthly pay in a currency, date
// ranges, benefits in kind and attached documents; and the queries the
// internship operations ask (date intervals, internships of a tutor).

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/IntervallesDates.h"
#include "model/ParametresConfiguration.h"

namespace kc {

class TParametresTemps;
class TXiEleve;
class TXiEntreprise;
class TXiFichierExterne;
class TXiMaitreDeStage;
class TXiRessource;

// --- internships
struct TypeStage {
  uint32_t Ident = 0;
  uint32_t NumeroEtudiant = 0;  // never 0
  uint32_t NumeroEntreprise = 0;
  uint32_t NumeroMaitreDeStage = 0;
  std::string Sujet;
  uint32_t NumeroEnseignantTuteur = 0;       // a resource
  uint32_t NumeroEnseignantResponsable = 0;  // a resource
  double RemunerationMensuelle = 0;
  TypeDevise Devise = DCH_Euro;
};
BOOST_DESCRIBE_STRUCT(TypeStage, (),
                      (Ident, NumeroEtudiant, NumeroEntreprise, NumeroMaitreDeStage, Sujet, NumeroEnseignantTuteur,
                       NumeroEnseignantResponsable, RemunerationMensuelle, Devise))

class TXiStage_Base : public TXiClientServeur<TypeStage> {
 public:
  // The configuration may be none: new internships are then in euros.
  TXiStage_Base(TParametresConfiguration* configuration, TXiEleve* eleves, TXiEntreprise* entreprises,
                TXiMaitreDeStage* maitres, TXiRessource* ressources);
  void DeclarerReferencements() override;

  TParametresConfiguration* FConfiguration;
  TXiEleve* FEleves;
  TXiEntreprise* FEntreprises;
  TXiMaitreDeStage* FMaitres;
  TXiRessource* FRessources;
  TIndexComparaison<TypeStage>* FIndexEtudiantEntrepriseMaitre;  // unique
  TIndexComparaison<TypeStage>* FIndexEntreprise;
  TIndexComparaison<TypeStage>* FIndexMaitre;
  TIndexComparaison<TypeStage>* FIndexEnseignantResponsable;
  TIndexComparaison<TypeStage>* FIndexEnseignantTuteur;
};

class TXiStage : public TXiStage_Base {
 public:
  using TXiStage_Base::TXiStage_Base;
  // Paid in the currency of hourly costs.
  void InitialiserArticle(TypeStage& record) override;
};

// --- date ranges of an internship
struct TypeDatesDeStage {
  uint32_t Ident = 0;
  uint32_t NumeroStage = 0;  // never 0
  TDateTime DateDebut;
  TDateTime DateFin;
};
BOOST_DESCRIBE_STRUCT(TypeDatesDeStage, (), (Ident, NumeroStage, DateDebut, DateFin))

class TXiDatesDeStage_Base : public TXiClientServeur<TypeDatesDeStage> {
 public:
  explicit TXiDatesDeStage_Base(TXiStage* stages);
  void DeclarerReferencements() override;

  TXiStage* FStages;
  TIndexComparaison<TypeDatesDeStage>* FIndexDateDebut;
  TIndexComparaison<TypeDatesDeStage>* FIndexStage;
};

class TXiDatesDeStage : public TXiDatesDeStage_Base {
 public:
  using TXiDatesDeStage_Base::TXiDatesDeStage_Base;
  // In the order of the internship index.
  std::vector<uint32_t> GetDatesDuStage(uint32_t stage);
};

// --- benefits in kind
struct TypeAvantageEnNature {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
};
BOOST_DESCRIBE_STRUCT(TypeAvantageEnNature, (), (Ident, Libelle))

class TXiAvantageEnNature_Base : public TXiClientServeur<TypeAvantageEnNature> {
 public:
  TXiAvantageEnNature_Base() { FIndexLibelle = DeclarerIndex(true, {"Libelle"}); }
  TIndexComparaison<TypeAvantageEnNature>* FIndexLibelle;
};

class TXiAvantageEnNature : public TXiAvantageEnNature_Base {
 public:
  // 0 when no benefit has that label (compared as the index compares).
  uint32_t GetNumeroParLibelle(const std::string& libelle);
};

struct TypeRelationStageAvantageEnNature {
  uint32_t Ident = 0;
  uint32_t NumeroStage = 0;
  uint32_t NumeroAvantageEnNature = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationStageAvantageEnNature, (), (Ident, NumeroStage, NumeroAvantageEnNature))

class TXiRelationStageAvantageEnNature_Base : public TXiClientServeur<TypeRelationStageAvantageEnNature> {
 public:
  TXiRelationStageAvantageEnNature_Base(TXiAvantageEnNature* avantages, TXiStage* stages);
  void DeclarerReferencements() override;

  TXiAvantageEnNature* FAvantages;
  TXiStage* FStages;
  TIndexComparaison<TypeRelationStageAvantageEnNature>* FIndexStageAvantage;  // unique
  TIndexComparaison<TypeRelationStageAvantageEnNature>* FIndexAvantage;
};

class TXiRelationStageAvantageEnNature : public TXiRelationStageAvantageEnNature_Base {
 public:
  using TXiRelationStageAvantageEnNature_Base::TXiRelationStageAvantageEnNature_Base;
  // The link of the two; 0 when they are not linked.
  uint32_t ChercherRelation(uint32_t stage, uint32_t avantage);
  std::vector<uint32_t> GetRelationsDeLAvantage(uint32_t avantage);
  std::vector<uint32_t> GetRelationsDuStage(uint32_t stage);
  // The benefits of the internship, ascending.
  std::vector<uint32_t> GetAvantagesDuStage(uint32_t stage);
  // The benefits of the internship in the order of the benefits' label index.
  std::vector<uint32_t> NumerosAvantagesDuStage(uint32_t stage);
};

// --- documents of an internship
struct TypeDocumentDeStage {
  uint32_t Ident = 0;
  uint32_t NumeroStage = 0;
  uint32_t NumeroFichierExterne = 0;
  std::string PathOriginalSurClient;  // where the file came from, on the client
};
BOOST_DESCRIBE_STRUCT(TypeDocumentDeStage, (), (Ident, NumeroStage, NumeroFichierExterne, PathOriginalSurClient))

class TXiDocumentDeStage_Base : public TXiClientServeur<TypeDocumentDeStage> {
 public:
  TXiDocumentDeStage_Base(TXiFichierExterne* fichiers, TXiStage* stages);
  void DeclarerReferencements() override;

  TXiFichierExterne* FFichiers;
  TXiStage* FStages;
  TIndexComparaison<TypeDocumentDeStage>* FIndexStage;
  TIndexComparaison<TypeDocumentDeStage>* FIndexFichier;
};

class TXiDocumentDeStage : public TXiDocumentDeStage_Base {
 public:
  using TXiDocumentDeStage_Base::TXiDocumentDeStage_Base;
  std::vector<uint32_t> GetDocumentsDuStage(uint32_t stage);
  // "<Ident of the internship>\<name>": where the document lies under its
  // genre's root. The name must be one plain file name (else Exception
  // naming it, before anything is read); a missing internship raises
  // EExceptionArticleInexistant.
  std::string GetCheminRelatif(uint32_t stage, const std::string& nomFichier) const;
};

// --- queries
class TRequetesStage : public TRequetesXi {
 public:
  TRequetesStage(TParametresTemps* temps, TXiStage* stages, TXiDatesDeStage* dates, TXiEntreprise* entreprises,
                 TXiMaitreDeStage* maitres)
      : FTemps(temps), FStages(stages), FDates(dates), FEntreprises(entreprises), FMaitres(maitres) {}

  // One interval per date range, in the order of the internship index;
  // neither merged nor sorted.
  TIntervalDatetimeDynArray GetIntervallesDuStage(uint32_t stage);
  // The internships whose tutor is `maitre` (0: those without tutor),
  // ascending.
  std::vector<uint32_t> GetStagesDuMaitreDeStage(uint32_t maitre);

  TParametresTemps* FTemps;
  TXiStage* FStages;
  TXiDatesDeStage* FDates;
  TXiEntreprise* FEntreprises;
  TXiMaitreDeStage* FMaitres;
};

}  // namespace kc
