// The TCP client's order handlers fed arbitrary frames through a test socket.
// The input is a list of records: a byte choosing the order (one of the
// client's, or raw bytes when it is 0xFF), a byte of flags (the addressing
// kind, whether network orders are refused, whether the host announcement is
// accepted), a 16-bit length, then that many bytes: the order's parameters,
// framed and compressed here, or the raw bytes as they are. Network orders
// and replies that arrive are read with the order classes. Nothing may raise
// out of the socket's read event, read outside the frames, or keep more
// bytes than it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"

namespace {

using TOctets = std::vector<uint8_t>;

// A connection held in memory: the entry point queues bytes in Entree and calls the events itself,
// so nothing reaches the network and each step happens within the call.
class TSocketFuzz : public kc::TSocketConnexionTcp {
 public:
  // Opening does not connect. Connecte() stays false until Connexion() is called, which lets
  // Activer finish before the connection event arrives.
  void Connecter(const std::string&, uint16_t) override { FOuvert = true; }
  void Fermer() override { FOuvert = FConnecte = false; }
  bool Ouvert() const override { return FOuvert; }
  bool Connecte() const override { return FConnecte; }
  kc::TAdresseSocket AdresseLocale() const override { return {0x0100007F, 40001}; }
  kc::TAdresseSocket AdresseDistante() const override { return {0x0100007F, 49300}; }
  int64_t OctetsEnAttente() override { return static_cast<int64_t>(Entree.size()); }
  // Hands over bytes from the front and removes them, so each is delivered once. With 10 queued
  // and 4 asked for, 4 are copied and 6 remain; an empty queue gives 0.
  int64_t Recevoir(void* tampon, size_t taille) override {
    const size_t n = std::min(taille, Entree.size());
    std::memcpy(tampon, Entree.data(), n);
    Entree.erase(Entree.begin(), Entree.begin() + static_cast<long>(n));
    return static_cast<int64_t>(n);
  }
  // Claims that everything was taken and drops it, so the client never meets a partial send.
  int64_t Envoyer(const void*, size_t taille) override { return static_cast<int64_t>(taille); }
  void Connexion() {
    // Set before the event, so that a handler asking Connecte() already gets true.
    FConnecte = true;
    SurConnexion();
  }
  TOctets Entree;

 private:
  bool FOuvert = false;
  bool FConnecte = false;
};

class TClientFuzz : public kc::TCommunicationTcpClient {
 public:
  TClientFuzz() {
    SetAttenteApresArretImminent(0);
    SetPortDistant("49300");
    // A reply is encoded only when an order was read and asks for one; its bytes are dropped. Only
    // kc::Exception is absorbed, as the expected result of a malformed order; anything else goes
    // on out of the handler.
    ExecuterOrdreReseau = [](kc::TCommunicationIp*, const kc::TAdresseSocket&, const kc::TypeInfosEchange&,
                             const std::string&, int32_t, int32_t, std::vector<uint8_t>& ordre) {
      try {
        bool reponse = false;
        kc::TPossede<kc::TOrdreReseau> lu = kc::LireRequeteOrdre(ordre.data(), ordre.size(), reponse, nullptr);
        if (lu && reponse) kc::EcrireReponseOrdre(*lu, nullptr);
      } catch (const kc::Exception&) {
      }
    };
    // The reply is always read into a TOrdreInvocationService, whatever the bytes were meant for.
    OnReceptionReponseOrdre = [](const kc::TypeInfosEchange&, const std::string&, const uint8_t* p, uint32_t n) {
      kc::TPossede<kc::TOrdreInvocationService> ordre = kc::CreerOrdre<kc::TOrdreInvocationService>(nullptr);
      try {
        kc::LireReponseOrdre(*ordre, p, n, nullptr);
      } catch (const kc::Exception&) {
      }
    };
    // Acceptance needs both the record's flag and a file name in the announcement.
    OnReceptionHostServeur = [this](kc::TCommunicationIp*, int32_t, const kc::TAdresseSocket&,
                                    kc::TEnvoiHostServeur& h) { return AccepterHost && !h.NomFichier().empty(); };
    OnReceptionDebutRequete = [](int32_t) {};
    OnDeconnexionApplicatif = [](kc::TCommunicationTcp*, int32_t, kc::TypeModeDeconnexionApplicatif, kc::TDateTime) {};
  }
  bool AccepterOrdreReseau(int32_t, const std::string&, int32_t, int32_t) override { return Accepter; }
  TSocketFuzz* Socket() { return FDernier; }
  bool Accepter = true;
  bool AccepterHost = true;

 protected:
  // The caller owns the socket; FDernier only borrows it and follows the latest one made. Call
  // Socket() again after each activation instead of keeping an older pointer.
  std::unique_ptr<kc::TSocketConnexionTcp> NouveauSocket() override {
    auto s = std::make_unique<TSocketFuzz>();
    FDernier = s.get();
    return s;
  }

 private:
  TSocketFuzz* FDernier = nullptr;
};

// The choice byte modulo 12 picks the entry: 14 gives CM_DECONNEXION. Order matters for saved
// inputs, as in any table indexed by the input.
constexpr uint32_t kOrdres[] = {kc::CM_HEART_BIT,
                                kc::CM_ENVOYER_HOST,
                                kc::CM_DECONNEXION,
                                kc::CM_ENVOYER_OrdreReseau,
                                kc::CM_REPONDRE_OrdreReseau,
                                kc::CM_ENVOYER_IDENT_CONNEXION,
                                kc::CM_DEBUT_REQUETE,
                                kc::CM_FIN_REQUETE,
                                kc::CM_REPONDRE_TRAITEMENT_LONG,
                                kc::CM_TRAITEMENT_LONG_MODIFIE,
                                3,
                                5};

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void Ajouter32(TOctets& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The inner part is a 15-byte header (two bytes, order, the number 7, kind, length) and the
// parameters. It is compressed, then preceded by two bytes of 1 and the compressed length on four
// bytes.
TOctets Trame(uint32_t ordre, uint8_t genre, const uint8_t* p, size_t n) {
  TOctets interne{1, 0};
  Ajouter32(interne, ordre);
  Ajouter32(interne, 7);
  interne.push_back(genre);
  Ajouter32(interne, static_cast<uint32_t>(n));
  interne.insert(interne.end(), p, p + n);
  // taille goes in as the room available, enough for the worst case, and comes out as the real
  // length. Hence the trimming, and the length bytes filled in last.
  uLongf taille = compressBound(static_cast<uLong>(interne.size()));
  TOctets trame(6 + taille);
  compress2(trame.data() + 6, &taille, interne.data(), static_cast<uLong>(interne.size()), 1);
  trame.resize(6 + taille);
  trame[0] = 1;
  trame[1] = 1;
  for (int i = 0; i < 4; ++i) trame[2 + i] = static_cast<uint8_t>(taille >> (8 * i));
  return trame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TClientFuzz* client = [] {
    kc::InitialiserUnitesCore();
    kc::InitialiserUnitesOrdresReseau();
    return new TClientFuzz();
  }();
  auto& boucle = kc::platform::TBouclePrincipale::Instance();
  // The client outlives each input, so one left active by the previous input is closed before
  // donnes starts again from 0.
  client->Desactiver(kc::MDA_Aucun, true);
  int64_t donnes = 0;
  while (size >= 4) {
    const uint8_t choix = data[0], drapeaux = data[1];
    // Low byte first: 0x10 then 0x01 gives 272. A length beyond the end is cut to what remains.
    size_t n = static_cast<size_t>(data[2] | (data[3] << 8));
    data += 4;
    size -= 4;
    n = std::min(n, size);
    // Tested for each record, because an order may have closed the client; the next record then
    // goes to a new connection.
    if (!client->Actif()) {
      client->Activer(true);
      if (!client->Socket()) std::abort();
      client->Socket()->Connexion();
    }
    // A set bit means refusal. Flags 0x13 refuse network orders, accept the host announcement and
    // give kind 3.
    client->Accepter = (drapeaux & 0x10) == 0;
    client->AccepterHost = (drapeaux & 0x20) == 0;
    TOctets octets = choix == 0xFF ? TOctets(data, data + n)
                                   : Trame(kOrdres[choix % std::size(kOrdres)], drapeaux & 7, data, n);
    data += n;
    size -= n;
    // Counts framed bytes, not n, and is never lowered, so it bounds what the reception buffer may
    // hold over the whole input.
    donnes += static_cast<int64_t>(octets.size());
    TSocketFuzz* socket = client->Socket();
    // Appended, so bytes an earlier read left in the socket still come first.
    socket->Entree.insert(socket->Entree.end(), octets.begin(), octets.end());
    // No catch surrounds this call: an exception leaving the read event ends the run, which is the
    // check.
    socket->SurLecture();
    if (client->Buffer(kc::kFluxReception).Size() > donnes) std::abort();
  }
  // The sockets replaced meanwhile go now.
  while (boucle.TraiterUnMessage()) {
  }
  return 0;
}
