// "RESSOURCECURSUS".
#include "netbase/tables/NetTableKC_RessourceCursus.h"

namespace kc {

namespace {
// The column names must match those passed to RemplirColonne in RemplirStructureSQL below.
// IDENTPERIODE is the one column without the trailing true, in line with the converters, which
// pass false for the period and true for the resource and the curriculum.
const TDescriptionSQL kSQLRessourceCursus{"KAL_RESSOURCECURSUS",
                                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                           {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                                           {"IDENTCURSUS", TypeColonneSQL::Reference, 0, true},
                                           {"IDENTPERIODE", TypeColonneSQL::Reference}},
                                          "PK_KAL_RESSOURCECURSUS",
                                          {{"FK_RESSOURCECURSUSRESS", "IDENTRESSOURCE", "TXiRessource"},
                                           {"FK_RESSOURCECURSUSCURS", "IDENTCURSUS", "TXiCursus"},
                                           {"FK_RESSOURCECURSUSCALEN", "IDENTPERIODE", "TXiPeriode"}},
                                          {{"IX_KAL_RESSOURCECURSUS", {"IDENTRESSOURCE", "IDENTCURSUS", "IDENTPERIODE"}, true}}};
}  // namespace

// The record names its resource, curriculum and period by ident, the article by table number, so
// the three references go through a lookup in the tables of FBaseXiKC. The lookups share e and
// none stops the method: after a failed resource the curriculum and the period are still resolved,
// and the caller judges the article by the returned result.
Intf<IResultat> TNetRessourceCursus::EnregistrementVersArticle(const TypeNetRessourceCursus& f,
                                                               TypeRessourceCursus& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroCursus = ResoudreReference(TableKC<TXiCursus>(FBaseXiKC), f.IdentCursus, true, FXi, e);
  // Passed false, unlike the two above, because an ident of 0 is legitimate here and stands for
  // the whole year.
  a.NumeroPeriode = ResoudreReference(TableKC<TXiPeriode>(FBaseXiKC), f.IdentPeriodeCalendrier, false, FXi, e);
  return e;
}

// Inverse of the conversion above: table numbers become idents again, with the same choice of true
// and false, so that an article without a period is written back with ident 0.
Intf<IResultat> TNetRessourceCursus::ArticleVersEnregistrement(const TypeRessourceCursus& a,
                                                               TypeNetRessourceCursus& f, TypeNetCommande,
                                                               uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentCursus = ResoudreReferenceNumero(TableKC<TXiCursus>(FBaseXiKC), a.NumeroCursus, true, FXi, e);
  f.IdentPeriodeCalendrier = ResoudreReferenceNumero(TableKC<TXiPeriode>(FBaseXiKC), a.NumeroPeriode, false, FXi, e);
  return e;
}

bool TNetRessourceCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  // The kc:: prefix is required: unqualified, the name would find this two-parameter member, which
  // hides the namespace function, and the call would not compile.
  return kc::DeclarerStructureSQL(kSQLRessourceCursus, structures, s);
}

void TNetRessourceCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer arrives untyped and the cast checks nothing, so the caller must pass a
  // TypeNetRessourceCursus, not the record of an older version.
  const auto& f = *static_cast<const TypeNetRessourceCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTCURSUS", f.IdentCursus);
  RemplirColonne(s, "IDENTPERIODE", f.IdentPeriodeCalendrier);
}

Intf<IResultat> TNetRessourceCursusAvant11_0_0::EnregistrementVersArticle(const TypeNetRessourceCursusAvant11_0_0& f,
                                                                          TypeRessourceCursus& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroCursus = ResoudreReference(TableKC<TXiCursus>(FBaseXiKC), f.IdentCursus, true, FXi, e);
  // Set before the test so that rank 0, an unresolved calendar or an absent period table leaves a
  // defined 0.
  a.NumeroPeriode = 0;
  // The calendar is looked up just for a non-zero rank; with rank 0 its ident is ignored and
  // cannot add an error to e. For example, calendar ident 7 with rank 3 first becomes the
  // calendar's number, then the number of its third-ranked period.
  if (f.PeriodeCalendrier != 0) {
    const uint32_t calendrier = ResoudreReference(TableKC<TXiCalendrier>(FBaseXiKC), f.IdentCalendrier, true, FXi, e);
    // A period of no calendar is never taken for one of an unknown calendar.
    auto* periodes = TableKC<TXiPeriode>(FBaseXiKC);
    if (calendrier != 0 && periodes)
      a.NumeroPeriode = periodes->GetPeriodeParOrdre(calendrier, f.PeriodeCalendrier);
  }
  return e;
}

TDeclarationTable TInstanciateurRessourceCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "RESSOURCECURSUS";
  d.ClasseXi = &typeid(TXiRessourceCursus);
  d.Courant = FabriqueNetXi<TNetRessourceCursus>();
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetRessourceCursusAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
