// Remote calls between two processes over the local channel: this test
// process and a child it forks, each with its local interlocutor and the
// services of ServicesEssaiCanal.idl.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <thread>

#include "app/ServicesApplication.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tests/tools/BoucleOisive.h"
#include "tests/tools/ServicesEssaiCanal_idl.h"
#include "tools/CleCanalLocal_idl.h"
#include "tools/InterlocuteursCanalLocal.h"

using namespace kc;
using namespace std::chrono_literals;

namespace essai_interlocuteurs_canal {

constexpr uint32_t kTypeClientEssai = 32;
constexpr const char* kTubeEssai = "\\\\.\\pipe\\Norvel\\EssaiInterlocuteurs\\v1.0";
const std::string kCleNonDefinie = "Clé de chiffrement non définie.";
const std::string kCanalFerme = "Le canal de communication a été fermé.";
const std::string kFormatIncorrect = "Les données reçues ont un format incorrect";

void Initialiser() {
  static const bool fait = [] {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    DeclarerInterfaceService<IServiceEssaiCanal>();
    DeclarerInterfaceService<INotificationEssaiCanal>();
    return true;
  }();
  (void)fait;
}

// What the services of this process saw.
struct TEtatProcessus {
  std::string Marque;
  std::string DernierSignal;
  int32_t NombreEchos = 0;
  IInterlocuteurLocalServiceCommunication* Local = nullptr;
};
TEtatProcessus& Etat() {
  static TEtatProcessus e;
  return e;
}

std::string Hexa(const TypeCleCanal& c) {
  std::ostringstream s;
  for (uint8_t o : c) s << "0123456789abcdef"[o >> 4] << "0123456789abcdef"[o & 15];
  return s.str();
}

Intf<IServiceEssaiCanal> ServiceDuPair() {
  auto distants = Etat().Local->InterlocuteursDistants();
  if (distants.empty()) throw Exception("aucun pair");
  return distants[0]->GetListeProxies()->GetService<IServiceEssaiCanal>();
}

class TServiceEssaiCanal : public TImplemente<TServiceInvocable, IServiceEssaiCanal> {
 public:
  using TImplemente::TImplemente;
  std::string Echo(const std::string& Texte) override {
    ++Etat().NombreEchos;
    return Texte + "/" + Etat().Marque;
  }
  std::string Rappeler(const std::string& Texte) override { return ServiceDuPair()->Echo(Texte); }
  std::string DernierSignal() override { return Etat().DernierSignal; }
  int32_t NombreEchos() override { return Etat().NombreEchos; }
  std::string CleSession() override { return Hexa(Etat().Local->GetCle()); }
  std::string EssayerSansCle() override {
    TypeCleCanal cle = Etat().Local->GetCle();
    Etat().Local->OublierCle();
    std::string message;
    try {
      ServiceDuPair()->Echo("sans clé");
    } catch (const Exception& e) {
      message = e.Message();
    }
    Etat().Local->SetCle(cle);
    return message;
  }
  int32_t Lent(int32_t Pause) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(Pause));
    return Pause;
  }
  void Quitter() override { ::_exit(0); }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceEssaiCanal>(false, kTypeClientEssai); }
};

class TNotificationEssaiCanal : public TImplemente<TServiceInvocable, INotificationEssaiCanal> {
 public:
  using TImplemente::TImplemente;
  void Signaler(const std::string& Texte) override { Etat().DernierSignal = Texte; }

 protected:
  void DeclarerService() override { DeclarerServiceDe<INotificationEssaiCanal>(true, kTypeClientEssai); }
};

Intf<IInterlocuteurLocalServiceCommunication> CreerLocal(Intf<IPointDAttacheCanauxCommunication> point,
                                                         const TReglagesCanauxLocaux& reglages,
                                                         const std::string& marque) {
  Initialiser();
  auto local = CreerInterlocuteurLocalServiceCommunication(1, std::move(point), kTypeClientEssai, reglages);
  Etat() = TEtatProcessus{};
  Etat().Marque = marque;
  Etat().Local = local.get();
  Nouveau<TServiceEssaiCanal>(&local->ListeProxiesLocale());
  Nouveau<TNotificationEssaiCanal>(&local->ListeProxiesLocale());
  return local;
}

int AttendreFin(pid_t pid) {
  int etat = 0;
  ::waitpid(pid, &etat, 0);
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// The peer process: an opening local interlocutor that serves until its
// channel closes, then writes the last signal it got to "signal" in the
// sockets' folder. Exit 0 when it stopped with its channel.
pid_t LancerPair(const TReglagesCanauxLocaux& reglages, bool modeMessage, const TRegleAcces& regle) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = 1;
  try {
    platform::TBouclePrincipale::Instance().ApresFork();
    auto local = CreerLocal(CreerPointDAttacheClient(kTubeEssai, modeMessage, regle, reglages), reglages, "enfant");
    bool actif = false;
    for (int i = 0; i < 500 && !actif; ++i) {
      try {
        local->SetActif(true);
        actif = true;
      } catch (const Exception&) {
        ::usleep(20000);
      }
    }
    code = 2;
    if (actif) {
      kc::essai::TournerOisif([&] { return !local->EstActif(); }, 30000ms);
      std::ofstream(reglages.DossierSockets + "/signal") << Etat().DernierSignal;
      code = local->EstActif() ? 3 : 0;
    }
  } catch (...) {
    code = 4;
  }
  ::_exit(code);
}

// The owner's view of the local interlocutor.
class TProprietaire : public TAbonneInterlocuteurServiceCommunication {
 public:
  int Connexions = 0;
  int Deconnexions = 0;
  std::vector<std::string> Erreurs;
  void SurConnexion(const Intf<IInterlocuteur>&) override { ++Connexions; }
  void SurDeconnexion(const Intf<IInterlocuteur>&) override { ++Deconnexions; }
  void SurErreur(const Intf<IInterlocuteur>&, const std::string& texte) override { Erreurs.push_back(texte); }
  bool ErreurRecue(const std::string& texte) const {
    for (auto& e : Erreurs)
      if (e == texte) return true;
    return false;
  }
};

// Counts the interruption requests that travel through the service.
class TCompteurInterruptions : public TAbonneServiceCommunication {
 public:
  int Nombre = 0;
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>& p) override {
    if (p.Query<IDemandeInterruptionAppelSynchrone>()) ++Nombre;
  }
};

class InterlocuteursCanalLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& boucle = platform::TBouclePrincipale::Instance();
    FAncien = boucle.SurInactivite;
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    static int numero = 0;
    FReglages.DossierSockets = kc::essai::DossierEssais() + "interlocuteurs" + std::to_string(++numero);
    FRegle.Utilisateurs.push_back(::geteuid());
    FProprietaire = NouvelleInterface<IAbonneInterlocuteurServiceCommunication, TProprietaire>();
  }
  void TearDown() override {
    if (FLocal) {
      FLocal->SetActif(false);
      FLocal = nullptr;
    }
    if (FPid > 0) EXPECT_EQ(AttendreFin(FPid), FCodeFinPair);
    platform::TBouclePrincipale::Instance().SurInactivite = FAncien;
  }
  // The listening side of this process, owned by the test.
  void Ecouter(bool modeMessage) {
    FLocal = CreerLocal(CreerPointDAttacheServeur(kTubeEssai, modeMessage, FRegle, ::getegid(), FReglages),
                        FReglages, "parent");
    FLocal->Abonner(FProprietaire);
    FLocal->SetActif(true);
  }
  // A peer process connected to this one's listening side.
  void Demarrer(bool modeMessage) {
    FPid = LancerPair(FReglages, modeMessage, FRegle);  // before any thread of this test
    Ecouter(modeMessage);
    if (!kc::essai::TournerOisif([&] { return P().Connexions == 1; })) throw std::runtime_error("the peer did not connect");
    FDistant = FLocal->InterlocuteursDistants().at(0);
  }
  TProprietaire& P() { return *static_cast<TProprietaire*>(FProprietaire.get()); }
  Intf<IServiceEssaiCanal> Service() { return FDistant->GetListeProxies()->GetService<IServiceEssaiCanal>(); }
  std::string Chemin() const { return CheminSocketTube(kTubeEssai, FReglages.DossierSockets); }

  TReglagesCanauxLocaux FReglages;
  TRegleAcces FRegle;
  Intf<IAbonneInterlocuteurServiceCommunication> FProprietaire;
  Intf<IInterlocuteurLocalServiceCommunication> FLocal;
  Intf<IInterlocuteur> FDistant;
  pid_t FPid = -1;
  int FCodeFinPair = 0;
  std::function<bool()> FAncien;
};

class InterlocuteursCanalLocalModes : public InterlocuteursCanalLocal, public ::testing::WithParamInterface<bool> {};

// A child that connects a raw socket in message mode, sends what `envoyer`
// makes of the records it read so far (called after each record until it
// answers something), then reads until the channel closes (exit 0), or until
// `fini` says so of the records read: then it closes its side after 500 ms
// (exit 0), unless this process closed the channel meanwhile (exit 7).
pid_t PairBrut(const std::string& chemin, std::function<std::string(const std::vector<std::string>&)> envoyer,
               std::function<bool(const std::vector<std::string>&)> fini = nullptr) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int fd = -1;
  for (int i = 0; i < 500 && fd < 0; ++i) {
    fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", chemin.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      fd = -1;
      ::usleep(20000);
    }
  }
  if (fd < 0) ::_exit(2);
  std::vector<std::string> recus;
  bool envoye = false;
  std::vector<char> tampon(1 << 20);
  for (int i = 0; i < 2000; ++i) {
    if (!envoye) {
      std::string m = envoyer(recus);
      if (!m.empty()) {
        if (::send(fd, m.data(), m.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m.size())) ::_exit(3);
        envoye = true;
      }
    }
    if (envoye && fini && fini(recus)) {
      for (int j = 0; j < 50; ++j) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0 && ::recv(fd, tampon.data(), tampon.size(), 0) <= 0) ::_exit(7);
      }
      ::close(fd);
      ::_exit(0);
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    ssize_t n = ::recv(fd, tampon.data(), tampon.size(), 0);
    if (n <= 0) ::_exit(envoye && !fini ? 0 : 5);
    recus.emplace_back(tampon.data(), static_cast<size_t>(n));
  }
  ::_exit(6);
}

}  // namespace essai_interlocuteurs_canal

namespace eic = essai_interlocuteurs_canal;
using eic::InterlocuteursCanalLocal;
using eic::InterlocuteursCanalLocalModes;

TEST_P(InterlocuteursCanalLocalModes, CallsBothWaysOneWayCallsAndTheSessionKey) {
  Demarrer(GetParam());
  // The peer's services, not its proxy-management nor its key service.
  TListeProxiesServicesInvocables* liste = FDistant->GetListeProxies();
  ASSERT_NE(liste, nullptr);
  EXPECT_TRUE(liste->ProxyRecense(IServiceEssaiCanal::IID));
  EXPECT_TRUE(liste->ProxyRecense(INotificationEssaiCanal::IID));
  EXPECT_FALSE(liste->ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_FALSE(liste->ProxyRecense(IServiceCleCanalLocal::IID));

  auto s = Service();
  EXPECT_EQ(s->Echo("abc"), "abc/enfant");
  // The peer calls this process back while this call waits.
  EXPECT_EQ(s->Rappeler("r"), "r/parent");
  EXPECT_EQ(eic::Etat().NombreEchos, 1);

  // The accepting end drew the key and the opening end installed it.
  EXPECT_EQ(s->CleSession(), eic::Hexa(FLocal->GetCle()));

  // Without its key the peer's call fails and sends nothing: the next call
  // of the peer is the only Echo this process runs.
  EXPECT_EQ(s->EssayerSansCle(), eic::kCleNonDefinie);
  EXPECT_EQ(s->Rappeler("x"), "x/parent");
  EXPECT_EQ(eic::Etat().NombreEchos, 2);

  // A one-way call, then a synchronous one that sees its effect.
  liste->GetService<INotificationEssaiCanal>()->Signaler("un");
  EXPECT_EQ(s->DernierSignal(), "un");
  EXPECT_EQ(s->NombreEchos(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, InterlocuteursCanalLocalModes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Message" : "Octets"; });

TEST_F(InterlocuteursCanalLocal, APeerClosingDuringACallEndsIt) {
  Demarrer(false);
  try {
    Service()->Quitter();
    ADD_FAILURE() << "the call returned";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), eic::kCanalFerme);
  }
  EXPECT_TRUE(kc::essai::TournerOisif([&] { return P().Deconnexions == 1 && FLocal->InterlocuteursDistants().empty(); }));
}

TEST_F(InterlocuteursCanalLocal, AnUnansweredCallEndsOnceTheMaximumDurationHasPassed) {
  Demarrer(false);
  auto gestion = CreerTimeoutInterlocuteurServiceCommunication(30000);
  Intf<IAbonneInterlocuteurServiceCommunication> abonne = gestion.Query<IAbonneInterlocuteurServiceCommunication>();
  FLocal->Abonner(abonne);
  auto compteur = NouvelleInterface<IAbonneServiceCommunication, eic::TCompteurInterruptions>();
  FLocal->AbonnerServiceCommunication(compteur);
  // Once the call waits, the loop's clock passes 31 s.
  platform::TBouclePrincipale::Instance().Poster(
      [] { platform::TBouclePrincipale::Instance().AvancerHorloge(31000ms); });
  auto s = Service();
  try {
    // Long enough that a loaded machine still interrupts it before the peer
    // answers.
    s->Lent(4000);
    ADD_FAILURE() << "the call returned";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "La durée d'exécution maximale est dépassée.");
  }
  EXPECT_EQ(static_cast<eic::TCompteurInterruptions*>(compteur.get())->Nombre, 1);
  // The late reply carries a number no call waits for: it is ignored and
  // the channel keeps working.
  EXPECT_EQ(s->Echo("encore"), "encore/enfant");
  EXPECT_EQ(static_cast<eic::TCompteurInterruptions*>(compteur.get())->Nombre, 1);
  FLocal->DesabonnerServiceCommunication(compteur);
  FLocal->Desabonner(abonne);
  TerminerGestionAttenteMax(gestion);
}

TEST_F(InterlocuteursCanalLocal, TheLastMessageFlagClosesTheChannelOnBothSidesAfterHandling) {
  // Sent as soon as the peer is connected: the peer may still be fetching
  // this process's proxies when it handles it.
  Demarrer(true);
  Intf<IProxyServiceInvocable> proxy = FDistant->GetListeProxies()->GetProxy(INotificationEssaiCanal::IID);
  proxy->GetInvocateur()->SetAutorisationsSupplementaires(kDrapeauDernierMessage);
  FDistant->GetListeProxies()->GetService<INotificationEssaiCanal>()->Signaler("fin");
  EXPECT_TRUE(kc::essai::TournerOisif([&] { return P().Deconnexions == 1 && FLocal->InterlocuteursDistants().empty(); }));
  // The peer handled the message, then closed its side (its thread ended).
  EXPECT_EQ(eic::AttendreFin(FPid), 0);
  FPid = -1;
  std::ifstream f(FReglages.DossierSockets + "/signal");
  std::string signal;
  std::getline(f, signal);
  EXPECT_EQ(signal, "fin");
}

namespace essai_interlocuteurs_canal {

struct TCasRefus {
  const char* Nom;
  std::function<std::string()> Message;
};

std::string MessageValide() {
  TEnteteMessage e;
  e.Drapeaux = kDrapeauCleFixe;
  e.NumeroAppel = 7;
  return EcrireMessage(e, std::string(16, 'x'));
}

std::string Modifie(size_t position, char octet) {
  std::string m = MessageValide();
  m[position] = octet;
  return m;
}

class RefusInterlocuteursCanalLocal : public InterlocuteursCanalLocal,
                                      public ::testing::WithParamInterface<TCasRefus> {};

}  // namespace essai_interlocuteurs_canal

using eic::RefusInterlocuteursCanalLocal;

TEST_P(RefusInterlocuteursCanalLocal, AMalformedMessageClosesTheChannel) {
  std::string message = GetParam().Message();
  FPid = eic::PairBrut(Chemin(), [message](const std::vector<std::string>&) { return message; });
  Ecouter(true);
  EXPECT_TRUE(kc::essai::TournerOisif([&] { return P().ErreurRecue(eic::kFormatIncorrect); })) << GetParam().Nom;
  EXPECT_TRUE(kc::essai::TournerOisif([&] { return FLocal->InterlocuteursDistants().empty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RefusInterlocuteursCanalLocal,
    ::testing::Values(eic::TCasRefus{"TrenteCinqOctets", [] { return eic::MessageValide().substr(0, 35); }},
                      eic::TCasRefus{"GenreMessage2", [] { return eic::Modifie(0, 2); }},
                      eic::TCasRefus{"EstReponse2", [] { return eic::Modifie(16, 2); }},
                      eic::TCasRefus{"LongueurFausse", [] { return eic::Modifie(12, 17); }}),
    [](const ::testing::TestParamInfo<eic::TCasRefus>& i) { return std::string(i.param.Nom); });

TEST_F(InterlocuteursCanalLocal, ARequestCarryingTheAwaitedNumberIsNotTakenForTheReply) {
  // The peer answers the proxy request (its second record: the first is the
  // session key) with a request of the same number, for a list this process
  // does not have; once it has the reply to it, it waits a while, then
  // closes (exit 0), unless this process closed the channel first (exit 7).
  int32_t attendu = 0;
  FPid = eic::PairBrut(
      Chemin(),
      [&attendu](const std::vector<std::string>& recus) -> std::string {
        TEnteteMessage r;
        if (recus.size() < 2 || !LireEnteteMessage(recus[1], r)) return "";
        attendu = r.NumeroAppel;
        TEnteteMessage e;
        e.Drapeaux = kDrapeauCleFixe;
        e.NumeroAppel = r.NumeroAppel;
        std::string bloc = EcrireBlocRequete(TGUID::Parse("{5E0D1A2B-3C4D-4E5F-8A9B-0C1D2E3F4A5B}"),
                                             IServiceEssaiCanal::IID, 0, "", "");
        return EcrireMessage(e, TChiffrementCanalLocal().Chiffrer(bloc, kDrapeauCleFixe));
      },
      [&attendu](const std::vector<std::string>& recus) {
        for (size_t i = 2; i < recus.size(); ++i) {
          TEnteteMessage r;
          if (LireEnteteMessage(recus[i], r) && r.EstReponse == 1 && r.NumeroAppel == attendu) return true;
        }
        return false;
      });
  Ecouter(true);
  int etat = 0;
  bool fin = false;
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return fin = fin || ::waitpid(FPid, &etat, WNOHANG) == FPid; }));
  FPid = -1;
  // The peer got the reply to its request (it was run as a request) and the
  // proxy request went on waiting: it did not take the peer's request for
  // its reply, fail, and close the channel.
  ASSERT_TRUE(WIFEXITED(etat));
  EXPECT_EQ(WEXITSTATUS(etat), 0);
  EXPECT_FALSE(P().ErreurRecue("Échec de la récupération des proxies.")) << testing::PrintToString(P().Erreurs);
}
