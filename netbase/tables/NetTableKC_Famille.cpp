// "FAMILLE", "SOUSFAMILLE" and "RELATIONFAMILLE".
#include "netbase/tables/NetTableKC_Famille.h"

#include "app/langue/ChainesRessources.h"
#include "model/ParametresConfiguration.h"
#include "model/services/Famille_idl.h"

namespace kc {

namespace {

// Converts families, sub-families and the placements of items in them between file records,
// articles in memory and SQL rows. The family code is a template over the record type, so the
// current layout and the one before 11.0.0 share it, and GenresFamillesLus brings both stored kind
// sets to one type. References become article numbers when reading and identifiers again when
// writing. For a placed item the table to search depends on its kind, which TableElementsFamille
// settles. The two initial-articles handlers have an order: the sub-family one does nothing until
// the family "CFA" exists.
const TDescriptionSQL kSQLFamille{"KAL_FAMILLE",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"GENRES", TypeColonneSQL::Chaine, 255},
                                          {"NOM", TypeColonneSQL::Chaine, 30, true},
                                          {"ESTPUBLIE", TypeColonneSQL::Boolean},
                                          {"IDENTPROPRIO", TypeColonneSQL::Reference}},
                                         "PK_KAL_FAMILLE",
                                         {{"FK_FAMILLECOPIEUTILISATEUR", "IDENTPROPRIO", "TXiCopieUtilisateur"}},
                                         {{"IX_KAL_FAMILLE", {"NOM"}, true}}};

// The index covers the name together with the family, so the same name, "T1" for example, can
// stand under two families.
const TDescriptionSQL kSQLSousFamille{"KAL_SOUSFAMILLE",
                                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                  {"NOM", TypeColonneSQL::Chaine, 30, true},
                                                  {"IDENTFAMILLE", TypeColonneSQL::Reference, 0, true}},
                                                 "PK_KAL_SOUSFAMILLE",
                                                 {{"FK_SOUSFAMILLEFAMILLE", "IDENTFAMILLE", "TXiFamille"}},
                                                 {{"IX_KAL_SOUSFAMILLE", {"NOM", "IDENTFAMILLE"}, true}}};

// IDENTELEMENT has no foreign key, unlike the two other references: the table it points into
// varies with GENREFAMILLE, and a foreign key names a single table.
const TDescriptionSQL kSQLRelationFamille{
    "KAL_REL_FAMILLE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTELEMENT", TypeColonneSQL::Reference, 0, true},
     {"GENREFAMILLE", TypeColonneSQL::Chaine, 50},
     {"IDENTFAMILLE", TypeColonneSQL::Reference, 0, true},
     {"IDENTSOUSFAMILLE", TypeColonneSQL::Reference, 0, true}},
    "PK_KAL_REL_FAMILLE",
    {{"FK_REL_FAMILLEFAMILLE", "IDENTFAMILLE", "TXiFamille"},
     {"FK_REL_FAMILLESOUSFAMILLE", "IDENTSOUSFAMILLE", "TXiSousFamille"}},
    {{"IX_KAL_REL_FAMILLE", {"IDENTELEMENT", "IDENTFAMILLE", "GENREFAMILLE", "IDENTSOUSFAMILLE"}, true}}};

// A missing base or configuration counts as the option being off, so the callers need no null test
// of their own before asking.
bool CFAActive(TBaseXiKC* base) {
  TParametresConfiguration* configuration = base ? base->ParametresConfiguration() : nullptr;
  return configuration && configuration->GetCFAActive();
}

}  // namespace

// Rebuilds the set kind by kind instead of copying it, so a stored bit beyond GF_Calendriers does
// not reach the article.
TypeGenresFamilles GenresFamillesLus(const TypeGenresFamilles& stocke) {
  TypeGenresFamilles g;
  for (int o = GF_Matieres; o <= GF_Calendriers; ++o)
    if (stocke.Contient(static_cast<TypeGenreFamilles>(o))) g.Inclure(static_cast<TypeGenreFamilles>(o));
  return g;
}

// The one-byte set is widened to the current type. The loop ends at GF_Cours because the old set
// has no room for later kinds, which therefore come out absent.
TypeGenresFamilles GenresFamillesLus(const TypeGenresFamillesAvant11_0_0& stocke) {
  TypeGenresFamilles g;
  for (int o = GF_Matieres; o <= GF_Cours; ++o)
    if (stocke.Contient(static_cast<TypeGenreFamilles>(o))) g.Inclure(static_cast<TypeGenreFamilles>(o));
  return g;
}

// The type of f.Genres selects the GenresFamillesLus overload, so one body reads both layouts. The
// this-> is required: the base class depends on F, and its members are not found by a bare name.
template <class F>
Intf<IResultat> TNetFamille_Base<F>::EnregistrementVersArticle(const F& f, TypeFamille& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Genres = GenresFamillesLus(f.Genres);
  a.Nom = f.Nom;
  a.EstPublie = f.EstPublie;
  a.Proprietaire =
      ResoudreReference(TableKC<TXiCopieUtilisateur>(this->FBaseXiKC), f.IdentProprio, false, this->FXi, e);
  return e;
}

template <class F>
Intf<IResultat> TNetFamille_Base<F>::ArticleVersEnregistrement(const TypeFamille& a, F& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  // The test is made at compile time and the branch not taken is discarded for that F, so the
  // direct assignment is never compiled for the one-byte set.
  if constexpr (std::is_same_v<decltype(f.Genres), TypeGenresFamilles>) {
    f.Genres = a.Genres;
  } else {
    // Kinds after GF_Cours are left out since the old layout cannot hold them: a family of
    // GF_Matieres and GF_Calendriers is written with GF_Matieres alone. Inclure only adds, so
    // f.Genres is expected to arrive empty.
    for (int o = GF_Matieres; o <= GF_Cours; ++o)
      if (a.Genres.Contient(static_cast<TypeGenreFamilles>(o))) f.Genres.Inclure(static_cast<TypeGenreFamilles>(o));
  }
  f.Nom = a.Nom;
  f.EstPublie = a.EstPublie;
  f.IdentProprio =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(this->FBaseXiKC), a.Proprietaire, false, this->FXi, e);
  return e;
}

// Both layouts declare the same SQL table, so the export has the same columns whatever the version
// of the record.
template <class F>
bool TNetFamille_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLFamille, structures, s);
}

template <class F>
void TNetFamille_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // Passing through GenresFamillesLus gives TexteGenresFamilles the current set type for both
  // layouts and keeps undefined bits out of the text.
  RemplirColonne(s, "GENRES", TexteGenresFamilles(GenresFamillesLus(f.Genres)));
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "ESTPUBLIE", f.EstPublie);
  RemplirColonne(s, "IDENTPROPRIO", f.IdentProprio);
}

// The member bodies are defined in this source file, so other units can link to them only through
// these instantiations. A further record layout would need its own line here.
template class TNetFamille_Base<TypeNetFamille>;
template class TNetFamille_Base<TypeNetFamilleAvant11_0_0>;

void TGestionnaireArticlesInitiauxFamille::CreerArticlesObligatoires(bool sansCreation) {
  try {
    auto* familles = TableKC<TXiFamille>(FBaseXiKC);
    if (!familles) return;
    const std::string cfa = rs::NetFamille_RS_CFA();
    const uint32_t ccca = familles->GetFamilleDeNom(rs::NetFamille_RS_CCCA());
    // A family "CCCA" that does not classify subjects is left alone, and the search goes on with
    // "CFA". The rename comes before the option and sansCreation are tested, so it happens even
    // with the option off.
    if (ccca != 0 && familles->Donnees(ccca)->Genres.Contient(GF_Matieres)) {
      if (Intf<IServiceFamille> service = ServiceBase<IServiceFamille>(FBaseXiKC)) service->ModifierNom(ccca, cfa);
      return;
    }
    // From here on the base may gain a family or a kind, hence the two conditions placed after the
    // rename.
    if (!CFAActive(FBaseXiKC) || sansCreation) return;
    Intf<IServiceFamille> service = ServiceBase<IServiceFamille>(FBaseXiKC);
    if (!service) return;
    const uint32_t famille = familles->GetFamilleDeNom(cfa);
    if (famille != 0) {
      // An existing "CFA" lacking the subject kind receives it in addition to its own kinds,
      // rather than a second family of the same name being created.
      if (!familles->Donnees(famille)->Genres.Contient(GF_Matieres)) service->AjouterGenre(famille, GF_Matieres);
    } else {
      uint32_t cree = 0;
      service->Creer(TypeGenresFamilles{GF_Matieres}, cfa, cree);
    }
  } catch (const std::exception&) {
    // The base opens without its mandatory family.
  }
}

TDeclarationTable TInstanciateurFamille::Declaration() {
  TDeclarationTable d;
  d.Tag = "FAMILLE";
  d.ClasseXi = &typeid(TXiFamille);
  d.Courant = FabriqueNetXi<TNetFamille>();
  // Records from files older than 11.0.0 go to the reader with the one-byte kind set; its record
  // type differs from the current one in that field alone.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetFamilleAvant11_0_0>(), nullptr}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxFamille>(b));
  };
  return d;
}

// --- "SOUSFAMILLE"

Intf<IResultat> TNetSousFamille::EnregistrementVersArticle(const TypeNetSousFamille& f, TypeSousFamille& a,
                                                           TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  // The true marks the family as required, where the owner of a family is resolved with false. A
  // sub-family has no meaning without its family.
  a.NumeroFamille = ResoudreReference(TableKC<TXiFamille>(FBaseXiKC), f.IdentFamille, true, FXi, e);
  return e;
}

Intf<IResultat> TNetSousFamille::ArticleVersEnregistrement(const TypeSousFamille& a, TypeNetSousFamille& f,
                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.IdentFamille = ResoudreReferenceNumero(TableKC<TXiFamille>(FBaseXiKC), a.NumeroFamille, true, FXi, e);
  return e;
}

bool TNetSousFamille::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSousFamille, structures, s);
}

void TNetSousFamille::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must designate a TypeNetSousFamille; nothing checks it. IDENTFAMILLE takes the
  // stored identifier, the value the foreign key to the families expects.
  const auto& f = *static_cast<const TypeNetSousFamille*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "IDENTFAMILLE", f.IdentFamille);
}

void TGestionnaireArticlesInitiauxSousFamille::CreerArticlesObligatoires(bool sansCreation) {
  auto* familles = TableKC<TXiFamille>(FBaseXiKC);
  auto* sousFamilles = TableKC<TXiSousFamille>(FBaseXiKC);
  if (!familles || !sousFamilles || !CFAActive(FBaseXiKC)) return;
  // Zero means there is no such family yet. The "FAMILLE" handler has to run first on a base
  // without it, or nothing is created here.
  const uint32_t cfa = familles->GetFamilleCFA();
  if (cfa == 0) return;
  for (const std::string& nom : {rs::NetFamille_RS_T1(), rs::NetFamille_RS_T2(), rs::NetFamille_RS_T3(),
                                 rs::NetFamille_RS_A1(), rs::NetFamille_RS_A2()}) {
    // Names are tested one by one, so a partial set is completed: with "T1" and "A1" present,
    // "T2", "T3" and "A2" are created. With sansCreation the loop goes through the names and
    // changes nothing.
    if (sousFamilles->GetSousFamilleDeNom(cfa, nom) != 0 || sansCreation) continue;
    try {
      if (Intf<IServiceSousFamille> service = ServiceBase<IServiceSousFamille>(FBaseXiKC)) {
        uint32_t cree = 0;
        service->Creer(nom, cfa, cree);
      }
    } catch (const std::exception&) {
      // The next name is tried.
    }
  }
}

TDeclarationTable TInstanciateurSousFamille::Declaration() {
  TDeclarationTable d;
  d.Tag = "SOUSFAMILLE";
  d.ClasseXi = &typeid(TXiSousFamille);
  d.Courant = FabriqueNetXi<TNetSousFamille>();
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxSousFamille>(b));
  };
  return d;
}

// --- "RELATIONFAMILLE"

TXiClientServeur_* TableElementsFamille(const TBaseXi* base, TypeGenreFamilles genre) {
  if (!base) return nullptr;
  // A base without associations and a kind without a table both lead to the resources. The result
  // is null when there is no base, or when the resource table is needed and cannot be obtained.
  TXiClientServeur_* table =
      base->AssociationsGenres() ? base->AssociationsGenres()->Table(InfoType<TypeGenreFamilles>(), genre) : nullptr;
  return table ? table : TableKC<TXiRessource>(base);
}

Intf<IResultat> TNetRelationFamille::EnregistrementVersArticle(const TypeNetRelationFamille& f,
                                                               TypeRelationFamille& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.GenreFamille = f.GenreFamille;
  a.NumeroFamille = ResoudreReference(TableKC<TXiFamille>(FBaseXiKC), f.IdentFamille, true, FXi, e);
  a.NumeroSousFamille = ResoudreReference(TableKC<TXiSousFamille>(FBaseXiKC), f.IdentSousFamille, true, FXi, e);
  // The kind chooses the table before the identifier is looked up, as an identifier such as 12 may
  // designate different items in two tables. Reading with another kind than the one written would
  // attach the wrong item.
  a.NumeroElement = ResoudreReference(TableElementsFamille(FBaseXiKC, f.GenreFamille), f.IdentElement, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationFamille::ArticleVersEnregistrement(const TypeRelationFamille& a, TypeNetRelationFamille& f,
                                                               TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.GenreFamille = a.GenreFamille;
  f.IdentFamille = ResoudreReferenceNumero(TableKC<TXiFamille>(FBaseXiKC), a.NumeroFamille, true, FXi, e);
  f.IdentSousFamille = ResoudreReferenceNumero(TableKC<TXiSousFamille>(FBaseXiKC), a.NumeroSousFamille, true, FXi, e);
  // Uses the article's kind, the same one just stored in the record, so that a later reading
  // searches the table this identifier came from.
  f.IdentElement =
      ResoudreReferenceNumero(TableElementsFamille(FBaseXiKC, a.GenreFamille), a.NumeroElement, true, FXi, e);
  return e;
}

bool TNetRelationFamille::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationFamille, structures, s);
}

void TNetRelationFamille::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationFamille*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTELEMENT", f.IdentElement);
  // The kind goes out as its label; a reader of the export needs it to know which table
  // IDENTELEMENT refers to.
  RemplirColonne(s, "GENREFAMILLE", std::string(LibelleGenreFamilles(f.GenreFamille)));
  RemplirColonne(s, "IDENTFAMILLE", f.IdentFamille);
  RemplirColonne(s, "IDENTSOUSFAMILLE", f.IdentSousFamille);
}

// No initial-articles handler is set, so opening a base creates no placement through this
// declaration, and a single record layout is declared.
TDeclarationTable TInstanciateurRelationFamille::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONFAMILLE";
  d.ClasseXi = &typeid(TXiRelationFamille);
  d.Courant = FabriqueNetXi<TNetRelationFamille>();
  return d;
}

}  // namespace kc
