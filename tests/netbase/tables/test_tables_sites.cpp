// Sites, journeys, kinds of establishment and establishments: the initial
// articles of a new base and of bases missing some, the establishment's
// texts in SQL and its origin.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_Etablissement.h"
#include "netbase/tables/NetTableKC_Site.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_sites {

using namespace kc;
using namespace essai_tables;

namespace {

// The article starts from the values InitialiserArticle gives, then takes the name and the default
// flag. It goes straight into the table, so a test decides for itself which site is the default
// one, or that none is.
uint32_t Site(TBaseXiTablesKC& b, const std::string& nom, bool parDefaut) {
  TypeSite s;
  b.Sites->InitialiserArticle(s);
  s.Nom = nom;
  s.EstParDefaut = parDefaut;
  return b.Sites->Creer(s);
}

// The journeys as "A>B:duration", in table order.
std::string Trajets(TBaseXiTablesKC& b) {
  // Starts empty and gets one piece for each journey, ending in a space, so the expected texts
  // below end in a space too.
  std::string texte;
  for (uint32_t n : b.Trajets->Numeros()) {
    const TypeTrajetSite& t = *b.Trajets->Donnees(n);
    // Both ends are looked up and dereferenced without a test, so a journey must name two sites
    // that are in the table.
    texte += b.Sites->Donnees(t.NumeroSiteA)->Nom + ">" + b.Sites->Donnees(t.NumeroSiteB)->Nom + ":" +
             std::to_string(t.DureeTrajet) + " ";
  }
  return texte;
}

// One call per table, sites first: the journeys are made from the sites already there. The flag
// sansCreation is passed on as it is; when true, no article is made.
void CreerInitiaux(TBaseTablesKC& b, bool sansCreation) {
  for (const std::type_info* t :
       {&typeid(TXiSite), &typeid(TXiTrajetSite), &typeid(TXiGenreEtablissement), &typeid(TXiEtablissement)})
    b.Xi->CreerArticlesInitiaux(t, sansCreation);
}

void Instancier(TBaseTablesKC& b) {
  // ASSERT_TRUE needs a function returning void. A failure leaves this helper, not the test that
  // called it.
  for (const char* tag : {"SITE", "TRAJETSITE", "GENREETABLISSEMENT", "ETABLISSEMENT"}) ASSERT_TRUE(b.Instancier(tag));
}

}  // namespace

TEST(TablesSites, ANewBase) {
  struct Cas {
    const char* nomConfigure;
    std::string attendu;
  };
  for (const Cas& c :
       {Cas{"", TXiEtablissement::GetNomParDefaut()}, Cas{"Université de Rennes", "Université de Rennes"}}) {
    // A fresh base for each case: the initial articles depend on what the tables already hold.
    TBaseTablesKC b;
    Instancier(b);
    // Set before the initial articles are made, since the establishment takes its name from the
    // configuration at that moment.
    b.Xi->Configuration->SetNomEtablissementSPR(c.nomConfigure);
    CreerInitiaux(b, false);
    // Stops the test here if the count is wrong, because the next line takes element 0 of the
    // numbers.
    ASSERT_EQ(b.Xi->Sites->GetNbArticles(), 1u);
    const TypeSite& site = *b.Xi->Sites->Donnees(NumerosDe(*b.Xi->Sites)[0]);
    EXPECT_EQ(site.Nom, "Principal");
    EXPECT_EQ(site.Couleur, static_cast<TColor>(0xFF00000F));
    EXPECT_TRUE(site.EstParDefaut);
    EXPECT_EQ(Trajets(*b.Xi), "");  // one site only
    ASSERT_EQ(b.Xi->Etablissements->GetNbArticles(), 1u);
    const uint32_t principal = NumerosDe(*b.Xi->Etablissements)[0];
    const TypeEtablissement& e = *b.Xi->Etablissements->Donnees(principal);
    EXPECT_EQ(e.Nom, c.attendu);
    EXPECT_EQ(e.RangEtablissement, 0u);
    EXPECT_EQ(e.NumeroGenreEtablissement, 0u);
    EXPECT_FALSE(e.Sensible);
    EXPECT_EQ(e.OrigineConstruction, TypeOrigineConstruction::OC_NouvelleBase);
    EXPECT_EQ(b.Xi->Etablissements->NumeroEtablissementPrincipal(), principal);
    // The journal lists the kinds in the order the service was asked for them, which is also the
    // order of creation.
    EXPECT_EQ(b.Journal, (std::vector<std::string>{"genre Centre de formation", "genre Université", "genre Lycée"}));
    EXPECT_EQ(b.Xi->GenresEtablissement->GetNbArticles(), 3u);
  }
  // With the flag: nothing is made, and no main establishment is known.
  TBaseTablesKC b;
  Instancier(b);
  CreerInitiaux(b, true);
  EXPECT_EQ(b.Xi->Sites->GetNbArticles(), 0u);
  EXPECT_EQ(b.Xi->Etablissements->GetNbArticles(), 0u);
  EXPECT_EQ(b.Xi->Etablissements->NumeroEtablissementPrincipal(), 0u);
  EXPECT_TRUE(b.Journal.empty());
}

TEST(TablesSites, JourneysFromAndToTheDefaultSite) {
  TBaseTablesKC b;
  Instancier(b);
  Site(*b.Xi, "A", true);
  Site(*b.Xi, "B", false);
  Site(*b.Xi, "C", false);
  // First with the flag set: three sites lack their journeys and still none is made.
  b.Xi->CreerArticlesInitiaux(&typeid(TXiTrajetSite), true);
  EXPECT_EQ(Trajets(*b.Xi), "");
  b.Xi->CreerArticlesInitiaux(&typeid(TXiTrajetSite), false);
  // A is the default site, so each other site gets one journey from A and one back to it. Nothing
  // links B and C directly.
  EXPECT_EQ(Trajets(*b.Xi), "A>B:0 B>A:0 A>C:0 C>A:0 ");
  // Again: nothing more.
  b.Xi->CreerArticlesInitiaux(&typeid(TXiTrajetSite), false);
  // Two other sites times two directions make 4, and the second call finds them all present.
  EXPECT_EQ(b.Xi->Trajets->GetNbArticles(), 4u);
}

TEST(TablesSites, SitesWithoutADefaultOneGetANewOne) {
  TBaseTablesKC b;
  Instancier(b);
  Site(*b.Xi, "Nord", false);
  Site(*b.Xi, "Sud", false);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiSite), true);
  EXPECT_EQ(b.Xi->Sites->GetNbArticles(), 2u);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiSite), false);
  // Neither Nord nor Sud is a default site, so a third one is added and the two stay as they were.
  ASSERT_EQ(b.Xi->Sites->GetNbArticles(), 3u);
  const uint32_t defaut = PremierSiteParDefaut(*b.Xi->Sites);
  EXPECT_EQ(b.Xi->Sites->Donnees(defaut)->Nom, "Principal");
  b.Xi->CreerArticlesInitiaux(&typeid(TXiTrajetSite), false);
  // The new default site, though last in the table, is the one the journeys start from and return
  // to.
  EXPECT_EQ(Trajets(*b.Xi), "Principal>Nord:0 Nord>Principal:0 Principal>Sud:0 Sud>Principal:0 ");
}

TEST(TablesSites, KindsOfEstablishmentOnlyForAnEmptyTable) {
  // A table holding only "Lycée" is left as it is.
  TBaseTablesKC b;
  Instancier(b);
  TypeGenreEtablissement lycee{0, "Lycée"};
  // Made in the table directly, not through the service, so the journal stays empty unless the
  // initial articles ask for a kind.
  b.Xi->GenresEtablissement->Creer(lycee);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiGenreEtablissement), false);
  EXPECT_EQ(b.Xi->GenresEtablissement->GetNbArticles(), 1u);
  EXPECT_TRUE(b.Journal.empty());
  // A refused kind is skipped; the next ones are made.
  TBaseTablesKC c;
  Instancier(c);
  c.GenreEtablissement->Refuse = "Université";
  c.Xi->CreerArticlesInitiaux(&typeid(TXiGenreEtablissement), false);
  // The refused kind is in the journal as well: it was asked for, then refused. Three requests
  // less one refusal leave the two articles counted below.
  EXPECT_EQ(c.Journal, (std::vector<std::string>{"genre Centre de formation", "genre Université", "genre Lycée"}));
  EXPECT_EQ(c.Xi->GenresEtablissement->GetNbArticles(), 2u);
}

TEST(TablesSites, EstablishmentRankAndOriginAsTextsAndTheOriginNarrowed) {
  TBaseTablesKC b({}, false);
  auto* t = static_cast<TNetEtablissement*>(b.Instancier("ETABLISSEMENT"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // The columns must be declared before RemplirStructureSQL fills them and GetChampDepuisNom finds
  // them by name.
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  struct Cas {
    uint32_t rang, origine;
    const char* texteRang;
    const char* texteOrigine;
  };
  // Rank 2 has no text and gives an empty SQL string, while the origin of the same record is still
  // written.
  for (const Cas& c :
       {Cas{0, 0, "'Principal'", "'NouvelleBase'"}, Cas{1, 1, "'Secondaire'", "'Autre'"}, Cas{2, 1, "''", "'Autre'"}}) {
    TypeNetEtablissement f;
    f.RangEtablissement = c.rang;
    f.OrigineConstruction = c.origine;
    t->RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("RANGETABLISSEMENT")->GetValeur(), c.texteRang);
    EXPECT_EQ(s.GetChampDepuisNom("ORIGINECONSTRUCTION")->GetValeur(), c.texteOrigine);
  }
  // The Cardinal of the file narrowed to the one-byte enumeration, and
  // widened back.
  TypeNetEtablissement f;
  f.Ident = 1;
  f.Nom = "IUT";
  f.OrigineConstruction = 1;
  TypeEtablissement a;
  Intf<IResultat> e;
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
  EXPECT_EQ(a.OrigineConstruction, TypeOrigineConstruction::OC_AUTRE);
  TypeNetEtablissement ecrit;
  // A value the conversion has to overwrite: the 1 expected below can then come only from the
  // article.
  ecrit.OrigineConstruction = 77;
  t->ConvertirXiVersFichier(&a, &ecrit, false, 0, e);
  EXPECT_EQ(ecrit.OrigineConstruction, 1u);
  EXPECT_EQ(ecrit.Nom, "IUT");
  // Both conversions were handed the same result, so this one check covers the reading and the
  // writing.
  EXPECT_EQ(Messages(e), "");
}

}  // namespace essai_netbase_tables_tables_sites
