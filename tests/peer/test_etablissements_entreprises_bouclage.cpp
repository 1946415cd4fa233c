// Establishments, their kinds, companies and internships changed by a client
// through the loopback data server: each call returns once its changes are
// broadcast, so the client's copy holds them on the numbers the replies
// carry, and the server's base holds the same records under the same
// idents. On the data server the kind's record is declared as a whole
// article.
#include <gtest/gtest.h>

#include <string>

#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Etablissements.h"
#include "model/Stages.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Stage_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "peer/FixtureBouclage.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_etablissements_entreprises_bouclage {

using kc::essai::Chercher;
using kc::essai::Echec;

// Search key of the test's establishment in the client's copy; it must differ from the code of
// every other establishment in the base.
constexpr const char* kRNE = "0759999Z";

// Gives the tests one establishment created on the server before the client downloads, plus a way
// to pass from a client record to its server counterpart. Everything else they need is created
// through the services, or comes from the demo.
class EtablissementsEntreprisesBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  // The counter is shared by the tests of the process, so each one starts under its own name:
  // "etablissements-1/", then "etablissements-2/".
  void SetUp() override { Demarrer("etablissements-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {}); }
  // An establishment of the test's own, without kind.
  void CompleterBaseServeur(TBaseXiKC& s) override {
    // The kind is never set here, so the first test can attach one itself and later return the
    // establishment to that state.
    TypeEtablissement e;
    s.XiEtablissement()->InitialiserArticle(e);
    e.Nom = "Lycée du bouclage";
    e.NumeroRNE = kRNE;
    s.XiEtablissement()->Creer(e);
  }
  TBaseXiKC& Client() { return *copie.Xi; }
  // The server's article of the client's article `numero` (same ident).
  template <class T>
  static uint32_t Homologue(T* client, T* serveur, uint32_t numero) {
    // Goes through the ident because each base numbers its records on its own: the client's number
    // gives the ident, and the ident gives the server's number, which may be different. The result
    // is 0 when the server holds no record with that ident, so callers check it before reading.
    return serveur->NumeroDeIdent(client->IdentDeNumero(numero));
  }

  static inline int numero = 0;
};

// The steps depend on one another: the kind must exist before it is attached, its deletion is
// tried while attached, then again once detached. The establishment's number is found once in the
// client's copy and stays valid throughout.
TEST_F(EtablissementsEntreprisesBouclage, AKindCreatedThenGivenToAnEstablishmentReachesTheCopy) {
  Intf<IServiceGenreEtablissement> genres = base->GetService<IServiceGenreEtablissement>();
  Intf<IServiceEtablissement> etablissements = base->GetService<IServiceEtablissement>();
  ASSERT_TRUE(genres && etablissements);
  const uint32_t etablissement =
      Chercher(Client().XiEtablissement(), [](const TypeEtablissement& e) { return e.NumeroRNE == kRNE; });
  ASSERT_NE(etablissement, 0u) << "the establishment came with the base";

  uint32_t genre = 0;
  EXPECT_EQ(Echec([&] { genres->Creer("Institut universitaire", genre); }), "");
  ASSERT_NE(genre, 0u);
  ASSERT_TRUE(Client().XiGenreEtablissement()->ArticleExiste(genre));
  EXPECT_EQ(Client().XiGenreEtablissement()->Donnees(genre)->Libelle, "Institut universitaire");
  // Kept for the end of the test: once the kind is deleted, the client no longer has a record from
  // which to obtain the ident.
  const uint32_t genreServeur = Homologue(Client().XiGenreEtablissement(), Serveur().XiGenreEtablissement(), genre);
  ASSERT_NE(genreServeur, 0u);
  EXPECT_EQ(Serveur().XiGenreEtablissement()->Donnees(genreServeur)->Libelle, "Institut universitaire");

  EXPECT_EQ(Echec([&] { etablissements->ModifierGenreEtablissement(etablissement, genre); }), "");
  EXPECT_EQ(Client().XiEtablissement()->Donnees(etablissement)->NumeroGenreEtablissement, genre);
  const uint32_t etablissementServeur =
      Homologue(Client().XiEtablissement(), Serveur().XiEtablissement(), etablissement);
  ASSERT_NE(etablissementServeur, 0u);
  // The expected value is the server's own number for the kind, not the client's. It shows that
  // the reference was translated on the way and not copied as a bare number.
  EXPECT_EQ(Serveur().XiEtablissement()->Donnees(etablissementServeur)->NumeroGenreEtablissement, genreServeur);

  // The whole record of a kind travels to the server and back.
  TypeGenreEtablissement modele;
  // Only the label is filled in; the record has no number of its own, and the one given by the
  // server comes back in the second argument.
  modele.Libelle = "École d'ingénieurs";
  uint32_t surModele = 0;
  EXPECT_EQ(Echec([&] { genres->CreerSurModele(modele, surModele); }), "");
  ASSERT_NE(surModele, 0u);
  ASSERT_TRUE(Client().XiGenreEtablissement()->ArticleExiste(surModele));
  EXPECT_EQ(Client().XiGenreEtablissement()->Donnees(surModele)->Libelle, "École d'ingénieurs");
  EXPECT_NE(Homologue(Client().XiGenreEtablissement(), Serveur().XiGenreEtablissement(), surModele), 0u);

  // The kind in use is refused by the server; detached, it goes.
  EXPECT_NE(Echec([&] { genres->Supprimer(genre); }), "");
  EXPECT_TRUE(Client().XiGenreEtablissement()->ArticleExiste(genre));
  // 0 detaches the establishment from its kind. This has to come before the second deletion, which
  // is refused as long as the reference remains.
  EXPECT_EQ(Echec([&] { etablissements->ModifierGenreEtablissement(etablissement, 0); }), "");
  EXPECT_EQ(Client().XiEtablissement()->Donnees(etablissement)->NumeroGenreEtablissement, 0u);
  EXPECT_EQ(Echec([&] { genres->Supprimer(genre); }), "");
  EXPECT_FALSE(Client().XiGenreEtablissement()->ArticleExiste(genre));
  // Checked under the server number saved earlier, since Homologue could no longer start from the
  // client's deleted record.
  EXPECT_FALSE(Serveur().XiGenreEtablissement()->ArticleExiste(genreServeur));
}

// The numbers a company call names (its activity) and an internship call
// names (the demo's student, the company) travel as idents of their tables.
TEST_F(EtablissementsEntreprisesBouclage, ACompanyAndAnInternshipMadeByAClientReachTheCopy) {
  // Three services take part because each record names the previous one: the activity is created
  // first, then the company that refers to it, then the internship that refers to the company.
  Intf<IServiceActiviteEntreprise> activites = base->GetService<IServiceActiviteEntreprise>();
  Intf<IServiceEntreprise> entreprises = base->GetService<IServiceEntreprise>();
  Intf<IServiceStage> stages = base->GetService<IServiceStage>();
  ASSERT_TRUE(activites && entreprises && stages);

  uint32_t activite = 0, entreprise = 0;
  EXPECT_EQ(Echec([&] { activites->Ajouter("Mécanique de précision", activite); }), "");
  ASSERT_NE(activite, 0u);
  EXPECT_EQ(Echec([&] { entreprises->Creer("Ateliers du Bouclage", entreprise); }), "");
  ASSERT_NE(entreprise, 0u);
  // Both numbers come from earlier replies. They can be used at once because the client's copy
  // already holds the two records when those calls return.
  EXPECT_EQ(Echec([&] { entreprises->ModifierActivite(entreprise, activite); }), "");
  ASSERT_TRUE(Client().XiEntreprise()->ArticleExiste(entreprise));
  EXPECT_EQ(Client().XiEntreprise()->Donnees(entreprise)->Nom, "Ateliers du Bouclage");
  EXPECT_EQ(Client().XiEntreprise()->Donnees(entreprise)->NumeroActiviteEntreprise, activite);
  const uint32_t entrepriseServeur = Homologue(Client().XiEntreprise(), Serveur().XiEntreprise(), entreprise);
  ASSERT_NE(entrepriseServeur, 0u);
  // Both sides are server numbers: the one stored in the company and the counterpart of the
  // client's activity. Comparing with the client's number directly would pass or fail by chance of
  // numbering.
  EXPECT_EQ(Serveur().XiEntreprise()->Donnees(entrepriseServeur)->NumeroActiviteEntreprise,
            Homologue(Client().XiActiviteEntreprise(), Serveur().XiActiviteEntreprise(), activite));

  const uint32_t eleve = Chercher(Client().XiEleve(),
                                  [](const TypeEleve& e) { return e.Nom == TFixtureBouclage::kEleves[0]; });
  ASSERT_NE(eleve, 0u) << "the demo's student";
  uint32_t stage = 0;
  // Joins a student who came with the download to a company created a moment ago, so both origins
  // of a number are translated in one call.
  EXPECT_EQ(Echec([&] { stages->CreerStageEtudiantEntreprise(eleve, entreprise, stage); }), "");
  ASSERT_NE(stage, 0u);
  ASSERT_TRUE(Client().XiStage()->ArticleExiste(stage));
  EXPECT_EQ(Client().XiStage()->Donnees(stage)->NumeroEtudiant, eleve);
  EXPECT_EQ(Client().XiStage()->Donnees(stage)->NumeroEntreprise, entreprise);
  // Changes an existing internship by the number of the reply, which shows that this number can be
  // used for later calls and not just for reading.
  EXPECT_EQ(Echec([&] { stages->ModifierSujet(stage, "Usinage"); }), "");
  EXPECT_EQ(Client().XiStage()->Donnees(stage)->Sujet, "Usinage");
  const uint32_t stageServeur = Homologue(Client().XiStage(), Serveur().XiStage(), stage);
  ASSERT_NE(stageServeur, 0u);
  EXPECT_EQ(Serveur().XiStage()->Donnees(stageServeur)->NumeroEntreprise, entrepriseServeur);
  // Follows the server's own references from internship to student and compares the name, so the
  // check does not depend on either base's numbering.
  EXPECT_EQ(Serveur().XiEleve()->Donnees(Serveur().XiStage()->Donnees(stageServeur)->NumeroEtudiant)->Nom,
            TFixtureBouclage::kEleves[0]);

  // The company named by an internship is refused by the server.
  EXPECT_NE(Echec([&] { entreprises->Supprimer(entreprise); }), "");
  EXPECT_TRUE(Client().XiEntreprise()->ArticleExiste(entreprise));
}

// Inspects the server's description of the method without calling it. Each dynamic_cast gives null
// when the object is of another class, so the checks bear on the exact kind of serializer chosen
// for each parameter.
TEST_F(EtablissementsEntreprisesBouclage, TheServerDeclaresTheKindsWholeRecord) {
  auto* liste = dynamic_cast<TListeProxiesServicesInvocables*>(Serveur().ListeProxies());
  ASSERT_NE(liste, nullptr);
  auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(liste->GetProxy(IServiceGenreEtablissement::IID).get());
  ASSERT_NE(proxy, nullptr);
  // The method and its parameters are looked up by text, so renaming them in the service's
  // declaration breaks this test at run time, not at compilation.
  TInfoMethodeServiceInvocable* m = proxy->GetInfoService()->GetInfoMethodeDeNom("CreerSurModele");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(dynamic_cast<TSerialisateurArticle*>(m->GetInfoParametre("AGenreEtablissement")->FSerialisateur.get()),
            nullptr);
  // The number created has to be declared as a record number, unlike the model, which travels with
  // its fields. A plain integer would reach the client in the server's numbering.
  EXPECT_NE(dynamic_cast<TSerialisateurNumeroArticle*>(m->GetInfoParametre("ANumeroCree")->FSerialisateur.get()),
            nullptr);
}

}  // namespace kc::essai_etablissements_entreprises_bouclage
