// The wishes and unavailabilities of a course and of its resources (the
// start places they forbid, the weeks they report, merged per resource and
// symptom, their value per shared cell) and the public holidays, on a grid
// whose working days leave a hole in the week.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesIndispo.h"
#include "placement/EvaluateurCours.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_contraintes_indispo {

using ::essai::Domaine;
using ::essai::Semaines;
using kc::essai_moteur::TDiagnosticEssai;
using G = TypeGenreRessource;
using S = TypeSymptome;
using GD = TypeGenreDisponibilite;
using V = TypeGenreValPlace;

// The test base's grid: 5 days of 20 places.
constexpr int32_t kNbJours = 5;
// Must stay equal to the slots per day of the base's grid, because Place() multiplies by it and
// Evaluer() hands it to the context. The holiday fixture reaches the same number with 2 places per
// hour over 10 hours.
constexpr int32_t kNbHoraires = 20;

using Vu = kc::essai_moteur::TypeElementVu;

// The caller chooses the weeks diagnosed, so a probe can ask for fewer weeks than were evaluated,
// or for more. In an expected element the second member is the resource number, 0 when the symptom
// belongs to the course itself.
std::vector<Vu> Elements(TEvaluation& AEval, TypeCoordGrille ACoord, TypeDomaine ASemaines) {
  return kc::essai_moteur::ElementsVus(AEval, ACoord, ASemaines);
}

// Fixture that writes the records straight into the base's tables and then evaluates one course
// against them. The tests create every course, link and record before they call Evaluer().
struct IndispoBase : ::testing::Test, essai::TBaseEssai {
  // Days and slots count from 0 and the numbering runs on from one day to the next: Place(0, 19)
  // is 19 and Place(1, 0) is 20. A range of places can therefore cross the end of a day.
  static int32_t Place(int32_t jour, int32_t horaire) { return jour * kNbHoraires + horaire; }

  // Both ends of the range belong to it: debut = Place(1, 5) and fin = Place(1, 6) make a record
  // of two slots, and equal ends make one of a single slot.
  uint32_t DispoCours(uint32_t numeroCours, GD genre, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteCours d;
    disponibilites->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroCours = numeroCours;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilites->Creer(d);
  }
  // Same inclusive range as DispoCours(), but the record hangs on a resource. It reaches a course
  // through the link made by Lier(), and then just for the weeks of that link.
  uint32_t DispoRessource(uint32_t ressource, GD genre, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteRessource d;
    disponibilitesRessources->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroRessource = ressource;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilitesRessources->Creer(d);
  }
  // With duree left at 0 the course is evaluated with its own length: the test of a 3-place course
  // passes no length and still expects three places to be covered.
  std::unique_ptr<TEvaluation> Evaluer(uint32_t numeroCours, TypeMetaContraintes kinds, TypeHoraire duree = 0,
                                       TypeDomaine evalues = Semaines(1, 10)) {
    // The evaluator is a local that ends with this call, while the evaluation it creates goes back
    // to the test. The master context is handed over by move and cannot be used here afterwards.
    TEvaluateurCours ev(racine.get(), std::move(kinds), {});
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, evalues, PonderationsParDefaut);
    return ev.CreerEvaluation(numeroCours, std::move(master), duree, TypeDomaine());
  }
};

// --- Wishes and unavailabilities of the course

TEST_F(IndispoBase, CoursLesPlacesDeDepartInterditesEtLesSemainesEvaluees) {
  struct Sonde {
    TypeCoordGrille Coord;
    std::vector<Vu> Attendus;
  };
  // One record, one course and the start places to probe. The probes sit on the edges of the
  // forbidden range: the last free start before it, its first and last forbidden starts, and the
  // next free one.
  struct Cas {
    const char* Nom;
    TypeHoraire Duree;
    bool Fils;  // the records are the parent's, the course its child
    GD Genre;
    // Linear place numbers as Place() gives them, both inclusive.
    int32_t Debut, Fin;
    TypeDomaine Semaines;
    std::vector<Sonde> Sondes;
  };
  const TypeDomaine s23 = Domaine({2, 3});
  // Worked example for the first case: the record covers places 25 and 26. A start at 23 takes 23
  // to 25 and touches it, a start at 26 takes 26 to 28 and still does, while 22 (22 to 24) and 27
  // (27 to 29) stay clear.
  const Cas cas[] = {
      // Slots 5 and 6 for a course of 3: start slots 3 to 6.
      {"indisponibilite de 2 places, cours de 3",
       3,
       false,
       GD::GRDisponibilite,
       Place(1, 5),
       Place(1, 6),
       s23,
       {{CoordGrille(1, 2), {}},
        {CoordGrille(1, 3), {{S::_DIndispoCours, 0, s23, {}}}},
        {CoordGrille(1, 6), {{S::_DIndispoCours, 0, s23, {}}}},
        {CoordGrille(1, 7), {}},
        {CoordGrille(0, 5), {}},
        {CoordGrille(2, 5), {}}}},
      {"voeu en partie hors des semaines evaluees",
       1,
       false,
       GD::GRVoeu,
       Place(2, 0),
       Place(2, 1),
       Semaines(9, 12),
       {{CoordGrille(2, 0), {{S::_DVoeuCours, 0, Domaine({9, 10}), {}}}},
        {CoordGrille(2, 1), {{S::_DVoeuCours, 0, Domaine({9, 10}), {}}}},
        {CoordGrille(2, 2), {}}}},
      // Across the end of a day: the last slots of day 0 and the first of day 1.
      {"indisponibilite a cheval sur deux jours",
       2,
       false,
       GD::GRDisponibilite,
       Place(0, 19),
       Place(1, 0),
       s23,
       {{CoordGrille(0, 17), {}},
        {CoordGrille(0, 18), {{S::_DIndispoCours, 0, s23, {}}}},
        {CoordGrille(1, 0), {{S::_DIndispoCours, 0, s23, {}}}},
        {CoordGrille(1, 1), {}}}},
      {"indisponibilite du cours pere",
       1,
       true,
       GD::GRDisponibilite,
       Place(3, 4),
       Place(3, 4),
       s23,
       {{CoordGrille(3, 4), {{S::_DIndispoCours, 0, s23, {}}}}, {CoordGrille(3, 5), {}}}},
  };
  // The cases share one base, so the records of earlier cases are still there. They hang on other
  // courses and must not show up in the current one.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t numero = CoursPlace(0, c.Duree, Semaines(1, 10), TypeEtatCours::APoser,
                                       c.Fils ? TypeParenteCours::CoursFils : TypeParenteCours::CoursSimple);
    // The course that carries the record: the evaluated course itself, or its parent in the child
    // case.
    uint32_t porteur = numero;
    // The parent gets the record and the child is evaluated, so the symptom can only appear if the
    // evaluation looks up to the parent's records.
    if (c.Fils) {
      porteur = CoursPlace(0, c.Duree, Semaines(1, 10), TypeEtatCours::APoser, TypeParenteCours::CoursPere);
      Fils(porteur, numero);
    }
    DispoCours(porteur, c.Genre, c.Debut, c.Fin, c.Semaines);
    auto v = Evaluer(numero, {&kMetaContrainteIndispo});
    // Fatal, since the probes below mean nothing when the record has produced no constraint.
    ASSERT_EQ(v->NbContraintesAppliquees(), 1);
    for (const Sonde& s : c.Sondes) {
      SCOPED_TRACE(testing::Message() << "place " << s.Coord.Jour << "," << s.Coord.Horaire);
      // Diagnosing all of weeks 1 to 10 also checks that no week outside the record is reported.
      // An empty expectation means that the start place is allowed.
      EXPECT_EQ(Elements(*v, s.Coord, Semaines(1, 10)), s.Attendus);
    }
  }
}

// A record that shares no week with the evaluated ones must give no constraint at all, rather than
// one that reports nothing.
TEST_F(IndispoBase, VoeuHorsDesSemainesEvalueesIgnore) {
  const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
  DispoCours(numero, GD::GRVoeu, Place(1, 0), Place(1, 3), Domaine({20, 21}));
  auto v = Evaluer(numero, {&kMetaContrainteIndispo});
  EXPECT_EQ(v->NbContraintesAppliquees(), 0);
  // Asks for weeks 1 to 52, so that weeks 20 and 21 are not hidden merely by the choice of weeks
  // diagnosed.
  EXPECT_TRUE(Elements(*v, CoordGrille(1, 0), Semaines(1, 52)).empty());
}

// --- Wishes and unavailabilities of a resource

TEST_F(IndispoBase, RessourceUnElementParSymptomeSurLUnionDesSemaines) {
  // The teacher takes part in weeks 1 to 5 only of the course's potential
  // weeks 1 to 10: its records say nothing of weeks 6 to 10.
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
  // The link is narrower than the course. This is what removes week 8 from the second record
  // below, leaving week 4 alone.
  Lier(numero, prof, Semaines(1, 5));
  // The two unavailabilities overlap on slots 2 and 3. There the expected result is one element
  // with weeks 1, 2 and 4, not one element per record.
  DispoRessource(prof, GD::GRDisponibilite, Place(2, 0), Place(2, 3), Domaine({1, 2}));
  DispoRessource(prof, GD::GRDisponibilite, Place(2, 2), Place(2, 5), Domaine({4, 8}));
  DispoRessource(prof, GD::GRVoeu, Place(2, 3), Place(2, 3), Domaine({2}));
  // Another resource's record is not the teacher's.
  const uint32_t autre = Ressource(G::Professeur, "Durand");
  // Covers the whole day on weeks 1 to 10, so any confusion between the two teachers would show at
  // slot 6, where nothing is expected.
  DispoRessource(autre, GD::GRDisponibilite, Place(2, 0), Place(2, 19), Semaines(1, 10));
  auto v = Evaluer(numero, {&kMetaContrainteIndispo});
  // Three records and two symptoms, but a single constraint for the teacher.
  ASSERT_EQ(v->NbContraintesAppliquees(), 1);

  struct Sonde {
    TypeCoordGrille Coord;
    TypeDomaine Diagnostiquees;
    std::vector<Vu> Attendus;
  };
  // Where both symptoms occur, the unavailability is expected before the wish, and the comparison
  // of vectors depends on that order.
  const Sonde sondes[] = {
      {CoordGrille(2, 0), Semaines(1, 10), {{S::_DIndispoRessource, prof, Domaine({1, 2}), {}}}},
      {CoordGrille(2, 2), Semaines(1, 10), {{S::_DIndispoRessource, prof, Domaine({1, 2, 4}), {}}}},
      {CoordGrille(2, 3),
       Semaines(1, 10),
       {{S::_DIndispoRessource, prof, Domaine({1, 2, 4}), {}}, {S::_DVoeuRessource, prof, Domaine({2}), {}}}},
      // Only the records that meet the weeks diagnosed.
      {CoordGrille(2, 3), Domaine({4}), {{S::_DIndispoRessource, prof, Domaine({4}), {}}}},
      {CoordGrille(2, 5), Semaines(1, 10), {{S::_DIndispoRessource, prof, Domaine({4}), {}}}},
      {CoordGrille(2, 6), Semaines(1, 10), {}},
  };
  for (const Sonde& s : sondes) {
    // The week mask is part of the trace because two probes share the same place and differ only
    // in the weeks diagnosed.
    SCOPED_TRACE(testing::Message() << "place " << s.Coord.Jour << "," << s.Coord.Horaire << " semaines 0x"
                                    << std::hex << s.Diagnostiquees.Masque());
    EXPECT_EQ(Elements(*v, s.Coord, s.Diagnostiquees), s.Attendus);
  }
}

// --- Values

TEST_F(IndispoBase, ValeurParCelluleCommune) {
  // A course of 2 places; a wish of the course on slots 5 to 7 of day 1
  // (weeks 2 and 3) and an unavailability of its teacher on slot 6 (week 2).
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t numero = CoursPlace(0, 2, Semaines(1, 10), TypeEtatCours::APoser);
  // Linked on all the weeks of the course, so the values below depend on the records' weeks alone.
  Lier(numero, prof, Semaines(1, 10));
  DispoCours(numero, GD::GRVoeu, Place(1, 5), Place(1, 7), Domaine({2, 3}));
  DispoRessource(prof, GD::GRDisponibilite, Place(1, 6), Place(1, 6), Domaine({2}));
  DispoRessource(prof, GD::GRVoeu, Place(1, 4), Place(1, 4), Domaine({3}));
  auto v = Evaluer(numero, {&kMetaContrainteIndispo});

  struct Cas {
    TypeHoraire Horaire;  // of day 1
    int VoeuCours, IndispoRessource, VoeuRessourceS3;
  };
  // Each count is the number of slots shared by the course, at Horaire and Horaire + 1, and the
  // record. At 4 the course takes 4 and 5: one cell of its own wish (5 to 7) and one of the
  // teacher's (4). At 5 it takes 5 and 6: two cells of the wish and the unavailable slot.
  const Cas cas[] = {{2, 0, 0, 0}, {3, 0, 0, 1}, {4, 1, 0, 1}, {5, 2, 1, 0}, {6, 2, 1, 0}, {7, 1, 0, 0}, {8, 0, 0, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "creneau " << c.Horaire);
    // A new object for each slot, so that no count carries over from the previous one.
    TValeurPlaceCours valeur;
    v->GetValeurPlace(CoordGrille(1, c.Horaire), valeur, false);
    for (int s : {2, 3}) EXPECT_EQ(valeur.Valeur(V::GVP_VoeuxCours, s), c.VoeuCours) << "semaine " << s;
    // Week 4 carries no record and must stay at 0 even where weeks 2 and 3 count cells.
    EXPECT_EQ(valeur.Valeur(V::GVP_VoeuxCours, 4), 0);
    EXPECT_EQ(valeur.Valeur(V::GVP_IndisposDuresRessource, 2), c.IndispoRessource);
    EXPECT_EQ(valeur.Valeur(V::GVP_IndisposDuresRessource, 3), 0);
    EXPECT_EQ(valeur.Valeur(V::GVP_VoeuxRessource, 3), c.VoeuRessourceS3);
    // The course has a wish and no unavailability, so the teacher's must not be booked on the
    // course.
    EXPECT_EQ(valeur.Valeur(V::GVP_IndisposDuresCours, 2), 0);
    // The estimate: 50 a cell of the course's wish, 15 a cell of the
    // teacher's wish, the unavailabilities weigh nothing there.
    const TypeIntegerParSemaine estimation = valeur.EstimerAncienneValeur(Semaines(1, 52));
    // The array counts from 0 whereas Valeur() takes the week number: index 1 is week 2. At slot 4
    // this gives 50 for week 2 and 50 + 15 = 65 for week 3.
    EXPECT_EQ(estimation[1], 50 * c.VoeuCours);
    EXPECT_EQ(estimation[2], 50 * c.VoeuCours + 15 * c.VoeuRessourceS3);
    EXPECT_EQ(estimation[3], 0);
  }
}

// --- Public holidays

// The grid: Monday, Tuesday, Thursday, Friday and Saturday from Monday
// 2025-09-01 (Wednesday closed).
struct JourFerieBase : IndispoBase {
  // Runs after the base's constructor and replaces its calendar. Five open days of 2 x 10 places
  // keep the grid in step with kNbJours and kNbHoraires, which Evaluer() still passes on.
  JourFerieBase() {
    TypeDescriptionGrille g;
    g.PremiereDate = EncodeDate(2025, 9, 1);
    g.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Jeudi, KC_Vendredi, KC_Samedi};
    g.PlacesParHeure = 2;
    g.HeuresParJour = 10;
    temps.InitialiserDepuisGrille(g);
  }
  // Both dates belong to the holiday, so a single day is written with the same date twice.
  uint32_t Ferie(TDateTime debut, TDateTime fin) {
    TypeJourFerie f;
    f.DateDebut = debut;
    f.DateFin = fin;
    return feries->Creer(f);
  }
  // Per grid day, the weeks of _DJourFerie at its first slot.
  static std::vector<TypeDomaine> FeriesParJour(TEvaluation& v) {
    std::vector<TypeDomaine> r;
    for (int32_t jour = 0; jour < kNbJours; ++jour) {
      TDiagnosticEssai diag(255);
      // Wider than the evaluated weeks, so a holiday reported outside them would be seen too.
      diag.Create(Semaines(1, 52));
      v.GetDiagnosticPlace(CoordGrille(jour, 0), diag, false);
      TypeDomaine d;
      for (int32_t i = 0; i < diag.NbElements(); ++i)
        if (diag.Element(i).Symptome == S::_DJourFerie) {
          // A holiday concerns no resource. The check does not stop the helper, which still
          // returns its full list.
          EXPECT_EQ(diag.Element(i).Ressource, nullptr);
          // Joins the weeks of several elements: Tuesdays of weeks 1 and 2 come back as one domain
          // {1, 2}.
          d = d + diag.Element(i).Domaine;
        }
      // Pushed even when empty, so the result has one entry per grid day and can be compared
      // whole.
      r.push_back(d);
    }
    return r;
  }
};

TEST_F(JourFerieBase, LeJourDeLaSemaineDonneLeJourDeLaGrille) {
  using Dates = std::vector<std::pair<TDateTime, TDateTime>>;
  // The fraction is a part of a day added to the date, so 0.5 means noon.
  auto jour = [](int mois, int j, double fraction = 0) {
    return TDateTime(EncodeDate(2025, mois, j).Valeur() + fraction);
  };
  const TypeDomaine rien;
  struct Cas {
    const char* Nom;
    Dates Feries;
    std::vector<TypeDomaine> Attendus;  // grid days Monday, Tuesday, Thursday, Friday, Saturday
  };
  // Worked example: 11 September is 10 days after the first date, hence week 2 and 3 days after
  // its Monday. With Wednesday closed that Thursday has index 2. From the 26th to the 29th, Friday
  // and Saturday fall in week 4, the Sunday has no grid day and the Monday opens week 5.
  const Cas cas[] = {
      // After the closed Wednesday, the Thursday is grid day 2, not the
      // Friday that its offset from Monday would give.
      {"jeudi de la semaine 2", {{jour(9, 11), jour(9, 11)}}, {rien, rien, Domaine({2}), rien, rien}},
      {"samedi de la semaine 3", {{jour(9, 20), jour(9, 20)}}, {rien, rien, rien, rien, Domaine({3})}},
      // A time of day on the last date keeps that date.
      {"lundi a mercredi de la semaine 4",
       {{jour(9, 22), jour(9, 24, 0.5)}},
       {Domaine({4}), Domaine({4}), rien, rien, rien}},
      {"deux mardis", {{jour(9, 2), jour(9, 2)}, {jour(9, 9), jour(9, 9)}}, {rien, Domaine({1, 2}), rien, rien, rien}},
      {"du vendredi au lundi", {{jour(9, 26), jour(9, 29)}}, {Domaine({5}), rien, rien, Domaine({4}), Domaine({4})}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Holidays apply to the whole grid and not to one course, so those of the previous case have
    // to go first.
    feries->Vider();
    for (const auto& [debut, fin] : c.Feries) Ferie(debut, fin);
    const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
    auto v = Evaluer(numero, {&kMetaContrainteJourFerie});
    // One constraint is expected however many holidays or days the case holds.
    ASSERT_EQ(v->NbContraintesAppliquees(), 1);
    EXPECT_EQ(FeriesParJour(*v), c.Attendus);
  }
}

TEST_F(JourFerieBase, FeriesSansEffet) {
  auto jour = [](int mois, int j) { return EncodeDate(2025, mois, j); };
  struct Cas {
    const char* Nom;
    TDateTime Debut, Fin;
  };
  // Each case fails for its own reason. 20 November, for example, is an open Thursday but lies 80
  // days after the first date, in week 12, beyond the evaluated weeks 1 to 10.
  const Cas cas[] = {
      {"le mercredi ferme", jour(9, 10), jour(9, 10)},
      {"un dimanche", jour(9, 14), jour(9, 14)},
      {"fin avant le debut", jour(9, 12), jour(9, 11)},
      {"hors des semaines evaluees", jour(11, 20), jour(11, 20)},
      {"avant la premiere semaine", jour(8, 25), jour(8, 29)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    feries->Vider();
    Ferie(c.Debut, c.Fin);
    const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
    auto v = Evaluer(numero, {&kMetaContrainteJourFerie});
    EXPECT_EQ(v->NbContraintesAppliquees(), 0);
    // A list of empty domains, one per grid day.
    EXPECT_EQ(FeriesParJour(*v), std::vector<TypeDomaine>(kNbJours));
  }
}

TEST_F(JourFerieBase, SansLeGenreDesFeriesRienNeLesSignale) {
  Ferie(EncodeDate(2025, 9, 11), EncodeDate(2025, 9, 11));
  const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
  struct Cas {
    const char* Nom;
    std::vector<const TMetaContrainte*> Ignorees;
    TypeDomaine JeudiAttendu;
  };
  // The first case shows that the complete evaluator does report this holiday, without which the
  // empty result of the second would prove nothing.
  const Cas cas[] = {{"tous les genres", {}, Domaine({2})}, {"feries ignores", {&kMetaContrainteJourFerie}, {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto ev = TEvaluateurCours::CreateComplet(racine.get(), c.Ignorees, {});
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 10), PonderationsParDefaut);
    auto v = ev->CreerEvaluation(numero, std::move(master), 0, TypeDomaine());
    // Other kinds may add elements here; the helper keeps the holiday symptom alone.
    const std::vector<TypeDomaine> feries = FeriesParJour(*v);
    EXPECT_EQ(feries[2], c.JeudiAttendu);
    // Index 3 is Friday, the day that counting from Monday without the closed Wednesday would
    // wrongly hit.
    EXPECT_TRUE(feries[3].EstVide());
  }
}

}  // namespace essai_contraintes_indispo
