/*
 * Builds one sentence from a growing list of fragments, choosing among three templates by their
 * number. Create cuts the templates once into prefixes, separators and suffixes; AjouterFragment
 * then stores the fragments, and EnChaine only concatenates. Adding can go on after EnChaine,
 * which changes nothing. The macro at the end produces one builder function per kind of object.
 */
#include "webservice/ChaineComposee.h"

#include <array>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"

namespace kc {

namespace {

[[noreturn]] void FormatIncorrect(std::string_view format) {
  throw Exception(Format(rs::SupChaineComposee_RS_FormatIncorrect_S(), {std::string(format)}));
}

// The first occurrence of "$1" ... "$n" in order; the template is refused when
// one is missing or comes before the previous one.
template <size_t N>
std::array<size_t, N> Positions(std::string_view format) {
  std::array<size_t, N> p{};
  for (size_t i = 0; i < N; ++i) {
    // The marker is a single digit after the dollar sign, so N cannot exceed 9.
    const char marque[] = {'$', static_cast<char>('1' + i), '\0'};
    p[i] = format.find(marque);
    if (p[i] == std::string_view::npos || (i > 0 && p[i] < p[i - 1] + 2)) FormatIncorrect(format);
  }
  return p;
}

// Takes the half-open range from debut to fin. Callers add 2 to a marker's position to step over
// its two characters.
std::string Entre(std::string_view format, size_t debut, size_t fin) {
  return std::string(format.substr(debut, fin - debut));
}

}  // namespace

TypeChaineComposee TypeChaineComposee::Create(std::string_view un, std::string_view deux, std::string_view trois) {
  TypeChaineComposee c;
  const auto p1 = Positions<1>(un);
  c.FPrefixeUnFragment = Entre(un, 0, p1[0]);
  c.FSuffixeUnFragment = Entre(un, p1[0] + 2, un.size());
  const auto p2 = Positions<2>(deux);
  c.FPrefixeDeuxFragments = Entre(deux, 0, p2[0]);
  c.FSeparateurDeuxFragments = Entre(deux, p2[0] + 2, p2[1]);
  c.FSuffixeDeuxFragments = Entre(deux, p2[1] + 2, deux.size());
  // "Lot $1, $2 et $3." has its markers at 4, 8 and 14, which gives the prefix "Lot ", the
  // repeated separator ", ", the final separator " et " and the suffix ".".
  const auto p3 = Positions<3>(trois);
  c.FPrefixeNFragments = Entre(trois, 0, p3[0]);
  c.FSeparateurRepeteNFragments = Entre(trois, p3[0] + 2, p3[1]);
  c.FSeparateurFinalNFragments = Entre(trois, p3[1] + 2, p3[2]);
  c.FSuffixeNFragments = Entre(trois, p3[2] + 2, trois.size());
  return c;
}

void TypeChaineComposee::AjouterFragment(std::string_view fragment) {
  ++FNombreDeFragments;
  switch (FNombreDeFragments) {
    case 1:
      FChaine1 = fragment;
      break;
    case 2:
      FChaine2 = fragment;
      break;
    case 3:
      FChaine3 = fragment;
      break;
    default:
      // Order matters: FChaine2 joins FChaine1 before being overwritten by FChaine3. After A, B, C
      // and D the three hold "A, B", "C" and "D", so the last two fragments stay apart for the
      // final separator.
      FChaine1 += FSeparateurRepeteNFragments;
      FChaine1 += FChaine2;
      FChaine2 = std::move(FChaine3);
      FChaine3 = fragment;
  }
}

std::string TypeChaineComposee::EnChaine() const {
  switch (FNombreDeFragments) {
    case 0:
      return {};
    case 1:
      return FPrefixeUnFragment + FChaine1 + FSuffixeUnFragment;
    case 2:
      return FPrefixeDeuxFragments + FChaine1 + FSeparateurDeuxFragments + FChaine2 + FSuffixeDeuxFragments;
    // Serves three fragments and more alike, since the surplus is already joined inside FChaine1:
    // "Lot A, B, C et D." for the example above.
    default:
      return FPrefixeNFragments + FChaine1 + FSeparateurRepeteNFragments + FChaine2 + FSeparateurFinalNFragments +
             FChaine3 + FSuffixeNFragments;
  }
}

void TypeChaineComposee::DeclencherExceptionSiNecessaire() const {
  if (FNombreDeFragments > 0) throw Exception(EnChaine());
}

// Pastes the plural into the function name and the text identifiers into the rs accessors. Create
// copies the pieces, so the result does not refer to the texts afterwards.
#define KC_DEFINIR_CHAINE_COMPOSEE(Pluriel, Un, Deux, Trois)                                        \
  TypeChaineComposee ChaineComposee##Pluriel##Invalides() {                                         \
    return TypeChaineComposee::Create(rs::SupChaineComposee_##Un(), rs::SupChaineComposee_##Deux(), \
                                      rs::SupChaineComposee_##Trois());                             \
  }
// The header expands the same list for the declarations, so a new kind needs one line there and
// its three texts.
KC_CHAINES_COMPOSEES(KC_DEFINIR_CHAINE_COMPOSEE)
#undef KC_DEFINIR_CHAINE_COMPOSEE

}  // namespace kc
