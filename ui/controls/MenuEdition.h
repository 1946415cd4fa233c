#pragma once
// The editing context menu of the program's edits and memos, built by one
// routine from what the control can do now: "Annuler", a separator,
// "Couper", "Copier", "Coller", "Supprimer", a separator, "Sélectionner
// tout", each running the control's own command.
//  - Annuler: when the control can undo;
//  - Couper and Supprimer: a selection in a control that is not read-only;
//  - Copier: a selection;
//  - Coller: text on the clipboard and a control that is not read-only;
//  - Sélectionner tout: unless the whole text is selected already.

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace kc::ui {

class TNvSkinPopupMenu;

struct TEtatEdition {
  bool PeutAnnuler = false;
  bool AvecSelection = false;
  bool LectureSeule = false;
  bool PressePapiersTexte = false;
  bool ToutSelectionne = false;
};

struct TCommandesEdition {
  std::function<void()> Annuler, Couper, Copier, Coller, Supprimer, SelectionnerTout;
};

// The menu, a Qt child of AOwner, its items enabled from AEtat; it pops up
// on AOwner's skin. The caller keeps it (freeing it before AOwner).
std::unique_ptr<TNvSkinPopupMenu> CreerMenuEdition(QWidget* AOwner, const TEtatEdition& AEtat, const TCommandesEdition& ACommandes);
// Whether the clipboard holds text.
bool PressePapiersAvecTexte();
// A one-line edit's state (the whole text is selected when the selection, or
// the caret, starts at 0 and is as long as the text) and commands.
TEtatEdition EtatEdition(const QLineEdit& AEdit);
TCommandesEdition CommandesEdition(QLineEdit& AEdit);

}  // namespace kc::ui
