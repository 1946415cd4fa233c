// The internships interface (companies, supervisors, internships) over a
// published base whose company, supervisor and internship services record
// every call and apply the changes to the base as the data server's
// broadcast would; some calls are refused on demand. Reads and changes go
// through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <type_traits>
#include <set>
#include <string>
#include <vector>

#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/Stages.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Stage_idl.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_stages {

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

// Records are inserted straight into the base tables, not through the recording services, so after
// SetUp the call lists are still empty and a test can check them without clearing first. The
// created numbers are chosen so that creation order, name order and company order differ, which
// lets the sort tests tell one index from another.
class TStagesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // Members, so that the names stay apart from those of other test units.
  static TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {},
                          const std::string& typeCle = "TKcSvcWCleEntreprise") {
    // The helper takes the key type before the operation, the reverse of this method's own order.
    // The type matters for calls that pass ATableau; calls with single keys keep the default even
    // when they concern supervisors or internships.
    return essai_svcw::AppelSoap("IKcSvcWStages", typeCle, operation, parties);
  }
  // Parentheses pick the count-and-character constructor; braces would be read as a list of
  // characters. Tests use it to land exactly on a limit or one above it, such as 30 and 31.
  static std::string Repeter(char c, size_t n) { return std::string(n, c); }

  // The parent runs first, then the services are registered, then programmed, then the records are
  // created. Records follow their references: students, companies, supervisors, internships,
  // because each creation stores the numbers returned by the ones before.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Entreprises = &Inscrire<IServiceEntreprise>();
    Maitres = &Inscrire<IServiceMaitreDeStage>();
    Stages = &Inscrire<IServiceStage>();
    // Has to follow the three registrations: it dereferences Entreprises, Maitres and Stages,
    // which are null until then.
    Programmer();

    // Zola is created before Abel, so Eleves[0] is Zola. The sort of internships by student
    // expects Zola's records first, which shows that it orders by the student's record and not by
    // name.
    for (const char* nom : {"Zola", "Abel"}) {
      TypeEleve e;
      Racine->XiEleve()->InitialiserArticle(e);
      e.Nom = nom;
      Eleves.push_back(Racine->XiEleve()->Creer(e));
    }
    // "Acme" and "ACME" differ only by case, and Beta sits between them in creation order. By key
    // the order is Acme, Beta, Acme2; by name it is Acme, Acme2, Beta.
    Acme = CreerEntreprise("Acme");
    Beta = CreerEntreprise("Beta");
    Acme2 = CreerEntreprise("ACME");
    // Roy and Roy2 share last and first name and differ only by company, so a lookup needs the
    // company to tell them apart. By key the order is Roy, Arnaud, Roy2; by name, first name and
    // company it is Arnaud, Roy2, Roy.
    Roy = CreerMaitre("Roy", "Luc", Beta);
    Arnaud = CreerMaitre("Arnaud", "", Acme);
    Roy2 = CreerMaitre("Roy", "Luc", Acme);
    // These cover the three shapes of an internship: neither company nor supervisor, both, and a
    // company alone. Zero in either field means that there is none.
    StageSeul = CreerStageDe(Eleves[0], 0, 0);
    StageBeta = CreerStageDe(Eleves[0], Beta, Roy);
    StageAcme = CreerStageDe(Eleves[1], Acme, 0);
  }

  // Each behaviour looks for its name in Refusees before it touches the base, so a refused call
  // leaves the records as they were. The lambdas capture the fixture and read Refusees when they
  // are called, which lets a test change the refusals long after SetUp.
  void Programmer() {
    Entreprises->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Entreprise.Creer")) throw Exception(kRefusService);
      // The new number goes back through the argument list: assigning to ANumeroCree fills the
      // output that the calling operation reads to build the key it returns.
      a.Valeur<uint32_t>("ANumeroCree") = CreerEntreprise(a.Valeur<std::string>("ANom"));
    };
    Maitres->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("MaitreDeStage.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerMaitre(a.Valeur<std::string>("ANom"), a.Valeur<std::string>("APrenoms"),
                                                      a.Valeur<uint32_t>("ANumeroEntreprise"));
    };
    // Both internship creations answer to the single refusal name "Stage.Creer", although the
    // calls are recorded under their own names, CreerStageEtudiant and
    // CreerStageEtudiantEntreprise.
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
  // Programs the array deletion of one service. The text nom is copied into the lambda because it
  // is a temporary made from a literal at the call, whereas table refers to the root's own table,
  // which outlives this method. The value of parametre is the name of the argument that holds the
  // numbers, and it differs from one service to another.
  void Suppression(TServiceEnregistreur& service, const std::string& nom, TXiClientServeur_& table,
                   const char* parametre) {
    service.Comportements["SupprimerTableau"] = [this, nom, &table, parametre](const TAppel& a) {
      if (Refusees.count(nom + ".SupprimerTableau")) throw Exception(kRefusService);
      // The deletion is built anew at each call, so it works with the NonSupprimables that the
      // test has set by then. It adds to Supprimes one list per call, with the numbers as they
      // were received, including those it then keeps.
      essai_traitements::SuppressionTableau(table, parametre, Supprimes, NonSupprimables)(a);
    };
  }

  uint32_t CreerEntreprise(const std::string& nom) {
    TypeEntreprise e;
    Racine->XiEntreprise()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEntreprise()->Creer(e);
  }
  // Neither the names nor the company are checked here, so the fixture can hold supervisors with
  // an empty first name, like Arnaud, or with the names of another one, like Roy2.
  uint32_t CreerMaitre(const std::string& nom, const std::string& prenom, uint32_t entreprise) {
    TypeMaitreDeStage m;
    Racine->XiMaitreDeStage()->InitialiserArticle(m);
    m.Nom = nom;
    m.Prenoms = prenom;
    m.NumeroEntreprise = entreprise;
    return Racine->XiMaitreDeStage()->Creer(m);
  }
  // Takes record numbers, not keys, and accepts 0 for the company and for the supervisor. The
  // programmed service behaviours use it too, so an internship created through SOAP and one
  // created by the fixture are stored the same way.
  uint32_t CreerStageDe(uint32_t eleve, uint32_t entreprise, uint32_t maitre) {
    TypeStage s;
    Racine->XiStage()->InitialiserArticle(s);
    s.NumeroEtudiant = eleve;
    s.NumeroEntreprise = entreprise;
    s.NumeroMaitreDeStage = maitre;
    return Racine->XiStage()->Creer(s);
  }
  // Services and tables work with record numbers, while SOAP callers see keys. These helpers turn
  // a number into the decimal text of its key, ready to go into a request or to be compared with a
  // returned value.
  std::string CE(uint32_t n) { return std::to_string(Racine->XiEntreprise()->IdentDeNumero(n)); }
  std::string CM(uint32_t n) { return std::to_string(Racine->XiMaitreDeStage()->IdentDeNumero(n)); }
  std::string CS(uint32_t n) { return std::to_string(Racine->XiStage()->IdentDeNumero(n)); }
  // Unlike the three helpers above, this one takes a position in Eleves and not a record number:
  // CEt(0) is Zola's key and CEt(1) is Abel's.
  std::string CEt(size_t i) { return std::to_string(Racine->XiEleve()->IdentDeNumero(Eleves[i])); }
  // The result is grouped by service, companies then supervisors then internships, and is
  // chronological only within one service. An internship call made before a supervisor call is
  // still listed after it, so expected lists have to be written in that order.
  Valeurs Appels() const {
    Valeurs v;
    for (const std::string& op : Entreprises->Appels) v.push_back("Entreprise." + op);
    for (const std::string& op : Maitres->Appels) v.push_back("MaitreDeStage." + op);
    for (const std::string& op : Stages->Appels) v.push_back("Stage." + op);
    return v;
  }
  // Clears only the recorded names. Supprimes, Refusees and the sets of refused records keep their
  // contents, so a test that goes through several cases resets those itself.
  void OublierAppels() {
    Entreprises->Appels.clear();
    Maitres->Appels.clear();
    Stages->Appels.clear();
  }

  TServiceEnregistreur* Entreprises = nullptr;
  TServiceEnregistreur* Maitres = nullptr;
  TServiceEnregistreur* Stages = nullptr;
  // Entries have the form "Service.Operation", such as "Stage.Creer". A refused call throws
  // kRefusService, yet it still appears in Appels.
  std::set<std::string> Refusees;
  // Record numbers, not keys, that the array deletion leaves in place without throwing. The web
  // operation has to notice by itself that they are still there.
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
  // This name and the next are complete operations, called as they stand. The other name fields
  // are fragments that the test joins into longer names.
  std::string Toutes;      // "ToutesLesEntreprises"
  std::string Nombre;      // "NombreEntreprises"
};

}  // namespace

TEST_F(TStagesSvcW, ValidityCountsAndListsOfEachEntity) {
  struct TCas {
    TEntiteStages E;
    std::vector<std::string> Tous;
  };
  // Tous lists the three keys in creation order, the order expected from the operation that
  // returns all of them. Its second key also serves as the valid key of the validity checks.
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
    // A valid key given twice around an unknown one and a zero. The valid list must give back both
    // copies and the invalid list must give 9000 then 0, so neither operation drops duplicates or
    // reorders its input.
    const std::string tableau = "[" + k + " 9000 0 " + k + "]";
    // The name is assembled from the fragments: for companies "Cles" + "Entreprises" +
    // "ValidesTableau" + "DEntreprises" gives ClesEntreprisesValidesTableauDEntreprises.
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "ValidesTableau" + c.E.Tableau, {{"ATableau", tableau}}, c.E.TypeCle).Valeurs,
              (Valeurs{k, k}));
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "InvalidesTableau" + c.E.Tableau, {{"ATableau", tableau}}, c.E.TypeCle).Valeurs,
              (Valeurs{"9000", "0"}));
    EXPECT_EQ(Soap("Cles" + c.E.Cles + "ValidesTableau" + c.E.Tableau, {{"ATableau", "[]"}}, c.E.TypeCle).Valeurs,
              kVideStages);
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, k}}).Valeurs, Valeurs{"true"});
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, "9000"}}).Valeurs, Valeurs{"false"});
    // Zero is an invalid key here, although the internship lookup accepts it as "no company" or
    // "no supervisor".
    EXPECT_EQ(Soap("Cle" + c.E.Singulier + "EstValide", {{c.E.Parametre, "0"}}).Valeurs, Valeurs{"false"});
    EXPECT_EQ(Soap(c.E.Nombre).Valeurs, Valeurs{"3"});
    EXPECT_EQ(Soap(c.E.Toutes).Valeurs, c.Tous);
  }
}

TEST_F(TStagesSvcW, CreationsCheckTheirTextsThenRejectAnyFailureWithTheirMessage) {
  // Three separate rules on the same text: not empty, no blank at either end, at most 30
  // characters. Each has its own message, and 31 characters is the shortest text that breaks the
  // last one.
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", ""}}).Faute,
            "La raison sociale d'une entreprise ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", "Acme "}}).Faute,
            "La raison sociale d'une entreprise ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", Repeter('r', 31)}}).Faute,
            "La raison sociale d'une entreprise ne doit pas dépasser 30 caractères.");
  // The company key 9000 is unknown as well, yet the fault is about the name. The texts are
  // therefore checked before the key is looked up, and the next call shows the same for the first
  // name.
  EXPECT_EQ(Soap("CreerMaitreStage", {{"ANom", ""}, {"APrenom", "A"}, {"AEntreprise", "9000"}}).Faute,
            "Un nom ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerMaitreStage", {{"ANom", "Roy"}, {"APrenom", Repeter('p', 31)}, {"AEntreprise", "9000"}}).Faute,
            "Un prénom ne doit pas dépasser 30 caractères.");
  EXPECT_TRUE(Appels().empty());

  // Exactly 30 characters must pass and be stored whole, which fixes the limit as inclusive.
  const TRetourSoap e = Soap("CreerEntreprise", {{"ARaisonSociale", Repeter('r', 30)}});
  // Stops the test on a fault, since the next statement reads the first returned value and would
  // throw if there were none.
  ASSERT_EQ(e.Faute, "");
  EXPECT_EQ(Racine->XiEntreprise()->Donnees(Racine->XiEntreprise()->NumeroDeIdent(std::stoul(e.Valeurs.at(0))))->Nom,
            Repeter('r', 30));
  // An empty first name is accepted where an empty last name is not. Neither this supervisor nor
  // the company it joins existed with these exact values, and Beta is checked in the stored record
  // to show that the key was turned into the right number.
  const TRetourSoap m = Soap("CreerMaitreStage", {{"ANom", "Roy"}, {"APrenom", ""}, {"AEntreprise", CE(Beta)}});
  ASSERT_EQ(m.Faute, "");
  const TypeMaitreDeStage* maitre =
      Racine->XiMaitreDeStage()->Donnees(Racine->XiMaitreDeStage()->NumeroDeIdent(std::stoul(m.Valeurs.at(0))));
  EXPECT_EQ(maitre->NumeroEntreprise, Beta);
  // With a company the web operation goes through CreerStageEtudiantEntreprise, and without one
  // through CreerStageEtudiant; the list of calls checked below tells the two apart.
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
  // Company 0 does not mean "none" in this operation. It is turned down like an unknown key, and
  // the message quotes both keys as the caller sent them.
  EXPECT_EQ(Soap("CreerStageAvecEntreprise", {{"AEtudiant", CEt(0)}, {"AEntreprise", "0"}}).Faute,
            "Impossible de créer le stage d'étudiant et entreprise de clé \"" + CEt(0) + "\" et \"0\"." + kRejet);
  // Unknown keys are found before the service is reached, so none of the three failed creations
  // left a call behind.
  EXPECT_TRUE(Appels().empty());
  // Here the text is valid and the service itself throws. The caller gets the creation's message
  // followed by the same rejection suffix as for an unknown key, and not the service's own text.
  Refusees = {"Entreprise.Creer"};
  EXPECT_EQ(Soap("CreerEntreprise", {{"ARaisonSociale", "Gamma"}}).Faute,
            "Impossible de créer l'entreprise de raison sociale \"Gamma\"." + std::string(kRejet));
}

TEST_F(TStagesSvcW, LookupsByNaturalKey) {
  // Both, in the name index's order (case ignored, ties by record number).
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", "acme"}}).Valeurs,
            (Valeurs{CE(Acme), CE(Acme2)}));
  // No match is a fault and not an empty array, and the name is quoted in it. The length rule
  // still applies to a search: the 31 characters below give the limit's message instead of this
  // one.
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", "Gamma"}}).Faute,
            "Aucune entreprise n'a pour raison sociale \"Gamma\".");
  EXPECT_EQ(Soap("AccederEntreprisesParRaisonSociale", {{"ARaisonSociale", Repeter('g', 31)}}).Faute,
            "La raison sociale d'une entreprise ne doit pas dépasser 30 caractères.");

  // Two supervisors are called Roy Luc; the company selects Roy2, who works for Acme, and not Roy,
  // who works for Beta.
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Roy"}, {"APrenom", "Luc"}, {"AEntreprise", CE(Acme)}})
                .Valeurs,
            Valeurs{CM(Roy2)});
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", CE(Acme)}})
                .Valeurs,
            Valeurs{CM(Arnaud)});
  // Beta is a valid company, but Arnaud works for Acme, so the keys pass and the search finds
  // nothing. The next call sends company 0 and fails earlier, on the key itself, because a
  // supervisor search does not take 0 as "none".
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", CE(Beta)}})
                .Faute,
            "Aucun maître de stage n'a pour nom, prénom et clé d'entreprise \"Arnaud\", \"\" et \"" + CE(Beta) + "\".");
  EXPECT_EQ(Soap("AccederMaitreStageParNomPrenomEtEntreprise",
                 {{"ANom", "Arnaud"}, {"APrenom", ""}, {"AEntreprise", "0"}})
                .Faute,
            "La clé d'entreprise 0 n'est pas valide.");

  // Gathers the three keys of an internship search. The student is required, while the company and
  // the supervisor may be "0" to mean that the internship has none.
  const auto stage = [&](const std::string& etudiant, const std::string& entreprise, const std::string& maitre) {
    return Soap("AccederStageParEtudiantEntrepriseEtMaitreStage",
                {{"AEtudiant", etudiant}, {"AEntreprise", entreprise}, {"AMaitreStage", maitre}});
  };
  // Zola has two internships. With "0" and "0" the search gives the one without company or
  // supervisor, and the next call needs both keys to reach the other.
  EXPECT_EQ(stage(CEt(0), "0", "0").Valeurs, Valeurs{CS(StageSeul)});
  EXPECT_EQ(stage(CEt(0), CE(Beta), CM(Roy)).Valeurs, Valeurs{CS(StageBeta)});
  EXPECT_EQ(stage(CEt(1), CE(Acme), "0").Valeurs, Valeurs{CS(StageAcme)});
  // Zero is matched exactly and is not a wildcard: Abel does have an internship, but at Acme, so
  // asking for one without a company finds nothing.
  EXPECT_EQ(stage(CEt(1), "0", "0").Faute, "Aucun stage n'a pour clés d'étudiant, entreprise et maître de stage \"" +
                                               CEt(1) + "\", \"0\" et \"0\".");
  // A key that is not zero must exist. The three calls from here put the bad key in turn in the
  // company, the supervisor and the student, and for the student even 0 is refused.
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
  // Most inputs repeat a key, and the copies must come out next to each other. By company name,
  // Beta, Acme2, Beta, Acme becomes Acme, Acme2, Beta, Beta: the two Acme names are equal without
  // case, so the record number decides. By company, internships without one come first, since
  // their number is 0: StageSeul, StageAcme twice, then StageBeta.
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
    // Each key is followed by a space, so the array ends with a space before its bracket; the
    // request is expected to read it as the same list.
    for (const std::string& k : c.Entree) entree += k + " ";
    EXPECT_EQ(Soap(c.Operation, {{"ATableau", entree + "]"}}, c.TypeCle).Valeurs, c.Attendu);
    EXPECT_EQ(Soap(c.Operation, {{"ATableau", "[]"}}, c.TypeCle).Valeurs, kVideStages);
    // One unknown key spoils the whole sort. Only the presence of 9000 in the fault is checked,
    // not its wording, so that a single line serves all the operations.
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
    // A function and not a ready-made text, because the same case needs the keys of three
    // different records. It hides which of CS, CM or CE applies.
    std::function<std::string(uint32_t)> Cle;
    TXiClientServeur_* Table;
    // The roles are fixed: B is deleted by the array call, A is kept by that call and then deleted
    // by the single-key operation, and C is kept to the end of the case.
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
  // Fills the expected message: "$1" must be there, as replacing at a position that was not found
  // would throw, while "$2" is replaced only when present. That lets the one-key and two-key
  // messages share the helper, with b left out for the first.
  auto remplacer = [](std::string s, const std::string& a, const std::string& b = "") {
    s.replace(s.find("$1"), 2, a);
    if (const size_t p = s.find("$2"); p != std::string::npos) s.replace(p, 2, b);
    return s;
  };
  // The cases depend on each other. After the internships only StageAcme is left, and it names
  // Acme without a supervisor, so Roy and Arnaud can go. Roy2 stays and names Acme. Beta and Acme2
  // are then no longer named by these records, and Acme, which is, takes the role C.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Service);
    // The expected messages contain 9004 and 9007 literally, so the case only makes sense while no
    // record has those keys.
    ASSERT_EQ(c.Table->NumeroDeIdent(9004), 0u);
    ASSERT_EQ(c.Table->NumeroDeIdent(9007), 0u);
    OublierAppels();
    Supprimes.clear();
    // An empty array succeeds and, as the check of the calls below shows, does not reach the
    // service.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[]"}}, c.TypeCle).Faute, "");
    // A valid key is sent with two unknown ones. The fault names both unknown keys, and the valid
    // record must still exist afterwards: nothing is deleted unless all the keys are known.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + c.Cle(c.A) + " 9004 9007]"}}, c.TypeCle).Faute, c.Invalides);
    EXPECT_TRUE(Appels().empty());
    EXPECT_TRUE(c.Table->ArticleExiste(c.A));

    NonSupprimables = {c.A, c.C};
    // The array sent is C, B, A, C. The service must receive C, B, A, with the repeated key
    // dropped and the order of first appearance kept. Only B disappears, so the message names C
    // then A, in the order sent and not in key order.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + c.Cle(c.C) + " " + c.Cle(c.B) + " " + c.Cle(c.A) + " " + c.Cle(c.C) + "]"}},
                   c.TypeCle)
                  .Faute,
              remplacer(c.Refus2, c.Cle(c.C), c.Cle(c.A)));
    // One call for the whole array, not one per key. The assertion also protects the access to the
    // first list just below.
    ASSERT_EQ(Supprimes.size(), 1u);
    EXPECT_EQ(Supprimes[0], (std::vector<uint32_t>{c.C, c.B, c.A}));
    // The fault does not undo what worked: B is gone although the operation reported C and A.
    EXPECT_FALSE(c.Table->ArticleExiste(c.B));

    // The single-key operation is stopped by refusing SupprimerTableau, which shows that it goes
    // through the array deletion of the service. Its message carries no rejection suffix, unlike
    // the failed creations.
    Refusees = {std::string(c.Service) + ".SupprimerTableau"};
    EXPECT_EQ(Soap(c.Unique, {{c.Parametre, c.Cle(c.A)}}).Faute, remplacer(c.Refus1, c.Cle(c.A)));
    // Both obstacles have to go: the refusal makes the call throw, and A is still among the
    // records that the deletion leaves in place.
    Refusees.clear();
    NonSupprimables.clear();
    EXPECT_EQ(Soap(c.Unique, {{c.Parametre, c.Cle(c.A)}}).Faute, "");
    EXPECT_FALSE(c.Table->ArticleExiste(c.A));
  }
}

// --- fields of companies and supervisors

namespace {

// The services also change the fields they are asked to, unless the
// operation (or, for internships, the internship) is refused; the reference
// lists create what they are asked to and record it in Creations.
class TChampsStagesSvcW : public TStagesSvcW {
 protected:
  // Adds to the parent's services a behaviour for each field that the tests change, and the
  // reference lists. The parent must have run before, since the pointers to the services and the
  // records come from it.
  void SetUp() override {
    TStagesSvcW::SetUp();
    // Gives a known value to the prefix that is read in place of an empty one, so that tests can
    // expect "+33" for records that store nothing.
    Racine->ParametresConfiguration()->SetIndicatifSMSDefaut("+33");
    Liste<IServiceLieu, TypeLieu>("Lieu", *Racine->XiLieu(), &TypeLieu::Libelle, "ALibelle", "Creer");
    Liste<IServicePays, TypePays>("Pays", *Racine->XiPays(), &TypePays::Nom, "ANom", "Creer");
    Liste<IServiceProvince, TypeProvince>("Province", *Racine->XiProvince(), &TypeProvince::Nom, "ANom", "Creer");
    Liste<IServiceCivilite, TypeCivilite>("Civilite", *Racine->XiCivilite(), &TypeCivilite::Nom, "ANom", "Creer");
    // Activities and functions are created by an operation called Ajouter, unlike the four lists
    // above, which use Creer.
    Liste<IServiceActiviteEntreprise, TypeActiviteEntreprise>("Activite", *Racine->XiActiviteEntreprise(),
                                                               &TypeActiviteEntreprise::Nom, "ANom", "Ajouter");
    Liste<IServiceFonctionDansEntreprise, TypeFonctionDansEntreprise>(
        "Fonction", *Racine->XiFonctionDansEntreprise(), &TypeFonctionDansEntreprise::Nom, "ANom", "Ajouter");
    // The accessor c is captured by copy: the list it comes from is a temporary that ends with the
    // loop, whereas the behaviours are called much later.
    for (const TChampTexte<TypeEntreprise>& c : ChampsTexteEntreprise())
      Changement<TypeEntreprise>(*Entreprises, "Entreprise", *Racine->XiEntreprise(), "ANumeroEntreprise", c.Operation,
                                 [c](TypeEntreprise& e, const TAppel& a) { c.Champ(e) = a.Valeur<std::string>(c.Parametre); });
    for (const TChampTexte<TypeMaitreDeStage>& c : ChampsTexteMaitre())
      Changement<TypeMaitreDeStage>(*Maitres, "MaitreDeStage", *Racine->XiMaitreDeStage(), "ANumeroMaitreDeStage",
                                    c.Operation, [c](TypeMaitreDeStage& m, const TAppel& a) {
                                      c.Champ(m) = a.Valeur<std::string>(c.Parametre);
                                    });
    // The explicit return type makes the lambda give a reference to the field; without it the
    // number would be copied and the lambda would not convert to the pointer that this method
    // takes.
    NumeroEntreprise("ModifierVille", "ANumeroVille", [](TypeEntreprise& e) -> uint32_t& { return e.Adresse.Ville; });
    NumeroEntreprise("ModifierPays", "ANumeroPays", [](TypeEntreprise& e) -> uint32_t& { return e.Adresse.NumeroPays; });
    NumeroEntreprise("ModifierProvince", "ANumeroProvince",
                     [](TypeEntreprise& e) -> uint32_t& { return e.Adresse.NumeroProvince; });
    NumeroEntreprise("ModifierActivite", "ANumeroActivite",
                     [](TypeEntreprise& e) -> uint32_t& { return e.NumeroActiviteEntreprise; });
    NumeroEntreprise("ModifierCiviliteResponsable", "ANumeroCiviliteResponsable",
                     [](TypeEntreprise& e) -> uint32_t& { return e.Responsable.NumeroCivilite; });
    NumeroEntreprise("ModifierFonctionResponsable", "ANumeroFonctionResponsable",
                     [](TypeEntreprise& e) -> uint32_t& { return e.Responsable.NumeroFonction; });
    NumeroEntreprise("ModifierProprietaire", "ANumeroProprietaire",
                     [](TypeEntreprise& e) -> uint32_t& { return e.Proprietaire; });
    NumeroMaitre("ModifierCivilite", "ANumeroCivilite", [](TypeMaitreDeStage& m) -> uint32_t& { return m.NumeroCivilite; });
    NumeroMaitre("ModifierFonction", "ANumeroFonction", [](TypeMaitreDeStage& m) -> uint32_t& { return m.NumeroFonction; });
    NumeroMaitre("ModifierEntreprise", "ANumeroEntreprise",
                 [](TypeMaitreDeStage& m) -> uint32_t& { return m.NumeroEntreprise; });
    NumeroMaitre("ModifierProprietaire", "ANumeroProprietaire",
                 [](TypeMaitreDeStage& m) -> uint32_t& { return m.Proprietaire; });
    // Refusal depends here on the internship and not on the operation, so a test can let some
    // internships move and stop at a chosen one. The number is checked before the record is read,
    // which leaves a refused internship unchanged.
    Stages->Comportements["ModifierEntreprise"] = [this](const TAppel& a) {
      const uint32_t stage = a.Valeur<uint32_t>("ANumeroStage");
      if (StagesRefuses.count(stage)) throw Exception(kRefusService);
      TypeStage s;
      Racine->XiStage()->LireArticleExistant(stage, s);
      s.NumeroEntreprise = a.Valeur<uint32_t>("ANumeroEntreprise");
      Racine->XiStage()->Modifier(stage, s);
    };
  }
  // The connected-user extension and the distribution country live outside the fixture and would
  // outlast the test. A country left behind would change the length accepted for an APE in the
  // tests that follow. Both are put back after each test, whether or not it changed them.
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DefinirPaysDistribution(PaysAvant);
    TStagesSvcW::TearDown();
  }

  template <class T>
  struct TChampTexte {
    std::string Operation;  // of the business service
    std::string Parametre;
    // Returns a reference into the record it is given, so assigning to the result changes that
    // record.
    std::function<std::string&(T&)> Champ;
  };
  // Pairs each operation of the business service with its argument and the field it changes. The
  // names are the service's and not those of the web interface: ModifierNom is what
  // ModifierRaisonSocialeEntreprise ends up calling. Each lambda states its reference return type,
  // since otherwise it would return a copy and the change would be lost.
  static std::vector<TChampTexte<TypeEntreprise>> ChampsTexteEntreprise() {
    using E = TypeEntreprise;
    return {{"ModifierNom", "ANom", [](E& e) -> std::string& { return e.Nom; }},
            {"ModifierAdresse1", "AAdresse1", [](E& e) -> std::string& { return e.Adresse.Adresse1; }},
            {"ModifierAdresse2", "AAdresse2", [](E& e) -> std::string& { return e.Adresse.Adresse2; }},
            {"ModifierAdresse3", "AAdresse3", [](E& e) -> std::string& { return e.Adresse.Adresse3; }},
            {"ModifierAdresse4", "AAdresse4", [](E& e) -> std::string& { return e.Adresse.Adresse4; }},
            {"ModifierCodePostal", "ACodePostal", [](E& e) -> std::string& { return e.Adresse.CodePostal; }},
            {"ModifierTelephoneFixe", "ATelephoneFixe", [](E& e) -> std::string& { return e.TelephoneFixe; }},
            {"ModifierTelephonePortableNumero", "ATelephonePortableNumero",
             [](E& e) -> std::string& { return e.TelephonePortable.Numero; }},
            {"ModifierTelephonePortableIndicatif", "ATelephonePortableIndicatif",
             [](E& e) -> std::string& { return e.TelephonePortable.Indicatif; }},
            {"ModifierFax", "AFax", [](E& e) -> std::string& { return e.Fax; }},
            {"ModifierAPE", "AAPE", [](E& e) -> std::string& { return e.APE; }},
            {"ModifierNomResponsable", "ANomResponsable", [](E& e) -> std::string& { return e.Responsable.Nom; }},
            {"ModifierPrenomsResponsable", "APrenomsResponsable",
             [](E& e) -> std::string& { return e.Responsable.Prenoms; }},
            {"ModifierEmailResponsable", "AEmailResponsable", [](E& e) -> std::string& { return e.Responsable.Email; }},
            {"ModifierTelephoneFixeResponsable", "ATelephoneFixeResponsable",
             [](E& e) -> std::string& { return e.Responsable.TelephoneFixe; }},
            {"ModifierTelephonePortableNumeroResponsable", "ATelephonePortableNumeroResponsable",
             [](E& e) -> std::string& { return e.Responsable.TelephonePortable.Numero; }},
            {"ModifierTelephonePortableIndicatifResponsable", "ATelephonePortableIndicatifResponsable",
             [](E& e) -> std::string& { return e.Responsable.TelephonePortable.Indicatif; }},
            {"ModifierFaxResponsable", "AFaxResponsable", [](E& e) -> std::string& { return e.Responsable.Fax; }}};
  }
  // Supervisors have their own short table because the fields sit directly in the record, while a
  // company keeps its representative's in a nested one.
  static std::vector<TChampTexte<TypeMaitreDeStage>> ChampsTexteMaitre() {
    using M = TypeMaitreDeStage;
    return {{"ModifierNom", "ANom", [](M& m) -> std::string& { return m.Nom; }},
            {"ModifierPrenoms", "APrenoms", [](M& m) -> std::string& { return m.Prenoms; }},
            {"ModifierEmail", "AEmail", [](M& m) -> std::string& { return m.Email; }},
            {"ModifierTelephoneFixe", "ATelephoneFixe", [](M& m) -> std::string& { return m.TelephoneFixe; }},
            {"ModifierTelephonePortableNumero", "ATelephonePortableNumero",
             [](M& m) -> std::string& { return m.TelephonePortable.Numero; }},
            {"ModifierTelephonePortableIndicatif", "ATelephonePortableIndicatif",
             [](M& m) -> std::string& { return m.TelephonePortable.Indicatif; }},
            {"ModifierFax", "AFax", [](M& m) -> std::string& { return m.Fax; }}};
  }

  // Programs one operation as read, change one field, write back, so the other fields keep their
  // values. A refusal throws before the read. The text numero names the argument with the record
  // number, and changer takes the new value from the call. Callers name T explicitly, as a lambda
  // passed for a std::function gives the compiler nothing to deduce it from.
  template <class T>
  void Changement(TServiceEnregistreur& service, const std::string& nom, TXiClientServeur<T>& table,
                  const char* numero, const std::string& operation, std::function<void(T&, const TAppel&)> changer) {
    service.Comportements[operation] = [this, nom, &table, numero, operation, changer](const TAppel& a) {
      if (Refusees.count(nom + "." + operation)) throw Exception(kRefusService);
      const uint32_t n = a.Valeur<uint32_t>(numero);
      T t;
      table.LireArticleExistant(n, t);
      changer(t, a);
      table.Modifier(n, t);
    };
  }
  // Takes a plain function pointer, so the lambda passed must not capture anything. The pointer
  // and the argument name are copied into the behaviour, and the name has to be a literal or
  // another text that lasts as long.
  void NumeroEntreprise(const std::string& operation, const char* parametre, uint32_t& (*champ)(TypeEntreprise&)) {
    Changement<TypeEntreprise>(*Entreprises, "Entreprise", *Racine->XiEntreprise(), "ANumeroEntreprise", operation,
                               [=](TypeEntreprise& e, const TAppel& a) { champ(e) = a.Valeur<uint32_t>(parametre); });
  }
  void NumeroMaitre(const std::string& operation, const char* parametre, uint32_t& (*champ)(TypeMaitreDeStage&)) {
    Changement<TypeMaitreDeStage>(*Maitres, "MaitreDeStage", *Racine->XiMaitreDeStage(), "ANumeroMaitreDeStage",
                                  operation,
                                  [=](TypeMaitreDeStage& m, const TAppel& a) { champ(m) = a.Valeur<uint32_t>(parametre); });
  }
  // The list's creation records its arguments and adds the entry.
  template <class I, class T, class Table>
  void Liste(const std::string& nom, Table& table, std::string T::*champ, const char* texte, const std::string& op) {
    // Refusees and Creations are handed to the shared helper, so the lists obey the same refusals
    // as the other services and all their creations end up in one list, in the order they were
    // made.
    essai_svcw::ProgrammerCreationListe<T>(Inscrire<I>(), op, nom, table, champ, texte, Refusees, Creations);
  }

  // Returns a copy, so a test can keep the state before a call and compare it with the state
  // after. The record must exist: Donnees gives null for a deleted one, and the result is
  // dereferenced unchecked.
  TypeEntreprise E(uint32_t n) { return *Racine->XiEntreprise()->Donnees(n); }
  TypeMaitreDeStage M(uint32_t n) { return *Racine->XiMaitreDeStage()->Donnees(n); }
  uint32_t EntrepriseDe(uint32_t stage) { return Racine->XiStage()->Donnees(stage)->NumeroEntreprise; }

  // One text per entry created, the list's name and then the arguments, as in
  // "Pays:France|France|". A refused creation adds nothing.
  Valeurs Creations;
  // Internship record numbers whose change of company throws; other internships are still changed.
  std::set<uint32_t> StagesRefuses;
  // Read when the fixture is constructed, before a test can set another country, so TearDown
  // restores the value that was in force beforehand.
  TypePaysDistribution PaysAvant = PaysDistribution();
};

// Puts the limit in place of %d, so that a message is written once in the table and the number is
// stated once per case.
std::string AvecMaximumStages(const std::string& message, int maximum) { return Format(message, {maximum}); }

}  // namespace

// Each text field of a company and of a supervisor: the check at the limit
// and one above, a refused change with the caller's key, and the stored
// value that calls nothing even when the service would refuse.
TEST_F(TChampsStagesSvcW, TextFieldsCheckTheirLimitThenChangeOrRejectWithTheirMessage) {
  // Operation has the form "Service.Operation", which is both what Appels returns and what
  // Refusees expects, so one text serves for the two. The names in Lire, Modifier and Tableau
  // belong to the web interface.
  struct TCas {
    std::string Lire, Modifier, Tableau, Parametre, Operation;
    bool Maitre;
    int Maximum;
    std::string MessageLongueur;  // %d: the maximum
    std::string Echec;            // %d: the key
  };
  const std::string tel = "Un numéro de téléphone ne doit pas dépasser %d caractères.";
  const std::string adr = "Une adresse doit pas dépasser %d caractères.";
  // Endings shared by the failure messages. Each keeps a %d that is filled with the key the caller
  // sent, not with the record number.
  const std::string de = " de l'entreprise de clé %d.";
  const std::string du = " du responsable de l'entreprise de clé %d.";
  const std::string dm = " du maître de stage de clé %d.";
  const std::vector<TCas> cas = {
      {"RaisonSocialeEntreprise", "ModifierRaisonSocialeEntreprise", "RaisonsSocialesTableauDEntreprises",
       "ARaisonSociale", "Entreprise.ModifierNom", false, 30,
       "La raison sociale d'une entreprise ne doit pas dépasser %d caractères.",
       "Impossible de modifier la raison sociale" + de},
      {"Adresse1Entreprise", "ModifierAdresse1Entreprise", "Adresses1TableauDEntreprises", "AAdresse1",
       "Entreprise.ModifierAdresse1", false, 32, adr, "Impossible de modifier l'adresse1" + de},
      {"Adresse2Entreprise", "ModifierAdresse2Entreprise", "Adresses2TableauDEntreprises", "AAdresse2",
       "Entreprise.ModifierAdresse2", false, 32, adr, "Impossible de modifier l'adresse2" + de},
      {"Adresse3Entreprise", "ModifierAdresse3Entreprise", "Adresses3TableauDEntreprises", "AAdresse3",
       "Entreprise.ModifierAdresse3", false, 32, adr, "Impossible de modifier l'adresse3" + de},
      {"Adresse4Entreprise", "ModifierAdresse4Entreprise", "Adresses4TableauDEntreprises", "AAdresse4",
       "Entreprise.ModifierAdresse4", false, 32, adr, "Impossible de modifier l'adresse4" + de},
      {"CodePostalEntreprise", "ModifierCodePostalEntreprise", "CodesPostauxTableauDEntreprises", "ACodePostal",
       "Entreprise.ModifierCodePostal", false, 8, "Le code postal d'une entreprise ne doit pas dépasser %d caractères.",
       "Impossible de modifier le code postal" + de},
      {"TelephoneFixeEntreprise", "ModifierTelephoneFixeEntreprise", "TelephonesFixesTableauDEntreprises",
       "ATelephoneFixe", "Entreprise.ModifierTelephoneFixe", false, 20, tel,
       "Impossible de modifier le téléphone fixe" + de},
      {"TelephonePortableEntreprise", "ModifierTelephonePortableEntreprise", "TelephonesPortablesTableauDEntreprises",
       "ATelephonePortable", "Entreprise.ModifierTelephonePortableNumero", false, 20, tel,
       "Impossible de modifier le téléphone portable" + de},
      {"IndicatifTelephonePortableEntreprise", "ModifierIndicatifTelephonePortableEntreprise",
       "IndicatifsTelephonesPortablesTableauDEntreprises", "AIndicatif",
       "Entreprise.ModifierTelephonePortableIndicatif", false, 20,
       "L'indicatif téléphonique d'une entreprise ne doit pas dépasser %d caractères.",
       "Impossible de modifier l'indicatif du téléphone portable" + de},
      {"FaxEntreprise", "ModifierFaxEntreprise", "FaxTableauDEntreprises", "AFax", "Entreprise.ModifierFax", false, 20,
       tel, "Impossible de modifier le fax" + de},
      {"APEEntreprise", "ModifierAPEEntreprise", "APETableauDEntreprises", "AAPE", "Entreprise.ModifierAPE", false, 5,
       "Une APE ne doit pas dépasser %d caractères.", "Impossible de modifier l'APE" + de},
      {"NomResponsableEntreprise", "ModifierNomResponsableEntreprise", "NomsResponsablesTableauDEntreprises", "ANom",
       "Entreprise.ModifierNomResponsable", false, 30, "Un nom ne doit pas dépasser %d caractères.",
       "Impossible de modifier le nom" + du},
      {"PrenomResponsableEntreprise", "ModifierPrenomResponsableEntreprise", "PrenomsResponsablesTableauDEntreprises",
       "APrenom", "Entreprise.ModifierPrenomsResponsable", false, 30, "Un prénom ne doit pas dépasser %d caractères.",
       "Impossible de modifier le prénom" + du},
      {"EMailResponsableEntreprise", "ModifierEMailResponsableEntreprise", "EMailsResponsablesTableauDEntreprises",
       "AEMail", "Entreprise.ModifierEmailResponsable", false, 100,
       "L'e-mail d'un responsable d'entreprise ne doit pas dépasser %d caractères.",
       "Impossible de modifier l'e-mail" + du},
      {"TelephoneFixeResponsableEntreprise", "ModifierTelephoneFixeResponsableEntreprise",
       "TelephonesFixesResponsablesTableauDEntreprises", "ATelephoneFixe", "Entreprise.ModifierTelephoneFixeResponsable",
       false, 20, tel, "Impossible de modifier le téléphone fixe" + du},
      {"TelephonePortableResponsableEntreprise", "ModifierTelephonePortableResponsableEntreprise",
       "TelephonesPortablesResponsablesTableauDEntreprises", "ATelephonePortable",
       "Entreprise.ModifierTelephonePortableNumeroResponsable", false, 20, tel,
       "Impossible de modifier le téléphone portable" + du},
      {"IndicatifTelephonePortableResponsableEntreprise", "ModifierIndicatifTelephonePortableResponsableEntreprise",
       "IndicatifsTelephonesPortablesResponsablesTableauDEntreprises", "AIndicatif",
       "Entreprise.ModifierTelephonePortableIndicatifResponsable", false, 20,
       "L'indicatif téléphonique d'un responsable de l'entreprise ne doit pas dépasser %d caractères.",
       "Impossible de modifier l'indicatif du téléphone portable" + du},
      {"FaxResponsableEntreprise", "ModifierFaxResponsableEntreprise", "FaxResponsablesTableauDEntreprises", "AFax",
       "Entreprise.ModifierFaxResponsable", false, 20, tel, "Impossible de modifier le fax" + du},
      {"NomMaitreStage", "ModifierNomMaitreStage", "NomsTableauDeMaitresStage", "ANom", "MaitreDeStage.ModifierNom",
       true, 30, "Un nom ne doit pas dépasser %d caractères.", "Impossible de modifier le nom" + dm},
      {"PrenomMaitreStage", "ModifierPrenomMaitreStage", "PrenomsTableauDeMaitresStage", "APrenom",
       "MaitreDeStage.ModifierPrenoms", true, 30, "Un prénom ne doit pas dépasser %d caractères.",
       "Impossible de modifier le prénom" + dm},
      {"EMailMaitreStage", "ModifierEMailMaitreStage", "EMailsTableauDeMaitresStage", "AEMail",
       "MaitreDeStage.ModifierEmail", true, 100, "L'e-mail d'un maître de stage ne doit pas dépasser %d caractères.",
       "Impossible de modifier l'e-mail" + dm},
      {"TelephoneFixeMaitreStage", "ModifierTelephoneFixeMaitreStage", "TelephonesFixesTableauDeMaitresStage",
       "ATelephoneFixe", "MaitreDeStage.ModifierTelephoneFixe", true, 20, tel,
       "Impossible de modifier le téléphone fixe" + dm},
      {"TelephonePortableMaitreStage", "ModifierTelephonePortableMaitreStage", "TelephonesPortablesTableauDeMaitresStage",
       "ATelephonePortable", "MaitreDeStage.ModifierTelephonePortableNumero", true, 20, tel,
       "Impossible de modifier le téléphone portable" + dm},
      {"IndicatifTelephonePortableMaitreStage", "ModifierIndicatifTelephonePortableMaitreStage",
       "IndicatifsTelephonesPortablesTableauDeMaitresStage", "AIndicatif",
       "MaitreDeStage.ModifierTelephonePortableIndicatif", true, 20,
       "L'indicatif téléphonique d'un maître de stage ne doit pas dépasser %d caractères.",
       "Impossible de modifier l'indicatif du téléphone portable" + dm},
      {"FaxMaitreStage", "ModifierFaxMaitreStage", "FaxTableauDeMaitresStage", "AFax", "MaitreDeStage.ModifierFax",
       true, 20, tel, "Impossible de modifier le fax" + dm},
  };
  // The APE case expects a limit of 5, which holds for this country; the limit depends on it, so
  // it is set and not left to the surroundings.
  DefinirPaysDistribution(TypePaysDistribution::FRANCE);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Modifier);
    const std::string k = c.Maitre ? CM(Roy) : CE(Beta);
    const std::string p = c.Maitre ? "AMaitreStage" : "AEntreprise";
    const std::string typeCle = c.Maitre ? "TKcSvcWCleMaitreStage" : "TKcSvcWCleEntreprise";
    // A text of exactly the maximum length. With one more character it must be refused, and as it
    // stands it must be stored.
    const std::string juste(c.Maximum, 'x');
    OublierAppels();
    EXPECT_EQ(Soap(c.Modifier, {{p, k}, {c.Parametre, juste + "x"}}).Faute, AvecMaximumStages(c.MessageLongueur, c.Maximum));
    // The length is checked before the service is called, so the text that is too long leaves no
    // trace.
    EXPECT_TRUE(Appels().empty());
    ASSERT_EQ(Soap(c.Modifier, {{p, k}, {c.Parametre, juste}}).Faute, "");
    // One change makes exactly one call, to the operation of this field and to no other.
    EXPECT_EQ(Appels(), Valeurs{c.Operation});
    EXPECT_EQ(Soap(c.Lire, {{p, k}}).Valeurs, Valeurs{juste});
    // The same key twice must give the value twice: array reads answer position by position,
    // without merging duplicates.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + k + " " + k + "]"}}, typeCle).Valeurs, (Valeurs{juste, juste}));
    // Refused: the field's message with the caller's key; the stored value
    // itself calls nothing.
    Refusees = {c.Operation};
    OublierAppels();
    // "y" differs from the stored text, so the service is really called and throws. The key is
    // converted to a number because the message has %d where it goes.
    EXPECT_EQ(Soap(c.Modifier, {{p, k}, {c.Parametre, "y"}}).Faute, Format(c.Echec, {std::stoi(k)}) + kRejet);
    // The operation is still refused at this point, yet sending the stored value succeeds: the
    // comparison comes before the call.
    EXPECT_EQ(Soap(c.Modifier, {{p, k}, {c.Parametre, juste}}).Faute, "");
    // The single entry belongs to the refused "y"; a call is recorded even when it throws, and the
    // unchanged value added none.
    EXPECT_EQ(Appels(), Valeurs{c.Operation});
    EXPECT_EQ(Soap(c.Lire, {{p, k}}).Valeurs, Valeurs{juste});
    Refusees.clear();
    // An invalid key: its message before the check.
    EXPECT_EQ(Soap(c.Modifier, {{p, "9000"}, {c.Parametre, juste + "x"}}).Faute,
              c.Maitre ? "La clé de maître de stage 9000 n'est pas valide." : "La clé d'entreprise 9000 n'est pas valide.");
  }
}

TEST_F(TChampsStagesSvcW, APELimitFollowsTheDistributionCountryAndPrefixesDefaultToTheSMSOne) {
  const std::string k = CE(Acme);
  for (auto [pays, maximum] : {std::pair{TypePaysDistribution::FRANCE, 5}, std::pair{TypePaysDistribution::ITALIE, 11},
                               std::pair{TypePaysDistribution::BELGIQUE, 5}}) {
    SCOPED_TRACE(maximum);
    DefinirPaysDistribution(pays);
    // One character above the limit of the country: 6 for France and Belgium, 12 for Italy. The
    // limit is thus read at each call and not fixed once.
    EXPECT_EQ(Soap("ModifierAPEEntreprise", {{"AEntreprise", k}, {"AAPE", std::string(maximum + 1, 'a')}}).Faute,
              AvecMaximumStages("Une APE ne doit pas dépasser %d caractères.", maximum));
    // The lengths stored go from 5 to 11 and back to 5, so each value differs from the one before
    // it and the change is really made each time.
    EXPECT_EQ(Soap("ModifierAPEEntreprise", {{"AEntreprise", k}, {"AAPE", std::string(maximum, 'a')}}).Faute, "");
    EXPECT_EQ(E(Acme).APE, std::string(maximum, 'a'));
  }

  // An empty prefix reads as the configuration's; storing that one calls
  // the service, since the stored text is empty.
  for (const std::string& champ : {"IndicatifTelephonePortableEntreprise", "IndicatifTelephonePortableResponsableEntreprise"}) {
    SCOPED_TRACE(champ);
    EXPECT_EQ(Soap(champ, {{"AEntreprise", CE(Beta)}}).Valeurs, Valeurs{"+33"});
    OublierAppels();
    ASSERT_EQ(Soap("Modifier" + champ, {{"AEntreprise", CE(Beta)}, {"AIndicatif", "+33"}}).Faute, "");
    EXPECT_EQ(Appels().size(), 1u);
  }
  // Read from the record itself and not through the service, because the web read would answer
  // "+33" even if the field had stayed empty.
  EXPECT_EQ(E(Beta).TelephonePortable.Indicatif, "+33");
  EXPECT_EQ(E(Beta).Responsable.TelephonePortable.Indicatif, "+33");
  // The array read also replaces an empty prefix with the configured one; nothing has been stored
  // for Roy.
  EXPECT_EQ(Soap("IndicatifsTelephonesPortablesTableauDeMaitresStage", {{"ATableau", "[" + CM(Roy) + "]"}},
                 "TKcSvcWCleMaitreStage")
                .Valeurs,
            Valeurs{"+33"});

  // The blank checks come before any call.
  OublierAppels();
  // The rule is tried with a blank in front here and with one at the end just below, since both
  // ends count.
  EXPECT_EQ(Soap("ModifierEMailResponsableEntreprise", {{"AEntreprise", k}, {"AEMail", " a@b"}}).Faute,
            "L'e-mail d'un responsable d'entreprise ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(Soap("ModifierEMailMaitreStage", {{"AMaitreStage", CM(Roy)}, {"AEMail", "a@b "}}).Faute,
            "L'e-mail d'un maître de stage ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(Soap("ModifierRaisonSocialeEntreprise", {{"AEntreprise", k}, {"ARaisonSociale", ""}}).Faute,
            "La raison sociale d'une entreprise ne doit pas être vide.");
  EXPECT_EQ(Soap("ModifierNomMaitreStage", {{"AMaitreStage", CM(Roy)}, {"ANom", ""}}).Faute,
            "Un nom ne doit pas être vide.");
  EXPECT_EQ(Soap("ModifierPrenomMaitreStage", {{"AMaitreStage", CM(Roy)}, {"APrenom", " Luc"}}).Faute,
            "Un prénom ne doit pas commencer ni finir par un espace.");
  EXPECT_TRUE(Appels().empty());
  // An empty first name passes.
  EXPECT_EQ(Soap("ModifierPrenomMaitreStage", {{"AMaitreStage", CM(Roy)}, {"APrenom", ""}}).Faute, "");
  EXPECT_EQ(M(Roy).Prenoms, "");
}

TEST_F(TChampsStagesSvcW, ReferenceFieldsFindOrCreateTheirEntryByName) {
  const std::string k = CE(Acme);
  // Works on Acme throughout and returns only the fault, so an empty text means that the change
  // was accepted.
  auto modifier = [&](const std::string& op, const std::string& parametre, const std::string& valeur) {
    return Soap(op, {{"AEntreprise", k}, {parametre, valeur}}).Faute;
  };
  // Reads one field of Acme back as text. at(0) throws if the call gave no value, so a fault shows
  // up at once instead of passing for an empty name.
  auto lire = [&](const std::string& op) { return Soap(op, {{"AEntreprise", k}}).Valeurs.at(0); };

  // A new city without country, a new country named after itself.
  ASSERT_EQ(modifier("ModifierVilleEntreprise", "AVille", "Lyon"), "");
  ASSERT_EQ(modifier("ModifierPaysEntreprise", "APays", "France"), "");
  ASSERT_EQ(modifier("ModifierProvinceEntreprise", "AProvince", "Rhône"), "");
  EXPECT_EQ(Creations, (Valeurs{"Lieu:Lyon|0", "Pays:France|France|", "Province:Rhône"}));
  EXPECT_EQ(lire("VilleEntreprise"), "Lyon");
  EXPECT_EQ(lire("PaysEntreprise"), "France");
  EXPECT_EQ(lire("ProvinceEntreprise"), "Rhône");
  // The same names again: nothing created, nothing called.
  OublierAppels();
  Creations.clear();
  ASSERT_EQ(modifier("ModifierVilleEntreprise", "AVille", "Lyon"), "");
  ASSERT_EQ(modifier("ModifierPaysEntreprise", "APays", "France"), "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_TRUE(Creations.empty());
  // Empty: removed.
  for (auto [op, parametre, lecture] : {std::tuple{"ModifierVilleEntreprise", "AVille", "VilleEntreprise"},
                                        std::tuple{"ModifierPaysEntreprise", "APays", "PaysEntreprise"},
                                        std::tuple{"ModifierProvinceEntreprise", "AProvince", "ProvinceEntreprise"}}) {
    SCOPED_TRACE(op);
    ASSERT_EQ(modifier(op, parametre, ""), "");
    EXPECT_EQ(lire(lecture), "");
  }
  // The reads above would give "" for a missing entry too, so the stored numbers are checked:
  // emptying the name sets the reference to 0.
  EXPECT_EQ(E(Acme).Adresse.Ville, 0u);
  EXPECT_EQ(E(Acme).Adresse.NumeroPays, 0u);
  EXPECT_EQ(E(Acme).Adresse.NumeroProvince, 0u);
  // An empty name is treated as a removal and is not searched for or created in the lists.
  EXPECT_TRUE(Creations.empty());

  // An existing activity is reused.
  TypeActiviteEntreprise activite{};
  activite.Nom = "Chimie";
  // Added straight to the table, not through the service, so Creations stays empty and a later
  // entry there could only come from the web operation.
  const uint32_t chimie = Racine->XiActiviteEntreprise()->Creer(activite);
  ASSERT_EQ(modifier("ModifierActiviteEntreprise", "AActivite", "Chimie"), "");
  EXPECT_EQ(E(Acme).NumeroActiviteEntreprise, chimie);
  EXPECT_TRUE(Creations.empty());
  EXPECT_EQ(lire("ActiviteEntreprise"), "Chimie");

  // A function created for a supervisor is found for a representative.
  ASSERT_EQ(Soap("ModifierFonctionMaitreStage", {{"AMaitreStage", CM(Roy)}, {"AFonction", "Directeur"}}).Faute, "");
  EXPECT_EQ(Creations, Valeurs{"Fonction:Directeur"});
  ASSERT_EQ(modifier("ModifierFonctionResponsableEntreprise", "AFonctionResponsable", "Directeur"), "");
  // Still a single creation: representatives and supervisors share the list of functions, and the
  // number check below confirms that both point to the same entry.
  EXPECT_EQ(Creations, Valeurs{"Fonction:Directeur"});
  EXPECT_EQ(E(Acme).Responsable.NumeroFonction, M(Roy).NumeroFonction);
  EXPECT_EQ(lire("FonctionResponsableEntreprise"), "Directeur");
  EXPECT_EQ(Soap("FonctionMaitreStage", {{"AMaitreStage", CM(Roy)}}).Valeurs, Valeurs{"Directeur"});
  ASSERT_EQ(Soap("ModifierCiviliteMaitreStage", {{"AMaitreStage", CM(Roy)}, {"ACivilite", "M."}}).Faute, "");
  ASSERT_EQ(modifier("ModifierCiviliteResponsableEntreprise", "ACivilite", "M."), "");
  // The title was asked for twice, for Roy and then for Acme's representative, but created once,
  // so they share that list as well.
  EXPECT_EQ(Creations, (Valeurs{"Fonction:Directeur", "Civilite:M."}));
  EXPECT_EQ(lire("CiviliteResponsableEntreprise"), "M.");
  // Arnaud has no title, and the array keeps an empty text in his place, so that the results stay
  // aligned with the keys sent.
  EXPECT_EQ(Soap("CivilitesTableauDeMaitresStage", {{"ATableau", "[" + CM(Roy) + " " + CM(Arnaud) + "]"}},
                 "TKcSvcWCleMaitreStage")
                .Valeurs,
            (Valeurs{"M.", ""}));

  // The checks, then each creation's failure; the company stays unchanged.
  struct TCas {
    std::string Operation, Parametre, Valeur, Faute;
    bool Maitre = false;
  };
  const std::string k2 = CM(Roy);
  // The first group breaks a text rule: 31 characters where 30 are allowed, 26 for a title, whose
  // limit is 25, or a blank at one end. The second group has acceptable names that are not in
  // their lists, so a creation is tried and fails. Messages are compared exactly, spaces included,
  // and the one for a function differs between a representative and a supervisor.
  const std::vector<TCas> refus = {
      {"ModifierVilleEntreprise", "AVille", std::string(31, 'v'), "La ville d'une entreprise ne doit pas dépasser 30 caractères."},
      {"ModifierPaysEntreprise", "APays", std::string(31, 'p'), "Un pays ne doit pas dépasser 30 caractères."},
      {"ModifierProvinceEntreprise", "AProvince", std::string(31, 'p'), "Une province ne doit pas dépasser 30 caractères."},
      {"ModifierActiviteEntreprise", "AActivite", " Chimie",
       "L'activité d'une entreprise ne doit pas commencer ni finir par un espace."},
      {"ModifierActiviteEntreprise", "AActivite", std::string(31, 'a'),
       "L'activité d'une entreprise ne doit pas dépasser 30 caractères."},
      {"ModifierCiviliteResponsableEntreprise", "ACivilite", "M. ",
       "La civilité d'un responsable d'entreprise ne doit pas commencer ni finir par un espace."},
      {"ModifierCiviliteResponsableEntreprise", "ACivilite", std::string(26, 'c'),
       "La civilité d'un responsable d'entreprise ne doit pas dépasser 25 caractères."},
      {"ModifierFonctionResponsableEntreprise", "AFonctionResponsable", std::string(31, 'f'),
       "La fonction d'un responsable d'entreprise ne doit pas dépasser 30 caractères."},
      {"ModifierFonctionResponsableEntreprise", "AFonctionResponsable", " f",
       "La fonction d'un responsable d'entreprise ne doit pas commencer ni finir par un espace."},
      {"ModifierCiviliteMaitreStage", "ACivilite", std::string(26, 'c'),
       "La civilité d'un maître de stage ne doit pas dépasser 25 caractères.", true},
      {"ModifierFonctionMaitreStage", "AFonction", "f ",
       "La fonction d'un maître de stage  ne doit pas commencer ni finir par un espace.", true},
      {"ModifierFonctionMaitreStage", "AFonction", std::string(31, 'f'),
       "La fonction d'un maître de stage  ne doit pas dépasser 30 caractères.", true},
      {"ModifierVilleEntreprise", "AVille", "Paris", "Impossible de créer la ville \"Paris\"." + std::string(kRejet)},
      {"ModifierPaysEntreprise", "APays", "Suisse", "Impossible de créer le pays \"Suisse\"." + std::string(kRejet)},
      {"ModifierProvinceEntreprise", "AProvince", "Ain", "Impossible de créer la province \"Ain\"." + std::string(kRejet)},
      {"ModifierActiviteEntreprise", "AActivite", "Bois", "Impossible de créer l'activité \"Bois\"." + std::string(kRejet)},
      {"ModifierCiviliteResponsableEntreprise", "ACivilite", "Mme",
       "Impossible de créer la civilité \"Mme\"." + std::string(kRejet)},
      {"ModifierFonctionResponsableEntreprise", "AFonctionResponsable", "PDG",
       "Impossible de créer la fonction d'entreprise \"PDG\"." + std::string(kRejet)},
      {"ModifierCiviliteMaitreStage", "ACivilite", "Mme", "Impossible de créer la civilité \"Mme\"." + std::string(kRejet),
       true},
      {"ModifierFonctionMaitreStage", "AFonction", "PDG", "Impossible de créer la fonction \"PDG\"." + std::string(kRejet),
       true},
  };
  // Activities and functions are refused under ".Creer" too, although the service operation
  // programmed for them is Ajouter.
  Refusees = {"Lieu.Creer", "Pays.Creer", "Province.Creer", "Activite.Creer", "Civilite.Creer", "Fonction.Creer"};
  OublierAppels();
  Creations.clear();
  // A copy taken before the loop, so that later changes to the record cannot alter it.
  const TypeEntreprise avant = E(Acme);
  for (const TCas& c : refus) {
    SCOPED_TRACE(c.Operation + " " + c.Valeur);
    EXPECT_EQ(Soap(c.Operation, {{c.Maitre ? "AMaitreStage" : "AEntreprise", c.Maitre ? k2 : k}, {c.Parametre, c.Valeur}})
                  .Faute,
              c.Faute);
  }
  // When the entry cannot be created the operation stops there: no company or supervisor is
  // changed, not even to an empty reference.
  EXPECT_TRUE(Appels().empty());
  EXPECT_TRUE(Creations.empty());
  EXPECT_EQ(E(Acme).Responsable.NumeroCivilite, avant.Responsable.NumeroCivilite);

  // A refused change after a creation: the entry stays.
  Refusees = {"Entreprise.ModifierActivite"};
  // Creation is allowed again because Refusees was replaced, so "Bois" enters the list and only
  // the change of the company fails. The message is therefore the one about the company's key and
  // not the one about creating an activity.
  EXPECT_EQ(modifier("ModifierActiviteEntreprise", "AActivite", "Bois"),
            "Impossible de modifier l'activité de l'entreprise de clé " + k + "." + kRejet);
  EXPECT_EQ(Creations, Valeurs{"Activite:Bois"});
  Refusees = {"Entreprise.ModifierVille"};
  EXPECT_EQ(modifier("ModifierVilleEntreprise", "AVille", "Lyon"),
            "Impossible de modifier la  ville de l'entreprise de clé " + k + "." + kRejet);
}

TEST_F(TChampsStagesSvcW, OwnersOnlyByAnAdministratorAndReadAsEmptyWithoutUserCopy) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Kept as a reference so that the test can switch the caller between administrator and ordinary
  // user through the Administrateur flag.
  essai_svcw::TSessionAdministrateurEssai& session = essai_svcw::InstallerSessionEssai();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  struct TCas {
    // Echec stops just before the key, which the check adds with the final dot. NonAdmin is a
    // complete sentence because that refusal names no key.
    std::string Lire, Modifier, Tableau, Parametre, TypeCle, NonAdmin, Echec;
    bool Maitre;
    // K is a record without owner at the start of its case, and K2 one whose owner number no
    // longer leads to a user copy.
    std::string K, K2;
  };
  // Records whose owner's user copy is gone.
  TypeCopieUtilisateur partie;
  partie.Nom = "Parti";
  const uint32_t parti = Racine->XiCopieUtilisateur()->Creer(partie);
  TypeEntreprise e = E(Acme2);
  e.Proprietaire = parti;
  Racine->XiEntreprise()->Modifier(Acme2, e);
  TypeMaitreDeStage m = M(Roy2);
  m.Proprietaire = parti;
  Racine->XiMaitreDeStage()->Modifier(Roy2, m);
  // The copy is deleted after both records were given its number, which leaves them with an owner
  // that cannot be found. The two assertions below make sure of that state: the copy is gone and
  // the number is still stored.
  Racine->XiCopieUtilisateur()->Supprimer(parti);
  ASSERT_EQ(Racine->XiCopieUtilisateur()->Donnees(parti), nullptr);
  ASSERT_EQ(E(Acme2).Proprietaire, parti);
  const std::vector<TCas> cas = {
      {"ProprietaireEntreprise", "ModifierProprietaireEntreprise", "ProprietairesTableauDEntreprises", "AEntreprise",
       "TKcSvcWCleEntreprise",
       "Impossible de modifier le propriétaire de l'entreprise : Opération autorisée seulement pour un administrateur",
       "Impossible de modifier le propriétaire de l'entreprise de clé ", false,
       CE(Acme), CE(Acme2)},
      {"ProprietaireMaitreStage", "ModifierProprietaireMaitreStage", "ProprietairesTableauDeMaitresStage",
       "AMaitreStage", "TKcSvcWCleMaitreStage",
       "Impossible de modifier le propriétaire du maître de stage : Opération autorisée seulement pour un "
       "administrateur",
       "Impossible de modifier le propriétaire du maître de stage de clé ", true,
       CM(Roy), CM(Roy2)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Modifier);
    // The previous case ended as administrator, so the flag is set back before the refusals are
    // checked.
    session.Administrateur = false;
    OublierAppels();
    auto changer = [&](const std::string& nom, const std::string& prenom) {
      return Soap(c.Modifier, {{c.Parametre, c.K}, {"ANomProprietaire", nom}, {"APrenomProprietaire", prenom}}).Faute;
    };
    // The user is unknown as well, but the fault is about the rights, so these are checked first.
    // A caller who is not an administrator gets the same answer for a known and an unknown name.
    EXPECT_EQ(changer("Inconnu", "X"), c.NonAdmin + kRejet);
    EXPECT_EQ(changer("Durand", "Paul"), c.NonAdmin + kRejet);
    session.Administrateur = true;
    EXPECT_EQ(changer("Inconnu", "X"), "L'utilisateur Inconnu X est inconnu.");
    // Both names are empty, which leaves the space before the first name, the one between them and
    // the one after: three in a row. Unlike the reference fields, an empty name does not remove
    // the owner.
    EXPECT_EQ(changer("", ""), "L'utilisateur   est inconnu.");
    EXPECT_TRUE(Appels().empty());
    ASSERT_EQ(changer("Durand", "Paul"), "");
    EXPECT_EQ(c.Maitre ? M(Roy).Proprietaire : E(Acme).Proprietaire, durand);
    // Giving the owner that is already stored succeeds without a call, which is why a single call
    // is counted after two changes.
    EXPECT_EQ(changer("Durand", "Paul"), "");
    EXPECT_EQ(Appels().size(), 1u);
    // Without owner and with an owner naming no copy: "" in the array.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + c.K + " " + c.K2 + "]"}}, c.TypeCle).Valeurs,
              (Valeurs{"Durand Paul", ""}));
    EXPECT_EQ(Soap(c.Lire, {{c.Parametre, c.K2}}).Valeurs, Valeurs{""});
    // Refused: the message with the caller's key.
    Refusees = {"Entreprise.ModifierProprietaire", "MaitreDeStage.ModifierProprietaire"};
    // K2 is used because its stored owner is not Durand. With K, whose owner he already is, the
    // operation would return without calling the service and the refusal would not show.
    EXPECT_EQ(Soap(c.Modifier, {{c.Parametre, c.K2}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}})
                  .Faute,
              c.Echec + c.K2 + "." + kRejet);
    Refusees.clear();
  }
}

TEST_F(TChampsStagesSvcW, SupervisorMovesWithItsInternshipsOrNothingMoves) {
  // Roy works for Beta with StageBeta; two more internships of Roy.
  const uint32_t s2 = CreerStageDe(Eleves[1], Beta, Roy);
  TypeEleve hugo;
  Racine->XiEleve()->InitialiserArticle(hugo);
  hugo.Nom = "Hugo";
  // This internship names Acme2 although its supervisor works for Beta, so the test can see that
  // the move does not depend on the company it had. Roy's three internships have three different
  // students, and they stay distinct by student once all have the same company and supervisor.
  const uint32_t s3 = CreerStageDe(Racine->XiEleve()->Creer(hugo), Acme2, Roy);
  const std::string k = CM(Roy);
  // Not Acme: Roy2 (same names) works there.
  const uint32_t gamma = CreerEntreprise("Gamma");
  OublierAppels();
  // Zero is refused: a supervisor cannot be left without a company through this operation. The
  // following call shows the same check on the supervisor's own key.
  EXPECT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", k}, {"AEntreprise", "0"}}).Faute,
            "La clé d'entreprise 0 n'est pas valide.");
  EXPECT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", "9000"}, {"AEntreprise", CE(Acme)}}).Faute,
            "La clé de maître de stage 9000 n'est pas valide.");
  // Beta is already Roy's company, so the operation succeeds at once; the internship at Acme2 is
  // left alone too.
  EXPECT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", k}, {"AEntreprise", CE(Beta)}}).Faute, "");
  EXPECT_TRUE(Appels().empty());

  // One internship refuses: what moved goes back, in reverse order.
  StagesRefuses = {s3};
  EXPECT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", k}, {"AEntreprise", CE(gamma)}}).Faute,
            "Impossible de modifier l'entreprise du maître de stage de clé " + k + "." + kRejet);
  EXPECT_EQ(M(Roy).NumeroEntreprise, Beta);
  EXPECT_EQ(EntrepriseDe(StageBeta), Beta);
  EXPECT_EQ(EntrepriseDe(s2), Beta);
  // It never moved, so it must still have its own company, Acme2, and not Beta, the company that
  // the supervisor went back to.
  EXPECT_EQ(EntrepriseDe(s3), Acme2);
  // (Calls listed service by service: the supervisor moved and back; three
  // internships tried, the two moved put back.)
  EXPECT_EQ(Appels(), (Valeurs{"MaitreDeStage.ModifierEntreprise", "MaitreDeStage.ModifierEntreprise",
                               "Stage.ModifierEntreprise", "Stage.ModifierEntreprise", "Stage.ModifierEntreprise",
                               "Stage.ModifierEntreprise", "Stage.ModifierEntreprise"}));

  StagesRefuses.clear();
  // Without the refusal the same request goes through, which also shows that the failed attempt
  // left nothing in the way of a second one.
  ASSERT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", k}, {"AEntreprise", CE(gamma)}}).Faute, "");
  EXPECT_EQ(M(Roy).NumeroEntreprise, gamma);
  // All three end at Gamma, including the one that was at Acme2: the internships follow their
  // supervisor whatever company they had before.
  for (uint32_t s : {StageBeta, s2, s3}) EXPECT_EQ(EntrepriseDe(s), gamma);
  EXPECT_EQ(Soap("EntrepriseMaitreStage", {{"AMaitreStage", k}}).Valeurs, Valeurs{CE(gamma)});
  EXPECT_EQ(Soap("EntreprisesTableauDeMaitresStage", {{"ATableau", "[" + k + " " + CM(Arnaud) + "]"}},
                 "TKcSvcWCleMaitreStage")
                .Valeurs,
            (Valeurs{CE(gamma), CE(Acme)}));
  // The supervisor's own refusal: nothing else called.
  Refusees = {"MaitreDeStage.ModifierEntreprise"};
  OublierAppels();
  // Beta is asked for because Roy now works for Gamma; his current company would be accepted
  // without a call and the refusal would not be reached.
  EXPECT_EQ(Soap("ModifierEntrepriseMaitreStage", {{"AMaitreStage", k}, {"AEntreprise", CE(Beta)}}).Faute,
            "Impossible de modifier l'entreprise du maître de stage de clé " + k + "." + kRejet);
  // The supervisor is changed before the internships, so his refusal ends the operation with
  // nothing to put back.
  EXPECT_EQ(Appels(), Valeurs{"MaitreDeStage.ModifierEntreprise"});
}

}  // namespace essai_webservice_svcw_stages
