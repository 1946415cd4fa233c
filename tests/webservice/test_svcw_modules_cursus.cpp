// The modules and curricula interface over a published base whose services
// of modules, curricula and subjects of curricula record every call (in
// order) and, where a test needs it, apply it to the base as the data
// server's broadcast would, or refuse it. Reads and changes go through SOAP
// requests to the run time.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/object/DictionnaireExtensions.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"
#include "model/services/Cursus_idl.h"
#include "platform/ArbreXml.h"
#include "EssaisHttp.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "webservice/ServeurHttpSvcW.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWModulesCursus.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_modules_cursus {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Expected at the end of a fault when an operation reports a refusal in its own words. It starts
// with CR LF, so tests append it straight after the sentence, with no separator of their own.
// Faults about deletions, invalid keys and badly formed names do not carry it.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// Text thrown by the scripted services when a test makes them refuse. The expected faults are the
// operations' own sentences, so this wording reaching a caller unchanged would fail the
// comparison; the closest expected sentence, "Modification impossible !", still differs by its
// ending.
constexpr const char* kRefusService = "Modification impossible";

using GA = TypeGenreApport;
using NA = TypeNatureApport;

// The connected user: administers the data server number 1 when told.
struct TSessionEssai : TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
  uint32_t GetNumeroUtilisateur() override { return 0; }
  // Both conditions count: with the flag set, server 1 gives true and server 7 gives false. The
  // owner test relies on this when it switches the current data server and expects the same
  // session to lose its right.
  bool EstAdministrateurServeur(uint32_t serveur) override { return Administrateur && serveur == 1; }
  // Starts false, so a session that has just been installed is refused until the test sets the
  // flag through the reference that Session() returns.
  bool Administrateur = false;
};

using essai_svcw::TRetourSoap;

// A call of the interface; `parties` as AppelSoap reads them.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  // Fixes the interface name and the key type once, so a test states just the operation and its
  // parts. The answer is read through Faute, empty on success, and Valeurs, the returned items as
  // text.
  return essai_svcw::AppelSoap("IKcSvcWModulesCursus", "TKcSvcWCleModule", operation, parties);
}

// The items of an array answer: none when the answer holds no item (Soap
// cannot tell an empty array from an empty string).
std::vector<std::string> Elements(const std::string& operation, std::vector<std::pair<std::string, std::string>> parties) {
  TRetourSoap r = Soap(operation, std::move(parties));
  // A fault becomes one ordinary item, so a test that expects an empty list fails and shows the
  // message instead of taking the fault for "no item".
  if (!r.Faute.empty()) return {"faute : " + r.Faute};
  // An array answer without items arrives as a single empty string. An array holding exactly one
  // empty text would be read as empty here too, so this helper suits keys and labels, while a list
  // of owners, where "" is a real value, goes through Soap.
  if (r.Valeurs == std::vector<std::string>{""}) return {};
  return r.Valeurs;
}

// The items of a key array, each named after the key type (empty for an
// empty array).
std::string Cles(const std::string& type, const std::vector<uint32_t>& cles) {
  // For type T and keys 5 and 7 the result is "<T>5</T><T>7</T>". Order and duplicates are kept
  // and nothing is looked up, so tests can send 0 or unknown keys on purpose.
  std::string s;
  for (uint32_t c : cles) s += "<" + type + ">" + std::to_string(c) + "</" + type + ">";
  return s;
}
// These three take keys, as the interface does, and not the record numbers that the fixture's
// fields hold; convert with CleM, CleC or CleMat first. Passing a number compiles just as well,
// both being uint32_t.
std::string ClesModules(const std::vector<uint32_t>& c) { return Cles("TKcSvcWCleModule", c); }
std::string ClesCursus(const std::vector<uint32_t>& c) { return Cles("TKcSvcWCleCursus", c); }
std::string ClesMatieres(const std::vector<uint32_t>& c) { return Cles("TKcSvcWCleMatiere", c); }

// "Tronc commun" (TC) and "Options" (OPT) are modules of the curriculum
// "Licence" (LIC); "Master" (MAS) holds no module; histoire, géographie,
// latin and grec are subjects; CM and TD course typologies; Lyon is a
// promotion.
class TModulesCursusSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The base fixture is set up first and torn down last, so what this class registers and creates
  // lives inside it. Records come after the services are programmed, but they are written straight
  // to the base, so each test starts with no recorded call.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // The addresses are kept so that tests can script and inspect the very objects the operations
    // will reach. Programmer() dereferences two of these pointers, so it has to come after these
    // registrations.
    Modules = &Inscrire<IServiceModule>();
    CursusS = &Inscrire<IServiceCursus>();
    MatieresCursus = &Inscrire<IServiceMatiereCursus>();
    Programmer();

    // These fields receive record numbers, not interface keys. The order of creation matters to
    // several tests: lists of all modules and sorts by key expect Licence before Master and Tronc
    // before Options.
    Licence = Cursus("Licence", "LIC");
    Master = Cursus("Master", "MAS");
    Tronc = Module("Tronc commun", "TC");
    Options = Module("Options", "OPT");
    Contient(Licence, Tronc);
    Contient(Licence, Options);
    Histoire = Matiere("Histoire");
    Geo = Matiere("Géographie");
    Latin = Matiere("Latin");
    Grec = Matiere("Grec");
    // One record serves for both typologies, with just the name changed between the two creations.
    // CM and TD keep the returned numbers, which Apport() and the contribution tests use.
    TypeTypologieCours t{0, 0, "CM"};
    CM = Racine->XiTypologieCours()->Creer(t);
    t.Nom = "TD";
    TD = Racine->XiTypologieCours()->Creer(t);
  }
  void TearDown() override {
    // The extension dictionary is a singleton that outlives the fixture. Without this removal a
    // session installed by one test would still be the connected user in the next. It runs whether
    // or not Session() was called.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // Renames, code changes, owner changes, deletions and the modules of
  // curricula are applied to the base unless the operation is in Refusees;
  // deletions keep the numbers of NonSupprimables.
  void Programmer() {
    // Builds the behaviour shared by the module setters: refuse if asked, otherwise read the
    // record, change one field and write it back. For "ModifierLibelle" with ALibelle "tronc
    // commun", the stored module then has that name and the next SOAP read returns it. `appliquer`
    // is generic because each lambda passed has its own type.
    auto module = [this](const char* nom, auto appliquer) {
      Modules->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        // Refusees is consulted when the call arrives, not when the behaviour is installed, so a
        // test can fill it at any point. The throw comes before the record is read or written,
        // which leaves the base as it was.
        if (Refusees.count(nom)) throw Exception(kRefusService);
        const uint32_t n = a.Valeur<uint32_t>("ANumeroModule");
        TypeModule m;
        // The whole record is loaded before `appliquer` runs, so the fields it does not touch go
        // back unchanged when Modifier writes the record.
        Racine->XiModule()->LireArticleExistant(n, m);
        appliquer(m, a);
        Racine->XiModule()->Modifier(n, m);
      };
    };
    module("ModifierLibelle", [](TypeModule& m, const TAppel& a) { m.Libelle = a.Valeur<std::string>("ALibelle"); });
    module("ModifierCode", [](TypeModule& m, const TAppel& a) { m.Code = a.Valeur<std::string>("ACode"); });
    // The owner is stored as the number of a user copy, 0 standing for none in the owner tests;
    // the interface itself deals in last and first names.
    module("ModifierProprio",
           [](TypeModule& m, const TAppel& a) { m.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    // Twin of `module` for curricula. The operation names are the same in both services and
    // Refusees holds bare names, so refusing "ModifierLibelle" refuses it for modules and
    // curricula alike.
    auto cursus = [this](const char* nom, auto appliquer) {
      CursusS->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        if (Refusees.count(nom)) throw Exception(kRefusService);
        const uint32_t n = a.Valeur<uint32_t>("ANumeroCursus");
        TypeCursus c;
        Racine->XiCursus()->LireArticleExistant(n, c);
        appliquer(c, a);
        Racine->XiCursus()->Modifier(n, c);
      };
    };
    cursus("ModifierLibelle", [](TypeCursus& c, const TAppel& a) { c.Libelle = a.Valeur<std::string>("ALibelle"); });
    cursus("ModifierCode", [](TypeCursus& c, const TAppel& a) { c.Code = a.Valeur<std::string>("ACode"); });
    cursus("ModifierProprio",
           [](TypeCursus& c, const TAppel& a) { c.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    // Creating a module goes through "CreerAvecCode" and creating a curriculum through "Creer", so
    // a test refusing both creations must put both names in Refusees.
    Modules->Comportements["CreerAvecCode"] = [this](const TAppel& a) {
      if (Refusees.count("CreerAvecCode")) throw Exception(kRefusService);
      // Valeur gives access to the argument itself, so this assignment fills the call's output
      // parameter. The operation finds the new record's number there and can answer with its key.
      a.Valeur<uint32_t>("ANumeroCree") = Module(a.Valeur<std::string>("ALibelle"), a.Valeur<std::string>("ACode"));
    };
    CursusS->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = Cursus(a.Valeur<std::string>("ALibelle"), a.Valeur<std::string>("ACode"));
    };
    // Makes a deletion behaviour for one table, given the name of the array argument to read.
    // Tests change NonSupprimables long after this runs and read Supprimes after the calls, so the
    // behaviour has to work on the fixture's own containers and not on their contents at this
    // moment.
    auto supprimer = [this](TXiClientServeur_& table, const char* tableau) {
      return essai_traitements::SuppressionTableau(table, tableau, Supprimes, NonSupprimables);
    };
    // Deletions do not look at Refusees. A test keeps chosen records through NonSupprimables, or
    // replaces this behaviour by one that throws when the whole call must fail.
    Modules->Comportements["SupprimerTableau"] = supprimer(*Racine->XiModule(), "ATableauModules");
    CursusS->Comportements["SupprimerTableau"] = supprimer(*Racine->XiCursus(), "ATableauCursus");
    CursusS->Comportements["AjouterModule"] = [this](const TAppel& a) {
      if (Refusees.count("AjouterModule")) throw Exception(kRefusService);
      // The number returned is that of the relation record created between the two, not that of
      // the module or the curriculum.
      a.Valeur<uint32_t>("ANumeroCree") = Contient(a.Valeur<uint32_t>("ANumeroCursus"), a.Valeur<uint32_t>("ANumeroModule"));
    };
    CursusS->Comportements["EnleverModule"] = [this](const TAppel& a) {
      if (Refusees.count("EnleverModule")) throw Exception(kRefusService);
      // The relation is found by its pair of curriculum and module: a record holding the two
      // numbers serves as the search key of the index, and the number found is the one deleted.
      // The pair must exist; the tests check that the operation makes no call when the curriculum
      // does not hold the module.
      TypeRelationCursusModule r{0, a.Valeur<uint32_t>("ANumeroCursus"), a.Valeur<uint32_t>("ANumeroModule")};
      Racine->XiRelationCursusModule()->Supprimer(
          Racine->XiRelationCursusModule()->FIndexCursusModule->ChercherNumero(r, 0));
    };
  }

  // Writes directly to the base, so no service call is recorded. InitialiserArticle comes before
  // the assignments so that the fields not set here have their initial values and the ones set
  // here are not overwritten. Returns the record's number.
  uint32_t Module(const std::string& libelle, const std::string& code) {
    TypeModule m;
    Racine->XiModule()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.Code = code;
    return Racine->XiModule()->Creer(m);
  }
  // Also used by the scripted "Creer", so a curriculum made through SOAP and one made by a test
  // are built alike. Name and code together must be new, as the index on that pair is unique.
  uint32_t Cursus(const std::string& libelle, const std::string& code) {
    TypeCursus c;
    Racine->XiCursus()->InitialiserArticle(c);
    c.Libelle = libelle;
    c.Code = code;
    return Racine->XiCursus()->Creer(c);
  }
  // The curriculum comes first, then the module, whereas the SOAP requests of the tests give the
  // module first. Both are plain numbers, so swapping them would compile and link the wrong
  // records.
  uint32_t Contient(uint32_t cursus, uint32_t module) {
    TypeRelationCursusModule r{0, cursus, module};
    return Racine->XiRelationCursusModule()->Creer(r);
  }
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  // Creates a record without looking for an equal text. "Langue" and "langue" can therefore exist
  // side by side as two labels with different numbers, which the label tests need.
  uint32_t Libelle(const std::string& texte) {
    TypeLibelleMatiereCursus l{0, texte};
    return Racine->XiLibelleMatiereCursus()->Creer(l);
  }
  // `element` is a module number or a curriculum number depending on `genre`, and nothing here
  // checks that they agree: a wrong genre would attach the subject to whatever record of the other
  // table has that number. The defaults give a compulsory subject with label 0; a subject of
  // choice needs its label passed.
  uint32_t Lien(GA genre, uint32_t element, uint32_t matiere, NA nature = NA::NA_Obligatoire, uint32_t libelle = 0) {
    TypeMatiereCursus l;
    l.GenreApport = genre;
    l.NumeroElement = element;
    l.NumeroMatiere = matiere;
    l.Nature = nature;
    l.NumeroLibelle = libelle;
    return Racine->XiMatiereCursus()->Creer(l);
  }
  // `lien` is the number returned by Lien(), not a subject, and `type` is a typology number such
  // as CM. Several contributions can hang on one link, and the duration tests expect their minutes
  // to add up.
  void Apport(uint32_t lien, uint32_t type, int32_t minutes) {
    TypeApportCursus a{0, lien, type, minutes};
    Racine->XiApportCursus()->Creer(a);
  }

  // Keys of each table, as numbers and as texts.
  uint32_t CleM(uint32_t n) { return Racine->XiModule()->IdentDeNumero(n); }
  // The interface speaks in keys, while the base, the services and the fixture's fields use record
  // numbers; these functions go from the second to the first. The tests take a key while its
  // record still exists.
  uint32_t CleC(uint32_t n) { return Racine->XiCursus()->IdentDeNumero(n); }
  uint32_t CleMat(uint32_t n) { return Racine->XiMatiere()->IdentDeNumero(n); }
  // Answers and messages carry keys as decimal text, so these forms are the ones to compare with
  // Valeurs or to splice into an expected fault.
  std::string M(uint32_t n) { return std::to_string(CleM(n)); }
  std::string C(uint32_t n) { return std::to_string(CleC(n)); }
  std::string Mat(uint32_t n) { return std::to_string(CleMat(n)); }
  // Gives a reference to the base's own data for a record that must exist. Use it at once or copy
  // it: the owner test takes a copy before changing a field and calling Modifier.
  const TypeModule& RM(uint32_t n) { return *Racine->XiModule()->Donnees(n); }
  const TypeCursus& RC(uint32_t n) { return *Racine->XiCursus()->Donnees(n); }

  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    // Calls are grouped by service, always Module, then Cursus, then MatiereCursus, and follow the
    // time order just within a group. If Cursus.Creer is called and then Module.CreerAvecCode, the
    // result still starts with Module.CreerAvecCode.
    std::vector<std::string> v;
    for (const auto& [nom, s] :
         {std::pair{"Module", Modules}, std::pair{"Cursus", CursusS}, std::pair{"MatiereCursus", MatieresCursus}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Clears the recorded names and nothing else. Behaviours, refusals, protected numbers and the
  // deletions in Supprimes stay as they are, so a test can call this between steps without undoing
  // its preparation.
  void OublierAppels() {
    Modules->Appels.clear();
    CursusS->Appels.clear();
    MatieresCursus->Appels.clear();
  }
  // Installs a new connected user for the rest of the test and hands back the object behind the
  // interface, so its flag can be changed later. The local interface ends with the function, so
  // the reference counts on the dictionary keeping the object; do not use it once TearDown has
  // removed the extension.
  TSessionEssai& Session() {
    auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(session.get()));
    return *static_cast<TSessionEssai*>(session.get());
  }

  // Set by SetUp from the services it registers and not owned here, so nothing in this class
  // deletes them.
  TServiceEnregistreur *Modules = nullptr, *CursusS = nullptr, *MatieresCursus = nullptr;
  // Operation names, without the service, that the scripted setters, creations and module
  // relations refuse. Names of subject operations have no effect here, as their tests script those
  // refusals with a local flag.
  std::set<std::string> Refusees;
  // Record numbers, not keys, and with no mention of the table: the same set is given to the
  // deletion of modules and to that of curricula, so a number placed here protects the record of
  // that number in either table.
  std::set<uint32_t> NonSupprimables;
  // One entry for each deletion call that reached the scripted behaviour, holding the numbers as
  // received. Numbers that were then kept appear too, so an entry shows what was asked for and not
  // what disappeared.
  std::vector<std::vector<uint32_t>> Supprimes;
  // Record numbers, with 0 meaning not created yet.
  uint32_t Licence = 0, Master = 0, Tronc = 0, Options = 0;
  uint32_t Histoire = 0, Geo = 0, Latin = 0, Grec = 0, CM = 0, TD = 0;
};

using VS = std::vector<std::string>;

}  // namespace

// ---------------------------------------------------------------------------
// Validity, counts and lists

TEST_F(TModulesCursusSvcW, ValidityCountsAndLists) {
  // The filter keeps the order and the duplicates of the request: of Options, 999999, 0, Options,
  // it returns Options twice. Key 0 counts as invalid, like an unknown one.
  EXPECT_EQ(Soap("ClesModulesValidesTableauDeModules", {{"ATableau", ClesModules({CleM(Options), 999999, 0, CleM(Options)})}}).Valeurs,
            (VS{M(Options), M(Options)}));
  // The complement of the previous operation on the same kind of input: the keys that match no
  // module come back as sent, 0 included, and a repeated one is repeated.
  EXPECT_EQ(Soap("ClesModulesInvalidesTableauDeModules", {{"ATableau", ClesModules({CleM(Options), 999999, 0})}}).Valeurs,
            (VS{"999999", "0"}));
  EXPECT_EQ(Soap("ClesCursusValidesTableauDeCursus", {{"ATableau", ClesCursus({777, CleC(Master)})}}).Valeurs,
            (VS{C(Master)}));
  EXPECT_EQ(Soap("ClesCursusInvalidesTableauDeCursus", {{"ATableau", ClesCursus({777, CleC(Master), 777})}}).Valeurs,
            (VS{"777", "777"}));
  EXPECT_EQ(Soap("CleModuleEstValide", {{"AModule", M(Tronc)}}).Valeurs, VS{"true"});
  EXPECT_EQ(Soap("CleModuleEstValide", {{"AModule", "0"}}).Valeurs, VS{"false"});
  EXPECT_EQ(Soap("CleCursusEstValide", {{"ACursus", "4242"}}).Valeurs, VS{"false"});
  EXPECT_EQ(Soap("CleCursusEstValide", {{"ACursus", C(Licence)}}).Valeurs, VS{"true"});

  EXPECT_EQ(Soap("NombreModules").Valeurs, VS{"2"});
  EXPECT_EQ(Soap("NombreCursus").Valeurs, VS{"2"});
  // The order is not alphabetical, or "Options" would come before "Tronc commun"; here it agrees
  // with the order of creation.
  EXPECT_EQ(Soap("TousLesModules").Valeurs, (VS{M(Tronc), M(Options)}));
  EXPECT_EQ(Soap("TousLesCursus").Valeurs, (VS{C(Licence), C(Master)}));
  // A deleted record leaves the lists and the count.
  Racine->XiCursus()->Supprimer(Master);
  // The record was removed straight from the base without any service, so this answer shows that
  // each request reads the base afresh.
  EXPECT_EQ(Soap("TousLesCursus").Valeurs, (VS{C(Licence)}));
  EXPECT_EQ(Soap("NombreCursus").Valeurs, VS{"1"});

  // Unknown keys: one message naming them all, in order.
  EXPECT_EQ(Soap("NomsTableauDeCursus", {{"ATableau", ClesCursus({7001, CleC(Licence), 7002, 7003})}}).Faute,
            "Les clés de cursus 7001, 7002 et 7003 ne sont pas valides.");
  // A single bad key takes the singular sentence; the request with three used the plural, with
  // commas and a final "et", and left out the valid key of Licence.
  EXPECT_EQ(Soap("NomModule", {{"AModule", "0"}}).Faute, "La clé de module 0 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Checks of names, codes and choice labels

TEST_F(TModulesCursusSvcW, TextChecksRefuseBeforeAnyServiceCall) {
  const std::string m = M(Tronc), c = C(Licence);
  // 50 and 20 UTF-16 units: "é" is one, the G clef two.
  const std::string nom50 = [] {
    // 25 "é" make 25 units, 12 clefs make 24 and the "x" one more: 50 in all. The same text has 38
    // characters and 99 UTF-8 bytes, so a check counting bytes would refuse it, and one counting
    // characters would accept it with "y" added, which the table expects to be refused at 51
    // units.
    std::string s;
    for (int i = 0; i < 25; ++i) s += "é";
    for (int i = 0; i < 12; ++i) s += "\xF0\x9D\x84\x9E";  // U+1D11E
    return s + "x";
  }();
  // 18 letters and a clef of two units reach 20 exactly, in 19 characters and 22 bytes. Adding one
  // letter gives the 21 units that the table expects to be refused.
  const std::string code20 = std::string(18, 'c') + "\xF0\x9D\x84\x9E";
  // 30 units but 31 bytes, which again tells a limit in UTF-16 units from one in bytes.
  const std::string choix30 = std::string(29, 'l') + "é";
  struct Cas {
    const char* operation;
    std::vector<std::pair<std::string, std::string>> parties;
    std::string faute;  // empty: passes the checks
  };
  const std::string vide = "";
  // Each refused request breaks a single rule, so its message shows which check spoke. Tabs and
  // line feeds count as blanks at either end, and a name made of one blank is refused for its
  // blank, not as empty. The last entries sit at the limits: two of them get past the checks and
  // end in the lookup's "Aucun..." message.
  const Cas cas[] = {
      // module names
      {"CreerModule", {{"ANom", ""}, {"ACode", "X"}}, "Le libellé d'un module ne doit pas être vide."},
      {"CreerModule", {{"ANom", " Nom"}, {"ACode", "X"}}, "Le libellé d'un module ne doit pas commencer ni finir par un espace."},
      {"CreerModule", {{"ANom", "Nom\t"}, {"ACode", "X"}}, "Le libellé d'un module ne doit pas commencer ni finir par un espace."},
      {"CreerModule", {{"ANom", nom50 + "y"}, {"ACode", "X"}}, "Le libellé d'un module ne doit pas dépasser 50 caractères."},
      {"ModifierNomModule", {{"AModule", m}, {"ANom", ""}}, "Le libellé d'un module ne doit pas être vide."},
      {"ModifierNomModule", {{"AModule", m}, {"ANom", std::string(51, 'n')}}, "Le libellé d'un module ne doit pas dépasser 50 caractères."},
      {"AccederModuleParNomEtCode", {{"ANom", " A"}, {"ACode", ""}}, "Le libellé d'un module ne doit pas commencer ni finir par un espace."},
      // module codes: empty accepted
      {"CreerModule", {{"ANom", "Nom"}, {"ACode", " X"}}, "Le code d'un module ne doit pas commencer ni finir par un espace."},
      {"CreerModule", {{"ANom", "Nom"}, {"ACode", code20 + "c"}}, "Le code d'un module ne doit pas dépasser 20 caractères."},
      {"ModifierCodeModule", {{"AModule", m}, {"ACode", "X "}}, "Le code d'un module ne doit pas commencer ni finir par un espace."},
      {"ModifierCodeModule", {{"AModule", m}, {"ACode", std::string(21, 'c')}}, "Le code d'un module ne doit pas dépasser 20 caractères."},
      {"AccederModuleParNomEtCode", {{"ANom", "A"}, {"ACode", std::string(21, 'c')}}, "Le code d'un module ne doit pas dépasser 20 caractères."},
      // curriculum names and codes
      {"CreerCursus", {{"ANom", ""}, {"ACode", ""}}, "Le libellé d'un cursus ne doit pas être vide."},
      {"CreerCursus", {{"ANom", "L "}, {"ACode", ""}}, "Le libellé d'un cursus ne doit pas commencer ni finir par un espace."},
      {"CreerCursus", {{"ANom", nom50 + "y"}, {"ACode", ""}}, "Le libellé d'un cursus ne doit pas dépasser 50 caractères."},
      {"CreerCursus", {{"ANom", "L"}, {"ACode", std::string(21, 'c')}}, "Le code d'un cursus ne doit pas dépasser 20 caractères."},
      {"CreerCursus", {{"ANom", "L"}, {"ACode", "\nc"}}, "Le code d'un cursus ne doit pas commencer ni finir par un espace."},
      {"ModifierNomCursus", {{"ACursus", c}, {"ANom", " "}}, "Le libellé d'un cursus ne doit pas commencer ni finir par un espace."},
      {"ModifierCodeCursus", {{"ACursus", c}, {"ACode", code20 + "c"}}, "Le code d'un cursus ne doit pas dépasser 20 caractères."},
      {"AccederCursusParNomEtCode", {{"ANom", ""}, {"ACode", ""}}, "Le libellé d'un cursus ne doit pas être vide."},
      // choice labels
      {"MatieresAuxChoixDeLibelleModule", {{"AModule", m}, {"ALibelle", ""}}, "Le libellé de matières à choix ne doit pas être vide."},
      {"MatieresAuxChoixDeLibelleCursus", {{"ACursus", c}, {"ALibelle", " L"}},
       "Le libellé de matières à choix ne doit pas commencer ni finir par un espace."},
      {"MatieresAuxChoixDeLibelleModule", {{"AModule", m}, {"ALibelle", choix30 + "x"}},
       "Le libellé de matières à choix ne doit pas dépasser 30 caractères."},
      {"ModifierLibelleDuModule", {{"AModule", m}, {"AAncienLibelle", ""}, {"ANouveauLibelle", "B"}},
       "Le libellé de matières à choix ne doit pas être vide."},
      {"ModifierLibelleDuCursus", {{"ACursus", c}, {"AAncienLibelle", "A"}, {"ANouveauLibelle", choix30 + "x"}},
       "Le libellé de matières à choix ne doit pas dépasser 30 caractères."},
      {"ModifierLibelleDuCursus", {{"ACursus", c}, {"AAncienLibelle", "A"}, {"ANouveauLibelle", "B "}},
       "Le libellé de matières à choix ne doit pas commencer ni finir par un espace."},
      // at the limits: accepted by the checks
      {"AccederModuleParNomEtCode", {{"ANom", nom50}, {"ACode", code20}},
       "Aucun module n'a pour nom et code \"" + nom50 + "\" et \"" + code20 + "\"."},
      {"AccederCursusParNomEtCode", {{"ANom", nom50}, {"ACode", ""}},
       "Aucun cursus n'a pour nom et code \"" + nom50 + "\" et \"\"."},
      {"MatieresAuxChoixDeLibelleModule", {{"AModule", m}, {"ALibelle", choix30}}, ""},
  };
  for (const Cas& k : cas) {
    // The trace shows the value of the last part sent, which is the code for creations and lookups
    // and the new label for label changes.
    SCOPED_TRACE(std::string(k.operation) + " " + k.parties.back().second);
    // Cleared for each request, so that a service call is blamed on the case that made it.
    OublierAppels();
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, k.faute);
    EXPECT_EQ(Appels(), VS{});
  }
  // The service records cannot show a change made directly to the base, so the name and the number
  // of modules are checked as well, once all the requests have run.
  EXPECT_EQ(RM(Tronc).Libelle, "Tronc commun");
  EXPECT_EQ(Racine->XiModule()->GetNbArticles(), 2u);
}

// ---------------------------------------------------------------------------
// Creation, lookups, deletion

TEST_F(TModulesCursusSvcW, CreationCallsTheServicesOrSaysWhy) {
  const std::string nom50(50, 'n');
  // The longest name allowed, 50 units, with an empty code. The first value of the answer is the
  // new key, and the next request uses it to read the name back, which also proves that the key
  // belongs to the created record.
  const TRetourSoap r = Soap("CreerCursus", {{"ANom", nom50}, {"ACode", ""}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(Appels(), VS{"Cursus.Creer"});
  EXPECT_EQ(Soap("NomCursus", {{"ACursus", r.Valeurs.at(0)}}).Valeurs, VS{nom50});
  const TRetourSoap m = Soap("CreerModule", {{"ANom", "Méthodes"}, {"ACode", "MET"}});
  ASSERT_EQ(m.Faute, "");
  EXPECT_EQ(Soap("CodeModule", {{"AModule", m.Valeurs.at(0)}}).Valeurs, VS{"MET"});
  // The curriculum was created first, yet the module's call is listed first, because Appels()
  // groups by service.
  EXPECT_EQ(Appels(), (VS{"Module.CreerAvecCode", "Cursus.Creer"}));

  // A code of 21 characters: refused before the service.
  OublierAppels();
  EXPECT_EQ(Soap("CreerCursus", {{"ANom", "C"}, {"ACode", std::string(21, 'c')}}).Faute,
            "Le code d'un cursus ne doit pas dépasser 20 caractères.");
  EXPECT_EQ(Appels(), VS{});

  // From here both scripted creations throw. The expected faults quote the name and code as sent,
  // and an empty code shows as a pair of quotes with nothing between.
  Refusees = {"Creer", "CreerAvecCode"};
  EXPECT_EQ(Soap("CreerModule", {{"ANom", "Stats"}, {"ACode", "ST"}}).Faute,
            std::string("Impossible de créer le module de nom \"Stats\" et code \"ST\".") + kRejet);
  EXPECT_EQ(Soap("CreerCursus", {{"ANom", "Doctorat"}, {"ACode", ""}}).Faute,
            std::string("Impossible de créer le cursus de nom \"Doctorat\" et code \"\".") + kRejet);
}

TEST_F(TModulesCursusSvcW, LookupsByNameAndCodeIgnoreCase) {
  // A case fills either `cle` or `faute`. Name and code must belong to the same record: "Tronc
  // commun" with "OPT" fails although each exists on its own, and an empty code is compared like
  // any other text, so "Master" with "" finds nothing.
  struct {
    const char* operation;
    std::string nom, code, cle, faute;
  } cas[] = {
      {"AccederModuleParNomEtCode", "TRONC COMMUN", "tc", M(Tronc), ""},
      {"AccederModuleParNomEtCode", "Tronc commun", "OPT", "", "Aucun module n'a pour nom et code \"Tronc commun\" et \"OPT\"."},
      {"AccederCursusParNomEtCode", "master", "Mas", C(Master), ""},
      {"AccederCursusParNomEtCode", "Master", "", "", "Aucun cursus n'a pour nom et code \"Master\" et \"\"."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom + " " + k.code);
    const TRetourSoap r = Soap(k.operation, {{"ANom", k.nom}, {"ACode", k.code}});
    EXPECT_EQ(r.Faute, k.faute);
    // The values are compared for found records alone; for a refusal the message is the whole of
    // what the test expects.
    if (k.faute.empty()) EXPECT_EQ(r.Valeurs, VS{k.cle});
  }
}

TEST_F(TModulesCursusSvcW, DeletionCallsOnceAndNamesWhatRemains) {
  // The same key twice: one module deleted once.
  const uint32_t stats = Module("Statistiques", "ST");
  EXPECT_EQ(Soap("SupprimerTableauDeModules", {{"ATableau", ClesModules({CleM(stats), CleM(stats)})}}).Faute, "");
  // Two equal keys must lead to one call holding one number. Checking the number of calls and then
  // the content tells a merged request from two separate deletions.
  ASSERT_EQ(Supprimes.size(), 1u);
  EXPECT_EQ(Supprimes[0], std::vector<uint32_t>{stats});
  EXPECT_FALSE(Racine->XiModule()->ArticleExiste(stats));

  // Refused: its key named once.
  NonSupprimables = {Tronc};
  const std::string t = M(Tronc);
  EXPECT_EQ(Soap("SupprimerTableauDeModules", {{"ATableau", ClesModules({CleM(Tronc), CleM(Tronc)})}}).Faute,
            "Impossible de supprimer le module de clé " + t + ".");
  // The refused module still shows in Supprimes, as the request did reach the service; the fault
  // comes from the record being there afterwards.
  EXPECT_EQ(Supprimes.back(), std::vector<uint32_t>{Tronc});
  EXPECT_EQ(Soap("SupprimerModule", {{"AModule", t}}).Faute, "Impossible de supprimer le module de clé " + t + ".");

  // Curricula: distinct numbers ascending; the ones remaining named.
  const uint32_t doctorat = Cursus("Doctorat", "DOC");
  const uint32_t these = Cursus("Thèse", "TH");
  // Master was created in SetUp, then doctorat, then these, so their numbers rise in that order.
  // The keys are sent as these, doctorat, Master; the service must receive them ascending, and the
  // fault names Master and these, doctorat having gone.
  NonSupprimables = {Master, these};
  EXPECT_EQ(Soap("SupprimerTableauDeCursus", {{"ATableau", ClesCursus({CleC(these), CleC(doctorat), CleC(Master)})}}).Faute,
            "Impossible de supprimer les cursus de clés " + C(Master) + " et " + C(these) + ".");
  EXPECT_EQ(Supprimes.back(), (std::vector<uint32_t>{Master, doctorat, these}));
  EXPECT_FALSE(Racine->XiCursus()->ArticleExiste(doctorat));

  // An unknown key: nothing forwarded.
  OublierAppels();
  // One unknown key stops the whole request: Master's key is valid, but it is not forwarded
  // either.
  EXPECT_EQ(Soap("SupprimerTableauDeCursus", {{"ATableau", ClesCursus({CleC(Master), 5555})}}).Faute,
            "La clé de cursus 5555 n'est pas valide.");
  EXPECT_EQ(Appels(), VS{});
  // The service refusing everything: every key still there is named.
  CursusS->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception("Suppression impossible"); };
  EXPECT_EQ(Soap("SupprimerCursus", {{"ACursus", C(these)}}).Faute, "Impossible de supprimer le cursus de clé " + C(these) + ".");
  // The thrown text does not appear in the fault, which names the records still present. They come
  // as Licence, Master, these, in rising order and not in the order of the request.
  EXPECT_EQ(Soap("SupprimerTableauDeCursus", {{"ATableau", ClesCursus({CleC(these), CleC(Master), CleC(Licence)})}}).Faute,
            "Impossible de supprimer les cursus de clés " + C(Licence) + ", " + C(Master) + " et " + C(these) + ".");
}

// ---------------------------------------------------------------------------
// Properties

TEST_F(TModulesCursusSvcW, SettersCallTheTreatmentsOnlyForAChange) {
  struct Cas {
    const char* operation;
    const char* partieCle;
    std::string cle;
    const char* partie;
    std::string valeur;
    const char* appel;  // null: nothing called
  };
  const std::string m = M(Tronc), c = C(Master);
  // The cases share one base and run in this order, each seeing the changes made before it. "tc"
  // is sent twice for that reason: the first replaces "TC" and calls the service, the second finds
  // the value already stored and calls nothing. Moving a case can change what the following ones
  // must expect.
  const Cas cas[] = {
      {"ModifierNomModule", "AModule", m, "ANom", "Tronc commun", nullptr},
      {"ModifierNomModule", "AModule", m, "ANom", "tronc commun", "Module.ModifierLibelle"},  // case counts
      {"ModifierCodeModule", "AModule", m, "ACode", "tc", "Module.ModifierCode"},
      {"ModifierCodeModule", "AModule", m, "ACode", "tc", nullptr},
      {"ModifierCodeModule", "AModule", m, "ACode", "", "Module.ModifierCode"},
      {"ModifierNomCursus", "ACursus", c, "ANom", "Master", nullptr},
      {"ModifierNomCursus", "ACursus", c, "ANom", std::string(50, 'n'), "Cursus.ModifierLibelle"},
      {"ModifierCodeCursus", "ACursus", c, "ACode", "MAS", nullptr},
      {"ModifierCodeCursus", "ACursus", c, "ACode", "M2", "Cursus.ModifierCode"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(k.operation) + " " + k.valeur);
    OublierAppels();
    EXPECT_EQ(Soap(k.operation, {{k.partieCle, k.cle}, {k.partie, k.valeur}}).Faute, "");
    EXPECT_EQ(Appels(), k.appel ? VS{k.appel} : VS{});
  }
  // Reads the state left by the cases above: Tronc has its lower-case name and an empty code,
  // Master has 50 letters and "M2". Array answers follow the request, so a key given twice is
  // answered twice.
  EXPECT_EQ(Soap("NomsTableauDeModules", {{"ATableau", ClesModules({CleM(Tronc), CleM(Options), CleM(Tronc)})}}).Valeurs,
            (VS{"tronc commun", "Options", "tronc commun"}));
  EXPECT_EQ(Soap("CodesTableauDeModules", {{"ATableau", ClesModules({CleM(Options), CleM(Tronc)})}}).Valeurs,
            (VS{"OPT", ""}));
  EXPECT_EQ(Soap("NomCursus", {{"ACursus", c}}).Valeurs, VS{std::string(50, 'n')});
  EXPECT_EQ(Soap("CodesTableauDeCursus", {{"ATableau", ClesCursus({CleC(Master), CleC(Licence)})}}).Valeurs,
            (VS{"M2", "LIC"}));
  EXPECT_EQ(Soap("CodeCursus", {{"ACursus", C(Licence)}}).Valeurs, VS{"LIC"});
  // The key is converted before the value is checked.
  EXPECT_EQ(Soap("ModifierNomModule", {{"AModule", "9999"}, {"ANom", ""}}).Faute, "La clé de module 9999 n'est pas valide.");
}

TEST_F(TModulesCursusSvcW, RefusalsOfTheTreatmentsNameTheKey) {
  // Two names are enough to refuse all four setters below, since the services of modules and
  // curricula use the same operation names.
  Refusees = {"ModifierLibelle", "ModifierCode"};
  const std::string m = M(Options), c = C(Licence);
  struct {
    const char *operation, *partieCle;
    std::string cle;
    const char* partie;
    std::string attendu;
  } cas[] = {
      {"ModifierNomModule", "AModule", m, "ANom", "Impossible de modifier le nom du module de clé " + m + "."},
      {"ModifierCodeModule", "AModule", m, "ACode", "Impossible de modifier le code du module de clé " + m + "."},
      {"ModifierNomCursus", "ACursus", c, "ANom", "Impossible de modifier le nom du cursus de clé " + c + "."},
      {"ModifierCodeCursus", "ACursus", c, "ACode", "Impossible de modifier le code du cursus de clé " + c + "."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.operation);
    // "Nouveau" differs from every value it would replace. With the current value the setter would
    // call nothing, and no refusal would come back.
    EXPECT_EQ(Soap(k.operation, {{k.partieCle, k.cle}, {k.partie, "Nouveau"}}).Faute, k.attendu + kRejet);
  }
  // The scripted refusal comes before any write, so the old values must still be in the base.
  EXPECT_EQ(RM(Options).Libelle, "Options");
  EXPECT_EQ(RC(Licence).Code, "LIC");
}

TEST_F(TModulesCursusSvcW, DurationsAreWrittenHoursSeparatorMinutes) {
  const uint32_t h = Lien(GA::ApportModule, Tronc, Histoire);
  Apport(h, CM, 60);
  // With the 60 minutes above, Tronc totals 90, taken from two subjects and two typologies, hence
  // "1h30" below.
  Apport(Lien(GA::ApportModule, Tronc, Geo), TD, 30);
  // This subject belongs to the curriculum itself. Licence therefore totals 90 from Tronc, 0 from
  // Options and 45 of its own: 135 minutes, or 2 hours 15.
  Apport(Lien(GA::ApportCursus, Licence, Latin), CM, 45);
  EXPECT_EQ(Soap("DureeModule", {{"AModule", M(Tronc)}, {"ASeparateur", "h"}}).Valeurs, VS{"1h30"});
  // A module without subjects gives zero and not a fault. Minutes take two digits while hours are
  // not padded.
  EXPECT_EQ(Soap("DureeModule", {{"AModule", M(Options)}, {"ASeparateur", "h"}}).Valeurs, VS{"0h00"});
  EXPECT_EQ(Soap("DureesTableauDeModules", {{"ATableau", ClesModules({CleM(Options), CleM(Tronc)})}, {"ASeparateur", ":"}}).Valeurs,
            (VS{"0:00", "1:30"}));
  // The curriculum: its modules' 90 minutes and its own 45.
  EXPECT_EQ(Soap("DureeCursus", {{"ACursus", C(Licence)}, {"ASeparateur", " h "}}).Valeurs, VS{"2 h 15"});
  // Master has neither modules nor subjects of its own, which gives "0h00". Answers follow the
  // order of the keys, not that of the records.
  EXPECT_EQ(Soap("DureesTableauDeCursus", {{"ATableau", ClesCursus({CleC(Master), CleC(Licence)})}, {"ASeparateur", "h"}}).Valeurs,
            (VS{"0h00", "2h15"}));
  // A second contribution on the same link adds to the first: 60 + 600 + 30 = 690 minutes, which
  // is 11 hours 30.
  Apport(h, TD, 600);
  EXPECT_EQ(Soap("DureeModule", {{"AModule", M(Tronc)}, {"ASeparateur", "h"}}).Valeurs, VS{"11h30"});
}

TEST_F(TModulesCursusSvcW, OwnerOnlyByAnAdministratorOfTheDataServer) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string m = M(Tronc), c = C(Licence);
  // Refusal for lack of rights names no key, unlike the refusal by the treatment further down, so
  // the two causes can be told apart in the answers.
  const std::string nonAdminModule =
      std::string("Impossible de modifier le propriétaire du module : Opération autorisée seulement pour un administrateur") + kRejet;
  const std::string nonAdminCursus =
      std::string("Impossible de modifier le propriétaire du cursus : Opération autorisée seulement pour un administrateur") + kRejet;
  // Without a connected user, then with one who is no administrator: refused
  // before the user is looked for, even when the owner would not change.
  EXPECT_EQ(Soap("ModifierProprietaireModule", {{"AModule", m}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            nonAdminModule);
  // Installed with its flag still false: a user is now connected but does not administer the
  // server.
  TSessionEssai& session = Session();
  {
    // Makes Durand the owner of Licence directly in the base. The request that follows would
    // change nothing, so its refusal shows that the right is checked before the owners are
    // compared.
    TypeCursus r = RC(Licence);
    r.Proprietaire = durand;
    Racine->XiCursus()->Modifier(Licence, r);
  }
  EXPECT_EQ(Soap("ModifierProprietaireCursus", {{"ACursus", c}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            nonAdminCursus);
  EXPECT_EQ(Appels(), VS{});

  session.Administrateur = true;
  // The first request of this test, repeated. Now that the right is granted, the search for the
  // user is reached and is what fails.
  EXPECT_EQ(Soap("ModifierProprietaireModule", {{"AModule", m}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            "L'utilisateur Inconnu X est inconnu.");
  EXPECT_EQ(Soap("ModifierProprietaireCursus", {{"ACursus", c}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  EXPECT_EQ(Appels(), VS{});  // unchanged
  // Tronc had no owner, so this is a real change: one call to the service, which stores Durand's
  // number, as the next checks confirm.
  EXPECT_EQ(Soap("ModifierProprietaireModule", {{"AModule", m}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  EXPECT_EQ(Appels(), VS{"Module.ModifierProprio"});
  EXPECT_EQ(RM(Tronc).Proprietaire, durand);
  // An owner is written as last name, blank, first name; a module without an owner gives an empty
  // text at its place in the array.
  EXPECT_EQ(Soap("ProprietairesTableauDeModules", {{"ATableau", ClesModules({CleM(Tronc), CleM(Options)})}}).Valeurs,
            (VS{"Durand Paul", ""}));
  EXPECT_EQ(Soap("ProprietaireCursus", {{"ACursus", c}}).Valeurs, VS{"Durand Paul"});
  EXPECT_EQ(Soap("ProprietairesTableauDeCursus", {{"ATableau", ClesCursus({CleC(Master)})}}).Valeurs, VS{""});

  // The treatment refuses: the message names the key.
  Refusees = {"ModifierProprio"};
  EXPECT_EQ(Soap("ModifierProprietaireCursus", {{"ACursus", C(Master)}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "Impossible de modifier le propriétaire du cursus de clé " + C(Master) + "." + kRejet);
  EXPECT_EQ(Soap("ModifierProprietaireModule", {{"AModule", M(Options)}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "Impossible de modifier le propriétaire du module de clé " + M(Options) + "." + kRejet);
  // Another data server is not administered.
  SetIdentServeurDonneesCourant(7);
  // The session keeps its flag, but the current server is now 7 and the session answers for server
  // 1 alone, so the refusal is the one about rights and not the one about the key.
  EXPECT_EQ(Soap("ModifierProprietaireModule", {{"AModule", m}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            nonAdminModule);
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TModulesCursusSvcW, SortsAreStableAndKeepDuplicates) {
  // Equal codes, names equal but for case; the index on (name, code) being
  // unique, no two curricula share both.
  const uint32_t a = Cursus("Bio", "X1");
  const uint32_t b = Cursus("Algo", "X1");
  const uint32_t d = Cursus("algo", "X0");
  // Unsorted on purpose, with `a` twice, so each sort must move keys and keep the duplicate. Keys
  // rise with creation: Licence, Master, a, b, d.
  const std::vector<uint32_t> entree{CleC(d), CleC(Master), CleC(a), CleC(b), CleC(Licence), CleC(a)};
  // By code: LIC, MAS, X0, then the X1 group, where the name decides: Algo before both copies of
  // Bio.
  EXPECT_EQ(Soap("TrierTableauDeCursusParCodeEtNom", {{"ATableau", ClesCursus(entree)}}).Valeurs,
            (VS{C(Licence), C(Master), C(d), C(b), C(a), C(a)}));
  // "algo" and "Algo" count as equal, so the code decides: d with X0 goes before b with X1.
  // Compared with case, b would come first and d would end up after Master.
  EXPECT_EQ(Soap("TrierTableauDeCursusParNomEtCode", {{"ATableau", ClesCursus(entree)}}).Valeurs,
            (VS{C(d), C(b), C(a), C(a), C(Licence), C(Master)}));
  EXPECT_EQ(Soap("TrierTableauDeCursusParCle", {{"ATableau", ClesCursus(entree)}}).Valeurs,
            (VS{C(Licence), C(Master), C(a), C(a), C(b), C(d)}));
  EXPECT_EQ(Soap("TrierTableauDeModulesParNomEtCode", {{"ATableau", ClesModules({CleM(Tronc), CleM(Options)})}}).Valeurs,
            (VS{M(Options), M(Tronc)}));
  // OPT comes before TC, and the repeated key of Tronc stays repeated.
  EXPECT_EQ(Soap("TrierTableauDeModulesParCodeEtNom", {{"ATableau", ClesModules({CleM(Tronc), CleM(Options), CleM(Tronc)})}}).Valeurs,
            (VS{M(Options), M(Tronc), M(Tronc)}));
  EXPECT_EQ(Soap("TrierTableauDeModulesParCle", {{"ATableau", ClesModules({CleM(Options), CleM(Tronc)})}}).Valeurs,
            (VS{M(Tronc), M(Options)}));
  EXPECT_EQ(Soap("TrierTableauDeModulesParCle", {{"ATableau", ClesModules({CleM(Options), 31337})}}).Faute,
            "La clé de module 31337 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Modules of curricula

TEST_F(TModulesCursusSvcW, ModulesOfCurriculaAndTheirPromotions) {
  EXPECT_EQ(Soap("ModulesDuCursus", {{"ACursus", C(Licence)}}).Valeurs, (VS{M(Tronc), M(Options)}));
  // Goes through Elements because the expected list is empty; Soap would return one empty text.
  EXPECT_EQ(Elements("ModulesDuCursus", {{"ACursus", C(Master)}}), VS{});
  // Added twice: the second call does nothing.
  EXPECT_EQ(Soap("AjouterModuleAuCursus", {{"AModule", M(Tronc)}, {"ACursus", C(Master)}}).Faute, "");
  EXPECT_EQ(Soap("AjouterModuleAuCursus", {{"AModule", M(Tronc)}, {"ACursus", C(Master)}}).Faute, "");
  // Both additions succeeded for the caller, yet a single call was made: the second found the
  // relation already there.
  EXPECT_EQ(Appels(), VS{"Cursus.AjouterModule"});
  EXPECT_EQ(Soap("CursusDuModule", {{"AModule", M(Tronc)}}).Valeurs, (VS{C(Licence), C(Master)}));
  // Removing a module the curriculum does not hold does nothing.
  OublierAppels();
  EXPECT_EQ(Soap("EnleverModuleAuCursus", {{"AModule", M(Options)}, {"ACursus", C(Master)}}).Faute, "");
  EXPECT_EQ(Appels(), VS{});
  EXPECT_EQ(Soap("EnleverModuleAuCursus", {{"AModule", M(Tronc)}, {"ACursus", C(Master)}}).Faute, "");
  EXPECT_EQ(Appels(), VS{"Cursus.EnleverModule"});
  EXPECT_EQ(Soap("CursusDuModule", {{"AModule", M(Tronc)}}).Valeurs, (VS{C(Licence)}));

  // The two pairs below are chosen so that there is something to do: Master does not hold Options
  // and Licence does. Otherwise the operations would succeed without calling the service, and its
  // refusal would not show.
  Refusees = {"AjouterModule", "EnleverModule"};
  EXPECT_EQ(Soap("AjouterModuleAuCursus", {{"AModule", M(Options)}, {"ACursus", C(Master)}}).Faute,
            "Impossible d'ajouter le module de clé " + M(Options) + " au cursus de clé " + C(Master) + "." + kRejet);
  EXPECT_EQ(Soap("EnleverModuleAuCursus", {{"AModule", M(Options)}, {"ACursus", C(Licence)}}).Faute,
            "Impossible d'enlever le module de clé " + M(Options) + " du cursus de clé " + C(Licence) + "." + kRejet);
  // The module's key is converted first.
  EXPECT_EQ(Soap("AjouterModuleAuCursus", {{"AModule", "8888"}, {"ACursus", "9999"}}).Faute,
            "La clé de module 8888 n'est pas valide.");

  // Promotions: each resource once, whatever the periods.
  auto promotion = [this](const std::string& nom) {
    // Creates a resource of the kind Classe, which the interface presents as a promotion. The
    // initialisation receives the kind, so it has to come before the name is set.
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  };
  const uint32_t lyon = promotion("Lyon");
  const uint32_t nice = promotion("Nice");
  TypeRessourceCursus rc{0, nice, Licence, 0};
  Racine->XiRessourceCursus()->Creer(rc);
  rc = TypeRessourceCursus{0, lyon, Licence, 0};
  Racine->XiRessourceCursus()->Creer(rc);
  const auto cle = [this](uint32_t n) { return std::to_string(Racine->XiRessource()->IdentDeNumero(n)); };
  // Nice was attached to Licence before Lyon, but Lyon is expected first: the answer does not
  // follow the order in which the links were made.
  EXPECT_EQ(Soap("PromotionsDuCursus", {{"ACursus", C(Licence)}}).Valeurs, (VS{cle(lyon), cle(nice)}));
  EXPECT_EQ(Elements("PromotionsDuCursus", {{"ACursus", C(Master)}}), VS{});
}

// ---------------------------------------------------------------------------
// Subjects of modules and curricula

TEST_F(TModulesCursusSvcW, SubjectsOfAnElementAreItsOwnLinks) {
  const uint32_t choix = Libelle("Langue");
  // Latin is linked before Histoire although it was created after it. The expected lists show
  // Histoire first, so they do not follow the order of the links.
  Lien(GA::ApportModule, Tronc, Latin, NA::NA_AuChoix, choix);
  Lien(GA::ApportModule, Tronc, Histoire);
  Lien(GA::ApportModule, Options, Geo);
  EXPECT_EQ(Soap("MatieresDuModule", {{"AModule", M(Tronc)}}).Valeurs, (VS{Mat(Histoire), Mat(Latin)}));
  EXPECT_EQ(Soap("MatieresObligatoiresDuModule", {{"AModule", M(Tronc)}}).Valeurs, (VS{Mat(Histoire)}));
  // A curriculum whose subjects are all in its modules lists none.
  EXPECT_EQ(Elements("MatieresDuCursus", {{"ACursus", C(Licence)}}), VS{});
  EXPECT_EQ(Elements("MatieresObligatoiresDuCursus", {{"ACursus", C(Licence)}}), VS{});
  Lien(GA::ApportCursus, Licence, Grec, NA::NA_AuChoix, choix);
  // Licence now has one subject of choice, under the same label as the module's, and one
  // compulsory one. The subjects of its modules must still stay out of both of its lists.
  Lien(GA::ApportCursus, Licence, Geo);
  EXPECT_EQ(Soap("MatieresDuCursus", {{"ACursus", C(Licence)}}).Valeurs, (VS{Mat(Geo), Mat(Grec)}));
  EXPECT_EQ(Soap("MatieresObligatoiresDuCursus", {{"ACursus", C(Licence)}}).Valeurs, (VS{Mat(Geo)}));

  // Either `valeur` or `faute` is filled. A subject the element does not hold is a fault and not
  // "false", so a caller can tell "of choice" from "absent".
  struct {
    const char *operation, *partie;
    std::string element, matiere, valeur, faute;
  } cas[] = {
      {"MatiereDuModuleEstObligatoire", "AModule", M(Tronc), Mat(Histoire), "true", ""},
      {"MatiereDuModuleEstObligatoire", "AModule", M(Tronc), Mat(Latin), "false", ""},
      {"MatiereDuModuleEstObligatoire", "AModule", M(Tronc), Mat(Grec), "",
       "Aucune matière " + Mat(Grec) + " n'a été trouvée dans le module " + M(Tronc) + "."},
      {"MatiereDuCursusEstObligatoire", "ACursus", C(Licence), Mat(Grec), "false", ""},
      // A subject of one of its modules is not the curriculum's.
      {"MatiereDuCursusEstObligatoire", "ACursus", C(Licence), Mat(Histoire), "",
       "Aucune matière " + Mat(Histoire) + " n'a été trouvée dans le cursus " + C(Licence) + "."},
      // The subject's key is converted first.
      {"MatiereDuCursusEstObligatoire", "ACursus", "9999", "8888", "", "La clé de matière 8888 n'est pas valide."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.operation) + " " + k.matiere);
    const TRetourSoap r = Soap(k.operation, {{k.partie, k.element}, {"AMatiere", k.matiere}});
    EXPECT_EQ(r.Faute, k.faute);
    if (k.faute.empty()) EXPECT_EQ(r.Valeurs, VS{k.valeur});
  }
}

TEST_F(TModulesCursusSvcW, AdditionsOfSubjectsForwardAndReportFailures) {
  // The behaviours below capture these two by reference, so each case steers the service by
  // assigning them: `echecs` lists the record numbers to report as failed, and `leve` makes the
  // call throw.
  std::vector<uint32_t> echecs;
  bool leve = false;
  MatieresCursus->Comportements["AjouterMatieresPourElementsDuGenre"] = [&](const TAppel& a) {
    if (leve) throw Exception(kRefusService);
    // Answers just when there are failures; with no answer set, the operation is expected to
    // report success.
    if (!echecs.empty()) a.Repondre(essai_traitements::ResultatTableau(1, echecs));
  };
  // What reaches the service: subjects, genre, the element alone, nature and label.
  EXPECT_EQ(Soap("AjouterTableauMatieresAuChoixDeLibelleAuModule",
                 {{"AModule", M(Options)}, {"AMatieres", ClesMatieres({CleMat(Latin), CleMat(Grec)})}, {"ALibelle", "Langue "}})
                .Faute,
            "");
  {
    ASSERT_EQ(MatieresCursus->Appels, VS{"AjouterMatieresPourElementsDuGenre"});
  }
  // Filled by the replacement behaviour below from the arguments of the last call. They are
  // captured by reference, so they must stay declared for as long as the behaviour can be called
  // in this test.
  std::vector<uint32_t> matieres, elements;
  GA genre{};
  NA nature{};
  std::string libelle;
  TypeOptionOperationTableau option{};
  // Takes the place of the earlier behaviour and repeats its handling of `leve` and `echecs`, on
  // which the table of cases depends.
  MatieresCursus->Comportements["AjouterMatieresPourElementsDuGenre"] = [&](const TAppel& a) {
    matieres = a.Tableau("ATableauMatieres");
    elements = a.Tableau("ATableauElements");
    genre = a.Valeur<GA>("AGenre");
    nature = a.Valeur<NA>("ANature");
    libelle = a.Valeur<std::string>("ALibelle");
    option = a.Valeur<TypeOptionOperationTableau>("AOption");
    if (leve) throw Exception(kRefusService);
    if (!echecs.empty()) a.Repondre(essai_traitements::ResultatTableau(1, echecs));
  };
  // The label goes unchecked (a blank at its end kept).
  EXPECT_EQ(Soap("AjouterMatiereAuChoixDeLibelleAuCursus", {{"ACursus", C(Master)}, {"AMatiere", Mat(Grec)}, {"ALibelle", "Langue "}}).Faute, "");
  // A single addition uses the same array call as the others, with one subject in the array, and
  // the key from the request has become a record number.
  EXPECT_EQ(matieres, std::vector<uint32_t>{Grec});
  EXPECT_EQ(elements, std::vector<uint32_t>{Master});
  EXPECT_EQ(genre, GA::ApportCursus);
  EXPECT_EQ(nature, NA::NA_AuChoix);
  EXPECT_EQ(libelle, "Langue ");
  // The service is asked to go on after an error, which is why the cases below can report one
  // subject out of two as failed.
  EXPECT_EQ(option, OOT_ContinuerSiErreur);
  EXPECT_EQ(Soap("AjouterUneMatiereObligatoireAuModule", {{"AModule", M(Tronc)}, {"AMatiere", Mat(Geo)}}).Faute, "");
  EXPECT_EQ(elements, std::vector<uint32_t>{Tronc});
  EXPECT_EQ(genre, GA::ApportModule);
  EXPECT_EQ(nature, NA::NA_Obligatoire);
  // A compulsory subject has no label, so an empty text is sent in its place.
  EXPECT_EQ(libelle, "");

  const std::string m = M(Tronc), c = C(Licence);
  struct Cas {
    const char* operation;
    std::vector<std::pair<std::string, std::string>> parties;
    std::vector<uint32_t> echecs;
    bool leve;
    std::string faute;
    bool appel;  // the service was called
  };
  const std::string deux = ClesMatieres({CleMat(Latin), CleMat(Grec)});
  // The sentence depends on how the addition fails. One failed subject is named by its key; two
  // give "Plusieurs matières" with no key. An unknown key or an exception gives a sentence for the
  // whole operation, which names the element for compulsory subjects and the label for subjects of
  // choice. `echecs` holds numbers, while the sentences hold keys.
  const Cas cas[] = {
      {"AjouterTableauMatieresObligatoiresAuModule", {{"AModule", m}, {"AMatieres", deux}}, {Grec}, false,
       "Impossible d'ajouter la matière de clé " + Mat(Grec) + " au module." + kRejet, true},
      {"AjouterTableauMatieresObligatoiresAuCursus", {{"ACursus", c}, {"AMatieres", deux}}, {Latin}, false,
       "Impossible d'ajouter la matière de clé " + Mat(Latin) + " au cursus." + kRejet, true},
      {"AjouterUneMatiereObligatoireAuCursus", {{"ACursus", c}, {"AMatiere", Mat(Latin)}}, {Latin}, false,
       "Impossible d'ajouter la matière de clé " + Mat(Latin) + " au cursus." + kRejet, true},
      {"AjouterTableauMatieresAuChoixDeLibelleAuModule", {{"AModule", m}, {"AMatieres", deux}, {"ALibelle", "L"}},
       {Latin, Grec}, false, std::string("Plusieurs matières n'ont pas pu être ajoutées au module.") + kRejet, true},
      {"AjouterTableauMatieresAuChoixDeLibelleAuCursus", {{"ACursus", c}, {"AMatieres", deux}, {"ALibelle", "L"}},
       {Latin, Grec}, false, std::string("Plusieurs matières n'ont pas pu être ajoutées au cursus.") + kRejet, true},
      // An unknown subject key: the operation's own message, nothing called.
      {"AjouterTableauMatieresObligatoiresAuModule", {{"AModule", m}, {"AMatieres", ClesMatieres({CleMat(Latin), 4444})}},
       {}, false, "Impossible d'ajouter des matières au module de clé " + m + "." + kRejet, false},
      {"AjouterUneMatiereObligatoireAuCursus", {{"ACursus", c}, {"AMatiere", "4444"}}, {}, false,
       "Impossible d'ajouter des matières au cursus de clé " + c + "." + kRejet, false},
      {"AjouterMatiereAuChoixDeLibelleAuModule", {{"AModule", "4444"}, {"AMatiere", Mat(Latin)}, {"ALibelle", "Langues"}},
       {}, false, std::string("Impossible d'ajouter des matières sous le libellé de matières à choix Langues") + kRejet, false},
      // The service raises.
      {"AjouterTableauMatieresAuChoixDeLibelleAuCursus", {{"ACursus", c}, {"AMatieres", deux}, {"ALibelle", "Options"}},
       {}, true, std::string("Impossible d'ajouter des matières sous le libellé de matières à choix Options") + kRejet, true},
      {"AjouterTableauMatieresObligatoiresAuCursus", {{"ACursus", c}, {"AMatieres", deux}}, {}, true,
       "Impossible d'ajouter des matières au cursus de clé " + c + "." + kRejet, true},
  };
  for (const Cas& k : cas) {
    // The inner parentheses are needed: they make a std::string first, as two plain C strings
    // cannot be added.
    SCOPED_TRACE(k.operation + (" " + k.faute));
    echecs = k.echecs;
    leve = k.leve;
    OublierAppels();
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, k.faute);
    // Tells failures found while converting keys, where nothing is called, from those coming out
    // of the service; both end with the same suffix.
    EXPECT_EQ(Appels(), k.appel ? VS{"MatiereCursus.AjouterMatieresPourElementsDuGenre"} : VS{});
  }
}

TEST_F(TModulesCursusSvcW, RemovalsOfSubjectsReportFailures) {
  std::vector<uint32_t> echecs;
  bool leve = false;
  std::vector<uint32_t> matieres;
  uint32_t element = 0;
  GA genre{};
  MatieresCursus->Comportements["SupprimerApportsDeLElementDuGenreEtTableauMatieres"] = [&](const TAppel& a) {
    matieres = a.Tableau("ATableauMatieres");
    element = a.Valeur<uint32_t>("ANumeroElement");
    genre = a.Valeur<GA>("AGenre");
    if (leve) throw Exception(kRefusService);
    if (!echecs.empty()) a.Repondre(essai_traitements::ResultatTableau(0, echecs));
  };
  // This treatment handles one subject and gives no table of failures, so throwing is its one way
  // to fail here. The subject is put in a one-item vector so that the checks below read both
  // behaviours alike.
  MatieresCursus->Comportements["SupprimerApportDeLElementDuGenreEtMatiere"] = [&](const TAppel& a) {
    element = a.Valeur<uint32_t>("ANumeroElement");
    genre = a.Valeur<GA>("AGenre");
    matieres = {a.Valeur<uint32_t>("ANumeroMatiere")};
    if (leve) throw Exception(kRefusService);
  };
  // The one-subject removal of a curriculum is its array removal.
  EXPECT_EQ(Soap("EnleverMatiereDuCursus", {{"ACursus", C(Master)}, {"AMatiere", Mat(Geo)}}).Faute, "");
  EXPECT_EQ(Appels(), VS{"MatiereCursus.SupprimerApportsDeLElementDuGenreEtTableauMatieres"});
  EXPECT_EQ(matieres, std::vector<uint32_t>{Geo});
  EXPECT_EQ(element, Master);
  EXPECT_EQ(genre, GA::ApportCursus);
  OublierAppels();
  EXPECT_EQ(Soap("EnleverMatiereDuModule", {{"AModule", M(Options)}, {"AMatiere", Mat(Grec)}}).Faute, "");
  // A module's single removal uses its own treatment, whereas a curriculum's goes through the
  // array one. The cases below depend on this: a single removal from a curriculum fails through
  // `echecs`, and one from a module through `leve`.
  EXPECT_EQ(Appels(), VS{"MatiereCursus.SupprimerApportDeLElementDuGenreEtMatiere"});
  EXPECT_EQ(matieres, std::vector<uint32_t>{Grec});
  EXPECT_EQ(element, Options);
  EXPECT_EQ(genre, GA::ApportModule);

  const std::string m = M(Tronc), c = C(Licence);
  const std::string deux = ClesMatieres({CleMat(Latin), CleMat(Grec)});
  struct Cas {
    const char* operation;
    std::vector<std::pair<std::string, std::string>> parties;
    std::vector<uint32_t> echecs;
    bool leve;
    std::string faute;
  };
  // One failed subject is named along with its element, and two give "Plusieurs matières". When a
  // key is unknown the sentence quotes it as it was sent: 7777 and 6666 appear although neither
  // exists. The common suffix is left out here and added at the comparison.
  const Cas cas[] = {
      {"EnleverTableauMatieresDuModule", {{"AModule", m}, {"AMatieres", deux}}, {Grec}, false,
       "Impossible d'enlever la matière de clé " + Mat(Grec) + " au module de clé " + m + "."},
      {"EnleverMatiereDuCursus", {{"ACursus", c}, {"AMatiere", Mat(Latin)}}, {Latin}, false,
       "Impossible d'enlever la matière de clé " + Mat(Latin) + " au cursus de clé " + c + "."},
      {"EnleverTableauMatieresDuModule", {{"AModule", m}, {"AMatieres", deux}}, {Latin, Grec}, false,
       "Plusieurs matières n'ont pas pu être enlevées du module de clé " + m + "."},
      {"EnleverTableauMatieresDuCursus", {{"ACursus", c}, {"AMatieres", deux}}, {Latin, Grec}, false,
       "Plusieurs matières n'ont pas pu être enlevées du cursus de clé " + c + "."},
      {"EnleverTableauMatieresDuCursus", {{"ACursus", c}, {"AMatieres", deux}}, {}, true,
       "Impossible d'enlever des matières au cursus de clé " + c + "."},
      {"EnleverTableauMatieresDuModule", {{"AModule", m}, {"AMatieres", ClesMatieres({6666})}}, {}, false,
       "Impossible d'enlever des matières au module de clé " + m + "."},
      {"EnleverTableauMatieresDuCursus", {{"ACursus", "6666"}, {"AMatieres", deux}}, {}, false,
       "Impossible d'enlever des matières au cursus de clé 6666."},
      {"EnleverMatiereDuModule", {{"AModule", m}, {"AMatiere", Mat(Latin)}}, {}, true,
       "Impossible d'enlever la matière de clé " + Mat(Latin) + " au module de clé " + m + "."},
      {"EnleverMatiereDuModule", {{"AModule", "6666"}, {"AMatiere", "7777"}}, {}, false,
       "Impossible d'enlever la matière de clé 7777 au module de clé 6666."},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.operation + (" " + k.faute));
    echecs = k.echecs;
    leve = k.leve;
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, k.faute + kRejet);
  }
}

// ---------------------------------------------------------------------------
// Choice labels

TEST_F(TModulesCursusSvcW, ChoiceLabels) {
  const uint32_t langue = Libelle("Langue");
  const uint32_t langueMin = Libelle("langue");
  const uint32_t sport = Libelle("Sport");
  // Sport is linked first and Langue twice, so the expected "Langue", "Sport" shows that the list
  // is sorted and that a label shared by two subjects appears once.
  Lien(GA::ApportModule, Options, Latin, NA::NA_AuChoix, sport);
  Lien(GA::ApportModule, Options, Grec, NA::NA_AuChoix, langue);
  Lien(GA::ApportModule, Options, Geo, NA::NA_AuChoix, langue);
  Lien(GA::ApportModule, Options, Histoire);
  Lien(GA::ApportCursus, Licence, Grec, NA::NA_AuChoix, langueMin);
  // Distinct texts, in the set's order.
  EXPECT_EQ(Soap("LibellesModule", {{"AModule", M(Options)}}).Valeurs, (VS{"Langue", "Sport"}));
  EXPECT_EQ(Elements("LibellesModule", {{"AModule", M(Tronc)}}), VS{});
  EXPECT_EQ(Soap("LibellesCursus", {{"ACursus", C(Licence)}}).Valeurs, VS{"langue"});
  // The expected label is empty both for a compulsory subject and for one the module does not
  // hold. No fault is raised in the second case, unlike the question whether a subject is
  // compulsory.
  struct {
    const char *operation, *partie;
    std::string element, matiere, libelle;
  } lus[] = {
      {"LibelleDeMatiereModule", "AModule", M(Options), Mat(Grec), "Langue"},
      {"LibelleDeMatiereModule", "AModule", M(Options), Mat(Histoire), ""},  // compulsory
      {"LibelleDeMatiereModule", "AModule", M(Tronc), Mat(Grec), ""},        // no link
      {"LibelleDeMatiereCursus", "ACursus", C(Licence), Mat(Grec), "langue"},
  };
  for (const auto& k : lus) {
    SCOPED_TRACE(k.operation + (" " + k.matiere));
    EXPECT_EQ(Soap(k.operation, {{k.partie, k.element}, {"AMatiere", k.matiere}}).Valeurs, VS{k.libelle});
  }
  // Exact texts: case counts.
  EXPECT_EQ(Soap("MatieresAuxChoixDeLibelleModule", {{"AModule", M(Options)}, {"ALibelle", "Langue"}}).Valeurs,
            (VS{Mat(Geo), Mat(Grec)}));
  // A label "langue" does exist in the base, but it is used by Licence and not by Options, whose
  // own label has a capital. Ignoring case would return two subjects here.
  EXPECT_EQ(Elements("MatieresAuxChoixDeLibelleModule", {{"AModule", M(Options)}, {"ALibelle", "langue"}}), VS{});
  EXPECT_EQ(Soap("MatieresAuxChoixDeLibelleCursus", {{"ACursus", C(Licence)}, {"ALibelle", "langue"}}).Valeurs,
            VS{Mat(Grec)});
  // The curriculum's own links only.
  EXPECT_EQ(Elements("MatieresAuxChoixDeLibelleCursus", {{"ACursus", C(Licence)}, {"ALibelle", "Sport"}}), VS{});

  // A label change: the label's number and the new text reach the service.
  std::vector<uint32_t> libelles;
  std::string texte;
  GA genre{};
  std::vector<uint32_t> echecs;
  // Records the arguments and changes nothing in the base, so "Sport", "langue" and "Langue" keep
  // their texts and the refusals further down can still refer to them.
  MatieresCursus->Comportements["ModifierTableauLibelles"] = [&](const TAppel& a) {
    libelles = a.Tableau("ATableauLibelles");
    texte = a.Valeur<std::string>("ALibelle");
    genre = a.Valeur<GA>("AGenreApport");
    if (!echecs.empty()) a.Repondre(essai_traitements::ResultatTableau(0, echecs));
  };
  EXPECT_EQ(Soap("ModifierLibelleDuModule", {{"AModule", M(Options)}, {"AAncienLibelle", "Sport"}, {"ANouveauLibelle", "Sports"}}).Faute, "");
  // The old text was turned into the number of the label record the module uses, and that number
  // alone is sent, with the new text beside it.
  EXPECT_EQ(libelles, std::vector<uint32_t>{sport});
  EXPECT_EQ(texte, "Sports");
  EXPECT_EQ(genre, GA::ApportModule);
  EXPECT_EQ(Soap("ModifierLibelleDuCursus", {{"ACursus", C(Licence)}, {"AAncienLibelle", "langue"}, {"ANouveauLibelle", "Langues"}}).Faute, "");
  // "Langue" also exists, but the number sent is that of "langue", the label the curriculum uses.
  EXPECT_EQ(libelles, std::vector<uint32_t>{langueMin});
  EXPECT_EQ(genre, GA::ApportCursus);
  OublierAppels();
  struct {
    const char *operation, *partie;
    std::string element, ancien;
    std::vector<uint32_t> echecs;
    bool appel;
  } refus[] = {
      // An old label the element does not have.
      {"ModifierLibelleDuModule", "AModule", M(Tronc), "Sport", {}, false},
      {"ModifierLibelleDuCursus", "ACursus", C(Licence), "Sport", {}, false},
      {"ModifierLibelleDuCursus", "ACursus", "9191", "langue", {}, false},
      // The service fails the label.
      {"ModifierLibelleDuModule", "AModule", M(Options), "Langue", {langue}, true},
  };
  for (const auto& k : refus) {
    SCOPED_TRACE(k.operation + (" " + k.element));
    echecs = k.echecs;
    OublierAppels();
    // One sentence covers every cause: a label the element does not use, an unknown element and a
    // failure in the service. It quotes the old label, and the unknown key 9191 is not reported as
    // invalid. Whether a call was made is checked next.
    EXPECT_EQ(Soap(k.operation, {{k.partie, k.element}, {"AAncienLibelle", k.ancien}, {"ANouveauLibelle", "Autre"}}).Faute,
              "La modification du libellé de matières à choix " + k.ancien + " a échoué." + kRejet);
    EXPECT_EQ(Appels(), k.appel ? VS{"MatiereCursus.ModifierTableauLibelles"} : VS{});
  }
}

// ---------------------------------------------------------------------------
// Contributions

TEST_F(TModulesCursusSvcW, ContributionsReadAndChanged) {
  const uint32_t lien = Lien(GA::ApportModule, Tronc, Histoire);
  Apport(lien, CM, 90);
  const uint32_t lienCursus = Lien(GA::ApportCursus, Licence, Latin);
  Apport(lienCursus, TD, 5);
  // Anything absent reads as zero: a subject without a link, a typology without minutes or an
  // unknown typology gives "0h00" and no fault. An empty separator is accepted, which turns zero
  // into "000", and 5 minutes are padded to "0h05".
  struct {
    const char *operation, *partie;
    std::string element, matiere, type, separateur, valeur;
  } lus[] = {
      {"ApportMatiereDeTypeModule", "AModule", M(Tronc), Mat(Histoire), "CM", "h", "1h30"},
      {"ApportMatiereDeTypeModule", "AModule", M(Tronc), Mat(Histoire), "cm", ":", "1:30"},  // the index ignores case
      {"ApportMatiereDeTypeModule", "AModule", M(Tronc), Mat(Histoire), "TD", "h", "0h00"},
      {"ApportMatiereDeTypeModule", "AModule", M(Tronc), Mat(Geo), "CM", "h", "0h00"},      // no link
      {"ApportMatiereDeTypeModule", "AModule", M(Tronc), Mat(Histoire), "TP", "h", "0h00"},  // no typology
      {"ApportMatiereDeTypeCursus", "ACursus", C(Licence), Mat(Latin), "TD", "h", "0h05"},
      {"ApportMatiereDeTypeCursus", "ACursus", C(Licence), Mat(Histoire), "CM", "", "000"},
  };
  for (const auto& k : lus) {
    SCOPED_TRACE(k.operation + (" " + k.type + " " + k.matiere));
    // The separator's part is spelt "Aseparateur" in these two operations, with a small s, but
    // "ASeparateur" in those on durations. The difference belongs to the interface, so do not
    // align them here.
    const TRetourSoap r = Soap(k.operation, {{k.partie, k.element}, {"AMatiere", k.matiere}, {"AType", k.type}, {"Aseparateur", k.separateur}});
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, VS{k.valeur});
  }
  // Thirteen letters are the longest type accepted. The last case names no existing typology and
  // still passes, as it is the form of the text that is checked and not its presence in the base.
  struct {
    std::string type, faute;
  } types[] = {
      {"", "Le type ne doit pas être vide."},
      {" CM", "Le type ne doit pas commencer ni finir par un espace."},
      {std::string(14, 't'), "Un type ne doit pas dépasser 13 caractères."},
      {std::string(13, 't'), ""},
  };
  for (const auto& k : types) {
    SCOPED_TRACE(k.type);
    EXPECT_EQ(Soap("ApportMatiereDeTypeCursus", {{"ACursus", C(Licence)}, {"AMatiere", Mat(Latin)}, {"AType", k.type}, {"Aseparateur", "h"}}).Faute,
              k.faute);
  }

  std::vector<std::tuple<uint32_t, uint32_t, int32_t>> quotites;
  bool leve = false;
  MatieresCursus->Comportements["ModifierQuotite"] = [&](const TAppel& a) {
    // Noted before the possible throw, so a refused change still shows the link, the typology and
    // the minutes that reached the service.
    quotites.emplace_back(a.Valeur<uint32_t>("ANumeroMatiereCursus"), a.Valeur<uint32_t>("ANumeroType"),
                          a.Valeur<int32_t>("ADuree"));
    if (leve) throw Exception(kRefusService);
  };
  // Durations accept ":" or "h" and blanks around them: " 1:30 " gives 90 minutes and "2h05" gives
  // 125. 75 minutes or a third part breaks the format, and the service is then not called. Each
  // tuple holds link, typology and minutes.
  struct {
    const char *operation, *partie;
    std::string element, matiere, type, duree, faute;
    std::vector<std::tuple<uint32_t, uint32_t, int32_t>> appel;
    bool leve;
  } changes[] = {
      {"ModifierApportMatiereDeTypeDuModule", "AModule", M(Tronc), Mat(Histoire), "TD", " 1:30 ", "", {{lien, TD, 90}}, false},
      {"ModifierApportMatiereDeTypeDuCursus", "ACursus", C(Licence), Mat(Latin), "CM", "2h05", "", {{lienCursus, CM, 125}}, false},
      // The typology and the link are not checked: 0 when none.
      {"ModifierApportMatiereDeTypeDuModule", "AModule", M(Options), Mat(Geo), "", "0:10", "", {{0, 0, 10}}, false},
      {"ModifierApportMatiereDeTypeDuModule", "AModule", M(Tronc), Mat(Histoire), "CM", "1:75",
       "La valeur n'a pas le format attendu : \"XX:XX\"", {}, false},
      {"ModifierApportMatiereDeTypeDuCursus", "ACursus", C(Licence), Mat(Latin), "CM", "1:2:3", "La valeur n'a pas le format attendu : \"XX:XX\"", {}, false},
      {"ModifierApportMatiereDeTypeDuCursus", "ACursus", C(Licence), Mat(Latin), "CM", "0:45",
       std::string("Modification impossible !") + kRejet, {{lienCursus, CM, 45}}, true},
      {"ModifierApportMatiereDeTypeDuCursus", "ACursus", "5151", Mat(Latin), "CM", "0:45", "La clé de cursus 5151 n'est pas valide.", {}, false},
  };
  for (const auto& k : changes) {
    SCOPED_TRACE(k.operation + (" " + k.duree));
    // Cleared for each case, so an empty vector proves that this very request did not reach the
    // service.
    quotites.clear();
    leve = k.leve;
    EXPECT_EQ(Soap(k.operation, {{k.partie, k.element}, {"AMatiere", k.matiere}, {"AType", k.type}, {"ADuree", k.duree}}).Faute, k.faute);
    EXPECT_EQ(quotites, k.appel);
  }
}

// ---------------------------------------------------------------------------
// The interface as callers see it

// Every operation, in the method-table order (which the WSDL follows).
TEST_F(TModulesCursusSvcW, OperationsOfTheInterfaceInTheirOrder) {
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWModulesCursus");
  // Stops the test here if the interface is not registered, since the loop below dereferences the
  // pointer.
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  // The whole list is compared in order, so an operation added, renamed or moved must be changed
  // here at the same position.
  const VS attendu{
      "CleModuleEstValide", "ClesModulesValidesTableauDeModules", "ClesModulesInvalidesTableauDeModules",
      "CleCursusEstValide", "ClesCursusValidesTableauDeCursus", "ClesCursusInvalidesTableauDeCursus", "NombreModules",
      "NombreCursus", "TousLesModules", "TousLesCursus", "CreerModule", "CreerCursus", "SupprimerModule",
      "SupprimerTableauDeModules", "SupprimerCursus", "SupprimerTableauDeCursus", "AccederModuleParNomEtCode",
      "AccederCursusParNomEtCode", "NomModule", "ModifierNomModule", "NomsTableauDeModules", "NomCursus",
      "ModifierNomCursus", "NomsTableauDeCursus", "CodeModule", "ModifierCodeModule", "CodesTableauDeModules",
      "CodeCursus", "ModifierCodeCursus", "CodesTableauDeCursus", "DureeModule", "DureesTableauDeModules",
      "DureeCursus", "DureesTableauDeCursus", "ProprietaireModule", "ModifierProprietaireModule",
      "ProprietairesTableauDeModules", "ProprietaireCursus", "ModifierProprietaireCursus",
      "ProprietairesTableauDeCursus", "ModulesDuCursus", "AjouterModuleAuCursus", "EnleverModuleAuCursus",
      "CursusDuModule", "PromotionsDuCursus", "MatieresDuModule", "MatieresObligatoiresDuModule",
      "MatiereDuModuleEstObligatoire", "AjouterUneMatiereObligatoireAuModule",
      "AjouterTableauMatieresObligatoiresAuModule", "AjouterMatiereAuChoixDeLibelleAuModule",
      "AjouterTableauMatieresAuChoixDeLibelleAuModule", "EnleverMatiereDuModule", "EnleverTableauMatieresDuModule",
      "MatieresDuCursus", "MatieresObligatoiresDuCursus", "MatiereDuCursusEstObligatoire",
      "AjouterUneMatiereObligatoireAuCursus", "AjouterTableauMatieresObligatoiresAuCursus",
      "AjouterMatiereAuChoixDeLibelleAuCursus", "AjouterTableauMatieresAuChoixDeLibelleAuCursus",
      "EnleverMatiereDuCursus", "EnleverTableauMatieresDuCursus", "ApportMatiereDeTypeModule",
      "ModifierApportMatiereDeTypeDuModule", "ApportMatiereDeTypeCursus", "ModifierApportMatiereDeTypeDuCursus",
      "LibellesModule", "LibelleDeMatiereModule", "MatieresAuxChoixDeLibelleModule", "ModifierLibelleDuModule",
      "LibellesCursus", "LibelleDeMatiereCursus", "MatieresAuxChoixDeLibelleCursus", "ModifierLibelleDuCursus",
      "TrierTableauDeModulesParCle", "TrierTableauDeModulesParNomEtCode", "TrierTableauDeModulesParCodeEtNom",
      "TrierTableauDeCursusParCle", "TrierTableauDeCursusParNomEtCode", "TrierTableauDeCursusParCodeEtNom"};
  // Checks the list above by itself, so an entry lost while editing it is reported as such before
  // the comparison with the interface.
  EXPECT_EQ(attendu.size(), 81u);
  EXPECT_EQ(noms, attendu);
}

namespace {

// The server is built with a callback; this one ignores the start and the stop, as the test
// watches the listening port instead.
struct TRappelEssai : TImplemente<TObjetInterfacable, ICallbackServeurHttpSvcW> {
  void ServiceWebDemarre() override {}
  void ServiceWebArrete() override {}
};

}  // namespace

// Through the endpoint on loopback: the interface's reduced document holds
// its port and the key types it needs, and a call reads the base.
TEST_F(TModulesCursusSvcW, CallThroughTheEndpoint) {
  TPossede<TServeurHttpSvcW> serveur(
      Nouveau<TServeurHttpSvcW>(NouvelleInterface<ICallbackServeurHttpSvcW, TRappelEssai>()));
  // Port 0 lets the system choose a free port, so the test does not clash with another program.
  // The real one is known once the server listens, and PortEcoute() gives it.
  serveur->SetUrl("http://127.0.0.1:0/kc/");
  TypeLoginChiffre login;
  login.SetValeurEnClair("SPR");
  TypeMotDePasseChiffre mdp;
  mdp.SetValeurEnClair("mot de passe");
  // The credentials are set before the server starts, so it already has them when the first
  // request arrives. The call below sends the same pair through curl's -u option.
  serveur->DefinirIdentifiants(login, mdp);
  serveur->SetActif(true);
  // Activation does not mean that the port is open yet, so the loop is run until a port appears.
  // Building the URL earlier would leave 0 in it.
  ASSERT_TRUE(kc::essai::TournerBoucle([&] { return serveur->PortEcoute() != 0; }));
  const std::string url = "http://127.0.0.1:" + std::to_string(serveur->PortEcoute()) + "/kc/";
  // Can be set just now because it contains the port the system has chosen.
  serveur->SetUrlPublique(url);

  int code = 0;
  // Asked for without credentials, unlike the call that follows, and with the interface name in
  // lower case in the path.
  const std::string document = kc::essai::Curl({url + "wsdl/ikcsvcwmodulescursus"}, code);
  ASSERT_EQ(code, 0);
  EXPECT_NE(document.find("<wsdl:port name=\"PortModulesCursus\""), std::string::npos);
  for (const char* type : {"TKcSvcWCleModule", "TKcSvcWTableauClesCursus", "TKcSvcWTableauClesMatieres",
                           "TKcSvcWTableauClesPromotions", "TKcSvcWTableauChaines"})
    EXPECT_NE(document.find(std::string("Type name=\"") + type + "\""), std::string::npos) << type;
  // The closing quote is part of the text searched, so a longer operation name starting the same
  // way would not match. This is the last operation of the interface.
  EXPECT_NE(document.find("IKcSvcWModulesCursus#TrierTableauDeCursusParCodeEtNom\""), std::string::npos);

  // A SOAP 1.2 request written by hand, so the test does not depend on the helper the other tests
  // use. Options is asked for before Tronc, the reverse of their order in the base.
  const std::string corps =
      "<?xml version='1.0' encoding='utf-8'?>\n<soap-env:Envelope "
      "xmlns:soap-env=\"http://www.w3.org/2003/05/soap-envelope\"><soap-env:Body><ns0:NomsTableauDeModules "
      "xmlns:ns0=\"urn:kaleidochrone:kcsvcw\"><ATableau><TKcSvcWCleModule>" +
      M(Options) + "</TKcSvcWCleModule><TKcSvcWCleModule>" + M(Tronc) +
      "</TKcSvcWCleModule></ATableau></ns0:NomsTableauDeModules></soap-env:Body></soap-env:Envelope>";
  // SOAP 1.2 carries the action as a parameter of the content type, where it names the interface
  // and the operation. --data-binary sends the body as it is, line feed included.
  const std::string reponse = kc::essai::Curl({"-u", "SPR:mot de passe", "-H",
                                           "Content-Type: application/soap+xml; charset=utf-8; "
                                           "action=\"urn:KcSvcW2014:IKcSvcWModulesCursus#NomsTableauDeModules\"",
                                           "--data-binary", corps, url + "ModulesCursus"},
                                          code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(reponse.find(">Options<"), std::string::npos) << reponse;
  // The answer follows the order of the keys sent. The angle brackets make the search match the
  // full text of an element and not part of a longer one.
  EXPECT_LT(reponse.find(">Options<"), reponse.find(">Tronc commun<")) << reponse;
  // Stopped before the fixture is torn down, since the requests it serves read the base.
  serveur->SetActif(false);
}

}  // namespace essai_webservice_svcw_modules_cursus
