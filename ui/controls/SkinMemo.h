#pragma once
// The skinned memos, plain-text editors without a frame or scroll bars of
// their own; line counts and the first visible line are the visual lines of
// the document (a wrapped paragraph counts as its lines).
//  - TNvSkinMemo: a one-pixel grey rounded outline, an external skinned
//    scroll bar bound to it (range 0 to the line count, page the visible
//    lines + 1, hidden when every line shows), the wheel scrolling one line
//    per notch, and the editing context menu (MenuEdition.h) unless the
//    memo has a PopupMenu of its own.
//  - TMemoArrondi: the memo of TNvSkinMemoScrollBars: no outline of its own,
//    two bars, a limit on lines and on characters per line, pasting that can
//    be forbidden and that never inserts more than a line's room (a refused
//    paste leaves the text and the selection as they were).
//  - TNvSkinMemoScrollBars: a rounded panel holding a TMemoArrondi and its
//    two bars, laid out inside a one-pixel frame; with ScrollBarsTjsVisible
//    the chosen bars stay visible, disabled when there is nothing to scroll.
// Main thread only.

#include <QPlainTextEdit>

#include <memory>
#include <string>

#include "ui/controls/Arrondi.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/MenuEdition.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/StyleDefilement.h"

class QMenu;

namespace kc::ui {

class TNvbsSkinScrollBar;
class TNvSkinPopupMenu;


// The lines a memo shows: its viewport's height divided by its font's line
// height (1 when that is 0).
int LignesVisiblesMemo(const QPlainTextEdit& memo);
// The memo's visual lines, and the first one shown.
int NombreLignesMemo(const QPlainTextEdit& memo);
int PremiereLigneVisibleMemo(const QPlainTextEdit& memo);
TEtatEdition EtatEdition(const QPlainTextEdit& memo);
TCommandesEdition CommandesEdition(QPlainTextEdit& memo);

class TNvSkinMemo : public QPlainTextEdit, public TAvecArrondi {
 public:
  explicit TNvSkinMemo(QWidget* parent = nullptr);
  ~TNvSkinMemo() override;

  // The bound bar (not owned; null: none). Binding resets its range and
  // position and makes it scroll the memo.
  TNvbsSkinScrollBar* VScrollBar() const { return FVScrollBar; }
  void SetVScrollBar(TNvbsSkinScrollBar* barre);
  // Brings the bound bars up to date with the text and the view.
  virtual void MettreAJourAscenseurs();

  // A menu of the memo's own (not owned); the built menu is used without one.
  QMenu* PopupMenu = nullptr;
  // After the editing menu is built, with the menu as Sender.
  TNotifyEvent OnPopup;
  // Builds the editing menu (the previous one freed) and fires OnPopup.
  TNvSkinPopupMenu* ConstruireMenuContextuel();
  TNvSkinPopupMenu* MenuContextuel() const { return FMenu.get(); }

 protected:
  bool event(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  // Sets the vertical bar from the memo (shown or enabled when the lines do
  // not all show); tjsVisible keeps it visible, disabled otherwise.
  void MettreAJourVertical(bool actif, bool tjsVisible);

 private:
  TNvbsSkinScrollBar* FVScrollBar = nullptr;
  std::unique_ptr<TNvSkinPopupMenu> FMenu;
  TRegionArrondi FRegion;
  bool FMiseAJour = false;
};

class TMemoArrondi : public TNvSkinMemo {
 public:
  explicit TMemoArrondi(QWidget* parent = nullptr);

  TNvbsSkinScrollBar* HScrollBar() const { return FHScrollBar; }
  void SetHScrollBar(TNvbsSkinScrollBar* barre);
  void MettreAJourAscenseurs() override;

  int NombreMaxLignes = 0;              // 0: no limit
  int NombreMaxCaracteresParLigne = 0;  // 0: no limit
  bool InterdireEvenementColler = false;
  TScrollStyle ScrollBars = TScrollStyle::ssNone;
  bool ScrollBarsTjsVisible = false;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Drops the lines past NombreMaxLignes.
  void AppliquerLimiteLignes();

  bool BarreVerticaleVisible() const;

  TNvbsSkinScrollBar* FHScrollBar = nullptr;
  bool FLimiteEnCours = false;
  bool FMiseAJourBarres = false;
};

class TNvSkinMemoScrollBars : public TNvPanelArrondi {
 public:
  explicit TNvSkinMemoScrollBars(QWidget* parent = nullptr);
  ~TNvSkinMemoScrollBars() override;

  TMemoArrondi& Memo() const { return *FMemo; }
  TNvbsSkinScrollBar& VScroll() const { return *FVScroll; }
  TNvbsSkinScrollBar& HScroll() const { return *FHScroll; }

  std::string Text() const;
  void SetText(const std::string& texte);
  int NombreMaxLignes() const { return FMemo->NombreMaxLignes; }
  void SetNombreMaxLignes(int nombre) { FMemo->NombreMaxLignes = nombre; }
  int NombreMaxCaracteresParLigne() const { return FMemo->NombreMaxCaracteresParLigne; }
  void SetNombreMaxCaracteresParLigne(int nombre) { FMemo->NombreMaxCaracteresParLigne = nombre; }
  bool InterdireEvenementColler() const { return FMemo->InterdireEvenementColler; }
  void SetInterdireEvenementColler(bool interdire) { FMemo->InterdireEvenementColler = interdire; }
  bool WordWrap() const;
  void SetWordWrap(bool coupure);
  bool ReadOnly() const;
  void SetReadOnly(bool lectureSeule);
  TScrollStyle ScrollBars() const { return FMemo->ScrollBars; }
  void SetScrollBars(TScrollStyle style);
  bool ScrollBarsTjsVisible() const { return FMemo->ScrollBarsTjsVisible; }
  void SetScrollBarsTjsVisible(bool tjsVisible);

  // The memo's change, with the panel as Sender.
  TNotifyEvent OnChange;
  // After the editing menu is built, with the menu as Sender.
  TNotifyEvent OnPopup;

  // Places the bars along the right and bottom edges and the memo in the
  // rest, inside the one-pixel frame.
  void Disposer();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void AppliquerVisibiliteBarres();
  void RelaisPopup(QObject* Sender);

  TNvbsSkinScrollBar* FVScroll;
  TNvbsSkinScrollBar* FHScroll;
  TMemoArrondi* FMemo;
};

}  // namespace kc::ui
