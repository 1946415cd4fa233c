#pragma once
// The web documents the program carries, generated at build time from the
// declared service (codegen/kcwsdl.py): UTF-8 with byte-order mark, CR LF.
// Names: "SvcWDocumentWSDL", "SvcWManuel", "SvcWManuelIT",
// "SvcWFormeSimplifiee", "SvcWFormeSimplifieeIT", "SvcWPageDAccueil",
// "SvcWPageDAccueilIT", "SvcWDebug".

#include <string>
#include <string_view>

namespace kc {

// The bytes of a document; an unknown name raises.
std::string_view RessourceSvcW(std::string_view nom);

}  // namespace kc
