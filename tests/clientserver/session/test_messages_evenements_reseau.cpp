// The network-event messages: three queues, first in first out, one message
// per call; the retry question with its countdown, answered Yes when nobody
// can see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "core/object/DictionnaireExtensions.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_session_messages_evenements_reseau {

using namespace kc;

namespace {

// A call to the display without countdown is recorded with Delai 0, so a test tells the two
// display methods apart by this field.
struct TAffiche {
  std::string Message, Titre;
  uint32_t Delai;
  uint16_t Boutons;
};

// Stands in for the screen: both display methods record what they were asked to show, then give
// the message object a chance to be called again before they return, as a real modal window would.
// The plain display returns mrOk and the timed one returns Reponse, which a test may set.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, 0, boutons});
    Reentrer();
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delai, uint8_t,
                               uint16_t boutons, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, delai, boutons});
    Reentrer();
    return Reponse;
  }
  bool MessageEnCours() override { return false; }
  // Runs while the outer display call is still on the stack, which is the moment a nested request
  // has to be turned down. Until a test sets Afficheur it does nothing, so the simpler tests are
  // not disturbed.
  void Reentrer() {
    if (Afficheur) ReentreeAcceptee = Afficheur->AfficherMessage(GM_Delogin);
  }
  std::vector<TAffiche> Affiches;
  int Reponse = mrNo;
  IGestionMessagesEvenementsReseau* Afficheur = nullptr;
  // Starts true so that finding false proves two things: the nested call took place, and it was
  // refused.
  bool ReentreeAcceptee = true;
};

class MessagesEvenementsReseau : public testing::Test {
 protected:
  // Called by the tests themselves rather than from SetUp, because the last test needs the
  // extension dictionary without a message manager.
  void Installer() {
    messages = Nouveau<TMessagesEssai>();
    pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
        Intf<IGestionMessageSimple>(static_cast<IGestionMessageSimple*>(messages)));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  // The dictionary outlives the fixture, so a manager left there would answer in the next test.
  // The removal also runs after the test that installed nothing.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  Intf<IGestionMessagesEvenementsReseau> Afficheur(bool modeService) {
    return NouvelleInterface<IGestionMessagesEvenementsReseau, TAfficheurMessagesEvenementsReseau>(modeService);
  }
  // A bare pointer for reading the records; the interface passed to the pile refers to the same
  // object.
  TMessagesEssai* messages = nullptr;
  Intf<IPileGestionMessageSimple> pile;
};

TEST_F(MessagesEvenementsReseau, ChaqueFileRendSesMessagesDansLOrdre) {
  Installer();
  auto a = Afficheur(false);
  a->AjouterMessage(GM_Delogin, "premier", "T1");
  // Placed between the two GM_Delogin messages to show that asking for one queue neither shows nor
  // removes what waits in another.
  a->AjouterMessage(GM_Deconnexion, "ailleurs", "T");
  a->AjouterMessage(GM_Delogin, "second", "T2");
  EXPECT_FALSE(a->AfficherMessage(GM_MessagesMetiers));
  EXPECT_TRUE(a->AfficherMessage(GM_Delogin));
  EXPECT_TRUE(a->AfficherMessage(GM_Delogin));
  EXPECT_FALSE(a->AfficherMessage(GM_Delogin));
  ASSERT_EQ(messages->Affiches.size(), 2u);
  EXPECT_EQ(messages->Affiches[0].Message, "premier");
  EXPECT_EQ(messages->Affiches[0].Titre, "T1");
  EXPECT_EQ(messages->Affiches[0].Delai, 0u);
  EXPECT_EQ(messages->Affiches[1].Message, "second");
  // The count belongs to the class and not to the interface, hence the cast.
  EXPECT_EQ(dynamic_cast<TAfficheurMessagesEvenementsReseau*>(a.get())->NombreMessages(GM_Deconnexion), 1u);
}

TEST_F(MessagesEvenementsReseau, EnModeServiceLeMessageSeFermeSeul) {
  Installer();
  auto a = Afficheur(true);
  a->AjouterMessage(GM_MessagesMetiers, "m", "t");
  EXPECT_TRUE(a->AfficherMessage(GM_MessagesMetiers));
  ASSERT_EQ(messages->Affiches.size(), 1u);
  // The same call gave a delay of 0 outside service mode; here it goes through the timed display
  // with 10000.
  EXPECT_EQ(messages->Affiches[0].Delai, 10000u);
}

TEST_F(MessagesEvenementsReseau, QuestionDeReessaiEtReentree) {
  Installer();
  auto a = Afficheur(false);
  // Set before the question is asked, so that the display calls back into the object that is still
  // waiting for its answer.
  messages->Afficheur = a.get();
  a->AjouterMessage(GM_Deconnexion, "Connexion perdue.", "Réseau");
  a->AjouterMessage(GM_Delogin, "attend", "t");
  int32_t reponse = 0;
  ASSERT_TRUE(a->AfficherMessageAvecQuestion(GM_Deconnexion, reponse));
  // mrNo is the recorder's default Reponse, so the user's answer comes back unchanged.
  EXPECT_EQ(reponse, mrNo);
  ASSERT_EQ(messages->Affiches.size(), 1u);
  EXPECT_EQ(messages->Affiches[0].Message, "Connexion perdue.\r\n\r\nVoulez-vous réessayer ?");
  EXPECT_EQ(messages->Affiches[0].Titre, "Réseau");
  EXPECT_EQ(messages->Affiches[0].Delai, 10000u);
  EXPECT_EQ(messages->Affiches[0].Boutons, kbOui | kbNon);
  // The request made while the question was shown answered false and left
  // its queue as it was.
  EXPECT_FALSE(messages->ReentreeAcceptee);
  // The refused request must not consume the message: "attend" is still there to be shown later.
  EXPECT_EQ(dynamic_cast<TAfficheurMessagesEvenementsReseau*>(a.get())->NombreMessages(GM_Delogin), 1u);
}

// No Installer here, so no manager is registered. The answer starts at 0, which means mrYes has to
// be written by the call itself.
TEST_F(MessagesEvenementsReseau, SansGestionnaireLaQuestionRepondOui) {
  auto a = Afficheur(false);
  a->AjouterMessage(GM_Deconnexion, "Connexion perdue.", "Réseau");
  int32_t reponse = 0;
  ASSERT_TRUE(a->AfficherMessageAvecQuestion(GM_Deconnexion, reponse));
  EXPECT_EQ(reponse, mrYes);
  // Every other unseen question still answers No.
  EXPECT_EQ(MessageConfirmation("Continuer ?", "t"), mrNo);
}

}  // namespace

}  // namespace essai_clientserver_session_messages_evenements_reseau
