/*
 * Serves the subject operations of the web service: it turns the caller's keys into record
 * numbers, reads or changes the subject table of the base, and turns record numbers back into
 * keys. Single-key readers wrap their key in a one-element array and take the first result of the
 * array reader, so the reading logic sits in one place. Setters convert the key, check the new
 * value, compare it with the stored one and call a treatment only when they differ. Failures leave
 * as exceptions carrying a message of the operation. The object keeps no subject data between
 * calls.
 */
#include "webservice/operations/SvcWMatieres.h"

#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsMatieres.h"
#include "placement/ListeRessourceImp.h"
#include "placement/SupAffPonderation.h"
#include "placement/TraitementsKC_Matieres.h"
#include "webservice/ChaineComposee.h"
#include "webservice/ClesSvcW.h"
#include "webservice/CoefficientsSvcW.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TM = TraitementsKC_Matiere;
namespace TI = TraitementsKC_IncompatibiliteMatieres;

// These limits are handed to the text checks below. The three values differ by field, so a text
// accepted as a long label, say one of 50 characters, is too long for a label.
constexpr int32_t kLongueurMaxLibelleMatiere = 30;
constexpr int32_t kLongueurMaxCodeMatiere = 16;
constexpr int32_t kLongueurMaxLibelleLongMatiere = 80;

// Gives a reference to the table owned by the base, so the helpers below work on the live table
// and not on a copy.
TXiMatiere& Matieres(TBaseXiKC& base) { return *base.XiMatiere(); }

// The record of a number that comes from a converted key.
const TypeMatiere& Matiere(TBaseXiKC& base, uint32_t numero) {
  // The existence check must come before the access, because the next line dereferences what
  // Donnees returns without testing it.
  Matieres(base).VerifierArticleExiste(numero);
  return *Matieres(base).Donnees(numero);
}

// One value per key, in input order, repetitions kept; every key is
// converted first (unknown keys: their composed message, nothing read).
template <class T, class F>
std::vector<T> LireMatieres(const TKcSvcWTableauClesMatieres& cles, F&& lire) {
  // The whole array is converted before the first call of lire, so a refused key stops the
  // operation before a partial result is built. The keys A, B, A give three numbers and then three
  // values, with A's value at positions 0 and 2.
  const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(n));
  return valeurs;
}

// A setter's end: nothing called when the value is unchanged; the
// treatment's refusal raises the operation's message.
template <class V, class F>
void ModifierMatiereSiDifferent(const V& actuelle, const V& demandee, TKcSvcWCleMatiere cle, const std::string& message,
                                F&& modifier) {
  // V is deduced from both arguments, so the stored and requested values must have the same type
  // or the call does not compile. The stored value may be a reference into the record, which is
  // why it is compared before the treatment runs. The lambdas capture by reference, which holds
  // because modifier is called before this function returns.
  if (actuelle == demandee) return;
  if (!modifier()) RejeterOperation(AvecCle(message, cle));
}

// The keys sorted along one index of the subject table (stable; ties by
// ascending record number; duplicates kept).
TKcSvcWTableauClesMatieres TrierClesMatieres(TIndexComparaison_& index, const TKcSvcWTableauClesMatieres& cles) {
  // The index works on record numbers while the caller knows keys, hence a conversion on the way
  // in and another on the way out. An index given here must belong to the subject table, since the
  // numbers are those of its records.
  const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(cles);
  return TableauClesMatieresDeNumeros(index.TrierNumerosArticles(numeros, false));
}

// An hour limit as text, trimmed (empty for none).
using TypeTexteLimite = void (*)(uint32_t, const std::string&, std::string&);
TKcSvcWTableauChaines LimitesMatieresEnTexte(const TKcSvcWTableauClesMatieres& cles, const std::string& separateur,
                                             TypeTexteLimite enTexte) {
  // The same loop serves the daily and the weekly limit; only the function pointer enTexte
  // differs. The converter writes into its third argument instead of returning the text.
  return LireMatieres<std::string>(cles, [&](uint32_t n) {
    // A new string for each subject keeps the text of the previous one from showing through if the
    // converter leaves it untouched.
    std::string t;
    enTexte(n, separateur, t);
    // The trimmed text is put in a string of its own, so that the result does not depend on t,
    // which ends with the lambda.
    return std::string(SansBlancsAuxBouts(t));
  });
}

}  // namespace

// Shared by creation, renaming and access by label and code, so a label that could not be stored
// is refused with the same message when it is searched for.
void VerifierLibelleMatiere(const std::string& libelle) {
  // The label check takes one message more than the code and UID checks, for the empty text, as a
  // subject must have a label.
  VerifierNonVideSansEspaceEtLongueurMax(libelle, rs::SupSvcWMatieres_RS_LibelleVide(),
                                         rs::SupSvcWMatieres_RS_LibelleAvecEspaces(), kLongueurMaxLibelleMatiere,
                                         rs::SupSvcWMatieres_RS_LibelleTropLong_D());
}

// No message for an empty code is passed, unlike for the label: the uniqueness of a subject is
// looked up on label and code together.
void VerifierCodeMatiere(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWMatieres_RS_CodeAvecEspaces(),
                                  rs::SupSvcWMatieres_RS_CodeTropLong_D(), kLongueurMaxCodeMatiere);
}

// Emptiness is not reported here; access by UID, which cannot work with an empty one, adds its own
// test.
void VerifierIdentifiantMatiere(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWMatieres_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWMatieres_RS_IdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}

// The base is looked up from the root at each call and not kept, so methods that need it several
// times in a loop take the reference once beforehand.
TBaseXiKC& TSvcWMatieres::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWMatieres::CleMatiereEstValide(TKcSvcWCleMatiere AMatiere) {
  // Filters a one-key array: a valid key leaves one element and gives true, an invalid one leaves
  // none and gives false. Validity is thus decided in a single place for one key and for many.
  return ClesMatieresValidesTableauDeMatieres(TableauClesMatieresDe(AMatiere)).size() == 1;
}

TKcSvcWTableauClesMatieres TSvcWMatieres::ClesMatieresValidesTableauDeMatieres(
    const TKcSvcWTableauClesMatieres& ATableau) {
  // The last argument selects the side to keep: true here for the keys that designate a subject,
  // false in the next method for the others.
  return FiltrerClesSelonValidite(Matieres(Base()), ATableau, true);
}

TKcSvcWTableauClesMatieres TSvcWMatieres::ClesMatieresInvalidesTableauDeMatieres(
    const TKcSvcWTableauClesMatieres& ATableau) {
  return FiltrerClesSelonValidite(Matieres(Base()), ATableau, false);
}

uint32_t TSvcWMatieres::NombreMatieres() { return Matieres(Base()).GetNbArticles(); }

TKcSvcWTableauClesMatieres TSvcWMatieres::ToutesLesMatieres() {
  // The keys come in the order in which the table lists its record numbers; a caller who needs
  // another order uses one of the sorts below.
  return TableauClesMatieresDeNumeros(Matieres(Base()).GetNumerosArticles());
}

// --- creation, deletion, access

TKcSvcWCleMatiere TSvcWMatieres::CreerMatiere(const std::string& ALibelle, const std::string& ACode) {
  // Both checks and the access to the base stay outside the try block, so their own messages reach
  // the caller. Inside it, any exception is replaced by the general creation message.
  VerifierLibelleMatiere(ALibelle);
  VerifierCodeMatiere(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceMatiere> service;
    // The text of this exception is not seen by the caller, since the catch block below replaces
    // it; it only leads there.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceMatiere");
    uint32_t numero = 0;
    // The service takes the code first and the label second, the reverse of this method's
    // parameters. Both are strings, so a swap would compile and store them in the wrong fields.
    service->Creer(ACode, ALibelle, kCouleurCreation, numero);
    const TKcSvcWCleMatiere cle = CleMatiereDeNumero(numero);
    // A zero key counts as a failed creation, even when the service raised nothing, so the caller
    // is not handed a key that designates no subject.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // No return follows, so the method relies on RejeterOperation raising. The message names the
    // label and code asked for, not the inner cause.
    RejeterOperation(Format(rs::SupSvcWMatieres_RS_CreationImpossible_SS(), {ALibelle, ACode}));
  }
}

TKcSvcWCleMatiere TSvcWMatieres::CreerMatiereAvecIdentifiant(const std::string& ALibelle, const std::string& ACode,
                                                             const std::string& AIdentifiant) {
  // The UID is checked before anything is created, so a malformed one leaves no subject behind.
  // Only a refusal by the treatment, further down, comes after the creation.
  VerifierIdentifiantMatiere(AIdentifiant);
  const TKcSvcWCleMatiere cle = CreerMatiere(ALibelle, ACode);
  // The treatments work on record numbers, so the key just returned by CreerMatiere is converted
  // back.
  const uint32_t numero = NumeroDeCleMatiere(cle);
  // The subject stays when the UID is refused.
  if (!TM::ModifierIdentifiant(numero, AIdentifiant))
    RejeterOperation(
        Format(rs::SupSvcWMatieres_RS_CreationIdentifiantImpossible_SS(), {AIdentifiant, ALibelle, ACode}));
  return cle;
}

void TSvcWMatieres::SupprimerMatiere(TKcSvcWCleMatiere AMatiere) {
  // Goes through the array deletion, so a refusal gives the same composed message, here with one
  // key in it.
  SupprimerTableauDeMatieres(TableauClesMatieresDe(AMatiere));
}

void TSvcWMatieres::SupprimerTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  // The composed message is given three wordings and collects one fragment per refused subject;
  // the exception is decided only once the deletion has been tried.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWMatieres_RS_UneMatiereNonSupprimable(),
                                                        rs::SupSvcWMatieres_RS_DeuxMatieresNonSupprimables(),
                                                        rs::SupSvcWMatieres_RS_TroisMatieresNonSupprimables());
  // Converts the whole array before deleting, so a key refused by the conversion stops the
  // operation while the table is still untouched.
  const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(ATableau);
  TArrayOfNumero echecs;
  TM::SupprimerTableau(numeros, &echecs);
  // The treatment reports refusals as record numbers, which mean nothing to the caller, so they
  // are turned back into keys. With three subjects of which one is refused, the message holds one
  // key.
  for (int32_t i = 0; i < echecs.GetNombre(); ++i)
    refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleMatiereDeNumero(echecs.GetElement(i)))));
  // Raises when at least one fragment was added. The raise does not bring back the subjects the
  // treatment did delete, so a caller that gets this message must not assume that nothing changed.
  refus.DeclencherExceptionSiNecessaire();
}

TKcSvcWCleMatiere TSvcWMatieres::AccederMatiereParLibelleEtCode(const std::string& ALibelle,
                                                                const std::string& ACode) {
  // The two texts go through the same checks as at creation, so a malformed text is reported as
  // such and not as a subject that was not found.
  VerifierLibelleMatiere(ALibelle);
  VerifierCodeMatiere(ACode);
  // A blank record serves as the search key: only the two fields this index is built on need a
  // value.
  TypeMatiere cle{};
  cle.Libelle = ALibelle;
  cle.CodeMatiere = ACode;
  const uint32_t n = Matieres(Base()).FIndexLibelleCode->ChercherNumero(cle, 0);
  // Number 0 means that the index holds no such pair, so it must be caught before the conversion
  // to a key.
  if (n == 0) throw Exception(Format(rs::SupSvcWMatieres_RS_Introuvable_SS(), {ALibelle, ACode}));
  return CleMatiereDeNumero(n);
}

TKcSvcWCleMatiere TSvcWMatieres::AccederMatiereParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantMatiere(AIdentifiant);
  // This operation is for a given UID, so an empty one is rejected before the search instead of
  // being looked up in the index as a value.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWMatieres_RS_AccesIdentifiantVide());
  TypeMatiere cle{};
  cle.Identifiant = AIdentifiant;
  // Only the UID of the search record is filled, so this index, and not the one on label and code,
  // must be used.
  const uint32_t n = Matieres(Base()).FIndexIdentifiant->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWMatieres_RS_IdentifiantIntrouvable_SS(), {AIdentifiant}));
  return CleMatiereDeNumero(n);
}

// --- texts

std::string TSvcWMatieres::LibelleMatiere(TKcSvcWCleMatiere AMatiere) {
  // One key in gives one value out, so element 0 exists whenever the array reader returns; a
  // refused key raises before that.
  return LibellesTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierLibelleMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ALibelle) {
  // The key is converted before the text is checked, so when both are wrong the caller hears about
  // the key. The other setters of texts keep the same order.
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  VerifierLibelleMatiere(ALibelle);
  // The comparison is an exact one on strings: changing only the case of a label still calls the
  // treatment. The message receives the key, not the record number, because that is what the
  // caller sent.
  ModifierMatiereSiDifferent(Matiere(Base(), n).Libelle, ALibelle, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationLibelle_D(),
                             [&] { return TM::ModifierLibelle(n, ALibelle); });
}

TKcSvcWTableauChaines TSvcWMatieres::LibellesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  // The lambda reads through Matiere, which checks again that the record exists before taking the
  // field. The base is fetched once outside, not once per subject.
  return LireMatieres<std::string>(ATableau, [&](uint32_t n) { return Matiere(base, n).Libelle; });
}

std::string TSvcWMatieres::CodeMatiere(TKcSvcWCleMatiere AMatiere) {
  return CodesTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierCodeMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ACode) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The code is checked even if it equals the stored one, so a malformed request is refused and
  // not passed over as unchanged.
  VerifierCodeMatiere(ACode);
  // Codes of subjects compare exactly: a change of case is a change.
  ModifierMatiereSiDifferent(Matiere(Base(), n).CodeMatiere, ACode, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationCode_D(),
                             [&] { return TM::ModifierCode(n, ACode); });
}

TKcSvcWTableauChaines TSvcWMatieres::CodesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  return LireMatieres<std::string>(ATableau, [&](uint32_t n) { return Matiere(base, n).CodeMatiere; });
}

TKcSvcWCouleur TSvcWMatieres::CouleurMatiere(TKcSvcWCleMatiere AMatiere) {
  return CouleursTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierCouleurMatiere(TKcSvcWCleMatiere AMatiere, TKcSvcWCouleur ACouleur) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The colour is brought to a signed 32-bit integer first, so that the range check, the
  // comparison and the treatment all start from the same value.
  const auto couleur = static_cast<int32_t>(ACouleur);
  VerifierCouleur(couleur);
  // The stored colour is cast to the same integer type as the requested one, since the helper
  // compares two values of a single type.
  ModifierMatiereSiDifferent(static_cast<int32_t>(Matiere(Base(), n).CouleurMatiere), couleur, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationCouleur_D(),
                             [&] { return TM::ModifierCouleur(n, static_cast<TColor>(couleur)); });
}

TKcSvcWTableauCouleurs TSvcWMatieres::CouleursTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  return LireMatieres<TKcSvcWCouleur>(
      ATableau, [&](uint32_t n) { return static_cast<TKcSvcWCouleur>(Matiere(base, n).CouleurMatiere); });
}

std::string TSvcWMatieres::LibelleLongMatiere(TKcSvcWCleMatiere AMatiere) {
  return LibellesLongsTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierLibelleLongMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ALibelleLong) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The long label has no message for an empty text, so it is treated as optional, unlike the
  // label. The check is made here directly because no other operation of this class takes a long
  // label.
  VerifierSansEspaceEtLongueurMax(ALibelleLong, rs::SupSvcWMatieres_RS_LibelleLongAvecEspaces(),
                                  rs::SupSvcWMatieres_RS_LibelleLongTropLong_D(), kLongueurMaxLibelleLongMatiere);
  ModifierMatiereSiDifferent(Matiere(Base(), n).NomComplet, ALibelleLong, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationLibelleLong_D(),
                             [&] { return TM::ModifierNomComplet(n, ALibelleLong); });
}

TKcSvcWTableauChaines TSvcWMatieres::LibellesLongsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  return LireMatieres<std::string>(ATableau, [&](uint32_t n) { return Matiere(base, n).NomComplet; });
}

std::string TSvcWMatieres::IdentifiantMatiere(TKcSvcWCleMatiere AMatiere) {
  return IdentifiantsTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierIdentifiantMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  VerifierIdentifiantMatiere(AIdentifiant);
  // Compares before calling the treatment, so sending a subject its present UID again succeeds
  // without a treatment that could refuse it.
  ModifierMatiereSiDifferent(Matiere(Base(), n).Identifiant, AIdentifiant, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationIdentifiant_D(),
                             [&] { return TM::ModifierIdentifiant(n, AIdentifiant); });
}

TKcSvcWTableauChaines TSvcWMatieres::IdentifiantsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  return LireMatieres<std::string>(ATableau, [&](uint32_t n) { return Matiere(base, n).Identifiant; });
}

// --- hour limits

std::string TSvcWMatieres::MHJMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ASeparateur) {
  return MHJTableauDeMatieres(TableauClesMatieresDe(AMatiere), ASeparateur)[0];
}

void TSvcWMatieres::ModifierMHJMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AMHJ) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The text is converted to the stored unit before the comparison, so two spellings of the same
  // limit count as unchanged. A text that the conversion refuses stops the method before the
  // record is read.
  const int32_t places = ConvertirMaximumHoraireJournalier(AMHJ);
  ModifierMatiereSiDifferent(Matiere(Base(), n).MaxHeuresJour, places, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationMHJ_D(),
                             [&] { return TM::ModifierMaxHeuresJour(n, places); });
}

TKcSvcWTableauChaines TSvcWMatieres::MHJTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau,
                                                         const std::string& ASeparateur) {
  // The separator is handed on as it is to the text function, which places it; the same separator
  // is used for the whole array.
  return LimitesMatieresEnTexte(ATableau, ASeparateur, &TexteMaxHeuresJourMatiere);
}

std::string TSvcWMatieres::MHHMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ASeparateur) {
  return MHHTableauDeMatieres(TableauClesMatieresDe(AMatiere), ASeparateur)[0];
}

void TSvcWMatieres::ModifierMHHMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AMHH) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // Same path as the daily limit, with the weekly conversion and field; the two limits are not
  // compared with each other here.
  const int32_t places = ConvertirMaximumHoraireHebdomadaire(AMHH);
  ModifierMatiereSiDifferent(Matiere(Base(), n).MaxHeuresHebdo, places, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationMHH_D(),
                             [&] { return TM::ModifierMaxHeuresHebdo(n, places); });
}

TKcSvcWTableauChaines TSvcWMatieres::MHHTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau,
                                                         const std::string& ASeparateur) {
  return LimitesMatieresEnTexte(ATableau, ASeparateur, &TexteMaxHeuresHebdoMatiere);
}

// --- coefficient

std::string TSvcWMatieres::CoefficientMatiere(TKcSvcWCleMatiere AMatiere) {
  return CoefficientsTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierCoefficientMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ACoefficient) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The coefficient is compared and stored as an integer, not as text or floating point, so the
  // test for equality is exact.
  const uint32_t centiemes = ConvertirCoefficientMatiere(ACoefficient);
  ModifierMatiereSiDifferent(Matiere(Base(), n).CoeffCCCA, centiemes, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationCoefficient_D(),
                             [&] { return TM::ModifierCoeff(n, centiemes); });
}

TKcSvcWTableauChaines TSvcWMatieres::CoefficientsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  // The stored integer goes back to text through one function for the whole array, so a
  // coefficient reads the same from the single and the array operation.
  return LireMatieres<std::string>(ATableau,
                                   [&](uint32_t n) { return TexteCoefficientMatiere(Matiere(base, n).CoeffCCCA); });
}

// --- owner

std::string TSvcWMatieres::ProprietaireMatiere(TKcSvcWCleMatiere AMatiere) {
  return ProprietairesTableauDeMatieres(TableauClesMatieresDe(AMatiere))[0];
}

void TSvcWMatieres::ModifierProprietaireMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ANomProprietaire,
                                                const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  // The right is tested before the user is looked up and before the comparison. A user who is not
  // an administrator is therefore refused even when the owner asked for is already the present
  // one.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWMatieres_RS_EchecModificationProprietaireNonAdmin());
  // The name and first name are resolved to the number of the user copy, which is what the record
  // holds; the comparison below is between numbers, not names.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierMatiereSiDifferent(Matiere(Base(), n).Proprietaire, copie, AMatiere,
                             rs::SupSvcWMatieres_RS_EchecModificationProprietaire_D(),
                             [&] { return TM::ModifierProprio(n, copie); });
}

TKcSvcWTableauChaines TSvcWMatieres::ProprietairesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) {
  TBaseXiKC& base = Base();
  return LireMatieres<std::string>(ATableau, [&](uint32_t n) {
    const uint32_t proprietaire = Matiere(base, n).Proprietaire;
    // Owner 0 stands for no owner and gives an empty string, so the name lookup is called only
    // with a real number.
    return proprietaire == 0 ? std::string() : NomEtPrenomCopieUtilisateur(proprietaire);
  });
}

// --- incompatibilities

TKcSvcWTableauClesMatieres TSvcWMatieres::IncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere) {
  const uint32_t n = NumeroDeCleMatiere(AMatiere);
  TXiRelationMatieres& relations = *Base().XiRelationMatieres();
  TCardinalDynArray autres;
  // Only the second side of each relation is read, so the relations are taken as those in which
  // this subject stands first. A subject without relations gives an empty array, not an error.
  for (uint32_t r : relations.GetRelationsMatiere(n)) autres.push_back(relations.Donnees(r)->NumeroMatiere2);
  return TableauClesMatieresDeNumeros(autres);
}

void TSvcWMatieres::AjouterIncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere1, TKcSvcWCleMatiere AMatiere2) {
  const uint32_t n1 = NumeroDeCleMatiere(AMatiere1);
  const uint32_t n2 = NumeroDeCleMatiere(AMatiere2);
  // Required by the treatment as an output; its value is not used, as the operation returns
  // nothing. The message on refusal names the two keys in the order received.
  uint32_t creee = 0;
  if (!TI::Creer(n1, n2, creee))
    RejeterOperation(Format(rs::SupSvcWMatieres_RS_EchecAjoutImcompatibilite_DD(),
                            {static_cast<uint32_t>(AMatiere1), static_cast<uint32_t>(AMatiere2)}));
}

void TSvcWMatieres::EnleverIncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere1, TKcSvcWCleMatiere AMatiere2) {
  const uint32_t n1 = NumeroDeCleMatiere(AMatiere1);
  const uint32_t n2 = NumeroDeCleMatiere(AMatiere2);
  // The pair in the given order only; a refusal of the service is reported,
  // so that a pair left incompatible is never told removed.
  if (Base().XiRelationMatieres()->GetRelation(n1, n2) == 0 || !TI::RendreCompatible(n1, n2))
    RejeterOperation(Format(rs::SupSvcWMatieres_RS_EchecSuppressionImcompatibilite_DD(),
                            {static_cast<uint32_t>(AMatiere1), static_cast<uint32_t>(AMatiere2)}));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWMatieres::IcalEmploiDuTempsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  // Conversion comes first, so a refused key ends the operation before the options are read or a
  // timetable is built.
  const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(ATableau);
  // The seven flags share one type and so do the seven formats, so only their position tells them
  // apart. Two swapped arguments would compile and change the wrong part of the text; the order
  // must follow the declaration of the options function.
  const TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles});
  // Subjects are named by their own record number; no linked courses.
  std::vector<TypeRessourceImp> elements;
  // Each subject becomes a resource of the subject kind; elements is an output filled here and
  // then read by the construction below.
  TableauRessourcesImpDeNumeros(numeros, MatiereImp, elements);
  std::vector<std::string> textes;
  // The weeks and options apply to the whole array, and the texts come back through the last
  // argument.
  ConstruireEmploisDuTempsICal(elements, ADomaine, options, textes);
  return textes;
}

std::string TSvcWMatieres::IcalEmploiDuTempsMatiere(TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  // Forwards its arguments in the same order to the array version with a one-key array, then takes
  // the first timetable. A new option must be added to both signatures and to this call.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDeMatieres(TableauClesMatieresDe(AMatiere), ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles));
}

// --- sorts

TKcSvcWTableauClesMatieres TSvcWMatieres::TrierTableauDeMatieresParCle(const TKcSvcWTableauClesMatieres& ATableau) {
  // Sorts along the index of the keys themselves. The five sorts differ only in the index they
  // pass to TrierClesMatieres.
  return TrierClesMatieres(*Matieres(Base()).IndexIdent(), ATableau);
}

TKcSvcWTableauClesMatieres TSvcWMatieres::TrierTableauDeMatieresParLibelleEtCode(
    const TKcSvcWTableauClesMatieres& ATableau) {
  // The index compares labels first and codes on equal labels: (Maths, M2), (Maths, M1), (Art, Z)
  // come out as (Art, Z), (Maths, M1), (Maths, M2).
  return TrierClesMatieres(*Matieres(Base()).FIndexLibelleCode, ATableau);
}

TKcSvcWTableauClesMatieres TSvcWMatieres::TrierTableauDeMatieresParCodeEtLibelle(
    const TKcSvcWTableauClesMatieres& ATableau) {
  // The code leads here: (Maths, M2), (Art, Z), (Maths, M1) come out as (Maths, M1), (Maths, M2),
  // (Art, Z).
  return TrierClesMatieres(*Matieres(Base()).FIndexCodeLibelle, ATableau);
}

TKcSvcWTableauClesMatieres TSvcWMatieres::TrierTableauDeMatieresParLibelleLong(
    const TKcSvcWTableauClesMatieres& ATableau) {
  // Subjects with the same long label, for instance several with none, stay in ascending record
  // number, so the result is repeatable.
  return TrierClesMatieres(*Matieres(Base()).FIndexNomComplet, ATableau);
}

TKcSvcWTableauClesMatieres TSvcWMatieres::TrierTableauDeMatieresParIdentifiant(
    const TKcSvcWTableauClesMatieres& ATableau) {
  // Uses the same index as the access by UID, so sorting and searching follow one comparison.
  return TrierClesMatieres(*Matieres(Base()).FIndexIdentifiant, ATableau);
}

}  // namespace kc
