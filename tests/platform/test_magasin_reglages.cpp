/*
 * Exercises the settings store through its static calls, with both roots redirected by environment
 * variables to a folder named after the process. Tests write values and read them back, or place
 * hand-made bytes in registre.conf, then check the returned status, the values and the bytes left
 * on disk. They cover name matching, damaged or foreign content, interrupted and concurrent
 * writes, access rights and roots that cannot be found. State lives in files, environment
 * variables and a process-wide hook, so the fixture resets the folder and hook around each test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"
#include "tests/commun/SansPrivileges.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_magasin_reglages {

using namespace kc::platform;
namespace fs = std::filesystem;

namespace {

class MagasinReglagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Removing the folder
    // first clears what an earlier process with the same id may have left.
    dossier = fs::path(KC_BINARY_DIR) / ("reglages_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    machine.emplace("KC_REGLAGES_MACHINE", (dossier / "machine").string());
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", (dossier / "user").string());
  }
  void TearDown() override {
    // Reset here as well as in the test that sets it, because a failed ASSERT leaves the test body
    // early and the throwing hook would then break the writes of later tests.
    DefinirCrochetAvantRenommage(nullptr);
    std::error_code ec;
    // One test takes away write access to the machine folder, without which its entries could not
    // be deleted. The error code keeps a folder that was never created from throwing.
    fs::permissions(dossier / "machine", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dossier, ec);
  }
  // Genre keeps its default, which the tests rely on being text; integer values set Genre
  // themselves.
  static TValeurReglage Chaine(std::string s) {
    TValeurReglage v;
    v.Chaine = std::move(s);
    return v;
  }
  fs::path dossier;
  // Optional, so that the guards can be built in SetUp once the folder name is known. They live
  // until the fixture is destroyed, after TearDown.
  std::optional<kc::essai::TGardeEnv> machine, utilisateur;
};

}  // namespace

TEST_F(MagasinReglagesTest, RootsFollowTheEnvironment) {
  EXPECT_EQ(TMagasinReglages::FichierRacine(TRacineReglages::Machine), (dossier / "machine" / "registre.conf").string());
  // With the override unset, the user root falls back to XDG_CONFIG_HOME, with the program's
  // folder name appended.
  kc::essai::TGardeEnv sansUtilisateur("KC_REGLAGES_UTILISATEUR", std::nullopt);
  kc::essai::TGardeEnv xdg("XDG_CONFIG_HOME", "/xdg");
  EXPECT_EQ(TMagasinReglages::DossierRacine(TRacineReglages::Utilisateur), "/xdg/kaleidochrone");
}

TEST_F(MagasinReglagesTest, WritesAndReadsTypedValuesCaseInsensitively) {
  // Line ends, tabs and percent signs are the format's own separators and escape character, so the
  // value only survives if they are escaped on writing and restored on reading.
  const std::string texte = "ligne 1\r\n\ttab % 100";
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "Nom", Chaine(texte)), kReglageOk);
  TValeurReglage n;
  n.Genre = TValeurReglage::TGenre::Entier;
  n.Entier = -42;
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "N", n), kReglageOk);
  TValeurReglage lu;
  // The key is found despite another letter case and the extra backslashes at both ends.
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "\\SOFTWARE\\norvel\\x\\", "NOM", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, texte);
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "n", lu), kReglageOk);
  EXPECT_EQ(lu.Entier, -42);
  // The two roots are separate: a value written under the machine root is not seen through the
  // user root.
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, "Software\\Norvel\\X", "N", lu), kReglageIntrouvable);
  EXPECT_EQ(TMagasinReglages::OuvrirCle(TRacineReglages::Machine, "Software\\Autre"), kReglageIntrouvable);
}

TEST_F(MagasinReglagesTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("ancien")), kReglageOk);
  const std::string avant = LireFichier(TMagasinReglages::FichierRacine(TRacineReglages::Machine));
  // The hook throws inside the writer, just before the new content would replace the old file.
  // EcrireValeur has to turn that into an error status and hand the exception's text to the
  // caller.
  DefinirCrochetAvantRenommage([](const std::string&) { throw std::runtime_error("crash"); });
  std::string erreur;
  EXPECT_NE(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("nouveau"), &erreur), kReglageOk);
  EXPECT_EQ(erreur, "crash");
  DefinirCrochetAvantRenommage(nullptr);
  // Comparing the whole file also catches damage that reading the one value back would miss.
  EXPECT_EQ(LireFichier(TMagasinReglages::FichierRacine(TRacineReglages::Machine)), avant);
  TValeurReglage lu;
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "ancien");
}

TEST_F(MagasinReglagesTest, AReaderWithoutWriteAccessStillReads) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("x")), kReglageOk);
  const fs::path fichier = TMagasinReglages::FichierRacine(TRacineReglages::Machine);
  const std::string avant = LireFichier(fichier.string());
  // Readable by all, writable by none; root ignores the bits, so the reader
  // is a child without privileges.
  fs::permissions(fichier, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder loses write access too: replacing a file by rename needs rights on the folder, not
  // on the file itself.
  fs::permissions(dossier / "machine", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  kc::essai::OuvrirAuxAutres(dossier.string());
  TValeurReglage lu;
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "x");
  // The check reports through its returned text, empty for success, since a gtest failure recorded
  // in a child process would not reach this one.
  const std::string erreur = kc::essai::VerifierSansPrivileges([]() -> std::string {
    TValeurReglage lu;
    if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu) != kReglageOk) return "lecture refusée";
    if (lu.Chaine != "x") return "lu \"" + lu.Chaine + "\"";
    std::string raison;
    if (TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("y"), &raison) == kReglageOk)
      return "écriture acceptée sans droit d'écriture";
    return {};
  });
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(LireFichier(fichier.string()), avant);
}

TEST_F(MagasinReglagesTest, NamesThatAreNotValidUtf8StayDistinct) {
  // Invalid sequences are compared byte for byte: writing one never
  // overwrites another, nor a name holding the replacement character.
  const std::string noms[] = {"\xFF", "\xFE", "\xEF\xBF\xBD", "a\xC3"};
  // Each name serves once as a value name and once as the end of a key name, and the stored text
  // includes it, so two names taken for one show up. If invalid bytes were replaced before
  // comparing, "\xFF", "\xFE" and the encoded U+FFFD would all become the same name.
  for (const auto& nom : noms) {
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", nom, Chaine("v" + nom)), kReglageOk);
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K" + nom, "V", Chaine("k" + nom)), kReglageOk);
  }
  // Only the values directly under K are counted; those written under the longer key names belong
  // to other keys.
  EXPECT_EQ(TMagasinReglages::NomsValeurs(TRacineReglages::Machine, "K").size(), std::size(noms));
  for (const auto& nom : noms) {
    TValeurReglage lu;
    ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", nom, lu), kReglageOk);
    EXPECT_EQ(lu.Chaine, "v" + nom);
    ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K" + nom, "V", lu), kReglageOk);
    EXPECT_EQ(lu.Chaine, "k" + nom);
  }
  // Valid names still meet without regard to case.
  TValeurReglage lu;
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "\xC3\x89t\xC3\xA9", Chaine("x")), kReglageOk);
  // Case is ignored beyond ASCII as well: the capital and small accented letters are swapped
  // between the write and this read.
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "k", "\xC3\xA9T\xC3\x89", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "x");
}

TEST_F(MagasinReglagesTest, DamagedLinesCostOnlyThemselves) {
  fs::create_directories(dossier / "machine");
  // Under key A come a non-numeric integer, a bad percent escape and a line of no known kind. The
  // good value comes last, to show that none of them closes the key.
  EcrireFichierAtomique(TMagasinReglages::FichierRacine(TRacineReglages::Machine),
                        "KCREG\t1\nK\tA\nV\tbad\tI\tnot-a-number\nV\tbad2\tS\t%zz\ngarbage\nV\tok\tI\t7\n");
  TValeurReglage lu;
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "bad", lu), kReglageIntrouvable);
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "bad2", lu), kReglageIntrouvable);
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "ok", lu), kReglageOk);
  EXPECT_EQ(lu.Entier, 7);
}

TEST_F(MagasinReglagesTest, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> threads;
  // Each thread has its own value name, but all four share one file. A writer that worked from a
  // stale copy would drop or set back another thread's value, so each must end at 9, the last one
  // written.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i) {
        TValeurReglage v;
        v.Genre = TValeurReglage::TGenre::Entier;
        v.Entier = i;
        TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, "K", "V" + std::to_string(t), v);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) {
    TValeurReglage lu;
    ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, "K", "V" + std::to_string(t), lu), kReglageOk);
    EXPECT_EQ(lu.Entier, 9);
  }
}

namespace {

// Sorted because directory iteration has no defined order and the result is compared with a fixed
// list.
std::vector<std::string> NomsDuDossier(const fs::path& d) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(d)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

// A FIFO or a device in place of the settings file is refused at once: the
// read neither waits for a writer nor runs without end, and a writer leaves
// it in place.
TEST_F(MagasinReglagesTest, AFifoOrADeviceIsNotASettingsFile) {
  const fs::path fichier = TMagasinReglages::FichierRacine(TRacineReglages::Machine);
  fs::create_directories(fichier.parent_path());
  for (const char* genre : {"fifo", "/dev/zero"}) {
    SCOPED_TRACE(genre);
    // Clears what the previous pass left. For a symbolic link this removes the link, not the
    // device it points to.
    fs::remove(fichier);
    if (std::string(genre) == "fifo") ASSERT_EQ(::mkfifo(fichier.c_str(), 0644), 0);
    else fs::create_symlink(genre, fichier);
    TValeurReglage lu;
    EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu), kReglageAccesRefuse);
    std::string erreur;
    EXPECT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("x"), &erreur),
              kReglageAccesRefuse);
    EXPECT_NE(erreur.find("not a regular file"), std::string::npos) << erreur;
  }
}

// A file that does not start with the format's header (a later version, or
// no settings file at all) is never rewritten; reading it stays possible.
TEST_F(MagasinReglagesTest, AForeignFileIsNotRewritten) {
  const std::string fichier = TMagasinReglages::FichierRacine(TRacineReglages::Machine);
  fs::create_directories(fs::path(fichier).parent_path());
  // The contents are a header with another version number, a file of another format, and the right
  // header on the second line, which does not count since it must come first.
  for (const std::string contenu : {"KCREG\t2\nK\tA\nV\tv\tS\tx\n", "[section]\nclef=valeur\n", "\nKCREG\t1\n"}) {
    SCOPED_TRACE(contenu);
    fs::remove(fichier);
    EcrireFichierAtomique(fichier, contenu);
    std::string erreur;
    EXPECT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "A", "w", Chaine("y"), &erreur),
              kReglageErreurEcriture);
    EXPECT_NE(erreur.find("KCREG<TAB>1"), std::string::npos) << erreur;
    EXPECT_EQ(LireFichier(fichier), contenu);
    // Deleting rewrites the file too, so it is refused in the same way, and the bytes stay as they
    // were.
    EXPECT_EQ(TMagasinReglages::SupprimerValeur(TRacineReglages::Machine, "A", "v"), kReglageErreurEcriture);
    EXPECT_EQ(LireFichier(fichier), contenu);
  }
  // An empty file is a new one.
  EcrireFichierAtomique(fichier, "");
  EXPECT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "A", "w", Chaine("y")), kReglageOk);
}

// Lines that cannot be read, and comments, are carried over as they are;
// the program's own comment is written once.
TEST_F(MagasinReglagesTest, UnreadableLinesAreCarriedOver) {
  const std::string fichier = TMagasinReglages::FichierRacine(TRacineReglages::Machine);
  fs::create_directories(fs::path(fichier).parent_path());
  // The first two lines go before any key, so "avant" has none. The unreadable K line near the end
  // closes key A, which leaves "orpheline" without a key instead of attaching it to A.
  const std::vector<std::string> gardees = {
      "# note d'un administrateur",
      "V\tavant\tS\tsans clef",
      "V\tbad\tI\tnot-a-number",
      "V\tpourcent\tS\t100 % sûr",
      "V\tgenre\tX\tinconnu",
      "garbage\tline",
      "K\t%zz",
      "V\torpheline\tS\tvaleur",
  };
  std::string texte = "KCREG\t1\n# KALEIDOCHRONE settings, machine root. Rewritten by the program: edit with care.\n";
  texte += gardees[0] + "\n" + gardees[1] + "\nK\tA\nV\tok\tI\t7\n";
  // These lines end in CRLF and the earlier ones in LF, so both line ends are read in one file.
  for (size_t i = 2; i < gardees.size(); ++i) texte += gardees[i] + "\r\n";
  EcrireFichierAtomique(fichier, texte);
  // The second pass rewrites the program's own output, where a line or comment added on each
  // rewrite would appear twice.
  for (int passe = 0; passe < 2; ++passe) {
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "A", "nouveau", Chaine("n")), kReglageOk);
    const std::string apres = LireFichier(fichier);
    for (const auto& l : gardees) {
      size_t p = apres.find(l);
      EXPECT_NE(p, std::string::npos) << l;
      EXPECT_EQ(apres.find(l, p + 1), std::string::npos) << "twice: " << l;
    }
    size_t c = apres.find("# KALEIDOCHRONE settings");
    EXPECT_EQ(apres.find("# KALEIDOCHRONE settings", c + 1), std::string::npos);
    TValeurReglage lu;
    ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "ok", lu), kReglageOk);
    EXPECT_EQ(lu.Entier, 7);
    EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "orpheline", lu), kReglageIntrouvable);
    EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "A", "avant", lu), kReglageIntrouvable);
  }
}

TEST_F(MagasinReglagesTest, ARewriteKeepsAPrivateFilePrivate) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, "K", "secret", Chaine("a")), kReglageOk);
  const std::string fichier = TMagasinReglages::FichierRacine(TRacineReglages::Utilisateur);
  // The mode is tightened after the first write. The next write puts a new file in place by
  // rename, so it has to carry the mode over or the value becomes readable by others.
  ASSERT_EQ(::chmod(fichier.c_str(), 0600), 0);
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, "K", "secret", Chaine("b")), kReglageOk);
  struct stat st {};
  ASSERT_EQ(::stat(fichier.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Writers killed at any moment leave no temporary file once the next writer
// has run, and lose no value.
TEST_F(MagasinReglagesTest, KilledWritersLeaveNoTemporaryFile) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "premier", Chaine("a")), kReglageOk);
  const fs::path racine = TMagasinReglages::DossierRacine(TRacineReglages::Machine);
  // The pause before each kill varies from 2 ms to just under 22 ms (2000, 9919, then 17838
  // microseconds), so the kills land at different stages of a rewrite.
  for (int i = 0; i < 60; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A large value makes each rewrite long enough to be killed inside it.
      const std::string grand(1 << 20, 'x');
      // The loop has no end: the child leaves it only by being killed, and so never runs the rest
      // of the test or the fixture's cleanup.
      for (int n = 0;; ++n) TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "grand", Chaine(grand + std::to_string(n)));
    }
    ::usleep(static_cast<useconds_t>(2000 + (i * 7919) % 20000));
    ::kill(pid, SIGKILL);
    // Waiting for the child means no killed writer is still alive when the next one starts.
    int statut = 0;
    ::waitpid(pid, &statut, 0);
  }
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "dernier", Chaine("z")), kReglageOk);
  // The lock file is expected to remain; any other extra name would be a leftover temporary file.
  EXPECT_EQ(NomsDuDossier(racine), (std::vector<std::string>{"registre.conf", "registre.conf.lock"}));
  TValeurReglage lu;
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "premier", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "a");
}

// Without HOME (nor XDG_CONFIG_HOME) the user root is unavailable, with a
// clear error; nothing is read from or written to a shared folder.
TEST_F(MagasinReglagesTest, WithoutHomeTheUserRootIsUnavailable) {
  kc::essai::TGardeEnv u("KC_REGLAGES_UTILISATEUR", std::nullopt), x("XDG_CONFIG_HOME", std::nullopt),
      h("HOME", std::nullopt);
  // Asking for the folder throws, whereas reading and writing below report the same condition as a
  // status.
  EXPECT_THROW(TMagasinReglages::DossierRacine(TRacineReglages::Utilisateur), EErreurChemin);
  TValeurReglage lu;
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, "K", "V", lu), kReglageAccesRefuse);
  std::string erreur;
  EXPECT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, "K", "V", Chaine("x"), &erreur),
            kReglageAccesRefuse);
  EXPECT_NE(erreur.find("HOME"), std::string::npos) << erreur;
  {
    // A relative HOME is refused as well, since the root would otherwise depend on the current
    // directory.
    kc::essai::TGardeEnv relatif("HOME", "relatif");
    EXPECT_THROW(TMagasinReglages::DossierRacine(TRacineReglages::Utilisateur), EErreurChemin);
  }
  // The machine root does not depend on it.
  EXPECT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("x")), kReglageOk);
  // With the override and XDG_CONFIG_HOME still unset, HOME is the last source, and .config is
  // added to it.
  kc::essai::TGardeEnv home("HOME", "/home/quelquun");
  EXPECT_EQ(TMagasinReglages::DossierRacine(TRacineReglages::Utilisateur), "/home/quelquun/.config/kaleidochrone");
}

}  // namespace essai_platform_magasin_reglages
