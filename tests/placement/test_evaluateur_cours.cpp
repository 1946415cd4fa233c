// The course evaluator: the kinds it registers and ignores, the cousin
// courses it finds for each evaluated resource of a course (through the
// resources linked to it), and the courses that hinder a course at a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/xi/Xi.h"
#include "model/Cours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesSuperposition.h"
#include "placement/EvaluateurCours.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

using namespace kc;

namespace essai_evaluateur_cours {

using D = TypeDependanceCousinage;
using G = TypeGenreRessource;
using O = TypeOptionContrainteKC;
using ::essai::Domaine;
using ::essai::Semaines;

// --- The kinds registered

std::vector<std::string> Noms(const TypeMetaContraintes& AKinds) {
  // The names keep the order of AKinds, so comparing two such lists checks the registration order
  // as well as the contents.
  std::vector<std::string> r;
  for (const TMetaContrainte* m : AKinds) r.push_back(m->Nom);
  return r;
}

// The twenty kinds in their registration order.
const std::vector<std::string> kVingt = {"Superposition",
                                         "PicOccupation",
                                         "Indispo",
                                         "JourFerie",
                                         "DemiPension",
                                         "MaxHoraireSemaineMatiere",
                                         "MaxHoraireJourMatiere",
                                         "IncompatibiliteMatiere",
                                         "MaxHoraireSemaineRessource",
                                         "MaxHoraireJourRessource",
                                         "SiteTrajet",
                                         "SiteTrajetLong",
                                         "SitePauses",
                                         "SiteNbChangements",
                                         "ValeurPlace",
                                         "SuperposerTD",
                                         "MaxPresenceAnnuelle",
                                         "DJT",
                                         "EspacementCours",
                                         "Recreation"};

// Works on its own copy, so kVingt stays intact and calls can be nested to remove several names.
// ANom must be in the list: when it is absent, find returns end(), and erasing end() is undefined
// behaviour. Only the first occurrence goes.
std::vector<std::string> Sans(std::vector<std::string> ANoms, const std::string& ANom) {
  ANoms.erase(std::find(ANoms.begin(), ANoms.end(), ANom));
  return ANoms;
}

// Serves only as an address to put in an ignored list; its null generator is never called here.
const TMetaContrainte kMetaEtrangere{"Etrangere", nullptr};

TEST(EvaluateurCours, KindsRegisteredByCreateComplet) {
  struct Cas {
    const char* Nom;
    std::vector<const TMetaContrainte*> Ignorees;
    std::vector<std::string> Attendus;
  };
  // The last case ignores the first and last kinds, given in reverse order, so the result must not
  // depend on the order of the ignored list. The repeated kind must remove one name, not two.
  const Cas cas[] = {
      {"none ignored", {}, kVingt},
      {"public holidays ignored", {&kMetaContrainteJourFerie}, Sans(kVingt, "JourFerie")},
      {"a kind not registered", {&kMetaEtrangere}, kVingt},
      {"the same kind twice", {&kMetaContrainteJourFerie, &kMetaContrainteJourFerie}, Sans(kVingt, "JourFerie")},
      {"the first and the last",
       {&kMetaContrainteRecreation, &kMetaContrainteSuperposition},
       Sans(Sans(kVingt, "Recreation"), "Superposition")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A null base is enough because only the registration is examined and no course is evaluated.
    // One option out of three is set, so the check on FOptions below can tell the given options
    // from an empty set.
    auto ev = TEvaluateurCours::CreateComplet(nullptr, c.Ignorees, OptionsContrainte(false, true, false));
    EXPECT_EQ(Noms(ev->FMetaContraintes), c.Attendus);
    EXPECT_TRUE(ev->FInitialiseurs.empty());
    EXPECT_EQ(ev->FOptions, OptionsContrainte(false, true, false));
  }
  // This list is compared by the addresses of the kinds rather than by their names, and again in
  // order.
  auto sup = TEvaluateurCours::CreateSuperposition(nullptr, {});
  EXPECT_EQ(sup->FMetaContraintes, (TypeMetaContraintes{&kMetaContrainteSuperposition, &kMetaContraintePicOccupation}));
}

TEST(EvaluateurCours, OptionsContrainteHoldsTheTrueArguments) {
  struct Cas {
    bool V, M, P;
    TypeOptionsContrainteKC Attendu;
  };
  // Each flag is first raised alone, so two swapped arguments would show up. The last case raises
  // the first and third together to check that options add up.
  const Cas cas[] = {
      {false, false, false, {}},
      {true, false, false, {O::oeAvecValeursPlaces}},
      {false, true, false, {O::oePourPlacementManuel}},
      {false, false, true, {O::oeProtegerFilsVerrouilles}},
      {true, false, true, {O::oeAvecValeursPlaces, O::oeProtegerFilsVerrouilles}},
  };
  for (const Cas& c : cas) EXPECT_EQ(OptionsContrainte(c.V, c.M, c.P), c.Attendu);
}

// --- The cousin search

// The test base's grid: Monday to Friday, 20 places a day.
constexpr int32_t kNbJours = 5;
// Places are numbered through the week, so place 25 lies on the second day, at 25 - 20 = slot 5.
// Valid places run from 0 to 5 * 20 - 1 = 99.
constexpr int32_t kNbHoraires = 20;

// A cousinage as seen by a test: dependence, cousin course (0 for the
// evaluated course itself), weeks.
using Vu = std::tuple<D, uint32_t, TypeDomaine>;
// Puts the cousinages in one fixed order, by dependence, then course number, then week mask, so
// that a comparison does not depend on the order in which the search found them.
void Trier(std::vector<Vu>& v) {
  std::sort(v.begin(), v.end(), [](const Vu& a, const Vu& b) {
    return std::make_tuple(std::get<0>(a), std::get<1>(a), std::get<2>(a).Masque()) <
           std::make_tuple(std::get<0>(b), std::get<1>(b), std::get<2>(b).Masque());
  });
}

const TypeDependancesCousinages kToutes = {D::cFixe, D::cSynchrone, D::cSynchroneSelf, D::cHorsDomaine,
                                           D::cHorsDomaineSelf, D::cNonPlace};

// Each search test follows the same path: build a context, declare the dependences wanted on its
// evaluated resources, run ChercherCousinages, then read the result with Cousinages. The
// declaration must come before the search, since a dependence that was not declared yields
// nothing.
struct EvaluateurCoursRacine : ::testing::Test, essai::TBaseEssai {
  std::unique_ptr<TContexteEvalCours> Contexte(TEvaluateurCours& AEv, uint32_t ACours,
                                               TypeDomaine AEvalues = Semaines(1, 10)) {
    auto master = std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, AEvalues,
                                                      PonderationsParDefaut);
    // The master context is handed over to the evaluation context, so each call needs a new one.
    std::unique_ptr<TContexteEval> e =
        AEv.CreerContexteEval(ACours, std::move(master), TypeDomaine(MasqueSemaines), 0);
    // A unique_ptr does not convert from base to derived, so ownership is released and taken up
    // again under the derived type. The cast is unchecked and relies on the course evaluator
    // creating a TContexteEvalCours.
    return std::unique_ptr<TContexteEvalCours>(static_cast<TContexteEvalCours*>(e.release()));
  }
  static TRessourceEvalueeKC* Evaluee(TContexteEvalCours& c, uint32_t ressource) {
    for (TRessourceEvalueeKC* e : c.FRessourcesEvaluees)
      if (e->FNumero == ressource) return e;
    // Null means that the context does not evaluate this resource. Callers that use the result
    // directly rely on the resource being attached to the evaluated course.
    return nullptr;
  }
  // Entries come out grouped by ascending dependence and, within one dependence, in the order the
  // resource holds them. Tests expecting several dependences sort the result before comparing.
  static std::vector<Vu> Cousinages(const TRessourceEvaluee* r) {
    std::vector<Vu> v;
    for (int d = 0; d < kNbDependancesCousinage; ++d)
      for (TCousinage* k : r->GetCousinages(static_cast<D>(d)))
        v.emplace_back(static_cast<D>(d), k->FNumeroCousin, k->DomaineCousinageTousJours);
    return v;
  }
  // Reaches only the resources present in the context at the time of the call, so a resource added
  // by hand must be pushed first.
  static void Declarer(TContexteEvalCours& c, TypeDependancesCousinages d) {
    for (TRessourceEvalueeKC* e : c.FRessourcesEvaluees) e->AjouterDependancesCousinages(d);
  }
};

// A course with a teacher, a class and a room group of two rooms, placed on
// weeks 1-4 and 11-12 (evaluated weeks 1-10), and its cousins: placed with
// the teacher, placed with the teacher outside the evaluated weeks,
// unplaced and mobile with the class, placed with a TD of the class,
// placed in one room of the group.
TEST_F(EvaluateurCoursRacine, CousinagesOfEachEvaluatedResource) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t td = Ressource(G::TD, "6A1");
  DansPartition(td, Partition(classe, "Moitiés"));
  // The TD is tied to the class both by its partition and by this link. Course z below is attached
  // to the TD alone, yet must be found for the class.
  Relier(classe, td);
  const uint32_t groupe = GroupeDeSalles("Bâtiment", 2);
  const uint32_t s1 = Ressource(G::Salle, "S1");
  const uint32_t s2 = Ressource(G::Salle, "S2");
  Relier(groupe, s1);
  Relier(groupe, s2);

  // Weeks 11 and 12 fall outside the evaluated weeks 1-10, so the course's own weeks split into a
  // fixed part, 1-4, and a part outside the evaluated weeks.
  const TypeDomaine semainesC = Semaines(1, 4) + Domaine({11, 12});
  const uint32_t c = CoursPlace(0, 2, semainesC);
  Lier(c, prof, semainesC, 1);
  Lier(c, classe, semainesC, 2);
  Lier(c, groupe, semainesC, 3);

  const uint32_t x = CoursPlace(25, 1, Domaine({2, 3}));
  Lier(x, prof, Domaine({2, 3}));
  // Week 20 is its only week, so this course can appear only under the dependence for weeks
  // outside the evaluated ones.
  const uint32_t h = CoursPlace(60, 1, Domaine({20}));
  Lier(h, prof, Domaine({20}));
  const uint32_t y = Cours();
  // With no place, the weeks of this cousinage can only come from the potential weeks 3 and 4,
  // which the class case expects.
  ModifierCours(y, [](TypeCours& k) {
    k.Etat = TypeEtatCours::APoser;
    k.CoursMobile = true;
    k.DomainePotentiel = Domaine({3, 4});
    k.Duree = 1;
  });
  Lier(y, classe, Domaine({3, 4}));
  const uint32_t z = CoursPlace(45, 1, Domaine({1}));
  Lier(z, td, Domaine({1}));
  // Attached to one room only, never to the group that the evaluated course uses.
  const uint32_t r = CoursPlace(70, 1, Domaine({2}));
  Lier(r, s1, Domaine({2}));

  // The course itself: placed on 1-4 of the evaluated weeks, to be placed
  // with 5-10 (evaluated but not potential), outside on 11-12.
  const std::vector<Vu> soi = {{D::cFixe, 0, Semaines(1, 4)},
                               {D::cSynchroneSelf, 0, Semaines(1, 10)},
                               {D::cHorsDomaineSelf, 0, Domaine({11, 12})}};
  // Adds the course's own three entries, which each of its resources must show, and sorts the
  // whole so that it can be compared with a sorted result.
  auto avec = [&](std::vector<Vu> v) {
    v.insert(v.end(), soi.begin(), soi.end());
    Trier(v);
    return v;
  };
  struct Cas {
    const char* Nom;
    uint32_t Ressource;
    std::vector<Vu> Attendus;
  };
  const Cas cas[] = {
      {"teacher", prof, avec({{D::cFixe, x, Domaine({2, 3})}, {D::cHorsDomaine, h, Domaine({20})}})},
      {"class: its TD's placed course, the unplaced mobile course", classe,
       avec({{D::cFixe, z, Domaine({1})}, {D::cNonPlace, y, Domaine({3, 4})}})},
      {"room group: the course in one of its rooms", groupe, avec({{D::cFixe, r, Domaine({2})}})},
  };
  // With no constraint kind registered, nothing generates constraints that would declare
  // dependences, which is why the test declares them itself.
  TEvaluateurCours ev(racine.get(), {}, {});
  auto ctx = Contexte(ev, c);
  Declarer(*ctx, kToutes);
  ev.ChercherCousinages(ctx.get());
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TRessourceEvalueeKC* e = Evaluee(*ctx, k.Ressource);
    ASSERT_NE(e, nullptr);
    std::vector<Vu> vus = Cousinages(e);
    Trier(vus);
    EXPECT_EQ(vus, k.Attendus);
  }
  // The unplaced mobile cousin stands out of the grid without weeks.
  TCousinages np = Evaluee(*ctx, classe)->GetCousinages(D::cNonPlace);
  // Checked with ASSERT because np[0] is read next.
  ASSERT_EQ(np.size(), 1u);
  auto* kc = static_cast<TCousinageKC*>(np[0]);
  EXPECT_EQ(kc->FContenuCours.Etat, TypeEtatCours::APoser);
  // 5 * 20 = 100 is one past the last place of the grid, 99.
  EXPECT_EQ(kc->FContenuCours.Place, kNbJours * kNbHoraires);
  EXPECT_EQ(kc->FContenuCours.DomaineCours, TypeDomaine());

  // Without the dependences outside the evaluated weeks nor the unplaced
  // one, the teacher keeps only what lies in the evaluated weeks.
  auto ctx2 = Contexte(ev, c);
  // Leaves out cHorsDomaine, cHorsDomaineSelf and cNonPlace. For the teacher this removes course h
  // on week 20 and the course's own weeks 11 and 12.
  Declarer(*ctx2, {D::cFixe, D::cSynchroneSelf});
  ev.ChercherCousinages(ctx2.get());
  std::vector<Vu> vus = Cousinages(Evaluee(*ctx2, prof));
  Trier(vus);
  // The expected entries are written in the order Trier gives: within cFixe, the evaluated course,
  // numbered 0, comes before x.
  EXPECT_EQ(vus, (std::vector<Vu>{{D::cFixe, 0, Semaines(1, 4)},
                                  {D::cFixe, x, Domaine({2, 3})},
                                  {D::cSynchroneSelf, 0, Semaines(1, 10)}}));
  EXPECT_TRUE(Evaluee(*ctx2, classe)->GetCousinages(D::cNonPlace).empty());
}

// A child course of the evaluated parent is a cousin only when it is locked
// and the locked children are protected.
TEST_F(EvaluateurCoursRacine, ChildOfTheEvaluatedParent) {
  struct Cas {
    const char* Nom;
    TypeEtatCours Etat;
    bool Proteger;
    bool Cousin;
  };
  // The first two cases differ only in the protection and the last two only in the state, so each
  // condition is tested separately.
  const Cas cas[] = {
      {"locked, not protected", TypeEtatCours::Impose, false, false},
      {"locked, protected", TypeEtatCours::Impose, true, true},
      {"always placed, protected", TypeEtatCours::TjsPose, true, true},
      {"placed only, protected", TypeEtatCours::Pose, true, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    // The base is shared by the four cases. A new teacher for each keeps the courses of earlier
    // cases out of the search, since they are attached to other teachers.
    const uint32_t prof = Ressource(G::Professeur, k.Nom);
    const uint32_t pere = Cours(TypeParenteCours::CoursPere);
    ModifierCours(pere, [](TypeCours& p) { p.DomainePotentiel = Semaines(1, 4); });
    Lier(pere, prof, Semaines(1, 4));
    const uint32_t fils = CoursPlace(25, 1, Domaine({2}), k.Etat, TypeParenteCours::CoursFils);
    Lier(fils, prof, Domaine({2}));
    Fils(pere, fils);
    // The third argument sets oeProtegerFilsVerrouilles, the only option that varies here.
    TEvaluateurCours ev(racine.get(), {}, OptionsContrainte(false, false, k.Proteger));
    auto ctx = Contexte(ev, pere);
    Declarer(*ctx, kToutes);
    ev.ChercherCousinages(ctx.get());
    // The parent's own relation gives no self cousinage.
    const std::vector<Vu> attendus =
        k.Cousin ? std::vector<Vu>{{D::cFixe, fils, Domaine({2})}} : std::vector<Vu>{};
    EXPECT_EQ(Cousinages(Evaluee(*ctx, prof)), attendus);
  }
}

// A grouping never gets a cousinage, even with a placed course on it.
TEST_F(EvaluateurCoursRacine, GroupingHasNoCousin) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t regroupement = Ressource(G::Groupe, "Latinistes");
  const uint32_t c = CoursPlace(0, 1, Semaines(1, 4));
  Lier(c, prof, Semaines(1, 4));
  const uint32_t autre = CoursPlace(25, 1, Semaines(1, 4));
  Lier(autre, regroupement, Semaines(1, 4));
  TEvaluateurCours ev(racine.get(), {}, {});
  auto ctx = Contexte(ev, c);
  // The context leaves groupings out: one is put in by hand.
  auto* e = AllouerObjetMoteur<TRessourceEvalueeKC>(*ctx->FAllocateurRessourcesEvaluees);
  // The object comes from the context's own allocator and is never deleted by the test. It must be
  // initialised before it joins the evaluated resources.
  e->Initialiser(*ctx->GetRessourceKC(regroupement), {}, Semaines(1, 4), TypeDomaine());
  ctx->FRessourcesEvaluees.push_back(e);
  // Runs after the push so that the grouping has its dependences declared too; otherwise its empty
  // result would prove nothing.
  Declarer(*ctx, kToutes);
  ev.ChercherCousinages(ctx.get());
  EXPECT_TRUE(Cousinages(e).empty());
  // Shows that the search did run: the teacher, treated in the same pass, has cousinages.
  EXPECT_FALSE(Cousinages(Evaluee(*ctx, prof)).empty());
}

// A re-targeted context keeps the cousinages its twins handed over and
// rebuilds the other resources.
TEST_F(EvaluateurCoursRacine, RetargetedContextKeepsTwins) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t classeA = Ressource(G::Classe, "6A");
  const uint32_t classeB = Ressource(G::Classe, "6B");
  // The two courses share the teacher but not the class, so on re-targeting the teacher has a twin
  // and class 6B has none.
  const uint32_t coursA = Cours();
  Lier(coursA, prof, Semaines(1, 4), 1);
  Lier(coursA, classeA, Semaines(1, 4), 2);
  const uint32_t coursB = Cours();
  Lier(coursB, prof, Semaines(1, 4), 1);
  Lier(coursB, classeB, Semaines(1, 4), 2);
  const uint32_t avant = CoursPlace(25, 1, Domaine({2}));
  Lier(avant, prof, Domaine({2}));
  Lier(avant, classeB, Domaine({2}));

  TEvaluateurCours ev(racine.get(), {}, {});
  auto ctx = Contexte(ev, coursA);
  // With cFixe alone, the evaluated course's own entry to be placed does not appear, and only
  // placed courses remain in the results.
  Declarer(*ctx, {D::cFixe});
  ev.ChercherCousinages(ctx.get());
  ASSERT_EQ(Cousinages(Evaluee(*ctx, prof)), (std::vector<Vu>{{D::cFixe, avant, Domaine({2})}}));

  // A course placed after the search: only the rebuilt resources see it.
  const uint32_t apres = CoursPlace(45, 1, Domaine({3}));
  Lier(apres, prof, Domaine({3}));
  Lier(apres, classeB, Domaine({3}));
  // The predicate accepts each resource offered, so nothing is turned down as a twin by the test
  // itself.
  ctx->Rebrancher(coursB, [](TRessourceEvaluee*) { return true; });
  for (TRessourceEvalueeKC* e : ctx->FRessourcesEvaluees) e->AjouterDependancesCousinages({D::cFixe});
  ev.ChercherCousinages(ctx.get());
  // The later course is attached to the teacher too, yet stays absent: the teacher's cousinages
  // were handed over as they were, not searched again.
  EXPECT_EQ(Cousinages(Evaluee(*ctx, prof)), (std::vector<Vu>{{D::cFixe, avant, Domaine({2})}}));
  EXPECT_EQ(Cousinages(Evaluee(*ctx, classeB)),
            (std::vector<Vu>{{D::cFixe, avant, Domaine({2})}, {D::cFixe, apres, Domaine({3})}}));
}

// Evaluated weeks that meet none of the potential weeks: the course still
// reaches itself, to be placed on the evaluated weeks.
TEST_F(EvaluateurCoursRacine, EvaluatedWeeksOutsideThePotentialOnes) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t c = Cours();
  ModifierCours(c, [](TypeCours& k) {
    k.Etat = TypeEtatCours::APoser;
    // Weeks 20-22 and the evaluated weeks 1-10 have nothing in common. The expected entry carries
    // the evaluated weeks, not the potential ones.
    k.DomainePotentiel = Semaines(20, 22);
    k.Duree = 1;
  });
  Lier(c, prof, Semaines(20, 22));
  TEvaluateurCours ev(racine.get(), {}, {});
  auto ctx = Contexte(ev, c, Semaines(1, 10));
  Declarer(*ctx, kToutes);
  ev.ChercherCousinages(ctx.get());
  EXPECT_EQ(Cousinages(Evaluee(*ctx, prof)), (std::vector<Vu>{{D::cSynchroneSelf, 0, Semaines(1, 10)}}));
}

// --- Direct obstructions

TEST_F(EvaluateurCoursRacine, GenantsDirects) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t c = Cours();
  ModifierCours(c, [](TypeCours& k) {
    k.Etat = TypeEtatCours::APoser;
    k.DomainePotentiel = Semaines(1, 4);
    // Two slots long: started at 24 the course also covers 25, where x stands, whereas at 40 it
    // covers 40 and 41, both free.
    k.Duree = 2;
  });
  Lier(c, prof, Semaines(1, 4));
  // Week 8 is outside the weeks 1-4 asked for, so the expected obstruction keeps only 2 and 3.
  const uint32_t x = CoursPlace(25, 1, Domaine({2, 3, 8}));
  Lier(x, prof, Domaine({2, 3, 8}));
  struct Cas {
    const char* Nom;
    int32_t Place;
    TypeNumerosEtDomaines Attendus;
  };
  const Cas cas[] = {
      {"a free place", 40, {}},
      {"the cousin's place", 25, {{x, Domaine({2, 3}), 0}}},
      {"the cousin in the course's second slot", 24, {{x, Domaine({2, 3}), 0}}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const TypeNumerosEtDomaines g =
        TEvaluateurCours::GetGenantsDirects(racine.get(), c, Semaines(1, 4), k.Place, TypeDomaine(), {});
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(g.size(), k.Attendus.size());
    for (size_t i = 0; i < g.size(); ++i) {
      // The course number and the weeks are what is compared; the third value of an expected entry
      // takes no part.
      EXPECT_EQ(g[i].Numero, k.Attendus[i].Numero);
      EXPECT_EQ(g[i].Domaine, k.Attendus[i].Domaine);
    }
  }
}


// --- The evaluation steps

namespace {

// Applies when its resource received placed cousins: the cousin search must
// run after the generation (which declares the dependence) and before the
// application.
class TContrainteSiCousins : public TContrainteRessource {
 public:
  using TContrainteRessource::TContrainteRessource;
  // The answer decides whether the constraint is kept. Run before the search, it would find no
  // cousinage and return false for each resource.
  bool Appliquer() override { return !FRessource->GetCousinages(D::cFixe).empty(); }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) override {}
};

// Makes one constraint per evaluated resource and declares cFixe on that resource, which is what
// lets the later search fill it.
TypeListeContraintes GenererSiCousins(TContexteEval* AContexte) {
  TypeListeContraintes l;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    r->AjouterDependancesCousinages({D::cFixe});
    l.push_back(std::make_unique<TContrainteSiCousins>(AContexte, r));
  }
  return l;
}

const TMetaContrainte kMetaSiCousins{"SiCousins", &GenererSiCousins};

}  // namespace

TEST_F(EvaluateurCoursRacine, StepsGenerateSearchThenApply) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t c = Cours();
  ModifierCours(c, [](TypeCours& k) {
    k.DomainePotentiel = Semaines(1, 4);
    k.Duree = 3;
  });
  Lier(c, prof, Semaines(1, 4), 1);
  Lier(c, classe, Semaines(1, 4), 2);
  // Attached to the teacher only, so the class receives no placed cousin and its constraint
  // returns false.
  const uint32_t x = CoursPlace(25, 1, Domaine({2}));
  Lier(x, prof, Domaine({2}));

  struct Cas {
    const char* Nom;
    TypeOptionsContrainteKC Options;
    TypeHoraire Duree;
    bool Valeurs;
    TypeHoraire DureeEvaluee;
  };
  // A duration of 0 stands for the course's own, here 3; any other value given, such as 2,
  // replaces it.
  const Cas cas[] = {
      {"no option, the course's duration", {}, 0, false, 3},
      {"place values, a duration given", {O::oeAvecValeursPlaces}, 2, true, 2},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TEvaluateurCours ev(racine.get(), {&kMetaSiCousins}, k.Options);
    // Built anew for each case because CreerEvaluation takes it over.
    auto master = std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 10),
                                                      PonderationsParDefaut);
    std::unique_ptr<TEvaluation> v = ev.CreerEvaluation(c, std::move(master), k.Duree, TypeDomaine());
    ASSERT_NE(dynamic_cast<TEvaluationCours*>(v.get()), nullptr);
    EXPECT_EQ(v->Contexte()->FDureeEvaluee, k.DureeEvaluee);
    // The place values option set on the evaluator must reach the master context, although that
    // context was created without it.
    EXPECT_EQ(v->Contexte()->ContexteMaster()->FEvaluerValeursPlaces, k.Valeurs);
    // The teacher's constraint applies, the class's is dropped.
    ASSERT_EQ(v->NbContraintesAppliquees(), 1);
    // The cast holds because the only registered kind produces TContrainteSiCousins, which derives
    // from TContrainteRessource. The count checked just above makes index 0 valid.
    auto* r = static_cast<TContrainteRessource*>(v->ContrainteAppliquee(0))->FRessource;
    EXPECT_EQ(static_cast<TRessourceEvalueeKC*>(r)->FNumero, prof);
  }
}

TEST_F(EvaluateurCoursRacine, MissingCourseRaises) {
  TEvaluateurCours ev(racine.get(), {&kMetaSiCousins}, {});
  auto master = std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 10),
                                                    PonderationsParDefaut);
  // This test creates no course, so the number 9999 matches nothing, and the evaluator must throw
  // rather than return an empty evaluation.
  EXPECT_THROW(ev.CreerEvaluation(9999, std::move(master), 0, TypeDomaine()), EExceptionArticleInexistant);
}

}  // namespace essai_evaluateur_cours
