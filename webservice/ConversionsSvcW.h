#pragma once
// Conversions the operations share between the SOAP types and the time model
// of the published base: weeks of the year, durations of places, the currency
// of hourly costs, the hourly cost of an amount, the pictures of photos; and
// the courses of resources and the resources of courses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/Ressources.h"
#include "platform/Image.h"
#include "webservice/KcSvcW_soap.h"

namespace kc {

class TBaseXiKC;

// The last week a course period may hold.
inline constexpr int kDerniereSemaineSvcW = 52;

// Raises "Les semaines d'une période de cours sont comprises entre 1 et 52
// (inclus)." for a week 0 or above 52.
void VerifierSemaineSvcW(int semaine);
// The domain of the weeks; one week outside 1..52 raises (nothing is kept).
TypeDomaine DomaineDeTableauSemaines(const TKcSvcWTableauSemaines& semaines);
// The weeks 1 to 52 of the domain, in increasing order.
TKcSvcWTableauSemaines TableauSemainesDeDomaine(const TypeDomaine& domaine);

// The place of the week grid holding the time of day of `dateHeure`, on the
// working day of its day of the week (place in the day + rank of the day x
// places per day); 0 gives the base's value for no place. A day that is not
// worked, or a time outside the day's places, raises "La place spécifiée
// pour le cours est hors emploi du temps.". Exact: the time lies in [start,
// end) of a place. Lenient (an end time): a time at the end of a place, or
// after it but not after the start of the next place, belongs to that place
// first (10:00 between two places of 9:45 and 10:00 is the first); any
// other time as exact.
int32_t PlaceDeDateHeure(bool exact, TDateTime dateHeure);
// The time within a week of the start of a place: (day - 1) + hours / 24;
// 0 for the value of no place.
TDateTime DateHeureDePlace(int32_t place);
// The time within a week of the end of a place (its end label): (day - 1) +
// hours / 24; 0 for the value of no place.
TDateTime DateHeureFinDePlace(int32_t place);
// The place of a time counted in days from Monday 0:00 of a week (0 <= jours
// < 7), exact or lenient as PlaceDeDateHeure; 0 gives the value of no place.
int32_t PlaceDeTempsDansSemaine(bool exact, double jours);

// One interval of dates per interval of date-times, in order.
TKcSvcWTableauTypesIntervalles TableauTypesIntervallesDeIntervalles(const TIntervalDatetimeDynArray& intervalles);

// Whether the course has a session on a day from `debut` to `fin` (whole
// days, both included); false for a parent course. A course without place:
// a working day of the grid in one of its potential weeks; a placed course:
// the day of its place in one of its weeks, counted from 1 to the greater
// of 52 and its NombreSemaines, a count beyond 52 wrapping round to week 1.
// Dates of weeks from the first date of the base.
bool CoursAUneSeanceEntre2Dates(uint32_t numeroCours, TDateTime debut, TDateTime fin);
// The keys of the resource's courses over the whole year, each relation by
// itself, in the order of the courses (a course related twice comes twice).
TKcSvcWTableauClesCours TableauClesCoursDeRessource(uint32_t numeroRessource);
// The same over the weeks from `debut` to `fin` (cut to weeks 1..52), kept
// when the course has a session between the two dates.
TKcSvcWTableauClesCours TableauClesCoursDeRessourceEntre2Dates(uint32_t numeroRessource, TDateTime debut,
                                                               TDateTime fin);
// The numbers of the course's resources of these genres whose relation
// weeks meet the domain, ascending, each once.
TCardinalDynArray RessourcesDuCours(uint32_t numeroCours, const TypeDomaine& domaine,
                                    TypeEnsembleGenresRessource genres);
// The same over the whole year, for a course key (an unknown key raises
// the composed message of course keys).
TCardinalDynArray RessourcesDuCoursDeGenre(TKcSvcWCleCours cleCours, TypeEnsembleGenresRessource genres);
// The weeks of the resource's relations to the course when the resource
// has that genre; empty without relation.
TKcSvcWTableauSemaines DomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours,
                                                   TypeGenreRessource genre);
// The weeks of the resource's relation of that rank (1, 2 ...: a resource
// may take part in a course several times) to the course; empty without
// such relation. An unknown course key raises the composed message.
TKcSvcWTableauSemaines DomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours, uint32_t rang);
// Sets the weeks of the resource in the course: the weeks of its (first)
// relation to it through the course treatment, or a new relation over
// non-empty weeks. The treatment's success; false, nothing called, without
// relation and without weeks. A week outside 1..52 raises before anything.
bool ModifierDomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours,
                                         const TKcSvcWTableauSemaines& semaines);

// Places of the time grid of the published base as a duration in days.
TKcSvcWDuree DureeDePlaces(int64_t places);

class TCacheOccupationRessources;
struct TypeOptionsOccupation;

// Makes the occupation cache of the published base's root for the weeks and
// the counting options, freeing the one made before; without progress
// display nor the network base's events. On a request thread the cache is
// the request's own.
TCacheOccupationRessources* CreerCacheOccupation(const TypeDomaine& ADomaine, const TypeOptionsOccupation& AOptions);
// Frees the occupation cache of the root (or of the request).
void LibererCachesOccupation();
// Frees the occupation cache of the root (or of the request) when the scope
// that made it ends, however it ends: a key refused after the cache was
// made leaves none registered.
class TLiberationCacheOccupation {
 public:
  TLiberationCacheOccupation() = default;
  ~TLiberationCacheOccupation();
  TLiberationCacheOccupation(const TLiberationCacheOccupation&) = delete;
  TLiberationCacheOccupation& operator=(const TLiberationCacheOccupation&) = delete;
};
// The minutes of the resource's courses over the weeks, in days, through an
// occupation cache made for the call and freed after it; 0 for a number
// without resource.
TKcSvcWDuree DureeCoursDeRessource(uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                   const TypeOptionsOccupation& AOptions);

// The currency of the base's configuration: 1 to 4 their value of the same
// order, any other the euro symbol.
TKcSvcWDevise DeviseCoutsHorairesDeLaBase();
// Values outside the enumeration, or a failed change, answer false.
bool ModifierDeviseCoutsHorairesDeLaBase(TKcSvcWDevise devise);

// The key text of the hourly cost of `montant`, created when none exists; a
// failure (or an amount that is not a number) rejects the operation with
// "Impossible d'ajouter le coût horaire "%s".".
std::string CoutHoraireDeValeur(double montant);

// A new empty picture able to decode a photo of the format: PNG, GIF or
// bitmap; any other (JPEG, which callers decode themselves, or a value
// outside the enumeration) rejects the operation with "Ce format de photo
// n'est pas supporté.".
std::unique_ptr<platform::TImage> ImagePourFormatPhoto(TKcSvcWFormatPhoto format);
// The imaging format of a photo format: PNG, GIF, bitmap, any other JPEG.
platform::TFormatImage FormatImageDeFormatPhoto(TKcSvcWFormatPhoto format);

// The fitting of a stored photo: a JPEG of more than kOctetsMaxPhoto bytes
// is brought within kLargeurMaxPhoto by kHauteurMaxPhoto pixels and that
// many bytes; one at or below the byte limit is kept as it is.
inline constexpr int32_t kLargeurMaxPhoto = 245;
inline constexpr int32_t kHauteurMaxPhoto = 315;
inline constexpr int64_t kOctetsMaxPhoto = 40960;
// A photo is decoded within the picture layer's budget (platform/Image.h): a
// picture of more than kPixelsPhotoPleins pixels is reduced while it is read.
// That changes no stored photo: at quality 90 every block of 16 x 16 pixels
// costs at least 4 bytes of JPEG, so such a picture at its own size would
// exceed kOctetsMaxPhoto and be fitted into the box anyway.
static_assert(platform::kPixelsPhotoPleins / 64 > uint64_t(kOctetsMaxPhoto));
// The JPEG to store for a photo given in a format: a PNG, GIF or bitmap is
// decoded and encoded as JPEG (quality 90), a JPEG taken as it is; then
// fitted. A photo over the pixel budget is fitted from the reduction read
// (a JPEG within the byte limit is still kept as it came). A format outside
// those four rejects the operation; bytes that hold no picture of the
// format, or one too large, raise platform::EImageInvalide.
std::vector<uint8_t> PhotoAStocker(TKcSvcWFormatPhoto format, const std::vector<uint8_t>& octets);
// A stored JPEG in the format asked: the bytes themselves for JPEG, else the
// decoded picture encoded again as PNG, GIF or 24-bit bitmap. Empty, never
// an exception, for a picture that does not decode or a format outside the
// four.
std::vector<uint8_t> PhotoDansLeFormat(const std::vector<uint8_t>& jpeg, TKcSvcWFormatPhoto format);

// The free time of the resource over the weeks, in days: week by week, the
// places of the week less those of its working days on public holidays and
// the resource's excluded places (unavailabilities, lunch breaks), when
// positive capped at its weekly maximum and at its daily maximum times the
// working days (maxima in places, 0 for none). AFeriesInclus counts public
// holidays as ordinary days. 0 for a number without resource or no week.
// (webservice/DureeDisponibleSvcW.cpp)
TKcSvcWDuree DureeDisponibleDeRessource(TBaseXiKC* ARacine, uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                        bool AFeriesInclus);

}  // namespace kc
