#pragma once
// The local channel between processes of the machine, over Unix domain
// sockets in place of named pipes.
//   - Pipe names map to socket paths (CheminSocketTube): "\\.\pipe\" dropped,
//     "\" turned into "/", the rest under the sockets' root folder.
//   - Message mode is SOCK_SEQPACKET (one record, one message); byte mode is
//     SOCK_STREAM where every message goes behind an 8-byte frame header
//     (docs/formats/canal-local.md).
//   - An endpoint (IPointDAttacheCanauxCommunication) creates or opens the
//     socket and hands out one channel per connected peer; every peer is
//     checked with SO_PEERCRED against the endpoint's allow rule before
//     anything is read from it.
//   - TThreadCommunication does all socket I/O on one thread (epoll over the
//     sockets and an eventfd for requests); TServiceCommunication lives on
//     the main thread, starts and stops it, queues requests and delivers its
//     events in order to the subscribers (IAbonneServiceCommunication) from
//     the idle poll.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ServicesApplication.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

// A channel: a number given by the thread (never reused by it); -1 = none.
using TypeCanal = intptr_t;
inline constexpr TypeCanal kCanalAucun = -1;

// The multiplier of the byte-mode frame: header = length * multiplier.
inline constexpr uint32_t kMultiplicateurTrame = 0x9E3779B1u;
inline constexpr size_t kTailleEnteteTrameCanal = 8;

// The machine settings of the local channels (settings store, machine root,
// key "CanalLocal"); the sockets' root folder also from $KC_CANAUX_LOCAUX.
struct TReglagesCanauxLocaux {
  std::string DossierSockets = "/run/norvel";
  std::string GroupeAdministration = "kaleidochrone";
  uint32_t TailleMaxMessage = 16u * 1024 * 1024;
  int32_t NombreMaxCanaux = 32;
  // The settings of the machine, defaults where unset.
  static TReglagesCanauxLocaux Machine();
};

// The main loop's clock in milliseconds, modulo 2^32 (tick arithmetic).
uint32_t TicBoucle();

// The socket path of a pipe name under the root folder (no length check).
std::string CheminSocketTube(const std::string& nomTube, const std::string& dossierRacine);

// The 8-byte header of a byte-mode message of that length.
std::string EnteteTrame(uint32_t longueur);

// Takes the frames out of the bytes received on a byte-mode channel.
enum class TResultatTrame { Message, Attente, EnteteIncorrecte, TropLong };
// From tampon[position]: Message (message filled, position moved past it),
// Attente (more bytes needed), EnteteIncorrecte (not a multiple of the
// multiplier, or a quotient beyond 32 bits), TropLong (above tailleMax).
TResultatTrame ExtraireTrame(const std::string& tampon, size_t& position, std::string& message, uint32_t tailleMax);

// Who may be at the other end of a channel.
struct TRegleAcces {
  bool Root = true;
  std::vector<uid_t> Utilisateurs;
  std::optional<gid_t> Groupe;
  // True when uid is root (Root set), listed, or a member of the group
  // (its primary group gid, or a supplementary group of that user).
  bool Autorise(uid_t uid, gid_t gid) const;
  // Root, this process's user and the members of the group when it exists.
  static TRegleAcces ParDefaut(const std::string& groupe);
};

// The credentials of the process at the other end of a connected socket.
struct TIdentitePair {
  pid_t Pid = 0;
  uid_t Uid = 0;
  gid_t Gid = 0;
};
bool IdentitePair(int fd, TIdentitePair& identite);

struct IPointDAttacheCanauxCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6633BA11-4591-4C5F-B57F-59551E666192}");
  // Creates (server) or connects (client) the socket; 0 or an errno value.
  virtual int Ouvrir() = 0;
  virtual int Fermer() = 0;
  // A descriptor readable when a connection can be accepted; -1 when none.
  virtual int EvenementConnexion() = 0;
  virtual int ArreterEcoute() = 0;
  // The next connected peer's socket (non-blocking). EACCES with refus set
  // when the peer is not allowed (its socket already closed).
  virtual int AccepterConnexion(int& canal, std::string& refus) = 0;
  virtual int Deconnecter(int canal) = 0;
  virtual bool EstEnModeMessage() = 0;
  // True for the listening side (its channels are accepted).
  virtual bool EstServeur() = 0;
};

// The listening side. The folders it creates under the root are 0750, the
// socket 0660, both given to groupe when set.
Intf<IPointDAttacheCanauxCommunication> CreerPointDAttacheServeur(const std::string& nomTube, bool modeMessage,
                                                                  const TRegleAcces& regle,
                                                                  std::optional<gid_t> groupe,
                                                                  const TReglagesCanauxLocaux& reglages);
// The connecting side: one channel; the listening side is checked with regle.
Intf<IPointDAttacheCanauxCommunication> CreerPointDAttacheClient(const std::string& nomTube, bool modeMessage,
                                                                 const TRegleAcces& regle,
                                                                 const TReglagesCanauxLocaux& reglages);

struct IAbonneServiceCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{581B698A-882A-4299-B450-C270CD3C26DA}");
  virtual void SurDemarrage() = 0;
  virtual void SurOuvertureCanal(TypeCanal canal) = 0;
  virtual void SurFermetureCanal(TypeCanal canal) = 0;
  virtual void SurEnvoiDonnees(TypeCanal canal, int32_t numeroAppel) = 0;
  virtual void SurReceptionDonnees(TypeCanal canal, std::string& donnees) = 0;
  virtual void SurDiffusionParametre(TypeCanal canal, const Intf<IInterface>& parametre) = 0;
  virtual void SurTrace(const std::string& texte) = 0;
  virtual void SurErreur(TypeCanal canal, const std::string& texte) = 0;
  virtual void SurArret() = 0;
};

// A subscriber that ignores every event: subclasses override what they need.
class TAbonneServiceCommunication : public TImplemente<TObjetInterfacable, IAbonneServiceCommunication> {
 public:
  void SurDemarrage() override {}
  void SurOuvertureCanal(TypeCanal) override {}
  void SurFermetureCanal(TypeCanal) override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurReceptionDonnees(TypeCanal, std::string&) override {}
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}
  void SurTrace(const std::string&) override {}
  void SurErreur(TypeCanal, const std::string&) override {}
  void SurArret() override {}
};

// The waiter of a synchronous wait.
struct IParamAppelSynchroneServiceCommunication : IAbonneServiceCommunication {
  static constexpr TGUID IID = TGUID::Parse("{DBBFE09B-6F68-4875-A72D-0D3F5DFB05C4}");
  // Keeps the address of the caller's finished flag, set when done.
  virtual void DeclPtrAttenteTerminee(bool* termine) = 0;
  // Called once after the wait: raises the waiter's failure.
  virtual void AttenteTerminee() = 0;
};

enum TypeGenreParamServiceCommunication : uint8_t {
  gpDemarrage,
  gpOuvertureCanal,
  gpFermetureCanal,
  gpEnvoiDonnees,
  gpReceptionDonnees,
  gpDiffusionParametre,
  gpTrace,
  gpErreur,
  gpArret
};

struct TypeParamServiceCommunication {
  TypeGenreParamServiceCommunication Genre = gpTrace;
  TypeCanal Canal = kCanalAucun;
  std::string Donnees;
  int32_t NumeroAppel = 0;
  std::string StrMessage;
  Intf<IInterface> Parametre;
  bool AttendreFinEnvois = false;
};

class TThreadCommunication;

// The communication service of the main thread (an idle application service).
class TServiceCommunication : public TImplemente<TObjetInterfacable, IServiceNorvel> {
 public:
  TServiceCommunication(Intf<IPointDAttacheCanauxCommunication> pointDAttache,
                        const TReglagesCanauxLocaux& reglages);
  ~TServiceCommunication() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  bool EstActif() override;
  // Starts the thread and waits for its start (raising the errors it
  // reported), or stops it: sends finish for 3000 ms, then a forced stop.
  void SetActif(bool actif) override;
  // Delivers the thread's events; false when it delivered any (the loop
  // turns again before it waits).
  bool Executer() override;
  // Deactivates, unregisters from the application services and drops the
  // subscribers (the registry holds a reference until then).
  void Terminer();
  bool Entrer() override { return true; }
  void Sortir() override {}

  void DemarrerSansAttendre();
  // The bytes are taken over (emptied); dropped when inactive.
  void EnvoyerDonnees(TypeCanal canal, std::string& donnees, int32_t numeroAppel);
  void DiffuserParametre(TypeCanal canal, const Intf<IInterface>& parametre);
  void FermerCanal(TypeCanal canal, const std::string& raison);
  // 1, 2, ... 2147483647, then 1 again.
  int32_t NouveauNumeroAppel();
  // Runs the main loop until the waiter says finished, the thread ends, the
  // program ends (unless ignored) or dureeMaxMs passes on the loop's clock
  // (0: no limit); then calls the waiter's AttenteTerminee.
  void AttendreAppelSynchrone(const Intf<IParamAppelSynchroneServiceCommunication>& attente, uint32_t dureeMaxMs,
                              bool ignorerFinApplication);

  void Abonner(const Intf<IAbonneServiceCommunication>& abonne);
  void Desabonner(const Intf<IAbonneServiceCommunication>& abonne);

  // For tests: the last call number given.
  void SetDernierNumeroAppel(int32_t n) { FDernierNumeroAppel = n; }

 private:
  void Distribuer(TypeParamServiceCommunication& p);
  void Arreter(bool attendreFinEnvois);

  Intf<IPointDAttacheCanauxCommunication> FPointDAttache;
  TReglagesCanauxLocaux FReglages;
  std::unique_ptr<TThreadCommunication> FThread;
  std::vector<std::unique_ptr<TypeParamServiceCommunication>> FListeParam;
  std::vector<Intf<IAbonneServiceCommunication>> FAbonnes;
  int32_t FDernierNumeroAppel = 0;
  int32_t FCompteurReentrance = 0;
};

}  // namespace kc
