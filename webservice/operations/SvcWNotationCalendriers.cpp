// TSvcWNotation: marking calendars, the periods of a calendar and the periods
// outside any calendar (both kinds in the period table, calendar 0 for the
// latter), the calendar a promotion follows and its periods outside calendar.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/RequetesEleves.h"
#include "model/services/PeriodeNotation_idl.h"
#include "placement/TraitementsKC_Notation.h"
#include "webservice/ClesSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWNotation.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TCal = TraitementsKC_CalendrierNotation;
namespace TPer = TraitementsKC_PeriodeNotation;

// Both abbreviation setters reach this limit through ModifierAbreviation, so changing it changes
// the operation for periods of a calendar and for periods outside calendar alike.
constexpr int32_t kLongueurMaxAbreviation = 5;

// Donnees gives a null pointer when the number has no record; the null becomes an exception
// carrying the table and the number, so callers can read a field without testing. The reference
// designates the table's record and not a copy: the callers here read one field at once and keep
// nothing across a treatment.
const TypeCalendrierNotation& Calendrier(TBaseXiKC& base, uint32_t numero) {
  const TypeCalendrierNotation* c = base.XiCalendrierNotation()->Donnees(numero);
  if (!c) throw EExceptionArticleInexistant(base.XiCalendrierNotation(), numero);
  return *c;
}

// Same contract as Calendrier. NumeroCalendrierNotation is not looked at, so this one lookup
// serves both kinds of period; which kind is meant is settled earlier, by the key conversion the
// caller uses.
const TypePeriodeNotation& Periode(TBaseXiKC& base, uint32_t numero) {
  const TypePeriodeNotation* p = base.XiPeriodeNotation()->Donnees(numero);
  if (!p) throw EExceptionArticleInexistant(base.XiPeriodeNotation(), numero);
  return *p;
}

// The first period of a calendar (start date, then name); 0 without period.
uint32_t PremierePeriode(TBaseXiKC& base, uint32_t calendrier) {
  // The front element is the first period only because of the order in which
  // GetPeriodesDuCalendrier returns the list. Callers must test the result against 0 before giving
  // it to Periode, which would otherwise look up record 0.
  const std::vector<uint32_t> periodes = base.XiPeriodeNotation()->GetPeriodesDuCalendrier(calendrier);
  return periodes.empty() ? 0 : periodes.front();
}

// The periods a promotion is linked to, both kinds, by period number.
std::vector<uint32_t> PeriodesDeLaPromotion(TBaseXiKC& base, uint32_t promotion) {
  return base.XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(promotion);
}

// --- the two kinds of period, so that each operation is written once.

enum class TAttributPeriode { Nom, Couleur, DateDebut, DateFin, Abreviation };

// Holds no data: it is passed as the parameter G of the templates below and supplies the key type,
// the array type, the conversions between keys and numbers and the failure messages. A template
// written against these names works for either kind, the choice being made at compile time.
struct TPeriodesDeCalendrier {
  using Cle = TKcSvcWClePeriodeNotation;
  using Tableau = TKcSvcWTableauClesPeriodesNotation;
  static uint32_t Numero(Cle cle) { return NumeroDeClePeriodeNotation(cle); }
  static TCardinalDynArray Numeros(const Tableau& cles) { return NumerosDeTableauClesPeriodesNotation(cles); }
  static Tableau TableauDe(Cle cle) { return TableauClesPeriodesNotationDe(cle); }
  // Returns a message that still has a place for the key; ModifierPeriode fills it through Format.
  // The switch has no default, so a compiler that checks enumerations can point out an attribute
  // added to TAttributPeriode without its message.
  static std::string Echec(TAttributPeriode attribut) {
    switch (attribut) {
      case TAttributPeriode::Nom: return rs::SupSvcWNotation_RS_EchecModificationNomPeriodeNotation_D();
      case TAttributPeriode::Couleur: return rs::SupSvcWNotation_RS_EchecModificationCouleurPeriodeNotation_D();
      case TAttributPeriode::DateDebut: return rs::SupSvcWNotation_RS_EchecModificationDateDebutPeriodeNotation_D();
      case TAttributPeriode::DateFin: return rs::SupSvcWNotation_RS_EchecModificationDateFinPeriodeNotation_D();
      case TAttributPeriode::Abreviation:
        return rs::SupSvcWNotation_RS_EchecModificationAbreviationPeriodeNotation_D();
    }
    // Reached only with a value outside the enumerators; it keeps the function returning a string
    // on that path too.
    return {};
  }
};

// Must keep the same member names as TPeriodesDeCalendrier, since the templates use them through
// G. Only keys and messages differ: the records of both kinds are read by the same Periode and
// changed through the same TPer setters.
struct TPeriodesHorsCalendrier {
  using Cle = TKcSvcWClePeriodeHorsCalendrier;
  using Tableau = TKcSvcWTableauClesPeriodesHorsCalendrier;
  static uint32_t Numero(Cle cle) { return NumeroDeClePeriodeHorsCalendrier(cle); }
  static TCardinalDynArray Numeros(const Tableau& cles) { return NumerosDeTableauClesPeriodesHorsCalendrier(cles); }
  static Tableau TableauDe(Cle cle) { return TableauClesPeriodesHorsCalendrierDe(cle); }
  // An attribute added to TAttributPeriode needs a case here as well as in the other structure,
  // otherwise its rejection would carry an empty message.
  static std::string Echec(TAttributPeriode attribut) {
    switch (attribut) {
      case TAttributPeriode::Nom: return rs::SupSvcWNotation_RS_EchecModificationNomPeriodeHC_D();
      case TAttributPeriode::Couleur: return rs::SupSvcWNotation_RS_EchecModificationCouleurPeriodeHC_D();
      case TAttributPeriode::DateDebut: return rs::SupSvcWNotation_RS_EchecModificationDateDebutPeriodeHC_D();
      case TAttributPeriode::DateFin: return rs::SupSvcWNotation_RS_EchecModificationDateFinPeriodeHC_D();
      case TAttributPeriode::Abreviation: return rs::SupSvcWNotation_RS_EchecModificationAbreviationPeriodeHC_D();
    }
    return {};
  }
};

// One value per period of the array, in order; every key is converted first.
template <class G, class R, class F>
std::vector<R> LirePeriodes(TBaseXiKC& base, const typename G::Tableau& cles, F&& lire) {
  // Because the whole array is converted before the loop, a key refused by the conversion stops
  // the call before any record is read. An empty list of numbers gives an empty result.
  const TCardinalDynArray numeros = G::Numeros(cles);
  std::vector<R> valeurs;
  valeurs.reserve(numeros.size());
  // Position i of the result answers position i of the numbers, repeats included: 7, 9, 7 gives
  // three values, the first and the last equal. A number without record throws from Periode, so
  // the caller receives all the values or none.
  for (uint32_t n : numeros) valeurs.push_back(lire(Periode(base, n)));
  return valeurs;
}

template <class G, class R, class F>
R LirePeriode(TBaseXiKC& base, typename G::Cle cle, F&& lire) {
  return LirePeriodes<G, R>(base, G::TableauDe(cle), std::forward<F>(lire)).at(0);
}

// The setter of one attribute: the key converted, the stored value compared
// (equal: nothing called), then the treatment; false rejects the operation.
template <class G, class V, class Lire, class Traiter>
void ModifierPeriode(TBaseXiKC& base, typename G::Cle cle, const V& valeur, TAttributPeriode attribut, Lire&& lire,
                     Traiter&& traiter) {
  // The conversion comes first because the number is needed both to read the record and to call
  // the treatment; a refused key therefore ends the operation with nothing read or changed.
  const uint32_t n = G::Numero(cle);
  // Equality counts as success and skips whatever the treatment would do or refuse. For texts it
  // is the exact std::string comparison: with "T1" stored, "T1" returns here while "t1" goes on to
  // the treatment. A number without record throws from Periode on this line.
  if (lire(Periode(base, n)) == valeur) return;
  // The message is given the key as the client sent it and not the internal number n, which the
  // client does not know.
  if (!traiter(n, valeur)) RejeterOperation(Format(G::Echec(attribut), {Cle(cle)}));
}

template <class G>
void ModifierNom(TBaseXiKC& base, typename G::Cle cle, const std::string& nom) {
  // The two lambdas are all that distinguishes one attribute from another: the first reads the
  // field to compare, the second calls the treatment that writes it. They must concern the same
  // field, or the equality test would skip real changes.
  ModifierPeriode<G>(
      base, cle, nom, TAttributPeriode::Nom, [](const TypePeriodeNotation& p) { return p.Libelle; },
      [](uint32_t n, const std::string& v) { return TPer::ModifierLibelle(n, v); });
}

template <class G>
void ModifierCouleur(TBaseXiKC& base, typename G::Cle cle, TColor couleur) {
  // V is deduced as TColor, so the comparison is made on the stored type; the public setters
  // convert the received colour before coming here.
  ModifierPeriode<G>(
      base, cle, couleur, TAttributPeriode::Couleur, [](const TypePeriodeNotation& p) { return p.Couleur; },
      [](uint32_t n, TColor v) { return TPer::ModifierCouleur(n, v); });
}

// Dates: the stored value against the day received at 00:00, so that a
// stored time of day always differs.
template <class G>
void ModifierDateDebut(TBaseXiKC& base, typename G::Cle cle, const TDateSoap& date) {
  // JourRecu is evaluated as an argument, so the date is converted before the key. With 08:00
  // stored on the day received, the comparison is 08:00 against 00:00 and the treatment is called;
  // with 00:00 stored, nothing is called.
  ModifierPeriode<G>(
      base, cle, JourRecu(date), TAttributPeriode::DateDebut, [](const TypePeriodeNotation& p) { return p.DateDebut; },
      [](uint32_t n, TDateTime v) { return TPer::ModifierDateDebut(n, v); });
}

template <class G>
void ModifierDateFin(TBaseXiKC& base, typename G::Cle cle, const TDateSoap& date) {
  // Start and end are written by separate operations, so moving a whole period takes two calls.
  // The same comparison at 00:00 applies as for the start date.
  ModifierPeriode<G>(
      base, cle, JourRecu(date), TAttributPeriode::DateFin, [](const TypePeriodeNotation& p) { return p.DateFin; },
      [](uint32_t n, TDateTime v) { return TPer::ModifierDateFin(n, v); });
}

// The length is checked before the key is converted.
template <class G>
void ModifierAbreviation(TBaseXiKC& base, typename G::Cle cle, const std::string& abreviation) {
  // This check also precedes the comparison with the stored value: "T1" passes, while a text over
  // the limit is refused even if the record already holds that same text.
  VerifierLongueurMax(abreviation, rs::SupSvcWNotation_RS_AbreviationTropLong_D(), kLongueurMaxAbreviation);
  ModifierPeriode<G>(
      base, cle, abreviation, TAttributPeriode::Abreviation, [](const TypePeriodeNotation& p) { return p.Abrev; },
      [](uint32_t n, const std::string& v) { return TPer::ModifierAbreviation(n, v); });
}

// A stored date may carry a time of day; clients receive its day only. The four date readers go
// through here, so both kinds of period give dates in the same form.
TDateSoap DateLue(TDateTime date) { return TDateSoap{JourDeDate(date)}; }

// Adds (ajouter) or removes a period outside calendar of a promotion unless
// it is already among (or already absent from) all the promotion's periods.
void ChangerPeriodeHorsCalendrier(TBaseXiKC& base, TKcSvcWClePromotion APromotion,
                                  TKcSvcWClePeriodeHorsCalendrier APeriode, bool ajouter) {
  // Both keys are converted before the links are read, so a refused key of either sort leaves the
  // promotion as it was.
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriode);
  // The list mixes periods of the promotion's calendar with periods outside calendar. Searching it
  // by number is enough, because both kinds share one table and therefore one numbering.
  const std::vector<uint32_t> periodes = PeriodesDeLaPromotion(base, promotion);
  const bool presente = std::find(periodes.begin(), periodes.end(), periode) != periodes.end();
  // The flag ajouter is also the wanted final state. Present and asked to add (true, true), or
  // absent and asked to remove (false, false), means the state is already reached and the
  // operation succeeds without a treatment; the two unequal cases go on.
  if (presente == ajouter) return;
  // The treatments work on lists of promotions and of periods; Un wraps the single number of each.
  const bool fait = ajouter ? TPer::AffecterPeriodesHorsCalendrierAuxRessources(Un(promotion), Un(periode))
                            : TPer::EnleverPeriodesHorsCalendrierDesRessources(Un(promotion), Un(periode));
  // One test covers both directions, but the message must follow ajouter, so that the client
  // learns whether the addition or the removal was refused. It names the promotion, not the
  // period.
  if (!fait)
    RejeterOperation(Format(ajouter ? rs::SupSvcWNotation_RS_EchecAjoutPeriodeHCPromotion_D()
                                    : rs::SupSvcWNotation_RS_EchecEnleverPeriodeHCPromotion_D(),
                            {Cle(APromotion)}));
}

}  // namespace

// --- creations: any failure, an invalid calendar key included, gives the
// creation message.

TKcSvcWCleCalendrierNotation TSvcWNotation::CreerCalendrierNotation(const std::string& ANom) {
  // The whole creation stays inside the try so that its failures come out as one message carrying
  // the requested name.
  try {
    Intf<IServiceCalendrierNotation> calendriers;
    // The text of this exception does not reach the client: the handler below catches everything
    // and puts the creation message in its place.
    if (!GetServiceDeBase(&Base(), calendriers)) throw Exception("IServiceCalendrierNotation");
    uint32_t numero = 0;
    // Creer hands the new number back through its last argument. The number starts at 0, so it has
    // a defined value even if the service leaves it untouched.
    calendriers->Creer(ANom, numero);
    const TKcSvcWCleCalendrierNotation cle = CleCalendrierNotationDeNumero(numero);
    // A zero key would mean "no calendar" to the client, as it does in
    // ModifierCalendrierNotationDePromotion, so it is treated as a failed creation and not
    // returned.
    if (Cle(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // The function has no return after this call and relies on RejeterOperation not coming back.
    // Being in the handler, what it throws is not caught again by this same catch.
    RejeterOperation(Format(rs::SupSvcWNotation_RS_CreationImpossibleCalendrierNotation_S(), {ANom}));
  }
}

TKcSvcWClePeriodeNotation TSvcWNotation::CreerPeriodePourCalendrierNotation(
    TKcSvcWCleCalendrierNotation ACalendrierNotation, const std::string& ANom, TDateSoap ADateDebut,
    TDateSoap ADateFin) {
  // The dates and the calendar key are converted inside the try on purpose: moved above it, a bad
  // date or key would leave with its own error instead of the creation message.
  try {
    const TDateTime debut = JourRecu(ADateDebut);
    const TDateTime fin = JourRecu(ADateFin);
    const uint32_t calendrier = NumeroDeCleCalendrierNotation(ACalendrierNotation);
    Intf<IServicePeriodeNotation> periodes;
    if (!GetServiceDeBase(&Base(), periodes)) throw Exception("IServicePeriodeNotation");
    uint32_t numero = 0;
    // The calendar number is what attaches the new period to its calendar; the same call with 0
    // creates a period outside calendar, as in CreerPeriodeHorsCalendrier.
    periodes->Creer(ANom, calendrier, debut, fin, numero);
    const TKcSvcWClePeriodeNotation cle = ClePeriodeNotationDeNumero(numero);
    if (Cle(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // The message uses the key as received, which is available even when its conversion is what
    // failed.
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_CreationImpossiblePeriodeNotation_SD(), {ANom, Cle(ACalendrierNotation)}));
  }
}

TKcSvcWClePeriodeHorsCalendrier TSvcWNotation::CreerPeriodeHorsCalendrier(const std::string& ANom) {
  try {
    Intf<IServicePeriodeNotation> periodes;
    if (!GetServiceDeBase(&Base(), periodes)) throw Exception("IServicePeriodeNotation");
    uint32_t numero = 0;
    // Calendar 0 places the period outside any calendar. The operation receives no dates, so
    // default ones are passed; a client gives real ones afterwards with the start and end date
    // setters.
    periodes->Creer(ANom, 0, TDateTime(), TDateTime(), numero);
    // The number must be turned into a key of the other family than in
    // CreerPeriodePourCalendrierNotation, because the operations on periods outside calendar
    // convert it back with NumeroDeClePeriodeHorsCalendrier.
    const TKcSvcWClePeriodeHorsCalendrier cle = ClePeriodeHorsCalendrierDeNumero(numero);
    if (Cle(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWNotation_RS_CreationImpossiblePeriodeHorsCalendrier_S(), {ANom}));
  }
}

// --- calendars and promotions

std::string TSvcWNotation::NomDuCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  // The single readers follow one pattern: the key is wrapped in an array of one and the array
  // operation does the work, so both forms share the same conversions and errors. The array
  // operation pushes one value per number, which is why element 0 can be taken.
  return NomsTableauDeCalendriersNotation(TableauClesCalendriersNotationDe(ACalendrierNotation)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::NomsTableauDeCalendriersNotation(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  // Conversion of the whole array comes before the first lookup; after it, an unknown number
  // throws from Calendrier and no partial list is returned.
  const TCardinalDynArray numeros = NumerosDeTableauClesCalendriersNotation(ATableau);
  TBaseXiKC& base = Base();
  TKcSvcWTableauChaines r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(Calendrier(base, n).Libelle);
  return r;
}

void TSvcWNotation::ModifierNomDuCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation,
                                                    const std::string& ANom) {
  const uint32_t n = NumeroDeCleCalendrierNotation(ACalendrierNotation);
  // Reading the record first has two effects: a calendar without record throws before any
  // treatment, and sending the current name again succeeds without a write.
  if (Calendrier(Base(), n).Libelle == ANom) return;
  if (!TCal::ModifierLibelle(n, ANom))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationNomCalendrierNotation_D(), {Cle(ACalendrierNotation)}));
}

TKcSvcWTableauClesPeriodesNotation TSvcWNotation::PeriodesNotationDeCalendrierNotation(
    TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  const uint32_t n = NumeroDeCleCalendrierNotation(ACalendrierNotation);
  // The calendar's own record is not read here. A calendar that has no period gives an empty array
  // and not an error.
  const std::vector<uint32_t> periodes = Base().XiPeriodeNotation()->GetPeriodesDuCalendrier(n);
  return TableauClesPeriodesNotationDeNumeros(TCardinalDynArray(periodes.begin(), periodes.end()));
}

std::string TSvcWNotation::ProprietaireCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  return ProprietairesTableauDeCalendriersNotation(TableauClesCalendriersNotationDe(ACalendrierNotation)).at(0);
}

// The owner of a calendar is that of its first period; "" without period.
TKcSvcWTableauChaines TSvcWNotation::ProprietairesTableauDeCalendriersNotation(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesCalendriersNotation(ATableau);
  TBaseXiKC& base = Base();
  TKcSvcWTableauChaines r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) {
    // The owner is read from a period record, so finding that period comes first. The 0 case must
    // be set apart, since Periode(base, 0) would look up a record instead of meaning "none".
    const uint32_t premiere = PremierePeriode(base, n);
    // An empty string is pushed and the calendar is not skipped, so that names stay aligned with
    // the keys: for calendars 3 and 4, with 4 lacking periods, the result is the owner of 3
    // followed by "".
    r.push_back(premiere == 0 ? std::string() : NomProprietaire(Periode(base, premiere).Proprietaire));
  }
  return r;
}

// A calendar without period has no owner to compare with: the calendar
// service is called.
void TSvcWNotation::ModifierProprietaireCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation,
                                                           const std::string& ANomProprietaire,
                                                           const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleCalendrierNotation(ACalendrierNotation);
  // The right is checked after the key conversion but before the user is looked up and the owners
  // compared. A user who does not administer the server is thus refused even when the requested
  // owner is already the current one.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWNotation_RS_EchecModificationProprietaireCalendrierNotationNonAdmin());
  // The name and first name are resolved to a number because the Proprietaire field of a period
  // holds a number; the comparison below is between numbers.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  TBaseXiKC& base = Base();
  const uint32_t premiere = PremierePeriode(base, n);
  // The first period stands for the calendar, as in ProprietairesTableauDeCalendriersNotation. The
  // test on premiere must stay on the left: its short circuit keeps Periode from being called with
  // 0.
  if (premiere != 0 && Periode(base, premiere).Proprietaire == copie) return;
  if (!TCal::ModifierProprioCalendriers(Un(n), copie))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationProprietaireCalendrierNotation_D(),
                            {Cle(ACalendrierNotation)}));
}

// The promotions of the calendar's first period; none without period.
TKcSvcWTableauClesPromotions TSvcWNotation::PromotionsDeCalendrierNotation(
    TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  const uint32_t n = NumeroDeCleCalendrierNotation(ACalendrierNotation);
  TBaseXiKC& base = Base();
  const uint32_t premiere = PremierePeriode(base, n);
  // Links are stored between promotions and periods, so the calendar's promotions are reached
  // through one of its periods; without any there is nothing to look up and the array is empty.
  if (premiere == 0) return {};
  const std::vector<uint32_t> ressources = base.XiRelationRessourcePeriodeNotation()->GetRessourcesDePeriode(premiere);
  return TableauClesPromotionsDeNumeros(TCardinalDynArray(ressources.begin(), ressources.end()));
}

TKcSvcWCleCalendrierNotation TSvcWNotation::CalendrierNotationDePromotion(TKcSvcWClePromotion APromotion) {
  return CalendriersNotationTableauDePromotions(TableauClesPromotionsDe(APromotion)).at(0);
}

TKcSvcWTableauClesCalendriersNotation TSvcWNotation::CalendriersNotationTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(ATableau);
  TXiRelationRessourcePeriodeNotation& liens = *Base().XiRelationRessourcePeriodeNotation();
  TCardinalDynArray calendriers;
  calendriers.reserve(numeros.size());
  // One number is pushed per promotion, repeats included, so result and input match by position:
  // two promotions following calendar 3 give its key twice.
  for (uint32_t n : numeros) calendriers.push_back(liens.GetCalendrierNotationDeClasse(n));
  return TableauClesCalendriersNotationDeNumeros(calendriers);
}

// The current calendar is removed, then the new one assigned when it has a
// period. When the assignment is refused, the old calendar is assigned again
// before the operation is rejected, so that the promotion keeps what it had.
void TSvcWNotation::ModifierCalendrierNotationDePromotion(TKcSvcWClePromotion APromotion,
                                                          TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  uint32_t nouveau = 0;
  std::vector<uint32_t> periodes;
  // A zero key asks for no calendar: it is not converted, nouveau stays 0 and periodes stays
  // empty, which leads to a plain removal below.
  if (Cle(ACalendrierNotation) != 0) {
    nouveau = NumeroDeCleCalendrierNotation(ACalendrierNotation);
    // The periods are read before the removal, so a refused key or a failed read leaves the
    // promotion with its calendar.
    periodes = base.XiPeriodeNotation()->GetPeriodesDuCalendrier(nouveau);
  }
  const uint32_t actuel = base.XiRelationRessourcePeriodeNotation()->GetCalendrierNotationDeClasse(promotion);
  // Also covers a promotion without calendar for which none is asked: 0 equals 0 and nothing is
  // called.
  if (actuel == nouveau) return;
  const std::string echec =
      Format(rs::SupSvcWNotation_RS_EchecModificationCalendrierNotationPromotion_D(), {Cle(APromotion)});
  // The removal is requested even when actuel is 0. If it is refused the operation stops here,
  // before any assignment, so there is nothing to put back.
  if (!TPer::EnleverCalendrierDesRessources(Un(promotion))) RejeterOperation(echec);
  // Two requests end here successfully, with the old calendar removed: the zero key, and a
  // calendar that has no period yet. Going from calendar 3 to an empty calendar 5 therefore leaves
  // the promotion without calendar, not with 5.
  if (periodes.empty()) return;
  if (!TPer::AffecterCalendrierAuxRessources(Un(promotion), nouveau)) {
    // With actuel 0 the promotion followed no calendar before the call, so there is none to assign
    // again. The operation is rejected in both cases.
    if (actuel != 0) TPer::AffecterCalendrierAuxRessources(Un(promotion), actuel);
    RejeterOperation(echec);
  }
}

// The promotion's periods outside calendar, leaving out those of its
// calendar.
TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::PeriodesHorsCalendrierDePromotion(
    TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  TCardinalDynArray r;
  for (uint32_t p : PeriodesDeLaPromotion(base, promotion)) {
    // Donnees is used directly and not Periode: a link whose period has no record is skipped,
    // where Periode would throw and make the whole list unavailable.
    const TypePeriodeNotation* periode = base.XiPeriodeNotation()->Donnees(p);
    // Calendar 0 is the mark of a period outside calendar. For linked periods 4, 8 and 9 with
    // calendars 2, 0 and 0, the result holds 8 and 9.
    if (periode && periode->NumeroCalendrierNotation == 0) r.push_back(p);
  }
  return TableauClesPeriodesHorsCalendrierDeNumeros(r);
}

void TSvcWNotation::AjouterPeriodeHorsCalendrierALaPromotion(TKcSvcWClePromotion APromotion,
                                                            TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  // Adding a period already linked succeeds with no effect, so a client may repeat the call.
  ChangerPeriodeHorsCalendrier(Base(), APromotion, APeriodeHorsCalendrier, true);
}

void TSvcWNotation::EnleverPeriodeHorsCalendrierALaPromotion(TKcSvcWClePromotion APromotion,
                                                            TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  // Removing a period that is not linked also succeeds with no effect.
  ChangerPeriodeHorsCalendrier(Base(), APromotion, APeriodeHorsCalendrier, false);
}

// --- periods of a calendar

std::string TSvcWNotation::NomDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  return NomsTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::NomsTableauDePeriodesNotation(const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return LirePeriodes<TPeriodesDeCalendrier, std::string>(Base(), ATableau,
                                                          [](const TypePeriodeNotation& p) { return p.Libelle; });
}

void TSvcWNotation::ModifierNomDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation, const std::string& ANom) {
  ModifierNom<TPeriodesDeCalendrier>(Base(), APeriodeNotation, ANom);
}

TKcSvcWCouleur TSvcWNotation::CouleurDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  return CouleursTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauCouleurs TSvcWNotation::CouleursTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  // The stored TColor is converted to the service's colour type on the way out;
  // ModifierCouleurDePeriodeNotation makes the reverse cast, and the two must stay consistent for
  // a colour read to be accepted back as unchanged.
  return LirePeriodes<TPeriodesDeCalendrier, TKcSvcWCouleur>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return TKcSvcWCouleur(p.Couleur); });
}

void TSvcWNotation::ModifierCouleurDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation,
                                                     TKcSvcWCouleur ACouleur) {
  ModifierCouleur<TPeriodesDeCalendrier>(Base(), APeriodeNotation, static_cast<TColor>(ACouleur));
}

TDateSoap TSvcWNotation::DateDebutDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  return DatesDebutTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauDates TSvcWNotation::DatesDebutTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return LirePeriodes<TPeriodesDeCalendrier, TDateSoap>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return DateLue(p.DateDebut); });
}

void TSvcWNotation::ModifierDateDebutDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation,
                                                       TDateSoap ADateDebut) {
  ModifierDateDebut<TPeriodesDeCalendrier>(Base(), APeriodeNotation, ADateDebut);
}

TDateSoap TSvcWNotation::DateFinDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  return DatesFinTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauDates TSvcWNotation::DatesFinTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return LirePeriodes<TPeriodesDeCalendrier, TDateSoap>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return DateLue(p.DateFin); });
}

void TSvcWNotation::ModifierDateFinDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation, TDateSoap ADateFin) {
  ModifierDateFin<TPeriodesDeCalendrier>(Base(), APeriodeNotation, ADateFin);
}

std::string TSvcWNotation::AbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  return AbreviationsTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::AbreviationsTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return LirePeriodes<TPeriodesDeCalendrier, std::string>(Base(), ATableau,
                                                          [](const TypePeriodeNotation& p) { return p.Abrev; });
}

void TSvcWNotation::ModifierAbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation,
                                                         const std::string& AAbreviation) {
  ModifierAbreviation<TPeriodesDeCalendrier>(Base(), APeriodeNotation, AAbreviation);
}

TKcSvcWCleCalendrierNotation TSvcWNotation::CalendrierNotationDePeriodeNotation(
    TKcSvcWClePeriodeNotation APeriodeNotation) {
  return CalendriersNotationTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation)).at(0);
}

TKcSvcWTableauClesCalendriersNotation TSvcWNotation::CalendriersNotationTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  // The calendar numbers are collected first and turned into keys in one go afterwards. Periods of
  // the same calendar repeat its number, so the result has one key per period and not one per
  // distinct calendar.
  const std::vector<uint32_t> calendriers = LirePeriodes<TPeriodesDeCalendrier, uint32_t>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return p.NumeroCalendrierNotation; });
  return TableauClesCalendriersNotationDeNumeros(TCardinalDynArray(calendriers.begin(), calendriers.end()));
}

// --- periods outside calendar

std::string TSvcWNotation::NomDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return NomsTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::NomsTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // The structure given as parameter selects the key conversion; the record lookup and the field
  // read are those used for periods of a calendar.
  return LirePeriodes<TPeriodesHorsCalendrier, std::string>(Base(), ATableau,
                                                            [](const TypePeriodeNotation& p) { return p.Libelle; });
}

void TSvcWNotation::ModifierNomDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                       const std::string& ANom) {
  ModifierNom<TPeriodesHorsCalendrier>(Base(), APeriodeHC, ANom);
}

TKcSvcWCouleur TSvcWNotation::CouleurDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return CouleursTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauCouleurs TSvcWNotation::CouleursTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  return LirePeriodes<TPeriodesHorsCalendrier, TKcSvcWCouleur>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return TKcSvcWCouleur(p.Couleur); });
}

void TSvcWNotation::ModifierCouleurDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                           TKcSvcWCouleur ACouleur) {
  ModifierCouleur<TPeriodesHorsCalendrier>(Base(), APeriodeHC, static_cast<TColor>(ACouleur));
}

TDateSoap TSvcWNotation::DateDebutDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return DatesDebutTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauDates TSvcWNotation::DatesDebutTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  return LirePeriodes<TPeriodesHorsCalendrier, TDateSoap>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return DateLue(p.DateDebut); });
}

void TSvcWNotation::ModifierDateDebutDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                             TDateSoap ADateDebut) {
  ModifierDateDebut<TPeriodesHorsCalendrier>(Base(), APeriodeHC, ADateDebut);
}

TDateSoap TSvcWNotation::DateFinDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return DatesFinTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauDates TSvcWNotation::DatesFinTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  return LirePeriodes<TPeriodesHorsCalendrier, TDateSoap>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return DateLue(p.DateFin); });
}

void TSvcWNotation::ModifierDateFinDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                           TDateSoap ADateFin) {
  ModifierDateFin<TPeriodesHorsCalendrier>(Base(), APeriodeHC, ADateFin);
}

std::string TSvcWNotation::AbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return AbreviationsTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::AbreviationsTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  return LirePeriodes<TPeriodesHorsCalendrier, std::string>(Base(), ATableau,
                                                            [](const TypePeriodeNotation& p) { return p.Abrev; });
}

void TSvcWNotation::ModifierAbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                               const std::string& AAbreviation) {
  ModifierAbreviation<TPeriodesHorsCalendrier>(Base(), APeriodeHC, AAbreviation);
}

std::string TSvcWNotation::ProprietairePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  return ProprietairesTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC)).at(0);
}

TKcSvcWTableauChaines TSvcWNotation::ProprietairesTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // Here each period's own record supplies the owner, unlike a calendar, whose owner is taken from
  // its first period.
  return LirePeriodes<TPeriodesHorsCalendrier, std::string>(
      Base(), ATableau, [](const TypePeriodeNotation& p) { return NomProprietaire(p.Proprietaire); });
}

void TSvcWNotation::ModifierProprietairePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC,
                                                              const std::string& ANomProprietaire,
                                                              const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeClePeriodeHorsCalendrier(APeriodeHC);
  // Same order as for a calendar: key, right, user, comparison. The refusal for lack of right thus
  // comes before an unknown user name or an unchanged owner can be noticed.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWNotation_RS_EchecModificationProprietairePeriodeHorsCalendrierNonAdmin());
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  // No test for 0 is needed as with calendars, because the period is itself the record that
  // carries the owner; a missing record throws.
  if (Periode(Base(), n).Proprietaire == copie) return;
  if (!TPer::ModifierProprioPeriodesHorsCalendrier(n, copie))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationProprietairePeriodeHorsCalendrier_D(),
                            {Cle(APeriodeHC)}));
}

TKcSvcWTableauClesPromotions TSvcWNotation::PromotionsDePeriodeHorsCalendrier(
    TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  const uint32_t n = NumeroDeClePeriodeHorsCalendrier(APeriodeHC);
  // The links of this very period are read, with no detour through a first period as in
  // PromotionsDeCalendrierNotation. The period's record is not read, and a period without links
  // gives an empty array.
  const std::vector<uint32_t> ressources = Base().XiRelationRessourcePeriodeNotation()->GetRessourcesDePeriode(n);
  return TableauClesPromotionsDeNumeros(TCardinalDynArray(ressources.begin(), ressources.end()));
}

}  // namespace kc
