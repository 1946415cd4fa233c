// The command builder of a base that is its own data server: each article
// change inside a real transaction becomes one command ("SB" for a batch
// deletion) marked for the file and the clients, written by the outermost
// commit; a simulation, a rollback or a change outside any transaction
// writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "netbase/ConstructeurCommandes.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_constructeur_commandes {

using namespace kc;
using namespace essai_net;

namespace {

struct TBaseServeur : TBaseNetEssai {
  TBaseServeur() {
    Net->SetIndicateurB(true);
    Net->SetConstructeurCommandes(Intf<IConstructeurCommandes>(static_cast<IConstructeurCommandes*>(
        Nouveau<TConstructeurCommandesNetBase>(Net.get(), ClasseSupFormatterKalMonoFichier()))));
  }
  const std::vector<TypeCommandeSerialisee>& Ecrites() { return FichierEssai().FEcrites; }
};

bool Contient(const TypeCommandeSerialisee& c, const std::string& texte) {
  return std::string(c.Flux.begin(), c.Flux.end()).find(texte) != std::string::npos;
}

}  // namespace

TEST(ConstructeurCommandes, UneCommandeParChangementEcriteAuCommit) {
  TBaseServeur b;
  Intf<IPersistanceXi> persistance;
  b.Xi->FArticles->GetPersistance(persistance);
  ASSERT_EQ(persistance.get(), static_cast<IPersistanceXi*>(b.Table));
  ASSERT_EQ(b.Table->Base(), b.Net.get());
  ASSERT_NE(b.Table->Base()->ConstructeurCommandes(), nullptr);
  const uint32_t garde = b.Creer("garde", 1);
  const uint32_t a = b.Creer("a", 2), c = b.Creer("c", 3);
  ASSERT_TRUE(b.Ecrites().empty()) << "changes outside a transaction add nothing";
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
  ASSERT_FALSE(t->EstSimulation());
  const uint32_t n = b.Creer("nouveau", 4);
  ASSERT_NE(n, 0u);
  TypeArticleEssai article = *b.Xi->FArticles->Donnees(garde);
  article.Nom = "renomme";
  b.Xi->FArticles->Modifier(garde, article);
  b.Xi->FArticles->SupprimerArticle(n);
  const uint32_t lot[] = {a, c};
  b.Xi->FArticles->SupprimerArticles(lot);
  EXPECT_TRUE(b.Ecrites().empty());
  EXPECT_EQ(static_cast<TNetTransaction*>(t.Query<ITransactionNetBase>().get())->Commandes().size(), 4u)
      << testing::PrintToString(b.Table->FJournal);
  t->Commit();
  ASSERT_EQ(b.Ecrites().size(), 4u);
  for (const TypeCommandeSerialisee& e : b.Ecrites()) {
    EXPECT_TRUE(e.Actions.Contient(ACS_EcritureDansFichier));
    EXPECT_TRUE(e.Actions.Contient(ACS_DiffusionClient));
  }
  EXPECT_TRUE(Contient(b.Ecrites()[0], "nouveau"));
  EXPECT_TRUE(Contient(b.Ecrites()[1], "renomme"));
  EXPECT_TRUE(Contient(b.Ecrites()[2], "MA"));
  EXPECT_TRUE(Contient(b.Ecrites()[3], "SB"));
}

TEST(ConstructeurCommandes, SimulationEtRollbackNEcriventRien) {
  TBaseServeur b;
  for (bool simulation : {true, false}) {
    Intf<ITransactionBase> t = b.Xi->CreerTransaction(simulation);
    b.Creer(simulation ? "simulation" : "annulation", 1);
    if (simulation)
      t->Commit();
    else
      t->Rollback();
  }
  // A real transaction nested in a simulation goes with its parent.
  Intf<ITransactionBase> simulation = b.Xi->CreerTransaction(true);
  Intf<ITransactionBase> sous;
  simulation->CreerSousTransaction(sous);
  b.Creer("y", 2);
  sous->Commit();
  simulation->Rollback();
  EXPECT_EQ(b.FichierEssai().FEcritures, 0);
  EXPECT_TRUE(b.Ecrites().empty());
}

}  // namespace essai_netbase_constructeur_commandes
