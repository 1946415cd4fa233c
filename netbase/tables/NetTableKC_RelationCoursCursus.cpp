// "RELATIONCOURSCURSUS".
#include "netbase/tables/NetTableKC_RelationCoursCursus.h"

#include "model/RequetesCursus.h"

namespace kc {

namespace {
// The keys refer to TXi class names, not to SQL table names. Column names must be spelled as in
// RemplirStructureSQL, which fills them by name. IDENTMODULE has neither the true flag nor a
// foreign key, unlike the course and the curriculum, which fits a record whose module is 0.
const TDescriptionSQL kSQLRelationCoursCursus{"KAL_REL_COURSCURSUS",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTCOURS", TypeColonneSQL::Reference, 0, true},
                            {"IDENTCURSUS", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMODULE", TypeColonneSQL::Reference}},
                           "PK_KAL_REL_COURSCURSUS",
                           {{"FK_REL_COURSCURSUSCOURS", "IDENTCOURS", "TXiCours"},
                            {"FK_REL_COURSCURSUSCURSUS", "IDENTCURSUS", "TXiCursus"}},
                           {{"IX_KAL_REL_COURSCURSUS", {"IDENTCOURS", "IDENTCURSUS"}, true}}};
}  // namespace

// Ident is copied as it is, while the other idents become the numbers their tables use in memory.
// The flag true marks a required reference, so only the module may be absent. The same e goes
// through the three lookups and none of them ends the method, so a problem with the course does
// not stop the curriculum and module from being looked up.
Intf<IResultat> TNetRelationCoursCursus::EnregistrementVersArticle(const TypeNetRelationCoursCursus& f,
                                                                   TypeRelationCoursCursus& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroCours = ResoudreReference(TableKC<TXiCours>(FBaseXiKC), f.IdentCours, true, FXi, e);
  a.NumeroCursus = ResoudreReference(TableKC<TXiCursus>(FBaseXiKC), f.IdentCursus, true, FXi, e);
  a.NumeroModule = ResoudreReference(TableKC<TXiModule>(FBaseXiKC), f.IdentModule, false, FXi, e);
  return e;
}

// Mirror of the reading method, from numbers back to idents. Keep the required flags the same in
// both directions, so that a relation without a module can be both read and written.
Intf<IResultat> TNetRelationCoursCursus::ArticleVersEnregistrement(const TypeRelationCoursCursus& a,
                                                                   TypeNetRelationCoursCursus& f, TypeNetCommande,
                                                                   uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentCours = ResoudreReferenceNumero(TableKC<TXiCours>(FBaseXiKC), a.NumeroCours, true, FXi, e);
  f.IdentCursus = ResoudreReferenceNumero(TableKC<TXiCursus>(FBaseXiKC), a.NumeroCursus, true, FXi, e);
  f.IdentModule = ResoudreReferenceNumero(TableKC<TXiModule>(FBaseXiKC), a.NumeroModule, false, FXi, e);
  return e;
}

bool TNetRelationCoursCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                   TStructureTable& s) {
  // The kc:: prefix is needed: inside the class, the plain name finds this two-argument member and
  // hides the namespace function.
  return kc::DeclarerStructureSQL(kSQLRelationCoursCursus, structures, s);
}

void TNetRelationCoursCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass a TypeNetRelationCoursCursus; the cast from void* checks nothing.
  const auto& f = *static_cast<const TypeNetRelationCoursCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCOURS", f.IdentCours);
  RemplirColonne(s, "IDENTCURSUS", f.IdentCursus);
  RemplirColonne(s, "IDENTMODULE", f.IdentModule);
}

// Reads the layout that has no module field. Course and curriculum are resolved first because the
// module search needs both numbers. The module starts at 0 and keeps that value on each early
// return and when the query throws.
Intf<IResultat> TNetRelationCoursCursusAvant11_0_0::EnregistrementVersArticle(
    const TypeNetRelationCoursCursusAvant11_0_0& f, TypeRelationCoursCursus& a, TypeNetCommande) {
  Intf<IResultat> e;
  auto* cours = TableKC<TXiCours>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroCours = ResoudreReference(cours, f.IdentCours, true, FXi, e);
  a.NumeroCursus = ResoudreReference(TableKC<TXiCursus>(FBaseXiKC), f.IdentCursus, true, FXi, e);
  a.NumeroModule = 0;
  // Both cours and FBaseXiKC are dereferenced further down, so an unresolved course (0) or a null
  // base has to stop here. What the lookups reported is still returned in e.
  if (a.NumeroCours == 0 || !FBaseXiKC) return e;
  const TypeCours* article = cours->Donnees(a.NumeroCours);
  if (!article) return e;
  try {
    const std::vector<uint32_t> modules =
        FBaseXiKC->RequetesCursus()->GetModulesDuCursusAvecMatiere(a.NumeroCursus, article->NumeroMatiere);
    // With modules 3, 5 and 8 in the list, 8 is taken. That is the highest one only while the
    // query returns them in ascending order. The test for an empty list is needed because back()
    // on an empty vector is undefined.
    if (!modules.empty()) a.NumeroModule = modules.back();
  } catch (const std::exception&) {
    // A module that cannot be worked out stays 0.
  }
  return e;
}

TDeclarationTable TInstanciateurRelationCoursCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONCOURSCURSUS";
  d.ClasseXi = &typeid(TXiRelationCoursCursus);
  d.Courant = FabriqueNetXi<TNetRelationCoursCursus>();
  // Ties the older layout to the version that ended it: a file at 10.0.0 is read by
  // TNetRelationCoursCursusAvant11_0_0, one at 11.0.0 by the current class.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetRelationCoursCursusAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 4, 0};
  return d;
}

}  // namespace kc
