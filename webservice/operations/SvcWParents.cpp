/*
 * Web service operations on parents: reading, changing, creating, deleting, finding and sorting
 * them, and linking them to students. A call turns the caller's keys into record numbers, reads
 * the lists of the base given by Base(), and hands changes to services instead of writing into the
 * lists. The single read of a parent's field goes through the table read with one key and takes
 * the first value. Field changes pass through ModifierParent, which works on a copy of the record;
 * the SMS authorisation and the kinship have service calls of their own. Where a change may create
 * a list entry, keys and value are checked first.
 */
#include "webservice/operations/SvcWParents.h"

#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/RequetesVisuIndividus.h"
#include "model/Responsables.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Responsable_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ClesSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TResp = TraitementsKC_Responsable;
namespace TRel = TraitementsKC_RelationEleveResponsable;

// Limits used for parents only; those for telephone, prefix, civility, city, country and province
// come from the included headers. The last three guard labels that may become new list entries, so
// they are applied before any creation.
constexpr int32_t kLongueurMaxNomParent = 30;
constexpr int32_t kLongueurMaxPrenomParent = 30;
constexpr int32_t kLongueurMaxAdresseParent = 32;
constexpr int32_t kLongueurMaxCodePostalParent = 5;
constexpr int32_t kLongueurMaxProfession = 40;
constexpr int32_t kLongueurMaxSituation = 40;
constexpr int32_t kLongueurMaxLienParente = 40;

TXiResponsable& Responsables(TBaseXiKC& b) { return *b.XiResponsable(); }

// The existence check must come first, since the pointer from Donnees is dereferenced at once. The
// result is a reference to the list's own record, not a copy: code that wants to alter a field
// copies the record first, as ModifierParent does.
const TypeResponsable& Responsable(TBaseXiKC& b, uint32_t n) {
  Responsables(b).VerifierArticleExiste(n);
  return *Responsables(b).Donnees(n);
}

// The last name is the one text with a message for an empty value. Creation, search and the name
// change share this check, so a name refused at creation cannot be brought in later by a change.
void VerifierNomParent(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWParents_RS_NomVide(), rs::SupSvcWParents_RS_NomAvecEspaces(),
                                         kLongueurMaxNomParent, rs::SupSvcWParents_RS_NomTropLong_D());
}

// There is no message for an empty value here, unlike for the last name: a parent may be created
// or searched with a last name alone as far as this check goes.
void VerifierPrenomParent(const std::string& prenom) {
  VerifierSansEspaceEtLongueurMax(prenom, rs::SupSvcWParents_RS_PrenomAvecEspaces(),
                                  rs::SupSvcWParents_RS_PrenomTropLong_D(), kLongueurMaxPrenomParent);
}

// One value per key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireParents(TBaseXiKC& base, const TKcSvcWTableauClesParents& cles, F&& lire) {
  // T has to be named by the caller, as it cannot be deduced from `lire`. The single reads rely on
  // the one-value-per-key rule when they take element [0] of a table built from one key.
  return ValeursDeNumeros<T>(NumerosDeTableauClesParents(cles), [&](uint32_t n) { return lire(base, n); });
}

// A text field of the guardian record: where it is, its check, the message
// of a refused change.
struct TypeChampTexteParent {
  // Gives a reference that can be written, so one accessor serves the read, the comparison and the
  // assignment. It is a plain function pointer, so the lambdas given below must capture nothing.
  std::string& (*Champ)(TypeResponsable&);
  // Returns nothing, so a refusal has to leave by exception; ModifierTexteParent goes on to the
  // change as soon as it returns.
  void (*Verifier)(const std::string&);
  // A function and not a stored text: the message is fetched at the moment of a change, not when
  // these constants are initialised.
  std::string (*MessageEchec)();
};

// Stands in for a missing check, so that ModifierTexteParent can call Verifier without testing for
// null. The e-mail uses it: its text goes to the guardian service as given.
void SansVerification(const std::string&) {}

const TypeChampTexteParent kNomParent{[](TypeResponsable& r) -> std::string& { return r.Nom; }, VerifierNomParent,
                                      rs::SupSvcWParents_RS_EchecModificationNom_D};
const TypeChampTexteParent kPrenomParent{[](TypeResponsable& r) -> std::string& { return r.Prenoms; },
                                         VerifierPrenomParent, rs::SupSvcWParents_RS_EchecModificationPrenom_D};
const TypeChampTexteParent kEMailParent{[](TypeResponsable& r) -> std::string& { return r.EMail; }, SansVerification,
                                        rs::SupSvcWParents_RS_EchecModificationEMail_D};
// The message and the limit are template arguments, which yields a function of the plain signature
// that Verifier expects. The four address lines share this check and its too-long message, but
// each has its own message for a failed change.
constexpr auto VerifierAdresseParent =
    VerifierLongueur<rs::SupSvcWParents_RS_AdresseTropLong_D, kLongueurMaxAdresseParent>;
// Shared by the fixed, mobile and office numbers, which therefore have the same limit and the same
// too-long message.
constexpr auto VerifierTelephoneParent =
    VerifierLongueur<rs::SupSvcWParents_RS_TelephoneTropLong_D, kLongueurMaxTelephone>;
const TypeChampTexteParent kAdresse1Parent{[](TypeResponsable& r) -> std::string& { return r.Adresse.Adresse1; },
                                           VerifierAdresseParent, rs::SupSvcWParents_RS_EchecModificationAdresse1_D};
const TypeChampTexteParent kAdresse2Parent{[](TypeResponsable& r) -> std::string& { return r.Adresse.Adresse2; },
                                           VerifierAdresseParent, rs::SupSvcWParents_RS_EchecModificationAdresse2_D};
const TypeChampTexteParent kAdresse3Parent{[](TypeResponsable& r) -> std::string& { return r.Adresse.Adresse3; },
                                           VerifierAdresseParent, rs::SupSvcWParents_RS_EchecModificationAdresse3_D};
const TypeChampTexteParent kAdresse4Parent{[](TypeResponsable& r) -> std::string& { return r.Adresse.Adresse4; },
                                           VerifierAdresseParent, rs::SupSvcWParents_RS_EchecModificationAdresse4_D};
const TypeChampTexteParent kCodePostalParent{
    [](TypeResponsable& r) -> std::string& { return r.Adresse.CodePostal; },
    VerifierLongueur<rs::SupSvcWParents_RS_CodePostalTropLong_D, kLongueurMaxCodePostalParent>,
    rs::SupSvcWParents_RS_EchecModificationCodePostal_D};
const TypeChampTexteParent kTelephoneFixeParent{[](TypeResponsable& r) -> std::string& { return r.TelephoneFixe; },
                                                VerifierTelephoneParent,
                                                rs::SupSvcWParents_RS_EchecModificationTelephoneFixe_D};
// The mobile number and its prefix are two fields of the same TelephonePortable, each changed by
// its own call; changing one sends the other back as it was read.
const TypeChampTexteParent kTelephonePortableParent{
    [](TypeResponsable& r) -> std::string& { return r.TelephonePortable.Numero; }, VerifierTelephoneParent,
    rs::SupSvcWParents_RS_EchecModificationTelephonePortable_D};
const TypeChampTexteParent kIndicatifParent{
    [](TypeResponsable& r) -> std::string& { return r.TelephonePortable.Indicatif; },
    VerifierLongueur<rs::SupSvcWParents_RS_IndicatifTropLong_D, kLongueurMaxIndicatif>,
    rs::SupSvcWParents_RS_EchecModificationIndicatif_D};
const TypeChampTexteParent kTelephoneBureauParent{[](TypeResponsable& r) -> std::string& { return r.TelephoneBureau; },
                                                  VerifierTelephoneParent,
                                                  rs::SupSvcWParents_RS_EchecModificationTelephoneBureau_D};

// A change of the whole record: the key converted, the value checked, nothing
// when the field already holds it, else the guardian service's Modifier.
template <class V, class Acces>
void ModifierParent(TBaseXiKC& base, TKcSvcWCleParent cle, const V& valeur, Acces&& champ,
                    std::string_view messageEchec) {
  const uint32_t n = NumeroDeCleParent(cle);
  // A copy, so the list's record stays as it is if the service refuses. Modifier receives the
  // whole record, so the fields not being changed carry the values read here; the copy must
  // therefore be taken afresh for each change.
  TypeResponsable r = Responsable(base, n);
  // The field is compared while it still holds the stored value; the assignment happens inside the
  // lambda, which must run only after that comparison. With 4 stored and 4 asked for, the service
  // is not called; with 7 asked for, the copy gets 7 and is sent. The lambda's result tells
  // whether the service accepted, and the message goes with the key for a refusal.
  ModifierSiDifferent(champ(r), valeur, static_cast<uint32_t>(cle), messageEchec, [&] {
    champ(r) = valeur;
    return TResp::Modifier(n, r);
  });
}

// The key is converted here for its check alone, and again in ModifierParent. Without the first
// conversion, a call with both a bad key and a name that is too long would report the name instead
// of the key.
void ModifierTexteParent(TBaseXiKC& base, const TypeChampTexteParent& champ, TKcSvcWCleParent cle,
                         const std::string& valeur) {
  NumeroDeCleParent(cle);  // the key before the value
  champ.Verifier(valeur);
  // The message is a temporary string that ModifierParent sees as a string_view. It lives until
  // the end of this full expression, so the view is valid throughout the call but must not be kept
  // beyond it.
  ModifierParent(base, cle, valeur, champ.Champ, champ.MessageEchec());
}

TKcSvcWTableauChaines LireTextesParents(TBaseXiKC& base, const TypeChampTexteParent& champ,
                                        const TKcSvcWTableauClesParents& cles) {
  // The lambda states no return type, so it yields a copy of the text although Champ gives a
  // reference. Changing the returned table, as the prefix read does, thus leaves the records
  // alone.
  return LireParents<std::string>(base, cles, [&](TBaseXiKC& b, uint32_t n) {
    // Read only: the accessor serves the setters too, hence not const.
    return champ.Champ(const_cast<TypeResponsable&>(Responsable(b, n)));
  });
}

// A reference held by number: `numero()` gives the entry of the value (it
// checks and creates); the change goes through Modifier.
template <class F>
void ModifierReferenceParent(TBaseXiKC& base, TKcSvcWCleParent cle, uint32_t TypeResponsable::*champ, F&& numero,
                             std::string_view messageEchec) {
  // Run for its check alone, before `numero()`, because that call may create an entry in a
  // reference list. A key refused here leaves the list as it was.
  NumeroDeCleParent(cle);
  // The entry is settled before ModifierParent copies the record. Creating it and changing the
  // parent are two separate service calls: an entry created here stays in its list even if the
  // change of the parent is then refused.
  const uint32_t entree = numero();
  ModifierParent(base, cle, entree, [&](TypeResponsable& r) -> uint32_t& { return r.*champ; }, messageEchec);
}
// Twin of ModifierReferenceParent for city, country and province. A member pointer to
// TypeResponsable cannot name a field nested in Adresse, so this one points into TypeAdresse and
// goes through r.Adresse. The order is the same: key, entry, then record.
template <class F>
void ModifierReferenceAdresseParent(TBaseXiKC& base, TKcSvcWCleParent cle, uint32_t TypeAdresse::*champ, F&& numero,
                                    std::string_view messageEchec) {
  NumeroDeCleParent(cle);
  const uint32_t entree = numero();
  ModifierParent(base, cle, entree, [&](TypeResponsable& r) -> uint32_t& { return r.Adresse.*champ; },
                 messageEchec);
}

// The entry of a label list (professions, situations, kinships) of that
// label, created through its service I when absent.
template <class I, class T>
uint32_t EntreeDeLibelle(TBaseXiKC& base, TXiListeLibelles<T>& liste, const std::string& libelle,
                         std::string_view messageCreation) {
  return EntreeDeListe<I>(base, liste, *liste.FIndexLibelle, &T::Libelle, libelle, messageCreation,
                          [&](I& s, uint32_t& cree) { s.Creer(libelle, cree); });
}

// Number 0 means that the record refers to nothing: the list is not asked and the text is empty. A
// parent whose NumeroProfession is 0 thus reads as "".
template <class T>
std::string LibelleDe(TXiListeLibelles<T>& liste, uint32_t numero) {
  std::string libelle;
  if (numero != 0) liste.GetLibelle(numero, libelle);
  return libelle;
}

// The link of the student and the guardian, 0 when none.
uint32_t Relation(TBaseXiKC& base, uint32_t eleve, uint32_t responsable) {
  // Student first, guardian second, the reverse of the public methods, which take the parent
  // first. Both are plain uint32_t, so the compiler does not notice a swap.
  return base.XiRelationEleveResponsable()->GetRelationEleveResponsable(eleve, responsable);
}

}  // namespace

// Resolved from FBaseXiKC at each call and not kept in the object; methods that need the base
// several times hold the reference in a local variable.
TBaseXiKC& TSvcWParents::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, count, list

bool TSvcWParents::CleParentEstValide(TKcSvcWCleParent AParent) {
  // Filters a table of one key: a valid key leaves size 1, an invalid one leaves size 0. Validity
  // thus has a single definition, the one used for tables.
  return ClesParentsValidesTableauDeParents(TableauClesParentsDe(AParent)).size() == 1;
}

TKcSvcWTableauClesParents TSvcWParents::ClesParentsValidesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  // The last argument chooses the half that is kept: true for the valid keys, false, in the next
  // method, for the others. Both read the same guardian list, so together they split a table.
  return FiltrerClesSelonValidite(Responsables(Base()), ATableau, true);
}

TKcSvcWTableauClesParents TSvcWParents::ClesParentsInvalidesTableauDeParents(
    const TKcSvcWTableauClesParents& ATableau) {
  return FiltrerClesSelonValidite(Responsables(Base()), ATableau, false);
}

uint32_t TSvcWParents::NombreParents() { return static_cast<uint32_t>(Responsables(Base()).GetNbArticles()); }

// The order is the one in which the list gives its record numbers; a caller who needs a given
// order passes the result to one of the two sorts below.
TKcSvcWTableauClesParents TSvcWParents::TousLesParents() {
  return TableauClesParentsDeNumeros(Responsables(Base()).GetNumerosArticles());
}

// --- creation, deletion, search, sorts

TKcSvcWCleParent TSvcWParents::CreerParent(const std::string& ANom, const std::string& APrenom) {
  // The checks stay outside the try block, so that their precise messages reach the caller. Inside
  // it, any exception is replaced by the general creation message.
  VerifierNomParent(ANom);
  VerifierPrenomParent(APrenom);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceResponsable> service;
    // A missing service is turned into an exception, so that it ends in the same catch as a
    // refused creation; this text is not the one reported to the caller.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceResponsable");
    TypeResponsable r;
    // Initialise first, then set the names: the other way round, the initialisation could
    // overwrite them.
    Responsables(base).InitialiserArticle(r);
    r.Nom = ANom;
    r.Prenoms = APrenom;
    uint32_t numero = 0;
    service->CreerSurModele(r, numero);
    const TKcSvcWCleParent cle = CleParentDeNumero(numero);
    // A creation that ends with key 0 counts as a failure even though the service raised nothing.
    // The test sits inside the try block so that it gives the same message as the other failures.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // RejeterOperation is relied on not to return: no value is returned after it, here or in the
    // other places where it guards the steps that follow.
    RejeterOperation(Format(rs::SupSvcWParents_RS_CreationImpossible_SS(), {ANom, APrenom}));
  }
}

void TSvcWParents::SupprimerParent(TKcSvcWCleParent AParent) {
  SupprimerTableauDeParents(TableauClesParentsDe(AParent));
}

void TSvcWParents::SupprimerTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWParents_RS_UnParentNonSupprimable(),
                                                        rs::SupSvcWParents_RS_DeuxParentsNonSupprimables(),
                                                        rs::SupSvcWParents_RS_TroisParentsNonSupprimables());
  // The whole table is converted before the deletion starts, so a key refused at this point stops
  // the call with no parent deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesParents(ATableau);
  // Deletion goes by table, with the failures collected in `refus` for the report. The last lambda
  // turns a record number back into a key, since keys are what the caller knows.
  SupprimerEtSignalerRefus(
      refus, numeros, Responsables(Base()),
      traitements::TraiterTableauAvecEchecs<IServiceResponsable, &IServiceResponsable::SupprimerTableau>,
      [](uint32_t n) { return static_cast<uint32_t>(CleParentDeNumero(n)); });
}

TKcSvcWTableauClesParents TSvcWParents::AccederParentsParNomEtPrenom(const std::string& ANom,
                                                                     const std::string& APrenom) {
  // The same checks in the same order as in CreerParent, so a search refuses the names that a
  // creation would refuse, and reports the last name first.
  VerifierNomParent(ANom);
  VerifierPrenomParent(APrenom);
  // Braces give the search record defined values throughout; only the two name fields are then
  // filled. Several parents may bear the same names, which is why the result is a table.
  TypeResponsable cle{};
  cle.Nom = ANom;
  cle.Prenoms = APrenom;
  const std::vector<uint32_t> trouves = Responsables(Base()).FIndexNomPrenomsAdresseCivilite->ListeNumeros(cle, 2);
  // No match is an error and not an empty table, so a caller who gets a result can count on at
  // least one key.
  if (trouves.empty()) throw Exception(Format(rs::SupSvcWParents_RS_Introuvable_SS(), {ANom, APrenom}));
  return TableauClesParentsDeNumeros(trouves);
}

TKcSvcWTableauClesParents TSvcWParents::TrierTableauDeParentsParCle(const TKcSvcWTableauClesParents& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesParents(ATableau);
  // Keys become numbers, the numbers are put in the order of the identifier index, and the result
  // is turned back into keys. The caller's table is left unchanged.
  return TableauClesParentsDeNumeros(TrierNumerosSelonIndex(*Responsables(Base()).IndexIdent(), numeros));
}

// Orders by the same index that AccederParentsParNomEtPrenom searches; the sort works from the
// records' stored names, not from anything the caller supplies.
TKcSvcWTableauClesParents TSvcWParents::TrierTableauDeParentsParNomEtPrenom(const TKcSvcWTableauClesParents& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesParents(ATableau);
  return TableauClesParentsDeNumeros(
      TrierNumerosSelonIndex(*Responsables(Base()).FIndexNomPrenomsAdresseCivilite, numeros));
}

// --- text properties

#define KC_TEXTE_PARENT(LIRE, MODIFIER, TABLEAU, CHAMP)                                                          \
  std::string TSvcWParents::LIRE(TKcSvcWCleParent AParent) { return TABLEAU(TableauClesParentsDe(AParent))[0]; } \
  void TSvcWParents::MODIFIER(TKcSvcWCleParent AParent, const std::string& AValeur) {                            \
    ModifierTexteParent(Base(), CHAMP, AParent, AValeur);                                                        \
  }                                                                                                              \
  TKcSvcWTableauChaines TSvcWParents::TABLEAU(const TKcSvcWTableauClesParents& ATableau) {                       \
    return LireTextesParents(Base(), CHAMP, ATableau);                                                           \
  }

// Each line defines three methods: the single read, the change and the table read, all driven by
// one field description. The single read calls the table read with one key and takes [0]. The
// mobile prefix is left out of this list because its table read replaces empty values.
KC_TEXTE_PARENT(NomParent, ModifierNomParent, NomsTableauDeParents, kNomParent)
KC_TEXTE_PARENT(PrenomParent, ModifierPrenomParent, PrenomsTableauDeParents, kPrenomParent)
KC_TEXTE_PARENT(EMailParent, ModifierEMailParent, EMailsTableauDeParents, kEMailParent)
KC_TEXTE_PARENT(Adresse1Parent, ModifierAdresse1Parent, Adresses1TableauDeParents, kAdresse1Parent)
KC_TEXTE_PARENT(Adresse2Parent, ModifierAdresse2Parent, Adresses2TableauDeParents, kAdresse2Parent)
KC_TEXTE_PARENT(Adresse3Parent, ModifierAdresse3Parent, Adresses3TableauDeParents, kAdresse3Parent)
KC_TEXTE_PARENT(Adresse4Parent, ModifierAdresse4Parent, Adresses4TableauDeParents, kAdresse4Parent)
KC_TEXTE_PARENT(CodePostalParent, ModifierCodePostalParent, CodesPostauxTableauDeParents, kCodePostalParent)
KC_TEXTE_PARENT(TelephoneFixeParent, ModifierTelephoneFixeParent, TelephonesFixesTableauDeParents, kTelephoneFixeParent)
KC_TEXTE_PARENT(TelephonePortableParent, ModifierTelephonePortableParent, TelephonesPortablesTableauDeParents,
                kTelephonePortableParent)
KC_TEXTE_PARENT(TelephoneBureauParent, ModifierTelephoneBureauParent, TelephonesBureauTableauDeParents,
                kTelephoneBureauParent)
#undef KC_TEXTE_PARENT

// The prefix: the base's default SMS prefix in place of an empty one; the
// setter compares with the stored text.
std::string TSvcWParents::IndicatifTelephonePortableParent(TKcSvcWCleParent AParent) {
  return IndicatifsTelephonesPortablesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
// The comparison uses the stored text, not the one the read gives. If the stored prefix is empty
// and the default is not, writing back the default just read is a real change: the parent then
// holds it as its own.
void TSvcWParents::ModifierIndicatifTelephonePortableParent(TKcSvcWCleParent AParent, const std::string& AIndicatif) {
  ModifierTexteParent(Base(), kIndicatifParent, AParent, AIndicatif);
}
TKcSvcWTableauChaines TSvcWParents::IndicatifsTelephonesPortablesTableauDeParents(
    const TKcSvcWTableauClesParents& ATableau) {
  TBaseXiKC& base = Base();
  TKcSvcWTableauChaines r = LireTextesParents(base, kIndicatifParent, ATableau);
  // Only the returned copies are filled in; the records keep their empty prefix. Such parents
  // therefore follow the default of the base if it is changed later.
  for (std::string& indicatif : r)
    if (indicatif.empty()) indicatif = base.ParametresConfiguration()->GetIndicatifSMSDefaut();
  return r;
}

// --- Boolean properties

bool TSvcWParents::EstDestinataireCourriersAbsencesParent(TKcSvcWCleParent AParent) {
  return SontDestinatairesCourriersAbsencesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
// This flag is changed like a text field, by sending back the whole record, but there is no value
// to check: both states are allowed.
void TSvcWParents::ModifierEstDestinataireCourriersAbsencesParent(TKcSvcWCleParent AParent, bool AEstDestinataire) {
  ModifierParent(Base(), AParent, AEstDestinataire,
                 [](TypeResponsable& r) -> bool& { return r.DestinataireEnvoiInfo; },
                 rs::SupSvcWParents_RS_EchecModificationDestinataire_D());
}
TKcSvcWTableauBooleens TSvcWParents::SontDestinatairesCourriersAbsencesTableauDeParents(
    const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<bool>(Base(), ATableau,
                           [](TBaseXiKC& b, uint32_t n) { return Responsable(b, n).DestinataireEnvoiInfo; });
}

bool TSvcWParents::AutorisationReceptionSMSParent(TKcSvcWCleParent AParent) {
  return AutorisationsReceptionSMSTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierAutorisationReceptionSMSParent(TKcSvcWCleParent AParent, bool AAutorisationReceptionSMS) {
  const uint32_t n = NumeroDeCleParent(AParent);
  // Unlike the other flag, this one has its own service call, which takes just the number and the
  // new state. No copy of the record is needed, so the comparison reads the list's record
  // directly. The same value as the stored one sends nothing.
  ModifierSiDifferent(Responsable(Base(), n).SMSAutorise, AAutorisationReceptionSMS, static_cast<uint32_t>(AParent),
                      rs::SupSvcWParents_RS_EchecModificationSMS_D(),
                      [&] {
                        std::string message;  // the refusal's own text is not passed on
                        return TResp::ModifierAutorisationSMS(n, AAutorisationReceptionSMS, message);
                      });
}
TKcSvcWTableauBooleens TSvcWParents::AutorisationsReceptionSMSTableauDeParents(
    const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<bool>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) { return Responsable(b, n).SMSAutorise; });
}

// --- list properties

std::string TSvcWParents::CiviliteParent(TKcSvcWCleParent AParent) {
  return CivilitesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierCiviliteParent(TKcSvcWCleParent AParent, const std::string& ACivilite) {
  TBaseXiKC& base = Base();
  // The check and the search for the entry sit in the lambda so that they run after the key check.
  // Inside it the order matters too: the civility is checked before an entry may be created for
  // it.
  ModifierReferenceParent(
      base, AParent, &TypeResponsable::NumeroCivilite,
      [&] {
        VerifierSansEspaceEtLongueurMax(ACivilite, rs::SupSvcWParents_RS_CiviliteAvecEspaces(),
                                        rs::SupSvcWParents_RS_CiviliteTropLong_D(), kLongueurMaxCivilite);
        TXiCivilite& civilites = *base.XiCivilite();
        return EntreeDeListe<IServiceCivilite>(base, civilites, *civilites.FIndexNom, &TypeCivilite::Nom, ACivilite,
                                               rs::SvcWPersonnes_RS_CreationCiviliteImpossible_S(),
                                               [&](IServiceCivilite& s, uint32_t& cree) { s.Creer(ACivilite, cree); });
      },
      rs::SupSvcWParents_RS_EchecModificationCivilite_D());
}
TKcSvcWTableauChaines TSvcWParents::CivilitesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  // The civility is asked for by guardian number, not by reading NumeroCivilite and looking it up,
  // as is done for the profession and the situation.
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    std::string civilite;
    b.RequetesVisuResponsable()->GetCivilite(n, civilite);
    return civilite;
  });
}

std::string TSvcWParents::ProfessionParent(TKcSvcWCleParent AParent) {
  return ProfessionsTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierProfessionParent(TKcSvcWCleParent AParent, const std::string& AProfession) {
  TBaseXiKC& base = Base();
  // The length is checked inside the lambda, hence after the key and before the list is touched: a
  // label over the limit of 40 creates no entry. An empty label has no shortcut here, unlike for
  // the city, and goes on to EntreeDeLibelle.
  ModifierReferenceParent(
      base, AParent, &TypeResponsable::NumeroProfession,
      [&] {
        VerifierLongueurMax(AProfession, rs::SupSvcWParents_RS_ProfessionTropLong_D(), kLongueurMaxProfession);
        return EntreeDeLibelle<IServiceProfession>(base, *base.XiProfession(), AProfession,
                                                   rs::SupSvcWParents_RS_CreationProfessionImpossible_S());
      },
      rs::SupSvcWParents_RS_EchecModificationProfession_D());
}
TKcSvcWTableauChaines TSvcWParents::ProfessionsTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    return LibelleDe(*b.XiProfession(), Responsable(b, n).NumeroProfession);
  });
}

std::string TSvcWParents::SituationProfessionnelleParent(TKcSvcWCleParent AParent) {
  return SituationsProfessionnellesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierSituationProfessionnelleParent(TKcSvcWCleParent AParent, const std::string& ASituation) {
  TBaseXiKC& base = Base();
  // Same path as the profession, with another list, service and limit constant. A label already in
  // the list is reused, so two parents with the same situation refer to the same entry.
  ModifierReferenceParent(
      base, AParent, &TypeResponsable::NumeroSituation,
      [&] {
        VerifierLongueurMax(ASituation, rs::SupSvcWParents_RS_SituationTropLong_D(), kLongueurMaxSituation);
        return EntreeDeLibelle<IServiceSituation>(base, *base.XiSituation(), ASituation,
                                                  rs::SupSvcWParents_RS_CreationSituationImpossible_S());
      },
      rs::SupSvcWParents_RS_EchecModificationSituation_D());
}
TKcSvcWTableauChaines TSvcWParents::SituationsProfessionnellesTableauDeParents(
    const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    return LibelleDe(*b.XiSituation(), Responsable(b, n).NumeroSituation);
  });
}

std::string TSvcWParents::VilleParent(TKcSvcWCleParent AParent) {
  return VillesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierVilleParent(TKcSvcWCleParent AParent, const std::string& AVille) {
  TBaseXiKC& base = Base();
  // The return type is written out because the lambda returns both a literal 0, an int, and an
  // entry number; without it the two types would clash.
  ModifierReferenceAdresseParent(
      base, AParent, &TypeAdresse::Ville,
      [&]() -> uint32_t {
        // An empty text clears the reference and neither searches nor creates an entry. With city
        // 12 stored, the value becomes 0, which differs, so the record is sent with 0; if it
        // already held 0, nothing is sent.
        if (AVille.empty()) return 0;
        VerifierLongueurMax(AVille, rs::SupSvcWParents_RS_VilleTropLong_D(), kLongueurMaxVille);
        TXiLieu& lieux = *base.XiLieu();
        return EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, AVille,
                                           rs::SupSvcWParents_RS_CreationVilleImpossible_S(),
                                           [&](IServiceLieu& s, uint32_t& cree) { s.Creer(AVille, 0, cree); });
      },
      rs::SupSvcWParents_RS_EchecModificationVille_D());
}
TKcSvcWTableauChaines TSvcWParents::VillesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    // The number is passed on even when it is 0: unlike LibelleDe, this read leaves that case to
    // the list. Country and province do the same.
    return b.XiLieu()->GetLibelle(Responsable(b, n).Adresse.Ville);
  });
}

std::string TSvcWParents::PaysParent(TKcSvcWCleParent AParent) {
  return PaysTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierPaysParent(TKcSvcWCleParent AParent, const std::string& APays) {
  TBaseXiKC& base = Base();
  ModifierReferenceAdresseParent(
      base, AParent, &TypeAdresse::NumeroPays,
      [&]() -> uint32_t {
        // Same rule as for the city: empty gives 0 and leaves the list of countries alone. For a
        // new country the caller supplies just one text, which is used for the first two arguments
        // of Creer.
        if (APays.empty()) return 0;
        VerifierLongueurMax(APays, rs::SupSvcWParents_RS_PaysTropLong_D(), kLongueurMaxPays);
        TXiPays& pays = *base.XiPays();
        return EntreeDeListe<IServicePays>(base, pays, *pays.FIndexNom, &TypePays::Nom, APays,
                                           rs::SupSvcWParents_RS_CreationPaysImpossible_S(),
                                           [&](IServicePays& s, uint32_t& cree) { s.Creer(APays, APays, "", cree); });
      },
      rs::SupSvcWParents_RS_EchecModificationPays_D());
}
TKcSvcWTableauChaines TSvcWParents::PaysTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    return b.XiPays()->GetNom(Responsable(b, n).Adresse.NumeroPays);
  });
}

std::string TSvcWParents::ProvinceParent(TKcSvcWCleParent AParent) {
  return ProvincesTableauDeParents(TableauClesParentsDe(AParent))[0];
}
void TSvcWParents::ModifierProvinceParent(TKcSvcWCleParent AParent, const std::string& AProvince) {
  TBaseXiKC& base = Base();
  ModifierReferenceAdresseParent(
      base, AParent, &TypeAdresse::NumeroProvince,
      [&]() -> uint32_t {
        // Empty clears the province, as for city and country; this return comes before the length
        // check and the search, so neither sees an empty text.
        if (AProvince.empty()) return 0;
        VerifierLongueurMax(AProvince, rs::SupSvcWParents_RS_ProvinceTropLong_D(), kLongueurMaxProvince);
        TXiProvince& provinces = *base.XiProvince();
        return EntreeDeListe<IServiceProvince>(base, provinces, *provinces.FIndexNom, &TypeProvince::Nom, AProvince,
                                               rs::SupSvcWParents_RS_CreationProvinceImpossible_S(),
                                               [&](IServiceProvince& s, uint32_t& cree) { s.Creer(AProvince, cree); });
      },
      rs::SupSvcWParents_RS_EchecModificationProvince_D());
}
TKcSvcWTableauChaines TSvcWParents::ProvincesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) {
  return LireParents<std::string>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) {
    return b.XiProvince()->GetNom(Responsable(b, n).Adresse.NumeroProvince);
  });
}

// --- kinship and students

std::string TSvcWParents::LienParenteEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant) {
  // The kinship belongs to the link and not to the parent, so one parent can have a different
  // kinship with each student. The read goes from the two keys to the link, from the link to the
  // kinship number, and from there to the label, which is empty for number 0.
  const uint32_t responsable = NumeroDeCleParent(AParent);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const uint32_t relation = Relation(base, eleve, responsable);
  return LibelleDe(*base.XiLienParente(), base.XiRelationEleveResponsable()->GetLienParente(relation));
}

// A student not linked to the parent is refused before any kinship label is
// created (it used to succeed without change, the label created).
void TSvcWParents::ModifierLienParenteEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant,
                                                     const std::string& ALien) {
  const uint32_t responsable = NumeroDeCleParent(AParent);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const uint32_t relation = Relation(base, eleve, responsable);
  // The length is checked before the link is tested, so a label that is too long is reported as
  // such even for a student who is not linked.
  VerifierLongueurMax(ALien, rs::SupSvcWParents_RS_LienParenteTropLong_D(), kLongueurMaxLienParente);
  // Built once, because two refusals share it: no link, and a change the service turns down.
  const std::string echec = MessageAvecCle(rs::SupSvcWParents_RS_EchecModificationLienParente_D(), static_cast<uint32_t>(AParent));
  if (relation == 0) RejeterOperation(echec);
  const uint32_t lien = EntreeDeLibelle<IServiceLienParente>(base, *base.XiLienParente(), ALien,
                                                             rs::SupSvcWParents_RS_CreationLienParenteImpossible_S());
  // The comparison is between entry numbers, not texts: if the link holds 3 and the label leads to
  // entry 3, the method ends without calling the service; entry 5 would be sent to it.
  if (base.XiRelationEleveResponsable()->GetLienParente(relation) == lien) return;
  if (!TRel::ModifierLienParente(relation, lien)) RejeterOperation(echec);
}

TKcSvcWTableauClesEtudiants TSvcWParents::EtudiantsParent(TKcSvcWCleParent AParent) {
  const uint32_t responsable = NumeroDeCleParent(AParent);
  return TableauClesEtudiantsDeNumeros(Base().XiRelationEleveResponsable()->GetElevesDeResponsable(responsable));
}

void TSvcWParents::AssocierEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant, uint32_t ANiveau) {
  // The level is tested before the keys, so a call with a wrong level and a wrong key reports the
  // level.
  if (ANiveau != 1 && ANiveau != 2) RejeterOperation(rs::SupSvcWParents_RS_NiveauInvalide());
  const uint32_t responsable = NumeroDeCleParent(AParent);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  // An existing link ends the call quietly, so repeating it does no harm and creates no second
  // link. The stored level is kept: a link made with level 1 stays at 1 when the call is repeated
  // with 2.
  if (Relation(base, eleve, responsable) != 0) return;
  TypeRelationEleveResponsable relation;
  // As in CreerParent, the record is initialised before its fields are set, so that the three
  // values below are not overwritten.
  base.XiRelationEleveResponsable()->InitialiserArticle(relation);
  relation.NumeroEleve = eleve;
  relation.NumeroResponsable = responsable;
  relation.Niveau = ANiveau;
  uint32_t cree = 0;
  if (!TRel::CreerSurModele(relation, cree))
    RejeterOperation(Format(rs::SupSvcWParents_RS_EchecAssociation_DD(),
                            {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(AParent)}));
}

// Not the mirror of AssocierEtudiantParent, where a repeated call succeeds: removing a link that
// is not there is reported as a failure. The message also takes the parent's key first and the
// student's second, the reverse of the association message.
void TSvcWParents::EnleverEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant) {
  const uint32_t responsable = NumeroDeCleParent(AParent);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  // An unlinked student gives number 0, which the relation service refuses.
  if (!TRel::Supprimer(Relation(Base(), eleve, responsable)))
    RejeterOperation(Format(rs::SupSvcWParents_RS_EchecEnlever_DD(),
                            {static_cast<uint32_t>(AParent), static_cast<uint32_t>(AEtudiant)}));
}

}  // namespace kc
