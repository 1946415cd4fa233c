#pragma once
// What the web service's tests share: the message an action raises, running the main loop (with the idle pass that
// polls the application services) until a condition or a deadline, client
// programs (curl, python3, xmllint, openssl) run beside the loop, and a test
// server whose handlers are functions.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "webservice/ServeurHttpEchanges.h"

namespace kc::essai {

using namespace std::chrono_literals;

// The message of the Exception that f raises; "(rien)" when it raises none.
std::string MessageLeve(const std::function<void()>& f);
// The whole content of a file (empty when it cannot be read).
std::string LireTout(const std::string& fichier);

// Runs the main loop, its idle pass polling the services of dsiIdle, until
// fini() answers true or the delay has passed; answers fini().
bool TournerBoucle(const std::function<bool()>& fini, std::chrono::milliseconds delai = 30s);

// A program started beside the test; its standard output and error go to
// files. Killed (by its id) if still running when destroyed.
class TProcessus {
 public:
  explicit TProcessus(std::vector<std::string> arguments);
  ~TProcessus();
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  bool Demarre() const { return FPid > 0; }
  const std::string& ErreurDemarrage() const { return FErreurDemarrage; }
  // True once the program has ended (without waiting).
  bool Termine();
  // Waits for the end, the main loop running meanwhile; false past the delay.
  bool AttendreEnTournant(std::chrono::milliseconds delai = 30s);
  // Waits for the end without running the loop.
  bool Attendre(std::chrono::milliseconds delai = 30s);
  // The exit code (-1 until ended or when killed by a signal).
  int Code() const { return FCode; }
  std::string Sortie() const;
  std::string Erreurs() const;

 private:
  pid_t FPid = -1;
  int FCode = -1;
  bool FFini = false;
  std::string FFichierSortie, FFichierErreurs, FErreurDemarrage;
};

// Runs a program to its end (main loop running); answers its standard output.
// The test fails when it cannot start or does not end within the delay.
std::string Executer(std::vector<std::string> arguments, int& code, bool tournerBoucle = true,
                     std::chrono::milliseconds delai = 30s);

// curl -sS --max-time 20 with the arguments (main loop running).
std::string Curl(std::vector<std::string> arguments, int& code);
// A C++ client made by wsdl2h and soapcpp2 from the document at `urlWsdl`,
// in the test folder's `dossier`: the program `source` (a file of
// tests/webservice/gsoap) compiled with the generated proxy of `binding`
// against libgsoap. Answers the program's path; the test fails (fatally)
// when a step fails.
std::string ConstruireClientGsoap(const std::string& urlWsdl, const std::string& dossier, const std::string& source,
                                  const std::string& binding);
// Writes a file in the test folder; answers its path.
std::string EcrireFichier(const std::string& nom, const std::string& contenu);
// A python3 client on a raw socket: sends the request's bytes, then reads
// until the server closes ("<EOF>" appended) or the delay passes ("<TIMEOUT>").
// With mode "continue", it waits for the first answer before sending the body
// (what follows the blank line).
std::string ClientBrut(uint16_t port, const std::string& requete, const std::string& mode = "simple",
                       int delaiSecondes = 10);

// A server on 127.0.0.1 whose handlers are functions. Without a request
// handler, each request is answered 200 "ok".
class TServeurEssai : public TServeurHttp {
 public:
  explicit TServeurEssai(std::string prefixe = "http://127.0.0.1:0/kc/") : TServeurHttp(std::move(prefixe), false) {}
  ~TServeurEssai() override { SetActif(false); }

  std::function<void(TEchangeServeurHttp&)> SurEntetes;
  std::function<void(TEchangeServeurHttp&)> SurRequete;
  std::vector<std::string> Echecs;
  int Activations = 0;
  std::atomic<int> Crees{0};
  std::atomic<int> Liberes{0};

  // Starts and runs the loop until the listener listens (or fails); answers
  // the port.
  uint16_t Demarrer();
  std::string Url(std::string_view chemin = "") const;

  TEchangeServeurHttp* CreerEchange() override;
  void LibererEchange(TEchangeServeurHttp* echange) override;

 protected:
  void VerifierEntetes(TEchangeServeurHttp& echange) override;
  void TraiterRequete(TEchangeServeurHttp& echange) override;
  void SurExceptionEcoute(const EExceptionServeurHttp& exception) override;
  void SurEcouteActivee() override { ++Activations; }
};

}  // namespace kc::essai
