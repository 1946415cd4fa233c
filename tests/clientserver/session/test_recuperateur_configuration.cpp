// The configuration models per version: names, the search over several
// versions, saving, recovering, refusals, migration of the former folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "clientserver/session/RecuperateurConfiguration.h"
#include "core/InitialisationCore.h"
#include "tests/clientserver/session/SessionEssai.h"

namespace kc::essai_clientserver_session_recuperateur_configuration {
namespace {

namespace fs = std::filesystem;
using essai_session::TDossiersEssai;

class TInformationEssai : public TInformationApplication {
 public:
  using TInformationApplication::TInformationApplication;
  std::string NomDeVersion(int) override { return "essai"; }
};

// Creates the missing folders and replaces a former content. The stream is a temporary, closed at
// the end of the statement, so the file is complete when the next line reads it.
void Ecrire(const std::string& chemin, const std::string& texte) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin) << texte;
}

class RecuperateurConfiguration : public testing::Test {
 protected:
  // The folder bears the name of the running test and is emptied first, so that models left by an
  // earlier run cannot be found. The plain pointer lets a test change the folders' behaviour,
  // while the interface beside it keeps the object alive.
  RecuperateurConfiguration() {
    InitialiserUnitesCore();
    racine = essai::DossierEssais() + "modeles-" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(racine);
    dossiers = Nouveau<TDossiersEssai>(racine);
    gardeDossiers = Intf<IDossierSpecial>(dossiers);
  }
  // Building the object is already an action: it moves the models of the former folder. Files a
  // test wants moved must therefore be written before this call.
  Intf<IRecuperateurConfiguration> Creer(TypeVersion version) {
    return NouvelleInterface<IRecuperateurConfiguration, TRecuperateurConfiguration>(
        NouvelleInterface<IInformationApplication, TInformationEssai>("Essai", version), gardeDossiers);
  }
  std::string Modeles() const { return racine + "racine0-niveau3/Modeles/"; }
  std::string Ancien() const { return racine + "racine0-niveau2/"; }
  // The smallest model that is accepted: the root must be called ROOT, and the value tells the
  // test which file was read.
  static std::string Modele(const std::string& valeur) {
    return "<?xml version=\"1.0\"?><ROOT><VALEUR>" + valeur + "</VALEUR></ROOT>";
  }
  static std::string Valeur(const platform::TDocumentXml& d) {
    return d.ElementDocument().SelectionnerNoeud("VALEUR").Texte();
  }

  std::string racine;
  TDossiersEssai* dossiers = nullptr;
  Intf<IDossierSpecial> gardeDossiers;
};

// The name holds the first two numbers of the version, the second one padded with a space to two
// characters: {15, 1, 2, 3} gives "15- 1". Reading back is more lenient about width ("2015-0" is
// read) but refuses a missing or second dash, an empty part, letters and a trailing space.
TEST(NomFichierModele, FormeEtRelecture) {
  EXPECT_EQ(NomFichierModele({15, 1, 2, 3}), "15- 1.mxcfg");
  EXPECT_EQ(NomFichierModele({15, 12}), "15-12.mxcfg");
  struct TCas {
    const char* nom;
    bool lu;
    int a, b;
  };
  for (const TCas& c : {TCas{"15- 1", true, 15, 1}, TCas{"15-12", true, 15, 12}, TCas{"2015-0", true, 2015, 0},
                        TCas{"151", false, 0, 0}, TCas{"15-x", false, 0, 0}, TCas{"a-1", false, 0, 0},
                        TCas{"15-", false, 0, 0}, TCas{"-1", false, 0, 0}, TCas{"15-1-2", false, 0, 0},
                        TCas{"15- 1 ", false, 0, 0}}) {
    int a = 0, b = 0;
    EXPECT_EQ(LireNomModele(c.nom, a, b), c.lu) << c.nom;
    if (c.lu) {
      EXPECT_EQ(std::pair(a, b), std::pair(c.a, c.b)) << c.nom;
    }
  }
}

TEST_F(RecuperateurConfiguration, LaPlusGrandeVersionInferieure) {
  Ecrire(Modeles() + "14- 3.mxcfg", Modele("14.3"));
  Ecrire(Modeles() + "15- 0.mxcfg", Modele("15.0"));
  Ecrire(Modeles() + "15- 1.mxcfg", Modele("15.1"));
  Ecrire(Modeles() + "16- 0.mxcfg", Modele("16.0"));
  // From here on, entries that must be ignored: names that are not two numbers, another extension,
  // and a folder named almost like a model.
  Ecrire(Modeles() + "15- 0 copie.mxcfg", Modele("copie"));
  Ecrire(Modeles() + "quinze-0.mxcfg", Modele("texte"));
  Ecrire(Modeles() + "150.mxcfg", Modele("sans tiret"));
  Ecrire(Modeles() + "15- 0b.xml", Modele("autre extension"));
  fs::create_directories(Modeles() + "15- 0x.mxcfg");  // a folder
  platform::TDocumentXml d;
  ASSERT_TRUE(Creer({15, 1, 2, 0})->Recuperer(d));
  EXPECT_EQ(Valeur(d), "15.0");
  ASSERT_TRUE(Creer({16, 5})->Recuperer(d));
  EXPECT_EQ(Valeur(d), "16.0");
  EXPECT_FALSE(Creer({14, 3})->Recuperer(d));
}

// The good 14.0 is there all along, yet each recovery fails: when the highest candidate, 14.1, is
// refused, the search does not fall back on an older one. The refused contents are another root
// element, malformed XML and a document type with an entity.
TEST_F(RecuperateurConfiguration, ModelesRefuses) {
  Ecrire(Modeles() + "14- 0.mxcfg", Modele("bon"));
  Ecrire(Modeles() + "14- 1.mxcfg", "<?xml version=\"1.0\"?><AUTRE/>");
  platform::TDocumentXml d;
  EXPECT_FALSE(Creer({14, 2})->Recuperer(d));
  Ecrire(Modeles() + "14- 1.mxcfg", "<ROOT><pas fermé");
  EXPECT_FALSE(Creer({14, 2})->Recuperer(d));
  Ecrire(Modeles() + "14- 1.mxcfg", "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT>&e;</ROOT>");
  EXPECT_FALSE(Creer({14, 2})->Recuperer(d));
}

TEST_F(RecuperateurConfiguration, SauvegarderPuisRecupererDansLaVersionSuivante) {
  platform::TDocumentXml document = platform::TDocumentXml::Charger(Modele("sauvé"));
  Creer({15, 1, 2, 3})->Sauvegarder(document);
  const std::string fichier = Modeles() + "15- 1.mxcfg";
  ASSERT_TRUE(fs::exists(fichier));
  struct stat s {};
  ASSERT_EQ(stat(fichier.c_str(), &s), 0);
  // The mask keeps the permission bits: the owner reads and writes, the group reads, others have
  // no access.
  EXPECT_EQ(s.st_mode & 0777, 0640u);
  platform::TDocumentXml lu;
  ASSERT_TRUE(Creer({15, 2})->Recuperer(lu));
  EXPECT_EQ(Valeur(lu), "sauvé");
  EXPECT_FALSE(Creer({15, 1, 9})->Recuperer(lu));  // its own version is not below itself
}

TEST_F(RecuperateurConfiguration, SansDossierDesModeles) {
  // Set before the creation, which already looks at the folders. With none available, saving does
  // not raise, recovering answers false and nothing appears on the disk.
  dossiers->Refuser = true;
  auto r = Creer({15, 1});
  r->Sauvegarder(platform::TDocumentXml::Charger(Modele("x")));
  platform::TDocumentXml d;
  EXPECT_FALSE(r->Recuperer(d));
  EXPECT_FALSE(fs::exists(racine));
}

TEST_F(RecuperateurConfiguration, AnciensModelesDeplaces) {
  Ecrire(Ancien() + "14- 0.mxcfg", Modele("ancien"));
  Ecrire(Ancien() + "config.xcfg", "<ROOT/>");
  // The same name exists in both folders: the file moved from the former one must replace it,
  // hence "ancien" at the end.
  Ecrire(Modeles() + "14- 0.mxcfg", Modele("remplacé"));
  auto r = Creer({14, 1});
  EXPECT_FALSE(fs::exists(Ancien() + "14- 0.mxcfg"));
  // The move concerns the models; the other configuration file stays where it was.
  EXPECT_TRUE(fs::exists(Ancien() + "config.xcfg"));
  platform::TDocumentXml d;
  ASSERT_TRUE(r->Recuperer(d));
  EXPECT_EQ(Valeur(d), "ancien");
}

}  // namespace
}  // namespace kc::essai_clientserver_session_recuperateur_configuration
