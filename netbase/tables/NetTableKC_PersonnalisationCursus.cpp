// "PERSONNALISATIONCURSUS".
#include "netbase/tables/NetTableKC_PersonnalisationCursus.h"

namespace kc {

namespace {
// A row is a pure link between a curriculum resource and a contribution, with no data of its own
// besides its identifier. Both references are foreign keys, and the index covers the pair, so
// resource 4 with contribution 1 and resource 4 with contribution 2 are distinct keys.
const TDescriptionSQL kSQLPersonnalisationCursus{"KAL_PersonnalisationCursus",
                                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                  {"IDENTRESSOURCECURSUS", TypeColonneSQL::Reference, 0, true},
                                                  {"IDENTAPPORTCURSUS", TypeColonneSQL::Reference, 0, true}},
                                                 "PK_KAL_PERSONNALISATIONCURSUS",
                                                 {{"FK_PERSONNALISATIONCURSUSRESS", "IDENTRESSOURCECURSUS", "TXiRessourceCursus"},
                                                  {"FK_PERSONNALISATIONCURSUSAPP", "IDENTAPPORTCURSUS", "TXiApportCursus"}},
                                                 {{"IX_KAL_PERSONNALISATIONCURSUS", {"IDENTRESSOURCECURSUS", "IDENTAPPORTCURSUS"}, true}}};
}  // namespace

// Both references are resolved even if the first one fails, since nothing returns in between; they
// share the one result handed back. The flag is true for both, where the calendar of a period
// passes false.
Intf<IResultat> TNetPersonnalisationCursus::EnregistrementVersArticle(const TypeNetPersonnalisationCursus& f,
                                                                      TypePersonnalisationCursus& a,
                                                                      TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NoRessourceCursus =
      ResoudreReference(TableKC<TXiRessourceCursus>(FBaseXiKC), f.IdentRessourceCursus, true, FXi, e);
  a.NoApportCursus = ResoudreReference(TableKC<TXiApportCursus>(FBaseXiKC), f.IdentApportCursus, true, FXi, e);
  return e;
}

// Turns the two numbers in the base back into file identifiers, through the same tables and with
// the same flag as the reading, so that a written link can be read again.
Intf<IResultat> TNetPersonnalisationCursus::ArticleVersEnregistrement(const TypePersonnalisationCursus& a,
                                                                      TypeNetPersonnalisationCursus& f,
                                                                      TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessourceCursus =
      ResoudreReferenceNumero(TableKC<TXiRessourceCursus>(FBaseXiKC), a.NoRessourceCursus, true, FXi, e);
  f.IdentApportCursus = ResoudreReferenceNumero(TableKC<TXiApportCursus>(FBaseXiKC), a.NoApportCursus, true, FXi, e);
  return e;
}

// Hands the description above to the shared function; the kc:: prefix keeps the call from finding
// this member instead.
bool TNetPersonnalisationCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPersonnalisationCursus, structures, s);
}

// The two references are exported as the identifiers held in the record, not as numbers in the
// base. The cast requires a TypeNetPersonnalisationCursus behind the pointer.
void TNetPersonnalisationCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPersonnalisationCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCECURSUS", f.IdentRessourceCursus);
  RemplirColonne(s, "IDENTAPPORTCURSUS", f.IdentApportCursus);
}

TDeclarationTable TInstanciateurPersonnalisationCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "PERSONNALISATIONCURSUS";
  d.ClasseXi = &typeid(TXiPersonnalisationCursus);
  d.Courant = FabriqueNetXi<TNetPersonnalisationCursus>();
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
