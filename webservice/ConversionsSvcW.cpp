/*
 * Converts weeks, grid places, durations, currencies, hourly costs and photos between the model's
 * form and the web service's, and answers questions about courses and their resources. Date-times
 * and places are matched through the hour labels of the published root, which are read again at
 * each call. Searches of courses by date first narrow by week, then test each course by day.
 * Functions that take a course key resolve it first or just after checking the weeks, so an
 * unknown key raises before any relation is read or changed.
 */
#include "webservice/ConversionsSvcW.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/ImagesJPEG.h"
#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Jours.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/CoursDeRessource.h"
#include "placement/TraitementsKC_Cours.h"
#include "platform/Images.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/VerificationsSvcW.h"

namespace kc {

void VerifierSemaineSvcW(int semaine) {
  if (semaine < 1 || semaine > kDerniereSemaineSvcW)
    throw Exception(Format(rs::SupSvcW_RS_CoursSemaineHorsLimites_D(), {kDerniereSemaineSvcW}));
}

TypeDomaine DomaineDeTableauSemaines(const TKcSvcWTableauSemaines& semaines) {
  TypeDomaine d;
  for (TKcSvcWSemaine s : semaines) {
    // One bad week raises and no domain is returned: {3, 60} does not yield week 3 alone.
    VerifierSemaineSvcW(s);
    d.AjouterSemaine(s);
  }
  return d;
}

TKcSvcWTableauSemaines TableauSemainesDeDomaine(const TypeDomaine& domaine) {
  TKcSvcWTableauSemaines r;
  // Only a capacity: the count may include weeks past the last one, which the loop below leaves
  // out.
  r.reserve(static_cast<size_t>(domaine.NombreSemaines()));
  for (int s = 1; s <= kDerniereSemaineSvcW; ++s)
    if (domaine.Contient(s)) r.push_back(static_cast<uint16_t>(s));
  return r;
}

namespace {

[[noreturn]] void MauvaisePlace() { throw Exception(rs::SupSvcW_RS_MauvaisePlace()); }

// Minutes of an hour label ("08h00", "8:05"); -1 when it is not one.
int MinutesDeLibelle(std::string_view libelle) {
  libelle = SansBlancsAuxBouts(libelle);
  const size_t s = libelle.find_first_of("hH:");
  // One or two digits must precede the separator and exactly two characters follow it: "8:05" has
  // s = 1 and 4 - 1 - 1 = 2.
  if (s == 0 || s == std::string_view::npos || s > 2 || libelle.size() - s - 1 != 2) return -1;
  int h = 0, m = 0;
  for (size_t i = 0; i < libelle.size(); ++i) {
    if (i == s) continue;
    if (libelle[i] < '0' || libelle[i] > '9') return -1;
    (i < s ? h : m) = (i < s ? h : m) * 10 + (libelle[i] - '0');
  }
  // Hour 24 is accepted so that "24h00" reads as 1440, the end of the day.
  if (h > 24 || m > 59) return -1;
  return h * 60 + m;
}

}  // namespace

// Finds the place within the day from its labels, then adds the day's rank in the grid times the
// places per day: with 10 places a day, place 3 of the day of rank 2 is 23. A day outside the
// grid, or a time no place covers, raises.
int32_t PlaceDeDateHeure(bool exact, TDateTime dateHeure) {
  IRacineSvcW& racine = RacineSvcW();
  if (dateHeure.Valeur() == 0) return racine.PlaceVide();
  const int32_t rang = racine.RangJourDansLaGrille(TJourKC::JourKCDuJourDeDate(dateHeure));
  if (rang < 0) MauvaisePlace();
  const double jour = std::floor(dateHeure.Valeur());
  // Rounded to the second, because a fraction of a day is seldom exact in a double: 8:00 must come
  // out as 480 for the equality tests with label minutes to hold.
  const double minutes = std::nearbyint((dateHeure.Valeur() - jour) * 1440.0 * 60.0) / 60.0;
  const int32_t parJour = racine.PlacesParJour();
  // A negative count is clamped to 0 before the cast, which would otherwise ask for a huge vector.
  std::vector<int> debuts(static_cast<size_t>(std::max(parJour, 0))), fins(debuts.size());
  for (int32_t p = 0; p < parJour; ++p) {
    debuts[p] = MinutesDeLibelle(racine.LibelleHeure(p, 0));
    fins[p] = MinutesDeLibelle(racine.LibelleHeure(p, 1));
  }
  // Lenient: the end of a place (even when the next one starts there), or a
  // gap after it up to the next start, first.
  if (!exact)
    for (int32_t p = 0; p < parJour; ++p) {
      // With places 8:00-9:00 and 9:00-10:00, 9:00 gives the first here and the second in exact
      // mode. With a gap from 12:00 to 13:30, both 13:00 and 13:30 give the place that ends at
      // 12:00.
      if (fins[p] < 0 || minutes < fins[p]) continue;
      // After the day's last place, or before an unreadable label, there is no next start to bound
      // a gap, so only the exact end matches.
      const bool dernier = p + 1 >= parJour || debuts[p + 1] < 0;
      if (minutes == fins[p] || (!dernier && minutes <= debuts[p + 1])) return p + rang * parJour;
    }
  // The start is included and the end excluded, so adjoining places never both claim a time.
  // Lenient calls also come here for times inside a place.
  for (int32_t p = 0; p < parJour; ++p)
    if (debuts[p] >= 0 && fins[p] >= 0 && minutes >= debuts[p] && minutes < fins[p]) return p + rang * parJour;
  MauvaisePlace();
}

namespace {

// The start (0) or end (1) of a place within its week.
TDateTime BorneDePlace(int32_t place, int32_t debutOuFin) {
  IRacineSvcW& racine = RacineSvcW();
  // The empty place and the zero date-time stand for each other, as in PlaceDeDateHeure.
  if (place == racine.PlaceVide()) return TDateTime{};
  const int32_t parJour = racine.PlacesParJour();
  // Tested before the modulo below, which would divide by zero or give a negative rank within the
  // day.
  if (parJour <= 0 || place < 0) MauvaisePlace();
  const int minutes = MinutesDeLibelle(racine.LibelleHeure(place % parJour, debutOuFin));
  if (minutes < 0) MauvaisePlace();
  // Days count from 1, so the result is an offset from the start of the week: day 3 at 12:00 gives
  // 2.5.
  return TDateTime((racine.JourDeLaPlace(place) - 1) + minutes / 1440.0);
}

// A Monday (1 January 2001): times within a week are read in its week.
const double kLundiDeReferenceSemaine = EncodeDate(2001, 1, 1).Valeur();

}  // namespace

TDateTime DateHeureDePlace(int32_t place) { return BorneDePlace(place, 0); }

TDateTime DateHeureFinDePlace(int32_t place) { return BorneDePlace(place, 1); }

int32_t PlaceDeTempsDansSemaine(bool exact, double jours) {
  // Zero is tested before the reference Monday is added, since afterwards it would read as Monday
  // at midnight. An offset of 2.5 becomes Wednesday noon.
  if (jours == 0) return RacineSvcW().PlaceVide();
  return PlaceDeDateHeure(exact, TDateTime(kLundiDeReferenceSemaine + jours));
}

TKcSvcWTableauTypesIntervalles TableauTypesIntervallesDeIntervalles(const TIntervalDatetimeDynArray& intervalles) {
  TKcSvcWTableauTypesIntervalles r;
  r.reserve(intervalles.size());
  for (const TypeIntervalDateTime& i : intervalles) r.push_back(TKcSvcWTypeIntervalle{TDateSoap{i.DateDebut}, TDateSoap{i.DateFin}});
  return r;
}

namespace {

TBaseXiKC& BaseSvcW() { return BaseXiKCDeRacineSvcW(RacineSvcWCourante()); }

// The whole day of a date-time.
double Jour(TDateTime date) { return std::floor(date.Valeur()); }

}  // namespace

bool CoursAUneSeanceEntre2Dates(uint32_t numeroCours, TDateTime debut, TDateTime fin) {
  TBaseXiKC& base = BaseSvcW();
  TXiCours& table = *base.XiCours();
  // Must precede Donnees, whose result is dereferenced without a null test.
  table.VerifierArticleExiste(numeroCours);
  const TypeCours& cours = *table.Donnees(numeroCours);
  if (cours.ParenteCours == TypeParenteCours::CoursPere) return false;
  IRacineSvcW& racine = RacineSvcW();
  const TDateTime premiere = racine.PremiereDate();
  // Both limits are cut to whole days and included: an end at 10:00 still covers all of that day.
  const double jourDebut = Jour(debut), jourFin = Jour(fin);
  auto entre = [&](int jourKC, int semaine) {
    const double d = Jour(TJourKC::DateDuJourKCEtDeLaSemaineNumero(jourKC, semaine, premiere));
    return d >= jourDebut && d <= jourFin;
  };
  // A course not yet placed has no day of its own, so any grid day of any of its potential weeks
  // within the dates is enough.
  if (cours.Place == racine.PlaceVide()) {
    for (int s = 1; s <= kDerniereSemaineSvcW; ++s) {
      if (!cours.DomainePotentiel.Contient(s)) continue;
      for (int j = 1; j <= 7; ++j)
        if (racine.RangJourDansLaGrille(j) >= 0 && entre(j, s)) return true;
    }
    return false;
  }
  const int jourPlace = racine.JourDeLaPlace(cours.Place);
  if (jourPlace < 1 || jourPlace > 7) return false;  // a place outside the grid has no day
  // Weeks counted beyond 52 (NombreSemaines) wrap round to week 1 and meet
  // only weeks already seen: weeks 1 to 52 decide.
  for (int s = 1; s <= kDerniereSemaineSvcW; ++s)
    if (cours.DomaineCours.Contient(s) && entre(jourPlace, s)) return true;
  return false;
}

TKcSvcWTableauClesCours TableauClesCoursDeRessource(uint32_t numeroRessource) {
  return TableauClesCoursDeNumeros(ListeCoursDeRessourceNumero(&BaseSvcW(), numeroRessource, true, true, DomainePlein));
}

TKcSvcWTableauClesCours TableauClesCoursDeRessourceEntre2Dates(uint32_t numeroRessource, TDateTime debut,
                                                               TDateTime fin) {
  TBaseXiKC& base = BaseSvcW();
  // The weeks the dates span, cut to the year: a span that runs past either
  // end of the year still covers the weeks inside it.
  const TDateTime premiere = RacineSvcW().PremiereDate();
  const int premiereSemaine = std::max(TMethodesCalendrier::NumeroSemaine(debut, premiere), 1);
  const int derniereSemaine = std::min(TMethodesCalendrier::NumeroSemaine(fin, premiere), kDerniereSemaineSvcW);
  TypeDomaine semaines;
  // A span wholly outside the year adds nothing: weeks 55 to 57 are cut to 55 to 52, and the
  // domain stays empty.
  if (premiereSemaine <= derniereSemaine) semaines.AjouterIntervalle(premiereSemaine, derniereSemaine);
  TKcSvcWTableauClesCours cles;
  // The list is only as fine as a week: for dates from Wednesday to Friday it can hold a course
  // placed on Monday, which the day test drops.
  for (uint32_t cours : ListeCoursDeRessourceNumero(&base, numeroRessource, true, false, semaines))
    if (CoursAUneSeanceEntre2Dates(cours, debut, fin)) cles.push_back(CleCoursDeNumero(cours));
  return cles;
}

TCardinalDynArray RessourcesDuCours(uint32_t numeroCours, const TypeDomaine& domaine,
                                    TypeEnsembleGenresRessource genres) {
  return BaseSvcW().RequetesCours()->GetRessourcesDuCours(numeroCours, domaine, genres, false);
}

TCardinalDynArray RessourcesDuCoursDeGenre(TKcSvcWCleCours cleCours, TypeEnsembleGenresRessource genres) {
  return RessourcesDuCours(NumeroDeCleCours(cleCours), DomainePlein, genres);
}

TKcSvcWTableauSemaines DomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours,
                                                   TypeGenreRessource genre) {
  const uint32_t cours = NumeroDeCleCours(cleCours);
  TypeDomaine semaines;
  for (const TypeCardinalDomaine& r :
       BaseSvcW().RequetesCours()->GetRessourcesEtDomainesDuCours(cours, DomainePlein, TypeEnsembleGenresRessource{genre}))
    if (r.Numero == numeroRessource) semaines.AjouterDomaine(r.Domaine);
  return TableauSemainesDeDomaine(semaines);
}

TKcSvcWTableauSemaines DomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours, uint32_t rang) {
  const uint32_t cours = NumeroDeCleCours(cleCours);
  // Ranks count from 1, and the upper bound protects the cast to a signed integer. The key is
  // resolved before this test, so an unknown key raises even with rank 0.
  if (rang == 0 || rang > static_cast<uint32_t>(INT32_MAX)) return {};
  TXiRelationCours& relations = *BaseSvcW().XiRelationCours();
  const uint32_t relation = relations.GetRelation(cours, numeroRessource, static_cast<int32_t>(rang));
  if (relation == 0) return {};
  return TableauSemainesDeDomaine(relations.Donnees(relation)->DomaineRelation);
}

bool ModifierDomaineRessourceDansLeCours(uint32_t numeroRessource, TKcSvcWCleCours cleCours,
                                         const TKcSvcWTableauSemaines& semaines) {
  // The weeks are checked before anything is looked up or written, so a bad week leaves the base
  // unchanged.
  const TypeDomaine domaine = DomaineDeTableauSemaines(semaines);
  const uint32_t cours = NumeroDeCleCours(cleCours);
  const std::vector<uint32_t> relations = BaseSvcW().XiRelationCours()->GetRelationsRessourceCours(cours, numeroRessource);
  // When the resource has several relations with the course, only the first is changed. An empty
  // domain is passed on here, whereas without a relation it creates nothing and gives false.
  if (!relations.empty()) return TraitementsKC_Cours::ModifierRelationCours(relations.front(), domaine);
  if (domaine.EstVide()) return false;
  return TraitementsKC_Cours::CreerRelationCoursEtAcceder(numeroRessource, cours, domaine) != 0;
}

TKcSvcWDuree DureeDePlaces(int64_t places) {
  const int32_t parHeure = RacineSvcW().PlacesParHeure();
  if (parHeure <= 0) throw Exception("La grille horaire de la base n'a pas de places.");
  // A duration is a fraction of a day: at 4 places an hour, 6 places give 6 / 96 = 0.0625, or one
  // hour and a half.
  return static_cast<double>(places) / (static_cast<double>(parHeure) * 24.0);
}

TKcSvcWDevise DeviseCoutsHorairesDeLaBase() {
  const int32_t devise = RacineSvcW().DeviseCoutsHoraires();
  // A stored value outside 1 to 4, 0 included, reads as the euro, so the cast never makes a value
  // out of range.
  return devise >= 1 && devise <= 4 ? static_cast<TKcSvcWDevise>(devise) : TKcSvcWDevise::mcSymboleEuro;
}

bool ModifierDeviseCoutsHorairesDeLaBase(TKcSvcWDevise devise) {
  const auto valeur = static_cast<int32_t>(devise);
  if (valeur < 0 || valeur > 4) return false;
  try {
    return RacineSvcW().ModifierDeviseCoutsHoraires(valeur);
  } catch (const Exception&) {
    return false;
  }
}

std::string CoutHoraireDeValeur(double montant) {
  const std::string texte = soap::EcrireDouble(montant);
  // A NaN equals no stored amount: each call would create a record.
  if (std::isnan(montant) || std::isinf(montant))
    RejeterOperation(Format(rs::SupSvcW_RS_EchecCreationCoutHoraire_D(), {texte}));
  IRacineSvcW& racine = RacineSvcW();
  std::string cle;
  // Searched before creating, so that an amount already stored keeps its one record and key.
  if (racine.ChercherCoutHoraire(montant, cle)) return cle;
  bool cree = false;
  try {
    cree = racine.CreerCoutHoraire(montant, cle);
  } catch (const Exception&) {
    // A creation that raises is treated like one that returns false: the caller gets the same
    // rejection, quoting the amount.
    cree = false;
  }
  if (!cree) RejeterOperation(Format(rs::SupSvcW_RS_EchecCreationCoutHoraire_D(), {texte}));
  return cle;
}

std::unique_ptr<platform::TImage> ImagePourFormatPhoto(TKcSvcWFormatPhoto format) {
  switch (format) {
    case TKcSvcWFormatPhoto::fpPng: return platform::CreerImage(platform::TFormatImage::Png);
    case TKcSvcWFormatPhoto::fpGif: return platform::CreerImage(platform::TFormatImage::Gif);
    case TKcSvcWFormatPhoto::fpBitmap: return platform::CreerImage(platform::TFormatImage::Bitmap);
    // JPEG lands here too and is rejected, so callers must handle it before asking for an image.
    default: break;
  }
  RejeterOperation(rs::SupSvcW_RS_FormatPhotoNonSupporte());
}

platform::TFormatImage FormatImageDeFormatPhoto(TKcSvcWFormatPhoto format) {
  switch (format) {
    case TKcSvcWFormatPhoto::fpPng: return platform::TFormatImage::Png;
    case TKcSvcWFormatPhoto::fpGif: return platform::TFormatImage::Gif;
    case TKcSvcWFormatPhoto::fpBitmap: return platform::TFormatImage::Bitmap;
    // Any value not listed maps to JPEG, which is why PhotoAStocker has unknown formats refused
    // beforehand.
    default: return platform::TFormatImage::Jpeg;
  }
}

std::vector<uint8_t> PhotoAStocker(TKcSvcWFormatPhoto format, const std::vector<uint8_t>& octets) {
  // A format outside the four rejects the operation before anything is decoded.
  if (format != TKcSvcWFormatPhoto::fpJpeg) ImagePourFormatPhoto(format);
  const std::string_view vue(reinterpret_cast<const char*>(octets.data()), octets.size());
  // Bytes of no picture, or of one too large, fault here with the layer's message.
  platform::TPhotoDecodee photo = platform::DecoderPhoto(FormatImageDeFormatPhoto(format), vue);
  if (photo.Reduite()) {
    // A JPEG within the byte limit is kept as it came, whatever its size.
    if (format == TKcSvcWFormatPhoto::fpJpeg && int64_t(octets.size()) <= kOctetsMaxPhoto) return octets;
    // At its own size the picture's JPEG would exceed the byte limit (see
    // kPixelsPhotoPleins): it is fitted into the box from its reduction.
    std::unique_ptr<TJPEGImage> image =
        AjusterImageReduite(photo.Pixels, int32_t(photo.Largeur), int32_t(photo.Hauteur), kHauteurMaxPhoto,
                            kLargeurMaxPhoto, kOctetsMaxPhoto, 90);
    if (!image) throw platform::EImageInvalide("JPEG");
    return image->Octets();
  }
  std::vector<uint8_t> jpeg;
  if (format == TKcSvcWFormatPhoto::fpJpeg)
    jpeg = octets;
  else if (!platform::EncoderJPEG(photo.Pixels, 90, jpeg))
    throw platform::EImageInvalide("JPEG");
  // Frees the decoded pixels before the JPEG is loaded, so that both are not held in memory at
  // once.
  photo.Pixels = {};
  std::unique_ptr<TJPEGImage> image = ChargerImageJPEGDepuisOctets(jpeg, ".jpg");
  if (!image) throw platform::EImageInvalide("JPEG");
  int64_t taille = 0;
  ReduireImageJPEG(*image, kHauteurMaxPhoto, kLargeurMaxPhoto, taille, kOctetsMaxPhoto);
  return image->Octets();
}

std::vector<uint8_t> PhotoDansLeFormat(const std::vector<uint8_t>& jpeg, TKcSvcWFormatPhoto format) {
  if (format == TKcSvcWFormatPhoto::fpJpeg) return jpeg;
  platform::TImageRGB rgb;
  // Unlike storing, reading back does not raise here for a missing or undecodable picture: the
  // caller gets an empty vector.
  if (jpeg.empty() || !platform::DecoderJPEG(jpeg.data(), jpeg.size(), rgb)) return {};
  std::vector<uint8_t> sortie;
  bool ok = false;
  switch (format) {
    case TKcSvcWFormatPhoto::fpPng: ok = platform::EncoderPNG(rgb, sortie); break;
    case TKcSvcWFormatPhoto::fpGif: ok = platform::EncoderGIF(rgb, sortie); break;
    case TKcSvcWFormatPhoto::fpBitmap: ok = platform::EncoderBMP(rgb, sortie); break;
    default: break;
  }
  // Covers an unknown format as well as a failed encoder, whose partial output must not be
  // returned.
  if (!ok) sortie.clear();
  return sortie;
}

}  // namespace kc
