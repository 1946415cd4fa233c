// Remote calls between two processes over the local channel (byte mode):
// synchronous calls of an empty operation, and calls carrying 64 KiB, from
// this process's local interlocutor to a child's. Beside each, the anchor: a
// bare request and answer over a socketpair with a child, of the same sizes
// as our messages with their frames. Each side checks that every call was
// answered (the empty operation's counter, the length received).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "app/ServicesApplication.h"
#include "bench/Ratios.h"
#include "bench/SocketsBanc.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"
#include "tests/tools/ServicesEssaiCanal_idl.h"
#include "tools/InterlocuteursCanalLocal.h"

namespace {
namespace banc_canal_local {

using namespace kc;

constexpr uint32_t kTypeClient = 32;
constexpr const char* kTube = "\\\\.\\pipe\\Norvel\\BancCanal\\v1.0";
constexpr size_t kTailleGrosMessage = 64 * 1024;

// The sizes of the last two messages received by this process.
struct TReceptions {
  int32_t Derniere = 0;
  int32_t Precedente = 0;
};
TReceptions& Receptions() {
  static TReceptions r;
  return r;
}

class TServiceBancCanal : public TImplemente<TServiceInvocable, IServiceBancCanal> {
 public:
  using TImplemente::TImplemente;
  int32_t Rien() override { return ++FAppels; }
  int32_t Longueur(const std::string& Donnees) override { return static_cast<int32_t>(Donnees.size()); }
  // The message before this call's own request.
  int32_t TailleDerniereRequete() override { return Receptions().Precedente; }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceBancCanal>(false, kTypeClient); }

 private:
  int32_t FAppels = 0;
};

class TTailles : public TAbonneServiceCommunication {
 public:
  void SurReceptionDonnees(TypeCanal, std::string& d) override {
    Receptions().Precedente = Receptions().Derniere;
    Receptions().Derniere = static_cast<int32_t>(d.size());
  }
};

bool Tourner(const std::function<bool()>& fini) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fini() && std::chrono::steady_clock::now() < fin)
    if (!boucle.TraiterUnMessage()) {
      TServicesApplication::Invoquer(dsiIdle);
      if (!fini()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  return fini();
}

Intf<IInterlocuteurLocalServiceCommunication> CreerLocal(Intf<IPointDAttacheCanauxCommunication> point,
                                                         const TReglagesCanauxLocaux& reglages) {
  auto local = CreerInterlocuteurLocalServiceCommunication(1, std::move(point), kTypeClient, reglages);
  Nouveau<TServiceBancCanal>(&local->ListeProxiesLocale());
  local->AbonnerServiceCommunication(NouvelleInterface<IAbonneServiceCommunication, TTailles>());
  return local;
}

// The anchor's child: reads a request (its first 4 bytes its size, the next
// 4 the answer's size, then the rest), writes the answer of that size: its
// counter of requests, then the size of the request it read.
void ServirAncre(int fd) {
  std::string requete, reponse;
  int32_t compteur = 0;
  for (;;) {
    uint32_t tailles[2];
    if (!bench::LireTout(fd, tailles, sizeof tailles)) ::_exit(0);
    requete.resize(tailles[0] - 8);
    if (!bench::LireTout(fd, requete.data(), requete.size())) ::_exit(0);
    reponse.assign(tailles[1], '\0');
    ++compteur;
    std::memcpy(reponse.data(), &compteur, 4);
    std::memcpy(reponse.data() + 4, &tailles[0], 4);
    if (!bench::EcrireTout(fd, reponse.data(), reponse.size())) ::_exit(0);
  }
}

// The two children and this process's end of the channel, made for each run
// of a measure and undone after it: nothing of them stays for the other
// benchmarks of the program (the children would keep copies of their
// sockets, the main loop its idle hook).
struct TMontage {
  TReglagesCanauxLocaux Reglages;
  Intf<IInterlocuteurLocalServiceCommunication> Local;
  Intf<IServiceBancCanal> Service;
  int Ancre = -1;
  // The sizes of our messages with their frames: request and reply of the
  // empty operation, of the 64 KiB call.
  uint32_t RequeteVide = 0, ReponseVide = 0, RequeteGrosse = 0, ReponseGrosse = 0;
  bool Pret = false;

  TMontage() {
    static const bool initialise = (InitialiserUnitesCore(), InitialiserUnitesClientServeur(),
                                    DeclarerInterfaceService<IServiceBancCanal>(), true);
    (void)initialise;
    char modele[] = "/tmp/banc_canal_XXXXXX";
    if (!::mkdtemp(modele)) return;
    Dossier = Reglages.DossierSockets = modele;
    TRegleAcces regle;
    regle.Utilisateurs.push_back(::geteuid());
    auto& boucle = platform::TBouclePrincipale::Instance();
    SurInactivite = boucle.SurInactivite;
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    // The children first, before any thread of this montage.
    int paire[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) return;
    if ((EnfantAncre = ::fork()) == 0) {
      ::close(paire[0]);
      ServirAncre(paire[1]);
    }
    ::close(paire[1]);
    Ancre = paire[0];
    if ((EnfantCanal = ::fork()) == 0) {
      ::close(Ancre);  // the anchor's child sees the end when this process closes it
      boucle.ApresFork();
      auto local = CreerLocal(CreerPointDAttacheClient(kTube, false, regle, Reglages), Reglages);
      for (int i = 0; i < 500 && !local->EstActif(); ++i) {
        try {
          local->SetActif(true);
        } catch (const Exception&) {
          ::usleep(20000);
        }
      }
      // The program's own loop: handles messages, waits when idle; the
      // channel's end wakes it.
      while (local->EstActif()) boucle.TraiterMessage();
      ::_exit(0);
    }
    Local = CreerLocal(CreerPointDAttacheServeur(kTube, false, regle, std::nullopt, Reglages), Reglages);
    Local->SetActif(true);
    if (!Tourner([&] { return !Local->InterlocuteursDistants().empty(); })) return;
    Service = Local->InterlocuteursDistants()[0]->GetListeProxies()->GetService<IServiceBancCanal>();
    Service->Rien();
    ReponseVide = static_cast<uint32_t>(Receptions().Derniere) + 8;
    RequeteVide = static_cast<uint32_t>(Service->TailleDerniereRequete()) + 8;
    Service->Longueur(std::string(kTailleGrosMessage, 'x'));
    ReponseGrosse = static_cast<uint32_t>(Receptions().Derniere) + 8;
    RequeteGrosse = static_cast<uint32_t>(Service->TailleDerniereRequete()) + 8;
    static bool affiche = false;
    if (!affiche)
      std::printf("messages (trames comprises) : vide %u / %u octets, 64 Kio %u / %u octets\n", RequeteVide,
                  ReponseVide, RequeteGrosse, ReponseGrosse);
    affiche = true;
    Pret = RequeteVide > 8 && ReponseVide > 8 && RequeteGrosse > kTailleGrosMessage;
  }
  ~TMontage() {
    Service = nullptr;
    if (Local) Local->SetActif(false);
    Local = nullptr;
    if (Ancre >= 0) ::close(Ancre);
    for (pid_t enfant : {EnfantAncre, EnfantCanal})
      if (enfant > 0) ::waitpid(enfant, nullptr, 0);
    platform::TBouclePrincipale::Instance().SurInactivite = SurInactivite;
    std::error_code ec;
    if (!Dossier.empty()) std::filesystem::remove_all(Dossier, ec);
  }
  pid_t EnfantAncre = -1, EnfantCanal = -1;
  std::string Dossier;  // the sockets' temporary folder
  // The main loop's idle hook before the montage, given back at its end.
  std::function<bool()> SurInactivite;
};

void BM_AppelVideCanal(benchmark::State& state) {
  TMontage m;
  if (!bench::Verifier(state, m.Pret, "montage des deux processus")) return;
  const int32_t debut = m.Service->Rien();
  int32_t dernier = debut;
  for (auto _ : state) dernier = m.Service->Rien();
  state.SetItemsProcessed(state.iterations());
  bench::VerifierResultat(state, "vide", dernier - debut == static_cast<int32_t>(state.iterations()));
}

// One request and answer of the anchor; answers the child's counter, and
// the request size it saw in `vue`.
int32_t AllerRetour(int fd, std::string& requete, std::string& reponse, uint32_t& vue) {
  if (!bench::EcrireTout(fd, requete.data(), requete.size()) || !bench::LireTout(fd, reponse.data(), reponse.size())) return -1;
  int32_t compteur;
  std::memcpy(&compteur, reponse.data(), 4);
  std::memcpy(&vue, reponse.data() + 4, 4);
  return compteur;
}

std::string RequeteAncre(uint32_t taille, uint32_t tailleReponse) {
  std::string r(taille, 'x');
  std::memcpy(r.data(), &taille, 4);
  std::memcpy(r.data() + 4, &tailleReponse, 4);
  return r;
}

void BM_AppelVideSocketpair(benchmark::State& state) {
  TMontage m;
  if (!bench::Verifier(state, m.Pret, "montage des deux processus")) return;
  std::string requete = RequeteAncre(m.RequeteVide, m.ReponseVide), reponse(m.ReponseVide, '\0');
  uint32_t vue = 0;
  const int32_t debut = AllerRetour(m.Ancre, requete, reponse, vue);
  int32_t dernier = debut;
  for (auto _ : state) dernier = AllerRetour(m.Ancre, requete, reponse, vue);
  state.SetItemsProcessed(state.iterations());
  bench::VerifierResultat(state, "vide", debut > 0 && dernier - debut == static_cast<int32_t>(state.iterations()));
}

void BM_Message64KCanal(benchmark::State& state) {
  TMontage m;
  if (!bench::Verifier(state, m.Pret, "montage des deux processus")) return;
  const std::string donnees(kTailleGrosMessage, 'x');
  int32_t longueur = 0;
  for (auto _ : state) longueur = m.Service->Longueur(donnees);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTailleGrosMessage));
  bench::VerifierResultat(state, "64k", longueur == static_cast<int32_t>(kTailleGrosMessage));
}

void BM_Message64KSocketpair(benchmark::State& state) {
  TMontage m;
  if (!bench::Verifier(state, m.Pret, "montage des deux processus")) return;
  std::string requete = RequeteAncre(m.RequeteGrosse, m.ReponseGrosse), reponse(m.ReponseGrosse, '\0');
  uint32_t vue = 0;
  for (auto _ : state) AllerRetour(m.Ancre, requete, reponse, vue);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTailleGrosMessage));
  // The child saw the whole request, which carries the 64 KiB.
  bench::VerifierResultat(state, "64k", vue == m.RequeteGrosse && vue > kTailleGrosMessage);
}

BENCHMARK(BM_AppelVideCanal)->UseRealTime();
BENCHMARK(BM_AppelVideSocketpair)->UseRealTime();
BENCHMARK(BM_Message64KCanal)->UseRealTime();
BENCHMARK(BM_Message64KSocketpair)->UseRealTime();

}  // namespace banc_canal_local
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AppelVideCanal/real_time", "BM_AppelVideSocketpair/real_time"},
                     {"BM_Message64KCanal/real_time", "BM_Message64KSocketpair/real_time"}})
