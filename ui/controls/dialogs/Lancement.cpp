/*
 * Runs a program and waits for its end, with or without keeping the caller's interface alive.
 * ExecuterEtAttendre starts the child through Lancer, then a helper thread blocks in waitpid and
 * publishes the status in a shared TFinEnfant. Given an IAttenteRetourAsynchrone, the calling
 * thread loops on its Patienter; otherwise it sleeps on the condition variable. The two differ
 * when time runs out: the first kills the child, the second lets it go on, and both return false
 * with an exit code of 0.
 */
#include "ui/controls/dialogs/Lancement.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"

extern char** environ;

namespace kc::ui {

// Splits on spaces and tabs outside quotes: a "b c" d gives three arguments. dansArgument is kept
// apart from the text so that an empty pair of quotes still yields an empty argument. A quote left
// open runs to the end of the line.
std::vector<std::string> DecouperLigneCommande(const std::string& ligne) {
  std::vector<std::string> arguments;
  std::string courant;
  bool dansArgument = false;
  bool entreGuillemets = false;
  size_t i = 0;
  while (i < ligne.size()) {
    const char c = ligne[i];
    if ((c == ' ' || c == '\t') && !entreGuillemets) {
      if (dansArgument) arguments.push_back(std::move(courant));
      courant.clear();
      dansArgument = false;
      ++i;
      continue;
    }
    dansArgument = true;
    if (c == '\\') {
      size_t n = 0;
      while (i < ligne.size() && ligne[i] == '\\') ++n, ++i;
      // Backslashes count as escapes only before a quote. Two give one backslash, and the quote is
      // handled on the next turn as a delimiter; three give one backslash and a literal quote.
      // Elsewhere they are kept as written, so a path such as C:\dir survives.
      if (i < ligne.size() && ligne[i] == '"') {
        courant.append(n / 2, '\\');
        if (n % 2 == 1) {
          courant += '"';
          ++i;
        }
      } else {
        courant.append(n, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Inside quotes, a doubled quote is one literal quote and the quoted part continues.
      if (entreGuillemets && i + 1 < ligne.size() && ligne[i + 1] == '"') {
        courant += '"';
        i += 2;
        continue;
      }
      entreGuillemets = !entreGuillemets;
      ++i;
      continue;
    }
    courant += c;
    ++i;
  }
  if (dansArgument) arguments.push_back(std::move(courant));
  return arguments;
}

namespace lancement {

// What the helper thread learns of the child.
struct TFinEnfant {
  // Guards the two values below while the helper thread runs. Waiters test Termine, so a child
  // that ended before the wait began is not missed.
  std::mutex Verrou;
  std::condition_variable Fini;
  bool Termine = false;
  int Statut = 0;
};

// An exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
uint32_t CodeDeSortie(int statut) {
  if (WIFEXITED(statut)) return uint32_t(WEXITSTATUS(statut));
  if (WIFSIGNALED(statut)) return 128u + uint32_t(WTERMSIG(statut));
  return 0;
}

// The windows disabled for the wait, enabled again however it ends.
struct TFenetresDesactivees {
  explicit TFenetresDesactivees(const Intf<IAttenteRetourAsynchrone>& a) : attente(a) {
    if (attente) attente->DesactiverFenetres(true);
  }
  ~TFenetresDesactivees() {
    if (attente) attente->DesactiverFenetres(false);
  }
  // A reference, so the interface passed in must outlive this object.
  const Intf<IAttenteRetourAsynchrone>& attente;
};

pid_t Lancer(const std::string& fichier, const std::string& parametres, const std::string& repertoire) {
  std::vector<std::string> arguments = DecouperLigneCommande(parametres);
  arguments.insert(arguments.begin(), fichier);
  std::vector<char*> argv;
  // The pointers are taken only once the list is complete, since inserting the program name moves
  // the strings.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The directory changes in the child only; the caller's own stays as it is.
  if (!repertoire.empty()) posix_spawn_file_actions_addchdir_np(&actions, repertoire.c_str());
  pid_t pid = -1;
  const int erreur = posix_spawnp(&pid, fichier.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return erreur == 0 ? pid : -1;
}

}  // namespace lancement

bool ExecuterEtAttendre(const std::string& fichier, const std::string& parametres, const std::string& repertoire,
                        int32_t timeOut, const Intf<IAttenteRetourAsynchrone>& attente, QWidget* /*parent*/,
                        uint32_t& codeSortie, int /*commandeAffichage*/, const std::string& verbe) {
  using namespace lancement;
  codeSortie = 0;
  if (!verbe.empty() && verbe != "open") {
    MessageErreur(Format(rs::Lancement_RS_VerbeNonGere_SS(), {fichier, verbe}));
    return false;
  }
  // Stands before the launch, so the windows are enabled again on a failed start too.
  TFenetresDesactivees fenetres(attente);
  const pid_t pid = Lancer(fichier, parametres, repertoire);
  if (pid <= 0) return false;

  // Shared, and reveil captured by value, because a detached helper thread can outlive this call.
  auto fin = std::make_shared<TFinEnfant>();
  Intf<IAttenteRetourAsynchrone> reveil = attente;
  std::thread guetteur([fin, pid, reveil] {
    int statut = 0;
    pid_t r;
    // A signal can interrupt waitpid before the child ends, hence the retry.
    do {
      r = ::waitpid(pid, &statut, 0);
    } while (r < 0 && errno == EINTR);
    {
      std::lock_guard<std::mutex> verrou(fin->Verrou);
      fin->Termine = true;
      fin->Statut = statut;
    }
    fin->Fini.notify_all();
    // Called from the helper thread, so an implementation of Reveiller must accept that.
    if (reveil) reveil->Reveiller();
  });
  auto termine = [&fin] {
    std::lock_guard<std::mutex> verrou(fin->Verrou);
    return fin->Termine;
  };
  const auto debut = std::chrono::steady_clock::now();
  // -1 never elapses, as an unsigned count of milliseconds.
  const uint32_t limite = static_cast<uint32_t>(timeOut);
  auto ecoule = [&] {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut)
                        .count()) >= limite;
  };

  if (attente) {
    // Here both 0 and -1 mean no limit, whereas without an interface 0 gives up at once unless the
    // child has already ended.
    const bool limitee = timeOut != 0 && timeOut != -1;
    // The wait step sleeps until something happens: the time-out must wake it too.
    std::thread echeance;
    if (limitee)
      echeance = std::thread([fin, reveil, limite] {
        std::unique_lock<std::mutex> verrou(fin->Verrou);
        // Returns false only if the time ran out with the child still running. The child's end
        // also releases this thread, so the joins below do not last until the deadline.
        if (!fin->Fini.wait_for(verrou, std::chrono::milliseconds(limite), [&] { return fin->Termine; }))
          reveil->Reveiller();
      });
    try {
      // The flag is tested before the clock and again after each step, so a wake-up for another
      // reason merely costs one more turn.
      while (!termine()) {
        if (limitee && ecoule()) {
          ::kill(pid, SIGKILL);
          guetteur.join();  // the child reaped
          echeance.join();
          return false;
        }
        bool traitee = false;
        attente->Patienter(traitee);
      }
    } catch (...) {
      // Destroying a thread that is still joinable would terminate the program, so both are let go
      // before the exception travels on. The child is not killed.
      guetteur.detach();  // reaps the child when it ends
      if (echeance.joinable()) echeance.detach();
      throw;
    }
    guetteur.join();
    if (echeance.joinable()) echeance.join();
    codeSortie = CodeDeSortie(fin->Statut);
    return true;
  }

  bool fini;
  {
    std::unique_lock<std::mutex> verrou(fin->Verrou);
    if (timeOut == -1)
      fin->Fini.wait(verrou, [&] { return fin->Termine; });
    else
      fin->Fini.wait_for(verrou, std::chrono::milliseconds(limite), [&] { return fin->Termine; });
    // Copied under the lock, as the helper thread may still be writing.
    fini = fin->Termine;
  }
  if (!fini) {
    guetteur.detach();  // the child goes on; reaped when it ends
    return false;
  }
  guetteur.join();
  codeSortie = CodeDeSortie(fin->Statut);
  return true;
}

void OuvrirDansExplorateur(const std::string& dossier) {
  // fromLocalFile builds a proper file URL from the plain path; the desktop then chooses the
  // program that shows it. The outcome is not reported to the caller.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(dossier)));
}

}  // namespace kc::ui
