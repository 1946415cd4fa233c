// "RELATIONPERIODENOTATIONSERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {
// Column names must match those used in RemplirStructureSQL. Coefficients are doubles and
// roundings are texts here, although the record holds them as fixed-point integers and bytes, so
// the filling code converts them.
const TDescriptionSQL kSQLRelationPeriodeNotationServiceNotation{"KAL_REL_PERIODENOTATIONSERVICENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTSERVICENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPERIODENOTATION", TypeColonneSQL::Reference},
                            {"PERIODEACTIVE", TypeColonneSQL::Boolean},
                            {"MOYENNESOUSMATIERE", TypeColonneSQL::Boolean},
                            {"AVECBONUS", TypeColonneSQL::Boolean},
                            {"COEFFSERVICE", TypeColonneSQL::Double},
                            {"COEFFNOTEBASSE", TypeColonneSQL::Double},
                            {"COEFFNOTEHAUTE", TypeColonneSQL::Double},
                            {"ARRONDI", TypeColonneSQL::Chaine, 50},
                            {"ARRONDIMOYCLASSE", TypeColonneSQL::Chaine, 50}},
                           "PK_KAL_REL_PERIODESERVICENOTE",
                           {{"FK_REL_PERIODESERVICESERVICE", "IDENTSERVICENOTATION", "TXiServiceNotation"},
                            {"FK_REL_PERIODESERVICEPERIODE", "IDENTPERIODENOTATION", "TXiPeriodeNotation"}},
                           {}};

// Both readers: the current record and the older one without its dropped
// flag hold the same values.
template <class F>
Intf<IResultat> LireRelation(TBaseXiKC* base, TXiClientServeur_* xi, const F& f,
                             TypeRelationPeriodeNotationServiceNotation& a) {
  // Shared by the reference lookups below and returned at the end. It does not carry rounding
  // errors, which leave by exception.
  Intf<IResultat> e;
  auto* periodes = TableKC<TXiPeriodeNotation>(base);
  a.Ident = f.Ident;
  // The true argument makes the service mandatory, while the period below is resolved with false
  // and may be absent.
  a.NumeroServiceNotation = ResoudreReference(TableKC<TXiServiceNotation>(base), f.IdentServiceNotation, true, xi, e);
  a.NumeroPeriodeNotation = ResoudreReference(periodes, f.IdentPeriodeNotation, false, xi, e);
  // The calendar is not in the record: it comes from the period number resolved just before, so
  // these two lines must stay in this order. A missing period table gives 0.
  a.NumeroCalendrierNotation = periodes ? periodes->GetNumeroCalendrierNotation(a.NumeroPeriodeNotation) : 0;
  a.PeriodeActive = f.PeriodeActive;
  a.MoyenneParSousMatiere = f.MoyenneParSousMatiere;
  a.AvecBonus = f.AvecBonus;
  a.CoefficientService = f.CoefficientService;
  a.CoefficientNoteBasse = f.CoefficientNoteBasse;
  a.CoefficientNoteHaute = f.CoefficientNoteHaute;
  // The roundings come last, so when one is refused the other fields of the article have already
  // been overwritten; the caller must not use the article after the exception.
  a.Arrondi = ArrondiStockeLu(f.Arrondi, "Arrondi");
  a.ArrondiMoyClasseGroupe = ArrondiStockeLu(f.ArrondiMoyClasseGroupe, "ArrondiMoyClasseGroupe");
  return e;
}
}  // namespace

// Turns a stored byte into a mode, or throws. The other per-period tables call it too, passing the
// field name that appears in the message; champ must not be null, since a std::string is built
// from it. If 200 is not a valid mode, reading it for "Arrondi" gives "Valeur inconnue du champ
// Arrondi : 200".
TypeArrondi ArrondiStockeLu(uint8_t stocke, const char* champ) {
  const auto arrondi = static_cast<TypeArrondi>(stocke);
  if (!EstArrondiValide(arrondi))
    throw EExceptionDeserialisationArticle(
        Format("Valeur inconnue du champ %s : %d", {std::string(champ), static_cast<int64_t>(stocke)}));
  return arrondi;
}

// Unlike ArrondiStockeLu this does not throw: the text starts empty and stays so when
// LibelleArrondi supplies no label, so an SQL export is not stopped by an unknown byte.
std::string TexteArrondi(uint8_t stocke) {
  std::string texte;
  LibelleArrondi(stocke, texte);
  return texte;
}

Intf<IResultat> TNetRelationPeriodeNotationServiceNotation::EnregistrementVersArticle(
    const TypeNetRelationPeriodeNotationServiceNotation& f, TypeRelationPeriodeNotationServiceNotation& a,
    TypeNetCommande) {
  return LireRelation(FBaseXiKC, FXi, f, a);
}

// Works through the same template because the older record uses the same names for the shared
// fields. UniquementNotesSupA10 is not read there, so its value is lost once the article is saved
// in the current form. A field renamed in one record must be renamed in the other.
Intf<IResultat> TNetRelationPeriodeNotationServiceNotationAvant12_0_0::EnregistrementVersArticle(
    const TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0& f, TypeRelationPeriodeNotationServiceNotation& a,
    TypeNetCommande) {
  return LireRelation(FBaseXiKC, FXi, f, a);
}

// Writes the current form only. The calendar number is left out, as reading derives it again from
// the period.
Intf<IResultat> TNetRelationPeriodeNotationServiceNotation::ArticleVersEnregistrement(
    const TypeRelationPeriodeNotationServiceNotation& a, TypeNetRelationPeriodeNotationServiceNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotation =
      ResoudreReferenceNumero(TableKC<TXiServiceNotation>(FBaseXiKC), a.NumeroServiceNotation, true, FXi, e);
  f.IdentPeriodeNotation =
      ResoudreReferenceNumero(TableKC<TXiPeriodeNotation>(FBaseXiKC), a.NumeroPeriodeNotation, false, FXi, e);
  f.PeriodeActive = a.PeriodeActive;
  f.MoyenneParSousMatiere = a.MoyenneParSousMatiere;
  f.AvecBonus = a.AvecBonus;
  // Coefficients stay in fixed point in both directions, so a save and reload does not round them;
  // only the SQL row holds them as reals.
  f.CoefficientService = a.CoefficientService;
  f.CoefficientNoteBasse = a.CoefficientNoteBasse;
  f.CoefficientNoteHaute = a.CoefficientNoteHaute;
  // Narrowed to the ordinal byte that ArrondiStockeLu will check on the next reading, so the order
  // of the modes in TypeArrondi is part of the file format.
  f.Arrondi = static_cast<uint8_t>(a.Arrondi);
  f.ArrondiMoyClasseGroupe = static_cast<uint8_t>(a.ArrondiMoyClasseGroupe);
  return e;
}

bool TNetRelationPeriodeNotationServiceNotation::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationPeriodeNotationServiceNotation, structures, s);
}

void TNetRelationPeriodeNotationServiceNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Unchecked cast: the record must be the current type. The older one has an extra flag before
  // the coefficients, so its later fields would be read from the wrong places.
  const auto& f = *static_cast<const TypeNetRelationPeriodeNotationServiceNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSERVICENOTATION", f.IdentServiceNotation);
  RemplirColonne(s, "IDENTPERIODENOTATION", f.IdentPeriodeNotation);
  RemplirColonne(s, "PERIODEACTIVE", f.PeriodeActive);
  RemplirColonne(s, "MOYENNESOUSMATIERE", f.MoyenneParSousMatiere);
  RemplirColonne(s, "AVECBONUS", f.AvecBonus);
  // The record holds a scaled integer; DecimalEnReel gives the real value that the Double column
  // expects.
  RemplirColonne(s, "COEFFSERVICE", DecimalEnReel(f.CoefficientService));
  RemplirColonne(s, "COEFFNOTEBASSE", DecimalEnReel(f.CoefficientNoteBasse));
  RemplirColonne(s, "COEFFNOTEHAUTE", DecimalEnReel(f.CoefficientNoteHaute));
  RemplirColonne(s, "ARRONDI", TexteArrondi(f.Arrondi));
  RemplirColonne(s, "ARRONDIMOYCLASSE", TexteArrondi(f.ArrondiMoyClasseGroupe));
}

TDeclarationTable TInstanciateurRelationPeriodeNotationServiceNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONPERIODENOTATIONSERVICENOTATION";
  d.ClasseXi = &typeid(TXiRelationPeriodeNotationServiceNotation);
  d.Courant = FabriqueNetXi<TNetRelationPeriodeNotationServiceNotation>();
  // The version is an upper bound, not included: a file at 11.5 is read with the older class, one
  // at 12.0.0 with the current class. Reading a file with the wrong record would misplace the
  // fields after AvecBonus.
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRelationPeriodeNotationServiceNotationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
