#pragma once
// The debug page of the web service: what the SOAP run time has registered
// (the XML types, the interfaces with their classes), each interface linked
// to a WSDL document of its own made by the run time's publisher.

#include <string>
#include <string_view>

namespace kc {

class TDocumentWsdl;

// What a GET of a lowered path (prefix removed) asks of the debug page: none
// when the page is off or the path does not begin with "debug"; a port
// type's document for "debug/wsdl/<name>" (`portType`: the rest of the path);
// the listing for any other "debug..." path. Any route but none asks for the
// service's credentials first.
enum class TypeRouteDebogage { Aucune, Liste, WsdlPortType };
TypeRouteDebogage RouteDebogage(std::string_view chemin, bool pageActive, std::string& portType);

// The page with its first "{MessageDebogage}" line replaced by the message in
// a paragraph, & < > written as entities.
std::string PageDebogageAvecMessage(std::string page, std::string_view message);
// The page with its first "{MessageDebogage}" line replaced by the listing.
std::string PageDebogageAvecListe(std::string page);

// The HTML listing of the type registry and of the invokable registry, lines
// ending with CR LF.
std::string ListerRegistresInvocation();

// The WSDL the run time publishes for a registered port type (the name
// compared without regard to ASCII case), in the target namespace "bidon",
// led by `<?xml version="1.0"?>`; its addresses under `urlPublique`. Raises
// "Interface inconnue <name>" for a port type it does not publish.
std::string WsdlDePortType(const TDocumentWsdl& natif, std::string_view portType, std::string_view urlPublique);

}  // namespace kc
