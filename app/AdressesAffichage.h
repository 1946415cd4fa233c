#pragma once
// Addresses of the display objects of the main windows: the identifiers of a
// work group, a tab and a display joined by ".". Plain string routines, so
// that the print definitions and the windows build and read the same
// addresses.

#include <string>
#include <string_view>
#include <vector>

namespace kc {

// The address of the object AID under the address AAdresse: both joined by "."
// (an empty AAdresse gives ".AID", as the windows have always built them).
std::string FabriqueAdresse(std::string_view AAdresse, std::string_view AID);
// The parts of the address between "." characters, empty parts (between two
// consecutive dots, or at either end) skipped; empty for an empty address or
// one made only of dots.
std::vector<std::string> SplitAdresse(std::string_view AAdresse);

}  // namespace kc
