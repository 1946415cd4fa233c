/*
 * Lays out the body of a message box as one column: title, message as a label or as HTML,
 * question, a panel of choices and a bottom check box. A new size goes through CalculerLargeurs,
 * which sets the widths, applies the texts, stacks the choices and ends in MettreEnPage; a new
 * text needs only AppliquerTextes and MettreEnPage. MettreEnPage calls CalculerLargeurs back when
 * the scroll bar comes or goes, since that changes the widths. The column sits on FPanelMessages,
 * which the scroll bar slides, and FChoix holds the choices as key and widget in display order.
 */
#include "ui/widgets/messages/FrameNCheckBox.h"

#include <QLabel>

#include <algorithm>

#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/TexteDessin.h"
#include "ui/widgets/html/vue/VisionneuseHtml.h"

namespace kc::ui {

namespace frame_ncheckbox {

constexpr int LargeurScrollBar = 19;
constexpr int GaucheLabels = 15, GaucheCheckBoxBas = 7, GaucheChoix = 30;
constexpr int PasNiveau = 8;
constexpr int EcartTextes = 15, EcartChoix = 4;

TFont PoliceArial9(bool gras) {
  TFont police;
  police.Name = "Arial";
  police.Size = 9;
  police.Color = clBlack;
  police.Style = gras ? TFontStyles(fsBold) : TFontStyles(0);
  return police;
}

QLabel* NouveauLabel(QWidget* parent, bool gras) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  // Plain text keeps Qt from reading tags in a message as formatting; HTML is left to the viewer.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(VersQFont(PoliceArial9(gras)));
  label->move(GaucheLabels, 0);
  label->hide();
  return label;
}

// A word-wrapped label's height at its width (auto-size).
void AjusterHauteur(QLabel* label) { label->resize(label->width(), label->heightForWidth(label->width())); }

}  // namespace frame_ncheckbox

using namespace frame_ncheckbox;

TFrameNCheckBox::TFrameNCheckBox(QWidget* parent) : TNvFrame(parent) {
  resize(418, 279);
  setFont(VersQFont(PoliceArial9(false)));
  FPanelMessages = new TPanneauBase(this);
  FPanelMessages->SetParentColor(true);
  FPanelMessages->move(0, 0);
  FLabelTitreMessage = NouveauLabel(FPanelMessages, true);
  FLabelMessage = NouveauLabel(FPanelMessages, false);
  FLabelTitreQuestion = NouveauLabel(FPanelMessages, true);
  FLabelMessageQuestion = NouveauLabel(FPanelMessages, false);
  FPanelCheckBox = new TPanneauBase(FPanelMessages);
  FPanelCheckBox->SetParentColor(true);
  FPanelCheckBox->move(GaucheChoix, 0);
  FPanelCheckBox->hide();
  FCheckBoxBas = new TNvSkinCheckBox(FPanelMessages);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->move(GaucheCheckBoxBas, 0);
  FCheckBoxBas->hide();
  FHTMLViewer = new TNvHTMLViewer(FPanelMessages);
  FHTMLViewer->SetFont(PoliceArial9(false));
  FHTMLViewer->SetHTMLFontSize(false);
  // The message reads as part of the box: no frame around it.
  FHTMLViewer->setFrameShape(QFrame::NoFrame);
  FHTMLViewer->move(GaucheLabels, 0);
  FHTMLViewer->hide();
  FPanelMessages->show();
  FScrollBar = new TNvbsSkinScrollBar(Qt::Vertical, this);
  FScrollBar->SetSkinDataName("vscrollbar");
  FScrollBar->resize(LargeurScrollBar, FScrollBar->height());
  FScrollBar->setRange(0, 100);
  FScrollBar->hide();
  QObject::connect(FScrollBar, &QScrollBar::valueChanged, this,
                   [this](int position) { FPanelMessages->move(0, -position); });
  // CalculerLargeurs and MettreEnPage return at once while this is false, so it is set only when
  // the children they use exist.
  FConstruit = true;
  CalculerLargeurs();
}

// The choices are Qt children of the choice panel: freed with it.
TFrameNCheckBox::~TFrameNCheckBox() { FConstruit = false; }

// ---------------------------------------------------------------- texts and sizes

void TFrameNCheckBox::ChangerTexte(std::string& texte, const std::string& valeur) {
  // An equal value costs no layout. texte refers to the frame's own field, which AppliquerTextes
  // reads back, so it must be stored first.
  if (valeur == texte) return;
  texte = valeur;
  AppliquerTextes();
  MettreEnPage();
}

void TFrameNCheckBox::ChangerTaille(int& taille, int valeur) {
  if (valeur == taille) return;
  taille = valeur;
  // The widths decide how the texts wrap, so a size change restarts the whole chain, not just the
  // placing.
  CalculerLargeurs();
}

void TFrameNCheckBox::SetTitreMessage(const std::string& valeur) { ChangerTexte(FTitreMessage, valeur); }
void TFrameNCheckBox::SetTexteMessage(const std::string& valeur) { ChangerTexte(FTexteMessage, valeur); }
void TFrameNCheckBox::SetTitreQuestion(const std::string& valeur) { ChangerTexte(FTitreQuestion, valeur); }
void TFrameNCheckBox::SetTexteQuestion(const std::string& valeur) { ChangerTexte(FTexteQuestion, valeur); }

void TFrameNCheckBox::SetTexteCheckBoxBas(const std::string& valeur) {
  if (valeur == FTexteCheckBoxBas) return;
  // Starts from the check box's present font so that only the size changes.
  TFont police = FCheckBoxBas->Font();
  police.Size = 9;
  FCheckBoxBas->SetFont(police);
  ChangerTexte(FTexteCheckBoxBas, valeur);
}

void TFrameNCheckBox::SetLargeur(int valeur) { ChangerTaille(FLargeur, valeur); }
void TFrameNCheckBox::SetHauteurMin(int valeur) { ChangerTaille(FHauteurMin, valeur); }
void TFrameNCheckBox::SetHauteurMax(int valeur) { ChangerTaille(FHauteurMax, valeur); }

// isHidden() tells whether the viewer itself was hidden, so the answer is right even before the
// frame is on screen, when isVisible() would be false.
bool TFrameNCheckBox::DisplayHTML() const { return !FHTMLViewer->isHidden(); }
void TFrameNCheckBox::SetDisplayHTML(bool valeur) { FHTMLViewer->setVisible(valeur); }
bool TFrameNCheckBox::CheckBoxBasChecked() const { return FCheckBoxBas->Checked(); }
void TFrameNCheckBox::SetCheckBoxBasChecked(bool valeur) { FCheckBoxBas->SetChecked(valeur); }

void TFrameNCheckBox::CalculerLargeurs() {
  if (!FConstruit) return;
  setFixedWidth(FLargeur);
  setMinimumHeight(FHauteurMin);
  setMaximumHeight(FHauteurMax);
  // The bar takes its width plus a gap of 2. For a frame 418 wide, the texts get 418 - 30 = 388
  // without the bar and 418 - 21 - 30 = 367 with it.
  const int s = FScrollBar->isHidden() ? 0 : FScrollBar->width() + 2;
  FPanelMessages->resize(FLargeur - s, FPanelMessages->height());
  const int w = FLargeur - s - 30;
  for (QLabel* label : {FLabelTitreMessage, FLabelMessage, FLabelTitreQuestion, FLabelMessageQuestion})
    label->setFixedWidth(std::max(0, w));
  FHTMLViewer->setMinimumWidth(std::max(0, w));
  FHTMLViewer->setMaximumWidth(std::max(0, w));
  FCheckBoxBas->resize(std::max(0, w), FCheckBoxBas->height());
  // The panel starts 15 further right than the labels and is 15 narrower, so both end at the same
  // right edge: 30 + 373 = 15 + 388.
  FPanelCheckBox->resize(std::max(0, w - 15), FPanelCheckBox->height());
  // The choices wrap again at the panel's width.
  for (auto& choix : FChoix) {
    auto* cbrb = dynamic_cast<TNvCustomCBRB*>(choix.second);
    if (!cbrb) continue;
    // The caption is kept aside because the control's own is emptied while its width changes; it
    // goes back last, once auto-size is on again, the order PreparerCBRB also follows.
    const std::string caption = cbrb->Caption();
    cbrb->SetCaption("");
    cbrb->SetAutoSize(false);
    cbrb->resize(std::max(0, FPanelCheckBox->width() - cbrb->x()), cbrb->height());
    cbrb->SetAutoSize(true);
    cbrb->SetCaption(caption);
  }
  AppliquerTextes();
  EmpilerChoix();
  MettreEnPage();
}

void TFrameNCheckBox::AppliquerTextes() {
  const std::pair<QLabel*, const std::string*> labels[] = {{FLabelTitreMessage, &FTitreMessage},
                                                           {FLabelMessage, &FTexteMessage},
                                                           {FLabelTitreQuestion, &FTitreQuestion},
                                                           {FLabelMessageQuestion, &FTexteQuestion}};
  // Emptiness decides which labels show, and MettreEnPage skips the hidden ones. The height is
  // computed from the width CalculerLargeurs gave, so the widths must be set before this runs.
  for (const auto& [label, texte] : labels) {
    label->setText(QString::fromStdString(*texte));
    label->setVisible(!texte->empty());
    AjusterHauteur(label);
  }
  FCheckBoxBas->SetCaption(FTexteCheckBoxBas);
  FCheckBoxBas->setVisible(!FTexteCheckBoxBas.empty());
  if (DisplayHTML() && !FTexteMessage.empty()) {
    // The limits count from the viewer's next reading of the document, so they are given before
    // the text.
    FHTMLViewer->SetSizeLimits(FHTMLViewer->maximumWidth(), FHauteurMax);
    FHTMLViewer->SetHTMLText(FTexteMessage);
  }
}

void TFrameNCheckBox::EmpilerChoix() {
  int y = 0;
  for (auto& choix : FChoix) {
    // Only y changes: x holds the indent of the choice's level.
    choix.second->move(choix.second->x(), y);
    y += choix.second->height() + EcartChoix;
  }
  // Two choices 17 high give y = 42 and a panel of 40, leaving 2 below the last one. The empty
  // case is apart because y - 2 would be negative.
  FPanelCheckBox->resize(FPanelCheckBox->width(), FChoix.empty() ? 0 : y - 2);
}

void TFrameNCheckBox::MettreEnPage() {
  if (!FConstruit) return;
  ++FNombreMisesEnPage;
  int y = 0;
  // Back to the top, to agree with the scroll value of 0 set at the end.
  FPanelMessages->move(0, 0);
  if (!FLabelTitreMessage->isHidden()) {
    FLabelTitreMessage->move(GaucheLabels, 0);
    y = FLabelTitreMessage->height() + EcartTextes;
  }
  // Until the viewer has a layout its height means nothing, so the plain label stands in for it.
  const bool html = DisplayHTML() && FHTMLViewer->LayoutReady();
  if (html) {
    FHTMLViewer->move(GaucheLabels, y);
    FLabelMessage->hide();
    y += FHTMLViewer->height() + EcartTextes;
  } else if (!FLabelMessage->isHidden()) {
    FLabelMessage->move(GaucheLabels, y);
    y += FLabelMessage->height() + EcartTextes;
  }
  for (QLabel* label : {FLabelTitreQuestion, FLabelMessageQuestion}) {
    if (label->isHidden()) continue;
    label->move(GaucheLabels, y);
    y += label->height() + EcartTextes;
  }
  if (!FPanelCheckBox->isHidden()) {
    // Brings the choices closer to the text above: the gap of 15 becomes 8.
    if (y != 0) y -= 7;
    FPanelCheckBox->move(GaucheChoix, y);
    if (FPanelCheckBox->height() != 0) y += FPanelCheckBox->height() + 5;
  }
  if (!FCheckBoxBas->isHidden()) {
    // Keeps the check box at the foot of a short frame. With a minimum height of 279 and a box 17
    // high, content ending at 100 still puts it at 279 - 17 - 4 = 258.
    FCheckBoxBas->move(GaucheCheckBoxBas, std::max(y, FHauteurMin - FCheckBoxBas->height() - 4));
    y = FCheckBoxBas->y() + FCheckBoxBas->height();
  }
  // The scroll bar comes or goes with the content's height; the captions
  // wrap again at the new width.
  const bool deborde = y > FHauteurMax;
  // The two flags are equal exactly when the bar is in the wrong state: overflow with a hidden
  // bar, or a shown bar with no overflow. The nested call lays everything out again at the new
  // width, so this pass stops there. Narrower text is not shorter, so the bar does not flip back.
  // HTML is left out because the viewer scrolls by itself.
  if (!html && deborde == FScrollBar->isHidden()) {
    FScrollBar->setVisible(deborde);
    CalculerLargeurs();
    return;
  }
  FPanelMessages->resize(FPanelMessages->width(), y);
  resize(FLargeur, std::min(std::max(FHauteurMin, y), FHauteurMax));
  if (!FScrollBar->isHidden()) {
    FScrollBar->setGeometry(FLargeur - 18, 0, FScrollBar->width(), FHauteurMax);
    // With 700 of content and a maximum of 500, the range is 0 to 200, and 200 shows the last 500.
    FScrollBar->setRange(0, y - FHauteurMax);
    FScrollBar->setValue(0);
  }
}

// ---------------------------------------------------------------- choices

void TFrameNCheckBox::AjouterChoix(QWidget* AControle, const std::string& ANom, const std::string& ACaption,
                                   int APosition) {
  // A choice without a name is found by its caption. Keys are not checked for duplicates; the
  // lookups take the first match.
  const std::string cle = ANom.empty() ? ACaption : ANom;
  // With three choices, position 1 inserts before the second, while 3 or a negative position
  // appends.
  if (APosition < 0 || APosition >= static_cast<int>(FChoix.size()))
    FChoix.emplace_back(cle, AControle);
  else
    FChoix.insert(FChoix.begin() + APosition, {cle, AControle});
  // A child created after its parent is shown stays hidden until told otherwise, and
  // NombreChoixVisibles would not count it.
  AControle->show();
  EmpilerChoix();
  // The panel must be visible before MettreEnPage, which gives a hidden panel no room.
  FPanelCheckBox->setVisible(!FChoix.empty());
  MettreEnPage();
}

namespace {

void PreparerCBRB(TNvCustomCBRB& cbrb, TPanneauBase& panel, const std::string& ATexte, int ANiveau, bool AChecked,
                  const TNotifyEvent& AOnClick) {
  // The indent comes first because the width below is what remains to its right: level 2 gives x =
  // 16, so a panel of 373 leaves 357.
  cbrb.move(ANiveau * PasNiveau, 0);
  cbrb.SetWordWrap(true);
  cbrb.SetFont(PoliceArial9(false));
  // The initial tick is set before OnClick is attached, so it cannot reach the caller's handler.
  cbrb.SetCheckedSansEvenement(AChecked);
  if (AOnClick) cbrb.OnClick = AOnClick;
  cbrb.SetAutoSize(false);
  cbrb.resize(std::max(0, panel.width() - cbrb.x()), cbrb.height());
  cbrb.SetAutoSize(true);
  cbrb.SetCaption(ATexte);
}

}  // namespace

TNvCustomCBRB* TFrameNCheckBox::AjouterCheckBox(const std::string& ATexte, int ANiveau, const std::string& ANom,
                                                int APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  // The panel owns the new control; the pointer returned to the caller is valid until
  // SupprimerChoix or the end of the frame.
  auto* caseACocher = new TNvSkinCheckBox(FPanelCheckBox);
  PreparerCBRB(*caseACocher, *FPanelCheckBox, ATexte, ANiveau, AChecked, AOnClick);
  AjouterChoix(caseACocher, ANom, ATexte, APosition);
  return caseACocher;
}

TNvCustomCBRB* TFrameNCheckBox::AjouterRadioButton(const std::string& ATexte, int ANiveau, const std::string& ANom,
                                                   int APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  auto* radio = new TNvSkinRadioButton(FPanelCheckBox);
  PreparerCBRB(*radio, *FPanelCheckBox, ATexte, ANiveau, AChecked, AOnClick);
  AjouterChoix(radio, ANom, ATexte, APosition);
  return radio;
}

QWidget* TFrameNCheckBox::AjouterBouton(const std::string& ATitre, const std::string& ANom, int APosition,
                                        const TNotifyEvent& AOnClick) {
  auto* bouton = new TNvbsSkinButton(FPanelCheckBox);
  bouton->SetGroupeAlignement(TLeftRight::taLeftJustify);
  // A button has no level, so it stays at the left edge of the panel.
  bouton->move(0, 0);
  bouton->SetCaption(ATitre);
  if (AOnClick) bouton->OnClick = AOnClick;
  AjouterChoix(bouton, ANom, ATitre, APosition);
  return bouton;
}

void TFrameNCheckBox::SupprimerChoix(const std::string& ANom) {
  auto it = std::find_if(FChoix.begin(), FChoix.end(), [&](const auto& c) { return c.first == ANom; });
  if (it == FChoix.end()) return;
  // A deleted widget leaves its Qt parent, so the panel will not free it again. Its entry must go
  // too, since the other methods use the pointers in FChoix unchecked.
  delete it->second;
  FChoix.erase(it);
  if (FChoix.empty()) FPanelCheckBox->hide();
}

TNvCustomCBRB* TFrameNCheckBox::GetChoixCBRB(const std::string& ANom) const {
  for (const auto& choix : FChoix)
    if (choix.first == ANom) return dynamic_cast<TNvCustomCBRB*>(choix.second);
  return nullptr;
}

int TFrameNCheckBox::NombreChoixVisibles() const {
  return static_cast<int>(std::count_if(FChoix.begin(), FChoix.end(), [](const auto& c) { return !c.second->isHidden(); }));
}

std::string TFrameNCheckBox::GetNomIemeChoixVisible(int AIeme) const {
  int compte = 0;
  for (const auto& choix : FChoix) {
    if (choix.second->isHidden()) continue;
    // AIeme counts from 1 and skips hidden choices: with A, a hidden B and C, 2 gives C. Zero, a
    // negative or too large a number gives an empty string.
    if (++compte == AIeme) return choix.first;
  }
  return {};
}

}  // namespace kc::ui
