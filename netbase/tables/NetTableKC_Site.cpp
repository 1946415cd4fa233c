// "SITE".
#include "netbase/tables/NetTableKC_Site.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

namespace {
// No foreign key: a site refers to no other table, so its record needs no reference lookup on
// export.
const TDescriptionSQL kSQLSite{"KAL_SITE",
                               {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                {"NOM", TypeColonneSQL::Chaine, 30, true},
                                {"COULEUR", TypeColonneSQL::Couleur},
                                {"PARDEFAUT", TypeColonneSQL::Boolean}},
                               "PK_KAL_SITE",
                               {},
                               {{"IX_KAL_SITE", {"NOM"}, true}}};
}  // namespace

bool TNetSite::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSite, structures, s);
}

void TNetSite::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetSite*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "COULEUR", f.Couleur);
  RemplirColonne(s, "PARDEFAUT", f.EstParDefaut);
}

// Differs from the current format in the name alone, which is unpacked from its 30-character short
// string. With no reference to resolve there is nothing to report, hence the null result.
Intf<IResultat> TNetSiteAvant11_0_0::EnregistrementVersArticle(const TypeNetSiteAvant11_0_0& f, TypeSite& a,
                                                               TypeNetCommande) {
  a.Ident = f.Ident;
  a.Nom = TexteChaineCourte(f.Nom);
  a.Couleur = f.Couleur;
  a.EstParDefaut = f.EstParDefaut;
  return nullptr;
}

// Follows the order of Numeros, so with several default sites the first one listed wins. 0 can
// mean none because Creer also uses it for failure and not for a site.
uint32_t PremierSiteParDefaut(TXiSite& sites) {
  for (uint32_t n : sites.Numeros())
    if (sites.Donnees(n)->EstParDefaut) return n;
  return 0;
}

void TGestionnaireArticlesInitiauxSite::CreerArticlesObligatoires(bool sansCreation) {
  TXiSite* sites = TableKC<TXiSite>(FBaseXiKC);
  // The null test must come first, since the last condition dereferences sites. With sansCreation
  // true, a base without a default site is left as it is.
  if (!sites || sansCreation || PremierSiteParDefaut(*sites) != 0) return;
  TypeSite site;
  // Initialise before setting the three fields, or their values could be overwritten.
  sites->InitialiserArticle(site);
  site.Nom = rs::NetSite_RS_Principal();
  site.Couleur = clBtnFace;
  site.EstParDefaut = true;
  // A failed creation is raised as an exception, so the caller cannot go on unaware that the
  // default site is missing.
  if (sites->Creer(site) == 0) throw EExceptionCreationImpossible(sites);
}

TDeclarationTable TInstanciateurSite::Declaration() {
  TDeclarationTable d;
  d.Tag = "SITE";
  d.ClasseXi = &typeid(TXiSite);
  d.Courant = FabriqueNetXi<TNetSite>();
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetSiteAvant11_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxSite>(b));
  };
  return d;
}

}  // namespace kc
