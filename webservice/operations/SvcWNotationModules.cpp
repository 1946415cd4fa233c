// TSvcWNotation: the marking modules of a promotion and the services of a
// module, and the ECTS settings of promotions, marking modules and marking
// services (credits by module or by service, catch-up and its threshold;
// label, coefficient, points and threshold of a module; points, threshold
// and eliminatory mark of a service).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/CalculMoyenne.h"
#include "model/ParametresNotation.h"
#include "model/RequetesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "placement/TraitementsKC_Notation.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ClesSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/ConversionsNotationSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWNotation.h"
#include "webservice/operations/SvcWNotationCommun.h"

namespace kc {

using namespace svcw_notation;
using namespace svcw_operations;

namespace {

namespace TMod = TraitementsKC_ModuleNotation;
namespace TS = TraitementsKC_ServiceNotation;
namespace TR = TraitementsKC_Ressource;

// The most ECTS points a module or a service may carry.
constexpr uint32_t kPointsECTSMax = 500;

// Reads the module's record in the base and hands back a reference, without a copy of its own. A
// number without a record raises the missing-article exception, so callers use the result without
// testing for null. The modifiers of modules below also lean on this: they call it before the
// business treatment, so a module that is not there is reported as missing and not as a failed
// modification.
const TypeModuleNotation& Module(TBaseXiKC& base, uint32_t numero) {
  const TypeModuleNotation* m = base.XiModuleNotation()->Donnees(numero);
  if (!m) throw EExceptionArticleInexistant(base.XiModuleNotation(), numero);
  return *m;
}

// One value per module of the array, in order; every key converted first.
template <class R, class F>
std::vector<R> LireModules(TBaseXiKC& base, const TKcSvcWTableauClesModulesNotation& cles, F&& lire) {
  // A key whose conversion throws stops the call before `lire` has run once. A number without a
  // record is met only in the loop, and the exception then drops the values already read: the
  // caller gets one value per key or no result at all.
  const TCardinalDynArray numeros = NumerosDeTableauClesModulesNotation(cles);
  std::vector<R> valeurs;
  valeurs.reserve(numeros.size());
  // Nothing is sorted or merged here: the numbers 4, 9, 4 give three values, the first and the
  // last read from the same record. An empty array gives an empty result.
  for (uint32_t n : numeros) valeurs.push_back(lire(Module(base, n)));
  return valeurs;
}

// A threshold or an eliminatory mark received, in its 16-bit form. A code
// (integer part -7 to -1, or 65529 to 65535) is taken as it is; a number must
// lie between 0 and the base's scale (a negative one carries the sign bit and
// is above any scale). Anything else, a value the 16-bit form cannot hold
// included, rejects the operation with `messageValeur` formatted with the
// scale in points. Called before any key is converted.
uint16_t NoteSeuilRecue(TBaseXiKC& base, TKcSvcWNote recue, std::string_view messageValeur) {
  uint16_t note = 0;
  // The result tells whether the 16-bit form could take the value. `note` has a meaning only when
  // it is true, which is why both tests below look at `lisible` first.
  const bool lisible = NoteDeNoteSvcW(recue, note);
  // Codes have to leave before the comparison with the scale: as an unsigned number a code such as
  // 65535 lies above any scale, and the next test would reject it.
  if (lisible && !EstNoteNumerique(note)) return note;
  // The comparison is strict, so a mark equal to the scale is accepted. Two forms of the scale are
  // in play: BaremeParDefaut is compared with the 16-bit mark, GetBaremeNotation only fills in the
  // message.
  if (!lisible || note > base.RequetesCalculMoyenne()->BaremeParDefaut())
    RejeterOperation(Format(messageValeur, {base.ParametresNotation()->GetBaremeNotation()}));
  return note;
}

// A number of ECTS points received: above 500 rejects the operation before
// any key is converted.
int32_t PointsECTSRecus(uint32_t points) {
  // 500 itself passes and 501 is the first value rejected. The parameter is unsigned, so a -1
  // converted on the way in arrives as 4294967295 and is rejected too.
  if (points > kPointsECTSMax)
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecValeurNbPointECTSModuleNotation_D(), {kPointsECTSMax}));
  // The cast cannot alter the value, which is at most 500 once the test is passed. The callers
  // compare the signed result with the stored points and hand it on to the business treatment.
  return static_cast<int32_t>(points);
}

}  // namespace

// --- modules of a promotion, services of a module, module of a service

TKcSvcWTableauClesModulesNotation TSvcWNotation::ModulesNotationDePromotion(TKcSvcWClePromotion APromotion) {
  // Callers know keys, the base knows numbers: the key becomes a number on the way in, and the
  // numbers found become keys again on the way out. The other operations of the class that return
  // keys work the same way.
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const std::vector<uint32_t> modules = Base().XiModuleNotation()->GetModulesDeRessource(promotion);
  // The list is only copied from one array type to the other, in the order received. An empty list
  // is handed on as it is and is not treated as an error.
  return TableauClesModulesNotationDeNumeros(TCardinalDynArray(modules.begin(), modules.end()));
}

// Goes through the relation between services and modules and does not read the module's record
// with Module(), unlike the value readers further down. A module for which the relation gives no
// service yields an empty list.
TKcSvcWTableauClesServicesNotation TSvcWNotation::ServicesNotationDeModuleNotation(
    TKcSvcWCleModuleNotation AModuleNotation) {
  const uint32_t module = NumeroDeCleModuleNotation(AModuleNotation);
  const std::vector<uint32_t> services =
      Base().XiRelationServiceNotationModuleNotation()->GetServicesDuModule(module);
  return TableauClesServicesNotationDeNumeros(TCardinalDynArray(services.begin(), services.end()));
}

// The promotion is part of the question: the search takes the pair, so the same service may give
// another answer for another promotion. A search that finds nothing is not rejected; its 0 goes
// through the key conversion like any other number, and callers have to be ready for that key.
TKcSvcWCleModuleNotation TSvcWNotation::ModuleNotationDeServiceNotationDePromotion(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePromotion APromotion) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // 0 when no module of the promotion holds the service or its parent.
  return CleModuleNotationDeNumero(Base().RequetesNotation()->GetModuleDuService(promotion, service));
}

// --- ECTS settings of a promotion (any resource key is accepted)

bool TSvcWNotation::ModeAttributionECTSDePromotionEstParModule(TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  return Base().XiRessource()->GetECTSAttributionParModule(promotion);
}

void TSvcWNotation::ModifierModeAttributionECTSDePromotionParModule(TKcSvcWClePromotion APromotion,
                                                                    bool AParModule) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // Asking for the mode already in force succeeds without calling the treatment, so a repeated
  // request cannot be refused by it. The other modifiers of this class apply the same rule to
  // their own value.
  if (Base().XiRessource()->GetECTSAttributionParModule(promotion) == AParModule) return;
  // The treatment reports a refusal by returning false. Without this test the operation would end
  // normally and the caller would believe the mode had changed. The message carries the key as the
  // caller sent it, not the internal number.
  if (!TR::ModifierECTSAttributionParModule(promotion, AParModule))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationModeAttributionECTS_D(), {Cle(APromotion)}));
}

bool TSvcWNotation::AutoriserRattrapageECTSDePromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  return Base().XiRessource()->GetECTSAvecRattrapage(promotion);
}

void TSvcWNotation::ModifierAutorisationRattrapageECTSDePromotion(TKcSvcWClePromotion APromotion,
                                                                  bool AAvecRattrapage) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // This flag is compared and changed on its own; the mode by module or by service is neither read
  // nor touched here.
  if (Base().XiRessource()->GetECTSAvecRattrapage(promotion) == AAvecRattrapage) return;
  if (!TR::ModifierECTSAvecRattrapage(promotion, AAvecRattrapage))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationModeRattrapageECTS_D(), {Cle(APromotion)}));
}

// The stored value may be a code as well as a number, since the modifier below accepts both, and
// it is converted without a look at which it is. It is also returned when catch-up is not
// authorised: that question belongs to AutoriserRattrapageECTSDePromotion.
TKcSvcWNote TSvcWNotation::NoteSeuilECTSDuRattrapageDePromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  return NoteSvcWDeNote(Base().XiRessource()->GetECTSNoteSeuilRattrapage(promotion));
}

void TSvcWNotation::ModifierNoteSeuilECTSDuRattrapageDePromotion(TKcSvcWClePromotion APromotion,
                                                                 TKcSvcWNote ANoteSeuil) {
  TBaseXiKC& base = Base();
  // Checked before the promotion key is converted, so a request wrong on both counts is answered
  // about the mark.
  const uint16_t seuil = NoteSeuilRecue(base, ANoteSeuil, rs::SupSvcWNotation_RS_EchecValeurNoteSeuilECTS_D());
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // Both sides are in the 16-bit form. Two received values that convert to the same form therefore
  // count as equal, and the second one causes no write.
  if (base.XiRessource()->GetECTSNoteSeuilRattrapage(promotion) == seuil) return;
  if (!TR::ModifierECTSNoteSeuilRattrapage(promotion, seuil))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationNoteSeuilRattrapage_D(), {Cle(APromotion)}));
}

// --- marking modules: label, coefficient, ECTS points and threshold

std::string TSvcWNotation::LibelleDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) {
  // The single reader wraps its key in an array and takes the first value of the answer, so one
  // key and many keys pass through the same checks. Premier has a value to take because
  // LireModules returns one per key or throws. The other single readers are built alike.
  return Premier(LibellesTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation)));
}

TKcSvcWTableauChaines TSvcWNotation::LibellesTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  // The lambda returns by value, so the caller gets its own copy of each label and holds no
  // reference into the base.
  return LireModules<std::string>(Base(), ATableau, [](const TypeModuleNotation& m) { return m.Libelle; });
}

void TSvcWNotation::ModifierLibelleDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation,
                                                    const std::string& ALibelle) {
  const uint32_t module = NumeroDeCleModuleNotation(AModuleNotation);
  // This line does two jobs: it raises the missing-article exception when the module has no
  // record, and it ends the call when the label is the same. An empty label is not refused here;
  // the decision is left to ModifierLibelle.
  if (Module(Base(), module).Libelle == ALibelle) return;
  if (!TMod::ModifierLibelle(module, ALibelle))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationNomModuleNotation_D(), {Cle(AModuleNotation)}));
}

TKcSvcWCoefficient TSvcWNotation::CoefficientDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) {
  return Premier(CoefficientsTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation)));
}

TKcSvcWTableauCoefficients TSvcWNotation::CoefficientsTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  return LireModules<TKcSvcWCoefficient>(Base(), ATableau, [](const TypeModuleNotation& m) {
    return CoefficientSvcWDeDecimal(m.Coefficient);
  });
}

void TSvcWNotation::ModifierCoefficientDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation,
                                                        TKcSvcWCoefficient ACoefficient) {
  // Built at the start because two places need it: the conversion of the coefficient and the
  // refusal by the treatment.
  const std::string message =
      Format(rs::SupSvcWNotation_RS_EchecModificationCoefficientModuleNotation_D(), {Cle(AModuleNotation)});
  // Refused before anything else: the 16-bit form holds 0 to 255.99 only.
  uint16_t coefficient = 0;
  // Leaves by a direct throw and not through RejeterOperation, although the text is the same as
  // for the refusal below. Keep both exits in mind when changing how rejections are raised.
  if (!DecimalDeCoefficientSvcW(ACoefficient, coefficient)) throw Exception(message);
  const uint32_t module = NumeroDeCleModuleNotation(AModuleNotation);
  // Compared after conversion, in the stored form: a difference too small for that form to keep
  // counts as no change.
  if (Module(Base(), module).Coefficient == coefficient) return;
  if (!TMod::ModifierCoefficient(module, coefficient)) RejeterOperation(message);
}

uint32_t TSvcWNotation::NbPointsECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) {
  return Premier(NbPointsECTSTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation)));
}

TKcSvcWTableauEntiersNS TSvcWNotation::NbPointsECTSTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  return LireModules<uint32_t>(Base(), ATableau, [](const TypeModuleNotation& m) {
    // Points written by the modifier below lie between 0 and 500, so they keep their value in the
    // unsigned type.
    return static_cast<uint32_t>(m.NombrePointsECTS);
  });
}

void TSvcWNotation::ModifierNbPointsECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation,
                                                         uint32_t ANbPoint) {
  const int32_t points = PointsECTSRecus(ANbPoint);
  const uint32_t module = NumeroDeCleModuleNotation(AModuleNotation);
  if (Module(Base(), module).NombrePointsECTS == points) return;
  // The treatment takes a list of modules and one number of points for them. The span only points
  // to this local array, which lives until the call has returned.
  const uint32_t modules[] = {module};
  if (!TMod::ModifierNombrePointECTS(std::span<const uint32_t>(modules), points))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationNbPointECTSModuleNotation_D(), {Cle(AModuleNotation)}));
}

TKcSvcWNote TSvcWNotation::NoteSeuilECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) {
  return Premier(NotesSeuilECTSTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation)));
}

TKcSvcWTableauNotes TSvcWNotation::NotesSeuilECTSTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  return LireModules<TKcSvcWNote>(Base(), ATableau,
                                  [](const TypeModuleNotation& m) { return NoteSvcWDeNote(m.MoyenneSeuilECTS); });
}

void TSvcWNotation::ModifierNoteSeuilECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation,
                                                          TKcSvcWNote ANoteSeuil) {
  TBaseXiKC& base = Base();
  // The upper limit comes from the base and not from the module, so one scale bounds the
  // thresholds of promotions, modules and services alike.
  const uint16_t seuil = NoteSeuilRecue(base, ANoteSeuil, rs::SupSvcWNotation_RS_EchecValeurNoteSeuilECTS_D());
  const uint32_t module = NumeroDeCleModuleNotation(AModuleNotation);
  if (Module(base, module).MoyenneSeuilECTS == seuil) return;
  const uint32_t modules[] = {module};
  if (!TMod::ModifierMoyenneSeuilECTS(std::span<const uint32_t>(modules), seuil))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationNoteSeuilECTSModuleNotation_D(), {Cle(AModuleNotation)}));
}

// --- ECTS values of marking services: points, threshold, eliminatory mark

uint32_t TSvcWNotation::NbPointsECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  // Same path as the single readers of modules: an array of one key, the array reader, then its
  // first value.
  return Premier(NbPointsECTSTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauEntiersNS TSvcWNotation::NbPointsECTSTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return LireServices<uint32_t>(Base(), ATableau, [](const TypeServiceNotation& s) {
    return static_cast<uint32_t>(s.NombrePointsECTS);
  });
}

void TSvcWNotation::ModifierNbPointsECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                          uint32_t ANbPoint) {
  // Services share the limit and the rejection text of modules, since both go through
  // PointsECTSRecus. A limit for services alone would need a check of its own.
  const int32_t points = PointsECTSRecus(ANbPoint);
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // Only the service's own points are compared. Nothing here relates them to the points of the
  // module that holds the service.
  if (ServiceNotation(Base(), service).NombrePointsECTS == points) return;
  const uint32_t services[] = {service};
  if (!TS::ModifierNombrePointECTS(std::span<const uint32_t>(services), points))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationNbPointECTSServiceNotation_D(), {Cle(AServiceNotation)}));
}

TKcSvcWNote TSvcWNotation::NoteSeuilECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  return Premier(NotesSeuilECTSTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauNotes TSvcWNotation::NotesSeuilECTSTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return LireServices<TKcSvcWNote>(Base(), ATableau,
                                   [](const TypeServiceNotation& s) { return NoteSvcWDeNote(s.MoyenneSeuilECTS); });
}

void TSvcWNotation::ModifierNoteSeuilECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                           TKcSvcWNote ANoteSeuil) {
  TBaseXiKC& base = Base();
  const uint16_t seuil = NoteSeuilRecue(base, ANoteSeuil, rs::SupSvcWNotation_RS_EchecValeurNoteSeuilECTS_D());
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // An unchanged threshold ends the call here; a code is compared like a number, by its 16-bit
  // value.
  if (ServiceNotation(base, service).MoyenneSeuilECTS == seuil) return;
  const uint32_t services[] = {service};
  if (!TS::ModifierMoyenneSeuilECTS(std::span<const uint32_t>(services), seuil))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationNoteSeuilECTSServiceNotation_D(), {Cle(AServiceNotation)}));
}

TKcSvcWNote TSvcWNotation::NoteEliminatoireECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  return Premier(NotesEliminatoiresECTSTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauNotes TSvcWNotation::NotesEliminatoiresECTSTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  // The eliminatory mark is a field of its own beside the threshold, and either may hold a code,
  // so it goes through the same conversion.
  return LireServices<TKcSvcWNote>(Base(), ATableau, [](const TypeServiceNotation& s) {
    return NoteSvcWDeNote(s.MoyenneEliminatoireECTS);
  });
}

void TSvcWNotation::ModifierNoteEliminatoireECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                                  TKcSvcWNote ANoteEliminatoire) {
  TBaseXiKC& base = Base();
  // Follows the rule of the thresholds, codes included; only the message differs. The mark is not
  // compared here with the service's threshold.
  const uint16_t note = NoteSeuilRecue(base, ANoteEliminatoire,
                                       rs::SupSvcWNotation_RS_EchecValeurNoteEliminatoireECTSServiceNotation_D());
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  if (ServiceNotation(base, service).MoyenneEliminatoireECTS == note) return;
  const uint32_t services[] = {service};
  if (!TS::ModifierMoyenneEliminatoireECTS(std::span<const uint32_t>(services), note))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationNoteEliminatoireECTSServiceNotation_D(),
                            {Cle(AServiceNotation)}));
}

}  // namespace kc
