// The service identity of a server instance: identifier, command line and
// title, and the names the command line cannot carry.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/ParametresServiceNT.h"
#include "core/base/Exception.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_parametres_service_nt {

using namespace kc;

namespace {

class TParametresEssai : public TParametresServicesNTMultiServeur {
 public:
  using TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur;
  std::string Libelle = "Serveur 1 - Planning";
  std::string LibelleServeur() override { return Libelle; }
};

Intf<IInformationApplication> Version(TypeVersion v) {
  return NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb, std::move(v));
}

// The expected CRC part, computed by Python's zlib (the test fails without python3).
std::string CrcPython(const std::string& nom) {
  const std::string commande =
      "/usr/bin/python3 -c \"import sys,zlib;"
      "print(format(zlib.crc32(sys.argv[1].encode('utf-16-le'), 0xFFFFFFFF) ^ 0xFFFFFFFF, 'X'))\" '" + nom + "'";
  FILE* f = popen(commande.c_str(), "r");
  if (!f) return "python3 introuvable";
  char ligne[64] = {};
  std::string r = fgets(ligne, sizeof ligne, f) ? ligne : "";
  if (pclose(f) != 0) return "python3 en échec";
  while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
  return r;
}

}  // namespace

TEST(ParametresServiceNT, IdentifierCommandLineAndTitle) {
  for (const std::string guid : {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "{11111111-2222-3333-4444-555555555555}",
                                 "Planning été"}) {
    SCOPED_TRACE(guid);
    auto p = NouvelleInterface<IParametresServicesNT, TParametresEssai>(
        Version({12, 0, 3, 1}), guid, "SVCWEBKC", "Service Web KC", "Description", "", "/opt/ServiceWeb",
        std::vector<std::string>{"HTTP"});
    EXPECT_EQ(p->Identifiant(), "SVCWEBKC120" + CrcPython(guid) + "Service");
    EXPECT_EQ(p->LigneDeCommande(), " -Serveur \"" + guid + "\"");
    EXPECT_EQ(p->Titre(), "Service Web KC120 Serveur 1 - Planning");
    EXPECT_EQ(p->Executable(), "/opt/ServiceWeb");
    EXPECT_EQ(p->Dependances(), std::vector<std::string>{"HTTP"});
  }
}

TEST(ParametresServiceNT, VersionDigitsAndTheLabelOfEachCall) {
  auto p = NouvelleInterface<IParametresServicesNT, TParametresEssai>(Version({10, 3}), "S", "P", "T", "", "", "",
                                                                     std::vector<std::string>{});
  EXPECT_EQ(p->Identifiant().substr(0, 4), "P103");
  static_cast<TParametresEssai*>(p.get())->Libelle = "autre";
  EXPECT_EQ(p->Titre(), "T103 autre");
  // Two names, two identifiers; one name, always one.
  EXPECT_NE(IdentifiantServiceServeur("P", {10, 3}, "A"), IdentifiantServiceServeur("P", {10, 3}, "B"));
  EXPECT_EQ(IdentifiantServiceServeur("P", {10, 3}, "A"), IdentifiantServiceServeur("P", {10, 3}, "A"));
}

// A double quote would add switches to the service's command line.
TEST(ParametresServiceNT, NamesTheCommandLineCannotCarryAreRefused) {
  for (const std::string& nom : {std::string("a\" -svc \"b"), std::string("a\\b"), std::string("a\nb"),
                                std::string("a\tb"), std::string("a\x7f")}) {
    EXPECT_THROW((TParametresEssai(Version({12, 0}), nom, "P", "T", "", "", "", {})), Exception) << nom;
  }
  EXPECT_NO_THROW((TParametresEssai(Version({12, 0}), "Serveur d'été (2)", "P", "T", "", "", "", {})));
}

}  // namespace essai_app_parametres_service_nt
