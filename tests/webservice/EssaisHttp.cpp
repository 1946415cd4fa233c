/*
 * Runs outside programs from a test and gives the test a server to aim them at. Curl and
 * ClientBrut pass through Executer, which starts a TProcessus, waits for it and returns what it
 * wrote to its output file. While waiting, TournerBoucle can keep the main loop turning on the
 * calling thread, so that work queued there goes on while the child runs. TServeurEssai counts its
 * exchanges and records listening failures, which Demarrer watches to know when starting is over.
 * Scripts, requests, outputs and built clients are all written under DossierEssais().
 */
#include "EssaisHttp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ServicesApplication.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

extern char** environ;

namespace kc::essai {

// Only Exception is turned into its message; any other type thrown by f goes through to the
// caller.
std::string MessageLeve(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(rien)";
}

bool TournerBoucle(const std::function<bool()>& fini, std::chrono::milliseconds delai) {
  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  // The idle handler is kept so that it can be put back: a call nested inside another must leave
  // the outer one's handler in place.
  auto ancien = boucle.SurInactivite;
  boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
  // A tick keeps the loop from waiting past the deadline.
  const uint64_t tic = boucle.AjouterMinuterie(
      5ms, [] {}, true);
  const auto fin = std::chrono::steady_clock::now() + delai;
  // The destructor does the restoring, so the timer and the handler are put right even when fini
  // or a loop turn throws.
  struct Remise {
    platform::TBouclePrincipale& b;
    uint64_t tic;
    std::function<bool()> ancien;
    ~Remise() {
      b.SupprimerMinuterie(tic);
      b.SurInactivite = ancien;
    }
  } remise{boucle, tic, ancien};
  while (!fini() && std::chrono::steady_clock::now() < fin) boucle.TraiterMessage();
  // The condition is asked once more, so one that came true during the last turn counts even if
  // the delay has passed. It must therefore bear being called again after it has answered true.
  return fini();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string LireTout(const std::string& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

namespace {

std::atomic<int> gNumero{0};

}  // namespace

// The first argument is the program, searched for in PATH when it has no slash, so the list must
// not be empty. A failed start throws nothing: it leaves its reason in FErreurDemarrage.
TProcessus::TProcessus(std::vector<std::string> arguments) {
  const std::string base = DossierEssais() + "processus-" + std::to_string(++gNumero);
  FFichierSortie = base + ".out";
  FFichierErreurs = base + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as its input, a child that reads gets an end of file at once. Its outputs go to
  // files, not pipes, so it cannot block on a full pipe that nobody is emptying.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, FFichierSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, FFichierErreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the spawn
  // call has returned.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) {
    // posix_spawnp returns the error number itself, so r is what gets translated, not errno.
    FErreurDemarrage = arguments[0] + " : " + std::strerror(r);
    return;
  }
  FPid = pid;
}

TProcessus::~TProcessus() {
  // Termine comes first, so a child already collected is not signalled: its pid may belong to
  // another process by then. After the kill, the blocking waitpid collects the child and leaves no
  // zombie.
  if (FPid > 0 && !Termine()) {
    ::kill(FPid, SIGKILL);
    int statut = 0;
    ::waitpid(FPid, &statut, 0);
  }
}

bool TProcessus::Termine() {
  // A child can be collected only once, so the first success is remembered and later calls answer
  // from FFini.
  if (FFini || FPid <= 0) return FFini;
  int statut = 0;
  if (::waitpid(FPid, &statut, WNOHANG) != FPid) return false;
  FFini = true;
  // An exit with 3 gives 3; a child ended by a signal has no exit code and gives -1.
  FCode = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  return true;
}

bool TProcessus::AttendreEnTournant(std::chrono::milliseconds delai) {
  return TournerBoucle([this] { return Termine(); }, delai);
}

// Sleeps between checks without turning the main loop, so it suits only a child that needs nothing
// from that loop; otherwise use AttendreEnTournant.
bool TProcessus::Attendre(std::chrono::milliseconds delai) {
  const auto fin = std::chrono::steady_clock::now() + delai;
  while (!Termine() && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(5ms);
  return Termine();
}

std::string TProcessus::Sortie() const { return LireTout(FFichierSortie); }
std::string TProcessus::Erreurs() const { return LireTout(FFichierErreurs); }

std::string Executer(std::vector<std::string> arguments, int& code, bool tournerBoucle,
                     std::chrono::milliseconds delai) {
  code = -1;
  // The process lives as long as this call: if the delay runs out, its destructor kills the child
  // on return, after the output written so far has been read.
  TProcessus p(std::move(arguments));
  EXPECT_TRUE(p.Demarre()) << p.ErreurDemarrage();
  if (!p.Demarre()) return {};
  const bool fini = tournerBoucle ? p.AttendreEnTournant(delai) : p.Attendre(delai);
  EXPECT_TRUE(fini) << "the program did not end in time";
  code = p.Code();
  if (code != 0) ADD_FAILURE_AT(__FILE__, __LINE__) << "exit code " << code << ": " << p.Erreurs();
  return p.Sortie();
}

// ---------------------------------------------------------------------------

uint16_t TServeurEssai::Demarrer() {
  // Both counts are taken before SetActif, so an activation or a failure that happens inside that
  // call is seen too. Either one ends the wait.
  const int activations = Activations;
  const size_t echecs = Echecs.size();
  SetActif(true);
  TournerBoucle([&] { return Activations > activations || Echecs.size() > echecs; });
  return PortEcoute();
}

std::string TServeurEssai::Url(std::string_view chemin) const {
  // `chemin` comes without a leading slash, and the port is read at each call, so ask for the
  // address once the server has started.
  return "http://127.0.0.1:" + std::to_string(PortEcoute()) + "/kc/" + std::string(chemin);
}

TEchangeServeurHttp* TServeurEssai::CreerEchange() {
  ++Crees;
  return TServeurHttp::CreerEchange();
}

void TServeurEssai::LibererEchange(TEchangeServeurHttp* echange) {
  // Null is not counted, so that Liberes can be compared with Crees.
  if (echange) ++Liberes;
  TServeurHttp::LibererEchange(echange);
}

void TServeurEssai::VerifierEntetes(TEchangeServeurHttp& echange) {
  if (SurEntetes) SurEntetes(echange);
}

void TServeurEssai::TraiterRequete(TEchangeServeurHttp& echange) {
  if (SurRequete) return SurRequete(echange);
  echange.SetStatut(200, "OK");
  echange.SetCorpsReponse("ok", "text/plain; charset=utf-8");
}

void TServeurEssai::SurExceptionEcoute(const EExceptionServeurHttp& exception) {
  // The growth of this list is what ends the wait in Demarrer when listening fails.
  Echecs.push_back(exception.Message());
}

std::string Curl(std::vector<std::string> arguments, int& code) {
  // The options go in front of the caller's. -sS hides the progress display but keeps error
  // messages, which Executer shows on failure.
  arguments.insert(arguments.begin(), {"curl", "-sS", "--max-time", "20"});
  return Executer(std::move(arguments), code);
}

std::string ConstruireClientGsoap(const std::string& urlWsdl, const std::string& dossier, const std::string& source,
                                  const std::string& binding) {
  namespace fs = std::filesystem;
  const std::string d = DossierEssais() + dossier + "/";
  fs::create_directories(d);
  // Each step's output is shown when it fails; an empty answer then.
  const auto reussi = [](int code, const std::string& etape, const std::string& sortie) {
    if (code != 0) ADD_FAILURE() << etape << " : code " << code << "\n" << sortie;
    return code == 0;
  };
  int code = 0;
  std::string sortie = Curl({"-o", d + "service.wsdl", urlWsdl}, code);
  if (!reussi(code, "curl", sortie)) return {};
  // The generator and the compiler get long delays: on a loaded machine the
  // compilation of the generated sources alone can take minutes.
  sortie = Executer({"wsdl2h", "-o", d + "service.h", d + "service.wsdl"}, code, true, 120s);
  if (!reussi(code, "wsdl2h", sortie)) return {};
  // -C asks for client code only, -j for the proxy class and -x leaves out the sample XML
  // messages. The soapC.cpp and proxy sources compiled below come from this step.
  sortie = Executer({"soapcpp2", "-j", "-C", "-x", "-I/usr/share/gsoap/import", "-d", d, d + "service.h"}, code,
                    true, 120s);
  if (!reussi(code, "soapcpp2", sortie)) return {};
  fs::copy_file(std::string(KC_DOSSIER_ESSAIS_WEBSERVICE) + "/gsoap/" + source, d + "client.cpp",
                fs::copy_options::overwrite_existing);
  // Each unit compiled apart from the client's folder, by paths relative to
  // it, through the compiler cache when there is one: the same generated
  // sources then hit the cache on the next run, whatever the folder.
  const std::string compilateur = ::access("/usr/bin/ccache", X_OK) == 0 ? "/usr/bin/ccache g++" : "g++";
  std::string objets;
  const std::string unites[] = {"client.cpp", "soapC.cpp", "soap" + binding + "Proxy.cpp"};
  for (const std::string& u : unites) {
    // The folder is passed as the shell's $0, so its characters are never parsed as part of the
    // command. With exec, the compiler takes the shell's place, and a kill after the delay reaches
    // it directly.
    const std::string commande = "cd \"$0\" && exec " + compilateur + " -O0 -w -I. -c " + u + " -o " + u + ".o";
    sortie = Executer({"/bin/sh", "-c", commande, d}, code, false, 240s);
    if (!reussi(code, "g++ " + u, sortie)) return {};
    objets += " " + u + ".o";
  }
  // The library follows the objects because the linker may resolve symbols from left to right.
  sortie = Executer({"/bin/sh", "-c", "cd \"$0\" && exec g++ -o client" + objets + " -lgsoap++", d}, code, false, 240s);
  if (!reussi(code, "g++", sortie)) return {};
  return d + "client";
}

std::string EcrireFichier(const std::string& nom, const std::string& contenu) {
  const std::string chemin = DossierEssais() + nom;
  // The temporary stream is closed at the end of this statement, so the content is written out
  // before the path is handed to another program.
  std::ofstream(chemin, std::ios::binary) << contenu;
  return chemin;
}

// A python3 client on a raw socket: sends the file's bytes, then reads until
// the server closes ("<EOF>" is appended) or the delay passes ("<TIMEOUT>").
// With "continue", it waits for the first answer before sending the body
// (what follows the blank line of the file).
const char* const kClientBrut = R"(
import socket, sys
port, fichier, mode, delai = int(sys.argv[1]), sys.argv[2], sys.argv[3], float(sys.argv[4])
donnees = open(fichier, 'rb').read()
s = socket.create_connection(('127.0.0.1', port), timeout=delai)
recu = b''
def lire_jusqua_fin():
    global recu
    try:
        while True:
            d = s.recv(65536)
            if not d:
                recu += b'<EOF>'
                return
            recu += d
    except socket.timeout:
        recu += b'<TIMEOUT>'
if mode == 'continue':
    entetes, corps = donnees.split(b'\r\n\r\n', 1)
    s.sendall(entetes + b'\r\n\r\n')
    while b'\r\n\r\n' not in recu:
        d = s.recv(65536)
        if not d:
            break
        recu += d
    if recu.startswith(b'HTTP/1.1 100'):
        s.sendall(corps)
    lire_jusqua_fin()
else:
    s.sendall(donnees)
    lire_jusqua_fin()
sys.stdout.buffer.write(recu)
)";

// The delay bounds each socket wait, not the whole exchange. In "continue" mode the request must
// contain a blank line, and the body is sent only after a 100 answer; any other answer is simply
// read to its end.
std::string ClientBrut(uint16_t port, const std::string& requete, const std::string& mode, int delaiSecondes) {
  static const std::string script = EcrireFichier("client_brut.py", kClientBrut);
  // The name depends only on the port, so a later call for the same port overwrites the file; by
  // then Executer has finished with the earlier client.
  const std::string fichier = EcrireFichier("requete-" + std::to_string(port) + ".bin", requete);
  int code = 0;
  return Executer({"/usr/bin/python3", script, std::to_string(port), fichier, mode, std::to_string(delaiSecondes)},
                  code);
}

}  // namespace kc::essai
