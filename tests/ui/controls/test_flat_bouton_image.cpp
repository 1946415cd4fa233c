// The flat image button over strips of six plain colours drawn here: its size
// from the strip; the cell shown for every combination of disabled, down,
// pressed and hot, read from the button's own drawing; clicks in a group of
// three with and without AllowAllUp (buttons of another group or another
// parent left alone), AllowAllUp shared by the group; the events given the
// button after its picture; a bitmap's transparent colour and a PNG strip's
// alpha kept per pixel in each cell; SetImage(nullptr) drawing nothing; the
// caller's picture freed at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/Graphique.h"

namespace essai_ui_controls_flat_bouton_image {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

// One plain colour per cell, none of them magenta nor the background.
constexpr std::array<TColor, 6> CouleursCellules{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0x808080};
constexpr TColor Fond = 0x204060;

// A bitmap strip: six cells of that size, each filled with its colour.
std::unique_ptr<TBitmap> BandeBitmap(int largeurCellule, int hauteur) {
  auto bande = std::make_unique<TBitmap>(6 * largeurCellule, hauteur);
  QPainter peintre(&bande->Image());
  for (int i = 0; i < 6; ++i)
    peintre.fillRect(i * largeurCellule, 0, largeurCellule, hauteur, VersQColor(CouleursCellules[size_t(i)]));
  return bande;
}

// The button's drawing over a plain background (nothing of its own
// background: what it leaves shows the background).
QImage Rendu(QWidget& bouton) {
  QImage image(bouton.size(), QImage::Format_RGB32);
  image.fill(VersQColor(Fond));
  bouton.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

void Envoyer(QWidget& cible, QEvent& evenement) { QApplication::sendEvent(&cible, &evenement); }

void Presser(QWidget& bouton, QPointF point = {1, 1}) {
  QMouseEvent e(QEvent::MouseButtonPress, point, bouton.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  Envoyer(bouton, e);
}

void Relacher(QWidget& bouton, QPointF point = {1, 1}) {
  QMouseEvent e(QEvent::MouseButtonRelease, point, bouton.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
  Envoyer(bouton, e);
}

void Cliquer(QWidget& bouton) {
  Presser(bouton);
  Relacher(bouton);
}

void Entrer(QWidget& bouton) {
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), bouton.mapToGlobal(QPointF(5, 5)));
  Envoyer(bouton, e);
}

void Sortir(QWidget& bouton) {
  QEvent e(QEvent::Leave);
  Envoyer(bouton, e);
}

TEST(FlatBoutonImage, TailleDepuisLaBande) {
  const struct {
    int LargeurBande, HauteurBande, Largeur, Hauteur;
  } cas[] = {
      {120, 20, 20, 20}, {5, 7, 1, 7}, {6, 3, 1, 3}, {13, 4, 2, 4}, {126, 21, 21, 21},
      // A square picture is one cell.
      {18, 18, 18, 18}, {1, 1, 1, 1}, {6, 6, 6, 6},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.LargeurBande);
    TNvFlatBoutonImage bouton;
    EXPECT_EQ(bouton.size(), QSize(20, 20));  // before any picture
    TBitmap bande(c.LargeurBande, c.HauteurBande);
    bouton.SetImage(&bande);
    EXPECT_EQ(bouton.size(), QSize(c.Largeur, c.Hauteur));
  }
}

// Every combination of the four flags, set through the button's own ways
// (a press, SetDown in a group, the mouse entering, disabling), and the
// cell drawn.
TEST(FlatBoutonImage, CelluleSelonLEtat) {
  const struct {
    bool Desactive, Enfonce, Presse, Survole;
    int Cellule;
  } cas[] = {
      {false, false, false, false, 0}, {false, false, false, true, 4}, {false, false, true, false, 2},
      {false, false, true, true, 2},   {false, true, false, false, 3}, {false, true, false, true, 5},
      {false, true, true, false, 3},   {false, true, true, true, 5},   {true, false, false, false, 1},
      {true, false, false, true, 1},   {true, false, true, false, 1},  {true, false, true, true, 1},
      {true, true, false, false, 1},   {true, true, false, true, 1},   {true, true, true, false, 1},
      {true, true, true, true, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(::testing::Message() << "disabled " << c.Desactive << " down " << c.Enfonce << " pressed "
                                      << c.Presse << " hot " << c.Survole);
    QWidget parent;
    TNvFlatBoutonImage bouton(&parent);
    bouton.SetGroupIndex(1);
    bouton.SetImage(BandeBitmap(10, 8).get());
    if (c.Presse) Presser(bouton);
    if (c.Enfonce) bouton.SetDown(true);
    if (c.Survole) Entrer(bouton);
    if (c.Desactive) bouton.setEnabled(false);
    EXPECT_EQ(bouton.IndexImage(), c.Cellule);
    const QImage rendu = Rendu(bouton);
    ASSERT_EQ(rendu.size(), QSize(10, 8));
    EXPECT_EQ(CouleurPixel(rendu, 0, 0), CouleursCellules[size_t(c.Cellule)]);
    EXPECT_EQ(CouleurPixel(rendu, 9, 7), CouleursCellules[size_t(c.Cellule)]);
  }
}

// A square picture, one cell, shows itself whatever the state; the cell
// chosen by the flags is still reported.
TEST(FlatBoutonImage, ImageCarreeUneCellulePourTousLesEtats) {
  const struct {
    bool Desactive, Enfonce, Survole;
    int Cellule;
  } cas[] = {{false, false, false, 0}, {false, false, true, 4}, {false, true, false, 3},
             {false, true, true, 5},   {true, false, false, 1}, {true, true, true, 1}};
  TBitmap image(12, 12);
  image.Image().fill(VersQColor(0x00FF00));
  image.Image().setPixel(11, 11, VersQColor(0x0000FF).rgb());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cellule);
    QWidget parent;
    TNvFlatBoutonImage bouton(&parent);
    bouton.SetGroupIndex(1);
    bouton.SetImage(&image);
    EXPECT_EQ(bouton.NombreCellules(), 1);
    if (c.Enfonce) bouton.SetDown(true);
    if (c.Survole) Entrer(bouton);
    if (c.Desactive) bouton.setEnabled(false);
    EXPECT_EQ(bouton.IndexImage(), c.Cellule);
    const QImage rendu = Rendu(bouton);
    ASSERT_EQ(rendu.size(), QSize(12, 12));
    EXPECT_EQ(CouleurPixel(rendu, 0, 0), 0x00FF00);
    EXPECT_EQ(CouleurPixel(rendu, 11, 11), 0x0000FF);
  }
}

// The mouse entering or leaving told twice (by the toolkit and by an owner
// following the mouse) acts once.
TEST(FlatBoutonImage, EntreeEtSortieDoublesUneSeuleFois) {
  struct Compte {
    int Entrees = 0, Sorties = 0;
    void Entree(QObject*) { ++Entrees; }
    void Sortie(QObject*) { ++Sorties; }
  } compte;
  TNvFlatBoutonImage bouton;
  bouton.SetImage(BandeBitmap(10, 8).get());
  bouton.OnMouseEnter = {&compte, &Compte::Entree};
  bouton.OnMouseLeave = {&compte, &Compte::Sortie};
  Entrer(bouton);
  Entrer(bouton);
  EXPECT_EQ(bouton.IndexImage(), 4);
  Sortir(bouton);
  Sortir(bouton);
  EXPECT_EQ(bouton.IndexImage(), 0);
  Entrer(bouton);
  EXPECT_EQ(compte.Entrees, 2);
  EXPECT_EQ(compte.Sorties, 1);
}

// The release ends the press; the mouse leaving ends the hover.
TEST(FlatBoutonImage, RelachementEtSortie) {
  TNvFlatBoutonImage bouton;
  bouton.SetImage(BandeBitmap(10, 8).get());
  Entrer(bouton);
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[4]);
  Presser(bouton);
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[2]);
  Relacher(bouton, {50, 50});  // outside: no click, the press is over
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[0]);
  Entrer(bouton);
  Sortir(bouton);
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[0]);
}

struct Journal {
  std::vector<std::string> Lignes;
  TNvFlatBoutonImage* Bouton = nullptr;
  void Noter(const char* nom, QObject* emetteur) {
    EXPECT_EQ(emetteur, Bouton);
    // The picture is up to date when the event comes.
    Lignes.push_back(std::string(nom) + " " + std::to_string(Bouton->IndexImage()) + " " +
                     (CouleurPixel(Rendu(*Bouton), 1, 1) == CouleursCellules[size_t(Bouton->IndexImage())] ? "drawn"
                                                                                                           : "stale"));
  }
  void Clic(QObject* o) { Noter("click", o); }
  void Entree(QObject* o) { Noter("enter", o); }
  void Sortie(QObject* o) { Noter("leave", o); }
};

TEST(FlatBoutonImage, EvenementsApresLImage) {
  QWidget parent;
  TNvFlatBoutonImage bouton(&parent);
  bouton.SetGroupIndex(3);
  bouton.SetImage(BandeBitmap(10, 8).get());
  Journal journal;
  journal.Bouton = &bouton;
  bouton.OnClick = {&journal, &Journal::Clic};
  bouton.OnMouseEnter = {&journal, &Journal::Entree};
  bouton.OnMouseLeave = {&journal, &Journal::Sortie};
  Entrer(bouton);
  Cliquer(bouton);
  Relacher(bouton);  // a release without a press does not click
  Sortir(bouton);
  EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"enter 4 drawn", "click 3 drawn", "leave 3 drawn"}));
}

TEST(FlatBoutonImage, SansGroupeJamaisEnfonce) {
  TNvFlatBoutonImage bouton;
  bouton.SetImage(BandeBitmap(4, 4).get());
  bouton.SetAllowAllUp(true);
  Cliquer(bouton);
  EXPECT_FALSE(bouton.GetDown());
  bouton.SetDown(true);
  EXPECT_FALSE(bouton.GetDown());
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 0, 0), CouleursCellules[0]);
}

// Three buttons of group 1 under one parent, a button of group 2 beside them
// and a button of group 1 under another parent, both down.
struct Groupe {
  QWidget Parent, AutreParent;
  std::array<TNvFlatBoutonImage*, 3> Boutons{};
  TNvFlatBoutonImage* AutreGroupe = nullptr;
  TNvFlatBoutonImage* Ailleurs = nullptr;
  Groupe() {
    const auto bande = BandeBitmap(4, 4);
    auto creer = [&](QWidget& parent, int groupe) {
      auto* b = new TNvFlatBoutonImage(&parent);
      b->SetGroupIndex(groupe);
      b->SetImage(bande.get());
      return b;
    };
    for (auto*& b : Boutons) b = creer(Parent, 1);
    AutreGroupe = creer(Parent, 2);
    Ailleurs = creer(AutreParent, 1);
    AutreGroupe->SetDown(true);
    Ailleurs->SetDown(true);
  }
  std::array<bool, 3> Enfonces() const {
    return {Boutons[0]->GetDown(), Boutons[1]->GetDown(), Boutons[2]->GetDown()};
  }
};

TEST(FlatBoutonImage, GroupeUnSeulEnfonce) {
  const struct {
    bool AllowAllUp;
    std::vector<int> Clics;
    std::array<bool, 3> Enfonces;
  } cas[] = {
      {false, {1}, {false, true, false}},    {false, {1, 1}, {false, true, false}},
      {true, {1, 1}, {false, false, false}}, {false, {1, 0}, {true, false, false}},
      {true, {1, 2}, {false, false, true}},  {true, {1, 1, 1}, {false, true, false}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(::testing::Message() << "AllowAllUp " << c.AllowAllUp << ", clicks " << c.Clics.size());
    Groupe groupe;
    groupe.Boutons[0]->SetAllowAllUp(c.AllowAllUp);
    for (int i : c.Clics) Cliquer(*groupe.Boutons[size_t(i)]);
    EXPECT_EQ(groupe.Enfonces(), c.Enfonces);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(CouleurPixel(Rendu(*groupe.Boutons[i]), 0, 0), CouleursCellules[c.Enfonces[i] ? 3 : 0]) << i;
    EXPECT_TRUE(groupe.AutreGroupe->GetDown());
    EXPECT_TRUE(groupe.Ailleurs->GetDown());
  }
}

TEST(FlatBoutonImage, SetDownDansLeGroupe) {
  Groupe groupe;
  groupe.Boutons[0]->SetDown(true);
  groupe.Boutons[2]->SetDown(true);
  EXPECT_EQ(groupe.Enfonces(), (std::array<bool, 3>{false, false, true}));
  // Raising does not look at AllowAllUp.
  groupe.Boutons[2]->SetDown(false);
  EXPECT_EQ(groupe.Enfonces(), (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(groupe.AutreGroupe->GetDown());
  EXPECT_TRUE(groupe.Ailleurs->GetDown());
}

TEST(FlatBoutonImage, AllowAllUpPartageParLeGroupe) {
  Groupe groupe;
  groupe.Boutons[1]->SetAllowAllUp(true);
  for (auto* b : groupe.Boutons) EXPECT_TRUE(b->AllowAllUp());
  EXPECT_FALSE(groupe.AutreGroupe->AllowAllUp());
  EXPECT_FALSE(groupe.Ailleurs->AllowAllUp());
  groupe.Boutons[2]->SetAllowAllUp(false);
  for (auto* b : groupe.Boutons) EXPECT_FALSE(b->AllowAllUp());
}

// A bitmap strip with one magenta and one lime pixel in its first cell.
TEST(FlatBoutonImage, CouleurTransparenteDuBitmap) {
  const struct {
    bool Transparent;
    TColor CouleurTransparente;
    TColor AttenduMagenta, AttenduVert;
  } cas[] = {
      {true, clFuchsia, Fond, 0x00FF00},
      {false, clFuchsia, clFuchsia, 0x00FF00},
      {true, 0x00FF00, clFuchsia, Fond},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Transparent << " " << std::hex << c.CouleurTransparente);
    auto bande = BandeBitmap(4, 4);
    bande->Image().setPixel(1, 1, VersQColor(clFuchsia).rgb());
    bande->Image().setPixel(2, 2, VersQColor(0x00FF00).rgb());
    TNvFlatBoutonImage bouton;
    bouton.SetImage(bande.get());
    (void)Rendu(bouton);  // a state picture exists before the change
    bouton.SetTransparent(c.Transparent);
    bouton.SetTransparentColor(c.CouleurTransparente);
    const QImage rendu = Rendu(bouton);
    EXPECT_EQ(CouleurPixel(rendu, 1, 1), c.AttenduMagenta);
    EXPECT_EQ(CouleurPixel(rendu, 2, 2), c.AttenduVert);
    EXPECT_EQ(CouleurPixel(rendu, 0, 0), CouleursCellules[0]);
  }
}

// Cells of 3 x 2 whose alpha differs by pixel and by cell, with a fully
// transparent and a fully opaque pixel in each.
TEST(FlatBoutonImage, BandePngGardeLAlphaParCellule) {
  auto alpha = [](int cellule, int x, int y) {
    if (x == 0 && y == 0) return 0;
    if (x == 1 && y == 0) return 255;
    return 10 + 40 * cellule + 7 * x + 3 * y;
  };
  TNvPngImage bande;
  bande.SetSize(18, 2);
  for (int c = 0; c < 6; ++c)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const QColor couleur = VersQColor(CouleursCellules[size_t(c)]);
        bande.Image().setPixel(c * 3 + x, y, qRgba(couleur.red(), couleur.green(), couleur.blue(), alpha(c, x, y)));
      }
  QWidget parent;
  TNvFlatBoutonImage bouton(&parent);
  bouton.SetGroupIndex(1);
  bouton.SetImage(&bande);
  ASSERT_EQ(bouton.size(), QSize(3, 2));
  const struct {
    int Cellule;
    std::function<void()> Action;
  } etapes[] = {
      {0, [] {}},
      {4, [&] { Entrer(bouton); }},
      {5, [&] { bouton.SetDown(true); }},
      {1, [&] { bouton.setEnabled(false); }},
  };
  for (const auto& e : etapes) {
    SCOPED_TRACE(e.Cellule);
    e.Action();
    ASSERT_NE(bouton.GraphicEtat(), nullptr);
    const QImage& etat = bouton.GraphicEtat()->Image();
    ASSERT_EQ(etat.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(etat.pixel(x, y), bande.Image().pixel(e.Cellule * 3 + x, y)) << x << "," << y;
        EXPECT_EQ(qAlpha(etat.pixel(x, y)), alpha(e.Cellule, x, y)) << x << "," << y;
      }
    const QImage rendu = Rendu(bouton);
    EXPECT_EQ(CouleurPixel(rendu, 0, 0), Fond);
    EXPECT_EQ(CouleurPixel(rendu, 1, 0), CouleursCellules[size_t(e.Cellule)]);
  }
}

TEST(FlatBoutonImage, SetImageNilNeDessineRien) {
  TNvFlatBoutonImage bouton;
  bouton.SetImage(BandeBitmap(10, 8).get());
  (void)Rendu(bouton);
  bouton.SetImage(nullptr);
  EXPECT_EQ(bouton.Graphic(), nullptr);
  EXPECT_EQ(bouton.GraphicEtat(), nullptr);
  Entrer(bouton);
  bouton.ReappliquerImage();
  bouton.SetCaption("A");
  const QImage rendu = Rendu(bouton);
  for (int y = 0; y < rendu.height(); ++y)
    for (int x = 0; x < rendu.width(); ++x) ASSERT_EQ(CouleurPixel(rendu, x, y), Fond) << x << "," << y;
}

// The strip is the button's copy: the picture given may be changed or freed
// at once, from one kind to the other.
TEST(FlatBoutonImage, ImageDeLAppelantLibereeAussitot) {
  TNvFlatBoutonImage bouton;
  {
    auto bande = BandeBitmap(5, 5);
    bouton.SetImage(bande.get());
    bande->Image().fill(Qt::black);
  }
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 2, 2), CouleursCellules[0]);
  {
    auto png = std::make_unique<TNvPngImage>();
    png->Image() = BandeBitmap(4, 3)->Image().convertToFormat(QImage::Format_ARGB32);
    bouton.SetImage(png.get());
  }
  EXPECT_EQ(bouton.size(), QSize(4, 3));
  Entrer(bouton);
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[4]);
  EXPECT_NE(dynamic_cast<const TNvPngImage*>(bouton.GraphicEtat()), nullptr);
  {
    auto bande = BandeBitmap(6, 6);
    bouton.SetImage(bande.get());
  }
  bouton.ReappliquerImage();
  EXPECT_EQ(bouton.size(), QSize(6, 6));
  EXPECT_NE(dynamic_cast<const TBitmap*>(bouton.GraphicEtat()), nullptr);
  EXPECT_EQ(CouleurPixel(Rendu(bouton), 1, 1), CouleursCellules[4]);
}

// The caption written centred over the cell shown, in the button's font, and
// again over the new cell when the state changes.
TEST(FlatBoutonImage, LegendeCentreeSurLaCellule) {
  TNvFlatBoutonImage bouton;
  bouton.SetImage(BandeBitmap(40, 20).get());
  bouton.SetFont(TFont{"Arial", 8, clWhite, fsBold});
  bouton.SetCaption("OK");
  for (int cellule : {0, 4}) {
    SCOPED_TRACE(cellule);
    if (cellule == 4) Entrer(bouton);
    const QImage rendu = Rendu(bouton);
    const QRect encre = ZonePixels(rendu, [](TColor c) { return c == clWhite; });
    ASSERT_FALSE(encre.isEmpty());
    // Centred within a pixel or two both ways.
    EXPECT_LE(std::abs(encre.left() - (40 - 1 - encre.right())), 2) << encre.left() << ".." << encre.right();
    EXPECT_LE(std::abs(encre.top() - (20 - 1 - encre.bottom())), 2) << encre.top() << ".." << encre.bottom();
    EXPECT_EQ(CouleurPixel(rendu, 0, 0), CouleursCellules[size_t(cellule)]);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(rendu, "flat_bouton_image_legende_" + std::to_string(cellule)));
  }
}

}  // namespace essai_ui_controls_flat_bouton_image
