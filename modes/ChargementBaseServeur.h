#pragma once
// What the server mode gives its state machine to load the published base:
//  - CreerListeNetBasesServiceWeb: the list of network bases over a new
//    TInstanciateurBaseServiceWeb and a new TMajGlobalesTablesXiKC (the mode
//    registers it with InscrireListeNetBases);
//  - OuvrirBasePubliee: the displayed base (rank 0) closed without question,
//    then rank 0 opened by the registered list's default instantiator, with
//    its services bound;
//  - TelechargementBasePubliee: each download through a new
//    TTelechargeurNetBaseServeurPublie on the registered base cache (none
//    when unregistered), with no names and the published planning's name;
//  - RelierChargementBase: gives both to the machine, the planning's name
//    read from the state information at each download; an opening that
//    fails makes the download that follows fail with its message, so the
//    data module's failure path reports it.
// Main thread only.

#include <functional>
#include <string>

#include "modes/MachineEtatServiceWebModeServeur.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "netbase/ListeNetBases.h"

namespace kc {

// `evenements`: the application's event manager (not owned; may be null).
Intf<IListeNetBases> CreerListeNetBasesServiceWeb(TGestionnaireInvocateursMultiples* evenements);

// The new network base of rank 0. Raises an Exception without registered list.
TNetBase* OuvrirBasePubliee();

// `nomBase` gives the published planning's name when a download starts.
TTelechargementBase TelechargementBasePubliee(std::function<std::string()> nomBase);

void RelierChargementBase(TImplMachineEtatServiceWebModeServeur& machine, Intf<IInformationsMachineAEtats> informations);

}  // namespace kc
