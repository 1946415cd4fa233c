// Host announcements from arbitrary bytes, as a peer sends them in order 6:
// read as a server announcement (XML, or a binary form told by its length)
// and as a client announcement (XML). Reading must never raise nor read
// outside the bytes; a server announcement that reads true in XML is written
// again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "clientserver/transport/EnvoiHost.h"

namespace {

bool Pareils(const kc::TEnvoiHostServeur& a, const kc::TEnvoiHostServeur& b) {
  return a.GenreProcess() == b.GenreProcess() && a.GenreProduit() == b.GenreProduit() && a.Version() == b.Version() &&
         a.StrVersion() == b.StrVersion() && a.PaysDeDistribution() == b.PaysDeDistribution() &&
         a.NomFichier() == b.NomFichier() && a.Host() == b.Host() && a.PortTcp() == b.PortTcp() &&
         a.IdentServeurDonnees() == b.IdentServeurDonnees() && a.IdentifiantBase() == b.IdentifiantBase();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Order 6 carries at most 102400 bytes.
  if (size > kc::kTailleMaxAnnonceHost) return 0;
  const std::vector<uint8_t> octets(data, data + size);
  kc::TEnvoiHostServeur serveur;
  kc::TypeVersionHostServeur version = kc::VHS_HostServeur;
  const bool lu = serveur.Deserialiser(octets, version);
  if (lu && version == kc::VHS_HostServeur) {
    kc::TEnvoiHostServeur relu;
    kc::TypeVersionHostServeur v2 = kc::VHS_HostServeurOldCR1;
    if (!relu.Deserialiser(serveur.Serialiser(kc::VHS_HostServeur), v2) || v2 != kc::VHS_HostServeur ||
        !Pareils(serveur, relu))
      std::abort();
  }
  kc::TEnvoiHostClient client;
  client.Deserialiser(octets);
  return 0;
}
