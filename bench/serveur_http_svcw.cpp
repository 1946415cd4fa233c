// The SOAP endpoint on loopback, keep-alive, one client of 200 requests:
// HeureMinuteEnKcSvcWDuree posted with Basic credentials (authentication,
// action, dispatch, operation, response), and GET of the full WSDL (1618
// operations); each beside the anchor, a bare Beast responder giving the same
// bytes. Both sides must give the same body as our endpoint gave before the
// measure. Then the response conversion of the variant without simple types
// over an answer of 10,000 room keys, beside a plain anchor doing the same
// rewriting with a scan of the answer's tags: both must give the expected
// text.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/BancSvcW.h"
#include "bench/Ratios.h"
#include "webservice/DocumentWsdl.h"

namespace {
namespace banc_serveur_http_svcw {

using namespace kc::banc;
using namespace std::chrono_literals;

const std::string kCorpsHeureMinute =
    "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
    "<k:HeureMinuteEnKcSvcWDuree xmlns:k=\"urn:kaleidochrone:kcsvcw\"><AHeure>1</AHeure><AMinute>30</AMinute>"
    "</k:HeureMinuteEnKcSvcWDuree></e:Body></e:Envelope>";

const std::string kPost = std::string("POST /kc/Admin HTTP/1.1\r\nHost: banc\r\n") + kAutorisationBanc +
                          "Content-Type: application/soap+xml; charset=utf-8; "
                          "action=\"urn:KcSvcW2014:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree\"\r\nContent-Length: " +
                          std::to_string(kCorpsHeureMinute.size()) + "\r\n\r\n" + kCorpsHeureMinute;
const std::string kGet = "GET /kc/wsdl HTTP/1.1\r\nHost: banc\r\n\r\n";

// Our endpoint, listening, for the whole program; the bodies it gives.
struct TBanc {
  TBanc() : CorpsPost(Serveur.Corps(kPost)), CorpsGet(Serveur.Corps(kGet)) {}
  TServeurSvcWBanc Serveur;
  std::string CorpsPost, CorpsGet;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

// The body of the last answer, against the one our endpoint gave first.
void Mesurer(benchmark::State& etat, uint16_t port, const std::string& requete, bool tourner, const char* cle,
             const std::string& attendu) {
  kc::bench::VerifierResultat(etat, cle, attendu);
  kc::bench::VerifierResultat(etat, cle, MesurerClients(etat, port, requete, 1, tourner).front());
}

void SvcW_Post(benchmark::State& etat) { Mesurer(etat, Banc().Serveur.Port(), kPost, true, "post", Banc().CorpsPost); }
void SvcW_GetWsdl(benchmark::State& etat) {
  Mesurer(etat, Banc().Serveur.Port(), kGet, true, "wsdl", Banc().CorpsGet);
}
void Ancre_Post(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsPost, "application/soap+xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kPost, false, "post", Banc().CorpsPost);
}
void Ancre_GetWsdl(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsGet, "text/xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kGet, false, "wsdl", Banc().CorpsGet);
}

// An answer of 10,000 room keys as the run time writes it, its items named
// `element`; with `xsd`, the XML Schema prefix declared as the reduction does.
std::string ReponseCles(std::string_view element, bool xsd) {
  std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope ";
  if (xsd) r += "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" ";
  r += "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><NS1:ToutesLesSallesResponse "
       "xmlns:NS1=\"urn:kaleidochrone:kcsvcw\"><return>";
  for (int i = 1; i <= 10000; ++i)
    r += "<NS1:" + std::string(element) + ">" + std::to_string(i) + "</NS1:" + std::string(element) + ">";
  return r + "</return></NS1:ToutesLesSallesResponse></env:Body></env:Envelope>";
}

// The keys of an answer, in order: the numbers between ">" and "<".
std::vector<uint32_t> ClesDe(const std::string& texte) {
  std::vector<uint32_t> cles;
  for (size_t i = texte.find("<return>"); i != std::string::npos && i < texte.size(); ++i)
    if (texte[i] == '>' && i + 1 < texte.size() && texte[i + 1] >= '0' && texte[i + 1] <= '9')
      cles.push_back(static_cast<uint32_t>(std::stoul(texte.substr(i + 1, 12))));
  return cles;
}

// What both sides of the conversion are given: the answer, and the text the
// variant's callers must receive.
const std::string& ReponseAConvertir() {
  static const std::string r = ReponseCles("TKcSvcWCleSalle", false);
  return r;
}
const std::string& ReponseAttendue() {
  static const std::string r = ReponseCles("unsignedInt", true);
  return r;
}

void VerifierConversion(benchmark::State& etat, const std::string& sortie) {
  if (sortie != ReponseAttendue() || ClesDe(sortie).size() != 10000) etat.SkipWithError("réponse convertie inattendue");
  kc::bench::VerifierResultat(etat, "conversion", sortie);
}

void SvcW_ConversionSansTypeSimple(benchmark::State& etat) {
  const kc::TypeFiltreMessagesSvcW filtre =
      Banc().Serveur.Serveur().Compatibilite().FiltrePourVersion("KcSvcW2014_SansTypeSimple");
  if (!filtre.ConversionReponse) return etat.SkipWithError("variante sans conversion de réponse");
  std::string sortie;
  for (auto _ : etat) {
    // What ConvertirReponse calls, without copying the answer into it.
    sortie = filtre.ConversionReponse->Convertir(ReponseAConvertir());
    benchmark::DoNotOptimize(sortie.data());
  }
  VerifierConversion(etat, sortie);
}

// The anchor's rewriting: the simple types of the service with their XML
// Schema base (from the same document as the endpoint's filter), the service
// namespace and the XML Schema's.
struct TReductionAncre {
  TReductionAncre() {
    const kc::TDocumentWsdl& natif = Banc().Serveur.Serveur().DocumentNatif();
    std::vector<std::pair<std::string, std::string>> types;
    kc::CreerWsdlPersonnalise(natif, "KcSvcW2014_SansTypeSimple",
                              kc::TypeOptionsGenerationWsdl{kc::TypeOptionGenerationWsdl::gwSansTypeSimple}, &types);
    for (auto& [type, base] : types) Bases.emplace(std::move(type), std::move(base));
    Espace = kc::EspaceCibleWsdl(natif.WsdlComplet());
  }
  std::unordered_map<std::string, std::string> Bases;
  std::string Espace;
  static constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema";
};

// The prefix that an `xmlns:P="espace"` of one of the text's tags binds
// (empty when none does).
std::string PrefixeDeclare(std::string_view texte, std::string_view espace) {
  for (size_t p = texte.find("xmlns:"); p != std::string_view::npos; p = texte.find("xmlns:", p + 6)) {
    const size_t egal = texte.find('=', p);
    if (egal == std::string_view::npos) break;
    if (texte.substr(egal + 1, espace.size() + 2) == "\"" + std::string(espace) + "\"")
      return std::string(texte.substr(p + 6, egal - p - 6));
  }
  return {};
}

// Tag by tag: a name of the service prefix whose local part is a simple type
// takes its base under the same prefix; an attribute value naming such a type
// takes the base under the XML Schema prefix, declared on the root element
// when the answer has none. Character data is copied as it stands.
std::string ReduireAncre(const TReductionAncre& r, const std::string& texte) {
  const std::string service = PrefixeDeclare(texte, r.Espace);
  if (service.empty()) return texte;
  std::string xsd = PrefixeDeclare(texte, TReductionAncre::kXsd);
  const bool declarer = xsd.empty();
  if (declarer) xsd = "xsd";
  std::string sortie;
  sortie.reserve(texte.size() + texte.size() / 8);
  std::string local;
  auto base = [&](std::string_view nom) -> const std::string* {
    if (nom.size() <= service.size() || nom.compare(0, service.size(), service) != 0 || nom[service.size()] != ':')
      return nullptr;
    local.assign(nom.substr(service.size() + 1));
    const auto b = r.Bases.find(local);
    return b == r.Bases.end() ? nullptr : &b->second;
  };
  // A name, or its simple type's base under `prefixe`.
  auto ecrire = [&](std::string_view nom, const std::string& prefixe) {
    if (const std::string* b = base(nom)) {
      sortie += prefixe;
      sortie += ':';
      sortie += *b;
    } else {
      sortie.append(nom);
    }
  };
  bool racine = true;
  size_t i = 0;
  while (i < texte.size()) {
    const size_t lt = texte.find('<', i);
    if (lt == std::string::npos) {
      sortie.append(texte, i, std::string::npos);
      break;
    }
    sortie.append(texte, i, lt - i);
    const size_t gt = texte.find('>', lt);
    if (gt == std::string::npos) {
      sortie.append(texte, lt, std::string::npos);
      break;
    }
    const std::string_view balise = std::string_view(texte).substr(lt, gt + 1 - lt);
    if (balise.size() < 2 || balise[1] == '?' || balise[1] == '!') {
      sortie.append(balise);
      i = gt + 1;
      continue;
    }
    // "<" or "</", the name, then the attributes up to ">" or "/>".
    size_t k = balise[1] == '/' ? 2 : 1;
    sortie.append(balise.substr(0, k));
    size_t fin = k;
    while (fin < balise.size() && balise[fin] != ' ' && balise[fin] != '>' && balise[fin] != '/') ++fin;
    const std::string_view nom = balise.substr(k, fin - k);
    ecrire(nom, service);
    if (racine && k == 1) {
      if (declarer) sortie += " xmlns:xsd=\"" + std::string(TReductionAncre::kXsd) + "\"";
      racine = false;
    }
    for (k = fin; k < balise.size();) {
      const size_t guillemet = balise.find('"', k);
      const size_t ferme = guillemet == std::string_view::npos ? guillemet : balise.find('"', guillemet + 1);
      if (ferme == std::string_view::npos) {
        sortie.append(balise.substr(k));
        break;
      }
      sortie.append(balise.substr(k, guillemet + 1 - k));
      ecrire(balise.substr(guillemet + 1, ferme - guillemet - 1), xsd);
      sortie += '"';
      k = ferme + 1;
    }
    i = gt + 1;
  }
  return sortie;
}

void Ancre_ConversionSansTypeSimple(benchmark::State& etat) {
  static const TReductionAncre reduction;  // made outside the measure
  std::string sortie;
  for (auto _ : etat) {
    sortie = ReduireAncre(reduction, ReponseAConvertir());
    benchmark::DoNotOptimize(sortie.data());
  }
  VerifierConversion(etat, sortie);
}

BENCHMARK(SvcW_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_ConversionSansTypeSimple)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Ancre_ConversionSansTypeSimple)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace banc_serveur_http_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"SvcW_Post/real_time", "Ancre_Post/real_time"},
                     {"SvcW_GetWsdl/real_time", "Ancre_GetWsdl/real_time"},
                     {"SvcW_ConversionSansTypeSimple/real_time", "Ancre_ConversionSansTypeSimple/real_time"}})
