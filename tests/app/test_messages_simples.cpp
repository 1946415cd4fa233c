/*
 * Checks how a message request turns into an answer, with and without a handler to show it. The
 * free message functions go through the handler stack registered in the global extension
 * dictionary, which the fixture fills on demand and finalises after each test. With a handler on
 * the stack, the top one gets the request and its answer comes back unchanged. With no stack, or
 * off the main thread, the answer is worked out from the buttons offered. A separate test covers
 * the text made from a result and its sub-results.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Resultat.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_messages_simples {

using namespace kc;

namespace {

// Records what it is asked and answers a fixed result.
class TGestionnaireTest : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireTest(int reponse) : FReponse(reponse) {}
  int AfficherMessage(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                      uint16_t boutons, TControleFenetre*, uint8_t a, uint8_t b, uint8_t c) override {
    ++Appels;
    Afficher = afficher;
    Message = message;
    Titre = titre;
    Genre = genre;
    Boutons = boutons;
    // The three option flags are packed as decimal digits so that one comparison checks them all:
    // 0, 1, 0 gives 10.
    Options = a * 100 + b * 10 + c;
    return FReponse;
  }
  // Title, kind and buttons are not recorded here, so those fields keep the values of the last
  // AfficherMessage call.
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t delai, uint8_t, uint16_t,
                               uint8_t, uint8_t) override {
    ++Appels;
    Message = message;
    Delai = delai;
    return FReponse;
  }
  bool MessageEnCours() override { return true; }

  int Appels = 0;
  bool Afficher = false;
  std::string Message, Titre;
  int Genre = -1, Boutons = -1, Options = -1;
  uint32_t Delai = 0;

 private:
  int FReponse;
};

class Messages : public ::testing::Test {
 protected:
  // The dictionary is global to the process: a stack left in it would still answer in the next
  // test, and the tests that expect no handler would fail.
  void TearDown() override { TSingletonDictionnaireExtensions::Finaliser(); }
  // Passing nullptr registers a stack with no handler on it, which is a different case from having
  // no stack registered at all.
  Intf<IPileGestionMessageSimple> Enregistrer(const Intf<IGestionMessageSimple>& premier) {
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(premier);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
    return pile;
  }
};

}  // namespace

TEST_F(Messages, WithoutHandlerNothingUnseenIsConfirmed) {
  EXPECT_EQ(MessageConfirmation("Supprimer ?", ""), mrNo);
  EXPECT_EQ(MessageInformation("i", ""), mrOk);
  EXPECT_EQ(MessageErreur("e"), mrOk);
  EXPECT_EQ(AfficherMessageSimple(false, "m", "", 5, kbOui, nullptr, 0, 1, 0), mrOk);
  // With no stack registered, the delayed message falls back to the button rule and answers mrNo;
  // with an empty stack the same call answers mrNone.
  EXPECT_EQ(AfficherMessageAvecDelai("m", "", 10, 1, kbOui | kbNon, 1, 0), mrNo);
  EXPECT_EQ(AfficherMessageSimple(false, "m", "", kmConfirmation, kbOk | kbAnnuler, nullptr, 0, 0, 0), mrCancel);
}

// Each button bit on its own and in the sets the program uses: the unseen
// answer never confirms, and retry alone is not a cancel.
TEST(ReponseSansAffichage, FollowsTheButtonBits) {
  const struct {
    uint16_t boutons;
    int reponse;
  } cas[] = {
      {0, mrOk},
      {kbOui, mrOk},
      {kbNon, mrNo},
      {kbAnnuler, mrCancel},
      {kbOk, mrOk},
      {kbReessayer, mrOk},
      {kbOuiPourTous, mrOk},
      {kbNonPourTous, mrOk},
      {kbOui | kbNon, mrNo},
      {kbOk | kbAnnuler, mrCancel},
      {kbReessayer | kbOk, mrOk},
      {kbOui | kbNon | kbAnnuler, mrNo},
  };
  // No wins over Cancel, and Cancel over the rest: Yes, No and Cancel together give mrNo, OK with
  // Cancel gives mrCancel, and a set with neither gives mrOk.
  for (const auto& c : cas) EXPECT_EQ(ReponseSansAffichage(c.boutons), c.reponse) << "boutons " << c.boutons;
  // The bits the windows translate one to one.
  EXPECT_EQ(kbAnnuler, 1 << 2);
  EXPECT_EQ(kbOk, 1 << 3);
  EXPECT_EQ(kbReessayer, 1 << 4);
}

TEST_F(Messages, UnseenMessagesGoToStandardError) {
  testing::internal::CaptureStderr();
  MessageErreurAvecTitre("Base introuvable", "ServiceWeb");
  // The first argument is false, so this text must be missing from the captured output even though
  // nobody could show it.
  AfficherMessageSimple(false, "jamais montré", "", 5, kbOk, nullptr, 0, 1, 0);
  auto pile = Enregistrer(nullptr);
  MessageInformation("Pile vide", "");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ServiceWeb : Base introuvable\nPile vide\n");
}

TEST_F(Messages, EmptyStackAnswersWithoutDisplay) {
  auto pile = Enregistrer(nullptr);
  EXPECT_EQ(MessageConfirmation("Supprimer ?", ""), mrNo);
  EXPECT_EQ(MessageErreurAvecTitre("e", "t"), mrOk);
  EXPECT_EQ(AfficherMessageAvecDelai("m", "", 10, 1, kbOui | kbNon, 1, 0), mrNone);
}

TEST_F(Messages, RequestGoesUnchangedToTheTopHandler) {
  auto bas = Intf<TGestionnaireTest>(Nouveau<TGestionnaireTest>(mrOk));
  auto haut = Intf<TGestionnaireTest>(Nouveau<TGestionnaireTest>(mrYes));
  auto pile = Enregistrer(Intf<IGestionMessageSimple>(bas.get()));
  pile->Empiler(Intf<IGestionMessageSimple>(haut.get()));

  EXPECT_EQ(MessageConfirmation("Continuer ?", "Titre"), mrYes);
  EXPECT_EQ(haut->Appels, 1);
  EXPECT_EQ(bas->Appels, 0);
  EXPECT_TRUE(haut->Afficher);
  EXPECT_EQ(haut->Message, "Continuer ?");
  EXPECT_EQ(haut->Titre, "Titre");
  EXPECT_EQ(haut->Genre, kmConfirmation);
  EXPECT_EQ(haut->Boutons, 3);
  EXPECT_EQ(haut->Options, 10);

  // The handler answers mrYes although only OK is offered: its answer is passed back without being
  // checked against the buttons.
  EXPECT_EQ(AfficherMessageAvecDelai("d", "", 1500, 0, kbOk, 1, 0), mrYes);
  EXPECT_EQ(haut->Delai, 1500u);

  pile->Depiler();
  EXPECT_EQ(MessageErreur("Erreur"), mrOk);
  EXPECT_EQ(bas->Appels, 1);
  EXPECT_EQ(bas->Genre, kmErreur);
  // 8 is kbOk alone, bit 3.
  EXPECT_EQ(bas->Boutons, 8);
  EXPECT_EQ(bas->Titre, "");
  pile->Depiler();
  pile->Depiler();  // popping an empty stack does nothing
  EXPECT_EQ(MessageInformation("i", ""), mrOk);
}

TEST_F(Messages, OffTheMainThreadNothingIsShown) {
  auto h = Intf<TGestionnaireTest>(Nouveau<TGestionnaireTest>(mrYes));
  auto pile = Enregistrer(Intf<IGestionMessageSimple>(h.get()));
  int reponse = -1;
  std::thread t([&] { reponse = MessageConfirmation("Supprimer ?", ""); });
  // The join comes before reponse is read, so the two threads never use it at the same time.
  t.join();
  EXPECT_EQ(reponse, mrNo);
  EXPECT_EQ(h->Appels, 0);
}

Intf<IResultat> Erreur(const char* message) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(std::string(message))));
}

TEST(FormaterResultat, DetailOnlyWithSubResults) {
  auto seul = Erreur("Refus.");
  EXPECT_EQ(FormaterResultat(seul), "Refus.");
  auto parent = Erreur("Refus.");
  parent->AjouterResultat(Erreur("Premier").get());
  parent->AjouterResultat(Erreur("Second").get());
  EXPECT_EQ(FormaterResultat(parent), "Refus.\r\n\r\nDétail :\r\n\r\nPremier\r\nSecond");
  EXPECT_EQ(FormaterResultat(nullptr), "");
}

}  // namespace essai_app_messages_simples
