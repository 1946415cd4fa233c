/*
 * Exercises the options wrappers, which bind program variables to named, typed options that can be
 * listed, edited and saved as XML. The test wrapper binds the fields of the global gV, so the
 * cases can tell apart three states: the variables, the values held by the wrapper, and the file.
 * Initialiser takes the variables' current values into the wrapper, Valider carries edits back to
 * them, and ToFile and FromFile go through the disk. The fixture gives each of its cases fresh
 * variables and a file name of its own. The last cases check the library and debug wrappers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/object/ObjetInterfacable.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/OptionsWrapper.h"
#include "core/settings/Path.h"
#include "platform/Chemins.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_options_wrapper {

using namespace kc;

namespace {

BOOST_DEFINE_FIXED_ENUM(TJourEssai, uint8_t, Lundi, Mardi, Mercredi)

struct TVariables {
  // The fields start away from the defaults given in BindOptions (7 against 3, Mardi against
  // Lundi), so a value taken from a variable can't pass for a default.
  bool b = true;
  int32_t i = 7;
  std::string s = "x";
  TJourEssai j = Mardi;
  // One bit per member, lowest first: 0b11 holds ordinals 0 and 1, shown as [Lundi, Mardi], and
  // 0b110 below holds 1 and 2, shown as [1..2].
  uint8_t ens[1] = {0b11};
  uint8_t ensNombres[1] = {0b110};
};
TVariables gV;
// One file per test: the tests may run side by side.
std::string gNom = "Options KC Essai";

class TWrapperEssai : public TOptionsWrapper {
 public:
  TWrapperEssai() : TOptionsWrapper(gNom) {}
  // One list serves all modes: the mode received is handed on to each binding. An option added
  // here also changes the count of 6 expected below.
  void BindOptions(TypeModeLiaison mode) override {
    Bind("Groupe.Booleen", gV.b, false, "un booléen", mode);
    Bind("Groupe.Entier", gV.i, 3, "un entier", mode);
    Bind("Texte", gV.s, "défaut", "un texte", mode);
    BindEnum("Jour", gV.j, Lundi, "un jour", "TJourEssai", mode);
    const uint8_t vide[1] = {0};
    BindSet<TJourEssai>("Jours", gV.ens, vide, "des jours", "TJoursEssai", 1, mode);
    BindSet("Nombres", gV.ensNombres, vide, "des nombres", 1, mode);
  }
  std::string NomClasse() const override { return "TWrapperEssai"; }
};

// Answers in place of a dialog: it keeps the title it was given, puts a string in the value and
// returns true so that the edit is taken.
struct TEditeur : TImplemente<TObjetInterfacable, IOptionSaisiesDiverses> {
  std::string titre;
  bool SaisirValeur(TypeValeurProp& valeur, const std::string& t, int, const std::vector<std::string>&, void*) override {
    titre = t;
    valeur = TypeValeurProp::DeString("édité");
    return true;
  }
};

// Finds an option's number by an exact, case-sensitive match on its identifier; -1 means that no
// option has that name.
int Numero(const TOptionsWrapper& w, const std::string& chemin) {
  for (int n = 0; n < w.NbOptions(); ++n)
    if (w.StrIdentifiant(n) == chemin) return n;
  return -1;
}

class OptionsWrapperTest : public ::testing::Test {
 protected:
  // gNom must be set before the temporary wrapper is built, since the constructor takes its name
  // from it; DeleteFile then removes what an earlier run may have left.
  void SetUp() override {
    gV = TVariables{};
    gNom = std::string("Options KC Essai ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The hook is static and reached by reference, so a replacement would last into the next case;
    // TearDown puts this copy back.
    sansParametres = TOptionsWrapper::DemarreSansParametres();
    TWrapperEssai().DeleteFile();
  }
  void TearDown() override {
    TOptionsWrapper::DemarreSansParametres() = sansParametres;
    TOptionsWrapper::QuestionAvantLecture() = nullptr;
    TWrapperEssai().DeleteFile();
  }
  std::function<bool()> sansParametres;
};

}  // namespace

TEST_F(OptionsWrapperTest, EditedValuesReachTheVariablesOnlyAfterValider) {
  TWrapperEssai w;
  w.Initialiser();
  EXPECT_EQ(w.NbOptions(), 6);
  auto editeur = NouvelleInterface<IOptionSaisiesDiverses, TEditeur>();
  w.SetOptionSaisiesDiverses(editeur);
  const int texte = Numero(w, "Texte");
  EXPECT_EQ(w.StrType(texte), "STRING");
  EXPECT_FALSE(w.EstValeurParDefaut(texte));
  w.EditerOptionNumero(texte);
  EXPECT_EQ(static_cast<TEditeur*>(editeur.get())->titre, "Modification de Texte (STRING)");
  // The edit has changed only the wrapper's own value so far; the variable follows at Valider.
  EXPECT_EQ(gV.s, "x");
  w.Valider();
  EXPECT_EQ(gV.s, "édité");

  const int booleen = Numero(w, "Groupe.Booleen");
  EXPECT_EQ(w.StrValeur(booleen), "TRUE");
  w.EditerOptionNumero(booleen);  // toggled without the editor
  EXPECT_EQ(w.StrValeur(booleen), "FALSE");
  // Toggled from TRUE to FALSE, the option now equals its bound default, while gV.b stays true
  // until the next Valider.
  EXPECT_TRUE(w.EstValeurParDefaut(booleen));
  w.AffecterValeurParDefautAOptionNumero(Numero(w, "Groupe.Entier"));
  w.Valider();
  EXPECT_FALSE(gV.b);
  EXPECT_EQ(gV.i, 3);
}

TEST_F(OptionsWrapperTest, TextsOfEnumerationsAndSets) {
  TWrapperEssai w;
  w.Initialiser();
  EXPECT_EQ(w.StrType(Numero(w, "Jour")), "TJourEssai");
  EXPECT_EQ(w.StrValeur(Numero(w, "Jour")), "Mardi");
  EXPECT_EQ(w.StrValeur(Numero(w, "Jours")), "[Lundi, Mardi]");
  EXPECT_EQ(w.StrValeur(Numero(w, "Nombres")), "[1..2]");
  EXPECT_EQ(w.StrDescription(Numero(w, "Groupe.Entier")), "un entier");
  // The six options are numbered 0 to 5, so 99 must throw.
  EXPECT_THROW(w.StrValeur(99), EExceptionProprieteInexistante);
}

TEST_F(OptionsWrapperTest, FileNameAndRoundTrip) {
  TWrapperEssai w;
  EXPECT_EQ(w.FichierSauvegarde(), CheminProgramme() + gNom + "_kc_core_tests_POD.xml");
  // With false, FromFile reads the file without asking first.
  TOptionsWrapper::DemarreSansParametres() = [] { return false; };
  w.FromFile();  // no file: the variables keep their values
  EXPECT_EQ(gV.i, 7);
  w.Initialiser();
  w.ToFile();
  gV = TVariables{};
  // 100 and Mercredi are neither the saved values nor the defaults, so 7 and Mardi can only come
  // back from the file. FromFile writes straight to the variables, without Valider.
  gV.i = 100;
  gV.j = Mercredi;
  TWrapperEssai().FromFile();
  EXPECT_EQ(gV.i, 7);
  EXPECT_EQ(gV.j, Mardi);
}

TEST_F(OptionsWrapperTest, WithParametersAnInvalidFileIsDeletedAndValuesKept) {
  TWrapperEssai w;
  const std::string f = platform::CheminLinux(w.FichierSauvegarde());
  TOptionsWrapper::DemarreSansParametres() = [] { return false; };
  // Three ways to fail: text that isn't XML, an integer that can't be parsed, and a String element
  // for an option bound as an integer. Each time 42 must survive and the file must go.
  for (const char* contenu : {"pas du xml", "<Options><Integer nom=\"Groupe.Entier\" val=\"x\"/></Options>",
                              "<Options><String nom=\"Groupe.Entier\">1</String></Options>"}) {
    std::ofstream(f) << contenu;
    gV.i = 42;
    w.FromFile();
    EXPECT_EQ(gV.i, 42) << contenu;
    EXPECT_FALSE(TPath::Exists(f)) << contenu;
  }
}

TEST_F(OptionsWrapperTest, WithoutParametersTheFileIsReadOnlyOnYes) {
  TWrapperEssai w;
  const std::string f = platform::CheminLinux(w.FichierSauvegarde());
  TOptionsWrapper::DemarreSansParametres() = [] { return true; };
  std::ofstream(f) << "<Options><Integer nom=\"Groupe.Entier\" val=\"5\"/></Options>";
  gV.i = 42;
  w.FromFile();  // no handler: No
  EXPECT_EQ(gV.i, 42);
  EXPECT_TRUE(TPath::Exists(f));
  std::string question;
  // The handler refers to the local string, so it must not outlive this case; TearDown clears it.
  TOptionsWrapper::QuestionAvantLecture() = [&](const std::string& q) {
    question = q;
    return true;
  };
  w.FromFile();
  EXPECT_EQ(gV.i, 5);
  EXPECT_EQ(question,
            "Voulez-vous lire le fichier xml (TWrapperEssai) d'options alors que le logiciel a été compilé en mode "
            "release\r\net que le fichier xml ne contient pas forcément les options de production ?");
}

TEST(OptionsLibrairies, EveryFieldBoundByItsDottedNameWithDefaultAndDescription) {
  TOptionsWrapperLibrairies w;
  w.Initialiser();
  EXPECT_EQ(w.NbOptions(), 27);
  for (int n = 0; n < w.NbOptions(); ++n) {
    SCOPED_TRACE(w.StrIdentifiant(n));
    EXPECT_TRUE(w.EstValeurParDefaut(n));
    EXPECT_FALSE(w.StrDescription(n).empty());
  }
  const int assertion = Numero(w, "assertions.asm_int_3");
  // Numero gives -1 for an unknown name, so the case stops here instead of passing -1 on as an
  // option number.
  ASSERT_GE(assertion, 0);
  EXPECT_EQ(w.StrType(assertion), "TypeOptionAssert");
  EXPECT_EQ(w.StrValeur(assertion), "cAssertStd");
  EXPECT_EQ(w.StrValeur(Numero(w, "xi.IgnoreCheckCurrent")), "TRUE");
  EXPECT_EQ(w.StrValeur(Numero(w, "GuiNorvel.DelaiEditabiliteDoubleClicMultilignes")), "160");
  EXPECT_EQ(w.StrValeur(Numero(w, "resultatbase.profondeurpileappels")), "-1");
  // Only the part after the last separator is compared, because the folder depends on where the
  // program was built.
  std::string f = w.FichierSauvegarde();
  EXPECT_EQ(f.substr(f.find_last_of("/\\") + 1), "Options Librairies_kc_core_tests_POD.xml");
}

TEST(OptionsLibrairies, AValueEditedReachesTheRecordOnValider) {
  TOptionsWrapperLibrairies w;
  w.Initialiser();
  const int debug = Numero(w, "debug");
  ASSERT_GE(debug, 0);
  w.EditerOptionNumero(debug);
  EXPECT_FALSE(OptionsLibrairies().debug);
  w.Valider();
  EXPECT_TRUE(OptionsLibrairies().debug);
  // The record is shared by the whole program, so the default goes back for cases that expect it,
  // whatever order they run in.
  OptionsLibrairies().debug = false;
}

TEST(OptionsDebug, DefaultsAndTheirFileName) {
  TOptionsWrapperDebug w;
  w.Initialiser();
  EXPECT_EQ(w.NbOptions(), 16);
  for (int n = 0; n < w.NbOptions(); ++n) EXPECT_TRUE(w.EstValeurParDefaut(n)) << w.StrIdentifiant(n);
  EXPECT_EQ(w.StrValeur(Numero(w, "Nb max évaluations fenêtre sélection cours")), "500000");
  EXPECT_EQ(TOptionsWrapper::NomFichierOptions("Options KC Debug", "ServiceWeb"), "Options KC Debug_ServiceWeb_POD.xml");
  // The extension is dropped, so a program gets the same options file with or without .exe.
  EXPECT_EQ(TOptionsWrapper::NomFichierOptions("Options KC Debug", "ServiceWeb.exe"),
            "Options KC Debug_ServiceWeb_POD.xml");
  std::string f = w.FichierSauvegarde();
  EXPECT_EQ(f.substr(f.find_last_of("/\\") + 1), "Options KC Debug_kc_core_tests_POD.xml");
}

}  // namespace essai_core_settings_options_wrapper
