// "ETABLISSEMENT".
#include "netbase/tables/NetTableKC_Etablissement.h"

#include "model/ParametresConfiguration.h"
#include "model/Ressources.h"

namespace kc {

namespace {
// Moves establishments between three forms: the record stored in the base file, the article held
// in memory and a row of the SQL export. Reading and writing first copy the fields that share a
// name, then settle the genre reference and the construction origin one by one. The SQL methods
// work from the stored record, so they export its identifiers, and the column names they fill must
// match those described here. Separately, the initial-articles handler settles the table's main
// establishment, and the declaration ties record class, first version and handler together under
// one tag.
const TDescriptionSQL kSQLEtablissement{"KAL_ETABLISSEMENT",
                                        {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                         {"NOM", TypeColonneSQL::Chaine, 255},
                                         {"RANGETABLISSEMENT", TypeColonneSQL::Chaine, 50},
                                         {"ADRESSE", TypeColonneSQL::Chaine, 255},
                                         {"IDENTGENREETABLISSEMENT", TypeColonneSQL::Reference},
                                         {"NUMERORNE", TypeColonneSQL::Chaine, 8},
                                         {"CP", TypeColonneSQL::Chaine, 8},
                                         {"VILLE", TypeColonneSQL::Chaine, 30},
                                         {"TELSECRETARIAT", TypeColonneSQL::Chaine, 20},
                                         {"FAX", TypeColonneSQL::Chaine, 20},
                                         {"SENSIBLE", TypeColonneSQL::Boolean},
                                         {"ORIGINECONSTRUCTION", TypeColonneSQL::Chaine, 50},
                                         {"CHEMINEXPORTATIONCARNELIS", TypeColonneSQL::Chaine, 255},
                                         {"NUMEROHEBERGEMENT", TypeColonneSQL::Chaine, 255}},
                                        "PK_KAL_ETABLISSEMENT",
                                        {{"FK_ETABLISSEMENTGENREETABL", "IDENTGENREETABLISSEMENT", "TXiGenreEtablissement"}},
                                        {{"IX_KAL_NUMERORNE", {"NUMERORNE"}, true}}};

// The configured establishment name; the base's configuration is the one
// its resources read.
std::string NomEtablissementConfigure(const TBaseXi* base) {
  // Both the table and its configuration may be null; the empty string returned in that case makes
  // the caller fall back on the default name.
  TXiRessource* ressources = TableKC<TXiRessource>(base);
  return ressources && ressources->FConfiguration ? ressources->FConfiguration->GetNomEtablissementSPR()
                                                  : std::string();
}
}  // namespace

Intf<IResultat> TNetEtablissement::EnregistrementVersArticle(const TypeNetEtablissement& f, TypeEtablissement& a,
                                                             TypeNetCommande) {
  Intf<IResultat> e;
  // The genre is IdentGenreEtablissement in the record and NumeroGenreEtablissement in the
  // article, so a copy by name cannot carry it and it is resolved below.
  CopierChampsHomonymes(f, a);
  a.NumeroGenreEtablissement =
      ResoudreReference(TableKC<TXiGenreEtablissement>(FBaseXiKC), f.IdentGenreEtablissement, false, FXi, e);
  // The cast through uint8_t keeps the low byte of the stored 32-bit value: 1 stays 1, and 257
  // (0x101) also reads as 1.
  a.OrigineConstruction = static_cast<TypeOrigineConstruction>(static_cast<uint8_t>(f.OrigineConstruction));
  return e;
}

Intf<IResultat> TNetEtablissement::ArticleVersEnregistrement(const TypeEtablissement& a, TypeNetEtablissement& f,
                                                             TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  // Mirror of the reading side: the article's genre number is turned back into the identifier kept
  // in the file, with the same table and the same optional flag.
  f.IdentGenreEtablissement =
      ResoudreReferenceNumero(TableKC<TXiGenreEtablissement>(FBaseXiKC), a.NumeroGenreEtablissement, false, FXi, e);
  f.OrigineConstruction = static_cast<uint8_t>(a.OrigineConstruction);
  return e;
}

// The kc:: prefix is needed: inside the class the bare name finds this two-argument member, which
// hides the free function taking the description.
bool TNetEtablissement::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLEtablissement, structures, s);
}

void TNetEtablissement::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast from void is unchecked, so the caller must pass a TypeNetEtablissement.
  const auto& f = *static_cast<const TypeNetEtablissement*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "RANGETABLISSEMENT", RangEtablissementEnTexte(f.RangEtablissement));
  RemplirColonne(s, "ADRESSE", f.Adresse);
  RemplirColonne(s, "IDENTGENREETABLISSEMENT", f.IdentGenreEtablissement);
  RemplirColonne(s, "NUMERORNE", f.NumeroRNE);
  RemplirColonne(s, "CP", f.CP);
  RemplirColonne(s, "VILLE", f.Ville);
  RemplirColonne(s, "TELSECRETARIAT", f.TelSecretariat);
  RemplirColonne(s, "FAX", f.Fax);
  RemplirColonne(s, "SENSIBLE", f.Sensible);
  // The export tells two origins apart: 0 gives the text of OC_NouvelleBase, and any other value,
  // 2 for instance, gives that of OC_AUTRE.
  RemplirColonne(s, "ORIGINECONSTRUCTION",
                 OrigineConstructionEnTexte(f.OrigineConstruction == 0 ? TypeOrigineConstruction::OC_NouvelleBase
                                                                       : TypeOrigineConstruction::OC_AUTRE));
  RemplirColonne(s, "CHEMINEXPORTATIONCARNELIS", f.CheminExportationCarnelis);
  RemplirColonne(s, "NUMEROHEBERGEMENT", f.NumeroHebergement);
}

void TGestionnaireArticlesInitiauxEtablissement::CreerArticlesObligatoires(bool sansCreation) {
  auto* etablissements = TableKC<TXiEtablissement>(FBaseXiKC);
  if (!etablissements) return;
  const std::vector<uint32_t> principaux = etablissements->GetEtablissementsDuRang(0);
  // If several establishments have rank 0, the first one listed wins: for {5, 9} principal is 5.
  // Zero means none was found.
  uint32_t principal = principaux.empty() ? 0 : principaux.front();
  if (principal == 0 && !sansCreation) {
    TypeEtablissement e;
    // Defaults go in first so that the assignments below override them. The rank is not assigned
    // here and stays as InitialiserArticle left it.
    etablissements->InitialiserArticle(e);
    const std::string nom = NomEtablissementConfigure(FBaseXiKC);
    e.Nom = nom.empty() ? TXiEtablissement::GetNomParDefaut() : nom;
    e.NumeroGenreEtablissement = 0;
    e.Sensible = false;
    e.OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
    principal = etablissements->Creer(e);
    // A failed creation leaves by exception, before the table's main establishment is set.
    if (principal == 0) throw EExceptionCreationImpossible(etablissements);
  }
  // Also reached with 0, when no establishment has rank 0 and creation is not allowed.
  etablissements->SetNumeroEtablissementPrincipal(principal);
}

TDeclarationTable TInstanciateurEtablissement::Declaration() {
  TDeclarationTable d;
  d.Tag = "ETABLISSEMENT";
  d.ClasseXi = &typeid(TXiEtablissement);
  d.Courant = FabriqueNetXi<TNetEtablissement>();
  d.PremiereVersion = TypeVersion{7, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxEtablissement>(b));
  };
  return d;
}

}  // namespace kc
