// The version patchers of a base read from its own file by the loopback data
// server, with its real business services (no recording service): what the
// patchers repair at every opening is repaired through those services, the
// repair saved, and the next reading changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "tests/commun/Essais.h"
#include "tests/peer/DonneesBouclageEssai.h"

using namespace kc;
using namespace kc::essai;

namespace {

class PatcheursBouclage : public testing::Test {
 protected:
  void SetUp() override { TDonneesConnectees::Initialiser(); }
};

size_t ApportsSansQuotite(TBaseXiKC& base) {
  size_t n = 0;
  for (uint32_t a : base.XiApportCursus()->GetNumerosArticles())
    if (base.XiApportCursus()->Donnees(a)->QuotiteMatiere == 0) ++n;
  return n;
}

// A curriculum contribution of no minutes, as an older program left it,
// beside one of 90 minutes: the patcher of every opening removes the first
// through the data server's curriculum services.
TEST_F(PatcheursBouclage, ApportDeCursusSansQuotiteEnleveALaLectureDuFichier) {
  const std::string dossier = DossierEssais() + "patcheurs";
  {
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TFixtureBouclage fixture;
    ASSERT_TRUE(PreparerFixtureBouclage(donnees, 99, fixture));
    TBaseXiKC& b = donnees.BaseXi();
    TypeCursus cursus;
    b.XiCursus()->InitialiserArticle(cursus);
    cursus.Libelle = "Licence";
    const uint32_t numeroCursus = b.XiCursus()->Creer(cursus);
    TypeMatiereCursus lien{0, b.XiMatiere()->GetNumerosArticles().front(), TypeGenreApport::ApportCursus,
                           numeroCursus, TypeNatureApport::NA_Obligatoire, 0};
    const uint32_t numeroLien = b.XiMatiereCursus()->Creer(lien);
    const std::vector<uint32_t> typologies = b.XiTypologieCours()->GetNumerosArticles();
    ASSERT_GE(typologies.size(), 2u);
    TypeApportCursus vide{0, numeroLien, typologies[0], 0}, plein{0, numeroLien, typologies[1], 90};
    b.XiApportCursus()->Creer(vide);
    b.XiApportCursus()->Creer(plein);
    ASSERT_EQ(ApportsSansQuotite(b), 1u);
    donnees.Enregistrer();
  }
  // The first opening repairs (the base is changed by the patcher's
  // transaction), the second finds nothing to do.
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    TBaseXiKC& b = donnees->BaseXi();
    EXPECT_EQ(ApportsSansQuotite(b), 0u);
    ASSERT_EQ(b.XiApportCursus()->GetNbArticles(), 1u);
    EXPECT_EQ(b.XiApportCursus()->Donnees(b.XiApportCursus()->GetNumerosArticles().front())->QuotiteMatiere, 90);
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
}

}  // namespace
