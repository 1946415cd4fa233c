// Where partitions, TDs and options stand: their promotion, the partitions
// of a promotion and the TDs of a partition, the groupings that contain a
// TD or option, its courses and its weeks in a course; its timetables.
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/services/Ressource_idl.h"
#include "placement/RelationsRessources.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWTDOptions.h"
#include "webservice/operations/SvcWTDOptionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_tdoptions;

namespace {

using G = TypeGenreRessource;

// The promotion of a resource: a promotion itself, a TD or option the
// promotion of its partition, any other resource 0.
uint32_t NumeroClasseDeRessource(TBaseXiKC& base, uint32_t numero) {
  // The genre decides where the answer is found, so the resource record is read before the
  // relation table is consulted.
  switch (Ressource(base, numero).Genre) {
    case G::Classe:
      // A promotion is itself a resource, and its own number is already the class number.
      return numero;
    case G::TD:
    case G::Option:
      // The relation table gives the class directly, which spares a read of the partition record.
      return base.XiRelationRessourcePartition()->GetNumeroClasse(numero);
    default:
      // The caller keeps this 0 in its result instead of skipping the resource, so positions still
      // match the keys received.
      return 0;
  }
}

}  // namespace

// --- promotions, partitions and TDs

TKcSvcWClePromotion TSvcWTDOptions::PromotionPartition(TKcSvcWClePartition APartition) {
  // The single-key methods in this class wrap the key in a one-element table and take element 0 of
  // the result. This holds as long as the table method gives one value per key; one that dropped
  // entries could leave nothing at [0].
  return PromotionsTableauDePartitions(TableauClesPartitionsDe(APartition))[0];
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsTableauDePartitions(
    const TKcSvcWTableauClesPartitions& ATableau) {
  TXiPartition& partitions = *Base().XiPartition();
  TCardinalDynArray classes;
  // One class is appended per partition, in input order and without removing repeats: two
  // partitions of the same promotion give that promotion twice. PromotionPartition depends on this
  // one-to-one match.
  for (uint32_t n : NumerosDeTableauClesPartitions(ATableau)) classes.push_back(partitions.Donnees(n)->NumeroClasse);
  return TableauClesPromotionsDeNumeros(classes);
}

TKcSvcWTableauClesPartitions TSvcWTDOptions::PartitionsPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t classe = NumeroDeClePromotion(APromotion);
  // The helper takes a pointer to the base and returns a std::vector, which is copied into the
  // array type the key conversion expects.
  const std::vector<uint32_t> partitions = PartitionsNommeesDeClasse(&Base(), classe);
  return TableauClesPartitionsDeNumeros(TCardinalDynArray(partitions.begin(), partitions.end()));
}

TKcSvcWClePromotion TSvcWTDOptions::PromotionTDOption(TKcSvcWCleTDOption ATDOption) {
  return PromotionsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  // ValeursTDOptions walks the keys and calls the lambda with resource numbers. The lambda borrows
  // base by reference, which is fine because it is used only during this call.
  return TableauClesPromotionsDeNumeros(
      ValeursTDOptions<uint32_t>(ATableau, [&](uint32_t n) { return NumeroClasseDeRessource(base, n); }));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t classe = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  TypeEnsembleCardinal groupes;
  // The groups are collected into a set passed by reference, so it starts empty and holds a number
  // once at most.
  base.RequetesClasses()->GetTDEtOptions(classe, groupes);
  // The set is filtered by genre again, so that only numbers of the kGenresTDOptions genres become
  // TD/option keys.
  return TableauClesTDOptions(GarderGenres(base, groupes.Items(), kGenresTDOptions));
}

TKcSvcWClePartition TSvcWTDOptions::PartitionTD(TKcSvcWCleTDOption ATD) {
  return PartitionsTableauDeTD(TableauClesTDOptionsDe(ATD))[0];
}

TKcSvcWTableauClesPartitions TSvcWTDOptions::PartitionsTableauDeTD(const TKcSvcWTableauClesTDOptions& ATableau) {
  TXiRelationRessourcePartition& relations = *Base().XiRelationRessourcePartition();
  // Partition numbers are returned in the order of the keys, and TDs of the same partition repeat
  // its key. PartitionTD reads element 0 of this result.
  return TableauClesPartitionsDeNumeros(
      ValeursTDOptions<uint32_t>(ATableau, [&](uint32_t n) { return relations.GetNumeroPartition(n); }));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDPartition(TKcSvcWClePartition APartition) {
  const uint32_t partition = NumeroDeClePartition(APartition);
  // The resources of the partition are returned as the relation table lists them, without the
  // genre filter that TDOptionsPromotion applies.
  const std::vector<uint32_t> ressources = Base().XiRelationRessourcePartition()->GetRessourcesPartition(partition);
  return TableauClesTDOptions(TCardinalDynArray(ressources.begin(), ressources.end()));
}

// --- groupings

TKcSvcWTableauClesRegroupements TSvcWTDOptions::RegroupementsTDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Looks upward from the TD/option to the groups that contain it; TDOptionsRegroupement makes the
  // opposite trip.
  const std::vector<uint32_t> groupes = Base().RequetesRessources()->GetGroupesContenant(n);
  return TableauClesRegroupementsDeNumeros(TCardinalDynArray(groupes.begin(), groupes.end()));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  TBaseXiKC& base = Base();
  // The query wants a span, so the local number is presented as a span of length 1. It points at
  // groupe itself, which must stay alive until the call returns. Resources of other genres linked
  // to the grouping are then filtered out.
  return TableauClesTDOptions(GarderGenres(
      base, base.RequetesRessources()->GetRessourcesLiees(std::span<const uint32_t>(&groupe, 1)), kGenresTDOptions));
}

void TSvcWTDOptions::AjouterTDOptionAuRegroupement(TKcSvcWCleTDOption ATDOption,
                                                   TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  // Adding a TD/option that is already in the grouping counts as success and changes nothing, so a
  // repeated request is harmless. The test comes after both key conversions, so these still run
  // for the repeat.
  if (ExisteRelationRessources(&Base(), groupe, n)) return;
  // The argument order is reversed here: component then grouping, while the relation test above
  // takes grouping then component. Both are plain numbers, so a swap would compile. On failure the
  // message receives the caller's keys, not the record numbers.
  if (!TraitementsKC_Ressource::AjouterComposante(n, groupe))
    RejeterOperation(AvecCles(rs::SupSvcWTDOptions_RS_EchecAjoutTDOptionAuRegroupement_DD(),
                              static_cast<uint32_t>(ATDOption), static_cast<uint32_t>(ARegroupement)));
}

void TSvcWTDOptions::EnleverTDOptionDuRegroupement(TKcSvcWCleTDOption ATDOption,
                                                   TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  const uint32_t groupe = NumeroDeCleRegroupement(ARegroupement);
  // What the service does without a relation is its own.
  if (!traitements::Executer<IServiceRessource>([&](IServiceRessource& s) {
        // The lambda returns true whatever it finds, so a rejection can only come from
        // traitements::Executer itself reporting false.
        s.SupprimerRelationsEntreLesRessources(groupe, n);
        return true;
      }))
    RejeterOperation(AvecCles(rs::SupSvcWTDOptions_RS_EchecRetraitTDOptionDuRegroupement_DD(),
                              static_cast<uint32_t>(ATDOption), static_cast<uint32_t>(ARegroupement)));
}

// --- courses

TKcSvcWTableauClesCours TSvcWTDOptions::CoursTDOption(TKcSvcWCleTDOption ATDOption) {
  // The shared course helper takes a resource number, which is why only the key conversion is
  // specific to TD/options.
  return TableauClesCoursDeRessource(NumeroDeCleTDOption(ATDOption));
}

TKcSvcWTableauClesCours TSvcWTDOptions::CoursTDOptionEntre2Dates(TKcSvcWCleTDOption ATDOption, TDateSoap ADate1,
                                                                 TDateSoap ADate2) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // A date left out of the request is replaced by a default TDateTime, not refused and not treated
  // as today. The two bounds are passed as given, with no check of their order here.
  return TableauClesCoursDeRessourceEntre2Dates(n, ADate1.Valeur.value_or(TDateTime()),
                                                ADate2.Valeur.value_or(TDateTime()));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsCours(TKcSvcWCleCours ACours) {
  // Goes the other way, from a course to its resources, and keeps the TD and option genres.
  return TableauClesTDOptions(RessourcesDuCoursDeGenre(ACours, kGenresTDOptions));
}

TKcSvcWTableauSemaines TSvcWTDOptions::DomaineTDOptionDansLeCours(TKcSvcWCleTDOption ATDOption,
                                                                  TKcSvcWCleCours ACours) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // The resource's own genre: any resource's key works on that resource.
  return DomaineRessourceDansLeCours(n, ACours, Ressource(Base(), n).Genre);
}

void TSvcWTDOptions::ModifierDomaineTDOptionDansLeCours(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCours ACours,
                                                        const TKcSvcWTableauSemaines& ADomaine) {
  // The three conversions run before the early return below, so an unusable course key or table of
  // weeks is still met when there would be nothing to change.
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  const uint32_t cours = NumeroDeCleCours(ACours);
  // This converted copy serves only the test for emptiness; the change itself receives the
  // original table of weeks.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  // No weeks for a TD/option not in the course: nothing to change.
  if (domaine.EstVide() && Base().XiRelationCours()->GetRelationsRessourceCours(cours, n).empty()) return;
  // Reached with an empty domain only when a relation with the course exists; with weeks, it is
  // reached whether or not there is one.
  if (!ModifierDomaineRessourceDansLeCours(n, ACours, ADomaine))
    RejeterOperation(AvecCles(rs::SupSvcWTDOptions_RS_EchecModificationDomaineDansCours_DD(),
                              static_cast<uint32_t>(ATDOption), static_cast<uint32_t>(ACours)));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWTDOptions::IcalEmploiDuTempsTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire,
    bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites,
    TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants,
    TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions,
    TKcSvcWFormatTexteICAL AFormatTexteAutresTD, TKcSvcWFormatTexteICAL AFormatTexteAutresOptions,
    TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTDOptionsLies) {
  const TCardinalDynArray numeros = NumerosDeTableauClesTDOptions(ATableau);
  // The flags and the seven text formats are matched by position alone. They share the same types,
  // so exchanging two of them would compile and put the wrong option on the wrong element.
  TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions,
       AFormatTexteAutresTD, AFormatTexteAutresOptions, AFormatTexteSalles});
  // The two link options are not parameters of the builder and have to be set afterwards, before
  // the timetables are produced: one for the courses of the promotion, one for those of linked
  // parts.
  options.Liens[lciCoursPromotionDePartie] = AAvecCoursDeLaPromotion;
  options.Liens[lciCoursPartiesLiees] = AAvecCoursDesTDOptionsLies;
  return EmploisDuTempsICalDeRessources(&Base(), numeros, ADomaine, options);
}

std::string TSvcWTDOptions::IcalEmploiDuTempsTDOption(
    TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire,
    bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites,
    TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants,
    TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions,
    TKcSvcWFormatTexteICAL AFormatTexteAutresTD, TKcSvcWFormatTexteICAL AFormatTexteAutresOptions,
    TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTDOptionsLies) {
  // Runs the table version on one key and keeps its first timetable, so options are handled in one
  // place. A new parameter must be added at the same position in both signatures and in this call.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDeTDOptions(
      TableauClesTDOptionsDe(ATDOption), ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation,
      AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements,
      AFormatTextePromotions, AFormatTexteAutresTD, AFormatTexteAutresOptions, AFormatTexteSalles,
      AAvecCoursDeLaPromotion, AAvecCoursDesTDOptionsLies));
}

}  // namespace kc
