/*
 * Answers web-service calls on three kinds of record, companies, internship supervisors and
 * internships: key validity, counts, lists, creation, deletion, lookups, field access and sorts. A
 * call arrives with service keys, which are turned into record numbers; the tables of the base are
 * read by number and the results turned back into keys or texts. The single-key readers go through
 * their table version with one key, so the table version holds the logic. Records are not written
 * here: creations and deletions go to the business services, field changes to the treatments.
 * Field setters share templates driven by field descriptors and key structures, and convert the
 * key before looking at the value.
 */
#include "webservice/operations/SvcWStages.h"

#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "core/settings/OptionsLibrairies.h"
#include "model/Entreprises.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/services/ListesReference_idl.h"
#include "model/Stages.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Stages.h"
#include "webservice/ClesSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

// The same limit serves creation, lookup by name and the setter of the name, so the three accept
// the same texts. Changing it here changes them together.
constexpr int32_t kLongueurMaxRaisonSociale = 30;
constexpr int32_t kLongueurMaxNomPersonne = 30;
constexpr int32_t kLongueurMaxPrenomPersonne = 30;

// The new record's key from a business service's creation (`creer(service,
// numero)`); any failure, an invalid key included, rejects with `message()`.
template <class I, class F, class M>
uint32_t Creer(TBaseXiKC& base, F&& creer, M&& message) {
  // The try block covers getting the service, the creation itself and the test for number 0. The
  // texts "service" and "0" are only signals to reach the handler: they are dropped there and the
  // caller sees `message()` instead. `message` is called on failure only, so the callers'
  // formatting costs nothing when the creation works.
  try {
    Intf<I> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("service");
    uint32_t numero = 0;
    creer(*service, numero);
    if (numero == 0) throw Exception("0");
    return numero;
  } catch (...) {
    // RejeterOperation has to leave by an exception, since no return statement follows it in this
    // function that must give a number.
    RejeterOperation(message());
  }
}

// Deletes the records of the numbers through the service I, reporting the
// refused ones with the three templates.
template <class I>
void Supprimer(TXiClientServeur_& table, const TCardinalDynArray& numeros, uint32_t (*cle)(uint32_t),
               std::string (*un)(), std::string (*deux)(), std::string (*trois)()) {
  // The templates arrive as functions and are called here, so the three texts are fetched at the
  // time of the deletion.
  TypeChaineComposee refus = TypeChaineComposee::Create(un(), deux(), trois());
  // `I::SupprimerTableau` is a template argument, which lets one function serve the three entities
  // as long as their service has a table deletion with that name. `cle` goes along to turn a
  // record number back into the key the caller knows.
  SupprimerEtSignalerRefus(refus, numeros, table, traitements::TraiterTableauAvecEchecs<I, &I::SupprimerTableau>,
                           cle);
}

// These wrappers give the three conversions one plain signature, `uint32_t(uint32_t)`, so that
// Supprimer can take them as function pointers. The conversions themselves return a different key
// type for each entity, hence the casts.
uint32_t CleEntreprise(uint32_t n) { return static_cast<uint32_t>(CleEntrepriseDeNumero(n)); }
uint32_t CleMaitreStage(uint32_t n) { return static_cast<uint32_t>(CleMaitreStageDeNumero(n)); }
uint32_t CleStage(uint32_t n) { return static_cast<uint32_t>(CleStageDeNumero(n)); }

// The keys along an index (stable, ties by record number, repeats kept).
TKcSvcWTableauClesEntreprises TrierTableauClesEntreprises(TIndexComparaison_& index,
                                                          const TKcSvcWTableauClesEntreprises& cles) {
  // An index orders record numbers, not keys, so the keys are converted, ordered and converted
  // back. The caller's table is not modified. For example, with names B for number 5 and A for
  // numbers 9 and 2, the name index gives 2, 9, 5: the two A first, in order of number.
  return TableauClesEntreprisesDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesEntreprises(cles)));
}
TKcSvcWTableauClesMaitresStage TrierTableauClesMaitresStage(TIndexComparaison_& index,
                                                            const TKcSvcWTableauClesMaitresStage& cles) {
  return TableauClesMaitresStageDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesMaitresStage(cles)));
}
TKcSvcWTableauClesStages TrierTableauClesStages(TIndexComparaison_& index, const TKcSvcWTableauClesStages& cles) {
  return TableauClesStagesDeNumeros(TrierNumerosSelonIndex(index, NumerosDeTableauClesStages(cles)));
}

}  // namespace

// Unlike the helpers above, this check is outside the unnamed namespace, so other sources can call
// it. It applies to creation, to the lookup by name and, through the descriptor `kRaisonSociale`,
// to the setter. Its signature must stay the one the descriptor expects.
void VerifierRaisonSociale(const std::string& raisonSociale) {
  VerifierNonVideSansEspaceEtLongueurMax(raisonSociale, rs::SupSvcWStages_RS_NomVide(),
                                         rs::SupSvcWStages_RS_NomAvecEspaces(), kLongueurMaxRaisonSociale,
                                         rs::SupSvcWStages_RS_NomTropLong_D());
}

// The base is resolved from FBaseXiKC at each call and nothing is cached in this class. The method
// is const but gives a modifiable base, because the services and tables need one.
TBaseXiKC& TSvcWStages::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity

bool TSvcWStages::CleEntrepriseEstValide(TKcSvcWCleEntreprise AEntreprise) {
  // The key is put alone in a table and filtered: a valid key leaves one element and gives true,
  // an invalid one leaves none and gives false. Going through the filter lets an unknown key be
  // answered with false, where the conversion used by the setters would refuse it.
  return ClesEntreprisesValidesTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise)).size() == 1;
}
TKcSvcWTableauClesEntreprises TSvcWStages::ClesEntreprisesValidesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  // The last argument picks the side of the test that is returned: true keeps the valid keys,
  // false, in the next method, keeps the others. Both methods must keep using the same table for
  // their answers to complete each other.
  return FiltrerClesSelonValidite(*Base().XiEntreprise(), ATableau, true);
}
TKcSvcWTableauClesEntreprises TSvcWStages::ClesEntreprisesInvalidesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiEntreprise(), ATableau, false);
}

bool TSvcWStages::CleMaitreStageEstValide(TKcSvcWCleMaitreStage AMaitreStage) {
  // Same principle as for companies: one key goes into the filter, and a size of 1 means that it
  // was kept.
  return ClesMaitresStageValidesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage)).size() == 1;
}
TKcSvcWTableauClesMaitresStage TSvcWStages::ClesMaitresStageValidesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiMaitreDeStage(), ATableau, true);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::ClesMaitresStageInvalidesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiMaitreDeStage(), ATableau, false);
}

bool TSvcWStages::CleStageEstValide(TKcSvcWCleStage AStage) {
  // The size can only tell valid from invalid because exactly one key was given to the filter.
  return ClesStagesValidesTableauDeStages(TableauClesStagesDe(AStage)).size() == 1;
}
TKcSvcWTableauClesStages TSvcWStages::ClesStagesValidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiStage(), ATableau, true);
}
TKcSvcWTableauClesStages TSvcWStages::ClesStagesInvalidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiStage(), ATableau, false);
}

// --- counts and lists

uint32_t TSvcWStages::NombreEntreprises() { return static_cast<uint32_t>(Base().XiEntreprise()->GetNbArticles()); }
uint32_t TSvcWStages::NombreMaitresStage() {
  return static_cast<uint32_t>(Base().XiMaitreDeStage()->GetNbArticles());
}
uint32_t TSvcWStages::NombreStages() { return static_cast<uint32_t>(Base().XiStage()->GetNbArticles()); }

TKcSvcWTableauClesEntreprises TSvcWStages::ToutesLesEntreprises() {
  // No sort is applied: the order is the one in which the table gives its numbers. A caller that
  // needs a given order passes the result to one of the sort methods at the end.
  return TableauClesEntreprisesDeNumeros(Base().XiEntreprise()->GetNumerosArticles());
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TousLesMaitresStage() {
  return TableauClesMaitresStageDeNumeros(Base().XiMaitreDeStage()->GetNumerosArticles());
}
TKcSvcWTableauClesStages TSvcWStages::TousLesStages() {
  return TableauClesStagesDeNumeros(Base().XiStage()->GetNumerosArticles());
}

// --- creation and deletion

TKcSvcWCleEntreprise TSvcWStages::CreerEntreprise(const std::string& ARaisonSociale) {
  // The name is checked before Creer is entered, so outside its try block. A refused name
  // therefore keeps its precise message instead of being replaced by the general one about an
  // impossible creation.
  VerifierRaisonSociale(ARaisonSociale);
  // The service type cannot be deduced from the lambdas and is named explicitly. The lambdas
  // capture by reference, which holds because Creer calls them before it returns.
  return CleEntrepriseDeNumero(Creer<IServiceEntreprise>(
      Base(), [&](IServiceEntreprise& s, uint32_t& numero) { s.Creer(ARaisonSociale, numero); },
      [&] { return Format(rs::SupSvcWStages_RS_CreationEntrepriseImpossible_S(), {ARaisonSociale}); }));
}

void TSvcWStages::SupprimerEntreprise(TKcSvcWCleEntreprise AEntreprise) {
  // One deletion is a table deletion with a single key, so both follow the same path for refusals.
  SupprimerTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise));
}

void TSvcWStages::SupprimerTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) {
  // The whole table is converted before Supprimer is called. A key that the conversion refuses
  // therefore stops the call before a record has been deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesEntreprises(ATableau);
  Supprimer<IServiceEntreprise>(*Base().XiEntreprise(), numeros, CleEntreprise,
                                rs::SupSvcWStages_RS_UneEntrepriseNonSupprimable,
                                rs::SupSvcWStages_RS_DeuxEntreprisesNonSupprimables,
                                rs::SupSvcWStages_RS_TroisEntreprisesNonSupprimables);
}

TKcSvcWCleMaitreStage TSvcWStages::CreerMaitreStage(const std::string& ANom, const std::string& APrenom,
                                                    TKcSvcWCleEntreprise AEntreprise) {
  // The name is checked before the first name, so when both are wrong the caller gets the message
  // about the name. Both checks stay outside Creer to keep their own messages.
  VerifierNom(ANom, kLongueurMaxNomPersonne);
  VerifierPrenom(APrenom, kLongueurMaxPrenomPersonne);
  return CleMaitreStageDeNumero(Creer<IServiceMaitreDeStage>(
      Base(),
      [&](IServiceMaitreDeStage& s, uint32_t& numero) {
        // The company key is converted inside the lambda, so within the try block of Creer. An
        // unknown company therefore ends in the creation message below, which quotes the name, the
        // first name and the key, and not in the conversion's own error.
        s.Creer(ANom, APrenom, NumeroDeCleEntreprise(AEntreprise), numero);
      },
      [&] {
        // The key is quoted as received and not as a record number, so the message can still be
        // built when the key does not convert.
        return Format(rs::SupSvcWStages_RS_CreationMaitreStageImpossible_SSD(),
                      {ANom, APrenom, static_cast<uint32_t>(AEntreprise)});
      }));
}

void TSvcWStages::SupprimerMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  SupprimerTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage));
}

void TSvcWStages::SupprimerTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) {
  // Converted as a whole first, as for companies, so that a refused key leaves the supervisors
  // untouched.
  const TCardinalDynArray numeros = NumerosDeTableauClesMaitresStage(ATableau);
  Supprimer<IServiceMaitreDeStage>(*Base().XiMaitreDeStage(), numeros, CleMaitreStage,
                                   rs::SupSvcWStages_RS_UnMaitreStageNonSupprimable,
                                   rs::SupSvcWStages_RS_DeuxMaitresStageNonSupprimables,
                                   rs::SupSvcWStages_RS_TroisMaitresStageNonSupprimables);
}

TKcSvcWCleStage TSvcWStages::CreerStage(TKcSvcWCleEtudiant AEtudiant) {
  // The student key is converted in the creation lambda, so a refused key and a refused creation
  // give the same message, with the student key as received.
  return CleStageDeNumero(Creer<IServiceStage>(
      Base(), [&](IServiceStage& s, uint32_t& numero) { s.CreerStageEtudiant(NumeroDeCleEtudiant(AEtudiant), numero); },
      [&] { return Format(rs::SupSvcWStages_RS_CreationStageImpossible_D(), {static_cast<uint32_t>(AEtudiant)}); }));
}

TKcSvcWCleStage TSvcWStages::CreerStageAvecEntreprise(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise) {
  return CleStageDeNumero(Creer<IServiceStage>(
      Base(),
      [&](IServiceStage& s, uint32_t& numero) {
        // The company is converted in its own statement, so before the student. Whichever of the
        // two conversions fails, Creer replaces the error with the same message, which quotes both
        // keys.
        const uint32_t entreprise = NumeroDeCleEntreprise(AEntreprise);
        s.CreerStageEtudiantEntreprise(NumeroDeCleEtudiant(AEtudiant), entreprise, numero);
      },
      [&] {
        return Format(rs::SupSvcWStages_RS_CreationStageEntrepriseImpossible_DD(),
                      {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(AEntreprise)});
      }));
}

void TSvcWStages::SupprimerStage(TKcSvcWCleStage AStage) { SupprimerTableauDeStages(TableauClesStagesDe(AStage)); }

void TSvcWStages::SupprimerTableauDeStages(const TKcSvcWTableauClesStages& ATableau) {
  // As in the two other table deletions, the keys are converted before the first record is
  // deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesStages(ATableau);
  Supprimer<IServiceStage>(*Base().XiStage(), numeros, CleStage, rs::SupSvcWStages_RS_UnStageNonSupprimable,
                           rs::SupSvcWStages_RS_DeuxStagesNonSupprimables,
                           rs::SupSvcWStages_RS_TroisStagesNonSupprimables);
}

// --- lookups

TKcSvcWTableauClesEntreprises TSvcWStages::AccederEntreprisesParRaisonSociale(const std::string& ARaisonSociale) {
  // The check of the creation also applies to the search: a name that could not have been stored
  // through this service gets the check's message rather than "not found".
  VerifierRaisonSociale(ARaisonSociale);
  // The braces give the fields that are not set below their default values, so the search record
  // holds nothing indeterminate.
  TypeEntreprise cle{};
  cle.Nom = ARaisonSociale;
  // The search gives a list because several companies may carry the same name; the caller receives
  // one key for each number found.
  const std::vector<uint32_t> trouves = Base().XiEntreprise()->FIndexNom->ListeNumeros(cle);
  // No match is reported as an exception, so the table returned below is never empty.
  if (trouves.empty()) throw Exception(Format(rs::SupSvcWStages_RS_EntrepriseIntrouvable_S(), {ARaisonSociale}));
  return TableauClesEntreprisesDeNumeros(trouves);
}

TKcSvcWCleMaitreStage TSvcWStages::AccederMaitreStageParNomPrenomEtEntreprise(const std::string& ANom,
                                                                             const std::string& APrenom,
                                                                             TKcSvcWCleEntreprise AEntreprise) {
  VerifierNom(ANom, kLongueurMaxNomPersonne);
  VerifierPrenom(APrenom, kLongueurMaxPrenomPersonne);
  TypeMaitreDeStage cle{};
  cle.Nom = ANom;
  cle.Prenoms = APrenom;
  // There is no try block here, so an unknown company key gives the conversion's own error. This
  // differs from the creation of a supervisor, where the same mistake is covered by the creation
  // message.
  cle.NumeroEntreprise = NumeroDeCleEntreprise(AEntreprise);
  const uint32_t n = Base().XiMaitreDeStage()->FIndexNomPrenomsEntreprise->ChercherNumero(cle);
  // Number 0 means that no record matched; it is also the number Creer treats as invalid, so it
  // can never be confused with a supervisor.
  if (n == 0)
    throw Exception(Format(rs::SupSvcWStages_RS_MaitreStageIntrouvable_SSD(),
                           {ANom, APrenom, static_cast<uint32_t>(AEntreprise)}));
  return CleMaitreStageDeNumero(n);
}

// A company or supervisor key 0 stands for none.
TKcSvcWCleStage TSvcWStages::AccederStageParEtudiantEntrepriseEtMaitreStage(TKcSvcWCleEtudiant AEtudiant,
                                                                           TKcSvcWCleEntreprise AEntreprise,
                                                                           TKcSvcWCleMaitreStage AMaitreStage) {
  TypeStage cle{};
  // The student has no "none" case: its key goes straight to the conversion, which is not true of
  // the two keys that follow.
  cle.NumeroEtudiant = NumeroDeCleEtudiant(AEtudiant);
  // A key 0 must go round the conversion, which refuses it. The 0 is then searched as the value of
  // the field, not as a wildcard. For example, a student with company key 0 and supervisor key 0
  // gives a search record where only the student number is set, the one of an internship with
  // neither company nor supervisor.
  cle.NumeroEntreprise = static_cast<uint32_t>(AEntreprise) == 0 ? 0 : NumeroDeCleEntreprise(AEntreprise);
  cle.NumeroMaitreDeStage = static_cast<uint32_t>(AMaitreStage) == 0 ? 0 : NumeroDeCleMaitreStage(AMaitreStage);
  const uint32_t n = Base().XiStage()->FIndexEtudiantEntrepriseMaitre->ChercherNumero(cle);
  // The message repeats the three keys as received, including a 0 that stands for none.
  if (n == 0)
    throw Exception(Format(rs::SupSvcWStages_RS_StageIntrouvable_DDD(),
                           {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(AEntreprise),
                            static_cast<uint32_t>(AMaitreStage)}));
  return CleStageDeNumero(n);
}

// --- fields of companies and supervisors

namespace {

namespace TEnt = TraitementsKC_Entreprise;
namespace TMaitre = TraitementsKC_MaitreDeStage;

// Applies to each of the four address lines separately, not to the address as a whole.
constexpr int32_t kLongueurMaxAdresseEntreprise = 32;
constexpr int32_t kLongueurMaxCodePostalEntreprise = 8;
// Holds for every distribution country except ITALIE, which takes the next constant; VerifierAPE
// chooses between them.
constexpr int32_t kLongueurMaxAPE = 5;
constexpr int32_t kLongueurMaxAPEItalie = 11;
constexpr int32_t kLongueurMaxLibelleReference = 30;  // cities, countries, provinces, activities, functions

// A text field of a record of T: where it is, its check, the treatment that
// changes it and the message of a refused change.
template <class T>
struct TypeChampTexteStages {
  // Gives a modifiable reference into the record passed to it. The type is a plain function
  // pointer, so the lambda given must not capture anything. The shared code uses the reference to
  // read or compare only.
  std::string& (*Champ)(T&);
  // Refuses a value by an exception, as it returns nothing. The setter calls it before comparing
  // with the stored text.
  void (*Verifier)(const std::string&);
  // Takes the record number, not the service key, and the new text. Its result is handed on by
  // ModifierChampStages as the outcome of the change.
  bool (*Modifier)(uint32_t, const std::string&);
  // A function rather than a text: the descriptors are constants initialised with the program,
  // while the message is fetched when a setter runs.
  std::string (*MessageEchec)();
};
using TypeChampEntreprise = TypeChampTexteStages<TypeEntreprise>;
using TypeChampMaitre = TypeChampTexteStages<TypeMaitreDeStage>;

// The two message functions and the limit are template parameters so that each instantiation has
// the one-argument signature that `Verifier` requires. A lambda with captures could not be stored
// there.
template <std::string (*Espace)(), std::string (*Longueur)(), int32_t Maximum>
void VerifierSansEspace(const std::string& texte) {
  VerifierSansEspaceEtLongueurMax(texte, Espace(), Longueur(), Maximum);
}
// These two bind the limits for names of persons, so the same descriptor check serves company
// representatives and supervisors. The limits are those of the creation of a supervisor.
void VerifierNomPersonne(const std::string& nom) { VerifierNom(nom, kLongueurMaxNomPersonne); }
void VerifierPrenomPersonne(const std::string& prenom) { VerifierPrenom(prenom, kLongueurMaxPrenomPersonne); }
// The APE's limit follows the distribution country, read at each call.
void VerifierAPE(const std::string& ape) {
  // A code of length 8, for instance, is too long under the usual limit of 5 but fits the limit of
  // 11 used for ITALIE. Reading the country here, and not in a constant, keeps the choice in step
  // with the setting.
  VerifierLongueurMax(ape, rs::SupSvcWStages_RS_APETropLong_D(),
                      PaysDistribution() == TypePaysDistribution::ITALIE ? kLongueurMaxAPEItalie : kLongueurMaxAPE);
}
// Names one instantiation of the check, shared by the four address descriptors, which therefore
// report a line that is too long with the same message.
constexpr auto VerifierAdresseEntreprise =
    VerifierLongueur<rs::SupSvcW_RS_AdresseTropLong_D, kLongueurMaxAdresseEntreprise>;
// Fixed lines, mobiles and faxes of companies, representatives and supervisors share this check,
// and so the same limit and message.
constexpr auto VerifierTelephoneStages = VerifierLongueur<rs::SupSvcW_RS_TelephoneTropLong_D, kLongueurMaxTelephone>;

// Builds a lambda without captures, which converts to the function pointer of `Champ`. EXPR may be
// a path through nested members, such as `Adresse.Adresse1`, which a single pointer to member
// could not express. The macro is undefined after the last descriptor.
#define KC_CHAMP(TYPE, EXPR) [](TYPE& r) -> std::string& { return r.EXPR; }
// The initialisers are positional: field, check, treatment, message. The treatments share one
// signature, and so do the messages, so an exchange between two fields still compiles. When a
// descriptor is added or changed, the field and the treatment must be matched by hand.
const TypeChampEntreprise kRaisonSociale{KC_CHAMP(TypeEntreprise, Nom), VerifierRaisonSociale, TEnt::ModifierNom,
                                         rs::SupSvcWStages_RS_EchecModificationRaisonSociale_D};
const TypeChampEntreprise kAdresse1Entreprise{KC_CHAMP(TypeEntreprise, Adresse.Adresse1), VerifierAdresseEntreprise,
                                              TEnt::ModifierAdresse1, rs::SupSvcWStages_RS_EchecModificationAdresse1_D};
const TypeChampEntreprise kAdresse2Entreprise{KC_CHAMP(TypeEntreprise, Adresse.Adresse2), VerifierAdresseEntreprise,
                                              TEnt::ModifierAdresse2, rs::SupSvcWStages_RS_EchecModificationAdresse2_D};
const TypeChampEntreprise kAdresse3Entreprise{KC_CHAMP(TypeEntreprise, Adresse.Adresse3), VerifierAdresseEntreprise,
                                              TEnt::ModifierAdresse3, rs::SupSvcWStages_RS_EchecModificationAdresse3_D};
const TypeChampEntreprise kAdresse4Entreprise{KC_CHAMP(TypeEntreprise, Adresse.Adresse4), VerifierAdresseEntreprise,
                                              TEnt::ModifierAdresse4, rs::SupSvcWStages_RS_EchecModificationAdresse4_D};
const TypeChampEntreprise kCodePostalEntreprise{
    KC_CHAMP(TypeEntreprise, Adresse.CodePostal),
    VerifierLongueur<rs::SupSvcWStages_RS_CodePostalTropLong_D, kLongueurMaxCodePostalEntreprise>,
    TEnt::ModifierCodePostal, rs::SupSvcWStages_RS_EchecModificationCodePostal_D};
const TypeChampEntreprise kTelephoneFixeEntreprise{KC_CHAMP(TypeEntreprise, TelephoneFixe), VerifierTelephoneStages,
                                                   TEnt::ModifierTelephoneFixe,
                                                   rs::SupSvcWStages_RS_EchecModificationTelephoneFixe_D};
// A mobile number is stored in two fields, the number and its prefix. Each has its own descriptor
// and treatment, so each is checked, compared and changed separately.
const TypeChampEntreprise kTelephonePortableEntreprise{KC_CHAMP(TypeEntreprise, TelephonePortable.Numero),
                                                       VerifierTelephoneStages, TEnt::ModifierTelephonePortableNumero,
                                                       rs::SupSvcWStages_RS_EchecModificationTelephonePortable_D};
// This descriptor is not used with the macro for plain text fields further down, because the
// readers of a prefix replace an empty text with a default.
const TypeChampEntreprise kIndicatifEntreprise{
    KC_CHAMP(TypeEntreprise, TelephonePortable.Indicatif),
    VerifierLongueur<rs::SupSvcWStages_RS_IndicatifTropLong_D, kLongueurMaxIndicatif>,
    TEnt::ModifierTelephonePortableIndicatif, rs::SupSvcWStages_RS_EchecModificationIndicatif_D};
const TypeChampEntreprise kFaxEntreprise{KC_CHAMP(TypeEntreprise, Fax), VerifierTelephoneStages, TEnt::ModifierFax,
                                         rs::SupSvcWStages_RS_EchecModificationFax_D};
// The only company field whose limit is not fixed at compile time: VerifierAPE looks at the
// distribution country each time.
const TypeChampEntreprise kAPEEntreprise{KC_CHAMP(TypeEntreprise, APE), VerifierAPE, TEnt::ModifierAPE,
                                         rs::SupSvcWStages_RS_EchecModificationAPE_D};
// The representative is not a record of its own but a part of the company record. These fields are
// therefore reached with a company key and changed by treatments of the company.
const TypeChampEntreprise kNomResponsable{KC_CHAMP(TypeEntreprise, Responsable.Nom), VerifierNomPersonne,
                                          TEnt::ModifierNomResponsable,
                                          rs::SupSvcWStages_RS_EchecModificationNomResponsable_D};
const TypeChampEntreprise kPrenomResponsable{KC_CHAMP(TypeEntreprise, Responsable.Prenoms), VerifierPrenomPersonne,
                                             TEnt::ModifierPrenomsResponsable,
                                             rs::SupSvcWStages_RS_EchecModificationPrenomResponsable_D};
// An e-mail goes through a check for spaces as well as one for length, with messages that name the
// representative. The supervisor's descriptor uses the same limit with other messages.
const TypeChampEntreprise kEMailResponsable{
    KC_CHAMP(TypeEntreprise, Responsable.Email),
    VerifierSansEspace<rs::SupSvcWStages_RS_EMailResponsableAvecEspaces,
                       rs::SupSvcWStages_RS_EMailResponsableTropLong_D, kLongueurMaxEMail>,
    TEnt::ModifierEmailResponsable, rs::SupSvcWStages_RS_EchecModificationEMailResponsable_D};
const TypeChampEntreprise kTelephoneFixeResponsable{KC_CHAMP(TypeEntreprise, Responsable.TelephoneFixe),
                                                    VerifierTelephoneStages, TEnt::ModifierTelephoneFixeResponsable,
                                                    rs::SupSvcWStages_RS_EchecModificationTelephoneFixeResponsable_D};
const TypeChampEntreprise kTelephonePortableResponsable{
    KC_CHAMP(TypeEntreprise, Responsable.TelephonePortable.Numero), VerifierTelephoneStages,
    TEnt::ModifierTelephonePortableNumeroResponsable,
    rs::SupSvcWStages_RS_EchecModificationTelephonePortableResponsable_D};
// Like the company's own prefix, it is read through the methods that put the default in place of
// an empty text.
const TypeChampEntreprise kIndicatifResponsable{
    KC_CHAMP(TypeEntreprise, Responsable.TelephonePortable.Indicatif),
    VerifierLongueur<rs::SupSvcWStages_RS_IndicatifResponsableTropLong_D, kLongueurMaxIndicatif>,
    TEnt::ModifierTelephonePortableIndicatifResponsable, rs::SupSvcWStages_RS_EchecModificationIndicatifResponsable_D};
const TypeChampEntreprise kFaxResponsable{KC_CHAMP(TypeEntreprise, Responsable.Fax), VerifierTelephoneStages,
                                          TEnt::ModifierFaxResponsable,
                                          rs::SupSvcWStages_RS_EchecModificationFaxResponsable_D};

// The supervisor's descriptors reuse the checks of the company side with the treatments of
// TMaitre. Their different descriptor type prevents one from being passed to a company setter.
const TypeChampMaitre kNomMaitre{KC_CHAMP(TypeMaitreDeStage, Nom), VerifierNomPersonne, TMaitre::ModifierNom,
                                 rs::SupSvcWStages_RS_EchecModificationNomMaitreStage_D};
const TypeChampMaitre kPrenomMaitre{KC_CHAMP(TypeMaitreDeStage, Prenoms), VerifierPrenomPersonne,
                                    TMaitre::ModifierPrenoms,
                                    rs::SupSvcWStages_RS_EchecModificationPrenomMaitreStage_D};
const TypeChampMaitre kEMailMaitre{
    KC_CHAMP(TypeMaitreDeStage, Email),
    VerifierSansEspace<rs::SupSvcWStages_RS_EMailMaitreStageAvecEspaces,
                       rs::SupSvcWStages_RS_EMailMaitreStageTropLong_D, kLongueurMaxEMail>,
    TMaitre::ModifierEmail, rs::SupSvcWStages_RS_EchecModificationEMailMaitreStage_D};
const TypeChampMaitre kTelephoneFixeMaitre{KC_CHAMP(TypeMaitreDeStage, TelephoneFixe), VerifierTelephoneStages,
                                           TMaitre::ModifierTelephoneFixe,
                                           rs::SupSvcWStages_RS_EchecModificationTelephoneFixeMaitreStage_D};
const TypeChampMaitre kTelephonePortableMaitre{KC_CHAMP(TypeMaitreDeStage, TelephonePortable.Numero),
                                               VerifierTelephoneStages, TMaitre::ModifierTelephonePortableNumero,
                                               rs::SupSvcWStages_RS_EchecModificationTelephonePortableMaitreStage_D};
// Kept apart from the plain text fields for the same reason as the company prefixes: its readers
// supply a default.
const TypeChampMaitre kIndicatifMaitre{
    KC_CHAMP(TypeMaitreDeStage, TelephonePortable.Indicatif),
    VerifierLongueur<rs::SupSvcWStages_RS_IndicatifMaitreStageTropLong_D, kLongueurMaxIndicatif>,
    TMaitre::ModifierTelephonePortableIndicatif, rs::SupSvcWStages_RS_EchecModificationIndicatifMaitreStage_D};
const TypeChampMaitre kFaxMaitre{KC_CHAMP(TypeMaitreDeStage, Fax), VerifierTelephoneStages, TMaitre::ModifierFax,
                                 rs::SupSvcWStages_RS_EchecModificationFaxMaitreStage_D};
#undef KC_CHAMP

// The record behind a number the key conversion gave: the key index holds
// live records only, so the conversion already checked that it exists.
template <class T>
const T& Article(TXiClientServeur<T>& table, uint32_t n) {
  // The pointer is used without a test, so `n` must come from a key conversion, or be checked
  // again if a change may have run since. ModifierReferenceStages shows the second case. The
  // reference points to the table's data, so it should not be held across a change.
  return *table.Donnees(n);
}
// These two give the tables as the common template type, which the shared functions take whatever
// the entity.
TXiClientServeur<TypeEntreprise>& Entreprises(TBaseXiKC& b) { return *b.XiEntreprise(); }
TXiClientServeur<TypeMaitreDeStage>& Maitres(TBaseXiKC& b) { return *b.XiMaitreDeStage(); }

// The conversions of one entity's keys, for the shared code below.
struct TypeCleEntreprise {
  using Article = TypeEntreprise;
  using Cle = TKcSvcWCleEntreprise;
  using Tableau = TKcSvcWTableauClesEntreprises;
  // The first step of the shared setters: an unknown key is refused here, before the value is
  // looked at.
  static uint32_t Numero(Cle c) { return NumeroDeCleEntreprise(c); }
  static TCardinalDynArray Numeros(const Tableau& t) { return NumerosDeTableauClesEntreprises(t); }
  static TXiClientServeur<Article>& Table(TBaseXiKC& b) { return Entreprises(b); }
};
// Must offer the same member names as TypeCleEntreprise, since the templates below use either one
// as K. A member added to one for the shared code is needed in the other too.
struct TypeCleMaitre {
  using Article = TypeMaitreDeStage;
  using Cle = TKcSvcWCleMaitreStage;
  using Tableau = TKcSvcWTableauClesMaitresStage;
  static uint32_t Numero(Cle c) { return NumeroDeCleMaitreStage(c); }
  static TCardinalDynArray Numeros(const Tableau& t) { return NumerosDeTableauClesMaitresStage(t); }
  static TXiClientServeur<Article>& Table(TBaseXiKC& b) { return Maitres(b); }
};

// One text per key, in order; every key is converted first.
template <class K, class F>
TKcSvcWTableauChaines LireTextesStages(TBaseXiKC& base, const typename K::Tableau& cles, F&& lire) {
  // `K::Article` is the record type, while the unqualified `Article` called in the lambda is the
  // function that fetches a record.
  TXiClientServeur<typename K::Article>& table = K::Table(base);
  // K::Numeros converts the complete table before the first text is read, so one refused key fails
  // the call without a partial answer. Repeated keys are answered each time: keys a, b, a give
  // three texts, the first and the last being equal. The one-key readers rely on this when they
  // take element 0.
  return ValeursDeNumeros<std::string>(K::Numeros(cles),
                                       [&](uint32_t n) -> std::string { return lire(Article(table, n)); });
}

template <class K>
TKcSvcWTableauChaines LireChampStages(TBaseXiKC& base, const TypeChampTexteStages<typename K::Article>& champ,
                                      const typename K::Tableau& cles) {
  // The lambda's deduced return type drops the reference, so the caller gets a copy of the text
  // and not a link into the record.
  return LireTextesStages<K>(base, cles, [&](const typename K::Article& a) {
    return champ.Champ(const_cast<typename K::Article&>(a));  // read only
  });
}

// The prefix readers: the base's default SMS prefix in place of an empty one.
TKcSvcWTableauChaines AvecIndicatifParDefaut(TBaseXiKC& base, TKcSvcWTableauChaines indicatifs) {
  // The default is fetched at the first empty prefix, so a table without one never reads the
  // setting. For example, "33", "", "" with a default of "41" becomes "33", "41", "41": the second
  // element triggers the reading and the third reuses it. If the default is itself empty, the
  // elements stay empty.
  std::string defaut;
  for (std::string& indicatif : indicatifs)
    if (indicatif.empty()) {
      if (defaut.empty()) defaut = base.ParametresConfiguration()->GetIndicatifSMSDefaut();
      indicatif = defaut;
    }
  // The table was received by value, so only the answer is completed; the stored prefixes remain
  // as they are.
  return indicatifs;
}

// A text setter: key, check, nothing when equal, else the treatment.
template <class K>
void ModifierChampStages(TBaseXiKC& base, const TypeChampTexteStages<typename K::Article>& champ, typename K::Cle cle,
                         const std::string& valeur) {
  // The key is converted before the value is checked, so when both are wrong the caller learns
  // about the key.
  const uint32_t n = K::Numero(cle);
  champ.Verifier(valeur);
  // A copy of the record and not a reference. `Champ` needs a modifiable record, and the old text
  // being compared stays unchanged even while the treatment works on the table.
  typename K::Article a = Article(K::Table(base), n);
  // Two identifiers are in play: the key `cle`, which the caller knows, for the message, and the
  // record number `n` for the treatment. The lambda runs only when the two texts differ.
  ModifierSiDifferent(champ.Champ(a), valeur, static_cast<uint32_t>(cle), champ.MessageEchec(),
                      [&] { return champ.Modifier(n, valeur); });
}

// A reference setter: key, then `entree()` (checks the name, finds or
// creates the entry), nothing when the field holds it, else `modifier`.
template <class K, class F>
void ModifierReferenceStages(TBaseXiKC& base, typename K::Cle cle, uint32_t (*champ)(const typename K::Article&),
                             F&& entree, bool (*modifier)(uint32_t, uint32_t), std::string_view messageEchec) {
  // Must come before `entree()`, which may create an entry in a reference list. With the order
  // reversed, a call with an unknown key could add an entry before being refused.
  const uint32_t n = K::Numero(cle);
  // Number 0 is a possible result and stands for no entry: an empty city, country or province
  // gives it, which clears the field.
  const uint32_t numero = entree();
  K::Table(base).VerifierArticleExiste(n);  // entree() may have run a change
  // The record is fetched here, after `entree()`, and not kept from before it. What is compared
  // are entry numbers, so giving a name that leads to the entry already held changes nothing.
  ModifierSiDifferent(champ(Article(K::Table(base), n)), numero, static_cast<uint32_t>(cle), messageEchec,
                      [&] { return modifier(n, numero); });
}

// The owner's setter, as for rooms: only an administrator of the current
// data server; the user copy named must exist.
template <class K>
void ModifierProprietaireStages(TBaseXiKC& base, typename K::Cle cle, const std::string& nom, const std::string& prenom,
                                bool (*modifier)(uint32_t, uint32_t), std::string_view messageNonAdmin,
                                std::string_view messageEchec) {
  const uint32_t n = K::Numero(cle);
  // The right is tested before the user is looked up, so a caller who is not an administrator gets
  // the same refusal whether or not the named user exists.
  if (!UtilisateurAdministreServeurCourant()) RejeterOperation(std::string(messageNonAdmin));
  // From here on the owner is a number, the one stored in the record. The names serve only to find
  // it, so the comparison below is between numbers.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(nom, prenom);
  ModifierSiDifferent(Article(K::Table(base), n).Proprietaire, copie, static_cast<uint32_t>(cle), messageEchec,
                      [&] { return modifier(n, copie); });
}

// The owner's name; "" when none or when it names no user copy.
template <class K>
TKcSvcWTableauChaines LireProprietaires(TBaseXiKC& base, const typename K::Tableau& cles) {
  return LireTextesStages<K>(base, cles, [](const typename K::Article& a) { return NomProprietaire(a.Proprietaire); });
}

// The entries of reference lists, found by name or created.
uint32_t EntreeVille(TBaseXiKC& base, const std::string& ville) {
  // An empty name means no city: the answer is 0, and the list is neither searched nor extended.
  if (ville.empty()) return 0;
  // The length is checked before the list is touched, so a name that is too long can never become
  // a new entry.
  VerifierLongueurMax(ville, rs::SupSvcWStages_RS_VilleTropLong_D(), kLongueurMaxLibelleReference);
  TXiLieu& lieux = *base.XiLieu();
  // The index serves to search the name and the member pointer tells which text of an entry to
  // compare. The lambda is for a name that was not found: it creates the entry and returns its
  // number through `cree`.
  return EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, ville,
                                     rs::SupSvcWParents_RS_CreationVilleImpossible_S(),
                                     [&](IServiceLieu& s, uint32_t& cree) { s.Creer(ville, 0, cree); });
}
uint32_t EntreePays(TBaseXiKC& base, const std::string& nom) {
  // As for a city, the empty name clears the field and does not create a country.
  if (nom.empty()) return 0;
  VerifierLongueurMax(nom, rs::SupSvcWParents_RS_PaysTropLong_D(), kLongueurMaxLibelleReference);
  TXiPays& pays = *base.XiPays();
  return EntreeDeListe<IServicePays>(base, pays, *pays.FIndexNom, &TypePays::Nom, nom,
                                     rs::SupSvcWParents_RS_CreationPaysImpossible_S(),
                                     [&](IServicePays& s, uint32_t& cree) { s.Creer(nom, nom, "", cree); });
}
uint32_t EntreeProvince(TBaseXiKC& base, const std::string& nom) {
  // Same rule as for the city and the country: empty gives 0 before the check and the search.
  if (nom.empty()) return 0;
  VerifierLongueurMax(nom, rs::SupSvcWParents_RS_ProvinceTropLong_D(), kLongueurMaxLibelleReference);
  TXiProvince& provinces = *base.XiProvince();
  return EntreeDeListe<IServiceProvince>(base, provinces, *provinces.FIndexNom, &TypeProvince::Nom, nom,
                                         rs::SupSvcWParents_RS_CreationProvinceImpossible_S(),
                                         [&](IServiceProvince& s, uint32_t& cree) { s.Creer(nom, cree); });
}
uint32_t EntreeActivite(TBaseXiKC& base, const std::string& nom) {
  // There is no shortcut to 0 for an empty name here, unlike the city, the country and the
  // province: it is submitted to the check like other texts. The same holds for civilities and
  // functions below.
  VerifierSansEspaceEtLongueurMax(nom, rs::SupSvcWStages_RS_ActiviteAvecEspaces(),
                                  rs::SupSvcWStages_RS_ActiviteTropLong_D(), kLongueurMaxLibelleReference);
  TXiActiviteEntreprise& activites = *base.XiActiviteEntreprise();
  return EntreeDeListe<IServiceActiviteEntreprise>(
      base, activites, *activites.FIndexNom, &TypeActiviteEntreprise::Nom, nom,
      rs::SupSvcWStages_RS_CreationActiviteImpossible_S(),
      [&](IServiceActiviteEntreprise& s, uint32_t& cree) { s.Ajouter(nom, cree); });
}
// Civilities and functions are shared by supervisors and representatives;
// each side has its own check messages.
uint32_t EntreeCivilite(TBaseXiKC& base, const std::string& nom, std::string_view espace, std::string_view longueur) {
  // The check's messages come from the caller, so each side names its own field, while the limit,
  // the list and the creation message are common.
  VerifierSansEspaceEtLongueurMax(nom, espace, longueur, kLongueurMaxCivilite);
  TXiCivilite& civilites = *base.XiCivilite();
  return EntreeDeListe<IServiceCivilite>(base, civilites, *civilites.FIndexNom, &TypeCivilite::Nom, nom,
                                         rs::SvcWPersonnes_RS_CreationCiviliteImpossible_S(),
                                         [&](IServiceCivilite& s, uint32_t& cree) { s.Creer(nom, cree); });
}
uint32_t EntreeFonction(TBaseXiKC& base, const std::string& nom, std::string_view espace, std::string_view longueur,
                        std::string_view messageCreation) {
  // Here the creation message is a parameter too, unlike for civilities, because representatives
  // and supervisors report a function that could not be created with different texts.
  VerifierSansEspaceEtLongueurMax(nom, espace, longueur, kLongueurMaxLibelleReference);
  TXiFonctionDansEntreprise& fonctions = *base.XiFonctionDansEntreprise();
  return EntreeDeListe<IServiceFonctionDansEntreprise>(
      base, fonctions, *fonctions.FIndexNom, &TypeFonctionDansEntreprise::Nom, nom, messageCreation,
      [&](IServiceFonctionDansEntreprise& s, uint32_t& cree) { s.Ajouter(nom, cree); });
}

// The name of an entry of an activity or function list; "" for none.
template <class T>
std::string NomEntree(const TXiClientServeur<T>& liste, uint32_t numero) {
  // Number 0 is not looked up at all, and a number without data gives a null pointer, which is
  // tested. Both cases answer "". A number held in a record's field has not been checked by a key
  // conversion, which is why Article would not do here.
  const T* t = numero == 0 ? nullptr : liste.Donnees(numero);
  return t ? t->Nom : std::string();
}

}  // namespace

// Company text fields.
#define KC_TEXTE_ENTREPRISE(LIRE, MODIFIER, TABLEAU, CHAMP)                                   \
  std::string TSvcWStages::LIRE(TKcSvcWCleEntreprise AEntreprise) {                           \
    return TABLEAU(TableauClesEntreprisesDe(AEntreprise))[0];                                 \
  }                                                                                           \
  void TSvcWStages::MODIFIER(TKcSvcWCleEntreprise AEntreprise, const std::string& AValeur) {  \
    ModifierChampStages<TypeCleEntreprise>(Base(), CHAMP, AEntreprise, AValeur);              \
  }                                                                                           \
  TKcSvcWTableauChaines TSvcWStages::TABLEAU(const TKcSvcWTableauClesEntreprises& ATableau) { \
    return LireChampStages<TypeCleEntreprise>(Base(), CHAMP, ATableau);                       \
  }
// Each use defines three methods: the reader for one company, the setter and the reader for a
// table. The first calls the third with one key and takes element 0, which exists because a text
// is given for each key. The compiler checks that the descriptor is one for companies, but not
// that it is the field the method names announce.
KC_TEXTE_ENTREPRISE(RaisonSocialeEntreprise, ModifierRaisonSocialeEntreprise, RaisonsSocialesTableauDEntreprises,
                    kRaisonSociale)
KC_TEXTE_ENTREPRISE(Adresse1Entreprise, ModifierAdresse1Entreprise, Adresses1TableauDEntreprises, kAdresse1Entreprise)
KC_TEXTE_ENTREPRISE(Adresse2Entreprise, ModifierAdresse2Entreprise, Adresses2TableauDEntreprises, kAdresse2Entreprise)
KC_TEXTE_ENTREPRISE(Adresse3Entreprise, ModifierAdresse3Entreprise, Adresses3TableauDEntreprises, kAdresse3Entreprise)
KC_TEXTE_ENTREPRISE(Adresse4Entreprise, ModifierAdresse4Entreprise, Adresses4TableauDEntreprises, kAdresse4Entreprise)
KC_TEXTE_ENTREPRISE(CodePostalEntreprise, ModifierCodePostalEntreprise, CodesPostauxTableauDEntreprises,
                    kCodePostalEntreprise)
KC_TEXTE_ENTREPRISE(TelephoneFixeEntreprise, ModifierTelephoneFixeEntreprise, TelephonesFixesTableauDEntreprises,
                    kTelephoneFixeEntreprise)
KC_TEXTE_ENTREPRISE(TelephonePortableEntreprise, ModifierTelephonePortableEntreprise,
                    TelephonesPortablesTableauDEntreprises, kTelephonePortableEntreprise)
KC_TEXTE_ENTREPRISE(FaxEntreprise, ModifierFaxEntreprise, FaxTableauDEntreprises, kFaxEntreprise)
KC_TEXTE_ENTREPRISE(APEEntreprise, ModifierAPEEntreprise, APETableauDEntreprises, kAPEEntreprise)
KC_TEXTE_ENTREPRISE(NomResponsableEntreprise, ModifierNomResponsableEntreprise, NomsResponsablesTableauDEntreprises,
                    kNomResponsable)
KC_TEXTE_ENTREPRISE(PrenomResponsableEntreprise, ModifierPrenomResponsableEntreprise,
                    PrenomsResponsablesTableauDEntreprises, kPrenomResponsable)
KC_TEXTE_ENTREPRISE(EMailResponsableEntreprise, ModifierEMailResponsableEntreprise,
                    EMailsResponsablesTableauDEntreprises, kEMailResponsable)
KC_TEXTE_ENTREPRISE(TelephoneFixeResponsableEntreprise, ModifierTelephoneFixeResponsableEntreprise,
                    TelephonesFixesResponsablesTableauDEntreprises, kTelephoneFixeResponsable)
KC_TEXTE_ENTREPRISE(TelephonePortableResponsableEntreprise, ModifierTelephonePortableResponsableEntreprise,
                    TelephonesPortablesResponsablesTableauDEntreprises, kTelephonePortableResponsable)
KC_TEXTE_ENTREPRISE(FaxResponsableEntreprise, ModifierFaxResponsableEntreprise, FaxResponsablesTableauDEntreprises,
                    kFaxResponsable)
#undef KC_TEXTE_ENTREPRISE

// The prefixes: the setter compares with the stored text, the readers answer
// the default SMS prefix for an empty one.
std::string TSvcWStages::IndicatifTelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise) {
  // Goes through the table version, so the default prefix applies to a single reading as well.
  return IndicatifsTelephonesPortablesTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise))[0];
}
void TSvcWStages::ModifierIndicatifTelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise,
                                                               const std::string& AIndicatif) {
  // The comparison is with the stored text and not with what the reader shows. If the stored
  // prefix is empty and the default is "41", the reader answers "41", yet setting "41" is a real
  // change and stores it. Setting an empty text on that company changes nothing.
  ModifierChampStages<TypeCleEntreprise>(Base(), kIndicatifEntreprise, AEntreprise, AIndicatif);
}
TKcSvcWTableauChaines TSvcWStages::IndicatifsTelephonesPortablesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  // The base is resolved once and used for both steps, so the texts and the default come from the
  // same one.
  TBaseXiKC& base = Base();
  return AvecIndicatifParDefaut(base, LireChampStages<TypeCleEntreprise>(base, kIndicatifEntreprise, ATableau));
}
std::string TSvcWStages::IndicatifTelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) {
  return IndicatifsTelephonesPortablesResponsablesTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise))[0];
}
void TSvcWStages::ModifierIndicatifTelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise,
                                                                          const std::string& AIndicatif) {
  // As with the company's own prefix, an empty text is a value that can be stored; it makes the
  // readers answer the default.
  ModifierChampStages<TypeCleEntreprise>(Base(), kIndicatifResponsable, AEntreprise, AIndicatif);
}
TKcSvcWTableauChaines TSvcWStages::IndicatifsTelephonesPortablesResponsablesTableauDEntreprises(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  TBaseXiKC& base = Base();
  return AvecIndicatifParDefaut(base, LireChampStages<TypeCleEntreprise>(base, kIndicatifResponsable, ATableau));
}

// Company fields held as entries of reference lists, given by name.
#define KC_REFERENCE_ENTREPRISE(LIRE, MODIFIER, TABLEAU, CHAMP, NOM, ENTREE, TRAITEMENT, ECHEC)                 \
  std::string TSvcWStages::LIRE(TKcSvcWCleEntreprise AEntreprise) {                                             \
    return TABLEAU(TableauClesEntreprisesDe(AEntreprise))[0];                                                   \
  }                                                                                                             \
  void TSvcWStages::MODIFIER(TKcSvcWCleEntreprise AEntreprise, const std::string& AValeur) {                    \
    TBaseXiKC& base = Base();                                                                                   \
    ModifierReferenceStages<TypeCleEntreprise>(                                                                 \
        base, AEntreprise, [](const TypeEntreprise& e) { return e.CHAMP; }, [&] { return ENTREE; }, TRAITEMENT, \
        ECHEC());                                                                                               \
  }                                                                                                             \
  TKcSvcWTableauChaines TSvcWStages::TABLEAU(const TKcSvcWTableauClesEntreprises& ATableau) {                   \
    TBaseXiKC& b = Base();                                                                                      \
    return LireTextesStages<TypeCleEntreprise>(b, ATableau, [&](const TypeEntreprise& e) { return NOM; });      \
  }
// NOM and ENTREE are pasted as expressions into the methods, so they depend on names chosen in the
// macro: `b` and `e` for the reader, `base` and `AValeur` for the setter. Renaming one there
// breaks these uses. ENTREE ends up inside a lambda, so it is evaluated only after the company key
// has been converted. CHAMP, the field compared by the setter, must be the one that NOM reads and
// that the treatment changes.
KC_REFERENCE_ENTREPRISE(VilleEntreprise, ModifierVilleEntreprise, VillesTableauDEntreprises, Adresse.Ville,
                        b.XiLieu()->GetLibelle(e.Adresse.Ville), EntreeVille(base, AValeur), TEnt::ModifierVille,
                        rs::SupSvcWStages_RS_EchecModificationVille_D)
KC_REFERENCE_ENTREPRISE(PaysEntreprise, ModifierPaysEntreprise, PaysTableauDEntreprises, Adresse.NumeroPays,
                        b.XiPays()->GetNom(e.Adresse.NumeroPays), EntreePays(base, AValeur), TEnt::ModifierPays,
                        rs::SupSvcWStages_RS_EchecModificationPays_D)
KC_REFERENCE_ENTREPRISE(ProvinceEntreprise, ModifierProvinceEntreprise, ProvincesTableauDEntreprises,
                        Adresse.NumeroProvince, b.XiProvince()->GetNom(e.Adresse.NumeroProvince),
                        EntreeProvince(base, AValeur), TEnt::ModifierProvince,
                        rs::SupSvcWStages_RS_EchecModificationProvince_D)
KC_REFERENCE_ENTREPRISE(ActiviteEntreprise, ModifierActiviteEntreprise, ActivitesTableauDEntreprises,
                        NumeroActiviteEntreprise, NomEntree(*b.XiActiviteEntreprise(), e.NumeroActiviteEntreprise),
                        EntreeActivite(base, AValeur), TEnt::ModifierActivite,
                        rs::SupSvcWStages_RS_EchecModificationActivite_D)
KC_REFERENCE_ENTREPRISE(CiviliteResponsableEntreprise, ModifierCiviliteResponsableEntreprise,
                        CivilitesResponsablesTableauDEntreprises, Responsable.NumeroCivilite,
                        b.XiCivilite()->GetNom(e.Responsable.NumeroCivilite),
                        EntreeCivilite(base, AValeur, rs::SupSvcWStages_RS_CiviliteResponsableAvecEspaces(),
                                       rs::SupSvcWStages_RS_CiviliteResponsableTropLong_D()),
                        TEnt::ModifierCiviliteResponsable, rs::SupSvcWStages_RS_EchecModificationCiviliteResponsable_D)
KC_REFERENCE_ENTREPRISE(FonctionResponsableEntreprise, ModifierFonctionResponsableEntreprise,
                        FonctionsResponsablesTableauDEntreprises, Responsable.NumeroFonction,
                        NomEntree(*b.XiFonctionDansEntreprise(), e.Responsable.NumeroFonction),
                        EntreeFonction(base, AValeur, rs::SupSvcWStages_RS_FonctionResponsableAvecEspaces(),
                                       rs::SupSvcWStages_RS_FonctionResponsableTropLong_D(),
                                       rs::SupSvcWStages_RS_CreationFonctionEntrepriseImpossible_S()),
                        TEnt::ModifierFonctionResponsable, rs::SupSvcWStages_RS_EchecModificationFonctionResponsable_D)
#undef KC_REFERENCE_ENTREPRISE

std::string TSvcWStages::ProprietaireEntreprise(TKcSvcWCleEntreprise AEntreprise) {
  return ProprietairesTableauDEntreprises(TableauClesEntreprisesDe(AEntreprise))[0];
}
void TSvcWStages::ModifierProprietaireEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ANomProprietaire,
                                                 const std::string& APrenomProprietaire) {
  // Two messages are needed because there are two refusals: one for a caller without the
  // administrator's right, which quotes no key, and one for a change that failed, which is given
  // the company key. They are passed as views and used only during the call.
  ModifierProprietaireStages<TypeCleEntreprise>(Base(), AEntreprise, ANomProprietaire, APrenomProprietaire,
                                                TEnt::ModifierProprietaire,
                                                rs::SupSvcWStages_RS_EchecModificationProprietaireEntrepriseNonAdmin(),
                                                rs::SupSvcWStages_RS_EchecModificationProprietaireEntreprise_D());
}
TKcSvcWTableauChaines TSvcWStages::ProprietairesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) {
  return LireProprietaires<TypeCleEntreprise>(Base(), ATableau);
}

// Supervisor text fields.
#define KC_TEXTE_MAITRE(LIRE, MODIFIER, TABLEAU, CHAMP)                                        \
  std::string TSvcWStages::LIRE(TKcSvcWCleMaitreStage AMaitreStage) {                          \
    return TABLEAU(TableauClesMaitresStageDe(AMaitreStage))[0];                                \
  }                                                                                            \
  void TSvcWStages::MODIFIER(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AValeur) { \
    ModifierChampStages<TypeCleMaitre>(Base(), CHAMP, AMaitreStage, AValeur);                  \
  }                                                                                            \
  TKcSvcWTableauChaines TSvcWStages::TABLEAU(const TKcSvcWTableauClesMaitresStage& ATableau) { \
    return LireChampStages<TypeCleMaitre>(Base(), CHAMP, ATableau);                            \
  }
// The counterpart of the company macro, with TypeCleMaitre as key structure: the same three
// methods for each field, under the same rules. The mobile prefix is left out, as its readers have
// the default to supply, and is written in full below.
KC_TEXTE_MAITRE(NomMaitreStage, ModifierNomMaitreStage, NomsTableauDeMaitresStage, kNomMaitre)
KC_TEXTE_MAITRE(PrenomMaitreStage, ModifierPrenomMaitreStage, PrenomsTableauDeMaitresStage, kPrenomMaitre)
KC_TEXTE_MAITRE(EMailMaitreStage, ModifierEMailMaitreStage, EMailsTableauDeMaitresStage, kEMailMaitre)
KC_TEXTE_MAITRE(TelephoneFixeMaitreStage, ModifierTelephoneFixeMaitreStage, TelephonesFixesTableauDeMaitresStage,
                kTelephoneFixeMaitre)
KC_TEXTE_MAITRE(TelephonePortableMaitreStage, ModifierTelephonePortableMaitreStage,
                TelephonesPortablesTableauDeMaitresStage, kTelephonePortableMaitre)
KC_TEXTE_MAITRE(FaxMaitreStage, ModifierFaxMaitreStage, FaxTableauDeMaitresStage, kFaxMaitre)
#undef KC_TEXTE_MAITRE

std::string TSvcWStages::IndicatifTelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  return IndicatifsTelephonesPortablesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage))[0];
}
void TSvcWStages::ModifierIndicatifTelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage,
                                                                const std::string& AIndicatif) {
  // Compares with the stored prefix, so it can be set to the very text that the reader was giving
  // as the default.
  ModifierChampStages<TypeCleMaitre>(Base(), kIndicatifMaitre, AMaitreStage, AIndicatif);
}
TKcSvcWTableauChaines TSvcWStages::IndicatifsTelephonesPortablesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  TBaseXiKC& base = Base();
  // The texts are read first and then completed; the supervisor records are not changed by the
  // reading.
  return AvecIndicatifParDefaut(base, LireChampStages<TypeCleMaitre>(base, kIndicatifMaitre, ATableau));
}

std::string TSvcWStages::CiviliteMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  return CivilitesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage))[0];
}
void TSvcWStages::ModifierCiviliteMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ACivilite) {
  TBaseXiKC& base = Base();
  // The same sequence as for the references of a company: supervisor key, then civility found or
  // created, then comparison of numbers. The lambda delays the list access until the key has been
  // accepted.
  ModifierReferenceStages<TypeCleMaitre>(
      base, AMaitreStage, [](const TypeMaitreDeStage& m) { return m.NumeroCivilite; },
      [&] {
        return EntreeCivilite(base, ACivilite, rs::SupSvcWStages_RS_CiviliteMaitreStageAvecEspaces(),
                              rs::SupSvcWStages_RS_CiviliteMaitreStageTropLong_D());
      },
      TMaitre::ModifierCivilite, rs::SupSvcWStages_RS_EchecModificationCiviliteMaitreStage_D());
}
TKcSvcWTableauChaines TSvcWStages::CivilitesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) {
  TBaseXiKC& b = Base();
  // The record holds the number of the civility; the name is looked up in the list at each
  // reading, so it follows the list entry.
  return LireTextesStages<TypeCleMaitre>(
      b, ATableau, [&](const TypeMaitreDeStage& m) { return b.XiCivilite()->GetNom(m.NumeroCivilite); });
}

std::string TSvcWStages::FonctionMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  return FonctionsTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage))[0];
}
void TSvcWStages::ModifierFonctionMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AFonction) {
  TBaseXiKC& base = Base();
  // The functions are in the same list as those of the company representatives. An entry created
  // from here can thus be found again when a company's representative is given the same function.
  // Only the messages differ between the two sides.
  ModifierReferenceStages<TypeCleMaitre>(
      base, AMaitreStage, [](const TypeMaitreDeStage& m) { return m.NumeroFonction; },
      [&] {
        return EntreeFonction(base, AFonction, rs::SupSvcWStages_RS_FonctionMaitreStageAvecEspaces(),
                              rs::SupSvcWStages_RS_FonctionMaitreStageTropLong_D(),
                              rs::SupSvcWStages_RS_CreationFonctionImpossible_S());
      },
      TMaitre::ModifierFonction, rs::SupSvcWStages_RS_EchecModificationFonctionMaitreStage_D());
}
TKcSvcWTableauChaines TSvcWStages::FonctionsTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) {
  TBaseXiKC& b = Base();
  return LireTextesStages<TypeCleMaitre>(b, ATableau, [&](const TypeMaitreDeStage& m) {
    // NomEntree answers "" for a supervisor without a function, so the result still has one
    // element for each key.
    return NomEntree(*b.XiFonctionDansEntreprise(), m.NumeroFonction);
  });
}

TKcSvcWCleEntreprise TSvcWStages::EntrepriseMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  return EntreprisesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage))[0];
}
// The supervisor always has a company: key 0 is refused by the conversion.
void TSvcWStages::ModifierEntrepriseMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, TKcSvcWCleEntreprise AEntreprise) {
  // Both keys are converted before the record is read, the supervisor first, so a wrong supervisor
  // key is reported before a wrong company key.
  const uint32_t n = NumeroDeCleMaitreStage(AMaitreStage);
  const uint32_t entreprise = NumeroDeCleEntreprise(AEntreprise);
  // What is compared are company record numbers, since the record stores a number and not a
  // service key. The message takes the supervisor's key, because the supervisor is the record
  // being changed.
  ModifierSiDifferent(Article(Maitres(Base()), n).NumeroEntreprise, entreprise, static_cast<uint32_t>(AMaitreStage),
                      rs::SupSvcWStages_RS_EchecModificationEntrepriseMaitreStage_D(),
                      [&] { return TMaitre::ModifierEntreprise(n, entreprise); });
}
TKcSvcWTableauClesEntreprises TSvcWStages::EntreprisesTableauDeMaitresStage(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  TXiClientServeur<TypeMaitreDeStage>& maitres = Maitres(Base());
  // The result is made of keys and not of texts, so LireTextesStages does not fit and the values
  // are built directly. The order follows the supervisors given, and a company appears as often as
  // it has supervisors in the table.
  return ValeursDeNumeros<TKcSvcWCleEntreprise>(NumerosDeTableauClesMaitresStage(ATableau), [&](uint32_t n) {
    return CleEntrepriseDeNumero(Article(maitres, n).NumeroEntreprise);
  });
}

std::string TSvcWStages::ProprietaireMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) {
  return ProprietairesTableauDeMaitresStage(TableauClesMaitresStageDe(AMaitreStage))[0];
}
void TSvcWStages::ModifierProprietaireMaitreStage(TKcSvcWCleMaitreStage AMaitreStage,
                                                  const std::string& ANomProprietaire,
                                                  const std::string& APrenomProprietaire) {
  // The treatment and the two messages are those of supervisors; the order of the checks is the
  // one of the shared setter, as for companies.
  ModifierProprietaireStages<TypeCleMaitre>(Base(), AMaitreStage, ANomProprietaire, APrenomProprietaire,
                                            TMaitre::ModifierProprietaire,
                                            rs::SupSvcWStages_RS_EchecModificationProprietaireMaitreStageNonAdmin(),
                                            rs::SupSvcWStages_RS_EchecModificationProprietaireMaitreStage_D());
}
TKcSvcWTableauChaines TSvcWStages::ProprietairesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) {
  return LireProprietaires<TypeCleMaitre>(Base(), ATableau);
}

// --- sorts

TKcSvcWTableauClesEntreprises TSvcWStages::TrierTableauDEntreprisesParCle(const TKcSvcWTableauClesEntreprises& ATableau) {
  // The order is that of the table's identifier index; the key values are not compared here.
  return TrierTableauClesEntreprises(*Base().XiEntreprise()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesEntreprises TSvcWStages::TrierTableauDEntreprisesParRaisonSociale(
    const TKcSvcWTableauClesEntreprises& ATableau) {
  // The index also used for the search by name, so the sort and the search agree on how names
  // compare.
  return TrierTableauClesEntreprises(*Base().XiEntreprise()->FIndexNom, ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParCle(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParNomPrenomEtEntreprise(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  // Uses the index that finds a supervisor by name, first name and company, so supervisors with
  // the same names are ordered further by this index before record numbers decide.
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->FIndexNomPrenomsEntreprise, ATableau);
}
TKcSvcWTableauClesMaitresStage TSvcWStages::TrierTableauDeMaitresStageParEntreprise(
    const TKcSvcWTableauClesMaitresStage& ATableau) {
  // Groups the supervisors by company through a separate index, so names play no part in the
  // choice of this order.
  return TrierTableauClesMaitresStage(*Base().XiMaitreDeStage()->FIndexEntreprise, ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParCle(const TKcSvcWTableauClesStages& ATableau) {
  return TrierTableauClesStages(*Base().XiStage()->IndexIdent(), ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParEntreprise(const TKcSvcWTableauClesStages& ATableau) {
  // The caller gets back the same keys in another order: a sort neither adds nor removes
  // internships, and repeated keys stay repeated.
  return TrierTableauClesStages(*Base().XiStage()->FIndexEntreprise, ATableau);
}
TKcSvcWTableauClesStages TSvcWStages::TrierTableauDeStagesParEtudiant(const TKcSvcWTableauClesStages& ATableau) {
  // There is no index by student alone in use here: the one that also covers company and
  // supervisor is taken. Internships of the same student are therefore ordered further by this
  // index, and record numbers decide only between equal ones.
  return TrierTableauClesStages(*Base().XiStage()->FIndexEtudiantEntrepriseMaitre, ATableau);
}

}  // namespace kc
