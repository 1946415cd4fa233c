// The popup menus the program draws: the items' heights, a menu's picture
// (title item, separator, checked, disabled and default items) flat and with
// a gradient, no selection look on a title item, the fade effect restored
// after a popup that fails, items added later drawn by the menu's style, the
// skinned menu's colours from the control it pops up on, and the skin
// manager's menu colours.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_popup_menu {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

// A menu whose popup shows it without waiting (or runs what the test says),
// so that no test blocks in a modal loop.
template <class TBase>
class MenuEssai : public TBase {
 public:
  using TBase::TBase;
  std::function<void(TBase&, const QPoint&)> Execution;

 protected:
  void ExecuterPopup(const QPoint& point) override {
    if (Execution)
      Execution(*this, point);
    else
      this->popup(point);
  }
};

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// An item with something to do when clicked.
QAction* Element(QMenu& menu, const char* legende) {
  QAction* action = menu.addAction(QString::fromUtf8(legende));
  QObject::connect(action, &QAction::triggered, [] {});
  return action;
}

// The menu of the pictures: a title, an item with a shortcut, a separator, a
// checked item, a disabled item and the default item.
struct MenuType {
  MenuEssai<TNvPopupMenu> menu;
  QAction* titre = nullptr;
  QAction* couper = nullptr;
  QAction* coche = nullptr;
  QAction* inactif = nullptr;
  QAction* defaut = nullptr;

  explicit MenuType(const char* legendeTitre = "&Edition", bool avecDefaut = true) {
    titre = menu.addAction(QString::fromUtf8(legendeTitre));
    couper = Element(menu, "Couper");
    couper->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    menu.addAction(new TNvMenuItem("-", &menu));
    coche = Element(menu, "Coller");
    coche->setCheckable(true);
    coche->setChecked(true);
    inactif = Element(menu, "Supprimer");
    inactif->setEnabled(false);
    defaut = Element(menu, "Ouvrir");
    if (avecDefaut) menu.setDefaultAction(defaut);
  }
  ~MenuType() { menu.hide(); }

  // The pictures' colours: a light blue, a grey gutter, a dark blue end.
  void Colorer(bool degrade) {
    menu.SetColor(0xF0E0D0);
    menu.SetBarColor(0xC0C0C0);
    menu.SetEndGradientColor(0x905020);
    menu.SetDegrade(degrade);
  }

  QImage Montrer() {
    menu.Popup(10, 10);
    return menu.grab().toImage();
  }
  QImage Ligne(const QImage& image, QAction* action) const { return image.copy(menu.actionGeometry(action)); }
};

bool EstSombre(TColor c) { return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60; }

long long PixelsSi(const QImage& image, const std::function<bool(TColor)>& retenu) {
  long long n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (retenu(CouleurPixel(image, x, y))) ++n;
  return n;
}

TEST(PopupMenu, ItemsAre21PixelsHighTheFirstOne4More) {
  struct Cas {
    int hauteurSeparateur;
    std::vector<int> hauteurs;  // title, item, separator, item
  };
  for (const Cas& cas : {Cas{21, {25, 21, 21, 21}}, Cas{9, {25, 21, 9, 21}}}) {
    SCOPED_TRACE(cas.hauteurSeparateur);
    TNvPopupMenu menu;
    menu.SetSeparatorHeight(cas.hauteurSeparateur);
    std::vector<QAction*> elements{menu.addAction("Titre"), Element(menu, "Couper"), menu.addSeparator(),
                                   Element(menu, "Coller")};
    std::vector<int> hauteurs;
    int haut = 0;
    for (QAction* element : elements) {
      const QRect zone = menu.actionGeometry(element);
      EXPECT_EQ(zone.top(), haut);
      haut = zone.bottom() + 1;
      hauteurs.push_back(zone.height());
    }
    EXPECT_EQ(hauteurs, cas.hauteurs);
    // No frame nor margin around the items.
    EXPECT_EQ(menu.sizeHint().height(), haut);
  }
}

TEST(PopupMenu, TheAnimationStaysNone) {
  TNvPopupMenu menu;
  menu.SetMenuAnimation(maLeftToRight | maTopToBottom);
  EXPECT_EQ(menu.MenuAnimation(), maNone);
  menu.SetMenuAnimation(maNone);
  EXPECT_EQ(menu.MenuAnimation(), maNone);
}

TEST(PopupMenu, PictureWithTitleSeparatorCheckedDisabledAndDefaultItems) {
  for (bool degrade : {false, true}) {
    SCOPED_TRACE(degrade);
    MenuType m;
    m.Colorer(degrade);
    const QImage image = m.Montrer();
    EXPECT_TRUE(kc::essai::ui::ResembleReference(image, degrade ? "popup_menu_degrade" : "popup_menu_plat"));

    // The title: without its ampersand, centred in the text's room, bold.
    MenuType sansEsperluette("Edition");
    sansEsperluette.Colorer(degrade);
    const QImage autre = sansEsperluette.Montrer();
    EXPECT_EQ(m.Ligne(image, m.titre), sansEsperluette.Ligne(autre, sansEsperluette.titre));
    const QImage titre = m.Ligne(image, m.titre);
    const QRect encre = ZonePixels(titre, EstSombre);
    ASSERT_FALSE(encre.isEmpty());
    const int milieuTexte = (20 + 4 + titre.width()) / 2;
    EXPECT_NEAR((encre.left() + encre.right() + 1) / 2.0, milieuTexte, 2.0);

    // The disabled item's text in 128, 128, 128 (its darkest grey, the
    // glyphs' edges blended with the background), none in the font colour.
    const QImage inactif = m.Ligne(image, m.inactif).copy(24, 0, 100, 21);
    long long plusSombre = 0xFF;
    for (int y = 0; y < inactif.height(); ++y)
      for (int x = 0; x < inactif.width(); ++x)
        if (const TColor c = CouleurPixel(inactif, x, y); (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16))
          plusSombre = std::min<long long>(plusSombre, c & 0xFF);
    EXPECT_EQ(plusSombre, 0x80);
    EXPECT_GT(PixelsSi(inactif, [](TColor c) { return c == 0x808080; }), 0);
    EXPECT_EQ(PixelsSi(inactif, EstSombre), 0);

    // The checked item's mark in the gutter, 13 x 13 at (4, 3).
    const QImage coche = m.Ligne(image, m.coche).copy(0, 0, 20, 21);
    const QRect marque = ZonePixels(coche, EstSombre);
    ASSERT_FALSE(marque.isEmpty());
    EXPECT_TRUE(QRect(4, 3, 13, 13).contains(marque)) << marque.x() << "," << marque.y() << " " << marque.width()
                                                      << "x" << marque.height();

    // The default item is bold: more ink than the same item plain.
    MenuType sansDefaut("&Edition", false);
    sansDefaut.Colorer(degrade);
    const QImage plain = sansDefaut.Montrer();
    EXPECT_GT(PixelsSi(m.Ligne(image, m.defaut), EstSombre),
              PixelsSi(sansDefaut.Ligne(plain, sansDefaut.defaut), EstSombre) + 5);
  }
}

// The owner's callbacks: another text, a colour and a style for the items
// that are not selected.
struct Rappels {
  TColor couleur = 0x0000C0;
  std::string Texte(QObject*) { return "Coller"; }
  TColor Couleur(QObject*) { return couleur; }
  TFontStyles Style(QObject*) { return fsBold; }
};

TEST(PopupMenu, TheOwnersCallbacksGiveTheItemsTextColourAndStyle) {
  Rappels rappels;
  // The text: the item "Couper" drawn as an item "Coller".
  {
    MenuType m;
    m.menu.OnCustomText = TypeFunctionQueryText(&rappels, &Rappels::Texte);
    m.couper->setShortcut(QKeySequence());
    MenuType reference;
    reference.couper->setText("Coller");
    reference.couper->setShortcut(QKeySequence());
    EXPECT_EQ(m.Ligne(m.Montrer(), m.couper), reference.Ligne(reference.Montrer(), reference.couper));
  }
  // The colour, on an enabled item only, and the style.
  MenuType m;
  m.Colorer(false);
  m.menu.OnCustomFontColorNonSelected = TypeFunctionQueryColor(&rappels, &Rappels::Couleur);
  const QImage sansStyle = m.Montrer();
  const auto rouge = [](TColor c) { return (c & 0xFF) > 0x90 && ((c >> 8) & 0xFF) < 0x60 && (c >> 16) < 0x60; };
  const QImage couper = m.Ligne(sansStyle, m.couper);
  EXPECT_GT(PixelsSi(couper, [](TColor c) { return c == 0x0000C0; }), 0);
  EXPECT_EQ(PixelsSi(couper.copy(0, 0, 70, couper.height()), EstSombre), 0);
  EXPECT_EQ(PixelsSi(m.Ligne(sansStyle, m.inactif), rouge), 0);
  m.menu.OnCustomStyleColorNonSelected = TypeFunctionQueryFontStyle(&rappels, &Rappels::Style);
  const QImage gras = m.Montrer();
  EXPECT_GT(PixelsSi(m.Ligne(gras, m.coche), rouge), PixelsSi(m.Ligne(sansStyle, m.coche), rouge) + 5);
}

TEST(PopupMenu, ACheckedItemWithAPictureIsFramedInTheCheckedColour) {
  MenuType m;
  QImage carre(16, 16, QImage::Format_RGB32);
  carre.fill(qRgb(0, 0, 255));
  m.coche->setIcon(QIcon(QPixmap::fromImage(carre)));
  m.menu.SetCheckedColor(0x00FFFF);
  const QImage ligne = m.Ligne(m.Montrer(), m.coche);
  struct Cas {
    int x;
    int y;
    TColor couleur;
  };
  // The frame from (2, 1) to (20, 19), the colour inside it, the picture at (4, 3).
  for (const Cas& c : {Cas{2, 10, clBlack}, Cas{20, 10, clBlack}, Cas{10, 1, clBlack}, Cas{10, 19, clBlack},
                       Cas{3, 10, 0x00FFFF}, Cas{10, 2, 0x00FFFF}, Cas{4, 3, 0xFF0000}, Cas{19, 18, 0xFF0000}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(CouleurPixel(ligne, c.x, c.y), c.couleur);
  }
}

TEST(PopupMenu, RightToLeftOnlyForARightToLeftMenuInARightToLeftLocale) {
  struct Cas {
    Qt::LayoutDirection sens;
    QLocale::Language langue;
    bool gouttiereADroite;
  };
  const QLocale avant;
  for (const Cas& c : {Cas{Qt::RightToLeft, QLocale::Arabic, true}, Cas{Qt::RightToLeft, QLocale::French, false},
                       Cas{Qt::LeftToRight, QLocale::Arabic, false}}) {
    SCOPED_TRACE(std::to_string(c.sens) + " " + std::to_string(c.langue));
    QLocale::setDefault(QLocale(c.langue));
    MenuType m;
    m.Colorer(false);
    m.menu.setLayoutDirection(c.sens);
    const QImage ligne = m.Ligne(m.Montrer(), m.couper);
    const int gauche = 2;
    const int droite = ligne.width() - 3;
    EXPECT_EQ(CouleurPixel(ligne, c.gouttiereADroite ? droite : gauche, 10), 0xC0C0C0);
    EXPECT_EQ(CouleurPixel(ligne, c.gouttiereADroite ? gauche : droite, 10), 0xF0E0D0);
    // The caption against the gutter's side.
    const QRect encre = ZonePixels(ligne, EstSombre);
    ASSERT_FALSE(encre.isEmpty());
    if (c.gouttiereADroite) {
      EXPECT_GE(encre.right(), ligne.width() - 20 - 4 - 12);
    } else {
      EXPECT_LE(encre.left(), 20 + 4 + 2);
    }
  }
  QLocale::setDefault(avant);
}

TEST(PopupMenu, ThePointerOverTheTitleShowsNoSelection) {
  struct Cas {
    const char* nom;
    QAction* MenuType::*element;
    bool selection;
  };
  for (const Cas& cas : {Cas{"title", &MenuType::titre, false}, Cas{"item", &MenuType::couper, true}}) {
    SCOPED_TRACE(cas.nom);
    MenuType m;
    m.Montrer();
    QAction* element = m.*cas.element;
    QTest::mouseMove(&m.menu, m.menu.actionGeometry(element).center());
    QApplication::processEvents();
    ASSERT_EQ(m.menu.activeAction(), element);
    const QImage ligne = m.Ligne(m.menu.grab().toImage(), element);
    const TColor selection = m.menu.GetSelectedColor();
    EXPECT_EQ(PixelsSi(ligne, [selection](TColor c) { return c == selection; }) > 0, cas.selection);
    EXPECT_EQ(CouleurPixel(ligne, 0, ligne.height() / 2) == m.menu.GetSelectedBorderColor(), cas.selection);
  }
}

TEST(PopupMenu, TheFadeEffectComesBackWhenThePopupRaises) {
  struct Effets {
    bool general = QApplication::isEffectEnabled(Qt::UI_General);
    bool fondu = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
    bool anime = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    ~Effets() {
      QApplication::setEffectEnabled(Qt::UI_General, general);
      QApplication::setEffectEnabled(Qt::UI_FadeMenu, fondu);
      QApplication::setEffectEnabled(Qt::UI_AnimateMenu, anime);
    }
  } avant;
  QApplication::setEffectEnabled(Qt::UI_General, true);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, true);
  ASSERT_TRUE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
  MenuEssai<TNvPopupMenu> menu;
  bool fonduPendant = true;
  bool enPopupPendant = false;
  menu.Execution = [&](TNvPopupMenu& m, const QPoint&) {
    fonduPendant = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
    enPopupPendant = m.EnPopup();
    throw std::runtime_error("popup");
  };
  EXPECT_THROW(menu.Popup(0, 0), std::runtime_error);
  EXPECT_FALSE(fonduPendant);
  EXPECT_TRUE(enPopupPendant);
  EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
  EXPECT_FALSE(menu.EnPopup());
}

TEST(PopupMenu, EventsAroundThePopupAndTheBackgroundFollowingChangesDuringIt) {
  struct Journal {
    std::vector<std::string> lignes;
    void Init(QObject*) { lignes.push_back("init"); }
    void Ferme(QObject*) { lignes.push_back("closed"); }
  } journal;
  MenuEssai<TNvPopupMenu> menu;
  menu.OnInitBeforePopup = TNotifyEvent(&journal, &Journal::Init);
  menu.OnPopupClosed = TNotifyEvent(&journal, &Journal::Ferme);
  menu.Execution = [&journal](TNvPopupMenu& m, const QPoint&) {
    journal.lignes.push_back("run");
    EXPECT_EQ(VersTColor(m.palette().color(QPalette::Window)), m.GetColor());
    // A change of the items while the menu runs takes the new colour.
    m.SetColor(0x336699);
    m.addAction("Plus");
    EXPECT_EQ(VersTColor(m.palette().color(QPalette::Window)), 0x336699);
  };
  menu.Popup(0, 0);
  EXPECT_EQ(journal.lignes, (std::vector<std::string>{"init", "run", "closed"}));
  // With a gradient the background is its end colour.
  menu.Execution = [](TNvPopupMenu&, const QPoint&) {};
  menu.SetDegrade(true);
  menu.Popup(0, 0);
  EXPECT_EQ(VersTColor(menu.palette().color(QPalette::Window)), menu.EndGradientColor());
}

TEST(PopupMenu, ASubMenuAddedAfterLoadingIsDrawnByTheMenusStyle) {
  MenuEssai<TNvPopupMenu> menu;
  Element(menu, "Couper");
  menu.Loaded();
  // A plain Qt sub-menu, added afterwards, and an item added to it later.
  QMenu* sousMenu = menu.addMenu("Plus");
  sousMenu->addAction("Titre");
  QAction* dernier = Element(*sousMenu, "Coller");
  EXPECT_EQ(sousMenu->style(), menu.style());
  EXPECT_EQ(sousMenu->actionGeometry(dernier).height(), 21);
  menu.Popup(0, 0);
  EXPECT_EQ(VersTColor(sousMenu->palette().color(QPalette::Window)), menu.GetColor());
  sousMenu->popup(QPoint(100, 0));
  const QImage image = sousMenu->grab().toImage();
  sousMenu->hide();
  menu.hide();
  // The gutter and the background of the sub-menu's items are the menu's.
  const QRect zone = sousMenu->actionGeometry(dernier);
  EXPECT_EQ(CouleurPixel(image, 2, zone.center().y()), ColorToRGB(menu.GetBarColor()));
  EXPECT_EQ(CouleurPixel(image, zone.right() - 2, zone.center().y()), menu.GetColor());
}

// A window whose skin is the tool modes' skin 0 painted in "Menthe".
struct FenetreMenthe {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  const TJeuxCouleurs menthe = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe);
  Fenetre fenetre;
  FenetreMenthe() {
    TNvbsSkinData* skin = gestion->GetSkinData(0);
    skin->SetSkinJeuxCouleurs(menthe);
    fenetre.SetNvSkinData(skin);
  }
};

TEST(SkinPopupMenu, TakesTheColoursOfTheSkinOfItsControlOrKeepsItsOwn) {
  FenetreMenthe f;
  const TJeuxCouleurs& menthe = f.menthe;
  QWidget controleSkinne(&f.fenetre);
  QWidget sansSkin;
  QWidget controleSansSkin(&sansSkin);
  struct Cas {
    const char* nom;
    QWidget* controle;
    bool composant;  // PopupComponent, else the owner
    bool skinne;
  };
  for (const Cas& cas : {Cas{"component under a skin", &controleSkinne, true, true},
                         Cas{"owner under a skin", &controleSkinne, false, true},
                         Cas{"component without skin", &controleSansSkin, true, false},
                         Cas{"owner without skin", &controleSansSkin, false, false}}) {
    SCOPED_TRACE(cas.nom);
    MenuEssai<TNvSkinPopupMenu> menu(cas.composant ? nullptr : cas.controle);
    if (cas.composant) menu.PopupComponent = cas.controle;
    menu.Execution = [](TNvSkinPopupMenu&, const QPoint&) {};
    menu.SetColor(0x123456);
    menu.Popup(0, 0);
    EXPECT_EQ(menu.GetColor(), cas.skinne ? menthe.CouleurClaire : 0x123456);
    EXPECT_EQ(menu.GetBarColor(), cas.skinne ? menthe.CouleurClaire : clBtnFace);
    EXPECT_EQ(menu.BarWidth(), cas.skinne ? 10 : 20);
    EXPECT_EQ(menu.GetSelectedColor(), cas.skinne ? menthe.CouleurFoncee : 0x0000FF);
    EXPECT_EQ(menu.GetSelectedBorderColor(), cas.skinne ? menthe.CouleurMoyen1 : 0xFF00FF);
    EXPECT_EQ(menu.GetSeparatorColor(), cas.skinne ? menthe.CouleurFoncee : 0xFF0000);
  }
  // Popped up on a control without skin after one with, the menu keeps the
  // colours of its last popup.
  MenuEssai<TNvSkinPopupMenu> menu;
  menu.Execution = [](TNvSkinPopupMenu&, const QPoint&) {};
  menu.PopupComponent = &controleSkinne;
  menu.Popup(0, 0);
  menu.PopupComponent = &controleSansSkin;
  menu.Popup(0, 0);
  EXPECT_EQ(menu.GetColor(), menthe.CouleurClaire);
  EXPECT_EQ(menu.GetSelectedColor(), menthe.CouleurFoncee);
}

// With a gradient the ends are the light and the middle colours, barely moved.
TEST(SkinPopupMenu, GradientEndsComeFromTheLightAndMiddleColours) {
  FenetreMenthe f;
  const TJeuxCouleurs& jeu = f.menthe;
  MenuEssai<TNvSkinPopupMenu> menu(&f.fenetre);
  menu.Execution = [](TNvSkinPopupMenu&, const QPoint&) {};
  menu.SetDegrade(true);
  menu.Popup(0, 0);
  const auto proche = [](TColor a, TColor b) {
    for (int decalage : {0, 8, 16})
      if (std::abs(((a >> decalage) & 0xFF) - ((b >> decalage) & 0xFF)) > 3) return false;
    return true;
  };
  EXPECT_TRUE(proche(menu.GetColor(), jeu.CouleurLight)) << std::hex << menu.GetColor();
  EXPECT_EQ(menu.GetBarColor(), menu.GetColor());
  EXPECT_TRUE(proche(menu.EndGradientColor(), jeu.CouleurMoyen1)) << std::hex << menu.EndGradientColor();
  EXPECT_TRUE(menu.GetDegrade());
  EXPECT_EQ(menu.GetSelectedColor(), jeu.CouleurFoncee);
}

TEST(SkinPopupMenu, TheSkinManagerGivesAMenuTheSixColoursOfItsSet) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  // Skin 1 of the tool modes' manager is in "Souris".
  for (bool skinne : {false, true}) {
    SCOPED_TRACE(skinne);
    MenuType m;
    m.menu.SetDegrade(true);
    if (skinne)
      ASSERT_EQ(gestion->AppliquerCouleursMenuSkinne(m.menu, 1), gestion->GetSkinData(1));
    else
      ASSERT_EQ(gestion->AppliquerCouleursMenu(m.menu, 1), gestion->GetSkinData(1));
    EXPECT_FALSE(m.menu.GetDegrade());
    EXPECT_EQ(m.menu.GetColor(), 0xC7C7C7);
    EXPECT_EQ(m.menu.GetBarColor(), 0xC7C7C7);
    EXPECT_EQ(m.menu.GetSelectedColor(), 0x737373);
    EXPECT_EQ(m.menu.GetSelectedBorderColor(), 0xB3B3B3);
    EXPECT_EQ(m.menu.GetSeparatorColor(), 0x737373);
    // Drawn so: the gutter and the background in the light grey, the
    // separator's line in the dark one.
    const QImage image = m.Montrer();
    const QRect couper = m.menu.actionGeometry(m.couper);
    EXPECT_EQ(CouleurPixel(image, 2, couper.center().y()), 0xC7C7C7);
    EXPECT_EQ(CouleurPixel(image, couper.right() - 2, couper.top() + 1), 0xC7C7C7);
    const QRect separateur = m.menu.actionGeometry(m.menu.actions()[2]);
    EXPECT_EQ(CouleurPixel(image, separateur.center().x(), (separateur.top() + separateur.bottom() + 1) / 2), 0x737373);
  }
}

}  // namespace essai_ui_controls_popup_menu
