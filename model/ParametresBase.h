#pragma once
// The common base of the parameter blocks of a base: the base owns them in
// creation order and gives each its publisher, through which the block tells
// its subscribers about its changes.

#include <memory>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/Publisher.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Parametres.h"
#include "model/TransactionBase.h"

namespace kc {

class TPublisherParametresBase;
struct IBaseTrans;

// Where a parameter block's changes go once the block is bound to its
// network base (implemented there).
struct IPersistanceParametresBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3687E391-72A0-466A-B749-50A70439AAAD}");
  // A change of the block: the setter's number and the parameter's name.
  virtual void SignalerModification(int32_t numeroSetter, const std::string& nomParametre) = 0;
  // Whether the block may be changed here.
  virtual bool ModificationAutorisee() = 0;
  // The base's key, 0 without base.
  virtual uint32_t GetCleBase() = 0;
  // The base's file name, empty without base.
  virtual std::string GetNomFichierBase() = 0;
  virtual bool EstBaseChargee() = 0;
  // A change with its typed parameters (by name), as the block's setter
  // made them; `indexe` for a setter of an indexed value. By default the
  // first parameter's name goes to SignalerModification.
  virtual void NotifierModification(int32_t numeroSetter, const std::vector<Intf<ICustomParametre>>& parametres,
                                    bool indexe) {
    (void)indexe;
    SignalerModification(numeroSetter, parametres.empty() ? std::string() : parametres.front()->GetNom());
  }
};

// The purposes of parameter blocks: a rollback snapshot, and the reading of
// the stored block. Both write and read as elements when the object has no
// interface of its own for them.
struct IFSRollbackTransaction : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}");
  virtual void SerialiserRollback(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserRollback(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};
struct IFSPersistanceParametresBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E211CD26-B586-4000-8FB5-59DD884B73DD}");
  virtual void DeserialiserPersistance(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class TFSRollbackTransaction : public TFSElements {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSRollbackTransaction"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// Reads through IFSPersistanceParametresBase; writes as elements.
class TFSPersistanceParametresBase : public TFSElements {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSPersistanceParametresBase"; }
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

class TParametresBase
    : public TImplemente<TObjetInterfacable, IFSElements, IFSRollbackTransaction, IFSPersistanceParametresBase> {
 public:
  // Owned by its base (freed by it), not by counting.
  explicit TParametresBase(bool libererSurDerniereRef = false) : TImplemente(libererSurDerniereRef) {}

  // Puts every setting back to its default.
  virtual void InitialiserParametres() = 0;

  // Every setting written and read (nothing for a block without settings);
  // the persistence and rollback purposes use them unless overridden.
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void Deserialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void DeserialiserPersistance(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    Deserialiser(formateur, format);
  }
  void SerialiserRollback(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    Serialiser(formateur, format);
  }
  void DeserialiserRollback(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    Deserialiser(formateur, format);
  }
  // Replays a change received for setter `numero`, its values by parameter
  // name: calls that setter (nothing for a block without setters).
  virtual void AppliquerModification(int32_t numero, const TDictionnaireParametres& parametres) {
    (void)numero;
    (void)parametres;
  }

  // Before a change: snapshots the block in the current transaction and in
  // each enclosing one up to the first that already holds its snapshot
  // ("InfoRollback_" and the block's class). Nothing without transaction
  // manager (a working copy) or without open transaction.
  void MemoriserPourAnnulation();
  // True without persistence; otherwise the persistence's answer.
  bool PeutModifier();
  // Hands a change to the persistence, when there is one.
  void NotifierModification(int32_t numero, const std::vector<Intf<ICustomParametre>>& parametres, bool indexe);
  // The name of the block's rollback snapshots.
  std::string NomInfoRollback() const;

  void SetPublisher(TPublisherParametresBase* publisher) { FPublisher = publisher; }
  TPublisherParametresBase* Publisher() const { return FPublisher; }

  // The links the network base gives the block (null when unbound).
  void SetPersistance(IPersistanceParametresBase* persistance) { FPersistance = persistance; }
  IPersistanceParametresBase* Persistance() const { return FPersistance.get(); }
  void SetBaseTrans(IBaseTrans* baseTrans) { FBaseTrans = baseTrans; }
  IBaseTrans* BaseTrans() const { return FBaseTrans; }

 protected:
  // The setter contract: nothing when the value is unchanged; otherwise the
  // snapshot, the new value, the typed parameter to the persistence when
  // PeutModifier answers false, then "ApresModification" with the event
  // name and the stored value's address. True when the value changed.
  template <class T, class FCreer>
  bool ModifierParametre(int32_t numero, T& champ, const T& valeur, std::string_view nomParametre,
                         const std::string& evenement, FCreer creer) {
    if (champ == valeur) return false;
    MemoriserPourAnnulation();
    champ = valeur;
    if (!PeutModifier()) NotifierModification(numero, {Intf<ICustomParametre>(creer(champ, nomParametre).get())}, false);
    NotifierParametre(cNotifApresModification, evenement, &champ);
    return true;
  }

  // Tells the block's subscribers (through the base's publisher, when the
  // block is registered with a base).
  void NotifierParametre(TypeOperation operation, const std::string& nomParametre, void* arg);

 private:
  TPublisherParametresBase* FPublisher = nullptr;  // the base's, not owned
  Intf<IPersistanceParametresBase> FPersistance;
  IBaseTrans* FBaseTrans = nullptr;  // the network base's, not counted
};

// The rollback snapshot of a block in one transaction: the whole block
// written under the rollback purpose into its own memory stream (UTF-8),
// read back when the transaction is rolled back.
class TInfosRollbackParametresBase : public TInfosTransactionSupplementaire {
 public:
  TInfosRollbackParametresBase(std::string nom, TParametresBase* parametres);
  void SerialiserParametres();
  void Rollback(bool etaitSimulation) override;
  void Commit() override {}

 private:
  TParametresBase* FParametres;  // not owned
  TMemoryStream FFlux;
  TPossede<TBinaryFormatter> FFormateur;
};

}  // namespace kc
