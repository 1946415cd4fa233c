// The annex-data manager a base's proxies list hands its peer: it travels as
// the base's own manager; read back for the proxies service's parameter with
// a base's context it follows that base, and runs the served calls'
// transactions there.
#include <gtest/gtest.h>

#include "clientserver/orders/GestionDonneesAnnexesBase.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_gestion_donnees_annexes_base {

using namespace kc;

namespace {

std::string Ecrit(IInterface* objet) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.EcrireObjet(objet, TFSTout::Classe());
  return std::string(flux.Octets());
}

// The manager as a peer gets it: written over `ecrite`, read with the
// context of `lue` by the serialiser of the proxies service's parameter.
Intf<IGestionDonneesAnnexes> Transmise(TBaseXi* ecrite, essai_net::TBaseNetEssai& lue) {
  essai_proxies::Initialiser();
  Intf<IInterface> g(static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(ecrite)));
  TMemoryStream flux(Ecrit(g.get()));
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetContexte(lue.Contexte());
  Intf<ISerialisateurParametre> s = InfoServiceDe<IServiceGestionProxies>()
                                        ->GetInfoMethodeDeNom("RecupererProxies")
                                        ->GetInfoParametre("AGestion")
                                        ->FSerialisateur;
  Intf<IGestionDonneesAnnexes> lu;
  s->FormateurVersValeur(&lu, &f, false);
  return lu;
}

}  // namespace

TEST(GestionDonneesAnnexesBase, VoyageCommeLeGestionnaireDeLaBase) {
  essai_proxies::Initialiser();
  essai_net::TBaseNetEssai b;
  TBaseXi* base = b.Xi.get();
  Intf<IInterface> g(static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(base)));
  Intf<IInterface> nu(static_cast<netbase::IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBaseXi>(base)));
  const std::string octets = Ecrit(g.get());
  // The class name of the base's manager and nothing else.
  const std::string nom = "TGESTIONDONNEESANNEXESBASEXI";
  EXPECT_EQ(octets, std::string("\x1C\0\0\0", 4) + nom);
  EXPECT_EQ(octets, Ecrit(nu.get()));
  // Read by name, it is the base's manager.
  TMemoryStream flux(octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetContexte(b.Contexte());
  Intf<IInterface> lu;
  f.LireObjet(TFSTout::Classe(), lu);
  ASSERT_TRUE(lu);
  auto* gestion = dynamic_cast<TGestionDonneesAnnexesBaseXi*>(lu.Query<netbase::IGestionDonneesAnnexes>().get());
  ASSERT_NE(gestion, nullptr);
  EXPECT_EQ(gestion->BaseXi(), base);
  // The client-server wrapper is no class of the registry.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom("TGestionDonneesAnnexesBase"), nullptr);
}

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

}  // namespace essai_clientserver_orders_gestion_donnees_annexes_base
