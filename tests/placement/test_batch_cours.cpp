// The process-wide batch of course changes: nesting, closing below 0, the
// guard on exceptions, and the batch event of a base's invoker manager.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "placement/BatchCours.h"

namespace essai_batch_cours {

using namespace kc;

// Counts the notifications it gets.
struct TAbonne {
  void SurBatch() { ++Recus; }
  int Recus = 0;
};

// Leaves the process-wide counter at 0 whatever a test did.
class BatchCours : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EstEnModeBatchCours()) << "a batch was left open"; }
  void TearDown() override {
    while (EstEnModeBatchCours()) SortirModeBatchCours();
  }
};

TEST_F(BatchCours, OuvertDeuxFoisFermeTroisFois) {
  struct Etape {
    bool Ouvrir;
    bool EnBatch;
  };
  const Etape etapes[] = {{false, false}, {true, true}, {true, true}, {false, true},
                          {false, false}, {false, false}, {true, true}, {false, false}};
  int i = 0;
  for (const Etape& e : etapes) {
    SCOPED_TRACE(i++);
    if (e.Ouvrir)
      DeclarerModeBatchCours();
    else
      SortirModeBatchCours();
    EXPECT_EQ(EstEnModeBatchCours(), e.EnBatch);
  }
}

// The follow-up of a batch runs at the outermost level only, also when an
// inner loop raises.
TEST_F(BatchCours, LeSuiviAttendLeNiveauLePlusExterieur) {
  std::vector<bool> suivis;
  const auto operation = [&](const std::function<void()>& boucle) {
    {
      TGardeBatchCours garde;
      boucle();
    }
    suivis.push_back(!EstEnModeBatchCours());
  };
  operation([&] {
    operation([] {});
    EXPECT_TRUE(EstEnModeBatchCours());
  });
  EXPECT_EQ(suivis, (std::vector<bool>{false, true}));
  EXPECT_FALSE(EstEnModeBatchCours());
  EXPECT_THROW(
      {
        TGardeBatchCours garde;
        TGardeBatchCours interieure;
        throw std::runtime_error("échec");
      },
      std::runtime_error);
  EXPECT_FALSE(EstEnModeBatchCours());
}

TEST_F(BatchCours, EvenementDuGestionnaireDeLaBase) {
  TGestionnaireInvocateursMultiples gestionnaire, autre;
  auto invocateur = GetInvocateurEvenementBatchCours(gestionnaire);
  ASSERT_TRUE(invocateur);
  // One invoker per manager, found again on every call.
  EXPECT_EQ(GetInvocateurEvenementBatchCours(gestionnaire).get(), invocateur.get());
  EXPECT_NE(GetInvocateurEvenementBatchCours(autre).get(), invocateur.get());
  TAbonne a, b, ailleurs;
  invocateur->Ajouter(TEvenementBatchCours::Methode(&a, &TAbonne::SurBatch));
  invocateur->Ajouter(TEvenementBatchCours::Methode(&b, &TAbonne::SurBatch));
  GetInvocateurEvenementBatchCours(autre)->Ajouter(TEvenementBatchCours::Methode(&ailleurs, &TAbonne::SurBatch));
  // A batch opened twice and closed three times, then fired once.
  DeclarerModeBatchCours();
  DeclarerModeBatchCours();
  for (int i = 0; i < 3; ++i) SortirModeBatchCours();
  EXPECT_FALSE(EstEnModeBatchCours());
  EXPECT_EQ(a.Recus + b.Recus, 0);
  TEvenementBatchCours::Methode diffuser;
  GetInvocateurEvenementBatchCours(gestionnaire)->GetMultiple(diffuser);
  diffuser();
  EXPECT_EQ(a.Recus, 1);
  EXPECT_EQ(b.Recus, 1);
  EXPECT_EQ(ailleurs.Recus, 0);
  // Through the manager's own firing, the same subscribers.
  gestionnaire.Declencher<TEvenementBatchCours>();
  EXPECT_EQ(a.Recus, 2);
  invocateur->Retirer(TEvenementBatchCours::Methode(&a, &TAbonne::SurBatch));
  gestionnaire.Declencher<TEvenementBatchCours>();
  EXPECT_EQ(a.Recus, 2);
  EXPECT_EQ(b.Recus, 3);
}

}  // namespace essai_batch_cours
