// News service replies from arbitrary bytes: merged into a cache (with a
// cached style and read marks), then the feed read from it as the display
// and the menus read it. Each step ends with a clear error or a result.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "output/InfosDynamiques.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::optional<kc::platform::TDocumentXml> kCache = kc::platform::TDocumentXml::Charger(
      "<cache_infosdyn><InfosDynamiques><channel><style version=\"2\">p{}</style></channel></InfosDynamiques>"
      "<users><user login=\"\"><item_guid>g1</item_guid></user><user login=\"zz\"/></users></cache_infosdyn>");
  const std::string reponse(reinterpret_cast<const char*>(data), size);
  try {
    const kc::platform::TDocumentXml cache = kc::FusionnerReponseInfosDynamiques(reponse, kCache);
    kc::TFeuilleDeStyle style;
    kc::TInfosDynamiques::LireStyle(cache, style);
    const auto messages = kc::TInfosDynamiques::LireMessages(cache);
    kc::TInfosDynamiques::LireMenus(cache);
    const auto lus = kc::TInfosDynamiques::LireMessagesLus(cache, kc::TypeLoginChiffre());
    std::vector<std::string> affiches;
    kc::TInfosDynamiques::GetHTML(messages, kc::Cible(kc::CID_Professeur), {1, 2}, &lus, &affiches);
    cache.Enregistrer();
  } catch (const std::exception&) {
  }
  kc::TypeEnsCibleInfosDyn cibles;
  kc::ConvertStrToEnsCibleInfosDyn(reponse, cibles);
  kc::UrlInfosDynamiquesAdmise(reponse);
  return 0;
}
