#pragma once
// TNvbsSkinButton: the push button of every form and dialog box ("Valider",
// "Annuler", "Fermer"...), a plain widget that does itself what a dialog
// button does (default and cancel keys, modal result, focus, space bar),
// what a toggle button does (GroupIndex, Down, AllowAllUp), and two layout
// services: CharteGraphique sizes it to its caption, GroupeAlignement keeps
// a row of buttons packed against the left or the right.
//  - Its look: the skin's button element (the picture "Bouton" of the skin
//    asset, ElementBoutonSkin) composed over its parent's background, magenta
//    transparent; without a skin, a flat button in fixed colours.
//  - Keys, only while CanFocused: space down presses, space up releases and
//    clicks, Enter clicks. Enter and Escape that the focused control leaves,
//    and Alt+letter, reach the window, which offers them to its buttons
//    through TraiterToucheDialogue (Enter to the active button, Escape to a
//    Cancel one when no Shift is held, Alt+letter to the caption's
//    accelerator).
//  - The click gives the window its ModalResult (SetModalResultForme) when
//    CanFocused, then OnClick.
// The drawing routines it shares with other skinned controls follow the class.

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

class QImage;

namespace kc::ui {

class TBitmap;
class TNvbsSkinData;

enum class TbsButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TLeftRight : uint8_t { taLeftJustify, taRightJustify };

// The skin's button element: its picture (the whole picture is the normal
// state; the other states fall back on it), the margins kept when it is
// stretched, how it is fitted (0 as it is, 1 the skin's size, 2 stretched,
// 3 tiled around the margins), the text area and the font's colours.
struct TElementBoutonSkin {
  const TBitmap* Image = nullptr;
  TRect RectNormal, RectSurvole, RectEnfonce, RectInactif;
  TRect ZoneTexte;
  int MargeGauche = 4, MargeHaut = 4, MargeDroite = 4, MargeBas = 4;
  int ModeRetaillage = 2;
  TFont Police;
  TColor CouleurPoliceSurvole = 0x800000;
  TColor CouleurPoliceEnfonce = 0x800000;
};
// The element of that skin; none when the skin has no button picture.
std::optional<TElementBoutonSkin> ElementBoutonSkin(TNvbsSkinData* ASkinData);

class TNvbsSkinButton : public QWidget, public TAvecSkinnablePack, public IControleSkinPack {
 public:
  explicit TNvbsSkinButton(QWidget* parent = nullptr);
  ~TNvbsSkinButton() override;

  const std::string& Caption() const { return FCaption; }
  // The caption, then the automatic width.
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);

  bool UseSkinSize = true;
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool valeur) { FAllowAllUp = valeur; }
  bool CanFocused() const { return FCanFocused; }
  // Also the focus policy (TabStop).
  void SetCanFocused(bool valeur);
  bool Down() const { return FDown; }
  // Repaints; a grouped button put down without AllowAllUp releases the
  // other buttons of its parent in its group.
  void SetDown(bool valeur);
  int GroupIndex() const { return FGroupIndex; }
  // A non-zero group turns CanFocused off.
  void SetGroupIndex(int valeur);
  // The strip of glyphs (copied), NumGlyphs cells: normal, disabled, pressed, highlighted.
  void SetGlyph(const TBitmap* glyphe);
  const TBitmap* Glyph() const { return FGlyph.get(); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int nombre);
  int Margin() const { return FMargin; }
  // Values below -1 are ignored; -1 centres glyph and caption together.
  void SetMargin(int valeur);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int valeur);
  TbsButtonLayout Layout() const { return FLayout; }
  void SetLayout(TbsButtonLayout valeur);
  bool Cancel = false;
  bool Default() const { return FDefault; }
  void SetDefault(bool valeur);
  int ModalResult = 0;
  bool CharteGraphique() const { return FCharteGraphique; }
  void SetCharteGraphique(bool valeur);
  TLeftRight GroupeAlignement() const { return FGroupeAlignement; }
  // Given to the other members of the group (which are not packed again).
  void SetGroupeAlignement(TLeftRight valeur);
  int GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  // Packs the group when not -1.
  void SetGroupeAlignementIndex(int valeur);

  // The width CharteGraphique asks for the caption: the larger of 75 and the
  // caption's width + 30 (+ 60 from 26 characters on).
  int LargeurCharteGraphique() const;
  // Whether Enter clicks this button: the focused button when a button of
  // the window has the focus, otherwise Default.
  bool Actif() const;
  bool SourisDedans() const { return FSourisDedans; }

  // The window's ModalResult (CanFocused), then OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  // The picture of the button as it paints it.
  QImage Dessiner();

  TNvbsSkinData* GetSkinDataPack() override { return FSkinData; }
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  friend bool TraiterToucheDialogue(QWidget* fenetre, QKeyEvent* evenement);
  void AjusterLargeur();
  void Compacter();
  void DessinerAvecSkin(QImage& image, const TElementBoutonSkin& element);
  void DessinerSansSkin(QImage& image);
  bool AspectEnfonce() const;

  std::string FCaption;
  TFont FFont;
  TNvbsSkinData* FSkinData = nullptr;
  bool FAllowAllUp = false;
  bool FCanFocused = true;
  bool FDown = false;
  int FGroupIndex = 0;
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  int FMargin = -1;
  int FSpacing = 0;
  TbsButtonLayout FLayout = TbsButtonLayout::blGlyphLeft;
  bool FDefault = false;
  bool FCharteGraphique = true;
  TLeftRight FGroupeAlignement = TLeftRight::taRightJustify;
  int FGroupeAlignementIndex = -1;
  bool FSourisDedans = false;
  bool FSourisEnfoncee = false;
  bool FEnfonceDejaBas = false;
};

// The window's modal result: a QDialog's own value; any other window keeps
// it as its property "ModalResult" (0 when never set). Setting a non-zero
// value on a visible modal QDialog ends its modal loop with it (done).
int ModalResultForme(const QWidget* forme);
void SetModalResultForme(QWidget* forme, int valeur);

// The keys a window offers to its buttons when the focused control has not
// taken them: Enter to the active enabled button, Escape (without Shift) to
// a Cancel button that can take the focus, Alt+letter to the button whose
// caption has that accelerator (it takes the focus and clicks). True (and
// the event accepted) when a button took the key.
bool TraiterToucheDialogue(QWidget* fenetre, QKeyEvent* evenement);
// The accelerator of a caption: the character after a single "&", lower
// case; 0 when none.
char32_t AccelerateurCaption(const std::string& caption);

// The glyph's and the text's top-left corners in the rectangle, by layout;
// Margin -1 centres both together. Halves are divisions truncated toward zero.
struct TDispositionBouton {
  TPoint Glyphe;
  TPoint Texte;
  bool operator==(const TDispositionBouton&) const = default;
};
TDispositionBouton CalculerDispositionBouton(TbsButtonLayout ALayout, const TRect& ARect, int AGlyphWidth,
                                             int AGlyphHeight, int ATextWidth, int ATextHeight, int AMargin,
                                             int ASpacing);

// The caption and the glyph's cell AGlyphIndex (1 to ANumGlyphs) of the
// strip in the rectangle, each one pixel lower right when pressed; the
// caption centred in its measured rectangle widened by 2, brush clear.
void DessinerLibelleEtGlyphe(TCanvas& ACanvas, const TRect& ARect, int AMargin, bool APressed, int AGlyphIndex,
                             int ANumGlyphs, const TBitmap* AGlyph, const std::string& ACaption,
                             TbsButtonLayout ALayout, int ASpacing);

// A dotted outline walked clockwise from (Left, Top) through (Right, Top),
// (Right, Bottom) and (Left, Bottom) back to the start (the column Right and
// the row Bottom belong to it), every other pixel set in the colour,
// starting with the first when APremierPoint. Nothing for a rectangle
// without width or height. Pixels outside the image are skipped.
void DessinerRectanglePointille(QImage& AImage, const TRect& ARect, TColor ACouleur, bool APremierPoint);

// What the control's parent shows under it (its background only), drawn
// on the canvas whose origin is the control's top-left corner.
void DessinerFondParent(TCanvas& ACanvas, QWidget* AControle);

}  // namespace kc::ui
