// The links of TDs and options (between them and with promotions, manual
// and automatic), the students two of them share, and the sorts of
// partitions and TD/options.
#include <cstdint>
#include <tuple>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/Ressources.h"
#include "placement/CacheLiens.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/RangsPourTri.h"
#include "webservice/operations/SvcWTDOptions.h"
#include "webservice/operations/SvcWTDOptionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_tdoptions;
using svcw_promotions::AjouterLienManuel;
using svcw_promotions::CacheLiens;
using svcw_promotions::EnleverLienManuel;
using svcw_promotions::EtudiantsEnCommun;
using svcw_promotions::EtudiantsEnCommunALaDate;
using svcw_promotions::EtudiantsEnCommunSurDomaine;
using svcw_promotions::IntervallesDuLienAuto;
using svcw_promotions::RessourcesLiees;
using svcw_promotions::TypeTestLien;

namespace {

// The rank records of the sort by promotion and partition; each keeps the
// number it stands for.
struct TypeRangsPourTriPartitions {
  // First sort level: the value RangPromotion returns. A partition whose promotion is not found
  // carries 0, and no unsigned rank compares lower.
  uint32_t RangDiplome;
  // Position of the partition in FIndexClasseNom; it decides only between partitions of equal
  // promotion rank.
  uint32_t RangPartition;
  // Left out of Rangs(), so it has no say in the comparison. It is carried along because a rank
  // cannot be turned back into a key once the records are sorted.
  uint32_t Numero;
  // Tuples compare from left to right, so the promotion outweighs the partition: (2, 9) comes
  // before (3, 1), and (2, 4) before (2, 9). Swapping the two members here would change the result
  // of the sort.
  std::tuple<uint32_t, uint32_t> Rangs() const { return {RangDiplome, RangPartition}; }
};

// Four levels instead of two: genre, promotion, partition, then the TD/option itself. The levels
// must be filled in declaration order, because the sort builds the record with a positional brace
// list.
struct TypeRangsPourTriTDOptions {
  // Outermost level, so resources of different genres are not interleaved, even when they belong
  // to the same partition.
  TypeGenreRessource Genre;
  uint32_t RangDiplome;
  uint32_t RangPartition;
  // Rank of the resource itself in the genre, name and code index; it separates the members of one
  // partition.
  uint32_t RangTDOption;
  uint32_t Numero;
  std::tuple<uint8_t, uint32_t, uint32_t, uint32_t> Rangs() const {
    // The cast makes the tuple compare plain numbers, so the numeric values of the enum fix which
    // genre comes first. With genre values 1 and 2, (1, 8, 3, 5) comes before (2, 1, 1, 1)
    // although its promotion rank is higher.
    return {static_cast<uint8_t>(Genre), RangDiplome, RangPartition, RangTDOption};
  }
};

// The rank of the promotion in the resource index on genre, name and code;
// 0 when it is not there.
uint32_t RangPromotion(TBaseXiKC& base, uint32_t promotion) {
  // Both tests come before the index is used, so RangDuNumero is asked only about a number that
  // has a record. Promotions that fail them share rank 0 and end up side by side in the
  // comparison.
  if (promotion == 0 || !Ressources(base).ArticleExiste(promotion)) return 0;
  // The index gives positions, not numbers: two promotions compare by where they stand in genre,
  // name and code order. The cast fits the position to the 32-bit fields of the rank records.
  return static_cast<uint32_t>(Ressources(base).FIndexGenreNomCode->RangDuNumero(promotion));
}

}  // namespace

// --- tests and changes between two TD/options

bool TSvcWTDOptions::TDOptionsSontLies(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) {
  // The caller's keys become record numbers first, since the link cache works on numbers. The
  // second key is converted before the first, the reverse of the methods that change links; if
  // both conversions were to fail, the second key's failure would come first.
  const uint32_t n2 = NumeroDeCleTDOption(ATDOption2), n1 = NumeroDeCleTDOption(ATDOption1);
  return CacheLiens(Base()).LesRessourcesSuivantesSontLiees(n1, n2);
}

bool TSvcWTDOptions::TDOptionsSontLiesManuel(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) {
  const uint32_t n2 = NumeroDeCleTDOption(ATDOption2), n1 = NumeroDeCleTDOption(ATDOption1);
  // Asks about a manual link alone, where TDOptionsSontLies puts no condition on the kind of link.
  return CacheLiens(Base()).IlExisteUnLienManuelEntreLesRessources(n1, n2);
}

bool TSvcWTDOptions::TDOptionsSontLiesAutoALaDate(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2,
                                                  TDateSoap ADate) {
  // The date is converted before either key, so a failure on the date would come ahead of one on a
  // key. The list methods further down convert the key first.
  const TDateTime jour = JourDe(ADate);
  const uint32_t n2 = NumeroDeCleTDOption(ATDOption2), n1 = NumeroDeCleTDOption(ATDOption1);
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesALaDate(n1, n2, jour);
}

bool TSvcWTDOptions::TDOptionsSontLiesAutoSurLeDomaine(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2,
                                                       const TKcSvcWTableauSemaines& ADomaine) {
  // The table of weeks is turned into a TypeDomaine, the form the cache tests against. As with the
  // date test, this happens before the keys are looked at.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  const uint32_t n2 = NumeroDeCleTDOption(ATDOption2), n1 = NumeroDeCleTDOption(ATDOption1);
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesDansDomaine(n1, n2, domaine);
}

// Goes through AjouterLienManuel rather than the cache object that the tests query. Its bool is
// handed straight to the caller: a false is not turned into a rejected operation here, unlike the
// methods that add to or remove from a grouping.
bool TSvcWTDOptions::AjouterLienEntreTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  return AjouterLienManuel(Base(), n1, n2);
}

// Counterpart of AjouterLienEntreTDOptions, with the same key order and the same plain bool
// result. It addresses the manual link; nothing here deals with the automatic one.
bool TSvcWTDOptions::EnleverLienTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  return EnleverLienManuel(Base(), n1, n2);
}

// --- what is linked to one TD/option

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsLiesATDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // RessourcesLiees does the search for the link lists in this file: the genre set chooses what is
  // collected and the TypeTestLien value chooses the condition on the link. Aucun sets no such
  // condition. The numbers found are turned back into keys for the caller.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::Aucun));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsLiesManuelATDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Same search narrowed to manual links; the genre set is unchanged, so the result still holds
  // TDs and options.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::Manuel));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsLiesAutoATDOptionALaDate(TKcSvcWCleTDOption ATDOption,
                                                                              TDateSoap ADate) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // The extra argument is the day that AutoALaDate needs. It is converted after the key, because n
  // is already computed on the line above.
  return TableauClesTDOptions(RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::AutoALaDate, JourDe(ADate)));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TDOptionsLiesAutoATDOptionSurLeDomaine(
    TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // AutoSurDomaine works from the weeks, so the date position is filled with a default TDateTime()
  // merely to reach the domain parameter. The table of weeks is passed as received here, not as a
  // TypeDomaine as in the yes/no test.
  return TableauClesTDOptions(
      RessourcesLiees(Base(), n, kGenresTDOptions, TypeTestLien::AutoSurDomaine, TDateTime(), ADomaine));
}

TKcSvcWTableauTypesIntervalles TSvcWTDOptions::IntervallesValiditeDuLienAutoEntreTDOptions(
    TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  // Gives the intervals of the automatic link instead of a yes or no for one day or domain, so no
  // date or weeks are taken.
  return IntervallesDuLienAuto(Base(), n1, n2);
}

// --- tests and changes between a promotion and a TD/option

bool TSvcWTDOptions::PromotionEtTDOptionSontLies(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption) {
  // The promotion and the TD/option need different key conversions, though both give a resource
  // number that the same link cache accepts. The calls below pass the promotion first and the
  // TD/option second, whatever the order of the parameters.
  const uint32_t td = NumeroDeCleTDOption(ATDOption), promotion = NumeroDeClePromotion(APromotion);
  return CacheLiens(Base()).LesRessourcesSuivantesSontLiees(promotion, td);
}

bool TSvcWTDOptions::PromotionEtTDOptionSontLiesManuel(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption), promotion = NumeroDeClePromotion(APromotion);
  return CacheLiens(Base()).IlExisteUnLienManuelEntreLesRessources(promotion, td);
}

bool TSvcWTDOptions::PromotionEtTDOptionSontLiesAutoALaDate(TKcSvcWClePromotion APromotion,
                                                            TKcSvcWCleTDOption ATDOption, TDateSoap ADate) {
  const TDateTime jour = JourDe(ADate);
  const uint32_t td = NumeroDeCleTDOption(ATDOption), promotion = NumeroDeClePromotion(APromotion);
  // Same test as between two TD/options; only the conversion of the first key differs.
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesALaDate(promotion, td, jour);
}

bool TSvcWTDOptions::PromotionEtTDOptionSontLiesAutoSurLeDomaine(TKcSvcWClePromotion APromotion,
                                                                 TKcSvcWCleTDOption ATDOption,
                                                                 const TKcSvcWTableauSemaines& ADomaine) {
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  const uint32_t td = NumeroDeCleTDOption(ATDOption), promotion = NumeroDeClePromotion(APromotion);
  return CacheLiens(Base()).IlExisteUnLienAutoEntreLesRessourcesDansDomaine(promotion, td, domaine);
}

bool TSvcWTDOptions::AjouterLienAvecPromotion(TKcSvcWCleTDOption ATDOption, TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion), td = NumeroDeCleTDOption(ATDOption);
  // The parameters arrive with the TD/option first, but the numbers are passed promotion first, as
  // the removal below also does. Keep the two calls in the same order.
  return AjouterLienManuel(Base(), promotion, td);
}

bool TSvcWTDOptions::EnleverLienAvecPromotion(TKcSvcWCleTDOption ATDOption, TKcSvcWCleTDOption APromotion) {
  // The promotion key is declared here with the type of a TD/option key. The cast gives it the
  // promotion type so that NumeroDeClePromotion, not the TD/option conversion, resolves it.
  const uint32_t promotion = NumeroDeClePromotion(static_cast<TKcSvcWClePromotion>(APromotion));
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  return EnleverLienManuel(Base(), promotion, td);
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsLieesATDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Same search as TDOptionsLiesATDOption, started from the TD/option, with the genre set changed
  // to promotions. The result therefore needs the promotion key conversion; the genre set and the
  // conversion have to be changed together.
  return TableauClesPromotionsDeNumeros(RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::Aucun));
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsLieesManuelATDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  return TableauClesPromotionsDeNumeros(RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::Manuel));
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsLieesAutoATDOptionALaDate(TKcSvcWCleTDOption ATDOption,
                                                                                 TDateSoap ADate) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  return TableauClesPromotionsDeNumeros(
      RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::AutoALaDate, JourDe(ADate)));
}

TKcSvcWTableauClesPromotions TSvcWTDOptions::PromotionsLieesAutoATDOptionSurLeDomaine(
    TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // As in the TD/option version, the default date only fills its position before the weeks.
  return TableauClesPromotionsDeNumeros(
      RessourcesLiees(Base(), n, kGenresPromotions, TypeTestLien::AutoSurDomaine, TDateTime(), ADomaine));
}

TKcSvcWTableauTypesIntervalles TSvcWTDOptions::IntervallesValiditeDuLienAutoEntreTDOptionEtPromotion(
    TKcSvcWCleTDOption ATDOption, TKcSvcWClePromotion APromotion) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption), promotion = NumeroDeClePromotion(APromotion);
  // The TD/option is converted first but passed second, in line with the other promotion calls.
  return IntervallesDuLienAuto(Base(), promotion, td);
}

// --- shared students

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntreTDOptions(TKcSvcWCleTDOption ATDOption1,
                                                                            TKcSvcWCleTDOption ATDOption2) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  // Without a date or weeks in the call; the two variants below narrow the same question to a day
  // and to a domain through separate functions.
  return EtudiantsEnCommun(Base(), n1, n2);
}

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntreTDOptionsALaDate(TKcSvcWCleTDOption ATDOption1,
                                                                                   TKcSvcWCleTDOption ATDOption2,
                                                                                   TDateSoap ADate) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  return EtudiantsEnCommunALaDate(Base(), n1, n2, JourDe(ADate));
}

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntreTDOptionsSurLeDomaine(
    TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t n1 = NumeroDeCleTDOption(ATDOption1), n2 = NumeroDeCleTDOption(ATDOption2);
  // The weeks are converted inside the call, after both keys, so a failure on a key would come
  // before one on the weeks.
  return EtudiantsEnCommunSurDomaine(Base(), n1, n2, DomaineDeTableauSemaines(ADomaine));
}

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntrePromotionEtTDOption(TKcSvcWClePromotion APromotion,
                                                                                      TKcSvcWCleTDOption ATDOption) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion), td = NumeroDeCleTDOption(ATDOption);
  // The shared helper takes two resource numbers and does not need to be told that one is a
  // promotion.
  return EtudiantsEnCommun(Base(), promotion, td);
}

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntrePromotionEtTDOptionALaDate(
    TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, TDateSoap ADate) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion), td = NumeroDeCleTDOption(ATDOption);
  return EtudiantsEnCommunALaDate(Base(), promotion, td, JourDe(ADate));
}

TKcSvcWTableauClesEtudiants TSvcWTDOptions::EtudiantsEnCommunEntrePromotionEtTDOptionSurLeDomaine(
    TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion), td = NumeroDeCleTDOption(ATDOption);
  return EtudiantsEnCommunSurDomaine(Base(), promotion, td, DomaineDeTableauSemaines(ADomaine));
}

// --- sorts

TKcSvcWTableauClesPartitions TSvcWTDOptions::TrierTableauDePartitionsParCle(
    const TKcSvcWTableauClesPartitions& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesPartitions(ATableau);
  // No rank table is needed for a single criterion: the index orders the numbers itself, and the
  // keys are rebuilt from the sorted numbers.
  return TableauClesPartitionsDeNumeros(Base().XiPartition()->IndexIdent()->TrierNumerosArticles(numeros, false));
}

TKcSvcWTableauClesPartitions TSvcWTDOptions::TrierTableauDePartitionsParPromotion(
    const TKcSvcWTableauClesPartitions& ATableau) {
  TBaseXiKC& base = Base();
  TXiPartition& partitions = *base.XiPartition();
  // Two criteria from two different indexes cannot be served by one TrierNumerosArticles call, so
  // the ranks are gathered first and sorted together.
  TTableRangsPourTri<TypeRangsPourTriPartitions> table;
  for (uint32_t n : NumerosDeTableauClesPartitions(ATableau)) {
    TypePartition p;
    // The record is read to learn its promotion; the partition key alone does not give it. A
    // number without a record would fail here, before a rank is added.
    partitions.LireArticleExistant(n, p);
    // For example, partition 12 at position 4 of its index, in a promotion of rank 2, is added as
    // {2, 4, 12}; partition 7 at position 9 in the same promotion is {2, 9, 7} and compares after
    // it.
    table.Ajouter({RangPromotion(base, p.NumeroClasse),
                   static_cast<uint32_t>(partitions.FIndexClasseNom->RangDuNumero(n)), n});
  }
  TCardinalDynArray tries;
  // Only the numbers are kept, in sorted order; the ranks have served their purpose.
  for (const TypeRangsPourTriPartitions& r : table.DansLOrdreDeLIndex()) tries.push_back(r.Numero);
  return TableauClesPartitionsDeNumeros(tries);
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TrierTableauDeTDOptionsParCle(const TKcSvcWTableauClesTDOptions& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesTDOptions(ATableau);
  // IndexIdent is the index of the record numbers, unlike FIndexIdentifiant used by the sort on
  // identifiers.
  return TableauClesTDOptions(Ressources(Base()).IndexIdent()->TrierNumerosArticles(numeros, false));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TrierTableauDeTDOptionsParPromotionEtPartition(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  TXiPartition& partitions = *base.XiPartition();
  // The same index ranks the promotions inside RangPromotion and the TD/options here, since both
  // are resource records.
  TIndexComparaison_& index = *Ressources(base).FIndexGenreNomCode;
  TTableRangsPourTri<TypeRangsPourTriTDOptions> table;
  for (uint32_t n : NumerosDeTableauClesTDOptions(ATableau)) {
    // The link to the partition is kept in a relation table, not in the resource record, hence a
    // lookup of its own before the partition can be read.
    const uint32_t numeroPartition = base.XiRelationRessourcePartition()->GetNumeroPartition(n);
    const TypeGenreRessource genre = Ressource(base, n).Genre;
    // A resource in no partition: the partition table's missing-record fault.
    TypePartition p;
    partitions.LireArticleExistant(numeroPartition, p);
    // The promotion comes from the partition record rather than from the resource, so the first
    // three levels are equal for resources of one genre and partition. The last rank then decides:
    // {1, 2, 4, 6, n} comes before {1, 2, 4, 8, n}.
    table.Ajouter({genre, RangPromotion(base, p.NumeroClasse),
                   static_cast<uint32_t>(partitions.FIndexClasseNom->RangDuNumero(numeroPartition)),
                   static_cast<uint32_t>(index.RangDuNumero(n)), n});
  }
  TCardinalDynArray tries;
  for (const TypeRangsPourTriTDOptions& r : table.DansLOrdreDeLIndex()) tries.push_back(r.Numero);
  return TableauClesTDOptions(tries);
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TrierTableauDeTDOptionsParIdentifiant(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesTDOptions(ATableau);
  // Orders by the identifier field of the resource; the promotion and the partition play no part.
  return TableauClesTDOptions(Ressources(Base()).FIndexIdentifiant->TrierNumerosArticles(numeros, false));
}

}  // namespace kc
