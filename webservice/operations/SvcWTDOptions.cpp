/*
 * Serves the web service operations on partitions, TDs and options: validity, lists, creation,
 * deletion and lookup. Keys received are converted to internal record numbers, the work goes
 * through the base's record accessors, services or treatments, and the numbers found are converted
 * back to keys. TDs and options are two genres of the same resource records and share one key
 * type, so the lists and searches covering both take TDs first. Texts are checked before a
 * creation starts, and an identifier is written in a second step once the record exists. Deletions
 * try the whole array, then name the refused records in one exception.
 */
#include "webservice/operations/SvcWTDOptions.h"

#include <set>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/services/Partition_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWTDOptionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_tdoptions;

namespace {

namespace TR = TraitementsKC_Ressource;
using G = TypeGenreRessource;

// For partitions only; names of TDs and options are checked against kLongueurMaxNomRessource.
constexpr int32_t kLongueurMaxNomPartition = 30;

Intf<IServicePartition> GetServicePartition(TBaseXiKC* base) {
  // A missing service raises an exception, which is why the callers make this call inside their
  // try block.
  return ServiceDeBaseRequis<IServicePartition>(base, "IServicePartition");
}

// Whether the key designates a TD or an option; never raises for a key,
// never reads a record that does not exist.
bool EstCleDeTDOption(TBaseXiKC& base, TKcSvcWCleTDOption cle) {
  TXiRessource& ressources = Ressources(base);
  // The index is not searched for key 0, and an unknown key is expected to come back as 0, so both
  // end in the same test below.
  const uint32_t n = static_cast<uint32_t>(cle) == 0 ? 0 : ressources.NumeroDeIdent(static_cast<uint32_t>(cle));
  // The order of the tests matters: Donnees is reached only for a nonzero number whose record
  // exists. The genre comes last because the key of another kind of resource also leads to an
  // existing record, yet is not valid here.
  return n != 0 && ressources.ArticleExiste(n) && kGenresTDOptions.Contient(ressources.Donnees(n)->Genre);
}

TKcSvcWTableauClesTDOptions FiltrerValiditeTDOptions(TBaseXiKC& base, const TKcSvcWTableauClesTDOptions& cles,
                                                     bool valides) {
  // Each key goes to exactly one of the two lists: with A valid and B unknown, asking for the
  // valid ones gives A and for the others gives B. Order and repetitions are kept.
  TKcSvcWTableauClesTDOptions r;
  for (TKcSvcWCleTDOption c : cles)
    if (EstCleDeTDOption(base, c) == valides) r.push_back(c);
  return r;
}

// The converted resources of one genre, in input order, repetitions kept.
TKcSvcWTableauClesTDOptions RestreindreAuGenre(TBaseXiKC& base, const TKcSvcWTableauClesTDOptions& cles, G genre) {
  TCardinalDynArray r;
  // This conversion is the strict one: a key that designates nothing is not silently skipped, as
  // it would be in FiltrerValiditeTDOptions.
  for (uint32_t n : NumerosDeTableauClesTDOptions(cles))
    if (Ressource(base, n).Genre == genre) r.push_back(n);
  return TableauClesTDOptions(r);
}

// The numbers of the array, each once, in first-seen order: a record given
// twice is deleted once and named once when refused.
TCardinalDynArray SansRepetitions(const TCardinalDynArray& numeros) {
  TCardinalDynArray r;
  // Only remembers what has been seen; the order comes from the input and not from this sorted
  // set. insert reports true the first time only, so 7, 3, 7 gives 7, 3.
  std::set<uint32_t> vus;
  for (uint32_t n : numeros)
    if (vus.insert(n).second) r.push_back(n);
  return r;
}

}  // namespace

// Empty, badly spaced and overlong names each have their own message. Like the checks that follow,
// it stands outside the unnamed namespace, so other operation files can apply the same rule.
void VerifierNomPartition(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWTDOptions_RS_NomPartitionVide(),
                                         rs::SupSvcWTDOptions_RS_NomPartitionAvecEspaces(), kLongueurMaxNomPartition,
                                         rs::SupSvcWTDOptions_RS_NomPartitionTropLong_D());
}

void VerifierNomTDOption(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWTDOptions_RS_NomTDOptionVide(),
                                         rs::SupSvcWTDOptions_RS_NomTDOptionAvecEspaces(), kLongueurMaxNomRessource,
                                         rs::SupSvcWTDOptions_RS_NomTDOptionTropLong_D());
}

// A name must not be empty but a code may be: this check takes no message for that case.
void VerifierCodeTDOption(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWTDOptions_RS_CodeAvecEspaces(),
                                  rs::SupSvcWTDOptions_RS_ACodeTropLong_D(), kLongueurMaxCodeRessource);
}

// An empty identifier passes, so AccederTDOptionParIdentifiant has to test for it separately.
void VerifierIdentifiantTDOption(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWTDOptions_RS_IdentifiantTDOptionAvecEspaces(),
                                  rs::SupSvcWTDOptions_RS_IdentifiantTDOptionTropLong_D(), kLongueurMaxIdentifiant);
}

bool ModifierNomPartitionParService(TBaseXiKC* ABaseXi, uint32_t ANumeroPartition, const std::string& ANom) {
  try {
    // Success means that no exception came out; a missing service and a refused name both end as
    // false, and the caller chooses the message.
    GetServicePartition(ABaseXi)->ModifierNom(ANumeroPartition, ANom);
    return true;
  } catch (...) {
    return false;
  }
}

bool SupprimerTableauPartitionsParService(TBaseXiKC* ABaseXi, const std::vector<uint32_t>& ATableauPartitions) {
  // Nothing to delete counts as success and does not require the service.
  if (ATableauPartitions.empty()) return true;
  try {
    // The service is asked to go on after an error, so false does not mean that nothing was
    // deleted. A caller that needs to know must look at which records remain, as
    // SupprimerTableauDePartitions does.
    return traitements::SansErreur(
        GetServicePartition(ABaseXi)->SupprimerTableau(ATableauPartitions, false, OOT_ContinuerSiErreur));
  } catch (...) {
    return false;
  }
}

// Const protects this object's own fields only; the base it returns can still be modified.
TBaseXiKC& TSvcWTDOptions::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts and lists

bool TSvcWTDOptions::ClePartitionEstValide(TKcSvcWClePartition APartition) {
  // One key goes in, so the filtered list holds one key or none, and a size of 1 means valid.
  return ClesPartitionsValidesTableauDePartitions(TableauClesPartitionsDe(APartition)).size() == 1;
}

TKcSvcWTableauClesPartitions TSvcWTDOptions::ClesPartitionsValidesTableauDePartitions(
    const TKcSvcWTableauClesPartitions& ATableau) {
  // Partitions have their own accessor, so the general filter is enough. TDs and options share
  // theirs with other resources and need the filter above, which also looks at the genre.
  return FiltrerClesSelonValidite(*Base().XiPartition(), ATableau, true);
}

TKcSvcWTableauClesPartitions TSvcWTDOptions::ClesPartitionsInvalidesTableauDePartitions(
    const TKcSvcWTableauClesPartitions& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPartition(), ATableau, false);
}

bool TSvcWTDOptions::CleTDOptionEstValide(TKcSvcWCleTDOption ATDOption) {
  return ClesTDOptionsValidesTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption)).size() == 1;
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::ClesTDOptionsValidesTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  return FiltrerValiditeTDOptions(Base(), ATableau, true);
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::ClesTDOptionsInvalidesTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  return FiltrerValiditeTDOptions(Base(), ATableau, false);
}

uint32_t TSvcWTDOptions::NombrePartitions() { return Base().XiPartition()->GetNbArticles(); }

TKcSvcWTableauClesPartitions TSvcWTDOptions::ToutesLesPartitions() {
  return TableauClesPartitionsDeNumeros(Base().XiPartition()->GetNumerosArticles());
}

uint32_t TSvcWTDOptions::NombreTDOptions() {
  TXiRessource& ressources = Ressources(Base());
  // Covers the same two genres as TousLesTDOptions; a change to one has to be made in the other to
  // keep the count and the list in step.
  return static_cast<uint32_t>(ressources.NombreRessourcesDeGenre(G::TD) +
                               ressources.NombreRessourcesDeGenre(G::Option));
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TousLesTDOptions() {
  TXiRessource& ressources = Ressources(Base());
  // Starts with the TDs and appends the options, so the result is grouped by genre and not sorted
  // as a whole.
  TCardinalDynArray numeros = ressources.GetRessourcesDeGenre(G::TD);
  for (uint32_t n : ressources.GetRessourcesDeGenre(G::Option)) numeros.push_back(n);
  return TableauClesTDOptions(numeros);
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::TousLesTDOptionsDeCode(const std::string& ACode) {
  TBaseXiKC& base = Base();
  TCardinalDynArray numeros;
  // Several records may carry the same code, hence a list: TDs first, then options. The code is
  // searched as received, without the check made on creation.
  for (G genre : {G::TD, G::Option})
    for (uint32_t n : NumerosRessourcesDeGenreEtCode(&base, genre, ACode)) numeros.push_back(n);
  return TableauClesTDOptions(numeros);
}

bool TSvcWTDOptions::TDOptionEstUnTD(TKcSvcWCleTDOption ATDOption) {
  return Ressource(Base(), NumeroDeCleTDOption(ATDOption)).Genre == G::TD;
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::RestreindreTableauDeTDOptionsAuxTD(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  return RestreindreAuGenre(Base(), ATableau, G::TD);
}

TKcSvcWTableauClesTDOptions TSvcWTDOptions::RestreindreTableauDeTDOptionsAuxOptions(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  return RestreindreAuGenre(Base(), ATableau, G::Option);
}

// --- creation

TKcSvcWClePartition TSvcWTDOptions::CreerPartitionDeLaPromotion(TKcSvcWClePromotion APromotion,
                                                                const std::string& ANom) {
  // Checked outside the try block so that a faulty name keeps its precise message; inside, the
  // handler would replace it with the general creation message.
  VerifierNomPartition(ANom);
  TBaseXiKC& base = Base();
  try {
    // Inside the try block, unlike the name check: a refused promotion key is reported as a
    // creation failure.
    const uint32_t classe = NumeroDeClePromotion(APromotion);
    // Starts at 0 so that a creation which fills in nothing does not leave an undefined number to
    // convert.
    uint32_t numero = 0;
    GetServicePartition(&base)->Creer(ANom, classe, numero);
    const TKcSvcWClePartition cle = ClePartitionDeNumero(numero);
    // Key 0 stands for no partition and counts as a failure. The handler just below catches this
    // exception, so its text never reaches the caller.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWTDOptions_RS_CreationPartitionImpossible_DS(),
                            {static_cast<uint32_t>(APromotion), ANom}));
  }
}

TKcSvcWCleTDOption TSvcWTDOptions::CreerTD(TKcSvcWClePartition APartition, const std::string& ANom,
                                           const std::string& ACode) {
  // The name is checked before the code, so when both are faulty the caller hears about the name.
  VerifierNomTDOption(ANom);
  VerifierCodeTDOption(ACode);
  TBaseXiKC& base = Base();
  try {
    const uint32_t partition = NumeroDeClePartition(APartition);
    uint32_t numero = 0;
    // The service takes the code before the name, the reverse of this method's parameters. Both
    // are strings, so swapping them would still compile.
    ServiceDeBaseRequis<IServiceTD>(&base, "IServiceTD")
        ->Creer(ACode, ANom, kCouleurCreation, partition, true, 0, numero);
    const TKcSvcWCleTDOption cle = CleTDOptionDeNumero(numero);
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWTDOptions_RS_CreationTDImpossible_DSS(),
                            {static_cast<uint32_t>(APartition), ANom, ACode}));
  }
}

TKcSvcWCleTDOption TSvcWTDOptions::CreerTDAvecIdentifiant(TKcSvcWClePartition APartition, const std::string& ANom,
                                                          const std::string& ACode, const std::string& AIdentifiant) {
  // Checked before the creation because the identifier is written only afterwards; a malformed one
  // is thus refused while no TD exists yet.
  VerifierIdentifiantTDOption(AIdentifiant);
  const TKcSvcWCleTDOption cle = CreerTD(APartition, ANom, ACode);
  // The identifier is set by record number, so the new key is converted back. A failure inside
  // CreerTD does not get this far and keeps its own message.
  if (!TR::ModifierIdentifiant(NumeroDeCleTDOption(cle), AIdentifiant))
    RejeterOperation(Format(rs::SupSvcWTDOptions_RS_CreationIdentifiantTDImpossible_SDSS(),
                            {AIdentifiant, static_cast<uint32_t>(APartition), ANom,
                             ACode}));
  return cle;
}

TKcSvcWCleTDOption TSvcWTDOptions::CreerOptionDeLaPromotion(TKcSvcWClePromotion APromotion, const std::string& ANom,
                                                            const std::string& ACode) {
  VerifierNomTDOption(ANom);
  VerifierCodeTDOption(ACode);
  TBaseXiKC& base = Base();
  try {
    const uint32_t classe = NumeroDeClePromotion(APromotion);
    // An option also belongs to a partition, but the caller gives only the promotion, so the
    // class's partition for options is looked up first. If that raises, the handler below reports
    // a creation failure.
    const uint32_t partition = PartitionOptionsDeClasse(&base, classe);
    uint32_t numero = 0;
    ServiceDeBaseRequis<IServiceOption>(&base, "IServiceOption")
        ->Creer(ACode, ANom, kCouleurCreation, partition, 0, numero);
    const TKcSvcWCleTDOption cle = CleTDOptionDeNumero(numero);
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWTDOptions_RS_CreationOptionImpossible_DSS(),
                            {static_cast<uint32_t>(APromotion), ANom, ACode}));
  }
}

TKcSvcWCleTDOption TSvcWTDOptions::CreerOptionDeLaPromotionAvecIdentifiant(TKcSvcWClePromotion APromotion,
                                                                           const std::string& ANom,
                                                                           const std::string& ACode,
                                                                           const std::string& AIdentifiant) {
  // Same order as for a TD: the identifier's form is checked first, then the option is created,
  // then the identifier is written.
  VerifierIdentifiantTDOption(AIdentifiant);
  const TKcSvcWCleTDOption cle = CreerOptionDeLaPromotion(APromotion, ANom, ACode);
  if (!TR::ModifierIdentifiant(NumeroDeCleTDOption(cle), AIdentifiant))
    RejeterOperation(Format(rs::SupSvcWTDOptions_RS_CreationIdentifiantOptionImpossible_SDSS(),
                            {AIdentifiant, static_cast<uint32_t>(APromotion), ANom,
                             ACode}));
  return cle;
}

// --- deletion

void TSvcWTDOptions::SupprimerPartition(TKcSvcWClePartition APartition) {
  SupprimerTableauDePartitions(TableauClesPartitionsDe(APartition));
}

void TSvcWTDOptions::SupprimerTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) {
  // Collects the refused keys one by one, with a wording for one, two or three of them. Nothing is
  // raised until the end, so one refusal does not hide the next.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWTDOptions_RS_UnePartitionNonSupprimable(),
                                                        rs::SupSvcWTDOptions_RS_DeuxPartitionsNonSupprimables(),
                                                        rs::SupSvcWTDOptions_RS_TroisPartitionsNonSupprimables());
  // All keys are converted before the first deletion, so a refused key stops the operation while
  // everything is still in place.
  const TCardinalDynArray numeros = SansRepetitions(NumerosDeTableauClesPartitions(ATableau));
  TBaseXiKC& base = Base();
  // Whether the service succeeded or not, what still exists is named.
  SupprimerTableauPartitionsParService(&base, numeros);
  // Judged by what remains, not by the service's answer: if 4, 5 and 6 were to be deleted and 5
  // still exists, only the key of 5 is named. The key is also asked for only while the record
  // exists.
  for (uint32_t n : numeros)
    if (base.XiPartition()->ArticleExiste(n))
      refus.AjouterFragment(std::to_string(static_cast<uint32_t>(ClePartitionDeNumero(n))));
  refus.DeclencherExceptionSiNecessaire();
}

void TSvcWTDOptions::SupprimerTDOption(TKcSvcWCleTDOption ATDOption) {
  SupprimerTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption));
}

void TSvcWTDOptions::SupprimerTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWTDOptions_RS_UnTDOptionNonSupprimable(),
                                                        rs::SupSvcWTDOptions_RS_DeuxTDOptionsNonSupprimables(),
                                                        rs::SupSvcWTDOptions_RS_TroisTDOptionsNonSupprimables());
  const TCardinalDynArray numeros = SansRepetitions(NumerosDeTableauClesTDOptions(ATableau));
  // Here the treatment itself returns the numbers it could not delete, so no existence test
  // follows. They are turned back into keys, since the caller does not know the internal numbers.
  for (uint32_t n : TR::SupprimerTableauRessources(numeros))
    refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleTDOptionDeNumero(n))));
  refus.DeclencherExceptionSiNecessaire();
}

// --- access

TKcSvcWClePartition TSvcWTDOptions::AccederPartitionParPromotionEtNom(TKcSvcWClePromotion APromotion,
                                                                      const std::string& ANom) {
  VerifierNomPartition(ANom);
  const uint32_t classe = NumeroDeClePromotion(APromotion);
  const uint32_t n = Base().XiPartition()->GetPartitionDeClasseEtNom(classe, ANom);
  // A search that finds nothing gives 0. It raises a plain Exception with the key and name
  // received, where the creations end in RejeterOperation.
  if (n == 0)
    throw Exception(Format(rs::SupSvcWTDOptions_RS_PartitionIntrouvable_DS(),
                           {static_cast<uint32_t>(APromotion), ANom}));
  return ClePartitionDeNumero(n);
}

TKcSvcWCleTDOption TSvcWTDOptions::AccederTDParPartitionNomEtCode(TKcSvcWClePartition APartition,
                                                                  const std::string& ANom, const std::string& ACode) {
  VerifierNomTDOption(ANom);
  VerifierCodeTDOption(ACode);
  const uint32_t partition = NumeroDeClePartition(APartition);
  // The search takes the code before the name, like the creation. An empty code has passed the
  // check and is searched as it is, while an empty name has already been refused.
  const uint32_t n = TTD::NumeroTDDeCodeNomEtNoPartition(&Base(), ACode, ANom, partition);
  if (n == 0)
    throw Exception(Format(rs::SupSvcWTDOptions_RS_TDIntrouvable_DSS(),
                           {static_cast<uint32_t>(APartition), ANom, ACode}));
  return CleTDOptionDeNumero(n);
}

TKcSvcWCleTDOption TSvcWTDOptions::AccederOptionParPromotionNomEtCode(TKcSvcWClePromotion APromotion,
                                                                      const std::string& ANom,
                                                                      const std::string& ACode) {
  VerifierNomTDOption(ANom);
  VerifierCodeTDOption(ACode);
  const uint32_t classe = NumeroDeClePromotion(APromotion);
  // Searches by class directly, although the creation goes through the class's partition for
  // options; the promotion key is therefore enough to find the option again.
  const uint32_t n = TOption::NumeroOptionDeCodeNomEtNoClasse(&Base(), ACode, ANom, classe);
  // The promotion's key comes as text (decimal).
  if (n == 0)
    throw Exception(Format(rs::SupSvcWTDOptions_RS_OptionIntrouvable_DSS(),
                           {std::to_string(static_cast<uint32_t>(APromotion)), ANom,
                            ACode}));
  return CleTDOptionDeNumero(n);
}

TKcSvcWCleTDOption TSvcWTDOptions::AccederTDOptionParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantTDOption(AIdentifiant);
  // The check above lets an empty identifier through. It is refused here, before it could be
  // searched in the index like a real one.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWTDOptions_RS_AccesIdentifiantVide());
  TXiRessource& ressources = Ressources(Base());
  for (G genre : {G::TD, G::Option}) {
    // The index key combines genre and identifier, so each genre needs its own search. The braces
    // clear the fields that are not set here.
    TypeRessource cle{};
    cle.Genre = genre;
    cle.Identifiant = AIdentifiant;
    const uint32_t n = ressources.FIndexGenreIdentifiant->ChercherNumero(cle, 0);
    // The first match ends the search: if a TD and an option carried the same identifier, the TD
    // would be returned.
    if (n != 0) return CleTDOptionDeNumero(n);
  }
  throw Exception(Format(rs::SupSvcWTDOptions_RS_TDOptionIdentifiantIntrouvable_S(), {AIdentifiant}));
}

}  // namespace kc
