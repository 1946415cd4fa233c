/*
 * Keeps a QTextEdit, two skin scroll bars and a page format in step inside one frame, and puts
 * that frame in a help dialog. New text, a new size or a caret move ends in AjusterScrollBars or
 * SuivreEditeur, which copy the editor's range and offset to the skin bars; a move of a skin bar
 * goes the other way. The flags FEnRedimensionnement, FEnAjustement, FGardeHor and FGardeVert cut
 * the loops these signals would form. Clicks reach the links through an event filter on the
 * editor's viewport.
 */
#include "ui/controls/dialogs/CadreEditeur.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <variant>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/FichesAide.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/dialogs/TraductionEditeur.h"

namespace kc::ui {

namespace cadre_editeur {

// One opener shared by all frames, built on first use, so it can be set before a frame exists.
TOuvreurLiens& OuvreurLiens() {
  static TOuvreurLiens ouvreur;
  return ouvreur;
}

bool CommencePar(std::string_view texte, std::string_view debut) {
  if (texte.size() < debut.size()) return false;
  for (size_t i = 0; i < debut.size(); ++i) {
    char c = texte[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != debut[i]) return false;
  }
  return true;
}

// The sheet's text and page (the page given when it has none); nothing
// when it cannot be read.
std::optional<TFicheEditeur> LirePageFiche(const std::string& nom, const TFormatPage& page) {
  const std::optional<std::string> texte = LireFicheAide(nom);
  if (!texte) return std::nullopt;
  try {
    TFicheEditeur valeurs;
    valeurs.Header = page;
    return LireFicheEditeur(*texte, std::move(valeurs));
  } catch (const EReadError&) {
    // A malformed sheet gives the same answer as a missing one; exceptions of other types go on to
    // the caller.
    return std::nullopt;
  }
}

}  // namespace cadre_editeur

bool LienOuvrable(std::string_view ALien) {
  return cadre_editeur::CommencePar(ALien, "http://") || cadre_editeur::CommencePar(ALien, "https://");
}

TOuvreurLiens SetOuvreurLiens(TOuvreurLiens AOuvreur) {
  // The caller can pass the answer back later to restore the former opener.
  return std::exchange(cadre_editeur::OuvreurLiens(), std::move(AOuvreur));
}

// ---- TNvSkinCadreEditeur

TNvSkinCadreEditeur::TNvSkinCadreEditeur(QWidget* parent, TNvbsSkinData* ASkinData)
    : TNvSkinFrame(parent, nullptr) {
  // No child exists yet. Qt holds back the resize event of a widget that is not shown, so
  // FrameResize does not run here on unset pointers.
  resize(422, 288);
  FEditeur = new QTextEdit(this);
  FEditeur->setObjectName("Editeur");
  FEditeur->setFrameShape(QFrame::NoFrame);
  // Switched off, the editor's own bars still keep their range and value; the skin bars are fed
  // from them.
  FEditeur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEditeur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The margins come from the page format alone; Qt's default document margin would shift a page
  // whose margins are 0.
  FEditeur->document()->setDocumentMargin(0);
  // A scroll area gets its mouse events on the viewport, so the filter sits there. Mouse tracking
  // makes moves arrive with no button held, which the hand cursor over links needs.
  FEditeur->viewport()->installEventFilter(this);
  FEditeur->viewport()->setMouseTracking(true);
  FScrollBarHor = new TNvbsSkinScrollBar(Qt::Horizontal, this);
  FScrollBarHor->setObjectName("FScrollBarHor");
  FScrollBarHor->SetSkinDataName("hscrollbar");
  FScrollBarHor->setFocusPolicy(Qt::NoFocus);
  FScrollBarVert = new TNvbsSkinScrollBar(Qt::Vertical, this);
  FScrollBarVert->setObjectName("FScrollBarVert");
  FScrollBarVert->SetSkinDataName("vscrollbar");
  FScrollBarVert->setFocusPolicy(Qt::NoFocus);
  QObject::connect(FScrollBarHor, &QScrollBar::valueChanged, this, [this](int p) { FScrollBarHorChange(p); });
  QObject::connect(FScrollBarVert, &QScrollBar::valueChanged, this, [this](int p) { FScrollBarVertChange(p); });
  // The editor's scrolling moves the skin's bars.
  QObject::connect(FEditeur->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SuivreEditeur(); });
  QObject::connect(FEditeur->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SuivreEditeur(); });
  // What the editor can scroll is the skin's bars' range.
  QObject::connect(FEditeur->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    // FrameResize ends with its own AjusterScrollBars; a range signal sent halfway through would
    // measure an unfinished layout.
    if (!FEnRedimensionnement) AjusterScrollBars();
  });
  QObject::connect(FEditeur->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (!FEnRedimensionnement) AjusterScrollBars();
  });
  QObject::connect(FEditeur, &QTextEdit::cursorPositionChanged, this, [this] { EditeurChangeCursorPos(); });
  // Catches height changes that come without a caret move, such as new text or new margins.
  QObject::connect(FEditeur->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                   [this] { EditeurChangeCursorPos(); });
  // Construction: bars hidden, the page the frame's size, visualisation.
  FScrollBarHor->hide();
  FScrollBarVert->hide();
  FEditeur->move(0, 0);
  SetMode(TNvModeEditeur::NvMVisualisation);
  // Called by hand, as the resize event is still pending. It also gives FFormatPage its first
  // size, 422 by 288.
  FrameResize();
  // The base received a null skin; the real one is given only now that both bars exist, since
  // InitialiserSkinData writes to them.
  if (ASkinData) NvSkinInformations().SetNvSkinData(ASkinData);
}

TNvSkinCadreEditeur::~TNvSkinCadreEditeur() = default;

void TNvSkinCadreEditeur::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  TNvSkinFrame::InitialiserSkinData(ASkinData);
  FScrollBarHor->SetSkinDataPack(ASkinData);
  FScrollBarVert->SetSkinDataPack(ASkinData);
}

void TNvSkinCadreEditeur::SetMode(TNvModeEditeur AMode) {
  FMode = AMode;
  if (AMode == TNvModeEditeur::NvMConception) {
    FEditeur->setReadOnly(false);
    FEditeur->setTextInteractionFlags(Qt::TextEditorInteraction);
    FEditeur->setFocusPolicy(Qt::StrongFocus);
  } else {
    // No caret, no selection, no focus: only the links answer the mouse.
    FEditeur->setReadOnly(true);
    // Must follow setReadOnly, which puts its own interaction flags in place and would make the
    // text selectable again.
    FEditeur->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    FEditeur->setFocusPolicy(Qt::NoFocus);
  }
}

void TNvSkinCadreEditeur::SetFichierRTF(const std::string& ANom) {
  FFichierRTF = ANom;
  if (!ANom.empty()) {
    // The current page is the fallback, so a sheet without one keeps the present size and margins.
    if (const std::optional<TFicheEditeur> fiche = cadre_editeur::LirePageFiche(ANom, FFormatPage)) {
      FEditeur->setHtml(QString::fromStdString(fiche->TexteRiche));
      FFormatPage = fiche->Header;
      // setHtml starts a new root frame, which loses the margins: they go in after the text.
      AppliquerMarges();
    } else {
      FFichierRTF.clear();
    }
  }
  // Also reached with an empty or refused name: the text stays and the frame is laid out again at
  // the stored page.
  AjusterAPage();
  update();
}

TFormatPage TNvSkinCadreEditeur::FormatPage() const {
  // A hidden frame gets its resize events only when shown: its size is the page.
  TFormatPage page = FFormatPage;
  // For example, a hidden frame resized from 422 by 288 to 500 by 300 answers 500 by 300 with the
  // stored margins.
  page.Largeur = width();
  page.Hauteur = height();
  return page;
}

void TNvSkinCadreEditeur::SetFormatPage(const TFormatPage& APage) {
  FFormatPage = APage;
  // Margins first: they are part of the document's height, which AjusterAPage measures.
  AppliquerMarges();
  AjusterAPage();
}

// Qt writes a whole HTML document of its own, so the answer is not character for character what
// SetTexteRiche was given.
std::string TNvSkinCadreEditeur::TexteRiche() const { return FEditeur->toHtml().toStdString(); }

// The page size and FFichierRTF stay as they are; only the text changes, then the margins are put
// back on its new root frame.
void TNvSkinCadreEditeur::SetTexteRiche(const std::string& AHtml) {
  FEditeur->setHtml(QString::fromStdString(AHtml));
  AppliquerMarges();
  AjusterScrollBars();
}

void TNvSkinCadreEditeur::AppliquerMarges() {
  QTextFrame* racine = FEditeur->document()->rootFrame();
  // This is a copy: the margins take effect at setFrameFormat, and the frame's other properties
  // are kept.
  QTextFrameFormat format = racine->frameFormat();
  format.setLeftMargin(FFormatPage.MargeGauche);
  format.setTopMargin(FFormatPage.MargeHaut);
  format.setRightMargin(FFormatPage.MargeDroite);
  format.setBottomMargin(FFormatPage.MargeBas);
  racine->setFrameFormat(format);
}

void TNvSkinCadreEditeur::resizeEvent(QResizeEvent* evenement) {
  TNvSkinFrame::resizeEvent(evenement);
  FrameResize();
}

void TNvSkinCadreEditeur::FrameResize() {
  if (FEnRedimensionnement) return;
  FEnRedimensionnement = true;
  // AjusterScrollBars resizes the editor only when the bars' state flips. Starting from hidden
  // bars and a full-size editor makes that test right; with a bar left showing, the editor would
  // stay full size beneath it.
  FScrollBarHor->hide();
  FScrollBarVert->hide();
  FScrollBarVert->setGeometry(width() - LargeurScrollBar, 0, LargeurScrollBar, height());
  FScrollBarHor->setGeometry(0, height() - LargeurScrollBar, width(), LargeurScrollBar);
  FFormatPage.Largeur = width();
  FFormatPage.Hauteur = height();
  TaillerEditeur(size());
  // The flag is still up, so the signals this call raises do not start a second adjustment.
  AjusterScrollBars();
  FEnRedimensionnement = false;
}

void TNvSkinCadreEditeur::AjusterAPage() {
  // A copy, because FrameResize overwrites the size in FFormatPage with the frame's own.
  const QSize page(FFormatPage.Largeur, FFormatPage.Hauteur);
  TaillerEditeur(page);
  // A frame of kind NvAucun sizes itself alone, even inside a box.
  TNvCustomBoiteDeDialogue* boite = FTypeEditeur == TNvTypeEditeur::NvAucun
                                        ? nullptr
                                        : TNvCustomBoiteDeDialogue::BoiteDeDialogueParente(this);
  resize(page);
  // A box takes the page as its content size.
  if (boite) boite->AjusterTailleAuCadre();
  // A hidden frame had no resize event from the calls above; for a visible one this repeats the
  // same layout.
  FrameResize();
}

void TNvSkinCadreEditeur::TaillerEditeur(QSize taille) {
  FEditeur->resize(taille);
  // The text wraps at the new width at once: a hidden editor gets its
  // resize event only when shown, and would keep laying out at the old one.
  FEditeur->document()->setTextWidth(taille.width());
}

int TNvSkinCadreEditeur::HauteurDocument() const {
  // Adding 0.5 before the cut rounds to the nearest pixel: 287.4 gives 287 and 287.5 gives 288.
  return static_cast<int>(FEditeur->document()->documentLayout()->documentSize().height() + 0.5);
}

void TNvSkinCadreEditeur::AjusterScrollBars() {
  // The editor's resizing below changes its range: read after it.
  if (FEnAjustement) return;
  FEnAjustement = true;
  // At least 1, since it divides the page step below.
  const int hauteurDocument = std::max(1, HauteurDocument());
  // Kept so that EditeurChangeCursorPos can tell a change of height from a mere move.
  FDerniereHauteur = hauteurDocument;
  // With a frame 288 high, a document of 288 shows no bars and one of 289 shows both.
  const bool visible = height() < hauteurDocument;
  // True when the wanted state differs from the present one. isHidden reads the bar's own setting,
  // where isVisible would be false for any child of a frame not yet shown.
  const bool change = visible == FScrollBarVert->isHidden();
  FScrollBarVert->setVisible(visible);
  FScrollBarHor->setVisible(visible);
  // A frame of 422 by 288 leaves the editor 404 by 270 when the bars appear; the text wraps again
  // at 404.
  if (change)
    TaillerEditeur(QSize(width() - (visible ? LargeurScrollBar : 0), height() - (visible ? LargeurScrollBar : 0)));
  if (visible) {
    // Vertical: its height leaves the horizontal bar's corner.
    FScrollBarVert->setGeometry(width() - LargeurScrollBar, 0, LargeurScrollBar,
                                std::max(0, height() - LargeurScrollBar));
    // setRange may clamp the bar's old value and signal it; unguarded, that value would scroll the
    // editor before its real offset is read.
    FGardeVert = true;
    FScrollBarVert->setRange(0, FEditeur->verticalScrollBar()->maximum());
    // The share of the document in view, scaled to the bar: a 270 high bar, a 288 high frame and a
    // 576 high document give 135.
    FScrollBarVert->setPageStep(std::max(1, FScrollBarVert->height() * height() / hauteurDocument));
    FScrollBarVert->setValue(FEditeur->verticalScrollBar()->value());
    FGardeVert = false;
    // Horizontal: what the editor itself can scroll (nothing when it wraps).
    FScrollBarHor->setGeometry(0, height() - LargeurScrollBar, std::max(0, width() - LargeurScrollBar),
                               LargeurScrollBar);
    FGardeHor = true;
    FScrollBarHor->setRange(0, FEditeur->horizontalScrollBar()->maximum());
    // The inner minimum of 1 avoids a division by zero when the frame is no wider than the
    // vertical bar.
    FScrollBarHor->setPageStep(std::max(1, FScrollBarHor->width() * width() / std::max(1, FEditeur->width())));
    FScrollBarHor->setValue(FEditeur->horizontalScrollBar()->value());
    FGardeHor = false;
  }
  FEnAjustement = false;
}

void TNvSkinCadreEditeur::SuivreEditeur() {
  // The editor leads here. Without the guards, a value clamped by a bar's outdated range would be
  // written back and move the text.
  FGardeVert = FGardeHor = true;
  FScrollBarVert->setValue(FEditeur->verticalScrollBar()->value());
  FScrollBarHor->setValue(FEditeur->horizontalScrollBar()->value());
  FGardeVert = FGardeHor = false;
}

void TNvSkinCadreEditeur::EditeurChangeCursorPos() {
  if (FEnRedimensionnement) return;
  // At an unchanged height, as when typing within a line, copying the offsets is enough.
  if (HauteurDocument() != FDerniereHauteur)
    AjusterScrollBars();
  else
    SuivreEditeur();
}

// The guard is up when the value came from the editor; otherwise the new position goes to the
// text. The vertical handler works the same way.
void TNvSkinCadreEditeur::FScrollBarHorChange(int position) {
  if (!FGardeHor) FEditeur->horizontalScrollBar()->setValue(position);
}

void TNvSkinCadreEditeur::FScrollBarVertChange(int position) {
  if (!FGardeVert) FEditeur->verticalScrollBar()->setValue(position);
}

bool TNvSkinCadreEditeur::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FEditeur->viewport()) {
    if (evenement->type() == QEvent::MouseMove) {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // The event's position is relative to the viewport, which is what anchorAt expects.
      const bool surLien = !FEditeur->anchorAt(souris->position().toPoint()).isEmpty();
      FEditeur->viewport()->setCursor(surLien ? Qt::PointingHandCursor
                                              : (FMode == TNvModeEditeur::NvMConception ? Qt::IBeamCursor
                                                                                         : Qt::ArrowCursor));
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      // A link is followed on one click.
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // The mode is not tested, so links also open while the text is being edited.
      if (souris->button() == Qt::LeftButton) {
        const QString lien = FEditeur->anchorAt(souris->position().toPoint());
        if (!lien.isEmpty()) EditeurHyperLinkEvent(lien.toStdString());
      }
    }
  }
  // The filter claims no event for itself: the base class decides whether the editor still gets
  // it.
  return TNvSkinFrame::eventFilter(objet, evenement);
}

void TNvSkinCadreEditeur::EditeurHyperLinkEvent(const std::string& ALien) {
  // Only web links are opened: a link is never run as a command or a file.
  if (!LienOuvrable(ALien)) return;
  // An empty function falls through to the desktop. StrictMode makes a malformed address an
  // invalid QUrl instead of letting Qt repair it.
  if (const TOuvreurLiens& ouvreur = cadre_editeur::OuvreurLiens())
    ouvreur(ALien);
  else
    QDesktopServices::openUrl(QUrl(QString::fromStdString(ALien), QUrl::StrictMode));
}

// ---- TNvMrFicheEditeur

TNvMrFicheEditeur::TNvMrFicheEditeur(QWidget* AOwner, const std::string& ANomFichier, TNvbsSkinData* ASkinData,
                                     TNvModeEditeur AMode)
    : TNvSkinBoiteDeDialogue(AOwner, BoutonsBD({TNvBDBouton::NvBFermer}), "", ASkinData,
                             ClasseCadre<TNvSkinCadreEditeur>()) {
  // Set before the sheet is loaded: AjusterAPage looks for the surrounding box only when the kind
  // is not NvAucun.
  CadreEditeur()->SetTypeEditeur(TNvTypeEditeur::NvAide);
  SetMode(AMode);
  if (!ANomFichier.empty()) CadreEditeur()->SetFichierRTF(ANomFichier);
}

TNvMrFicheEditeur::~TNvMrFicheEditeur() = default;

// The cast holds because the constructor asks the base for a TNvSkinCadreEditeur as its frame.
TNvSkinCadreEditeur* TNvMrFicheEditeur::CadreEditeur() const { return static_cast<TNvSkinCadreEditeur*>(Cadre()); }

void TNvMrFicheEditeur::SetMode(TNvModeEditeur AMode) {
  FMode = AMode;
  CadreEditeur()->SetMode(AMode);
  if (AMode == TNvModeEditeur::NvMConception) {
    // Asking for conception mode twice keeps the edit and what was typed in it.
    if (FEditTitre == nullptr) {
      TNvCustomPanelTitre* bande = PanelTitre();
      FEditTitre.reset(new QLineEdit(bande));
      FEditTitre->setObjectName("EditTitre");
      FEditTitre->setFrame(false);
      FEditTitre->setFont(VersQFont(bande->Font()));
      QPalette palette = FEditTitre->palette();
      palette.setColor(QPalette::Base, VersQColor(bande->Color()));
      palette.setColor(QPalette::Text, VersQColor(bande->Font().Color));
      FEditTitre->setPalette(palette);
      // The base's Caption is named on purpose: with FEditTitre set, this class's own would read
      // the still empty edit.
      FEditTitre->setText(QString::fromStdString(TNvSkinBoiteDeDialogue::Caption()));
      PlacerEditTitre();
      FEditTitre->show();
    }
  } else if (FEditTitre) {
    // The text is read before reset destroys the edit. Deleting a Qt child removes it from its
    // parent, so the band does not free it again.
    const std::string titre = FEditTitre->text().toStdString();
    FEditTitre.reset();
    TNvSkinBoiteDeDialogue::SetCaption(titre);
  }
  PanelTitre()->show();
}

std::string TNvMrFicheEditeur::Caption() const {
  return FEditTitre ? FEditTitre->text().toStdString() : TNvSkinBoiteDeDialogue::Caption();
}

void TNvMrFicheEditeur::SetCaption(const std::string& ACaption) {
  TNvSkinBoiteDeDialogue::SetCaption(ACaption);
  if (FEditTitre) FEditTitre->setText(QString::fromStdString(ACaption));
  AjusterTailleAuCadre();
}

void TNvMrFicheEditeur::resizeEvent(QResizeEvent* evenement) {
  TNvSkinBoiteDeDialogue::resizeEvent(evenement);
  // After the base, so that the edit is placed from the band's size as it then stands.
  PlacerEditTitre();
}

void TNvMrFicheEditeur::showEvent(QShowEvent* evenement) {
  TNvSkinBoiteDeDialogue::showEvent(evenement);
  DonnerFocusBouton(TNvBDBouton::NvBFermer);
  PanelContenu()->update();
}

void TNvMrFicheEditeur::PlacerEditTitre() {
  if (FEditTitre == nullptr) return;
  const TNvCustomPanelTitre* bande = PanelTitre();
  // The 32 pixels are 24 on the left and 8 on the right: a band 300 wide gives an edit 268 wide,
  // from 24 to 292.
  const int largeur = std::max(0, bande->width() - 32);
  FEditTitre->setMaximumWidth(largeur);
  FEditTitre->setGeometry(24, 2, largeur, std::max(0, bande->height() - 2));
}

}  // namespace kc::ui
