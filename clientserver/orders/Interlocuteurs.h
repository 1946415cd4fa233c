#pragma once
// The interlocutors: this process's view of one peer for remote service
// calls (IInterlocuteur).
//   - TInterlocuteur: the lists (main list, notification proxies, published
//     local lists) and the serialisation context; runs the calls that arrive
//     (InvoquerLocal).
//   - TInterlocuteurDistant: packs a call into a request block and unpacks
//     the response block; runs a request block that arrived (TraiterRequete).
//   - TInterlocuteurReseau: sends the blocks inside TOrdreInvocationService
//     orders through a connection (ICommuniquantReseau).
//   - TInterlocuteurClientUnique: one connected client (serving side).
//   - TInterlocuteurServeur: a server reached through one or more
//     connections; its proxies are fetched on first use and dropped when the
//     server disconnects.
// Request block: list GUID (16), service GUID (16), Int32 method, Int32 p,
// Int32 a, p parameter bytes, a annex bytes. Response block: Int32 n, flag
// byte (0 output, 1 serialised exception), 3 zero bytes, n bytes. Both come
// from the network: lengths are checked against the bytes before copying.
// The interfaces form one chain (IInterlocuteurServeur derives from
// IInterlocuteurReseau, from IInterlocuteurDistant, from IInterlocuteur); each
// class answers the queries of the levels it implements.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/EvenementsConnexion.h"
#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/transport/CommunicationIp.h"

namespace kc {

// A connection as the interlocutors send through it.
struct ICommuniquantReseau : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2D7F0B54-9A6E-4C13-8E52-B4A1C7D39E60}");
  // Sends the order (owned by the caller) and waits for its reply; resultat
  // is the reply's result or a TErreur (conflict); a lost link raises.
  virtual void EnvoyerOrdreSynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                                     Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) = 0;
  // Sends without waiting (the caller keeps an order that expects a reply
  // alive until the reply).
  virtual void EnvoyerOrdreAsynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                                      Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) = 0;
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
  virtual bool UdpActif() = 0;
  virtual bool TcpActif() = 0;
};

struct IInterlocuteurReseau : IInterlocuteurDistant {
  static constexpr TGUID IID = TGUID::Parse("{8B1E64C9-3F27-4A5D-B0C8-E29D51A7F034}");
  virtual bool EstConnecte() = 0;
  virtual Intf<ICommuniquantReseau> GetCommuniquant() = 0;
};

struct IInterlocuteurServeur : IInterlocuteurReseau {
  static constexpr TGUID IID = TGUID::Parse("{F06C3A92-51D8-4E7B-9C14-7A2B8E6D05C1}");
  virtual int32_t GetIdentConnexion() = 0;
  virtual void SetIdentConnexion(int32_t ident) = 0;
  virtual int32_t GetIdentServeur() = 0;
  virtual void SetIdentServeur(int32_t ident) = 0;
};

// The texts of the failures.
inline constexpr const char* kMsgRequeteIncorrecte = "La requête provenant du processus distant a un format incorrect";
inline constexpr const char* kMsgReponseIncorrecte = "La réponse du processus distant a un format incorrect";
inline constexpr const char* kMsgConnexionClose = "Tentative d'envoi sur connexion close";
inline constexpr size_t kTailleEnteteRequete = 44;
inline constexpr size_t kTailleEnteteReponse = 8;

// A TErreur result with the message.
inline Intf<IResultat> Erreur(const std::string& message) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(message)));
}

// The blocks.
std::string EcrireBlocRequete(const TGUID& liste, const TGUID& service, int32_t indice, const std::string& parametres,
                              const std::string& annexes);
// False when the block is shorter than 44 bytes or its lengths are negative
// or do not add up to its size.
bool LireBlocRequete(const std::string& bloc, TGUID& liste, TGUID& service, int32_t& indice, std::string& parametres,
                     std::string& annexes);
std::string EcrireBlocReponse(const std::string& charge, bool exception);
// False when the block is shorter than 8 bytes, its flag is not 0 or 1, or
// its size is not n + 8.
bool LireBlocReponse(const std::string& bloc, std::string& charge, bool& exception);

class TInterlocuteur : public TObjetInterfacable, public IInterlocuteurServeur {
 public:
  explicit TInterlocuteur(uint32_t genre);
  ~TInterlocuteur() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TObjetInterfacable::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TObjetInterfacable::_AddRef(); }
  int32_t _Release() override { return TObjetInterfacable::_Release(); }

  Intf<IInterface> GetContexteSerialisation() override { return FContexteSerialisation; }
  void SetContexteSerialisation(const Intf<IInterface>& contexte) override { FContexteSerialisation = contexte; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return FListeProxies.get(); }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursCS() override {
    return FGestionnaireInvocateursCS.get();
  }
  uint32_t GetGenre() override { return FGenre; }
  void AjouterListeProxies(TListeProxiesServicesInvocables* liste) override;
  void RetirerListeProxies(TListeProxiesServicesInvocables* liste) override;
  // Runs a call of the peer: the notification proxies, the main list as it
  // is (not built on demand), or a published list ("Liste proxies non
  // recensée %s" otherwise).
  void InvoquerLocal(const TGUID& liste, const TGUID& service, std::string& reponse, const std::string& annexes,
                     const std::string& parametres, int32_t indice) override;

  // The main list without building it; a serving side sets its own (owned).
  TListeProxiesServicesInvocables* ListeProxiesExistante() const { return FListeProxies.get(); }
  void SetListeProxies(std::unique_ptr<TListeProxiesServicesInvocables> liste) { FListeProxies = std::move(liste); }
  // Makes the notification proxies' manager when there is none.
  TGestionnaireInvocateursMultiplesCS& CreerGestionnaireInvocateursCS();

  // The levels below this one: raise "not supported" (never queried: a
  // class answers only the interfaces of its level).
  void EnvoyerRequete(std::string& requete, int32_t autorisations, std::string& reponse, bool asynchrone) override;
  void TraiterRequete(std::string& requete, std::string& reponse) override;
  bool EstConnecte() override { return false; }
  Intf<ICommuniquantReseau> GetCommuniquant() override { return nullptr; }
  int32_t GetIdentConnexion() override { return 0; }
  void SetIdentConnexion(int32_t) override {}
  int32_t GetIdentServeur() override { return 0; }
  void SetIdentServeur(int32_t) override {}

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  // The deepest interface level this object answers: 0 IInterlocuteur,
  // 1 distant, 2 network, 3 server.
  virtual int NiveauInterface() const { return 0; }

  Intf<IInterface> FContexteSerialisation;
  uint32_t FGenre;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FGestionnaireInvocateursCS;
  std::map<TGUID, TListeProxiesServicesInvocables*> FListesProxiesLocales;
};

class TInterlocuteurDistant : public TInterlocuteur {
 public:
  using TInterlocuteur::TInterlocuteur;
  // Builds the request block, sends it, checks the response block and raises
  // the peer's exception (with its class) when it carries one.
  void InvoquerDistant(const TGUID& liste, const TGUID& service, std::string& reponse, bool asynchrone,
                       int32_t autorisations, std::string& annexes, std::string& parametres, int32_t indice) override;
  // Runs a request block: the response block carries the output, or the
  // exception (a plain one as an EExceptionSerialisable with its message);
  // an exception that asks the server to stop propagates.
  void TraiterRequete(std::string& requete, std::string& reponse) override;

 protected:
  int NiveauInterface() const override { return 1; }
};

class TInterlocuteurReseau : public TInterlocuteurDistant, public IComportementSynchrone, public IComportementAsynchrone {
 public:
  TInterlocuteurReseau(uint32_t genre, TypeDefinitionProtocole protocole)
      : TInterlocuteurDistant(genre), FProtocole(protocole) {}

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TObjetInterfacable::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TObjetInterfacable::_AddRef(); }
  int32_t _Release() override { return TObjetInterfacable::_Release(); }

  // Wraps the block in a TOrdreInvocationService, sent synchronously (the
  // reply's block given back) or not; a result is raised.
  void EnvoyerRequete(std::string& requete, int32_t autorisations, std::string& reponse, bool asynchrone) override;
  Intf<IResultat> EnvoyerSynchrone(TOrdreReseau* ordre, int32_t autorisations) override;
  Intf<IResultat> EnvoyerAsynchrone(TOrdreReseau* ordre, int32_t autorisations) override;
  bool EstConnecte() override;
  Intf<ICommuniquantReseau> GetCommuniquant() override = 0;
  virtual TypeInfosEchange GetInfosEchange() = 0;
  TypeDefinitionProtocole Protocole() const { return FProtocole; }

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  int NiveauInterface() const override { return 2; }
  Intf<IResultat> Envoyer(TOrdreReseau* ordre, int32_t autorisations, bool synchrone);

  TypeDefinitionProtocole FProtocole;
};

class TInterlocuteurClient : public TInterlocuteurReseau {
 public:
  TInterlocuteurClient(uint32_t genre, Intf<ICommuniquantReseau> communiquant, TypeDefinitionProtocole protocole)
      : TInterlocuteurReseau(genre, protocole), FCommuniquant(std::move(communiquant)) {}
  Intf<ICommuniquantReseau> GetCommuniquant() override { return FCommuniquant; }

 protected:
  Intf<ICommuniquantReseau> FCommuniquant;
};

// One connected client of a serving side.
class TInterlocuteurClientUnique : public TInterlocuteurClient {
 public:
  TInterlocuteurClientUnique(uint32_t genre, Intf<ICommuniquantReseau> communiquant,
                             TypeDefinitionProtocole protocole, int32_t identConnexion)
      : TInterlocuteurClient(genre, std::move(communiquant), protocole), FIdentConnexion(identConnexion) {}
  TypeInfosEchange GetInfosEchange() override { return {FIdentConnexion, GE_Unique}; }

 private:
  int32_t FIdentConnexion;
};
Intf<IInterlocuteur> CreerInterlocuteurClientUnique(uint32_t genre, Intf<ICommuniquantReseau> communiquant,
                                                    TypeDefinitionProtocole protocole, int32_t identConnexion);

// A server reached through connections (the first whose TCP is active).
class TInterlocuteurServeur : public TInterlocuteurReseau {
 public:
  // Subscribes to the disconnection and ident events of every connection.
  TInterlocuteurServeur(uint32_t genre, std::vector<Intf<ICommuniquantReseau>> communiquants,
                        int32_t autorisationsSupplementaires);
  ~TInterlocuteurServeur() override;

  // The proxies of the server: fetched on first use while a connection is
  // up; null (no error) when there is none or the fetch failed.
  TListeProxiesServicesInvocables* GetListeProxies() override;
  Intf<ICommuniquantReseau> GetCommuniquant() override;
  TypeInfosEchange GetInfosEchange() override { return {FIdentConnexion, GE_Unique}; }
  int32_t GetIdentConnexion() override { return FIdentConnexion; }
  void SetIdentConnexion(int32_t ident) override { FIdentConnexion = ident; }
  int32_t GetIdentServeur() override { return FIdentServeur; }
  void SetIdentServeur(int32_t ident) override { FIdentServeur = ident; }

  void SurDeconnexion(bool actif, int32_t identConnexion, int32_t identConnexionServeur);
  void SurIdentConnexion(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                         int32_t identControleur);

 protected:
  int NiveauInterface() const override { return 3; }

 private:
  std::vector<Intf<ICommuniquantReseau>> FCommuniquants;
  int32_t FIdentConnexion = 0;
  int32_t FIdentServeur = 0;
  int32_t FAutorisationsSupplementaires;
};
void CreerInterlocuteurServeur(uint32_t genre, std::vector<Intf<ICommuniquantReseau>> communiquants,
                               Intf<IInterlocuteur>& interlocuteur, int32_t autorisationsSupplementaires);

}  // namespace kc
