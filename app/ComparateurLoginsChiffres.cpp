/*
 * Equality and hash both work on the clear value, so equal logins meet under one key even if their
 * scrambled bytes differ.
 */
#include "app/ComparateurLoginsChiffres.h"

#include "core/base/HachageJenkins.h"
#include "core/crypto/ChiffrementNorvel.h"

namespace kc {

bool TComparateurLoginsChiffres::Equals(const TypeLoginChiffre& a, const TypeLoginChiffre& b) {
  return TypeLoginChiffre::ComparerPourIndex(a, b, 0) == 0;
}

uint32_t TComparateurLoginsChiffres::GetHashCode(const TypeLoginChiffre& a) {
  std::vector<uint8_t> clair = DechiffrerOctetsOuErreur(a.FValeurChiffree);
  return BobJenkinsHash(clair.data(), clair.size(), 0);
}

}  // namespace kc
