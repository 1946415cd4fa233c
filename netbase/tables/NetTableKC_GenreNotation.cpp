// "GENRENOTATION".
#include "netbase/tables/NetTableKC_GenreNotation.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

namespace {
// The label and the abbreviation are text of different widths, 80 and 30, and the colour has a
// column type of its own. The index is on the label alone, and the empty list means no foreign
// key.
const TDescriptionSQL kSQLGenreNotation{"KAL_GENRENOTATION",
                                        {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                         {"LIBELLE", TypeColonneSQL::Chaine, 80, true},
                                         {"ABREVIATION", TypeColonneSQL::Chaine, 30},
                                         {"COULEUR", TypeColonneSQL::Couleur}},
                                        "PK_KAL_GENRENOTATION",
                                        {},
                                        {{"IX_KAL_GENRENOTATIONLIB", {"LIBELLE"}, true}}};
}  // namespace

bool TNetGenreNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                             TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLGenreNotation, structures, s);
}

void TNetGenreNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must be to a current TypeNetGenreNotation. This table has had a single record
  // layout, so no other type needs handling.
  const auto& f = *static_cast<const TypeNetGenreNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "ABREVIATION", f.Abreviation);
  RemplirColonne(s, "COULEUR", f.Couleur);
}

void TGestionnaireArticlesInitiauxGenreNotation::CreerArticlesObligatoires(bool) {
  auto* genres = TableKC<TXiGenreNotation>(FBaseXiKC);
  // One existing article is enough to stop here: a partly filled table is left as it is, and the
  // standard kinds are not added one by one. The missing table is tested first because the count
  // is read through the pointer.
  if (!genres || genres->GetNbArticles() != 0) return;
  // Holds pointers to the text functions, not the texts. The table below can then be constexpr,
  // and the wording is fetched when the articles are created, not when the program loads.
  struct TGenre {
    std::string (*Libelle)();
    std::string (*Abreviation)();
    TColor Couleur;
  };
  static constexpr TGenre kGenres[] = {
      {rs::GlossaireServiceNotation_RS_ControleContinu, rs::GlossaireServiceNotation_RS_ControleContinu_Abreviation,
       16744448},
      {rs::GlossaireServiceNotation_RS_Partiel, rs::GlossaireServiceNotation_RS_Partiel_Abreviation, 8453888},
      {rs::GlossaireServiceNotation_RS_Projet, rs::GlossaireServiceNotation_RS_Projet_Abreviation, 16711808},
      {rs::GlossaireServiceNotation_RS_Stage, rs::GlossaireServiceNotation_RS_Stage_Abreviation, 255},
  };
  TypeGenreNotation g;
  // The article is initialised once and reused for the four passes. Each pass overwrites the
  // label, abbreviation and colour, so none of these carries over from the kind before; a field
  // added to the list must be assigned in the loop too.
  genres->InitialiserArticle(g);
  for (const TGenre& genre : kGenres) {
    g.Libelle = genre.Libelle();
    g.Abreviation = genre.Abreviation();
    g.Couleur = genre.Couleur;
    // Goes to the table itself, where the kinds of establishment go through a service that may
    // refuse a label.
    genres->Creer(g);
  }
}

TDeclarationTable TInstanciateurGenreNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "GENRENOTATION";
  d.ClasseXi = &typeid(TXiGenreNotation);
  d.Courant = FabriqueNetXi<TNetGenreNotation>();
  // No older layouts are listed because the table begins with this version and its record has not
  // changed since.
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxGenreNotation>(b));
  };
  return d;
}

}  // namespace kc
