/*
 * Checks typed tables that give their articles an ident and verify references between tables
 * before creating, modifying or deleting. Towns refer to countries by article number, by ident, or
 * through a genre that selects the target table, and the Base fixture wires both tables together
 * and creates two countries. The checks run on the local tables first; the change is then made
 * there or, when a persistence is set, handed to it while the local table stays as it was.
 */
#include "core/xi/XiClientServeur.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_xi_client_serveur {

using namespace kc;

namespace tcs {

struct TPays {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TPays, (), (Ident, Nom))

enum class TGenreLieu : uint8_t { Pays, Ville, Aucun };
BOOST_DESCRIBE_ENUM(TGenreLieu, Pays, Ville, Aucun)

struct TVille {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Pays = 0;       // article number of a country
  uint32_t IdentPays = 0;  // ident of a country, 0 allowed
  uint32_t Jumelle = 0;    // another town, 0 allowed
  TGenreLieu GenreLieu = TGenreLieu::Pays;
  uint32_t Lieu = 0;       // a country or a town, by genre
};
BOOST_DESCRIBE_STRUCT(TVille, (), (Ident, Nom, Pays, IdentPays, Jumelle, GenreLieu, Lieu))

struct TSansIdent {
  int32_t Ident = 0;  // not a Cardinal
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TSansIdent, (), (Ident, Nom))

class TXiPays : public TXiClientServeur<TPays> {
 public:
  // The index on Nom is unique and ignores case: once France exists, FRANCE is refused.
  TXiPays() { DeclarerIndex(true, {"Nom"}); }
};

class TXiVille : public TXiClientServeur<TVille> {
 public:
  TXiVille(TXiPays* pays) : FPays(pays) { DeclarerIndex(false, {"Pays", "Nom"}); }
  void DeclarerReferencements() override {
    // The last flag says whether 0 is accepted as no reference. In the genre form below, the
    // target table depends on the GenreLieu of each record, and Lieu holds an article number, not
    // an ident.
    DeclarerReferencement("Pays", FPays, false);
    DeclarerReferencementParIdent("IdentPays", FPays, true);
    DeclarerReferencement("Jumelle", this, true);
    DeclarerReferencementParGenre(InfoType<TGenreLieu>(), false, true, "GenreLieu", "Lieu");
  }
  TXiPays* FPays;
};

// A persistence that records what it is asked.
class TPersistanceTest : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  // Returns a fixed number far from those the local table gives in these tests, so a result of 777
  // shows where it came from. The cast means that only towns may be created through this
  // persistence.
  uint32_t Creer(const void* record) override {
    ++FCreations;
    FDernierNom = static_cast<const TVille*>(record)->Nom;
    return 777;
  }
  void Modifier(uint32_t numero, const void*) override { FModifie = numero; }
  void Supprimer(uint32_t numero) override { FSupprime = numero; }
  void SupprimerNumeros(std::span<const uint32_t> numeros) override { FLot = numeros.size(); }
  void GetNom(std::string& nom) override { nom = "test"; }
  int FCreations = 0;
  std::string FDernierNom;
  uint32_t FModifie = 0, FSupprime = 0;
  size_t FLot = 0;
};

struct Base : ::testing::Test {
  TXiPays* pays = new TXiPays();
  TXiVille* villes = new TXiVille(pays);
  TAssocParGenreValeurEtTable assoc;
  uint32_t france = 0, italie = 0;
  void SetUp() override {
    // Tables are listed in the order of the enumerators: Pays, then Ville. The tables are given
    // the address of assoc, which as a fixture member outlives their release in TearDown.
    assoc.Definir<TGenreLieu>({pays, villes});  // Aucun has no table
    pays->SetAssocGenres(&assoc);
    villes->SetAssocGenres(&assoc);
    pays->DeclarerReferencements();
    villes->DeclarerReferencements();
    TPays p{0, "France"};
    france = pays->Creer(p);
    p = TPays{0, "Italie"};
    italie = pays->Creer(p);
  }
  void TearDown() override {
    villes->Free();
    pays->Free();
  }
  TVille Ville(std::string nom, uint32_t p) {
    TVille v;
    v.Nom = std::move(nom);
    v.Pays = p;
    return v;
  }
  // Returns the message of the E thrown by f, or (rien) if nothing is thrown. An exception of
  // another type escapes and fails the test.
  template <class E, class F>
  std::string Message(F f) {
    try {
      f();
    } catch (const E& e) {
      return e.Message();
    }
    return "(rien)";
  }
};

TEST_F(Base, IdentsEtIndexIdent) {
  EXPECT_EQ(pays->IdentDeNumero(france), 1u);
  EXPECT_EQ(pays->IdentDeNumero(italie), 2u);
  EXPECT_EQ(pays->NumeroDeIdent(2), italie);
  EXPECT_EQ(pays->NumeroDeIdent(9), 0u);
  EXPECT_EQ(pays->NumeroDeIdentOuErreur(0), 0u);
  EXPECT_THROW(pays->NumeroDeIdentOuErreur(9), EExceptionArticleInexistant);
  EXPECT_THROW(pays->IdentDeNumeroOuErreur(9), EExceptionArticleInexistant);
  std::vector<uint32_t> n{italie, 5, france};
  // A missing number yields 0 in its place, so the result stays aligned with the input.
  EXPECT_EQ(pays->IdentsDeNumeros(n), (std::vector<uint32_t>{2, 0, 1}));
  // A refused insertion gives its ident back.
  TPays doublon{0, "FRANCE"};
  EXPECT_THROW(pays->Creer(doublon), EExceptionCreationImpossible);
  EXPECT_EQ(pays->CompteurIdent(), 2u);
  // The counter is part of the state a transaction level restores; a level
  // opened by the creation itself keeps the ident it gave (not reused).
  pays->DebuterTransaction();
  TPays p;
  pays->LireArticleExistant(italie, p);
  p.Nom = "Italia";
  // This change opens the level while the counter is still 2. The creation that follows takes
  // ident 3, and the cancel brings the counter back to 2.
  pays->Modifier(italie, p);
  p = TPays{0, "Suisse"};
  pays->Creer(p);
  EXPECT_EQ(pays->CompteurIdent(), 3u);
  pays->AnnulerTransaction();
  EXPECT_EQ(pays->CompteurIdent(), 2u);
  pays->DebuterTransaction();
  p = TPays{0, "Suisse"};
  pays->Creer(p);
  pays->AnnulerTransaction();
  // Here the creation is the first change, so ident 3 was taken before the level saved its state.
  // The article is gone after the cancel, but its ident stays used.
  EXPECT_EQ(pays->CompteurIdent(), 3u);
  EXPECT_EQ(pays->NumeroDeIdent(3), 0u);
}

TEST_F(Base, ModificationDeLIdentRefusee) {
  TPays p;
  pays->LireArticleExistant(france, p);
  p.Ident = 99;
  EXPECT_EQ(Message<EExceptionModificationIdent>([&] { pays->Modifier(france, p); }),
            "Tentative de modification d'un champ protégé (ident)");
  EXPECT_THROW(pays->LireArticleExistant(42, p), EExceptionArticleInexistant);
  EXPECT_FALSE(pays->LireArticle(42, p));
}

TEST_F(Base, ReferenceZeroEtInvalide) {
  // Pays was declared without the right to be 0, so a town with no country is refused and nothing
  // is inserted.
  EXPECT_EQ(Message<EExceptionReferencementInvalide>([&] {
              TVille v = Ville("Lyon", 0);
              villes->Creer(v);
            }),
            "Erreur de référencement");
  EXPECT_EQ(villes->GetNbArticles(), 0u);
  TVille v = Ville("Lyon", france);
  EXPECT_NE(villes->Creer(v), 0u);
  v = Ville("Nulle part", 42);
  EXPECT_THROW(villes->Creer(v), EExceptionReferencementInvalide);
  // By ident: the field holds the country's ident.
  v = Ville("Rome", italie);
  v.IdentPays = 2;
  EXPECT_NE(villes->Creer(v), 0u);
  v = Ville("Turin", italie);
  v.IdentPays = 9;
  EXPECT_THROW(villes->Creer(v), EExceptionReferencementInvalide);
  // A genre without table accepts anything; a genre with one checks it.
  v = Ville("Milan", italie);
  v.GenreLieu = TGenreLieu::Aucun;
  v.Lieu = 12345;
  EXPECT_NE(villes->Creer(v), 0u);
  v = Ville("Naples", italie);
  v.GenreLieu = TGenreLieu::Ville;
  v.Lieu = 999;
  EXPECT_THROW(villes->Creer(v), EExceptionReferencementInvalide);
  // 1 is the number of Lyon, the first town created, so this reference to a town holds.
  v.Lieu = 1;
  EXPECT_NE(villes->Creer(v), 0u);
}

TEST_F(Base, MessageDetailleEnDebug) {
  struct Garde {
    // The option is global to the process. Resetting it in a destructor keeps the longer messages
    // out of the other tests even if this one ends early.
    ~Garde() { OptionsLibrairies().debug = false; }
  } g;
  OptionsLibrairies().debug = true;
  TVille v = Ville("Lyon", 0);
  EXPECT_EQ(Message<EExceptionReferencementInvalide>([&] { villes->Creer(v); }),
            "Erreur de référencement : TXiVille : Pays -> TXiPays");
  v.Pays = france;
  uint32_t lyon = villes->Creer(v);
  EXPECT_EQ(Message<EExceptionReferencementArticleSurSuppression>([&] { pays->SupprimerArticle(france); }),
            "Tentative de suppression d'un article référencé : TXiVille : Pays -> TXiPays[" + std::to_string(lyon) +
                "]");
  EXPECT_EQ(villes->Referencements()[1]->ToString(), "TXiVille : (par_ident, null_ok) IdentPays -> TXiPays");
  EXPECT_EQ(villes->Referencements()[3]->ToString(), "TXiVille : (null_ok) Lieu -> Table du genre GenreLieu");
  EXPECT_EQ(Message<EExceptionArticleInexistant>([&] { villes->SupprimerArticle(99); }), "TXiVille Article inexistant");
}

TEST_F(Base, SuppressionDUnArticleReference) {
  TVille v = Ville("Lyon", france);
  uint32_t lyon = villes->Creer(v);
  EXPECT_TRUE(pays->EstReference(france));
  EXPECT_FALSE(pays->EstReference(italie));
  // Only the Pays field of Lyon counts here: its IdentPays and Lieu are 0 and refer to nothing.
  EXPECT_EQ(pays->NbReferencements(france), 1);
  EXPECT_TRUE(pays->EstReferencePar(france, villes));
  EXPECT_EQ(Message<EExceptionReferencementArticleSurSuppression>([&] { pays->SupprimerArticle(france); }),
            "Tentative de suppression d'un article référencé");
  EXPECT_TRUE(pays->ArticleExiste(france));
  // Referenced by ident, then through a genre.
  v = Ville("Rome", italie);
  v.IdentPays = 2;
  uint32_t rome = villes->Creer(v);
  EXPECT_TRUE(pays->EstReference(italie));
  v = Ville("Vienne", france);
  v.GenreLieu = TGenreLieu::Ville;
  v.Lieu = rome;
  uint32_t vienne = villes->Creer(v);
  EXPECT_TRUE(villes->EstReference(rome));
  EXPECT_THROW(villes->SupprimerArticle(rome), EExceptionReferencementArticleSurSuppression);
  villes->SupprimerArticle(vienne);
  // An article that only refers to itself can be deleted.
  villes->LireArticleExistant(lyon, v);
  v.Jumelle = lyon;
  villes->Modifier(lyon, v);
  // Lyon is now its own Jumelle, and a reference from an article to itself does not prevent its
  // deletion.
  EXPECT_FALSE(villes->EstReference(lyon));
  villes->SupprimerArticle(lyon);
  EXPECT_FALSE(villes->ArticleExiste(lyon));
  EXPECT_THROW(villes->SupprimerArticle(lyon), EExceptionArticleInexistant);
}

TEST_F(Base, ModificationNeVerifiePasUneReferenceInchangee) {
  TVille v = Ville("Lyon", france);
  uint32_t lyon = villes->Creer(v);
  v = Ville("Rome", italie);
  uint32_t rome = villes->Creer(v);
  villes->LireArticleExistant(lyon, v);
  v.Jumelle = rome;
  villes->Modifier(lyon, v);
  // Rome deleted behind the checks (as a base file load would leave it).
  villes->Supprimer(rome);
  villes->LireArticleExistant(lyon, v);
  v.Nom = "Lyon 2";
  EXPECT_NO_THROW(villes->Modifier(lyon, v));  // Jumelle unchanged
  v.Jumelle = 9999;
  EXPECT_THROW(villes->Modifier(lyon, v), EExceptionReferencementInvalide);
  EXPECT_THROW(villes->Modifier(4242, v), EExceptionArticleInexistant);
}

TEST_F(Base, PersistanceDelegue) {
  auto* p = Nouveau<TPersistanceTest>();
  Intf<IPersistanceXi> ip(p);
  Intf<IXiClientServeur> cs(static_cast<IXiClientServeur*>(villes));
  cs->SetPersistance(ip.get());
  Intf<IPersistanceXi> lu;
  cs->GetPersistance(lu);
  EXPECT_EQ(lu.get(), ip.get());
  TVille v = Ville("Lyon", 0);
  EXPECT_THROW(villes->Creer(v), EExceptionReferencementInvalide);  // checked first
  EXPECT_EQ(p->FCreations, 0);
  v.Pays = france;
  // The number comes from the persistence. The local table gains no article and its ident counter
  // does not move, since the creation is left entirely to the persistence.
  EXPECT_EQ(villes->Creer(v), 777u);
  EXPECT_EQ(p->FDernierNom, "Lyon");
  EXPECT_EQ(villes->GetNbArticles(), 0u);  // nothing local
  EXPECT_EQ(villes->CompteurIdent(), 0u);
  // Detached for one creation, so that a real local article exists for the modification and
  // deletions below, which must leave it untouched.
  villes->SetPersistance(nullptr);
  uint32_t n = villes->Creer(v);
  villes->SetPersistance(ip.get());
  v.Nom = "Lyon 3";
  villes->Modifier(n, v);
  EXPECT_EQ(p->FModifie, n);
  TVille lu2;
  villes->LireArticleExistant(n, lu2);
  EXPECT_EQ(lu2.Nom, "Lyon");
  villes->SupprimerArticle(n);
  EXPECT_EQ(p->FSupprime, n);
  EXPECT_TRUE(villes->ArticleExiste(n));
  std::vector<uint32_t> lot{n};
  villes->SupprimerArticles(lot);
  EXPECT_EQ(p->FLot, 1u);
  // A referenced article is refused before the persistence is asked.
  pays->SetPersistance(ip.get());
  // France is still referenced by article n, which remains in the local table because its deletion
  // was only passed on. The persistence is detached afterwards, before ip goes out of scope;
  // TearDown frees the tables later.
  EXPECT_THROW(pays->SupprimerArticle(france), EExceptionReferencementArticleSurSuppression);
  villes->SetPersistance(nullptr);
  pays->SetPersistance(nullptr);
}

TEST(XiClientServeur, SansIdent) {
  // An Ident that is not a uint32_t is treated as an ordinary field: there is no ident index, and
  // lookups in both directions give 0.
  auto* t = new TXiClientServeur<TSansIdent>();
  EXPECT_EQ(t->IndexIdent(), nullptr);
  TSansIdent r{5, "a"};
  uint32_t n = t->Creer(r);
  EXPECT_EQ(r.Ident, 5);  // no ident written
  EXPECT_EQ(t->NumeroDeIdent(5), 0u);
  EXPECT_EQ(t->IdentDeNumero(n), 0u);
  t->Free();
}

TEST_F(Base, IterateurType) {
  TVille v = Ville("A", france);
  villes->Creer(v);
  v = Ville("B", italie);
  villes->Creer(v);
  TIterateurXi<TVille> it;
  villes->InitIterateur(it);
  std::vector<std::string> noms;
  while (villes->IterateurSuivant(it, v)) noms.push_back(v.Nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(villes->EstArticleNul(it.FArticle));
  EXPECT_EQ(v.Nom, "");
  // A walk along an index from a key, typed.
  auto* parNom = villes->DeclarerIndex(false, {"Nom"});
  v = Ville("C", france);
  villes->Creer(v);
  TVille cle;
  cle.Nom = "b";
  // The index was declared after A and B were inserted and still contains them. The key b finds B,
  // as case is ignored, and the walk then continues to the end of the index with C.
  parNom->InitIterateurSurCle(cle, 0, it);
  noms.clear();
  while (villes->IterateurAvancer(it)) noms.push_back(TArticle<TVille>::Record(it.FArticle).Nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"B", "C"}));
}

class TXiPaysParDefaut : public TXiClientServeur<TPays> {
 public:
  void InitialiserArticle(TPays& p) override {
    // The base runs first so that the default name set here has the last word.
    TXiClientServeur<TPays>::InitialiserArticle(p);
    p.Nom = "(sans nom)";
  }
};

TEST(XiClientServeur, ValeursParDefautDUnNouvelArticle) {
  auto* t = new TXiPaysParDefaut();
  TPays p{7, "x"};
  t->InitialiserNouvelArticle(&p);
  EXPECT_EQ(p.Nom, "(sans nom)");
  EXPECT_EQ(p.Ident, 0u);
  t->Free();
}

TEST(XiClientServeur, DestructionDansNimporteQuelOrdre) {
  for (int ordre = 0; ordre < 2; ++ordre) {
    auto* p = new TXiPays();
    auto* v = new TXiVille(p);
    v->DeclarerReferencements();
    TPays x{0, "X"};
    uint32_t n = p->Creer(x);
    TVille w;
    w.Pays = n;
    // Passes with Pays alone filled in: the other three references are 0, which they allow, so no
    // genre association has to be set.
    v->Creer(w);
    // Order 0 frees the countries while the towns still refer to them, and the towns must then go
    // without touching the freed table. In order 1 the towns withdraw their references as they are
    // destroyed, leaving the incoming list of the countries empty.
    if (ordre == 0) {
      p->Free();
      v->Free();
    } else {
      v->Free();
      EXPECT_TRUE(p->ReferencesEntrantes().empty());
      p->Free();
    }
  }
}

}  // namespace tcs

}  // namespace essai_core_xi_xi_client_serveur
