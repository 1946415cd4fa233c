/*
 * Answers web service calls about courses, course types, weightings and curriculum links, turning
 * the caller's keys, durations and week lists into the record numbers, places and week sets the
 * model works with. Reads use the base that Base() resolves from the root, and a single-key read
 * usually wraps its key in a one-element table and takes element 0 of the table form's result.
 * Changes go through the TraitementsKC functions or a service run by traitements::Executer, once
 * keys or labels have been resolved. Refusals raised here go through RejeterOperation or a
 * composed message, and the code after them relies on those calls not returning. Week sets differ
 * by operation: subject and duration changes and course deletion leave out the locked weeks, while
 * type, memo and weighting changes pass theirs unreduced.
 */
#include "webservice/operations/SvcWCours.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/services/Periode_idl.h"
#include "model/services/Ponderations_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Cours.h"
#include "placement/TraitementsKC_Matieres.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TC = TraitementsKC_Cours;

// The largest numerator or denominator a weighting can store.
constexpr uint32_t kTermePonderationMax = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// The existence check must come before Donnees, whose pointer is dereferenced without a null test.
// The result is a reference to the table's own record, so read what is needed from it before
// changing that weighting.
const TypePonderation& Ponderation(TBaseXiKC& base, uint32_t numero) {
  base.XiPonderation()->VerifierArticleExiste(numero);
  return *base.XiPonderation()->Donnees(numero);
}

// One value per course key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireCours(TBaseXiKC& base, const TKcSvcWTableauClesCours& cles, F&& lire) {
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  // One value is pushed per number, so the result lines up with the keys, duplicates included, and
  // an empty table gives an empty result.
  for (uint32_t n : numeros) valeurs.push_back(lire(Cours(base, n)));
  return valeurs;
}

// Keeps the caller's keys whose course is of the given kind. The numbers serve only for the
// lookup: numeros[i] and cles[i] are the same course, so the key returned is the one received,
// with order and duplicates preserved.
TKcSvcWTableauClesCours RestreindreCours(TBaseXiKC& base, const TKcSvcWTableauClesCours& cles,
                                         TypeParenteCours parente) {
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(cles);
  TKcSvcWTableauClesCours r;
  for (size_t i = 0; i < numeros.size(); ++i)
    if (Cours(base, numeros[i]).ParenteCours == parente) r.push_back(cles[i]);
  return r;
}

bool EstDeParente(TBaseXiKC& base, TKcSvcWCleCours cle, TypeParenteCours parente) {
  return Cours(base, NumeroDeCleCours(cle)).ParenteCours == parente;
}

// The weeks 1 to 52 less the locked weeks of the time grid.
TypeDomaine SansSemainesVerrouillees(TBaseXiKC& base, const TypeDomaine& semaines) {
  return semaines - base.ParametresTemps()->GetDomaineVerrouillage();
}

// The first weighting whose value equals numerateur / denominateur (0 for a
// zero denominator), compared as the table's index compares; 0 when none.
// A fraction whose terms cannot be stored is reduced first; when it still
// cannot be, no stored weighting has its terms.
uint32_t ChercherPonderationParValeur(TBaseXiKC& base, uint32_t numerateur, uint32_t denominateur) {
  // The terms are stored as int32_t, so anything above 2147483647 has to be reduced before the
  // casts below. For example 3000000000 / 1500000000 has a gcd of 1500000000 and is searched as 2
  // / 1. The gcd cannot be 0 here, because at least one term is above the limit.
  if (numerateur > kTermePonderationMax || denominateur > kTermePonderationMax) {
    const uint32_t d = std::gcd(numerateur, denominateur);
    if (d > 1) {
      numerateur /= d;
      denominateur /= d;
    }
    // Reduction may not be enough: 3000000001 / 2 has a gcd of 1 and keeps its large numerator, so
    // the answer is 0 without a search.
    if (numerateur > kTermePonderationMax || denominateur > kTermePonderationMax) return 0;
  }
  // Only the two terms of this temporary record are filled in; it serves as the search key for the
  // ratio index.
  TypePonderation cle;
  cle.Numerateur = static_cast<int32_t>(numerateur);
  cle.Denominateur = static_cast<int32_t>(denominateur);
  return base.XiPonderation()->FIndexRatio->ChercherNumero(cle, 0);
}

}  // namespace

// The base is resolved from the root at each call and is not kept here, so methods that need it
// several times hold the reference in a local for the length of the call.
TBaseXiKC& TSvcWCours::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// Converts a duration, expressed as a fraction of a day, into a whole number of places of the time
// grid. With 4 places per hour, 1h30 is 0.0625 day, and 0.0625 * 4 * 24 gives 6 places. A duration
// outside the grid's range raises an exception that quotes the shortest and longest durations.
int32_t TSvcWCours::DureeEnPlaces(TKcSvcWDuree ADuree) {
  IRacineSvcW& racine = RacineSvcW();
  const int32_t parHeure = racine.PlacesParHeure();
  const int32_t parJour = racine.PlacesParJour();
  const double x = ADuree * static_cast<double>(parHeure) * 24.0;
  // The upper bound is exclusive at half a place past the day, so a value just under it still
  // rounds down to parJour. Negative, infinite and NaN values fail these comparisons and reach the
  // exception, so they are never cast to an integer.
  if (parHeure > 0 && x >= 0.5 && x < static_cast<double>(parJour) + 0.5) return static_cast<int32_t>(std::nearbyint(x));
  // Length of one place as a fraction of a day, used for the message: with 4 places per hour it is
  // 1/96, or 15 minutes. The test on parHeure avoids a division by zero when the grid has no
  // places per hour.
  const double place = parHeure > 0 ? 1.0 / (static_cast<double>(parHeure) * 24.0) : 0.0;
  throw Exception(Format(rs::SupSvcWCours_RS_DureeHorsBornes_SS(),
                         {FormatDateTime("tt", TDateTime(place)), FormatDateTime("tt", TDateTime(place * static_cast<double>(parJour)))}));
}

// --- keys, kinds, counts and lists

bool TSvcWCours::CleCoursEstValide(TKcSvcWCleCours ACours) {
  // The key goes through the table filter as a table of one, so a single key and a table of keys
  // are judged by the same rule: the key is valid when it survives the filter.
  return ClesCoursValidesTableauDeCours(TableauClesCoursDe(ACours)).size() == 1;
}

TKcSvcWTableauClesCours TSvcWCours::ClesCoursValidesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  // The last argument chooses which side of the filter is kept: true for the valid keys here,
  // false for the invalid ones in the next method.
  return FiltrerClesSelonValidite(Cours(Base()), ATableau, true);
}

TKcSvcWTableauClesCours TSvcWCours::ClesCoursInvalidesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  return FiltrerClesSelonValidite(Cours(Base()), ATableau, false);
}

bool TSvcWCours::ClePonderationEstValide(TKcSvcWClePonderation APonderation) {
  return ClesPonderationsValidesTableauDePonderations(TableauClesPonderationsDe(APonderation)).size() == 1;
}

TKcSvcWTableauClesPonderations TSvcWCours::ClesPonderationsValidesTableauDePonderations(
    const TKcSvcWTableauClesPonderations& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPonderation(), ATableau, true);
}

TKcSvcWTableauClesPonderations TSvcWCours::ClesPonderationsInvalidesTableauDePonderations(
    const TKcSvcWTableauClesPonderations& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPonderation(), ATableau, false);
}

// The three kind tests compare the same field of the record with a different value, so at most one
// of them is true for a given course.
bool TSvcWCours::CoursEstUnCoursPere(TKcSvcWCleCours ACours) {
  return EstDeParente(Base(), ACours, TypeParenteCours::CoursPere);
}
bool TSvcWCours::CoursEstUnCoursFils(TKcSvcWCleCours ACours) {
  return EstDeParente(Base(), ACours, TypeParenteCours::CoursFils);
}
bool TSvcWCours::CoursEstUnCoursSimple(TKcSvcWCleCours ACours) {
  return EstDeParente(Base(), ACours, TypeParenteCours::CoursSimple);
}

TKcSvcWTableauClesCours TSvcWCours::RestreindreTableauDeCoursAuxCoursPeres(const TKcSvcWTableauClesCours& ATableau) {
  return RestreindreCours(Base(), ATableau, TypeParenteCours::CoursPere);
}
TKcSvcWTableauClesCours TSvcWCours::RestreindreTableauDeCoursAuxCoursFils(const TKcSvcWTableauClesCours& ATableau) {
  return RestreindreCours(Base(), ATableau, TypeParenteCours::CoursFils);
}
TKcSvcWTableauClesCours TSvcWCours::RestreindreTableauDeCoursAuxCoursSimples(const TKcSvcWTableauClesCours& ATableau) {
  return RestreindreCours(Base(), ATableau, TypeParenteCours::CoursSimple);
}

uint32_t TSvcWCours::NombreCours() { return static_cast<uint32_t>(Cours(Base()).GetNbArticles()); }

// Counts by subtraction: with 10 course records, 2 of them parents, the result is 8. The children
// of a parent stay in the count.
uint32_t TSvcWCours::NombreCoursSaufPere() {
  TXiCours& cours = Cours(Base());
  return static_cast<uint32_t>(cours.GetNbArticles() - cours.NombreCoursDeParente(TypeParenteCours::CoursPere));
}

TKcSvcWTableauClesCours TSvcWCours::TousLesCours() {
  const std::vector<uint32_t> n = Cours(Base()).GetNumerosArticles();
  return TableauClesCoursDeNumeros(TCardinalDynArray(n.begin(), n.end()));
}

// Scans every course number of the base and keeps those for which CoursAUneSeanceEntre2Dates
// holds, so the cost grows with the whole course table and not with the length of the period.
TKcSvcWTableauClesCours TSvcWCours::TousLesCoursEntre2Dates(TDateSoap ADate1, TDateSoap ADate2) {
  // A date that carries no value is replaced by a default-constructed TDateTime; it does not mean
  // an open-ended period.
  const TDateTime debut = ADate1.Valeur.value_or(TDateTime());
  const TDateTime fin = ADate2.Valeur.value_or(TDateTime());
  TCardinalDynArray retenus;
  for (uint32_t n : Cours(Base()).GetNumerosArticles())
    if (CoursAUneSeanceEntre2Dates(n, debut, fin)) retenus.push_back(n);
  return TableauClesCoursDeNumeros(retenus);
}

TKcSvcWTableauClesCours TSvcWCours::TrierTableauDeCoursParCle(const TKcSvcWTableauClesCours& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(ATableau);
  // The order comes from the table's identifier index, not from comparing the key values here,
  // which is why the keys are turned into numbers and back.
  return TableauClesCoursDeNumeros(Cours(Base()).IndexIdent()->TrierNumerosArticles(numeros, false));
}

// --- creation and deletion

TKcSvcWCleCours TSvcWCours::CreerCours(bool AVariable, bool AMobile, bool ACumulable, TKcSvcWCleMatiere AMatiere,
                                       TKcSvcWDuree ADuree, const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                       const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                       const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                       const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                       const TKcSvcWTableauClesSalles& ATableauSalle,
                                       const TKcSvcWTableauSemaines& ASemaines, uint32_t ANombreSemaine) {
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  // The refusal text is built once, with the caller's subject key and duration, because it serves
  // both the missing resource case and a failure of the creation itself.
  const std::string refus = Format(rs::SupSvcWCours_RS_CreationImpossible_DS(),
                                   {static_cast<unsigned>(AMatiere), FormatDateTime("tt", TDateTime(ADuree))});
  // At least one of the five resource tables must hold a key. This only looks at whether the
  // tables are empty; their keys are converted further down, so a wrong key is reported after this
  // test.
  if (ATableauEnseignant.empty() && ATableauGroupe.empty() && ATableauPromotion.empty() && ATableauTDOption.empty() &&
      ATableauSalle.empty())
    RejeterOperation(refus + "\r\n" + rs::SupSvcWCours_RS_CreationSansRessource());

  // Kind by kind: the keys of one kind together, then their resources with
  // the course's weeks (converted when the first resource comes).
  std::vector<TC::TypeRessourceEtDomaine> ressources;
  TypeDomaine semaines;
  // Takes the numbers of one kind, already converted, and appends them with the course's weeks.
  // The list is empty only before the first resource, so the weeks are converted once in here, and
  // a key refused in the first table that has any is reported before a faulty week list.
  auto ajouter = [&](const TCardinalDynArray& numeros) {
    for (uint32_t n : numeros) {
      if (ressources.empty()) semaines = DomaineDeTableauSemaines(ASemaines);
      ressources.push_back({n, semaines});
    }
  };
  ajouter(NumerosDeTableauClesEnseignants(ATableauEnseignant));
  ajouter(NumerosDeTableauClesRegroupements(ATableauGroupe));
  ajouter(NumerosDeTableauClesPromotions(ATableauPromotion));
  ajouter(NumerosDeTableauClesTDOptions(ATableauTDOption));
  ajouter(NumerosDeTableauClesSalles(ATableauSalle));
  semaines = DomaineDeTableauSemaines(ASemaines);
  // The duration is converted after the keys and the weeks, so when several arguments are wrong
  // the duration is the last to be reported.
  const int32_t places = DureeEnPlaces(ADuree);

  uint32_t cree = 0;
  // The number of weeks and the cumulable flag are passed on only for a mobile course; the fixed
  // treatment takes neither. AVariable goes to both.
  const bool ok = AMobile ? TC::CreerCoursMobile(matiere, places, ressources, AVariable, semaines,
                                                 static_cast<int32_t>(ANombreSemaine), ACumulable, cree)
                          : TC::CreerCoursFixe(matiere, places, ressources, AVariable, semaines, cree);
  const TKcSvcWCleCours cle = ok ? CleCoursDeNumero(cree) : TKcSvcWCleCours{};
  // Failure shows in two ways, a false result or a zero key, and both end in the same refusal. The
  // caller therefore never receives a zero key as if it were a course.
  if (static_cast<uint32_t>(cle) == 0) RejeterOperation(refus);
  return cle;
}

TKcSvcWCleCours TSvcWCours::CreerCoursFixe(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                           const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                           const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                           const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                           const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                           const TKcSvcWTableauClesSalles& ATableauSalle,
                                           const TKcSvcWTableauSemaines& ADomaineCours) {
  // The three flags are variable, mobile and cumulable, in that order. The final 0 is the number
  // of weeks, which the fixed path does not read.
  return CreerCours(false, false, false, AMatiere, ADuree, ATableauEnseignant, ATableauGroupe, ATableauPromotion,
                    ATableauTDOption, ATableauSalle, ADomaineCours, 0);
}

TKcSvcWCleCours TSvcWCours::CreerCoursFixeMobile(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                                 const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                                 const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                                 const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                                 const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                                 const TKcSvcWTableauClesSalles& ATableauSalle,
                                                 const TKcSvcWTableauSemaines& ADomainePotentiel,
                                                 uint32_t ANombreSemaine) {
  // Being mobile is what makes ANombreSemaine count: the weeks given are those the course may use,
  // and the number is passed to the treatment alongside them.
  return CreerCours(false, true, false, AMatiere, ADuree, ATableauEnseignant, ATableauGroupe, ATableauPromotion,
                    ATableauTDOption, ATableauSalle, ADomainePotentiel, ANombreSemaine);
}

TKcSvcWCleCours TSvcWCours::CreerCoursVariable(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                               const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                               const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                               const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                               const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                               const TKcSvcWTableauClesSalles& ATableauSalle,
                                               const TKcSvcWTableauSemaines& ADomaineCours) {
  return CreerCours(true, false, false, AMatiere, ADuree, ATableauEnseignant, ATableauGroupe, ATableauPromotion,
                    ATableauTDOption, ATableauSalle, ADomaineCours, 0);
}

TKcSvcWCleCours TSvcWCours::CreerCoursVariableMobile(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                                     const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                                     const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                                     const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                                     const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                                     const TKcSvcWTableauClesSalles& ATableauSalle,
                                                     const TKcSvcWTableauSemaines& ADomainePotentiel,
                                                     uint32_t ANombreSemaine) {
  return CreerCours(true, true, false, AMatiere, ADuree, ATableauEnseignant, ATableauGroupe, ATableauPromotion,
                    ATableauTDOption, ATableauSalle, ADomainePotentiel, ANombreSemaine);
}

TKcSvcWCleCours TSvcWCours::CreerCoursVariableCumulable(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                                        const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                                        const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                                        const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                                        const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                                        const TKcSvcWTableauClesSalles& ATableauSalle,
                                                        const TKcSvcWTableauSemaines& ADomainePotentiel,
                                                        uint32_t ANombreSemaine) {
  // The one creation form that sets the cumulable flag. It must set the mobile flag too, since
  // CreerCours passes the cumulable one only to the mobile treatment.
  return CreerCours(true, true, true, AMatiere, ADuree, ATableauEnseignant, ATableauGroupe, ATableauPromotion,
                    ATableauTDOption, ATableauSalle, ADomainePotentiel, ANombreSemaine);
}

void TSvcWCours::SupprimerCours(TKcSvcWCleCours ACours) { SupprimerTableauDeCours(TableauClesCoursDe(ACours)); }

void TSvcWCours::SupprimerTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  // The whole table is converted before anything is deleted, so a key refused by the conversion
  // leaves every course in place.
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(ATableau);
  TBaseXiKC& base = Base();
  int32_t echecs = 0;
  // Deletion covers the full set of weeks less the locked ones. The treatment reports through
  // echecs, which has to start at 0 because it alone decides whether a refusal is composed below.
  TC::SupprimerTableauCours(numeros, SansSemainesVerrouillees(base, DomainePlein), true, false, 0, echecs);
  if (echecs == 0) return;
  TypeChaineComposee refus =
      TypeChaineComposee::Create(rs::SupSvcWCours_RS_UnCoursNonSupprimable(),
                                 rs::SupSvcWCours_RS_DeuxCoursNonSupprimables(),
                                 rs::SupSvcWCours_RS_TroisCoursNonSupprimables());
  // The treatment gives a number of failures but not which courses failed, so the table is read
  // again: a course that still exists was not deleted. The message lists the caller's keys and not
  // the record numbers, which works because ATableau[i] and numeros[i] are the same course.
  for (size_t i = 0; i < numeros.size(); ++i)
    if (Cours(base).ArticleExiste(numeros[i])) refus.AjouterFragment(std::to_string(static_cast<uint32_t>(ATableau[i])));
  refus.DeclencherExceptionSiNecessaire();
}

// --- subject, duration, type and memo

TKcSvcWCleMatiere TSvcWCours::MatiereCours(TKcSvcWCleCours ACours) {
  // Element 0 exists because the table form gives one value per key and was passed exactly one.
  // The other single-key readers rest on the same rule.
  return MatieresTableauDeCours(TableauClesCoursDe(ACours))[0];
}

void TSvcWCours::ModifierMatiereCours(TKcSvcWCleCours ACours, TKcSvcWCleMatiere AMatiere,
                                      const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  const uint32_t cours = NumeroDeCleCours(ACours);
  TBaseXiKC& base = Base();
  // Nothing is done when the course already has this subject, and ADomaine is then not converted
  // at all.
  if (Cours(base, cours).NumeroMatiere == matiere) return;
  const TypeDomaine semaines = SansSemainesVerrouillees(base, DomaineDeTableauSemaines(ADomaine));
  const TypeParametresDiagnostic diagnostic{};
  if (!TC::ModifierMatiereCours(cours, matiere, semaines, diagnostic))
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationMatiere_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWTableauClesMatieres TSvcWCours::MatieresTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  // The record type is written ::kc::TypeCours because, inside this class, the plain name
  // TypeCours finds the method of that name first. The other lambdas that take a course record
  // need the same qualification.
  return LireCours<TKcSvcWCleMatiere>(Base(), ATableau,
                                      [](const ::kc::TypeCours& c) { return CleMatiereDeNumero(c.NumeroMatiere); });
}

TKcSvcWTableauClesCours TSvcWCours::CoursMatiere(TKcSvcWCleMatiere AMatiere) {
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  const std::vector<uint32_t> n = Cours(Base()).GetCoursDeMatiere(matiere);
  return TableauClesCoursDeNumeros(TCardinalDynArray(n.begin(), n.end()));
}

TKcSvcWDuree TSvcWCours::DureeCours(TKcSvcWCleCours ACours) { return DureesTableauDeCours(TableauClesCoursDe(ACours))[0]; }

void TSvcWCours::ModifierDureeCours(TKcSvcWCleCours ACours, TKcSvcWDuree ADuree,
                                    const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t cours = NumeroDeCleCours(ACours);
  const int32_t places = DureeEnPlaces(ADuree);
  TBaseXiKC& base = Base();
  // The comparison is in places, after rounding. With 4 places per hour, 1h29 gives 5.93 and
  // becomes 6 places, the same as 1h30, so going from one to the other changes nothing.
  if (Cours(base, cours).Duree == places) return;
  const TypeDomaine semaines = SansSemainesVerrouillees(base, DomaineDeTableauSemaines(ADomaine));
  bool echec = false;
  // A zero result and a raised failure flag are separate signals, and either one refuses the
  // operation. The flag is tested after the call because the call is what fills it.
  if (TC::ModifierDureeCours(cours, places, true, false, semaines, &echec) == 0 || echec)
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationDuree_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWTableauDurees TSvcWCours::DureesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  return LireCours<TKcSvcWDuree>(Base(), ATableau, [](const ::kc::TypeCours& c) { return DureeDePlaces(c.Duree); });
}

std::string TSvcWCours::TypeCours(TKcSvcWCleCours ACours) { return TypesTableauDeCours(TableauClesCoursDe(ACours))[0]; }

// Finds a type by its label and returns its number. The label is checked first, then searched
// without the blanks at its ends, so "  Cours " finds "Cours". When no type matches, AExistant
// decides: true refuses the operation with the label as received, false returns 0 and leaves the
// choice to the caller.
uint32_t TSvcWCours::ChercherType(const std::string& ANom, bool AExistant) {
  VerifierLibelleType(ANom);
  TypeTypologieCours cle;
  cle.Nom = std::string(SansBlancsAuxBouts(ANom));
  const uint32_t n = Base().XiTypologieCours()->FIndexNom->ChercherNumero(cle, 0);
  if (n == 0 && AExistant) RejeterOperation(Format(rs::SupSvcWCours_RS_TypeInaccessible_S(), {ANom}));
  return n;
}

void TSvcWCours::ModifierTypeCours(TKcSvcWCleCours ACours, const std::string& AType) {
  // The course key is converted before the type is looked up or created, so a key refused here
  // does not leave a new type behind.
  const uint32_t cours = NumeroDeCleCours(ACours);
  uint32_t type = ChercherType(AType, false);
  if (type == 0) {
    const std::string nom(SansBlancsAuxBouts(AType));
    // The number of the new type comes back through the captured variable type, which is still 0
    // at this point. A number other than 0 is the sign that the service created it.
    const bool cree = traitements::Executer<IServiceTypologieCours>([&](IServiceTypologieCours& s) {
      s.Creer(nom, type);
      return type != 0;
    });
    if (!cree) RejeterOperation(Format(rs::SupSvcWCours_RS_EchecCreationType_S(), {AType}));
  }
  bool echec = false;
  // The type is set over the full set of weeks, locked weeks included, unlike the subject and
  // duration changes; the caller has no week list to give here.
  if (TC::ModifierTypologieCours(cours, type, DomainePlein, &echec) == 0 || echec)
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationType_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWTableauChaines TSvcWCours::TypesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  TBaseXiKC& base = Base();
  return LireCours<std::string>(
      base, ATableau, [&](const ::kc::TypeCours& c) { return NomTypeCoursDeTypologie(base, c.NumeroTypologie); });
}

// Gives the label to show for a type number and does not raise for an unknown one. The "none" type
// has its own label and is tested first, an existing type gives its name, and a number without a
// record gives an empty string.
std::string NomTypeCoursDeTypologie(TBaseXiKC& base, uint32_t numeroTypologie) {
  TXiTypologieCours& types = *base.XiTypologieCours();
  if (types.EstTypologieAucun(numeroTypologie)) return TXiTypologieCours::GetLibelleAucun();
  const TypeTypologieCours* t = types.ArticleExiste(numeroTypologie) ? types.Donnees(numeroTypologie) : nullptr;
  return t ? std::string(t->Nom) : std::string();
}

TKcSvcWCouleur TSvcWCours::CouleurType(const std::string& AType) {
  return CouleursTableauDeTypes(TableauChainesDe(AType))[0];
}

void TSvcWCours::ModifierCouleurType(const std::string& AType, TKcSvcWCouleur ACouleur) {
  VerifierCouleur(ACouleur);
  // Passing true makes a missing type end the operation here, so the number is not 0 when the
  // record is dereferenced on the next line.
  const uint32_t type = ChercherType(AType, true);
  if (Base().XiTypologieCours()->Donnees(type)->Couleur == static_cast<TColor>(ACouleur)) return;
  if (!TraitementsKC_TypologieCours::ModifierCouleur(type, static_cast<TColor>(ACouleur)))
    RejeterOperation(Format(rs::SupSvcWCours_RS_EchecModificationCouleurType_S(), {AType}));
}

TKcSvcWTableauCouleurs TSvcWCours::CouleursTableauDeTypes(const TKcSvcWTableauChaines& ATableau) {
  TXiTypologieCours& types = *Base().XiTypologieCours();
  // The result is sized in advance, so r[i] stays the colour of ATableau[i] even when an earlier
  // label is missing. The zeros are only placeholders, since a missing label leads to the
  // exception after the loop.
  TKcSvcWTableauCouleurs r(ATableau.size(), 0);
  TypeChaineComposee absents = ChaineComposeeTypesInvalides();
  for (size_t i = 0; i < ATableau.size(); ++i) {
    // The search is told not to refuse, so the loop goes on and the final message can name all the
    // missing labels together.
    const uint32_t n = ChercherType(ATableau[i], false);
    if (n == 0)
      absents.AjouterFragment(ATableau[i]);
    else
      r[i] = static_cast<TKcSvcWCouleur>(types.Donnees(n)->Couleur);
  }
  absents.DeclencherExceptionSiNecessaire();
  return r;
}

void TSvcWCours::SupprimerType(const std::string& AType) { SupprimerTableauDeTypes(TableauChainesDe(AType)); }

void TSvcWCours::SupprimerTableauDeTypes(const TKcSvcWTableauChaines& ATableau) {
  // A set, because two labels can lead to the same type: "Cours" and " Cours " give one number,
  // which must be deleted once. It also hands the numbers over in increasing order.
  std::set<uint32_t> types;
  TypeChaineComposee absents = ChaineComposeeTypesInvalides();
  for (const std::string& nom : ATableau) {
    const uint32_t n = ChercherType(nom, false);
    if (n == 0)
      absents.AjouterFragment(nom);
    else
      types.insert(n);
  }
  // Must stay before the deletion: one unknown label then stops the operation with every type
  // still in place.
  absents.DeclencherExceptionSiNecessaire();
  const std::vector<uint32_t> numeros(types.begin(), types.end());
  if (!TraitementsKC_TypologieCours::SupprimerTableau(numeros))
    RejeterOperation(rs::SupSvcWCours_RS_SuppressionTypesUtilises());
}

std::string TSvcWCours::MemoCours(TKcSvcWCleCours ACours) { return MemosTableauDeCours(TableauClesCoursDe(ACours))[0]; }

void TSvcWCours::ModifierMemoCours(TKcSvcWCleCours ACours, const std::string& AMemo,
                                   const TKcSvcWTableauSemaines& ADomaine) {
  // The weeks are taken as the caller gave them, with no locked weeks removed, and are converted
  // before the course key, so a faulty week list is reported first.
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  const uint32_t cours = NumeroDeCleCours(ACours);
  bool echec = false;
  if (TC::ModifierMemoCours(cours, AMemo, semaines, &echec) == 0 || echec)
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationMemo_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWTableauChaines TSvcWCours::MemosTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  TBaseXiKC& base = Base();
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(ATableau);
  TKcSvcWTableauChaines r;
  r.reserve(numeros.size());
  // The memo is asked of the course table by number and not read from a field of the record, which
  // is why this method has its own loop and does not use LireCours.
  for (uint32_t n : numeros) r.push_back(Cours(base).GetTexteMemo(n, 0, std::string(), 0));
  return r;
}

// --- weightings

TKcSvcWClePonderation TSvcWCours::CreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur) {
  const std::string refus = Format(rs::SupSvcWCours_RS_EchecCreationPonderation_DD(),
                                   {static_cast<unsigned>(ANumerateur), static_cast<unsigned>(ADenominateur)});
  // Terms above 2147483647 do not fit the service's int32_t parameters, so they are refused before
  // the casts. They are not reduced here, unlike in the search by value.
  if (ANumerateur > kTermePonderationMax || ADenominateur > kTermePonderationMax) RejeterOperation(refus);
  uint32_t cree = 0;
  // The lambda returns true whatever the service did, so the outcome is read from cree: it starts
  // at 0, and a key that is still zero afterwards leads to the refusal.
  const bool ok = traitements::Executer<IServicePonderation>([&](IServicePonderation& s) {
    s.CreerPonderation(static_cast<int32_t>(ANumerateur), static_cast<int32_t>(ADenominateur), cree);
    return true;
  });
  const TKcSvcWClePonderation cle = ok ? ClePonderationDeNumero(cree) : TKcSvcWClePonderation{};
  if (static_cast<uint32_t>(cle) == 0) RejeterOperation(refus);
  return cle;
}

void TSvcWCours::SupprimerPonderation(TKcSvcWClePonderation APonderation) {
  SupprimerTableauDePonderations(TableauClesPonderationsDe(APonderation));
}

void TSvcWCours::SupprimerTableauDePonderations(const TKcSvcWTableauClesPonderations& ATableau) {
  // The keys are converted as a whole before the treatment is called, so a key refused by the
  // conversion prevents the deletion of the others as well.
  const TCardinalDynArray numeros = NumerosDeTableauClesPonderations(ATableau);
  TraitementsKC_Ponderation::SupprimerTableauPonderations(numeros);
}

// The search is by value and not by terms: asking for 2/4 can return the key of a stored 1/2, and
// reading that weighting's numerator then gives 1, not 2.
TKcSvcWClePonderation TSvcWCours::AccederPonderation(uint32_t ANumerateur, uint32_t ADenominateur) {
  const uint32_t n = ChercherPonderationParValeur(Base(), ANumerateur, ADenominateur);
  if (n == 0)
    RejeterOperation(Format(rs::SupSvcWCours_RS_PonderationInaccessible_DD(),
                            {static_cast<unsigned>(ANumerateur), static_cast<unsigned>(ADenominateur)}));
  return ClePonderationDeNumero(n);
}

// Searches by value first and creates only when nothing matches; APonderationCreee is written on
// both paths, so its value on entry does not matter. The limits differ between the two steps:
// 3000000000 / 1500000000 finds a stored 2/1, but if there is none, CreerPonderation refuses it
// because the terms are too large as given.
TKcSvcWClePonderation TSvcWCours::AccederOuCreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur,
                                                            bool& APonderationCreee) {
  APonderationCreee = false;
  const uint32_t n = ChercherPonderationParValeur(Base(), ANumerateur, ADenominateur);
  if (n != 0) return ClePonderationDeNumero(n);
  APonderationCreee = true;
  return CreerPonderation(ANumerateur, ADenominateur);
}

uint32_t TSvcWCours::NumerateurPonderation(TKcSvcWClePonderation APonderation) {
  return NumerateursTableauDePonderations(TableauClesPonderationsDe(APonderation))[0];
}

uint32_t TSvcWCours::DenominateurPonderation(TKcSvcWClePonderation APonderation) {
  return DenominateursTableauDePonderations(TableauClesPonderationsDe(APonderation))[0];
}

void TSvcWCours::ModifierPonderation(TKcSvcWClePonderation APonderation, uint32_t ANumerateur,
                                     uint32_t ADenominateur) {
  const uint32_t n = NumeroDeClePonderation(APonderation);
  const std::string refus =
      AvecCle(rs::SupSvcWCours_RS_EchecModificationPonderation_D(), static_cast<uint32_t>(APonderation));
  // Checked before the casts further down, and before the record is read, so terms that are too
  // large are refused even when the key matches no weighting.
  if (ANumerateur > kTermePonderationMax || ADenominateur > kTermePonderationMax) RejeterOperation(refus);
  const TypePonderation& p = Ponderation(Base(), n);
  // Compares the terms and not the value, so replacing 1/2 by 2/4 is a real change and goes on to
  // the treatment, while 1/2 by 1/2 stops here.
  if (static_cast<uint32_t>(p.Numerateur) == ANumerateur && static_cast<uint32_t>(p.Denominateur) == ADenominateur)
    return;
  if (!TraitementsKC_Ponderation::ModifierPonderation(n, static_cast<int32_t>(ANumerateur),
                                                      static_cast<int32_t>(ADenominateur)))
    RejeterOperation(refus);
}

TKcSvcWTableauEntiersNS TSvcWCours::NumerateursTableauDePonderations(const TKcSvcWTableauClesPonderations& ATableau) {
  TBaseXiKC& base = Base();
  const TCardinalDynArray numeros = NumerosDeTableauClesPonderations(ATableau);
  TKcSvcWTableauEntiersNS r;
  r.reserve(numeros.size());
  // The helper checks that the weighting exists before its terms are read; the stored terms are
  // signed and the interface's are not, hence the cast.
  for (uint32_t n : numeros) r.push_back(static_cast<uint32_t>(Ponderation(base, n).Numerateur));
  return r;
}

TKcSvcWTableauEntiersNS TSvcWCours::DenominateursTableauDePonderations(
    const TKcSvcWTableauClesPonderations& ATableau) {
  TBaseXiKC& base = Base();
  const TCardinalDynArray numeros = NumerosDeTableauClesPonderations(ATableau);
  TKcSvcWTableauEntiersNS r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(static_cast<uint32_t>(Ponderation(base, n).Denominateur));
  return r;
}

TKcSvcWClePonderation TSvcWCours::PonderationAvantApportCours(TKcSvcWCleCours ACours) {
  return PonderationsAvantApportTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauClesPonderations TSvcWCours::PonderationsAvantApportTableauDeCours(
    const TKcSvcWTableauClesCours& ATableau) {
  return LireCours<TKcSvcWClePonderation>(Base(), ATableau, [](const ::kc::TypeCours& c) {
    return ClePonderationDeNumero(c.NumeroPonderationAvantApport);
  });
}

TKcSvcWClePonderation TSvcWCours::PonderationApresApportCours(TKcSvcWCleCours ACours) {
  return PonderationsApresApportTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauClesPonderations TSvcWCours::PonderationsApresApportTableauDeCours(
    const TKcSvcWTableauClesCours& ATableau) {
  return LireCours<TKcSvcWClePonderation>(Base(), ATableau, [](const ::kc::TypeCours& c) {
    return ClePonderationDeNumero(c.NumeroPonderationApresApport);
  });
}

// Shared by the two public setters, with AApresApport choosing both the weighting that is changed
// and the message. Any failure gives that single message, which names only the course.
void TSvcWCours::ModifierPonderationDuCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                            const TKcSvcWTableauSemaines& ADomaine, bool AApresApport) {
  bool ok = false;
  // The conversions sit inside the try on purpose: a refused week list or key raises an Exception
  // that is replaced by the operation's message, whereas the other setters let such errors
  // through. Exceptions of unrelated types are not caught.
  try {
    const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
    const uint32_t ponderation = NumeroDeClePonderation(APonderation);
    const uint32_t cours = NumeroDeCleCours(ACours);
    ok = TC::ModifierPonderationCours(cours, ponderation, AApresApport, semaines);
  } catch (const Exception&) {
    ok = false;
  }
  // The refusal is raised outside the try, where the handler above cannot catch it.
  if (!ok)
    RejeterOperation(AvecCle(AApresApport ? rs::SupSvcWCours_RS_EchecModificationPonderationApresApport_D()
                                          : rs::SupSvcWCours_RS_EchecModificationPonderationAvantApport_D(),
                             static_cast<uint32_t>(ACours)));
}

void TSvcWCours::ModifierPonderationAvantApportCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                                     const TKcSvcWTableauSemaines& ADomaine) {
  ModifierPonderationDuCours(ACours, APonderation, ADomaine, false);
}

void TSvcWCours::ModifierPonderationApresApportCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                                     const TKcSvcWTableauSemaines& ADomaine) {
  ModifierPonderationDuCours(ACours, APonderation, ADomaine, true);
}

// --- curriculum modules

void TSvcWCours::ModulesCursusAssociesCours(TKcSvcWCleCours ACours, TKcSvcWTableauClesModules& Modules,
                                            TKcSvcWTableauClesCursus& Cursus) {
  Modules.clear();
  Cursus.clear();
  const uint32_t cours = NumeroDeCleCours(ACours);
  TypeListeCardinal cursus, modules;
  Base().XiRelationCoursCursus()->GetCursusEtModulesDuCours(cours, cursus, modules);
  for (int32_t i = 0; i < cursus.Count(); ++i) {
    Cursus.push_back(CleCursusDeNumero(cursus[i]));
    // A module number of 0 means the course is linked to the curriculum without a module. It gives
    // a zero key and skips the conversion, while an entry is still pushed so that both tables keep
    // the same length.
    Modules.push_back(modules[i] == 0 ? TKcSvcWCleModule{} : CleModuleDeNumero(modules[i]));
  }
}

// Adds or removes the link between a course and a curriculum, optionally through a module, for the
// two public methods below.
void TSvcWCours::ChangerModuleDuCursus(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus,
                                       bool AAjouter) {
  const uint32_t cours = NumeroDeCleCours(ACours);
  // Parent courses are refused before the curriculum and module keys are looked at, for removal as
  // well as for addition.
  if (Cours(Base(), cours).ParenteCours == TypeParenteCours::CoursPere)
    RejeterOperation(rs::SupSvcWCours_RS_CursusCoursPere());
  const uint32_t cursus = NumeroDeCleCursus(ACursus);
  // A zero module key is accepted and means no module, matching the zero key that
  // ModulesCursusAssociesCours returns; only other values go through the conversion.
  const uint32_t module = static_cast<uint32_t>(AModule) == 0 ? 0 : NumeroDeCleModule(AModule);
  const bool ok = AAjouter ? TC::AjouterCursusCours(cours, cursus, module) : TC::EnleverCursusCours(cours, cursus, module);
  // Both messages take the same three values in the same order, course, curriculum then module, as
  // the caller's keys; without a module the last one is 0.
  if (!ok)
    RejeterOperation(Format(AAjouter ? rs::SupSvcWCours_RS_EchecAjoutModuleCursus_DDD()
                                     : rs::SupSvcWCours_RS_EchecRetraitModuleCursus_DDD(),
                            {static_cast<unsigned>(ACours), static_cast<unsigned>(ACursus),
                             static_cast<unsigned>(AModule)}));
}

void TSvcWCours::AjouterModuleDuCursusAssocieCours(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule,
                                                   TKcSvcWCleCursus ACursus) {
  ChangerModuleDuCursus(ACours, AModule, ACursus, true);
}

void TSvcWCours::EnleverModuleDuCursusAssocieCours(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule,
                                                   TKcSvcWCleCursus ACursus) {
  ChangerModuleDuCursus(ACours, AModule, ACursus, false);
}

}  // namespace kc
