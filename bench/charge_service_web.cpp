// The running program under load: ServiceWeb -Serveur logged in to the
// loopback data server, both started by scripts/serveur-demo (without
// building) on a temporary demo folder, beside two anchors started in the
// same run:
//  - the bare responder (BancHttp.h, in a process of its own) giving, for
//    the 100-key read, the bytes our server gave it;
//  - a gSOAP server of the rooms port, made at run time (wsdl2h, soapcpp2
//    -S, g++ -O2, libgsoap) from the reduced WSDL document our server
//    serves, multi-threaded (a thread per connection), its rooms in memory
//    (bench/gsoap/serveur_salles.cc). A machine that cannot build it fails
//    the run.
//
//   bench_charge_service_web [--salles 100|1000|10000]   (or KC_BANC_SALLES; 1000 by default)
//   bench_charge_service_web --memoire [--salles N]      (c) only, 10000 rooms by default
//   bench_charge_service_web --ecole                     (e) only, on the demo base
//
// Set-up: the demo base grown to N rooms by CreerSalle (4 connections),
// then the data server killed and started again on the same folder and
// ports, so that the program logs in again and downloads the grown base;
// twice.
// Measures (a load client of threads on raw keep-alive sockets, SOAP 1.1
// POSTs with Basic credentials), at 4, 16 and 64 connections:
//  (a) NomsTableauDeSalles of 100 keys: time per request, ours and gSOAP;
//      server CPU per request (utime + stime of the server's process),
//      ours, the bare responder and gSOAP;
//  (b) NomSalle on 4 connections while a fifth renames a room without a
//      pause (ModifierNomSalle), against the same reads alone; ours and
//      gSOAP;
//  (c) the resident memory of ServiceWeb per room added (after the download
//      of N rooms, minus before the base was grown), and its growth over a
//      second download of the same base.
//  (e) a school's portal: the base grown through SOAP calls by 150
//      teachers, 40 classes of 50 students, 80 rooms, 3,000 courses of one
//      hour created and placed (no two of a teacher, class or room at one
//      time), assignments marked for a student; then, on 16 connections, a
//      teacher's week (CoursEnseignantEntre2Dates), a class's courses
//      (CoursPromotion) and students (EtudiantsPromotion), a student's marks
//      (NotesTableauDeDevoirsDeLEtudiant) and a class's calendar of one week
//      (IcalEmploiDuTempsPromotion), each beside a bare responder giving our
//      bytes (the calendar's DTSTAMP masked when answers are compared); and
//      a course moved back and forth (ModifierPlaceCours) beside a one-key
//      read, one connection each.
// Every answer is read and its names compared with those expected (ours
// and gSOAP's give the same names in the same order); the renamed room's
// last name is read back. Prints the figures, "ratio OURS / ANCHOR = r"
// lines and the goals beside; exit code 1 when a check fails. The figures
// hold for a quiet machine only. With --memoire, only the set-up and (c)
// run (no anchor built, no load): a minute or so; the keys and names read
// back after the downloads are still checked.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BancHttp.h"
#include "tests/commun/CheminsEssai.h"
#include "webservice/RuntimeSoap.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

constexpr size_t kClesLecture = 100;
constexpr int kConnexions[] = {4, 16, 64};
// Requests of one measure of (a), shared among its connections.
constexpr int kRequetesParMesure = 3200;
constexpr int kRepetitions = 3;
constexpr auto kDureeRenommage = 3s;
// Resident memory a second download of the same base may add.
constexpr long kMargeMemoireKo = 1024;

bool GEchec = false;

void Echouer(const std::string& message) {
  std::printf("ÉCHEC : %s\n", message.c_str());
  std::fflush(stdout);
  GEchec = true;
}

std::string LireFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  return t.str();
}

size_t Occurrences(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  for (size_t p = 0; (p = texte.find(motif, p)) != std::string::npos; p += motif.size()) ++n;
  return n;
}

// ---- Processes ------------------------------------------------------------

// utime + stime of a process, in seconds.
double CpuProcessus(pid_t pid) {
  const std::string stat = LireFichier("/proc/" + std::to_string(pid) + "/stat");
  const size_t fin = stat.rfind(')');
  if (fin == std::string::npos) return -1;
  std::istringstream champs(stat.substr(fin + 2));
  std::string c;
  unsigned long long utime = 0, stime = 0;
  // Fields 3 to 13, then utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) champs >> c;
  champs >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// VmRSS of a process, in KiB (-1 when unknown).
long VmRssKo(pid_t pid) {
  std::istringstream lignes(LireFichier("/proc/" + std::to_string(pid) + "/status"));
  for (std::string l; std::getline(lignes, l);)
    if (l.rfind("VmRSS:", 0) == 0) return std::stol(l.substr(6));
  return -1;
}

// The process of session `session` running `programme` itself.
pid_t ProcessusDeSession(pid_t session, const std::string& programme) {
  std::error_code ec;
  const fs::path cible = fs::weakly_canonical(programme, ec);
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    const std::string nom = e.path().filename();
    if (nom.empty() || !std::all_of(nom.begin(), nom.end(), ::isdigit)) continue;
    const pid_t pid = std::stoi(nom);
    if (::getsid(pid) != session) continue;
    std::error_code ec2;
    if (fs::read_symlink(e.path() / "exe", ec2) == cible) return pid;
  }
  return -1;
}

// A program started with its standard output on a pipe (when `sortie` is
// given) and its errors into a file; on a session of its own.
pid_t Lancer(const std::vector<std::string>& arguments, const std::vector<std::string>& environnement, int* sortie,
             const std::string& erreurs) {
  int tube[2] = {-1, -1};
  if (sortie && ::pipe2(tube, O_CLOEXEC) != 0) return -1;
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& v : environnement) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributs;
  ::posix_spawn_file_actions_init(&actions);
  if (sortie) {
    ::posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    ::posix_spawn_file_actions_addclose(&actions, tube[0]);
  } else {
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  ::posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ::posix_spawnattr_init(&attributs);
  ::posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int r = ::posix_spawnp(&pid, argv[0], &actions, &attributs, argv.data(), envp.data());
  ::posix_spawnattr_destroy(&attributs);
  ::posix_spawn_file_actions_destroy(&actions);
  if (sortie) {
    ::close(tube[1]);
    if (r != 0) ::close(tube[0]);
    *sortie = r == 0 ? tube[0] : -1;
  }
  return r == 0 ? pid : -1;
}

std::vector<std::string> Environnement() {
  std::vector<std::string> v;
  for (char** e = environ; *e; ++e) v.emplace_back(*e);
  return v;
}

// Runs a command to its end (`delai` at most); its output in `journal`.
bool Executer(const std::vector<std::string>& arguments, const std::string& journal, std::chrono::seconds delai) {
  const pid_t pid = Lancer(arguments, Environnement(), nullptr, journal);
  if (pid < 0) return false;
  const auto fin = Horloge::now() + delai;
  int statut = 0;
  while (::waitpid(pid, &statut, WNOHANG) == 0) {
    if (Horloge::now() > fin) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &statut, 0);
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

void Arreter(pid_t& pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  pid = -1;
}

// Lines read from `fd` until one starts with `motif` (answered whole) or
// `delai` passes (empty); everything read goes to `lu`.
std::string AttendreLigne(int fd, const std::string& motif, std::chrono::seconds delai, std::string& lu) {
  const auto fin = Horloge::now() + delai;
  size_t debut = 0;
  while (Horloge::now() < fin) {
    for (size_t nl; (nl = lu.find('\n', debut)) != std::string::npos; debut = nl + 1)
      if (lu.compare(debut, motif.size(), motif) == 0) return lu.substr(debut, nl - debut);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char t[4096];
    const ssize_t n = ::read(fd, t, sizeof t);
    if (n <= 0) break;
    lu.append(t, static_cast<size_t>(n));
  }
  return {};
}

// ---- SOAP over keep-alive sockets -------------------------------------------

// A SOAP 1.1 POST of the port `port` (its interface "IKcSvcW" + port).
std::string RequetePort(const std::string& autorisation, const std::string& port, const std::string& operation,
                        const std::string& parties) {
  const std::string corps =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<e:Body><k:" + operation + " xmlns:k=\"urn:kaleidochrone:kcsvcw\">" + parties + "</k:" + operation +
      "></e:Body></e:Envelope>";
  return "POST /kc/" + port + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorisation +
         "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:KcSvcW2014:IKcSvcW" + port + "#" + operation +
         "\"\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

// A SOAP 1.1 POST of the rooms port.
std::string Requete(const std::string& autorisation, const std::string& operation, const std::string& parties) {
  return RequetePort(autorisation, "Salles", operation, parties);
}

// The array part `partie` of items `type` ("TKcSvcWCleSalle").
std::string Tableau(const std::string& partie, const std::string& type, const std::vector<uint32_t>& valeurs) {
  std::string t = "<" + partie + ">";
  for (uint32_t c : valeurs) t += "<k:" + type + ">" + std::to_string(c) + "</k:" + type + ">";
  return t + "</" + partie + ">";
}

std::string Cles(const std::vector<uint32_t>& cles) { return Tableau("ATableau", "TKcSvcWCleSalle", cles); }

// A keep-alive connection on a blocking socket; connected again when the
// server closes it after an answer ("Connection: close").
class TConnexion {
 public:
  explicit TConnexion(uint16_t port) : FPort(port) { Connecter(); }
  ~TConnexion() { Fermer(); }
  TConnexion(const TConnexion&) = delete;
  TConnexion& operator=(const TConnexion&) = delete;

  // One request: its HTTP status (0 when no answer came) and body.
  int Envoyer(const std::string& requete, std::string& corps) {
    if (FFd < 0 && !Connecter()) return 0;
    if (::send(FFd, requete.data(), requete.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(requete.size())) return 0;
    size_t fin;
    while ((fin = FTampon.find("\r\n\r\n")) == std::string::npos)
      if (!Lire()) return 0;
    const std::string entetes = FTampon.substr(0, fin + 2);
    if (entetes.compare(0, 9, "HTTP/1.1 ") != 0) return 0;
    const int statut = std::atoi(entetes.c_str() + 9);
    const std::optional<std::string> longueur = Entete(entetes, "content-length");
    if (!longueur) return 0;
    const size_t total = fin + 4 + std::stoul(*longueur);
    while (FTampon.size() < total)
      if (!Lire()) return 0;
    corps.assign(FTampon, fin + 4, total - fin - 4);
    FTampon.erase(0, total);
    const std::optional<std::string> connexion = Entete(entetes, "connection");
    if (connexion && (*connexion == "close" || *connexion == "Close")) Fermer();
    return statut;
  }

 private:
  static std::optional<std::string> Entete(const std::string& entetes, const std::string& nom) {
    for (size_t debut = entetes.find("\r\n") + 2, fin; (fin = entetes.find("\r\n", debut)) != std::string::npos;
         debut = fin + 2) {
      const size_t deux = entetes.find(':', debut);
      if (deux == std::string::npos || deux > fin || deux - debut != nom.size()) continue;
      bool egal = true;
      for (size_t i = 0; i < nom.size() && egal; ++i) egal = std::tolower(entetes[debut + i]) == nom[i];
      if (!egal) continue;
      size_t v = deux + 1;
      while (v < fin && entetes[v] == ' ') ++v;
      return entetes.substr(v, fin - v);
    }
    return std::nullopt;
  }
  bool Connecter() {
    Fermer();
    FFd = kc::banc::ConnecterBouclage(FPort, 60);
    return FFd >= 0;
  }
  void Fermer() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    FTampon.clear();
  }
  bool Lire() {
    char t[16384];
    const ssize_t n = ::recv(FFd, t, sizeof t, 0);
    if (n <= 0) return false;
    FTampon.append(t, static_cast<size_t>(n));
    return true;
  }
  uint16_t FPort;
  int FFd = -1;
  std::string FTampon;
};

std::string Decoder(std::string_view t) {
  std::string r;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '&') {
      r += t[i];
      continue;
    }
    const size_t fin = t.find(';', i);
    if (fin == std::string::npos) return r + std::string(t.substr(i));
    const std::string_view e = t.substr(i + 1, fin - i - 1);
    if (e == "amp") r += '&';
    else if (e == "lt") r += '<';
    else if (e == "gt") r += '>';
    else if (e == "quot") r += '"';
    else if (e == "apos") r += '\'';
    else if (!e.empty() && e[0] == '#') {
      const unsigned long c = e.size() > 1 && e[1] == 'x' ? std::stoul(std::string(e.substr(2)), nullptr, 16)
                                                          : std::stoul(std::string(e.substr(1)));
      if (c < 0x80) r += static_cast<char>(c);
      else if (c < 0x800) r += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      else if (c < 0x10000)
        r += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
      else
        r += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      r += '&';
      r += e;
      r += ';';
    }
    i = fin;
  }
  return r;
}

// The values an answer gives in its "return" part: the texts of its items
// (an array), or its own text; nullopt when the answer has no such part.
std::optional<std::vector<std::string>> Valeurs(const std::string& corps) {
  const size_t debut = corps.find("<return");
  if (debut == std::string::npos) return std::nullopt;
  const size_t ouvrant = corps.find('>', debut);
  if (ouvrant == std::string::npos) return std::nullopt;
  std::vector<std::string> valeurs;
  if (corps[ouvrant - 1] == '/') return valeurs;
  const size_t fin = corps.find("</return>", ouvrant);
  if (fin == std::string::npos) return std::nullopt;
  const std::string_view dedans(corps.data() + ouvrant + 1, fin - ouvrant - 1);
  if (dedans.find('<') == std::string_view::npos) {
    valeurs.push_back(Decoder(dedans));
    return valeurs;
  }
  for (size_t i = 0; (i = dedans.find('<', i)) != std::string_view::npos;) {
    const size_t f = dedans.find('>', i);
    if (f == std::string_view::npos) return std::nullopt;
    if (dedans[i + 1] == '/') {
      i = f + 1;
      continue;
    }
    if (dedans[f - 1] == '/') {
      valeurs.emplace_back();
      i = f + 1;
      continue;
    }
    const size_t g = dedans.find('<', f);
    if (g == std::string_view::npos) return std::nullopt;
    valeurs.push_back(Decoder(dedans.substr(f + 1, g - f - 1)));
    i = g;
  }
  return valeurs;
}

std::vector<uint32_t> CommeCles(const std::vector<std::string>& valeurs) {
  std::vector<uint32_t> cles;
  for (const std::string& v : valeurs) cles.push_back(static_cast<uint32_t>(std::stoul(v)));
  return cles;
}

// One call on a new connection: the values of its answer, or nullopt (the
// reason in `erreur`).
std::optional<std::vector<std::string>> Appeler(uint16_t port, const std::string& requete, std::string* erreur = nullptr,
                                                std::string* corpsLu = nullptr) {
  TConnexion c(port);
  std::string corps;
  const int statut = c.Envoyer(requete, corps);
  if (corpsLu) *corpsLu = corps;
  std::optional<std::vector<std::string>> v = statut == 200 ? Valeurs(corps) : std::nullopt;
  if (!v && erreur) *erreur = "HTTP " + std::to_string(statut) + " : " + corps.substr(0, 600);
  return v;
}

// ---- The servers -----------------------------------------------------------

// The program and its data server, as scripts/serveur-demo starts them on
// a temporary folder; the data server can be killed and started again on
// the same folder and ports.
class TProgramme {
 public:
  explicit TProgramme(const std::string& dossier) : FDossier(dossier) {}
  ~TProgramme() {
    Arreter(FScript, SIGTERM);
    Arreter(FPair, SIGKILL);
    if (FSortie >= 0) ::close(FSortie);
  }
  bool Demarrer(std::string& erreur) {
    const std::string script = std::string(kc::essais::DossierSources()) + "/scripts/serveur-demo";
    std::vector<std::string> env = {"KC_DEMO_SANS_CONSTRUCTION=1",
                                    std::string("KC_BUILD_DIR=") + kc::essais::DossierConstruction(),
                                    "KC_DEMO_CLIENT=/bin/true"};
    // KC_DEMO_SERVICEWEB passes: another build's server measured by the same
    // benchmark (before / after pairs).
    for (const std::string& v : Environnement())
      if ((v.rfind("KC_DEMO_", 0) != 0 || v.rfind("KC_DEMO_SERVICEWEB=", 0) == 0) && v.rfind("KC_BUILD_DIR=", 0) != 0)
        env.push_back(v);
    FScript = Lancer({script, FDossier + "/demo"}, env, &FSortie, FDossier + "/serveur-demo.err");
    if (FScript < 0) return (erreur = "lancement de " + script), false;
    std::string lu;
    const std::string fichier = AttendreLigne(FSortie, "MOT DE PASSE ", 120s, lu);
    if (fichier.empty())
      return (erreur = "le service web n'est pas publié :\n" + lu + LireFichier(FDossier + "/serveur-demo.err")),
             false;
    const auto valeur = [&](const std::string& prefixe) {
      const size_t p = lu.find(prefixe);
      return p == std::string::npos ? std::string() : lu.substr(p + prefixe.size(), lu.find('\n', p) - p - prefixe.size());
    };
    FPortDonnees = valeur("Serveur de données : 127.0.0.1:");
    FPortDonnees = FPortDonnees.substr(0, FPortDonnees.find(' '));
    FPortHttp = valeur("Port HTTP : ");
    Login = valeur("LOGIN ");
    std::string mdp = LireFichier(fichier.substr(13));
    while (!mdp.empty() && (mdp.back() == '\n' || mdp.back() == '\r')) mdp.pop_back();
    const std::string paire = Login + ":" + mdp;
    MotDePasse = mdp;
    Autorisation = "Authorization: Basic " +
                   kc::soap::EcrireBase64(std::vector<uint8_t>(paire.begin(), paire.end())) + "\r\n";
    Port = static_cast<uint16_t>(std::stoi(FPortHttp));
    const char* autre = std::getenv("KC_DEMO_SERVICEWEB");
    ServiceWeb = ProcessusDeSession(
        FScript,
        autre && *autre ? std::string(autre) : std::string(kc::essais::DossierConstruction()) + "/modes/ServiceWeb");
    if (ServiceWeb < 0) return (erreur = "processus ServiceWeb introuvable"), false;
    return true;
  }

  // The data server killed (SIGKILL) and started again on the same folder
  // and ports; true once a change through the program succeeds again
  // (renaming `salle` to `nom`), 90 s at most.
  bool RelancerPair(uint32_t salle, const std::string& nom, std::string& erreur) {
    const std::string pair = std::string(kc::essais::DossierConstruction()) + "/peer/ServeurDonneesBouclage";
    if (FPair > 0) {
      Arreter(FPair, SIGKILL);
    } else {
      const pid_t p = ProcessusDeSession(FScript, pair);
      if (p < 0) return (erreur = "serveur de données introuvable"), false;
      ::kill(p, SIGKILL);
    }
    std::this_thread::sleep_for(500ms);
    const std::string journal = FDossier + "/pair-relance.err";
    const size_t telechargements = Occurrences(LireFichier(journal), "TCommandeDemanderFlux");
    FPair = Lancer({pair, "--demo", FDossier + "/demo", "--port", FPortDonnees, "--port-http", FPortHttp},
                   Environnement(), nullptr, journal);
    if (FPair < 0) return (erreur = "relance du serveur de données"), false;
    const std::string requete = Requete(Autorisation, "ModifierNomSalle",
                                        "<ASalle>" + std::to_string(salle) + "</ASalle><ANom>" + nom + "</ANom>");
    const auto fin = Horloge::now() + 90s;
    std::string dernier;
    while (Horloge::now() < fin) {
      if (::waitpid(FPair, nullptr, WNOHANG) != 0) {
        FPair = -1;
        return (erreur = "le serveur de données relancé s'est arrêté :\n" + LireFichier(journal)), false;
      }
      TConnexion c(Port);
      if (c.Envoyer(requete, dernier) == 200 && dernier.find("ModifierNomSalleResponse") != std::string::npos) {
        // The program downloaded the base from the new data server.
        if (Occurrences(LireFichier(journal), "TCommandeDemanderFlux") > telechargements) return true;
        return (erreur = "changement accepté sans nouveau téléchargement de la base"), false;
      }
      std::this_thread::sleep_for(500ms);
    }
    erreur = "pas de reconnexion en 90 s : " + dernier;
    return false;
  }

  uint16_t Port = 0;
  pid_t ServiceWeb = -1;
  std::string Login, MotDePasse, Autorisation;

 private:
  std::string FDossier, FPortDonnees, FPortHttp;
  pid_t FScript = -1, FPair = -1;
  int FSortie = -1;
};

// The gSOAP server of the rooms port, built in `dossier` from our reduced
// WSDL document; started on the rooms given.
class TServeurGsoap {
 public:
  ~TServeurGsoap() {
    Arreter(Pid, SIGKILL);
    if (FSortie >= 0) ::close(FSortie);
  }
  // Built from the document at `url`; false with the failed step.
  bool Construire(const std::string& url, const std::string& dossier, std::string& erreur) {
    FDossier = dossier;
    fs::create_directories(dossier);
    const std::string journal = dossier + "/construction.log";
    const auto etape = [&](const std::string& nom, const std::vector<std::string>& commande, std::chrono::seconds d) {
      if (Executer(commande, journal, d)) return true;
      erreur = nom + " a échoué (" + journal + ") :\n" + LireFichier(journal).substr(0, 4000);
      return false;
    };
    return etape("curl", {"curl", "-sS", "--fail", "--max-time", "30", "-o", dossier + "/service.wsdl", url}, 60s) &&
           etape("wsdl2h", {"wsdl2h", "-o", dossier + "/service.h", dossier + "/service.wsdl"}, 300s) &&
           etape("soapcpp2",
                 {"soapcpp2", "-j", "-S", "-x", "-I/usr/share/gsoap/import", "-d", dossier, dossier + "/service.h"},
                 300s) &&
           etape("g++",
                 {"g++", "-O2", "-w", "-DWITH_DEFAULT_VIRTUAL", "-I" + dossier, "-o", dossier + "/serveur",
                  std::string(kc::essais::DossierSources()) + "/bench/gsoap/serveur_salles.cc", dossier + "/soapC.cpp",
                  dossier + "/soapBindingSallesService.cpp", "-lgsoap++", "-pthread"},
                 900s);
  }
  bool Demarrer(const std::vector<uint32_t>& cles, const std::vector<std::string>& noms, const std::string& login,
                const std::string& motDePasse, std::string& erreur) {
    const std::string salles = FDossier + "/salles.txt";
    {
      std::ofstream f(salles, std::ios::binary);
      for (size_t i = 0; i < cles.size(); ++i) f << cles[i] << '\t' << noms[i] << '\n';
    }
    Pid = Lancer({FDossier + "/serveur", salles, login, motDePasse}, Environnement(), &FSortie,
                 FDossier + "/serveur.err");
    std::string lu;
    const std::string ligne = Pid < 0 ? std::string() : AttendreLigne(FSortie, "PORT ", 30s, lu);
    if (ligne.empty()) return (erreur = "le serveur gSOAP ne s'annonce pas : " + LireFichier(FDossier + "/serveur.err")), false;
    Port = static_cast<uint16_t>(std::stoi(ligne.substr(5)));
    return true;
  }
  pid_t Pid = -1;
  uint16_t Port = 0;

 private:
  std::string FDossier;
  int FSortie = -1;
};

// The bare responder in a process of its own, forked before any thread:
// it reads the body to give from a pipe, answers its port, and serves until
// killed.
class TAncreNue {
 public:
  TAncreNue() {
    // Closed on exec: the programs started later must not hold the pipe
    // open, or the body would never end.
    int aller[2], retour[2];
    if (::pipe2(aller, O_CLOEXEC) != 0 || ::pipe2(retour, O_CLOEXEC) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      // Only its own ends: a responder forked before holds the write end of
      // its pipe open otherwise, and its body would never end.
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != aller[0] && fd != retour[1]) ::close(fd);
      std::string corps;
      char t[65536];
      for (ssize_t n; (n = ::read(aller[0], t, sizeof t)) > 0;) corps.append(t, static_cast<size_t>(n));
      kc::banc::TAncre ancre(corps, "text/xml; charset=utf-8");
      const uint16_t port = ancre.Port();
      if (::write(retour[1], &port, sizeof port) != sizeof port) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(aller[0]);
    ::close(retour[1]);
    FAller = aller[1];
    FRetour = retour[0];
  }
  ~TAncreNue() {
    if (FAller >= 0) ::close(FAller);
    if (FRetour >= 0) ::close(FRetour);
    Arreter(Pid, SIGKILL);
  }
  bool Demarrer(const std::string& corps) {
    if (Pid <= 0) return false;
    for (size_t fait = 0; fait < corps.size();) {
      const ssize_t n = ::write(FAller, corps.data() + fait, corps.size() - fait);
      if (n <= 0) return false;
      fait += static_cast<size_t>(n);
    }
    ::close(FAller);
    FAller = -1;
    return ::read(FRetour, &Port, sizeof Port) == sizeof Port;
  }
  pid_t Pid = -1;
  uint16_t Port = 0;

 private:
  int FAller = -1, FRetour = -1;
};

// ---- Load ------------------------------------------------------------------

struct TMesure {
  double Secondes = 0;
  double Cpu = 0;
  long Requetes = 0;
};

// `connexions` threads, each on its own connection, sending `parConnexion`
// requests (`requete(i, k)`), each answer handed to `verifier`; timed from
// when every connection is open. The server's CPU from `pid`.
TMesure Charger(uint16_t port, pid_t pid, int connexions, int parConnexion,
                const std::function<const std::string&(int, int)>& requete,
                const std::function<bool(const std::string&)>& verifier, std::string& erreur) {
  std::atomic<int> prets{0};
  std::atomic<bool> depart{false}, echec{false};
  std::mutex m;
  std::vector<std::thread> clients;
  for (int i = 0; i < connexions; ++i)
    clients.emplace_back([&, i] {
      TConnexion c(port);
      ++prets;
      while (!depart) std::this_thread::yield();
      std::string corps;
      for (int k = 0; k < parConnexion && !echec; ++k) {
        const int statut = c.Envoyer(requete(i, k), corps);
        if (statut != 200 || !verifier(corps)) {
          std::lock_guard l(m);
          if (!echec.exchange(true)) erreur = "HTTP " + std::to_string(statut) + " : " + corps.substr(0, 600);
        }
      }
    });
  while (prets < connexions) std::this_thread::sleep_for(1ms);
  TMesure r;
  const double cpu = CpuProcessus(pid);
  const auto debut = Horloge::now();
  depart = true;
  for (std::thread& t : clients) t.join();
  r.Secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
  r.Cpu = CpuProcessus(pid) - cpu;
  r.Requetes = static_cast<long>(connexions) * parConnexion;
  if (echec) r.Requetes = 0;
  return r;
}

// Of kRepetitions measures, the one of median time.
TMesure Mediane(const std::function<TMesure()>& mesurer) {
  std::vector<TMesure> m;
  for (int i = 0; i < kRepetitions; ++i) {
    m.push_back(mesurer());
    if (m.back().Requetes == 0) return m.back();
  }
  std::sort(m.begin(), m.end(), [](const TMesure& a, const TMesure& b) { return a.Secondes < b.Secondes; });
  return m[m.size() / 2];
}

void Ratio(const std::string& nous, const std::string& ancre, double a, double b, const char* but) {
  if (b > 0) std::printf("ratio %s / %s = %.2f   (but : %s)\n", nous.c_str(), ancre.c_str(), a / b, but);
}

// (b): reads of one key on 4 connections, `duree` long, while one more
// connection renames `salle` without a pause (when `renommer`); answers the
// reads per second. The reads cycle over `cles`, whose names are `noms`;
// the last name given is left in `dernierNom`.
double LecturesPendantRenommage(uint16_t port, const std::string& autorisation, const std::vector<uint32_t>& cles,
                                const std::vector<std::string>& noms, uint32_t salle, bool renommer,
                                const std::string& prefixe, std::string& dernierNom, long& renommages,
                                std::string& erreur) {
  std::vector<std::string> requetes;
  for (uint32_t c : cles) requetes.push_back(Requete(autorisation, "NomSalle", "<ASalle>" + std::to_string(c) + "</ASalle>"));
  std::atomic<bool> fin{false}, echec{false};
  std::atomic<long> lectures{0};
  std::mutex m;
  const auto signaler = [&](const std::string& e) {
    std::lock_guard l(m);
    if (!echec.exchange(true)) erreur = e;
  };
  std::vector<std::thread> lecteurs;
  const auto debut = Horloge::now();
  for (int i = 0; i < 4; ++i)
    lecteurs.emplace_back([&, i] {
      TConnexion c(port);
      std::string corps;
      for (size_t k = static_cast<size_t>(i) * 7; !fin && !echec; ++k) {
        const size_t j = k % requetes.size();
        const int statut = c.Envoyer(requetes[j], corps);
        const std::optional<std::vector<std::string>> v = statut == 200 ? Valeurs(corps) : std::nullopt;
        if (!v || v->size() != 1 || (*v)[0] != noms[j])
          return signaler("NomSalle " + std::to_string(cles[j]) + " : attendu \"" + noms[j] + "\", HTTP " +
                          std::to_string(statut) + " : " + corps.substr(0, 600));
        ++lectures;
      }
    });
  std::thread renommeur;
  renommages = 0;
  if (renommer)
    renommeur = std::thread([&] {
      TConnexion c(port);
      std::string corps;
      for (long k = 1; !fin && !echec; ++k) {
        const std::string nom = prefixe + " " + std::to_string(k);
        const int statut = c.Envoyer(
            Requete(autorisation, "ModifierNomSalle", "<ASalle>" + std::to_string(salle) + "</ASalle><ANom>" + nom + "</ANom>"),
            corps);
        if (statut != 200 || corps.find("ModifierNomSalleResponse") == std::string::npos)
          return signaler("ModifierNomSalle : HTTP " + std::to_string(statut) + " : " + corps.substr(0, 600));
        dernierNom = nom;
        ++renommages;
      }
    });
  std::this_thread::sleep_for(kDureeRenommage);
  fin = true;
  for (std::thread& t : lecteurs) t.join();
  const double secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
  if (renommeur.joinable()) renommeur.join();
  return echec ? 0 : static_cast<double>(lectures) / secondes;
}

// ---- (e) A school's portal -------------------------------------------------

// The school grown through SOAP calls: teachers, classes of students, rooms
// and placed courses, as the portal reads them.
constexpr int kEnseignants = 150;
constexpr int kPromotions = 40;
constexpr int kEtudiantsParPromotion = 50;
constexpr int kSallesEcole = 80;
constexpr int kCoursParPromotion = 75;  // 3,000 courses
constexpr int kDevoirs = 10;
constexpr int kConnexionsPortail = 16;
constexpr int kDeplacements = 300;
// The portal's reads and their bare responders (forked before any thread).
constexpr int kLecturesPortail = 6;

// `n` calls on 4 connections, call i being `requete(i)`; the values of each
// answer by index, or nullopt with the first failure in `erreur`.
std::optional<std::vector<std::vector<std::string>>> Creer(uint16_t port, int n,
                                                           const std::function<std::string(int)>& requete,
                                                           std::string& erreur) {
  std::vector<std::vector<std::string>> valeurs(static_cast<size_t>(n));
  std::atomic<int> suivant{0};
  std::atomic<bool> echec{false};
  std::mutex m;
  std::vector<std::thread> t;
  for (int c = 0; c < 4; ++c)
    t.emplace_back([&] {
      TConnexion connexion(port);
      std::string corps;
      for (int i; !echec && (i = suivant++) < n;) {
        const std::string r = requete(i);
        const int statut = connexion.Envoyer(r, corps);
        std::optional<std::vector<std::string>> v = statut == 200 ? Valeurs(corps) : std::nullopt;
        if (!v && statut == 200 && corps.find("Response") != std::string::npos) v.emplace();  // a procedure
        if (!v) {
          std::lock_guard l(m);
          if (!echec.exchange(true))
            erreur = r.substr(r.find("SOAPAction")) + "\n-> HTTP " + std::to_string(statut) + " : " + corps.substr(0, 600);
          return;
        }
        valeurs[static_cast<size_t>(i)] = std::move(*v);
      }
    });
  for (std::thread& x : t) x.join();
  if (echec) return std::nullopt;
  return valeurs;
}

// The first value of each answer, as keys.
std::vector<uint32_t> Premieres(const std::vector<std::vector<std::string>>& valeurs) {
  std::vector<uint32_t> r;
  for (const std::vector<std::string>& v : valeurs) r.push_back(v.empty() ? 0 : static_cast<uint32_t>(std::stoul(v[0])));
  return r;
}

// An answer with its stamps masked (a calendar's DTSTAMP is the time of
// the call): what two answers of the same read must share.
std::string SansHorodatage(std::string corps) {
  for (size_t p = 0; (p = corps.find("DTSTAMP:", p)) != std::string::npos; p += 8)
    for (size_t i = p + 8; i < corps.size() && corps[i] != '&' && corps[i] != '\r' && corps[i] != '\n'; ++i) corps[i] = '0';
  return corps;
}

// (e): the school grown, then the portal's reads on 16 connections beside
// the bare responder giving our bytes, and the move of a course beside a
// one-key read, both on one connection.
bool Ecole(uint16_t port, pid_t pid, const std::string& auth, std::array<TAncreNue, kLecturesPortail>& nues) {
  std::string erreur;
  const auto stop = [&](const std::string& e) {
    Echouer(e);
    return false;
  };
  const auto appel = [&](const std::string& p, const std::string& op, const std::string& parties) {
    return Appeler(port, RequetePort(auth, p, op, parties), &erreur);
  };
  const auto debut = Horloge::now();
  std::optional<std::vector<std::string>> v = appel("Matieres", "ToutesLesMatieres", "");
  if (!v || v->empty()) return stop("ToutesLesMatieres : " + erreur);
  const std::string matiere = (*v)[0];
  v = appel("Promotions", "ToutesLesPromotions", "");
  if (!v || v->empty()) return stop("ToutesLesPromotions : " + erreur);
  const std::string promotionDemo = (*v)[0];
  const auto creer = [&](int n, const std::function<std::string(int)>& r, const char* quoi) {
    std::optional<std::vector<std::vector<std::string>>> c = Creer(port, n, r, erreur);
    if (!c) Echouer(std::string(quoi) + " : " + erreur);
    return c;
  };
  const auto ens = creer(kEnseignants, [&](int i) {
    return RequetePort(auth, "Enseignants", "CreerEnseignant",
                       "<ANom>Enseignant " + std::to_string(i) + "</ANom><APrenom>Banc</APrenom><ACode>E" +
                           std::to_string(i) + "</ACode>");
  }, "CreerEnseignant");
  if (!ens) return false;
  const auto promos = creer(kPromotions, [&](int i) {
    return RequetePort(auth, "Promotions", "CreerPromotion",
                       "<ANom>Promotion " + std::to_string(i) + "</ANom><ACode>P" + std::to_string(i) + "</ACode>");
  }, "CreerPromotion");
  if (!promos) return false;
  const auto salles = creer(kSallesEcole, [&](int i) {
    return Requete(auth, "CreerSalle", "<ANom>Salle école " + std::to_string(i) + "</ANom><ACode></ACode>");
  }, "CreerSalle");
  if (!salles) return false;
  const std::vector<uint32_t> e = Premieres(*ens), p = Premieres(*promos), s = Premieres(*salles);
  const auto etudiants = creer(kPromotions * kEtudiantsParPromotion, [&](int i) {
    return RequetePort(auth, "Etudiants", "CreerEtudiant",
                       "<ANom>Étudiant " + std::to_string(i) + "</ANom><APrenom>Banc</APrenom>"
                       "<ADateDeNaissance>2004-05-06</ADateDeNaissance>");
  }, "CreerEtudiant");
  if (!etudiants) return false;
  const std::vector<uint32_t> et = Premieres(*etudiants);
  if (!creer(static_cast<int>(et.size()), [&](int i) {
        return RequetePort(auth, "Etudiants", "AjouterEtudiantALaPromotion",
                           "<AEtudiant>" + std::to_string(et[static_cast<size_t>(i)]) + "</AEtudiant><APromotion>" +
                               std::to_string(p[static_cast<size_t>(i / kEtudiantsParPromotion)]) + "</APromotion>");
      }, "AjouterEtudiantALaPromotion"))
    return false;
  // Course j of class c: week 1 + j / 5, day j % 5, hour 8 + c % 8; the
  // classes of one hour take their teachers and rooms from sets of their own.
  const auto semaine = [](int j) { return 1 + j / 5; };
  const auto place = [](int c, int j) { return (j % 5) + (8.0 + c % 8) / 24; };
  const auto duree = [](double x) {
    char t[40];
    std::snprintf(t, sizeof t, "%.17g", x);
    return std::string(t);
  };
  const int nCours = kPromotions * kCoursParPromotion;
  const auto cours = creer(nCours, [&](int i) {
    const int c = i / kCoursParPromotion, j = i % kCoursParPromotion;
    const uint32_t enseignant = e[static_cast<size_t>((c / 8) * 30 + j % 30)];
    const uint32_t salle = s[static_cast<size_t>((c / 8) * 16 + j % 16)];
    return RequetePort(auth, "Cours", "CreerCoursFixe",
                       "<AMatiere>" + matiere + "</AMatiere><ADuree>" + duree(1.0 / 24) + "</ADuree>" +
                           Tableau("ATableauEnseignant", "TKcSvcWCleEnseignant", {enseignant}) +
                           "<ATableauGroupe></ATableauGroupe>" +
                           Tableau("ATableauPromotion", "TKcSvcWClePromotion", {p[static_cast<size_t>(c)]}) +
                           "<ATableauTDOption></ATableauTDOption>" +
                           Tableau("ATableauSalle", "TKcSvcWCleSalle", {salle}) +
                           Tableau("ADomaineCours", "TKcSvcWSemaine", {static_cast<uint32_t>(semaine(j))}));
  }, "CreerCoursFixe");
  if (!cours) return false;
  const std::vector<uint32_t> co = Premieres(*cours);
  const auto placer = [&](uint32_t cle, double x, int w) {
    return RequetePort(auth, "Cours", "ModifierPlaceCours",
                       "<ACours>" + std::to_string(cle) + "</ACours><APlace>" + duree(x) + "</APlace>" +
                           Tableau("ADomaine", "TKcSvcWSemaine", {static_cast<uint32_t>(w)}) +
                           "<AMemeSurJourFerie>false</AMemeSurJourFerie>");
  };
  if (!creer(nCours, [&](int i) {
        const int c = i / kCoursParPromotion, j = i % kCoursParPromotion;
        return placer(co[static_cast<size_t>(i)], place(c, j), semaine(j));
      }, "ModifierPlaceCours"))
    return false;
  // Marks: assignments of the demo's marking service, marked for one of
  // its class's students.
  v = appel("Notation", "TousLesServicesNotation", "");
  if (!v || v->empty()) return stop("TousLesServicesNotation : " + erreur);
  const std::string service = (*v)[0];
  v = appel("Etudiants", "EtudiantsPromotion", "<APromotion>" + promotionDemo + "</APromotion>");
  if (!v || v->empty()) return stop("EtudiantsPromotion de la promotion de démonstration : " + erreur);
  const std::string etudiantNote = (*v)[0];
  const auto devoirs = creer(kDevoirs, [&](int) {
    return RequetePort(auth, "Notation", "CreerDevoir", "<AService>" + service + "</AService>");
  }, "CreerDevoir");
  if (!devoirs) return false;
  const std::vector<uint32_t> d = Premieres(*devoirs);
  if (!creer(kDevoirs, [&](int i) {
        return RequetePort(auth, "Notation", "ModifierNoteDuDevoirDeLEtudiant",
                           "<ADevoir>" + std::to_string(d[static_cast<size_t>(i)]) + "</ADevoir><AEtudiant>" +
                               etudiantNote + "</AEtudiant><ANote>" + std::to_string(8 + i) + "</ANote>");
      }, "ModifierNoteDuDevoirDeLEtudiant"))
    return false;
  std::printf("\n(e) école de %d enseignants, %d promotions de %d étudiants, %d salles, %d cours placés, faite en %.1f s\n",
              kEnseignants, kPromotions, kEtudiantsParPromotion, kSallesEcole, nCours,
              std::chrono::duration<double>(Horloge::now() - debut).count());

  // The reads: a teacher's week, a class's courses and students, a
  // student's marks, a class's calendar of one week.
  const int w = 3;
  v = appel("Cours", "SemaineEnDate", "<ASemaine>" + std::to_string(w) + "</ASemaine>");
  if (!v || v->size() != 1) return stop("SemaineEnDate : " + erreur);
  const std::string date1 = (*v)[0];
  v = appel("Cours", "SemaineEnDate", "<ASemaine>" + std::to_string(w + 1) + "</ASemaine>");
  if (!v || v->size() != 1) return stop("SemaineEnDate : " + erreur);
  const std::string date2 = (*v)[0];
  struct TLecture {
    const char* nom;
    std::string requete;
    size_t valeursMin;  // an answer giving fewer values measures nothing
    // Requests sent in turn instead of `requete` (the same answer each).
    std::vector<std::string> variantes = {};
  };
  const std::string promo0 = std::to_string(p[0]);
  // The calendar's request; a rooms' format number from 7 up puts every part
  // of a room in, so each value is another request with the same answer:
  // the calendar computed at each call, whatever the server keeps.
  const auto calendrier = [&](uint32_t formatSalles) {
    return RequetePort(
        auth, "Promotions", "IcalEmploiDuTempsPromotion",
        "<APromotion>" + promo0 + "</APromotion>" + Tableau("ADomaine", "TKcSvcWSemaine", {w}) +
            "<AAvecFuseauHoraire>true</AAvecFuseauHoraire><AAvecDateSeances>false</AAvecDateSeances>"
            "<AAvecType>true</AAvecType><AAvecPonderation>false</AAvecPonderation><AAvecMemo>true</AAvecMemo>"
            "<AAvecEffectif>false</AAvecEffectif><AAvecSites>false</AAvecSites>"
            "<AFormatTexteMatiere>1</AFormatTexteMatiere><AFormatTexteEnseignants>1</AFormatTexteEnseignants>"
            "<AFormatTexteRegroupements>1</AFormatTexteRegroupements>"
            "<AFormatTexteAutresPromotions>1</AFormatTexteAutresPromotions><AFormatTexteTD>1</AFormatTexteTD>"
            "<AFormatTexteOptions>1</AFormatTexteOptions><AFormatTexteSalles>" +
            std::to_string(formatSalles) +
            "</AFormatTexteSalles>"
            "<AAvecCoursDeLaPromotion>true</AAvecCoursDeLaPromotion><AAvecCoursDesTD>false</AAvecCoursDesTD>"
            "<AAvecCoursDesOptions>false</AAvecCoursDesOptions>");
  };
  std::vector<std::string> calendriersDistincts;
  for (uint32_t k = 0; k < static_cast<uint32_t>(kRequetesParMesure * (kRepetitions + 1)); ++k)
    calendriersDistincts.push_back(calendrier(8 + k));
  const std::array<TLecture, kLecturesPortail> lectures{{
      {"CoursEnseignantEntre2Dates", RequetePort(auth, "Enseignants", "CoursEnseignantEntre2Dates",
                                                 "<AEnseignant>" + std::to_string(e[0]) + "</AEnseignant><ADate1>" +
                                                     date1 + "</ADate1><ADate2>" + date2 + "</ADate2>"), 1},
      {"CoursPromotion", RequetePort(auth, "Promotions", "CoursPromotion", "<APromotion>" + promo0 + "</APromotion>"),
       static_cast<size_t>(kCoursParPromotion)},
      {"EtudiantsPromotion",
       RequetePort(auth, "Etudiants", "EtudiantsPromotion", "<APromotion>" + promo0 + "</APromotion>"),
       static_cast<size_t>(kEtudiantsParPromotion)},
      {"NotesTableauDeDevoirsDeLEtudiant",
       RequetePort(auth, "Notation", "NotesTableauDeDevoirsDeLEtudiant",
                   Tableau("ATableau", "TKcSvcWCleDevoir", d) + "<AEtudiant>" + etudiantNote + "</AEtudiant>"),
       static_cast<size_t>(kDevoirs)},
      {"IcalEmploiDuTempsPromotion", calendrier(7), 1},
      {"IcalEmploiDuTempsPromotion_calcule", calendrier(7), 1, calendriersDistincts},
  }};
  std::printf("(e) lectures du portail sur %d connexions, %d requêtes par mesure, médiane de %d, "
              "à côté du répondeur nu donnant nos octets\n",
              kConnexionsPortail, kRequetesParMesure, kRepetitions);
  for (size_t i = 0; i < lectures.size(); ++i) {
    const TLecture& l = lectures[i];
    std::string corps;
    v = Appeler(port, l.requete, &erreur, &corps);
    if (!v) return stop(std::string(l.nom) + " : " + erreur);
    const bool estCalendrier = i >= 4;
    if (estCalendrier && (v->size() != 1 || (*v)[0].find("BEGIN:VEVENT") == std::string::npos))
      return stop(std::string(l.nom) + " : aucun événement dans le calendrier");
    if (!estCalendrier && v->size() < l.valeursMin)
      return stop(std::string(l.nom) + " : " + std::to_string(v->size()) + " valeurs, au moins " +
                  std::to_string(l.valeursMin) + " attendues");
    if (!nues[i].Demarrer(corps)) return stop("le répondeur nu n'a pas démarré");
    const std::string attendu = SansHorodatage(corps);
    const auto verifier = [&](const std::string& c) { return SansHorodatage(c) == attendu; };
    const int par = kRequetesParMesure / kConnexionsPortail;
    std::atomic<size_t> suivante{0};
    const auto fixe = [&](int, int) -> const std::string& {
      return l.variantes.empty() ? l.requete : l.variantes[suivante++ % l.variantes.size()];
    };
    const TMesure nous = Mediane([&] { return Charger(port, pid, kConnexionsPortail, par, fixe, verifier, erreur); });
    if (nous.Requetes == 0) return stop(std::string(l.nom) + " ServiceWeb : " + erreur);
    const TMesure b =
        Mediane([&] { return Charger(nues[i].Port, nues[i].Pid, kConnexionsPortail, par, fixe, verifier, erreur); });
    if (b.Requetes == 0) return stop(std::string(l.nom) + " répondeur nu : " + erreur);
    const auto us = [](const TMesure& m, double x) { return 1e6 * x / static_cast<double>(m.Requetes); };
    std::printf("%s (%zu octets) : us_par_requete ServiceWeb %.1f, nu %.1f ; us_cpu_serveur_par_requete ServiceWeb "
                "%.1f, nu %.1f ; cpu_par_s ServiceWeb %.2f\n",
                l.nom, corps.size(), us(nous, nous.Secondes), us(b, b.Secondes), us(nous, nous.Cpu), us(b, b.Cpu),
                nous.Cpu / nous.Secondes);
    const std::string n = l.nom;
    Ratio("temps_" + n + "/ServiceWeb", "temps_" + n + "/nu", us(nous, nous.Secondes), us(b, b.Secondes),
          estCalendrier ? "<= 2" : "(gSOAP : <= 1.0)");
    Ratio("cpu_" + n + "/ServiceWeb", "cpu_" + n + "/nu", us(nous, nous.Cpu), us(b, b.Cpu), "<= 1.5");
  }

  // The move: one course of the last class back and forth between two free
  // places of its week, beside a one-key read, one connection each.
  {
    const int c = kPromotions - 1, j = 0;
    const uint32_t cle = co[static_cast<size_t>(c * kCoursParPromotion + j)];
    const std::string allers[2] = {placer(cle, place(c, j) + 1.0 / 24, semaine(j)), placer(cle, place(c, j), semaine(j))};
    const auto deplacer = [&](int, int k) -> const std::string& { return allers[k % 2]; };
    const auto reponseVide = [](const std::string& corps) {
      return corps.find("ModifierPlaceCoursResponse") != std::string::npos;
    };
    const TMesure dep = Mediane([&] { return Charger(port, pid, 1, kDeplacements, deplacer, reponseVide, erreur); });
    if (dep.Requetes == 0) return stop("ModifierPlaceCours : " + erreur);
    const std::string lecture = Requete(auth, "NomSalle", "<ASalle>" + std::to_string(s[0]) + "</ASalle>");
    const auto lire = [&](int, int) -> const std::string& { return lecture; };
    const auto nomLu = [](const std::string& corps) {
      const std::optional<std::vector<std::string>> n = Valeurs(corps);
      return n && n->size() == 1 && (*n)[0] == "Salle école 0";
    };
    const TMesure lu = Mediane([&] { return Charger(port, pid, 1, kDeplacements * 10, lire, nomLu, erreur); });
    if (lu.Requetes == 0) return stop("NomSalle : " + erreur);
    v = appel("Cours", "PlaceCours", "<ACours>" + std::to_string(cle) + "</ACours>");
    const auto us = [](const TMesure& m, double x) { return 1e6 * x / static_cast<double>(m.Requetes); };
    std::printf("ModifierPlaceCours : us_par_requete %.1f, us_cpu_serveur %.1f ; NomSalle : us_par_requete %.1f, "
                "us_cpu_serveur %.1f ; place relue %s\n",
                us(dep, dep.Secondes), us(dep, dep.Cpu), us(lu, lu.Secondes), us(lu, lu.Cpu),
                v && v->size() == 1 ? (*v)[0].c_str() : erreur.c_str());
    Ratio("temps_ModifierPlaceCours/ServiceWeb", "temps_NomSalle/ServiceWeb", us(dep, dep.Secondes),
          us(lu, lu.Secondes), "<= 4");
  }
  return true;
}

bool Option(int argc, char** argv, const char* nom) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == nom) return true;
  return false;
}

bool OptionMemoire(int argc, char** argv) { return Option(argc, argv, "--memoire"); }

int NombreSalles(int argc, char** argv) {
  const char* defaut = OptionMemoire(argc, argv) ? "10000" : "1000";
  std::string texte = std::getenv("KC_BANC_SALLES") ? std::getenv("KC_BANC_SALLES") : defaut;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--salles" && i + 1 < argc) {
      texte = argv[++i];
    } else if (a != "--memoire" && a != "--ecole") {
      return -1;
    }
  }
  const int n = std::atoi(texte.c_str());
  return n == 100 || n == 1000 || n == 10000 ? n : -1;
}

// The whole run, or only (c) when `memoire`; false at the first failure
// that stops it (the reason printed).
bool Derouler(int n, bool memoire, bool ecoleSeule, TAncreNue& nue, std::array<TAncreNue, kLecturesPortail>& nues,
              const std::string& dossier) {
  const auto stop = [](const std::string& e) {
    Echouer(e);
    return false;
  };
  std::string erreur;
  TProgramme programme(dossier);
  if (!programme.Demarrer(erreur)) return stop(erreur);
  const uint16_t port = programme.Port;
  const std::string& auth = programme.Autorisation;
  std::printf("ServiceWeb : pid %d, port %u\n", programme.ServiceWeb, port);
  if (ecoleSeule) return Ecole(port, programme.ServiceWeb, auth, nues);

  // The gSOAP anchor built meanwhile.
  TServeurGsoap gsoap;
  std::string erreurGsoap;
  bool gsoapConstruit = false;
  std::thread construction([&] {
    if (memoire) return;
    gsoapConstruit = gsoap.Construire("http://127.0.0.1:" + std::to_string(port) + "/kc/wsdl/ikcsvcwsalles",
                                      dossier + "/gsoap", erreurGsoap);
  });
  struct TJoindre {
    std::thread& t;
    ~TJoindre() {
      if (t.joinable()) t.join();
    }
  } joindre{construction};

  // (c) before: the demo base downloaded.
  std::this_thread::sleep_for(1s);
  const long avant = VmRssKo(programme.ServiceWeb);
  std::optional<std::vector<std::string>> toutes = Appeler(port, Requete(auth, "ToutesLesSalles", ""), &erreur);
  if (!toutes) return stop("ToutesLesSalles : " + erreur);
  const size_t initiales = toutes->size();
  if (initiales >= static_cast<size_t>(n)) return stop("la base de démonstration a déjà " + std::to_string(initiales) + " salles");

  // Grown to n rooms, on 4 connections.
  const auto debutCroissance = Horloge::now();
  {
    std::atomic<size_t> suivant{initiales + 1};
    std::atomic<bool> echec{false};
    std::mutex m;
    std::vector<std::thread> createurs;
    for (int i = 0; i < 4; ++i)
      createurs.emplace_back([&] {
        TConnexion c(port);
        std::string corps;
        for (size_t k; !echec && (k = suivant++) <= static_cast<size_t>(n);) {
          const int statut = c.Envoyer(
              Requete(auth, "CreerSalle", "<ANom>Salle banc " + std::to_string(k) + "</ANom><ACode></ACode>"), corps);
          const std::optional<std::vector<std::string>> v = statut == 200 ? Valeurs(corps) : std::nullopt;
          if (!v || v->size() != 1) {
            std::lock_guard l(m);
            if (!echec.exchange(true)) erreur = "CreerSalle : HTTP " + std::to_string(statut) + " : " + corps.substr(0, 600);
          }
        }
      });
    for (std::thread& t : createurs) t.join();
    if (echec) return stop(erreur);
  }
  std::printf("base portée de %zu à %d salles en %.1f s\n", initiales, n,
              std::chrono::duration<double>(Horloge::now() - debutCroissance).count());
  toutes = Appeler(port, Requete(auth, "ToutesLesSalles", ""), &erreur);
  if (!toutes || toutes->size() != static_cast<size_t>(n))
    return stop("ToutesLesSalles après la croissance : " + std::to_string(toutes ? toutes->size() : 0) + " salles " + erreur);
  std::vector<uint32_t> cles = CommeCles(*toutes);
  // The room renamed to tell a reconnection, and later without a pause:
  // the last one created, outside the 100 keys read whenever n > 100.
  const uint32_t renommee = cles.back();
  // Every room's name before the downloads: after them, the same but the
  // renamed room's.
  std::optional<std::vector<std::string>> nomsAvant =
      Appeler(port, Requete(auth, "NomsTableauDeSalles", Cles(cles)), &erreur);
  if (!nomsAvant || nomsAvant->size() != cles.size()) return stop("NomsTableauDeSalles avant le téléchargement : " + erreur);
  nomsAvant->back() = "Reprise 2";

  // Downloaded again, twice: the data server started again each time.
  if (!programme.RelancerPair(renommee, "Reprise 1", erreur)) return stop(erreur);
  std::this_thread::sleep_for(1s);
  const long apres1 = VmRssKo(programme.ServiceWeb);
  if (!programme.RelancerPair(renommee, "Reprise 2", erreur)) return stop(erreur);
  std::this_thread::sleep_for(1s);
  const long apres2 = VmRssKo(programme.ServiceWeb);

  // Every room's name from our server, after the downloads.
  toutes = Appeler(port, Requete(auth, "ToutesLesSalles", ""), &erreur);
  if (!toutes || CommeCles(*toutes) != cles) return stop("les clés ont changé après le téléchargement " + erreur);
  std::optional<std::vector<std::string>> noms = Appeler(port, Requete(auth, "NomsTableauDeSalles", Cles(cles)), &erreur);
  if (!noms || *noms != *nomsAvant)
    return stop("NomsTableauDeSalles de toutes les salles : les noms relus après le téléchargement diffèrent " + erreur);

  // (c)
  const double parSalle = 1024.0 * static_cast<double>(apres1 - avant) / static_cast<double>(n - static_cast<int>(initiales));
  std::printf("\n(c) mémoire résidente de ServiceWeb : %ld Kio avant, %ld Kio après le téléchargement de %d salles, "
              "%ld Kio après le second\n",
              avant, apres1, n, apres2);
  std::printf("octets_residents_par_salle = %.0f   (but : <= 1200)\n", parSalle);
  std::printf("croissance au second téléchargement = %ld Kio (marge %ld Kio)\n", apres2 - apres1, kMargeMemoireKo);
  if (apres2 - apres1 > kMargeMemoireKo) Echouer("la mémoire résidente grandit au second téléchargement de la même base");
  if (memoire) return true;

  // The 100 keys read, their names, the bytes our server gives.
  const std::vector<uint32_t> lues(cles.begin(), cles.begin() + static_cast<long>(kClesLecture));
  const std::vector<std::string> nomsLus(noms->begin(), noms->begin() + static_cast<long>(kClesLecture));
  const std::string lecture = Requete(auth, "NomsTableauDeSalles", Cles(lues));
  std::string corpsNous;
  std::optional<std::vector<std::string>> v = Appeler(port, lecture, &erreur, &corpsNous);
  if (!v || *v != nomsLus) return stop("NomsTableauDeSalles de 100 clés : " + erreur);

  // The anchors.
  construction.join();
  if (!gsoapConstruit) return stop("serveur gSOAP : " + erreurGsoap);
  if (!gsoap.Demarrer(cles, *noms, programme.Login, programme.MotDePasse, erreur)) return stop(erreur);
  if (!nue.Demarrer(corpsNous)) return stop("le répondeur nu n'a pas démarré");
  v = Appeler(gsoap.Port, lecture, &erreur);
  if (!v || *v != nomsLus) return stop("gSOAP ne donne pas les mêmes noms dans le même ordre : " + erreur);
  std::printf("serveur gSOAP : pid %d, port %u ; répondeur nu : pid %d, port %u\n", gsoap.Pid, gsoap.Port, nue.Pid, nue.Port);

  // (a)
  std::printf("\n(a) NomsTableauDeSalles de 100 clés, %d requêtes par mesure, médiane de %d\n", kRequetesParMesure,
              kRepetitions);
  const auto verifierNoms = [&](const std::string& corps) {
    const std::optional<std::vector<std::string>> lu = Valeurs(corps);
    return lu && *lu == nomsLus;
  };
  const auto fixe = [&](int, int) -> const std::string& { return lecture; };
  for (int c : kConnexions) {
    const int par = kRequetesParMesure / c;
    const auto mesurer = [&](uint16_t p, pid_t pid, const char* nom) {
      const TMesure m = Mediane([&] { return Charger(p, pid, c, par, fixe, verifierNoms, erreur); });
      if (m.Requetes == 0) Echouer(std::string(nom) + " : " + erreur);
      return m;
    };
    const TMesure nous = mesurer(port, programme.ServiceWeb, "ServiceWeb");
    const TMesure g = mesurer(gsoap.Port, gsoap.Pid, "gSOAP");
    const TMesure b = mesurer(nue.Port, nue.Pid, "répondeur nu");
    if (GEchec) return false;
    const auto us = [](const TMesure& m, double x) { return 1e6 * x / static_cast<double>(m.Requetes); };
    std::printf("%2d connexions : us_par_requete ServiceWeb %.1f, gSOAP %.1f, nu %.1f ; "
                "us_cpu_serveur_par_requete ServiceWeb %.1f, gSOAP %.1f, nu %.1f\n",
                c, us(nous, nous.Secondes), us(g, g.Secondes), us(b, b.Secondes), us(nous, nous.Cpu), us(g, g.Cpu),
                us(b, b.Cpu));
    const std::string s = "/" + std::to_string(c);
    Ratio("temps_lecture100/ServiceWeb" + s, "temps_lecture100/gSOAP" + s, us(nous, nous.Secondes), us(g, g.Secondes),
          "<= 1.0");
    Ratio("cpu_lecture100/ServiceWeb" + s, "cpu_lecture100/nu" + s, us(nous, nous.Cpu), us(b, b.Cpu), "<= 1.5");
  }

  // (b): the reads leave the renamed room out.
  std::printf("\n(b) NomSalle sur 4 connexions, seules puis pendant ModifierNomSalle sans pause sur une cinquième (%lld s)\n",
              static_cast<long long>(kDureeRenommage.count()));
  std::vector<uint32_t> clesLues;
  std::vector<std::string> nomsLecture;
  for (size_t i = 0; i < kClesLecture; ++i)
    if (lues[i] != renommee) {
      clesLues.push_back(lues[i]);
      nomsLecture.push_back(nomsLus[i]);
    }
  for (const auto& [nom, p] : {std::pair<std::string, uint16_t>{"ServiceWeb", port}, {"gSOAP", gsoap.Port}}) {
    std::string dernier;
    long renommages = 0;
    const double seules = LecturesPendantRenommage(p, auth, clesLues, nomsLecture, renommee, false, "", dernier,
                                                   renommages, erreur);
    if (seules == 0) return stop(nom + " : " + erreur);
    const double pendant = LecturesPendantRenommage(p, auth, clesLues, nomsLecture, renommee, true, "Renommage banc",
                                                    dernier, renommages, erreur);
    if (pendant == 0) return stop(nom + " : " + erreur);
    std::printf("%s : lectures_par_s seules %.0f, pendant le renommage %.0f ; renommages_par_s %.0f\n", nom.c_str(),
                seules, pendant, static_cast<double>(renommages) / std::chrono::duration<double>(kDureeRenommage).count());
    Ratio("lectures_pendant_renommage/" + nom, "lectures_seules/" + nom, pendant, seules, ">= 0.67");
    // (d) the last name given, read back.
    v = Appeler(p, Requete(auth, "NomSalle", "<ASalle>" + std::to_string(renommee) + "</ASalle>"), &erreur);
    if (renommages == 0 || !v || v->size() != 1 || (*v)[0] != dernier)
      Echouer(nom + " : nom relu de la salle renommée " + (v && v->size() == 1 ? "\"" + (*v)[0] + "\"" : erreur) +
              " au lieu de \"" + dernier + "\"");
    else
      std::printf("%s : nom relu de la salle renommée \"%s\" (%ld renommages)\n", nom.c_str(), dernier.c_str(), renommages);
  }
  return Ecole(port, programme.ServiceWeb, auth, nues);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = NombreSalles(argc, argv);
  if (n < 0) {
    std::fprintf(stderr, "usage : %s [--memoire | --ecole] [--salles 100|1000|10000]  (ou KC_BANC_SALLES)\n", argv[0]);
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Forked first, while this process has one thread.
  TAncreNue nue;
  std::array<TAncreNue, kLecturesPortail> nues;
  char modele[] = "/tmp/kc_banc_charge_XXXXXX";
  if (!::mkdtemp(modele)) {
    std::perror("mkdtemp");
    return 1;
  }
  std::printf("bench_charge_service_web : %d salles (machine partagée : les chiffres valent pour sa charge du moment)\n",
              n);
  const bool fini = Derouler(n, OptionMemoire(argc, argv), Option(argc, argv, "--ecole"), nue, nues, modele);
  std::error_code ec;
  fs::remove_all(modele, ec);
  if (!fini || GEchec) {
    std::printf("ÉCHEC : une mesure n'a pas passé ses vérifications\n");
    return 1;
  }
  return 0;
}
