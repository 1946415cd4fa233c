// "TYPOLOGIECOURS".
#include "netbase/tables/NetTableKC_TypologieCours.h"

#include "app/langue/ChainesRessources.h"
#include "model/ModelesCours.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/Periode_idl.h"

namespace kc {

namespace {
// Reads and writes course typologies, and moves settings that older files kept on the typology
// over to the course models. While an old file is read, each record's duration and attendance go
// into a shared converter, keyed by the typology's file ident. Once the models are there, the
// converter applies them through the model service. The manager at the end adds the built-in
// typologies, and the declaration ties these parts together.
const TDescriptionSQL kSQLTypologieCours{"KAL_TYPOLOGIECOURS",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"COULEUR", TypeColonneSQL::Couleur},
                                          {"NOM", TypeColonneSQL::Chaine, 13, true}},
                                         "PK_KAL_TYPOLOGIECOURS",
                                         {},
                                         {{"IX_KAL_TYPOLOGIECOURS", {"NOM"}, true}}};

// The typology of that name, else the one the service creates (0 when it
// refuses, or when creating is not allowed).
uint32_t TrouverOuCreer(TBaseXi* base, TXiTypologieCours& typologies, const std::string& nom, bool creer) {
  // Looking up the name first means a typology already in the table is reused, even when creating
  // is not allowed.
  if (uint32_t n = typologies.GetTypologieParNom(nom)) return n;
  if (!creer) return 0;
  try {
    if (Intf<IServiceTypologieCours> service = ServiceBase<IServiceTypologieCours>(base)) {
      uint32_t cree = 0;
      service->Creer(nom, cree);
      return cree;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
}  // namespace

bool TNetTypologieCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                              TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLTypologieCours, structures, s);
}

void TNetTypologieCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetTypologieCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "COULEUR", f.Couleur);
  RemplirColonne(s, "NOM", f.Nom);
}

Intf<IResultat> TNetTypologieCoursAvant12_0_0::EnregistrementVersArticle(const TypeNetTypologieCoursAvant12_0_0& f,
                                                                         TypeTypologieCours& a, TypeNetCommande) {
  // Copies the fields that match in name and type; the two older settings are handed over
  // separately below.
  CopierChampsHomonymes(f, a);
  if (TDictionnaireConvertisseurs* c = FBase ? FBase->Convertisseurs() : nullptr) {
    // The converter is found by the name under which Declaration registers it. If it is absent,
    // the cast gives null and the record is still read, without its older settings being kept.
    Intf<IInterface> report = c->Get(TReportDureeEtPresenceObligDeTypologieSurModeleCours::kNom);
    if (auto* r = dynamic_cast<TReportDureeEtPresenceObligDeTypologieSurModeleCours*>(report.get()))
      r->Ajouter(f.Ident, f.Duree, f.AppelObligatoire);
  }
  return nullptr;
}

void TReportDureeEtPresenceObligDeTypologieSurModeleCours::ConvertirPostTable() {
  // Set before the early returns, so that the call at the end of the read does not run the
  // conversion again after the call that follows the models' table.
  FFait = true;
  auto* modeles = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiModeleCours>() : nullptr;
  auto* typologies = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiTypologieCours>() : nullptr;
  if (!modeles || !typologies) return;
  Intf<IServiceModeleCours> service = ServiceBase<IServiceModeleCours>(FBaseXiKC);
  if (!service) return;
  for (uint32_t modele : modeles->Numeros()) {
    const TypeModeleCours* m = modeles->Donnees(modele);
    if (!m || m->NumeroTypologie == 0) continue;
    // The model refers to its typology by number, while the durations are keyed by file ident,
    // hence the translation. A typology with no recorded duration leaves the model as it is.
    auto duree = FDurees.find(typologies->IdentDeNumero(m->NumeroTypologie));
    if (duree != FDurees.end()) service->ModifierDuree(modele, duree->second);
  }
  for (uint32_t typologie : typologies->Numeros()) {
    // The first pass served the typologies that have models; this one gives a model to those that
    // have none, so their settings have somewhere to go.
    if (!modeles->GetModelesDeTypologie(typologie).empty()) continue;
    const uint32_t ident = typologies->IdentDeNumero(typologie);
    std::string nom;
    // Takes the lowest free number, starting again from 1 for each typology. If the names ending
    // in 1 and 2 are taken, the third try ends in 3 and is kept.
    for (int n = 1;; ++n) {
      nom = rs::NetTypologieCours_RS_Modele() + std::to_string(n);
      bool pris = false;
      for (uint32_t modele : modeles->Numeros())
        if (modeles->Donnees(modele)->Nom == nom) {
          pris = true;
          break;
        }
      if (!pris) break;
    }
    uint32_t modele = 0;
    service->Creer(nom, modele);
    service->ModifierTypologieCours(modele, typologie);
    auto duree = FDurees.find(ident);
    if (duree != FDurees.end()) service->ModifierDuree(modele, duree->second);
    auto presence = FPresences.find(ident);
    // The other two values, not filled in and no, leave the new model's attendance setting as the
    // service created it.
    if (presence != FPresences.end() && presence->second == TypeAppelObligTypologieCoursAvant12_0_0::aotcOui)
      service->ModifierPresenceObligatoire(modele, true);
  }
}

void TGestionnaireArticlesInitiauxTypologieCours::CreerArticlesObligatoires(bool sansCreation) {
  auto* typologies = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiTypologieCours>() : nullptr;
  if (!typologies) return;
  // With creation forbidden, an existing "Aucun" is still found and marked; if there is none, the
  // 0 skips both calls.
  if (uint32_t aucun = TrouverOuCreer(FBaseXiKC, *typologies, "Aucun", !sansCreation)) {
    typologies->AjouterTypologieInitiale(aucun);
    typologies->SetTypologieAucun(aucun);
  }
}

void TGestionnaireArticlesInitiauxTypologieCours::CreerArticlesParDefaut(uint32_t nombreAvant) {
  auto* typologies = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiTypologieCours>() : nullptr;
  if (nombreAvant != 0 || !typologies) return;
  // Names are handled one by one: a refused one returns 0 and is left unmarked, and the loop goes
  // on to the next.
  for (const std::string& nom : {rs::NetTypologieCours_RS_Cours(), rs::NetTypologieCours_RS_TD(),
                                 rs::NetTypologieCours_RS_TP(), rs::NetTypologieCours_RS_Option()})
    if (uint32_t n = TrouverOuCreer(FBaseXiKC, *typologies, nom, true)) typologies->AjouterTypologieInitiale(n);
}

TDeclarationTable TInstanciateurTypologieCours::Declaration(TBaseXi* base) {
  TDeclarationTable d;
  d.Tag = "TYPOLOGIECOURS";
  d.ClasseXi = &typeid(TXiTypologieCours);
  d.Courant = FabriqueNetXi<TNetTypologieCours>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetTypologieCoursAvant12_0_0>(), nullptr}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxTypologieCours>(b));
  };
  d.Convertisseurs = [base](TDictionnaireConvertisseurs& c, bool ancien) {
    // Only the older layout fills the converter, so a current file registers none.
    if (!ancien) return;
    c.AjouterConvertisseurPostTable(
        TReportDureeEtPresenceObligDeTypologieSurModeleCours::kNom,
        Intf<IInterface>(static_cast<IConvertisseurPostTable*>(
            Nouveau<TReportDureeEtPresenceObligDeTypologieSurModeleCours>(base))),
        {&typeid(TXiModeleCours)});
  };
  return d;
}

}  // namespace kc
