/*
 * Decides what a debug GET is asking for and builds the HTML or WSDL that answers it.
 * RouteDebogage sorts the path; the listing page is then filled from the two SOAP registries, and
 * its links lead back to the route served by WsdlDePortType. The registries are read on each call,
 * so nothing is cached here. Texts put into the HTML are escaped first.
 */
#include "webservice/PageDebogageSvcW.h"

#include "core/base/Exception.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/Casse.h"
#include "webservice/DocumentWsdl.h"
#include "webservice/RuntimeSoap.h"

namespace kc {

TypeRouteDebogage RouteDebogage(std::string_view chemin, bool pageActive, std::string& portType) {
  static constexpr std::string_view kPrefixeWsdl = "debug/wsdl/";
  portType.clear();
  if (!pageActive || chemin.substr(0, 5) != "debug") return TypeRouteDebogage::Aucune;
  // "debug" and "debugger" both land here as the listing, while "debug/wsdl/" with nothing after
  // it goes on as a port type with an empty name.
  if (chemin.substr(0, kPrefixeWsdl.size()) != kPrefixeWsdl) return TypeRouteDebogage::Liste;
  portType = chemin.substr(kPrefixeWsdl.size());
  return TypeRouteDebogage::WsdlPortType;
}

std::string PageDebogageAvecMessage(std::string page, std::string_view message) {
  RemplacerPremier(page, "{MessageDebogage}\r\n", "<p>" + EchapperCaracteresXml(message) + "</p>");
  return page;
}

std::string PageDebogageAvecListe(std::string page) {
  RemplacerPremier(page, "{MessageDebogage}\r\n", ListerRegistresInvocation());
  return page;
}

std::string ListerRegistresInvocation() {
  std::string r = "<h1>Types connus du registre d'invocation&nbsp;:</h1>\r\n<ul>\r\n";
  for (const TTypeEnregistreSoap& t : TRegistreTypesSoap::Instance().Types())
    r += "<li>" + EchapperCaracteresXml(t.Espace) + " | " + EchapperCaracteresXml(t.NomXml) + " | " +
         EchapperCaracteresXml(t.NomCpp) + "</li>\r\n";
  r += "</ul>\r\n<h1>Interfaces connues du registre d'invocation&nbsp;:</h1>\r\n<ul>\r\n";
  for (const TInterfaceEnregistreeSoap& i : TRegistreInvocablesSoap::Instance().Interfaces()) {
    const std::string nom = EchapperCaracteresXml(i.Interface->Nom);
    // The relative address has the prefix that RouteDebogage cuts off to find the port type.
    r += "<li><a href=\"debug/wsdl/" + nom + "\" target=\"_blank\">" + nom + "</a>";
    if (!i.Classe.empty()) r += " (" + EchapperCaracteresXml(i.Classe) + ")";
    r += "</li>\r\n";
  }
  r += "</ul>\r\n";
  return r;
}

std::string WsdlDePortType(const TDocumentWsdl& natif, std::string_view portType, std::string_view urlPublique) {
  const std::string cherche = platform::MinusculesAscii(portType);
  for (const TInterfaceEnregistreeSoap& i : TRegistreInvocablesSoap::Instance().Interfaces()) {
    // The path arrives in lower case, so this match recovers the registered spelling, which the
    // exact comparison below needs.
    if (platform::MinusculesAscii(i.Interface->Nom) != cherche) continue;
    for (const std::string& nom : natif.Interfaces()) {
      if (nom != i.Interface->Nom) continue;
      std::string texte = natif.WsdlRestreint(nom);
      // The publisher writes its own declaration, without encoding.
      const size_t debut = texte.find("<?xml");
      const size_t fin = debut == std::string::npos ? std::string::npos : texte.find("?>", debut);
      if (fin != std::string::npos) texte.erase(0, fin + 2);
      const std::string espace = EspaceCibleWsdl(natif.WsdlComplet());
      // The quotes are part of the search, so only a whole attribute value is replaced, not a
      // longer one that merely starts with the namespace.
      if (!espace.empty()) RemplacerTout(texte, "\"" + espace + "\"", "\"bidon\"");
      RemplacerTout(texte, "{UrlPublique}", urlPublique);
      return "<?xml version=\"1.0\"?>" + texte;
    }
  }
  // Also reached when the interface is registered but the document does not hold it.
  throw Exception("Interface inconnue " + std::string(portType));
}

}  // namespace kc
