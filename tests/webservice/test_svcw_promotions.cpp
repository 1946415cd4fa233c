// The promotions interface over a published base whose resource and class
// services record every call and apply the changes to the base as the data
// server's broadcast would; some calls are refused on demand. Reads and
// changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "core/object/DictionnaireExtensions.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "placement/CacheEffectifCalcule.h"
#include "model/ParametresTemps.h"
#include "model/PublisherBase.h"
#include "core/text/FormatDateTime.h"
#include "placement/CacheLiens.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/Periodes.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Ressource_idl.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "platform/ArbreXml.h"
#include "tests/commun/Essais.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/RessourcesSvcWEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_Promotions_soap.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWPromotions.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_promotions {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Starts with its own line break, so expectations append it straight after the final full stop.
// Faults about a malformed value or an invalid promotion key are expected without this ending. It
// closes the faults raised when a change was refused, among others.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// Text thrown by the programmed services. No expected fault contains it: the operations must
// replace it with their own sentence, so a test that suddenly shows this text means a service
// exception went through unconverted.
constexpr const char* kRefusService = "Modification impossible";

// The connected user: administers the data server number 1 when told.
struct TSessionEssai : TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
  uint32_t GetNumeroUtilisateur() override { return 0; }
  // Both conditions count. Telling the session it is an administrator is not enough once the
  // current data server has another number, which the owner test uses by switching to server 7.
  bool EstAdministrateurServeur(uint32_t serveur) override { return Administrateur && serveur == 1; }
  bool Administrateur = false;
};

// Fixture shared by the tests below. It keeps two kinds of identifiers apart: record numbers, used
// by the base and the services, and keys, used in SOAP requests and fault messages. The fixture's
// helpers write to the base directly, so only what an operation itself asks for appears among the
// recorded calls.
class TPromotionsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    // Has to come first: the lines below register services and create records through Racine,
    // which the base fixture prepares.
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // Each recorder is kept by address so that tests can replace a behaviour or read its calls
    // later. The fixture does not delete these pointers.
    Ressources = &Inscrire<IServiceRessource>();
    Classes = &Inscrire<IServiceClasse>();
    Cursus = &Inscrire<IServiceRessourceCursus>();
    Groupes = &Inscrire<IServiceGroupe>();
    Programmer();

    // Record numbers in this order: L2, Martin (a teacher), L1, M1.
    L2 = Creer(TypeGenreRessource::Classe, "Licence 2", "L2");
    // The teacher sits between the promotions in the record numbering, so lists and counts have to
    // filter by genre. L2 being created before L1 also makes record order differ from alphabetical
    // order, which lets the tests tell the two apart.
    Martin = Creer(TypeGenreRessource::Professeur, "Martin", "MA");
    L1 = Creer(TypeGenreRessource::Classe, "Licence 1", "L1");
    M1 = Creer(TypeGenreRessource::Classe, "Master 1", "M1");
  }

  void TearDown() override {
    // Done after every test, including those that never called Session, so that an administrator
    // session registered by one test cannot decide the rights seen by the next.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // Registers a fresh session that is not an administrator and returns it for the test to alter.
  // The local handle ends with this function, so the reference is to be used only while the
  // extension stays registered, that is until TearDown.
  TSessionEssai& Session() {
    auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(session.get()));
    // The downcast is valid because the object was created as a TSessionEssai just above. It gives
    // access to the Administrateur flag, which the interface does not expose.
    return *static_cast<TSessionEssai*>(session.get());
  }

  // The services apply what they are asked to the base, unless the operation
  // is in Refusees; SupprimerTableau keeps the numbers of NonSupprimables
  // (the resource service's field changes and deletions: RessourcesSvcWEssai.h).
  void Programmer() {
    // Refusees, NonSupprimables and Supprimes are handed over once, in SetUp, yet tests fill or
    // read them much later. The behaviours work on these very containers, so a test only assigns a
    // set to change what is refused next.
    essai_svcw::ProgrammerRessourcesEssai(*Ressources, *Racine, Refusees, NonSupprimables, Supprimes);
    Ressources->Comportements["ModifierCouleurTableau"] = [this](const TAppel& a) {
      // The refusal comes before any write, so a refused operation leaves the base as it was. The
      // call itself is still recorded: the refused-changes test expects exactly one call after
      // each refusal.
      if (Refusees.count("ModifierCouleurTableau")) throw Exception(kRefusService);
      for (uint32_t n : a.Tableau("ATableauRessources"))
        Changer(n, [&](TypeRessource& r) { r.Couleur = a.Valeur<TColor>("ACouleur"); });
    };
    // Reads its number and flag from the call by parameter name, so these names must match those
    // of the service operation.
    Classes->Comportements["ModifierLiensSelonEleves"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierLiensSelonEleves")) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroRessource"),
              [&](TypeRessource& r) { r.LiensSelonEleves = a.Valeur<bool>("ALiensSelonEleves"); });
    };
    Classes->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      // The four arguments are stored as text so that one comparison covers them all. They are
      // noted here because the record created below receives only the name and the code: the head
      // count and colour asked for could not be read back from the base.
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                           std::to_string(a.Valeur<uint32_t>("AEffectif")),
                           std::to_string(a.Valeur<int32_t>("ACouleur"))});
      // The created number goes back through the call's output parameter, which the operation
      // needs in order to answer with the promotion's key. The Creer called here is the fixture's
      // own, which takes the genre first, then the name before the code.
      a.Valeur<uint32_t>("ANumeroCree") =
          Creer(TypeGenreRessource::Classe, a.Valeur<std::string>("ANom"), a.Valeur<std::string>("ACode"));
    };
  }

  // Fills the record with the defaults of its genre before setting name and code, then writes it
  // without going through a service. The result is a record number, so pass it to Cle or C before
  // using it in a request.
  uint32_t Creer(TypeGenreRessource genre, const std::string& nom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  // Reads the whole record, lets the caller alter it and writes it back, so fields the caller
  // leaves alone keep their values. The number must belong to an existing record. No service call
  // is recorded.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  // The pointer is dereferenced without a check, so the record must exist. Tests that receive a
  // key from an answer therefore tend to assert a non-zero number before calling this.
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  // A subject, and its key as text.
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  // Subjects have their own key space: this goes through the subject table, while C goes through
  // the resource table. Mixing the two would name an unrelated record.
  std::string CleMatiere(uint32_t matiere) { return std::to_string(Racine->XiMatiere()->IdentDeNumero(matiere)); }
  // A student, and a membership of a resource (open dates by default).
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  // A date left at its default means no bound on that side: without dates the student belongs to
  // the resource all year, and with only an exit date from the start of the year up to that date.
  void Membre(uint32_t eleve, uint32_t ressource, TDateTime entree = TDateTime(), TDateTime sortie = TDateTime()) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    // The genre is copied from the resource rather than assumed, so that genre and number in the
    // membership always designate the same record.
    m.GenreRessource = R(ressource).Genre;
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    m.DateEntree = entree;
    m.DateSortie = sortie;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  // Converts a record number to the key used by the interface. It has to be called while the
  // record exists, which is why the validity test takes the key of a promotion before deleting it.
  uint32_t Cle(uint32_t numero) { return Racine->XiRessource()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // The way back from an answered key to a record number. The text must be a number: std::stoul
  // throws on an empty string, so an answer without a key stops the test instead of reading some
  // other record.
  uint32_t Numero(const std::string& cle) {
    return Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
  }
  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    // Calls are grouped by service in the order of the list below, and keep their time order only
    // within one service. A creation followed by a UID change therefore reads as
    // Ressource.ModifierIdentifiant, then Classe.Creer. The course service is not in the list; the
    // course test examines its own recorder.
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Ressource", Ressources}, std::pair{"Classe", Classes},
                                 std::pair{"RessourceCursus", Cursus}, std::pair{"Groupe", Groupes}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  void OublierAppels() {
    // Only the recorded calls are cleared. Creations and Supprimes keep growing through a test,
    // which is why the deletion test counts its entries cumulatively.
    for (TServiceEnregistreur* s : {Ressources, Classes, Cursus, Groupes}) s->Appels.clear();
  }

  TServiceEnregistreur *Ressources = nullptr, *Classes = nullptr, *Cursus = nullptr, *Groupes = nullptr;
  // Names of service operations to refuse, without the service prefix that Appels adds. Assigning
  // a new set replaces the former refusals.
  std::set<std::string> Refusees;
  // Record numbers, not keys. Unlike an entry in Refusees, which makes the whole operation throw,
  // a number here lets the deletion go on for the others.
  std::set<uint32_t> NonSupprimables;
  // One inner list per deletion call, holding the record numbers as the service received them.
  // This shows both how many calls were made and whether repeated keys were reduced.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> Creations;  // code, name, head count, colour
  // Record numbers given by SetUp in creation order, so L2 < Martin < L1 < M1. Several expected
  // orders rest on this.
  uint32_t L1 = 0, L2 = 0, M1 = 0, Martin = 0;
};

using essai_svcw::TRetourSoap;
using TParties = essai_svcw::TPartiesSoap;

// A call of the interface; `parties` as AppelSoap reads them.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  // Sends the request through the SOAP run time and not to the C++ class directly, so parameter
  // names, conversions and the turning of exceptions into faults are all covered by each test.
  return essai_svcw::AppelSoap("IKcSvcWPromotions", "TKcSvcWClePromotion", operation, parties);
}

// Takes keys, so callers wrap each record number in Cle. A key of no record can be put in as a
// plain number to provoke a rejection.
std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }

// An array of weeks as the items of a SOAP array.
std::string Semaines(const std::vector<int>& semaines) {
  std::string s;
  for (int n : semaines) s += "<TKcSvcWSemaine>" + std::to_string(n) + "</TKcSvcWSemaine>";
  // An empty list becomes the text that the other helpers use for an empty array. For {1, 53} the
  // result is two TKcSvcWSemaine elements in that order; nothing checks the range here, so weeks
  // out of bounds can be sent on purpose.
  return s.empty() ? "[]" : s;
}

// A text of `n` copies of `motif`.
std::string Repeter(const std::string& motif, size_t n) {
  // Repeats a text, not a byte: 50 copies of "é" give 50 characters but 100 bytes of UTF-8. The
  // length tests need this to show what unit the limits count.
  std::string s;
  for (size_t i = 0; i < n; ++i) s += motif;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Validity, counts and lists

TEST_F(TPromotionsSvcW, ValidityTellsPromotionsFromOtherKeys) {
  // The two lists split the same input. L1, given first and last, comes back twice, so order and
  // duplicates are kept. Martin's key exists but belongs to a teacher, so it lands with the
  // invalid ones beside 999999.
  EXPECT_EQ(Soap("ClesPromotionsValidesTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 999999, Cle(Martin), Cle(L1)})}}).Valeurs,
            (std::vector<std::string>{C(L1), C(L1)}));
  EXPECT_EQ(Soap("ClesPromotionsInvalidesTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 999999, Cle(Martin), Cle(L1)})}}).Valeurs,
            (std::vector<std::string>{"999999", C(Martin)}));
  EXPECT_EQ(Soap("ClesPromotionsInvalidesTableauDePromotions", {{"ATableau", ListeCles({0, 0})}}).Valeurs,
            (std::vector<std::string>{"0", "0"}));
  // A deleted promotion is no longer valid.
  const uint32_t supprimee = Creer(TypeGenreRessource::Classe, "Ancienne", "AN");
  // The key is taken before the deletion, since it is looked up from the record. The last row of
  // the table then sends it as a key that was once valid.
  const std::string cleSupprimee = C(supprimee);
  Racine->XiRessource()->Supprimer(supprimee);
  struct {
    std::string cle;
    const char* valide;
  } cas[] = {{C(L2), "true"}, {C(Martin), "false"}, {"999999", "false"}, {"0", "false"}, {cleSupprimee, "false"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    // An invalid key is a normal question here: the answer is false without a fault, unlike the
    // operations that use the key and reject it.
    const TRetourSoap r = Soap("ClePromotionEstValide", {{"APromotion", c.cle}});
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.valide});
  }
  // The teacher's key still passes the promotion-key conversion.
  EXPECT_EQ(Soap("TrierTableauDePromotionsParCle", {{"ATableau", ListeCles({Cle(Martin)})}}).Valeurs,
            std::vector<std::string>{C(Martin)});
}

TEST_F(TPromotionsSvcW, CountAndListsOfPromotions) {
  // Three of the four records made by SetUp: the teacher is not counted.
  EXPECT_EQ(Soap("NombrePromotions").Valeurs, std::vector<std::string>{"3"});
  // The order is that of the record numbers, L2 first, and not that of the names, where Licence 1
  // would lead.
  EXPECT_EQ(Soap("ToutesLesPromotions").Valeurs, (std::vector<std::string>{C(L2), C(L1), C(M1)}));
}

// Each record created here differs from L1 in one respect: same code under another name, other
// case, trailing space, or other genre. Only the first may join L1 in the answer. The lookup by
// name and code, tested further down, ignores case, so the two comparisons must not be merged.
TEST_F(TPromotionsSvcW, PromotionsOfACodeCompareTheCodeExactly) {
  const uint32_t l1Bis = Creer(TypeGenreRessource::Classe, "Licence 1 bis", "L1");
  const uint32_t l1Minuscule = Creer(TypeGenreRessource::Classe, "Licence 1 ter", "l1");
  Creer(TypeGenreRessource::Classe, "Licence 1 quater", "L1 ");
  Creer(TypeGenreRessource::Professeur, "Lemaire", "L1");
  // The sole promotion with an empty code, which makes the empty text a code to match like another
  // and not a request for everything.
  const uint32_t sansCode = Creer(TypeGenreRessource::Classe, "Sans code", "");
  struct {
    std::string code;
    std::vector<std::string> cles;
  } cas[] = {
      {"L1", {C(L1), C(l1Bis)}},  // neither "l1", "L1 " nor the teacher
      {"l1", {C(l1Minuscule)}},
      {"", {C(sansCode)}},
      {"L", {""}},  // none: the empty array
      {" L1", {""}},  // not checked: no promotion has it
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("\"" + c.code + "\"");
    const TRetourSoap r = Soap("ToutesLesPromotionsDeCode", {{"ACode", c.code}});
    EXPECT_EQ(r.Faute, "");
    // An empty SOAP array is read by the helper as one empty string, hence the {""} of the rows
    // without a match. The same form stands for an empty list throughout these tests.
    EXPECT_EQ(r.Valeurs, c.cles);
  }
}

// ---------------------------------------------------------------------------
// Checks of names, codes and UIDs, before any service call

TEST_F(TPromotionsSvcW, ChecksOfNamesCodesAndUidsComeBeforeAnyCall) {
  // These sentences are compared whole, without the server rejection ending: the text was refused
  // by the interface itself and nothing was asked of a service.
  const std::string nomVide = "Le nom d'une promotion ne doit pas être vide.";
  const std::string nomEspace = "Le nom d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string nomLong = "Le nom d'une promotion ne doit pas dépasser 50 caractères.";
  const std::string codeEspace = "Le code d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string codeLong = "Le code d'une promotion ne doit pas dépasser 16 caractères.";
  const std::string uidEspace = "L'UID-identifiant d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string uidLong = "L'UID-identifiant d'une promotion ne doit pas dépasser 80 caractères.";
  // One row per text tried; an empty faute means the creation must succeed. The limits are tested
  // on both sides: 50 and 51 for the name, 16 and 17 for the code, 80 and 81 for the UID. A name
  // made of one space is reported as beginning with a space, not as empty.
  struct {
    std::string nom, code, uid, faute;
  } cas[] = {
      {"", "C", "", nomVide},
      {" Promo", "C", "", nomEspace},
      {"Promo ", "C", "", nomEspace},
      {"Promo\t", "C", "", nomEspace},  // any character up to U+0020
      {Repeter("n", 50), "C", "", ""},
      {Repeter("n", 51), "C", "", nomLong},
      {Repeter("é", 50), "C", "", ""},  // 50 UTF-16 units, 100 bytes
      {Repeter("é", 51), "C", "", nomLong},
      {Repeter("n", 48) + "😀", "C", "", ""},  // a pair of UTF-16 units counts 2
      {Repeter("n", 49) + "😀", "C", "", nomLong},
      {" ", "C", "", nomEspace},
      {"Promo", "", "", ""},  // an empty code is accepted
      {"Promo", " C", "", codeEspace},
      {"Promo", "C ", "", codeEspace},
      {"Promo", Repeter("c", 16), "", ""},
      {"Promo", Repeter("c", 17), "", codeLong},
      {"Promo", Repeter("ç", 17), "", codeLong},
      {"Promo", "C", " U", uidEspace},
      {"Promo", "C", "U ", uidEspace},
      {"Promo", "C", Repeter("u", 80), ""},
      {"Promo", "C", Repeter("u", 81), uidLong},
      // The UID is checked first, the name before the code.
      {"", " C", Repeter("u", 81), uidLong},
      {" P", Repeter("c", 17), "", nomEspace},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("nom \"" + c.nom + "\" code \"" + c.code + "\" uid \"" + c.uid + "\"");
    // Accepted rows do call the services, so the record is cleared before each row; otherwise the
    // next refused row would see their calls.
    OublierAppels();
    // Counted for each row because the accepted ones add a promotion. Comparing with this count
    // shows that a refused row created nothing, even by a path that bypasses the recorders.
    const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe);
    const TRetourSoap r = Soap("CreerPromotionAvecIdentifiant", {{"ANom", c.nom}, {"ACode", c.code}, {"AIdentifiant", c.uid}});
    EXPECT_EQ(r.Faute, c.faute);
    if (!c.faute.empty()) {
      EXPECT_TRUE(Appels().empty());
      EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe), avant);
    } else {
      // An assertion that stops the test, since the following lines take the first answered value
      // as a key.
      ASSERT_EQ(r.Valeurs.size(), 1u);
      const uint32_t n = Numero(r.Valeurs[0]);
      ASSERT_NE(n, 0u);
      // The stored texts must equal those sent: a value at the limit is neither shortened nor
      // altered.
      EXPECT_EQ(std::string(R(n).Nom), c.nom);
      EXPECT_EQ(std::string(R(n).Code), c.code);
    }
    // The lookup by name and code checks the same texts, before any read.
    if (c.uid.empty() && !c.faute.empty()) {
      // Only rows without a UID can be replayed, because the lookup has no such parameter and a
      // fault due to the UID would have no counterpart. The same sentence is expected from both
      // operations, so a change to the checks must keep them in step.
      OublierAppels();
      EXPECT_EQ(Soap("AccederPromotionParNomEtCode", {{"ANom", c.nom}, {"ACode", c.code}}).Faute, c.faute);
      EXPECT_TRUE(Appels().empty());
    }
  }
}

// ---------------------------------------------------------------------------
// Creation

TEST_F(TPromotionsSvcW, CreationCallsTheClassServiceWithGreyAndNoHeadCount) {
  // The empty code is deliberate: a promotion may be created without one, and the service must
  // then receive the empty text.
  const TRetourSoap r = Soap("CreerPromotion", {{"ANom", "Doctorat"}, {"ACode", ""}});
  ASSERT_EQ(r.Faute, "");
  const uint32_t n = Numero(r.Valeurs.at(0));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Genre, TypeGenreRessource::Classe);
  EXPECT_EQ(std::string(R(n).Nom), "Doctorat");
  ASSERT_EQ(Creations.size(), 1u);
  // The order is code, name, head count, colour. The grey 0x808080 is sent as the decimal text
  // 8421504, because the behaviour stores the integer through std::to_string.
  EXPECT_EQ(Creations[0], (std::vector<std::string>{"", "Doctorat", "0", std::to_string(0x808080)}));
  EXPECT_EQ(Appels(), std::vector<std::string>{"Classe.Creer"});

  // From here creations are refused. Both creation operations must report the same sentence, so a
  // failure before the UID step is not blamed on the UID.
  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerPromotion", {{"ANom", "Master 2"}, {"ACode", "M2"}}).Faute,
            std::string("Impossible de créer la promotion de nom \"Master 2\" et code \"M2\".") + kRejet);
  EXPECT_EQ(Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 2"}, {"ACode", "M2"}, {"AIdentifiant", "U-M2"}}).Faute,
            std::string("Impossible de créer la promotion de nom \"Master 2\" et code \"M2\".") + kRejet);
  // Nothing clears the calls in this test, so this covers it from the start. In particular the
  // creation with a UID did not try to set it on a promotion that was never created.
  EXPECT_EQ(Ressources->Appels, std::vector<std::string>{});
}

TEST_F(TPromotionsSvcW, CreationWithAUidKeepsThePromotionWhenTheUidIsRefused) {
  const TRetourSoap r = Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 2"}, {"ACode", "M2"}, {"AIdentifiant", "U-M2"}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(std::string(R(Numero(r.Valeurs.at(0))).Identifiant), "U-M2");
  // The creation necessarily ran first, since the UID is set on the created record. The list shows
  // the reverse because Appels puts the resource service before the class service.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Ressource.ModifierIdentifiant", "Classe.Creer"}));

  // Only the second step is refused now. Creation and UID are two separate calls, so the first has
  // already taken effect when the second fails.
  Refusees = {"ModifierIdentifiant"};
  const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe);
  // Two blanks before "promotion", as the message always had.
  EXPECT_EQ(Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 3"}, {"ACode", "M3"}, {"AIdentifiant", "U-M3"}}).Faute,
            std::string("Impossible d'affecter l'UID-identifiant \"U-M3\" à la  promotion de nom \"Master 3\" et code "
                        "\"M3\".") +
                kRejet);
  // One more promotion despite the fault: the creation is not undone. A caller that sees this
  // fault and tries again would therefore add another promotion.
  EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe), avant + 1);
  // The promotion left without its UID can be reached by its name and code, which is how a caller
  // can complete it.
  EXPECT_EQ(Soap("AccederPromotionParNomEtCode", {{"ANom", "Master 3"}, {"ACode", "M3"}}).Faute, "");
}

// ---------------------------------------------------------------------------
// Lookups

TEST_F(TPromotionsSvcW, LookupsByNameAndCodeOrByUid) {
  // The UIDs are written straight to the base, so the final check that no service was called
  // covers the lookups alone.
  Changer(L1, [](TypeRessource& r) { r.Identifiant = "U-L1"; });
  // Gives a teacher a UID that really exists, to show that the lookup filters by genre and reports
  // it as matching no promotion.
  Changer(Martin, [](TypeRessource& r) { r.Identifiant = "U-MA"; });
  // Each row holds the operation, its parameters and either the expected key or the expected
  // fault. A row with a fault leaves the key empty and the answer is then not compared.
  struct {
    const char* operation;
    TParties parties;
    std::string cle, faute;
  } cas[] = {
      {"AccederPromotionParNomEtCode", {{"ANom", "Licence 1"}, {"ACode", "L1"}}, C(L1), ""},
      {"AccederPromotionParNomEtCode", {{"ANom", "LICENCE 1"}, {"ACode", "l1"}}, C(L1), ""},  // case ignored
      {"AccederPromotionParNomEtCode", {{"ANom", "Licence 1"}, {"ACode", "L2"}}, "",
       "Aucune promotion n'a pour nom et code \"Licence 1\" et \"L2\"."},
      {"AccederPromotionParNomEtCode", {{"ANom", "Martin"}, {"ACode", "MA"}}, "",
       "Aucune promotion n'a pour nom et code \"Martin\" et \"MA\"."},
      {"AccederPromotionParIdentifiant", {{"AIdentifiant", "U-L1"}}, C(L1), ""},
      {"AccederPromotionParIdentifiant", {{"AIdentifiant", "U-MA"}}, "",
       "Aucune promotion n'a pour UID-identifiant \"U-MA\"."},
      {"AccederPromotionParIdentifiant", {{"AIdentifiant", "u-l1"}}, C(L1), ""},  // as the index compares
      // An empty UID has its own rejection, not the one of a UID matching nothing.
      {"AccederPromotionParIdentifiant", {{"AIdentifiant", ""}}, "",
       std::string("Impossible d'accéder à une promotion par un identifiant vide.") + kRejet},
      {"AccederPromotionParIdentifiant", {{"AIdentifiant", " "}}, "",
       "L'UID-identifiant d'une promotion ne doit pas commencer ni finir par un espace."},
  };
  for (const auto& c : cas) {
    // The parentheses are needed: they make a std::string first, to which the operation's name is
    // then joined. Without them two character pointers would be added, which does not compile.
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.cle});
  }
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Deletion

TEST_F(TPromotionsSvcW, DeletionSendsEachPromotionOnceAndNamesTheRefusedOnes) {
  // A key given twice: one call, the promotion once; nothing refused.
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(M1), Cle(M1)})}}).Faute, "");
  ASSERT_EQ(Supprimes.size(), 1u);
  // The key was given twice but the service receives the record number once. Sending it twice
  // would ask for the deletion of a record already gone.
  EXPECT_EQ(Supprimes[0], std::vector<uint32_t>{M1});
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(M1));

  // Refused twice given: named once.
  NonSupprimables = {L1};
  // The sentence ends without the server rejection text, unlike a refused change: the service
  // answered and kept some records. The singular form is used because the two identical keys count
  // as one.
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L1)})}}).Faute,
            "Impossible de supprimer la promotion de clé " + C(L1) + ".");
  // Two calls since the start of the test: the deletion of M1 and this one. A refused deletion is
  // still a call, and its list is still reduced to one number.
  ASSERT_EQ(Supprimes.size(), 2u);
  EXPECT_EQ(Supprimes[1], std::vector<uint32_t>{L1});
  // The deletion of a single promotion gives the same sentence as an array with one refused key.
  EXPECT_EQ(Soap("SupprimerPromotion", {{"APromotion", C(L1)}}).Faute,
            "Impossible de supprimer la promotion de clé " + C(L1) + ".");

  // Partly refused: the others go, the message names the refused ones.
  const uint32_t d = Creer(TypeGenreRessource::Classe, "Doctorat", "D");
  // L1 and L2 are kept while d, given between them, is deleted. A refusal in the middle of the
  // list must not stop the rest.
  NonSupprimables = {L1, L2};
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(d), Cle(L2)})}}).Faute,
            "Impossible de supprimer les promotions de clés " + C(L2) + " et " + C(L1) + ".");
  // The service receives the numbers in the order given, L1, d, L2, while the message above names
  // L2 before L1, as their record numbers run. The two orders are independent and both are fixed
  // by this test.
  EXPECT_EQ(Supprimes.back(), (std::vector<uint32_t>{L1, d, L2}));
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(d));
}

TEST_F(TPromotionsSvcW, DeletionWithAnUnknownKeyDeletesNothing) {
  // All keys are checked before the service is called: the valid keys around 5555 are not deleted.
  // This differs from a refusal by the service, where what can be deleted is.
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 5555, Cle(L2)})}}).Faute,
            "La clé de promotion 5555 n'est pas valide.");
  // With several unknown keys the sentence turns plural and lists them in the order given, joined
  // by "et". Valid keys are left out of it.
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({5555, Cle(L1), 6666})}}).Faute,
            "Les clés de promotion 5555 et 6666 ne sont pas valides.");
  EXPECT_EQ(Soap("SupprimerPromotion", {{"APromotion", "0"}}).Faute, "La clé de promotion 0 n'est pas valide.");
  // Checks both the deletion lists and the recorded calls, so neither an empty deletion request
  // nor any other service call passes unnoticed.
  EXPECT_TRUE(Supprimes.empty());
  EXPECT_TRUE(Appels().empty());
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(L1));
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(L2));
}

TEST_F(TPromotionsSvcW, DeletionRefusedWholeNamesEveryKeyOnce) {
  // The data server refuses deleting resources: every key given is named, once.
  Ressources->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception("Suppression impossible"); };
  // M1 is given first and third but named once, at the end: the keys come out in record order, L2,
  // L1, M1, separated by commas with "et" before the last. The exception gives the caller the same
  // kind of sentence as a partial refusal, without the text of the exception.
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(M1), Cle(L2), Cle(M1), Cle(L1)})}}).Faute,
            "Impossible de supprimer les promotions de clés " + C(L2) + ", " + C(L1) + " et " + C(M1) + ".");
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(M1));
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TPromotionsSvcW, SortsByKeyNameAndCodeAndUid) {
  // B is named Y, A is named X.
  const uint32_t b = Creer(TypeGenreRessource::Classe, "Y", "B");
  // Created after b, so record order gives b, a, while names and codes both give a, b. The sort
  // must use the texts, and b, given twice, must come out twice.
  const uint32_t a = Creer(TypeGenreRessource::Classe, "X", "A");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", ListeCles({Cle(b), Cle(a), Cle(b)})}}).Valeurs,
            (std::vector<std::string>{C(a), C(b), C(b)}));
  // Equal names and codes keep ascending record number, whatever the order given.
  const uint32_t jumeau1 = Creer(TypeGenreRessource::Classe, "Jumeau", "J");
  // Differs from its twin by case alone. The sort treats the two as equal, and the lower record
  // number then decides, although the request gives the second twin first.
  const uint32_t jumeau2 = Creer(TypeGenreRessource::Classe, "jumeau", "j");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", ListeCles({Cle(jumeau2), Cle(b), Cle(jumeau1)})}}).Valeurs,
            (std::vector<std::string>{C(jumeau1), C(jumeau2), C(b)}));
  Changer(L2, [](TypeRessource& r) { r.Identifiant = "B"; });
  // Lower case against the capital "B" of L2. Comparing bytes would put "B" (66) before "a" (97);
  // the expected order is the reverse, so the sort ignores case. M1 has no UID and comes first.
  Changer(L1, [](TypeRessource& r) { r.Identifiant = "a"; });
  const std::string t = ListeCles({Cle(L2), Cle(L1), Cle(M1), Cle(L2)});
  EXPECT_EQ(Soap("TrierTableauDePromotionsParIdentifiant", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(M1), C(L1), C(L2), C(L2)}));  // "" < "a" < "B"
  std::vector<uint32_t> cles{Cle(L2), Cle(L1), Cle(M1), Cle(L2)};
  std::vector<std::string> parCle;
  // The expected list is sorted as numbers before being turned into text. Sorting the texts would
  // put "10" before "9" and could disagree with the operation for keys of different lengths.
  std::sort(cles.begin(), cles.end());
  for (uint32_t c : cles) parCle.push_back(std::to_string(c));
  EXPECT_EQ(Soap("TrierTableauDePromotionsParCle", {{"ATableau", t}}).Valeurs, parCle);
  // One unknown key rejects the whole sort; the valid key is not returned by itself.
  EXPECT_EQ(Soap("TrierTableauDePromotionsParIdentifiant", {{"ATableau", ListeCles({Cle(L1), 8888})}}).Faute,
            "La clé de promotion 8888 n'est pas valide.");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
}

// ---------------------------------------------------------------------------
// Properties

TEST_F(TPromotionsSvcW, ReadersOfEveryProperty) {
  TypeCalendrier semestres, annuel;
  semestres.Libelle = "Semestres";
  annuel.Libelle = "Annuel";
  // Two calendars are needed because the calendar reader faults on a promotion without one: even
  // L2, whose other properties are empty, has to be given a calendar.
  const uint32_t calSemestres = Racine->XiCalendrier()->Creer(semestres);
  const uint32_t calAnnuel = Racine->XiCalendrier()->Creer(annuel);
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  // The owner is stored as the number of this user record and read back as last name, space, first
  // name. An owner of 0 reads as an empty text.
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  // 2 places an hour: 15 places are 7 h 30, 60 places 30 h.
  Changer(L1, [&](TypeRessource& r) {
    r.LibelleLong = "Licence première année";
    r.Identifiant = "U-L1";
    r.Email = "l1@univ.fr";
    r.EffectifSaisi = 120;
    r.Couleur = 0x123456;
    r.MaxHeuresJour = 15;
    r.MaxHeuresHebdo = 60;
    r.Proprietaire = durand;
    r.LiensSelonEleves = true;
    r.NumeroCalendrier = calSemestres;
  });
  // L2 serves as the empty case. Its values are set explicitly so that the expectations below do
  // not depend on what the initialisation of a promotion chooses.
  Changer(L2, [&](TypeRessource& r) {
    r.Couleur = 0;
    r.MaxHeuresJour = 0;
    r.MaxHeuresHebdo = 0;
    r.Proprietaire = 0;
    r.LiensSelonEleves = false;
    r.NumeroCalendrier = calAnnuel;
  });
  const std::string t = ListeCles({Cle(L1), Cle(L2), Cle(L1)});
  // Each row pairs the reader of one promotion with the reader of an array and gives the array's
  // answer; its second value also serves for the single reader. With two places an hour, 15 places
  // are 7.5 hours, written "7:30", or "7h30" when the separator is empty; 0 places read as an
  // empty text, not as zero hours.
  struct {
    const char *unique, *tableau;
    TParties autres;
    std::vector<std::string> attendu;  // for L1, L2, L1
  } cas[] = {
      {"NomPromotion", "NomsTableauDePromotions", {}, {"Licence 1", "Licence 2", "Licence 1"}},
      {"CodePromotion", "CodesTableauDePromotions", {}, {"L1", "L2", "L1"}},
      {"CouleurPromotion", "CouleursTableauDePromotions", {}, {std::to_string(0x123456), "0", std::to_string(0x123456)}},
      {"IdentifiantPromotion", "IdentifiantsTableauDePromotions", {}, {"U-L1", "", "U-L1"}},
      {"LibelleLongPromotion", "LibellesLongsTableauDePromotions", {}, {"Licence première année", "", "Licence première année"}},
      {"EMailPromotion", "EMailsTableauDePromotions", {}, {"l1@univ.fr", "", "l1@univ.fr"}},
      {"EffectifSaisiPromotion", "EffectifsSaisisTableauDePromotions", {}, {"120", "0", "120"}},
      {"MHJPromotion", "MHJTableauDePromotions", {{"ASeparateur", ":"}}, {"7:30", "", "7:30"}},
      {"MHJPromotion", "MHJTableauDePromotions", {{"ASeparateur", ""}}, {"7h30", "", "7h30"}},
      {"MHHPromotion", "MHHTableauDePromotions", {{"ASeparateur", ""}}, {"30h00", "", "30h00"}},
      {"ProprietairePromotion", "ProprietairesTableauDePromotions", {}, {"Durand Paul", "", "Durand Paul"}},
      {"GestionAutomatiqueDesLiensPromotion", "GestionAutomatiqueDesLiensTableauDePromotions", {}, {"true", "false", "true"}},
      {"GestionManuelleDesLiensPromotion", "GestionManuelleDesLiensTableauDePromotions", {}, {"false", "true", "false"}},
      {"CalendrierPromotion", "CalendriersTableauDePromotions", {}, {"Semestres", "Annuel", "Semestres"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tableau);
    TParties parties{{"ATableau", t}};
    // The extra parameters are added after the key part, which therefore stays at index 0. The
    // replacement of the key list a few lines below relies on this.
    parties.insert(parties.end(), c.autres.begin(), c.autres.end());
    const TRetourSoap r = Soap(c.tableau, parties);
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, c.attendu);
    TParties une{{"APromotion", C(L2)}};
    une.insert(une.end(), c.autres.begin(), c.autres.end());
    // Asked for L2 on purpose: the single reader must also give an empty or zero property without
    // a fault.
    EXPECT_EQ(Soap(c.unique, une).Valeurs, std::vector<std::string>{c.attendu[1]});
    // L1 is valid and comes first, yet the whole answer must be a fault: the array readers do not
    // return the values read so far.
    parties[0].second = ListeCles({Cle(L1), 4444});
    EXPECT_EQ(Soap(c.tableau, parties).Faute, "La clé de promotion 4444 n'est pas valide.");
  }
  EXPECT_TRUE(Appels().empty());
}

// A promotion made while its base had no default calendar has none (the
// classes of a base whose default calendar came later): its calendar's
// reads fault naming the promotion, with the query's missing-record
// exception; one made once the default calendar exists reads its label.
TEST_F(TPromotionsSvcW, CalendrierAbsentNommeLaPromotion) {
  // These two assertions state what the test rests on: SetUp created the promotions while the base
  // had no default calendar. Were the fixture to add one earlier, the fault rows would no longer
  // test anything.
  ASSERT_EQ(R(L2).NumeroCalendrier, 0u);
  ASSERT_EQ(R(Martin).NumeroCalendrier, 0u);
  TypeCalendrier defaut;
  defaut.Libelle = "Défaut";
  defaut.EstParDefaut = true;
  Racine->XiCalendrier()->Creer(defaut);
  // Created through the interface after the default calendar. The fixture's Creer sets only name
  // and code, so the calendar found later comes from the base's own initialisation and creation.
  const TRetourSoap creee = Soap("CreerPromotion", {{"ANom", "Licence 3"}, {"ACode", "L3"}});
  ASSERT_EQ(creee.Faute, "");
  ASSERT_EQ(creee.Valeurs.size(), 1u);
  const std::string l3 = creee.Valeurs[0];
  const uint32_t cleL3 = static_cast<uint32_t>(std::stoul(l3));
  // Names the promotion by its key and has no server rejection ending, since it concerns a read
  // and no service refused anything.
  const auto sansCalendrier = [&](uint32_t n) { return "La promotion de clé " + C(n) + " n'a pas de calendrier."; };
  struct {
    const char* operation;
    TParties parties;
    std::string faute;
    std::vector<std::string> valeurs;
  } const cas[] = {
      {"CalendrierPromotion", {{"APromotion", l3}}, "", {"Défaut"}},
      {"CalendriersTableauDePromotions", {{"ATableau", ListeCles({cleL3, cleL3})}}, "", {"Défaut", "Défaut"}},
      {"CalendrierPromotion", {{"APromotion", C(L2)}}, sansCalendrier(L2), {}},
      {"CalendriersTableauDePromotions", {{"ATableau", ListeCles({cleL3, Cle(L2)})}}, sansCalendrier(L2), {}},
      // A teacher's key passes the conversion; a teacher has no calendar.
      {"CalendrierPromotion", {{"APromotion", C(Martin)}}, sansCalendrier(Martin), {}},
  };
  // The array rows show both outcomes: the same promotion twice gives two labels, but one
  // promotion without a calendar makes the whole array fault and names that promotion, not the
  // first of the list.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, c.valeurs);
  }
  // Calls the class directly, because a SOAP answer carries only the text of the fault. The type
  // of the exception matters to C++ callers that catch a record that does not exist.
  TSvcWPromotions promotions;
  EXPECT_THROW(promotions.CalendrierPromotion(TKcSvcWClePromotion(Cle(L2))), EExceptionArticleInexistant);
  EXPECT_EQ(Appels(), std::vector<std::string>{"Classe.Creer"});
}

TEST_F(TPromotionsSvcW, SettersCheckTheirValueBeforeAnyCall) {
  const std::string l1 = C(L1);
  // Fixes the starting value so that the row asking for false is a change to the same value, and
  // the row asking for true a real one.
  Changer(L1, [](TypeRessource& r) { r.LiensSelonEleves = false; });
  // The rows run in order on the same promotion and build on each other. Sending colour 255 calls
  // the service the first time and nothing the second; the 7:30 rows work the same way. Moving a
  // row, or inserting one on the same property, can change what the others should expect.
  struct {
    const char *operation, *parametre;
    std::string valeur, faute;
    std::vector<std::string> appels;
  } cas[] = {
      {"ModifierNomPromotion", "ANom", "", "Le nom d'une promotion ne doit pas être vide.", {}},
      {"ModifierNomPromotion", "ANom", "Licence 1 ", "Le nom d'une promotion ne doit pas commencer ni finir par un espace.", {}},
      {"ModifierNomPromotion", "ANom", Repeter("n", 51), "Le nom d'une promotion ne doit pas dépasser 50 caractères.", {}},
      {"ModifierNomPromotion", "ANom", "Licence 1", "", {}},  // unchanged
      {"ModifierNomPromotion", "ANom", "Licence Un", "", {"Ressource.ModifierNom"}},
      {"ModifierCodePromotion", "ACode", " L1", "Le code d'une promotion ne doit pas commencer ni finir par un espace.", {}},
      {"ModifierCodePromotion", "ACode", Repeter("c", 17), "Le code d'une promotion ne doit pas dépasser 16 caractères.", {}},
      {"ModifierCodePromotion", "ACode", "L1", "", {}},
      {"ModifierCodePromotion", "ACode", "l1", "", {"Ressource.ModifierCode"}},  // exact comparison
      {"ModifierCouleurPromotion", "ACouleur", "-1", "Couleur invalide", {}},
      {"ModifierCouleurPromotion", "ACouleur", "255", "", {"Ressource.ModifierCouleurTableau"}},
      {"ModifierCouleurPromotion", "ACouleur", "255", "", {}},
      {"ModifierIdentifiantPromotion", "AIdentifiant", Repeter("u", 81),
       "L'UID-identifiant d'une promotion ne doit pas dépasser 80 caractères.", {}},
      {"ModifierIdentifiantPromotion", "AIdentifiant", Repeter("u", 80), "", {"Ressource.ModifierIdentifiant"}},
      {"ModifierLibelleLongPromotion", "ALibelleLong", Repeter("l", 74),
       "Le libellé long d'une promotion ne doit pas dépasser 73 caractères.", {}},
      {"ModifierLibelleLongPromotion", "ALibelleLong", Repeter("l", 73), "", {"Ressource.ModifierLibelleLong"}},
      {"ModifierLibelleLongPromotion", "ALibelleLong", " libellé ", "", {"Ressource.ModifierLibelleLong"}},
      {"ModifierEMailPromotion", "AEMail", " a@b.fr", "L'e-mail d'une promotion ne doit pas commencer ni finir par un espace.", {}},
      {"ModifierEMailPromotion", "AEMail", "a@b.fr ", "L'e-mail d'une promotion ne doit pas commencer ni finir par un espace.", {}},
      {"ModifierEMailPromotion", "AEMail", Repeter("e", 101), "L'e-mail d'une promotion ne doit pas dépasser 100 caractères.", {}},
      {"ModifierEMailPromotion", "AEMail", "", "", {}},  // unchanged: none yet
      {"ModifierEMailPromotion", "AEMail", Repeter("e", 100), "", {"Ressource.ModifierEmail"}},
      {"ModifierEffectifSaisiPromotion", "AEffectif", "100000", "L'effectif saisi d'une promotion doit être compris entre 0 et 99999.", {}},
      {"ModifierEffectifSaisiPromotion", "AEffectif", "99999", "", {"Ressource.ModifierEffectifSaisi"}},
      {"ModifierMHJPromotion", "AMHJ", "7:30", "", {"Ressource.ModifierMaxHeuresJour"}},
      {"ModifierMHJPromotion", "AMHJ", "7:30", "", {}},
      {"ModifierMHHPromotion", "AMHH", "30:00", "", {"Ressource.ModifierMaxHeuresHebdo"}},
      {"RendreGestionDesLiensAutomatiquePromotion", "AAutomatique", "false", "", {}},
      {"RendreGestionDesLiensAutomatiquePromotion", "AAutomatique", "true", "", {"Classe.ModifierLiensSelonEleves"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " \"" + c.valeur + "\"");
    // Cleared for each row, so the calls compared are those of this row alone. An empty list next
    // to an empty fault means the value was accepted and found unchanged.
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, {{"APromotion", l1}, {c.parametre, c.valeur}}).Faute, c.faute);
    EXPECT_EQ(Appels(), c.appels);
  }
  // The base holds the last accepted value of each property. Comparing it here shows that the
  // refused rows left no trace and that the accepted values reached the record, not only the
  // service.
  EXPECT_EQ(std::string(R(L1).Nom), "Licence Un");
  EXPECT_EQ(std::string(R(L1).Code), "l1");
  EXPECT_EQ(R(L1).Couleur, 255);
  EXPECT_EQ(R(L1).EffectifSaisi, 99999);
  // 7:30 at two places an hour is 15 places, the unit kept in the record. In the same way 30:00
  // becomes the 60 places checked next.
  EXPECT_EQ(R(L1).MaxHeuresJour, 15);
  EXPECT_EQ(R(L1).MaxHeuresHebdo, 60);
  EXPECT_TRUE(R(L1).LiensSelonEleves);
  // The limit was written with a colon and is read with an empty separator, which gives the "h"
  // form: the text typed is not kept, only the number of places.
  EXPECT_EQ(Soap("MHJPromotion", {{"APromotion", l1}, {"ASeparateur", ""}}).Valeurs, std::vector<std::string>{"7h30"});
  // A text that is no hour limit is refused before any call.
  OublierAppels();
  // Only the presence of a fault is required for this text and for the unknown key below; their
  // wording is left open here.
  EXPECT_NE(Soap("ModifierMHJPromotion", {{"APromotion", l1}, {"AMHJ", "sept"}}).Faute, "");
  EXPECT_NE(Soap("ModifierNomPromotion", {{"APromotion", "4444"}, {"ANom", "X"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TPromotionsSvcW, RefusedChangesNameTheKeyAndUnchangedValuesCallNothing) {
  // Every change of the table is refused by name. An unchanged value must nevertheless succeed,
  // which is only possible if the operation compares before it calls.
  Refusees = {"ModifierNom", "ModifierCode", "ModifierCouleurTableau", "ModifierIdentifiant", "ModifierLibelleLong",
              "ModifierEmail", "ModifierEffectifSaisi", "ModifierMaxHeuresJour", "ModifierMaxHeuresHebdo",
              "ModifierLiensSelonEleves"};
  const std::string l2 = C(L2);
  // The common end of the ten sentences: the key of the promotion, then the server rejection. Only
  // the property, with its article, varies from row to row.
  const std::string fin = " de la promotion de clé " + l2 + "." + kRejet;
  // inchange is the value that L2 already has, written as a caller would send it, and nouveau is a
  // value that differs. For the two hour limits the unchanged value is the empty text, which
  // stands for a limit of 0.
  struct {
    const char *operation, *parametre, *inchange, *nouveau, *quoi;
  } cas[] = {
      {"ModifierNomPromotion", "ANom", "Licence 2", "Licence Deux", "le nom"},
      {"ModifierCodePromotion", "ACode", "L2", "L2B", "le code"},
      {"ModifierCouleurPromotion", "ACouleur", "0", "7", "la couleur"},
      {"ModifierIdentifiantPromotion", "AIdentifiant", "", "U-L2", "l'UID-identifiant"},
      {"ModifierLibelleLongPromotion", "ALibelleLong", "", "Licence deuxième année", "le libellé long"},
      {"ModifierEMailPromotion", "AEMail", "", "l2@univ.fr", "l'e-mail"},
      {"ModifierEffectifSaisiPromotion", "AEffectif", "0", "30", "l'effectif saisi"},
      {"ModifierMHJPromotion", "AMHJ", "", "6:00", "le maximum horaire journalier"},
      {"ModifierMHHPromotion", "AMHH", "", "20:00", "le maximum horaire hebdomadaire"},
      {"RendreGestionDesLiensAutomatiquePromotion", "AAutomatique", "false", "true", "la gestion des liens"},
  };
  // Puts L2 in the state that the inchange column describes. If one of these defaults differed,
  // the first request of its row would reach the refusing service and fail.
  Changer(L2, [](TypeRessource& r) {
    r.Couleur = 0;
    r.MaxHeuresJour = 0;
    r.MaxHeuresHebdo = 0;
    r.LiensSelonEleves = false;
  });
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, {{"APromotion", l2}, {c.parametre, c.inchange}}).Faute, "");
    EXPECT_TRUE(Appels().empty());
    EXPECT_EQ(Soap(c.operation, {{"APromotion", l2}, {c.parametre, c.nouveau}}).Faute,
              std::string("Impossible de modifier ") + c.quoi + fin);
    // Exactly one call: the change was really sent to the service, and a refusal is not followed
    // by a second attempt.
    EXPECT_EQ(Appels().size(), 1u);
  }
  // The refusing service wrote nothing, and the operation did not write the name to the base by
  // itself.
  EXPECT_EQ(std::string(R(L2).Nom), "Licence 2");
}

TEST_F(TPromotionsSvcW, LinkManagementNeedsStudentManagement) {
  Changer(L1, [](TypeRessource& r) { r.LiensSelonEleves = false; });
  // Automatic links are derived from the students that promotions share, so they need the
  // management by students. With it off, the request is refused by the interface.
  Racine->ParametresConfiguration()->SetGestionParEleves(false);
  // The sentence is the one of a service refusal, ending included, although no service was
  // reached. The following check on the calls is what tells the two situations apart.
  EXPECT_EQ(Soap("RendreGestionDesLiensAutomatiquePromotion", {{"APromotion", C(L1)}, {"AAutomatique", "true"}}).Faute,
            "Impossible de modifier la gestion des liens de la promotion de clé " + C(L1) + "." + kRejet);
  EXPECT_TRUE(Appels().empty());
  EXPECT_FALSE(R(L1).LiensSelonEleves);
}

TEST_F(TPromotionsSvcW, OwnerOnlyByAnAdministratorOfTheDataServer) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Kept as a reference so that the rights can be changed in mid-test. The session starts without
  // administrator rights.
  TSessionEssai& session = Session();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string l1 = C(L1);
  // Unlike the other refusals this one gives a reason and does not name the key of the promotion.
  // The message below for a refusal by the service does name it.
  const std::string nonAdmin =
      std::string("Impossible de modifier le propriétaire de la promotion : Opération autorisée seulement pour un "
                  "administrateur") +
      kRejet;
  // The user named does not exist, yet the fault is about the rights: these are checked first, so
  // a caller without them learns nothing about which users exist.
  EXPECT_EQ(Soap("ModifierProprietairePromotion", {{"APromotion", l1}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            nonAdmin);
  // The same request is sent again with the rights, and now the unknown user is what is reported,
  // without the server rejection ending.
  session.Administrateur = true;
  EXPECT_EQ(Soap("ModifierProprietairePromotion", {{"APromotion", l1}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            "L'utilisateur Inconnu X est inconnu.");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierProprietairePromotion", {{"APromotion", l1}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  // The record stores the number of the user, found from the last and first names given in the
  // request.
  EXPECT_EQ(R(L1).Proprietaire, durand);
  EXPECT_EQ(Soap("ProprietairePromotion", {{"APromotion", l1}}).Valeurs, std::vector<std::string>{"Durand Paul"});
  // The same owner again. The answer is not examined; the next line shows the effect: one call in
  // all, so the repeated value was recognised as unchanged.
  Soap("ModifierProprietairePromotion", {{"APromotion", l1}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}});
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierProprio"});
  Refusees = {"ModifierProprio"};
  // Sent for L2, which does not have this owner yet. For L1 the value would be unchanged and the
  // refusing service would not be called.
  EXPECT_EQ(Soap("ModifierProprietairePromotion", {{"APromotion", C(L2)}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "Impossible de modifier le propriétaire de la promotion de clé " + C(L2) + "." + kRejet);
  // The session is still an administrator, but for server 1 alone. The right is asked for the
  // current server at each request, so the change of server takes it away, even for an owner that
  // would be unchanged.
  SetIdentServeurDonneesCourant(7);
  EXPECT_EQ(Soap("ModifierProprietairePromotion", {{"APromotion", l1}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            nonAdmin);
}

TEST_F(TPromotionsSvcW, ComputedHeadCountsOverTheYearOrAtADate) {
  // The counts are read from this cache, which has to exist before the requests. An assertion is
  // used since nothing after it would make sense without it.
  ASSERT_NE(TCacheEffectifCalcule::Creer(nullptr, Racine.get(), nullptr), nullptr);
  const uint32_t alice = Eleve("Alice"), bruno = Eleve("Bruno");
  const TDateTime debut = Racine->ParametresTemps()->GetPremiereDate();
  // Alice all year in L1; Bruno in L1 for the first three weeks only.
  Membre(alice, L1);
  // Day 20 is the last of the first 21 days, counting the first date as day 0. The entry is left
  // open.
  Membre(bruno, L1, TDateTime(), TDateTime(debut.Valeur() + 20));
  // The memberships were written straight to the base after the cache was created, so it is
  // rebuilt before being read.
  GetCacheEffectifCalcule(Racine.get())->ReconstruireTout();
  // Without a date, a student counts once they belong to the promotion at some time of the year:
  // Bruno is included although he leaves. L2 has no member and gives 0, not a fault.
  EXPECT_EQ(Soap("NombresEtudiantsTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}}).Valeurs,
            (std::vector<std::string>{"2", "0"}));
  // Day 2 falls within Bruno's stay, so both are counted. The date is sent as year, month and day,
  // without a time.
  EXPECT_EQ(Soap("NombreEtudiantsPromotionALaDate", {{"APromotion", C(L1)}, {"ADate", FormatDateTime("yyyy-mm-dd", TDateTime(debut.Valeur() + 2))}}).Valeurs,
            std::vector<std::string>{"2"});
  // Day 60 is past Bruno's exit on day 20, which leaves Alice alone. Together with the previous
  // check this shows that the date selects members and does not just return the yearly count.
  EXPECT_EQ(Soap("NombresEtudiantsTableauDePromotionsALaDate",
                 {{"ATableau", ListeCles({Cle(L1)})}, {"ADate", FormatDateTime("yyyy-mm-dd", TDateTime(debut.Valeur() + 60))}})
                .Valeurs,
            std::vector<std::string>{"1"});
}

// ---------------------------------------------------------------------------
// Curricula

TEST_F(TPromotionsSvcW, CurriculaForTheYearOrAPeriodOfThePromotionsCalendar) {
  TypeCalendrier cal;
  cal.Libelle = "Semestres";
  const uint32_t calendrier = Racine->XiCalendrier()->Creer(cal);
  // The same variable serves for both periods; only label and rank change between the two
  // creations. The rank in Ordre is what callers send as the period.
  TypePeriode p;
  p.NumeroCalendrier = calendrier;
  p.Libelle = "S1";
  p.Ordre = 1;
  const uint32_t s1 = Racine->XiPeriode()->Creer(p);
  p.Libelle = "S2";
  p.Ordre = 2;
  const uint32_t s2 = Racine->XiPeriode()->Creer(p);
  // Only L1 receives the calendar. L2 keeps none with these periods, which one of the refused
  // cases below needs.
  Changer(L1, [&](TypeRessource& r) { r.NumeroCalendrier = calendrier; });
  TypeCursus c;
  c.Libelle = "Informatique";
  const uint32_t info = Racine->XiCursus()->Creer(c);
  c.Libelle = "Mathématiques";
  const uint32_t maths = Racine->XiCursus()->Creer(c);
  const std::string cleInfo = std::to_string(Racine->XiCursus()->IdentDeNumero(info));
  const std::string cleMaths = std::to_string(Racine->XiCursus()->IdentDeNumero(maths));
  std::vector<std::vector<uint32_t>> affectations;  // resource, curriculum, period
  // Notes the three numbers, then writes the assignment to the base so that the reads that follow
  // can see it. It captures locals of this test by reference and is only called while the test
  // runs.
  Cursus->Comportements["AffecterUnCursusALaRessource"] = [&](const TAppel& a) {
    affectations.push_back({a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<uint32_t>("ANumeroCursus"),
                            a.Valeur<uint32_t>("ANumeroPeriode")});
    TypeRessourceCursus rc;
    rc.NumeroRessource = affectations.back()[0];
    rc.NumeroCursus = affectations.back()[1];
    rc.NumeroPeriode = affectations.back()[2];
    Racine->XiRessourceCursus()->Creer(rc);
  };
  const std::string l1 = C(L1);
  auto affecter = [&](const std::string& promotion, const std::string& cursus, const std::string& periode) {
    return Soap("AffecterCursusPourLaPeriodeALaPromotion",
                {{"APromotion", promotion}, {"ACursus", cursus}, {"APeriode", periode}})
        .Faute;
  };
  // Period 0 means the whole year and is passed on as 0. Any other value is a rank in the
  // promotion's calendar: "2" reaches the service as the record number of S2.
  EXPECT_EQ(affecter(l1, cleMaths, "0"), "");
  EXPECT_EQ(affecter(l1, cleInfo, "2"), "");
  EXPECT_EQ(affecter(l1, cleInfo, "1"), "");
  // The period column holds record numbers s2 and s1, not the ranks 2 and 1 that were sent: the
  // interface translated them through the calendar of L1.
  EXPECT_EQ(affectations, (std::vector<std::vector<uint32_t>>{{L1, maths, 0}, {L1, info, s2}, {L1, info, s1}}));
  // By curriculum, then period; a curriculum once per period.
  EXPECT_EQ(Soap("TableauCursusDePromotion", {{"APromotion", l1}}).Valeurs,
            (std::vector<std::string>{cleInfo, cleInfo, cleMaths}));
  // L2 was assigned nothing, and the answer is an empty array, not a fault.
  EXPECT_EQ(Soap("TableauCursusDePromotion", {{"APromotion", C(L2)}}).Valeurs, std::vector<std::string>{""});

  // Builds the expected sentence for L1 from the texts sent, so the period appears as the rank
  // given by the caller, even when no such period exists.
  const auto refus = [&](const std::string& cursus, const std::string& periode) {
    return "Impossible d'affecter le cursus de clé " + cursus + " à la promotion de clé " + l1 + " pour la " +
           periode + " période." + kRejet;
  };
  // Four requests that must stop before the service. The first three give the sentence of a failed
  // assignment; the unknown promotion alone is reported by the sentence about its key, without the
  // server rejection ending.
  struct {
    std::string promotion, cursus, periode, faute;
  } cas[] = {
      {l1, "7777", "0", refus("7777", "0")},  // unknown curriculum: the assignment message
      {l1, cleInfo, "3", refus(cleInfo, "3")},  // the calendar has no third period
      {C(L2), cleInfo, "1", "Impossible d'affecter le cursus de clé " + cleInfo + " à la promotion de clé " + C(L2) +
                                " pour la 1 période." + kRejet},  // L2 has no such calendar
      {"8888", cleInfo, "0", "La clé de promotion 8888 n'est pas valide."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.promotion + " " + k.cursus + " " + k.periode);
    OublierAppels();
    EXPECT_EQ(affecter(k.promotion, k.cursus, k.periode), k.faute);
    EXPECT_TRUE(Appels().empty());
  }
  Cursus->Comportements["AffecterUnCursusALaRessource"] = [](const TAppel&) { throw Exception(kRefusService); };
  // A refusal by the service gives the same sentence as an unknown curriculum, so the caller
  // cannot tell them apart by the text. The pair differs from the earlier ones, as L1 has this
  // curriculum for S1 and S2 only.
  EXPECT_EQ(affecter(l1, cleInfo, "0"), refus(cleInfo, "0"));
}

TEST_F(TPromotionsSvcW, RemovalsOfCurriculaRejectEveryFailure) {
  TypeCursus c;
  c.Libelle = "Informatique";
  const uint32_t info = Racine->XiCursus()->Creer(c);
  const std::string cleInfo = std::to_string(Racine->XiCursus()->IdentDeNumero(info));
  const std::string l1 = C(L1);
  std::vector<std::vector<uint32_t>> tableaux;
  // Two ways to fail: exception makes the service throw, and echec lets the call return with a
  // result that reports resources not treated. Both must end as a fault for the caller.
  bool echec = false, exception = false;
  // Both array operations share one behaviour. It reads the two flags when called, so the tests
  // below switch between success and failure without programming it again.
  for (const char* op : {"EnleverCursusAuxRessourcesTableau", "EnleverTousLesCursusAuTableau"})
    Cursus->Comportements[op] = [&](const TAppel& a) {
      if (exception) throw Exception(kRefusService);
      tableaux.push_back(a.Tableau("ATableauRessources"));
      // The call itself succeeds here: only the answered result says that the numbers received
      // were not treated. An operation that watched for exceptions alone would take this for a
      // success.
      if (echec) a.Repondre(essai_traitements::ResultatTableau(0, tableaux.back()));
    };
  Cursus->Comportements["EnleverTousLesCursusDeLaRessource"] = [&](const TAppel&) {
    if (exception) throw Exception(kRefusService);
  };
  struct {
    const char* operation;
    TParties parties;
    std::string message;
  } cas[] = {
      {"EnleverCursusPromotion", {{"APromotion", l1}, {"ACursus", cleInfo}},
       "Impossible d'enlever le cursus de clé " + cleInfo + " de la promotion de clé " + l1 + "."},
      {"EnleverCursusTableauPromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}, {"ACursus", cleInfo}},
       "Impossible d'enlever le cursus de clé " + cleInfo + " à certaines promotions."},
      {"EnleverTousLesCursusPromotion", {{"APromotion", l1}},
       "Impossible d'enlever tous les cursus de la promotion de clé " + l1 + "."},
      {"EnleverTousLesCursusTableauPromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}},
       "Impossible d'enlever tous les cursus à certaines promotions."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.operation);
    // Each row first runs with both flags down, to show that the request is valid, and then with
    // the exception. The fault is thus due to the service and not to the parameters.
    echec = exception = false;
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, "");
    exception = true;
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, k.message + kRejet);
  }
  // A result reporting a failure (the array services go on with the others).
  exception = false;
  echec = true;
  EXPECT_EQ(Soap("EnleverCursusTableauPromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}, {"ACursus", cleInfo}}).Faute,
            "Impossible d'enlever le cursus de clé " + cleInfo + " à certaines promotions." + kRejet);
  // Both promotions were sent in one call, in the order given. The sentence speaks of "certaines
  // promotions" and does not name them.
  EXPECT_EQ(tableaux.back(), (std::vector<uint32_t>{L1, L2}));
  // Unknown keys inside the guard give the operation's message.
  echec = false;
  OublierAppels();
  // The unknown promotion is reported by the sentence of the removal, with its key in it. The
  // assignment of a curriculum behaves differently: there an unknown promotion gives the sentence
  // about an invalid key.
  EXPECT_EQ(Soap("EnleverCursusPromotion", {{"APromotion", "8888"}, {"ACursus", cleInfo}}).Faute,
            "Impossible d'enlever le cursus de clé " + cleInfo + " de la promotion de clé 8888." + kRejet);
  // The same holds for an unknown curriculum with valid promotions. The explicit std::string is
  // required, since the two texts on either side of the plus sign would otherwise be plain
  // character arrays.
  EXPECT_EQ(Soap("EnleverCursusTableauPromotions", {{"ATableau", ListeCles({Cle(L1)})}, {"ACursus", "9999"}}).Faute,
            "Impossible d'enlever le cursus de clé 9999 à certaines promotions." + std::string(kRejet));
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Personalised subjects, cost and durations

TEST_F(TPromotionsSvcW, PersonalisedSubjectsWithoutPersonalisationAnswerThemselves) {
  // No relation links these subjects to L1, so each read has to fall back on the subject asked
  // for.
  const uint32_t algebre = Matiere("Algèbre"), analyse = Matiere("Analyse");
  const std::string cleAlgebre = CleMatiere(algebre), cleAnalyse = CleMatiere(analyse);
  EXPECT_EQ(Soap("PersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cleAlgebre}}).Valeurs,
            std::vector<std::string>{cleAlgebre});
  // The answers follow the order of the request, analysis first, although algebra has the lower
  // record number.
  EXPECT_EQ(Soap("PersonnalisationTableauDeMatieresPromotion", {{"APromotion", C(L1)}, {"ATableau", ListeCles({Racine->XiMatiere()->IdentDeNumero(analyse), Racine->XiMatiere()->IdentDeNumero(algebre)})}}).Valeurs,
            (std::vector<std::string>{cleAnalyse, cleAlgebre}));
  // This list holds only subjects that are personalised, so it is empty here even though the reads
  // above give an answer for each subject.
  EXPECT_EQ(Soap("TableauDeMatierePersonnaliseePromotion", {{"APromotion", C(L1)}}).Valeurs, std::vector<std::string>{""});
  EXPECT_EQ(Soap("PersonnalisationMatiereTableauDePromotions", {{"ATableau", ListeCles({Cle(L1)})}, {"AMatiere", "5555"}}).Faute,
            "La clé de matière 5555 n'est pas valide.");
  // The subject itself: nothing to remove, nothing called.
  EXPECT_EQ(Soap("ModifierPersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cleAlgebre}, {"AMatierePerso", cleAlgebre}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  Refusees = {"ModifierMatierePersoDuTableau"};
  Ressources->Comportements["ModifierMatierePersoDuTableau"] = [](const TAppel&) { throw Exception(kRefusService); };
  // The subject differs from its replacement, so the service is called this time and refuses. The
  // sentence names three keys and has one blank between its full stop and the rejection text,
  // which the comparison includes.
  EXPECT_EQ(Soap("ModifierPersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cleAlgebre}, {"AMatierePerso", cleAnalyse}}).Faute,
            "Impossible de personnaliser la matière de clé " + cleAlgebre + " par la matière de clé " + cleAnalyse +
                " pour la promotion de clé " + C(L1) + ". " + kRejet);
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierMatierePersoDuTableau"});
}

TEST_F(TPromotionsSvcW, PersonalisedSubjectsAndTheirRemoval) {
  const uint32_t algebre = Matiere("Algèbre"), analyse = Matiere("Analyse"), geometrie = Matiere("Géométrie");
  auto cle = [&](uint32_t matiere) { return CleMatiere(matiere); };
  // Writes the relation straight to the base for L1. A personal subject of 0 means that the
  // promotion has the subject but shows it as itself.
  auto relation = [&](uint32_t matiere, uint32_t perso) {
    TypeRelationRessourceMatiere r;
    r.GenreRessource = TypeGenreRessource::Classe;
    r.NumeroRessource = L1;
    r.NumeroMatiere = matiere;
    r.NumeroMatierePerso = perso;
    return Racine->XiRelationRessourceMatiere()->Creer(r);
  };
  // L1 has algebra without personal subject, analysis shown as geometry.
  relation(algebre, 0);
  relation(analyse, geometrie);
  // Two routes to the same answer: L1 has a relation whose personal subject is 0, L2 has no
  // relation at all. Both give the subject itself and never the key of record 0.
  EXPECT_EQ(Soap("PersonnalisationMatiereTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}, {"AMatiere", cle(algebre)}}).Valeurs,
            (std::vector<std::string>{cle(algebre), cle(algebre)}));
  // Analysis is shown as geometry in L1 only, so one request gives two different answers, in the
  // order of the promotions.
  EXPECT_EQ(Soap("PersonnalisationMatiereTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L2)})}, {"AMatiere", cle(analyse)}}).Valeurs,
            (std::vector<std::string>{cle(geometrie), cle(analyse)}));
  // The key returned is that of the original subject, analysis, and not of geometry. Algebra is
  // left out because its relation has no personal subject.
  EXPECT_EQ(Soap("TableauDeMatierePersonnaliseePromotion", {{"APromotion", C(L1)}}).Valeurs, std::vector<std::string>{cle(analyse)});
  std::vector<std::pair<uint32_t, uint32_t>> demandes;  // subject, personal subject
  Ressources->Comportements["ModifierMatierePersoDuTableau"] = [&](const TAppel& a) {
    // The request is noted but not applied to the base. The next calls therefore still see the
    // relations created at the start.
    demandes.emplace_back(a.Valeur<uint32_t>("ANumeroMatiere"), a.Valeur<uint32_t>("ANumeroMatierePerso"));
  };
  // Already so: nothing called.
  EXPECT_EQ(Soap("ModifierPersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cle(analyse)}, {"AMatierePerso", cle(geometrie)}}).Faute, "");
  EXPECT_TRUE(demandes.empty());
  // The subject itself removes the personalisation: 0 to the treatment.
  EXPECT_EQ(Soap("ModifierPersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cle(analyse)}, {"AMatierePerso", cle(analyse)}}).Faute, "");
  // Algebra starts with a personal subject of 0, so giving it geometry is a real change and must
  // be sent.
  EXPECT_EQ(Soap("ModifierPersonnalisationMatierePromotion", {{"APromotion", C(L1)}, {"AMatiere", cle(algebre)}, {"AMatierePerso", cle(geometrie)}}).Faute, "");
  // Two requests in all, as record numbers. Removing the personalisation of analysis sends 0 and
  // not the number of analysis; the first request, already true in the base, is absent.
  EXPECT_EQ(demandes, (std::vector<std::pair<uint32_t, uint32_t>>{{analyse, 0}, {algebre, geometrie}}));
}

TEST_F(TPromotionsSvcW, WeeksOfCostAndDurationsAreCheckedForEachPromotion) {
  // Week 1 is valid and 53 is not, so one bad week is enough to reject the whole period.
  const std::string semaine53 = Semaines({1, 53});
  const std::string message = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
  for (const char* operation : {"CoutsTableauDePromotions", "DureesCoursTableauDePromotions"}) {
    SCOPED_TRACE(operation);
    // Starts with an empty array of promotions, kept at index 0 so that it can be replaced below
    // while the other parameters stay the same.
    TParties parties{{"ATableau", "[]"}, {"ADomaine", semaine53}, {"AAvecCoursNonPlace", "true"},
                     {"AAvecCoursNonPlacable", "false"}, {"AAvecJoursFerie", "false"}};
    const TRetourSoap vide = Soap(operation, parties);
    // No fault despite week 53: the weeks are checked while treating each promotion, and there is
    // none. Checking them once at the start would change this answer.
    EXPECT_EQ(vide.Faute, "");
    EXPECT_EQ(vide.Valeurs, std::vector<std::string>{""});
    parties[0].second = ListeCles({Cle(L1)});
    // With one promotion in the array, the same weeks now give the fault.
    EXPECT_EQ(Soap(operation, parties).Faute, message);
  }
  EXPECT_EQ(Soap("DureesDisponiblesTableauDePromotions", {{"ATableau", "[]"}, {"ADomaine", semaine53}, {"AAvecJoursFerie", "true"}}).Valeurs,
            std::vector<std::string>{""});
  EXPECT_EQ(Soap("DureeDisponiblePromotion", {{"APromotion", C(L1)}, {"ADomaine", semaine53}, {"AAvecJoursFerie", "true"}}).Faute,
            message);
}

// A placed course of weeks 1 and 2 that L1 attends on week 1 only, with a
// room at 12 an hour and Martin at 40 an hour: L1's cost is both hourly
// costs over the course's hours of week 1, nothing over week 2.
TEST_F(TPromotionsSvcW, CostOfAPromotionIsItsCoursesRoomAndTeacherOverItsWeeks) {
  // The cache of teachers' sessions must exist before the costs are asked for. It is created
  // before the course, so it is not built from data already there.
  ASSERT_NE(TCacheSeancesProfesseur::Creer(Racine.get()), nullptr);
  // An hourly cost is a record of its own: the resource keeps its number, not its value. Each call
  // creates a new one.
  const auto coutHoraire = [&](double valeur) {
    TypeCoutHoraire c{0, valeur};
    return Racine->XiCoutHoraire()->Creer(c);
  };
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S1", "S1");
  Changer(salle, [&](TypeRessource& r) { r.CoutHoraire = coutHoraire(12); });
  Changer(Martin, [&](TypeRessource& r) { r.CoutHoraire = coutHoraire(40); });
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  TypeDomaine deux;
  deux.AjouterSemaine(1);
  deux.AjouterSemaine(2);
  // The course is placed, and the requests below leave out both unplaced and unplaceable courses,
  // so this state is what makes it count.
  c.Etat = TypeEtatCours::Pose;
  c.Place = 2;
  // A length in places, not in hours. At two places an hour this course lasts 1.5 hours.
  c.Duree = 3;
  c.DomaineCours = c.DomainePotentiel = deux;
  // Kept equal to the number of weeks in the domain set just above.
  c.NombreSemaines = 2;
  const uint32_t cours = Racine->XiCours()->Creer(c);
  TypeDomaine une;
  une.AjouterSemaine(1);
  essai_placement::CreerRelationCours(*Racine, cours, salle, deux, 1);
  essai_placement::CreerRelationCours(*Racine, cours, Martin, deux, 1);
  // L1 attends week 1 alone, while the course, the room and the teacher have weeks 1 and 2. This
  // gap is what shows that the cost follows the promotion's weeks and not those of the course.
  essai_placement::CreerRelationCours(*Racine, cours, L1, une, 1);
  const int32_t parHeure = Racine->ParametresTemps()->GetPlacesParHeure();
  // Guards the division below: a configuration without places per hour stops the test here instead
  // of giving an infinite expected value.
  ASSERT_GT(parHeure, 0);
  const double heures = 3.0 / parHeure;

  const auto parties = [](const std::string& cle, const std::string& semaines) {
    // The text itself chooses the parameter: one that begins with a bracket is a list from
    // ListeCles and goes to ATableau, any other is a single key for APromotion. It must not be
    // empty, as its first character is read.
    return TParties{{cle.front() == '[' ? "ATableau" : "APromotion", cle}, {"ADomaine", semaines},
                    {"AAvecCoursNonPlace", "false"}, {"AAvecCoursNonPlacable", "false"}, {"AAvecJoursFerie", "true"}};
  };
  const auto nombre = [](const TRetourSoap& r) {
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs.size(), 1u);
    // The -1 keeps the comparison meaningful when the answer is empty: no expected cost or
    // duration is negative, so the test fails without reading a value that is not there.
    return r.Valeurs.empty() ? -1.0 : std::stod(r.Valeurs[0]);
  };
  const std::string annee = Semaines({1, 2, 3, 4});
  // Room and teacher add up to 52 an hour over one week of the course: with 1.5 hours this makes
  // 78. Weeks 2 to 4 are in the period asked for but add nothing, since L1 attends week 1 only.
  EXPECT_NEAR(nombre(Soap("CoutPromotion", parties(C(L1), annee))), (12 + 40) * heures, 1e-9);
  // The course does take place in week 2, with its room and teacher, but without L1: nothing is
  // charged to the promotion.
  EXPECT_NEAR(nombre(Soap("CoutPromotion", parties(C(L1), Semaines({2})))), 0, 1e-9);
  // Durations are answered in days, hence the division by 24: 1.5 hours give 0.0625.
  EXPECT_NEAR(nombre(Soap("DureeCoursPromotion", parties(C(L1), annee))), heures / 24, 1e-9);
  // L2 comes first to show that the answers follow the order given and that a promotion without a
  // course costs 0 and does not shift the others.
  const TRetourSoap tableau = Soap("CoutsTableauDePromotions", parties(ListeCles({Cle(L2), Cle(L1)}), annee));
  ASSERT_EQ(tableau.Faute, "");
  ASSERT_EQ(tableau.Valeurs.size(), 2u);
  EXPECT_NEAR(std::stod(tableau.Valeurs[0]), 0, 1e-9);
  EXPECT_NEAR(std::stod(tableau.Valeurs[1]), (12 + 40) * heures, 1e-9);
}

// ---------------------------------------------------------------------------
// Links, students in common, groupings and courses

TEST_F(TPromotionsSvcW, ManualAndAutomaticLinksBetweenPromotions) {
  // Automatic links need both settings: management by students, and links between different
  // classes through their students. Without them the shared students below would create no link.
  Racine->ParametresConfiguration()->SetGestionParEleves(true);
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(true);
  // L1 and L2 share Alice and Bruno (automatic link); L1 and M1 are linked by
  // hand; no TD or option is linked.
  const uint32_t bruno = Eleve("Bruno"), alice = Eleve("Alice");
  for (uint32_t r : {L1, L2}) {
    Membre(alice, r);
    Membre(bruno, r);
  }
  Changer(L1, [](TypeRessource& r) { r.LiensSelonEleves = true; });
  Changer(L2, [](TypeRessource& r) { r.LiensSelonEleves = true; });
  TypeLiensPartie lien;
  Racine->XiLiensPartie()->InitialiserArticle(lien);
  // The pair is stored as M1, L1. The checks below ask for it both ways round, as a link has no
  // direction.
  lien.NumeroRessource1 = M1;
  lien.NumeroRessource2 = L1;
  Racine->XiLiensPartie()->Creer(lien);
  // Created after the settings, memberships and manual link, so that all of them are there when it
  // is built.
  TCacheLiens* cache = TCacheLiens::Creer(nullptr, nullptr, nullptr, Racine.get());
  ASSERT_NE(cache, nullptr);
  const std::string l1 = C(L1), l2 = C(L2), m1 = C(M1);

  struct {
    const char* operation;
    std::string p1, p2;
    const char* attendu;
  } tests[] = {
      {"PromotionsSontLiees", l1, l2, "true"},      {"PromotionsSontLiees", m1, l1, "true"},
      {"PromotionsSontLiees", m1, l2, "false"},     {"PromotionsSontLieesManuel", l1, m1, "true"},
      {"PromotionsSontLieesManuel", l1, l2, "false"},
  };
  for (const auto& k : tests) {
    SCOPED_TRACE(std::string(k.operation) + " " + k.p1 + " " + k.p2);
    EXPECT_EQ(Soap(k.operation, {{"APromotion1", k.p1}, {"APromotion2", k.p2}}).Valeurs, std::vector<std::string>{k.attendu});
  }
  // Alice and Bruno have open memberships in both promotions, so the automatic link holds in any
  // weeks of the year.
  EXPECT_EQ(Soap("PromotionsSontLieesAutoSurLeDomaine", {{"APromotion1", l1}, {"APromotion2", l2}, {"ADomaine", Semaines({1, 2})}}).Valeurs,
            std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("PromotionsSontLieesAutoSurLeDomaine", {{"APromotion1", l1}, {"APromotion2", l2}, {"ADomaine", Semaines({53})}}).Faute,
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");

  // Linked lists: the cache's order, the genres kept.
  EXPECT_EQ(Soap("PromotionsLieesALaPromotion", {{"APromotion", l1}}).Valeurs, (std::vector<std::string>{l2, m1}));
  // The previous list holds both kinds of link; this one keeps only the link made by hand, and L2,
  // linked by its students, is absent.
  EXPECT_EQ(Soap("PromotionsLieesManuelALaPromotion", {{"APromotion", l1}}).Valeurs, std::vector<std::string>{m1});
  // Limited to automatic links: M1 does not appear although it is linked to L1 by hand.
  EXPECT_EQ(Soap("PromotionsLieesAutoALaPromotionSurLeDomaine", {{"APromotion", l1}, {"ADomaine", Semaines({3})}}).Valeurs,
            std::vector<std::string>{l2});
  EXPECT_EQ(Soap("TDOptionsLiesALaPromotion", {{"APromotion", l1}}).Valeurs, std::vector<std::string>{""});
  // Week 53 faults only when a linked resource of the kept genres exists.
  EXPECT_EQ(Soap("TDOptionsLiesAutoALaPromotionSurLeDomaine", {{"APromotion", l1}, {"ADomaine", Semaines({53})}}).Faute, "");
  // Here L2 is a linked promotion to examine, so week 53 is checked and rejected. The request just
  // above, for TD and options, had nothing to examine.
  EXPECT_EQ(Soap("PromotionsLieesAutoALaPromotionSurLeDomaine", {{"APromotion", l1}, {"ADomaine", Semaines({53})}}).Faute,
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  // Students in common, ascending.
  const std::vector<std::string> communs{std::to_string(Racine->XiEleve()->IdentDeNumero(bruno)),
                                         std::to_string(Racine->XiEleve()->IdentDeNumero(alice))};
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotions", {{"APromotion1", l2}, {"APromotion2", l1}}).Valeurs, communs);
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotionsSurLeDomaine", {{"APromotion1", l2}, {"APromotion2", l1}, {"ADomaine", Semaines({5})}}).Valeurs,
            communs);
  // L1 and M1 are linked by hand but share no student: the list looks at memberships and not at
  // links.
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotions", {{"APromotion1", l1}, {"APromotion2", m1}}).Valeurs, std::vector<std::string>{""});
  // Intervals of the automatic link as dates.
  const TRetourSoap intervalles = Soap("IntervallesValiditeDuLienAutoEntrePromotions", {{"APromotion1", l1}, {"APromotion2", l2}});
  EXPECT_EQ(intervalles.Faute, "");
  // Only the presence of intervals is checked here. Their dates, merging and order are the subject
  // of the next test.
  EXPECT_FALSE(intervalles.Valeurs.empty());

  // Manual links: an existing one answers False; removing an automatic-only link too.
  Ressources->Comportements["AjouterLien"] = [&](const TAppel& a) {
    TypeLiensPartie l;
    Racine->XiLiensPartie()->InitialiserArticle(l);
    l.NumeroRessource1 = a.Valeur<uint32_t>("ANumeroRessource1");
    l.NumeroRessource2 = a.Valeur<uint32_t>("ANumeroRessource2");
    a.Valeur<uint32_t>("ANumeroCree") = Racine->XiLiensPartie()->Creer(l);
    // Announces the new link as the data server's broadcast would. The link cache was built before
    // this record, and the reversed request below expects the link to be known.
    Racine->Publisher()->NotifierTable(Racine->XiLiensPartie(), cNotifApresCreation, a.Valeur<uint32_t>("ANumeroCree"), nullptr);
  };
  OublierAppels();
  // The answer tells whether something was changed. The manual link exists already, so it is
  // false, and nothing is sent to the service.
  EXPECT_EQ(Soap("AjouterLienEntrePromotions", {{"APromotion1", l1}, {"APromotion2", m1}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("AjouterLienEntrePromotions", {{"APromotion1", l2}, {"APromotion2", m1}}).Valeurs, std::vector<std::string>{"true"});
  // The same two promotions in the other order: the link added just above is recognised, so no
  // second one is created. The call list below still holds a single addition.
  EXPECT_EQ(Soap("AjouterLienEntrePromotions", {{"APromotion1", m1}, {"APromotion2", l2}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.AjouterLien"});
  // L1 and L2 are linked by shared students only. There is no manual link to remove, so the answer
  // is false and the service is left alone.
  EXPECT_EQ(Soap("EnleverLienEntrePromotions", {{"APromotion1", l1}, {"APromotion2", l2}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.AjouterLien"});
  Ressources->Comportements["SupprimerLien"] = [](const TAppel&) { throw Exception(kRefusService); };
  // A refusal by the service becomes the answer false and not a fault, unlike the changes of
  // properties. A caller must therefore read the answer to know whether the link was removed.
  EXPECT_EQ(Soap("EnleverLienEntrePromotions", {{"APromotion1", m1}, {"APromotion2", l1}}).Valeurs, std::vector<std::string>{"false"});
  Ressources->Comportements["SupprimerLien"] = [](const TAppel&) {};
  // The behaviour does nothing and the answer is true: it rests on the service having accepted the
  // call, not on the base being read again.
  EXPECT_EQ(Soap("EnleverLienEntrePromotions", {{"APromotion1", m1}, {"APromotion2", l1}}).Valeurs, std::vector<std::string>{"true"});
}

// The automatic link's intervals are the spans where the two promotions
// share a student, overlapping spans merged, in date order, each bound the
// day it names.
TEST_F(TPromotionsSvcW, IntervalsOfTheAutomaticLinkDateByDate) {
  Racine->ParametresConfiguration()->SetGestionParEleves(true);
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(true);
  Changer(L1, [](TypeRessource& r) { r.LiensSelonEleves = true; });
  Changer(L2, [](TypeRessource& r) { r.LiensSelonEleves = true; });
  const double d = Racine->ParametresTemps()->GetPremiereDate().Valeur();
  // Day n counted from the first date of the year, day 0. Memberships and expected dates both use
  // it, so the test does not depend on the year configured.
  const auto jour = [&](int n) { return TDateTime(d + n); };
  // Alice in both from day 20 to day 30; Claire from day 25 to day 35
  // (merged with Alice's span); Bruno from day 100 to day 120.
  const uint32_t alice = Eleve("Alice"), claire = Eleve("Claire"), bruno = Eleve("Bruno");
  Membre(alice, L1, jour(10), jour(30));
  // With the line above, Alice is in both promotions where her two stays overlap: from the later
  // entry, day 20, to the earlier exit, day 30.
  Membre(alice, L2, jour(20), jour(40));
  Membre(claire, L1, jour(25), jour(35));
  // No dates on this side, so Claire's span is that of her stay in L1, day 25 to day 35. It starts
  // before Alice's ends and extends it to day 35.
  Membre(claire, L2);
  Membre(bruno, L1, jour(100));
  // One side has only an entry and the other only an exit. The overlap takes its bounds from both:
  // day 100 to day 120.
  Membre(bruno, L2, TDateTime(), jour(120));
  // M1 shares no student with L1.
  Membre(Eleve("Denis"), M1);
  // Created once all memberships are written, since they are put in the base without any
  // notification.
  ASSERT_NE(TCacheLiens::Creer(nullptr, nullptr, nullptr, Racine.get()), nullptr);

  const auto date = [&](int n) { return FormatDateTime("yyyy-mm-dd", jour(n)); };
  // Three students give two intervals: days 20 to 30 and 25 to 35 merge into 20 to 35, while 100
  // to 120 stands apart. Both bounds are the named days themselves, with no day added at the end.
  const std::vector<std::vector<std::string>> attendus{{date(20), date(35)}, {date(100), date(120)}};
  // Asked in both orders, because the overlap must not depend on which promotion is given first.
  for (const auto& [p1, p2] : {std::pair{L1, L2}, std::pair{L2, L1}}) {
    const TRetourSoap r = Soap("IntervallesValiditeDuLienAutoEntrePromotions", {{"APromotion1", C(p1)}, {"APromotion2", C(p2)}});
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Champs, attendus);
  }
  const TRetourSoap aucun = Soap("IntervallesValiditeDuLienAutoEntrePromotions", {{"APromotion1", C(L1)}, {"APromotion2", C(M1)}});
  EXPECT_EQ(aucun.Faute, "");
  // No interval gives an empty array: one empty value by the helper's convention, and no element
  // whose fields could be read.
  EXPECT_EQ(aucun.Valeurs, std::vector<std::string>{""});
  EXPECT_TRUE(aucun.Champs.empty());
}

TEST_F(TPromotionsSvcW, GroupingsOfAPromotion) {
  const uint32_t g = Creer(TypeGenreRessource::Groupe, "Tronc commun", "TC");
  const std::string cleG = C(g), l1 = C(L1);
  // Applies the addition to the base, since the second identical request and the reads below have
  // to find the relation. The genre of the component is taken from its record, so the teacher
  // added later is stored as a teacher.
  Groupes->Comportements["AjouterComposante"] = [&](const TAppel& a) {
    TypeRelationRessources rel;
    Racine->XiRelationRessources()->InitialiserArticle(rel);
    rel.GenreRessource1 = TypeGenreRessource::Groupe;
    rel.NumeroRessource1 = a.Valeur<uint32_t>("ANumeroGroupe");
    rel.GenreRessource2 = R(a.Valeur<uint32_t>("ANumeroRessource")).Genre;
    rel.NumeroRessource2 = a.Valeur<uint32_t>("ANumeroRessource");
    Racine->XiRelationRessources()->Creer(rel);
  };
  EXPECT_EQ(Soap("AjouterPromotionAuRegroupement", {{"APromotion", l1}, {"ARegroupement", cleG}}).Faute, "");
  EXPECT_EQ(Soap("AjouterPromotionAuRegroupement", {{"APromotion", l1}, {"ARegroupement", cleG}}).Faute, "");
  // Two identical requests, one call: a promotion already in the grouping is accepted silently and
  // not added twice.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Groupe.AjouterComposante"});
  // A teacher's key is accepted by the conversion and puts a component of another genre in the
  // grouping. The list of its promotions below has to leave it out.
  EXPECT_EQ(Soap("AjouterPromotionAuRegroupement", {{"APromotion", C(Martin)}, {"ARegroupement", cleG}}).Faute, "");
  EXPECT_EQ(Soap("RegroupementsPromotion", {{"APromotion", l1}}).Valeurs, std::vector<std::string>{cleG});
  // Only the promotions of the grouping.
  EXPECT_EQ(Soap("PromotionsRegroupement", {{"ARegroupement", cleG}}).Valeurs, std::vector<std::string>{l1});
  EXPECT_EQ(Soap("PromotionsRegroupement", {{"ARegroupement", "6666"}}).Faute, "La clé de regroupement 6666 n'est pas valide.");
  Groupes->Comportements["AjouterComposante"] = [](const TAppel&) { throw Exception(kRefusService); };
  // L2 is used because it is not in the grouping yet. L1 would be found there already and the
  // refusing service would never be called.
  EXPECT_EQ(Soap("AjouterPromotionAuRegroupement", {{"APromotion", C(L2)}, {"ARegroupement", cleG}}).Faute,
            "Impossible d'ajouter la promotion de clé " + C(L2) + " au regroupement de clé " + cleG + "." + kRejet);
  Ressources->Comportements["SupprimerRelationsEntreLesRessources"] = [](const TAppel&) { throw Exception(kRefusService); };
  // The removal goes through the resource service, not through the group service used to add. Its
  // sentence has the same shape and names both keys.
  EXPECT_EQ(Soap("EnleverPromotionDuRegroupement", {{"APromotion", l1}, {"ARegroupement", cleG}}).Faute,
            "Impossible d'enlever la promotion de clé " + l1 + " du regroupement de clé " + cleG + "." + kRejet);
  OublierAppels();
  // This behaviour accepts the call without removing anything from the base. The checks are
  // limited to the absence of a fault and to the single call recorded.
  Ressources->Comportements["SupprimerRelationsEntreLesRessources"] = [](const TAppel&) {};
  EXPECT_EQ(Soap("EnleverPromotionDuRegroupement", {{"APromotion", l1}, {"ARegroupement", cleG}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.SupprimerRelationsEntreLesRessources"});
}

TEST_F(TPromotionsSvcW, CoursesOfAPromotionAndItsWeeksInACourse) {
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  TypeDomaine potentiel;
  for (int w : {1, 2, 3, 4}) potentiel.AjouterSemaine(w);
  c.DomainePotentiel = potentiel;
  c.Etat = TypeEtatCours::APoser;
  c.Place = Racine->ParametresTemps()->GetPlacesParSemaine();
  c.Duree = 2;
  const uint32_t cours = Racine->XiCours()->Creer(c);
  // Adds one participation to the course. The last argument numbers the participations of the same
  // resource from 1: the count so far plus one, so the second relation of L1 gets 2.
  auto relation = [&](uint32_t ressource, std::initializer_list<int> semaines) {
    TypeDomaine d;
    for (int w : semaines) d.AjouterSemaine(w);
    return essai_placement::CreerRelationCours(*Racine, cours, ressource, d,
                                               Racine->XiRelationCours()->NombreRelationsRessourceCours(cours, ressource) + 1);
  };
  // L1 takes part twice (weeks 1 and 3), M1 once (week 2), Martin teaches it.
  relation(L1, {1});
  relation(L1, {3});
  relation(M1, {2});
  relation(Martin, {1, 2, 3});
  // Registered here and not in the fixture, so Appels does not include it. The checks below read
  // the recorder's own list, where names have no service prefix.
  TServiceEnregistreur& service = Inscrire<IServiceCours>();
  // Writes the relation asked for and returns its number, so that the weeks can be read back after
  // the change.
  service.Comportements["CreerRelationCours"] = [&](const TAppel& a) {
    TypeDomaine d = a.Valeur<TypeDomaine>("ADomaine");
    a.Valeur<uint32_t>("ANumeroCree") =
        essai_placement::CreerRelationCours(*Racine, a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<uint32_t>("ANumeroRessource"), d, 1);
  };
  const std::string cleCours = std::to_string(Racine->XiCours()->IdentDeNumero(cours));
  // Each promotion once, the teacher left out.
  EXPECT_EQ(Soap("PromotionsCours", {{"ACours", cleCours}}).Valeurs, (std::vector<std::string>{C(L1), C(M1)}));
  // Seen from the promotion: M1 takes part in the course. L2, asked next, takes part in none and
  // gets an empty array.
  EXPECT_EQ(Soap("CoursPromotion", {{"APromotion", C(M1)}}).Valeurs, std::vector<std::string>{cleCours});
  EXPECT_EQ(Soap("CoursPromotion", {{"APromotion", C(L2)}}).Valeurs, std::vector<std::string>{""});
  // L1 has two relations with the course, for weeks 1 and 3. The answer joins them into one
  // ascending list, so the caller does not see how they are stored.
  EXPECT_EQ(Soap("DomainePromotionDansLeCours", {{"APromotion", C(L1)}, {"ACours", cleCours}}).Valeurs,
            (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Soap("DomainePromotionDansLeCours", {{"APromotion", C(L2)}, {"ACours", cleCours}}).Valeurs,
            std::vector<std::string>{""});
  EXPECT_EQ(Soap("PromotionsCours", {{"ACours", "9999"}}).Faute, "La clé de cours 9999 n'est pas valide.");
  // No weeks for a promotion not in the course: nothing called.
  EXPECT_EQ(Soap("ModifierDomainePromotionDansLeCours", {{"APromotion", C(L2)}, {"ACours", cleCours}, {"ADomaine", "[]"}}).Faute, "");
  // Asking for no weeks where there are none is already satisfied. The request succeeds without
  // creating an empty relation.
  EXPECT_TRUE(service.Appels.empty());
  EXPECT_EQ(Soap("ModifierDomainePromotionDansLeCours", {{"APromotion", C(L2)}, {"ACours", cleCours}, {"ADomaine", Semaines({53})}}).Faute,
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  // The weeks are checked before any relation is created, so a rejected period leaves L2 out of
  // the course.
  EXPECT_TRUE(service.Appels.empty());
  // A change adding it.
  EXPECT_EQ(Soap("ModifierDomainePromotionDansLeCours", {{"APromotion", C(L2)}, {"ACours", cleCours}, {"ADomaine", Semaines({4})}}).Faute, "");
  // L2 had no relation with the course, so the change creates one. A promotion already in it takes
  // the other path, through ModifierRelationCours, as the last request shows.
  EXPECT_EQ(service.Appels, std::vector<std::string>{"CreerRelationCours"});
  EXPECT_EQ(Soap("DomainePromotionDansLeCours", {{"APromotion", C(L2)}, {"ACours", cleCours}}).Valeurs,
            std::vector<std::string>{"4"});
  // A refused change names both keys.
  service.Comportements["ModifierRelationCours"] = [](const TAppel&) { throw Exception(kRefusService); };
  // M1 already attends week 2, so moving it to week 1 modifies its relation. That is the operation
  // made to fail just above.
  EXPECT_EQ(Soap("ModifierDomainePromotionDansLeCours", {{"APromotion", C(M1)}, {"ACours", cleCours}, {"ADomaine", Semaines({1})}}).Faute,
            "Impossible de modifier les semaines de la promotion de clé " + C(M1) + " dans le cours de clé " + cleCours +
                "." + kRejet);
}

// The operations served, in the order of the interface's method table.
TEST_F(TPromotionsSvcW, OperationsOfTheInterfaceInTheirOrder) {
  // Reads the registered method table instead of sending requests. The registration made in SetUp
  // must have put the interface under this name.
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWPromotions");
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  // Copies the names in table order, without sorting, so that a displaced operation is noticed as
  // well as one added, renamed or removed.
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  // Has to be kept in step with the method table: an operation added to the interface must be
  // inserted here at the same place. Some of these operations, such as the iCal ones, are covered
  // by this list alone among the tests above.
  const std::vector<std::string> attendu{
      "ClePromotionEstValide", "ClesPromotionsValidesTableauDePromotions",
      "ClesPromotionsInvalidesTableauDePromotions", "NombrePromotions", "ToutesLesPromotions",
      "ToutesLesPromotionsDeCode", "CreerPromotion", "CreerPromotionAvecIdentifiant", "SupprimerPromotion",
      "SupprimerTableauDePromotions", "AccederPromotionParNomEtCode", "AccederPromotionParIdentifiant",
      "NomPromotion", "ModifierNomPromotion", "NomsTableauDePromotions", "CodePromotion", "ModifierCodePromotion",
      "CodesTableauDePromotions", "CouleurPromotion", "ModifierCouleurPromotion", "CouleursTableauDePromotions",
      "IdentifiantPromotion", "ModifierIdentifiantPromotion", "IdentifiantsTableauDePromotions",
      "LibelleLongPromotion", "ModifierLibelleLongPromotion", "LibellesLongsTableauDePromotions", "EMailPromotion",
      "ModifierEMailPromotion", "EMailsTableauDePromotions", "EffectifSaisiPromotion",
      "ModifierEffectifSaisiPromotion", "EffectifsSaisisTableauDePromotions", "TableauCursusDePromotion",
      "AffecterCursusPourLaPeriodeALaPromotion", "EnleverCursusPromotion", "EnleverCursusTableauPromotions",
      "EnleverTousLesCursusPromotion", "EnleverTousLesCursusTableauPromotions", "NombreEtudiantsPromotion",
      "NombresEtudiantsTableauDePromotions", "NombreEtudiantsPromotionALaDate",
      "NombresEtudiantsTableauDePromotionsALaDate", "MHJPromotion", "ModifierMHJPromotion",
      "MHJTableauDePromotions", "MHHPromotion", "ModifierMHHPromotion", "MHHTableauDePromotions",
      "ProprietairePromotion", "ModifierProprietairePromotion", "ProprietairesTableauDePromotions",
      "PersonnalisationMatierePromotion", "ModifierPersonnalisationMatierePromotion",
      "PersonnalisationMatiereTableauDePromotions", "PersonnalisationTableauDeMatieresPromotion",
      "TableauDeMatierePersonnaliseePromotion", "CoutPromotion", "CoutsTableauDePromotions", "DureeCoursPromotion",
      "DureesCoursTableauDePromotions", "DureeDisponiblePromotion", "DureesDisponiblesTableauDePromotions",
      "CalendrierPromotion", "CalendriersTableauDePromotions", "GestionAutomatiqueDesLiensPromotion",
      "GestionManuelleDesLiensPromotion", "RendreGestionDesLiensAutomatiquePromotion",
      "GestionAutomatiqueDesLiensTableauDePromotions", "GestionManuelleDesLiensTableauDePromotions",
      "PromotionsSontLiees", "PromotionsSontLieesManuel", "PromotionsSontLieesAutoALaDate",
      "PromotionsSontLieesAutoSurLeDomaine", "AjouterLienEntrePromotions", "EnleverLienEntrePromotions",
      "TDOptionsLiesALaPromotion", "PromotionsLieesALaPromotion", "TDOptionsLiesManuelALaPromotion",
      "PromotionsLieesManuelALaPromotion", "TDOptionsLiesAutoALaPromotionALaDate",
      "PromotionsLieesAutoALaPromotionALaDate", "TDOptionsLiesAutoALaPromotionSurLeDomaine",
      "PromotionsLieesAutoALaPromotionSurLeDomaine", "IntervallesValiditeDuLienAutoEntrePromotions",
      "EtudiantsEnCommunEntrePromotions", "EtudiantsEnCommunEntrePromotionsALaDate",
      "EtudiantsEnCommunEntrePromotionsSurLeDomaine", "RegroupementsPromotion", "PromotionsRegroupement",
      "AjouterPromotionAuRegroupement", "EnleverPromotionDuRegroupement", "CoursPromotion",
      "CoursPromotionEntre2Dates", "PromotionsCours", "DomainePromotionDansLeCours",
      "ModifierDomainePromotionDansLeCours", "IcalEmploiDuTempsPromotion", "IcalEmploiDuTempsTableauDePromotions",
      "TrierTableauDePromotionsParCle",
      "TrierTableauDePromotionsParNomEtCode", "TrierTableauDePromotionsParIdentifiant"
  };
  // Compares length, names and order in one go.
  EXPECT_EQ(noms, attendu);
}

}  // namespace essai_webservice_svcw_promotions
