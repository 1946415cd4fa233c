#pragma once
// The version patchers of a loaded base: procedures that repair, in the data
// model, what older versions of a product stored differently. Each patcher
// is registered with the products it serves, a range of file versions and
// options; the list runs the due ones in registration order once the base
// is read (TNetBase::AppliquerPatchs).
//
// A patcher calls DebuterModifications before its first change: its changes
// then make one transaction of the data-model root (when the root has a
// transaction manager), committed when the patcher returns. A patcher that
// raises is rolled back as a whole, its error is kept in the list's result,
// and the next patcher runs. A patcher that changes item by item passes
// each change to SurArticle: an item refused (an exception, or a result that
// is an error) is skipped and journalled with the patcher and the record;
// the patcher then says once, in the journal and in the list's result, how
// many items failed, so a patcher that could not apply never reads as a
// success. A patcher with nothing to change opens no
// transaction. On a client of a data server the transaction is a simulation:
// the changes stay in the local copy. Nothing a patcher does is written to
// the base file while the base is read.

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/settings/ProduitNorvel.h"
#include "core/settings/TypeVersion.h"
#include "model/TransactionBase.h"
#include "netbase/NetBase.h"

namespace kc {

class TBaseXi;

enum TypeOptionApplicationPatch : uint8_t {
  // Run also (with a range) or only (without) when the base was converted.
  OAP_SurConversionBase = 0,
  // Run only with the common product option `debug`.
  OAP_DebugSeulement = 1,
};
using TypeOptionsApplicationPatch = EnumSet<TypeOptionApplicationPatch, OAP_SurConversionBase, OAP_DebugSeulement>;

using TypeProcedurePatch = std::function<void()>;

struct TypePatcheur {
  TypeProduitsNorvel Produits;
  // Lowest version concerned (inclusive); empty: no lower bound.
  TypeVersion VersionMin;
  // Versions below it are concerned; empty with an empty VersionMin: no range.
  TypeVersion VersionMax;
  TypeOptionsApplicationPatch Options;
  TypeProcedurePatch FctPatch;
  // For the list's result and the journal.
  std::string Nom;
};

// What patchers report: per message, the table class and the articles.
struct TEntreeLog {
  std::string MessagePublic;
  std::string MessageDebug;
  friend bool operator<(const TEntreeLog& a, const TEntreeLog& b) {
    return std::tie(a.MessagePublic, a.MessageDebug) < std::tie(b.MessagePublic, b.MessageDebug);
  }
};
struct TInfoLog {
  std::string ClasseXi;
  std::vector<uint32_t> Idents;
};
using TRapportPatcheur = std::map<TEntreeLog, TInfoLog>;

class TListePatcheursNetBase : public TImplemente<TObjetInterfacable, IListePatchsNetBase> {
 public:
  // Call Enregistrer once constructed (the registration is virtual).
  TListePatcheursNetBase(TBaseXi* baseXi, uint8_t produit, TypeVersion versionBase);

  // Registers the patchers (none here).
  virtual void EnregistrerPatcheurs() {}

  // Runs the due patchers in order; `erreurs` is null, or, when a patcher
  // failed, a TErreur "------------------------------------" holding the
  // list's result.
  void Executer(bool baseConvertie, Intf<IResultat>& erreurs) override;

  // Whether the patcher runs on this base (product, debug option, range,
  // conversion).
  bool DoitExecuter(const TypePatcheur& patcheur, bool baseConvertie) const;

  virtual void SetBaseXi(TBaseXi* baseXi) { FBaseXi = baseXi; }
  TBaseXi* BaseXi() const { return FBaseXi; }
  const TypeVersion& VersionBase() const { return FVersionBase; }
  uint8_t Produit() const { return FProduit; }
  const std::vector<TypePatcheur>& Patcheurs() const { return FPatcheurs; }
  const TRapportPatcheur& Rapport() const { return FRapport; }
  TRapportPatcheur& Rapport() { return FRapport; }
  // Counters a patcher may use; both are 0 when it starts.
  int32_t FCompteur1 = 0;
  int32_t FCompteur2 = 0;

  // Opens the running patcher's transaction, once.
  void DebuterModifications();

  // One item's change of the running patcher, `article` naming the record
  // (its table and number or ident): a refusal, raised or (SurArticleResultat)
  // answered as an error result, skips the item; it is journalled and counted. False when
  // the item was skipped.
  bool SurArticleResultat(const std::string& article, const std::function<Intf<IResultat>()>& changement);
  bool SurArticle(const std::string& article, const std::function<void()>& changement);
  // The items the running patcher skipped so far.
  int32_t ArticlesEnEchec() const { return FArticlesEnEchec; }

  void AjouterPatcheur(TypeProduitsNorvel produits, TypeVersion versionMin, TypeVersion versionMax,
                       TypeOptionsApplicationPatch options, std::string nom, TypeProcedurePatch patch);
  // Versions below versionMax.
  void AjouterPatcheur(TypeProduitsNorvel produits, TypeVersion versionMax, TypeOptionsApplicationPatch options,
                       std::string nom, TypeProcedurePatch patch);
  // Every load.
  void AjouterPatcheur(TypeProduitsNorvel produits, TypeOptionsApplicationPatch options, std::string nom,
                       TypeProcedurePatch patch);

 protected:
  // Adds an error under the list's result.
  void AjouterErreur(const std::string& message);

 private:
  void ExecuterPatcheur(const TypePatcheur& patcheur);

  TBaseXi* FBaseXi;
  uint8_t FProduit;
  TypeVersion FVersionBase;
  std::vector<TypePatcheur> FPatcheurs;
  Intf<IResultat> FResultat;
  TRapportPatcheur FRapport;
  Intf<ITransactionBase> FTransaction;
  const TypePatcheur* FPatcheurCourant = nullptr;
  int32_t FArticlesEnEchec = 0;
};

}  // namespace kc
