/*
 * Exercises the tables for assignments, decisions, student marks, assignment-period ties and
 * promotion coordinators, on a test base built afresh for each test. The fixtures create the
 * parent records first (service, calendar, periods, classes), because a child that refers to
 * number 0 or to a missing record is refused with an exception. Several tests then create children
 * in an order unlike the expected sort, so a list returned in creation order would fail. A lookup
 * that finds nothing is expected to give 0, an empty list or a neutral value, not an exception.
 */
#include "model/Devoirs.h"

#include <gtest/gtest.h>

#include "model/ArithmetiqueNotes.h"
#include "model/Horloge.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_devoirs {

using namespace kc;

namespace {

// Both services belong to the same subject, so the lists by service must separate assignments on
// the service number itself. The base supplies the kind ecrit, and oral is added as a second kind
// to filter on.
struct Devoirs : ::testing::Test, essai::TBaseEssai {
  uint32_t service1 = 0, service2 = 0, oral = 0;
  void SetUp() override {
    const uint32_t chimie = Matiere("Chimie");
    service1 = ServiceNotation(chimie);
    service2 = ServiceNotation(chimie);
    oral = Genre("Oral");
  }
};

TEST_F(Devoirs, ListesParServiceEtParGenre) {
  // The declarators run left to right, so d3 gets the lowest number and the latest date. Sorting
  // by date (d1, d2, d3) and sorting by number (d3, d1, d2) therefore give different lists, and
  // the two expectations below can't be met by the same order.
  uint32_t d3 = Devoir(service1, ecrit, 45300), d1 = Devoir(service1, oral, 45100), d2 = Devoir(service1, ecrit, 45200);
  uint32_t autre = Devoir(service2, ecrit, 45000);
  EXPECT_EQ(devoirs->GetDevoirsDuService(service1), (std::vector<uint32_t>{d1, d2, d3}));  // by date
  EXPECT_EQ(devoirs->GetDevoirsDuGenre(ecrit), (std::vector<uint32_t>{d3, d2, autre}));
  EXPECT_EQ(devoirs->GetDevoirsDuServiceEtDuGenre(service1, ecrit), (std::vector<uint32_t>{d3, d2}));  // ascending
  EXPECT_TRUE(devoirs->GetDevoirsDuServiceEtDuGenre(service2, oral).empty());
  // A number that exists gives the stored fields; the same getters are called with 99 further
  // down, where they must fall back to neutral values.
  EXPECT_EQ(devoirs->GetNumeroServiceNotation(autre), service2);
  EXPECT_EQ(devoirs->GetDateDevoir(d2), TDateTime(45200));
  EXPECT_EQ(devoirs->GetBareme(d2), 0x1400);
  EXPECT_FALSE(devoirs->EstVerrouille(d2));
  // A missing assignment.
  EXPECT_EQ(devoirs->GetNumeroServiceNotation(99), 0u);
  EXPECT_EQ(devoirs->GetDateDevoir(99), TDateTime(0.0));
  EXPECT_EQ(devoirs->GetBareme(99), PasEncoreNote);
  EXPECT_FALSE(devoirs->EstVerrouille(99));
  EXPECT_FALSE(devoirs->EstPublie(99));
  // The service and the kind are required.
  EXPECT_THROW(Devoir(0, ecrit, 1), EExceptionReferencementInvalide);
  EXPECT_THROW(Devoir(service1, 0, 1), EExceptionReferencementInvalide);
  // The assignment autre still refers to service2, so the service can't be deleted before it.
  EXPECT_THROW(services->SupprimerArticle(service2), EExceptionReferencementArticleSurSuppression);
  TypeDevoir d;
  // The whole record is read before one field is changed, because Modifier takes a complete
  // record: starting from a blank one would lose the service, the kind and the date.
  devoirs->LireArticleExistant(d1, d);
  d.Verrouille = true;
  devoirs->Modifier(d1, d);
  EXPECT_TRUE(devoirs->EstVerrouille(d1));
}

TEST_F(Devoirs, EstPublieDeChaqueCoteDeMinuit) {
  // The last argument is the publication date. All four assignments share the date 45000, so only
  // the publication date can make their answers differ.
  const uint32_t aujourdhui = Devoir(service1, ecrit, 45000, 45000);
  const uint32_t demain = Devoir(service1, ecrit, 45000, 45001);
  const uint32_t hier = Devoir(service1, ecrit, 45000, 44999);
  const uint32_t demainMidi = Devoir(service1, ecrit, 45000, 45001.5);
  {
    // Each fixed clock sits in its own block, so it is destroyed before the next one is built. At
    // 45000.999 the day is still 45000: 45000 and 44999 are published, 45001 is not.
    THorlogeFixe horloge(TDateTime(45000.999));  // 23:58
    EXPECT_TRUE(devoirs->EstPublie(aujourdhui));
    EXPECT_TRUE(devoirs->EstPublie(hier));
    EXPECT_FALSE(devoirs->EstPublie(demain));
  }
  {
    THorlogeFixe horloge(TDateTime(45001.001));  // 00:01 the next day
    EXPECT_TRUE(devoirs->EstPublie(demain));
    // Today is taken at midnight: a publication later in the day waits a day.
    EXPECT_FALSE(devoirs->EstPublie(demainMidi));
  }
  {
    THorlogeFixe horloge(TDateTime(45002.0));
    // At 45002.0 the publication moment 45001.5 is at last behind midnight of the current day, so
    // the assignment counts as published.
    EXPECT_TRUE(devoirs->EstPublie(demainMidi));
  }
}

// A label identifies one decision. The same record d is reused with a new label each time, and
// returning to "Admis" must be refused while the two decisions already created stay findable.
TEST(Decisions, LibelleUnique) {
  essai::TBaseEssai t;
  TXiDecision* decisions = t.decisions;
  TypeDecision d;
  d.Libelle = "Admis";
  const uint32_t admis = decisions->Creer(d);
  d.Libelle = "Ajourné";
  const uint32_t ajourne = decisions->Creer(d);
  d.Libelle = "Admis";
  EXPECT_THROW(decisions->Creer(d), EExceptionCreationImpossible);
  EXPECT_EQ(decisions->GetDecisionParLibelle("Admis"), admis);
  EXPECT_EQ(decisions->GetDecisionParLibelle("Ajourné"), ajourne);
  EXPECT_EQ(decisions->GetDecisionParLibelle("Redouble"), 0u);
}

// The marks need an assignment and a student. Only the service is common to the whole fixture; the
// test creates the rest itself, since their numbers decide the expected order.
struct NotesDEleves : ::testing::Test, essai::TBaseEssai {
  uint32_t service = 0;
  void SetUp() override {
    service = ServiceNotation(Matiere("Chimie"));
  }
  // The record is initialised before its fields are set, since initialising afterwards could
  // overwrite them. Exceptions from Creer pass through, which lets the tests wrap this call in
  // EXPECT_THROW.
  uint32_t Note(uint32_t devoir, uint32_t eleve, uint16_t note) {
    TypeNoteDEleve n;
    notes->InitialiserArticle(n);
    n.NumeroDevoir = devoir;
    n.NumeroEleve = eleve;
    n.Note = note;
    return notes->Creer(n);
  }
};

TEST_F(NotesDEleves, UneNoteParEleveEtDevoir) {
  const uint32_t d1 = Devoir(service, ecrit, 45000), d2 = Devoir(service, ecrit, 45010);
  // Zoé is created before Adam and so has the lower number: a list by student number puts her
  // first, where a list by name would not.
  const uint32_t zoe = Eleve("Zoé"), adam = Eleve("Adam");
  // The mark on d2 comes before the mark on d1, so Zoé's marks sorted by assignment are n2, n1,
  // the reverse of their creation.
  const uint32_t n1 = Note(d2, zoe, 0x0C32), n2 = Note(d1, zoe, Absent), n3 = Note(d2, adam, 0x0F00);
  // The pair of assignment and student is the key, so a different mark doesn't make the record
  // acceptable. The reads below also show that the refused creation left 0x0C32 in place.
  EXPECT_THROW(Note(d2, zoe, 0x1000), EExceptionCreationImpossible);
  EXPECT_EQ(notes->GetNumeroNoteDEleve(d2, zoe), n1);
  EXPECT_EQ(notes->GetNumeroNoteDEleve(d1, adam), 0u);
  EXPECT_EQ(notes->GetNote(d2, zoe), 0x0C32);
  EXPECT_EQ(notes->GetNote(d1, zoe), Absent);
  // No record reads as no mark yet, as a stored PasEncoreNote does.
  EXPECT_EQ(notes->GetNote(d1, adam), PasEncoreNote);
  EXPECT_EQ(notes->GetNotesDuDevoir(d2), (std::vector<uint32_t>{n1, n3}));  // by student number
  EXPECT_EQ(notes->GetNotesDeLEleve(zoe), (std::vector<uint32_t>{n2, n1}));  // by assignment number
  EXPECT_TRUE(notes->GetNotesDeLEleve(99).empty());
  // The assignment and the student are required and kept.
  EXPECT_THROW(Note(0, adam, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Note(d1, 0, 0), EExceptionReferencementInvalide);
  // d1 is held by n2 and adam by n3, so neither parent can be deleted.
  EXPECT_THROW(devoirs->SupprimerArticle(d1), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(eleves->SupprimerArticle(adam), EExceptionReferencementArticleSurSuppression);
}

// Two periods of one calendar and two classes are enough to tie an assignment several times. Both
// pairs are created in ascending order, so s1 < s2 and l1 < l2 in the sorted results.
struct DevoirsDesPeriodes : ::testing::Test, essai::TBaseEssai {
  uint32_t service = 0, calendrier = 0, s1 = 0, s2 = 0, l1 = 0, l2 = 0;
  void SetUp() override {
    service = ServiceNotation(Matiere("Chimie"));
    calendrier = CalendrierNotation("Licence");
    s1 = PeriodeNotation("Semestre 1", calendrier, 45000);
    s2 = PeriodeNotation("Semestre 2", calendrier, 45180);
    l1 = Ressource(TypeGenreRessource::Classe, "L1");
    l2 = Ressource(TypeGenreRessource::Classe, "L2");
  }
  uint32_t Lier(uint32_t devoir, uint32_t ressource, uint32_t periode, uint32_t cal) {
    TypeRelationDevoirRessourcePeriodeNotation r;
    r.NumeroDevoir = devoir;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = cal;
    return devoirsPeriodes->Creer(r);
  }
};

TEST_F(DevoirsDesPeriodes, RelationsEtEnsembles) {
  const uint32_t d1 = Devoir(service, ecrit, 45010, 45020), d2 = Devoir(service, ecrit, 45015, 45030);
  // r2 has no calendar, yet a later tie of d2, l1 and s1 with a calendar is refused: the calendar
  // isn't part of the key. Sorted by class then period, d2 gives (l1, s1), (l1, s2), (l2, s1),
  // that is r2, r3, r1.
  const uint32_t r1 = Lier(d2, l2, s1, calendrier), r2 = Lier(d2, l1, s1, 0), r3 = Lier(d2, l1, s2, calendrier);
  const uint32_t r4 = Lier(d1, l1, s1, calendrier);
  // Tied once per class and period.
  EXPECT_THROW(Lier(d2, l1, s1, calendrier), EExceptionCreationImpossible);
  EXPECT_EQ(devoirsPeriodes->GetRelation(d2, l1, s2), r3);
  EXPECT_EQ(devoirsPeriodes->GetRelation(d1, l2, s1), 0u);
  // By resource, then by period.
  EXPECT_EQ(devoirsPeriodes->GetRelationsDuDevoir(d2), (std::vector<uint32_t>{r2, r3, r1}));
  EXPECT_EQ(devoirsPeriodes->GetRelationsDePeriode(s1), (std::vector<uint32_t>{r1, r2, r4}));
  // An assignment tied to two classes in the period comes once.
  EXPECT_EQ(devoirsPeriodes->GetDevoirsDePeriode(s1, false), (std::vector<uint32_t>{d1, d2}));
  EXPECT_EQ(devoirsPeriodes->GetDevoirsDePeriode(s2, false), (std::vector<uint32_t>{d2}));
  {
    // With true, assignments not yet published are left out. 45025.5 lies between the publication
    // dates 45020 and 45030, so d1 stays and d2 is dropped; on 45030 itself d2 is back.
    THorlogeFixe horloge(TDateTime(45025.5));
    EXPECT_EQ(devoirsPeriodes->GetDevoirsDePeriode(s1, true), (std::vector<uint32_t>{d1}));
  }
  {
    THorlogeFixe horloge(TDateTime(45030.0));
    EXPECT_EQ(devoirsPeriodes->GetDevoirsDePeriode(s1, true), (std::vector<uint32_t>{d1, d2}));
  }
  // d2 is tied to s1 through both classes, but the period is listed once.
  EXPECT_EQ(devoirsPeriodes->GetPeriodesDuDevoir(d2), (std::vector<uint32_t>{s1, s2}));
  EXPECT_EQ(devoirsPeriodes->GetPeriodesDuDevoirPourRessource(l1, d2), (std::vector<uint32_t>{s1, s2}));
  EXPECT_EQ(devoirsPeriodes->GetPeriodesDuDevoirPourRessource(l2, d2), (std::vector<uint32_t>{s1}));
  EXPECT_TRUE(devoirsPeriodes->GetPeriodesDuDevoirPourRessource(l2, d1).empty());
  EXPECT_EQ(devoirsPeriodes->GetRessourcesDuDevoirPourPeriode(s1, d2), (std::vector<uint32_t>{l1, l2}));
  EXPECT_EQ(devoirsPeriodes->GetRessourcesDuDevoirPourPeriode(s2, d1), (std::vector<uint32_t>{}));
  // The calendar may be none; the other three are required.
  EXPECT_THROW(Lier(d1, l2, s2, 99), EExceptionReferencementInvalide);
  EXPECT_THROW(Lier(0, l2, s2, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Lier(d1, 0, s2, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Lier(d1, l2, 0, 0), EExceptionReferencementInvalide);
  // r3 still refers to s2, which blocks its deletion.
  EXPECT_THROW(periodesNotation->SupprimerArticle(s2), EExceptionReferencementArticleSurSuppression);
}

// The promotion alone is the key: one coordinator may have several promotions, but a promotion
// accepts a single coordinator.
TEST(Coordinateurs, UnCoordinateurParPromotion) {
  essai::TBaseEssai t;
  const uint32_t durand = t.Ressource(TypeGenreRessource::Professeur, "Durand");
  const uint32_t petit = t.Ressource(TypeGenreRessource::Professeur, "Petit");
  const uint32_t l1 = t.Ressource(TypeGenreRessource::Classe, "L1"), l2 = t.Ressource(TypeGenreRessource::Classe, "L2");
  auto lier = [&](uint32_t coordinateur, uint32_t promotion) {
    TypeRelationCoordinateurPromotion r;
    r.NumeroCoordinateur = coordinateur;
    r.NumeroPromotion = promotion;
    return t.coordinateurs->Creer(r);
  };
  // The tie to l2 is created first, so rl2 < rl1 while l1 < l2. A list sorted by relation number
  // would thus be the reverse of the one expected below.
  const uint32_t rl2 = lier(durand, l2), rl1 = lier(durand, l1);
  EXPECT_THROW(lier(petit, l1), EExceptionCreationImpossible);
  EXPECT_EQ(t.coordinateurs->GetRelationDePromotion(l1), rl1);
  // durand is a valid resource number, but it appears in these relations as a coordinator and not
  // as a promotion, so the lookup gives 0.
  EXPECT_EQ(t.coordinateurs->GetRelationDePromotion(durand), 0u);
  EXPECT_EQ(t.coordinateurs->GetRelationsDeCoordinateur(durand), (std::vector<uint32_t>{rl1, rl2}));  // by promotion
  EXPECT_TRUE(t.coordinateurs->GetRelationsDeCoordinateur(petit).empty());
  EXPECT_EQ(t.coordinateurs->GetNumeroPromotion(rl2), l2);
  EXPECT_EQ(t.coordinateurs->GetNumeroPromotion(99), 0u);
  // Deleting the tie frees l2. The two refused creations that follow must leave it free, or the
  // last line would throw for petit.
  t.coordinateurs->SupprimerArticle(rl2);
  EXPECT_THROW(lier(0, l2), EExceptionReferencementInvalide);
  EXPECT_THROW(lier(petit, 0), EExceptionReferencementInvalide);
  EXPECT_NE(lier(petit, l2), 0u);
}

}  // namespace

}  // namespace essai_model_devoirs
