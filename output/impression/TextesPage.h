#pragma once
// The text runs drawn on a recorded page (a QPicture of the report), read
// back by playing the page on a device that keeps only the texts: what a
// search in a preview needs, and what the tests and the benchmark check.

#include <cstdint>
#include <string>
#include <vector>

class QPicture;

namespace kc {

// One run of text, where its base line starts (device pixels of the page).
struct TTexteLuImp {
  std::string Texte;
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TTexteLuImp&) const = default;
};

// The page's text runs in drawing order.
std::vector<TTexteLuImp> LireTextesPage(const QPicture& page);

}  // namespace kc
