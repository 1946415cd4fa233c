/*
 * Weighs a server's product, country and version against the program's own and gives one verdict.
 * The checks are computed first and then tested in a fixed order, so when several fail, the
 * earliest one sets the reason.
 */
#include "clientserver/session/CompatibiliteApplications.h"

#include <algorithm>

namespace kc {

namespace {

// The first n numbers of both versions compared, missing ones as 0.
int ComparerSur(const TypeVersion& a, const TypeVersion& b, int n) {
  return TypeVersion::Comparer(TypeVersion(a, n), TypeVersion(b, n));
}

}  // namespace

TypeCompatibiliteApplications TesterCompatibilite(const TEnvoiHost& host, int nombreNumeros,
                                                  uint16_t produitsCompatibles, uint8_t& raison,
                                                  const TIdentiteApplication& application) {
  const TypeVersion& v = application.Version;
  const TypeVersion& s = host.Version();
  const bool memesN = ComparerSur(s, v, std::max(nombreNumeros, 0)) == 0;
  const bool memesDeux = ComparerSur(s, v, 2) == 0;
  const bool distributionAcceptee =
      !application.ControlerPays || host.PaysDeDistribution() == application.Pays ||
      (static_cast<uint8_t>(host.GenreProduit()) == 3 && static_cast<uint8_t>(application.Pays) == 3);
  const uint8_t produit = static_cast<uint8_t>(host.GenreProduit());
  // The range test must come before the shift, which is undefined from 32 up. With a mask of
  // 0x0011, kind 4 gives 0x0010 and is accepted, kind 3 gives 0x0008 and is not.
  const bool produitAccepte = produit <= 15 && (produitsCompatibles & (1u << produit)) != 0;
  if (!produitAccepte) {
    raison = MDA_ProduitsIncompatibles;
    return CA_ApplicationsIncompatibles;
  }
  if (!distributionAcceptee) {
    raison = MDA_DistributionsIncompatibles;
    return CA_ApplicationsIncompatibles;
  }
  if (!memesDeux) {
    raison = MDA_VersionsIncompatibles;
    return CA_ApplicationsIncompatibles;
  }
  // The longer length is used, so a fourth number present on one side only still counts.
  const int tous = static_cast<int>(std::max(v.Numeros.size(), s.Numeros.size()));
  const int ordre = ComparerSur(v, s, tous);
  if (ordre == 0) return CA_MiseAJourInutile;
  if (ordre < 0) {
    if (memesN) return CA_MiseAJourPossible;
    raison = MDA_VersionsIncompatibles;
    return CA_MiseAJourObligatoire;
  }
  if (memesN) return CA_VersionsCompatibles;
  raison = MDA_VersionsIncompatibles;
  return CA_VersionsIncompatibles;
}

}  // namespace kc
