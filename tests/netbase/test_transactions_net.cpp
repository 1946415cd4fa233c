/*
 * Checks the life of transactions on a base: nesting, simulation, commit and rollback, and the
 * path of serialised commands to the file. Commands are attached to a transaction, rise to its
 * parent on an inner commit, and reach the file when the outermost one commits. The test file can
 * be told to fail a number of writes, which brings out the journal entry, the reconnection, the
 * single retry and the undoing of changes. A local and a client service list show which services a
 * transaction works with.
 */
#include <gtest/gtest.h>

#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_transactions_net {

using namespace kc;
using namespace essai_net;

namespace {

// A service list of the tests.
class TListeEssai : public TListeProxiesServicesAbstraite {
 public:
  // Finds nothing on purpose: the tests compare only which list is in use.
  bool ChercherProxy(const TGUID&, Intf<IInterface>&) override { return false; }
  void Vider() override {}
};

TypeCommandeSerialisee Commande(uint8_t octet) {
  TypeCommandeSerialisee c;
  c.Flux = {octet};
  c.Actions.Inclure(ACS_EcritureDansFichier);
  return c;
}

TEST(TransactionsNet, SimulationHeriteeEtForceeCoteClient) {
  TBaseNetEssai b;
  auto listeLocale = std::make_unique<TListeEssai>();
  // The address is kept before ownership moves to the base, to recognise the list later.
  TListeEssai* locaux = listeLocale.get();
  b.Net->SetProxiesLocaux(std::move(listeLocale));
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(true);
  Intf<ITransactionBase> sous;
  t->CreerSousTransaction(sous);
  // The inner transaction was given no mode of its own; it takes the simulation from its parent.
  EXPECT_TRUE(sous->EstSimulation());
  EXPECT_EQ(sous->GetNiveau(), 1);
  EXPECT_TRUE(b.Net->EstOccupee());
  EXPECT_EQ(b.Xi->ListeProxies(), locaux);
  sous->Commit();
  t->Commit();
  // Both ends have been counted, so the level is back where it started.
  EXPECT_EQ(b.Net->NiveauServicesLocaux(), 0);
  // A base whose services are the data server's proxies always simulates.
  auto listeClient = std::make_unique<TListeEssai>();
  TListeEssai* client = listeClient.get();
  b.Net->SetProxiesClient(std::move(listeClient));
  EXPECT_EQ(b.Xi->ListeProxies(), client);
  // A real transaction is requested, but the client list turns it into a simulation that uses the
  // local services until it ends.
  Intf<ITransactionBase> c = b.Xi->CreerTransaction(false);
  EXPECT_TRUE(c->EstSimulation());
  EXPECT_EQ(b.Xi->ListeProxies(), locaux);
  c->Rollback();
  EXPECT_EQ(b.Xi->ListeProxies(), client);
  // Leaving the local services at 0 stays at 0.
  b.Net->SortirServicesLocaux();
  EXPECT_EQ(b.Net->NiveauServicesLocaux(), 0);
}

TEST(TransactionsNet, CommandesRemontentAuParentEtSeulLeCommitExterneLesEcrit) {
  TBaseNetEssai b;
  // Without this flag, commands that are not forced are journalled instead of written, and the
  // counts below would stay at 0.
  b.Net->SetIndicateurB(true);
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
  Intf<ITransactionBase> sous;
  t->CreerSousTransaction(sous);
  sous.Query<ITransactionNetBase>()->AjouterCommandes({Commande(1)});
  sous->Commit();
  EXPECT_EQ(b.FichierEssai().FEcritures, 0);
  // The child's commit handed its command to the parent and left the file alone.
  EXPECT_EQ(static_cast<TNetTransaction*>(t.Query<ITransactionNetBase>().get())->Commandes().size(), 1u);
  t->Commit();
  EXPECT_EQ(b.FichierEssai().FEcritures, 1);
  ASSERT_EQ(b.FichierEssai().FEcrites.size(), 1u);
  // A parent rolled back drops what its committed child gave it.
  Intf<ITransactionBase> t2 = b.Xi->CreerTransaction(false);
  Intf<ITransactionBase> s2;
  t2->CreerSousTransaction(s2);
  s2.Query<ITransactionNetBase>()->AjouterCommandes({Commande(2)});
  s2->Commit();
  t2->Rollback();
  // An outermost commit without commands writes nothing.
  Intf<ITransactionBase> t3 = b.Xi->CreerTransaction(false);
  t3->Commit();
  // The count still stands at 1 after two more outermost transactions, one rolled back with a
  // command and one committed without any.
  EXPECT_EQ(b.FichierEssai().FEcritures, 1);
}

TEST(TransactionsNet, RollbackAnnuleLesTablesEtGetInfos) {
  TBaseNetEssai b;
  struct TInfos : TInfosTransactionSupplementaire {
    using TInfosTransactionSupplementaire::TInfosTransactionSupplementaire;
    void Rollback(bool) override { ++*FAnnulations; }
    // The counter belongs to the test because the transaction takes ownership of the object, which
    // may be gone when the count is checked.
    int* FAnnulations = nullptr;
  };
  int annulations = 0;
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
  // The creation names no transaction; it joins the current one, which is why rolling back t
  // removes the article.
  b.Creer("x", 1);
  auto infos = std::make_unique<TInfos>("bloc");
  infos->FAnnulations = &annulations;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> v;
  v.push_back(std::move(infos));
  t->AjouterInfos(std::move(v));
  EXPECT_NE(t->GetInfos("bloc"), nullptr);
  EXPECT_EQ(t->GetInfos("autre"), nullptr);
  t->Rollback();
  EXPECT_EQ(annulations, 1);
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 0u);
  Intf<ITransactionBase> courante;
  b.Net->GetTransactionCourante(courante);
  EXPECT_FALSE(courante);
}

TEST(TransactionsNet, FinDUneTransactionNonCouranteAnnuleLesInternes) {
  TBaseNetEssai b;
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
  b.Creer("externe", 1);
  Intf<ITransactionBase> sous;
  t->CreerSousTransaction(sous);
  b.Creer("interne", 2);
  try {
    // The inner transaction is still open, so t is not the current one. Its commit keeps nothing:
    // both articles are undone, the outer one included, and no transaction remains open.
    t->Commit();
    FAIL() << "a forgotten inner transaction must be reported";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "GestionOubliFinTransaction");
  }
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 0u);
  Intf<ITransactionBase> courante;
  b.Net->GetTransactionCourante(courante);
  EXPECT_FALSE(courante);
}

TEST(TransactionsNet, CommitCommandesContreUnFichierEnEchec) {
  TJournauxInstalles journaux;
  TBaseNetEssai b;
  b.Net->SetIndicateurB(true);
  const std::string entree = "Base|Anomalie|Erreur écriture article mode client/serveur|disque plein|1";
  // One failure: journal, one reconnection, one retry that succeeds.
  b.FichierEssai().FEchecs = 1;
  // The second argument allows the reconnection; the third would force the write even with flag B
  // off.
  b.Net->CommitCommandes({Commande(1)}, true, false);
  EXPECT_EQ(journaux.Entrees(), std::vector<std::string>{entree});
  EXPECT_EQ(b.FichierEssai().FReconnexions, 1);
  EXPECT_EQ(b.FichierEssai().FEcritures, 2);
  EXPECT_EQ(b.FichierEssai().FEcrites.size(), 1u);
  // Two failures: the retry fails too.
  journaux.Entrees().clear();
  b.FichierEssai().FEchecs = 2;
  try {
    b.Net->CommitCommandes({Commande(2)}, true, false);
    FAIL() << "the server must be told to stop";
  } catch (const EExceptionArretServeurNecessaire& e) {
    EXPECT_STREQ(e.what(), "TentativeReconnexion en échec");
  }
  // The counters run on from the first case, so 2 means one more reconnection: a failed retry does
  // not start another. The journal was emptied, so both entries belong to this case.
  EXPECT_EQ(b.FichierEssai().FReconnexions, 2);
  EXPECT_EQ(journaux.Entrees().size(), 2u);
  // Without reconnection the write error goes up as it is.
  b.FichierEssai().FEchecs = 1;
  EXPECT_THROW(b.Net->CommitCommandes({Commande(3)}, false, false), EExceptionEcritureFichier);
  // A command that cannot be appended stops the server.
  b.FichierEssai().FEchecs = 1;
  b.FichierEssai().FEchecCommande = true;
  try {
    b.Net->CommitCommandes({Commande(4)}, true, false);
    FAIL();
  } catch (const EExceptionArretServeurNecessaire& e) {
    // The exception type is the same as for a failed retry; the text tells the two causes apart.
    EXPECT_STREQ(e.what(), "EExceptionEcritureCommande");
  }
}

// An outermost commit whose append fails (and its retry after the
// reconnection) undoes the transaction's changes: the caller is told, and
// memory holds nothing the file does not; the listener hears of nothing. A
// commit that appends keeps its changes and tells the listener once.
TEST(TransactionsNet, AjoutEnEchecAnnuleLesModificationsDuCommit) {
  TJournauxInstalles journaux;
  TBaseNetEssai b;
  b.Net->SetIndicateurB(true);
  struct TEcouteur : TImplemente<TObjetInterfacable, IEcouteurCommandesCommitees> {
    TEcouteur() : TImplemente(true) {}
    // Adds up commands, not calls.
    void CommandesCommitees(const std::vector<TypeCommandeSerialisee>& c) override { FRecues += c.size(); }
    size_t FRecues = 0;
  };
  // The plain pointer serves to read the count while the base holds the listener.
  auto* ecouteur = Nouveau<TEcouteur>();
  b.Net->SetEcouteurCommandes(Intf<IEcouteurCommandesCommitees>(static_cast<IEcouteurCommandesCommitees*>(ecouteur)));
  struct TInfos : TInfosTransactionSupplementaire {
    using TInfosTransactionSupplementaire::TInfosTransactionSupplementaire;
    void Commit() override { ++*FValidations; }
    void Rollback(bool) override { ++*FAnnulations; }
    int* FValidations = nullptr;
    int* FAnnulations = nullptr;
  };
  int validations = 0, annulations = 0;
  // Opens the transaction before creating the article, so that the article is undone with it. The
  // counters are captured by reference, so both transactions below add to the same ones.
  auto transaction = [&](const std::string& nom) {
    Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
    b.Creer(nom, 1);
    auto infos = std::make_unique<TInfos>("bloc");
    infos->FValidations = &validations;
    infos->FAnnulations = &annulations;
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> v;
    v.push_back(std::move(infos));
    t->AjouterInfos(std::move(v));
    t.Query<ITransactionNetBase>()->AjouterCommandes({Commande(1)});
    return t;
  };

  // Two failures cover the first write and its retry, so the commit cannot succeed.
  b.FichierEssai().FEchecs = 2;
  Intf<ITransactionBase> t = transaction("perdu");
  EXPECT_THROW(t->Commit(), EExceptionArretServeurNecessaire);
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 0u);
  // The added information sees a rollback and no commit: validation must wait until the commands
  // are in the file.
  EXPECT_EQ(validations, 0);
  EXPECT_EQ(annulations, 1);
  EXPECT_EQ(ecouteur->FRecues, 0u);
  EXPECT_TRUE(b.FichierEssai().FEcrites.empty());
  Intf<ITransactionBase> courante;
  b.Net->GetTransactionCourante(courante);
  // The failed commit also closes the transaction, so the next one starts as an outermost one.
  EXPECT_FALSE(courante);

  // The next commit appends and keeps its change.
  Intf<ITransactionBase> t2 = transaction("garde");
  t2->Commit();
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 1u);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(ecouteur->FRecues, 1u);
  EXPECT_EQ(b.FichierEssai().FEcrites.size(), 1u);
  // Done after the last read of the count, since the listener may be released here.
  b.Net->SetEcouteurCommandes(nullptr);
}

TEST(TransactionsNet, CommandesAbandonneesEtSimulationValideeJournalisees) {
  TJournauxInstalles journaux;
  TBaseNetEssai b;
  // Neither forced nor flag B: nothing written, but journalled.
  b.Net->CommitCommandes({Commande(1)}, true, false);
  EXPECT_EQ(b.FichierEssai().FEcritures, 0);
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_EQ(journaux.Entrees()[0].rfind("Base|Anomalie|Commandes non écrites", 0), 0u);
  // Forced: written.
  b.Net->CommitCommandes({Commande(1)}, true, true);
  EXPECT_EQ(b.FichierEssai().FEcritures, 1);
  // An outermost simulation committed on a client base is journalled.
  journaux.Entrees().clear();
  // The client list is what makes the next transaction a simulation although false is passed; the
  // local list serves while it runs.
  b.Net->SetProxiesLocaux(std::make_unique<TListeEssai>());
  b.Net->SetProxiesClient(std::make_unique<TListeEssai>());
  Intf<ITransactionBase> t = b.Xi->CreerTransaction(false);
  t->Commit();
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_EQ(journaux.Entrees()[0].rfind("Base|Anomalie|Simulation validée", 0), 0u);
}

TEST(TransactionsNet, EvenementsDeTransaction) {
  TBaseNetEssai b;
  struct TEcouteur {
    std::vector<int> FVus;
    void Recevoir(ITransactionBase*, TypeEvenementTransaction e) { FVus.push_back(e); }
  } ecouteur;
  auto inv = b.Xi->GestionnaireInvocateurs()->GetInvocateurEvenement<void(ITransactionBase*, TypeEvenementTransaction)>();
  inv->Ajouter(TEvenementTransaction(&ecouteur, &TEcouteur::Recevoir));
  // Each transaction announces its start, then exactly one end, so two of them give four events.
  b.Xi->CreerTransaction(false)->Commit();
  b.Xi->CreerTransaction(false)->Rollback();
  EXPECT_EQ(ecouteur.FVus, (std::vector<int>{evtTransactionDebut, evtTransactionCommit, evtTransactionDebut,
                                             evtTransactionRollback}));
  // An event built anew from the same object and method is enough to remove the subscription. It
  // must go before ecouteur does, which is destroyed ahead of the base.
  inv->Retirer(TEvenementTransaction(&ecouteur, &TEcouteur::Recevoir));
}

}  // namespace

}  // namespace essai_netbase_transactions_net
