// The kinds of establishment a base is given and repaired with, through
// the real establishment and kind services on a root with real
// transactions: a new base holds its three kinds; the version patcher of
// older bases detaches the establishments of a kind without label and
// deletes that kind, and leaves the labelled kinds and their
// establishments alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Etablissements.h"
#include "model/ParametresDemiPension.h"
#include "netbase/ListePatcheursNetBaseKC.h"
#include "netbase/tables/NetTableKC_GenreEtablissement.h"
#include "services/ServiceEtablissement.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_genres_etablissement_base {

class GenresEtablissementBase : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceEtablissement>();
    Service<TServiceGenreEtablissement>();
  }
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
  std::vector<std::string> Libelles() {
    std::vector<std::string> v;
    TXiGenreEtablissement* genres = Racine->XiGenreEtablissement();
    for (uint32_t n : genres->GetNumerosArticles()) v.push_back(genres->Donnees(n)->Libelle);
    return v;
  }
  uint32_t Genre(const std::string& libelle) {
    TypeGenreEtablissement g{0, libelle};
    return Racine->XiGenreEtablissement()->Creer(g);
  }
  uint32_t Etablissement(const std::string& rne, uint32_t genre) {
    TXiEtablissement* etablissements = Racine->XiEtablissement();
    TypeEtablissement e;
    etablissements->InitialiserArticle(e);
    e.NumeroRNE = rne;
    e.NumeroGenreEtablissement = genre;
    return etablissements->Creer(e);
  }
  uint32_t GenreDe(uint32_t etablissement) {
    return Racine->XiEtablissement()->Donnees(etablissement)->NumeroGenreEtablissement;
  }
  // The patchers of a base of that version; the failures they report.
  std::string Patcher(TypeVersion version) {
    // Half-board settings that ask no patcher of their own.
    Racine->ParametresDemiPension()->SetGenresRessources({ProfesseurEx});
    Intf<IListePatchsNetBase> patchs(
        static_cast<IListePatchsNetBase*>(Nouveau<TListePatcheursNetBaseKC>(Racine.get(), PNV_KC, version)));
    Intf<IResultat> echecs;
    patchs->Executer(true, echecs);
    return echecs ? echecs->GetMessage() : "";
  }
};

// The kinds are made by the kinds service once, on an empty table; a base
// that already has kinds keeps its own.
TEST_F(GenresEtablissementBase, ANewBaseHoldsItsThreeKinds) {
  Racine->DeclarerGestionnaireArticlesInitiaux<TXiGenreEtablissement>(Intf<IGestionnaireArticlesInitiaux>(
      Nouveau<TGestionnaireArticlesInitiauxGenreEtablissement>(Racine.get())));
  ASSERT_TRUE(Libelles().empty());
  Racine->CreerArticlesInitiaux(&typeid(TXiGenreEtablissement), false);
  EXPECT_EQ(Libelles(), (std::vector<std::string>{"Centre de formation", "Université", "Lycée"}));
  EXPECT_FALSE(TransactionOuverte());
  Racine->CreerArticlesInitiaux(&typeid(TXiGenreEtablissement), false);
  EXPECT_EQ(Libelles().size(), 3u);

  for (uint32_t n : Racine->XiGenreEtablissement()->GetNumerosArticles()) Racine->XiGenreEtablissement()->Supprimer(n);
  Genre("IUT");
  Racine->CreerArticlesInitiaux(&typeid(TXiGenreEtablissement), false);
  EXPECT_EQ(Libelles(), std::vector<std::string>{"IUT"});
}

TEST_F(GenresEtablissementBase, ThePatcherDetachesAndDeletesTheKindsWithoutLabel) {
  const uint32_t lycee = Genre("Lycée"), sansLibelle = Genre("");
  const uint32_t a = Etablissement("R1", sansLibelle), b = Etablissement("R2", sansLibelle);
  const uint32_t c = Etablissement("R3", lycee);
  EXPECT_EQ(Patcher(TypeVersion{9, 5, 0, 0}), "");
  EXPECT_FALSE(Racine->XiGenreEtablissement()->ArticleExiste(sansLibelle));
  EXPECT_EQ(Libelles(), std::vector<std::string>{"Lycée"});
  EXPECT_EQ(GenreDe(a), 0u);
  EXPECT_EQ(GenreDe(b), 0u);
  EXPECT_EQ(GenreDe(c), lycee);
  EXPECT_FALSE(TransactionOuverte());
}

// A base of version 10 or later is not repaired: its kind without label
// stays with its establishment.
TEST_F(GenresEtablissementBase, ThePatcherLeavesNewerBasesAlone) {
  const uint32_t sansLibelle = Genre("");
  const uint32_t a = Etablissement("R1", sansLibelle);
  EXPECT_EQ(Patcher(TypeVersion{10, 0, 0, 0}), "");
  EXPECT_TRUE(Racine->XiGenreEtablissement()->ArticleExiste(sansLibelle));
  EXPECT_EQ(GenreDe(a), sansLibelle);
}

}  // namespace kc::essai_genres_etablissement_base
