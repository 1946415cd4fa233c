// People reference lists: the default civilities, the civility reader of
// older files, the postal address of people's records.
#include <gtest/gtest.h>

#include "netbase/tables/NetHelperKC_Adresse.h"
#include "netbase/tables/NetTableKC_Civilite.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_personnes {

using namespace kc;
using namespace essai_tables;

namespace {
std::vector<std::string> Civilites(TBaseXiTablesKC& b) {
  std::vector<std::string> v;
  for (uint32_t n : b.Civilites->Numeros()) v.push_back(b.Civilites->GetNom(n));
  return v;
}
}  // namespace

TEST(TablesPersonnes, DefaultCivilities) {
  TBaseTablesKC b;
  b.InstancierTout();
  b.Xi->CreerArticlesInitiaux(&typeid(TXiCivilite), false);
  EXPECT_EQ(Civilites(*b.Xi), (std::vector<std::string>{"M.", "Mlle", "Mme"}));
  // None when the table held one, nor with the flag.
  TBaseTablesKC c;
  c.InstancierTout();
  TypeCivilite dr{0, "Dr"};
  c.Xi->Civilites->Creer(dr);
  c.Xi->CreerArticlesInitiaux(&typeid(TXiCivilite), false);
  TBaseTablesKC d;
  d.InstancierTout();
  d.Xi->CreerArticlesInitiaux(&typeid(TXiCivilite), true);
  EXPECT_EQ(Civilites(*c.Xi), std::vector<std::string>{"Dr"});
  EXPECT_TRUE(d.Journal.empty());
  // A refused name is skipped, the next tried.
  TBaseTablesKC e;
  e.InstancierTout();
  e.Civilite->Refuse = "Mlle";
  e.Xi->CreerArticlesInitiaux(&typeid(TXiCivilite), false);
  EXPECT_EQ(Civilites(*e.Xi), (std::vector<std::string>{"M.", "Mme"}));
}

TEST(TablesPersonnes, CivilityReaderOfFilesOlderThan10_0_2) {
  TBaseTablesKC b(TypeVersion{10, 0, 1, 9}, false);
  TNetXi* t = b.Instancier("CIVILITE");
  ASSERT_EQ(t->ClassName(), "TNetCiviliteAvant10_0_2");
  TypeNetCiviliteAvant10_0_2 mme, mauvaise;
  mme.Ident = 1;
  mme.Nom = "Mme";
  mauvaise.Ident = 2;
  mauvaise.Nom.FLongueur = 6;
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{mme, mauvaise})));
  EXPECT_EQ(Civilites(*b.Xi)[0], "Mme");
  EXPECT_NE(rapport.find("Une chaîne courte de taille 6 ne peut être traitée en tant que TypeChaineCourte5"),
            std::string::npos)
      << rapport;
  // 12 bytes a name: the ident, then the whole section.
  EXPECT_EQ(SectionDe(std::vector{mme}).size(), 8u + 4u + 4u + 12u);
}

TEST(TablesPersonnes, Addresses) {
  TBaseTablesKC b({}, false);
  TReferences r = CreerReferences(*b.Xi);
  TypePays france{0, "FRA", "France", "Française"};
  const uint32_t pays = b.Xi->Pays->Creer(france);
  TXiClientServeur_* source = b.Xi->Ressources;

  // Reading: a missing town, country or province becomes none, silently.
  TypeNetAdresse net{"1 rue", "b", "c", "d", "35000", 99, b.Xi->Pays->IdentDeNumero(pays), 0};
  TypeAdresse a;
  Intf<IResultat> e;
  TAdresseNetHelper::NetAdresseToAdresse(b.Xi.get(), source, e, a, net);
  EXPECT_FALSE(e);
  EXPECT_EQ(a.Adresse1, "1 rue");
  EXPECT_EQ(a.CodePostal, "35000");
  EXPECT_EQ(a.Ville, 0u);
  EXPECT_EQ(a.NumeroPays, pays);
  EXPECT_EQ(a.NumeroProvince, 0u);

  // Writing: a town deleted since gives 0 and an error added to those the
  // conversion already had.
  a.Ville = r.Ville;
  b.Xi->Lieux->SupprimerArticle(r.Ville);
  e = nullptr;
  AjouterErreurSous(e, "Erreur conversion sérialisation TXiRessource", NouvelleErreur("erreur précédente").get());
  TypeNetAdresse ecrite;
  TAdresseNetHelper::AdresseToNetAdresse(b.Xi.get(), source, e, ecrite, a);
  EXPECT_EQ(ecrite.IdentLieu, 0u);
  EXPECT_EQ(ecrite.IdentPays, b.Xi->Pays->IdentDeNumero(pays));
  EXPECT_EQ(ecrite.Adresse4, "d");
  const std::string rapport = Messages(e);
  EXPECT_NE(rapport.find("erreur précédente"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiLieu - Numero"), std::string::npos) << rapport;
}

}  // namespace essai_netbase_tables_tables_personnes
