// The tabs-and-displays strip: the work group's colours, the current tab
// widened for its display buttons, the buttons 10 pixels apart, a refused
// display keeping the previous button pressed, activations refused while the
// buttons are being placed, the band and triangles under the current and the
// hovered buttons, and the whole strip (four tabs: one disabled, one current
// with three displays, one hovered) in two colour sets against references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Graphique.h"
#include "tests/ui/widgets/navigation/NavigationEssai.h"
#include "ui/widgets/navigation/ControleOngletsEtAffichages.h"

namespace essai_ui_widgets_navigation_onglets_affichages {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

using essai_ui_widgets_navigation_commun::TGroupesEssai;

struct TEvenements {
  std::vector<std::string> Lignes;
  std::vector<std::string> Refus;
  void Query(QObject*, TObjetAffichage* o, bool& activer) {
    for (const auto& r : Refus)
      if (r == o->ID()) activer = false;
  }
  void Affichage(QObject*, TObjetAffichage* o) { Lignes.push_back("D" + o->ID()); }
  void Page(QObject*, TObjetAffichage* o) { Lignes.push_back("P" + o->ID()); }
};

// A strip of six 16 x 16 cells: a disc in a colour per state on transparency.
std::unique_ptr<TNvPngImage> Bande6(QRgb couleur) {
  auto png = std::make_unique<TNvPngImage>();
  png->SetSize(96, 16);
  QImage& image = png->Image();
  image.fill(Qt::transparent);
  QPainter p(&image);
  for (int i = 0; i < 6; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(couleur).darker(100 + 20 * i));
    p.drawEllipse(16 * i + 2, 2, 12, 12);
  }
  return png;
}

// Four tabs of the work group ADM: PLN (three displays), USR (disabled), PUB,
// NET (no display).
struct TBandeAffichages {
  QWidget Fenetre;
  TNvControleOngletsEtAffichages* Bande = new TNvControleOngletsEtAffichages(&Fenetre);
  TGroupesEssai Groupes;
  TGroupeDeTravail* Groupe = Nouveau<TGroupeDeTravail>(&Groupes, "ADM");
  TOnglet* Pln = Nouveau<TOnglet>(Groupe->GetOnglets(), "PLN");
  TOnglet* Usr = Nouveau<TOnglet>(Groupe->GetOnglets(), "USR");
  TOnglet* Pub = Nouveau<TOnglet>(Groupe->GetOnglets(), "PUB");
  TOnglet* Net = Nouveau<TOnglet>(Groupe->GetOnglets(), "NET");
  std::vector<std::unique_ptr<TNvPngImage>> Images;
  std::vector<TAffichage*> Affichages;
  TEvenements Ev;

  explicit TBandeAffichages(const TJeuxCouleurs& jeux = JeuCouleursOlive()) {
    Groupe->SetJeuxCouleurs(jeux);
    Pln->SetTextes("Plannings", "", "");
    Usr->SetTextes("Utilisateurs", "", "");
    Pub->SetTextes("Publication", "", "");
    Net->SetTextes("Réseau", "", "");
    TSetupObjetAffichage::SetActif(Usr, false);
    const QRgb couleurs[3] = {qRgb(40, 120, 220), qRgb(220, 140, 30), qRgb(60, 170, 60)};
    for (int i = 0; i < 3; ++i) {
      TAffichage* a = Nouveau<TAffichage>(Pln->GetAffichages(), "A" + std::to_string(i + 1));
      Images.push_back(Bande6(couleurs[i]));
      a->SetImage(Images.back().get());
      Affichages.push_back(a);
    }
    TAffichage* b = Nouveau<TAffichage>(Pub->GetAffichages(), "B1");
    Images.push_back(Bande6(qRgb(150, 60, 150)));
    b->SetImage(Images.back().get());
    Affichages[1]->Activer(true, false);
    Bande->setGeometry(0, 0, 420, 54);
    Fenetre.resize(420, 54);
    Bande->OnQueryPageActivate = TNotifyQueryActionObjetAffichage(&Ev, &TEvenements::Query);
    Bande->OnAffichageActivate = TNotifyActionObjetAffichage(&Ev, &TEvenements::Affichage);
    Bande->OnPageActivate = TNotifyActionObjetAffichage(&Ev, &TEvenements::Page);
    Fenetre.show();
  }
  ~TBandeAffichages() { delete Bande; }
  TGraphicOnglet* Onglet(const char* id) const { return static_cast<TGraphicOnglet*>(Bande->OngletParID(id)); }
};

TEST(ControleOngletsEtAffichages, CouleursDuGroupe) {
  for (const TJeuxCouleurs& jeux : {JeuCouleursOlive(), JeuCouleursCaramel()}) {
    TBandeAffichages b(jeux);
    b.Bande->SetOnglets(b.Groupe->GetOnglets());
    EXPECT_EQ(b.Bande->Color(), jeux.CouleurMoyen1) << jeux.Nom;
    EXPECT_EQ(b.Bande->CouleurNonSelectionne, jeux.CouleurMoyen1) << jeux.Nom;
    EXPECT_EQ(b.Bande->PoliceInactif.Color, jeux.CouleurLegere) << jeux.Nom;
    EXPECT_EQ(b.Bande->height(), 54);
  }
}

TEST(ControleOngletsEtAffichages, OngletCourantElargiEtBoutonsEspaces) {
  TBandeAffichages b;
  b.Bande->SetOnglets(b.Groupe->GetOnglets());
  TGraphicOnglet* pln = b.Onglet("PLN");
  ASSERT_TRUE(b.Pln->EstCourant());
  const int libelle = pln->TailleLibelle(0);
  EXPECT_EQ(pln->TailleNecessaire(0) - libelle, 3 * 18 + 3 * 10 + 10);
  EXPECT_EQ(pln->width(), libelle + 94);
  // Only the caption part of the current tab is its hit zone.
  EXPECT_TRUE(pln->Contient(QPoint(libelle - 1, 5)));
  EXPECT_FALSE(pln->Contient(QPoint(libelle + 1, 5)));

  const auto& boutons = b.Bande->Boutons();
  ASSERT_EQ(boutons.size(), 3u);
  EXPECT_EQ(boutons[0]->x(), pln->x() + libelle + 10);
  for (size_t i = 1; i < boutons.size(); ++i) EXPECT_EQ(boutons[i]->x() - boutons[i - 1]->x() - boutons[i - 1]->width(), 10);
  for (auto* bouton : boutons) EXPECT_TRUE(bouton->isVisible());
  EXPECT_EQ(b.Bande->BoutonCourant(), boutons[1]);
  EXPECT_FALSE(b.Bande->Bascule());
  // Activated at once with its current display.
  EXPECT_EQ(b.Ev.Lignes, (std::vector<std::string>{"PPLN", "DA2"}));
}

TEST(ControleOngletsEtAffichages, AffichageRefuseGardeLeBoutonPrecedent) {
  TBandeAffichages b;
  b.Bande->SetOnglets(b.Groupe->GetOnglets());
  const auto boutons = b.Bande->Boutons();
  b.Ev.Lignes.clear();
  b.Ev.Refus = {"A3"};
  QTest::mouseClick(boutons[2], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{});
  EXPECT_TRUE(boutons[1]->GetDown());
  EXPECT_FALSE(boutons[2]->GetDown());
  EXPECT_TRUE(b.Affichages[1]->EstCourant());
  // Accepted: the display becomes current and is announced.
  b.Ev.Refus.clear();
  QTest::mouseClick(boutons[0], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"DA1"});
  EXPECT_TRUE(b.Affichages[0]->EstCourant());
  EXPECT_TRUE(boutons[0]->GetDown());
  EXPECT_FALSE(boutons[1]->GetDown());
}

TEST(ControleOngletsEtAffichages, ActivationsRefuseesPendantLePlacement) {
  TBandeAffichages b;
  b.Bande->SetOnglets(b.Groupe->GetOnglets());
  b.Ev.Lignes.clear();
  // A click on PUB places its button after a 10 ms wait that handles the
  // messages: a click on NET and on the button arriving meanwhile are refused.
  bool tente = false;
  QTimer::singleShot(0, [&] {
    tente = true;
    EXPECT_TRUE(TNvControleCollectionAffichage::PlacementEnCours);
    b.Onglet("NET")->Cliquer();
    if (!b.Bande->Boutons().empty()) b.Bande->Boutons()[0]->Click();
  });
  QTest::mouseClick(b.Onglet("PUB"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(tente);
  EXPECT_FALSE(TNvControleCollectionAffichage::PlacementEnCours);
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Pub);
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"PPUB"});
  ASSERT_EQ(b.Bande->Boutons().size(), 1u);
  EXPECT_TRUE(b.Bande->Boutons()[0]->isVisible());
}

TEST(ControleOngletsEtAffichages, BoutonsApparaissentUnAUn) {
  TBandeAffichages b;
  ASSERT_TRUE(b.Pub->Activer(false, false));
  b.Bande->SetOnglets(b.Groupe->GetOnglets());
  // While PLN's three buttons are placed after a click, the messages handled
  // during the waits see them appear one after the other.
  std::vector<int> visibles;
  QTimer releve;
  QObject::connect(&releve, &QTimer::timeout, [&] {
    if (!TNvControleCollectionAffichage::PlacementEnCours) return;
    int n = 0;
    for (auto* bouton : b.Bande->Boutons()) n += bouton->isVisible() ? 1 : 0;
    if (visibles.empty() || visibles.back() != n) visibles.push_back(n);
  });
  releve.start(0);
  QTest::mouseClick(b.Onglet("PLN"), Qt::LeftButton, {}, QPoint(5, 5));
  releve.stop();
  EXPECT_EQ(visibles, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(b.Bande->Boutons().size(), 3u);
  for (auto* bouton : b.Bande->Boutons()) EXPECT_TRUE(bouton->isVisible());
}

TEST(ControleOngletsEtAffichages, BandeEtTriangles) {
  TBandeAffichages b;
  b.Bande->SetOnglets(b.Groupe->GetOnglets());
  const auto& boutons = b.Bande->Boutons();
  ASSERT_EQ(boutons.size(), 3u);
  boutons[0]->OnMouseEnter(boutons[0]);
  ASSERT_EQ(b.Bande->BoutonSurvol(), boutons[0]);
  const QImage image = b.Bande->grab().toImage();
  const TJeuxCouleurs jeux = JeuCouleursOlive();
  const int h = b.Bande->height();
  struct Cas {
    const char* Quoi;
    int X, Y;
    TColor Couleur;
  };
  const int courant = boutons[1]->x();
  const int survol = boutons[0]->x();
  const int libre = boutons[2]->x() + boutons[2]->width() + 20;
  for (const Cas& c : std::vector<Cas>{{"outer band", 2, h - 12, jeux.CouleurSombre},
                                        {"inner band", libre, h - 3, jeux.CouleurLight},
                                        {"outer band right", libre, h - 12, jeux.CouleurSombre},
                                        {"current box", courant - 2, h - 13, jeux.CouleurLight},
                                        {"current triangle", courant + 8, h - 4, jeux.CouleurFoncee},
                                        {"hovered triangle", survol + 8, h - 4, jeux.CouleurFoncee},
                                        {"no box under hovered", survol, h - 13, jeux.CouleurSombre},
                                        {"under the last button", boutons[2]->x() + 8, h - 4, jeux.CouleurLight}}) {
    EXPECT_EQ(CouleurPixel(image, c.X, c.Y), c.Couleur) << c.Quoi;
  }
}

TEST(ControleOngletsEtAffichages, ImagesDeReference) {
  struct Cas {
    TJeuxCouleurs Jeux;
    const char* Reference;
  };
  for (const Cas& c : {Cas{JeuCouleursOlive(), "navigation_onglets_olive"},
                       Cas{JeuCouleursPredefini(TypeJeuCouleursPredefini::jcBleuet), "navigation_onglets_bleuet"}}) {
    TBandeAffichages b(c.Jeux);
    // As the windows set it: the band right under the tabs.
    b.Bande->SetHauteurOnglet(21);
    b.Bande->SetOnglets(b.Groupe->GetOnglets());
    ASSERT_EQ(b.Bande->height(), 39);
    b.Onglet("PUB")->SourisEntree();
    b.Bande->Boutons()[2]->OnMouseEnter(b.Bande->Boutons()[2]);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(*b.Bande, c.Reference));
    if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  }
}

}  // namespace essai_ui_widgets_navigation_onglets_affichages
