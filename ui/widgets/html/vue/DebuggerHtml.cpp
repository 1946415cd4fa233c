/*
 * Shows the document's nodes in a Qt tree whose items carry only a node's address and a caption of
 * blanks; the delegate reads the node back through that address and paints its texts. Selection
 * runs both ways: a choice in the tree goes through SelectionChangee to the viewer, and
 * Selectionner moves the tree with FNavigation raised so that the signal does not come back.
 * Reconstruire has to run again once the document has rebuilt its nodes, since the items do not
 * own them.
 */
#include "ui/widgets/html/vue/DebuggerHtml.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include "app/langue/ChainesRessources.h"
#include "ui/controls/TexteDessin.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/VisionneuseHtml.h"

namespace kc::ui {

namespace debugger_html {

constexpr int kRoleNoeud = Qt::UserRole + 1;

// Paints an item's tag in bold red, then its debug line in black 10 pixels
// after it, instead of the item's own text.
class TDelegueNoeud : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem sansTexte = option;
    initStyleOption(&sansTexte, index);
    sansTexte.text.clear();
    QStyledItemDelegate::paint(peintre, sansTexte, index);
    const auto* noeud = static_cast<const THtmlContent*>(index.data(kRoleNoeud).value<const void*>());
    // The root item carries no node, so it gets the base painting alone.
    if (noeud == nullptr) return;
    QFont police = option.font;
    police.setBold(true);
    const QString balise = QString::fromStdString(noeud->TypeToString());
    peintre->save();
    peintre->setFont(police);
    peintre->setPen(QColor(255, 0, 0));
    const QRect r = option.rect;
    // drawText takes a baseline here, hence the ascent added to the 2-pixel top margin.
    peintre->drawText(QPoint(r.left(), r.top() + 2 + QFontMetrics(police).ascent()), balise);
    const int x = r.left() + QFontMetrics(police).horizontalAdvance(balise) + 10;
    police.setBold(false);
    peintre->setFont(police);
    peintre->setPen(Qt::black);
    peintre->drawText(QPoint(x, r.top() + 2 + QFontMetrics(police).ascent()), QString::fromStdString(noeud->DebugLine(false)));
    peintre->restore();
  }
};

}  // namespace debugger_html

using namespace debugger_html;

TFHtmlDebugger::TFHtmlDebugger(TNvHTMLViewer& viewer) : QWidget(nullptr, Qt::Window), FViewer(viewer) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FArbre = new QTreeWidget(this);
  FArbre->setHeaderHidden(true);
  // A fixed-pitch font, in which a caption of blanks is about as wide as the debug line it stands
  // for.
  FArbre->setFont(VersQFont(TFont{"Courier", 8}));
  FArbre->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view does not take ownership of a delegate; the parent given here frees it.
  auto* delegue = new TDelegueNoeud(FArbre);
  FArbre->setItemDelegate(delegue);
  disposition->addWidget(FArbre);
  FMenu = new QMenu(this);
  QObject::connect(FMenu->addAction(QString::fromStdString(rs::FHtmlDebugger_RS_ToutDeployer())), &QAction::triggered,
                   FArbre, &QTreeWidget::expandAll);
  QObject::connect(FMenu->addAction(QString::fromStdString(rs::FHtmlDebugger_RS_ToutReplier())), &QAction::triggered,
                   FArbre, &QTreeWidget::collapseAll);
  FArbre->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point comes in viewport coordinates, the menu wants screen ones.
  QObject::connect(FArbre, &QWidget::customContextMenuRequested, FMenu,
                   [this](const QPoint& p) { FMenu->popup(FArbre->viewport()->mapToGlobal(p)); });
  QObject::connect(FArbre, &QTreeWidget::currentItemChanged, this, [this] { SelectionChangee(); });
}

TFHtmlDebugger::~TFHtmlDebugger() = default;

THtmlContent* TFHtmlDebugger::Noeud(const QTreeWidgetItem* item) {
  return item ? static_cast<THtmlContent*>(const_cast<void*>(item->data(0, kRoleNoeud).value<const void*>())) : nullptr;
}

void TFHtmlDebugger::Reconstruire() {
  FArbre->clear();
  auto* racine = new QTreeWidgetItem(FArbre, QStringList(QStringLiteral("    ")));
  const std::function<void(QTreeWidgetItem*, const THtmlContent&)> ajouter = [&](QTreeWidgetItem* parent,
                                                                                 const THtmlContent& noeud) {
    for (const auto& enfant : noeud.ChildNodes()) {
      // The caption only gives the item its width; the delegate paints it.
      auto* item = new QTreeWidgetItem(parent, QStringList(QString(static_cast<int>(enfant->DebugLine(true).size()), ' ')));
      // Stored as const void*, and read back as that same type in Noeud and in the delegate.
      item->setData(0, kRoleNoeud, QVariant::fromValue(static_cast<const void*>(enfant.get())));
      ajouter(item, *enfant);
    }
  };
  ajouter(racine, FViewer.Document());
}

void TFHtmlDebugger::Selectionner(const THtmlContent* noeud) {
  for (QTreeWidgetItemIterator it(FArbre); *it; ++it) {
    // The root item gives nullptr too, so a null noeud selects the root; an unknown node leaves
    // the selection as it is.
    if (Noeud(*it) != noeud) continue;
    // setCurrentItem emits currentItemChanged before it returns, so the flag has to stand around
    // the call.
    FNavigation = true;
    FArbre->setCurrentItem(*it);
    FArbre->scrollToItem(*it);
    FNavigation = false;
    return;
  }
}

void TFHtmlDebugger::SelectionChangee() {
  if (FNavigation) return;
  THtmlContent* noeud = Noeud(FArbre->currentItem());
  if (noeud == nullptr) return;
  FViewer.MontrerNoeud(noeud);
  // Lets the events pending after the scroll, repaints among them, run before the outline is
  // drawn.
  QCoreApplication::processEvents();
  FViewer.EncadrerNoeud(noeud);
}

}  // namespace kc::ui
