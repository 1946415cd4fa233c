#pragma once
// The bindings of HTTPS certificates to listen addresses and ports, kept in
// the machine settings under the key kCleLiaisonsCertificats: one text value
// per binding, named by its network mask such as "0.0.0.0:443" or
// "[::]:443", holding the PEM certificate file and its PEM key file as an
// escaped list "certificate;key;". Written by the configuration tool, read
// by the web service's HTTPS listener.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kc {

inline constexpr const char* kCleLiaisonsCertificats = "Software\\Norvel\\Kaleidochrone\\Service web\\LiaisonsCertificats";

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

// Whether the mask ends with ":" and that port.
bool MasqueFinitParPort(const std::string& masque, uint16_t port);

// The binding a listener on that host and port uses: the one of its own
// address ("host:port", an IPv6 address in brackets) when the listener is
// on one address, else the one of every address, "0.0.0.0:port" first, then
// "[::]:port" (which counts as well). Nothing when none is set.
std::optional<TLiaisonCertificat> LiaisonCertificatPourEcoute(const std::string& hote, uint16_t port);

}  // namespace kc
