/*
 * Checks that the option hooks, once installed, reach the command line and the message handlers.
 * The single test works on global state in a fixed order: it installs the hooks, sets the
 * parameters, asks the question with no handler, then registers a stack and asks again. It ends by
 * undoing the registration and the question hook.
 */
#include <gtest/gtest.h>

#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "app/OptionsApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsWrapper.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_options_application {

using namespace kc;

namespace {

class TRepondeur : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Message = message;
    Genre = genre;
    Boutons = boutons;
    return mrYes;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrYes;
  }
  bool MessageEnCours() override { return false; }
  std::string Message;
  int Genre = -1, Boutons = -1;
};

}  // namespace

TEST(OptionsApplication, TheQuestionGoesThroughTheMessageHandlers) {
  InstallerLiaisonOptions();
  TLigneDeCommande::DefinirParametres({"ServiceWeb"});
  // The first pair of parentheses fetches the hook and the second calls it. The program name
  // counts as the first parameter, so a list with that name alone means started without
  // parameters.
  EXPECT_TRUE(TOptionsWrapper::DemarreSansParametres()());
  TLigneDeCommande::DefinirParametres({"ServiceWeb", "-Serveur", "P"});
  EXPECT_FALSE(TOptionsWrapper::DemarreSansParametres()());

  EXPECT_FALSE(TOptionsWrapper::QuestionAvantLecture()("Lire ?"));  // nobody to see it: No
  auto repondeur = NouvelleInterface<IGestionMessageSimple, TRepondeur>();
  auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(repondeur);
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  EXPECT_TRUE(TOptionsWrapper::QuestionAvantLecture()("Lire ?"));
  // The cast gives access to the recorded fields; repondeur keeps the object alive while r is
  // used.
  auto* r = static_cast<TRepondeur*>(repondeur.get());
  EXPECT_EQ(r->Message, "Lire ?");
  EXPECT_EQ(r->Genre, kmErreur);
  EXPECT_EQ(r->Boutons, kbOui | kbNon);
  TSingletonDictionnaireExtensions::Finaliser();
  // The hook is static and would otherwise still ask through the message functions in later tests
  // of the same process.
  TOptionsWrapper::QuestionAvantLecture() = nullptr;
}

}  // namespace essai_app_options_application
