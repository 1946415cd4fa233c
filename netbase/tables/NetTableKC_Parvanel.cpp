// "PARVANEL".
#include "netbase/tables/NetTableKC_Parvanel.h"

namespace kc {

namespace {
// The two empty lists at the end stand where other tables give their foreign keys and indexes:
// this table has neither.
const TDescriptionSQL kSQLParvanel{"KAL_PARVANEL",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                    {"EMAIL", TypeColonneSQL::Chaine, 255},
                                    {"MOTDEPASSE", TypeColonneSQL::Chaine, 255},
                                    {"GUID", TypeColonneSQL::Chaine, 255},
                                    {"ETAT", TypeColonneSQL::Cardinal},
                                    {"DETAILS", TypeColonneSQL::Chaine, 255}},
                                   "PK_KAL_PARVANEL",
                                   {},
                                   {}};
}  // namespace

// The kc:: prefix is needed: inside the class, the bare name would find this two-argument member
// and not the shared function that takes the description.
bool TNetParvanel::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLParvanel, structures, s);
}

// The record comes untyped and the cast checks nothing, so the caller must pass a TypeNetParvanel.
void TNetParvanel::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetParvanel*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "EMAIL", f.Email);
  // No clear password leaves the base.
  RemplirColonne(s, "MOTDEPASSE", std::string());
  RemplirColonne(s, "GUID", f.Guid);
  RemplirColonne(s, "ETAT", static_cast<uint32_t>(f.Etat));  // the ordinal, 0 to 6
  RemplirColonne(s, "DETAILS", f.Details);
}

// Keeping the address of a typeid is sound because type_info objects live until the program ends.
TDeclarationTable TInstanciateurParvanel::Declaration() {
  TDeclarationTable d;
  d.Tag = "PARVANEL";
  d.ClasseXi = &typeid(TXiParvanel);
  d.Courant = FabriqueNetXi<TNetParvanel>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return d;
}

}  // namespace kc
