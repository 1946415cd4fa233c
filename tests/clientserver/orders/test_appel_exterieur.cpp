#include <gtest/gtest.h>

#include <thread>

#include "clientserver/orders/AppelExterieur.h"
#include "tests/clientserver/orders/ProxiesEssai.h"

namespace essai_appel_exterieur {

using namespace kc;
using namespace kc::essai_proxies;

const TGUID kAucune{};

std::string Entier(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
std::string Chaine(const std::string& t) { return Entier(static_cast<int32_t>(t.size())) + t; }

TEST(AppelExterieur, MarkIsUsedUpByTheFirstAskOfItsOperation) {
  EXPECT_FALSE(AppelExterieur(kAucune, "ModifierNom"));
  {
    TGardeAppelExterieur garde("ModifierNom");
    EXPECT_FALSE(AppelExterieur(kAucune, "Calculer"));     // another operation
    EXPECT_FALSE(AppelExterieur(kAucune, "modifiernom"));  // names compare exactly
    EXPECT_TRUE(AppelExterieur(kAucune, "ModifierNom"));
    EXPECT_FALSE(AppelExterieur(kAucune, "ModifierNom"));  // used up
  }
  EXPECT_FALSE(AppelExterieur(kAucune, "ModifierNom"));
}

TEST(AppelExterieur, MarkIsKeyedByInterfaceAndOperation) {
  const TGUID a = TGUID::Parse("{11111111-0000-0000-0000-000000000001}");
  const TGUID b = TGUID::Parse("{11111111-0000-0000-0000-000000000002}");
  {
    TGardeAppelExterieur garde(a, "Supprimer");
    EXPECT_FALSE(AppelExterieur(b, "Supprimer"));  // same name, other interface
    EXPECT_FALSE(AppelExterieur(a, "Creer"));
    EXPECT_TRUE(AppelExterieur(a, "Supprimer"));
    EXPECT_FALSE(AppelExterieur(a, "Supprimer"));
  }
  {
    // Without an interface, the name alone: the first to ask has it.
    TGardeAppelExterieur garde("Supprimer");
    EXPECT_TRUE(AppelExterieur(b, "Supprimer"));
    EXPECT_FALSE(AppelExterieur(a, "Supprimer"));
  }
}

TEST(AppelExterieur, NestedMarksGiveThePreviousOneBack) {
  TGardeAppelExterieur a("A");
  {
    std::string nom = "B";
    TGardeAppelExterieur b(nom);
    nom = "changé";  // the guard keeps its own copy of the name
    EXPECT_FALSE(AppelExterieur(kAucune, "A"));
    EXPECT_TRUE(AppelExterieur(kAucune, "B"));
  }
  EXPECT_TRUE(AppelExterieur(kAucune, "A"));
  {
    TGardeAppelExterieur b("B");
  }
  // A used-up mark stays used up after an inner guard ends.
  EXPECT_FALSE(AppelExterieur(kAucune, "A"));
}

TEST(AppelExterieur, MarkBelongsToItsThread) {
  TGardeAppelExterieur garde("ModifierNom");
  bool ailleurs = true;
  std::thread t([&] { ailleurs = AppelExterieur(kAucune, "ModifierNom"); });
  t.join();
  EXPECT_FALSE(ailleurs);
  EXPECT_TRUE(AppelExterieur(kAucune, "ModifierNom"));
}

// Records what each entry of ModifierNom is told; a positive number calls the
// operation again from inside, and Calculer, for the number below.
class TServiceObservateur : public TServiceCalculEssai {
 public:
  using TServiceCalculEssai::TServiceCalculEssai;
  void ModifierNom(uint32_t ANumero, const std::string& ANom) override {
    FEntrees.push_back(AppelExterieur("ModifierNom"));
    if (ANumero > 0) {
      std::string t;
      int32_t n = 0;
      Calculer(0, "", t, n);
      ModifierNom(ANumero - 1, ANom);
    }
  }
  int32_t Calculer(int32_t A, const std::string& S, std::string& T, int32_t& N) override {
    FCalculExterieur.push_back(AppelExterieur("Calculer"));
    return TServiceCalculEssai::Calculer(A, S, T, N);
  }
  std::vector<bool> FEntrees, FCalculExterieur;
};

TEST(AppelExterieur, ServedCallMarksOnlyItsOperationsFirstEntry) {
  Initialiser();
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceObservateur>(&liste);
  // Index 7: ModifierNom.
  liste.InvoquerViaProxy(IServiceCalculEssai::IID, 7, nullptr, Entier(2) + Chaine("x"), "");
  EXPECT_EQ(service->FEntrees, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(service->FCalculExterieur, (std::vector<bool>{false, false}));
  // The mark ends with the call: a direct call is an inside call.
  service->FEntrees.clear();
  service->ModifierNom(0, "y");
  EXPECT_EQ(service->FEntrees, (std::vector<bool>{false}));
  // A served call that raises leaves no mark behind.
  EXPECT_THROW(liste.InvoquerViaProxy(IServiceCalculEssai::IID, 5, nullptr, Chaine("motif"), ""), Exception);
  EXPECT_FALSE(AppelExterieur(IServiceCalculEssai::IID, "Refuser"));
}

}  // namespace essai_appel_exterieur
