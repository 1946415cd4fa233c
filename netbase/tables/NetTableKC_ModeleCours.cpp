// "MODELECOURS".
#include "netbase/tables/NetTableKC_ModeleCours.h"

#include <algorithm>

namespace kc {

namespace {

// Columns are matched by name, not by position: DUREE stands last here although the record holds
// the duration right after the splitting kind. The three enumerations are text columns because
// RemplirStructureSQL writes the names of their values, not their numbers.
const TDescriptionSQL kSQLModeleCours{
    "KAL_MODELECOURS",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"NOM", TypeColonneSQL::Chaine, 255},
     {"IDENTPROPRIETAIREMODELE", TypeColonneSQL::Reference},
     {"COURSMOBILE", TypeColonneSQL::Boolean},
     {"FRACTIONNEMENT", TypeColonneSQL::Chaine, 50},
     {"IDENTTYPOLOGIE", TypeColonneSQL::Reference, 0, true},
     {"IDENTPONDERATIONAVANTAPPORT", TypeColonneSQL::Reference, 0, true},
     {"IDENTPONDERATIONAPRESAPPORT", TypeColonneSQL::Reference, 0, true},
     {"IDENTSITE", TypeColonneSQL::Reference},
     {"EFFECTIF", TypeColonneSQL::Cardinal},
     {"MEMO", TypeColonneSQL::Chaine, 255},
     {"PROTECTIONCOURS", TypeColonneSQL::Chaine, 50},
     {"ACCESLIMITEUTILPROFIL", TypeColonneSQL::Boolean},
     {"RESPECTDESPAUSES", TypeColonneSQL::Boolean},
     {"PRESENCEOBLIGATOIRE", TypeColonneSQL::Boolean},
     {"STATUSEXPORTATIONCARNELIS", TypeColonneSQL::Chaine, 50},
     {"INDISPOSPARDEFAUT", TypeColonneSQL::IntegerDynArray},
     {"VOEUPARDEFAUT", TypeColonneSQL::IntegerDynArray},
     {"DUREE", TypeColonneSQL::Integer}},
    "PK_KAL_MODELECOURS",
    {{"FK_MODELECOURSPONDAVANTAPPORT", "IDENTPONDERATIONAVANTAPPORT", "TXiPonderation"},
     {"FK_MODELECOURSPONDAPRESAPPORT", "IDENTPONDERATIONAPRESAPPORT", "TXiPonderation"},
     {"FK_MODELECOURSTYPOLOGIE", "IDENTTYPOLOGIE", "TXiTypologieCours"},
     {"FK_MODELECOURSSITE", "IDENTSITE", "TXiSite"},
     {"FK_MODELECOURSCOPIEUTILISATEUR", "IDENTPROPRIETAIREMODELE", "TXiCopieUtilisateur"}},
    {}};

// The references every reader resolves alike; `avant` and `apres` are the
// weightings' idents.
template <class F>
Intf<IResultat> LireReferences(TBaseXiKC* base, TXiClientServeur_* source, const F& f, uint32_t avant,
                               uint32_t apres, TypeModeleCours& a) {
  // One result is handed to all the lookups below and returned only at the end. A failed lookup
  // does not stop the function, so the remaining fields are still assigned and the caller must
  // look at the result before using the article.
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  // The flag after the ident says whether the reference is required: false here and for the site,
  // true for the typology and both weightings. ArticleVersEnregistrement uses the same flags, so
  // what can be read can also be written back.
  a.ProprietaireModele =
      ResoudreReference(TableKC<TXiCopieUtilisateur>(base), f.IdentProprietaireModele, false, source, e);
  a.CoursMobile = f.CoursMobile;
  a.Fractionnement = f.Fractionnement;
  a.NumeroTypologie = ResoudreReference(TableKC<TXiTypologieCours>(base), f.IdentTypologie, true, source, e);
  auto* ponderations = TableKC<TXiPonderation>(base);
  // The two idents come as parameters because the layouts differ: the current record has one for
  // each weighting, while the older ones pass their single ident twice.
  a.NumeroPonderationAvantApport = ResoudreReference(ponderations, avant, true, source, e);
  a.NumeroPonderationApresApport = ResoudreReference(ponderations, apres, true, source, e);
  a.NumeroSite = ResoudreReference(TableKC<TXiSite>(base), f.IdentSite, false, source, e);
  a.Effectif = f.Effectif;
  a.Memo = f.Memo;
  a.ProtectionCours = f.ProtectionCours;
  a.AccesLimiteUtilProfil = f.AccesLimiteUtilProfil;
  return e;
}

}  // namespace

// The stored count is bounded by the items really present, so a wrong count can't read past the
// array. With 5 items, a count of 3 gives the first 3, a count of 7 gives all 5 and a count of -1
// gives none. The comparison is made in 64 bits so that a negative count stays negative until it
// is clamped.
std::vector<int32_t> TypeEnsembleIntegerFichier::Items() const {
  const size_t n = static_cast<size_t>(std::clamp<int64_t>(FCount, 0, static_cast<int64_t>(FItems.size())));
  return std::vector<int32_t>(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(n));
}

// LireReferences fills what all the layouts share; the six fields set here are those that some
// older layout lacks or stores in another form. A new field common to every layout belongs in
// LireReferences, any other one here and in the older readers' defaults.
Intf<IResultat> TNetModeleCours::EnregistrementVersArticle(const TypeNetModeleCours& f, TypeModeleCours& a,
                                                           TypeNetCommande) {
  Intf<IResultat> e =
      LireReferences(FBaseXiKC, FXi, f, f.IdentPonderationAvantApport, f.IdentPonderationApresApport, a);
  a.Duree = f.Duree;
  a.RespectDesPauses = f.RespectDesPauses;
  a.PresenceObligatoire = f.PresenceObligatoire;
  a.StatutExportationCarnelis = f.StatutExportationCarnelis;
  a.IndispoParDefaut = f.IndispoParDefaut;
  a.VoeuParDefaut = f.VoeuParDefaut;
  return e;
}

// Mirror of the reader: references held by the article are turned back into idents, and every
// other field is copied. It writes the current layout only, so each field added to the record must
// be set here as well as in EnregistrementVersArticle.
Intf<IResultat> TNetModeleCours::ArticleVersEnregistrement(const TypeModeleCours& a, TypeNetModeleCours& f,
                                                           TypeNetCommande, uint32_t) {
  // As in LireReferences, the result gathers the outcome of all five lookups while the record goes
  // on being filled.
  Intf<IResultat> e;
  auto* ponderations = TableKC<TXiPonderation>(FBaseXiKC);
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.IdentProprietaireModele =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.ProprietaireModele, false, FXi, e);
  f.CoursMobile = a.CoursMobile;
  f.Fractionnement = a.Fractionnement;
  f.Duree = a.Duree;
  f.IdentTypologie = ResoudreReferenceNumero(TableKC<TXiTypologieCours>(FBaseXiKC), a.NumeroTypologie, true, FXi, e);
  // Each weighting is written on its own. An article read from an older file holds the same
  // weighting in both fields, so both idents come out equal.
  f.IdentPonderationAvantApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationAvantApport, true, FXi, e);
  f.IdentPonderationApresApport = ResoudreReferenceNumero(ponderations, a.NumeroPonderationApresApport, true, FXi, e);
  f.IdentSite = ResoudreReferenceNumero(TableKC<TXiSite>(FBaseXiKC), a.NumeroSite, false, FXi, e);
  f.Effectif = a.Effectif;
  f.Memo = a.Memo;
  f.ProtectionCours = a.ProtectionCours;
  f.AccesLimiteUtilProfil = a.AccesLimiteUtilProfil;
  f.RespectDesPauses = a.RespectDesPauses;
  f.PresenceObligatoire = a.PresenceObligatoire;
  f.StatutExportationCarnelis = a.StatutExportationCarnelis;
  f.IndispoParDefaut = a.IndispoParDefaut;  // fresh copies
  f.VoeuParDefaut = a.VoeuParDefaut;
  return e;
}

// One body serves the three older layouts. It relies on them using the same names for their common
// fields, and the parts that differ are chosen at compile time from F.
template <class F>
Intf<IResultat> TNetModeleCoursAncien<F>::EnregistrementVersArticle(const F& f, TypeModeleCours& a,
                                                                     TypeNetCommande) {
  // The single weighting stands for both: an ident of 7 in the file resolves to the same weighting
  // before and after.
  Intf<IResultat> e = LireReferences(this->FBaseXiKC, this->FXi, f, f.IdentPonderation, f.IdentPonderation, a);
  // Defaults are set first, whatever the layout, so an article that already held values keeps none
  // of them. The duration stays 0 in all three cases, since none of these records stores one.
  a.Duree = 0;
  a.RespectDesPauses = false;
  a.PresenceObligatoire = false;
  // Value-initialisation gives the status whose underlying value is 0.
  a.StatutExportationCarnelis = TypeStatusExportationCarnelis{};
  a.IndispoParDefaut.clear();
  a.VoeuParDefaut.clear();
  // Files from 10.0.0 hold the user's settings: kept.
  if constexpr (!std::is_same_v<F, TypeNetModeleCoursAvant10_0_0>) {
    // This block must stay under if constexpr: the record of files before 10.0.0 has none of these
    // members, and an ordinary if would not compile for it.
    a.RespectDesPauses = f.RespectDesPauses;
    a.PresenceObligatoire = f.PresenceObligatoire;
    a.StatutExportationCarnelis = f.StatutExportationCarnelis;
    if constexpr (std::is_same_v<F, TypeNetModeleCoursAvant11_0_0>) {
      // Only this layout wraps the places in counted sets; Items() drops whatever lies beyond the
      // count before the article gets them.
      a.IndispoParDefaut = f.IndispoParDefaut.Items();
      a.VoeuParDefaut = f.VoeuParDefaut.Items();
    } else {
      // Files from 11.0.0 already store plain arrays, so they are copied whole.
      a.IndispoParDefaut = f.IndispoParDefaut;
      a.VoeuParDefaut = f.VoeuParDefaut;
    }
  }
  return e;
}

// The template's body is in this source file, so other units can link only against the
// instantiations listed here. A further older layout needs its own line.
template class TNetModeleCoursAncien<TypeNetModeleCoursAvant12_0_0>;
template class TNetModeleCoursAncien<TypeNetModeleCoursAvant11_0_0>;
template class TNetModeleCoursAncien<TypeNetModeleCoursAvant10_0_0>;

bool TNetModeleCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLModeleCours, structures, s);
}

void TNetModeleCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass the current record type; nothing checks the cast, and the older layouts
  // place their fields differently.
  const auto& f = *static_cast<const TypeNetModeleCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "IDENTPROPRIETAIREMODELE", f.IdentProprietaireModele);
  RemplirColonne(s, "COURSMOBILE", f.CoursMobile);
  // NomValeur supplies the text for this column, as it does for the protection and the export
  // status.
  RemplirColonne(s, "FRACTIONNEMENT", NomValeur(f.Fractionnement));
  RemplirColonne(s, "IDENTTYPOLOGIE", f.IdentTypologie);
  RemplirColonne(s, "IDENTPONDERATIONAVANTAPPORT", f.IdentPonderationAvantApport);
  RemplirColonne(s, "IDENTPONDERATIONAPRESAPPORT", f.IdentPonderationApresApport);
  RemplirColonne(s, "IDENTSITE", f.IdentSite);
  RemplirColonne(s, "EFFECTIF", f.Effectif);
  RemplirColonne(s, "MEMO", f.Memo);
  RemplirColonne(s, "PROTECTIONCOURS", NomValeur(f.ProtectionCours));
  RemplirColonne(s, "ACCESLIMITEUTILPROFIL", f.AccesLimiteUtilProfil);
  RemplirColonne(s, "RESPECTDESPAUSES", f.RespectDesPauses);
  RemplirColonne(s, "PRESENCEOBLIGATOIRE", f.PresenceObligatoire);
  RemplirColonne(s, "STATUSEXPORTATIONCARNELIS", NomValeur(f.StatutExportationCarnelis));
  RemplirColonne(s, "INDISPOSPARDEFAUT", f.IndispoParDefaut);
  RemplirColonne(s, "VOEUPARDEFAUT", f.VoeuParDefaut);
  RemplirColonne(s, "DUREE", f.Duree);
}

TDeclarationTable TInstanciateurModeleCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "MODELECOURS";
  d.ClasseXi = &typeid(TXiModeleCours);
  d.Courant = FabriqueNetXi<TNetModeleCours>();
  // Each bound is the first version its reader no longer handles: a 9.0 file takes the first,
  // 10.0.0 the second, 11.0.0 the third, and 12.0.0 the current reader. A change of layout adds an
  // entry here and keeps the existing ones, so that older files still load.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetModeleCoursAvant10_0_0>(), nullptr},
               {TypeVersion{11, 0, 0}, FabriqueNetXi<TNetModeleCoursAvant11_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetModeleCoursAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 5, 0};
  return d;
}

}  // namespace kc
