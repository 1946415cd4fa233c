// The header-stage checks of the SOAP endpoint on arbitrary values: the Basic
// credentials, the action taken from the content type, the splitting of the
// SOAP action and the filter of its version, then that filter's conversions
// of the value taken as a message. Nothing raises but the unknown version; a
// decoded action is never longer than its text. Then the GET routing of the
// debug page on the value as a path: nothing routes with the page off, a
// port type is the path's rest, and the message page holds no markup of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/Exception.h"
#include "webservice/CompatibiliteSvcW.h"
#include "webservice/PageDebogageSvcW.h"
#include "webservice/ServeurHttpSvcW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kc::TypeLoginChiffre login = [] {
    kc::TypeLoginChiffre l;
    l.SetValeurEnClair("SPR");
    return l;
  }();
  static const kc::TypeMotDePasseChiffre motDePasse = [] {
    kc::TypeMotDePasseChiffre m;
    m.SetValeurEnClair("secret");
    return m;
  }();
  // Every version the endpoint knows, the form without simple types reducing two of them.
  static kc::TCompatibiliteSvcWKc* const compatibilite = [] {
    auto* c = new kc::TCompatibiliteSvcWKc;
    const std::string espace = "urn:kaleidochrone:kcsvcw";
    c->AjouterFiltre("KcSvcW2014_RpcEncoded", kc::FiltreDeVariante(true, false, espace, {}));
    c->AjouterFiltre("KcSvcW2014_SansTypeSimple",
                     kc::FiltreDeVariante(false, true, espace,
                                          {{"TKcSvcWCleSalle", "unsignedInt"}, {"TKcSvcWSemaine", "unsignedShort"}}));
    kc::AjouterFiltresVersionsAnterieures(*c);
    return c;
  }();
  const std::string texte(reinterpret_cast<const char*>(data), size);
  std::string l, m;
  if (kc::DecoderAutorisationBasic(texte, l, m) && l.find(':') != std::string::npos) std::abort();
  const bool valide = kc::AutorisationBasicValide(texte, login, motDePasse);
  if (valide && (l.empty() || m.empty())) std::abort();
  const std::string action = kc::ActionDeTypeContenu(texte);
  if (action.size() > texte.size()) std::abort();
  for (const std::string& a : {texte, action}) {
    const kc::TypeActionSoapDecodee d = kc::DecoderEnteteActionSoapTexte(a);
    if (d.Action.size() + d.Version.size() > a.size()) std::abort();
    kc::TypeFiltreMessagesSvcW filtre;
    try {
      filtre = compatibilite->FiltrePourVersion(d.Version);
    } catch (const kc::Exception&) {
      if (d.Version.empty() || d.Version == "KcSvcW2014") std::abort();
      continue;
    }
    kc::ConvertirReponse(filtre, kc::ConvertirRequete(filtre, texte));
  }
  std::string portType;
  if (kc::RouteDebogage(texte, false, portType) != kc::TypeRouteDebogage::Aucune || !portType.empty()) std::abort();
  switch (kc::RouteDebogage(texte, true, portType)) {
    case kc::TypeRouteDebogage::Aucune:
      if (texte.rfind("debug", 0) == 0 || !portType.empty()) std::abort();
      break;
    case kc::TypeRouteDebogage::Liste:
      if (texte.rfind("debug", 0) != 0 || texte.rfind("debug/wsdl/", 0) == 0) std::abort();
      break;
    case kc::TypeRouteDebogage::WsdlPortType: {
      if (texte != "debug/wsdl/" + portType) std::abort();
      const std::string page = kc::PageDebogageAvecMessage("<a>{MessageDebogage}\r\n</a>", "Interface inconnue " + portType);
      const std::string milieu = page.substr(6, page.size() - 6 - 8);
      if (page.rfind("<a><p>", 0) != 0 || page.size() < 14 || page.compare(page.size() - 8, 8, "</p></a>") != 0 ||
          milieu.find_first_of("<>") != std::string::npos)
        std::abort();
      break;
    }
  }
  return 0;
}
