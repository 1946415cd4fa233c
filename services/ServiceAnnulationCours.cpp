// The cancellation service.
#include "services/ServiceAnnulationCours.h"

#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- registration and rights

void TServiceAnnulationCours::DeclarerService() {
  // Ties each article number parameter to its table. Operations and parameters are named by
  // strings the compiler does not check against the interface, so renaming one there means
  // changing it here too. The ".Elements" suffix designates the numbers inside an array.
  DeclarerServiceMetier<IServiceAnnulationCours>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiAnnulationCours* annulations = b->XiAnnulationCours();
    TXiMotifAnnulation* motifs = b->XiMotifAnnulation();
    DefinirSerialisateurNumeroArticle(info, "ModifierMotif", "ANumeroAnnulationCours", annulations);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotif", "ANumeroMotif", motifs);
    DefinirSerialisateurNumeroArticle(info, "SupprimerLienCours", "ANumeroAnnulationCours", annulations);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotifTableau", "ATableauAnnulations.Elements", annulations);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotifTableau", "ANumeroMotif", motifs);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroAnnulationCours", annulations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAnnulations.Elements", annulations);
  });
}

// One of the three course rights is enough, whatever the operation on the cancellation.
bool TServiceAnnulationCours::PossedeDroitCours() {
  return PeutModifierCours() || PeutCreerCours() || PeutSupprimerCours();
}

// Calls that do not come from outside pass without any right, so other code of the program can use
// these operations whoever the current user is.
void TServiceAnnulationCours::ExigerDroitSiExterieur(bool AExterieur) {
  if (AExterieur && !PossedeDroitCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Two ways through: the current user administers the current server, or he shares the group of the
// cancellation's author. Unlike ExigerDroitSiExterieur, this applies to internal calls as well.
// With group copies 3 and 3 the deletion is allowed; with 3 and 5, or 0 and 0, it is refused.
void TServiceAnnulationCours::ExigerDroitSuppression(const TypeAnnulationCours& AAnnulation) {
  TBaseXiKC* b = BaseXiKC();
  TXiCopieUtilisateur* copies = b->XiCopieUtilisateur();
  const TypeCopieUtilisateur* courant = copies->Donnees(copies->GetCopieUtilisateurCourant());
  // A copy without an original has no user to look up in the users base, so only the group test
  // below can still allow it.
  if (courant && courant->NoOriginal != 0 &&
      TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(courant->NoOriginal))
    return;
  // A cancellation made by a resource, or whose author's copy is gone, has
  // no group to share.
  const TypeCopieUtilisateur* auteur = AAnnulation.Modifiant.Genre == TypeGenreModifiant::dmUtilisateur
                                           ? copies->Donnees(AAnnulation.Modifiant.Numero)
                                           : nullptr;
  // Two users without a group are not of the same group.
  if (courant && auteur && auteur->NoCopieGroupe != 0 && auteur->NoCopieGroupe == courant->NoCopieGroupe) return;
  LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- the reason and the link to the course

void TServiceAnnulationCours::ChangerMotif(uint32_t ANumeroAnnulationCours, uint32_t ANumeroMotif) {
  TXiAnnulationCours* annulations = BaseXiKC()->XiAnnulationCours();
  // Comes before the comparison of reasons, so a cancellation that may not be modified is refused
  // even when the reason would stay the same. An unchanged reason then causes no write.
  VerifierModificationArticle(*annulations, ANumeroAnnulationCours);
  TypeAnnulationCours a;
  annulations->LireArticleExistant(ANumeroAnnulationCours, a);
  if (a.NumeroMotifAnnulation == ANumeroMotif) return;
  a.NumeroMotifAnnulation = ANumeroMotif;
  annulations->Modifier(ANumeroAnnulationCours, a);
}

void TServiceAnnulationCours::ModifierMotif(uint32_t ANumeroAnnulationCours, uint32_t ANumeroMotif) {
  ExigerDroitSiExterieur(AppelExterieur("ModifierMotif"));
  ChangerMotif(ANumeroAnnulationCours, ANumeroMotif);
}

void TServiceAnnulationCours::SupprimerLienCours(uint32_t ANumeroAnnulationCours) {
  ExigerDroitSiExterieur(AppelExterieur("SupprimerLienCours"));
  ModifierArticle(*BaseXiKC()->XiAnnulationCours(), ANumeroAnnulationCours, false,
                  [](TypeAnnulationCours& a) { a.NumeroCours = 0; });
}

void TServiceAnnulationCours::ModifierMotifTableau(std::span<const uint32_t> ATableauAnnulations,
                                                   uint32_t ANumeroMotif, TypeOptionOperationTableau) {
  // Asked once for the whole array, before the first change; ChangerMotif itself asks no user
  // right.
  ExigerDroitSiExterieur(AppelExterieur("ModifierMotifTableau"));
  for (uint32_t n : ATableauAnnulations) ChangerMotif(n, ANumeroMotif);
}

// --- deletion

void SupprimerAnnulationEtRelations(TBaseXiKC* b, uint32_t ANumeroAnnulationCours) {
  // The relations go first, so that none is left pointing to a deleted cancellation. No right or
  // deletion check is made here: the caller must have done both, as Supprimer does.
  TXiRelationAnnulationCoursRessource* relations = b->XiRelationAnnulationCoursRessource();
  for (uint32_t r : relations->GetRelationsDeAnnulation(ANumeroAnnulationCours)) relations->SupprimerArticle(r);
  b->XiAnnulationCours()->SupprimerArticle(ANumeroAnnulationCours);
}

void TServiceAnnulationCours::Supprimer(uint32_t ANumeroAnnulationCours, const TypeDomaine& ADomaine) {
  TBaseXiKC* b = BaseXiKC();
  TXiAnnulationCours* annulations = b->XiAnnulationCours();
  TXiRelationAnnulationCoursRessource* relations = b->XiRelationAnnulationCoursRessource();
  // The checks, the narrowed relations and the cancellation share one transaction, so a failure on
  // a later relation also undoes the earlier ones.
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*annulations, ANumeroAnnulationCours);
    TypeAnnulationCours a;
    annulations->LireArticleExistant(ANumeroAnnulationCours, a);
    ExigerDroitSuppression(a);
    // Only what is asked, not locked and really cancelled is removed. Asking for 1 to 10 with 1 to
    // 4 locked, on a cancellation over 3 to 8, removes 5 to 8 and leaves 3 to 4.
    const TypeDomaine supprimees =
        (ADomaine - b->ParametresTemps()->GetDomaineVerrouillage()) * a.DomaineAnnulation;
    // A request that falls wholly on locked or uncancelled positions is refused instead of passing
    // for a success.
    if (supprimees.EstVide()) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    const std::vector<uint32_t> liens = relations->GetRelationsDeAnnulation(ANumeroAnnulationCours);
    if (supprimees == a.DomaineAnnulation) {
      SupprimerAnnulationEtRelations(b, ANumeroAnnulationCours);
      return;
    }
    // Never empty here, since removing the whole domain returned above. Each relation is cut to
    // this remainder so that it does not outlast its cancellation: with 3 to 4 left, a relation
    // over 3 to 6 becomes 3 to 4.
    const TypeDomaine restantes = a.DomaineAnnulation - supprimees;
    for (uint32_t r : liens)
      ModifierArticle(*relations, r, false,
                      [&](TypeRelationAnnulationCoursRessource& l) { l.DomaineRelation.Intersecter(restantes); });
    a.DomaineAnnulation = restantes;
    annulations->Modifier(ANumeroAnnulationCours, a);
  });
}

Intf<IResultat> TServiceAnnulationCours::SupprimerTableau(std::span<const uint32_t> ATableauAnnulations,
                                                          const TypeDomaine& ADomaine,
                                                          TypeOptionOperationTableau AOption) {
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAnnulationCours());
  for (uint32_t n : ATableauAnnulations) {
    // Each element gets the full checks of Supprimer against the same domain; its success is
    // recorded only once that call has returned without raising.
    Supprimer(n, ADomaine);
    resultat->AjouterSucces();
  }
  return ResultatOperationTableau(*resultat, AOption);
}

}  // namespace kc
