#include "webservice/CompatibiliteSvcW.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"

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
  return NouvelleInterface<IConversionMessageSvcW, TConversionMessageSvcWComposee>(seconde, premiere);
}

std::string_view Ebarber(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

TypeFiltreMessagesSvcW operator*(const TypeFiltreMessagesSvcW& g, const TypeFiltreMessagesSvcW& d) {
  TypeFiltreMessagesSvcW r;
  r.ConversionRequete = Composer(g.ConversionRequete, d.ConversionRequete);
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
  d.Version = texte.substr(premier + 1, second - premier - 1);
  d.Action = texte.substr(0, premier) + texte.substr(second);
  return d;
}

TypeFiltreMessagesSvcW TCompatibiliteSvcWKc::FiltrePourVersion(std::string_view version) const {
  if (version.empty() || version == "KcSvcW2014") return FiltreNeutre();
  auto i = FFiltres.find(version);
  if (i == FFiltres.end()) throw Exception(rs::CompatibiliteSvcW_RS_VersionInconnue());
  return i->second;
}

void TCompatibiliteSvcWKc::AjouterFiltre(std::string_view version, TypeFiltreMessagesSvcW filtre) {
  if (!FFiltres.emplace(std::string(version), std::move(filtre)).second)
    throw Exception("Filtre de version en double : " + std::string(version));
}

}  // namespace kc
