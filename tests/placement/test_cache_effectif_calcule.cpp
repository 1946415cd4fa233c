#include <gtest/gtest.h>

#include <span>
#include <tuple>
#include <vector>

#include "model/PublisherBase.h"
#include "placement/CacheEffectifCalcule.h"
#include "tests/model/BaseEssai.h"

namespace essai_cache_effectif_calcule {

using namespace kc;
using ::essai::Domaine;

// (first day, last day, students) of each period of the resource, in table
// order.
using Periode = std::tuple<double, double, std::vector<uint32_t>>;

// Class A with TD a1; students s1, s2 in A all year, s3 in a1 all year.
// Student management on.
struct CacheEffectif : ::testing::Test, essai::TBaseEssai {
  uint32_t A = 0, a1 = 0, groupe = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  TCacheEffectifCalcule* cache = nullptr;

  std::vector<Periode> Periodes(uint32_t R) {
    std::vector<Periode> r;
    TXiEffectifCalcule* t = cache->XiEffectifCalcule();
    for (uint32_t n : t->PeriodesDeRessource(R)) {
      const TypeEffectifCalculeDuJour* p = t->Donnees(n);
      r.emplace_back(p->DateEntree.Valeur(), p->DateSortie.Valeur(), p->ListeEtudiants.Items());
    }
    return r;
  }
  double J(int jours) { return Jour(jours).Valeur(); }
  double Fin() { return temps.GetDerniereDate().Valeur(); }
  void Notifier(TCustomXi* table, TypeOperation op, uint32_t article) {
    racine->Publisher()->NotifierTable(table, op, article, nullptr);
  }

  void SetUp() override {
    configuration.SetGestionParEleves(true);
    A = Ressource(G::Classe, "A");
    a1 = Ressource(G::TD, "A1");
    Relier(A, a1);
    groupe = Ressource(G::Groupe, "G");
    Relier(groupe, A);
    Relier(groupe, a1);
    s1 = Eleve("S1");
    s2 = Eleve("S2");
    s3 = Eleve("S3");
    s4 = Eleve("S4");
    Membre(s1, A);
    Membre(s2, A);
    Membre(s3, a1);
    cache = TCacheEffectifCalcule::Creer(nullptr, racine.get(), nullptr);
    cache->ReconstruireTout();
  }
};

TEST_F(CacheEffectif, UnSeulCacheParBase) {
  EXPECT_EQ(GetCacheEffectifCalcule(racine.get()), cache);
  EXPECT_THROW(TCacheEffectifCalcule::Creer(nullptr, racine.get(), nullptr), Exception);
  EXPECT_EQ(GetCacheEffectifCalcule(nullptr), nullptr);
}

TEST_F(CacheEffectif, SansDatesUnePeriodeSurLAnnee) {
  EXPECT_EQ(Periodes(A), (std::vector<Periode>{{J(0), Fin(), {s1, s2}}}));
  EXPECT_EQ(cache->Get(A, Jour(40, 0.5)), 2u);
  EXPECT_EQ(cache->Get(a1, DomainePlein), 1u);
}

// Entries and exits cut the year: an exit on D ends a period on D, an entry
// on D starts one on D.
TEST_F(CacheEffectif, PeriodesDesDatesDEntreeEtDeSortie) {
  const uint32_t B = Ressource(G::Classe, "B");
  Membre(s1, B, TDateTime(), Jour(20));
  Membre(s2, B, Jour(10));
  Membre(s3, B, Jour(30), Jour(30));  // one day
  Membre(s4, B, Jour(20), Jour(40));
  cache->RecalculerRessource(B);
  EXPECT_EQ(Periodes(B), (std::vector<Periode>{{J(0), J(9), {s1}},
                                               {J(10), J(19), {s1, s2}},
                                               {J(20), J(20), {s1, s2, s4}},
                                               {J(21), J(29), {s2, s4}},
                                               {J(30), J(30), {s2, s3, s4}},
                                               {J(31), J(40), {s2, s4}},
                                               {J(41), Fin(), {s2}}}));
  struct Cas {
    TDateTime date;
    uint32_t effectif;
  };
  const Cas cas[] = {
      {Jour(0), 1},      {Jour(9, 0.9), 1}, {Jour(10), 2}, {Jour(20, 0.5), 3},
      {Jour(30), 3},     {Jour(41), 1},
      {Jour(-3), 0},  // before the year: no period holds it, even computed again
  };
  for (const Cas& c : cas) EXPECT_EQ(cache->Get(B, c.date), c.effectif) << c.date.Valeur();
  // Over weeks: the largest period meeting them.
  EXPECT_EQ(cache->ListeEtudiantsSurDomaine(B, Domaine({1})).Items(), (std::vector<uint32_t>{s1}));
  EXPECT_EQ(cache->ListeEtudiantsSurDomaine(B, Domaine({3, 4})).Items(), (std::vector<uint32_t>{s1, s2, s4}));
  EXPECT_EQ(cache->Get(B, Domaine({5, 6, 7})), 3u);  // day 30 is in week 5
}

TEST_F(CacheEffectif, SansGestionDesElevesToutEstNul) {
  configuration.SetGestionParEleves(false);
  cache->ReconstruireTout();
  EXPECT_TRUE(cache->XiEffectifCalcule()->GetNumerosArticles().empty());
  EXPECT_EQ(cache->Get(A, Jour(3)), 0u);
  EXPECT_EQ(cache->Get(groupe, DomainePlein), 0u);
  EXPECT_EQ(cache->ListeEtudiantsAuJour(A, Jour(3)).Count(), 0);
  EXPECT_EQ(cache->ListeEtudiantsSurDomaine(A, DomainePlein).Count(), 0);
}

// A grouping's count: entered head counts added, the others' students
// counted once; with the entered-count option, only students.
TEST_F(CacheEffectif, EffectifDUnGroupement) {
  Membre(s1, a1);  // s1 in A and a1
  cache->ReconstruireTout();
  ModifierRessource(A, [](TypeRessource& r) { r.EffectifSaisi = 30; });
  struct Cas {
    bool gestionEffectif;
    uint32_t effectif;
    std::vector<uint32_t> etudiants;
    int32_t saisiPourCours;
  };
  const Cas cas[] = {
      {false, 30 + 2, {s1, s3}, 32},    // A entered, a1's students
      {true, 3, {s1, s2, s3}, 0},       // distinct students of A and a1
  };
  for (const Cas& c : cas) {
    configuration.SetGestionEffectif(c.gestionEffectif);
    EXPECT_EQ(cache->Get(groupe, Jour(5)), c.effectif);
    EXPECT_EQ(cache->Get(groupe, DomainePlein), c.effectif);
    TypeEnsembleCardinal etudiants;
    int32_t saisi = -1;
    cache->EffectifRessourceASommerPourCours(groupe, DomainePlein, etudiants, saisi);
    EXPECT_EQ(etudiants.Items(), c.etudiants);
    EXPECT_EQ(saisi, c.saisiPourCours);
  }
}

TEST_F(CacheEffectif, EffectifASommerPourUnCours) {
  ModifierRessource(A, [](TypeRessource& r) { r.EffectifSaisi = 30; });
  const uint32_t prof = Ressource(G::Professeur, "P");
  struct Cas {
    uint32_t ressource;
    bool gestionEffectif;
    std::vector<uint32_t> etudiants;
    int32_t saisi;
  };
  const Cas cas[] = {
      {A, false, {}, 30},          // the entered count stands
      {A, true, {s1, s2}, 0},      // the students count
      {a1, false, {s3}, 0},        // nothing entered
      {prof, false, {}, 0},        // not a public
      {999, false, {}, 0},         // no such resource
  };
  for (const Cas& c : cas) {
    configuration.SetGestionEffectif(c.gestionEffectif);
    TypeEnsembleCardinal etudiants;
    int32_t saisi = -1;
    cache->EffectifRessourceASommerPourCours(c.ressource, DomainePlein, etudiants, saisi);
    EXPECT_EQ(etudiants.Items(), c.etudiants) << c.ressource;
    EXPECT_EQ(saisi, c.saisi) << c.ressource;
  }
}

// From the memberships' notifications, resource by resource.
TEST_F(CacheEffectif, EntretenuApresLesChangementsDAppartenance) {
  const uint32_t m = Membre(s4, A, Jour(10));
  Notifier(membres, cNotifApresCreation, m);
  EXPECT_EQ(cache->Get(A, Jour(9)), 2u);
  EXPECT_EQ(cache->Get(A, Jour(10)), 3u);
  // Moved to the TD: both resources follow.
  Notifier(membres, cNotifAvantModification, m);
  TypeRelationRessourceEleve r;
  membres->LireArticleExistant(m, r);
  r.NumeroRessource = a1;
  r.GenreRessource = G::TD;
  membres->Modifier(m, r);
  Notifier(membres, cNotifApresModification, m);
  EXPECT_EQ(cache->Get(A, Jour(10)), 2u);
  EXPECT_EQ(cache->Get(a1, Jour(10)), 2u);
  // Deleted.
  Notifier(membres, cNotifAvantSuppression, m);
  membres->Supprimer(m);
  Notifier(membres, cNotifApresSuppression, m);
  EXPECT_EQ(cache->Get(a1, Jour(10)), 1u);
  // A resource deleted loses its periods.
  const uint32_t C = Ressource(G::Classe, "C");
  const uint32_t mc = Membre(s1, C);
  Notifier(ressources, cNotifApresModification, C);
  ASSERT_EQ(Periodes(C).size(), 1u);
  Notifier(ressources, cNotifAvantSuppression, C);
  membres->Supprimer(mc);
  ressources->Supprimer(C);
  Notifier(ressources, cNotifApresSuppression, C);
  EXPECT_TRUE(Periodes(C).empty());
}

// No event follows a batch deletion: the resources it touched are computed
// again before the next answer about them.
TEST_F(CacheEffectif, SuppressionEnLotRecalculeeALaQuestionSuivante) {
  ASSERT_EQ(cache->Get(A, Jour(3)), 2u);
  const std::vector<uint32_t> lot = membres->GetRelationsDeRessourceEleves(A);
  std::span<const uint32_t> numeros(lot);
  racine->Publisher()->NotifierTable(membres, cNotifAvantSuppressionBatch, 0, &numeros);
  for (uint32_t n : lot) membres->Supprimer(n);
  EXPECT_EQ(cache->Get(A, Jour(3)), 0u);
  EXPECT_EQ(cache->Get(A, DomainePlein), 0u);
  EXPECT_EQ(cache->Get(a1, Jour(3)), 1u);
}

TEST_F(CacheEffectif, RollbackRestaureLesPeriodes) {
  const std::vector<Periode> avant = Periodes(A);
  {
    TInfosTransactionCacheEffectifCalcule infos(cache);
    const uint32_t m = Membre(s4, A, Jour(10));
    Notifier(membres, cNotifApresCreation, m);
    ASSERT_NE(Periodes(A), avant);
    infos.Rollback(false);
  }
  EXPECT_EQ(Periodes(A), avant);
  {
    TInfosTransactionCacheEffectifCalcule infos(cache);
    cache->ReconstruireTout();
    infos.Commit();
  }
  EXPECT_EQ(cache->XiEffectifCalcule()->TransactionOuverte(), nullptr);
}

// A full rebuild empties the table first: no period is kept twice.
TEST_F(CacheEffectif, ReconstructionCompleteSansDoublons) {
  cache->ReconstruireTout();
  cache->ReconstruireTout();
  EXPECT_EQ(Periodes(A).size(), 1u);
  EXPECT_EQ(Periodes(a1).size(), 1u);
}

}  // namespace essai_cache_effectif_calcule
