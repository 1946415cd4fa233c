#pragma once
// Results: the outcome of a business operation, a tree of sub-results, raised
// as an EResultat when the operation is refused. Results are
// reference-counted (their constructor always sets free on last release),
// also when a reader builds them.

#include <memory>
#include <vector>

#include "core/stream/ExceptionSerialisable.h"
#include "core/stream/ObjetSerialisable.h"

namespace kc {

class EResultat;
struct IResultat;
using IResultats = std::vector<Intf<IResultat>>;

struct IResultat : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{AC15BF1D-9D54-4066-8558-52E28EF62EC8}");
  virtual std::string GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  // Number of direct sub-results.
  virtual int32_t GetNbResultats() = 0;
  // The direct sub-results, in order of addition (a copy).
  virtual IResultats GetResultats() = 0;
  // Every result below this one, depth first.
  virtual IResultats GetTousLesResultats() = 0;
  // A new exception carrying this result (EResultatAnnulation for a
  // cancellation); the caller raises it: `r->CreerException()->Lever()`.
  virtual std::unique_ptr<EResultat> CreerException() = 0;
  // Appends a sub-result; null is ignored.
  virtual void AjouterResultat(IResultat* resultat) = 0;
  // Appends this result under the parent, when there is one.
  virtual void AjouterAuResultat(IResultat* parent) = 0;
};

struct IErreur : IResultat {
  static constexpr TGUID IID = TGUID::Parse("{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}");
  // Gathers errors under one: when `erreur` is null it becomes a new TErreur
  // with the message; then this error is appended to it.
  virtual void RattacherAErreur(Intf<IResultat>& erreur, std::string_view message) = 0;
};

struct IExceptionAvecResultat : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C275F90D-68F5-418E-82DF-A3280560C496}");
  virtual Intf<IResultat> GetResultat() = 0;
};

class TResultat : public TImplemente<TObjetSerialisable, IResultat> {
  KC_CLASSE(TResultat, TObjetSerialisable)

 public:
  // Always counted, whatever the argument.
  explicit TResultat(bool libererSurDerniereRef = true);

  std::string GetMessage() override { return {}; }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return false; }
  int32_t GetNbResultats() override { return static_cast<int32_t>(FResultats.size()); }
  IResultats GetResultats() override { return FResultats; }
  IResultats GetTousLesResultats() override;
  std::unique_ptr<EResultat> CreerException() override;
  void AjouterResultat(IResultat* resultat) override;
  void AjouterAuResultat(IResultat* parent) override;

  // The count of sub-results, then each one as an object.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Appends the sub-results read; an object outside the results family is
  // refused (EReadError) before it is built.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  IResultats FResultats;
};

// Base of the errors (the refusals of the business services derive from it).
class TErreur_ : public TImplemente<TResultat, IErreur> {
  KC_CLASSE(TErreur_, TResultat)

 public:
  using TImplemente::TImplemente;
  std::string GetMessage() override { return TResultat::GetMessage(); }
  bool EstErreur() override { return true; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t GetNbResultats() override { return TResultat::GetNbResultats(); }
  IResultats GetResultats() override { return TResultat::GetResultats(); }
  IResultats GetTousLesResultats() override { return TResultat::GetTousLesResultats(); }
  std::unique_ptr<EResultat> CreerException() override { return TResultat::CreerException(); }
  void AjouterResultat(IResultat* resultat) override { TResultat::AjouterResultat(resultat); }
  void AjouterAuResultat(IResultat* parent) override;
  void RattacherAErreur(Intf<IResultat>& erreur, std::string_view message) override;
};

class TErreur : public TErreur_ {
  KC_CLASSE(TErreur, TErreur_)

 public:
  explicit TErreur(bool libererSurDerniereRef = true) : TErreur_(libererSurDerniereRef) {}
  explicit TErreur(std::string message) : TErreur_(true), FMessage(std::move(message)) {}
  // Without it a text literal would choose the Boolean constructor.
  explicit TErreur(const char* message) : TErreur(std::string(message)) {}
  std::string GetMessage() override { return FMessage; }
  // As TResultat, then the message.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  std::string FMessage;
};

class TErreurAnnulation : public TErreur {
  KC_CLASSE(TErreurAnnulation, TErreur)

 public:
  using TErreur::TErreur;
  bool EstAnnulation() override { return true; }
};

// The exception of a refused operation: it carries the result, and its message
// is always its result's message.
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
  KC_EXCEPTION(EResultat, EExceptionSerialisable)

 public:
  explicit EResultat(Intf<IResultat> resultat = nullptr);

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return EExceptionSerialisable::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  Intf<IResultat> GetResultat() override { return FResultat; }
  // The same, for a caught `const EResultat&`.
  Intf<IResultat> Resultat() const { return FResultat; }
  // The current result goes under `resultat`, which becomes the result.
  void AjouterResultatParent(IResultat* resultat);

  // The message, then the result as an object.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  static void DeclarerInstanciateur(IMetaInfoClasse* entree);

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;

  Intf<IResultat> FResultat;
};

// The exception of a cancelled operation.
class EResultatAnnulation : public EResultat {
  KC_EXCEPTION(EResultatAnnulation, EResultat)

 public:
  using EResultat::EResultat;
};

// Builds EResultat exceptions without result.
class TInstanciateurEResultat : public TCustomInstanciateur {
  KC_CLASSE(TInstanciateurEResultat, TCustomInstanciateur)

 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  TObjet* Instancier() override;
};

}  // namespace kc
