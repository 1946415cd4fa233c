#pragma once
// The checks of the web service's HTTPS certificates. The service binds its
// own socket: there are no URL reservations to keep, and a privileged port
// comes from the service unit's capabilities. What stays is the bindings of
// certificates to listen addresses and ports, kept in the machine settings
// (key "Software\Norvel\Kaleidochrone\Service web\LiaisonsCertificats": one
// text value per binding, named by its network mask such as "0.0.0.0:443" or
// "[::]:443", holding the PEM certificate file and its PEM key file as an
// escaped list "certificate;key;"), and the check that a certificate can
// serve: server-authentication usage, a matching private key, today within
// its validity dates.

#include <cstdint>
#include <string>
#include <vector>

namespace kc {

inline constexpr const char* kCleLiaisonsCertificats = "Software\\Norvel\\Kaleidochrone\\Service web\\LiaisonsCertificats";
// Certificate and key files above this are refused unread.
inline constexpr uint64_t kTailleMaxFichierCertificat = 1024 * 1024;

struct TLiaisonCertificat {
  std::string MasqueReseau;  // "0.0.0.0:443", "[::]:443", "192.0.2.1:8443"
  std::string FichierCertificat;
  std::string FichierCle;
};

// The bindings of the machine settings, in the order of their names; a value
// that is not a two-item escaped list is skipped.
std::vector<TLiaisonCertificat> ListerLiaisonsCertificats();
// Adds or replaces the binding of its mask; false when the settings could not
// be written.
bool CreerLiaisonCertificat(const TLiaisonCertificat& liaison);
bool SupprimerLiaisonCertificat(const std::string& masqueReseau);

// Raises, in this order: "Le certificat est introuvable." (no certificate
// file, or an empty one); the file refused above kTailleMaxFichierCertificat
// or unreadable as PEM; "Le certificat ne convient pas car il n'a pas pour
// rôle de garantir l'identité d'un serveur distant." (no server
// authentication in the extended key usage); "Le certificat ne convient pas
// car il n'y a pas de clé privée associée." (no key file, or a key that is
// not the certificate's); "Le certificat n'est valide que du %0:s au %1:s."
// (today outside the validity dates, in the short date format).
void VerifierCertificat(const std::string& fichierCertificat, const std::string& fichierCle);

// Verifies every binding of the port (a mask ending with ":" and the port);
// a failure raises "La liaison avec un certificat pour le masque réseau %0:s
// est invalide : %1:s"; none raises "Aucune liaison avec un certificat n'a
// été définie pour le port %d.".
void VerifierLiaisonsCertificatsAveclePort(uint16_t portTcp);

}  // namespace kc
