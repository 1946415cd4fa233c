// The marking-module service.
#include "services/ServiceModuleNotation.h"

#include <algorithm>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/rpc/ResultatBase.h"
#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/ServiceNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The modules of the resource by order.
std::vector<uint32_t> ModulesParOrdre(TXiModuleNotation& modules, uint32_t ressource) {
  // The list comes from the (resource, order) index, so a module's position in it stands for its
  // order as long as orders run 0..n-1. ModifierOrdre relies on this to find both its start and
  // its target.
  return modules.FIndexRessourceOrdre->ListeNumerosDe(&TypeModuleNotation::NumeroRessource, ressource);
}

}  // namespace

// --- registration and rights

void TServiceModuleNotation::DeclarerService() {
  // Ties the numeric parameters of each operation to the table they number. Operations and
  // parameters are given as text, so the compiler does not notice a name that no longer matches
  // the interface: a renamed operation or parameter must be changed here too.
  DeclarerServiceMetier<IServiceModuleNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiModuleNotation* modules = b->XiModuleNotation();
    TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroRessource", b->XiRessource());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modules);
    for (const char* operation : {"ModifierLibelle", "ModifierOrdre"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroModuleNotation", modules);
    // These operations take arrays, so the path ends in ".Elements": the serialiser applies to
    // each number of the array, not to the array itself.
    for (const char* operation :
         {"ModifierCoefficient", "AjouterPeriodesNotation", "EnleverPeriodesNotation",
          "ModifierArrondiEleveDePeriodeNotation", "ModifierArrondiGeneralDePeriodeNotation",
          "ModifierNombrePointECTS", "ModifierMoyenneSeuilECTS"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumerosModulesNotation.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ATableauModulesNotation.Elements", modules);
    for (const char* operation : {"AjouterPeriodesNotation", "EnleverPeriodesNotation"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumerosPeriodesNotation.Elements", periodes);
    for (const char* operation : {"ModifierArrondiEleveDePeriodeNotation", "ModifierArrondiGeneralDePeriodeNotation"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroPeriodeNotation", periodes);
  });
}

bool TServiceModuleNotation::PossedeDroit(TypeDroitModuleNotation ADroit) {
  switch (ADroit) {
    case TypeDroitModuleNotation::GererServiceNotation: return PeutGererServiceNotation();
    case TypeDroitModuleNotation::GererSousServiceNotation: return PeutGererSousServiceNotation();
    case TypeDroitModuleNotation::ModifierCalculMoyenne: return PeutModifierCalculMoyenne();
  }
  // Reached only by a value outside the enumeration, which is then refused. A new right needs its
  // own case above, or it is denied to everyone.
  return false;
}

// Goes through the virtual PossedeDroit, so an override changes the checks of the whole service.
// Creer calls PossedeDroit directly because it accepts either of two rights.
void TServiceModuleNotation::ExigerDroit(TypeDroitModuleNotation ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- creation

void TServiceModuleNotation::Creer(const std::string& ALibelle, uint32_t ANumeroRessource, uint32_t& ANumeroCree) {
  // Set before any check, so a refused creation leaves 0 in the caller's variable.
  ANumeroCree = 0;
  // The marking services create modules for their services and their
  // sub-services: either right will do.
  if (!PossedeDroit(TypeDroitModuleNotation::GererServiceNotation) &&
      !PossedeDroit(TypeDroitModuleNotation::GererSousServiceNotation))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  TBaseXiKC* b = BaseXiKC();
  const TypeRessource* ressource = b->XiRessource()->Donnees(ANumeroRessource);
  // An unknown number gives no data and is refused like a wrong kind. The null test must stay
  // first, since the others read through the pointer.
  if (!ressource || (ressource->Genre != G::Classe && ressource->Genre != G::TD && ressource->Genre != G::Option))
    LeverResultat<TResultatBaseModificationImpossible>();
  if (ALibelle.empty()) LeverResultat<TResultatBaseCreationImpossible>();
  // A TD or an option outside any partition has no promotion.
  const uint32_t promotion = b->RequetesRessources()->GetRessourceParente(ANumeroRessource);
  // Must come before any write: a module stored under resource 0 would belong to no promotion and
  // its order would count among unrelated modules.
  if (promotion == 0) LeverResultat<TResultatBaseModificationImpossible>();

  TXiModuleNotation* modules = b->XiModuleNotation();
  TypeModuleNotation m;
  modules->InitialiserArticle(m);
  m.Libelle = ALibelle;
  m.NumeroRessource = promotion;
  // With orders 0..n-1 the count is the first free place: three modules hold 0, 1 and 2, so the
  // new one takes 3. This holds only while deletions leave no gap, which SupprimerModule sees to.
  m.Ordre = static_cast<uint32_t>(modules->GetModulesDeRessource(promotion).size());
  ANumeroCree = modules->Creer(m);

  // The periods are read from the resource given, not from its promotion: a module asked for a TD
  // is stored under the class but receives the TD's own periods.
  const std::vector<uint32_t> periodes =
      b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(ANumeroRessource);
  if (periodes.empty()) return;
  const uint32_t cree[] = {ANumeroCree};
  // The module stays whatever its periods' outcome.
  AjouterPeriodesNotation(cree, periodes, OOT_ContinuerSiErreur);
}

// --- single fields

void TServiceModuleNotation::ModifierLibelle(uint32_t ANumeroModuleNotation, const std::string& ALibelle) {
  ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
  TXiModuleNotation* modules = BaseXiKC()->XiModuleNotation();
  modules->VerifierArticleExiste(ANumeroModuleNotation, true);
  // Unlike Creer, no test on an empty label.
  ModifierArticle(*modules, ANumeroModuleNotation, false, [&](TypeModuleNotation& m) { m.Libelle = ALibelle; });
}

Intf<IResultat> TServiceModuleNotation::ModifierCoefficient(std::span<const uint32_t> ANumerosModulesNotation,
                                                            uint16_t ACoefficient, TypeOptionOperationTableau AOption) {
  // Checked once before the array operation, so a user without the right is refused as a whole,
  // even with an empty array, rather than module by module in the result.
  ExigerDroit(TypeDroitModuleNotation::ModifierCalculMoyenne);
  TXiModuleNotation* modules = BaseXiKC()->XiModuleNotation();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, modules, ANumerosModulesNotation, AOption,
                                  [&](uint32_t n) {
                                    ExigerDroit(TypeDroitModuleNotation::ModifierCalculMoyenne);
                                    modules->VerifierArticleExiste(n, true);
                                    ModifierArticle(*modules, n, false,
                                                    [&](TypeModuleNotation& m) { m.Coefficient = ACoefficient; });
                                  });
}

Intf<IResultat> TServiceModuleNotation::ModifierNombrePointECTS(std::span<const uint32_t> ANumerosModulesNotation,
                                                                int32_t ANombrePointECTS,
                                                                TypeOptionOperationTableau AOption) {
  ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
  TXiModuleNotation* modules = BaseXiKC()->XiModuleNotation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, modules, ANumerosModulesNotation, AOption, [&](uint32_t n) {
        modules->VerifierArticleExiste(n, true);
        ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
        // Both bounds are accepted: 0 and 500 pass, -1 and 501 do not. Being inside the per-module
        // step, a bad value is reported against each module treated and an empty array never meets
        // the test.
        if (ANombrePointECTS < 0 || ANombrePointECTS > kMaxPointsECTS)
          LeverResultat<TResultatBaseModificationImpossible>();
        ModifierArticle(*modules, n, false, [&](TypeModuleNotation& m) { m.NombrePointsECTS = ANombrePointECTS; });
      });
}

Intf<IResultat> TServiceModuleNotation::ModifierMoyenneSeuilECTS(std::span<const uint32_t> ANumerosModulesNotation,
                                                                 uint16_t AMoyenneSeuilECTS,
                                                                 TypeOptionOperationTableau AOption) {
  ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
  TXiModuleNotation* modules = BaseXiKC()->XiModuleNotation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, modules, ANumerosModulesNotation, AOption, [&](uint32_t n) {
        modules->VerifierArticleExiste(n, true);
        ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
        // The threshold must be a mark or the "not yet marked" code. The test precedes the write,
        // so a refused value leaves the module's former threshold in place.
        if (!EstNoteOuPasEncoreNote(AMoyenneSeuilECTS)) LeverResultat<TResultatBaseModificationImpossible>();
        ModifierArticle(*modules, n, false, [&](TypeModuleNotation& m) { m.MoyenneSeuilECTS = AMoyenneSeuilECTS; });
      });
}

// --- order

void TServiceModuleNotation::ModifierOrdre(uint32_t ANumeroModuleNotation, uint32_t AOrdre) {
  TXiModuleNotation* modules = BaseXiKC()->XiModuleNotation();
  ExecuterEnTransaction([&] {
    // The article check comes before the right, so for a module that fails both, the article's
    // refusal is the one raised.
    VerifierModificationArticle(*modules, ANumeroModuleNotation);
    ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
    TypeModuleNotation module;
    modules->LireArticleExistant(ANumeroModuleNotation, module);
    const std::vector<uint32_t> liste = ModulesParOrdre(*modules, module.NumeroRessource);
    // Orders start at 0, so with four modules the last accepted target is 3. This also keeps
    // liste[AOrdre] below within bounds.
    if (AOrdre >= liste.size()) LeverResultat<TResultatBaseModificationImpossible>();
    const auto ici = std::find(liste.begin(), liste.end(), ANumeroModuleNotation);
    if (ici == liste.end()) LeverResultat<TResultatBaseModificationImpossible>();
    const uint32_t depart = static_cast<uint32_t>(ici - liste.begin());
    // Needed for more than speed: with equal places the loop below would start at depart + 1 and
    // move away from its stop value, running off the list. The return leaves only the lambda, so
    // the transaction ends normally with nothing written.
    if (AOrdre == depart) return;

    // The module met at the target waits out of range; the moved one takes
    // its place; those between shift towards the place left free, nearest
    // first, so that no two orders meet at any write.
    const int64_t sens = AOrdre < depart ? -1 : 1;
    // Taken from the list read before any write. The list is not refreshed afterwards, so its
    // positions keep meaning the former orders throughout the move.
    const uint32_t rencontre = liste[AOrdre];
    const auto ecrire = [&](uint32_t numero, uint32_t ordre) {
      ModifierArticle(*modules, numero, false, [&](TypeModuleNotation& m) { m.Ordre = ordre; });
    };
    // Example with A, B, C, D at 0..3 and A moved to 2: C is parked, A takes 2, B goes to 0, then
    // C leaves the parking order for 1, giving B, C, A, D. Without the parking, A would meet C at
    // order 2 and break the unique key.
    ecrire(rencontre, kOrdreParque);
    ecrire(ANumeroModuleNotation, AOrdre);
    // Signed 64-bit values let k go down as well as up without wrapping. Moving D from 3 to 0
    // gives sens -1: k takes 2 then 1, sending C to 3 and B to 2. For neighbouring places the loop
    // does not run at all.
    for (int64_t k = static_cast<int64_t>(depart) + sens; k != static_cast<int64_t>(AOrdre); k += sens)
      ecrire(liste[static_cast<size_t>(k)], static_cast<uint32_t>(k - sens));
    // The parked module comes back last, next to the target on the side the moved one came from.
    // That place is free only once the loop has shifted its occupant, or the moved module has left
    // it when the two were neighbours.
    ecrire(rencontre, static_cast<uint32_t>(static_cast<int64_t>(AOrdre) - sens));
  });
}

// --- periods

void TServiceModuleNotation::AjouterPeriodeAuModule(uint32_t AModule, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationModuleNotation* relations = b->XiRelationPeriodeNotationModuleNotation();
  // An existing relation is kept as it is, roundings included, so adding the same period twice is
  // harmless and raises nothing.
  if (relations->GetRelation(APeriode, AModule) != 0) return;
  TypeRelationPeriodeNotationModuleNotation r;
  relations->InitialiserArticle(r);
  r.NumeroModuleNotation = AModule;
  r.NumeroPeriodeNotation = APeriode;
  // The period's calendar, as the marking services' relations hold it: a
  // calendar's new period then finds the module.
  if (const TypePeriodeNotation* p = b->XiPeriodeNotation()->Donnees(APeriode))
    r.NumeroCalendrierNotation = p->NumeroCalendrierNotation;
  relations->Creer(r);
}

Intf<IResultat> TServiceModuleNotation::AjouterPeriodesNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                                                std::span<const uint32_t> ANumerosPeriodesNotation,
                                                                TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiModuleNotation* modules = b->XiModuleNotation();
  // No right is asked here: Creer and the cascades of other services call this after checking
  // their own.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Creation, modules, ANumerosModulesNotation, AOption,
                                  [&](uint32_t n) {
                                    for (uint32_t periode : ANumerosPeriodesNotation) {
                                      // A relation without module would mean nothing.
                                      modules->VerifierArticleExiste(n);
                                      // Checked period by period just before its relation is
                                      // written, so the periods ahead of a bad one have already
                                      // been handled when it raises.
                                      b->XiPeriodeNotation()->VerifierArticleExiste(periode, true);
                                      AjouterPeriodeAuModule(n, periode);
                                    }
                                  });
}

Intf<IResultat> TServiceModuleNotation::EnleverPeriodesNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                                                std::span<const uint32_t> ANumerosPeriodesNotation,
                                                                TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationModuleNotation* relations = b->XiRelationPeriodeNotationModuleNotation();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, b->XiModuleNotation(),
                                  ANumerosModulesNotation, AOption, [&](uint32_t n) {
                                    for (uint32_t periode : ANumerosPeriodesNotation) {
                                      const uint32_t relation = relations->GetRelation(periode, n);
                                      // GetRelation gives 0 when the module does not have the
                                      // period; this check then refuses it, before anything is
                                      // deleted.
                                      VerifierSuppressionArticle(*relations, relation);
                                      relations->SupprimerArticle(relation);
                                    }
                                  });
}

// Shared body of the two rounding operations: AEcrire receives the relation and the rounding and
// sets the one field that differs. The template is private and used only in this source file,
// which is why its body can stay out of the header.
template <class F>
Intf<IResultat> TServiceModuleNotation::ModifierArrondi(std::span<const uint32_t> AModules, uint32_t APeriode,
                                                        TypeArrondi AArrondi, TypeOptionOperationTableau AOption,
                                                        F&& AEcrire) {
  ExigerDroit(TypeDroitModuleNotation::ModifierCalculMoyenne);
  TBaseXiKC* b = BaseXiKC();
  TXiModuleNotation* modules = b->XiModuleNotation();
  TXiRelationPeriodeNotationModuleNotation* relations = b->XiRelationPeriodeNotationModuleNotation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, modules, AModules, AOption, [&](uint32_t n) {
        ExigerDroit(TypeDroitModuleNotation::ModifierCalculMoyenne);
        modules->VerifierArticleExiste(n);
        b->XiPeriodeNotation()->VerifierArticleExiste(APeriode);
        if (!EstArrondiValide(AArrondi)) LeverResultat<TResultatBaseModificationImpossible>();
        const uint32_t relation = relations->GetRelation(APeriode, n);
        // Roundings live on the relation between period and module, so a period has to be added to
        // the module before it can be given one. The relation is not created on the fly.
        if (relation == 0) throw EExceptionArticleInexistant(relations, 0);
        ModifierArticle(*relations, relation, false,
                        [&](TypeRelationPeriodeNotationModuleNotation& r) { AEcrire(r, AArrondi); });
      });
}

Intf<IResultat> TServiceModuleNotation::ModifierArrondiEleveDePeriodeNotation(
    std::span<const uint32_t> ANumerosModulesNotation, uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
    TypeOptionOperationTableau AOption) {
  return ModifierArrondi(ANumerosModulesNotation, ANumeroPeriodeNotation, AArrondi, AOption,
                         [](TypeRelationPeriodeNotationModuleNotation& r, TypeArrondi a) { r.ArrondiEleve = a; });
}

Intf<IResultat> TServiceModuleNotation::ModifierArrondiGeneralDePeriodeNotation(
    std::span<const uint32_t> ANumerosModulesNotation, uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
    TypeOptionOperationTableau AOption) {
  return ModifierArrondi(ANumerosModulesNotation, ANumeroPeriodeNotation, AArrondi, AOption,
                         [](TypeRelationPeriodeNotationModuleNotation& r, TypeArrondi a) { r.ArrondiGeneral = a; });
}

// --- deletion

void TServiceModuleNotation::SupprimerModule(uint32_t AModule) {
  TBaseXiKC* b = BaseXiKC();
  TXiModuleNotation* modules = b->XiModuleNotation();
  ExigerDroit(TypeDroitModuleNotation::GererServiceNotation);
  // The right and the article check both precede the transaction, so a refusal here happens before
  // any order has moved.
  VerifierSuppressionArticle(*modules, AModule);
  ExecuterEnTransaction([&] {
    TypeModuleNotation module;
    modules->LireArticleExistant(AModule, module);
    // Last first: the others close the gap.
    const uint32_t nombre = static_cast<uint32_t>(modules->GetModulesDeRessource(module.NumeroRessource).size());
    // The module exists, so nombre is at least 1 and the subtraction cannot wrap. Deleting order 1
    // of four moves it to 3 while 2 and 3 become 1 and 2; its removal then leaves 0..2. A module
    // already last is left where it is.
    ModifierOrdre(AModule, nombre - 1);

    // The marking services placed directly in the module (their
    // sub-services go with them). Deleting them may delete the module,
    // left empty, through this service.
    const std::vector<uint32_t> services =
        b->XiRelationServiceNotationModuleNotation()->GetServicesDuModuleEtDuPere(AModule, 0);
    if (!services.empty())
      ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation")
          ->Supprimer(services, OOT_AnnulerSiErreur);
    // Tested again because the cascade above may have come back into this service and deleted the
    // module. Going on would remove periods from, and delete, an article that is gone.
    if (!modules->ArticleExiste(AModule)) return;

    const std::vector<uint32_t> periodes = b->XiRelationPeriodeNotationModuleNotation()->GetPeriodesDuModule(AModule);
    if (!periodes.empty()) {
      // The array operation is reused for a single module. The cancelling option is chosen, unlike
      // in Creer, because a module must not go while some of its relations remain.
      const uint32_t un[] = {AModule};
      EnleverPeriodesNotation(un, periodes, OOT_AnnulerSiErreur);
    }
    modules->SupprimerArticle(AModule);
  });
}

Intf<IResultat> TServiceModuleNotation::Supprimer(std::span<const uint32_t> ATableauModulesNotation,
                                                  TypeOptionOperationTableau AOption) {
  // No right is checked up front: SupprimerModule asks for it with each number, so a missing right
  // is reported against the modules and an empty array asks for none.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiModuleNotation(),
                                  ATableauModulesNotation, AOption, [&](uint32_t n) { SupprimerModule(n); });
}

}  // namespace kc
