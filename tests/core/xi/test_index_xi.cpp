#include "core/xi/IndexXi.h"
#include "core/xi/XiClientServeur.h"
#include "platform/Collation.h"
#include "platform/PartageLectures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <thread>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_index_xi {

using namespace kc;

namespace tidx {

struct TFiche {
  uint32_t Code = 0;
  std::string Nom;
  int32_t Valeur = 0;
  bool Actif = false;
  double Date = 0;
};
BOOST_DESCRIBE_STRUCT(TFiche, (), (Code, Nom, Valeur, Actif, Date))

TFiche F(uint32_t code, std::string nom = {}, int32_t valeur = 0, bool actif = false, double date = 0) {
  TFiche f;
  f.Code = code;
  f.Nom = std::move(nom);
  f.Valeur = valeur;
  f.Actif = actif;
  f.Date = date;
  return f;
}

struct Table {
  TXi<TFiche>* t = new TXi<TFiche>();
  ~Table() { t->Free(); }
  TXi<TFiche>* operator->() { return t; }
};

std::vector<uint32_t> V(std::initializer_list<uint32_t> v) { return v; }

TEST(IndexXi, UniqueRefuseLeDoublon) {
  Table t;
  auto* u = t->DeclarerIndex(true, {"Code"});
  auto* nu = t->DeclarerIndex(false, {"Valeur"});
  EXPECT_EQ(t->Creer(F(5, "a", 1)), 1u);
  EXPECT_EQ(t->Creer(F(5, "b", 1)), 0u);
  EXPECT_EQ(t->Statut(), kStatutInsertionRefusee);
  EXPECT_EQ(t->HookRefus(), u);
  EXPECT_EQ(t->Creer(F(6, "b", 1)), 2u);
  EXPECT_EQ(t->Creer(F(4, "c", 0)), 3u);
  EXPECT_EQ(nu->TousLesNumeros(), V({3, 1, 2}));  // equal keys by number
  EXPECT_EQ(u->TousLesNumeros(), V({3, 1, 2}));
  // A modification onto an existing key is refused (-5), onto its own key accepted.
  TFiche f = F(6, "x", 9);
  EXPECT_FALSE(t->Remplacer(1, &f));
  EXPECT_EQ(t->Statut(), kStatutModificationRefusee);
  f.Code = 5;
  EXPECT_TRUE(t->Remplacer(1, &f));
  EXPECT_EQ(nu->TousLesNumeros(), V({3, 2, 1}));
}

// Keys that come in order go at the end without a search: the last key
// itself, a key below it and a key equal to a deleted last one still get
// their answers.
TEST(IndexXi, UniqueClesDansLOrdre) {
  Table t;
  auto* u = t->DeclarerIndex(true, {"Code", "Valeur"});
  for (uint32_t c = 1; c <= 5; ++c) EXPECT_EQ(t->Creer(F(c * 10, "", 1)), c);
  EXPECT_EQ(t->Creer(F(50, "", 1)), 0u);  // the last key
  EXPECT_EQ(t->Statut(), kStatutInsertionRefusee);
  EXPECT_EQ(t->Creer(F(50, "", 2)), 6u);  // first field equal, the second above
  EXPECT_EQ(t->Creer(F(30, "", 1)), 0u);  // a key inside
  EXPECT_EQ(t->Creer(F(25, "", 1)), 7u);  // a new key inside
  EXPECT_EQ(t->Creer(F(50, "", 0)), 8u);  // below the last
  EXPECT_EQ(u->TousLesNumeros(), V({1, 2, 7, 3, 4, 8, 5, 6}));
  EXPECT_TRUE(t->Supprimer(6));
  EXPECT_EQ(t->Creer(F(50, "", 2)), 6u);
  EXPECT_EQ(u->TousLesNumeros(), V({1, 2, 7, 3, 4, 8, 5, 6}));
  u->Verifier();
}

TEST(IndexXi, ClesTexteSansCasse) {
  Table t;
  t->DeclarerIndex(true, {"Nom"});
  EXPECT_NE(t->Creer(F(1, "Dupont")), 0u);
  EXPECT_EQ(t->Creer(F(2, "DUPONT")), 0u);
  EXPECT_NE(t->Creer(F(3, "Dupont-Martin")), 0u);
  EXPECT_NE(t->Creer(F(4, "Dupont Martin")), 0u);  // differs from the hyphenated name
  EXPECT_EQ(t->Creer(F(5, "dupont-martin")), 0u);
  EXPECT_NE(t->Creer(F(6, "Dup\xC3\xB4nt")), 0u);  // an accent makes another key
}

TEST(IndexXi, FiltreBooleen) {
  Table t;
  auto* actifs = t->DeclarerIndex(false, {"Valeur"}, "Actif");
  auto* inactifs = t->DeclarerIndex(true, {"Valeur"}, "!Actif");
  t->Creer(F(1, "", 3, true));
  t->Creer(F(2, "", 1, false));
  t->Creer(F(3, "", 2, true));
  EXPECT_EQ(actifs->TousLesNumeros(), V({3, 1}));
  EXPECT_EQ(inactifs->TousLesNumeros(), V({2}));
  TFiche f;
  t->LireArticle(1, f);
  f.Actif = false;
  t->Remplacer(1, &f);
  EXPECT_EQ(actifs->TousLesNumeros(), V({3}));
  EXPECT_EQ(inactifs->TousLesNumeros(), V({2, 1}));
  t->LireArticle(2, f);
  f.Actif = true;
  f.Valeur = 10;
  t->Remplacer(2, &f);
  EXPECT_EQ(actifs->TousLesNumeros(), V({3, 2}));
  EXPECT_EQ(inactifs->TousLesNumeros(), V({1}));
  // The unique filtered index only refuses among the articles it holds.
  EXPECT_NE(t->Creer(F(4, "", 3, true)), 0u);
  EXPECT_EQ(t->Creer(F(5, "", 3, false)), 0u);
}

TEST(IndexXi, FiltrePredicat) {
  Table t;
  t->Creer(F(1, "a", 5));
  int32_t seuil = 4;  // read at each call: the predicate is asked, not cached
  auto* grands = t->DeclarerIndex(false, {"Nom"}, std::function<bool(const TFiche&)>(
                                                     [&](const TFiche& f) { return f.Valeur > seuil; }));
  auto* uniques = t->DeclarerIndex(true, {"Code"}, std::function<bool(const TFiche&)>(
                                                       [](const TFiche& f) { return f.Nom == "p"; }));
  // An article already in the table joins the index when it is declared.
  EXPECT_EQ(grands->TousLesNumeros(), V({1}));
  t->Creer(F(2, "c", 9));
  t->Creer(F(3, "b", 1));
  EXPECT_EQ(grands->TousLesNumeros(), V({1, 2}));
  // A modification moves an article in or out.
  TFiche f;
  t->LireArticle(3, f);
  f.Valeur = 10;
  t->Remplacer(3, &f);
  EXPECT_EQ(grands->TousLesNumeros(), V({1, 3, 2}));
  t->LireArticle(1, f);
  f.Valeur = 0;
  t->Remplacer(1, &f);
  EXPECT_EQ(grands->TousLesNumeros(), V({3, 2}));
  // A rolled-back level gives the filtered entries back.
  t->DebuterTransaction();
  t->Supprimer(2);
  uint32_t n = t->Creer(F(4, "d", 8));
  EXPECT_EQ(grands->TousLesNumeros(), V({3, n}));
  t->AnnulerTransaction();
  EXPECT_EQ(grands->TousLesNumeros(), V({3, 2}));
  // The unique filtered index refuses only among the articles it holds.
  EXPECT_NE(t->Creer(F(7, "p")), 0u);
  EXPECT_NE(t->Creer(F(7, "q")), 0u);
  EXPECT_EQ(t->Creer(F(7, "p")), 0u);
  EXPECT_EQ(t->HookRefus(), uniques);
  // No predicate: every article.
  auto* tous = t->DeclarerIndex(false, {"Code"}, std::function<bool(const TFiche&)>());
  EXPECT_EQ(static_cast<uint32_t>(tous->NbArticles()), t->GetNbArticles());
}

TEST(IndexXi, OrdreInverseEtNiveau) {
  Table t;
  auto* idx = t->DeclarerIndex(false, {"Nom", "!Date"});
  t->Creer(F(1, "b", 0, false, 10));
  t->Creer(F(2, "a", 0, false, 5));
  t->Creer(F(3, "b", 0, false, 20));
  t->Creer(F(4, "a", 0, false, 7));
  EXPECT_EQ(idx->TousLesNumeros(), V({4, 2, 3, 1}));
  EXPECT_EQ(idx->ToString(), "TIndexComparaison<essai_core_xi_index_xi::tidx::TFiche> [Nom, !Date]");
  TFiche cle = F(0, "B", 0, false, 999);
  EXPECT_EQ(idx->ChercherNumeroArticle(&cle, 1), 3u);  // first of "b", whatever the date
  EXPECT_EQ(idx->ChercherNumeroArticle(&cle, 0), 0u);
  EXPECT_EQ(idx->CompterArticles(&cle, 1), 2);
  EXPECT_EQ(idx->ChercherNumerosArticles(&cle, 1), V({3, 1}));
  std::vector<uint32_t> n{1, 9, 2, 1, 3};
  EXPECT_EQ(idx->TrierNumerosArticles(n, false), V({2, 3, 1, 1}));
  EXPECT_EQ(idx->TrierNumerosArticles(n, true), V({2, 3, 1}));
}

TEST(IndexXi, ParcoursDepuisUneCleAbsente) {
  Table t;
  auto* idx = t->DeclarerIndex(true, {"Code"});
  for (uint32_t c : {10u, 30u, 20u, 40u}) t->Creer(F(c));
  TIterateurIndexXi it;
  TFiche cle = F(25);
  EXPECT_FALSE(it.InitSurCle(idx, &cle));
  std::vector<uint32_t> codes;
  TFiche f;
  while (it.Suivant(&f)) codes.push_back(f.Code);
  EXPECT_EQ(codes, V({30, 40}));  // goes on to the end of the index
  cle.Code = 20;
  EXPECT_TRUE(it.InitSurCle(idx, &cle));
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.Numero(), 3u);
  cle.Code = 99;
  EXPECT_FALSE(it.InitSurCle(idx, &cle));
  EXPECT_FALSE(it.MoveNext());
}

TEST(IndexXi, SuppressionDeLArticleCourantFinitLeParcours) {
  Table t;
  auto* idx = t->DeclarerIndex(false, {"Code"});
  for (uint32_t c = 1; c <= 5; ++c) t->Creer(F(c));
  TIterateurIndexXi it;
  it.Init(idx);
  ASSERT_TRUE(it.MoveNext());
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.Numero(), 2u);
  t->Supprimer(2);
  EXPECT_FALSE(it.MoveNext());
  // An article inserted before the current one: the walk goes on from the
  // current article.
  it.Init(idx);
  it.MoveNext();
  it.MoveNext();
  EXPECT_EQ(it.Numero(), 3u);
  t->Creer(F(0));
  std::vector<uint32_t> suite;
  while (it.MoveNext()) suite.push_back(it.Numero());
  EXPECT_EQ(suite, V({4, 5}));
}

// A comparison whose order can be turned around, to break an index on purpose.
bool gInverse = false;
int32_t ComparaisonInstable(const void*, const void* a, const void* b, int32_t) {
  int32_t x = static_cast<const TFiche*>(a)->Valeur, y = static_cast<const TFiche*>(b)->Valeur;
  int32_t r = x < y ? -1 : (x > y ? 1 : 0);
  return gInverse ? -r : r;
}

TEST(IndexXi, VerificationDesIndexes) {
  struct Garde {
    ~Garde() {
      OptionsLibrairies().xi.verifindexes = false;
      gInverse = false;
    }
  } g;
  Table t;
  auto* idx = t->DeclarerIndexAvecFonction(false, &ComparaisonInstable, nullptr);
  t->Creer(F(1, "", 1));
  t->Creer(F(2, "", 2));
  t->Creer(F(3, "", 3));
  OptionsLibrairies().xi.verifindexes = true;
  EXPECT_EQ(idx->NbArticles(), 3);
  gInverse = true;
  t->Creer(F(4, "", 4));
  try {
    idx->NbArticles();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erreur de tri !");
  }
}

// The check also runs when nothing is pending: an index already placed,
// unique or not, is checked on the next lookup, walk step and change of mode
// function.
TEST(IndexXi, VerificationSansEntreeEnAttente) {
  struct Garde {
    ~Garde() {
      OptionsLibrairies().xi.verifindexes = false;
      gInverse = false;
    }
  } g;
  using TOperation = std::function<void(TIndexComparaison<TFiche>*)>;
  const std::pair<const char*, TOperation> operations[] = {
      {"NbArticles", [](TIndexComparaison<TFiche>* i) { i->NbArticles(); }},
      {"ChercherNumeroArticle",
       [](TIndexComparaison<TFiche>* i) {
         TFiche cle = F(0, "", 2);
         i->ChercherNumeroArticle(&cle);
       }},
      {"pas de parcours",
       [](TIndexComparaison<TFiche>* i) {
         TIterateurIndexXi it;
         it.Init(i);
         while (it.MoveNext()) {
         }
       }},
      {"SetFonctionMode", [](TIndexComparaison<TFiche>* i) { i->SetFonctionMode(i->FonctionMode(), i->ContexteMode()); }},
  };
  for (bool unique : {true, false}) {
    for (const auto& [nom, operation] : operations) {
      SCOPED_TRACE(std::string(nom) + (unique ? " unique" : " non unique"));
      OptionsLibrairies().xi.verifindexes = false;
      gInverse = false;
      Table t;
      auto* idx = t->DeclarerIndexAvecFonction(unique, &ComparaisonInstable, nullptr);
      for (int32_t v : {1, 2, 3}) t->Creer(F(static_cast<uint32_t>(v), "", v));
      ASSERT_EQ(idx->NbArticles(), 3);  // everything placed
      ASSERT_EQ(idx->NbEnAttente(), 0);
      OptionsLibrairies().xi.verifindexes = true;
      gInverse = true;
      EXPECT_THROW(operation(idx), Exception);
    }
  }
}

TEST(IndexXi, ControleSurCasFabriques) {
  // Records changed in place, behind the index's back, give each defect of
  // order its own message. Mode 1 when Actif is False, 2 when True.
  struct Cas {
    TFiche avant[2];
    TFiche apres[2];
    const char* message;
  };
  const Cas cas[] = {
      {{F(1, "", 1, false), F(2, "", 1, true)}, {F(1, "", 1, true), F(2, "", 1, false)},
       "Erreur de tri (mode indexation) !"},
      {{F(1, "", 1, false), F(2, "", 2, false)}, {F(1, "", 1, false), F(2, "", 1, false)},
       "Erreur de tri (doublon) !"},
      {{F(1, "", 2, true), F(2, "", 1, true)}, {F(1, "", 1, true), F(2, "", 1, true)},
       "Erreur de tri (numéros articles sur tri non unique)"},
  };
  static const TFiltreChampBool filtre{offsetof(TFiche, Actif), {1, 2}};
  for (const Cas& c : cas) {
    Table t;
    auto* idx = &t->CreerHook<TIndexComparaison<TFiche>>(nullptr, &TFiltreChampBool::Filtrer, &filtre,
                                                          &ComparaisonInstable, nullptr, std::vector<const TInfoChamp*>{});
    for (const TFiche& f : c.avant) ASSERT_NE(t->Creer(f), 0u);
    ASSERT_EQ(idx->NbArticles(), 2);
    idx->Verifier();
    for (uint32_t n = 1; n <= 2; ++n) TArticle<TFiche>::Record(t->GetArticle(n)) = c.apres[n - 1];
    try {
      idx->Verifier();
      FAIL() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(IndexXi, SuppressionParLots) {
  Table t;
  auto* u = t->DeclarerIndex(true, {"Code"});
  auto* nu = t->DeclarerIndex(false, {"Valeur"});
  std::vector<uint32_t> numeros;
  for (uint32_t i = 1; i <= 200; ++i) t->Creer(F(i, "", static_cast<int32_t>(i % 7)));
  nu->NbArticles();  // place the pending entries
  for (uint32_t i = 201; i <= 220; ++i) t->Creer(F(i, "", static_cast<int32_t>(i % 7)));  // some still pending
  for (uint32_t i = 2; i <= 220; i += 2) numeros.push_back(i);
  EXPECT_EQ(t->SupprimerNumeros(numeros), 0u);
  EXPECT_EQ(u->NbArticles(), 110);
  EXPECT_EQ(nu->NbArticles(), 110);
  nu->Verifier();
  u->Verifier();
  // A failing number stops the deletion; the articles not deleted stay indexed.
  std::vector<uint32_t> autres;
  for (uint32_t i = 1; i <= 150; i += 2) autres.push_back(i);
  autres.insert(autres.begin() + 40, 2);  // already deleted
  EXPECT_EQ(t->SupprimerNumeros(autres), 2u);
  EXPECT_EQ(t->GetNbArticles(), 70u);
  EXPECT_EQ(u->NbArticles(), 70);
  EXPECT_EQ(nu->NbArticles(), 70);
  nu->Verifier();
  u->Verifier();
  TFiche cle = F(81);
  EXPECT_EQ(u->ChercherNumeroArticle(&cle), 81u);
  // Inside a begun transaction whose level is not open yet: the rollback
  // brings every entry back.
  for (uint32_t i = 1000; i < 1010; ++i) t->Creer(F(i, "", 3));
  std::vector<uint32_t> avantU = u->TousLesNumeros(), avantNu = nu->TousLesNumeros();
  t->DebuterTransaction();
  std::vector<uint32_t> tous = t->GetNumerosArticles();
  ASSERT_GT(tous.size(), 70u);
  EXPECT_EQ(t->SupprimerNumeros(tous), 0u);
  EXPECT_EQ(u->NbArticles(), 0);
  t->AnnulerTransaction();
  EXPECT_EQ(u->TousLesNumeros(), avantU);
  EXPECT_EQ(nu->TousLesNumeros(), avantNu);
}

TEST(IndexXi, RendreUniqueEtNonUnique) {
  Table t;
  auto* idx = t->DeclarerIndex(false, {"Valeur"});
  t->Creer(F(1, "", 1));
  t->Creer(F(2, "", 1));
  t->Creer(F(3, "", 2));
  t->Creer(F(4, "", 1));
  EXPECT_EQ(idx->ListeDoublons(), (TypeTableauDoublons{{1, 2, 4}}));
  struct Ctx {
    TXi<TFiche>* t;
    int appels = 0;
  } ctx{t.t};
  auto gestion = [](void* c, const TypeTableauDoublons& d) {
    auto* x = static_cast<Ctx*>(c);
    ++x->appels;
    // Keeps the first of each group, moves the others to new values.
    for (const auto& g : d)
      for (size_t i = 1; i < g.size(); ++i) {
        TFiche f;
        x->t->LireArticle(g[i], f);
        f.Valeur = 100 + static_cast<int32_t>(g[i]);
        x->t->Remplacer(g[i], &f);
      }
  };
  EXPECT_THROW(RendreIndexUnique(idx), EExceptionDetectionDoublon);
  RendreIndexUnique(idx, gestion, &ctx);
  EXPECT_EQ(ctx.appels, 1);
  EXPECT_EQ(t->Creer(F(9, "", 2)), 0u);  // now unique
  RendreIndexNonUnique(idx);
  EXPECT_NE(t->Creer(F(9, "", 2)), 0u);
  try {
    RendreIndexNonUnique(idx);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Ne gère pas encore les index non uniformes");
  }
}

TEST(IndexXi, ChampInconnu) {
  Table t;
  EXPECT_THROW(t->DeclarerIndex(true, {"Absent"}), EExceptionErreurCreationIndex);
}

// ---------------------------------------------------------------------------
// Random changes and transactions against a plain model.

struct Modele {
  std::map<uint32_t, TFiche> articles;
};

// The order of an index: key, then mode, then number.
std::vector<uint32_t> OrdreAttendu(const Modele& m, TIndexComparaison_* idx) {
  std::vector<uint32_t> r;
  for (const auto& [n, f] : m.articles)
    if (idx->ModeDe(&f) != 0) r.push_back(n);
  std::stable_sort(r.begin(), r.end(), [&](uint32_t a, uint32_t b) {
    const TFiche& fa = m.articles.at(a);
    const TFiche& fb = m.articles.at(b);
    int32_t c = idx->Comparer(&fa, &fb, 0);
    if (c) return c < 0;
    uint8_t ma = idx->ModeDe(&fa), mb = idx->ModeDe(&fb);
    if (ma != mb) return ma < mb;
    return a < b;
  });
  return r;
}

bool CleUniquePrise(const Modele& m, TIndexComparaison_* idx, const TFiche& f, uint32_t sauf) {
  if (idx->ModeDe(&f) != 1) return false;
  for (const auto& [n, g] : m.articles)
    if (n != sauf && idx->ModeDe(&g) != 0 && idx->Comparer(&g, &f, 0) == 0) return true;
  return false;
}

void Sequence(uint32_t graine, std::map<std::string, int>& vus) {
  std::mt19937 rng(graine);
  auto alea = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  const char* noms[] = {"alpha", "Alpha", "beta", "g\xC3\xA9rard", "Gerard", "delta", "l'ami", "lami"};
  auto fiche = [&] {
    return F(alea(400), noms[alea(8)], static_cast<int32_t>(alea(10)) - 5, alea(2) == 0, alea(50) * 1.5);
  };
  Table t;
  std::vector<TIndexComparaison_*> index{
      t->DeclarerIndex(true, {"Code"}),
      t->DeclarerIndex(false, {"Nom", "!Valeur"}),
      t->DeclarerIndex(true, {"Valeur", "Nom"}, "Actif"),
      t->DeclarerIndex(false, {"!Date"}, "!Actif"),
      t->DeclarerIndex(true, {"Nom", "Date"}),
  };
  Modele m;
  std::vector<Modele> niveaux;  // the model at each open begin
  auto verifier = [&](int etape) {
    ASSERT_EQ(t->GetNbArticles(), m.articles.size()) << etape;
    for (const auto& [n, f] : m.articles) {
      TFiche g;
      ASSERT_TRUE(t->LireArticle(n, g)) << etape;
      ASSERT_EQ(g.Code, f.Code);
      ASSERT_EQ(g.Nom, f.Nom);
      ASSERT_EQ(g.Valeur, f.Valeur);
    }
    for (auto* idx : index) {
      ASSERT_EQ(idx->TousLesNumeros(), OrdreAttendu(m, idx)) << etape << " " << idx->ToString();
      idx->Verifier();
    }
    // Lookups of the unique code (answered by its hashed side index).
    std::map<uint32_t, uint32_t> parCode;
    for (const auto& [n, f] : m.articles) parCode.emplace(f.Code, n);
    for (uint32_t code = 0; code < 400; code += 7) {
      TFiche cle = F(code);
      auto it = parCode.find(code);
      ASSERT_EQ(index[0]->ChercherNumeroArticle(&cle), it == parCode.end() ? 0u : it->second) << etape << " " << code;
    }
  };
  for (int etape = 0; etape < 6000; ++etape) {
    uint32_t op = alea(100);
    if (op < 45) {
      TFiche f = fiche();
      bool refus = false;
      for (auto* idx : index) refus = refus || CleUniquePrise(m, idx, f, 0);
      uint32_t n = t->Creer(f);
      ASSERT_EQ(n == 0, refus) << etape;
      ++vus[refus ? "insertion refusée" : "insertion"];
      if (n) {
        ASSERT_EQ(m.articles.count(n), 0u);
        m.articles[n] = f;
      }
    } else if (op < 65 && !m.articles.empty()) {
      auto it = std::next(m.articles.begin(), alea(static_cast<uint32_t>(m.articles.size())));
      TFiche f = it->second;
      switch (alea(4)) {
        case 0: f.Code = alea(400); break;
        case 1: f.Nom = noms[alea(8)]; break;
        case 2: f.Actif = !f.Actif; break;
        default: f.Valeur = static_cast<int32_t>(alea(10)) - 5; f.Date = alea(50) * 1.5; break;
      }
      bool refus = false;
      for (auto* idx : index) refus = refus || CleUniquePrise(m, idx, f, it->first);
      ASSERT_EQ(t->Remplacer(it->first, &f), !refus) << etape;
      ++vus[refus ? "modification refusée" : "modification"];
      if (!refus) it->second = f;
    } else if (op < 72 && !m.articles.empty()) {
      auto it = std::next(m.articles.begin(), alea(static_cast<uint32_t>(m.articles.size())));
      ASSERT_TRUE(t->Supprimer(it->first));
      m.articles.erase(it);
    } else if (op < 74 && m.articles.size() > 80) {
      std::vector<uint32_t> nums;
      for (const auto& [n, f] : m.articles)
        if (alea(10) != 0) nums.push_back(n);
      std::shuffle(nums.begin(), nums.end(), rng);
      ASSERT_EQ(t->SupprimerNumeros(nums), 0u);
      if (nums.size() > 70) ++vus["lot"];
      for (uint32_t n : nums) m.articles.erase(n);
    } else if (op < 84 && niveaux.size() < 4) {
      t->DebuterTransaction();
      niveaux.push_back(m);
    } else if (op < 93 && !niveaux.empty()) {
      t->ValiderTransaction();
      niveaux.pop_back();
    } else if (op < 96 && !niveaux.empty()) {
      t->AnnulerTransaction();
      m = niveaux.back();
      niveaux.pop_back();
      ++vus["annulation"];
    } else if (op < 99 && alea(8) == 0) {
      t->Vider();
      m.articles.clear();
      ++vus["vidage"];
    }
    if (etape % 50 == 0) verifier(etape);
    if (::testing::Test::HasFatalFailure()) return;
  }
  while (!niveaux.empty()) {
    t->AnnulerTransaction();
    m = niveaux.back();
    niveaux.pop_back();
  }
  verifier(-1);
}

// The order of an index on a text is the collator's own comparison, then
// the number, over accents, hyphens, apostrophes, spaces, case and
// ligatures, through insertions, changes and rolled-back changes; a lookup
// finds the first article of an equal text.
TEST(IndexXi, OrdreDesTextesCommeLeCollateur) {
  const std::vector<std::string> morceaux{"a", "A", "e", "\xC3\xA9", "\xC3\x89", "\xC3\xA8", "o", "oe", "\xC5\x93",
                                          "\xC5\x92", "ae", "\xC3\xA6", "-", "'", "\xE2\x80\x99", " ", "z", "Z",
                                          "1", "c", "\xC3\xA7", "l", "L", "D'", "de ", "Le "};
  std::mt19937 rng(2026);
  auto texte = [&] {
    std::string s;
    size_t n = 1 + rng() % 5;
    for (size_t i = 0; i < n; ++i) s += morceaux[rng() % morceaux.size()];
    return s;
  };
  Table t;
  auto* idx = t->DeclarerIndex(false, {"Nom"});
  auto* inverse = t->DeclarerIndex(false, {"!Nom", "Code"});
  std::map<uint32_t, std::string> noms;
  auto verifier = [&](const char* etape) {
    std::vector<uint32_t> attendu;
    for (const auto& [n, nom] : noms) attendu.push_back(n);
    std::stable_sort(attendu.begin(), attendu.end(),
                     [&](uint32_t a, uint32_t b) { return platform::ComparerTexte(noms[a], noms[b]) < 0; });
    ASSERT_EQ(idx->TousLesNumeros(), attendu) << etape;
    std::vector<uint32_t> attenduInverse = attendu;
    std::stable_sort(attenduInverse.begin(), attenduInverse.end(), [&](uint32_t a, uint32_t b) {
      int c = platform::ComparerTexte(noms[a], noms[b]);
      return c != 0 ? c > 0 : a < b;  // the code is the number here
    });
    ASSERT_EQ(inverse->TousLesNumeros(), attenduInverse) << etape;
    for (size_t i = 0; i < attendu.size(); i += 3) {
      TFiche cle = F(0, noms[attendu[i]]);
      uint32_t premier = attendu[i];
      for (size_t j = i; j-- > 0 && platform::ComparerTexte(noms[attendu[j]], cle.Nom) == 0;) premier = attendu[j];
      ASSERT_EQ(idx->ChercherNumeroArticle(&cle), premier) << etape << " " << cle.Nom;
    }
  };
  for (int i = 0; i < 1500; ++i) {
    std::string nom = texte();
    uint32_t n = t->Creer(F(0, nom));
    ASSERT_NE(n, 0u);
    TFiche f = F(n, nom);
    ASSERT_TRUE(t->Remplacer(n, &f));
    noms[n] = nom;
  }
  verifier("insertions");
  // Changes, some of them rolled back.
  for (int tour = 0; tour < 6; ++tour) {
    auto avant = noms;
    t->DebuterTransaction();
    for (int i = 0; i < 200; ++i) {
      uint32_t n = 1 + static_cast<uint32_t>(rng() % 1500);
      if (!noms.count(n)) continue;
      if (rng() % 5 == 0) {
        ASSERT_TRUE(t->Supprimer(n));
        noms.erase(n);
      } else {
        TFiche f = F(n, texte());
        ASSERT_TRUE(t->Remplacer(n, &f));
        noms[n] = f.Nom;
      }
    }
    verifier("changements");
    if (tour % 2) {
      t->AnnulerTransaction();
      noms = avant;
      verifier("annulation");
    } else {
      t->ValiderTransaction();
    }
  }
}

TEST(IndexXi, SequenceAleatoireContreUnModele) {
  struct Garde {
    ~Garde() { OptionsLibrairies().xi.verifindexes = false; }
  } garde;
  OptionsLibrairies().xi.verifindexes = true;
  std::map<std::string, int> vus;  // what the sequences went through
  for (uint32_t graine : {20261212u, 7u, 11u}) {
    SCOPED_TRACE(graine);
    Sequence(graine, vus);
    if (HasFatalFailure()) return;
  }
  for (const char* k :
       {"insertion", "insertion refusée", "modification", "modification refusée", "lot", "annulation", "vidage"})
    EXPECT_GT(vus[k], 2) << k;
}

}  // namespace tidx

namespace tidx {

// Reader threads sharing the main thread's tables: the main thread settles
// the indexes first (pending entries placed, side hash built); a reader then
// finds through them without changing them, is refused any change of a
// shared table before it happens, and changes a table of its own freely.
TEST(IndexXi, ReaderThreadsOnlyReadSharedTables) {
  Table t;
  auto* code = t->DeclarerIndex(true, {"Code"});
  auto* nom = t->DeclarerIndex(false, {"Nom"});
  for (uint32_t i = 1; i <= 50; ++i) t->Creer(F(100 + i, "fiche " + std::to_string(i % 7), static_cast<int32_t>(i)));
  EXPECT_GT(nom->NbEnAttente(), 0);
  PreparerLecturesPartageesTablesXi();
  EXPECT_EQ(nom->NbEnAttente(), 0);
  const std::vector<uint32_t> attendus = nom->TousLesNumeros();

  std::vector<std::thread> lecteurs;
  std::atomic<int> refus{0}, trouves{0};
  for (int i = 0; i < 4; ++i)
    lecteurs.emplace_back([&] {
      const platform::TPartageLectures::TLecture lecture;
      for (uint32_t c = 101; c <= 150; ++c) {
        const TFiche cle = F(c);
        if (code->ChercherNumeroArticle(&cle) == c - 100) ++trouves;
      }
      const TFiche cleNom = F(0, "fiche 3");
      if (nom->CompterArticles(&cleNom) == 7) ++trouves;
      TFiche f = F(999, "intrus");
      try {
        t->Creer(f);
      } catch (const std::exception&) {
        if (platform::TPartageLectures::PrendreEcritureRefusee()) ++refus;
      }
      Table propre;
      EXPECT_EQ(propre->Creer(F(1, "a")), 1u);
    });
  for (auto& l : lecteurs) l.join();
  EXPECT_EQ(trouves.load(), 4 * 51);
  EXPECT_EQ(refus.load(), 4);
  EXPECT_EQ(t->GetNbArticles(), 50u);
  EXPECT_EQ(nom->TousLesNumeros(), attendus);

  // Only the tables changed since are prepared again, and each change that
  // leaves entries pending marks its table: a modification, a creation, a
  // rollback.
  TFiche f = F(107, "fiche 0bis", 7);
  ASSERT_TRUE(t->Remplacer(7, &f));
  PreparerLecturesPartageesTablesXi();
  EXPECT_EQ(nom->NbEnAttente(), 0);
  t->DebuterTransaction();
  t->Creer(F(500, "fiche 9"));
  t->AnnulerTransaction();
  PreparerLecturesPartageesTablesXi();
  EXPECT_EQ(nom->NbEnAttente(), 0);
  const TFiche cle = F(107);
  EXPECT_EQ(code->ChercherNumeroArticle(&cle), 7u);
}

}  // namespace tidx

namespace tidx {

// A table that announced its insertions (a table read) answers as one filled
// article by article: the same refusals of unique keys, order, duplicates and
// lookups, whether the announced count is short, exact or beyond what comes;
// inside a level rolled back, the table and its indexes are as before.
TEST(IndexXi, InsertionsAnnonceesCommeUneParUne) {
  struct Indexes {
    TIndexComparaison<TFiche>* code;
    TIndexComparaison<TFiche>* nom;
    TIndexComparaison<TFiche>* valeurNom;
    TIndexComparaison<TFiche>* actifs;
  };
  auto declarer = [](Table& t) {
    return Indexes{t->DeclarerIndex(true, {"Code"}), t->DeclarerIndex(false, {"Nom"}),
                   t->DeclarerIndex(false, {"Valeur", "Nom"}), t->DeclarerIndex(true, {"Valeur"}, "Actif")};
  };
  // Some articles already there, two of them deleted (their numbers come back
  // first), some entries still pending.
  auto preparer = [](Table& t, Indexes& x) {
    for (uint32_t i = 1; i <= 30; ++i) t->Creer(F(1000 + i, "Déjà " + std::to_string(i % 4), static_cast<int32_t>(i % 5)));
    x.nom->NbArticles();
    EXPECT_TRUE(t->Supprimer(7));
    EXPECT_TRUE(t->Supprimer(19));
    t->Creer(F(2000, "déjà 1", 2));
  };
  // What comes: repeated names and values, keys refused by the unique index
  // and by the filtered one.
  auto remplir = [](Table& t, int nombre) {
    std::vector<uint32_t> numeros;
    for (int i = 0; i < nombre; ++i) {
      const uint32_t code = i % 9 == 4 ? 1005u : static_cast<uint32_t>(5000 - i);
      numeros.push_back(t->Creer(F(code, "Nom " + std::to_string(i % 13), i % 6, i % 5 == 0)));
    }
    return numeros;
  };
  auto etat = [](Table& t, Indexes& x) {
    std::vector<std::vector<uint32_t>> r{t->GetNumerosArticles(), x.code->TousLesNumeros(), x.nom->TousLesNumeros(),
                                         x.valeurNom->TousLesNumeros(), x.actifs->TousLesNumeros()};
    for (const auto& d : x.nom->ListeDoublons()) r.push_back(d);
    for (const auto& d : x.valeurNom->ListeDoublons()) r.push_back(d);
    for (const char* n : {"nom 3", "Déjà 2", "absent"}) r.push_back(x.nom->ListeNumeros(F(0, n)));
    r.push_back({x.code->ChercherNumero(F(1005)), x.code->ChercherNumero(F(4990)), x.actifs->ChercherNumero(F(0, "", 5))});
    for (auto* i : {x.code, x.nom, x.valeurNom, x.actifs}) i->Verifier();
    return r;
  };
  const int kVenus = 120;
  Table modele;
  Indexes xm = declarer(modele);
  preparer(modele, xm);
  const std::vector<std::vector<uint32_t>> avant = etat(modele, xm);
  const std::vector<uint32_t> refusModele = remplir(modele, kVenus);
  const std::vector<std::vector<uint32_t>> apres = etat(modele, xm);
  ASSERT_GT(std::count(refusModele.begin(), refusModele.end(), 0u), 10);

  struct Cas {
    uint32_t annonces;
    bool transaction;
    bool annulee;
  };
  for (const Cas& c : {Cas{kVenus, false, false}, Cas{10, false, false}, Cas{5000, false, false},
                       Cas{kVenus, true, false}, Cas{kVenus, true, true}, Cas{3 * kVenus, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.annonces << (c.transaction ? " transaction" : "") << (c.annulee ? " annulée" : ""));
    Table t;
    Indexes x = declarer(t);
    preparer(t, x);
    if (c.transaction) t->DebuterTransaction();
    t->ReserverInsertions(c.annonces);
    EXPECT_EQ(remplir(t, kVenus), refusModele);
    if (c.annulee) {
      t->AnnulerTransaction();
      EXPECT_EQ(etat(t, x), avant);
      continue;
    }
    if (c.transaction) t->ValiderTransaction();
    EXPECT_EQ(etat(t, x), apres);
  }
}

}  // namespace tidx

}  // namespace essai_core_xi_index_xi
