#pragma once
// How an operation on an array of records goes on after a failing element
// (one byte on the wire; the service interfaces name it).

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace kc {

enum TypeOptionOperationTableau : uint8_t {
  // The first failing element stops the operation: the array result is
  // raised.
  OOT_AnnulerSiErreur = 0,
  // Failures are recorded and the next element is processed; the result is
  // returned only when it holds element results.
  OOT_ContinuerSiErreur = 1,
  // As OOT_ContinuerSiErreur, and the result is returned even when every
  // element succeeded.
  OOT_ContinuerSiErreurRetourSucces = 2,
};
BOOST_DESCRIBE_ENUM(TypeOptionOperationTableau, OOT_AnnulerSiErreur, OOT_ContinuerSiErreur,
                    OOT_ContinuerSiErreurRetourSucces)

}  // namespace kc
