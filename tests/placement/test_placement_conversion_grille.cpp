// The placement engine's side of the time-grid conversion: registered once
// the units are initialised; the tracking of the last course operation of
// each base, the course batch, and the re-placement of the courses of a base
// read into another grid, whose overlaps are taken off through a recording
// course service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/services/Cours_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "placement/BatchCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/PlacementConversionGrille.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_placement_conversion_grille {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;

struct TAbonneBatch {
  void SurBatch() { ++Recus; }
  int Recus = 0;
};

// The model's test base (5 days of 20 places: 100 is no place) with a
// recording course service in its proxy list and a manager of the last
// course operation.
struct ConversionGrilleMoteur : ::testing::Test, essai::TBaseEssai {
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceEnregistreur* Service = nullptr;
  TGestionDerniereOperationCours* Suivi = nullptr;
  TAbonneBatch Batchs;

  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Service = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    Suivi = racine->AjouterObjetParClasse(std::make_unique<TGestionDerniereOperationCours>(racine.get(), true, nullptr));
    GetInvocateurEvenementBatchCours(*racine->GestionnaireInvocateurs())
        ->Ajouter(TEvenementBatchCours::Methode(&Batchs, &TAbonneBatch::SurBatch));
  }
  void TearDown() override {
    GetInvocateurEvenementBatchCours(*racine->GestionnaireInvocateurs())
        ->Retirer(TEvenementBatchCours::Methode(&Batchs, &TAbonneBatch::SurBatch));
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    while (EstEnModeBatchCours()) SortirModeBatchCours();
  }

  static int32_t Place(int32_t jour, int32_t horaire) { return jour * 20 + horaire; }
  int32_t NonPlace() { return temps.GetNombrePlacesGrille(); }
  uint32_t Ident(uint32_t numero) { return cours->IdentDeNumero(numero); }
  TypeCours Lu(uint32_t numero) {
    TypeCours c;
    cours->LireArticleExistant(numero, c);
    return c;
  }
};

TEST_F(ConversionGrilleMoteur, EnregistreParLInitialisationDesUnites) {
  EnregistrerPlacementConversionGrille(nullptr);
  InitialiserUnitesPlacement();
  ASSERT_NE(PlacementConversionGrille(), nullptr);
  EXPECT_EQ(PlacementConversionGrille(), PlacementConversionGrilleMoteur());
}

TEST_F(ConversionGrilleMoteur, SuiviParBaseEtBatchDeCours) {
  IPlacementConversionGrille* p = PlacementConversionGrilleMoteur();
  // The tracking is the base's own: another base's manager is left alone.
  TPossede<TBaseXiKC> autre = essai_placement::NouvelleRacine();
  TGestionDerniereOperationCours* suiviAutre =
      autre->AjouterObjetParClasse(std::make_unique<TGestionDerniereOperationCours>(autre.get(), true, nullptr));
  p->ActiverSuiviDerniereOperation(*racine, false);
  EXPECT_EQ(Suivi->NbDesactivations(), 1);
  EXPECT_EQ(suiviAutre->NbDesactivations(), 0);
  p->ActiverSuiviDerniereOperation(*racine, true);
  EXPECT_EQ(Suivi->NbDesactivations(), 0);
  // A base without a manager: nothing to switch.
  TPossede<TBaseXiKC> sansSuivi = essai_placement::NouvelleRacine();
  EXPECT_NO_THROW(p->ActiverSuiviDerniereOperation(*sansSuivi, false));

  EXPECT_FALSE(p->EstEnModeBatchCours(*racine));
  {
    TGardeBatchCours batch;
    EXPECT_TRUE(p->EstEnModeBatchCours(*racine));
  }
  p->DeclencherBatchCours(*racine);
  EXPECT_EQ(Batchs.Recus, 1);
  p->DeclencherBatchCours(*autre);  // another base's event
  EXPECT_EQ(Batchs.Recus, 1);
}

TEST_F(ConversionGrilleMoteur, SuperpositionALaPlaceDuCours) {
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  Lier(CoursPlace(Place(1, 4), 2, Domaine({2, 3, 4})), prof, Domaine({2, 3, 4}));
  const uint32_t c = CoursPlace(Place(3, 0), 2, Semaines(1, 6));
  Lier(c, prof, Semaines(1, 6));
  const uint32_t pere = CoursPlace(Place(1, 4), 2, Semaines(1, 6), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  Lier(pere, prof, Semaines(1, 6));
  IPlacementConversionGrille* p = PlacementConversionGrilleMoteur();
  struct Cas {
    const char* nom;
    uint32_t cours;
    int32_t place;
    TypeDomaine attendu;
  } cas[] = {
      {"sur l'autre cours", c, Place(1, 4), Domaine({2, 3, 4})},
      {"sa propre duree deborde sur l'autre", c, Place(1, 3), Domaine({2, 3, 4})},
      {"juste apres", c, Place(1, 6), TypeDomaine()},
      {"un cours pere", pere, Place(1, 4), TypeDomaine()},
      {"un cours absent", 99999, Place(1, 4), TypeDomaine()},
  };
  for (const Cas& k : cas) EXPECT_EQ(p->DomaineDeSuperposition(*racine, k.cours, k.place), k.attendu) << k.nom;
}

// Courses as the course reader leaves them in a base read into another grid
// (to place, at no place, their old position kept by the conversion): once
// the base is read, the one whose old place now overlaps another course
// loses those weeks through the course service; the tracking is off
// meanwhile; the batch event is fired once; the simple courses are
// compacted unless a batch is open.
TEST_F(ConversionGrilleMoteur, ReplacementRetireLesSemainesEnSuperposition) {
  for (bool batchOuvert : {false, true}) {
    SCOPED_TRACE(batchOuvert);
    Service->Appels.clear();
    Batchs.Recus = 0;
    const uint32_t prof = Ressource(G::Professeur, batchOuvert ? "Prof 2" : "Prof 1");
    const uint32_t occupant = CoursPlace(Place(1, 4), 2, Domaine({2, 3, 4}));
    Lier(occupant, prof, Domaine({2, 3, 4}));
    const uint32_t genant = CoursPlace(NonPlace(), 2, Semaines(1, 6), TypeEtatCours::APoser);
    Lier(genant, prof, Semaines(1, 6));
    const uint32_t libre = CoursPlace(NonPlace(), 2, Semaines(1, 6), TypeEtatCours::APoser);
    Lier(libre, prof, Semaines(1, 6));
    TGestionConversionGrilleHoraire g(nullptr, racine.get(), 20, 10, temps.GetJoursOuvres()->Valeur());
    g.SetInfosDeReplacement(Ident(genant), {Place(1, 4), TypeEtatCours::Pose, Semaines(1, 6)});
    g.SetInfosDeReplacement(Ident(libre), {Place(3, 0), TypeEtatCours::Impose, Semaines(1, 6)});

    std::vector<std::string> modifications;
    Service->Comportements["ModifierPlace"] = [&](const TAppel& a) {
      modifications.push_back(std::to_string(a.Valeur<uint32_t>("ANumeroCours")) + " place " +
                              std::to_string(a.Valeur<int32_t>("APlace")) + " semaines " +
                              std::to_string(a.Valeur<TypeDomaine>("ADomaine").Masque()) + " traitement " +
                              std::to_string(a.Valeur<TypeDomaine>("ADomaineTraitement").Masque()) + " suivi " +
                              std::to_string(Suivi->NbDesactivations()));
    };
    std::unique_ptr<TGardeBatchCours> batch;
    if (batchOuvert) batch = std::make_unique<TGardeBatchCours>();

    g.FinaliserTraitements();

    const std::string m = std::to_string(Domaine({2, 3, 4}).Masque());
    EXPECT_EQ(modifications, (std::vector<std::string>{std::to_string(genant) + " place " +
                                                       std::to_string(NonPlace()) + " semaines " + m +
                                                       " traitement " + m + " suivi 1"}));
    // Put back at their old places (the service under test changes nothing).
    EXPECT_EQ(Lu(genant).Place, Place(1, 4));
    EXPECT_EQ(Lu(genant).Etat, TypeEtatCours::Pose);
    EXPECT_EQ(Lu(libre).Place, Place(3, 0));
    EXPECT_EQ(Lu(libre).Etat, TypeEtatCours::Impose);
    EXPECT_EQ(Suivi->NbDesactivations(), 0);
    EXPECT_EQ(Batchs.Recus, 1);
    EXPECT_EQ(Service->Appels, batchOuvert ? (std::vector<std::string>{"ModifierPlace"})
                                           : (std::vector<std::string>{"ModifierPlace", "CompacterTableau"}));
  }
}

}  // namespace essai_placement_conversion_grille
