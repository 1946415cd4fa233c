// The header-stage checks of the SOAP endpoint on arbitrary values: the Basic
// credentials, the action taken from the content type, the splitting of the
// SOAP action and the filter of its version, then that filter's conversions
// of the value taken as a message. Nothing raises but the unknown version; a
// decoded action is never longer than its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/Exception.h"
#include "webservice/CompatibiliteSvcW.h"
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
  return 0;
}
