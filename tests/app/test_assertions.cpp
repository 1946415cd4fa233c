/*
 * Checks how a failed KC_ASSERT is reported and what text the debugger helpers give for an object.
 * Echouer fails on purpose and Arret counts the stops in gArrets, so the first test can compare
 * the modes. The hook and the mode are shared by the whole program, so a test that changes them
 * has to put them back before it ends.
 */
#include <gtest/gtest.h>

#include "app/Assertions.h"
#include "core/InitialisationCore.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Resultat.h"
#include "platform/Xml.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_assertions {

using namespace kc;

namespace {

int gArrets = 0;
void Arret() { ++gArrets; }

void Echouer() { KC_ASSERT(1 + 1 == 3, "calcul faux"); }

}  // namespace

TEST(Assertions, ModesOfTheHandler) {
  EXPECT_THROW(Echouer(), EAssertionFailed);  // the run time's hook
  InstallerInterceptionAssertions();
  DefinirArretDebugger(Arret);
  auto& mode = OptionsLibrairies().assertions.asm_int_3;
  mode = cAssertStd;
  try {
    Echouer();
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("calcul faux ("), std::string::npos);
  }
  // Cleared so that the count covers just the two modes of the loop, not the raise above.
  gArrets = 0;
  for (auto m : {cAssertAsmInt3, cAssertDialogue}) {
    mode = m;
    EXPECT_NO_THROW(Echouer());  // the program goes on
    EXPECT_EQ(mode, m);          // the option keeps its value
  }
  // One stop per mode, 1 + 1 = 2, and none when no debugger is present.
  EXPECT_EQ(gArrets, DebuggerPresent() ? 2 : 0);
  mode = cAssertStd;
  RetirerInterceptionAssertions();
  EXPECT_EQ(ProcedureAssertion(), &AssertionParDefaut);
  DefinirArretDebugger(nullptr);
}

TEST(Assertions, RemovingLeavesAForeignHookInPlace) {
  InstallerInterceptionAssertions();
  auto etranger = [](const std::string&, const std::string&, int32_t, const void*) {};
  DefinirProcedureAssertion(etranger);
  RetirerInterceptionAssertions();
  EXPECT_EQ(ProcedureAssertion(), static_cast<TProcedureAssertion>(etranger));
  DefinirProcedureAssertion(nullptr);
}

TEST(Assertions, RenderersForTheDebugger) {
  InitialiserUnitesCore();
  Intf<IResultat> erreur(static_cast<IErreur*>(Nouveau<TErreur>(std::string("boum"))));
  std::string texte = TexteObjetPourTrace(erreur.get());
  // rfind from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(texte.rfind("Objet\r\n  NomMetaInfo\r\n", 0), 0u);
  std::string xml = XmlObjetPourTrace(erreur.get());
  EXPECT_NO_THROW(platform::TDocumentXml::Charger(xml));
  EXPECT_NE(xml.find("boum</Objet>"), std::string::npos) << xml;
}

}  // namespace essai_app_assertions
