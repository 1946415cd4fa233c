// "RELATIONCURSUSMODULE".
#include "netbase/tables/NetTableKC_RelationCursusModule.h"

namespace kc {

namespace {
// Both references carry the true flag and a foreign key, so a row stands for a complete pair. The
// index covers curriculum and module together, in that order.
const TDescriptionSQL kSQLRelationCursusModule{"KAL_REL_CURSUSMODULE",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTCURSUS", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMODULE", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_CURSUSMODULE",
                           {{"FK_REL_CURSUSMODULECURSUS", "IDENTCURSUS", "TXiCursus"},
                            {"FK_REL_CURSUSMODULEMODULE", "IDENTMODULE", "TXiModule"}},
                           {{"IX_KAL_REL_CURSUSMODULE", {"IDENTCURSUS", "IDENTMODULE"}, true}}};
}  // namespace

// Both references are required (true), since a link lacking either end says nothing. The module is
// looked up even when the curriculum has put something in e, and the caller gets that single e
// back.
Intf<IResultat> TNetRelationCursusModule::EnregistrementVersArticle(const TypeNetRelationCursusModule& f,
                                                                    TypeRelationCursusModule& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroCursus = ResoudreReference(TableKC<TXiCursus>(FBaseXiKC), f.IdentCursus, true, FXi, e);
  a.NumeroModule = ResoudreReference(TableKC<TXiModule>(FBaseXiKC), f.IdentModule, true, FXi, e);
  return e;
}

// Reverses the reading method field by field. The numbers only have meaning in the loaded tables,
// so they must be turned into idents before the record is stored.
Intf<IResultat> TNetRelationCursusModule::ArticleVersEnregistrement(const TypeRelationCursusModule& a,
                                                                    TypeNetRelationCursusModule& f, TypeNetCommande,
                                                                    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentCursus = ResoudreReferenceNumero(TableKC<TXiCursus>(FBaseXiKC), a.NumeroCursus, true, FXi, e);
  f.IdentModule = ResoudreReferenceNumero(TableKC<TXiModule>(FBaseXiKC), a.NumeroModule, true, FXi, e);
  return e;
}

bool TNetRelationCursusModule::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                    TStructureTable& s) {
  // Without kc:: the call would find this member, which takes two arguments, and would not
  // compile.
  return kc::DeclarerStructureSQL(kSQLRelationCursusModule, structures, s);
}

void TNetRelationCursusModule::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Valid only for a TypeNetRelationCursusModule; any other record type behind the pointer gives
  // undefined behaviour.
  const auto& f = *static_cast<const TypeNetRelationCursusModule*>(enregistrement);
  // Columns are filled by name, so these strings have to follow any renaming in
  // kSQLRelationCursusModule. The compiler cannot notice a mismatch.
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCURSUS", f.IdentCursus);
  RemplirColonne(s, "IDENTMODULE", f.IdentModule);
}

TDeclarationTable TInstanciateurRelationCursusModule::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONCURSUSMODULE";
  d.ClasseXi = &typeid(TXiRelationCursusModule);
  d.Courant = FabriqueNetXi<TNetRelationCursusModule>();
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  return d;
}

}  // namespace kc
