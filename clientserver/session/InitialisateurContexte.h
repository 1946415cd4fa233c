#pragma once
// Prepares the settings file of a planning before that planning's server is
// started: the set of network parameters "FichierXcfg" copied into it and,
// when asked, the credentials of the state machines' shared values (kind 1:
// the extended login and password; kind 2: the login and password) stored
// as its "PARAMETRESSERVICENT" block. The planning's file is the executable's
// name with ".xcfg" in the planning's data folder (a context of kind 1 of
// the special-folders service, which refuses a name that would leave its
// root). Main thread only.

#include <cstdint>
#include <string>

#include "app/Dossiers.h"
#include "app/parametres/ParametresReseau.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

inline constexpr const char* kJeuParametresFichierXcfg = "FichierXcfg";

struct IInitialisateurContexte : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A1A10823-E608-4A45-AD19-F82606F89E5F}");
  virtual void InitialiserContexte(const std::string& planning, bool copierIdentifiants) = 0;
};

class TInitialisateurContexteClients : public TImplemente<TObjetInterfacable, IInitialisateurContexte> {
 public:
  // `parametres`: the named sets of the connection parameters (not owned,
  // may be null: nothing copied); `genre` 1 or 2.
  TInitialisateurContexteClients(uint8_t genre, Intf<IDossierSpecial> dossiers, TMultiParametresReseau* parametres,
                                 Intf<IInformationsMachineAEtats> informations);
  void InitialiserContexte(const std::string& planning, bool copierIdentifiants) override;
  // The planning's settings file (a Linux path).
  std::string FichierPlanning(const std::string& planning);

 private:
  uint8_t FGenre;
  Intf<IDossierSpecial> FDossiers;
  TMultiParametresReseau* FParametres;
  Intf<IInformationsMachineAEtats> FInformations;
};

}  // namespace kc
