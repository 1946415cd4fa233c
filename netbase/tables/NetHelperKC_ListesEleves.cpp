// What the students' plain lists of names share.
#include "netbase/tables/NetHelperKC_ListesEleves.h"

namespace kc {

// Declares and fills the two-column SQL structure common to the name lists; both functions must
// agree on the column names IDENT and NOM.
bool DeclarerStructureSQLListeNom(const char* table, const char* clePrimaire,
                                  std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  const TDescriptionSQL d{
      table, {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 80, true}}, clePrimaire, {},
      {}};
  return DeclarerStructureSQL(d, structures, s);
}

// TNetListeNom calls this with the fields of its own record type.
void RemplirStructureSQLListeNom(TStructureTable& s, uint32_t ident, const std::string& nom) {
  RemplirColonne(s, "IDENT", ident);
  RemplirColonne(s, "NOM", nom);
}

}  // namespace kc
