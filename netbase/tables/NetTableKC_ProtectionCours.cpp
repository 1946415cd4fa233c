// "PROTECTIONCOURS".
#include "netbase/tables/NetTableKC_ProtectionCours.h"

namespace kc {

namespace {
// Builds the table description for the course reservations. Two of the foreign keys name
// IDENTUTILISATEUR and IDENTGROUPE, which the column list given here does not contain.
TDescriptionSQL DescriptionSQLProtectionCours() {
  TDescriptionSQL d{"KAL_PROTECTIONCOURS",
                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"IDENTCOURS", TypeColonneSQL::Reference, 0, true}},
                    "PK_KAL_PROTECTIONCOURS",
                    {{"FK_PROTECTIONCOURS_COURS", "IDENTCOURS", "TXiCours"},
                     {"FK_PROTECTIONCOURS_USER", "IDENTUTILISATEUR", "TXiCopieUtilisateur"},
                     {"FK_PROTECTIONCOURS_GRPUSER", "IDENTGROUPE", "TXiCopieGroupeUtilisateur"}},
                    {}};
  // Completes the column list with the reserved-to columns, which is why the description is a
  // local that can still be changed rather than a constant.
  AjouterColonnesAdministre(d.Colonnes);
  return d;
}
}  // namespace

bool TNetProtectionCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  // The "kc::" is required: inside the class, the member of the same name hides the free function
  // that takes a description.
  return kc::DeclarerStructureSQL(DescriptionSQLProtectionCours(), structures, s);
}

void TNetProtectionCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Unchecked cast: the caller must pass a TypeNetProtectionCours.
  const auto& f = *static_cast<const TypeNetProtectionCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCOURS", f.IdentCours);
  RemplirColonnesAdministre(s, NetAdministreDe(f));
}

TDeclarationTable TInstanciateurProtectionCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "PROTECTIONCOURS";
  // The model class ties this declaration to its table. No first version is set, so the default
  // stands.
  d.ClasseXi = &typeid(TXiProtectionCours);
  d.Courant = FabriqueNetXi<TNetProtectionCours>();
  return d;
}

}  // namespace kc
