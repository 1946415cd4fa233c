// The marking interface's operations common to its six kinds of record
// (validity, counts and lists, access by name, deletion, sorts), through SOAP
// requests to the run time, over a published base whose deletion services
// record every call and delete what they are not told to refuse. Each
// table-driven test runs over the six kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "platform/ArbreXml.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_Notation_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWNotation.h"

// Named so that the test units can be compiled together.
namespace essai_notation {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using essai_svcw::TRetourSoap;
using TParties = essai_svcw::TPartiesSoap;

// A call of the interface; a value beginning with '<' is written as it is
// (array items).
TRetourSoap Soap(const std::string& operation, const TParties& parties = {}) {
  // Every request of these tests goes to the one interface IKcSvcWNotation, so a test gives only
  // the operation's name and its parameters.
  return essai_svcw::AppelSoap("IKcSvcWNotation", "", operation, parties);
}

// The items of an array answer (none for an empty array), or the fault.
std::vector<std::string> Elements(const std::string& operation, const TParties& parties) {
  // A fault comes back as a single item beginning with "faute : ", so a test that expects keys
  // fails showing the fault's text, and a test that expects a refusal can compare it like any
  // other list.
  TRetourSoap r = Soap(operation, parties);
  if (!r.Faute.empty()) return {"faute : " + r.Faute};
  // An empty array reaches here as one empty text. It is turned into an empty list so that it
  // compares equal to no items; a key is never an empty text, so no real item is lost.
  if (r.Valeurs == std::vector<std::string>{""}) return {};
  return r.Valeurs;
}

// Answers are compared as text, so expected keys are written in decimal: {12, 7} gives {"12",
// "7"}, in the same order and with any duplicates.
std::vector<std::string> Textes(const std::vector<uint32_t>& cles) {
  std::vector<std::string> v;
  for (uint32_t c : cles) v.push_back(std::to_string(c));
  return v;
}

// One kind of record: the names its operations are made of, its table, how
// a test makes a record, and the deletion message's words.
struct TGenre {
  // Used to build names such as CleDevoirEstValide and SupprimerDevoir, and the item names of key
  // arrays in Liste. It is also what Table, Nouveau and ServiceDe test to choose their branch.
  std::string Entite;     // Devoir
  std::string Pluriel;    // Devoirs
  // Follows the word Tableau in the array operations: "TrierTableau" + "DeDevoirs" + "ParCle"
  // gives TrierTableauDeDevoirsParCle.
  std::string Tableau;    // DeDevoirs
  // Parameter name of the validity operation on a single key.
  std::string Parametre;  // ADevoir
  // Parameter name of the deletion of a single record. It is held apart from Parametre because two
  // kinds differ: ACalendrier for calendars and APeriodeHC for periods outside a calendar.
  std::string ParametreSuppression;
  std::string Singulier;    // "le devoir"
  std::string PluriArticle; // "les devoirs"
  // The $1 stands for the refused key and is filled in by Remplacer.
  std::string CleInvalide;  // "La clé de devoir $1 n'est pas valide."
};

// The order matters: several tests pick a kind by its position, 0 for assignments, 1 for modules,
// 2 for services, 3 for calendars, 4 for periods of a calendar and 5 for periods outside any. Add
// a new kind at the end, or correct those indexes.
const TGenre kGenres[] = {
    {"Devoir", "Devoirs", "DeDevoirs", "ADevoir", "ADevoir", "le devoir", "les devoirs",
     "La clé de devoir $1 n'est pas valide."},
    {"ModuleNotation", "ModulesNotation", "DeModulesNotation", "AModuleNotation", "AModuleNotation",
     "le module de notation", "les modules de notation", "La clé de module de notation $1 n'est pas valide."},
    {"ServiceNotation", "ServicesNotation", "DeServicesNotation", "AServiceNotation", "AServiceNotation",
     "le service de notation", "les services de notation", "La clé de service de notation $1 n'est pas valide."},
    {"CalendrierNotation", "CalendriersNotation", "DeCalendriersNotation", "ACalendrierNotation", "ACalendrier",
     "le calendrier de notation", "les calendriers de notation",
     "La clé de calendrier de notation $1 n'est pas valide."},
    {"PeriodeNotation", "PeriodesNotation", "DePeriodesNotation", "APeriodeNotation", "APeriodeNotation",
     "la période de notation", "les périodes de notation", "La clé de période de notation $1 n'est pas valide."},
    {"PeriodeHorsCalendrier", "PeriodesHorsCalendrier", "DePeriodesHorsCalendrier", "APeriodeHorsCalendrier",
     "APeriodeHC", "la période hors calendrier", "les périodes hors calendrier",
     "La clé de période hors calendrier $1 n'est pas valide."},
};

// Works on its own copy of the message and replaces the first $1 only. The message must contain
// one: without it, find gives npos and replace throws std::out_of_range.
std::string Remplacer(std::string s, const std::string& cle) { return s.replace(s.find("$1"), 2, cle); }

// Fixture shared by all the tests but using no state from one to the next: GoogleTest builds a new
// object for each TEST_F, so the counter, the refusals and the recorded deletions start afresh.
// Within a test that loops over the kinds, however, they carry over from one kind to the next.
class TNotationSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    // The base class goes first, because the lines below register services and read tables through
    // what it sets up, Racine among them.
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Devoirs = &Inscrire<IServiceDevoir>();
    Modules = &Inscrire<IServiceModuleNotation>();
    ServicesN = &Inscrire<IServiceServiceNotation>();
    Calendriers = &Inscrire<IServiceCalendrierNotation>();
    Periodes = &Inscrire<IServicePeriodeNotation>();
    // Builds the deletion behaviour of one service from its table and the name of the parameter
    // that carries the record numbers. Tests change NonSupprimables after SetUp and expect the
    // refusals to follow, so the behaviour has to consult the fixture's set at the time of the
    // call.
    auto supprimer = [this](TXiClientServeur_& table, const char* tableau) {
      return essai_traitements::SuppressionTableau(table, tableau, Supprimes, NonSupprimables);
    };
    // Assignments are deleted through a service method called SupprimerTableau, the four other
    // services through Supprimer. RefusedDeletionsAreNamed repeats this choice when it swaps a
    // behaviour, so the two places must agree.
    Devoirs->Comportements["SupprimerTableau"] = supprimer(*Racine->XiDevoir(), "ATableauDevoirs");
    Modules->Comportements["Supprimer"] = supprimer(*Racine->XiModuleNotation(), "ATableauModulesNotation");
    ServicesN->Comportements["Supprimer"] = supprimer(*Racine->XiServiceNotation(), "ANumerosServicesNotation");
    Calendriers->Comportements["Supprimer"] =
        supprimer(*Racine->XiCalendrierNotation(), "ATableauCalendriersNotation");
    // This one recorder serves both kinds of period, which share a table and a service.
    Periodes->Comportements["Supprimer"] = supprimer(*Racine->XiPeriodeNotation(), "ANumerosPeriodesNotation");

    // Records that every test finds in place. They count in the totals: one service and one
    // calendar exist before a test adds its own. The subject must come before the service that
    // refers to it.
    Promotion = Ressource("Licence 1", "L1");
    Histoire = Matiere("Histoire");
    TypeGenreNotation g;
    g.Libelle = "Contrôle";
    GenreN = Racine->XiGenreNotation()->Creer(g);
    ServiceHistoire = Service(Histoire);
    Annuel = Calendrier("Annuel");
  }

  // --- records written straight into the tables
  std::string Unique(const std::string& base) { return base + " " + std::to_string(++Compteur); }
  uint32_t Ressource(const std::string& nom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
    r.Nom = nom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  // The code is made unique by the counter while the label is kept as given. The subject made in
  // SetUp takes "M 1", which leaves the counter at 1 when a test begins.
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = Unique("M");
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  // Two services may be made on the same subject; the sort by subject relies on this to obtain a
  // tie.
  uint32_t Service(uint32_t matiere) {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    return Racine->XiServiceNotation()->Creer(s);
  }
  // The date is a day number, as TDateTime takes it, so 45002 is the day after 45001. All
  // assignments share the one kind of mark made in SetUp.
  uint32_t Devoir(uint32_t service, double date) {
    TypeDevoir d;
    Racine->XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = GenreN;
    d.DateDevoir = TDateTime(date);
    return Racine->XiDevoir()->Creer(d);
  }
  uint32_t Module(uint32_t ressource, const std::string& libelle) {
    TypeModuleNotation m;
    Racine->XiModuleNotation()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.NumeroRessource = ressource;
    // The module goes after those its resource already has: the first gets order 0, the second 1.
    m.Ordre = static_cast<uint32_t>(Racine->XiModuleNotation()->GetModulesDeRessource(ressource).size());
    return Racine->XiModuleNotation()->Creer(m);
  }
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrierNotation c;
    Racine->XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = libelle;
    return Racine->XiCalendrierNotation()->Creer(c);
  }
  // A calendar number of 0 makes a period outside any calendar. The end is derived from the start,
  // 45000 giving 45009, so a test only sets the start.
  uint32_t Periode(const std::string& libelle, uint32_t calendrier, double debut = 45000) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = libelle;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(debut + 9);
    return Racine->XiPeriodeNotation()->Creer(p);
  }

  // Both kinds of period fall through to the last line, since they live in the same table. A kind
  // added to kGenres without a branch here would silently be given the period table; Nouveau and
  // ServiceDe end with a default in the same way.
  TXiClientServeur_& Table(const TGenre& g) {
    if (g.Entite == "Devoir") return *Racine->XiDevoir();
    if (g.Entite == "ModuleNotation") return *Racine->XiModuleNotation();
    if (g.Entite == "ServiceNotation") return *Racine->XiServiceNotation();
    if (g.Entite == "CalendrierNotation") return *Racine->XiCalendrierNotation();
    return *Racine->XiPeriodeNotation();
  }
  // A new record of the kind, referenced by nothing.
  uint32_t Nouveau(const TGenre& g) {
    // The counter moves on with each assignment, so two made in a row have different dates: with
    // the counter at 1, the first is dated 45001 and the next 45002.
    if (g.Entite == "Devoir") return Devoir(ServiceHistoire, 45000 + Compteur++);
    if (g.Entite == "ModuleNotation") return Module(Promotion, Unique("Module"));
    if (g.Entite == "ServiceNotation") return Service(Histoire);
    if (g.Entite == "CalendrierNotation") return Calendrier(Unique("Calendrier"));
    if (g.Entite == "PeriodeNotation") return Periode(Unique("Période"), Annuel);
    return Periode(Unique("Hors"), 0);
  }
  TServiceEnregistreur& ServiceDe(const TGenre& g) {
    if (g.Entite == "Devoir") return *Devoirs;
    if (g.Entite == "ModuleNotation") return *Modules;
    if (g.Entite == "ServiceNotation") return *ServicesN;
    if (g.Entite == "CalendrierNotation") return *Calendriers;
    return *Periodes;
  }
  // Converts a record number, which the tables and the recorded deletions use, into the key that
  // the interface receives and returns. The record must still exist when its key is asked for, so
  // tests that need the key after a deletion read it beforehand.
  uint32_t Cle(const TGenre& g, uint32_t numero) { return Table(g).IdentDeNumero(numero); }
  std::string C(const TGenre& g, uint32_t numero) { return std::to_string(Cle(g, numero)); }
  // The items of a key array of the kind.
  std::string Liste(const TGenre& g, const std::vector<uint32_t>& cles) {
    // Writes one item per key, its name made from the kind's Entite, keeping order and duplicates.
    // The result begins with '<', so Soap sends it as it is; with no keys it is an empty text, the
    // same as an empty array.
    std::string s;
    for (uint32_t c : cles) s += "<TKcSvcWCle" + g.Entite + ">" + std::to_string(c) + "</TKcSvcWCle" + g.Entite + ">";
    return s;
  }

  TServiceEnregistreur *Devoirs = nullptr, *Modules = nullptr, *ServicesN = nullptr, *Calendriers = nullptr,
                       *Periodes = nullptr;
  // Record numbers, not keys, that the deletion services must leave in place.
  std::set<uint32_t> NonSupprimables;
  // One inner list per deletion call, holding the record numbers that call received. It grows
  // until a test clears it.
  std::vector<std::vector<uint32_t>> Supprimes;
  // Compteur feeds the unique names and dates; the others are the record numbers of what SetUp
  // creates.
  uint32_t Compteur = 0, Promotion = 0, Histoire = 0, GenreN = 0, ServiceHistoire = 0, Annuel = 0;
};

// A key far above those of the few records a test creates, so it matches none of them.
constexpr uint32_t kInconnue = 999999;

}  // namespace

// A key is valid when its record exists; the array operations keep the
// order and the duplicates, and never raise for a key.
TEST_F(TNotationSvcW, ValidityOfKeysForEachKind) {
  for (const TGenre& g : kGenres) {
    SCOPED_TRACE(g.Entite);
    const uint32_t a = Nouveau(g);
    // Kept because the last check needs the key once the record is gone.
    const uint32_t ka = Cle(g, a);
    EXPECT_EQ(Soap("Cle" + g.Entite + "EstValide", {{g.Parametre, C(g, a)}}).Valeurs,
              std::vector<std::string>{"true"});
    EXPECT_EQ(Soap("Cle" + g.Entite + "EstValide", {{g.Parametre, std::to_string(kInconnue)}}).Valeurs,
              std::vector<std::string>{"false"});
    EXPECT_EQ(Soap("Cle" + g.Entite + "EstValide", {{g.Parametre, "0"}}).Valeurs, std::vector<std::string>{"false"});
    // One list with a duplicate and two bad keys, split by the two operations: the valid ones are
    // ka and ka, the invalid ones 999999 and 0, each in the order given.
    const std::string t = Liste(g, {ka, kInconnue, ka, 0});
    EXPECT_EQ(Elements("Cles" + g.Pluriel + "ValidesTableau" + g.Tableau, {{"ATableau", t}}), Textes({ka, ka}));
    EXPECT_EQ(Elements("Cles" + g.Pluriel + "InvalidesTableau" + g.Tableau, {{"ATableau", t}}),
              Textes({kInconnue, 0}));
    EXPECT_EQ(Elements("Cles" + g.Pluriel + "ValidesTableau" + g.Tableau, {{"ATableau", ""}}),
              std::vector<std::string>{});
    // A deleted record's key is no longer valid.
    Table(g).Supprimer(a);
    EXPECT_EQ(Soap("Cle" + g.Entite + "EstValide", {{g.Parametre, std::to_string(ka)}}).Valeurs,
              std::vector<std::string>{"false"});
  }
}

// Both kinds of period test the one period table.
TEST_F(TNotationSvcW, AKeyOfEitherKindOfPeriodPassesBoth) {
  const uint32_t hors = Periode("Stage", 0);
  const uint32_t dans = Periode("Trimestre 1", Annuel);
  const TGenre& p = kGenres[4];
  for (uint32_t n : {hors, dans}) {
    // The key is the same whichever period kind is used to ask for it, because Table returns one
    // table for both.
    const std::string c = C(p, n);
    EXPECT_EQ(Soap("ClePeriodeNotationEstValide", {{"APeriodeNotation", c}}).Valeurs,
              std::vector<std::string>{"true"});
    EXPECT_EQ(Soap("ClePeriodeHorsCalendrierEstValide", {{"APeriodeHorsCalendrier", c}}).Valeurs,
              std::vector<std::string>{"true"});
    // The sort refuses unknown keys, so getting the key back shows that a period of a calendar
    // also passes the check made by the operations on periods outside any.
    EXPECT_EQ(Elements("TrierTableauDePeriodesHorsCalendrierParCle", {{"ATableau", Liste(kGenres[5], {Cle(p, n)})}}),
              std::vector<std::string>{c});
  }
}

TEST_F(TNotationSvcW, CountsAndLists) {
  // The first assignment has the later date, so the list expected below, d1 then d2, follows
  // creation and not the date.
  const uint32_t d1 = Devoir(ServiceHistoire, 45010);
  const uint32_t d2 = Devoir(ServiceHistoire, 45005);
  const uint32_t s2 = Service(Matiere("Latin"));
  const uint32_t semestre = Calendrier("Semestre");
  // The two kinds of period are created alternately, so each list has to pick its own from the
  // table and cannot pass by taking a run of neighbouring records.
  const uint32_t t1 = Periode("T1", Annuel);
  const uint32_t h1 = Periode("Stage", 0);
  const uint32_t t2 = Periode("S1", semestre);
  const uint32_t h2 = Periode("Rattrapage", 0);
  const TGenre &gd = kGenres[0], &gs = kGenres[2], &gc = kGenres[3], &gp = kGenres[4];
  EXPECT_EQ(Soap("NombreDevoirs").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Elements("TousLesDevoirs", {}), (std::vector<std::string>{C(gd, d1), C(gd, d2)}));
  // The two are the service made in SetUp and s2; likewise the calendars are Annuel and semestre.
  EXPECT_EQ(Soap("NombreServicesNotation").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Elements("TousLesServicesNotation", {}), (std::vector<std::string>{C(gs, ServiceHistoire), C(gs, s2)}));
  EXPECT_EQ(Soap("NombreCalendriersNotation").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Elements("TousLesCalendriersNotation", {}), (std::vector<std::string>{C(gc, Annuel), C(gc, semestre)}));
  // The periods of a calendar and those outside any: never the same key, and
  // together the whole period table.
  EXPECT_EQ(Soap("NombrePeriodesNotation").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Elements("ToutesLesPeriodesNotation", {}), (std::vector<std::string>{C(gp, t1), C(gp, t2)}));
  EXPECT_EQ(Soap("NombrePeriodesHorsCalendrier").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Elements("ToutesLesPeriodesHorsCalendrier", {}), (std::vector<std::string>{C(gp, h1), C(gp, h2)}));
  // 2 periods in a calendar and 2 outside make the 4 records of the table.
  EXPECT_EQ(Racine->XiPeriodeNotation()->GetNbArticles(), 4u);
}

TEST_F(TNotationSvcW, AccessByName) {
  const uint32_t hors = Periode("Stage", 0);
  const uint32_t dans = Periode("Trimestre 1", Annuel);
  const TGenre& p = kGenres[4];
  EXPECT_EQ(Soap("AccederCalendrierNotationParNom", {{"ANom", "Annuel"}}).Valeurs,
            std::vector<std::string>{C(kGenres[3], Annuel)});
  // Each period operation finds a period of either kind.
  for (const char* op : {"AccederPeriodeNotationParNom", "AccederPeriodeHorsCalendrierParNom"}) {
    EXPECT_EQ(Soap(op, {{"ANom", "Stage"}}).Valeurs, std::vector<std::string>{C(p, hors)}) << op;
    EXPECT_EQ(Soap(op, {{"ANom", "Trimestre 1"}}).Valeurs, std::vector<std::string>{C(p, dans)}) << op;
  }
  struct TCas {
    const char* Operation;
    std::string Nom;
    std::string Faute;
  };
  // The first three names are well formed but match nothing; "Annuel" is a calendar's name, so the
  // period operations must not find it. The other four break a rule on names and get that rule's
  // message instead of the one for a name not found.
  const TCas cas[] = {
      {"AccederCalendrierNotationParNom", "Semestre", "Aucun calendrier de notation n'a pour nom \"Semestre\"."},
      {"AccederPeriodeNotationParNom", "Annuel", "Aucune période de notation n'a pour nom \"Annuel\"."},
      {"AccederPeriodeHorsCalendrierParNom", "Annuel", "Aucune période hors calendrier n'a pour nom \"Annuel\"."},
      {"AccederCalendrierNotationParNom", " Annuel", "Un nom ne doit pas commencer ni finir par un espace."},
      {"AccederPeriodeNotationParNom", "Stage ", "Un nom ne doit pas commencer ni finir par un espace."},
      {"AccederPeriodeHorsCalendrierParNom", "", "Un nom ne doit pas être vide."},
      {"AccederCalendrierNotationParNom", std::string(31, 'a'), "Un nom ne doit pas dépasser 30 caractères."},
  };
  for (const auto& c : cas) EXPECT_EQ(Soap(c.Operation, {{"ANom", c.Nom}}).Faute, c.Faute) << c.Operation;
  // The limit itself: 30 characters pass the check on length and go on to the search, which finds
  // nothing, whereas 31 were refused above.
  EXPECT_EQ(Soap("AccederCalendrierNotationParNom", {{"ANom", std::string(30, 'a')}}).Faute,
            "Aucun calendrier de notation n'a pour nom \"" + std::string(30, 'a') + "\".");
}

// Unknown keys: the composed message naming them all, nothing sent, nothing
// deleted. An empty array sends nothing.
TEST_F(TNotationSvcW, DeletionChecksEveryKeyFirst) {
  for (const TGenre& g : kGenres) {
    SCOPED_TRACE(g.Entite);
    const uint32_t a = Nouveau(g);
    TServiceEnregistreur& s = ServiceDe(g);
    // The recorder may already hold calls, in particular for the second kind of period, which
    // shares its service with the first. Clearing it lets the test below require that no call at
    // all was made.
    s.Appels.clear();
    // One good key and one unknown: only the unknown one is named, and the good record must
    // survive, as the last check of the loop confirms.
    EXPECT_EQ(Soap("SupprimerTableau" + g.Tableau, {{"ATableau", Liste(g, {Cle(g, a), kInconnue})}}).Faute,
              Remplacer(g.CleInvalide, std::to_string(kInconnue)));
    EXPECT_EQ(Soap("Supprimer" + g.Entite, {{g.ParametreSuppression, "0"}}).Faute, Remplacer(g.CleInvalide, "0"));
    EXPECT_EQ(Soap("SupprimerTableau" + g.Tableau, {{"ATableau", ""}}).Faute, "");
    EXPECT_TRUE(s.Appels.empty());
    EXPECT_TRUE(Table(g).ArticleExiste(a));
  }
}

// Deleted records: each sent once; a key given twice is no refusal.
TEST_F(TNotationSvcW, DeletionSendsEachRecordOnce) {
  for (const TGenre& g : kGenres) {
    SCOPED_TRACE(g.Entite);
    const uint32_t a = Nouveau(g);
    const uint32_t b = Nouveau(g);
    // Only this kind's deletions must be in the list when it is compared as a whole.
    Supprimes.clear();
    EXPECT_EQ(Soap("SupprimerTableau" + g.Tableau, {{"ATableau", Liste(g, {Cle(g, b), Cle(g, a), Cle(g, b)})}}).Faute,
              "");
    // Keys given as b, a, b reach the service in a single call as the record numbers a, b:
    // ascending, with the duplicate dropped.
    EXPECT_EQ(Supprimes, (std::vector<std::vector<uint32_t>>{{a, b}}));
    EXPECT_FALSE(Table(g).ArticleExiste(a));
    EXPECT_FALSE(Table(g).ArticleExiste(b));
    const uint32_t c = Nouveau(g);
    EXPECT_EQ(Soap("Supprimer" + g.Entite, {{g.ParametreSuppression, C(g, c)}}).Faute, "");
    EXPECT_FALSE(Table(g).ArticleExiste(c));
  }
}

// Refused deletions used to pass unnoticed: the records still there after
// the call are named, ascending and once each.
TEST_F(TNotationSvcW, RefusedDeletionsAreNamed) {
  for (const TGenre& g : kGenres) {
    SCOPED_TRACE(g.Entite);
    const uint32_t a = Nouveau(g), b = Nouveau(g), c = Nouveau(g), d = Nouveau(g);
    // Assigned afresh for each kind, which also drops the numbers left by the previous one.
    NonSupprimables = {a};
    EXPECT_EQ(Soap("Supprimer" + g.Entite, {{g.ParametreSuppression, C(g, a)}}).Faute,
              "Impossible de supprimer " + g.Singulier + " de clé " + C(g, a) + ".");
    // The keys are sent as c, b, a, c with a and c refused. The message names a and c, once each
    // and ascending, and b is deleted all the same: one refusal does not hold back the others.
    NonSupprimables = {c, a};
    EXPECT_EQ(
        Soap("SupprimerTableau" + g.Tableau, {{"ATableau", Liste(g, {Cle(g, c), Cle(g, b), Cle(g, a), Cle(g, c)})}})
            .Faute,
        "Impossible de supprimer " + g.PluriArticle + " de clés " + C(g, a) + " et " + C(g, c) + ".");
    EXPECT_FALSE(Table(g).ArticleExiste(b));
    // Three refusals show how the list is worded: commas between the keys and "et" before the
    // last.
    NonSupprimables = {a, c, d};
    EXPECT_EQ(Soap("SupprimerTableau" + g.Tableau, {{"ATableau", Liste(g, {Cle(g, d), Cle(g, c), Cle(g, a)})}}).Faute,
              "Impossible de supprimer " + g.PluriArticle + " de clés " + C(g, a) + ", " + C(g, c) + " et " +
                  C(g, d) + ".");
    // A service that refuses by raising: every record given is named.
    auto& comportement = ServiceDe(g).Comportements[g.Entite == "Devoir" ? "SupprimerTableau" : "Supprimer"];
    // The behaviour is held by reference, so the assignment below changes the service itself. This
    // copy is what puts it back: both kinds of period use the same service, and the second would
    // otherwise start with one that always raises.
    const essai_traitements::TypeComportement avant = comportement;
    comportement = [](const TAppel&) { throw Exception("Suppression impossible"); };
    // The caller gets the usual message for a refused deletion, not the text of the exception
    // raised by the service.
    EXPECT_EQ(Soap("Supprimer" + g.Entite, {{g.ParametreSuppression, C(g, d)}}).Faute,
              "Impossible de supprimer " + g.Singulier + " de clé " + C(g, d) + ".");
    EXPECT_TRUE(Table(g).ArticleExiste(a));
    EXPECT_TRUE(Table(g).ArticleExiste(c));
    EXPECT_TRUE(Table(g).ArticleExiste(d));
    comportement = avant;
  }
}

// Every sort by key over the six kinds: duplicates kept, unknown keys
// refused with the kind's message, empty arrays answered empty.
TEST_F(TNotationSvcW, SortsByKeyForEachKind) {
  for (const TGenre& g : kGenres) {
    SCOPED_TRACE(g.Entite);
    const uint32_t a = Nouveau(g), b = Nouveau(g);
    // The first key appears twice and the list is out of order, so the sort has both to move keys
    // and to keep the duplicate.
    std::vector<uint32_t> cles{Cle(g, b), Cle(g, a), Cle(g, b)};
    const std::string t = Liste(g, cles);
    // The expected order is that of the keys as numbers, worked out before they become text: 9
    // comes before 10, which a comparison of texts would reverse.
    std::sort(cles.begin(), cles.end());
    EXPECT_EQ(Elements("TrierTableau" + g.Tableau + "ParCle", {{"ATableau", t}}), Textes(cles));
    // A single unknown key refuses the whole sort, even with a good key beside it; only the
    // unknown one is named.
    EXPECT_EQ(Elements("TrierTableau" + g.Tableau + "ParCle", {{"ATableau", Liste(g, {Cle(g, a), kInconnue})}}),
              std::vector<std::string>{"faute : " + Remplacer(g.CleInvalide, std::to_string(kInconnue))});
    EXPECT_EQ(Elements("TrierTableau" + g.Tableau + "ParCle", {{"ATableau", ""}}), std::vector<std::string>{});
  }
}

// The sorts along the tables' other indexes; ties keep ascending record
// number.
TEST_F(TNotationSvcW, SortsAlongTheIndexes) {
  const TGenre &gd = kGenres[0], &gm = kGenres[1], &gs = kGenres[2], &gc = kGenres[3], &gp = kGenres[4],
               &gh = kGenres[5];
  const uint32_t latin = Matiere("Latin");
  const uint32_t serviceLatin = Service(latin);  // subject number above Histoire's
  // The dates run d1, d3, d2 and differ from the order of creation, so the sort by date cannot
  // pass by leaving the list as it was.
  const uint32_t d1 = Devoir(serviceLatin, 45001);
  const uint32_t d2 = Devoir(ServiceHistoire, 45003);
  const uint32_t d3 = Devoir(ServiceHistoire, 45002);
  const std::string devoirs = Liste(gd, {Cle(gd, d1), Cle(gd, d2), Cle(gd, d3)});
  EXPECT_EQ(Elements("TrierTableauDeDevoirsParDate", {{"ATableau", devoirs}}),
            (std::vector<std::string>{C(gd, d1), C(gd, d3), C(gd, d2)}));
  // The history service has the lower number, so its assignments come first although d1 has the
  // earliest date. Within that service the date decides: d3 (45002) precedes d2 (45003) despite
  // its higher record number.
  EXPECT_EQ(Elements("TrierTableauDeDevoirsParServiceNotation", {{"ATableau", devoirs}}),
            (std::vector<std::string>{C(gd, d3), C(gd, d2), C(gd, d1)}));

  const uint32_t autre = Ressource("Licence 2", "L2");  // record number above Promotion's
  const uint32_t m1 = Module(autre, "A");
  const uint32_t m2 = Module(Promotion, "B");
  const uint32_t m3 = Module(Promotion, "A");
  // The promotion decides before the label: m1 is labelled "A" but comes last, as its promotion
  // has the higher number. Within Promotion, "A" (m3) precedes "B" (m2).
  EXPECT_EQ(Elements("TrierTableauDeModulesNotationParPromotionEtLibelle",
                     {{"ATableau", Liste(gm, {Cle(gm, m1), Cle(gm, m2), Cle(gm, m3)})}}),
            (std::vector<std::string>{C(gm, m3), C(gm, m2), C(gm, m1)}));

  const uint32_t s3 = Service(Histoire);
  // ServiceHistoire and s3 have the same subject. They are given with s3 first and come back by
  // ascending record number, so the tie does not keep the order of the request.
  EXPECT_EQ(Elements("TrierTableauDeServicesNotationParMatiere",
                     {{"ATableau", Liste(gs, {Cle(gs, serviceLatin), Cle(gs, s3), Cle(gs, ServiceHistoire)})}}),
            (std::vector<std::string>{C(gs, ServiceHistoire), C(gs, s3), C(gs, serviceLatin)}));

  const uint32_t zeta = Calendrier("Zêta");
  const uint32_t beta = Calendrier("Bêta");
  EXPECT_EQ(Elements("TrierTableauDeCalendriersNotationParNom",
                     {{"ATableau", Liste(gc, {Cle(gc, zeta), Cle(gc, Annuel), Cle(gc, beta)})}}),
            (std::vector<std::string>{C(gc, Annuel), C(gc, beta), C(gc, zeta)}));

  const uint32_t semestre = Calendrier("Semestre");  // record number above Annuel's
  // The names, calendars and dates are chosen so that each sort gives its own order: p1 has the
  // earliest date but the later calendar, and p2 and p3 tie on both calendar and date.
  const uint32_t p1 = Periode("C", semestre, 45000);
  const uint32_t p2 = Periode("B", Annuel, 45100);
  const uint32_t p3 = Periode("A", Annuel, 45100);
  const uint32_t p4 = Periode("D", Annuel, 45050);
  const std::string periodes = Liste(gp, {Cle(gp, p1), Cle(gp, p2), Cle(gp, p3), Cle(gp, p4)});
  EXPECT_EQ(Elements("TrierTableauDePeriodesNotationParNom", {{"ATableau", periodes}}),
            (std::vector<std::string>{C(gp, p3), C(gp, p2), C(gp, p1), C(gp, p4)}));
  // Annuel's periods come first: p4 starts on 45050, then p3 and p2 both on 45100, where the name
  // settles the tie, "A" before "B", against their record numbers. p1 is last for its calendar,
  // though it starts on 45000.
  EXPECT_EQ(Elements("TrierTableauDePeriodesNotationParCalendrierEtDateDebut", {{"ATableau", periodes}}),
            (std::vector<std::string>{C(gp, p4), C(gp, p3), C(gp, p2), C(gp, p1)}));

  const uint32_t h1 = Periode("Stage", 0, 45200);
  const uint32_t h2 = Periode("Rattrapage", 0, 45100);
  const uint32_t h3 = Periode("Oral", 0, 45200);
  const std::string hors = Liste(gh, {Cle(gh, h1), Cle(gh, h2), Cle(gh, h3)});
  EXPECT_EQ(Elements("TrierTableauDePeriodesHorsCalendrierParNom", {{"ATableau", hors}}),
            (std::vector<std::string>{C(gh, h3), C(gh, h2), C(gh, h1)}));
  // h2 starts first, on 45100. h1 and h3 both start on 45200 and are again separated by name,
  // "Oral" before "Stage", although h1 was created earlier.
  EXPECT_EQ(Elements("TrierTableauDePeriodesHorsCalendrierParDateDebut", {{"ATableau", hors}}),
            (std::vector<std::string>{C(gh, h2), C(gh, h3), C(gh, h1)}));
}

// The interface's operations in the order of its method table: the common
// families first, then calendars and periods, services, modules and ECTS
// settings, then assignments and marks, the sorts last.
TEST_F(TNotationSvcW, OperationsOfTheInterfaceInTheirOrder) {
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWNotation");
  // Fatal, because the pointer is followed just below.
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  // Fatal too, so that the indexes below, up to 241, stay within the list.
  ASSERT_EQ(noms.size(), 242u);
  EXPECT_EQ(noms[0], "CleDevoirEstValide");
  // The validity family fills 0 to 17: three operations for each of the six kinds.
  EXPECT_EQ(noms[17], "ClesPeriodesHorsCalendrierInvalidesTableauDePeriodesHorsCalendrier");
  EXPECT_EQ(noms[18], "NombreDevoirs");
  EXPECT_EQ(noms[28], "AccederCalendrierNotationParNom");
  // Deletions fill 31 to 42, two for each of the six kinds: one record, then an array.
  EXPECT_EQ(noms[31], "SupprimerDevoir");
  EXPECT_EQ(noms[42], "SupprimerTableauDePeriodesHorsCalendrier");
  EXPECT_EQ(noms[43], "CreerCalendrierNotation");
  EXPECT_EQ(noms[60], "NomDePeriodeNotation");
  EXPECT_EQ(noms[77], "NomDePeriodeHorsCalendrier");
  EXPECT_EQ(noms[95], "PromotionsDePeriodeHorsCalendrier");
  EXPECT_EQ(noms[96], "CreerServiceNotation");
  EXPECT_EQ(noms[135], "CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier");
  EXPECT_EQ(noms[136], "ModulesNotationDePromotion");
  EXPECT_EQ(noms[165], "ModifierNoteEliminatoireECTSDuServiceNotation");
  EXPECT_EQ(noms[166], "CreerDevoir");
  EXPECT_EQ(noms[209], "PasEncoreNote");
  EXPECT_EQ(noms[226], "MedianesTableauDeDevoirs");
  // The 15 sorts close the table, from 227 to 241: six by key and the nine along other indexes
  // that SortsAlongTheIndexes calls. An operation inserted earlier shifts every position after it,
  // and the total above as well.
  EXPECT_EQ(noms[227], "TrierTableauDeDevoirsParCle");
  EXPECT_EQ(noms[241], "TrierTableauDePeriodesHorsCalendrierParDateDebut");
}

}  // namespace essai_notation
