/*
 * Cancels courses over weeks, deletes cancellation records and manages the reasons attached to
 * them, for web-service callers. Client keys and labels become record numbers; reads then go to
 * the tables of the published base, while changes go through business services. Reasons arrive as
 * text, so ChercherMotif is the common gate for labels, and ChercherOuCreerMotif builds on it.
 * Methods taking a single item wrap it in a one-element array and use the array version. Refusals
 * leave through RejeterOperation with a localised text.
 */
#include "webservice/operations/SvcWCoursAnnulation.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/xi/Listes.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Domaine.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/MotifAnnulation_idl.h"
#include "placement/ModificationDomainesCours.h"
#include "placement/Traitements.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace annulations {
// Both services have a SupprimerTableau, so each macro sits in a namespace of its own and the
// calls below name the one they want.
KC_TRAITEMENT(T, IServiceAnnulationCours, SupprimerTableau)
}  // namespace annulations
namespace motifs_annulation {
KC_TRAITEMENT(T, IServiceMotifAnnulation, SupprimerTableau)
}  // namespace motifs_annulation

}  // namespace

TBaseXiKC& TSvcWCoursAnnulation::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- keys

bool TSvcWCoursAnnulation::CleCoursAnnuleEstValide(TKcSvcWCleCoursAnnule ACoursAnnule) {
  // An accepted key leaves one element after the filter, a refused one leaves none, so the single
  // test cannot differ from the array test.
  return ClesCoursAnnulesValidesTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule)).size() == 1;
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::ClesCoursAnnulesValidesTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiAnnulationCours(), ATableau, true);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::ClesCoursAnnulesInvalidesTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiAnnulationCours(), ATableau, false);
}

// --- cancelling and deleting

void TSvcWCoursAnnulation::AnnulerCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) {
  TXiMotifAnnulation& table = *Base().XiMotifAnnulation();
  // The default reason is handed over as text and looked up again by ChercherOuCreerMotif, so it
  // obeys the same label rules as a caller's own reason.
  AnnulerCoursDeMotif(ACours, ADomaine, table.GetLibelleMotif(table.GetMotifParDefaut()));
}

void TSvcWCoursAnnulation::AnnulerCoursDeMotif(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine,
                                               const std::string& AMotif) {
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  const uint32_t cours = NumeroDeCleCours(ACours);
  TBaseXiKC& base = Base();
  const std::string refus = AvecCle(rs::SupSvcWCoursAnnules_RS_AnnulationImpossible_D(), static_cast<uint32_t>(ACours));
  const uint32_t tableau[] = {cours};
  uint8_t drapeaux = 0;
  TypeEnsembleCardinal aModifier, aSupprimer;
  // Sorts the course into aModifier or aSupprimer and notes obstacles in drapeaux;
  // AnnulerCoursClasses below then needs both sets and the same semaines.
  ClasserCoursPourAnnulation(&base, tableau, semaines, drapeaux, aModifier, aSupprimer, true);
  if (!aModifier.Vide() || !aSupprimer.Vide()) {
    // Resolved only once there is something to cancel, so a call that changes nothing neither
    // checks the label nor creates a reason.
    const uint32_t motif = ChercherOuCreerMotif(AMotif);
    int32_t echecs = 0;
    AnnulerCoursClasses(&base, aModifier, aSupprimer, echecs, motif, true, semaines);
    if (echecs != 0) RejeterOperation(refus);
    return;
  }
  // Nothing to cancel: the first refusal met, in this order, else success.
  if (drapeaux & FAC_DroitsInsuffisants)
    RejeterOperation(refus + " : " + rs::SupSvcWCoursAnnules_RS_DroitsInsuffisants());
  // Tested after the rights and before the lock: a course both protected and locked is refused as
  // protected.
  if (drapeaux & FAC_CoursProtege) RejeterOperation(refus + " : " + rs::SupSvcWCoursAnnules_RS_CoursProtege());
  if (drapeaux & FAC_CoursVerrouille) RejeterOperation(refus + " : " + rs::SupSvcWCoursAnnules_RS_CoursVerrouille());
}

void TSvcWCoursAnnulation::SupprimerCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  SupprimerTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule));
}

void TSvcWCoursAnnulation::SupprimerTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) {
  // The set drops repeated keys and sorts the numbers: 7, 3, 7 is sent as 3, 7. All keys are
  // converted before the service is called, so a key refused by the conversion stops the call with
  // nothing deleted.
  std::set<uint32_t> numeros;
  for (TKcSvcWCleCoursAnnule cle : ATableau) numeros.insert(NumeroDeCleCoursAnnule(cle));
  const std::vector<uint32_t> tableau(numeros.begin(), numeros.end());
  if (!annulations::SupprimerTableau(tableau, DomainePlein))
    RejeterOperation(rs::SupSvcWCoursAnnules_RS_SuppressionImpossible());
}

// --- reasons

uint32_t TSvcWCoursAnnulation::ChercherMotif(const std::string& AMotif, bool AExistant) {
  VerifierMotifAnnulation(AMotif);
  TypeMotifAnnulation cle;
  cle.Libelle = std::string(SansBlancsAuxBouts(AMotif));
  const uint32_t n = Base().XiMotifAnnulation()->FIndexLibelle->ChercherNumero(cle, 0);
  // Callers passing true use the number without testing it for 0; those passing false must handle
  // 0 themselves.
  if (n == 0 && AExistant) RejeterOperation(Format(rs::SupSvcWCoursAnnules_RS_MotifInaccessible_S(), {AMotif}));
  return n;
}

uint32_t TSvcWCoursAnnulation::ChercherOuCreerMotif(const std::string& AMotif) {
  uint32_t n = ChercherMotif(AMotif, false);
  if (n != 0) return n;
  const std::string libelle(SansBlancsAuxBouts(AMotif));
  // Creer fills n through the captured reference; a number still at 0 afterwards counts as a
  // failure.
  const bool cree = traitements::Executer<IServiceMotifAnnulation>([&](IServiceMotifAnnulation& s) {
    s.Creer(libelle, false, n);
    return n != 0;
  });
  if (!cree) RejeterOperation(Format(rs::SupSvcWCoursAnnules_RS_EchecCreationMotif_S(), {AMotif}));
  return n;
}

TKcSvcWTableauChaines TSvcWCoursAnnulation::TousLesMotifsAnnulation() {
  TXiMotifAnnulation& table = *Base().XiMotifAnnulation();
  TKcSvcWTableauChaines r;
  for (uint32_t n : table.GetNumerosArticles()) r.push_back(table.Donnees(n)->Libelle);
  return r;
}

void TSvcWCoursAnnulation::ModifierMotifAnnulationParDefaut(const std::string& AMotif) {
  const uint32_t n = ChercherMotif(AMotif, true);
  // Choosing the current default again succeeds without a service call.
  if (Base().XiMotifAnnulation()->GetMotifParDefaut() == n) return;
  const bool ok = traitements::Executer<IServiceMotifAnnulation>([&](IServiceMotifAnnulation& s) {
    s.ModifierEstDefaut(n);
    return true;
  });
  if (!ok) RejeterOperation(Format(rs::SupSvcWCoursAnnules_RS_EchecMotifParDefaut_S(), {AMotif}));
}

std::string TSvcWCoursAnnulation::MotifAnnulationParDefaut() {
  TXiMotifAnnulation& table = *Base().XiMotifAnnulation();
  return table.GetLibelleMotif(table.GetMotifParDefaut());
}

void TSvcWCoursAnnulation::SupprimerMotifAnnulation(const std::string& AMotif) {
  SupprimerTableauDeMotifsAnnulation(TableauChainesDe(AMotif));
}

void TSvcWCoursAnnulation::SupprimerTableauDeMotifsAnnulation(const TKcSvcWTableauChaines& ATableau) {
  TXiMotifAnnulation& table = *Base().XiMotifAnnulation();
  const uint32_t parDefaut = table.GetMotifParDefaut();
  std::set<uint32_t> numeros;
  // Every label is resolved before the deletion starts. With 4 as the default, labels resolving to
  // 0, 4, 9 and 9 leave only 9 to delete.
  for (const std::string& libelle : ATableau) {
    const uint32_t n = ChercherMotif(libelle, false);
    if (n != 0 && n != parDefaut) numeros.insert(n);
  }
  const std::vector<uint32_t> tableau(numeros.begin(), numeros.end());
  if (!motifs_annulation::SupprimerTableau(tableau))
    RejeterOperation(rs::SupSvcWCoursAnnules_RS_SuppressionMotifsUtilises());
}

}  // namespace kc
