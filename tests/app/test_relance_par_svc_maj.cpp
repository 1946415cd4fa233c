// The restart mark of the update service: honoured only as root or as the
// services' account, forgotten in any case, a refusal written to the system
// journal. The other users are played by children that drop to uid 65534.
#include <gtest/gtest.h>
#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/JournalEvenements.h"
#include "app/RelanceParSvcMaj.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"
#include "tests/commun/SansPrivileges.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_relance_par_svc_maj {

using namespace kc;

namespace {

struct TSortieEnregistree : ISortieJournalSysteme {
  void Ecrire(std::string_view identifiant, int priorite, uint32_t, std::string_view message) override {
    Lignes.push_back(std::string(identifiant) + "|" + std::to_string(priorite) + "|" + std::string(message));
  }
  std::vector<std::string> Lignes;
};

std::string NomUtilisateur(uid_t uid) {
  passwd* p = ::getpwuid(uid);
  return p ? p->pw_name : "";
}

// Runs the check in a child without privileges (the other user when the
// test runs as root); answers what happened: whether the mark was honoured,
// whether it is still there, and the journal's lines.
std::string DansUnEnfant() {
  std::string rapport;
  std::string erreur = essai::VerifierSansPrivileges([] {
    auto sortie = std::make_shared<TSortieEnregistree>();
    DefinirSortieJournalSysteme(sortie);
    ::setenv(kVariableRelanceParSvcMaj, "1", 1);
    bool honoree = PrendreRelanceParSvcMaj("essai");
    std::string r = std::string(honoree ? "honorée" : "refusée") + (std::getenv(kVariableRelanceParSvcMaj) ? ", gardée" : "");
    for (auto& l : sortie->Lignes) r += "; " + l;
    // The child reports through the error text; "=" marks a report.
    return "=" + r;
  });
  return erreur.starts_with("=") ? erreur.substr(1) : "échec de l'enfant : " + erreur;
}

class RelanceParSvcMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    // Machine settings the other user can read.
    std::filesystem::remove_all(FRacine);
    std::filesystem::create_directories(FRacine);
    essai::OuvrirAuxAutres(essai::DossierEssais());
    essai::OuvrirAuxAutres(FRacine);
  }
  void DefinirCompte(const std::string& compte) {
    platform::TValeurReglage v;
    v.Chaine = compte;
    ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine,
                                                       "SOFTWARE\\Norvel\\ServiceWeb", "CompteService", v),
              platform::kReglageOk);
    for (auto& e : std::filesystem::recursive_directory_iterator(FRacine)) essai::OuvrirAuxAutres(e.path().string());
  }
  const std::string FRacine = essai::DossierEssais() + "relance-reglages";
  essai::TGardeEnv FReglages{"KC_REGLAGES_MACHINE", FRacine};
  essai::TGardeEnv FMarque{kVariableRelanceParSvcMaj, std::nullopt};
};

}  // namespace

TEST_F(RelanceParSvcMaj, AbsentOrEmptyMarkIsNotARestart) {
  auto sortie = std::make_shared<TSortieEnregistree>();
  auto ancienne = DefinirSortieJournalSysteme(sortie);
  EXPECT_FALSE(EstRelanceParSvcMaj());
  EXPECT_FALSE(PrendreRelanceParSvcMaj("essai"));
  ::setenv(kVariableRelanceParSvcMaj, "", 1);
  EXPECT_FALSE(EstRelanceParSvcMaj());
  EXPECT_FALSE(PrendreRelanceParSvcMaj("essai"));
  EXPECT_TRUE(sortie->Lignes.empty());
  DefinirSortieJournalSysteme(ancienne);
}

TEST_F(RelanceParSvcMaj, HonouredAsRootOrTheServicesAccount) {
  if (::geteuid() == 0) {
    ::setenv(kVariableRelanceParSvcMaj, "1", 1);
    EXPECT_TRUE(EstRelanceParSvcMaj());
    EXPECT_TRUE(PrendreRelanceParSvcMaj("essai"));
    EXPECT_FALSE(EstRelanceParSvcMaj());
  }
  // The other user is the services' account.
  const std::string autre = NomUtilisateur(::geteuid() == 0 ? essai::kUtilisateurSansPrivileges : ::geteuid());
  ASSERT_FALSE(autre.empty());
  DefinirCompte(autre);
  EXPECT_EQ(DansUnEnfant(), "honorée");
}

TEST_F(RelanceParSvcMaj, AnyOtherUserHasTheMarkForgottenAndJournalled) {
  // The default account, which the other user is not.
  const std::string avertissement = "; essai|" + std::to_string(LOG_WARNING) + "|";
  EXPECT_EQ(DansUnEnfant(), "refusée" + avertissement +
                                "La marque \"RelanceParSvcMaj\" de l'environnement est ignorée : le processus ne "
                                "tourne ni sous root ni sous le compte des services (kaleidochrone).");
  DefinirCompte("kcservice");
  EXPECT_EQ(DansUnEnfant(), "refusée" + avertissement +
                                "La marque \"RelanceParSvcMaj\" de l'environnement est ignorée : le processus ne "
                                "tourne ni sous root ni sous le compte des services (kcservice).");
}

}  // namespace essai_app_relance_par_svc_maj
