/*
 * Checks pupil absences and what surrounds them: absence reasons, searches over an interval or a
 * set of weeks, and roll calls per course. GoogleTest builds a new fixture for each test, and its
 * constructor creates the two pupils the absences hang on. The tests create records, keep the
 * numbers they get back and compare query answers with them. A position in time is a pair (week,
 * place), compared by week first.
 */
#include "model/Absences.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_absences {

using namespace kc;

namespace {

struct Absences : ::testing::Test, essai::TBaseEssai {
  // racine belongs to the TBaseEssai base, which is constructed before these members, so it can be
  // read here.
  TXiAppel* appels = racine->XiAppel();
  TRequetesAbsenceEleve* requetes = racine->RequetesAbsenceEleve();
  uint32_t alice = 0, bruno = 0;

  Absences() {
    alice = Eleve("Alice");
    bruno = Eleve("Bruno");
  }
  uint32_t Motif(const std::string& libelle, bool parDefaut = false, bool justifie = true) {
    TypeMotifAbsence m;
    // Defaults go in first: InitialiserArticle overwrites the record, so fields set before it
    // would be lost.
    motifsAbsence->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstParDefaut = parDefaut;
    m.EstJustifie = justifie;
    return motifsAbsence->Creer(m);
  }
};

using V = std::vector<uint32_t>;

TEST_F(Absences, MotifsDefautsEtRecherches) {
  TypeMotifAbsence m;
  m.Libelle = "x";
  motifsAbsence->InitialiserArticle(m);
  EXPECT_EQ(m.Couleur, 0x0080FF80);
  EXPECT_TRUE(m.EstJustifie);
  EXPECT_FALSE(m.EstParDefaut);
  EXPECT_EQ(m.Libelle, "");
  EXPECT_EQ(motifsAbsence->GetMotifParDefaut(), 0u);
  EXPECT_EQ(motifsAbsence->GetMotifJustifie(), 0u);
  uint32_t malade = Motif("Maladie");
  uint32_t injustifie = Motif("Injustifié", true, false);
  uint32_t justifie = Motif("Justifié", true);
  EXPECT_THROW(Motif("MALADIE"), EExceptionCreationImpossible);
  EXPECT_EQ(motifsAbsence->GetMotifParDefaut(), injustifie);  // the first in the index
  // malade is justified as well and was created earlier, yet it is not the answer, so creation
  // order does not decide.
  EXPECT_EQ(motifsAbsence->GetMotifJustifie(), justifie);
  EXPECT_EQ(motifsAbsence->GetMotifInjustifie(), injustifie);
  EXPECT_EQ(motifsAbsence->GetLibelle(malade), "Maladie");
  EXPECT_EQ(motifsAbsence->GetLibelle(99), "");
  EXPECT_TRUE(motifsAbsence->EstJustifie(malade));
  EXPECT_FALSE(motifsAbsence->EstJustifie(injustifie));
  EXPECT_FALSE(motifsAbsence->EstJustifie(99));
  TypeMotifAbsence r;
  r.Libelle = "Retard";
  // No record 5 is created here, so the reference is refused; the label is new and cannot be the
  // cause.
  r.SMSTypeEleve = 5;
  EXPECT_THROW(motifsAbsence->Creer(r), EExceptionReferencementInvalide);
}

TEST_F(Absences, UneFinParEleveEtReferences) {
  Absence(alice, 3, 4, 3, 9);
  // The end (3, 9) is already taken for alice, so a different start does not help. The next
  // absence overlaps the first but ends at (3, 10), and is accepted.
  EXPECT_THROW(Absence(alice, 2, 0, 3, 9), EExceptionCreationImpossible);
  EXPECT_NE(Absence(alice, 3, 5, 3, 10), 0u);
  EXPECT_NE(Absence(bruno, 3, 4, 3, 9), 0u);
  EXPECT_THROW(Absence(0, 3, 4, 3, 9), EExceptionReferencementInvalide);
  TypeAbsenceEleve a;
  a.NumeroEleve = alice;
  a.SemaineDebut = a.SemaineFin = 7;
  a.Modifiant.Genre = TypeGenreModifiant::dmRessource;
  a.Modifiant.Numero = 42;
  EXPECT_THROW(absences->Creer(a), EExceptionReferencementInvalide);
  a.Modifiant.Numero = Ressource(TypeGenreRessource::Professeur, "Prof");
  EXPECT_NE(absences->Creer(a), 0u);
  EXPECT_EQ(absences->GetAbsencesEleve(alice).size(), 3u);
}

TEST_F(Absences, IntervallesAuxBornes) {
  // Query from (5, 10) to (6, 3).
  const struct {
    uint32_t sd;
    int32_t pd;
    uint32_t sf;
    int32_t pf;
    bool trouvee;
  } cas[] = {
      {4, 0, 5, 10, true},   // ends where the query starts
      {4, 1, 5, 9, false},   // one place earlier
      {6, 3, 6, 8, true},    // starts where the query ends
      {6, 4, 6, 9, false},   // one place later
      {1, 0, 9, 0, true},    // covers it
      {5, 11, 5, 12, true},  // inside
      {2, 0, 4, 50, false},  // earlier weeks
      {7, 0, 7, 2, false},   // later week, earlier place
  };
  V attendues;
  for (const auto& c : cas) {
    // The rows all belong to alice, so each needs an end of its own, or creation would throw.
    uint32_t n = Absence(alice, c.sd, c.pd, c.sf, c.pf);
    if (c.trouvee) attendues.push_back(n);
  }
  // A record matches when it starts no later than (6, 3) and ends no earlier than (5, 10). The
  // last row fails although its place 0 is below 3, since week 7 decides first.
  V r = absences->GetAbsencesSurIntervalle(5, 10, 6, 3);
  std::sort(r.begin(), r.end());
  EXPECT_EQ(r, attendues);
}

TEST_F(Absences, ParEleveEtReglees) {
  uint32_t a = Absence(alice, 2, 0, 2, 5, true);
  uint32_t b = Absence(alice, 4, 0, 4, 5, false);
  uint32_t c = Absence(alice, 9, 0, 9, 5, true);
  Absence(bruno, 4, 0, 4, 5);
  EXPECT_EQ(absences->GetAbsencesEleveSurIntervalle(alice, 1, 0, 10, 0, true, true), (V{a, b, c}));
  EXPECT_EQ(absences->GetAbsencesEleveSurIntervalle(alice, 1, 0, 10, 0, true, false), (V{a, c}));
  EXPECT_EQ(absences->GetAbsencesEleveSurIntervalle(alice, 1, 0, 10, 0, false, true), (V{b}));
  EXPECT_TRUE(absences->GetAbsencesEleveSurIntervalle(alice, 1, 0, 10, 0, false, false).empty());
  // a ends exactly at (2, 5) and b starts exactly at (4, 0); both bounds count.
  EXPECT_EQ(absences->GetAbsencesEleveSurIntervalle(alice, 2, 5, 4, 0, true, true), (V{a, b}));
}

TEST_F(Absences, RequetesSurDomaine) {
  uint32_t milieu = Absence(alice, 6, 0, 6, 3);       // only in weeks 4..9
  uint32_t avant = Absence(alice, 1, 0, 2, 3);        // before week 3
  uint32_t chevauche = Absence(bruno, 10, 1, 11, 0);  // from the last week on
  TypeDomaine d;
  d.AjouterSemaine(3);
  d.AjouterSemaine(10);
  // The search runs from (3, 0) to (10, 5), the first and last weeks of the domain, so week 6 is
  // found though it was not added.
  EXPECT_EQ(requetes->GetAbsencesSurDomaine(d, 0, 5), (V{milieu, chevauche}));
  EXPECT_EQ(requetes->GetAbsencesSurDomaine(d, 0, 0), (V{milieu}));  // (10, 1) starts after (10, 0)
  EXPECT_EQ(requetes->GetAbsencesEleveSurDomaine(alice, d, 0, 5, true, true), (V{milieu}));
  EXPECT_TRUE(requetes->GetAbsencesEleveSurDomaine(alice, d, 0, 5, true, false).empty());
  EXPECT_TRUE(requetes->GetAbsencesSurDomaine(TypeDomaine(), 0, 5).empty());  // weeks 0 to 0
  TypeDomaine s53;
  s53.AjouterSemaine(53);
  EXPECT_TRUE(requetes->GetAbsencesSurDomaine(s53, 0, 100).empty());  // from week 53 to week 0
  (void)avant;
}

TEST_F(Absences, AppelsUniquesParCoursEtSemaine) {
  uint32_t c = Cours();
  TypeAppel a{0, c, 5};
  uint32_t a5 = appels->Creer(a);
  a.Semaine = 2;
  uint32_t a2 = appels->Creer(a);
  a.Semaine = 5;
  EXPECT_THROW(appels->Creer(a), EExceptionCreationImpossible);
  // a2 was created after a5 but comes first: the answer follows the week.
  EXPECT_EQ(appels->GetAppelsDuCours(c), (V{a2, a5}));
  a.NumeroCours = 0;
  EXPECT_THROW(appels->Creer(a), EExceptionReferencementInvalide);
}

}  // namespace

}  // namespace essai_model_absences
