// The promotions interface over a published base whose resource and class
// services record every call and apply the changes to the base as the data
// server's broadcast would; some calls are refused on demand. Reads and
// changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "core/object/DictionnaireExtensions.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "platform/ArbreXml.h"
#include "tests/commun/Essais.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/KcSvcW_Promotions_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWPromotions.h"

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
constexpr const char* kRefusService = "Modification impossible";

class TPromotionsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Ressources = &Inscrire<IServiceRessource>();
    Classes = &Inscrire<IServiceClasse>();
    Programmer();

    // Record numbers in this order: L2, Martin (a teacher), L1, M1.
    L2 = Creer(TypeGenreRessource::Classe, "Licence 2", "L2");
    Martin = Creer(TypeGenreRessource::Professeur, "Martin", "MA");
    L1 = Creer(TypeGenreRessource::Classe, "Licence 1", "L1");
    M1 = Creer(TypeGenreRessource::Classe, "Master 1", "M1");
  }

  // The services apply what they are asked to the base, unless the operation
  // is in Refusees; SupprimerTableau keeps the numbers of NonSupprimables.
  void Programmer() {
    Ressources->Comportements["ModifierIdentifiant"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierIdentifiant")) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroRessource"),
              [&](TypeRessource& r) { r.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    };
    Ressources->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      Supprimes.push_back(a.Tableau("ATableauRessources"));
      std::vector<uint32_t> echecs;
      int32_t succes = 0;
      for (uint32_t n : Supprimes.back()) {
        // A number already deleted fails, as on the data server.
        if (NonSupprimables.count(n) || !Racine->XiRessource()->ArticleExiste(n)) {
          echecs.push_back(n);
        } else {
          Racine->XiRessource()->Supprimer(n);
          ++succes;
        }
      }
      a.Repondre(echecs.empty() ? nullptr : essai_traitements::ResultatTableau(succes, echecs));
    };
    Classes->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                           std::to_string(a.Valeur<uint32_t>("AEffectif")),
                           std::to_string(a.Valeur<int32_t>("ACouleur"))});
      a.Valeur<uint32_t>("ANumeroCree") =
          Creer(TypeGenreRessource::Classe, a.Valeur<std::string>("ANom"), a.Valeur<std::string>("ACode"));
    };
  }

  uint32_t Creer(TypeGenreRessource genre, const std::string& nom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  uint32_t Cle(uint32_t numero) { return Racine->XiRessource()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  uint32_t Numero(const std::string& cle) {
    return Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
  }
  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Ressource", Ressources}, std::pair{"Classe", Classes}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  void OublierAppels() {
    Ressources->Appels.clear();
    Classes->Appels.clear();
  }

  TServiceEnregistreur *Ressources = nullptr, *Classes = nullptr;
  std::set<std::string> Refusees;
  std::set<uint32_t> NonSupprimables;
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> Creations;  // code, name, head count, colour
  uint32_t L1 = 0, L2 = 0, M1 = 0, Martin = 0;
};

using essai_svcw::TRetourSoap;
using TParties = essai_svcw::TPartiesSoap;

// A call of the interface; `parties` as AppelSoap reads them.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWPromotions", "TKcSvcWClePromotion", operation, parties);
}

std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }

// A text of `n` copies of `motif`.
std::string Repeter(const std::string& motif, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += motif;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Validity, counts and lists

TEST_F(TPromotionsSvcW, ValidityTellsPromotionsFromOtherKeys) {
  EXPECT_EQ(Soap("ClesPromotionsValidesTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 999999, Cle(Martin), Cle(L1)})}}).Valeurs,
            (std::vector<std::string>{C(L1), C(L1)}));
  EXPECT_EQ(Soap("ClesPromotionsInvalidesTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 999999, Cle(Martin), Cle(L1)})}}).Valeurs,
            (std::vector<std::string>{"999999", C(Martin)}));
  EXPECT_EQ(Soap("ClesPromotionsInvalidesTableauDePromotions", {{"ATableau", ListeCles({0, 0})}}).Valeurs,
            (std::vector<std::string>{"0", "0"}));
  // A deleted promotion is no longer valid.
  const uint32_t supprimee = Creer(TypeGenreRessource::Classe, "Ancienne", "AN");
  const std::string cleSupprimee = C(supprimee);
  Racine->XiRessource()->Supprimer(supprimee);
  struct {
    std::string cle;
    const char* valide;
  } cas[] = {{C(L2), "true"}, {C(Martin), "false"}, {"999999", "false"}, {"0", "false"}, {cleSupprimee, "false"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    const TRetourSoap r = Soap("ClePromotionEstValide", {{"APromotion", c.cle}});
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.valide});
  }
  // The teacher's key still passes the promotion-key conversion.
  EXPECT_EQ(Soap("TrierTableauDePromotionsParCle", {{"ATableau", ListeCles({Cle(Martin)})}}).Valeurs,
            std::vector<std::string>{C(Martin)});
}

TEST_F(TPromotionsSvcW, CountAndListsOfPromotions) {
  EXPECT_EQ(Soap("NombrePromotions").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(Soap("ToutesLesPromotions").Valeurs, (std::vector<std::string>{C(L2), C(L1), C(M1)}));
}

TEST_F(TPromotionsSvcW, PromotionsOfACodeCompareTheCodeExactly) {
  const uint32_t l1Bis = Creer(TypeGenreRessource::Classe, "Licence 1 bis", "L1");
  const uint32_t l1Minuscule = Creer(TypeGenreRessource::Classe, "Licence 1 ter", "l1");
  Creer(TypeGenreRessource::Classe, "Licence 1 quater", "L1 ");
  Creer(TypeGenreRessource::Professeur, "Lemaire", "L1");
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
    EXPECT_EQ(r.Valeurs, c.cles);
  }
}

// ---------------------------------------------------------------------------
// Checks of names, codes and UIDs, before any service call

TEST_F(TPromotionsSvcW, ChecksOfNamesCodesAndUidsComeBeforeAnyCall) {
  const std::string nomVide = "Le nom d'une promotion ne doit pas être vide.";
  const std::string nomEspace = "Le nom d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string nomLong = "Le nom d'une promotion ne doit pas dépasser 50 caractères.";
  const std::string codeEspace = "Le code d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string codeLong = "Le code d'une promotion ne doit pas dépasser 16 caractères.";
  const std::string uidEspace = "L'UID-identifiant d'une promotion ne doit pas commencer ni finir par un espace.";
  const std::string uidLong = "L'UID-identifiant d'une promotion ne doit pas dépasser 80 caractères.";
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
    OublierAppels();
    const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe);
    const TRetourSoap r = Soap("CreerPromotionAvecIdentifiant", {{"ANom", c.nom}, {"ACode", c.code}, {"AIdentifiant", c.uid}});
    EXPECT_EQ(r.Faute, c.faute);
    if (!c.faute.empty()) {
      EXPECT_TRUE(Appels().empty());
      EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe), avant);
    } else {
      ASSERT_EQ(r.Valeurs.size(), 1u);
      const uint32_t n = Numero(r.Valeurs[0]);
      ASSERT_NE(n, 0u);
      EXPECT_EQ(std::string(R(n).Nom), c.nom);
      EXPECT_EQ(std::string(R(n).Code), c.code);
    }
    // The lookup by name and code checks the same texts, before any read.
    if (c.uid.empty() && !c.faute.empty()) {
      OublierAppels();
      EXPECT_EQ(Soap("AccederPromotionParNomEtCode", {{"ANom", c.nom}, {"ACode", c.code}}).Faute, c.faute);
      EXPECT_TRUE(Appels().empty());
    }
  }
}

// ---------------------------------------------------------------------------
// Creation

TEST_F(TPromotionsSvcW, CreationCallsTheClassServiceWithGreyAndNoHeadCount) {
  const TRetourSoap r = Soap("CreerPromotion", {{"ANom", "Doctorat"}, {"ACode", ""}});
  ASSERT_EQ(r.Faute, "");
  const uint32_t n = Numero(r.Valeurs.at(0));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Genre, TypeGenreRessource::Classe);
  EXPECT_EQ(std::string(R(n).Nom), "Doctorat");
  ASSERT_EQ(Creations.size(), 1u);
  EXPECT_EQ(Creations[0], (std::vector<std::string>{"", "Doctorat", "0", std::to_string(0x808080)}));
  EXPECT_EQ(Appels(), std::vector<std::string>{"Classe.Creer"});

  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerPromotion", {{"ANom", "Master 2"}, {"ACode", "M2"}}).Faute,
            std::string("Impossible de créer la promotion de nom \"Master 2\" et code \"M2\".") + kRejet);
  EXPECT_EQ(Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 2"}, {"ACode", "M2"}, {"AIdentifiant", "U-M2"}}).Faute,
            std::string("Impossible de créer la promotion de nom \"Master 2\" et code \"M2\".") + kRejet);
  EXPECT_EQ(Ressources->Appels, std::vector<std::string>{});
}

TEST_F(TPromotionsSvcW, CreationWithAUidKeepsThePromotionWhenTheUidIsRefused) {
  const TRetourSoap r = Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 2"}, {"ACode", "M2"}, {"AIdentifiant", "U-M2"}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(std::string(R(Numero(r.Valeurs.at(0))).Identifiant), "U-M2");
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Ressource.ModifierIdentifiant", "Classe.Creer"}));

  Refusees = {"ModifierIdentifiant"};
  const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe);
  // Two blanks before "promotion", as the message always had.
  EXPECT_EQ(Soap("CreerPromotionAvecIdentifiant", {{"ANom", "Master 3"}, {"ACode", "M3"}, {"AIdentifiant", "U-M3"}}).Faute,
            std::string("Impossible d'affecter l'UID-identifiant \"U-M3\" à la  promotion de nom \"Master 3\" et code "
                        "\"M3\".") +
                kRejet);
  EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(TypeGenreRessource::Classe), avant + 1);
  EXPECT_EQ(Soap("AccederPromotionParNomEtCode", {{"ANom", "Master 3"}, {"ACode", "M3"}}).Faute, "");
}

// ---------------------------------------------------------------------------
// Lookups

TEST_F(TPromotionsSvcW, LookupsByNameAndCodeOrByUid) {
  Changer(L1, [](TypeRessource& r) { r.Identifiant = "U-L1"; });
  Changer(Martin, [](TypeRessource& r) { r.Identifiant = "U-MA"; });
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
  EXPECT_EQ(Supprimes[0], std::vector<uint32_t>{M1});
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(M1));

  // Refused twice given: named once.
  NonSupprimables = {L1};
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(L1)})}}).Faute,
            "Impossible de supprimer la promotion de clé " + C(L1) + ".");
  ASSERT_EQ(Supprimes.size(), 2u);
  EXPECT_EQ(Supprimes[1], std::vector<uint32_t>{L1});
  EXPECT_EQ(Soap("SupprimerPromotion", {{"APromotion", C(L1)}}).Faute,
            "Impossible de supprimer la promotion de clé " + C(L1) + ".");

  // Partly refused: the others go, the message names the refused ones.
  const uint32_t d = Creer(TypeGenreRessource::Classe, "Doctorat", "D");
  NonSupprimables = {L1, L2};
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), Cle(d), Cle(L2)})}}).Faute,
            "Impossible de supprimer les promotions de clés " + C(L2) + " et " + C(L1) + ".");
  EXPECT_EQ(Supprimes.back(), (std::vector<uint32_t>{L1, d, L2}));
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(d));
}

TEST_F(TPromotionsSvcW, DeletionWithAnUnknownKeyDeletesNothing) {
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(L1), 5555, Cle(L2)})}}).Faute,
            "La clé de promotion 5555 n'est pas valide.");
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({5555, Cle(L1), 6666})}}).Faute,
            "Les clés de promotion 5555 et 6666 ne sont pas valides.");
  EXPECT_EQ(Soap("SupprimerPromotion", {{"APromotion", "0"}}).Faute, "La clé de promotion 0 n'est pas valide.");
  EXPECT_TRUE(Supprimes.empty());
  EXPECT_TRUE(Appels().empty());
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(L1));
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(L2));
}

TEST_F(TPromotionsSvcW, DeletionRefusedWholeNamesEveryKeyOnce) {
  // The data server refuses deleting resources: every key given is named, once.
  Ressources->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception("Suppression impossible"); };
  EXPECT_EQ(Soap("SupprimerTableauDePromotions", {{"ATableau", ListeCles({Cle(M1), Cle(L2), Cle(M1), Cle(L1)})}}).Faute,
            "Impossible de supprimer les promotions de clés " + C(L2) + ", " + C(L1) + " et " + C(M1) + ".");
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(M1));
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TPromotionsSvcW, SortsByKeyNameAndCodeAndUid) {
  // B is named Y, A is named X.
  const uint32_t b = Creer(TypeGenreRessource::Classe, "Y", "B");
  const uint32_t a = Creer(TypeGenreRessource::Classe, "X", "A");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", ListeCles({Cle(b), Cle(a), Cle(b)})}}).Valeurs,
            (std::vector<std::string>{C(a), C(b), C(b)}));
  // Equal names and codes keep ascending record number, whatever the order given.
  const uint32_t jumeau1 = Creer(TypeGenreRessource::Classe, "Jumeau", "J");
  const uint32_t jumeau2 = Creer(TypeGenreRessource::Classe, "jumeau", "j");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", ListeCles({Cle(jumeau2), Cle(b), Cle(jumeau1)})}}).Valeurs,
            (std::vector<std::string>{C(jumeau1), C(jumeau2), C(b)}));
  Changer(L2, [](TypeRessource& r) { r.Identifiant = "B"; });
  Changer(L1, [](TypeRessource& r) { r.Identifiant = "a"; });
  const std::string t = ListeCles({Cle(L2), Cle(L1), Cle(M1), Cle(L2)});
  EXPECT_EQ(Soap("TrierTableauDePromotionsParIdentifiant", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(M1), C(L1), C(L2), C(L2)}));  // "" < "a" < "B"
  std::vector<uint32_t> cles{Cle(L2), Cle(L1), Cle(M1), Cle(L2)};
  std::vector<std::string> parCle;
  std::sort(cles.begin(), cles.end());
  for (uint32_t c : cles) parCle.push_back(std::to_string(c));
  EXPECT_EQ(Soap("TrierTableauDePromotionsParCle", {{"ATableau", t}}).Valeurs, parCle);
  EXPECT_EQ(Soap("TrierTableauDePromotionsParIdentifiant", {{"ATableau", ListeCles({Cle(L1), 8888})}}).Faute,
            "La clé de promotion 8888 n'est pas valide.");
  EXPECT_EQ(Soap("TrierTableauDePromotionsParNomEtCode", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
}

// The operations served, in the order of the interface's method table.
TEST_F(TPromotionsSvcW, OperationsOfTheInterfaceInTheirOrder) {
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWPromotions");
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  const std::vector<std::string> attendu{
      "ClePromotionEstValide", "ClesPromotionsValidesTableauDePromotions",
      "ClesPromotionsInvalidesTableauDePromotions", "NombrePromotions", "ToutesLesPromotions",
      "ToutesLesPromotionsDeCode", "CreerPromotion", "CreerPromotionAvecIdentifiant", "SupprimerPromotion",
      "SupprimerTableauDePromotions", "AccederPromotionParNomEtCode", "AccederPromotionParIdentifiant",
      "TrierTableauDePromotionsParCle", "TrierTableauDePromotionsParNomEtCode",
      "TrierTableauDePromotionsParIdentifiant"};
  EXPECT_EQ(noms, attendu);
}
