#pragma once
// "PARVANEL" of this product, with its SQL structure. The export never
// writes the account's password: its column is kept, empty.

#include "netbase/tables/NetTableCP_Parvanel.h"

namespace kc {

class TNetParvanel : public TNetParvanelCP {
  KC_CLASSE(TNetParvanel, TNetParvanelCP)

 public:
  using TNetParvanelCP::TNetParvanelCP;
  // The shared tables have no SQL operations of their own; these serve the
  // export the same way.
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

struct TInstanciateurParvanel {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
