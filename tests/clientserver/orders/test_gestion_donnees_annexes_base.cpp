// The annex-data manager a base's proxies list hands its peer: read back with
// a base's context it follows that base, and runs the served calls'
// transactions there.
#include <gtest/gtest.h>

#include "clientserver/orders/GestionDonneesAnnexesBase.h"
#include "core/stream/BinaryFormatter.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/netbase/BaseNetEssai.h"

using namespace kc;

namespace {

// The manager as a peer gets it: written over `ecrite`, read with the
// context of `lue`.
Intf<IGestionDonneesAnnexes> Transmise(TBaseXi* ecrite, essai_net::TBaseNetEssai& lue) {
  essai_proxies::Initialiser();
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  Intf<IInterface> g(static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(ecrite)));
  f.EcrireObjet(g.get(), TFSTout::Classe());
  flux.SetPosition(0);
  f.SetContexte(lue.Contexte());
  Intf<IInterface> lu;
  f.LireObjet(TFSTout::Classe(), lu);
  return lu ? lu.Query<IGestionDonneesAnnexes>() : nullptr;
}

}  // namespace

TEST(GestionDonneesAnnexesBase, SuitLaBaseDuLecteur) {
  essai_net::TBaseNetEssai serveur, client;
  Intf<IGestionDonneesAnnexes> g = Transmise(serveur.Xi.get(), client);
  ASSERT_TRUE(g);
  EXPECT_EQ(dynamic_cast<TGestionDonneesAnnexesBase&>(*g).BaseXi(), static_cast<TBaseXi*>(client.Xi.get()));
  EXPECT_EQ(g->GetDonneesAnnexes(), "");
  Intf<ITransactionBase> simulation = client.Xi->CreerTransaction(true);
  EXPECT_EQ(g->GetDonneesAnnexes(), "SIMULATION");
  simulation->Rollback();
  EXPECT_EQ(g->GetDonneesAnnexes(), "");
}

TEST(GestionDonneesAnnexesBase, TransactionDeLAppelServi) {
  essai_net::TBaseNetEssai b;
  Intf<IGestionDonneesAnnexes> g(
      static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(static_cast<TBaseXi*>(b.Xi.get()))));
  // A simulation is rolled back even when the call succeeds.
  const struct {
    const char* annexes;
    bool succes;
    bool garde;
  } cas[] = {{"", true, true}, {"", false, false}, {"SIMULATION", true, false}, {"SIMULATION", false, false}};
  for (const auto& c : cas) {
    Intf<IInterface> jeton = g->AppliquerDonneesAnnexes(c.annexes);
    ASSERT_TRUE(jeton) << c.annexes;
    const uint32_t n = b.Creer("x", 1);
    g->TerminerTransaction(jeton, c.succes);
    EXPECT_EQ(b.Xi->FArticles->ArticleExiste(n), c.garde) << c.annexes << c.succes;
    if (c.garde) b.Xi->FArticles->Supprimer(n);
  }
  for (const char* refuse : {"SIMULATIO", "simulation", "X"}) {
    try {
      g->AppliquerDonneesAnnexes(refuse);
      ADD_FAILURE() << refuse;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Le serveur a reçu des données dans un format inconnu");
    }
  }
  Intf<ITransactionBase> courante;
  b.Net->GetTransactionCourante(courante);
  EXPECT_FALSE(courante);
  // Read with no base, it refuses to run a call.
  Intf<IGestionDonneesAnnexes> sansBase(
      static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>()));
  EXPECT_THROW(sansBase->AppliquerDonneesAnnexes(""), Exception);
}
