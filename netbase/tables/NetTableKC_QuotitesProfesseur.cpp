// "QUOTITEPROF".
#include "netbase/tables/NetTableKC_QuotitesProfesseur.h"

#include <string>
#include <vector>

#include "model/Duree.h"

namespace kc {

namespace {
// "QUOTITES1" to "QUOTITES52", kept for the names of the description.
const std::vector<std::string>& NomsQuotites() {
  // The lambda runs once, on the first call, and the vector is not changed afterwards, so pointers
  // into its strings stay valid while the list lives. Index 0 holds "QUOTITES1" and index 51 holds
  // "QUOTITES52".
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> v;
    for (int semaine = 1; semaine <= 52; ++semaine) v.push_back("QUOTITES" + std::to_string(semaine));
    return v;
  }();
  return noms;
}

// The two key columns are written out and the 52 week columns are appended from NomsQuotites(), so
// the declared names and those filled in RemplirStructureSQL come from one list.
const TDescriptionSQL& SQL() {
  static const TDescriptionSQL description = [] {
    TDescriptionSQL d{
        "KAL_QUOTITESPROFESSEUR",
        {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"IDENTPROFESSEUR", TypeColonneSQL::Reference, 0, true}},
        "PK_KAL_QUOTITESPROFESSEUR",
        {{"FK_QUOTITESPROFESSEURRESS", "IDENTPROFESSEUR", "TXiRessource"}},
        {{"IX_KAL_QUOTITESPROFESSEUR", {"IDENTPROFESSEUR"}, true}}};
    // `nom` has to stay a reference to the static list: c_str() of a loop-local copy would point
    // to freed memory once the iteration ends.
    for (const std::string& nom : NomsQuotites()) d.Colonnes.push_back({nom.c_str(), TypeColonneSQL::Integer});
    return d;
  }();
  return description;
}

// Reads the quotas (converted by `conversion`) and the teacher.
template <class Conversion>
Intf<IResultat> LireQuotites(TBaseXi* base, TXiClientServeur_* source, const TypeNetQuotitesProfesseur& f,
                             TypeQuotitesProfesseur& a, Conversion conversion) {
  // Handed to the reference resolution and returned as it stands, so a problem with the teacher
  // does not stop the quotas from being read.
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroProfesseur = ResoudreReference(TableKC<TXiRessource>(base), f.IdentProfesseur, true, source, e);
  // Weeks count from 1 in the article but from 0 in the record's array: week 1 comes from
  // Quotites[0], week 52 from Quotites[51].
  for (int semaine = 1; semaine <= 52; ++semaine) a.Quotites.SetValeur(semaine, conversion(f.Quotites[semaine - 1]));
  return e;
}
}  // namespace

Intf<IResultat> TNetQuotitesProfesseur::EnregistrementVersArticle(const TypeNetQuotitesProfesseur& f,
                                                                  TypeQuotitesProfesseur& a, TypeNetCommande) {
  // The current format already holds the article's unit, so the conversion is the identity.
  return LireQuotites(FBaseXiKC, FXi, f, a, [](int32_t v) { return v; });
}

// Mirror of LireQuotites: the teacher's number in the resources table becomes an ident again, and
// week n goes back to Quotites[n - 1] without any change of unit.
Intf<IResultat> TNetQuotitesProfesseur::ArticleVersEnregistrement(const TypeQuotitesProfesseur& a,
                                                                  TypeNetQuotitesProfesseur& f, TypeNetCommande,
                                                                  uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentProfesseur = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroProfesseur, true, FXi, e);
  for (int semaine = 1; semaine <= 52; ++semaine) f.Quotites[semaine - 1] = a.Quotites.GetValeur(semaine);
  return e;
}

bool TNetQuotitesProfesseur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  return kc::DeclarerStructureSQL(SQL(), structures, s);
}

// `enregistrement` must point to a TypeNetQuotitesProfesseur, since the cast from void checks
// nothing.
void TNetQuotitesProfesseur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetQuotitesProfesseur*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROFESSEUR", f.IdentProfesseur);
  for (int semaine = 1; semaine <= 52; ++semaine)
    RemplirColonne(s, NomsQuotites()[semaine - 1], f.Quotites[semaine - 1]);
}

Intf<IResultat> TNetQuotitesProfesseurAvant11_0_0::EnregistrementVersArticle(const TypeNetQuotitesProfesseur& f,
                                                                             TypeQuotitesProfesseur& a,
                                                                             TypeNetCommande) {
  // Same reading as the current format except for the unit: a stored 150, one and a half hours,
  // becomes 90 minutes.
  return LireQuotites(FBaseXiKC, FXi, f, a, &TCustomTime::CentihourToMinute);
}

TDeclarationTable TInstanciateurQuotitesProfesseur::Declaration() {
  TDeclarationTable d;
  d.Tag = "QUOTITEPROF";
  d.ClasseXi = &typeid(TXiQuotitesProfesseur);
  d.Courant = FabriqueNetXi<TNetQuotitesProfesseur>();
  // The bound is exclusive: a 10.x file goes through the hundredths reader, an 11.0.0 file through
  // the current one.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetQuotitesProfesseurAvant11_0_0>(), nullptr}};
  return d;
}

}  // namespace kc
