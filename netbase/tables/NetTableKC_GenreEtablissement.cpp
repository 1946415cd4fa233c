// "GENREETABLISSEMENT".
#include "netbase/tables/NetTableKC_GenreEtablissement.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/Etablissement_idl.h"

namespace kc {

namespace {
// Describes the exported SQL table in order: name, columns, primary key, foreign keys (none here)
// and index. RemplirStructureSQL finds its columns by these same names, so a column renamed here
// must be renamed there too.
const TDescriptionSQL kSQLGenreEtablissement{"KAL_GENREETABLISSEMENT",
                                             {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"LIBELLE", TypeColonneSQL::Chaine, 25}},
                                             "PK_KAL_GENREETABLISSEMENT",
                                             {},
                                             {{"IX_KAL_LIBELLE", {"LIBELLE"}, true}}};
}  // namespace

bool TNetGenreEtablissement::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLGenreEtablissement, structures, s);
}

// The record arrives untyped, so the cast holds only for the current record type. The older type
// keeps its label in a short string and has its own reader class, which does not override this
// method.
void TNetGenreEtablissement::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetGenreEtablissement*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

// Only the label changes form between the two layouts: TexteChaineCourte turns the 25-character
// short string into ordinary text. The null result means there is nothing to report.
Intf<IResultat> TNetGenreEtablissementAvant11_0_0::EnregistrementVersArticle(
    const TypeNetGenreEtablissementAvant11_0_0& f, TypeGenreEtablissement& a, TypeNetCommande) {
  a.Ident = f.Ident;
  a.Libelle = TexteChaineCourte(f.Libelle);
  return nullptr;
}

void TGestionnaireArticlesInitiauxGenreEtablissement::CreerArticlesParDefaut(uint32_t nombreAvant) {
  auto* genres = TableKC<TXiGenreEtablissement>(FBaseXiKC);
  // The count comes from the caller. With even one article there before, nothing is added, so a
  // kind the user removed does not come back.
  if (nombreAvant != 0 || !genres) return;
  Intf<IServiceGenreEtablissement> service = ServiceBase<IServiceGenreEtablissement>(FBaseXiKC);
  if (!service) return;
  for (const std::string& libelle : {rs::NetGenreEtablissement_RS_CentreFormation(),
                                     rs::NetGenreEtablissement_RS_Universite(), rs::NetGenreEtablissement_RS_Lycee()}) {
    TypeGenreEtablissement cle;
    cle.Libelle = libelle;
    // The search key carries only a label, which is what this index compares. Zero means no match;
    // any other number is an existing kind, and the label is skipped.
    if (genres->FIndexLibelle->ChercherNumero(cle) != 0) continue;
    // The try sits inside the loop so that one refused label does not stop the ones after it.
    try {
      uint32_t cree = 0;
      service->Creer(libelle, cree);
    } catch (const std::exception&) {
      // The next kind is tried.
    }
  }
}

TDeclarationTable TInstanciateurGenreEtablissement::Declaration() {
  TDeclarationTable d;
  d.Tag = "GENREETABLISSEMENT";
  d.ClasseXi = &typeid(TXiGenreEtablissement);
  d.Courant = FabriqueNetXi<TNetGenreEtablissement>();
  // Gives the version bound below which the older record is read: a 10.0.0 file uses the
  // short-string layout, an 11.0.0 file the current one.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetGenreEtablissementAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{7, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxGenreEtablissement>(b));
  };
  return d;
}

}  // namespace kc
