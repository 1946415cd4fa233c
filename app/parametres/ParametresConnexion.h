#pragma once
// Where the server finds its data server: the parameters of the client
// connection (ports as numbers or service names, address, UDP search,
// immediate TCP connection), the process-wide ident of the current data
// server, and the updater of the process-wide data-model globals.
//
// The connection object, the data client, the state machine's setter of the
// data server's identifier and the users-base lookup are interfaces declared
// here and implemented by the client-server layer above (tests use fakes).

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

// The client-server connection object.
struct IConnexionClientServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3E6B0C42-8F1D-4C7A-9A25-61D0B7E4F318}");
  virtual std::string GetPortUdp() = 0;
  virtual void SetPortUdp(const std::string& port) = 0;
  virtual std::string GetPortTcp() = 0;
  virtual void SetPortTcp(const std::string& port) = 0;
  virtual std::string GetAdresseDistante() = 0;
  virtual void SetAdresseDistante(const std::string& adresse) = 0;
  virtual bool GetConnexionTcpImmediate() = 0;
  virtual void SetConnexionTcpImmediate(bool immediate) = 0;
};

// The data client: the connection to the data server.
struct IClientDonnees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A81F5D27-30C4-4E9B-B6D2-0C7E93A5F146}");
  virtual Intf<IConnexionClientServeur> GetConnexion() = 0;
};

// The client state machine's setter of the identifier of the data server to serve.
struct IMachineEtatServeurDonnees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5B2C9E71-D4A0-4F36-8E1B-27F6C08D93A4}");
  virtual void SetIdentifiantServeurDonnees(const std::string& identifiant) = 0;
};

// The users base's lookups (data-servers, users and assignments tables), registered in
// the extension registry once the users base exists.
struct IRechercheBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C6E07A39-1B85-4D2F-A943-8F52D1B60E7C}");
  // The article number of the data server with that ident; 0 when none.
  virtual uint32_t NumeroServeurDonnees(uint32_t ident) = 0;
  // The article number of the user with that ident; 0 when none.
  virtual uint32_t NumeroUtilisateur(uint32_t ident) = 0;
  // The users table of the users base (its records, the reserved users).
  virtual TXiUtilisateur* GetXiUtilisateur() = 0;
  // The user groups table of the users base (none by default).
  virtual TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs() { return nullptr; }
  // The assignments of users to groups on each data server.
  virtual TXiAffectationUtilisateur* GetXiAffectationUtilisateur() = 0;
};

// The users table of the registered users base; none when no users base is
// registered.
TXiUtilisateur* GetXiUtilisateur();

// Connection parameters over a connection object: ports as texts. When
// synchronous, every value set is also set in the connection object.
class TParametresConnexion {
 public:
  explicit TParametresConnexion(Intf<IConnexionClientServeur> connexion) : FClientServeur(std::move(connexion)) {}
  virtual ~TParametresConnexion() = default;

  // The ports from the connection object's current ones.
  virtual void Initialiser();
  // Sets both ports in the connection object.
  virtual void Synchroniser();
  virtual bool Verifier() { return true; }

  const std::string& GetPortUdpServeur() const { return FPortUdpServeur; }
  const std::string& GetPortTcpServeur() const { return FPortTcpServeur; }
  void SetPortUdpServeur(const std::string& port);
  void SetPortTcpServeur(const std::string& port);
  bool GetSynchrone() const { return FSynchrone; }
  void SetSynchrone(bool synchrone) { FSynchrone = synchrone; }
  const Intf<IConnexionClientServeur>& GetClientServeur() const { return FClientServeur; }

 protected:
  bool FSynchrone = false;
  Intf<IConnexionClientServeur> FClientServeur;
  std::string FPortUdpServeur;
  std::string FPortTcpServeur;
};

class TParametresConnexionClient : public TParametresConnexion {
 public:
  using TParametresConnexion::TParametresConnexion;

  // The ports, UDP search on, address "localhost".
  void Initialiser() override;
  // The ports, the address and the immediate TCP connection.
  void Synchroniser() override;
  // With UDP search the UDP port must be valid, else the TCP port: a number
  // from 1 to 65535 or a service of the system for that protocol.
  bool Verifier() override;

  bool GetRechercheUdpActivee() const { return FRechercheUdpActivee; }
  void SetRechercheUdpActivee(bool active) { FRechercheUdpActivee = active; }
  const std::string& GetAdresseIpServeur() const { return FAdresseIpServeur; }
  void SetAdresseIpServeur(const std::string& adresse);
  bool GetConnexionTcpAutomatique() const { return FConnexionTcpAutomatique; }
  void SetConnexionTcpAutomatique(bool automatique);
  const Intf<IConnexionClientServeur>& GetClient() const { return FClientServeur; }
  // Every value of another set (the connection object stays).
  void CopierValeurs(const TParametresConnexionClient& source);

 private:
  bool FRechercheUdpActivee = true;
  std::string FAdresseIpServeur;
  bool FConnexionTcpAutomatique = false;
};

// The ident of the data server the program works with; 0 (none) at start.
uint32_t GetIdentServeurDonneesCourant();
void SetIdentServeurDonneesCourant(uint32_t ident);
// The mode of the connection to the data server: modification (1, also at
// start) or consultation (2). The login reply sets it, so do the changes of
// exclusive mode; the rights of the connected user read it.
inline constexpr uint8_t kModeConnexionModification = 1;
inline constexpr uint8_t kModeConnexionConsultation = 2;
uint8_t GetModeConnexionCourant();
void SetModeConnexionCourant(uint8_t mode);
// The article number of that data server in the users base's data-servers
// table, 0 when it has none. Raises "Extension non recensée" when the users
// base is not registered.
uint32_t ServeurDonneesCourant();

struct IMajGlobalesTablesXi : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0F706D64-6695-40D3-A789-D96FBB88AADE}");
  virtual void MettreAJourGlobales(int32_t ident, void* valeur) = 0;
};

// A process-wide variable (Infos: its identifier) or array of them (Infos
// -2, indexed by identifier) that MettreAJourGlobales updates.
struct TypeGlobaleXi {
  int32_t Infos = 0;
  void** Pointeur = nullptr;
  size_t Taille = 1;  // elements of an array (an identifier beyond it is left alone)
};

class TMajGlobalesTablesXi : public TImplemente<TObjetInterfacable, IMajGlobalesTablesXi> {
 public:
  static constexpr int32_t kTableau = -2;
  TMajGlobalesTablesXi() = default;
  // A variable receives the value when its Infos equals the identifier; an
  // array, its element of that index.
  void MettreAJourGlobales(int32_t ident, void* valeur) override;
  // Its position in the list.
  int AjouterGlobale(int32_t infos, void** pointeur, size_t taille = 1);
  // Called once the object is built: registers the globals (none here).
  void AfterConstruction() override;

 protected:
  virtual void EnregistrerGlobales() {}

 private:
  std::vector<TypeGlobaleXi> FGlobales;
};

}  // namespace kc
