/*
 * Carries out the operations on appariteurs, the personnel records of kind GP_Appariteur. An
 * operation turns the client's keys into record numbers, checks the texts received, then reads the
 * personnel table and its queries or changes the record through TraitementsKC_Personnel or the
 * personnel service. The plain text fields are described once, as constants joining reader, check,
 * modifier and failure message, and the field methods only choose a constant. Single-key readers
 * go through the array readers, so both follow the same path. Civility, the two identifiers and
 * the password have their own modification methods, because they need more steps than a plain
 * text.
 */
#include "webservice/operations/SvcWAppariteurs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/ListesReference.h"
#include "model/Personnels.h"
#include "model/RequetesVisuIndividus.h"
#include "model/services/ListesReference_idl.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ClesSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TP = TraitementsKC_Personnel;

// These limits serve the name checks below, and so apply alike to creation, lookup by name and
// modification.
constexpr int32_t kLongueurMaxNomAppariteur = 30;
constexpr int32_t kLongueurMaxPrenomAppariteur = 30;

TXiPersonnel& Personnels(TBaseXiKC& base) { return *base.XiPersonnel(); }

// The existence check must come before the return, because the pointer given by Donnees is
// dereferenced at once. The result is a reference and not a copy.
const TypePersonnel& Personnel(TBaseXiKC& base, uint32_t numero) {
  // Numbers come from checked keys.
  Personnels(base).VerifierArticleExiste(numero);
  return *Personnels(base).Donnees(numero);
}

// The personnel table is asked for the kind of the record, since a number alone does not say that
// the record is an appariteur.
bool EstAppariteur(TBaseXiKC& base, uint32_t numero) {
  return Personnels(base).EstDeGenre(numero, TypeGenrePersonnel::GP_Appariteur);
}

// Each rule has its own message: empty, blanks, too long. The length message is passed with its
// limit, which it takes as a number.
void VerifierNomAppariteur(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWAppariteurs_RS_NomVide(),
                                         rs::SupSvcWAppariteurs_RS_NomAvecEspaces(), kLongueurMaxNomAppariteur,
                                         rs::SupSvcWAppariteurs_RS_NomTropLong_D());
}

// Unlike the name, the first name has no rule against being empty, so an appariteur can be created
// with a name alone.
void VerifierPrenomAppariteur(const std::string& prenom) {
  VerifierSansEspaceEtLongueurMax(prenom, rs::SupSvcWAppariteurs_RS_PrenomAvecEspaces(),
                                  rs::SupSvcWAppariteurs_RS_PrenomTropLong_D(), kLongueurMaxPrenomAppariteur);
}

// The civility text is obtained from the display queries, as the record holds only the number of a
// civility. The text starts empty, and stays so if the query writes nothing.
std::string CivilitePersonnel(TBaseXiKC& base, uint32_t n) {
  std::string t;
  base.RequetesVisuPersonnel()->GetCivilite(n, t);
  return t;
}

// The CAS identifier and the connection identifier below are two separate logins, each with its
// own query; confusing them would make a modification compare against the wrong value.
std::string IdentifiantCASPersonnel(TBaseXiKC& base, uint32_t n) {
  std::string t;
  base.RequetesVisuPersonnel()->GetLoginCAS(n, t);
  return t;
}

std::string IdentifiantConnexionPersonnel(TBaseXiKC& base, uint32_t n) {
  std::string t;
  base.RequetesVisuPersonnel()->GetLoginNet(n, t);
  return t;
}

// The parts are, in order, the reader, the check, the modifier and the failure message. The
// message is given as a function and not as its text, so no resource string is fetched while these
// constants are being initialised at program start.
const TChampTextePersonne kNomAppariteur{[](TBaseXiKC& b, uint32_t n) { return Personnel(b, n).Nom; },
                                         VerifierNomAppariteur,
                                         [](uint32_t n, const std::string& v) { return TP::ModifierNom(n, v); },
                                         rs::SupSvcWAppariteurs_RS_EchecModificationNom_D};
const TChampTextePersonne kPrenomAppariteur{[](TBaseXiKC& b, uint32_t n) { return Personnel(b, n).Prenoms; },
                                            VerifierPrenomAppariteur,
                                            [](uint32_t n, const std::string& v) { return TP::ModifierPrenoms(n, v); },
                                            rs::SupSvcWAppariteurs_RS_EchecModificationPrenom_D};
// No rule against an empty address: only blanks and length are checked.
const TChampTextePersonne kEMailAppariteur{
    [](TBaseXiKC& b, uint32_t n) { return Personnel(b, n).Email; },
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWAppariteurs_RS_EMailAvecEspaces(),
                                      rs::SupSvcWAppariteurs_RS_EMailTropLong_D(), kLongueurMaxEMail);
    },
    [](uint32_t n, const std::string& v) { return TP::ModifierEmail(n, v); },
    rs::SupSvcWAppariteurs_RS_EchecModificationEMail_D};
// Only the length is limited, so a telephone number written in groups separated by blanks is
// accepted.
const TChampTextePersonne kTelephoneFixeAppariteur{
    [](TBaseXiKC& b, uint32_t n) { return Personnel(b, n).TelephoneFixe; },
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWAppariteurs_RS_TelephoneTropLong_D(), kLongueurMaxTelephone);
    },
    [](uint32_t n, const std::string& v) { return TP::ModifierTelephoneFixe(n, v); },
    rs::SupSvcWAppariteurs_RS_EchecModificationTelephoneFixe_D};
// The number and the dialling code are two parts of the same TelephonePortable value, but each has
// its own field constant and modifier, so the client reads and changes them separately.
const TChampTextePersonne kTelephonePortableAppariteur{
    [](TBaseXiKC& b, uint32_t n) { return std::string(Personnel(b, n).TelephonePortable.Numero); },
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWAppariteurs_RS_TelephoneTropLong_D(), kLongueurMaxTelephone);
    },
    [](uint32_t n, const std::string& v) { return TP::ModifierTelephonePortableNumero(n, v); },
    rs::SupSvcWAppariteurs_RS_EchecModificationTelephonePortable_D};
const TChampTextePersonne kIndicatifAppariteur{
    [](TBaseXiKC& b, uint32_t n) { return std::string(Personnel(b, n).TelephonePortable.Indicatif); },
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWAppariteurs_RS_IndicatifTropLong_D(), kLongueurMaxIndicatif);
    },
    [](uint32_t n, const std::string& v) { return TP::ModifierTelephonePortableIndicatif(n, v); },
    rs::SupSvcWAppariteurs_RS_EchecModificationIndicatif_D};
// These three are for reading only: with no check, modifier or message they must not be given to
// ModifierChampTexte. Their modification methods further down do the work themselves.
const TChampTextePersonne kCiviliteAppariteur{CivilitePersonnel, nullptr, nullptr, nullptr};
const TChampTextePersonne kIdentifiantCASAppariteur{IdentifiantCASPersonnel, nullptr, nullptr, nullptr};
const TChampTextePersonne kIdentifiantConnexionAppariteur{IdentifiantConnexionPersonnel, nullptr, nullptr, nullptr};

// The field of every key, in order; every key is checked first.
TKcSvcWTableauChaines LireChampAppariteurs(TBaseXiKC& base, const TChampTextePersonne& champ,
                                           const TKcSvcWTableauClesAppariteurs& cles) {
  const TCardinalDynArray numeros = NumerosDeTableauClesAppariteurs(cles);
  // The numbers come from keys already converted, so a wrong key raises before the first field is
  // read and no partial result is returned.
  return ValeursDeNumeros<std::string>(numeros, [&](uint32_t n) { return champ.Lire(base, n); });
}

// Index 0 is there because an array of one key either gives one value or raises during the key
// conversion.
std::string LireChampUn(TBaseXiKC& base, const TChampTextePersonne& champ, TKcSvcWCleAppariteur cle) {
  return LireChampAppariteurs(base, champ, TableauClesAppariteursDe(cle))[0];
}

// The caller supplies the interface variable, which keeps the service alive: the returned
// reference must not outlive it. The exception carries only the interface name, as the callers
// here catch it and answer with the message of their own operation.
IServicePersonnel& ServicePersonnel(TBaseXiKC& base, Intf<IServicePersonnel>& service) {
  if (!GetServiceDeBase(&base, service)) throw Exception("IServicePersonnel");
  return *service;
}

}  // namespace

// Operations ask for the base when they need it, and nothing in this class keeps the reference
// from one call to the next.
TBaseXiKC& TSvcWAppariteurs::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWAppariteurs::CleAppariteurEstValide(TKcSvcWCleAppariteur AAppariteur) {
  // The filter returns the key when it is valid and nothing otherwise, so a wrong key gives false
  // here where the field readers would raise.
  return ClesAppariteursValidesTableauDAppariteurs(TableauClesAppariteursDe(AAppariteur)).size() == 1;
}

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::ClesAppariteursValidesTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  TBaseXiKC& base = Base();
  // The predicate adds the kind to the test: the number of a personnel record that is not an
  // appariteur does not pass it.
  return ClesPersonnesSelonValidite(Personnels(base), ATableau, true,
                                    [&](uint32_t n) { return EstAppariteur(base, n); });
}

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::ClesAppariteursInvalidesTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  TBaseXiKC& base = Base();
  // The same call as for the valid keys with the flag reversed. The two predicates must stay
  // identical, or a key could appear in both results or in neither.
  return ClesPersonnesSelonValidite(Personnels(base), ATableau, false,
                                    [&](uint32_t n) { return EstAppariteur(base, n); });
}

uint32_t TSvcWAppariteurs::NombreAppariteurs() {
  // Counts the same list that TousLesAppariteurs returns, so the two operations agree.
  return static_cast<uint32_t>(Personnels(Base()).GetAppariteurs().size());
}

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::TousLesAppariteurs() {
  return TableauClesAppariteursDeNumeros(Personnels(Base()).GetAppariteurs());
}

// --- creation, deletion, access

TKcSvcWCleAppariteur TSvcWAppariteurs::CreerAppariteur(const std::string& ANom, const std::string& APrenom) {
  // Both checks stand before the try block, so that their precise messages reach the client;
  // inside it they would be replaced by the general creation failure.
  VerifierNomAppariteur(ANom);
  VerifierPrenomAppariteur(APrenom);
  TBaseXiKC& base = Base();
  try {
    Intf<IServicePersonnel> service;
    uint32_t numero = 0;
    // The service writes the number of the new record into numero, which starts at 0.
    ServicePersonnel(base, service).Creer(ANom, APrenom, numero);
    const TKcSvcWCleAppariteur cle = CleAppariteurDeNumero(numero);
    // A null key means that no usable record came out of the creation. The text of this exception
    // does not reach the client, since the handler just below replaces it.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Whatever the cause, a missing service, a refused creation or a null key, the client gets one
    // message with the name and first name it sent.
    RejeterOperation(Format(rs::SupSvcWAppariteurs_RS_CreationImpossible_SS(), {ANom, APrenom}));
  }
}

void TSvcWAppariteurs::SupprimerAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  SupprimerTableauDAppariteurs(TableauClesAppariteursDe(AAppariteur));
}

void TSvcWAppariteurs::SupprimerTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) {
  // Keys that could not be deleted are gathered here and reported together at the end, so one
  // refusal does not hide the others. The three texts are the forms for one, two and three
  // appariteurs.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWAppariteurs_RS_UnAppariteurNonSupprimable(),
                                                        rs::SupSvcWAppariteurs_RS_DeuxAppariteursNonSupprimables(),
                                                        rs::SupSvcWAppariteurs_RS_TroisAppariteursNonSupprimables());
  // All keys are converted before the deletion, so a wrong key raises while every record is still
  // in place.
  const TCardinalDynArray numeros = NumerosDeTableauClesAppariteurs(ATableau);
  if (numeros.empty()) return;
  // Each record once: a second deletion of the same record would only fail.
  TCardinalDynArray uniques;
  // Keeps the first occurrence and the order: numbers {4, 9, 4} become {4, 9}. The search restarts
  // for each number, which makes the cost grow with the square of the array size.
  for (uint32_t n : numeros)
    if (std::find(uniques.begin(), uniques.end(), n) == uniques.end()) uniques.push_back(n);
  TP::SupprimerTableau(uniques);  // judged by what is left below
  TBaseXiKC& base = Base();
  // A number still present in the table was not deleted. Its key is computed back from the number,
  // because after the removal of duplicates the positions no longer match those of ATableau.
  // Records that did go are not restored when others remain.
  for (uint32_t n : uniques)
    if (Personnels(base).ArticleExiste(n))
      refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleAppariteurDeNumero(n))));
  refus.DeclencherExceptionSiNecessaire();
}

TKcSvcWCleAppariteur TSvcWAppariteurs::AccederAppariteurParNomEtPrenom(const std::string& ANom,
                                                                      const std::string& APrenom) {
  // The same checks as at creation, so a malformed name gets the message of its own rule and not
  // that of an appariteur not found.
  VerifierNomAppariteur(ANom);
  VerifierPrenomAppariteur(APrenom);
  const uint32_t n = Personnels(Base()).GetPersonnelDeNom(ANom, APrenom);
  // Number 0 stands for no match and must be stopped here, before it is turned into a key.
  if (n == 0) throw Exception(Format(rs::SupSvcWAppariteurs_RS_Introuvable_SS(), {ANom, APrenom}));
  return CleAppariteurDeNumero(n);
}

// --- fields

std::string TSvcWAppariteurs::NomAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  // The pattern of the field readers below: the constant names the field, and the key is checked
  // on the way through the array reader.
  return LireChampUn(Base(), kNomAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierNomAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& ANom) {
  // The key converter is passed as an argument because the helper works on a field description and
  // does not itself know which kind of person the key belongs to. The check, the modifier and the
  // failure message come from the constant.
  ModifierChampTexte(Base(), kNomAppariteur, AAppariteur, NumeroDeCleAppariteur, ANom);
}
TKcSvcWTableauChaines TSvcWAppariteurs::NomsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kNomAppariteur, ATableau);
}

std::string TSvcWAppariteurs::PrenomAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kPrenomAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierPrenomAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& APrenom) {
  ModifierChampTexte(Base(), kPrenomAppariteur, AAppariteur, NumeroDeCleAppariteur, APrenom);
}
TKcSvcWTableauChaines TSvcWAppariteurs::PrenomsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kPrenomAppariteur, ATableau);
}

std::string TSvcWAppariteurs::CiviliteAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kCiviliteAppariteur, AAppariteur);
}

void TSvcWAppariteurs::ModifierCiviliteAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& ACivilite) {
  // The key and then the text are checked before the civility is looked up, so that a refused call
  // cannot leave a new civility in the base.
  const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
  VerifierSansEspaceEtLongueurMax(ACivilite, rs::SupSvcWAppariteurs_RS_CiviliteAvecEspaces(),
                                  rs::SupSvcWAppariteurs_RS_CiviliteTropLong_D(), kLongueurMaxCivilite);
  TBaseXiKC& base = Base();
  // The label is searched through the name index, and the function given as last argument creates
  // the civility when it is not found.
  TXiCivilite& civilites = *base.XiCivilite();
  // An empty label is looked up and created like any other.
  const uint32_t civilite = NumeroDeLibelleOuCree(
      civilites, *civilites.FIndexNom, &TypeCivilite::Nom, ACivilite,
      rs::SvcWPersonnes_RS_CreationCiviliteImpossible_S(), [&] {
        Intf<IServiceCivilite> service;
        if (!GetServiceDeBase(&base, service)) throw Exception("IServiceCivilite");
        // Receives the number of the new civility, which then serves exactly like one that was
        // found.
        uint32_t cree = 0;
        service->Creer(ACivilite, cree);
        return cree;
      });
  // The comparison is between civility numbers, since that is what the record holds; an appariteur
  // that already has this civility is not modified.
  ModifierSiDifferent(Personnel(base, n).NumeroCivilite, civilite, static_cast<uint32_t>(AAppariteur),
                      rs::SupSvcWAppariteurs_RS_EchecModificationCivilite_D(),
                      [&] { return TP::ModifierCivilite(n, civilite); });
}

TKcSvcWTableauChaines TSvcWAppariteurs::CivilitesTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kCiviliteAppariteur, ATableau);
}

std::string TSvcWAppariteurs::IdentifiantCASAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kIdentifiantCASAppariteur, AAppariteur);
}

void TSvcWAppariteurs::ModifierIdentifiantCASAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                        const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
  VerifierSansEspace(AIdentifiant, rs::SupSvcWAppariteurs_RS_IdentifiantCASAvecEspaces());
  // The current identifier, the new one and the write are handed to a helper that orders the
  // steps. The failure message is built beforehand with the client's key, as the helper is not
  // given the key.
  ModifierIdentifiantCASEnEtapes(
      IdentifiantCASPersonnel(Base(), n), AIdentifiant,
      [n](const TypeLoginChiffre& l) { return TP::ModifierIdentifiantCAS(n, l); },
      MessageAvecCle(rs::SupSvcWAppariteurs_RS_EchecModificationIdentifiantCAS_D(),
                     static_cast<uint32_t>(AAppariteur)));
}

TKcSvcWTableauChaines TSvcWAppariteurs::IdentifiantsCASTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kIdentifiantCASAppariteur, ATableau);
}

std::string TSvcWAppariteurs::IdentifiantConnexionAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kIdentifiantConnexionAppariteur, AAppariteur);
}

void TSvcWAppariteurs::ModifierIdentifiantConnexionAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                              const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
  VerifierLongueurMax(AIdentifiant, rs::SupSvcWAppariteurs_RS_IdentifiantConnexionTropLong_D(),
                      kLongueurMaxIdentifiantConnexion);
  // The login is converted to its stored form before the comparison, so a failing conversion
  // raises even when the text is unchanged. The comparison itself is between plain texts, and only
  // the write takes the converted form.
  const TypeLoginChiffre login = LoginDeTexte(AIdentifiant);
  ModifierSiDifferent(IdentifiantConnexionPersonnel(Base(), n), AIdentifiant, static_cast<uint32_t>(AAppariteur),
                      rs::SupSvcWAppariteurs_RS_EchecModificationIdentifiantConnexion_D(),
                      [&] { return TP::ModifierIdentifiantConnexion(n, login); });
}

TKcSvcWTableauChaines TSvcWAppariteurs::IdentifiantsConnexionTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kIdentifiantConnexionAppariteur, ATableau);
}

void TSvcWAppariteurs::ModifierMotDePasseAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                    const std::string& AMotDePasse) {
  // The order matters: key, length, user's right, conversion, comparison, write. The first two
  // refuse a malformed request whoever sends it, and nothing is written before all of them have
  // passed.
  const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
  VerifierLongueurMax(AMotDePasse, rs::SupSvcWAppariteurs_RS_MotDePasseTropLong_D(), kLongueurMaxMotDePasse);
  // Built once because it serves twice, for a user who is not an administrator and for a failed
  // write.
  const std::string echec =
      MessageAvecCle(rs::SupSvcWAppariteurs_RS_EchecModificationMotDePasse_D(), static_cast<uint32_t>(AAppariteur));
  // Even an unchanged password is refused to another user.
  ExigerAdministrateur(echec);
  const TypeMotDePasseChiffre motDePasse = MotDePasseDeTexte(AMotDePasse);
  // An identical password ends the call successfully without a write.
  if (Base().RequetesPersonnel()->GetMotDePasse(n) == AMotDePasse) return;
  if (!TP::ModifierMotDePasse(n, motDePasse, true)) RejeterOperation(echec);
}

std::string TSvcWAppariteurs::EMailAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kEMailAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierEMailAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& AEMail) {
  // The blank and length rules for the address come with the constant, so they need no call here.
  ModifierChampTexte(Base(), kEMailAppariteur, AAppariteur, NumeroDeCleAppariteur, AEMail);
}
TKcSvcWTableauChaines TSvcWAppariteurs::EMailsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kEMailAppariteur, ATableau);
}

std::string TSvcWAppariteurs::TelephoneFixeAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kTelephoneFixeAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierTelephoneFixeAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                       const std::string& ATelephoneFixe) {
  // Goes through the constant for the fixed number; the portable number has the same length limit
  // and message but another modifier.
  ModifierChampTexte(Base(), kTelephoneFixeAppariteur, AAppariteur, NumeroDeCleAppariteur, ATelephoneFixe);
}
TKcSvcWTableauChaines TSvcWAppariteurs::TelephonesFixesTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kTelephoneFixeAppariteur, ATableau);
}

std::string TSvcWAppariteurs::TelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kTelephonePortableAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                           const std::string& ATelephonePortable) {
  // Changes the number alone. The dialling code has its own operation below, and a client that
  // changes both must call the two.
  ModifierChampTexte(Base(), kTelephonePortableAppariteur, AAppariteur, NumeroDeCleAppariteur, ATelephonePortable);
}
TKcSvcWTableauChaines TSvcWAppariteurs::TelephonesPortablesTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kTelephonePortableAppariteur, ATableau);
}

std::string TSvcWAppariteurs::IndicatifTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  return LireChampUn(Base(), kIndicatifAppariteur, AAppariteur);
}
void TSvcWAppariteurs::ModifierIndicatifTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                                    const std::string& AIndicatif) {
  ModifierChampTexte(Base(), kIndicatifAppariteur, AAppariteur, NumeroDeCleAppariteur, AIndicatif);
}
TKcSvcWTableauChaines TSvcWAppariteurs::IndicatifsTelephonesPortablesTableauDAppariteurs(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  return LireChampAppariteurs(Base(), kIndicatifAppariteur, ATableau);
}

// --- rooms

TKcSvcWTableauClesSalles TSvcWAppariteurs::SallesAppariteur(TKcSvcWCleAppariteur AAppariteur) {
  const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
  // The relation between personnel and rooms is held in a table of its own, where the appariteur
  // appears as a logisticien under the same record number.
  return TableauClesSallesDeNumeros(Base().XiRelationLogisticienSalle()->GetSallesDeLogisticien(n));
}

// The key conversions are inside the try block, unlike the checks in CreerAppariteur: a wrong key,
// a missing service and a refusal by the service all give the same message.
void TSvcWAppariteurs::AjouterSalleALAppariteur(TKcSvcWCleAppariteur AAppariteur, TKcSvcWCleSalle ASalle) {
  try {
    const uint32_t salle = NumeroDeCleSalle(ASalle);
    const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
    Intf<IServicePersonnel> service;
    // The service takes a list of rooms, so the single room is wrapped in an array of one.
    const uint32_t salles[] = {salle};
    ServicePersonnel(Base(), service).AssocierLesSalles(n, salles);
  } catch (...) {
    // The message shows the two keys as received, which needs no lookup and so works even when it
    // was a key conversion that failed.
    RejeterOperation(Format(rs::SupSvcWAppariteurs_RS_EchecAjoutSalle_DD(),
                            {static_cast<uint32_t>(ASalle), static_cast<uint32_t>(AAppariteur)}));
  }
}

// The mirror of AjouterSalleALAppariteur, with the same steps and handling of failures; only the
// service call and the message differ.
void TSvcWAppariteurs::EnleverSalleALAppariteur(TKcSvcWCleAppariteur AAppariteur, TKcSvcWCleSalle ASalle) {
  try {
    const uint32_t salle = NumeroDeCleSalle(ASalle);
    const uint32_t n = NumeroDeCleAppariteur(AAppariteur);
    Intf<IServicePersonnel> service;
    const uint32_t salles[] = {salle};
    ServicePersonnel(Base(), service).EnleverLesSallesAssociees(n, salles);
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWAppariteurs_RS_EchecEnleverSalle_DD(),
                            {static_cast<uint32_t>(ASalle), static_cast<uint32_t>(AAppariteur)}));
  }
}

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::AppariteursSalle(TKcSvcWCleSalle ASalle) {
  // The same relation read from the side of the room. There is no try block here, so an error on
  // the room key reaches the client unchanged.
  const uint32_t salle = NumeroDeCleSalle(ASalle);
  return TableauClesAppariteursDeNumeros(Base().XiRelationLogisticienSalle()->GetLogisticiensDeSalle(salle));
}

// --- sorts

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::TrierTableauDAppariteursParCle(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  // The keys become record numbers, an index of the personnel table gives their order, and the
  // sorted numbers become keys again. A wrong key raises in the first conversion, so the sort does
  // not serve to filter an array.
  return TableauClesAppariteursDeNumeros(
      TrierNumerosSelonIndex(*Personnels(Base()).IndexIdent(), NumerosDeTableauClesAppariteurs(ATableau)));
}

TKcSvcWTableauClesAppariteurs TSvcWAppariteurs::TrierTableauDAppariteursParNomEtPrenom(
    const TKcSvcWTableauClesAppariteurs& ATableau) {
  // The same path with the index on name and first names, so the order is the table's own and no
  // texts are compared here.
  return TableauClesAppariteursDeNumeros(
      TrierNumerosSelonIndex(*Personnels(Base()).FIndexNomPrenoms, NumerosDeTableauClesAppariteurs(ATableau)));
}

}  // namespace kc
