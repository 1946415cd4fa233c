/*
 * Checks who is told what when a table or a base parameter changes. An event is a path of strings
 * that runs from a root such as "XICS" or "PARAMBASE" through the table or class name to the
 * operation and the article. The fixture subscribes `tout` to everything, so it records whole
 * paths, while a listener on one path receives only what follows it. Table events are sent only
 * while a subscription made with AbonnerTable covers the table, so tests that expect them make one
 * first.
 */
#include "model/PublisherBase.h"

#include <gtest/gtest.h>

#include "tests/model/BaseTransEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_publisher_base {

using namespace kc;
using namespace ::essai;

namespace {

using VS = std::vector<std::string>;

struct TEcouteur {
  std::vector<VS> FRecus;
  void Recevoir(TPublisher*, const VS& e, void*) { FRecus.push_back(e); }
  // Each call builds a new callback on the same object and method. Unsubscribing works because two
  // such callbacks count as the same one.
  TypeCallbackNotification Cb() { return TypeCallbackNotification(this, &TEcouteur::Recevoir); }
};

struct PublisherBase : ::testing::Test {
  TPossede<TBaseXiEssai> base = TBaseXi::Creer<TBaseXiEssai>();
  // Refers to an object obtained from base, so base must stay declared before it.
  TPublisherBaseXi& p = *base->Publisher();
  TEcouteur tout;
  TEcouteur compteur;  // counted for every table
  void SetUp() override { p.AbonnerATout(tout.Cb()); }
};

TEST_F(PublisherBase, CheminsDesTables) {
  struct Cas {
    TypeOperation op;
    uint32_t article;
    VS chemin;
  };
  // A generic event on article 0 stops at the table name. With article 5 the operation is written
  // too, so the number keeps its place in the path.
  const Cas cas[] = {
      {cNotifGenerique, 0, {"XICS", "TXiSalle"}},
      {cNotifGenerique, 5, {"XICS", "TXiSalle", "NotifGenerique", "5"}},
      {cNotifApresModification, 12, {"XICS", "TXiSalle", "ApresModification", "12"}},
      {cNotifAvantSuppressionBatch, 0, {"XICS", "TXiSalle", "AvantSuppressionBatch"}},
  };
  EXPECT_TRUE(p.AbonnerTable(compteur.Cb(), nullptr, cNotifGenerique, 0));
  for (const Cas& c : cas) {
    EXPECT_EQ(TPublisherBaseXi::EvenementTable(base->FSalles, c.op, c.article).Items(), c.chemin);
    tout.FRecus.clear();
    p.NotifierTable(base->FSalles, c.op, c.article, nullptr);
    EXPECT_EQ(tout.FRecus, std::vector<VS>{c.chemin});
  }
  EXPECT_EQ(TPublisherBaseXi::EvenementTable(nullptr, cNotifApresCreation, 0).Items(), (VS{"XICS", "ApresCreation"}));
}

TEST_F(PublisherBase, NotifierTableSeulementPourLesAbonnementsComptes) {
  TEcouteur salle;
  // A plain subscription on the table's path is not counted: nothing is sent.
  p.Abonner(salle.Cb(), {"XICS", "TXiSalle"});
  p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
  EXPECT_TRUE(tout.FRecus.empty());
  EXPECT_TRUE(salle.FRecus.empty());
  p.Desabonner(salle.Cb(), {"XICS", "TXiSalle"});
  // Counted for that table only.
  EXPECT_TRUE(p.AbonnerTable(salle.Cb(), base->FSalles, cNotifGenerique, 0));
  // Repeating the same subscription is refused and leaves the count at 1, so a single
  // unsubscription is enough to bring it to 0.
  EXPECT_FALSE(p.AbonnerTable(salle.Cb(), base->FSalles, cNotifGenerique, 0));
  EXPECT_EQ(p.NbAbonnementsTable(base->FSalles), 1);
  p.NotifierTable(base->FSites, cNotifApresCreation, 1, nullptr);
  EXPECT_TRUE(tout.FRecus.empty());
  p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
  EXPECT_EQ(salle.FRecus, std::vector<VS>{(VS{"ApresCreation", "1"})});
  EXPECT_EQ(tout.FRecus.size(), 1u);
  // Unsubscribed: the count goes, and so do the notifications.
  EXPECT_FALSE(p.DesabonnerTable(salle.Cb(), base->FSites, cNotifGenerique, 0));
  EXPECT_TRUE(p.DesabonnerTable(salle.Cb(), base->FSalles, cNotifGenerique, 0));
  EXPECT_EQ(p.NbAbonnementsTable(base->FSalles), 0);
  p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
  EXPECT_EQ(tout.FRecus.size(), 1u);
}

TEST_F(PublisherBase, SilenceEnSimulation) {
  Intf<TBaseTransEssai> gestion(Nouveau<TBaseTransEssai>(base.get()));
  TSetupBaseXi::SetBaseTrans(*base, gestion.get());
  TEcouteur t;
  p.AbonnerTable(t.Cb(), nullptr, cNotifGenerique, 0);
  gestion->FOccupee = true;
  p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
  EXPECT_TRUE(t.FRecus.empty());
  // The event sent while FOccupee was set is dropped, not delayed: after the release only the
  // second one arrives.
  gestion->FOccupee = false;
  p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
  EXPECT_EQ(t.FRecus.size(), 1u);
  // gestion is local to this test while the base belongs to the fixture, so the link is cut before
  // gestion goes.
  TSetupBaseXi::SetBaseTrans(*base, nullptr);
}

TEST_F(PublisherBase, ParametresDeBase) {
  TParametresEssai* params = base->FParametres;
  // A generic event leaves out the parameter name even when one is given.
  EXPECT_EQ(TPublisherParametresBase::EvenementParametreBase(params, cNotifGenerique, "PlacesParJour").Items(),
            (VS{"PARAMBASE", "TParametresEssai"}));
  EXPECT_EQ(TPublisherParametresBase::EvenementParametreBase(params, cNotifApresModification, "").Items(),
            (VS{"PARAMBASE", "TParametresEssai", "ApresModification"}));
  TEcouteur e;
  EXPECT_TRUE(p.GestionAbonnementParametreBase(true, e.Cb(), params, "", cNotifApresModification));
  // The setter sends the notification itself.
  params->SetPlacesParJour(24);
  EXPECT_EQ(e.FRecus, std::vector<VS>{VS{"PlacesParJour"}});
  EXPECT_EQ(tout.FRecus, std::vector<VS>{(VS{"PARAMBASE", "TParametresEssai", "ApresModification", "PlacesParJour"})});
  p.NotifierParametreBase(params, cNotifGenerique, "PlacesParJour", nullptr);
  EXPECT_EQ(tout.FRecus.back(), (VS{"PARAMBASE", "TParametresEssai"}));
  EXPECT_TRUE(p.GestionAbonnementParametreBase(false, e.Cb(), params, "", cNotifApresModification));
  EXPECT_FALSE(p.GestionAbonnementParametreBase(false, e.Cb(), params, "", cNotifApresModification));
}

TEST_F(PublisherBase, InhibitionDesEvenementsDeLaBase) {
  p.AbonnerTable(compteur.Cb(), nullptr, cNotifGenerique, 0);
  auto envoyer = [&] {
    tout.FRecus.clear();
    p.NotifierTable(base->FSalles, cNotifApresCreation, 1, nullptr);
    // Notifies even when the value is unchanged: it is already 1 on the last call, which still
    // counts four events.
    base->FParametres->SetPlacesParJour(1);
    p.Notifier({"API", "Service"}, nullptr);
    p.Notifier({"Autre"}, nullptr);
    return tout.FRecus.size();
  };
  EXPECT_EQ(envoyer(), 4u);
  p.InhiberEvenementsBase();
  p.InhiberEvenementsBase();
  // Inhibitions add up, so two calls need two releases. Meanwhile the "XICS", "PARAMBASE" and
  // "API" events are held back and only "Autre" passes.
  EXPECT_EQ(envoyer(), 1u);
  EXPECT_EQ(tout.FRecus[0], VS{"Autre"});
  p.DesinhiberEvenementsBase();
  EXPECT_EQ(envoyer(), 1u);
  p.DesinhiberEvenementsBase();
  EXPECT_EQ(envoyer(), 4u);
}

}  // namespace

}  // namespace essai_model_publisher_base
