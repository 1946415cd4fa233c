#include "placement/Matieres.h"

#include <algorithm>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "placement/SuppressionAvecTableReferencante.h"

namespace kc {

namespace {

std::string TexteOuDefaut(std::string texte, const char* defaut) { return texte.empty() ? defaut : texte; }

}  // namespace

std::string LibelleMatiereAPreciser() {
  return TexteOuDefaut(rs::ServiceRessource_RS_MatiereAPreciser(), "Matière à preciser");
}

std::string LibelleReservationSalles() {
  return TexteOuDefaut(rs::ServiceRessource_RS_ReservationSalles(), "Réservation de salles");
}

bool MatiereSupprimable(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere) {
  if (!ABaseXi->XiMatiere()->ArticleExiste(ANumeroMatiere)) return false;
  const uint32_t matiere[1] = {ANumeroMatiere};
  std::string bloquant, avertissement;
  std::vector<uint32_t> supprimables;
  ListerReferencesAvantSuppression(matiere, ABaseXi->XiMatiere(), bloquant, avertissement, supprimables);
  return supprimables.size() == 1 && supprimables[0] == ANumeroMatiere;
}

int32_t NombreCoursMatiereRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource) {
  TXiCours* cours = ABaseXi->XiCours();
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  std::vector<uint32_t> vus;
  for (uint32_t n : relations->GetRelationsDeRessource(ANumeroRessource)) {
    const uint32_t c = relations->Donnees(n)->NumeroCours;
    const TypeCours* x = cours->Donnees(c);
    if (!x || x->NumeroMatiere != ANumeroMatiere) continue;
    if (std::find(vus.begin(), vus.end(), c) == vus.end()) vus.push_back(c);
  }
  return static_cast<int32_t>(vus.size());
}

bool EstMatierePersoDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource) {
  if (ANumeroMatiere == 0) return false;
  TXiRelationRessourceMatiere* relations = ABaseXi->XiRelationRessourceMatiere();
  for (uint32_t n : relations->GetRelationsDeRessource(ANumeroRessource))
    if (relations->Donnees(n)->NumeroMatierePerso == ANumeroMatiere) return true;
  return false;
}

}  // namespace kc
