/*
 * Orders the records of display lists and joins the parts of labels. Both comparisons are chains
 * of tie-breaks: a step runs only while the earlier ones answered 0, and the first that answers
 * something else decides. The comparer for groups and promotions is built on the single-field one,
 * which it calls twice with the partition between. Nothing is stored between calls, so the caller
 * fills the articles before it sorts.
 */
#include "model/RequetesVisu.h"

#include "core/xi/Comparaisons.h"

namespace kc {

namespace {

using C = TypeCategorieRessource;
using F = TypeParamChampTri;

int32_t Chaines(const std::string& a, const std::string& b) {
  int r = 0;
  ComparaisonStringSansCasse(a, b, r);
  return r;
}
int32_t Signes(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Compared rather than subtracted, since a difference can wrap: 1 - 3000000000 in 32 bits is
// 1294967297, which would put 1 after 3000000000.
int32_t NonSignes(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int32_t ParChamp(const TypeArticlePourTri& a, const TypeArticlePourTri& b, F champ) {
  switch (champ) {
    case F::CT_Couleur: return Signes(a.Couleur, b.Couleur);
    case F::CT_Code: return Chaines(a.Code, b.Code);
    case F::CT_LibelleLong: return Chaines(a.LibelleLong, b.LibelleLong);
    case F::CT_Nom: return Chaines(a.Nom, b.Nom);
    case F::CT_CouleurTDOpt: return Signes(a.CouleurTDOption, b.CouleurTDOption);
    case F::CT_CodeTDOpt: return Chaines(a.CodeTDOption, b.CodeTDOption);
    case F::CT_NomTDOpt: return Chaines(a.NomTDOption, b.NomTDOption);
    case F::CT_LibelleLongTDOpt: return Chaines(a.LibelleLongTDOption, b.LibelleLongTDOption);
    case F::CT_Site: return Chaines(a.Site, b.Site);
    case F::CT_NumeroNational: return Chaines(a.NumeroNational, b.NumeroNational);
    case F::CT_Identifiant: return Chaines(a.Identifiant, b.Identifiant);
  }
  // Reached only for a value that is no enumerator: the articles tie here and the later steps
  // decide.
  return 0;
}

// The field of a room's group that matches the sort field; none for the
// other fields.
int32_t ParChampDuGroupe(const TypeArticlePourTri& a, const TypeArticlePourTri& b, F champ) {
  switch (champ) {
    case F::CT_Code: return Chaines(a.CodeSalleDuGroupe, b.CodeSalleDuGroupe);
    case F::CT_LibelleLong: return Chaines(a.LibelleLongSalleDuGroupe, b.LibelleLongSalleDuGroupe);
    case F::CT_Nom: return Chaines(a.NomSalleDuGroupe, b.NomSalleDuGroupe);
    case F::CT_Site: return Chaines(a.SiteSalleDuGroupe, b.SiteSalleDuGroupe);
    default: return 0;
  }
}

// Relies on the four TD fields being neighbours in the enumeration; a value inserted between them
// would count as a TD field too.
bool EstChampTDOpt(F champ) { return champ >= F::CT_CouleurTDOpt && champ <= F::CT_LibelleLongTDOpt; }

}  // namespace

int32_t ComparerArticlesPourTri(const TypeArticlePourTri& a, const TypeArticlePourTri& b, TypeParamChampTri champ) {
  // A step that compares what an earlier step compared is skipped: it
  // would answer 0 again.
  int32_t r = ParChamp(a, b, champ);
  if (r == 0 && champ != F::CT_Nom) r = Chaines(a.Nom, b.Nom);
  // The steps below depend on the category: they compare only articles of
  // one category (else a pair could compare differently each way round).
  if (r == 0) r = Signes(static_cast<int32_t>(a.Genre), static_cast<int32_t>(b.Genre));
  // The categories are equal once r is still 0 here, so testing a alone is enough.
  if (r == 0 && a.Genre == C::CR_Salles) {
    r = ParChampDuGroupe(a, b, champ);
    if (r == 0 && champ != F::CT_Nom) r = Chaines(a.NomSalleDuGroupe, b.NomSalleDuGroupe);
  }
  if (r == 0 && (a.Genre == C::CR_Enseignants || a.Genre == C::CR_Etudiants) && champ == F::CT_Nom)
    r = Chaines(a.Prenom, b.Prenom);
  if (r == 0 && champ != F::CT_Code) r = Chaines(a.Code, b.Code);
  if (r == 0) {
    // Two articles of one promotion therefore answer 0 on a promotion field, which lets
    // TComparerGroupePromoTDOpt go on to the partition and the TD field. On a TD field the article
    // number separates them.
    if (a.Genre == C::CR_Diplomes && !EstChampTDOpt(champ))
      r = NonSignes(a.NumeroPromotion, b.NumeroPromotion);
    else
      r = NonSignes(a.Numero, b.Numero);
  }
  return r;
}

int32_t TComparerGroupePromoTDOpt::Compare(const TypeArticlePourTri& a, const TypeArticlePourTri& b) const {
  if (a.Genre != b.Genre) {
    // Groups, then promotions, then any other category.
    auto rang = [](C g) { return g == C::CR_Regroupements ? -2 : (g == C::CR_Diplomes ? -1 : static_cast<int32_t>(g)); };
    // The other categories keep their enumeration value, 0 or more, so -2 and -1 come before them:
    // a student (3) against a promotion (-1) gives 1.
    return Signes(rang(a.Genre), rang(b.Genre));
  }
  int32_t r = ComparerArticlesPourTri(a, b, a.Genre == C::CR_Diplomes ? FParamPromo : FParamGroupe);
  if (r == 0) r = Chaines(a.Partition, b.Partition);
  if (r == 0) r = ComparerArticlesPourTri(a, b, FParamTD);
  return r;
}

// An empty part still brings its separator once the label holds text: "A" with "-" and "" becomes
// "A-".
void AjouterAuLibelle(std::string& libelle, const std::string& separateur, const std::string& partie) {
  if (libelle.empty())
    libelle = partie;
  else
    libelle += separateur + partie;
}

// Belongs after the last part is added, because any text already in the label, even a blank, keeps
// the name out.
void AppliquerValeurParDefaut(std::string& libelle, const TypeParametresAffichage& options, const std::string& nom) {
  if (libelle.empty() && !options.Contient(TypeParametreAffichage::PAI_SansValeurParDefaut)) libelle = nom;
}

}  // namespace kc
