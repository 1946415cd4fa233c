#pragma once
// The texts of resources in printed and exported timetables: the main
// establishment's name, and the label of a resource under a rendering
// choice (which parts of it to show: code, name, long label...), turned into
// the options of the display queries. They read the base of the treatments;
// parts are joined with " - ".

#include <cstdint>
#include <string>

namespace kc {

class TRenduCoursKC;

struct TEtablissement {
  // The main establishment's name; the table's default name when there is
  // none or its name is empty.
  static std::string StrNomEtablissementPrincipal();
};

// A byte rendering choice: bit 1 code, bit 2 name, bit 4 long label (a
// subject's full name, a room's long label); for a teacher bit 4 is the
// first name, 8 the civility, 16 the name in capitals, 64 the initial of the
// first name. Each label is empty for a number without record.
struct TImpChoixRendu {
  static std::string StrEnseignantSelonRendu(uint32_t ANumero, uint8_t ARendu);
  // A class, TD or option under the rendering's diploma, TD and option
  // choices (the "other" ones with AAutre); AParams may ask for the class
  // before a TD or option (0x100) and its partition (0x80).
  static std::string StrDiplomeTDOptionSelonRenduEtParams(uint32_t ANumero, const TRenduCoursKC& ARendu, bool AAutre,
                                                          uint32_t AParams);
  static std::string StrRegroupementSelonRendu(uint32_t ANumero, uint8_t ARendu);
  static std::string StrMatiereSelonRendu(uint32_t ANumero, uint8_t ARendu);
  static std::string StrSalleSelonRendu(uint32_t ANumero, uint8_t ARendu);
};

}  // namespace kc
