#pragma once
// The memory of the data server for the update client: after each successful
// login of this process over an active TCP link, the address and TCP port of
// the data server are handed to the update client's storage, so that an
// update run later reaches the same server. Main thread only.

#include <string>

#include "clientserver/session/LoginClient.h"
#include "clientserver/session/ModulesClients.h"

namespace kc {

// The update client's storage of the server connection (built with the
// update client; declared here for those that write to it).
struct IStockageConnexionServeurPourMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9B3D9D9C-0A1D-4EA4-A6C0-9D50A67BCED6}");
  virtual void GetAdresseServeur(std::string& adresse) = 0;
  virtual void GetPortTcpServeur(std::string& port) = 0;
  // Sets both values, marks them set and saves them.
  virtual void Memoriser(const std::string& adresse, const std::string& port) = 0;
};

struct IGestionMemorisationServeurPourMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1518B5DD-0966-4213-B2ED-85A512B828CC}");
};

class TGestionMemorisationServeurPourMaj : public TImplemente<TObjetInterfacable, IGestionMemorisationServeurPourMaj> {
 public:
  // Subscribes to TEvenementReponseLogin of `evenements` (the login manager's
  // event manager; none when null) until destruction.
  TGestionMemorisationServeurPourMaj(Intf<IGestionClientDonnees> clientDonnees,
                                     Intf<IStockageConnexionServeurPourMaj> stockage,
                                     TGestionnaireInvocateursMultiples* evenements);
  ~TGestionMemorisationServeurPourMaj() override;

  // A successful answer while the data client's TCP link is active: its
  // remote address and TCP port go to the storage.
  void SurReponseLogin(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                       uint32_t identEtendu, bool relogin, TypeStatutConnexion statutDemande,
                       TypeStatutConnexion statutObtenu, TypeResultatReponseLogin resultat);

 private:
  Intf<IGestionClientDonnees> FClientDonnees;
  Intf<IStockageConnexionServeurPourMaj> FStockage;
  TGestionnaireInvocateursMultiples* FEvenements;
};

}  // namespace kc
