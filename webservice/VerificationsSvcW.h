#pragma once
// The checks of input shared by the web service's operations, and the
// rejection of an operation. Each check raises a plain Exception with a French
// message, and never changes what it checks. A blank at an end means that the
// text differs from itself trimmed of every character of code 32 or less;
// lengths count UTF-16 code units.

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

class TXiCopieUtilisateur;

// Raises `message`, then "\r\n", then "Opération rejetée par le serveur.".
[[noreturn]] void RejeterOperation(std::string_view message);

// The text trimmed of every character of code 32 or less at both ends.
std::string_view SansBlancsAuxBouts(std::string_view texte);

// Generic checks, the caller giving the messages (with one %d for lengths).
// Length above the maximum: raises the message with the maximum. Answers the length.
int32_t VerifierLongueurMax(std::string_view texte, std::string_view messageLongueur, int32_t maximum);
void VerifierSansEspace(std::string_view texte, std::string_view messageEspace);
int32_t VerifierSansEspaceEtLongueurMax(std::string_view texte, std::string_view messageEspace,
                                        std::string_view messageLongueur, int32_t maximum);
void VerifierNonVideSansEspaceEtLongueurMax(std::string_view texte, std::string_view messageVide,
                                            std::string_view messageEspace, int32_t maximum,
                                            std::string_view messageLongueur);

// Checks with their own messages.
void VerifierNom(std::string_view texte, int32_t maximum);        // not empty, no blank at an end, length
void VerifierPrenom(std::string_view texte, int32_t maximum);     // may be empty; no blank at an end, length
void VerifierAdresse(std::string_view texte, int32_t maximum);    // length only
void VerifierTelephone(std::string_view texte, int32_t maximum);  // length only
inline constexpr int32_t kLongueurMaxLibelleType = 13;
void VerifierLibelleType(std::string_view texte);      // not empty, no blank at an end, at most 13
void VerifierMotifAbsence(std::string_view texte);     // not empty, no blank at an end
void VerifierMotifAnnulation(std::string_view texte);  // not empty, no blank at an end
// A negative colour raises "Couleur invalide".
void VerifierCouleur(int32_t couleur);

// Codes of the hour parsers.
inline constexpr int kHeuresValide = 0;
inline constexpr int kHeuresNegatif = 1;     // a negative maximum, taken as 0
inline constexpr int kHeuresAuDela = 2;      // beyond the number of places
inline constexpr int kHeuresMalFormees = 3;  // not "h:mm" nor decimal hours, or beyond 32 bits of minutes
inline constexpr int kHeuresHorsPas = 4;     // not a whole number of places

// A maximum of hours ("3:30", "3,5", "-1:00"...) as a number of places of a
// grid of `placesParHeure` places per hour, at most `limite`; answers the
// code, `places` the value read (capped at the limit for code 2, 0 for code 1).
int AnalyserMaximumHoraire(std::string_view texte, int32_t limite, int32_t placesParHeure, int32_t& places);
// The same, raising the message of each code but 1 (a negative maximum is
// 0); a blank at an end is refused first.
int32_t ConvertirMaximumHoraire(std::string_view texte, int32_t limite, int32_t placesParHeure);

// The same against the time grid of the published base: at most the places
// of a day, of a week.
int32_t ConvertirMaximumHoraireJournalier(std::string_view texte);
int32_t ConvertirMaximumHoraireHebdomadaire(std::string_view texte);

// Signed hours and minutes ("-1:30", "1h30", "2") into minutes: 0 when the
// text is valid or empty (empty leaves `minutes` unchanged), 3 when it is
// not; never raises.
int DecoderDureeHeuresMinutes(std::string_view texte, int32_t& minutes);

// The article of the user copy with this surname and first name (the one
// written exactly so when the French comparison finds several); raises
// "L'utilisateur <nom> <prénom> est inconnu." when there is none.
uint32_t NumeroCopieUtilisateurDeNomEtPrenom(TXiCopieUtilisateur& copies, const std::string& nom,
                                             const std::string& prenom);
// The surname, one blank and the first name of a user copy, trimmed (empty
// for a number that designates none).
std::string NomEtPrenomCopieUtilisateur(const TXiCopieUtilisateur& copies, uint32_t numero);
// The same on the user copies of the published base.
uint32_t NumeroCopieUtilisateurDeNomEtPrenom(const std::string& nom, const std::string& prenom);
std::string NomEtPrenomCopieUtilisateur(uint32_t numero);

}  // namespace kc
