#pragma once
// The configuration block of a base: whether students and course numbers are
// managed, internships, the apprenticeship-centre mode, the published HTML
// page, the retention of journals, the default country prefix of SMS
// numbers, the currency of hourly costs, the kind of labels of the grid, the
// maximum size of attached files, and values the base keeps for its own use
// (in the rollback copy only, never recorded).

#include <string>
#include <string_view>

#include "model/ParametresConfiguration_blocs.h"

namespace kc {

class TParametresConfiguration : public _TParametresConfiguration {
 public:
  using _TParametresConfiguration::_TParametresConfiguration;

  // The declared defaults, the SMS prefix of the country of distribution,
  // the HTML file beside the program and the training dates of today.
  void InitialiserValeurs() override;

  // "+39" in Italy, "+44" in England, "+33" elsewhere.
  static std::string IndicatifSMSParDefaut();
  // The program's folder, "Dossier_HTML\", the base's file name without its
  // extension nor trailing blanks, "\index.htm" (the base's path comes from
  // the block's owner; empty without one).
  std::string NomFichierHTMLParDefaut();
};

// The text trimmed, without its first character when that is "+".
std::string IndicatifSansPlus(std::string_view texte);
// "€", "$", "£", "euro", "CHF"; empty for any other value.
std::string LibelleDevise(TypeDevise devise);
// "Horaires", "Séquence"; empty for any other value.
std::string LibelleGenreLibelleGrille(TypeGenreLibelleGrille genre);

}  // namespace kc
