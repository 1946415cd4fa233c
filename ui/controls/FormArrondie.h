#pragma once
// The rounded forms: every window of the program that is not a plain dialog
// box. A frameless top-level widget that paints its own border (its
// outline: radius 8, border width 2) and carries its title band above a
// client widget (Client(), where the content goes):
//    border width | band (band height + 4) | client | border width.
//  - Pressing the band outside its buttons moves the window (the
//    platform's move, or by the mouse's deltas when the platform refuses);
//    with Resizeable, the edges and the bottom-right grip resize it the same
//    way. CodeZone gives a point's zone by the classic hit codes.
//  - Escape closes the form. The band's close button closes it, its
//    maximise button maximises and restores, each after its event. Enter
//    and Alt+letter that the focused control leaves go to the form's push
//    buttons (TraiterToucheDialogue).
//  - A change of the band's height changes the form's by as much; hiding
//    the band (AvecTitre) keeps the client's height.
//  - Shown: centred on its screen's work area the first time, and scaled
//    by a/100 to fit it, a = min(W x 100 / width, H x 100 / height), when
//    a < 100; a form of width or height 0 is not scaled.
//  - RedessinerBandeau (posted, so several requests make one repaint after
//    the current event) repaints the band and shows its maximise or restore
//    button by the window's state.
//  - The form follows the mouse over its band (the band's SuivreSouris, a
//    point off the band when the mouse leaves it) and repaints the band at
//    once when a button's hover changed; the band shows its buttons' hints
//    in its own bubbles, so the hint manager leaves the band alone.
// TNvSkinFormArrondie: skinnable; the skin's CouleurLight as its colour,
// CouleurFoncee as its border, a dialog band active with the window;
// minimum size 100 x 100.

#include <QPoint>

#include "ui/controls/Evenements.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

// The zones of a form (the class library's hit codes).
enum class TZoneForme : uint8_t {
  Client = 1,
  Gauche = 10,
  Droite = 11,
  Haut = 12,
  Bas = 15,
  BasDroite = 17,
  BoutonTitre = 18,
  Titre = 19,
};
// The edges a press in that zone resizes (none for the other zones).
Qt::Edges BordsZoneForme(TZoneForme zone);
// A new plain band without a parent (the caller gives it one at once): the
// caption in 9 points, bold, white, on that colour.
TNvPanelTitre* NouveauBandeauSimple(TColor couleur);

class TNvCustomFormArrondie : public TNvCustomPanelArrondi {
 public:
  explicit TNvCustomFormArrondie(QWidget* parent = nullptr);
  ~TNvCustomFormArrondie() override;

  QWidget* Client() const { return FClient; }
  TNvCustomPanelTitre* PanelTitre() const { return FTitre; }

  bool AvecTitre() const { return FAvecTitre; }
  void SetAvecTitre(bool avec);
  // Sizes the form so that its client area is largeur x hauteur.
  void SetTailleClient(int largeur, int hauteur);
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool redimensionnable) { FResizeable = redimensionnable; }
  int BorderWidth() const { return FBorderWidth; }
  // At least the outline's border width plus 30 % of its radius (4 by default).
  void SetBorderWidth(int largeur);

  // The band's extra buttons (then the band is repainted).
  TNvFlatBoutonImage* AjouterBoutonTitre(int AIndex, const std::string& ANom);
  void SupprimerBoutonTitre(const std::string& ANom);

  // Whether a double click on the band maximises the form (and restores
  // it): true when the band's double click is wired to the maximise
  // button's handling.
  bool DblClickTitreMaximiser() const { return static_cast<bool>(FTitre->OnDblClick); }
  void SetDblClickTitreMaximiser(bool maximiser);

  // The help topic of the band's help button (the form's own): its hint and
  // its click as for the band's (PanelTitre.h); without the service or a
  // topic the click fires OnBoutonAideTitreClick.
  const std::string& IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const std::string& V);

  // The zone of a point of the form (its own coordinates).
  TZoneForme CodeZone(QPoint point) const;
  // The scale in percent that fits a form of that size in the work area;
  // 100 when it fits, or when the form has no width or height.
  static int PourcentageEchelle(QSize travail, QSize forme);
  // Scales the form, its children's places and sizes, and their fonts.
  void Echelonner(int pourcentage);
  // Posts a repaint of the band.
  void RedessinerBandeau();
  // How many band repaints were done (posted requests gathered).
  int RedessinsBandeau() const { return FRedessins; }

  TNotifyEvent OnBoutonAideTitreClick, OnBoutonMaximiserTitreClick, OnBoutonFermerTitreClick,
      OnBoutonConfigutationTitreClick;

 protected:
  // The band given by a subclass, or null for a plain band.
  TNvCustomFormArrondie(QWidget* parent, TNvCustomPanelTitre* titre);
  void Disposer();

  void resizeEvent(QResizeEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FaireRedessinBandeau();
  void ClicFermer(QObject*);
  void ClicMaximiser(QObject*);
  void ClicAide(QObject*);
  void ClicConfiguration(QObject*);
  void HauteurTitreChange(QObject*, int ancienne, int nouvelle);
  int HauteurNonClient() const;

  TNvCustomPanelTitre* FTitre;
  QWidget* FClient;
  bool FAvecTitre = true;
  bool FResizeable = false;
  std::string FIdentifiantAide;
  int FBorderWidth = 4;
  bool FDejaMontree = false;
  bool FRedessinPoste = false;
  int FRedessins = 0;
  // A move or resize by the mouse's deltas.
  TZoneForme FZoneGlissee = TZoneForme::Client;
  QPoint FDepartSouris;
  QRect FDepartGeometrie;
};

class TNvFormArrondie : public TNvCustomFormArrondie {
 public:
  using TNvCustomFormArrondie::TNvCustomFormArrondie;
};

class TNvSkinFormArrondie : public TNvCustomFormArrondie, public TAvecSkinnable {
 public:
  explicit TNvSkinFormArrondie(QWidget* parent = nullptr);
  ~TNvSkinFormArrondie() override;

  TNvSkinPanelTitreDlg* Titre() const;
  void SetCaption(const std::string& texte);
  void SetAide(bool present) { SetBoutonTitre(TNvCustomPanelTitre::TBouton::Aide, present); }
  void SetConfiguration(bool present) { SetBoutonTitre(TNvCustomPanelTitre::TBouton::Configuration, present); }
  void SetMaximiser(bool present) { SetBoutonTitre(TNvCustomPanelTitre::TBouton::Maximiser, present); }
  void SetFermer(bool present) { SetBoutonTitre(TNvCustomPanelTitre::TBouton::Fermer, present); }
  // The band's picture (then the band is repainted).
  void SetImage(const TGraphic* AGraphic);

  TEventInitSkinData OnPostInitSkinData;

 protected:
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  bool event(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  // The band's button switched, then the band repainted.
  void SetBoutonTitre(TNvCustomPanelTitre::TBouton bouton, bool present);
};

}  // namespace kc::ui
