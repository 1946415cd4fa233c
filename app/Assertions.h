#pragma once
// Interception of failed assertions and debugging aids.
//
// KC_ASSERT(condition, message) calls the process's assertion hook when the
// condition is false; the run time's hook raises EAssertionFailed. While the
// interception is installed (by the graphical layer, from its Initialize to
// its Finalize) the hook is GestionnaireAssertion, which acts by the library
// option assertions.asm_int_3, read at each failure:
//   cAssertStd      the previous hook (EAssertionFailed);
//   cAssertAsmInt3  a break into the debugger when one is attached (SIGTRAP),
//                   else nothing: the program goes on;
//   cAssertDialogue the developer's dialog does not exist here: it behaves as
//                   cAssertAsmInt3 (the option keeps its value).

#include <cstdint>
#include <string>

#include "core/base/Exception.h"
#include "core/object/Interface.h"

namespace kc {

class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

using TProcedureAssertion = void (*)(const std::string& message, const std::string& fichier, int32_t ligne,
                                     const void* adresse);

// The current hook (the run time's by default) and its replacement.
TProcedureAssertion ProcedureAssertion();
void DefinirProcedureAssertion(TProcedureAssertion procedure);
// The run time's hook: raises EAssertionFailed "message (fichier, line N)".
void AssertionParDefaut(const std::string& message, const std::string& fichier, int32_t ligne, const void* adresse);

void InstallerInterceptionAssertions();
// Puts the previous hook back when the hook is still ours.
void RetirerInterceptionAssertions();
void GestionnaireAssertion(const std::string& message, const std::string& fichier, int32_t ligne, const void* adresse);

// True when a debugger (a tracer) is attached to the process.
bool DebuggerPresent();
// Test hook: replaces the break into the debugger (SIGTRAP by default).
void DefinirArretDebugger(void (*arret)());

// Renderers for inspection from a debugger: the object written for a trace
// (TFSPourTrace) as indented text, or as XML; the message of the exception
// when writing raises.
std::string TexteObjetPourTrace(IInterface* objet);
std::string XmlObjetPourTrace(IInterface* objet);

}  // namespace kc

#define KC_ASSERT(condition, message)                                                            \
  do {                                                                                           \
    if (!(condition)) ::kc::ProcedureAssertion()((message), __FILE__, __LINE__, nullptr);        \
  } while (0)
