#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/Environnement.h"
#include "platform/Fichiers.h"
#include "tests/commun/CheminsEssai.h"
#include "tests/commun/Enfant.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_fichiers {

using namespace kc::platform;
namespace fs = std::filesystem;

namespace {

class FichiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = fs::path(KC_BINARY_DIR) / ("fichiers_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier);
  }
  void TearDown() override {
    DefinirCrochetAvantRenommage(nullptr);
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
  // Every name in the folder but the given ones.
  std::vector<std::string> Autres(std::initializer_list<std::string> attendus) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dossier)) {
      std::string nom = e.path().filename().string();
      if (std::find(attendus.begin(), attendus.end(), nom) == attendus.end()) r.push_back(nom);
    }
    return r;
  }
  fs::path dossier;
};

mode_t Mode(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

}  // namespace

// A rewrite keeps the mode of the file it replaces; a new file takes the
// given mode less the umask. No temporary file is left.
TEST_F(FichiersTest, ARewriteKeepsTheModeOfTheFile) {
  const fs::path f = dossier / "f.conf";
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    SCOPED_TRACE(mode);
    EcrireFichierAtomique(f, "a");
    ASSERT_EQ(::chmod(f.c_str(), mode), 0);
    EcrireFichierAtomique(f, "b");
    EXPECT_EQ(Mode(f), mode);
    EXPECT_EQ(LireFichier(f), "b");
  }
  const mode_t masque = ::umask(027);
  EcrireFichierAtomique(dossier / "nouveau", "x", 0666);
  ::umask(masque);
  EXPECT_EQ(Mode(dossier / "nouveau"), 0640u);
  EXPECT_EQ(Autres({"f.conf", "nouveau"}), std::vector<std::string>{});
}

// The owner and group of the replaced file stay (changing them needs root).
TEST_F(FichiersTest, ARewriteKeepsTheOwnerOfTheFile) {
  ASSERT_EQ(::geteuid(), 0u) << "giving a file another owner needs root";
  const fs::path f = dossier / "f.conf";
  EcrireFichierAtomique(f, "a");
  ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
  EcrireFichierAtomique(f, "b");
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

// A read-only file, a folder or a FIFO in the file's place is not replaced.
TEST_F(FichiersTest, WhatMayNotBeWrittenIsNotReplaced) {
  const fs::path f = dossier / "lecture_seule";
  EcrireFichierAtomique(f, "a");
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
  EXPECT_THROW(EcrireFichierAtomique(f, "b"), EErreurFichier);
  EXPECT_EQ(LireFichier(f), "a");
  EXPECT_EQ(Mode(f), 0444u);
  ASSERT_EQ(::mkfifo((dossier / "fifo").c_str(), 0644), 0);
  EXPECT_THROW(EcrireFichierAtomique(dossier / "fifo", "b"), EErreurFichier);
  EXPECT_EQ(Autres({"lecture_seule", "fifo"}), std::vector<std::string>{});
}

// A crash between the naming and the rename leaves the old file; the failed
// write removes its temporary file.
TEST_F(FichiersTest, AFailedRewriteLeavesTheOldFileAndNoTemporary) {
  const fs::path f = dossier / "f";
  EcrireFichierAtomique(f, "ancien");
  std::string vu;
  DefinirCrochetAvantRenommage([&](const std::string& tmp) {
    vu = tmp;
    EXPECT_TRUE(fs::exists(tmp));
    throw std::runtime_error("crash");
  });
  EXPECT_THROW(EcrireFichierAtomique(f, "nouveau"), std::runtime_error);
  EXPECT_EQ(vu.rfind(PrefixeTemporaire(f.string()), 0), 0u);
  EXPECT_EQ(LireFichier(f), "ancien");
  EXPECT_EQ(Autres({"f"}), std::vector<std::string>{});
}

// Under a file-size limit (ulimit -f), with SIGXFSZ ignored as the program
// does, a rewrite that would pass the limit fails with a message naming it,
// and the old file stays whole with no temporary left; one within the limit
// is made. Run in a child, whose limit holds for root too.
TEST_F(FichiersTest, ARewritePastTheFileSizeLimitKeepsTheOldFile) {
  const fs::path f = dossier / "cache";
  const std::string ancien(60, 'a');
  constexpr rlim_t kLimite = 100;
  const std::string trop = "Le fichier '" + f.string() +
                           "' ne peut pas être écrit : sa taille dépasserait la limite de 100 octets par fichier "
                           "fixée au processus.";
  struct Cas {
    size_t taille;
    std::string attendu;  // the child's report: the error's message, or "ok"
  };
  for (const Cas& c : {Cas{5000, trop}, Cas{101, trop}, Cas{100, "ok"}}) {
    SCOPED_TRACE(c.taille);
    EcrireFichierAtomique(f, ancien);
    const kc::essai::TRapportEnfant rapport = kc::essai::DansUnEnfant([&]() -> std::string {
      rlimit limite{};
      if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::getrlimit(RLIMIT_FSIZE, &limite) != 0) return "!no limit";
      limite.rlim_cur = kLimite;
      if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return "!no limit";
      try {
        EcrireFichierAtomique(f, std::string(c.taille, 'n'));
      } catch (const EErreurFichier& e) {
        return e.what();
      }
      return "ok";
    });
    ASSERT_TRUE(rapport.Fini()) << "status " << rapport.Statut << " " << rapport.Texte;
    EXPECT_EQ(rapport.Texte, c.attendu);
    EXPECT_EQ(LireFichier(f), c.attendu == "ok" ? std::string(c.taille, 'n') : ancien);
    EXPECT_EQ(Autres({"cache"}), std::vector<std::string>{});
  }
}

// Only regular files are read, and never more than the bound, whatever size
// the file announces: a FIFO is refused at once instead of waiting for a
// writer, a device instead of being read without end.
TEST_F(FichiersTest, ReadingIsBoundedToRegularFiles) {
  ASSERT_EQ(::mkfifo((dossier / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dossier / "zero");
  for (const char* nom : {"fifo", "zero", "."}) {
    SCOPED_TRACE(nom);
    try {
      LireFichier(dossier / nom);
      ADD_FAILURE() << "read";
    } catch (const EErreurFichier& e) {
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  }
  EcrireFichierAtomique(dossier / "gros", std::string(1000, 'x'));
  EXPECT_EQ(LireFichier(dossier / "gros", 1000).size(), 1000u);
  EXPECT_THROW(LireFichier(dossier / "gros", 999), EErreurFichier);
  std::string octets = "inchangé";
  EXPECT_FALSE(LireFichierSiExiste(dossier / "absent", octets));
  EXPECT_TRUE(octets.empty());
}

TEST_F(FichiersTest, FoldersAndParents) {
  std::error_code ec;
  const fs::path profond = dossier / "a" / "b" / "c";
  EXPECT_TRUE(CreerDossiers(profond.string() + "/", ec, 0700)) << ec.message();
  EXPECT_EQ(Mode(dossier / "a"), 0700u);
  EXPECT_TRUE(CreerDossiers(profond, ec));  // already there
  EcrireFichierAtomique(dossier / "fichier", "x");
  EXPECT_FALSE(CreerDossiers((dossier / "fichier" / "d").string(), ec));
  EXPECT_TRUE(ec);
  struct Cas {
    const char* chemin;
    const char* parent;
  };
  for (const Cas& c : {Cas{"/a/b", "/a"}, Cas{"/a", "/"}, Cas{"nom", "."}, Cas{"a/b", "a"}})
    EXPECT_EQ(DossierParent(c.chemin), c.parent) << c.chemin;
}

}  // namespace essai_platform_fichiers
