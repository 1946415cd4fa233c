#pragma once
// Serialisation contexts: what the readers of a base's streams resolve names
// through. TContexteSerialisation holds two dictionaries (objects, not
// owned, and interfaces); TContexteSerialisationNetBase, bound to one network
// base, first answers the base's item of a name (a network table by its tag),
// then its dictionary, where it stores the base under "NetBase" and the Xi
// base under "BaseXi".

#include <map>
#include <string>

#include "core/object/ObjetInterfacable.h"
#include "core/stream/ExceptionsNet.h"

namespace kc {

class TNetBase;

class TContexteSerialisation : public TImplemente<TObjetInterfacable, IContexteSerialisation> {
 public:
  TContexteSerialisation() : TImplemente(true) {}

  TObjet* GetObjet(const std::string& cle) override;
  void SetObjet(const std::string& cle, TObjet* objet) override;
  Intf<IInterface> GetInterface(const std::string& cle) override;
  void SetInterface(const std::string& cle, const Intf<IInterface>& interface) override;

 private:
  std::map<std::string, TObjet*> FObjets;
  std::map<std::string, Intf<IInterface>> FInterfaces;
};

class TContexteSerialisationNetBase : public TContexteSerialisation {
 public:
  explicit TContexteSerialisationNetBase(TNetBase* base);

  // The base's item of that name (translated while a file is read), else
  // the object stored under the key.
  TObjet* GetObjet(const std::string& cle) override;
  TNetBase* NetBase() const { return FBase; }
  // The base is going: nothing of it is answered any more.
  void OublierBase();

 private:
  TNetBase* FBase;
};

inline constexpr const char* kCleContexteNetBase = "NetBase";
inline constexpr const char* kCleContexteBaseXi = "BaseXi";

}  // namespace kc
