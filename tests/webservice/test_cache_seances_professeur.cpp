/*
 * Drives the cache that keeps a teacher's dated sessions and uses them to weigh course minutes and
 * to price teachers and classes. The fixture builds a base with one cache and one teacher; its
 * helpers place courses, link them and set the quota, then a test asks the cache for sessions,
 * week counts, weighted minutes or costs. The stored sessions depend on the links and the quota,
 * so a test that changes these under a loaded list forgets the list before asking again.
 * Notifications published on the base's tables must drop the list of the teacher concerned.
 */
#include "webservice/CacheSeancesProfesseur.h"

#include <gtest/gtest.h>

#include "model/PublisherBase.h"
#include "tests/model/BaseEssai.h"

namespace essai_cache_seances {

using namespace kc;
using ::essai::Domaine;
using G = TypeGenreRessource;

// The test base's grid has 2 places an hour, Monday to Friday, 20 places a
// day: place 20 is on Tuesday. A course of 2 places lasts 60 minutes.
struct CacheSeancesProfesseur : ::testing::Test, ::essai::TBaseEssai {
  TCacheSeancesProfesseur* cache = nullptr;
  uint32_t prof = 0, double_ = 0, moitie = 0;
  const TypeDomaine quatre = Domaine({1, 2, 3, 4});

  void SetUp() override {
    cache = TCacheSeancesProfesseur::Creer(racine.get());
    prof = Ressource(G::Professeur, "Durand");
    double_ = Ponderation(2, 1);
    moitie = Ponderation(1, 2);
  }
  // Stores a weighting as a fraction and returns the number by which courses refer to it: 2/1
  // turns 60 minutes into 120, 1/2 turns them into 30.
  uint32_t Ponderation(int32_t numerateur, int32_t denominateur) {
    TypePonderation p{0, numerateur, denominateur};
    return ponderations->Creer(p);
  }
  // The quota is in minutes. At 0 the teacher has none: no session is listed and the first
  // weighting holds for all the weeks.
  void Quotite(uint32_t r, int32_t minutes) {
    ModifierRessource(r, [&](TypeRessource& x) { x.QuotiteService = minutes; });
  }
  // A course taught by the teacher, weighted twice within the quota and by
  // half beyond it.
  uint32_t CoursDuProf(int32_t place, int32_t duree, TypeDomaine semaines, uint32_t p1 = 0, uint32_t p2 = 0) {
    // The link carries the same weeks as the course, so each of its sessions counts for the
    // teacher. A p1 or p2 of 0 selects the default weighting.
    const uint32_t c = CoursPlace(place, duree, semaines);
    ModifierCours(c, [&](TypeCours& x) {
      x.NumeroPonderationAvantApport = p1 ? p1 : double_;
      x.NumeroPonderationApresApport = p2 ? p2 : moitie;
    });
    Lier(c, prof, semaines);
    return c;
  }
  // Publishes the operation by hand and leaves the record as it is, so a deletion can be announced
  // while later cases still find the course.
  void Notifier(TCustomXi* table, TypeOperation op, uint32_t article) {
    racine->Publisher()->NotifierTable(table, op, article, nullptr);
  }
};

// Sessions are added up in date order, and the week whose session reaches the quota still counts
// as within it. With a quota of 90, week 1 gives 60 and week 2 gives 120, so 2 weeks are within
// and 2 beyond: A1 = 240 x 2 / 4 = 120, then 120 x 2 + 120 / 2 = 300. When both weightings are the
// same, no split is made and all 4 weeks go to the first, even with a quota of 60.
TEST_F(CacheSeancesProfesseur, WeeksUpToTheSessionReachingTheQuotaUseTheFirstWeighting) {
  struct Cas {
    const char* nom;
    int32_t quotite;
    bool coursAvant;      // 120 minutes on Monday of week 1 first
    bool memePonderation;
    int32_t dans, au_dela, pondere;
  };
  // 240 minutes over 4 weeks: A1 = MulDiv(240, dans, 4); A1 x 2 + (240 - A1) / 2.
  const Cas cas[] = {
      {"quota atteint a mi-annee", 120, false, false, 2, 2, 300},
      {"seance qui atteint le quota comprise", 90, false, false, 2, 2, 300},
      {"une seule semaine", 60, false, false, 1, 3, 210},
      {"jamais atteint", 10000, false, false, 4, 0, 480},
      {"quota nul", 0, false, false, 4, 0, 480},
      {"atteint par un autre cours", 120, true, false, 0, 4, 120},
      {"meme ponderation deux fois", 60, false, true, 4, 0, 480},
  };
  for (const Cas& c : cas) {
    // Without links, the courses of the earlier cases no longer count for the teacher. The list
    // must then be forgotten too, or the new case would be weighed with the old sessions.
    relations->Vider();
    cache->OublierSeancesProfesseur(prof);
    Quotite(prof, c.quotite);
    // These 120 minutes on Monday fill the quota before Tuesday's first session, so no week of the
    // course under test is within it: 240 / 2 = 120.
    if (c.coursAvant) CoursDuProf(0, 4, Domaine({1}));
    const uint32_t leCours = CoursDuProf(20, 2, quatre, double_, c.memePonderation ? double_ : moitie);
    TypeInfosPonderation infos;
    cache->GetInfosPonderation(leCours, prof, infos, quatre);
    EXPECT_EQ(infos.NumeroPonderation1, double_) << c.nom;
    EXPECT_EQ(infos.Nombre1, c.dans) << c.nom;
    EXPECT_EQ(infos.Nombre2, c.au_dela) << c.nom;
    EXPECT_EQ(cache->Ponderer(leCours, prof, 240, quatre), c.pondere) << c.nom;
    bool arrondi = false;
    // Here the cache works out the minutes itself, 4 weeks of 60, and must agree with the 240
    // passed by hand just above.
    EXPECT_EQ(cache->DureePondereeCours(leCours, prof, arrondi, {}, quatre), c.pondere) << c.nom;
    EXPECT_FALSE(arrondi) << c.nom;
  }
}

TEST_F(CacheSeancesProfesseur, NothingToWeighGivesZero) {
  Quotite(prof, 120);
  const uint32_t leCours = CoursDuProf(20, 2, quatre);
  EXPECT_EQ(cache->Ponderer(leCours, prof, 0, quatre), 0);
  EXPECT_EQ(cache->Ponderer(leCours, prof, 240, TypeDomaine{}), 0);
  EXPECT_EQ(cache->Ponderer(leCours, prof, 240, Domaine({9})), 0);  // no week of the course
  bool arrondi = false;
  // An unknown course number gives 0 and does not raise.
  EXPECT_EQ(cache->DureePondereeCours(987654, prof, arrondi, {}, quatre), 0);
}

// The split for a course the teacher does not have yet is computed as if its sessions were among
// the teacher's. They must not stay in the stored list, or later weightings would count a course
// that is not taught.
TEST_F(CacheSeancesProfesseur, CourseNotTaughtLeavesTheStoredSessionsAsTheyWere) {
  Quotite(prof, 120);
  CoursDuProf(20, 2, Domaine({1, 2}));  // Tuesday
  const uint32_t autre = CoursPlace(40, 2, Domaine({1, 2}));  // Wednesday, not taught
  ModifierCours(autre, [&](TypeCours& x) {
    x.NumeroPonderationAvantApport = double_;
    x.NumeroPonderationApresApport = moitie;
  });
  // Held as a separate vector, so that the comparison below is not the cache's list against
  // itself.
  const std::vector<TypeSeanceAvecDate> avant = cache->SeancesProfesseur(prof);
  ASSERT_EQ(avant.size(), 2u);
  // Tuesday of week 1 (60), then Wednesday of week 1 within the quota, then the quota is reached.
  TypeInfosPonderation infos;
  cache->GetInfosPonderation(autre, prof, infos, Domaine({1, 2}));
  EXPECT_EQ(infos.Nombre1, 1);
  EXPECT_EQ(infos.Nombre2, 1);
  const std::vector<TypeSeanceAvecDate> apres = cache->SeancesProfesseur(prof);
  // Stops the test on a different size, since the loop indexes both lists with the same i.
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t i = 0; i < avant.size(); ++i) {
    EXPECT_EQ(apres[i].NumeroCours, avant[i].NumeroCours);
    EXPECT_EQ(apres[i].NumeroSemaine, avant[i].NumeroSemaine);
    EXPECT_EQ(apres[i].DateEtHeure, avant[i].DateEtHeure);
  }
}

// Order follows the date, not the creation of the courses: Tuesday of week 1, Monday of week 2,
// Tuesday of week 2. The course still to be placed and the parent course are linked to the teacher
// yet give no session.
TEST_F(CacheSeancesProfesseur, SessionsAreDatedInOrderAndSkipWhatIsNotPlaced) {
  // A quota is needed for sessions to be listed at all. The first session already reaches these 60
  // minutes, and the later ones are still expected in the list.
  Quotite(prof, 60);
  const uint32_t mardi = CoursDuProf(20, 2, Domaine({2, 1}));
  const uint32_t lundi = CoursDuProf(2, 2, Domaine({2}));
  const uint32_t nonPlace = CoursPlace(100, 2, Domaine({1}), TypeEtatCours::APoser);
  Lier(nonPlace, prof, Domaine({1}));
  const uint32_t pere = CoursPlace(0, 2, Domaine({1}), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  Lier(pere, prof, Domaine({1}));
  const std::vector<TypeSeanceAvecDate> s = cache->SeancesProfesseur(prof);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].NumeroCours, mardi);
  EXPECT_EQ(s[0].NumeroSemaine, 1);
  EXPECT_EQ(s[1].NumeroCours, lundi);
  EXPECT_EQ(s[2].NumeroCours, mardi);
  // Tuesday 2 September, at the time of its place.
  EXPECT_GE(s[0].DateEtHeure, EncodeDate(2025, 9, 2));
  // The date also carries the time of day, hence a range of one day instead of an equality.
  EXPECT_LT(s[0].DateEtHeure, EncodeDate(2025, 9, 3));
  // A room, or a teacher without quota, has none.
  EXPECT_TRUE(cache->SeancesProfesseur(Ressource(G::Salle, "S1")).empty());
  Quotite(prof, 0);
  // The three sessions are already stored; forgetting them makes the next call load again with the
  // quota of 0.
  cache->OublierSeancesProfesseur(prof);
  EXPECT_TRUE(cache->SeancesProfesseur(prof).empty());
}

// A change to a course or link of the teacher, or to the teacher's own record, must drop the list,
// while changes around another teacher must leave it loaded. A deletion counts when announced
// beforehand; the notification that follows it drops nothing.
TEST_F(CacheSeancesProfesseur, ChangesOfTheTeachersCoursesDropTheSessions) {
  Quotite(prof, 120);
  const uint32_t leCours = CoursDuProf(20, 2, quatre);
  const uint32_t relation = relations->GetRelationUnique(leCours, prof);
  const uint32_t autreProf = Ressource(G::Professeur, "Martin");
  const uint32_t autreCours = CoursPlace(40, 2, quatre);
  const uint32_t autreRelation = Lier(autreCours, autreProf, quatre);
  struct Cas {
    const char* nom;
    TCustomXi* table;
    TypeOperation op;
    uint32_t article;
    bool oublie;
  };
  const Cas cas[] = {
      {"cours modifie", this->cours, cNotifApresModification, leCours, true},
      {"cours cree", this->cours, cNotifApresCreation, leCours, true},
      {"cours supprime", this->cours, cNotifAvantSuppression, leCours, true},
      {"relation modifiee", relations, cNotifApresModification, relation, true},
      {"relation supprimee", relations, cNotifAvantSuppression, relation, true},
      {"professeur modifie", ressources, cNotifApresModification, prof, true},
      {"cours d'un autre", this->cours, cNotifApresModification, autreCours, false},
      {"relation d'un autre", relations, cNotifApresCreation, autreRelation, false},
      {"apres suppression", this->cours, cNotifApresSuppression, leCours, false},
  };
  for (const Cas& c : cas) {
    // Loads the list again, since the previous case may have dropped it. The check that follows
    // keeps a case from passing merely because nothing was loaded.
    cache->SeancesProfesseur(prof);
    ASSERT_TRUE(cache->SeancesChargees(prof)) << c.nom;
    Notifier(c.table, c.op, c.article);
    EXPECT_EQ(cache->SeancesChargees(prof), !c.oublie) << c.nom;
  }
}

TEST_F(CacheSeancesProfesseur, TeacherCostIsHoursTimesTheWeeksCost) {
  // One 60-minute session at 40 an hour costs 40.
  ModifierRessource(prof, [&](TypeRessource& x) { x.CoutHoraire = Cout(40); });
  const uint32_t leCours = CoursPlace(20, 2, Domaine({1}));
  // With the same weighting on both sides of the quota, the cost does not depend on how the weeks
  // are split.
  ModifierCours(leCours, [&](TypeCours& x) { x.NumeroPonderationApresApport = x.NumeroPonderationAvantApport; });
  Lier(leCours, prof, Domaine({1}));
  bool arrondi = false;
  EXPECT_DOUBLE_EQ(cache->CoutProfesseur(prof, quatre, arrondi, {}), 40);
  EXPECT_DOUBLE_EQ(cache->CoutProfesseur(prof, Domaine({2}), arrondi, {}), 0);
  // The largest cost among the week's classes, TD and options.
  const uint32_t a = Ressource(G::Classe, "A"), b = Ressource(G::Classe, "B");
  Lier(leCours, a, Domaine({1}));
  Lier(leCours, b, Domaine({1}));
  // Costs set for a teacher and class pair. The session is charged once at the larger, 70, not at
  // the sum of 120 nor at the teacher's own 40.
  TypeRelationCoutProfesseur ra{0, prof, a, Cout(50)}, rb{0, prof, b, Cout(70)};
  coutsProfesseurs->Creer(ra);
  coutsProfesseurs->Creer(rb);
  EXPECT_DOUBLE_EQ(cache->CoutProfesseur(prof, quatre, arrondi, {}), 70);
  // Without any cost: 0.
  const uint32_t sansCout = Ressource(G::Professeur, "Sans");
  Lier(leCours, sansCout, Domaine({1}));
  EXPECT_DOUBLE_EQ(cache->CoutCoursRessource(leCours, quatre, arrondi, {}, sansCout), 0);
}

TEST_F(CacheSeancesProfesseur, PromotionCostAddsItsRoomsAndTeachers) {
  ModifierRessource(prof, [&](TypeRessource& x) { x.CoutHoraire = Cout(40); });
  const uint32_t a = Ressource(G::Classe, "A");
  const uint32_t salle = Ressource(G::Salle, "S1");
  ModifierRessource(salle, [&](TypeRessource& x) { x.CoutHoraire = Cout(12); });
  const uint32_t leCours = CoursPlace(20, 3, Domaine({1, 2}));  // 90 minutes
  ModifierCours(leCours, [&](TypeCours& x) { x.NumeroPonderationApresApport = x.NumeroPonderationAvantApport; });
  Lier(leCours, prof, Domaine({1, 2}));
  Lier(leCours, salle, Domaine({1, 2}));
  // The class attends week 1 only, although the course runs for two. Its cost is therefore 1.5 h x
  // 12 + 1.5 h x 40 = 78, not double that.
  Lier(leCours, a, Domaine({1}));
  bool arrondi = false, sansCout = false, estime = false;
  // Over the class's week only: 1.5 h of the room and of the teacher.
  const double salleSeule = racine->RequetesRessourcesCours()->GetCoutCoursDansSalle(leCours, Domaine({1}), salle,
                                                                                     sansCout, false, false, false,
                                                                                     estime);
  EXPECT_DOUBLE_EQ(salleSeule, 18);
  EXPECT_DOUBLE_EQ(cache->CoutRessource(a, quatre, arrondi, {}), 18 + 60);
  // The course does take place in week 2, with its room and teacher, but without the class, which
  // is charged nothing.
  EXPECT_DOUBLE_EQ(cache->CoutRessource(a, Domaine({2}), arrondi, {}), 0);
}

TEST_F(CacheSeancesProfesseur, OneCachePerBase) {
  EXPECT_EQ(GetCacheSeancesProfesseur(racine.get()), cache);
  // The refused creation must also leave the first cache registered, which the last line checks.
  EXPECT_THROW(TCacheSeancesProfesseur::Creer(racine.get()), Exception);
  EXPECT_EQ(GetCacheSeancesProfesseur(racine.get()), cache);
}

}  // namespace essai_cache_seances
