#include "webservice/CoefficientsSvcW.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"

namespace kc {

namespace {

constexpr double kCoefficientMax = 100.0;

bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= 0x20; }

[[noreturn]] void LeverFormat() {
  throw Exception(std::string(rs::SupSvcWMatieres_RS_SupImportErreurChampMalForme()) + " : XX,XX");
}

}  // namespace

uint32_t ConvertirCoefficientMatiere(std::string_view texte) {
  if (texte.empty()) return 0;
  if (EstBlanc(texte.front()) || EstBlanc(texte.back()))
    throw Exception(rs::SupSvcWMatieres_RS_CoefficientAvecEspaces());
  // The shape first: from_chars alone would take "inf", "nan" or an exponent.
  std::string nombre(texte);
  size_t i = nombre[0] == '-' ? 1 : 0;
  bool chiffre = false;
  bool separateur = false;
  bool partieEntiereNonNulle = false;
  bool nonNul = false;
  for (; i < nombre.size(); ++i) {
    const char c = nombre[i];
    if (c >= '0' && c <= '9') {
      chiffre = true;
      if (c != '0') nonNul = true;
      if (!separateur && c != '0') partieEntiereNonNulle = true;
    } else if ((c == ',' || c == '.') && !separateur) {
      separateur = true;
      nombre[i] = '.';
    } else {
      LeverFormat();
    }
  }
  if (!chiffre) LeverFormat();
  // Below 0, however small (a double could round it to -0).
  if (nombre[0] == '-' && nonNul) throw Exception(rs::SupSvcW_RS_CoeffCompris0Et100());
  double valeur = 0;
  const auto [fin, erreur] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur,
                                             std::chars_format::fixed);
  if (erreur == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when the integer part is not
    // nought, else too small to count.
    if (partieEntiereNonNulle) throw Exception(rs::SupSvcW_RS_CoeffCompris0Et100());
    valeur = 0;
  } else if (erreur != std::errc() || fin != nombre.data() + nombre.size()) {
    LeverFormat();
  }
  if (!(valeur >= 0) || valeur > kCoefficientMax) throw Exception(rs::SupSvcW_RS_CoeffCompris0Et100());
  // The default rounding mode rounds halves to even.
  return static_cast<uint32_t>(std::nearbyint(valeur * 100.0));
}

std::string TexteCoefficientMatiere(uint32_t centiemes) {
  std::string texte = std::to_string(centiemes / 100);
  const uint32_t reste = centiemes % 100;
  if (reste != 0) {
    texte += ',';
    texte += static_cast<char>('0' + reste / 10);
    if (reste % 10 != 0) texte += static_cast<char>('0' + reste % 10);
  }
  return texte;
}

}  // namespace kc
