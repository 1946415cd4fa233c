// "RELATIONPARENTECOURS".
#include "netbase/tables/NetTableKC_RelationParenteCours.h"

#include "netbase/tables/NetTableKC_RelationCours.h"

namespace kc {

namespace {
// Both columns refer to the course table, one for the parent and one for the child, which is why
// there are two foreign keys to TXiCours. The index covers the child alone: for the links 5 to 8
// and 5 to 9 its keys are 8 and 9, so it serves the step from a child to its parent.
const TDescriptionSQL kSQLRelationParenteCours{"KAL_REL_PARENTECOURS",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTCOURSPERE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTCOURSFILS", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_PARENTECOURS",
                           {{"FK_RELPARENTECOURSCOURSPERE", "IDENTCOURSPERE", "TXiCours"},
                            {"FK_RELPARENTECOURSCOURSFILS", "IDENTCOURSFILS", "TXiCours"}},
                           {{"IX_KAL_REL_PARENTECOURS", {"IDENTCOURSFILS"}, true}}};

}  // namespace

// Resolves parent and child against the same course table, both required. The direction lives in
// the field names alone, so swapping the two lines' targets would reverse the link without any
// error.
Intf<IResultat> TNetRelationParenteCours::EnregistrementVersArticle(const TypeNetRelationParenteCours& f,
                                                                    TypeRelationParenteCours& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // TableCoursDe supplies the course table here, in place of the TableKC call used for other
  // tables.
  a.NumeroCoursPere = ResoudreReference(TableCoursDe(FBaseXiKC), f.IdentCoursPere, true, FXi, e);
  a.NumeroCoursFils = ResoudreReference(TableCoursDe(FBaseXiKC), f.IdentCoursFils, true, FXi, e);
  return e;
}

// Turns both course numbers back into Idents. No step checks that parent and child differ or that
// the links form no loop.
Intf<IResultat> TNetRelationParenteCours::ArticleVersEnregistrement(const TypeRelationParenteCours& a,
                                                                    TypeNetRelationParenteCours& f, TypeNetCommande,
                                                                    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentCoursPere = ResoudreReferenceNumero(TableCoursDe(FBaseXiKC), a.NumeroCoursPere, true, FXi, e);
  f.IdentCoursFils = ResoudreReferenceNumero(TableCoursDe(FBaseXiKC), a.NumeroCoursFils, true, FXi, e);
  return e;
}

// Passes on the description above, with the structures that the caller has gathered.
bool TNetRelationParenteCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                    TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationParenteCours, structures, s);
}

// Column names must match the description exactly, and the record must be a
// TypeNetRelationParenteCours, as the void pointer carries no type.
void TNetRelationParenteCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationParenteCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCOURSPERE", f.IdentCoursPere);
  RemplirColonne(s, "IDENTCOURSFILS", f.IdentCoursFils);
}

// PremiereVersion keeps its default, so this declaration adds no version limit of its own.
TDeclarationTable TInstanciateurRelationParenteCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONPARENTECOURS";
  d.ClasseXi = &typeid(TXiRelationParenteCours);
  d.Courant = FabriqueNetXi<TNetRelationParenteCours>();
  return d;
}

}  // namespace kc
