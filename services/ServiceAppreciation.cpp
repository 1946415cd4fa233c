// The appreciation service.
#include "services/ServiceAppreciation.h"

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/LiensNotation.h"
#include "model/RequetesNotation.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- registration and rights

void TServiceAppreciation::DeclarerService() {
  // Parameters are tied to their tables by text: operation and parameter names must match those of
  // the interface, so a rename there has to be repeated here. "ATableauAppels.Elements" designates
  // the numbers inside the array, not the array itself.
  DeclarerServiceMetier<IServiceAppreciation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiAppreciation* appreciations = b->XiAppreciation();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroEleve", b->XiEleve());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroRelationPeriodeNotationServiceNotation",
                                      b->XiRelationPeriodeNotationServiceNotation());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", appreciations);
    DefinirSerialisateurNumeroArticle(info, "ModifierIntitule", "ANumeroAppreciation", appreciations);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroAppreciation", appreciations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAppels.Elements", appreciations);
  });
}

bool TServiceAppreciation::PossedeDroit() { return PeutCreerAppreciation(); }

// Unlike the rights of services that test AppelExterieur, this one is asked of calls from other
// services as well.
void TServiceAppreciation::ExigerDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// The relation leads to its marking service and its period, and the marking queries tell whether
// that service is still open in that period.
void TServiceAppreciation::VerifierCloture(uint32_t ARelation) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  // A relation that no longer exists closes nothing, so an appreciation left without one can still
  // be changed or deleted.
  if (!liens->ArticleExiste(ARelation)) return;
  const TypeRelationPeriodeNotationServiceNotation* lien = liens->Donnees(ARelation);
  // The service comes first and the period second, the reverse of the order in the relation's
  // name.
  if (!b->RequetesNotation()->EstServiceOuvertDansPeriode(lien->NumeroServiceNotation, lien->NumeroPeriodeNotation))
    LeverResultat<TResultatBaseModificationElementImpossible>();
}

// --- operations

void TServiceAppreciation::Creer(uint32_t ANumeroEleve, uint32_t ANumeroRelationPeriodeNotationServiceNotation,
                                 const std::string& AIntitule, uint32_t& ANumeroCree) {
  // Set before the first check, so that a refused creation leaves 0 and not a stale number.
  ANumeroCree = 0;
  ExigerDroit();
  TBaseXiKC* b = BaseXiKC();
  b->XiEleve()->VerifierArticleExiste(ANumeroEleve);
  // Has to precede VerifierCloture, which accepts a missing relation without a word.
  b->XiRelationPeriodeNotationServiceNotation()->VerifierArticleExiste(ANumeroRelationPeriodeNotationServiceNotation);
  VerifierCloture(ANumeroRelationPeriodeNotationServiceNotation);
  TXiAppreciation* appreciations = b->XiAppreciation();
  TypeAppreciation a;
  appreciations->InitialiserArticle(a);
  a.NumeroEleve = ANumeroEleve;
  a.NumeroRelationPeriodeNotationServiceNotation = ANumeroRelationPeriodeNotationServiceNotation;
  a.Intitule = AIntitule;
  ANumeroCree = appreciations->Creer(a);
}

void TServiceAppreciation::ModifierIntitule(uint32_t ANumeroAppreciation, const std::string& AIntitule) {
  ExigerDroit();
  TXiAppreciation* appreciations = BaseXiKC()->XiAppreciation();
  // Comes before the read, so the default appreciation is refused whatever the state of its
  // period.
  VerifierModificationArticle(*appreciations, ANumeroAppreciation);
  TypeAppreciation a;
  appreciations->LireArticleExistant(ANumeroAppreciation, a);
  // The caller gives only the appreciation's number, so the relation to test comes from the stored
  // record.
  VerifierCloture(a.NumeroRelationPeriodeNotationServiceNotation);
  a.Intitule = AIntitule;
  appreciations->Modifier(ANumeroAppreciation, a);
}

// With AAvecVerifCloture false only the closed rule is dropped: the right and the table's own
// deletion check still apply. The record is read first because the closed rule needs its relation.
void TServiceAppreciation::Supprimer(uint32_t ANumeroAppreciation, bool AAvecVerifCloture) {
  ExigerDroit();
  TXiAppreciation* appreciations = BaseXiKC()->XiAppreciation();
  TypeAppreciation a;
  appreciations->LireArticleExistant(ANumeroAppreciation, a);
  if (AAvecVerifCloture) VerifierCloture(a.NumeroRelationPeriodeNotationServiceNotation);
  VerifierSuppressionArticle(*appreciations, ANumeroAppreciation);
  appreciations->SupprimerArticle(ANumeroAppreciation);
}

Intf<IResultat> TServiceAppreciation::SupprimerTableau(std::span<const uint32_t> ATableauAppels,
                                                       TypeOptionOperationTableau AOption) {
  // The right is asked by each Supprimer, not once here, and the closed rule is judged element by
  // element, since the appreciations of one array may belong to different periods.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAppreciation(), ATableauAppels,
                                  AOption, [&](uint32_t a) { Supprimer(a, true); });
}

}  // namespace kc
