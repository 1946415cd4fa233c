#pragma once
// What the units of TSvcWPromotions (and of TSvcWTDOptions) share besides
// the operations' tools: one value per key of an array, the day of a SOAP
// date, the computed head counts, hour limits as text, the curriculum
// service, removals that reject, personalised subjects, the occupation
// options. Internal to webservice/operations.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/Cursus.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "model/services/Cursus_idl.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/Traitements.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {
class TCacheLiens;
}

namespace kc::svcw_promotions {

// One value per key, in input order, repetitions kept; every key is
// converted first (unknown keys: their composed message, nothing read).
template <class T, class F>
std::vector<T> ValeursPromotions(const TKcSvcWTableauClesPromotions& cles, F&& lire) {
  return kc::ValeursDeNumeros<T>(NumerosDeTableauClesPromotions(cles), std::forward<F>(lire));
}

// The day of a SOAP date (00:00); an unset date is day 0.
inline TDateTime JourDe(const TDateSoap& date) {
  const double jours = date.Valeur.value_or(TDateTime()).Valeur();
  return TDateTime(jours < 0 ? -static_cast<double>(static_cast<int64_t>(-jours))
                             : static_cast<double>(static_cast<int64_t>(jours)));
}

// The published base's computed head counts; raises when there are none.
inline TCacheEffectifCalcule& CacheEffectifs(TBaseXiKC& base) {
  TCacheEffectifCalcule* cache = GetCacheEffectifCalcule(&base);
  if (!cache) LeverServiceIndisponible("TCacheEffectifCalcule");
  return *cache;
}

// A limit of the record as text (StrMaxHeuresJourRessource or
// StrMaxHeuresHebdoRessource).
using TypeLimiteEnTexte = void (*)(TBaseXiKC*, uint32_t, bool, std::string&, const std::string&);

// One limit per record number, in order, as text.
inline TKcSvcWTableauChaines LimitesEnTexte(TBaseXiKC& base, const TCardinalDynArray& numeros,
                                            const std::string& separateur, TypeLimiteEnTexte enTexte) {
  return kc::ValeursDeNumeros<std::string>(numeros, [&](uint32_t n) {
    std::string t;
    enTexte(&base, n, false, t, separateur);
    return t;
  });
}

// The label of the resource's calendar (StrCalendrierRessource). A
// resource without one (calendar 0: a class made while its base had no
// default calendar) raises the missing-article exception of the query, with
// `sansCalendrier` formatted with the resource's key as its message
// (SvcWPromotionsProprietes.cpp; the TD/options' unit uses it too).
std::string CalendrierRessource(TBaseXiKC& base, uint32_t numero, const std::string& sansCalendrier);

// --- links and students in common (SvcWPromotionsLiens.cpp); the
// promotions' and the TD/options' units share them.

// The published base's link cache; raises when there is none.
TCacheLiens& CacheLiens(TBaseXiKC& base);

// What a linked resource must pass besides its genre.
enum class TypeTestLien { Aucun, Manuel, AutoALaDate, AutoSurDomaine };

// The resources linked to the resource, in the cache's order, of one of the
// genres, that pass the test. The weeks are converted for each resource of
// those genres, just before its test: never when there is none.
TCardinalDynArray RessourcesLiees(TBaseXiKC& base, uint32_t numero, TypeEnsembleGenresRessource genres,
                                  TypeTestLien test, TDateTime jour = TDateTime(),
                                  const TKcSvcWTableauSemaines& semaines = {});

// A manual link between the two resources: False when one exists already
// (nothing called), else the treatment's answer.
bool AjouterLienManuel(TBaseXiKC& base, uint32_t n1, uint32_t n2);
// False when there is no link record between them (nothing called), else
// the treatment's answer.
bool EnleverLienManuel(TBaseXiKC& base, uint32_t n1, uint32_t n2);
// The date intervals of the automatic link between them.
TKcSvcWTableauTypesIntervalles IntervallesDuLienAuto(TBaseXiKC& base, uint32_t n1, uint32_t n2);

// The students the two resources share: over all weeks, at a day, within
// the weeks; as keys, in the query's order.
TKcSvcWTableauClesEtudiants EtudiantsEnCommun(TBaseXiKC& base, uint32_t n1, uint32_t n2);
TKcSvcWTableauClesEtudiants EtudiantsEnCommunALaDate(TBaseXiKC& base, uint32_t n1, uint32_t n2, TDateTime jour);
TKcSvcWTableauClesEtudiants EtudiantsEnCommunSurDomaine(TBaseXiKC& base, uint32_t n1, uint32_t n2,
                                                        const TypeDomaine& domaine);

inline Intf<IServiceRessourceCursus> ServiceRessourceCursus(TBaseXiKC& base) {
  return ServiceDeBaseRequis<IServiceRessourceCursus>(&base, "IServiceRessourceCursus");
}

// Runs `corps` (conversions and service call, which answers the service's
// result); an exception or a result reporting a failure rejects the
// operation with `message`.
template <class F>
void EnleverOuRejeter(const std::string& message, F&& corps) {
  bool fait = false;
  try {
    fait = traitements::SansErreur(corps());
  } catch (...) {
    fait = false;
  }
  if (!fait) RejeterOperation(message);
}

// The personalising subject of the resource for the subject: the subject
// itself when it has none (no subject relation, or one without personal
// subject, whose number is 0).
inline uint32_t MatierePersonnalisee(TBaseXiKC& base, uint32_t ressource, uint32_t matiere) {
  const uint32_t perso = base.RequetesMatieres()->GetMatierePersonnalisee(ressource, matiere, true);
  return perso == 0 ? matiere : perso;
}

// The curricula assigned to the resource, once per assignment, by
// curriculum then period (the unique index at its first level).
inline TCardinalDynArray CursusDeRessource(TBaseXiKC& base, uint32_t numero) {
  TXiRessourceCursus& table = *base.XiRessourceCursus();
  TypeRessourceCursus cle{};
  cle.NumeroRessource = numero;
  TCardinalDynArray cursus;
  for (uint32_t a : table.FIndexRessourceCursusPeriode->ListeNumeros(cle, 1))
    cursus.push_back(table.Donnees(a)->NumeroCursus);
  return cursus;
}

// Assigns the curriculum to the resource for the period of that order in
// the resource's calendar (0: the whole year); an order the calendar does
// not have, an unknown curriculum or a refusal rejects with `refus`.
inline void AffecterCursusOuRejeter(TBaseXiKC& base, uint32_t numero, TKcSvcWCleCursus cleCursus, uint32_t ordre,
                                    const std::string& refus) {
  uint32_t periode = 0;
  if (ordre != 0) {
    periode = base.XiPeriode()->GetPeriodeParOrdre(svcw_operations::Ressource(base, numero).NumeroCalendrier, ordre);
    // An order the calendar does not have would be the whole
    // year for the service: refused instead.
    if (periode == 0) RejeterOperation(refus);
  }
  bool fait = false;
  try {
    const uint32_t cursus = NumeroDeCleCursus(cleCursus);
    uint32_t cree = 0;
    ServiceRessourceCursus(base)->AffecterUnCursusALaRessource(numero, cursus, periode, cree);
    fait = true;
  } catch (...) {
    fait = false;
  }
  if (!fait) RejeterOperation(refus);
}

// The cost of the resource's courses over the weeks (converted here, so
// once per resource: never for an empty array).
inline double CoutDeRessource(TBaseXiKC& base, uint32_t numero, const TKcSvcWTableauSemaines& semaines,
                              const TypeOptionsOccupation& options) {
  const TypeDomaine domaine = DomaineDeTableauSemaines(semaines);
  TCacheSeancesProfesseur* cache = GetCacheSeancesProfesseur(&base);
  if (!cache) LeverServiceIndisponible("TCacheSeancesProfesseur");
  bool arrondi = false;
  return cache->CoutRessource(numero, domaine, arrondi, options);
}

}  // namespace kc::svcw_promotions
