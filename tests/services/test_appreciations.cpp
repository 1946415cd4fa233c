// The appreciation service on the model's test base with real transactions:
// the closed rule (a period closed for one promotion of the service refuses
// the creation, the change and the checked deletion, while the unchecked
// deletion goes through), the rights, the refusals of missing articles, the
// marking service's removal of a period going through this service, and the
// registration of the article numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceAppreciation.h"
#include "services/ServiceServiceNotation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_appreciations {

using essai_services::Refus;
using essai_services::MessageElement;

using G = TypeGenreRessource;
using V = std::vector<uint32_t>;

// The appreciation service with its rights check replaced by a switch. Refuse is off by default,
// so a test that leaves it alone meets only the other rules.
class TServiceAppreciationEssai : public TServiceAppreciation {
 public:
  using TServiceAppreciation::TServiceAppreciation;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

// The real marking service, every right granted.
class TServiceServiceNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;

 protected:
  // Keeps rights out of the removal test: a refusal there can come only from the closed rule.
  bool PossedeDroit(TypeDroitServiceNotation) override { return true; }
};

// A marking service of the promotions L1 and L2, both with the semester S1
// (open), active in S1; a student of L1.
class Appreciations : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // Evaluated once per process, although SetUp runs before each test.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    // Gives the root the same list the services are built on. TearDown takes it away again before
    // the list is emptied.
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceAppreciationEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(S->AsIInterface());

    semestres = CalendrierNotation("Semestres");
    s1 = PeriodeNotation("S1", semestres, 100, 200);
    l1 = Ressource(G::Classe, "L1");
    l2 = Ressource(G::Classe, "L2");
    RessourcePeriode(l1, s1);
    // Kept because CloturerL2 closes this relation. L1's own relation stays open, so a refusal
    // shows that one closed promotion is enough.
    periodeL2 = RessourcePeriode(l2, s1);
    service = ServiceNotation();
    RessourceService(l1, service);
    RessourceService(l2, service);
    RessourceService(Ressource(G::Professeur, "Martin"), service);
    lien = PeriodeService(s1, service, true, semestres);
    // Period 0 ties this relation to no period, so closing S1 for a promotion must not affect it.
    annee = PeriodeService(0, service, false);
    eleve = Eleve("Durand");
    // The student belongs to L1 only, while the tests close L2: the rule looks at the service's
    // promotions, not at the student's own.
    Membre(eleve, l1);
  }
  // Undoes SetUp with the root's list first and its transaction base last, so that the root is not
  // left pointing at members about to be destroyed.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // Writes to the table directly, past the rights and the closed rule of the service. With deEleve
  // at 0 the fixture's student is used.
  uint32_t Appreciation(uint32_t relation, const std::string& texte, uint32_t deEleve = 0) {
    TypeAppreciation a;
    appreciations->InitialiserArticle(a);
    a.NumeroEleve = deEleve != 0 ? deEleve : eleve;
    a.NumeroRelationPeriodeNotationServiceNotation = relation;
    a.Intitule = texte;
    return appreciations->Creer(a);
  }
  void CloturerL2() {
    TypeRelationRessourcePeriodeNotation r;
    // Reads the whole record before setting the flag, so that writing it back keeps its other
    // fields.
    ressourcesPeriodes->LireArticleExistant(periodeL2, r);
    r.EstCloture = true;
    ressourcesPeriodes->Modifier(periodeL2, r);
  }
  std::string Texte(uint32_t a) { return appreciations->Donnees(a)->Intitule; }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceAppreciationEssai* S = nullptr;
  uint32_t semestres = 0, s1 = 0, l1 = 0, l2 = 0, periodeL2 = 0, service = 0, lien = 0, annee = 0, eleve = 0;
};

TEST_F(Appreciations, PeriodeOuverte) {
  uint32_t a = 0;
  S->Creer(eleve, lien, "Bon travail", a);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(appreciations->Donnees(a)->NumeroEleve, eleve);
  EXPECT_EQ(appreciations->Donnees(a)->NumeroRelationPeriodeNotationServiceNotation, lien);
  EXPECT_EQ(Texte(a), "Bon travail");
  S->ModifierIntitule(a, "Très bon travail");
  EXPECT_EQ(Texte(a), "Très bon travail");
  // With this option a null result means that no element failed; a failure would come back in the
  // result instead of being raised.
  EXPECT_EQ(S->SupprimerTableau(V{a}, OOT_ContinuerSiErreur), nullptr);
  EXPECT_FALSE(appreciations->ArticleExiste(a));
}

TEST_F(Appreciations, PeriodeClosePourUnePromotionDuService) {
  const uint32_t a = Appreciation(lien, "Avant la clôture");
  CloturerL2();
  // A second student, because the first already has an appreciation on this relation and would be
  // refused as a duplicate whatever the closed rule says.
  const uint32_t autre = Eleve("Petit");
  // Starts at a value other than 0, so the check below shows that a refused creation resets the
  // number instead of leaving it as it was.
  uint32_t cree = 5;
  EXPECT_EQ(Refus([&] { S->Creer(autre, lien, "Après", cree); }), "Modification impossible");
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(appreciations->GetNbArticles(), 1u);

  EXPECT_EQ(Refus([&] { S->ModifierIntitule(a, "Changé"); }), "Modification impossible");
  EXPECT_EQ(Texte(a), "Avant la clôture");

  // The array form reports the refusal in its result under this option, while the single deletion
  // below raises it.
  const Intf<IResultat> r = S->SupprimerTableau(V{a}, OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageElement(r), "Modification impossible");
  EXPECT_TRUE(appreciations->ArticleExiste(a));
  EXPECT_EQ(Refus([&] { S->Supprimer(a, true); }), "Modification impossible");
  EXPECT_TRUE(appreciations->ArticleExiste(a));

  // Without the check it goes.
  S->Supprimer(a, false);
  EXPECT_FALSE(appreciations->ArticleExiste(a));
}

TEST_F(Appreciations, LaClotureNeConcerneQueSaPeriode) {
  CloturerL2();
  uint32_t a = 0;
  // L2 is closed for S1, but this relation has no period, so creation, change and deletion all go
  // through.
  S->Creer(eleve, annee, "Année", a);
  ASSERT_NE(a, 0u);
  S->ModifierIntitule(a, "Année entière");
  EXPECT_EQ(Texte(a), "Année entière");
  EXPECT_EQ(S->SupprimerTableau(V{a}, OOT_ContinuerSiErreur), nullptr);
  EXPECT_FALSE(appreciations->ArticleExiste(a));
}

TEST_F(Appreciations, ChaqueOperationDemandeLeDroit) {
  const uint32_t a = Appreciation(lien, "Texte");
  S->Refuse = true;
  uint32_t cree = 0;
  // The new student has no appreciation yet, so the missing right is the only reason left for a
  // refusal.
  EXPECT_EQ(Refus([&] { S->Creer(Eleve("Petit"), lien, "Autre", cree); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { S->ModifierIntitule(a, "Changé"); }), "Droits insuffisants");
  // Leaving out the closed rule does not leave out the rights.
  EXPECT_EQ(Refus([&] { S->Supprimer(a, false); }), "Droits insuffisants");
  EXPECT_EQ(MessageElement(S->SupprimerTableau(V{a}, OOT_ContinuerSiErreur)), "Droits insuffisants");
  EXPECT_EQ(appreciations->GetNbArticles(), 1u);
  EXPECT_EQ(Texte(a), "Texte");
}

TEST_F(Appreciations, ArticlesInexistantsRefuses) {
  uint32_t cree = 0;
  EXPECT_FALSE(Refus([&] { S->Creer(eleve + 100, lien, "X", cree); }).empty());
  EXPECT_FALSE(Refus([&] { S->Creer(eleve, lien + 100, "X", cree); }).empty());
  EXPECT_EQ(appreciations->GetNbArticles(), 0u);
  // The table is still empty at this point, so number 1 names no appreciation.
  EXPECT_FALSE(Refus([&] { S->ModifierIntitule(1, "X"); }).empty());
  EXPECT_FALSE(Refus([&] { S->Supprimer(1, false); }).empty());
  // One appreciation per student and relation.
  S->Creer(eleve, lien, "Un", cree);
  // Same student and same relation as the one just created: the second is refused and the count
  // stays at 1.
  EXPECT_FALSE(Refus([&] { S->Creer(eleve, lien, "Deux", cree); }).empty());
  EXPECT_EQ(appreciations->GetNbArticles(), 1u);
}

// The marking service removes a period's appreciations through this service,
// with the closed rule.
TEST_F(Appreciations, RetraitDUnePeriodeDuServiceDeNotation) {
  // The pointer is not kept: the service is built on Liste and fetched from it by its interface
  // just below.
  Nouveau<TServiceServiceNotationEssai>(&Liste, nullptr, racine.get());
  Intf<IServiceServiceNotation> notation = Liste.GetService<IServiceServiceNotation>();
  ASSERT_TRUE(notation);
  const uint32_t a = Appreciation(lien, "Texte");

  CloturerL2();
  // The closed rule comes back as an error result, and the relation between period and service
  // must stay along with its appreciation. Removing only one of the two would show in the checks
  // that follow.
  const Intf<IResultat> refus = notation->EnleverPeriodesNotation(V{service}, V{s1}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(refus);
  EXPECT_TRUE(refus->EstErreur());
  EXPECT_TRUE(appreciations->ArticleExiste(a));
  EXPECT_TRUE(periodesServices->ArticleExiste(lien));

  TypeRelationRessourcePeriodeNotation r;
  ressourcesPeriodes->LireArticleExistant(periodeL2, r);
  // Opens the period again for L2, so the same call now succeeds and removes both the appreciation
  // and the relation.
  r.EstCloture = false;
  ressourcesPeriodes->Modifier(periodeL2, r);
  EXPECT_EQ(notation->EnleverPeriodesNotation(V{service}, V{s1}, OOT_ContinuerSiErreur), nullptr);
  EXPECT_FALSE(appreciations->ArticleExiste(a));
  EXPECT_FALSE(periodesServices->ArticleExiste(lien));
}

TEST_F(Appreciations, NumerosDArticlesDeclaresSurLeursTables) {
  const char* const operations[] = {"Creer", "ModifierIntitule", "Supprimer", "SupprimerTableau"};
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceAppreciation::IID);
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // The service's four operations come after three other entries and so have indices 3 to 6. The
  // order of the names matters as well as their number.
  ASSERT_EQ(info->GetNombreMethodes(), 3 + 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(info->GetInfoMethodeDIndice(3 + i)->FNom, operations[i]);

  // The last figure is the parameter's position: in Creer the text takes position 2, so the number
  // of the created appreciation is at 3.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroEleve", eleves, 0},
      {"Creer", "ANumeroRelationPeriodeNotationServiceNotation", periodesServices, 1},
      {"Creer", "ANumeroCree", appreciations, 3},
      {"ModifierIntitule", "ANumeroAppreciation", appreciations, 0},
      {"Supprimer", "ANumeroAppreciation", appreciations, 0},
      {"SupprimerTableau", "ATableauAppels.Elements", appreciations, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceAppreciation::IID, attendus);
}

}  // namespace kc::essai_appreciations
