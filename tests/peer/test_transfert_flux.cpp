// Stream transfers between the client and the loopback data server, whose
// hooks play the five transfer commands with a stream manager of its own:
// chunks of 64 KiB, compressed or raw streams, the end always signalled,
// and the failures of either side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/orders/CommandesTransfertFlux.h"
#include "platform/Zlib.h"
#include "tests/peer/TransfertFluxEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_transfert_flux {

using namespace kc;
using namespace kc::essai;

namespace {

// Builds n bytes from a fixed seed, so two calls with the same size give equal vectors and a test
// can rebuild its source. The bytes hardly compress, which keeps large compressed streams longer
// than one 64 KiB chunk.
std::vector<uint8_t> Motif(size_t n) {
  std::vector<uint8_t> v(n);
  uint32_t x = 12345;
  for (auto& b : v) {
    // The product wraps modulo 2^32, which is well defined for uint32_t. Bits 16 to 23 are kept
    // because the low bits of such a generator repeat after short cycles.
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return v;
}

struct TProgressionEssai : IRecepteurProgressionTransfert {
  void SetTexte(const std::string& t) override { Textes.push_back(t); }
  void SetMaximum(int64_t m) override { Maximum = m; }
  void SetPosition(int64_t p) override { Positions.push_back(p); }
  std::vector<std::string> Textes;
  // No real size is negative, so -1 means that SetMaximum was not called.
  int64_t Maximum = -1;
  std::vector<int64_t> Positions;
};

class TransfertFlux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(transfert.Demarrer());
    // The client side comes from the extension registry, and is fetched once the connection has
    // started.
    client = TSingletonDictionnaireExtensions::Get<IGestionnaireTransfertFluxClient>();
  }
  void TearDown() override {
    // The reference is dropped before the connection that it works over is stopped.
    client = nullptr;
    transfert.Arreter();
  }
  // Serves `octets` for any request, compressed unless raw.
  void Servir(const std::vector<uint8_t>& octets, bool brut) {
    // The bytes are captured by copy: callers pass temporaries such as Motif(10), and the hook
    // runs later, during the transfer.
    gestionnaire->Fournir = [octets, brut](TInfosFlux*, std::vector<uint8_t>& o, TPossede<TInfosFlux>& d) {
      o = brut ? octets : platform::CompresserZlib(octets.data(), octets.size());
      d.reset(Nouveau<TInfosFlux>());
      // The description returned must state the same form as the bytes, since the client inflates
      // what is not raw.
      d->FBrut = brut;
    };
  }
  // Receives a whole stream into memory. The form asked for has to match the one given to Servir;
  // exceptions pass through to the test.
  std::vector<uint8_t> Recevoir(bool brut, TProgressionEssai* progression = nullptr) {
    TPossede<TInfosFlux> demande(Nouveau<TInfosFlux>());
    demande->FBrut = brut;
    std::vector<uint8_t> octets;
    TPossede<TInfosFlux> reponse;
    client->Recevoir(demande.get(), 1, progression, 0, octets, reponse);
    EXPECT_TRUE(reponse);
    return octets;
  }

  TTransfertConnecte transfert;
  // This alias and the next refer to members of transfert, which must therefore stay declared
  // before them. As gestionnaire is bound to the handle itself, it also sees an object put there
  // later by Demarrer.
  TClientDonneesConnecte& lien = transfert.lien;
  Intf<TGestionnaireTransfertFluxBouclage>& gestionnaire = transfert.gestionnaire;
  Intf<IGestionnaireTransfertFluxClient> client;
};

TEST_F(TransfertFlux, ReceptionParMorceauxDe64Kio) {
  struct TCas {
    size_t Taille;
    bool Brut;
    std::vector<uint32_t> Morceaux;  // the chunks asked (raw streams only)
  };
  // The sizes surround the chunk limit: 65536 fits in one chunk, 65537 needs a second one of 1
  // byte, and 200000 is 3 x 65536 + 3392. An empty raw stream asks for no chunk.
  const std::vector<TCas> cas = {
      {0, true, {}},
      {0, false, {}},
      {1, true, {1}},
      {65536, true, {65536}},
      {65537, true, {65536, 1}},
      {200000, true, {65536, 65536, 65536, 3392}},
      {200000, false, {}},
  };
  for (const TCas& c : cas) {
    gestionnaire->MorceauxDemandes.clear();
    gestionnaire->Fins.clear();
    const std::vector<uint8_t> source = Motif(c.Taille);
    Servir(source, c.Brut);
    TProgressionEssai progression;
    EXPECT_EQ(Recevoir(c.Brut, &progression), source) << c.Taille << " " << c.Brut;
    // The chunks of a compressed stream depend on the length zlib produces, so they are compared
    // for raw streams only.
    if (c.Brut) {
      EXPECT_EQ(gestionnaire->MorceauxDemandes, c.Morceaux) << c.Taille;
    }
    // Exactly one end is expected per transfer, even for an empty stream.
    ASSERT_EQ(gestionnaire->Fins.size(), 1u) << c.Taille;
    EXPECT_TRUE(gestionnaire->Fins[0].Succes);
    EXPECT_EQ(progression.Textes, (std::vector<std::string>{"Initialisation du transfert ...", "Transfert en cours..."}));
    if (c.Brut) {
      EXPECT_EQ(progression.Maximum, static_cast<int64_t>(c.Taille));
    }
  }
  EXPECT_EQ(gestionnaire->ClassesDemandees.front(), "TInfosFlux");
}

TEST_F(TransfertFlux, MorceauxDefaillantsDuServeur) {
  struct TCas {
    const char* Nom;
    std::function<void(uint32_t, std::vector<uint8_t>&)> Alterer;
    const char* Message;  // part of the exception's message
  };
  // The 100000 bytes take two chunks. The first case empties the one at position 65536, after a
  // good first chunk; the second adds a byte to every chunk, so the first already has 65537 bytes
  // for 65536 asked.
  const std::vector<TCas> cas = {
      {"vide", [](uint32_t p, std::vector<uint8_t>& m) { if (p == 65536) m.clear(); }, "morceau vide"},
      {"trop long", [](uint32_t, std::vector<uint8_t>& m) { m.push_back(1); }, "reçus pour"},
  };
  for (const TCas& c : cas) {
    gestionnaire->Fins.clear();
    Servir(Motif(100000), true);
    gestionnaire->AltererMorceau = c.Alterer;
    try {
      Recevoir(true);
      // Reached only when the transfer did not throw.
      ADD_FAILURE() << c.Nom;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.Message), std::string::npos) << c.Nom << ": " << e.Message();
    }
    ASSERT_EQ(gestionnaire->Fins.size(), 1u) << c.Nom;
    EXPECT_FALSE(gestionnaire->Fins[0].Succes) << c.Nom;
  }
  // The hook would otherwise spoil the next transfer too, and hide the inflation failure tested
  // below.
  gestionnaire->AltererMorceau = nullptr;
  // A compressed stream that does not inflate fails too, end signalled.
  gestionnaire->Fins.clear();
  // These bytes are not a zlib stream, and the description is left as it came, so the client tries
  // to inflate them.
  gestionnaire->Fournir = [](TInfosFlux*, std::vector<uint8_t>& o, TPossede<TInfosFlux>&) { o = Motif(1000); };
  EXPECT_THROW(Recevoir(false), std::exception);
  ASSERT_EQ(gestionnaire->Fins.size(), 1u);
  EXPECT_FALSE(gestionnaire->Fins[0].Succes);
}

TEST_F(TransfertFlux, FluxCompresseIllisibleArreteAuPremierMorceau) {
  // Each chunk is inflated as it arrives: a stream that cannot inflate is
  // not fetched to its end.
  gestionnaire->MorceauxDemandes.clear();
  gestionnaire->Fins.clear();
  gestionnaire->Fournir = [](TInfosFlux*, std::vector<uint8_t>& o, TPossede<TInfosFlux>&) { o = Motif(200000); };
  EXPECT_THROW(Recevoir(false), std::exception);
  // Fetching all 200000 bytes would take four chunks; a single request shows that the first one
  // stopped the transfer.
  EXPECT_EQ(gestionnaire->MorceauxDemandes.size(), 1u);
  ASSERT_EQ(gestionnaire->Fins.size(), 1u);
  EXPECT_FALSE(gestionnaire->Fins[0].Succes);
}

TEST_F(TransfertFlux, ReceptionDansUnFlux) {
  for (bool brut : {true, false}) {
    const std::vector<uint8_t> source = Motif(150000);
    Servir(source, brut);
    TPossede<TInfosFlux> demande(Nouveau<TInfosFlux>());
    demande->FBrut = brut;
    TMemoryStream cible;
    // The target starts with 14 bytes in it, to show that the transfer replaces the old content
    // instead of appending to it.
    cible.WriteBuffer("ancien contenu", 14);
    TPossede<TInfosFlux> reponse;
    client->RecevoirDans(demande.get(), 1, nullptr, 0, cible, reponse);
    const std::string_view o = cible.Octets();
    EXPECT_EQ(std::vector<uint8_t>(o.begin(), o.end()), source) << brut;
    // The position is left at the end of the received data, so a caller has to rewind before
    // reading.
    EXPECT_EQ(cible.GetPosition(), static_cast<int64_t>(source.size())) << brut;
    EXPECT_TRUE(reponse);
    // A failed transfer leaves the target empty, not half written.
    gestionnaire->AltererMorceau = [](uint32_t p, std::vector<uint8_t>& m) {
      // Failing from the second chunk on lets the first reach the client, so there is something to
      // discard. The compressed form gets that far as well, because Motif hardly shrinks.
      if (p >= 65536) m.clear();
    };
    EXPECT_THROW(client->RecevoirDans(demande.get(), 1, nullptr, 0, cible, reponse), Exception);
    EXPECT_EQ(cible.GetSize(), 0) << brut;
    gestionnaire->AltererMorceau = nullptr;
  }
}

TEST_F(TransfertFlux, TailleAnnonceeAuDelaDeLaLimite) {
  // The limit is global to the process, so it is saved here and put back for the other tests.
  const uint32_t avant = TailleMaxFluxTransfere();
  SetTailleMaxFluxTransfere(1000);
  // One byte above the limit: the announced size is enough to refuse the stream, before any chunk
  // is asked.
  Servir(Motif(1001), true);
  EXPECT_THROW(Recevoir(true), Exception);
  EXPECT_TRUE(gestionnaire->MorceauxDemandes.empty());
  // Inflation stops at the limit as well.
  Servir(std::vector<uint8_t>(5000, 7), false);
  EXPECT_THROW(Recevoir(false), std::exception);
  // Restored before the ASSERT below, which leaves the test when it fails.
  SetTailleMaxFluxTransfere(avant);
  ASSERT_EQ(gestionnaire->Fins.size(), 2u);
  EXPECT_FALSE(gestionnaire->Fins[0].Succes || gestionnaire->Fins[1].Succes);
}

TEST_F(TransfertFlux, EnvoiParMorceauxCompresseOuBrut) {
  for (bool brut : {true, false}) {
    gestionnaire->Recus.clear();
    gestionnaire->MorceauxRecus.clear();
    gestionnaire->Fins.clear();
    // One byte more than a chunk, so the raw form is sent as 65536 + 1.
    const std::vector<uint8_t> source = Motif(65537);
    TMemoryStream flux(source.data(), source.size());
    TPossede<TInfosFlux> description(Nouveau<TInfosFlux>());
    description->FBrut = brut;
    TPossede<TInfosFlux> finale = client->Envoyer(description.get(), 1, flux, nullptr, 0);
    ASSERT_TRUE(finale);
    EXPECT_EQ(finale->FBrut, brut);
    ASSERT_EQ(gestionnaire->Recus.size(), 1u);
    // Recus was cleared at the top of the loop, so its single entry belongs to this transfer.
    const std::vector<uint8_t>& recu = gestionnaire->Recus.begin()->second;
    if (brut) {
      EXPECT_EQ(recu, source);
      EXPECT_EQ(gestionnaire->MorceauxRecus, (std::vector<uint32_t>{65536, 1}));
    } else {
      // The server keeps the bytes as they travelled, so the compressed form is inflated here
      // before the comparison.
      EXPECT_EQ(platform::DecompresserZlib(recu.data(), recu.size(), 1 << 20), source);
    }
    ASSERT_EQ(gestionnaire->Fins.size(), 1u);
    EXPECT_TRUE(gestionnaire->Fins[0].Succes);
  }
  // An empty stream sends no chunk and still ends.
  gestionnaire->MorceauxRecus.clear();
  gestionnaire->Fins.clear();
  TMemoryStream vide;
  TPossede<TInfosFlux> d(Nouveau<TInfosFlux>());
  d->FBrut = true;
  client->Envoyer(d.get(), 1, vide, nullptr, 0);
  EXPECT_TRUE(gestionnaire->MorceauxRecus.empty());
  ASSERT_EQ(gestionnaire->Fins.size(), 1u);
  EXPECT_TRUE(gestionnaire->Fins[0].Succes);
}

TEST_F(TransfertFlux, EnvoiRefuseSignaleLaFinEtLevePremiereException) {
  // The server refuses the chunk at position 65536, the second of the four that 200000 bytes need.
  gestionnaire->EchecEnvoyerFluxA = 65536;
  const std::vector<uint8_t> source = Motif(200000);
  TMemoryStream flux(source.data(), source.size());
  TPossede<TInfosFlux> d(Nouveau<TInfosFlux>());
  d->FBrut = true;
  try {
    client->Envoyer(d.get(), 1, flux, nullptr, 0);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("Morceau refusé à la position 65536"), std::string::npos) << e.Message();
  }
  // The refused chunk is recorded too, hence two entries; the remaining two chunks are not sent.
  EXPECT_EQ(gestionnaire->MorceauxRecus, (std::vector<uint32_t>{65536, 65536}));
  ASSERT_EQ(gestionnaire->Fins.size(), 1u);
  EXPECT_FALSE(gestionnaire->Fins[0].Succes);
}

TEST_F(TransfertFlux, SansGestionnaireCoteServeur) {
  // Takes the stream manager away from the server only. The client keeps its own, so the request
  // still leaves and the error comes back over the connection.
  DefinirCrochetsTransfertFlux(lien.serveur, nullptr);
  Servir(Motif(10), true);
  try {
    Recevoir(true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(kMessagePasDeGestionnaireTransfertFlux), std::string::npos) << e.Message();
  }
  // The same from the registry on the executing side.
  TPossede<TCommandeDemanderFlux> c(Nouveau<TCommandeDemanderFlux>());
  Intf<IResultat> r;
  try {
    // Run directly, without the connection, the command throws the bare message, so it is compared
    // whole here, while the text received through the server is only searched for it.
    c->Executer(r);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMessagePasDeGestionnaireTransfertFlux);
  }
}

}  // namespace

}  // namespace essai_peer_transfert_flux
