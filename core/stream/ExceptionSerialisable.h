#pragma once
// Serialisable exceptions: errors that a server writes to its client, which
// reads them back as objects of the same class and raises them again.
//
//   formateur->EcrireInstance(&e, TFSTout::Classe());
//   TPossede<TObjet> lu = formateur->LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo());
//   LeverExceptionLue(lu);  // raises it with its own class
//
// Their interfaces are not counted: _AddRef and _Release answer 1 and never
// free them; an exception lives as exceptions do.

#include "core/base/Exception.h"
#include "core/stream/Formatter.h"
#include "core/object/MetaInfo.h"

namespace kc {

class EExceptionSerialisable : public Exception, public TObjet, public IFSTout, public IAvecMetaInfoClasse {
  KC_EXCEPTION(EExceptionSerialisable, TObjet)

 public:
  explicit EExceptionSerialisable(std::string message = {}) : Exception(std::move(message)) {}
  EExceptionSerialisable(const EExceptionSerialisable&) = default;
  ~EExceptionSerialisable() override = default;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  IInterface* AsIInterface() override { return static_cast<IFSTout*>(this); }

  // The message (then the fields of derived classes).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  Intf<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(ClassType()); }

  // Attaches the instantiator of the class to its entry.
  static void DeclarerInstanciateur(IMetaInfoClasse* entree);
  // The class's entry, declared when it is not yet.
  static Intf<IMetaInfoClasse> DeclarerMetaInfoClasse(TClasse classe) { return GarantirMetaInfoClasse(classe); }
  template <class C>
  static Intf<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    return GarantirMetaInfoClasse(&C::ClasseInfo());
  }

 protected:
  // The interfaces this class answers; derived classes answer theirs first.
  virtual bool ChercherInterface(const TGUID& iid, void** obj);
};

class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
  KC_EXCEPTION(EExceptionSerialisableAvecTitre, EExceptionSerialisable)

 public:
  explicit EExceptionSerialisableAvecTitre(std::string message = {}, std::string titre = {})
      : EExceptionSerialisable(std::move(message)), FTitre(std::move(titre)) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  std::string FTitre;
};

// Builds serialisable exceptions empty (no message).
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
  KC_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)

 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  TObjet* Instancier() override;
};

// Raises an object read from a stream when it is an exception, with its own
// class; does nothing otherwise.
void LeverExceptionLue(const TPossede<TObjet>& objet);

}  // namespace kc
