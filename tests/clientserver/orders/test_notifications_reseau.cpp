// TNotificationsReseau: what it writes from a mix of commands, what it reads
// with and without a context, and the modification commands it applies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "core/stream/BinaryFormatter.h"
#include "netbase/Commandes.h"
#include "netbase/FichierNetBase.h"
#include "tests/clientserver/orders/RequetesEssai.h"
#include "tests/netbase/FichierNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_notifications_reseau {

using namespace kc;
using namespace essai_net;

namespace {

using TOctets = std::vector<uint8_t>;

// Puts the characters of the text into Flux as raw bytes and gathers the listed actions into a
// set. Commande("CC", {ACS_EcritureDansFichier, ACS_DiffusionClient}) is thus a two-byte command
// carrying both actions, and an empty list gives a command with no action.
TypeCommandeSerialisee Commande(const std::string& octets, std::initializer_list<TypeActionCommandeSerialisee> a) {
  TypeCommandeSerialisee c;
  c.Flux.assign(octets.begin(), octets.end());
  for (TypeActionCommandeSerialisee x : a) c.Actions.Inclure(x);
  return c;
}

TOctets Ecrire(TOrdreReseau& ordre) { return kc::essai::OctetsRequete(ordre); }

// The stream and the formatter end with this function, so the tests see only what the order itself
// kept from the reading. The context has to be set before LireRequete, which depends on it.
TPossede<TNotificationsReseau> Lire(const TOctets& octets, IInterface* contexte) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(contexte);
  TPossede<TNotificationsReseau> n(Nouveau<TNotificationsReseau>());
  n->LireRequete(f.get());
  return n;
}

TEST(NotificationsReseau, NeSontEcritesQueLesCommandesDiffuseesEtLeTableauEstVide) {
  TPossede<TNotificationsReseau> n(Nouveau<TNotificationsReseau>());
  n->FCommandes = {Commande("AAA", {ACS_DiffusionClient}), Commande("bb", {ACS_EcritureDansFichier}),
                   Commande("CC", {ACS_EcritureDansFichier, ACS_DiffusionClient}), Commande("", {}),
                   Commande("D", {ACS_DiffusionClient})};
  // "AAA", "CC" and "D" carry ACS_DiffusionClient, so their 3 + 2 + 1 bytes follow each other in
  // array order behind one little-endian length of 6. No separator or length per command is
  // written; "bb" is for the file only and is left out.
  EXPECT_EQ(Ecrire(*n), (TOctets{6, 0, 0, 0, 'A', 'A', 'A', 'C', 'C', 'D'}));
  EXPECT_TRUE(n->FCommandes.empty());

  n->FCommandes = {Commande("xyz", {ACS_EcritureDansFichier})};
  // With nothing to broadcast the length is still written, as four zero bytes.
  EXPECT_EQ(Ecrire(*n), (TOctets{0, 0, 0, 0}));
}

TEST(NotificationsReseau, LectureSelonLeContexteEtLesOctetsRestants) {
  TBaseNetEssai base;
  base.Net->SetListeFormatters(&ListeNetFormatterClassKC());
  // Without a context nothing is read.
  EXPECT_TRUE(Lire({3, 0, 0, 0, 'a', 'b', 'c'}, nullptr)->FOctets.empty());
  auto n = Lire({3, 0, 0, 0, 'a', 'b', 'c'}, base.Contexte());
  EXPECT_EQ(n->FOctets, "abc");
  // The reader kept is the one of the context's base, which ties the order to that base before it
  // is executed.
  EXPECT_EQ(n->FLecture, base.Net->LectureEcritureCommandes());
  // The first input announces 4 bytes where 3 follow; the second is the length -1 when taken as a
  // signed Int32.
  for (const TOctets& mauvais : {TOctets{4, 0, 0, 0, 'a', 'b', 'c'}, TOctets{0xFF, 0xFF, 0xFF, 0xFF}})
    EXPECT_THROW(Lire(mauvais, base.Contexte()), Exception);
}

TEST(NotificationsReseau, LesCommandesSontAppliqueesALaBaseDuContexte) {
  TBaseNetEssai source, cible;
  cible.Net->SetListeFormatters(&ListeNetFormatterClassKC());
  TPossede<TNotificationsReseau> n(Nouveau<TNotificationsReseau>());
  for (const char* nom : {"un", "deux"}) {
    // Each article is created in the source, then turned into a broadcast command, so the order
    // carries two creations.
    n->FCommandes.push_back(kc::essai::CreationDiffusee(source.Table, source.Creer(nom, 1)));
  }
  auto recue = Lire(Ecrire(*n), cible.Contexte());
  Intf<IResultat> r;
  recue->Executer(r);
  EXPECT_FALSE(r);
  // Nothing else in this test creates articles in the target: the 2 come from the commands read.
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 2u);
}

}  // namespace

}  // namespace essai_clientserver_orders_notifications_reseau
