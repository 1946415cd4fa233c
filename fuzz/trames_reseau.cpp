// The frame loop of a channel over arbitrary bytes, as a peer sends them: the
// first byte chooses the receiving format (1, or 2 with a fixed key text) and
// how the rest arrives (in pieces of sizes drawn from it); the loop runs after
// each piece. A test channel has a few rows whose handlers read every
// parameter byte. The loop must never raise, read outside the frames, or keep
// more bytes than it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "clientserver/transport/CommunicationIp.h"

namespace {

class TCanalFuzz : public kc::TCommunicationIp {
 public:
  TCanalFuzz() {
    using kc::TypeTraitementOrdre;
    DefinirOrdreReseau(kc::CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau", 277, 0x0C800000,
                       TypeTraitementOrdre(this, &TCanalFuzz::Traiter));
    DefinirOrdreReseau(0x70010, "CM_DEBUT_REQUETE", 0, 4, TypeTraitementOrdre(this, &TCanalFuzz::Traiter));
    DefinirOrdreReseau(0x20, "ESSAI", 0, 0xFFFFFFFF, TypeTraitementOrdre(this, &TCanalFuzz::Traiter));
    SetAttenteApresArretImminent(0);
  }
  std::string GetPortServeur() const override { return PortDistant(); }
  bool TraiterOrdreDeconnexion(const kc::TAdresseSocket& a, const kc::TypeInfosEchange& i, uint32_t id,
                               const uint8_t* p, uint32_t t) override {
    return Traiter(a, i, id, p, t);
  }
  bool Traiter(const kc::TAdresseSocket&, const kc::TypeInfosEchange&, uint32_t id, const uint8_t* p, uint32_t t) {
    if ((p == nullptr) != (t == 0)) std::abort();
    uint32_t somme = id;
    for (uint32_t i = 0; i < t; ++i) somme += p[i];
    if (somme % 7 == 3) throw kc::Exception("refusé");
    return somme % 5 != 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TCanalFuzz* canal = [] {
    auto* c = new TCanalFuzz();
    c->Activer(true);
    return c;
  }();
  kc::TypeInfoFluxDonnees reception;
  if (data[0] & 1) reception = {kc::kFormatChiffre, kc::TypeChaineCourte60("clé de flux du fuzz")};
  uint32_t graine = data[0] >> 1;
  ++data;
  --size;
  kc::TBufferDynamique buffer;
  const kc::TAdresseSocket adresse{0x0100007F, 49300};
  int64_t donnes = 0;
  while (size > 0) {
    graine = graine * 1103515245u + 12345u;
    size_t morceau = graine % 4 == 0 ? size : 1 + (graine >> 8) % 97;
    if (morceau > size) morceau = size;
    buffer.Put(data, morceau);
    donnes += static_cast<int64_t>(morceau);
    data += morceau;
    size -= morceau;
    canal->TraiterTramesRecues(buffer, adresse, reception, "fuzz");
    if (buffer.Size() < 0 || buffer.Size() > donnes) std::abort();
  }
  canal->TraiterTramesRecues(buffer, adresse, reception, "fuzz");
  return 0;
}
