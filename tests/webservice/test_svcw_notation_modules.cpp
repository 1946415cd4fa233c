// The marking modules and ECTS settings of the marking interface, called on
// the class over a published base whose resource, marking-module and
// marking-service services record every call (with the value sent) and apply
// it as the data server's broadcast would; some calls refused on demand. Last,
// a client that wsdl2h and soapcpp2 make from the interface's served document.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "EssaisHttp.h"
#include "app/InformationApplication.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/ParametresNotation.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/ServeurHttpSvcW.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWNotation.h"

// Named so that the test units can be compiled together.
namespace essai_notation_modules {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Begins with CR LF because it is appended to another message as a second line. The expected texts
// carry it for the range messages and for operations the services refuse, but not for invalid
// keys, nor for a coefficient outside its range.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// The 20 in this text and the next is the scale that SetUp gives the base. A test that changes the
// scale must adapt the text, as SeuilSelonLeBaremeDeLaBase does.
const std::string kSeuilHorsBareme = std::string("La note seuil ECTS doit être compris entre 0 et 20.") + kRejet;
const std::string kEliminatoireHorsBareme =
    std::string("La note éliminatoire ECTS doit être compris entre 0 et 20.") + kRejet;
const std::string kPointsHorsLimite =
    std::string("Le nombre de points ECTS doit être compris entre 0 et 500.") + kRejet;

// Turns a typed key into its bare number, so that keys can be compared with 0, put in messages or
// passed through the common signature of the setters.
template <class C>
uint32_t U(C cle) {
  return static_cast<uint32_t>(cle);
}
template <class N>
double V(N n) {
  return static_cast<double>(n);
}

// Each test calls TSvcWNotation on a small base where three recording services stand for the
// server. A setter that sends something reaches one of the behaviours set in Programmer, which
// writes the record, so a later read through the class shows the new value. Appels tells whether
// anything was sent, Envoyes what was applied.
class TNotationModulesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters: the base class prepares Racine, the three services must be registered
  // before Programmer dereferences their pointers, and the subject must exist before Service()
  // copies its number into a record.
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    Ressources = &Inscrire<IServiceRessource>();
    Modules = &Inscrire<IServiceModuleNotation>();
    Services = &Inscrire<IServiceServiceNotation>();
    Programmer();
    // The range messages, the refusal of 20.01 and the threshold of 10 expected on new records all
    // depend on this scale.
    Racine->ParametresNotation()->SetBaremeNotation(20);

    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "MATH";
    Matiere = Racine->XiMatiere()->Creer(m);
    L1 = Ressource(TypeGenreRessource::Classe, "L1");
    L2 = Ressource(TypeGenreRessource::Classe, "L2");
    // The ranks (Sciences 0, Langues 1) run against alphabetical order, so a list sorted by label
    // cannot be mistaken for one sorted by rank.
    Sciences = Module("Sciences", L1, 0);
    Langues = Module("Langues", L1, 1);
    ModuleL2 = Module("Tronc commun", L2, 0);
    Algebre = Service();
    Analyse = Service();
    Geometrie = Service();
    Seul = Service();
    Exercices = Service();  // sub-service of Algebre, in no module itself
    // The relations are created in an order that differs from the expected one. Sorting by parent
    // and then rank gives Algebre (0, 0), Analyse (0, 1), Geometrie (Algebre, 0). By rank alone,
    // Geometrie would come before Analyse.
    Dans(Analyse, Sciences, 0, 1);
    Dans(Geometrie, Sciences, Algebre, 0);
    Dans(Algebre, Sciences, 0, 0);
    // Algebre is now in a module of L1 and in one of L2, so its module can only be found when the
    // promotion is known.
    Dans(Algebre, ModuleL2, 0, 0);
    TypeRelationServicesNotation sous;
    sous.NumeroFils = Exercices;
    sous.NumeroPere = Algebre;
    Racine->XiRelationServicesNotation()->Creer(sous);
  }
  // The null root is set before the base class tears down, the reverse of the order in SetUp.
  void TearDown() override {
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked to the base and note the value
  // sent in Envoyes, unless the operation is in Refusees (they raise, as a
  // refusal of the data server does) or in SansSucces (they answer an array
  // result without success).
  void Programmer() {
    // Installs the behaviour of an operation on a single record. The inner lambda copies the
    // prefix and the function because it runs long after Programmer has returned; only the fixture
    // is reached through a pointer. The prefix keeps apart operations with the same name, such as
    // ModifierNombrePointECTS, which modules and services both have.
    auto un = [this](TServiceEnregistreur& s, const std::string& prefixe, const char* op, auto&& appliquer) {
      s.Comportements[op] = [this, prefixe, op, appliquer](const TAppel& a) {
        // Raised before anything is applied, so a refused call leaves both the base and Envoyes as
        // they were. The set is looked up at each call, which lets a test change it between two
        // calls.
        if (Refusees.count(prefixe + op)) throw Exception("Refusé");
        Envoyes.push_back(prefixe + op + "=" + appliquer(a));
      };
    };
    // The same for an operation that takes an array of record numbers: the value is applied to
    // each record, but the call leaves a single entry in Envoyes. The argument nums is the name of
    // the parameter that holds the array.
    auto tableau = [this](TServiceEnregistreur& s, const std::string& prefixe, const char* op, const char* nums,
                          auto&& appliquer) {
      s.Comportements[op] = [this, prefixe, op, nums, appliquer](const TAppel& a) {
        if (Refusees.count(prefixe + op)) throw Exception("Refusé");
        // Returns after answering, without writing the records or adding to Envoyes. The caller
        // sees no exception here, only a result that it has to examine.
        if (SansSucces.count(prefixe + op)) {
          a.Repondre(essai_traitements::ResultatTableau(0, a.Tableau(nums)));
          return;
        }
        std::string valeur;
        // Each record receives the same value, so the text kept from the last one stands for the
        // whole call.
        for (uint32_t n : a.Tableau(nums)) valeur = appliquer(a, n);
        Envoyes.push_back(prefixe + op + "=" + valeur);
      };
    };
    // Resources.
    auto ressource = [this](const TAppel& a, auto champ, auto valeur) {
      // The whole record is read, one field is replaced through the member pointer, and the record
      // is written back, so its other fields keep their values.
      TypeRessource r;
      Racine->XiRessource()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRessource"), r);
      r.*champ = valeur;
      Racine->XiRessource()->Modifier(a.Valeur<uint32_t>("ANumeroRessource"), r);
      // A bool is promoted to int here, so the modes are noted as "0" or "1". The tests build
      // their expected text with the same conversion.
      return std::to_string(valeur);
    };
    // The helper is captured by copy, since it is a local of Programmer while the behaviour lives
    // on in the service.
    un(*Ressources, "Ressource.", "ModifierECTSAttributionParModule", [ressource](const TAppel& a) {
      return ressource(a, &TypeRessource::ECTSAttributionParModule, a.Valeur<bool>("AECTSAttributionParModule"));
    });
    un(*Ressources, "Ressource.", "ModifierECTSAvecRattrapage", [ressource](const TAppel& a) {
      return ressource(a, &TypeRessource::ECTSAvecRattrapage, a.Valeur<bool>("AECTSAvecRattrapage"));
    });
    un(*Ressources, "Ressource.", "ModifierECTSNoteSeuilRattrapage", [ressource](const TAppel& a) {
      return ressource(a, &TypeRessource::ECTSNoteSeuilRattrapage, a.Valeur<uint16_t>("AECTSNoteSeuilRattrapage"));
    });
    // Marking modules.
    auto module = [this](uint32_t n, auto champ, auto valeur) {
      // Unlike the resource helper, this one is given the record number, because most module
      // operations carry an array and call it once per element.
      TypeModuleNotation m;
      Racine->XiModuleNotation()->LireArticleExistant(n, m);
      m.*champ = valeur;
      Racine->XiModuleNotation()->Modifier(n, m);
      // The label is already text and std::to_string has no overload for it. With if constexpr the
      // unused branch is discarded, so the numeric form is not compiled for a label and a single
      // return type is deduced.
      if constexpr (std::is_same_v<decltype(valeur), std::string>)
        return valeur;
      else
        return std::to_string(valeur);
    };
    // The label is sent for one module, with a single number, hence un and not tableau.
    un(*Modules, "Module.", "ModifierLibelle", [module](const TAppel& a) {
      return module(a.Valeur<uint32_t>("ANumeroModuleNotation"), &TypeModuleNotation::Libelle,
                    a.Valeur<std::string>("ALibelle"));
    });
    tableau(*Modules, "Module.", "ModifierCoefficient", "ANumerosModulesNotation",
            [module](const TAppel& a, uint32_t n) {
              return module(n, &TypeModuleNotation::Coefficient, a.Valeur<uint16_t>("ACoefficient"));
            });
    tableau(*Modules, "Module.", "ModifierNombrePointECTS", "ANumerosModulesNotation",
            [module](const TAppel& a, uint32_t n) {
              // The operation carries a signed number while the class takes an unsigned one.
              // Values up to 500 give the same text either way.
              return module(n, &TypeModuleNotation::NombrePointsECTS, a.Valeur<int32_t>("ANombrePointECTS"));
            });
    tableau(*Modules, "Module.", "ModifierMoyenneSeuilECTS", "ANumerosModulesNotation",
            [module](const TAppel& a, uint32_t n) {
              return module(n, &TypeModuleNotation::MoyenneSeuilECTS, a.Valeur<uint16_t>("AMoyenneSeuilECTS"));
            });
    // Marking services.
    auto service = [this](uint32_t n, auto champ, auto valeur) {
      TypeServiceNotation s;
      Racine->XiServiceNotation()->LireArticleExistant(n, s);
      s.*champ = valeur;
      Racine->XiServiceNotation()->Modifier(n, s);
      return std::to_string(valeur);
    };
    tableau(*Services, "Service.", "ModifierNombrePointECTS", "ANumerosServicesNotation",
            [service](const TAppel& a, uint32_t n) {
              return service(n, &TypeServiceNotation::NombrePointsECTS, a.Valeur<int32_t>("ANombrePointECTS"));
            });
    tableau(*Services, "Service.", "ModifierMoyenneSeuilECTS", "ANumerosServicesNotation",
            [service](const TAppel& a, uint32_t n) {
              return service(n, &TypeServiceNotation::MoyenneSeuilECTS, a.Valeur<uint16_t>("AMoyenneSeuilECTS"));
            });
    tableau(*Services, "Service.", "ModifierMoyenneEliminatoireECTS", "ANumerosServicesNotation",
            [service](const TAppel& a, uint32_t n) {
              return service(n, &TypeServiceNotation::MoyenneEliminatoireECTS,
                             a.Valeur<uint16_t>("AMoyenneEliminatoireECTS"));
            });
  }

  // The same text serves as name and code. The value returned is the record number, not the key
  // that the class expects.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Module(const std::string& libelle, uint32_t ressource, uint32_t ordre) {
    TypeModuleNotation m;
    Racine->XiModuleNotation()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.NumeroRessource = ressource;
    m.Ordre = ordre;
    return Racine->XiModuleNotation()->Creer(m);
  }
  // Apart from the subject, the fields keep what InitialiserArticle gives them. SeuilsLusEnTableau
  // counts on this when it reads a threshold of 10 from Algebre.
  uint32_t Service() {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Matiere;
    return Racine->XiServiceNotation()->Creer(s);
  }
  // All the arguments are record numbers, and a parent of 0 means that the service stands directly
  // under the module.
  void Dans(uint32_t service, uint32_t module, uint32_t pere, uint32_t ordre) {
    TypeRelationServiceNotationModuleNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroModuleNotation = module;
    r.NumeroServicePere = pere;
    r.Ordre = ordre;
    Racine->XiRelationServiceNotationModuleNotation()->Creer(r);
  }
  // The class is addressed by keys, while the services receive record numbers. Tests must
  // therefore go through CleP, CleM or CleS and not pass the number returned by a creation.
  uint32_t Ident(TXiClientServeur_& table, uint32_t numero) { return table.IdentDeNumero(numero); }
  TKcSvcWClePromotion CleP(uint32_t n) { return TKcSvcWClePromotion(Ident(*Racine->XiRessource(), n)); }
  TKcSvcWCleModuleNotation CleM(uint32_t n) {
    return TKcSvcWCleModuleNotation(Ident(*Racine->XiModuleNotation(), n));
  }
  TKcSvcWCleServiceNotation CleS(uint32_t n) {
    return TKcSvcWCleServiceNotation(Ident(*Racine->XiServiceNotation(), n));
  }
  std::string K(auto cle) { return std::to_string(U(cle)); }
  // Returns a reference to the table's own record. A test that wants to change the record copies
  // it first and writes the copy with Modifier.
  const TypeModuleNotation& LuM(uint32_t n) { return *Racine->XiModuleNotation()->Donnees(n); }
  const TypeServiceNotation& LuS(uint32_t n) { return *Racine->XiServiceNotation()->Donnees(n); }
  // Calls are grouped by service, not in the order they were made. Checking that this list is
  // empty is stronger than checking Envoyes, which leaves out refused and unsuccessful calls.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Ressources->Appels) v.push_back("Ressource." + op);
    for (const std::string& op : Modules->Appels) v.push_back("Module." + op);
    for (const std::string& op : Services->Appels) v.push_back("Service." + op);
    return v;
  }
  // Clears the traces only: the base keeps the values already applied, and Refusees and SansSucces
  // stay in force.
  void OublierAppels() {
    Ressources->Appels.clear();
    Modules->Appels.clear();
    Services->Appels.clear();
    Envoyes.clear();
  }
  // The message of the exception `f` raises; empty when none.
  template <class F>
  static std::string Message(F&& f) {
    return essai_traitements::MessageLeve(std::forward<F>(f));
  }

  TServiceEnregistreur *Ressources = nullptr, *Modules = nullptr, *Services = nullptr;
  // Both hold names in the form "Interface.Operation", the same as the part of an Envoyes entry
  // before the equals sign.
  std::set<std::string> Refusees, SansSucces;
  std::vector<std::string> Envoyes;  // "Interface.Operation=value sent"
  // These are record numbers, filled in by SetUp, with 0 until then.
  uint32_t Matiere = 0, L1 = 0, L2 = 0, Sciences = 0, Langues = 0, ModuleL2 = 0, Algebre = 0, Analyse = 0,
           Geometrie = 0, Seul = 0, Exercices = 0;
};

// One of the four setters of a mark threshold: how to call it on the key of
// its record, how to read the value back, the operation the business service
// receives, and the range message.
struct TSetterSeuil {
  // Shown when a check fails, and also tested by SeuilRefuseParLeServeur to leave out the
  // promotion, so the texts cannot be changed freely.
  std::string Nom;
  // Takes the key as a bare number, so that one loop can drive three key types and pass a key such
  // as 9999 that matches no record.
  std::function<void(TSvcWNotation&, uint32_t, double)> Modifier;
  std::function<double(TSvcWNotation&, uint32_t)> Lire;
  std::string Operation;
  std::string MessageHorsBareme;
};

}  // namespace

// ---------------------------------------------------------------------------
// Modules of a promotion, services of a module, module of a service

TEST_F(TNotationModulesSvcW, ModulesDePromotionEtServicesDeModule) {
  TSvcWNotation s;
  // By label.
  EXPECT_EQ(s.ModulesNotationDePromotion(CleP(L1)), (TKcSvcWTableauClesModulesNotation{CleM(Langues), CleM(Sciences)}));
  // A valid promotion without modules gives an empty list, whereas an unknown key raises, as
  // checked below. The same holds for a module without services.
  EXPECT_TRUE(s.ModulesNotationDePromotion(CleP(Ressource(TypeGenreRessource::Classe, "L3"))).empty());
  // By parent service (record number), then by rank.
  EXPECT_EQ(s.ServicesNotationDeModuleNotation(CleM(Sciences)),
            (TKcSvcWTableauClesServicesNotation{CleS(Algebre), CleS(Analyse), CleS(Geometrie)}));
  EXPECT_TRUE(s.ServicesNotationDeModuleNotation(CleM(Langues)).empty());
  EXPECT_EQ(Message([&] { s.ModulesNotationDePromotion(TKcSvcWClePromotion(9999)); }),
            "La clé de promotion 9999 n'est pas valide.");
  EXPECT_EQ(Message([&] { s.ServicesNotationDeModuleNotation(TKcSvcWCleModuleNotation(9999)); }),
            "La clé de module de notation 9999 n'est pas valide.");
}

// Covers a direct link, a link through the parent service, and no link at all. A service without a
// module in the promotion is not an error: the result is key 0.
TEST_F(TNotationModulesSvcW, ModuleDuServicePourLaPromotion) {
  TSvcWNotation s;
  struct Cas {
    uint32_t service, promotion, module;
  };
  // Analyse is only in Sciences, a module of L1, so with L2 the answer is 0. Exercices has no
  // relation to a module; its parent Algebre leads to Sciences for L1.
  for (const Cas& c : {Cas{Algebre, L1, Sciences}, Cas{Algebre, L2, ModuleL2}, Cas{Analyse, L1, Sciences},
                       Cas{Analyse, L2, 0}, Cas{Exercices, L1, Sciences},  // through its parent
                       Cas{Seul, L1, 0}}) {
    // In the table 0 means no module. It must not go through CleM, which would look for a record
    // numbered 0.
    EXPECT_EQ(U(s.ModuleNotationDeServiceNotationDePromotion(CleS(c.service), CleP(c.promotion))),
              c.module ? U(CleM(c.module)) : 0u)
        << c.service << " " << c.promotion;
  }
  // The service key is converted first.
  EXPECT_EQ(Message([&] {
              s.ModuleNotationDeServiceNotationDePromotion(TKcSvcWCleServiceNotation(9998), TKcSvcWClePromotion(9999));
            }),
            "La clé de service de notation 9998 n'est pas valide.");
  // With a valid service key the conversion goes on to the promotion, whose own message is then
  // raised.
  EXPECT_EQ(
      Message([&] { s.ModuleNotationDeServiceNotationDePromotion(CleS(Algebre), TKcSvcWClePromotion(9999)); }),
      "La clé de promotion 9999 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// ECTS settings of a promotion

TEST_F(TNotationModulesSvcW, ModesECTSDePromotion) {
  TSvcWNotation s;
  struct Cas {
    std::string operation, message;
    std::function<bool()> lire;
    std::function<void(bool)> modifier;
  };
  // Each entry pairs an operation with the way to read and write its mode, so the same steps run
  // on both. The message is only the first line; the rejection text is added where it is compared.
  const Cas cas[] = {
      {"Ressource.ModifierECTSAttributionParModule",
       "Impossible de modifier le mode d'attribution ECTS de la promotion de clé " + K(CleP(L1)) + ".",
       [&] { return s.ModeAttributionECTSDePromotionEstParModule(CleP(L1)); },
       [&](bool v) { s.ModifierModeAttributionECTSDePromotionParModule(CleP(L1), v); }},
      {"Ressource.ModifierECTSAvecRattrapage",
       "Impossible de modifier l'autorisation de rattrapage des ECTS de la promotion de clé " + K(CleP(L1)) + ".",
       [&] { return s.AutoriserRattrapageECTSDePromotion(CleP(L1)); },
       [&](bool v) { s.ModifierAutorisationRattrapageECTSDePromotion(CleP(L1), v); }},
  };
  for (const Cas& c : cas) {
    // The starting mode is read, not assumed, so the steps hold whatever value a new promotion
    // has.
    const bool avant = c.lire();
    // The current mode calls nothing.
    OublierAppels();
    c.modifier(avant);
    EXPECT_TRUE(Appels().empty()) << c.operation;
    c.modifier(!avant);
    EXPECT_EQ(Envoyes, std::vector<std::string>{c.operation + "=" + std::to_string(!avant)});
    EXPECT_EQ(c.lire(), !avant) << c.operation;
    // The entry stays in the set during the next turn of the loop, without effect there because
    // the other case uses another operation.
    Refusees.insert(c.operation);
    EXPECT_EQ(Message([&] { c.modifier(avant); }), c.message + kRejet);
    // The mode asked for was the original one, so reading the opposite proves that the refused
    // change was not applied.
    EXPECT_EQ(c.lire(), !avant) << c.operation;
  }
  // The operation is still in Refusees at this point, yet the message is that of the key: the key
  // is converted before the service is called.
  EXPECT_EQ(Message([&] { s.ModifierModeAttributionECTSDePromotionParModule(TKcSvcWClePromotion(9999), true); }),
            "La clé de promotion 9999 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Thresholds and eliminatory marks: the four setters alike

class TNotationSeuilsSvcW : public TNotationModulesSvcW {
 protected:
  // The order is part of the contract: SeuilRefuseParLeServeur pairs its messages with it by
  // position and picks entries 1 and 3 by index. The last two entries act on the same service
  // record but on different fields. The lambdas capture nothing and receive the class and the key
  // as arguments.
  std::vector<std::pair<TSetterSeuil, uint32_t>> Setters() {
    return {
        {{"promotion",
          [](TSvcWNotation& s, uint32_t c, double v) {
            s.ModifierNoteSeuilECTSDuRattrapageDePromotion(TKcSvcWClePromotion(c), TKcSvcWNote(v));
          },
          [](TSvcWNotation& s, uint32_t c) { return V(s.NoteSeuilECTSDuRattrapageDePromotion(TKcSvcWClePromotion(c))); },
          "Ressource.ModifierECTSNoteSeuilRattrapage", kSeuilHorsBareme},
         U(CleP(L1))},
        {{"module",
          [](TSvcWNotation& s, uint32_t c, double v) {
            s.ModifierNoteSeuilECTSDeModuleNotation(TKcSvcWCleModuleNotation(c), TKcSvcWNote(v));
          },
          [](TSvcWNotation& s, uint32_t c) { return V(s.NoteSeuilECTSDeModuleNotation(TKcSvcWCleModuleNotation(c))); },
          "Module.ModifierMoyenneSeuilECTS", kSeuilHorsBareme},
         U(CleM(Sciences))},
        {{"service",
          [](TSvcWNotation& s, uint32_t c, double v) {
            s.ModifierNoteSeuilECTSDuServiceNotation(TKcSvcWCleServiceNotation(c), TKcSvcWNote(v));
          },
          [](TSvcWNotation& s, uint32_t c) {
            return V(s.NoteSeuilECTSDuServiceNotation(TKcSvcWCleServiceNotation(c)));
          },
          "Service.ModifierMoyenneSeuilECTS", kSeuilHorsBareme},
         U(CleS(Algebre))},
        {{"éliminatoire",
          [](TSvcWNotation& s, uint32_t c, double v) {
            s.ModifierNoteEliminatoireECTSDuServiceNotation(TKcSvcWCleServiceNotation(c), TKcSvcWNote(v));
          },
          [](TSvcWNotation& s, uint32_t c) {
            return V(s.NoteEliminatoireECTSDuServiceNotation(TKcSvcWCleServiceNotation(c)));
          },
          "Service.ModifierMoyenneEliminatoireECTS", kEliminatoireHorsBareme},
         U(CleS(Algebre))},
    };
  }
};

// A mark is sent in 16 bits, with the whole part in the high byte and the hundredths in the low
// byte: 12.345 gives 12 * 256 + 34 = 3106 and reads back as 12.34. Codes use the top of the range
// and read back as whole numbers: -3.5 comes back as 65533, which is 65536 - 3.
TEST_F(TNotationSeuilsSvcW, SeuilsAdmisEnFormeSeizeBits) {
  TSvcWNotation s;
  struct Cas {
    double recu;
    uint16_t envoye;
    double relu;
  };
  const Cas cas[] = {
      {20, 0x1400, 20},                     // the scale itself
      {12.345, 12 * 256 + 34, 12.34},       // hundredths truncated after adding 0.01
      {12.999, 12 * 256 + 99, 12.99},
      {0, 0, 0},
      {-3.5, kc::Absent, 65533},            // a code: no range test
      {65534, kc::PasEncoreNote, 65534},
      {65529, kc::NonRendu, 65529},
      {-1, kc::NoteIndefinie, 65535},
  };
  // The vector returned by Setters() lives as long as the loop, since the range expression is that
  // temporary itself; the references taken in the body remain valid for each turn.
  for (const auto& [setter_, cle_] : Setters()) {
    const TSetterSeuil& setter = setter_;
    const uint32_t cle = cle_;
    for (const Cas& c : cas) {
      OublierAppels();
      // Each case must have a stored form different from the one before it. Otherwise the setter
      // would send nothing and the check on Envoyes would fail, which matters when a case is added
      // or moved.
      setter.Modifier(s, cle, c.recu);
      EXPECT_EQ(Envoyes, std::vector<std::string>{setter.Operation + "=" + std::to_string(c.envoye)})
          << setter.Nom << " " << c.recu;
      EXPECT_DOUBLE_EQ(setter.Lire(s, cle), c.relu) << setter.Nom << " " << c.recu;
      // The same value again calls nothing.
      OublierAppels();
      // The value passed is the one read back, not the one first given. This also shows that
      // reading and writing agree: 12.34 must convert to the same 16 bits as 12.345 did.
      setter.Modifier(s, cle, c.relu);
      EXPECT_TRUE(Appels().empty()) << setter.Nom << " " << c.recu;
    }
  }
}

// The refused values sit close to admitted ones: 65529 and -1 pass as codes in the test above,
// while 65528, -8 and -0.5 do not. Calls and stored value are checked after the whole list, so one
// value slipping through is enough to fail.
TEST_F(TNotationSeuilsSvcW, SeuilsHorsBaremeRefusesAvantLaCle) {
  TSvcWNotation s;
  // 20.01 is above the scale, a negative number carries the sign bit; 128
  // and beyond, and values that are not finite, have no 16-bit form (128
  // used to run into the sign bit).
  const double refuses[] = {20.01, 21, 127.99, -0.5, -0.01, -8, 128, 65528, 1e9,
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  for (const auto& [setter_, cle_] : Setters()) {
    // The lambdas below capture these references. A structured binding itself cannot be captured
    // by a lambda in C++17.
    const TSetterSeuil& setter = setter_;
    const uint32_t cle = cle_;
    // Gives the threshold a known value to compare with at the end. The traces are cleared
    // afterwards, because this call may or may not send something depending on what was stored.
    setter.Modifier(s, cle, 10);
    OublierAppels();
    for (double x : refuses) {
      EXPECT_EQ(Message([&] { setter.Modifier(s, cle, x); }), setter.MessageHorsBareme) << setter.Nom << " " << x;
      // Before the key: reported for a key that matches nothing.
      EXPECT_EQ(Message([&] { setter.Modifier(s, 9999, x); }), setter.MessageHorsBareme) << setter.Nom << " " << x;
    }
    EXPECT_TRUE(Appels().empty()) << setter.Nom;
    EXPECT_DOUBLE_EQ(setter.Lire(s, cle), 10) << setter.Nom;
  }
}

// 25 is above the usual scale and must now pass, sent as 25 * 256 = 6400, while 30.01 is just
// above the new limit. This shows that the limit and the number in the message both follow the
// base's setting.
TEST_F(TNotationSeuilsSvcW, SeuilSelonLeBaremeDeLaBase) {
  TSvcWNotation s;
  Racine->ParametresNotation()->SetBaremeNotation(30);
  for (const auto& [setter_, cle_] : Setters()) {
    const TSetterSeuil& setter = setter_;
    const uint32_t cle = cle_;
    OublierAppels();
    setter.Modifier(s, cle, 25);
    EXPECT_EQ(Envoyes, std::vector<std::string>{setter.Operation + "=" + std::to_string(25 * 256)}) << setter.Nom;
    std::string attendu = setter.MessageHorsBareme;
    // The full stop is part of the search, so the three characters "20." become "30." and the rest
    // of the message is untouched.
    attendu.replace(attendu.find("20."), 3, "30.");
    EXPECT_EQ(Message([&] { setter.Modifier(s, cle, 30.01); }), attendu) << setter.Nom;
  }
}

TEST_F(TNotationSeuilsSvcW, SeuilRefuseParLeServeur) {
  TSvcWNotation s;
  // Listed in the order of Setters(), since the loop picks them by index.
  const std::string messages[] = {
      "Impossible de modifier la note seuil du rattrapage des ECTS de la promotion de clé " + K(CleP(L1)) + ".",
      "Impossible de modifier la note seuil du module de notation de clé " + K(CleM(Sciences)) + ".",
      "Impossible de modifier la note seuil du service de notation de clé " + K(CleS(Algebre)) + ".",
      "Impossible de modifier la note éliminatoire du service de notation de clé " + K(CleS(Algebre)) + ".",
  };
  size_t i = 0;
  for (const auto& [setter_, cle_] : Setters()) {
    const TSetterSeuil& setter = setter_;
    const uint32_t cle = cle_;
    // The assignment replaces the whole set, so only the current setter is refused.
    Refusees = {setter.Operation};
    // The value must differ from the stored one, or nothing would be sent and nothing refused. As
    // 11 is refused and not stored, 12 is a change in its turn.
    EXPECT_EQ(Message([&] { setter.Modifier(s, cle, 11); }), messages[i] + kRejet) << setter.Nom;
    // An array result without success is a refusal too (the promotion's
    // setter has no array result).
    Refusees.clear();
    SansSucces = {setter.Operation};
    if (setter.Nom != "promotion")
      EXPECT_EQ(Message([&] { setter.Modifier(s, cle, 12); }), messages[i] + kRejet) << setter.Nom;
    SansSucces.clear();
    ++i;
  }
  // Invalid keys, within range: the composed message.
  const auto setters = Setters();
  // The mark 10 is within the scale, so the range test passes and the key is reached. Entry 1 is
  // the module's setter, entry 3 that of the eliminatory mark.
  EXPECT_EQ(Message([&] { setters[1].first.Modifier(s, 9999, 10); }),
            "La clé de module de notation 9999 n'est pas valide.");
  EXPECT_EQ(Message([&] { setters[3].first.Modifier(s, 9999, 10); }),
            "La clé de service de notation 9999 n'est pas valide.");
}

TEST_F(TNotationSeuilsSvcW, SeuilsLusEnTableau) {
  TSvcWNotation s;
  // The records are written straight to the base, without the setters, because -0.5 would be
  // refused by them. Reading applies no range test.
  TypeModuleNotation m = LuM(Langues);
  m.MoyenneSeuilECTS = kc::Dispense;
  Racine->XiModuleNotation()->Modifier(Langues, m);
  TypeServiceNotation sv = LuS(Analyse);
  // The top bit is the sign, the whole part is 0 and 0x32 is 50 hundredths. Without the sign bit,
  // 0x0832 on the next field is 8 and 50 hundredths, or 8.5.
  sv.MoyenneSeuilECTS = 0x8032;  // -0.5
  sv.MoyenneEliminatoireECTS = 0x0832;
  Racine->XiServiceNotation()->Modifier(Analyse, sv);
  std::vector<double> lus;
  // Langues is asked for twice: the result follows the keys one by one, in their order and with
  // repeats.
  for (TKcSvcWNote n : s.NotesSeuilECTSTableauDeModulesNotation({CleM(Langues), CleM(Sciences), CleM(Langues)}))
    lus.push_back(V(n));
  EXPECT_EQ(lus, (std::vector<double>{65532, 10, 65532}));  // new modules: half the scale
  lus.clear();
  for (TKcSvcWNote n : s.NotesSeuilECTSTableauDeServicesNotation({CleS(Analyse), CleS(Algebre)})) lus.push_back(V(n));
  EXPECT_EQ(lus, (std::vector<double>{-0.5, 10}));
  EXPECT_DOUBLE_EQ(V(s.NoteEliminatoireECTSDuServiceNotation(CleS(Analyse))), 8.5);
  // One unknown key makes the whole call raise; no partial list comes back for the valid key
  // before it.
  EXPECT_EQ(Message([&] { s.NotesEliminatoiresECTSTableauDeServicesNotation({CleS(Analyse), TKcSvcWCleServiceNotation(9999)}); }),
            "La clé de service de notation 9999 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// ECTS points of modules and services

TEST_F(TNotationModulesSvcW, PointsECTS) {
  TSvcWNotation s;
  // Two ways to write are kept, one on a valid key and one on key 9999, so that the limit can be
  // shown to be tested before the key.
  struct Cas {
    std::string nom, operation, refus;
    std::function<void(uint32_t)> modifier;
    std::function<void(uint32_t)> modifierCleInvalide;
    std::function<uint32_t()> lire;
  };
  const Cas cas[] = {
      {"module", "Module.ModifierNombrePointECTS",
       "Impossible de modifier le nombre de points ECTS du module de notation de clé " + K(CleM(Sciences)) + ".",
       [&](uint32_t p) { s.ModifierNbPointsECTSDeModuleNotation(CleM(Sciences), p); },
       [&](uint32_t p) { s.ModifierNbPointsECTSDeModuleNotation(TKcSvcWCleModuleNotation(9999), p); },
       [&] { return s.NbPointsECTSDeModuleNotation(CleM(Sciences)); }},
      {"service", "Service.ModifierNombrePointECTS",
       "Impossible de modifier le nombre de points ECTS du service de notation de clé " + K(CleS(Algebre)) + ".",
       [&](uint32_t p) { s.ModifierNbPointsECTSDuServiceNotation(CleS(Algebre), p); },
       [&](uint32_t p) { s.ModifierNbPointsECTSDuServiceNotation(TKcSvcWCleServiceNotation(9999), p); },
       [&] { return s.NbPointsECTSDuServiceNotation(CleS(Algebre)); }},
  };
  for (const Cas& c : cas) {
    // 500 is the limit itself and is admitted. It comes first so that the following 0 is a real
    // change on records that start at 0, and 6 comes last because the checks below expect it to be
    // stored.
    for (uint32_t p : {500u, 0u, 6u}) {
      OublierAppels();
      c.modifier(p);
      EXPECT_EQ(Envoyes, std::vector<std::string>{c.operation + "=" + std::to_string(p)}) << c.nom << " " << p;
      EXPECT_EQ(c.lire(), p) << c.nom;
    }
    OublierAppels();
    c.modifier(6);
    EXPECT_TRUE(Appels().empty()) << c.nom;
    // Above 500: refused before the key, the message formatted with 500.
    for (uint32_t p : {501u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
      // The last two values of the list would be negative in the signed number that the operation
      // carries, so they would pass a test made only against 500 after conversion.
      EXPECT_EQ(Message([&] { c.modifier(p); }), kPointsHorsLimite) << c.nom << " " << p;
      EXPECT_EQ(Message([&] { c.modifierCleInvalide(p); }), kPointsHorsLimite) << c.nom << " " << p;
    }
    EXPECT_TRUE(Appels().empty()) << c.nom;
    EXPECT_EQ(c.lire(), 6u) << c.nom;
    // 7 is used for both refusals: neither stores it, so the record still holds 6 and the second
    // attempt is again a change to send.
    Refusees = {c.operation};
    EXPECT_EQ(Message([&] { c.modifier(7); }), c.refus + kRejet) << c.nom;
    Refusees.clear();
    SansSucces = {c.operation};
    EXPECT_EQ(Message([&] { c.modifier(7); }), c.refus + kRejet) << c.nom;
    SansSucces.clear();
  }
  // Langues was never modified and still has 0, while Sciences keeps the 6 left by the loop.
  EXPECT_EQ(s.NbPointsECTSTableauDeModulesNotation({CleM(Langues), CleM(Sciences)}),
            (TKcSvcWTableauEntiersNS{0, 6}));
  EXPECT_EQ(s.NbPointsECTSTableauDeServicesNotation({CleS(Algebre), CleS(Seul), CleS(Algebre)}),
            (TKcSvcWTableauEntiersNS{6, 0, 6}));
  // With 5, inside the limit, the unknown key is reported, the opposite of the out-of-range values
  // above.
  EXPECT_EQ(Message([&] { s.ModifierNbPointsECTSDeModuleNotation(TKcSvcWCleModuleNotation(9999), 5); }),
            "La clé de module de notation 9999 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Label and coefficient of a module

TEST_F(TNotationModulesSvcW, LibelleDeModule) {
  TSvcWNotation s;
  EXPECT_EQ(s.LibelleDeModuleNotation(CleM(Sciences)), "Sciences");
  EXPECT_EQ(s.LibellesTableauDeModulesNotation({CleM(Langues), CleM(ModuleL2), CleM(Langues)}),
            (TKcSvcWTableauChaines{"Langues", "Tronc commun", "Langues"}));
  // The label is the one already stored, so the service is not called.
  s.ModifierLibelleDeModuleNotation(CleM(Sciences), "Sciences");
  EXPECT_TRUE(Appels().empty());
  // Compared exactly: case counts.
  s.ModifierLibelleDeModuleNotation(CleM(Sciences), "sciences");
  EXPECT_EQ(Envoyes, std::vector<std::string>{"Module.ModifierLibelle=sciences"});
  EXPECT_EQ(s.LibelleDeModuleNotation(CleM(Sciences)), "sciences");
  Refusees.insert("Module.ModifierLibelle");
  EXPECT_EQ(Message([&] { s.ModifierLibelleDeModuleNotation(CleM(Sciences), "Physique"); }),
            "Impossible de modifier le libellé du module de notation de clé " + K(CleM(Sciences)) + "." + kRejet);
  // With several unknown keys the message is in the plural and names each of them, so the check
  // does not stop at the first.
  EXPECT_EQ(Message([&] { s.LibellesTableauDeModulesNotation({TKcSvcWCleModuleNotation(9998), TKcSvcWCleModuleNotation(9999)}); }),
            "Les clés de modules de notation 9998 et 9999 ne sont pas valides.");
}

// A coefficient has the same two-byte layout as a mark, but the whole byte is available for the
// integer part: 2.5 is sent as 2 * 256 + 50 = 562, and 255.99 is the largest value.
TEST_F(TNotationModulesSvcW, CoefficientDeModuleNotation) {
  TSvcWNotation s;
  EXPECT_DOUBLE_EQ(V(s.CoefficientDeModuleNotation(CleM(Sciences))), 1.0);  // a new module's
  struct Cas {
    double recu;
    uint16_t envoye;
    double relu;
  };
  for (const Cas& c : {Cas{2.5, 2 * 256 + 50, 2.5}, Cas{12.345, 12 * 256 + 34, 12.34}, Cas{255.99, 255 * 256 + 99, 255.99},
                       Cas{0, 0, 0}}) {
    OublierAppels();
    s.ModifierCoefficientDeModuleNotation(CleM(Sciences), TKcSvcWCoefficient(c.recu));
    EXPECT_EQ(Envoyes, std::vector<std::string>{"Module.ModifierCoefficient=" + std::to_string(c.envoye)}) << c.recu;
    EXPECT_DOUBLE_EQ(V(s.CoefficientDeModuleNotation(CleM(Sciences))), c.relu) << c.recu;
  }
  // The loop ended on 0, so this call stores 3. The next one repeats it and must send nothing, and
  // the checks further down rely on 3 remaining in place.
  s.ModifierCoefficientDeModuleNotation(CleM(Sciences), TKcSvcWCoefficient(3));
  OublierAppels();
  s.ModifierCoefficientDeModuleNotation(CleM(Sciences), TKcSvcWCoefficient(3));
  EXPECT_TRUE(Appels().empty());
  // Outside 0 to 255.99 or not finite: refused before anything, nothing
  // changed (256 used to be stored as 0).
  for (double x : {256.0, 300.0, -0.01, -1.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    // The text has no rejection line, since the value is turned down before the service is called.
    // It differs from a mark threshold, which has a range message of its own.
    EXPECT_EQ(Message([&] { s.ModifierCoefficientDeModuleNotation(CleM(Sciences), TKcSvcWCoefficient(x)); }),
              "Impossible de modifier le coefficient du module de notation de clé " + K(CleM(Sciences)) + ".")
        << x;
    // The message quotes 9999 as given and does not say that the key is invalid, which shows that
    // the value is tested first.
    EXPECT_EQ(Message([&] { s.ModifierCoefficientDeModuleNotation(TKcSvcWCleModuleNotation(9999), TKcSvcWCoefficient(x)); }),
              "Impossible de modifier le coefficient du module de notation de clé 9999.")
        << x;
  }
  EXPECT_TRUE(Appels().empty());
  // Read from the record itself, not through the class: 3 * 256 = 768 is still stored after all
  // the refusals.
  EXPECT_EQ(LuM(Sciences).Coefficient, 3 * 256);
  EXPECT_EQ(s.CoefficientsTableauDeModulesNotation({CleM(Langues), CleM(Sciences)}),
            (TKcSvcWTableauCoefficients{TKcSvcWCoefficient(1.0), TKcSvcWCoefficient(3.0)}));
  Refusees.insert("Module.ModifierCoefficient");
  // This time the value is valid and the service refuses it, so the same sentence is followed by
  // the rejection line.
  EXPECT_EQ(Message([&] { s.ModifierCoefficientDeModuleNotation(CleM(Sciences), TKcSvcWCoefficient(4)); }),
            "Impossible de modifier le coefficient du module de notation de clé " + K(CleM(Sciences)) + "." + kRejet);
}

// ---------------------------------------------------------------------------
// A gSOAP client of the served document

namespace {

// Given both to the server in SetUp and to the client on its command line; the two must agree.
constexpr const char* kLogin = "SPR";
constexpr const char* kMotDePasse = "mot de passe";

// The server is constructed with a callback. These tests have no use for its start and stop
// notifications, so the methods do nothing.
struct TRappelEssai : TImplemente<TObjetInterfacable, ICallbackServeurHttpSvcW> {
  void ServiceWebDemarre() override {}
  void ServiceWebArrete() override {}
};

// Adds a real HTTP server on the local machine to the base and services prepared by the parent
// class, so that a separate client process can call the marking interface.
class TNotationSurHttp : public TNotationModulesSvcW {
 protected:
  // The root and the services come first, then the interfaces, the factories and the information
  // extension, and only then the server. Its URL and credentials are set before it is activated.
  void SetUp() override {
    TNotationModulesSvcW::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    // The extension is registered in a singleton that outlives the test, which is why TearDown
    // removes it under the same identifier.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        Intf<IInterface>(NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb).get()));
    FServeur = TPossede<TServeurHttpSvcW>(
        Nouveau<TServeurHttpSvcW>(NouvelleInterface<ICallbackServeurHttpSvcW, TRappelEssai>()));
    // Port 0 lets the system choose a free port, so tests do not compete for a fixed one. The real
    // port is known only through PortEcoute.
    FServeur->SetUrl("http://127.0.0.1:0/kc/");
    TypeLoginChiffre login;
    login.SetValeurEnClair(kLogin);
    TypeMotDePasseChiffre mdp;
    mdp.SetValeurEnClair(kMotDePasse);
    FServeur->DefinirIdentifiants(login, mdp);
    FServeur->SetActif(true);
    // Activation does not guarantee that the server is already listening, so the event loop is run
    // until a port is known. If that fails, the assertion leaves SetUp at once.
    ASSERT_TRUE(kc::essai::TournerBoucle([&] { return FServeur->PortEcoute() != 0; }));
    // Must come after the wait, because Url() puts the current port in the address.
    FServeur->SetUrlPublique(Url(""));
  }
  void TearDown() override {
    // The pointer may be empty when SetUp stopped early. The server is deactivated and released
    // before the extension is removed and the base class tears down what it was using.
    if (FServeur) FServeur->SetActif(false);
    FServeur.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TNotationModulesSvcW::TearDown();
  }
  // The /kc path must match the one given to SetUrl. An empty argument gives the root without a
  // trailing slash, and "Notation" gives /kc/Notation.
  std::string Url(const std::string& chemin) const {
    return "http://127.0.0.1:" + std::to_string(FServeur->PortEcoute()) + "/kc" + (chemin.empty() ? "" : "/" + chemin);
  }

  TPossede<TServeurHttpSvcW> FServeur;
};

}  // namespace

// wsdl2h and soapcpp2 turn the marking interface's served document into a C++
// client that the system compiler builds against libgsoap; it counts the
// marking calendars and reads the fault of an unknown module's threshold.
TEST_F(TNotationSurHttp, GsoapClientCountsTheCalendarsAndReadsAFault) {
  // The client's output is expected to say 2, so the base must contain no other calendar; SetUp
  // creates none.
  for (const char* nom : {"Semestres", "Trimestres"}) {
    TypeCalendrierNotation c;
    c.Libelle = nom;
    Racine->XiCalendrierNotation()->Creer(c);
  }
  // The helper returns the path of the program it has built, and an empty string is taken as
  // failure. The document is fetched from the running server, so a fault in the served description
  // shows up here as well.
  const std::string client =
      kc::essai::ConstruireClientGsoap(Url("wsdl/ikcsvcwnotation"), "gsoap-notation", "client_notation.cc", "BindingNotation");
  ASSERT_FALSE(client.empty());
  int code = 0;
  // The client runs as a separate process and its exit code comes back through the last argument.
  // The assertion below prints its output when the code is not 0.
  const std::string sortie = kc::essai::Executer({client, Url("Notation"), kLogin, kMotDePasse}, code);
  ASSERT_EQ(code, 0) << sortie;
  // The whole output is compared, line ends and accented letters included, so the fault text has
  // to come through XML and the client unchanged. The text is the usual one for an unknown key,
  // without a rejection line.
  EXPECT_EQ(sortie,
            "calendriers 2\n"
            "faute La clé de module de notation 999999 n'est pas valide.\n");
}

}  // namespace essai_notation_modules
