// The course contexts: the evaluated resources of a course (room groups
// gathering their rooms), the temporary placements of a request, the weeks
// on which two resources hinder each other, the making of cousinages and
// the re-targeting of a context to the next course.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/Cours.h"
#include "placement/ContexteEvalCours.h"
#include "tests/model/BaseEssai.h"

using namespace kc;

namespace essai_contexte_eval_cours {

using D = TypeDependanceCousinage;
using G = TypeGenreRessource;
using ::essai::Domaine;
using ::essai::Semaines;

// The test base's grid: Monday to Friday, 20 places a day.
constexpr int32_t kNbJours = 5;
// A place is the day times kNbHoraires plus the slot, both from 0: place 23 is day 1, slot 3. The
// grid holds places 0 to 99, so 100 is the first one outside it.
constexpr int32_t kNbHoraires = 20;

// Fixture joining the test base, which creates resources, courses and relations, to builders of
// the contexts under test. A test first fills the base and then builds a context, because the
// evaluated resources are already there once the context is constructed.
struct ContexteEvalCours : ::testing::Test, essai::TBaseEssai {
  // Returns a bare pointer from new. The tests that use a master alone put it in a unique_ptr at
  // once; Contexte hands it to the TContexteEvalCours constructor instead.
  TContexteMasterKC* NouveauMaster(TypeDomaine semaines = Semaines(1, 52)) {
    return new TContexteMasterKC(racine.get(), kNbJours, kNbHoraires, semaines, TypePonderationsCalculateur{});
  }
  // Each call makes its own master, so temporary placements made through one context cannot show
  // up in another.
  std::unique_ptr<TContexteEvalCours> Contexte(uint32_t numeroCours, TypeDomaine semaines = Semaines(1, 52)) {
    return std::make_unique<TContexteEvalCours>(NouveauMaster(semaines), numeroCours, 2, TypeDomaine());
  }
  // A TD or an option in a partition of the class.
  uint32_t PartieDe(uint32_t classe, G genre, const std::string& nom) {
    const uint32_t partie = Ressource(genre, nom);
    // The partition takes its name from the part, and each call makes a new one: two TDs of a
    // class built here therefore sit in different partitions.
    DansPartition(partie, Partition(classe, "Partition " + nom));
    return partie;
  }
  // Gives null when the course does not hold the resource, so callers assert the result before
  // using it.
  static TRessourceEvalueeKC* Evaluee(TContexteEvalCours& c, uint32_t ressource) {
    for (TRessourceEvalueeKC* e : c.FRessourcesEvaluees)
      if (e->FNumero == ressource) return e;
    return nullptr;
  }
};

// --- Evaluated resources

TEST_F(ContexteEvalCours, SalleDUnGroupeSeuleDonneLaSalleEtLeGroupe) {
  const uint32_t salle = Ressource(G::Salle, "S1");
  const uint32_t groupe = GroupeDeSalles("Bâtiment", 2);
  Relier(groupe, salle);
  // The room is also linked to itself. This link must not add an evaluated resource: the size
  // checked below stays at 2, the room and its group.
  Relier(salle, salle);
  const uint32_t c = Cours();
  const uint32_t rel = Lier(c, salle, Domaine({2, 3}));
  auto ctx = Contexte(c);
  // A fatal assertion, because the next lines index both elements.
  ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 2u);
  TRessourceEvalueeKC* s = ctx->FRessourcesEvaluees[0];
  TRessourceEvalueeKC* g = ctx->FRessourcesEvaluees[1];
  EXPECT_EQ(s->FNumero, salle);
  EXPECT_EQ(s->FDomainePresence, Domaine({2, 3}));
  // The room is on the course by its own relation, so nothing reaches it by echo. The group has no
  // relation of its own here, so its whole presence, weeks 2 and 3, is an echo of the room.
  EXPECT_EQ(s->FDomainePresenceParEcho, TypeDomaine());
  EXPECT_EQ(s->FRelationsAssociees, std::vector<uint32_t>{rel});
  EXPECT_EQ(g->FNumero, groupe);
  EXPECT_EQ(g->FDomainePresence, Domaine({2, 3}));
  EXPECT_EQ(g->FDomainePresenceParEcho, Domaine({2, 3}));
  EXPECT_EQ(g->FRelationsAssociees, std::vector<uint32_t>{rel});
  // The list starts with the group itself, followed by its rooms.
  EXPECT_EQ(g->SallesReportGroupe(), (std::vector<TRessourceEvalueeKC*>{g, s}));
  EXPECT_EQ(ctx->RessourcesEvaluees(), (std::vector<TRessourceEvaluee*>{s, g}));
}

TEST_F(ContexteEvalCours, GroupeDirectEtUneDeSesSalles) {
  const uint32_t salle = Ressource(G::Salle, "S1");
  const uint32_t groupe = GroupeDeSalles("Bâtiment", 3);
  Relier(groupe, salle);
  const uint32_t c = Cours();
  // The two relations overlap on week 2. The group's presence is the union {1, 2, 3, 4}, but its
  // echo is only {3, 4}: week 2 comes from the room too, yet the group already holds it directly.
  const uint32_t relGroupe = Lier(c, groupe, Domaine({1, 2}), 1);
  const uint32_t relSalle = Lier(c, salle, Domaine({2, 3, 4}), 2);
  auto ctx = Contexte(c);
  ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 2u);
  // The room comes first although the group was linked to the course before it.
  TRessourceEvalueeKC* s = ctx->FRessourcesEvaluees[0];
  TRessourceEvalueeKC* g = ctx->FRessourcesEvaluees[1];
  EXPECT_EQ(s->FNumero, salle);
  EXPECT_EQ(s->FDomainePresence, Domaine({2, 3, 4}));
  EXPECT_EQ(g->FNumero, groupe);
  EXPECT_EQ(g->FDomainePresence, Domaine({1, 2, 3, 4}));
  EXPECT_EQ(g->FDomainePresenceParEcho, Domaine({3, 4}));
  // In the order the base gives the course's relations.
  const std::vector<uint32_t> ordre = relations->GetRelationsDuCours(c);
  ASSERT_EQ(ordre.size(), 2u);
  EXPECT_EQ(g->FRelationsAssociees, ordre);
  EXPECT_EQ(s->FRelationsAssociees, std::vector<uint32_t>{relSalle});
  EXPECT_NE(relGroupe, relSalle);
  EXPECT_EQ(g->SallesReportGroupe(), (std::vector<TRessourceEvalueeKC*>{g, s}));
}

TEST_F(ContexteEvalCours, RegroupementsEtSallesHorsGroupe) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t regroupement = Ressource(G::Groupe, "Tous");
  const uint32_t salle = Ressource(G::Salle, "Seule");
  Relier(salle, salle);
  const uint32_t c = Cours();
  const uint32_t relProf = Lier(c, prof, Domaine({1}), 1);
  Lier(c, regroupement, Domaine({1}), 2);
  const uint32_t relSalle = Lier(c, salle, Domaine({1}), 3);
  auto ctx = Contexte(c);
  // Three relations but two evaluated resources: the grouping is left out, while a room that
  // belongs to no group is kept.
  ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 2u);
  EXPECT_EQ(ctx->FRessourcesEvaluees[0]->FNumero, prof);
  EXPECT_EQ(ctx->FRessourcesEvaluees[0]->FRelationsAssociees, std::vector<uint32_t>{relProf});
  EXPECT_EQ(ctx->FRessourcesEvaluees[1]->FNumero, salle);
  EXPECT_EQ(ctx->FRessourcesEvaluees[1]->FRelationsAssociees, std::vector<uint32_t>{relSalle});
  EXPECT_TRUE(ctx->FRessourcesEvaluees[1]->SallesReportGroupe().empty());
  // The grouping was never looked up.
  EXPECT_EQ(ctx->FAllocateurRessources->NbElemsAlloues(), 2);
  // A resource left out of the evaluation can still be asked for; it is then allocated on demand,
  // which takes the count from 2 to 3.
  EXPECT_EQ(ctx->GetRessourceKC(regroupement)->FNumero, regroupement);
  EXPECT_EQ(ctx->FAllocateurRessources->NbElemsAlloues(), 3);
}

TEST_F(ContexteEvalCours, CoursAbsentLeve) {
  // An unknown course makes the construction itself throw, so no context without a course is ever
  // returned.
  EXPECT_THROW(Contexte(9999), Exception);
}

// --- Resources looked up

TEST_F(ContexteEvalCours, RessourceAbsenteNeGardeRien) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t autre = Ressource(G::Professeur, "Durand");
  const uint32_t c = Cours();
  Lier(c, prof, Domaine({1}));
  auto ctx = Contexte(c);
  TRessourceKC* r = ctx->GetRessourceKC(prof);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ctx->FCacheRessource, r);
  const int32_t alloues = ctx->FAllocateurRessources->NbElemsAlloues();
  // A failed lookup gives null and leaves no trace: the cache still points to the last resource
  // found, and neither the allocator nor FRessourcesKC grows.
  EXPECT_EQ(ctx->GetRessourceKC(9999), nullptr);
  EXPECT_EQ(ctx->FCacheRessource, r);
  EXPECT_EQ(ctx->FAllocateurRessources->NbElemsAlloues(), alloues);
  EXPECT_EQ(ctx->FRessourcesKC.size(), 1u);
  // Looked up once each, whichever comes last.
  TRessourceKC* a = ctx->GetRessourceKC(autre);
  EXPECT_EQ(a->FContenu.Nom, "Durand");
  // The cache holds a single resource, so asking for the two teachers in turn cannot be answered
  // by it alone. The same pointers must come back, with one allocation in all for the second
  // teacher.
  EXPECT_EQ(ctx->GetRessourceKC(prof), r);
  EXPECT_EQ(ctx->GetRessourceKC(autre), a);
  EXPECT_EQ(ctx->FAllocateurRessources->NbElemsAlloues(), alloues + 1);
}

TEST_F(ContexteEvalCours, DomaineRessource) {
  // The course covers weeks 3 to 8 and the master weeks 1 to 6. Weeks 1 and 2 are outside the
  // course and are kept whatever the argument; within 3 to 6 the argument decides, so {4, 7} keeps
  // 4, and 7 falls beyond the master's weeks.
  const uint32_t c = CoursPlace(0, 2, Semaines(3, 8));
  auto ctx = Contexte(c, Semaines(1, 6));
  // Outside the potential weeks {1, 2}, and of the potential ones only 4.
  EXPECT_EQ(ctx->GetDomaineRessource(Domaine({4, 7})), Domaine({1, 2, 4}));
  EXPECT_EQ(ctx->GetDomaineRessource(TypeDomaine()), Domaine({1, 2}));
}

// --- Temporary placements

TEST_F(ContexteEvalCours, DeposerSansRienAFaireNeCreeRien) {
  const uint32_t c = CoursPlace(23, 2, Semaines(1, 6));
  const std::vector<uint32_t> cours{c};
  std::unique_ptr<TContexteMasterKC> m(NouveauMaster());
  // Either an empty list of courses or an empty set of weeks makes the call do nothing, so the
  // pointer to the store stays null. Only the third call, with both given, creates it.
  m->Deposer({}, Domaine({2}));
  m->Deposer(cours, TypeDomaine());
  EXPECT_EQ(m->PlacementsTmp(), nullptr);
  EXPECT_FALSE(m->FControlerPlacementsTmp);
  m->Deposer(cours, Domaine({2}));
  ASSERT_NE(m->PlacementsTmp(), nullptr);
  EXPECT_TRUE(m->FControlerPlacementsTmp);
}

TEST_F(ContexteEvalCours, PlacementsDUnCoursEnPartieDepose) {
  const uint32_t place = 23;
  const uint32_t pose = CoursPlace(static_cast<int32_t>(place), 2, Semaines(1, 6));
  // The first place beyond the grid, 5 * 20 = 100, for a course that is still to be placed.
  const uint32_t aPoser = CoursPlace(static_cast<int32_t>(kNbJours * kNbHoraires), 2, Semaines(1, 6),
                                     TypeEtatCours::APoser);
  const uint32_t autre = CoursPlace(40, 2, Semaines(1, 6));
  std::unique_ptr<TContexteMasterKC> m(NouveauMaster());
  const std::vector<uint32_t> deposes{pose, aPoser};
  // Successive calls add up: the first course loses week 2 and then week 3, while the course to be
  // placed is given for week 2 only.
  m->Deposer(deposes, Domaine({2}));
  m->Deposer(std::vector<uint32_t>{pose}, Domaine({3}));
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    TypeDomaine Demande;
    TypeNumerosEtDomaines Places;
    TypeDomaine NonPlace;
  };
  // Weeks 1 to 4 asked of the first course give place 23 on {1, 4} and {2, 3} unplaced. Only the
  // asked weeks are reported, so {5, 6} mentions no removed week. The course to be placed has all
  // its asked weeks unplaced, not just week 2, and the last course keeps place 40 although a store
  // now exists.
  const Cas cas[] = {
      {"pose et depose en partie", pose, Semaines(1, 4), {{place, Domaine({1, 4}), 0}}, Domaine({2, 3})},
      {"pose, semaines non deposees", pose, Domaine({5, 6}), {{place, Domaine({5, 6}), 0}}, TypeDomaine()},
      {"pose, semaines deposees seules", pose, Domaine({3}), {}, Domaine({3})},
      {"a poser: ses semaines potentielles", aPoser, Semaines(1, 4), {}, Semaines(1, 4)},
      {"jamais depose", autre, Semaines(1, 4), {{40, Semaines(1, 4), 0}}, TypeDomaine()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Starts from a week that no row expects, so the check fails if GetPlacements adds to the
    // output instead of replacing it.
    TypeDomaine nonPlace = Domaine({52});
    EXPECT_EQ(m->GetPlacements(c.Cours, c.Demande, nonPlace), c.Places);
    EXPECT_EQ(nonPlace, c.NonPlace);
  }
}

TEST_F(ContexteEvalCours, PlacesExplicitesEtPseudoPlace) {
  TPlacementsTemporaires p;
  TAssociationCardinalDomaine* a = p.FPlacementsParCours->GetOuCreer(7);
  EXPECT_EQ(p.FPlacementsParCours->GetOuCreer(7), a);
  EXPECT_EQ(p.FPlacementsParCours->Get(8), nullptr);
  a->AjouterDomaine(30, Domaine({1, 2}));
  a->AjouterDomaine(12, Domaine({5}));
  const std::vector<uint32_t> cours{7};
  // Taking away weeks 2 and 5 reduces place 30 from {1, 2} to {1} and empties place 12. The
  // removed weeks are not lost: they move to the pseudo place kPlaceNonPlaceeTmp.
  p.Deposer(cours, Domaine({2, 5}));
  TypeDomaine nonPlace, tmp;
  // The place 12 lost its only week; ADomaine filters nothing.
  EXPECT_EQ(p.GetPlacementsExplicites(7, Domaine({40}), nonPlace, tmp), (TypeNumerosEtDomaines{{30, Domaine({1}), 0}}));
  EXPECT_EQ(nonPlace, Domaine({2, 5}));
  // The second output gathers the weeks known to the store for this course, placed or not: {1}
  // with {2, 5}.
  EXPECT_EQ(tmp, Domaine({1, 2, 5}));
  EXPECT_EQ(a->GetValeur(TPlacementsParCours::kPlaceNonPlaceeTmp), Domaine({2, 5}));
  // Both outputs still hold the previous results here, and a course without an entry must clear
  // them.
  EXPECT_TRUE(p.GetPlacementsExplicites(8, Semaines(1, 52), nonPlace, tmp).empty());
  EXPECT_EQ(nonPlace, TypeDomaine());
  EXPECT_EQ(tmp, TypeDomaine());
}

TEST_F(ContexteEvalCours, PlacementsTemporairesDonnesNonPossedes) {
  const uint32_t c = CoursPlace(23, 2, Semaines(1, 6));
  // Declared outside the block so that it outlives the master, which only borrows it.
  TPlacementsTemporaires externes;
  {
    std::unique_ptr<TContexteMasterKC> m(NouveauMaster());
    m->Deposer(std::vector<uint32_t>{c}, Domaine({1}));  // owned, freed by the next setting
    m->SetPlacementsTmp(&externes);
    // The flag is true for a store the master created itself and false for one it was given. If it
    // stayed true here, the master would claim a store that belongs to the test.
    EXPECT_FALSE(m->FControlerPlacementsTmp);
    m->Deposer(std::vector<uint32_t>{c}, Domaine({2}));
    EXPECT_EQ(m->PlacementsTmp(), &externes);
  }
  // The master context is gone, the store given stays with its owner.
  TypeDomaine nonPlace, tmp;
  // Only week 2 is found: week 1 was removed in the earlier store, whose content is not carried
  // over to the one given.
  externes.GetPlacementsExplicites(c, Semaines(1, 52), nonPlace, tmp);
  EXPECT_EQ(nonPlace, Domaine({2}));
}

// --- Links between resources

TEST_F(ContexteEvalCours, LienEntreRessourcesSansCache) {
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t autreClasse = Ressource(G::Classe, "6B");
  const uint32_t td = PartieDe(classe, G::TD, "TD1");
  const uint32_t td2 = PartieDe(classe, G::TD, "TD2");
  const uint32_t option = PartieDe(classe, G::Option, "Latin");
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  std::unique_ptr<TContexteMasterKC> m(NouveauMaster());
  EXPECT_EQ(m->FCacheLiens, nullptr);
  struct Cas {
    uint32_t A, B;
    bool Lien;
  };
  // Links go both ways between a class and its parts, and a resource is linked to itself. Two
  // parts of one class are not linked merely by sharing it. Without a cache, DomaineLien is all or
  // nothing: the four weeks asked, or none.
  const Cas cas[] = {
      {prof, prof, true},   {classe, td, true},    {td, classe, true},        {option, classe, true},
      {td, td2, false},     {td, option, false},   {classe, autreClasse, false}, {prof, classe, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.A) + " " + std::to_string(c.B));
    EXPECT_EQ(m->IlExisteLien(c.A, c.B), c.Lien);
    EXPECT_EQ(m->DomaineLien(c.A, 0, c.B, 1, Semaines(1, 4), {}), c.Lien ? Semaines(1, 4) : TypeDomaine());
  }
}

// Days of the grid count from 0: a student who joins the other class on the
// Thursday of week 10 links the two classes from that Thursday (grid day 3).
TEST_F(ContexteEvalCours, SontLieesParUnEleveCommunAuJourDeLaGrille) {
  const uint32_t a = Ressource(G::Classe, "6A");
  const uint32_t b = Ressource(G::Classe, "6B");
  const uint32_t ana = Eleve("Ana");
  Membre(ana, a);
  // Ana stays in the first class and joins the second on day 3, so both memberships hold from then
  // on.
  Membre(ana, b, JourSemaine(10, 3));
  std::unique_ptr<TContexteMasterKC> m(NouveauMaster());
  EXPECT_FALSE(m->SontLiees(a, 2, 10, b, 2, 10));
  EXPECT_TRUE(m->SontLiees(a, 3, 10, b, 3, 10));
  // Each day goes with the class named before it. Ana is in the first class on Monday and in the
  // second on Friday, hence a link; with the days swapped she is not yet in the second class on
  // Monday, hence none.
  EXPECT_TRUE(m->SontLiees(a, 0, 10, b, 4, 10));
  EXPECT_FALSE(m->SontLiees(a, 4, 10, b, 0, 10));
}

// --- Cousinages

TEST_F(ContexteEvalCours, CousinageParJourSelonLaRessourceEtLaDependance) {
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t autreClasse = Ressource(G::Classe, "6B");
  const uint32_t td = PartieDe(classe, G::TD, "TD1");
  const uint32_t option = PartieDe(classe, G::Option, "Latin");
  const uint32_t tdAutre = PartieDe(autreClasse, G::TD, "TD B");
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t prof2 = Ressource(G::Professeur, "Durand");
  const uint32_t evalue = Cours();
  // Only these four can be evaluated. The other class, its TD and the second teacher are not on
  // the course and serve as cousins only.
  for (uint32_t r : {classe, td, option, prof}) Lier(evalue, r, Semaines(1, 4));
  // The cousin course on Tuesday (day 1), slot 3.
  const int32_t placeCousin = 1 * kNbHoraires + 3;
  const uint32_t cousin = CoursPlace(placeCousin, 2, Semaines(1, 4));
  const TypeCours contenuCousin = *cours->Donnees(cousin);
  // A copy that keeps place 23 and changes the state alone: the state is enough to give
  // coordinates outside the grid.
  TypeCours nonPlace = contenuCousin;
  nonPlace.Etat = TypeEtatCours::APoser;
  // The link holds from Monday of week 1 to Tuesday of week 3: on Monday and
  // Tuesday of weeks 1 to 3, on the other days of weeks 1 and 2.
  const TIntervalDatetimeDynArray intervalles{CreerIntervalDateTime(JourSemaine(1, 0), JourSemaine(3, 1))};
  const TypeDomaine s13 = Semaines(1, 3), s12 = Semaines(1, 2), tout = Semaines(1, 4);
  // One entry per grid day, Monday first. The cousin is on Tuesday, so its same-day weeks are the
  // second entry, weeks 1 to 3.
  const std::vector<TypeDomaine> parIntervalles{s13, s13, s12, s12, s12};
  const std::vector<TypeDomaine> toutParJour(kNbJours, tout);

  struct Cas {
    const char* Nom;
    uint32_t Evaluee, Cousine;
    D Dependance;
    bool Place;
    std::vector<TypeDomaine> ParJour;
    TypeDomaine MemeJour;
  };
  // The intervals count only for a class or a part facing another class or its part, with a
  // dependence tied to a day. A part under its own class, or a class facing itself, gets all the
  // weeks on each day. For a teacher, a synchronous dependence or an unplaced cousin there is no
  // list by day, and the same-day weeks are all those given.
  const std::vector<Cas> cas = {
      {"classe, autre classe", classe, autreClasse, D::cFixe, true, parIntervalles, s13},
      {"TD, autre TD hors domaine", td, tdAutre, D::cHorsDomaine, true, parIntervalles, s13},
      {"option, autre classe", option, autreClasse, D::cFixe, true, parIntervalles, s13},
      {"TD sous sa classe", td, classe, D::cFixe, true, toutParJour, tout},
      {"classe elle-meme", classe, classe, D::cFixe, true, toutParJour, tout},
      {"professeur", prof, prof2, D::cFixe, true, {}, tout},
      {"classe, synchrone", classe, autreClasse, D::cSynchrone, true, {}, tout},
      {"classe, non place", classe, autreClasse, D::cNonPlace, false, {}, tout},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new context for each row, so that the allocator count checked at the end concerns one
    // cousinage only.
    auto ctx = Contexte(evalue);
    TRessourceEvalueeKC* e = Evaluee(*ctx, c.Evaluee);
    ASSERT_NE(e, nullptr);
    // The dependence must be declared before CreerCousinage, which otherwise returns null.
    e->AjouterDependancesCousinages({c.Dependance});
    TRessourceKC* r = ctx->GetRessourceKC(c.Cousine);
    TCousinageKC* k = ctx->CreerCousinage(e, r, 77, cousin, tout, intervalles, c.Place ? contenuCousin : nonPlace,
                                          c.Dependance);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->CoordCousin, c.Place ? CoordGrille(1, 3) : CoordHorsGrille());
    EXPECT_EQ(k->DomaineCousinageParJour, c.ParJour);
    EXPECT_EQ(k->DomaineCousinageMemeJour, c.MemeJour);
    EXPECT_EQ(k->DomaineCousinageTousJours, tout);
    EXPECT_EQ(k->FNumeroRelation, 77u);
    EXPECT_EQ(k->FNumeroCousin, cousin);
    EXPECT_EQ(k->RessourceEvalueeKC(), e);
    EXPECT_EQ(k->RessourceCousineKC(), r);
    EXPECT_EQ(e->GetCousinages(c.Dependance), TCousinages{k});
    EXPECT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 1);
  }
}

TEST_F(ContexteEvalCours, CousinageSansSemaineOuRefuseNeGardeRien) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t evalue = Cours();
  Lier(evalue, prof, Semaines(1, 4));
  const uint32_t cousin = CoursPlace(3, 2, Semaines(1, 4));
  const TypeCours contenu = *cours->Donnees(cousin);
  auto ctx = Contexte(evalue);
  TRessourceEvalueeKC* e = ctx->FRessourcesEvaluees.at(0);
  TRessourceKC* r = ctx->GetRessourceKC(prof);
  e->AjouterDependancesCousinages({D::cFixe});
  // Without any week there is nothing to link: the result is null and no allocated object remains.
  EXPECT_EQ(ctx->CreerCousinage(e, r, 0, cousin, TypeDomaine(), {}, contenu, D::cFixe), nullptr);
  EXPECT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 0);
  // A dependence the resource's constraints did not declare.
  EXPECT_EQ(ctx->CreerCousinage(e, r, 0, cousin, Domaine({1}), {}, contenu, D::cNonPlace), nullptr);
  EXPECT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 0);
  // A declared dependence does not count as having cousinages; only one that was actually attached
  // would.
  EXPECT_FALSE(e->DejaAvecCousinages());
}

// --- Re-targeting

TEST_F(ContexteEvalCours, RebrancherGardeLesCousinagesDesJumelles) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t classeA = Ressource(G::Classe, "6A");
  const uint32_t classeB = Ressource(G::Classe, "6B");
  const uint32_t coursA = Cours();
  Lier(coursA, prof, Semaines(1, 4), 1);
  Lier(coursA, classeA, Semaines(1, 4), 2);
  const uint32_t coursB = Cours();
  Lier(coursB, prof, Semaines(1, 4), 1);
  Lier(coursB, classeB, Semaines(1, 4), 2);
  const uint32_t coursC = Cours();  // the teacher on other weeks
  Lier(coursC, prof, Semaines(1, 3), 1);
  Lier(coursC, classeB, Semaines(1, 4), 2);
  const uint32_t cousin = CoursPlace(3, 2, Semaines(1, 4));
  const TypeCours contenu = *cours->Donnees(cousin);

  struct Cas {
    const char* Nom;
    uint32_t Vers;
    bool Filtre;
    bool ProfGarde;
  };
  // The first row shows what is kept: same resource, same weeks, accepted by the filter. Each of
  // the others breaks one condition; in the last, the teacher is on weeks 1 to 3 instead of 1 to
  // 4, and that single week is enough to drop the cousinages.
  const Cas cas[] = {
      {"meme professeur, memes semaines", coursB, true, true},
      {"filtre qui ne garde rien", coursB, false, false},
      {"professeur sur d'autres semaines", coursC, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto ctx = Contexte(coursA);
    std::vector<TCousinageKC*> duProf;
    for (TRessourceEvalueeKC* e : ctx->FRessourcesEvaluees) {
      e->AjouterDependancesCousinages({D::cFixe});
      for (int i = 0; i < 2; ++i) {
        // Two cousinages for each of the two resources make four, and the teacher's pointers are
        // kept to recognise them after the change of course.
        TCousinageKC* k =
            ctx->CreerCousinage(e, ctx->GetRessourceKC(e->FNumero), 0, cousin, Domaine({1}), {}, contenu, D::cFixe);
        ASSERT_NE(k, nullptr);
        if (e->FNumero == prof) duProf.push_back(k);
      }
    }
    ASSERT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 4);
    // Fills the direct hindrances so that the test can see Rebrancher clear them, whatever the
    // filter answers.
    ctx->AjouterGenantDirect(CoordGrille(0, 0), cousin, Domaine({1}));
    ctx->Rebrancher(c.Vers, [&](TRessourceEvaluee*) { return c.Filtre; });
    EXPECT_TRUE(ctx->FEstRebranche);
    EXPECT_EQ(ctx->FCoursEvalue, c.Vers);
    EXPECT_EQ(ctx->FGenantsDirects, nullptr);
    // Two and not four: the evaluated resources of the former course are given back when those of
    // the new one are made.
    EXPECT_EQ(ctx->FAllocateurRessourcesEvaluees->NbElemsAlloues(), 2);
    TRessourceEvalueeKC* p = Evaluee(*ctx, prof);
    ASSERT_NE(p, nullptr);
    if (c.ProfGarde) {
      // The filter accepts everything in this row, yet the first class's two cousinages go,
      // because that class is not on the new course.
      EXPECT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 2);
      EXPECT_EQ(p->GetCousinages(D::cFixe), (TCousinages{duProf[0], duProf[1]}));
      // The kept cousinages are the same objects in the same order, but their back pointer must
      // now lead to the new course's evaluated teacher; the former one no longer belongs to the
      // context.
      for (TCousinageKC* k : duProf) EXPECT_EQ(k->RessourceEvaluee, p);
    } else {
      EXPECT_EQ(ctx->FAllocateurCousinages->NbElemsAlloues(), 0);
      EXPECT_FALSE(p->DejaAvecCousinages());
    }
    // The second class is new to the context, so it starts without cousinages even when the
    // teacher keeps his.
    for (TRessourceEvalueeKC* e : ctx->FRessourcesEvaluees)
      if (e != p) EXPECT_FALSE(e->DejaAvecCousinages());
  }
}

TEST_F(ContexteEvalCours, RebrancherVersUnCoursAbsentLaisseLeContexte) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t coursA = Cours();
  Lier(coursA, prof, Semaines(1, 4));
  auto ctx = Contexte(coursA);
  TRessourceEvalueeKC* avant = ctx->FRessourcesEvaluees.at(0);
  // The missing course must be detected before anything is released. The context then still
  // describes the former course, with the very same evaluated resource object, and remains usable
  // after the exception.
  EXPECT_THROW(ctx->Rebrancher(9999, nullptr), Exception);
  EXPECT_EQ(ctx->FCoursEvalue, coursA);
  EXPECT_FALSE(ctx->FEstRebranche);
  EXPECT_EQ(ctx->FRessourcesEvaluees, std::vector<TRessourceEvalueeKC*>{avant});
  EXPECT_EQ(avant->FNumero, prof);
}

}  // namespace essai_contexte_eval_cours
