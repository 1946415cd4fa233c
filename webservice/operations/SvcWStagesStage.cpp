// The fields of an internship in the internships interface: student, company,
// supervisor, teachers, subject, pay, currency, periods and benefits in kind.

#include <cmath>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/IntervallesDates.h"
#include "model/Stages.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Stage_idl.h"
#include "placement/TraitementsKC_Stages.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWStages.h"

namespace kc {

using namespace svcw_operations;

namespace {

// Limit passed to the subject check on writing only: reading applies no limit, so a longer subject
// already stored is still returned whole.
constexpr int32_t kLongueurMaxSujet = 50;
// Ordinals 0 to 4 pass the test in ModifierDeviseDuStage and 5 is refused. A currency added to the
// enumeration after this one cannot be written until this bound moves too.
constexpr uint32_t kDerniereDevise = 4;  // DCH_FrancSuisse, mcCHF

// One value per internship of the keys (all converted first), in order.
template <class T, class F>
std::vector<T> ChampsDeStages(TBaseXiKC& base, const TKcSvcWTableauClesStages& cles, F&& lire) {
  TXiStage& stages = *base.XiStage();
  // The key conversion is an argument of the call, so it has finished before the first record is
  // read: a key it refuses stops the whole array, with no partial result.
  return ValeursDeNumeros<T>(NumerosDeTableauClesStages(cles), [&](uint32_t n) { return lire(*stages.Donnees(n)); });
}

// A single-key reader: its array reader over the one key.
template <class V>
auto Seul(const V& valeurs) {
  // The array must not be empty, since front() on an empty one is undefined. Callers meet this by
  // reading exactly one key, which gives exactly one value. The plain auto return type copies that
  // value, so nothing refers to the temporary array afterwards.
  return valeurs.front();
}

// Calls the internship service; any exception, a missing service's included,
// rejects with the message formatted with the caller's key. The service's
// result object is not examined.
template <class F>
void AppelerServiceStage(TBaseXiKC& base, TKcSvcWCleStage cle, std::string_view message, F&& appel) {
  try {
    // Held inside the try block, so the service reference is already released when the handler
    // below runs.
    Intf<IServiceStage> service = ServiceDeBaseRequis<IServiceStage>(&base, "IServiceStage");
    appel(*service);
  } catch (...) {
    // The caught exception's own text is dropped. The caller gets the operation's message with the
    // key it sent, not the internal record number.
    RejeterOperation(MessageAvecCle(message, static_cast<uint32_t>(cle)));
  }
}

// A key parameter where key 0 stands for none.
template <class C, class F>
uint32_t NumeroOuAucun(C cle, F&& convertir) {
  // Key 0 skips the conversion and gives number 0, which the setters then treat as a value like
  // any other. The setters for the student and the company do not use this helper, so their key 0
  // goes to the ordinary conversion.
  return static_cast<uint32_t>(cle) == 0 ? 0 : convertir(cle);
}

// The whole day of a stored date (the fraction dropped).
TDateTime JourEntier(TDateTime date) { return TDateTime(std::trunc(date.Valeur())); }

// The internship's periods as whole days, in the period index's order.
TIntervalDatetimeDynArray PeriodesDuStage(TBaseXiKC& base, uint32_t stage) {
  TIntervalDatetimeDynArray periodes = base.RequetesStage()->GetIntervallesDuStage(stage);
  // Bounds of 45000.75 and 45010.5 become 45000 and 45010. The loop variable has to stay a
  // reference, otherwise the shortened bounds would be lost.
  for (TypeIntervalDateTime& p : periodes) p = {JourEntier(p.DateDebut), JourEntier(p.DateFin)};
  return periodes;
}

// Hands the periods computed from the current ones to the treatment; a
// refusal rejects with the message formatted with the caller's key.
template <class F>
void ModifierPeriodes(TBaseXiKC& base, TKcSvcWCleStage cle, std::string_view message, F&& calculer) {
  // Converted outside any handler, so a refused key is reported with the conversion's own error
  // and not with this operation's message.
  const uint32_t n = NumeroDeCleStage(cle);
  // The change is made on the complete list: read it, compute a new one, write all of it back.
  // Periods the request does not concern are therefore rewritten too, as whole days. An exception
  // from the computation reaches the caller unchanged.
  const TIntervalDatetimeDynArray periodes = calculer(PeriodesDuStage(base, n));
  // This treatment reports a refusal by returning false, whereas the service calls above report it
  // by an exception. The new list is not compared with the old one, so the write is attempted even
  // when nothing changed.
  if (!TraitementsKC_Stage::ModifierDates(n, periodes)) RejeterOperation(MessageAvecCle(message, static_cast<uint32_t>(cle)));
}

// The benefit of that label (as the label index compares); 0 when none.
uint32_t NumeroAvantage(TBaseXiKC& base, const std::string& libelle) {
  return base.XiAvantageEnNature()->GetNumeroParLibelle(libelle);
}

}  // namespace

// --- student, company, supervisor, teachers

TKcSvcWCleEtudiant TSvcWStages::EtudiantDuStage(TKcSvcWCleStage AStage) {
  // Like the other readers built on Seul, this one wraps its key in an array, runs the array
  // reader and takes the only value. The reading rule of a field thus lives in its array reader,
  // and a change there serves both forms.
  return Seul(EtudiantsTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauClesEtudiants TSvcWStages::EtudiantsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  // Records link to each other by internal number while callers work with keys, so the link is
  // converted back before it leaves.
  return ChampsDeStages<TKcSvcWCleEtudiant>(Base(), ATableau,
                                            [](const TypeStage& s) { return CleEtudiantDeNumero(s.NumeroEtudiant); });
}
void TSvcWStages::ModifierEtudiantDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEtudiant AEtudiant) {
  // Both keys are converted before the record is read, so a refused student key stops the
  // operation ahead of the comparison and the write.
  const uint32_t n = NumeroDeCleStage(AStage);
  const uint32_t etudiant = NumeroDeCleEtudiant(AEtudiant);
  // The helper receives the stored value, the wanted value and the write as a lambda, so it can
  // decide whether the write has to run. The key goes along only for the message.
  ModifierSiDifferent(Base().XiStage()->Donnees(n)->NumeroEtudiant, etudiant, static_cast<uint32_t>(AStage),
                      rs::SupSvcWStages_RS_ModificationEtudiantImpossible_D(),
                      [&] { return TraitementsKC_Stage::ModifierEtudiant(n, etudiant); });
}

TKcSvcWCleEntreprise TSvcWStages::EntrepriseDuStage(TKcSvcWCleStage AStage) {
  return Seul(EntreprisesTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauClesEntreprises TSvcWStages::EntreprisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<TKcSvcWCleEntreprise>(
      Base(), ATableau, [](const TypeStage& s) { return CleEntrepriseDeNumero(s.NumeroEntreprise); });
}
// Key 0 is invalid here: an internship's company is changed, never removed.
void TSvcWStages::ModifierEntrepriseDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEntreprise AEntreprise) {
  const uint32_t n = NumeroDeCleStage(AStage);
  // Converted directly and not through NumeroOuAucun, which is what keeps key 0 from meaning "no
  // company".
  const uint32_t entreprise = NumeroDeCleEntreprise(AEntreprise);
  ModifierSiDifferent(Base().XiStage()->Donnees(n)->NumeroEntreprise, entreprise, static_cast<uint32_t>(AStage),
                      rs::SupSvcWStages_RS_ModificationEntrepriseStageImpossible_D(),
                      [&] { return TraitementsKC_Stage::ModifierEntreprise(n, entreprise); });
}

TKcSvcWCleMaitreStage TSvcWStages::MaitreStageDuStage(TKcSvcWCleStage AStage) {
  return Seul(MaitresStageTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauClesMaitresStage TSvcWStages::MaitresStageTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<TKcSvcWCleMaitreStage>(
      Base(), ATableau, [](const TypeStage& s) { return CleMaitreStageDeNumero(s.NumeroMaitreDeStage); });
}
void TSvcWStages::ModifierMaitreStageDuStage(TKcSvcWCleStage AStage, TKcSvcWCleMaitreStage AMaitreStage) {
  const uint32_t n = NumeroDeCleStage(AStage);
  // Key 0 becomes number 0 and follows the normal path: with supervisor 7 stored, 7 is compared
  // with 0 and the write asked for is ModifierMaitreDeStage(n, 0). EnleverMaitreStageDuStage
  // depends on this.
  const uint32_t maitre = NumeroOuAucun(AMaitreStage, [](auto c) { return NumeroDeCleMaitreStage(c); });
  ModifierSiDifferent(Base().XiStage()->Donnees(n)->NumeroMaitreDeStage, maitre, static_cast<uint32_t>(AStage),
                      rs::SupSvcWStages_RS_ModificationMaitreStageDuStageImpossible_D(),
                      [&] { return TraitementsKC_Stage::ModifierMaitreDeStage(n, maitre); });
}

TKcSvcWCleEnseignant TSvcWStages::EnseignantTuteurDuStage(TKcSvcWCleStage AStage) {
  return Seul(EnseignantsTuteursTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauClesEnseignants TSvcWStages::EnseignantsTuteursTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<TKcSvcWCleEnseignant>(
      Base(), ATableau, [](const TypeStage& s) { return CleEnseignantDeNumero(s.NumeroEnseignantTuteur); });
}
void TSvcWStages::ModifierEnseignantTuteurDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEnseignant AEnseignantTuteur) {
  const uint32_t n = NumeroDeCleStage(AStage);
  const uint32_t enseignant = NumeroOuAucun(AEnseignantTuteur, [](auto c) { return NumeroDeCleEnseignant(c); });
  // The same teacher returns before the service is even requested, so repeating a call succeeds
  // without the service being available.
  if (Base().XiStage()->Donnees(n)->NumeroEnseignantTuteur == enseignant) return;
  AppelerServiceStage(Base(), AStage, rs::SupSvcWStages_RS_ModificationEnseignantTuteurImpossible_D(),
                      [&](IServiceStage& s) { s.ModifierEnseignantTuteur(n, enseignant); });
}

TKcSvcWCleEnseignant TSvcWStages::EnseignantResponsableDuStage(TKcSvcWCleStage AStage) {
  return Seul(EnseignantsResponsablesTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauClesEnseignants TSvcWStages::EnseignantsResponsablesTableauDeStages(
    const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<TKcSvcWCleEnseignant>(
      Base(), ATableau, [](const TypeStage& s) { return CleEnseignantDeNumero(s.NumeroEnseignantResponsable); });
}
void TSvcWStages::ModifierEnseignantResponsableDuStage(TKcSvcWCleStage AStage,
                                                       TKcSvcWCleEnseignant AEnseignantResponsable) {
  const uint32_t n = NumeroDeCleStage(AStage);
  const uint32_t enseignant = NumeroOuAucun(AEnseignantResponsable, [](auto c) { return NumeroDeCleEnseignant(c); });
  // Compared with its own field only. The tutor is not consulted, so this layer accepts the same
  // teacher in both roles.
  if (Base().XiStage()->Donnees(n)->NumeroEnseignantResponsable == enseignant) return;
  AppelerServiceStage(Base(), AStage, rs::SupSvcWStages_RS_ModificationEnseignantResponsableImpossible_D(),
                      [&](IServiceStage& s) { s.ModifierEnseignantResponsable(n, enseignant); });
}

void TSvcWStages::EnleverMaitreStageDuStage(TKcSvcWCleStage AStage) {
  // Removal is a change to key 0, so a refusal is reported with the message for changing the
  // supervisor, not with one of its own.
  ModifierMaitreStageDuStage(AStage, TKcSvcWCleMaitreStage(0));
}
void TSvcWStages::EnleverEnseignantTuteurDuStage(TKcSvcWCleStage AStage) {
  // When no tutor is stored, 0 equals 0 and the setter returns without calling the service, so a
  // removal can be repeated.
  ModifierEnseignantTuteurDuStage(AStage, TKcSvcWCleEnseignant(0));
}
void TSvcWStages::EnleverEnseignantResponsableDuStage(TKcSvcWCleStage AStage) {
  ModifierEnseignantResponsableDuStage(AStage, TKcSvcWCleEnseignant(0));
}

// --- subject, pay, currency

std::string TSvcWStages::SujetDuStage(TKcSvcWCleStage AStage) {
  return Seul(SujetsTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauChaines TSvcWStages::SujetsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<std::string>(Base(), ATableau, [](const TypeStage& s) { return s.Sujet; });
}
void TSvcWStages::ModifierSujetDuStage(TKcSvcWCleStage AStage, const std::string& ASujet) {
  const uint32_t n = NumeroDeCleStage(AStage);
  // Runs after the key conversion, so a refused key is reported before a faulty subject. It also
  // runs before the comparison: a subject that breaks the rules is refused even when it equals the
  // stored one.
  VerifierNonVideSansEspaceEtLongueurMax(ASujet, rs::SupSvcWStages_RS_SujetVide(), rs::SupSvcWStages_RS_SujetAvecEspaces(),
                                         kLongueurMaxSujet, rs::SupSvcWStages_RS_SujetTropLong_D());
  ModifierSiDifferent(Base().XiStage()->Donnees(n)->Sujet, ASujet, static_cast<uint32_t>(AStage),
                      rs::SupSvcWStages_RS_ModificationSujetImpossible_D(),
                      [&] { return TraitementsKC_Stage::ModifierSujet(n, ASujet); });
}

double TSvcWStages::RemunerationDuStage(TKcSvcWCleStage AStage) {
  return Seul(RemunerationsTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauDecimaux TSvcWStages::RemunerationsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return ChampsDeStages<double>(Base(), ATableau, [](const TypeStage& s) { return s.RemunerationMensuelle; });
}
// A NaN or infinite pay is refused before any call: it would be stored, and a
// NaN never equals the stored pay, so every call would write again.
void TSvcWStages::ModifierRemunerationDuStage(TKcSvcWCleStage AStage, double ARemuneration) {
  const uint32_t n = NumeroDeCleStage(AStage);
  const std::string message = rs::SupSvcWStages_RS_ModificationRemunerationImpossible_D();
  // The lines below rely on RejeterOperation not returning. Zero and negative amounts are finite
  // and pass this test.
  if (!std::isfinite(ARemuneration)) RejeterOperation(MessageAvecCle(message, static_cast<uint32_t>(AStage)));
  // An exact comparison: with 600 stored, 600 returns here, while 600.01 counts as a change and
  // goes to the service.
  if (Base().XiStage()->Donnees(n)->RemunerationMensuelle == ARemuneration) return;
  AppelerServiceStage(Base(), AStage, message, [&](IServiceStage& s) { s.ModifierRemuneration(n, ARemuneration); });
}

TKcSvcWDevise TSvcWStages::DeviseDuStage(TKcSvcWCleStage AStage) {
  return Seul(DevisesTableauDeStages(TableauClesStagesDe(AStage)));
}
TKcSvcWTableauDevises TSvcWStages::DevisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  // A plain cast, so the two currency enumerations must keep the same ordinals.
  // ModifierDeviseDuStage casts the other way and depends on the same match.
  return ChampsDeStages<TKcSvcWDevise>(Base(), ATableau,
                                       [](const TypeStage& s) { return static_cast<TKcSvcWDevise>(s.Devise); });
}
// Calls the service even for the stored currency.
void TSvcWStages::ModifierDeviseDuStage(TKcSvcWCleStage AStage, TKcSvcWDevise ADevise) {
  const uint32_t n = NumeroDeCleStage(AStage);
  const std::string message = rs::SupSvcWStages_RS_ModificationDeviseImpossible_D();
  const auto ordinal = static_cast<uint32_t>(ADevise);
  // The ordinal is unsigned, so one upper bound is enough: a value of -1 would turn into
  // 4294967295 and be refused just as 5 is.
  if (ordinal > kDerniereDevise) RejeterOperation(MessageAvecCle(message, static_cast<uint32_t>(AStage)));
  AppelerServiceStage(Base(), AStage, message,
                      [&](IServiceStage& s) { s.ModifierDevise(n, static_cast<TypeDevise>(ordinal)); });
}

// --- periods

TKcSvcWTableauTypesIntervalles TSvcWStages::DatesDuStage(TKcSvcWCleStage AStage) {
  // Reads through the same function as the two period changes below, so the caller sees the whole
  // days on which those changes work.
  return TableauTypesIntervallesDeIntervalles(PeriodesDuStage(Base(), NumeroDeCleStage(AStage)));
}
void TSvcWStages::AjouterPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) {
  ModifierPeriodes(Base(), AStage, rs::SupSvcWStages_RS_AjoutPeriodeImpossible_D(),
                   [&](const TIntervalDatetimeDynArray& periodes) {
                     // JourRecu runs inside the lambda, after the key has been converted and the
                     // current periods read, so a refused key is reported before a problem with a
                     // date. Capturing by reference is fine because ModifierPeriodes runs the
                     // lambda before it returns.
                     return AjouterIntervalleAuxIntervalles(periodes, {JourRecu(ADateDebut), JourRecu(ADateFin)});
                   });
}
void TSvcWStages::EnleverPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) {
  ModifierPeriodes(Base(), AStage, rs::SupSvcWStages_RS_SuppressionPeriodeImpossible_D(),
                   [&](const TIntervalDatetimeDynArray& periodes) {
                     // An empty result is not treated apart: when the removal leaves no period,
                     // the empty list goes to ModifierDates, which accepts or refuses it.
                     return EnleverIntervalleDesIntervalles(periodes, {JourRecu(ADateDebut), JourRecu(ADateFin)});
                   });
}

// --- benefits in kind

TKcSvcWTableauChaines TSvcWStages::AvantagesDuStage(TKcSvcWCleStage AStage) {
  const uint32_t n = NumeroDeCleStage(AStage);
  TXiAvantageEnNature& avantages = *Base().XiAvantageEnNature();
  // Works in two steps: the relation gives the numbers of the benefits linked to the internship,
  // then each number is read for its label. Labels come out in the relation's order.
  return ValeursDeNumeros<std::string>(Base().XiRelationStageAvantageEnNature()->NumerosAvantagesDuStage(n),
                                       [&](uint32_t a) { return avantages.Donnees(a)->Libelle; });
}

// The benefit is created, or, when that fails (its label exists), found by
// label; 0 when neither, which the internship service then refuses.
void TSvcWStages::AjouterAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) {
  // Converted before the creation attempt, so a refused internship key does not leave a new
  // benefit behind.
  const uint32_t n = NumeroDeCleStage(AStage);
  uint32_t avantage = 0;
  try {
    Intf<IServiceAvantageEnNature> service;
    // The exception is meant for the handler just below: a missing creation service counts as a
    // failed creation, and the search by label still takes place.
    if (!GetServiceAvantageEnNature(&Base(), service)) throw Exception("IServiceAvantageEnNature");
    service->Creer(AAvantage, avantage);
  } catch (...) {
    // Creer receives this variable as an output and may have set it before failing. The search
    // below runs only on 0, so it is reset here.
    avantage = 0;
  }
  // Also covers a creation that ended without an exception but gave no number.
  if (avantage == 0) avantage = NumeroAvantage(Base(), AAvantage);
  const std::string message = Format(rs::SupSvcWStages_RS_AjoutAvantageImpossible_SD(),
                                     {AAvantage, static_cast<uint32_t>(AStage)});
  try {
    Intf<IServiceStage> service = ServiceDeBaseRequis<IServiceStage>(&Base(), "IServiceStage");
    const uint32_t ajoutes[] = {avantage};
    // The numbers to add come first and those to remove second; EnleverAvantageDuStage makes the
    // same call with the two sides exchanged.
    service->ModifierAvantagesEnNature(n, ajoutes, {});
  } catch (...) {
    RejeterOperation(message);
  }
}

void TSvcWStages::EnleverAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) {
  const uint32_t n = NumeroDeCleStage(AStage);
  // Nothing is created on this side. An unknown label gives 0, which is sent as it is and left to
  // the service to refuse.
  const uint32_t avantage = NumeroAvantage(Base(), AAvantage);
  try {
    Intf<IServiceStage> service = ServiceDeBaseRequis<IServiceStage>(&Base(), "IServiceStage");
    const uint32_t enleves[] = {avantage};
    service->ModifierAvantagesEnNature(n, {}, enleves);
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWStages_RS_SuppressionAvantageImpossible_SD(),
                            {AAvantage, static_cast<uint32_t>(AStage)}));
  }
}

}  // namespace kc
