/*
 * Serves the teacher operations of the web service: validity and lists, creation and deletion,
 * lookups, fields, photos and sorts. Keys received from the caller are turned into record numbers,
 * and single reads call the array form and take its first element. Changes go through the
 * treatments of TR; field changes are generally compared with the stored value first, so that an
 * equal value costs no treatment, and a refusal becomes a rejection naming the key. The plain text
 * fields are described by constants, from which macros generate their operations. The base is
 * fetched through Base() on each call.
 */
#include "webservice/operations/SvcWEnseignants.h"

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
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RequetesVisuIndividus.h"
#include "model/Ressources.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TR = TraitementsKC_Ressource;

// These limits are set here for teachers alone. Those for names, codes, identifiers, e-mails and
// telephones are constants shared through the included headers.
constexpr int32_t kLongueurMaxPrenomEnseignant = 30;
constexpr int32_t kLongueurMaxAdresseEnseignant = 60;
constexpr int32_t kLongueurMaxCodePostalEnseignant = 8;
constexpr int32_t kLongueurMaxReference = 30;  // town, country, province

// The record is dereferenced without a test, so numero must belong to an existing resource. The
// kind has to be compared because teachers share the resource table with rooms, classes and
// groups.
bool EstProfesseur(TBaseXiKC& base, uint32_t numero) {
  return Ressources(base).Donnees(numero)->Genre == TypeGenreRessource::Professeur;
}

// The one text check here that refuses an empty value: a teacher must have a name, while first
// name, code and the rest may be left out.
void VerifierNomEnseignant(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWEnseignants_RS_NomVide(),
                                         rs::SupSvcWEnseignants_RS_NomAvecEspaces(), kLongueurMaxNomRessource,
                                         rs::SupSvcWEnseignants_RS_NomTropLong_D());
}
// Uses the messages and the limit of the name but accepts an empty text, so a maiden name can be
// cleared.
void VerifierNomJeuneFille(const std::string& nom) {
  VerifierSansEspaceEtLongueurMax(nom, rs::SupSvcWEnseignants_RS_NomAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_NomTropLong_D(), kLongueurMaxNomRessource);
}
void VerifierPrenomEnseignant(const std::string& prenom) {
  VerifierSansEspaceEtLongueurMax(prenom, rs::SupSvcWEnseignants_RS_PrenomAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_PrenomTropLong_D(), kLongueurMaxPrenomEnseignant);
}
void VerifierCode(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWEnseignants_RS_CodeAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_CodeTropLong_D(), kLongueurMaxCodeRessource);
}
// An empty identifier passes, as a teacher may have none. AccederEnseignantParIdentifiant
// therefore needs its own test for it.
void VerifierIdentifiantEnseignant(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWEnseignants_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_IdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}
void VerifierEMail(const std::string& email) {
  VerifierSansEspaceEtLongueurMax(email, rs::SupSvcWEnseignants_RS_EMailAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_EMailTropLong_D(), kLongueurMaxEMail);
}
// From here on only the length is checked: spaces are normal in addresses, postal codes and
// telephone numbers.
void VerifierAdresseEnseignant(const std::string& adresse) {
  VerifierLongueurMax(adresse, rs::SupSvcWEnseignants_RS_AdresseTropLong_D(), kLongueurMaxAdresseEnseignant);
}
void VerifierCodePostal(const std::string& code) {
  VerifierLongueurMax(code, rs::SupSvcWEnseignants_RS_CodePostalTropLong_D(), kLongueurMaxCodePostalEnseignant);
}
void VerifierTelephoneEnseignant(const std::string& numero) {
  VerifierLongueurMax(numero, rs::SupSvcWEnseignants_RS_TelephoneTropLong_D(), kLongueurMaxTelephone);
}
// The prefix has no limit of its own; it shares the one for telephone numbers.
void VerifierIndicatif(const std::string& indicatif) {
  VerifierLongueurMax(indicatif, rs::SupSvcWEnseignants_RS_IndicatifTropLong_D(), kLongueurMaxTelephone);
}

// Turns a getter that writes into a string parameter into one that returns its text. The string
// starts empty, so a getter that writes nothing gives an empty text.
template <class F>
std::string TexteLu(F&& lire) {
  std::string t;
  lire(t);
  return t;
}

// Defines one TChampTextePersonne constant: how to read the field, check a new value, apply it and
// word a failure. CHAMP is pasted as text, so it may be a path such as Adresse.CodePostal. The
// failure text is given as a function, not called here. Without extra arguments the list ends with
// a comma, which a braced initializer allows.
#define KC_CHAMP_TEXTE(NOM, CHAMP, VERIFIER, TRAITEMENT, ECHEC, ...)                                              \
  const TChampTextePersonne NOM{[](TBaseXiKC& b, uint32_t n) { return std::string(Ressource(b, n).CHAMP); },      \
                                VERIFIER, [](uint32_t n, const std::string& v) { return TR::TRAITEMENT(n, v); }, \
                                rs::SupSvcWEnseignants_RS_##ECHEC, __VA_ARGS__}

// Each line ties a field to its check, treatment and failure text. The checks share one signature
// and so do the treatments, so a mismatched pair would still compile; compare all four names when
// adding a field.
KC_CHAMP_TEXTE(kNomEnseignant, Nom, VerifierNomEnseignant, ModifierNom, EchecModificationNom_D);
KC_CHAMP_TEXTE(kPrenomEnseignant, Prenom, VerifierPrenomEnseignant, ModifierPrenom, EchecModificationPrenom_D);
// The code's shortcut compares as the base does: case ignored.
KC_CHAMP_TEXTE(kCodeEnseignant, Code, VerifierCode, ModifierCode, EchecModificationCode_D, true);
KC_CHAMP_TEXTE(kIdentifiantEnseignant, Identifiant, VerifierIdentifiantEnseignant, ModifierIdentifiant,
               EchecModificationIdentifiant_D);
KC_CHAMP_TEXTE(kNomJeuneFilleEnseignant, NomJF, VerifierNomJeuneFille, ModifierNomJF, EchecModificationNomJeuneFille_D);
KC_CHAMP_TEXTE(kEMailEnseignant, Email, VerifierEMail, ModifierEmail, EchecModificationEMail_D);
// The four address lines share one check, but each has its own treatment and failure text, so they
// are changed one at a time.
KC_CHAMP_TEXTE(kAdresse1Enseignant, Adresse.Adresse1, VerifierAdresseEnseignant, ModifierAdresse1,
               EchecModificationAdresse1_D);
KC_CHAMP_TEXTE(kAdresse2Enseignant, Adresse.Adresse2, VerifierAdresseEnseignant, ModifierAdresse2,
               EchecModificationAdresse2_D);
KC_CHAMP_TEXTE(kAdresse3Enseignant, Adresse.Adresse3, VerifierAdresseEnseignant, ModifierAdresse3,
               EchecModificationAdresse3_D);
KC_CHAMP_TEXTE(kAdresse4Enseignant, Adresse.Adresse4, VerifierAdresseEnseignant, ModifierAdresse4,
               EchecModificationAdresse4_D);
KC_CHAMP_TEXTE(kCodePostalEnseignant, Adresse.CodePostal, VerifierCodePostal, ModifierCodePostal,
               EchecModificationCodePostal_D);
KC_CHAMP_TEXTE(kTelephoneFixeEnseignant, Telephone.Fixe, VerifierTelephoneEnseignant, ModifierTelephoneFixe,
               EchecModificationTelephoneFixe_D);
// The mobile number and its prefix are two separate fields with separate treatments: changing one
// operation's field does not send the other along.
KC_CHAMP_TEXTE(kTelephonePortableEnseignant, Telephone.Portable.Numero, VerifierTelephoneEnseignant,
               ModifierTelephonePortable, EchecModificationTelephonePortable_D);
KC_CHAMP_TEXTE(kIndicatifEnseignant, Telephone.Portable.Indicatif, VerifierIndicatif,
               ModifierTelephonePortableIndicatif, EchecModificationIndicatif_D);
#undef KC_CHAMP_TEXTE

// The record itself holds only the number of the civility, so its text is obtained through the
// query object.
std::string CiviliteProfesseur(TBaseXiKC& b, uint32_t n) {
  return TexteLu([&](std::string& t) { b.RequetesVisuProfesseur()->GetCivilite(n, t); });
}
// Serves the read operations and also gives ModifierIdentifiantCASEnseignant the present text to
// start from.
std::string IdentifiantCASProfesseur(TBaseXiKC& b, uint32_t n) {
  return TexteLu([&](std::string& t) { b.RequetesVisuProfesseur()->GetLoginCAS(n, t); });
}
// Besides the read operations, ModifierIdentifiantConnexionEnseignant uses it to see whether the
// requested login is already in place.
std::string IdentifiantConnexionProfesseur(TBaseXiKC& b, uint32_t n) {
  return TexteLu([&](std::string& t) { b.RequetesVisuProfesseur()->GetLoginNet(n, t); });
}
// The address stores the number of an entry in the list of towns; the label comes from that list.
std::string VilleProfesseur(TBaseXiKC& b, uint32_t n) { return b.XiLieu()->GetLibelle(Ressource(b, n).Adresse.Ville); }
std::string PaysProfesseur(TBaseXiKC& b, uint32_t n) { return StrPaysRessource(&b, n); }
std::string ProvinceProfesseur(TBaseXiKC& b, uint32_t n) {
  return TexteLu([&](std::string& t) { b.RequetesVisuProfesseur()->GetProvince(n, t); });
}
// The record stores the owner as a number, which is turned into a name here.
std::string ProprietaireProfesseur(TBaseXiKC& b, uint32_t n) { return NomProprietaire(Ressource(b, n).Proprietaire); }

// The values of every key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireEnseignants(TBaseXiKC& base, const TKcSvcWTableauClesEnseignants& cles, F&& lire) {
  // The common path of the text, consent and date reads. lire receives the base and a number, so a
  // plain function such as VilleProfesseur, the Lire of a field constant or a local lambda all
  // fit.
  const TCardinalDynArray numeros = NumerosDeTableauClesEnseignants(cles);
  return ValeursDeNumeros<T>(numeros, [&](uint32_t n) { return lire(base, n); });
}

// A consent: the treatment answers false on a refusal or an error result.
void ModifierConsentement(TBaseXiKC& base, TKcSvcWCleEnseignant cle, bool TypeRessource::*champ, bool valeur,
                          bool (*traitement)(uint32_t, bool, std::string&), std::string_view messageEchec) {
  // champ is used only to compare the present value with the new one; the treatment does the
  // writing. The caller must therefore pass a field and a treatment that go together, or a needed
  // change could be skipped as already done.
  const uint32_t n = NumeroDeCleEnseignant(cle);
  ModifierSiDifferent(Ressource(base, n).*champ, valeur, static_cast<uint32_t>(cle), messageEchec, [&] {
    // The treatment needs a string to write into. Its text isn't passed on: the caller gets
    // messageEchec with the key.
    std::string message;
    return traitement(n, valeur, message);
  });
}

// A reference to a list by its label: the key first; an empty label clears
// it, any other is checked, looked up and created when absent (the entry
// stays when the change then fails); then the shortcut and the treatment.
template <class F>
void ModifierReferenceParLibelle(TKcSvcWCleEnseignant cle, const std::string& libelle, uint32_t TypeAdresse::*champ,
                                 TBaseXiKC& base, std::string_view messageLongueur, F&& entree,
                                 bool (*traitement)(uint32_t, uint32_t), std::string_view messageEchec) {
  const uint32_t n = NumeroDeCleEnseignant(cle);
  // 0 stands for no reference. With entry 12 stored and an empty label, 0 differs from 12 and the
  // treatment is called with 0 to clear it; with 0 already stored, nothing is called.
  uint32_t numero = 0;
  if (!libelle.empty()) {
    // Has to come before entree(), which may create the entry: otherwise a label that is too long
    // could be added to the list before the request is refused.
    VerifierLongueurMax(libelle, messageLongueur, kLongueurMaxReference);
    numero = entree();
  }
  // What is compared is the number of the entry, not the label, so a label that leads to the entry
  // already stored calls no treatment.
  ModifierSiDifferent(Ressource(base, n).Adresse.*champ, numero, static_cast<uint32_t>(cle), messageEchec,
                      [&] { return traitement(n, numero); });
}

}  // namespace

// The base is worked out again from FBaseXiKC at each call and not kept, so every operation goes
// through this one access point.
TBaseXiKC& TSvcWEnseignants::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWEnseignants::CleEnseignantEstValide(TKcSvcWCleEnseignant AEnseignant) {
  // The filter leaves one key if it is valid and none otherwise, so a bad key answers false here
  // where the reading operations would raise.
  return ClesEnseignantsValidesTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant)).size() == 1;
}

TKcSvcWTableauClesEnseignants TSvcWEnseignants::ClesEnseignantsValidesTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  TBaseXiKC& base = Base();
  // The number must exist among the resources and also pass EstProfesseur, since the key of
  // another kind of resource is not a valid teacher key.
  return ClesPersonnesSelonValidite(Ressources(base), ATableau, true,
                                    [&](uint32_t n) { return EstProfesseur(base, n); });
}

TKcSvcWTableauClesEnseignants TSvcWEnseignants::ClesEnseignantsInvalidesTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  TBaseXiKC& base = Base();
  // Same test as for the valid keys, with the flag turned round to keep those that fail it. A
  // change to the test must be made in both places, or the two answers stop being complementary.
  return ClesPersonnesSelonValidite(Ressources(base), ATableau, false,
                                    [&](uint32_t n) { return EstProfesseur(base, n); });
}

uint32_t TSvcWEnseignants::NombreEnseignants() {
  // Asks the resource table for the count directly, without building the array of keys that
  // TousLesEnseignants returns.
  return static_cast<uint32_t>(Ressources(Base()).NombreRessourcesDeGenre(TypeGenreRessource::Professeur));
}

TKcSvcWTableauClesEnseignants TSvcWEnseignants::TousLesEnseignants() {
  return TableauClesEnseignantsDeNumeros(Ressources(Base()).GetRessourcesDeGenre(TypeGenreRessource::Professeur));
}

// --- creation, deletion

TKcSvcWCleEnseignant TSvcWEnseignants::CreerEnseignant(const std::string& ANom, const std::string& APrenom,
                                                       const std::string& ACode) {
  // The checks stand before the try on purpose: inside it, the catch would replace their precise
  // messages with the general creation failure.
  VerifierNomEnseignant(ANom);
  VerifierPrenomEnseignant(APrenom);
  VerifierCode(ACode);
  TBaseXiKC& base = Base();
  // Whatever goes wrong in here, a service not found, an exception from it or a missing number,
  // reaches the caller as one rejection with the name, first name and code. The texts thrown
  // inside the block serve only to get to the catch.
  try {
    Intf<IServiceProfesseur> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceProfesseur");
    uint32_t numero = 0;
    // The service takes the code first, then name and first name, unlike this method's own
    // parameters. All three are strings, so a swap would compile without a word.
    service->Creer(ACode, ANom, APrenom, 0, numero);
    const TKcSvcWCleEnseignant cle = CleEnseignantDeNumero(numero);
    // numero starts at 0, so a service that returns without setting it is recognised here and
    // treated as a failed creation.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWEnseignants_RS_CreationImpossible_SSS(), {ANom, APrenom, ACode}));
  }
}

TKcSvcWCleEnseignant TSvcWEnseignants::CreerEnseignantAvecIdentifiant(const std::string& ANom,
                                                                      const std::string& APrenom,
                                                                      const std::string& ACode,
                                                                      const std::string& AIdentifiant) {
  // Checked before anything is created, so a badly formed identifier doesn't leave a teacher
  // behind. The name, first name and code are checked later, when the first step below calls
  // CreerEnseignant.
  VerifierIdentifiantEnseignant(AIdentifiant);
  // The helper receives the creation, the setting of the identifier and the failure text as three
  // functions. The identifier can only be set in a second step, because the creation service
  // doesn't take one.
  return CreerPersonneAvecIdentifiant<TKcSvcWCleEnseignant>(
      [&] { return CreerEnseignant(ANom, APrenom, ACode); },
      [&](TKcSvcWCleEnseignant cle) { return TR::ModifierIdentifiant(NumeroDeCleEnseignant(cle), AIdentifiant); },
      [&] {
        return Format(rs::SupSvcWEnseignants_RS_CreationIdentifiantImpossible_SSSS(),
                      {AIdentifiant, ANom, APrenom, ACode});
      });
}

void TSvcWEnseignants::SupprimerEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  // Goes through the array form, so a single refusal is worded by the same composed message as
  // several.
  SupprimerTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant));
}

void TSvcWEnseignants::SupprimerTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) {
  // Three wordings, for one, two and three teachers that could not be deleted.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWEnseignants_RS_UnEnseignantNonSupprimable(),
                                                        rs::SupSvcWEnseignants_RS_DeuxEnseignantsNonSupprimables(),
                                                        rs::SupSvcWEnseignants_RS_TroisEnseignantsNonSupprimables());
  // The whole array is converted before the first deletion, so an invalid key ends the call with
  // nothing deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesEnseignants(ATableau);
  // The numbers the treatment reports (all of them when its call raised),
  // named in input order, once each, when their teacher is still there.
  const std::vector<uint32_t> echecs = TR::SupprimerTableauRessources(numeros);
  // binary_search needs echecs in ascending order; an unsorted list could hide a refused teacher
  // from the message. The test is run on numeros, which is what keeps the names in input order.
  // The last function turns a number back into the key that the caller knows.
  SignalerPersonnesNonSupprimees(
      refus, numeros, Ressources(Base()),
      [&](uint32_t n) { return std::binary_search(echecs.begin(), echecs.end(), n); },
      [](uint32_t n) { return static_cast<uint32_t>(CleEnseignantDeNumero(n)); });
}

// --- lookups

TKcSvcWCleEnseignant TSvcWEnseignants::AccederEnseignantParNomPrenomEtCode(const std::string& ANom,
                                                                           const std::string& APrenom,
                                                                           const std::string& ACode) {
  // The same checks as in CreerEnseignant, so a text that could not have been stored is refused
  // with its own message instead of being searched for.
  VerifierNomEnseignant(ANom);
  VerifierPrenomEnseignant(APrenom);
  VerifierCode(ACode);
  // A search model, not a new record: only the fields compared by the index are filled in, the
  // rest stays value-initialised. Searching by another index means filling in that index's fields.
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Professeur;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  cle.Code = ACode;
  // The kind is part of the index, so a resource of another kind with the same name isn't
  // returned. A result of 0 means that nothing matched, and it is raised as an error, not returned
  // as a key.
  const uint32_t n = Ressources(Base()).FIndexGenreNomPrenomCode->ChercherNumero(cle, 0);
  if (n == 0)
    throw Exception(Format(rs::SupSvcWEnseignants_RS_IntrouvableNomPrenomCode_SSS(), {ANom, APrenom, ACode}));
  return CleEnseignantDeNumero(n);
}

TKcSvcWCleEnseignant TSvcWEnseignants::AccederEnseignantParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantEnseignant(AIdentifiant);
  // The check above lets an empty text through. Several teachers may have no identifier, so an
  // empty one can't designate any of them and is refused before the search.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWEnseignants_RS_AccesIdentifiantVide());
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Professeur;
  cle.Identifiant = AIdentifiant;
  // This index combines kind and identifier, hence both fields in the model; leaving out the kind
  // would look among the wrong resources.
  const uint32_t n = Ressources(Base()).FIndexGenreIdentifiant->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWEnseignants_RS_IdentifiantIntrouvable_S(), {AIdentifiant}));
  return CleEnseignantDeNumero(n);
}

// --- the plain text fields

#define KC_CHAMP_OPERATIONS(OP, TABLEAU, CHAMP, PARAM)                                                          \
  std::string TSvcWEnseignants::OP##Enseignant(TKcSvcWCleEnseignant AEnseignant) {                              \
    return TABLEAU##TableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];                              \
  }                                                                                                             \
  void TSvcWEnseignants::Modifier##OP##Enseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& PARAM) { \
    ModifierChampTexte(Base(), CHAMP, AEnseignant, NumeroDeCleEnseignant, PARAM);                               \
  }                                                                                                             \
  TKcSvcWTableauChaines TSvcWEnseignants::TABLEAU##TableauDEnseignants(                                         \
      const TKcSvcWTableauClesEnseignants& ATableau) {                                                          \
    return LireEnseignants<std::string>(Base(), ATableau, CHAMP.Lire);                                          \
  }

// Each line generates three operations; this one gives NomEnseignant, ModifierNomEnseignant and
// NomsTableauDEnseignants. The read takes element 0 of the array form, while the change hands over
// the constant and the key conversion, so reading and changing rely on the same field description.
KC_CHAMP_OPERATIONS(Nom, Noms, kNomEnseignant, ANom)
KC_CHAMP_OPERATIONS(Prenom, Prenoms, kPrenomEnseignant, APrenom)
KC_CHAMP_OPERATIONS(Code, Codes, kCodeEnseignant, ACode)
KC_CHAMP_OPERATIONS(Identifiant, Identifiants, kIdentifiantEnseignant, AIdentifiant)
KC_CHAMP_OPERATIONS(EMail, EMails, kEMailEnseignant, AEMail)
KC_CHAMP_OPERATIONS(NomJeuneFille, NomsJeuneFille, kNomJeuneFilleEnseignant, ANomJeuneFille)
KC_CHAMP_OPERATIONS(Adresse1, Adresses1, kAdresse1Enseignant, AAdresse1)
KC_CHAMP_OPERATIONS(Adresse2, Adresses2, kAdresse2Enseignant, AAdresse2)
KC_CHAMP_OPERATIONS(Adresse3, Adresses3, kAdresse3Enseignant, AAdresse3)
KC_CHAMP_OPERATIONS(Adresse4, Adresses4, kAdresse4Enseignant, AAdresse4)
KC_CHAMP_OPERATIONS(CodePostal, CodesPostaux, kCodePostalEnseignant, ACodePostal)
KC_CHAMP_OPERATIONS(TelephoneFixe, TelephonesFixes, kTelephoneFixeEnseignant, ATelephoneFixe)
KC_CHAMP_OPERATIONS(TelephonePortable, TelephonesPortables, kTelephonePortableEnseignant, ATelephonePortable)
KC_CHAMP_OPERATIONS(IndicatifTelephonePortable, IndicatifsTelephonesPortables, kIndicatifEnseignant, AIndicatif)
#undef KC_CHAMP_OPERATIONS

// --- the fields read through queries or lists: read and array operations

#define KC_CHAMP_LECTURE(OP, TABLEAU, LIRE)                                        \
  std::string TSvcWEnseignants::OP##Enseignant(TKcSvcWCleEnseignant AEnseignant) { \
    return TABLEAU##TableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0]; \
  }                                                                                \
  TKcSvcWTableauChaines TSvcWEnseignants::TABLEAU##TableauDEnseignants(            \
      const TKcSvcWTableauClesEnseignants& ATableau) {                             \
    return LireEnseignants<std::string>(Base(), ATableau, LIRE);                   \
  }

KC_CHAMP_LECTURE(Civilite, Civilites, CiviliteProfesseur)
KC_CHAMP_LECTURE(IdentifiantCAS, IdentifiantsCAS, IdentifiantCASProfesseur)
KC_CHAMP_LECTURE(IdentifiantConnexion, IdentifiantsConnexion, IdentifiantConnexionProfesseur)
KC_CHAMP_LECTURE(Ville, Villes, VilleProfesseur)
KC_CHAMP_LECTURE(Pays, Pays, PaysProfesseur)
KC_CHAMP_LECTURE(Province, Provinces, ProvinceProfesseur)
KC_CHAMP_LECTURE(Proprietaire, Proprietaires, ProprietaireProfesseur)
#undef KC_CHAMP_LECTURE

// --- civility, identifiers, password

void TSvcWEnseignants::ModifierCiviliteEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ACivilite) {
  // Comes first, so an invalid key is reported before the label is checked and before any civility
  // is created for it.
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  VerifierSansEspaceEtLongueurMax(ACivilite, rs::SupSvcWEnseignants_RS_CiviliteAvecEspaces(),
                                  rs::SupSvcWEnseignants_RS_CiviliteTropLong_D(), kLongueurMaxCivilite);
  TBaseXiKC& base = Base();
  // The teacher refers to a civility by number, so the label is searched for in this list and an
  // entry is created when it is absent. Nothing here removes that entry if the change is refused
  // afterwards.
  TXiCivilite& civilites = *base.XiCivilite();
  // An empty label is looked up and created like any other.
  const uint32_t civilite = EntreeDeListe<IServiceCivilite>(
      base, civilites, *civilites.FIndexNom, &TypeCivilite::Nom, ACivilite,
      rs::SvcWPersonnes_RS_CreationCiviliteImpossible_S(),
      [&](IServiceCivilite& s, uint32_t& cree) { s.Creer(ACivilite, cree); });
  // Numbers are compared, so a label that leads to the civility already stored ends without a
  // treatment.
  ModifierSiDifferent(Ressource(base, n).NumeroCivilite, civilite, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationCivilite_D(),
                      [&] { return TR::ModifierCivilite(n, civilite); });
}

void TSvcWEnseignants::ModifierIdentifiantCASEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                        const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Only spaces are refused at this point; unlike the connection identifier below, no maximum
  // length is applied here.
  VerifierSansEspace(AIdentifiant, rs::SupSvcWEnseignants_RS_IdentifiantCASAvecEspaces());
  // The helper gets the present text, the new one and the way to apply a login, and decides itself
  // which steps to run. The function may be called more than once, so it keeps its own copy of n
  // and depends on no state between calls.
  ModifierIdentifiantCASEnEtapes(
      IdentifiantCASProfesseur(Base(), n), AIdentifiant,
      [n](const TypeLoginChiffre& l) { return TR::ModifierIdentifiantCAS(n, l); },
      MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecModificationIdentifiantCAS_D(),
                     static_cast<uint32_t>(AEnseignant)));
}

void TSvcWEnseignants::ModifierIdentifiantConnexionEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                              const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  VerifierLongueurMax(AIdentifiant, rs::SupSvcWEnseignants_RS_IdentifiantConnexionTropLong_D(),
                      kLongueurMaxIdentifiantConnexion);
  // The treatment takes the login in this form, while the comparison below uses the readable texts
  // on both sides. Comparing unlike forms would make an unchanged login look different.
  const TypeLoginChiffre login = LoginDeTexte(AIdentifiant);
  ModifierSiDifferent(IdentifiantConnexionProfesseur(Base(), n), AIdentifiant, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationIdentifiantConnexion_D(),
                      [&] { return TR::ModifierIdentifiantConnexion(n, login); });
}

void TSvcWEnseignants::ModifierMotDePasseEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                    const std::string& AMotDePasse) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  VerifierLongueurMax(AMotDePasse, rs::SupSvcWEnseignants_RS_MotDePasseTropLong_D(), kLongueurMaxMotDePasse);
  // Prepared at the start because the three rejections that may follow all begin with it: missing
  // administrator right, no identifier, refused change.
  const std::string echec = MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecModificationMotDePasse_D(),
                                           static_cast<uint32_t>(AEnseignant));
  // Demanded after the key and the length are checked but before the teacher's record is read.
  ExigerAdministrateur(echec);
  TBaseXiKC& base = Base();
  // A password is of use only with an identifier, so a teacher without one is refused and the
  // reason is added after the general text. The identifier must be set first, for instance with
  // ModifierIdentifiantEnseignant.
  if (Ressource(base, n).Identifiant.empty())
    RejeterOperation(echec + " : " + rs::SupSvcWEtudiants_RS_MotDePasseSansIdentifiant());
  const TypeMotDePasseChiffre motDePasse = MotDePasseDeTexte(AMotDePasse);
  // The same password again counts as success and returns without calling the treatment.
  if (base.RequetesProfesseurs()->GetMotDePasseProfesseur(n) == AMotDePasse) return;
  if (!TR::ModifierMotDePasse(n, motDePasse, true)) RejeterOperation(echec);
}

// --- e-mails from students, SMS

bool TSvcWEnseignants::AutorisationReceptionEMailsEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  // A vector of bool hands out a proxy to a packed bit, not a bool. Returning bool copies the
  // value before the temporary array is destroyed; auto would not.
  return AutorisationsReceptionEMailsTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];
}
void TSvcWEnseignants::ModifierAutorisationReceptionEMailsEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                                     bool AAutorisationReceptionEMail) {
  // The field and the treatment concern the same consent and must stay paired, since the field
  // decides whether the treatment is called at all.
  ModifierConsentement(Base(), AEnseignant, &TypeRessource::AvecReceptionEMAIL, AAutorisationReceptionEMail,
                       TR::ModifierReceptionEMAIL, rs::SupSvcWEnseignants_RS_EchecModificationReceptionEMail_D());
}
TKcSvcWTableauBooleens TSvcWEnseignants::AutorisationsReceptionEMailsTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  return LireEnseignants<bool>(Base(), ATableau,
                               [](TBaseXiKC& b, uint32_t n) { return Ressource(b, n).AvecReceptionEMAIL; });
}

bool TSvcWEnseignants::AutorisationReceptionSMSEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  return AutorisationsReceptionSMSTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];
}
void TSvcWEnseignants::ModifierAutorisationReceptionSMSEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                                  bool AAutorisationReceptionSMS) {
  // The same path as for e-mails, with the SMS field and treatment. The two consents are
  // independent: changing one leaves the other as it is.
  ModifierConsentement(Base(), AEnseignant, &TypeRessource::AvecReceptionSMS, AAutorisationReceptionSMS,
                       TR::ModifierReceptionSMS, rs::SupSvcWEnseignants_RS_EchecModificationReceptionSMS_D());
}
TKcSvcWTableauBooleens TSvcWEnseignants::AutorisationsReceptionSMSTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  return LireEnseignants<bool>(Base(), ATableau,
                               [](TBaseXiKC& b, uint32_t n) { return Ressource(b, n).AvecReceptionSMS; });
}

// --- date of birth

TDateSoap TSvcWEnseignants::DateDeNaissanceEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  return DatesDeNaissanceTableauDEnseignants(TableauClesEnseignantsDe(AEnseignant))[0];
}
void TSvcWEnseignants::ModifierDateDeNaissanceEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                         TDateSoap ADateDeNaissance) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // A request without date is refused before anything is called, as an
  // empty photo is (the rejection line after it).
  if (!ADateDeNaissance.Valeur) RejeterOperation(rs::SupSvcWEtudiants_RS_DateNaissanceVide());
  // The optional can be dereferenced here because a request without a value was rejected just
  // above; the two lines must keep this order.
  const TDateTime date = *ADateDeNaissance.Valeur;
  // The full values are compared, including a time of day if there is one, so the same day with
  // another time counts as a change.
  ModifierSiDifferent(Ressource(Base(), n).InfoNaissance.Date.Valeur(), date.Valeur(),
                      static_cast<uint32_t>(AEnseignant), rs::SupSvcWEnseignants_RS_EchecModificationDateNaissance_D(),
                      [&] { return TR::ModifierDate(n, date); });
}
TKcSvcWTableauDates TSvcWEnseignants::DatesDeNaissanceTableauDEnseignants(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // The stored date is wrapped as it stands. The answer therefore carries a value for every
  // teacher, even though a request to change the date may come without one.
  return LireEnseignants<TDateSoap>(
      Base(), ATableau, [](TBaseXiKC& b, uint32_t n) { return TDateSoap{Ressource(b, n).InfoNaissance.Date}; });
}

// --- town, country, province

void TSvcWEnseignants::ModifierVilleEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AVille) {
  TBaseXiKC& base = Base();
  // Ville is the field compared and ModifierVille the treatment that writes it; both must name the
  // same reference. An empty label clears the town.
  ModifierReferenceParLibelle(
      AEnseignant, AVille, &TypeAdresse::Ville, base, rs::SupSvcWEnseignants_RS_VilleTropLong_D(),
      [&] {
        // Runs only for a label that isn't empty and isn't too long, so clearing a town never
        // searches the list or creates an entry.
        TXiLieu& lieux = *base.XiLieu();
        // The entry is searched for through the label index; the function at the end is the
        // creation, used when no town has this label. It reports the new number through cree.
        return EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, AVille,
                                           rs::SupSvcWEtudiants_RS_CreationVilleImpossible_S(),
                                           [&](IServiceLieu& s, uint32_t& cree) { s.Creer(AVille, 0, cree); });
      },
      TR::ModifierVille, rs::SupSvcWEnseignants_RS_EchecModificationVille_D());
}

void TSvcWEnseignants::ModifierPaysEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& APays) {
  TBaseXiKC& base = Base();
  // Follows the same steps as the town, on NumeroPays. The length limit is the one shared by the
  // three references.
  ModifierReferenceParLibelle(
      AEnseignant, APays, &TypeAdresse::NumeroPays, base, rs::SupSvcWEnseignants_RS_PaysTropLong_D(),
      [&] {
        // An existing country is found by its name alone, so its nationality and code play no part
        // in the search and stay as they are.
        TXiPays& pays = *base.XiPays();
        // A new country: its nationality its name, no code.
        return EntreeDeListe<IServicePays>(base, pays, *pays.FIndexNom, &TypePays::Nom, APays,
                                           rs::SupSvcWEnseignants_RS_CreationPaysImpossible_S(),
                                           [&](IServicePays& s, uint32_t& cree) { s.Creer(APays, APays, "", cree); });
      },
      TR::ModifierPays, rs::SupSvcWEnseignants_RS_EchecModificationPays_D());
}

void TSvcWEnseignants::ModifierProvinceEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AProvince) {
  TBaseXiKC& base = Base();
  // The province is an independent reference: changing it neither reads nor adjusts the town or
  // the country of the same address.
  ModifierReferenceParLibelle(
      AEnseignant, AProvince, &TypeAdresse::NumeroProvince, base, rs::SupSvcWEnseignants_RS_ProvinceTropLong_D(),
      [&] {
        // Searched for by name like the country, but creation needs nothing besides the name.
        TXiProvince& provinces = *base.XiProvince();
        return EntreeDeListe<IServiceProvince>(base, provinces, *provinces.FIndexNom, &TypeProvince::Nom, AProvince,
                                               rs::SupSvcWEnseignants_RS_CreationProvinceImpossible_S(),
                                               [&](IServiceProvince& s, uint32_t& cree) { s.Creer(AProvince, cree); });
      },
      TR::ModifierProvince, rs::SupSvcWEnseignants_RS_EchecModificationProvince_D());
}

// --- owner

void TSvcWEnseignants::ModifierProprietaireEnseignant(TKcSvcWCleEnseignant AEnseignant,
                                                      const std::string& ANomProprietaire,
                                                      const std::string& APrenomProprietaire) {
  // The order decides which error a caller sees: an invalid key first, then the missing right,
  // then whatever the owner's name raises.
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Changing the owner is reserved for a user who administers the server; others get a message of
  // its own that doesn't mention the key.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWEnseignants_RS_EchecModificationProprietaireNonAdmin());
  // The owner is given by name but stored as a number, so the name has to be resolved before it
  // can be compared with the record.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierSiDifferent(Ressource(Base(), n).Proprietaire, copie, static_cast<uint32_t>(AEnseignant),
                      rs::SupSvcWEnseignants_RS_EchecModificationProprietaire_D(),
                      [&] { return TR::ModifierProprio(n, copie); });
}

// --- photo

TOctetsSoap TSvcWEnseignants::PhotoEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWFormatPhoto AFormat) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  TBaseXiKC& base = Base();
  // A photo number of 0 in the record means no photo, and the helper is told so through this flag.
  // The kind is passed as well because the number alone doesn't say which sort of person it
  // belongs to.
  return PhotoIndividu(base, n, Ressource(base, n).NumeroPhoto != 0, TypeGenreIndividu::GI_Enseignant, AFormat);
}

void TSvcWEnseignants::ModifierPhotoEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWFormatPhoto AFormat,
                                               const TOctetsSoap& APhoto) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // The failure text is built beforehand with the caller's key, as the shared helper knows only
  // the internal number.
  ModifierPhotoIndividu(
      Base(), n, TypeGenreIndividu::GI_Enseignant, AFormat, APhoto,
      MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecModificationPhoto_D(), static_cast<uint32_t>(AEnseignant)));
}

void TSvcWEnseignants::EffacerPhotoEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  // The key conversion is passed as a function, so the helper chooses when an invalid key raises.
  // The failure text doesn't depend on it, since it uses the key as received.
  EffacerPhotoIndividu(
      Base(), [&] { return NumeroDeCleEnseignant(AEnseignant); }, TypeGenreIndividu::GI_Enseignant,
      MessageAvecCle(rs::SupSvcWEnseignants_RS_EchecEffacementPhoto_D(), static_cast<uint32_t>(AEnseignant)));
}

// --- sorts

TKcSvcWTableauClesEnseignants TSvcWEnseignants::TrierTableauDEnseignantsParCle(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // All four sorts work alike: keys become numbers, the numbers are put in the order of an index
  // of the resource table, and the result becomes keys again. Only the index differs, so a new
  // sort needs only another index.
  return TableauClesEnseignantsDeNumeros(
      TrierNumerosSelonIndex(*Ressources(Base()).IndexIdent(), NumerosDeTableauClesEnseignants(ATableau)));
}
TKcSvcWTableauClesEnseignants TSvcWEnseignants::TrierTableauDEnseignantsParNomPrenomEtCode(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // Uses the index of the lookup by name. All the entries are teachers, so the kind is equal
  // everywhere and name, first name and code decide: Adams Zoe comes before Baker Ann.
  return TableauClesEnseignantsDeNumeros(TrierNumerosSelonIndex(*Ressources(Base()).FIndexGenreNomPrenomCode,
                                                                NumerosDeTableauClesEnseignants(ATableau)));
}
TKcSvcWTableauClesEnseignants TSvcWEnseignants::TrierTableauDEnseignantsParPrenomEtNom(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // First name ahead of name, so the same pair comes out the other way round: Baker Ann, then
  // Adams Zoe.
  return TableauClesEnseignantsDeNumeros(
      TrierNumerosSelonIndex(*Ressources(Base()).FIndexGenrePrenomNom, NumerosDeTableauClesEnseignants(ATableau)));
}
TKcSvcWTableauClesEnseignants TSvcWEnseignants::TrierTableauDEnseignantsParIdentifiant(
    const TKcSvcWTableauClesEnseignants& ATableau) {
  // Takes the index on the identifier alone, not the one with kind and identifier used by
  // AccederEnseignantParIdentifiant; with only teachers in the array, the kind has nothing to
  // separate.
  return TableauClesEnseignantsDeNumeros(
      TrierNumerosSelonIndex(*Ressources(Base()).FIndexIdentifiant, NumerosDeTableauClesEnseignants(ATableau)));
}

}  // namespace kc
