// "CIVILITE".
#include "netbase/tables/NetTableKC_Civilite.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/ListesReference_idl.h"

namespace kc {

namespace {
// Stores the civilities, an identifier and a name, and exports them to SQL. Current records are
// copied field by field by the inherited code, while those older than 10.0.2 first have their
// short string turned into text. A table that was empty is then filled with three usual civilities
// through the service.
const TDescriptionSQL kSQLCivilite{"KAL_CIVILITE",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 25}},
                                   "PK_KAL_CIVILITE",
                                   {},
                                   {{"IX_KAL_CIVILITE", {"NOM"}, true}}};
}  // namespace

bool TNetCivilite::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCivilite, structures, s);
}

void TNetCivilite::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCivilite*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
}

Intf<IResultat> TNetCiviliteAvant10_0_2::EnregistrementVersArticle(const TypeNetCiviliteAvant10_0_2& f,
                                                                   TypeCivilite& a, TypeNetCommande) {
  a.Ident = f.Ident;
  // The conversion checks the stored length and raises an exception above 5, so a damaged record
  // doesn't yield a cut or overlong name.
  a.Nom = TexteChaineCourte(f.Nom);
  return nullptr;
}

void TGestionnaireArticlesInitiauxCivilite::CreerArticlesParDefaut(uint32_t nombreAvant) {
  auto* civilites = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiCivilite>() : nullptr;
  // Only a table that held nothing beforehand is filled; a base whose user removed one civility
  // but kept others doesn't get it back.
  if (nombreAvant != 0 || !civilites) return;
  Intf<IServiceCivilite> service = ServiceBase<IServiceCivilite>(FBaseXiKC);
  if (!service) return;
  for (const std::string& nom : {rs::NetCivilite_RS_Monsieur(), rs::NetCivilite_RS_Mademoiselle(),
                                 rs::NetCivilite_RS_Madame()}) {
    TypeCivilite cle;
    cle.Nom = nom;
    // The key needs just the name, since the name index does the search. Anything but 0 is an
    // existing article, left alone.
    if (civilites->FIndexNom->ChercherNumero(cle) != 0) continue;
    // The try stands inside the loop so that a refusal costs one name only: if the second is
    // refused, the third is still asked for.
    try {
      uint32_t cree = 0;
      service->Creer(nom, cree);
    } catch (const std::exception&) {
      // The next name is tried.
    }
  }
}

TDeclarationTable TInstanciateurCivilite::Declaration() {
  TDeclarationTable d;
  d.Tag = "CIVILITE";
  d.ClasseXi = &typeid(TXiCivilite);
  d.Courant = FabriqueNetXi<TNetCivilite>();
  d.Anciens = {{TypeVersion{10, 0, 2}, FabriqueNetXi<TNetCiviliteAvant10_0_2>(), nullptr}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxCivilite>(b));
  };
  return d;
}

}  // namespace kc
