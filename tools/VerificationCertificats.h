#pragma once
// The checks of the web service's HTTPS certificates. The service binds its
// own socket: there are no URL reservations to keep, and a privileged port
// comes from the service unit's capabilities. What stays is the check of the
// bindings of certificates to listen addresses and ports (stored as
// core/settings/LiaisonsCertificats.h says; the HTTPS listener uses them),
// and the check that a certificate can serve: server-authentication usage,
// a matching private key, today within its validity dates.

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/LiaisonsCertificats.h"

namespace kc {

// Certificate and key files above this are refused unread.
inline constexpr uint64_t kTailleMaxFichierCertificat = 1024 * 1024;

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
