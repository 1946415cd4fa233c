/*
 * Checks the text form of the hosted installation record in both directions. An empty text decodes
 * to the default record, a filled record is encoded and decoded back to the same four values, and
 * a text with a wrong tag or field count is refused with an exception.
 */
#include <gtest/gtest.h>

#include "modes/ParamInstallationHebergee.h"
#include "core/base/Exception.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_param_installation_hebergee {

using namespace kc;

TEST(ParamInstallationHebergee, DecodesAndEncodes) {
  TypeParamInstallationHebergee d = DecoderParamInstallationHebergee("");
  EXPECT_EQ(d.ConfigInstallationServiceNT.Action, GAIH_Installation);
  EXPECT_EQ(d.ConfigInstallationServiceNT.GUID, "");
  EXPECT_EQ(d.ConfigAdministrationDistance.AdresseEcoute, "localhost");
  EXPECT_EQ(d.ConfigAdministrationDistance.PortEcoute, "8081");

  TypeParamInstallationHebergee p;
  p.ConfigInstallationServiceNT = {GAIH_Desinstallation, "{G;U\\ID}"};
  p.ConfigAdministrationDistance = {"hôte", "9000"};
  std::string texte = EncoderParamInstallationHebergee(p);
  // Each field, the last included, ends with a semicolon, so a semicolon or backslash inside a
  // value gets a backslash before it: {G;U\ID} is written {G\;U\\ID}.
  EXPECT_EQ(texte, "CIHB1;GAIH_Desinstallation;{G\\;U\\\\ID};hôte;9000;");
  TypeParamInstallationHebergee r = DecoderParamInstallationHebergee(texte);
  EXPECT_EQ(r.ConfigInstallationServiceNT.Action, GAIH_Desinstallation);
  EXPECT_EQ(r.ConfigInstallationServiceNT.GUID, "{G;U\\ID}");
  EXPECT_EQ(r.ConfigAdministrationDistance.AdresseEcoute, "hôte");
  EXPECT_EQ(r.ConfigAdministrationDistance.PortEcoute, "9000");

  // Action names are case-sensitive, and an unknown one decodes to GAIH_Aucune instead of raising.
  EXPECT_EQ(DecoderParamInstallationHebergee("CIHB1;gaih_installation;;;;").ConfigInstallationServiceNT.Action,
            GAIH_Aucune);
  // After the tag come exactly four fields: here three, then five, then four under a wrong tag.
  for (const char* mauvais : {"CIHB1;GAIH_Installation;;;", "CIHB1;a;b;c;d;e;", "x;a;b;c;d;"}) {
    try {
      DecoderParamInstallationHebergee(mauvais);
      ADD_FAILURE() << mauvais;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Paramètre incorrect") << mauvais;
    }
  }
}

}  // namespace essai_modes_param_installation_hebergee
