// TSvcWModulesCursus: modules and curricula themselves (validity, counts,
// creation, deletion, access, names, codes, durations, owners, sorts).
#include "webservice/operations/SvcWModulesCursus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/AccesseursServices.h"
#include "model/Duree.h"
#include "model/services/Cursus_idl.h"
#include "placement/TraitementsKC_Matieres.h"
#include "webservice/ChaineComposee.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWModulesCursusCommun.h"

namespace kc {

using namespace svcw_modules_cursus;
using namespace svcw_operations;

namespace {

// Modules and curricula share the same two limits for names and codes, so changing one of these
// values changes both kinds.
constexpr int32_t kLongueurMaxLibelleModuleCursus = 50;
constexpr int32_t kLongueurMaxCodeModuleCursus = 20;
// Belongs to the label of a choice of subjects, which has a shorter limit than module and
// curriculum names.
constexpr int32_t kLongueurMaxLibelleMatieresAChoix = 30;

// Whether the key designates a record of the kind; never raises for a key.
template <class G>
bool EstCleValide(TBaseXiKC& base, typename G::Cle cle) {
  // G gathers what differs between modules and curricula: key, table, record and array types, and
  // the conversions between them. The templates of this file are written once against it.
  typename G::Table& table = G::Xi(base);
  // Key 0 is answered without a search. Otherwise the key is looked up to get a record number,
  // where 0 again means that nothing was found.
  const uint32_t n = static_cast<uint32_t>(cle) == 0 ? 0 : table.NumeroDeIdent(static_cast<uint32_t>(cle));
  // The test on n comes first, so the table is not asked about record 0.
  return n != 0 && table.ArticleExiste(n);
}

// The keys that designate a record (valides) or the others, in order,
// duplicates kept.
template <class G>
typename G::Tableau ClesSelonValidite(TBaseXiKC& base, const typename G::Tableau& cles, bool valides) {
  // Comparing with valides lets one loop serve both sides. If only key 7 exists, the array 7, 0, 7
  // gives 7, 7 for true and 0 for false.
  typename G::Tableau r;
  for (typename G::Cle c : cles)
    if (EstCleValide<G>(base, c) == valides) r.push_back(c);
  return r;
}

// One value per key, in order; every key is checked first.
template <class G, class F>
TKcSvcWTableauChaines LireElements(TBaseXiKC& base, const typename G::Tableau& cles, F&& lire) {
  // The conversion of the whole array precedes the first reading, so a refused key leaves no
  // half-built answer.
  const TCardinalDynArray numeros = G::Numeros(cles);
  TKcSvcWTableauChaines valeurs;
  valeurs.reserve(numeros.size());
  // The lambda receives both the record number and the record: names, codes and owners use the
  // record, durations use the number.
  for (uint32_t n : numeros) valeurs.push_back(lire(n, Element<G>(base, n)));
  return valeurs;
}

// The keys sorted along one index of the table (stable; ties by ascending
// record number; duplicates kept).
template <class G>
typename G::Tableau TrierCles(TIndexComparaison_& index, const typename G::Tableau& cles) {
  // Sorting is done on record numbers, as the index knows nothing of keys; ClesDe brings the
  // result back. The index must be one of the table of kind G, which the signature does not
  // enforce.
  const TCardinalDynArray numeros = G::Numeros(cles);
  return G::ClesDe(index.TrierNumerosArticles(numeros, false));
}

// The record of that name and code, compared as the unique (name, code)
// index compares; 0 when none.
template <class G>
uint32_t NumeroDeNomEtCode(TBaseXiKC& base, const std::string& nom, const std::string& code) {
  // A value-initialised record acts as the search key; only the two fields compared by the index
  // are filled.
  typename G::Article cle{};
  cle.Libelle = nom;
  cle.Code = code;
  return G::Xi(base).FIndexLibelleCode->ChercherNumero(cle, 0);
}

// Deletion through the treatment `supprimer`, then the keys of the records
// still there (distinct, ascending record number) in one composed message.
template <class G, class F>
void SupprimerTableau(TBaseXiKC& base, const typename G::Tableau& cles, TypeChaineComposee refus, F&& supprimer) {
  // Keys are converted before anything is deleted, so a refused key stops the operation with the
  // table untouched. The copy is not const because it is sorted in place next.
  TCardinalDynArray numeros = G::Numeros(cles);
  // The sort is needed before std::unique, which removes only neighbouring duplicates. The numbers
  // 9, 4, 9 become 4, 9, 9 and then 4, 9, so a key given twice is deleted once and reported at
  // most once.
  std::sort(numeros.begin(), numeros.end());
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  // Its answer is not used: what remains tells what failed.
  supprimer(std::span<const uint32_t>(numeros));
  // Looks at the table after the attempt: if 4 is gone and 9 is still there, the message holds the
  // key of 9 alone. The key can still be obtained because that record exists.
  for (uint32_t n : numeros)
    if (G::Xi(base).ArticleExiste(n)) refus.AjouterFragment(std::to_string(static_cast<uint32_t>(G::CleDe(n))));
  // Raises only if a fragment was added, and the records already deleted stay deleted. An empty
  // array reaches this point with no fragment.
  refus.DeclencherExceptionSiNecessaire();
}

// The owner change: only by an administrator of the current data
// server, then the user copy, then the treatment unless unchanged.
template <class G, class F>
void ModifierProprietaire(TBaseXiKC& base, typename G::Cle cle, const std::string& nom, const std::string& prenom,
                          const std::string& refusNonAdmin, const std::string& refus, F&& modifier) {
  // The order fixes which error is told first: the key, then the missing right, then the unknown
  // user. The right is required even when the owner would not change.
  const uint32_t n = G::Numero(cle);
  if (!UtilisateurAdministreServeurCourant()) RejeterOperation(refusNonAdmin);
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(nom, prenom);
  // Compares user copy numbers, so asking for the present owner ends here without calling the
  // treatment.
  if (Element<G>(base, n).Proprietaire == copie) return;
  // The key, not the record number, is put into the message, since the caller knows only the key.
  if (!modifier(n, copie)) RejeterOperation(AvecCle(refus, static_cast<uint32_t>(cle)));
}

}  // namespace

// Creation, renaming and access by name and code share this check, so the same text gets the same
// verdict in the three.
void VerifierLibelleModule(const std::string& libelle) {
  VerifierNonVideSansEspaceEtLongueurMax(
      libelle, rs::SupSvcWModulesCursus_RS_LibelleModuleVide(), rs::SupSvcWModulesCursus_RS_LibelleModuleAvecEspaces(),
      kLongueurMaxLibelleModuleCursus, rs::SupSvcWModulesCursus_RS_LibelleModuleTropLong_D());
}

// Passes no message for an empty text, so the code is treated as optional while the name is not.
void VerifierCodeModule(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWModulesCursus_RS_CodeModuleAvecEspaces(),
                                  rs::SupSvcWModulesCursus_RS_CodeModuleTropLong_D(), kLongueurMaxCodeModuleCursus);
}

// Same limit as for a module name but with the messages for curricula, so the caller reads which
// kind was refused.
void VerifierLibelleCursus(const std::string& libelle) {
  VerifierNonVideSansEspaceEtLongueurMax(
      libelle, rs::SupSvcWModulesCursus_RS_LibelleCursusVide(), rs::SupSvcWModulesCursus_RS_LibelleCursusAvecEspaces(),
      kLongueurMaxLibelleModuleCursus, rs::SupSvcWModulesCursus_RS_LibelleCursusTropLong_D());
}

void VerifierCodeCursus(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWModulesCursus_RS_CodeCursusAvecEspaces(),
                                  rs::SupSvcWModulesCursus_RS_CodeCursusTropLong_D(), kLongueurMaxCodeModuleCursus);
}

// Not called by the operations of this file; it stands here with the other label checks and their
// limits.
void VerifierLibelleMatieresAChoix(const std::string& libelle) {
  VerifierNonVideSansEspaceEtLongueurMax(libelle, rs::SupSvcWModulesCursus_RS_LibelleMatieresAChoixVide(),
                                         rs::SupSvcWModulesCursus_RS_LibelleMatieresAChoixAvecEspaces(),
                                         kLongueurMaxLibelleMatieresAChoix,
                                         rs::SupSvcWModulesCursus_RS_LibelleMatieresAChoixTropLong_D());
}

// Resolved from the root at each call and not stored, so no method may count on a reference kept
// from an earlier operation.
TBaseXiKC& TSvcWModulesCursus::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts and lists

bool TSvcWModulesCursus::CleModuleEstValide(TKcSvcWCleModule AModule) {
  // A one-key array filtered for validity has one element or none, and the size gives the answer
  // without raising for an unknown key.
  return ClesModulesValidesTableauDeModules(TableauClesModulesDe(AModule)).size() == 1;
}

TKcSvcWTableauClesModules TSvcWModulesCursus::ClesModulesValidesTableauDeModules(
    const TKcSvcWTableauClesModules& ATableau) {
  // Module and curriculum filters run the same template; the kind chooses the table and the flag
  // chooses which keys are kept.
  return ClesSelonValidite<TGenreModule>(Base(), ATableau, true);
}

TKcSvcWTableauClesModules TSvcWModulesCursus::ClesModulesInvalidesTableauDeModules(
    const TKcSvcWTableauClesModules& ATableau) {
  return ClesSelonValidite<TGenreModule>(Base(), ATableau, false);
}

bool TSvcWModulesCursus::CleCursusEstValide(TKcSvcWCleCursus ACursus) {
  // Same way as for modules: the size of the filtered array tells whether the key was kept.
  return ClesCursusValidesTableauDeCursus(TableauClesCursusDe(ACursus)).size() == 1;
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::ClesCursusValidesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) {
  return ClesSelonValidite<TGenreCursus>(Base(), ATableau, true);
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::ClesCursusInvalidesTableauDeCursus(
    const TKcSvcWTableauClesCursus& ATableau) {
  return ClesSelonValidite<TGenreCursus>(Base(), ATableau, false);
}

uint32_t TSvcWModulesCursus::NombreModules() { return Base().XiModule()->GetNbArticles(); }

uint32_t TSvcWModulesCursus::NombreCursus() { return Base().XiCursus()->GetNbArticles(); }

TKcSvcWTableauClesModules TSvcWModulesCursus::TousLesModules() {
  // The order is that of the record numbers listed by the table, which is neither the order of
  // names nor that of codes.
  return TableauClesModulesDeNumeros(Base().XiModule()->GetNumerosArticles());
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::TousLesCursus() {
  return TableauClesCursusDeNumeros(Base().XiCursus()->GetNumerosArticles());
}

// --- creation, deletion and access

TKcSvcWCleModule TSvcWModulesCursus::CreerModule(const std::string& ANom, const std::string& ACode) {
  // The checks precede the try block so that their precise messages get through; whatever is
  // raised inside it becomes the general creation message.
  VerifierLibelleModule(ANom);
  VerifierCodeModule(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceModule> service;
    // Without the service nothing can be created. The exception goes to the catch block just
    // below, so its text does not reach the caller.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceModule");
    uint32_t numero = 0;
    // Name first and code second. Both are strings, so the compiler would not notice a swap. The
    // number of the new module comes back through the last argument.
    service->CreerAvecCode(ANom, ACode, numero);
    const TKcSvcWCleModule cle = CleModuleDeNumero(numero);
    // A service that returns normally but leaves no usable number is treated as a failure: numero
    // starts at 0, and a zero key is not given to the caller.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Ends the method by raising, as no value is returned after it. The name and code in the
    // message let the caller tell which creation failed.
    RejeterOperation(Format(rs::SupSvcWModulesCursus_RS_CreationModuleImpossible_SS(), {ANom, ACode}));
  }
}

TKcSvcWCleCursus TSvcWModulesCursus::CreerCursus(const std::string& ANom, const std::string& ACode) {
  // Follows the same steps as CreerModule, with the checks, service and message of curricula; a
  // change to the handling of errors belongs in both.
  VerifierLibelleCursus(ANom);
  VerifierCodeCursus(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceCursus> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceCursus");
    uint32_t numero = 0;
    service->Creer(ANom, ACode, numero);
    // The number is turned into a key inside the try block, so a failure of the conversion is also
    // reported as an impossible creation.
    const TKcSvcWCleCursus cle = CleCursusDeNumero(numero);
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWModulesCursus_RS_CreationCursusImpossible_SS(), {ANom, ACode}));
  }
}

void TSvcWModulesCursus::SupprimerModule(TKcSvcWCleModule AModule) {
  // The array version does the work, so deleting one module or several gives errors of the same
  // form.
  SupprimerTableauDeModules(TableauClesModulesDe(AModule));
}

void TSvcWModulesCursus::SupprimerTableauDeModules(const TKcSvcWTableauClesModules& ATableau) {
  // Only the three wordings and the treatment are specific to modules; sorting, removal of
  // duplicates and the search for what remains are in SupprimerTableau.
  SupprimerTableau<TGenreModule>(
      Base(), ATableau,
      TypeChaineComposee::Create(rs::SupSvcWModulesCursus_RS_UnModuleNonSupprimable(),
                                 rs::SupSvcWModulesCursus_RS_DeuxModuleNonSupprimables(),
                                 rs::SupSvcWModulesCursus_RS_TroisModuleNonSupprimables()),
      [](std::span<const uint32_t> n) { return TraitementsKC_Module::SupprimerTableau(n); });
}

void TSvcWModulesCursus::SupprimerCursus(TKcSvcWCleCursus ACursus) {
  SupprimerTableauDeCursus(TableauClesCursusDe(ACursus));
}

void TSvcWModulesCursus::SupprimerTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) {
  // The lambda adapts the treatment to the parameter expected by the template. It returns the
  // treatment's answer, which the template leaves aside in favour of looking at the table.
  SupprimerTableau<TGenreCursus>(
      Base(), ATableau,
      TypeChaineComposee::Create(rs::SupSvcWModulesCursus_RS_UnCursusNonSupprimable(),
                                 rs::SupSvcWModulesCursus_RS_DeuxCursusNonSupprimables(),
                                 rs::SupSvcWModulesCursus_RS_TroisCursusNonSupprimables()),
      [](std::span<const uint32_t> n) { return TraitementsKC_Cursus::SupprimerTableau(n); });
}

TKcSvcWCleModule TSvcWModulesCursus::AccederModuleParNomEtCode(const std::string& ANom, const std::string& ACode) {
  VerifierLibelleModule(ANom);
  VerifierCodeModule(ACode);
  // The search uses the index on name and code, so both texts count: a module with the right name
  // and another code is not found.
  const uint32_t n = NumeroDeNomEtCode<TGenreModule>(Base(), ANom, ACode);
  // Must stand before the conversion, because 0 is the sign of a failed search and not a record.
  if (n == 0) throw Exception(Format(rs::SupSvcWModulesCursus_RS_ModuleIntrouvable_SS(), {ANom, ACode}));
  return CleModuleDeNumero(n);
}

TKcSvcWCleCursus TSvcWModulesCursus::AccederCursusParNomEtCode(const std::string& ANom, const std::string& ACode) {
  VerifierLibelleCursus(ANom);
  VerifierCodeCursus(ACode);
  const uint32_t n = NumeroDeNomEtCode<TGenreCursus>(Base(), ANom, ACode);
  // The message repeats the two texts searched for, as there is no key to name yet.
  if (n == 0) throw Exception(Format(rs::SupSvcWModulesCursus_RS_CursusIntrouvable_SS(), {ANom, ACode}));
  return CleCursusDeNumero(n);
}

// --- names

std::string TSvcWModulesCursus::NomModule(TKcSvcWCleModule AModule) {
  // Element 0 exists because the array reader gives one value per key or raises.
  return NomsTableauDeModules(TableauClesModulesDe(AModule))[0];
}

void TSvcWModulesCursus::ModifierNomModule(TKcSvcWCleModule AModule, const std::string& ANom) {
  const uint32_t n = NumeroDeCleModule(AModule);
  VerifierLibelleModule(ANom);
  // Leaves early when the name is unchanged, after the checks, so an invalid key or name is still
  // reported. The comparison is exact, case included.
  if (Element<TGenreModule>(Base(), n).Libelle == ANom) return;
  // The treatment answers false on refusal; this becomes an exception, so a normal return means
  // that the name is the one requested.
  if (!TraitementsKC_Module::ModifierLibelle(n, ANom))
    RejeterOperation(AvecCle(rs::SupSvcWModulesCursus_RS_EchecModificationNomModule_D(), static_cast<uint32_t>(AModule)));
}

TKcSvcWTableauChaines TSvcWModulesCursus::NomsTableauDeModules(const TKcSvcWTableauClesModules& ATableau) {
  // The lambda takes no capture: the record it receives holds the answer.
  return LireElements<TGenreModule>(Base(), ATableau, [](uint32_t, const TypeModule& m) { return m.Libelle; });
}

std::string TSvcWModulesCursus::NomCursus(TKcSvcWCleCursus ACursus) {
  return NomsTableauDeCursus(TableauClesCursusDe(ACursus))[0];
}

void TSvcWModulesCursus::ModifierNomCursus(TKcSvcWCleCursus ACursus, const std::string& ANom) {
  const uint32_t n = NumeroDeCleCursus(ACursus);
  VerifierLibelleCursus(ANom);
  // Same early end as for modules; the reference to the record is used only within this line,
  // before the treatment can change the table.
  if (Element<TGenreCursus>(Base(), n).Libelle == ANom) return;
  if (!TraitementsKC_Cursus::ModifierLibelle(n, ANom))
    RejeterOperation(AvecCle(rs::SupSvcWModulesCursus_RS_EchecModificationNomCursus_D(), static_cast<uint32_t>(ACursus)));
}

TKcSvcWTableauChaines TSvcWModulesCursus::NomsTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) {
  return LireElements<TGenreCursus>(Base(), ATableau, [](uint32_t, const TypeCursus& c) { return c.Libelle; });
}

// --- codes (compared exactly: a change of case is a change)

std::string TSvcWModulesCursus::CodeModule(TKcSvcWCleModule AModule) {
  return CodesTableauDeModules(TableauClesModulesDe(AModule))[0];
}

void TSvcWModulesCursus::ModifierCodeModule(TKcSvcWCleModule AModule, const std::string& ACode) {
  const uint32_t n = NumeroDeCleModule(AModule);
  // The code is checked after the key and before the comparison, the order kept by the name and
  // code setters of both kinds.
  VerifierCodeModule(ACode);
  if (Element<TGenreModule>(Base(), n).Code == ACode) return;
  if (!TraitementsKC_Module::ModifierCode(n, ACode))
    RejeterOperation(AvecCle(rs::SupSvcWModulesCursus_RS_EchecModificationCodeModule_D(), static_cast<uint32_t>(AModule)));
}

TKcSvcWTableauChaines TSvcWModulesCursus::CodesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) {
  return LireElements<TGenreModule>(Base(), ATableau, [](uint32_t, const TypeModule& m) { return m.Code; });
}

std::string TSvcWModulesCursus::CodeCursus(TKcSvcWCleCursus ACursus) {
  return CodesTableauDeCursus(TableauClesCursusDe(ACursus))[0];
}

void TSvcWModulesCursus::ModifierCodeCursus(TKcSvcWCleCursus ACursus, const std::string& ACode) {
  const uint32_t n = NumeroDeCleCursus(ACursus);
  VerifierCodeCursus(ACode);
  // With an equal code the treatment is not called, so it cannot refuse a request that changes
  // nothing.
  if (Element<TGenreCursus>(Base(), n).Code == ACode) return;
  if (!TraitementsKC_Cursus::ModifierCode(n, ACode))
    RejeterOperation(AvecCle(rs::SupSvcWModulesCursus_RS_EchecModificationCodeCursus_D(), static_cast<uint32_t>(ACursus)));
}

TKcSvcWTableauChaines TSvcWModulesCursus::CodesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) {
  return LireElements<TGenreCursus>(Base(), ATableau, [](uint32_t, const TypeCursus& c) { return c.Code; });
}

// --- durations

std::string TSvcWModulesCursus::DureeModule(TKcSvcWCleModule AModule, const std::string& ASeparateur) {
  return DureesTableauDeModules(TableauClesModulesDe(AModule), ASeparateur)[0];
}

TKcSvcWTableauChaines TSvcWModulesCursus::DureesTableauDeModules(const TKcSvcWTableauClesModules& ATableau,
                                                                const std::string& ASeparateur) {
  TBaseXiKC& base = Base();
  // The query object is fetched once and captured by reference; it is used only while LireElements
  // runs, so the reference stays good.
  TRequetesCursus& requetes = *base.RequetesCursus();
  return LireElements<TGenreModule>(base, ATableau, [&](uint32_t n, const TypeModule&) {
    // The duration is asked for by record number and not read from the module record, which is why
    // the record parameter has no name. The separator goes into the text form only.
    return TexteDuree(requetes.GetDureeModule(n), ASeparateur);
  });
}

std::string TSvcWModulesCursus::DureeCursus(TKcSvcWCleCursus ACursus, const std::string& ASeparateur) {
  // Passes the separator through to the array version, so both forms write a duration in the same
  // way.
  return DureesTableauDeCursus(TableauClesCursusDe(ACursus), ASeparateur)[0];
}

TKcSvcWTableauChaines TSvcWModulesCursus::DureesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau,
                                                               const std::string& ASeparateur) {
  TBaseXiKC& base = Base();
  TRequetesCursus& requetes = *base.RequetesCursus();
  return LireElements<TGenreCursus>(base, ATableau, [&](uint32_t n, const TypeCursus&) {
    // Uses the curriculum query, not the module one; both take a bare record number, so giving one
    // the number of the other kind would compile.
    return TexteDuree(requetes.GetDureeCursus(n), ASeparateur);
  });
}

// --- owners

std::string TSvcWModulesCursus::ProprietaireModule(TKcSvcWCleModule AModule) {
  return ProprietairesTableauDeModules(TableauClesModulesDe(AModule))[0];
}

void TSvcWModulesCursus::ModifierProprietaireModule(TKcSvcWCleModule AModule, const std::string& ANomProprietaire,
                                                    const std::string& APrenomProprietaire) {
  // Two messages are passed: the first for a user without the right, the second, completed with
  // the key, for a refusal by the treatment. Both are strings, so their order matters.
  ModifierProprietaire<TGenreModule>(Base(), AModule, ANomProprietaire, APrenomProprietaire,
                                     rs::SupSvcWModulesCursus_RS_EchecModificationProprietaireModuleNonAdmin(),
                                     rs::SupSvcWModulesCursus_RS_EchecModificationProprietaireModule_D(),
                                     [](uint32_t n, uint32_t copie) { return TraitementsKC_Module::ModifierProprio(n, copie); });
}

TKcSvcWTableauChaines TSvcWModulesCursus::ProprietairesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) {
  // The record holds only the number of the owner; NomProprietaire turns it into the text that is
  // returned.
  return LireElements<TGenreModule>(Base(), ATableau,
                                    [](uint32_t, const TypeModule& m) { return NomProprietaire(m.Proprietaire); });
}

std::string TSvcWModulesCursus::ProprietaireCursus(TKcSvcWCleCursus ACursus) {
  return ProprietairesTableauDeCursus(TableauClesCursusDe(ACursus))[0];
}

void TSvcWModulesCursus::ModifierProprietaireCursus(TKcSvcWCleCursus ACursus, const std::string& ANomProprietaire,
                                                    const std::string& APrenomProprietaire) {
  // The template keeps the rules of ownership the same for both kinds; only the messages and the
  // treatment change here.
  ModifierProprietaire<TGenreCursus>(Base(), ACursus, ANomProprietaire, APrenomProprietaire,
                                     rs::SupSvcWModulesCursus_RS_EchecModificationProprietaireCursusNonAdmin(),
                                     rs::SupSvcWModulesCursus_RS_EchecModificationProprietaireCursus_D(),
                                     [](uint32_t n, uint32_t copie) { return TraitementsKC_Cursus::ModifierProprio(n, copie); });
}

TKcSvcWTableauChaines TSvcWModulesCursus::ProprietairesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) {
  return LireElements<TGenreCursus>(Base(), ATableau,
                                    [](uint32_t, const TypeCursus& c) { return NomProprietaire(c.Proprietaire); });
}

// --- sorts

TKcSvcWTableauClesModules TSvcWModulesCursus::TrierTableauDeModulesParCle(const TKcSvcWTableauClesModules& ATableau) {
  // The sorts of this section differ by the index they give to TrierCles; this one orders by the
  // key itself.
  return TrierCles<TGenreModule>(*Base().XiModule()->IndexIdent(), ATableau);
}

TKcSvcWTableauClesModules TSvcWModulesCursus::TrierTableauDeModulesParNomEtCode(
    const TKcSvcWTableauClesModules& ATableau) {
  // This is also the index searched by AccederModuleParNomEtCode, so the sort compares names and
  // codes in the same way as the lookup.
  return TrierCles<TGenreModule>(*Base().XiModule()->FIndexLibelleCode, ATableau);
}

TKcSvcWTableauClesModules TSvcWModulesCursus::TrierTableauDeModulesParCodeEtNom(
    const TKcSvcWTableauClesModules& ATableau) {
  // The code leads and the name decides between equal codes: (Algebra, B), (Zoology, A), (Botany,
  // A) come out as (Botany, A), (Zoology, A), (Algebra, B).
  return TrierCles<TGenreModule>(*Base().XiModule()->FIndexCodeLibelle, ATableau);
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::TrierTableauDeCursusParCle(const TKcSvcWTableauClesCursus& ATableau) {
  // The table of the index and the kind given to the template must agree, here curricula for both,
  // since record numbers of one table mean nothing in the other.
  return TrierCles<TGenreCursus>(*Base().XiCursus()->IndexIdent(), ATableau);
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::TrierTableauDeCursusParNomEtCode(const TKcSvcWTableauClesCursus& ATableau) {
  // Keys that are equal in name and code, such as one key given twice, stay side by side in the
  // result, which is as long as the array received.
  return TrierCles<TGenreCursus>(*Base().XiCursus()->FIndexLibelleCode, ATableau);
}

TKcSvcWTableauClesCursus TSvcWModulesCursus::TrierTableauDeCursusParCodeEtNom(const TKcSvcWTableauClesCursus& ATableau) {
  // An empty array passes through both conversions and comes back empty.
  return TrierCles<TGenreCursus>(*Base().XiCursus()->FIndexCodeLibelle, ATableau);
}

}  // namespace kc
