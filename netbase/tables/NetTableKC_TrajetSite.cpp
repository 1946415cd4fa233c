// "TRAJETSITE".
#include "netbase/tables/NetTableKC_TrajetSite.h"

#include "netbase/tables/NetTableKC_Site.h"

namespace kc {

namespace {
// Stores travel times between pairs of sites, converting each between its file record, which names
// sites by ident, and its data-model article, which names them by number. The description below is
// turned into a table structure first, and rows are then written into it by column name. A
// separate manager adds the journeys that link the default site with the others. The unique index
// covers the ordered pair, so 1 to 2 and 2 to 1 can both exist, but 1 to 2 cannot appear twice.
const TDescriptionSQL kSQLTrajetSite{
    "KAL_TRAJETSITE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTSITEA", TypeColonneSQL::Reference, 0, true},
     {"IDENTSITEB", TypeColonneSQL::Reference, 0, true},
     {"DUREETRAJET", TypeColonneSQL::Integer}},
    "PK_KAL_TRAJETSITE",
    {{"FK_TRAJETSITESITEA", "IDENTSITEA", "TXiSite"}, {"FK_TRAJETSITESITEB", "IDENTSITEB", "TXiSite"}},
    {{"IX_KAL_TRAJETSITE", {"IDENTSITEA", "IDENTSITEB"}, true}}};
}  // namespace

Intf<IResultat> TNetTrajetSite::EnregistrementVersArticle(const TypeNetTrajetSite& f, TypeTrajetSite& a,
                                                          TypeNetCommande) {
  // Both site lookups receive this same result, so a problem with either one reaches the caller;
  // it stays null when neither reports anything.
  Intf<IResultat> e;
  TXiSite* sites = TableKC<TXiSite>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroSiteA = ResoudreReference(sites, f.IdentSiteA, true, FXi, e);
  a.NumeroSiteB = ResoudreReference(sites, f.IdentSiteB, true, FXi, e);
  a.DureeTrajet = f.DureeTrajet;
  return e;
}

Intf<IResultat> TNetTrajetSite::ArticleVersEnregistrement(const TypeTrajetSite& a, TypeNetTrajetSite& f,
                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TXiSite* sites = TableKC<TXiSite>(FBaseXiKC);
  f.Ident = a.Ident;
  // The inverse of the reading side: the article's site number is turned back into the ident the
  // file keeps. The site is required here too.
  f.IdentSiteA = ResoudreReferenceNumero(sites, a.NumeroSiteA, true, FXi, e);
  f.IdentSiteB = ResoudreReferenceNumero(sites, a.NumeroSiteB, true, FXi, e);
  f.DureeTrajet = a.DureeTrajet;
  return e;
}

bool TNetTrajetSite::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The kc:: prefix is needed: inside the class, the unqualified name would find this two-argument
  // member and hide the shared helper.
  return kc::DeclarerStructureSQL(kSQLTrajetSite, structures, s);
}

void TNetTrajetSite::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast checks nothing, so the caller must pass a TypeNetTrajetSite. The names below must
  // match those of kSQLTrajetSite, since RemplirColonne silently skips a column it does not find.
  const auto& f = *static_cast<const TypeNetTrajetSite*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSITEA", f.IdentSiteA);
  RemplirColonne(s, "IDENTSITEB", f.IdentSiteB);
  RemplirColonne(s, "DUREETRAJET", f.DureeTrajet);
}

void TGestionnaireArticlesInitiauxTrajetSite::CreerArticlesObligatoires(bool sansCreation) {
  TXiSite* sites = TableKC<TXiSite>(FBaseXiKC);
  auto* trajets = TableKC<TXiTrajetSite>(FBaseXiKC);
  if (sansCreation || !sites || !trajets) return;
  // Journeys from "no site" mean nothing: without a default site there is
  // nothing to do.
  const uint32_t defaut = PremierSiteParDefaut(*sites);
  if (defaut == 0) return;
  auto creer = [&](uint32_t a, uint32_t b) {
    // A journey already present keeps its duration, so running this step again adds nothing twice.
    if (trajets->GetTrajet(a, b) != 0) return;
    TypeTrajetSite t;
    // Must come before the assignments below, which set their own values over the initial ones.
    trajets->InitialiserArticle(t);
    t.NumeroSiteA = a;
    t.NumeroSiteB = b;
    t.DureeTrajet = 0;
    if (trajets->Creer(t) == 0) throw EExceptionCreationImpossible(trajets);
  };
  for (uint32_t site : sites->Numeros()) {
    // A site gets no journey to itself. With default site 1 and sites 1, 2 and 3, the loop asks
    // for 1-2, 2-1, 1-3 and 3-1.
    if (site == defaut) continue;
    creer(defaut, site);
    creer(site, defaut);
  }
}

TDeclarationTable TInstanciateurTrajetSite::Declaration() {
  TDeclarationTable d;
  d.Tag = "TRAJETSITE";
  d.ClasseXi = &typeid(TXiTrajetSite);
  d.Courant = FabriqueNetXi<TNetTrajetSite>();
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxTrajetSite>(b));
  };
  return d;
}

}  // namespace kc
