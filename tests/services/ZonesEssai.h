#pragma once
// A zone of places and weeks (a wish or an unavailability of a resource or
// a course) as the tests compare and print it.

#include <cstdint>
#include <ostream>

#include "model/DemandesReservation.h"
#include "model/Domaine.h"

namespace kc::essai_zones {

struct TypeZone {
  TypeGenreDisponibilite Genre;
  int32_t Debut, Fin;
  TypeDomaine Domaine;
  bool operator==(const TypeZone&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TypeZone& z) {
  return o << (z.Genre == TypeGenreDisponibilite::GRVoeu ? "V" : "D") << "[" << z.Debut << ".." << z.Fin << "]"
           << z.Domaine.ToString();
}

}  // namespace kc::essai_zones
