#include "webservice/operations/SvcWEtudiants.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/ParcoursIndex.h"
#include "model/RequetesEleves.h"
#include "model/RequetesVisuIndividus.h"
#include "model/Responsables.h"
#include "model/services/ListesReference_idl.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ClesSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"

namespace kc {

namespace {

namespace TE = TraitementsKC_Eleve;

constexpr int32_t kLongueurMaxNom = 30;
constexpr int32_t kLongueurMaxPrenom = 25;
constexpr int32_t kLongueurMaxIdentifiant = 80;
constexpr int32_t kLongueurMaxCivilite = 25;
constexpr int32_t kLongueurMaxIdentifiantConnexion = 80;
constexpr int32_t kLongueurMaxMotDePasse = 50;
constexpr int32_t kLongueurMaxNumeroDOrdre = 16;
constexpr int32_t kLongueurMaxVille = 30;
constexpr int32_t kLongueurMaxNationalite = 30;
constexpr int32_t kLongueurMaxNumeroSecuriteSociale = 50;
constexpr int32_t kLongueurMaxCleSecuriteSociale = 2;
constexpr int32_t kLongueurMaxListe = 450;  // health insurers, insurers, reasons
constexpr int32_t kLongueurMaxNumeroContrat = 50;
constexpr int32_t kLongueurMaxCommentaire = 250;
constexpr int32_t kLongueurMaxModalite = 60;
constexpr int32_t kLongueurMaxCursus = 60;

TXiEleve& Eleves(TBaseXiKC& base) { return *base.XiEleve(); }

const TypeEleve& Eleve(TBaseXiKC& base, uint32_t numero) {
  // Numbers come from checked keys.
  Eleves(base).VerifierArticleExiste(numero);
  return *Eleves(base).Donnees(numero);
}

void VerifierNom(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWEtudiants_RS_NomVide(), rs::SupSvcWEtudiants_RS_NomAvecEspaces(),
                                         kLongueurMaxNom, rs::SupSvcWEtudiants_RS_NomTropLong_D());
}
void VerifierPrenom(const std::string& prenom) {
  VerifierSansEspaceEtLongueurMax(prenom, rs::SupSvcWEtudiants_RS_PrenomAvecEspaces(),
                                  rs::SupSvcWEtudiants_RS_PrenomTropLong_D(), kLongueurMaxPrenom);
}
void VerifierIdentifiant(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWEtudiants_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWEtudiants_RS_IdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}
void VerifierNumeroDOrdre(const std::string& numero) {
  VerifierLongueurMax(numero, rs::SupSvcWEtudiants_RS_NumeroDOrdreTropLong_D(), kLongueurMaxNumeroDOrdre);
}

// The date of a SOAP date; an unset one is refused before anything is called.
TDateTime DateRecue(const TDateSoap& date) {
  if (!date.Valeur) throw Exception(rs::SupSvcWEtudiants_RS_DateNaissanceVide());
  return *date.Valeur;
}
std::string DateLongue(TDateTime date) { return FormatDateTime("dddddd", date); }

template <class R>
std::string Texte(R* requetes, void (R::*lire)(uint32_t, std::string&), uint32_t n) {
  std::string t;
  (requetes->*lire)(n, t);
  return t;
}

// A text field: how it is read, checked and changed, and the message of a
// refused change.
struct TChampEtudiant {
  std::string (*Lire)(TBaseXiKC&, uint32_t);
  void (*Verifier)(const std::string&);
  bool (*Modifier)(uint32_t, const std::string&);
  std::string (*MessageEchec)();
};

#define KC_CHAMP_TEXTE(NOM, CHAMP, VERIFIER, TRAITEMENT, ECHEC)                                 \
  const TChampEtudiant NOM{[](TBaseXiKC& b, uint32_t n) { return std::string(Eleve(b, n).CHAMP); }, \
                           VERIFIER, [](uint32_t n, const std::string& v) { return TE::TRAITEMENT(n, v); }, \
                           rs::ECHEC}

KC_CHAMP_TEXTE(kNom, Nom, VerifierNom, ModifierNom, SupSvcWEtudiants_RS_EchecModificationNom_D);
KC_CHAMP_TEXTE(kPrenom, Prenom, VerifierPrenom, ModifierPrenom, SupSvcWEtudiants_RS_EchecModificationPrenom_D);
KC_CHAMP_TEXTE(kIdentifiant, Identifiant, VerifierIdentifiant, ModifierIdentifiant,
               SupSvcWEtudiants_RS_EchecModificationIdentifiant_D);
KC_CHAMP_TEXTE(
    kNomJeuneFille, NomJF,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NomAvecEspaces(), rs::SupSvcWEtudiants_RS_NomTropLong_D(),
                                      kLongueurMaxNom);
    },
    ModifierNomJF, SupSvcWEtudiants_RS_EchecModificationNomJeuneFille_D);
KC_CHAMP_TEXTE(
    kNumeroSecuriteSociale, NumeroSecuriteS,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NumeroSecuriteSocialeAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_NumeroSecuriteSocialeTropLong_D(),
                                      kLongueurMaxNumeroSecuriteSociale);
    },
    ModifierNumeroSecuriteS, SupSvcWEtudiants_RS_EchecModificationNumeroSecuriteSociale_D);
KC_CHAMP_TEXTE(
    kCleSecuriteSociale, CleSecuriteS,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_CleSecuriteSocialeAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_CleSecuriteSocialeTropLong_D(),
                                      kLongueurMaxCleSecuriteSociale);
    },
    ModifierCleSecuriteS, SupSvcWEtudiants_RS_EchecModificationCleSecuriteSociale_D);
KC_CHAMP_TEXTE(
    kNumeroContrat, NumeroContrat,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_NumeroContratAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_NumeroContratTropLong_D(), kLongueurMaxNumeroContrat);
    },
    ModifierNumeroContrat, SupSvcWEtudiants_RS_EchecModificationNumeroContrat_D);
KC_CHAMP_TEXTE(
    kCommentaire, Commentaire,
    [](const std::string& v) {
      VerifierSansEspaceEtLongueurMax(v, rs::SupSvcWEtudiants_RS_CommentaireAvecEspaces(),
                                      rs::SupSvcWEtudiants_RS_CommentaireTropLong_D(), kLongueurMaxCommentaire);
    },
    ModifierCommentaire, SupSvcWEtudiants_RS_EchecModificationCommentaire_D);
KC_CHAMP_TEXTE(
    kCursus, InfoAnnee.Cursus,
    [](const std::string& v) {
      VerifierLongueurMax(v, rs::SupSvcWEtudiants_RS_CursusTropLong_D(), kLongueurMaxCursus);
    },
    ModifierCursus, SupSvcWEtudiants_RS_EchecModificationCursus_D);
#undef KC_CHAMP_TEXTE

std::string Civilite(TBaseXiKC& b, uint32_t n) { return b.XiCivilite()->GetNom(Eleve(b, n).NumeroCivilite); }
std::string IdentifiantCAS(TBaseXiKC& b, uint32_t n) {
  return Texte(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLoginCAS, n);
}
std::string IdentifiantConnexion(TBaseXiKC& b, uint32_t n) {
  return Texte(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLoginNet, n);
}
std::string LieuDeNaissance(TBaseXiKC& b, uint32_t n) {
  return Texte(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetLieuNaissance, n);
}
std::string Nationalite(TBaseXiKC& b, uint32_t n) {
  return Texte(b.RequetesVisuEleve(), &TRequetesVisuEleve::GetNationalite, n);
}
std::string Mutuelle(TBaseXiKC& b, uint32_t n) { return b.XiMutuelle()->GetNomMutuelle(Eleve(b, n).NumeroMutuelle); }
std::string Assurance(TBaseXiKC& b, uint32_t n) { return b.XiAssurance()->GetNomAssurance(Eleve(b, n).NumeroAssurance); }
std::string MotifCotisation(TBaseXiKC& b, uint32_t n) {
  return b.XiMotifCotisation()->GetNomMotifCotisation(Eleve(b, n).MotifCotisation);
}
std::string Modalite(TBaseXiKC& b, uint32_t n) {
  return b.XiModaliteAdmission()->GetLibelleModaliteAdmission(Eleve(b, n).InfoAnnee.NumeroModaliteAdmission);
}
std::string Sexe(TBaseXiKC& b, uint32_t n) { return Eleve(b, n).InfoNaissance.Sexe ? "F" : "M"; }
std::string Cotisation(TBaseXiKC& b, uint32_t n) {
  switch (Eleve(b, n).Cotisation) {
    case TypeCotisation::TC_Oui: return "Oui";
    case TypeCotisation::TC_Non: return "Non";
    default: return {};
  }
}
std::string Proprietaire(TBaseXiKC& b, uint32_t n) {
  const uint32_t p = Eleve(b, n).Proprietaire;
  return p == 0 ? std::string() : NomEtPrenomCopieUtilisateur(p);
}

// The values of every key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireTableau(TBaseXiKC& base, const TKcSvcWTableauClesEtudiants& cles, F&& lire) {
  const TCardinalDynArray numeros = NumerosDeTableauClesEtudiants(cles);
  return ValeursDeNumeros<T>(numeros, [&](uint32_t n) { return lire(base, n); });
}

void ModifierChamp(TBaseXiKC& base, const TChampEtudiant& champ, TKcSvcWCleEtudiant cle, const std::string& valeur) {
  const uint32_t n = NumeroDeCleEtudiant(cle);
  champ.Verifier(valeur);
  ModifierSiDifferent(champ.Lire(base, n), valeur, static_cast<uint32_t>(cle), champ.MessageEchec(),
                      [&] { return champ.Modifier(n, valeur); });
}

// A reference-list field: the label's number (0 for an empty label), then
// the comparison with the stored number, then the treatment.
template <class F>
void ModifierReference(TKcSvcWCleEtudiant cle, uint32_t stocke, uint32_t numero, std::string_view messageEchec,
                       F&& traitement) {
  ModifierSiDifferent(stocke, numero, static_cast<uint32_t>(cle), messageEchec, traitement);
}

}  // namespace

TSvcWEtudiants::TSvcWEtudiants() {
  // Without published base, each operation raises its own message.
  if (FBaseXiKC && !Base().ParametresConfiguration()->GetGestionParEleves())
    throw Exception(rs::SupSvcWEtudiants_RS_GestionDesactivee());
}

TBaseXiKC& TSvcWEtudiants::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity, counts, lists

bool TSvcWEtudiants::CleEtudiantEstValide(TKcSvcWCleEtudiant AEtudiant) {
  return ClesEtudiantsValidesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant)).size() == 1;
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::ClesEtudiantsValidesTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return ClesPersonnesSelonValidite(Eleves(Base()), ATableau, true, [](uint32_t) { return true; });
}

TKcSvcWTableauClesEtudiants TSvcWEtudiants::ClesEtudiantsInvalidesTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return ClesPersonnesSelonValidite(Eleves(Base()), ATableau, false, [](uint32_t) { return true; });
}

uint32_t TSvcWEtudiants::NombreEtudiants() { return static_cast<uint32_t>(Eleves(Base()).GetNbArticles()); }

TKcSvcWTableauClesEtudiants TSvcWEtudiants::TousLesEtudiants() {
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
  VerifierNom(ANom);
  VerifierPrenom(APrenom);
  const TDateTime date = DateRecue(ADateDeNaissance);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceEleve> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceEleve");
    uint32_t numero = 0;
    service->Creer(ANom, APrenom, date, false, numero);
    const TKcSvcWCleEtudiant cle = CleEtudiantDeNumero(numero);
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWEtudiants_RS_CreationImpossible_SSS(), {ANom, APrenom, DateLongue(date)}));
  }
}

TKcSvcWCleEtudiant TSvcWEtudiants::CreerEtudiantAvecIdentifiant(const std::string& ANom, const std::string& APrenom,
                                                                TDateSoap ADateDeNaissance,
                                                                const std::string& AIdentifiant) {
  VerifierIdentifiant(AIdentifiant);
  const TKcSvcWCleEtudiant cle = CreerEtudiant(ANom, APrenom, ADateDeNaissance);
  // The student stays when the UID is refused.
  if (!TE::ModifierIdentifiant(NumeroDeCleEtudiant(cle), AIdentifiant))
    RejeterOperation(Format(rs::SupSvcWEtudiants_RS_CreationIdentifiantImpossible_SSSS(),
                            {AIdentifiant, ANom, APrenom, DateLongue(*ADateDeNaissance.Valeur)}));
  return cle;
}

void TSvcWEtudiants::SupprimerEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  SupprimerTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant));
}

void TSvcWEtudiants::SupprimerTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWEtudiants_RS_UnEtudiantNonSupprimable(),
                                                        rs::SupSvcWEtudiants_RS_DeuxEtudiantsNonSupprimables(),
                                                        rs::SupSvcWEtudiants_RS_TroisEtudiantsNonSupprimables());
  const TCardinalDynArray numeros = NumerosDeTableauClesEtudiants(ATableau);
  if (numeros.empty()) return;
  // Each record once: a second deletion of the same record would only fail.
  TCardinalDynArray uniques;
  for (uint32_t n : numeros)
    if (std::find(uniques.begin(), uniques.end(), n) == uniques.end()) uniques.push_back(n);
  TE::SupprimerTableau(uniques);  // judged by what is left below
  TXiEleve& eleves = Eleves(Base());
  for (uint32_t n : uniques)
    if (eleves.ArticleExiste(n)) refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleEtudiantDeNumero(n))));
  refus.DeclencherExceptionSiNecessaire();
}

// --- lookups

TKcSvcWTableauClesEtudiants TSvcWEtudiants::AccederEtudiantsParNomPrenomEtDateDeNaissance(
    const std::string& ANom, const std::string& APrenom, TDateSoap ADateDeNaissance) {
  VerifierNom(ANom);
  VerifierPrenom(APrenom);
  const TDateTime date = DateRecue(ADateDeNaissance);
  TypeEleve cle;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  cle.InfoNaissance.Date = date;
  // The identity access: name, first name, birth date, then order number.
  const std::vector<uint32_t> trouves = Eleves(Base()).FIndexIdentite->ListeNumeros(cle, 3);
  if (trouves.empty())
    throw Exception(Format(rs::SupSvcWEtudiants_RS_IntrouvableNomPrenomDate_SSS(), {ANom, APrenom, DateLongue(date)}));
  return TableauClesEtudiantsDeNumeros(trouves);
}

TKcSvcWCleEtudiant TSvcWEtudiants::AccederEtudiantParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiant(AIdentifiant);
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWEtudiants_RS_AccesIdentifiantVide());
  TypeEleve cle;
  cle.Identifiant = AIdentifiant;
  const uint32_t n = Eleves(Base()).FIndexIdentifiant->ChercherNumero(cle);
  if (n == 0) throw Exception(Format(rs::SupSvcWEtudiants_RS_IdentifiantIntrouvable_S(), {AIdentifiant}));
  return CleEtudiantDeNumero(n);
}

TKcSvcWCleEtudiant TSvcWEtudiants::AccederEtudiantParNumeroDOrdre(const std::string& ANumero) {
  VerifierNumeroDOrdre(ANumero);
  if (ANumero.empty()) RejeterOperation(rs::SupSvcWEtudiants_RS_AccesNumeroDOrdreVide());
  TypeEleve cle;
  cle.NumeroNational = ANumero;
  const uint32_t n = Eleves(Base()).FIndexNumeroNational->ChercherNumero(cle);
  if (n == 0) throw Exception(Format(rs::SupSvcWEtudiants_RS_NumeroDOrdreIntrouvable_S(), {ANumero}));
  return CleEtudiantDeNumero(n);
}

// --- name, first name, birth date

std::string TSvcWEtudiants::NomEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NomsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) {
  ModifierChamp(Base(), kNom, AEtudiant, ANom);
}
TKcSvcWTableauChaines TSvcWEtudiants::NomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kNom.Lire);
}

std::string TSvcWEtudiants::PrenomEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return PrenomsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierPrenomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& APrenom) {
  ModifierChamp(Base(), kPrenom, AEtudiant, APrenom);
}
TKcSvcWTableauChaines TSvcWEtudiants::PrenomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kPrenom.Lire);
}

TDateSoap TSvcWEtudiants::DateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return DatesDeNaissancesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierDateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADateDeNaissance) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  const TDateTime date = DateRecue(ADateDeNaissance);
  ModifierSiDifferent(Eleve(Base(), n).InfoNaissance.Date.Valeur(), date.Valeur(), static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationDateNaissance_D(),
                      [&] { return TE::ModifierDate(n, date); });
}
TKcSvcWTableauDates TSvcWEtudiants::DatesDeNaissancesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<TDateSoap>(Base(), ATableau,
                                [](TBaseXiKC& b, uint32_t n) { return TDateSoap{Eleve(b, n).InfoNaissance.Date}; });
}

// --- civility, identifiers, password

std::string TSvcWEtudiants::CiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CivilitesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACivilite) {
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
  ModifierReference(AEtudiant, Eleve(base, n).NumeroCivilite, civilite,
                    rs::SupSvcWEtudiants_RS_EchecModificationCivilite_D(),
                    [&] { return TE::ModifierCivilite(n, civilite); });
}
TKcSvcWTableauChaines TSvcWEtudiants::CivilitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Civilite);
}

std::string TSvcWEtudiants::IdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) {
  ModifierChamp(Base(), kIdentifiant, AEtudiant, AIdentifiant);
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kIdentifiant.Lire);
}

std::string TSvcWEtudiants::IdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsCASTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierSansEspace(AIdentifiant, rs::SupSvcWEtudiants_RS_IdentifiantCASAvecEspaces());
  ModifierIdentifiantCASEnEtapes(
      IdentifiantCAS(Base(), n), AIdentifiant, [n](const TypeLoginChiffre& l) { return TE::ModifierIdentifiantCAS(n, l); },
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationIdentifiantCAS_D(), static_cast<uint32_t>(AEtudiant)));
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsCASTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, IdentifiantCAS);
}

std::string TSvcWEtudiants::IdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return IdentifiantsConnexionTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierIdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant,
                                                          const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierLongueurMax(AIdentifiant, rs::SupSvcWEtudiants_RS_IdentifiantConnexionTropLong_D(),
                      kLongueurMaxIdentifiantConnexion);
  const TypeLoginChiffre login = LoginDeTexte(AIdentifiant);
  ModifierSiDifferent(IdentifiantConnexion(Base(), n), AIdentifiant, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationIdentifiantConnexion_D(),
                      [&] { return TE::ModifierIdentifiantConnexion(n, login); });
}
TKcSvcWTableauChaines TSvcWEtudiants::IdentifiantsConnexionTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, IdentifiantConnexion);
}

void TSvcWEtudiants::ModifierMotDePasseEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotDePasse) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierLongueurMax(AMotDePasse, rs::SupSvcWEtudiants_RS_MotDePasseTropLong_D(), kLongueurMaxMotDePasse);
  const std::string echec =
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationMotDePasse_D(), static_cast<uint32_t>(AEtudiant));
  ExigerAdministrateur(echec);
  TBaseXiKC& base = Base();
  if (Eleve(base, n).Identifiant.empty())
    RejeterOperation(echec + " : " + rs::SupSvcWEtudiants_RS_MotDePasseSansIdentifiant());
  const TypeMotDePasseChiffre motDePasse = MotDePasseDeTexte(AMotDePasse);
  if (base.RequetesEleves()->GetMotDePasseEleve(n) == AMotDePasse) return;
  if (!TE::ModifierMotDePasse(n, motDePasse, true)) RejeterOperation(echec);
}

// --- sex, order number, maiden name

std::string TSvcWEtudiants::SexeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return SexesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierSexeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ASexe) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  if (ASexe != "F" && ASexe != "f" && ASexe != "M" && ASexe != "m")
    throw Exception(rs::SupSvcWEtudiants_RS_FormatSexe());
  // Written without comparison with the stored value.
  if (!TE::ModifierSexe(n, ASexe == "F" || ASexe == "f"))
    RejeterOperation(MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationSexe_D(), static_cast<uint32_t>(AEtudiant)));
}
TKcSvcWTableauChaines TSvcWEtudiants::SexesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Sexe);
}

std::string TSvcWEtudiants::NumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosDOrdreTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  VerifierNumeroDOrdre(ANumero);
  TBaseXiKC& base = Base();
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
  return LireTableau<std::string>(Base(), ATableau,
                                  [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).NumeroNational; });
}

std::string TSvcWEtudiants::NomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NomsJeuneFilleTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) {
  ModifierChamp(Base(), kNomJeuneFille, AEtudiant, ANom);
}
TKcSvcWTableauChaines TSvcWEtudiants::NomsJeuneFilleTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kNomJeuneFille.Lire);
}

// --- birth place and nationality

std::string TSvcWEtudiants::LieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return LieuxDeNaissanceTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierLieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AVille) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  uint32_t lieu = 0;
  if (!AVille.empty()) {
    VerifierLongueurMax(AVille, rs::SupSvcWEtudiants_RS_VilleTropLong_D(), kLongueurMaxVille);
    TXiLieu& lieux = *base.XiLieu();
    lieu = EntreeDeListe<IServiceLieu>(base, lieux, *lieux.FIndexLibelle, &TypeLieu::Libelle, AVille,
                                       rs::SupSvcWEtudiants_RS_CreationVilleImpossible_S(),
                                       [&](IServiceLieu& s, uint32_t& cree) { s.Creer(AVille, 0, cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).InfoNaissance.NumeroLieu, lieu,
                    rs::SupSvcWEtudiants_RS_EchecModificationLieuNaissance_D(), [&] { return TE::ModifierLieu(n, lieu); });
}
TKcSvcWTableauChaines TSvcWEtudiants::LieuxDeNaissanceTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, LieuDeNaissance);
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
    TXiPays& tous = *base.XiPays();
    // A new country: named after the nationality, its code one blank.
    pays = EntreeDeListe<IServicePays>(
        base, tous, *tous.FIndexNationalite, &TypePays::Nationalite, ANationalite,
        rs::SupSvcWEtudiants_RS_CreationNationaliteImpossible_S(),
        [&](IServicePays& s, uint32_t& cree) { s.Creer(ANationalite, ANationalite, " ", cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).InfoNaissance.Nationalite, pays,
                    rs::SupSvcWEtudiants_RS_EchecModificationNationalite_D(), [&] { return TE::ModifierPays(n, pays); });
}
TKcSvcWTableauChaines TSvcWEtudiants::NationalitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Nationalite);
}

// --- social security

std::string TSvcWEtudiants::NumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosSecuriteSocialeTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  ModifierChamp(Base(), kNumeroSecuriteSociale, AEtudiant, ANumero);
}
TKcSvcWTableauChaines TSvcWEtudiants::NumerosSecuriteSocialeTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kNumeroSecuriteSociale.Lire);
}

std::string TSvcWEtudiants::CleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ClesSecuriteSocialeTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACle) {
  ModifierChamp(Base(), kCleSecuriteSociale, AEtudiant, ACle);
}
TKcSvcWTableauChaines TSvcWEtudiants::ClesSecuriteSocialeTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kCleSecuriteSociale.Lire);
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
    mutuelle = EntreeDeListe<IServiceMutuelle>(base, liste, *liste.FIndexTexte, &TypeMutuelle::Nom, AMutuelle,
                                               rs::SupSvcWEtudiants_RS_CreationMutuelleImpossible_S(),
                                               [&](IServiceMutuelle& s, uint32_t& cree) { s.Creer(AMutuelle, cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).NumeroMutuelle, mutuelle,
                    rs::SupSvcWEtudiants_RS_EchecModificationMutuelle_D(),
                    [&] { return TE::ModifierMutuelle(n, mutuelle); });
}
TKcSvcWTableauChaines TSvcWEtudiants::MutuellesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Mutuelle);
}

// --- contribution and its reason

std::string TSvcWEtudiants::CotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CotisationsTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}

namespace {

// A stored reason of non-contribution is cleared; the outcome is not looked at.
void EffacerMotifCotisation(TBaseXiKC& base, uint32_t n) {
  if (Eleve(base, n).MotifCotisation != 0) TE::ModifierMotifCotisation(n, 0);
}

}  // namespace

void TSvcWEtudiants::ModifierCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ACotisation) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const TypeCotisation cotisation = ACotisation ? TypeCotisation::TC_Oui : TypeCotisation::TC_Non;
  ModifierSiDifferent(Eleve(base, n).Cotisation, cotisation, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationCotisation_D(),
                      [&] { return TE::ModifierCotisation(n, cotisation); });
  if (ACotisation) EffacerMotifCotisation(base, n);
}

void TSvcWEtudiants::NePasRenseignerCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  ModifierSiDifferent(Eleve(base, n).Cotisation, TypeCotisation::TC_Sans, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecNePasRenseignerCotisation_D(),
                      [&] { return TE::ModifierCotisation(n, TypeCotisation::TC_Sans); });
  EffacerMotifCotisation(base, n);
}

TKcSvcWTableauChaines TSvcWEtudiants::CotisationsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Cotisation);
}

std::string TSvcWEtudiants::MotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return MotifsNonCotisationTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierMotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotif) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const std::string echec =
      MessageAvecCle(rs::SupSvcWEtudiants_RS_EchecModificationMotifNonCotisation_D(), static_cast<uint32_t>(AEtudiant));
  // A reason only for a student who does not contribute.
  if (Eleve(base, n).Cotisation != TypeCotisation::TC_Non) RejeterOperation(echec);
  uint32_t motif = 0;
  if (!AMotif.empty()) {
    VerifierLongueurMax(AMotif, rs::SupSvcWEtudiants_RS_MotifNonCotisationTropLong_D(), kLongueurMaxListe);
    TXiMotifCotisation& liste = *base.XiMotifCotisation();
    motif = EntreeDeListe<IServiceMotifCotisation>(
        base, liste, *liste.FIndexTexte, &TypeMotifCotisation::Nom, AMotif,
        rs::SupSvcWEtudiants_RS_CreationMotifNonCotisationImpossible_S(),
        [&](IServiceMotifCotisation& s, uint32_t& cree) { s.Creer(AMotif, cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).MotifCotisation, motif,
                    rs::SupSvcWEtudiants_RS_EchecModificationMotifNonCotisation_D(),
                    [&] { return TE::ModifierMotifCotisation(n, motif); });
}
TKcSvcWTableauChaines TSvcWEtudiants::MotifsNonCotisationTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, MotifCotisation);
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
    assurance = EntreeDeListe<IServiceAssurance>(
        base, liste, *liste.FIndexTexte, &TypeAssurance::Nom, AAssurance,
        rs::SupSvcWEtudiants_RS_CreationAssuranceImpossible_S(),
        [&](IServiceAssurance& s, uint32_t& cree) { s.Creer(AAssurance, cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).NumeroAssurance, assurance,
                    rs::SupSvcWEtudiants_RS_EchecModificationAssurance_D(),
                    [&] { return TE::ModifierAssurance(n, assurance); });
}
TKcSvcWTableauChaines TSvcWEtudiants::AssurancesResponsabiliteCivileTableauDEtudiants(
    const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Assurance);
}

// --- contract, comment

std::string TSvcWEtudiants::NumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return NumerosContratTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierNumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) {
  ModifierChamp(Base(), kNumeroContrat, AEtudiant, ANumero);
}
TKcSvcWTableauChaines TSvcWEtudiants::NumerosContratTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kNumeroContrat.Lire);
}

std::string TSvcWEtudiants::CommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CommentairesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACommentaire) {
  ModifierChamp(Base(), kCommentaire, AEtudiant, ACommentaire);
}
TKcSvcWTableauChaines TSvcWEtudiants::CommentairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kCommentaire.Lire);
}

// --- schooling

bool TSvcWEtudiants::LEtudiantEstRedoublant(TKcSvcWCleEtudiant AEtudiant) {
  return LeTableauDEtudiantsSontRedoublants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierRedoublantEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ARedoublant) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  ModifierSiDifferent(Eleve(Base(), n).InfoAnnee.Redoublant, ARedoublant, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationRedoublant_D(),
                      [&] { return TE::ModifierRedoublant(n, ARedoublant); });
}
TKcSvcWTableauBooleens TSvcWEtudiants::LeTableauDEtudiantsSontRedoublants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<bool>(Base(), ATableau, [](TBaseXiKC& b, uint32_t n) { return Eleve(b, n).InfoAnnee.Redoublant; });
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
    modalite = EntreeDeListe<IServiceModaliteAdmission>(
        base, liste, *liste.FIndexTexte, &TypeModaliteAdmission::Libelle, AModalite,
        rs::SupSvcWEtudiants_RS_CreationModaliteImpossible_S(),
        [&](IServiceModaliteAdmission& s, uint32_t& cree) { s.Creer(AModalite, cree); });
  }
  ModifierReference(AEtudiant, Eleve(base, n).InfoAnnee.NumeroModaliteAdmission, modalite,
                    rs::SupSvcWEtudiants_RS_EchecModificationModalite_D(),
                    [&] { return TE::ModifierModaliteAdmission(n, modalite); });
}
TKcSvcWTableauChaines TSvcWEtudiants::ModalitesDAdmissionTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Modalite);
}

std::string TSvcWEtudiants::CursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return CursusAnterieurTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierCursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACursus) {
  ModifierChamp(Base(), kCursus, AEtudiant, ACursus);
}
TKcSvcWTableauChaines TSvcWEtudiants::CursusAnterieurTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, kCursus.Lire);
}

// --- owner

std::string TSvcWEtudiants::ProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ProprietairesTableauDEtudiants(TableauClesEtudiantsDe(AEtudiant))[0];
}
void TSvcWEtudiants::ModifierProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANomProprietaire,
                                                  const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleEtudiant(AEtudiant);
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWEtudiants_RS_EchecModificationProprietaireNonAdmin());
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierSiDifferent(Eleve(Base(), n).Proprietaire, copie, static_cast<uint32_t>(AEtudiant),
                      rs::SupSvcWEtudiants_RS_EchecModificationProprietaire_D(),
                      [&] { return TE::ModifierProprio(n, copie); });
}
TKcSvcWTableauChaines TSvcWEtudiants::ProprietairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) {
  return LireTableau<std::string>(Base(), ATableau, Proprietaire);
}

// --- parents

namespace {

TKcSvcWCleParent ParentDeNiveau(TBaseXiKC& base, TKcSvcWCleEtudiant cle, uint32_t niveau) {
  const uint32_t n = NumeroDeCleEtudiant(cle);
  TXiRelationEleveResponsable& relations = *base.XiRelationEleveResponsable();
  const uint32_t relation = relations.GetRelationDeNiveau(n, niveau);
  if (relation == 0) return static_cast<TKcSvcWCleParent>(0);
  return CleParentDeNumero(relations.Donnees(relation)->NumeroResponsable);
}

}  // namespace

TKcSvcWCleParent TSvcWEtudiants::Parent1Etudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ParentDeNiveau(Base(), AEtudiant, 1);
}
TKcSvcWCleParent TSvcWEtudiants::Parent2Etudiant(TKcSvcWCleEtudiant AEtudiant) {
  return ParentDeNiveau(Base(), AEtudiant, 2);
}

// --- sorts

TKcSvcWTableauClesEtudiants TSvcWEtudiants::TrierTableauDEtudiantsParCle(const TKcSvcWTableauClesEtudiants& ATableau) {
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

}  // namespace kc
