/*
 * Text editors whose own scroll bars stay hidden while skinned bars outside them show the
 * position. The hidden bars still hold the real position: changes of text, size or range lead to
 * MettreAJourAscenseurs, which sets the skinned bars to match, and a move of a skinned bar is
 * written back to the hidden one. Flags stop an update from running inside itself. TMemoArrondi
 * adds a horizontal bar and limits on lines and characters. TNvSkinMemoScrollBars holds the memo
 * with both bars and lays them out again when one appears or goes.
 */
#include "ui/controls/SkinMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace kc::ui {

// ---- measures and editing commands

int LignesVisiblesMemo(const QPlainTextEdit& memo) {
  // Whole lines only: a 50-pixel viewport with 16-pixel lines gives 3. A zero font height gives 1
  // instead of a division by zero.
  const int hauteur = QFontMetrics(memo.font()).height();
  return hauteur == 0 ? 1 : memo.viewport()->height() / hauteur;
}

int NombreLignesMemo(const QPlainTextEdit& memo) {
  const QTextDocument* document = memo.document();
  int lignes = 0;
  // Counts lines as displayed: a paragraph wrapped over three lines counts three, an empty one
  // counts one.
  for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next()) {
    if (bloc.layout() == nullptr || bloc.layout()->lineCount() == 0)
      document->documentLayout()->blockBoundingRect(bloc);  // lays the block out
    lignes += std::max(1, bloc.lineCount());
  }
  return lignes;
}

// QPlainTextEdit scrolls vertically by lines, not pixels, so the bar's value is already a line
// number.
int PremiereLigneVisibleMemo(const QPlainTextEdit& memo) { return memo.verticalScrollBar()->value(); }

TEtatEdition EtatEdition(const QPlainTextEdit& memo) {
  TEtatEdition etat;
  const QTextCursor curseur = memo.textCursor();
  etat.PeutAnnuler = memo.document()->isUndoAvailable();
  etat.AvecSelection = curseur.hasSelection();
  etat.LectureSeule = memo.isReadOnly();
  etat.PressePapiersTexte = PressePapiersAvecTexte();
  // characterCount() includes the final paragraph separator, hence the - 1: "abcde" counts 6 and
  // is all selected at 5. In an empty document 0 equals 0, so this is true without a selection.
  etat.ToutSelectionne = curseur.selectedText().size() == memo.document()->characterCount() - 1;
  return etat;
}

TCommandesEdition CommandesEdition(QPlainTextEdit& memo) {
  // The commands keep a bare pointer, so they must not be called once the memo is destroyed.
  QPlainTextEdit* m = &memo;
  return {[m] { m->undo(); }, [m] { m->cut(); }, [m] { m->copy(); },
          [m] { m->paste(); }, [m] { m->textCursor().removeSelectedText(); }, [m] { m->selectAll(); }};
}

// ---- TNvSkinMemo

TNvSkinMemo::TNvSkinMemo(QWidget* parent) : QPlainTextEdit(parent), TAvecArrondi(this) {
  setFrameStyle(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Leaves one pixel on each side for the outline that event() draws.
  setViewportMargins(1, 1, 1, 1);
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetRayonCourbure(2);
  arrondi.SetCoinsArrondis(Coins({akHautGauche, akBasGauche, akHautDroit, akBasDroit}));
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  arrondi.GetCouleurBordure()->SetCouleur(true, gris);
  arrondi.GetCouleurBordure()->SetCouleur(false, gris);
  arrondi.SetMAJRegion(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    viewport()->update();
    MettreAJourAscenseurs();
  });
  // The policy only hides this bar; it goes on working, and its signals report scrolling by caret,
  // wheel or code.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MettreAJourAscenseurs(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { MettreAJourAscenseurs(); });
}

TNvSkinMemo::~TNvSkinMemo() = default;

void TNvSkinMemo::SetVScrollBar(TNvbsSkinScrollBar* barre) {
  if (FVScrollBar) QObject::disconnect(FVScrollBar, nullptr, this, nullptr);
  FVScrollBar = barre;
  if (barre) {
    // The reset comes before the connection, so it does not scroll the memo to the top;
    // MettreAJourAscenseurs below fills in the real range.
    barre->setRange(0, 0);
    barre->setValue(0);
    connect(barre, &QScrollBar::valueChanged, this, [this](int position) {
      // A position set by the update itself must not be sent back to the memo as if the user had
      // moved the bar.
      if (FMiseAJour) return;
      verticalScrollBar()->setValue(position);
      viewport()->update();
    });
  }
  MettreAJourAscenseurs();
}

void TNvSkinMemo::MettreAJourVertical(bool actif, bool tjsVisible) {
  TNvbsSkinScrollBar* barre = FVScrollBar;
  if (barre == nullptr) return;
  if (isHidden() || !actif) {
    barre->hide();
    return;
  }
  const int visibles = LignesVisiblesMemo(*this);
  const int lignes = NombreLignesMemo(*this);
  const bool defile = visibles < lignes;
  if (defile) {
    // With 10 lines visible out of 25 the range is 0 to 25 and the page 11. The range is set
    // before the value, which QScrollBar would otherwise clamp to the old one.
    barre->setRange(0, lignes);
    barre->setPageStep(visibles + 1);
    barre->setValue(PremiereLigneVisibleMemo(*this));
  } else {
    barre->setRange(0, 0);
    barre->setPageStep(0);
  }
  // With tjsVisible the bar keeps its place and is only disabled when everything fits; without it,
  // it disappears.
  if (tjsVisible) {
    barre->setEnabled(defile);
    barre->show();
  } else {
    barre->setEnabled(true);
    barre->setVisible(defile);
  }
}

void TNvSkinMemo::MettreAJourAscenseurs() {
  if (FMiseAJour) return;
  FMiseAJour = true;
  MettreAJourVertical(true, false);
  FMiseAJour = false;
}

bool TNvSkinMemo::event(QEvent* evenement) {
  // The base class goes first so that the outline ends up on top. Paint events of the viewport
  // take another path, so this one concerns the widget's own surface.
  const bool resultat = QPlainTextEdit::event(evenement);
  // The outline over the one-pixel margin round the viewport.
  if (evenement->type() == QEvent::Paint) {
    QPainter peintre(this);
    TCanvas canvas(peintre);
    Arrondi().AppliquerArrondis(true, canvas, FRegion, Rect(0, 0, width(), height()), true);
  }
  return resultat;
}

void TNvSkinMemo::resizeEvent(QResizeEvent* evenement) {
  Arrondi().SetMAJRegion(true);
  QPlainTextEdit::resizeEvent(evenement);
  MettreAJourAscenseurs();
  update();
}

void TNvSkinMemo::wheelEvent(QWheelEvent* evenement) {
  QScrollBar* barre = verticalScrollBar();
  // One line per event, whatever the size of the angle. The event is accepted even at the end of
  // the text, so a parent does not start scrolling instead.
  barre->setValue(barre->value() + (evenement->angleDelta().y() > 0 ? -1 : 1));
  evenement->accept();
}

TNvSkinPopupMenu* TNvSkinMemo::ConstruireMenuContextuel() {
  // The menu is rebuilt at each request because the state of its commands is read at that moment.
  // The memo keeps ownership: the returned pointer holds until the next call.
  FMenu.reset();
  FMenu = CreerMenuEdition(this, EtatEdition(*this), CommandesEdition(*this));
  // Called on the finished menu, so the handler can still change its items before it shows.
  if (OnPopup) OnPopup(FMenu.get());
  return FMenu.get();
}

void TNvSkinMemo::contextMenuEvent(QContextMenuEvent* evenement) {
  // An assigned menu replaces the built one. Its popup() returns at once, while Popup() below
  // returns when the menu has closed.
  if (PopupMenu) {
    PopupMenu->popup(evenement->globalPos());
    return;
  }
  ConstruireMenuContextuel()->Popup(evenement->globalPos().x(), evenement->globalPos().y());
}

void TNvSkinMemo::showEvent(QShowEvent* evenement) {
  QPlainTextEdit::showEvent(evenement);
  MettreAJourAscenseurs();
}

void TNvSkinMemo::hideEvent(QHideEvent* evenement) {
  QPlainTextEdit::hideEvent(evenement);
  // The skinned bar is a widget apart and does not vanish with the memo; the update hides it when
  // the memo itself was hidden.
  MettreAJourAscenseurs();
}

// ---- TMemoArrondi

TMemoArrondi::TMemoArrondi(QWidget* parent) : TNvSkinMemo(parent) {
  // Undoes the margin and border of the base constructor: the panel around the memo has the
  // border.
  setViewportMargins(0, 0, 0, 0);
  Arrondi().SetBordure(false);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { AppliquerLimiteLignes(); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MettreAJourAscenseurs(); });
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { MettreAJourAscenseurs(); });
}

bool TMemoArrondi::BarreVerticaleVisible() const { return VScrollBar() && !VScrollBar()->isHidden(); }

void TMemoArrondi::SetHScrollBar(TNvbsSkinScrollBar* barre) {
  if (FHScrollBar) QObject::disconnect(FHScrollBar, nullptr, this, nullptr);
  FHScrollBar = barre;
  if (barre) {
    barre->setRange(0, 0);
    barre->setValue(0);
    connect(barre, &QScrollBar::valueChanged, this, [this](int position) {
      horizontalScrollBar()->setValue(position);
      viewport()->update();
    });
  }
  MettreAJourAscenseurs();
}

void TMemoArrondi::MettreAJourAscenseurs() {
  // Setting or showing a bar can set off signals that lead back here; the nested call is dropped.
  if (FMiseAJourBarres) return;
  FMiseAJourBarres = true;
  const bool vAvant = BarreVerticaleVisible(), hAvant = FHScrollBar && !FHScrollBar->isHidden();
  const bool vertical = ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth;
  const bool horizontal = ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth;
  MettreAJourVertical(vertical, ScrollBarsTjsVisible);
  if (TNvbsSkinScrollBar* barre = FHScrollBar) {
    const QScrollBar* interne = horizontalScrollBar();
    // The hidden bar's maximum is the width that does not fit, so 0 means there is nothing to
    // scroll.
    const bool defile = interne->maximum() > 0;
    if (!horizontal) {
      barre->hide();
    } else {
      if (defile) {
        barre->setRange(0, interne->maximum());
        barre->setPageStep(interne->pageStep());
        barre->setValue(interne->value());
      } else {
        barre->setRange(0, 0);
      }
      barre->setEnabled(!ScrollBarsTjsVisible || defile);
      barre->setVisible(ScrollBarsTjsVisible || defile);
    }
  }
  // Lowered before Disposer, so that updates caused by the memo's new size are not dropped.
  FMiseAJourBarres = false;
  // A bar appeared or went: the panel lays its children out again.
  const bool hApres = FHScrollBar && !FHScrollBar->isHidden();
  if (vAvant != BarreVerticaleVisible() || hAvant != hApres)
    if (auto* panneau = dynamic_cast<TNvSkinMemoScrollBars*>(parentWidget())) panneau->Disposer();
}

void TMemoArrondi::AppliquerLimiteLignes() {
  // Each removal below emits textChanged, which calls this method again; the flag stops that. A
  // limit of 0 or less means none.
  if (NombreMaxLignes <= 0 || FLimiteEnCours) return;
  FLimiteEnCours = true;
  QTextDocument* document = this->document();
  // With a limit of 3 and 5 lines, the first pass removes line number 3 (counted from 0) with its
  // break, the second the new last line with the break before it, leaving 3.
  while (document->blockCount() > NombreMaxLignes) {
    // The line just after the limit goes: the last one with the line break
    // before it (a break just typed at the end), another with its own.
    const QTextBlock suivante = document->findBlockByNumber(NombreMaxLignes);
    QTextCursor curseur(document);
    if (suivante.next().isValid()) {
      curseur.setPosition(suivante.position());
      curseur.setPosition(suivante.next().position(), QTextCursor::KeepAnchor);
    } else {
      curseur.setPosition(suivante.position() - 1);
      curseur.setPosition(suivante.position() + suivante.length() - 1, QTextCursor::KeepAnchor);
    }
    curseur.removeSelectedText();
  }
  FLimiteEnCours = false;
  MettreAJourAscenseurs();
  viewport()->update();
}

void TMemoArrondi::keyPressEvent(QKeyEvent* evenement) {
  const int limiteLignes = NombreMaxLignes;
  const int limiteCaracteres = NombreMaxCaracteresParLigne;
  if (limiteLignes <= 0 && limiteCaracteres <= 0) return TNvSkinMemo::keyPressEvent(evenement);
  QTextCursor curseur = textCursor();
  const QTextBlock ligne = curseur.block();
  const int numero = ligne.blockNumber();
  // length() counts the paragraph separator, which is not a character of the line.
  const int longueur = ligne.length() - 1;
  const int colonne = curseur.position() - ligne.position();
  const int touche = evenement->key();
  if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
    if (limiteLignes > 0 && document()->blockCount() >= limiteLignes) {
      evenement->accept();
      if (numero == limiteLignes - 1) {
        MessageErreur(std::to_string(limiteLignes) + " " + rs::NvSkinMemo_RS_LignesMaximum());
        curseur.movePosition(QTextCursor::EndOfBlock);
      } else {
        curseur.movePosition(QTextCursor::NextBlock);
      }
      setTextCursor(curseur);
      return;
    }
  } else if (touche == Qt::Key_Backspace) {
    // Backspace at the start of a line joins it to the previous one. With a limit of 10, lines of
    // 6 and 5 would make 11, so the key is swallowed. With a selection it only deletes that, and
    // passes.
    if (limiteCaracteres > 0 && colonne == 0 && !curseur.hasSelection() && numero > 0 &&
        ligne.previous().length() - 1 + longueur > limiteCaracteres) {
      evenement->accept();
      return;
    }
  } else if (touche == Qt::Key_Delete) {
    // The same check for Delete at the end of a line, which pulls up the next one.
    if (limiteCaracteres > 0 && colonne == longueur && !curseur.hasSelection() && ligne.next().isValid() &&
        (limiteLignes <= 0 || numero != limiteLignes - 1) &&
        longueur + ligne.next().length() - 1 > limiteCaracteres) {
      evenement->accept();
      MessageErreur(std::to_string(limiteCaracteres) + " " + rs::NvSkinMemo_RS_CaracteresMaximumParLigne());
      return;
    }
  } else if (limiteCaracteres > 0 && !evenement->text().isEmpty() && evenement->text().at(0).unicode() > 31 &&
             !(evenement->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && longueur >= limiteCaracteres) {
    evenement->accept();
    return;
  }
  TNvSkinMemo::keyPressEvent(evenement);
}

void TMemoArrondi::insertFromMimeData(const QMimeData* source) {
  if (InterdireEvenementColler || source == nullptr || !source->hasText()) return;
  const QString texte = source->text();
  if (texte.isEmpty()) return;
  if (NombreMaxCaracteresParLigne > 0) {
    const QTextBlock ligne = textCursor().block();
    // With a limit of 20 and 15 characters on the line, 5 may still come in. The text is measured
    // whole, line breaks included.
    const int place = NombreMaxCaracteresParLigne - (ligne.length() - 1);
    if (texte.size() > place) {
      // Refused: the text and the selection stay as they were.
      MessageErreur(rs::NvSkinMemo_RS_CollageImpossible());
      return;
    }
  }
  QTextCursor curseur = textCursor();
  // insertText replaces the selection, if there is one, and emits textChanged, which applies the
  // line limit.
  curseur.insertText(texte);
  setTextCursor(curseur);
}

// ---- TNvSkinMemoScrollBars

TNvSkinMemoScrollBars::TNvSkinMemoScrollBars(QWidget* parent) : TNvPanelArrondi(parent) {
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetCoinsArrondis(Coins({akHautGauche, akBasGauche, akHautDroit, akBasDroit}));
  arrondi.SetRayonCourbure(2);
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  arrondi.GetCouleurBordure()->SetCouleur(true, gris);
  arrondi.GetCouleurBordure()->SetCouleur(false, gris);
  FVScroll = new TNvbsSkinScrollBar(Qt::Vertical, this);
  FVScroll->setObjectName("FVScroll");
  FVScroll->SetSkinDataName("vscrollbar");
  // A click on a bar leaves the keyboard focus in the memo.
  FVScroll->setFocusPolicy(Qt::NoFocus);
  FVScroll->hide();
  FHScroll = new TNvbsSkinScrollBar(Qt::Horizontal, this);
  FHScroll->setObjectName("FHScroll");
  FHScroll->SetSkinDataName("hscrollbar");
  FHScroll->setFocusPolicy(Qt::NoFocus);
  FHScroll->hide();
  // The order matters: handing over a bar updates it and may call Disposer, which uses both bars
  // and FMemo, so all three must be set by then.
  FMemo = new TMemoArrondi(this);
  FMemo->OnPopup = TNotifyEvent(this, &TNvSkinMemoScrollBars::RelaisPopup);
  // The handler gets the panel as sender, not the memo. An edit beyond the line limit can raise it
  // several times, since each removed line changes the text again.
  QObject::connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  FMemo->SetHScrollBar(FHScroll);
  FMemo->SetVScrollBar(FVScroll);
  Disposer();
}

TNvSkinMemoScrollBars::~TNvSkinMemoScrollBars() = default;

void TNvSkinMemoScrollBars::RelaisPopup(QObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

std::string TNvSkinMemoScrollBars::Text() const { return FMemo->toPlainText().toStdString(); }
void TNvSkinMemoScrollBars::SetText(const std::string& texte) {
  // setPlainText clears the undo history and emits textChanged, so the line limit and OnChange
  // apply here too.
  FMemo->setPlainText(QString::fromStdString(texte));
}
bool TNvSkinMemoScrollBars::WordWrap() const { return FMemo->lineWrapMode() != QPlainTextEdit::NoWrap; }
void TNvSkinMemoScrollBars::SetWordWrap(bool coupure) {
  FMemo->setLineWrapMode(coupure ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Wrapping changes the number of displayed lines and the width to scroll, so both bars are
  // worked out again.
  FMemo->MettreAJourAscenseurs();
}
bool TNvSkinMemoScrollBars::ReadOnly() const { return FMemo->isReadOnly(); }
void TNvSkinMemoScrollBars::SetReadOnly(bool lectureSeule) { FMemo->setReadOnly(lectureSeule); }

void TNvSkinMemoScrollBars::SetScrollBars(TScrollStyle style) {
  FMemo->ScrollBars = style;
  AppliquerVisibiliteBarres();
}

void TNvSkinMemoScrollBars::SetScrollBarsTjsVisible(bool tjsVisible) {
  FMemo->ScrollBarsTjsVisible = tjsVisible;
  AppliquerVisibiliteBarres();
}

void TNvSkinMemoScrollBars::AppliquerVisibiliteBarres() {
  const TScrollStyle style = FMemo->ScrollBars;
  if (FMemo->ScrollBarsTjsVisible) {
    FVScroll->setVisible(style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth);
    FHScroll->setVisible(style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth);
    FVScroll->setEnabled(false);
    FHScroll->setEnabled(false);
  } else {
    FVScroll->hide();
    FHScroll->hide();
    FVScroll->setEnabled(true);
    FHScroll->setEnabled(true);
  }
  FMemo->MettreAJourAscenseurs();
  // Called whatever the update did: the memo compares visibility only from its own start, and
  // would miss a bar hidden just above.
  Disposer();
  update();
}

void TNvSkinMemoScrollBars::Disposer() {
  // isHidden() rather than isVisible(): a bar shown in a panel that is not yet on screen must
  // still get its room.
  const bool vVisible = !FVScroll->isHidden();
  const bool hVisible = !FHScroll->isHidden();
  const int largeurV = vVisible ? FVScroll->sizeHint().width() : 0;
  const int hauteurH = hVisible ? FHScroll->sizeHint().height() : 0;
  if (hVisible) FHScroll->setGeometry(1, height() - hauteurH - 1, width() - 2 - largeurV, hauteurH);
  if (vVisible) FVScroll->setGeometry(width() - largeurV - 1, 1, largeurV, height() - 2 - hauteurH);
  // One pixel stays free on each side for the border. In a 200 x 100 panel with a 16-pixel
  // vertical bar, the memo takes x 1 to 182, the bar 183 to 198. std::max covers a panel smaller
  // than its bars.
  FMemo->setGeometry(1, 1, std::max(0, width() - 2 - largeurV), std::max(0, height() - 2 - hauteurH));
}

void TNvSkinMemoScrollBars::resizeEvent(QResizeEvent* evenement) {
  TNvPanelArrondi::resizeEvent(evenement);
  // The memo must have its new size first, since the update counts the lines visible in it.
  Disposer();
  FMemo->MettreAJourAscenseurs();
}

}  // namespace kc::ui
