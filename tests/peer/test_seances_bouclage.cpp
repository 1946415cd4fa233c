// The server's base, made by the web service's instantiator, downloaded from
// the loopback data server program on its demo folder: the lessons of the
// demo's placed courses and the head count of its class (its two students)
// are there once the base is read; the count follows a student leaving the
// class; after the data server is killed and started again, a new download
// into the same base leaves each lesson there once and the count at two.
#include <gtest/gtest.h>

#include "tests/peer/ClientProgrammeEssai.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresConfiguration.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "modes/BaseServiceWeb.h"
#include "modes/InstanciateurBaseServiceWeb.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/GestionSeanceDeService.h"
#include "model/RequetesCours.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tests/peer/DonneesBouclageEssai.h"
#include "webservice/CacheOccupationRessources.h"
#include "webservice/CacheSeancesProfesseur.h"

namespace essai_seances_bouclage {

using namespace kc;
using namespace kc::essai;

class SeancesBouclage : public testing::Test {
 protected:
  void SetUp() override {
    TDonneesConnectees::Initialiser();
    platform::TBouclePrincipale::Instance().Reprendre();
    DeclarerInterfacesServicesLocauxKC();
    dossier = DossierEssais() + "seances-bouclage-" + std::to_string(++numero);
  }
  void TearDown() override {
    client.reset();
    if (programme) programme->Arreter(SIGKILL);
    net.reset();
    xi.reset();
  }

  // Starts the program on the folder, logs a client in and downloads the
  // peer's base into the server's base.
  void Telecharger() {
    client.reset();
    programme = std::make_unique<TProgrammeBouclage>();
    ASSERT_TRUE(programme->Demarrer({"--demo", dossier, "--duree-max", "300"})) << programme->Erreur();
    TDemoLancee demo;
    ASSERT_TRUE(LireDemoLancee(*programme, dossier, demo)) << programme->Journal();
    client = std::make_unique<TClientProgramme>(true);
    ASSERT_TRUE(client->Connecter(programme->Port())) << programme->Journal();
    ASSERT_EQ(client->SeLoguer(demo), LoginOk) << programme->Journal();
    ASSERT_EQ(client->Telecharger(net.get()), "") << programme->Journal();
  }

  TBaseXiKC* Base() { return dynamic_cast<TBaseXiKC*>(xi.get()); }
  uint32_t RessourceNommee(TypeGenreRessource genre, const std::string& nom) {
    for (uint32_t n : Base()->XiRessource()->GetNumerosArticles()) {
      const TypeRessource* r = Base()->XiRessource()->Donnees(n);
      if (r->Genre == genre && r->Nom == nom) return n;
    }
    return 0;
  }

  // The lessons as (course, week) -> how many, and their service keys.
  void Seances(std::map<std::pair<uint32_t, int32_t>, int>& parCoursEtSemaine, std::vector<std::string>& clefs) {
    TGestionSeanceDeService* gestion = GetGestionSeanceDeService(Base());
    ASSERT_NE(gestion, nullptr);
    TXiSeanceDeService* table = gestion->XiSeanceDeService();
    for (uint32_t n : table->Numeros()) {
      const TypeSeanceDeService* s = table->Donnees(n);
      ++parCoursEtSemaine[{s->NumeroCours, s->NumeroSemaine}];
      clefs.push_back(s->ClefService);
    }
  }

  // Each week of each placed course of the demo has its one lesson, all of
  // one service (the same subject, teacher and class), and the cache answers
  // the class.
  void VerifierSeancesEtEffectif() {
    ASSERT_NE(Base(), nullptr);
    const uint32_t classe = RessourceNommee(TypeGenreRessource::Classe, "Master 1");
    ASSERT_NE(classe, 0u);
    ASSERT_NE(RessourceNommee(TypeGenreRessource::Professeur, TFixtureBouclage::kEnseignant), 0u);
    std::map<std::pair<uint32_t, int32_t>, int> attendu;
    for (uint32_t n : Base()->XiCours()->GetNumerosArticles()) {
      const TypeCours* c = Base()->XiCours()->Donnees(n);
      if (c->Etat != TypeEtatCours::Pose) continue;
      for (int32_t s = 0; s <= kDerniereSemaineStockee; ++s)
        if (c->DomaineCours.Contient(s)) attendu[{n, s}] = 1;
    }
    ASSERT_EQ(attendu.size(), 6u) << "the demo's two courses: weeks 1 to 4, weeks 2 and 3";
    std::map<std::pair<uint32_t, int32_t>, int> vues;
    std::vector<std::string> clefs;
    ASSERT_NO_FATAL_FAILURE(Seances(vues, clefs));
    EXPECT_EQ(vues, attendu);
    ASSERT_FALSE(clefs.empty());
    for (const std::string& clef : clefs) {
      EXPECT_FALSE(clef.empty());
      EXPECT_EQ(clef, clefs.front());
    }
    // The class's head count over its courses' weeks: the students the
    // downloaded base has in it, the demo's two.
    ASSERT_TRUE(Base()->ParametresConfiguration()->GetGestionParEleves());
    const auto membres = Base()->XiRelationRessourceEleve()->GetRelationsDeRessourceEleves(classe);
    EXPECT_EQ(membres.size(), std::size(TFixtureBouclage::kEleves));
    EXPECT_EQ(Effectif(classe), 2u);
  }

  // The head count of the resource over the weeks of the placed courses.
  uint32_t Effectif(uint32_t ressource) {
    TCacheEffectifCalcule* effectifs = GetCacheEffectifCalcule(Base());
    EXPECT_NE(effectifs, nullptr);
    if (!effectifs) return 0;
    TypeDomaine semaines;
    for (uint32_t n : Base()->XiCours()->GetNumerosArticles()) {
      const TypeCours* c = Base()->XiCours()->Donnees(n);
      if (c->Etat == TypeEtatCours::Pose) semaines = semaines + c->DomaineCours;
    }
    EXPECT_FALSE(semaines.EstVide());
    return effectifs->Get(ressource, semaines);
  }

  std::string dossier;
  std::unique_ptr<TProgrammeBouclage> programme;
  std::unique_ptr<TClientProgramme> client;
  TPossede<TBaseXi> xi;
  TPossede<TNetBase> net;
  static inline int numero = 0;
};

TEST_F(SeancesBouclage, SeancesEtEffectifsApresChaqueTelechargement) {
  // The server's base first: the instantiator finds no data link yet and
  // gives it its local services only.
  Intf<ICreationBaseRang> instanciateur(
      static_cast<ICreationBaseRang*>(Nouveau<TInstanciateurBaseServiceWeb>()));
  instanciateur->CreerBase(0, xi, net);
  ASSERT_TRUE(net);
  ASSERT_NO_FATAL_FAILURE(Telecharger());
  ASSERT_NO_FATAL_FAILURE(VerifierSeancesEtEffectif());

  // A student leaves the class in the server's base: the count follows.
  const uint32_t classe = RessourceNommee(TypeGenreRessource::Classe, "Master 1");
  const auto membres = Base()->XiRelationRessourceEleve()->GetRelationsDeRessourceEleves(classe);
  ASSERT_EQ(membres.size(), 2u);
  Base()->XiRelationRessourceEleve()->SupprimerArticle(membres.front());
  EXPECT_EQ(Effectif(classe), 1u);

  // The data server killed, started again on its folder: a new download
  // brings the demo's two students back.
  client.reset();
  EXPECT_NE(programme->Arreter(SIGKILL), 0);
  ASSERT_NO_FATAL_FAILURE(Telecharger());
  ASSERT_NO_FATAL_FAILURE(VerifierSeancesEtEffectif());
}

// The server's caches of teachers' sessions and of resources' occupation
// follow the downloads: the session cache the instantiator made is there,
// and a new download drops what it kept; an occupation cache following the
// network base computes every resource again, from the new records.
TEST_F(SeancesBouclage, CachesDesProfesseursEtDesOccupationsApresTelechargement) {
  Intf<ICreationBaseRang> instanciateur(
      static_cast<ICreationBaseRang*>(Nouveau<TInstanciateurBaseServiceWeb>()));
  instanciateur->CreerBase(0, xi, net);
  ASSERT_TRUE(net);
  ASSERT_NO_FATAL_FAILURE(Telecharger());
  TCacheSeancesProfesseur* seances = GetCacheSeancesProfesseur(Base());
  ASSERT_NE(seances, nullptr);
  EXPECT_EQ(GetCacheOccupationRessources(Base()), nullptr);
  // The minutes of the teacher's courses, relation by relation.
  const auto minutesDuProfesseur = [&](uint32_t prof) {
    int32_t total = 0;
    for (uint32_t n : Base()->XiRelationCours()->GetRelationsDeRessource(prof)) {
      const TypeRelationCours* r = Base()->XiRelationCours()->Donnees(n);
      const TypeCours* c = Base()->XiCours()->Donnees(r->NumeroCours);
      bool arrondi = false;
      total += Base()->RequetesCours()->GetDureeCoursEnMinutes(r->NumeroCours, r->DomaineRelation * c->DomaineCours,
                                                               false, false, false, arrondi);
    }
    return total;
  };
  TypeDomaine annee;
  annee.AjouterIntervalle(1, 52);
  uint32_t prof = RessourceNommee(TypeGenreRessource::Professeur, TFixtureBouclage::kEnseignant);
  ASSERT_NE(prof, 0u);
  const int32_t attendu = minutesDuProfesseur(prof);
  ASSERT_GT(attendu, 0);
  TCacheOccupationRessources* occupation =
      TCacheOccupationRessources::Creer(Base(), nullptr, false, false, false, annee, net.get());
  EXPECT_EQ(occupation->GetTauxOccupation1(prof), attendu);
  // A quota given here makes the teacher's sessions kept: one per week of
  // each of the demo's placed courses.
  TypeRessource r;
  Base()->XiRessource()->LireArticleExistant(prof, r);
  r.QuotiteService = 60;
  Base()->XiRessource()->Modifier(prof, r);
  seances->OublierSeancesProfesseur(prof);
  EXPECT_EQ(seances->SeancesProfesseur(prof).size(), 6u);
  ASSERT_TRUE(seances->SeancesChargees(prof));

  // The data server killed, started again on its folder: a new download.
  client.reset();
  EXPECT_NE(programme->Arreter(SIGKILL), 0);
  ASSERT_NO_FATAL_FAILURE(Telecharger());
  EXPECT_EQ(GetCacheSeancesProfesseur(Base()), seances);
  EXPECT_FALSE(seances->SeancesChargees(prof));
  ASSERT_EQ(GetCacheOccupationRessources(Base()), occupation);
  prof = RessourceNommee(TypeGenreRessource::Professeur, TFixtureBouclage::kEnseignant);
  ASSERT_NE(prof, 0u);
  EXPECT_EQ(occupation->NombreEntrees(), Base()->XiRessource()->GetNumerosArticles().size());
  EXPECT_EQ(occupation->GetTauxOccupation1(prof), minutesDuProfesseur(prof));
  LibererCacheOccupationRessources(Base());
}

}  // namespace essai_seances_bouclage
