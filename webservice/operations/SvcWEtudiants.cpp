/*
 * Carries out the student operations of a SOAP web service. An operation turns the student key it
 * receives into a record number, works on the model's student table, and turns any numbers it
 * returns back into keys. Most single-student reads call the array form with one key and take its
 * first element, so both share one reader. Writes check the text first, compare it with the stored
 * value, call a treatment from TE or a service, and raise the operation's own message on failure.
 * Fields that point into a reference list find or create the list entry before the student record
 * is touched. Membership changes go through one service call, and the replacement of a promotion
 * undoes itself step by step when its second half fails.
 */
#include "webservice/operations/SvcWEtudiants.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Horloge.h"
#include "model/RelationsCours.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/ParcoursIndex.h"
#include "model/RequetesEleves.h"
#include "model/RequetesVisuIndividus.h"
#include "model/Responsables.h"
#include "model/services/ListesReference_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/ClesSvcW.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TE = TraitementsKC_Eleve;

// The limits handed to the length checks, which turn a longer text away before a treatment is
// called. The family name and the maiden name share the limit of 30, so a change here affects
// creation, the identity lookup and both rename operations.
constexpr int32_t kLongueurMaxNomEtudiant = 30;
constexpr int32_t kLongueurMaxPrenomEtudiant = 25;
constexpr int32_t kLongueurMaxNumeroDOrdre = 16;
constexpr int32_t kLongueurMaxNationalite = 30;
constexpr int32_t kLongueurMaxNumeroSecuriteSociale = 50;
constexpr int32_t kLongueurMaxCleSecuriteSociale = 2;
constexpr int32_t kLongueurMaxListe = 450;  // health insurers, insurers, reasons
constexpr int32_t kLongueurMaxNumeroContrat = 50;
constexpr int32_t kLongueurMaxCommentaire = 250;
constexpr int32_t kLongueurMaxModalite = 60;
constexpr int32_t kLongueurMaxCursus = 60;

// The table pointer is dereferenced without a test, so the caller must come with a base whose
// student table exists. In the operations that base comes from Base().
TXiEleve& Eleves(TBaseXiKC& base) { return *base.XiEleve(); }

// Gives a reference to the record, not a copy. The existence check has to come first because the
// pointer from Donnees is dereferenced without a test. Calling this again after a write reads the
// current record, which EffacerMotifCotisation relies on.
const TypeEleve& Eleve(TBaseXiKC& base, uint32_t numero) {
  // Numbers come from checked keys.
  Eleves(base).VerifierArticleExiste(numero);
  return *Eleves(base).Donnees(numero);
}

// Shared by creation, the identity lookup and the rename, so the three accept the same names. Of
// the text checks in this group it is the one that passes a message for an empty text, in addition
// to those for spaces and length.
void VerifierNomEtudiant(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWEtudiants_RS_NomVide(),
                                         rs::SupSvcWEtudiants_RS_NomAvecEspaces(), kLongueurMaxNomEtudiant,
                                         rs::SupSvcWEtudiants_RS_NomTropLong_D());
}
// No message for an empty text is passed, in contrast with the family name, so an empty first name
// has no refusal of its own here. Creation, lookup and change use this same rule.
void VerifierPrenomEtudiant(const std::string& prenom) {
  VerifierSansEspaceEtLongueurMax(prenom, rs::SupSvcWEtudiants_RS_PrenomAvecEspaces(),
                                  rs::SupSvcWEtudiants_RS_PrenomTropLong_D(), kLongueurMaxPrenomEtudiant);
}
// An empty identifier is not singled out here, because this check also serves changes, where an
// empty text is a value like another. The lookup by identifier, which cannot work on an empty
// text, adds its own test after this one.
void VerifierIdentifiantEtudiant(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWEtudiants_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWEtudiants_RS_IdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}
// Length is the one thing looked at; spaces are not, unlike in the identifier check. An empty
// number passes, so the lookup by order number has to test for it separately.
void VerifierNumeroDOrdre(const std::string& numero) {
  VerifierLongueurMax(numero, rs::SupSvcWEtudiants_RS_NumeroDOrdreTropLong_D(), kLongueurMaxNumeroDOrdre);
}

// The date of a SOAP date; an unset one is refused before anything is called,
// as an empty photo is (the rejection line after it).
TDateTime DateRecue(const TDateSoap& date) {
  // The next line reads the optional without a further test, so this depends on RejeterOperation
  // raising and not coming back. Callers that need a birth date go through here; the membership
  // and timetable dates use DateDe instead, which turns an unset date into the zero date.
  if (!date.Valeur) RejeterOperation(rs::SupSvcWEtudiants_RS_DateNaissanceVide());
  return *date.Valeur;
}
// Used to put a birth date into the error texts. Searches, comparisons and writes work on the
// TDateTime value and never on this text.
std::string DateLongue(TDateTime date) { return FormatDateTime("dddddd", date); }

// Adapts the query getters, which fill a string given by reference, to the readers below, which
// return their value. The pointer to member chooses the getter. The string starts empty, so a
// getter that leaves it untouched yields an empty text.
template <class R>
std::string TexteDeRequetes(R* requetes, void (R::*lire)(uint32_t, std::string&), uint32_t n) {
  std::string t;
  (requetes->*lire)(n, t);
  return t;
}

// Builds the descriptor that ties together the four parts of a text field: how to read it, how to
// check it, which treatment writes it, and which message reports a failure. CHAMP may be a path
// such as InfoAnnee.Cursus, since it is pasted after the record. The message is passed as a
// function, without parentheses, so its text is fetched when needed and not when the constant is
// built. CHAMP and TRAITEMENT must concern the same field, or the comparison before a write would
// look at the wrong value.
#define KC_CHAMP_TEXTE(NOM, CHAMP, VERIFIER, TRAITEMENT, ECHEC)                                      \
  const TChampTextePersonne NOM{[](TBaseXiKC& b, uint32_t n) { return std::string(Eleve(b, n).CHAMP); }, \
                                VERIFIER, [](uint32_t n, const std::string& v) { return TE::TRAITEMENT(n, v); }, \
                                rs::ECHEC}

// The array read and the change of the name both take this descriptor, so they cannot drift apart
// on the field they use. The same holds for the other descriptors of this group.
KC_CHAMP_TEXTE(kNomEtudiant, Nom, VerifierNomEtudiant, ModifierNom, SupSvcWEtudiants_RS_EchecModificationNom_D);
KC_CHAMP_TEXTE(kPrenomEtudiant, Prenom, VerifierPrenomEtudiant, ModifierPrenom,
               SupSvcWEtudiants_RS_EchecModificationPrenom_D);
KC_CHAMP_TEXTE(kIdentifiantEtudiant, Identifiant, VerifierIdentifiantEtudiant, ModifierIdentifiant,
               SupSvcWEtudiants_RS_EchecModificationIdentifiant_D);
// A maiden name is optional, so its check has no message for an empty text, and that is why it
// cannot simply reuse VerifierNomEtudiant. The limit and the messages for spaces and length are
// those of the family name.
KC_CHAMP_TEXTE(
    kNomJeuneFilleEtudiant, NomJF,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NomAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_NomTropLong_D(), kLongueurMaxNomEtudiant);
    },
    ModifierNomJF, SupSvcWEtudiants_RS_EchecModificationNomJeuneFille_D);
// The number and its two-character key are separate fields with separate operations. Each is
// checked for spaces and length, and nothing here compares one with the other, so a client that
// changes both has to make two calls.
KC_CHAMP_TEXTE(
    kNumeroSecuriteSocialeEtudiant, NumeroSecuriteS,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NumeroSecuriteSocialeAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_NumeroSecuriteSocialeTropLong_D(),
                                      kLongueurMaxNumeroSecuriteSociale);
    },
    ModifierNumeroSecuriteS, SupSvcWEtudiants_RS_EchecModificationNumeroSecuriteSociale_D);
KC_CHAMP_TEXTE(
    kCleSecuriteSocialeEtudiant, CleSecuriteS,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_CleSecuriteSocialeAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_CleSecuriteSocialeTropLong_D(),
                                      kLongueurMaxCleSecuriteSociale);
    },
    ModifierCleSecuriteS, SupSvcWEtudiants_RS_EchecModificationCleSecuriteSociale_D);
KC_CHAMP_TEXTE(
    kNumeroContratEtudiant, NumeroContrat,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NumeroContratAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_NumeroContratTropLong_D(), kLongueurMaxNumeroContrat);
    },
    ModifierNumeroContrat, SupSvcWEtudiants_RS_EchecModificationNumeroContrat_D);
KC_CHAMP_TEXTE(
    kCommentaireEtudiant, Commentaire,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_CommentaireAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_CommentaireTropLong_D(), kLongueurMaxCommentaire);
    },
    ModifierCommentaire, SupSvcWEtudiants_RS_EchecModificationCommentaire_D);
// The field lies in the InfoAnnee part of the record. Its check covers length alone, so leading or
// trailing spaces get no refusal here, whereas the comment field above has a message for them.
KC_CHAMP_TEXTE(
    kCursusEtudiant, InfoAnnee.Cursus,
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_CursusTropLong_D(), kLongueurMaxCursus);
    },
    ModifierCursus, SupSvcWEtudiants_RS_EchecModificationCursus_D);
#undef KC_CHAMP_TEXTE

// The record holds the number of a list entry and not the label, so the label is fetched from the
// list at each read. A label renamed in the list therefore shows at once for the students that
// point to it. The signature, base then number, is the one LireEtudiants expects of a reader; the
// readers for insurer, reason and admission below follow the same pattern.
std::string CiviliteEleve(TBaseXiKC& b, uint32_t n) { return b.XiCivilite()->GetNom(Eleve(b, n).NumeroCivilite); }
// Serves twice: as the reader of the array operation and as the present value handed over when the
// CAS identifier is changed. The connection identifier below is used in the same two ways, so both
// sides of a comparison are plain text.
std::string IdentifiantCASEleve(TBaseXiKC& b, uint32_t n) {
  return TexteDeRequetes(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLoginCAS, n);
}
std::string IdentifiantConnexionEleve(TBaseXiKC& b, uint32_t n) {
  return TexteDeRequetes(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLoginNet, n);
}
std::string LieuDeNaissance(TBaseXiKC& b, uint32_t n) {
  return TexteDeRequetes(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLieuNaissance, n);
}
std::string Nationalite(TBaseXiKC& b, uint32_t n) {
  return TexteDeRequetes(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetNationalite, n);
}
std::string Mutuelle(TBaseXiKC& b, uint32_t n) { return b.XiMutuelle()->GetNomMutuelle(Eleve(b, n).NumeroMutuelle); }
std::string Assurance(TBaseXiKC& b, uint32_t n) { return b.XiAssurance()->GetNomAssurance(Eleve(b, n).NumeroAssurance); }
std::string MotifCotisation(TBaseXiKC& b, uint32_t n) {
  return b.XiMotifCotisation()->GetNomMotifCotisation(Eleve(b, n).MotifCotisation);
}
std::string Modalite(TBaseXiKC& b, uint32_t n) {
  return b.XiModaliteAdmission()->GetLibelleModaliteAdmission(Eleve(b, n).InfoAnnee.NumeroModaliteAdmission);
}
// True stands for "F". ModifierSexeEtudiant writes with the same convention: "f" is stored as true
// and reads back as "F", "m" is stored as false and reads back as "M".
std::string Sexe(TBaseXiKC& b, uint32_t n) { return Eleve(b, n).InfoNaissance.Sexe ? "F" : "M"; }
// The contribution has three states, and the third, TC_Sans, falls into the default and reads as
// an empty text. A client can thus tell "Non" from not filled in, which a boolean result could not
// express.
std::string Cotisation(TBaseXiKC& b, uint32_t n) {
  switch (Eleve(b, n).Cotisation) {
    case TypeCotisation::TC_Oui: return "Oui";
    case TypeCotisation::TC_Non: return "Non";
    default: return {};
  }
}
std::string ProprietaireEleve(TBaseXiKC& b, uint32_t n) { return NomProprietaire(Eleve(b, n).Proprietaire); }

// The values of every key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireEtudiants(TBaseXiKC& base, const TKcSvcWTableauClesEtudiants& cles, F&& lire) {
  // The whole array is converted before the first value is read, so a key that is refused stops
  // the call before any partial result exists. The single-student operations take element 0 of
  // what comes back, which requires exactly one value for each number, in the same order.
  const TCardinalDynArray numeros = NumerosDeTableauClesEtudiants(cles);
  return ValeursDeNumeros<T>(numeros, [&](uint32_t n) { return lire(base, n); });
}

// A reference-list field: the label's number (0 for an empty label), then
// the comparison with the stored number, then the treatment.
template <class F>
void ModifierReferenceEtudiant(TKcSvcWCleEtudiant cle, uint32_t stocke, uint32_t numero, std::string_view messageEchec,
                               F&& traitement) {
  // The stored and the new number have the same type, so swapping them at a call compiles without
  // a word. The key serves the failure message; the record to change is already captured in the
  // treatment. When both numbers are equal the treatment is not needed, for example when a student
  // already points to entry 12 and the label given leads to entry 12 again.
  ModifierSiDifferent(stocke, numero, static_cast<uint32_t>(cle), messageEchec, traitement);
}

}  // namespace

// The pointer is tested before Base() is called, so the object can be built while no base is
// published. With a base that is not managed by students, the constructor throws and no operation
// can be called on the object.
TSvcWEtudiants::TSvcWEtudiants() {
  // Without published base, each operation raises its own message.
  if (FBaseXiKC && !Base().ParametresConfiguration()->GetGestionParEleves())
    throw Exception(rs::SupSvcWEtudiants_RS_GestionDesactivee());
}

// The base is looked up from the root at each call and is not kept in the object. Since the result
// is a reference, the absence of a base cannot be returned and has to be raised by the conversion.
TBaseXiKC& TSvcWEtudiants::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWEtudiants::CleEtudiantEstValide(TKcSvcWCleEtudiant AEtudiant) {
  // Filters an array of one key and looks at how many are left. A key without a record leaves 0
  // elements and gives false; a known one leaves 1 and gives true. An unknown key is an answer
  // here, whereas the conversion used by the other operations treats it as a failure.
  return ClesEtudiantsValidesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant)).size() == 1;
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::ClesEtudiantsValidesTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  // The flag chooses which half of the array is returned, valid here and invalid in the operation
  // after it. The lambda accepts each record, so no condition is added beyond the existence of the
  // student.
  return ClesPersonnesSelonValidite(Eleves(Base()), ATableau, true, [](uint32_t) { return true; });
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::ClesEtudiantsInvalidesTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return ClesPersonnesSelonValidite(Eleves(Base()), ATableau, false, [](uint32_t) { return true; });
}

uint32_t TSvcWEtudiants::NombreEtudiants() { return static_cast<uint32_t>(Eleves(Base()).GetNbArticles()); }

TKcSvcWTableauClesEtudiants TSvcWEtudiants::TousLesEtudiants() {
  // Collects the record numbers first and converts them to keys in one go at the end. The contents
  // of the records are not used, and the callback returns true at each of them so that the walk
  // goes on to the end. The order of the result is that of the walk; clients that need another one
  // have the sort operations.
  TXiEleve& eleves = Eleves(Base());
  TCardinalDynArray numeros;
  ParcourirTout(eleves, [&](const TypeEleve&, uint32_t n) {
    numeros.push_back(n);
    return true;
  });
  return TableauClesEtudiantsDeNumeros(numeros);
}

// --- creation, deletion

TKcSvcWCleEtudiant TSvcWEtudiants::CreerEtudiant(const std::string& ANom, const std::string& APrenom,
                                                 TDateSoap ADateDeNaissance) {
  // The checks and the search for the base stay outside the guarded part on purpose: their
  // messages name the exact fault and must reach the client. Inside it, whatever is raised is
  // replaced by the general creation message, which needs the date and so can be formed once the
  // date is known to be set.
  VerifierNomEtudiant(ANom);
  VerifierPrenomEtudiant(APrenom);
  const TDateTime date = DateRecue(ADateDeNaissance);
  TBaseXiKC& base = Base();
  try {
    // The short texts thrown in this block are not seen by the client, because the handler below
    // replaces them. They are merely a way to reach it when the service cannot be had or returns
    // no usable key.
    Intf<IServiceEleve> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceEleve");
    // Starts at 0 because the service gives the new number back through this variable. A resulting
    // key of 0 is taken as a failed creation, the same value that other operations return for
    // nothing found.
    uint32_t numero = 0;
    service->Creer(ANom, APrenom, date, false, numero);
    const TKcSvcWCleEtudiant cle = CleEtudiantDeNumero(numero);
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // This has to raise: the function ends here without a return value. The original exception is
    // dropped, so the name, first name and date are what the client has to recognise the refused
    // creation.
    RejeterOperation(Format(rs::SupSvcWEtudiants_RS_CreationImpossible_SSS(), {ANom, APrenom, DateLongue(date)}));
  }
}

TKcSvcWCleEtudiant TSvcWEtudiants::CreerEtudiantAvecIdentifiant(const std::string& ANom, const std::string& APrenom,
                                                                TDateSoap ADateDeNaissance,
                                                                const std::string& AIdentifiant) {
  // Checked before anything is created, so a malformed identifier does not leave a student behind.
  // Only the assignment of a well-formed identifier can then fail after the creation, and the
  // shared helper receives both steps to deal with that case.
  VerifierIdentifiantEtudiant(AIdentifiant);
  return CreerPersonneAvecIdentifiant<TKcSvcWCleEtudiant>(
      [&] { return CreerEtudiant(ANom, APrenom, ADateDeNaissance); },
      [&](TKcSvcWCleEtudiant cle) { return TE::ModifierIdentifiant(NumeroDeCleEtudiant(cle), AIdentifiant); },
      [&] {
        // The text is built by a callable and not in advance because it reads the date without a
        // test. That date is known to be set once CreerEtudiant has accepted it, so this must not
        // be evaluated earlier.
        return Format(rs::SupSvcWEtudiants_RS_CreationIdentifiantImpossible_SSSS(),
                      {AIdentifiant, ANom, APrenom, DateLongue(*ADateDeNaissance.Valeur)});
      });
}

void TSvcWEtudiants::SupprimerEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  // A single deletion is an array deletion of one key, so the refusal texts and the control of
  // what remains are the same for both.
  SupprimerTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant));
}

void TSvcWEtudiants::SupprimerTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWEtudiants_RS_UnEtudiantNonSupprimable(),
                                                        rs::SupSvcWEtudiants_RS_DeuxEtudiantsNonSupprimables(),
                                                        rs::SupSvcWEtudiants_RS_TroisEtudiantsNonSupprimables());
  // The keys of the whole array are converted before the first deletion, so a key that is refused
  // stops the call while all the records are still there. An empty array returns without calling
  // the treatment.
  const TCardinalDynArray numeros = NumerosDeTableauClesEtudiants(ATableau);
  if (numeros.empty()) return;
  // Each record once: a second deletion of the same record would only fail.
  TCardinalDynArray uniques;
  // Keeps the first occurrence and the order of the request: 5, 3, 5 becomes 5, 3. The search is
  // linear for each number, so the cost grows with the square of the array length.
  for (uint32_t n : numeros)
    if (std::find(uniques.begin(), uniques.end(), n) == uniques.end()) uniques.push_back(n);
  TE::SupprimerTableau(uniques);  // judged by what is left below
  // Receives the same list without repeats, so a student that could not be deleted is counted once
  // when the text for one, two or three of them is chosen. The first lambda excludes no record
  // from the control; the second turns numbers back into the keys the client knows.
  SignalerPersonnesNonSupprimees(
      refus, uniques, Eleves(Base()), [](uint32_t) { return true; },
      [](uint32_t n) { return static_cast<uint32_t>(CleEtudiantDeNumero(n)); });
}

// --- lookups

TKcSvcWTableauClesEtudiants TSvcWEtudiants::AccederEtudiantsParNomPrenomEtDateDeNaissance(
    const std::string& ANom, const std::string& APrenom, TDateSoap ADateDeNaissance) {
  VerifierNomEtudiant(ANom);
  VerifierPrenomEtudiant(APrenom);
  const TDateTime date = DateRecue(ADateDeNaissance);
  // An empty record serves as the search key, with just the fields that are compared filled in.
  // The 3 limits the comparison to name, first name and birth date, so the order number left blank
  // plays no part: two namesakes born on the same day with different order numbers both come back,
  // which is why the result is an array.
  TypeEleve cle;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  cle.InfoNaissance.Date = date;
  // The identity access: name, first name, birth date, then order number.
  const std::vector<uint32_t> trouves = Eleves(Base()).FIndexIdentite->ListeNumeros(cle, 3);
  // An absent student raises a plain exception, whereas a malformed argument goes through
  // RejeterOperation. The caller never receives an empty array from this operation.
  if (trouves.empty())
    throw Exception(Format(rs::SupSvcWEtudiants_RS_IntrouvableNomPrenomDate_SSS(), {ANom, APrenom, DateLongue(date)}));
  return TableauClesEtudiantsDeNumeros(trouves);
}

TKcSvcWCleEtudiant TSvcWEtudiants::AccederEtudiantParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantEtudiant(AIdentifiant);
  // The shared check lets an empty text pass, and students may have no identifier, so a search on
  // it would not designate anyone in particular. It is refused before the index is used.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWEtudiants_RS_AccesIdentifiantVide());
  TypeEleve cle;
  cle.Identifiant = AIdentifiant;
  // Record number 0 means that the index has no match, so it must be tested before it is turned
  // into a key; returning it would look like a valid answer of key 0.
  const uint32_t n = Eleves(Base()).FIndexIdentifiant->ChercherNumero(cle);
  if (n == 0) throw Exception(Format(rs::SupSvcWEtudiants_RS_IdentifiantIntrouvable_S(), {AIdentifiant}));
  return CleEtudiantDeNumero(n);
}

TKcSvcWCleEtudiant TSvcWEtudiants::AccederEtudiantParNumeroDOrdre(const std::string& ANumero) {
  VerifierNumeroDOrdre(ANumero);
  if (ANumero.empty()) RejeterOperation(rs::SupSvcWEtudiants_RS_AccesNumeroDOrdreVide());
  TypeEleve cle;
  // The order number of the operations is the NumeroNational field of the record. The lookup
  // expects one holder for it, which ModifierNumeroDOrdreEtudiant maintains by refusing a number
  // already held by another student.
  cle.NumeroNational = ANumero;
  const uint32_t n = Eleves(Base()).FIndexNumeroNational->ChercherNumero(cle);
  if (n == 0) throw Exception(Format(rs::SupSvcWEtudiants_RS_NumeroDOrdreIntrouvable_S(), {ANumero}));
  return CleEtudiantDeNumero(n);
}

// --- name, first name, birth date

std::string TSvcWEtudiants::NomEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  // The pattern of the single reads below: an array of one key goes in and element 0 comes out.
  // The element is there because an unknown key raises during the conversion and a known one
  // yields one value.
  return NomsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) {
  // The conversion function is passed along with the key, so the general helper can serve several
  // kinds of persons and still apply the right key type. The descriptor supplies the rest: reader,
  // check, treatment and failure message.
  ModifierChampTexte(Base(), kNomEtudiant, AEtudiant, NumeroDeCleEtudiant, ANom);
}
TKcSvcWTableauChaines TSvcWEtudiants::NomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kNomEtudiant.Lire);
}

std::string TSvcWEtudiants::PrenomEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return PrenomsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierPrenomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& APrenom) {
  ModifierChampTexte(Base(), kPrenomEtudiant, AEtudiant, NumeroDeCleEtudiant, APrenom);
}
TKcSvcWTableauChaines TSvcWEtudiants::PrenomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kPrenomEtudiant.Lire);
}

TDateSoap TSvcWEtudiants::DateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return DatesDeNaissancesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierDateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADateDeNaissance) {
  // The key is converted before the date is examined, so when both are bad the failure about the
  // key is the one reported. Both dates are then compared by their raw numbers, which means that a
  // different time of day on the same date counts as a change.
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  const TDateTime date = DateRecue(ADateDeNaissance);
  ModifierSiDifferent(Eleve(Base(), n).InfoNaissance.Date.Valeur(), date.Valeur(), static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationDateNaissance_D(),
                      [&] { return TE::ModifierDate(n, date); });
}
TKcSvcWTableauDates TSvcWEtudiants::DatesDeNaissancesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<TDateSoap>(Base(), ATableau,
                                  [](TBaseXiKC& b, uint32_t n) { return TDateSoap{Eleve(b, n).InfoNaissance.Date}; });
}

// --- civility, identifiers, password

std::string TSvcWEtudiants::CiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CivilitesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACivilite) {
  // The key is converted before the label is checked or looked up. The order matters because the
  // lookup may add an entry to the civility list: with an unknown student, nothing must be
  // created.
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierSansEspaceEtLongueurMax(ACivilite, rs::SupSvcWEtudiants_RS_CiviliteAvecEspaces(),
                                  rs::SupSvcWEtudiants_RS_CiviliteTropLong_D(), kLongueurMaxCivilite);
  TBaseXiKC& base = Base();
  TXiCivilite& civilites = *base.XiCivilite();
  // An empty label is looked up and created like any other.
  const uint32_t civilite = EntreeDeListe<IServiceCivilite>(
      base, civilites, *civilites.FIndexNom, &TypeCivilite::Nom, ACivilite,
      rs::SvcWPersonnes_RS_CreationCiviliteImpossible_S(),
      [&](IServiceCivilite& s, uint32_t& cree) { s.Creer(ACivilite, cree); });
  // The new entry, if there was one, already exists at this point and is not removed here when the
  // write fails. A second attempt then finds it in the list and does not create it again.
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).NumeroCivilite, civilite,
                            rs::SupSvcWEtudiants_RS_EchecModificationCivilite_D(),
                            [&] { return TE::ModifierCivilite(n, civilite); });
}
TKcSvcWTableauChaines TSvcWEtudiants::CivilitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, CiviliteEleve);
}

std::string TSvcWEtudiants::IdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) {
  ModifierChampTexte(Base(), kIdentifiantEtudiant, AEtudiant, NumeroDeCleEtudiant, AIdentifiant);
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kIdentifiantEtudiant.Lire);
}

std::string TSvcWEtudiants::IdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsCASTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // Spaces are refused but no length limit is applied, in contrast with the connection identifier.
  // The helper receives the present login as text and a function that writes an encoded one, so it
  // decides which values are written and in what order. The failure message is built in advance,
  // with the key in it, because the helper does not know the key.
  VerifierSansEspace(AIdentifiant, rs::SupSvcWEtudiants_RS_IdentifiantCASAvecEspaces());
  ModifierIdentifiantCASEnEtapes(
      IdentifiantCASEleve(Base(), n), AIdentifiant,
      [n](const TypeLoginChiffre& l) { return TE::ModifierIdentifiantCAS(n, l); },
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationIdentifiantCAS_D(), static_cast<uint32_t>(AEtudiant)));
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsCASTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, IdentifiantCASEleve);
}

std::string TSvcWEtudiants::IdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsConnexionTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant,
                                                          const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierLongueurMax(AIdentifiant, rs::SupSvcWEtudiants_RS_IdentifiantConnexionTropLong_D(),
                      kLongueurMaxIdentifiantConnexion);
  // The comparison is made on plain text and the write on the encoded form. The conversion comes
  // first, so a text it cannot convert fails even when it equals the stored one.
  const TypeLoginChiffre login = LoginDeTexte(AIdentifiant);
  ModifierSiDifferent(IdentifiantConnexionEleve(Base(), n), AIdentifiant, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationIdentifiantConnexion_D(),
                      [&] { return TE::ModifierIdentifiantConnexion(n, login); });
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsConnexionTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, IdentifiantConnexionEleve);
}

void TSvcWEtudiants::ModifierMotDePasseEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotDePasse) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierLongueurMax(AMotDePasse, rs::SupSvcWEtudiants_RS_MotDePasseTropLong_D(), kLongueurMaxMotDePasse);
  // Built before the controls because three refusals share it: missing administrator rights, a
  // student without identifier, and a failed write. The middle one adds its reason after a colon.
  const std::string echec =
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationMotDePasse_D(), static_cast<uint32_t>(AEtudiant));
  ExigerAdministrateur(echec);
  TBaseXiKC& base = Base();
  // The condition bears on the Identifiant field, not on the connection or CAS identifier. For a
  // new student the identifier therefore has to be set before the password.
  if (Eleve(base, n).Identifiant.empty())
    RejeterOperation(echec + " : " + rs::SupSvcWEtudiants_RS_MotDePasseSansIdentifiant());
  const TypeMotDePasseChiffre motDePasse = MotDePasseDeTexte(AMotDePasse);
  // An unchanged password ends the operation without a write. As this stands after the controls of
  // rights and identifier, sending the same password again does not avoid them.
  if (base.RequetesEleves()->GetMotDePasseEleve(n) == AMotDePasse) return;
  if (!TE::ModifierMotDePasse(n, motDePasse, true)) RejeterOperation(echec);
}

// --- sex, order number, maiden name

std::string TSvcWEtudiants::SexeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return SexesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierSexeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ASexe) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // Exactly four texts pass, the two letters in either case; an empty text or a whole word such as
  // "Male" is refused. This makes the test on the next step sufficient: what is not "F" or "f" can
  // only be "M" or "m".
  if (ASexe != "F" && ASexe != "f" && ASexe != "M" && ASexe != "m")
    throw Exception(rs::SupSvcWEtudiants_RS_FormatSexe());
  // Written without comparison with the stored value.
  if (!TE::ModifierSexe(n, ASexe == "F" || ASexe == "f"))
    RejeterOperation(MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationSexe_D(), static_cast<uint32_t>(AEtudiant)));
}
TKcSvcWTableauChaines TSvcWEtudiants::SexesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Sexe);
}

std::string TSvcWEtudiants::NumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosDOrdreTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierNumeroDOrdre(ANumero);
  TBaseXiKC& base = Base();
  // An empty number skips the control, so any number of students may have none. Otherwise each
  // holder found in the index is compared with the student being changed, who is allowed to be
  // among them: if student 7 holds "A1", sending "A1" for 7 passes, but sending it for 9 meets 7
  // in the list and is refused. The control precedes the write, so nothing has changed when it
  // raises.
  if (!ANumero.empty()) {
    TypeEleve cle;
    cle.NumeroNational = ANumero;
    for (uint32_t autre : Eleves(base).FIndexNumeroNational->ListeNumeros(cle))
      if (autre != n) throw Exception(rs::SupSvcWEtudiants_RS_NumeroDOrdreDejaAttribue());
  }
  ModifierSiDifferent(Eleve(base, n).NumeroNational, ANumero, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationNumeroDOrdre_D(),
                      [&] { return TE::ModifierNumeroNational(n, ANumero); });
}
TKcSvcWTableauChaines TSvcWEtudiants::NumerosDOrdreTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau,
                                    [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).NumeroNational; });
}

std::string TSvcWEtudiants::NomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NomsJeuneFilleTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) {
  ModifierChampTexte(Base(), kNomJeuneFilleEtudiant, AEtudiant, NumeroDeCleEtudiant, ANom);
}
TKcSvcWTableauChaines TSvcWEtudiants::NomsJeuneFilleTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kNomJeuneFilleEtudiant.Lire);
}

// --- birth place and nationality

std::string TSvcWEtudiants::LieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return LieuxDeNaissanceTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierLieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AVille) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  // Zero means no entry, so an empty text clears the birth place without a length check and
  // without touching the list of towns. The nationality, insurer, reason and admission operations
  // use the same convention; the civility does not.
  uint32_t lieu = 0;
  if (!AVille.empty()) {
    VerifierLongueurMax(AVille, rs::SupSvcWEtudiants_RS_VilleTropLong_D(), kLongueurMaxVille);
    TXiLieu& lieux = *base.XiLieu();
    // Uses the same list and index as the town of the address, so a town created for a birth place
    // is found again when it is given as an address. The creation comes before the student is
    // changed and is not undone here if that change fails.
    lieu = EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, AVille,
                                       rs::SupSvcWEtudiants_RS_CreationVilleImpossible_S(),
                                       [&](IServiceLieu& s, uint32_t& cree) { s.Creer(AVille, 0, cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).InfoNaissance.NumeroLieu, lieu,
                            rs::SupSvcWEtudiants_RS_EchecModificationLieuNaissance_D(),
                            [&] { return TE::ModifierLieu(n, lieu); });
}
TKcSvcWTableauChaines TSvcWEtudiants::LieuxDeNaissanceTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, LieuDeNaissance);
}

std::string TSvcWEtudiants::NationaliteEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NationalitesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNationaliteEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANationalite) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  uint32_t pays = 0;
  if (!ANationalite.empty()) {
    VerifierLongueurMax(ANationalite, rs::SupSvcWEtudiants_RS_NationaliteTropLong_D(), kLongueurMaxNationalite);
    // This is the country table that also serves the address, but searched by nationality and not
    // by name. An unknown text creates a country carrying it in both fields: after the nationality
    // "Abcd" has been created here, giving "Abcd" as the address country finds that same entry by
    // its name.
    TXiPays& tous = *base.XiPays();
    // A new country: named after the nationality, its code one blank.
    pays = EntreeDeListe<IServicePays>(
        base, tous, *tous.FIndexNationalite, &TypePays::Nationalite, ANationalite,
        rs::SupSvcWEtudiants_RS_CreationNationaliteImpossible_S(),
        [&](IServicePays& s, uint32_t& cree) { s.Creer(ANationalite, ANationalite, " ", cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).InfoNaissance.Nationalite, pays,
                            rs::SupSvcWEtudiants_RS_EchecModificationNationalite_D(),
                            [&] { return TE::ModifierPays(n, pays); });
}
TKcSvcWTableauChaines TSvcWEtudiants::NationalitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Nationalite);
}

// --- social security

std::string TSvcWEtudiants::NumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosSecuriteSocialeTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  ModifierChampTexte(Base(), kNumeroSecuriteSocialeEtudiant, AEtudiant, NumeroDeCleEtudiant, ANumero);
}
TKcSvcWTableauChaines TSvcWEtudiants::NumerosSecuriteSocialeTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kNumeroSecuriteSocialeEtudiant.Lire);
}

std::string TSvcWEtudiants::CleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ClesSecuriteSocialeTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACle) {
  ModifierChampTexte(Base(), kCleSecuriteSocialeEtudiant, AEtudiant, NumeroDeCleEtudiant, ACle);
}
TKcSvcWTableauChaines TSvcWEtudiants::ClesSecuriteSocialeTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kCleSecuriteSocialeEtudiant.Lire);
}

std::string TSvcWEtudiants::MutuelleEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return MutuellesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierMutuelleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMutuelle) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  uint32_t mutuelle = 0;
  if (!AMutuelle.empty()) {
    VerifierLongueurMax(AMutuelle, rs::SupSvcWEtudiants_RS_MutuelleTropLong_D(), kLongueurMaxListe);
    TXiMutuelle& liste = *base.XiMutuelle();
    // The lookup compares the Nom member through the text index, and index and member must
    // designate the same field. The lambda runs when the label is absent from the list and returns
    // the new number through its second parameter.
    mutuelle = EntreeDeListe<IServiceMutuelle>(base, liste, *liste.FIndexTexte, &TypeMutuelle::Nom, AMutuelle,
                                               rs::SupSvcWEtudiants_RS_CreationMutuelleImpossible_S(),
                                               [&](IServiceMutuelle& s, uint32_t& cree) { s.Creer(AMutuelle, cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).NumeroMutuelle, mutuelle,
                            rs::SupSvcWEtudiants_RS_EchecModificationMutuelle_D(),
                            [&] { return TE::ModifierMutuelle(n, mutuelle); });
}
TKcSvcWTableauChaines TSvcWEtudiants::MutuellesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Mutuelle);
}

// --- contribution and its reason

std::string TSvcWEtudiants::CotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CotisationsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}

namespace {

// A stored reason of non-contribution is cleared; the outcome is not looked at.
void EffacerMotifCotisation(TBaseXiKC& base, uint32_t n) {
  // The record is read again here, after the contribution has been written. Zero means that no
  // reason is stored, and then no treatment is called. Because the outcome is ignored, the
  // contribution counts as changed even if the reason could not be cleared.
  if (Eleve(base, n).MotifCotisation != 0) TE::ModifierMotifCotisation(n, 0);
}

}  // namespace

void TSvcWEtudiants::ModifierCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ACotisation) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const TypeCotisation cotisation = ACotisation ? TypeCotisation::TC_Oui : TypeCotisation::TC_Non;
  // The contribution is written before the reason is dealt with, so a refusal here leaves the
  // stored reason as it was.
  ModifierSiDifferent(Eleve(base, n).Cotisation, cotisation, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationCotisation_D(),
                      [&] { return TE::ModifierCotisation(n, cotisation); });
  // A reason for not contributing makes no sense for a contributor. The clearing also runs when
  // the contribution was already "Oui" and nothing was written above, which removes a leftover
  // reason. Example: from "Non" with reason 4, true gives "Oui" with reason 0, while false leaves
  // "Non" and reason 4 in place.
  if (ACotisation) EffacerMotifCotisation(base, n);
}

void TSvcWEtudiants::NePasRenseignerCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  // The only way to reach the third state, since the operation above takes a boolean and so writes
  // TC_Oui or TC_Non. Afterwards the contribution reads as an empty text, and the reason is
  // cleared whatever the state was before.
  ModifierSiDifferent(Eleve(base, n).Cotisation, TypeCotisation::TC_Sans, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecNePasRenseignerCotisation_D(),
                      [&] { return TE::ModifierCotisation(n, TypeCotisation::TC_Sans); });
  EffacerMotifCotisation(base, n);
}

TKcSvcWTableauChaines TSvcWEtudiants::CotisationsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Cotisation);
}

std::string TSvcWEtudiants::MotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return MotifsNonCotisationTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierMotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotif) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  // Needed for the refusal just below. The later write receives the bare message and adds the key
  // itself.
  const std::string echec =
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationMotifNonCotisation_D(), static_cast<uint32_t>(AEtudiant));
  // A reason only for a student who does not contribute.
  if (Eleve(base, n).Cotisation != TypeCotisation::TC_Non) RejeterOperation(echec);
  // Reached with a stored contribution of "Non", so a client has to set that first and give the
  // reason afterwards. The refusal applies to an empty reason as well, and since it comes before
  // the lookup, a refused call adds nothing to the list of reasons.
  uint32_t motif = 0;
  if (!AMotif.empty()) {
    VerifierLongueurMax(AMotif, rs::SupSvcWEtudiants_RS_MotifNonCotisationTropLong_D(), kLongueurMaxListe);
    TXiMotifCotisation& liste = *base.XiMotifCotisation();
    motif = EntreeDeListe<IServiceMotifCotisation>(
        base, liste, *liste.FIndexTexte, &TypeMotifCotisation::Nom, AMotif,
        rs::SupSvcWEtudiants_RS_CreationMotifNonCotisationImpossible_S(),
        [&](IServiceMotifCotisation& s, uint32_t& cree) { s.Creer(AMotif, cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).MotifCotisation, motif,
                            rs::SupSvcWEtudiants_RS_EchecModificationMotifNonCotisation_D(),
                            [&] { return TE::ModifierMotifCotisation(n, motif); });
}
TKcSvcWTableauChaines TSvcWEtudiants::MotifsNonCotisationTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, MotifCotisation);
}

std::string TSvcWEtudiants::AssuranceResponsabiliteCivileEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return AssurancesResponsabiliteCivileTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierAssuranceResponsabiliteCivileEtudiant(TKcSvcWCleEtudiant AEtudiant,
                                                                   const std::string& AAssurance) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  uint32_t assurance = 0;
  if (!AAssurance.empty()) {
    VerifierLongueurMax(AAssurance, rs::SupSvcWEtudiants_RS_AssuranceTropLong_D(), kLongueurMaxListe);
    TXiAssurance& liste = *base.XiAssurance();
    // Insurer and contract number are independent: changing or clearing the insurer here does not
    // touch the contract number, which has its own operation.
    assurance = EntreeDeListe<IServiceAssurance>(
        base, liste, *liste.FIndexTexte, &TypeAssurance::Nom, AAssurance,
        rs::SupSvcWEtudiants_RS_CreationAssuranceImpossible_S(),
        [&](IServiceAssurance& s, uint32_t& cree) { s.Creer(AAssurance, cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).NumeroAssurance, assurance,
                            rs::SupSvcWEtudiants_RS_EchecModificationAssurance_D(),
                            [&] { return TE::ModifierAssurance(n, assurance); });
}
TKcSvcWTableauChaines TSvcWEtudiants::AssurancesResponsabiliteCivileTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Assurance);
}

// --- contract, comment

std::string TSvcWEtudiants::NumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosContratTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  ModifierChampTexte(Base(), kNumeroContratEtudiant, AEtudiant, NumeroDeCleEtudiant, ANumero);
}
TKcSvcWTableauChaines TSvcWEtudiants::NumerosContratTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kNumeroContratEtudiant.Lire);
}

std::string TSvcWEtudiants::CommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CommentairesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACommentaire) {
  ModifierChampTexte(Base(), kCommentaireEtudiant, AEtudiant, NumeroDeCleEtudiant, ACommentaire);
}
TKcSvcWTableauChaines TSvcWEtudiants::CommentairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kCommentaireEtudiant.Lire);
}

// --- schooling

bool TSvcWEtudiants::LEtudiantEstRedoublant(TKcSvcWCleEtudiant AEtudiant) {
  return LeTableauDEtudiantsSontRedoublants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierRedoublantEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ARedoublant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // The stored and the new value are both booleans, so the comparison avoids a write when a client
  // sends the state the student already has. The flag belongs to the InfoAnnee part of the record,
  // like the admission and the earlier studies below.
  ModifierSiDifferent(Eleve(Base(), n).InfoAnnee.Redoublant, ARedoublant, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationRedoublant_D(),
                      [&] { return TE::ModifierRedoublant(n, ARedoublant); });
}
TKcSvcWTableauBooleens TSvcWEtudiants::LeTableauDEtudiantsSontRedoublants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<bool>(Base(), ATableau,
                             [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).InfoAnnee.Redoublant; });
}

std::string TSvcWEtudiants::ModaliteDAdmissionEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ModalitesDAdmissionTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierModaliteDAdmissionEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AModalite) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  uint32_t modalite = 0;
  if (!AModalite.empty()) {
    VerifierLongueurMax(AModalite, rs::SupSvcWEtudiants_RS_ModaliteTropLong_D(), kLongueurMaxModalite);
    TXiModaliteAdmission& liste = *base.XiModaliteAdmission();
    // The entry is searched by its Libelle, where the insurer lists use Nom; the creation and the
    // fate of a new entry after a failed change are the same as for them.
    modalite = EntreeDeListe<IServiceModaliteAdmission>(
        base, liste, *liste.FIndexTexte, &TypeModaliteAdmission::Libelle, AModalite,
        rs::SupSvcWEtudiants_RS_CreationModaliteImpossible_S(),
        [&](IServiceModaliteAdmission& s, uint32_t& cree) { s.Creer(AModalite, cree); });
  }
  ModifierReferenceEtudiant(AEtudiant, Eleve(base, n).InfoAnnee.NumeroModaliteAdmission, modalite,
                            rs::SupSvcWEtudiants_RS_EchecModificationModalite_D(),
                            [&] { return TE::ModifierModaliteAdmission(n, modalite); });
}
TKcSvcWTableauChaines TSvcWEtudiants::ModalitesDAdmissionTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, Modalite);
}

std::string TSvcWEtudiants::CursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CursusAnterieurTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACursus) {
  ModifierChampTexte(Base(), kCursusEtudiant, AEtudiant, NumeroDeCleEtudiant, ACursus);
}
TKcSvcWTableauChaines TSvcWEtudiants::CursusAnterieurTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, kCursusEtudiant.Lire);
}

// --- owner

std::string TSvcWEtudiants::ProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ProprietairesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANomProprietaire,
                                                  const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // The right is tested before the owner's name is resolved, so a user without it gets the same
  // refusal whether or not the named person exists. The key has already been converted by then, so
  // an unknown student is reported first. This message carries no key.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWEtudiants_RS_EchecModificationProprietaireNonAdmin());
  // The owner is stored as a number and given by the client as name and first name.
  // ProprietaireEleve makes the opposite conversion when the owner is read.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierSiDifferent(Eleve(Base(), n).Proprietaire, copie, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationProprietaire_D(),
                      [&] { return TE::ModifierProprio(n, copie); });
}
TKcSvcWTableauChaines TSvcWEtudiants::ProprietairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, ProprietaireEleve);
}

// --- parents

namespace {

// Takes two steps: the relation of the student at the given level, then the responsible person
// recorded in that relation. No relation is a normal case and yields key 0, so a client must test
// for it; an unknown student fails in the conversion of the key. The two public operations differ
// by the level alone, 1 or 2.
TKcSvcWCleParent ParentDeNiveau(TBaseXiKC& base, TKcSvcWCleEtudiant cle, uint32_t niveau) {
  const uint32_t n = NumeroDeCleEtudiant(cle);
  TXiRelationEleveResponsable& relations = *base.XiRelationEleveResponsable();
  const uint32_t relation = relations.GetRelationDeNiveau(n, niveau);
  if (relation == 0) return static_cast<TKcSvcWCleParent>(0);
  // The relation number is known to be non-zero here, which is what allows its record to be read
  // without a test of the pointer.
  return CleParentDeNumero(relations.Donnees(relation)->NumeroResponsable);
}

}  // namespace

TKcSvcWCleParent TSvcWEtudiants::Parent1Etudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ParentDeNiveau(Base(), AEtudiant, 1);
}
TKcSvcWCleParent TSvcWEtudiants::Parent2Etudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ParentDeNiveau(Base(), AEtudiant, 2);
}

// --- photo

TOctetsSoap TSvcWEtudiants::PhotoEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWFormatPhoto AFormat) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  // Whether there is a photo is decided from the record, where photo number 0 means none, and
  // passed to the shared helper together with the kind of person. The kind is needed because a
  // bare number does not tell a student from another person.
  return PhotoIndividu(base, n, Eleve(base, n).NumeroPhoto != 0, TypeGenreIndividu::GI_Etudiant, AFormat);
}

void TSvcWEtudiants::ModifierPhotoEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWFormatPhoto AFormat,
                                           const TOctetsSoap& APhoto) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // The kind must be the same as in the read and the deletion, since the three operations share
  // helpers that serve several kinds of persons. The failure message is formed before the call,
  // with the key already in it.
  ModifierPhotoIndividu(Base(), n, TypeGenreIndividu::GI_Etudiant, AFormat, APhoto,
                        MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationPhoto_D(), static_cast<uint32_t>(AEtudiant)));
}

void TSvcWEtudiants::EffacerPhotoEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  // The key conversion is passed as a function here, where the change of a photo passes the
  // finished number. The helper therefore decides when the conversion runs, and a failure of the
  // key arises inside it and not before the call.
  EffacerPhotoIndividu(
      Base(), [&] { return NumeroDeCleEtudiant(AEtudiant); }, TypeGenreIndividu::GI_Etudiant,
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecEffacementPhoto_D(), static_cast<uint32_t>(AEtudiant)));
}

// --- address and contact

namespace {

// The limit of 60 holds for each of the four address lines separately, not for their total. Town,
// country and province use limits that are not defined here.
constexpr int32_t kLongueurMaxAdresseEtudiant = 60;
constexpr int32_t kLongueurMaxCodePostalEtudiant = 8;

void VerifierAdresseEtudiant(const std::string& v) {
  VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_AdresseTropLong_D(), kLongueurMaxAdresseEtudiant);
}
void VerifierTelephoneEtudiant(const std::string& v) {
  VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_TelephoneTropLong_D(), kLongueurMaxTelephone);
}

// The same construction as the macro of the same name above, which was undefined after its last
// use and so has to be given again for this group. Both must build the same descriptor, because
// the fields of both groups are handled by the same helper.
#define KC_CHAMP_TEXTE(NOM, CHAMP, VERIFIER, TRAITEMENT, ECHEC)                                      \
  const TChampTextePersonne NOM{[](TBaseXiKC& b, uint32_t n) { return std::string(Eleve(b, n).CHAMP); }, \
                                VERIFIER, [](uint32_t n, const std::string& v) { return TE::TRAITEMENT(n, v); }, \
                                rs::ECHEC}

// The text is checked for spaces and length, not for the form of a mail address, so a text without
// an at sign passes this check.
KC_CHAMP_TEXTE(
    kEMailEtudiant, Email,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_EMailAvecEspaces(), rs::SupSvcWEtudiants_RS_EMailTropLong_D(),
                                      kLongueurMaxEMail);
    },
    ModifierEmail, SupSvcWEtudiants_RS_EchecModificationEMail_D);
KC_CHAMP_TEXTE(kAdresse1Etudiant, Adresse.Adresse1, VerifierAdresseEtudiant, ModifierAdresse1,
               SupSvcWEtudiants_RS_EchecModificationAdresse1_D);
KC_CHAMP_TEXTE(kAdresse2Etudiant, Adresse.Adresse2, VerifierAdresseEtudiant, ModifierAdresse2,
               SupSvcWEtudiants_RS_EchecModificationAdresse2_D);
KC_CHAMP_TEXTE(kAdresse3Etudiant, Adresse.Adresse3, VerifierAdresseEtudiant, ModifierAdresse3,
               SupSvcWEtudiants_RS_EchecModificationAdresse3_D);
KC_CHAMP_TEXTE(kAdresse4Etudiant, Adresse.Adresse4, VerifierAdresseEtudiant, ModifierAdresse4,
               SupSvcWEtudiants_RS_EchecModificationAdresse4_D);
KC_CHAMP_TEXTE(
    kCodePostalEtudiant, Adresse.CodePostal,
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_CodePostalTropLong_D(), kLongueurMaxCodePostalEtudiant);
    },
    ModifierCodePostal, SupSvcWEtudiants_RS_EchecModificationCodePostal_D);
KC_CHAMP_TEXTE(kTelephoneFixeEtudiant, Telephone.Fixe, VerifierTelephoneEtudiant, ModifierTelephoneFixe,
               SupSvcWEtudiants_RS_EchecModificationTelephoneFixe_D);
KC_CHAMP_TEXTE(kTelephonePortableEtudiant, Telephone.Portable.Numero, VerifierTelephoneEtudiant,
               ModifierTelephonePortable, SupSvcWEtudiants_RS_EchecModificationTelephonePortable_D);
// The dialling prefix is a field apart from the mobile number and is changed by its own operation.
// Its limit is the one for a whole telephone number, not a shorter one of its own.
KC_CHAMP_TEXTE(
    kIndicatifEtudiant, Telephone.Portable.Indicatif,
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_IndicatifTropLong_D(), kLongueurMaxTelephone);
    },
    ModifierTelephonePortableIndicatif, SupSvcWEtudiants_RS_EchecModificationIndicatif_D);
#undef KC_CHAMP_TEXTE

// Town, country and province are stored in the address as numbers, so these readers fetch the
// label from the list at each call. The matching changes go the other way, from label to number.
std::string VilleEleve(TBaseXiKC& b, uint32_t n) { return b.XiLieu()->GetLibelle(Eleve(b, n).Adresse.Ville); }
std::string PaysEleve(TBaseXiKC& b, uint32_t n) { return b.XiPays()->GetNom(Eleve(b, n).Adresse.NumeroPays); }
std::string ProvinceEleve(TBaseXiKC& b, uint32_t n) {
  return b.XiProvince()->GetNom(Eleve(b, n).Adresse.NumeroProvince);
}

// A reference of the address by its label: an empty label clears it; any
// other is checked, looked up and created when absent (the entry stays when
// the change then fails); then the unchanged shortcut and the treatment.
template <class F>
void ModifierReferenceAdresseEtudiant(TBaseXiKC& base, TKcSvcWCleEtudiant cle, const std::string& libelle,
                                      uint32_t TypeAdresse::*champ, std::string_view messageLongueur,
                                      int32_t longueurMax, F&& entree, bool (*traitement)(uint32_t, uint32_t),
                                      std::string_view messageEchec) {
  // The key is converted before the entry function is called, so an unknown student does not add a
  // town, country or province. The pointer to member chooses which number of the address is
  // compared, and the treatment has to write that same number: with a mismatched pair, a real
  // change could be taken for an unchanged value and skipped.
  const uint32_t n = NumeroDeCleEtudiant(cle);
  uint32_t numero = 0;
  if (!libelle.empty()) {
    VerifierLongueurMax(libelle, messageLongueur, longueurMax);
    numero = entree();
  }
  ModifierReferenceEtudiant(cle, Eleve(base, n).Adresse.*champ, numero, messageEchec,
                            [&] { return traitement(n, numero); });
}

}  // namespace

// Writes the three operations of a text field: read one, change one, read an array. F is pasted
// into two method names, so EMail gives EMailEtudiant and ModifierEMailEtudiant. The array name is
// given in full because its plural cannot be formed by pasting, as with CodePostal and
// CodesPostaux. The method names must match the class declaration, or the lines below do not
// compile.
#define KC_OPERATIONS_CHAMP(F, TABLEAU, CHAMP)                                                           \
  std::string TSvcWEtudiants::F##Etudiant(TKcSvcWCleEtudiant AEtudiant) {                                \
    return TABLEAU(TableauClesEtudiantsDe(AEtudiant))[0];                                                \
  }                                                                                                      \
  void TSvcWEtudiants::Modifier##F##Etudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AValeur) { \
    ModifierChampTexte(Base(), CHAMP, AEtudiant, NumeroDeCleEtudiant, AValeur);                          \
  }                                                                                                      \
  TKcSvcWTableauChaines TSvcWEtudiants::TABLEAU(const TKcSvcWTableauClesEtudiants& ATableau) {           \
    return LireEtudiants<std::string>(Base(), ATableau, CHAMP.Lire);                                     \
  }
KC_OPERATIONS_CHAMP(EMail, EMailsTableauDEtudiants, kEMailEtudiant)
KC_OPERATIONS_CHAMP(Adresse1, Adresses1TableauDEtudiants, kAdresse1Etudiant)
KC_OPERATIONS_CHAMP(Adresse2, Adresses2TableauDEtudiants, kAdresse2Etudiant)
KC_OPERATIONS_CHAMP(Adresse3, Adresses3TableauDEtudiants, kAdresse3Etudiant)
KC_OPERATIONS_CHAMP(Adresse4, Adresses4TableauDEtudiants, kAdresse4Etudiant)
KC_OPERATIONS_CHAMP(CodePostal, CodesPostauxTableauDEtudiants, kCodePostalEtudiant)
KC_OPERATIONS_CHAMP(TelephoneFixe, TelephonesFixesTableauDEtudiants, kTelephoneFixeEtudiant)
KC_OPERATIONS_CHAMP(TelephonePortable, TelephonesPortablesTableauDEtudiants, kTelephonePortableEtudiant)
KC_OPERATIONS_CHAMP(IndicatifTelephonePortable, IndicatifsTelephonesPortablesTableauDEtudiants, kIndicatifEtudiant)
#undef KC_OPERATIONS_CHAMP

bool TSvcWEtudiants::EstDestinataireCourriersAbsencesEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return SontDestinatairesCourriersAbsencesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierEstDestinataireCourriersAbsencesEtudiant(TKcSvcWCleEtudiant AEtudiant,
                                                                      bool AEstDestinataire) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // The operation name speaks of letters about absences, while the field compared and written is
  // DestinataireEnvoiInfo. The array read uses that same field.
  ModifierSiDifferent(Eleve(Base(), n).DestinataireEnvoiInfo, AEstDestinataire, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationDestinataireCourriers_D(),
                      [&] { return TE::ModifierDestinataireEnvoiInfo(n, AEstDestinataire); });
}
TKcSvcWTableauBooleens TSvcWEtudiants::SontDestinatairesCourriersAbsencesTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<bool>(Base(), ATableau,
                             [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).DestinataireEnvoiInfo; });
}

bool TSvcWEtudiants::AutorisationReceptionSMSEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return AutorisationsReceptionSMSTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierAutorisationReceptionSMSEtudiant(TKcSvcWCleEtudiant AEtudiant,
                                                              bool AAutorisationReceptionSMS) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  ModifierSiDifferent(Eleve(Base(), n).AvecReceptionSMS, AAutorisationReceptionSMS, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationReceptionSMS_D(), [&] {
                        // The treatment wants a string for its own explanation. It is local and is
                        // not passed on, so a failure reaches the client with the operation's
                        // message alone.
                        std::string message;
                        return TE::ModifierReceptionSMS(n, AAutorisationReceptionSMS, message);
                      });
}
TKcSvcWTableauBooleens TSvcWEtudiants::AutorisationsReceptionSMSTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<bool>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).AvecReceptionSMS; });
}

std::string TSvcWEtudiants::VilleEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return VillesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierVilleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AVille) {
  TBaseXiKC& base = Base();
  // The lambda is run for a non-empty town that has passed the length check, so it needs no tests
  // of its own. It looks in the list that also holds the birth places, and a new town is created
  // with 0 as its second value in both cases.
  ModifierReferenceAdresseEtudiant(
      base, AEtudiant, AVille, &TypeAdresse::Ville, rs::SupSvcWEtudiants_RS_VilleTropLong_D(), kLongueurMaxVille,
      [&] {
        TXiLieu& lieux = *base.XiLieu();
        return EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, AVille,
                                           rs::SupSvcWEtudiants_RS_CreationVilleImpossible_S(),
                                           [&](IServiceLieu& s, uint32_t& cree) { s.Creer(AVille, 0, cree); });
      },
      TE::ModifierVille, rs::SupSvcWEtudiants_RS_EchecModificationVille_D());
}
TKcSvcWTableauChaines TSvcWEtudiants::VillesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, VilleEleve);
}

std::string TSvcWEtudiants::PaysEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return PaysTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierPaysEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& APays) {
  TBaseXiKC& base = Base();
  // The field, the index and the treatment all concern the country by name. An existing country
  // that merely has the given text as its nationality is not found by this search, and a new entry
  // is then created.
  ModifierReferenceAdresseEtudiant(
      base, AEtudiant, APays, &TypeAdresse::NumeroPays, rs::SupSvcWEtudiants_RS_PaysTropLong_D(), kLongueurMaxPays,
      [&] {
        TXiPays& pays = *base.XiPays();
        // Found by its name; a new country is named after the text, its
        // nationality too, its code empty.
        return EntreeDeListe<IServicePays>(base, pays, *pays.FIndexNom, &TypePays::Nom, APays,
                                           rs::SupSvcWEtudiants_RS_CreationPaysImpossible_S(),
                                           [&](IServicePays& s, uint32_t& cree) { s.Creer(APays, APays, "", cree); });
      },
      TE::ModifierPaysAdresse, rs::SupSvcWEtudiants_RS_EchecModificationPays_D());
}
TKcSvcWTableauChaines TSvcWEtudiants::PaysTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, PaysEleve);
}

std::string TSvcWEtudiants::ProvinceEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ProvincesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierProvinceEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AProvince) {
  TBaseXiKC& base = Base();
  // The same scheme as town and country with the province list. Nothing here links the three:
  // changing the province leaves the stored town and country as they are.
  ModifierReferenceAdresseEtudiant(
      base, AEtudiant, AProvince, &TypeAdresse::NumeroProvince, rs::SupSvcWEtudiants_RS_ProvinceTropLong_D(),
      kLongueurMaxProvince,
      [&] {
        TXiProvince& provinces = *base.XiProvince();
        return EntreeDeListe<IServiceProvince>(base, provinces, *provinces.FIndexNom, &TypeProvince::Nom, AProvince,
                                               rs::SupSvcWEtudiants_RS_CreationProvinceImpossible_S(),
                                               [&](IServiceProvince& s, uint32_t& cree) { s.Creer(AProvince, cree); });
      },
      TE::ModifierProvinceAdresse, rs::SupSvcWEtudiants_RS_EchecModificationProvince_D());
}
TKcSvcWTableauChaines TSvcWEtudiants::ProvincesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireEtudiants<std::string>(Base(), ATableau, ProvinceEleve);
}

// --- promotions, TDs, options and groupings

namespace {

// Writes an anomaly into the planning's event journal (standard error
// without journal).
void JournaliserAnomalie(const std::string& description, const std::string& detail) {
  // The journal is optional, so both the lookup and the pointer are tested before use. In the
  // other case the priority goes through a %s of fprintf, which requires it to stay a plain C
  // string; a string object could not be passed that way.
  Intf<IJournauxEvenements> journaux;
  if (TSingletonDictionnaireExtensions::TryGet(journaux) && journaux)
    journaux->Ecrire("Base", cPrioriteAnomalie, description, detail, 1);
  else
    std::fprintf(stderr, "Base : %s : %s : %s\n", cPrioriteAnomalie, description.c_str(), detail.c_str());
}

// The SOAP date as a date of the model; an unset one is the zero date.
TDateTime DateDe(const TDateSoap& date) { return date.Valeur.value_or(TDateTime()); }

// The four arrays of resources of a membership change.
enum class TTableauAppartenance { AjoutSurAnnee, RetraitSurAnnee, Entree, Sortie };

// Sends one membership change of one student to the students' service: the
// resource in the array named, with or without date; false when the service
// raised or its result holds an error.
bool ChangerAppartenance(uint32_t eleve, uint32_t ressource, TTableauAppartenance tableau,
                         std::optional<TDateTime> date) {
  const uint32_t eleves[] = {eleve};
  // One array for each value of TTableauAppartenance, in the order of its declaration, which must
  // stay the order of the arguments below. For Sortie the index is 3, so the resource goes into
  // the fourth array and the other three are sent empty. Reordering the enumeration would turn an
  // addition into another kind of change without any compile error.
  std::vector<uint32_t> tableaux[4];
  tableaux[static_cast<int>(tableau)].push_back(ressource);
  // No date and an explicit zero date arrive at the service as the same value, so the array chosen
  // is what separates a change for the year from a dated one. The boolean result lets the caller
  // choose between raising and repairing, which ModifierPromotionEtudiant needs.
  return traitements::Executer<IServiceEleve>([&](IServiceEleve& s) {
    return traitements::SansErreur(s.ModifierPromotionsTableau(eleves, date.value_or(TDateTime()), tableaux[0],
                                                               tableaux[1], tableaux[2], tableaux[3], true,
                                                               OOT_ContinuerSiErreur));
  });
}

// A membership operation: the keys converted inside the guarded part, so
// that an unknown key also ends in the operation's own message (with the
// student key, and the resource key when it has two places).
template <class Cle>
void OperationAppartenance(TKcSvcWCleEtudiant cleEleve, Cle cleRessource, TTableauAppartenance tableau,
                           std::optional<TDateTime> date, std::string_view message, bool deuxCles) {
  bool succes = false;
  try {
    const uint32_t eleve = NumeroDeCleEtudiant(cleEleve);
    uint32_t ressource = 0;
    // The choice is made at compile time from the key type, because the two kinds of keys have
    // different conversions. Anything that is not a promotion key is treated as a TD or option
    // key, so a further key type would need its own branch.
    if constexpr (std::is_same_v<Cle, TKcSvcWClePromotion>)
      ressource = NumeroDeClePromotion(cleRessource);
    else
      ressource = NumeroDeCleTDOption(cleRessource);
    succes = ChangerAppartenance(eleve, ressource, tableau, date);
  } catch (...) {
    // The cause is lost at this point: an unknown student, an unknown resource and a refusal by
    // the service all give the client the same message.
    succes = false;
  }
  if (succes) return;
  const auto e = static_cast<uint32_t>(cleEleve);
  // The flag must agree with the message: two keys for a text with two places, the student key
  // alone for a text with one. The keys are shown as the client sent them, which works even when
  // their conversion was what failed.
  RejeterOperation(deuxCles ? Format(message, {e, static_cast<uint32_t>(cleRessource)}) : MessageAvecCle(message, e));
}

}  // namespace

TKcSvcWTableauClesRegroupements TSvcWEtudiants::RegroupementsEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  // The pattern of the operations without a date: the current moment is taken from the model's
  // clock and passed to the dated form. Two calls at different times may therefore answer
  // differently with no change of data.
  return RegroupementsEtudiantALaDate(AEtudiant, TDateSoap{MaintenantModele()});
}
TKcSvcWTableauClesRegroupements TSvcWEtudiants::RegroupementsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant,
                                                                            TDateSoap ADate) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  // An unset date is not refused here; it reaches the query as the zero date. A client that wants
  // the present state should call the form without a date.
  return TableauClesRegroupementsDeNumeros(Base().RequetesEleves()->GetGroupesDeEleve(n, DateDe(ADate)));
}

TKcSvcWClePromotion TSvcWEtudiants::PromotionEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  const TKcSvcWTableauClesPromotions promotions = PromotionsEtudiant(AEtudiant);
  // No promotion is a normal answer, given as key 0, while several cannot be expressed by one key
  // and raise. The question is put for the current moment, whereas the change below looks at
  // memberships whatever their dates: a student who left one promotion and joined another can have
  // a single one here and still be refused there.
  if (promotions.empty()) return static_cast<TKcSvcWClePromotion>(0);
  // A read: nothing was sent, so the message stands alone, without the
  // rejection line.
  if (promotions.size() > 1)
    throw Exception(Format(rs::SupSvcWEtudiants_RS_PlusieursPromotions_D(), {static_cast<uint32_t>(AEtudiant)}));
  return promotions.front();
}
TKcSvcWTableauClesPromotions TSvcWEtudiants::PromotionsEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return PromotionsEtudiantALaDate(AEtudiant, TDateSoap{MaintenantModele()});
}
TKcSvcWTableauClesPromotions TSvcWEtudiants::PromotionsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  return TableauClesPromotionsDeNumeros(Base().RequetesEleves()->GetClassesDeEleve(n, DateDe(ADate)));
}

void TSvcWEtudiants::ModifierPromotionEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) {
  // Replaces the student's single promotion in two calls, a removal and then an addition, which
  // are not one transaction. What follows is therefore ordered so that everything that can be
  // refused beforehand is examined before the removal, and the old memberships are saved for a
  // return.
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  TXiRelationRessourceEleve& membres = *base.XiRelationRessourceEleve();
  const std::vector<uint32_t> promotions = membres.GetRessourcesDeEleve(n, {TypeGenreRessource::Classe});
  const std::string echec =
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationPromotion_D(), static_cast<uint32_t>(AEtudiant));
  // With nothing to replace this is a plain addition, with its conversion of the promotion key and
  // its message. No saved state is needed, as nothing has been removed if it fails.
  if (promotions.empty()) return AjouterEtudiantALaPromotion(AEtudiant, APromotion);
  // With several promotions the operation does not say which one should give way, so it changes
  // none of them. The client can use the separate additions and removals instead.
  if (promotions.size() > 1) RejeterOperation(echec);
  // Converted before the removal below, so that an unknown promotion fails while the student still
  // has the old one.
  const uint32_t nouvelle = NumeroDeClePromotion(APromotion);
  const uint32_t ancienne = promotions.front();
  // Asking for the promotion the student already has is a success without any write. Without this
  // exit the student would be removed and added again for the whole year, and the dates of the
  // present membership would be lost.
  if (ancienne == nouvelle) return;
  // The memberships of the old promotion, to put back should the addition fail.
  std::vector<std::pair<TDateTime, TDateTime>> periodes;
  // Read before the removal, which would leave nothing to read. A student may have entered and
  // left the same promotion several times, hence a list of periods; a relation without a record is
  // skipped.
  for (uint32_t r : membres.GetRelationsEleveRessource(n, ancienne))
    if (const TypeRelationRessourceEleve* m = membres.Donnees(r)) periodes.emplace_back(m->DateEntree, m->DateSortie);
  const TKcSvcWClePromotion cleAncienne = ClePromotionDeNumero(ancienne);
  // Raises with its own message, which names the old promotion, when the removal fails. Continuing
  // past this line thus means that the student is out of the old promotion and that a failure from
  // here on has to be repaired.
  EnleverEtudiantDeLaPromotion(AEtudiant, cleAncienne);
  // Calls the lower function and not AjouterEtudiantALaPromotion, because that one would raise and
  // leave no chance to restore the old memberships. The addition is for the whole year, whatever
  // the periods of the old promotion were.
  if (ChangerAppartenance(n, nouvelle, TTableauAppartenance::AjoutSurAnnee, std::nullopt)) return;
  bool remis = true;
  for (const auto& [entree, sortie] : periodes) {
    // A zero entry date stands for a membership without a dated start, so it is put back as an
    // addition for the year; any other is put back as an entry at its date. In each assignment the
    // call stands to the left of remis, so it is still made after an earlier failure: the other
    // order would stop at the first failed period and leave the rest unrestored.
    if (entree.Valeur() == 0)
      remis = ChangerAppartenance(n, ancienne, TTableauAppartenance::AjoutSurAnnee, std::nullopt) && remis;
    else
      remis = ChangerAppartenance(n, ancienne, TTableauAppartenance::Entree, entree) && remis;
    // The exit follows the entry of the same period, since there must be a membership to end. It
    // is sent as the day after the stored exit: if the stored value falls on day 45000, at
    // whatever hour, 45001 is sent. A zero exit means the period was open, and nothing is sent.
    if (sortie.Valeur() != 0)
      remis = ChangerAppartenance(n, ancienne, TTableauAppartenance::Sortie, TDateTime(JourDeDate(sortie).Valeur() + 1)) &&
              remis;
  }
  // An incomplete return is noted in the journal with both keys, because the message to the client
  // does not mention it. That entry is what tells an administrator to correct the student by hand.
  if (!remis)
    JournaliserAnomalie(Format(rs::SupSvcWEtudiants_RS_EchecRetablissementPromotion_DD(),
                                   {static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(cleAncienne)}),
                            echec);
  // Reached whether or not the return succeeded: the requested promotion was not given in either
  // case, so the operation must not look like a success.
  RejeterOperation(echec);
}

void TSvcWEtudiants::AjouterEtudiantALaPromotion(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) {
  // A change for the year is sent without a date, and the last argument is false because the
  // message has a place for the student key alone. The dated form below uses the same message.
  OperationAppartenance(AEtudiant, APromotion, TTableauAppartenance::AjoutSurAnnee, std::nullopt,
                        rs::SupSvcWEtudiants_RS_EchecModificationPromotion_D(), false);
}
void TSvcWEtudiants::AjouterEtudiantALaPromotionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion,
                                                        TDateSoap ADate) {
  // An unset date is not refused but becomes the zero date, and the change is still sent as a
  // dated entry. It is not turned into an addition for the year.
  OperationAppartenance(AEtudiant, APromotion, TTableauAppartenance::Entree, DateDe(ADate),
                        rs::SupSvcWEtudiants_RS_EchecModificationPromotion_D(), false);
}
void TSvcWEtudiants::EnleverEtudiantDeLaPromotion(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) {
  // Unlike the additions, the removals name the promotion as well as the student, so the message
  // has two places and the last argument is true. ModifierPromotionEtudiant relies on this
  // operation raising when the removal fails.
  OperationAppartenance(AEtudiant, APromotion, TTableauAppartenance::RetraitSurAnnee,
                        std::nullopt, rs::SupSvcWEtudiants_RS_EchecRetraitPromotion_DD(), true);
}
void TSvcWEtudiants::EnleverEtudiantDeLaPromotionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion,
                                                         TDateSoap ADate) {
  // Sends the date as received. The day added to a stored exit when old memberships are restored
  // is not added here, so this date is not the same thing as a DateSortie read from a relation.
  OperationAppartenance(AEtudiant, APromotion, TTableauAppartenance::Sortie, DateDe(ADate),
                        rs::SupSvcWEtudiants_RS_EchecRetraitPromotion_DD(), true);
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::EtudiantsPromotion(TKcSvcWClePromotion APromotion) {
  return EtudiantsPromotionALaDate(APromotion, TDateSoap{MaintenantModele()});
}
TKcSvcWTableauClesEtudiants TSvcWEtudiants::EtudiantsPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) {
  const uint32_t r = NumeroDeClePromotion(APromotion);
  // The same query serves promotions and TDs or options, because both are resources once their key
  // has been converted. Only the conversion depends on the kind of key.
  return TableauClesEtudiantsDeNumeros(Base().RequetesEleves()->GetElevesDeRessourceALaDate(r, DateDe(ADate)));
}

TKcSvcWTableauClesTDOptions TSvcWEtudiants::TDOptionsEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return TDOptionsEtudiantALaDate(AEtudiant, TDateSoap{MaintenantModele()});
}
TKcSvcWTableauClesTDOptions TSvcWEtudiants::TDOptionsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TRequetesEleves& requetes = *Base().RequetesEleves();
  // The TDs first, then the options.
  std::vector<uint32_t> numeros = requetes.GetTDDeEleve(n, DateDe(ADate));
  // Both queries are given the same date, so the joined list describes one moment. The two kinds
  // can be appended to each other because they share one key type, and the helper makes the keys
  // from the resource numbers.
  const std::vector<uint32_t> options = requetes.GetOptionsDeEleve(n, DateDe(ADate));
  numeros.insert(numeros.end(), options.begin(), options.end());
  return TableauClesTDOptions(numeros);
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::EtudiantsTDOption(TKcSvcWCleTDOption ATDOption) {
  return EtudiantsTDOptionALaDate(ATDOption, TDateSoap{MaintenantModele()});
}
TKcSvcWTableauClesEtudiants TSvcWEtudiants::EtudiantsTDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) {
  const uint32_t r = NumeroDeCleTDOption(ATDOption);
  return TableauClesEtudiantsDeNumeros(Base().RequetesEleves()->GetElevesDeRessourceALaDate(r, DateDe(ADate)));
}

void TSvcWEtudiants::AjouterEtudiantATDOption(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption) {
  // Additions and removals of TDs and options report both keys, since a student can be in several
  // of them and the student key alone would not say which change failed. There is no replacing
  // operation like the one for promotions: adding one leaves the others in place.
  OperationAppartenance(AEtudiant, ATDOption, TTableauAppartenance::AjoutSurAnnee, std::nullopt,
                        rs::SupSvcWEtudiants_RS_EchecAjoutTDOption_DD(), true);
}
void TSvcWEtudiants::AjouterEtudiantATDOptionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption,
                                                     TDateSoap ADate) {
  OperationAppartenance(AEtudiant, ATDOption, TTableauAppartenance::Entree, DateDe(ADate),
                        rs::SupSvcWEtudiants_RS_EchecAjoutTDOption_DD(), true);
}
void TSvcWEtudiants::EnleverEtudiantDeTDOption(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption) {
  OperationAppartenance(AEtudiant, ATDOption, TTableauAppartenance::RetraitSurAnnee,
                        std::nullopt, rs::SupSvcWEtudiants_RS_EchecRetraitTDOption_DD(), true);
}
void TSvcWEtudiants::EnleverEtudiantDeTDOptionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption,
                                                      TDateSoap ADate) {
  // The dated removal ends the membership at a date through the Sortie array, while the form above
  // withdraws it for the year. An unknown student or TD key ends in this same message, because the
  // keys are converted inside the guarded part.
  OperationAppartenance(AEtudiant, ATDOption, TTableauAppartenance::Sortie, DateDe(ADate),
                        rs::SupSvcWEtudiants_RS_EchecRetraitTDOption_DD(), true);
}

// --- courses

namespace {

// Used in both directions, from a student to courses and from a course to students, so that the
// two agree on what links them. Adding a kind here changes the results of the three course
// operations together.
const TypeEnsembleGenresRessource kGenresAppartenance{TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                                      TypeGenreRessource::Option};

// The keys of the courses of each promotion, TD and option of the student
// (whatever the dates of the memberships), resource after resource, a
// course shared by two of them coming twice.
template <class F>
TKcSvcWTableauClesCours CoursDesRessourcesDeLEtudiant(TBaseXiKC& base, TKcSvcWCleEtudiant cle, F&& coursDe) {
  const uint32_t n = NumeroDeCleEtudiant(cle);
  TKcSvcWTableauClesCours r;
  // A student without promotion, TD or option gives an empty array and no error. The function
  // passed in decides which courses of a resource count, which is how the operation for all
  // courses and the one between two dates share this loop.
  for (uint32_t ressource : base.XiRelationRessourceEleve()->GetRessourcesDeEleve(n, kGenresAppartenance)) {
    const TKcSvcWTableauClesCours cours = coursDe(ressource);
    r.insert(r.end(), cours.begin(), cours.end());
  }
  return r;
}

}  // namespace

TKcSvcWTableauClesCours TSvcWEtudiants::CoursEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CoursDesRessourcesDeLEtudiant(Base(), AEtudiant, TableauClesCoursDeRessource);
}

TKcSvcWTableauClesCours TSvcWEtudiants::CoursEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate1,
                                                                 TDateSoap ADate2) {
  // Converted once before the loop, so each resource is asked about the same interval. An unset
  // bound becomes the zero date. The interval limits the courses, not the memberships: a course of
  // a TD the student has already left is still included.
  const TDateTime debut = DateDe(ADate1);
  const TDateTime fin = DateDe(ADate2);
  return CoursDesRessourcesDeLEtudiant(Base(), AEtudiant, [&](uint32_t ressource) {
    return TableauClesCoursDeRessourceEntre2Dates(ressource, debut, fin);
  });
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::EtudiantsCours(TKcSvcWCleCours ACours) {
  TBaseXiKC& base = Base();
  TCardinalDynArray eleves;
  // Goes from the course to its resources and from there to their students, without regard to
  // membership dates. Nothing removes repeats: if student 7 is in the promotion and also in a TD
  // of the same course, key 7 comes twice, and a client that counts persons must allow for it.
  for (uint32_t ressource : RessourcesDuCoursDeGenre(ACours, kGenresAppartenance))
    for (uint32_t e : base.XiRelationRessourceEleve()->GetElevesDeRessource(ressource)) eleves.push_back(e);
  return TableauClesEtudiantsDeNumeros(eleves);
}

// --- sorts

TKcSvcWTableauClesEtudiants TSvcWEtudiants::TrierTableauDEtudiantsParCle(const TKcSvcWTableauClesEtudiants& ATableau) {
  // The three sorts differ only in the index that gives the order. The keys are turned into record
  // numbers, arranged by the index and turned back, so the order of the result follows the model's
  // own comparison and not that of the key values.
  return TableauClesEtudiantsDeNumeros(
      TrierNumerosSelonIndex(*Eleves(Base()).IndexIdent(), NumerosDeTableauClesEtudiants(ATableau)));
}
TKcSvcWTableauClesEtudiants TSvcWEtudiants::TrierTableauDEtudiantsParNomPrenomEtDateDeNaissance(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return TableauClesEtudiantsDeNumeros(
      TrierNumerosSelonIndex(*Eleves(Base()).FIndexIdentite, NumerosDeTableauClesEtudiants(ATableau)));
}
TKcSvcWTableauClesEtudiants TSvcWEtudiants::TrierTableauDEtudiantsParIdentifiant(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return TableauClesEtudiantsDeNumeros(
      TrierNumerosSelonIndex(*Eleves(Base()).FIndexIdentifiant, NumerosDeTableauClesEtudiants(ATableau)));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWEtudiants::IcalEmploiDuTempsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  const TCardinalDynArray numeros = NumerosDeTableauClesEtudiants(ATableau);
  // Seven booleans and then seven formats of one type follow each other, so a swapped pair would
  // compile and give a wrong calendar. The order must be kept as subject, teachers, groupings,
  // promotions, TDs, options, rooms.
  TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles});
  // Has to be set before the call below. The generator receives bare numbers, and this flag is
  // what marks them as students; the options function above takes no argument for it.
  options.EstEleve = true;
  return EmploisDuTempsICalDeRessources(&Base(), numeros, ADomaine, options);
}

std::string TSvcWEtudiants::IcalEmploiDuTempsEtudiant(TKcSvcWCleEtudiant AEtudiant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) {
  // Wraps the key in an array of one and passes the arguments on unchanged and in the same order.
  // The choice of the text from the resulting array is left to a helper, where the other single
  // reads take element 0 directly.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDEtudiants(TKcSvcWTableauClesEtudiants{AEtudiant}, ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteSalles));
}

}  // namespace kc
