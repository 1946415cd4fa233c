#include "model/ObjetTransactionnel.h"

#include <gtest/gtest.h>

#include "tests/model/BaseTransEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_objet_transactionnel {

using namespace kc;
using namespace ::essai;

namespace {

std::vector<std::string> gEvenements;

// A transactional singleton holding one number.
class TCompteur : public TObjetTransactionnel {
 public:
  int32_t Valeur() const { return FValeur; }
  void SetValeur(int32_t v) {
    AvantModification();
    FValeur = v;
  }
  void Restaurer(const TObjetTransactionnel& s) override {
    FValeur = static_cast<const TCompteur&>(s).FValeur;
    gEvenements.push_back("restaure " + std::to_string(FValeur));
  }
  void AnnulerSansSauvegarde() override { gEvenements.push_back("sans sauvegarde"); }
  void Initialiser() override { FValeur = 0; }

 protected:
  TPossede<TObjetTransactionnel> Cloner() const override {
    TPossede<TObjetTransactionnel> c(Nouveau<TCompteur>());
    static_cast<TCompteur&>(*c).FValeur = FValeur;
    return c;
  }

 private:
  int32_t FValeur = 0;
};

struct ObjetTransactionnel : ::testing::Test {
  TPossede<TCompteur> c{Nouveau<TCompteur>()};
  void SetUp() override { gEvenements.clear(); }
};

TEST_F(ObjetTransactionnel, SansNiveauRienASauver) {
  c->SetValeur(1);
  EXPECT_EQ(c->NbSauvegardes(), 0);
  c->AnnulerNiveau();
  EXPECT_EQ(c->Valeur(), 1);
  EXPECT_EQ(gEvenements, std::vector<std::string>{"sans sauvegarde"});
  c->ValiderNiveau();  // nothing open, nothing saved: nothing
  EXPECT_EQ(c->NbNiveauxOuverts(), 0);
}

TEST_F(ObjetTransactionnel, NiveauxParesseux) {
  c->SetValeur(1);
  c->DebuterNiveau();
  c->DebuterNiveau();
  EXPECT_EQ(c->NbSauvegardes(), 0) << "opening a level saves nothing";
  c->SetValeur(2);  // saved once for the innermost level, shared by the outer
  c->SetValeur(3);
  EXPECT_EQ(c->NbSauvegardes(), 1);
  EXPECT_EQ(c->NbNiveauxOuverts(), 0);
  EXPECT_EQ(c->Sauvegarde()->NbNiveauxOuverts(), 1);
  c->AnnulerNiveau();  // inner rolled back: as it was when it opened
  EXPECT_EQ(c->Valeur(), 1);
  EXPECT_EQ(c->NbSauvegardes(), 0);
  EXPECT_EQ(c->NbNiveauxOuverts(), 1);
  c->SetValeur(4);
  c->ValiderNiveau();  // outer committed: the saved state is dropped
  EXPECT_EQ(c->Valeur(), 4);
  EXPECT_EQ(c->NbSauvegardes(), 0);
  EXPECT_EQ(c->NbNiveauxOuverts(), 0);
}

TEST_F(ObjetTransactionnel, ValidationInterieurePuisAnnulationExterieure) {
  c->SetValeur(1);
  c->DebuterNiveau();
  c->SetValeur(2);  // outer level saves 1
  c->DebuterNiveau();
  c->SetValeur(3);  // inner level saves 2
  EXPECT_EQ(c->NbSauvegardes(), 2);
  c->ValiderNiveau();  // inner committed: its state joins the outer level
  EXPECT_EQ(c->NbSauvegardes(), 1);
  EXPECT_EQ(c->Valeur(), 3);
  c->AnnulerNiveau();
  EXPECT_EQ(c->Valeur(), 1);
  EXPECT_EQ(c->NbSauvegardes(), 0);
  // Two levels, one save shared: committing the inner one keeps it for the
  // outer one, which then rolls back.
  c->DebuterNiveau();
  c->DebuterNiveau();
  c->SetValeur(5);
  c->ValiderNiveau();
  EXPECT_EQ(c->NbSauvegardes(), 1);
  EXPECT_EQ(c->Sauvegarde()->NbNiveauxOuverts(), 0);
  c->AnnulerNiveau();
  EXPECT_EQ(c->Valeur(), 1);
}

TEST_F(ObjetTransactionnel, DestructionAnnuleTout) {
  c->SetValeur(1);
  c->DebuterNiveau();
  c->SetValeur(2);
  c->DebuterNiveau();
  c->DebuterNiveau();
  c.reset();
  EXPECT_EQ(gEvenements, std::vector<std::string>{"restaure 1"});
}

TEST_F(ObjetTransactionnel, SingletonsSuiventLesTransactionsDeLaBase) {
  Journal().clear();
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  Intf<TBaseTransEssai> gestion(Nouveau<TBaseTransEssai>(base.get()));
  TSetupBaseXi::SetBaseTrans(*base, gestion.get());
  TCompteur& s = base->Singletons().Singleton<TCompteur>();
  EXPECT_EQ(&base->Singletons().Singleton<TCompteur>(), &s);
  s.SetValeur(10);
  {
    Intf<ITransactionBase> t = base->CreerTransaction(false);
    s.SetValeur(11);
    Intf<ITransactionBase> u;
    t->CreerSousTransaction(u);
    EXPECT_EQ(u->GetNiveau(), 1);
    s.SetValeur(12);
    u->Commit();
    EXPECT_EQ(s.Valeur(), 12);
    t->Rollback();
  }
  EXPECT_EQ(s.Valeur(), 10);
  EXPECT_EQ(s.NbSauvegardes(), 0);
  // A singleton created inside a transaction joins its open levels.
  Intf<ITransactionBase> t = base->CreerTransaction(false);
  struct TAutre : TCompteur {};
  TCompteur& a = base->Singletons().Singleton<TAutre>();
  EXPECT_EQ(a.NbNiveauxOuverts(), 1);
  a.SetValeur(3);
  t->Rollback();
  EXPECT_EQ(a.Valeur(), 0);
  // Emptying the base's tables initialises the singletons.
  s.SetValeur(8);
  base->ViderTables();
  EXPECT_EQ(s.Valeur(), 0);
  TSetupBaseXi::SetBaseTrans(*base, nullptr);
}

}  // namespace

}  // namespace essai_model_objet_transactionnel
