#pragma once
// Renderers of a network order for inspection from a debugger (the program
// never calls them): the order written for a trace (TFSPourTrace) as indented
// text or as XML, as TexteObjetPourTrace and XmlObjetPourTrace render an
// object; the message of the exception when writing raises; empty for none.

#include <string>

namespace kc {

class TOrdreReseau;

std::string TexteOrdrePourTrace(TOrdreReseau* ordre);
std::string XmlOrdrePourTrace(TOrdreReseau* ordre);

}  // namespace kc
