#pragma once
// The smart search: a type-ahead edit (TNvbsSkinSmartSearch) under which a
// frameless result window (TNvSkinListBoxForm) lists, as the person types,
// the entries of a list that hold every typed word, the matches
// highlighted, with a count of results.
//  - Typing (not the program's own writes) queues a search: the caret is
//    kept, OnUpdateValueNeeded may refill the entries, the text upper-cased
//    for the ASCII letters a to z only is searched.
//  - A text of at most one character (blanks and control characters aside)
//    hides the window; otherwise the entries holding each word anywhere, in
//    any order, are listed in the entries' order; the window shows (placed
//    under the edit, above it near the monitor's bottom) when some are
//    found. Status: "1 résultat ", "%d résultats ", "Aucun résultat ",
//    which OnStatusBarInfo may change.
//  - While shown, a 50 ms timer hides the window when neither it is active
//    nor the edit has the focus, and places it again otherwise.
//  - Keys in the edit: Enter hides and selects the entry equal to the text
//    (ignoring case); Escape hides; Down, with entries, shows the window on
//    the entry equal to the text or the first and gives it the focus. In
//    the list: Enter chooses; Escape and Up on the first entry give the
//    focus back to the edit and hide; Up and Down move. A press on an
//    entry chooses it. Choosing writes the entry into the edit (no search),
//    the caret at the end, records it, fires OnItemSelected and hides.

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/Evenements.h"

class QTimer;

namespace kc::ui {

class TCanvas;
class TGraphic;
class TNvbsSkinListBox;
class TNvbsSkinSmartSearch;

// Drawing an entry of the result list, given to the owner first: it may
// change the text's rectangle, give a picture (drawn in a square of the
// row's height at the text's start, the text moved right by that height
// + 2; the picture must outlive the call) or draw the row itself
// (ADefaultDrawing false).
using TDropDownDrawItemEvent =
    std::function<void(TNvbsSkinSmartSearch* ASender, TCanvas& ACnvs, int AItemIndex, const std::string& AItemString,
                       void* AItemObject, TRect& ATxtRect, bool ASelectionne, const TGraphic*& AItemGraphic,
                       bool& ADefaultDrawing)>;

// An entry: its text and the caller's object.
struct TStringItem {
  std::string FString;
  void* FObject = nullptr;
  bool operator==(const TStringItem&) const = default;
};

namespace smart_search {

// The ASCII letters a to z upper-cased; every other character unchanged.
QString MajusculesAscii(const QString& texte);
// The words of a search text (split at blanks, empty ones dropped).
QStringList Mots(const QString& texteMaj);
// Whether the entry, upper-cased for the ASCII letters, holds every word.
bool Correspond(const QString& entree, const QStringList& mots);
// The character positions of the entry covered by an occurrence of a word
// (every occurrence of each, each search one character after the previous
// occurrence's start).
std::vector<bool> Couverture(const QString& entree, const QStringList& mots);
// The result window's rectangle (screen coordinates) for an edit whose
// client origin is at (x, y), of that width and height, on that monitor.
TRect PlacementResultats(int x, int y, int largeur, int hauteur, const TRect& moniteur, int hauteurVoulue);

}  // namespace smart_search

// The result window: a list and, at the bottom, the status line. A
// frameless, topmost tool window shown without activation.
class TNvSkinListBoxForm : public QWidget {
  Q_OBJECT

 public:
  explicit TNvSkinListBoxForm(TNvbsSkinSmartSearch* edit);
  ~TNvSkinListBoxForm() override;

  std::vector<TStringItem>& Base() { return FBase; }
  TNvbsSkinListBox* Liste() const { return FListe; }
  TNvbsSkinEdit* Statut() const { return FStatut; }
  // The entries listed.
  const std::vector<TStringItem>& Resultats() const { return FResultats; }
  const QStringList& MotsRecherche() const { return FMots; }

  void Rechercher(const QString& texteMaj);
  void Montrer();
  void Cacher();
  // Places the window against its edit (shown, not activated).
  void Placer();
  // One tick of the watch timer.
  void Surveiller();
  QTimer* Minuterie() const { return FMinuterie; }
  int DefaultItemHeight = 13;
  int DefaultHeight = 13 * 8;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Selectionner(int index);
  TNvbsSkinSmartSearch* FEdit;
  TNvbsSkinListBox* FListe;
  TNvbsSkinEdit* FStatut;
  QTimer* FMinuterie;
  std::vector<TStringItem> FBase;
  std::vector<TStringItem> FResultats;
  QString FTexte, FTextePrecedent;
  QStringList FMots;
};

class TNvbsSkinSmartSearch : public TNvbsSkinEdit {
  Q_OBJECT

 public:
  explicit TNvbsSkinSmartSearch(QWidget* parent = nullptr);
  ~TNvbsSkinSmartSearch() override;

  // The entries to search, filled by the caller.
  std::vector<TStringItem>& Elements() { return FFenetre->Base(); }
  TNvSkinListBoxForm* Fenetre() const { return FFenetre; }
  const TStringItem& ElementChoisi() const { return FChoisi; }

  int DropDownItemHeight() const { return FDropDownItemHeight; }
  // At least 16.
  void SetDropDownItemHeight(int valeur);
  int DropDownCount() const { return FDropDownCount; }
  // At least 4.
  void SetDropDownCount(int valeur);
  bool ResolvePosition = true;

  // The text written by the program: no search.
  void EcrireTexte(const QString& texte);
  // The search queued by typing, run now.
  void TraiterRecherche();
  // Chooses the result list's selected entry.
  void Choisir();

  std::function<void(TNvbsSkinSmartSearch*, const std::string&)> OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  std::function<void(TNvbsSkinSmartSearch*, const std::string&, void*, QObject*)> OnDropDownChange;
  std::function<void(TNvbsSkinSmartSearch*, int, std::string&)> OnStatusBarInfo;
  TDropDownDrawItemEvent OnDropDownDrawItem;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  friend class TNvSkinListBoxForm;
  TNvSkinListBoxForm* FFenetre;
  TStringItem FChoisi;
  bool FEcritureProgramme = false;
  bool FRecherchePostee = false;
  int FDropDownItemHeight = 16;
  int FDropDownCount = 4;
};

}  // namespace kc::ui
