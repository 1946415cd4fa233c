// "LIEU".
#include "netbase/tables/NetTableKC_Lieu.h"

namespace kc {

namespace {
// A place refers to its country through a foreign key. The index is on the label alone, without
// the country, so places are told apart there by name only.
const TDescriptionSQL kSQLLieu{"KAL_LIEU",
                               {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                {"LIBELLE", TypeColonneSQL::Chaine, 30, true},
                                {"IDENTPAYS", TypeColonneSQL::Reference}},
                               "PK_KAL_LIEU",
                               {{"FK_LIEUPAYS", "IDENTPAYS", "TXiPays"}},
                               {{"IX_KAL_LIEU", {"LIBELLE"}, true}}};
}  // namespace

Intf<IResultat> TNetLieu::EnregistrementVersArticle(const TypeNetLieu& f, TypeLieu& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // The false marks the country as optional, unlike the two parts of a LIENSPARTIE record, which
  // are required. The identifier from the file becomes a number in the country table.
  a.NumeroPays = ResoudreReference(TableKC<TXiPays>(FBaseXiKC), f.IdentPays, false, FXi, e);
  a.Libelle = f.Libelle;
  return e;
}

Intf<IResultat> TNetLieu::ArticleVersEnregistrement(const TypeLieu& a, TypeNetLieu& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  // The same lookup the other way, again optional, so that a place without a country can be saved
  // as it was read.
  f.IdentPays = ResoudreReferenceNumero(TableKC<TXiPays>(FBaseXiKC), a.NumeroPays, false, FXi, e);
  f.Libelle = a.Libelle;
  return e;
}

bool TNetLieu::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLLieu, structures, s);
}

void TNetLieu::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetLieu*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // Columns are filled by name, so this order need not follow that of the description.
  RemplirColonne(s, "IDENTPAYS", f.IdentPays);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

TDeclarationTable TInstanciateurLieu::Declaration() {
  TDeclarationTable d;
  d.Tag = "LIEU";
  d.ClasseXi = &typeid(TXiLieu);
  // Neither a first version nor older layouts are set: this one record type covers the files that
  // contain the table.
  d.Courant = FabriqueNetXi<TNetLieu>();
  return d;
}

}  // namespace kc
