#pragma once
// The postal address and the mobile telephone that the records of resources
// and of students share.

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

namespace kc {

struct TypeAdresse {
  std::string Adresse1;
  std::string Adresse2;
  std::string Adresse3;
  std::string Adresse4;
  std::string CodePostal;
  uint32_t Ville = 0;           // a place
  uint32_t NumeroPays = 0;      // a country
  uint32_t NumeroProvince = 0;  // a province
};
BOOST_DESCRIBE_STRUCT(TypeAdresse, (), (Adresse1, Adresse2, Adresse3, Adresse4, CodePostal, Ville, NumeroPays,
                                        NumeroProvince))

struct TypeTelephonePortable {
  std::string Indicatif;  // country prefix, such as "+33"
  std::string Numero;
};
BOOST_DESCRIBE_STRUCT(TypeTelephonePortable, (), (Indicatif, Numero))

}  // namespace kc
