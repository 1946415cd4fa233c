#pragma once
// The login window: a user of the users base types a login and a password.
//  - TPasswordDlgSkinee: a skinned rounded form (client 208 x 127) with the
//    login edit (32 characters at most), the password edit (Qt's password
//    mode: masked, nothing copied, cut or dragged out), the caps-lock
//    warning, Valider and Annuler. Shown, it is titled "Identification" and
//    its password is emptied. Enter in the login moves to the password,
//    Enter in the password to Valider (the key is not typed).
//  - Identifier: up to three attempts checked by the connected-user
//    manager, the user found in the users base, access to the current data
//    server required unless told otherwise. A blank login is no attempt.
//    With the command-line switch "autologin" nothing is shown: the texts
//    given are tried, and a blank login ends at once with 0. Answers the
//    user's Ident (0 when nobody) and gives the article number; remembers
//    the login (scrambled, for the process's life) only when asked.
//  - ConfirmerMotDePasse: identification again before a sensitive command,
//    then the rights of the genre: 0 the reserved user only (login "SPR"
//    fixed), 1 an administrators' group on the data server, 2 a user who
//    may administer a planning. The reserved user is always accepted.
// The password is never kept, logged or traced: the edit is emptied after
// every attempt.

#include <cstdint>
#include <string>

#include "ui/widgets/saisie/FicheModaleSkin.h"

class QLabel;

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinEdit;
class TNvLabelVerrMaj;

class TPasswordDlgSkinee : public TFicheModaleSkin {
 public:
  explicit TPasswordDlgSkinee(QWidget* parent = nullptr);
  ~TPasswordDlgSkinee() override;

  QLabel* Label1() const { return FLabel1; }
  QLabel* Label2() const { return FLabel2; }
  TNvLabelVerrMaj* NvLabelVerrMaj1() const { return FNvLabelVerrMaj1; }
  TNvbsSkinEdit* EditLogin() const { return FEditLogin; }
  TNvbsSkinEdit* EditMotDePasse() const { return FEditMotDePasse; }
  TNvbsSkinButton* OKBtn() const { return FOKBtn; }
  TNvbsSkinButton* CancelBtn() const { return FCancelBtn; }

  bool LoginFige = false;

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FormShow();

  QLabel* FLabel1;
  QLabel* FLabel2;
  TNvLabelVerrMaj* FNvLabelVerrMaj1;
  TNvbsSkinEdit* FEditLogin;
  TNvbsSkinButton* FOKBtn;
  TNvbsSkinButton* FCancelBtn;
  TNvbsSkinEdit* FEditMotDePasse;
};

int32_t Identifier(const std::string& ATitre, const std::string& ALogin, const std::string& AMotDePasse,
                   uint32_t& AUtilisateur, bool ALoginFige, bool AMemoriser, bool ASansControleAffectation);
bool ConfirmerMotDePasse(uint32_t AServeur, int AGenre, uint32_t& AUtilisateur, bool AMemoriser);

// The login remembered (in clear; empty when none), and forgetting it.
std::string LoginMemorise();
void OublierLoginMemorise();

}  // namespace kc::ui
