// "MOTIFANNULATION".
#include "netbase/tables/NetTableKC_MotifAnnulation.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/MotifAnnulation_idl.h"

namespace kc {

namespace {
// The column names are the keys RemplirStructureSQL fills by, so a rename must be made in both
// places. The last two lists, foreign keys and indexes, are empty: a reason refers to no other
// table.
const TDescriptionSQL kSQLMotifAnnulation{"KAL_MotifAnnulation",
                                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                           {"LIBELLE", TypeColonneSQL::Chaine, 255},
                                           {"ESTDEFAUT", TypeColonneSQL::Boolean},
                                           {"LIBELLEENSEIGNANT", TypeColonneSQL::Chaine, 30},
                                           {"LIBELLEPUBLIC", TypeColonneSQL::Chaine, 30},
                                           {"LIBELLESALLE", TypeColonneSQL::Chaine, 30},
                                           {"CODEENSEIGNANT", TypeColonneSQL::Chaine, 4},
                                           {"CODEPUBLIC", TypeColonneSQL::Chaine, 4},
                                           {"CODESALLE", TypeColonneSQL::Chaine, 4}},
                                          "PK_KAL_MOTIFANNULATION",
                                          {},
                                          {}};
}  // namespace

bool TNetMotifAnnulation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  // The kc:: prefix is needed: inside the class the member of the same name hides the free
  // function, and the three-argument call would not compile.
  return kc::DeclarerStructureSQL(kSQLMotifAnnulation, structures, s);
}

// The pointer carries no type and the cast checks nothing, so the caller must pass a
// TypeNetMotifAnnulation. LibelleProf and CodeProf go to the columns that say ENSEIGNANT.
void TNetMotifAnnulation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetMotifAnnulation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "ESTDEFAUT", f.EstDefaut);
  RemplirColonne(s, "LIBELLEENSEIGNANT", f.LibelleProf);
  RemplirColonne(s, "LIBELLEPUBLIC", f.LibellePublic);
  RemplirColonne(s, "LIBELLESALLE", f.LibelleSalle);
  RemplirColonne(s, "CODEENSEIGNANT", f.CodeProf);
  RemplirColonne(s, "CODEPUBLIC", f.CodePublic);
  RemplirColonne(s, "CODESALLE", f.CodeSalle);
}

// The older record has three fields; the other six are filled with fixed texts so that the article
// is complete. No other table is looked up, so there is no error to hand back and the result is
// null.
Intf<IResultat> TNetMotifAnnulationAvant12_0_0::EnregistrementVersArticle(const TypeNetMotifAnnulationAvant12_0_0& f,
                                                                          TypeMotifAnnulation& a, TypeNetCommande) {
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.EstDefaut = f.EstDefaut;
  a.LibelleProf = a.LibellePublic = a.LibelleSalle = rs::MotifAnnulation_RS_LibelleAnnule();
  a.CodeProf = a.CodePublic = a.CodeSalle = rs::MotifAnnulation_RS_CodeAnnule();
  return nullptr;
}

// Gathers the numbers of all defaults before changing anything, so that no row is modified during
// that first scan.
void TGestionnaireArticlesInitiauxMotifAnnulation::CreerArticlesObligatoires(bool sansCreation) {
  auto* motifs = TableKC<TXiMotifAnnulation>(FBaseXiKC);
  if (!motifs) return;
  std::vector<uint32_t> defauts;
  for (uint32_t n : motifs->Numeros())
    if (motifs->Donnees(n)->EstDefaut) defauts.push_back(n);
  if (!defauts.empty()) {
    if (sansCreation) return;
    // Starts at 1 to spare the first one found: with defaults 3, 7 and 9, number 3 stays and 7 and
    // 9 are cleared. With a single default the loop does not run.
    for (size_t i = 1; i < defauts.size(); ++i) {
      TypeMotifAnnulation m = *motifs->Donnees(defauts[i]);
      m.EstDefaut = false;
      motifs->Modifier(defauts[i], m);
    }
    return;
  }
  if (sansCreation) return;
  const std::string libelle = rs::MotifAnnulation_RS_LibelleDefaut();
  for (uint32_t n : motifs->Numeros()) {
    if (motifs->Donnees(n)->Libelle != libelle) continue;
    TypeMotifAnnulation m = *motifs->Donnees(n);
    m.EstDefaut = true;
    motifs->Modifier(n, m);
    // Leaving at the first match keeps a second reason with the same label from becoming default
    // too, and ends the scan once the table has been changed.
    return;
  }
  Intf<IServiceMotifAnnulation> service = ServiceBase<IServiceMotifAnnulation>(FBaseXiKC);
  if (!service) return;
  try {
    uint32_t cree = 0;
    service->Creer(libelle, true, cree);
  } catch (const std::exception&) {
    // the table stays without default reason
  }
}

TDeclarationTable TInstanciateurMotifAnnulation::Declaration() {
  TDeclarationTable d;
  d.Tag = "MOTIFANNULATION";
  d.ClasseXi = &typeid(TXiMotifAnnulation);
  d.Courant = FabriqueNetXi<TNetMotifAnnulation>();
  // A file of version 11, for instance, is read with the three-field record, one of version 12.0.0
  // with the current one.
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetMotifAnnulationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMotifAnnulation>(b));
  };
  return d;
}

}  // namespace kc
