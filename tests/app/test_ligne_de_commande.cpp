#include <gtest/gtest.h>

#include <optional>

#include "app/LigneDeCommande.h"
#include "app/ServiceNTNorvel.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_ligne_de_commande {

using namespace kc;

namespace {

struct Cas {
  std::vector<std::string> parametres;  // after the program path
  std::string commutateur;
  bool present;
  std::optional<std::string> valeur;  // expected value when present
};

class LigneDeCommande : public ::testing::Test {
 protected:
  void TearDown() override { TLigneDeCommande::DefinirParametres({"ServiceWeb"}); }
  static void Definir(std::vector<std::string> p) {
    p.insert(p.begin(), "/opt/kc/ServiceWeb");
    TLigneDeCommande::DefinirParametres(std::move(p));
  }
};

}  // namespace

TEST_F(LigneDeCommande, SwitchesAndValues) {
  const Cas cas[] = {
      {{"a", "-maj"}, "maj", true, ""},              // nothing follows: empty value
      {{"/svc"}, "svc", true, ""},                   // "/" is the same as "-"
      {{"-svc"}, "svc", true, ""},
      {{"-SVC"}, "svc", false, std::nullopt},        // letter case counts
      {{"-MAJ"}, "maj", false, std::nullopt},
      {{"-Maj"}, "maj", false, std::nullopt},
      {{"--", "-maj"}, "maj", false, std::nullopt},  // after "--": not counted
      {{"-Serveur", "P1", "-Serveur", "P2"}, "Serveur", true, "P1"},
      {{"-Serveur"}, "Serveur", true, ""},           // last parameter
      {{"-Serveur", "--", "P"}, "Serveur", true, ""},  // the value beyond "--" is not seen
      {{"/Plannings", "X"}, "Plannings", true, "X"},
      {{"-svcx"}, "svc", false, std::nullopt},
      {{"svc"}, "svc", false, std::nullopt},         // no switch mark
      {{"--svc"}, "svc", false, std::nullopt},
      {{"x", "-testmaj", "v"}, "testmaj", true, "v"},
  };
  for (const Cas& c : cas) {
    Definir(c.parametres);
    std::string valeur = "intact";
    SCOPED_TRACE(c.parametres.empty() ? "" : c.parametres[0] + " ... " + c.commutateur);
    EXPECT_EQ(TLigneDeCommande::ParametrePresent(c.commutateur), c.present);
    EXPECT_EQ(TLigneDeCommande::ValeurParam(c.commutateur, valeur), c.present);
    EXPECT_EQ(valeur, c.valeur.value_or("intact"));
  }
}

// The service switch "svc" counts with a dash or a slash in any case (the
// other switches keep their exact letters, above).
TEST_F(LigneDeCommande, TheServiceSwitchInAnyCase) {
  const std::pair<std::vector<std::string>, bool> cas[] = {
      {{"-svc"}, true},  {{"/svc"}, true},          {{"-SVC"}, true},  {{"/Svc"}, true},
      {{"-sVc"}, true},  {{"-Serveur", "P", "/SVC"}, true},             {{"svc"}, false},
      {{"--svc"}, false}, {{"-svcx"}, false},       {{"-SVCX"}, false}, {{"--", "-SVC"}, false},
      {{}, false},
  };
  for (const auto& [parametres, present] : cas) {
    Definir(parametres);
    SCOPED_TRACE(parametres.empty() ? std::string("(rien)") : parametres.back());
    EXPECT_EQ(TLigneDeCommande::ParametrePresentSansCasse("svc"), present);
    EXPECT_EQ(TLigneDeCommande::ParametrePresentSansCasse("SVC"), present);
    EXPECT_EQ(TSingletonServiceNTNorvel::EstLance(), present);
  }
}

TEST_F(LigneDeCommande, CountStopsAtDoubleDash) {
  Definir({"--", "-maj"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  EXPECT_EQ(TLigneDeCommande::ParamStr(1), "");
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), "/opt/kc/ServiceWeb");
  Definir({"a", "b", "--", "c"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 2);
  EXPECT_EQ(TLigneDeCommande::ParamStr(2), "b");
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), "");
  EXPECT_EQ(TLigneDeCommande::ParametresBruts().size(), 5u);
}

}  // namespace essai_app_ligne_de_commande
