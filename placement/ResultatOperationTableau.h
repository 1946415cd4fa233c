#pragma once
// The result of an operation on an array of records: how many elements
// succeeded, which record numbers failed, which were cancelled, and the
// individual results of the elements (its sub-results). The business services
// build it element by element through IEditionResultatOperationTableau; the
// treatments and the SOAP operations read it through IResultatOperationTableau.
//
// It crosses the client-server boundary: its numbers are written as idents of
// their table and read back as the record numbers of the reading base, whose
// network table the formatter's context finds by its tag.

#include <cstdint>
#include <exception>
#include <vector>

#include "core/stream/Resultat.h"
#include "core/xi/XiClientServeur.h"
#include "model/OptionOperationTableau.h"

namespace kc {

struct IResultatOperationTableau : IResultat {
  static constexpr TGUID IID = TGUID::Parse("{936599E3-72BD-4AD9-BECD-C4E00036497F}");
  virtual int32_t GetNbSucces() = 0;
  // Copies, in the order recorded (duplicates kept).
  virtual std::vector<uint32_t> GetNumerosEnEchec() = 0;
  virtual std::vector<uint32_t> GetNumerosAnnules() = 0;
  virtual int32_t GetNbEchecs() = 0;
};

struct IEditionResultatOperationTableau : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{FB5F824E-473C-45BC-8232-07B779DB1D13}");
  // The exception's result (EResultat and every exception that carries one),
  // else a new TErreur with its message, recorded as AjouterResultatElement
  // does. Answers true; what AjouterResultatElement raises propagates.
  virtual bool AjouterExceptionElement(const std::exception& exception, uint32_t numero,
                                       TypeOptionOperationTableau option) = 0;
  // Records the outcome of one element; true when it counts as a success.
  // Under OOT_AnnulerSiErreur an error raises this result at once.
  virtual bool AjouterResultatElement(const Intf<IResultat>& resultat, uint32_t numero,
                                      TypeOptionOperationTableau option) = 0;
  // This result, when the option is OOT_ContinuerSiErreurRetourSucces or it
  // holds sub-results (true); else null (false).
  virtual bool GetResultat(Intf<IResultat>& resultat, TypeOptionOperationTableau option) = 0;
  virtual void AjouterSucces() = 0;
  virtual void AjouterEchec(uint32_t numero) = 0;
  virtual void AjouterAnnulation(uint32_t numero) = 0;
  // Appends a sub-result (null ignored).
  virtual void AjouterResultat(const Intf<IResultat>& resultat) = 0;
  // True: a number whose record no longer exists is written as ident 0;
  // false: writing it raises.
  virtual void SetIdentsTolerants(bool valeur) = 0;
  // The table the numbers belong to (not owned).
  virtual void SetXi(TXiClientServeur_* xi) = 0;
};

class TResultatOperationTableau
    : public TImplemente<TResultat, IResultatOperationTableau, IEditionResultatOperationTableau> {
  KC_CLASSE(TResultatOperationTableau, TResultat)

 public:
  explicit TResultatOperationTableau(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}

  // IResultat, once for both of its bases.
  std::string GetMessage() override { return TResultat::GetMessage(); }
  // At least one element failed.
  bool EstErreur() override { return !FNumerosEnEchec.empty(); }
  // No element succeeded, some were cancelled, and every failed one was
  // cancelled too.
  bool EstAnnulation() override;
  int32_t GetNbResultats() override { return TResultat::GetNbResultats(); }
  IResultats GetResultats() override { return TResultat::GetResultats(); }
  IResultats GetTousLesResultats() override { return TResultat::GetTousLesResultats(); }
  std::unique_ptr<EResultat> CreerException() override { return TResultat::CreerException(); }
  void AjouterResultat(IResultat* resultat) override { TResultat::AjouterResultat(resultat); }
  void AjouterAuResultat(IResultat* parent) override { TResultat::AjouterAuResultat(parent); }

  // IResultatOperationTableau
  int32_t GetNbSucces() override { return FNbSucces; }
  std::vector<uint32_t> GetNumerosEnEchec() override { return FNumerosEnEchec; }
  std::vector<uint32_t> GetNumerosAnnules() override { return FNumerosAnnules; }
  int32_t GetNbEchecs() override { return static_cast<int32_t>(FNumerosEnEchec.size()); }

  // IEditionResultatOperationTableau
  bool AjouterExceptionElement(const std::exception& exception, uint32_t numero,
                               TypeOptionOperationTableau option) override;
  bool AjouterResultatElement(const Intf<IResultat>& resultat, uint32_t numero,
                              TypeOptionOperationTableau option) override;
  bool GetResultat(Intf<IResultat>& resultat, TypeOptionOperationTableau option) override;
  void AjouterSucces() override { ++FNbSucces; }
  void AjouterEchec(uint32_t numero) override { FNumerosEnEchec.push_back(numero); }
  void AjouterAnnulation(uint32_t numero) override { FNumerosAnnules.push_back(numero); }
  void AjouterResultat(const Intf<IResultat>& resultat) override { TResultat::AjouterResultat(resultat.get()); }
  void SetIdentsTolerants(bool valeur) override { FIdentsTolerants = valeur; }
  void SetXi(TXiClientServeur_* xi) override { FXi = xi; }

  TXiClientServeur_* Xi() const { return FXi; }
  bool IdentsTolerants() const { return FIdentsTolerants; }

  // After the sub-results: the tag of the table's network table, the success
  // count, the failed numbers then the cancelled ones, each list as its count
  // and the idents (4-byte signed count, 4-byte unsigned idents). Writing
  // raises without a table, and (unless tolerant) for a number without ident.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The formatter's context (IContexteSerialisation) must name a network
  // table of the tag, else a clear error; each ident must be a record of it
  // (EExceptionArticleInexistant otherwise); counts are checked against the
  // bytes left before a list is sized.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  // This object as the IResultat its queries answer.
  IResultat* CommeResultat() { return static_cast<IResultat*>(static_cast<TResultat*>(this)); }

  int32_t FNbSucces = 0;
  std::vector<uint32_t> FNumerosEnEchec;
  std::vector<uint32_t> FNumerosAnnules;
  TXiClientServeur_* FXi = nullptr;  // not owned
  bool FIdentsTolerants = false;
};

}  // namespace kc
