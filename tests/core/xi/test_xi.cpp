/*
 * Checks a table of numbered records through TTable, a thin typed layer over the untyped insert,
 * read and replace calls. Numbers start at 1 and freed ones are given out again, so many tests
 * compare the free set, the extent and the next number. The transaction tests also count live
 * elements in the table's two allocators, which shows whether a commit or a cancel leaves copies
 * behind. The rest cover refusing hooks, batch deletion, block growth and the debug dump.
 */
#include "core/xi/Xi.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_xi {

using namespace kc;

namespace txi {

struct TAdresse {
  std::string Ville;
};
BOOST_DESCRIBE_STRUCT(TAdresse, (), (Ville))

struct TRec {
  uint32_t Valeur = 0;
  std::string Nom;
  TAdresse Adresse;
};
// Reflection sees only the members listed here, so a new field of TRec has to be added to the list
// too.
BOOST_DESCRIBE_STRUCT(TRec, (), (Valeur, Nom, Adresse))

class TTable : public TCustomXi {
 public:
  TTable() : TCustomXi(TArticle<TRec>::Descripteur()) {}
  ~TTable() override = default;
  uint32_t Ins(uint32_t v, std::string nom = {}) {
    TRec r;
    r.Valeur = v;
    r.Nom = std::move(nom);
    return Inserer(&r);
  }
  // Reads the whole record first so that only Valeur changes and Nom and Adresse are kept. If n
  // does not exist, the read leaves a blank record and Remplacer returns false.
  bool Mod(uint32_t n, uint32_t v) {
    TRec r;
    LireArticle(n, &r);
    r.Valeur = v;
    return Remplacer(n, &r);
  }
  uint32_t Val(uint32_t n) const {
    TRec r;
    LireArticle(n, &r);
    return r.Valeur;
  }
  std::vector<uint32_t> Libres() const { return FNumerosLibres.Items(); }
};

struct Table {
  TTable* t = new TTable();
  ~Table() { t->Free(); }
  TTable* operator->() { return t; }
};

// A hook that refuses a value and counts the batch-mode calls.
class THookTest : public THookXi {
 public:
  using THookXi::THookXi;
  uint32_t Refuse = 999;
  int Batch = 0;
  bool PeutInserer(uint32_t, const void* r) override { return static_cast<const TRec*>(r)->Valeur != Refuse; }
  bool PeutModifier(uint32_t, const void*, const void* r) override {
    return static_cast<const TRec*>(r)->Valeur != Refuse;
  }
  void EntrerModeBatch(std::span<const uint32_t>) override { ++Batch; }
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
};

std::vector<uint32_t> V(std::initializer_list<uint32_t> v) { return v; }

TEST(Xi, Numerotation) {
  struct Cas {
    std::vector<uint32_t> suppressions;  // after inserting 1..5
    std::vector<uint32_t> libres;
    uint32_t etendue;
    uint32_t suivant;
  };
  // Deleting the last number shrinks the extent, and goes on past numbers already free, which then
  // leave the free set. With {4, 2, 5}: 4 and 2 become free, then deleting 5 takes the extent to 4
  // and on to 3. Since 3 is alive, 2 stays free and is the next number given.
  const Cas cas[] = {
      {{3}, {3}, 5, 3},
      {{5, 4}, {}, 3, 4},
      {{2, 5}, {2}, 4, 2},
      {{1, 2, 3, 4, 5}, {}, 0, 1},
      {{4, 2, 5}, {2}, 3, 2},
  };
  for (const Cas& c : cas) {
    Table t;
    for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(t->Ins(i * 10), i);
    for (uint32_t n : c.suppressions) EXPECT_TRUE(t->Supprimer(n));
    EXPECT_EQ(t->Libres(), c.libres);
    EXPECT_EQ(t->Etendue(), c.etendue);
    EXPECT_EQ(t->Ins(77), c.suivant);
  }
  // Insert 1..5, delete 3: the next two get 3 then 6.
  Table t;
  for (uint32_t i = 1; i <= 5; ++i) t->Ins(i);
  t->Supprimer(3);
  EXPECT_EQ(t->Ins(30), 3u);
  EXPECT_EQ(t->Ins(60), 6u);
  // Insert 1..3, delete 2 then 3: 2 leaves the freed set.
  Table u;
  for (uint32_t i = 1; i <= 3; ++i) u->Ins(i);
  u->Supprimer(2);
  u->Supprimer(3);
  EXPECT_EQ(u->Etendue(), 1u);
  EXPECT_EQ(u->Ins(9), 2u);
}

// Ranks count live articles from 1. With 2 deleted from 1..4 the order is 1, 3, 4, so number 4 has
// rank 3. A freed number has rank 0, and a rank past the end gives number 0.
TEST(Xi, IndexDeCreation) {
  Table t;
  for (uint32_t i = 1; i <= 4; ++i) t->Ins(i);
  t->Supprimer(2);
  TIndexCreation_* ic = t->IndexCreation();
  EXPECT_EQ(ic->NumeroAuRang(2), 3u);
  EXPECT_EQ(ic->RangDuNumero(2), 0);
  EXPECT_EQ(ic->RangDuNumero(4), 3);
  EXPECT_EQ(ic->NumeroAuRang(4), 0u);
  // More than 7 freed numbers: bisection, checked against a plain walk.
  Table u;
  for (uint32_t i = 1; i <= 60; ++i) u->Ins(i);
  for (uint32_t n : {3, 4, 9, 17, 18, 19, 30, 41, 55, 59}) u->Supprimer(n);
  std::vector<uint32_t> vivants = u->GetNumerosArticles();
  ASSERT_EQ(vivants.size(), 50u);
  for (int32_t r = 1; r <= 50; ++r) {
    EXPECT_EQ(u->IndexCreation()->NumeroAuRang(r), vivants[static_cast<size_t>(r - 1)]);
    EXPECT_EQ(u->IndexCreation()->RangDuNumero(vivants[static_cast<size_t>(r - 1)]), r);
  }
}

TEST(Xi, LectureEtModes) {
  Table t;
  t->Ins(1);
  t->Ins(2, "deux");
  t->Supprimer(1);
  // Zero, a freed number and one past the extent all count as missing. The second argument of
  // GetArticle picks the answer: 0 gives null, 1 throws, 2 gives an empty article.
  for (uint32_t n : {0u, 1u, 3u}) {
    EXPECT_EQ(t->GetArticle(n, 0), nullptr);
    EXPECT_THROW(t->GetArticle(n, 1), EExceptionArticleInexistant);
    EXPECT_TRUE(t->EstArticleVide(t->GetArticle(n, 2)));
    TRec r;
    r.Nom = "x";
    EXPECT_FALSE(t->LireArticle(n, &r));
    EXPECT_EQ(r.Nom, "");
    EXPECT_EQ(r.Valeur, 0u);
  }
  TRec r;
  EXPECT_TRUE(t->LireArticle(2, &r));
  EXPECT_EQ(r.Nom, "deux");
  EXPECT_FALSE(t->Supprimer(1));
  EXPECT_EQ(t->Statut(), kStatutSuppressionInexistant);
  EXPECT_FALSE(t->Remplacer(1, &r));
  EXPECT_EQ(t->Statut(), kStatutModificationInexistant);
  EXPECT_NO_THROW(t->VerifierArticleExiste(0, true));
  EXPECT_THROW(t->VerifierArticleExiste(0), EExceptionArticleInexistant);
  std::vector<uint32_t> n{5, 2, 1, 2};
  EXPECT_EQ(t->NumerosExistants(n), V({2, 2}));
}

TEST(Xi, RefusParUnHook) {
  Table t;
  auto* h = &t->CreerHook<THookTest>();
  t->Ins(1);
  // The hook refuses 999. A refusal uses up no number: once the hook is gone, the same insertion
  // gets 2.
  EXPECT_EQ(t->Ins(999), 0u);
  EXPECT_EQ(t->Statut(), kStatutInsertionRefusee);
  EXPECT_EQ(t->HookRefus(), h);
  EXPECT_EQ(t->GetNbArticles(), 1u);
  EXPECT_FALSE(t->Mod(1, 999));
  EXPECT_EQ(t->Statut(), kStatutModificationRefusee);
  EXPECT_EQ(t->Val(1), 1u);
  h->Liberer();  // leaves the table's hook list
  EXPECT_TRUE(t->Hooks().empty());
  EXPECT_EQ(t->Ins(999), 2u);
}

TEST(Xi, SuppressionMultiple) {
  // The hook hears of a batch only above 70 deletions, so the two sizes sit on either side of the
  // limit.
  for (uint32_t nb : {70u, 71u}) {
    Table t;
    auto* h = &t->CreerHook<THookTest>();
    std::vector<uint32_t> numeros;
    for (uint32_t i = 1; i <= nb; ++i) numeros.push_back(t->Ins(i));
    EXPECT_EQ(t->SupprimerNumeros(numeros), 0u);
    EXPECT_EQ(h->Batch, nb > 70 ? 1 : 0);
    EXPECT_EQ(t->GetNbArticles(), 0u);
  }
  Table t;
  for (uint32_t i = 1; i <= 5; ++i) t->Ins(i);
  std::vector<uint32_t> n{1, 2, 9, 3};
  // A non-zero result is the number that could not be deleted. The work stops there, so 3, which
  // comes after 9, survives.
  EXPECT_EQ(t->SupprimerNumeros(n), 9u);
  EXPECT_TRUE(t->ArticleExiste(3));
}

TEST(Xi, BlocsDAllocation) {
  TOperationsRecord ops{8, 8, true, [](void*) {}, [](void*) {}, [](const void*, void*) {}, [](void*) {}};
  TAllocateurRawObjects a(ops, 0, 10);
  std::vector<int32_t> blocs;
  for (int i = 0; i < 10 + 16 + 25 + 1; ++i) {
    // The next block size moves when a block has just been taken, so the value read beforehand is
    // that block's size. The sizes fit n + n/2 + 1 in whole numbers: 10, 16, 25, 38. The final + 1
    // in the loop count opens the fourth block.
    int32_t avant = a.NbElementsProchaineAlloc();
    a.AllouerObjet();
    if (a.NbElementsProchaineAlloc() != avant) blocs.push_back(avant);
  }
  EXPECT_EQ(blocs, (std::vector<int32_t>{10, 16, 25, 38}));
  a.Clear();
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 10);
  EXPECT_EQ(a.NbElemsAlloues(), 0);
  // Given-back elements are reused, last given back first.
  void* x = a.AllouerObjet();
  void* y = a.AllouerObjet();
  a.DetruireObjet(x);
  a.DetruireObjet(y);
  EXPECT_EQ(a.AllouerObjet(), y);
  EXPECT_EQ(a.AllouerObjet(), x);
}

// Blocks of large elements stop growing at 256 KiB: a big table then leaves
// at most one block's worth of elements unused, not a third of them.
TEST(Xi, BlocsDAllocationPlafonnes) {
  TOperationsRecord ops{4096, 8, true, [](void*) {}, [](void*) {}, [](const void*, void*) {}, [](void*) {}};
  TAllocateurRawObjects a(ops, 0, 10);
  std::vector<int32_t> blocs;
  // Blocks of 10, 16, 25, 38, 58 elements, then of 64 (256 KiB) on.
  for (int i = 0; i < 10 + 16 + 25 + 38 + 58 + 64 + 64 + 1; ++i) {
    int32_t avant = a.NbElementsProchaineAlloc();
    a.AllouerObjet();
    if (a.NbElementsProchaineAlloc() != avant) blocs.push_back(avant);
  }
  // After 58 the same growth would give 88, but 256 KiB / 4096 bytes is 64. The blocks of 64 are
  // not listed, because taking them leaves the next size unchanged.
  EXPECT_EQ(blocs, (std::vector<int32_t>{10, 16, 25, 38, 58}));
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 64);
  // A first block above the ceiling keeps its size.
  TAllocateurRawObjects b(ops, 0, 100);
  for (int i = 0; i < 101; ++i) b.AllouerObjet();
  EXPECT_EQ(b.NbElementsProchaineAlloc(), 100);
}

// The inner commit only hands its changes to the outer level. Cancelling that one undoes them too:
// article 1 goes from 11 back to 1, 2 returns and 3 disappears.
TEST(Xi, TransactionImbriquee) {
  Table t;
  t->Ins(1);
  t->Ins(2);
  t->DebuterTransaction();
  t->Mod(1, 10);
  t->DebuterTransaction();
  t->Mod(1, 11);
  t->Mod(2, 20);
  t->Ins(3);
  t->Supprimer(2);
  t->ValiderTransaction();
  EXPECT_EQ(t->Val(1), 11u);
  t->AnnulerTransaction();
  EXPECT_EQ(t->Val(1), 1u);
  EXPECT_EQ(t->Val(2), 2u);
  EXPECT_FALSE(t->ArticleExiste(3));
  EXPECT_EQ(t->GetNbArticles(), 2u);
  EXPECT_EQ(t->TransactionOuverte(), nullptr);
  EXPECT_EQ(t->AllocateurBackups().NbElemsAlloues(), 0);
  EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), 2);
}

// The first change of an article in a level saves a copy, and later changes in that level add
// none. Cancelling the inner level gives back 3, the value when it began.
TEST(Xi, UneSauvegardeParArticleEtParNiveau) {
  Table t;
  t->Ins(1);
  t->DebuterTransaction();
  t->Mod(1, 2);
  t->Mod(1, 3);
  EXPECT_EQ(t->AllocateurBackups().NbElemsAlloues(), 1);
  t->DebuterTransaction();
  t->Mod(1, 4);
  t->Mod(1, 5);
  EXPECT_EQ(t->AllocateurBackups().NbElemsAlloues(), 2);
  t->AnnulerTransaction();
  EXPECT_EQ(t->Val(1), 3u);
  t->AnnulerTransaction();
  EXPECT_EQ(t->Val(1), 1u);
  EXPECT_EQ(t->AllocateurBackups().NbElemsAlloues(), 0);
  EXPECT_EQ(t->GetArticle(1)->FEtat, 0);
}

// A begin is merely counted until something changes. Two begins with no change between them share
// one real level, opened by the Mod, and two commits are needed to close it.
TEST(Xi, DebutsPartagesEtNiveauParesseux) {
  Table t;
  t->Ins(1);
  t->DebuterTransaction();
  t->DebuterTransaction();
  EXPECT_EQ(t->TransactionOuverte(), nullptr);  // nothing changed yet
  t->Mod(1, 2);
  ASSERT_NE(t->TransactionOuverte(), nullptr);
  t->ValiderTransaction();  // drops the shared begin only
  EXPECT_NE(t->TransactionOuverte(), nullptr);
  t->ValiderTransaction();
  EXPECT_EQ(t->TransactionOuverte(), nullptr);
  EXPECT_EQ(t->Val(1), 2u);
  // A begun table that is never changed costs nothing.
  t->DebuterTransaction();
  t->AnnulerTransaction();
  EXPECT_EQ(t->DebutsEnAttente(), 0);
}

// An article created and deleted inside one level has no earlier state to return to, so its
// storage need not wait for the end of the transaction.
TEST(Xi, CreationPuisSuppressionDansLeNiveau) {
  Table t;
  t->Ins(1);
  t->DebuterTransaction();
  uint32_t n = t->Ins(2);
  EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), 2);
  t->Supprimer(n);
  EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), 1);  // given back at once
  t->AnnulerTransaction();
  EXPECT_EQ(t->GetNbArticles(), 1u);
  EXPECT_FALSE(t->ArticleExiste(2));
}

// An article older than the transaction keeps its storage while deleted, so cancelling brings it
// back at the same address. Its number is still listed as free in the meantime.
TEST(Xi, SuppressionAnnuleeRendLeMemeArticle) {
  Table t;
  t->Ins(1, "un");
  t->Ins(2, "deux");
  TArticleXi_* a = t->GetArticle(1);
  t->DebuterTransaction();
  t->Mod(1, 7);
  t->Supprimer(1);
  EXPECT_EQ(t->Libres(), V({1}));
  t->AnnulerTransaction();
  EXPECT_EQ(t->GetArticle(1), a);
  EXPECT_EQ(TArticle<TRec>::Record(a).Valeur, 1u);
  EXPECT_EQ(TArticle<TRec>::Record(a).Nom, "un");
  EXPECT_TRUE(t->Libres().empty());
}

TEST(Xi, ValidationDefinitive) {
  Table t;
  t->Ins(1);
  t->Ins(2);
  t->DebuterTransaction();
  t->Mod(1, 5);
  t->Supprimer(2);
  uint32_t n = t->Ins(3);
  t->ValiderTransaction();
  EXPECT_EQ(t->GetArticle(1)->FEtat, 0);
  EXPECT_EQ(t->GetArticle(n)->FEtat, -2);
  EXPECT_EQ(t->AllocateurBackups().NbElemsAlloues(), 0);
  EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), 2);
  EXPECT_FALSE(t->NumerosLibres().EnTransaction());
}

TEST(Xi, ViderPuisInsererPuisAnnuler) {
  Table t;
  for (uint32_t i = 1; i <= 6; ++i) t->Ins(i, "n" + std::to_string(i));
  t->Supprimer(2);
  t->Supprimer(4);
  t->DebuterTransaction();
  t->Vider();
  EXPECT_EQ(t->GetNbArticles(), 0u);
  // Emptying restarts the numbering at 1 even inside a transaction. The cancel restores the old
  // free set as well, so the later insertion gets 2.
  EXPECT_EQ(t->Ins(100), 1u);
  t->AnnulerTransaction();
  EXPECT_EQ(t->GetNumerosArticles(), V({1, 3, 5, 6}));
  EXPECT_EQ(t->Libres(), V({2, 4}));
  EXPECT_EQ(t->Val(5), 5u);
  EXPECT_EQ(t->Ins(7), 2u);
  // Emptied outside a transaction: the allocator starts again.
  t->Vider();
  EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), 0);
  EXPECT_EQ(t->Ins(1), 1u);
}

TEST(Xi, DestructionAnnuleLesNiveauxOuverts) {
  auto* t = new TTable();
  // A string of 100 characters normally lives on the heap, so a record destroyed twice or not at
  // all is visible to the sanitizers.
  t->Ins(1, std::string(100, 'x'));
  t->DebuterTransaction();
  t->Mod(1, 3);
  t->Ins(2, std::string(100, 'y'));
  t->Free();  // no leak, no double free (checked under the sanitizers)
}

TEST(Xi, VidageDeDebogage) {
  Table t;
  t->Ins(7, "abc");
  t->Ins(8, "d");
  t->Supprimer(1);
  // Reads one text, a four-byte length with the low byte first and then the characters, and moves
  // p past it.
  auto lire = [](const std::vector<uint8_t>& b, size_t& p) {
    uint32_t n = b[p] | b[p + 1] << 8 | b[p + 2] << 16 | static_cast<uint32_t>(b[p + 3]) << 24;
    p += 4;
    std::string s(reinterpret_cast<const char*>(&b[p]), n);
    p += n;
    return s;
  };
  std::vector<uint8_t> b = TDbgXi::NomsChamps(*t.t);
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ(b[0], 0xEF);
  EXPECT_EQ(b[3], 0xDE);
  EXPECT_EQ(b.size() - 8, static_cast<size_t>(b[4] | b[5] << 8));
  size_t p = 8;
  EXPECT_EQ(lire(b, p).substr(0, 9), "Valeur @0");
  EXPECT_EQ(lire(b, p).substr(0, 5), "Nom @");
  EXPECT_EQ(lire(b, p).substr(0, 15), "Adresse.Ville @");  // the record itself is listed by its field
  EXPECT_EQ(p, b.size());
  // Ranks 1..2 of the creation index, then a rank past the end.
  b = TDbgXi::Contenu(*t.t, nullptr, 1, 2);
  p = 8;
  // A row is the article number followed by its three fields. Rank 1 is article 2, since 1 was
  // deleted. Rank 2 does not exist and gives number 0 with placeholders for the fields.
  EXPECT_EQ(lire(b, p), "2");
  EXPECT_EQ(lire(b, p), "8");
  EXPECT_EQ(lire(b, p), "d");
  EXPECT_EQ(lire(b, p), "");
  EXPECT_EQ(lire(b, p), "0");
  EXPECT_EQ(lire(b, p), "<>");
  EXPECT_EQ(lire(b, p), "<>");
  EXPECT_EQ(lire(b, p), "<>");
  EXPECT_EQ(p, b.size());
}

TEST(Xi, ChampsDeLaTable) {
  Table t;
  const TInfoChamp* c = t->GetInfosChamps().GetInfoChamp("ADRESSE.ville");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NomChamp(), "Adresse.Ville");
  EXPECT_EQ(&t->GetInfosChamps(), &t->GetInfosChamps());  // built once
}

}  // namespace txi

}  // namespace essai_core_xi_xi
