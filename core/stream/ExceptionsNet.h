#pragma once
// The base of the storage exceptions (the network base, its files and
// commands): each carries a result, usually the tree of gathered errors, and
// its message is the result's. Reading a file that is not laid out as
// expected raises EExceptionLectureFichier. The rest of the family lives with
// the network base (netbase/ExceptionsNet.h).

#include <string>

#include "core/object/Objet.h"
#include "core/stream/Resultat.h"

namespace kc {

// A new TErreur with the message, as a result.
Intf<IResultat> NouvelleErreur(std::string message);
// Appends `erreur` (when not null) under a heading: `erreurs` becomes a TErreur
// with the heading when it is null. The tree of gathered errors.
void AjouterErreurSous(Intf<IResultat>& erreurs, std::string_view entete, IResultat* erreur);

class EExceptionNet : public EResultat {
  KC_EXCEPTION(EExceptionNet, EResultat)

 public:
  explicit EExceptionNet(Intf<IResultat> resultat = nullptr) : EResultat(std::move(resultat)) {}
  // A new TErreur carrying the message.
  explicit EExceptionNet(const std::string& message);
  explicit EExceptionNet(const char* message) : EExceptionNet(std::string(message)) {}
  // Replaces the result carried (the message stays).
  void SetResultat(Intf<IResultat> resultat) { FResultat = std::move(resultat); }
};

class EExceptionLectureFichier : public EExceptionNet {
  KC_EXCEPTION(EExceptionLectureFichier, EExceptionNet)

 public:
  using EExceptionNet::EExceptionNet;
};

// Holds the name of a data item and of its Xi class: what a result of a table
// operation names in its message.
struct ITableDesignee : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0C6E4C1B-2B64-4C79-9B7E-5C2F4A3D1E07}");
  virtual std::string GetNomTable() = 0;
  virtual std::string GetNomClasseTable() = 0;
};

// The serialisation context a formatter carries: readers resolve the names
// they read through it (the network base, its Xi base, a table by its tag).
// Two dictionaries keyed by case-sensitive strings, one of objects (not
// owned) and one of interfaces (counted).
struct IContexteSerialisation : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A1F7C52-94D3-4E1B-8E0A-3B27C9D5E4F1}");
  // The object stored under the key; a key not present raises EListError.
  virtual TObjet* GetObjet(const std::string& cle) = 0;
  // Stores or replaces; a null object removes the key.
  virtual void SetObjet(const std::string& cle, TObjet* objet) = 0;
  // The interface stored under the key; a key not present raises EListError.
  virtual Intf<IInterface> GetInterface(const std::string& cle) = 0;
  // Stores or replaces; null removes the key.
  virtual void SetInterface(const std::string& cle, const Intf<IInterface>& interface) = 0;
};

// GetObjet of the formatter's context; null when the formatter has no
// context or the key is not present.
TObjet* ChercherObjetContexte(IFormatter* formateur, const std::string& cle);

}  // namespace kc
