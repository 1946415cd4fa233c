// The half-board (the lunch fits before or after the course within the
// window, given the other courses of the resource) and the worked days and
// half-days of a teacher per week.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/Ressources.h"
#include "placement/ContraintesDemiPension.h"
#include "tests/placement/EvaluationSurBaseEssai.h"

using namespace kc;

namespace essai_contraintes_demi_pension {

using namespace kc::essai_evaluation_base;
using S = TypeSymptome;
using G = TypeGenreRessource;
using ::essai::Domaine;
using ::essai::Semaines;

struct DemiPensionBase : ::testing::Test, TEvaluationSurBase {
  void Fenetre(bool AActive, int32_t ADebut, int32_t AFin, int32_t ADuree) {
    DemiPension().SetActivation(AActive);
    DemiPension().SetDebut(ADebut);
    DemiPension().SetFin(AFin);
    DemiPension().SetDuree(ADuree);
    DemiPension().SetGenresRessources(TypeGenresRessourcesEx{TypeGenreRessourceEx::ProfesseurEx});
  }
};

// --- Half-board: a window of places 8 to 11, a service of 2 places, a
// course of 2 places on day 1.

TEST_F(DemiPensionBase, LeDejeunerTientAvantOuApresLeCours) {
  struct Cas {
    std::string nom;
    bool active;
    int32_t debut, fin;
    std::vector<TCousin> cousins;
    std::map<int32_t, TypeDomaine> attendus;  // start slot on day 1 -> weeks of _DDemiPension
  };
  const TypeDomaine s23 = Domaine({2, 3});
  const Cas cas[] = {
      // Alone, only a course at 9-10 leaves one free place on each side.
      {"sans cousin", true, 8, 12, {}, {{9, Semaines(1, 4)}}},
      {"demi-pension inactive", false, 8, 12, {{1, 8, 2, s23}}, {}},
      {"fenetre vide", true, 12, 12, {{1, 8, 2, s23}}, {}},
      {"fenetre inversee", true, 12, 8, {{1, 8, 2, s23}}, {}},
      // A cousin at 8-9: a course at 10-11 or 11-12 leaves less than the
      // service after it; at 12-13 the two free places 10-11 are enough.
      {"cousin en debut de fenetre", true, 8, 12, {{1, 8, 2, s23}}, {{9, Semaines(1, 4)}, {10, s23}, {11, s23}}},
      // A cousin at 7-8 overlaps the window by one place.
      {"cousin qui deborde sur la fenetre", true, 8, 12, {{1, 7, 2, s23}}, {{9, Semaines(1, 4)}, {10, s23}}},
      // A cousin at 6-7 ends right at the window's start: no part in it.
      {"cousin finissant au debut de la fenetre", true, 8, 12, {{1, 6, 2, s23}}, {{9, Semaines(1, 4)}}},
      // A cousin on another day changes nothing on day 1.
      {"cousin un autre jour", true, 8, 12, {{2, 8, 2, s23}}, {{9, Semaines(1, 4)}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Fenetre(c.active, c.debut, c.fin, 2);
    const uint32_t prof = Ressource(G::Professeur, "Prof " + c.nom);
    const uint32_t cours = CoursAvecCousins(prof, 2, c.cousins);
    auto eval = Evaluer(cours, {&kMetaContrainteDemiPension}, Semaines(1, 4));
    for (int32_t h = 5; h <= 14; ++h) {
      SCOPED_TRACE(testing::Message() << "creneau " << h);
      std::vector<TypeSymptomeVu> attendus;
      if (auto it = c.attendus.find(h); it != c.attendus.end()) attendus = {Vu(S::_DDemiPension, prof, it->second)};
      EXPECT_EQ(Symptomes(*eval, 1, h), attendus);
    }
  }
}

TEST_F(DemiPensionBase, SeulsLesGenresDeLaDemiPensionEnOnt) {
  Fenetre(true, 8, 12, 2);
  DemiPension().SetGenresRessources(TypeGenresRessourcesEx{TypeGenreRessourceEx::ClasseEx});
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t cours = CoursAvecCousins(prof, 2, {});
  Lier(cours, classe, Semaines(1, 4), 2);
  auto eval = Evaluer(cours, {&kMetaContrainteDemiPension}, Semaines(1, 4));
  EXPECT_EQ(Symptomes(*eval, 1, 9), (std::vector<TypeSymptomeVu>{Vu(S::_DDemiPension, classe, Semaines(1, 4))}));
}

TEST(OccupationDP, ValeursHorsGrilleEtSeuils) {
  TypeGrille g;
  g.Init(CoordGrille(0, 7), CoordGrille(1, 12));
  TOccupationDP o(g);
  o.Initialiser(CoordGrille(0, 9), Domaine({1, 2, 3}), 2, 5);
  TypeIntegerParSemaine max{};
  max[1] = 4;  // week 2
  o.SetCumulMax(CoordGrille(0, 9), Domaine({1, 2}), 1, max, false);
  EXPECT_EQ(o.GetDureeApres(CoordGrille(0, 9))[0], 1);
  EXPECT_EQ(o.GetDureeApres(CoordGrille(0, 9))[1], 4);
  EXPECT_EQ(o.GetDureeApres(CoordGrille(0, 9))[2], 5);
  // Outside the grid: zeros, and writes ignored.
  o.Initialiser(CoordGrille(0, 3), Domaine({1}), 9, 9);
  EXPECT_EQ(o.GetDureeAvant(CoordGrille(0, 3)), TypeIntegerParSemaine{});
  TypeDomaine avant, apres;
  // Weeks 1-3 of the place: before blocked for a service of 2 (2 >= 2);
  // after, week 1 (1) blocked, week 2 (4) and 3 (5) not; week 4 is not of
  // the place.
  o.GetDomainesDansSeuil(CoordGrille(0, 9), Domaine({1, 2, 3, 4}), 2, false, false, avant, apres);
  EXPECT_EQ(avant, Domaine({1, 2, 3}));
  EXPECT_EQ(apres, Domaine({1}));
  o.GetDomainesDansSeuil(CoordGrille(0, 9), Domaine({1, 2, 3, 4}), 2, true, false, avant, apres);
  EXPECT_EQ(avant, Domaine({1, 2, 3, 4}));
}

// --- Worked days and half-days

TEST_F(DemiPensionBase, JoursTravaillesParSemaine) {
  struct Cas {
    std::string nom;
    int32_t jour, horaire;
    std::vector<TypeSymptomeVu> attendus;
  };
  Fenetre(false, 8, 12, 2);
  DemiPension().SetPlaceDemiJournee(10);
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  ModifierRessource(prof, [](TypeRessource& r) { r.JoursParSemaineMaximum = 3; });
  // Present on days 0 and 1 on weeks 1-4, on day 2 on weeks 1 and 2.
  const uint32_t cours = CoursAvecCousins(
      prof, 2, {{0, 0, 2, Semaines(1, 4)}, {1, 4, 2, Semaines(1, 4)}, {2, 14, 2, Domaine({1, 2})}});
  auto eval = Evaluer(cours, {&kMetaContrainteDJT}, Semaines(1, 4));
  const Cas cas[] = {
      {"un quatrieme jour", 3, 0, {Vu(S::_DMaxJoursTravailles, prof, Domaine({1, 2}))}},
      {"un jour deja travaille", 1, 12, {}},
      {"le troisieme jour les autres semaines", 2, 0, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Symptomes(*eval, c.jour, c.horaire), c.attendus);
  }
}

TEST_F(DemiPensionBase, DemiJoursTravaillesParSemaine) {
  struct Cas {
    std::string nom;
    bool avecFenetre;
    int32_t jour, horaire;
    bool depasse;
    bool fenetreDesProfs = true;
  };
  const Cas cas[] = {
      // Without a window the day splits at place 10.
      {"un nouveau matin", false, 2, 0, true},
      {"le meme matin", false, 0, 4, false},
      {"un apres-midi du jour du matin", false, 0, 14, true},
      {"a cheval sur la demi-journee", false, 2, 9, true},
      {"l'apres-midi deja travaille", false, 1, 16, false},
      // With the window 8-12: a course inside it only counts one half-day,
      // and none on a day already worked.
      {"dans la fenetre un autre jour", true, 2, 9, true},
      {"dans la fenetre le jour du matin", true, 0, 9, false},
      // A window that is not the teachers': the split at place 10 again, so
      // 9-10 adds an afternoon to the morning of day 0.
      {"fenetre des classes, le jour du matin", true, 0, 9, true, false},
      {"fenetre des classes, l'apres-midi deja travaille", true, 1, 11, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Fenetre(c.avecFenetre, 8, 12, 2);
    DemiPension().SetPlaceDemiJournee(10);
    DemiPension().SetGenresRessources(c.fenetreDesProfs
                                          ? TypeGenresRessourcesEx{TypeGenreRessourceEx::ProfesseurEx}
                                          : TypeGenresRessourcesEx{TypeGenreRessourceEx::ClasseEx});
    const uint32_t prof = Ressource(G::Professeur, "Prof " + c.nom);
    ModifierRessource(prof, [](TypeRessource& r) { r.DemiJoursParSemaineMaximum = 2; });
    // A morning on day 0, an afternoon on day 1.
    const uint32_t cours = CoursAvecCousins(prof, 2, {{0, 0, 2, Semaines(1, 4)}, {1, 14, 2, Semaines(1, 4)}});
    auto eval = Evaluer(cours, {&kMetaContrainteDJT}, Semaines(1, 4));
    std::vector<TypeSymptomeVu> attendus;
    if (c.depasse) attendus = {Vu(S::_DMaxDemiJoursTravailles, prof, Semaines(1, 4))};
    EXPECT_EQ(Symptomes(*eval, c.jour, c.horaire), attendus);
  }
}

TEST_F(DemiPensionBase, SansLimiteNiProfesseurPasDeContrainte) {
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  const uint32_t classe = Ressource(G::Classe, "6A");
  ModifierRessource(classe, [](TypeRessource& r) { r.JoursParSemaineMaximum = 1; });
  const uint32_t cours = CoursAvecCousins(prof, 2, {});
  Lier(cours, classe, Semaines(1, 4), 2);
  auto eval = Evaluer(cours, {&kMetaContrainteDJT}, Semaines(1, 4));
  EXPECT_EQ(eval->NbContraintesAppliquees(), 0);
}

}  // namespace essai_contraintes_demi_pension
