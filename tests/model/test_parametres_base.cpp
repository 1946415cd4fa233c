/*
 * Exercises a small parameter block built on TParametresBase, covering change, rollback,
 * notification and replay. The setters go through ModifierParametre; the tests then look at the
 * snapshots held by the open transactions, at what the persistence spy recorded and at what a
 * publisher passed to its listener. The fixture attaches the block to a transaction manager and to
 * the spy, and detaches it again at the end. Two switches decide what a test can observe: an open
 * transaction for snapshots, and persistance.FAutorisee set to false for recorded notifications.
 */
#include "model/ParametresBase.h"

#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "model/PublisherBase.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/BlocsEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_parametres_base {

using namespace kc;

namespace {

// A block of two settings following the setter contract.
class TParametresArchivage : public TParametresBase {
 public:
  bool ArchivageActif() const { return FArchivageActif; }
  int32_t Delai() const { return FDelai; }
  void SetArchivageActif(bool v) {
    // The index 0 and the name "AArchivageActif" form a pair with AppliquerModification, which
    // selects the setter by that number and reads the value by that name. Changing one side alone
    // breaks the replay.
    ModifierParametre(0, FArchivageActif, v, "AArchivageActif", "ARCHIVAGEACTIF", CreerParametreBooleen);
  }
  void SetDelai(int32_t v) { ModifierParametre(1, FDelai, v, "ADelai", "DELAI", CreerParametreInteger); }

  void InitialiserParametres() override {
    // Same values as the field initialisers below, so a reset block equals a new one.
    FArchivageActif = false;
    FDelai = 7;
  }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->EcrireBoolean(FArchivageActif);
    f->EcrireInteger(FDelai);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    // Reads in the order Serialiser writes, the boolean and then the integer; a new field must
    // take the same place in both.
    f->LireBoolean(FArchivageActif);
    f->LireInteger(FDelai);
  }
  // Replays a recorded change through the public setter, so it follows the same path as a local
  // change. An unknown number is ignored.
  void AppliquerModification(int32_t numero, const TDictionnaireParametres& p) override {
    switch (numero) {
      case 0: SetArchivageActif(p.GetBooleen("AArchivageActif")); break;
      case 1: SetDelai(p.GetInteger("ADelai")); break;
      default: break;
    }
  }

 private:
  bool FArchivageActif = false;
  int32_t FDelai = 7;
};

using TPersistanceEssai = essai::TProprietaireEspion;

class TPublisherEssai : public TPublisherParametresBase {
 public:
  bool EstEnSimulation() override { return false; }
};

struct TEcouteur {
  std::vector<std::vector<std::string>> FRecus;
  // Raw pointers as received, not copies: they may be read only while the value they point to
  // still exists.
  std::vector<void*> FArgs;
  void Recevoir(TPublisher*, const std::vector<std::string>& e, void* arg) {
    FRecus.push_back(e);
    FArgs.push_back(arg);
  }
};

struct ParametresBase : ::testing::Test {
  TPossede<essai::TBaseXiEssai> base = TBaseXi::Creer<essai::TBaseXiEssai>();
  essai::TBaseTransEssai gestionnaire{base.get()};
  TPersistanceEssai persistance;
  TParametresArchivage bloc;
  void SetUp() override {
    InitialiserUnitesCore();
    persistance.FAutorisee = true;
    bloc.SetBaseTrans(&gestionnaire);
    bloc.SetPersistance(&persistance);
  }
  void TearDown() override {
    bloc.SetPersistance(nullptr);
    bloc.SetBaseTrans(nullptr);
  }
  Intf<ITransactionBase> Debuter() {
    Intf<ITransactionBase> t;
    gestionnaire.CreerTransaction(false, t);
    return t;
  }
};

}  // namespace

TEST_F(ParametresBase, EachRollbackRestoresTheBlockAsItsLevelFirstFoundIt) {
  Intf<ITransactionBase> t1 = Debuter();
  bloc.SetDelai(10);
  // The snapshot taken at the first change holds 7. Going from 10 to 11 adds none, so rolling back
  // t1 gives 7 and not 10.
  bloc.SetDelai(11);  // one snapshot per transaction
  const std::string nom = bloc.NomInfoRollback();
  TInfosTransactionSupplementaire* premier = t1->GetInfos(nom);
  ASSERT_TRUE(premier);
  Intf<ITransactionBase> t2;
  t1->CreerSousTransaction(t2);
  bloc.SetArchivageActif(true);
  bloc.SetDelai(20);
  EXPECT_TRUE(t2->GetInfos(nom));
  EXPECT_EQ(t1->GetInfos(nom), premier);  // the parent already held one
  // The snapshot of t2 dates from SetArchivageActif(true), when the flag was false and the delay
  // 11. Both come back, while t1 keeps its own snapshot with 7.
  t2->Rollback();
  EXPECT_FALSE(bloc.ArchivageActif());
  EXPECT_EQ(bloc.Delai(), 11);
  t1->Rollback();
  EXPECT_EQ(bloc.Delai(), 7);
  // A first change inside a nested transaction snapshots both levels.
  Intf<ITransactionBase> u1 = Debuter();
  Intf<ITransactionBase> u2;
  u1->CreerSousTransaction(u2);
  bloc.SetDelai(30);
  EXPECT_TRUE(u1->GetInfos(nom));
  EXPECT_TRUE(u2->GetInfos(nom));
  u2->Commit();
  u1->Rollback();
  EXPECT_EQ(bloc.Delai(), 7);
  // The current value: no snapshot, no notification.
  Intf<ITransactionBase> v = Debuter();
  // With FAutorisee false a real change would be recorded, as the next test shows, so an empty
  // FRecus proves that setting 7 over 7 stops earlier.
  persistance.FAutorisee = false;
  bloc.SetDelai(7);
  EXPECT_FALSE(v->GetInfos(nom));
  EXPECT_TRUE(persistance.FRecus.empty());
  v->Commit();
}

TEST_F(ParametresBase, SetterRecordsItsParameterAndNotifiesThePublisher) {
  TPublisherEssai publisher;
  bloc.SetPublisher(&publisher);
  TEcouteur ecouteur;
  publisher.AbonnerATout(TypeCallbackNotification(&ecouteur, &TEcouteur::Recevoir));
  bloc.SetArchivageActif(true);  // allowed here: nothing recorded
  EXPECT_TRUE(persistance.FRecus.empty());
  persistance.FAutorisee = false;
  bloc.SetDelai(12);
  ASSERT_EQ(persistance.FRecus.size(), 1u);
  EXPECT_EQ(persistance.FRecus[0].Numero, 1);
  EXPECT_FALSE(persistance.FRecus[0].Indexe);
  ASSERT_EQ(persistance.FRecus[0].Parametres.size(), 1u);
  Intf<IParametreInteger> p = persistance.FRecus[0].Parametres[0].Query<IParametreInteger>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetNom(), "ADelai");
  EXPECT_EQ(p->GetValeur(), 12);
  // One event per setter call: index 0 comes from SetArchivageActif, index 1 from SetDelai.
  ASSERT_EQ(ecouteur.FRecus.size(), 2u);
  const std::vector<std::string>& e = ecouteur.FRecus[1];
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], "PARAMBASE");
  EXPECT_EQ(e[2], "ApresModification");
  EXPECT_EQ(e[3], "DELAI");
  EXPECT_NE(e[1].find("TParametresArchivage"), std::string::npos);
  EXPECT_EQ(*static_cast<int32_t*>(ecouteur.FArgs[1]), 12);
  // The receiving side replays through the setter.
  TParametresArchivage autre;
  TDictionnaireParametres d(persistance.FRecus[0].Parametres);
  autre.AppliquerModification(1, d);
  EXPECT_EQ(autre.Delai(), 12);
  // The publisher is local and dies before the fixture's block, so the block must let go of it
  // here.
  bloc.SetPublisher(nullptr);
}

TEST_F(ParametresBase, WithoutManagerOrPersistance) {
  bloc.SetBaseTrans(nullptr);
  bloc.SetPersistance(nullptr);
  EXPECT_TRUE(bloc.PeutModifier());
  bloc.SetDelai(3);  // a working copy: no snapshot, nothing recorded
  EXPECT_EQ(bloc.Delai(), 3);
  // A result of 0 from rfind limited to position 0 means that the name starts with this prefix.
  EXPECT_EQ(bloc.NomInfoRollback().rfind("InfoRollback_", 0), 0u);
}

}  // namespace essai_model_parametres_base
