#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"

using namespace kc::platform;
namespace fs = std::filesystem;

namespace {

class MagasinReglagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = fs::path(KC_BINARY_DIR) / ("reglages_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    machine.emplace("KC_REGLAGES_MACHINE", (dossier / "machine").string());
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", (dossier / "user").string());
  }
  void TearDown() override {
    DefinirCrochetAvantRenommage(nullptr);
    std::error_code ec;
    fs::permissions(dossier / "machine", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dossier, ec);
  }
  static TValeurReglage Chaine(std::string s) {
    TValeurReglage v;
    v.Chaine = std::move(s);
    return v;
  }
  fs::path dossier;
  std::optional<kc::essai::TGardeEnv> machine, utilisateur;
};

}  // namespace

TEST_F(MagasinReglagesTest, RootsFollowTheEnvironment) {
  EXPECT_EQ(TMagasinReglages::FichierRacine(TRacineReglages::Machine), (dossier / "machine" / "registre.conf").string());
  kc::essai::TGardeEnv sansUtilisateur("KC_REGLAGES_UTILISATEUR", std::nullopt);
  kc::essai::TGardeEnv xdg("XDG_CONFIG_HOME", "/xdg");
  EXPECT_EQ(TMagasinReglages::DossierRacine(TRacineReglages::Utilisateur), "/xdg/kaleidochrone");
}

TEST_F(MagasinReglagesTest, WritesAndReadsTypedValuesCaseInsensitively) {
  const std::string texte = "ligne 1\r\n\ttab % 100";
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "Nom", Chaine(texte)), kReglageOk);
  TValeurReglage n;
  n.Genre = TValeurReglage::TGenre::Entier;
  n.Entier = -42;
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "N", n), kReglageOk);
  TValeurReglage lu;
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "\\SOFTWARE\\norvel\\x\\", "NOM", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, texte);
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "Software\\Norvel\\X", "n", lu), kReglageOk);
  EXPECT_EQ(lu.Entier, -42);
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, "Software\\Norvel\\X", "N", lu), kReglageIntrouvable);
  EXPECT_EQ(TMagasinReglages::OuvrirCle(TRacineReglages::Machine, "Software\\Autre"), kReglageIntrouvable);
}

TEST_F(MagasinReglagesTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("ancien")), kReglageOk);
  const std::string avant = LireFichier(TMagasinReglages::FichierRacine(TRacineReglages::Machine));
  DefinirCrochetAvantRenommage([](const std::string&) { throw std::runtime_error("crash"); });
  std::string erreur;
  EXPECT_NE(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("nouveau"), &erreur), kReglageOk);
  EXPECT_EQ(erreur, "crash");
  DefinirCrochetAvantRenommage(nullptr);
  EXPECT_EQ(LireFichier(TMagasinReglages::FichierRacine(TRacineReglages::Machine)), avant);
  TValeurReglage lu;
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "ancien");
}

TEST_F(MagasinReglagesTest, AReaderWithoutWriteAccessStillReads) {
  ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("x")), kReglageOk);
  const fs::path fichier = TMagasinReglages::FichierRacine(TRacineReglages::Machine);
  fs::permissions(fichier, fs::perms::owner_read);
  fs::permissions(dossier / "machine", fs::perms::owner_read | fs::perms::owner_exec);
  TValeurReglage lu;
  EXPECT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "K", "V", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "x");
  if (::geteuid() != 0) {
    EXPECT_NE(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", "V", Chaine("y")), kReglageOk);
  }
}

TEST_F(MagasinReglagesTest, NamesThatAreNotValidUtf8StayDistinct) {
  // Invalid sequences are compared byte for byte: writing one never
  // overwrites another, nor a name holding the replacement character.
  const std::string noms[] = {"\xFF", "\xFE", "\xEF\xBF\xBD", "a\xC3"};
  for (const auto& nom : noms) {
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K", nom, Chaine("v" + nom)), kReglageOk);
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Machine, "K" + nom, "V", Chaine("k" + nom)), kReglageOk);
  }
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
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Machine, "k", "\xC3\xA9T\xC3\x89", lu), kReglageOk);
  EXPECT_EQ(lu.Chaine, "x");
}

TEST_F(MagasinReglagesTest, DamagedLinesCostOnlyThemselves) {
  fs::create_directories(dossier / "machine");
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
