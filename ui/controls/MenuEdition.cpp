/*
 * Builds an edit's context menu from a snapshot of what the control can do and a set of commands
 * to run. For a one-line edit, EtatEdition and CommandesEdition supply the two halves that
 * CreerMenuEdition joins item by item. The state is read once, as the items are made, so a menu
 * shows the control as it was when built.
 */
#include "ui/controls/MenuEdition.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

#include "app/langue/ChainesRessources.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"

namespace kc::ui {

namespace menu_edition {

void AjouterItem(TNvSkinPopupMenu& menu, const std::string& libelle, bool actif, const std::function<void()>& commande) {
  auto* item = new TNvMenuItem(libelle, &menu);
  item->setEnabled(actif);
  // The command is copied into the connection, so the caller's command set may go before the menu
  // does. An empty one leaves the item unconnected.
  if (commande) QObject::connect(item, &QAction::triggered, &menu, [commande] { commande(); });
  menu.addAction(item);
}

void AjouterSeparateur(TNvSkinPopupMenu& menu) { menu.addAction(new TNvMenuItem("-", &menu)); }

}  // namespace menu_edition

std::unique_ptr<TNvSkinPopupMenu> CreerMenuEdition(QWidget* AOwner, const TEtatEdition& AEtat,
                                                   const TCommandesEdition& ACommandes) {
  using namespace menu_edition;
  auto menu = std::make_unique<TNvSkinPopupMenu>(AOwner);
  menu->PopupComponent = AOwner;
  const bool modifiable = !AEtat.LectureSeule;
  AjouterItem(*menu, rs::NvbsUtils_RS_Annuler(), AEtat.PeutAnnuler, ACommandes.Annuler);
  AjouterSeparateur(*menu);
  AjouterItem(*menu, rs::NvbsUtils_RS_Couper(), AEtat.AvecSelection && modifiable, ACommandes.Couper);
  AjouterItem(*menu, rs::NvbsUtils_RS_Copier(), AEtat.AvecSelection, ACommandes.Copier);
  AjouterItem(*menu, rs::NvbsUtils_RS_Coller(), AEtat.PressePapiersTexte && modifiable, ACommandes.Coller);
  AjouterItem(*menu, rs::NvbsUtils_RS_Supprimer(), AEtat.AvecSelection && modifiable, ACommandes.Supprimer);
  AjouterSeparateur(*menu);
  AjouterItem(*menu, rs::NvbsUtils_RS_SelectionnerTout(), !AEtat.ToutSelectionne, ACommandes.SelectionnerTout);
  return menu;
}

bool PressePapiersAvecTexte() {
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  return donnees && donnees->hasText() && !donnees->text().isEmpty();
}

TEtatEdition EtatEdition(const QLineEdit& AEdit) {
  TEtatEdition etat;
  etat.PeutAnnuler = AEdit.isUndoAvailable();
  etat.AvecSelection = AEdit.hasSelectedText();
  etat.LectureSeule = AEdit.isReadOnly();
  etat.PressePapiersTexte = PressePapiersAvecTexte();
  const int debut = AEdit.hasSelectedText() ? AEdit.selectionStart() : AEdit.cursorPosition();
  // With "abc" selected from 0, the length 3 equals the text's 3. An empty edit also counts as
  // wholly selected (caret 0, lengths 0 and 0), which greys the last item.
  etat.ToutSelectionne = debut == 0 && AEdit.selectionLength() == AEdit.text().size();
  return etat;
}

TCommandesEdition CommandesEdition(QLineEdit& AEdit) {
  // The commands keep this bare pointer, so the edit must outlive them.
  QLineEdit* edit = &AEdit;
  return {[edit] { edit->undo(); },      [edit] { edit->cut(); }, [edit] { edit->copy(); },
          [edit] { edit->paste(); },     [edit] { edit->del(); }, [edit] { edit->selectAll(); }};
}

}  // namespace kc::ui
