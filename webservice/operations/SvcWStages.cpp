#include "webservice/operations/SvcWStages.h"

#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Entreprises.h"
#include "model/Stages.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Stages.h"
#include "webservice/ClesSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"

namespace kc {

namespace {

constexpr int32_t kLongueurMaxRaisonSociale = 30;
constexpr int32_t kLongueurMaxNom = 30;
constexpr int32_t kLongueurMaxPrenom = 30;

// The new record's key from a business service's creation (`creer(service,
// numero)`); any failure, an invalid key included, rejects with `message()`.
template <class I, class F, class M>
uint32_t Creer(TBaseXiKC& base, F&& creer, M&& message) {
  try {
    Intf<I> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("service");
    uint32_t numero = 0;
    creer(*service, numero);
    if (numero == 0) throw Exception("0");
    return numero;
  } catch (...) {
    RejeterOperation(message());
  }
}

// Deletes the records of the numbers through the service I, reporting the
// refused ones with the three templates.
template <class I>
void Supprimer(TXiClientServeur_& table, const TCardinalDynArray& numeros, uint32_t (*cle)(uint32_t),
               std::string (*un)(), std::string (*deux)(), std::string (*trois)()) {
  TypeChaineComposee refus = TypeChaineComposee::Create(un(), deux(), trois());
  SupprimerEtSignalerRefus(refus, numeros, table, traitements::TraiterTableauAvecEchecs<I, &I::SupprimerTableau>,
                           cle);
}

uint32_t CleEntreprise(uint32_t n) { return static_cast<uint32_t>(CleEntrepriseDeNumero(n)); }
uint32_t CleMaitreStage(uint32_t n) { return static_cast<uint32_t>(CleMaitreStageDeNumero(n)); }
uint32_t CleStage(uint32_t n) { return static_cast<uint32_t>(CleStageDeNumero(n)); }

// The keys along an index (stable, ties by record number, repeats kept).
TKcSvcWTableauClesEntreprises TrierTableauClesEntreprises(TIndexComparaison_& index,
                                                          const TKcSvcWTableauClesEntreprises& cles) {
  return TableauClesEntreprisesDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesEntreprises(cles)));
}
TKcSvcWTableauClesMaitresStage TrierTableauClesMaitresStage(TIndexComparaison_& index,
                                                            const TKcSvcWTableauClesMaitresStage& cles) {
  return TableauClesMaitresStageDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesMaitresStage(cles)));
}
TKcSvcWTableauClesStages TrierTableauClesStages(TIndexComparaison_& index, const TKcSvcWTableauClesStages& cles) {
  return TableauClesStagesDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesStages(cles)));
}

}  // namespace

void VerifierRaisonSociale(const std::string& raisonSociale) {
  VerifierNonVideSansEspaceEtLongueurMax(raisonSociale, rs::SupSvcWStages_RS_NomVide(),
                                         rs::SupSvcWStages_RS_NomAvecEspaces(), kLongueurMaxRaisonSociale,
                                         rs::SupSvcWStages_RS_NomTropLong_D());
}

TBaseXiKC& TSvcWStages::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity

bool TSvcWStages::CleEntrepriseEstValide(TKcSvcWCleEntreprise AEntreprise) {
  return ClesEntreprisesValidesTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise)).size() == 1;
}
TKcSvcWTableauClesEntreprises TSvcWStages::ClesEntreprisesValidesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiEntreprise(), ATableau, true);
}
TKcSvcWTableauClesEntreprises TSvcWStages::ClesEntreprisesInvalidesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiEntreprise(), ATableau, false);
}

bool TSvcWStages::CleMaitreStageEstValide(TKcSvcWCleMaitreStage AMaitreStage) {
  return ClesMaitresStageValidesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage)).size() == 1;
}
TKcSvcWTableauClesMaitresStage TSvcWStages::ClesMaitresStageValidesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiMaitreDeStage(), ATableau, true);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::ClesMaitresStageInvalidesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiMaitreDeStage(), ATableau, false);
}

bool TSvcWStages::CleStageEstValide(TKcSvcWCleStage AStage) {
  return ClesStagesValidesTableauDeStages(TableauClesStagesDe(AStage)).size() == 1;
}
TKcSvcWTableauClesStages TSvcWStages::ClesStagesValidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiStage(), ATableau, true);
}
TKcSvcWTableauClesStages TSvcWStages::ClesStagesInvalidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiStage(), ATableau, false);
}

// --- counts and lists

uint32_t TSvcWStages::NombreEntreprises() { return static_cast<uint32_t>(Base().XiEntreprise()->GetNbArticles()); }
uint32_t TSvcWStages::NombreMaitresStage() {
  return static_cast<uint32_t>(Base().XiMaitreDeStage()->GetNbArticles());
}
uint32_t TSvcWStages::NombreStages() { return static_cast<uint32_t>(Base().XiStage()->GetNbArticles()); }

TKcSvcWTableauClesEntreprises TSvcWStages::ToutesLesEntreprises() {
  return TableauClesEntreprisesDeNumeros(Base().XiEntreprise()->GetNumerosArticles());
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TousLesMaitresStage() {
  return TableauClesMaitresStageDeNumeros(Base().XiMaitreDeStage()->GetNumerosArticles());
}
TKcSvcWTableauClesStages TSvcWStages::TousLesStages() {
  return TableauClesStagesDeNumeros(Base().XiStage()->GetNumerosArticles());
}

// --- creation and deletion

TKcSvcWCleEntreprise TSvcWStages::CreerEntreprise(const std::string& ARaisonSociale) {
  VerifierRaisonSociale(ARaisonSociale);
  return CleEntrepriseDeNumero(Creer<IServiceEntreprise>(
      Base(), [&](IServiceEntreprise& s, uint32_t& numero) { s.Creer(ARaisonSociale, numero); },
      [&] { return Format(rs::SupSvcWStages_RS_CreationEntrepriseImpossible_S(), {ARaisonSociale}); }));
}

void TSvcWStages::SupprimerEntreprise(TKcSvcWCleEntreprise AEntreprise) {
  SupprimerTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise));
}

void TSvcWStages::SupprimerTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesEntreprises(ATableau);
  Supprimer<IServiceEntreprise>(*Base().XiEntreprise(), numeros, CleEntreprise,
                                rs::SupSvcWStages_RS_UneEntrepriseNonSupprimable,
                                rs::SupSvcWStages_RS_DeuxEntreprisesNonSupprimables,
                                rs::SupSvcWStages_RS_TroisEntreprisesNonSupprimables);
}

TKcSvcWCleMaitreStage TSvcWStages::CreerMaitreStage(const std::string& ANom, const std::string& APrenom,
                                                    TKcSvcWCleEntreprise AEntreprise) {
  VerifierNom(ANom, kLongueurMaxNom);
  VerifierPrenom(APrenom, kLongueurMaxPrenom);
  return CleMaitreStageDeNumero(Creer<IServiceMaitreDeStage>(
      Base(),
      [&](IServiceMaitreDeStage& s, uint32_t& numero) {
        s.Creer(ANom, APrenom, NumeroDeCleEntreprise(AEntreprise), numero);
      },
      [&] {
        return Format(rs::SupSvcWStages_RS_CreationMaitreStageImpossible_SSD(),
                      {ANom, APrenom, static_cast<uint32_t>(AEntreprise)});
      }));
}

void TSvcWStages::SupprimerMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  SupprimerTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage));
}

void TSvcWStages::SupprimerTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesMaitresStage(ATableau);
  Supprimer<IServiceMaitreDeStage>(*Base().XiMaitreDeStage(), numeros, CleMaitreStage,
                                   rs::SupSvcWStages_RS_UnMaitreStageNonSupprimable,
                                   rs::SupSvcWStages_RS_DeuxMaitresStageNonSupprimables,
                                   rs::SupSvcWStages_RS_TroisMaitresStageNonSupprimables);
}

TKcSvcWCleStage TSvcWStages::CreerStage(TKcSvcWCleEtudiant AEtudiant) {
  return CleStageDeNumero(Creer<IServiceStage>(
      Base(), [&](IServiceStage& s, uint32_t& numero) { s.CreerStageEtudiant(NumeroDeCleEtudiant(AEtudiant), numero); },
      [&] { return Format(rs::SupSvcWStages_RS_CreationStageImpossible_D(), {static_cast<uint32_t>(AEtudiant)}); }));
}

TKcSvcWCleStage TSvcWStages::CreerStageAvecEntreprise(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise) {
  return CleStageDeNumero(Creer<IServiceStage>(
      Base(),
      [&](IServiceStage& s, uint32_t& numero) {
        const uint32_t entreprise = NumeroDeCleEntreprise(AEntreprise);
        s.CreerStageEtudiantEntreprise(NumeroDeCleEtudiant(AEtudiant), entreprise, numero);
      },
      [&] {
        return Format(rs::SupSvcWStages_RS_CreationStageEntrepriseImpossible_DD(),
                      {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(AEntreprise)});
      }));
}

void TSvcWStages::SupprimerStage(TKcSvcWCleStage AStage) { SupprimerTableauDeStages(TableauClesStagesDe(AStage)); }

void TSvcWStages::SupprimerTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesStages(ATableau);
  Supprimer<IServiceStage>(*Base().XiStage(), numeros, CleStage, rs::SupSvcWStages_RS_UnStageNonSupprimable,
                           rs::SupSvcWStages_RS_DeuxStagesNonSupprimables,
                           rs::SupSvcWStages_RS_TroisStagesNonSupprimables);
}

// --- lookups

TKcSvcWTableauClesEntreprises TSvcWStages::AccederEntreprisesParRaisonSociale(const std::string& ARaisonSociale) {
  VerifierRaisonSociale(ARaisonSociale);
  TypeEntreprise cle{};
  cle.Nom = ARaisonSociale;
  const std::vector<uint32_t> trouves = Base().XiEntreprise()->FIndexNom->ListeNumeros(cle);
  if (trouves.empty()) throw Exception(Format(rs::SupSvcWStages_RS_EntrepriseIntrouvable_S(), {ARaisonSociale}));
  return TableauClesEntreprisesDeNumeros(trouves);
}

TKcSvcWCleMaitreStage TSvcWStages::AccederMaitreStageParNomPrenomEtEntreprise(const std::string& ANom,
                                                                             const std::string& APrenom,
                                                                             TKcSvcWCleEntreprise AEntreprise) {
  VerifierNom(ANom, kLongueurMaxNom);
  VerifierPrenom(APrenom, kLongueurMaxPrenom);
  TypeMaitreDeStage cle{};
  cle.Nom = ANom;
  cle.Prenoms = APrenom;
  cle.NumeroEntreprise = NumeroDeCleEntreprise(AEntreprise);
  const uint32_t n = Base().XiMaitreDeStage()->FIndexNomPrenomsEntreprise->ChercherNumero(cle);
  if (n == 0)
    throw Exception(Format(rs::SupSvcWStages_RS_MaitreStageIntrouvable_SSD(),
                           {ANom, APrenom, static_cast<uint32_t>(AEntreprise)}));
  return CleMaitreStageDeNumero(n);
}

// A company or supervisor key 0 stands for none.
TKcSvcWCleStage TSvcWStages::AccederStageParEtudiantEntrepriseEtMaitreStage(TKcSvcWCleEtudiant AEtudiant,
                                                                           TKcSvcWCleEntreprise AEntreprise,
                                                                           TKcSvcWCleMaitreStage AMaitreStage) {
  TypeStage cle{};
  cle.NumeroEtudiant = NumeroDeCleEtudiant(AEtudiant);
  cle.NumeroEntreprise = static_cast<uint32_t>(AEntreprise) == 0 ? 0 : NumeroDeCleEntreprise(AEntreprise);
  cle.NumeroMaitreDeStage = static_cast<uint32_t>(AMaitreStage) == 0 ? 0 : NumeroDeCleMaitreStage(AMaitreStage);
  const uint32_t n = Base().XiStage()->FIndexEtudiantEntrepriseMaitre->ChercherNumero(cle);
  if (n == 0)
    throw Exception(Format(rs::SupSvcWStages_RS_StageIntrouvable_DDD(),
                           {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(AEntreprise),
                            static_cast<uint32_t>(AMaitreStage)}));
  return CleStageDeNumero(n);
}

// --- sorts

TKcSvcWTableauClesEntreprises TSvcWStages::TrierTableauDEntreprisesParCle(const TKcSvcWTableauClesEntreprises& ATableau) {
  return TrierTableauClesEntreprises(*Base().XiEntreprise()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesEntreprises TSvcWStages::TrierTableauDEntreprisesParRaisonSociale(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  return TrierTableauClesEntreprises(*Base().XiEntreprise()->FIndexNom, ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParCle(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParNomPrenomEtEntreprise(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->FIndexNomPrenomsEntreprise, ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParEntreprise(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->FIndexEntreprise, ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParCle(const TKcSvcWTableauClesStages& ATableau) {
  return TrierTableauClesStages(*Base().XiStage()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParEntreprise(const TKcSvcWTableauClesStages& ATableau) {
  return TrierTableauClesStages(*Base().XiStage()->FIndexEntreprise, ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParEtudiant(const TKcSvcWTableauClesStages& ATableau) {
  return TrierTableauClesStages(*Base().XiStage()->FIndexEtudiantEntrepriseMaitre, ATableau);
}

}  // namespace kc
