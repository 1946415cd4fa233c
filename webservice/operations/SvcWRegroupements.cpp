/*
 * Carries out the web service operations on groupings: validity of keys, creation, deletion,
 * search, fields, cost and durations, courses and sorts. Clients handle keys while the model works
 * on record numbers, so operations convert keys on entry and numbers on exit. Single-key property
 * readers delegate to their table version and take its element 0. Field setters resolve the key,
 * check the value, return early when nothing changes, then write through TraitementsKC_Ressource
 * and turn a false result into a rejection. The base, reached through Base(), is the state that
 * the operations share.
 */
#include "webservice/operations/SvcWRegroupements.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/ChaineComposee.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TR = TraitementsKC_Ressource;

// A grouping takes part in a course once: its relation of rank 1.
constexpr uint32_t kRangRegroupement = 1;

// One value per key, in input order, repetitions kept; every key is
// converted first (unknown keys: their composed message, nothing read).
template <class T, class F>
std::vector<T> LireRegroupements(const TKcSvcWTableauClesRegroupements& cles, F&& lire) {
  const TCardinalDynArray numeros = NumerosDeTableauClesRegroupements(cles);
  // One value is pushed for each number, so a table of one key gives exactly one element. The
  // single-key readers depend on this when they take element 0 without testing the size.
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(n));
  return valeurs;
}

// Whether the key designates a grouping; never raises for a key.
bool EstCleDeRegroupement(TBaseXiKC& base, TKcSvcWCleRegroupement cle) {
  TXiRessource& ressources = Ressources(base);
  // Key 0 gives number 0 directly, without a search in the key index.
  const uint32_t n = static_cast<uint32_t>(cle) == 0 ? 0 : ressources.NumeroDeIdent(static_cast<uint32_t>(cle));
  if (n == 0 || !ressources.ArticleExiste(n)) return false;
  // The resource table holds several genres, so an existing record is not enough: the key of a
  // promotion would get this far and is turned away by its genre. The two tests before this line
  // must stay first, since the record is dereferenced here.
  return ressources.Donnees(n)->Genre == TypeGenreRessource::Groupe;
}

// Sorts by going through record numbers: keys are converted, the index puts the numbers in its own
// order, and the result is converted back. The index passed in is thus the only thing that sets
// the sort criterion. Conversion comes first, so an unknown key raises, unlike in the validity
// filters.
TKcSvcWTableauClesRegroupements TrierClesRegroupements(TIndexComparaison_& index,
                                                       const TKcSvcWTableauClesRegroupements& cles) {
  const TCardinalDynArray numeros = NumerosDeTableauClesRegroupements(cles);
  return TableauClesRegroupementsDeNumeros(index.TrierNumerosArticles(numeros, false));
}

}  // namespace

// Shared by creation, search by name and code, and renaming, so a name that could not be stored
// cannot be searched for either. The name is the only one of the three checked texts that may not
// be empty.
void VerifierNomRegroupement(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWRegroupements_RS_NomVide(),
                                         rs::SupSvcWRegroupements_RS_NomAvecEspaces(), kLongueurMaxNomRessource,
                                         rs::SupSvcWRegroupements_RS_NomTropLong_D());
}

// No message exists here for an empty code, because a grouping may have none; only spaces and
// length are refused.
void VerifierCodeRegroupement(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWRegroupements_RS_CodeAvecEspaces(),
                                  rs::SupSvcWRegroupements_RS_ACodeTropLong_D(), kLongueurMaxCodeRessource);
}

// An empty UID passes this check, so it can be used to clear a UID.
// AccederRegroupementParIdentifiant needs a real value and tests for emptiness itself.
void VerifierIdentifiantRegroupement(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWRegroupements_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWRegroupements_RS_AIdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}

// The conversion from FBaseXiKC is made here alone; the operations ask for the base through this
// method and do not touch the field.
TBaseXiKC& TSvcWRegroupements::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWRegroupements::CleRegroupementEstValide(TKcSvcWCleRegroupement ARegroupement) {
  // The filter returns the key itself or nothing, so the size is 1 or 0. An unknown key answers
  // false instead of raising as the property readers do.
  return ClesRegroupementsValidesTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement)).size() == 1;
}

// Order and repetitions are kept. If 9 is not a grouping, the table 5, 9, 5 gives 5, 5 here and 9
// from ClesRegroupementsInvalidesTableauDeRegroupements.
TKcSvcWTableauClesRegroupements TSvcWRegroupements::ClesRegroupementsValidesTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  TKcSvcWTableauClesRegroupements r;
  for (TKcSvcWCleRegroupement c : ATableau)
    if (EstCleDeRegroupement(base, c)) r.push_back(c);
  return r;
}

TKcSvcWTableauClesRegroupements TSvcWRegroupements::ClesRegroupementsInvalidesTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  TKcSvcWTableauClesRegroupements r;
  // Uses the same test as the valid filter, negated, so each key of the input lands in exactly one
  // of the two results. Key 0 is among the invalid ones.
  for (TKcSvcWCleRegroupement c : ATableau)
    if (!EstCleDeRegroupement(base, c)) r.push_back(c);
  return r;
}

uint32_t TSvcWRegroupements::NombreRegroupements() {
  return static_cast<uint32_t>(Ressources(Base()).NombreRessourcesDeGenre(TypeGenreRessource::Groupe));
}

// The keys come in the order in which the model lists the records; no sort is applied. A client
// that needs an order calls one of the sort operations on the result.
TKcSvcWTableauClesRegroupements TSvcWRegroupements::TousLesRegroupements() {
  return TableauClesRegroupementsDeNumeros(Ressources(Base()).GetRessourcesDeGenre(TypeGenreRessource::Groupe));
}

// --- creation, deletion, access

TKcSvcWCleRegroupement TSvcWRegroupements::CreerRegroupement(const std::string& ANom, const std::string& ACode) {
  // Both checks stay outside the try block. Inside it, their specific messages would be caught and
  // replaced by the general creation message.
  VerifierNomRegroupement(ANom);
  VerifierCodeRegroupement(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceGroupe> service;
    // The exceptions thrown inside the block only serve to reach the catch below; their short
    // texts are not what the client receives.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceGroupe");
    uint32_t numero = 0;
    service->Creer(ACode, ANom, 0, kCouleurCreation, numero);
    const TKcSvcWCleRegroupement cle = CleRegroupementDeNumero(numero);
    // The service reports the new record through numero. If no key can be obtained from it, the
    // creation counts as failed, so the caller never receives key 0 as a success.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Any failure ends in one message naming the grouping, and its cause is not passed on.
    // RejeterOperation must throw, since no value is returned on this path.
    RejeterOperation(Format(rs::SupSvcWRegroupements_RS_CreationImpossible_SS(), {ANom, ACode}));
  }
}

TKcSvcWCleRegroupement TSvcWRegroupements::CreerRegroupementAvecIdentifiant(const std::string& ANom,
                                                                            const std::string& ACode,
                                                                            const std::string& AIdentifiant) {
  // The UID is checked before the creation, so a badly formed one leaves no grouping behind. Only
  // a refusal at the time of writing can happen after the grouping exists.
  VerifierIdentifiantRegroupement(AIdentifiant);
  const TKcSvcWCleRegroupement cle = CreerRegroupement(ANom, ACode);
  const uint32_t numero = NumeroDeCleRegroupement(cle);
  // The grouping stays when the UID is refused.
  if (!TR::ModifierIdentifiant(numero, AIdentifiant))
    RejeterOperation(Format(rs::SupSvcWRegroupements_RS_RegroupementCreationIdentifiantImpossible_SSS(),
                            {AIdentifiant, ANom, ACode}));
  return cle;
}

void TSvcWRegroupements::SupprimerRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  SupprimerTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement));
}

// Deletes what can be deleted and reports the rest in a single exception. All keys are converted
// before the first deletion, so an unknown key stops the call with nothing deleted.
void TSvcWRegroupements::SupprimerTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWRegroupements_RS_UnRegroupementNonSupprimable(),
                                                        rs::SupSvcWRegroupements_RS_DeuxRegroupementsNonSupprimables(),
                                                        rs::SupSvcWRegroupements_RS_TroisRegroupementsNonSupprimables());
  const TCardinalDynArray numeros = NumerosDeTableauClesRegroupements(ATableau);
  // The numbers returned are those of the groupings that were refused. Their records still exist,
  // which is why their keys can still be read for the message.
  for (uint32_t n : TR::SupprimerTableauRessources(numeros))
    refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleRegroupementDeNumero(n))));
  // Raised after the loop so that all refusals are named together. By then the other groupings are
  // already gone: an exception from here does not mean that nothing was deleted.
  refus.DeclencherExceptionSiNecessaire();
}

TKcSvcWCleRegroupement TSvcWRegroupements::AccederRegroupementParNomEtCode(const std::string& ANom,
                                                                           const std::string& ACode) {
  VerifierNomRegroupement(ANom);
  VerifierCodeRegroupement(ACode);
  // A blank record serves as the search key, filled only with the fields that the index compares.
  // Genre must be set, as it limits the search to groupings: a promotion with the same name and
  // code is not found.
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Groupe;
  cle.Code = ACode;
  cle.Nom = ANom;
  const uint32_t n = Ressources(Base()).FIndexGenreCodeNom->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWRegroupements_RS_Introuvable_SS(), {ANom, ACode}));
  return CleRegroupementDeNumero(n);
}

TKcSvcWCleRegroupement TSvcWRegroupements::AccederRegroupementParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantRegroupement(AIdentifiant);
  // An empty UID is valid for a grouping and so passes the check above. Without this test the
  // index would be searched for an empty value, which does not designate one particular grouping.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWRegroupements_RS_AccesIdentifiantVide());
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Groupe;
  cle.Identifiant = AIdentifiant;
  const uint32_t n = Ressources(Base()).FIndexGenreIdentifiant->ChercherNumero(cle, 0);
  // The search gives 0 when no grouping has this UID, and 0 must not be converted into a key for
  // the client.
  if (n == 0) throw Exception(Format(rs::SupSvcWRegroupements_RS_IdentifiantIntrouvable_SS(), {AIdentifiant}));
  return CleRegroupementDeNumero(n);
}

// --- properties

std::string TSvcWRegroupements::NomRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return NomsTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

void TSvcWRegroupements::ModifierNomRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& ANom) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  VerifierNomRegroupement(ANom);
  // The comparison is exact, so a change of case alone is written. An identical name returns here
  // without calling the write.
  if (Ressource(Base(), n).Nom == ANom) return;
  if (!TR::ModifierNom(n, ANom))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationNom_D(), ARegroupement));
}

TKcSvcWTableauChaines TSvcWRegroupements::NomsTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Nom); });
}

std::string TSvcWRegroupements::CodeRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return CodesTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

// With "ab1" stored, a request for "AB1" ends without error and without a write, and the stored
// code keeps its case. The check on the new code still runs first, so an invalid code is refused
// in any event.
void TSvcWRegroupements::ModifierCodeRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& ACode) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  VerifierCodeRegroupement(ACode);
  // Codes that differ only by case are the same code.
  if (ComparerChaines(std::string(Ressource(Base(), n).Code), ACode, NORM_IGNORECASE) == 0) return;
  if (!TR::ModifierCode(n, ACode))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationCode_D(), ARegroupement));
}

TKcSvcWTableauChaines TSvcWRegroupements::CodesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Code); });
}

TKcSvcWCouleur TSvcWRegroupements::CouleurRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return CouleursTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

void TSvcWRegroupements::ModifierCouleurRegroupement(TKcSvcWCleRegroupement ARegroupement, TKcSvcWCouleur ACouleur) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  // One signed value is used for the check, the comparison and the write, as the stored colour is
  // also compared as int32_t.
  const auto couleur = static_cast<int32_t>(ACouleur);
  VerifierCouleur(couleur);
  if (static_cast<int32_t>(Ressource(Base(), n).Couleur) == couleur) return;
  if (!TR::ModifierCouleurTableau(n, static_cast<TColor>(couleur)))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationCouleur_D(), ARegroupement));
}

TKcSvcWTableauCouleurs TSvcWRegroupements::CouleursTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<TKcSvcWCouleur>(
      ATableau, [&](uint32_t n) { return static_cast<TKcSvcWCouleur>(Ressource(base, n).Couleur); });
}

std::string TSvcWRegroupements::IdentifiantRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return IdentifiantsTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

void TSvcWRegroupements::ModifierIdentifiantRegroupement(TKcSvcWCleRegroupement ARegroupement,
                                                         const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  VerifierIdentifiantRegroupement(AIdentifiant);
  // Unlike codes, UIDs are compared exactly: a change of case goes on to the write.
  if (Ressource(Base(), n).Identifiant == AIdentifiant) return;
  if (!TR::ModifierIdentifiant(n, AIdentifiant))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationIdentifiant_D(), ARegroupement));
}

TKcSvcWTableauChaines TSvcWRegroupements::IdentifiantsTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<std::string>(ATableau,
                                        [&](uint32_t n) { return std::string(Ressource(base, n).Identifiant); });
}

uint32_t TSvcWRegroupements::EffectifSaisiRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return EffectifsSaisisTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

void TSvcWRegroupements::ModifierEffectifSaisiRegroupement(TKcSvcWCleRegroupement ARegroupement, uint32_t AEffectif) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  // Tested before the narrowing cast in the write, so that a large unsigned value cannot turn into
  // a negative head count.
  if (AEffectif > kEffectifMax) throw Exception(rs::SupSvcWRegroupements_RS_EffectifTropGrand());
  // Both sides are widened to int64_t so that the stored count and the unsigned argument compare
  // by value, without a signed value being reinterpreted as unsigned.
  if (static_cast<int64_t>(Ressource(Base(), n).EffectifSaisi) == static_cast<int64_t>(AEffectif)) return;
  if (!TR::ModifierEffectifSaisi(n, static_cast<int32_t>(AEffectif)))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationEffectif_D(), ARegroupement));
}

TKcSvcWTableauEntiersNS TSvcWRegroupements::EffectifsSaisisTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<uint32_t>(
      ATableau, [&](uint32_t n) { return static_cast<uint32_t>(Ressource(base, n).EffectifSaisi); });
}

std::string TSvcWRegroupements::ProprietaireRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return ProprietairesTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement))[0];
}

void TSvcWRegroupements::ModifierProprietaireRegroupement(TKcSvcWCleRegroupement ARegroupement,
                                                          const std::string& ANomProprietaire,
                                                          const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  // Comes before the user lookup, so that a caller without administration rights gets this refusal
  // whatever names were given.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWRegroupements_RS_EchecModificationProprietaireNonAdmin());
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  if (Ressource(Base(), n).Proprietaire == copie) return;
  if (!TR::ModifierProprio(n, copie))
    RejeterOperation(AvecCle(rs::SupSvcWRegroupements_RS_EchecModificationProprietaire_D(), ARegroupement));
}

TKcSvcWTableauChaines TSvcWRegroupements::ProprietairesTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  TBaseXiKC& base = Base();
  return LireRegroupements<std::string>(ATableau, [&](uint32_t n) {
    const uint32_t proprietaire = Ressource(base, n).Proprietaire;
    // Owner 0 means no owner and gives an empty text. The entry is kept, so the result stays
    // aligned with the keys.
    return proprietaire == 0 ? std::string() : NomEtPrenomCopieUtilisateur(proprietaire);
  });
}

// --- cost and durations

double TSvcWRegroupements::CoutRegroupement(TKcSvcWCleRegroupement ARegroupement, const TKcSvcWTableauSemaines& ADomaine,
                                            bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return CoutsTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement), ADomaine, AAvecCoursNonPlace,
                                     AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDecimaux TSvcWRegroupements::CoutsTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau,
                                                                       const TKcSvcWTableauSemaines& ADomaine,
                                                                       bool AAvecCoursNonPlace,
                                                                       bool AAvecCoursNonPlacable,
                                                                       bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  // The three flags are packed once and apply to all groupings and weeks of the call.
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  // The rooms and the teachers of the grouping's courses over the weeks.
  return ValeursSurSemaines<double>(NumerosDeTableauClesRegroupements(ATableau), ADomaine,
                                    [&](uint32_t n, const TypeDomaine& semaines) {
                                      TCacheSeancesProfesseur* cache = GetCacheSeancesProfesseur(&base);
                                      // The cache is requested inside the lambda, at the moment a
                                      // value is needed. Its absence is raised as an unavailable
                                      // service before the pointer is used.
                                      if (!cache) LeverServiceIndisponible("TCacheSeancesProfesseur");
                                      // Needed to call CoutRessource, but its value is not read
                                      // afterwards: the client receives the cost without any sign
                                      // of rounding.
                                      bool arrondi = false;
                                      return cache->CoutRessource(n, semaines, arrondi, options);
                                    });
}

TKcSvcWDuree TSvcWRegroupements::DureeCoursRegroupement(TKcSvcWCleRegroupement ARegroupement,
                                                        const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
                                                        bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return DureesCoursTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement), ADomaine, AAvecCoursNonPlace,
                                           AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDurees TSvcWRegroupements::DureesCoursTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
    bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursSurSemaines<TKcSvcWDuree>(
      NumerosDeTableauClesRegroupements(ATableau), ADomaine,
      [&](uint32_t n, const TypeDomaine& semaines) { return DureeCoursDeRessource(n, semaines, options); });
}

TKcSvcWDuree TSvcWRegroupements::DureeDisponibleRegroupement(TKcSvcWCleRegroupement ARegroupement,
                                                             const TKcSvcWTableauSemaines& ADomaine,
                                                             bool AAvecJoursFerie) {
  return DureesDisponiblesTableauDeRegroupements(TableauClesRegroupementsDe(ARegroupement), ADomaine,
                                                 AAvecJoursFerie)[0];
}

// Takes only the flag for public holidays, handed on as it is. The flags for unplaced and
// unplaceable courses belong to the course durations and have no counterpart here.
TKcSvcWTableauDurees TSvcWRegroupements::DureesDisponiblesTableauDeRegroupements(
    const TKcSvcWTableauClesRegroupements& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  return ValeursSurSemaines<TKcSvcWDuree>(NumerosDeTableauClesRegroupements(ATableau), ADomaine,
                                          [&](uint32_t n, const TypeDomaine& semaines) {
                                            return DureeDisponibleDeRessource(&base, n, semaines, AAvecJoursFerie);
                                          });
}

// --- courses

TKcSvcWTableauClesCours TSvcWRegroupements::CoursRegroupement(TKcSvcWCleRegroupement ARegroupement) {
  return TableauClesCoursDeRessource(NumeroDeCleRegroupement(ARegroupement));
}

// A date without a value is replaced by a default TDateTime() and the request goes on; it is not
// refused for a missing bound.
TKcSvcWTableauClesCours TSvcWRegroupements::CoursRegroupementEntre2Dates(TKcSvcWCleRegroupement ARegroupement,
                                                                         TDateSoap ADate1, TDateSoap ADate2) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  // Courses come in ascending number, a course once for each relation: once each.
  TKcSvcWTableauClesCours cles = TableauClesCoursDeRessourceEntre2Dates(n, ADate1.Valeur.value_or(TDateTime()),
                                                                        ADate2.Valeur.value_or(TDateTime()));
  // std::unique removes only neighbouring repetitions, so it depends on the ascending order: 4, 4,
  // 7 becomes 4, 7, but 4, 7, 4 would stay as it is. If that order ever changes, a sort is needed
  // first.
  cles.erase(std::unique(cles.begin(), cles.end()), cles.end());
  return cles;
}

// The opposite direction of CoursRegroupement: starts from a course and keeps only its resources
// of genre Groupe, since a course also has teachers and rooms.
TKcSvcWTableauClesRegroupements TSvcWRegroupements::RegroupementsCours(TKcSvcWCleCours ACours) {
  return TableauClesRegroupementsDeNumeros(
      RessourcesDuCoursDeGenre(ACours, TypeEnsembleGenresRessource{TypeGenreRessource::Groupe}));
}

TKcSvcWTableauSemaines TSvcWRegroupements::DomaineRegroupementDansLeCours(TKcSvcWCleRegroupement ARegroupement,
                                                                          TKcSvcWCleCours ACours) {
  // The rank is fixed because a grouping has a single relation with a course; clients have no rank
  // to supply.
  return DomaineRessourceDansLeCours(NumeroDeCleRegroupement(ARegroupement), ACours, kRangRegroupement);
}

void TSvcWRegroupements::ModifierDomaineRegroupementDansLeCours(TKcSvcWCleRegroupement ARegroupement,
                                                                TKcSvcWCleCours ACours,
                                                                const TKcSvcWTableauSemaines& ADomaine) {
  // Both keys are resolved before the early return, so a wrong key is reported even when the list
  // of weeks is empty.
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  const uint32_t cours = NumeroDeCleCours(ACours);
  // This converted copy serves only for the emptiness test; the write receives the original table.
  // An empty domain for a grouping that is in the course does not return early and goes on to the
  // course service.
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  // No weeks for a grouping not in the course: nothing to change, nothing called.
  if (domaine.EstVide() && Base().XiRelationCours()->GetRelationsRessourceCours(cours, n).empty()) return;
  // A refusal of the course service is reported, not passed over.
  if (!ModifierDomaineRessourceDansLeCours(n, ACours, ADomaine))
    RejeterOperation(Format(rs::SupSvcWRegroupements_RS_EchecModificationDomaineCours_DD(),
                            {static_cast<uint32_t>(ARegroupement), static_cast<uint32_t>(ACours)}));
}

// --- sorts

TKcSvcWTableauClesRegroupements TSvcWRegroupements::TrierTableauDeRegroupementsParCle(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  return TrierClesRegroupements(*Ressources(Base()).IndexIdent(), ATableau);
}

TKcSvcWTableauClesRegroupements TSvcWRegroupements::TrierTableauDeRegroupementsParNomEtCode(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  // The index orders by genre, then name, then code. Among groupings the genre is always equal, so
  // name decides and code separates groupings of the same name.
  return TrierClesRegroupements(*Ressources(Base()).FIndexGenreNomCode, ATableau);
}

TKcSvcWTableauClesRegroupements TSvcWRegroupements::TrierTableauDeRegroupementsParIdentifiant(
    const TKcSvcWTableauClesRegroupements& ATableau) {
  // Uses the index on UID alone, not the one combined with genre that the search by UID needs,
  // because the keys to sort are already limited to groupings.
  return TrierClesRegroupements(*Ressources(Base()).FIndexIdentifiant, ATableau);
}

}  // namespace kc
