/*
 * Checks how a table declaration becomes a reader. Instancier weighs the base's file version and
 * product against the declaration, then yields an older reader, the current one, or no net table
 * at all. Three readers of one test article type are told apart by class name, and the current one
 * logs its conversions in a journal shared by the whole file. TBaseKC sets version and product in
 * its constructor because the choice depends on them, so they must be in place before Instancier
 * runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netbase/NetXiKC.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_descripteurs_tables {

using namespace kc;
using namespace essai_net;

namespace {

// What the conversions were told.
std::vector<std::string>& Appels() {
  // One list for the whole process: entries outlive a test and mix those of several readers, so a
  // test clears it just before the calls it wants to check.
  static std::vector<std::string> a;
  return a;
}

// Whatever is neither C nor M comes out as "S".
const char* Lettre(TypeNetCommande c) { return c == TypeNetCommande::C ? "C" : c == TypeNetCommande::M ? "M" : "S"; }

class TNetArticleKC : public TNetXiKCType<TypeArticleEssai, TypeNetArticleEssai> {
  KC_CLASSE(TNetArticleKC, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetArticleEssai& f, TypeArticleEssai& a,
                                            TypeNetCommande c) override {
    // Logged before the fields are overwritten, so "avant=" shows what the target held on entry:
    // empty for a blank record, the old name when an existing article is modified.
    Appels().push_back(std::string("lire ") + Lettre(c) + " " + f.Nom + " avant=" + a.Nom);
    a.Ident = f.Ident;
    a.Nom = f.Nom;
    // The file field is signed and the article's is not. The cast here and the one in
    // ArticleVersEnregistrement undo each other, so a file value of -1 is held as 4294967295 and
    // written back as -1.
    a.Valeur = static_cast<uint32_t>(f.Valeur);
    return nullptr;
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeArticleEssai& a, TypeNetArticleEssai& f, TypeNetCommande c,
                                            uint32_t numero) override {
    // The number is logged because callers differ on it: the article's own number when a section
    // is written, 0 when a lone article is serialised.
    Appels().push_back(std::string("ecrire ") + Lettre(c) + " " + std::to_string(numero));
    f.Ident = a.Ident;
    f.Nom = a.Nom;
    f.Valeur = static_cast<int32_t>(a.Valeur);
    return nullptr;
  }
};

// Stands for files below 11.0.0. It overrides the reading direction alone; writing stays with the
// base class, which refuses it.
class TNetArticleKCAvant11_0_0 : public TNetXiKCTypeAncien<TypeArticleEssai, TypeNetArticleEssai> {
  KC_CLASSE(TNetArticleKCAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetArticleEssai& f, TypeArticleEssai& a,
                                            TypeNetCommande) override {
    a.Ident = f.Ident;
    // The suffix proves in the result that this conversion ran and not the current reader's.
    // Valeur is left as the caller had it.
    a.Nom = f.Nom + " (ancien)";
    return nullptr;
  }
};

class TNetArticleKCAvant8_0_0 : public TNetXiKCTypeAncien<TypeArticleEssai, TypeNetArticleEssai> {
  KC_CLASSE(TNetArticleKCAvant8_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // Converts nothing: the tests look at the class name of this reader and never read a record with
  // it.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetArticleEssai&, TypeArticleEssai&, TypeNetCommande) override {
    return nullptr;
  }
};

class TActionEssai : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  Intf<IResultat> Executer(uint32_t) override { return nullptr; }
};

// Logs the two steps of the initial articles instead of creating anything, so a test can check
// which steps ran, in what order and with which arguments.
struct TGestionnaireEssai : TGestionnaireArticlesInitiaux {
  // Not owned: it points to a vector local to the test, which must exist whenever the manager is
  // called.
  std::vector<std::string>* FJournal;
  explicit TGestionnaireEssai(std::vector<std::string>* j) : FJournal(j) {}
  void CreerArticlesObligatoires(bool drapeau) override {
    FJournal->push_back(std::string("obligatoires ") + (drapeau ? "1" : "0"));
  }
  void CreerArticlesParDefaut(uint32_t nombre) override { FJournal->push_back("defaut " + std::to_string(nombre)); }
};

// A product base whose file version and product are set before the table
// is registered.
struct TBaseKC {
  TBaseKC(const TypeVersion& version, uint32_t produit = PNV_KC) {
    TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiEssaiNet>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    // An empty version is not set at all, which leaves the base as constructed and stands for a
    // new base.
    if (!version.Numeros.empty()) Net->SetVersionFichier(version, false);
    Net->SetProduitFichier(produit);
  }
  // Net was built on a raw pointer to Xi, so it is released while Xi still exists.
  ~TBaseKC() { Net.reset(); }
  TDeclarationTable Declaration() {
    TDeclarationTable d;
    d.Tag = "ARTICLES";
    d.ClasseXi = &typeid(TXiArticleEssai);
    d.Courant = FabriqueNetXi<TNetArticleKC>();
    d.Anciens = {{TypeVersion{8, 0, 0}, FabriqueNetXi<TNetArticleKCAvant8_0_0>(), nullptr},
                 {TypeVersion{11, 0, 0}, FabriqueNetXi<TNetArticleKCAvant11_0_0>(),
                  [this](TBaseXi* b) {
                    // Counts how often the factory is asked for an action; what the action does is
                    // irrelevant here.
                    ++Actions;
                    return std::make_unique<TActionEssai>(b);
                  }}};
    return d;
  }
  TPossede<TBaseXiEssaiNet> Xi;
  TPossede<TNetBaseTrans> Net;
  int Actions = 0;
};

}  // namespace

TEST(DescripteursTables, ReaderChosenByFileVersion) {
  struct Cas {
    TypeVersion version;
    std::string classe;
    int actions;
  };
  const Cas cas[] = {
      {TypeVersion{7, 9, 9, 9}, "TNetArticleKCAvant8_0_0", 0},
      {TypeVersion{10, 9, 5, 5}, "TNetArticleKCAvant11_0_0", 1},
      {TypeVersion{10}, "TNetArticleKCAvant11_0_0", 1},
      {TypeVersion{11, 0, 0}, "TNetArticleKC", 0},  // 11.0.0 is not below 11.0.0
      {TypeVersion{11, 0, 0, 0}, "TNetArticleKC", 0},
      {TypeVersion{12, 1, 0, 3}, "TNetArticleKC", 0},
      {TypeVersion{}, "TNetArticleKC", 0},  // a new base: the current version
  };
  for (const Cas& c : cas) {
    // A fresh base for each case, since the version must be known before the table is registered.
    TBaseKC b(c.version);
    TNetXi* t = Instancier(*b.Net, b.Declaration());
    ASSERT_TRUE(t) << c.classe;
    EXPECT_EQ(t->ClassName(), c.classe) << c.version.EnChaine();
    EXPECT_EQ(b.Actions, c.actions) << c.version.EnChaine();
    EXPECT_EQ(b.Net->GetNetDonneeParNom("ARTICLES"), t);
  }
}

TEST(DescripteursTables, TableAbsentFromAnOlderFileLivesInMemory) {
  TBaseKC b(TypeVersion{10, 0, 0, 0});
  TDeclarationTable d = b.Declaration();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  std::vector<std::string> journal;
  d.Gestionnaire = [&](TBaseXi*) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireEssai>(&journal));
  };
  EXPECT_EQ(Instancier(*b.Net, d), nullptr);
  EXPECT_EQ(b.Actions, 0);  // no action without a table
  EXPECT_EQ(b.Net->ChercherNetDonnee("ARTICLES"), nullptr);
  auto& xi = *b.Xi->FArticles;
  std::string nom;
  Intf<IPersistanceXi> persistance;
  xi.GetPersistance(persistance);
  ASSERT_TRUE(persistance);
  persistance->GetNom(nom);
  // The article table still works without a net table: it gets a persistence of its own, named
  // after its class with "_tmp" added.
  EXPECT_EQ(nom, "TXiArticleEssai_tmp");
  // That persistence hands out idents from 1 upwards, in order of creation. The three articles
  // made here are also the count the manager receives below.
  for (uint32_t attendu : {1u, 2u, 3u}) {
    TypeArticleEssai a;
    a.Nom = "a" + std::to_string(attendu);
    EXPECT_EQ(xi.Donnees(xi.Creer(a))->Ident, attendu);
  }
  // The manager is registered all the same: with the flag, the defaults
  // step is skipped; without, it gets the count the table held.
  b.Xi->CreerArticlesInitiaux(&typeid(TXiArticleEssai), true);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiArticleEssai), false);
  EXPECT_EQ(journal, (std::vector<std::string>{"obligatoires 1", "obligatoires 0", "defaut 3"}));
}

TEST(DescripteursTables, SharedTablesFirstVersionByProduct) {
  struct Cas {
    uint32_t produit;
    bool present;
  };
  // "RAPPORTDIMPORT": 20.0.0.0 for the three other products, 10.0.0.0 for
  // this one, every version for any other code; a file of 15.0.0.0.
  const Cas cas[] = {{PNV_OSTRANE, false}, {PNV_VESPRA, false}, {PNV_CARNELIS, false}, {PNV_KC, true}, {6, true}, {0, true}};
  for (const Cas& c : cas) {
    TBaseKC b(TypeVersion{15, 0, 0, 0}, c.produit);
    TDeclarationTable d = b.Declaration();
    d.Tag = "RAPPORTDIMPORT";
    d.PremiereVersionParProduit = {{PNV_OSTRANE, TypeVersion{20, 0, 0, 0}},
                                   {PNV_VESPRA, TypeVersion{20, 0, 0, 0}},
                                   {PNV_CARNELIS, TypeVersion{20, 0, 0, 0}},
                                   {PNV_KC, TypeVersion{10, 0, 0, 0}}};
    EXPECT_EQ(Instancier(*b.Net, d) != nullptr, c.present) << c.produit;
  }
}

TEST(DescripteursTables, ConvertersRegisteredWithTheReaderKind) {
  TBaseKC b(TypeVersion{10, 0, 0, 0});
  // Converters exist only while an older file is converted.
  b.Net->SetVersionFichier(TypeVersion{10, 0, 0, 1}, true);
  ASSERT_TRUE(b.Net->Convertisseurs());
  TDeclarationTable d = b.Declaration();
  std::vector<bool> appels;
  d.Convertisseurs = [&](TDictionnaireConvertisseurs& dico, bool ancien) {
    appels.push_back(ancien);
    dico.AjouterTranslateurCardinal("ARTICLES.idents");
  };
  Instancier(*b.Net, d);
  // One element: the callback ran exactly once.
  EXPECT_EQ(appels, std::vector<bool>{true});
  EXPECT_TRUE(b.Net->Convertisseurs()->ContainsKey("ARTICLES.idents"));
}

TEST(DescripteursTables, ConversionsAreToldTheCommandKind) {
  TBaseKC b(TypeVersion{});
  // The static_cast relies on the empty version, which selects the current reader; a version below
  // 11.0.0 would give another class.
  auto* t = static_cast<TNetArticleKC*>(Instancier(*b.Net, b.Declaration()));
  ASSERT_TRUE(t);
  auto& xi = *b.Xi->FArticles;
  TypeArticleEssai a;
  a.Nom = "un";
  a.Valeur = 4;
  const uint32_t numero = xi.Creer(a);
  Appels().clear();

  // The section, written then read.
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    try {
      t->Serialiser(&f, TFSTout::Classe());
    } catch (const EResultat& e) {
      // The exception carries a group of results. Each message is reported as its own failure, and
      // the test goes on to the checks below.
      for (auto& r : e.Resultat()->GetTousLesResultats()) ADD_FAILURE() << r->GetMessage();
    }
  }
  EXPECT_EQ(Appels(), std::vector<std::string>{"ecrire M " + std::to_string(numero)});
  Appels().clear();
  {
    // A second base receives the section, so the count of 1 can come only from the stream.
    TBaseKC b2(TypeVersion{});
    auto* t2 = static_cast<TNetArticleKC*>(Instancier(*b2.Net, b2.Declaration()));
    flux.SetPosition(0);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    t2->Deserialiser(&f, TFSTout::Classe());
    EXPECT_EQ(b2.Xi->FArticles->GetNbArticles(), 1u);
  }
  EXPECT_EQ(Appels(), std::vector<std::string>{"lire C un avant="});
  Appels().clear();

  // An article serialiser: writing C with 0, reading C.
  TMemoryStream valeur;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &valeur);
    t->EcrireArticleSerialise(xi.DonneesNumero(numero), &f);
  }
  valeur.SetPosition(0);
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &valeur);
    TypeArticleEssai lu;
    t->LireArticleSerialise(&lu, &f);
  }
  EXPECT_EQ(Appels(), (std::vector<std::string>{"ecrire C 0", "lire C un avant="}));
  Appels().clear();

  // "MA": its record prepared with M and the number; applied, C for a
  // creation, M for a modification (the record holding the article).
  uint32_t ident = 0;
  TypeNetArticleEssai fichier;
  // The record filled here is reused for both changes below, with its name altered each time, and
  // ident goes back in with the modification.
  t->PreparerArticleSerialise(numero, ident, &fichier);
  EXPECT_EQ(Appels(), std::vector<std::string>{"ecrire M " + std::to_string(numero)});
  Appels().clear();
  Intf<IResultat> erreurs;
  fichier.Nom = "deux";
  t->AppliquerModificationArticle(&fichier, kModifModification, ident, erreurs);
  // The record still holds the ident of the modified article; it is cleared so that the creation
  // does not carry it.
  fichier.Ident = 0;
  fichier.Nom = "trois";
  t->AppliquerModificationArticle(&fichier, kModifCreation, 0, erreurs);
  EXPECT_FALSE(erreurs);
  // Stops the test here if an entry is missing, since the next lines index the list.
  ASSERT_EQ(Appels().size(), 2u);
  EXPECT_EQ(Appels()[0], "lire M deux avant=un");
  EXPECT_EQ(Appels()[1], "lire C trois avant=");
}

TEST(DescripteursTables, OlderReaderReadsAndRefusesToWrite) {
  TBaseKC b(TypeVersion{10, 0, 0, 0});
  TNetXi* t = Instancier(*b.Net, b.Declaration());
  ASSERT_EQ(t->ClassName(), "TNetArticleKCAvant11_0_0");
  TypeNetArticleEssai f;
  f.Ident = 5;
  f.Nom = "vieux";
  TypeArticleEssai a;
  Intf<IResultat> erreurs;
  // Called directly on the record, without a stream: the suffix in the name shows that the older
  // conversion was used.
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, erreurs);
  EXPECT_EQ(a.Nom, "vieux (ancien)");
  try {
    t->ConvertirXiVersFichier(&a, &f, true, 1, erreurs);
    // Reached only if no exception came; FAIL returns from the test.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "La table TNetArticleKCAvant11_0_0 lue dans un format antérieur ne peut être écrite");
  }
  // The older reader's serialiser has the size of the current record's codec, as both are declared
  // on the same record type.
  EXPECT_EQ(TSerialiseurEnregistrementCodec<TypeNetArticleEssai>().Taille(), t->Serialiseur().Taille());
}

}  // namespace essai_netbase_descripteurs_tables
