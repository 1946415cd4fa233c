#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include "core/rpc/ResultatBase.h"
#include "core/xi/Xi.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_rpc_service_base {

using namespace kc;

namespace tsb {

struct TRec {
  uint32_t Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TRec, (), (Valeur))

// A table whose article 1 is a default article: it may be neither modified
// nor deleted.
class TTable : public TCustomXi {
 public:
  TTable() : TCustomXi(TArticle<TRec>::Descripteur()) {}
  bool PeutModifierArticle(uint32_t numero) override { return numero != 1; }
  bool PeutSupprimerArticle(uint32_t numero) override { return numero != 1; }
};

}  // namespace tsb

TEST(ServiceBase, ArticleChecksBeforeModificationAndDeletion) {
  auto* table = new tsb::TTable();
  tsb::TRec r;
  table->Inserer(&r);
  table->Inserer(&r);
  for (auto verifier : {&VerifierModificationArticle, &VerifierSuppressionArticle}) {
    EXPECT_NO_THROW(verifier(*table, 2));
    EXPECT_THROW(verifier(*table, 3), EExceptionArticleInexistant);
    try {
      verifier(*table, 1);
      ADD_FAILURE() << "default article accepted";
    } catch (const EResultat& e) {
      EXPECT_STREQ(e.what(), "Le traitement n'est pas autorisé sur un article par défaut");
      EXPECT_EQ(e.Resultat()->GetMessage(), e.what());
      EXPECT_TRUE(e.Resultat()->EstErreur());
    }
  }
  table->Free();
}

}  // namespace essai_core_rpc_service_base
