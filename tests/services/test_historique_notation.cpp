// The four services of the marking history on a local root where they call
// one another through the root's list, as on the data server: creations
// (an average not given yet, an average already there, values out of
// range), the deletions with what goes with each record (relations,
// averages, the calendar with its last period), and the rollback of a whole
// call under OOT_AnnulerSiErreur, the nested transactions of its elements
// included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ArithmetiqueNotes.h"
#include "model/HistoriqueNotes.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicesHistoriqueNotation.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_historique_notation {

using essai_services::Refus;

// Runs the marking history services against real tables and reads the tables back to judge each
// call. SetUp puts the four services in the root's list, fetches their interfaces and creates one
// student relation that the averages, resource relations and modules of the tests share.
// Calendars, periods, services and averages are created through the services themselves, while
// modules and relations are written straight into the root's tables. The creation helpers return
// the new record's number, and 0 stands for no record. The tests then delete through the services
// and check record by record what went and what stayed.
class HistoriqueNotation : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // The services have to be in the list before GetService asks it for their interfaces below.
    Service<TServiceCalendrierNotationHistorique>();
    Service<TServicePeriodeNotationHistorique>();
    Service<TServiceServiceNotationHistorique>();
    Service<TServiceMoyenneHistorique>();
    Calendriers = Liste.GetService<IServiceCalendrierNotationHistorique>();
    Periodes = Liste.GetService<IServicePeriodeNotationHistorique>();
    Services = Liste.GetService<IServiceServiceNotationHistorique>();
    Moyennes = Liste.GetService<IServiceMoyenneHistorique>();
    Relation = CreerRelationEleve("Martin");
  }
  void TearDown() override {
    // The interfaces are let go first, while the list and the root they were obtained with are
    // still in place.
    Calendriers = nullptr;
    Periodes = nullptr;
    Services = nullptr;
    Moyennes = nullptr;
    // The root was given the address of Liste in SetUp. That pointer is taken back before the base
    // class takes its own part down.
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // A history student in a history promotion of 2020.
  uint32_t CreerRelationEleve(const std::string& nom) {
    TypeEleveHistorique e;
    Racine->XiEleveHistorique()->InitialiserArticle(e);
    e.Nom = nom;
    const uint32_t eleve = Racine->XiEleveHistorique()->Creer(e);
    TypeRessourceHistorique p;
    Racine->XiRessourceHistorique()->InitialiserArticle(p);
    p.Genre = TypeGenreRessource::Classe;
    p.Nom = "Promo " + nom;
    const uint32_t promo = Racine->XiRessourceHistorique()->Creer(p);
    // The student and the promotion must exist first, since the relation holds their numbers. Each
    // number goes with a genre field that says which kind of record it points to, so the two are
    // set in pairs.
    TypeRelationHistoriqueRessourceEleve r;
    Racine->XiRelationHistoriqueRessourceEleve()->InitialiserArticle(r);
    r.Annee = 2020;
    r.GenreRessourceHistorique = TGH::TH_PromoHistorique;
    r.NumeroRessource = promo;
    r.GenreEleveHistorique = TGH::TH_EleveHistorique;
    r.NumeroEleve = eleve;
    return Racine->XiRelationHistoriqueRessourceEleve()->Creer(r);
  }
  uint32_t Calendrier(const std::string& libelle) {
    // Stays 0 if the service writes no number, so a test can tell a failed creation from a real
    // record.
    uint32_t n = 0;
    Calendriers->Creer(2020, libelle, n);
    return n;
  }
  // Passing 0 as calendrier makes a period that belongs to no calendar; several tests rely on this
  // to check that such a period is treated apart.
  uint32_t Periode(const std::string& libelle, uint32_t calendrier) {
    uint32_t n = 0;
    // The start date is the same for all periods made here; the first test compares the stored
    // value with this same 43700.0.
    Periodes->Creer(2020, libelle, TDateTime(43700.0), calendrier, n);
    return n;
  }
  uint32_t ServiceHistorique(const std::string& matiere) {
    uint32_t n = 0;
    // Plain values that pass the checks: a coefficient of 0x0100, which is 1.00, no eliminatory
    // average given yet, 3 ECTS points and a threshold of 0x0A00, which is 10.00.
    Services->Creer(matiere, false, 0x0100, PasEncoreNote, 3, 0x0A00, n);
    return n;
  }
  // Creates the average of the fixture's one student. A mark keeps its whole part in the high byte
  // and its hundredths in the low byte: the default 0x0C32 is 12 and 0x32 = 50 hundredths, so
  // 12.50. Returns 0 when the service creates nothing.
  uint32_t Moyenne(uint32_t service, uint32_t periode, uint16_t note = 0x0C32, int32_t annee = 2020) {
    uint32_t n = 0;
    Moyennes->Creer(annee, service, periode, Relation, note, n);
    return n;
  }
  // The relations of a period with a resource, a module and a service; of a
  // service with a module.
  uint32_t RelationRessourcePeriode(uint32_t periode, uint32_t calendrier) {
    TypeRelationHistoriqueRessourcePeriodeNotation r;
    Racine->XiRelationHistoriqueRessourcePeriodeNotation()->InitialiserArticle(r);
    r.GenreRessourceHistorique = TGH::TH_PromoHistorique;
    // The promotion is read back from the shared relation, so the record points to the same
    // promotion as the student does. Relation must therefore already exist.
    r.NumeroRessource = Racine->XiRelationHistoriqueRessourceEleve()->Donnees(Relation)->NumeroRessource;
    r.NumeroPeriodeNotationHistorique = periode;
    // The calendar comes from the caller and is not compared with the period's own. The rollback
    // test uses this to store a relation whose period belongs to one calendar while it names
    // another.
    r.NumeroCalendrierNotationHistorique = calendrier;
    return Racine->XiRelationHistoriqueRessourcePeriodeNotation()->Creer(r);
  }
  uint32_t Module(const std::string& libelle) {
    TypeModuleNotationHistorique m;
    Racine->XiModuleNotationHistorique()->InitialiserArticle(m);
    m.Annee = 2020;
    m.Libelle = libelle;
    m.GenreRessourceHistorique = TGH::TH_PromoHistorique;
    m.NumeroRessource = Racine->XiRelationHistoriqueRessourceEleve()->Donnees(Relation)->NumeroRessource;
    // The order is the number of modules before this one is added: the first gets 0, the second 1.
    m.Ordre = static_cast<uint32_t>(Racine->XiModuleNotationHistorique()->GetNbArticles());
    return Racine->XiModuleNotationHistorique()->Creer(m);
  }
  uint32_t RelationPeriodeModule(uint32_t periode, uint32_t module, uint32_t calendrier) {
    TypeRelationHistoriquePeriodeNotationModuleNotation r;
    Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->InitialiserArticle(r);
    r.Annee = 2020;
    r.NumeroPeriodeNotationHistorique = periode;
    r.NumeroModuleNotationHistorique = module;
    r.NumeroCalendrierNotationHistorique = calendrier;
    return Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->Creer(r);
  }
  uint32_t RelationPeriodeService(uint32_t periode, uint32_t service, uint32_t calendrier) {
    TypeRelationHistoriquePeriodeNotationServiceNotation r;
    Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->InitialiserArticle(r);
    r.NumeroPeriodeNotationHistorique = periode;
    r.NumeroServiceNotationHistorique = service;
    r.NumeroCalendrierNotationHistorique = calendrier;
    return Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->Creer(r);
  }
  uint32_t RelationServiceModule(uint32_t service, uint32_t module) {
    TypeRelationHistoriqueServiceNotationModuleNotation r;
    Racine->XiRelationHistoriqueServiceNotationModuleNotation()->InitialiserArticle(r);
    r.NumeroServiceNotationHistorique = service;
    r.NumeroModuleNotationHistorique = module;
    // Counted over the whole table and not per module: with two services tied to the same module,
    // the first relation gets 0 and the second 1.
    r.Ordre = static_cast<uint32_t>(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->GetNbArticles());
    return Racine->XiRelationHistoriqueServiceNotationModuleNotation()->Creer(r);
  }
  // Gets the table interface out of a deletion's result. ASSERT_TRUE can't be used in a function
  // that returns a value, so a result without that interface is reported here and comes back null;
  // callers assert on it before they read it.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    EXPECT_TRUE(Supports(r, t));
    return t;
  }

  // Filled by SetUp for each test and set back to null by TearDown.
  Intf<IServiceCalendrierNotationHistorique> Calendriers;
  Intf<IServicePeriodeNotationHistorique> Periodes;
  Intf<IServiceServiceNotationHistorique> Services;
  Intf<IServiceMoyenneHistorique> Moyennes;
  // Number of the student's relation with the promotion, created in SetUp. Averages are attached
  // to this relation and not to the student directly.
  uint32_t Relation = 0;
};

// --- creations

TEST_F(HistoriqueNotation, CreerEcritLesValeursDonnees) {
  const uint32_t c = Calendrier("Trimestres");
  const uint32_t p = Periode("Trimestre 1", c);
  uint32_t s = 0;
  // Called directly and not through the helper, so that each argument has a value of its own and
  // two swapped fields would show. 0x0232 is a coefficient of 2.50.
  Services->Creer("Mathématiques", true, 0x0232, 0x0800, 6, 0x0A00, s);
  // The year 2021 differs from the calendar's 2020 on purpose of the check: the average must keep
  // the year it is given and not take that of its period.
  const uint32_t m = Moyenne(s, p, 0x0C32, 2021);
  // These stop the test on a 0, because the lines below dereference the records found under these
  // numbers.
  ASSERT_NE(c, 0u);
  ASSERT_NE(p, 0u);
  ASSERT_NE(s, 0u);
  ASSERT_NE(m, 0u);
  const TypeCalendrierNotationHistorique& cal = *Racine->XiCalendrierNotationHistorique()->Donnees(c);
  EXPECT_EQ(cal.Annee, 2020);
  EXPECT_EQ(cal.Libelle, "Trimestres");
  const TypePeriodeNotationHistorique& per = *Racine->XiPeriodeNotationHistorique()->Donnees(p);
  EXPECT_EQ(per.Libelle, "Trimestre 1");
  EXPECT_EQ(per.NumeroCalendrierNotationHistorique, c);
  EXPECT_EQ(per.DateDebut, TDateTime(43700.0));
  const TypeServiceNotationHistorique& ser = *Racine->XiServiceNotationHistorique()->Donnees(s);
  EXPECT_EQ(ser.LibelleMatiere, "Mathématiques");
  EXPECT_TRUE(ser.Facultatif);
  EXPECT_EQ(ser.Coefficient, 0x0232);
  EXPECT_EQ(ser.MoyenneEliminatoireECTS, 0x0800);
  EXPECT_EQ(ser.NombrePointsECTS, 6);
  EXPECT_EQ(ser.MoyenneSeuilECTS, 0x0A00);
  const TypeMoyenneHistorique& moy = *Racine->XiMoyenneHistorique()->Donnees(m);
  EXPECT_EQ(moy.Annee, 2021);
  EXPECT_EQ(moy.Moyenne, 0x0C32);
  EXPECT_EQ(moy.NumeroServiceNotationHistorique, s);
  EXPECT_EQ(moy.NumeroPeriodeNotationHistorique, p);
  EXPECT_EQ(moy.NumeroRelationHistoriqueRessourceEleve, Relation);
}

// A mark not given yet is no error: the call returns normally, writes no record and gives 0 as the
// number.
TEST_F(HistoriqueNotation, UneMoyennePasEncoreNoteeNeCreeRien) {
  const uint32_t s = ServiceHistorique("Histoire");
  const uint32_t p = Periode("Semestre 1", Calendrier("Semestres"));
  // Starts at 77 so that the 0 expected below can only come from the service.
  uint32_t n = 77;
  Moyennes->Creer(2020, s, p, Relation, PasEncoreNote, n);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiMoyenneHistorique()->GetNbArticles(), 0u);
  // The other codes are averages of their own.
  EXPECT_NE(Moyenne(s, p, Absent), 0u);
}

// The mark is no part of what identifies an average. With year, service, period and relation the
// same, a second call with 0x0E00 gives 0, and the record keeps its first mark, 0x0C00.
TEST_F(HistoriqueNotation, LaMemeMoyenneDeuxFoisNEstCreeeQuUneFois) {
  const uint32_t s = ServiceHistorique("Histoire");
  const uint32_t p = Periode("Semestre 1", Calendrier("Semestres"));
  const uint32_t premiere = Moyenne(s, p, 0x0C00);
  ASSERT_NE(premiere, 0u);
  uint32_t n = 77;
  Moyennes->Creer(2020, s, p, Relation, 0x0E00, n);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiMoyenneHistorique()->GetNbArticles(), 1u);
  EXPECT_EQ(Racine->XiMoyenneHistorique()->Donnees(premiere)->Moyenne, 0x0C00);
  // Another year, period or student is another average.
  EXPECT_NE(Moyenne(s, p, 0x0C00, 2021), 0u);
  EXPECT_NE(Moyenne(s, Periode("Semestre 2", 0), 0x0C00), 0u);
  // Three in all: the first one, the one for 2021 and the one for the second period. The refused
  // duplicate added nothing.
  EXPECT_EQ(Racine->XiMoyenneHistorique()->GetNbArticles(), 3u);
}

// Hundredths above 99 and negative ECTS counts are refused before anything
// is written; a code stands for a mark, never for a coefficient.
TEST_F(HistoriqueNotation, ValeursHorsLimitesRefusees) {
  const uint32_t s = ServiceHistorique("Histoire");
  const uint32_t p = Periode("Semestre 1", 0);
  // Each case holds the text shown on failure, the call to try and the table that must not grow.
  // The calls are lambdas of different types, hence std::function to keep them in one array.
  const struct {
    const char* Nom;
    std::function<void(uint32_t&)> Creer;
    TXiClientServeur_* Table;
  } cas[] = {
      {"moyenne, centièmes 100", [&](uint32_t& n) { Moyennes->Creer(2020, s, p, Relation, 0x0C64, n); },
       Racine->XiMoyenneHistorique()},
      {"moyenne, centièmes 255", [&](uint32_t& n) { Moyennes->Creer(2020, s, p, Relation, 0x0CFF, n); },
       Racine->XiMoyenneHistorique()},
      {"coefficient, centièmes 100", [&](uint32_t& n) { Services->Creer("X", false, 0x0164, 0, 0, 0, n); },
       Racine->XiServiceNotationHistorique()},
      {"coefficient, un code", [&](uint32_t& n) { Services->Creer("X", false, PasEncoreNote, 0, 0, 0, n); },
       Racine->XiServiceNotationHistorique()},
      {"moyenne éliminatoire", [&](uint32_t& n) { Services->Creer("X", false, 0x0100, 0x0A80, 0, 0, n); },
       Racine->XiServiceNotationHistorique()},
      {"points ECTS négatifs", [&](uint32_t& n) { Services->Creer("X", false, 0x0100, 0, -1, 0, n); },
       Racine->XiServiceNotationHistorique()},
      {"moyenne seuil", [&](uint32_t& n) { Services->Creer("X", false, 0x0100, 0, 0, 0x0A80, n); },
       Racine->XiServiceNotationHistorique()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Compared with the count before the call and not with 0, since the service table already
    // holds the one created above.
    const uint32_t avant = c.Table->GetNbArticles();
    // Set again for each case: a refused call must also bring the number back to 0, not leave the
    // caller's old value.
    uint32_t n = 77;
    EXPECT_EQ(Refus([&] { c.Creer(n); }), "Modification impossible");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(c.Table->GetNbArticles(), avant);
  }
  // The limits themselves pass.
  uint32_t n = 0;
  // 0x0163 is 1.99 and 0x1463 is 20.99, both with 0x63 = 99 hundredths, the highest accepted; 0 is
  // the lowest ECTS count. PasEncoreNote passes here as the eliminatory average, though the same
  // code was refused above as a coefficient.
  Services->Creer("Limites", false, 0x0163, PasEncoreNote, 0, 0x1463, n);
  EXPECT_NE(n, 0u);
  EXPECT_NE(Moyenne(s, p, 0x1463), 0u);
}

// --- deletions

TEST_F(HistoriqueNotation, LaSeulePeriodeSupprimeeEmporteSonCalendrier) {
  const uint32_t c = Calendrier("Annuel");
  const uint32_t p = Periode("Année", c);
  const uint32_t s = ServiceHistorique("Physique");
  const uint32_t m = Module("Sciences");
  const uint32_t rp = RelationRessourcePeriode(p, c);
  const uint32_t pm = RelationPeriodeModule(p, m, c);
  const uint32_t ps = RelationPeriodeService(p, s, c);
  const uint32_t moy = Moyenne(s, p);
  // Under this option a call in which nothing failed returns an empty result, so EXPECT_FALSE here
  // means success.
  EXPECT_FALSE(Periodes->Supprimer(std::vector<uint32_t>{p}, OOT_ContinuerSiErreur));
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p));
  EXPECT_FALSE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(c));
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourcePeriodeNotation()->ArticleExiste(rp));
  EXPECT_FALSE(Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->ArticleExiste(pm));
  EXPECT_FALSE(Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->ArticleExiste(ps));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moy));
  // What is not the period's stays.
  EXPECT_TRUE(Racine->XiServiceNotationHistorique()->ArticleExiste(s));
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(m));
  // The nested calls must have closed what they opened, down to the outermost transaction.
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(HistoriqueNotation, UnCalendrierGardeSesAutresPeriodes) {
  const uint32_t c = Calendrier("Semestres");
  const uint32_t p1 = Periode("Semestre 1", c);
  const uint32_t p2 = Periode("Semestre 2", c);
  // Semestre 2 still names the calendar after this, so the calendar has to stay.
  Periodes->Supprimer(std::vector<uint32_t>{p1}, OOT_AnnulerSiErreur);
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p1));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p2));
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(c));
  // A period that is not there is no failure; a period without calendar
  // takes none with it.
  const uint32_t seule = Periode("Hors calendrier", 0);
  // This option returns the table even when nothing failed, which makes the successes countable.
  Intf<IResultatOperationTableau> r =
      Tableau(Periodes->Supprimer(std::vector<uint32_t>{p1, seule}, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  // p1 was deleted above and still counts as a success, so both elements do. Averages and services
  // differ: there a missing number is a failure, as the tests further down show.
  EXPECT_EQ(r->GetNbSucces(), 2);
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(seule));
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(c));
}

TEST_F(HistoriqueNotation, UnCalendrierPartAvecSaDernierePeriodeEtResteSansPeriode) {
  const uint32_t c = Calendrier("Trimestres");
  const uint32_t p1 = Periode("Trimestre 1", c);
  const uint32_t p2 = Periode("Trimestre 2", c);
  const uint32_t s = ServiceHistorique("Chimie");
  const uint32_t m1 = Moyenne(s, p1);
  const uint32_t m2 = Moyenne(s, p2);
  // A calendar goes when its last period is deleted. This one has no period, so nothing triggers
  // its removal: it is still there afterwards, although its element counts as a success.
  const uint32_t vide = Calendrier("Sans période");
  const uint32_t autre = Calendrier("Autre");
  const uint32_t pAutre = Periode("Autre période", autre);
  // A period without calendar is no period of calendar 0.
  const uint32_t sansCalendrier = Periode("Hors calendrier", 0);
  Intf<IResultatOperationTableau> r = Tableau(
      Calendriers->Supprimer(std::vector<uint32_t>{c, vide, 0}, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  // One success each for c, for the calendar without period and for the number 0, which does
  // nothing.
  EXPECT_EQ(r->GetNbSucces(), 3);
  EXPECT_EQ(r->GetNbEchecs(), 0);
  EXPECT_FALSE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(c));
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p1));
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p2));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(m1));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(m2));
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(vide));
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(autre));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(pAutre));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(sansCalendrier));
  EXPECT_TRUE(Racine->XiServiceNotationHistorique()->ArticleExiste(s));
}

TEST_F(HistoriqueNotation, UnServiceSupprimeEmporteSesRelationsEtSesMoyennes) {
  const uint32_t c = Calendrier("Annuel");
  const uint32_t p = Periode("Année", c);
  const uint32_t s = ServiceHistorique("Physique");
  const uint32_t autre = ServiceHistorique("Biologie");
  const uint32_t m = Module("Sciences");
  const uint32_t sm = RelationServiceModule(s, m);
  const uint32_t ps = RelationPeriodeService(p, s, c);
  const uint32_t moy = Moyenne(s, p);
  // A second service on the same module and period. Its relation and average must survive, which
  // shows that the deletion selects by service and not by what the two share.
  const uint32_t smAutre = RelationServiceModule(autre, m);
  const uint32_t moyAutre = Moyenne(autre, p);
  EXPECT_FALSE(Services->Supprimer(std::vector<uint32_t>{s}, OOT_AnnulerSiErreur));
  EXPECT_FALSE(Racine->XiServiceNotationHistorique()->ArticleExiste(s));
  EXPECT_FALSE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(sm));
  EXPECT_FALSE(Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->ArticleExiste(ps));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moy));
  EXPECT_TRUE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(smAutre));
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moyAutre));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p));
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(m));
}

// [a, missing]: under OOT_AnnulerSiErreur the call raises and a is kept;
// under OOT_ContinuerSiErreur a is deleted and the missing one reported.
TEST_F(HistoriqueNotation, MoyennesEnTableau) {
  const uint32_t s = ServiceHistorique("Physique");
  const uint32_t p = Periode("Année", 0);
  const uint32_t a = Moyenne(s, p);
  // Only one average exists, so a number 100 above it belongs to no record.
  const uint32_t absente = a + 100;
  EXPECT_THROW(Moyennes->Supprimer(std::vector<uint32_t>{a, absente}, OOT_AnnulerSiErreur), EResultat);
  // The second call below needs a to have survived this one, as it deletes the same pair under the
  // other option.
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(a));
  EXPECT_FALSE(TransactionOuverte());
  Intf<IResultatOperationTableau> r =
      Tableau(Moyennes->Supprimer(std::vector<uint32_t>{a, absente}, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  // A failure makes this option return a table; it counts a as done and lists the missing number
  // alone.
  EXPECT_EQ(r->GetNbSucces(), 1);
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{absente});
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(a));
}

// A failing element undoes the elements before it and everything their
// own transactions did, averages deleted by the nested call included.
TEST_F(HistoriqueNotation, SupprimerSousAnnulerSiErreurNeGardeRienDUnAppelQuiEchoue) {
  const uint32_t c = Calendrier("Annuel");
  const uint32_t p = Periode("Année", c);
  const uint32_t s = ServiceHistorique("Physique");
  const uint32_t m = Module("Sciences");
  const uint32_t sm = RelationServiceModule(s, m);
  const uint32_t ps = RelationPeriodeService(p, s, c);
  const uint32_t moy = Moyenne(s, p);
  // Placed second in the list, so that s has been fully processed, with its relations and average,
  // by the time the call fails.
  const uint32_t absent = s + 100;
  EXPECT_THROW(Services->Supprimer(std::vector<uint32_t>{s, absent}, OOT_AnnulerSiErreur), EResultat);
  // The restored records are also used again below: s gets another average, and c and p serve in
  // the calendar case.
  EXPECT_TRUE(Racine->XiServiceNotationHistorique()->ArticleExiste(s));
  EXPECT_TRUE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(sm));
  EXPECT_TRUE(Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->ArticleExiste(ps));
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moy));
  EXPECT_FALSE(TransactionOuverte());

  // A calendar whose deletion fails after its period went (a relation of
  // another calendar's period still names it): the period, its averages
  // and the other calendar deleted before stay.
  const uint32_t autre = Calendrier("Autre");
  const uint32_t pAutre = Periode("Autre période", autre);
  const uint32_t premier = Calendrier("Premier");
  const uint32_t pPremier = Periode("Première période", premier);
  const uint32_t moyPremier = Moyenne(s, pPremier);
  // The period is Autre's but the calendar named is c. Deleting p removes p's own relations and
  // leaves this one, which then blocks the deletion of c.
  RelationRessourcePeriode(pAutre, c);
  // The order matters: premier goes first with its period and average, then c loses p and moy and
  // fails. All of it must come back, both the finished element and the half-done one.
  EXPECT_THROW(Calendriers->Supprimer(std::vector<uint32_t>{premier, c}, OOT_AnnulerSiErreur), EResultat);
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(premier));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(pPremier));
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moyPremier));
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(c));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p));
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moy));
  EXPECT_FALSE(TransactionOuverte());

  // The same under OOT_ContinuerSiErreur: the first calendar goes, the
  // failing one is reported and keeps its period.
  Intf<IResultatOperationTableau> r =
      Tableau(Calendriers->Supprimer(std::vector<uint32_t>{premier, c}, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  // Each element stands on its own here: premier stays deleted with its average, while only what
  // was done for c is undone, so p and moy are back.
  EXPECT_EQ(r->GetNbSucces(), 1);
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{c});
  EXPECT_FALSE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(premier));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moyPremier));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(p));
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moy));
}

}  // namespace kc::essai_historique_notation
