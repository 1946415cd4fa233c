// The display texts of weightings and subjects, and the lookups of families
// and students' relations, on a published root.
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "tests/placement/RacineEssai.h"
#include "model/Eleves.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "placement/SupAffPonderation.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_sup_aff_ponderation {

using namespace kc;

namespace {

// Gives each test a new root and publishes it. The functions under test take no root argument, so
// the published one is how they reach the tables filled here.
class TextesEtRecherches : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    SetBaseXiKC(Racine.get());
  }
  // Withdraws the published pointer while Racine is still alive. The fixture's members are
  // destroyed after TearDown, so without this the global would point to a freed root until the
  // next SetUp.
  void TearDown() override { SetBaseXiKC(nullptr); }

  // Formats a weighting built in memory, without creating it in the table. The text starts as
  // "ancien" so that a genre with an empty answer is seen to clear the old content and not just to
  // leave it.
  std::string Texte(int32_t num, int32_t den, uint8_t genre) {
    std::string t = "ancien";
    TextePonderation(TypePonderation{0, num, den}, genre, t);
    return t;
  }
  // Creates a subject with the given daily and weekly limits. The counter makes the codes differ
  // (M1, M2, ...), and InitialiserArticle comes first because it would overwrite fields set before
  // it.
  uint32_t Matiere(int32_t jour, int32_t hebdo) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "M" + std::to_string(++FNumero);
    m.MaxHeuresJour = jour;
    m.MaxHeuresHebdo = hebdo;
    return Racine->XiMatiere()->Creer(m);
  }
  uint32_t Famille(const std::string& nom) {
    TypeFamille f;
    Racine->XiFamille()->InitialiserArticle(f);
    f.Nom = nom;
    return Racine->XiFamille()->Creer(f);
  }
  uint32_t SousFamille(uint32_t famille, const std::string& nom) {
    TypeSousFamille s;
    Racine->XiSousFamille()->InitialiserArticle(s);
    s.NumeroFamille = famille;
    s.Nom = nom;
    return Racine->XiSousFamille()->Creer(s);
  }

  TPossede<TBaseXiKC> Racine;
  int FNumero = 0;
};

}  // namespace

// Genre 1 shows seconds and genre 2 drops them: 121/120 h is 3630 s, hence "1h  0min 30s", while
// 1/7 h in genre 2 is "0h 8min". Genre 3 shortens 4/1 to "4", genres 4 and 5 give one side of the
// fraction, and genres 6 and 7 give three decimals. Genre 7 adds two bytes after 1,500 but none
// after 2,000.
TEST_F(TextesEtRecherches, TexteDesPonderations) {
  struct {
    int32_t Num, Den;
    uint8_t Genre;
    const char* Attendu;
  } cas[] = {
      {3, 2, 1, "1h 30min"}, {7, 4, 1, "1h 45min"}, {1, 3, 1, "0h 20min"}, {3, 1, 1, "3h"},
      // Seconds: 1/7 h = 8 min 34 s (widths of two, blank filled).
      {1, 7, 1, "0h  8min 34s"}, {121, 120, 1, "1h  0min 30s"},
      {3, 2, 2, "1h 30min"}, {1, 7, 2, "0h 8min"}, {4, 2, 2, "2h"},
      {0, 5, 3, "0"}, {4, 1, 3, "4"}, {3, 2, 3, "3/2"}, {3, 2, 0, "3/2"},
      {3, 2, 4, "3"}, {3, 2, 5, "2"},
      {3, 2, 6, "1,500"}, {1, 3, 6, "0,333"}, {-1, 4, 6, "-0,250"},
      {3, 2, 7, "1,500\xC2\x85"}, {4, 2, 7, "2,000"},
      {3, 2, 8, ""},
      // A denominator of 0 gives no text where it would divide.
      {3, 0, 1, ""}, {3, 0, 2, ""}, {3, 0, 6, ""}, {3, 0, 7, ""}, {3, 0, 3, "3/0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Num) + "/" + std::to_string(c.Den) + " genre " + std::to_string(c.Genre));
    EXPECT_EQ(Texte(c.Num, c.Den, c.Genre), c.Attendu);
  }
}

// With the last argument true, the initial weighting gives an empty text in the genres tried; with
// false it is written out as "60/60".
TEST_F(TextesEtRecherches, PonderationCouranteEtParNumero) {
  TXiPonderation* table = Racine->XiPonderation();
  TypePonderation p;
  table->InitialiserArticle(p);
  p.Numerateur = p.Denominateur = 60;
  const uint32_t defaut = table->Creer(p);
  table->SetPonderationInitiale(defaut);
  // Initialised again so that the second weighting inherits nothing from the first.
  table->InitialiserArticle(p);
  p.Numerateur = 3;
  p.Denominateur = 2;
  const uint32_t autre = table->Creer(p);
  std::string t;
  for (uint8_t genre : {0, 1, 4, 7}) {
    TextePonderationDeNumero(defaut, genre, t, true);
    EXPECT_EQ(t, "");
  }
  TextePonderationDeNumero(defaut, 3, t, false);
  EXPECT_EQ(t, "60/60");
  // Puts the cursor on another weighting than the one asked for, so that a call that moves it and
  // forgets to come back is noticed.
  table->Courant()->Acceder(defaut);
  TextePonderationDeNumero(autre, 1, t, true);
  EXPECT_EQ(t, "1h 30min");
  // The cursor is back where it was.
  EXPECT_EQ(table->Courant()->NumeroCourant(), defaut);
  // This number was never created. The text still holds "1h 30min" at this point, so the empty
  // result shows it was cleared.
  TextePonderationDeNumero(autre + 100, 3, t, false);
  EXPECT_EQ(t, "");
}

TEST_F(TextesEtRecherches, LimitesDesMatieres) {
  // The expected texts depend on this setting: 9 places at 2 per hour make 4.5 hours, hence 4h30.
  // With another value the checks below would mean nothing, so the test stops here.
  ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParHeure(), 2);
  const uint32_t m = Matiere(9, 0);
  std::string t = "ancien";
  TexteMaxHeuresJourMatiere(m, "", t);
  EXPECT_EQ(t, " 4h30");  // "#0": a blank for a spent digit
  TexteMaxHeuresJourMatiere(m, ":", t);
  EXPECT_EQ(t, " 4:30");
  TexteMaxHeuresHebdoMatiere(m, "", t);
  EXPECT_EQ(t, "");
  TexteMaxHeuresJourMatiere(m + 100, "", t);
  EXPECT_EQ(t, "");
}

TEST_F(TextesEtRecherches, SousFamillesEtRelations) {
  const uint32_t f = Famille("Niveaux");
  // Created in the order A, C, B but expected back as A, B, C, which tells sorting by name from
  // creation order.
  const uint32_t a = SousFamille(f, "A");
  const uint32_t c = SousFamille(f, "C");
  const uint32_t b = SousFamille(f, "B");
  std::vector<uint32_t> sf;
  SousFamillesDeFamille(f, sf);
  EXPECT_EQ(sf, (std::vector<uint32_t>{a, b, c}));
  EXPECT_EQ(NombreSousFamilles(f), 3);
  EXPECT_EQ(NombreSousFamilles(f + 100), 0);

  // A callback deleting the current sub-family mid-walk.
  TXiSousFamille* table = Racine->XiSousFamille();
  std::vector<std::string> vus;
  table->Courant()->Acceder(c);
  bool r = PourChaqueSousFamille(
      f,
      [&](void*) {
        vus.push_back(table->Courant()->Fenetre().Nom);
        // Deletes A during the first call. B and C must still be visited, and the cursor must
        // return to C, which was current before the walk and still exists.
        if (vus.size() == 1) table->SupprimerArticle(table->Courant()->NumeroCourant());
        return false;
      },
      true);
  EXPECT_FALSE(r);
  EXPECT_EQ(vus, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(table->Courant()->NumeroCourant(), c);
  EXPECT_FALSE(table->ArticleExiste(a));
  // Stops at the first true.
  vus.clear();
  EXPECT_TRUE(PourChaqueSousFamille(
      f, [&](void*) {
        vus.push_back(table->Courant()->Fenetre().Nom);
        return true;
      },
      false));
  // A is gone by now, and B comes first although C was created before it.
  EXPECT_EQ(vus, std::vector<std::string>{"B"});

  const uint32_t m = Matiere(0, 0);
  TypeRelationFamille rel;
  Racine->XiRelationFamille()->InitialiserArticle(rel);
  rel.NumeroElement = m;
  rel.GenreFamille = TypeGenreFamilles::GF_Matieres;
  rel.NumeroFamille = f;
  rel.NumeroSousFamille = b;
  const uint32_t numero = Racine->XiRelationFamille()->Creer(rel);
  // The lookup needs sub-family, element and genre to match; 0 stands for no relation.
  EXPECT_EQ(NumeroRelationFamille(b, m, TypeGenreFamilles::GF_Matieres), numero);
  EXPECT_EQ(NumeroRelationFamille(c, m, TypeGenreFamilles::GF_Matieres), 0u);
}

TEST_F(TextesEtRecherches, RelationsDesEleves) {
  TypeEleve e;
  Racine->XiEleve()->InitialiserArticle(e);
  e.Nom = "Martin";
  const uint32_t eleve = Racine->XiEleve()->Creer(e);
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
  r.Nom = "6A";
  const uint32_t classe = Racine->XiRessource()->Creer(r);
  // Initialised again so that 6B takes over nothing from 6A.
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
  r.Nom = "6B";
  const uint32_t autre = Racine->XiRessource()->Creer(r);
  TypeRelationRessourceEleve rel;
  Racine->XiRelationRessourceEleve()->InitialiserArticle(rel);
  rel.NumeroEleve = eleve;
  rel.GenreRessource = TypeGenreRessource::Classe;
  rel.NumeroRessource = classe;
  const uint32_t numero = Racine->XiRelationRessourceEleve()->Creer(rel);

  EXPECT_EQ(NumeroRelationRessourceEleve(classe, eleve), numero);
  EXPECT_EQ(NumeroRelationRessourceEleve(autre, eleve), 0u);
  EXPECT_EQ(NumeroRelationRessourceEleve(autre + 50, eleve), 0u);
  TXiRelationRessourceEleve* table = Racine->XiRelationRessourceEleve();
  // Starts with no current relation. Finding 0 again after EstEleveDeLaClasse shows that the test
  // of membership leaves the cursor alone.
  table->Courant()->AucunCourant();
  EXPECT_TRUE(EstEleveDeLaClasse(eleve, classe));
  EXPECT_EQ(table->Courant()->NumeroCourant(), 0u);
  EXPECT_FALSE(EstEleveDeLaClasse(eleve, autre));
  // Unlike the membership test, this call leaves the cursor on the relation it found. When the
  // genre does not match, it answers false and the cursor stays where it was.
  EXPECT_TRUE(AccederRelationRessourceEleve(eleve, TypeGenreRessource::Classe, classe));
  EXPECT_EQ(table->Courant()->NumeroCourant(), numero);
  EXPECT_FALSE(AccederRelationRessourceEleve(eleve, TypeGenreRessource::TD, classe));
  EXPECT_EQ(table->Courant()->NumeroCourant(), numero);
}

}  // namespace essai_placement_sup_aff_ponderation
