#pragma once
// TComparateurLoginsChiffres: lets a dictionary use a scrambled login as its
// key. Two logins are the same key when their clear values are equal exactly
// (mode 0, whatever the records' own modes); the hash is Bob Jenkins' hash
// (initial value 0) of the unscrambled bytes. Both raise "Erreur de
// déchiffrement." for a value that does not unscramble.
// THachageLoginChiffre and TEgaliteLoginChiffre give the same to the
// standard unordered containers.

#include <cstddef>
#include <cstdint>

#include "core/crypto/LoginChiffre.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

class TComparateurLoginsChiffres : public TObjetInterfacable {
 public:
  static bool Equals(const TypeLoginChiffre& a, const TypeLoginChiffre& b);
  static uint32_t GetHashCode(const TypeLoginChiffre& a);
};

struct THachageLoginChiffre {
  size_t operator()(const TypeLoginChiffre& a) const { return TComparateurLoginsChiffres::GetHashCode(a); }
};
struct TEgaliteLoginChiffre {
  bool operator()(const TypeLoginChiffre& a, const TypeLoginChiffre& b) const {
    return TComparateurLoginsChiffres::Equals(a, b);
  }
};

}  // namespace kc
