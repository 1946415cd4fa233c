#pragma once
// The versions of the service: the SOAP action a caller sends may carry a
// version segment ("urn:KcSvcW2012:IKcSvcWSalles#Op"); the endpoint splits it
// into the action it dispatches and the version key, and asks for the
// message filter of that key: the converter options and, when needed, a
// conversion of the request before dispatch and of the response after it.
// The current version ("KcSvcW2014", or none) takes the neutral filter.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/text/Chaines.h"
#include "webservice/RuntimeSoap.h"

namespace kc {

struct IConversionMessageSvcW : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1A64709B-FA01-4FD3-B8B9-2FCACC543E44}");
  virtual std::string Convertir(std::string_view octets) = 0;
};

struct TypeFiltreMessagesSvcW {
  Intf<IConversionMessageSvcW> ConversionRequete;  // null: the request as it is
  Intf<IConversionMessageSvcW> ConversionReponse;  // null: the response as it is
  TOptionsConversionSoap OptionsConversion;
};

// A conversion of the message as text: the bytes decoded with the encoding,
// converted in place, encoded again.
class TConversionMessageSvcWStr : public TImplemente<TObjetInterfacable, IConversionMessageSvcW> {
 public:
  explicit TConversionMessageSvcWStr(const TEncodage* encodage) : FEncodage(encodage) {}
  std::string Convertir(std::string_view octets) override;

 protected:
  virtual void ConvertirChaine(std::string& texte) = 0;

 private:
  const TEncodage* FEncodage;
};

// The response conversion of the document without simple types: in a
// response (UTF-8), the names of the service's simple types that follow the
// prefix of the service namespace become their XML Schema base, so typed
// values name the types that document declares. A text without the service
// namespace is left as it is.
class TReductionTypesSimples : public TConversionMessageSvcWStr {
 public:
  TReductionTypesSimples(std::string espaceService, std::vector<std::pair<std::string, std::string>> typesSimples);
  TReductionTypesSimples(const TReductionTypesSimples&) = delete;  // FBases views its own pairs
  TReductionTypesSimples& operator=(const TReductionTypesSimples&) = delete;

 protected:
  void ConvertirChaine(std::string& texte) override;

 private:
  std::string FEspaceService;
  std::vector<std::pair<std::string, std::string>> FTypesSimples;  // (simple type, base without prefix)
  // The bases by type name (views of FTypesSimples, which never changes),
  // and the longest name.
  std::unordered_map<std::string_view, std::string_view> FBases;
  size_t FLongueurMax = 0;
};

// The prefix bound to `espace` by the first `="espace"` of the text: the
// ASCII letters and digits between the colon before it and the equals sign;
// false when there is none or another character comes first.
bool PrefixeDEspace(std::string_view texte, std::string_view espace, std::string& prefixe);

// Request conversion of G then of D; response conversion of D then of G;
// the options both have.
TypeFiltreMessagesSvcW operator*(const TypeFiltreMessagesSvcW& g, const TypeFiltreMessagesSvcW& d);

std::string ConvertirRequete(const TypeFiltreMessagesSvcW& filtre, std::string octets);
std::string ConvertirReponse(const TypeFiltreMessagesSvcW& filtre, std::string octets);

// The filter of the current version, and that of SOAP 1.1 callers.
TypeFiltreMessagesSvcW FiltreNeutre();
TypeFiltreMessagesSvcW FiltreSoap11();

struct TypeActionSoapDecodee {
  std::string Action;
  std::string Version;  // empty when the action has none
};

// The text trimmed and unquoted; with two colons, the version is the text
// between them and the action the text before the first followed by the text
// from the second; otherwise the whole text is the action.
TypeActionSoapDecodee DecoderEnteteActionSoapTexte(std::string_view entete);

// The filter registered by a variant of the document: SOAP 1.1 options for a
// SOAP 1.1 binding; without simple types, the response reduced over their pairs.
TypeFiltreMessagesSvcW FiltreDeVariante(bool soap11, bool sansTypeSimple, std::string_view espaceService,
                                        const std::vector<std::pair<std::string, std::string>>& typesSimples);

class TCompatibiliteSvcW;
// The older versions, once the two variants of the current one have their
// filters ("KcSvcW2014_RpcEncoded", "KcSvcW2014_SansTypeSimple"): 2009 and
// every "_RpcEncoded" take the first; 2010 to 2013 the neutral filter; every
// "_SansTypeSimple" the second.
void AjouterFiltresVersionsAnterieures(TCompatibiliteSvcW& compatibilite);

class TCompatibiliteSvcW {
 public:
  virtual ~TCompatibiliteSvcW() = default;
  // The filter of a version key; an unknown key raises RS_VersionInconnue.
  virtual TypeFiltreMessagesSvcW FiltrePourVersion(std::string_view version) const = 0;
  // A key already stored raises.
  virtual void AjouterFiltre(std::string_view version, TypeFiltreMessagesSvcW filtre) = 0;
  virtual TypeActionSoapDecodee DecoderEnteteActionSoap(std::string_view entete) const {
    return DecoderEnteteActionSoapTexte(entete);
  }
};

class TCompatibiliteSvcWKc : public TCompatibiliteSvcW {
 public:
  TypeFiltreMessagesSvcW FiltrePourVersion(std::string_view version) const override;
  void AjouterFiltre(std::string_view version, TypeFiltreMessagesSvcW filtre) override;

 private:
  std::map<std::string, TypeFiltreMessagesSvcW, std::less<>> FFiltres;
};

}  // namespace kc
