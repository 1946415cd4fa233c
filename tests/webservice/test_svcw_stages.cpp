// The internships interface (companies, supervisors, internships) over a
// published base whose company, supervisor and internship services record
// every call and apply the changes to the base as the data server's
// broadcast would; some calls are refused on demand. Reads and changes go
// through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Stages.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

using namespace kc;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;
using Valeurs = std::vector<std::string>;
// An empty array as the call helper reads it (one empty text).
const Valeurs kVideStages{""};

class TStagesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // Members, so that the names stay apart from those of other test units.
  static TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {},
                          const std::string& typeCle = "TKcSvcWCleEntreprise") {
    return essai_svcw::AppelSoap("IKcSvcWStages", typeCle, operation, parties);
  }
  static std::string Repeter(char c, size_t n) { return std::string(n, c); }

  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Entreprises = &Inscrire<IServiceEntreprise>();
    Maitres = &Inscrire<IServiceMaitreDeStage>();
    Stages = &Inscrire<IServiceStage>();
    Programmer();

    for (const char* nom : {"Zola", "Abel"}) {
      TypeEleve e;
      Racine->XiEleve()->InitialiserArticle(e);
      e.Nom = nom;
      Eleves.push_back(Racine->XiEleve()->Creer(e));
    }
    Acme = CreerEntreprise("Acme");
    Beta = CreerEntreprise("Beta");
    Acme2 = CreerEntreprise("ACME");
    Roy = CreerMaitre("Roy", "Luc", Beta);
    Arnaud = CreerMaitre("Arnaud", "", Acme);
    Roy2 = CreerMaitre("Roy", "Luc", Acme);
    StageSeul = CreerStageDe(Eleves[0], 0, 0);
    StageBeta = CreerStageDe(Eleves[0], Beta, Roy);
    StageAcme = CreerStageDe(Eleves[1], Acme, 0);
  }

  void Programmer() {
    Entreprises->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Entreprise.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerEntreprise(a.Valeur<std::string>("ANom"));
    };
    Maitres->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("MaitreDeStage.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerMaitre(a.Valeur<std::string>("ANom"), a.Valeur<std::string>("APrenoms"),
                                                      a.Valeur<uint32_t>("ANumeroEntreprise"));
    };
    Stages->Comportements["CreerStageEtudiant"] = [this](const TAppel& a) {
      if (Refusees.count("Stage.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerStageDe(a.Valeur<uint32_t>("ANumeroEtudiant"), 0, 0);
    };
    Stages->Comportements["CreerStageEtudiantEntreprise"] = [this](const TAppel& a) {
      if (Refusees.count("Stage.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") =
          CreerStageDe(a.Valeur<uint32_t>("ANumeroEtudiant"), a.Valeur<uint32_t>("ANumeroEntreprise"), 0);
    };
    Suppression(*Entreprises, "Entreprise", *Racine->XiEntreprise(), "ATableauEntreprises");
    Suppression(*Maitres, "MaitreDeStage", *Racine->XiMaitreDeStage(), "ATableauMaitresDeStage");
    Suppression(*Stages, "Stage", *Racine->XiStage(), "ANumerosStage");
  }
  void Suppression(TServiceEnregistreur& service, const std::string& nom, TXiClientServeur_& table,
                   const char* parametre) {
    service.Comportements["SupprimerTableau"] = [this, nom, &table, parametre](const TAppel& a) {
      if (Refusees.count(nom + ".SupprimerTableau")) throw Exception(kRefusService);
      essai_traitements::SuppressionTableau(table, parametre, Supprimes, NonSupprimables)(a);
    };
  }

  uint32_t CreerEntreprise(const std::string& nom) {
    TypeEntreprise e;
    Racine->XiEntreprise()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEntreprise()->Creer(e);
  }
  uint32_t CreerMaitre(const std::string& nom, const std::string& prenom, uint32_t entreprise) {
    TypeMaitreDeStage m;
    Racine->XiMaitreDeStage()->InitialiserArticle(m);
    m.Nom = nom;
    m.Prenoms = prenom;
    m.NumeroEntreprise = entreprise;
    return Racine->XiMaitreDeStage()->Creer(m);
  }
  uint32_t CreerStageDe(uint32_t eleve, uint32_t entreprise, uint32_t maitre) {
    TypeStage s;
    Racine->XiStage()->InitialiserArticle(s);
    s.NumeroEtudiant = eleve;
    s.NumeroEntreprise = entreprise;
    s.NumeroMaitreDeStage = maitre;
    return Racine->XiStage()->Creer(s);
  }
  std::string CE(uint32_t n) { return std::to_string(Racine->XiEntreprise()->IdentDeNumero(n)); }
  std::string CM(uint32_t n) { return std::to_string(Racine->XiMaitreDeStage()->IdentDeNumero(n)); }
  std::string CS(uint32_t n) { return std::to_string(Racine->XiStage()->IdentDeNumero(n)); }
  std::string CEt(size_t i) { return std::to_string(Racine->XiEleve()->IdentDeNumero(Eleves[i])); }
  Valeurs Appels() const {
    Valeurs v;
    for (const std::string& op : Entreprises->Appels) v.push_back("Entreprise." + op);
    for (const std::string& op : Maitres->Appels) v.push_back("MaitreDeStage." + op);
    for (const std::string& op : Stages->Appels) v.push_back("Stage." + op);
    return v;
  }
  void OublierAppels() {
    Entreprises->Appels.clear();
    Maitres->Appels.clear();
    Stages->Appels.clear();
  }

  TServiceEnregistreur* Entreprises = nullptr;
  TServiceEnregistreur* Maitres = nullptr;
  TServiceEnregistreur* Stages = nullptr;
  std::set<std::string> Refusees;
  std::set<uint32_t> NonSupprimables;
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<uint32_t> Eleves;
  uint32_t Acme = 0, Beta = 0, Acme2 = 0, Roy = 0, Arnaud = 0, Roy2 = 0;
  uint32_t StageSeul = 0, StageBeta = 0, StageAcme = 0;
};

// One entity of the interface: its operations' names and its keys.
struct TEntiteStages {
  std::string Singulier;   // "Entreprise"
  std::string Tableau;     // "DEntreprises"
  std::string Cles;        // "Entreprises"
  std::string TypeCle;     // "TKcSvcWCleEntreprise"
  std::string Parametre;   // "AEntreprise"
  std::string Toutes;      // "ToutesLesEntreprises"
  std::string Nombre;      // "NombreEntreprises"
};

}  // namespace

TEST_F(TStagesSvcW, ValidityCountsAndListsOfEachEntity) {
  struct TCas {
    TEntiteStages E;
    std::vector<std::string> Tous;
  };
  const std::vector<TCas> cas = {
      {{"Entreprise", "DEntreprises", "Entreprises", "TKcSvcWCleEntreprise", "AEntreprise", "ToutesLesEntreprises",
        "NombreEntreprises"},
       {CE(Acme), CE(Beta), CE(Acme2)}},
      {{"MaitreStage", "DeMaitresStage", "MaitresStage", "TKcSvcWCleMaitreStage", "AMaitreStage", "TousLesMaitresStage",
        "NombreMaitresStage"},
       {CM(Roy), CM(Arnaud), CM(Roy2)}},
      {{"Stage", "DeStages", "Stages", "TKcSvcWCleStage", "AStage", "TousLesStages", "NombreStages"},
       {CS(StageSeul), CS(StageBeta), CS(StageAcme)}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.E.Singulier);
    const std::string k = c.Tous[1];
    const std::string tableau = "[" + k + " 9000 0 " + k + "]";
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "ValidesTableau" + c.E.Tableau, {{"ATableau", tableau}}, c.E.TypeCle).Valeurs,
              (Valeurs{k, k}));
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "InvalidesTableau" + c.E.Tableau, {{"ATableau", tableau}}, c.E.TypeCle).Valeurs,
              (Valeurs{"9000", "0"}));
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "ValidesTableau" + c.E.Tableau, {{"ATableau", "[]"}}, c.E.TypeCle).Valeurs,
              kVideStages);
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, k}}).Valeurs, Valeurs{"true"});
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, "9000"}}).Valeurs, Valeurs{"false"});
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, "0"}}).Valeurs, Valeurs{"false"});
    EXPECT_EQ(Soap(c.E.Nombre).Valeurs, Valeurs{"3"});
    EXPECT_EQ(Soap(c.E.Toutes).Valeurs, c.Tous);
  }
}

TEST_F(TStagesSvcW, CreationsCheckTheirTextsThenRejectAnyFailureWithTheirMessage) {
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", ""}}).Faute,
            "La raison sociale d'une entreprise ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", "Acme "}}).Faute,
            "La raison sociale d'une entreprise ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", Repeter('r', 31)}}).Faute,
            "La raison sociale d'une entreprise ne doit pas dépasser 30 caractères.");
  EXPECT_EQ(Soap("CreerMaitreStage", {{"ANom", ""}, {"APrenom", "A"}, {"AEntreprise", "9000"}}).Faute,
            "Un nom ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerMaitreStage", {{"ANom", "Roy"}, {"APrenom", Repeter('p', 31)}, {"AEntreprise", "9000"}}).Faute,
            "Un prénom ne doit pas dépasser 30 caractères.");
  EXPECT_TRUE(Appels().empty());

  const TRetourSoap e = Soap("CreerEntreprise", {{"ARaisonSociale", Repeter('r', 30)}});
  ASSERT_EQ(e.Faute, "");
  EXPECT_EQ(Racine->XiEntreprise()->Donnees(Racine->XiEntreprise()->NumeroDeIdent(std::stoul(e.Valeurs.at(0))))->Nom,
            Repeter('r', 30));
  const TRetourSoap m = Soap("CreerMaitreStage", {{"ANom", "Roy"}, {"APrenom", ""}, {"AEntreprise", CE(Beta)}});
  ASSERT_EQ(m.Faute, "");
  const TypeMaitreDeStage* maitre =
      Racine->XiMaitreDeStage()->Donnees(Racine->XiMaitreDeStage()->NumeroDeIdent(std::stoul(m.Valeurs.at(0))));
  EXPECT_EQ(maitre->NumeroEntreprise, Beta);
  const TRetourSoap s = Soap("CreerStageAvecEntreprise", {{"AEtudiant", CEt(1)}, {"AEntreprise", CE(Beta)}});
  ASSERT_EQ(s.Faute, "");
  const TypeStage* stage = Racine->XiStage()->Donnees(Racine->XiStage()->NumeroDeIdent(std::stoul(s.Valeurs.at(0))));
  EXPECT_EQ(stage->NumeroEtudiant, Eleves[1]);
  EXPECT_EQ(stage->NumeroEntreprise, Beta);
  EXPECT_EQ(Soap("CreerStage", {{"AEtudiant", CEt(1)}}).Faute, "");
  EXPECT_EQ(Appels(), (Valeurs{"Entreprise.Creer", "MaitreDeStage.Creer", "Stage.CreerStageEtudiantEntreprise",
                               "Stage.CreerStageEtudiant"}));

  // An unknown key inside the guarded block: the creation's message.
  OublierAppels();
  EXPECT_EQ(Soap("CreerMaitreStage", {{"ANom", "Roy"}, {"APrenom", "Luc"}, {"AEntreprise", "9000"}}).Faute,
            "Impossible de créer le maître de stage de nom, prénom et clé d'entreprise \"Roy\", \"Luc\" et \"9000\"." +
                std::string(kRejet));
  EXPECT_EQ(Soap("CreerStage", {{"AEtudiant", "9001"}}).Faute,
            "Impossible de créer le stage pour l'étudiant ayant la clé \"9001\"." + std::string(kRejet));
  EXPECT_EQ(Soap("CreerStageAvecEntreprise", {{"AEtudiant", CEt(0)}, {"AEntreprise", "0"}}).Faute,
            "Impossible de créer le stage d'étudiant et entreprise de clé \"" + CEt(0) + "\" et \"0\"." + kRejet);
  EXPECT_TRUE(Appels().empty());
  Refusees = {"Entreprise.Creer"};
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", "Gamma"}}).Faute,
            "Impossible de créer l'entreprise de raison sociale \"Gamma\"." + std::string(kRejet));
}

TEST_F(TStagesSvcW, LookupsByNaturalKey) {
  // Both, in the name index's order (case ignored, ties by record number).
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", "acme"}}).Valeurs,
            (Valeurs{CE(Acme), CE(Acme2)}));
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", "Gamma"}}).Faute,
            "Aucune entreprise n'a pour raison sociale \"Gamma\".");
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", Repeter('g', 31)}}).Faute,
            "La raison sociale d'une entreprise ne doit pas dépasser 30 caractères.");

  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Roy"}, {"APrenom", "Luc"}, {"AEntreprise", CE(Acme)}})
                .Valeurs,
            Valeurs{CM(Roy2)});
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", CE(Acme)}})
                .Valeurs,
            Valeurs{CM(Arnaud)});
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", CE(Beta)}})
                .Faute,
            "Aucun maître de stage n'a pour nom, prénom et clé d'entreprise \"Arnaud\", \"\" et \"" + CE(Beta) + "\".");
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", "0"}})
                .Faute,
            "La clé d'entreprise 0 n'est pas valide.");

  const auto stage = [&](const std::string& etudiant, const std::string& entreprise, const std::string& maitre) {
    return Soap("AccederStageParEtudiantEntrepriseEtMaitreStage",
                {{"AEtudiant", etudiant}, {"AEntreprise", entreprise}, {"AMaitreStage", maitre}});
  };
  EXPECT_EQ(stage(CEt(0), "0", "0").Valeurs, Valeurs{CS(StageSeul)});
  EXPECT_EQ(stage(CEt(0), CE(Beta), CM(Roy)).Valeurs, Valeurs{CS(StageBeta)});
  EXPECT_EQ(stage(CEt(1), CE(Acme), "0").Valeurs, Valeurs{CS(StageAcme)});
  EXPECT_EQ(stage(CEt(1), "0", "0").Faute, "Aucun stage n'a pour clés d'étudiant, entreprise et maître de stage \"" +
                                               CEt(1) + "\", \"0\" et \"0\".");
  EXPECT_EQ(stage(CEt(1), "9000", "0").Faute, "La clé d'entreprise 9000 n'est pas valide.");
  EXPECT_EQ(stage(CEt(1), "0", "9000").Faute, "La clé de maître de stage 9000 n'est pas valide.");
  EXPECT_EQ(stage("0", "0", "0").Faute, "La clé d'étudiant 0 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TStagesSvcW, SortsFollowTheirIndexAndKeepDuplicatesSideBySide) {
  struct TCas {
    const char* Operation;
    const char* TypeCle;
    std::vector<std::string> Entree;
    std::vector<std::string> Attendu;
  };
  const std::vector<TCas> cas = {
      {"TrierTableauDEntreprisesParCle", "TKcSvcWCleEntreprise", {CE(Acme2), CE(Acme), CE(Beta), CE(Acme2)},
       {CE(Acme), CE(Beta), CE(Acme2), CE(Acme2)}},
      {"TrierTableauDEntreprisesParRaisonSociale", "TKcSvcWCleEntreprise", {CE(Beta), CE(Acme2), CE(Beta), CE(Acme)},
       {CE(Acme), CE(Acme2), CE(Beta), CE(Beta)}},
      {"TrierTableauDeMaitresStageParCle", "TKcSvcWCleMaitreStage", {CM(Roy2), CM(Roy), CM(Roy2)},
       {CM(Roy), CM(Roy2), CM(Roy2)}},
      {"TrierTableauDeMaitresStageParNomPrenomEtEntreprise", "TKcSvcWCleMaitreStage",
       {CM(Roy), CM(Roy2), CM(Arnaud), CM(Roy)}, {CM(Arnaud), CM(Roy2), CM(Roy), CM(Roy)}},
      {"TrierTableauDeMaitresStageParEntreprise", "TKcSvcWCleMaitreStage", {CM(Roy), CM(Roy2), CM(Arnaud), CM(Roy)},
       {CM(Arnaud), CM(Roy2), CM(Roy), CM(Roy)}},
      {"TrierTableauDeStagesParCle", "TKcSvcWCleStage", {CS(StageAcme), CS(StageSeul), CS(StageAcme)},
       {CS(StageSeul), CS(StageAcme), CS(StageAcme)}},
      {"TrierTableauDeStagesParEntreprise", "TKcSvcWCleStage", {CS(StageAcme), CS(StageBeta), CS(StageSeul), CS(StageAcme)},
       {CS(StageSeul), CS(StageAcme), CS(StageAcme), CS(StageBeta)}},
      {"TrierTableauDeStagesParEtudiant", "TKcSvcWCleStage", {CS(StageAcme), CS(StageBeta), CS(StageSeul), CS(StageBeta)},
       {CS(StageSeul), CS(StageBeta), CS(StageBeta), CS(StageAcme)}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Operation);
    std::string entree = "[";
    for (const std::string& k : c.Entree) entree += k + " ";
    EXPECT_EQ(Soap(c.Operation, {{"ATableau", entree + "]"}}, c.TypeCle).Valeurs, c.Attendu);
    EXPECT_EQ(Soap(c.Operation, {{"ATableau", "[]"}}, c.TypeCle).Valeurs, kVideStages);
    EXPECT_NE(Soap(c.Operation, {{"ATableau", "[" + c.Entree[0] + " 9000]"}}, c.TypeCle).Faute.find("9000"),
              std::string::npos);
  }
}

TEST_F(TStagesSvcW, DeletionsNameUnknownKeysFirstThenTheRecordsTheServiceKept) {
  struct TCas {
    const char* Service;
    const char* Tableau;   // array operation
    const char* Unique;    // single-key operation
    const char* TypeCle;
    const char* Parametre;
    std::function<std::string(uint32_t)> Cle;
    TXiClientServeur_* Table;
    uint32_t A, B, C;
    std::string Invalides;  // the two-key message with 9004 and 9007
    std::string Refus2;     // with $1 and $2
    std::string Refus1;     // with $1
  };
  // Internships first: a record others name stays at the end (C).
  const std::vector<TCas> cas = {
      {"Stage", "SupprimerTableauDeStages", "SupprimerStage", "TKcSvcWCleStage", "AStage",
       [this](uint32_t n) { return CS(n); }, Racine->XiStage(), StageSeul, StageBeta, StageAcme,
       "Les clés de stages 9004 et 9007 ne sont pas valides.", "Impossible de supprimer les stages de clés $1 et $2.",
       "Impossible de supprimer le stage de clé $1."},
      {"MaitreDeStage", "SupprimerTableauDeMaitresStage", "SupprimerMaitreStage", "TKcSvcWCleMaitreStage",
       "AMaitreStage", [this](uint32_t n) { return CM(n); }, Racine->XiMaitreDeStage(), Roy, Arnaud, Roy2,
       "Les clés de maîtres de stage 9004 et 9007 ne sont pas valides.",
       "Impossible de supprimer les maîtres de stage de clés $1 et $2.",
       "Impossible de supprimer le maître de stage de clé $1."},
      {"Entreprise", "SupprimerTableauDEntreprises", "SupprimerEntreprise", "TKcSvcWCleEntreprise", "AEntreprise",
       [this](uint32_t n) { return CE(n); }, Racine->XiEntreprise(), Acme2, Beta, Acme,
       "Les clés d'entreprises 9004 et 9007 ne sont pas valides.",
       "Impossible de supprimer les entreprises de clés $1 et $2.", "Impossible de supprimer l'entreprise de clé $1."},
  };
  auto remplacer = [](std::string s, const std::string& a, const std::string& b = "") {
    s.replace(s.find("$1"), 2, a);
    if (const size_t p = s.find("$2"); p != std::string::npos) s.replace(p, 2, b);
    return s;
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Service);
    ASSERT_EQ(c.Table->NumeroDeIdent(9004), 0u);
    ASSERT_EQ(c.Table->NumeroDeIdent(9007), 0u);
    OublierAppels();
    Supprimes.clear();
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[]"}}, c.TypeCle).Faute, "");
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + c.Cle(c.A) + " 9004 9007]"}}, c.TypeCle).Faute, c.Invalides);
    EXPECT_TRUE(Appels().empty());
    EXPECT_TRUE(c.Table->ArticleExiste(c.A));

    NonSupprimables = {c.A, c.C};
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + c.Cle(c.C) + " " + c.Cle(c.B) + " " + c.Cle(c.A) + " " + c.Cle(c.C) + "]"}},
                   c.TypeCle)
                  .Faute,
              remplacer(c.Refus2, c.Cle(c.C), c.Cle(c.A)));
    ASSERT_EQ(Supprimes.size(), 1u);
    EXPECT_EQ(Supprimes[0], (std::vector<uint32_t>{c.C, c.B, c.A}));
    EXPECT_FALSE(c.Table->ArticleExiste(c.B));

    Refusees = {std::string(c.Service) + ".SupprimerTableau"};
    EXPECT_EQ(Soap(c.Unique, {{c.Parametre, c.Cle(c.A)}}).Faute, remplacer(c.Refus1, c.Cle(c.A)));
    Refusees.clear();
    NonSupprimables.clear();
    EXPECT_EQ(Soap(c.Unique, {{c.Parametre, c.Cle(c.A)}}).Faute, "");
    EXPECT_FALSE(c.Table->ArticleExiste(c.A));
  }
}
