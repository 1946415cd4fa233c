// Transactions over every table of a base, through TSetupBaseXi.
#include <gtest/gtest.h>

#include "tests/model/BaseTransEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_transactions_base {

using namespace kc;
using namespace ::essai;

namespace {

// Each test starts from two sites, a room that names the northern one and a note whose target is
// that room. Etat() turns the three tables into one string and ToutChanger() alters each of them,
// so comparing strings before and after shows what a rollback or a commit did.
struct TransactionsBase : ::testing::Test {
  TPossede<TBaseXiEssai> base = TBaseXi::Creer<TBaseXiEssai>();
  Intf<TBaseTransEssai> gestion{Nouveau<TBaseTransEssai>(base.get())};
  uint32_t nord = 0, sud = 0, a1 = 0, note = 0;

  void SetUp() override {
    TSetupBaseXi::SetBaseTrans(*base, gestion.get());
    nord = base->FSites->Creer("Nord");
    sud = base->FSites->Creer("Sud");
    TypeSalle s;
    s.Nom = "A1";
    s.NumeroSite = nord;
    // References are checked on creation: the sites must exist before the room, and the room
    // before the note.
    s.NumeroSiteObligatoire = nord;
    a1 = base->FSalles->Creer(s);
    TypeNote n;
    n.Texte = "note";
    n.Cible = {TypeGenreCible::gcSalle, a1};
    note = base->FNotes->Creer(n);
  }
  // gestion is declared after base and so is released first; the base is detached from it before
  // that.
  void TearDown() override { TSetupBaseXi::SetBaseTrans(*base, nullptr); }

  // Every table's content as text.
  std::string Etat() {
    std::string r;
    for (uint32_t n : base->FSites->GetNumerosArticles())
      r += "site" + std::to_string(n) + "=" + base->FSites->Donnees(n)->Nom + ";";
    for (uint32_t n : base->FSalles->GetNumerosArticles()) {
      const TypeSalle* s = base->FSalles->Donnees(n);
      // The site number follows the "@", so a room that only moves to another site also changes
      // the text.
      r += "salle" + std::to_string(n) + "=" + s->Nom + "@" + std::to_string(s->NumeroSite) + ";";
    }
    for (uint32_t n : base->FNotes->GetNumerosArticles())
      r += "note" + std::to_string(n) + "=" + base->FNotes->Donnees(n)->Texte + ";";
    return r;
  }
  // Changes every table: creation, modification, deletion.
  void ToutChanger() {
    base->FSites->Creer("Est");
    TypeSalle s;
    // The whole record is read first, so the fields left alone, such as the mandatory site, are
    // written back unchanged.
    base->FSalles->LireArticleExistant(a1, s);
    s.NumeroSite = sud;
    s.Nom = "A1 bis";
    base->FSalles->Modifier(a1, s);
    base->FNotes->SupprimerArticle(note);
  }
};

TEST_F(TransactionsBase, AnnulationRestaureChaqueTable) {
  const std::string avant = Etat();
  Intf<ITransactionBase> t = base->CreerTransaction(false);
  ToutChanger();
  // Without this check, the comparison after the rollback would also pass if nothing had changed.
  ASSERT_NE(Etat(), avant);
  // The indexes follow too.
  EXPECT_EQ(base->FSalles->GetSalleParNom("A1 bis"), a1);
  t->Rollback();
  EXPECT_EQ(Etat(), avant);
  EXPECT_EQ(base->FSalles->GetSalleParNom("A1"), a1);
  EXPECT_EQ(base->FSalles->GetSalleParNom("A1 bis"), 0u);
  // The room had moved to the southern site, so this index must take it back as well as the name
  // index.
  EXPECT_EQ(base->FSalles->GetSallesDuSite(nord), std::vector<uint32_t>{a1});
  // The deleted note is back with its reference: the room is referenced again.
  EXPECT_THROW(base->FSalles->SupprimerArticle(a1), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TransactionsBase, ValidationGardeEtSousTransactionAnnulee) {
  Intf<ITransactionBase> t = base->CreerTransaction(false);
  ToutChanger();
  const std::string change = Etat();
  Intf<ITransactionBase> u;
  t->CreerSousTransaction(u);
  base->FSites->Creer("Ouest");
  // Only "Ouest" goes; the changes made earlier in the outer transaction stay and are then
  // committed.
  u->Rollback();
  EXPECT_EQ(Etat(), change);
  t->Commit();
  EXPECT_EQ(Etat(), change);
  Intf<ITransactionBase> courante;
  gestion->GetTransactionCourante(courante);
  EXPECT_FALSE(courante);
}

TEST_F(TransactionsBase, EnregistrementDeTransaction) {
  TypeTransactionBaseXi t;
  TSetupBaseXi::DebuterTransaction(*base, t);
  EXPECT_EQ(t.FTransactionsXi.size(), 3u);
  EXPECT_EQ(t.FSingletons, &base->Singletons());
  for (int32_t i = 0; i < base->GetNbTables(); ++i) {
    EXPECT_EQ(t.FTransactionsXi[static_cast<size_t>(i)].FTable, base->GetTableFromIndex(i));
    EXPECT_EQ(base->GetTableFromIndex(i)->DebutsEnAttente(), 1);  // opened on the first change
  }
  // Only the sites change, so the loop after validation covers one table really opened and two
  // whose begin was still pending.
  base->FSites->Creer("Est");
  TSetupBaseXi::ValiderTransaction(t);
  EXPECT_TRUE(t.FTransactionsXi.empty());
  EXPECT_EQ(t.FSingletons, nullptr);
  for (int32_t i = 0; i < base->GetNbTables(); ++i) {
    EXPECT_EQ(base->GetTableFromIndex(i)->TransactionOuverte(), nullptr);
    EXPECT_EQ(base->GetTableFromIndex(i)->DebutsEnAttente(), 0);
  }
  // "Nord", "Sud" and the new "Est".
  EXPECT_EQ(base->FSites->GetNbArticles(), 3u);
}

TEST_F(TransactionsBase, SansGestionnaire) {
  TSetupBaseXi::SetBaseTrans(*base, nullptr);
  EXPECT_FALSE(base->EstEnSimulation());
  EXPECT_THROW(base->CreerTransaction(false), Exception);
  TSetupBaseXi::SetBaseTrans(*base, gestion.get());
  // The base and its publisher both take their answer from the manager, so its flag alone switches
  // them to simulation.
  gestion->FOccupee = true;
  EXPECT_TRUE(base->EstEnSimulation());
  EXPECT_TRUE(base->Publisher()->EstEnSimulation());
}

}  // namespace

}  // namespace essai_model_transactions_base
