// The SOAP run time: registries, dispatch of the administration interface
// as callers send it, values round-tripped, faults, outside input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "EssaisHttp.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/object/ObjetInterfacable.h"
#include "platform/PartageLectures.h"
#include "tests/commun/Essais.h"
#include "tests/commun/LocaleFrancaise.h"
#include "webservice/KcSvcW_Admin_soap.h"
#include "webservice/RequeteSoapLue.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/InvocableBaseXi.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_runtime_soap {

using namespace kc;
using kc::essai::EcrireFichier;
using kc::essai::Executer;

namespace {

// The namespace of the envelope is what tells a SOAP 1.2 request from a 1.1 one, and an answer's
// version is checked by the same two texts.
constexpr const char* kEnv12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kEnv11 = "http://schemas.xmlsoap.org/soap/envelope/";

// An administration interface whose operations answer what the tests check.
class TSvcWAdminEssai : public IKcSvcWAdmin, public TSvcWInvokableBaseXi {
 public:
  // Notes the number of objects made, the latest one and the root it was given at construction.
  // They are static because dispatch makes the object itself and the tests have no hold on it.
  // Crees runs on from test to test, so tests compare differences.
  TSvcWAdminEssai() { ++Crees; Dernier = this; RacineVue = FBaseXiKC; }
  static inline int Crees = 0;
  static inline TSvcWAdminEssai* Dernier = nullptr;
  static inline IRacineSvcW* RacineVue = nullptr;

  // The message holds a less-than sign, an ampersand and a carriage return, which must each be
  // escaped to come out of the fault unchanged.
  std::string Version() override { throw std::runtime_error("a<b&c\r\nligne 2"); }
  TKcSvcWTableauSemaines SemaineEnTableauSemaines(TKcSvcWSemaine s) override { return {s}; }
  TKcSvcWTableauSemaines AjouterSemaineAuTableauSemaines(TKcSvcWSemaine s, const TKcSvcWTableauSemaines& t) override {
    auto r = t;
    r.push_back(s);
    return r;
  }
  TKcSvcWTableauSemaines EnleverSemaineAuTableauSemaines(TKcSvcWSemaine, const TKcSvcWTableauSemaines& t) override {
    return t;
  }
  TKcSvcWTableauSemaines AnneeComplete() override { return {}; }
  // A duration is a fraction of a day: 1h30 is 90 / 1440 = 0.0625, which a double holds exactly.
  TKcSvcWDuree HeureMinuteEnKcSvcWDuree(uint8_t h, uint8_t m) override { return (h * 60 + m) / 1440.0; }
  void KcSvcWDureeEnHeureMinute(TKcSvcWDuree d, uint8_t& h, uint8_t& m) override {
    // Rounded to the nearest minute, not truncated, so that a duration a hair under 90 minutes
    // still gives 1h30 and not 1h29.
    int minutes = static_cast<int>(std::lround(d * 1440));
    h = static_cast<uint8_t>(minutes / 60);
    m = static_cast<uint8_t>(minutes % 60);
  }
  TKcSvcWCouleur RGBEnKcSvcWCouleur(uint8_t, uint8_t, uint8_t) override { return 0; }
  void KcSvcWCouleurEnRGB(TKcSvcWCouleur, uint8_t&, uint8_t&, uint8_t&) override {}
  TKcSvcWFormatTexteICAL FormatTexteICAL(bool, bool, bool) override { return 0u; }
  TKcSvcWFormatTexteICAL FormatTexteICALEnseignant(bool, bool, bool, bool, bool, bool) override { return 0u; }
  // Answers the number of items received, so a test can see from the answer how many were read.
  TKcSvcWDuree DureeTotale(const TKcSvcWTableauSemaines& d) override { return static_cast<double>(d.size()); }
  TKcSvcWDevise DeviseCoutsHoraires() override { return TKcSvcWDevise::mcCHF; }
  void ModifierDeviseCoutsHoraires(TKcSvcWDevise) override {}
  TDateSoap DatePremierJourBase() override { return TDateSoap{EncodeDate(2026, 9, 1)}; }
};

// A published root holding user copies only.
struct TRacineEssai : IRacineSvcW {
  TXiClientServeur_* TableCles(TypeTableClesSvcW) override { return nullptr; }
  // The one member the tests of this root vary; the copies belong to the test that sets FCopies.
  // The other members answer fixed values.
  TXiCopieUtilisateur* CopiesUtilisateurs() override { return FCopies; }
  int32_t PlacesParHeure() override { return 2; }
  int32_t PlacesParJour() override { return 20; }
  int32_t PlacesParSemaine() override { return 100; }
  TDateTime PremiereDate() override { return TDateTime{}; }
  int32_t PlaceVide() override { return -1; }
  int32_t RangJourDansLaGrille(int32_t) override { return -1; }
  int32_t JourDeLaPlace(int32_t) override { return 1; }
  std::string LibelleHeure(int32_t, int32_t) override { return {}; }
  int32_t DeviseCoutsHoraires() override { return 0; }
  bool ModifierDeviseCoutsHoraires(int32_t) override { return false; }
  bool ChercherCoutHoraire(double, std::string&) override { return false; }
  bool CreerCoutHoraire(double, std::string&) override { return false; }
  TXiCopieUtilisateur* FCopies = nullptr;
};

class TRuntimeSoap : public ::testing::Test {
 protected:
  // Runs before each test of the fixture: registering again must be harmless, and setting the
  // factory again undoes the replacement one test makes.
  void SetUp() override {
    EnregistrerInterfacesSvcW();
    TRegistreInvocablesSoap::Instance().DefinirFabrique(
        "TSvcWAdmin", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWAdminEssai>()); });
  }
};

// The parts are inserted as they are, so callers pass XML already escaped. The declaration on the
// first line is 38 characters long, a length the DOCTYPE case relies on to cut it off.
std::string Requete(const std::string& operation, const std::string& parties, const char* enveloppe = kEnv12) {
  // The form a zeep client writes: prefixed envelope, the operation in the
  // service namespace, parts unqualified.
  return std::string("<?xml version='1.0' encoding='utf-8'?>\n<soap-env:Envelope xmlns:soap-env=\"") + enveloppe +
         "\"><soap-env:Body><ns0:" + operation + " xmlns:ns0=\"urn:kaleidochrone:kcsvcw\">" + parties + "</ns0:" +
         operation + "></soap-env:Body></soap-env:Envelope>";
}

// Uses one name for both the action and the body's element, which dispatch requires to agree.
// Tests of a mismatch call DispatcherSoap themselves.
TReponseSoap Appeler(const std::string& operation, const std::string& parties, const char* enveloppe = kEnv12) {
  return DispatcherSoap("urn:IKcSvcWAdmin#" + operation, Requete(operation, parties, enveloppe),
                        kOptionsConversionNeutres);
}

// The text of the response's part elements, in order: "name=value".
std::vector<std::string> Parties(const TReponseSoap& r) {
  // Lists the children of the body's first element by local name, without prefix. A fault is
  // listed in the same way, so an unexpected one shows as a difference in the comparison; an
  // answer without body or content gives an empty list.
  auto env = platform::LireArbreXml(r.Octets);
  const auto* corps = env.FilsNomme("Body");
  std::vector<std::string> v;
  if (!corps || corps->Fils.empty()) return v;
  for (const auto& p : corps->Fils.front().Fils) v.push_back(p.NomLocal + "=" + p.Texte);
  return v;
}

// Read in binary, so line ends are compared as they are. A file that cannot be opened gives an
// empty text, which makes the comparison fail.
std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(TRuntimeSoap, RegistriesAfterTwoRegistrationsEqualTheGoldenFile) {
  // SetUp has registered once already; a second registration must neither double an entry nor
  // change one.
  EnregistrerInterfacesSvcW();
  std::string dump = TRegistreTypesSoap::Instance().Decrire() + "--\n" + TRegistreInvocablesSoap::Instance().Decrire();
  // The expected description is a file kept with the tests: a type or operation added to the
  // registries has to be added there too.
  EXPECT_EQ(dump, Lire(std::string(KC_DOSSIER_ESSAIS_WEBSERVICE) + "/registres.attendu"));
  // The duration and the plain double are looked up by C++ type and must give different XML types,
  // so the duration has to stay a type of its own and not an alias of double.
  const auto* duree = TRegistreTypesSoap::Instance().Chercher<TKcSvcWDuree>();
  ASSERT_NE(duree, nullptr);
  EXPECT_EQ(duree->Espace, "urn:kaleidochrone:kcsvcw");
  EXPECT_EQ(TRegistreTypesSoap::Instance().Chercher<double>()->NomXml, "double");
  EXPECT_EQ(TRegistreTypesSoap::Instance().Chercher<double>()->Espace, kEspaceXmlSchema);
}

TEST_F(TRuntimeSoap, DurationAnsweredInTheCLocaleUnderAFrenchLocale) {
  kc::essai::TLocaleFrancaise fr;
  ASSERT_TRUE(fr.Active());
  // The French locale writes decimals with a comma; a conversion that followed it would answer
  // 0,0625, or stop at the point when reading the duration below.
  auto r = Appeler("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure><AMinute>30</AMinute>");
  EXPECT_TRUE(r.Soap12);
  EXPECT_EQ(Parties(r), (std::vector<std::string>{"return=0.0625"}));
  EXPECT_NE(r.Octets.find("<NS1:HeureMinuteEnKcSvcWDureeResponse xmlns:NS1=\"urn:kaleidochrone:kcsvcw\">"),
            std::string::npos);
  // An operation without result answers its output parameters as parts, in the order they are
  // declared, and no part named return.
  auto o = Appeler("KcSvcWDureeEnHeureMinute", "<ADuree>0.0625</ADuree>");
  EXPECT_EQ(Parties(o), (std::vector<std::string>{"AHeure=1", "AMinute=30"}));
}

TEST_F(TRuntimeSoap, Soap11RequestAnsweredInSoap11) {
  // One operation with a result and one with output parameters, the two shapes an answer can take.
  for (auto [op, parties, attendu] :
       {std::tuple{"HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure><AMinute>30</AMinute>", "return=0.0625"},
        std::tuple{"KcSvcWDureeEnHeureMinute", "<ADuree>0.0625</ADuree>", "AHeure=1"}}) {
    auto r = Appeler(op, parties, kEnv11);
    EXPECT_FALSE(r.Soap12);
    EXPECT_NE(r.Octets.find(kEnv11), std::string::npos);
    ASSERT_FALSE(Parties(r).empty());
    EXPECT_EQ(Parties(r)[0], attendu);
  }
  auto faute = Appeler("Version", "", kEnv11);
  EXPECT_FALSE(faute.Soap12);
  EXPECT_NE(faute.Octets.find("<faultstring>"), std::string::npos);
}

TEST_F(TRuntimeSoap, ArraysEmptyMissingOrWithOtherItemNames) {
  // An empty element and a missing part both give an empty array. Items are taken by position
  // whatever their name or namespace, hence 2 for the last case.
  for (auto [parties, attendu] : {std::pair{"<ADomaine/>", "return=0"}, std::pair{"", "return=0"},
                                   std::pair{"<ADomaine><int>3</int><x:s xmlns:x=\"urn:a\">4</x:s></ADomaine>",
                                             "return=2"}}) {
    EXPECT_EQ(Parties(Appeler("DureeTotale", parties)), (std::vector<std::string>{attendu})) << parties;
  }
  auto r = Appeler("AjouterSemaineAuTableauSemaines",
                   "<ASemaine>5</ASemaine><ATableau><TKcSvcWSemaine>3</TKcSvcWSemaine></ATableau>");
  // In a literal array the items take the name of their type, in the service's namespace.
  EXPECT_NE(r.Octets.find("<return><NS1:TKcSvcWSemaine>3</NS1:TKcSvcWSemaine><NS1:TKcSvcWSemaine>5</NS1:"
                          "TKcSvcWSemaine></return>"),
            std::string::npos)
      << r.Octets;
}

// SOAP 1.1 callers of the RPC-encoded form: arrays written as SOAP-encoded
// arrays (items "item", their type and count), references followed when read.
TEST_F(TRuntimeSoap, EncodedArraysAndReferences) {
  const TOptionsConversionSoap options11{TOptionConversionSoap::soTryAllSchema, TOptionConversionSoap::soUTF8InHeader};
  // The references point forward, to elements written after the operation, and one is nested: the
  // array t holds 3 and a reference to u, which is 4. The answer is thus 3, 4, then the week 5
  // added.
  const std::string requete =
      std::string("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"") + kEnv11 +
      "\"><e:Body><k:AjouterSemaineAuTableauSemaines xmlns:k=\"urn:kaleidochrone:kcsvcw\"><ASemaine href=\"#s\"/>"
      "<ATableau href=\"#t\"/></k:AjouterSemaineAuTableauSemaines>"
      "<multiRef id=\"t\"><item>3</item><item href=\"#u\"/></multiRef><multiRef id=\"s\">5</multiRef>"
      "<multiRef id=\"u\">4</multiRef></e:Body></e:Envelope>";
  auto r = DispatcherSoap("urn:IKcSvcWAdmin#AjouterSemaineAuTableauSemaines", requete, options11);
  EXPECT_FALSE(r.Soap12);
  EXPECT_NE(r.Octets.find("<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS1:TKcSvcWSemaine[3]\">"
                          "<item>3</item><item>4</item><item>5</item></return>"),
            std::string::npos)
      << r.Octets;
  EXPECT_NE(r.Octets.find("env:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""), std::string::npos);
  int code = 0;
  Executer({"xmllint", "--noout", EcrireFichier("encode.xml", r.Octets)}, code);
  EXPECT_EQ(code, 0);
  // Unknown, circular, external and too many references are faults.
  auto appel = [&](const std::string& corps) {
    // The text given closes the operation's element itself, so that the elements referred to can
    // stand beside it in the body, as callers of this form write them.
    return DispatcherSoap("urn:IKcSvcWAdmin#DureeTotale",
                          std::string("<e:Envelope xmlns:e=\"") + kEnv11 +
                              "\"><e:Body><k:DureeTotale xmlns:k=\"urn:kaleidochrone:kcsvcw\">" + corps +
                              "</e:Body></e:Envelope>",
                          options11, TLimitesSoap{size_t{1} << 20, 32, 50})
        .Octets;
  };
  // The last case has only 22 elements as written, but a, b and c each refer twice to the next and
  // d has 8 items: 2 x 2 x 2 x 8 = 64 leaves once followed, over the bound of 50. Copies must
  // therefore be counted while references are followed.
  for (const std::string corps :
       {"<ADomaine href=\"#x\"/></k:DureeTotale>",
        "<ADomaine href=\"#a\"/></k:DureeTotale><m id=\"a\"><item href=\"#a\"/></m>",
        "<ADomaine href=\"http://ailleurs/\"/></k:DureeTotale>",
        "<ADomaine href=\"#a\"/></k:DureeTotale><m id=\"a\"><i href=\"#b\"/><i href=\"#b\"/></m>"
        "<m id=\"b\"><i href=\"#c\"/><i href=\"#c\"/></m><m id=\"c\"><i href=\"#d\"/><i href=\"#d\"/></m>"
        "<m id=\"d\"><i>1</i><i>1</i><i>1</i><i>1</i><i>1</i><i>1</i><i>1</i><i>1</i></m>"}) {
    const std::string faute = appel(corps);
    // The start of the message is enough to tell a refused reference from another fault, and fits
    // both the singular and the plural wording.
    EXPECT_NE(faute.find("<faultstring>Référence"), std::string::npos) << corps << "\n" << faute;
  }
}

TEST_F(TRuntimeSoap, EnumerationsAndDates) {
  // Enumerations travel by name, not by number.
  EXPECT_EQ(Parties(Appeler("DeviseCoutsHoraires", "")), (std::vector<std::string>{"return=mcCHF"}));
  EXPECT_EQ(Parties(Appeler("DatePremierJourBase", "")), (std::vector<std::string>{"return=2026-09-01"}));
  // A nil part is its type's empty value.
  EXPECT_EQ(Parties(Appeler("HeureMinuteEnKcSvcWDuree",
                            "<AHeure xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>"
                            "<AMinute>36</AMinute>")),
            (std::vector<std::string>{"return=0.025"}));
}

TEST_F(TRuntimeSoap, ExceptionBecomesAFaultThatXmllintAccepts) {
  auto r = Appeler("Version", "");
  EXPECT_TRUE(r.Soap12);
  EXPECT_NE(r.Octets.find("<env:Value>env:Receiver</env:Value>"), std::string::npos);
  // The carriage return is written as a character reference because an XML parser turns a raw CR
  // LF into a single LF, and the message would come back changed.
  EXPECT_NE(r.Octets.find("<env:Text xml:lang=\"fr\">a&lt;b&amp;c&#13;\nligne 2</env:Text>"), std::string::npos);
  std::string chemin = kc::essai::DossierEssais() + "faute.xml";
  std::ofstream(chemin, std::ios::binary) << r.Octets;
  EXPECT_EQ(std::system(("xmllint --noout " + chemin).c_str()), 0);
  auto env = platform::LireArbreXml(r.Octets);
  // Read back through the parser, the text equals what the operation raised, carriage return
  // included.
  EXPECT_EQ(env.FilsNomme("Body")->FilsNomme("Fault")->FilsNomme("Reason")->FilsNomme("Text")->Texte,
            "a<b&c\r\nligne 2");
}

TEST_F(TRuntimeSoap, UnknownActionsAndMismatchedBodiesAreFaults) {
  // In order: an operation the interface lacks, an unknown interface, an action without its
  // interface, a body naming another operation than the action, and an operation that belongs to
  // another interface.
  for (auto [action, corps] : {std::pair{"urn:IKcSvcWAdmin#Inconnue", "Inconnue"},
                               std::pair{"urn:IKcSvcWInconnue#Version", "Version"}, std::pair{"Version", "Version"},
                               std::pair{"urn:IKcSvcWAdmin#AnneeComplete", "Version"},
                               std::pair{"urn:IKcSvcWMatieres#Version", "Version"}}) {
    auto r = DispatcherSoap(action, Requete(corps, ""), kOptionsConversionNeutres);
    EXPECT_NE(r.Octets.find("env:Fault"), std::string::npos) << action;
  }
}

TEST_F(TRuntimeSoap, TwoCallsTwoObjectsEachWithTheRootCurrentAtItsConstruction) {
  TRacineEssai a, b;
  int avant = TSvcWAdminEssai::Crees;
  DefinirRacineSvcW(&a);
  // Only the object's construction matters here: it picks up the root current at that moment, so
  // changing the root between two calls must show in the second.
  Appeler("AnneeComplete", "");
  auto* premier = TSvcWAdminEssai::Dernier;
  EXPECT_EQ(TSvcWAdminEssai::RacineVue, &a);
  DefinirRacineSvcW(&b);
  Appeler("AnneeComplete", "");
  EXPECT_EQ(TSvcWAdminEssai::RacineVue, &b);
  EXPECT_EQ(TSvcWAdminEssai::Crees, avant + 2);
  (void)premier;
  // Both roots are locals of this test; leaving one installed would give later tests a dangling
  // pointer.
  DefinirRacineSvcW(nullptr);
}

TEST_F(TRuntimeSoap, OutsideInputRefused) {
  std::string profond = "<ASemaine>";
  for (int i = 0; i < 40; ++i) profond += "<a>";
  for (int i = 0; i < 40; ++i) profond += "</a>";
  profond += "</ASemaine>";
  // The hour cases leave out AMinute, which is no fault in itself, so the fault comes from the
  // hour: above 255, negative, followed by another character, or empty. The others pass the range
  // of a week, use a decimal comma, name an unknown currency and nest 40 elements.
  for (auto [op, parties] : {
           std::pair<std::string, std::string>{"HeureMinuteEnKcSvcWDuree", "<AHeure>256</AHeure>"},
           {"HeureMinuteEnKcSvcWDuree", "<AHeure>-1</AHeure>"},
           {"HeureMinuteEnKcSvcWDuree", "<AHeure>1x</AHeure>"},
           {"HeureMinuteEnKcSvcWDuree", "<AHeure></AHeure>"},
           {"SemaineEnTableauSemaines", "<ASemaine>65536</ASemaine>"},
           {"KcSvcWDureeEnHeureMinute", "<ADuree>0,5</ADuree>"},
           {"ModifierDeviseCoutsHoraires", "<ADevise>mcInconnue</ADevise>"},
           {"SemaineEnTableauSemaines", profond},
       }) {
    auto r = Appeler(op, parties);
    EXPECT_NE(r.Octets.find("env:Fault"), std::string::npos) << parties;
  }
  // Cuts off the 38 characters of the request's own declaration: the DOCTYPE has to come after the
  // only declaration, otherwise the text would be refused for a misplaced one and not for its
  // DOCTYPE.
  std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"y\">]>" + Requete("AnneeComplete", "&x;").substr(38);
  EXPECT_NE(DispatcherSoap("urn:IKcSvcWAdmin#AnneeComplete", dtd, kOptionsConversionNeutres).Octets.find("env:Fault"),
            std::string::npos);
  EXPECT_NE(DispatcherSoap("urn:IKcSvcWAdmin#AnneeComplete", "pas du XML", kOptionsConversionNeutres)
                .Octets.find("env:Fault"),
            std::string::npos);
}

namespace {

// The message of a SOAP 1.2 fault, empty for an answer.
std::string MessageFaute(const TReponseSoap& r) {
  // Needs an answer that has a body, and looks for the text where SOAP 1.2 puts it; a 1.1 fault
  // carries it in faultstring instead.
  auto env = platform::LireArbreXml(r.Octets);
  const auto* faute = env.FilsNomme("Body")->FilsNomme("Fault");
  return faute ? faute->FilsNomme("Reason")->FilsNomme("Text")->Texte : std::string();
}

// Each item takes 14 characters, so the text is reserved once for its final size.
std::string Semaines(size_t n) {
  std::string r;
  r.reserve(n * 14);
  for (size_t i = 0; i < n; ++i) r += "<item>1</item>";
  return r;
}

}  // namespace

// With the default bounds: an array of 100,000 items (more than any table's
// keys) is answered; one of 250,000 items is refused while it is read (it
// used to be answered up to 4 million items, taking seconds and gigabytes).
TEST_F(TRuntimeSoap, DefaultBoundsAnswerLargeArraysAndRefuseHugeOnes) {
  // The answer is the number of items, so it shows that the whole array was read and not cut at a
  // bound.
  TReponseSoap r = Appeler("DureeTotale", "<ADomaine>" + Semaines(100'000) + "</ADomaine>");
  EXPECT_EQ(MessageFaute(r), "");
  EXPECT_EQ(Parties(r), (std::vector<std::string>{"return=1e+05"}));  // shortest form
  r = Appeler("DureeTotale", "<ADomaine>" + Semaines(250'000) + "</ADomaine>");
  EXPECT_EQ(MessageFaute(r), "Requête SOAP illisible : XML : trop d'éléments");
  // Attributes of one element: a few hundred at most.
  std::string attributs = "<ADomaine";
  // The names all differ, as an attribute given twice would be an XML error of its own and hide
  // the bound.
  for (int i = 0; i < 300; ++i) attributs += " a" + std::to_string(i) + "=\"1\"";
  r = Appeler("DureeTotale", attributs + ">" + Semaines(2) + "</ADomaine>");
  EXPECT_EQ(MessageFaute(r), "Requête SOAP illisible : XML : trop d'attributs sur un élément");
}

// The bounds given are those applied: elements in all (envelope, body,
// operation, part and items) and attributes of one element (namespace
// declarations included).
TEST_F(TRuntimeSoap, GivenBoundsOnElementsAndAttributes) {
  TLimitesSoap limites;
  // Envelope, body, operation and ADomaine make 4, which leaves exactly 10 items; the eleventh
  // makes 15 elements and is refused.
  limites.ElementsMax = 14;
  limites.AttributsMax = 2;
  auto appeler = [&](const std::string& parties) {
    return DispatcherSoap("urn:IKcSvcWAdmin#DureeTotale", Requete("DureeTotale", parties), kOptionsConversionNeutres,
                          limites);
  };
  EXPECT_EQ(Parties(appeler("<ADomaine>" + Semaines(10) + "</ADomaine>")),
            (std::vector<std::string>{"return=10"}));
  EXPECT_EQ(MessageFaute(appeler("<ADomaine>" + Semaines(11) + "</ADomaine>")),
            "Requête SOAP illisible : XML : trop d'éléments");
  // One attribute and one namespace declaration reach the bound of 2 and pass; a second attribute
  // makes 3.
  EXPECT_EQ(Parties(appeler("<ADomaine a=\"1\" xmlns:p=\"u\">" + Semaines(1) + "</ADomaine>")),
            (std::vector<std::string>{"return=1"}));
  EXPECT_EQ(MessageFaute(appeler("<ADomaine a=\"1\" b=\"2\" xmlns:p=\"u\">" + Semaines(1) + "</ADomaine>")),
            "Requête SOAP illisible : XML : trop d'attributs sur un élément");
}

// A few references cannot make a small request into a huge one: with the
// default bounds, copies count no more than a request may hold.
TEST_F(TRuntimeSoap, ReferencesCannotMultiplyARequestBeyondItsBound) {
  // Parts the operation does not read refer to an element of 1,001 elements.
  auto appeler = [&](int references) {
    std::string parties = "<ADomaine><item>1</item></ADomaine>";
    // The operation has no part of this name, yet its references are followed like the others, so
    // they count towards the bound without changing the answer.
    for (int i = 0; i < references; ++i) parties += "<Autre href=\"#m\"/>";
    std::string requete = std::string("<e:Envelope xmlns:e=\"") + kEnv11 +
                          "\"><e:Body><k:DureeTotale xmlns:k=\"urn:kaleidochrone:kcsvcw\">" + parties +
                          "</k:DureeTotale><m id=\"m\">" + Semaines(1000) + "</m></e:Body></e:Envelope>";
    return DispatcherSoap("urn:IKcSvcWAdmin#DureeTotale", requete,
                          TOptionsConversionSoap{TOptionConversionSoap::soTryAllSchema,
                                                 TOptionConversionSoap::soUTF8InHeader})
        .Octets;
  };
  // 150 references: 150,150 elements copied; 250 of them: refused.
  std::string r = appeler(150);
  EXPECT_NE(r.find("<return>1</return>"), std::string::npos) << r.substr(0, 600);
  // The request itself is hardly longer than the one accepted: what passes the bound is 250 x
  // 1,001 = 250,250 elements copied.
  r = appeler(250);
  EXPECT_NE(r.find("<faultstring>Références SOAP trop nombreuses</faultstring>"), std::string::npos)
      << r.substr(0, 600);
}

// Copies count their texts too: one element of 100,000 bytes of text
// referred to 400 times made 40 MB of a request of 110 KB (one of 32 MB,
// hundreds of gigabytes); beyond the request's bound, the request is refused.
TEST_F(TRuntimeSoap, ReferencesCannotMultiplyTheTextOfARequestBeyondItsBound) {
  auto appeler = [&](int references) {
    std::string parties = "<ADomaine><item>1</item></ADomaine>";
    for (int i = 0; i < references; ++i) parties += "<Autre href=\"#m\"/>";
    std::string requete = std::string("<e:Envelope xmlns:e=\"") + kEnv11 +
                          "\"><e:Body><k:DureeTotale xmlns:k=\"urn:kaleidochrone:kcsvcw\">" + parties +
                          "</k:DureeTotale><m id=\"m\">" + std::string(100'000, 'x') + "</m></e:Body></e:Envelope>";
    TLimitesSoap limites;
    // 30 x 1,048,576 = 31,457,280 bytes: the 30,000,000 bytes of 300 copies fit, the 40,000,000 of
    // 400 do not.
    limites.TailleMax = size_t{30} << 20;
    return DispatcherSoap("urn:IKcSvcWAdmin#DureeTotale", requete,
                          TOptionsConversionSoap{TOptionConversionSoap::soTryAllSchema,
                                                 TOptionConversionSoap::soUTF8InHeader},
                          limites)
        .Octets;
  };
  std::string r = appeler(300);  // 30,000,000 bytes copied
  EXPECT_NE(r.find("<return>1</return>"), std::string::npos) << r.substr(0, 600);
  r = appeler(400);
  EXPECT_NE(r.find("<faultstring>Références SOAP trop nombreuses</faultstring>"), std::string::npos)
      << r.substr(0, 600);
}

// A request is read into the flat tree unless it holds a reference, when it
// is read as a tree and flattened: an unresolved reference in the header
// (references are followed in the body only) sends any request that way,
// and both ways give the same bytes, answers and faults alike.
TEST_F(TRuntimeSoap, FlatAndTreeReadingsGiveTheSameAnswers) {
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  // Beside plain values, the cases hold what the two readings could treat differently: parts out
  // of order or repeated, text split by a comment or a CDATA section, nil elements that have
  // content, an entity in an attribute, elements mixed with text, and values refused at
  // conversion.
  const std::pair<std::string, std::string> cas[] = {
      {"HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure><AMinute>30</AMinute>"},
      {"HeureMinuteEnKcSvcWDuree", "<AMinute> 30 </AMinute><AHeure>2<!-- c -->1</AHeure><AHeure>9</AHeure>"},
      {"HeureMinuteEnKcSvcWDuree", "<AHeure" + xsi + " xsi:nil=\"true\">7</AHeure><AMinute>1<![CDATA[5]]></AMinute>"},
      {"HeureMinuteEnKcSvcWDuree", "<AHeure a=\"x&amp;y\">1</AHeure>"},
      {"HeureMinuteEnKcSvcWDuree", "<AHeure>256</AHeure>"},
      {"HeureMinuteEnKcSvcWDuree", "<AHeure>1<b>2</b>3</AHeure>"},
      {"KcSvcWDureeEnHeureMinute", "<ADuree>0.0625</ADuree>"},
      {"KcSvcWDureeEnHeureMinute", "<ADuree>0,5</ADuree>"},
      {"AjouterSemaineAuTableauSemaines",
       "<ASemaine>5</ASemaine><ATableau><a>3</a><b>4</b><c" + xsi + " xsi:nil=\"1\"/></ATableau>"},
      {"DureeTotale", "<ADomaine>" + Semaines(3) + "</ADomaine>"},
      {"DureeTotale", "<ADomaine><item>1</item><item>x</item></ADomaine>"},
      {"ModifierDeviseCoutsHoraires", "<ADevise> mcEuros </ADevise>"},
      {"ModifierDeviseCoutsHoraires", "<ADevise>mcInconnue</ADevise>"},
      {"DeviseCoutsHoraires", ""},
      {"DatePremierJourBase", ""},
      {"Version", ""},
  };
  const std::string corps = "<soap-env:Body>";
  for (const auto& [operation, parties] : cas) {
    const std::string requete = Requete(operation, parties);
    std::string arbre = requete;
    // Inserted just before the body, whose opening tag must be spelled as Requete writes it. The
    // target does not exist, which raises no fault because references in the header are left
    // alone.
    arbre.insert(arbre.find(corps), "<soap-env:Header><h href=\"#z\"/></soap-env:Header>");
    const std::string action = "urn:IKcSvcWAdmin#" + operation;
    const TReponseSoap plat = DispatcherSoap(action, requete, kOptionsConversionNeutres);
    EXPECT_EQ(plat.Octets, DispatcherSoap(action, arbre, kOptionsConversionNeutres).Octets) << parties;
    // Without this check, two requests both refused as unreadable would compare equal and prove
    // nothing about the values.
    EXPECT_EQ(plat.Octets.find("Requête SOAP"), std::string::npos) << plat.Octets;  // the request was read
    // Read ahead, as a request thread does before its share: the same bytes,
    // and again from the same reading (a request put off runs twice).
    for (const std::string& texte : {requete, arbre}) {
      // The reading is kept apart from the dispatch and passed to it with the same text and the
      // same bounds.
      const TRequeteSoapLue lue = LireRequeteSoap(texte, TLimitesSoap{});
      if (texte == arbre) EXPECT_FALSE(lue.Compacte);  // the header's reference sends it to the tree
      // Dispatch must leave the reading intact: a call that consumed or altered it would answer
      // differently the second time.
      for (int fois = 0; fois < 2; ++fois)
        EXPECT_EQ(plat.Octets, DispatcherSoap(action, texte, kOptionsConversionNeutres, TLimitesSoap{}, lue).Octets)
            << parties;
    }
  }
}

// A text refused when read ahead is reported at dispatch as it is without
// the reading ahead.
TEST_F(TRuntimeSoap, RefusedTextsReadAheadGiveTheSameFaults) {
  TLimitesSoap limites;
  // Envelope, body, operation and one part make 4, so the second text is refused at its fifth
  // element. The third has few enough elements but is cut after 60 characters, in the middle of
  // its envelope.
  limites.ElementsMax = 4;
  const std::string action = "urn:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree";
  for (const std::string& texte : {std::string("pas du XML"),
                                   Requete("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure><AMinute>2</AMinute>"),
                                   Requete("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure>").substr(0, 60)}) {
    // A refusal raises nothing here: it leaves the reading without its flat tree, and the fault
    // appears at dispatch.
    const TRequeteSoapLue lue = LireRequeteSoap(texte, limites);
    EXPECT_FALSE(lue.Compacte) << texte;
    const TReponseSoap attendue = DispatcherSoap(action, texte, kOptionsConversionNeutres, limites);
    EXPECT_NE(attendue.Octets.find("Requête SOAP illisible"), std::string::npos) << attendue.Octets;
    EXPECT_EQ(attendue.Octets, DispatcherSoap(action, texte, kOptionsConversionNeutres, limites, lue).Octets);
  }
}

// The version of the answer: the envelope's once it is read (a SOAP 1.2 one
// in the options' version); before, the version the transport announced,
// else the options'. A request refused before its envelope is read used to
// be answered in the options' version whatever the caller sent.
TEST_F(TRuntimeSoap, AnswerInTheVersionOfTheRequest) {
  TLimitesSoap limites;
  // The accepted request has 4 elements; the refused one has 7 with a, b and c, so it fails while
  // being read, whatever its operation.
  limites.ElementsMax = 6;
  const std::string lue = Requete("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure>");
  const std::string refusee = Requete("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure><a/><b/><c/>");
  const std::string lue11 = Requete("HeureMinuteEnKcSvcWDuree", "<AHeure>1</AHeure>", kEnv11);
  const TOptionsConversionSoap options11{TOptionConversionSoap::soTryAllSchema, TOptionConversionSoap::soLiteralArray};
  struct Cas {
    const char* nom;
    std::string texte;
    bool options12;
    // What the transport said of the version; empty when it said nothing, which is not the same as
    // announcing 1.1.
    std::optional<bool> annonce;
    bool soap12, faute;
  };
  // For example, a 1.2 envelope that was read is answered in 1.1 under 1.1 options even though 1.2
  // was announced, while a 1.1 envelope is answered in 1.1 against both the options and the
  // announcement. The announcement counts in the cases that fail before an envelope is recognised.
  const Cas cas[] = {
      {"refused, 1.1 announced", refusee, true, false, false, true},
      {"refused, 1.2 announced", refusee, false, true, true, true},
      {"refused, none announced (1.2 options)", refusee, true, std::nullopt, true, true},
      {"refused, none announced (1.1 options)", refusee, false, std::nullopt, false, true},
      {"unreadable, 1.1 announced", std::string("<a"), true, false, false, true},
      {"no envelope, 1.1 announced", std::string("<a/>"), true, false, false, true},
      {"1.2 envelope, 1.1 announced", lue, true, false, true, false},
      {"1.2 envelope, 1.1 options", lue, false, true, false, false},
      {"1.1 envelope, 1.2 announced", lue11, true, true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TReponseSoap r = DispatcherSoap("urn:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree", c.texte,
                                          c.options12 ? kOptionsConversionNeutres : options11, limites, c.annonce);
    EXPECT_EQ(r.Soap12, c.soap12);
    // The flag and the bytes are checked apart: the envelope written must carry the namespace of
    // the version the answer claims.
    const std::string enveloppe = std::string("xmlns:env=\"") + (c.soap12 ? kEnv12 : kEnv11) + "\"";
    EXPECT_NE(r.Octets.find(enveloppe), std::string::npos) << r.Octets;
    EXPECT_EQ(r.Octets.find("env:Fault") != std::string::npos, c.faute) << r.Octets;
    // The same from a reading ahead.
    EXPECT_EQ(DispatcherSoap("urn:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree", c.texte,
                             c.options12 ? kOptionsConversionNeutres : options11, limites,
                             LireRequeteSoap(c.texte, limites), c.annonce)
                  .Octets,
              r.Octets);
  }
}

// An operation that raises something that is no exception of the library's
// still gives the call its fault.
TEST_F(TRuntimeSoap, AnythingAnOperationRaisesBecomesAFault) {
  struct TJette : TSvcWAdminEssai {
    // Throws an int, which no handler for std::exception would catch.
    TKcSvcWTableauSemaines AnneeComplete() override { throw 7; }
  };
  // Replaces the factory of the whole process; the next test of the fixture puts the usual one
  // back in its SetUp.
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWAdmin", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TJette>()); });
  EXPECT_EQ(MessageFaute(Appeler("AnneeComplete", "")), "Exception inconnue");
}

// On a thread reading the shared data, inside a piece: an operation that
// answers nothing is put off before its object is made (nothing raised, its
// answer empty, to be thrown away); a read, or an operation that writes a
// part back, runs there; outside such a thread the change runs.
TEST_F(TRuntimeSoap, ChangesPutOffOnAReaderThreadBeforeTheyRun) {
  struct Cas {
    const char* operation;
    const char* parties;
    bool lecteur;
    bool differe;
  };
  // The same change comes with and without the reading thread, so that the thread alone makes the
  // difference. The last operation has no result either but writes its colours back to the caller,
  // who needs them, so it is not put off.
  const Cas cas[] = {
      {"ModifierDeviseCoutsHoraires", "<ADevise>mcEuros</ADevise>", true, true},
      {"ModifierDeviseCoutsHoraires", "<ADevise>mcEuros</ADevise>", false, false},
      {"DureeTotale", "<ADomaine><item>1</item><item>2</item></ADomaine>", true, false},
      {"KcSvcWCouleurEnRGB", "<ACouleur>0</ACouleur>", true, false},
  };
  for (const Cas& c : cas) {
    // The optional opens a reading for this case only and closes it at the end of the turn, so the
    // next case starts outside any reading.
    std::optional<platform::TPartageLectures::TLecture> lecture;
    if (c.lecteur) lecture.emplace();
    ASSERT_EQ(platform::TPartageLectures::EnLecture(), c.lecteur);
    // Has to exist before the call, as it is what records that the call was put off.
    TSuiviEnvois suivi(true);
    const int crees = TSvcWAdminEssai::Crees;
    TReponseSoap r;
    ASSERT_NO_THROW(r = Appeler(c.operation, c.parties)) << c.operation;
    EXPECT_EQ(suivi.Differe(), c.differe) << c.operation;
    // No object made is the proof that the change was put off before it began, and not interrupted
    // half way.
    EXPECT_EQ(TSvcWAdminEssai::Crees - crees, c.differe ? 0 : 1) << c.operation;
    EXPECT_EQ(r.Octets.empty(), c.differe) << c.operation << " " << r.Octets;
    if (!c.differe) EXPECT_EQ(r.Octets.find("Fault"), std::string::npos) << r.Octets;
  }
}

TEST(ValeursSoap, ScalarsReadStrictlyAndWithinTheirType) {
  using namespace soap;
  // The largest 32-bit value is read, and the next one is refused instead of wrapping to 0.
  EXPECT_EQ(LireNaturel("4294967295", UINT32_MAX), 4294967295u);
  EXPECT_THROW(LireNaturel("4294967296", UINT32_MAX), ESoapErreur);
  EXPECT_THROW(LireNaturel("", UINT32_MAX), ESoapErreur);
  // Spaces around a number are accepted; an empty text or a word such as yes is not a value.
  EXPECT_EQ(LireEntier(" -12 ", INT32_MIN, INT32_MAX), -12);
  EXPECT_TRUE(LireBooleen("1"));
  EXPECT_FALSE(LireBooleen("false"));
  EXPECT_THROW(LireBooleen("yes"), ESoapErreur);
  EXPECT_EQ(EcrireDouble(0.1), "0.1");
  EXPECT_EQ(LireDouble("1E-3"), 0.001);
  EXPECT_THROW(LireDouble("1.5.2"), ESoapErreur);
  // Covers a group with two, one and no padding signs, and the last one the characters plus and
  // slash. Each text is also what writing the bytes gives.
  for (auto [texte, octets] : {std::pair{"", std::vector<uint8_t>{}}, std::pair{"AA==", std::vector<uint8_t>{0}},
                               std::pair{"AAE=", std::vector<uint8_t>{0, 1}},
                               std::pair{"/+8A", std::vector<uint8_t>{0xFF, 0xEF, 0}}}) {
    EXPECT_EQ(LireBase64(texte), octets) << texte;
    EXPECT_EQ(EcrireBase64(octets), texte);
  }
  // In order: a lone character, data after a padding sign inside a group, a group after the padded
  // one, a character outside the alphabet, and leftover bits that are not zero. In the last, F is
  // 000101: two bits complete the byte and 0101 remains, so the bytes would be written back
  // differently.
  for (auto mauvais : {"A", "AB=A", "AB==AAAA", "AB!=", "AF=="}) EXPECT_THROW(LireBase64(mauvais), ESoapErreur) << mauvais;
}

TEST(ValeursSoap, DateTimesWrittenWithZReadAsUtc) {
  using namespace soap;
  TDateTime d = EncodeDateTime(2026, 3, 2, 8, 30, 0, 0);
  EXPECT_EQ(EcrireDateHeure(d), "2026-03-02T08:30:00Z");
  // A time without zone is taken as UTC and one with an offset is brought back to it: 23:30 at
  // -09:00 on the 1st is 08:30 on the 2nd.
  EXPECT_EQ(LireDateHeure("2026-03-02T08:30:00Z"), d);
  EXPECT_EQ(LireDateHeure("2026-03-02T08:30:00"), d);
  EXPECT_EQ(LireDateHeure("2026-03-02T09:30:00+01:00"), d);
  EXPECT_EQ(LireDateHeure("2026-03-01T23:30:00-09:00"), d);
  EXPECT_EQ(LireDateHeure("2026-03-02T08:30:00.000Z"), d);
  EXPECT_EQ(LireDate("2026-03-02"), EncodeDate(2026, 3, 2));
  // A date keeps its day whatever its offset; moving midnight at +02:00 to UTC would give the 1st.
  EXPECT_EQ(LireDate("2026-03-02+02:00"), EncodeDate(2026, 3, 2));
  // A day the month lacks, an hour past the day's end, a space for the T, and fields of one digit
  // in the date or in the offset: the text must have the exact form.
  for (auto mauvais : {"2026-02-30T00:00:00Z", "2026-03-02T25:00:00", "2026-03-02 08:30:00", "2026-3-2T08:30:00",
                       "2026-03-02T08:30:00+1:00"})
    EXPECT_THROW(LireDateHeure(mauvais), ESoapErreur) << mauvais;
}

namespace {

// Writes a value as an element, parses the text and reads it back. If the writer leaves the
// element out, the result is a default value, which still differs from any value that was filled
// in.
template <class T>
T AllerRetour(const T& v) {
  // The root declares the prefix given to the writer; items written with it would not parse
  // without that declaration.
  std::string texte = "<e xmlns:NS1=\"urn:kaleidochrone:kcsvcw\">";
  soap::TContexteEcriture c{&texte, "NS1:"};
  soap::Ecrire(c, "v", false, v);
  texte += "</e>";
  auto racine = platform::LireArbreXml(texte);
  const auto* n = racine.FilsNomme("v");
  return n ? soap::Lire<T>(*n) : T{};
}

}  // namespace

TEST(ValeursSoap, StructuresRoundTripUnsetDatesIncluded) {
  TKcSvcWTypeSeance s;
  s.Matiere = TKcSvcWCleMatiere(7);
  s.Duree = 0.0625;
  // The second key is the largest 32-bit number, which a signed conversion on the way would turn
  // negative.
  s.TableauEnseignant = {TKcSvcWCleEnseignant(1), TKcSvcWCleEnseignant(4294967295u)};
  s.TypeCours = "Cours <magistral> & \"TD\"";
  s.JourEtHeureDebut.Valeur = EncodeDateTime(2026, 1, 5, 8, 0, 0, 0);
  EXPECT_EQ(AllerRetour(s), s);
  // An unset date must come back unset, and not as a date of zero.
  s.JourEtHeureDebut = {};
  EXPECT_EQ(AllerRetour(s), s);

  TKcSvcWTypeAbsence a;
  a.Etudiant = TKcSvcWCleEtudiant(3);
  a.DateHeureDebut.Valeur = EncodeDateTime(2026, 1, 5, 8, 0, 0, 0);
  a.HeuresManqueesTousCours = 1.5;
  a.AbsenceJustifiee = true;
  a.CoursManques = {TKcSvcWCleCours(9)};
  a.MotifAbsence = "Maladie\r\nsuite";
  EXPECT_EQ(AllerRetour(a), a);
  EXPECT_EQ(AllerRetour(TKcSvcWTypeAbsence{}), TKcSvcWTypeAbsence{});

  TKcSvcWTableauTypesIntervalles t(2);
  // Each interval has only one of its two dates, a different one each time, so a date read into
  // the wrong field or the wrong item would show.
  t[0].DateDebut.Valeur = EncodeDate(2026, 9, 1);
  t[1].DateFin.Valeur = EncodeDate(2027, 6, 30);
  EXPECT_EQ(AllerRetour(t), t);
}

TEST(ModifiantCourant, ConnectedUsersCopyOrZero) {
  class TSession : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
   public:
    uint32_t GetNumeroUtilisateur() override { return FNumero; }
    uint32_t FNumero = 0;
  };
  // The copies and the test share this session: changing its number changes the connected user the
  // copies see.
  auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSession>();
  TPossede<TXiCopieUtilisateur> copies{Nouveau<TXiCopieUtilisateur>(session)};
  TypeCopieUtilisateur c;
  copies->InitialiserArticle(c);
  // The connected user's number is that of the original, 5, while the result must be the number of
  // the copy, which the table assigns at creation.
  c.NoOriginal = 5;
  c.Nom = "Durand";
  uint32_t durand = copies->Creer(c);
  TRacineEssai racine;
  racine.FCopies = copies.get();
  // The interface was created as a TSession just above, which is what makes this cast valid.
  static_cast<TSession*>(session.get())->FNumero = 5;
  auto m = ModifiantCourant(&racine);
  EXPECT_EQ(m.Genre, TypeGenreModifiant::dmUtilisateur);
  EXPECT_EQ(m.Numero, durand);
  // No copy has 6 as its original: the number falls back to 0, as it does without a root.
  static_cast<TSession*>(session.get())->FNumero = 6;
  EXPECT_EQ(ModifiantCourant(&racine).Numero, 0u);
  EXPECT_EQ(ModifiantCourant(nullptr).Numero, 0u);
}

}  // namespace essai_webservice_runtime_soap
