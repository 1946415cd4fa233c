// The links of promotions (manual, and automatic from shared students),
// the students two promotions have in common, the groupings that contain
// a promotion, its courses and its weeks in a course.
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/ModelesCours.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"
#include "model/services/Ressource_idl.h"
#include "placement/CacheLiens.h"
#include "placement/RelationsRessources.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ClesSvcW.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/SvcWPromotions.h"
#include "webservice/operations/SvcWPromotionsCommun.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_promotions;

namespace {

using G = TypeGenreRessource;

// The student queries answer a standard vector while the key conversion takes a TCardinalDynArray;
// the copy keeps the order of the query.
TKcSvcWTableauClesEtudiants ClesEtudiants(const std::vector<uint32_t>& eleves) {
  return TableauClesEtudiantsDeNumeros(TCardinalDynArray(eleves.begin(), eleves.end()));
}

}  // namespace

namespace svcw_promotions {

// Turns a null cache into an exception at one place, so the callers can use the reference without
// testing it.
TCacheLiens& CacheLiens(TBaseXiKC& base) {
  TCacheLiens* cache = GetCacheLiens(&base);
  if (!cache) LeverServiceIndisponible("TCacheLiens");
  return *cache;
}

// Works in two stages: the cache lists the linked resources whatever their genre, then the loop
// keeps those of a requested genre that pass the test. Answers an empty array when none is left.
TCardinalDynArray RessourcesLiees(TBaseXiKC& base, uint32_t numero, TypeEnsembleGenresRessource genres,
                                  TypeTestLien test, TDateTime jour, const TKcSvcWTableauSemaines& semaines) {
  TCacheLiens& cache = CacheLiens(base);
  TypeEnsembleCardinal liees;
  cache.ListeRessourcesLieesDeRessourceNumero(numero, false, liees, false);
  TCardinalDynArray r;
  for (uint32_t l : liees.Items()) {
    // The existence test must come first, because Donnees is read for the genre in the same
    // condition. A number the cache still lists without a record is skipped. Filtering by genre
    // here also spares the link tests below for resources that would be dropped anyway.
    if (!Ressources(base).ArticleExiste(l) || !genres.Contient(Ressources(base).Donnees(l)->Genre)) continue;
    // Stays true for TypeTestLien::Aucun, which keeps a link of either kind; the other cases
    // replace it with the cache's answer. A new test value needs its own case, or it would behave
    // like Aucun.
    bool garder = true;
    switch (test) {
      case TypeTestLien::Aucun:
        break;
      case TypeTestLien::Manuel:
        garder = cache.IlExisteUnLienManuelEntreLesRessources(numero, l);
        break;
      case TypeTestLien::AutoALaDate:
        garder = cache.IlExisteUnLienAutoEntreLesRessourcesALaDate(numero, l, jour);
        break;
      case TypeTestLien::AutoSurDomaine:
        // Since the conversion happens in this branch, weeks that cannot be converted go unnoticed
        // when no resource of the genres is linked. PromotionsSontLieesAutoSurLeDomaine converts
        // its weeks first and so reports them in each case.
        garder = cache.IlExisteUnLienAutoEntreLesRessourcesDansDomaine(numero, l, DomaineDeTableauSemaines(semaines));
        break;
    }
    if (garder) r.push_back(l);
  }
  return r;
}

bool AjouterLienManuel(TBaseXiKC& base, uint32_t n1, uint32_t n2) {
  // Looks for a manual link only: two resources linked automatically through shared students can
  // still be given a manual link.
  if (CacheLiens(base).IlExisteUnLienManuelEntreLesRessources(n1, n2)) return false;
  // The treatment requires this output argument; its value is not passed on to the caller.
  uint32_t cree = 0;
  return TraitementsKC_LiensPartie::AjouterLien(n1, n2, cree);
}

bool EnleverLienManuel(TBaseXiKC& base, uint32_t n1, uint32_t n2) {
  // Asks the table of link records, not the cache used by AjouterLienManuel; 0 means no record.
  // Two resources that are linked only automatically, with no record between them, therefore
  // answer False here.
  if (base.XiLiensPartie()->GetLien(n1, n2) == 0) return false;
  return TraitementsKC_LiensPartie::SupprimerLien(n1, n2);
}

// The cache gives the validity dates and the conversion turns them into the SOAP type; a missing
// cache raises before anything is read.
TKcSvcWTableauTypesIntervalles IntervallesDuLienAuto(TBaseXiKC& base, uint32_t n1, uint32_t n2) {
  return TableauTypesIntervallesDeIntervalles(CacheLiens(base).DatesValiditeDuLienAuto(n1, n2));
}

TKcSvcWTableauClesEtudiants EtudiantsEnCommun(TBaseXiKC& base, uint32_t n1, uint32_t n2) {
  return ClesEtudiants(base.RequetesEleves()->GetElevesCommuns(n1, n2));
}

TKcSvcWTableauClesEtudiants EtudiantsEnCommunALaDate(TBaseXiKC& base, uint32_t n1, uint32_t n2, TDateTime jour) {
  return ClesEtudiants(base.RequetesEleves()->GetElevesCommunsALaDate(n1, n2, jour));
}

TKcSvcWTableauClesEtudiants EtudiantsEnCommunSurDomaine(TBaseXiKC& base, uint32_t n1, uint32_t n2,
                                                        const TypeDomaine& domaine) {
  // The weeks arrive already converted, unlike in RessourcesLiees, so the caller decides whether a
  // problem in the weeks or in the keys is reported first.
  return ClesEtudiants(base.RequetesEleves()->GetElevesCommunsSurDomaine(n1, n2, domaine));
}

}  // namespace svcw_promotions

// --- link tests

bool TSvcWPromotions::PromotionsSontLiees(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) {
  // The declarations are evaluated from left to right: if both keys are unknown, the first
  // promotion is the one reported. The cache is not reached until both are converted.
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  return CacheLiens(Base()).LesRessourcesSuivantesSontLiees(n1, n2);
}

bool TSvcWPromotions::PromotionsSontLieesManuel(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  return CacheLiens(Base()).IlExisteUnLienManuelEntreLesRessources(n1, n2);
}

bool TSvcWPromotions::PromotionsSontLieesAutoALaDate(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2,
                                                     TDateSoap ADate) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  // JourDe cuts the time off before the query: 45000.75, which is 18:00, becomes 45000, that day
  // at 00:00. An unset date does not raise; it asks about day 0.
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesALaDate(n1, n2, JourDe(ADate));
}

bool TSvcWPromotions::PromotionsSontLieesAutoSurLeDomaine(TKcSvcWClePromotion APromotion1,
                                                          TKcSvcWClePromotion APromotion2,
                                                          const TKcSvcWTableauSemaines& ADomaine) {
  // The weeks come before the keys here, so with bad weeks and an unknown promotion the weeks are
  // reported. The other operations on two promotions convert the keys first.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesDansDomaine(n1, n2, domaine);
}

// --- manual links

bool TSvcWPromotions::AjouterLienEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  // False covers two cases that the client cannot tell apart: a manual link existed already, or
  // the treatment refused. Neither rejects the operation; an unknown key still raises.
  return AjouterLienManuel(Base(), n1, n2);
}

bool TSvcWPromotions::EnleverLienEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  // As for adding, False means either that there was no link record or that the treatment answered
  // False, with no rejection.
  return EnleverLienManuel(Base(), n1, n2);
}

// --- linked resources

TKcSvcWTableauClesTDOptions TSvcWPromotions::TDOptionsLiesALaPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // No test besides the genre, so manual and automatic links both count. The genre set and the key
  // conversion go together: changing one without the other would convert numbers of the wrong kind
  // of resource.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::Aucun));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsLieesALaPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return TableauClesPromotionsDeNumeros(RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::Aucun));
}

TKcSvcWTableauClesTDOptions TSvcWPromotions::TDOptionsLiesManuelALaPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Same path as TDOptionsLiesALaPromotion, but each candidate must also have a manual link with
  // the promotion. One linked both manually and automatically is kept.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::Manuel));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsLieesManuelALaPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return TableauClesPromotionsDeNumeros(RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::Manuel));
}

TKcSvcWTableauClesTDOptions TSvcWPromotions::TDOptionsLiesAutoALaPromotionALaDate(TKcSvcWClePromotion APromotion,
                                                                                  TDateSoap ADate) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // The day is reduced to 00:00 once, before the loop in RessourcesLiees, and the same value
  // serves for each candidate.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::AutoALaDate, JourDe(ADate)));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsLieesAutoALaPromotionALaDate(TKcSvcWClePromotion APromotion,
                                                                                     TDateSoap ADate) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return TableauClesPromotionsDeNumeros(
      RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::AutoALaDate, JourDe(ADate)));
}

TKcSvcWTableauClesTDOptions TSvcWPromotions::TDOptionsLiesAutoALaPromotionSurLeDomaine(
    TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // TDateTime() only fills the day parameter, which stands before the weeks in the signature; the
  // AutoSurDomaine branch does not read it.
  return TableauClesTDOptions(
      RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::AutoSurDomaine, TDateTime(), ADomaine));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsLieesAutoALaPromotionSurLeDomaine(
    TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine) {
  // The promotion is converted before RessourcesLiees runs, so an unknown key is reported even
  // when the weeks are faulty too.
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return TableauClesPromotionsDeNumeros(
      RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::AutoSurDomaine, TDateTime(), ADomaine));
}

TKcSvcWTableauTypesIntervalles TSvcWPromotions::IntervallesValiditeDuLienAutoEntrePromotions(
    TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  return IntervallesDuLienAuto(Base(), n1, n2);
}

// --- students in common

TKcSvcWTableauClesEtudiants TSvcWPromotions::EtudiantsEnCommunEntrePromotions(TKcSvcWClePromotion APromotion1,
                                                                              TKcSvcWClePromotion APromotion2) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  return EtudiantsEnCommun(Base(), n1, n2);
}

TKcSvcWTableauClesEtudiants TSvcWPromotions::EtudiantsEnCommunEntrePromotionsALaDate(TKcSvcWClePromotion APromotion1,
                                                                                     TKcSvcWClePromotion APromotion2,
                                                                                     TDateSoap ADate) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  // The time of the date is dropped by JourDe, as in the link tests, so both operations look at
  // the same instant for the same SOAP date.
  return EtudiantsEnCommunALaDate(Base(), n1, n2, JourDe(ADate));
}

TKcSvcWTableauClesEtudiants TSvcWPromotions::EtudiantsEnCommunEntrePromotionsSurLeDomaine(
    TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n1 = NumeroDeClePromotion(APromotion1), n2 = NumeroDeClePromotion(APromotion2);
  // Converted after the two keys and once for the whole query, which takes a single domain.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  return EtudiantsEnCommunSurDomaine(Base(), n1, n2, domaine);
}

// --- groupings

TKcSvcWTableauClesRegroupements TSvcWPromotions::RegroupementsPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Looks upwards, from the promotion to the groups that contain it; PromotionsRegroupement does
  // the reverse. The vector is then copied because the key conversion takes a TCardinalDynArray.
  const std::vector<uint32_t> groupes = Base().RequetesRessources()->GetGroupesContenant(n);
  return TableauClesRegroupementsDeNumeros(TCardinalDynArray(groupes.begin(), groupes.end()));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  TBaseXiKC& base = Base();
  TCardinalDynArray promotions;
  // The query takes a list, hence the span of length 1 over `groupe`. It can answer resources of
  // other genres, so the loop keeps those whose record exists and has the genre Classe; the
  // existence test protects the read of Donnees.
  for (uint32_t r : base.RequetesRessources()->GetRessourcesLiees(std::span<const uint32_t>(&groupe, 1)))
    if (Ressources(base).ArticleExiste(r) && Ressources(base).Donnees(r)->Genre == G::Classe)
      promotions.push_back(r);
  return TableauClesPromotionsDeNumeros(promotions);
}

void TSvcWPromotions::AjouterPromotionAuRegroupement(TKcSvcWClePromotion APromotion,
                                                     TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  // A promotion already in the grouping is a success without any call, so repeating the operation
  // changes nothing. Mind the order of the numbers: the group comes first here, but second in
  // AjouterComposante just below. Both are plain uint32_t, so a swap would compile.
  if (ExisteRelationRessources(&Base(), groupe, n)) return;
  if (!TraitementsKC_Ressource::AjouterComposante(n, groupe))
    RejeterOperation(AvecCles(rs::SupSvcWPromotions_RS_EchecAjoutAuRegroupement_DD(), static_cast<uint32_t>(APromotion),
                              static_cast<uint32_t>(ARegroupement)));
}

void TSvcWPromotions::EnleverPromotionDuRegroupement(TKcSvcWClePromotion APromotion,
                                                     TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  // The service does nothing when there is no relation.
  if (!traitements::Executer<IServiceRessource>([&](IServiceRessource& s) {
        // The group is the first argument, as in ExisteRelationRessources. The service call gives
        // no answer to test, so returning from it counts as done, and the rejection depends on
        // Executer answering False.
        s.SupprimerRelationsEntreLesRessources(groupe, n);
        return true;
      }))
    RejeterOperation(AvecCles(rs::SupSvcWPromotions_RS_EchecRetraitDuRegroupement_DD(),
                              static_cast<uint32_t>(APromotion), static_cast<uint32_t>(ARegroupement)));
}

// --- courses

TKcSvcWTableauClesCours TSvcWPromotions::CoursPromotion(TKcSvcWClePromotion APromotion) {
  return TableauClesCoursDeRessource(NumeroDeClePromotion(APromotion));
}

TKcSvcWTableauClesCours TSvcWPromotions::CoursPromotionEntre2Dates(TKcSvcWClePromotion APromotion, TDateSoap ADate1,
                                                                   TDateSoap ADate2) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // The dates keep their time of day, unlike those that go through JourDe: an end at 18:00 is
  // passed on as 18:00. An unset date becomes the default TDateTime.
  return TableauClesCoursDeRessourceEntre2Dates(n, ADate1.Valeur.value_or(TDateTime()),
                                                ADate2.Valeur.value_or(TDateTime()));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::PromotionsCours(TKcSvcWCleCours ACours) {
  // The course's key is handed over as it is, without a conversion here; the genre set restricts
  // the course's resources to promotions.
  return TableauClesPromotionsDeNumeros(RessourcesDuCoursDeGenre(ACours, kGenresPromotions));
}

TKcSvcWTableauSemaines TSvcWPromotions::DomainePromotionDansLeCours(TKcSvcWClePromotion APromotion,
                                                                    TKcSvcWCleCours ACours) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // The resource's own genre: any resource's key works on that resource.
  return DomaineRessourceDansLeCours(n, ACours, Ressource(Base(), n).Genre);
}

// Keys and weeks are converted before anything is decided, so an unknown course or promotion
// raises even when there would be nothing to change.
void TSvcWPromotions::ModifierDomainePromotionDansLeCours(TKcSvcWClePromotion APromotion, TKcSvcWCleCours ACours,
                                                          const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Needed here for the test of emptiness alone: the final call takes the client's weeks and
  // course key, not these converted values.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  const uint32_t cours = NumeroDeCleCours(ACours);
  // No weeks for a promotion not in the course: nothing to change.
  if (domaine.EstVide() && Base().XiRelationCours()->GetRelationsRessourceCours(cours, n).empty()) return;
  // Reached when there are weeks, whether or not the promotion is in the course, and also with no
  // weeks for a promotion that is in it. A False answer becomes a rejection naming the promotion
  // and the course.
  if (!ModifierDomaineRessourceDansLeCours(n, ACours, ADomaine))
    RejeterOperation(AvecCles(rs::SupSvcWPromotions_RS_EchecModificationDomaineDansCours_DD(),
                              static_cast<uint32_t>(APromotion), static_cast<uint32_t>(ACours)));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWPromotions::IcalEmploiDuTempsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTexteAutresPromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTD, bool AAvecCoursDesOptions) {
  // Done first, so an unknown promotion raises before any timetable is built.
  const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(ATableau);
  // The text formats in the braces share one type and are matched by position: subject, teachers,
  // groupings, other promotions, TD, options, rooms. Exchanging two of them would compile and
  // silently format the wrong texts.
  TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTexteAutresPromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles});
  // These three switches are specific to promotions and are therefore set after the common options
  // are built. They choose whether the courses of the promotion itself, of its TD and of its
  // options are included.
  options.Liens[lciCoursDeLaPromotion] = AAvecCoursDeLaPromotion;
  options.Liens[lciCoursDesTDDePromotion] = AAvecCoursDesTD;
  options.Liens[lciCoursDesOptionsDePromotion] = AAvecCoursDesOptions;
  return EmploisDuTempsICalDeRessources(&Base(), numeros, ADomaine, options);
}

std::string TSvcWPromotions::IcalEmploiDuTempsPromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTexteAutresPromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTD, bool AAvecCoursDesOptions) {
  // Goes through the array form with one key and takes the first timetable. The arguments are
  // positional with long runs of bool, so a parameter added to one of the two operations must be
  // inserted at the same place in this call.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDePromotions(TKcSvcWTableauClesPromotions{APromotion}, ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTexteAutresPromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles, AAvecCoursDeLaPromotion, AAvecCoursDesTD, AAvecCoursDesOptions));
}

}  // namespace kc
