// "RELATIONRESSOURCEPERIODENOTATION".
#include "netbase/tables/NetTableKC_RelationRessourcePeriodeNotation.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {
// Dates and closing flags keep their kind in SQL, while the coefficient becomes a double and the
// rounding a text. These column names must stay in step with RemplirStructureSQL.
const TDescriptionSQL kSQLRelationRessourcePeriodeNotation{"KAL_REL_RESSOURCEPERIODENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPERIODENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"DATEDEBUT", TypeColonneSQL::Date},
                            {"DATEFIN", TypeColonneSQL::Date},
                            {"ESTCLOTURE", TypeColonneSQL::Boolean},
                            {"ESTCLOTUREAUTO", TypeColonneSQL::Boolean},
                            {"DATEPUBLICATIONRELEVE", TypeColonneSQL::Date},
                            {"DATEPUBLICATIONBULLETIN", TypeColonneSQL::Date},
                            {"COEFFICIENT", TypeColonneSQL::Double},
                            {"ARRONDI", TypeColonneSQL::Chaine, 50}},
                           "PK_KAL_REL_RESPERIODENOTE",
                           {{"FK_REL_RESPERIODERESSOURCE", "IDENTRESSOURCE", "TXiRessource"},
                            {"FK_REL_RESPERIODEPERIODE", "IDENTPERIODENOTATION", "TXiPeriodeNotation"}},
                           {}};
}  // namespace

// Resource and period are both resolved as optional references, and their outcome is gathered in
// e. The rounding is different: an unknown byte throws, so a caller has to handle both an error
// result and an exception.
Intf<IResultat> TNetRelationRessourcePeriodeNotation::EnregistrementVersArticle(
    const TypeNetRelationRessourcePeriodeNotation& f, TypeRelationRessourcePeriodeNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  auto* periodes = TableKC<TXiPeriodeNotation>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, false, FXi, e);
  a.NumeroPeriodeNotation = ResoudreReference(periodes, f.IdentPeriodeNotation, false, FXi, e);
  // Depends on the period number set on the line before. The calendar is derived this way because
  // the record has no field for it; it is 0 when the base has no period table.
  a.NumeroCalendrierNotation = periodes ? periodes->GetNumeroCalendrierNotation(a.NumeroPeriodeNotation) : 0;
  // Dates and closing flags are taken over as stored: nothing here checks that DateDebut comes
  // before DateFin or that the flags agree with the dates.
  a.DateDebut = f.DateDebut;
  a.DateFin = f.DateFin;
  a.EstCloture = f.EstCloture;
  a.EstClotureAuto = f.EstClotureAuto;
  a.DatePublicationReleve = f.DatePublicationReleve;
  a.DatePublicationBulletin = f.DatePublicationBulletin;
  a.Coefficient = f.Coefficient;
  // Shared check from the service table's source file. Being the last step, it throws only after
  // the rest of the article has been filled.
  a.Arrondi = ArrondiStockeLu(f.Arrondi, "Arrondi");
  return e;
}

// Writes what the reading restores, except the calendar number, which is left out because it
// follows from the period. Moving an article to another period therefore changes its calendar at
// the next reading.
Intf<IResultat> TNetRelationRessourcePeriodeNotation::ArticleVersEnregistrement(
    const TypeRelationRessourcePeriodeNotation& a, TypeNetRelationRessourcePeriodeNotation& f, TypeNetCommande,
    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, false, FXi, e);
  f.IdentPeriodeNotation =
      ResoudreReferenceNumero(TableKC<TXiPeriodeNotation>(FBaseXiKC), a.NumeroPeriodeNotation, false, FXi, e);
  f.DateDebut = a.DateDebut;
  f.DateFin = a.DateFin;
  f.EstCloture = a.EstCloture;
  f.EstClotureAuto = a.EstClotureAuto;
  f.DatePublicationReleve = a.DatePublicationReleve;
  f.DatePublicationBulletin = a.DatePublicationBulletin;
  // Both sides hold the same fixed-point form, so no precision is lost here; the conversion to a
  // real happens only for SQL.
  f.Coefficient = a.Coefficient;
  // Stores the mode's ordinal, so inserting a mode in the middle of TypeArrondi would change the
  // meaning of records already saved.
  f.Arrondi = static_cast<uint8_t>(a.Arrondi);
  return e;
}

bool TNetRelationRessourcePeriodeNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                                TStructureTable& s) {
  // Without kc:: the lookup would stop at this member, whose parameters do not fit the call.
  return kc::DeclarerStructureSQL(kSQLRelationRessourcePeriodeNotation, structures, s);
}

void TNetRelationRessourcePeriodeNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass this table's record, since a void pointer carries no type to check.
  const auto& f = *static_cast<const TypeNetRelationRessourcePeriodeNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTPERIODENOTATION", f.IdentPeriodeNotation);
  RemplirColonne(s, "DATEDEBUT", f.DateDebut);
  RemplirColonne(s, "DATEFIN", f.DateFin);
  RemplirColonne(s, "ESTCLOTURE", f.EstCloture);
  RemplirColonne(s, "ESTCLOTUREAUTO", f.EstClotureAuto);
  RemplirColonne(s, "DATEPUBLICATIONRELEVE", f.DatePublicationReleve);
  RemplirColonne(s, "DATEPUBLICATIONBULLETIN", f.DatePublicationBulletin);
  RemplirColonne(s, "COEFFICIENT", DecimalEnReel(f.Coefficient));
  // Gives an empty text for a byte with no label, where the reading above would refuse the
  // article.
  RemplirColonne(s, "ARRONDI", TexteArrondi(f.Arrondi));
}

TDeclarationTable TInstanciateurRelationRessourcePeriodeNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONRESSOURCEPERIODENOTATION";
  // typeid objects have static lifetime, so the declaration can be returned by value with this
  // pointer still valid.
  d.ClasseXi = &typeid(TXiRelationRessourcePeriodeNotation);
  d.Courant = FabriqueNetXi<TNetRelationRessourcePeriodeNotation>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
