/*
 * Draws a push button, skinned or plain, and turns mouse, keyboard and dialog keys into clicks.
 * Events change a few state fields (down, pointer inside, mouse button held) and ask for a
 * repaint; painting then derives the look from those fields through AspectEnfonce. Buttons under
 * one parent cooperate by scanning its children: a shared group index can make them exclusive, a
 * shared alignment index keeps them side by side as their widths follow their captions. Click is
 * where the input paths meet: it passes the modal result to the window, then fires OnClick.
 */
#include "ui/controls/BoutonSkin.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <vector>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace bouton_skin {

// The unskinned look.
constexpr TColor CouleurCadreEnfonce = 0x800000;  // navy
// A TColor has blue in its high byte: B5 is blue, 93 green and 85 red.
constexpr TColor CouleurFondEnfonce = 0xB59385;   // RGB 133, 147, 181
constexpr TColor CouleurFondSurvole = 0xD2BDB6;   // RGB 182, 189, 210

// The button element of the skin asset: the picture and its margins.
constexpr const char* NomImageBouton = "Bouton";
// Insets the text area from the picture's edges; the margins kept while stretching are the
// element's own fields.
constexpr int MargeElement = 4;

// The picture's rectangle drawn into the destination, the margins kept and
// the rest stretched (mode 2) or tiled (mode 3).
void DessinerAutourDesMarges(QPainter& peintre, const QImage& source, const QRect& origine, const QRect& cible,
                             const TElementBoutonSkin& element, bool mosaique) {
  const int sg = element.MargeGauche, sh = element.MargeHaut, sd = element.MargeDroite, sb = element.MargeBas;
  // Cuts both rectangles into nine cells. QRect::right() is the last pixel inside, hence the + 1
  // for an exclusive edge. With margins of 4, a source 20 wide is cut at 0, 4, 16, 20 and a target
  // 80 wide at 0, 4, 76, 80: the corners keep their size and the middle 12 pixels cover 72.
  const int xs[4] = {origine.left(), origine.left() + sg, origine.right() + 1 - sd, origine.right() + 1};
  const int ys[4] = {origine.top(), origine.top() + sh, origine.bottom() + 1 - sb, origine.bottom() + 1};
  const int xc[4] = {cible.left(), cible.left() + sg, cible.right() + 1 - sd, cible.right() + 1};
  const int yc[4] = {cible.top(), cible.top() + sh, cible.bottom() + 1 - sb, cible.bottom() + 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const QRect s(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      const QRect c(xc[i], yc[j], xc[i + 1] - xc[i], yc[j + 1] - yc[j]);
      // A zero margin, or a target too small for a middle part, gives an empty cell.
      if (s.isEmpty() || c.isEmpty()) continue;
      if (mosaique && (i == 1 || j == 1))
        peintre.drawTiledPixmap(c, QPixmap::fromImage(source.copy(s)));
      else
        peintre.drawImage(c, source, s);
    }
}

// Drops each "&" and keeps the character after it, so "&Oui" gives "Oui" and "A && B" gives "A &
// B". An "&" at the very end has nothing to mark and is kept.
std::string SansAccelerateur(const std::string& caption) {
  std::string texte;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    texte += caption[i];
  }
  return texte;
}

}  // namespace bouton_skin

std::optional<TElementBoutonSkin> ElementBoutonSkin(TNvbsSkinData* ASkinData) {
  if (ASkinData == nullptr) return std::nullopt;
  const TBitmap* image = ASkinData->ImageSkin(bouton_skin::NomImageBouton);
  if (image == nullptr || image->Empty()) return std::nullopt;
  TElementBoutonSkin element;
  element.Image = image;
  element.RectNormal = Rect(0, 0, image->Width(), image->Height());
  const int m = bouton_skin::MargeElement;
  // For a picture of 75 x 26 this is (4, 3, 71, 23): one pixel more room above and below than at
  // the sides.
  element.ZoneTexte = Rect(m, m - 1, image->Width() - m, image->Height() - m + 1);
  // Empty highlighted and pressed pictures fall back on the previous state's.
  if (element.RectSurvole.Vide()) element.RectSurvole = element.RectNormal;
  // Must come after the highlighted picture is settled, since that one may itself have just fallen
  // back on the normal picture.
  if (element.RectEnfonce.Vide()) element.RectEnfonce = element.RectSurvole;
  return element;
}

// ---------------------------------------------------------------- the button

TNvbsSkinButton::TNvbsSkinButton(QWidget* parent) : QWidget(parent), TAvecSkinnablePack(this) {
  setAttribute(Qt::WA_Hover, false);
  setFocusPolicy(Qt::StrongFocus);
  resize(75, 26);
}

TNvbsSkinButton::~TNvbsSkinButton() = default;

void TNvbsSkinButton::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  FSkinData = ASkinData;
  if (auto element = ElementBoutonSkin(ASkinData)) {
    // The button's font takes the skin font's face, size and style.
    TFont police = FFont;
    police.Name = element->Police.Name;
    police.Size = element->Police.Size;
    police.Style = element->Police.Style;
    // SetFont may resize the button and move its neighbours, so it is skipped when the font is
    // already the same. The skin's text colour is not taken here: it depends on the state and is
    // chosen while drawing.
    if (!(police == FFont)) SetFont(police);
  }
  update();
}

void TNvbsSkinButton::SetCaption(const std::string& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  AjusterLargeur();
  update();
}

void TNvbsSkinButton::SetFont(const TFont& police) {
  FFont = police;
  AjusterLargeur();
  update();
}

void TNvbsSkinButton::SetCanFocused(bool valeur) {
  FCanFocused = valeur;
  setFocusPolicy(valeur ? Qt::StrongFocus : Qt::NoFocus);
}

void TNvbsSkinButton::SetDown(bool valeur) {
  FDown = valeur;
  update();
  // Exclusive choice among the siblings of a group: pressing one releases the others. The nested
  // SetDown(false) leaves at this test, so the calls do not go round in circles. With FAllowAllUp
  // the siblings are left as they are.
  if (!valeur || FGroupIndex == 0 || FAllowAllUp || parentWidget() == nullptr) return;
  for (QObject* enfant : parentWidget()->children()) {
    auto* autre = dynamic_cast<TNvbsSkinButton*>(enfant);
    if (autre && autre != this && autre->FGroupIndex == FGroupIndex && autre->FDown) autre->SetDown(false);
  }
}

void TNvbsSkinButton::SetGroupIndex(int valeur) {
  FGroupIndex = valeur;
  // A grouped button gives up the focus. As Click tests FCanFocused, it then no longer hands a
  // modal result to its window either.
  if (valeur != 0) SetCanFocused(false);
}

void TNvbsSkinButton::SetGlyph(const TBitmap* glyphe) {
  if (glyphe == nullptr) {
    FGlyph.reset();
  } else {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->Assign(*glyphe);
  }
  update();
}

void TNvbsSkinButton::SetNumGlyphs(int nombre) {
  // At least 1, because the glyph's width is divided by this number when drawing.
  FNumGlyphs = std::max(1, nombre);
  update();
}

void TNvbsSkinButton::SetMargin(int valeur) {
  // -1 means that glyph and caption are centred together; lower values are refused.
  if (valeur < -1 || valeur == FMargin) return;
  FMargin = valeur;
  update();
}

void TNvbsSkinButton::SetSpacing(int valeur) {
  if (valeur == FSpacing) return;
  FSpacing = valeur;
  update();
}

void TNvbsSkinButton::SetLayout(TbsButtonLayout valeur) {
  if (valeur == FLayout) return;
  FLayout = valeur;
  update();
}

void TNvbsSkinButton::SetDefault(bool valeur) {
  FDefault = valeur;
  update();
}

void TNvbsSkinButton::SetCharteGraphique(bool valeur) {
  if (valeur == FCharteGraphique) return;
  FCharteGraphique = valeur;
  AjusterLargeur();
}

void TNvbsSkinButton::SetGroupeAlignement(TLeftRight valeur) {
  if (valeur == FGroupeAlignement) return;
  FGroupeAlignement = valeur;
  if (FGroupeAlignementIndex == -1 || parentWidget() == nullptr) return;
  for (QObject* enfant : parentWidget()->children()) {
    auto* autre = dynamic_cast<TNvbsSkinButton*>(enfant);
    // The field is written directly in the siblings: going through their setter would start the
    // same scan again from each of them. Nothing moves until the next Compacter.
    if (autre && autre != this && autre->FGroupeAlignementIndex == FGroupeAlignementIndex)
      autre->FGroupeAlignement = valeur;
  }
}

void TNvbsSkinButton::SetGroupeAlignementIndex(int valeur) {
  if (valeur == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = valeur;
  if (valeur != -1) Compacter();
}

int TNvbsSkinButton::LargeurCharteGraphique() const {
  const int mesure = TNvRetaillageObjet::LargeurTexteSelonPolice(FFont, FCaption);
  // The length is counted on the QString, so an accented letter counts once and not as its UTF-8
  // bytes. A text measured at 40 pixels gives 70, raised to 75; one of 26 characters measured at
  // 150 gives 210.
  const int marge = QString::fromStdString(FCaption).size() >= 26 ? 60 : 30;
  return std::max(75, mesure + marge);
}

// Applies the caption's width in the CharteGraphique mode. A right-justified button at x 100 that
// grows from 75 to 95 moves to x 80, its right edge staying at 175. The neighbours are packed
// afterwards, since they need the new geometry.
void TNvbsSkinButton::AjusterLargeur() {
  if (!FCharteGraphique) return;
  const int voulue = LargeurCharteGraphique();
  if (voulue == width()) return;
  // Right-justified: the right edge stays where it was.
  const int gauche = FGroupeAlignement == TLeftRight::taRightJustify ? x() + width() - voulue : x();
  setGeometry(gauche, y(), voulue, height());
  if (FGroupeAlignementIndex != -1) Compacter();
}

// Packs the alignment group without gaps, from this button outwards in the direction of the
// alignment. Left-justified buttons 75 wide at 0, 75 and 150, the middle one grown to 95: it stays
// at 75 and the third moves to 75 + 95 = 170. Members on the other side of this button keep their
// place. Hidden members count too.
void TNvbsSkinButton::Compacter() {
  if (parentWidget() == nullptr) return;
  std::vector<TNvbsSkinButton*> groupe;
  for (QObject* enfant : parentWidget()->children()) {
    auto* membre = dynamic_cast<TNvbsSkinButton*>(enfant);
    if (membre == nullptr || membre->FGroupeAlignementIndex != FGroupeAlignementIndex) continue;
    // Before the first member further right; ties keep the children's order.
    auto place = std::find_if(groupe.begin(), groupe.end(), [membre](auto* m) { return m->x() > membre->x(); });
    groupe.insert(place, membre);
  }
  const int n = static_cast<int>(groupe.size());
  // The order of the loop matters: each button is placed against a neighbour already in its final
  // position, so this goes left to right and the other branch right to left.
  if (FGroupeAlignement == TLeftRight::taLeftJustify) {
    for (int i = 1; i < n; ++i)
      if (groupe[i] == this || groupe[i]->x() >= x())
        groupe[i]->move(groupe[i - 1]->x() + groupe[i - 1]->width(), groupe[i]->y());
  } else {
    for (int i = n - 2; i >= 0; --i)
      if (groupe[i] == this || groupe[i]->x() <= x())
        groupe[i]->move(groupe[i + 1]->x() - groupe[i]->width(), groupe[i]->y());
  }
}

bool TNvbsSkinButton::Actif() const {
  const QWidget* fenetre = window();
  const QWidget* focus = fenetre ? fenetre->focusWidget() : nullptr;
  // A skinned button that holds the keyboard focus takes precedence over the default one; with the
  // focus elsewhere, FDefault decides. TraiterToucheDialogue relies on this for the Enter key.
  if (const auto* bouton = dynamic_cast<const TNvbsSkinButton*>(focus); bouton && focus->hasFocus())
    return bouton == this;
  return FDefault;
}

void TNvbsSkinButton::Click() {
  // The result is set before OnClick, so with a non-zero ModalResult a visible modal dialog is
  // already closed when the handler runs. A button that is its own window has no form to inform.
  if (FCanFocused && window() != this) SetModalResultForme(window(), ModalResult);
  OnClick(this);
}

bool TNvbsSkinButton::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QWidget::event(evenement);
}

void TNvbsSkinButton::keyPressEvent(QKeyEvent* evenement) {
  if (FCanFocused && evenement->modifiers() == Qt::NoModifier) {
    if (evenement->key() == Qt::Key_Space) {
      // The space bar holds the button down and clicks on release; repeats are accepted without
      // effect. Enter, below, clicks at once on the press.
      if (!evenement->isAutoRepeat()) SetDown(true);
      return evenement->accept();
    }
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
      evenement->accept();
      return Click();
    }
  }
  QWidget::keyPressEvent(evenement);
}

void TNvbsSkinButton::keyReleaseEvent(QKeyEvent* evenement) {
  if (FCanFocused && evenement->key() == Qt::Key_Space && !evenement->isAutoRepeat()) {
    evenement->accept();
    // Raised before the click, so that the handler finds the button up.
    SetDown(false);
    return Click();
  }
  QWidget::keyReleaseEvent(evenement);
}

void TNvbsSkinButton::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
  FSourisEnfoncee = true;
  // A grouped button clicks as soon as it is pressed, a plain one on release. FEnfonceDejaBas
  // records whether a grouped button was already down before this press, which the release needs
  // to know.
  if (!FDown) {
    FSourisDedans = true;
    SetDown(true);
    if (FGroupIndex != 0) Click();
    FEnfonceDejaBas = false;
  } else if (FGroupIndex != 0) {
    FEnfonceDejaBas = true;
  }
}

// Qt sends a double click in place of the second press; without this, the second of two quick
// clicks would be lost.
void TNvbsSkinButton::mouseDoubleClickEvent(QMouseEvent* evenement) { mousePressEvent(evenement); }

void TNvbsSkinButton::mouseReleaseEvent(QMouseEvent* evenement) {
  // A release counts if the press was received here.
  if (evenement->button() != Qt::LeftButton || !FSourisEnfoncee) return QWidget::mouseReleaseEvent(evenement);
  FSourisEnfoncee = false;
  const bool dedans = rect().contains(evenement->position().toPoint());
  if (FGroupIndex == 0) {
    FDown = false;
    update();
    if (dedans) Click();
  } else if (FDown && FAllowAllUp && FEnfonceDejaBas && dedans) {
    SetDown(false);
    Click();
  }
}

void TNvbsSkinButton::enterEvent(QEnterEvent*) {
  FSourisDedans = true;
  // A grouped button that is down keeps its pressed frame wherever the pointer is, so no repaint
  // is asked for.
  if (!(FGroupIndex != 0 && FDown)) update();
}

void TNvbsSkinButton::leaveEvent(QEvent*) {
  FSourisDedans = false;
  if (!(FGroupIndex != 0 && FDown)) update();
}

void TNvbsSkinButton::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  if (FCanFocused) update();
}

void TNvbsSkinButton::focusOutEvent(QFocusEvent* evenement) {
  QWidget::focusOutEvent(evenement);
  if (!FCanFocused) return;
  // If the focus leaves while the space bar is held, the key's release goes to another widget; the
  // button would otherwise stay down.
  if (FGroupIndex == 0) FDown = false;
  update();
}

void TNvbsSkinButton::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) {
    // Cleared so that a button enabled again does not look hovered before the pointer enters it.
    FSourisDedans = false;
    update();
  }
}

bool TNvbsSkinButton::AspectEnfonce() const {
  // A grouped button looks pressed as long as it is down. A plain one needs the pointer inside, so
  // dragging out with the mouse button held shows it raised; the last case is the space bar, with
  // the focus and no mouse button held.
  return FDown && (FGroupIndex != 0 || FSourisDedans || (hasFocus() && FCanFocused && !FSourisEnfoncee));
}

QImage TNvbsSkinButton::Dessiner() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (auto element = ElementBoutonSkin(FSkinData))
    DessinerAvecSkin(image, *element);
  else
    DessinerSansSkin(image);
  return image;
}

void TNvbsSkinButton::paintEvent(QPaintEvent*) {
  const QImage image = Dessiner();
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TNvbsSkinButton::DessinerAvecSkin(QImage& image, const TElementBoutonSkin& element) {
  // The state, and how far the focus outline stands out of the text area.
  TRect etat = element.RectNormal;
  int decalage = 1;
  TColor couleur = element.Police.Color;
  TFontStyles style = FFont.Style;
  const bool enfonce = AspectEnfonce();
  if (enfonce) {
    etat = element.RectEnfonce;
    decalage = 5;
    couleur = element.CouleurPoliceEnfonce;
    style |= fsBold;
  } else if (FSourisDedans) {
    etat = element.RectSurvole;
    decalage = 3;
    couleur = element.CouleurPoliceSurvole;
    style |= fsBold;
  }
  // The disabled state overrides the choices above. Without a picture of its own it keeps the one
  // already chosen and changes just the text. FSkinData is not null here, as an element is
  // obtained from skin data alone.
  if (!isEnabled()) {
    if (!element.RectInactif.Vide()) {
      etat = element.RectInactif;
      decalage = 0;
    }
    couleur = FSkinData->SkinJeuxCouleurs().CouleurMoyen2;
    style = FFont.Style;
  }

  // The picture part, magenta transparent.
  QImage dessin(size(), QImage::Format_ARGB32_Premultiplied);
  dessin.fill(Qt::transparent);
  // Works on a bitmap of its own, because the skin's picture is const and the transparency
  // settings must be changed.
  TBitmap copie;
  copie.Assign(*element.Image);
  copie.Transparent = true;
  copie.TransparentColor = clFuchsia;
  const QImage sourceTransparente = copie.PourDessin();
  const QRect origine(etat.Left, etat.Top, etat.Width(), etat.Height());
  TRect zoneTexte = element.ZoneTexte;
  {
    QPainter peintre(&dessin);
    // Mode 0 draws the picture at its own size in the top left corner, mode 1 stretches it whole,
    // and the others keep the margins.
    switch (element.ModeRetaillage) {
      case 0:
        peintre.drawImage(QPoint(0, 0), sourceTransparente, origine);
        break;
      case 1:
        peintre.drawImage(rect(), sourceTransparente, origine);
        break;
      default:
        bouton_skin::DessinerAutourDesMarges(peintre, sourceTransparente, origine, rect(), element,
                                             element.ModeRetaillage == 3);
        break;
    }
  }
  if (element.ModeRetaillage != 0) {
    // The text area grows with the button.
    zoneTexte.Right += width() - etat.Width();
    // For a picture of 75 x 26 and a button of 95 x 30, the area (4, 3, 71, 23) becomes (4, 3, 91,
    // 27), so the distances to the edges are kept.
    zoneTexte.Bottom += height() - etat.Height();
  }
  {
    TCanvas canevas(dessin);
    canevas.Font = FFont;
    canevas.Font.Color = couleur;
    canevas.Font.Style = style;
    // Cells are numbered from 1: normal, disabled, pressed, hovered. A state is used when the
    // strip has enough cells for it; otherwise the next test applies, down to cell 1.
    int indice = 1;
    if (enfonce && FSourisDedans && FNumGlyphs > 2)
      indice = 3;
    else if (FSourisDedans && FNumGlyphs > 3)
      indice = 4;
    else if (!isEnabled() && FNumGlyphs >= 2)
      indice = 2;
    DessinerLibelleEtGlyphe(canevas, zoneTexte, FMargin, enfonce, indice, FNumGlyphs, FGlyph.get(), FCaption,
                            FLayout, FSpacing);
  }

  // The parent's background under the picture.
  {
    // The background goes in first and the finished picture over it, so the parent shows through
    // the transparent pixels. Drawn the other way round, it would cover the button.
    TCanvas canevas(image);
    DessinerFondParent(canevas, this);
  }
  {
    QPainter peintre(&image);
    peintre.drawImage(0, 0, dessin);
  }
  if (hasFocus() && FCanFocused)
    DessinerRectanglePointille(image,
                               Rect(zoneTexte.Left - decalage, zoneTexte.Top - decalage,
                                    zoneTexte.Right - 1 + decalage, zoneTexte.Bottom + decalage),
                               clWhite, false);
}

void TNvbsSkinButton::DessinerSansSkin(QImage& image) {
  TCanvas canevas(image);
  const bool enfonce = AspectEnfonce();
  TColor cadre = clBtnShadow;
  TColor fond = clBtnFace;
  if (enfonce) {
    cadre = bouton_skin::CouleurCadreEnfonce;
    fond = bouton_skin::CouleurFondEnfonce;
  } else if (FSourisDedans || (hasFocus() && FCanFocused)) {
    // The focus has no dotted outline in this look, so it borrows the hovered colours.
    cadre = bouton_skin::CouleurCadreEnfonce;
    fond = bouton_skin::CouleurFondSurvole;
  }
  canevas.Pen.Color = cadre;
  canevas.Brush.Color = fond;
  canevas.Rectangle(0, 0, width(), height());
  canevas.Font = FFont;
  if (!isEnabled()) canevas.Font.Color = clBtnShadow;
  int indice = 1;
  if (FDown && FNumGlyphs > 2)
    indice = 3;
  else if (FSourisDedans && FNumGlyphs > 3)
    indice = 4;
  else if (!isEnabled() && FNumGlyphs >= 2)
    indice = 2;
  DessinerLibelleEtGlyphe(canevas, Rect(0, 0, width(), height()), FMargin, enfonce, indice, FNumGlyphs,
                          FGlyph.get(), FCaption, FLayout, FSpacing);
}

// ---------------------------------------------------------------- modal results and keys

int ModalResultForme(const QWidget* forme) {
  if (forme == nullptr) return 0;
  if (const auto* dialogue = qobject_cast<const QDialog*>(forme)) return dialogue->result();
  // A form without the property gives 0, the same as no result.
  return forme->property("ModalResult").toInt();
}

void SetModalResultForme(QWidget* forme, int valeur) {
  if (forme == nullptr) return;
  if (auto* dialogue = qobject_cast<QDialog*>(forme)) {
    // A result of 0 must not close the dialog, and one that is not showing modally has nothing to
    // end: both just store the value.
    if (valeur != 0 && dialogue->isModal() && dialogue->isVisible())
      dialogue->done(valeur);
    else
      dialogue->setResult(valeur);
    return;
  }
  forme->setProperty("ModalResult", valeur);
}

char32_t AccelerateurCaption(const std::string& caption) {
  const QString texte = QString::fromStdString(caption);
  for (qsizetype i = 0; i + 1 < texte.size(); ++i) {
    if (texte[i] != u'&') continue;
    // A doubled "&" is a literal one and both are skipped: "R&&D &Oui" gives 'o'. The loop stops
    // before the last character, so a final "&" marks nothing and the result is 0.
    if (texte[i + 1] == u'&') {
      ++i;
      continue;
    }
    return texte[i + 1].toLower().unicode();
  }
  return 0;
}

bool TraiterToucheDialogue(QWidget* fenetre, QKeyEvent* evenement) {
  if (fenetre == nullptr) return false;
  const auto peutPrendreFocus = [](const TNvbsSkinButton* b) { return b->isVisible() && b->isEnabled(); };
  const int touche = evenement->key();
  // Keypad keys carry a flag of their own; with it removed, the keypad's Enter counts as
  // unmodified.
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers() & ~Qt::KeypadModifier;
  for (QWidget* enfant : fenetre->findChildren<QWidget*>()) {
    auto* bouton = dynamic_cast<TNvbsSkinButton*>(enfant);
    if (bouton == nullptr) continue;
    bool prend = false;
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && modificateurs == Qt::NoModifier)
      prend = bouton->Actif() && bouton->isEnabled();
    else if (touche == Qt::Key_Escape)
      prend = bouton->Cancel && bouton->CanFocused() && !(modificateurs & Qt::ShiftModifier) &&
              peutPrendreFocus(bouton);
    else if (modificateurs == Qt::AltModifier && !evenement->text().isEmpty()) {
      const char32_t lettre = evenement->text().toLower().at(0).unicode();
      prend = lettre != 0 && AccelerateurCaption(bouton->Caption()) == lettre && peutPrendreFocus(bouton) &&
              bouton->CanFocused();
      // The focus moves before the click, as if the user had gone to the button first.
      if (prend) bouton->setFocus(Qt::ShortcutFocusReason);
    }
    if (prend) {
      evenement->accept();
      bouton->Click();
      // Leaves right after the click: one key triggers one button, and the handler may have
      // destroyed other widgets of the list being walked.
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- drawing routines

TDispositionBouton CalculerDispositionBouton(TbsButtonLayout ALayout, const TRect& ARect, int AGlyphWidth,
                                             int AGlyphHeight, int ATextWidth, int ATextHeight, int AMargin,
                                             int ASpacing) {
  const int cx = ARect.Left + ARect.Width() / 2;
  const int cy = ARect.Top + ARect.Height() / 2;
  TDispositionBouton d;
  const bool horizontal = ALayout == TbsButtonLayout::blGlyphLeft || ALayout == TbsButtonLayout::blGlyphRight;
  if (horizontal) {
    // The axis across the layout is centred here and stays so; the code below sets just the axis
    // along which glyph and caption follow each other.
    d.Glyphe.Y = cy - AGlyphHeight / 2;
    d.Texte.Y = cy - ATextHeight / 2;
  } else {
    d.Glyphe.X = cx - AGlyphWidth / 2;
    d.Texte.X = cx - ATextWidth / 2;
  }
  // A margin pins the glyph to its edge and the caption follows. In a width of 100 with margin 4,
  // glyph 16, spacing 4 and text 40: glyph at 4 and text at 24 on the left, glyph at 80 and text
  // at 36 on the right.
  if (AMargin != -1) {
    switch (ALayout) {
      case TbsButtonLayout::blGlyphLeft:
        d.Glyphe.X = ARect.Left + AMargin;
        d.Texte.X = ARect.Left + AMargin + AGlyphWidth + ASpacing;
        break;
      case TbsButtonLayout::blGlyphRight:
        d.Glyphe.X = ARect.Right - AGlyphWidth - AMargin;
        d.Texte.X = d.Glyphe.X - ASpacing - ATextWidth;
        break;
      case TbsButtonLayout::blGlyphTop:
        d.Glyphe.Y = ARect.Top + AMargin;
        d.Texte.Y = d.Glyphe.Y + AGlyphHeight + ASpacing;
        break;
      case TbsButtonLayout::blGlyphBottom:
        d.Glyphe.Y = ARect.Bottom - AGlyphHeight - AMargin;
        d.Texte.Y = d.Glyphe.Y - ASpacing - ATextHeight;
        break;
    }
    return d;
  }
  // Without a margin the pair is centred as one block. With the same sizes, half of 16 + 40 + 4 is
  // 30: around 50 the glyph starts at 20 and the text at 50 + 30 - 40 = 40, which leaves the
  // spacing of 4.
  const int moitie = (AGlyphWidth + ATextWidth + ASpacing) / 2;
  const int vmoitie = (ATextHeight + AGlyphHeight + ASpacing) / 2;
  switch (ALayout) {
    case TbsButtonLayout::blGlyphLeft:
      d.Glyphe.X = cx - moitie;
      d.Texte.X = cx + moitie - ATextWidth;
      break;
    case TbsButtonLayout::blGlyphRight:
      d.Texte.X = cx - moitie;
      d.Glyphe.X = cx + moitie - AGlyphWidth;
      break;
    case TbsButtonLayout::blGlyphTop:
      d.Glyphe.Y = cy - vmoitie;
      d.Texte.Y = cy + vmoitie - ATextHeight;
      break;
    case TbsButtonLayout::blGlyphBottom:
      d.Texte.Y = cy - vmoitie;
      d.Glyphe.Y = cy + vmoitie - AGlyphHeight;
      break;
  }
  return d;
}

void DessinerLibelleEtGlyphe(TCanvas& ACanvas, const TRect& ARect, int AMargin, bool APressed, int AGlyphIndex,
                             int ANumGlyphs, const TBitmap* AGlyph, const std::string& ACaption,
                             TbsButtonLayout ALayout, int ASpacing) {
  const int nombre = std::max(1, ANumGlyphs);
  const bool avecGlyphe = AGlyph != nullptr && !AGlyph->Empty();
  // The glyph is a horizontal strip of equal cells: 64 pixels for 4 glyphs gives cells of 16.
  const int lg = avecGlyphe ? AGlyph->Width() / nombre : 0;
  const int hg = avecGlyphe ? AGlyph->Height() : 0;
  // The caption as shown: the accelerator's "&" hidden, its letter underlined.
  const QFont police = VersQFont(ACanvas.Font);
  const QFontMetrics mesures(police);
  const QString texte = QString::fromStdString(ACaption);
  const QSize taille = ACaption.empty() ? QSize(0, 0) : mesures.size(Qt::TextShowMnemonic, texte);
  TDispositionBouton d =
      CalculerDispositionBouton(ALayout, ARect, lg, hg, taille.width(), taille.height(), AMargin, ASpacing);
  // One pixel right and down, so the content appears to sink with the button.
  if (APressed) {
    d.Glyphe.X += 1;
    d.Glyphe.Y += 1;
    d.Texte.X += 1;
    d.Texte.Y += 1;
  }
  QPainter* peintre = ACanvas.Peintre();
  if (peintre == nullptr) return;
  if (!ACaption.empty()) {
    const QRect zone(d.Texte.X, d.Texte.Y, taille.width() + 2, taille.height());
    peintre->save();
    peintre->setFont(police);
    peintre->setPen(VersQColor(ACanvas.Font.Color));
    peintre->drawText(zone, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, texte);
    peintre->restore();
  }
  if (avecGlyphe) {
    // A position outside the strip is brought to its nearest cell. Position 3 becomes cell 2,
    // which starts at x 32 when cells are 16 wide.
    const int cellule = std::clamp(AGlyphIndex, 1, nombre) - 1;
    peintre->drawImage(QPoint(d.Glyphe.X, d.Glyphe.Y), AGlyph->PourDessin(), QRect(cellule * lg, 0, lg, hg));
  }
}

void DessinerRectanglePointille(QImage& AImage, const TRect& ARect, TColor ACouleur, bool APremierPoint) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  const QRgb couleur = VersQColor(ACouleur).rgba();
  bool allume = APremierPoint;
  const auto point = [&](int x, int y) {
    // A point outside the image is not drawn but still switches the alternation, so a clipped
    // outline keeps its rhythm.
    if (allume && AImage.rect().contains(x, y)) AImage.setPixel(x, y, couleur);
    allume = !allume;
  };
  // Walks the outline clockwise, each loop starting where the last one stopped, so each corner is
  // visited once. The right column and bottom row are included. The number of points, twice width
  // plus height, is even, so the dots still alternate where the outline closes.
  int x = ARect.Left, y = ARect.Top;
  for (; x < ARect.Right; ++x) point(x, y);
  for (; y < ARect.Bottom; ++y) point(x, y);
  for (; x > ARect.Left; --x) point(x, y);
  for (; y > ARect.Top; --y) point(x, y);
}

void DessinerFondParent(TCanvas& ACanvas, QWidget* AControle) { TNvDessinerObjet::DoTrans(ACanvas, AControle, true); }

}  // namespace kc::ui
