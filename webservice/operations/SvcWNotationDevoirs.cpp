// TSvcWNotation: assignments (creation, students and service, attributes,
// optional state, periods per promotion or TD/option), the special mark
// values, students' marks and the statistics of assignments.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/CalculMoyenne.h"
#include "model/Devoirs.h"
#include "model/Horloge.h"
#include "model/RequetesEleves.h"
#include "model/RequetesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "placement/TraitementsKC_Notation.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/ConversionsNotationSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWNotation.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TD = TraitementsKC_Devoir;
namespace TN = TraitementsKC_NoteDEleve;

// The assignment behind a converted key (the record exists).
const TypeDevoir& Devoir(TBaseXiKC& base, uint32_t numero) {
  // Donnees answers null for a number that has no record. Turning that into an exception here lets
  // callers read the fields without a test of their own; the exception carries the table and the
  // number.
  const TypeDevoir* d = base.XiDevoir()->Donnees(numero);
  if (!d) throw EExceptionArticleInexistant(base.XiDevoir(), numero);
  return *d;
}

// One value per assignment of the array, in order; every key is converted
// first.
template <class R, class F>
std::vector<R> LireDevoirs(TBaseXiKC& base, const TKcSvcWTableauClesDevoirs& cles, F&& lire) {
  // Conversion is a separate pass, so a key that fails to convert does so before a record is read
  // or lire is called. An empty array gives an empty result, and a key present twice gives two
  // values, so result i belongs to key i.
  const TCardinalDynArray numeros = NumerosDeTableauClesDevoirs(cles);
  std::vector<R> valeurs;
  valeurs.reserve(numeros.size());
  // Each record is fetched just before lire reads it, and no reference is kept from one turn to
  // the next. A missing record throws out of the loop, so the caller gets a value for every key or
  // no array at all.
  for (uint32_t n : numeros) valeurs.push_back(lire(Devoir(base, n)));
  return valeurs;
}

// The periods of the assignment for the resource: the relation's periods of
// both kinds, ascending.
std::vector<uint32_t> PeriodesDuDevoir(TBaseXiKC& base, uint32_t ressource, uint32_t devoir) {
  // This relation takes the resource before the assignment, while TD::AjouterPeriode and
  // TD::EnleverPeriode take the assignment first. All are plain uint32_t, so the compiler accepts
  // a swapped pair without a word.
  return base.XiRelationDevoirRessourcePeriodeNotation()->GetPeriodesDuDevoirPourRessource(ressource, devoir);
}

// Those of one kind: in a calendar (dansCalendrier) or outside any.
TCardinalDynArray PeriodesDeGenre(TBaseXiKC& base, uint32_t ressource, uint32_t devoir, bool dansCalendrier) {
  TCardinalDynArray r;
  TXiPeriodeNotation& periodes = *base.XiPeriodeNotation();
  // The order of PeriodesDuDevoir is kept. With periods 3 (calendar 1), 5 (calendar 0) and 8
  // (calendar 2), dansCalendrier true gives 3 and 8, and false gives 5.
  for (uint32_t p : PeriodesDuDevoir(base, ressource, devoir)) {
    const TypePeriodeNotation* periode = periodes.Donnees(p);
    // A calendar number of 0 marks a period outside any calendar. A period whose record cannot be
    // read is left out of both kinds.
    if (periode && (periode->NumeroCalendrierNotation != 0) == dansCalendrier) r.push_back(p);
  }
  return r;
}

// Adds (ajouter) or removes the period of the assignment for the resource
// unless it is already there (or already absent); a refusal rejects the
// operation with `message` (%0: period, %1: assignment, %2: resource).
void ChangerPeriode(TBaseXiKC& base, uint32_t devoir, uint32_t ressource, uint32_t periode, bool ajouter,
                    std::string_view message, uint32_t clePeriode, uint32_t cleDevoir, uint32_t cleRessource) {
  // The resource is a promotion or a TD/option; the relation is asked the same way for both, which
  // is why eight public operations can share this function.
  const std::vector<uint32_t> actuelles = PeriodesDuDevoir(base, ressource, devoir);
  const bool presente = std::find(actuelles.begin(), actuelles.end(), periode) != actuelles.end();
  // Equal values mean the wanted state already holds: present and to be added, or absent and to be
  // removed. The call then succeeds without reaching TD, so repeating an operation is not an error
  // and cannot be refused.
  if (presente == ajouter) return;
  const bool fait =
      ajouter ? TD::AjouterPeriode(devoir, ressource, periode) : TD::EnleverPeriode(devoir, ressource, periode);
  // The message shows the keys the client sent and not the internal numbers used above, which is
  // why both sets are passed in.
  if (!fait) RejeterOperation(Format(message, {clePeriode, cleDevoir, cleRessource}));
}

// Selects which result StatistiqueDuDevoir draws from the table of marks; filling that table is
// the same for all four.
enum class TypeStatistique { Moyenne, NoteMax, NoteMin, Mediane };

// The statistic of one assignment as a 16-bit mark (a code when no mark
// counts); 0 when the assignment cannot be read.
uint16_t StatistiqueDuDevoir(TBaseXiKC& base, uint32_t devoir, TypeStatistique statistique) {
  // Donnees is called directly and not through Devoir(), because a missing assignment must yield 0
  // here and not an exception that would lose the statistics of the rest of the array.
  const TypeDevoir* d = base.XiDevoir()->Donnees(devoir);
  if (!d) return 0;
  TRequetesCalculMoyenne& calcul = *base.RequetesCalculMoyenne();
  TXiNoteDEleve& notes = *base.XiNoteDEleve();
  // The table is local and prepared before the first AjouterNote. The loop only accumulates into
  // it, and the chosen statistic is drawn from it once every mark has been seen.
  TypeTableauDeNotes tableau;
  InitialiserTableauDeNotes(tableau);
  // Same test as DevoirEstFacultatifCommeNote. With Facultatif and Bonus both set this is false
  // and only the bonus argument of AjouterNote is true, so the two options are not both announced
  // for one mark.
  const bool facultatifNote = d->Facultatif && !d->Bonus;
  for (uint32_t n : notes.GetNotesDuDevoir(devoir)) {
    const TypeNoteDEleve* note = notes.Donnees(n);
    if (!note) continue;
    // Only the mark itself changes from turn to turn. Coefficient, scale and flags belong to the
    // assignment, so they are the same for all its marks.
    calcul.AjouterNote(note->Note, d->Coefficient, facultatifNote, d->Bonus, false, d->Bareme, d->RamenerSur20,
                       tableau);
  }
  // Each case returns, so an enumerator added to TypeStatistique needs its own case here;
  // otherwise it would fall through to the final 0.
  switch (statistique) {
    case TypeStatistique::Moyenne:
      return calcul.Moyenne(tableau, true, kCoefficientUn, kCoefficientUn, TypeArrondi::PasDArrondi);
    case TypeStatistique::NoteMax:
      return calcul.NoteMax(tableau);
    case TypeStatistique::NoteMin:
      return calcul.NoteMin(tableau);
    case TypeStatistique::Mediane:
      return calcul.Mediane(tableau);
  }
  return 0;
}

// Shared by the four statistics operations. It does not use LireDevoirs, because that would throw
// for an assignment without a record, where StatistiqueDuDevoir answers 0 and the other entries
// are still computed.
TKcSvcWTableauNotes Statistiques(TBaseXiKC& base, const TKcSvcWTableauClesDevoirs& cles,
                                 TypeStatistique statistique) {
  // Results go out through NoteEnReel, unlike students' marks, which go through NoteSvcWDeNote and
  // can therefore equal a special value such as Absent().
  const TCardinalDynArray numeros = NumerosDeTableauClesDevoirs(cles);
  TKcSvcWTableauNotes r;
  r.reserve(numeros.size());
  // A code (no mark counts) is sent as 0.
  for (uint32_t n : numeros) r.push_back(TKcSvcWNote(NoteEnReel(StatistiqueDuDevoir(base, n, statistique))));
  return r;
}

}  // namespace

// --- assignments: creation, students and service

TKcSvcWCleDevoir TSvcWNotation::CreerDevoir(TKcSvcWCleServiceNotation AService) {
  // The whole body is inside the try, key conversion included, so every failure reaches the client
  // as the same message with the service key. The texts of the exceptions thrown inside do not get
  // out.
  try {
    const uint32_t service = NumeroDeCleServiceNotation(AService);
    TBaseXiKC& base = Base();
    Intf<IServiceDevoir> devoirs;
    if (!GetServiceDeBase(&base, devoirs)) throw Exception("IServiceDevoir");
    // Read once and passed twice, so both date arguments hold the same instant even if the clock
    // moves on between them.
    const TDateTime maintenant = MaintenantModele();
    // The default kind is looked up from the service before the creation, since CreerSimple takes
    // it as an argument.
    const uint32_t genre = base.XiRelationServiceNotationGenreNotation()->GetGenreParDefaut(service);
    // CreerSimple reports the new assignment through this last argument. It starts at 0 so that it
    // has a defined value if nothing is written to it.
    uint32_t numero = 0;
    devoirs->CreerSimple(service, maintenant, kCoefficientUn, false, false, false, std::string(),
                         base.RequetesCalculMoyenne()->BaremeParDefaut(), false, maintenant, genre, numero);
    const TKcSvcWCleDevoir cle = CleDevoirDeNumero(numero);
    // The check is made on the key the client will receive: a key of 0 is treated as a failed
    // creation and joins the other failures in the catch below.
    if (Cle(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // No value is returned on this path, so the function depends on RejeterOperation not
    // returning. The writers below depend on it too when they continue after a refusal test.
    RejeterOperation(Format(rs::SupSvcWNotation_RS_CreationImpossible_D(), {Cle(AService)}));
  }
}

TKcSvcWTableauClesEtudiants TSvcWNotation::EtudiantsDuDevoir(TKcSvcWCleDevoir ADevoir) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  TBaseXiKC& base = Base();
  // The students are those of the assignment's service, so two assignments of one service give the
  // same list. Devoir() throws first if the assignment has no record.
  const std::vector<uint32_t> eleves =
      base.RequetesNotation()->GetElevesDuService(Devoir(base, devoir).NumeroServiceNotation, 0, 0);
  return TableauClesEtudiantsDeNumeros(TCardinalDynArray(eleves.begin(), eleves.end()));
}

TKcSvcWCleServiceNotation TSvcWNotation::ServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir) {
  // The pattern of the single-value readers: wrap the key in an array of one, call the array
  // operation and take its first element. The rule for a value is then written once, and both
  // forms fail in the same way.
  return Premier(ServicesNotationTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauClesServicesNotation TSvcWNotation::ServicesNotationTableauDeDevoirs(
    const TKcSvcWTableauClesDevoirs& ATableau) {
  return LireDevoirs<TKcSvcWCleServiceNotation>(Base(), ATableau, [](const TypeDevoir& d) {
    return CleServiceNotationDeNumero(d.NumeroServiceNotation);
  });
}

void TSvcWNotation::ModifierServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir,
                                                    TKcSvcWCleServiceNotation AServiceNotation) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // The pattern of the attribute writers: read the current value, stop if it is already the one
  // wanted, otherwise call TD and reject on false. A missing assignment fails here, in Devoir(),
  // with EExceptionArticleInexistant and not with the message below.
  if (Devoir(Base(), devoir).NumeroServiceNotation == service) return;
  if (!TD::ModifierService(devoir, service))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationServiceDevoir_D(), {Cle(ADevoir)}));
}

// --- assignments: attributes

TDateSoap TSvcWNotation::DateDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(DatesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauDates TSvcWNotation::DatesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // Only the day is sent, even when the stored date also holds a time of day.
  return LireDevoirs<TDateSoap>(Base(), ATableau,
                                [](const TypeDevoir& d) { return TDateSoap{JourDeDate(d.DateDevoir)}; });
}

void TSvcWNotation::ModifierDateDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  // A stored time of day never equals the day received.
  const TDateTime jour = JourRecu(ADate);
  // An assignment stored as day D at 10:30 is read by the client as D, yet sending D back differs
  // from the stored value and calls ModifierDate. If exactly D is stored, nothing is called.
  if (Devoir(Base(), devoir).DateDevoir == jour) return;
  if (!TD::ModifierDate(devoir, jour))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationDateDevoir_D(), {Cle(ADevoir)}));
}

TDateSoap TSvcWNotation::DatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(DatesPublicationTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauDates TSvcWNotation::DatesPublicationTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return LireDevoirs<TDateSoap>(Base(), ATableau,
                                [](const TypeDevoir& d) { return TDateSoap{JourDeDate(d.DatePublication)}; });
}

void TSvcWNotation::ModifierDatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const TDateTime jour = JourRecu(ADate);
  // Compared with the publication date only, under the same exact equality as the assignment's
  // date: a stored time of day makes the same day count as a change.
  if (Devoir(Base(), devoir).DatePublication == jour) return;
  if (!TD::ModifierDatePublication(devoir, jour))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationDatePublicationDevoir_D(), {Cle(ADevoir)}));
}

std::string TSvcWNotation::CommentaireDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(CommentairesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauChaines TSvcWNotation::CommentairesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return LireDevoirs<std::string>(Base(), ATableau, [](const TypeDevoir& d) { return d.Commentaire; });
}

void TSvcWNotation::ModifierCommentaireDuDevoir(TKcSvcWCleDevoir ADevoir, const std::string& ACommentaire) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  // The comparison is exact, so a change of case or one added space is a modification. An empty
  // text is handled like any other and replaces a stored comment.
  if (Devoir(Base(), devoir).Commentaire == ACommentaire) return;
  if (!TD::ModifierCommentaire(devoir, ACommentaire))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationCommentaireDevoir_D(), {Cle(ADevoir)}));
}

bool TSvcWNotation::DevoirEstVerrouille(TKcSvcWCleDevoir ADevoir) {
  return Premier(TableauDeDevoirsVerrouilles(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauBooleens TSvcWNotation::TableauDeDevoirsVerrouilles(const TKcSvcWTableauClesDevoirs& ATableau) {
  // std::vector<bool> packs its elements as bits, so an element of this result cannot be bound to
  // a bool&; read it by value.
  return LireDevoirs<bool>(Base(), ATableau, [](const TypeDevoir& d) { return d.Verrouille; });
}

void TSvcWNotation::VerrouillerDevoir(TKcSvcWCleDevoir ADevoir, bool AVerrouille) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  // One operation serves both directions, locking and unlocking. The flag matters to
  // ModifierNoteDuDevoirDeLEtudiant, which refuses to set a mark while it is true.
  if (Devoir(Base(), devoir).Verrouille == AVerrouille) return;
  if (!TD::ModifierVerrouillage(devoir, AVerrouille))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationVerrouillageDevoir_D(), {Cle(ADevoir)}));
}

TKcSvcWNote TSvcWNotation::BaremeDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(BaremesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauNotes TSvcWNotation::BaremesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // The scale is stored in the same 16-bit decimal form as a coefficient, hence the coefficient
  // converter; its Valeur is then sent as a mark value.
  return LireDevoirs<TKcSvcWNote>(Base(), ATableau,
                                  [](const TypeDevoir& d) { return CoefficientSvcWDeDecimal(d.Bareme).Valeur; });
}

void TSvcWNotation::ModifierBaremeDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWNote ABareme) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  // Built before the checks because two refusals use it: a value that does not convert, and a
  // refusal by TD.
  const std::string message = Format(rs::SupSvcWNotation_RS_EchecModificationBaremeDevoir_D(), {Cle(ADevoir)});
  // Refused before any call: the 16-bit form holds 0 to 255.99 only.
  uint16_t bareme = 0;
  // A scale of 300 stops here, before the assignment is looked up, so it gets this message even
  // when the assignment does not exist.
  if (!DecimalDeCoefficientSvcW(ABareme, bareme)) throw Exception(message);
  // Compared after conversion, in the stored form: two received values that convert to the same 16
  // bits count as equal.
  if (Devoir(Base(), devoir).Bareme == bareme) return;
  if (!TD::ModifierBareme(devoir, bareme)) RejeterOperation(message);
}

bool TSvcWNotation::RamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(RamenerSurTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauBooleens TSvcWNotation::RamenerSurTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return LireDevoirs<bool>(Base(), ATableau, [](const TypeDevoir& d) { return d.RamenerSur20; });
}

void TSvcWNotation::ModifierRamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir, bool ARamenerSur) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  // This flag is also handed to AjouterNote for every mark, so it is an input of the statistics
  // and not just a display setting.
  if (Devoir(Base(), devoir).RamenerSur20 == ARamenerSur) return;
  if (!TD::ModifierRamenerSur20(devoir, ARamenerSur))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecModificationRamenerSurDevoir_D(), {Cle(ADevoir)}));
}

TKcSvcWCoefficient TSvcWNotation::CoefficientDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(CoefficientsTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauCoefficients TSvcWNotation::CoefficientsTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // The whole converted coefficient is returned here, where BaremesTableauDeDevoirs keeps only its
  // Valeur.
  return LireDevoirs<TKcSvcWCoefficient>(Base(), ATableau, [](const TypeDevoir& d) {
    return CoefficientSvcWDeDecimal(d.Coefficient);
  });
}

void TSvcWNotation::ModifierCoefficientDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWCoefficient ACoefficient) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const std::string message =
      Format(rs::SupSvcWNotation_RS_EchecModificationCoefficientDevoir_D(), {Cle(ADevoir)});
  uint16_t coefficient = 0;
  // Same order as for the scale: convert, compare in 16-bit form, then call. A coefficient of 0
  // lies within the accepted range and is not refused at this step.
  if (!DecimalDeCoefficientSvcW(ACoefficient, coefficient)) throw Exception(message);
  if (Devoir(Base(), devoir).Coefficient == coefficient) return;
  if (!TD::ModifierCoefficient(devoir, coefficient)) RejeterOperation(message);
}

// --- assignments: optional state

bool TSvcWNotation::DevoirEstFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) {
  // Two flags hold three states: Facultatif false is not optional, true without Bonus is optional
  // as a mark, true with Bonus is optional as a bonus. This reader and the next are never both
  // true for the same flags; both false means not optional.
  const TypeDevoir& d = Devoir(Base(), NumeroDeCleDevoir(ADevoir));
  return d.Facultatif && !d.Bonus;
}

bool TSvcWNotation::DevoirEstFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) {
  const TypeDevoir& d = Devoir(Base(), NumeroDeCleDevoir(ADevoir));
  return d.Facultatif && d.Bonus;
}

namespace {

// Gives the assignment the optional state (facultatif, bonus) unless it has
// it; a refusal rejects the operation with `message`.
void RendreFacultatif(TBaseXiKC& base, TKcSvcWCleDevoir cle, bool facultatif, bool bonus,
                      std::string_view message) {
  const uint32_t devoir = NumeroDeCleDevoir(cle);
  // With (false, true) stored, a request for (false, false) changes nothing and returns. With
  // (true, false) stored, a request for (true, true) differs by the bonus flag and goes through.
  const TypeDevoir& d = Devoir(base, devoir);
  // Not optional: the bonus flag does not count.
  if (d.Facultatif == facultatif && (!facultatif || d.Bonus == bonus)) return;
  // Both flags travel in one call, so going from mark to bonus does not pass through the
  // non-optional state.
  if (!TD::ModifierFacultatif(devoir, facultatif, bonus)) RejeterOperation(Format(message, {Cle(cle)}));
}

}  // namespace

// This operation and the next two differ only in the flags and the message. Each can be called
// from any of the three states.
void TSvcWNotation::RendreDevoirFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) {
  RendreFacultatif(Base(), ADevoir, true, false,
                   rs::SupSvcWNotation_RS_EchecModificationDevoirFacultatifNote_D());
}

void TSvcWNotation::RendreDevoirFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) {
  RendreFacultatif(Base(), ADevoir, true, true,
                   rs::SupSvcWNotation_RS_EchecModificationDevoirFacultatifBonus_D());
}

void TSvcWNotation::RendreDevoirNonFacultatif(TKcSvcWCleDevoir ADevoir) {
  RendreFacultatif(Base(), ADevoir, false, false,
                   rs::SupSvcWNotation_RS_EchecModificationDevoirNonFacultatif_D());
}

// --- assignments: periods per promotion or TD/option. Readers convert the
// assignment first; adders and removers the resource, the assignment, then
// the period.

TKcSvcWTableauClesPeriodesNotation TSvcWNotation::PeriodesNotationDuDevoirPourLaPromotion(
    TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // The kind is fixed to periods in a calendar. The others come from
  // PeriodesHorsCalendrierDuDevoirPourLaPromotion, so a period with a readable record appears in
  // exactly one of the two lists.
  return TableauClesPeriodesNotationDeNumeros(PeriodesDeGenre(Base(), promotion, devoir, true));
}

void TSvcWNotation::AjouterPeriodeNotationDuDevoirPourLaPromotion(TKcSvcWCleDevoir ADevoir,
                                                                  TKcSvcWClePromotion APromotion,
                                                                  TKcSvcWClePeriodeNotation APeriodeNotation) {
  // The order of these conversions decides which key is reported when several are bad: with a bad
  // promotion and a bad period, the promotion fails first.
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  // ChangerPeriode takes the numbers as assignment, resource, period, but the keys as period,
  // assignment, resource, to match %0, %1 and %2. All are uint32_t, so a mix-up would compile and
  // either change the wrong link or garble the message.
  ChangerPeriode(Base(), devoir, promotion, periode, true,
                 rs::SupSvcWNotation_RS_EchecAjoutPeriodeDevoirPromotion_DDD(), Cle(APeriodeNotation),
                 Cle(ADevoir), Cle(APromotion));
}

void TSvcWNotation::EnleverPeriodeNotationDuDevoirPourLaPromotion(TKcSvcWCleDevoir ADevoir,
                                                                  TKcSvcWClePromotion APromotion,
                                                                  TKcSvcWClePeriodeNotation APeriodeNotation) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  // Removing a period that is not linked ends without an error, since ChangerPeriode finds the
  // wanted state already reached.
  ChangerPeriode(Base(), devoir, promotion, periode, false,
                 rs::SupSvcWNotation_RS_EchecEnleverPeriodeDevoirPromotion_DDD(), Cle(APeriodeNotation),
                 Cle(ADevoir), Cle(APromotion));
}

TKcSvcWTableauClesPeriodesNotation TSvcWNotation::PeriodesNotationDuDevoirPourLeTDOption(
    TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  // The TD/option number takes the place the promotion number has above; the relation and the
  // filter are the same.
  return TableauClesPeriodesNotationDeNumeros(PeriodesDeGenre(Base(), td, devoir, true));
}

void TSvcWNotation::AjouterPeriodeNotationDuDevoirPourLeTDOption(TKcSvcWCleDevoir ADevoir,
                                                                 TKcSvcWCleTDOption ATDOption,
                                                                 TKcSvcWClePeriodeNotation APeriodeNotation) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  // Only the link between this TD/option and the assignment is tested and changed; no promotion is
  // consulted here.
  ChangerPeriode(Base(), devoir, td, periode, true,
                 rs::SupSvcWNotation_RS_EchecAjoutPeriodeDevoirTDOption_DDD(), Cle(APeriodeNotation), Cle(ADevoir),
                 Cle(ATDOption));
}

void TSvcWNotation::EnleverPeriodeNotationDuDevoirPourLeTDOption(TKcSvcWCleDevoir ADevoir,
                                                                 TKcSvcWCleTDOption ATDOption,
                                                                 TKcSvcWClePeriodeNotation APeriodeNotation) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  ChangerPeriode(Base(), devoir, td, periode, false,
                 rs::SupSvcWNotation_RS_EchecEnleverPeriodeDevoirTDOption_DDD(), Cle(APeriodeNotation),
                 Cle(ADevoir), Cle(ATDOption));
}

TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::PeriodesHorsCalendrierDuDevoirPourLaPromotion(
    TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // False keeps the periods whose calendar number is 0. They go out as another key type than
  // calendar periods, so the filter and the key conversion must be changed together.
  return TableauClesPeriodesHorsCalendrierDeNumeros(PeriodesDeGenre(Base(), promotion, devoir, false));
}

void TSvcWNotation::AjouterPeriodeHorsCalendrierDuDevoirPourLaPromotion(
    TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  // Both kinds of period are records of XiPeriodeNotation and share its numbers, so once the key
  // is converted the same ChangerPeriode serves here. It searches the list of both kinds, not just
  // those outside a calendar.
  ChangerPeriode(Base(), devoir, promotion, periode, true,
                 rs::SupSvcWNotation_RS_EchecAjoutPeriodeHCDevoirPromotion_DDD(), Cle(APeriodeHorsCalendrier),
                 Cle(ADevoir), Cle(APromotion));
}

void TSvcWNotation::EnleverPeriodeHorsCalendrierDuDevoirPourLaPromotion(
    TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  ChangerPeriode(Base(), devoir, promotion, periode, false,
                 rs::SupSvcWNotation_RS_EchecEnleverPeriodeHCDevoirPromotion_DDD(), Cle(APeriodeHorsCalendrier),
                 Cle(ADevoir), Cle(APromotion));
}

TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::PeriodesHorsCalendrierDuDevoirPourLeTDOption(
    TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  // Combines the two variations seen above: the resource is a TD/option and the filter keeps
  // periods outside any calendar.
  return TableauClesPeriodesHorsCalendrierDeNumeros(PeriodesDeGenre(Base(), td, devoir, false));
}

void TSvcWNotation::AjouterPeriodeHorsCalendrierDuDevoirPourLeTDOption(
    TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  ChangerPeriode(Base(), devoir, td, periode, true,
                 rs::SupSvcWNotation_RS_EchecAjoutPeriodeHCDevoirTDOption_DDD(), Cle(APeriodeHorsCalendrier),
                 Cle(ADevoir), Cle(ATDOption));
}

void TSvcWNotation::EnleverPeriodeHorsCalendrierDuDevoirPourLeTDOption(
    TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  // The last argument must be the TD/option key, as it fills %2 of a message worded for a
  // TD/option.
  ChangerPeriode(Base(), devoir, td, periode, false,
                 rs::SupSvcWNotation_RS_EchecEnleverPeriodeHCDevoirTDOption_DDD(), Cle(APeriodeHorsCalendrier),
                 Cle(ADevoir), Cle(ATDOption));
}

// --- special mark values (the unsigned 16-bit code)

TKcSvcWNote TSvcWNotation::PasEncoreNote() { return NoteSvcWDeNote(kc::PasEncoreNote); }
// The kc:: prefix is required: inside these members the bare name would find the member function
// itself and not the constant. The conversion is the one used by the mark readers, so a client can
// compare a mark it reads with these values.
TKcSvcWNote TSvcWNotation::Absent() { return NoteSvcWDeNote(kc::Absent); }
TKcSvcWNote TSvcWNotation::Dispense() { return NoteSvcWDeNote(kc::Dispense); }
TKcSvcWNote TSvcWNotation::NonNote() { return NoteSvcWDeNote(kc::NonNote); }
TKcSvcWNote TSvcWNotation::Inapte() { return NoteSvcWDeNote(kc::Inapte); }
TKcSvcWNote TSvcWNotation::NonRendu() { return NoteSvcWDeNote(kc::NonRendu); }

// --- students' marks

TKcSvcWNote TSvcWNotation::NoteDuDevoirDeLEtudiant(TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant) {
  return Premier(NotesTableauDeDevoirsDeLEtudiant(TableauClesDevoirsDe(ADevoir), AEtudiant));
}

void TSvcWNotation::ModifierNoteDuDevoirDeLEtudiant(TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant,
                                                    TKcSvcWNote ANote) {
  const uint32_t devoir = NumeroDeCleDevoir(ADevoir);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  const std::string message =
      Format(rs::SupSvcWNotation_RS_EchecModificationNoteDevoirEtudiant_DD(), {Cle(ADevoir), Cle(AEtudiant)});
  // A value that is neither a code nor a mark of the 16-bit form is refused
  // before a mark record is made.
  uint16_t note = 0;
  // PasEncoreNote is a code and passes this test; further down it means that the mark is to be
  // removed.
  if (!NoteDeNoteSvcW(ANote, note)) throw Exception(message);
  TBaseXiKC& base = Base();
  TRequetesNotation& requetes = *base.RequetesNotation();
  // Closure is tested before the lock, and both before anything is created, so a refused call
  // leaves no new mark record behind.
  if (requetes.EstDevoirCloture(devoir)) RejeterOperation(message);
  // A locked assignment, a student it does not concern, or a mark record
  // that could not be made: the mark is not set, and the caller is told.
  const TypeDevoir* d = base.XiDevoir()->Donnees(devoir);
  // The null test comes first, so a missing assignment is rejected with this operation's message
  // and not with the exception Devoir() would throw.
  if (!d || d->Verrouille) RejeterOperation(message);
  TXiNoteDEleve& notes = *base.XiNoteDEleve();
  uint32_t fiche = notes.GetNumeroNoteDEleve(devoir, eleve);
  // Tested even when a mark record was found: a student the assignment does not concern is refused
  // whether or not a mark already exists.
  if (!requetes.EleveConcerneParDevoir(eleve, devoir)) RejeterOperation(message);
  if (fiche == 0) {
    uint32_t cree = 0;
    // Creer takes the student before the assignment, the reverse of GetNumeroNoteDEleve. The
    // record starts as PasEncoreNote and receives its real value from ModifierValeur below.
    TN::Creer(kc::PasEncoreNote, eleve, devoir, cree);  // its answer is judged by the record below
    fiche = notes.GetNumeroNoteDEleve(devoir, eleve);
  }
  if (fiche == 0 || !notes.ArticleExiste(fiche)) RejeterOperation(message);
  // Not yet marked is expressed by having no record, so the record is deleted and not given that
  // code. As this follows all the checks, clearing a mark is refused on a locked or closed
  // assignment just as setting one is.
  if (note == kc::PasEncoreNote) {
    TN::Supprimer(fiche);
    return;
  }
  // Unlike the attribute writers, there is no comparison with the stored mark: sending the same
  // mark again still calls ModifierValeur.
  if (!TN::ModifierValeur(fiche, note)) RejeterOperation(message);
}

TKcSvcWTableauNotes TSvcWNotation::NotesTableauDeDevoirsDeLEtudiant(const TKcSvcWTableauClesDevoirs& ATableau,
                                                                    TKcSvcWCleEtudiant AEtudiant) {
  const TCardinalDynArray devoirs = NumerosDeTableauClesDevoirs(ATableau);
  TXiNoteDEleve& notes = *Base().XiNoteDEleve();
  TKcSvcWTableauNotes r;
  r.reserve(devoirs.size());
  // The assignment keys have all been converted by now, but the student key is converted inside
  // the loop: a bad assignment key is reported first, and with an empty array the student key is
  // not looked at.
  for (uint32_t devoir : devoirs) r.push_back(NoteSvcWDeNote(notes.GetNote(devoir, NumeroDeCleEtudiant(AEtudiant))));
  return r;
}

TKcSvcWTableauNotes TSvcWNotation::NotesDuDevoirTableauDEtudiants(TKcSvcWCleDevoir ADevoir,
                                                                  const TKcSvcWTableauClesEtudiants& ATableau) {
  const TCardinalDynArray eleves = NumerosDeTableauClesEtudiants(ATableau);
  TXiNoteDEleve& notes = *Base().XiNoteDEleve();
  TKcSvcWTableauNotes r;
  r.reserve(eleves.size());
  // The mirror case: student keys are converted first, the assignment key inside the loop. Result
  // i is the mark of student i, and a student listed twice appears twice.
  for (uint32_t eleve : eleves) r.push_back(NoteSvcWDeNote(notes.GetNote(NumeroDeCleDevoir(ADevoir), eleve)));
  return r;
}

// --- statistics of assignments

TKcSvcWNote TSvcWNotation::MoyenneDuDevoir(TKcSvcWCleDevoir ADevoir) {
  // A key whose assignment has no record does not raise EExceptionArticleInexistant here, unlike
  // BaremeDuDevoir, because the statistics path answers 0 for it.
  return Premier(MoyennesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauNotes TSvcWNotation::MoyennesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // Nothing is kept between calls: the marks are read again each time, so a statistic follows the
  // latest marks, and asking for all four on one array goes through those marks four times.
  return Statistiques(Base(), ATableau, TypeStatistique::Moyenne);
}

TKcSvcWNote TSvcWNotation::NoteMaxDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(NotesMaxTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauNotes TSvcWNotation::NotesMaxTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return Statistiques(Base(), ATableau, TypeStatistique::NoteMax);
}

TKcSvcWNote TSvcWNotation::NoteMinDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(NotesMinTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauNotes TSvcWNotation::NotesMinTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return Statistiques(Base(), ATableau, TypeStatistique::NoteMin);
}

TKcSvcWNote TSvcWNotation::MedianeDuDevoir(TKcSvcWCleDevoir ADevoir) {
  return Premier(MedianesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)));
}

TKcSvcWTableauNotes TSvcWNotation::MedianesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  return Statistiques(Base(), ATableau, TypeStatistique::Mediane);
}

}  // namespace kc
