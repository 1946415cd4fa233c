/*
 * Draws and drives check boxes and radio buttons entirely by hand on top of QWidget. Mouse,
 * keyboard and accelerator input meets in Click, which calls the subclass's Basculer; that stores
 * the new state and runs Changement, where OnClick is raised. FChecked and FState are written
 * together, and painting reads them later, when Qt delivers the paint event requested by update.
 * Caption, font and wrapping changes pass through RetaillerSiPossible to the subclass's Retailler,
 * which measures the text and resizes. The skinned classes add a callback that pushes the skin's
 * colours and font through the ordinary setters.
 */
#include "ui/controls/CasesACocher.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>
#include <cstring>

#include "ui/controls/DessinCanevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace cases_a_cocher {

// The box (or circle) is 11 pixels; the caption starts 6 pixels after it.
constexpr int Boite = 11;
constexpr int EcartTexte = 6;

}  // namespace cases_a_cocher

// ---- What check boxes and radio buttons share

TNvCustomCBRB::TNvCustomCBRB(QWidget* parent)
    : QWidget(parent),
      FCouleurMarque(JeuCouleursSouris().CouleurFoncee),
      FCouleurBordure(JeuCouleursSouris().CouleurMoyen1),
      FCouleurDesactive(JeuCouleursSouris().CouleurMoyen1),
      FCouleurPresse(JeuCouleursSouris().CouleurMoyen1) {
  FCreation = true;
  resize(93, 17);
  setFocusPolicy(Qt::StrongFocus);
  // The fields are written directly instead of through SetFont, so nothing is measured here and
  // the control keeps 93 by 17 until a setter resizes it.
  FFont.Name = "Arial";
  FFont.Size = 8;
  FFont.Style = 0;
  FFont.Color = clBlack;
  FCreation = false;
}

// SetState and the focus handlers test this flag and then neither change the state nor ask for a
// repaint.
TNvCustomCBRB::~TNvCustomCBRB() { FDestruction = true; }

// There is no test for an unchanged value, so setting true again measures the caption afresh.
// Setting false leaves the current size, because Retailler returns at once without AutoSize.
void TNvCustomCBRB::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  RetaillerSiPossible();
}

void TNvCustomCBRB::SetWordWrap(bool valeur) {
  if (valeur == FWordWrap) return;
  FWordWrap = valeur;
  RetaillerSiPossible();
}

// Retailler is pure virtual here and the derived object does not exist while this class's
// constructor runs; FCreation keeps the call from being made that early.
void TNvCustomCBRB::RetaillerSiPossible() {
  if (!FCreation) Retailler();
}

void TNvCustomCBRB::SetChecked(bool valeur) {
  // A grayed box has FChecked false, so comparing FChecked alone would make SetChecked(false) do
  // nothing on it. The second test lets it go from grayed to unchecked, with a notification.
  if (valeur == FChecked && FState != cbGrayed) return;
  SetCheckedSansEvenement(valeur);
  Changement();
}

void TNvCustomCBRB::SetCheckedSansEvenement(bool valeur) {
  if (valeur == FChecked && FState != cbGrayed) return;
  FChecked = valeur;
  FState = valeur ? cbChecked : cbUnchecked;
  update();
}

void TNvCustomCBRB::SetState(TCheckBoxState valeur) {
  if (FDestruction) return;
  FState = valeur;
  // Grayed counts as not checked: cbGrayed gives FChecked false, just as cbUnchecked does.
  FChecked = valeur == cbChecked;
  update();
  Changement();
}

void TNvCustomCBRB::SetTransparent(bool valeur) {
  FTransparent = valeur;
  update();
}

// FTabStop also decides whether the focus rectangle shows (AfficherFocus), hence the repaint.
void TNvCustomCBRB::SetTabStop(bool valeur) {
  FTabStop = valeur;
  // Out of the tab order, a control still takes the focus from a click.
  setFocusPolicy(valeur ? Qt::StrongFocus : Qt::ClickFocus);
  update();
}

void TNvCustomCBRB::SetCaption(const std::string& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  // The accelerator letter is part of the caption, so the shortcut is registered again before the
  // new text is measured.
  DeclarerRaccourci();
  RetaillerSiPossible();
  update();
}

void TNvCustomCBRB::SetFont(const TFont& police) {
  if (police == FFont) return;
  FFont = police;
  RetaillerSiPossible();
  update();
}

TColor TNvCustomCBRB::Color() const { return TCouleurFond::Couleur(*this); }

void TNvCustomCBRB::SetColor(TColor couleur) { FCouleur.SetCouleur(*this, couleur); }

void TNvCustomCBRB::SetParentColor(bool suivre) { FCouleur.SetParentColor(*this, suivre); }

void TNvCustomCBRB::SetCouleurMarque(TColor couleur) {
  FCouleurMarque = couleur;
  update();
}

void TNvCustomCBRB::SetCouleurPresse(TColor couleur) {
  FCouleurPresse = couleur;
  update();
}

void TNvCustomCBRB::Click() { Basculer(); }

bool TNvCustomCBRB::AfficherFocus() const { return FTabStop && hasFocus(); }

// An id of 0 stands for no shortcut. The old one is released first, otherwise the letter of the
// former caption would go on clicking the control. A caption such as "&Oui" gives Alt+O; one
// without a marked letter gives an empty sequence and nothing is grabbed.
void TNvCustomCBRB::DeclarerRaccourci() {
  if (FRaccourci != 0) releaseShortcut(FRaccourci);
  FRaccourci = 0;
  const QKeySequence sequence = QKeySequence::mnemonic(QString::fromStdString(FCaption));
  if (!sequence.isEmpty()) FRaccourci = grabShortcut(sequence);
}

bool TNvCustomCBRB::event(QEvent* evenement) {
  if (evenement->type() == QEvent::Shortcut &&
      static_cast<QShortcutEvent*>(evenement)->shortcutId() == FRaccourci && FRaccourci != 0) {
    // The caption's accelerator: focus (when it can), then a click.
    if (!isEnabled()) return false;
    // On a radio button this focus change can already click it, through the focusChanged
    // connection; the Click that follows then finds it checked and merely repaints.
    if (focusPolicy() != Qt::NoFocus && isVisible()) setFocus(Qt::ShortcutFocusReason);
    Click();
    return true;
  }
  return QWidget::event(evenement);
}

// Acting on the release and skipping auto-repeat makes a key held down count as one click. Radio
// buttons answer false to ReagitAuClavier, so their keys go on to QWidget.
void TNvCustomCBRB::keyReleaseEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if (ReagitAuClavier() && !evenement->isAutoRepeat() &&
      (touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter) && hasFocus() &&
      isEnabled()) {
    update();
    Click();
    return;
  }
  QWidget::keyReleaseEvent(evenement);
}

void TNvCustomCBRB::mousePressEvent(QMouseEvent* evenement) {
  QWidget::mousePressEvent(evenement);
  if (evenement->button() == Qt::LeftButton) {
    // The pressed colour shows from here until a button is released. The state does not change
    // yet, except for a radio button that the focus change below clicks.
    FPresse = true;
    if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
  }
  update();
}

void TNvCustomCBRB::mouseReleaseEvent(QMouseEvent* evenement) {
  // Remembered before it is cleared: a click needs a press that began on this control and a
  // release still inside it, so dragging out cancels. Click comes last, so OnClick handlers run
  // with the pressed look already gone.
  const bool etaitPresse = FPresse;
  FPresse = false;
  update();
  QWidget::mouseReleaseEvent(evenement);
  if (evenement->button() == Qt::LeftButton && etaitPresse && rect().contains(evenement->position().toPoint()))
    Click();
}

void TNvCustomCBRB::mouseDoubleClickEvent(QMouseEvent* evenement) {
  // Qt sends a double click in place of the second press. Check boxes treat it as a press, so two
  // quick clicks toggle twice. With FDoubleClics, FPresse stays false and the release that follows
  // does not click.
  if (!FDoubleClics) {
    // A double click is a second click.
    mousePressEvent(evenement);
    return;
  }
  if (evenement->button() == Qt::LeftButton) OnDblClick(this);
}

void TNvCustomCBRB::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  if (!FDestruction) update();
}

void TNvCustomCBRB::focusOutEvent(QFocusEvent* evenement) {
  QWidget::focusOutEvent(evenement);
  if (!FDestruction) update();
}

int TNvCustomCBRB::HauteurW() const { return TNvRetaillageObjet::HauteurTexteSelonPolice(FFont, "W"); }

// With WordWrap the width returned is the width given, so Retailler keeps the control's width and
// changes just its height. Without it largeurDisponible plays no part and the caption is measured
// as one line.
void TNvCustomCBRB::MesurerTexte(int largeurDisponible, int& hauteurTexte, int& largeurTexte) const {
  const int h = HauteurW();
  if (FWordWrap) {
    // Measuring needs a canvas but draws nothing (DT_CALCRECT), so a one-pixel image is enough.
    QImage brouillon(1, 1, QImage::Format_RGB32);
    TCanvas canvas(brouillon);
    canvas.Font = FFont;
    TRect zone = Rect(0, 0, largeurDisponible, 0);
    canvas.DrawText(zone, FCaption, DT_CALCRECT | DT_WORDBREAK);
    // The height of "W" is the minimum, so an empty caption still takes one line.
    hauteurTexte = std::max(h, zone.Height());
    largeurTexte = largeurDisponible;
  } else {
    hauteurTexte = h;
    largeurTexte = TNvRetaillageObjet::LargeurTexteSelonPolice(FFont, FCaption);
  }
}

void TNvCustomCBRB::PeindreFond(TCanvas& canvas) {
  if (FTransparent) {
    TNvDessinerObjet::DoTrans(canvas, this, false);
    return;
  }
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect(Rect(0, 0, width(), height()));
}

void TNvCustomCBRB::PeindreTexte(TCanvas& canvas, int hauteurTexte) const {
  using namespace cases_a_cocher;
  canvas.Font = FFont;
  if (!isEnabled()) canvas.Font.Color = FCouleurDesactive;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.ModeFond = TModeFond::Transparent;
  // Centred when the text is lower than the control: height 30 and text 14 give 8. Text as high as
  // the control or higher starts at 1 and runs past the bottom.
  const int haut = hauteurTexte < height() ? (height() - hauteurTexte) / 2 : 1;
  TRect zone = Rect(Boite + EcartTexte, haut, width() - EcartTexte, height() - 1);
  canvas.DrawText(zone, FCaption, FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
}

void TNvCustomCBRB::PeindreFocus(TCanvas& canvas, int largeurContenu, int hauteurFocus, bool ajusterVide) const {
  if (!AfficherFocus()) return;
  // Used when the control is lower than the focus height. Otherwise the rectangle is centred and
  // drawn in by 2 at each end: height 20 and focus height 20 give 2 to 18.
  int haut = 1, bas = height() - 1;
  if (height() >= hauteurFocus) {
    haut = (height() - hauteurFocus) / 2 + 2;
    bas = (height() + hauteurFocus) / 2 - 2;
  }
  int droite = std::min(largeurContenu, width()) - 5;
  // Without a caption a check box has a content width of 13 for a text width of 0, and 13 - 5 = 8
  // would cut through the box; adding 6 gives 14, just past its right edge at 12.
  if (ajusterVide && FCaption.empty()) droite += 6;
  DessinerRectangleFocus(canvas, Rect(0, haut, droite, bas));
}

void TNvCustomCBRB::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  TBitmap image(width(), height());
  {
    // The inner block ends the canvas before the finished image is copied to the widget.
    TCanvas canvas(image.Image());
    Peindre(canvas, image);
  }
  QPainter(this).drawImage(0, 0, image.Image());
}

// ---- Check box

TNvCustomCheckBox::TNvCustomCheckBox(QWidget* parent) : TNvCustomCBRB(parent) {}

// Runs for changes made by code through SetChecked or SetState as well as for clicks;
// SetCheckedSansEvenement is the way to avoid it.
void TNvCustomCheckBox::Changement() { OnClick(this); }

void TNvCustomCheckBox::Basculer() {
  if (!isEnabled()) return;
  TCheckBoxState suivant = cbChecked;
  switch (FState) {
    case cbChecked: suivant = cbUnchecked; break;
    case cbGrayed: suivant = cbChecked; break;
    case cbUnchecked: suivant = AllowGrayed() ? cbGrayed : cbChecked; break;
  }
  // SetState stores the new state before it raises OnClick, so a handler reads the value after the
  // click.
  SetState(suivant);
  update();
}

void TNvCustomCheckBox::Retailler() {
  using namespace cases_a_cocher;
  if (!AutoSize()) return;
  const bool vide = Caption().empty();
  int hauteurTexte = 0, largeurTexte = 0;
  // The same margins are taken off here and put back below, so wrapped text leaves the width
  // alone: 93 - 25 = 68 available, then 68 + 25 = 93. An empty caption uses 13 instead of 25,
  // little more than the box.
  MesurerTexte(width() - Boite - 14 + (vide ? 12 : 0), hauteurTexte, largeurTexte);
  // A text height of 14 gives max(16, 11) + 4 = 20.
  resize(largeurTexte + Boite + 14 - (vide ? 12 : 0), std::max(hauteurTexte + 2, Boite) + 4);
  update();
}

void TNvCustomCheckBox::Peindre(TCanvas& canvas, TBitmap& image) {
  using namespace cases_a_cocher;
  // A paint that starts while this control is still being painted returns without drawing; the
  // flag is lowered again at the end.
  if (FPeinture) return;
  FPeinture = true;
  const bool vide = Caption().empty();
  const bool actif = isEnabled();
  // HauteurW() + 6 is the automatic height for one line, so the box is centred on that and not on
  // the real height: with a "W" of 14, (20 - 11) / 2 = 4. In a taller control the box stays up
  // there.
  const int t = (HauteurW() + 6 - Boite) / 2;
  int hauteurTexte = 0, largeurTexte = 0;
  MesurerTexte(width() - Boite - 12, hauteurTexte, largeurTexte);
  const int hauteurFocus = std::max(hauteurTexte + 2, Boite) + 4;
  const int largeurContenu = largeurTexte + Boite + 14 - (vide ? 12 : 0);
  PeindreFond(canvas);
  // The box: its outline, then its inside.
  canvas.Pen.Color = actif ? CouleurBordure() : CouleurDesactive();
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Pen.Width = 1;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle(1, t, 1 + Boite, t + Boite);
  // Disabled and not pressed, the inside is left unfilled and the background shows through.
  if (Presse() || actif) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Presse() ? CouleurPresse() : CouleurBoite();
    // One pixel in from the outline on each side, which leaves 9 by 9.
    canvas.FillRect(Rect(2, t + 1, Boite, t + Boite - 1));
  }
  // The mark: filled when checked, hatched when grayed.
  if (FState != cbUnchecked) {
    // (11 - 7) / 2 + 1 = 3: the mark runs from 3 to 10 in a box running from 1 to 12, two pixels
    // clear on each side.
    const int gauche = (LargeurBoite - LargeurMarque) / 2 + 1;
    const int haut = t + (HauteurBoite - HauteurMarque) / 2;
    const TRect marque = Rect(gauche, haut, gauche + LargeurMarque, haut + HauteurMarque);
    const TColor couleur = actif ? CouleurMarque() : CouleurDesactive();
    if (FState == cbChecked) {
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.Brush.Color = couleur;
      canvas.FillRect(marque);
    } else {
      // The hatches are drawn on the picture itself: the canvas lets go of it first.
      if (QPainter* peintre = canvas.Peintre()) peintre->end();
      TNvDessinerObjet::DessinerHachures(image, marque, couleur, 1, 3);
      // QPainter::begin puts the painter back to Qt's default settings, so the text and focus
      // drawing below cannot count on the pen or brush set before the hatches.
      if (QPainter* peintre = canvas.Peintre()) peintre->begin(&image.Image());
    }
  }
  PeindreTexte(canvas, hauteurTexte);
  PeindreFocus(canvas, largeurContenu, hauteurFocus, true);
  FPeinture = false;
}

// ---- Radio button

TNvCustomRadioButton::TNvCustomRadioButton(QWidget* parent) : TNvCustomCBRB(parent) {
  FDoubleClics = true;
  // The focus coming from another radio button of exactly this class clicks
  // this one (arrow keys move the check within a group of them).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* ancien, QWidget* nouveau) {
    // A null previous widget means the focus did not come from another widget of the application,
    // so returning to the window does not check anything. Class names are compared, so
    // TNvSkinRadioButton, which has its own meta-object, does not match.
    if (nouveau == this && ancien != nullptr && ancien != this &&
        std::strcmp(ancien->metaObject()->className(), TNvCustomRadioButton::staticMetaObject.className()) == 0)
      Click();
  });
}

TNvCustomRadioButton::~TNvCustomRadioButton() = default;

void TNvCustomRadioButton::Changement() {
  // This return also ends the loop below: unchecking a neighbour calls its own Changement, which
  // stops here without touching the group or raising OnClick.
  if (!FChecked) return;
  SetTabStop(true);
  if (QWidget* parent = parentWidget())
    for (QObject* enfant : parent->children()) {
      // The cast accepts subclasses too, so plain and skinned buttons under one parent exclude
      // each other. Only direct children of the parent are looked at.
      auto* autre = dynamic_cast<TNvCustomRadioButton*>(enfant);
      if (autre == nullptr || autre == this || autre->GroupeIndex() != FGroupeIndex) continue;
      autre->SetChecked(false);
      autre->SetTabStop(false);
    }
  // Raised last, when the rest of the group is already unchecked.
  OnClick(this);
}

// Clicking a checked button changes nothing and raises no OnClick; it is unchecked by a neighbour
// or by code.
void TNvCustomRadioButton::Basculer() {
  if (!FChecked) SetChecked(true);
  update();
}

void TNvCustomRadioButton::Retailler() {
  using namespace cases_a_cocher;
  if (!AutoSize()) return;
  int hauteurTexte = 0, largeurTexte = 0;
  // As for the check box, the 23 pixels taken off are added back on the next line, so wrapping
  // keeps the width; an empty caption gets no special case here.
  MesurerTexte(width() - Boite - 12, hauteurTexte, largeurTexte);
  resize(largeurTexte + Boite + 12, std::max(hauteurTexte + 2, Boite) + 4);
  update();
}

void TNvCustomRadioButton::Peindre(TCanvas& canvas, TBitmap&) {
  using namespace cases_a_cocher;
  const bool actif = isEnabled();
  const int t = (HauteurW() + 6 - DiametreCercle) / 2;
  int hauteurTexte = 0, largeurTexte = 0;
  MesurerTexte(width() - Boite - 12, hauteurTexte, largeurTexte);
  const int hauteurFocus = std::max(hauteurTexte + 2, Boite) + 4;
  PeindreFond(canvas);
  canvas.Pen.Color = actif ? CouleurBordure() : CouleurDesactive();
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Pen.Width = 1;
  if (Presse() || actif) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Presse() ? CouleurPresse() : CouleurBoite();
  } else {
    canvas.Brush.Style = TBrushStyle::bsClear;
  }
  canvas.Ellipse(1, t, 1 + DiametreCercle, t + DiametreCercle);
  if (FState == cbChecked) {
    const TColor couleur = actif ? CouleurMarque() : CouleurDesactive();
    // (11 - 5) / 2 + 1 = 4: the dot runs from 4 to 9 inside a circle from 1 to 12, three pixels
    // clear all round.
    const int gauche = (DiametreCercle - DiametrePoint) / 2 + 1;
    const int haut = t + (DiametreCercle - DiametrePoint) / 2;
    canvas.Pen.Color = couleur;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = couleur;
    canvas.Ellipse(gauche, haut, gauche + DiametrePoint, haut + DiametrePoint);
  }
  PeindreTexte(canvas, hauteurTexte);
  PeindreFocus(canvas, largeurTexte + Boite + 12, hauteurFocus, false);
}

// ---- Skinned

namespace cases_a_cocher {

// The skin's colours and font for a control: the background unless it
// follows its parent, the mark, and the font of that index with UseSkinFont.
void AppliquerSkin(TNvCustomCBRB& controle, TNvbsSkinData& skin, bool useSkinFont, int indicePolice) {
  const TJeuxCouleurs& jeu = skin.SkinJeuxCouleurs();
  if (!controle.ParentColor()) controle.SetColor(jeu.CouleurLight);
  controle.SetCouleurMarque(jeu.CouleurFoncee);
  // SetFont measures the caption again, so with AutoSize a change of skin can resize the control.
  if (useSkinFont) controle.SetFont(skin.GetPolice(indicePolice));
}

}  // namespace cases_a_cocher

TNvSkinCheckBox::TNvSkinCheckBox(QWidget* parent) : TNvCustomCheckBox(parent), TAvecSkinnable(this) {
  // Registers the method that receives the skin; the colours from the base constructor stay until
  // it is called.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinCheckBox::InitialiserSkinData));
}

TNvSkinCheckBox::~TNvSkinCheckBox() = default;

void TNvSkinCheckBox::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  cases_a_cocher::AppliquerSkin(*this, *ASkinData, NvSkinInformations().GetUseSkinFont(), 1);
  SetCouleurPresse(ASkinData->SkinJeuxCouleurs().CouleurMoyen1);
}

bool TNvSkinCheckBox::event(QEvent* evenement) {
  // The skin companion sees each event first; whatever it does, the event then takes its normal
  // course.
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomCheckBox::event(evenement);
}

TNvSkinRadioButton::TNvSkinRadioButton(QWidget* parent) : TNvCustomRadioButton(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinRadioButton::InitialiserSkinData));
}

TNvSkinRadioButton::~TNvSkinRadioButton() = default;

// The pressed colour is not touched here, so a radio button keeps the one chosen at construction
// unless code sets another.
void TNvSkinRadioButton::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  cases_a_cocher::AppliquerSkin(*this, *ASkinData, NvSkinInformations().GetUseSkinFont(), 0);
}

bool TNvSkinRadioButton::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomRadioButton::event(evenement);
}

}  // namespace kc::ui
