// "APPORTCURSUS".
#include "netbase/tables/NetTableKC_ApportCursus.h"

#include "model/Duree.h"

namespace kc {

namespace {
// Converts the contribution of a course typology to a curriculum subject between file record and
// article, and describes and fills its SQL table. The current reader copies the quota as minutes.
// The older reader shares the same record type, lets the current one do the whole conversion, then
// replaces the quota by its value converted from hundredths of an hour.
const TDescriptionSQL kSQLApportCursus{"KAL_APPORTCURSUS",
                                       {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                        {"APPORT", TypeColonneSQL::Integer},
                                        {"IDENTMATIERECURSUS", TypeColonneSQL::Reference, 0, true},
                                        {"IDENTTYPE", TypeColonneSQL::Reference, 0, true}},
                                       "PK_KAL_APPORTCURSUS",
                                       {{"FK_APPORTCURSUSMATIERECURSUS", "IDENTMATIERECURSUS", "TXiMatiereCursus"},
                                        {"FK_APPORTCURSUSTYPE", "IDENTTYPE", "TXiTypologieCours"}},
                                       {{"IX_KAL_APPORTCURSUS", {"IDENTMATIERECURSUS", "IDENTTYPE"}, true}}};
}  // namespace

// Both references are looked up even if the first one fails, and e carries the outcome of the two.
Intf<IResultat> TNetApportCursus::EnregistrementVersArticle(const TypeNetApportCursus& f, TypeApportCursus& a,
                                                            TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroMatiereCursus = ResoudreReference(TableKC<TXiMatiereCursus>(FBaseXiKC), f.IdentMatiereCursus, true, FXi, e);
  // The two trailing arguments are what set this call apart from the subject's: they give the
  // typology a fallback of 0. The writing side passes the same pair, so a typology of 0 survives a
  // round trip.
  a.NumeroType = ResoudreReference(TableKC<TXiTypologieCours>(FBaseXiKC), f.IdentType, true, FXi, e, true, 0);
  a.QuotiteMatiere = f.QuotiteMatiere;
  return e;
}

// Writes the quota unchanged, in the article's minutes.
Intf<IResultat> TNetApportCursus::ArticleVersEnregistrement(const TypeApportCursus& a, TypeNetApportCursus& f,
                                                            TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentMatiereCursus =
      ResoudreReferenceNumero(TableKC<TXiMatiereCursus>(FBaseXiKC), a.NumeroMatiereCursus, true, FXi, e);
  f.IdentType = ResoudreReferenceNumero(TableKC<TXiTypologieCours>(FBaseXiKC), a.NumeroType, true, FXi, e, true, 0);
  f.QuotiteMatiere = a.QuotiteMatiere;
  return e;
}

bool TNetApportCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                            TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLApportCursus, structures, s);
}

void TNetApportCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetApportCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // The column is named APPORT while the field is QuotiteMatiere; the idents go in as stored in
  // the file record.
  RemplirColonne(s, "APPORT", f.QuotiteMatiere);
  RemplirColonne(s, "IDENTMATIERECURSUS", f.IdentMatiereCursus);
  RemplirColonne(s, "IDENTTYPE", f.IdentType);
}

// The base call is qualified, since a plain one would call this override again without end.
Intf<IResultat> TNetApportCursusAvant11_0_0::EnregistrementVersArticle(const TypeNetApportCursus& f,
                                                                       TypeApportCursus& a,
                                                                       TypeNetCommande commande) {
  Intf<IResultat> e = TNetApportCursus::EnregistrementVersArticle(f, a, commande);
  // Must follow the base call, which has just put the raw quota in the article. It starts again
  // from the record's value: 25 hundredths of an hour become 15 minutes.
  a.QuotiteMatiere = TCustomTime::CentihourToMinute(f.QuotiteMatiere);
  return e;
}

TDeclarationTable TInstanciateurApportCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "APPORTCURSUS";
  d.ClasseXi = &typeid(TXiApportCursus);
  d.Courant = FabriqueNetXi<TNetApportCursus>();
  // Files before 11.0.0 need their own reader for the unit alone, as the stored fields are the
  // same.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetApportCursusAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
