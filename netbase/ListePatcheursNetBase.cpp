// The version patchers of a loaded base.
#include "netbase/ListePatcheursNetBase.h"

#include "core/settings/OptionsCommunProduits.h"
#include "core/stream/ExceptionsNet.h"
#include "model/BaseXi.h"

namespace kc {

TListePatcheursNetBase::TListePatcheursNetBase(TBaseXi* baseXi, uint8_t produit, TypeVersion versionBase)
    : TImplemente(true), FBaseXi(baseXi), FProduit(produit), FVersionBase(std::move(versionBase)) {}

void TListePatcheursNetBase::AjouterPatcheur(TypeProduitsNorvel produits, TypeVersion versionMin,
                                             TypeVersion versionMax, TypeOptionsApplicationPatch options,
                                             std::string nom, TypeProcedurePatch patch) {
  // The other two overloads end here. The initialiser follows the field order of TypePatcheur,
  // where the procedure precedes the name, the reverse of the parameters.
  FPatcheurs.push_back(
      {produits, std::move(versionMin), std::move(versionMax), options, std::move(patch), std::move(nom)});
}

void TListePatcheursNetBase::AjouterPatcheur(TypeProduitsNorvel produits, TypeVersion versionMax,
                                             TypeOptionsApplicationPatch options, std::string nom,
                                             TypeProcedurePatch patch) {
  AjouterPatcheur(produits, TypeVersion(), std::move(versionMax), options, std::move(nom), std::move(patch));
}

void TListePatcheursNetBase::AjouterPatcheur(TypeProduitsNorvel produits, TypeOptionsApplicationPatch options,
                                             std::string nom, TypeProcedurePatch patch) {
  // Two empty versions mean no range: DoitExecuter then ignores the base's version and looks only
  // at the product and the options.
  AjouterPatcheur(produits, TypeVersion(), TypeVersion(), options, std::move(nom), std::move(patch));
}

bool TListePatcheursNetBase::DoitExecuter(const TypePatcheur& p, bool baseConvertie) const {
  // The product is a plain byte, so it is bounded before being cast to the enumeration and looked
  // up in the set.
  if (FProduit > PNV_OUTIL || !p.Produits.Contient(static_cast<TypeProduitNorvel>(FProduit))) return false;
  if (p.Options.Contient(OAP_DebugSeulement) && !OptionsCommunProduits().debug) return false;
  const bool sansIntervalle = p.VersionMax.Numeros.empty() && p.VersionMin == p.VersionMax;
  const bool conversion = p.Options.Contient(OAP_SurConversionBase);
  if (sansIntervalle) return !conversion || baseConvertie;
  // An empty version is below any other: an empty VersionMin is no lower
  // bound, an empty VersionMax leaves nothing in range.
  const bool dansIntervalle = FVersionBase >= p.VersionMin && FVersionBase < p.VersionMax;
  // With a range from 5.1 to 5.3, a base in 5.1 qualifies and one in 5.3 does not, unless the base
  // was converted and the patcher has OAP_SurConversionBase.
  return dansIntervalle || (conversion && baseConvertie);
}

void TListePatcheursNetBase::AjouterErreur(const std::string& message) {
  // Created on the first error only, because Executer takes a null result to mean that nothing
  // failed.
  if (!FResultat) FResultat = NouvelleErreur("Correctifs de version");
  FResultat->AjouterResultat(NouvelleErreur(message).get());
}

void TListePatcheursNetBase::DebuterModifications() {
  // Later calls from the same patcher keep the open transaction. Without a data model or
  // transaction manager nothing is opened, and the patcher's changes are made outside any
  // transaction.
  if (!FTransaction && FBaseXi && FBaseXi->BaseTrans()) FTransaction = FBaseXi->CreerTransaction(false);
}

bool TListePatcheursNetBase::SurArticleResultat(const std::string& article,
                                                const std::function<Intf<IResultat>()>& changement) {
  std::string refus;
  try {
    Intf<IResultat> r = changement();
    // No result at all counts as success, which is what SurArticle relies on.
    if (!r || !r->EstErreur()) return true;
    refus = r->GetMessage();
    // Joins the nested messages to the main one, leaving out empty ones and the result itself: "A"
    // holding "B" and "" gives "A ; B".
    for (const auto& sous : r->GetTousLesResultats())
      if (sous && sous.get() != r.get() && !sous->GetMessage().empty()) refus += " ; " + sous->GetMessage();
  } catch (const std::exception& x) {
    refus = x.what();
  }
  ++FArticlesEnEchec;
  const std::string nom = FPatcheurCourant ? FPatcheurCourant->Nom : std::string();
  JournaliserAnomalieBase("Correctif de version : article ignoré",
                          "Correctif \"" + nom + "\", " + article + " : " + refus);
  return false;
}

bool TListePatcheursNetBase::SurArticle(const std::string& article, const std::function<void()>& changement) {
  // Wraps a change that reports failure only by exception, so both forms share the same journal
  // entry and count. Capturing by reference works because the wrapper runs before this call
  // returns.
  return SurArticleResultat(article, [&changement]() -> Intf<IResultat> {
    changement();
    return nullptr;
  });
}

void TListePatcheursNetBase::ExecuterPatcheur(const TypePatcheur& p) {
  // Everything a patcher can alter is reset here, so one patcher's counters, skipped items or
  // transaction never reach the next.
  FCompteur1 = 0;
  FCompteur2 = 0;
  FTransaction = nullptr;
  FPatcheurCourant = &p;
  FArticlesEnEchec = 0;
  const auto ignores = [this] { return std::to_string(FArticlesEnEchec) + " élément(s) ignoré(s)"; };
  try {
    p.FctPatch();
    // A commit that raises is handled like a failing patcher, with a rollback attempt. Skipped
    // items do not prevent the commit: the accepted changes are kept and the shortfall is reported
    // afterwards.
    if (FTransaction) FTransaction->Commit();
    if (FArticlesEnEchec > 0) {
      // Applied in part: said once, and never reported as a success.
      const std::string message = "Correctif de version \"" + p.Nom + "\" : " + ignores();
      JournaliserAnomalieBase("Correctif de version incomplet", message);
      AjouterErreur(message);
    }
  } catch (const std::exception& x) {
    if (FTransaction) {
      // The rollback has its own guard so that its failure cannot hide the first error or stop the
      // remaining patchers.
      try {
        FTransaction->Rollback();
      } catch (const std::exception&) {
        // The error below is what matters.
      }
    }
    std::string message = "Correctif de version \"" + p.Nom + "\" en échec : " + x.what();
    if (FArticlesEnEchec > 0) message += " (" + ignores() + " auparavant)";
    JournaliserAnomalieBase("Correctif de version en échec", message);
    AjouterErreur(message);
  }
  // Clearing the transaction lets the next patcher open its own; clearing the current patcher
  // leaves no name for a call to SurArticle made outside a run.
  FTransaction = nullptr;
  FPatcheurCourant = nullptr;
}

void TListePatcheursNetBase::Executer(bool baseConvertie, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // A patcher must not call AjouterPatcheur while it runs: growing the vector would invalidate
  // this loop and the pointer to the current patcher.
  for (const TypePatcheur& p : FPatcheurs)
    if (DoitExecuter(p, baseConvertie)) ExecuterPatcheur(p);
  if (FResultat) {
    erreurs = NouvelleErreur("------------------------------------");
    erreurs->AjouterResultat(FResultat.get());
  }
}

}  // namespace kc
