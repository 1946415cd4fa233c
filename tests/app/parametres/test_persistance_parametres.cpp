/*
 * Checks how application settings are kept in an XML file: loading, setting unreadable files
 * aside, finding sections with a model store as fallback, saving under a lock and choosing the
 * path. The tests mostly write a file into the fixture's folder, open it through the persistence
 * class, then inspect the document, the disk and the recorded journal entries. The journal double
 * reaches the tested code through the global extension dictionary, so it must be registered before
 * a file is opened and taken out afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/InformationApplication.h"
#include "app/JournalEvenements.h"
#include "app/parametres/PersistanceParametres.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_parametres_persistance_parametres {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Journals that keep what is written to them.
class TJournauxEssai : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  struct TEntree {
    std::string Categorie, Priorite, Description;
  };
  void CreerJournaux() override {}
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description, std::string_view,
              int32_t) override {
    // The views are copied into strings because they need not outlive the call. The last two
    // arguments are dropped, so a test cannot check them.
    Entrees.push_back({std::string(categorie), std::string(priorite), std::string(description)});
  }
  void DeclarerCategorie(std::string_view, std::string_view, std::string_view, uint32_t, bool, int32_t, int32_t) override {}
  TCategorie* SetNiveauActivation(std::string_view, int32_t) override { return nullptr; }
  void SetActif(int, bool) override {}
  Intf<IJournalEvenements> GetJournal(int) override { return {}; }
  std::string GetNomFichier(int) override { return {}; }
  TStream* GetFlux(int) override { return nullptr; }
  void Afficher(int) override {}
  std::vector<TEntree> Entrees;
};

// A model store held in memory, which counts its calls and keeps the last saved document as text.
// A failing save is still counted, because the counter and the text are updated before the
// exception is raised.
class TModeleEssai : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  void Sauvegarder(const platform::TDocumentXml& d) override {
    ++Sauvegardes;
    Dernier = d.Enregistrer();
    if (Echouer) throw Exception("model store down");
  }
  bool Recuperer(platform::TDocumentXml& d) override {
    ++Lectures;
    // MODELE appears in this document but not in the file of the sections test, while COMMUN
    // appears in both with different texts, so the text found tells which source answered.
    d = platform::TDocumentXml::Charger(
        "<?xml version=\"1.0\"?><ROOT><MODELE VERSION=\"3\"><V>m</V></MODELE><COMMUN>m</COMMUN></ROOT>");
    return true;
  }
  int Sauvegardes = 0, Lectures = 0;
  bool Echouer = false;
  std::string Dernier;
};

class PersistanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Since an id can come
    // back, whatever an earlier run left under that name is removed first.
    dossier = fs::path(KC_BINARY_DIR) / ("persistance_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    journaux = NouvelleInterface<IJournauxEvenements, TJournauxEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(journaux.get()));
  }
  void TearDown() override {
    // The dictionary outlives the fixture, so without this the journal of a finished test would
    // stay registered for the next one.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    fs::remove_all(dossier);
  }
  std::string Fichier(const std::string& nom = "config.xcfg") { return (dossier / nom).string(); }
  // The temporary stream is closed at the end of the statement, so the content is on disk when the
  // helper returns. Binary mode keeps the bytes exactly as given.
  void Ecrire(const std::string& nom, const std::string& texte) { std::ofstream(dossier / nom, std::ios::binary) << texte; }
  std::string Lire(const std::string& chemin) { return platform::LireFichier(chemin); }
  // The cast is valid because SetUp creates the object behind this interface as a TJournauxEssai.
  TJournauxEssai& Journal() { return *static_cast<TJournauxEssai*>(journaux.get()); }
  Intf<IPersistanceParametresApplicatif> Ouvrir(const std::string& chemin, Intf<IRecuperateurConfiguration> m = {}) {
    return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(chemin, m);
  }
  static std::string NomRacine(IPersistanceParametresApplicatif& p) {
    platform::TNoeudXml r;
    p.GetRacine(r);
    return r ? r.Nom() : "";
  }
  // Counts the element children of the root only, so text directly under the root does not add to
  // the number.
  static size_t NbSections(IPersistanceParametresApplicatif& p) {
    platform::TNoeudXml r;
    p.GetRacine(r);
    size_t n = 0;
    for (auto f : r.Fils()) n += f.Type() == platform::TTypeNoeudXml::Element;
    return n;
  }
  fs::path dossier;
  Intf<IJournauxEvenements> journaux;
};

}  // namespace

TEST_F(PersistanceTest, RootOfAnyCaseLoadsOtherFilesAreSetAside) {
  Ecrire("a.xcfg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><S>1</S></root>");
  auto p = Ouvrir(Fichier("a.xcfg"));
  EXPECT_EQ(NomRacine(*p), "root");
  EXPECT_EQ(NbSections(*p), 1u);
  EXPECT_TRUE(Journal().Entrees.empty());

  // The entities case is well-formed XML with the right root name, and is refused all the same
  // because of its document type declaration.
  struct Cas {
    const char* nom;
    std::string contenu;
  } cas[] = {
      {"other root", "<?xml version=\"1.0\"?><X><S>1</S></X>"},
      {"not XML", "<ROOT><S>"},
      {"empty", ""},
      {"entities", "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT>&e;</ROOT>"},
  };
  for (const Cas& c : cas) {
    // Each case expects exactly one entry, so those of the previous case must go first.
    Journal().Entrees.clear();
    Ecrire("b.xcfg.bad", "older");
    Ecrire("b.xcfg", c.contenu);
    auto q = Ouvrir(Fichier("b.xcfg"));
    // The replacement document has its root in capitals, whatever the refused file contained.
    EXPECT_EQ(NomRacine(*q), "ROOT") << c.nom;
    EXPECT_EQ(NbSections(*q), 0u) << c.nom;
    EXPECT_FALSE(fs::exists(Fichier("b.xcfg"))) << c.nom;
    EXPECT_EQ(Lire(Fichier("b.xcfg.bad")), c.contenu) << c.nom;  // kept, replacing the older one
    ASSERT_EQ(Journal().Entrees.size(), 1u) << c.nom;
    EXPECT_EQ(Journal().Entrees[0].Categorie, "Application");
    EXPECT_EQ(Journal().Entrees[0].Priorite, "Anomalie");
    EXPECT_NE(Journal().Entrees[0].Description.find(Fichier("b.xcfg.bad")), std::string::npos);
  }
}

TEST_F(PersistanceTest, FileAboveTheLimitIsSetAside) {
  {
    // The block closes the stream, so the whole file is on disk before it is opened for loading.
    std::ofstream f(Fichier("gros.xcfg"), std::ios::binary);
    f << "<ROOT>";
    // Seeking past the end and writing there leaves a gap that reads as zeros. The size becomes
    // the limit plus the 7 bytes of the closing tag, without writing the whole content.
    f.seekp(static_cast<std::streamoff>(kTailleMaxFichierXcfg));
    f << "</ROOT>";
  }
  auto p = Ouvrir(Fichier("gros.xcfg"));
  EXPECT_EQ(NbSections(*p), 0u);
  EXPECT_TRUE(fs::exists(Fichier("gros.xcfg.bad")));
  ASSERT_EQ(Journal().Entrees.size(), 1u);
  // The text is checked because the gap of zeros would also make the file invalid XML; only this
  // reason proves that the size was tested.
  EXPECT_NE(Journal().Entrees[0].Description.find("trop volumineux"), std::string::npos);
}

TEST_F(PersistanceTest, SectionsWithAModel) {
  Ecrire("s.xcfg", "<ROOT><PROPRE VERSION=\"2\"><V>p</V></PROPRE><SANSVERSION/><MAUVAISE VERSION=\"x\"/>"
                   "<COMMUN>propre</COMMUN></ROOT>");
  auto modele = NouvelleInterface<IRecuperateurConfiguration, TModeleEssai>();
  auto p = Ouvrir(Fichier("s.xcfg"), modele);
  platform::TNoeudXml n;
  int version = 0;
  bool duModele = true;
  // The file is searched before the model, so COMMUN gives "propre" and not "m". A missing or
  // non-numeric VERSION counts as 1: SANSVERSION and MAUVAISE both give 1. Section names are
  // case-sensitive, unlike the root's, so "propre" does not find PROPRE.
  struct Cas {
    const char* tag;
    bool trouve;
    int version;
    bool duModele;
    const char* texte;
  } cas[] = {
      {"PROPRE", true, 2, false, "p"},     {"SANSVERSION", true, 1, false, ""}, {"MAUVAISE", true, 1, false, ""},
      {"COMMUN", true, 1, false, "propre"}, {"MODELE", true, 3, true, "m"},     {"AUCUNE", false, 0, false, ""},
      {"propre", false, 0, false, ""},
  };
  for (const Cas& c : cas) {
    version = 0;
    duModele = false;
    EXPECT_EQ(p->ChercherSection(c.tag, n, version, duModele), c.trouve) << c.tag;
    if (!c.trouve) {
      // The node still holds the section of the previous case, MODELE when AUCUNE is looked up, so
      // a failed search has to clear it.
      EXPECT_FALSE(n) << c.tag;
      continue;
    }
    EXPECT_EQ(version, c.version) << c.tag;
    EXPECT_EQ(duModele, c.duModele) << c.tag;
    EXPECT_EQ(n.Texte(), c.texte) << c.tag;
  }
  // MODELE, AUCUNE and propre are all absent from the file, yet these three lookups share a single
  // reading of the model.
  EXPECT_EQ(static_cast<TModeleEssai*>(modele.get())->Lectures, 1);  // read once
  // Writing a section found only in the model makes an empty one in the file's document.
  p->GetSection("MODELE", 0, n, false);
  EXPECT_FALSE(n.AFils());
  // A version of 0 leaves the attribute out.
  EXPECT_FALSE(n.Attribut("VERSION"));
  // The new empty section now hides the model's one, so the same lookup that reported the model
  // before reports the file.
  EXPECT_TRUE(p->ChercherSection("MODELE", n, version, duModele));
  EXPECT_FALSE(duModele);
  // Recreated: empty, at the end, with its version.
  p->GetSection("PROPRE", 5, n, true);
  EXPECT_FALSE(n.AFils());
  EXPECT_EQ(n.Attribut("VERSION"), "5");
  platform::TNoeudXml racine;
  p->GetRacine(racine);
  // PROPRE was the first section of the file; being last now shows that it was removed and added
  // again, not emptied in place.
  EXPECT_EQ(racine.DernierFils(), n);
  // Existing and not recreated: kept.
  p->GetSection("COMMUN", 0, n, false);
  EXPECT_EQ(n.Texte(), "propre");
}

TEST_F(PersistanceTest, SaveWritesAValidFileWithTheProgramsVersion) {
  auto info = CreerInformationApplication();
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, Intf<IInterface>(info.get()));
  auto modele = NouvelleInterface<IRecuperateurConfiguration, TModeleEssai>();
  const std::string chemin = (dossier / "nouveau" / "dossier" / "c.xcfg").string();
  auto p = Ouvrir(chemin, modele);
  platform::TNoeudXml n;
  p->GetSection("PARAMETRESCONNEXION", 2, n, false);
  // These characters have to be escaped in XML; the value is compared again after reading the file
  // back.
  n.SetAttribut("ADRESSEIPSERVEUR", "serveur & <autre>");
  EXPECT_TRUE(p->Enregistrer());  // the folder is created
  // Taken out before the first ASSERT, which could leave the test early; TearDown removes only the
  // journal.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  const std::string texte = Lire(chemin);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the declaration.
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << texte;
  EXPECT_NE(texte.find("VERSION=\"12.0.2\""), std::string::npos) << texte;
  struct stat st {};
  ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
  // Read and write for the owner, read for the group, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The lock file stays on disk after the save.
  EXPECT_TRUE(fs::exists(TPersistanceParametresApplicatif::CheminVerrou(chemin)));
  EXPECT_EQ(static_cast<TModeleEssai*>(modele.get())->Sauvegardes, 1);
  // Checked apart, so that a missing tool is not mistaken for an invalid file.
  ASSERT_EQ(std::system("command -v xmllint >/dev/null"), 0) << "xmllint is needed (libxml2-utils)";
  EXPECT_EQ(std::system(("xmllint --noout '" + chemin + "'").c_str()), 0);
  // Read back: same section, same value, version of the program.
  auto q = Ouvrir(chemin);
  int version = 0;
  bool duModele = false;
  ASSERT_TRUE(q->ChercherSection("PARAMETRESCONNEXION", n, version, duModele));
  EXPECT_EQ(version, 2);
  EXPECT_EQ(n.Attribut("ADRESSEIPSERVEUR"), "serveur & <autre>");
  TypeVersion v;
  q->GetVersion(v);
  EXPECT_EQ(v, (TypeVersion{12, 0, 2}));
  // A failing model store does not fail the save.
  static_cast<TModeleEssai*>(modele.get())->Echouer = true;
  EXPECT_TRUE(p->Enregistrer());
  // A file that cannot be written: false, nothing raised.
  auto r = Ouvrir("/proc/kc-impossible/x.xcfg");
  // No directory can be created under /proc, even by root, so the failure does not depend on the
  // account running the tests.
  EXPECT_FALSE(r->Enregistrer());
  // Reinitialised: an empty saved document.
  q->Reinitialiser();
  // Opened afresh without a call to Enregistrer, so the empty document must have been written by
  // Reinitialiser itself.
  auto s = Ouvrir(chemin);
  EXPECT_EQ(NbSections(*s), 0u);
}

// A version is split at the dots and each part must be an acceptable integer. In "12..2" the
// middle part is empty, and 300 is refused with the same message as a letter; the message quotes
// the faulty part only.
TEST_F(PersistanceTest, VersionOfTheFile) {
  struct Cas {
    const char* racine;
    TypeVersion version;
    const char* erreur;
  } cas[] = {
      {"<ROOT VERSION=\"12.0.2\"/>", TypeVersion{12, 0, 2}, nullptr},
      {"<ROOT VERSION=\"7\"/>", TypeVersion{7}, nullptr},
      {"<ROOT/>", TypeVersion{}, nullptr},
      {"<ROOT VERSION=\"12.x.2\"/>", TypeVersion{}, "'x' n'est pas une valeur entière correcte"},
      {"<ROOT VERSION=\"12..2\"/>", TypeVersion{}, "'' n'est pas une valeur entière correcte"},
      {"<ROOT VERSION=\"12.300\"/>", TypeVersion{}, "'300' n'est pas une valeur entière correcte"},
  };
  for (const Cas& c : cas) {
    Ecrire("v.xcfg", c.racine);
    auto p = Ouvrir(Fichier("v.xcfg"));
    // Starting from a version that is not empty shows that a root without VERSION resets the
    // result instead of leaving it untouched.
    TypeVersion v{1};
    if (c.erreur) {
      try {
        p->GetVersion(v);
        ADD_FAILURE() << c.racine;
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), c.erreur);
      }
    } else {
      p->GetVersion(v);
      EXPECT_EQ(v, c.version) << c.racine;
    }
  }
}

TEST_F(PersistanceTest, PathsOfTheFileAndOfItsLock) {
  const std::string exe = platform::CheminExecutable();
  const std::string nomExe = exe.substr(exe.find_last_of('/') + 1);
  // An empty path gives the executable's path plus .xcfg, a path ending in a slash gives that
  // folder plus the executable's name, and a full file name is kept, extension included.
  EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(Ouvrir("").get())->Chemin(), exe + ".xcfg");
  EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(Ouvrir(dossier.string() + "/").get())->Chemin(),
            (dossier / (nomExe + ".xcfg")).string());
  EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(Ouvrir(Fichier("x.cfg")).get())->Chemin(), Fichier("x.cfg"));
  // One lock for one path whatever its letter case; its name is the digest of the lower-cased path.
  const std::string v1 = TPersistanceParametresApplicatif::CheminVerrou("/srv/kc/Config.XCFG");
  EXPECT_EQ(v1, TPersistanceParametresApplicatif::CheminVerrou("/srv/kc/config.xcfg"));
  // MD5("/srv/kc/config.xcfg")
  EXPECT_EQ(v1, "/srv/kc/.5FF01BD1834A6DF79DDC985B8736B895.lock");
  // The machine-wide data folder of a level.
  setenv("KC_DOSSIERS_DONNEES", (dossier / "donnees").c_str(), 1);
  {
    TDossierSpecial dossiers(CreerInformationApplication());
    TPersistanceParametresApplicatif p(dossiers, {}, "", NDS_AppliVersionnee);
    std::string attendu;
    // The expected folder comes from the same object, so the test checks which level is used and
    // not how folders are laid out. It must end with a separator, since the file name is appended
    // directly.
    dossiers.CheminDossier(0, NDS_AppliVersionnee, kOptionLangue, "", attendu);
    EXPECT_EQ(p.Chemin(), attendu + "config.xcfg");
    EXPECT_EQ(p.GetNiveauDossier(), NDS_AppliVersionnee);
    // Without a level, NDS_Application is taken and the file is named after the executable instead
    // of config.xcfg.
    TPersistanceParametresApplicatif q(dossiers, {});
    EXPECT_EQ(q.GetNiveauDossier(), NDS_Application);
    EXPECT_EQ(q.Chemin().substr(q.Chemin().find_last_of('/') + 1), nomExe + ".xcfg");
  }
  unsetenv("KC_DOSSIERS_DONNEES");
}

// The child saves and pauses just before the rename, while the parent opens the same file. Loading
// has to wait for the lock, otherwise it would read the old text.
TEST_F(PersistanceTest, SecondProcessLoadWaitsForTheFirstSave) {
  Ecrire("partage.xcfg", "<ROOT><S>ancien</S></ROOT>");
  auto p = Ouvrir(Fichier("partage.xcfg"));
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(tube[0]);
    platform::TNoeudXml n;
    p->GetSection("S", 0, n, true);
    // The text node is created by the document that owns the section it is added to.
    n.AjouterFils(n.Document().CreerTexte("nouveau"));
    // Holding the lock, the new file written but not yet in place: tell the
    // parent, then take a while.
    platform::DefinirCrochetAvantRenommage([&](const std::string&) {
      (void)!::write(tube[1], "x", 1);
      ::usleep(400000);
    });
    ::_exit(p->Enregistrer() ? 0 : 1);
  }
  ::close(tube[1]);
  char c = 0;
  // Blocks until the child's byte arrives. The parent has closed its own write end, so if the
  // child dies early the read returns 0 and the test fails instead of hanging.
  ASSERT_EQ(::read(tube[0], &c, 1), 1);  // the child holds the lock
  ::close(tube[0]);
  auto q = Ouvrir(Fichier("partage.xcfg"));
  platform::TNoeudXml n;
  int version = 0;
  bool duModele = false;
  ASSERT_TRUE(q->ChercherSection("S", n, version, duModele));
  // While the child sleeps the file on disk still says "ancien", so "nouveau" proves that the load
  // waited for the rename.
  EXPECT_EQ(n.Texte(), "nouveau");
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  // The child exits with 0 only when its save returned true.
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

}  // namespace essai_app_parametres_persistance_parametres
