// The general HTTP exchange over libcurl against the loopback stub: the
// caller's header lines as they reach the wire (empty values included).
#include <gtest/gtest.h>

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

}  // namespace essai_platform_client_http
