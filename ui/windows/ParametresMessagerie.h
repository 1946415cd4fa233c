#pragma once
// The outgoing-mail settings windows.
//  - TFrameParametresMessagerie: the server part of the settings (server,
//    port, authentication with account and password, TLS mode, time-out from
//    10 to 60 seconds). ChargerParametres fills it (a time-out under 10 s
//    shows 10; account and password only with authentication, empty when
//    they do not unscramble); RecupererParametres reads it back over the
//    defaults (a port that is not a number raises EConvertError);
//    VerifierSaisie puts 25 in an empty port, then refuses an empty server
//    or, with authentication, an empty account: message, focus, false.
//  - TFicheParametresInternet "Paramètres de connexion": the frame plus the
//    sender part. Valider checks the sender's name, address, the copies'
//    address when copies are kept, then the frame; a failed check shows its
//    message and focuses the edit, else Confirmes is set and the form closes
//    with OK. The test button runs the same checks, then a session test
//    against the server with the form's settings; Ctrl+Alt (exactly) held
//    on the click traces the session into a new private file that is then
//    handed to the desktop's opener. Given the data server's mail profiles,
//    a button offers them in a menu; the one chosen replaces the server part.
//  - InstallerEditeurParametresSmtp: makes the form the editor that
//    TDemandeParametresInternet asks for the settings.
//  - CreerFichierTraceTest: the trace file of the test, "TestParametresSmtp.log"
//    in a new folder only the user may enter (mode 0700) under the
//    temporary folder, created exclusively with mode 0600; nothing existing
//    is ever followed or reused. Raises EInOutError when it cannot be made.
//  - The opener: by default xdg-open with the file as its only argument (no
//    shell); tests put a recorder in its place.

#include <functional>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "ui/controls/Frame.h"
#include "ui/widgets/saisie/FicheModaleSkin.h"

class QLabel;

namespace kc {
class TCustomTraceur;
}

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinEdit;
class TNvbsSkinSlider;
class TNvSkinCheckBox;
class TNvSkinRadioButton;
class TNvLabelVerrMaj;

class TFrameParametresMessagerie : public TNvFrame {
 public:
  explicit TFrameParametresMessagerie(QWidget* parent = nullptr);
  ~TFrameParametresMessagerie() override;

  void ChargerParametres(const TypeParametresSmtp& AParametres);
  void RecupererParametres(TypeParametresSmtp& AParametres) const;
  bool VerifierSaisie();

  TNvbsSkinEdit* EditSmtp() const { return FEditSmtp; }
  TNvbsSkinEdit* EditPortSmtp() const { return FEditPortSmtp; }
  TNvbsSkinSlider* RegletteTimeout() const { return FRegletteTimeout; }
  QLabel* LabelTimeout() const { return FLabelValeurTimeout; }
  TNvSkinCheckBox* CheckBoxRequiertAuthentification() const { return FCheckBoxRequiertAuthentification; }
  QWidget* PanelAuthentificationSMTP() const { return FPanelAuthentificationSMTP; }
  TNvbsSkinEdit* EditNomCompteSMTP() const { return FEditNomCompteSMTP; }
  TNvbsSkinEdit* EditMotDePasseSMTP() const { return FEditMotDePasseSMTP; }
  TNvSkinRadioButton* rbTLSImplicite() const { return FrbTLSImplicite; }
  TNvSkinRadioButton* rbTLSExplicite() const { return FrbTLSExplicite; }
  TNvSkinRadioButton* rbIgnorerStartTls() const { return FrbIgnorerStartTls; }

 private:
  void AfficherTimeout();
  void AuthentificationChangee(QObject* Sender);

  TNvbsSkinEdit* FEditSmtp;
  TNvbsSkinEdit* FEditPortSmtp;
  TNvbsSkinSlider* FRegletteTimeout;
  QLabel* FLabelValeurTimeout;
  TNvSkinCheckBox* FCheckBoxRequiertAuthentification;
  QWidget* FPanelAuthentificationSMTP;
  TNvbsSkinEdit* FEditNomCompteSMTP;
  TNvbsSkinEdit* FEditMotDePasseSMTP;
  TNvLabelVerrMaj* FLabelVerrMaj;
  TNvSkinRadioButton* FrbTLSImplicite;
  TNvSkinRadioButton* FrbTLSExplicite;
  TNvSkinRadioButton* FrbIgnorerStartTls;
};

class TFicheParametresInternet : public TFicheModaleSkin {
 public:
  explicit TFicheParametresInternet(QWidget* parent = nullptr);
  ~TFicheParametresInternet() override;

  void ChargerParametres(const TypeParametresSmtp& AParametres);
  void RecupererParametres(TypeParametresSmtp& AParametres) const;
  // Shows or hides the reply address, the copies and the blind copies.
  void SetAvecUtilisateurComplet(bool valeur);
  // Loads the data server's profiles (any error: none); the button that
  // offers them shows only when there is one at least.
  void DefinirServiceProfils(const Intf<IServiceProfilsMessagerie>& AService);
  const TArrayProfilMessagerie& Profils() const { return FProfils; }
  // The menu's choice: the profile's server part into the frame, the sender
  // part kept.
  void ChoisirProfil(size_t indice);
  // The tracer of the test when no trace file is asked for (may be none).
  TCustomTraceur* Traceur = nullptr;

  // The checks of Valider, in order; false after a message and a focus move.
  bool VerifierSaisie();

  TFrameParametresMessagerie* Frame() const { return FFrame; }
  TNvbsSkinEdit* EditName() const { return FEditName; }
  TNvbsSkinEdit* EditEmail() const { return FEditEmail; }
  QWidget* PanelUtilisateurPlus() const { return FPanelUtilisateurPlus; }
  TNvbsSkinEdit* EditReplyTo() const { return FEditReplyTo; }
  TNvSkinCheckBox* CBConserverUneCopie() const { return FCBConserverUneCopie; }
  TNvbsSkinEdit* EditAdresseDesCopies() const { return FEditAdresseDesCopies; }
  TNvSkinCheckBox* CBEnCopieCachee() const { return FCBEnCopieCachee; }
  TNvbsSkinButton* BtnRecuperationProfils() const { return FBtnRecuperationProfils; }
  TNvbsSkinButton* BtnTesterSmtp() const { return FBtnTesterSmtp; }
  TNvbsSkinButton* BtnValider() const { return FBtnValider; }
  TNvbsSkinButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  void BtnValiderClick(QObject* Sender);
  void BtnTesterSmtpClick(QObject* Sender);
  void BtnRecuperationProfilsClick(QObject* Sender);
  void Disposer();

  bool FConfirmes = false;
  TFrameParametresMessagerie* FFrame;
  TNvbsSkinEdit* FEditName;
  TNvbsSkinEdit* FEditEmail;
  QWidget* FPanelUtilisateurPlus;
  TNvbsSkinEdit* FEditReplyTo;
  TNvSkinCheckBox* FCBConserverUneCopie;
  TNvbsSkinEdit* FEditAdresseDesCopies;
  TNvSkinCheckBox* FCBEnCopieCachee;
  TNvbsSkinButton* FBtnRecuperationProfils;
  TNvbsSkinButton* FBtnTesterSmtp;
  TArrayProfilMessagerie FProfils;
  TNvbsSkinButton* FBtnAnnuler;
  TNvbsSkinButton* FBtnValider;
  std::vector<QLabel*> FLabels;
};

void InstallerEditeurParametresSmtp();

std::string CreerFichierTraceTest();
using TOuvreurFichier = std::function<void(const std::vector<std::string>& argv)>;
// Sets (an empty function restores xdg-open) the opener; returns the former one.
TOuvreurFichier DefinirOuvreurFichier(TOuvreurFichier ouvreur);

}  // namespace kc::ui
