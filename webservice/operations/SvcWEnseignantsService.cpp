// The teachers interface, second part: hour maxima and annual contribution,
// hourly costs, cost, durations and apprenticeship-centre totals over weeks,
// subjects, preferred promotions and TD/options, courses and the weeks of a
// teacher in a course (SvcWEnseignants.h).
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Professeurs.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/CacheOccupationRessources.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/ClesSvcW.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/ResultatControleCFA.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/SvcWEnseignants.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TR = TraitementsKC_Ressource;

// Minutes in a day, used to turn minute totals into durations counted in days: 90 minutes give 90
// / 1440.0 = 0.0625. It must stay a floating value, because the apprenticeship-centre totals are
// int32_t and an integer divisor would cut a total below one day to 0.
constexpr double kMinutesParJour = 1440.0;

// A message with two keys, in %0:d and %1:d.
std::string MessageAvecCles(std::string_view message, uint32_t cle0, uint32_t cle1) {
  // The callers put the teacher key in %0:d and the key of the promotion, TD/option, subject or
  // course in %1:d. These are the keys received from the client, not the internal numbers they
  // resolve to, so the message speaks of values the client knows.
  return Format(message, {cle0, cle1});
}

// --- hour maxima and annual contribution

using TypeLectureHeures = void (*)(TBaseXiKC*, uint32_t, const std::string&, std::string&);

// Shared body of the hour-maxima and contribution reads: the keys become resource numbers, then
// the reader passed in lire formats the text for one number. The single-teacher methods take
// element 0 of this result, so it has to keep one text per key, in the order of the keys.
TKcSvcWTableauChaines LireHeures(TBaseXiKC& base, const TKcSvcWTableauClesEnseignants& cles,
                                 const std::string& separateur, TypeLectureHeures lire) {
  return ValeursDeNumeros<std::string>(NumerosDeTableauClesEnseignants(cles), [&](uint32_t n) {
    // A new string for each number, so a reader that left its output untouched would give an empty
    // text and not that of the previous teacher.
    std::string t;
    lire(&base, n, separateur, t);
    return t;
  });
}

// The three readers below adapt base functions whose parameters come in different orders to the
// one signature of TypeLectureHeures. Here the output text precedes the separator, whereas the
// contribution function takes the separator first; both are strings, so a swap could go unnoticed.
void LireMHJ(TBaseXiKC* b, uint32_t n, const std::string& sep, std::string& t) {
  StrMaxHeuresJourRessource(b, n, false, t, sep);
}
void LireMHH(TBaseXiKC* b, uint32_t n, const std::string& sep, std::string& t) {
  StrMaxHeuresHebdoRessource(b, n, false, t, sep);
}
// The contribution is the one text of the three that is trimmed before it is returned. Its write
// counterpart passes the received text through VerifierSansEspace, so stray blanks at the ends
// would matter to a client that sends back what it has read.
void LireApport(TBaseXiKC* b, uint32_t n, const std::string& sep, std::string& t) {
  StrQuotiteServiceRessource(b, n, sep, t);
  // The trimmed text is built as a separate string before the assignment, so t is not overwritten
  // while it is still being read.
  t = std::string(SansBlancsAuxBouts(t));
}

// --- hourly costs

// The value of a cost record; 0 for the number 0 or no record.
double ValeurCout(TBaseXiKC& base, uint32_t numeroCout) {
  // The number 0 is tested before the table is asked, so Donnees is not called for it. A result of
  // 0.0 therefore does not tell a cost record worth zero from the absence of a record.
  const TypeCoutHoraire* c = numeroCout == 0 ? nullptr : base.XiCoutHoraire()->Donnees(numeroCout);
  return c ? c->Valeur : 0.0;
}

// The cost record of the value, created through the hourly-cost service
// when the table has none (a failure rejects the operation).
uint32_t NumeroCoutDeValeur(TBaseXiKC& base, double valeur) {
  // Two steps: CoutHoraireDeValeur answers with an identifier as text, which is parsed and then
  // turned into the record number used everywhere else here. Identifier and number are not
  // interchangeable. Both callers run this outside their try block, so an exception raised here
  // keeps its own message and is not replaced by theirs.
  return base.XiCoutHoraire()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(CoutHoraireDeValeur(valeur))));
}

// The cost record that applies to the teacher for the public (a promotion,
// a TD or option, 0 for none), else his statutory cost.
uint32_t CoutApplicable(TBaseXiKC& base, uint32_t professeur, uint32_t public_) {
  return base.RequetesProfesseurs()->GetCoutHoraire(professeur, public_);
}

// The public is already an internal number and is the same for the whole table; the applicable
// record is looked up per teacher, then its value is read. A teacher for whom no record is found
// gets 0.0.
TKcSvcWTableauDecimaux LireCoutsPublic(TBaseXiKC& base, const TCardinalDynArray& numeros, uint32_t public_) {
  return ValeursDeNumeros<double>(numeros, [&](uint32_t n) { return ValeurCout(base, CoutApplicable(base, n, public_)); });
}

// A change of the cost for a public (a promotion, a TD/option, 0 for
// without public): the cost record first, then the teacher service when the
// applicable cost differs. The service's answer is not read; a raise rejects.
void ModifierCoutPublic(TBaseXiKC& base, uint32_t professeur, uint32_t public_, double valeur,
                        const std::string& messageEchec) {
  // The value is turned into a record number first so that the test below compares integers and
  // not floating values. As a consequence the record may be created even when the assignment
  // itself turns out to be needless.
  const uint32_t cout = NumeroCoutDeValeur(base, valeur);
  // The comparison is with the cost that applies, fallback included. If the teacher has no cost of
  // his own for the promotion and his statutory record is 7, asking for a value held by record 7
  // returns here and no assignment is made for the promotion.
  if (CoutApplicable(base, professeur, public_) == cout) return;
  try {
    Intf<IServiceProfesseur> service;
    // The text thrown here does not reach the client: the handler below catches it like any other
    // exception and rejects with messageEchec.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceProfesseur");
    // The service takes lists, so the public and its cost record go as two lists of one entry. A
    // public of 0 is passed on as an entry like the others, which is how the cost without public
    // is set.
    const uint32_t publics[] = {public_};
    const uint32_t couts[] = {cout};
    service->AffecterCoutPromo(professeur, publics, couts);
  } catch (...) {
    RejeterOperation(messageEchec);
  }
}

// --- links to promotions, TD and options

TCardinalDynArray DiplomesDeGenres(TBaseXiKC& base, uint32_t professeur, TypeEnsembleGenresRessource genres) {
  // Promotions, TD and options come out of one relation list, so the kind of each linked resource
  // decides what is kept. The order of the relation list is preserved, and a teacher with no link
  // of the wanted kinds gives an empty array.
  TCardinalDynArray r;
  TXiRessource& ressources = *base.XiRessource();
  for (uint32_t n : TRelationProfesseurDiplome::ListeDiplome(&base, professeur))
    if (genres.Contient(ressources.GetGenre(n))) r.push_back(n);
  return r;
}

// Adds or removes a preferred promotion, TD or option.
void ChangerDiplome(bool ajouter, uint32_t professeur, uint32_t diplome, const std::string& messageEchec) {
  // The treatments work on a list of teachers, so the single number is wrapped in a local array.
  // The span only views that array, which must therefore stay alive until the call below has
  // returned.
  const uint32_t un[] = {professeur};
  const std::span<const uint32_t> professeurs(un);
  // Both treatments report failure by returning false, unlike the cost service above, where
  // failure shows as an exception. The bool is the only sign, so it has to be tested for the
  // rejection to happen.
  const bool fait = ajouter ? TR::AjouterDiplomePreferentielTableau(professeurs, diplome)
                            : TR::SupprimerDiplomePreferentielTableau(professeurs, diplome);
  if (!fait) RejeterOperation(messageEchec);
}

}  // namespace

// --- hour maxima

std::string TSvcWEnseignants::MHJEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ASeparateur) {
  // The single reads go through the table version with a table of one key and take its element 0,
  // so both forms give the same text for a teacher. Any change to the format or the checks belongs
  // in the table version.
  return MHJTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ASeparateur)[0];
}
void TSvcWEnseignants::ModifierMHJEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AMHJ) {
  // The key is resolved before the text is converted, so when both are wrong the error about the
  // key comes first.
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // The text becomes a number of places, the unit in which MaxHeuresJour is compared and written.
  // The daily and weekly maxima have separate converters, so the two must not be exchanged even
  // though both return an int32_t.
  const int32_t places = ConvertirMaximumHoraireJournalier(AMHJ);
  // The stored and the new value are handed over with the write itself as a lambda, so nothing is
  // written before ModifierSiDifferent calls it. The message takes the client's key, while the
  // write takes the internal number n.
  ModifierSiDifferent(Ressource(Base(), n).MaxHeuresJour, places, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationMHJ_D(),
                      [&] { return TR::ModifierMaxHeuresJour(n, places); });
}
TKcSvcWTableauChaines TSvcWEnseignants::MHJTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau,
                                                               const std::string& ASeparateur) {
  return LireHeures(Base(), ATableau, ASeparateur, LireMHJ);
}

std::string TSvcWEnseignants::MHHEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ASeparateur) {
  return MHHTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ASeparateur)[0];
}
// Same sequence as for the daily maximum, with the weekly converter, field, message and treatment.
// These four must stay matched, since the compiler would accept a mix of daily and weekly ones.
void TSvcWEnseignants::ModifierMHHEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AMHH) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  const int32_t places = ConvertirMaximumHoraireHebdomadaire(AMHH);
  ModifierSiDifferent(Ressource(Base(), n).MaxHeuresHebdo, places, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationMHH_D(),
                      [&] { return TR::ModifierMaxHeuresHebdo(n, places); });
}
TKcSvcWTableauChaines TSvcWEnseignants::MHHTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau,
                                                               const std::string& ASeparateur) {
  return LireHeures(Base(), ATableau, ASeparateur, LireMHH);
}

// --- annual contribution

std::string TSvcWEnseignants::ApportAnnuelEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                     const std::string& ASeparateur) {
  return ApportsAnnuelsTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ASeparateur)[0];
}
void TSvcWEnseignants::ModifierApportAnnuelEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                      const std::string& AApportAnnuel) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Blanks are checked before decoding so that they get their own message instead of the general
  // one for a malformed duration.
  VerifierSansEspace(AApportAnnuel, rs::SupSvcWEnseignants_RS_ApportAvecEspaces());
  // The contribution is held in minutes, not in places like the maxima: 12 hours 30 correspond to
  // 12 * 60 + 30 = 750.
  int32_t minutes = 0;
  // Only the code kHeuresMalFormees stops the change here. With any other result of the decoder,
  // the value it left in minutes is the one compared and written.
  if (DecoderDureeHeuresMinutes(AApportAnnuel, minutes) == kHeuresMalFormees)
    throw Exception(rs::SupSvcW_RS_DureeChampMalForme());
  ModifierSiDifferent(Ressource(Base(), n).QuotiteService, minutes, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationApportAnnuel_D(),
                      [&] { return TR::ModifierQuotiteService(n, minutes); });
}
TKcSvcWTableauChaines TSvcWEnseignants::ApportsAnnuelsTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau, const std::string& ASeparateur) {
  // Follows the same path as the two maxima; the reader passed in is what adds the trimming of the
  // text.
  return LireHeures(Base(), ATableau, ASeparateur, LireApport);
}

// --- hourly costs

double TSvcWEnseignants::CoutHoraireStatutaireEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  return CoutsHorairesStatutaireTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];
}
void TSvcWEnseignants::ModifierCoutHoraireStatutaireEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                               double ACoutStatutaire) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  TBaseXiKC& base = Base();
  // As for the costs by public, the record is found or created before anything is compared, and a
  // failure at this step is raised outside the try block below.
  const uint32_t cout = NumeroCoutDeValeur(base, ACoutStatutaire);
  // Compares with the teacher's own CoutHoraire field and not with CoutApplicable, since it is the
  // statutory cost itself that is being changed, whatever applies to a given public.
  if (Ressource(base, n).CoutHoraire == cout) return;
  try {
    Intf<IServiceProfesseur> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceProfesseur");
    // The default cost has its own service call and takes no public. Costs for a promotion, for a
    // TD/option or without public go through AffecterCoutPromo instead.
    service->ModifierCoutParDefaut(n, cout);
  } catch (...) {
    // Whatever was raised in the block, a service that could not be obtained or a failed change,
    // the client gets this one message with the teacher's key.
    RejeterOperation(MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecModificationCoutStatutaire_D(),
                                    static_cast<uint32_t>(AEnseignant)));
  }
}
TKcSvcWTableauDecimaux TSvcWEnseignants::CoutsHorairesStatutaireTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  TBaseXiKC& base = Base();
  // Reads the record number held by the teacher himself, without looking for a cost by public. A
  // teacher whose CoutHoraire is 0 gives 0.0 through ValeurCout.
  return ValeursDeNumeros<double>(NumerosDeTableauClesEnseignants(ATableau),
                                  [&](uint32_t n) { return ValeurCout(base, Ressource(base, n).CoutHoraire); });
}

double TSvcWEnseignants::CoutHoraireDePromotionEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                          TKcSvcWClePromotion APromotion) {
  return CoutsHorairesDePromotionTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), APromotion)[0];
}
void TSvcWEnseignants::ModifierCoutHoraireDePromotionEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                                TKcSvcWClePromotion APromotion, double ACoutHoraire) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Teacher and promotion keys are both resolved before ModifierCoutPublic is called, so a key
  // that cannot be resolved is reported before any cost record is created.
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // The failure message is built beforehand and passed as text, because ModifierCoutPublic knows
  // the internal numbers but not the keys received.
  ModifierCoutPublic(Base(), n, promotion, ACoutHoraire,
                     MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecModificationCoutPromotion_DD(),
                                     static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(APromotion)));
}
TKcSvcWTableauDecimaux TSvcWEnseignants::CoutsHorairesDePromotionTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau, TKcSvcWClePromotion APromotion) {
  // Resolved once, before the teachers, so the promotion key is checked even when the table of
  // teachers is empty.
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  return LireCoutsPublic(Base(), NumerosDeTableauClesEnseignants(ATableau), promotion);
}

double TSvcWEnseignants::CoutHoraireDeTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                         TKcSvcWCleTDOption ATDOption) {
  return CoutsHorairesDeTDOptionTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ATDOption)[0];
}
void TSvcWEnseignants::ModifierCoutHoraireDeTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                               TKcSvcWCleTDOption ATDOption, double ACoutHoraire) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Promotions, TD and options are all resources with a number in the same table, so from here on
  // a TD/option follows exactly the path of a promotion; only the key conversion and the message
  // differ.
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  ModifierCoutPublic(Base(), n, td, ACoutHoraire,
                     MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecModificationCoutTDOption_DD(),
                                     static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(ATDOption)));
}
TKcSvcWTableauDecimaux TSvcWEnseignants::CoutsHorairesDeTDOptionTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau, TKcSvcWCleTDOption ATDOption) {
  // As for promotions, the TD/option key is resolved once for the whole table and ahead of the
  // teachers' keys.
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  return LireCoutsPublic(Base(), NumerosDeTableauClesEnseignants(ATableau), td);
}

double TSvcWEnseignants::CoutHoraireSansPublicEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  return CoutsHorairesSansPublicTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];
}
void TSvcWEnseignants::ModifierCoutHoraireSansPublicEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                               double ACoutHoraire) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // The 0 stands for no public and needs no key conversion. The message therefore has one key
  // where those of promotions and TD/options have two.
  ModifierCoutPublic(Base(), n, 0, ACoutHoraire,
                     MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecModificationCoutSansPublic_D(),
                                    static_cast<uint32_t>(AEnseignant)));
}
TKcSvcWTableauDecimaux TSvcWEnseignants::CoutsHorairesSansPublicTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // Uses the same 0 as the write above; both must agree, or a cost written without public would
  // not be the one read back.
  return LireCoutsPublic(Base(), NumerosDeTableauClesEnseignants(ATableau), 0);
}

// --- cost and durations over weeks

double TSvcWEnseignants::CoutEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine,
                                        bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return CoutsTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ADomaine, AAvecCoursNonPlace,
                                  AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}
TKcSvcWTableauDecimaux TSvcWEnseignants::CoutsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau,
                                                                  const TKcSvcWTableauSemaines& ADomaine,
                                                                  bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                                  bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  // The three flags are folded into one set of options for the whole table; they are plain bools
  // in a row, so their order has to match that of OptionsOccupation.
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursDeNumeros<double>(NumerosDeTableauClesEnseignants(ATableau), [&](uint32_t n) {
    // The weeks are converted inside the lambda, thus once per teacher, and not at all when the
    // table is empty. The weighted durations further down convert them once, before the teachers.
    const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
    TCacheSeancesProfesseur* seances = GetCacheSeancesProfesseur(&base);
    // The pointer is tested before use because a base may have no session cache; the operation
    // then ends with an exception and not with a cost of 0.
    if (!seances) throw Exception("La base publiée n'a pas de cache des séances des enseignants.");
    // CoutProfesseur requires this variable as an argument, but its value is not read afterwards
    // and does not reach the client.
    bool arrondi = false;
    return seances->CoutProfesseur(n, domaine, arrondi, options);
  });
}

TKcSvcWDuree TSvcWEnseignants::DureeCoursEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                    const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
                                                    bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return DureesCoursTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ADomaine, AAvecCoursNonPlace,
                                        AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}
TKcSvcWTableauDurees TSvcWEnseignants::DureesCoursTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau,
                                                                      const TKcSvcWTableauSemaines& ADomaine,
                                                                      bool AAvecCoursNonPlace,
                                                                      bool AAvecCoursNonPlacable,
                                                                      bool AAvecJoursFerie) {
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursDeNumeros<TKcSvcWDuree>(NumerosDeTableauClesEnseignants(ATableau), [&](uint32_t n) {
    // Returned as it comes, without dividing by kMinutesParJour, unlike the weighted durations,
    // whose cache value is divided here.
    return DureeCoursDeRessource(n, DomaineDeTableauSemaines(ADomaine), options);
  });
}

TKcSvcWDuree TSvcWEnseignants::DureeDisponibleEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                         const TKcSvcWTableauSemaines& ADomaine,
                                                         bool AAvecJoursFerie) {
  return DureesDisponiblesTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ADomaine, AAvecJoursFerie)[0];
}
TKcSvcWTableauDurees TSvcWEnseignants::DureesDisponiblesTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  return ValeursDeNumeros<TKcSvcWDuree>(NumerosDeTableauClesEnseignants(ATableau), [&](uint32_t n) {
    // Availability does not depend on which courses are counted, so the holiday flag is passed by
    // itself and no set of occupation options is built.
    return DureeDisponibleDeRessource(&base, n, DomaineDeTableauSemaines(ADomaine), AAvecJoursFerie);
  });
}

TKcSvcWDuree TSvcWEnseignants::DureePondereeCoursEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                            const TKcSvcWTableauSemaines& ADomaine,
                                                            bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                            bool AAvecJoursFerie) {
  return DureesPondereesCoursTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ADomaine, AAvecCoursNonPlace,
                                                 AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}
TKcSvcWTableauDurees TSvcWEnseignants::DureesPondereesCoursTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
    bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  // Everything that can be computed once is done before the teachers: the weeks, the options and
  // the occupation cache built from both. The cache covers these weeks and options alone, so
  // another period needs another cache.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  TCacheOccupationRessources* cache =
      CreerCacheOccupation(domaine, OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie));
  // Declared after the cache is created and before it is read, so that the release also happens if
  // reading a teacher raises. The returned table is complete before local objects are destroyed,
  // hence the cache outlives all reads through the pointer.
  const TLiberationCacheOccupation liberation;
  return ValeursDeNumeros<TKcSvcWDuree>(NumerosDeTableauClesEnseignants(ATableau), [&](uint32_t n) {
    // The weighted occupation is divided to give a fraction of a day: 2160 / 1440.0 = 1.5, that is
    // 36 hours.
    return cache->GetOccupationPondere1(n) / kMinutesParJour;
  });
}

// --- apprenticeship-centre totals

namespace {

using TypeValeurControleCFA = int32_t (TResultatControleCFA::*)(TypeDomaine) const;

// One result for the whole call, the cache made once and released on every
// exit; each key's object is reset first.
TKcSvcWTableauDurees TotauxCFA(TBaseXiKC& base, const TKcSvcWTableauClesEnseignants& cles,
                               const TKcSvcWTableauSemaines& semaines, bool avecJoursFeries,
                               TypeValeurControleCFA valeur) {
  TResultatControleCFA resultat;
  const TypeDomaine domaine = DomaineDeTableauSemaines(semaines);
  // Unplaced and unplaceable courses are counted in all cases; the client chooses for holidays
  // only. The returned pointer is not kept, as the calculation below receives just the base and
  // the number, but the cache must exist before that calculation runs.
  CreerCacheOccupation(domaine, OptionsOccupation(true, true, avecJoursFeries));
  const TLiberationCacheOccupation liberation;
  return ValeursDeNumeros<TKcSvcWDuree>(NumerosDeTableauClesEnseignants(cles), [&](uint32_t n) {
    // The calculation must come before the read on the next line, since the same object serves
    // teacher after teacher and would otherwise still hold the previous one's figures.
    resultat.CalculerResultatControleCFARessourceNumero(&base, n);
    // The member pointer selects which total is read, so the four kinds of total share this
    // function. The int32_t result is divided by a double and keeps its fraction: 720 gives 0.5.
    return (resultat.*valeur)(domaine) / kMinutesParJour;
  });
}

}  // namespace

// Produces the single and the table method for one total by pasting the prefix T: T1 gives
// T1Enseignant and T1TableauDEnseignants. Both names must be declared in the class, and VALEUR
// must be a const method of TResultatControleCFA taking a domain and returning int32_t.
#define KC_TOTAL_CFA(T, VALEUR)                                                                                    \
  TKcSvcWDuree TSvcWEnseignants::T##Enseignant(TKcSvcWCleEnseignant AEnseignant,                                  \
                                               const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {     \
    return T##TableauDEnseignants(TableauClesEnseignantsDe(AEnseignant), ADomaine, AAvecJoursFerie)[0];            \
  }                                                                                                                \
  TKcSvcWTableauDurees TSvcWEnseignants::T##TableauDEnseignants(                                                   \
      const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) { \
    return TotauxCFA(Base(), ATableau, ADomaine, AAvecJoursFerie, &TResultatControleCFA::VALEUR);                   \
  }

// This list ties each public name to the value it returns. T2 exists twice: T2Conv reads the
// theoretical value and T2Real the realised one, so those two lines must not be crossed.
KC_TOTAL_CFA(T1, ValT1Hebdomadaires)
KC_TOTAL_CFA(T2Conv, ValT2TheoriqueHebdomadaires)
KC_TOTAL_CFA(T2Real, ValT2RealiseHebdomadaires)
KC_TOTAL_CFA(T3, ValT3Hebdomadaires)
#undef KC_TOTAL_CFA

// --- subjects

TKcSvcWTableauClesMatieres TSvcWEnseignants::MatieresEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  TXiRelationRessourceMatiere& relations = *Base().XiRelationRessourceMatiere();
  // Value-initialised, so the fields not set below do not hold indeterminate content when the key
  // is handed to the index.
  TypeRelationRessourceMatiere cle{};
  // The index is keyed by kind of resource as well as by number, so the kind has to be set for the
  // search to stay with teachers.
  cle.GenreRessource = TypeGenreRessource::Professeur;
  cle.NumeroRessource = n;
  TKcSvcWTableauClesMatieres r;
  // The index yields numbers of relations, not of subjects; each relation is read to get its
  // subject, which is then turned into a key. A teacher without relations gives an empty table.
  for (uint32_t rel : relations.FIndexGenreRessourceMatiere->ListeNumeros(cle, 2))
    r.push_back(CleMatiereDeNumero(relations.Donnees(rel)->NumeroMatiere));
  return r;
}

void TSvcWEnseignants::AjouterMatiereEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleMatiere AMatiere) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  // Receives a value from AjouterMatiere that is not used afterwards; success is judged on the
  // returned bool alone.
  uint32_t relation = 0;
  if (!TraitementsKC_RelationRessourceMatiere::AjouterMatiere(n, matiere, TypeGenreRessource::Professeur, relation))
    RejeterOperation(MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecAjoutMatiere_DD(),
                                     static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(AMatiere)));
}

void TSvcWEnseignants::EnleverMatiereEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleMatiere AMatiere) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  // Here the kind comes before the subject, whereas AjouterMatiere takes the subject before the
  // kind. A false result becomes a rejection naming both keys.
  if (!TraitementsKC_RelationRessourceMatiere::EnleverMatiere(n, TypeGenreRessource::Professeur, matiere))
    RejeterOperation(MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecEnleverMatiere_DD(),
                                     static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(AMatiere)));
}

// --- preferred promotions, TD and options

TKcSvcWTableauClesPromotions TSvcWEnseignants::PromotionsEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Keeps the links to promotions and leaves out those to TD and options, which the same relation
  // list also holds and which TDOptionsEnseignant returns.
  return TableauClesPromotionsDeNumeros(DiplomesDeGenres(Base(), n, {TypeGenreRessource::Classe}));
}
void TSvcWEnseignants::AjouterPromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion) {
  // Resolved in a statement of its own so that a wrong teacher key is reported first; the order in
  // which the arguments of the next call are evaluated is not fixed by the language.
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  ChangerDiplome(true, n, NumeroDeClePromotion(APromotion),
                 MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecAjoutPromotion_DD(),
                                 static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(APromotion)));
}
void TSvcWEnseignants::EnleverPromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // The first argument is what separates removing from adding: false leads to
  // SupprimerDiplomePreferentielTableau.
  ChangerDiplome(false, n, NumeroDeClePromotion(APromotion),
                 MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecEnleverPromotion_DD(),
                                 static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(APromotion)));
}

TKcSvcWTableauClesTDOptions TSvcWEnseignants::TDOptionsEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // TD and options share one type of key in this interface, so both kinds are asked for together
  // and come back mixed, in the order of the relation list.
  return TableauClesTDOptions(DiplomesDeGenres(Base(), n, {TypeGenreRessource::TD, TypeGenreRessource::Option}));
}
void TSvcWEnseignants::AjouterTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Same treatment as for a promotion, because the link is stored in the same way for the three
  // kinds; the key conversion and the message are what differ.
  ChangerDiplome(true, n, NumeroDeCleTDOption(ATDOption),
                 MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecAjoutTDOption_DD(),
                                 static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(ATDOption)));
}
void TSvcWEnseignants::EnleverTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  ChangerDiplome(false, n, NumeroDeCleTDOption(ATDOption),
                 MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecEnleverTDOption_DD(),
                                 static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(ATDOption)));
}

// --- courses

TKcSvcWTableauClesCours TSvcWEnseignants::CoursEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  return TableauClesCoursDeRessource(NumeroDeCleEnseignant(AEnseignant));
}

TKcSvcWTableauClesCours TSvcWEnseignants::CoursEnseignantEntre2Dates(TKcSvcWCleEnseignant AEnseignant,
                                                                     TDateSoap ADate1, TDateSoap ADate2) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // A date that was not supplied is replaced by a default TDateTime instead of causing an error,
  // so both bounds always have a value when the search is called.
  return TableauClesCoursDeRessourceEntre2Dates(n, ADate1.Valeur.value_or(TDateTime()),
                                                ADate2.Valeur.value_or(TDateTime()));
}

TKcSvcWTableauClesEnseignants TSvcWEnseignants::EnseignantsCours(TKcSvcWCleCours ACours) {
  // Goes the opposite way from CoursEnseignant: the resources of the course are filtered on the
  // teacher kind, then their numbers become keys.
  return TableauClesEnseignantsDeNumeros(RessourcesDuCoursDeGenre(ACours, {TypeGenreRessource::Professeur}));
}

TKcSvcWTableauSemaines TSvcWEnseignants::DomaineEnseignantDansLeCours(TKcSvcWCleEnseignant AEnseignant,
                                                                      TKcSvcWCleCours ACours) {
  // The teacher is passed as an internal number but the course as the key received; the same mix
  // occurs in the write below.
  return DomaineRessourceDansLeCours(NumeroDeCleEnseignant(AEnseignant), ACours, TypeGenreRessource::Professeur);
}

void TSvcWEnseignants::ModifierDomaineEnseignantDansLeCours(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleCours ACours,
                                                            const TKcSvcWTableauSemaines& ADomaine) {
  // Both keys and the weeks are converted before the test for nothing to do, so a wrong key is
  // reported even when the request would have changed nothing.
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  const uint32_t cours = NumeroDeCleCours(ACours);
  // This converted form serves for the emptiness test only; the change itself receives the
  // original table of weeks.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  // Not in the course and no weeks: nothing to do, nothing called.
  if (domaine.EstVide() && Base().XiRelationCours()->GetRelationsRessourceCours(cours, n).empty()) return;
  // An empty table still gets here when the teacher is in the course, so such a request is passed
  // on and not ignored. A false result rejects the operation with both keys.
  if (!ModifierDomaineRessourceDansLeCours(n, ACours, ADomaine))
    RejeterOperation(MessageAvecCles(rs::SupSvcWEnseignants_RS_EchecModificationDomaineCours_DD(),
                                     static_cast<uint32_t>(AEnseignant), static_cast<uint32_t>(ACours)));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWEnseignants::IcalEmploiDuTempsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteAutresEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  // The keys are resolved before the options are assembled, so a wrong key is reported without any
  // timetable being started.
  const TCardinalDynArray numeros = NumerosDeTableauClesEnseignants(ATableau);
  // The flags, then the text formats, are matched by position. Within each group the types are
  // identical, so the compiler would not notice two that are swapped; the formats run from
  // subject, other teachers and groupings to promotions, TD, options and rooms.
  TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteAutresEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles});
  return EmploisDuTempsICalDeRessources(&Base(), numeros, ADomaine, options);
}

std::string TSvcWEnseignants::IcalEmploiDuTempsEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteAutresEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  // The single form wraps the key in a table of one and leaves it to PremierEmploiDuTempsICal to
  // extract the text, where the other single reads index element 0 directly. The long argument
  // list must be forwarded in exactly the declared order.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDEnseignants(TKcSvcWTableauClesEnseignants{AEnseignant}, ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteAutresEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles));
}

}  // namespace kc
