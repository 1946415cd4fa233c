/*
 * Checks the values given to the operations and converts the hour texts and user names among them.
 * The checks share one path: a rule that fails throws an exception carrying its message, so a
 * caller that gets control back may use the value. The hour parsers instead return a code with the
 * result by reference, and the conversions above AnalyserMaximumHoraire turn most of its codes
 * into exceptions. Limits of hours and the table of user copies are fetched from the service root
 * at each call, so no state is kept here.
 */
#include "webservice/VerificationsSvcW.h"

#include <algorithm>
#include <climits>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AutorisationsProfesseurs.h"
#include "platform/Utf16.h"
#include "webservice/RacineSvcW.h"

namespace kc {

namespace {

// Being noreturn, it can end a switch case or a function that has a result without a return after
// it.
[[noreturn]] void Lever(std::string_view message) { throw Exception(std::string(message)); }

// Control characters count as blanks too. The cast matters where char is signed: bytes from 128 up
// would be negative and pass for blanks.
bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= 32; }

// A leading "+" or "-" is taken off the text: -1 for "-", else 1.
int64_t PrendreSigne(std::string_view& texte) {
  if (texte.empty() || (texte.front() != '+' && texte.front() != '-')) return 1;
  const int64_t signe = texte.front() == '-' ? -1 : 1;
  texte.remove_prefix(1);
  return signe;
}

// Lengths are counted in UTF-16 units, not in bytes, and capped so that the conversion to 32 bits
// cannot wrap.
int32_t Longueur(std::string_view texte) {
  return static_cast<int32_t>(std::min<size_t>(platform::LongueurUtf16(texte), INT32_MAX));
}

}  // namespace

void RejeterOperation(std::string_view message) {
  Lever(std::string(message) + "\r\n" + rs::SupSvcW_RS_ErreurServeur());
}

// The result is a view into the caller's characters, valid only as long as they are.
std::string_view SansBlancsAuxBouts(std::string_view texte) {
  while (!texte.empty() && EstBlanc(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && EstBlanc(texte.back())) texte.remove_suffix(1);
  return texte;
}

// A text of exactly the maximum passes; the maximum is also the argument formatted into the
// message.
int32_t VerifierLongueurMax(std::string_view texte, std::string_view messageLongueur, int32_t maximum) {
  const int32_t longueur = Longueur(texte);
  if (longueur > maximum) Lever(Format(messageLongueur, {maximum}));
  return longueur;
}

// Only blanks at the ends are refused: "a b" passes, "a " does not, and an empty text passes.
void VerifierSansEspace(std::string_view texte, std::string_view messageEspace) {
  if (SansBlancsAuxBouts(texte).size() != texte.size()) Lever(messageEspace);
}

int32_t VerifierSansEspaceEtLongueurMax(std::string_view texte, std::string_view messageEspace,
                                        std::string_view messageLongueur, int32_t maximum) {
  VerifierSansEspace(texte, messageEspace);
  return VerifierLongueurMax(texte, messageLongueur, maximum);
}

// The order decides the message: a text made only of blanks is not empty, so it is refused for its
// blanks, and the length is looked at last.
void VerifierNonVideSansEspaceEtLongueurMax(std::string_view texte, std::string_view messageVide,
                                            std::string_view messageEspace, int32_t maximum,
                                            std::string_view messageLongueur) {
  if (texte.empty()) Lever(messageVide);
  VerifierSansEspaceEtLongueurMax(texte, messageEspace, messageLongueur, maximum);
}

void VerifierNom(std::string_view texte, int32_t maximum) {
  VerifierNonVideSansEspaceEtLongueurMax(texte, rs::SupSvcW_RS_NomVide(), rs::SupSvcW_RS_NomAvecEspaces(), maximum,
                                         rs::SupSvcW_RS_NomTropLong_D());
}

// Unlike the name, an empty first name is accepted.
void VerifierPrenom(std::string_view texte, int32_t maximum) {
  VerifierSansEspaceEtLongueurMax(texte, rs::SupSvcW_RS_PrenomAvecEspaces(), rs::SupSvcW_RS_PrenomTropLong_D(),
                                  maximum);
}

void VerifierAdresse(std::string_view texte, int32_t maximum) {
  VerifierLongueurMax(texte, rs::SupSvcW_RS_AdresseTropLong_D(), maximum);
}

void VerifierTelephone(std::string_view texte, int32_t maximum) {
  VerifierLongueurMax(texte, rs::SupSvcW_RS_TelephoneTropLong_D(), maximum);
}

void VerifierLibelleType(std::string_view texte) {
  VerifierNonVideSansEspaceEtLongueurMax(texte, rs::SupSvcW_RS_EchecTypeVide(), rs::SupSvcW_RS_EchecTypeAvecEspaces(),
                                         kLongueurMaxLibelleType, rs::SupSvcW_RS_TypeTropLong_D());
}

// No maximum length is applied to a reason.
void VerifierMotifAbsence(std::string_view texte) {
  if (texte.empty()) Lever(rs::SupSvcW_RS_EchecMotifVide());
  VerifierSansEspace(texte, rs::SupSvcW_RS_EchecMotifAvecEspaces());
}

void VerifierMotifAnnulation(std::string_view texte) {
  if (texte.empty()) Lever(rs::SupSvcW_RS_EchecMotifAVide());
  VerifierSansEspace(texte, rs::SupSvcW_RS_EchecMotifAAvecEspaces());
}

void VerifierCouleur(int32_t couleur) {
  if (couleur < 0) Lever(rs::SupSvcW_RS_CouleurInvalide());
}

// Both hour parsers read their numbers in 64 bits and stop with code 3 as
// soon as the minutes leave the 32-bit range, whatever the sign.

int AnalyserMaximumHoraire(std::string_view texte, int32_t limite, int32_t placesParHeure, int32_t& places) {
  // The result is rewritten after each character, so on a malformed text it holds the value of the
  // part read before the error.
  places = 0;
  texte = SansBlancsAuxBouts(texte);
  if (texte.empty()) return kHeuresValide;
  const int64_t signe = PrendreSigne(texte);
  // Minutes in one place: 4 places per hour give 15, more than 60 give 1, and zero or less counts
  // as one place per hour.
  const int64_t dureePlace = placesParHeure > 0 ? std::max<int32_t>(1, 60 / placesParHeure) : 60;
  enum { kHeures, kDecimales, kMinutes } partie = kHeures;
  int64_t heures = 0, seconde = 0, chiffres = 0;
  int code = kHeuresValide;
  for (size_t i = 0; i < texte.size() && code == kHeuresValide; ++i) {
    const char c = texte[i];
    const bool dernier = i + 1 == texte.size();
    if (c >= '0' && c <= '9') {
      if (partie == kHeures) {
        heures = heures * 10 + (c - '0');
      } else {
        seconde = seconde * 10 + (c - '0');
        ++chiffres;
      }
    } else if (partie == kHeures) {
      // A point or comma opens decimals of an hour, another character opens minutes: "7,5" is 450
      // minutes, "7h5" is 425.
      partie = c == '.' || c == ',' ? kDecimales : kMinutes;
    } else {
      return kHeuresMalFormees;
    }
    int64_t minutes = heures * 60;
    if (partie == kDecimales) {
      // At most two decimal digits.
      if (seconde >= 100 || chiffres > 2) return kHeuresMalFormees;
      // The digit count tells "7,5" (30 minutes) from "7,05" (3 minutes), as both leave 5 in
      // seconde. The division truncates.
      minutes += seconde * 60 / (chiffres == 2 ? 100 : chiffres == 1 ? 10 : 1);
    } else if (partie == kMinutes) {
      if (seconde >= 60) return kHeuresMalFormees;
      minutes += seconde;
    }
    if (minutes > INT32_MAX) return kHeuresMalFormees;
    int64_t p = minutes / dureePlace * signe;
    if (dernier && minutes % dureePlace != 0) code = kHeuresHorsPas;
    // More digits can only raise a positive value, so a prefix beyond the limit settles the answer
    // and the rest is not read. This test and the next come after the step test because their
    // codes replace its code.
    if ((dernier || signe > 0) && p > limite) {
      p = limite;
      code = kHeuresAuDela;
    }
    if (dernier && p < 0) {
      p = 0;
      code = kHeuresNegatif;
    }
    places = static_cast<int32_t>(p);
  }
  return code;
}

int32_t ConvertirMaximumHoraire(std::string_view texte, int32_t limite, int32_t placesParHeure) {
  // Checked first because the parser trims the text itself and would accept the blanks.
  VerifierSansEspace(texte, rs::SupSvcW_RS_MHAvecEspaces());
  int32_t places = 0;
  switch (AnalyserMaximumHoraire(texte, limite, placesParHeure, places)) {
    case kHeuresAuDela:
      Lever(rs::SupSvcW_RS_MatieresSeuilJourDepasse());
    case kHeuresMalFormees:
      Lever(rs::SupSvcW_RS_DureeChampMalForme());
    case kHeuresHorsPas:
      Lever(rs::SupSvcW_RS_MatieresMHNonCompatiblepasHoraire());
    // A negative duration also arrives here and gives 0 without an exception.
    default:
      return places;
  }
}

int32_t ConvertirMaximumHoraireJournalier(std::string_view texte) {
  IRacineSvcW& racine = RacineSvcW();
  return ConvertirMaximumHoraire(texte, racine.PlacesParJour(), racine.PlacesParHeure());
}

int32_t ConvertirMaximumHoraireHebdomadaire(std::string_view texte) {
  IRacineSvcW& racine = RacineSvcW();
  return ConvertirMaximumHoraire(texte, racine.PlacesParSemaine(), racine.PlacesParHeure());
}

// An empty text is valid and leaves minutes untouched, so the caller must set it beforehand. Any
// single non-digit separates hours from minutes, the comma included: "1,5" is 65 minutes here, and
// "-1h30" is -90.
int DecoderDureeHeuresMinutes(std::string_view texte, int32_t& minutes) {
  texte = SansBlancsAuxBouts(texte);
  if (texte.empty()) return kHeuresValide;
  const int64_t signe = PrendreSigne(texte);
  bool apresSeparateur = false;
  int64_t heures = 0, mn = 0;
  for (char c : texte) {
    if (c >= '0' && c <= '9')
      (apresSeparateur ? mn : heures) = (apresSeparateur ? mn : heures) * 10 + (c - '0');
    else if (!apresSeparateur)
      apresSeparateur = true;
    else
      return kHeuresMalFormees;
    if (mn >= 60) return kHeuresMalFormees;
    const int64_t total = heures * 60 + mn;
    if (total > INT32_MAX) return kHeuresMalFormees;
    minutes = static_cast<int32_t>(signe * total);
  }
  return kHeuresValide;
}

// An empty name fails without a search, even when a first name is given.
uint32_t NumeroCopieUtilisateurDeNomEtPrenom(TXiCopieUtilisateur& copies, const std::string& nom,
                                             const std::string& prenom) {
  TypeCopieUtilisateur cle;
  cle.Nom = nom;
  cle.Prenom = prenom;
  // The access compares as French does (case ignored): among the copies it
  // finds, the one written exactly so, else the first.
  if (!nom.empty()) {
    const std::vector<uint32_t> trouves = copies.FIndexNomPrenom->ListeNumeros(cle);
    for (uint32_t n : trouves)
      if (const TypeCopieUtilisateur* c = copies.Donnees(n); c && c->Nom == nom && c->Prenom == prenom) return n;
    if (!trouves.empty()) return trouves.front();
  }
  Lever(Format(rs::SupSvcW_RS_ProprietaireNonTrouve_S(), {nom + " " + prenom}));
}

std::string NomEtPrenomCopieUtilisateur(const TXiCopieUtilisateur& copies, uint32_t numero) {
  const TypeCopieUtilisateur* c = copies.Donnees(numero);
  if (!c) return {};
  // Trimming removes the joining space when either part is empty. The string is built before the
  // temporary under the view dies.
  return std::string(SansBlancsAuxBouts(c->Nom + " " + c->Prenom));
}

namespace {

// Turns the absence of a table into an exception, so that the two overloads below can work on a
// reference.
TXiCopieUtilisateur& CopiesRacine() {
  TXiCopieUtilisateur* copies = RacineSvcW().CopiesUtilisateurs();
  if (!copies) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *copies;
}

}  // namespace

uint32_t NumeroCopieUtilisateurDeNomEtPrenom(const std::string& nom, const std::string& prenom) {
  return NumeroCopieUtilisateurDeNomEtPrenom(CopiesRacine(), nom, prenom);
}

std::string NomEtPrenomCopieUtilisateur(uint32_t numero) { return NomEtPrenomCopieUtilisateur(CopiesRacine(), numero); }

}  // namespace kc
