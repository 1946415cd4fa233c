// "RELATIONDEVOIRRESSOURCEPERIODENOTATION".
#include "netbase/tables/NetTableKC_RelationDevoirRessourcePeriodeNotation.h"

namespace kc {

namespace {
// Each of the three references has the true flag and its own foreign key. There is no calendar
// column, since the calendar follows from the period, and the index list is empty.
const TDescriptionSQL kSQLRelationDevoirRessourcePeriodeNotation{"KAL_REL_DEVOIRRESSOURCEPERIODENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTDEVOIR", TypeColonneSQL::Reference, 0, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPERIODENOTATION", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_DEVOIRRESPERIODE",
                           {{"FK_REL_DEVOIRRESPERIODEDEVOIR", "IDENTDEVOIR", "TXiDevoir"},
                            {"FK_REL_DEVOIRRESPERIODERES", "IDENTRESSOURCE", "TXiRessource"},
                            {"FK_REL_DEVOIRRESPERIODEPERIODE", "IDENTPERIODENOTATION", "TXiPeriodeNotation"}},
                           {}};
}  // namespace

// The period table is kept in a local because it serves twice: first to resolve the period, then
// to find its calendar. The three lookups share e and all run, even after one has reported a
// problem.
Intf<IResultat> TNetRelationDevoirRessourcePeriodeNotation::EnregistrementVersArticle(
    const TypeNetRelationDevoirRessourcePeriodeNotation& f, TypeRelationDevoirRessourcePeriodeNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  auto* periodes = TableKC<TXiPeriodeNotation>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroDevoir = ResoudreReference(TableKC<TXiDevoir>(FBaseXiKC), f.IdentDevoir, true, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroPeriodeNotation = ResoudreReference(periodes, f.IdentPeriodeNotation, true, FXi, e);
  // Must come after the period is resolved, as it starts from that number and not from the file
  // ident. Without a period table the calendar is 0, which also avoids a call through a null
  // pointer.
  a.NumeroCalendrierNotation = periodes ? periodes->GetNumeroCalendrierNotation(a.NumeroPeriodeNotation) : 0;
  return e;
}

// The article's NumeroCalendrierNotation has no counterpart in the record and is dropped here. A
// change to that number alone is therefore lost on saving: the next reading takes the calendar
// from the period again.
Intf<IResultat> TNetRelationDevoirRessourcePeriodeNotation::ArticleVersEnregistrement(
    const TypeRelationDevoirRessourcePeriodeNotation& a, TypeNetRelationDevoirRessourcePeriodeNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentDevoir = ResoudreReferenceNumero(TableKC<TXiDevoir>(FBaseXiKC), a.NumeroDevoir, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentPeriodeNotation =
      ResoudreReferenceNumero(TableKC<TXiPeriodeNotation>(FBaseXiKC), a.NumeroPeriodeNotation, true, FXi, e);
  return e;
}

bool TNetRelationDevoirRessourcePeriodeNotation::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The explicit kc:: avoids the member of the same name, which hides the namespace function
  // inside the class.
  return kc::DeclarerStructureSQL(kSQLRelationDevoirRessourcePeriodeNotation, structures, s);
}

void TNetRelationDevoirRessourcePeriodeNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast trusts the caller to pass this table's stored record. The values sent are its file
  // idents, so ArticleVersEnregistrement has to have filled them first when starting from an
  // article.
  const auto& f = *static_cast<const TypeNetRelationDevoirRessourcePeriodeNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEVOIR", f.IdentDevoir);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTPERIODENOTATION", f.IdentPeriodeNotation);
}

// Declares one layout, valid from 11.0.0.0. The typeid names the in-memory table class, not the
// TNet converter, which comes from the factory.
TDeclarationTable TInstanciateurRelationDevoirRessourcePeriodeNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONDEVOIRRESSOURCEPERIODENOTATION";
  d.ClasseXi = &typeid(TXiRelationDevoirRessourcePeriodeNotation);
  d.Courant = FabriqueNetXi<TNetRelationDevoirRessourcePeriodeNotation>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
