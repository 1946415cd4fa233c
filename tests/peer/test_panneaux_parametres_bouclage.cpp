// Display panels and export settings changed by a client through the
// loopback data server: the panel service and the authentication service
// run on the peer's base, and the new panel, its pieces of information and
// its login record reach the client's copy before the call returns; the SQL
// export settings set at once are in the client's block on return.
#include <gtest/gtest.h>

#include <string>

#include "model/Authentifiants.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresExports.h"
#include "model/services/ImportExport_idl.h"
#include "model/services/Publication_idl.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_panneaux_parametres_bouclage {

class PanneauxParametresBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  TBaseXiKC& Client() { return *copie.Xi; }
};

TEST_F(PanneauxParametresBouclage, PanneauDiffuseAvantLaReponse) {
  Demarrer("PanneauCreation", 0, [](TypeCours&, int) {});
  Intf<IServicePanneauLumineux> panneaux = base->GetService<IServicePanneauLumineux>();
  ASSERT_TRUE(panneaux);
  uint32_t n = 0;
  panneaux->Creer("Hall Est", n);
  ASSERT_NE(n, 0u);
  const TypePanneauLumineux* p = Client().XiPanneauLumineux()->Donnees(n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Nom, "Hall Est");
  EXPECT_EQ(Client().XiInfoAfficheePanneauLumineux()->GetInfosAffichees(n).size(), 17u);
  const uint32_t login = Client().RequetesPanneauLumineux()->GetAuthentifiantPanneau(n);
  ASSERT_NE(login, 0u);
  EXPECT_EQ(Client().XiAuthentifiant()->Donnees(login)->Login.GetValeurEnClair(), "HallEst");
  // The peer holds them too.
  const uint32_t surServeur = Serveur().XiPanneauLumineux()->NumeroDeIdent(Client().XiPanneauLumineux()->IdentDeNumero(n));
  ASSERT_NE(surServeur, 0u);
  EXPECT_EQ(Serveur().XiInfoAfficheePanneauLumineux()->GetInfosAffichees(surServeur).size(), 17u);
  EXPECT_NE(Serveur().RequetesPanneauLumineux()->GetAuthentifiantPanneau(surServeur), 0u);
}

TEST_F(PanneauxParametresBouclage, ParametresExportSQLDiffuses) {
  Demarrer("ParametresExportSQL", 0, [](TypeCours&, int) {});
  Intf<IServiceExportSQL> export_ = base->GetService<IServiceExportSQL>();
  ASSERT_TRUE(export_);
  export_->ModifierParametres("/srv/exports", true, TypeFrequenceImportExport::FE_HeureFixe, TDateTime(0.25), 3,
                              TypeFormatSpecifiqueSQL::FSSQL_MySQL, "base.sql", TypeEncodageFichier::TEF_ANSI);
  TParametresExportSQL& c = *Client().ParametresExportSQL();
  EXPECT_EQ(c.GetRepertoire(), "/srv/exports");
  EXPECT_TRUE(c.GetActif());
  EXPECT_EQ(c.GetFrequence(), TypeFrequenceImportExport::FE_HeureFixe);
  EXPECT_EQ(c.GetIntervalle(), 3);
  EXPECT_EQ(c.GetFormat(), TypeFormatSpecifiqueSQL::FSSQL_MySQL);
  EXPECT_EQ(c.GetNomFichier(), "base.sql");
  EXPECT_EQ(c.GetEncodage(), TypeEncodageFichier::TEF_ANSI);
  EXPECT_EQ(Serveur().ParametresExportSQL()->GetNomFichier(), "base.sql");
}

}  // namespace kc::essai_panneaux_parametres_bouclage
