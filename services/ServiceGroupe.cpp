// The group service: creation and composition of groups.
#include "services/ServiceGroupe.h"

#include <algorithm>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/LiensNotation.h"
#include "model/RelationsCours.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/services/Cours_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/SupTestsCours.h"
#include "placement/CompatibiliteRessources.h"
#include "placement/CoursDeRessource.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The kinds a group may hold. A group is not among them, so groups cannot be nested.
bool EstComposante(G g) { return g == G::Classe || g == G::TD || g == G::Option; }

}  // namespace

void TServiceGroupe::DeclarerService() {
  DeclarerServiceMetier<IServiceGroupe>([this](IInfoServiceInvocable& info) {
    // Describes the operations shared by the resource services; the lines after it add those
    // proper to groups. Every number here, groups and components alike, belongs to the one
    // resource table.
    DecrireOperationsRessource(info);
    TXiRessource* ressources = BaseXiKC()->XiRessource();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    DefinirSerialisateurNumeroArticle(info, "AjouterComposante", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "AjouterComposante", "ANumeroGroupe", ressources);
    DefinirSerialisateurNumeroArticle(info, "SoustraireComposante", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "SoustraireComposante", "ANumeroGroupe", ressources);
    DefinirSerialisateurNumeroArticle(info, "TransfererComposante", "ANumeroGroupeOrigine", ressources);
    DefinirSerialisateurNumeroArticle(info, "TransfererComposante", "ANumeroComposante", ressources);
    DefinirSerialisateurNumeroArticle(info, "TransfererComposante", "ANumeroGroupeDestinataire", ressources);
  });
}

void TServiceGroupe::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif, int32_t ACouleur,
                           uint32_t& ANumeroCree) {
  CreerRessource(G::Groupe, ACode, ANom, "", ACouleur, 0, true, AEffectif, 0, false, ANumeroCree);
}

// std::unique drops only neighbouring duplicates, so this relies on the list arriving in ascending
// order: 4, 4, 9 becomes 4, 9, but 4, 9, 4 would keep both 4s.
std::vector<uint32_t> TServiceGroupe::CoursDuGroupe(uint32_t ANumeroGroupe) {
  std::vector<uint32_t> cours = ListeCoursDeRessourceNumero(BaseXiKC(), ANumeroGroupe, false, false, DomainePlein);
  cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
  return cours;
}

// Answers the code of the first test that fails and changes nothing, so it can be called on its
// own to learn the reason that AjouterComposante does not give. The order matters when several
// reasons hold at once.
int32_t TServiceGroupe::VerifierAjoutComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  TBaseXiKC* b = BaseXiKC();
  // Tested before existence, so two equal numbers answer 6 even when no such resource exists.
  if (ANumeroRessource == ANumeroGroupe) return 6;
  TXiRessource* ressources = b->XiRessource();
  // The || order keeps GetGenre from being called on a number that does not exist.
  if (!ressources->ArticleExiste(ANumeroRessource) || !ressources->ArticleExiste(ANumeroGroupe) ||
      !EstComposante(ressources->GetGenre(ANumeroRessource)) || ressources->GetGenre(ANumeroGroupe) != G::Groupe)
    return 1;
  const uint32_t groupe[1] = {ANumeroGroupe};
  const std::vector<uint32_t> composantes = b->RequetesRessources()->GetRessourcesLiees(groupe);
  // Looks for the resource and those attached to it among the group's components. With a TD of a
  // class already in the group, adding the whole class answers 2, since its pupils would be there
  // twice. binary_search needs the component list in ascending order.
  for (uint32_t r : ListeRessourcesRattachees(b, ANumeroRessource))
    if (std::binary_search(composantes.begin(), composantes.end(), r)) return 2;
  if (!RessourcesCompatibles(b, ANumeroRessource, ANumeroGroupe, TDateTime(), TDateTime(), true)) return 3;
  if (!RessourceDisponiblePourCoursDe(b, ANumeroRessource, ANumeroGroupe)) return 4;
  // Marking periods matter only when the group already follows a marking service. They are looked
  // up on the parent of the component, not on the component itself.
  if (!b->XiRelationRessourceServiceNotation()->GetRelationsDeRessource(ANumeroGroupe).empty()) {
    const uint32_t parente = b->RequetesRessources()->GetRessourceParente(ANumeroRessource);
    if (b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(parente).empty()) return 5;
  }
  return 0;
}

void TServiceGroupe::AjouterComposanteAuCours(uint32_t ANumeroRessource, uint32_t ANumeroGroupe,
                                              uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours cours;
  b->XiCours()->LireArticleExistant(ANumeroCours, cours);
  // Placed before the access test, so a father course is passed over and never causes a refusal.
  if (cours.ParenteCours == TypeParenteCours::CoursPere) return;
  // When called from AjouterComposante, this raise leaves the transaction, so one forbidden course
  // also undoes the relation and the courses already done.
  if (AccesCoursInterdit(b, ANumeroCours)) LeverResultat<TResultatBaseCreationImpossible>();
  const TypeParametresDiagnostic diagnostic{};
  const TypeDomaine semainesGroupe = b->XiRelationCours()->GetDomaineRelation(ANumeroCours, ANumeroGroupe);
  const TypeDomaine semainesRessource = b->XiRelationCours()->GetDomaineRelation(ANumeroCours, ANumeroRessource);
  // Equal weeks leave nothing to add. With the group on weeks 1 to 10, a component on the same ten
  // is skipped, while one on weeks 1 to 5 goes to the course service with the group's full ten
  // weeks.
  if (semainesRessource == semainesGroupe) return;
  ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours")
      ->AjouterRessource(ANumeroCours, ANumeroRessource, semainesGroupe, diagnostic);
}

void TServiceGroupe::AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    const TypeRessource r = LireRessource(ANumeroRessource), g = LireRessource(ANumeroGroupe);
    // Tested here although the composition test also covers kinds: there a wrong kind is code 1,
    // which the next line would turn into the "already exists" refusal instead of the context
    // error.
    if (!EstComposante(r.Genre) || g.Genre != G::Groupe) LeverResultat<TResultatBaseContexteIncorrect>();
    // Must come before the link is made: once linked, the component would be found in the group
    // and the test would answer 2.
    if (VerifierAjoutComposante(ANumeroRessource, ANumeroGroupe) != 0) LeverResultat<TResultatBaseCreationImpossible>();
    LierRessources(ANumeroGroupe, ANumeroRessource);
    for (uint32_t c : CoursDuGroupe(ANumeroGroupe)) AjouterComposanteAuCours(ANumeroRessource, ANumeroGroupe, c);
    TXiRelationRessourceServiceNotation* suivis = b->XiRelationRessourceServiceNotation();
    const std::vector<uint32_t> services = suivis->GetServicesDeRessource(ANumeroGroupe);
    // Leaves the lambda only, so the transaction still ends normally. The marking service is
    // required after this point, hence a group without marking can be changed in a base that lacks
    // that service.
    if (services.empty()) return;
    Intf<IServiceServiceNotation> notation = ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation");
    for (uint32_t s : services) {
      const uint32_t service[1] = {s}, ressource[1] = {ANumeroRessource}, groupe[1] = {ANumeroGroupe};
      // Assignments of the sub-services count too: a service with none of its own still takes the
      // second path if a sub-service has some.
      if (b->RequetesNotation()->GetDevoirsDuServiceEtSousServices(s).empty()) {
        notation->AjouterRessources(service, ressource, OOT_ContinuerSiErreur);
        continue;
      }
      // A service that holds assignments keeps its resources: the group
      // leaves it unless the component already follows it.
      const std::vector<uint32_t> suivants = suivis->GetRessourcesDuService(s);
      // Example: group 12 follows a service with assignments. If component 7 is already among its
      // followers, nothing changes; if not, group 12 is taken out and 7 is not added.
      if (std::find(suivants.begin(), suivants.end(), ANumeroRessource) == suivants.end())
        notation->EnleverRessources(service, groupe, OOT_ContinuerSiErreur);
    }
  });
}

void TServiceGroupe::SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    const TypeRessource r = LireRessource(ANumeroRessource), g = LireRessource(ANumeroGroupe);
    // Either kind wrong refuses, before anything changes.
    if (!EstComposante(r.Genre) || g.Genre != G::Groupe) LeverResultat<TResultatBaseContexteIncorrect>();
    // First of the changes: a component that is not in the group raises here, before any course or
    // marking service is touched.
    SupprimerRelationsEntreLesRessources(ANumeroGroupe, ANumeroRessource);
    const std::vector<uint32_t> cours = CoursDuGroupe(ANumeroGroupe);
    if (!cours.empty()) {
      Intf<IServiceCours> service = ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours");
      for (uint32_t c : cours) {
        // Father courses are skipped as they are on adding, since the component was never put into
        // them by this service.
        if (b->XiCours()->EstCoursPere(c)) continue;
        // The weeks are read course by course, because the group may have different weeks in each;
        // the component is taken out over those weeks.
        const TypeDomaine semainesGroupe = b->XiRelationCours()->GetDomaineRelation(c, ANumeroGroupe);
        service->SoustraireRessource(c, ANumeroRessource, semainesGroupe, DomainePlein, false);
      }
    }
    // The services are sorted out first and changed afterwards, so the marking service is required
    // only when there is work for it. Those with assignments are left out, and the component stays
    // in them.
    std::vector<uint32_t> sansDevoirs;
    for (uint32_t s : b->XiRelationRessourceServiceNotation()->GetServicesDeRessource(ANumeroGroupe))
      if (b->RequetesNotation()->GetDevoirsDuServiceEtSousServices(s).empty()) sansDevoirs.push_back(s);
    if (sansDevoirs.empty()) return;
    Intf<IServiceServiceNotation> notation = ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation");
    for (uint32_t s : sansDevoirs) {
      const uint32_t service[1] = {s}, ressource[1] = {ANumeroRessource};
      notation->EnleverRessources(service, ressource, OOT_ContinuerSiErreur);
    }
  });
}

void TServiceGroupe::TransfererComposante(uint32_t ANumeroGroupeOrigine, uint32_t ANumeroComposante,
                                          uint32_t ANumeroGroupeDestinataire) {
  // Each of the two calls opens its own transaction inside this one, so a refusal by the
  // destination also restores the component's place in the origin.
  ExecuterEnTransaction([&] {
    // Taking out comes first so that the destination's tests see the component without the courses
    // it had through the origin group; the other order could refuse it for a clash with them.
    SoustraireComposante(ANumeroComposante, ANumeroGroupeOrigine);
    AjouterComposante(ANumeroComposante, ANumeroGroupeDestinataire);
  });
}

}  // namespace kc
