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

#include "core/settings/TypeVersion.h"
#include "netbase/NetDonnee.h"

namespace kc {

class TNetParametresBaseKC : public TNetParametresBase {
 public:
  TNetParametresBaseKC(TNetBaseTrans* base, std::string tag, TParametresBase* parametres);

 protected:
  // The version of the file being read or written (the empty version
  // without base), whole and cut to its first three numbers.
  TypeVersion VersionFichier() const;
  TypeVersion VersionFichier3() const { return TypeVersion(VersionFichier(), 3); }
  // The base's parameter object of class T; null without base or object.
  template <class T>
  T* ParametresBase() const {
    for (TParametresBase* p : ParametresDeLaBase())
      if (T* d = dynamic_cast<T*>(p)) return d;
    return nullptr;
  }
  // The parameter objects of the data-model root, in registration order
  // (none when the base has no product root).
  const std::vector<TParametresBase*>& ParametresDeLaBase() const;

  // The data-model root of the product base.
  TBaseXi* FBaseXiKC;
  // The network base (null for a block without base).
  TNetBaseTrans* FNetBaseKC;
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
