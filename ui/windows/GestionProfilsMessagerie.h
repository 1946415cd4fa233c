#pragma once
// The management form of the data server's mail profiles,
// TFicheGestionProfilsMessagerie "Gestion des profils de messagerie": the
// profiles' names in a list (its last row, "Nouveau profil de messagerie",
// creates one when a name is typed in it; a row is renamed in place and
// deleted with the Delete key, when the form is editable), and the selected
// profile's server part in a TFrameParametresMessagerie (hidden without a
// selection; disabled when the form is read-only).
//  - Names stay unique: a name already used is refused with "Un profil de
//    messagerie existe déjà avec ce nom" and nothing changes.
//  - The frame's values go back into the selected profile before the
//    selection moves and on Valider; a profile changed that way, or renamed,
//    is modified unless it was created in this session.
//  - Valider deletes the profiles removed (the first failure stops the
//    deletions and counts once), then adds the created ones and modifies
//    the modified ones, each failure counted; with failures, one message
//    "%d échec(s)" followed by each failure's text after CR LF. A profile
//    created then deleted before Valider costs no call.
// GererProfilsMessagerie loads the profiles and shows the form modally.

#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "ui/widgets/saisie/FicheModaleSkin.h"

class QListWidgetItem;

namespace kc::ui {

class TFrameParametresMessagerie;
class TNvbsSkinButton;
class TNvbsSkinListBox;

enum class TypeStatutModificationProfil { SMP_NonModifie, SMP_Cree, SMP_Modifie };

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = TypeStatutModificationProfil::SMP_NonModifie;
};

class TFicheGestionProfilsMessagerie : public TFicheModaleSkin {
 public:
  TFicheGestionProfilsMessagerie(const Intf<IServiceProfilsMessagerie>& AService, bool AModifiable,
                                 QWidget* parent = nullptr);
  ~TFicheGestionProfilsMessagerie() override;

  // The list's gestures, also reachable directly. Each answers whether it
  // took effect.
  bool CreerProfil(const std::string& ANom);
  bool RenommerProfil(int ALigne, const std::string& ANom);
  bool SupprimerLigne(int ALigne);
  void SelectionnerLigne(int ALigne);
  // Sends the changes; false (the form stays) never: failures are reported.
  void Valider();

  const std::vector<TypeAffProfilMessagerie>& Profils() const { return FProfils; }
  const std::vector<std::string>& Supprimes() const { return FSupprimes; }
  int LigneSelectionnee() const { return FLigne; }
  TNvbsSkinListBox* ListeProfils() const { return FListeProfils; }
  TFrameParametresMessagerie* Frame() const { return FFrame; }
  QWidget* PanelParametres() const { return FPanelParametres; }
  TNvbsSkinButton* BtnValider() const { return FBtnValider; }
  TNvbsSkinButton* BtnAnnuler() const { return FBtnAnnuler; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void RemplirListe();
  void ReporterFrame();
  void BtnValiderClick(QObject* Sender);
  void ElementModifie(QListWidgetItem* item);
  bool NomUtilise(const std::string& ANom, int ASauf) const;

  Intf<IServiceProfilsMessagerie> FService;
  bool FModifiable;
  std::vector<TypeAffProfilMessagerie> FProfils;
  std::vector<std::string> FSupprimes;
  int FLigne = -1;
  bool FRemplissage = false;
  TNvbsSkinListBox* FListeProfils;
  QWidget* FPanelParametres;
  TFrameParametresMessagerie* FFrame;
  TNvbsSkinButton* FBtnAnnuler;
  TNvbsSkinButton* FBtnValider;
};

void GererProfilsMessagerie(const Intf<IServiceProfilsMessagerie>& AService, bool AModifiable);

}  // namespace kc::ui
