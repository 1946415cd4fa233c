// The course service: which resources take part in a course and on which
// weeks. A parent's relations are rebuilt from its children's.
#include <algorithm>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/Ressources.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"

namespace kc {

// --- a parent's relations

void TServiceCours::RefaireRelationsPere(uint32_t ANumeroPere, uint32_t ANumeroRessource) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t n : RelationsCoursRessource(ANumeroPere, ANumeroRessource)) SupprimerRelationCours(n, false);
  // One set of weeks per order number: as many as the rooms of a room
  // group, one for any other resource (more when a child holds a higher
  // order number).
  const TypeRessource* ressource = b->XiRessource()->Donnees(ANumeroRessource);
  std::vector<TypeDomaine> parOrdre(static_cast<size_t>(std::max<int32_t>(1, ressource ? ressource->NombreSalles : 1)));
  for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroPere))
    for (uint32_t n : relations->GetRelationsRessourceCours(fils, ANumeroRessource)) {
      const TypeRelationCours* rel = relations->Donnees(n);
      const size_t ordre = static_cast<size_t>(std::max<int32_t>(1, rel->NumeroOrdre));
      if (ordre > parOrdre.size()) parOrdre.resize(ordre);
      parOrdre[ordre - 1] = parOrdre[ordre - 1] + rel->DomaineRelation;
    }
  for (const TypeDomaine& semaines : parOrdre) {
    uint32_t cree = 0;
    CreerRelationCours(ANumeroPere, ANumeroRessource, semaines, false, cree);
  }
}

void TServiceCours::MAJRelationsCoursPourPere(uint32_t ANumeroCoursPere) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypeCours pere;
    b->XiCours()->LireArticleExistant(ANumeroCoursPere, pere);
    if (pere.ParenteCours != TypeParenteCours::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
    TRequetesCours* requetes = b->RequetesCours();
    // The resources of the parent and of its children, each once.
    std::vector<uint32_t> ressources = requetes->GetToutesRessourcesDuCours(ANumeroCoursPere, false);
    for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCoursPere))
      for (uint32_t r : requetes->GetToutesRessourcesDuCours(fils, false))
        if (std::find(ressources.begin(), ressources.end(), r) == ressources.end()) ressources.push_back(r);
    for (uint32_t r : ressources) RefaireRelationsPere(ANumeroCoursPere, r);
  });
}

}  // namespace kc
