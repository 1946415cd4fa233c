// The compatibility of a server's announcement, branch by branch.

#include <gtest/gtest.h>

#include <string>

#include "clientserver/session/CompatibiliteApplications.h"

namespace kc::essai_clientserver_session_compatibilite_applications {
namespace {

// Checks how TesterCompatibilite judges a server announcement against this program's own version
// and country. Each case fills a TEnvoiHostServeur, passes it with a mask of accepted products,
// then compares two outputs: the returned verdict and a reason byte written through a reference.
// The first test runs a table of cases; the second covers the country exception of product 3 and a
// product kind too large for the mask.
struct TCas {
  const char* nom;
  TypeVersion propre, serveur;
  int nombreNumeros;
  TypeProduitNorvel produit;
  TypePaysDistribution paysServeur;
  bool controlerPays;
  TypeCompatibiliteApplications attendu;
  uint8_t raison;  // 255: left alone
};

TEST(TesterCompatibilite, ChaqueBranche) {
  using P = TypePaysDistribution;
  // One bit per product kind: kinds 0 and 4 are accepted here, a kind whose bit is clear is
  // refused with reason 5.
  const uint16_t produits = (1u << 0) | (1u << 4);
  // The rows also fix the order of the tests: a refused product facing version 6.0 gives reason 5,
  // not the 6 of a version mismatch, so the product is judged first.
  const TCas cas[] = {
      {"produit refusé", {5, 0, 2, 3}, {5, 0, 2, 3}, 3, PNV_VESPRA, P::FRANCE, false, CA_ApplicationsIncompatibles, 5},
      {"produit refusé avant les versions", {5, 0, 2, 3}, {6, 0}, 3, PNV_OSTRANE, P::FRANCE, false,
       CA_ApplicationsIncompatibles, 5},
      {"pays refusé", {5, 0, 2, 3}, {5, 0, 2, 3}, 3, PNV_KC, P::ITALIE, true, CA_ApplicationsIncompatibles, 7},
      {"pays non contrôlé", {5, 0, 2, 3}, {5, 0, 2, 3}, 3, PNV_KC, P::ITALIE, false, CA_MiseAJourInutile, 255},
      {"deux premiers numéros", {5, 0, 2, 0}, {6, 0, 0, 0}, 3, PNV_KC, P::FRANCE, true, CA_ApplicationsIncompatibles,
       6},
      {"second numéro", {5, 0, 2, 0}, {5, 1, 2, 0}, 4, PNV_KC, P::FRANCE, false, CA_ApplicationsIncompatibles, 6},
      {"égales", {5, 0, 2, 3}, {5, 0, 2, 3}, 4, PNV_KC, P::FRANCE, true, CA_MiseAJourInutile, 255},
      {"égales, numéros manquants à 0", {5, 0, 2}, {5, 0, 2, 0}, 4, PNV_KC, P::FRANCE, false, CA_MiseAJourInutile,
       255},
      {"plus récent, 4 numéros", {5, 0, 2, 3}, {5, 0, 2, 5}, 4, PNV_KC, P::FRANCE, false, CA_MiseAJourObligatoire, 6},
      {"plus récent, 3 numéros", {5, 0, 2, 3}, {5, 0, 2, 5}, 3, PNV_KC, P::FRANCE, false, CA_MiseAJourPossible, 255},
      {"plus récent au 3e, 3 numéros", {5, 0, 2, 3}, {5, 0, 3, 0}, 3, PNV_KC, P::FRANCE, false,
       CA_MiseAJourObligatoire, 6},
      {"plus ancien, 4 numéros", {5, 0, 3, 1}, {5, 0, 3, 0}, 4, PNV_KC, P::FRANCE, false, CA_VersionsIncompatibles, 6},
      {"plus ancien, 3 numéros", {5, 0, 3, 1}, {5, 0, 3, 0}, 3, PNV_KC, P::FRANCE, false, CA_VersionsCompatibles, 255},
      {"plus ancien au 3e, 3 numéros", {5, 0, 3, 0}, {5, 0, 2, 0}, 3, PNV_KC, P::FRANCE, false,
       CA_VersionsIncompatibles, 6},
      {"produit 0 accepté", {5, 0, 2, 3}, {5, 0, 2, 3}, 3, PNV_NONASSIGNE, P::FRANCE, false, CA_MiseAJourInutile, 255},
  };
  for (const TCas& c : cas) {
    TEnvoiHostServeur host;
    host.SetVersion(c.serveur);
    host.SetGenreProduit(c.produit);
    host.SetPaysDeDistribution(c.paysServeur);
    // Reset for each row, so that an expected 255 proves the call did not write a reason.
    uint8_t raison = 255;
    // This program's country is France in every row; only the server's country and the control
    // flag vary.
    const TIdentiteApplication moi{c.propre, P::FRANCE, c.controlerPays};
    EXPECT_EQ(TesterCompatibilite(host, c.nombreNumeros, produits, raison, moi), c.attendu) << c.nom;
    EXPECT_EQ(raison, c.raison) << c.nom;
  }
}

TEST(TesterCompatibilite, PaysParticulierDuProduitTrois) {
  // Product 3 announced with another country is accepted when this program's
  // country is 3 as well.
  TEnvoiHostServeur host;
  host.SetVersion({5, 0, 2, 3});
  host.SetGenreProduit(PNV_CARNELIS);
  host.SetPaysDeDistribution(TypePaysDistribution::FRANCE);
  uint8_t raison = 255;
  const uint16_t produit3 = 1u << 3;
  // The server announces France and this program is Swiss, yet the control passes; the same call
  // with Belgium below fails with reason 7.
  EXPECT_EQ(TesterCompatibilite(host, 4, produit3, raison, {{5, 0, 2, 3}, TypePaysDistribution::SUISSE, true}),
            CA_MiseAJourInutile);
  EXPECT_EQ(raison, 255);
  EXPECT_EQ(TesterCompatibilite(host, 4, produit3, raison, {{5, 0, 2, 3}, TypePaysDistribution::BELGIQUE, true}),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, 7);
  // A product kind above 15 has no bit: refused.
  host.SetGenreProduit(static_cast<TypeProduitNorvel>(16));
  // The mask has all sixteen bits set, 0 to 15, so only the range of the kind can cause this
  // refusal. The country control is off, which rules out reason 7.
  EXPECT_EQ(TesterCompatibilite(host, 4, 0xFFFF, raison, {{5, 0, 2, 3}, TypePaysDistribution::FRANCE, false}),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, 5);
}

}  // namespace
}  // namespace kc::essai_clientserver_session_compatibilite_applications
