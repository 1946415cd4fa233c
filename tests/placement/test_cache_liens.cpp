/*
 * Checks the cache of links between resources: manual links, read from partition link records, and
 * automatic ones, drawn from the students two groups share. Each test starts from the same small
 * base of two classes and a cache created on it, puts questions about pairs, then changes the base
 * or the configuration and asks again. The cache learns of changed records through the base's
 * publisher, so a test pairs its own edits with the matching notifications, in the order before,
 * edit, after. Other tests compare the whole link table across a full computation, a rollback or a
 * commit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <thread>
#include <tuple>
#include <vector>

#include "model/PublisherBase.h"
#include "placement/CacheLiens.h"
#include "tests/model/BaseEssai.h"

namespace essai_cache_liens {

using namespace kc;
using ::essai::Domaine;

// (smaller, larger, automatic) of every link of the table, sorted.
using Lien = std::tuple<uint32_t, uint32_t, bool>;
// Reads the table as it stands, without putting a pair question to the cache first. Sorting makes
// the result independent of record numbers, and since false sorts before true, a pair's manual
// link comes before its automatic one.
std::vector<Lien> Liens(TCacheLiens& cache) {
  std::vector<Lien> r;
  TXiLiensCalcules* t = cache.XiLiensCalcules();
  for (uint32_t n : t->Numeros()) {
    const TypeLienCalcule* l = t->Donnees(n);
    r.emplace_back(l->NumeroRessource1, l->NumeroRessource2, l->EstLienAuto);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Two classes: A (links by students on) with TD a1, a2 and option oA; B
// with TD b1. Partition links a1-a2 and a1-b1. Students: s1 in a1 and b1,
// s2 in a1 and a2 until Friday of week 10, s3 in a2 and oA.
struct CacheLiens : ::testing::Test, essai::TBaseEssai {
  uint32_t A = 0, B = 0, a1 = 0, a2 = 0, oA = 0, b1 = 0, prof = 0, pA = 0;
  uint32_t s1 = 0, s2 = 0, s3 = 0;
  uint32_t lienA1A2 = 0, lienA1B1 = 0;
  // The base holds one cache at most; GetCacheLiens(racine.get()) finds this same object again.
  TCacheLiens* cache = nullptr;

  // The class relation and the partition are the group's only ties to its class; no membership or
  // link record is made here.
  uint32_t Groupe(uint32_t classe, TypeGenreRessource genre, const char* nom, uint32_t partition) {
    const uint32_t g = Ressource(genre, nom);
    Relier(classe, g);
    DansPartition(g, partition);
    return g;
  }
  // Stores the two numbers in the order given, so a record may hold the larger one first; the
  // cache's own table lists the smaller first.
  uint32_t LienPartie(uint32_t x, uint32_t y) {
    TypeLiensPartie l;
    liens->InitialiserArticle(l);
    l.NumeroRessource1 = x;
    l.NumeroRessource2 = y;
    return liens->Creer(l);
  }
  // What the network table tells the publisher around a change.
  void Notifier(TCustomXi* table, TypeOperation op, uint32_t article, void* arg = nullptr) {
    // Only sends the event: the caller edits the table itself, between the event before and the
    // event after.
    racine->Publisher()->NotifierTable(table, op, article, arg);
  }

  void SetUp() override {
    // Automatic links need student management; with it off, even the manual link between two
    // classes disappears.
    configuration.SetGestionParEleves(true);
    A = Ressource(G::Classe, "A");
    B = Ressource(G::Classe, "B");
    // Set on A alone, so a1 and a2 can get an automatic link from their shared student while B
    // keeps its initial setting.
    ModifierRessource(A, [](TypeRessource& r) { r.LiensSelonEleves = true; });
    pA = Partition(A, "Groupes");
    const uint32_t pB = Partition(B, "Groupes"), oPA = Partition(A, "");
    a1 = Groupe(A, G::TD, "A1", pA);
    a2 = Groupe(A, G::TD, "A2", pA);
    oA = Groupe(A, G::Option, "Latin", oPA);
    b1 = Groupe(B, G::TD, "B1", pB);
    prof = Ressource(G::Professeur, "Prof");
    s1 = Eleve("S1");
    s2 = Eleve("S2");
    s3 = Eleve("S3");
    Membre(s1, a1);
    Membre(s1, b1);
    // Both memberships of s2 end on the same day, which gives the automatic link a1-a2 a single
    // interval ending that day.
    Membre(s2, a1, TDateTime(), JourSemaine(10, 4));
    Membre(s2, a2, TDateTime(), JourSemaine(10, 4));
    Membre(s3, a2);
    Membre(s3, oA);
    lienA1A2 = LienPartie(a1, a2);
    // Recorded as b1 then a1, yet listed as a1, b1 by Liens.
    lienA1B1 = LienPartie(b1, a1);
    // Notifier is not called for the records made above, so the cache has to find them by reading
    // the tables.
    cache = TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
  }
};

TEST_F(CacheLiens, UnSeulCacheParBaseEtRetrouveDansLaBase) {
  EXPECT_EQ(GetCacheLiens(racine.get()), cache);
  // The refused second creation must leave the first cache registered, hence the same lookup
  // before and after.
  EXPECT_THROW(TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get()), Exception);
  EXPECT_EQ(GetCacheLiens(racine.get()), cache);
  EXPECT_EQ(GetCacheLiens(nullptr), nullptr);
}

// Arguments in either order, for every query about a pair.
TEST_F(CacheLiens, LaPaireDansLesDeuxOrdres) {
  struct Cas {
    uint32_t x, y;
    bool manuel, auto_, liees;
  };
  // A pair counts as linked when either kind of link exists. s3 belongs to both a2 and oA, and s1
  // to both a1 and b1, but neither shared student gives an automatic link here.
  const Cas cas[] = {
      {a1, a2, true, true, true},     // partition link and a shared student, same class
      {a1, b1, true, false, true},    // partition link; other classes off
      {a2, oA, false, false, false},  // an option gets no automatic link
      {a1, prof, false, false, false},
  };
  for (const Cas& c : cas)
    for (auto [x, y] : {std::pair{c.x, c.y}, std::pair{c.y, c.x}}) {
      SCOPED_TRACE(testing::Message() << x << "-" << y);
      EXPECT_EQ(cache->IlExisteUnLienManuelEntreLesRessources(x, y), c.manuel);
      EXPECT_EQ(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(x, y, DomainePlein), c.auto_);
      EXPECT_EQ(cache->LesRessourcesSuivantesSontLiees(x, y), c.liees);
      // A linked pair has at least one interval, an unlinked one has none.
      EXPECT_EQ(cache->GetIntervallesPartiesLiees(x, y).empty(), !c.liees);
      EXPECT_EQ(cache->DatesValiditeDuLienAuto(x, y).empty(), !c.auto_);
    }
}

TEST_F(CacheLiens, LienAutoJusquAuDernierJourDeSonIntervalle) {
  // s2 shares a1 and a2 until Friday of week 10.
  const TIntervalDatetimeDynArray dates = cache->DatesValiditeDuLienAuto(a2, a1);
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0].DateFin, JourSemaine(10, 4));
  struct Cas {
    TDateTime date;
    bool lie;
  };
  // Weeks count from 1 and days from 0, so Friday of week 10 is day 7 * 9 + 4 = 67. The end date
  // covers that whole day: 67.75 is still linked, Saturday is not.
  const Cas cas[] = {
      {temps.GetPremiereDate(), true},
      {JourSemaine(10, 4), true},
      {Jour(7 * 9 + 4, 0.75), true},  // the afternoon of the last day
      {JourSemaine(10, 5), false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(cache->IlExisteUnLienAutoEntreLesRessourcesALaDate(a1, a2, c.date), c.lie) << c.date.Valeur();
  EXPECT_TRUE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, a2, Domaine({10})));
  EXPECT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, a2, Domaine({11, 12})));
}

TEST_F(CacheLiens, RessourcesLieesDansEtHorsDiplome) {
  struct Cas {
    bool dans, hors;
    std::vector<uint32_t> attendu;
  };
  // Each flag restricts the list to one side, and with both false nothing is filtered: a2 shares
  // class A with a1, b1 belongs to B.
  const Cas cas[] = {
      {false, false, {a2, b1}},
      {true, false, {a2}},
      {false, true, {b1}},
  };
  for (const Cas& c : cas) {
    TypeEnsembleCardinal r;
    cache->ListeRessourcesLieesDeRessourceNumero(a1, c.dans, r, c.hors);
    EXPECT_EQ(r.Items(), c.attendu) << c.dans << c.hors;
  }
  // Each link meeting the intervals, cut to them: the manual link of a1-a2
  // does, its automatic link ended in week 10.
  const TIntervalDatetimeDynArray semaine12 = {{JourSemaine(12, 0), JourSemaine(12, 6)}};
  TypeListeCardinalArrayOfInterval l;
  cache->ListeRessourcesIntervallesDatesLiensDeRessource(a1, semaine12, true, false, l);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l[0].Numero, a2);
  EXPECT_EQ(l[0].Intervals, semaine12);
}

TEST_F(CacheLiens, SansGestionParElevesNiLienAutoNiLienManuelEntreClasses) {
  configuration.SetGestionParEleves(false);
  EXPECT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, a2, DomainePlein));
  EXPECT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, a2));
  EXPECT_FALSE(cache->IlExisteUnLienManuelEntreLesRessources(a1, b1));
  EXPECT_EQ(Liens(*cache), (std::vector<Lien>{{a1, a2, false}}));
}

TEST_F(CacheLiens, AutresClassesSelonLaConfiguration) {
  EXPECT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, b1, DomainePlein));
  // The pair has already been answered under the old setting, so the next answer must follow the
  // configuration without any notification from the test.
  configuration.SetLienSelonElevesAutresClasses(true);
  EXPECT_TRUE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, b1, DomainePlein));
}

TEST_F(CacheLiens, LienManuelSupprimeApresLaNotificationDeSuppression) {
  ASSERT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, b1));
  Notifier(liens, cNotifAvantSuppression, lienA1B1);
  liens->Supprimer(lienA1B1);
  EXPECT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, b1));  // until the notification after
  // The article number is 0 here and the record is already gone, so the link to drop must be known
  // from the notification before the deletion.
  Notifier(liens, cNotifApresSuppression, 0);
  EXPECT_FALSE(cache->IlExisteUnLienManuelEntreLesRessources(a1, b1));
  EXPECT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, a2));
}

TEST_F(CacheLiens, LiensManuelsDUneSuppressionParLot) {
  // These two questions put the links in the table first; otherwise their absence afterwards would
  // prove nothing.
  ASSERT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, b1));
  ASSERT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(a1, a2));
  const uint32_t numeros[] = {lienA1A2, lienA1B1};
  // The publisher receives the address of this span as an untyped pointer, so its type must be
  // exactly what the receiver expects and it must outlive the call.
  std::span<const uint32_t> lot(numeros);
  Notifier(liens, cNotifAvantSuppressionBatch, 0, &lot);
  // The manual links go at the notification before the batch, while their records still exist. The
  // automatic link a1-a2 rests on s2's memberships and stays.
  EXPECT_EQ(Liens(*cache), (std::vector<Lien>{{a1, a2, true}}));
}

TEST_F(CacheLiens, LienManuelCreeALaNotificationDeCreation) {
  const uint32_t lien = LienPartie(a2, b1);
  // No question comes before or after: the notification alone must put the new link in the table.
  Notifier(liens, cNotifApresCreation, lien);
  const auto tous = Liens(*cache);
  EXPECT_NE(std::find(tous.begin(), tous.end(), Lien{a2, b1, false}), tous.end());
}

// A reader thread never computes: what a notification took out of the
// computed set is computed again before readers are let in.
TEST_F(CacheLiens, LeLecteurLitCeQueLaPreparationARecalcule) {
  configuration.SetLienSelonElevesAutresClasses(true);
  const uint32_t a3 = Groupe(A, G::TD, "A3", pA);
  // Besides checking the start state, this has a3 and b1 computed with no link, so a later true
  // can only come from a new computation.
  ASSERT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a3, b1, DomainePlein));
  // s1 moves from a1 to a3: the notification takes both out of the computed set.
  const uint32_t membre = membres->GetRelationsEleveRessource(s1, a1).at(0);
  // Sent while the record still names a1; the notification after the change finds a3. Both are
  // needed for the old and the new group to be computed again.
  Notifier(membres, cNotifAvantModification, membre);
  TypeRelationRessourceEleve m;
  membres->LireArticleExistant(membre, m);
  m.NumeroRessource = a3;
  membres->Modifier(membre, m);
  Notifier(membres, cNotifApresModification, membre);
  // Must come after the last notification and before the reader thread starts.
  PreparerLecturesPartageesTablesXi();
  // Each starts at the opposite of the expected answer, so a thread that wrote nothing would fail
  // the test.
  bool lie = false, plusLie = true;
  std::thread([&] {
    lie = cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(b1, a3, DomainePlein);
    plusLie = cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, b1, DomainePlein);
  }).join();
  EXPECT_TRUE(lie);
  EXPECT_FALSE(plusLie);
}

TEST_F(CacheLiens, EleveDeplaceRecalculeLesDeuxGroupes) {
  configuration.SetLienSelonElevesAutresClasses(true);
  const uint32_t a3 = Groupe(A, G::TD, "A3", pA);
  ASSERT_TRUE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, b1, DomainePlein));
  ASSERT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a3, b1, DomainePlein));
  // s1 moves from a1 to a3.
  const uint32_t membre = membres->GetRelationsEleveRessource(s1, a1).at(0);
  Notifier(membres, cNotifAvantModification, membre);
  TypeRelationRessourceEleve m;
  membres->LireArticleExistant(membre, m);
  m.NumeroRessource = a3;
  membres->Modifier(membre, m);
  Notifier(membres, cNotifApresModification, membre);
  // Unlike the reader thread's case, no preparation is called: the question itself brings the
  // computation up to date.
  EXPECT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, b1, DomainePlein));
  EXPECT_TRUE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(b1, a3, DomainePlein));
}

TEST_F(CacheLiens, RessourceSupprimeePerdSesLiens) {
  ASSERT_TRUE(cache->LesRessourcesSuivantesSontLiees(a1, b1));
  // The resource is never deleted here; its links must already be gone at the notification before.
  Notifier(ressources, cNotifAvantSuppression, b1);
  const auto tous = Liens(*cache);
  EXPECT_TRUE(std::none_of(tous.begin(), tous.end(), [&](const Lien& l) {
    return std::get<0>(l) == b1 || std::get<1>(l) == b1;
  }));
}

// The whole computation gives what the computation resource by resource
// gives.
TEST_F(CacheLiens, CalculerToutCommeLeCalculParRessource) {
  configuration.SetLienSelonElevesAutresClasses(true);
  // Pairing a resource with itself serves only to have its links computed; the answer is ignored.
  for (uint32_t r : {A, B, a1, a2, oA, b1}) cache->LesRessourcesSuivantesSontLiees(r, r);
  const std::vector<Lien> parRessource = Liens(*cache);
  EXPECT_EQ(parRessource, (std::vector<Lien>{{a1, a2, false}, {a1, a2, true}, {a1, b1, false}, {a1, b1, true}}));
  cache->CalculerTout();
  // Run over a table already filled, the full computation must not add any link twice.
  EXPECT_EQ(Liens(*cache), parRessource);
}

TEST_F(CacheLiens, RollbackRestaureLesLiensEtLEnsembleCalcule) {
  ASSERT_TRUE(cache->LesRessourcesSuivantesSontLiees(a1, a2));
  const std::vector<Lien> avant = Liens(*cache);
  // A copy of the set of computed resources: restoring the links alone would not be enough, as
  // this set tells which resources need no new computation.
  const std::vector<uint32_t> calculeesAvant = cache->XiLiensCalcules()->FRessourcesCalculees.Items();
  {
    TInfosTransactionCacheLiens infos(cache);
    // A membership removed, then a2 computed again inside the transaction.
    const uint32_t membre = membres->GetRelationsEleveRessource(s2, a2).at(0);
    Notifier(membres, cNotifAvantSuppression, membre);
    membres->Supprimer(membre);
    // Only the notification before the deletion was sent, and it suffices for the pair to be
    // computed again without s2.
    EXPECT_FALSE(cache->IlExisteUnLienAutoEntreLesRessourcesDansDomaine(a1, a2, DomainePlein));
    EXPECT_NE(Liens(*cache), avant);
    infos.Rollback(false);
  }
  EXPECT_EQ(Liens(*cache), avant);
  EXPECT_EQ(cache->XiLiensCalcules()->FRessourcesCalculees.Items(), calculeesAvant);
}

TEST_F(CacheLiens, CommitGardeLeCalcul) {
  {
    TInfosTransactionCacheLiens infos(cache);
    // The computation happens inside the transaction, so a1 in the computed set afterwards shows
    // that the commit kept it.
    ASSERT_TRUE(cache->LesRessourcesSuivantesSontLiees(a1, a2));
    infos.Commit();
  }
  EXPECT_TRUE(cache->XiLiensCalcules()->FRessourcesCalculees.Contains(a1));
  EXPECT_EQ(cache->XiLiensCalcules()->TransactionOuverte(), nullptr);
}

TEST_F(CacheLiens, IlExisteLienAvecEtSansCache) {
  struct Cas {
    uint32_t x, y;
    bool sansCache, avecCache;
  };
  // Without a cache, only equal numbers and a class with its own group are linked; a1-a2 needs the
  // cache, which knows the partition link.
  const Cas cas[] = {
      {a1, a1, true, true},   // the same number
      {a1, A, true, true},    // a TD and its class
      {A, oA, true, true},    // a class and its option
      {a1, a2, false, true},  // a manual link
      {b1, A, false, false},  // another class's TD
      {prof, a1, false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(IlExisteLien(racine.get(), nullptr, c.x, c.y), c.sansCache) << c.x << "-" << c.y;
    // Asked with the pair reversed, so the table also checks that order does not matter.
    EXPECT_EQ(IlExisteLien(racine.get(), cache, c.y, c.x), c.avecCache) << c.x << "-" << c.y;
  }
}

}  // namespace essai_cache_liens
