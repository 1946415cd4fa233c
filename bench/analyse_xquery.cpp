// The query parser on a generated query of about 1 MB: a prolog of 500
// function declarations, then a FLWOR expression whose return clause is a
// direct element constructor holding 20,000 child elements, each with an
// enclosed path expression. The anchor is libxml2 (xmlReadMemory) parsing an
// XML document generated once from our parse tree, one element per node
// holding the node's text: both read text character by character and build
// one tree node per construct, so the ratio weighs our word model,
// backtracking and locale comparisons against a mature C parser. The check:
// our tree's node count equals libxml2's element count, and the query
// recorded no error.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "bench/Ratios.h"
#include "core/stream/Stream.h"
#include "webservice/xquery/ParserXQuery.h"

namespace {
namespace banc_analyse_xquery {

constexpr int kFonctions = 500;
constexpr int kEnfants = 20000;

std::string Requete() {
  std::string r = "xquery version \"1.0\";\n";
  for (int i = 0; i < kFonctions; ++i) {
    const std::string n = std::to_string(i);
    r += "declare function local:f" + n + "($p" + n + " as xs:integer) as xs:double {$p" + n + " + 1};\n";
  }
  // The direct constructor and its contents are one word: a blank would end it.
  r += "for $m in Matieres\nreturn <matiere>";
  for (int i = 0; i < kEnfants; ++i) {
    const std::string n = std::to_string(100000 + i);
    r += "<champ" + n + ">{$m/LibelleMatiereLong}</champ" + n + ">";
  }
  r += "</matiere>\n";
  return r;
}

// The parser reading the query from memory, as Analyse reads a file.
class TParserBanc : public kc::TParserXQuery {
 public:
  TParserBanc() : kc::TParserXQuery(true) {}
  void AnalyserTexte(const std::string& aTexte) {
    kc::TMemoryStream vide;
    SetFichier("requete.xq", &vide);
    GetBuffer()->SetTailleMax(int64_t{64} << 20);
    kc::TMemoryStream flux(aTexte.data(), static_cast<int64_t>(aTexte.size()));
    SetFichier("requete.xq", &flux);
    AllerAuDebut();
    LireModule(1);
  }
};

int64_t CompterNoeuds(const kc::Intf<kc::IElementParserXQuery>& n) {
  int64_t total = 1;
  for (int32_t i = 0; i < n->NombreFils(); ++i) total += CompterNoeuds(n->GetFils(i));
  return total;
}

void AjouterEchappe(std::string& xml, const std::string& texte) {
  for (char c : texte) {
    if (c == '&')
      xml += "&amp;";
    else if (c == '<')
      xml += "&lt;";
    else if (c == '>')
      xml += "&gt;";
    else
      xml += c;
  }
}

// One element per node, named after its production, holding its text.
void EcrireXml(std::string& xml, const kc::Intf<kc::IElementParserXQuery>& n) {
  const std::string nom = n->GetNom();
  xml += '<';
  xml += nom;
  xml += '>';
  AjouterEchappe(xml, n->GetTexte());
  for (int32_t i = 0; i < n->NombreFils(); ++i) EcrireXml(xml, n->GetFils(i));
  xml += "</";
  xml += nom;
  xml += '>';
}

int64_t CompterElements(xmlNodePtr n) {
  int64_t total = 0;
  for (; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) total += 1 + CompterElements(n->children);
  return total;
}

const std::string& RequeteBanc() {
  static const std::string requete = Requete();
  return requete;
}

// The anchor's document, made from one analysis of the query.
const std::string& DocumentAncre() {
  static const std::string xml = [] {
    TParserBanc p;
    p.AnalyserTexte(RequeteBanc());
    std::string r;
    if (p.FArbreRequete) EcrireXml(r, p.FArbreRequete);
    return r;
  }();
  return xml;
}

void BM_AnalyseXQuery(benchmark::State& state) {
  const std::string& requete = RequeteBanc();
  int64_t noeuds = 0;
  bool erreur = false;
  for (auto _ : state) {
    TParserBanc p;
    p.AnalyserTexte(requete);
    benchmark::DoNotOptimize(p.FArbreRequete.get());
    state.PauseTiming();
    noeuds = p.FArbreRequete ? CompterNoeuds(p.FArbreRequete) : 0;
    erreur = p.FErreur;
    state.ResumeTiming();
  }
  if (erreur) state.SkipWithError("la requête a enregistré une erreur");
  state.counters["octets"] = static_cast<double>(requete.size());
  state.counters["noeuds"] = static_cast<double>(noeuds);
  kc::bench::VerifierResultat(state, "noeuds", noeuds);
}
BENCHMARK(BM_AnalyseXQuery)->Unit(benchmark::kMillisecond);

void BM_AncreLibxml2XQuery(benchmark::State& state) {
  const std::string& xml = DocumentAncre();
  int64_t elements = 0;
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "arbre.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    elements = doc ? CompterElements(xmlDocGetRootElement(doc)) : 0;
    state.ResumeTiming();
    // Freed within the measure, as our tree is.
    xmlFreeDoc(doc);
  }
  state.counters["octets"] = static_cast<double>(xml.size());
  kc::bench::VerifierResultat(state, "noeuds", elements);
}
BENCHMARK(BM_AncreLibxml2XQuery)->Unit(benchmark::kMillisecond);

}  // namespace banc_analyse_xquery
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AnalyseXQuery", "BM_AncreLibxml2XQuery"}})
