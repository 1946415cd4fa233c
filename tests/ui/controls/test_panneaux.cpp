// The skinned panel and the group boxes: the skin's light colour as the
// panel's background, the enabled state passed down (or not) to the
// descendants, a nested box handling its own; the activation event on
// enabling only; the events around a resize, after painting and on showing
// and hiding; the group box's caption band, outline and client area, its
// raised border width, its disabled caption in B3B3B3, and the skinned box's
// colour and font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/SkinPanel.h"
#include "ui/controls/TransmetteurActivation.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_panneaux {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// Records the events it is given, by name and sender.
struct Journal {
  std::vector<std::string> Lignes;
  std::vector<QObject*> Emetteurs;
  void Pre(QObject* o) { Noter("pre", o); }
  void Post(QObject* o) { Noter("post", o); }
  void Peint(QObject* o) { Noter("paint", o); }
  void Active(QObject* o) { Noter("activation", o); }
  void Affiche(QObject* o) { Noter("showing", o); }
  void Skin(TNvbsSkinData*) { Lignes.push_back("skin"); }
  void Noter(const char* nom, QObject* o) {
    Lignes.push_back(nom);
    Emetteurs.push_back(o);
  }
};

TNvbsSkinData* SkinEn(TNvbsSkinData& skin, const TJeuxCouleurs& jeu) {
  skin.SetSkinJeuxCouleurs(jeu);
  return &skin;
}

TEST(SkinPanel, TakesTheLightColourOfTheFormsSkinAtItsFirstPaint) {
  // The tool modes' manager: skin 0 is the program's asset in "Caramel".
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs caramel = JeuCouleursCaramel();
  ASSERT_EQ(skin->SkinJeuxCouleurs(), caramel);
  Fenetre fenetre;
  fenetre.resize(40, 40);
  gestion->AppliquerSkin(&fenetre, 0);
  // Created after the window got its skin: nothing handed it down.
  auto* panneau = new TNvSkinPanel(&fenetre);
  panneau->resize(20, 10);
  Journal journal;
  panneau->OnPostInitSkinData = TEventInitSkinData(&journal, &Journal::Skin);
  ASSERT_FALSE(panneau->IsInitialized());
  const QImage image = panneau->grab().toImage();
  EXPECT_EQ(panneau->GetNvSkinData(), skin);
  EXPECT_EQ(panneau->Color(), caramel.CouleurLight);
  EXPECT_EQ(CouleurPixel(image, 10, 5), caramel.CouleurLight);
  EXPECT_EQ(journal.Lignes, std::vector<std::string>{"skin"});
}

// A panel or a box holding a label, a plain widget with a label, and a
// group box that passes changes on, with a label of its own.
struct Contenu {
  explicit Contenu(QWidget& parent)
      : label(new QLabel("a", &parent)),
        simple(new QWidget(&parent)),
        sousLabel(new QLabel("b", simple)),
        boite(new TNvCustomGroupBox(&parent)),
        labelBoite(new QLabel("c", boite)) {}
  QLabel* label;
  QWidget* simple;
  QLabel* sousLabel;
  TNvCustomGroupBox* boite;
  QLabel* labelBoite;
  std::vector<bool> EtatsPropres() const {
    return {EnabledPropre(label), EnabledPropre(simple), EnabledPropre(sousLabel), EnabledPropre(boite),
            EnabledPropre(labelBoite)};
  }
};

TEST(Activation, DescendantsFollowOnlyWhenTheControlPassesChangesOn) {
  const std::vector<bool> tous(5, true), aucun(5, false);
  // The nested box does not pass changes on: its label keeps its own state.
  std::vector<bool> saufBoite = aucun;
  saufBoite[4] = true;
  struct Cas {
    const char* Nom;
    bool Panneau;  // a skinned panel, else a group box
    bool Gestion;
    bool GestionBoiteInterne;
    std::vector<bool> Desactives;
  } cas[] = {
      {"panel, by default", true, false, true, tous},
      {"panel passing changes on", true, true, true, aucun},
      {"box, by default", false, true, true, aucun},
      {"box not passing changes on", false, false, true, tous},
      {"nested box handling its own", false, true, false, saufBoite},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::unique_ptr<QWidget> controle;
    if (c.Panneau) {
      auto panneau = std::make_unique<TNvSkinPanel>();
      EXPECT_FALSE(panneau->GestionActivation());
      panneau->SetGestionActivation(c.Gestion);
      controle = std::move(panneau);
    } else {
      auto boite = std::make_unique<TNvCustomGroupBox>();
      EXPECT_TRUE(boite->GestionActivation());
      boite->SetGestionActivation(c.Gestion);
      controle = std::move(boite);
    }
    Contenu contenu(*controle);
    contenu.boite->SetGestionActivation(c.GestionBoiteInterne);
    controle->setEnabled(false);
    EXPECT_EQ(contenu.EtatsPropres(), c.Desactives);
    // Whatever their own states, nothing inside takes input.
    EXPECT_FALSE(contenu.label->isEnabled());
    controle->setEnabled(true);
    EXPECT_EQ(contenu.EtatsPropres(), tous);
    EXPECT_TRUE(contenu.labelBoite->isEnabled());
  }
}

TEST(Activation, ANestedTransmitterInsideADisabledParentStillPassesOn) {
  // Qt shows no change on a box whose parent is disabled already: the box is
  // told all the same, and its own label follows.
  TNvCustomGroupBox externe;
  Contenu contenu(externe);
  QWidget* profond = new QWidget(contenu.boite);
  externe.setEnabled(false);
  EXPECT_FALSE(EnabledPropre(contenu.boite));
  EXPECT_FALSE(EnabledPropre(contenu.labelBoite));
  EXPECT_FALSE(EnabledPropre(profond));
  externe.setEnabled(true);
  EXPECT_TRUE(EnabledPropre(profond));
  EXPECT_TRUE(profond->isEnabled());
}

TEST(Activation, EnablingAgainFiresTheActivationEventOnceWithTheBox) {
  TNvCustomGroupBox boite;
  new QLabel("a", &boite);
  Journal journal;
  boite.SetSurActivation(TNotifyEvent(&journal, &Journal::Active));
  EXPECT_EQ(boite.SurActivation(), TNotifyEvent(&journal, &Journal::Active));
  boite.setEnabled(false);
  EXPECT_TRUE(journal.Lignes.empty());
  boite.setEnabled(false);
  boite.setEnabled(true);
  boite.setEnabled(true);
  EXPECT_EQ(journal.Lignes, std::vector<std::string>{"activation"});
  EXPECT_EQ(journal.Emetteurs, std::vector<QObject*>{&boite});
  // The panel's transmitter does the same when it passes changes on.
  TNvSkinPanel panneau;
  panneau.SetGestionActivation(true);
  panneau.SetSurActivation(TNotifyEvent(&journal, &Journal::Active));
  panneau.setEnabled(false);
  panneau.setEnabled(true);
  EXPECT_EQ(journal.Emetteurs, (std::vector<QObject*>{&boite, &panneau}));
}

TEST(Activation, TransmissionSkipsTheIgnoredAndSeparateWindows) {
  QWidget racine;
  auto* garde = new QWidget(&racine);
  auto* sousGarde = new QWidget(garde);
  auto* suit = new QWidget(&racine);
  auto* fenetre = new QWidget(&racine, Qt::Window);
  TNvTransmetteurActivation::TransmettreActivation(&racine, false, {garde});
  EXPECT_TRUE(EnabledPropre(garde));
  EXPECT_TRUE(EnabledPropre(sousGarde));
  EXPECT_FALSE(EnabledPropre(suit));
  EXPECT_TRUE(EnabledPropre(fenetre));
}

TEST(SkinPanel, EventsAroundAResizeAndAfterPainting) {
  TNvSkinPanel panneau;
  panneau.resize(30, 20);
  panneau.SetColor(0xFFFFFF);
  Journal journal;
  panneau.OnPreResize = TNotifyEvent(&journal, &Journal::Pre);
  panneau.OnPostResize = TNotifyEvent(&journal, &Journal::Post);
  bool canevasPendant = false;
  struct Peintre {
    Journal* J;
    TNvSkinPanel* P;
    bool* Canevas;
    void Peint(QObject* o) {
      J->Peint(o);
      *Canevas = P->Canvas() != nullptr;
      if (P->Canvas()) {
        // Draws over the panel's own picture.
        P->Canvas()->Brush.Color = 0x0000FF;
        P->Canvas()->FillRect(Rect(0, 0, 2, 2));
      }
    }
  } peintre{&journal, &panneau, &canevasPendant};
  panneau.OnPaint = TNotifyEvent(&peintre, &Peintre::Peint);
  panneau.OnChangementAffichage = TNotifyEvent(&journal, &Journal::Affiche);
  panneau.show();
  QApplication::processEvents();
  // Shown once (the size given while hidden arrives first, with its events).
  EXPECT_EQ(std::count(journal.Lignes.begin(), journal.Lignes.end(), "showing"), 1);
  journal.Lignes.clear();
  panneau.resize(50, 25);
  QApplication::processEvents();
  ASSERT_GE(journal.Lignes.size(), 2u);
  EXPECT_EQ(journal.Lignes[0], "pre");
  EXPECT_EQ(journal.Lignes[1], "post");
  const QImage image = panneau.grab().toImage();
  EXPECT_EQ(journal.Lignes.back(), "paint");
  EXPECT_TRUE(canevasPendant);
  EXPECT_EQ(panneau.Canvas(), nullptr);
  EXPECT_EQ(CouleurPixel(image, 0, 0), 0x0000FF);
  EXPECT_EQ(CouleurPixel(image, 20, 20), 0xFFFFFF);
  journal.Lignes.clear();
  panneau.hide();
  EXPECT_EQ(journal.Lignes, std::vector<std::string>{"showing"});
  for (QObject* emetteur : journal.Emetteurs) EXPECT_EQ(emetteur, &panneau);
}

// A white box of 120 x 60 on a white window.
struct BoiteBlanche {
  BoiteBlanche() {
    boite.resize(120, 60);
    boite.SetColor(0xFFFFFF);
  }
  TNvCustomGroupBox boite;
  int Hauteur() const { return TNvRetaillageObjet::HauteurTexteSelonPolice(boite.Font(), "W"); }
};

TEST(GroupBox, EmptyCaptionOutlineFromMidCaptionAndTheClientArea) {
  BoiteBlanche b;
  const int h = b.Hauteur();
  ASSERT_EQ(b.boite.HauteurBandeau(), h);
  ASSERT_GT(h, 0);
  const QImage image = b.boite.grab().toImage();
  const int haut = h / 2 + 3;
  // The outline: one pixel in B3B3B3 along (0, H/2 + 3) to the bottom right.
  for (int x : {0, 60, 119}) EXPECT_EQ(CouleurPixel(image, x, haut), 0xB3B3B3) << x;
  for (int y : {haut, 40, 59}) {
    EXPECT_EQ(CouleurPixel(image, 0, y), 0xB3B3B3) << y;
    EXPECT_EQ(CouleurPixel(image, 119, y), 0xB3B3B3) << y;
  }
  EXPECT_EQ(CouleurPixel(image, 60, 59), 0xB3B3B3);
  // Nothing else: no text, white above the line and inside.
  const QRect encre = ZonePixels(image, [](TColor c) { return c != 0xFFFFFF && c != 0xB3B3B3; });
  EXPECT_TRUE(encre.isEmpty());
  EXPECT_EQ(CouleurPixel(image, 60, haut - 1), 0xFFFFFF);
  EXPECT_EQ(CouleurPixel(image, 1, haut + 1), 0xFFFFFF);
  // Children in a layout lie in the client area below the band.
  EXPECT_EQ(b.boite.contentsRect(), QRect(10, 10 + h, 100, 40 - h));
  auto* disposition = new QHBoxLayout(&b.boite);
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* enfant = new QWidget;
  disposition->addWidget(enfant);
  QWidget fenetre;
  b.boite.setParent(&fenetre);
  fenetre.show();
  QApplication::processEvents();
  EXPECT_EQ(enfant->geometry(), b.boite.contentsRect());
  // A larger font moves the client area down.
  TFont grande = b.boite.Font();
  grande.Size = 14;
  b.boite.SetFont(grande);
  EXPECT_EQ(b.boite.contentsRect().top(), 10 + b.boite.HauteurBandeau());
  EXPECT_GT(b.boite.HauteurBandeau(), h);
  b.boite.setParent(nullptr);
}

TEST(GroupBox, BorderWidthRaisedToTheOutlinesNeeds) {
  struct Cas {
    int Rayon;
    uint32_t Largeur;
    int Demande;
    int Attendu;
  } cas[] = {
      {8, 1, 0, 3},     // 1 + round(2.4)
      {8, 1, 10, 10},   // the default stays
      {8, 1, 3, 3},     //
      {5, 1, 0, 3},     // 1 + round(1.5): half to even, 2
      {15, 1, 0, 5},    // 1 + round(4.5): half to even, 4
      {25, 2, 4, 10},   // 2 + round(7.5): 8
      {0, 0, -4, 0},    // nothing to make room for
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Rayon) + " " + std::to_string(c.Largeur) + " " + std::to_string(c.Demande));
    TNvCustomGroupBox boite;
    EXPECT_EQ(boite.BorderWidth(), 10);
    boite.SetRayonCourbure(c.Rayon);
    boite.SetLargeurBordure(c.Largeur);
    boite.SetBorderWidth(c.Demande);
    EXPECT_EQ(boite.BorderWidth(), c.Attendu);
    EXPECT_EQ(boite.contentsMargins().left(), c.Attendu);
  }
}

TEST(GroupBox, CaptionInBlackOrInTheDisabledColour) {
  for (bool actif : {true, false}) {
    SCOPED_TRACE(actif);
    BoiteBlanche b;
    b.boite.SetCaption("Horaires");
    b.boite.setEnabled(actif);
    const QImage image = b.boite.grab().toImage();
    const int h = b.Hauteur();
    const QImage bandeau = image.copy(0, 0, 120, h);
    // The darkest pixel of the caption is its colour (the rest is smoothing).
    int plusSombre = 255;
    for (int y = 0; y < bandeau.height(); ++y)
      for (int x = 0; x < bandeau.width(); ++x) plusSombre = std::min(plusSombre, qGreen(bandeau.pixel(x, y)));
    EXPECT_EQ(plusSombre, actif ? 0x00 : 0xB3);
    // Drawn from the top-left corner, the band's line interrupted by it.
    const QRect texte = ZonePixels(bandeau, [](TColor c) { return c != 0xFFFFFF && c != 0xB3B3B3; });
    EXPECT_LE(texte.left(), 2);
    EXPECT_LT(texte.right(), 60);
    if (!actif) {
      EXPECT_TRUE(kc::essai::ui::ResembleReference(b.boite, "groupbox_inactive"));
    }
  }
}

TEST(GroupBox, RightToLeftCaptionEndsAtTheOutlinesRightEdge) {
  BoiteBlanche b;
  b.boite.SetCaption("Horaires");
  b.boite.setLayoutDirection(Qt::RightToLeft);
  const QImage image = b.boite.grab().toImage();
  const QRect texte =
      ZonePixels(image.copy(0, 0, 120, b.Hauteur()), [](TColor c) { return c != 0xFFFFFF && c != 0xB3B3B3; });
  EXPECT_GE(texte.right(), 117);
  EXPECT_GT(texte.left(), 60);
}

TEST(SkinGroupBox, TakesItsOutlineColourAndFontFromTheSkin) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  std::unique_ptr<TNvbsSkinData> commun = gestion->ChargerSkinCommun();
  TNvbsSkinData& skin = *commun;
  const TJeuxCouleurs menthe = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe);
  SkinEn(skin, menthe);
  // The skin's own font 4 first.
  TNvSkinGroupBox defaut;
  defaut.SetNvSkinData(&skin);
  EXPECT_EQ(defaut.Font(), TFont{});
  TFont& police = skin.GetPolice(4);
  police.Name = "DejaVu Sans";
  police.Size = 10;
  police.Style = fsItalic;
  police.Color = 0x123456;
  for (bool policeSkin : {true, false}) {
    SCOPED_TRACE(policeSkin);
    TNvSkinGroupBox boite;
    boite.SetUseSkinFont(policeSkin);
    boite.SetNvSkinData(&skin);
    EXPECT_EQ(boite.GetCouleurBordure()->CouleurActive(), menthe.CouleurMoyen1);
    EXPECT_EQ(boite.GetCouleurBordure()->CouleurInactive(), 0xB3B3B3);
    EXPECT_EQ(boite.Font(), policeSkin ? police : TFont{});
  }
  // Put under a skinned window, the box finds the skin at once.
  Fenetre fenetre;
  fenetre.SetNvSkinData(&skin);
  TNvSkinGroupBox boite;
  boite.setParent(&fenetre);
  EXPECT_EQ(boite.GetNvSkinData(), &skin);
  boite.setParent(nullptr);
}

}  // namespace essai_ui_controls_panneaux
