#pragma once
// The type information that ValeurTypeeEnTexte reads, made from an
// enumeration described with Boost.Describe (include in .cpp files only).

#include <cstdint>
#include <string>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "output/impression/OptionsImpression.h"

namespace kc {

template <class E>
TInfoTypeImp InfoTypeEnumeration(TInfoTypeImp::TypeGenre genre = TInfoTypeImp::Enumeration) {
  TInfoTypeImp info;
  info.Genre = genre;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    info.Noms.emplace_back(static_cast<int64_t>(d.value), std::string(d.name));
  });
  return info;
}

// A set over the enumeration E: bit i of the value for the member of value i.
template <class E>
TInfoTypeImp InfoTypeEnsemble() {
  return InfoTypeEnumeration<E>(TInfoTypeImp::Ensemble);
}

}  // namespace kc
