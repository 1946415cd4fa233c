// "RELATIONELEVESERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationEleveServiceNotation.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {
// IDENTPERIODESERVICENOTE points to the relation between a period and a service, not to either of
// them alone. BONUS is a Double although the record holds a 16-bit mark, so the value is converted
// when the row is filled.
const TDescriptionSQL kSQLRelationEleveServiceNotation{"KAL_REL_ELEVESERVICENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTELEVE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPERIODESERVICENOTE", TypeColonneSQL::Reference, 0, true},
                            {"BONUS", TypeColonneSQL::Double}},
                           "PK_KAL_REL_ELEVESERVICENOTE",
                           {{"FK_REL_ELEVESERVICEELEVE", "IDENTELEVE", "TXiEleve"},
                            {"FK_REL_ELVSERVPERIODESERVNOT", "IDENTPERIODESERVICENOTE",
                             "TXiRelationPeriodeNotationServiceNotation"}},
                           {}};
}  // namespace

// Both lookups are required and write to the same e. The bonus is set in any case, so the article
// is filled as far as possible before e is returned.
Intf<IResultat> TNetRelationEleveServiceNotation::EnregistrementVersArticle(
    const TypeNetRelationEleveServiceNotation& f, TypeRelationEleveServiceNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, true, FXi, e);
  // One reference gives both the period and the service, so the table of those relations must be
  // read before this one.
  a.NumeroRelationPeriodeNotationService = ResoudreReference(
      TableKC<TXiRelationPeriodeNotationServiceNotation>(FBaseXiKC), f.IdentRelationPeriodeNotationService, true, FXi, e);
  a.Bonus = f.Bonus;
  return e;
}

Intf<IResultat> TNetRelationEleveServiceNotation::ArticleVersEnregistrement(
    const TypeRelationEleveServiceNotation& a, TypeNetRelationEleveServiceNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  f.IdentRelationPeriodeNotationService =
      ResoudreReferenceNumero(TableKC<TXiRelationPeriodeNotationServiceNotation>(FBaseXiKC),
                              a.NumeroRelationPeriodeNotationService, true, FXi, e);
  // The mark keeps its stored form, sign bit included; only the SQL output turns it into a real.
  f.Bonus = a.Bonus;
  return e;
}

bool TNetRelationEleveServiceNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                            TStructureTable& s) {
  // Calls the namespace function, which needs kc:: because this member hides it.
  return kc::DeclarerStructureSQL(kSQLRelationEleveServiceNotation, structures, s);
}

void TNetRelationEleveServiceNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationEleveServiceNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTELEVE", f.IdentEleve);
  // Column and field names differ here: the SQL name is the shorter one and must match
  // kSQLRelationEleveServiceNotation.
  RemplirColonne(s, "IDENTPERIODESERVICENOTE", f.IdentRelationPeriodeNotationService);
  // The conversion is needed for a malus: with its sign bit set, the 16-bit value is at least
  // 32768, so sending it raw would give a large positive number in place of a negative one.
  RemplirColonne(s, "BONUS", NoteEnReel(f.Bonus));
}

TDeclarationTable TInstanciateurRelationEleveServiceNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONELEVESERVICENOTATION";
  d.ClasseXi = &typeid(TXiRelationEleveServiceNotation);
  d.Courant = FabriqueNetXi<TNetRelationEleveServiceNotation>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
