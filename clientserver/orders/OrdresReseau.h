#pragma once
// Network orders: objects written on one side, carried by frame order
// 0x70003, rebuilt on the other side from their class name, executed there
// and, when the sender asks for it, written back in reply mode inside order
// 0x70004. Orders are named on the wire by their class, never by a number
// (byte layouts: docs/formats/ordres-reseau.md).
//   - TOrdreReseau, the base, and its families TRequeteReseau (may be run in
//     place when its base answers requests itself) and TCommandeReseau (asks
//     no reply when sent asynchronously);
//   - two serialisation formats: TFSModeRequete writes what the request
//     carries (EcrireRequete), TFSModeReponse what the reply carries
//     (EcrireReponse: the result object first);
//   - TOrdreInvocationService carries one remote service call,
//     TOrdreDeclencherException an exception to raise on the other side;
//   - the sending behaviours TComportementSynchrone and
//     TComportementAsynchrone hand an order to its interlocutor.
// Orders come from peers: they are read with the expected class TOrdreReseau,
// results with TResultat, carried exceptions with EExceptionSerialisable, so
// that an object of another class is refused before anything is built.
// Orders are owned explicitly (TPossede), never counted.

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/orders/Interlocuteur.h"
#include "core/object/MetaInfo.h"
#include "core/stream/ExceptionSerialisable.h"
#include "core/stream/Resultat.h"
#include "netbase/NetBase.h"

namespace kc {

class TOrdreReseau;

// The two faces of an order's fields: what a request carries and what a
// reply carries.
struct IFSModeRequete : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3F828176-B7DA-4D94-90E9-EB1D10C367B5}");
  virtual void EcrireRequete(IFormatter* formateur) = 0;
  virtual void LireRequete(IFormatter* formateur) = 0;
};

struct IFSModeReponse : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6B787D55-DE66-44C9-B1AD-CD53F57D8B4D}");
  virtual void EcrireReponse(IFormatter* formateur) = 0;
  virtual void LireReponse(IFormatter* formateur) = 0;
};

// The request format: an object's request fields when it has them
// (IFSModeRequete), else everything (TFSTout).
class TFSModeRequete : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSModeRequete"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// The reply format: an object's reply fields (IFSModeReponse), else everything.
class TFSModeReponse : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSModeReponse"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// Whoever sends an order and waits for its reply (the interlocutors of the
// network): the reply's result, null for success.
struct IComportementSynchrone : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5E0B7C2A-93D4-4F61-8A27-C1B4E6D90F35}");
  virtual Intf<IResultat> EnvoyerSynchrone(TOrdreReseau* ordre, int32_t autorisationsSpeciales) = 0;
};

// Whoever sends an order without waiting.
struct IComportementAsynchrone : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A83F1E64-2B7C-4D09-B5E1-6F2C8D4A7B13}");
  virtual Intf<IResultat> EnvoyerAsynchrone(TOrdreReseau* ordre, int32_t autorisationsSpeciales) = 0;
};

// The interlocutor of a remote peer: packs calls into request blocks, sends
// them, and runs the requests that arrive (TOrdreInvocationService).
struct IInterlocuteurDistant : IInterlocuteur {
  static constexpr TGUID IID = TGUID::Parse("{C4D2A6E1-7F38-4B5C-9E0A-3B71D8F2C645}");
  // Sends a request block (emptied) and gives the response block (empty when
  // asynchronous).
  virtual void EnvoyerRequete(std::string& requete, int32_t autorisationsSpeciales, std::string& reponse,
                              bool asynchrone) = 0;
  // Runs a request block that arrived (emptied) and gives the response block.
  virtual void TraiterRequete(std::string& requete, std::string& reponse) = 0;
};

// A sending behaviour, used as a class reference (TComportementSynchrone::Classe()).
class TComportementCS {
 public:
  virtual Intf<IResultat> Traiter(TOrdreReseau* ordre, IInterface* interlocuteur,
                                  int32_t autorisationsSpeciales) const = 0;

 protected:
  constexpr TComportementCS() = default;
  ~TComportementCS() = default;
};
using TClasseComportementCS = const TComportementCS*;

// Sends through the interlocutor's IComportementSynchrone and waits for the reply.
class TComportementSynchrone : public TComportementCS {
 public:
  static TClasseComportementCS Classe();
  Intf<IResultat> Traiter(TOrdreReseau* ordre, IInterface* interlocuteur,
                          int32_t autorisationsSpeciales) const override;
};

// Sends through the interlocutor's IComportementAsynchrone; returns at once.
class TComportementAsynchrone : public TComportementCS {
 public:
  static TClasseComportementCS Classe();
  Intf<IResultat> Traiter(TOrdreReseau* ordre, IInterface* interlocuteur,
                          int32_t autorisationsSpeciales) const override;
};

class TOrdreReseau : public TImplemente<TObjetSerialisable, IFSModeRequete, IFSModeReponse> {
  KC_CLASSE(TOrdreReseau, TObjetSerialisable)

 public:
  // The constructor of the reader (and of every order): a reply is expected.
  explicit TOrdreReseau(bool libererSurDerniereRef = false) : TImplemente(libererSurDerniereRef) {}

  // What the order does on the receiving side; its result (null: none).
  virtual void Executer(Intf<IResultat>& resultat) = 0;
  // The request fields (none here).
  void EcrireRequete(IFormatter*) override {}
  void LireRequete(IFormatter*) override {}
  // The reply fields: the result object (null allowed); descendants write or
  // read theirs after calling these. A result of another class than
  // TResultat is refused.
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  virtual void AvantExecution() {}
  virtual void ApresExecution() {}
  // Sends the order with a behaviour: resultat := behaviour's answer.
  virtual void Traiter(TClasseComportementCS comportement, int32_t autorisationsSpeciales, Intf<IResultat>& resultat);
  // What the sending side does with a reply that arrives later: nothing.
  virtual void TraiterReponse(Intf<IResultat>& resultat) { resultat = nullptr; }
  // The class name (traces, conflict messages).
  virtual std::string GetNomOrdre() const { return std::string(ClassName()); }

  // AvantExecution, Executer, FResultat := the result, ApresExecution; an
  // exception skips the rest and propagates.
  void ExecuterOrdre(Intf<IResultat>& resultat);

  // Attaches a TInstanciateurOrdreReseau as the class's only instantiator.
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

  const Intf<IInterface>& Interlocuteur() const { return FInterlocuteur; }
  void SetInterlocuteur(Intf<IInterface> interlocuteur) { FInterlocuteur = std::move(interlocuteur); }
  int32_t IdentConnexion() const { return FIdentConnexion; }
  void SetIdentConnexion(int32_t ident) { FIdentConnexion = ident; }
  bool ReponseAttendue() const { return FReponseAttendue; }
  void SetReponseAttendue(bool v) { FReponseAttendue = v; }
  const Intf<IResultat>& Resultat() const { return FResultat; }

 protected:
  // The interlocutor the order belongs to: the one it is sent through, or on
  // the receiving side the one registered for the kind named in the frame.
  Intf<IInterface> FInterlocuteur;
  // Receiving side: the connection ident of the addressing it came with.
  int32_t FIdentConnexion = 0;
  bool FReponseAttendue = true;
  Intf<IResultat> FResultat;
};

// An order of class T with its interlocutor (a reply is expected), and a
// command (no reply asked when sent asynchronously).
template <class T, class... A>
TPossede<T> CreerOrdre(Intf<IInterface> interlocuteur, A&&... args) {
  TPossede<T> ordre(Nouveau<T>(std::forward<A>(args)...));
  ordre->SetInterlocuteur(std::move(interlocuteur));
  return ordre;
}
template <class T, class... A>
TPossede<T> CreerCommande(Intf<IInterface> interlocuteur, A&&... args) {
  TPossede<T> ordre = CreerOrdre<T>(std::move(interlocuteur), std::forward<A>(args)...);
  ordre->SetReponseAttendue(false);
  return ordre;
}

// Builds orders through their class's factory (the plain constructor).
class TInstanciateurOrdreReseau : public TCustomInstanciateur {
  KC_CLASSE(TInstanciateurOrdreReseau, TCustomInstanciateur)

 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // An order owned by the caller.
  TObjet* Instancier() override;
};

// A request: an order that a base answering requests itself runs in place.
class TRequeteReseau : public TOrdreReseau {
  KC_CLASSE(TRequeteReseau, TOrdreReseau)

 public:
  using TOrdreReseau::TOrdreReseau;
  // The base the request is about; null here.
  virtual void GetBaseDeDonnees(Intf<IBaseDeDonnees>& base) { base = nullptr; }
  // In place (ExecuterOrdre) when the base answers requests itself, else sent.
  void Traiter(TClasseComportementCS comportement, int32_t autorisationsSpeciales, Intf<IResultat>& resultat) override;

  // A byte block: Int32 length n, then the n bytes raw.
  static void EcrireOctets(IFormatter* formateur, const std::string& octets);
  // Reads one back; a negative length or one beyond the stream's bytes raises
  // the read error before anything is allocated.
  static void LireOctets(IFormatter* formateur, std::string& octets);
};

// A command: made by CreerCommande, it asks no reply when sent asynchronously.
class TCommandeReseau : public TOrdreReseau {
  KC_CLASSE(TCommandeReseau, TOrdreReseau)

 public:
  using TOrdreReseau::TOrdreReseau;
};

// One call of a remote service method: the request block goes, the response
// block comes back.
class TOrdreInvocationService : public TRequeteReseau {
  KC_CLASSE(TOrdreInvocationService, TRequeteReseau)

 public:
  using TRequeteReseau::TRequeteReseau;
  void EcrireRequete(IFormatter* formateur) override { EcrireOctets(formateur, FRequete); }
  void LireRequete(IFormatter* formateur) override { LireOctets(formateur, FRequete); }
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  // The interlocutor (IInterlocuteurDistant) runs the request block and gives
  // the response block; no result.
  void Executer(Intf<IResultat>& resultat) override;

  std::string FRequete;
  std::string FReponse;
};

// An exception to raise on the other side: the reply that replaces an order
// whose execution failed.
class TOrdreDeclencherException : public TCommandeReseau {
  KC_CLASSE(TOrdreDeclencherException, TCommandeReseau)

 public:
  // The reader's constructor: no exception yet.
  explicit TOrdreDeclencherException(bool libererSurDerniereRef = false) : TCommandeReseau(libererSurDerniereRef) {}
  // A serialisable exception is carried as it is and stays the caller's; any
  // other is carried as a new EExceptionSerialisable with its message, which
  // the order owns.
  explicit TOrdreDeclencherException(Exception& exception);
  ~TOrdreDeclencherException() override;

  // The exception as an object (full format).
  void EcrireRequete(IFormatter* formateur) override;
  // Reads one back; an object that is not an EExceptionSerialisable, or none,
  // is refused (read error).
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  // Both raise the exception (a copy of its own class); resultat cleared.
  void Executer(Intf<IResultat>& resultat) override;
  void TraiterReponse(Intf<IResultat>& resultat) override;

  EExceptionSerialisable* GetException() const { return FException; }
  // True when the order does not own its exception.
  bool ExceptionLiberee() const { return !FPossedee; }

 private:
  void Lire(IFormatter* formateur);
  [[noreturn]] void Lever(Intf<IResultat>& resultat);

  EExceptionSerialisable* FException = nullptr;
  TPossede<TObjet> FPossedee;  // FException when the order owns it
};

// The bytes of an order as frame order 0x70003 carries them: the
// reply-expected byte, then the order written in request mode (its class
// name, then its request fields), by a binary formatter in UTF-8 whose
// context is the interlocutor's serialisation context (may be null).
std::vector<uint8_t> EcrireRequeteOrdre(TOrdreReseau& ordre, bool reponseAttendue, IInterface* contexte);
// Reads them back: the order (expected class TOrdreReseau: a name of another
// class is refused before anything is built) with its reply-expected flag.
// Raises when the bytes cannot be read; null for "NIL".
TPossede<TOrdreReseau> LireRequeteOrdre(const uint8_t* octets, size_t taille, bool& reponseAttendue,
                                        IInterface* contexte);
// The bytes of a reply as frame order 0x70004 carries them: the order written
// in reply mode (its class name, its result object, its reply fields).
std::vector<uint8_t> EcrireReponseOrdre(TOrdreReseau& ordre, IInterface* contexte);
// Reads a reply into the order that was sent: when the reply names the
// order's class (without regard to case), its reply fields; otherwise the
// reply object is read whole (expected class TOrdreReseau) and executed,
// so that a TOrdreDeclencherException raises its exception. A reply that is
// neither raises "Réponse inattendue du serveur "%0:s" au lieu de "%1:s"".
void LireReponseOrdre(TOrdreReseau& ordre, const uint8_t* octets, size_t taille, IInterface* contexte);

// The order layer's registrations, in order: the format interfaces, then the
// order classes read from peers. Can run again without registering twice.
void InitialiserUnitesOrdresReseau();

}  // namespace kc
