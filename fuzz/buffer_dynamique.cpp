// The dynamic byte buffer fed in pieces from arbitrary bytes, as messages
// arrive from the network: each input byte is an operation (put, get, save,
// restore, free what was read, clear, receive from or send to a socket) with
// its size taken from the following bytes. A plain string follows the same
// operations; the buffer must always give the bytes the string gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/BufferDynamique.h"
#include "fuzz/LecteurOctets.h"

namespace {

using fuzz::TLecteur;

// A socket that announces and receives bytes of the input, and takes up to
// a limit of what is sent.
struct TSocket : kc::ISocketFlux {
  std::string entrant;
  int64_t annonce = 0;
  bool echec = false;
  size_t limite = 0;
  std::string sortant;
  int64_t OctetsEnAttente() override { return annonce; }
  int64_t Recevoir(void* buffer, size_t taille) override {
    if (echec) return -1;
    size_t n = std::min(taille, entrant.size());
    std::memcpy(buffer, entrant.data(), n);
    return static_cast<int64_t>(n);
  }
  int64_t Envoyer(const void* buffer, size_t taille) override {
    size_t n = std::min(taille, limite);
    sortant.append(static_cast<const char*>(buffer), n);
    limite -= n;
    return static_cast<int64_t>(n);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLecteur l{data, size};
  kc::TBufferDynamique b;
  std::string modele;  // every byte put since the last clear
  size_t lus = 0;
  long sauve = -1;
  while (l.reste) {
    const uint8_t op = l.Octet();
    switch (op % 8) {
      case 0: {
        std::string s = l.Octets(l.Octet());
        b.Put(s.data(), s.size());
        modele += s;
        break;
      }
      case 1: {
        size_t n = l.Octet() * (op & 0x80 ? 16u : 1u);
        std::string s(n, '\0');
        bool ok = b.Get(s.data(), n);
        if (ok != (n <= modele.size() - lus)) std::abort();
        if (ok) {
          if (s != modele.substr(lus, n)) std::abort();
          lus += n;
        }
        break;
      }
      case 2: b.Sauver(); sauve = static_cast<long>(lus); break;
      case 3:
        b.Restaurer();
        if (sauve >= 0) lus = static_cast<size_t>(sauve);
        sauve = -1;
        break;
      case 4: b.ReInitSauvegarde(); sauve = -1; break;
      case 5:
        if (op & 0x80) {
          b.Clear();
          modele.clear();
          lus = 0;
          sauve = -1;
        }
        break;
      case 6: {
        TSocket s;
        s.annonce = static_cast<int64_t>(l.Octet()) - 8;
        s.echec = op & 0x80;
        s.entrant = l.Octets(l.Octet());
        bool ok = b.LireSocket(s);
        if (ok != (s.annonce > 0 && !s.echec)) std::abort();
        if (ok) modele += s.entrant.substr(0, static_cast<size_t>(s.annonce));
        break;
      }
      default: {
        TSocket s;
        s.limite = static_cast<size_t>(l.Octet()) * 16;
        const size_t avant = modele.size() - lus;
        b.EcrireSocket(s);
        if (s.sortant != modele.substr(lus, s.sortant.size())) std::abort();
        lus += s.sortant.size();
        if (avant > 0) sauve = -1;
        break;
      }
    }
    if (b.Size() != static_cast<int64_t>(modele.size() - lus)) std::abort();
    if (b.EstVide() != (b.Size() == 0)) std::abort();
  }
  b.AddRef();
  b.ReleaseRef();
  return 0;
}
