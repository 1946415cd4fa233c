#pragma once
// Comparison of UTF-8 texts in the program's one locale (French), through ICU.
// Three collators, built once per process and used from any thread (each
// thread works on its own clone):
//  - Secondaire: case ignored, accents not ('dupont' = 'DUPONT', 'e' < 'é');
//    the default comparison of names and of every unique index on a text field.
//  - Tertiaire: case-sensitive as well ('a' < 'A'); the sorted string sets.
//  - Primaire: case and accents ignored ('e' = 'É').
// In all three, hyphens, apostrophes, spaces and other punctuation weigh less
// than any letter: they are ignored first and only break ties between texts
// that are otherwise equal ("co-op" sorts after "coa" and beside "coop", but
// differs from it).

#include <cstdint>
#include <string>
#include <string_view>

namespace kc::platform {

enum class TForceCollation : uint8_t { Primaire, Secondaire, Tertiaire };

// -1, 0 or 1.
int32_t ComparerTextes(TForceCollation force, std::string_view a, std::string_view b);
// The same, always through ICU (ComparerTextes answers texts made only of
// ASCII letters and digits without it, with the same result).
int32_t ComparerTextesIcu(TForceCollation force, std::string_view a, std::string_view b);

// The sort key of a text: two texts compare as ComparerTextes compares them
// when their keys are compared byte by byte (std::string's order). The key
// is the collator's key with punctuation ignored, then the tie-breaker's;
// neither holds a zero byte but their terminators. Appended to `cle`.
void AjouterClefDeTri(TForceCollation force, std::string_view texte, std::string& cle);
// The first half of that key: the collator's key with punctuation ignored,
// ended by a zero byte and holding no other. Two texts whose such keys
// differ compare as their keys; equal keys leave the order to ComparerTextes.
void AjouterClefPrincipale(TForceCollation force, std::string_view texte, std::string& cle);
inline std::string ClefDeTri(TForceCollation force, std::string_view texte) {
  std::string cle;
  AjouterClefDeTri(force, texte, cle);
  return cle;
}

// The string-sort variant: punctuation and spaces count as symbols, sorted
// before digits and letters, instead of weighing less than letters.
int32_t ComparerTextesSymboles(TForceCollation force, std::string_view a, std::string_view b);

// Shorthands: case ignored (secondary), case-sensitive (tertiary), accents and
// case ignored (primary).
inline int32_t ComparerTexte(std::string_view a, std::string_view b) {
  return ComparerTextes(TForceCollation::Secondaire, a, b);
}
inline int32_t ComparerTexteSensibleCasse(std::string_view a, std::string_view b) {
  return ComparerTextes(TForceCollation::Tertiaire, a, b);
}
inline int32_t ComparerTexteSansAccents(std::string_view a, std::string_view b) {
  return ComparerTextes(TForceCollation::Primaire, a, b);
}

}  // namespace kc::platform
