// The tree of display objects, without any window: identifiers in any case,
// addresses, replacements, the activation chain with its requests and
// notifications, the levels' colours from the work group's colour set, the
// tabs' pictures by name and the displays' menu bitmaps.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "app/AdressesAffichage.h"
#include "tests/ui/widgets/navigation/NavigationEssai.h"
#include "app/langue/ChainesRessources.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"
#include "ui/widgets/navigation/CollectionAffichage.h"
#include "ui/widgets/navigation/NiveauxAffichage.h"

namespace essai_ui_widgets_navigation_collections {

using namespace kc;
using namespace kc::ui;

using essai_ui_widgets_navigation_commun::TGroupesEssai;

// Records every request and notification of the objects it is given.
struct TJournal {
  std::vector<std::string> Lignes;
  std::vector<std::string> Refus;  // identifiers whose request is refused

  void Demande(TObjetAffichage* Sender, bool, bool& AAccepte) {
    Lignes.push_back("?" + Sender->ID());
    for (const auto& r : Refus)
      if (r == Sender->ID()) AAccepte = false;
  }
  void Activation(TObjetAffichage* Sender, bool AParUtilisateur, bool AEstCible) {
    Lignes.push_back("+" + Sender->ID() + (AEstCible ? "*" : "") + (AParUtilisateur ? "u" : ""));
  }
  void Desactivation(TObjetAffichage* Sender, bool) { Lignes.push_back("-" + Sender->ID()); }

  void Suivre(TObjetAffichage* o) {
    o->OnDemandeActivation = TypeSurDemandeActivation(this, &TJournal::Demande);
    o->OnActivation = TypeSurActivation(this, &TJournal::Activation);
    o->OnDesactivation = TypeSurDesactivation(this, &TJournal::Desactivation);
  }
};

// Two work groups G1 (tabs T1 with displays A1, A2; T2 with A3) and G2 (tab T3).
struct TArbre {
  TGroupesEssai Groupes;
  TGroupeDeTravail* G1 = Nouveau<TGroupeDeTravail>(&Groupes, "G1");
  TGroupeDeTravail* G2 = Nouveau<TGroupeDeTravail>(&Groupes, "G2");
  TOnglet* T1 = Nouveau<TOnglet>(G1->GetOnglets(), "T1");
  TOnglet* T2 = Nouveau<TOnglet>(G1->GetOnglets(), "T2");
  TOnglet* T3 = Nouveau<TOnglet>(G2->GetOnglets(), "T3");
  TAffichage* A1 = Nouveau<TAffichage>(T1->GetAffichages(), "A1");
  TAffichage* A2 = Nouveau<TAffichage>(T1->GetAffichages(), "A2");
  TAffichage* A3 = Nouveau<TAffichage>(T2->GetAffichages(), "A3");
  TJournal Journal;

  void SuivreTout() {
    for (TObjetAffichage* o : std::vector<TObjetAffichage*>{G1, G2, T1, T2, T3, A1, A2, A3}) Journal.Suivre(o);
  }
};

TEST(CollectionAffichage, IdentifiantsSansCasse) {
  TArbre a;
  // A second identifier that differs only in case is refused, and the object
  // made over a taken identifier stays outside.
  TOnglet* doublon = Nouveau<TOnglet>(nullptr, "t1");
  EXPECT_EQ(a.G1->GetOnglets()->Ajouter(doublon), -1);
  EXPECT_EQ(doublon->Collection(), nullptr);
  doublon->Free();
  TOnglet* horsCollection = Nouveau<TOnglet>(a.G1->GetOnglets(), "T2");
  EXPECT_EQ(horsCollection->Collection(), nullptr);
  EXPECT_EQ(a.G1->GetOnglets()->Nombre(), 2);
  horsCollection->Free();

  TGroupeDeTravail* g = Nouveau<TGroupeDeTravail>("PRM_PUB");
  EXPECT_EQ(a.Groupes.Ajouter(g), 2);
  EXPECT_EQ(a.Groupes.GetItemFromID("prm_pub"), g);
  EXPECT_EQ(a.Groupes.GetItemFromID("PRM_PUBX"), nullptr);
  EXPECT_EQ(a.Groupes.GetItemFromIndex(3), nullptr);
  EXPECT_EQ(a.Groupes.GetItemFromIndex(-1), nullptr);
  EXPECT_EQ(a.G1->GetOnglets()->GetItemFromID("t2"), a.T2);
  EXPECT_EQ(a.T2->GetAffichages()->GetItemFromID("a3"), a.A3);
}

TEST(CollectionAffichage, LibellesDesChainesDeRessources) {
  TOnglets onglets;
  TOnglet* t = Nouveau<TOnglet>(&onglets, "T");
  t->SetTextes("long", "court", "aide");
  // A resource given replaces its caption; none leaves the others.
  t->SetLibelles(&rs::InformationApplication_RS_Client, nullptr, &rs::InformationApplication_RS_Serveur);
  EXPECT_EQ(t->Libelle(), rs::InformationApplication_RS_Client());
  EXPECT_EQ(t->LibelleCourt(), "court");
  EXPECT_EQ(t->Description(), rs::InformationApplication_RS_Serveur());
  EXPECT_FALSE(t->Libelle().empty());
}

TEST(CollectionAffichage, Adresses) {
  struct Cas {
    std::string Adresse;
    std::vector<std::string> Parties;
  };
  for (const Cas& c : std::vector<Cas>{{"PRNCP..PRM_PUB", {"PRNCP", "PRM_PUB"}},
                                        {"", {}},
                                        {"...", {}},
                                        {".G1.T2.", {"G1", "T2"}},
                                        {"G1", {"G1"}}}) {
    EXPECT_EQ(SplitAdresse(c.Adresse), c.Parties) << c.Adresse;
  }
  EXPECT_EQ(FabriqueAdresse(FabriqueAdresse("G1", "T2"), "A3"), "G1.T2.A3");
  EXPECT_EQ(FabriqueAdresse("", "T2"), ".T2");
}

TEST(CollectionAffichage, PositionsEtParents) {
  TArbre a;
  a.T1->SetVisible(false);
  EXPECT_EQ(a.T2->PositionDansCollection(), 1);
  EXPECT_EQ(a.T2->PositionVisible(), 0);
  EXPECT_EQ(a.A3->Parent(), a.T2);
  EXPECT_EQ(a.A3->Racine(), a.G1);
  EXPECT_EQ(a.A3->PremierNiveau(), a.T2);
  EXPECT_EQ(a.T2->PremierNiveau(), a.T2);
  EXPECT_EQ(a.G1->PremierNiveau(), nullptr);
  EXPECT_EQ(a.G1->Parent(), nullptr);
}

TEST(CollectionAffichage, ActifEtVisibleJusquEnHaut) {
  TArbre a;
  EXPECT_TRUE(a.A1->EstActifEtVisible());
  TSetupObjetAffichage::SetActif(a.G1, false);
  EXPECT_FALSE(a.A1->EstActifEtVisible());
  EXPECT_TRUE(a.T3->EstActifEtVisible());
  TSetupObjetAffichage::SetActif(a.G1, true);
  a.T1->SetVisible(false);
  EXPECT_FALSE(a.A2->EstActifEtVisible());
  EXPECT_TRUE(a.A3->EstActifEtVisible());
}

TEST(CollectionAffichage, Remplacant) {
  TArbre a;
  // Among siblings: the first other enabled, visible one.
  EXPECT_EQ(a.A1->Remplacant(true), a.A2);
  EXPECT_EQ(a.A2->Remplacant(false), a.A1);
  // No sibling left: the parent's replacement (the tab's sibling).
  TSetupObjetAffichage::SetActif(a.A2, false);
  EXPECT_EQ(a.A1->Remplacant(false), a.T2);
  // A parent that is not active: its replacement even with a sibling there.
  TSetupObjetAffichage::SetActif(a.A2, true);
  TSetupObjetAffichage::SetActif(a.T1, false);
  EXPECT_EQ(a.A1->Remplacant(false), a.T2);
  // The only enabled, visible item of the top collection has none.
  a.G2->SetVisible(false);
  EXPECT_EQ(a.G1->Remplacant(false), nullptr);
}

TEST(CollectionAffichage, ActiverDemandeDuHautVersLeBas) {
  TArbre a;
  a.SuivreTout();
  ASSERT_TRUE(a.A2->Activer(true, true));
  EXPECT_EQ(a.Journal.Lignes,
            (std::vector<std::string>{"?G1", "?T1", "?A2", "+G1u", "+T1u", "+A2*u"}));
  EXPECT_TRUE(a.A2->EstCourant());
  EXPECT_EQ(a.G1->GetOnglets()->OngletCourant(), a.T1);
  EXPECT_EQ(a.Groupes.GroupeDeTravailCourant(), a.G1);
}

TEST(CollectionAffichage, PremierRefusNeChangeRien) {
  TArbre a;
  ASSERT_TRUE(a.A1->Activer(true, false));
  a.SuivreTout();
  a.Journal.Refus = {"T2"};
  EXPECT_FALSE(a.A3->Activer(true, true));
  // Asked from the top down to the refusal, nothing further, nothing changed.
  EXPECT_EQ(a.Journal.Lignes, (std::vector<std::string>{"?G1", "?T2"}));
  EXPECT_TRUE(a.A1->EstCourant());
  EXPECT_EQ(a.G1->GetOnglets()->OngletCourant(), a.T1);
  EXPECT_EQ(a.T2->GetAffichages()->AffichageCourant(), nullptr);
}

TEST(CollectionAffichage, ReactivationEtDescendantsCourants) {
  TArbre a;
  ASSERT_TRUE(a.A3->Activer(true, false));
  ASSERT_TRUE(a.A2->Activer(true, false));
  a.SuivreTout();
  // The current object activated again: deactivated, then activated.
  ASSERT_TRUE(a.A2->Activer(false, false));
  EXPECT_EQ(a.Journal.Lignes, (std::vector<std::string>{"?A2", "-A2", "+A2*"}));

  // Activating a tab brings back its current display: asked and notified, and
  // only the tab is the target.
  a.Journal.Lignes.clear();
  ASSERT_TRUE(a.T2->Activer(false, true));
  EXPECT_EQ(a.Journal.Lignes,
            (std::vector<std::string>{"?T2", "?A3", "-T1", "-A2", "+T2*u", "-A3", "+A3u"}));
  EXPECT_TRUE(a.A3->EstCourant());
  EXPECT_EQ(a.G1->GetOnglets()->OngletCourant(), a.T2);
  // Deactivating reaches the current items below.
  a.Journal.Lignes.clear();
  a.G1->Desactiver(false);
  EXPECT_EQ(a.Journal.Lignes, (std::vector<std::string>{"-G1", "-T2", "-A3"}));
}

TEST(NiveauxAffichage, CouleursDuJeuDuGroupe) {
  TArbre a;
  const TJeuxCouleurs jeu = JeuCouleursCaramel();
  a.G1->SetJeuxCouleurs(jeu);
  EXPECT_EQ(a.G1->CouleurCourant(), jeu.CouleurMoyen1);
  EXPECT_EQ(a.G1->CouleurFond(), jeu.CouleurClaire);
  EXPECT_EQ(a.G1->CouleurSelection(), jeu.CouleurFoncee);
  EXPECT_EQ(a.G1->CouleurBordure(), jeu.CouleurLight);
  EXPECT_EQ(a.T1->CouleurCourant(), jeu.CouleurSombre);
  EXPECT_EQ(a.T1->CouleurFond(), jeu.CouleurClaire);
  EXPECT_EQ(a.T1->CouleurSelection(), jeu.CouleurFoncee);
  EXPECT_EQ(a.T1->CouleurBordure(), jeu.CouleurLight);
  EXPECT_EQ(a.A1->CouleurCourant(), jeu.CouleurMoyen1);

  // Without a work group: the fallbacks.
  TOnglets seuls;
  TOnglet* t = Nouveau<TOnglet>(&seuls, "T");
  TAffichage* d = Nouveau<TAffichage>(t->GetAffichages(), "D");
  EXPECT_EQ(t->CouleurCourant(), 0);
  EXPECT_EQ(t->CouleurFond(), clBtnFace);
  EXPECT_EQ(t->CouleurSelection(), clHighlight);
  EXPECT_EQ(t->CouleurBordure(), clHighlight);
  EXPECT_EQ(d->CouleurCourant(), 0);
}

TEST(NiveauxAffichage, OngletsDuProgrammeDemandentAuxGroupes) {
  TArbre a;
  TNvOnglet* t = Nouveau<TNvOnglet>(a.G2->GetOnglets(), "T4");
  a.Groupes.Refus = {"T4"};
  EXPECT_FALSE(t->Activer(false, true));
  EXPECT_EQ(a.Groupes.Demandes, std::vector<std::string>{"T4"});
  a.Groupes.Refus.clear();
  EXPECT_TRUE(t->Activer(false, true));

  // A work group outside a collection lends its own handler.
  TJournal journal;
  TGroupeDeTravail* seul = Nouveau<TGroupeDeTravail>("SEUL");
  journal.Suivre(seul);
  journal.Refus = {"T5"};
  TNvOnglet* t5 = Nouveau<TNvOnglet>(seul->GetOnglets(), "T5");
  EXPECT_FALSE(t5->Activer(false, false));
  EXPECT_EQ(journal.Lignes, std::vector<std::string>{"?T5"});
  seul->Free();
}

TEST(NiveauxAffichage, ImageParNomChargeeUneFois) {
  TArbre a;
  TNvOnglet* t = Nouveau<TNvOnglet>(a.G2->GetOnglets(), "T4");
  TNvPngImage* image = t->ImageParNom("CocheMenu");
  ASSERT_NE(image, nullptr);
  ASSERT_FALSE(image->Empty()) << "the resource CocheMenu is missing";
  // A mark on the kept picture: a second load would lose it.
  image->Image().setPixel(0, 0, qRgba(1, 2, 3, 255));
  TNvPngImage* encore = t->ImageParNom("CocheMenu");
  EXPECT_EQ(encore, image);
  EXPECT_EQ(encore->Image().pixel(0, 0), qRgba(1, 2, 3, 255));
}

TEST(NiveauxAffichage, BitmapDeMenuCinquiemeCadre) {
  TArbre a;
  ASSERT_TRUE(a.A1->PossedeImage());
  TNvPngImage* png = a.A1->GetImage();
  ASSERT_NE(png, nullptr);
  // Six frames of 4 x 4: each frame a colour of its own; the fifth has fully
  // transparent corners and a half-transparent centre pixel.
  png->SetSize(24, 4);
  QImage& q = png->Image();
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 4; ++y) q.setPixel(x, y, qRgba(10 * (x / 4), 20, 30, 255));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{16, 0}, {19, 0}, {16, 3}, {19, 3}}) q.setPixel(x, y, qRgba(0, 0, 0, 0));
  q.setPixel(17, 1, qRgba(200, 100, 50, 128));

  TBitmap* bitmap = a.A1->Image();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 4);
  EXPECT_EQ(bitmap->Height(), 4);
  EXPECT_TRUE(bitmap->Transparent);
  EXPECT_EQ(bitmap->TransparentColor, clFuchsia);
  const TypeCouleurRGB fuchsia{0xFF, 0x00, 0xFF, 0};
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {0, 3}, {3, 3}})
    EXPECT_EQ(bitmap->ScanLine(y)[x], fuchsia) << x << "," << y;
  EXPECT_EQ(bitmap->ScanLine(2)[1], (TypeCouleurRGB{30, 20, 40, 0}));
  EXPECT_EQ(bitmap->ScanLine(1)[1], (TypeCouleurRGB{50, 100, 200, 0}));
  // Drawn transparent: the corners vanish.
  EXPECT_EQ(qAlpha(bitmap->PourDessin().pixel(0, 0)), 0);
  // Made once.
  EXPECT_EQ(a.A1->Image(), bitmap);

  // A picture given is not owned.
  TNvPngImage autre;
  a.A2->SetImage(&autre);
  EXPECT_FALSE(a.A2->PossedeImage());
  EXPECT_EQ(a.A2->GetImage(), &autre);
  EXPECT_EQ(a.A2->Image(), nullptr);
}

}  // namespace essai_ui_widgets_navigation_collections
