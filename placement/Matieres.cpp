/*
 * Answers questions about subjects from the tables of a base: their built-in labels, whether one
 * can be deleted, and how a resource is tied to one. Each answer is computed afresh at every call
 * and nothing is kept between calls.
 */
#include "placement/Matieres.h"

#include <algorithm>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/Ressources.h"
#include "model/RequetesMatieres.h"
#include "placement/SuppressionAvecTableReferencante.h"

namespace kc {

namespace {

// An empty text from the language module counts as missing, so the built-in one replaces it.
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
  // Only the list of deletable numbers decides; the blocking and warning texts are dropped.
  ListerReferencesAvantSuppression(matiere, ABaseXi->XiMatiere(), bloquant, avertissement, supprimables);
  return supprimables.size() == 1 && supprimables[0] == ANumeroMatiere;
}

int32_t NombreCoursMatiereRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r || r->Genre == TypeGenreRessource::Groupe) return 0;
  TXiCours* cours = ABaseXi->XiCours();
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  int32_t nombre = 0;
  for (uint32_t numero : cours->GetCoursDeMatiere(ANumeroMatiere)) {
    const TypeCours* c = cours->Donnees(numero);
    if (!c) continue;
    bool suit = false;
    for (uint32_t rel : relations->GetRelationsRessourceCours(numero, ANumeroRessource)) {
      TypeDomaine semaines = relations->Donnees(rel)->DomaineRelation;
      // A fixed course happens on its own weeks only: a relation on weeks 1 to 10 with a course on
      // week 12 leaves nothing, so it does not count. For a mobile course the weeks of the
      // relation are enough.
      if (!c->CoursMobile) semaines.Intersecter(c->DomaineCours);
      if (!semaines.EstVide()) {
        suit = true;
        // One relation with weeks is enough, so a course counts once however many relations tie it
        // to the resource.
        break;
      }
    }
    if (!suit) continue;
    if (c->ParenteCours == TypeParenteCours::CoursPere &&
        c->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable)) {
      const std::vector<uint32_t> fils = ABaseXi->RequetesCours()->GetCoursFils(numero);
      // A child whose record cannot be read does not block the parent, and a parent without
      // children passes too.
      if (!std::all_of(fils.begin(), fils.end(), [&](uint32_t f) {
            const TypeCours* cf = cours->Donnees(f);
            return !cf || cf->NumeroMatiere == c->NumeroMatiere;
          }))
        continue;
    }
    ++nombre;
  }
  return nombre;
}

bool EstMatierePersoDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource) {
  // Refused first, since a record whose NumeroMatierePerso is 0 would otherwise match.
  if (ANumeroMatiere == 0) return false;
  TXiRelationRessourceMatiere* relations = ABaseXi->XiRelationRessourceMatiere();
  for (uint32_t n : relations->GetRelationsDeRessource(ANumeroRessource))
    if (relations->Donnees(n)->NumeroMatierePerso == ANumeroMatiere) return true;
  return false;
}

}  // namespace kc
