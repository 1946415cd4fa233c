#pragma once
// The kinds of parameter blocks of a product base:
//   TNetParametresBaseKC    a block that reads and writes its own content and
//                           may look at the base's other settings;
//   TCustomNetParametresAuto               the parameter object's own
//                           persistence form after the tag (nothing without
//                           parameter object);
//   TCustomNetParametresSauvegardeArchivage the same, and, with the option
//                           sauvegardeserveur.changementinterdit, a verbatim
//                           copy of the bytes read, written back unchanged.

#include <cstdint>
#include <vector>

#include "netbase/NetDonnee.h"
#include "netbase/RacineKC.h"

namespace kc {

class TNetParametresBaseKC : public TNetParametresBase {
 public:
  TNetParametresBaseKC(TNetBaseTrans* base, std::string tag, TParametresBase* parametres);

 protected:
  // The data-model root of the product base (null over another base).
  TBaseXiKC* FBaseXiKC;
};

class TCustomNetParametresAuto : public TNetParametresBase {
 public:
  using TNetParametresBase::TNetParametresBase;
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 protected:
  void LireParametres(IFormatter* formateur);
  void EcrireParametres(IFormatter* formateur);
};

class TCustomNetParametresSauvegardeArchivage : public TCustomNetParametresAuto {
 public:
  using TCustomNetParametresAuto::TCustomNetParametresAuto;
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;
  const std::vector<uint8_t>& Copie() const { return FCopie; }

 private:
  std::vector<uint8_t> FCopie;
};

}  // namespace kc
