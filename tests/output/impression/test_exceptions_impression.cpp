// The print errors: their family, and what TExceptionImpression::Traiter
// deals with and shows through the simple messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "output/impression/ExceptionsImpression.h"

namespace essai_output_impression_exceptions_impression {

using namespace kc;

// Records the messages it is asked to show.
class TMessagesVus : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Keeps kind, title and text in one string, so that a single comparison also shows a message
  // that is missing, extra or out of order.
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Vus += "[" + std::to_string(genre) + "|" + titre + "|" + message + "]";
    return mrOk;
  }
  // The "delai" mark sets these apart: no expected text contains it, so a delayed message in place
  // of a plain one fails the test.
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    Vus += "[delai|" + message + "]";
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::string Vus;
};

class ExceptionsImpression : public ::testing::Test {
 protected:
  // Each test gets a new recorder, wrapped in a message stack and registered under the interface's
  // IID. Traiter is given only the exception, so its messages reach the recorder through this
  // registration.
  void SetUp() override {
    FVus = NouvelleInterface<IGestionMessageSimple, TMessagesVus>();
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(FVus);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  // The dictionary is shared by the whole program; without this removal the stack would stay
  // registered for the tests that follow.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // The cast holds because SetUp creates FVus as a TMessagesVus.
  std::string Vus() const { return static_cast<TMessagesVus*>(FVus.get())->Vus; }

  Intf<IGestionMessageSimple> FVus;
};

TEST_F(ExceptionsImpression, Traiter) {
  struct Cas {
    const char* nom;
    // A function and not a stored exception, so that each case throws its own exact class.
    std::function<void()> lever;
    bool traitee;
    std::string vu;
  };
  // The start of an expected error message: its kind, then an empty title.
  const std::string erreur = "[" + std::to_string(kmErreur) + "||";
  const Cas cas[] = {
      {"interruption", [] { throw EExceptionImpressionInterruption("Interruption impression utilisateur"); }, true, ""},
      {"aucune donnée", [] { throw EExceptionImpressionAucuneDonnee("Aucune donnée à imprimer !"); }, true,
       erreur + "Aucune donnée à imprimer !]"},
      {"élément", [] { throw EExceptionImpressionErreur("élément illisible"); }, true, ""},
      {"annoncée", [] { throw EExceptionImpressionAnnoncee("Imprimante indisponible"); }, true,
       erreur + "Imprimante indisponible]"},
      {"impression", [] { throw EExceptionImpression("Bloc verrouillé demandé pour impression"); }, false, ""},
      {"abandon", [] { throw EAbortImpression(); }, false, ""},
      {"source", [] { throw EAbortImpressionSource(); }, false, ""},
      {"autre", [] { throw Exception("autre"); }, false, ""},
      {"standard", [] { throw std::runtime_error("standard"); }, false, ""},
  };
  for (const auto& k : cas) {
    // The recorder is shared by all the cases, so the text of the case before must go first.
    static_cast<TMessagesVus*>(FVus.get())->Vus.clear();
    try {
      k.lever();
      // Reached only when the case throws nothing.
      FAIL() << k.nom;
    } catch (const std::exception& e) {
      // Traiter sees only a std::exception reference and has to find the real class behind it.
      // True does not imply a message: the interruption and the "élément" error are dealt with in
      // silence.
      EXPECT_EQ(TExceptionImpression::Traiter(e), k.traitee) << k.nom;
    }
    EXPECT_EQ(Vus(), k.vu) << k.nom;
  }
}

// Raised from a base reference, each keeps its class; the aborts are silent
// aborts of the program.
TEST_F(ExceptionsImpression, Famille) {
  const EExceptionImpressionAucuneDonnee aucune("Aucune donnée à imprimer !");
  const Exception& base = aucune;
  // A plain throw of base would copy only its Exception part; Lever has to throw the real class.
  // The three checks also fix the inheritance, from "no data" through "announced" to the general
  // print error.
  EXPECT_THROW(base.Lever(), EExceptionImpressionAucuneDonnee);
  EXPECT_THROW(base.Lever(), EExceptionImpressionAnnoncee);
  EXPECT_THROW(base.Lever(), EExceptionImpression);
  const EAbortImpressionSource source;
  const Exception& abandon = source;
  EXPECT_THROW(abandon.Lever(), EAbortImpressionSource);
  EXPECT_THROW(abandon.Lever(), EAbort);
  EXPECT_THROW(EAbortImpression().Lever(), EAbort);
}

}  // namespace essai_output_impression_exceptions_impression
