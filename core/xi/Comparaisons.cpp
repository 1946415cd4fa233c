/*
 * Reduces comparisons of numbers, raw bytes, texts and date-times to -1, 0 or 1, with a bool
 * telling whether they differ. Values with an operator < go through Ordonner, and functions that
 * answer by sign go through Signe.
 */
#include "core/xi/Comparaisons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Collation.h"

namespace kc {
namespace {

// Needs only operator <. A NaN double is neither below nor above anything, so it gives 0.
template <class T>
bool Ordonner(const T& a, const T& b, int& resultat) {
  resultat = a < b ? -1 : (b < a ? 1 : 0);
  return resultat != 0;
}

bool Signe(int r, int& resultat) {
  resultat = r < 0 ? -1 : (r > 0 ? 1 : 0);
  return resultat != 0;
}

}  // namespace

bool ComparaisonInteger(int32_t a, int32_t b, int& resultat) { return Ordonner(a, b, resultat); }
bool ComparaisonBoolean(bool a, bool b, int& resultat) { return Ordonner(a, b, resultat); }
bool ComparaisonCardinal(uint32_t a, uint32_t b, int& resultat) { return Ordonner(a, b, resultat); }
bool ComparaisonByte(uint8_t a, uint8_t b, int& resultat) { return Ordonner(a, b, resultat); }

bool ComparaisonOctets(const void* a, const void* b, size_t taille, int& resultat) {
  // With a size of zero memcmp is not called, so the pointers are not read and the result is
  // equal.
  return Signe(taille ? std::memcmp(a, b, taille) : 0, resultat);
}

bool ComparaisonString(std::string_view a, std::string_view b, int& resultat) {
  return Signe(platform::ComparerTexte(a, b), resultat);
}

bool ComparaisonStringSansCasse(std::string_view a, std::string_view b, int& resultat) {
  return Signe(platform::ComparerTextesSymboles(platform::TForceCollation::Secondaire, a, b), resultat);
}

bool ComparaisonDouble(double a, double b, int& resultat) { return Ordonner(a, b, resultat); }

bool ComparaisonDateTime(double a, double b, int& resultat) {
  if (std::memcmp(&a, &b, sizeof a) == 0) {
    resultat = 0;
    return false;
  }
  // The tolerance grows with the magnitude: near 45000 days it is 4.5e-8 day, about 4 ms, while
  // below 1 day the 1e-12 floor applies.
  double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
  if (std::fabs(a - b) <= tolerance) {
    resultat = 0;
    return false;
  }
  return Ordonner(a, b, resultat);
}

}  // namespace kc
