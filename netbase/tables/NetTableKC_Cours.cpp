// "COURS".
#include "netbase/tables/NetTableKC_Cours.h"

#include "model/ParametresTemps.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_MemoCours.h"

namespace kc {

namespace {

// Reads and writes the courses, exports them as SQL rows and moves them to another week grid when
// the base is being converted. Each reader first determines the state, then goes through the
// shared LireCours, which copies the fields, resolves the references and ends with the grid
// conversion; the reader then adds the weightings and, for older files, the memo. One result
// object passes through all the resolutions of a course, so problems with several references end
// up in the same place. During a conversion the course itself comes out unplaced, and its
// converted position goes to the conversion manager under the course's ident.
const TDescriptionSQL kSQLCours{
    "KAL_COURS",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"PARENTECOURS", TypeColonneSQL::Chaine, 50},
     {"ETAT", TypeColonneSQL::Chaine, 50},
     {"DOMAINECOURS", TypeColonneSQL::Domaine},
     {"DOMAINEPOTENTIEL", TypeColonneSQL::Domaine},
     {"COURSMOBILE", TypeColonneSQL::Boolean},
     {"COMPACTABILITE", TypeColonneSQL::Chaine, 255},
     {"FRACTIONNEMENT", TypeColonneSQL::Chaine, 50},
     {"PLACE", TypeColonneSQL::Integer},
     {"DUREE", TypeColonneSQL::Integer},
     {"NOMBRESEMAINES", TypeColonneSQL::Integer},
     {"IDENTMATIERE", TypeColonneSQL::Reference, 0, true},
     {"IDENTPONDERATIONAVANTAPPORT", TypeColonneSQL::Reference, 0, true},
     {"IDENTPONDERATIONAPRESAPPORT", TypeColonneSQL::Reference, 0, true},
     {"IDENTPONDERATIONT2", TypeColonneSQL::Reference, 0, true},
     {"IDENTTYPOLOGIE", TypeColonneSQL::Reference, 0, true},
     {"IDENTREGROUPEMENT", TypeColonneSQL::Reference},
     {"RAISONECHEC", TypeColonneSQL::Chaine, 50},
     {"COULEUR", TypeColonneSQL::Couleur},
     {"PROTECTION", TypeColonneSQL::Chaine, 50},
     {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference},
     {"MEMO", TypeColonneSQL::Chaine, 255},
     {"EFFECTIFCOURS", TypeColonneSQL::Cardinal},
     {"GENRECREATEUR", TypeColonneSQL::Chaine, 50},
     {"IDENTDERNIERMODIFIANT", TypeColonneSQL::Reference},
     {"GENREDERNIERMODIFIANT", TypeColonneSQL::Chaine, 50},
     {"IDENTCREATEUR", TypeColonneSQL::Reference},
     {"DATEMODIF", TypeColonneSQL::Date},
     {"DERNIEREMODIF", TypeColonneSQL::Cardinal},
     {"IDENTSITE", TypeColonneSQL::Reference},
     {"STATUSEXPORTATIONCARNELIS", TypeColonneSQL::Chaine, 50},
     {"RESPECTERPAUSES", TypeColonneSQL::Boolean},
     {"APPELOBLIG", TypeColonneSQL::Boolean}},
    "PK_KAL_COURS",
    {{"FK_COURSMATIERE", "IDENTMATIERE", "TXiMatiere"},
     {"FK_COURSPONDERATIONAVANTAPPORT", "IDENTPONDERATIONAVANTAPPORT", "TXiPonderation"},
     {"FK_COURSPONDERATIONAPRESAPPORT", "IDENTPONDERATIONAPRESAPPORT", "TXiPonderation"},
     {"FK_COURSPONDERATIONT2", "IDENTPONDERATIONT2", "TXiPonderation"},
     {"FK_COURSTYPOLOGIE", "IDENTTYPOLOGIE", "TXiTypologieCours"},
     {"FK_COURSREGROUPEMENT", "IDENTREGROUPEMENT", "TXiRegroupementCours"},
     {"FK_COURSSITE", "IDENTSITE", "TXiSite"},
     {"FK_COURSPROPRIETAIRE", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
    {}};

template <class T>
T* Table(TBaseXi* base) {
  return base ? base->GetTableFromType<T>() : nullptr;
}

// Only these states make ConvertirGrilleHoraire translate a place into a day and a position. In
// the others the place is kept as read, apart from the old "not placed" number.
bool EstPlace(TypeEtatCours etat) {
  return etat == TypeEtatCours::Impose || etat == TypeEtatCours::TjsPose || etat == TypeEtatCours::Pose;
}

}  // namespace

// The default branch takes _NonPlacable and any byte beyond the enumeration: 4 and 200 both give
// NonPlacable. TjsPose has no older counterpart and so does not come out of this conversion.
TypeEtatCours EtatCoursDepuis(TypeEtatCoursAvant_10_0_0 etat) {
  switch (etat) {
    case TypeEtatCoursAvant_10_0_0::_EnEchec: return TypeEtatCours::EnEchec;
    case TypeEtatCoursAvant_10_0_0::_Impose: return TypeEtatCours::Impose;
    case TypeEtatCoursAvant_10_0_0::_Pose: return TypeEtatCours::Pose;
    case TypeEtatCoursAvant_10_0_0::_APoser: return TypeEtatCours::APoser;
    default: return TypeEtatCours::NonPlacable;
  }
}

// The older enumeration has uint8_t as its fixed underlying type, so casting any stored byte is
// well defined, even one that names no state.
TypeEtatCours EtatCoursDepuis(uint8_t etat) { return EtatCoursDepuis(static_cast<TypeEtatCoursAvant_10_0_0>(etat)); }

// --- reading shared by the readers

template <class F, class Base>
uint32_t TNetCours_Base<F, Base>::Ponderation(uint32_t ident, Intf<IResultat>& e) {
  // The table's initial weighting is the fallback for an ident that cannot be resolved; without a
  // table the fallback is 0.
  auto* ponderations = Table<TXiPonderation>(this->FBaseXiKC);
  return ResoudreReference(ponderations, ident, true, this->FXi, e, true,
                           ponderations ? ponderations->GetPonderationInitiale() : 0);
}

template <class F, class Base>
Intf<IResultat> TNetCours_Base<F, Base>::LireCours(const F& f, TypeCours& a, TypeEtatCours etat) {
  TBaseXi* base = this->FBaseXiKC;
  Intf<IResultat> e;
  // The copy of like-named fields below would overwrite the article's reason with the file's, so
  // it is set aside first and put back afterwards.
  const TypeRaisonEchec raison = a.RaisonEchec;
  CopierChampsHomonymes(f, a);
  a.RaisonEchec = raison;  // never read
  // Set after the copy, so that the state worked out by the reader prevails: the oldest records
  // hold a raw byte with other numbering.
  a.Etat = etat;
  a.NumeroMatiere = ResoudreReference(Table<TXiMatiere>(base), f.IdentMatiere, true, this->FXi, e, true, 0);
  a.NumeroPonderationT2 = Ponderation(f.IdentPonderationT2, e);
  auto* typologies = Table<TXiTypologieCours>(base);
  a.NumeroTypologie = ResoudreReference(typologies, f.IdentTypologie, false, this->FXi, e, true,
                                        typologies ? typologies->GetTypologieAucun() : 0);
  a.NumeroRegroupement =
      ResoudreReference(Table<TXiRegroupementCours>(base), f.IdentRegroupement, false, this->FXi, e, true, 0);
  a.Proprietaire = ResoudreReference(Table<TXiCopieUtilisateur>(base), f.IdentProprietaire, true, this->FXi, e, true, 0);
  // A modifier is a kind and an ident together, since the kind is needed to interpret the ident.
  a.Createur = ModifiantDepuisFichier(base, f.GenreCreateur, f.IdentCreateur, this->FXi, e);
  a.DernierModifiant = ModifiantDepuisFichier(base, f.GenreDernierModifiant, f.IdentDernierModifiant, this->FXi, e);
  a.NumeroSite = ResoudreReference(Table<TXiSite>(base), f.IdentSite, false, this->FXi, e);
  a.Persistance = TypePersistance::epBase;
  a.NumeroCoursCopie = 0;
  // This comes last because it works on the state, place, duration and domain set above, and
  // replaces the first two.
  ConvertirGrilleHoraire(a);
  return e;
}

template <class F, class Base>
void TNetCours_Base<F, Base>::ConvertirGrilleHoraire(TypeCours& a) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(this->FBaseXiKC);
  auto* cours = static_cast<TXiCours*>(this->FXi);
  TParametresTemps* temps = cours ? cours->FTemps : nullptr;
  // Without a manager or time parameters the course keeps the place, duration and state it was
  // read with.
  if (!g || !temps) return;
  // Kept before the changes below, because the manager must receive the state read from the file
  // and not the one the course ends up with.
  const TypeEtatCours etatLu = a.Etat;
  const int32_t h = temps->GetPlacesParHeure();
  const int32_t p = temps->GetPlacesParJour();
  const int32_t nonPlace = temps->GetNombrePlacesGrille();
  const int32_t p0 = g->FPlacesParJourAConvertir;
  const int32_t h0 = g->FPlacesParHeureAConvertir;
  // An old grid without places per day or per hour converts nothing: its
  // courses are placed again.
  if (h0 > 0) a.Duree = h * a.Duree / h0;
  // Integer division can round a short course down to nothing: 1 place at 2 per hour becomes 1 * 1
  // / 2 = 0 at 1 per hour. The duration is therefore at least 1 here, and at most one day.
  if (a.Duree == 0) a.Duree = 1;
  if (a.Duree > p) a.Duree = p;
  // "Not placed" is written as the grid's number of places, which depends on the grid: 5 days of 8
  // places give 40 in the old one. It has to be recognised before any day is computed, since 40 /
  // 8 would be a sixth day.
  const int32_t ancienNonPlace = g->FJoursOuvresAConvertir.Count() * p0;
  if (EstPlace(a.Etat)) {
    if (a.Place == ancienNonPlace) {
      if (a.ParenteCours == TypeParenteCours::CoursPere) a.Place = nonPlace;
    } else {
      bool converti = false;
      // Both old sizes are divisors below, and a negative place would give a negative remainder,
      // hence a position outside the day.
      if (p0 > 0 && h0 > 0 && a.Place >= 0) {
        // The old grid counts only its own open days, so the index in it is turned into a day
        // number common to both grids, then checked against the new open days.
        const int jour = g->FJoursOuvresAConvertir.IJourDansLaGrilleEnIJourKC(a.Place / p0);
        TJoursOuvres* jours = temps->GetJoursOuvres();
        if (jours->EstUnJourOuvre(jour)) {
          // Going from 8 places a day at 1 per hour to 16 at 2 per hour, place 19 is day index 2,
          // remainder 3, so position 2 * 3 / 1 = 6. If the day has index 2 in the new grid too,
          // the new place is 16 * 2 + 6 = 38.
          const int32_t position = h * (a.Place % p0) / h0;
          // The last place occupied must still belong to the same day. With 16 places a day, a
          // course of 4 fits at position 12 (last place 15) but not at 13.
          if (a.Duree + position - 1 < p) {
            a.Place = p * jours->IJourKCEnIJourDansLaGrille(jour, 1) + position;
            converti = true;
          }
        }
      }
      if (!converti) {
        // The day is closed in the new grid, the course overruns the day, or the old sizes are
        // unusable. A mobile course other than a CoursPere also gets a default domain, as its old
        // one went with the lost place.
        if (a.CoursMobile && a.ParenteCours != TypeParenteCours::CoursPere) a.DomaineCours = TypeDomaine();
        a.Place = nonPlace;
        a.Etat = TypeEtatCours::EnEchec;
      }
    }
  } else if (a.Place == ancienNonPlace) {
    a.Place = nonPlace;
  }
  // This must precede the two assignments below, which erase the converted place. The manager gets
  // the new place, the state read and the domain, filed under the ident.
  g->SetInfosDeReplacement(a.Ident, TypeInfosPositionCours{a.Place, etatLu, a.DomaineCours});
  a.Place = nonPlace;
  a.Etat = TypeEtatCours::APoser;
}

// --- current reader

Intf<IResultat> TNetCours::EnregistrementVersArticle(const TypeNetCours& f, TypeCours& a, TypeNetCommande) {
  Intf<IResultat> e = LireCours(f, a, f.Etat);
  // LireCours leaves these two alone because only the current record has separate idents for them;
  // older records resolve a single one.
  a.NumeroPonderationAvantApport = Ponderation(f.IdentPonderationAvantApport, e);
  a.NumeroPonderationApresApport = Ponderation(f.IdentPonderationApresApport, e);
  return e;
}

Intf<IResultat> TNetCours::ArticleVersEnregistrement(const TypeCours& a, TypeNetCours& f, TypeNetCommande,
                                                     uint32_t) {
  // Thrown before the record is touched, so a local course leaves `f` unchanged.
  if (a.Persistance == TypePersistance::epLocale) throw EExceptionSerialisationArticle("Cours local");
  TBaseXi* base = FBaseXiKC;
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  // These two follow the copy of like-named fields, which could otherwise carry the article's own
  // reason into the file. The memo now travels as text in the record, so its ident stays 0.
  f.RaisonEchec = TypeRaisonEchec::Indetermine;
  f.IdentMemo = 0;
  auto* ponderations = Table<TXiPonderation>(base);
  f.IdentMatiere = ResoudreReferenceNumero(Table<TXiMatiere>(base), a.NumeroMatiere, true, FXi, e);
  f.IdentPonderationAvantApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationAvantApport, true, FXi, e);
  f.IdentPonderationApresApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationApresApport, true, FXi, e);
  f.IdentPonderationT2 = ResoudreReferenceNumero(ponderations, a.NumeroPonderationT2, true, FXi, e);
  f.IdentTypologie = ResoudreReferenceNumero(Table<TXiTypologieCours>(base), a.NumeroTypologie, false, FXi, e);
  f.IdentRegroupement = ResoudreReferenceNumero(Table<TXiRegroupementCours>(base), a.NumeroRegroupement, false, FXi, e);
  f.IdentProprietaire = ResoudreReferenceNumero(Table<TXiCopieUtilisateur>(base), a.Proprietaire, false, FXi, e);
  f.GenreCreateur = a.Createur.Genre;
  f.IdentCreateur = IdentModifiant(base, a.Createur, FXi, e);
  f.GenreDernierModifiant = a.DernierModifiant.Genre;
  f.IdentDernierModifiant = IdentModifiant(base, a.DernierModifiant, FXi, e);
  f.IdentSite = ResoudreReferenceNumero(Table<TXiSite>(base), a.NumeroSite, false, FXi, e);
  return e;
}

bool TNetCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCours, structures, s);
}

void TNetCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The record must be a TypeNetCours, as the cast checks nothing. Column names have to match
  // those of kSQLCours, and enumerated values are exported as text rather than numbers.
  const auto& f = *static_cast<const TypeNetCours*>(enregistrement);
  std::string etat;
  EtatCoursEnTexte(f.Etat, etat);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "PARENTECOURS", NomValeur(f.ParenteCours));
  RemplirColonne(s, "ETAT", etat);
  RemplirColonne(s, "DOMAINECOURS", f.DomaineCours);
  RemplirColonne(s, "DOMAINEPOTENTIEL", f.DomainePotentiel);
  RemplirColonne(s, "COURSMOBILE", f.CoursMobile);
  RemplirColonne(s, "COMPACTABILITE", EnsembleCompactabiliteEnTexte(f.Compactabilite));
  RemplirColonne(s, "FRACTIONNEMENT", NomValeur(f.Fractionnement));
  RemplirColonne(s, "PLACE", f.Place);
  RemplirColonne(s, "DUREE", f.Duree);
  RemplirColonne(s, "NOMBRESEMAINES", f.NombreSemaines);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "IDENTPONDERATIONAVANTAPPORT", f.IdentPonderationAvantApport);
  RemplirColonne(s, "IDENTPONDERATIONAPRESAPPORT", f.IdentPonderationApresApport);
  RemplirColonne(s, "IDENTPONDERATIONT2", f.IdentPonderationT2);
  RemplirColonne(s, "IDENTTYPOLOGIE", f.IdentTypologie);
  RemplirColonne(s, "IDENTREGROUPEMENT", f.IdentRegroupement);
  RemplirColonne(s, "RAISONECHEC", NomValeur(f.RaisonEchec));
  RemplirColonne(s, "COULEUR", f.Couleur);
  RemplirColonne(s, "PROTECTION", NomValeur(f.Protection));
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
  RemplirColonne(s, "MEMO", f.Memo);
  RemplirColonne(s, "EFFECTIFCOURS", f.EffectifCours);
  RemplirColonne(s, "GENRECREATEUR", NomValeur(f.GenreCreateur));
  RemplirColonne(s, "IDENTDERNIERMODIFIANT", f.IdentDernierModifiant);
  RemplirColonne(s, "GENREDERNIERMODIFIANT", NomValeur(f.GenreDernierModifiant));
  RemplirColonne(s, "IDENTCREATEUR", f.IdentCreateur);
  RemplirColonne(s, "DATEMODIF", f.DateModif);
  RemplirColonne(s, "DERNIEREMODIF", f.DerniereModif);
  RemplirColonne(s, "IDENTSITE", f.IdentSite);
  RemplirColonne(s, "STATUSEXPORTATIONCARNELIS", NomValeur(f.StatusExportationCarnelis));
  RemplirColonne(s, "RESPECTERPAUSES", f.RespecterPauses);
  RemplirColonne(s, "APPELOBLIG", f.AppelOblig);
}

// --- older readers

template <class F>
Intf<IResultat> TNetCoursAvant12<F>::EnregistrementVersArticle(const F& f, TypeCours& a, TypeNetCommande) {
  TypeEtatCours etat;
  // Settled at compile time by the record's field type: only the layout older than 10.0.0 stores a
  // raw byte, which needs translating.
  if constexpr (std::is_same_v<decltype(f.Etat), uint8_t>)
    etat = EtatCoursDepuis(f.Etat);
  else
    etat = f.Etat;
  Intf<IResultat> e = this->LireCours(f, a, etat);
  a.NumeroPonderationAvantApport = this->Ponderation(f.IdentPonderation, e);
  // The single ident is resolved once and its number copied, so an unknown weighting goes through
  // the fallback only once.
  a.NumeroPonderationApresApport = a.NumeroPonderationAvantApport;
  // The older records have no memo text to copy over the article's, so any earlier text must be
  // cleared.
  a.Memo.clear();
  if (f.IdentMemo != 0) {
    if (TSuppressionTableMemoCoursAvant12_0_0* memos = MemosCoursAvant12(this->FBase))
      if (!memos->Chercher(f.IdentMemo, a.Memo)) memos->AjouterEnAttente(f.Ident, f.IdentMemo);
  }
  return e;
}

// The template's body is in this source file and the header only declares it, so the two layouts
// are instantiated here for other units to link with. A new older layout needs its own line.
template class TNetCoursAvant12<TypeNetCoursAvant12_0_0>;
template class TNetCoursAvant12<TypeNetCoursAvant10_0_0>;

TDeclarationTable TInstanciateurCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "COURS";
  d.ClasseXi = &typeid(TXiCours);
  d.Courant = FabriqueNetXi<TNetCours>();
  // Each version is an upper bound that is itself excluded: a 9.0.0 file uses the first reader, an
  // 11.0.0 file the second, and a 12.0.0 file the current one.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetCoursAvant10_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetCoursAvant12_0_0>(), nullptr}};
  return d;
}

}  // namespace kc
