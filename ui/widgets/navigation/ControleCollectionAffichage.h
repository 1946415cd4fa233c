#pragma once
// TNvControleCollectionAffichage: a strip of tabs showing one display
// collection, one TGraphicTab (a child widget painted by the strip's rules,
// its region used for painting and hit tests) per visible item. A click
// activates the item; resting on a tab opens, after 1500 ms, a menu of the
// item's sub-items (deeper levels as submenus) from which any object below
// can be activated; right after another tab's menu closed it opens at once.
// Long captions give way to the short ones, for all tabs at once, when the
// strip is too narrow. OnQueryPageActivate may refuse any activation.
//  - One hover timer for the program (TUTabTimer, 100 ms ticks, while the
//    application is active); an open tab menu is closed through Qt
//    (QMenu::close), never by a simulated key.
//  - The tab menus are TNvPopupMenu shown without a modal loop of their own;
//    once closed they are freed later (deleteLater).
// Main thread only.

#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/PanneauBase.h"
#include "ui/widgets/navigation/CollectionAffichage.h"

class QMenu;

namespace kc::ui {

class TNvControleCollectionAffichage;
class TNvPopupMenu;

enum TOrientationGraphicTab : uint8_t { OGT_Horizontal, OGT_Vertical };
enum TLeftRight : uint8_t { taLeftJustify, taRightJustify };

using TNotifyActionObjetAffichage = TPointeurMethode<void(QObject* ASender, TObjetAffichage* AObjetAffichage)>;
using TNotifyQueryActionObjetAffichage =
    TPointeurMethode<void(QObject* ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;

class TGraphicTab : public QWidget {
 public:
  TGraphicTab(TNvControleCollectionAffichage* AControle, TObjetAffichage* AObjet);
  ~TGraphicTab() override;

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TNvControleCollectionAffichage* Controle() const { return FControle; }
  const std::string& Libelle() const { return FLibelle; }
  void SetLibelle(const std::string& ALibelle) { FLibelle = ALibelle; }
  bool Hot() const { return FHot; }
  bool Presse() const { return FPresse; }
  const QRegion& Region() const { return FRegion; }
  // The caption for the mode (0 Libelle, 1 LibelleCourt, the long one when
  // the short one is empty).
  std::string LibellePourMode(int AMode) const;

  // The width (or height) the tab needs for the caption of that mode.
  virtual int TailleNecessaire(int AMode);
  virtual bool CliquableSiCourant() const { return false; }
  // The point, in the tab's coordinates, in the band just below it where the
  // mouse may go on its way to the menu.
  virtual bool DansZoneMenu(const QPoint& APoint) const;
  virtual bool Contient(const QPoint& APoint) const;
  virtual void Cliquer();
  virtual TColor CouleurSurvol() const;
  virtual QPoint PositionLibelle() const;
  // Where the menu pops up, on the screen.
  virtual QPoint PositionMenu() const;
  virtual bool MenuAutorise() const;
  // The tab's menu (null when the object has no visible sub-item).
  virtual TNvPopupMenu* CreerMenu();
  // Opens the menu at PositionMenu (nothing when there is none).
  void OuvrirMenu();
  // The mouse came onto the tab / left it (also from the hover timer).
  void SourisEntree();
  void SourisSortie();
  // Recomputes the region (after a resize).
  void MettreAJourRegion() { FRegion = CreerRegion(); }

 protected:
  virtual QRegion CreerRegion() const;
  // The tab's picture on the canvas (the tab's coordinates).
  virtual void Dessiner(TCanvas& canvas);
  virtual void DessinerLibelle(TCanvas& canvas);
  // The font to write the caption in.
  TFont PoliceLibelle() const;
  bool EstCourant() const;

  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  friend class TUTabTimer;
  friend class TNvControleCollectionAffichage;
  void RemplirMenu(QMenu& AMenu, TCollectionAffichage& ACollection, bool ARacine);
  void ElementChoisi(TObjetAffichage* AObjet);
  void MenuFerme();

  TNvControleCollectionAffichage* FControle;
  TObjetAffichage* FObjetAffichage;
  std::string FLibelle;
  bool FPresse = false;
  bool FHot = false;
  bool FEnDestruction = false;
  QRegion FRegion;
  QPointer<QMenu> FMenu;
};

// The hover timer of every tab strip: the tab under the mouse, the time the
// last tab menu closed (0: never), the hover time so far.
class TUTabTimer : public QTimer {
 public:
  // The program's timer (made on first use, freed with the application).
  static TUTabTimer& Instance();
  static bool Existe();
  // The clock, in milliseconds (replaceable by tests).
  static std::function<int64_t()> Horloge;

  static constexpr int Intervalle = 100;
  static constexpr int DelaiMenu = 1500;

  // Starts over for the tab, hover time 0.
  void Demarrer(TGraphicTab* AOnglet);
  // Stops and forgets its tab.
  void Arreter();
  // One tick (the timer's timeout).
  void Tick();
  TGraphicTab* Onglet() const { return FOnglet; }
  int TempsSurvol() const { return FTempsSurvol; }
  int64_t FermetureDernierMenu() const { return FFermetureDernierMenu; }
  void NoterFermetureMenu() { FFermetureDernierMenu = Horloge(); }
  // The open tab menu (null when none).
  static QMenu* MenuVisible();

 private:
  explicit TUTabTimer(QObject* parent);
  QPointer<TGraphicTab> FOnglet;
  int64_t FFermetureDernierMenu = 0;
  int FTempsSurvol = 0;
};

class TNvControleCollectionAffichage : public TPanneauBase {
 public:
  explicit TNvControleCollectionAffichage(QWidget* AOwner = nullptr);
  ~TNvControleCollectionAffichage() override;

  TCollectionAffichage* Collection() const { return FCollection; }
  // Shows the collection (see the .cpp); null shows nothing.
  void SetCollection(TCollectionAffichage* ACollection);
  // Lays the tabs out.
  void Disposer();
  // Brings the tabs in line with the collection.
  virtual void Actualiser(bool AStructureInchangee);
  // Activates the object of that address (by the user); the first-level tab
  // reached, or null (nothing done when the first-level object is current
  // and AForcer is false).
  TGraphicTab* ActiverAdresse(const std::string& AAdresse, bool AForcer);
  TGraphicTab* GetGraphicsObjetAffichage(const TObjetAffichage* AObjetAffichage) const;
  TGraphicTab* OngletParID(const std::string& AID) const;
  // The tabs, in the reverse order of the collection.
  const std::vector<TGraphicTab*>& Onglets() const { return FOnglets; }
  int ModeLibelle() const { return FModeLibelle; }

  bool CouleursDesObjets = true;
  TColor CouleurCourante = 0x000000FF;
  TColor CouleurNonSelectionne = 0x00C0C0C0;
  TLeftRight Alignement = taLeftJustify;
  TOrientationGraphicTab Orientation = OGT_Horizontal;
  int Chevauchement = 5;
  bool CocheSurMenuObjetCourant = false;
  int HauteurOnglet() const { return FHauteurOnglet; }
  virtual void SetHauteurOnglet(int AValeur);
  int MargeTexte = 10;
  int RayonCourbure = 13;
  // From a form: the overlap becomes -2.
  void Loaded() { Chevauchement = -2; }

  TFont PoliceCourant;
  TFont PoliceInactif;
  TFont PoliceSurvol;

  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate;
  TNotifyActionObjetAffichage OnPageEnter;
  TNotifyActionObjetAffichage OnPageLeave;

  // False while display buttons are being placed; then the handler's answer
  // (true without one).
  virtual bool QueryPageActivate(TObjetAffichage* AObjet);
  virtual void PageActivate(TGraphicTab* AOnglet, bool AImmediat);
  void PageEnter(TGraphicTab* AOnglet);
  void PageLeave(TGraphicTab* AOnglet);

  // Set while display buttons are being placed: every activation is refused.
  static bool PlacementEnCours;

 protected:
  // The tab control for the object (TGraphicTab here).
  virtual TGraphicTab* CreerOnglet(TObjetAffichage* AObjet);
  virtual void SetCouleursPolices();
  // The control's font black, the three tab fonts in these colours.
  void CouleursPolices(TColor ACourant, TColor AInactif, TColor ASurvol);
  // Frees every tab.
  virtual void LibererOnglets();
  // After the tabs are brought to the front (the current one last).
  virtual void ApresOrdreZ() {}
  // When the caption mode changed.
  virtual void ModeLibelleChange() {}
  virtual void EnabledChange();
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  TGraphicTab* OngletCourant() const;
  void LibererOnglet(TGraphicTab* AOnglet);

 private:
  TGraphicTab* NouvelOnglet(TObjetAffichage* AObjet);

  TCollectionAffichage* FCollection = nullptr;
  std::vector<TGraphicTab*> FOnglets;
  int FModeLibelle = 0;
  int FHauteurOnglet = 20;
};

}  // namespace kc::ui
