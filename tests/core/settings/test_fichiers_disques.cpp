/*
 * Exercises the disk status, file, directory, mask and stream list helpers, mostly on real files
 * under the test folder. A typical test builds a small tree with Dossier and Ecrire, runs one
 * operation, then looks at what is on the disk. Nothing here empties a folder beforehand, so each
 * test keeps to folder names of its own, and several rely on their target not existing yet.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/ObjetInterfacable.h"
#include "core/object/Progression.h"
#include "core/settings/FichiersDisques.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_fichiers_disques {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Creates the folder with its missing parents and keeps any content already there. The path has no
// trailing slash, so callers add one before a file name.
std::string Dossier(const std::string& nom) {
  const std::string d = essai::DossierEssais() + "fichiers_disques/" + nom;
  fs::create_directories(d);
  return d;
}

// Missing parent folders are created, so a test can write straight into a nested path. The stream
// is a temporary, closed at the end of the statement, which puts the text on disk before the next
// line runs.
void Ecrire(const std::string& chemin, const std::string& texte) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Directories are read in no guaranteed order, so lists are sorted before being compared.
std::vector<std::string> Tries(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Adds up the steps announced during a copy, so that a test can compare the total with the number
// of files met.
class TProgression : public TProgressionSilencieuse {
 public:
  TProgression() : TProgressionSilencieuse(false) {}
  void Avancer(uint32_t pas) override { Pas += static_cast<int32_t>(pas); }
  int32_t Pas = 0;
};

}  // namespace

TEST(FichiersDisques, LeDisqueEstPretSelonLeStatut) {
  for (int32_t statut = -1; statut <= 20; ++statut) {
    // A disk that answers counts as ready even when it is full, empty or lacks the file. The last
    // condition depends on the order of the enumeration: a status added after
    // DS_NetworkUnReachable would count as ready.
    const bool pret = statut == DS_Success || statut == DS_FileNotFound || statut == DS_DiskHasFiles ||
                      statut == DS_DiskIsEmpty || statut == DS_DiskIsFull || statut > DS_NetworkUnReachable;
    EXPECT_EQ(TDisqueInfos::StatutPret(statut), pret) << statut;
  }
}

// Several system errors share one status: a missing path and a path through a non-folder both give
// DS_PathNotFound. An error without a status of its own, here EINVAL, falls back to DS_UnKnown.
TEST(FichiersDisques, StatutDesErreursDuSysteme) {
  const struct {
    int erreur;
    EDiskStatus statut;
  } cas[] = {{ENOENT, DS_PathNotFound},       {ENOTDIR, DS_PathNotFound},        {EACCES, DS_DiskIsUnAccessible},
             {EPERM, DS_DiskIsUnAccessible},  {ENOSPC, DS_DiskIsFull},           {EIO, DS_DiskIsCorrupted},
             {ENOMEDIUM, DS_NoDiskInDrive},   {EROFS, DS_DiskIsWriteProtected}, {ENETUNREACH, DS_NetworkUnReachable},
             {ECONNABORTED, DS_NetworkUnReachable}, {EINVAL, DS_UnKnown}};
  for (const auto& c : cas) EXPECT_EQ(TDisqueInfos::StatutDeErreur(c.erreur), c.statut) << c.erreur;
}

TEST(FichiersDisques, StatutDUnDossier) {
  const std::string plein = Dossier("disque_plein");
  Ecrire(plein + "/f.txt", "x");
  const std::string vide = Dossier("disque_vide");
  // The starting text is a marker: the message must stay untouched on success and be replaced only
  // when there is an error to report.
  std::string message = "inchangé";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(plein, &message, true), DS_DiskHasFiles);
  EXPECT_EQ(message, "inchangé");
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(vide, &message, true), DS_DiskIsEmpty);
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(vide, nullptr, true));
  // With true as last argument the folder itself is judged, so a missing one is an error, reported
  // as the system's text followed by the path in brackets.
  const std::string absent = vide + "/absent";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(absent, &message, true), DS_PathNotFound);
  EXPECT_EQ(message, std::string(std::strerror(ENOENT)) + " (" + absent + ")");
  EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(absent, nullptr, true));
  // A path's disk is its mount: it holds files, even for a path not there.
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(absent + "/plus/loin.txt", nullptr, false), DS_DiskHasFiles);
  // A path written with backslashes is also traced to a disk.
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret("\\tmp\\nulle\\part", nullptr, false));
}

TEST(FichiersDisques, TFile) {
  const std::string d = Dossier("fichier");
  const std::string f = d + "/a.txt";
  Ecrire(f, "abcde");
  EXPECT_TRUE(TFile::Exists(f));
  EXPECT_FALSE(TFile::Exists(d));
  EXPECT_EQ(TFile::GetSize(f), 5);
  // A missing file has size 0, just like an empty one, so only Exists tells them apart.
  EXPECT_EQ(TFile::GetSize(d + "/absent"), 0);
  const double maintenant = Now().Valeur();
  // Dates are counted in days, so 1.0 / 24 / 60 allows a difference of one minute.
  EXPECT_NEAR(TFile::CreationTime(f).Valeur(), maintenant, 1.0 / 24 / 60);
  EXPECT_EQ(TFile::CreationTime(d + "/absent").Valeur(), 0.0);
  EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(d));
  EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(d + "/absent"));
  // Listing the folder after the write check shows that the check leaves no trial file behind.
  EXPECT_EQ(Tries(TDirectory::GetFiles(d, "*", false)), std::vector<std::string>{"a.txt"});
  // Delete refuses a folder and returns false; removing folders is left to TDirectory.
  EXPECT_FALSE(TFile::Delete(d));
  EXPECT_TRUE(TFile::Delete(f));
  EXPECT_FALSE(TFile::Exists(f));
}

// Only a relative name without a separator is seen to gain the current folder. An absolute path, a
// name containing a backslash and an empty name come back unchanged.
TEST(FichiersDisques, ExpandName) {
  const std::string courant = fs::current_path().string();
  EXPECT_EQ(TFile::ExpandName("base.kal"), courant + "/base.kal");
  EXPECT_EQ(TFile::ExpandName("/var/lib/base.kal"), "/var/lib/base.kal");
  EXPECT_EQ(TFile::ExpandName("dossier\\base.kal"), "dossier\\base.kal");
  EXPECT_EQ(TFile::ExpandName(""), "");
}

// The mask *.* also accepts a name without a dot, and letter case is ignored. A question mark
// stands for exactly one character, so it rejects "ab", while a star may stand for none and so
// accepts an empty name.
TEST(FichiersDisques, Masques) {
  const struct {
    const char* nom;
    const char* masque;
    bool correspond;
  } cas[] = {{"base.kal", "*.*", true}, {"sansextension", "*.*", true}, {"base.KAL", "*.kal", true},
             {"base.kal", "b?se.*", true}, {"base.kal", "*.profils", false}, {"a", "?", true},
             {"ab", "?", false},            {"", "*", true},                  {"abc", "a*c*", true}};
  for (const auto& c : cas) EXPECT_EQ(NomCorrespondAuMasque(c.nom, c.masque), c.correspond) << c.nom << " " << c.masque;
}

TEST(FichiersDisques, CopyDirectorySansEcraser) {
  const std::string source = Dossier("copie_source");
  Ecrire(source + "/a.txt", "source a");
  Ecrire(source + "/b.txt", "source b");
  Ecrire(source + "/sous/c.txt", "source c");
  fs::create_directories(source + "/vide");
  fs::create_directories(source + "/.cache");
  Ecrire(source + "/.cache/d.txt", "caché");
  const std::string cible = essai::DossierEssais() + "fichiers_disques/copie_cible";
  // Put in place before the copy, with a text different from the source's, to show that an
  // existing target file is kept.
  Ecrire(cible + "/a.txt", "déjà là");
  TProgression progression;
  EXPECT_EQ(TDirectory::CopyDirectory(source, cible, false, &progression), 0);
  EXPECT_EQ(Lire(cible + "/a.txt"), "déjà là");
  EXPECT_EQ(Lire(cible + "/b.txt"), "source b");
  EXPECT_EQ(Lire(cible + "/sous/c.txt"), "source c");
  EXPECT_FALSE(fs::exists(cible + "/vide"));
  // Folders whose name begins with a dot are skipped with all they hold, so d.txt is neither
  // copied nor counted.
  EXPECT_FALSE(fs::exists(cible + "/.cache"));
  // Every file met counts, the one left in place too, as AllFilesCount gives them.
  EXPECT_EQ(progression.Pas, 3);
  EXPECT_EQ(progression.Pas, TDirectory::AllFilesCount(source, "*.*", true));
  // With empty folders copied: "vide" holds nothing, so it gets no target.
  TDirectory::CopyDirectory(source, cible, true, nullptr);
  EXPECT_FALSE(fs::exists(cible + "/vide"));
  // An empty source creates nothing, whatever the flag.
  const std::string videSource = Dossier("copie_vide");
  // Neither round creates the target, so the second still starts without it.
  for (bool avecVides : {false, true}) {
    const std::string nulle = essai::DossierEssais() + "fichiers_disques/copie_nulle";
    TDirectory::CopyDirectory(videSource, nulle, avecVides, nullptr);
    EXPECT_FALSE(fs::exists(nulle));
  }
}

// With empty folders copied, a target folder is created when its source
// holds a sub-folder (not beginning with a dot); a source folder holding
// nothing never gets a target, whatever the flag.
TEST(FichiersDisques, CopyDirectoryDossiersVides) {
  // In "deux niveaux" the source holds x and x holds y, so the target and its x are created, but y
  // holds nothing and is left out. A file at the bottom brings all its parent folders with it,
  // even without the option.
  struct Cas {
    const char* nom;
    std::vector<std::string> dossiers;  // of the source
    std::vector<std::string> fichiers;
    bool avecVides;
    std::vector<std::string> crees;  // in the target ("" for the target itself)
    std::vector<std::string> absents;
  } cas[] = {
      {"source vide", {}, {}, true, {}, {""}},
      {"source vide sans l'option", {}, {}, false, {}, {""}},
      {"un sous-dossier vide", {"x"}, {}, true, {""}, {"x"}},
      {"un sous-dossier vide sans l'option", {"x"}, {}, false, {}, {""}},
      {"deux niveaux", {"x/y"}, {}, true, {"", "x"}, {"x/y"}},
      {"deux niveaux sans l'option", {"x/y"}, {}, false, {}, {""}},
      {"dossier caché", {".cache/y"}, {}, true, {}, {""}},
      {"un fichier au fond", {"x/y"}, {"x/y/f.txt"}, false, {"", "x", "x/y", "x/y/f.txt"}, {}},
      {"un fichier et un dossier vide", {"x", "z/w"}, {"f.txt"}, true, {"", "f.txt", "z"}, {"x", "z/w"}},
  };
  int i = 0;
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    // Each case has its own root, so no folder created by one can satisfy or spoil the next.
    const std::string racine = essai::DossierEssais() + "fichiers_disques/vides_" + std::to_string(i++);
    const std::string source = racine + "/source";
    const std::string cible = racine + "/cible";
    fs::create_directories(source);
    for (const std::string& d : x.dossiers) fs::create_directories(source + "/" + d);
    for (const std::string& f : x.fichiers) Ecrire(source + "/" + f, "contenu");
    // If the target were already there, the checks below could not tell what the copy had created.
    ASSERT_FALSE(fs::exists(cible));
    EXPECT_EQ(TDirectory::CopyDirectory(source, cible, x.avecVides, nullptr), 0);
    for (const std::string& c : x.crees) EXPECT_TRUE(fs::exists(cible + "/" + c)) << c;
    for (const std::string& a : x.absents) EXPECT_FALSE(fs::exists(cible + "/" + a)) << a;
  }
}

// A FIFO of the source is counted but not copied: reading it would wait for
// a writer. A writer is ready here, so a copy that reads it takes its bytes
// instead of hanging; the test then lets the writer go if the copy did not.
TEST(FichiersDisques, CopyDirectoryLaisseLesTubes) {
  const std::string source = Dossier("tubes_source");
  Ecrire(source + "/f.txt", "fichier");
  const std::string tube = source + "/tube";
  // This check has to come before the thread starts: leaving the test with a thread not yet joined
  // would end the whole program.
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0) << std::strerror(errno);
  std::thread ecrivain([&] {
    // Opening a FIFO for writing waits until someone opens it for reading, which is why this runs
    // in its own thread.
    const int fd = ::open(tube.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "tube", 4);
    ::close(fd);
  });
  const std::string cible = essai::DossierEssais() + "fichiers_disques/tubes_cible";
  TProgression progression;
  TDirectory::CopyDirectory(source, cible, false, &progression);
  // Opening for reading releases a writer still waiting, so it must come before the join, which
  // could otherwise wait forever. O_NONBLOCK lets the open succeed even if the writer has already
  // gone. The reader is closed only after the join, because writing to a FIFO without a reader
  // raises SIGPIPE.
  const int lecteur = ::open(tube.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ecrivain.join();
  if (lecteur >= 0) ::close(lecteur);
  EXPECT_EQ(Lire(cible + "/f.txt"), "fichier");
  // symlink_status does not follow links, so the check fails if anything at all was created under
  // that name.
  EXPECT_FALSE(fs::exists(fs::symlink_status(cible + "/tube")));
  EXPECT_EQ(progression.Pas, 2);
}

TEST(FichiersDisques, ParcoursSansSuivreLesLiens) {
  const std::string d = Dossier("parcours");
  Ecrire(d + "/un.kal", "1");
  Ecrire(d + "/deux.txt", "2");
  Ecrire(d + "/sous/un.kal", "3");
  Ecrire(d + "/sous/profond/un.kal", "4");
  Ecrire(d + "/.cache/x.kal", "5");
  const std::string ailleurs = Dossier("ailleurs");
  Ecrire(ailleurs + "/garde.kal", "à garder");
  fs::create_directory_symlink(ailleurs, d + "/lien");
  // GetFiles gives bare names and stays in the folder itself; going down would have listed un.kal
  // again for sous. With true, folders are left out, yet the link counts as a file although it
  // points to a folder.
  EXPECT_EQ(Tries(TDirectory::GetFiles(d, "*.kal", true)), std::vector<std::string>{"un.kal"});
  EXPECT_EQ(Tries(TDirectory::GetFiles(d, "*.*", true)), (std::vector<std::string>{"deux.txt", "lien", "un.kal"}));
  EXPECT_EQ(Tries(TDirectory::GetFiles(d, "*", false)),
            (std::vector<std::string>{".cache", "deux.txt", "lien", "sous", "un.kal"}));
  EXPECT_EQ(TDirectory::AllFilesCount(d, "*.*", false), 3);
  // The top level gives un.kal, deux.txt and the link; going down adds the two files under sous.
  // The file in .cache is not counted, and the link is not entered.
  EXPECT_EQ(TDirectory::AllFilesCount(d, "*.*", true), 5);
  // The file exists only behind the link, so finding nothing shows that the search does not follow
  // it.
  EXPECT_TRUE(TDirectory::SearchFile(d + "/", "garde.kal").empty());
  // The search compares names with their case, whereas the masks ignore it.
  EXPECT_TRUE(TDirectory::SearchFile(d + "/", "UN.KAL").empty());
  // Deleting the content removes the link, not what it points to.
  EXPECT_TRUE(TDirectory::DeleteContent(d, "*.kal"));
  EXPECT_FALSE(fs::exists(d + "/un.kal"));
  // The mask limits what DeleteContent removes, so a file that does not match stays.
  EXPECT_TRUE(fs::exists(d + "/deux.txt"));
  EXPECT_TRUE(TDirectory::Delete(d, true));
  EXPECT_FALSE(fs::exists(d));
  EXPECT_EQ(Lire(ailleurs + "/garde.kal"), "à garder");
  // The folder has just been removed, and deleting it again returns false.
  EXPECT_FALSE(TDirectory::Delete(d, false));
}

TEST(FichiersDisques, SearchFile) {
  const std::string d = Dossier("recherche");
  Ecrire(d + "/a/cible.txt", "1");
  Ecrire(d + "/b/c/cible.txt", "2");
  Ecrire(d + "/b/c/autre.txt", "3");
  Ecrire(d + "/d/autre.txt", "4");
  // The search goes down through every level here and returns full paths starting with the folder
  // given, unlike the bare names of GetFiles.
  EXPECT_EQ(Tries(TDirectory::SearchFile(d + "/", "cible.txt")),
            (std::vector<std::string>{d + "/a/cible.txt", d + "/b/c/cible.txt"}));
}

TEST(FichiersDisques, CreateDirectory) {
  const std::string d = essai::DossierEssais() + "fichiers_disques/cree/a/b";
  EXPECT_FALSE(TDirectory::CreateDirectory(""));
  // All the missing levels are created in one call.
  EXPECT_TRUE(TDirectory::CreateDirectory(d));
  EXPECT_TRUE(TDirectory::Exists(d));
  Ecrire(essai::DossierEssais() + "fichiers_disques/cree/fichier", "x");
  // A regular file stands where a parent folder is needed, and the failure is reported as false,
  // not as an exception.
  EXPECT_FALSE(TDirectory::CreateDirectory(essai::DossierEssais() + "fichiers_disques/cree/fichier/sous"));
}

TEST(FichiersDisques, ListeFichiersLibereCeQuElleDetient) {
  auto possede = std::make_unique<TMemoryStream>();
  TMemoryStream prete;
  {
    // The inner scope destroys the list before the checks that follow it. A stream given as a
    // unique_ptr belongs to the list and goes with it; one given as a plain pointer is only
    // borrowed, and the caller must keep it alive while the list uses it.
    TListeFichiers liste;
    liste.Ajouter("possede", std::move(possede));
    liste.Ajouter("prete", &prete);
    ASSERT_EQ(liste.Nombre(), 2u);
    EXPECT_TRUE(liste[0].Proprietaire);
    EXPECT_FALSE(liste[1].Proprietaire);
    EXPECT_EQ(liste[1].Stream, &prete);
  }
  // The borrowed stream is a local variable, so the list must not have freed it; writing to it
  // shows that it still works.
  prete.WriteBuffer("ok", 2);
  EXPECT_EQ(prete.GetSize(), 2);
}

}  // namespace essai_core_settings_fichiers_disques
