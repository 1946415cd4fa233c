// The rooms interface on loopback, keep-alive: NomsTableauDeSalles of 100
// room keys posted with Basic credentials, by 1 and by 4 connections of 200
// requests each; each beside the anchor, a bare Beast responder giving the
// same bytes. Requests per second are the items per second of the report.
// Every client of either side must end with the body our side gave before
// the measure.
//  - Salles_Noms: our endpoint in this process over a published base of 100
//    rooms;
//  - Programme_Noms: the running program, started by scripts/serveur-demo
//    (without building) on a temporary folder against the loopback data
//    server; the demo base is given rooms up to 100 through CreerSalle
//    first. The build must hold ServiceWeb and the data server.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "bench/BancSvcW.h"
#include "bench/BaseBanc.h"
#include "tests/commun/CheminsEssai.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "webservice/RuntimeSoap.h"

namespace {
namespace banc_salles_svcw {

using namespace kc::banc;

constexpr int kNombreSalles = 100;

// A published base of 100 rooms (made before our endpoint starts), the
// request naming every room and the body our endpoint gives it.
struct TBase {
  TBase() : Base(NouvelleBaseBanc()) {
    for (int i = 1; i <= kNombreSalles; ++i) {
      kc::TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, kc::TypeGenreRessource::Salle);
      r.Nom = "Salle " + std::to_string(i);
      r.Code = "S" + std::to_string(i);
      r.NombreSalles = 1;
      const uint32_t n = Base->XiRessource()->Creer(r);
      Cles += "<TKcSvcWCleSalle>" + std::to_string(Base->XiRessource()->IdentDeNumero(n)) + "</TKcSvcWCleSalle>";
    }
    kc::SetBaseXiKC(Base.get());
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  std::string Cles;
};

struct TBanc {
  TBanc() {
    Post = PostSoapBanc("Salles", "IKcSvcWSalles", kAutorisationBanc, "NomsTableauDeSalles",
                        "<ATableau>" + Salles.Cles + "</ATableau>");
    CorpsReponse =
        CorpsVerifieBanc(Serveur, Post, [](const std::string& c) { return c.find("Salle 100") != std::string::npos; });
  }
  TBase Salles;
  TServeurSvcWBanc Serveur;
  std::string Post, CorpsReponse;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

// A request of the rooms interface with its credentials.
std::string PostSalles(const std::string& autorisation, const std::string& operation, const std::string& parties) {
  return PostSoapBanc("Salles", "IKcSvcWSalles", autorisation, operation, parties);
}

// The keys of the rooms an answer names: its numbers (a key, or an array
// of keys).
std::vector<std::string> ClesSalles(const std::string& corps) {
  static const std::regex cle(">([0-9]+)</");
  std::vector<std::string> cles;
  for (std::sregex_iterator i(corps.begin(), corps.end(), cle), fin; i != fin; ++i) cles.push_back((*i)[1]);
  return cles;
}

// The program as its run command starts it, stopped (SIGTERM to the
// script) and its folder removed at the end.
class TProgramme {
 public:
  TProgramme() { Demarrer(); }
  ~TProgramme() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      int statut = 0;
      ::waitpid(FPid, &statut, 0);
    }
    if (FSortie >= 0) ::close(FSortie);
    std::error_code ec;
    if (!FDossier.empty()) std::filesystem::remove_all(FDossier, ec);
  }
  uint16_t Port() const { return FPort; }
  const std::string& Erreur() const { return FErreur; }
  std::string Post, CorpsReponse;

 private:
  void Demarrer() {
    char modele[] = "/tmp/kc_banc_salles_XXXXXX";
    if (!::mkdtemp(modele)) return Echec("mkdtemp");
    FDossier = modele;
    int tube[2];
    if (::pipe(tube) != 0) return Echec("pipe");
    const std::string script = std::string(kc::essais::DossierSources()) + "/scripts/serveur-demo";
    const std::string demo = FDossier + "/demo", erreurs = FDossier + "/serveur-demo.err";
    // Started on a session of its own, with the demo's variables added to
    // this environment.
    std::vector<std::string> variables = {"KC_DEMO_SANS_CONSTRUCTION=1",
                                          std::string("KC_BUILD_DIR=") + kc::essais::DossierConstruction(),
                                          "KC_DEMO_CLIENT=/bin/true"};
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("KC_DEMO_", 0) != 0 && v.rfind("KC_BUILD_DIR=", 0) != 0) variables.push_back(v);
    }
    std::vector<char*> envp, argv = {const_cast<char*>(script.c_str()), const_cast<char*>(demo.c_str()), nullptr};
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributs;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    ::posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addclose(&actions, tube[0]);
    ::posix_spawnattr_init(&attributs);
    ::posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID);
    const int r = ::posix_spawn(&FPid, script.c_str(), &actions, &attributs, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributs);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    FSortie = tube[0];
    if (r != 0) {
      FPid = -1;
      return Echec("posix_spawn " + script);
    }
    // Its lines until the password file, 90 s at most.
    std::string lu, wsdl, login, fichier;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (fichier.empty() && std::chrono::steady_clock::now() < fin) {
      pollfd p{FSortie, POLLIN, 0};
      if (::poll(&p, 1, 500) <= 0) continue;
      char t[1024];
      const ssize_t n = ::read(FSortie, t, sizeof t);
      if (n <= 0) break;
      lu.append(t, static_cast<size_t>(n));
      std::istringstream lignes(lu.substr(0, lu.rfind('\n') + 1));  // whole lines only
      for (std::string l; std::getline(lignes, l);) {
        if (l.rfind("WSDL ", 0) == 0) wsdl = l.substr(5);
        if (l.rfind("LOGIN ", 0) == 0) login = l.substr(6);
        if (l.rfind("MOT DE PASSE ", 0) == 0) fichier = l.substr(13);
      }
    }
    std::smatch m;
    if (fichier.empty() || !std::regex_match(wsdl, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/kc/wsdl")))
      return Echec("le service web n'est pas publié :\n" + lu + LireFichier(erreurs));
    FPort = static_cast<uint16_t>(std::stoi(m[1]));
    std::string motDePasse = LireFichier(fichier);
    while (!motDePasse.empty() && (motDePasse.back() == '\n' || motDePasse.back() == '\r')) motDePasse.pop_back();
    const std::string paire = login + ":" + motDePasse;
    const std::string autorisation =
        "Authorization: Basic " + kc::soap::EcrireBase64(std::vector<uint8_t>(paire.begin(), paire.end())) + "\r\n";

    // The demo base's rooms, then new ones up to 100.
    std::string corps;
    if (!TClient(FPort, PostSalles(autorisation, "ToutesLesSalles", "")).Requete(&corps))
      return Echec("ToutesLesSalles sans réponse");
    std::vector<std::string> cles = ClesSalles(corps);
    for (int i = static_cast<int>(cles.size()) + 1; i <= kNombreSalles; ++i) {
      const std::string parties = "<ANom>Salle banc " + std::to_string(i) + "</ANom><ACode></ACode>";
      std::string cree;
      if (!TClient(FPort, PostSalles(autorisation, "CreerSalle", parties)).Requete(&cree) || ClesSalles(cree).size() != 1)
        return Echec("CreerSalle : " + cree);
      cles.push_back(ClesSalles(cree).front());
    }
    cles.resize(kNombreSalles);
    std::string tableau;
    for (const std::string& c : cles) tableau += "<TKcSvcWCleSalle>" + c + "</TKcSvcWCleSalle>";
    Post = PostSalles(autorisation, "NomsTableauDeSalles", "<ATableau>" + tableau + "</ATableau>");
    if (!TClient(FPort, Post).Requete(&CorpsReponse) || CorpsReponse.find("NomsTableauDeSalles") == std::string::npos)
      return Echec("NomsTableauDeSalles : " + CorpsReponse);
  }
  static std::string LireFichier(const std::string& chemin) {
    std::ifstream f(chemin);
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
  void Echec(const std::string& message) { FErreur = message.empty() ? "échec" : message; }
  std::string FDossier, FErreur;
  pid_t FPid = -1;
  int FSortie = -1;
  uint16_t FPort = 0;
};

TProgramme& Programme() {
  static TProgramme programme;
  return programme;
}

void Programme_Noms(benchmark::State& etat) {
  if (!Programme().Erreur().empty()) return etat.SkipWithError(Programme().Erreur().c_str());
  const int n = static_cast<int>(etat.range(0));
  VerifierCorpsBanc(etat, "programme/" + std::to_string(n), MesurerClients(etat, Programme().Port(), Programme().Post, n, false),
           Programme().CorpsReponse);
}
void AncreProgramme_Noms(benchmark::State& etat) {
  if (!Programme().Erreur().empty()) return etat.SkipWithError(Programme().Erreur().c_str());
  TAncre ancre(Programme().CorpsReponse, "application/soap+xml; charset=utf-8");
  const int n = static_cast<int>(etat.range(0));
  VerifierCorpsBanc(etat, "programme/" + std::to_string(n), MesurerClients(etat, ancre.Port(), Programme().Post, n, false),
           Programme().CorpsReponse);
}

void Salles_Noms(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  VerifierCorpsBanc(etat, "noms/" + std::to_string(n), MesurerClients(etat, Banc().Serveur.Port(), Banc().Post, n, true),
           Banc().CorpsReponse);
}
void Salles_Ancre_Noms(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsReponse, "application/soap+xml; charset=utf-8");
  const int n = static_cast<int>(etat.range(0));
  VerifierCorpsBanc(etat, "noms/" + std::to_string(n), MesurerClients(etat, ancre.Port(), Banc().Post, n, false),
           Banc().CorpsReponse);
}

BENCHMARK(Salles_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Salles_Ancre_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Programme_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AncreProgramme_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_salles_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Salles_Noms/1/real_time", "Salles_Ancre_Noms/1/real_time"},
                     {"Salles_Noms/4/real_time", "Salles_Ancre_Noms/4/real_time"},
                     {"Programme_Noms/1/real_time", "AncreProgramme_Noms/1/real_time"},
                     {"Programme_Noms/4/real_time", "AncreProgramme_Noms/4/real_time"}})
