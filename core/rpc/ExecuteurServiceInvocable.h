#pragma once
// Calls of a service interface as bytes.
// - Calling side: TConcentrateurServiceInvocable, a hub whose generated interface
//   writes each call's in parameters into a request, hands it to a transport
//   with the method's index and special rights, and reads the out parameters
//   back from the response into the caller's variables.
// - Executing side: TExecuteurServiceInvocable, the replay engine, executes a
//   request on an implementing object and writes the response.
// Both use TBinaryFormatter in UTF-8. A request holds every mpEntrant value in
// description order; a response every mpSortant value from the last
// description to the first (in-out values passed by value travel in place).
// The service proxies of the client-server layer are built over both.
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
  // calling side knows them, request bytes, which it may empty); answers the
  // response bytes.
  using TTransport = std::function<std::string(int32_t indice, int32_t autorisations, std::string& requete)>;
  // The context of the formatters that write the request and read the
  // response (null: none).
  using TContexte = std::function<Intf<IInterface>()>;

  TConcentrateurServiceInvocable(Intf<IInfoServiceInvocable> info, TTransport transport);
  // Not initialised yet (Initialiser gives the description).
  TConcentrateurServiceInvocable(TTransport transport, TContexte contexte, bool libererSurDerniereRef);
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override;

 private:
  TTransport FTransport;
  TContexte FContexte;
};

// The replay engine: executes calls received as bytes on an object that
// implements the described interface. Built once per description; one engine
// serves any number of calls, on any implementation of the interface.
class TExecuteurServiceInvocable {
 public:
  // Raises when the description has no generated proxy (a description read
  // from a stream).
  explicit TExecuteurServiceInvocable(Intf<IInfoServiceInvocable> info);
  ~TExecuteurServiceInvocable();
  TExecuteurServiceInvocable(const TExecuteurServiceInvocable&) = delete;
  TExecuteurServiceInvocable& operator=(const TExecuteurServiceInvocable&) = delete;

  // Executes a call received as bytes on `implementation` (a pointer to the
  // described interface given as IInterface): reads the in values (the
  // formatter's context set to `contexte`), replays the call, writes the
  // response. Raises for an unknown method index (or one of 0 to 2) and for
  // a bad request; the values are freed in every case.
  void Executer(IInterface* implementation, int32_t indice, const std::string& requete,
                const Intf<IInterface>& contexte, std::string& reponse);
  // The special rights of a method, from this side's description; -1 for an
  // unknown index.
  int32_t AutorisationsSpeciales(int32_t indice) const;
  const Intf<IInfoServiceInvocable>& InfoService() const { return FInfo; }

 private:
  struct TPlanAppel;
  // Reads, replays and writes one call through containers (the general
  // case, for a method without a plan).
  void ExecuterAvecConteneurs(IInterface* implementation, TInfoMethodeServiceInvocable& methode, int32_t indice,
                              const std::string& requete, const Intf<IInterface>& contexte, std::string& reponse);

  Intf<IInfoServiceInvocable> FInfo;
  TPossede<TConcentrateurDInterface> FConcentrateur;
  // The marshalling plan of each method by index, built with the engine
  // (null for a method whose values cannot all live in one frame block).
  std::vector<std::unique_ptr<const TPlanAppel>> FPlans;
};

}  // namespace kc
