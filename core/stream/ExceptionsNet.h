#pragma once
// The base of the storage exceptions (the network base, its files and
// commands): each carries a result, usually the tree of gathered errors, and
// its message is the result's. Reading a file that is not laid out as
// expected raises EExceptionLectureFichier. The rest of the family lives with
// the network base (netbase/ExceptionsNet.h).

#include <string>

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

// The objects a command reader resolves names with: the formatter's context
// answers it (the network base being read).
struct IContexteSerialisation : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A1F7C52-94D3-4E1B-8E0A-3B27C9D5E4F1}");
  // The object registered under the name; null when none.
  virtual Intf<IInterface> ObjetParNom(const std::string& nom) = 0;
};

}  // namespace kc
