#include "core/xi/DroitsUtilisateurs.h"

#include <initializer_list>
#include <utility>

namespace kc {

namespace {

// The set of the inclusive ranges given.
TypeEnsembleDroits Intervalles(std::initializer_list<std::pair<int, int>> intervalles) {
  TypeEnsembleDroits s;
  for (const auto& [debut, fin] : intervalles)
    for (int e = debut; e <= fin; ++e) s.Inclure(static_cast<uint8_t>(e));
  return s;
}

}  // namespace

const TypeEnsembleDroits& MasqueDroitsAdministration() {
  static const TypeEnsembleDroits s = Intervalles({{1, 74}, {150, 154}});
  return s;
}

const TypeEnsembleDroits& MasqueDroitsConsultation() {
  static const TypeEnsembleDroits s = Intervalles({{50, 74}, {100, 103}});
  return s;
}

const TypeEnsembleDroits& DroitsParDefautModification() {
  static const TypeEnsembleDroits s =
      Intervalles({{1, 33}, {38, 40}, {42, 65}, {67, 71}, {73, 73}, {150, 153}});
  return s;
}

const TypeEnsembleDroits& DroitsParDefautConsultation() {
  static const TypeEnsembleDroits s = Intervalles({{50, 55}, {62, 65}, {67, 71}, {100, 103}});
  return s;
}

TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation autorisation) {
  switch (autorisation) {
    case TypeGenreAutorisation::GA_Admin:
      return MasqueDroitsAdministration();
    case TypeGenreAutorisation::GA_Modif:
      return DroitsParDefautModification();
    default:
      return DroitsParDefautConsultation();
  }
}

std::vector<uint8_t> OctetsDroits(const TypeEnsembleDroits& droits) {
  return std::vector<uint8_t>(droits.Octets().begin(), droits.Octets().end());
}

}  // namespace kc
