// The yearly limit of days of a teacher (diagnosis, week choice and the
// diagnosis of a place whose every week was refused), the spacing between
// the courses of a resource on a day, and the breaks a course may not run
// across.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/Ressources.h"
#include "placement/ContraintesPresenceEtPauses.h"
#include "tests/placement/EvaluationSurBaseEssai.h"

using namespace kc;

namespace essai_contraintes_presence_pauses {

using namespace kc::essai_evaluation_base;
using S = TypeSymptome;
using G = TypeGenreRessource;
using A = TypeAcceptationSemaine;
using ::essai::Domaine;
using ::essai::Semaines;

struct PresenceBase : ::testing::Test, TEvaluationSurBase {
  uint32_t ProfAvecLimite(const std::string& ANom, int32_t AJoursParAn) {
    const uint32_t prof = Ressource(G::Professeur, ANom);
    ModifierRessource(prof, [&](TypeRessource& r) { r.JoursParAnMaximum = AJoursParAn; });
    return prof;
  }
};

// --- Yearly presence. The teacher works day 0 on weeks 1-4 and day 1 on
// weeks 1-2 (6 days), and day 3 on weeks 10-11, outside the evaluated weeks
// (2 more days).

const std::vector<TCousin> kPresence = {
    {0, 2, 2, Semaines(1, 4)}, {1, 2, 2, Domaine({1, 2})}, {3, 2, 2, Domaine({10, 11})}};

TEST_F(PresenceBase, LimiteAnnuelleAtteinte) {
  struct Cas {
    std::string nom;
    int32_t limite;
    std::map<int32_t, TypeDomaine> attendus;  // day -> weeks of _DMaxJoursAnnuelsRessource
  };
  const Cas cas[] = {
      // Reached: a new day is refused on the weeks the day is not worked yet.
      {"limite atteinte", 8, {{1, Domaine({3, 4})}, {2, Semaines(1, 4)}, {3, Semaines(1, 4)}, {4, Semaines(1, 4)}}},
      {"limite depassee", 5, {{1, Domaine({3, 4})}, {2, Semaines(1, 4)}, {3, Semaines(1, 4)}, {4, Semaines(1, 4)}}},
      // The days outside the evaluated weeks count: 8 days are not below 9.
      {"limite non atteinte", 9, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t prof = ProfAvecLimite("Prof " + c.nom, c.limite);
    auto eval = Evaluer(CoursAvecCousins(prof, 2, kPresence), {&kMetaContrainteMaxPresenceAnnuelle}, Semaines(1, 4));
    ASSERT_EQ(eval->NbContraintesAppliquees(), 1);
    EXPECT_TRUE(eval->FCategoriesContraintes.Contient(TypeCategorieContrainte::cCategorieContrainteInterSemaine));
    for (int32_t jour = 0; jour < 5; ++jour) {
      SCOPED_TRACE(testing::Message() << "jour " << jour);
      std::vector<TypeSymptomeVu> attendus;
      if (auto it = c.attendus.find(jour); it != c.attendus.end())
        attendus = {Vu(S::_DMaxJoursAnnuelsRessource, prof, it->second)};
      EXPECT_EQ(Symptomes(*eval, jour, 6), attendus);
    }
  }
}

TEST_F(PresenceBase, SansLimiteAnnuellePasDeContrainte) {
  const uint32_t prof = ProfAvecLimite("Prof", 0);
  const uint32_t classe = Ressource(G::Classe, "6A");
  ModifierRessource(classe, [](TypeRessource& r) { r.JoursParAnMaximum = 1; });
  const uint32_t cours = CoursAvecCousins(prof, 2, kPresence);
  Lier(cours, classe, Semaines(1, 4), 2);
  EXPECT_EQ(Evaluer(cours, {&kMetaContrainteMaxPresenceAnnuelle}, Semaines(1, 4))->NbContraintesAppliquees(), 0);
}

// With 8 days worked and a limit of 9, a course on a new day may take one
// week, not two.
TEST_F(PresenceBase, ChoixDesSemainesDansLaLimite) {
  const uint32_t prof = ProfAvecLimite("Prof", 9);
  auto eval = Evaluer(CoursAvecCousins(prof, 2, kPresence), {&kMetaContrainteMaxPresenceAnnuelle}, Semaines(1, 4));
  struct Cas {
    int32_t jour;
    int nbSemaines;
  };
  const Cas cas[] = {{2, 1}, {0, 4}, {1, 3}};  // day 1: weeks 1-2 free of charge, then one new
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.jour);
    TypeDomaine impossibles;
    TypeCategoriesSymptomes categories;
    const TypeDomaine d = eval->MeilleurDomaine(CoordGrille(c.jour, 6), Semaines(1, 4), false, impossibles, categories);
    EXPECT_EQ(d.NombreSemaines(), c.nbSemaines);
    EXPECT_TRUE(impossibles.EstVide());
  }
}

TEST_F(PresenceBase, DiagnosticSpecialQuandToutEstRefuse) {
  const uint32_t prof = ProfAvecLimite("Prof", 8);
  auto eval = Evaluer(CoursAvecCousins(prof, 2, kPresence), {&kMetaContrainteMaxPresenceAnnuelle}, Semaines(1, 4));
  ASSERT_EQ(eval->NbContraintesAppliquees(), 1);
  auto* contrainte = dynamic_cast<TContrainteMaxPresenceAnnuelle*>(eval->ContrainteAppliquee(0));
  ASSERT_NE(contrainte, nullptr);
  std::unique_ptr<TEvaluateurDomaine> e = contrainte->GetEvaluateurDomaine();
  ASSERT_NE(e, nullptr);

  // Day 0 is worked every week: each week accepted, no special diagnosis.
  e->Initialiser(CoordGrille(0, 6), Semaines(1, 4));
  for (int w = 1; w <= 4; ++w) EXPECT_EQ(e->AccepterSemaine(w, true, DomaineVide), A::cSemaineAcceptee) << w;
  e->CompleterDiagnosticToutRefuseCauseResidu(Semaines(1, 4));
  EXPECT_EQ(Symptomes(*eval, 0, 6), std::vector<TypeSymptomeVu>{});

  // Day 2 is a new day every week: all refused; the special diagnosis names
  // the refused weeks among those tested. It follows the element of a new
  // day; a place whose day is worked every week reports nothing at all.
  e->Initialiser(CoordGrille(2, 6), Semaines(1, 4));
  for (int w = 1; w <= 4; ++w) EXPECT_EQ(e->AccepterSemaine(w, true, DomaineVide), A::cSemaineRefusee) << w;
  e->CompleterDiagnosticToutRefuseCauseResidu(Domaine({2, 3, 9}));
  EXPECT_EQ(Symptomes(*eval, 2, 6), (std::vector<TypeSymptomeVu>{Vu(S::_DMaxJoursAnnuelsRessource, prof, Domaine({2, 3})),
                                                                  Vu(S::_DMaxJoursAnnuelsRessource, prof, Semaines(1, 4))}));
  EXPECT_EQ(Symptomes(*eval, 0, 6), std::vector<TypeSymptomeVu>{});

  // One week accepted among the refused ones: nothing more is set.
  const uint32_t autre = ProfAvecLimite("Autre", 9);
  auto eval2 = Evaluer(CoursAvecCousins(autre, 2, kPresence), {&kMetaContrainteMaxPresenceAnnuelle}, Semaines(1, 4));
  auto* c2 = dynamic_cast<TContrainteMaxPresenceAnnuelle*>(eval2->ContrainteAppliquee(0));
  ASSERT_NE(c2, nullptr);
  std::unique_ptr<TEvaluateurDomaine> e2 = c2->GetEvaluateurDomaine();
  e2->Initialiser(CoordGrille(2, 6), Semaines(1, 4));
  EXPECT_EQ(e2->AccepterSemaine(1, true, DomaineVide), A::cSemaineAcceptee);
  EXPECT_EQ(e2->AccepterSemaine(2, true, Domaine({1})), A::cSemaineRefusee);
  e2->CompleterDiagnosticToutRefuseCauseResidu(Semaines(1, 4));
  EXPECT_EQ(c2->FDiagSpecial.Symptome, S::_DAucune);
}

// --- Spacing: a cousin at slots 8-9 of day 1, a course of 2 places.

TEST_F(PresenceBase, EspacementEntreLesCours) {
  struct Cas {
    std::string nom;
    G genre;
    int32_t espacementProf, espacementClasse;
    std::vector<int32_t> genes;  // start slots on day 1 in the cousin's way
  };
  const Cas cas[] = {
      {"espacement 1", G::Professeur, 1, 0, {6, 10}},
      {"espacement 2", G::Professeur, 2, 0, {5, 6, 10, 11}},
      {"classe", G::Classe, 0, 1, {6, 10}},
      {"option", G::Option, 0, 1, {6, 10}},
      {"espacement des classes pour un professeur", G::Professeur, 0, 1, {}},
      {"sans espacement", G::Classe, 0, 0, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DemiPension().SetEspacementMinimumProfesseur(c.espacementProf);
    DemiPension().SetEspacementMinimumClasse(c.espacementClasse);
    const uint32_t r = Ressource(c.genre, "R " + c.nom);
    auto eval = Evaluer(CoursAvecCousins(r, 2, {{1, 8, 2, Domaine({2, 3})}}), {&kMetaContrainteEspacementCours},
                        Semaines(1, 4));
    for (int32_t h = 3; h <= 14; ++h) {
      SCOPED_TRACE(testing::Message() << "creneau " << h);
      std::vector<TypeSymptomeVu> attendus;
      if (std::find(c.genes.begin(), c.genes.end(), h) != c.genes.end())
        attendus = {Vu(S::_DEspacementCours, r, Domaine({2, 3}))};
      EXPECT_EQ(Symptomes(*eval, 1, h), attendus);
    }
    // Another day is free.
    EXPECT_EQ(Symptomes(*eval, 2, 6), std::vector<TypeSymptomeVu>{});
  }
}

// --- Breaks: break 2 active at place 10.

TEST_F(PresenceBase, PausesQueLeCoursNeTraversePas) {
  struct Cas {
    std::string nom;
    bool respecter, pauseActive;
    TypeHoraire duree;
    std::vector<int32_t> traverses;  // start slots reporting _DPauses
  };
  const Cas cas[] = {
      {"duree 2", true, true, 2, {9}},
      {"duree 3", true, true, 3, {8, 9}},
      {"duree 1", true, true, 1, {}},
      {"pauses non respectees", false, true, 2, {}},
      {"pause inactive", true, false, 2, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DemiPension().SetPauseActive(2, c.pauseActive);
    DemiPension().SetPausePlace(2, 10);
    const uint32_t prof = Ressource(G::Professeur, "Prof " + c.nom);
    const uint32_t cours = CoursAvecCousins(prof, c.duree, {});
    ModifierCours(cours, [&](TypeCours& k) { k.RespecterPauses = c.respecter; });
    auto eval = Evaluer(cours, {&kMetaContrainteRecreation}, Semaines(1, 4));
    for (int32_t h = 6; h <= 12; ++h) {
      SCOPED_TRACE(testing::Message() << "creneau " << h);
      std::vector<TypeSymptomeVu> attendus;
      if (std::find(c.traverses.begin(), c.traverses.end(), h) != c.traverses.end())
        attendus = {Vu(S::_DPauses, 0, Semaines(1, 4))};
      EXPECT_EQ(Symptomes(*eval, 1, h), attendus);
    }
  }
}

}  // namespace essai_contraintes_presence_pauses
