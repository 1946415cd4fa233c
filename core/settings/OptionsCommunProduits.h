#pragma once
// The options common to the products ("Options CommunProduits"), beside the
// library options: fields bound by name to the option tree, filled with
// their defaults at start.

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

struct TypeOptionsSauvegardeServeur {
  // The backup and archive settings are written back exactly as they were
  // read.
  bool changementinterdit = false;
  bool enminutes = false;
};

// The error report's test address: when urlactive, the report goes to url
// (http allowed) instead of the configured endpoint.
struct TypeOptionsRapportErreurTest {
  bool urlactive = false;
  std::string url;
};

// The SMS gateway client. NomServeur is the gateway's host (a placeholder
// that never resolves until set); with ModeTest the test host and port are
// used. Traces are off: they hold telephone numbers and texts.
struct TypeOptionsSMS {
  bool Envoyer = true;
  bool TracerEnvoi = false;
  bool TracerReponse = false;
  bool ModeTest = false;
  std::string NomServeur = "sms.invalid";
  std::string NomServeurTest = "sms-test.invalid";
  int32_t PortServeurTest = 80;
  int32_t VersionGestionnaireSMS = 0;
};

// The news service: its address (empty: nothing is fetched), the public key
// the service asks of every installation (never an authentication), and the
// test address asked about before use when urltestactive.
struct TypeOptionsInfosDynServiceWeb {
  std::string url;
  std::string magickey = "K4L31D0CHR0N3INF05DYN4M1QU3S2026";
  bool urltestactive = false;
  std::string urltest;
};

struct TypeOptionsCommunProduits {
  bool debug = false;
  TypeOptionsSauvegardeServeur sauvegardeserveur;
  TypeOptionsRapportErreurTest RapportErreurTest;
  TypeOptionsSMS SMS;
  TypeOptionsInfosDynServiceWeb infosdynserviceweb;
};

BOOST_DESCRIBE_STRUCT(TypeOptionsSauvegardeServeur, (), (changementinterdit, enminutes))
BOOST_DESCRIBE_STRUCT(TypeOptionsRapportErreurTest, (), (urlactive, url))
BOOST_DESCRIBE_STRUCT(TypeOptionsSMS, (),
                      (Envoyer, TracerEnvoi, TracerReponse, ModeTest, NomServeur, NomServeurTest, PortServeurTest,
                       VersionGestionnaireSMS))
BOOST_DESCRIBE_STRUCT(TypeOptionsInfosDynServiceWeb, (), (url, magickey, urltestactive, urltest))
BOOST_DESCRIBE_STRUCT(TypeOptionsCommunProduits, (),
                      (debug, sauvegardeserveur, RapportErreurTest, SMS, infosdynserviceweb))

inline constexpr std::string_view kNomOptionsCommunProduits = "Options CommunProduits";

// The description of an option by its dotted path; empty for a path without
// option.
std::string_view DescriptionOptionCommunProduits(std::string_view chemin);

// The process-wide record (main thread).
TypeOptionsCommunProduits& OptionsCommunProduits();

}  // namespace kc
