#pragma once
// The options common to the products ("Options CommunProduits"), beside the
// library options: fields bound by name to the option tree, filled with
// their defaults at start.

#include <boost/describe.hpp>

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

struct TypeOptionsCommunProduits {
  bool debug = false;
  TypeOptionsSauvegardeServeur sauvegardeserveur;
  TypeOptionsRapportErreurTest RapportErreurTest;
};

BOOST_DESCRIBE_STRUCT(TypeOptionsSauvegardeServeur, (), (changementinterdit, enminutes))
BOOST_DESCRIBE_STRUCT(TypeOptionsRapportErreurTest, (), (urlactive, url))
BOOST_DESCRIBE_STRUCT(TypeOptionsCommunProduits, (), (debug, sauvegardeserveur, RapportErreurTest))

inline constexpr std::string_view kNomOptionsCommunProduits = "Options CommunProduits";

// The description of an option by its dotted path; empty for a path without
// option.
std::string_view DescriptionOptionCommunProduits(std::string_view chemin);

// The process-wide record (main thread).
TypeOptionsCommunProduits& OptionsCommunProduits();

}  // namespace kc
