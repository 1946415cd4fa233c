/*
 * Turns the hosted installation parameters into one escaped text and back, both directions sharing
 * the same header and action names so that what is encoded can be decoded.
 */
#include "modes/ParamInstallationHebergee.h"

#include "core/text/Chaines.h"
#include "core/base/Exception.h"

namespace kc {

namespace {

constexpr const char* kEntete = "CIHB1";
// Indexed by the enum's value in both directions, so the order here must follow
// TypeGenreActionInstallationHebergee.
constexpr const char* kNomsActions[] = {"GAIH_Aucune", "GAIH_Installation", "GAIH_Desinstallation"};

}  // namespace

TypeParamInstallationHebergee DecoderParamInstallationHebergee(std::string_view texte) {
  TypeParamInstallationHebergee p;
  if (texte.empty()) return p;
  std::vector<std::string> champs = SeparerChaines(texte, ';', '\\');
  if (champs.size() != 5 || champs[0] != kEntete) throw Exception("Paramètre incorrect");
  // Replaces the struct's default, GAIH_Installation, so that an unmatched name never starts an
  // installation. For "GAIH_Desinstallation" the loop matches at i = 2.
  p.ConfigInstallationServiceNT.Action = GAIH_Aucune;
  for (int i = 0; i < 3; ++i)
    if (champs[1] == kNomsActions[i]) p.ConfigInstallationServiceNT.Action = static_cast<TypeGenreActionInstallationHebergee>(i);
  p.ConfigInstallationServiceNT.GUID = champs[2];
  p.ConfigAdministrationDistance.AdresseEcoute = champs[3];
  p.ConfigAdministrationDistance.PortEcoute = champs[4];
  return p;
}

std::string EncoderParamInstallationHebergee(const TypeParamInstallationHebergee& p) {
  return JoindreChaines({kEntete, kNomsActions[p.ConfigInstallationServiceNT.Action], p.ConfigInstallationServiceNT.GUID,
                         p.ConfigAdministrationDistance.AdresseEcoute, p.ConfigAdministrationDistance.PortEcoute},
                        ';', '\\');
}

}  // namespace kc
