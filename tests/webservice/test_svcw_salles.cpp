// The rooms interface over a published base whose resource, room and
// hourly-cost services record every call (in order) and apply the changes to
// the base as the data server's broadcast would; some calls are refused on
// demand. Reads and changes go through SOAP requests to the run time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "EssaisHttp.h"
#include "app/InformationApplication.h"
#include "app/JournalEvenements.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresConfiguration.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Ressource_idl.h"
#include "platform/ArbreXml.h"
#include "platform/Descripteur.h"
#include "platform/PartageLectures.h"
#include "tests/commun/Essais.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/JournauxEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/ServeurHttpSvcW.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWSalles.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_salles {

using namespace kc;
using namespace kc::essai;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Ends the faults raised when a service call throws, and also two refusals given with no service
// call: a change of owner by a user who is not an administrator, and a lookup by an empty
// identifier. The faults for refused deletions do not carry it, so the tests append it case by
// case rather than in a shared helper.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// Text thrown by the scripted services. None of the expected faults contains it: callers get the
// message of the operation plus the rejection line, so a fault showing this text means the
// service's own words leaked through.
constexpr const char* kRefusService = "Modification impossible";

// The connected user: administers the data server number 1 when told.
struct TSessionEssai : TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
  uint32_t GetNumeroUtilisateur() override { return 0; }
  // The right is tied to server 1 as well as to the flag. A test can therefore lose it in two
  // ways: leave the flag false, or make another server the current one while the flag stays true.
  bool EstAdministrateurServeur(uint32_t serveur) override { return Administrateur && serveur == 1; }
  // Starts false, so a session just installed is refused until the test sets the flag through the
  // reference it got from Session.
  bool Administrateur = false;
};

// Fixture shared by the tests on rooms. A test judges an operation from three sides: the SOAP
// answer or fault, the calls recorded by the services, and the state of the base afterwards.
// Record numbers are used inside the base and the services, keys on the SOAP side; Cle and C go
// from the first to the second.
class TSallesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order in which the rooms are created is part of the expected results: ToutesLesSalles
  // answers them in that order, and the faults of refused deletions name the keys in it.
  // Reordering or inserting a creation here changes those lists. The creations write straight to
  // the base, so the recorded calls start empty.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // The three pointers must be set before Programmer runs, since it stores its handlers through
    // them.
    Ressources = &Inscrire<IServiceRessource>();
    Salles = &Inscrire<IServiceSalle>();
    Couts = &Inscrire<IServiceCoutHoraire>();
    Programmer();

    // Groupe A holds Amphi 1 and Amphi 2, Groupe L holds Labo 1; Salle 12
    // and Salle 3 are simple rooms; Martin is a teacher.
    Amphi2 = Creer(TypeGenreRessource::Salle, "Amphi 2", "A2");
    GroupeL = Creer(TypeGenreRessource::Salle, "Groupe L", "GL", 2);
    Salle3 = Creer(TypeGenreRessource::Salle, "Salle 3", "S3");
    GroupeA = Creer(TypeGenreRessource::Salle, "Groupe A", "GA", 2);
    Amphi1 = Creer(TypeGenreRessource::Salle, "Amphi 1", "A1");
    Labo1 = Creer(TypeGenreRessource::Salle, "Labo 1", "L1");
    Salle12 = Creer(TypeGenreRessource::Salle, "Salle 12", "S12");
    Martin = Creer(TypeGenreRessource::Professeur, "Martin", "MA");
    // The links need the record numbers of both ends, hence their place after all the creations.
    // Membership comes from these records and not from NombreSalles: Groupe L declares 2 rooms but
    // is linked to one.
    Lier(GroupeA, Amphi1);
    Lier(GroupeA, Amphi2);
    Lier(GroupeL, Labo1);
  }
  void TearDown() override {
    // Session puts its object in a dictionary that outlives the fixture. Removing it after each
    // test keeps one test's administrator from answering for the next, and it runs too when the
    // test did not call Session.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked to the base, unless the operation
  // is in Refusees; SupprimerTableau keeps the numbers of NonSupprimables.
  void Programmer() {
    // Builds the handler of an operation that changes one field of one resource. The name and the
    // field change are captured by value because the handler outlives this call; Refusees is read
    // through this at each call, so a test may fill it long after SetUp.
    auto champ = [this](const char* nom, auto appliquer) {
      Ressources->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        // Thrown before the record is touched, so a refused operation leaves the base as it was.
        // The tests on refusals read the record back and count on this.
        if (Refusees.count(nom)) throw Exception(kRefusService);
        Changer(a.Valeur<uint32_t>("ANumeroRessource"), [&](TypeRessource& r) { appliquer(r, a); });
      };
    };
    champ("ModifierNom", [](TypeRessource& r, const TAppel& a) { r.Nom = a.Valeur<std::string>("ANom"); });
    champ("ModifierCode", [](TypeRessource& r, const TAppel& a) { r.Code = a.Valeur<std::string>("ACode"); });
    champ("ModifierIdentifiant",
          [](TypeRessource& r, const TAppel& a) { r.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    // The argument names here are those of the data service, not those of the SOAP parts: the long
    // label arrives as ALibelleLong in the request and is passed on as ALibelle.
    champ("ModifierLibelleLong",
          [](TypeRessource& r, const TAppel& a) { r.LibelleLong = a.Valeur<std::string>("ALibelle"); });
    // The capacity of the SOAP interface is the entered head count of the resource: ACapacite in
    // the request becomes AEffectif here and EffectifSaisi in the record.
    champ("ModifierEffectifSaisi",
          [](TypeRessource& r, const TAppel& a) { r.EffectifSaisi = a.Valeur<int32_t>("AEffectif"); });
    // Receives the number of a user copy, not a name. The search for the user by name and first
    // name has been done before this call, which is why an unknown user leaves no trace in the
    // recorded calls.
    champ("ModifierProprio",
          [](TypeRessource& r, const TAppel& a) { r.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    // Deletes what it can and reports the rest, with no exception for a partial failure. It does
    // not consult Refusees: refusals are set room by room in NonSupprimables, and a test wanting a
    // whole failure replaces this handler.
    Ressources->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      // Kept before anything is deleted, so the tests see the rooms exactly as forwarded, in
      // order, including those that are then refused.
      Supprimes.push_back(a.Tableau("ATableauRessources"));
      std::vector<uint32_t> echecs;
      int32_t succes = 0;
      for (uint32_t n : Supprimes.back()) {
        if (NonSupprimables.count(n)) {
          echecs.push_back(n);
        } else {
          Racine->XiRessource()->Supprimer(n);
          ++succes;
        }
      }
      // No result at all means complete success; otherwise the answer holds the number deleted and
      // the numbers refused. With Labo1, salle50 and Amphi1 asked and the first and last refused,
      // it is 1 success and the failures Labo1 and Amphi1.
      a.Repondre(echecs.empty() ? nullptr : essai_traitements::ResultatTableau(succes, echecs));
    };
    // The created number goes back by writing into the ANumeroCree argument. No identifier is
    // among the arguments used, so creating a room with one takes a second call,
    // ModifierIdentifiant on the resource service, once this number is known.
    Salles->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = Creer(TypeGenreRessource::Salle, a.Valeur<std::string>("ANom"),
                                                a.Valeur<std::string>("ACode"), 1, a.Valeur<uint32_t>("AEffectif"));
    };
    // The room service refuses a number of rooms below 1.
    Salles->Comportements["ModifierNombreSalles"] = [this](const TAppel& a) {
      // Recorded before the refusal, so that values below 1 remain visible to the test on large
      // numbers, which checks the exact signed value that reached the service.
      NombresDemandes.push_back(a.Valeur<int32_t>("ANombreSalles"));
      // The refusal depends on the value alone, Refusees being ignored here. A test that wants
      // this operation refused asks for 0 rooms.
      if (NombresDemandes.back() < 1) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroRessource"), [&](TypeRessource& r) { r.NombreSalles = NombresDemandes.back(); });
    };
    // Stores the number of a cost record, not an amount. The amount lives in the record made by
    // the hourly-cost service, and several rooms may point to the same one.
    Salles->Comportements["ModifierCoutHoraire"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierCoutHoraire")) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroRessource"),
              [&](TypeRessource& r) { r.CoutHoraire = a.Valeur<uint32_t>("ANumeroCout"); });
    };
    // Does not look at Refusees, so naming "Creer" there refuses the creation of rooms but leaves
    // cost records possible. The initialised record is completed with the amount and its number
    // returned through ANumeroCree.
    Couts->Comportements["Creer"] = [this](const TAppel& a) {
      TypeCoutHoraire c;
      Racine->XiCoutHoraire()->InitialiserArticle(c);
      c.Valeur = a.Valeur<double>("AValeur");
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiCoutHoraire()->Creer(c);
    };
  }

  // Writes a resource directly into the base and returns its record number, without passing
  // through a service. The scripted room creation ends here too. The initialisation comes first
  // because it fills the other fields for the genre; the assignments after it override a few of
  // them.
  uint32_t Creer(TypeGenreRessource genre, const std::string& nom, const std::string& code, int32_t nombreSalles = 1,
                 uint32_t effectif = 0) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    r.NombreSalles = nombreSalles;
    r.EffectifSaisi = static_cast<int32_t>(effectif);
    return Racine->XiRessource()->Creer(r);
  }
  // The group goes in the first position and the room in the second. The same order is expected
  // from the operation that removes a room from its group, whose two resource numbers are checked
  // by the test on groups.
  void Lier(uint32_t groupe, uint32_t salle) {
    TypeRelationRessources r;
    Racine->XiRelationRessources()->InitialiserArticle(r);
    r.GenreRessource1 = r.GenreRessource2 = TypeGenreRessource::Salle;
    r.NumeroRessource1 = groupe;
    r.NumeroRessource2 = salle;
    Racine->XiRelationRessources()->Creer(r);
  }
  // Reads a copy of the record, lets the caller alter it and writes it back whole, so fields the
  // caller leaves alone keep their value. The record must exist. No service is involved, which
  // lets a test prepare a state without adding to the recorded calls.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  // Dereferences the record directly, so the number must be that of an existing resource. After a
  // deletion the tests ask ArticleExiste instead.
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  // The key is what SOAP callers send and receive, while the services and the fixture's members
  // hold record numbers. Passing one for the other would designate another record or none.
  uint32_t Cle(uint32_t numero) { return Racine->XiRessource()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    // The result is grouped by service: the resource calls in their order, then the room calls in
    // theirs. The order between two services is not kept, so a creation followed by an identifier
    // change reads as Ressource.ModifierIdentifiant, then Salle.Creer. Calls to the hourly-cost
    // service are left out; tests read Couts->Appels for them.
    for (const auto& [nom, s] : {std::pair{"Ressource", Ressources}, std::pair{"Salle", Salles}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Clears the two lists that Appels reads and nothing else. The cost calls, Supprimes and
  // NombresDemandes go on accumulating, and the tests count on it when they compare totals across
  // several requests.
  void OublierAppels() {
    Ressources->Appels.clear();
    Salles->Appels.clear();
  }
  // Installs a connected user and returns it for the test to adjust. The dictionary keeps the
  // interface after the local one goes out of scope, so the reference is usable until TearDown
  // removes the extension.
  TSessionEssai& Session() {
    auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(session.get()));
    return *static_cast<TSessionEssai*>(session.get());
  }

  // Set by SetUp from the services registered for the current test; the fixture keeps addresses
  // and frees nothing.
  TServiceEnregistreur *Ressources = nullptr, *Salles = nullptr, *Couts = nullptr;
  // Operation names without their service, consulted at the time of the call. Assigning a new set
  // replaces the former refusals.
  std::set<std::string> Refusees;
  // Record numbers, not keys, since that is what the deletion service receives.
  std::set<uint32_t> NonSupprimables;
  // One entry per deletion call that reached the scripted handler, so its size tells whether a
  // request was forwarded at all.
  std::vector<std::vector<uint32_t>> Supprimes;
  // The number of rooms as the service got it, after conversion to a signed integer, refused
  // values included.
  std::vector<int32_t> NombresDemandes;
  uint32_t GroupeA = 0, Amphi1 = 0, Amphi2 = 0, GroupeL = 0, Labo1 = 0, Salle12 = 0, Salle3 = 0, Martin = 0;
};

// ---------------------------------------------------------------------------
// SOAP requests to the run time, as a zeep client writes them.

using essai_svcw::TRetourSoap;

// A call of the interface; `parties` as AppelSoap reads them.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  // Fixes the interface and the type of the items in a key list, leaving a test to give the
  // operation and its parts. A fault comes back in the result and is compared like any other
  // value.
  return essai_svcw::AppelSoap("IKcSvcWSalles", "TKcSvcWCleSalle", operation, parties);
}

// The keys as a list for Soap ("[k1 k2]").
std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }

}  // namespace

// ---------------------------------------------------------------------------
// Validity, kinds, counts and lists

TEST_F(TSallesSvcW, ValidityAndKindsOfKeys) {
  // A teacher's key is no room key, yet passes the room-key conversion.
  const TRetourSoap valides = Soap("ClesSallesValidesTableauDeSalles", {{"ATableau", ListeCles({Cle(Salle3), 999999, Cle(Martin), Cle(Salle3)})}});
  // The filter keeps order and duplicates: of the four keys given, the unknown one and the
  // teacher's disappear and Salle 3 stays twice.
  EXPECT_EQ(valides.Valeurs, (std::vector<std::string>{C(Salle3), C(Salle3)}));
  // The complement of the previous filter, on the same mixture plus key 0, which counts as
  // invalid. The teacher's key is in this list although NomSalle accepts it: validity looks at the
  // genre, the conversion used by the readers does not.
  const TRetourSoap invalides = Soap("ClesSallesInvalidesTableauDeSalles", {{"ATableau", ListeCles({Cle(Salle3), 999999, Cle(Martin), 0})}});
  EXPECT_EQ(invalides.Valeurs, (std::vector<std::string>{"999999", C(Martin), "0"}));
  EXPECT_EQ(Soap("CleSalleEstValide", {{"ASalle", C(Martin)}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Soap("CleSalleEstValide", {{"ASalle", C(Labo1)}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("NomSalle", {{"ASalle", C(Martin)}}).Valeurs, std::vector<std::string>{"Martin"});

  struct {
    uint32_t salle;
    const char *groupe, *dansGroupe, *simple;
  } cas[] = {{GroupeA, "true", "false", "false"},
             {Amphi1, "false", "true", "false"},
             {Salle12, "false", "false", "true"},
             {Martin, "false", "false", "true"}};  // a teacher of one "room", in no group
  // The three questions exclude one another: each resource in the table answers true to exactly
  // one of them. A room linked to a group is therefore not a simple room, even though it counts
  // for one room.
  for (const auto& c : cas) {
    SCOPED_TRACE(R(c.salle).Nom);
    EXPECT_EQ(Soap("SalleEstUnGroupeDeSalles", {{"ASalle", C(c.salle)}}).Valeurs[0], c.groupe);
    EXPECT_EQ(Soap("SalleEstDansUnGroupeDeSalles", {{"ASalle", C(c.salle)}}).Valeurs[0], c.dansGroupe);
    EXPECT_EQ(Soap("SalleEstUneSalleSimple", {{"ASalle", C(c.salle)}}).Valeurs[0], c.simple);
  }
  // Holds Groupe A twice and one resource of each other kind. The three restrictions below share
  // it, and together they return all five entries: 2 for groups, 2 for rooms in a group, 1 for
  // simple rooms.
  const std::string tous = ListeCles({Cle(Salle3), Cle(GroupeA), Cle(Amphi2), Cle(GroupeA), Cle(Labo1)});
  EXPECT_EQ(Soap("RestreindreTableauDeSallesAuxGroupesDeSalles", {{"ATableau", tous}}).Valeurs,
            (std::vector<std::string>{C(GroupeA), C(GroupeA)}));
  EXPECT_EQ(Soap("RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles", {{"ATableau", tous}}).Valeurs,
            (std::vector<std::string>{C(Amphi2), C(Labo1)}));
  EXPECT_EQ(Soap("RestreindreTableauDeSallesAuxSallesSimples", {{"ATableau", tous}}).Valeurs,
            std::vector<std::string>{C(Salle3)});

  // Unknown keys: one message naming them all, in order; the validity
  // operations never raise.
  EXPECT_EQ(Soap("RestreindreTableauDeSallesAuxSallesSimples", {{"ATableau", ListeCles({7001, Cle(Salle3), 7002})}}).Faute,
            "Les clés de salles 7001 et 7002 ne sont pas valides.");
  // With four keys the enumeration puts commas between the first three and "et" before the last.
  // The case above has two keys and no comma, and the one below uses the singular sentence.
  EXPECT_EQ(Soap("NomsTableauDeSalles", {{"ATableau", ListeCles({7001, 7002, 7003, 7004})}}).Faute,
            "Les clés de salles 7001, 7002, 7003 et 7004 ne sont pas valides.");
  EXPECT_EQ(Soap("SalleEstUnGroupeDeSalles", {{"ASalle", "0"}}).Faute, "La clé de salle 0 n'est pas valide.");
}

TEST_F(TSallesSvcW, CountsAndAllRooms) {
  // Five rooms of one room each; the two groups are not counted but listed.
  EXPECT_EQ(Soap("NombreSalles").Valeurs, std::vector<std::string>{"5"});
  // Seven keys in creation order, groups included and the teacher absent. The count above is 5 for
  // the same base, so it cannot serve as the size of this list.
  EXPECT_EQ(Soap("ToutesLesSalles").Valeurs,
            (std::vector<std::string>{C(Amphi2), C(GroupeL), C(Salle3), C(GroupeA), C(Amphi1), C(Labo1), C(Salle12)}));
}

// ---------------------------------------------------------------------------
// Properties: readers and setters

TEST_F(TSallesSvcW, ReadersOfEveryProperty) {
  // Prepared through the base, not through the setters, so that a failing setter cannot make the
  // readers look wrong.
  Changer(Salle3, [](TypeRessource& r) {
    r.LibelleLong = "Salle du troisième";
    r.Identifiant = "UID-3";
    r.EffectifSaisi = 40;
  });
  // The resource stores the number of a cost record, so the record has to exist before the room
  // can refer to it. The reader follows that reference and answers the amount, 12.5.
  TypeCoutHoraire cout;
  Racine->XiCoutHoraire()->InitialiserArticle(cout);
  cout.Valeur = 12.5;
  const uint32_t numeroCout = Racine->XiCoutHoraire()->Creer(cout);
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t numeroCopie = Racine->XiCopieUtilisateur()->Creer(copie);
  Changer(Salle3, [&](TypeRessource& r) {
    r.CoutHoraire = numeroCout;
    r.Proprietaire = numeroCopie;
  });
  // Salle 3 stands at both ends with Groupe A between. A reader answering by distinct key, or in
  // another order, would give two values or misplace one. Groupe A was left without label,
  // identifier, cost or owner, so it also shows the answers for missing values: an empty text, or
  // 0.
  const std::string t = ListeCles({Cle(Salle3), Cle(GroupeA), Cle(Salle3)});
  struct {
    const char *unique, *tableau;
    std::vector<std::string> attendu;
  } cas[] = {
      {"NomSalle", "NomsTableauDeSalles", {"Salle 3", "Groupe A", "Salle 3"}},
      {"LibelleLongSalle", "LibellesLongsTableauDeSalles", {"Salle du troisième", "", "Salle du troisième"}},
      {"CodeSalle", "CodesTableauDeSalles", {"S3", "GA", "S3"}},
      {"IdentifiantSalle", "IdentifiantsTableauDeSalles", {"UID-3", "", "UID-3"}},
      {"CapaciteSalle", "CapacitesTableauDeSalles", {"40", "0", "40"}},
      {"NombreSallesMaxSalle", "NombreSallesMaxTableauDeSalles", {"1", "2", "1"}},
      {"ProprietaireSalle", "ProprietairesTableauDeSalles", {"Durand Paul", "", "Durand Paul"}},
      {"CoutHoraireSalle", "CoutsHorairesTableauDeSalles", {"12.5", "0", "12.5"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tableau);
    EXPECT_EQ(Soap(c.tableau, {{"ATableau", t}}).Valeurs, c.attendu);
    // The first expected value of the array form is that of Salle 3, so the single form is checked
    // against the same data and the two cannot drift apart.
    EXPECT_EQ(Soap(c.unique, {{"ASalle", C(Salle3)}}).Valeurs, std::vector<std::string>{c.attendu[0]});
    EXPECT_EQ(Soap(c.unique, {{"ASalle", "424242"}}).Faute, "La clé de salle 424242 n'est pas valide.");
  }
}

TEST_F(TSallesSvcW, SettersChangeThroughTheTreatmentsOrSayWhy) {
  // One change asked of Salle 3 and what must come of it. The call and the fault are both
  // compared: a null call with an empty fault is a change accepted as already done, a null call
  // with a fault is a value refused before reaching the service.
  struct Cas {
    const char* operation;
    const char* partie;
    std::string valeur;
    const char* appel;  // the service operation called; null: nothing called
    std::string faute;  // empty: accepted
  };
  const std::string s = C(Salle3);
  // The rows run in order on the same room and each starts from what the previous ones left. The
  // code compared with "s3" is still "S3", then the next row empties it. Limits are tried on both
  // sides where they matter: 73 characters accepted and 74 refused for the long label, 99999 and
  // 100000 for the capacity.
  const Cas cas[] = {
      {"ModifierNomSalle", "ANom", "Salle 3", nullptr, ""},  // unchanged
      {"ModifierNomSalle", "ANom", "salle 3", "Ressource.ModifierNom", ""},  // case counts for names
      {"ModifierNomSalle", "ANom", "", nullptr, "Le nom d'une salle ne doit pas être vide."},
      {"ModifierNomSalle", "ANom", " Salle", nullptr, "Le nom d'une salle ne doit pas commencer ni finir par un espace."},
      {"ModifierNomSalle", "ANom", std::string(51, 'n'), nullptr, "Le nom d'une salle ne doit pas dépasser 50 caractères."},
      {"ModifierCodeSalle", "ACode", "s3", nullptr, ""},  // case ignored for codes
      {"ModifierCodeSalle", "ACode", "", "Ressource.ModifierCode", ""},
      {"ModifierCodeSalle", "ACode", std::string(17, 'c'), nullptr, "Le code d'une salle ne doit pas dépasser 16 caractères."},
      {"ModifierIdentifiantSalle", "AIdentifiant", "UID-X", "Ressource.ModifierIdentifiant", ""},
      {"ModifierIdentifiantSalle", "AIdentifiant", "UID-X ", nullptr,
       "L'UID-identifiant d'une salle ne doit pas commencer ni finir par un espace."},
      {"ModifierIdentifiantSalle", "AIdentifiant", std::string(81, 'u'), nullptr,
       "L'UID-identifiant d'une salle ne doit pas dépasser 80 caractères."},
      {"ModifierLibelleLongSalle", "ALibelleLong", std::string(73, 'l'), "Ressource.ModifierLibelleLong", ""},
      {"ModifierLibelleLongSalle", "ALibelleLong", std::string(74, 'l'), nullptr,
       "Le libellé long d'une salle ne doit pas dépasser 73 caractères."},
      {"ModifierLibelleLongSalle", "ALibelleLong", "\tx", nullptr,
       "Le libellé long d'une salle ne doit pas commencer ni finir par un espace."},
      {"ModifierCapaciteSalle", "ACapacite", "99999", "Ressource.ModifierEffectifSaisi", ""},
      {"ModifierCapaciteSalle", "ACapacite", "100000", nullptr, "La capacité d'une salle doit être comprise entre 0 et 99999."},
      {"ModifierNombreSallesMaxSalle", "ANombreMaxSalles", "1", nullptr, ""},
      {"ModifierNombreSallesMaxSalle", "ANombreMaxSalles", "3", "Salle.ModifierNombreSalles", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.valeur);
    // Without this the calls of earlier rows would remain in the list, and a row expecting no call
    // would fail for another row's change.
    OublierAppels();
    const TRetourSoap r = Soap(c.operation, {{"ASalle", s}, {c.partie, c.valeur}});
    EXPECT_EQ(r.Faute, c.faute);
    // An exact list, so an operation that calls the service twice, or calls another one besides,
    // fails as surely as one that calls nothing.
    EXPECT_EQ(Appels(), c.appel ? std::vector<std::string>{c.appel} : std::vector<std::string>{});
  }
  // The changes were made, read back through the interface.
  EXPECT_EQ(Soap("NomSalle", {{"ASalle", s}}).Valeurs[0], "salle 3");
  EXPECT_EQ(Soap("CodeSalle", {{"ASalle", s}}).Valeurs[0], "");
  // The value with a final space and the one of 81 characters came after "UID-X" in the table, so
  // reading it back shows that refused values left no mark.
  EXPECT_EQ(Soap("IdentifiantSalle", {{"ASalle", s}}).Valeurs[0], "UID-X");
  EXPECT_EQ(Soap("CapaciteSalle", {{"ASalle", s}}).Valeurs[0], "99999");
  EXPECT_EQ(Soap("NombreSallesMaxSalle", {{"ASalle", s}}).Valeurs[0], "3");

  // A capacity above the limit is refused before the record is read, even
  // when the stored capacity already is that large.
  Changer(Salle12, [](TypeRessource& r) { r.EffectifSaisi = 100000; });
  EXPECT_EQ(Soap("ModifierCapaciteSalle", {{"ASalle", C(Salle12)}, {"ACapacite", "100000"}}).Faute,
            "La capacité d'une salle doit être comprise entre 0 et 99999.");
  // The key is converted before the value is checked.
  EXPECT_EQ(Soap("ModifierNomSalle", {{"ASalle", "9999"}, {"ANom", ""}}).Faute, "La clé de salle 9999 n'est pas valide.");
}

TEST_F(TSallesSvcW, RefusalsOfTheServicesNameTheKey) {
  // ModifierNombreSalles is missing from this set because its handler does not read it; the table
  // obtains that refusal by asking for 0 rooms.
  Refusees = {"ModifierNom", "ModifierCode", "ModifierIdentifiant", "ModifierLibelleLong", "ModifierEffectifSaisi",
              "ModifierCoutHoraire"};
  const std::string s = C(Labo1);
  struct {
    const char *operation, *partie, *valeur, *message;
  } cas[] = {
      {"ModifierNomSalle", "ANom", "Labo", "Impossible de modifier le nom de la salle de clé %s."},
      {"ModifierCodeSalle", "ACode", "LB", "Impossible de modifier le code de la salle de clé %s."},
      {"ModifierIdentifiantSalle", "AIdentifiant", "U", "Impossible de modifier l'UID-identifiant de la salle de clé %s."},
      {"ModifierLibelleLongSalle", "ALibelleLong", "L", "Impossible de modifier le libellé long de la salle de clé %s."},
      {"ModifierCapaciteSalle", "ACapacite", "12", "Impossible de modifier la capacité de la salle de clé %s."},
      {"ModifierNombreSallesMaxSalle", "ANombreMaxSalles", "0",
       "Impossible de modifier le nombre de salles de la salle de clé %s."},
      {"ModifierCoutHoraireSalle", "ACoutHoraire", "20", "Impossible de modifier le coût horaire de la salle de clé %s."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    std::string attendu = c.message;
    // The key is known only once the base is built, so the table keeps a placeholder of two
    // characters that is replaced here by the key of Labo 1.
    attendu.replace(attendu.find("%s"), 2, s);
    // The scripted text does not show in the fault. The caller gets the operation's own message
    // with the key it sent, then the rejection line.
    EXPECT_EQ(Soap(c.operation, {{"ASalle", s}, {c.partie, c.valeur}}).Faute, attendu + kRejet);
  }
  EXPECT_EQ(R(Labo1).Nom, "Labo 1");
  // The 0 was refused by the service, so the record keeps the 1 it was created with.
  EXPECT_EQ(R(Labo1).NombreSalles, 1);
}

TEST_F(TSallesSvcW, NumberOfRoomsAboveTheSignedRangeReachesTheServiceNegative) {
  const std::string s = C(Salle12);
  EXPECT_EQ(Soap("ModifierNombreSallesMaxSalle", {{"ASalle", s}, {"ANombreMaxSalles", "2147483648"}}).Faute,
            "Impossible de modifier le nombre de salles de la salle de clé " + s + "." + kRejet);
  EXPECT_EQ(Soap("ModifierNombreSallesMaxSalle", {{"ASalle", s}, {"ANombreMaxSalles", "4294967295"}}).Faute,
            "Impossible de modifier le nombre de salles de la salle de clé " + s + "." + kRejet);
  // The SOAP value is unsigned on 32 bits and the service argument signed. 2147483648 is 2 to the
  // power 31 and becomes INT32_MIN; 4294967295 is one less than 2 to the power 32 and becomes -1.
  // Both reach the service, whose refusal below 1 produces the faults above.
  EXPECT_EQ(NombresDemandes, (std::vector<int32_t>{INT32_MIN, -1}));
  EXPECT_EQ(Soap("NombreSallesMaxSalle", {{"ASalle", s}}).Valeurs[0], "1");
}

TEST_F(TSallesSvcW, AnyResourceKeyPassesTheRoomConversions) {
  // The operations work on the teacher the key designates.
  EXPECT_EQ(Soap("ModifierNomSalle", {{"ASalle", C(Martin)}, {"ANom", "Martine"}}).Faute, "");
  EXPECT_EQ(R(Martin).Nom, "Martine");
  // The change went to the teacher's record through a room operation, and the record remained a
  // teacher: the operation altered the name and left the genre alone.
  EXPECT_EQ(R(Martin).Genre, TypeGenreRessource::Professeur);
  // A list may mix genres, and the answers stay in the order of the keys given.
  EXPECT_EQ(Soap("CodesTableauDeSalles", {{"ATableau", ListeCles({Cle(Martin), Cle(Labo1)})}}).Valeurs,
            (std::vector<std::string>{"MA", "L1"}));
  EXPECT_EQ(Soap("TrierTableauDeSallesParNomEtCode", {{"ATableau", ListeCles({Cle(Labo1), Cle(Martin)})}}).Valeurs,
            (std::vector<std::string>{C(Martin), C(Labo1)}));  // teachers come first by genre
}

TEST_F(TSallesSvcW, OwnerOnlyByAnAdministratorOfTheDataServer) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Has to be installed before the first request; the flag is still false, so that request meets
  // the refusal.
  TSessionEssai& session = Session();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string s = C(Salle3);
  const std::string nonAdmin =
      std::string("Impossible de modifier le propriétaire de la salle : Opération autorisée seulement pour un "
                  "administrateur") +
      kRejet;
  // Refused before the user is looked for.
  EXPECT_EQ(Soap("ModifierProprietaireSalle", {{"ASalle", s}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            nonAdmin);
  // The same request with the right granted goes one step further and fails on the user. This
  // fixes the order of the checks: administration first, then the search by name and first name.
  session.Administrateur = true;
  EXPECT_EQ(Soap("ModifierProprietaireSalle", {{"ASalle", s}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            "L'utilisateur Inconnu X est inconnu.");
  OublierAppels();
  EXPECT_EQ(Soap("ModifierProprietaireSalle", {{"ASalle", s}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  // The service received the number of the user copy found from the two names, which is what the
  // record holds.
  EXPECT_EQ(R(Salle3).Proprietaire, durand);
  EXPECT_EQ(Soap("ProprietaireSalle", {{"ASalle", s}}).Valeurs[0], "Durand Paul");
  // The same owner again: nothing called.
  Soap("ModifierProprietaireSalle", {{"ASalle", s}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}});
  // Two requests for the same owner and a single call: the second finds the owner already in place
  // and stops there, as the other setters do for an unchanged value.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierProprio"});
  // Another data server is not administered.
  SetIdentServeurDonneesCourant(7);
  // The flag is still true, but the session administers server 1 alone. The owner asked for is
  // already the current one, and a moment ago that request succeeded without a call; here it is
  // refused, so the right is checked before the comparison.
  EXPECT_EQ(Soap("ModifierProprietaireSalle", {{"ASalle", s}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            nonAdmin);
}

TEST_F(TSallesSvcW, HourlyCostBecomesACostRecord) {
  const std::string s = C(Amphi1);
  EXPECT_EQ(Soap("ModifierCoutHoraireSalle", {{"ASalle", s}, {"ACoutHoraire", "31.25"}}).Faute, "");
  // The room stores a record number, so a new amount first needs a record from the hourly-cost
  // service, then the assignment through the room service.
  EXPECT_EQ(Couts->Appels, std::vector<std::string>{"Creer"});
  EXPECT_EQ(Soap("CoutHoraireSalle", {{"ASalle", s}}).Valeurs[0], "31.25");
  // The same amount on another room takes the same record; on the same room nothing is called.
  EXPECT_EQ(Soap("ModifierCoutHoraireSalle", {{"ASalle", C(Amphi2)}, {"ACoutHoraire", "31.25"}}).Faute, "");
  // Leaves the cost calls in place, which is why their total can still be compared with 1 after
  // the third request.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierCoutHoraireSalle", {{"ASalle", s}, {"ACoutHoraire", "31.25"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // One creation for three requests. The second request found the existing record of that amount,
  // and the third changed nothing.
  EXPECT_EQ(Couts->Appels.size(), 1u);
  // Compares record numbers, so two distinct records holding the same amount would fail here.
  EXPECT_EQ(R(Amphi1).CoutHoraire, R(Amphi2).CoutHoraire);
}

// ---------------------------------------------------------------------------
// Creation, lookups, deletion

TEST_F(TSallesSvcW, CreationChecksThenCallsTheRoomService) {
  const TRetourSoap r = Soap("CreerSalle", {{"ANom", "Salle 40"}, {"ACode", ""}});
  ASSERT_EQ(r.Faute, "");
  // The answer is the key of the new room as text. It is converted back to a record number to
  // inspect the base, where 0 would mean that no resource has that key.
  const uint32_t n = Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs.at(0))));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Nom, "Salle 40");
  EXPECT_EQ(R(n).Genre, TypeGenreRessource::Salle);
  // A capacity is not among the parts of the request; the room is created with 0.
  EXPECT_EQ(R(n).EffectifSaisi, 0);
  EXPECT_EQ(Soap("NomSalle", {{"ASalle", r.Valeurs[0]}}).Valeurs[0], "Salle 40");

  OublierAppels();
  EXPECT_EQ(Soap("CreerSalle", {{"ANom", std::string(51, 'n')}, {"ACode", ""}}).Faute,
            "Le nom d'une salle ne doit pas dépasser 50 caractères.");
  EXPECT_EQ(Soap("CreerSalle", {{"ANom", " Salle"}, {"ACode", ""}}).Faute,
            "Le nom d'une salle ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(Soap("CreerSalleAvecIdentifiant", {{"ANom", "Salle 41"}, {"ACode", "S41"}, {"AIdentifiant", std::string(81, 'u')}}).Faute,
            "L'UID-identifiant d'une salle ne doit pas dépasser 80 caractères.");
  // Three refusals and no call. The identifier that is too long is found before the room is
  // created, so a value wrong from the start does not leave a room behind, unlike an identifier
  // refused later by the service.
  EXPECT_TRUE(Appels().empty());

  // Refuses the creation at the service, after the checks have passed. The fault quotes the name
  // and the code, since there is no key to name yet.
  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerSalle", {{"ANom", "Salle 41"}, {"ACode", "S41"}}).Faute,
            std::string("Impossible de créer la salle de nom \"Salle 41\" et code \"S41\".") + kRejet);
}

TEST_F(TSallesSvcW, CreationWithAUidKeepsTheRoomWhenTheUidIsRefused) {
  const TRetourSoap r = Soap("CreerSalleAvecIdentifiant", {{"ANom", "Salle 41"}, {"ACode", "S41"}, {"AIdentifiant", "UID-41"}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(Soap("IdentifiantSalle", {{"ASalle", r.Valeurs.at(0)}}).Valeurs[0], "UID-41");
  // The list puts the resource service first, not the first call first. The creation came before,
  // because the identifier change needs the number it returns.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Ressource.ModifierIdentifiant", "Salle.Creer"}));

  Refusees = {"ModifierIdentifiant"};
  // Counted just before the request, so the comparison after it does not depend on how many rooms
  // the fixture and the first half of the test made.
  const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Salle);
  EXPECT_EQ(Soap("CreerSalleAvecIdentifiant", {{"ANom", "Salle 42"}, {"ACode", "S42"}, {"AIdentifiant", "UID-41"}}).Faute,
            std::string("Impossible d'affecter l'UID-identifiant \"UID-41\" à la salle de nom \"Salle 42\" et code "
                        "\"S42\".") +
                kRejet);
  // The creation is not undone when the second step is refused: the caller gets a fault and the
  // room exists. A caller that simply repeats the request would be asking for a second room of
  // that name and code.
  EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Salle), avant + 1);
  // The room left behind can be reached by its name and code, which gives the caller the key that
  // the fault did not provide.
  EXPECT_EQ(Soap("AccederSalleParNomEtCode", {{"ANom", "Salle 42"}, {"ACode", "S42"}}).Faute, "");
}

TEST_F(TSallesSvcW, LookupsByNameAndCodeOrByUid) {
  Changer(Labo1, [](TypeRessource& r) { r.Identifiant = "UID-L1"; });
  // Gives a teacher an identifier too. The lookup must answer that no room has it, so the search
  // is limited to rooms, although the teacher's key passes the room conversions elsewhere.
  Changer(Martin, [](TypeRessource& r) { r.Identifiant = "UID-M"; });
  struct {
    const char* operation;
    std::vector<std::pair<std::string, std::string>> parties;
    std::string cle, faute;
  } cas[] = {
      {"AccederSalleParNomEtCode", {{"ANom", "LABO 1"}, {"ACode", "l1"}}, C(Labo1), ""},  // case ignored
      {"AccederSalleParNomEtCode", {{"ANom", "Labo 1"}, {"ACode", "L2"}}, "", "Aucune salle n'a pour nom et code \"Labo 1\" et \"L2\"."},
      {"AccederSalleParNomEtCode", {{"ANom", "Martin"}, {"ACode", "MA"}}, "", "Aucune salle n'a pour nom et code \"Martin\" et \"MA\"."},
      {"AccederSalleParNomEtCode", {{"ANom", ""}, {"ACode", "L1"}}, "", "Le nom d'une salle ne doit pas être vide."},
      {"AccederSalleParIdentifiant", {{"AIdentifiant", "UID-L1"}}, C(Labo1), ""},
      {"AccederSalleParIdentifiant", {{"AIdentifiant", "UID-M"}}, "", "Aucune salle n'a pour UID-identifiant \"UID-M\"."},
      {"AccederSalleParIdentifiant", {{"AIdentifiant", ""}}, "",
       std::string("Impossible d'accéder à une salle par un identifiant vide.") + kRejet},
      {"AccederSalleParIdentifiant", {{"AIdentifiant", " "}}, "",
       "L'UID-identifiant d'une salle ne doit pas commencer ni finir par un espace."},
  };
  for (const auto& c : cas) {
    // The parentheses make the right side a string first; adding two character pointers would not
    // compile.
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    // The key is compared for accepted lookups alone; in the refused rows it is empty and has no
    // meaning.
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.cle});
  }
}

TEST_F(TSallesSvcW, DeletionForwardsTheRoomsAndNamesTheRefusedKeys) {
  // Created after the fixture's rooms, so that it can be deleted among two that refuse.
  const uint32_t salle50 = Creer(TypeGenreRessource::Salle, "Salle 50", "S50");
  // All deleted: one call, the rooms in the given order.
  EXPECT_EQ(Soap("SupprimerTableauDeSalles", {{"ATableau", ListeCles({Cle(Salle12), Cle(Salle3)})}}).Faute, "");
  ASSERT_EQ(Supprimes.size(), 1u);
  // The service gets record numbers in the order of the keys sent, Salle 12 before Salle 3,
  // although Salle 3 was created first.
  EXPECT_EQ(Supprimes[0], (std::vector<uint32_t>{Salle12, Salle3}));
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(Salle3));

  // A scripted refusal names the key.
  NonSupprimables = {Labo1};
  const std::string labo = C(Labo1);
  // The singular message with the key sent. The service answered with a list of failures and threw
  // nothing, and the fault has no rejection line.
  EXPECT_EQ(Soap("SupprimerSalle", {{"ASalle", labo}}).Faute, "Impossible de supprimer la salle de clé " + labo + ".");
  ASSERT_EQ(Supprimes.size(), 2u);
  // Deleting one room uses the same service operation as deleting an array, with an array of one.
  EXPECT_EQ(Supprimes[1], std::vector<uint32_t>{Labo1});
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(Labo1));

  // Partly refused: the others go, the message names the refused ones.
  NonSupprimables = {Labo1, Amphi1};
  // The request gives Labo 1 before Amphi 1, yet the message names Amphi 1 first: the refused keys
  // follow the creation order of the rooms, not the order of the request or of the service's
  // answer.
  EXPECT_EQ(Soap("SupprimerTableauDeSalles", {{"ATableau", ListeCles({Cle(Labo1), Cle(salle50), Cle(Amphi1)})}}).Faute,
            "Impossible de supprimer les salles de clés " + C(Amphi1) + " et " + labo + ".");
  // The whole array was forwarded in one call and the service did the sorting out. Only the
  // entries it refused are in the fault, and salle50 is gone.
  EXPECT_EQ(Supprimes.back(), (std::vector<uint32_t>{Labo1, salle50, Amphi1}));
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(salle50));

  // An unknown key in the array: nothing is forwarded, the valid keys stay.
  const size_t appels = Supprimes.size();
  // All the keys are converted before the service is called, so one bad key stops the deletion of
  // the good ones with it.
  EXPECT_EQ(Soap("SupprimerTableauDeSalles", {{"ATableau", ListeCles({Cle(GroupeL), 5555})}}).Faute,
            "La clé de salle 5555 n'est pas valide.");
  EXPECT_EQ(Supprimes.size(), appels);
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(GroupeL));
}

TEST_F(TSallesSvcW, DeletionRefusedWholeWhenTheServiceFails) {
  // The service raises (the data server refuses deletions): every key is named.
  Ressources->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception("Suppression impossible"); };
  // With no answer from the service there is no list of failures, so the four keys asked for are
  // named. They come in creation order, Salle 3, Amphi 1, Labo 1, Salle 12, whatever the order of
  // the request.
  EXPECT_EQ(Soap("SupprimerTableauDeSalles", {{"ATableau", ListeCles({Cle(Labo1), Cle(Salle3), Cle(Salle12), Cle(Amphi1)})}}).Faute,
            "Impossible de supprimer les salles de clés " + C(Salle3) + ", " + C(Amphi1) + ", " + C(Labo1) + " et " +
                C(Salle12) + ".");
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(Salle3));
}

// ---------------------------------------------------------------------------
// Changes whose outcome is unknown

// The data server did not answer a change (link lost, wait limit passed, the
// program stopping): it may hold the change, so the planning's event journal
// keeps the operation, its keys and the cause, and the caller's fault says
// the same in place of the refusal, which would claim nothing was done. A
// change the data server refused, and a read, leave no such entry.
TEST_F(TSallesSvcW, ChangesWithAnUnknownOutcomeAreJournalled) {
  auto journaux = NouvelleInterface<IJournauxEvenements, ::essai::TJournauxEssai>();
  // The operations find the journal through this dictionary, so it has to be installed before the
  // first change is asked for.
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(journaux.get()));
  // Takes the journal out when the test's scope ends, including when an ASSERT returns early.
  // Otherwise it would stay installed for the tests that follow.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  } retrait;
  // A reference to the journal's own list, valid while the local interface holds the object;
  // clearing it between rows empties the journal itself.
  std::vector<std::string>& entrees = static_cast<::essai::TJournauxEssai*>(journaux.get())->FEntrees;

  bool issueInconnue = false;
  TCauseIssueInconnue cause = TCauseIssueInconnue::LiaisonPerdue;
  // Captures the two variables above by reference, so the installed handlers change behaviour when
  // the loop assigns them. They are meant to run during this test body alone, while those
  // variables exist.
  const auto sansReponse = [&](const TAppel&) {
    if (issueInconnue) LeverIssueInconnue(cause, "TOrdreInvocationService");
    // The ordinary failure of a change. It is reached when the outcome is not marked unknown, and
    // gives the refusal to which the second request is compared.
    throw Exception(kMsgPerteConnexion);
  };
  // These three replacements change nothing in the base. After several renames and a deletion
  // asked for, Labo 1 must still have its name and Salle 12 must still exist.
  Ressources->Comportements["ModifierNom"] = sansReponse;
  Ressources->Comportements["SupprimerTableau"] = sansReponse;
  Salles->Comportements["ModifierNombreSalles"] = sansReponse;

  const std::string labo = C(Labo1);
  struct Cas {
    const char* operation;
    std::vector<std::pair<std::string, std::string>> parties;
    TCauseIssueInconnue cause;
    std::string cles;
    std::string texteCause;
  };
  // Each row pairs another operation with another cause, so the text of the cause, the name of the
  // operation and the list of keys all vary. For an array the keys appear under the name of the
  // part, in the order sent.
  const Cas cas[] = {
      {"ModifierNomSalle", {{"ASalle", labo}, {"ANom", "Labo"}}, TCauseIssueInconnue::LiaisonPerdue,
       "ASalle = " + labo, "liaison avec le serveur de données perdue"},
      {"ModifierNombreSallesMaxSalle", {{"ASalle", labo}, {"ANombreMaxSalles", "3"}},
       TCauseIssueInconnue::DelaiDepasse, "ASalle = " + labo, "délai d'attente de la réponse dépassé"},
      {"SupprimerTableauDeSalles", {{"ATableau", ListeCles({Cle(Salle12), Cle(Amphi1)})}}, TCauseIssueInconnue::Arret,
       "ATableau = " + C(Salle12) + ", " + C(Amphi1), "arrêt du service web"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    // Without an unknown outcome: the refusal callers get, and no entry.
    issueInconnue = false;
    // Kept, because the journal entry of the second request must hold this same refusal as its
    // detail. The assertion below ensures that it is not empty, which would make that comparison
    // weak.
    const std::string refus = Soap(c.operation, c.parties).Faute;
    ASSERT_FALSE(refus.empty());
    EXPECT_TRUE(entrees.empty());
    // With one: the entry, its detail the refusal the operation raised, and
    // its text as the fault on the wire.
    issueInconnue = true;
    cause = c.cause;
    const std::string issue = "Modification d'issue inconnue : opération IKcSvcWSalles#" + std::string(c.operation) +
                              ", clés " + c.cles + ", cause : " + c.texteCause +
                              ". Le serveur de données a pu l'enregistrer : vérifiez-la avant de la refaire.";
    // The same request now gets the journal's text as its fault, in place of the refusal: the
    // caller is told to check before doing the change again.
    EXPECT_EQ(Soap(c.operation, c.parties).Faute, issue);
    ASSERT_EQ(entrees.size(), 1u);
    // The entry carries the same text as the fault, then the refusal the first request produced.
    EXPECT_EQ(entrees[0], "Base|Anomalie|" + issue + "|" + refus + "|1");
    // The next row starts by expecting an empty journal.
    entrees.clear();
  }
  // A read after them, and a change the data server refuses: no entry.
  EXPECT_EQ(Soap("NomSalle", {{"ASalle", labo}}).Valeurs, std::vector<std::string>{"Labo 1"});
  Refusees = {"ModifierCode"};
  // ModifierCode still has the handler set by SetUp. Its refusal is an ordinary exception, so the
  // outcome is known and the journal stays empty.
  EXPECT_EQ(Soap("ModifierCodeSalle", {{"ASalle", labo}, {"ACode", "LB"}}).Faute,
            "Impossible de modifier le code de la salle de clé " + labo + "." + kRejet);
  EXPECT_TRUE(entrees.empty());
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(Salle12));
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TSallesSvcW, SortByRoomGroup) {
  // Each group is followed by its rooms, and the simple rooms end the list. Salle 12 stands before
  // Salle 3, which is text order, '1' coming before '3', and not the order of the numbers in the
  // names.
  const std::vector<std::string> attendu{C(GroupeA), C(Amphi1), C(Amphi2), C(GroupeL), C(Labo1), C(Salle12), C(Salle3)};
  // One scrambled order and the sorted one: the result must depend on the rooms alone, and sorting
  // a sorted list must leave it unchanged.
  for (const std::vector<uint32_t>& ordre :
       {std::vector<uint32_t>{Salle3, Labo1, Amphi2, GroupeL, Salle12, Amphi1, GroupeA},
        std::vector<uint32_t>{GroupeA, Amphi1, Amphi2, GroupeL, Labo1, Salle12, Salle3}}) {
    std::vector<uint32_t> cles;
    for (uint32_t n : ordre) cles.push_back(Cle(n));
    EXPECT_EQ(Soap("TrierTableauDeSallesParGroupeDeSalles", {{"ATableau", ListeCles(cles)}}).Valeurs, attendu);
  }
  // Rooms whose group is not given stand where it would; duplicates side by side.
  EXPECT_EQ(Soap("TrierTableauDeSallesParGroupeDeSalles", {{"ATableau", ListeCles({Cle(Amphi2), Cle(Salle3), Cle(Amphi1), Cle(Amphi2)})}}).Valeurs,
            (std::vector<std::string>{C(Amphi1), C(Amphi2), C(Amphi2), C(Salle3)}));
  // A sort converts its keys like the other array operations, so an unknown key gives a fault and
  // no partly sorted list.
  EXPECT_EQ(Soap("TrierTableauDeSallesParGroupeDeSalles", {{"ATableau", ListeCles({Cle(Salle3), 8888})}}).Faute,
            "La clé de salle 8888 n'est pas valide.");
  // An empty array gives an empty one: the return element without items.
  EXPECT_EQ(Soap("TrierTableauDeSallesParGroupeDeSalles", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
}

TEST_F(TSallesSvcW, SortsByKeyNameAndCodeAndUid) {
  Changer(Salle3, [](TypeRessource& r) { r.Identifiant = "B"; });
  Changer(Labo1, [](TypeRessource& r) { r.Identifiant = "a"; });
  // Salle 12 and Salle 3 share a name after this: the code decides.
  Changer(Salle12, [](TypeRessource& r) { r.Nom = "Salle 3"; });
  // Salle 3 is given twice, and the sorts below must return it twice. With the changes above, the
  // name cannot separate Salle 12 from Salle 3, and Salle 12 has no identifier.
  const std::string t = ListeCles({Cle(Salle3), Cle(Labo1), Cle(Salle12), Cle(Salle3)});
  EXPECT_EQ(Soap("TrierTableauDeSallesParNomEtCode", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Labo1), C(Salle12), C(Salle3), C(Salle3)}));  // S12 before S3
  // The comparison ignores case: by character codes 'B' (66) would come before 'a' (97), and Salle
  // 3 would precede Labo 1. The empty identifier comes first.
  EXPECT_EQ(Soap("TrierTableauDeSallesParIdentifiant", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Salle12), C(Labo1), C(Salle3), C(Salle3)}));  // "" < "a" < "B"
  std::vector<uint32_t> cles{Cle(Salle3), Cle(Labo1), Cle(Salle12), Cle(Salle3)};
  std::vector<std::string> parCle;
  for (uint32_t c : cles) parCle.push_back(std::to_string(c));
  // Compares numbers, not texts: as text, "10" would come before "9". The expected list is
  // computed from the keys of the run, so the test assumes nothing about how the base assigns
  // them.
  std::sort(parCle.begin(), parCle.end(), [](const std::string& a, const std::string& b) { return std::stoul(a) < std::stoul(b); });
  EXPECT_EQ(Soap("TrierTableauDeSallesParCle", {{"ATableau", t}}).Valeurs, parCle);
}

// The SOAP action of every operation of the interface, with the rooms
// served in the method-table order (the operations on costs, groups,
// courses and timetables left out until they are built).
TEST_F(TSallesSvcW, OperationsOfTheInterfaceInTheirOrder) {
  // The registry is filled by the registrations made in SetUp, so this lookup depends on them.
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWSalles");
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  // Names and positions are both compared. Adding an operation to the interface means inserting
  // its name here at the same place, not at the end.
  const std::vector<std::string> attendu{
      "CleSalleEstValide", "ClesSallesValidesTableauDeSalles", "ClesSallesInvalidesTableauDeSalles",
      "SalleEstUnGroupeDeSalles", "SalleEstDansUnGroupeDeSalles", "SalleEstUneSalleSimple",
      "RestreindreTableauDeSallesAuxGroupesDeSalles", "RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles",
      "RestreindreTableauDeSallesAuxSallesSimples", "NombreSalles", "ToutesLesSalles", "CreerSalle",
      "CreerSalleAvecIdentifiant", "SupprimerSalle", "SupprimerTableauDeSalles", "AccederSalleParNomEtCode",
      "AccederSalleParIdentifiant", "NomSalle", "ModifierNomSalle", "NomsTableauDeSalles", "LibelleLongSalle",
      "ModifierLibelleLongSalle", "LibellesLongsTableauDeSalles", "CodeSalle", "ModifierCodeSalle",
      "CodesTableauDeSalles", "IdentifiantSalle", "ModifierIdentifiantSalle", "IdentifiantsTableauDeSalles",
      "CapaciteSalle", "ModifierCapaciteSalle", "CapacitesTableauDeSalles", "NombreSallesMaxSalle",
      "ModifierNombreSallesMaxSalle", "NombreSallesMaxTableauDeSalles", "ProprietaireSalle",
      "ModifierProprietaireSalle", "ProprietairesTableauDeSalles", "CoutHoraireSalle", "ModifierCoutHoraireSalle",
      "CoutsHorairesTableauDeSalles", "CoutSalle", "CoutsTableauDeSalles", "DureeCoursSalle",
      "DureesCoursTableauDeSalles", "DureeDisponibleSalle", "DureesDisponiblesTableauDeSalles", "GroupeDeSallesSalle",
      "GroupesDeSallesTableauDeSalles", "SallesGroupeDeSalles", "AjouterSalleAuGroupeDeSalles",
      "EnleverSalleDuGroupeDeSalles", "CoursSalle", "CoursSalleEntre2Dates", "SallesCours",
      "NombreOccurencesSalleDansLeCours", "NombresOccurencesTableauDeSallesDansLeCours", "DomaineSalleDansLeCours",
      "ModifierDomaineSalleDansLeCours", "IcalEmploiDuTempsSalle", "IcalEmploiDuTempsTableauDeSalles",
      "TrierTableauDeSallesParCle", "TrierTableauDeSallesParNomEtCode",
      "TrierTableauDeSallesParGroupeDeSalles", "TrierTableauDeSallesParIdentifiant"};
  EXPECT_EQ(noms, attendu);
}

// ---------------------------------------------------------------------------
// Over HTTP: the endpoint on loopback, serving the published base above.

namespace {

constexpr const char* kLogin = "SPR";
constexpr const char* kMotDePasse = "mot de passe";
const std::string kClientDemo = std::string(KC_DOSSIER_ESSAIS_WEBSERVICE) + "/../../scripts/client-demo";

// Start and stop notices are dropped: the fixture learns that the server is up by watching its
// listening port while the event loop turns.
struct TRappelEssai : TImplemente<TObjetInterfacable, ICallbackServeurHttpSvcW> {
  void ServiceWebDemarre() override {}
  void ServiceWebArrete() override {}
};

// Adds a listening server to the base and services of the parent fixture, so that outside programs
// can call the rooms interface. The server runs inside the test process and answers while the
// event loop turns, which is why the tests wait with helpers that turn it.
class TSallesSurHttp : public TSallesSvcW {
 protected:
  void SetUp() override {
    TSallesSvcW::SetUp();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        Intf<IInterface>(NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb).get()));
    // The currency of the configuration, changed as the data server would.
    Configuration = &Inscrire<IServiceParametresConfiguration>();
    Configuration->Comportements["ModifierDeviseCoutHoraire"] = [this](const TAppel& a) {
      // Applies the currency as the data server's broadcast would, so that reading it after a
      // change gives the new value. The test of the demonstration client counts these calls.
      Racine->ParametresConfiguration()->SetDeviseCoutHoraire(a.Valeur<TypeDevise>("ADevise"));
    };
    FServeur = TPossede<TServeurHttpSvcW>(Nouveau<TServeurHttpSvcW>(NouvelleInterface<ICallbackServeurHttpSvcW, TRappelEssai>()));
    // Port 0 lets the system choose a free one, so tests can run side by side. The real port is
    // known once the server listens.
    FServeur->SetUrl("http://127.0.0.1:0/kc/");
    TypeLoginChiffre login;
    login.SetValeurEnClair(kLogin);
    TypeMotDePasseChiffre mdp;
    mdp.SetValeurEnClair(kMotDePasse);
    // Set before the server is made active, so no request can arrive while it has no credentials.
    FServeur->DefinirIdentifiants(login, mdp);
    FServeur->SetActif(true);
    // Starting needs the event loop, and the port stays 0 until then. What follows builds
    // addresses from the port and has to wait for this.
    ASSERT_TRUE(TournerBoucle([&] { return FServeur->PortEcoute() != 0; }));
    // Gives the server its address with the real port. The served document quotes the public
    // address as the location of its port, and a generated client calls what it finds there.
    FServeur->SetUrlPublique(Url(""));
  }
  void TearDown() override {
    // The server is stopped and destroyed before the parent's teardown, because its requests use
    // the base and the services which that teardown takes away.
    FServeur->SetActif(false);
    FServeur.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSallesSvcW::TearDown();
  }
  // An empty path gives the root, ending in "/kc" without a final slash; "Salles" gives the root
  // followed by "/Salles". It reads the port at each call, so it is meaningful after the server
  // has started.
  std::string Url(const std::string& chemin) const {
    return "http://127.0.0.1:" + std::to_string(FServeur->PortEcoute()) + "/kc" + (chemin.empty() ? "" : "/" + chemin);
  }

  TServiceEnregistreur* Configuration = nullptr;
  TPossede<TServeurHttpSvcW> FServeur;
};

}  // namespace

// The reduced document of the rooms interface: its port in the data
// service, the types its messages need and nothing of the other interfaces.
TEST_F(TSallesSurHttp, ReducedDocumentOfTheRoomsInterface) {
  int code = 0;
  const std::string f = DossierEssais() + "salles.wsdl";
  // The interface is asked for in lower case in the path, while the names inside the document keep
  // their capitals.
  Curl({"-o", f, Url("wsdl/ikcsvcwsalles")}, code);
  ASSERT_EQ(code, 0);
  const std::string document = LireTout(f);
  std::set<std::string> types;
  // Captures the names of the simple and complex schema types. The second group is the name; a set
  // is enough since presence is what matters.
  std::regex nom("<xsd:(simple|complex)Type name=\"([A-Za-z]+)\"");
  for (auto i = std::sregex_iterator(document.begin(), document.end(), nom); i != std::sregex_iterator(); ++i)
    types.insert((*i)[2]);
  // Exact equality works both ways: a missing type would break a client of this interface, and an
  // extra one would mean that something of another interface slipped into the reduced document.
  EXPECT_EQ(types, (std::set<std::string>{"TKcSvcWCleCours", "TKcSvcWCleSalle", "TKcSvcWDuree",
                                          "TKcSvcWFormatTexteICAL", "TKcSvcWSemaine",
                                          "TKcSvcWTableauChaines", "TKcSvcWTableauClesCours", "TKcSvcWTableauClesSalles",
                                          "TKcSvcWTableauDecimaux", "TKcSvcWTableauDurees", "TKcSvcWTableauEntiersNS",
                                          "TKcSvcWTableauSemaines"}));
  EXPECT_NE(document.find("<wsdl:port name=\"PortSalles\""), std::string::npos);
  // The endpoint is the public address set in SetUp followed by "Salles", the path to which the
  // clients of these tests post.
  EXPECT_NE(document.find("location=\"" + Url("Salles") + "\""), std::string::npos);
  EXPECT_NE(document.find("soapAction=\"urn:KcSvcW2014:IKcSvcWSalles#TrierTableauDeSallesParIdentifiant\""),
            std::string::npos);
  EXPECT_EQ(document.find("IKcSvcWAdmin"), std::string::npos);
  // The closing quote in the searched text fixes the end of the name, so a longer name starting
  // the same way does not satisfy it.
  EXPECT_NE(document.find("CoutSalle\""), std::string::npos);
  EXPECT_NE(document.find("IcalEmploiDuTempsSalle\""), std::string::npos);
}

// wsdl2h and soapcpp2 turn the served document into a C++ client that the
// system compiler builds against libgsoap; it counts the rooms and reads a fault.
TEST_F(TSallesSurHttp, GsoapClientCountsTheRoomsAndReadsAFault) {
  const std::string client =
      ConstruireClientGsoap(Url("wsdl/ikcsvcwsalles"), "gsoap-salles", "client_salles.cc", "BindingSalles");
  ASSERT_FALSE(client.empty());
  int code = 0;
  // The client gets the endpoint and the credentials as arguments and is a separate process; the
  // server that answers it is in this one.
  const std::string sortie = Executer({client, Url("Salles"), kLogin, kMotDePasse}, code);
  ASSERT_EQ(code, 0) << sortie;
  // The whole output is compared, so an extra line fails. The 5 agrees with NombreSalles: the two
  // groups are not counted.
  EXPECT_EQ(sortie,
            "salles 5\n"
            "faute La clé de salle 999999 n'est pas valide.\n");
}

// The demonstration client's rooms scenario against this server (whose base
// has no curriculum services): one line per call, the room it creates left
// in the base, "OK" last; the password never printed.
TEST_F(TSallesSurHttp, DemonstrationClientRunsItsScenario) {
  // Noted before the run, because the scenario changes the currency and must put it back.
  const TypeDevise devise = Racine->ParametresConfiguration()->GetDeviseCoutHoraire();
  // The password is handed over in a file, so it does not stand among the arguments of the
  // process.
  const std::string fichier = EcrireFichier("motdepasse", std::string(kMotDePasse) + "\n");
  int code = 0;
  const std::string sortie =
      Executer({"/usr/bin/python3", kClientDemo, Url("wsdl"), kLogin, fichier, "--salles-seules"},
               code);
  ASSERT_EQ(code, 0) << sortie;
  EXPECT_EQ(sortie.find(kMotDePasse), std::string::npos);
  std::vector<std::string> lignes;
  std::istringstream flux(sortie);
  // Keeps the first word of each line, the operation's name, since the values after it include
  // keys that vary. A line without a space, such as the last, is kept whole: find then gives npos
  // and substr takes everything.
  for (std::string l; std::getline(flux, l);) lignes.push_back(l.substr(0, l.find(' ')));
  const std::vector<std::string> attendu{"Version",
                                         "DeviseCoutsHoraires",
                                         "ModifierDeviseCoutsHoraires",
                                         "DeviseCoutsHoraires",
                                         "ModifierDeviseCoutsHoraires",
                                         "DeviseCoutsHoraires",
                                         "ToutesLesSalles",
                                         "NomsTableauDeSalles",
                                         "RestreindreTableauDeSallesAuxGroupesDeSalles",
                                         "TrierTableauDeSallesParGroupeDeSalles",
                                         "RestreindreTableauDeSallesAuxSallesSimples",
                                         "ModifierNomSalle",
                                         "NomSalle",
                                         "CreerSalle",
                                         "NomSalle",
                                         "ModifierNombreSallesMaxSalle",
                                         "NombreSallesMaxSalle",
                                         "ModifierNomSalle",
                                         "NomSalle",
                                         "Salle",
                                         "OK"};
  // The sequence is exact: a call added to or removed from the client's scenario has to be
  // reflected here.
  EXPECT_EQ(lignes, attendu) << sortie;
  // The simple room got its name back; the new room stays.
  EXPECT_EQ(R(Salle12).Nom, "Salle 12");
  EXPECT_EQ(R(Salle3).Nom, "Salle 3");
  // Seven rooms from the fixture, groups included, plus the one the scenario creates and leaves.
  EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Salle), 8);
  EXPECT_EQ(Racine->ParametresConfiguration()->GetDeviseCoutHoraire(), devise);
  // One call to change the currency and one to restore it, matching the two
  // ModifierDeviseCoutsHoraires lines of the output.
  EXPECT_EQ(Configuration->Appels.size(), 2u);
}

// A check that fails ends the client with 1, its reason on standard error.
TEST_F(TSallesSurHttp, DemonstrationClientStopsAtTheFirstFailedCheck) {
  // A wrong password, so the first check of the client already fails.
  const std::string fichier = EcrireFichier("motdepasse", "faux\n");
  TProcessus client({"/usr/bin/python3", kClientDemo, Url("wsdl"), kLogin, fichier});
  ASSERT_TRUE(client.Demarre()) << client.ErreurDemarrage();
  // The server answers from this process, so a plain blocking wait would leave the client without
  // a reply until its own time limit.
  ASSERT_TRUE(client.AttendreEnTournant(60s));
  EXPECT_EQ(client.Code(), 1);
  EXPECT_NE(client.Erreurs().find("ÉCHEC"), std::string::npos) << client.Erreurs();
  EXPECT_EQ(client.Sortie().find("OK"), std::string::npos);
  // The room service refuses everything: the scenario stops at the rename.
  TProcessus refuse({"/usr/bin/python3", kClientDemo, Url("wsdl"), kLogin,
                     EcrireFichier("motdepasse", std::string(kMotDePasse) + "\n")});
  // Set before the loop turns for this client, so the refusal is in place when its rename arrives.
  // The earlier steps of the scenario do not use this operation and pass.
  Refusees = {"ModifierNom"};
  ASSERT_TRUE(refuse.AttendreEnTournant(60s));
  EXPECT_EQ(refuse.Code(), 1);
  // The step just before the rename was printed, and the creation that follows it in the scenario
  // was not: the client stopped between the two.
  EXPECT_NE(refuse.Sortie().find("RestreindreTableauDeSallesAuxSallesSimples"), std::string::npos) << refuse.Sortie();
  EXPECT_EQ(refuse.Sortie().find("CreerSalle"), std::string::npos) << refuse.Sortie();
}

// ---------------------------------------------------------------------------
// Many callers at once, over HTTP, with request threads

namespace {

// A keep-alive HTTP client on loopback, blocking, for one thread.
class TClientSoap {
 public:
  // Connects at once and stays connected for all the calls of its thread. A failure does not
  // throw: it is remembered and reported by each later call as a transport fault, so a thread can
  // record it in its error list. The authorisation is a complete header line without its line end.
  TClientSoap(uint16_t port, std::string autorisation) : FAutorisation(std::move(autorisation)) {
    FSocket = platform::TDescripteur(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    // A receive that lasts 20 seconds without data fails, which ends a call to a stuck server and
    // lets the thread be joined.
    timeval delai{20, 0};
    ::setsockopt(FSocket.Get(), SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    FConnecte = ::connect(FSocket.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }

  // The call's answer (its items, or its fault); a transport failure is a
  // fault beginning with "HTTP".
  TRetourSoap Appeler(const std::string& operation, const std::string& parties) {
    TRetourSoap r;
    const std::string corps =
        "<?xml version='1.0' encoding='utf-8'?>\n<soap-env:Envelope "
        "xmlns:soap-env=\"http://www.w3.org/2003/05/soap-envelope\"><soap-env:Body><ns0:" +
        operation + " xmlns:ns0=\"urn:kaleidochrone:kcsvcw\">" + parties + "</ns0:" + operation +
        "></soap-env:Body></soap-env:Envelope>";
    // Content-Length counts the bytes of the body, and accented names take more than one byte in
    // UTF-8; the string's size is already in bytes.
    const std::string requete = "POST /kc/Salles HTTP/1.1\r\nHost: 127.0.0.1\r\n" + FAutorisation +
                                "\r\nContent-Type: application/soap+xml; charset=utf-8; action=\"urn:IKcSvcWSalles#" +
                                operation + "\"\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
    std::string reponse;
    // A partial send counts as a failure, not continued. MSG_NOSIGNAL turns a write on a
    // connection closed by the server into an error; the signal sent otherwise would end the whole
    // test program.
    if (!FConnecte || ::send(FSocket.Get(), requete.data(), requete.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(requete.size()) ||
        !Lire(reponse)) {
      r.Faute = "HTTP : pas de réponse";
      return r;
    }
    // Compares the first 12 characters, protocol and status. Any other status becomes a fault that
    // carries the status line up to its carriage return.
    if (reponse.compare(0, 12, "HTTP/1.1 200") != 0) {
      r.Faute = "HTTP : " + reponse.substr(0, reponse.find('\r'));
      return r;
    }
    // The body starts 4 characters after the blank line is found, the length of its two line ends.
    const platform::TElementXmlLu env = platform::LireArbreXml(reponse.substr(reponse.find("\r\n\r\n") + 4));
    const platform::TElementXmlLu* body = env.FilsNomme("Body");
    if (!body || body->Fils.empty()) return r;
    const platform::TElementXmlLu& element = body->Fils.front();
    if (element.NomLocal == "Fault") {
      // A marker and not the message. The users of this client expect no fault, so they need to
      // know that there was one, not its text.
      r.Faute = "faute";
      return r;
    }
    if (const auto* retour = element.FilsNomme("return")) {
      // An array has one child per item, a simple value has text directly under the return
      // element. An empty array therefore gives one empty value, and a response without a return
      // element gives none.
      if (retour->AFils())
        for (const auto& e : retour->Fils) r.Valeurs.push_back(e.Texte);
      else
        r.Valeurs.push_back(retour->Texte);
    }
    return r;
  }

 private:
  // One response: headers, then Content-Length bytes of body.
  bool Lire(std::string& reponse) {
    size_t fin;
    // The headers may arrive in several pieces, or already be in the buffer behind the previous
    // response, so the buffer is searched before more is read.
    while ((fin = FTampon.find("\r\n\r\n")) == std::string::npos)
      if (!Recevoir()) return false;
    std::string entetes = FTampon.substr(0, fin);
    // Header names have no fixed case, so a lower-case copy is searched. The cast to unsigned char
    // is needed because tolower is undefined for negative values, which accented bytes may have as
    // plain char.
    for (char& c : entetes) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t p = entetes.find("content-length:");
    // A response without a length cannot be delimited on a connection that stays open, so it is
    // reported as a failure.
    if (p == std::string::npos) return false;
    // Skips the 15 characters of "content-length:"; stoul passes over the space that may follow
    // and stops at the end of the line.
    const size_t longueur = std::stoul(entetes.substr(p + 15));
    // The full response is the headers, the 4 characters of the blank line and the body. With
    // headers ending at 100 and a body of 50, it takes 154 bytes.
    while (FTampon.size() < fin + 4 + longueur)
      if (!Recevoir()) return false;
    reponse = FTampon.substr(0, fin + 4 + longueur);
    // Removes this response alone. Bytes received beyond it belong to the next one and stay for
    // the next call.
    FTampon.erase(0, fin + 4 + longueur);
    return true;
  }
  bool Recevoir() {
    char tampon[16384];
    const ssize_t n = ::recv(FSocket.Get(), tampon, sizeof tampon, 0);
    // 0 means that the server closed the connection; a negative value is an error or the passed
    // time limit. The caller treats them alike.
    if (n <= 0) return false;
    FTampon.append(tampon, static_cast<size_t>(n));
    return true;
  }

  platform::TDescripteur FSocket;
  bool FConnecte = false;
  std::string FAutorisation;
  // Bytes received and not yet consumed, kept from one call to the next. Nothing here is locked,
  // so one object serves one thread.
  std::string FTampon;
};

}  // namespace

// Readers on several connections read every room through the array
// operations while one connection renames a room again and again. With
// request threads, each read sees the base between two renames (every other
// name as it was; the renamed room never going back to an older name), every
// rename succeeds, run on the main thread where the data server's reply is
// applied, and the last name stays.
TEST_F(TSallesSvcW, ConcurrentReadsSeeWholeChangesWithRequestThreads) {
  std::vector<uint32_t> salles;
  for (int i = 0; i < 150; ++i) salles.push_back(Creer(TypeGenreRessource::Salle, "Salle n" + std::to_string(i), "N" + std::to_string(i)));
  // Salle 3 goes last so the readers can tell it apart by position: the first 150 names must not
  // change, and the last is the one being renamed.
  salles.push_back(Salle3);
  // The request part is built once, before the threads start, and the readers share it without
  // changing it.
  std::string tableau = "<ATableau>";
  for (uint32_t n : salles) tableau += "<TKcSvcWCleSalle>" + C(n) + "</TKcSvcWCleSalle>";
  tableau += "</ATableau>";
  std::vector<std::string> nomsAvant;
  // Copies of the names, taken before any rename, to which the readers compare what they get.
  for (uint32_t n : salles) nomsAvant.push_back(std::string(R(n).Nom));

  TypeLoginChiffre login;
  login.SetValeurEnClair("SPR");
  TypeMotDePasseChiffre mdp;
  mdp.SetValeurEnClair("mot de passe");
  TPossede<TServeurHttpSvcW> serveur(Nouveau<TServeurHttpSvcW>(Intf<ICallbackServeurHttpSvcW>()));
  serveur->SetUrl("http://127.0.0.1:0/kc/");
  serveur->DefinirIdentifiants(login, mdp);
  // Several requests can then be worked on at the same time. It is set before the server is made
  // active, like the credentials.
  serveur->SetFilsRequetes(4);
  serveur->SetActif(true);
  ASSERT_TRUE(TournerBoucle([&] { return serveur->PortEcoute() != 0; }));
  const uint16_t port = serveur->PortEcoute();
  // Basic authentication is the base64 form of the login, a colon and the password; the bytes
  // listed must match the credentials given to the server above.
  const std::string autorisation = "Authorization: Basic " + soap::EcrireBase64(std::vector<uint8_t>{'S', 'P', 'R', ':', 'm', 'o', 't', ' ', 'd', 'e', ' ', 'p', 'a', 's', 's', 'e'});

  constexpr int kRenommages = 25;
  const char* const lectures[] = {"NomsTableauDeSalles", "CodesTableauDeSalles", "CapacitesTableauDeSalles",
                                  "NombreSallesMaxTableauDeSalles", "ClesSallesValidesTableauDeSalles"};
  std::atomic<int> renommages{0};
  std::atomic<bool> fini{false};
  // A thread writes to its own list only, and the main thread reads them after the joins, so no
  // lock is needed.
  std::vector<std::string> erreurs[5];  // one list per client thread
  std::vector<std::thread> clients;
  for (int l = 0; l < 4; ++l)
    clients.emplace_back([&, l] {
      TClientSoap client(port, autorisation);
      // -1 stands for the original name, before rename 0, so that the first comparison accepts
      // whatever is seen.
      int dernier = -1;  // the last rename seen
      // Makes at least 40 calls, which is 8 of each kind, then goes on until the renames are over.
      // The bound of 2000 ends the thread even if they never finish, and 5 errors stop it early so
      // the report stays readable.
      for (int i = 0; (i < 40 || !fini) && i < 2000 && erreurs[l].size() < 5; ++i) {
        const std::string operation = lectures[i % 5];
        const TRetourSoap r = client.Appeler(operation, tableau);
        if (!r.Faute.empty()) {
          erreurs[l].push_back(operation + " : " + r.Faute);
          continue;
        }
        // The base has 151 rooms in the request, so any other number of values means items lost or
        // added. The check also protects the indexing below.
        if (r.Valeurs.size() != salles.size()) {
          erreurs[l].push_back(operation + " : " + std::to_string(r.Valeurs.size()) + " valeurs");
          continue;
        }
        if (operation != "NomsTableauDeSalles") continue;
        for (size_t k = 0; k + 1 < salles.size(); ++k)
          if (r.Valeurs[k] != nomsAvant[k]) erreurs[l].push_back("nom " + r.Valeurs[k] + " au lieu de " + nomsAvant[k]);
        const std::string& nom = r.Valeurs.back();
        // The number follows the first space: "Renommée 7" gives 7. The original name is tested
        // first because it would otherwise give 3 and pass for a rename.
        const int vu = nom == "Salle 3" ? -1 : std::stoi(nom.substr(nom.find(' ') + 1));
        // The same number may be seen again, since several reads fit between two renames. A
        // smaller one would mean that a read was served an older state than an earlier read on the
        // same connection.
        if (vu < dernier) erreurs[l].push_back("retour de " + std::to_string(dernier) + " à " + nom);
        dernier = vu;
      }
    });
  clients.emplace_back([&] {
    TClientSoap client(port, autorisation);
    for (int k = 0; k < kRenommages; ++k) {
      // Each rename waits for its answer before the next is sent, so they are applied in order and
      // the last one decides the final name.
      const TRetourSoap r = client.Appeler(
          "ModifierNomSalle", "<ASalle>" + C(Salle3) + "</ASalle><ANom>Renommée " + std::to_string(k) + "</ANom>");
      if (!r.Faute.empty()) erreurs[4].push_back("renommage " + std::to_string(k) + " : " + r.Faute);
      // Counted even after a failure, so the main thread's wait ends and the recorded error is
      // what the test reports.
      ++renommages;
    }
    fini = true;
  });
  // The main thread has to turn the loop here, because the renames are executed on it; blocking
  // would stop them.
  const bool termine = TournerBoucle([&] { return renommages == kRenommages && fini; }, 120s);
  // Every client ends by itself (each has a bound); the loop runs meanwhile.
  TournerBoucle([] { return false; }, 100ms);
  std::atomic<bool> joints{false};
  // The joins happen on a helper thread because readers may still be waiting for an answer that
  // needs the main loop. Joining from the main thread could leave the two waiting for each other.
  std::thread attente([&] {
    for (auto& c : clients) c.join();
    joints = true;
  });
  EXPECT_TRUE(TournerBoucle([&] { return joints.load(); }, 120s));
  attente.join();
  EXPECT_TRUE(termine);
  for (const auto& e : erreurs) EXPECT_EQ(e, std::vector<std::string>{});
  // 25 renames numbered from 0, so the last is "Renommée 24".
  EXPECT_EQ(std::string(R(Salle3).Nom), "Renommée " + std::to_string(kRenommages - 1));
  serveur->SetActif(false);
  // Sharing the base between reading threads must end with the server, or the tests that follow
  // would run with it still on.
  EXPECT_FALSE(platform::TPartageLectures::Actif());
}

// ---------------------------------------------------------------------------
// Costs, room groups, courses

namespace {

// The weeks as the items of a TKcSvcWTableauSemaines.
std::string ItemsSemaines(std::initializer_list<int> semaines) {
  // Gives bare items without an enclosing element, for use as the content of the ADomaine part. No
  // week gives an empty text, which is how the tests send an empty set of weeks.
  std::string s;
  for (int w : semaines) s += "<TKcSvcWSemaine>" + std::to_string(w) + "</TKcSvcWSemaine>";
  return s;
}

// Shared by the tests on costs and on courses: week 53 must give the same message in both.
const std::string kSemaines52 = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";

}  // namespace

TEST_F(TSallesSvcW, CostsAndDurationsConvertTheWeeksRoomByRoom) {
  for (const char* op : {"CoutsTableauDeSalles", "DureesCoursTableauDeSalles", "DureesDisponiblesTableauDeSalles"}) {
    SCOPED_TRACE(op);
    const essai_svcw::TPartiesSoap options = {{"AAvecCoursNonPlace", "true"},
                                              {"AAvecCoursNonPlacable", "false"},
                                              {"AAvecJoursFerie", "true"}};
    // Week 53 is out of range, yet with no room it raises nothing: the weeks are converted while
    // working on a room, so an empty array does not reach that step.
    essai_svcw::TPartiesSoap vide = {{"ATableau", "[]"}, {"ADomaine", ItemsSemaines({53})}};
    // One valid week and one invalid, with one room: the conversion takes place and the whole
    // request is refused, the valid week not being enough.
    essai_svcw::TPartiesSoap une = {{"ATableau", ListeCles({Cle(Salle3)})}, {"ADomaine", ItemsSemaines({2, 53})}};
    vide.insert(vide.end(), options.begin(), options.end());
    une.insert(une.end(), options.begin(), options.end());
    const TRetourSoap r = Soap(op, vide);
    EXPECT_EQ(r.Faute, "");
    // An empty array may be read as no value or as a single empty one, according to how the return
    // element is written; both are accepted.
    EXPECT_TRUE(r.Valeurs.empty() || (r.Valeurs.size() == 1 && r.Valeurs[0].empty()));
    EXPECT_EQ(Soap(op, une).Faute, kSemaines52);
  }
  // A room without course costs nothing and takes no time.
  EXPECT_EQ(Soap("CoutSalle", {{"ASalle", C(Salle3)},
                               {"ADomaine", ItemsSemaines({2, 3})},
                               {"AAvecCoursNonPlace", "true"},
                               {"AAvecCoursNonPlacable", "true"},
                               {"AAvecJoursFerie", "true"}})
                .Valeurs,
            std::vector<std::string>{"0"});
  EXPECT_EQ(Soap("CoutSalle", {{"ASalle", "777"}, {"ADomaine", ItemsSemaines({2})}}).Faute,
            "La clé de salle 777 n'est pas valide.");
}

TEST_F(TSallesSvcW, RoomGroupsTheirMessagesAndChanges) {
  EXPECT_EQ(Soap("GroupesDeSallesTableauDeSalles", {{"ATableau", ListeCles({Cle(Amphi1), Cle(Amphi2), Cle(Labo1)})}})
                .Valeurs,
            (std::vector<std::string>{C(GroupeA), C(GroupeA), C(GroupeL)}));
  // The array form above answers Groupe A twice for its two rooms, one answer per key given; the
  // single form answers one key.
  EXPECT_EQ(Soap("GroupeDeSallesSalle", {{"ASalle", C(Labo1)}}).Valeurs, std::vector<std::string>{C(GroupeL)});
  // The message enumerates the rooms without a group in the order of the request: Salle 3, Salle
  // 12, then Groupe A, although the group was created before Salle 12. A group is itself not in a
  // group, so it is named too. Rooms that do have a group, such as Amphi 1, are left out of the
  // message.
  const struct {
    std::vector<uint32_t> Salles;
    std::string Message;
  } sansGroupe[] = {
      {{Amphi1, Salle3}, "La salle de clé " + C(Salle3) + " n'est pas dans un groupe de salles."},
      {{Salle3, Amphi1, Salle12}, "Les salles de clés " + C(Salle3) + " et " + C(Salle12) +
                                      " ne sont pas dans un groupe de salles."},
      {{Salle3, Salle12, GroupeA}, "Les salles de clés " + C(Salle3) + ", " + C(Salle12) + " et " + C(GroupeA) +
                                       " ne sont pas dans un groupe de salles."},
  };
  for (const auto& c : sansGroupe) {
    std::vector<uint32_t> cles;
    for (uint32_t n : c.Salles) cles.push_back(Cle(n));
    EXPECT_EQ(Soap("GroupesDeSallesTableauDeSalles", {{"ATableau", ListeCles(cles)}}).Faute, c.Message);
  }
  // The rooms of a group, never the group itself, by record number.
  std::vector<std::string> attendues{C(std::min(Amphi1, Amphi2)), C(std::max(Amphi1, Amphi2))};
  // The two members are expected by ascending record number, computed with min and max so the test
  // does not rest on the order of their creation.
  EXPECT_EQ(Soap("SallesGroupeDeSalles", {{"AGroupeDeSalles", C(GroupeA)}}).Valeurs, attendues);
  const std::string pasUnGroupe = "La salle de clé " + C(Salle3) + " n'est pas un groupe de salles.";
  EXPECT_EQ(Soap("SallesGroupeDeSalles", {{"AGroupeDeSalles", C(Salle3)}}).Faute, pasUnGroupe);
  // Not a group: refused before any call, adding as removing.
  for (const char* op : {"AjouterSalleAuGroupeDeSalles", "EnleverSalleDuGroupeDeSalles"}) {
    // The group is checked before the room's membership and before any service call, with the same
    // message for both operations and for the reader above.
    EXPECT_EQ(Soap(op, {{"ASalle", C(Salle12)}, {"AGroupeDeSalles", C(Salle3)}}).Faute, pasUnGroupe) << op;
  }
  EXPECT_TRUE(Appels().empty());
  // Already a member: nothing called.
  EXPECT_EQ(Soap("AjouterSalleAuGroupeDeSalles", {{"ASalle", C(Amphi1)}, {"AGroupeDeSalles", C(GroupeA)}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // A refused addition and removal.
  Salles->Comportements["ModifierGroupeDeSalleDuTableau"] = [](const TAppel&) { throw Exception(kRefusService); };
  // The handler checks its arguments before refusing: the group comes first and the room second,
  // as in the relation records. Salle 3 is not in Groupe A, and the call is made all the same: a
  // removal is left to the service, while an addition is skipped when the room is already there.
  Ressources->Comportements["SupprimerRelationsEntreLesRessources"] = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroRessource1"), GroupeA);
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroRessource2"), Salle3);
    throw Exception(kRefusService);
  };
  EXPECT_EQ(Soap("AjouterSalleAuGroupeDeSalles", {{"ASalle", C(Salle3)}, {"AGroupeDeSalles", C(GroupeA)}}).Faute,
            "Impossible d'ajouter la salle de clé " + C(Salle3) + " au groupe de salles de clé " + C(GroupeA) + "." +
                kRejet);
  EXPECT_EQ(Soap("EnleverSalleDuGroupeDeSalles", {{"ASalle", C(Salle3)}, {"AGroupeDeSalles", C(GroupeA)}}).Faute,
            "Impossible d'enlever la salle de clé " + C(Salle3) + " du groupe de salles de clé " + C(GroupeA) + "." +
                kRejet);
  // A call is recorded even when its handler throws, so a refused operation still counts as one.
  // One addition and one removal reached the services, and the earlier requests added nothing.
  EXPECT_EQ(Salles->Appels, std::vector<std::string>{"ModifierGroupeDeSalleDuTableau"});
  EXPECT_EQ(Ressources->Appels, std::vector<std::string>{"SupprimerRelationsEntreLesRessources"});
}

// A course where Salle 3 takes part once (weeks 2, 3) and Groupe A twice
// (weeks 4, then 5); the course service applies the relation changes unless
// refused (a locked course).
class TSallesDansLeCours : public TSallesSvcW {
 protected:
  // The parent's setup comes first since the relations use its rooms. The service's handlers are
  // installed last: the initial relations are written directly, so its list of calls starts empty.
  void SetUp() override {
    TSallesSvcW::SetUp();
    ServiceCours = &Inscrire<IServiceCours>();
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    // The course refers to other records, which are created and named in it before it is stored.
    essai_placement::NommerReferencesCours(essai_placement::CreerReferencesCours(*Racine), c);
    Cours = Racine->XiCours()->Creer(c);
    Relier(Salle3, {2, 3});
    // The order of these two lines decides the ranks of the group: week 4 becomes rank 1 and week
    // 5 becomes rank 2.
    Relier(GroupeA, {4});
    Relier(GroupeA, {5});
    ServiceCours->Comportements["ModifierRelationCours"] = [this](const TAppel& a) {
      if (Verrouille) throw Exception(kRefusService);
      TypeRelationCours r;
      // The whole relation is read before its weeks are replaced, so the rank, the course and the
      // room it holds are written back unchanged.
      Racine->XiRelationCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
      r.DomaineRelation = a.Valeur<TypeDomaine>("ADomaine");
      Racine->XiRelationCours()->Modifier(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
    };
    ServiceCours->Comportements["CreerRelationCours"] = [this](const TAppel& a) {
      if (Verrouille) throw Exception(kRefusService);
      // Goes through the same function as the setup, so a relation added by the service takes the
      // next rank of that room in the course.
      a.Valeur<uint32_t>("ANumeroCree") = Relier(a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<TypeDomaine>("ADomaine"));
    };
  }
  uint32_t Relier(uint32_t ressource, TypeDomaine semaines) {
    TypeRelationCours r;
    Racine->XiRelationCours()->InitialiserArticle(r);
    r.NumeroCours = Cours;
    r.NumeroRessource = ressource;
    // Ranks start at 1 and follow one another for a given room and course. With two relations of
    // Groupe A already there, the next gets 3.
    r.NumeroOrdre = Racine->XiRelationCours()->NombreRelationsRessourceCours(Cours, ressource) + 1;
    r.DomaineRelation = semaines;
    return Racine->XiRelationCours()->Creer(r);
  }
  uint32_t Relier(uint32_t ressource, std::initializer_list<int> semaines) {
    TypeDomaine d;
    // Each week is added as an interval of one week, so weeks that do not touch can be given too.
    for (int w : semaines) d.AjouterIntervalle(w, w);
    return Relier(ressource, d);
  }
  std::string CC() { return std::to_string(Racine->XiCours()->IdentDeNumero(Cours)); }
  std::vector<std::string> Domaine(uint32_t salle, const std::string& rang) {
    const TRetourSoap r = Soap("DomaineSalleDansLeCours", {{"ASalle", C(salle)}, {"ARang", rang}, {"ACours", CC()}});
    EXPECT_EQ(r.Faute, "");
    std::vector<std::string> v;
    // Drops empty texts, so that an empty set of weeks compares as an empty list whichever way the
    // answer represents it. The absence of a fault is checked first, which means this helper is
    // for requests expected to succeed.
    for (const std::string& s : r.Valeurs)
      if (!s.empty()) v.push_back(s);
    return v;
  }
  TRetourSoap Modifier(uint32_t salle, const std::string& rang, std::initializer_list<int> semaines) {
    return Soap("ModifierDomaineSalleDansLeCours",
                {{"ASalle", C(salle)}, {"ARang", rang}, {"ACours", CC()}, {"ADomaine", ItemsSemaines(semaines)}});
  }
  uint32_t Occurrences(uint32_t salle) {
    const TRetourSoap r = Soap("NombreOccurencesSalleDansLeCours", {{"ASalle", C(salle)}, {"ACours", CC()}});
    EXPECT_EQ(r.Faute, "");
    return r.Valeurs.empty() ? 0 : static_cast<uint32_t>(std::stoul(r.Valeurs[0]));
  }

  TServiceEnregistreur* ServiceCours = nullptr;
  uint32_t Cours = 0;
  // Read at each call, so a test can lock the course halfway through.
  bool Verrouille = false;
};

TEST_F(TSallesDansLeCours, WeeksByRankAndOccurrences) {
  // A simple room ignores the rank; a group answers the weeks of that rank.
  EXPECT_EQ(Domaine(Salle3, "0"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Domaine(Salle3, "5"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Domaine(GroupeA, "2"), std::vector<std::string>{"5"});
  // Groupe A has ranks 1 and 2. A rank on either side, 0 or 3, gives no weeks and no fault when
  // reading; changing the weeks is stricter and refuses ranks out of range.
  EXPECT_TRUE(Domaine(GroupeA, "0").empty());
  EXPECT_TRUE(Domaine(GroupeA, "3").empty());
  // A group present twice is listed once and counted twice.
  EXPECT_EQ(Soap("SallesCours", {{"ACours", CC()}}).Valeurs,
            (std::vector<std::string>{C(std::min(Salle3, GroupeA)), C(std::max(Salle3, GroupeA))}));
  EXPECT_EQ(Occurrences(GroupeA), 2u);
  EXPECT_EQ(Occurrences(Labo1), 0u);
  // With no room to count, the course key 777 raises nothing, in the same way as the invalid week
  // does with an empty array in the cost operations.
  const TRetourSoap vide = Soap("NombresOccurencesTableauDeSallesDansLeCours", {{"ATableau", "[]"}, {"ACours", "777"}});
  EXPECT_EQ(vide.Faute, "");
  EXPECT_TRUE(vide.Valeurs.empty() || (vide.Valeurs.size() == 1 && vide.Valeurs[0].empty()));
}

TEST_F(TSallesDansLeCours, ChangingTheWeeksOfARank) {
  // The upper limit is the number of occurrences plus one: Groupe A is there twice, so 3 is
  // allowed and means one more occurrence, while 4 is refused.
  const std::string rang4 = "Le rang du groupe de salles de clé " + C(GroupeA) + " dans le cours de clé " + CC() +
                            " doit être compris entre 1 et 3 (3 pour ajouter le groupe de salles une nouvelle fois au cours).";
  EXPECT_EQ(Modifier(GroupeA, "4", {6}).Faute, rang4);
  // Groupe L is not in the course, so the only rank that would make sense is 1. The message then
  // explains how to add it, in place of giving a range.
  EXPECT_EQ(Modifier(GroupeL, "2", {6}).Faute,
            "Le groupe de salles de clé " + C(GroupeL) + " n'est pas présent dans le cours de clé " + CC() +
                ". Appelez ModifierDomaineSalleDansLeCours () avec ARang = 1 et un domaine non vide pour l'ajouter au cours.");
  // Rank 1 of an absent group would add it, but with no week there is nothing to add: the request
  // succeeds and no relation is created.
  EXPECT_EQ(Modifier(GroupeL, "1", {}).Faute, "");
  EXPECT_EQ(Modifier(GroupeA, "2", {53}).Faute, kSemaines52);
  // Two refused ranks, an addition without weeks and an invalid week: none of the four reached the
  // service.
  EXPECT_TRUE(ServiceCours->Appels.empty());
  // Rank 3 adds a third occurrence; a simple room's rank is 1 whatever given.
  EXPECT_EQ(Modifier(GroupeA, "3", {6}).Faute, "");
  EXPECT_EQ(Occurrences(GroupeA), 3u);
  EXPECT_EQ(Domaine(GroupeA, "3"), std::vector<std::string>{"6"});
  // The rank 9 is ignored for a simple room, which is already in the course, so its one relation
  // is changed and no other is created.
  EXPECT_EQ(Modifier(Salle3, "9", {7}).Faute, "");
  // The new weeks replace the old ones: weeks 2 and 3 are gone, not joined to 7.
  EXPECT_EQ(Domaine(Salle3, "1"), std::vector<std::string>{"7"});
  EXPECT_EQ(ServiceCours->Appels, (std::vector<std::string>{"CreerRelationCours", "ModifierRelationCours"}));
  // A locked course: the refusal is reported, for a change as for an addition.
  Verrouille = true;
  // Here the placeholder is filled by Format with the numeric key. The same sentence serves when
  // the weeks of a relation are changed and when a relation is added.
  const std::string echec = "Impossible de modifier les semaines de la salle de clé %d dans le cours de clé " + CC() + ".";
  EXPECT_EQ(Modifier(Salle3, "1", {8}).Faute, Format(echec, {Cle(Salle3)}) + kRejet);
  // Labo 1 is not in the course, so this request tries to create a relation; the locked service
  // refuses it as it refuses the change above.
  EXPECT_EQ(Modifier(Labo1, "1", {8}).Faute, Format(echec, {Cle(Labo1)}) + kRejet);
  EXPECT_EQ(Domaine(Salle3, "1"), std::vector<std::string>{"7"});
}

TEST_F(TSallesDansLeCours, CoursesOfARoom) {
  // Groupe A has two relations with this course, and the course is listed once.
  EXPECT_EQ(Soap("CoursSalle", {{"ASalle", C(GroupeA)}}).Valeurs, std::vector<std::string>{CC()});
  const TRetourSoap r = Soap("CoursSalle", {{"ASalle", C(Labo1)}});
  EXPECT_TRUE(r.Valeurs.empty() || (r.Valeurs.size() == 1 && r.Valeurs[0].empty()));
  const TRetourSoap inverse =
      Soap("CoursSalleEntre2Dates", {{"ASalle", C(GroupeA)}, {"ADate1", "2026-12-01"}, {"ADate2", "2026-09-01"}});
  EXPECT_EQ(inverse.Faute, "");
  // A first date later than the second describes an empty period: the answer is an empty list and
  // not a fault.
  EXPECT_TRUE(inverse.Valeurs.empty() || (inverse.Valeurs.size() == 1 && inverse.Valeurs[0].empty()));
}

}  // namespace essai_webservice_svcw_salles
