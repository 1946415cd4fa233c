// The assessment-period service on the model's fixture with real
// transactions: the dates of a calendar's periods (a shared day refuses),
// the abbreviation, a new period of a calendar reaching the promotions and
// then the marking services and modules (recording services, each call
// journalled), the refusals of adding to a resource that is no promotion and
// of removing a period that holds assignments, the kinds of the array
// results, the automatic closing on a fixed clock, the students' values,
// the calendars end to end with the real calendar service, and the
// registration of the article numbers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/ParametresTemps.h"
#include "model/PeriodesNotation.h"
#include "model/ServicesNotation.h"
#include "model/services/Famille_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceCalendrierNotation.h"
#include "services/ServicePeriodeNotation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_periodes_notation {

using essai_services::Refus;
using essai_services::MessageElement;

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using V = std::vector<uint32_t>;

// The service under test, with the rights check under the test's control: it answers from Refuses
// instead of asking about the user. With nothing put in Refuses it passes, so a test that says
// nothing about rights never meets a refusal on that ground.
class TServicePeriodeNotationEssai : public TServicePeriodeNotation {
 public:
  using TServicePeriodeNotation::TServicePeriodeNotation;
  // Rights denied, empty at the start. Tests assign a whole new set, which replaces the former
  // one: a right denied earlier is granted again unless the new set names it too.
  std::set<TypeDroitPeriodeNotation> Refuses;

 protected:
  bool PossedeDroit(TypeDroitPeriodeNotation d) override { return !Refuses.count(d); }
};

// The calendar service with its single right granted. Its check takes no kind of right, unlike
// that of the period service, so there is nothing to select.
class TServiceCalendrierNotationEssai : public TServiceCalendrierNotation {
 public:
  using TServiceCalendrierNotation::TServiceCalendrierNotation;

 protected:
  bool PossedeDroit() override { return true; }
};

// Numbers as one string, such as "[4 7]", and "[]" when there are none. The recorders and the
// expected journals both go through it, so a change of format touches both sides at once.
std::string Texte(const V& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

// A class L1 with a TD, a class L2, a grouping and a room; the calendar
// "Semestres" with S1 (days 100 to 200) given to L1; a period outside
// calendars, "Partiel"; the marking services, modules, families and
// calendars it calls are recording services, except when a test puts the
// real calendar service in place.
class PeriodesNotation : public ::testing::Test, public essai::TBaseEssai {
 protected:
  // Builds the same small base before each test. The transactions and the service list are
  // attached to the base before the service is created and before data is written.
  void SetUp() override {
    // The static makes the two initialisations run once per process, though SetUp runs for each
    // test; the comma expression keeps their order and yields true.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    // S is a plain pointer to reach the test class's own members. The interface stored in Gardes
    // is what keeps the object, so S must not be used after TearDown has emptied Gardes.
    S = Nouveau<TServicePeriodeNotationEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(S->AsIInterface());

    semestres = CalendrierNotation("Semestres");
    // The calendar comes first because the period stores its number. The days 100 to 200 are the
    // bounds that the overlap and closing tests count from.
    s1 = PeriodeNotation("S1", semestres, 100, 200);
    // A calendar number of 0 marks a period outside calendars.
    partiel = PeriodeNotation("Partiel", 0, 0, 0);
    l1 = Ressource(G::Classe, "L1");
    l2 = Ressource(G::Classe, "L2");
    td = Ressource(G::TD, "TD1");
    // The TD is both placed in a partition of L1 and linked to it. Tests rely on this to go from
    // the promotion down to the services of its TD.
    DansPartition(td, Partition(l1, "Groupes"));
    Relier(l1, td);
    groupe = Ressource(G::Groupe, "L1 et L2");
    Relier(groupe, l1);
    Relier(groupe, l2);
    salle = Ressource(G::Salle, "101");
    // Only L1 receives S1. L2 must stay without any period of the calendar here, since tests check
    // that a new period does not reach it, or give it S1 themselves.
    RessourcePeriode(l1, s1);
  }
  // Undone from the outside in: the base first lets go of the list, then the list is emptied, then
  // the guards release the services, and the transactions are detached last.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The marking services and modules: each call journalled; the addition
  // of periods writes the relations the real services would.
  void InscrireEnregistreurs() {
    // The behaviours are keyed by method name and read their arguments by parameter name, so both
    // strings must match the interface exactly.
    TServiceEnregistreur& services = Inscrire<IServiceServiceNotation>();
    services.Comportements["AjouterPeriodesNotation"] = [this](const TAppel& a) {
      const V s = a.Tableau("ANumerosServicesNotation"), p = a.Tableau("ANumerosPeriodesNotation");
      Journal.push_back("Service.AjouterPeriodesNotation " + Texte(s) + " " + Texte(p) + " " + Option(a));
      // One relation per pair of service and period, written only when GetRelation gives 0, so a
      // second call with the same pair adds no duplicate.
      for (uint32_t service : s)
        for (uint32_t periode : p)
          if (!periodesServices->GetRelation(periode, service)) PeriodeService(periode, service, false);
    };
    // Only journalled: the relations in the base keep their state. The flag is written as 1 or 0
    // just before the option, so an activation ends in "1 1" when the option is 1.
    services.Comportements["ModifierPeriodesActives"] = [this](const TAppel& a) {
      Journal.push_back("Service.ModifierPeriodesActives " + Texte(a.Tableau("ANumerosServicesNotation")) + " " +
                        Texte(a.Tableau("ANumerosPeriodesNotation")) + " " +
                        std::to_string(a.Valeur<bool>("APeriodesActives")) + " " + Option(a));
    };
    // Only journalled as well: the relation of the service to the period stays in the base after
    // this call, and a test can check the call but not its effect.
    services.Comportements["EnleverPeriodesNotation"] = [this](const TAppel& a) {
      Journal.push_back("Service.EnleverPeriodesNotation " + Texte(a.Tableau("ANumerosServicesNotation")) + " " +
                        Texte(a.Tableau("ANumerosPeriodesNotation")) + " " + Option(a));
    };
    // The module recorder writes to the same Journal as the service recorder, under another
    // prefix, so the order of calls between the two can be checked. Unlike the service one, its
    // addition creates no relation.
    TServiceEnregistreur& modules = Inscrire<IServiceModuleNotation>();
    modules.Comportements["AjouterPeriodesNotation"] = [this](const TAppel& a) {
      Journal.push_back("Module.AjouterPeriodesNotation " + Texte(a.Tableau("ANumerosModulesNotation")) + " " +
                        Texte(a.Tableau("ANumerosPeriodesNotation")) + " " + Option(a));
    };
    modules.Comportements["EnleverPeriodesNotation"] = [this](const TAppel& a) {
      Journal.push_back("Module.EnleverPeriodesNotation " + Texte(a.Tableau("ANumerosModulesNotation")) + " " +
                        Texte(a.Tableau("ANumerosPeriodesNotation")) + " " + Option(a));
    };
    // Registered without behaviours: the family service can be found in the list, but calls to it
    // leave nothing in Journal.
    Inscrire<IServiceFamille>();
  }
  // The option as its integer value, which closes each journal entry. The expected strings spell
  // it out as 1, so renumbering the enumeration would break them.
  static std::string Option(const TAppel& a) {
    return std::to_string(static_cast<int>(a.Valeur<TypeOptionOperationTableau>("AOption")));
  }
  template <class I>
  TServiceEnregistreur& Inscrire() {
    // The recorder is entered in the list and in the guards, so the fixture's TearDown removes it
    // along with the service under test.
    return essai_traitements::InscrireEnregistreur<I>(Liste, Gardes);
  }

  // Gives 0 when the resource does not have the period; tests compare with 0 to tell whether it
  // was given.
  uint32_t Relation(uint32_t ressource, uint32_t periode) { return ressourcesPeriodes->GetRelation(ressource, periode); }
  // Looks the relation up again at each call, so a test sees what the last operation left. Read
  // fields through it only where the relation is known to exist.
  const TypeRelationRessourcePeriodeNotation* R(uint32_t ressource, uint32_t periode) {
    return ressourcesPeriodes->Donnees(Relation(ressource, periode));
  }
  // Null once the period is deleted, which is how tests check a deletion.
  const TypePeriodeNotation* P(uint32_t n) { return periodesNotation->Donnees(n); }
  // The first period with that label, or 0 when none has it. Labels are not assumed unique here:
  // with several, the others are ignored.
  uint32_t PeriodeNommee(const std::string& libelle) {
    const V n = periodesNotation->FIndexLibelle->ListeNumerosDe(&TypePeriodeNotation::Libelle, libelle);
    return n.empty() ? 0 : n.front();
  }
  // The interface stays null when no transaction is current. Tests ask this after an operation,
  // refused or not, to check that it closed what it opened.
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServicePeriodeNotationEssai* S = nullptr;
  // Calls in the order they were received, across services and modules; the tests compare it
  // whole, so an extra, missing or displaced call fails.
  std::vector<std::string> Journal;
  uint32_t semestres = 0, s1 = 0, partiel = 0, l1 = 0, l2 = 0, td = 0, groupe = 0, salle = 0;
};

// --- dates, abbreviation

TEST_F(PeriodesNotation, DeuxPeriodesDUnCalendrierNePartagentPasUnJour) {
  // Counted before the refused creations, to show that they leave no article behind.
  const int avant = periodesNotation->GetNbArticles();
  uint32_t cree = 0;
  // S2 would start on the day S1 ends.
  EXPECT_EQ(Refus([&] { S->Creer("S2", semestres, TDateTime(200), TDateTime(300), cree); }),
            "Modification impossible");
  // The caller's number is untouched by a refusal and still reads as "nothing created".
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(periodesNotation->GetNbArticles(), avant);
  EXPECT_EQ(PeriodeNommee("S2"), 0u);
  // A refusal must also end its transaction, or the next operation would start inside it.
  EXPECT_FALSE(TransactionOuverte());
  // Its end before its start.
  EXPECT_EQ(Refus([&] { S->Creer("S2", semestres, TDateTime(300), TDateTime(250), cree); }),
            "Modification impossible");
  EXPECT_EQ(periodesNotation->GetNbArticles(), avant);

  // A creation that succeeds in this calendar is passed on to L1, which already has S1, so the
  // recorders are in place before it.
  InscrireEnregistreurs();
  // The last day of a period belongs to it: with S1 ending on 200, a start on 200 was refused and
  // 201 is the first day accepted.
  S->Creer("S2", semestres, TDateTime(201), TDateTime(300), cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(P(cree)->DateDebut, TDateTime(201));
  // Moving S1's end onto S2's first day is refused, and S1 keeps its end.
  EXPECT_EQ(Refus([&] { S->ModifierDateFin(s1, TDateTime(201)); }), "Modification impossible");
  // Read again from the table: the refused date must not have been stored.
  EXPECT_EQ(P(s1)->DateFin, TDateTime(200));
  // The same rule from the other side: S2 would start on 200, the last day of S1.
  EXPECT_EQ(Refus([&] { S->ModifierDateDebut(cree, TDateTime(200)); }), "Modification impossible");
  EXPECT_EQ(P(cree)->DateDebut, TDateTime(201));
  // A date the calendar cannot hold.
  EXPECT_EQ(Refus([&] { S->ModifierDateFin(cree, TDateTime(1e9)); }), "Modification impossible");
  // The end set at creation survives the out-of-range value.
  EXPECT_EQ(P(cree)->DateFin, TDateTime(300));
}

// Two things refused inside a calendar pass here: B overlaps A (150 lies within 100 to 200), and B
// ends on 120, before its own start on 150.
TEST_F(PeriodesNotation, LesPeriodesHorsCalendrierNeSontJamaisVerifiees) {
  uint32_t a = 0, b = 0;
  S->Creer("A", 0, TDateTime(100), TDateTime(200), a);
  S->Creer("B", 0, TDateTime(150), TDateTime(120), b);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(P(b)->DateDebut, TDateTime(150));
  // Changing a date is as free as creating: the end goes to 50, before the start on 100.
  S->ModifierDateFin(a, TDateTime(50));
  EXPECT_EQ(P(a)->DateFin, TDateTime(50));
  EXPECT_EQ(P(a)->NumeroCalendrierNotation, 0u);
}

// The limit counts characters, not bytes: the six accented letters take two bytes each in UTF-8,
// yet five whole letters are kept.
TEST_F(PeriodesNotation, AbreviationDeCinqUnites) {
  const struct {
    const char* Donnee;
    const char* Gardee;
  } cas[] = {{"ABCDEF", "ABCDE"}, {"ABCDE", "ABCDE"}, {"S1", "S1"}, {"éèêëàù", "éèêëà"}, {"", ""}};
  // The cases all write to the same period, so each one also replaces the value before it; the
  // last shows that an empty text clears the five letters kept just before.
  for (const auto& c : cas) {
    S->ModifierAbreviation(s1, c.Donnee);
    EXPECT_EQ(P(s1)->Abrev, c.Gardee) << c.Donnee;
  }
}

// --- a period given to promotions

TEST_F(PeriodesNotation, UnePeriodeCreeeDansUnCalendrierAtteintPromotionsServicesEtModules) {
  InscrireEnregistreurs();
  // L1's module holds a service of L1 and one of its TD; a service of L2,
  // which has no period of the calendar, uses the calendar.
  const uint32_t module = ModuleNotation(l1, "Maths", 0);
  // Three services, one for each way of being reached: through the promotion, through its TD, and
  // through the calendar alone.
  const uint32_t deL1 = ServiceNotation(), duTD = ServiceNotation(), deL2 = ServiceNotation();
  DansModule(deL1, module, 0, 0);
  DansModule(duTD, module, 0, 1);
  RessourceService(l1, deL1);
  RessourceService(td, duTD);
  RessourceService(l2, deL2);
  // The calendar number on this relation is what makes the service a user of "Semestres", since
  // its own promotion L2 has no period of it.
  PeriodeService(s1, deL2, true, semestres);
  // A module of another calendar's promotion only through the calendar.
  const uint32_t autreModule = ModuleNotation(l2, "Physique", 0);
  // Filled in by hand to set the calendar number on the relation, so this module is reached
  // through the calendar and not through L2.
  TypeRelationPeriodeNotationModuleNotation pm;
  periodesModules->InitialiserArticle(pm);
  pm.NumeroModuleNotation = autreModule;
  pm.NumeroPeriodeNotation = s1;
  pm.NumeroCalendrierNotation = semestres;
  periodesModules->Creer(pm);

  uint32_t s2 = 0;
  // This single call sets off everything checked below: the relation of L1, then the calls to
  // services and modules.
  S->Creer("S2", semestres, TDateTime(201), TDateTime(300), s2);
  ASSERT_NE(s2, 0u);
  ASSERT_NE(Relation(l1, s2), 0u);
  // The relation created for the promotion carries the calendar of the period, not 0.
  EXPECT_EQ(R(l1, s2)->NumeroCalendrierNotation, semestres);
  // L2 is left out because it had no period of this calendar, even though its service and its
  // module use the calendar.
  EXPECT_EQ(Relation(l2, s2), 0u);
  const std::string p = Texte({s2});
  // The order is part of the check: the service of L1, then that of its TD, each added and then
  // activated in calls of its own; then the module of L1; and last those known only by the
  // calendar, module before service. The service of L2 gets no activation call.
  const std::vector<std::string> attendu = {
      "Service.AjouterPeriodesNotation " + Texte({deL1}) + " " + p + " 1",
      "Service.ModifierPeriodesActives " + Texte({deL1}) + " " + p + " 1 1",
      "Service.AjouterPeriodesNotation " + Texte({duTD}) + " " + p + " 1",
      "Service.ModifierPeriodesActives " + Texte({duTD}) + " " + p + " 1 1",
      "Module.AjouterPeriodesNotation " + Texte({module}) + " " + p + " 1",
      "Module.AjouterPeriodesNotation " + Texte({autreModule}) + " " + p + " 1",
      "Service.AjouterPeriodesNotation " + Texte({deL2}) + " " + p + " 1",
  };
  EXPECT_EQ(Journal, attendu);
  EXPECT_FALSE(TransactionOuverte());
}

// A TD, a grouping and a room are refused one by one, and nothing is written for them; a class
// accepts the same period.
TEST_F(PeriodesNotation, SeulEnUnePromotionRecoitUnePeriode) {
  InscrireEnregistreurs();
  const int avant = ressourcesPeriodes->GetNbArticles();
  const uint32_t ressources[] = {td, groupe, salle};
  const uint32_t periodes[] = {partiel};
  // The result is an object when elements fail, and null when the whole array went through, as the
  // last call of this test shows.
  const Intf<IResultat> r = S->AffecterPeriodesHorsCalendrierAuxRessources(ressources, periodes, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  Intf<IResultatOperationTableau> t;
  // The details by element sit behind a second interface of the same result, so it is queried
  // before counts and numbers are read.
  ASSERT_TRUE(Supports(r, t));
  EXPECT_EQ(t->GetNbSucces(), 0);
  // The failures come back in the order of the array given, so the comparison depends on that
  // order.
  EXPECT_EQ(t->GetNumerosEnEchec(), V({td, groupe, salle}));
  EXPECT_EQ(MessageElement(r), "Modification impossible");
  EXPECT_EQ(ressourcesPeriodes->GetNbArticles(), avant);
  // A refused resource must not reach the marking services: the refusal comes before any call to
  // them.
  EXPECT_TRUE(Journal.empty());

  // A promotion receives it; a period of a calendar is passed over.
  const uint32_t promotions[] = {l2};
  const uint32_t deux[] = {partiel, s1};
  // S1 belongs to a calendar and is skipped without counting as an error: the result is null
  // although only "Partiel" was given.
  EXPECT_FALSE(S->AffecterPeriodesHorsCalendrierAuxRessources(promotions, deux, OOT_ContinuerSiErreur));
  EXPECT_NE(Relation(l2, partiel), 0u);
  EXPECT_EQ(Relation(l2, s1), 0u);
}

// The assignment is made for the TD, while the period is taken from the class: the check has to go
// down from L1 to the services of its TD to find it.
TEST_F(PeriodesNotation, UnePeriodeAvecDesDevoirsNeSEnlevePas) {
  InscrireEnregistreurs();
  RessourcePeriode(l1, partiel);
  const uint32_t service = ServiceNotation();
  RessourceService(td, service);
  PeriodeService(partiel, service, true);
  // This assignment, in a service of the TD and tied to "Partiel", is the only thing that blocks
  // the removal below.
  DevoirPeriode(Devoir(service, 150), td, partiel);
  const uint32_t ressources[] = {l1};
  const uint32_t periodes[] = {partiel};
  const Intf<IResultat> r = S->EnleverPeriodesHorsCalendrierDesRessources(ressources, periodes, OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageElement(r), "Suppression impossible");
  EXPECT_NE(Relation(l1, partiel), 0u);
  // The refusal comes before the services are told anything, so none of them has lost the period
  // while the promotion keeps it.
  EXPECT_TRUE(Journal.empty());

  // Without the assignment the period goes, from the service too.
  devoirsPeriodes->SupprimerArticle(devoirsPeriodes->GetNumerosArticles().front());
  devoirs->SupprimerArticle(devoirs->GetDevoirsDuService(service).front());
  EXPECT_FALSE(S->EnleverPeriodesHorsCalendrierDesRessources(ressources, periodes, OOT_ContinuerSiErreur));
  EXPECT_EQ(Relation(l1, partiel), 0u);
  // One call, to the service of the TD. That service is in no module, so no entry for modules is
  // expected.
  EXPECT_EQ(Journal, std::vector<std::string>({"Service.EnleverPeriodesNotation " + Texte({service}) + " " +
                                               Texte({partiel}) + " 1"}));
}

// --- the kinds of the array results

TEST_F(PeriodesNotation, ResultatsDeModificationEtDeSuppression) {
  // Two failing operations on the same period, to tell the messages of a change from those of a
  // deletion.
  const uint32_t periodes[] = {partiel};
  // No such user copy.
  const Intf<IResultat> proprio = S->ModifierProprioPeriodesHorsCalendrier(periodes, 999, OOT_ContinuerSiErreur);
  ASSERT_TRUE(proprio);
  // The message of the array as a whole, not that of its failing element.
  EXPECT_EQ(proprio->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  // Still given to L2.
  RessourcePeriode(l2, partiel);
  const Intf<IResultat> suppression = S->Supprimer(periodes, OOT_ContinuerSiErreur);
  ASSERT_TRUE(suppression);
  EXPECT_EQ(suppression->GetMessage(), "Erreur(s) lors de la suppression d'un tableau d'articles");
  // The element has its own message, about one article where the other speaks of an array.
  EXPECT_EQ(MessageElement(suppression), "Erreur(s) lors de la suppression d'un article");
  EXPECT_NE(P(partiel), nullptr);
}

// Of the two periods given, only "Partiel" changes owner, as S1 belongs to a calendar.
TEST_F(PeriodesNotation, ProprietaireDesSeulesPeriodesHorsCalendrier) {
  const uint32_t copie = Copie("Martin");
  const uint32_t periodes[] = {s1, partiel};
  // With this option a result comes back although one element succeeded and the tests need its
  // count; compare the null result of a full success under OOT_ContinuerSiErreur.
  const Intf<IResultat> r = S->ModifierProprioPeriodesHorsCalendrier(periodes, copie, OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> t;
  // The short-circuit keeps Supports from being asked about a null result.
  ASSERT_TRUE(r && Supports(r, t));
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(P(partiel)->Proprietaire, copie);
  EXPECT_NE(P(s1)->Proprietaire, copie);
}

// --- closing on a fixed clock

TEST_F(PeriodesNotation, ClotureAutomatiqueEtReouverture) {
  // Follows one relation through its states: closed by a past end, reopened by hand, left alone
  // while automatic closing is off, then closed again once a later end has passed.
  InscrireEnregistreurs();
  // The clock stands in the middle of day 1000, so the test can tell a comparison of days from a
  // comparison of instants.
  const THorlogeFixe horloge(TDateTime(1000.5));
  const uint32_t ressources[] = {l1};
  // An end before today closes the relation (automatic closing is on).
  ASSERT_TRUE(R(l1, s1)->EstClotureAuto);
  // 999.9 falls on day 999, the day before the clock's, so the change of date closes the relation
  // at once, without a call to CloturerPeriodesEcoulees.
  EXPECT_FALSE(S->ModifierDateFinDeRessources(s1, ressources, TDateTime(999.9), OOT_ContinuerSiErreur));
  EXPECT_TRUE(R(l1, s1)->EstCloture);
  // Reopened after its end: automatic closing goes off and stays off.
  EXPECT_FALSE(S->ModifierClotureDeRessources(s1, ressources, false, OOT_ContinuerSiErreur));
  EXPECT_FALSE(R(l1, s1)->EstCloture);
  EXPECT_FALSE(R(l1, s1)->EstClotureAuto);
  // The end is still 999.9, in the past, yet the relation stays open: the sweep respects the flag
  // that the reopening turned off.
  S->CloturerPeriodesEcoulees();
  EXPECT_FALSE(R(l1, s1)->EstCloture);
  // Today itself is not past: an end today neither closes nor turns it on.
  EXPECT_FALSE(S->ModifierDateFinDeRessources(s1, ressources, TDateTime(1000.1), OOT_ContinuerSiErreur));
  EXPECT_FALSE(R(l1, s1)->EstCloture);
  EXPECT_FALSE(R(l1, s1)->EstClotureAuto);
  // An end after today turns it on again; once past, the closing closes.
  EXPECT_FALSE(S->ModifierDateFinDeRessources(s1, ressources, TDateTime(1001), OOT_ContinuerSiErreur));
  // The flag comes back with a future end alone; nobody sets it by hand.
  EXPECT_TRUE(R(l1, s1)->EstClotureAuto);
  EXPECT_FALSE(R(l1, s1)->EstCloture);
  {
    // In force for this block only. On day 1002 the end on 1001 is past, and the sweep closes the
    // relation because its flag is on again.
    const THorlogeFixe plusTard(TDateTime(1002));
    S->CloturerPeriodesEcoulees();
  }
  EXPECT_TRUE(R(l1, s1)->EstCloture);
}

// Here the relation follows the end of the period itself, so moving that end must act on the
// promotions that have it.
TEST_F(PeriodesNotation, ClotureParLaFinDeLaPeriode) {
  // L2 has S1 on the period's own dates (end 200).
  const uint32_t relation = RessourcePeriode(l2, s1);
  const THorlogeFixe horloge(TDateTime(150));
  // On day 150 the end on 200 is still ahead, so the sweep leaves the relation open.
  S->CloturerPeriodesEcoulees();
  EXPECT_FALSE(ressourcesPeriodes->Donnees(relation)->EstCloture);
  // 140 lies before day 150: changing the end of the period closes the relation by itself, with no
  // sweep after it.
  S->ModifierDateFin(s1, TDateTime(140));
  EXPECT_TRUE(ressourcesPeriodes->Donnees(relation)->EstCloture);
}

// --- the students' values

TEST_F(PeriodesNotation, ValeursDesEleves) {
  // The relation of student, promotion and period exists only as long as it holds a value; the
  // test sets and clears each of the three, alone and then together.
  const uint32_t eleve = Eleve("Dupont");
  TypeDecision d;
  d.Libelle = "Admis";
  // A real decision is needed, since the service ignores a number that matches none.
  const uint32_t decision = decisions->Creer(d);
  // Searched again at each call, because the relation is deleted and created anew along the test;
  // it gives null while there is none.
  const auto rel = [&]() -> const TypeRelationEleveRessourcePeriodeNotation* {
    return elevesPeriodes->Donnees(elevesPeriodes->GetRelation(eleve, l1, s1));
  };
  // The service takes period, student, resource, while GetRelation takes student, resource,
  // period. All are plain numbers, so a swap would compile unnoticed.
  const auto observation = [&](const std::string& t) {
    S->ModifierObservationGeneraleDEleveRessourcePeriodeNotation(s1, eleve, l1, t);
  };
  const auto decider = [&](uint32_t n) { S->ModifierDecisionDEleveRessourcePeriodeNotation(s1, eleve, l1, n); };
  const auto corriger = [&](uint16_t c) { S->ModifierCorrectionDEleveRessourcePeriodeNotation(s1, eleve, l1, c); };

  // Each value alone creates the relation, and its clearing deletes it.
  observation("Bon trimestre");
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->ObservationGenerale, "Bon trimestre");
  // An empty text is the cleared state of the observation, as 0 is that of the decision and of the
  // correction.
  observation("");
  EXPECT_FALSE(rel());
  decider(decision);
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->NumeroDecision, decision);
  decider(0);
  EXPECT_FALSE(rel());
  corriger(0x0C80);
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->Correction, 0x0C80);
  corriger(0);
  EXPECT_FALSE(rel());

  // A value cleared while another remains keeps the relation.
  observation("Passable");
  decider(decision);
  corriger(0x0A00);
  observation("");
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->ObservationGenerale, "");
  decider(0);
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->NumeroDecision, 0u);
  corriger(0);
  EXPECT_FALSE(rel());

  // Nothing for a decision that does not exist, a special code other than
  // "not yet marked", a clearing without relation; -2 is a correction.
  decider(decision + 100);
  // No relation exists at this point, so any value wrongly accepted in these four calls would show
  // as a new one. As a signed 16-bit number 0xFFFD is -3.
  corriger(0xFFFD);
  observation("");
  corriger(0);
  EXPECT_FALSE(rel());
  // 0xFFFE is -2 on 16 bits (65536 - 2 = 65534), the one special code accepted, and it is stored
  // as given.
  corriger(0xFFFE);
  ASSERT_TRUE(rel());
  EXPECT_EQ(rel()->Correction, 0xFFFE);

  // The right of appreciations, not the calendars'.
  S->Refuses = {TypeDroitPeriodeNotation::GererCalendrierNotation};
  corriger(0x0100);
  EXPECT_EQ(rel()->Correction, 0x0100);
  // Replaces the former set, so the calendar right is granted again and only appreciations are
  // refused.
  S->Refuses = {TypeDroitPeriodeNotation::CreerAppreciation};
  EXPECT_EQ(Refus([&] { corriger(0x0200); }), "Droits insuffisants");
  // The right is checked before the decision is looked up: the same unknown number, silently
  // ignored above, now raises the refusal.
  EXPECT_EQ(Refus([&] { decider(decision + 100); }), "Droits insuffisants");
  EXPECT_EQ(rel()->Correction, 0x0100);
}

// --- calendars end to end with the real calendar service

class CalendriersAvecPeriodes : public PeriodesNotation {
 protected:
  // The fixture's SetUp must run first, as it fills the list and the base used here. The calendar
  // service is real, while the marking services and modules stay recorders.
  void SetUp() override {
    PeriodesNotation::SetUp();
    InscrireEnregistreurs();
    Gardes.emplace_back(Nouveau<TServiceCalendrierNotationEssai>(&Liste, nullptr, racine.get())->AsIInterface());
    // Fetched through the list like any other service, so its registration is exercised too.
    C = Liste.GetService<IServiceCalendrierNotation>();
    // Sets the first day that the periods of a new calendar are counted from.
    temps.SetPremiereDate(TDateTime(kPremiereDate));
  }
  void TearDown() override {
    // Releases this reference before the fixture empties the list and the guards.
    C = nullptr;
    PeriodesNotation::TearDown();
  }
  static constexpr double kPremiereDate = 45537;
  Intf<IServiceCalendrierNotation> C;
};

// Creating a calendar also creates its two periods, of 182 days each: days 0 to 181 and 182 to 363
// after the first date, both ends included, hence 364 days with no shared day.
TEST_F(CalendriersAvecPeriodes, LicenceCouvre364Jours) {
  uint32_t licence = 0;
  C->Creer("Licence", licence);
  ASSERT_NE(licence, 0u);
  // The earlier period is expected first, as the checks below go by position.
  const V periodes = periodesNotation->GetPeriodesDuCalendrier(licence);
  ASSERT_EQ(periodes.size(), 2u);
  const TypePeriodeNotation* p1 = P(periodes[0]);
  const TypePeriodeNotation* p2 = P(periodes[1]);
  EXPECT_EQ(p1->Libelle, "Licence#1");
  EXPECT_EQ(p2->Libelle, "Licence#2");
  EXPECT_EQ(p1->DateDebut, TDateTime(kPremiereDate));
  EXPECT_EQ(p1->DateFin, TDateTime(kPremiereDate + 181));
  EXPECT_EQ(p2->DateDebut, TDateTime(kPremiereDate + 182));
  EXPECT_EQ(p2->DateFin, TDateTime(kPremiereDate + 363));
  // Each period gets a colour of its own by its rank.
  EXPECT_EQ(p1->Couleur, 0xACE3F5);
  EXPECT_EQ(p2->Couleur, 0xCEF5AC);
}

TEST_F(CalendriersAvecPeriodes, LaDernierePeriodeEmporteLeCalendrier) {
  uint32_t licence = 0;
  C->Creer("Licence", licence);
  // A copy taken before the deletions, so the second number is still usable once the first period
  // is gone.
  const V periodes = periodesNotation->GetPeriodesDuCalendrier(licence);
  ASSERT_EQ(periodes.size(), 2u);
  EXPECT_FALSE(S->Supprimer(std::span<const uint32_t>(&periodes[0], 1), OOT_ContinuerSiErreur));
  EXPECT_TRUE(calendriersNotation->ArticleExiste(licence));
  // No period is left after this one, and the calendar is deleted in the same operation.
  EXPECT_FALSE(S->Supprimer(std::span<const uint32_t>(&periodes[1], 1), OOT_ContinuerSiErreur));
  EXPECT_FALSE(calendriersNotation->ArticleExiste(licence));
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(CalendriersAvecPeriodes, UnCalendrierDonneAUnePromotionResteEtSesPeriodesAussi) {
  uint32_t licence = 0;
  C->Creer("Licence", licence);
  const uint32_t promotions[] = {l2};
  // Giving the calendar gives each of its periods: L2 gets one relation per period.
  EXPECT_FALSE(S->AffecterCalendrierAuxRessources(promotions, licence, OOT_ContinuerSiErreur));
  const V periodes = periodesNotation->GetPeriodesDuCalendrier(licence);
  for (uint32_t p : periodes) EXPECT_NE(Relation(l2, p), 0u);
  const uint32_t calendriers[] = {licence};
  const Intf<IResultat> r = C->Supprimer(calendriers, OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageElement(r), "Erreur(s) lors de la suppression d'un article");
  EXPECT_TRUE(calendriersNotation->ArticleExiste(licence));
  // A refused deletion must not have started on the periods: the list is the same, in the same
  // order.
  EXPECT_EQ(periodesNotation->GetPeriodesDuCalendrier(licence), periodes);

  // Taken back from the promotion, it goes with its periods.
  EXPECT_FALSE(S->EnleverCalendrierDesRessources(promotions, OOT_ContinuerSiErreur));
  for (uint32_t p : periodes) EXPECT_EQ(Relation(l2, p), 0u);
  EXPECT_FALSE(C->Supprimer(calendriers, OOT_ContinuerSiErreur));
  EXPECT_FALSE(calendriersNotation->ArticleExiste(licence));
  // Deleting the calendar took its periods along, so their numbers no longer lead to any data.
  for (uint32_t p : periodes) EXPECT_EQ(P(p), nullptr);
}

// --- registration

using TTableDe = std::function<TXiClientServeur_*(TBaseXiKC&)>;

// Each parameter that holds article numbers, at its place in its operation,
// declared on its table; every other parameter keeps the bare serialiser.
TEST_F(PeriodesNotation, NumerosDeclaresSurLeursTables) {
  const TTableDe periodes = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiPeriodeNotation(); };
  const TTableDe calendriers = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiCalendrierNotation(); };
  const TTableDe ressources = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiRessource(); };
  const TTableDe copies = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiCopieUtilisateur(); };
  const TTableDe eleves = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiEleve(); };
  const TTableDe decisionsT = [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiDecision(); };
  // Position counts from 0 and leaves out the result. A name ending in ".Elements" means the
  // contents of an array parameter, where the numbers are, and not the array itself.
  struct Declaration {
    std::string Operation;
    int32_t Position;
    const char* Parametre;
    TTableDe Table;
  };
  // The rows particular to one operation; the loops below add those shared by several.
  // ModifierDecisionDEleveRessourcePeriodeNotation is in both, with its decision here and its
  // first three parameters there.
  std::vector<Declaration> declarations = {
      {"Creer", 1, "ANumeroCalendrierNotation", calendriers},
      {"Creer", 4, "ANumeroCree", periodes},
      {"ModifierProprioPeriodesHorsCalendrier", 0, "ATableauPeriodesNotation.Elements", periodes},
      {"ModifierProprioPeriodesHorsCalendrier", 1, "ANumeroCopieUtilisateur", copies},
      {"AffecterCalendrierAuxRessources", 0, "ANumerosRessources.Elements", ressources},
      {"AffecterCalendrierAuxRessources", 1, "ANumeroCalendrierNotation", calendriers},
      {"EnleverCalendrierDesRessources", 0, "ANumerosRessources.Elements", ressources},
      {"ModifierArrondiDeRessource", 0, "ANumeroPeriodeNotation", periodes},
      {"ModifierArrondiDeRessource", 1, "ANumeroRessource", ressources},
      {"ModifierCouleur", 0, "ATableauPeriodesNotation.Elements", periodes},
      {"ModifierDecisionDEleveRessourcePeriodeNotation", 3, "ANumeroDecision", decisionsT},
      {"Supprimer", 0, "ANumerosPeriodesNotation.Elements", periodes},
  };
  for (const char* o : {"ModifierLibelle", "ModifierDateDebut", "ModifierDateFin", "ModifierAbreviation"})
    declarations.push_back({o, 0, "ANumeroPeriodeNotation", periodes});
  // Here both parameters are arrays, resources first.
  for (const char* o : {"AffecterPeriodesHorsCalendrierAuxRessources", "EnleverPeriodesHorsCalendrierDesRessources"}) {
    declarations.push_back({o, 0, "ANumerosRessources.Elements", ressources});
    declarations.push_back({o, 1, "ANumerosPeriodesNotation.Elements", periodes});
  }
  // The reverse order: one period first, then the array of resources.
  for (const char* o : {"ModifierDateDebutDeRessources", "ModifierDateFinDeRessources",
                        "ModifierDatePublicationReleveDeRessources", "ModifierDatePublicationBulletinDeRessources",
                        "ModifierCoefficientDeRessources", "ModifierClotureDeRessources"}) {
    declarations.push_back({o, 0, "ANumeroPeriodeNotation", periodes});
    declarations.push_back({o, 1, "ANumerosRessources.Elements", ressources});
  }
  for (const char* o : {"ModifierObservationGeneraleDEleveRessourcePeriodeNotation",
                        "ModifierDecisionDEleveRessourcePeriodeNotation",
                        "ModifierCorrectionDEleveRessourcePeriodeNotation"}) {
    declarations.push_back({o, 0, "ANumeroPeriodeNotation", periodes});
    declarations.push_back({o, 1, "ANumeroEleve", eleves});
    declarations.push_back({o, 2, "ANumeroRessource", ressources});
  }

  // The declarations are read from the proxy registered in the list; the cast reaches the generic
  // class that exposes them.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServicePeriodeNotation::IID);
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // Starts at index 3, like the sweep at the end, and gives null for an unknown name, which the
  // loop turns into a failure.
  const auto methode = [&](const std::string& nom) -> TInfoMethodeServiceInvocable* {
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == nom) return info->GetInfoMethodeDIndice(m);
    return nullptr;
  };
  // Names checked in the first pass, which the second pass skips.
  std::set<std::string> declares;
  for (const Declaration& d : declarations) {
    // Names the row in a failure message, since all rows share the same assertions.
    SCOPED_TRACE(d.Operation + "." + d.Parametre);
    declares.insert(d.Operation + "." + d.Parametre);
    TInfoMethodeServiceInvocable* m = methode(d.Operation);
    ASSERT_NE(m, nullptr);
    const std::string parametre = d.Parametre;
    std::vector<std::string> ordre;
    // "Result" is dropped so that positions match the arguments as written in the call.
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k)
      if (m->GetIEmeInfoParametre(k)->FNom != "Result") ordre.push_back(m->GetIEmeInfoParametre(k)->FNom);
    // Checked before the index is used: a wrong position fails the test instead of reading past
    // the end.
    ASSERT_LT(static_cast<size_t>(d.Position), ordre.size());
    // Keeps what stands before the dot: "ANumerosRessources.Elements" gives "ANumerosRessources".
    // Without a dot, find returns npos and the whole name remains.
    EXPECT_EQ(ordre[static_cast<size_t>(d.Position)], parametre.substr(0, parametre.find('.')));
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(parametre);
    ASSERT_NE(p, nullptr);
    // A declared parameter carries a serialiser of this type, which knows its table; for a bare
    // one the cast gives null.
    auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get());
    ASSERT_NE(numero, nullptr) << "non déclaré";
    // Compares the table object itself in this base, so a number declared on the wrong table
    // fails.
    EXPECT_EQ(numero->Table(), d.Table(*racine));
  }
  // Nothing else is declared.
  Intf<IInfoServiceInvocable> nue = InfoServiceDe<IServicePeriodeNotation>();
  ASSERT_EQ(info->GetNombreMethodes(), nue->GetNombreMethodes());
  for (int32_t i = 3; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
      const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
      // Each parameter is tried under its own name and under that of its elements, because a
      // declaration can sit on either.
      for (const std::string& suffixe : {std::string(), std::string(".Elements")}) {
        if (declares.count(m->FNom + "." + nom + suffixe)) continue;
        // Only arrays have elements.
        if (!suffixe.empty() && nom.rfind("ATableau", 0) != 0 && nom.rfind("ANumeros", 0) != 0) continue;
        // A name without a description has nothing to check and is passed over.
        TInfoParametreServiceInvocable* p = m->GetInfoParametre(nom + suffixe);
        if (!p) continue;
        // A new parameter declared on a table without a row in the list above fails here, so the
        // list and the registration have to change together.
        EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()), nullptr)
            << m->FNom << "." << nom << suffixe;
      }
    }
  }
}

}  // namespace kc::essai_periodes_notation
