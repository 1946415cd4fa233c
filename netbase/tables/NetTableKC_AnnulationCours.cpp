// "ANNULATIONCOURS".
#include "netbase/tables/NetTableKC_AnnulationCours.h"

#include <type_traits>

#include "model/ParametresTemps.h"
#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

namespace {

// Converts cancelled-course records between their file form, which points to other tables by
// ident, and the in-memory article, which points to them by number, and describes and fills the
// matching SQL table. One template reads the current layout and three older ones, choosing at
// compile time by which fields a record has. The current reader then adapts place and duration to
// a changed time grid. Writing and SQL filling exist for the current layout alone. The column
// names below must match those used when a row is filled.
const TDescriptionSQL kSQLAnnulationCours{"KAL_ANNULCOURSRESS",
                                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                           {"IDENTCOURS", TypeColonneSQL::Reference},
                                           {"DOMAINEANNULATION", TypeColonneSQL::Domaine},
                                           {"PLACE", TypeColonneSQL::Integer},
                                           {"DUREE", TypeColonneSQL::Integer},
                                           {"IDENTMATIERE", TypeColonneSQL::Reference, 0, true},
                                           {"IDENTTYPOLOGIE", TypeColonneSQL::Reference},
                                           {"IDENTSITE", TypeColonneSQL::Reference},
                                           {"IDENTPONDERATIONAVANTAPPORT", TypeColonneSQL::Reference},
                                           {"IDENTPONDERATIONAPRESAPPORT", TypeColonneSQL::Reference},
                                           {"IDENTPONDERATIONT2", TypeColonneSQL::Reference},
                                           {"IDENTMOTIF", TypeColonneSQL::Reference},
                                           {"DATEANNULATION", TypeColonneSQL::Date},
                                           {"GENREMODIFIANT", TypeColonneSQL::Chaine, 50},
                                           {"IDENTMODIFIANT", TypeColonneSQL::Reference}},
                                          "PK_KAL_ANNULCOURSRESS",
                                          {{"FK_ANNULATIONCOURS", "IDENTCOURS", "TXiCours"},
                                           {"FK_ANNULATIONMATIERE", "IDENTMATIERE", "TXiMatiere"},
                                           {"FK_ANNULATIONTYPOLOGIE", "IDENTTYPOLOGIE", "TXiTypologieCours"},
                                           {"FK_ANNULATIONSITE", "IDENTSITE", "TXiSite"},
                                           {"FK_ANNULPONDERATIONAVANTAPPORT", "IDENTPONDERATIONAVANTAPPORT", "TXiPonderation"},
                                           {"FK_ANNULPONDERATIONAPRESAPPORT", "IDENTPONDERATIONAPRESAPPORT", "TXiPonderation"},
                                           {"FK_ANNULATIONPONDERATIONT2", "IDENTPONDERATIONT2", "TXiPonderation"},
                                           {"FK_ANNULATIONMOTIF", "IDENTMOTIF", "TXiMotifAnnulation"}},
                                          {}};

}  // namespace

// Plain fields are copied first, then references are resolved one after another with the same
// result e, which is returned at the end. There is no early return, so a reference that fails to
// resolve does not stop the following ones from being tried.
template <class F>
Intf<IResultat> TNetAnnulationCours_Base<F>::EnregistrementVersArticle(const F& f, TypeAnnulationCours& a,
                                                                       TypeNetCommande) {
  // The this-> is needed because the base class depends on F, so its members are not found by
  // plain name.
  TBaseXi* base = this->FBaseXiKC;
  TXiClientServeur_* source = this->FXi;
  Intf<IResultat> e;
  auto* ponderations = TableKC<TXiPonderation>(base);
  a.Ident = f.Ident;
  a.DomaineAnnulation = f.DomaineAnnulation;
  a.Place = f.Place;
  a.Duree = f.Duree;
  a.DateAnnulation = f.DateAnnulation;
  // Must come before the modifier is resolved below, since the genre selects the table in which
  // its ident is looked up.
  a.Modifiant.Genre = GenreModifiantLu(f.GenreModifiant);
  a.NumeroCours = 0;
  // The requires test is settled at compile time: a record type without this field skips the
  // lookup, and the 0 set just above stays as the course number.
  if constexpr (requires { f.IdentCours; })
    a.NumeroCours = ResoudreReference(TableKC<TXiCours>(base), f.IdentCours, false, source, e);
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(base), f.IdentMatiere, true, source, e);
  a.NumeroTypologie = ResoudreReference(TableKC<TXiTypologieCours>(base), f.IdentTypologie, true, source, e);
  a.NumeroSite = ResoudreReference(TableKC<TXiSite>(base), f.IdentSite, false, source, e);
  // A record with a single weighting gives it to both sides: if its ident resolves to number 12,
  // before and after both hold 12. The ident is looked up once and the number copied, so the two
  // cannot differ.
  if constexpr (requires { f.IdentPonderation; }) {
    a.NumeroPonderationAvantApport = ResoudreReference(ponderations, f.IdentPonderation, false, source, e);
    a.NumeroPonderationApresApport = a.NumeroPonderationAvantApport;
  } else {
    a.NumeroPonderationAvantApport = ResoudreReference(ponderations, f.IdentPonderationAvantApport, false, source, e);
    a.NumeroPonderationApresApport = ResoudreReference(ponderations, f.IdentPonderationApresApport, false, source, e);
  }
  // A layout without this field takes the initial weighting from the table, or 0 when the base has
  // no weighting table.
  if constexpr (requires { f.IdentPonderationT2; })
    a.NumeroPonderationT2 = ResoudreReference(ponderations, f.IdentPonderationT2, false, source, e);
  else
    a.NumeroPonderationT2 = ponderations ? ponderations->GetPonderationInitiale() : 0;
  a.NumeroMotifAnnulation =
      ResoudreReference(TableKC<TXiMotifAnnulation>(base), f.IdentMotifAnnulation, false, source, e);
  a.Modifiant.Numero = ResoudreReference(TableDuModifiant(base, a.Modifiant.Genre), f.IdentModifiant, false, source, e);
  // Runs after Place and Duree are set, because the conversion rewrites both in the article. Older
  // layouts leave here with their stored place and duration.
  if constexpr (std::is_same_v<F, TypeNetAnnulationCours>) ConvertirGrilleHoraire(a);
  return e;
}

// Leaves the article untouched unless there are both a conversion manager and time parameters.
template <class F>
void TNetAnnulationCours_Base<F>::ConvertirGrilleHoraire(TypeAnnulationCours& a) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(this->FBaseXiKC);
  TParametresTemps* temps = this->FBaseXiKC ? this->FBaseXiKC->ParametresTemps() : nullptr;
  if (!g || !temps) return;
  const int32_t h0 = g->FPlacesParHeureAConvertir;
  // An old grid without places per hour converts nothing.
  if (h0 <= 0) return;
  // Rescales by new places per hour over old ones: 3 places at 2 per hour become 4 * 3 / 2 = 6 at
  // 4 per hour. Division drops the remainder, so 5 places at 6 per hour give 20 / 6 = 3. The
  // product is taken in 64 bits so that it cannot overflow before the division.
  a.Duree = static_cast<int32_t>(static_cast<int64_t>(temps->GetPlacesParHeure()) * a.Duree / h0);
  int32_t place = 0;
  // ConvertirPlace is given the duration already rescaled, so this line has to follow the previous
  // one. The local place counts only when the call returns true.
  a.Place = g->ConvertirPlace(a.Place, a.Duree, place) ? place : temps->GetNombrePlacesGrille();
}

// The template bodies live in this .cpp, so other units can link only to the layouts instantiated
// here. A new record layout needs its own line.
template class TNetAnnulationCours_Base<TypeNetAnnulationCours>;
template class TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant12_0_0>;
template class TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant11_0_0>;
template class TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant10_0_1>;

// The reverse of the reading conversion, with numbers turned back into idents and the same two
// references required. Place and duration go out as they stand, with no grid conversion, and the
// two weightings are resolved separately since they may differ.
Intf<IResultat> TNetAnnulationCours::ArticleVersEnregistrement(const TypeAnnulationCours& a, TypeNetAnnulationCours& f,
                                                               TypeNetCommande, uint32_t) {
  TBaseXi* base = FBaseXiKC;
  Intf<IResultat> e;
  auto* ponderations = TableKC<TXiPonderation>(base);
  f.Ident = a.Ident;
  f.IdentCours = ResoudreReferenceNumero(TableKC<TXiCours>(base), a.NumeroCours, false, FXi, e);
  f.DomaineAnnulation = a.DomaineAnnulation;
  f.Place = a.Place;
  f.Duree = a.Duree;
  f.IdentMatiere = ResoudreReferenceNumero(TableKC<TXiMatiere>(base), a.NumeroMatiere, true, FXi, e);
  f.IdentTypologie = ResoudreReferenceNumero(TableKC<TXiTypologieCours>(base), a.NumeroTypologie, true, FXi, e);
  f.IdentSite = ResoudreReferenceNumero(TableKC<TXiSite>(base), a.NumeroSite, false, FXi, e);
  f.IdentPonderationAvantApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationAvantApport, false, FXi, e);
  f.IdentPonderationApresApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationApresApport, false, FXi, e);
  f.IdentPonderationT2 = ResoudreReferenceNumero(ponderations, a.NumeroPonderationT2, false, FXi, e);
  f.IdentMotifAnnulation =
      ResoudreReferenceNumero(TableKC<TXiMotifAnnulation>(base), a.NumeroMotifAnnulation, false, FXi, e);
  f.DateAnnulation = a.DateAnnulation;
  f.GenreModifiant = static_cast<uint8_t>(a.Modifiant.Genre);
  // Looked up in the table of the article's own genre, the one written as a byte just above, so
  // that genre and ident stay a matching pair.
  f.IdentModifiant =
      ResoudreReferenceNumero(TableDuModifiant(base, a.Modifiant.Genre), a.Modifiant.Numero, false, FXi, e);
  return e;
}

bool TNetAnnulationCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  // The kc:: is needed: without it the name would find this method, which hides the namespace
  // function.
  return kc::DeclarerStructureSQL(kSQLAnnulationCours, structures, s);
}

// The untyped pointer must designate a TypeNetAnnulationCours, as the cast checks nothing.
void TNetAnnulationCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetAnnulationCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTCOURS", f.IdentCours);
  RemplirColonne(s, "DOMAINEANNULATION", f.DomaineAnnulation);
  RemplirColonne(s, "PLACE", f.Place);
  RemplirColonne(s, "DUREE", f.Duree);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "IDENTTYPOLOGIE", f.IdentTypologie);
  RemplirColonne(s, "IDENTSITE", f.IdentSite);
  RemplirColonne(s, "IDENTPONDERATIONAVANTAPPORT", f.IdentPonderationAvantApport);
  RemplirColonne(s, "IDENTPONDERATIONAPRESAPPORT", f.IdentPonderationApresApport);
  RemplirColonne(s, "IDENTPONDERATIONT2", f.IdentPonderationT2);
  RemplirColonne(s, "IDENTMOTIF", f.IdentMotifAnnulation);
  RemplirColonne(s, "DATEANNULATION", f.DateAnnulation);
  // The genre goes to SQL as its name, not its number, which is why the column is text.
  RemplirColonne(s, "GENREMODIFIANT", NomValeur(static_cast<TypeGenreModifiant>(f.GenreModifiant)));
  RemplirColonne(s, "IDENTMODIFIANT", f.IdentModifiant);
}

TDeclarationTable TInstanciateurAnnulationCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "ANNULATIONCOURS";
  d.ClasseXi = &typeid(TXiAnnulationCours);
  d.Courant = FabriqueNetXi<TNetAnnulationCours>();
  // Each version is the first one its reader no longer covers: a 10.0.5 file is past 10.0.1 but
  // before 11.0.0, so it belongs to the second reader. The entries run from oldest to newest.
  d.Anciens = {{TypeVersion{10, 0, 1}, FabriqueNetXi<TNetAnnulationCoursAvant10_0_1>(), nullptr},
               {TypeVersion{11, 0, 0}, FabriqueNetXi<TNetAnnulationCoursAvant11_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetAnnulationCoursAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return d;
}

}  // namespace kc
