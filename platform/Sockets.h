#pragma once
// The sockets of the client-server protocol, on a main loop (TBouclePrincipale),
// in place of the class library's asynchronous sockets: every event runs on
// the loop's thread, from its io_context, and nothing here ever blocks.
//  - TSocketTcp: a TCP connection, opened by Connecter or handed out by a
//    TEcouteurTcp. Events: connected, disconnected (by the peer or an error),
//    bytes to read, room to write again (after a send that the socket did not
//    take whole), error. Sending takes what the socket accepts now and says
//    how much.
//  - TEcouteurTcp: a listening socket; each accepted connection is handed out.
//  - TSocketUdp: a datagram socket bound to a local port, broadcasts allowed;
//    each datagram received (at most 20482 bytes) comes with its sender.
// Addresses are IPv4 values as the sockets layer stores them (first octet in
// the lowest byte); ports are in host order. Error codes are errno values.
//
// An object may be destroyed from inside one of its own events: the handlers
// of the io_context keep the state they need, and an event is a copy of the
// callback, so nothing freed is touched afterwards. Closing or destroying
// fires no event.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kc::platform {

class TBouclePrincipale;

// What failed, in the terms of the class library's socket errors.
enum class TEvenementErreurSocket : uint8_t { General, Envoi, Reception, Connexion, Deconnexion, Acceptation, Recherche };

// An endpoint: stored IPv4 value and host-order port.
struct TPointIp {
  uint32_t Adresse = 0;
  uint16_t Port = 0;
  bool operator==(const TPointIp&) const = default;
};

struct TEvenementsSocketTcp {
  std::function<void()> Connexion;
  std::function<void()> Deconnexion;
  std::function<void()> Lecture;
  std::function<void()> Ecriture;
  std::function<void(TEvenementErreurSocket, int code)> Erreur;
  // Lecture takes the main thread's shared data back itself
  // (TPartageLectures::Retenir) before it touches what readers read: the
  // bytes may be received and decoded while readers run. The other events
  // always take it back first.
  bool LectureSansRetenue = false;
};

class TSocketTcp {
 public:
  explicit TSocketTcp(TBouclePrincipale& boucle);
  ~TSocketTcp();
  TSocketTcp(const TSocketTcp&) = delete;
  TSocketTcp& operator=(const TSocketTcp&) = delete;

  // Sets the events; on a connected socket the reading starts then.
  void DefinirEvenements(TEvenementsSocketTcp evenements);

  // Starts connecting to hote (a dotted IPv4 address, or a host name resolved
  // without blocking) on the port; the outcome comes as Connexion, or as
  // Erreur(Connexion, code) with the socket closed again (EHOSTUNREACH for a
  // name that does not resolve). Raises EErreurSystemeReseau only when no
  // socket can be opened.
  void Connecter(const std::string& hote, uint16_t port);
  // Closes the connection; no event.
  void Fermer();
  // Connecting or connected.
  bool Ouvert() const;
  bool Connecte() const;

  // Bytes waiting to be read.
  int64_t OctetsEnAttente();
  // Reads up to taille bytes without waiting: the count read, 0 when none
  // waits, -1 when the socket is not connected or fails.
  int64_t Recevoir(void* tampon, size_t taille);
  // Sends up to taille bytes without waiting: the count the socket took (0
  // when it takes nothing now); when it took less than offered, Ecriture
  // fires once it can take more. -1 when it is not connected or fails (the
  // reading side then sees the connection end).
  int64_t Envoyer(const void* donnees, size_t taille);

  TPointIp AdresseLocale() const;
  TPointIp AdresseDistante() const;

  struct TEtat;

 private:
  friend class TEcouteurTcp;
  explicit TSocketTcp(std::shared_ptr<TEtat> etat);
  std::shared_ptr<TEtat> F;
};

class TEcouteurTcp {
 public:
  explicit TEcouteurTcp(TBouclePrincipale& boucle);
  ~TEcouteurTcp();
  TEcouteurTcp(const TEcouteurTcp&) = delete;
  TEcouteurTcp& operator=(const TEcouteurTcp&) = delete;

  // Binds to the address and port (0: a free port the system chooses) and
  // listens; raises EErreurSystemeReseau. Connections are accepted on the
  // loop and handed to SurConnexionEntrante, connected, their events unset.
  void Ecouter(uint32_t adresse, uint16_t port);
  void Fermer();
  bool Ouvert() const;
  // The bound port (0 when closed).
  uint16_t Port() const;

  void DefinirSurConnexionEntrante(std::function<void(std::unique_ptr<TSocketTcp>)> surConnexion);

  struct TEtat;

 private:
  std::shared_ptr<TEtat> F;
};

class TSocketUdp {
 public:
  // The largest datagram read; a larger one is dropped.
  static constexpr size_t kTailleMaxDatagramme = 20482;

  explicit TSocketUdp(TBouclePrincipale& boucle);
  ~TSocketUdp();
  TSocketUdp(const TSocketUdp&) = delete;
  TSocketUdp& operator=(const TSocketUdp&) = delete;

  // Opens an IPv4 datagram socket, allows broadcasts on it and binds it to
  // the address (0: any local address) and port (0: a free port); 0, or the
  // errno of the step that failed (the socket is closed again).
  int Ouvrir(uint32_t adresse, uint16_t port);
  void Fermer();
  bool Ouvert() const;
  uint16_t PortLocal() const;

  // Sends one datagram; 0 or the errno.
  int EnvoyerVers(const TPointIp& destination, const void* donnees, size_t taille);

  // Each datagram received, with its sender; empty ones and those larger
  // than kTailleMaxDatagramme are dropped. Datagrams are read one per event.
  void DefinirSurDatagramme(std::function<void(const uint8_t*, size_t, const TPointIp&)> surDatagramme);

  struct TEtat;

 private:
  std::shared_ptr<TEtat> F;
};

}  // namespace kc::platform
