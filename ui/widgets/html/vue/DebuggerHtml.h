#pragma once
// TFHtmlDebugger: the developer window of an HTML viewer, the document's
// node tree with each node's tag (bold red) and debug line (black).
// Selecting a node scrolls the viewer to it and outlines it there; the
// viewer selects the node under the mouse while "Navigation automatique"
// is checked. Its popup expands or collapses the whole tree.

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

namespace kc::ui {

class THtmlContent;
class TNvHTMLViewer;

class TFHtmlDebugger : public QWidget {
 public:
  explicit TFHtmlDebugger(TNvHTMLViewer& viewer);
  ~TFHtmlDebugger() override;

  // The tree rebuilt from the viewer's document: a root for the document,
  // then every node depth first.
  void Reconstruire();
  // Selects and shows the node's item without moving the viewer.
  void Selectionner(const THtmlContent* noeud);

  QTreeWidget& Arbre() const { return *FArbre; }
  QMenu& Menu() const { return *FMenu; }
  // The node an item stands for (nullptr for the document's root).
  static THtmlContent* Noeud(const QTreeWidgetItem* item);

 private:
  void SelectionChangee();

  TNvHTMLViewer& FViewer;
  QTreeWidget* FArbre;
  QMenu* FMenu;
  bool FNavigation = false;  // selecting from the viewer: no reaction
};

}  // namespace kc::ui
