/*
 * Chooses and applies the conversions a SOAP message undergoes for the version named in its action
 * header. The header is split into an action and a version key, the key selects a filter from the
 * map, and ConvertirRequete and ConvertirReponse run that filter's converters. Filters combine
 * through operator*, which chains converters when both sides have one. The two 2014 variants must
 * be registered before AjouterFiltresVersionsAnterieures, which copies their filters to the older
 * keys.
 */
#include "webservice/CompatibiliteSvcW.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"
#include "webservice/DocumentWsdl.h"

namespace kc {

namespace {

// Applies B, then A to B's output.
class TConversionMessageSvcWComposee : public TImplemente<TObjetInterfacable, IConversionMessageSvcW> {
 public:
  TConversionMessageSvcWComposee(Intf<IConversionMessageSvcW> a, Intf<IConversionMessageSvcW> b)
      : FA(std::move(a)), FB(std::move(b)) {}
  std::string Convertir(std::string_view octets) override { return FA->Convertir(FB->Convertir(octets)); }

 private:
  Intf<IConversionMessageSvcW> FA, FB;
};

// `premiere` then `seconde`; one alone when the other is null.
Intf<IConversionMessageSvcW> Composer(const Intf<IConversionMessageSvcW>& premiere,
                                      const Intf<IConversionMessageSvcW>& seconde) {
  if (!premiere) return seconde;
  if (!seconde) return premiere;
  // The arguments are swapped because the composed class runs its second converter first.
  return NouvelleInterface<IConversionMessageSvcW, TConversionMessageSvcWComposee>(seconde, premiere);
}

// Drops bytes up to 0x20 at both ends, tabs and line ends included; the result still points into
// the caller's text.
std::string_view Ebarber(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

std::string TConversionMessageSvcWStr::Convertir(std::string_view octets) {
  std::string texte = FEncodage->DepuisOctets(octets);
  ConvertirChaine(texte);
  return FEncodage->VersOctets(texte);
}

bool PrefixeDEspace(std::string_view texte, std::string_view espace, std::string& prefixe) {
  // Both quotes belong to the pattern, so a namespace that merely starts with `espace` does not
  // match.
  const std::string motif = "=\"" + std::string(espace) + "\"";
  const size_t egal = texte.find(motif);
  if (egal == std::string_view::npos) return false;
  size_t i = egal;
  // Walks back from the equals sign: in xmlns:ns1="urn:X" it stops at the colon and yields "ns1".
  // A default declaration, xmlns="urn:X", meets the blank before any colon and gives false.
  while (i > 0) {
    const char c = texte[i - 1];
    if (c == ':') {
      prefixe = std::string(texte.substr(i, egal - i));
      return !prefixe.empty();
    }
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    --i;
  }
  return false;
}

TReductionTypesSimples::TReductionTypesSimples(std::string espaceService,
                                               std::vector<std::pair<std::string, std::string>> typesSimples)
    : TConversionMessageSvcWStr(TEncodage::UTF8()),
      FEspaceService(std::move(espaceService)),
      FTypesSimples(std::move(typesSimples)) {
  for (const auto& [type, base] : FTypesSimples) {
    FBases.emplace(type, base);  // the first pair of a type wins
    FLongueurMax = std::max(FLongueurMax, type.size());
  }
}

// The reduction rewrites the whole response text, yet never string data: the
// run time writes every quote and ">" of character data and attribute values
// as entities (soap::EchapperXml), so a value can hold neither the namespace
// declaration looked for (="...") nor a type name followed by ">" or a quote.
// Should that escaping ever change, this must move to the parsed response.
// One pass: at each "prefix:", the name up to the next ">" or quote is looked
// up among the simple types; an element name keeps the service prefix, a
// typed value's type takes the XML Schema prefix.
void TReductionTypesSimples::ConvertirChaine(std::string& texte) {
  static constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema";
  std::string service, xsd;
  if (!PrefixeDEspace(texte, FEspaceService, service)) return;
  if (!PrefixeDEspace(texte, kXsd, xsd)) {
    // Typed values will need an XML Schema prefix, so one is declared ahead of the first prefixed
    // declaration. This precedes the scan, whose offsets index the text as it then stands.
    xsd = "xsd";
    const size_t p = texte.find(" xmlns:");
    if (p != std::string::npos) texte.replace(p, 7, " xmlns:xsd=\"" + std::string(kXsd) + "\" xmlns:");
  }
  const std::string motif = service + ":";
  std::string sortie;
  size_t copie = 0;  // texte[copie..] is not in `sortie` yet
  for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) {
    const size_t debut = p + motif.size();
    // The delimiter tells the two uses apart. With prefix ns1 and the pair (TypeX, string),
    // <ns1:TypeX> becomes <ns1:string>, while "ns1:TypeX" in quotes becomes "xsd:string".
    const size_t fin = texte.find_first_of(">\"", debut);
    if (fin == std::string::npos) break;
    if (fin - debut > FLongueurMax) continue;
    const auto b = FBases.find(std::string_view(texte).substr(debut, fin - debut));
    if (b == FBases.end()) continue;
    if (sortie.empty()) sortie.reserve(texte.size() + texte.size() / 8);
    sortie.append(texte, copie, p - copie);
    sortie += texte[fin] == '>' ? service : xsd;
    sortie += ':';
    sortie += b->second;
    // The delimiter stays uncopied and goes out with the next stretch; setting p to fin - 1 makes
    // the next search start exactly on it.
    copie = fin;
    p = fin - 1;
  }
  if (copie == 0) return;
  sortie.append(texte, copie, std::string::npos);
  texte = std::move(sortie);
}

TypeFiltreMessagesSvcW FiltreDeVariante(bool soap11, bool sansTypeSimple, std::string_view espaceService,
                                        const std::vector<std::pair<std::string, std::string>>& typesSimples) {
  TypeFiltreMessagesSvcW filtre = soap11 ? FiltreSoap11() : FiltreNeutre();
  if (sansTypeSimple) {
    TypeFiltreMessagesSvcW reduction = FiltreNeutre();
    reduction.ConversionReponse = NouvelleInterface<IConversionMessageSvcW, TReductionTypesSimples>(
        std::string(espaceService), typesSimples);
    // The product also intersects the options, so a SOAP 1.1 variant without simple types keeps
    // only those the neutral filter has too.
    filtre = filtre * reduction;
  }
  return filtre;
}

void AjouterFiltresVersionsAnterieures(TCompatibiliteSvcW& compatibilite) {
  // Both variants are read before anything is added, so a missing one raises before any older key
  // is stored.
  const TypeFiltreMessagesSvcW rpcEncode = compatibilite.FiltrePourVersion("KcSvcW2014_RpcEncoded");
  const TypeFiltreMessagesSvcW sansTypeSimple = compatibilite.FiltrePourVersion("KcSvcW2014_SansTypeSimple");
  compatibilite.AjouterFiltre("KcSvcW2009", rpcEncode);
  for (const char* annee : {"2010", "2011", "2012", "2013"}) {
    const std::string version = std::string("KcSvcW") + annee;
    compatibilite.AjouterFiltre(version, FiltreNeutre());
    compatibilite.AjouterFiltre(version + "_RpcEncoded", rpcEncode);
    compatibilite.AjouterFiltre(version + "_SansTypeSimple", sansTypeSimple);
  }
}

TypeFiltreMessagesSvcW operator*(const TypeFiltreMessagesSvcW& g, const TypeFiltreMessagesSvcW& d) {
  TypeFiltreMessagesSvcW r;
  r.ConversionRequete = Composer(g.ConversionRequete, d.ConversionRequete);
  // The response order mirrors the request order, as with nested layers: the filter that touches
  // the request first touches the response last.
  r.ConversionReponse = Composer(d.ConversionReponse, g.ConversionReponse);
  r.OptionsConversion = g.OptionsConversion * d.OptionsConversion;
  return r;
}

std::string ConvertirRequete(const TypeFiltreMessagesSvcW& filtre, std::string octets) {
  return filtre.ConversionRequete ? filtre.ConversionRequete->Convertir(octets) : std::move(octets);
}

std::string ConvertirReponse(const TypeFiltreMessagesSvcW& filtre, std::string octets) {
  return filtre.ConversionReponse ? filtre.ConversionReponse->Convertir(octets) : std::move(octets);
}

TypeFiltreMessagesSvcW FiltreNeutre() { return TypeFiltreMessagesSvcW{nullptr, nullptr, kOptionsConversionNeutres}; }

TypeFiltreMessagesSvcW FiltreSoap11() {
  return TypeFiltreMessagesSvcW{
      nullptr, nullptr,
      TOptionsConversionSoap{TOptionConversionSoap::soTryAllSchema, TOptionConversionSoap::soUTF8InHeader}};
}

TypeActionSoapDecodee DecoderEnteteActionSoapTexte(std::string_view entete) {
  std::string texte(Ebarber(entete));
  if (texte.size() >= 2 && texte.front() == '"' && texte.back() == '"') {
    // Unquoted: a doubled quote inside stands for one.
    std::string r;
    // Inside the outer quotes, "a""b" gives a"b. The i + 2 bound keeps the closing quote from
    // being taken as the second of a pair.
    for (size_t i = 1; i + 1 < texte.size(); ++i) {
      r += texte[i];
      if (texte[i] == '"' && i + 2 < texte.size() && texte[i + 1] == '"') ++i;
    }
    texte = std::move(r);
  }
  TypeActionSoapDecodee d;
  const size_t premier = texte.find(':');
  const size_t second = premier == std::string::npos ? std::string::npos : texte.find(':', premier + 1);
  if (second == std::string::npos) {
    d.Action = std::move(texte);
    return d;
  }
  // For "urn:KcSvcW2012:IKcSvcWSalles#Op" the version is "KcSvcW2012" and the action
  // "urn:IKcSvcWSalles#Op": the second colon stays with the tail and joins the two halves.
  d.Version = texte.substr(premier + 1, second - premier - 1);
  d.Action = texte.substr(0, premier) + texte.substr(second);
  return d;
}

TypeFiltreMessagesSvcW TCompatibiliteSvcWKc::FiltrePourVersion(std::string_view version) const {
  // Answered without the map, so the current version works before any registration, and a filter
  // stored under these keys would not be consulted.
  if (version.empty() || version == "KcSvcW2014") return FiltreNeutre();
  auto i = FFiltres.find(version);
  if (i == FFiltres.end()) throw Exception(rs::CompatibiliteSvcW_RS_VersionInconnue());
  return i->second;
}

void TCompatibiliteSvcWKc::AjouterFiltre(std::string_view version, TypeFiltreMessagesSvcW filtre) {
  // On a duplicate key, emplace leaves the first filter in place.
  if (!FFiltres.emplace(std::string(version), std::move(filtre)).second)
    throw Exception("Filtre de version en double : " + std::string(version));
}

}  // namespace kc
