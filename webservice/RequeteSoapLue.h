#pragma once
// A SOAP request's body read ahead of its dispatch: a request thread reads it
// before it takes its share of the base (TServeurHttp::PreparerHorsPartage),
// so that the share covers the dispatch only.

#include <string_view>

#include "platform/ArbreXml.h"
#include "webservice/RuntimeSoap.h"

namespace kc {

// The flat tree, when the flat reading took the text and it holds no
// reference; otherwise the dispatch reads the text as a tree.
struct TRequeteSoapLue {
  bool Compacte = false;
  platform::TArbreXmlCompact Arbre;
};

// Reads `requete` as DispatcherSoap first does, within `limites`; a text the
// reading refuses leaves Compacte false (the dispatch reports it).
TRequeteSoapLue LireRequeteSoap(std::string_view requete, const TLimitesSoap& limites);

// DispatcherSoap for a `requete` that `lue` is LireRequeteSoap's reading of,
// within these `limites`: the text is not read again, and `lue` stays as it
// was (a request put off runs again from it).
TReponseSoap DispatcherSoap(std::string_view action, std::string_view requete, TOptionsConversionSoap options,
                            const TLimitesSoap& limites, const TRequeteSoapLue& lue,
                            std::optional<bool> soap12Annonce = std::nullopt);

}  // namespace kc
