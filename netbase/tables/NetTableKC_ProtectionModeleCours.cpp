// "PROTECTIONMODELECOURS".
#include "netbase/tables/NetTableKC_ProtectionModeleCours.h"

namespace kc {

namespace {
// Same pattern as the course table, for course models. The column is spelled IDENTMODELECRS and
// not like the record field IdentModeleCours, so the spelling has to agree in the column list, the
// foreign key and RemplirStructureSQL.
TDescriptionSQL DescriptionSQLProtectionModeleCours() {
  TDescriptionSQL d{"KAL_PROTECTIONMODELECOURS",
                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                     {"IDENTMODELECRS", TypeColonneSQL::Reference, 0, true}},
                    "PK_KAL_PROTECTIONMODCRS",
                    {{"FK_PROTECTIONMODCRS_COURS", "IDENTMODELECRS", "TXiModeleCours"},
                     {"FK_PROTECTIONMODCRS_USER", "IDENTUTILISATEUR", "TXiCopieUtilisateur"},
                     {"FK_PROTECTIONMODCRS_GRPUSER", "IDENTGROUPE", "TXiCopieGroupeUtilisateur"}},
                    {}};
  // The user and group foreign keys refer to columns absent from the list above, so this call has
  // to come before the description is returned.
  AjouterColonnesAdministre(d.Colonnes);
  return d;
}
}  // namespace

bool TNetProtectionModeleCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                     TStructureTable& s) {
  // Without "kc::" the name would resolve to this member, which does not accept a description.
  return kc::DeclarerStructureSQL(DescriptionSQLProtectionModeleCours(), structures, s);
}

void TNetProtectionModeleCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Nothing verifies the type behind the pointer; it must be a TypeNetProtectionModeleCours.
  const auto& f = *static_cast<const TypeNetProtectionModeleCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMODELECRS", f.IdentModeleCours);
  RemplirColonnesAdministre(s, NetAdministreDe(f));
}

TDeclarationTable TInstanciateurProtectionModeleCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "PROTECTIONMODELECOURS";
  d.ClasseXi = &typeid(TXiProtectionModeleCours);
  // The factory for the current layout is the only one declared, as no older layout exists here.
  d.Courant = FabriqueNetXi<TNetProtectionModeleCours>();
  return d;
}

}  // namespace kc
