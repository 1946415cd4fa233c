// The download of the published base from the loopback data server: the
// request carries the fingerprints of the cached copy, a minimal answer is
// rebuilt against it, a failed rebuild downloads the whole base again, and
// the user parameters follow the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netbase/UtilitairesTransfertBase.h"
#include "platform/Zlib.h"
#include "tests/netbase/BaseFichierEssai.h"
#include "tests/netbase/CacheEssai.h"
#include "tests/netbase/SqueletteEssai.h"
#include "tests/peer/TransfertFluxEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_telechargement_base {

using namespace kc;
using namespace kc::essai;

namespace {

// What the server was asked: the class and, for a base, the fingerprints' size.
struct TDemande {
  std::string Classe;
  // Stays 0 for a request of another class, so it says something about the cache only when Classe
  // is TInfosProductionFluxNetBase.
  size_t Empreintes = 0;
  std::string Parametres;  // kind, refs, product, base kind, name
};

// Plays the server with canned replies. The Fournir hook logs each request in demandes and answers
// from reponses by rank, so a test fills reponses before its first download and reads demandes
// afterwards.
class TelechargementBase : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(transfert.Demarrer());
    transfert.gestionnaire->Fournir = [this](TInfosFlux* d, std::vector<uint8_t>& o, TPossede<TInfosFlux>& r) {
      TDemande demande{std::string(d->ClassName()), 0, {}};
      if (auto* p = dynamic_cast<TInfosProductionFluxNetBase*>(d)) demande.Empreintes = p->FEmpreintes.size();
      if (auto* u = dynamic_cast<TInfosFluxParametresUtilisateur*>(d))
        demande.Parametres = std::to_string(u->FGenreUtilisateur) + "," + std::to_string(u->FIdentUtilisateur) + "," +
                             std::to_string(u->FIdentEtendu) + "," + std::to_string(u->FProduit) + "," +
                             std::to_string(u->FGenreBase) + "," + u->FNom;
      demandes.push_back(demande);
      // The request was pushed just above, so the rank starts at 1, and the last reply serves any
      // request beyond the list: with two replies, requests 1, 2 and 3 get indexes 0, 1 and 1.
      // With no reply at all the index wraps around and at() throws.
      const Reponse& rep = reponses.at(std::min(demandes.size(), reponses.size()) - 1);
      o = platform::CompresserZlib(rep.Octets.data(), rep.Octets.size());
      auto* produit = Nouveau<TInfosFluxNetBaseProduit>();
      produit->FTexte = rep.Texte;
      // Tells the client whether the bytes are a whole base or must be rebuilt against its cached
      // copy.
      produit->FMinimal = rep.Minimal;
      r.reset(produit);
    };
  }
  void TearDown() override { transfert.Arreter(); }

  struct Reponse {
    std::vector<uint8_t> Octets;
    bool Minimal = false;
    std::string Texte;
  };
  // Downloads "Lycee" into a fresh stream and returns all that was written there. The cache may be
  // null, in which case the request carries no fingerprints.
  std::vector<uint8_t> Recuperer(IGestionCacheNetBase* cache) {
    TMemoryStream flux;
    TUtilitairesTransfertBase::RecupererBase(nullptr, cache, flux, {}, "Lycee");
    return essai_net::Octets(flux);
  }
  // A cache of "Lycee" for user code 5, and the cached image.
  std::vector<uint8_t> PreparerCache(essai_cache::TCacheEssai& cache) {
    // The base is written twice: once through EcrireCache, and once into a stream whose bytes the
    // test takes as the reference image. Its file is named Lycee.kal because the cache is later
    // looked up as "Lycee".
    essai_net::TBaseFichierEssai b;
    b.Creer(kc::essai::DossierEssais() + "telechargement-" + std::to_string(++numero) + "/Lycee.kal");
    b.CreerArticle("un", 1);
    b.Enregistrer();
    cache.Gestion->EcrireCache(b.Net.get(), nullptr);
    TMemoryStream image;
    Intf<IResultat> e;
    b.Net->EcrireDansStream(image, nullptr, e);
    return essai_net::Octets(image);
  }

  TTransfertConnecte transfert;
  std::vector<TDemande> demandes;
  std::vector<Reponse> reponses;
  int numero = 0;
};

TEST_F(TelechargementBase, SansCacheLesOctetsRecus) {
  // One reply is enough for both downloads, since the last one is repeated. Its text must not show
  // in the result: a reply that is not minimal yields its bytes alone.
  reponses = {{{1, 2, 3, 4, 5}, false, "texte"}};
  essai_cache::TCacheEssai cache("telechargement-vide");
  EXPECT_EQ(Recuperer(cache.Gestion.get()), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Recuperer(nullptr), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  ASSERT_EQ(demandes.size(), 2u);
  for (const TDemande& d : demandes) {
    EXPECT_EQ(d.Classe, "TInfosProductionFluxNetBase");
    EXPECT_EQ(d.Empreintes, 0u);
  }
}

TEST_F(TelechargementBase, ReconstructionImpossibleRedemandeSansEmpreintes) {
  essai_cache::TCacheEssai cache("telechargement-echec");
  PreparerCache(cache);
  // The first reply claims to be minimal, but its three bytes cannot be rebuilt against the cache.
  // The second is a whole base and must come back untouched.
  reponses = {{{9, 9, 9}, true, "t"}, {{7, 7}, false, "t"}};
  EXPECT_EQ(Recuperer(cache.Gestion.get()), (std::vector<uint8_t>{7, 7}));
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_GT(demandes[0].Empreintes, 0u);
  // The second request leaves the fingerprints out, which asks for the whole base, although the
  // cache is still there.
  EXPECT_EQ(demandes[1].Empreintes, 0u);
}

TEST_F(TelechargementBase, FluxMinimalReconstitueAvecLeCache) {
  essai_cache::TCacheEssai cache("telechargement-minimal");
  const std::vector<uint8_t> image = PreparerCache(cache);
  // The server says: every element as the client has it.
  std::vector<uint8_t> empreintes;
  Intf<IFormatter> formateur;
  std::unique_ptr<TSqueletteNetFichier> squelette;
  ASSERT_TRUE(cache.Gestion->LireCache("Lycee", empreintes, formateur, squelette));
  essai_squelette::TOctets m;
  // The bytes before the first element form the head of the image. They travel in the minimal
  // stream, while the elements themselves are to be taken from the cache.
  const int64_t tete = squelette->GetElement(0)->FDebut;
  m.Bloc(std::vector<uint8_t>(image.begin(), image.begin() + tete));
  m.N<uint32_t>(static_cast<uint32_t>(squelette->GetNombreElements()));
  // Each element is given by name and state only, with no content, so the rebuilt bytes can only
  // come from the client's copy.
  for (int32_t i = 0; i < squelette->GetNombreElements(); ++i)
    m.Chaine(squelette->GetElement(i)->FNom).N<uint32_t>(SFES_CompletClient);
  m.N<uint32_t>(static_cast<uint32_t>(image.size())).N<uint8_t>(0);
  reponses = {{m.V, true, "Texte du serveur"}};
  const std::vector<uint8_t> recu = Recuperer(cache.Gestion.get());
  ASSERT_EQ(demandes.size(), 1u);
  // A single request shows that the rebuild succeeded at the first attempt, and its fingerprints
  // are as long as those LireCache returned.
  EXPECT_EQ(demandes[0].Empreintes, empreintes.size());
  essai_squelette::TOctets attendu;
  // A rebuilt stream starts with the server's text and the image size, then the image itself,
  // unlike a whole base, which is passed on as received.
  attendu.Chaine("Texte du serveur").N<int32_t>(static_cast<int32_t>(image.size())).Brut(image);
  EXPECT_EQ(recu, attendu.V);
}

TEST_F(TelechargementBase, TelechargerLaBasePuisLesParametresUtilisateur) {
  // Replies go by rank, so the first is the base and the second the user parameters. The different
  // lengths would reveal swapped streams.
  reponses = {{{1, 2}, false, ""}, {{3, 4, 5}, false, ""}};
  Intf<ITelechargeurNetBase> telechargeur =
      NouvelleInterface<ITelechargeurNetBase, TTelechargeurNetBaseServeurPublie>(nullptr, "Lycee");
  // A non-empty start value proves that the call resets the message.
  std::string message = "ancien";
  TMemoryStream parametres, base;
  telechargeur->Telecharger(nullptr, PNV_KC, message, parametres, base, 2, 42, 7);
  EXPECT_EQ(message, "");
  // Both streams must come back rewound, ready to be read from the start. The positions are
  // checked before the contents are read.
  EXPECT_EQ(base.GetPosition(), 0);
  EXPECT_EQ(parametres.GetPosition(), 0);
  EXPECT_EQ(essai_net::Octets(base), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(essai_net::Octets(parametres), (std::vector<uint8_t>{3, 4, 5}));
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0].Classe, "TInfosProductionFluxNetBase");
  EXPECT_EQ(demandes[1].Classe, "TInfosFluxParametresUtilisateur");
  // 2, 42 and 7 are the last three arguments of Telecharger, in the same order. Nothing follows
  // the last comma because FNom is empty.
  EXPECT_EQ(demandes[1].Parametres, "2,42,7,4,1,");
}

}  // namespace

}  // namespace essai_peer_telechargement_base
