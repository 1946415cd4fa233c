// "RELATIONPERIODENOTATIONMODULENOTATION".
#include "netbase/tables/NetTableKC_RelationPeriodeNotationModuleNotation.h"

namespace kc {

namespace {
// The two roundings are text columns because RemplirStructureSQL writes their labels, not the
// stored bytes. The foreign keys name the data-model classes of the tables referred to, and the
// index covers the module and period together.
const TDescriptionSQL kSQLRelationPeriodeNotationModuleNotation{"KAL_REL_PERIODENOTATIONMODULENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTMODULENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPERIODENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"ARRONDIELEVE", TypeColonneSQL::Chaine, 50},
                            {"ARRONDIGENERAL", TypeColonneSQL::Chaine, 50}},
                           "PK_KAL_REL_PERIODEMODULENOT",
                           {{"FK_REL_PERIODEMODULENOT", "IDENTMODULENOTATION", "TXiModuleNotation"},
                            {"FK_REL_PERIODEMODULENOTATION", "IDENTPERIODENOTATION", "TXiPeriodeNotation"}},
                           {{"IX_KAL_REL_PERIODEMODULENOT", {"IDENTMODULENOTATION", "IDENTPERIODENOTATION"}, true}}};
}  // namespace

// Idents become table numbers through ResoudreReference. Its false argument marks a reference that
// may be absent, and both calls share e, which becomes the result. An unknown rounding does not go
// through e: ArrondiStockeLu throws, leaving the article partly filled.
Intf<IResultat> TNetRelationPeriodeNotationModuleNotation::EnregistrementVersArticle(
    const TypeNetRelationPeriodeNotationModuleNotation& f, TypeRelationPeriodeNotationModuleNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  auto* periodes = TableKC<TXiPeriodeNotation>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroModuleNotation = ResoudreReference(TableKC<TXiModuleNotation>(FBaseXiKC), f.IdentModuleNotation, false, FXi, e);
  a.NumeroPeriodeNotation = ResoudreReference(periodes, f.IdentPeriodeNotation, false, FXi, e);
  // Must follow the line above, since the calendar is looked up from the period number just
  // resolved. Without a period table the calendar is 0.
  a.NumeroCalendrierNotation = periodes ? periodes->GetNumeroCalendrierNotation(a.NumeroPeriodeNotation) : 0;
  a.ArrondiEleve = ArrondiStockeLu(f.ArrondiEleve, "ArrondiEleve");
  a.ArrondiGeneral = ArrondiStockeLu(f.ArrondiGeneral, "ArrondiGeneral");
  return e;
}

// Reverse of the reading: numbers become idents again. The article's NumeroCalendrierNotation has
// no field in the record, so a change made to it alone is lost on saving.
Intf<IResultat> TNetRelationPeriodeNotationModuleNotation::ArticleVersEnregistrement(
    const TypeRelationPeriodeNotationModuleNotation& a, TypeNetRelationPeriodeNotationModuleNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentModuleNotation =
      ResoudreReferenceNumero(TableKC<TXiModuleNotation>(FBaseXiKC), a.NumeroModuleNotation, false, FXi, e);
  f.IdentPeriodeNotation =
      ResoudreReferenceNumero(TableKC<TXiPeriodeNotation>(FBaseXiKC), a.NumeroPeriodeNotation, false, FXi, e);
  // The ordinal is written without a check, so the article must hold a valid mode: ArrondiStockeLu
  // refuses any other when the record is read back.
  f.ArrondiEleve = static_cast<uint8_t>(a.ArrondiEleve);
  f.ArrondiGeneral = static_cast<uint8_t>(a.ArrondiGeneral);
  return e;
}

bool TNetRelationPeriodeNotationModuleNotation::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The qualifier reaches the three-argument namespace function, which this member of the same
  // name would otherwise hide.
  return kc::DeclarerStructureSQL(kSQLRelationPeriodeNotationModuleNotation, structures, s);
}

void TNetRelationPeriodeNotationModuleNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast is unchecked: the caller must pass a record of exactly this type.
  const auto& f = *static_cast<const TypeNetRelationPeriodeNotationModuleNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMODULENOTATION", f.IdentModuleNotation);
  RemplirColonne(s, "IDENTPERIODENOTATION", f.IdentPeriodeNotation);
  RemplirColonne(s, "ARRONDIELEVE", TexteArrondi(f.ArrondiEleve));
  RemplirColonne(s, "ARRONDIGENERAL", TexteArrondi(f.ArrondiGeneral));
}

TDeclarationTable TInstanciateurRelationPeriodeNotationModuleNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONPERIODENOTATIONMODULENOTATION";
  // The address can be kept, because a type_info object lives until the program ends.
  d.ClasseXi = &typeid(TXiRelationPeriodeNotationModuleNotation);
  d.Courant = FabriqueNetXi<TNetRelationPeriodeNotationModuleNotation>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
