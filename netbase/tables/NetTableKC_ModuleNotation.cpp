// "MODULENOTATION".
#include "netbase/tables/NetTableKC_ModuleNotation.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {
// The two numeric settings are exported differently: the coefficient as an integer in its stored
// scale, the threshold as a double. RemplirStructureSQL must supply values of those types under
// these names.
const TDescriptionSQL kSQLModuleNotation{"KAL_MODULENOTATION",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"LIBELLE", TypeColonneSQL::Chaine, 30},
                                          {"IDENTRESSOURCE", TypeColonneSQL::Reference},
                                          {"COEFFICIENT", TypeColonneSQL::Integer},
                                          {"ORDRE", TypeColonneSQL::Cardinal},
                                          {"NOMBREPOINTSECTS", TypeColonneSQL::Integer},
                                          {"MOYENNESEUILECTS", TypeColonneSQL::Double}},
                                         "PK_KAL_MODULENOTATION",
                                         {{"FK_MODULENOTATIONRESSOURCE", "IDENTRESSOURCE", "TXiRessource"}},
                                         {{"IX_KAL_MODULENOTATION", {"LIBELLE", "IDENTRESSOURCE"}, true}}};
}  // namespace

Intf<IResultat> TNetModuleNotation::EnregistrementVersArticle(const TypeNetModuleNotation& f, TypeModuleNotation& a,
                                                              TypeNetCommande) {
  Intf<IResultat> e;
  // This covers the fields that bear the same name in record and article. The resource is named
  // differently on each side, IdentRessource and NumeroRessource, so it is resolved separately
  // below; any other field whose names differ would need its own line as well.
  CopierChampsHomonymes(f, a);
  // The resource is required: true is passed here and again when writing.
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  return e;
}

Intf<IResultat> TNetModuleNotation::ArticleVersEnregistrement(const TypeModuleNotation& a, TypeNetModuleNotation& f,
                                                              TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  // The same copy in the other direction, again leaving the resource to the lookup that follows.
  CopierChampsHomonymes(a, f);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  return e;
}

bool TNetModuleNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                              TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLModuleNotation, structures, s);
}

void TNetModuleNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass a TypeNetModuleNotation, since the void pointer carries no type to check.
  const auto& f = *static_cast<const TypeNetModuleNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  // The fixed-point value is exported unscaled, so a coefficient of 1.50 appears as 384 and a
  // reader of the table must divide by 256. The cast only widens the 16-bit field to the column's
  // integer type and can't overflow.
  RemplirColonne(s, "COEFFICIENT", static_cast<int32_t>(f.Coefficient));
  RemplirColonne(s, "ORDRE", f.Ordre);
  RemplirColonne(s, "NOMBREPOINTSECTS", f.NombrePointsECTS);
  // The threshold is stored as a 16-bit mark, so it goes through NoteEnReel to fit the double
  // column instead of being exported raw like the coefficient.
  RemplirColonne(s, "MOYENNESEUILECTS", NoteEnReel(f.MoyenneSeuilECTS));
}

TDeclarationTable TInstanciateurModuleNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "MODULENOTATION";
  d.ClasseXi = &typeid(TXiModuleNotation);
  d.Courant = FabriqueNetXi<TNetModuleNotation>();
  // The table starts with this version and has one layout, so no older reader is listed.
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
