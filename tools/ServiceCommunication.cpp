/*
 * Carries messages between the channels' sockets and the main loop. A dedicated thread does the
 * socket work; it and the service exchange parameter records through two lists under one mutex.
 * Requests enter with Demander, which wakes the thread through an eventfd; events return with
 * Poster, which wakes the main loop, whose idle processing runs Executer to hand them to the
 * subscribers. Activation and deactivation turn that loop until the thread's start or stop event
 * is delivered. The stop event is the last one the thread posts, and its delivery joins and
 * destroys the thread.
 */
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <cstdio>
#include <thread>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "tools/CanalLocal.h"

namespace kc {

namespace {

std::string MessageSysteme(int e) {
  char tampon[256];
  // The GNU strerror_r returns the text, which need not lie in tampon; hence the returned pointer
  // is read and not the buffer.
  return std::string(::strerror_r(e, tampon, sizeof tampon));
}

std::string TexteCode(const std::string& format, int e) {
  return Format(format, {static_cast<unsigned>(e), MessageSysteme(e)});
}

constexpr size_t kTailleLecture = 65536;

}  // namespace

// All socket I/O of one endpoint's channels, on a thread of its own.
class TThreadCommunication {
 public:
  TThreadCommunication(Intf<IPointDAttacheCanauxCommunication> pointDAttache, const TReglagesCanauxLocaux& reglages)
      : FPointDAttache(std::move(pointDAttache)),
        FEnModeMessage(FPointDAttache->EstEnModeMessage()),
        FTailleMax(reglages.TailleMaxMessage),
        FMaxCanaux(reglages.NombreMaxCanaux) {
    FEvenementService = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    // Started last, since Execute uses both descriptors from its own thread as soon as it runs.
    FThread = std::thread([this] { Execute(); });
  }
  ~TThreadCommunication() {
    // Joining does not ask the thread to stop: a gpArret request must have been queued, or the
    // thread be ending by itself, otherwise this waits without end. The descriptors are closed
    // afterwards because the thread uses them until it returns.
    if (FThread.joinable()) FThread.join();
    if (FEvenementService >= 0) ::close(FEvenementService);
    if (FEpoll >= 0) ::close(FEpoll);
  }
  void Attendre() {
    if (FThread.joinable()) FThread.join();
  }

  void Demander(std::unique_ptr<TypeParamServiceCommunication> p) {
    {
      std::lock_guard<std::mutex> l(FSectionCritique);
      FListeParamDeService.push_back(std::move(p));
    }
    // Written after the request is in the list, so the thread finds it on waking. Several writes
    // add up in the eventfd and one read consumes them, which suffices because TraiterDemandes
    // takes the whole list.
    uint64_t un = 1;
    (void)!::write(FEvenementService, &un, sizeof un);
  }
  void RecupererParamPourService(std::vector<std::unique_ptr<TypeParamServiceCommunication>>& liste) {
    std::lock_guard<std::mutex> l(FSectionCritique);
    // Appended behind what the list still holds, so events left by an interrupted or outer
    // delivery keep their place in front.
    for (auto& p : FListeParamPourService) liste.push_back(std::move(p));
    FListeParamPourService.clear();
  }

 private:
  struct TEcriture {
    std::string Donnees;
    // Bytes of Donnees already taken by send; the next attempt starts from there.
    size_t Envoye = 0;
    int32_t NumeroAppel = 0;
  };
  struct TCanal {
    int Fd = -1;
    // Stream mode only: bytes received that do not yet make up a whole frame.
    std::string Lu;
    std::deque<TEcriture> Ecritures;
    // Set by a stop that lets pending writes finish; Ecrire closes the channel once its queue is
    // empty.
    bool FermerApresEnvois = false;
  };

  void Poster(TypeGenreParamServiceCommunication genre, TypeCanal canal, std::string message = {},
              std::string donnees = {}, int32_t numero = 0, Intf<IInterface> parametre = nullptr) {
    auto p = std::make_unique<TypeParamServiceCommunication>();
    p->Genre = genre;
    p->Canal = canal;
    p->StrMessage = std::move(message);
    p->Donnees = std::move(donnees);
    p->NumeroAppel = numero;
    p->Parametre = std::move(parametre);
    {
      std::lock_guard<std::mutex> l(FSectionCritique);
      FListeParamPourService.push_back(std::move(p));
    }
    // Wakes the main loop: its idle processing polls the service.
    platform::TBouclePrincipale::Instance().Poster([] {});
  }

  void Surveiller(int fd, uint64_t cle, uint32_t evenements, int operation) {
    epoll_event e{};
    e.events = evenements;
    // Comes back with the event. As it is a number and not a pointer, Boucle can look the channel
    // up and find that it has gone.
    e.data.u64 = cle;
    ::epoll_ctl(FEpoll, operation, fd, &e);
  }

  static constexpr uint64_t kCleService = 0;
  static constexpr uint64_t kCleConnexion = 1;
  // Channel keys are their numbers shifted past the two fixed keys.
  static uint64_t CleCanal(TypeCanal c) { return static_cast<uint64_t>(c) + 1; }

  // Body of the thread. A failed opening posts gpErreur and then gpArret with no gpDemarrage
  // between them, which is how an activation learns that it failed. gpArret has to stay the last
  // event posted, because Distribuer joins the thread when it delivers it.
  void Execute() {
    Poster(gpTrace, kCanalAucun, rs::CanalLocal_RS_ThreadDemarre());
    try {
      int e = FPointDAttache->Ouvrir();
      if (e != 0) {
        Poster(gpErreur, kCanalAucun, TexteCode(rs::CanalLocal_RS_CommunicationImpossible(), e));
      } else {
        Poster(gpDemarrage, kCanalAucun);
        try {
          Boucle();
        } catch (...) {
          // An exception of the loop must still close the channels and the endpoint; the outer
          // handler reports it after their closing events.
          Terminer();
          throw;
        }
        Terminer();
      }
    } catch (const Exception& ex) {
      Poster(gpErreur, kCanalAucun, ex.what());
    } catch (const std::exception& ex) {
      Poster(gpErreur, kCanalAucun, ex.what());
    }
    Poster(gpArret, kCanalAucun);
  }

  // Deconnecter is called with false so that it erases the channel at once; with true, a channel
  // with pending writes would stay in the map and this loop would not end.
  void Terminer() {
    while (!FCanaux.empty()) Deconnecter(FCanaux.rbegin()->first, false);
    if (FConnexionSurveillee >= 0) {
      ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, FConnexionSurveillee, nullptr);
      FConnexionSurveillee = -1;
    }
    if (int e = FPointDAttache->Fermer()) Poster(gpErreur, kCanalAucun, TexteCode(rs::CanalLocal_RS_FinIncorrecte(), e));
  }

  void Boucle() {
    Surveiller(FEvenementService, kCleService, EPOLLIN, EPOLL_CTL_ADD);
    epoll_event evenements[64];
    for (;;) {
      // Asked again on each turn because the endpoint's descriptor may change or become negative,
      // for instance once listening has stopped. The epoll set is touched only when the value
      // differs from the watched one.
      int c = FPointDAttache->EvenementConnexion();
      if (c != FConnexionSurveillee) {
        if (FConnexionSurveillee >= 0) ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, FConnexionSurveillee, nullptr);
        FConnexionSurveillee = c;
        if (c >= 0) Surveiller(c, kCleConnexion, EPOLLIN, EPOLL_CTL_ADD);
      }
      // The normal way out: no channel left and no connection descriptor. After a stop that waits
      // for the sends, a channel still writing keeps the loop turning until its queue is empty.
      if (FCanaux.empty() && c < 0) break;
      int n = ::epoll_wait(FEpoll, evenements, 64, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Exception(TexteCode(rs::CanalLocal_RS_ErreurInterne(), errno));
      }
      for (int i = 0; i < n; ++i) {
        uint64_t cle = evenements[i].data.u64;
        if (cle == kCleService) {
          TraiterDemandes();
        } else if (cle == kCleConnexion) {
          if (FConnexionSurveillee >= 0) Accepter();
        } else {
          TypeCanal canal = static_cast<TypeCanal>(cle - 1);
          if (!FCanaux.count(canal)) continue;  // closed by an earlier event of this batch
          if (evenements[i].events & EPOLLOUT) Ecrire(canal);
          // Checked again because Ecrire may just have closed the channel. epoll reports EPOLLHUP
          // and EPOLLERR without being asked; reading then meets the end or the error and closes
          // the channel.
          if (FCanaux.count(canal) && (evenements[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) Lire(canal);
        }
      }
    }
  }

  void TraiterDemandes() {
    // The counter is read before the list is taken. A request queued after the swap then leaves
    // the counter non-zero and wakes the loop again; in the opposite order its wake-up could be
    // consumed while it stayed in the list.
    uint64_t v;
    (void)!::read(FEvenementService, &v, sizeof v);
    std::vector<std::unique_ptr<TypeParamServiceCommunication>> liste;
    {
      std::lock_guard<std::mutex> l(FSectionCritique);
      // Taken out in one swap so that the requests are handled without the lock: Poster locks the
      // same mutex, which is not recursive.
      liste.swap(FListeParamDeService);
    }
    for (auto& p : liste) {
      switch (p->Genre) {
        case gpEnvoiDonnees:
          DemarrerEcriture(p->Canal, std::move(p->Donnees), p->NumeroAppel);
          break;
        case gpFermetureCanal:
          // The reason is posted ahead of the closing event that Deconnecter posts, so subscribers
          // learn why before they see the channel close. A channel already gone gets neither.
          if (FCanaux.count(p->Canal)) {
            Poster(gpErreur, p->Canal, p->StrMessage);
            Deconnecter(p->Canal, false);
          }
          break;
        case gpDiffusionParametre:
          // Sent back as an event, it takes its place behind what the thread has already posted,
          // so subscribers receive it after the earlier events of the channel.
          Poster(gpDiffusionParametre, p->Canal, {}, {}, 0, p->Parametre);
          break;
        case gpArret:
          Arreter(p->AttendreFinEnvois);
          break;
        default:
          break;
      }
    }
  }

  void Arreter(bool attendreFinEnvois) {
    FPointDAttache->ArreterEcoute();
    // The numbers are copied because Deconnecter erases from FCanaux while this runs. With
    // attendreFinEnvois, channels that still have writes are only marked; a later stop request
    // without it closes them at once.
    std::vector<TypeCanal> canaux;
    for (auto& [c, _] : FCanaux) canaux.push_back(c);
    for (auto it = canaux.rbegin(); it != canaux.rend(); ++it) Deconnecter(*it, attendreFinEnvois);
  }

  void Accepter() {
    int fd = -1;
    std::string refus;
    int e = FPointDAttache->AccepterConnexion(fd, refus);
    // A peer turned away by the endpoint is reported with its process and user numbers; no channel
    // is opened and listening goes on.
    if (e == EACCES && !refus.empty()) {
      Poster(gpErreur, kCanalAucun, TextePairRefuse(refus));
      return;
    }
    if (e != 0) {
      // These two codes mean that no connection is waiting any more, which is not worth an error
      // event.
      if (e != EAGAIN && e != EWOULDBLOCK)
        Poster(gpErreur, kCanalAucun, TexteCode(rs::CanalLocal_RS_ErreurConnexion(), e));
      return;
    }
    // Counts the channels open now. With a limit of 10 and 10 open, the next connection is
    // accepted and closed at once, without a channel number or an opening event.
    if (static_cast<int32_t>(FCanaux.size()) >= FMaxCanaux) {
      FPointDAttache->Deconnecter(fd);
      Poster(gpErreur, kCanalAucun, Format(rs::CanalLocal_RS_TropDeCanaux_D(), {FMaxCanaux}));
      return;
    }
    // The counter only moves forward while the thread lives, so a late request for a closed
    // channel does not reach a newer one. It starts again with a new thread.
    TypeCanal canal = ++FDernierCanal;
    FCanaux[canal].Fd = fd;
    Poster(gpOuvertureCanal, canal);
    Surveiller(fd, CleCanal(canal), EPOLLIN, EPOLL_CTL_ADD);
  }

  static std::string TextePairRefuse(const std::string& refus) {
    // refus: "pid P uid U"
    long pid = 0, uid = 0;
    std::sscanf(refus.c_str(), "pid %ld uid %ld", &pid, &uid);
    return Format(rs::CanalLocal_RS_PairRefuse_DD(), {static_cast<int>(pid), static_cast<int>(uid)});
  }

  void MajSurveillance(TypeCanal canal) {
    TCanal& c = FCanaux[canal];
    // EPOLLOUT is requested only while writes are queued. epoll is level-triggered here, so a
    // socket with free room would otherwise make epoll_wait return again and again with nothing to
    // send.
    Surveiller(c.Fd, CleCanal(canal), EPOLLIN | (c.Ecritures.empty() ? 0u : static_cast<uint32_t>(EPOLLOUT)),
               EPOLL_CTL_MOD);
  }

  void DemarrerEcriture(TypeCanal canal, std::string donnees, int32_t numero) {
    auto it = FCanaux.find(canal);
    if (it == FCanaux.end()) return;  // the channel is already gone
    // An oversized message is reported and dropped while the channel stays open; on the receiving
    // side the same excess closes it.
    if (donnees.size() > FTailleMax) {
      Poster(gpErreur, canal, rs::CanalLocal_RS_NombreOctetsIncorrect());
      return;
    }
    TEcriture w;
    // A stream has no message boundaries, so a frame header goes in front of the bytes; in message
    // mode the socket keeps the records apart.
    if (!FEnModeMessage) w.Donnees = EnteteTrame(static_cast<uint32_t>(donnees.size()));
    w.Donnees += donnees;
    w.NumeroAppel = numero;
    // Looked at before the push: a non-empty queue already waits for EPOLLOUT, and the new message
    // must go out after those in front of it.
    bool vide = it->second.Ecritures.empty();
    it->second.Ecritures.push_back(std::move(w));
    if (vide) Ecrire(canal);
  }

  // Sends from the front of the queue until it is empty or the socket takes no more. If send
  // accepts 60,000 bytes of 100,000, Envoye becomes 60,000 and the next attempt offers the
  // remaining 40,000.
  void Ecrire(TypeCanal canal) {
    for (;;) {
      auto it = FCanaux.find(canal);
      if (it == FCanaux.end()) return;
      TCanal& c = it->second;
      if (c.Ecritures.empty()) {
        if (c.FermerApresEnvois) {
          Deconnecter(canal, false);
          return;
        }
        MajSurveillance(canal);
        return;
      }
      TEcriture& w = c.Ecritures.front();
      // MSG_NOSIGNAL makes a write to a closed peer return EPIPE; without it SIGPIPE would end the
      // process by default.
      ssize_t n = ::send(c.Fd, w.Donnees.data() + w.Envoye, w.Donnees.size() - w.Envoye, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          MajSurveillance(canal);
          return;
        }
        if (errno == EINTR) continue;
        int e = errno;
        // EPIPE and ECONNRESET only mean that the peer has left, so the closing event alone is
        // posted for them.
        if (e != EPIPE && e != ECONNRESET) Poster(gpErreur, canal, TexteCode(rs::CanalLocal_RS_ErreurEcriture(), e));
        Deconnecter(canal, false);
        return;
      }
      w.Envoye += static_cast<size_t>(n);
      if (w.Envoye < w.Donnees.size()) continue;
      int32_t numero = w.NumeroAppel;
      c.Ecritures.pop_front();
      // Tells that the system has taken the whole message, not that the peer has read it. The
      // number 0 marks a send nobody follows; NouveauNumeroAppel does not give it out.
      if (numero != 0) Poster(gpEnvoiDonnees, canal, {}, {}, numero);
    }
  }

  // A failed recv: nothing to read for now, or the channel ends (a reset by
  // the peer is its close; other errors are reported).
  void EchecLecture(TypeCanal canal, int e) {
    if (e == EAGAIN || e == EWOULDBLOCK) return;
    if (e != ECONNRESET) Poster(gpErreur, canal, TexteCode(rs::CanalLocal_RS_ErreurLecture(), e));
    Deconnecter(canal, false);
  }

  void Lire(TypeCanal canal) {
    for (;;) {
      auto it = FCanaux.find(canal);
      if (it == FCanaux.end()) return;
      TCanal& c = it->second;
      if (FEnModeMessage) {
        // The size of the next record first, so that it is read whole.
        char rien;
        // MSG_PEEK leaves the record in the queue, and MSG_TRUNC returns its real length although
        // the buffer offers no room.
        ssize_t taille = ::recv(c.Fd, &rien, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (taille < 0) {
          if (errno == EINTR) continue;
          EchecLecture(canal, errno);
          return;
        }
        if (taille == 0) {
          // The peer closed (or sent an empty record, which carries nothing).
          char b;
          ssize_t r = ::recv(c.Fd, &b, 1, MSG_DONTWAIT);
          if (r == 0) {
            Deconnecter(canal, false);
            return;
          }
          if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
          continue;
        }
        // Compared before the buffer is allocated, so the limit also bounds the memory one record
        // can claim.
        if (static_cast<uint64_t>(taille) > FTailleMax) {
          Poster(gpErreur, canal, rs::CanalLocal_RS_NombreOctetsIncorrect());
          Deconnecter(canal, false);
          return;
        }
        std::string message(static_cast<size_t>(taille), '\0');
        ssize_t r = ::recv(c.Fd, message.data(), message.size(), MSG_DONTWAIT);
        if (r < 0) {
          if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
          Deconnecter(canal, false);
          return;
        }
        message.resize(static_cast<size_t>(r));
        Poster(gpReceptionDonnees, canal, {}, std::move(message));
        continue;
      }
      char tampon[kTailleLecture];
      ssize_t r = ::recv(c.Fd, tampon, sizeof tampon, MSG_DONTWAIT);
      if (r < 0) {
        if (errno == EINTR) continue;
        EchecLecture(canal, errno);
        return;
      }
      if (r == 0) {
        Deconnecter(canal, false);
        return;
      }
      c.Lu.append(tampon, static_cast<size_t>(r));
      // One read may hold several frames or part of one. With two whole frames and the start of a
      // third, two events are posted and the erase below keeps the start of the third for the next
      // read.
      size_t position = 0;
      for (;;) {
        std::string message;
        TResultatTrame t = ExtraireTrame(c.Lu, position, message, FTailleMax);
        if (t == TResultatTrame::Message) {
          Poster(gpReceptionDonnees, canal, {}, std::move(message));
          continue;
        }
        if (t == TResultatTrame::Attente) break;
        Poster(gpErreur, canal,
               t == TResultatTrame::TropLong ? rs::CanalLocal_RS_NombreOctetsIncorrect()
                                             : rs::CanalLocal_RS_EnteteIncorrecte());
        Deconnecter(canal, false);
        // Deconnecter has erased the entry that c refers to, so nothing may touch c from here on.
        return;
      }
      c.Lu.erase(0, position);
    }
  }

  void Deconnecter(TypeCanal canal, bool attendreFinEnvois) {
    auto it = FCanaux.find(canal);
    if (it == FCanaux.end()) return;
    // Only marks the channel. Ecrire comes back with false after the last write, and the closing
    // event is posted then.
    if (attendreFinEnvois && !it->second.Ecritures.empty()) {
      it->second.FermerApresEnvois = true;
      return;
    }
    Poster(gpFermetureCanal, canal);
    ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, it->second.Fd, nullptr);
    // Copied before the erase destroys the entry. The descriptor leaves the epoll set before the
    // endpoint closes it, and a closing error is posted after the closing event.
    int fd = it->second.Fd;
    FCanaux.erase(it);
    if (int e = FPointDAttache->Deconnecter(fd)) Poster(gpErreur, canal, TexteCode(rs::CanalLocal_RS_ErreurDeconnexion(), e));
  }

  Intf<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEnModeMessage;
  uint32_t FTailleMax;
  int32_t FMaxCanaux;
  int FEvenementService = -1;
  int FEpoll = -1;
  // The connection descriptor now in the epoll set, -1 when there is none.
  int FConnexionSurveillee = -1;
  TypeCanal FDernierCanal = 0;
  // Used by the thread alone, hence without the lock.
  std::map<TypeCanal, TCanal> FCanaux;
  // Guards the two lists below, the only data both threads change.
  std::mutex FSectionCritique;
  // Requests from the service to the thread.
  std::vector<std::unique_ptr<TypeParamServiceCommunication>> FListeParamDeService;
  // Events from the thread to the service, in the order they happened.
  std::vector<std::unique_ptr<TypeParamServiceCommunication>> FListeParamPourService;
  std::thread FThread;
};

namespace {

// The waiter of an activation or a deactivation.
class TParamAppelSynchroneActivation
    : public TImplemente<TAbonneServiceCommunication, IParamAppelSynchroneServiceCommunication> {
 public:
  // An activation ends at the start event or, when the opening fails, at the stop event; a
  // deactivation ends only at the stop event.
  explicit TParamAppelSynchroneActivation(bool activation) : FActivation(activation) {}
  void SurDemarrage() override {
    if (FActivation) Terminer();
  }
  void SurArret() override { Terminer(); }
  void SurErreur(TypeCanal, const std::string& texte) override {
    // Errors are collected for an activation, and only until it has ended. Those met while closing
    // reach the other subscribers but do not make SetActif(false) raise.
    if (!FActivation || FFini) return;
    if (!FErreurs.empty()) FErreurs += "\r\n";
    FErreurs += texte;
  }
  void DeclPtrAttenteTerminee(bool* termine) override { FTermine = termine; }
  void AttenteTerminee() override {
    // Raised here, in the caller of the wait, and not from SurErreur, where it would break off the
    // delivery to the other subscribers.
    if (!FErreurs.empty()) throw Exception(FErreurs);
  }
  // Interfaces inherited from the subscriber's base.
  void SurOuvertureCanal(TypeCanal) override {}
  void SurFermetureCanal(TypeCanal) override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurReceptionDonnees(TypeCanal, std::string&) override {}
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}
  void SurTrace(const std::string&) override {}

 private:
  void Terminer() {
    FFini = true;
    if (FTermine) *FTermine = true;
    // The pointer addresses a local variable of AttendreAppelSynchrone. A started service later
    // sends a stop event as well, which must not write through it again.
    FTermine = nullptr;
  }
  bool FActivation;
  bool FFini = false;
  bool* FTermine = nullptr;
  std::string FErreurs;
};

}  // namespace

// Milliseconds of the loop's clock cut to 32 bits, which wrap after about 49.7 days: compare two
// values by their unsigned difference, not by order.
uint32_t TicBoucle() {
  auto t = platform::TBouclePrincipale::Instance().Maintenant().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
}

TServiceCommunication::TServiceCommunication(Intf<IPointDAttacheCanauxCommunication> pointDAttache,
                                             const TReglagesCanauxLocaux& reglages)
    : FPointDAttache(std::move(pointDAttache)), FReglages(reglages) {}

// Defined here, where TThreadCommunication is a complete type, as destroying FThread requires.
TServiceCommunication::~TServiceCommunication() = default;

void TServiceCommunication::AfterConstruction() {
  TImplemente::AfterConstruction();
  // Registered without activation: for the registry this service is active
  // (polled) exactly while its thread exists.
  TServicesApplication::Ajouter(Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(this)), dsiIdle, psiIndifferent,
                                false);
}

void TServiceCommunication::BeforeDestruction() {
  // Last resort: the thread is stopped without delivering its events.
  if (FThread) {
    auto p = std::make_unique<TypeParamServiceCommunication>();
    p->Genre = gpArret;
    FThread->Demander(std::move(p));
    FThread->Attendre();
    FThread.reset();
  }
  TImplemente::BeforeDestruction();
}

// A failed deactivation is swallowed so that the service still leaves the registry and drops its
// subscribers. They go last because they must still receive the closing events; garde keeps the
// object alive while those references disappear.
void TServiceCommunication::Terminer() {
  Intf<IServiceNorvel> garde(static_cast<IServiceNorvel*>(this));
  try {
    SetActif(false);
  } catch (...) {
  }
  TServicesApplication::Enlever(garde);
  FAbonnes.clear();
}

// Stays true after a failed opening too, until the stop event is delivered and the thread object
// destroyed.
bool TServiceCommunication::EstActif() { return FThread != nullptr; }

// Returns before the endpoint is open; a failure arrives later through SurErreur, followed by
// SurArret.
void TServiceCommunication::DemarrerSansAttendre() {
  if (!FThread) FThread = std::make_unique<TThreadCommunication>(FPointDAttache, FReglages);
}

// The waiter subscribes before the start or stop is requested, so it cannot miss the event that
// ends its wait, and it is removed on both ways out. An activation waits without a time limit and
// raises the errors collected. A deactivation gives pending writes 3000 ms, then closes the
// remaining channels at once and waits for the thread to end.
void TServiceCommunication::SetActif(bool actif) {
  if (actif == EstActif()) return;
  Intf<IParamAppelSynchroneServiceCommunication> attente =
      NouvelleInterface<IParamAppelSynchroneServiceCommunication, TParamAppelSynchroneActivation>(actif);
  Intf<IAbonneServiceCommunication> abonne(static_cast<IAbonneServiceCommunication*>(attente.get()));
  Abonner(abonne);
  try {
    if (actif) {
      DemarrerSansAttendre();
      AttendreAppelSynchrone(attente, 0, false);
    } else {
      Arreter(true);
      // An exception coming out of the loop, for instance from another subscriber, must not
      // prevent the forced stop below.
      try {
        AttendreAppelSynchrone(attente, 3000, true);
      } catch (...) {
      }
      if (FThread) {
        Arreter(false);
        AttendreAppelSynchrone(attente, 0, true);
      }
    }
  } catch (...) {
    Desabonner(abonne);
    throw;
  }
  Desabonner(abonne);
}

void TServiceCommunication::Arreter(bool attendreFinEnvois) {
  if (!FThread) return;
  auto p = std::make_unique<TypeParamServiceCommunication>();
  p->Genre = gpArret;
  p->AttendreFinEnvois = attendreFinEnvois;
  FThread->Demander(std::move(p));
}

void TServiceCommunication::EnvoyerDonnees(TypeCanal canal, std::string& donnees, int32_t numeroAppel) {
  auto p = std::make_unique<TypeParamServiceCommunication>();
  p->Genre = gpEnvoiDonnees;
  p->Canal = canal;
  p->Donnees = std::move(donnees);
  // A moved-from string has unspecified contents; clearing it gives the caller an empty one in
  // every case, even when no thread is there and the message is dropped.
  donnees.clear();
  p->NumeroAppel = numeroAppel;
  if (FThread) FThread->Demander(std::move(p));
}

void TServiceCommunication::DiffuserParametre(TypeCanal canal, const Intf<IInterface>& parametre) {
  // With no thread to pass it through, the parameter is delivered at once, inside this call.
  if (!FThread) {
    auto abonnes = FAbonnes;
    for (auto& a : abonnes) a->SurDiffusionParametre(canal, parametre);
    return;
  }
  auto p = std::make_unique<TypeParamServiceCommunication>();
  p->Genre = gpDiffusionParametre;
  p->Canal = canal;
  p->Parametre = parametre;
  FThread->Demander(std::move(p));
}

void TServiceCommunication::FermerCanal(TypeCanal canal, const std::string& raison) {
  if (!FThread) return;
  auto p = std::make_unique<TypeParamServiceCommunication>();
  p->Genre = gpFermetureCanal;
  p->Canal = canal;
  p->StrMessage = raison;
  FThread->Demander(std::move(p));
}

int32_t TServiceCommunication::NouveauNumeroAppel() {
  // Runs 1, 2, and so on up to INT32_MAX, then 1 again; testing before adding avoids a signed
  // overflow.
  FDernierNumeroAppel = FDernierNumeroAppel >= INT32_MAX || FDernierNumeroAppel < 0 ? 1 : FDernierNumeroAppel + 1;
  return FDernierNumeroAppel;
}

// Subscribing twice has no effect, so a subscriber gets an event once. Events are delivered in the
// order of subscription.
void TServiceCommunication::Abonner(const Intf<IAbonneServiceCommunication>& abonne) {
  for (auto& a : FAbonnes)
    if (a.get() == abonne.get()) return;
  FAbonnes.push_back(abonne);
}

void TServiceCommunication::Desabonner(const Intf<IAbonneServiceCommunication>& abonne) {
  for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it)
    if (it->get() == abonne.get()) {
      FAbonnes.erase(it);
      return;
    }
}

// Delivers the waiting events on the main loop. A subscriber may itself wait synchronously and so
// re-enter this method; the inner call then continues with the same list, in order. When a
// delivery raises, the events behind it stay listed for the next call.
bool TServiceCommunication::Executer() {
  // Keeps the object alive if a subscriber releases the last reference to it during delivery.
  Intf<IServiceNorvel> garde(static_cast<IServiceNorvel*>(this));
  if (FCompteurReentrance != 0 && !FListeParam.empty()) {
    std::string t = rs::CanalLocal_RS_Reentrance() + std::to_string(FCompteurReentrance);
    auto abonnes = FAbonnes;
    for (auto& a : abonnes) a->SurTrace(t);
  }
  if (FThread) FThread->RecupererParamPourService(FListeParam);
  // An event delivered may change what the loop's caller watches (the end of
  // the thread above all): the loop then turns once more instead of waiting
  // for a message that may never come.
  const bool distribue = !FListeParam.empty();
  ++FCompteurReentrance;
  try {
    while (!FListeParam.empty()) {
      std::unique_ptr<TypeParamServiceCommunication> p = std::move(FListeParam.front());
      // Removed before it is delivered, so a nested call does not deliver it a second time.
      FListeParam.erase(FListeParam.begin());
      Distribuer(*p);
    }
  } catch (...) {
    --FCompteurReentrance;
    throw;
  }
  --FCompteurReentrance;
  return !distribue;
}

void TServiceCommunication::Distribuer(TypeParamServiceCommunication& p) {
  // A copy, so that a subscriber may subscribe or unsubscribe during delivery; one removed
  // meanwhile still gets the event in progress.
  auto abonnes = FAbonnes;
  switch (p.Genre) {
    case gpArret:
      // The thread is joined and destroyed before the subscribers hear of the stop, so that
      // EstActif() is already false in SurArret. The join is short, as this was the thread's last
      // event.
      if (FThread) {
        FThread->Attendre();
        FThread.reset();
      }
      for (auto& a : abonnes) a->SurArret();
      return;
    default:
      break;
  }
  for (size_t i = 0; i < abonnes.size(); ++i) {
    auto& a = abonnes[i];
    switch (p.Genre) {
      case gpDemarrage: a->SurDemarrage(); break;
      case gpOuvertureCanal: a->SurOuvertureCanal(p.Canal); break;
      case gpFermetureCanal: a->SurFermetureCanal(p.Canal); break;
      case gpEnvoiDonnees: a->SurEnvoiDonnees(p.Canal, p.NumeroAppel); break;
      case gpReceptionDonnees: {
        // Each subscriber gets its own bytes; the last takes the event's.
        std::string d = i + 1 < abonnes.size() ? p.Donnees : std::move(p.Donnees);
        a->SurReceptionDonnees(p.Canal, d);
        break;
      }
      case gpDiffusionParametre: a->SurDiffusionParametre(p.Canal, p.Parametre); break;
      case gpTrace: a->SurTrace(p.StrMessage); break;
      case gpErreur: a->SurErreur(p.Canal, p.StrMessage); break;
      default: break;
    }
  }
}

// Turns the main loop until the waiter signals its end, the thread is gone, the limit has passed
// or, unless ignored, the application ends. AttenteTerminee follows in each of these cases and may
// raise; a caller that must tell them apart has to look at the waiter or at EstActif().
void TServiceCommunication::AttendreAppelSynchrone(const Intf<IParamAppelSynchroneServiceCommunication>& attente,
                                                   uint32_t dureeMaxMs, bool ignorerFinApplication) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  bool termine = false;
  // Handed over before the loop turns, since the events that set it are delivered from inside the
  // loop.
  attente->DeclPtrAttenteTerminee(&termine);
  uint32_t debut = TicBoucle();
  // A timer wakes the loop when the limit falls due.
  uint64_t minuterie = 0;
  if (dureeMaxMs != 0)
    minuterie = boucle.AjouterMinuterie(std::chrono::milliseconds(dureeMaxMs) + std::chrono::milliseconds(1), [] {},
                                        false);
  while (!termine && FThread) {
    if (!ignorerFinApplication && boucle.Termine()) break;
    // The unsigned difference stays right when the counter wraps: from 4294967290 to 10 it gives
    // 16.
    if (dureeMaxMs != 0 && static_cast<uint32_t>(TicBoucle() - debut) > dureeMaxMs) break;
    // One message, or the idle processing (which delivers this service's
    // events); the loop sleeps only when that left the wait unfinished.
    if (boucle.TraiterUnMessage()) continue;
    // The idle services include this one, registered under dsiIdle, so Executer runs from here. It
    // returns false after delivering something, to ask for another turn.
    bool oisif = boucle.SurInactivite ? boucle.SurInactivite() : TServicesApplication::Invoquer(dsiIdle);
    if (termine || !FThread) break;
    if (oisif) boucle.AttendreMessage();
  }
  if (minuterie) boucle.SupprimerMinuterie(minuterie);
  attente->AttenteTerminee();
}

}  // namespace kc
