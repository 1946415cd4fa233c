// "ENTETE" and "SIGNATURE".
#include "netbase/tables/NetTableKC_Entete.h"

#include "app/langue/ChainesRessources.h"
#include "core/stream/ImagesJPEG.h"
#include "model/services/Messagerie_idl.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

const TDescriptionSQL& SQLEntete() {
  // The names live in a static vector that isn't changed once built, so the c_str() pointers given
  // to the columns stay valid for the rest of the program. Each text line takes six slots, the
  // font's included, even where that name goes unused.
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> n;
    for (int i = 1; i <= static_cast<int>(kNbLignesLogo); ++i)
      for (const char* c : {"TEXTE_", "AUTORISETEXTE_", "POLICE_", "HEIGHT_", "STYLE_", "COULEUR_"})
        n.push_back(c + std::to_string(i));
    return n;
  }();
  static const TDescriptionSQL sql = [] {
    TDescriptionSQL d{"KAL_ENTETE",
                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                       {"ORIGINECREATION", TypeColonneSQL::Integer},
                       {"LIBELLE", TypeColonneSQL::Chaine, 255},
                       {"AFFICHERLELOGO", TypeColonneSQL::Boolean},
                       {"TAILLER", TypeColonneSQL::Cardinal},
                       {"TAILLEB", TypeColonneSQL::Cardinal},
                       {"AFFICHERLETEXTE", TypeColonneSQL::Boolean},
                       {"PROPORTIONS", TypeColonneSQL::Boolean},
                       {"AFFICHAGEADROITE", TypeColonneSQL::Boolean},
                       {"AFFICHAGECADRE", TypeColonneSQL::Boolean}},
                      "PK_KAL_ENTETE",
                      {},
                      {}};
    for (size_t i = 0; i < kNbLignesLogo; ++i) {
      // Start of this line's block of six names: i = 2 starts at index 12, so n[0] is TEXTE_3 and
      // n[5] is COULEUR_3. A prefix added above changes both the 6 and the indexes into n.
      const std::string* n = &noms[i * 6];
      d.Colonnes.push_back({n[0].c_str(), TypeColonneSQL::Chaine, 255});
      d.Colonnes.push_back({n[1].c_str(), TypeColonneSQL::Boolean});
      // Only the first line has a font column.
      if (i == 0) d.Colonnes.push_back({n[2].c_str(), TypeColonneSQL::Chaine, 255});
      d.Colonnes.push_back({n[3].c_str(), TypeColonneSQL::Integer});
      d.Colonnes.push_back({n[4].c_str(), TypeColonneSQL::Integer});
      d.Colonnes.push_back({n[5].c_str(), TypeColonneSQL::Couleur});
    }
    d.Colonnes.push_back({"ALIGNEMENTTEXTE", TypeColonneSQL::Integer});
    return d;
  }();
  return sql;
}

// The picture is left out: the record's Logo has no column here.
const TDescriptionSQL kSQLSignature{"KAL_SIGNATURE",
                                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                     {"ORIGINECREATION", TypeColonneSQL::Integer},
                                     {"LIBELLE", TypeColonneSQL::Chaine, 255}},
                                    "PK_KAL_SIGNATURE",
                                    {},
                                    {}};

}  // namespace

bool TNetEntete::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(SQLEntete(), structures, s);
}

void TNetEntete::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The untyped pointer has to point to a TypeNetEnteteCP, as the cast checks nothing. The columns
  // are then filled by name, so each name built below must match one from SQLEntete, which the
  // compiler can't check either.
  const auto& f = *static_cast<const TypeNetEnteteCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "ORIGINECREATION", static_cast<int32_t>(f.OrigineCreation));
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "AFFICHERLELOGO", f.AfficherLeLogo);
  RemplirColonne(s, "TAILLER", f.TailleR);
  RemplirColonne(s, "TAILLEB", f.TailleB);
  RemplirColonne(s, "AFFICHERLETEXTE", f.AfficherLeTexte);
  RemplirColonne(s, "PROPORTIONS", f.Proportions);
  RemplirColonne(s, "AFFICHAGEADROITE", f.AffichageADroite);
  RemplirColonne(s, "AFFICHAGECADRE", f.AffichageCadre);
  for (size_t i = 0; i < kNbLignesLogo; ++i) {
    const std::string n = std::to_string(i + 1);
    RemplirColonne(s, "TEXTE_" + n, f.Texte[i]);
    RemplirColonne(s, "AUTORISETEXTE_" + n, f.AutorisationTexte[i]);
    if (i == 0) RemplirColonne(s, "POLICE_" + n, f.Police[0]);
    RemplirColonne(s, "HEIGHT_" + n, static_cast<int32_t>(f.Height[i]));
    RemplirColonne(s, "STYLE_" + n, static_cast<int32_t>(f.Style[i]));
    RemplirColonne(s, "COULEUR_" + n, f.Couleur[i]);
  }
  RemplirColonne(s, "ALIGNEMENTTEXTE", static_cast<int32_t>(f.AlignementTexte));
}

bool TNetSignature::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSignature, structures, s);
}

void TNetSignature::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetSignatureCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "ORIGINECREATION", static_cast<int32_t>(f.OrigineCreation));
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

// Finds the main header's number, or creates that header when there is none, and stores the number
// in the table. Without a header table it does nothing; otherwise the number is set even when it
// is 0, so an earlier one can't linger.
void TGestionnaireArticlesInitiauxEntete::CreerArticlesObligatoires(bool sansCreation) {
  auto* entetes = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiEntete>() : nullptr;
  if (!entetes) return;
  const std::vector<uint32_t> principaux = entetes->GetArticlesPrincipaux();
  // Several main headers may exist: the smallest number wins whatever the order of the list, so
  // {7, 3} gives 3. The empty test comes first because min_element would return end(), which must
  // not be dereferenced.
  uint32_t numero = principaux.empty() ? 0 : *std::min_element(principaux.begin(), principaux.end());
  if (numero == 0 && !sansCreation) {
    if (Intf<IServiceEntete> service = ServiceBase<IServiceEntete>(FBaseXiKC)) {
      TypeEnteteCP e;
      // Runs first, so that it can't overwrite the origin and the label set next.
      entetes->InitialiserArticle(e);
      e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
      e.Libelle = rs::TableKCEntete_RS_EnteteParDefaut();
      try {
        uint32_t cree = 0;
        Intf<IResultat> r = service->CreerSurModele(e, cree);
        // A null result counts as success; after an error the number stays 0 and no main header is
        // recorded.
        if (!(r && r->EstErreur())) numero = cree;
      } catch (const std::exception&) {
        numero = 0;
      }
    }
  }
  entetes->SetNumeroEntetePrincipal(numero);
}

void TConvertisseurEnteteAvant11::Executer(Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  auto* entetes = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiEntete>() : nullptr;
  Intf<IServiceEntete> service = ServiceBase<IServiceEntete>(FBaseXiKC);
  if (!entetes || !service) return;
  for (uint32_t numero : entetes->GetNumerosArticles()) {
    const TypeEnteteCP* actuel = entetes->Donnees(numero);
    if (!actuel || actuel->Logo.empty()) continue;
    // Donnees gives read-only access, so a copy is changed and then handed to the service to be
    // stored.
    TypeEnteteCP e = *actuel;
    std::unique_ptr<TJPEGImage> jpeg = ChargerImageJPEGDepuisOctets(e.Logo, ".bmp");
    if (!jpeg) {
      JournaliserAnomalieBase("Logo d'en-tête illisible : conservé tel quel", e.Libelle);
      continue;
    }
    e.Logo = jpeg->Octets();
    try {
      service->ModifierSurModele(numero, e);
    } catch (const std::exception&) {
      // The next header is converted.
    }
  }
}

TDeclarationTable TInstanciateurEntete::Declaration() {
  TDeclarationTable d;
  d.Tag = "ENTETE";
  d.ClasseXi = &typeid(TXiEntete);
  d.Courant = FabriqueNetXi<TNetEntete>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxEntete>(b));
  };
  return d;
}

TNetXi* TInstanciateurEntete::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  // Registered with the tables, as soon as the file's header is read: it
  // runs before the converters registered while the PARAM section is read.
  TDictionnaireConvertisseurs* c = base.Convertisseurs();
  if (c && base.VersionFichier() < TypeVersion{11, 0, 0, 0} && !c->ContainsKey(TConvertisseurEnteteAvant11::kNom))
    c->AjouterConvertisseur(TConvertisseurEnteteAvant11::kNom,
                            Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(
                                Nouveau<TConvertisseurEnteteAvant11>(base.BaseXi()))));
  return table;
}

TDeclarationTable TInstanciateurSignature::Declaration() {
  TDeclarationTable d;
  d.Tag = "SIGNATURE";
  d.ClasseXi = &typeid(TXiSignature);
  d.Courant = FabriqueNetXi<TNetSignature>();
  // Signatures start one major version after the headers, whose first version is 10.0.0.0.
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
