// The marking-service service: single-field operations, subject, module,
// order and parent, publics, periods and their settings, coefficients and
// kinds of marking.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/xi/Listes.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/AccesseursServices.h"
#include "model/PeriodesNotation.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceServiceNotation.h"

namespace kc {

namespace {

// The ECTS credits of a service: the SOAP interfaces take 0 to 500.
constexpr int32_t kMaxPointsECTS = 500;
// An order no module reaches: an entry waits there while the others move.
constexpr uint32_t kOrdreParque = 0xFFFFFFFFu;

// True for the three kinds of resource that belong to a promotion. AjouterRessourceAuService,
// EstDernierPublic and EnleverRessourceDuService use it to tell them from teachers, who bring no
// module entry, and from groupings, which are handled through their members.
bool EstPromotionTDOuOption(TypeGenreRessource genre) {
  return genre == TypeGenreRessource::Classe || genre == TypeGenreRessource::TD ||
         genre == TypeGenreRessource::Option;
}

// The order after the last entry of the module under that parent.
uint32_t OrdreEnFin(TXiRelationServiceNotationModuleNotation& entrees, uint32_t module, uint32_t pere) {
  // Relies on the list coming back in ascending order, since the last element alone is read.
  // Entries with orders 0, 1 and 2 give 3. A module with no entry under that parent starts at 0.
  const std::vector<uint32_t> liste = entrees.GetRelationsDuModuleEtDuPere(module, pere);
  if (liste.empty()) return 0;
  return entrees.Donnees(liste.back())->Ordre + 1;
}

// Gives the entries, in their new order, the orders 0..n-1; those that
// change are parked first, so that the unique (module, parent, order) index
// holds at every write.
void Renumeroter(TXiRelationServiceNotationModuleNotation& entrees, const std::vector<uint32_t>& liste) {
  // Holds positions in the new list, not entry numbers: a position is both the final order to
  // write and the index of the entry in liste.
  std::vector<uint32_t> changees;
  // Entries already at their place are left alone. With A, B, C, D at orders 0 to 3 and the new
  // list A, C, B, D, positions 1 and 2 are kept as changed.
  for (uint32_t i = 0; i < liste.size(); ++i)
    if (entrees.Donnees(liste[i])->Ordre != i) changees.push_back(i);
  // Each parked entry needs its own value, hence the subtraction: in that example C waits at
  // 0xFFFFFFFE and B at 0xFFFFFFFD. Writing order 1 to C directly would meet B, which still holds
  // it.
  for (uint32_t i : changees)
    ModifierArticle(entrees, liste[i], false,
                    [&](TypeRelationServiceNotationModuleNotation& e) { e.Ordre = kOrdreParque - i; });
  // Every changed entry has left its old order by now, so the final values can be written in turn
  // without two entries sharing one.
  for (uint32_t i : changees)
    ModifierArticle(entrees, liste[i], false, [&](TypeRelationServiceNotationModuleNotation& e) { e.Ordre = i; });
}

// Closes the gaps among the entries of the module under that parent.
void ResserrerOrdres(TXiRelationServiceNotationModuleNotation& entrees, uint32_t module, uint32_t pere) {
  // Keeps the present sequence and lets Renumeroter write the positions: orders 0, 2, 3 become 0,
  // 1, 2, with two entries rewritten.
  Renumeroter(entrees, entrees.GetRelationsDuModuleEtDuPere(module, pere));
}

// Moves the entry to the end of the module under that parent, then closes
// the gap it leaves where it was.
void ReplacerEntree(TXiRelationServiceNotationModuleNotation& entrees, uint32_t entree, uint32_t module,
                    uint32_t pere) {
  // A copy, not a reference: the write below replaces the module and parent of this entry, and the
  // last call still needs the old ones to know which list to close up.
  const TypeRelationServiceNotationModuleNotation avant = *entrees.Donnees(entree);
  // An entry already under that module and parent keeps its order. Callers can therefore run this
  // over a whole list without sending entries to the end for nothing.
  if (avant.NumeroModuleNotation == module && avant.NumeroServicePere == pere) return;
  // Taken before the move, while the entry is still outside the target list; afterwards it could
  // count itself as the last one.
  const uint32_t ordre = OrdreEnFin(entrees, module, pere);
  // Module, parent and order change in one write, as together they form the unique key. Changing
  // them one by one could pass through a key that another entry holds.
  ModifierArticle(entrees, entree, false, [&](TypeRelationServiceNotationModuleNotation& e) {
    e.NumeroModuleNotation = module;
    e.NumeroServicePere = pere;
    e.Ordre = ordre;
  });
  // The target list needs no such call, as the entry was appended right after its last order.
  ResserrerOrdres(entrees, avant.NumeroModuleNotation, avant.NumeroServicePere);
}

}  // namespace

// --- shared checks

void TServiceServiceNotation::VerifierDroit(TypeDroitServiceNotation ADroit) {
  // Callers put this ahead of their writes and carry on as if the right were held, so they count
  // on LeverResultat not returning.
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// 0 means a service without parent, and callers test for it. The tree has two levels:
// ModifierPereDuService refuses a parent that itself has a parent, and a service that has
// sub-services.
uint32_t TServiceServiceNotation::PereDe(uint32_t AService) {
  return BaseXiKC()->XiRelationServicesNotation()->GetServicePere(AService);
}

// Direct sub-services, which are all there are, given the two levels. Callers that treat a family
// insert the service itself at the head of this list.
std::vector<uint32_t> TServiceServiceNotation::SousServicesDe(uint32_t AService) {
  return BaseXiKC()->XiRelationServicesNotation()->GetSousServices(AService);
}

// Assignments of the sub-services count too, so a parent without any of its own can still answer
// true.
bool TServiceServiceNotation::AvecDevoirs(uint32_t AService) {
  return !BaseXiKC()->RequetesNotation()->GetDevoirsDuServiceEtSousServices(AService).empty();
}

// Gives an empty string when the service or its subject has no record, so callers need no test of
// their own before comparing labels.
std::string TServiceServiceNotation::LibelleMatiereDuService(uint32_t AService) {
  TBaseXiKC* b = BaseXiKC();
  const TypeServiceNotation* s = b->XiServiceNotation()->Donnees(AService);
  const TypeMatiere* m = s ? b->XiMatiere()->Donnees(s->NumeroMatiere) : nullptr;
  return m ? m->Libelle : std::string();
}

// Called after entries have left a module. The module goes only if it exists, holds no service any
// more and bears exactly the given label, which callers take from the subject of the service that
// left. An empty module with another label stays.
void TServiceServiceNotation::SupprimerModuleSiVideEtLibelle(uint32_t AModule, const std::string& ALibelle) {
  TBaseXiKC* b = BaseXiKC();
  // 0 stands for no module. The existence test also covers a module that an earlier pass of a
  // caller's loop has already removed.
  if (AModule == 0 || !b->XiModuleNotation()->ArticleExiste(AModule)) return;
  if (!b->XiRelationServiceNotationModuleNotation()->GetServicesDuModule(AModule).empty()) return;
  std::string libelle;
  b->XiModuleNotation()->GetLibelle(AModule, libelle);
  if (libelle != ALibelle) return;
  const uint32_t modules[] = {AModule};
  // Its outcome is not examined: a module that stays is harmless.
  ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")->Supprimer(modules, OOT_ContinuerSiErreur);
}

// --- simple fields

template <class F>
void TServiceServiceNotation::EcrireService(uint32_t AService, F&& changer) {
  // Reads the whole record, lets the caller change it, then writes the whole record back, so the
  // other fields keep their values. The changer must not write the same service by another path:
  // the copy held here would overwrite that change.
  TXiServiceNotation* services = BaseXiKC()->XiServiceNotation();
  TypeServiceNotation s;
  services->LireArticleExistant(AService, s);
  changer(s);
  services->Modifier(AService, s);
}

Intf<IResultat> TServiceServiceNotation::ModifierMatiere(std::span<const uint32_t> ANumerosServicesNotation,
                                                         uint32_t ANumeroMatiere, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // Tested ahead of rights and existence, so a service with an assignment in a closed period
        // gives this result first. The subject is checked last, once per service, and nothing has
        // been written when any of these checks raises.
        if (b->RequetesNotation()->AvecDevoirDansPeriodeCloturee(s))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        VerifierDroitsService(s);
        VerifierModificationArticle(*b->XiServiceNotation(), s);
        b->XiMatiere()->VerifierArticleExiste(ANumeroMatiere);
        EcrireService(s, [&](TypeServiceNotation& r) { r.NumeroMatiere = ANumeroMatiere; });
      });
}

// Sets the flag on services without parent; a sub-service is refused. An assignment in a closed
// period also blocks the change, after the right and the parent have been checked.
Intf<IResultat> TServiceServiceNotation::ModifierEstFacultatif(std::span<const uint32_t> ANumerosServicesNotation,
                                                               bool AEstFacultatif, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
        if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationImpossible>();
        if (b->RequetesNotation()->AvecDevoirDansPeriodeCloturee(s))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        VerifierModificationArticle(*b->XiServiceNotation(), s);
        EcrireService(s, [&](TypeServiceNotation& r) { r.Facultatif = AEstFacultatif; });
      });
}

// Takes the same path as ModifierEstFacultatif, with the right and the absence of a parent
// required, but an assignment in a closed period does not block it.
Intf<IResultat> TServiceServiceNotation::ModifierAvecParamParDefaut(std::span<const uint32_t> ANumerosServicesNotation,
                                                                    bool AAvecParamParDefaut,
                                                                    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
        if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationImpossible>();
        VerifierModificationArticle(*b->XiServiceNotation(), s);
        EcrireService(s, [&](TypeServiceNotation& r) { r.AvecParamParDefaut = AAvecParamParDefaut; });
      });
}

// Sub-services are accepted here as well as parents. Two structures of the same type come in:
// AOptionsBulletin holds the values and AMasque says which of them to apply.
Intf<IResultat> TServiceServiceNotation::ModifierOptionsBulletin(
    std::span<const uint32_t> ANumerosServicesNotation, const TypeOptionsAffichageServicesPourBulletin& AOptionsBulletin,
    const TypeOptionsAffichageServicesPourBulletin& AMasque, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
        VerifierModificationArticle(*b->XiServiceNotation(), s);
        // Each option is copied only where its mask is true. With AfficherProfService alone set in
        // the mask, that option takes the new value, even false, and the six others stay as
        // stored. An option added to the structure needs its own line here.
        EcrireService(s, [&](TypeServiceNotation& r) {
          TypeOptionsAffichageServicesPourBulletin& o = r.OptionsBulletin;
          const TypeOptionsAffichageServicesPourBulletin& v = AOptionsBulletin;
          if (AMasque.AfficherSousServices) o.AfficherSousServices = v.AfficherSousServices;
          if (AMasque.AfficherMoyennesSousServices) o.AfficherMoyennesSousServices = v.AfficherMoyennesSousServices;
          if (AMasque.AfficherMoyenneMatiere) o.AfficherMoyenneMatiere = v.AfficherMoyenneMatiere;
          if (AMasque.AppreciationParSousService) o.AppreciationParSousService = v.AppreciationParSousService;
          if (AMasque.AfficherProfService) o.AfficherProfService = v.AfficherProfService;
          if (AMasque.AfficherProfsSousServices) o.AfficherProfsSousServices = v.AfficherProfsSousServices;
          if (AMasque.AfficherMatieresSousServices) o.AfficherMatieresSousServices = v.AfficherMatieresSousServices;
        });
      });
}

// A missing right is raised before ExecuterOperationTableau starts, so it ends the whole call
// instead of counting against one service. The other checks stay per service, and a sub-service is
// refused.
Intf<IResultat> TServiceServiceNotation::ModifierMoyenneEliminatoireECTS(
    std::span<const uint32_t> ANumerosServicesNotation, uint16_t AMoyenneEliminatoireECTS,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // Asked once, before any element.
  VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        b->XiServiceNotation()->VerifierArticleExiste(s);
        // Takes a mark or the "not yet marked" value and refuses the rest. The value is the same
        // for all the services, so a bad one fails for each of them.
        if (!EstNoteOuPasEncoreNote(AMoyenneEliminatoireECTS)) LeverResultat<TResultatBaseModificationImpossible>();
        if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationImpossible>();
        EcrireService(s, [&](TypeServiceNotation& r) { r.MoyenneEliminatoireECTS = AMoyenneEliminatoireECTS; });
      });
}

// Unlike the eliminatory average, the threshold may be set on a sub-service, and rights are asked
// for each service through VerifierDroitsService.
Intf<IResultat> TServiceServiceNotation::ModifierMoyenneSeuilECTS(std::span<const uint32_t> ANumerosServicesNotation,
                                                                  uint16_t AMoyenneSeuilECTS,
                                                                  TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        b->XiServiceNotation()->VerifierArticleExiste(s);
        VerifierDroitsService(s);
        if (!EstNoteOuPasEncoreNote(AMoyenneSeuilECTS)) LeverResultat<TResultatBaseModificationImpossible>();
        EcrireService(s, [&](TypeServiceNotation& r) { r.MoyenneSeuilECTS = AMoyenneSeuilECTS; });
      });
}

// Writes the credits of each service, then clears them on the other side of the parent link. 0 and
// 500 are both accepted; -1 and 501 are refused.
Intf<IResultat> TServiceServiceNotation::ModifierNombrePointECTS(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 int32_t ANombrePointECTS,
                                                                 TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        b->XiServiceNotation()->VerifierArticleExiste(s);
        VerifierDroitsService(s);
        // A negative count is refused as one above the bound.
        if (ANombrePointECTS < 0 || ANombrePointECTS > kMaxPointsECTS)
          LeverResultat<TResultatBaseModificationImpossible>();
        EcrireService(s, [&](TypeServiceNotation& r) { r.NombrePointsECTS = ANombrePointECTS; });
        // Removing credits touches nobody else. This is also what ends the recursion below, which
        // passes 0.
        if (ANombrePointECTS <= 0) return;
        // The credits are held either by a parent or by its sub-services.
        const std::vector<uint32_t> sousServices = SousServicesDe(s);
        // A parent that receives credits takes them from its sub-services. The nested call repeats
        // the checks for each of them, goes on after an error, and its result is not looked at.
        if (!sousServices.empty()) {
          ModifierNombrePointECTS(sousServices, 0, OOT_ContinuerSiErreur);
        } else if (const uint32_t pere = PereDe(s)) {
          // The reverse case: a sub-service that receives credits clears its parent's and leaves
          // its siblings alone. With a parent at 6, giving 3 to one sub-service leaves the parent
          // at 0 and that sub-service at 3.
          EcrireService(pere, [](TypeServiceNotation& r) { r.NombrePointsECTS = 0; });
        }
      });
}

// --- kinds of marking

Intf<IResultat> TServiceServiceNotation::AjouterGenresDeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 std::span<const uint32_t> ANumerosGenresNotation,
                                                                 TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationGenreNotation* genres = b->XiRelationServiceNotationGenreNotation();
  // Ascending: the lowest kind becomes the default of a service without any.
  TypeEnsembleCardinal ensemble;
  // Working from this set rather than from the caller's span makes the outcome independent of the
  // order in which the kinds were passed.
  ensemble.Assign(ANumerosGenresNotation);
  Intf<IResultat> resultat;
  // The outer transaction spans all the services, and each kind gets its own inside. The result is
  // kept in a variable because the lambda returns nothing.
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(
        TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
        [&](uint32_t s) {
          // Kinds are managed on the parent and carried down to its sub-services, so a sub-service
          // is refused as a direct target.
          if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationElementImpossible>();
          VerifierDroit(TypeDroitServiceNotation::GererServiceNotation);
          for (uint32_t genre : ensemble) {
            ExecuterEnTransaction([&] {
              b->XiServiceNotation()->VerifierArticleExiste(s);
              b->XiGenreNotation()->VerifierArticleExiste(genre);
              // Leaves this kind's lambda alone; the loop goes on with the next kind. When the
              // service already has the kind, its sub-services are not visited either.
              if (genres->GetRelation(s, genre) != 0) return;
              // Read before the first creation and used for the whole family. For a service with
              // no kind that is given 5 and 2, kind 2 comes first and is the default, then 5 finds
              // a relation present and is not.
              const bool defaut = genres->GetRelationsDuService(s).empty();
              const auto creer = [&](uint32_t service) {
                // A sub-service that already has the kind keeps its relation as it is, with its
                // coefficient and default flag.
                if (genres->GetRelation(service, genre) != 0) return;
                TypeRelationServiceNotationGenreNotation r;
                genres->InitialiserArticle(r);
                r.NumeroServiceNotation = service;
                r.NumeroGenreNotation = genre;
                r.Coefficient = kCoefficientUn;
                r.Defaut = defaut;
                genres->Creer(r);
              };
              creer(s);
              for (uint32_t sous : SousServicesDe(s)) creer(sous);
            });
          }
        });
  });
  return resultat;
}

// Recomputes the flag on each kind of the service and of its sub-services: true for AGenre, false
// for the others, so one pass both sets the new default and clears the old one. It does not check
// that the service has AGenre; callers make sure of it first, or every flag would end up false.
void TServiceServiceNotation::DefinirGenreParDefaut(uint32_t AService, uint32_t AGenre) {
  TXiRelationServiceNotationGenreNotation* genres = BaseXiKC()->XiRelationServiceNotationGenreNotation();
  std::vector<uint32_t> services = SousServicesDe(AService);
  services.insert(services.begin(), AService);
  for (uint32_t service : services)
    for (uint32_t relation : genres->GetRelationsDuService(service)) {
      const TypeRelationServiceNotationGenreNotation* r = genres->Donnees(relation);
      const bool defaut = r->NumeroGenreNotation == AGenre;
      // Relations whose flag is already right are not rewritten.
      if (r->Defaut != defaut)
        ModifierArticle(*genres, relation, false,
                        [&](TypeRelationServiceNotationGenreNotation& x) { x.Defaut = defaut; });
    }
}

// Removes kinds from a service and its sub-services, provided that one kind remains and no
// assignment uses the one removed. A sub-service cannot be named directly.
Intf<IResultat> TServiceServiceNotation::EnleverGenresDeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 std::span<const uint32_t> ANumerosGenresNotation,
                                                                 TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationGenreNotation* genres = b->XiRelationServiceNotationGenreNotation();
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(
        TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
        [&](uint32_t s) {
          if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationElementImpossible>();
          VerifierDroit(TypeDroitServiceNotation::GererServiceNotation);
          // The kinds are taken in the caller's order, each seeing what the previous one left. For
          // a service with kinds 2 and 5 asked to lose both in that order, 2 goes and 5 becomes
          // the default if 2 was, then 5 is refused as the last one.
          for (uint32_t genre : ANumerosGenresNotation) {
            ExecuterEnTransaction([&] {
              const uint32_t relation = genres->GetRelation(s, genre);
              // A kind the service does not have is passed over without error, and the loop goes
              // on.
              if (relation == 0) return;
              // The relation being removed is part of this count, so 1 means that it is the last
              // kind of the service.
              if (genres->GetRelationsDuService(s).size() <= 1)
                LeverResultat<TResultatBaseModificationElementImpossible>();
              // The sub-services lose the kind too: their assignments count.
              std::vector<uint32_t> services = SousServicesDe(s);
              services.insert(services.begin(), s);
              for (uint32_t service : services)
                if (!b->XiDevoir()->GetDevoirsDuServiceEtDuGenre(service, genre).empty())
                  LeverResultat<TResultatBaseModificationElementImpossible>();
              VerifierSuppressionArticle(*genres, relation);
              // Read before the deletion, as the record is gone afterwards and the choice of a new
              // default depends on it.
              const bool etaitDefaut = genres->Donnees(relation)->Defaut;
              genres->SupprimerArticle(relation);
              for (uint32_t sous : SousServicesDe(s))
                if (const uint32_t r = genres->GetRelation(sous, genre)) genres->SupprimerArticle(r);
              // Without this the service would have kinds but no default. The first remaining kind
              // of the parent is used for the sub-services too, so the family keeps the same
              // default.
              if (etaitDefaut) {
                const std::vector<uint32_t> restants = genres->GetGenresDuService(s);
                if (!restants.empty()) DefinirGenreParDefaut(s, restants.front());
              }
            });
          }
        });
  });
  return resultat;
}

// Gives the coefficient of one kind to a service and to each of its sub-services that has that
// kind. A sub-service cannot be named directly.
Intf<IResultat> TServiceServiceNotation::ModifierCoefficientDeGenreNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroGenreNotation, uint16_t ACoefficient,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationGenreNotation* genres = b->XiRelationServiceNotationGenreNotation();
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(
        TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
        [&](uint32_t s) {
          ExecuterEnTransaction([&] {
            b->XiServiceNotation()->VerifierArticleExiste(s);
            if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationElementImpossible>();
            VerifierDroit(TypeDroitServiceNotation::GererServiceNotation);
            // A service without the kind is left unchanged and no error is raised; this call never
            // creates a relation.
            if (genres->GetRelation(s, ANumeroGenreNotation) == 0) return;
            std::vector<uint32_t> services = SousServicesDe(s);
            services.insert(services.begin(), s);
            for (uint32_t service : services)
              if (const uint32_t r = genres->GetRelation(service, ANumeroGenreNotation))
                ModifierArticle(*genres, r, false,
                                [&](TypeRelationServiceNotationGenreNotation& x) { x.Coefficient = ACoefficient; });
          });
        });
  });
  return resultat;
}

Intf<IResultat> TServiceServiceNotation::ModifierGenreParDefautDeService(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroGenreNotation,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationGenreNotation* genres = b->XiRelationServiceNotationGenreNotation();
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(
        TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
        [&](uint32_t s) {
          ExecuterEnTransaction([&] {
            // A missing service, a sub-service and a service that lacks the kind all give the same
            // result. The last test is what allows DefinirGenreParDefaut to assume that one
            // relation will match.
            if (!b->XiServiceNotation()->ArticleExiste(s) || PereDe(s) != 0 ||
                genres->GetRelation(s, ANumeroGenreNotation) == 0)
              LeverResultat<TResultatBaseModificationElementImpossible>();
            VerifierDroit(TypeDroitServiceNotation::GererServiceNotation);
            DefinirGenreParDefaut(s, ANumeroGenreNotation);
          });
        });
  });
  return resultat;
}

// --- periods

void TServiceServiceNotation::AjouterPeriodeAuService(uint32_t AService, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  // Creates the relation of one period if it is missing and leaves an existing one untouched, so
  // adding the same period twice changes nothing.
  const auto creer = [&](uint32_t periode) {
    if (liens->GetRelation(periode, AService) != 0) return;
    TypeRelationPeriodeNotationServiceNotation r;
    liens->InitialiserArticle(r);
    r.NumeroServiceNotation = AService;
    r.NumeroPeriodeNotation = periode;
    // Where the period has no record, the calendar keeps the value InitialiserArticle gave it.
    if (const TypePeriodeNotation* p = b->XiPeriodeNotation()->Donnees(periode))
      r.NumeroCalendrierNotation = p->NumeroCalendrierNotation;
    if (const uint32_t pere = PereDe(AService)) {
      if (const uint32_t lienPere = liens->GetRelation(periode, pere))
        r.MoyenneParSousMatiere = !liens->Donnees(lienPere)->MoyenneParSousMatiere;
    } else {
      // A service without parent has one coefficient in all its periods.
      const std::vector<uint32_t> periodes = liens->GetPeriodesDuService(AService);
      // The coefficient is copied from a period the service already has; they all hold the same
      // one, so the first will do. With no period yet, the initial coefficient stays.
      if (!periodes.empty()) r.CoefficientService = liens->GetCoefficientService(periodes.front(), AService);
    }
    liens->Creer(r);
  };
  // Done before the relation for period 0, which for a new service can then copy its coefficient
  // from the one just created.
  creer(APeriode);
  // Every service keeps a relation for the whole year.
  creer(0);
}

// Removes the relation between the service and the period with what hangs on it. Comments and
// bonuses refer to the relation by its number, so they go first and the relation last. A period
// the service does not have is ignored.
void TServiceServiceNotation::EnleverPeriodeDuService(uint32_t AService, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  const uint32_t lien = liens->GetRelation(APeriode, AService);
  if (lien == 0) return;
  VerifierSuppressionArticle(*liens, lien);
  const std::vector<uint32_t> appreciations = b->XiAppreciation()->GetAppreciationsDeRelation(lien);
  if (!appreciations.empty())
    ServiceDeBaseRequis<IServiceAppreciation>(b, "IServiceAppreciation")
        ->SupprimerTableau(appreciations, OOT_AnnulerSiErreur);
  TXiRelationEleveServiceNotation* bonus = b->XiRelationEleveServiceNotation();
  for (uint32_t r : bonus->GetRelationsDeRelationPeriodeService(lien)) bonus->SupprimerArticle(r);
  liens->SupprimerArticle(lien);
}

// Looks at the assignments of the service and of its sub-services, and stops at the first one
// linked to the period. An assignment may be linked to several periods, hence the search in its
// list.
bool TServiceServiceNotation::AvecDevoirDansPeriode(uint32_t AService, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationDevoirRessourcePeriodeNotation* liens = b->XiRelationDevoirRessourcePeriodeNotation();
  for (uint32_t devoir : b->RequetesNotation()->GetDevoirsDuServiceEtSousServices(AService)) {
    const std::vector<uint32_t> periodes = liens->GetPeriodesDuDevoir(devoir);
    if (std::find(periodes.begin(), periodes.end(), APeriode) != periodes.end()) return true;
  }
  return false;
}

// Sets the active flag of one period after checking service and period. It raises if these checks
// fail, but simply returns when a parent, a sub-service, a closed period or an assignment stands
// in the way, so a caller cannot tell from it whether the flag changed.
void TServiceServiceNotation::DefinirPeriodeActive(uint32_t AService, uint32_t APeriode, bool AActive) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  VerifierModificationArticle(*b->XiServiceNotation(), AService);
  b->XiPeriodeNotation()->VerifierArticleExiste(APeriode, true);
  // The cases that forbid the change skip it silently.
  if (AActive) {
    // A sub-service cannot be activated in a period where its parent is inactive. A service
    // without parent skips this test.
    if (const uint32_t pere = PereDe(AService))
      if (!liens->GetPeriodeActive(APeriode, pere)) return;
  } else {
    // The opposite direction: one active sub-service is enough to keep its parent active.
    for (uint32_t sous : SousServicesDe(AService))
      if (liens->GetPeriodeActive(APeriode, sous)) return;
  }
  // A service that is not open in the period keeps its flag, whichever value is asked for.
  if (!b->RequetesNotation()->EstServiceOuvertDansPeriode(AService, APeriode)) return;
  // Assignments of the sub-services count as well, so marks set under a parent freeze the parent's
  // flag in that period.
  if (AvecDevoirDansPeriode(AService, APeriode)) return;
  const uint32_t lien = liens->GetRelation(APeriode, AService);
  // Needs an existing relation and creates none. A flag that already has the value is not
  // rewritten, which makes repeated calls for the same service cheap.
  if (lien == 0 || liens->Donnees(lien)->PeriodeActive == AActive) return;
  ModifierArticle(*liens, lien, false,
                  [&](TypeRelationPeriodeNotationServiceNotation& r) { r.PeriodeActive = AActive; });
}

Intf<IResultat> TServiceServiceNotation::AjouterPeriodesNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 std::span<const uint32_t> ANumerosPeriodesNotation,
                                                                 TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // Checks are repeated for each period, just before it is added. Period 0, the whole year,
        // goes through the same check, called with true, as in the other methods that accept it.
        for (uint32_t periode : ANumerosPeriodesNotation) {
          VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
          VerifierModificationArticle(*b->XiServiceNotation(), s);
          b->XiPeriodeNotation()->VerifierArticleExiste(periode, true);
          AjouterPeriodeAuService(s, periode);
        }
      });
}

Intf<IResultat> TServiceServiceNotation::EnleverPeriodesNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 std::span<const uint32_t> ANumerosPeriodesNotation,
                                                                 TypeOptionOperationTableau AOption) {
  // Each period is removed through EnleverPeriodeDuService, so its comments and bonuses go with
  // it. Periods the service does not have are skipped there.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(),
                                  ANumerosServicesNotation, AOption, [&](uint32_t s) {
                                    for (uint32_t periode : ANumerosPeriodesNotation) {
                                      VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
                                      EnleverPeriodeDuService(s, periode);
                                    }
                                  });
}

Intf<IResultat> TServiceServiceNotation::ModifierPeriodesActives(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 std::span<const uint32_t> ANumerosPeriodesNotation,
                                                                 bool APeriodesActives,
                                                                 TypeOptionOperationTableau AOption) {
  // Tells whether a service is part of this very call. It keeps the reordering below from touching
  // a parent or sub-service the caller did not name.
  const auto liste = [&](uint32_t service) {
    return std::find(ANumerosServicesNotation.begin(), ANumerosServicesNotation.end(), service) !=
           ANumerosServicesNotation.end();
  };
  // Applies the flag to one service in all the periods given, asking for the rights on that
  // service each time. It also runs for relatives treated ahead of their turn, so their rights are
  // checked too.
  const auto definir = [&](uint32_t service) {
    for (uint32_t periode : ANumerosPeriodesNotation) {
      VerifierDroitsService(service);
      DefinirPeriodeActive(service, periode, APeriodesActives);
    }
  };
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(),
                                  ANumerosServicesNotation, AOption, [&](uint32_t s) {
                                    // A sub-service is active only where its parent is; a
                                    // parent inactive only where none of its sub-services is.
                                    if (APeriodesActives) {
                                      // With sub-service 12 listed before its parent 7, activating
                                      // 12 first would be silently skipped while 7 is inactive. So
                                      // 7 is treated here, then 12; when the turn of 7 comes, its
                                      // flag is already set and nothing is written.
                                      const uint32_t pere = PereDe(s);
                                      if (pere != 0 && liste(pere)) definir(pere);
                                    } else {
                                      // The mirror case: the listed sub-services are made inactive
                                      // before their parent, which would otherwise be kept active
                                      // by them. With two levels, one step up or down is enough.
                                      for (uint32_t sous : SousServicesDe(s))
                                        if (liste(sous)) definir(sous);
                                    }
                                    definir(s);
                                  });
}

// --- settings of a period

void TServiceServiceNotation::VerifierParametrePeriode(uint32_t AService, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  // Common gate for the settings of a period: the right first, then a service open in the period,
  // then a modifiable service and a known period. It writes nothing and says nothing of whether a
  // relation between service and period exists.
  VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
  if (!b->RequetesNotation()->EstServiceOuvertDansPeriode(AService, APeriode))
    LeverResultat<TResultatBaseModificationElementImpossible>();
  VerifierModificationArticle(*b->XiServiceNotation(), AService);
  b->XiPeriodeNotation()->VerifierArticleExiste(APeriode, true);
}

template <class F>
void TServiceServiceNotation::EcrireLienPeriode(uint32_t AService, uint32_t APeriode, F&& changer) {
  TXiRelationPeriodeNotationServiceNotation* liens = BaseXiKC()->XiRelationPeriodeNotationServiceNotation();
  // A service without relation for the period is left alone without error; the relation is not
  // created for the sake of a setting.
  if (const uint32_t lien = liens->GetRelation(APeriode, AService)) ModifierArticle(*liens, lien, false, changer);
}

// Checks and writes the service, then calls itself on the sub-services, so the whole family ends
// with the same value. A refused sub-service raises after its parent has been written, so callers
// need a transaction around the call.
void TServiceServiceNotation::DefinirMoyenneParSousMatiere(uint32_t AService, uint32_t APeriode, bool AValeur) {
  VerifierParametrePeriode(AService, APeriode);
  EcrireLienPeriode(AService, APeriode,
                    [&](TypeRelationPeriodeNotationServiceNotation& r) { r.MoyenneParSousMatiere = AValeur; });
  for (uint32_t sous : SousServicesDe(AService)) DefinirMoyenneParSousMatiere(sous, APeriode, AValeur);
}

Intf<IResultat> TServiceServiceNotation::ModifierMoyenneParSousMatiereDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, bool AMoyenneParSousMatiere,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // Groups the service and its sub-services, which DefinirMoyenneParSousMatiere writes one
        // after the other.
        ExecuterEnTransaction([&] { DefinirMoyenneParSousMatiere(s, ANumeroPeriodeNotation, AMoyenneParSousMatiere); });
      });
}

Intf<IResultat> TServiceServiceNotation::ModifierAvecBonusDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, bool AAvecBonus,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
        // The bonus setting is decided on the parent and copied to its sub-services, so a
        // sub-service is refused as a direct target.
        if (PereDe(s) != 0) LeverResultat<TResultatBaseModificationImpossible>();
        ExecuterEnTransaction([&] {
          std::vector<uint32_t> services = SousServicesDe(s);
          services.insert(services.begin(), s);
          // Checks and writes alternate within the family. A sub-service refused in the middle
          // comes after the parent's write, which is why the loop sits in a transaction.
          for (uint32_t service : services) {
            VerifierParametrePeriode(service, ANumeroPeriodeNotation);
            EcrireLienPeriode(service, ANumeroPeriodeNotation,
                              [&](TypeRelationPeriodeNotationServiceNotation& r) { r.AvecBonus = AAvecBonus; });
          }
        });
      });
}

Intf<IResultat> TServiceServiceNotation::ModifierCoefficientDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // Applies to both branches: even for a service without parent, whose other periods are
        // written too, it is the given period that must be open.
        VerifierParametrePeriode(s, ANumeroPeriodeNotation);
        const auto ecrire = [&](TypeRelationPeriodeNotationServiceNotation& r) { r.CoefficientService = ACoefficient; };
        // A sub-service has a coefficient for each period, so just the given one is written and
        // the whole year, period 0, is refused. Where its relation does not average by
        // sub-subject, the coefficient is left as it is, without error.
        if (PereDe(s) != 0) {
          if (ANumeroPeriodeNotation == 0) LeverResultat<TResultatBaseModificationElementImpossible>();
          const uint32_t lien = liens->GetRelation(ANumeroPeriodeNotation, s);
          if (lien != 0 && liens->Donnees(lien)->MoyenneParSousMatiere) ModifierArticle(*liens, lien, false, ecrire);
          return;
        }
        // Needed because the loop below also reaches closed periods. For a service with periods 1,
        // 2 and 3, a call for period 2 writes the coefficient in all three, which would alter
        // marks already closed.
        if (b->RequetesNotation()->AvecDevoirDansPeriodeCloturee(s))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        // One coefficient in every period of a service without parent.
        for (uint32_t periode : liens->GetPeriodesDuService(s))
          ModifierArticle(*liens, liens->GetRelation(periode, s), false, ecrire);
      });
}

Intf<IResultat> TServiceServiceNotation::ModifierArrondiEleveDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // The rounding is validated first, ahead of the right and the period. It is written for
        // this service alone; sub-services are not followed.
        if (!EstArrondiValide(AArrondi)) LeverResultat<TResultatBaseModificationImpossible>();
        VerifierParametrePeriode(s, ANumeroPeriodeNotation);
        EcrireLienPeriode(s, ANumeroPeriodeNotation,
                          [&](TypeRelationPeriodeNotationServiceNotation& r) { r.Arrondi = AArrondi; });
      });
}

Intf<IResultat> TServiceServiceNotation::ModifierArrondiClasseDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        // Same checks as for the pupil's rounding, but the value goes to ArrondiMoyClasseGroupe,
        // so the two roundings of a period are set independently.
        if (!EstArrondiValide(AArrondi)) LeverResultat<TResultatBaseModificationImpossible>();
        ExecuterEnTransaction([&] {
          VerifierParametrePeriode(s, ANumeroPeriodeNotation);
          EcrireLienPeriode(s, ANumeroPeriodeNotation, [&](TypeRelationPeriodeNotationServiceNotation& r) {
            r.ArrondiMoyClasseGroupe = AArrondi;
          });
        });
      });
}

// Shared by the two methods that follow; ANoteHaute chooses between the factor of the highest mark
// and that of the lowest. The setting must fit the way the service averages in that period, or the
// call is refused.
void TServiceServiceNotation::ModifierCoefficientNote(uint32_t AService, uint32_t APeriode, uint16_t ACoefficient,
                                                      bool ANoteHaute) {
  TXiRelationPeriodeNotationServiceNotation* liens = BaseXiKC()->XiRelationPeriodeNotationServiceNotation();
  ExecuterEnTransaction([&] {
    VerifierParametrePeriode(AService, APeriode);
    const uint32_t lien = liens->GetRelation(APeriode, AService);
    // Leaves quietly when the service has no relation for the period, before the averaging mode is
    // read from it.
    if (lien == 0) return;
    // The factors apply where the marks are averaged: on the sub-services
    // when the parent averages by sub-subject, on the parent otherwise.
    const bool parSousMatiere = liens->Donnees(lien)->MoyenneParSousMatiere;
    // Refuses a service with sub-services when the flag is set, and a sub-service when it is not.
    // A service with neither parent nor sub-services passes with both values.
    if ((!SousServicesDe(AService).empty() && parSousMatiere) || (PereDe(AService) != 0 && !parSousMatiere))
      LeverResultat<TResultatBaseModificationElementImpossible>();
    // The conditional expression yields the field itself, not its value, so the single assignment
    // writes to one factor and leaves the other untouched.
    ModifierArticle(*liens, lien, false, [&](TypeRelationPeriodeNotationServiceNotation& r) {
      (ANoteHaute ? r.CoefficientNoteHaute : r.CoefficientNoteBasse) = ACoefficient;
    });
  });
}

Intf<IResultat> TServiceServiceNotation::ModifierCoefficientNoteHauteDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) { ModifierCoefficientNote(s, ANumeroPeriodeNotation, ACoefficient, true); });
}

Intf<IResultat> TServiceServiceNotation::ModifierCoefficientNoteBasseDePeriodeNotation(
    std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) { ModifierCoefficientNote(s, ANumeroPeriodeNotation, ACoefficient, false); });
}

// Sets, replaces or removes the bonus of one pupil in a period. ABonusMalus alone decides: a real
// mark creates or updates the record, while 0 or "not yet marked" deletes it.
Intf<IResultat> TServiceServiceNotation::ModifierBonusMalusDEleve(std::span<const uint32_t> ANumerosServicesNotation,
                                                                  uint32_t ANumeroPeriodeNotation,
                                                                  uint32_t ANumeroEleve, uint16_t ABonusMalus,
                                                                  TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPeriodeNotationServiceNotation* liens = b->XiRelationPeriodeNotationServiceNotation();
  TXiRelationEleveServiceNotation* bonus = b->XiRelationEleveServiceNotation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) {
        VerifierDroit(TypeDroitServiceNotation::ModifierCalculMoyenne);
        if (!b->RequetesNotation()->EstServiceOuvertDansPeriode(s, ANumeroPeriodeNotation))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        // A bonus is a mark; "not yet marked" (like 0) removes it.
        if (!EstNoteOuPasEncoreNote(ABonusMalus)) LeverResultat<TResultatBaseModificationImpossible>();
        b->XiServiceNotation()->VerifierArticleExiste(s);
        const uint32_t lien = liens->GetRelation(ANumeroPeriodeNotation, s);
        // A bonus is attached to the relation between period and service, not to the service
        // itself. Without that relation there can be no bonus, and 0 is used without a search.
        const uint32_t existant = lien != 0 ? bonus->GetRelation(ANumeroEleve, lien) : 0;
        if (ABonusMalus == 0 || ABonusMalus == PasEncoreNote) {
          // Removing a bonus that does not exist succeeds without doing anything, including when
          // the service has no relation for the period.
          if (existant != 0) bonus->SupprimerArticle(existant);
          return;
        }
        // Reached with a real mark to store, which has nothing to attach to without the relation;
        // this is why the test comes after the removal case.
        if (lien == 0) throw EExceptionArticleInexistant(liens, 0);
        if (existant != 0) {
          ModifierArticle(*bonus, existant, false, [&](TypeRelationEleveServiceNotation& r) { r.Bonus = ABonusMalus; });
          return;
        }
        // The pupil is checked just before a first bonus is created. Updating or removing an
        // existing one does not look the pupil up.
        b->XiEleve()->VerifierArticleExiste(ANumeroEleve);
        TypeRelationEleveServiceNotation r;
        bonus->InitialiserArticle(r);
        r.NumeroEleve = ANumeroEleve;
        r.NumeroRelationPeriodeNotationService = lien;
        r.Bonus = ABonusMalus;
        bonus->Creer(r);
      });
}

// --- module, order, parent

bool TServiceServiceNotation::CouvrePromotion(std::span<const uint32_t> AServices, uint32_t APromotion) {
  // Compares the parent resource of each resource of each service with the promotion, so a TD or
  // an option counts for the promotion it belongs to. One match in the list is enough; an empty
  // list gives false.
  TBaseXiKC* b = BaseXiKC();
  for (uint32_t service : AServices)
    for (uint32_t r : b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(service))
      if (b->RequetesRessources()->GetRessourceParente(r) == APromotion) return true;
  return false;
}

// Moves a service without parent, with those of its sub-services that the module concerns, into
// another module. The conditions on service, promotion and module are all checked before the
// transaction; inside it the sub-services move first, then the service, then the old module is
// cleaned up.
void TServiceServiceNotation::ModifierModuleDuService(uint32_t AService, uint32_t APromotion, uint32_t AModule) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationModuleNotation* entrees = b->XiRelationServiceNotationModuleNotation();
  VerifierDroitsService(AService);
  if (PereDe(AService) != 0) LeverResultat<TResultatBaseModificationImpossible>();
  // The promotion must exist and be a class: a TD or option is refused here, not replaced by its
  // parent.
  if (!b->XiRessource()->ArticleExiste(APromotion) || b->XiRessource()->GetGenre(APromotion) != TypeGenreRessource::Classe)
    LeverResultat<TResultatBaseModificationImpossible>();
  const uint32_t promotionModule = b->XiModuleNotation()->GetNumeroRessource(AModule);
  // The service and its sub-services count together: a parent with no public of its own can enter
  // the module if one of its sub-services covers the promotion.
  std::vector<uint32_t> famille = SousServicesDe(AService);
  famille.insert(famille.begin(), AService);
  if (promotionModule == 0 || !CouvrePromotion(famille, promotionModule))
    LeverResultat<TResultatBaseModificationImpossible>();
  ExecuterEnTransaction([&] {
    VerifierModificationArticle(*b->XiServiceNotation(), AService);
    b->XiModuleNotation()->VerifierArticleExiste(AModule);
    // The module the service has now for this promotion, or 0. When it is already the target, the
    // return leaves the transaction with nothing written.
    const uint32_t ancien = b->RequetesNotation()->GetModuleDuService(APromotion, AService);
    if (ancien == AModule) return;
    // The sub-services that cover the module's promotion follow, in their
    // order; then the service goes last among the top-level entries.
    std::vector<uint32_t> suivent;
    for (uint32_t sous : SousServicesDe(AService)) {
      // CouvrePromotion takes a list, so a single sub-service is wrapped in an array to be tested
      // alone.
      const uint32_t un[] = {sous};
      if (CouvrePromotion(un, promotionModule)) suivent.push_back(sous);
    }
    // Entries the sub-services have under this service in the old module are moved rather than
    // recreated. Sub-services that do not cover the promotion are not in suivent and stay where
    // they are.
    if (ancien != 0)
      for (uint32_t e : entrees->GetRelationsDuModuleEtDuPere(ancien, AService))
        if (std::find(suivent.begin(), suivent.end(), entrees->Donnees(e)->NumeroServiceNotation) != suivent.end())
          ReplacerEntree(*entrees, e, AModule, AService);
    // Covers the sub-services that had no entry in the old module, and the case where there was no
    // old module at all.
    for (uint32_t sous : suivent) AjouterEntreeModule(sous, AModule, AService);
    // The service's own entry is moved when it has one in the old module and none yet in the new.
    // In the other cases AjouterEntreeModule takes over.
    const uint32_t entree = ancien != 0 ? entrees->GetRelation(AService, ancien) : 0;
    if (entree != 0 && entrees->GetRelation(AService, AModule) == 0) {
      ReplacerEntree(*entrees, entree, AModule, 0);
    } else {
      AjouterEntreeModule(AService, AModule, 0);
    }
    // Last, as the old module can only be found empty once all the entries have left it.
    if (ancien != 0) SupprimerModuleSiVideEtLibelle(ancien, LibelleMatiereDuService(AService));
  });
}

Intf<IResultat> TServiceServiceNotation::ModifierModule(std::span<const uint32_t> ANumerosServicesNotation,
                                                        uint32_t ANumeroPromotion, uint32_t ANumeroModuleNotation,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(), ANumerosServicesNotation, AOption,
      [&](uint32_t s) { ModifierModuleDuService(s, ANumeroPromotion, ANumeroModuleNotation); });
}

// Moves a service to another place among the entries that share its module and parent. The given
// promotion may be a TD or option, as its parent resource is used to find the module. A service
// without entry there is left alone.
void TServiceServiceNotation::ModifierOrdre(uint32_t ANumeroServiceNotation, uint32_t ANumeroPromotion,
                                            uint32_t AOrdre) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServiceNotationModuleNotation* entrees = b->XiRelationServiceNotationModuleNotation();
  VerifierDroitsService(ANumeroServiceNotation);
  const uint32_t promotion = b->RequetesRessources()->GetRessourceParente(ANumeroPromotion);
  const uint32_t module = b->RequetesNotation()->GetModuleDuService(promotion, ANumeroServiceNotation);
  const uint32_t entree = module != 0 ? entrees->GetRelation(ANumeroServiceNotation, module) : 0;
  if (entree == 0) return;
  ExecuterEnTransaction([&] {
    VerifierModificationArticle(*b->XiServiceNotation(), ANumeroServiceNotation);
    const TypeRelationServiceNotationModuleNotation e = *entrees->Donnees(entree);
    std::vector<uint32_t> liste = entrees->GetRelationsDuModuleEtDuPere(module, e.NumeroServicePere);
    // An order equal to the present one or past the end changes nothing and raises nothing. For
    // four entries, 0 to 3 are accepted.
    if (AOrdre == e.Ordre || AOrdre >= liste.size()) return;
    // Removing first makes AOrdre the final position in both directions. In A, B, C, D, moving A
    // to 2 gives B, C, D, then B, C, A, D. The bound above keeps the insertion point within the
    // shortened list.
    liste.erase(std::find(liste.begin(), liste.end(), entree));
    liste.insert(liste.begin() + AOrdre, entree);
    Renumeroter(*entrees, liste);
  });
}

// Gives a service another parent, or none when APere is 0, and brings the module entries in line.
// The old parent's modules are settled first, then the new parent's, then the parent relation, and
// last the entries of the service itself.
void TServiceServiceNotation::ModifierPereDuService(uint32_t AService, uint32_t APere) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationServicesNotation* parentes = b->XiRelationServicesNotation();
  TXiRelationServiceNotationModuleNotation* entrees = b->XiRelationServiceNotationModuleNotation();
  TXiModuleNotation* modules = b->XiModuleNotation();
  VerifierDroitsService(AService);
  // Keeps the tree at two levels and free of loops: a service cannot be its own parent, one that
  // has sub-services cannot go under another, and a sub-service cannot become a parent.
  if (APere == AService || !SousServicesDe(AService).empty() || (APere != 0 && PereDe(APere) != 0))
    LeverResultat<TResultatBaseModificationElementImpossible>();
  const uint32_t ancien = PereDe(AService);
  if (APere == ancien) return;
  ExecuterEnTransaction([&] {
    VerifierModificationArticle(*b->XiServiceNotation(), AService);
    // Called with true because APere may be 0 here, which means that the service becomes
    // independent.
    b->XiServiceNotation()->VerifierArticleExiste(APere, true);
    // 0 when the service has no parent yet. It is read once, then deleted, redirected or replaced
    // by a new relation according to the case.
    const uint32_t relation = parentes->GetRelationDuSousService(AService);
    if (ancien != 0) {
      // The old parent leaves the modules of the promotions that only this
      // sub-service brought it.
      std::vector<uint32_t> restent;
      // What the old parent's family will be after the departure: the parent itself and the other
      // sub-services. The leaving one is filtered out by hand because its relation still exists at
      // this point.
      restent.push_back(ancien);
      for (uint32_t sous : SousServicesDe(ancien))
        if (sous != AService) restent.push_back(sous);
      for (uint32_t e : entrees->GetRelationsDuService(ancien)) {
        const TypeRelationServiceNotationModuleNotation entree = *entrees->Donnees(e);
        // The old parent keeps its entry if this remaining family still covers the module's
        // promotion. If it has classes A and B and only the leaving sub-service covered B, the
        // entry for B goes and the one for A stays.
        if (CouvrePromotion(restent, modules->GetNumeroRessource(entree.NumeroModuleNotation))) continue;
        VerifierSuppressionArticle(*entrees, e);
        entrees->SupprimerArticle(e);
        // Uses the copy taken above, since the record with its module and parent has just been
        // deleted.
        ResserrerOrdres(*entrees, entree.NumeroModuleNotation, entree.NumeroServicePere);
      }
      // The relation is deleted only when the service becomes independent. On a change of parent
      // it is kept and redirected further down.
      if (APere == 0) {
        VerifierSuppressionArticle(*parentes, relation);
        parentes->SupprimerArticle(relation);
      }
    }
    if (APere != 0) {
      // The new parent's module of each promotion takes the service; a
      // module the parent lacks takes the parent.
      const std::string libelle = LibelleMatiereDuService(AService);
      for (uint32_t e : entrees->GetRelationsDuService(AService)) {
        const uint32_t module = entrees->Donnees(e)->NumeroModuleNotation;
        // Looks for the module in which the new parent already stands for the same promotion; a
        // parent and its sub-service must share it.
        const uint32_t moduleDuPere = b->RequetesNotation()->GetModuleDuService(modules->GetNumeroRessource(module), APere);
        // The parent joins the service's module at top level, so that the entry of the service can
        // be placed under it by the last loop.
        if (moduleDuPere == 0) {
          AjouterEntreeModule(APere, module, 0);
        } else if (moduleDuPere != module && entrees->GetRelation(AService, moduleDuPere) == 0) {
          ReplacerEntree(*entrees, e, moduleDuPere, APere);
          SupprimerModuleSiVideEtLibelle(module, libelle);
        }
      }
      // An existing relation is redirected to the new parent; one is created for a service that
      // had none. Each sub-service thus keeps a single parent relation.
      if (relation != 0) {
        VerifierModificationArticle(*parentes, relation);
        ModifierArticle(*parentes, relation, false, [&](TypeRelationServicesNotation& r) { r.NumeroPere = APere; });
      } else {
        TypeRelationServicesNotation r;
        parentes->InitialiserArticle(r);
        r.NumeroFils = AService;
        r.NumeroPere = APere;
        parentes->Creer(r);
      }
    }
    // Places each remaining entry under the new parent, or at top level for 0, at the end of its
    // module's list. Entries already moved above have the right module and parent, so
    // ReplacerEntree leaves them as they are.
    for (uint32_t e : entrees->GetRelationsDuService(AService))
      ReplacerEntree(*entrees, e, entrees->Donnees(e)->NumeroModuleNotation, APere);
  });
}

Intf<IResultat> TServiceServiceNotation::ModifierPere(std::span<const uint32_t> ANumerosServicesNotation,
                                                      uint32_t ANumeroPere, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(),
                                  ANumerosServicesNotation, AOption,
                                  [&](uint32_t s) { ModifierPereDuService(s, ANumeroPere); });
}

// --- publics and teachers

std::vector<uint32_t> TServiceServiceNotation::PeriodesApportees(uint32_t ARessource, bool& AAjoutable) {
  TBaseXiKC* b = BaseXiKC();
  TRequetesRessources* requetes = b->RequetesRessources();
  TXiRelationRessourcePeriodeNotation* periodes = b->XiRelationRessourcePeriodeNotation();
  TypeEnsembleCardinal resultat;
  // Adds the periods of a promotion to the result and tells whether it has any. A promotion
  // without periods cannot be added to a service.
  const auto de = [&](uint32_t promotion) {
    const std::vector<uint32_t> p = periodes->GetPeriodesDeRessource(promotion);
    resultat.Add(p);
    return !p.empty();
  };
  // A teacher can be added but brings no period. A class brings its own periods, a TD or option
  // those of its parent, and the kinds not listed cannot be added.
  switch (b->XiRessource()->GetGenre(ARessource)) {
    case TypeGenreRessource::Professeur: AAjoutable = true; break;
    case TypeGenreRessource::Groupe: {
      AAjoutable = true;
      const uint32_t groupe[] = {ARessource};
      // One member whose promotion has no period makes the whole grouping impossible to add. The
      // loop still goes on, so the periods of the other members are collected either way.
      for (uint32_t membre : requetes->GetRessourcesLiees(groupe))
        if (!de(requetes->GetRessourceParente(membre))) AAjoutable = false;
      break;
    }
    case TypeGenreRessource::Classe: AAjoutable = de(ARessource); break;
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option: AAjoutable = de(requetes->GetRessourceParente(ARessource)); break;
    default: AAjoutable = false; break;
  }
  return resultat.Items();
}

// Links a resource to a service with all that follows from it: members of a grouping, module
// entries, then periods. One refusal comes at the very end, after these writes, so the call must
// run in a transaction, as AjouterRessources does for each resource.
void TServiceServiceNotation::AjouterRessourceAuService(uint32_t AService, uint32_t ARessource) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourceServiceNotation* liens = b->XiRelationRessourceServiceNotation();
  VerifierDroitsService(AService);
  const TypeGenreRessource genre = b->XiRessource()->GetGenre(ARessource);
  // Rooms and unknown resources are refused before their kind is used for the other tests.
  if (!b->XiRessource()->ArticleExiste(ARessource) || genre == TypeGenreRessource::Salle)
    LeverResultat<TResultatBaseModificationImpossible>();
  // The publics of a service are fixed once it or a sub-service has an assignment. A teacher gets
  // past this test but not the next, which concerns closed periods.
  if (EstPublic(genre) && AvecDevoirs(AService)) LeverResultat<TResultatBaseModificationElementImpossible>();
  if (b->RequetesNotation()->AvecDevoirDansPeriodeCloturee(AService))
    LeverResultat<TResultatBaseModificationElementImpossible>();
  bool ajoutable = false;
  const std::vector<uint32_t> periodes = PeriodesApportees(ARessource, ajoutable);
  // A resource that cannot be added is skipped without error and before any write.
  if (!ajoutable) return;
  b->XiServiceNotation()->VerifierArticleExiste(AService);
  // The members are linked first, each through this same method with its module entry and its
  // periods; the grouping's own link follows below.
  if (genre == TypeGenreRessource::Groupe) {
    const uint32_t groupe[] = {ARessource};
    const uint32_t service[] = {AService};
    AjouterRessources(service, b->RequetesRessources()->GetRessourcesLiees(groupe), OOT_AnnulerSiErreur);
  }
  // An existing link is kept, but the periods below are gone through again, so adding a resource a
  // second time can give the service periods that were missing.
  if (liens->GetRelation(ARessource, AService) == 0) {
    if (EstPromotionTDOuOption(genre)) {
      const uint32_t module = ModuleDePlacement(AService, ARessource);
      const uint32_t pere = PereDe(AService);
      // The parent enters the module before the sub-service, whose entry is placed under it.
      if (pere != 0) AjouterEntreeModule(pere, module, 0);
      AjouterEntreeModule(AService, module, pere);
    }
    TypeRelationRessourceServiceNotation r;
    liens->InitialiserArticle(r);
    r.NumeroServiceNotation = AService;
    r.NumeroRessource = ARessource;
    liens->Creer(r);
  }
  bool uneOuverte = false;
  for (uint32_t periode : periodes) {
    // The relation must exist before DefinirPeriodeActive is called, as that method does nothing
    // without one.
    AjouterPeriodeAuService(AService, periode);
    const bool ouverte = b->RequetesNotation()->EstServiceOuvertDansPeriode(AService, periode);
    DefinirPeriodeActive(AService, periode, ouverte);
    // Remembers whether one period at least is open. A teacher brings none, so the loop does not
    // run and the last check leaves teachers out.
    uneOuverte = uneOuverte || ouverte;
  }
  // A public must bring at least one period still open for the service.
  if (EstPublic(genre) && !uneOuverte) LeverResultat<TResultatBaseModificationElementImpossible>();
}

Intf<IResultat> TServiceServiceNotation::AjouterRessources(std::span<const uint32_t> ANumerosServicesNotation,
                                                           std::span<const uint32_t> ANumerosRessources,
                                                           TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiServiceNotation(),
                                  ANumerosServicesNotation, AOption, [&](uint32_t s) {
                                    // Each pair of service and resource has its own transaction,
                                    // so the writes made for one resource are grouped without
                                    // binding the next.
                                    for (uint32_t r : ANumerosRessources)
                                      ExecuterEnTransaction([&] { AjouterRessourceAuService(s, r); });
                                  });
}

// Tells whether removing ARessource would leave the service without a public. Members of a linked
// grouping are not counted apart from it: with grouping G holding classes A and B, G is the last
// public and A is not. Add a class C outside G and the count is 2, so the answer is false for all
// of them.
bool TServiceServiceNotation::EstDernierPublic(uint32_t AService, uint32_t ARessource) {
  TBaseXiKC* b = BaseXiKC();
  TXiRessource* ressources = b->XiRessource();
  const std::vector<uint32_t> toutes = b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(AService);
  std::vector<uint32_t> groupes;
  for (uint32_t r : toutes)
    if (ressources->GetGenre(r) == TypeGenreRessource::Groupe) groupes.push_back(r);
  // The groupings, and the promotions, TD and options none of them holds.
  TypeEnsembleCardinal publics;
  for (uint32_t r : toutes) {
    const TypeGenreRessource genre = ressources->GetGenre(r);
    if (genre == TypeGenreRessource::Groupe) {
      publics.Add(r);
    } else if (EstPromotionTDOuOption(genre)) {
      bool couvert = false;
      for (uint32_t g : groupes) couvert = couvert || b->RequetesRessources()->EstRessourceLiee(r, g);
      if (!couvert) publics.Add(r);
    }
  }
  return publics.Count() == 1 && publics[0] == ARessource;
}

// Removes a resource with what it alone brought: members of a grouping, periods, groupings that
// are no longer complete, module entries. AGarderDernierPublic is true for a caller's request and
// false when a grouping takes its members away, as these must go with it.
void TServiceServiceNotation::EnleverRessourceDuService(uint32_t AService, uint32_t ARessource,
                                                        bool AGarderDernierPublic) {
  TBaseXiKC* b = BaseXiKC();
  TXiRessource* ressources = b->XiRessource();
  TXiRelationRessourceServiceNotation* liens = b->XiRelationRessourceServiceNotation();
  TRequetesRessources* requetes = b->RequetesRessources();
  VerifierDroitsService(AService);
  b->XiServiceNotation()->VerifierArticleExiste(AService);
  const TypeGenreRessource genre = ressources->GetGenre(ARessource);
  const bool promotionTDOuOption = ressources->ArticleExiste(ARessource) && EstPromotionTDOuOption(genre);
  if (promotionTDOuOption && AvecDevoirs(AService)) LeverResultat<TResultatBaseModificationElementImpossible>();
  // A grouping passes this test itself, but each member removed through the recursive call is
  // tested in turn.
  if (genre != TypeGenreRessource::Groupe && b->RequetesNotation()->AvecDevoirDansPeriodeCloturee(AService))
    LeverResultat<TResultatBaseModificationElementImpossible>();
  // The last public of a service that has periods stays.
  if (AGarderDernierPublic && genre != TypeGenreRessource::Professeur && EstDernierPublic(AService, ARessource) &&
      !b->XiRelationPeriodeNotationServiceNotation()->GetPeriodesDuService(AService).empty())
    return;
  const uint32_t lien = liens->GetRelation(ARessource, AService);
  if (lien == 0) return;
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*liens, lien);
    if (genre == TypeGenreRessource::Groupe) {
      const uint32_t groupe[] = {ARessource};
      for (uint32_t membre : requetes->GetRessourcesLiees(groupe)) {
        if (liens->GetRelation(membre, AService) == 0) continue;
        bool tenuAilleurs = false;
        // A member stays when another grouping linked to the service also contains it. If G1 holds
        // A and B, and G2, also linked, holds B, removing G1 takes A away and leaves B.
        for (uint32_t g : requetes->GetGroupesContenant(membre))
          tenuAilleurs = tenuAilleurs || (g != ARessource && liens->GetRelation(g, AService) != 0);
        if (!tenuAilleurs) EnleverRessourceDuService(AService, membre, false);
      }
      // The link is looked up again instead of using lien: removing a member also removes the
      // groupings that contain it, this one included. It is still there when no member had to go.
      if (const uint32_t reste = liens->GetRelation(ARessource, AService)) liens->SupprimerArticle(reste);
      return;
    }
    // A teacher, for instance, brings no period and no module entry, so removing the link is
    // enough.
    if (!promotionTDOuOption) {
      liens->SupprimerArticle(lien);
      return;
    }
    // The periods that only this public brought.
    TXiRelationRessourcePeriodeNotation* periodes = b->XiRelationRessourcePeriodeNotation();
    const uint32_t promotion = requetes->GetRessourceParente(ARessource);
    TypeEnsembleCardinal seules;
    // Starts from the periods of this public's promotion, then takes out those of every other
    // promotion, TD or option of the service. With 1, 2, 3 here and 2, 3 brought by another,
    // period 1 alone is removed from the service.
    seules.Add(periodes->GetPeriodesDeRessource(promotion));
    for (uint32_t autre : liens->GetRessourcesDuService(AService))
      if (autre != ARessource && EstPromotionTDOuOption(ressources->GetGenre(autre)))
        seules.Remove(periodes->GetPeriodesDeRessource(requetes->GetRessourceParente(autre)));
    for (uint32_t periode : seules) EnleverPeriodeDuService(AService, periode);
    liens->SupprimerArticle(lien);
    // A grouping stands for all its members, so it cannot stay linked once one of them has left.
    for (uint32_t g : requetes->GetGroupesContenant(ARessource))
      if (const uint32_t r = liens->GetRelation(g, AService)) liens->SupprimerArticle(r);
    // The module entries of a promotion the service's family no longer
    // covers.
    const uint32_t pere = PereDe(AService);
    // The family is taken from its head, whether the call concerns the parent or a sub-service,
    // because they share the module entries.
    const uint32_t tete = pere != 0 ? pere : AService;
    std::vector<uint32_t> famille = SousServicesDe(tete);
    famille.push_back(tete);
    // Comes after the link is deleted, so the removed public no longer counts. If another class,
    // TD or option of the family belongs to the same promotion, the module entries stay.
    if (CouvrePromotion(famille, promotion)) return;
    const uint32_t module = b->RequetesNotation()->GetModuleDuService(promotion, AService);
    if (module == 0) return;
    TXiRelationServiceNotationModuleNotation* entrees = b->XiRelationServiceNotationModuleNotation();
    for (uint32_t service : famille)
      if (const uint32_t e = entrees->GetRelation(service, module)) {
        // Read before the deletion: the gap has to be closed under the parent the entry had, which
        // is 0 for the head and the head for its sub-services.
        const uint32_t pereEntree = entrees->Donnees(e)->NumeroServicePere;
        entrees->SupprimerArticle(e);
        ResserrerOrdres(*entrees, module, pereEntree);
      }
    // Done once the whole family has left the module, with the label of the head's subject, which
    // need not be that of the sub-service being changed.
    SupprimerModuleSiVideEtLibelle(module, LibelleMatiereDuService(tete));
  });
}

Intf<IResultat> TServiceServiceNotation::EnleverRessources(std::span<const uint32_t> ANumerosServicesNotation,
                                                           std::span<const uint32_t> ANumerosRessources,
                                                           TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiServiceNotation(),
                                  ANumerosServicesNotation, AOption, [&](uint32_t s) {
                                    // Passes true, so the last public of a service with periods is
                                    // kept without error. Resources are removed one after the
                                    // other, and each test sees the previous removals: asked to
                                    // take away its only two classes, such a service loses the
                                    // first and keeps the second.
                                    for (uint32_t r : ANumerosRessources) EnleverRessourceDuService(s, r, true);
                                  });
}

}  // namespace kc
