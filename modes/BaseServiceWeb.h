#pragma once
// What the web service binds to an opened base (the instantiator that
// creates a rank's objects and attaches them is InstanciateurBaseServiceWeb.h):
//  - TProxiesServicesLocauxKC: the base's 122 local business services, one
//    per class of kServicesLocauxKC, in that order, each registered in the
//    list under its interface's GUID. A class not built yet is a stand-in
//    (TServiceEnAttente) that records its name and keeps the data model;
//    these services run only inside simulations, but for the user
//    administration service, real when the root is given, which the reading
//    of a base calls (it compares without writing in a copy working for a
//    data server). Built on a product root,
//    the services whose classes exist are the real ones (the loopback data
//    server serves its base with them);
//  - VerifierVersionBaseKC: a base file of the product's formats must come
//    from the application's major version M - 3 or later;
//  - CopierFichiersExternes: the base's folder of external files follows a
//    copy of the base written to another file;
//  - TGestionnaireLoginClientsKC: the relogin asked by the data server goes
//    back through the client state machine;
//  - TMajGlobalesTablesXiKC: rank 0's data-model root is the process-wide
//    one the SOAP operations read.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "clientserver/session/LoginClient.h"
#include "core/stream/Resultat.h"

namespace kc {

class TBaseXi;
class TBaseXiKC;
class TNetBase;

// One local service of a base: its class name, its interface's GUID and the
// description of that interface.
struct TServiceLocalKC {
  const char* Classe;
  TGUID Interface;
  Intf<IInfoServiceInvocable> (*Description)();
  const TInfoTypeService& (*Type)();
};
// The 122 services of a base, in the order in which they are created.
const std::vector<TServiceLocalKC>& ServicesLocauxKC();
// Declares the interfaces of the 122 services in the process
// (DeclarerInterfaceService), and IServicePhotoServeur, which the photo
// service registers beside IServicePhoto, so that the proxies a client receives for them
// find their generated proxies and dispatchers. Can run again.
void DeclarerInterfacesServicesLocauxKC();

// A business service whose class is not part of the program yet: reached
// through a proxy of its interface, it answers no call. It is declared not
// run here (IServiceNonExecute): the lookups of the base's services (the
// synchronisations and converters run while a base is read, the patchers)
// find none and do without, instead of failing on it.
class TServiceEnAttente : public TImplemente<TServiceInvocable, IServiceNonExecute> {
 public:
  TServiceEnAttente(TListeProxiesServicesInvocables* liste, const TServiceLocalKC& service, TBaseXi* donnees,
                    TNetBase* netBase);
  const std::string& Classe() const { return FClasse; }
  TBaseXi* Donnees() const { return FDonnees; }

 protected:
  void DeclarerService() override;

 private:
  std::string FClasse;
  Intf<IInfoServiceInvocable> (*FDescription)();
  TBaseXi* FDonnees;
  TNetBase* FNetBase;
};

class TProxiesServicesLocauxKC : public TListeProxiesServicesInvocables {
 public:
  // Creates the services in order on the data model and the network base
  // (both kept by the services, neither owned).
  // With `racine` (the same root as `donnees`), the service that the reading
  // of a base calls (the synchronisations of the users base's copies) is the
  // real one.
  TProxiesServicesLocauxKC(TBaseXi* donnees, TNetBase* netBase, TBaseXiKC* racine = nullptr);
  // The same on a product root, the services whose classes are built
  // (authentication records, configuration parameters, periods, rooms,
  // course typologies) being the real ones; the others stay stand-ins.
  TProxiesServicesLocauxKC(TBaseXiKC& racine, TNetBase* netBase);
};

// The product's three base formats.
enum class TFormatBaseKC { KalMonoFichier, SMPMultiFichier, NetDataBaseKC7, Autre };

// The check of a base file's version: `inherite` is the inherited report
// (returned as it is when not 0, or for a format other than the product's);
// otherwise 1 when the base's version is not lower than M - 3 (M the
// application's major version), else -1 with `erreur` saying which version
// reads it.
int32_t VerifierVersionBaseKC(int32_t inherite, TFormatBaseKC format, const TypeVersion& versionBase,
                              IInformationApplication& information, Intf<IResultat>& erreur);

// Progress of a copy (title, then the position and total in files).
struct TProgressionCopie {
  std::function<void(const std::string& titre)> Titre;
  std::function<void(int64_t position, int64_t total)> Position;
};

// The folder of a base file's external files (the base file's path without
// extension; Linux paths) copied to that of another base file: from
// `cheminSource` to `cheminCible`, unless they are the same. A target inside
// one of `dossiersProgramme` (the program's data folders) is emptied first;
// elsewhere the copy goes over what is there and nothing else is deleted.
void CopierFichiersExternes(const std::string& cheminSource, const std::string& cheminCible,
                            const std::vector<std::string>& dossiersProgramme, const TProgressionCopie* progression);

// The program's data folders (Linux paths), from the registered special
// folders: the data folder and the company folders of the all-users and
// user roots (a root that cannot be given is left out); none without
// special folders.
std::vector<std::string> DossiersDonneesProgramme();

class TGestionnaireLoginClientsKC : public TGestionnaireLoginClient {
 public:
  using TGestionnaireLoginClient::TGestionnaireLoginClient;
  // True: no login; the registered client state machine (when there is one)
  // goes back to EHC_ConnecteAuServeur with both automatic-progression flags
  // set; answers LoginOk (0). False: the base class's relogin.
  TypeResultatReponseLogin Reloguer(bool reconnecter) override;
};

// The process-wide data-model root of rank 0 (null when no base is open at
// that rank).
TBaseXi* BaseXiKCGlobale();

class TMajGlobalesTablesXiKC : public TMajGlobalesTablesXi {
 protected:
  void EnregistrerGlobales() override;
};

}  // namespace kc
