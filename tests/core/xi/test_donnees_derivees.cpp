#include "core/xi/DonneesDerivees.h"
#include "core/xi/XiClientServeur.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_donnees_derivees {

using namespace kc;

namespace tdd {

struct TNoeud {
  std::string Nom;
  uint32_t Parent = 0;
  int32_t Rang = 0;
  bool Coche = false;
  int32_t Poids = 0;
};
BOOST_DESCRIBE_STRUCT(TNoeud, (), (Nom, Parent, Rang, Coche, Poids))

// Counts the modifications the table receives.
class TCompteur : public THookXi {
 public:
  using THookXi::THookXi;
  std::vector<uint32_t> modifies;
  void ApresModification(uint32_t n) override { modifies.push_back(n); }
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
};

struct Arbre : ::testing::Test {
  TXi<TNoeud>* t = new TXi<TNoeud>();
  TCompteur* compteur = &t->CreerHook<TCompteur>();
  void TearDown() override { t->Free(); }
  uint32_t Ajouter(std::string nom, uint32_t parent = 0, int32_t rang = 0) {
    TNoeud n;
    n.Nom = std::move(nom);
    n.Parent = parent;
    n.Rang = rang;
    return t->Creer(n);
  }
  int32_t Rang(uint32_t n) { return t->Donnees(n)->Rang; }
  void SetParent(uint32_t n, uint32_t p) {
    TNoeud x;
    t->LireArticle(n, x);
    x.Parent = p;
    t->Remplacer(n, &x);
  }
};

int32_t ParNom(void*, const void* a, const void* b) {
  const auto& x = static_cast<const TNoeud*>(a)->Nom;
  const auto& y = static_cast<const TNoeud*>(b)->Nom;
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST_F(Arbre, EnsembleDeNumerosSuitLesSuppressions) {
  uint32_t a = Ajouter("a"), b = Ajouter("b"), c = Ajouter("c");
  auto* e = TEnsembleNumerosArticles::Creer(t);
  e->Add(a);
  e->Add(b);
  e->Add(c);
  t->DebuterTransaction();
  t->Supprimer(b);
  EXPECT_EQ(e->Items(), (std::vector<uint32_t>{a, c}));
  t->AnnulerTransaction();
  EXPECT_EQ(e->Items(), (std::vector<uint32_t>{a, b, c}));
  t->DebuterTransaction();
  t->Supprimer(a);
  t->ValiderTransaction();
  EXPECT_EQ(e->Items(), (std::vector<uint32_t>{b, c}));
  t->Vider();
  EXPECT_EQ(e->Count(), 0);
  e->Liberer();
  EXPECT_EQ(t->Hooks().size(), 1u);  // only the counter
}

TEST_F(Arbre, ChampDeRang) {
  uint32_t a = Ajouter("a", 0, 1), b = Ajouter("b", 0, 2), c = Ajouter("c", 0, 3);
  auto tri = CreerChampTriAvecParente(t, "Rang", "Parent", &ParNom, nullptr);
  tri->MettreAJour();
  EXPECT_TRUE(compteur->modifies.empty());  // already 1, 2, 3 in order
  TNoeud x;
  t->LireArticle(a, x);
  x.Nom = "z";
  t->Remplacer(a, &x);
  compteur->modifies.clear();
  tri->MettreAJour();
  EXPECT_EQ(compteur->modifies.size(), 3u);  // all three rewritten
  EXPECT_EQ(Rang(b), 1);
  EXPECT_EQ(Rang(c), 2);
  EXPECT_EQ(Rang(a), 3);
}

TEST_F(Arbre, EnfantApresSonParent) {
  uint32_t racine = Ajouter("m");
  uint32_t enfant = Ajouter("a", racine);   // sorts before its parent by name
  uint32_t autre = Ajouter("b");
  uint32_t petit = Ajouter("0", enfant);
  auto tri = CreerChampTriAvecParente(t, "Rang", "Parent", &ParNom, nullptr);
  tri->MettreAJour();
  // Roots b, m; under m: a, under a: 0.
  EXPECT_EQ(Rang(autre), 1);
  EXPECT_EQ(Rang(racine), 2);
  EXPECT_EQ(Rang(enfant), 3);
  EXPECT_EQ(Rang(petit), 4);
}

TEST_F(Arbre, CyclesDeParents) {
  // Two articles each the other's parent, one its own parent, beside a sane tree.
  uint32_t a = Ajouter("a"), b = Ajouter("b", a), soi = Ajouter("s"), r = Ajouter("r"), f = Ajouter("f", r);
  SetParent(a, b);
  SetParent(soi, soi);
  auto tri = CreerChampTriAvecParente(t, "Rang", "Parent", &ParNom, nullptr);
  tri->MettreAJour();  // ends
  EXPECT_LT(Rang(r), Rang(f));
  std::vector<int32_t> rangs{Rang(a), Rang(b), Rang(soi), Rang(r), Rang(f)};
  std::sort(rangs.begin(), rangs.end());
  EXPECT_EQ(rangs, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // The Boolean update ends too, each article computed once.
  struct Ctx {
    TXi<TNoeud>* t;
    int appels = 0;
  } ctx{t};
  auto coche = CreerCalculChampBoolAvecParente(
      t, "Coche", "Parent",
      [](void* c, uint32_t n) {
        auto* x = static_cast<Ctx*>(c);
        ++x->appels;
        return x->t->Donnees(n)->Nom != "f";
      },
      &ctx);
  coche->MettreAJour();
  EXPECT_EQ(ctx.appels, 5);
  EXPECT_TRUE(t->Donnees(a)->Coche);
  EXPECT_TRUE(t->Donnees(soi)->Coche);
  EXPECT_FALSE(t->Donnees(f)->Coche);
}

TEST_F(Arbre, ChampBooleenNEcritQueCeQuiChange) {
  uint32_t a = Ajouter("a"), b = Ajouter("b", a), c = Ajouter("c", b);
  // Checked when the parent is checked or the name is "a": the parent must
  // be computed first.
  struct Ctx {
    TXi<TNoeud>* t;
    std::vector<uint32_t> ordre;
  } ctx{t, {}};
  auto calcul = [](void* x, uint32_t n) {
    auto* c = static_cast<Ctx*>(x);
    c->ordre.push_back(n);
    const TNoeud* d = c->t->Donnees(n);
    return d->Nom == "a" || (d->Parent && c->t->Donnees(d->Parent)->Coche);
  };
  // Walked in ascending numbers, c would come before its parent b if it
  // were numbered lower: make it so.
  SetParent(b, c);
  SetParent(c, a);
  auto maj = CreerCalculChampBoolAvecParente(t, "Coche", "Parent", calcul, &ctx);
  compteur->modifies.clear();
  maj->MettreAJour();
  EXPECT_EQ(ctx.ordre, (std::vector<uint32_t>{a, c, b}));
  EXPECT_EQ(compteur->modifies, (std::vector<uint32_t>{a, c, b}));
  EXPECT_TRUE(t->Donnees(b)->Coche);
  compteur->modifies.clear();
  maj->MettreAJour();
  EXPECT_TRUE(compteur->modifies.empty());
  // The plain update writes only the article whose field changes.
  TCalculChampBool simple(
      t, t->GetInfosChamps().GetInfoChamp("Coche"), [](void* x, uint32_t n) { return n != *static_cast<uint32_t*>(x); },
      &b);
  simple.MettreAJour();
  EXPECT_EQ(compteur->modifies, (std::vector<uint32_t>{b}));
}

}  // namespace tdd

}  // namespace essai_core_xi_donnees_derivees
