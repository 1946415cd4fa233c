#pragma once
// "FICHIEREXTERNE" of this product, from file version 7.0.0.0 on. Its
// registration sets up the external-file folders from the base file's path,
// unless the base only writes a copy of itself under another name.

#include "netbase/tables/NetTableCP_FichierExterne.h"

namespace kc {

class TNetFichierExterne : public TNetFichierExterneCP {
  KC_CLASSE(TNetFichierExterne, TNetFichierExterneCP)

 public:
  using TNetFichierExterneCP::TNetFichierExterneCP;
};

struct TInstanciateurFichierExterne {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
