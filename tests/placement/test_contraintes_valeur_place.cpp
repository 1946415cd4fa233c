// The value of a place for a resource's day: the profile of free runs,
// breakpoints and cousins, the value formula with its clamp, the cache of
// the last call, and the kind on a course of the base.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/DemandesReservation.h"
#include "model/DisponibilitesRessources.h"
#include "model/Ressources.h"
#include "placement/ContraintesValeurPlace.h"
#include "tests/placement/EvaluationSurBaseEssai.h"

using namespace kc;

namespace essai_contraintes_valeur_place {

using namespace kc::essai_evaluation_base;
using P = TypeGenrePonderationCalculateur;
using G = TypeGenreRessource;
using ::essai::Domaine;
using ::essai::Semaines;

TypePonderationsCalculateur Ponderations(int32_t ARegroupement, int32_t ATrouProf, int32_t ATrouClasse,
                                         int32_t ADemiHeure) {
  TypePonderationsCalculateur p = PonderationsParDefaut;
  p[static_cast<size_t>(P::Regroupement)] = ARegroupement;
  p[static_cast<size_t>(P::TrouProf)] = ATrouProf;
  p[static_cast<size_t>(P::TrouClasse)] = ATrouClasse;
  p[static_cast<size_t>(P::DemiHeureStupide)] = ADemiHeure;
  return p;
}

// Two days of 10 places, a breakpoint at 5.
std::unique_ptr<TEvalRess> Profil(G AGenre = G::Professeur) {
  auto e = std::make_unique<TEvalRess>(20, 10, std::vector<int32_t>{5});
  e->Initialiser(AGenre);
  return e;
}

TEST(EvalRess, PointsDeCoupureEtCompteursInitiaux) {
  struct Cas {
    std::vector<int32_t> breaks;
    std::vector<int32_t> attendus;
    int32_t maxTrou;
  };
  const Cas cas[] = {
      {{5}, {0, 5, 10}, 5},
      {{3, 7}, {0, 3, 7, 10}, 4},
      {{7, 3}, {0, 7, 10}, 7},       // not above the previous one: skipped
      {{0, 10, 12}, {0, 10}, 10},    // 0 again, the day's end, beyond the day
  };
  for (const Cas& c : cas) {
    TEvalRess e(20, 10, c.breaks);
    EXPECT_EQ(e.Breaks(), c.attendus);
    EXPECT_EQ(e.MaxTrou(), c.maxTrou);
  }
  auto e = Profil();
  // B back to the previous breakpoint, C forward to the next one, the same
  // on the second day.
  const int32_t b[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
  const int32_t c[] = {4, 3, 2, 1, 0, 4, 3, 2, 1, 0};
  for (int32_t p = 0; p < 20; ++p) {
    EXPECT_EQ(e->Cellule(p).B[7], b[p % 10]) << p;
    EXPECT_EQ(e->Cellule(p).C[51], c[p % 10]) << p;
  }
}

TEST(EvalRess, LesCompteursSArretentA255) {
  TEvalRess e(300, 300, {});
  e.Initialiser(G::Classe);
  EXPECT_EQ(e.Cellule(299).B[0], 255);
  EXPECT_EQ(e.Cellule(0).C[0], 255);
  EXPECT_EQ(e.Cellule(100).B[0], 100);
  EXPECT_EQ(e.Cellule(200).C[0], 99);
  // A cousin at the end of the day: the distances to it stop at 255 too.
  e.AjouterCousin(299, 1, Domaine({1}));
  EXPECT_EQ(e.Cellule(0).A[0], 255);
  EXPECT_EQ(e.Cellule(0).C[0], 255);
  EXPECT_EQ(e.Cellule(200).C[0], 98);
}

TEST(EvalRess, UnCousinMarqueSaJourneeEtRaccourcitLesPlagesLibres) {
  auto e = Profil();
  e->AjouterCousin(2, 1, Domaine({1}));
  struct Cas {
    int32_t place;
    int a, b, c;
    bool avant, apres;
  };
  // Week 1; the second day is untouched.
  const Cas cas[] = {
      {0, 1, 0, 1, false, true}, {1, 0, 1, 0, false, true}, {2, 0, 0, 0, true, true},
      {3, 0, 0, 1, true, false}, {4, 1, 1, 0, true, false}, {5, 2, 0, 4, true, false},
      {9, 6, 4, 0, true, false}, {12, 0, 2, 2, false, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.place);
    const TEvalRess::TypeCellule& c = e->Cellule(k.place);
    EXPECT_EQ(c.A[0], k.a);
    EXPECT_EQ(c.B[0], k.b);
    EXPECT_EQ(c.C[0], k.c);
    EXPECT_EQ(c.CousinAvant.Contient(1), k.avant);
    EXPECT_EQ(c.CousinApres.Contient(1), k.apres);
    // Week 2 keeps the initial profile.
    EXPECT_FALSE(c.CousinAvant.Contient(2) || c.CousinApres.Contient(2));
  }
  EXPECT_EQ(e->Cellule(3).B[1], 3);
}

TEST(EvalRess, ValeurDeLaPlace) {
  struct Cas {
    std::string nom;
    G genre;
    std::vector<std::pair<int32_t, int32_t>> cousins;  // place, duration (week 1)
    std::vector<std::pair<int32_t, int32_t>> indispos;  // first and last place (week 1)
    int32_t place, duree;
    TypePonderationsCalculateur ponderations;
    int32_t attendue;
  };
  const TypePonderationsCalculateur defaut = Ponderations(30, -10, -10, 0);
  const Cas cas[] = {
      // Cousins at 1 and 4, the course at 2-3 fills the hole: -2 x w x 100.
      {"trou comble, professeur", G::Professeur, {{1, 1}, {4, 1}}, {}, 2, 2, Ponderations(30, -7, -3, 0), 1400},
      {"trou comble, classe", G::Classe, {{1, 1}, {4, 1}}, {}, 2, 2, Ponderations(30, -7, -3, 0), 600},
      // A cousin earlier that day: A x w x 100 + (l2 - t2 - m2) x Regroupement.
      {"apres un cousin", G::Professeur, {{2, 1}}, {}, 3, 1, defaut, -90},
      {"loin apres un cousin", G::Professeur, {{2, 1}}, {}, 7, 1, defaut, -4630},
      // A cousin later that day: (A - d + 1) x w x 100 + (B2 - t2 - m2) x R.
      {"avant un cousin", G::Professeur, {{2, 1}}, {}, 0, 1, defaut, -1120},
      {"journee sans cousin", G::Professeur, {}, {}, 7, 1, defaut, -3510},
      // An even course at an odd place: DemiHeureStupide x 100.
      {"demi-heure", G::Professeur, {}, {}, 7, 2, Ponderations(30, -10, -10, 5), -3100},
      // A course running beyond its free run (C - d < -1): the run at its end.
      {"au-dela de la plage libre", G::Professeur, {}, {{3, 4}}, 0, 6, defaut, -3540},
      // The clamp, computed without wrapping around.
      {"borne haute", G::Professeur, {{1, 1}, {4, 1}}, {}, 2, 2, Ponderations(30, -164, -10, 0), 32766},
      {"juste sous la borne", G::Professeur, {{1, 1}, {4, 1}}, {}, 2, 2, Ponderations(30, -163, -10, 0), 32600},
      {"borne basse", G::Professeur, {{1, 1}, {4, 1}}, {}, 2, 2, Ponderations(30, 164, -10, 0), -32766},
      {"ponderation enorme", G::Professeur, {}, {}, 7, 1, Ponderations(-20000000, -10, -10, 0), 32766},
      {"ponderation enorme negative", G::Professeur, {}, {}, 7, 1, Ponderations(40000000, -10, -10, 0), -32766},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto e = Profil(c.genre);
    for (auto [p, d] : c.indispos) e->AjouterIndisponibilite(p, d, Domaine({1}));
    for (auto [p, d] : c.cousins) e->AjouterCousin(p, d, Domaine({1}));
    EXPECT_EQ(e->ValeurDeLaPlace(c.place, 1, c.duree, c.ponderations), c.attendue);
  }
}

// The cached result answers a later call only when everything it was
// computed from is the same: here the two weeks differ only at the
// course's last place.
TEST(EvalRess, LeCacheNeRepondQuAuxMemesCompteurs) {
  const TypePonderationsCalculateur p = Ponderations(30, -10, -10, 0);
  auto e = Profil();
  e->AjouterIndisponibilite(3, 4, Domaine({1}));
  e->AjouterIndisponibilite(3, 5, Domaine({2}));
  ASSERT_EQ(e->Cellule(0).C[0], e->Cellule(0).C[1]);
  ASSERT_NE(e->Cellule(5).C[0], e->Cellule(5).C[1]);
  EXPECT_EQ(e->ValeurDeLaPlace(0, 1, 6, p), -3540);
  EXPECT_EQ(e->ValeurDeLaPlace(0, 2, 6, p), -3300);
  // The same counters, another weighting.
  EXPECT_EQ(e->ValeurDeLaPlace(0, 2, 6, Ponderations(10, -10, -10, 0)), -1100);
  // Weeks 3 and 4 share the counters: the same answer.
  EXPECT_EQ(e->ValeurDeLaPlace(7, 3, 1, p), e->ValeurDeLaPlace(7, 4, 1, p));
  // After a change of the profile the value is computed again.
  const int32_t avant = e->ValeurDeLaPlace(7, 3, 1, p);
  e->AjouterCousin(9, 1, Domaine({3}));
  EXPECT_NE(e->ValeurDeLaPlace(7, 3, 1, p), avant);
}

TEST(EvalRess, UneIndisponibiliteEstCoupeeEnFinDeJournee) {
  auto e = Profil();
  // Places 8 to 13: only 8 and 9 are of the first day.
  e->AjouterIndisponibilite(8, 13, Domaine({1}));
  EXPECT_EQ(e->Cellule(9).C[0], 0);
  EXPECT_EQ(e->Cellule(7).C[0], 0);
  EXPECT_EQ(e->Cellule(6).C[0], 1);
  EXPECT_EQ(e->Cellule(10).B[0], 0);
  EXPECT_EQ(e->Cellule(11).B[0], 1);
  EXPECT_EQ(e->Cellule(12).C[0], 2);
}

// --- The kind on a course of the base

struct ValeurPlaceBase : ::testing::Test, TEvaluationSurBase {};

TEST_F(ValeurPlaceBase, ValeursDuProfesseurEtDeLaClasse) {
  DemiPension().SetActivation(false);
  DemiPension().SetPlaceDemiJournee(10);
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t salle = Ressource(G::Salle, "S1");
  // The teacher has courses at slots 2 and 5 of day 1 on week 2, and is
  // unavailable at slots 12-13 of day 1 on weeks 1-4; a wish is no block.
  for (int32_t h : {2, 5}) Lier(CoursPlace(Place(1, h), 1, Domaine({2})), prof, Domaine({2}));
  auto dispo = [&](TypeGenreDisponibilite AGenre, int32_t ADebut, int32_t AFin) {
    TypeDisponibiliteRessource d;
    disponibilitesRessources->InitialiserArticle(d);
    d.Genre = AGenre;
    d.NumeroRessource = prof;
    d.PlaceDebut = ADebut;
    d.PlaceFin = AFin;
    d.DomaineDisponibilite = Semaines(1, 4);
    disponibilitesRessources->Creer(d);
  };
  dispo(TypeGenreDisponibilite::GRDisponibilite, Place(1, 12), Place(1, 13));
  dispo(TypeGenreDisponibilite::GRVoeu, Place(1, 16), Place(1, 17));
  const uint32_t cours = CoursPlace(Place(4, 0), 2, Semaines(1, 4), TypeEtatCours::APoser);
  Lier(cours, prof, Semaines(1, 4), 1);
  Lier(cours, classe, Semaines(1, 4), 2);
  Lier(cours, salle, Semaines(1, 4), 3);

  // Without place values the kind gives nothing.
  EXPECT_EQ(Evaluer(cours, {&kMetaContrainteValeurPlace}, Semaines(1, 4))->NbContraintesAppliquees(), 0);

  const TypePonderationsCalculateur p = Ponderations(30, -7, -3, 0);
  auto eval = Evaluer(cours, {&kMetaContrainteValeurPlace}, Semaines(1, 4), true, 0, p);
  ASSERT_EQ(eval->NbContraintesAppliquees(), 2);  // the teacher and the class, not the room
  // The same profiles built by hand.
  auto profProfil = TEvalRess::Create(racine.get());
  profProfil->Initialiser(G::Professeur);
  profProfil->AjouterIndisponibilite(Place(1, 12), Place(1, 13), Semaines(1, 4));
  for (int32_t h : {2, 5}) profProfil->AjouterCousin(Place(1, h), 1, Domaine({2}));
  auto classeProfil = TEvalRess::Create(racine.get());
  classeProfil->Initialiser(G::Classe);
  for (int32_t h : {3, 9, 14}) {
    SCOPED_TRACE(h);
    TValeurPlaceCours v;
    Valeurs(*eval, 1, h, v);
    for (int w = 1; w <= 4; ++w)
      EXPECT_EQ(v.Valeur(TypeGenreValPlace::GVP_AncienneValeurEvalRess, w),
                profProfil->ValeurDeLaPlace(Place(1, h), w, 2, p) + classeProfil->ValeurDeLaPlace(Place(1, h), w, 2, p))
          << "semaine " << w;
  }
  // Between the two courses of week 2: the hole filled, -2 x TrouProf x 100.
  TValeurPlaceCours trou;
  Valeurs(*eval, 1, 3, trou);
  EXPECT_EQ(trou.Valeur(TypeGenreValPlace::GVP_AncienneValeurEvalRess, 2) -
                classeProfil->ValeurDeLaPlace(Place(1, 3), 2, 2, p),
            1400);
}

}  // namespace essai_contraintes_valeur_place
