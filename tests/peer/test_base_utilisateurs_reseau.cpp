// What the loopback data server pushes to the client: users-base orders that
// change the local users base and fire the connection's event, the users
// base requested with its stream, and network notifications applied to the
// base of the connection's interlocutor of kind 1, parameter changes ("MP")
// included.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "netbase/Commandes.h"
#include "netbase/FichierNetBase.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/Essais.h"
#include "tests/peer/ClientDonneesConnecteEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/clientserver/orders/RequetesEssai.h"
#include "tests/netbase/FichierNetEssai.h"
#include "tests/netbase/ParametresBaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_base_utilisateurs_reseau {

using namespace kc;
using namespace kc::essai;

namespace {

// One call of the connection's event. The defaulted equality lets a test compare whole vectors,
// which checks the number of calls and their order along with their values.
struct TChangement {
  TypeGenreTableBU Table;
  TypeGenreModifBU Genre;
  uint32_t Ident;
  bool operator==(const TChangement&) const = default;
};

// A test makes the server send an order to the client's direct connection, then turns the loop
// until the effect shows, since a push does not wait for the client. Events raised by the client
// are collected in changements, and the bases are inspected directly.
class BaseUtilisateursReseau : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    ASSERT_TRUE(lien.Demarrer());
    client = lien.client.get();
    interlocuteur = lien.interlocuteur;
    // The handler is bound to this fixture, which outlives the client: TearDown destroys the
    // client when it stops the link.
    client->GetGestionnaireInvocateurs()->GetInvocateurDe<TEvenementChangementBaseUtilisateurs>()->Ajouter(
        {this, &BaseUtilisateursReseau::SurChangement});
  }
  void TearDown() override {
    interlocuteur = nullptr;
    lien.Arreter();
  }
  void SurChangement(TypeGenreTableBU table, TypeGenreModifBU genre, uint32_t ident) {
    changements.push_back({table, genre, ident});
  }
  int32_t C() const { return client->IdentConnexionDirecte(); }
  // The default kind 8 suits the users-base orders, while notifications pass 1. Both kinds lead to
  // the same interlocutor, registered under the two of them.
  void Pousser(TOrdreReseau& ordre, int32_t genreInterlocuteur = 8) {
    serveur.InjecterOrdre({C(), GE_Unique}, ordre, false, 0, genreInterlocuteur);
  }

  TClientDonneesConnecte lien;
  // Bound to a member of lien, which must therefore stay declared before it.
  TServeurDonneesBouclage& serveur = lien.serveur;
  TNvClientDonnees* client = nullptr;
  Intf<IInterlocuteur> interlocuteur;
  std::vector<TChangement> changements;
};

TEST_F(BaseUtilisateursReseau, OrdresPoussesChangentLaBaseLocale) {
  essai_uti::TGestionEssai base{DossierEssais(), "reseau-pousses.profils"};
  ASSERT_EQ(base.Gestion->ChargerFichier(false), kChargementCree);
  InscrireGestionBaseUtilisateurs(base.Gestion);
  int appels = 0;
  // This callback is global and captures a local counter by reference, so it must be cleared
  // before the test returns.
  SurChangementBaseUtilisateurs() = [&] { ++appels; };
  TPossede<TOrdreModificationServeurDonnees> s(Nouveau<TOrdreModificationServeurDonnees>());
  s->FGenre = GM_Creation;
  s->FIdent = 500;
  s->FEnregistrement.Ident = 500;
  s->FEnregistrement.NomSysteme = "Poussé";
  s->FEnregistrement.GUID = "G-500";
  Pousser(*s);
  TPossede<TOrdreModificationServeurDonnees> suppression(Nouveau<TOrdreModificationServeurDonnees>());
  suppression->FGenre = GM_Suppression;
  suppression->FIdent = 500;
  // The result is kept and asserted only after the cleanup: an assertion here would return with
  // the callback and the users base still registered.
  const bool arrive = TournerJusqua([&] { return changements.size() == 1; });
  // Read between the two orders, while the article exists: ident 500 gives a non-zero number here
  // and 0 once the deletion has been applied.
  const uint32_t numero = base.Xi().XiServeurDonnees()->NumeroDeIdent(500);
  Pousser(*suppression);
  const bool supprime = TournerJusqua([&] { return changements.size() == 2; });
  SurChangementBaseUtilisateurs() = nullptr;
  DesinscrireGestionBaseUtilisateurs();
  ASSERT_TRUE(arrive);
  ASSERT_TRUE(supprime);
  EXPECT_NE(numero, 0u);
  EXPECT_EQ(base.Xi().XiServeurDonnees()->NumeroDeIdent(500), 0u);
  EXPECT_EQ(changements, (std::vector<TChangement>{{GT_ServeurDonnees, GM_Creation, 500},
                                                   {GT_ServeurDonnees, GM_Suppression, 500}}));
  EXPECT_EQ(appels, 2);
}

TEST_F(BaseUtilisateursReseau, LaBaseUtilisateursDemandeeArriveAvecSonFlux) {
  // The server's users base, written by its own manager.
  essai_uti::TGestionEssai source{DossierEssais(), "reseau-source.profils"};
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  TypeServeurDonnees s;
  source.Xi().XiServeurDonnees()->InitialiserArticle(s);
  s.NomSysteme = "Distant";
  s.GUID = "G-DISTANT";
  source.Xi().XiServeurDonnees()->Creer(s);
  // Starts at true so that the final check for false also proves that the hook ran and read the
  // command's field.
  bool profils = true;
  // Plays the server's part: it writes the source base into the command's stream, and the command
  // then goes back as the reply.
  serveur.DefinirCrochet("TCommandeRecupererBaseUtilisateurs", [&](TOrdreReseau& o, int32_t) {
    auto& c = dynamic_cast<TCommandeRecupererBaseUtilisateurs&>(o);
    profils = c.FProfilsServeurs;
    c.FFlux = std::make_unique<TMemoryStream>();
    source.Gestion->EcrireDansFlux(*c.FFlux, false);
    return TSuiteOrdre::Repondre;
  });
  essai_uti::TGestionEssai base{DossierEssais(), "reseau-client.profils"};
  ASSERT_EQ(base.Gestion->ChargerFichier(false), kChargementCree);
  InscrireGestionBaseUtilisateurs(base.Gestion);
  const bool reussi = client->ClientTcp()->DemanderInfosUtilisateurs();
  // "Distant" was created in the source base alone, so finding it here shows that the received
  // stream was applied to the client's base.
  const uint32_t numero = base.Xi().XiServeurDonnees()->ChercherNumeroParNomSysteme("Distant");
  DesinscrireGestionBaseUtilisateurs();
  EXPECT_TRUE(reussi);
  EXPECT_FALSE(profils);
  EXPECT_NE(numero, 0u);
  // A refused request applies nothing and answers false.
  serveur.DefinirCrochet("TCommandeRecupererBaseUtilisateurs", TServeurDonneesBouclage::LeverException("refusé"));
  InscrireGestionBaseUtilisateurs(base.Gestion);
  EXPECT_FALSE(client->ClientTcp()->DemanderInfosProfilsServeurs());
  DesinscrireGestionBaseUtilisateurs();
}

TEST_F(BaseUtilisateursReseau, NotificationsAppliqueesOuGardeesPendantLeVerrou) {
  essai_net::TBaseNetEssai source, cible;
  cible.Net->SetListeFormatters(&ListeNetFormatterClassKC());
  interlocuteur->SetContexteSerialisation(Intf<IInterface>(cible.Contexte()));
  // Creates an article in the source base and wraps the command of that creation. The target base
  // is separate, so its count grows only when a notification is applied.
  auto notification = [&](const char* nom) {
    TPossede<TNotificationsReseau> n(Nouveau<TNotificationsReseau>());
    n->FCommandes.push_back(CreationDiffusee(source.Table, source.Creer(nom, 1)));
    return n;
  };
  Pousser(*notification("un"), 1);
  ASSERT_TRUE(TournerJusqua([&] { return cible.Xi->FArticles->GetNbArticles() == 1; }));
  // Applying the notification must leave no transaction open on the target base.
  Intf<ITransactionBase> transaction;
  cible.Net->GetTransactionCourante(transaction);
  EXPECT_FALSE(transaction);

  client->VerrouillerMaJBase();
  Pousser(*notification("deux"), 1);
  // Waiting for the kept command proves that the notification has arrived; without this, a count
  // still at 1 could merely mean that it was on its way.
  ASSERT_TRUE(TournerJusqua([&] { return client->NombreCommandesGardees() == 1; }));
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 1u);
  // Unlocking applies the kept command during the call: the count goes from 1 to 2 with no turn of
  // the loop in between.
  client->DeverrouillerMaJBase();
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 2u);
}

TEST_F(BaseUtilisateursReseau, ModificationsDeParametresAppliquees) {
  essai_net::TBaseParametres cible;
  cible.b.Net->SetListeFormatters(&ListeNetFormatterClassKC());
  interlocuteur->SetContexteSerialisation(Intf<IInterface>(cible.b.Contexte()));
  // A block the base does not have changes nothing; the next "MP" applies.
  serveur.EnvoyerModificationParametres({C(), GE_Unique}, "INCONNU", 4,
                                        {essai_net::ParametreCardinal(9, "APlacesParJour")});
  serveur.EnvoyerModificationParametres(
      {C(), GE_Unique}, "TPS", 4,
      {essai_net::ParametreCardinal(15, "APlacesParJour"), essai_net::ParametreChaine("é", "AAutre")});
  // Both changes travel in order on one connection, so once the second has been applied the first
  // has already been handled.
  ASSERT_TRUE(TournerJusqua([&] { return cible.Parametres->FPlacesParJour != 0; }));
  EXPECT_EQ(cible.Parametres->FPlacesParJour, 15u);
}

}  // namespace

}  // namespace essai_peer_base_utilisateurs_reseau
