// "MODALITEADMISSION".
#include "netbase/tables/NetTableKC_ModaliteAdmission.h"

namespace kc {

namespace {
// RemplirStructureSQL fills the columns by these names, so renaming one here means renaming it
// there too. The label's width of 60 matches the capacity of the short string that older files
// used.
const TDescriptionSQL kSQLModaliteAdmission{"KAL_MODALITEADMISSION",
                                            {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"LIBELLE", TypeColonneSQL::Chaine, 60, true}},
                                            "PK_KAL_MODALITEADMISSION",
                                            {},
                                            {{"IX_KAL_MODALITEADMISSION", {"LIBELLE"}, true}}};
}  // namespace

bool TNetModaliteAdmission::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                 TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLModaliteAdmission, structures, s);
}

void TNetModaliteAdmission::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast is unchecked: the caller must pass a record of the current layout, never the older
  // one, whose label is not a std::string.
  const auto& f = *static_cast<const TypeNetModaliteAdmission*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

Intf<IResultat> TNetModaliteAdmissionAvant11_0_0::EnregistrementVersArticle(
    const TypeNetModaliteAdmissionAvant11_0_0& f, TypeModaliteAdmission& a, TypeNetCommande) {
  a.Ident = f.Ident;
  // The label is the one field whose type differs between the two layouts, so it needs a
  // conversion where the ident is simply copied.
  a.Libelle = TexteChaineCourte(f.Libelle);
  return nullptr;
}

TDeclarationTable TInstanciateurModaliteAdmission::Declaration() {
  TDeclarationTable d;
  d.Tag = "MODALITEADMISSION";
  d.ClasseXi = &typeid(TXiModaliteAdmission);
  d.Courant = FabriqueNetXi<TNetModaliteAdmission>();
  // The bound is exclusive: a 10.5 file goes through the older reader, an 11.0.0 file through the
  // current one.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetModaliteAdmissionAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{4, 0, 6, 0};
  return d;
}

}  // namespace kc
