/*
 * Opens Unix domain sockets for both ends of a local channel and turns byte streams into messages.
 * The factories only store a path, mode and rule; the system is touched from Ouvrir on. The server
 * side then listens and yields one descriptor per AccepterConnexion, while the client side
 * connects in Ouvrir and hands over its single descriptor once. Both sides read the peer's
 * credentials and apply the access rule before giving a descriptor out, and from then on the
 * caller closes it, through Deconnecter. Results are 0 or an errno value.
 */
#include "tools/CanalLocal.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Environnement.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

int CreerDossiers(const std::string& chemin, std::optional<gid_t> groupe) {
  // Every missing folder of the socket's path, 0750 and given to the group.
  size_t pos = 1;
  // The search starts after the leading slash and stops at the last one, so the final component,
  // the socket itself, is not created. For "/run/norvel/a" the folders tried are "/run" and
  // "/run/norvel".
  while ((pos = chemin.find('/', pos)) != std::string::npos) {
    std::string d = chemin.substr(0, pos);
    ++pos;
    if (::mkdir(d.c_str(), 0750) == 0) {
      // The owner id -1 leaves the owner as it is; only the group changes.
      if (groupe && ::chown(d.c_str(), static_cast<uid_t>(-1), *groupe) != 0) return errno;
      if (::chmod(d.c_str(), 0750) != 0) return errno;  // whatever the umask
    } else if (errno != EEXIST) {
      // A folder that already exists keeps its mode and group.
      return errno;
    }
  }
  return 0;
}

bool AdresseSocket(const std::string& chemin, sockaddr_un& adresse) {
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sun_family = AF_UNIX;
  // The strict limit keeps one zero byte from the memset behind the path. Callers report an empty
  // path as ENAMETOOLONG too.
  if (chemin.empty() || chemin.size() >= sizeof adresse.sun_path) return false;
  std::memcpy(adresse.sun_path, chemin.data(), chemin.size());
  return true;
}

int FixerNonBloquant(int fd) {
  int f = ::fcntl(fd, F_GETFL);
  if (f < 0 || ::fcntl(fd, F_SETFL, f | O_NONBLOCK) < 0) return errno;
  return 0;
}

// A record of message mode must fit the socket's send buffer whole: it is
// made as large as the system allows (a larger record fails with EMSGSIZE,
// reported as a write error).
void AgrandirTamponEnvoi(int fd) {
  int taille = 4 * 1024 * 1024;
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &taille, sizeof taille);
}

std::string TexteRefus(const TIdentitePair& p) {
  return "pid " + std::to_string(p.Pid) + " uid " + std::to_string(p.Uid);
}

// What both endpoints share: the path, the mode, the rule, closing a channel.
class TPointDAttache : public TImplemente<TObjetInterfacable, IPointDAttacheCanauxCommunication> {
 public:
  TPointDAttache(std::string chemin, bool modeMessage, TRegleAcces regle)
      : FChemin(std::move(chemin)), FModeMessage(modeMessage), FRegle(std::move(regle)) {}
  // A negative channel counts as already closed and gives 0.
  int Deconnecter(int canal) override {
    if (canal >= 0 && ::close(canal) != 0) return errno;
    return 0;
  }
  bool EstEnModeMessage() override { return FModeMessage; }

 protected:
  std::string FChemin;
  bool FModeMessage;
  TRegleAcces FRegle;
};

// Owns the listening socket and its file, not the accepted channels: Fermer leaves those open.
class TPointDAttacheServeur : public TPointDAttache {
 public:
  TPointDAttacheServeur(std::string chemin, bool modeMessage, TRegleAcces regle, std::optional<gid_t> groupe)
      : TPointDAttache(std::move(chemin), modeMessage, std::move(regle)), FGroupe(groupe) {}
  bool EstServeur() override { return true; }
  ~TPointDAttacheServeur() override { Fermer(); }

  int Ouvrir() override {
    sockaddr_un adresse;
    if (!AdresseSocket(FChemin, adresse)) return ENAMETOOLONG;
    if (int e = CreerDossiers(FChemin, FGroupe)) return e;
    int fd = ::socket(AF_UNIX, (FModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return errno;
    // A socket file left by a process that ended is replaced; one that a
    // live process listens on is not (the first instance wins).
    struct stat st;
    if (::lstat(FChemin.c_str(), &st) == 0) {
      // lstat does not follow links, so a symbolic link at this path also counts as a foreign file
      // and is left in place.
      if (!S_ISSOCK(st.st_mode)) {
        ::close(fd);
        return EEXIST;
      }
      int essai = ::socket(AF_UNIX, (FModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0);
      // Connecting tells the two cases apart: a file whose process has ended refuses the
      // connection. A live listener sees a peer that leaves at once.
      bool vivant = essai >= 0 && ::connect(essai, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
      if (essai >= 0) ::close(essai);
      if (vivant) {
        ::close(fd);
        return EADDRINUSE;
      }
      ::unlink(FChemin.c_str());
    }
    // The socket is made 0660 from the start: no moment where others may connect.
    mode_t ancien = ::umask(0117);
    // The mask 0117 takes 0777 down to 0660. It belongs to the whole process, so it is put back
    // right after bind, whatever the result.
    int r = ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::umask(ancien);
    if (r != 0 || ::chmod(FChemin.c_str(), 0660) != 0 ||
        (FGroupe && ::chown(FChemin.c_str(), static_cast<uid_t>(-1), *FGroupe) != 0) || ::listen(fd, 64) != 0) {
      // Saved first, because close and unlink may overwrite errno.
      int e = errno;
      ::close(fd);
      // After a failed bind the path is not this endpoint's, so the file there is left alone.
      if (r == 0) ::unlink(FChemin.c_str());
      return e;
    }
    FEcoute = fd;
    return 0;
  }
  int Fermer() override {
    // The test makes a second call harmless: the destructor calls this again after an explicit
    // close, and by then another process may have bound the same path.
    if (FEcoute >= 0) {
      ::close(FEcoute);
      FEcoute = -1;
      ::unlink(FChemin.c_str());
    }
    return 0;
  }
  // A listening socket becomes readable when a connection is pending, so it serves as its own
  // event.
  int EvenementConnexion() override { return FEcoute; }
  int ArreterEcoute() override { return Fermer(); }
  int AccepterConnexion(int& canal, std::string& refus) override {
    canal = -1;
    // The listening socket is non-blocking: with no pending peer this returns EAGAIN rather than
    // waiting. A caller must tell that apart from EACCES, which concerns one refused peer.
    int fd = ::accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return errno;
    TIdentitePair p;
    if (!IdentitePair(fd, p) || !FRegle.Autorise(p.Uid, p.Gid)) {
      ::close(fd);
      refus = TexteRefus(p);
      return EACCES;
    }
    if (FModeMessage) AgrandirTamponEnvoi(fd);
    canal = fd;
    return 0;
  }

 private:
  std::optional<gid_t> FGroupe;
  int FEcoute = -1;
};

// Holds the connected socket between Ouvrir and AccepterConnexion, so that a caller can treat both
// sides alike: wait for the event, then accept.
class TPointDAttacheClient : public TPointDAttache {
 public:
  using TPointDAttache::TPointDAttache;
  ~TPointDAttacheClient() override { Fermer(); }
  bool EstServeur() override { return false; }

  int Ouvrir() override {
    sockaddr_un adresse;
    if (!AdresseSocket(FChemin, adresse)) return ENAMETOOLONG;
    int fd = ::socket(AF_UNIX, (FModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    // The socket is still blocking here, so connect gives its final result in this call; it
    // becomes non-blocking only afterwards.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
      int e = errno;
      ::close(fd);
      return e;
    }
    // On the connecting side these are the credentials of the process that called listen.
    TIdentitePair p;
    if (!IdentitePair(fd, p) || !FRegle.Autorise(p.Uid, p.Gid)) {
      ::close(fd);
      return EACCES;
    }
    if (FModeMessage) AgrandirTamponEnvoi(fd);
    if (int e = FixerNonBloquant(fd)) {
      ::close(fd);
      return e;
    }
    // The connection is immediate: the event is signalled at once.
    FEvenement = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FEvenement < 0) {
      int e = errno;
      ::close(fd);
      return e;
    }
    // Stored last, so each failure above closes fd itself and leaves no socket in the object.
    FSocket = fd;
    return 0;
  }
  int Fermer() override {
    if (FEvenement >= 0) ::close(FEvenement);
    if (FSocket >= 0) ::close(FSocket);
    FEvenement = FSocket = -1;
    return 0;
  }
  int EvenementConnexion() override { return FEvenement; }
  int ArreterEcoute() override { return Fermer(); }
  // Works once per Ouvrir: closing the event stops it from signalling again, and clearing FSocket
  // passes ownership to the caller, so Fermer no longer closes the channel. A second call returns
  // EBADF.
  int AccepterConnexion(int& canal, std::string&) override {
    if (FEvenement >= 0) ::close(FEvenement);
    FEvenement = -1;
    canal = FSocket;
    FSocket = -1;
    return canal >= 0 ? 0 : EBADF;
  }

 private:
  int FEvenement = -1;
  int FSocket = -1;
};

}  // namespace

TReglagesCanauxLocaux TReglagesCanauxLocaux::Machine() {
  TReglagesCanauxLocaux r;
  using platform::TMagasinReglages;
  using platform::TRacineReglages;
  using platform::TValeurReglage;
  TValeurReglage v;
  // Each stored value replaces its default only if it can be read, has the expected kind and is
  // not empty or, for numbers, is above zero.
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "DossierSockets", v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Chaine && !v.Chaine.empty())
    r.DossierSockets = v.Chaine;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "GroupeAdministration", v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Chaine && !v.Chaine.empty())
    r.GroupeAdministration = v.Chaine;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "TailleMaxMessage", v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Entier && v.Entier > 0)
    r.TailleMaxMessage = static_cast<uint32_t>(v.Entier);
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "NombreMaxCanaux", v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Entier && v.Entier > 0)
    r.NombreMaxCanaux = v.Entier;
  // Read last, so the environment wins over the stored folder.
  std::string env = platform::ValeurEnvironnement("KC_CANAUX_LOCAUX");
  if (!env.empty()) r.DossierSockets = env;
  return r;
}

// Parent components are dropped, not resolved: "\\.\pipe\a\..\b" under "/run/norvel/" gives
// "/run/norvel/a/b". An empty name gives the root itself.
std::string CheminSocketTube(const std::string& nomTube, const std::string& dossierRacine) {
  std::string reste = nomTube;
  static const std::string kPrefixe = "\\\\.\\pipe\\";
  if (reste.compare(0, kPrefixe.size(), kPrefixe) == 0) reste.erase(0, kPrefixe.size());
  for (char& c : reste)
    if (c == '\\') c = '/';
  std::string racine = dossierRacine;
  while (racine.size() > 1 && racine.back() == '/') racine.pop_back();
  // Components that would leave the root are dropped ("..", ".", empty).
  std::string chemin = racine;
  size_t debut = 0;
  // When no slash remains, fin is the size and debut becomes size + 1, which ends the loop.
  while (debut <= reste.size()) {
    size_t fin = reste.find('/', debut);
    if (fin == std::string::npos) fin = reste.size();
    std::string partie = reste.substr(debut, fin - debut);
    if (!partie.empty() && partie != "." && partie != "..") chemin += "/" + partie;
    debut = fin + 1;
  }
  return chemin;
}

std::string EnteteTrame(uint32_t longueur) {
  // Widened before multiplying, since the product of two 32-bit values needs 64 bits. Length 2
  // gives 0x13C6EF362, written lowest byte first: 62 F3 6E 3C 01 00 00 00.
  uint64_t v = static_cast<uint64_t>(longueur) * kMultiplicateurTrame;
  std::string e(kTailleEnteteTrameCanal, '\0');
  for (size_t i = 0; i < kTailleEnteteTrameCanal; ++i) e[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return e;
}

TResultatTrame ExtraireTrame(const std::string& tampon, size_t& position, std::string& message, uint32_t tailleMax) {
  // position must not exceed the buffer's size, or this unsigned subtraction wraps. Only a Message
  // result changes position and message, so the caller can retry after Attente with more bytes
  // added.
  if (tampon.size() - position < kTailleEnteteTrameCanal) return TResultatTrame::Attente;
  uint64_t v = 0;
  for (size_t i = 0; i < kTailleEnteteTrameCanal; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(tampon[position + i])) << (8 * i);
  uint64_t l = v / kMultiplicateurTrame;
  // A 64-bit header divided by the multiplier can still exceed 32 bits, hence the second test.
  if (l * kMultiplicateurTrame != v || l > UINT32_MAX) return TResultatTrame::EnteteIncorrecte;
  // Tested before waiting for the body, so an oversized frame is refused from its header alone
  // instead of being buffered.
  if (l > tailleMax) return TResultatTrame::TropLong;
  if (tampon.size() - position - kTailleEnteteTrameCanal < l) return TResultatTrame::Attente;
  message.assign(tampon, position + kTailleEnteteTrameCanal, static_cast<size_t>(l));
  position += kTailleEnteteTrameCanal + static_cast<size_t>(l);
  return TResultatTrame::Message;
}

// Goes from the cheapest test to the user database lookup. The socket credentials carry only the
// primary group, so supplementary groups come from the database, not from the peer process.
bool TRegleAcces::Autorise(uid_t uid, gid_t gid) const {
  if (Root && uid == 0) return true;
  for (uid_t u : Utilisateurs)
    if (u == uid) return true;
  if (!Groupe) return false;
  if (gid == *Groupe) return true;
  // A supplementary group of the peer's user.
  passwd pw;
  passwd* trouve = nullptr;
  std::vector<char> tampon(16384);
  // A user missing from the database is refused.
  if (::getpwuid_r(uid, &pw, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
  int n = 64;
  std::vector<gid_t> groupes(static_cast<size_t>(n));
  if (::getgrouplist(pw.pw_name, pw.pw_gid, groupes.data(), &n) < 0) {
    // When the array is too small, getgrouplist returns -1 and puts the needed count in n; with 80
    // groups, the second call gets 80 places.
    groupes.resize(static_cast<size_t>(n));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groupes.data(), &n) < 0) return false;
  }
  // Bounded by n, not by the array's size: unused places hold 0 and would match group 0.
  for (int i = 0; i < n; ++i)
    if (groupes[static_cast<size_t>(i)] == *Groupe) return true;
  return false;
}

TRegleAcces TRegleAcces::ParDefaut(const std::string& groupe) {
  TRegleAcces r;
  // The effective user, which is also what the peer credentials report.
  r.Utilisateurs.push_back(::geteuid());
  group gr;
  group* trouve = nullptr;
  std::vector<char> tampon(16384);
  // An empty or unknown group name leaves Groupe unset, and Autorise then accepts only root and
  // this user.
  if (!groupe.empty() && ::getgrnam_r(groupe.c_str(), &gr, tampon.data(), tampon.size(), &trouve) == 0 && trouve)
    r.Groupe = gr.gr_gid;
  return r;
}

bool IdentitePair(int fd, TIdentitePair& identite) {
  ucred c{};
  socklen_t l = sizeof c;
  // The kernel recorded these at connect or listen time; a later change of user in the peer does
  // not show. On failure identite is left untouched.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &l) != 0) return false;
  identite.Pid = c.pid;
  identite.Uid = c.uid;
  identite.Gid = c.gid;
  return true;
}

Intf<IPointDAttacheCanauxCommunication> CreerPointDAttacheServeur(const std::string& nomTube, bool modeMessage,
                                                                  const TRegleAcces& regle,
                                                                  std::optional<gid_t> groupe,
                                                                  const TReglagesCanauxLocaux& reglages) {
  return NouvelleInterface<IPointDAttacheCanauxCommunication, TPointDAttacheServeur>(
      CheminSocketTube(nomTube, reglages.DossierSockets), modeMessage, regle, groupe);
}

// Takes no group, because the connecting side creates neither folders nor a socket file.
Intf<IPointDAttacheCanauxCommunication> CreerPointDAttacheClient(const std::string& nomTube, bool modeMessage,
                                                                 const TRegleAcces& regle,
                                                                 const TReglagesCanauxLocaux& reglages) {
  return NouvelleInterface<IPointDAttacheCanauxCommunication, TPointDAttacheClient>(
      CheminSocketTube(nomTube, reglages.DossierSockets), modeMessage, regle);
}

}  // namespace kc
