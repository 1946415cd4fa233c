// The display-panel service on a root with real transactions: the login
// and the pieces of information of a new panel, the refusals without the
// right (nothing changed), the login changes, the moves of groups with and
// without sites (targets outside the groups refused, the hidden site group
// stepped over in the direction of the move), the links to resources and
// the deletion that leaves nothing of the panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Authentifiants.h"
#include "model/Familles.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresSite.h"
#include "model/Ressources.h"
#include "services/ServiceAuthentifiant.h"
#include "services/ServiceFamille.h"
#include "services/ServicePanneauLumineux.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_panneaux_lumineux {

using essai_services::Refus;
using G = TypeGenreAffichePanneau;
using V = std::vector<uint32_t>;

constexpr const char* kDroits = "Droits insuffisants";
constexpr const char* kContexte = "Contexte d'appel incorrect";

// The service whose user holds the right while `*Droit` is true.
class TPanneauEssai : public TServicePanneauLumineux {
 public:
  using TServicePanneauLumineux::TServicePanneauLumineux;
  const bool* Droit = nullptr;

 protected:
  bool PossedeDroit() override { return Droit && *Droit; }
};

class PanneauxLumineux : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Impl = Service<TPanneauEssai>();
    Impl->Droit = &Droit;
    Service<TServiceAuthentifiant>();
    Service<TServiceFamille>();
    Service<TServiceSousFamille>();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    S = Liste.GetService<IServicePanneauLumineux>();
    ASSERT_TRUE(S);
  }
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
  uint32_t Creer(const std::string& nom) {
    uint32_t n = 0;
    S->Creer(nom, n);
    return n;
  }
  std::string Login(uint32_t panneau) {
    const uint32_t a = Racine->RequetesPanneauLumineux()->GetAuthentifiantPanneau(panneau);
    return a ? Racine->XiAuthentifiant()->Donnees(a)->Login.GetValeurEnClair() : "(aucun)";
  }
  const TypeInfoAfficheePanneauLumineux& Info(uint32_t panneau, G genre) {
    TXiInfoAfficheePanneauLumineux* infos = Racine->XiInfoAfficheePanneauLumineux();
    const uint32_t n = infos->GetInfoAffichee(panneau, genre);
    EXPECT_NE(n, 0u);
    return *infos->Donnees(n);
  }
  // The group position of each kind of information, in kind order.
  std::vector<int32_t> Groupes(uint32_t panneau) {
    std::vector<int32_t> r;
    for (int g = 0; g < 17; ++g) r.push_back(Info(panneau, static_cast<G>(g)).OrdreNiveau1);
    return r;
  }
  uint32_t Salle(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  // Panels, pieces of information, links, authentication records, family
  // entries.
  V Empreinte() {
    return {Racine->XiPanneauLumineux()->GetNbArticles(), Racine->XiInfoAfficheePanneauLumineux()->GetNbArticles(),
            Racine->XiRelationPanneauLumineuxRessource()->GetNbArticles(), Racine->XiAuthentifiant()->GetNbArticles(),
            Racine->XiRelationFamille()->GetNbArticles()};
  }
  void ActiverSites(bool actif) {
    Racine->ParametresSite()->SetGenreActivation(actif ? TypeGenreActivation::SurPauses : TypeGenreActivation::Aucune);
  }

  bool Droit = true;
  TPanneauEssai* Impl = nullptr;
  Intf<IServicePanneauLumineux> S;
};

// "Hall Est" signs in as HallEst, "HallEst" as HallEst2 (the login index
// ignores case: "hall  est" gets hallest3); each panel gets the 17 pieces
// of information of six groups, the heads and the usual details shown.
TEST_F(PanneauxLumineux, CreationLoginEtInformations) {
  const uint32_t a = Creer("Hall Est");
  const uint32_t b = Creer("HallEst");
  const uint32_t c = Creer("hall  est");
  ASSERT_NE(a, 0u);
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(a)->Nom, "Hall Est");
  EXPECT_EQ(Login(a), "HallEst");
  EXPECT_EQ(Login(b), "HallEst2");
  EXPECT_EQ(Login(c), "hallest3");
  const uint32_t ident = Racine->RequetesPanneauLumineux()->GetAuthentifiantPanneau(a);
  EXPECT_EQ(Racine->XiAuthentifiant()->Donnees(ident)->GenreConnexion, TypeGenreConnexion::GConnex_PanneauLumineux);
  EXPECT_GE(Racine->XiAuthentifiant()->Donnees(ident)->MotDePasse.GetValeurEnClair().size(), 8u);
  const struct {
    G Genre;
    int32_t Groupe, Ordre;
    bool Visible;
  } attendus[] = {
      {G::gap_Salle, 1, 1, true},           {G::gap_SalleCode, 1, 2, false},     {G::gap_SalleNom, 1, 3, true},
      {G::gap_Matiere, 2, 1, true},         {G::gap_MatiereCouleur, 2, 2, false}, {G::gap_MatiereCode, 2, 3, false},
      {G::gap_MatiereLibelle, 2, 4, true},  {G::gap_EnseignantNom, 3, 1, true},  {G::gap_EnseignantPrenom, 3, 2, false},
      {G::gap_EnseignantCivilite, 3, 3, true}, {G::gap_Public, 4, 1, true},    {G::gap_PublicCouleur, 4, 2, false},
      {G::gap_PublicCode, 4, 3, false},     {G::gap_PublicNom, 4, 4, true},     {G::gap_PublicPromotion, 4, 5, false},
      {G::gap_Site, 5, 1, false},           {G::gap_Type, 6, 1, false},
  };
  for (uint32_t p : {a, b}) {
    EXPECT_EQ(Racine->XiInfoAfficheePanneauLumineux()->GetInfosAffichees(p).size(), 17u);
    for (const auto& e : attendus) {
      SCOPED_TRACE(static_cast<int>(e.Genre));
      const TypeInfoAfficheePanneauLumineux& i = Info(p, e.Genre);
      EXPECT_EQ(i.OrdreNiveau1, e.Groupe);
      EXPECT_EQ(i.OrdreNiveau2, e.Ordre);
      EXPECT_EQ(i.Visible, e.Visible);
    }
  }
}

// Without the right every change is refused before anything changes; the
// move of groups is refused only when called from outside.
TEST_F(PanneauxLumineux, SansDroitRienNeChange) {
  const uint32_t p = Creer("Accueil");
  const uint32_t salle = Salle("A1");
  TCardinalDynArray crees;
  S->CreerRelationPanneauxRessource(p, V{salle}, crees, OOT_AnnulerSiErreur);
  const V avant = Empreinte();
  const TypePanneauLumineux panneau = *Racine->XiPanneauLumineux()->Donnees(p);
  const std::string login = Login(p);
  const auto groupes = Groupes(p);
  Droit = false;
  const V un{p};
  const std::vector<std::function<void()>> appels = {
      [&] { uint32_t n = 0; S->Creer("Autre", n); },
      [&] { S->ModifierNom(p, "X"); },
      [&] { S->SupprimerTableau(un, OOT_ContinuerSiErreur); },
      [&] { S->ModifierProprioTableau(un, 0, OOT_ContinuerSiErreur); },
      [&] { TypeLoginChiffre l; l.SetValeurEnClair("Neuf"); S->ModifierIdentifiantConnexion(p, l); },
      [&] { S->ModifierNomEtablissement(un, "X", OOT_ContinuerSiErreur); },
      [&] { S->ModifierNomPage(un, "X", OOT_ContinuerSiErreur); },
      [&] { S->ModifierJeuxCouleurPolice(un, TypeJeuxCouleurPolice::jcp_TexteFonceFondClair, OOT_ContinuerSiErreur); },
      [&] { S->ModifierIntervalleDefilement(un, 7, OOT_ContinuerSiErreur); },
      [&] { S->ModifierNombrePlaceAffiche(un, 7, OOT_ContinuerSiErreur); },
      [&] { S->ModifierNatureCours(un, TypeEnsembleNatureCours{TypeNatureCours::nc_CoursAnnule}, OOT_ContinuerSiErreur); },
      [&] { S->ModifierTheme(un, TypeTheme::Azur, OOT_ContinuerSiErreur); },
      [&] { S->ModifierCoefPolice(un, 7, OOT_ContinuerSiErreur); },
      [&] { S->ModifierVisibiliteInfoAffiche(un, G::gap_Type, true, OOT_ContinuerSiErreur); },
      [&] { TGardeAppelExterieur dehors("ModifierOrdreInfoAffiche");
            S->ModifierOrdreInfoAffiche(un, G::gap_Matiere, -1, OOT_ContinuerSiErreur); },
      [&] { S->SupprimerRelationPanneauxRessource(un, V{salle}, OOT_ContinuerSiErreur); },
      [&] { S->ModifierMemoAffiche(un, true, OOT_ContinuerSiErreur); },
      [&] { S->ModifierPublication(un, false, OOT_ContinuerSiErreur); },
  };
  for (size_t i = 0; i < appels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Refus(appels[i]), kDroits);
  }
  // The links check the right per resource: the element is refused.
  Intf<IResultat> r = S->CreerRelationPanneauxRessource(p, V{Salle("A2")}, crees, OOT_ContinuerSiErreur);
  EXPECT_EQ(essai_services::MessageElement(r), kDroits);
  EXPECT_TRUE(crees.empty());
  EXPECT_EQ(Empreinte()[0], avant[0]);
  EXPECT_EQ(Empreinte()[2], avant[2]);
  EXPECT_EQ(Empreinte()[3], avant[3]);
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(p)->Nom, panneau.Nom);
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(p)->CoefPolice, panneau.CoefPolice);
  EXPECT_EQ(Login(p), login);
  EXPECT_EQ(Groupes(p), groupes);
  EXPECT_FALSE(TransactionOuverte());
  // An inside call moves groups without the right.
  S->ModifierOrdreInfoAffiche(un, G::gap_Matiere, -1, OOT_AnnulerSiErreur);
  EXPECT_EQ(Info(p, G::gap_Matiere).OrdreNiveau1, 1);
}

// The login loses its blanks; empty, or another panel's (any case), it is
// refused and the stored one stays; the panel's own login is accepted.
TEST_F(PanneauxLumineux, IdentifiantDeConnexion) {
  const uint32_t a = Creer("Hall");
  const uint32_t b = Creer("Cour");
  const auto changer = [&](uint32_t p, const std::string& clair) {
    TypeLoginChiffre l;
    l.SetValeurEnClair(clair);
    return Refus([&] { S->ModifierIdentifiantConnexion(p, l); });
  };
  EXPECT_EQ(changer(a, "Grand Hall"), "");
  EXPECT_EQ(Login(a), "GrandHall");
  const struct {
    std::string Clair;
    const char* Refus;
  } cas[] = {
      {"   ", "Modification impossible"},
      {"Cour", "Cet identifiant est déjà utilisé !"},
      {"co ur", "Cet identifiant est déjà utilisé !"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Clair);
    EXPECT_EQ(changer(a, c.Clair), c.Refus);
    EXPECT_EQ(Login(a), "GrandHall");
  }
  EXPECT_EQ(changer(b, "Cour"), "");
  EXPECT_EQ(Login(b), "Cour");
}

// Moves of groups: a head moves by D places and exchanges with the group
// found there; without sites the site group (5) is stepped over in the
// direction of the move; a target outside 1..6 or a kind that heads no
// group is refused and nothing moves.
TEST_F(PanneauxLumineux, DeplacementsDeGroupes) {
  const struct {
    const char* Nom;
    bool Sites;
    G Tete;
    int32_t D;
    const char* Refus;
    // Group of the heads salle, matiere, enseignant, public, site, type.
    std::vector<int32_t> Apres;
  } cas[] = {
      {"matière vers le haut", false, G::gap_Matiere, -1, "", {2, 1, 3, 4, 5, 6}},
      {"public +1 saute le site", false, G::gap_Public, 1, "", {1, 2, 3, 6, 5, 4}},
      {"type -1 saute le site", false, G::gap_Type, -1, "", {1, 2, 3, 6, 5, 4}},
      {"public +1 avec sites", true, G::gap_Public, 1, "", {1, 2, 3, 5, 4, 6}},
      {"type -1 avec sites", true, G::gap_Type, -1, "", {1, 2, 3, 4, 6, 5}},
      {"salle +5", false, G::gap_Salle, 5, "", {6, 2, 3, 4, 5, 1}},
      {"salle vers 0", false, G::gap_Salle, -1, kContexte, {1, 2, 3, 4, 5, 6}},
      {"type vers 7", true, G::gap_Type, 1, kContexte, {1, 2, 3, 4, 5, 6}},
      {"type vers 17", false, G::gap_Type, 11, kContexte, {1, 2, 3, 4, 5, 6}},
      {"salle -2147483647", false, G::gap_Salle, -2147483647, kContexte, {1, 2, 3, 4, 5, 6}},
      {"détail", false, G::gap_SalleNom, 1, kContexte, {1, 2, 3, 4, 5, 6}},
  };
  const G tetes[] = {G::gap_Salle, G::gap_Matiere, G::gap_EnseignantNom, G::gap_Public, G::gap_Site, G::gap_Type};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    ActiverSites(c.Sites);
    const uint32_t p = Creer(c.Nom);
    Intf<IResultat> r = S->ModifierOrdreInfoAffiche(V{p}, c.Tete, c.D, OOT_ContinuerSiErreur);
    if (std::string(c.Refus).empty())
      EXPECT_EQ(r, nullptr) << essai_services::MessageElement(r);
    else
      EXPECT_EQ(essai_services::MessageElement(r), c.Refus);
    std::vector<int32_t> apres;
    for (G t : tetes) apres.push_back(Info(p, t).OrdreNiveau1);
    EXPECT_EQ(apres, c.Apres);
    // The details follow their head.
    EXPECT_EQ(Info(p, G::gap_PublicPromotion).OrdreNiveau1, Info(p, G::gap_Public).OrdreNiveau1);
    EXPECT_EQ(Info(p, G::gap_SalleNom).OrdreNiveau1, Info(p, G::gap_Salle).OrdreNiveau1);
  }
  EXPECT_FALSE(TransactionOuverte());
}

// Links: one per new resource, the numbers answered in order, nothing for
// a resource already linked; removal of the pairs that exist.
TEST_F(PanneauxLumineux, LiensAuxRessources) {
  const uint32_t p = Creer("Hall");
  const uint32_t s1 = Salle("S1"), s2 = Salle("S2"), s3 = Salle("S3");
  TCardinalDynArray crees;
  S->CreerRelationPanneauxRessource(p, V{s1, s2}, crees, OOT_AnnulerSiErreur);
  ASSERT_EQ(crees.size(), 2u);
  TXiRelationPanneauLumineuxRessource* liens = Racine->XiRelationPanneauLumineuxRessource();
  EXPECT_EQ(crees[0], liens->GetRelation(p, s1));
  EXPECT_EQ(crees[1], liens->GetRelation(p, s2));
  S->CreerRelationPanneauxRessource(p, V{s2, s3}, crees, OOT_AnnulerSiErreur);
  ASSERT_EQ(crees.size(), 1u);
  EXPECT_EQ(crees[0], liens->GetRelation(p, s3));
  EXPECT_EQ(liens->GetNbArticles(), 3u);
  S->SupprimerRelationPanneauxRessource(V{p}, V{s1, s3}, OOT_AnnulerSiErreur);
  EXPECT_EQ(liens->GetRelationsPanneau(p), V{liens->GetRelation(p, s2)});
  // An empty array removes nothing.
  S->SupprimerRelationPanneauxRessource(V{p}, V{}, OOT_AnnulerSiErreur);
  EXPECT_EQ(liens->GetNbArticles(), 1u);
}

// A deletion leaves no link, piece of information, family entry or
// authentication record of the panel; the other panel keeps everything.
TEST_F(PanneauxLumineux, SuppressionComplete) {
  const uint32_t garde = Creer("Garde");
  const V avant = Empreinte();
  const uint32_t p = Creer("Parti");
  TCardinalDynArray crees;
  S->CreerRelationPanneauxRessource(p, V{Salle("S1"), Salle("S2")}, crees, OOT_AnnulerSiErreur);
  Intf<IServiceFamille> familles = Liste.GetService<IServiceFamille>();
  Intf<IServiceSousFamille> entrees = Liste.GetService<IServiceSousFamille>();
  uint32_t famille = 0, entree = 0, rel = 0;
  familles->Creer(TypeGenresFamilles{TypeGenreFamilles::GF_PanneauLumineux}, "Bâtiments", famille);
  entrees->Creer("Nord", famille, entree);
  familles->AjouterSousFamilleAElement(entree, TypeGenreFamilles::GF_PanneauLumineux, p, rel);
  ASSERT_NE(rel, 0u);
  EXPECT_EQ(S->SupprimerTableau(V{p}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(Racine->XiPanneauLumineux()->ArticleExiste(p));
  EXPECT_TRUE(Racine->XiInfoAfficheePanneauLumineux()->GetInfosAffichees(p).empty());
  EXPECT_TRUE(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(p, TypeGenreConnexion::GConnex_PanneauLumineux).empty());
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_EQ(Login(garde), "Garde");
  EXPECT_FALSE(TransactionOuverte());
}

// Field changes over arrays: each panel gets the value; an unknown panel
// is recorded, the others are changed.
TEST_F(PanneauxLumineux, ChampsEnTableau) {
  const uint32_t a = Creer("A"), b = Creer("B");
  Intf<IResultat> r = S->ModifierCoefPolice(V{a, 999, b}, 150, OOT_ContinuerSiErreur);
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(a)->CoefPolice, 150);
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(b)->CoefPolice, 150);
  S->ModifierVisibiliteInfoAffiche(V{a}, G::gap_Type, true, OOT_AnnulerSiErreur);
  EXPECT_TRUE(Info(a, G::gap_Type).Visible);
  EXPECT_FALSE(Info(b, G::gap_Type).Visible);
  S->ModifierNom(b, "Bis");
  EXPECT_EQ(Racine->XiPanneauLumineux()->Donnees(b)->Nom, "Bis");
}

}  // namespace kc::essai_panneaux_lumineux
