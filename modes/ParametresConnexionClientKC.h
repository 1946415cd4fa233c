#pragma once
// The connection settings of the two clients: the named sets of network
// parameters, with the one kept in the application's settings file
// ("FichierXcfg") as both the current and the default set. The set acts on
// the data client (address, port, immediate connection) and hands the
// identifier of the data server to serve to the state machine when it
// takes it. The frame that edits the sets is graphical and comes with its
// windows. Main thread only.

#include <string>

#include "app/parametres/ParametresReseau.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ModulesClients.h"

namespace kc {

struct IPersistanceParametresApplicatif;

struct IGestionParametresConnexionClientKC : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7D4A2C19-E05B-4B3E-9F68-31C8A5D2E7B4}");
  virtual TMultiParametresReseau& ParametresReseau() = 0;
  // The current set's check; when it fails, "Paramètres de connexion
  // erronés." titled "Connexion impossible" is reported and false answered.
  virtual bool Verifier() = 0;
  virtual TParametresReseauClientKc* ParametresCourants() = 0;
  virtual TParametresReseauClientKc* ParametresParDefaut() = 0;
};

// The data module's link as the connection object the sets act upon.
class TClientDonneesParametres : public TImplemente<TObjetInterfacable, IClientDonnees> {
 public:
  explicit TClientDonneesParametres(Intf<IGestionClientDonnees> module)
      : TImplemente(true), FModule(std::move(module)) {}
  Intf<IConnexionClientServeur> GetConnexion() override;

 private:
  Intf<IGestionClientDonnees> FModule;
};

class TGestionParametresConnexionClientKC
    : public TImplemente<TObjetInterfacable, IGestionParametresConnexionClientKC> {
 public:
  // `mode` and `texte` name the caller (1 and "Service web" for the server
  // mode). The settings file's set is initialised, read (which applies it to
  // the data client) and made current and default.
  TGestionParametresConnexionClientKC(uint8_t mode, Intf<IGestionClientLicences> licences,
                                      Intf<IGestionClientDonnees> donnees,
                                      Intf<IPersistanceParametresApplicatif> persistance,
                                      Intf<IGestionMessagesEvenementsReseau> messages, std::string texte);

  TMultiParametresReseau& ParametresReseau() override { return FJeux; }
  bool Verifier() override;
  TParametresReseauClientKc* ParametresCourants() override;
  TParametresReseauClientKc* ParametresParDefaut() override;

  static constexpr const char* kNomJeuFichier = "FichierXcfg";

 private:
  TMultiParametresReseau FJeux;
  Intf<IGestionMessagesEvenementsReseau> FMessages;
  uint8_t FMode;
  std::string FTexte;
};

}  // namespace kc
