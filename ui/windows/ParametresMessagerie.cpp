/*
 * Edits SMTP settings, with the server part in a reusable frame and the sender part in the dialog
 * that contains it. ChargerParametres fills the controls, VerifierSaisie refuses missing entries,
 * and RecupererParametres builds the settings back from the controls. The dialog can also try the
 * connection with what is typed, optionally tracing it to a temporary file that is then opened.
 * FConfirmes travels with the settings without a control of its own and becomes true on
 * validation. InstallerEditeurParametresSmtp registers the dialog as the program's settings
 * editor, and DefinirOuvreurFichier replaces the way the trace is opened.
 */
#include "ui/windows/ParametresMessagerie.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Traces.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "output/ClientSmtp.h"
#include "output/ParametresSmtp.h"
#include "core/settings/Path.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/EditsSkin.h"
#include "ui/widgets/saisie/LabelVerrMaj.h"

// Handed to posix_spawnp so that the child gets this process's environment, including what it
// needs to reach the desktop session.
extern char** environ;

namespace kc::ui {

namespace parametres_messagerie {

// The slider's bounds are in seconds, while TypeParametresSmtp::TimeOut is in milliseconds.
constexpr int kTimeoutMin = 10;
constexpr int kTimeoutMax = 60;
// Put into the port edit by VerifierSaisie when it was left empty.
constexpr uint16_t kPortParDefaut = 25;

std::string SansBlancs(const QString& texte) { return texte.trimmed().toStdString(); }

QLabel* Etiquette(QWidget* parent, const std::string& texte, int x, int y) {
  auto* label = new QLabel(QString::fromStdString(texte), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

TNvbsSkinEdit* Edit(QWidget* parent, int x, int y, int largeur) {
  auto* edit = new TNvbsSkinEdit(parent);
  edit->setGeometry(x, y, largeur, 19);
  return edit;
}

// Works for both the check boxes and the radio buttons, which share SetCaption but are built as
// distinct types.
template <class T>
T* Case(QWidget* parent, const std::string& texte, int x, int y, int largeur) {
  auto* c = new T(parent);
  c->SetCaption(texte);
  c->setGeometry(x, y, largeur, 17);
  return c;
}

// A failed check: the message, then the focus on the edit at fault.
bool Refuser(QWidget* edit, const std::string& message) {
  // The focus is moved after the message is shown, so that it ends on the edit. The constant false
  // lets a check end with "return Refuser(...)".
  MessageErreur(message);
  edit->setFocus(Qt::OtherFocusReason);
  return false;
}

// xdg-open with the file as its only argument, never through a shell; the
// child is reaped by a detached helper so that no zombie is left.
void OuvrirParXdgOpen(const std::vector<std::string>& argv) {
  // posix_spawnp takes non-const char pointers, hence the copy. The pointers collected next aim
  // into these strings, which must not be changed or resized until the spawn. argv must hold at
  // least the program's name.
  std::vector<std::string> arguments = argv;
  std::vector<char*> pointeurs;
  for (std::string& a : arguments) pointeurs.push_back(a.data());
  // The argument array must end with a null pointer.
  pointeurs.push_back(nullptr);
  pid_t pid = -1;
  // A non-zero result means that no child exists, so there is nothing to wait for. Otherwise the
  // calling thread waits until the child ends.
  if (posix_spawnp(&pid, pointeurs[0], nullptr, nullptr, pointeurs.data(), environ) == 0) {
    int statut = 0;
    // xdg-open hands the file over and returns at once.
    waitpid(pid, &statut, 0);
  }
}

// A local static is built on the first call, so it can be used from another static's
// initialisation. While it is empty, the trace is opened through OuvrirParXdgOpen.
TOuvreurFichier& Ouvreur() {
  static TOuvreurFichier ouvreur;
  return ouvreur;
}

}  // namespace parametres_messagerie

using namespace parametres_messagerie;

// ---------------------------------------------------------------------------

TFrameParametresMessagerie::TFrameParametresMessagerie(QWidget* parent)
    : TNvFrame(parent),
      FEditSmtp(Edit(this, 8, 24, 300)),
      FEditPortSmtp(Edit(this, 8, 64, 60)),
      FRegletteTimeout(new TNvbsSkinSlider(this)),
      FLabelValeurTimeout(nullptr),
      FCheckBoxRequiertAuthentification(
          Case<TNvSkinCheckBox>(this, rs::ParametresMessagerie_RS_RequiertAuthentification(), 8, 132, 300)),
      FPanelAuthentificationSMTP(new QWidget(this)),
      FEditNomCompteSMTP(Edit(FPanelAuthentificationSMTP, 110, 2, 190)),
      FEditMotDePasseSMTP(Edit(FPanelAuthentificationSMTP, 110, 26, 190)),
      FLabelVerrMaj(new TNvLabelVerrMaj(FPanelAuthentificationSMTP)),
      FrbTLSImplicite(nullptr),
      FrbTLSExplicite(nullptr),
      FrbIgnorerStartTls(nullptr) {
  Etiquette(this, rs::ParametresMessagerie_RS_CourrierSortant(), 8, 8);
  Etiquette(this, rs::ParametresMessagerie_RS_NumeroPort(), 8, 48);
  Etiquette(this, rs::ParametresMessagerie_RS_DelaiAttente(), 8, 90);
  FRegletteTimeout->setOrientation(Qt::Horizontal);
  FRegletteTimeout->setRange(kTimeoutMin, kTimeoutMax);
  FRegletteTimeout->setValue(kTimeoutMin);
  FRegletteTimeout->setGeometry(8, 106, 220, 20);
  // Created before the connection below, because AfficherTimeout writes into this label.
  FLabelValeurTimeout = Etiquette(this, "", 236, 108);
  QObject::connect(FRegletteTimeout, &QSlider::valueChanged, this, [this](int) { AfficherTimeout(); });
  // The slider got its value before the signal was connected, so the first text has to be set by
  // hand.
  AfficherTimeout();
  FPanelAuthentificationSMTP->setGeometry(24, 152, 300, 68);
  Etiquette(FPanelAuthentificationSMTP, rs::ParametresMessagerie_RS_NomCompte(), 0, 4);
  Etiquette(FPanelAuthentificationSMTP, rs::ParametresMessagerie_RS_MotDePasse(), 0, 28);
  FEditMotDePasseSMTP->setEchoMode(QLineEdit::Password);
  // Removes the edit's context menu from the password field.
  FEditMotDePasseSMTP->setContextMenuPolicy(Qt::NoContextMenu);
  FLabelVerrMaj->move(110, 48);
  // Matches the authentication box, which starts unticked.
  FPanelAuthentificationSMTP->setEnabled(false);
  FCheckBoxRequiertAuthentification->OnClick =
      TNotifyEvent(this, &TFrameParametresMessagerie::AuthentificationChangee);
  Etiquette(this, rs::ParametresMessagerie_RS_ChiffrementTLS(), 8, 226);
  FrbTLSImplicite = Case<TNvSkinRadioButton>(this, rs::ParametresMessagerie_RS_TLSImplicite(), 16, 244, 400);
  FrbTLSExplicite = Case<TNvSkinRadioButton>(this, rs::ParametresMessagerie_RS_TLSExplicite(), 16, 262, 400);
  FrbIgnorerStartTls = Case<TNvSkinRadioButton>(this, rs::ParametresMessagerie_RS_IgnorerStartTls(), 16, 280, 400);
  FrbTLSExplicite->SetChecked(true);
  // The size equals the panel that holds the frame in the profiles form, and Disposer uses the
  // height to place what comes below.
  setFixedSize(424, 302);
}

TFrameParametresMessagerie::~TFrameParametresMessagerie() = default;

void TFrameParametresMessagerie::AfficherTimeout() {
  FLabelValeurTimeout->setText(
      QString::fromStdString(Format(rs::ParametresMessagerie_RS_Secondes_D(), {FRegletteTimeout->value()})));
  // The label was sized for an empty text and would cut off the new one.
  FLabelValeurTimeout->adjustSize();
}

// Unticking the box just disables the account and password edits: their texts stay, and
// RecupererParametres still reads them.
void TFrameParametresMessagerie::AuthentificationChangee(QObject*) {
  FPanelAuthentificationSMTP->setEnabled(FCheckBoxRequiertAuthentification->Checked());
}

void TFrameParametresMessagerie::ChargerParametres(const TypeParametresSmtp& AParametres) {
  FEditSmtp->setText(QString::fromStdString(AParametres.NomServeur));
  FEditPortSmtp->setText(QString::number(AParametres.PortTcpServeur));
  // The panel's state is set explicitly further down, so loading does not depend on the click
  // handler.
  FCheckBoxRequiertAuthentification->SetCheckedSansEvenement(AParametres.AvecAuthentification);
  FEditNomCompteSMTP->clear();
  FEditMotDePasseSMTP->clear();
  // Without authentication the stored account and password are not unscrambled, and both edits
  // stay empty.
  if (AParametres.AvecAuthentification) {
    // Both values are unscrambled before either is shown, so a failure on the password does not
    // leave the account alone in the form.
    try {
      const std::string compte = AParametres.Identifiant.GetValeurEnClair();
      const std::string motDePasse = AParametres.MotDePasse.GetValeurEnClair();
      FEditNomCompteSMTP->setText(QString::fromStdString(compte));
      FEditMotDePasseSMTP->setText(QString::fromStdString(motDePasse));
    } catch (const Exception&) {
      FEditNomCompteSMTP->clear();
      FEditMotDePasseSMTP->clear();
    }
  }
  // Two flags give three choices: IgnorerStartTls wins over TLSImplicite when both are set, and
  // explicit TLS is chosen when neither is.
  if (AParametres.IgnorerStartTls)
    FrbIgnorerStartTls->SetChecked(true);
  else if (AParametres.TLSImplicite)
    FrbTLSImplicite->SetChecked(true);
  else
    FrbTLSExplicite->SetChecked(true);
  FPanelAuthentificationSMTP->setEnabled(AParametres.AvecAuthentification);
  // The slider clamps: a stored 0 shows its minimum.
  FRegletteTimeout->setValue(int(AParametres.TimeOut / 1000));
  // Called directly because the slider emits no signal when its value does not change.
  AfficherTimeout();
}

void TFrameParametresMessagerie::RecupererParametres(TypeParametresSmtp& AParametres) const {
  // Everything in AParametres is replaced, including the sender fields the frame does not show; a
  // caller that needs those fills them in afterwards.
  AParametres = ParametresSmtpParDefaut();
  AParametres.NomServeur = SansBlancs(FEditSmtp->text());
  // Kept in 32 bits until the range is checked: cast straight to uint16_t, 70000 would become 4464
  // and -1 would become 65535. Port 0 is accepted.
  const int32_t port = StrToInt(FEditPortSmtp->text().toStdString());
  if (port < 0 || port > 65535)
    throw EConvertError(Format("'%s' n'est pas une valeur entière correcte", {FEditPortSmtp->text().toStdString()}));
  AParametres.PortTcpServeur = uint16_t(port);
  AParametres.AvecAuthentification = FCheckBoxRequiertAuthentification->Checked();
  AParametres.Identifiant.SetValeurEnClair(FEditNomCompteSMTP->text().toStdString());
  AParametres.Identifiant.FModeComparaison = 0;
  AParametres.MotDePasse.SetValeurEnClair(FEditMotDePasseSMTP->text().toStdString());
  AParametres.TLSImplicite = FrbTLSImplicite->Checked();
  AParametres.IgnorerStartTls = FrbIgnorerStartTls->Checked();
  // Whole seconds are stored: a loaded TimeOut of 35500 shows 35 and is read back as 35000.
  AParametres.TimeOut = uint32_t(FRegletteTimeout->value()) * 1000u;
}

// Not a pure check: an empty port edit is filled with 25 first, and stays so even if a later check
// fails.
bool TFrameParametresMessagerie::VerifierSaisie() {
  if (SansBlancs(FEditPortSmtp->text()).empty()) FEditPortSmtp->setText(QString::number(kPortParDefaut));
  if (SansBlancs(FEditSmtp->text()).empty()) return Refuser(FEditSmtp, rs::ParametresMessagerie_RS_ServeurManquant());
  // The account is required when authentication is ticked; an empty password is accepted.
  if (FCheckBoxRequiertAuthentification->Checked() && SansBlancs(FEditNomCompteSMTP->text()).empty())
    return Refuser(FEditNomCompteSMTP, rs::ParametresMessagerie_RS_IdentifiantManquant());
  return true;
}

// ---------------------------------------------------------------------------

TFicheParametresInternet::TFicheParametresInternet(QWidget* parent)
    : TFicheModaleSkin(parent),
      FFrame(nullptr),
      FEditName(nullptr),
      FEditEmail(nullptr),
      FPanelUtilisateurPlus(nullptr),
      FEditReplyTo(nullptr),
      FCBConserverUneCopie(nullptr),
      FEditAdresseDesCopies(nullptr),
      FCBEnCopieCachee(nullptr),
      FBtnRecuperationProfils(new TNvbsSkinButton(Client())),
      FBtnTesterSmtp(new TNvbsSkinButton(Client())),
      FBtnAnnuler(new TNvbsSkinButton(Client())),
      FBtnValider(new TNvbsSkinButton(Client())) {
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  SetCaption(rs::ParametresInternet_RS_Caption());
  QWidget* client = Client();
  FLabels.push_back(Etiquette(client, rs::ParametresInternet_RS_EnvoiEMails(), 8, 8));
  FLabels.push_back(Etiquette(client, rs::ParametresInternet_RS_ParametresUtilisateurs(), 16, 28));
  FLabels.push_back(Etiquette(client, rs::ParametresInternet_RS_Nom(), 24, 50));
  FEditName = Edit(client, 180, 48, 250);
  FLabels.push_back(Etiquette(client, rs::ParametresInternet_RS_AdresseMessagerie(), 24, 74));
  FEditEmail = Edit(client, 180, 72, 250);
  FPanelUtilisateurPlus = new QWidget(client);
  Etiquette(FPanelUtilisateurPlus, rs::ParametresInternet_RS_AdresseReponse(), 0, 2);
  FEditReplyTo = Edit(FPanelUtilisateurPlus, 156, 0, 250);
  FCBConserverUneCopie =
      Case<TNvSkinCheckBox>(FPanelUtilisateurPlus, rs::ParametresInternet_RS_ConserverCopie(), 0, 24, 406);
  FEditAdresseDesCopies = Edit(FPanelUtilisateurPlus, 156, 44, 250);
  FCBEnCopieCachee = Case<TNvSkinCheckBox>(FPanelUtilisateurPlus, rs::ParametresInternet_RS_CopieCachee(), 0, 68, 406);
  FPanelUtilisateurPlus->setFixedSize(410, 88);
  // This is the fifth label added to FLabels, and Disposer finds it as FLabels[4]. A label added
  // to the list before it would shift that index. Its position here is provisional.
  FLabels.push_back(Etiquette(client, rs::ParametresInternet_RS_ParametresServeur(), 16, 0));
  FFrame = new TFrameParametresMessagerie(client);
  FBtnRecuperationProfils->SetCaption(rs::ParametresInternet_RS_RecupererProfil());
  FBtnRecuperationProfils->OnClick = TNotifyEvent(this, &TFicheParametresInternet::BtnRecuperationProfilsClick);
  // Stays hidden until DefinirServiceProfils finds at least one profile.
  FBtnRecuperationProfils->hide();
  FBtnTesterSmtp->SetCaption(rs::ParametresInternet_RS_TesterSmtp());
  FBtnTesterSmtp->OnClick = TNotifyEvent(this, &TFicheParametresInternet::BtnTesterSmtpClick);
  FBtnAnnuler->SetCaption(rs::ParametresInternet_RS_Annuler());
  FBtnAnnuler->Cancel = true;
  FBtnAnnuler->ModalResult = mrCancel;
  FBtnValider->SetCaption(rs::ParametresInternet_RS_Valider());
  FBtnValider->SetDefault(true);
  FBtnValider->OnClick = TNotifyEvent(this, &TFicheParametresInternet::BtnValiderClick);
  Disposer();
}

TFicheParametresInternet::~TFicheParametresInternet() = default;

// The groups stacked without gaps: a hidden part takes no room.
void TFicheParametresInternet::Disposer() {
  int y = 96;
  // isHidden reads the panel's own flag. isVisible would be false until the form is shown, and the
  // constructor already calls this method.
  if (!FPanelUtilisateurPlus->isHidden()) {
    FPanelUtilisateurPlus->move(24, y);
    y += FPanelUtilisateurPlus->height() + 6;
  }
  FLabels[4]->move(16, y + 4);
  FBtnRecuperationProfils->setGeometry(250, y, 190, 23);
  y += 26;
  FFrame->move(16, y);
  y += FFrame->height() + 4;
  FBtnTesterSmtp->setGeometry(24, y, 240, 27);
  y += 35;
  FBtnAnnuler->setGeometry(290, y, 75, 27);
  FBtnValider->setGeometry(365, y, 75, 27);
  // With the 302-pixel frame, the client height is 96 + 26 + 306 + 35 + 35 = 498 without the user
  // panel, and 592 with it, the panel adding 88 + 6.
  SetTailleClient(456, y + 35);
}

void TFicheParametresInternet::SetAvecUtilisateurComplet(bool valeur) {
  FPanelUtilisateurPlus->setHidden(!valeur);
  Disposer();
}

void TFicheParametresInternet::DefinirServiceProfils(const Intf<IServiceProfilsMessagerie>& AService) {
  FProfils.clear();
  if (AService) {
    try {
      AService->RecupererListe(FProfils);
    } catch (...) {
      FProfils.clear();
    }
  }
  FBtnRecuperationProfils->setVisible(!FProfils.empty());
  Disposer();
}

// Loads the server part into the frame; the sender's name and addresses typed in the dialog are
// kept. An index out of range does nothing.
void TFicheParametresInternet::ChoisirProfil(size_t indice) {
  if (indice < FProfils.size()) FFrame->ChargerParametres(FProfils[indice].Parametres);
}

void TFicheParametresInternet::BtnRecuperationProfilsClick(QObject*) {
  TNvPopupMenu menu(this);
  // The index is captured by value, since the loop variable is gone when an action is triggered.
  // The menu is local: exec blocks until a choice is made, so its actions live long enough.
  for (size_t i = 0; i < FProfils.size(); ++i)
    QObject::connect(menu.addAction(QString::fromStdString(FProfils[i].Nom)), &QAction::triggered, this,
                     [this, i] { ChoisirProfil(i); });
  menu.exec(FBtnRecuperationProfils->mapToGlobal(QPoint(0, FBtnRecuperationProfils->height())));
}

void TFicheParametresInternet::ChargerParametres(const TypeParametresSmtp& AParametres) {
  FFrame->ChargerParametres(AParametres);
  FEditName->setText(QString::fromStdString(AParametres.NomExpediteur));
  FEditEmail->setText(QString::fromStdString(AParametres.AdresseExpediteur));
  FEditReplyTo->setText(QString::fromStdString(AParametres.AdresseReponse));
  FCBConserverUneCopie->SetCheckedSansEvenement(AParametres.ConserverUneCopie);
  FEditAdresseDesCopies->setText(QString::fromStdString(AParametres.AdresseDesCopies));
  FCBEnCopieCachee->SetCheckedSansEvenement(AParametres.TousEnCopieCachee);
  // No control shows this flag, so it is kept aside for RecupererParametres to give back.
  FConfirmes = AParametres.Confirmes;
}

void TFicheParametresInternet::RecupererParametres(TypeParametresSmtp& AParametres) const {
  // Must come first: the frame resets the whole structure to defaults, which would erase the
  // sender fields set below.
  FFrame->RecupererParametres(AParametres);
  AParametres.NomExpediteur = SansBlancs(FEditName->text());
  AParametres.AdresseExpediteur = SansBlancs(FEditEmail->text());
  AParametres.AdresseReponse = SansBlancs(FEditReplyTo->text());
  AParametres.ConserverUneCopie = FCBConserverUneCopie->Checked();
  AParametres.AdresseDesCopies = SansBlancs(FEditAdresseDesCopies->text());
  AParametres.TousEnCopieCachee = FCBEnCopieCachee->Checked();
  AParametres.Confirmes = FConfirmes;
}

// Stops at the first entry at fault, going down the form from the sender to the server, so one
// message is shown at a time.
bool TFicheParametresInternet::VerifierSaisie() {
  if (SansBlancs(FEditName->text()).empty())
    return Refuser(FEditName, rs::ParametresInternet_RS_NomExpediteurManquant());
  if (SansBlancs(FEditEmail->text()).empty())
    return Refuser(FEditEmail, rs::ParametresInternet_RS_AdresseExpediteurManquante());
  if (FCBConserverUneCopie->Checked() && SansBlancs(FEditAdresseDesCopies->text()).empty())
    return Refuser(FEditAdresseDesCopies, rs::ParametresInternet_RS_AdresseCopiesManquante());
  return FFrame->VerifierSaisie();
}

void TFicheParametresInternet::BtnValiderClick(QObject*) {
  if (!VerifierSaisie()) return;
  // Set before closing, because the caller reads the settings after ShowModal and
  // RecupererParametres copies this flag.
  FConfirmes = true;
  SetModalResultForme(this, mrOk);
}

void TFicheParametresInternet::BtnTesterSmtpClick(QObject*) {
  if (!VerifierSaisie()) return;
  // Shift is kept in the mask so that Ctrl+Alt+Shift does not match the test below, while
  // modifiers outside the mask, such as the keypad one, are ignored.
  const Qt::KeyboardModifiers touches =
      QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  std::string fichierTrace;
  std::unique_ptr<TCustomTraceur> traceFichier;
  // Clicking with exactly Ctrl+Alt held traces the test to a new file. If that file cannot be
  // created, the test is not run.
  if (touches == (Qt::ControlModifier | Qt::AltModifier)) {
    try {
      fichierTrace = CreerFichierTraceTest();
    } catch (const Exception& e) {
      MessageErreur(Format(rs::ParametresInternet_RS_FichierTraceImpossible_S(), {std::string(e.what())}));
      return;
    }
    traceFichier = std::make_unique<TTraceurTexte>(fichierTrace);
  }
  TCustomTraceur* traceur = traceFichier ? traceFichier.get() : Traceur;
  // The test reads the settings as confirmed, but testing is not validating: the former value is
  // restored on success and on an Exception alike, before the message is shown.
  const bool confirmes = FConfirmes;
  FConfirmes = true;
  try {
    TypeParametresSmtp parametres;
    RecupererParametres(parametres);
    // The client is local to the try block, so it is gone before the tracer it was given is
    // destroyed.
    TClientSmtp client(parametres, traceur);
    client.Tester();
    FConfirmes = confirmes;
    MessageInformation(rs::ParametresInternet_RS_ConnexionEtablie(), "");
  } catch (const Exception& e) {
    FConfirmes = confirmes;
    MessageErreurAvecTitre(e.what(), rs::ParametresInternet_RS_ConnexionEchouee());
  }
  if (traceFichier) {
    // The tracer is destroyed before the file is opened for reading, so nothing more is written to
    // it.
    traceFichier.reset();
    // Calls a copy, which stays valid if DefinirOuvreurFichier replaces the shared opener during
    // the call.
    TOuvreurFichier ouvreur = Ouvreur();
    if (ouvreur)
      ouvreur({"xdg-open", fichierTrace});
    else
      OuvrirParXdgOpen({"xdg-open", fichierTrace});
  }
}

// ---------------------------------------------------------------------------

void InstallerEditeurParametresSmtp() {
  TDemandeParametresInternet::DefinirEditeur(
      [](TypeParametresSmtp& parametres, TCustomTraceur* traceur, bool avecUtilisateurComplet) {
        TFicheParametresInternet fiche;
        fiche.Traceur = traceur;
        fiche.SetAvecUtilisateurComplet(avecUtilisateurComplet);
        fiche.ChargerParametres(parametres);
        // On any result other than mrOk the caller's settings are left untouched.
        if (fiche.ShowModal() != mrOk) return false;
        fiche.RecupererParametres(parametres);
        return true;
      });
}

std::string CreerFichierTraceTest() {
  // mkdtemp replaces the six X in place, so this string then holds the real folder name.
  // DossierTemporaire has to end with a separator, as none is added here.
  std::string modele = DossierTemporaire() + "TestParametresSmtp-XXXXXX";
  // mkdtemp makes a new folder, mode 0700, or fails: never an existing one.
  if (mkdtemp(modele.data()) == nullptr) throw EFCreateError(std::strerror(errno));
  const std::string nom = modele + "/TestParametresSmtp.log";
  // O_EXCL makes the call fail if the name already exists, O_NOFOLLOW refuses a symbolic link, and
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile. Mode 0600 limits the file to
  // its owner.
  const int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw EFCreateError(std::strerror(errno));
  ::fchmod(fd, 0600);
  ::close(fd);
  // The descriptor is already closed: the caller gets the path of an empty file and opens it again
  // by name.
  return nom;
}

// Returns the former opener so that the caller can put it back later. Passing an empty one
// restores the opening through xdg-open.
TOuvreurFichier DefinirOuvreurFichier(TOuvreurFichier ouvreur) {
  TOuvreurFichier ancien = std::move(Ouvreur());
  Ouvreur() = std::move(ouvreur);
  return ancien;
}

}  // namespace kc::ui
