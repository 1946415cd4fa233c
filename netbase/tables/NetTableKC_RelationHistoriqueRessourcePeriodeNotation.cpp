// "RELATIONHISTORIQUERESSOURCEPERIODENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriqueRessourcePeriodeNotation.h"

#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"

namespace kc {

// Reads the link in two stages: plain values and checked enums first, then the references, one of
// which depends on the genre already decoded.
Intf<IResultat> TNetRelationHistoriqueRessourcePeriodeNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriqueRessourcePeriodeNotation& f, TypeRelationHistoriqueRessourcePeriodeNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Checks the raw byte before it becomes an enum value. It is not given e, so a refused genre is
  // not reported through the returned result; the same holds for the rounding below.
  a.GenreRessourceHistorique = GenreTableHistoriqueLu(f.GenreRessourceHistorique);
  a.Coefficient = f.Coefficient;
  a.Arrondi = ArrondiStockeLu(f.Arrondi, "Arrondi");
  // Must come after the genre is set: the same Ident can name different rows in different tables,
  // and the genre tells which table is meant.
  a.NumeroRessource = RessourceHistoriqueLue(*this, FBaseXiKC, a.GenreRessourceHistorique, f.IdentRessource, e);
  // Here the period is required (true), unlike in the service and module-free links where a 0
  // period is accepted.
  PeriodeEtCalendrierLus(*this, FBaseXiKC, f.IdentPeriodeNotationHistorique, f.IdentCalendrierNotationHistorique,
                         true, a.NumeroPeriodeNotationHistorique, a.NumeroCalendrierNotationHistorique, e);
  return e;
}

// Writes the genre and rounding as single bytes, the form the read checks again, and resolves the
// resource under the article's own genre.
Intf<IResultat> TNetRelationHistoriqueRessourcePeriodeNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriqueRessourcePeriodeNotation& a, TypeNetRelationHistoriqueRessourcePeriodeNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.GenreRessourceHistorique = static_cast<uint8_t>(a.GenreRessourceHistorique);
  f.Coefficient = a.Coefficient;
  f.Arrondi = static_cast<uint8_t>(a.Arrondi);
  f.IdentRessource = RessourceHistoriqueEcrite(*this, FBaseXiKC, a.GenreRessourceHistorique, a.NumeroRessource, e);
  PeriodeEtCalendrierEcrits(*this, FBaseXiKC, a.NumeroPeriodeNotationHistorique,
                            a.NumeroCalendrierNotationHistorique, true, f.IdentPeriodeNotationHistorique,
                            f.IdentCalendrierNotationHistorique, e);
  return e;
}

}  // namespace kc
