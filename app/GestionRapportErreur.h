#pragma once
// The application's exception handler: the one object, when set, that
// GererException hands an exception of the main loop to (the error report
// installs itself there). Main thread only.

#include <exception>

#include "core/object/Interface.h"

namespace kc {

struct IGestionRapportErreur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7910B3FD-17AA-4BCD-8508-0893E635466F}");
  // Called inside the loop's handler, the exception still being handled
  // (std::current_exception() answers it).
  virtual void TraiterException(const std::exception& e) = 0;
};

// The handler of the process (null when none); it is not held.
IGestionRapportErreur* GestionnaireExceptionApplication();
// Sets the handler (null removes it).
void SetGestionnaireExceptionApplication(IGestionRapportErreur* gestionnaire);

}  // namespace kc
