// The default benefits in kind of a base read from a file ("Transport",
// "Tickets restaurant", "Hébergement"), made through the real benefits
// service over the network tables of the file's version: each only when the
// table lacks it, so a file without the benefits' section gets all three, a
// section holding "Transport" the two others, one holding all three nothing,
// and what the file held keeps its ident.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Stages.h"
#include "netbase/tables/NetTableKC_Stage.h"
#include "services/ServicesListesReference.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace kc::essai_avantages_initiaux {

using essai_tables::LireSection;
using essai_tables::Messages;
using essai_tables::SectionDe;
using essai_tables::TBaseTablesKCNue;
using V = std::vector<std::string>;

// A base of the file's version whose list of services holds the real
// benefits service alone.
struct TBaseAvantages {
  explicit TBaseAvantages(const TypeVersion& version) : Base(version) {
    static const bool fait = (InitialiserUnitesClientServeur(), true);
    (void)fait;
    Gardes.emplace_back(Nouveau<TServiceAvantageEnNature>(&Liste, Base.Net.get(), Base.Xi.get())->AsIInterface());
    Base.Xi->SetListeProxies(&Liste);
  }
  ~TBaseAvantages() {
    Base.Xi->SetListeProxies(nullptr);
    Liste.Vider();
    Gardes.clear();
  }
  // The labels, in number order, with the ident of each.
  std::vector<std::pair<std::string, uint32_t>> Avantages() {
    std::vector<std::pair<std::string, uint32_t>> v;
    TXiAvantageEnNature* t = Base.Xi->XiAvantageEnNature();
    for (uint32_t n : t->Numeros()) v.emplace_back(t->Donnees(n)->Libelle, t->IdentDeNumero(n));
    return v;
  }
  V Libelles() {
    V v;
    for (const auto& [libelle, ident] : Avantages()) v.push_back(libelle);
    return v;
  }

  TBaseTablesKCNue Base;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
};

TEST(AvantagesInitiaux, SeulsLesAvantagesManquantsSontCreesParLeService) {
  struct Cas {
    TypeVersion version;
    V section;  // the benefits the file holds (none: no section)
    V attendus;
  };
  const Cas cas[] = {
      {TypeVersion{10, 0, 0, 0}, {}, {"Transport", "Tickets restaurant", "Hébergement"}},
      {TypeVersion{11, 0, 0, 0}, {"Transport"}, {"Transport", "Tickets restaurant", "Hébergement"}},
      {TypeVersion{11, 0, 0, 0}, {"Hébergement", "Vélo"}, {"Hébergement", "Vélo", "Transport", "Tickets restaurant"}},
      {TypeVersion{11, 0, 0, 0},
       {"Tickets restaurant", "Hébergement", "Transport"},
       {"Tickets restaurant", "Hébergement", "Transport"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version.EnChaine() + " " + std::to_string(c.section.size()));
    TBaseAvantages b(c.version);
    TNetXi* table = b.Base.Instancier("AVANTAGEENNATURE");
    const bool avecSection = c.version >= TypeVersion{11, 0, 0, 0};
    ASSERT_EQ(table != nullptr, avecSection);
    // A section read ends with its table's initial articles; a table the
    // file has no section of gets them once the base is read.
    if (avecSection) {
      std::vector<TypeNetAvantageEnNature> section;
      uint32_t ident = 40;
      for (const std::string& libelle : c.section) section.push_back({++ident, libelle});
      ASSERT_EQ(Messages(LireSection(*table, SectionDe(section))), "");
    } else {
      b.Base.Xi->CreerArticlesInitiaux(&typeid(TXiAvantageEnNature), false);
    }
    EXPECT_EQ(b.Libelles(), c.attendus);
    // What the file held keeps its ident, first.
    const auto lus = b.Avantages();
    ASSERT_GE(lus.size(), c.section.size());
    for (size_t i = 0; i < c.section.size(); ++i) {
      EXPECT_EQ(lus[i].first, c.section[i]);
      EXPECT_EQ(lus[i].second, 41 + i);
    }
    // Asked again, nothing more.
    b.Base.Xi->CreerArticlesInitiaux(&typeid(TXiAvantageEnNature), false);
    EXPECT_EQ(b.Avantages(), lus);
  }
}

}  // namespace kc::essai_avantages_initiaux
