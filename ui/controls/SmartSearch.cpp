/*
 * A line edit that searches its entries as the user types and lists the matches in a popup below
 * or above it. A text change posts TraiterRecherche, which lets the owner react and then has the
 * popup filter FBase into FResultats and fill the list. List rows index FResultats, so both must
 * be refilled together; Choisir relies on this to turn the current row into the chosen item. The
 * popup's event filter sends clicks and Enter to Choisir, and keyPressEvent moves the focus into
 * the list on Down. While the popup is shown, a timer keeps it beside the edit.
 */
#include "ui/controls/SmartSearch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/DessinCanevas.h"
#include "ui/controls/Graphique.h"

namespace kc::ui {

namespace smart_search {

// Changes a to z only and keeps the length, so an index in the result is valid in the source text;
// an accented letter still has to match in its own case.
QString MajusculesAscii(const QString& texte) {
  QString resultat = texte;
  for (QChar& c : resultat)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  return resultat;
}

QStringList Mots(const QString& texteMaj) { return texteMaj.split(u' ', Qt::SkipEmptyParts); }

// The words may appear in any order and inside longer words: "Cdrom Abc" matches AB and CD. They
// must already be upper case, since only the entry is converted here. An empty list matches
// everything.
bool Correspond(const QString& entree, const QStringList& mots) {
  const QString maj = MajusculesAscii(entree);
  return std::all_of(mots.begin(), mots.end(), [&maj](const QString& mot) { return maj.contains(mot); });
}

std::vector<bool> Couverture(const QString& entree, const QStringList& mots) {
  const QString maj = MajusculesAscii(entree);
  std::vector<bool> couvert(static_cast<size_t>(maj.size()), false);
  for (const QString& mot : mots) {
    // Restarting at p + 1 also finds overlapping matches: ANA in BANANA is found at 1 and 3, which
    // marks characters 1 to 5.
    for (qsizetype p = maj.indexOf(mot); p >= 0; p = maj.indexOf(mot, p + 1))
      for (qsizetype k = p; k < p + mot.size(); ++k) couvert[static_cast<size_t>(k)] = true;
  }
  return couvert;
}

// The height is capped by the larger of the spaces above and below, so the chosen side has room
// for it. With y 700, hauteur 20, a monitor from 0 to 768 and 200 wanted, bas is 719; 919 passes
// the bottom, so the list spans 500 to 700.
TRect PlacementResultats(int x, int y, int largeur, int hauteur, const TRect& moniteur, int hauteurVoulue) {
  const int bas = y + hauteur - 1;
  const int h = std::min(std::max(y - moniteur.Top, moniteur.Bottom - bas), hauteurVoulue);
  int haut = bas;
  if (haut + h > moniteur.Bottom) haut = y - h;
  int gauche = x - 1;
  if (gauche + largeur > moniteur.Right) gauche = moniteur.Right - largeur;
  return Rect(gauche, haut, gauche + largeur, haut + h);
}

// The rows: the selected one in the highlight colours, the others white
// with the matches on the highlight colour.
class TDessinResultats : public QStyledItemDelegate {
 public:
  TDessinResultats(TNvSkinListBoxForm* fenetre, TNvbsSkinSmartSearch* edit)
      : QStyledItemDelegate(fenetre), FFenetre(fenetre), FEdit(edit) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool choisi = option.state.testFlag(QStyle::State_Selected);
    const QPalette& pal = QApplication::palette();
    p->save();
    p->fillRect(option.rect, choisi ? pal.color(QPalette::Highlight) : QColor(Qt::white));
    const QString texte = index.data().toString();
    p->setFont(option.font);
    const QFontMetrics mesure(option.font);
    int x = option.rect.left() + 2;
    const int y = option.rect.top() + (option.rect.height() - mesure.height()) / 2;
    if (FEdit->OnDropDownDrawItem) {
      TCanvas canevas(*p);
      const QRect& r = option.rect;
      // QRect's right and bottom are inclusive while TRect's are exclusive, hence the + 1.
      TRect rectTexte = Rect(x, r.top(), r.right() + 1, r.bottom() + 1);
      const TGraphic* image = nullptr;
      bool parDefaut = true;
      const size_t i = static_cast<size_t>(index.row());
      void* objet = i < FFenetre->Resultats().size() ? FFenetre->Resultats()[i].FObject : nullptr;
      FEdit->OnDropDownDrawItem(FEdit, canevas, index.row(), texte.toStdString(), objet, rectTexte, choisi, image,
                                parDefaut);
      // The handler has drawn the row itself; the painter must still be restored, or its state
      // would carry over to the next row.
      if (!parDefaut) {
        p->restore();
        return;
      }
      // The handler may have moved the left edge to make room for its own drawing; the image and
      // the text start from there.
      x = rectTexte.Left;
      if (image != nullptr) {
        TRect utilise;
        DessinerImageAjustee(canevas, Rect(x, r.top(), x + r.height(), r.bottom() + 1), image, utilise, 2, 2);
        x += r.height() + 2;
      }
    }
    if (!choisi) {
      // One flag per character of texte. The backgrounds go down before the text, using the same
      // per-character advances as the drawing loop below, so both stay aligned.
      const std::vector<bool> couvert = Couverture(texte, FFenetre->MotsRecherche());
      int xc = x;
      for (qsizetype i = 0; i < texte.size(); ++i) {
        const int l = mesure.horizontalAdvance(texte[i]);
        if (couvert[static_cast<size_t>(i)]) p->fillRect(QRect(xc, y, l, mesure.height()), pal.color(QPalette::Highlight));
        xc += l;
      }
    }
    p->setPen(choisi ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
    for (const QChar c : texte) {
      p->drawText(QPoint(x, y + mesure.ascent()), QString(c));
      x += mesure.horizontalAdvance(c);
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FFenetre->DefaultItemHeight};
  }

 private:
  TNvSkinListBoxForm* FFenetre;
  TNvbsSkinSmartSearch* FEdit;
};

}  // namespace smart_search

using namespace smart_search;

TNvSkinListBoxForm::TNvSkinListBoxForm(TNvbsSkinSmartSearch* edit)
    : QWidget(edit, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FEdit(edit) {
  // Lets the popup appear while the user goes on typing in the edit.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  FListe = new TNvbsSkinListBox(this);
  FListe->setSelectionMode(QAbstractItemView::SingleSelection);
  FListe->setItemDelegate(new TDessinResultats(this, edit));
  FListe->setUniformItemSizes(true);
  // Key presses arrive at the list and mouse presses at its viewport, so both need the filter.
  FListe->installEventFilter(this);
  FListe->viewport()->installEventFilter(this);
  FStatut = new TNvbsSkinEdit(this);
  QFont police = FStatut->font();
  police.setBold(true);
  police.setItalic(true);
  FStatut->setFont(police);
  FStatut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FStatut->setEnabled(false);
  disposition->addWidget(FListe);
  disposition->addWidget(FStatut);
  FMinuterie = new QTimer(this);
  FMinuterie->setInterval(50);
  connect(FMinuterie, &QTimer::timeout, this, [this] { Surveiller(); });
}

TNvSkinListBoxForm::~TNvSkinListBoxForm() { FMinuterie->stop(); }

void TNvSkinListBoxForm::Rechercher(const QString& texteMaj) {
  auto remplir = [this](const std::vector<TStringItem>& elements) {
    // Row i of the list is FResultats[i] from here on; the delegate, Selectionner and Choisir
    // depend on it.
    FResultats = elements;
    FListe->clear();
    for (const TStringItem& e : FResultats) FListe->addItem(QString::fromStdString(e.FString));
  };
  if (!FEdit->ResolvePosition) {
    // Without words the delegate highlights nothing, and the whole base is listed.
    FMots.clear();
    remplir(FBase);
    Montrer();
  } else if (texteMaj.trimmed().size() <= 1) {
    FTextePrecedent.clear();
    Cacher();
    return;
  } else {
    FTexte = texteMaj;
    FMots = Mots(texteMaj);
    std::vector<TStringItem> trouves;
    for (const TStringItem& e : FBase)
      if (Correspond(QString::fromStdString(e.FString), FMots)) trouves.push_back(e);
    remplir(trouves);
    if (FResultats.empty())
      Cacher();
    else
      Montrer();
    FTextePrecedent = FTexte;
  }
  const int n = static_cast<int>(FResultats.size());
  std::string statut = n == 1   ? rs::SmartSearch_RS_UnResultat()
                       : n == 0 ? rs::SmartSearch_RS_AucunResultat()
                                : Format(rs::SmartSearch_RS_NbResultats(), {n});
  statut += ' ';
  // Runs before the text is displayed, so the handler can act on the count first.
  if (FEdit->OnStatusBarInfo) FEdit->OnStatusBarInfo(FEdit, n, statut);
  FStatut->setText(QString::fromStdString(statut));
}

void TNvSkinListBoxForm::Montrer() {
  Placer();
  if (!isVisible()) show();
  FMinuterie->start();
}

void TNvSkinListBoxForm::Cacher() {
  FMinuterie->stop();
  hide();
}

void TNvSkinListBoxForm::Placer() {
  const QPoint origine = FEdit->mapToGlobal(QPoint(0, 0));
  QScreen* ecran = FEdit->screen();
  const QRect m = ecran != nullptr ? ecran->geometry() : QRect(0, 0, 1024, 768);
  // Room for the rows, the status line and 4 pixels more: 4 rows of 16 with a 22-pixel status line
  // give 90.
  const int voulue = FEdit->DropDownItemHeight() * FEdit->DropDownCount() + FStatut->height() + 4;
  const TRect r = PlacementResultats(origine.x(), origine.y(), FEdit->width(), FEdit->height(),
                                     Rect(m.left(), m.top(), m.right() + 1, m.bottom() + 1), voulue);
  const QRect voulu(r.Left, r.Top, r.Width(), r.Height());
  // The timer calls this every 50 ms, so an unchanged geometry is left alone.
  if (voulu != geometry()) setGeometry(voulu);
}

void TNvSkinListBoxForm::Surveiller() {
  // The popup stays open while either it is active or the edit has the focus; losing both closes
  // it.
  if (!isActiveWindow() && !FEdit->hasFocus()) {
    Cacher();
    return;
  }
  Placer();
}

void TNvSkinListBoxForm::Selectionner(int index) {
  QMetaObject::invokeMethod(
      this,
      [this, index] {
        // Checked when the queued call runs, because the list may have been refilled since it was
        // posted.
        if (index < 0 || index >= FListe->count()) return;
        FListe->setCurrentRow(index);
        if (FEdit->OnDropDownChange) {
          Placer();
          const TStringItem& e = FResultats[static_cast<size_t>(index)];
          FEdit->OnDropDownChange(FEdit, e.FString, e.FObject, nullptr);
        }
      },
      Qt::QueuedConnection);
}

bool TNvSkinListBoxForm::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListe->viewport() && evenement->type() == QEvent::MouseButtonPress) {
    auto* souris = static_cast<QMouseEvent*>(evenement);
    QListWidgetItem* element = FListe->itemAt(souris->position().toPoint());
    if (element != nullptr) {
      // Choisir reads the current row, so it must be set first. Returning true keeps the list from
      // handling the press as well.
      FListe->setCurrentItem(element);
      FEdit->Choisir();
      return true;
    }
  }
  if (objet == FListe && evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int ligne = FListe->currentRow();
    switch (touche->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        FEdit->Choisir();
        return true;
      case Qt::Key_Escape:
        FEdit->activateWindow();
        FEdit->setFocus();
        FEdit->setCursorPosition(static_cast<int>(FEdit->text().size()));
        Cacher();
        return true;
      case Qt::Key_Up:
        // Row 0, or -1 when nothing is current: Up leaves the list and returns to the edit.
        if (ligne <= 0) {
          FEdit->activateWindow();
          FEdit->setFocus();
          Cacher();
        } else {
          Selectionner(ligne - 1);
        }
        return true;
      case Qt::Key_Down:
        // On the last row nothing moves, but the key is still consumed.
        if (ligne < FListe->count() - 1) Selectionner(ligne + 1);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

TNvbsSkinSmartSearch::TNvbsSkinSmartSearch(QWidget* parent) : TNvbsSkinEdit(parent) {
  // Must exist before the two setters below, which write into it. The row count is a whole
  // division: a height of 130 with rows of 16 gives 8.
  FFenetre = new TNvSkinListBoxForm(this);
  SetDropDownItemHeight(FFenetre->DefaultItemHeight);
  SetDropDownCount(FFenetre->DefaultHeight / FFenetre->DefaultItemHeight);
  connect(this, &QLineEdit::textChanged, this, [this] {
    // Several changes before the event loop runs lead to one search, which reads the latest text.
    if (FEcritureProgramme || FRecherchePostee) return;
    FRecherchePostee = true;
    QMetaObject::invokeMethod(this, [this] { TraiterRecherche(); }, Qt::QueuedConnection);
  });
}

// The popup is a child widget, deleted later by the base destructors, so it can still be reached
// here to stop its timer.
TNvbsSkinSmartSearch::~TNvbsSkinSmartSearch() { FFenetre->Cacher(); }

void TNvbsSkinSmartSearch::SetDropDownItemHeight(int valeur) {
  FDropDownItemHeight = std::max(16, valeur);
  // The delegate's sizeHint reads this copy for the row height.
  FFenetre->DefaultItemHeight = FDropDownItemHeight;
}

void TNvbsSkinSmartSearch::SetDropDownCount(int valeur) {
  FDropDownCount = std::max(4, valeur);
  FFenetre->DefaultHeight = FDropDownCount * FFenetre->DefaultItemHeight;
}

void TNvbsSkinSmartSearch::EcrireTexte(const QString& texte) {
  // setText emits textChanged before it returns, so the flag is still set when the handler checks
  // it. Without it, choosing a result would start a new search.
  FEcritureProgramme = true;
  setText(texte);
  FEcritureProgramme = false;
}

void TNvbsSkinSmartSearch::TraiterRecherche() {
  // Cleared first, so a text change made by the handlers below can post another search.
  FRecherchePostee = false;
  const int curseur = cursorPosition();
  if (OnUpdateValueNeeded) OnUpdateValueNeeded(this, text().toStdString());
  FFenetre->Rechercher(MajusculesAscii(text()));
  if (isEnabled() && isVisible()) setFocus();
  // Puts the cursor back where the user was typing, whatever the handler or the focus change did
  // to it.
  setCursorPosition(curseur);
}

void TNvbsSkinSmartSearch::Choisir() {
  if (isEnabled() && isVisible()) {
    activateWindow();
    setFocus();
  }
  const int ligne = FFenetre->Liste()->currentRow();
  if (ligne >= 0 && ligne < static_cast<int>(FFenetre->Resultats().size())) {
    FChoisi = FFenetre->Resultats()[static_cast<size_t>(ligne)];
    EcrireTexte(QString::fromStdString(FChoisi.FString));
  } else {
    // With no valid row the choice is emptied and the text kept; OnItemSelected fires all the
    // same.
    FChoisi = {};
  }
  setCursorPosition(static_cast<int>(text().size()));
  if (OnItemSelected) OnItemSelected(this);
  FFenetre->Cacher();
}

void TNvbsSkinSmartSearch::keyPressEvent(QKeyEvent* evenement) {
  TNvSkinListBoxForm& f = *FFenetre;
  // The row whose text equals the edit's, ignoring case, or -1; passing -1 to setCurrentRow clears
  // the current row.
  auto egal = [&f, this] {
    for (int i = 0; i < f.Liste()->count(); ++i)
      if (f.Liste()->item(i)->text().compare(text(), Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      f.Cacher();
      f.Liste()->setCurrentRow(egal());
      evenement->ignore();  // the form may take Enter as its own
      return;
    case Qt::Key_Escape:
      f.Cacher();
      evenement->ignore();
      return;
    case Qt::Key_Down:
      if (f.Liste()->count() > 0) {
        // Queued, so the focus moves only after this key press is finished. The list opens on the
        // row equal to the text, or else on the first.
        QMetaObject::invokeMethod(
            &f,
            [&f, egal] {
              if (!f.isVisible()) f.Montrer();
              const int i = egal();
              f.Liste()->setCurrentRow(i >= 0 ? i : 0);
              f.activateWindow();
              f.Liste()->setFocus();
            },
            Qt::QueuedConnection);
      }
      evenement->accept();
      return;
    default:
      TNvbsSkinEdit::keyPressEvent(evenement);
  }
}

}  // namespace kc::ui
