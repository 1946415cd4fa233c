/*
 * Answers questions about the machine's network setup through libc calls and the text tables of
 * /proc. Finding the program behind a port takes two steps: the socket tables give the inodes
 * bound to the port, then the descriptors of the running processes are searched for a link to such
 * an inode. Lookups that may find nothing answer an empty value, while a failure to read the host
 * name or the interfaces raises an exception carrying errno. No result is kept between calls.
 */
#include "platform/Reseau.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kc::platform {

std::string TexteErreurSysteme(int code) {
  char tampon[256] = {};
  // GNU strerror_r: answers the message, maybe a static one.
  return strerror_r(code, tampon, sizeof tampon);
}

EErreurSystemeReseau::EErreurSystemeReseau(int code) : std::runtime_error(TexteErreurSysteme(code)), Code(code) {}

EErreurSystemeReseau::EErreurSystemeReseau(int code, const std::string& message)
    : std::runtime_error(message), Code(code) {}

std::optional<uint32_t> AdresseIpv4DepuisTexte(const std::string& texte) {
  in_addr a{};
  if (inet_aton(texte.c_str(), &a) == 0) return std::nullopt;
  return a.s_addr;
}

std::string TexteAdresseIpv4(uint32_t adresse) {
  in_addr a{};
  a.s_addr = adresse;
  char texte[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, texte, sizeof texte);
  return texte;
}

std::string NomHote() {
  // Zeroed, with its last byte withheld from gethostname, so the name stays terminated even if it
  // fills the rest.
  char nom[HOST_NAME_MAX + 1] = {};
  if (gethostname(nom, sizeof nom - 1) != 0) throw EErreurSystemeReseau(errno);
  return nom;
}

std::string DomaineHote(const std::string& nomHote) {
  addrinfo indications{};
  indications.ai_family = AF_UNSPEC;
  indications.ai_flags = AI_CANONNAME;
  addrinfo* resultat = nullptr;
  if (getaddrinfo(nomHote.c_str(), nullptr, &indications, &resultat) != 0 || resultat == nullptr) return {};
  // Copied before freeaddrinfo, which frees the name along with the list.
  std::string canonique = resultat->ai_canonname ? resultat->ai_canonname : "";
  freeaddrinfo(resultat);
  // "srv.example.org." leaves "example.org.", whose final dot the loop below removes; "srv" alone
  // gives an empty domain.
  size_t point = canonique.find('.');
  if (point == std::string::npos) return {};
  std::string domaine = canonique.substr(point + 1);
  while (!domaine.empty() && domaine.back() == '.') domaine.pop_back();
  return domaine;
}

std::vector<uint32_t> AdressesIpv4Interfaces() {
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) throw EErreurSystemeReseau(errno);
  std::vector<uint32_t> adresses;
  for (ifaddrs* i = liste; i; i = i->ifa_next) {
    // An interface entry may come without an address, so the pointer is tested before its family
    // is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    adresses.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  }
  freeifaddrs(liste);
  return adresses;
}

namespace {

// One socket row of /proc/net/{tcp,udp}[6]: its local address (as printed)
// and the inode of the socket (0 when no process holds it).
struct TLigneSocket {
  std::string Adresse;
  uint32_t AdresseHote = 0;  // IPv4 rows: the address in host order, for sorting
  unsigned long Inode = 0;
};

// Rows are split on blanks, the inode being the tenth field; a row that does not parse that far is
// skipped. A table that cannot be opened gives an empty list.
std::vector<TLigneSocket> SocketsDuPort(const std::string& fichier, uint16_t port, bool ipv4) {
  std::vector<TLigneSocket> lignes;
  std::ifstream f(fichier);
  std::string ligne;
  std::getline(f, ligne);  // the column titles
  while (std::getline(f, ligne)) {
    std::istringstream champs(ligne);
    std::string numero, local, distant, etat, files, minuteries, retransmissions, uid, delai;
    unsigned long inode = 0;
    if (!(champs >> numero >> local >> distant >> etat >> files >> minuteries >> retransmissions >> uid >> delai >>
          inode))
      continue;
    size_t deuxPoints = local.find(':');
    if (deuxPoints == std::string::npos) continue;
    // The port is printed in hexadecimal: "0100007F:1F90" gives 0x1F90, which is 8080, already in
    // host order.
    unsigned long p = std::strtoul(local.c_str() + deuxPoints + 1, nullptr, 16);
    if (p != port || inode == 0) continue;
    TLigneSocket l;
    l.Adresse = local.substr(0, deuxPoints);
    if (ipv4) l.AdresseHote = ntohl(static_cast<uint32_t>(std::strtoul(l.Adresse.c_str(), nullptr, 16)));
    l.Inode = inode;
    lignes.push_back(std::move(l));
  }
  if (ipv4)
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const TLigneSocket& a, const TLigneSocket& b) { return a.AdresseHote < b.AdresseHote; });
  return lignes;
}

// Picks process and descriptor numbers out of /proc listings, leaving aside entries such as "."
// and "self".
bool EstNombre(const char* texte) {
  if (!*texte) return false;
  for (; *texte; ++texte)
    if (*texte < '0' || *texte > '9') return false;
  return true;
}

// The process holding the socket's inode: the first whose descriptors we may
// read that has it open.
std::optional<std::string> ProcessusDuSocket(unsigned long inode) {
  const std::string cible = "socket:[" + std::to_string(inode) + "]";
  DIR* proc = opendir("/proc");
  if (!proc) return std::nullopt;
  std::optional<std::string> nom;
  while (dirent* e = readdir(proc)) {
    if (!EstNombre(e->d_name)) continue;
    std::string dossierFd = std::string("/proc/") + e->d_name + "/fd";
    DIR* fds = opendir(dossierFd.c_str());
    // The process may have ended since the listing, or its descriptors may be closed to us: the
    // search goes on with the next one.
    if (!fds) continue;
    bool trouve = false;
    while (dirent* d = readdir(fds)) {
      if (!EstNombre(d->d_name)) continue;
      char lien[64] = {};
      ssize_t n = readlink((dossierFd + "/" + d->d_name).c_str(), lien, sizeof lien - 1);
      // readlink writes no terminator, hence the explicit length n. The whole text must match, so
      // inode 12 is not taken for "socket:[123]".
      if (n > 0 && cible.compare(0, std::string::npos, lien, static_cast<size_t>(n)) == 0) {
        trouve = true;
        break;
      }
    }
    closedir(fds);
    if (!trouve) continue;
    std::ifstream comm(std::string("/proc/") + e->d_name + "/comm");
    std::string texte;
    if (std::getline(comm, texte) && !texte.empty()) nom = texte;
    // Stops at the first holder even when its name could not be read; nom is then empty and the
    // caller tries its next socket.
    break;
  }
  closedir(proc);
  return nom;
}

}  // namespace

std::optional<std::string> ProprietairePortLocal(uint16_t port, bool udp) {
  const std::string base = udp ? "/proc/net/udp" : "/proc/net/tcp";
  for (bool ipv4 : {true, false}) {
    // A socket whose process cannot be named does not end the search: the remaining rows, then the
    // IPv6 table, are still tried.
    for (const TLigneSocket& l : SocketsDuPort(ipv4 ? base : base + "6", port, ipv4)) {
      if (auto nom = ProcessusDuSocket(l.Inode)) return nom;
    }
  }
  return std::nullopt;
}

}  // namespace kc::platform
