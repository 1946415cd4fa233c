// The general HTTP exchange over libcurl against the loopback stub: the
// caller's header lines as they reach the wire (empty values included), and
// the whole-exchange deadline against an answer that trickles in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ClientHttp.h"
#include "tests/commun/ServeurHttpEssai.h"

namespace essai_platform_client_http {

using kc::essai::TServeurHttpEssai;
namespace platform = kc::platform;

TEST(ClientHttp, HeaderLinesReachTheWireEmptyValuesIncluded) {
  TServeurHttpEssai serveur;
  serveur.Definir("/e", TServeurHttpEssai::Reponse(200, "OK", "ok"));
  struct Cas {
    std::string Ligne, Nom, Valeur;
  };
  const std::vector<Cas> cas = {
      {"SOAPAction:", "SOAPAction", ""},
      {"X-Blancs:   ", "X-Blancs", ""},
      {"X-Guillemets: \"\"", "X-Guillemets", "\"\""},
      {"  X-Entoure: v  ", "X-Entoure", "v"},
      {"X-Plein: une valeur", "X-Plein", "une valeur"},
  };
  platform::TTransfertHttp t;
  t.Methode = "POST";
  t.Url = serveur.Url("/e");
  t.Corps = "<x/>";
  for (const Cas& c : cas) t.Entetes.push_back(c.Ligne);
  const platform::TResultatTransfertHttp r = platform::Transferer(t);
  ASSERT_EQ(r.Code, 0) << r.Detail;
  const std::vector<std::string> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  for (const Cas& c : cas) EXPECT_EQ(TServeurHttpEssai::ValeurEntete(requetes[0], c.Nom), c.Valeur) << c.Ligne;
}

TEST(ClientHttp, AnAnswerThatTricklesInStopsAtTheWholeDeadline) {
  TServeurHttpEssai serveur;
  // 200 bytes of body, a byte every 100 ms: each well within the inactivity
  // limit, twenty seconds in all.
  serveur.DefinirGoutteAGoutte("/goutte", TServeurHttpEssai::Reponse(200, "OK", std::string(200, 'x')),
                               std::chrono::milliseconds(100));
  platform::TTransfertHttp t;
  t.Url = serveur.Url("/goutte");
  t.DelaiInactiviteMs = 30000;
  t.DelaiTotalMs = 1000;
  const auto debut = std::chrono::steady_clock::now();
  const platform::TResultatTransfertHttp r = platform::Transferer(t);
  EXPECT_EQ(r.Code, 28) << r.Detail;  // timed out
  EXPECT_FALSE(r.Inactif);
  EXPECT_NE(r.Detail.find("timed out"), std::string::npos) << r.Detail;
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

}  // namespace essai_platform_client_http
