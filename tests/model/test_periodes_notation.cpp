/*
 * Checks the CalendrierNotation and PeriodeNotation tables: unique names, owners, references,
 * order within a calendar, and the translation of standard names. In the shared base a calendar
 * names a user copy as owner and a period names its calendar, and each link forbids deleting what
 * it points to. One test builds both tables by hand, without copies. The last test changes the
 * language in force, so it must restore the program's own texts before it ends.
 */
#include "model/PeriodesNotation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "app/langue/ChangementDeLangue.h"
#include "app/langue/Traduction.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_periodes_notation {

using namespace kc;

namespace {

struct PeriodesNotation : ::testing::Test, essai::TBaseEssai {};

TEST_F(PeriodesNotation, CalendriersUniquesEtProprietaire) {
  uint32_t a = CalendrierNotation("Licence");
  EXPECT_THROW(CalendrierNotation("Licence"), EExceptionCreationImpossible);
  EXPECT_EQ(calendriersNotation->GetProprietaire(a), copie);
  // Only one calendar was created, so the next number is a missing record.
  EXPECT_EQ(calendriersNotation->GetProprietaire(a + 1), 0u);
  TypeCalendrierNotation c;
  c.Libelle = "Master";
  c.Proprietaire = 99;  // no such copy
  EXPECT_THROW(calendriersNotation->Creer(c), EExceptionReferencementInvalide);
  c.Proprietaire = 0;  // null allowed
  // The refused creation left nothing behind: the same label is accepted once the owner is valid.
  EXPECT_NE(calendriersNotation->Creer(c), 0u);
  // The Licence calendar names this copy, which is enough to keep it.
  EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
}

TEST_F(PeriodesNotation, DefautsEtAccesseurs) {
  TypePeriodeNotation p;
  p.Libelle = "x";
  periodesNotation->InitialiserArticle(p);
  EXPECT_EQ(p.Libelle, "");
  EXPECT_EQ(p.Couleur, 0x808080);
  // The default owner is the copy held by the base; tables built without copies give 0 instead, as
  // checked further down.
  EXPECT_EQ(p.Proprietaire, copie);
  uint32_t cal = CalendrierNotation("Licence");
  uint32_t s1 = PeriodeNotation("Semestre 1", cal, 45170, 45290);
  EXPECT_EQ(periodesNotation->GetNumeroCalendrierNotation(s1), cal);
  EXPECT_EQ(periodesNotation->GetProprietaire(s1), copie);
  EXPECT_EQ(periodesNotation->GetDateDebut(s1), TDateTime(45170));
  EXPECT_EQ(periodesNotation->GetDateFin(s1), TDateTime(45290));
  // A missing period reads as 0.
  EXPECT_EQ(periodesNotation->GetNumeroCalendrierNotation(s1 + 5), 0u);
  EXPECT_EQ(periodesNotation->GetProprietaire(s1 + 5), 0u);
  EXPECT_EQ(periodesNotation->GetDateDebut(s1 + 5), TDateTime(0.0));
  EXPECT_EQ(periodesNotation->GetDateFin(0), TDateTime(0.0));
  // A period without calendar is allowed; a missing calendar is refused.
  EXPECT_NE(PeriodeNotation("Hors calendrier", 0, 45000), 0u);
  // 0 means no calendar, but a number that names none is an error: cal + 7 was never created.
  EXPECT_THROW(PeriodeNotation("Perdue", cal + 7, 45000), EExceptionReferencementInvalide);
  // A calendar that holds periods cannot be deleted.
  EXPECT_THROW(calendriersNotation->SupprimerArticle(cal), EExceptionReferencementArticleSurSuppression);
}

TEST_F(PeriodesNotation, LibelleUniqueEtOrdreDuCalendrier) {
  uint32_t licence = CalendrierNotation("Licence"), master = CalendrierNotation("Master");
  uint32_t s2 = PeriodeNotation("Semestre 2", licence, 45300);
  uint32_t s1 = PeriodeNotation("Semestre 1", licence, 45170);
  uint32_t b = PeriodeNotation("Bilan", licence, 45300);  // same start as Semestre 2: by name
  uint32_t m1 = PeriodeNotation("M1", master, 45100);
  // A name is unique across calendars.
  EXPECT_THROW(PeriodeNotation("Semestre 1", master, 45170), EExceptionCreationImpossible);
  // Sorted by start, then by name: 45170 comes first, and of the two that start on 45300, Bilan
  // precedes Semestre 2 although it was created later.
  EXPECT_EQ(periodesNotation->GetPeriodesDuCalendrier(licence), (std::vector<uint32_t>{s1, b, s2}));
  EXPECT_EQ(periodesNotation->NombrePeriodesDuCalendrier(licence), 3);
  EXPECT_EQ(periodesNotation->GetPeriodesDuCalendrier(master), (std::vector<uint32_t>{m1}));
  EXPECT_EQ(periodesNotation->NombrePeriodesDuCalendrier(master + 1), 0);
}

TEST(PeriodesNotationSansCopies, PasDeProprietaire) {
  TPossede<TXiCalendrierNotation> calendriers(Nouveau<TXiCalendrierNotation>(nullptr));
  // Declared after the calendars it points to, so it is also destroyed before them.
  TPossede<TXiPeriodeNotation> periodes(Nouveau<TXiPeriodeNotation>(calendriers.get(), nullptr));
  calendriers->DeclarerReferencements();
  periodes->DeclarerReferencements();
  TypePeriodeNotation p;
  periodes->InitialiserArticle(p);
  EXPECT_EQ(p.Proprietaire, 0u);
  EXPECT_EQ(p.Couleur, 0x808080);
}

TEST(PeriodesNotationTraduction, TraduireLibelle) {
  const struct {
    const char* libelle;
    const char* abrev;
  } cas[] = {
      {"Semestre 1", "S1"}, {"Semestre 3", "S3"},   {"Semestre 8", "S8"},  {"Trimestre 1", "T1"},
      {"Trimestre 3", "T3"}, {"semestre 3", ""},    {"SEMESTRE 3", ""},    {"Semestre 9", ""},
      {"Semestre 3 ", ""},  {"Trimestre 4", ""},    {"", ""},              {"Année", ""},
  };
  for (const auto& c : cas) {
    // The match is exact: another case, a trailing space, Semestre 9 or Trimestre 4 is unknown.
    // The starting text shows that an unknown name empties the result and does not leave it as it
    // was.
    std::string abrev = "avant";
    TXiPeriodeNotation::TraduireLibelle(c.libelle, abrev);
    EXPECT_EQ(abrev, c.abrev) << c.libelle;
  }
  // The names come from the string table.
  EXPECT_EQ(rs::PeriodeNotation_RS_Semestre5(), "Semestre 5");
}

// The label form: a standard name, in the program's French or in the
// language in force, gives the name in the language in force; under a
// module that translates two of them.
TEST(PeriodesNotationTraduction, LibelleDansLaLangueCourante) {
  Intf<IDictionnaireDeTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
  ASSERT_TRUE(d) << "pas de dictionnaire sur ce fil";
  // The process number keeps two runs at the same time from sharing one file.
  const std::filesystem::path chemin = std::filesystem::temp_directory_path() /
                                       ("periodes_notation_" + std::to_string(::getpid()) + ".chaines");
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(chemin, std::ios::binary) << "<chaine cle=\"PeriodeNotation_RS_Semestre1\">Semester 1</chaine>"
                                             "<chaine cle=\"PeriodeNotation_RS_Trimestre3\">Term 3</chaine>";
  const HMODULE anglais = TModulesRessources::ChargerCommeDonnees(chemin.string());
  // Two steps: the change is applied only once its preparation has succeeded.
  ASSERT_TRUE(d->PreparerChangementDeLangue(anglais));
  d->AppliquerChangementDeLangue(anglais);
  // Semestre 2 has no entry in the module and keeps its French name. Semester 1 is recognised as
  // the current language's own name, and names that are not standard come back unchanged.
  const std::pair<const char*, const char*> cas[] = {
      {"Semestre 1", "Semester 1"}, {"Semester 1", "Semester 1"}, {"Trimestre 3", "Term 3"},
      {"Semestre 2", "Semestre 2"}, {"semestre 1", "semestre 1"}, {"Partiel", "Partiel"}, {"", ""},
  };
  std::vector<std::string> obtenus;
  for (const auto& [libelle, attendu] : cas) obtenus.push_back(TXiPeriodeNotation::TraduireLibelle(libelle));
  // Back to the program's texts before checking, for the tests that follow.
  if (d->PreparerChangementDeLangue(kModuleProgramme)) d->AppliquerChangementDeLangue(kModuleProgramme);
  // Freed only after the switch back, since until then the dictionary is set to this module.
  TModulesRessources::Liberer(anglais);
  std::filesystem::remove(chemin);
  for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(obtenus[i], cas[i].second) << cas[i].first;
  EXPECT_EQ(TXiPeriodeNotation::TraduireLibelle("Semestre 1"), "Semestre 1");
  // With the module gone this is no longer a standard name, so it is returned as given.
  EXPECT_EQ(TXiPeriodeNotation::TraduireLibelle("Semester 1"), "Semester 1");
}

}  // namespace

}  // namespace essai_model_periodes_notation
