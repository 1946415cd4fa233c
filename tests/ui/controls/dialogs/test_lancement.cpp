// Starting a program and waiting for it: the command line split as a
// Windows program reads it, exit codes with and without a wait object, a
// child ended by a signal, the time-outs (a child killed and reaped, a child
// left running then reaped, no limit with a wait object), the wait object
// woken by the child's end and by the time-out, the windows disabled for the
// wait, and a verb that has no meaning here refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/AttenteRetourAsynchrone.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/dialogs/DesactivationFenetres.h"
#include "ui/controls/dialogs/Lancement.h"

namespace essai_ui_controls_dialogs_lancement {

using namespace kc;
using namespace kc::ui;
namespace fs = std::filesystem;

TEST(Lancement, CommandLineSplitAsAWindowsProgramReadsIt) {
  struct Cas {
    const char* Ligne;
    std::vector<std::string> Arguments;
  } cas[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {R"(-c "exit 3")", {"-c", "exit 3"}},
      {R"("a b"c d)", {"a bc", "d"}},
      {R"(a\\b c\d)", {R"(a\\b)", R"(c\d)"}},
      {R"(a\"b)", {R"(a"b)"}},
      {R"(a\\"b c")", {R"(a\b c)"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"("a""b" c)", {R"(a"b)", "c"}},
      {R"("")", {""}},
      {R"("unterminated arg)", {"unterminated arg"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecouperLigneCommande(c.Ligne), c.Arguments) << c.Ligne;
}

// A wait object that records its calls; its step sleeps until woken (and
// notes a step that nothing woke within five seconds).
class TAttenteEssai : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  TAttenteEssai() : TImplemente(true) {}
  void DesactiverFenetres(bool desactiver) override {
    Appels.push_back(desactiver);
    if (desactiver)
      Fenetres = DesactiverFenetresQt();
    else
      Fenetres.reset();
  }
  void Patienter(bool& traitee) override {
    traitee = false;
    ++Pas;
    if (!Appels.empty() && Appels.back()) FenetreActiveAuPas |= Temoin && Temoin->isEnabled();
    std::unique_lock<std::mutex> verrou(FVerrou);
    if (!FReveil.wait_for(verrou, std::chrono::seconds(5), [this] { return FReveille; })) PasSansReveil = true;
    FReveille = false;
  }
  void Reveiller() override {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FReveille = true;
    FReveil.notify_all();
  }
  void Interrompre() override { Reveiller(); }

  std::vector<bool> Appels;
  int Pas = 0;
  bool PasSansReveil = false;
  QWidget* Temoin = nullptr;
  bool FenetreActiveAuPas = false;
  std::shared_ptr<void> Fenetres;

 private:
  std::mutex FVerrou;
  std::condition_variable FReveil;
  bool FReveille = false;
};

TEST(Lancement, ExitCodeWithAndWithoutAWaitObject) {
  struct Cas {
    const char* Nom;
    Intf<IAttenteRetourAsynchrone> Attente;
    int32_t TimeOut;
  } cas[] = {
      {"sans attente, sans limite", nullptr, -1},
      {"sans attente, limite", nullptr, 10000},
      {"attente d'essai", NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>(), -1},
      {"attente d'essai, limite", NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>(), 10000},
      {"attente de la boucle", InstancierAttenteRetourAsynchrone(), -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    uint32_t code = 99;
    EXPECT_TRUE(ExecuterEtAttendre("/bin/sh", R"(-c "exit 3")", "", c.TimeOut, c.Attente, nullptr, code));
    EXPECT_EQ(code, 3u);
  }
}

TEST(Lancement, ProgramRunsInTheGivenFolderWithItsArguments) {
  const fs::path dossier = fs::temp_directory_path() / ("kc_lancement_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  uint32_t code = 99;
  ASSERT_TRUE(ExecuterEtAttendre("/bin/sh", R"(-c "printf '%s|' \"$0\" \"$1\" > sortie; pwd >> sortie" "a b" c)",
                                 dossier.string(), -1, nullptr, nullptr, code));
  EXPECT_EQ(code, 0u);
  std::ifstream sortie(dossier / "sortie");
  std::string texte((std::istreambuf_iterator<char>(sortie)), {});
  EXPECT_EQ(texte, "a b|c|" + fs::canonical(dossier).string() + "\n");
  fs::remove_all(dossier);
}

TEST(Lancement, ChildEndedByASignalAndProgramMissing) {
  uint32_t code = 0;
  EXPECT_TRUE(ExecuterEtAttendre("/bin/sh", R"(-c "kill -9 $$")", "", -1, nullptr, nullptr, code));
  EXPECT_EQ(code, 128u + SIGKILL);
  code = 99;
  EXPECT_FALSE(ExecuterEtAttendre("/nonexistent/program", "", "", -1, nullptr, nullptr, code));
  EXPECT_EQ(code, 0u);
}

// The child's pid, written by the child into a file; 0 when it never came.
pid_t PidEcrit(const fs::path& fichier) {
  pid_t pid = 0;
  const bool lu = QTest::qWaitFor(
      [&] {
        std::ifstream f(fichier);
        return bool(f >> pid);
      },
      5000);
  return lu ? pid : 0;
}

bool ProcessusExiste(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(Lancement, PastTheTimeOutTheChildIsKilledAndReaped) {
  const fs::path fichier = fs::temp_directory_path() / ("kc_lancement_pid_" + std::to_string(::getpid()));
  fs::remove(fichier);
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>();
  auto* essai = static_cast<TAttenteEssai*>(attente.get());
  uint32_t code = 99;
  EXPECT_FALSE(ExecuterEtAttendre("/bin/sh", "-c \"echo $$ > '" + fichier.string() + "'; exec sleep 60\"", "", 200,
                                  attente, nullptr, code));
  EXPECT_EQ(code, 0u);
  const pid_t pid = PidEcrit(fichier);
  ASSERT_GT(pid, 0);
  // Neither running nor left as a zombie.
  EXPECT_FALSE(ProcessusExiste(pid));
  // The steps were woken by the time-out, not by their own limit.
  EXPECT_FALSE(essai->PasSansReveil);
  EXPECT_GE(essai->Pas, 1);
  fs::remove(fichier);
}

TEST(Lancement, TimeOutZeroWaitsWithAWaitObjectAndNotWithout) {
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>();
  uint32_t code = 99;
  EXPECT_TRUE(ExecuterEtAttendre("/bin/sh", R"(-c "sleep 0.3; exit 4")", "", 0, attente, nullptr, code));
  EXPECT_EQ(code, 4u);
  EXPECT_FALSE(static_cast<TAttenteEssai*>(attente.get())->PasSansReveil);

  const fs::path fichier = fs::temp_directory_path() / ("kc_lancement_pid0_" + std::to_string(::getpid()));
  fs::remove(fichier);
  code = 99;
  EXPECT_FALSE(ExecuterEtAttendre("/bin/sh", "-c \"echo $$ > '" + fichier.string() + "'; sleep 0.3\"", "", 0,
                                  nullptr, nullptr, code));
  EXPECT_EQ(code, 0u);
  const pid_t pid = PidEcrit(fichier);
  ASSERT_GT(pid, 0);
  // Left running, then reaped once it ends (no zombie stays).
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ProcessusExiste(pid); }, 10000));
  fs::remove(fichier);
}

TEST(Lancement, TheWindowsAreDisabledForTheWait) {
  QWidget fenetre;
  fenetre.show();
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>();
  auto* essai = static_cast<TAttenteEssai*>(attente.get());
  essai->Temoin = &fenetre;
  uint32_t code = 99;
  EXPECT_TRUE(ExecuterEtAttendre("/bin/sh", R"(-c "sleep 0.1")", "", -1, attente, nullptr, code));
  EXPECT_EQ(essai->Appels, (std::vector<bool>{true, false}));
  EXPECT_GE(essai->Pas, 1);
  EXPECT_FALSE(essai->FenetreActiveAuPas);
  EXPECT_TRUE(fenetre.isEnabled());
  // A refused start enables them again as well.
  essai->Appels.clear();
  EXPECT_FALSE(ExecuterEtAttendre("/nonexistent/program", "", "", -1, attente, nullptr, code));
  EXPECT_EQ(essai->Appels, (std::vector<bool>{true, false}));
}

TEST(Lancement, DisablingLeavesAlreadyDisabledWindowsAlone) {
  QWidget active, inactive;
  active.show();
  inactive.show();
  inactive.setEnabled(false);
  {
    std::shared_ptr<void> liste = DesactiverFenetresQt();
    EXPECT_FALSE(active.isEnabled());
  }
  EXPECT_TRUE(active.isEnabled());
  EXPECT_FALSE(inactive.isEnabled());
}

TEST(Lancement, AnElevationIsRefused) {
  const fs::path temoin = fs::temp_directory_path() / ("kc_lancement_runas_" + std::to_string(::getpid()));
  fs::remove(temoin);
  uint32_t code = 99;
  EXPECT_FALSE(ExecuterEtAttendre("/bin/sh", "-c \"touch '" + temoin.string() + "'\"", "", -1, nullptr, nullptr,
                                  code, 1, "runas"));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(fs::exists(temoin));
}

}  // namespace essai_ui_controls_dialogs_lancement
