#pragma once
// Calls of a service interface as bytes.
// - Calling side: TConcentrateurServiceInvocable, a hub whose generated interface
//   writes each call's in parameters into a request, hands it to a transport
//   with the method's index and special rights, and reads the out parameters
//   back from the response into the caller's variables.
// - Executing side: TProxyGeneriqueServiceInvocable executes a request on the
//   implementing object and writes the response.
// Both use TBinaryFormatter in UTF-8. A request holds every mpEntrant value in
// description order; a response every mpSortant value from the last
// description to the first (in-out values passed by value travel in place).
//
// Special rights: the executing side takes a method's rights from its own
// description (AutorisationsSpeciales); the value the caller sends along with
// the request is never used to grant anything.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/ConcentrateurInterface.h"
#include "core/rpc/ServiceInvocable.h"

namespace kc {

// Writes the in values of a call; reads the out values into the frame.
void EcrireRequete(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur);
void LireReponse(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur);

class TConcentrateurServiceInvocable : public TConcentrateurDInterface {
 public:
  // Sends one request (method index, the method's special rights as the
  // calling side knows them, request bytes); answers the response bytes.
  using TTransport = std::function<std::string(int32_t indice, int32_t autorisations, const std::string& requete)>;

  TConcentrateurServiceInvocable(Intf<IInfoServiceInvocable> info, TTransport transport);
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override;

 private:
  TTransport FTransport;
};

class TProxyGeneriqueServiceInvocable : public TObjetInterfacable {
 public:
  // `implementation`: the object that executes the calls, a pointer to the
  // described interface given as IInterface; not counted (it owns the proxy).
  TProxyGeneriqueServiceInvocable(Intf<IInfoServiceInvocable> info, IInterface* implementation);

  // Executes a call received as bytes: reads the in values (the formatter's
  // context set to `contexte`), replays the call, writes the response.
  // Raises for an unknown method index (or one of 0 to 2) and for a bad
  // request; the containers are freed in every case.
  void Executer(int32_t indice, const std::string& requete, const Intf<IInterface>& contexte, std::string& reponse);
  // The special rights of a method, from this side's description; -1 for an
  // unknown index.
  int32_t AutorisationsSpeciales(int32_t indice) const;
  const Intf<IInfoServiceInvocable>& InfoService() const { return FInfo; }

 protected:
  ~TProxyGeneriqueServiceInvocable() override;

 private:
  struct TPlanAppel;
  // Reads, replays and writes one call through containers (the general
  // case, for a method without a plan).
  void ExecuterAvecConteneurs(TInfoMethodeServiceInvocable& methode, int32_t indice, const std::string& requete,
                              const Intf<IInterface>& contexte, std::string& reponse);

  Intf<IInfoServiceInvocable> FInfo;
  IInterface* FImplementation;
  TPossede<TConcentrateurDInterface> FConcentrateur;
  // The marshalling plan of each method by index, built with the proxy
  // (null for a method whose values cannot all live in one frame block).
  std::vector<std::unique_ptr<const TPlanAppel>> FPlans;
};

// A business service: when it registers its operations it builds the
// description of its interface and a generic proxy over it, which becomes
// the service's proxy.
class TServiceInvocable : public TObjetInterfacable {
 public:
  using TObjetInterfacable::TObjetInterfacable;
  TProxyGeneriqueServiceInvocable* Proxy() const { return FProxy; }

 protected:
  ~TServiceInvocable() override;
  template <class I>
  void InscrireOperations(I* implementation) {
    InscrireProxy(InfoServiceDe<I>(), static_cast<IInterface*>(implementation));
  }
  void InscrireProxy(Intf<IInfoServiceInvocable> info, IInterface* implementation);

 private:
  TProxyGeneriqueServiceInvocable* FProxy = nullptr;  // held by FReferenceProxy
  Intf<IInterface> FReferenceProxy;
};

}  // namespace kc
