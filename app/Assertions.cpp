/*
 * Routes failed assertions through a replaceable hook and renders objects as text for debugging.
 * Installing the interception saves the current hook and puts GestionnaireAssertion in its place,
 * which then either calls the saved one or breaks into an attached debugger. The hooks are plain
 * globals without locking.
 */
#include "app/Assertions.h"

#include <csignal>
#include <fstream>

#include "core/text/Format.h"
#include "core/stream/FormateurTexte.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Stream.h"

namespace kc {
namespace {

// Never null: a null replacement becomes the default hook, so KC_ASSERT calls it without a test.
TProcedureAssertion gProcedure = AssertionParDefaut;
TProcedureAssertion gPrecedente = nullptr;  // the hook before installation
void ArretParDefaut() { std::raise(SIGTRAP); }
void (*gArret)() = ArretParDefaut;

void ArreterSiDebugger() {
  if (DebuggerPresent()) gArret();
}

template <class F>
std::string Rendre(IInterface* objet, F&& creer) {
  // Declared outside the try so that it outlives the formatter, which is destroyed before the
  // bytes are read.
  TMemoryStream flux;
  try {
    TPossede<TCustomFormateurTexte> formateur = creer(flux);
    formateur->EcrireObjet(objet, TFSPourTrace::Classe());
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string(flux.Octets());
}

}  // namespace

TProcedureAssertion ProcedureAssertion() { return gProcedure; }
void DefinirProcedureAssertion(TProcedureAssertion procedure) { gProcedure = procedure ? procedure : AssertionParDefaut; }

void AssertionParDefaut(const std::string& message, const std::string& fichier, int32_t ligne, const void*) {
  throw EAssertionFailed(Format("%s (%s, line %d)", {message, fichier, ligne}));
}

void InstallerInterceptionAssertions() {
  // A non-null gPrecedente marks the interception as installed. Without this test a second call
  // would save GestionnaireAssertion as its own predecessor, and cAssertStd would then recurse
  // without end.
  if (gPrecedente) return;
  gPrecedente = gProcedure;
  gProcedure = GestionnaireAssertion;
}

void RetirerInterceptionAssertions() {
  if (gProcedure == GestionnaireAssertion) {
    gProcedure = gPrecedente ? gPrecedente : AssertionParDefaut;
    gPrecedente = nullptr;
  }
}

void GestionnaireAssertion(const std::string& message, const std::string& fichier, int32_t ligne,
                           const void* adresse) {
  switch (OptionsLibrairies().assertions.asm_int_3) {
    case cAssertStd:
      (gPrecedente ? gPrecedente : AssertionParDefaut)(message, fichier, ligne, adresse);
      return;
    case cAssertAsmInt3:
    case cAssertDialogue:
    default: ArreterSiDebugger(); return;
  }
}

bool DebuggerPresent() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne)) {
    // The label is ten characters long, so substr(10) starts at the blank before the number, which
    // stol skips. "TracerPid: 0" means no tracer.
    if (ligne.rfind("TracerPid:", 0) == 0) return std::stol(ligne.substr(10)) != 0;
  }
  return false;
}

void DefinirArretDebugger(void (*arret)()) { gArret = arret ? arret : ArretParDefaut; }

std::string TexteObjetPourTrace(IInterface* objet) {
  return Rendre(objet, [](TStream& flux) {
    return TPossede<TCustomFormateurTexte>(Nouveau<TFormateurTexte>(TEncodage::UTF8(), "  ", "", false, &flux));
  });
}

std::string XmlObjetPourTrace(IInterface* objet) {
  return Rendre(objet, [](TStream& flux) {
    return TPossede<TCustomFormateurTexte>(Nouveau<TFormateurXml>("", false, &flux));
  });
}

}  // namespace kc
