/*
 * Turns a port text into a number and a class. PortAcceptable relies on ConvertirPort, which tries
 * EntierDecimal first and asks ServiceParNom only when the text is not a whole decimal integer. No
 * state is kept between calls.
 */
#include "core/base/Ports.h"

#include <netdb.h>
#include <netinet/in.h>

#include <charconv>

namespace kc {

const char* NomProtocole(TypeDefinitionProtocole protocole) { return protocole == UDP ? "UDP" : "TCP"; }

std::optional<TypeEntreeService> ServiceParNom(std::string_view nom, std::string_view protocole) {
  const std::string n(nom), p(protocole);
  // An embedded NUL would cut c_str() short and look up a different, shorter name.
  if (n.empty() || n.find('\0') != std::string::npos || p.find('\0') != std::string::npos) return std::nullopt;
  // getservbyname_r keeps the entry in our own buffer, so calls from any thread are safe.
  servent entree{};
  servent* resultat = nullptr;
  char tampon[4096];
  if (getservbyname_r(n.c_str(), p.empty() ? nullptr : p.c_str(), &entree, tampon, sizeof tampon, &resultat) != 0 ||
      resultat == nullptr)
    return std::nullopt;
  // The database gives the port in network byte order, hence ntohs.
  return TypeEntreeService{resultat->s_name ? resultat->s_name : n, ntohs(static_cast<uint16_t>(resultat->s_port)),
                           resultat->s_proto ? resultat->s_proto : p};
}

bool EntierDecimal(std::string_view t, int64_t& v) {
  if (t.empty()) return false;
  std::string_view chiffres = t;
  if (chiffres.front() == '-' || chiffres.front() == '+') chiffres.remove_prefix(1);
  if (chiffres.empty()) return false;
  for (char c : chiffres)
    if (c < '0' || c > '9') return false;
  // Values beyond 64 bits are invalid ports anyway: saturate.
  int64_t n = 0;
  auto [p, ec] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), n);
  if (ec == std::errc::result_out_of_range) n = INT64_MAX;
  else if (ec != std::errc() || p != chiffres.data() + chiffres.size()) return false;
  // n is a magnitude of at most INT64_MAX, so the negation cannot overflow; "-9223372036854775808"
  // saturates and gives -INT64_MAX.
  v = t.front() == '-' ? -n : n;
  return true;
}

int ConvertirPort(std::string_view texte, TypeDefinitionProtocole protocole, int64_t& port) {
  port = 0;
  // EntierDecimal writes port only on success, so a name leaves it at 0 until a service is found.
  if (!EntierDecimal(texte, port)) {
    std::optional<TypeEntreeService> s = ServiceParNom(texte, protocole == UDP ? "udp" : "tcp");
    if (!s) s = ServiceParNom(texte, protocole == UDP ? "17" : "6");
    if (!s) return kPortServiceInconnu;
    port = s->Port;
  }
  // "80" gives kPortEnregistre, "50000" kPortValide, and "0" or "-1" falls through to
  // kPortInvalide.
  if (port >= 1 && port <= 49151) return kPortEnregistre;
  if (port >= 49152 && port <= 65535) return kPortValide;
  return kPortInvalide;
}

bool PortAcceptable(std::string_view texte, TypeDefinitionProtocole protocole) {
  int64_t port = 0;
  const int classe = ConvertirPort(texte, protocole, port);
  return classe == kPortValide || classe == kPortEnregistre;
}

}  // namespace kc
