/*
 * Builds TDossierSpecial objects over a folder tree of the test's own and checks the paths they
 * return. The fixture points the data root and the machine settings into that tree through
 * environment variables, then makes the application information from which the expected product
 * and version folders are derived. The first argument of CheminDossier picks the root: 0 is the
 * common one, 1 the user's and 2 the one for temporary work. The list of settings stores, one per
 * folder level, is tested apart with a stub.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/Dossiers.h"
#include "core/base/Exception.h"
#include "platform/Chemins.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_dossiers {

using namespace kc;
namespace fs = std::filesystem;

namespace {

class DossierSpecialTest : public ::testing::Test {
 protected:
  // The process number in the name keeps two runs at the same time from sharing a tree, and the
  // removal clears what an interrupted run left. The guards sit in optionals because their values
  // depend on racine, which is known only here.
  void SetUp() override {
    racine = fs::path(KC_BINARY_DIR) / ("dossiers_" + std::to_string(::getpid()));
    fs::remove_all(racine);
    dossiers.emplace("KC_DOSSIERS_DONNEES", racine.string());
    reglages.emplace("KC_REGLAGES_MACHINE", (racine / "reglages").string());
    info = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
  }
  void TearDown() override { fs::remove_all(racine); }
  // Folder name built from the first two numbers and the version's name: 12, 0, 2 named 2014 gives
  // "VERSION 12-0 (2014)". The version must hold at least two numbers.
  std::string Versionne() {
    std::vector<uint8_t> v = info->GetVersion().Numeros;
    return "VERSION " + std::to_string(v[0]) + "-" + std::to_string(v[1]) + " (" + info->GetNomVersion() + ")";
  }
  fs::path racine;
  std::optional<essai::TGardeEnv> dossiers, reglages;
  Intf<IInformationApplication> info;
};

}  // namespace

TEST_F(DossierSpecialTest, FoldersOfAContextUnderTheOverridingRoot) {
  auto contexte = NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, std::string("Planning 2026"));
  TDossierSpecial d(info, contexte.get());
  std::string donnees;
  d.GetDossierDonnees(donnees);
  const std::string versionne = (racine / "commun" / "Norvel" / "KALEIDOCHRONE" / info->GetCodeGenre() / Versionne()).string();
  EXPECT_EQ(donnees, versionne + "/FR/Plannings/Planning 2026/");
  EXPECT_TRUE(fs::is_directory(versionne + "/FR"));     // created
  EXPECT_FALSE(fs::exists(donnees));                    // the context's folder is not
  std::string c;
  // At this level the version folder gives way to "TOUTES VERSIONS", so the path is the same
  // whatever the program's version.
  d.CheminDossier(1, NDS_ApplicationCommun, 0, "Journaux", c);
  EXPECT_EQ(c, (racine / "utilisateur" / "Norvel" / "KALEIDOCHRONE" / info->GetCodeGenre() / "TOUTES VERSIONS" /
                "Journaux").string() + "/");
  // The company level stops at "Norvel", and the empty last name adds no further segment or second
  // slash.
  d.CheminDossier(2, NDS_Societe, 0, "", c);
  EXPECT_EQ(c, essai::DossierEssais() + "Norvel/");
}

TEST_F(DossierSpecialTest, ContextNamesThatLeaveTheirFolderAreRefused) {
  TDossierSpecial d(info);
  // Parent steps, separators, an absolute path, the empty name and a drive prefix: each could lead
  // outside the context's folder, or name the parent itself. A name wrongly accepted is reported
  // without ending the loop, so the others are still tried.
  for (const char* nom : {"..", "../x", "a/b", "/etc", "", "C:x"}) {
    auto contexte = NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, std::string(nom));
    std::string c;
    try {
      d.DossierDuContexte(contexte.get(), c);
      ADD_FAILURE() << nom;
    } catch (const platform::EErreurChemin& e) {
      // The message has to quote the refused name between apostrophes; for the empty name that
      // means two apostrophes in a row.
      EXPECT_NE(std::string(e.what()).find(std::string("'") + nom + "'"), std::string::npos);
    }
  }
}

TEST_F(DossierSpecialTest, OverridesFromTheMachineSettings) {
  platform::TValeurReglage v;
  v.Chaine = (racine / "surcharge").string();
  // Written to the settings under racine, and before d is made. The value replaces root 0 as a
  // whole: the path below starts at "surcharge", without the "commun" folder that
  // KC_DOSSIERS_DONNEES would give.
  platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine,
                                           "SOFTWARE\\Norvel\\SurchargeRepertoiresWindows", "CSIDL_COMMON_APPDATA", v);
  TDossierSpecial d(info);
  std::string c;
  d.CheminDossier(0, NDS_Produit, 0, "", c);
  EXPECT_EQ(c, (racine / "surcharge" / "Norvel" / "KALEIDOCHRONE").string() + "/");
  EXPECT_TRUE(d.SetDossierDonnees((racine / "x" / "y").string()));
}

namespace {
// Stub whose level alone matters: the list files a store by GetNiveauDossier, and the other
// methods exist to satisfy the interface.
struct TPersistance : TImplemente<TObjetInterfacable, IPersistanceParametresApplicatif> {
  explicit TPersistance(TypeNiveauDossierSpecial n) : FNiveau(n) {}
  bool Enregistrer() override { return true; }
  void Charger() override {}
  void GetRacine(platform::TNoeudXml&) override {}
  bool ChercherSection(std::string_view, platform::TNoeudXml&, int&, bool&) override { return false; }
  void GetSection(std::string_view, int, platform::TNoeudXml&, bool) override {}
  void GetVersion(TypeVersion&) override {}
  void Reinitialiser() override {}
  TypeNiveauDossierSpecial GetNiveauDossier() override { return FNiveau; }
  TypeNiveauDossierSpecial FNiveau;
};
}  // namespace

TEST(ListePersistances, OnePerLevel) {
  TListePersistanceParametresApplicatif l;
  Intf<IPersistanceParametresApplicatif> p;
  EXPECT_FALSE(l.GetPersistanceNiveau(NDS_Produit, p));
  EXPECT_FALSE(p);
  l.AjouterPersistance(NouvelleInterface<IPersistanceParametresApplicatif, TPersistance>(NDS_Produit));
  // A second store for the same level is refused with an exception rather than replacing the
  // first.
  EXPECT_THROW(l.AjouterPersistance(NouvelleInterface<IPersistanceParametresApplicatif, TPersistance>(NDS_Produit)),
               Exception);
  EXPECT_TRUE(l.GetPersistanceNiveau(NDS_Produit, p));
  EXPECT_EQ(p->GetNiveauDossier(), NDS_Produit);
}

// Without HOME (nor XDG_DATA_HOME) there is no per-user folder: root 1 is
// refused with a clear error, never moved to a shared folder; the others stay.
TEST_F(DossierSpecialTest, WithoutHomeThePerUserRootIsRefused) {
  essai::TGardeEnv home("HOME", std::nullopt), xdg("XDG_DATA_HOME", std::nullopt),
      donnees("KC_DOSSIERS_DONNEES", std::nullopt);
  EXPECT_THROW(TDossierSpecial::RacineUtilisateur(), platform::EErreurChemin);
  // The root exists just while d is being made; after the reset, d still answers with it.
  std::optional<essai::TGardeEnv> avecRacine(std::in_place, "KC_DOSSIERS_DONNEES", racine.string());
  TDossierSpecial d(info);
  avecRacine.reset();
  std::string c;
  d.CheminDossier(1, NDS_Societe, 0, "", c);  // the folder was taken when d was made
  EXPECT_EQ(c, (racine / "utilisateur" / "Norvel").string() + "/");
  // Root 0 moved by the machine settings, so that nothing is made under /var/lib.
  platform::TValeurReglage commun;
  commun.Chaine = (racine / "commun").string();
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine,
                                                     "SOFTWARE\\Norvel\\SurchargeRepertoiresWindows",
                                                     "CSIDL_COMMON_APPDATA", commun),
            platform::kReglageOk);
  // Making the object without a user root succeeds; the error comes when root 1 is asked for, so
  // roots 0 and 2 remain usable.
  TDossierSpecial sansRacine(info);
  EXPECT_THROW(sansRacine.CheminDossier(1, NDS_Societe, 0, "", c), platform::EErreurChemin);
  sansRacine.CheminDossier(2, NDS_Societe, 0, "", c);
  // "/Norvel/" has 8 characters, so its last occurrence must begin 8 before the end:
  // "/tmp/Norvel/" has 12 characters and a match at 4.
  EXPECT_EQ(c.rfind("/Norvel/"), c.size() - 8);
}

}  // namespace essai_app_dossiers
