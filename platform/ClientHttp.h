#pragma once
// A small HTTP client over libcurl: one GET, its status and its body.
// https is verified (peer certificate and host name); only http and https
// are spoken; redirections are not followed; the body is refused beyond a
// size given by the caller.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kc::platform {

// A request that could not be made or whose answer was refused (transport
// error, body above the limit, a scheme other than http or https).
class EErreurHttp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TReponseHttp {
  long Statut = 0;
  std::string Corps;
};

struct TRequeteGet {
  std::string Url;              // http:// or https://, without credentials
  std::string Utilisateur;      // sent as Basic credentials when not empty
  std::string MotDePasse;
  size_t TailleMaxCorps = 1 << 20;
  long DelaiSecondes = 30;      // whole request
};

// Sends "GET" (HTTP/1.1) and answers the status and the body, whatever the
// status. Raises EErreurHttp.
TReponseHttp EnvoyerGet(const TRequeteGet& requete);

}  // namespace kc::platform

namespace kc::platform {

// The parts of a URL to compose.
struct TPartiesUrl {
  std::string Schema;  // "http" or "https"
  std::string Hote;
  long Port = 0;       // 0: none given
  std::string Chemin;  // empty: none
};

// Composes a URL with libcurl's URL parser: each part is checked as it is
// set, so a host or path it refuses raises EErreurHttp instead of making a
// URL that says something else.
std::string ComposerUrl(const TPartiesUrl& parties);

}  // namespace kc::platform
