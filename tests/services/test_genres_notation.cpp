// The service of the kinds of marking on a local root: each change written
// on its kind alone, the abbreviation cut to 5 characters (UTF-16 units),
// and the refusals (a missing kind, another kind's label) with their
// messages, leaving the stored kinds as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/ServicesNotation.h"
#include "services/ServiceGenreNotation.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_genres_notation {

using essai_services::Refus;

class GenresNotation : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceGenreNotation>();
    S = Liste.GetService<IServiceGenreNotation>();
    Devoir = Creer("Devoir surveillé", "DS", 0x0000FF);
    Oral = Creer("Oral", "OR", 0x00FF00);
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  TXiGenreNotation* Table() { return Racine->XiGenreNotation(); }
  uint32_t Creer(const std::string& libelle, const std::string& abreviation, TColor couleur) {
    TypeGenreNotation g;
    Table()->InitialiserArticle(g);
    g.Libelle = libelle;
    g.Abreviation = abreviation;
    g.Couleur = couleur;
    return Table()->Creer(g);
  }
  const TypeGenreNotation& Genre(uint32_t n) { return *Table()->Donnees(n); }

  Intf<IServiceGenreNotation> S;
  uint32_t Devoir = 0, Oral = 0;
};

TEST_F(GenresNotation, ChaqueModificationEcritSonChampSurSonGenre) {
  S->ModifierLibelle(Devoir, "Contrôle");
  S->ModifierCouleur(Devoir, 0x123456);
  S->ModifierAbreviation(Devoir, "CTL");
  EXPECT_EQ(Genre(Devoir).Libelle, "Contrôle");
  EXPECT_EQ(Genre(Devoir).Couleur, 0x123456);
  EXPECT_EQ(Genre(Devoir).Abreviation, "CTL");
  // The other kind is untouched.
  EXPECT_EQ(Genre(Oral).Libelle, "Oral");
  EXPECT_EQ(Genre(Oral).Abreviation, "OR");
  EXPECT_EQ(Genre(Oral).Couleur, 0x00FF00);
  // No transaction is left open.
  EXPECT_FALSE(TransactionOuverte());
}

// Cut in UTF-16 units: an accented letter counts one, a character outside
// the basic plane two (and is never split).
TEST_F(GenresNotation, LAbreviationGardeCinqCaracteres) {
  const struct {
    const char* Nom;
    std::string Donnee, Stockee;
  } cas[] = {
      {"7 caractères", "ABCDEFG", "ABCDE"},
      {"5 caractères", "ABCDE", "ABCDE"},
      {"accents", "ÉÉÉÉÉÉÉ", "ÉÉÉÉÉ"},
      {"hors du plan de base", "AB\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "AB\xF0\x9F\x98\x80"},
      {"vide", "", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    S->ModifierAbreviation(Oral, c.Donnee);
    EXPECT_EQ(Genre(Oral).Abreviation, c.Stockee);
  }
}

// Each operation on a kind that does not exist (0, a number past the last,
// a deleted kind), and a label another kind holds: refused with the table's
// message, the kinds as they were.
TEST_F(GenresNotation, RefusAvecLeurMessage) {
  const uint32_t supprime = Creer("Supprimé", "SU", 0);
  Table()->SupprimerArticle(supprime);
  const struct {
    const char* Nom;
    std::function<void()> Appel;
    std::string Message;
  } cas[] = {
      {"libellé, genre 0", [&] { S->ModifierLibelle(0, "X"); }, "Article inexistant"},
      {"libellé, genre absent", [&] { S->ModifierLibelle(Oral + 100, "X"); }, "Article inexistant"},
      {"libellé, genre supprimé", [&] { S->ModifierLibelle(supprime, "X"); }, "Article inexistant"},
      {"couleur, genre 0", [&] { S->ModifierCouleur(0, 1); }, "Article inexistant"},
      {"couleur, genre supprimé", [&] { S->ModifierCouleur(supprime, 1); }, "Article inexistant"},
      {"abréviation, genre 0", [&] { S->ModifierAbreviation(0, "X"); }, "Article inexistant"},
      {"abréviation, genre supprimé", [&] { S->ModifierAbreviation(supprime, "X"); }, "Article inexistant"},
      {"libellé d'un autre genre", [&] { S->ModifierLibelle(Oral, "Devoir surveillé"); },
       "Erreur : modification de l'article impossible"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(Refus(c.Appel), c.Message);
    EXPECT_EQ(Table()->GetNbArticles(), 2u);
    EXPECT_EQ(Genre(Devoir).Libelle, "Devoir surveillé");
    EXPECT_EQ(Genre(Oral).Libelle, "Oral");
    EXPECT_EQ(Genre(Oral).Abreviation, "OR");
    EXPECT_EQ(Genre(Oral).Couleur, 0x00FF00);
  }
  // A kind keeps its own label.
  EXPECT_EQ(Refus([&] { S->ModifierLibelle(Oral, "Oral"); }), "");
}

}  // namespace kc::essai_genres_notation
