#include "core/rpc/Publisher.h"

#include <gtest/gtest.h>

#include <functional>

// The file's own names, apart from those of the units compiled with it.
namespace essai_rpc_publisher {

using namespace kc;

namespace {

using VS = std::vector<std::string>;

std::string Joindre(const VS& e) {
  std::string r;
  for (const auto& s : e) r += (r.empty() ? "" : "/") + s;
  return r;
}

// A subscriber that writes "name:path below its node" into a shared journal,
// then runs an optional action.
struct TAbonne {
  std::string FNom;
  VS* FJournal;
  std::function<void()> FAction;
  void Recevoir(TPublisher*, const VS& evenement, void*) {
    FJournal->push_back(FNom + ":" + Joindre(evenement));
    if (FAction) FAction();
  }
  void Autre(TPublisher*, const VS&, void*) { FJournal->push_back(FNom + ":autre"); }
  TypeCallbackNotification Cb() { return TypeCallbackNotification(this, &TAbonne::Recevoir); }
};

struct Publisher : ::testing::Test {
  TPublisher p;
  VS journal;
  TAbonne A(const std::string& nom) { return TAbonne{nom, &journal, nullptr}; }
};

const VS kChemin{"XICS", "TXiCours", "ApresModification", "12"};

TEST_F(Publisher, CinqNiveauxDuPlusProfondALaRacine) {
  TAbonne r = A("racine"), x = A("xics"), t = A("table"), o = A("op"), n = A("article");
  ASSERT_TRUE(p.AbonnerATout(r.Cb()));
  ASSERT_TRUE(p.Abonner(x.Cb(), {"XICS"}));
  ASSERT_TRUE(p.Abonner(t.Cb(), {"XICS", "TXiCours"}));
  ASSERT_TRUE(p.Abonner(o.Cb(), {"XICS", "TXiCours", "ApresModification"}));
  ASSERT_TRUE(p.Abonner(n.Cb(), kChemin));
  p.Notifier(kChemin, nullptr);
  EXPECT_EQ(journal, (VS{"article:", "op:12", "table:ApresModification/12", "xics:TXiCours/ApresModification/12",
                         "racine:XICS/TXiCours/ApresModification/12"}));
}

TEST_F(Publisher, CheminPlusProfondQueLArbre) {
  TAbonne t = A("table");
  void* recu = nullptr;
  int arg = 5;
  t.FAction = [&] {};
  p.Abonner(t.Cb(), {"XICS", "TXiCours"});
  p.Notifier({"XICS", "TXiCours", "AvantCreation"}, &arg);
  p.Notifier({"XICS", "TXiSalle", "AvantCreation"}, &arg);  // another table: nothing
  p.Notifier({"XICS"}, &arg);                              // above the node: nothing
  EXPECT_EQ(journal, VS{"table:AvantCreation"});
  // The argument passes through unchanged.
  struct TArg {
    void** FRecu;
    void Recevoir(TPublisher*, const VS&, void* a) { *FRecu = a; }
  } ra{&recu};
  p.AbonnerATout(TypeCallbackNotification(&ra, &TArg::Recevoir));
  p.Notifier({"API"}, &arg);
  EXPECT_EQ(recu, &arg);
}

TEST_F(Publisher, AbonnementUniqueParObjetEtMethode) {
  TAbonne a = A("a"), b = A("b");
  EXPECT_TRUE(p.Abonner(a.Cb(), {"XICS"}));
  EXPECT_FALSE(p.Abonner(a.Cb(), {"XICS"}));
  EXPECT_TRUE(p.Abonner(TypeCallbackNotification(&a, &TAbonne::Autre), {"XICS"}));  // same object, other code
  EXPECT_TRUE(p.Abonner(b.Cb(), {"XICS"}));                                         // same code, other object
  EXPECT_TRUE(p.Abonner(a.Cb(), {"API"}));
  p.Notifier({"XICS"}, nullptr);
  EXPECT_EQ(journal, (VS{"a:", "a:autre", "b:"}));
  EXPECT_FALSE(p.Desabonner(b.Cb(), {"API"}));
  EXPECT_FALSE(p.Desabonner(b.Cb(), {}));
}

TEST_F(Publisher, InhibitionsImbriqueesEtNettoyage) {
  TAbonne r = A("racine"), t = A("table");
  p.AbonnerATout(r.Cb());
  p.Abonner(t.Cb(), {"XICS", "TXiCours"});
  p.ActivationEvenement({"XICS"}, false);
  p.ActivationEvenement({"XICS"}, false);
  p.ActivationEvenement({"XICS"}, true);
  p.Notifier({"XICS", "TXiCours", "AvantCreation"}, nullptr);
  EXPECT_TRUE(journal.empty()) << "an inhibited node silences its ancestors and the root too";
  p.Notifier({"API"}, nullptr);
  EXPECT_EQ(journal, VS{"racine:API"});
  journal.clear();
  p.ActivationEvenement({"XICS"}, true);
  p.Notifier({"XICS", "TXiCours", "AvantCreation"}, nullptr);
  EXPECT_EQ(journal, (VS{"table:AvantCreation", "racine:XICS/TXiCours/AvantCreation"}));
  // Inhibiting a path that has no node creates it; lifting removes it again.
  p.ActivationEvenement({"PARAMBASE", "TParametres"}, false);
  ASSERT_EQ(p.Racine()->NbSuffixes(), 2u);
  p.ActivationEvenement({"PARAMBASE", "TParametres"}, true);
  EXPECT_EQ(p.Racine()->NbSuffixes(), 1u);
  // Unsubscribing the last callback removes the empty branch.
  EXPECT_TRUE(p.Desabonner(t.Cb(), {"XICS", "TXiCours"}));
  EXPECT_EQ(p.Racine()->NbSuffixes(), 0u);
  EXPECT_EQ(p.Racine()->NbCallbacks(), 1u);
}

TEST_F(Publisher, DesabonnerSurCheminPlusLongAgitSurLeNoeudExistant) {
  TAbonne x = A("xics");
  p.Abonner(x.Cb(), {"XICS"});
  EXPECT_TRUE(p.Desabonner(x.Cb(), {"XICS", "TXiInconnue"}));
  p.Notifier({"XICS"}, nullptr);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(p.Racine()->NbSuffixes(), 0u);
  // Inhibitions are ignored when unsubscribing.
  p.Abonner(x.Cb(), {"XICS", "T"});
  p.ActivationEvenement({"XICS"}, false);
  EXPECT_TRUE(p.Desabonner(x.Cb(), {"XICS", "T"}));
  p.ActivationEvenement({"XICS"}, true);
  EXPECT_EQ(p.Racine()->NbSuffixes(), 0u);
}

TEST_F(Publisher, DesabonnementsPendantUneNotification) {
  // a, b at the table's node, c at XICS. a unsubscribes itself and b, and
  // subscribes d at the table's node: this notification still calls b (the
  // copy taken at the node) but not d, then goes on with the ancestors, though
  // the table's node may have gone.
  TAbonne a = A("a"), b = A("b"), c = A("c"), d = A("d");
  const VS table{"XICS", "TXiCours"};
  a.FAction = [&] {
    EXPECT_TRUE(p.Desabonner(a.Cb(), table));
    EXPECT_TRUE(p.Desabonner(b.Cb(), table));
    EXPECT_TRUE(p.Abonner(d.Cb(), table));
    EXPECT_TRUE(p.Desabonner(d.Cb(), table));  // the node empties and leaves the tree
  };
  p.Abonner(a.Cb(), table);
  p.Abonner(b.Cb(), table);
  p.Abonner(c.Cb(), {"XICS"});
  p.Notifier({"XICS", "TXiCours", "AvantCreation"}, nullptr);
  EXPECT_EQ(journal, (VS{"a:AvantCreation", "b:AvantCreation", "c:TXiCours/AvantCreation"}));
  ASSERT_EQ(p.Racine()->NbSuffixes(), 1u);
  EXPECT_EQ(p.Racine()->Suffixe(0)->NbSuffixes(), 0u);
  journal.clear();
  p.Notifier({"XICS", "TXiCours", "AvantCreation"}, nullptr);
  EXPECT_EQ(journal, VS{"c:TXiCours/AvantCreation"});
  // A callback that removes the whole branch above it: the walk still ends at
  // the root.
  journal.clear();
  TAbonne e = A("e"), r = A("racine");
  e.FAction = [&] {
    p.Desabonner(c.Cb(), {"XICS"});
    p.Desabonner(e.Cb(), {"XICS", "TXiSalle", "AvantCreation"});
  };
  p.Abonner(e.Cb(), {"XICS", "TXiSalle", "AvantCreation"});
  p.AbonnerATout(r.Cb());
  p.Notifier({"XICS", "TXiSalle", "AvantCreation", "3"}, nullptr);
  EXPECT_EQ(journal, (VS{"e:3", "racine:XICS/TXiSalle/AvantCreation/3"}));
  EXPECT_EQ(p.Racine()->NbSuffixes(), 0u);
}

TEST_F(Publisher, ExceptionDUnCallback) {
  TAbonne a = A("a"), b = A("b"), r = A("racine");
  a.FAction = [] { throw Exception("refus"); };
  p.Abonner(a.Cb(), {"XICS"});
  p.Abonner(b.Cb(), {"XICS"});
  p.AbonnerATout(r.Cb());
  EXPECT_THROW(p.Notifier({"XICS"}, nullptr), Exception);
  EXPECT_EQ(journal, VS{"a:"});
  // The publisher stays usable, and removals after it are not deferred forever.
  p.Desabonner(a.Cb(), {"XICS"});
  p.Desabonner(b.Cb(), {"XICS"});
  EXPECT_EQ(p.Racine()->NbSuffixes(), 0u);
  journal.clear();
  p.Notifier({"XICS"}, nullptr);
  EXPECT_EQ(journal, VS{"racine:XICS"});
}

TEST(PublisherStd, LectureDesSegments) {
  struct Cas {
    VS evenement;
    TypeOperation op;
    int32_t article;
  };
  const Cas cas[] = {
      {{"ApresModification", "12"}, cNotifApresModification, 12},
      {{"AvantSuppressionBatch"}, cNotifAvantSuppressionBatch, 0},
      {{"Inconnu", "abc"}, cNotifGenerique, 0},
      {{"apresmodification", "7"}, cNotifGenerique, 7},  // names compare exactly
      {{}, cNotifGenerique, 0},
  };
  for (const Cas& c : cas) {
    int32_t article = -1;
    EXPECT_EQ(TPublisherStd::OpEtArticle(c.evenement, article), c.op) << Joindre(c.evenement);
    EXPECT_EQ(article, c.article) << Joindre(c.evenement);
  }
  EXPECT_EQ(TPublisherStd::Article({"42", "x"}), 42);
  EXPECT_EQ(TPublisherStd::Article({}), 0);
  EXPECT_EQ(TPublisherStd::QuelArticle("12a"), 0);
  for (int i = 0; i <= 7; ++i) {
    auto op = static_cast<TypeOperation>(i);
    EXPECT_EQ(TPublisherStd::QuelleOperation(TPublisherStd::NomOperation(op)), op);
  }
  EXPECT_EQ(TPublisherStd::NomOperation(cNotifAvantCreation), "AvantCreation");
}

TEST(NoeudEvenement, Hash) {
  EXPECT_EQ(TNoeudEvenement::HashContenu(""), 0);
  EXPECT_EQ(TNoeudEvenement::HashContenu("a"), (1 << 24) + 'a');
  EXPECT_EQ(TNoeudEvenement::HashContenu("XICS"), (4 << 24) + 'S' + 256 * 'C' + 65536 * 'I');
}

}  // namespace

}  // namespace essai_rpc_publisher
