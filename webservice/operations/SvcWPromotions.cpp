/*
 * Answers calls about promotions by turning keys into record numbers of the resource table,
 * working on those numbers and turning the results back into keys. Texts are checked before the
 * base is touched, then serve to create a record or to search an index restricted to the genre
 * Classe. Single-key validity and deletion wrap their key in an array of one and use the array
 * form, so the rule is written once. Nothing is cached between calls: each operation that needs
 * the base asks Base() for it again.
 */
#include "webservice/operations/SvcWPromotions.h"

#include <set>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Ressource_idl.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TR = TraitementsKC_Ressource;

// Whether the key designates a promotion; never raises for a key, never
// reads a record that does not exist.
bool EstCleDePromotion(TBaseXiKC& base, TKcSvcWClePromotion cle) {
  TXiRessource& ressources = Ressources(base);
  // Key 0 is settled here as record 0 without a lookup in the key index.
  const uint32_t n = static_cast<uint32_t>(cle) == 0 ? 0 : ressources.NumeroDeIdent(static_cast<uint32_t>(cle));
  // Record 0 means "none". The order of the tests matters: the record's data is read below only
  // once the number is known to be non-zero and the record to exist.
  if (n == 0 || !ressources.ArticleExiste(n)) return false;
  // The key of a teacher or a room does resolve to a record, so the genre has to be compared for
  // such a key to answer false.
  return ressources.Donnees(n)->Genre == TypeGenreRessource::Classe;
}

// The keys of `cles` whose validity is `valides`, in order, duplicates kept.
TKcSvcWTableauClesPromotions FiltrerValidite(TBaseXiKC& base, const TKcSvcWTableauClesPromotions& cles,
                                             bool valides) {
  TKcSvcWTableauClesPromotions r;
  // With 12 a promotion, the keys {12, 0, 12} give {12, 12} when valides is true and {0} when it
  // is false: each key lands in exactly one of the two results.
  for (TKcSvcWClePromotion c : cles)
    if (EstCleDePromotion(base, c) == valides) r.push_back(c);
  return r;
}

// The keys sorted along one index of the resource table (stable; ties by
// ascending record number; duplicates kept).
TKcSvcWTableauClesPromotions TrierClesPromotions(TIndexComparaison_& index,
                                                 const TKcSvcWTableauClesPromotions& cles) {
  // The index orders record numbers, not keys, hence the conversion before the sort and back after
  // it. The genre of the keys is not tested here.
  const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(cles);
  return TableauClesPromotionsDeNumeros(index.TrierNumerosArticles(numeros, false));
}

}  // namespace

// The only one of the three checks that refuses an empty text. Mind the argument order: here the
// maximum length comes before the "too long" message, while in the two checks below it comes
// after.
void VerifierNomPromotion(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWPromotions_RS_NomVide(),
                                         rs::SupSvcWPromotions_RS_NomAvecEspaces(), kLongueurMaxNomRessource,
                                         rs::SupSvcWPromotions_RS_NomTropLong_D());
}

// An empty code passes, so a promotion can be created or searched without one.
void VerifierCodePromotion(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWPromotions_RS_CodeAvecEspaces(),
                                  rs::SupSvcWPromotions_RS_CodeTropLong_D(), kLongueurMaxCodeRessource);
}

// An empty UID passes as well; AccederPromotionParIdentifiant therefore has to refuse it by
// itself.
void VerifierIdentifiantPromotion(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWPromotions_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWPromotions_RS_IdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}

TBaseXiKC& TSvcWPromotions::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts and lists

bool TSvcWPromotions::ClePromotionEstValide(TKcSvcWClePromotion APromotion) {
  // The filter keeps the single key or drops it, so the size is 1 for a valid key and 0 otherwise.
  return ClesPromotionsValidesTableauDePromotions(TableauClesPromotionsDe(APromotion)).size() == 1;
}

TKcSvcWTableauClesPromotions TSvcWPromotions::ClesPromotionsValidesTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  // Base() is evaluated before the loop, so even an empty array needs a published base.
  return FiltrerValidite(Base(), ATableau, true);
}

TKcSvcWTableauClesPromotions TSvcWPromotions::ClesPromotionsInvalidesTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  return FiltrerValidite(Base(), ATableau, false);
}

uint32_t TSvcWPromotions::NombrePromotions() {
  return static_cast<uint32_t>(Ressources(Base()).NombreRessourcesDeGenre(TypeGenreRessource::Classe));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::ToutesLesPromotions() {
  // The keys come in the order the resource table gives them; callers wanting another order use
  // the sorts below.
  return TableauClesPromotionsDeNumeros(Ressources(Base()).GetRessourcesDeGenre(TypeGenreRessource::Classe));
}

TKcSvcWTableauClesPromotions TSvcWPromotions::ToutesLesPromotionsDeCode(const std::string& ACode) {
  // The lookup keeps the codes equal letter for letter.
  const std::vector<uint32_t> numeros = NumerosRessourcesDeGenreEtCode(&Base(), TypeGenreRessource::Classe, ACode);
  // The copy only changes the container type for the conversion to keys. An empty result is not
  // tested for, unlike in the two access methods, which raise when nothing is found.
  return TableauClesPromotionsDeNumeros(TCardinalDynArray(numeros.begin(), numeros.end()));
}

// --- creation, deletion and access

TKcSvcWClePromotion TSvcWPromotions::CreerPromotion(const std::string& ANom, const std::string& ACode) {
  // The checks stand outside the try so that their precise messages reach the caller; inside, the
  // catch-all would replace them with the general creation message.
  VerifierNomPromotion(ANom);
  VerifierCodePromotion(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceClasse> service;
    // The texts of this exception and of the "0" one below do not reach the caller: they only jump
    // to the catch, which builds its own message.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceClasse");
    uint32_t numero = 0;
    // The service takes the code before the name, the reverse of this method's parameters, and
    // both are strings. The new record number comes back through numero.
    service->Creer(ACode, ANom, 0, kCouleurCreation, numero);
    const TKcSvcWClePromotion cle = ClePromotionDeNumero(numero);
    // A zero key means that no usable record came back, so it is treated as a failed creation
    // rather than returned.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Whatever was thrown, the caller sees one message with the name and the code.
    // RejeterOperation must not return, since no key is returned after it.
    RejeterOperation(Format(rs::SupSvcWPromotions_RS_CreationImpossible_SS(), {ANom, ACode}));
  }
}

TKcSvcWClePromotion TSvcWPromotions::CreerPromotionAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                                                   const std::string& AIdentifiant) {
  // Checked before the creation, so a UID that is too long or has a blank at either end leaves no
  // promotion behind. Name and code are checked inside CreerPromotion.
  VerifierIdentifiantPromotion(AIdentifiant);
  const TKcSvcWClePromotion cle = CreerPromotion(ANom, ACode);
  // The treatment works on a record number, not a key. If it refuses the UID, the caller gets an
  // exception and no key, and has to find the new promotion by its name and code.
  const uint32_t numero = NumeroDeClePromotion(cle);
  // The promotion stays when the UID is refused.
  if (!TR::ModifierIdentifiant(numero, AIdentifiant))
    RejeterOperation(
        Format(rs::SupSvcWPromotions_RS_CreationIdentifiantImpossible_SSS(), {AIdentifiant, ANom, ACode}));
  return cle;
}

void TSvcWPromotions::SupprimerPromotion(TKcSvcWClePromotion APromotion) {
  SupprimerTableauDePromotions(TableauClesPromotionsDe(APromotion));
}

void TSvcWPromotions::SupprimerTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  // Gathers the refused keys, with separate wordings for one, two and three promotions, so that
  // one exception names them together.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWPromotions_RS_UnePromotionNonSupprimable(),
                                                        rs::SupSvcWPromotions_RS_DeuxPromotionsNonSupprimables(),
                                                        rs::SupSvcWPromotions_RS_TroisPromotionsNonSupprimables());
  // Every key is converted before anything is sent; a promotion given twice
  // is sent once (the second deletion of it would fail and name it though it
  // is gone).
  TCardinalDynArray numeros;
  // The set only tells whether a number was already seen; the vector keeps the caller's order.
  // Records 7, 3, 7 are sent as 7, 3, whereas sending the set itself would give 3, 7.
  std::set<uint32_t> vus;
  for (uint32_t n : NumerosDeTableauClesPromotions(ATableau))
    if (vus.insert(n).second) numeros.push_back(n);
  // The treatment returns the record numbers it refused. They are turned back into keys because
  // the caller knows promotions only by key.
  for (uint32_t n : TR::SupprimerTableauRessources(numeros))
    refus.AjouterFragment(std::to_string(static_cast<uint32_t>(ClePromotionDeNumero(n))));
  // Raised only after the whole batch has been sent and every refusal collected; without a refusal
  // the method ends normally.
  refus.DeclencherExceptionSiNecessaire();
}

TKcSvcWClePromotion TSvcWPromotions::AccederPromotionParNomEtCode(const std::string& ANom, const std::string& ACode) {
  VerifierNomPromotion(ANom);
  VerifierCodePromotion(ACode);
  // The braces give the fields not set below their default values. Setting the genre keeps a room
  // or a teacher with the same name and code from being found.
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Classe;
  cle.Code = ACode;
  cle.Nom = ANom;
  // The index compares genre, code, then name, so all three are filled in before the search; 0
  // means not found.
  const uint32_t n = Ressources(Base()).FIndexGenreCodeNom->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWPromotions_RS_Introuvable_SS(), {ANom, ACode}));
  return ClePromotionDeNumero(n);
}

TKcSvcWClePromotion TSvcWPromotions::AccederPromotionParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantPromotion(AIdentifiant);
  // Without this line an empty UID, which the check above accepts, would be searched for like any
  // other value.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWPromotions_RS_AccesIdentifiantVide());
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Classe;
  cle.Identifiant = AIdentifiant;
  // This index includes the genre, so a UID borne by a resource of another genre is not returned.
  const uint32_t n = Ressources(Base()).FIndexGenreIdentifiant->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWPromotions_RS_IdentifiantIntrouvable_S(), {AIdentifiant}));
  return ClePromotionDeNumero(n);
}

// --- sorts

TKcSvcWTableauClesPromotions TSvcWPromotions::TrierTableauDePromotionsParCle(
    const TKcSvcWTableauClesPromotions& ATableau) {
  // Sorts along the table's key index, the only one of the three sorts that does not depend on the
  // promotions' texts.
  return TrierClesPromotions(*Ressources(Base()).IndexIdent(), ATableau);
}

TKcSvcWTableauClesPromotions TSvcWPromotions::TrierTableauDePromotionsParNomEtCode(
    const TKcSvcWTableauClesPromotions& ATableau) {
  // Name comes before code here; the search by name and code uses another index, with the code
  // first, so the two are not interchangeable.
  return TrierClesPromotions(*Ressources(Base()).FIndexGenreNomCode, ATableau);
}

TKcSvcWTableauClesPromotions TSvcWPromotions::TrierTableauDePromotionsParIdentifiant(
    const TKcSvcWTableauClesPromotions& ATableau) {
  // Uses the UID index without genre, unlike the search by UID: keys of other genres are ordered
  // among the promotions by UID alone.
  return TrierClesPromotions(*Ressources(Base()).FIndexIdentifiant, ATableau);
}

}  // namespace kc
