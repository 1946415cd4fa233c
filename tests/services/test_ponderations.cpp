// The weighting service on a local root: the value test in its order, a
// weighting used by a course kept (under each of its three references), and
// the array deletion's outcome per element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicePonderation.h"
#include "tests/services/CursusEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_ponderations {

using essai_services::Refus;

constexpr const char* kHorsValeurs = "Erreur sur traitement comptabilisée dans les Echecs";

class Ponderations : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServicePonderation>();
    S = Liste.GetService<IServicePonderation>();
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  TXiPonderation* Table() { return Racine->XiPonderation(); }
  uint32_t Creer(int32_t n, int32_t d) {
    uint32_t cree = 0;
    S->CreerPonderation(n, d, cree);
    return cree;
  }
  // A course using the weighting through one of its three references; the
  // other two, which a course must have, name a weighting of their own.
  uint32_t CoursAvec(uint32_t TypeCours::*champ, uint32_t ponderation) {
    if (Matiere == 0) {
      Matiere = essai_services::NouvelleMatiere(*Racine, "MATH");
      TypeTypologieCours t;
      Racine->XiTypologieCours()->InitialiserArticle(t);
      t.Nom = "Cours";
      Typologie = Racine->XiTypologieCours()->Creer(t);
      Unite = Creer(1, 1);
    }
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    c.NumeroMatiere = Matiere;
    c.NumeroTypologie = Typologie;
    c.NumeroPonderationAvantApport = c.NumeroPonderationApresApport = c.NumeroPonderationT2 = Unite;
    c.*champ = ponderation;
    return Racine->XiCours()->Creer(c);
  }

  Intf<IServicePonderation> S;
  uint32_t Matiere = 0, Typologie = 0, Unite = 0;
};

TEST_F(Ponderations, LesValeursSontVerifieesDAbordEtDansLOrdre) {
  const struct {
    int32_t Numerateur, Denominateur;
    bool Accepte;
  } cas[] = {
      {20, 2, true},           // exactly 10
      {21, 2, false},          // above 10
      {1000000, 100000, false},  // the numerator's bound, though the quotient is 10
      {999999, 100000, true},
      {10, 1000000, false},    // the denominator's bound
      {-5, 3, true},           // negative values pass
      {3, -7, true},
      {1, 0, false},           // no quotient: refused as one out of range
      {0, 0, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Numerateur) + "/" + std::to_string(c.Denominateur));
    const uint32_t avant = Table()->GetNbArticles();
    uint32_t cree = 77;
    const std::string refus = Refus([&] { S->CreerPonderation(c.Numerateur, c.Denominateur, cree); });
    if (c.Accepte) {
      EXPECT_EQ(refus, "");
      ASSERT_NE(cree, 0u);
      EXPECT_EQ(Table()->Donnees(cree)->Numerateur, c.Numerateur);
      EXPECT_EQ(Table()->Donnees(cree)->Denominateur, c.Denominateur);
    } else {
      EXPECT_EQ(refus, kHorsValeurs);
      EXPECT_EQ(cree, 0u);
      EXPECT_EQ(Table()->GetNbArticles(), avant);
    }
  }
}

TEST_F(Ponderations, ModifierVerifieLesValeursAvantLArticle) {
  const uint32_t p = Creer(1, 2);
  // Out of range on a number that names no weighting: the value test speaks.
  EXPECT_EQ(Refus([&] { S->ModifierPonderation(999, 21, 2); }), kHorsValeurs);
  EXPECT_EQ(Refus([&] { S->ModifierPonderation(999, 1, 2); }), "Article inexistant");
  EXPECT_EQ(Refus([&] { S->ModifierPonderation(p, 21, 2); }), kHorsValeurs);
  EXPECT_EQ(Table()->Donnees(p)->Numerateur, 1);
  S->ModifierPonderation(p, 3, 4);
  EXPECT_EQ(Table()->Donnees(p)->Numerateur, 3);
  EXPECT_EQ(Table()->Donnees(p)->Denominateur, 4);
  // The pair is unique: another weighting's pair is refused and nothing changes.
  const uint32_t q = Creer(5, 6);
  EXPECT_NE(Refus([&] { S->ModifierPonderation(q, 3, 4); }), "");
  EXPECT_EQ(Table()->Donnees(q)->Numerateur, 5);
}

TEST_F(Ponderations, UnePonderationDUnCoursNeSeSupprimePas) {
  for (uint32_t TypeCours::*champ : {&TypeCours::NumeroPonderationAvantApport, &TypeCours::NumeroPonderationApresApport,
                                     &TypeCours::NumeroPonderationT2}) {
    const uint32_t p = Creer(7, 3);
    const uint32_t c = CoursAvec(champ, p);
    EXPECT_EQ(Refus([&] { S->SupprimerPonderation(p); }), "L'élement est déjà affecté");
    EXPECT_TRUE(Table()->ArticleExiste(p));
    Racine->XiCours()->SupprimerArticle(c);
    S->SupprimerPonderation(p);
    EXPECT_FALSE(Table()->ArticleExiste(p));
  }
  EXPECT_EQ(Refus([&] { S->SupprimerPonderation(999); }), "Article inexistant");
}

TEST_F(Ponderations, SupprimerTableauEchoueEtAnnuleCelleQuiSertSeulement) {
  const uint32_t libre = Creer(1, 3);
  const uint32_t utilisee = Creer(2, 3);
  CoursAvec(&TypeCours::NumeroPonderationT2, utilisee);
  const std::vector<uint32_t> numeros{libre, utilisee};
  Intf<IResultat> r = S->SupprimerTableauPonderations(numeros, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  Intf<IResultatOperationTableau> t;
  ASSERT_TRUE(Supports(r, t));
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{utilisee});
  EXPECT_EQ(t->GetNumerosAnnules(), std::vector<uint32_t>{utilisee});
  EXPECT_FALSE(Table()->ArticleExiste(libre));
  EXPECT_TRUE(Table()->ArticleExiste(utilisee));
}

TEST_F(Ponderations, NumerosDeclaresSurLeursTables) {
  TXiClientServeur_* const ponderations = Table();
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"CreerPonderation", "ANumeroCree", ponderations, 2},
      {"ModifierPonderation", "ANumeroPonderation", ponderations, 0},
      {"SupprimerPonderation", "ANumeroPonderation", ponderations, 0},
      {"SupprimerTableauPonderations", "ATableauPonderations.Elements", ponderations, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServicePonderation::IID, attendus);
}

}  // namespace kc::essai_ponderations
