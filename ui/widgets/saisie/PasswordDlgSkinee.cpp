/*
 * Asks for a login and password, checks them against the user tables and gives back who was
 * identified. Identifier runs the dialog in a loop of at most three failed tries, or takes the
 * fields as filled in when the autologin parameter is present; it returns 0 on failure.
 * ConfirmerMotDePasse calls Identifier and then checks that the user has the rights asked for.
 * Both find their services in the extension dictionary. A login can be remembered between calls,
 * and an empty ALogin is then filled in from it.
 */
#include "ui/widgets/saisie/PasswordDlgSkinee.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <optional>

#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/base/Exception.h"
#include "core/crypto/LoginChiffre.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/xi/TablesUtilisateurs.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/TexteDessin.h"
#include "ui/widgets/saisie/FicheTexteSkin.h"
#include "ui/widgets/saisie/LabelVerrMaj.h"

namespace kc::ui {

namespace password_dlg_skinee {

// The login remembered, scrambled, for the process's life.
std::optional<TypeLoginChiffre>& Memorise() {
  // Empty until an Identifier call with AMemoriser succeeds, and again after OublierLoginMemorise.
  static std::optional<TypeLoginChiffre> login;
  return login;
}

}  // namespace password_dlg_skinee

std::string LoginMemorise() {
  const auto& login = password_dlg_skinee::Memorise();
  return login ? login->GetValeurEnClair() : std::string();
}

void OublierLoginMemorise() { password_dlg_skinee::Memorise().reset(); }

TPasswordDlgSkinee::TPasswordDlgSkinee(QWidget* parent)
    : TFicheModaleSkin(parent),
      FLabel1(new QLabel(Client())),
      FLabel2(new QLabel(Client())),
      FNvLabelVerrMaj1(new TNvLabelVerrMaj(Client())),
      FEditLogin(new TNvbsSkinEdit(Client())),
      FOKBtn(new TNvbsSkinButton(Client())),
      FCancelBtn(new TNvbsSkinButton(Client())),
      FEditMotDePasse(new TNvbsSkinEdit(Client())) {
  TFont police;
  police.Size = 9;
  SetFont(police);
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  SetTailleClient(208, 127);
  FLabel1->setFont(VersQFont(police));
  FLabel1->move(8, 47);
  FLabel2->setFont(VersQFont(police));
  FLabel2->move(8, 8);
  FLabel2->setText(QString::fromStdString(rs::PasswordDlgSkinee_RS_CodeUtilisateur()));
  FLabel1->setText(QString::fromStdString(rs::PasswordDlgSkinee_RS_MotDePasse() + " :"));
  FNvLabelVerrMaj1->move(8, 83);
  TFont gras = police;
  gras.Style = fsBold;
  FEditLogin->setGeometry(8, 24, 194, 19);
  FEditLogin->setFont(VersQFont(gras));
  FEditMotDePasse->setGeometry(8, 63, 194, 19);
  FEditMotDePasse->setEchoMode(QLineEdit::Password);
  FEditMotDePasse->setContextMenuPolicy(Qt::NoContextMenu);
  FOKBtn->setGeometry(124, 97, 75, 27);
  FOKBtn->SetCaption("OK");
  FOKBtn->SetDefault(true);
  FOKBtn->ModalResult = 1;
  FCancelBtn->setGeometry(49, 97, 75, 27);
  FCancelBtn->SetCaption(rs::PasswordDlgSkinee_RS_Annuler());
  FCancelBtn->Cancel = true;
  FCancelBtn->ModalResult = 2;
  // The filters let eventFilter take Enter from the two edits before they or the form handle it.
  FEditLogin->installEventFilter(this);
  FEditMotDePasse->installEventFilter(this);
}

TPasswordDlgSkinee::~TPasswordDlgSkinee() {
  // The edits are children and are deleted after this destructor has run, so the filters are taken
  // off while the object is still whole.
  FEditLogin->removeEventFilter(this);
  FEditMotDePasse->removeEventFilter(this);
}

// Runs at each show, so also between two tries of Identifier: the password starts empty again
// while the login typed before stays.
void TPasswordDlgSkinee::FormShow() {
  SetCaption(rs::PasswordDlgSkinee_RS_Identification());
  FLabel2->setText(QString::fromStdString(rs::PasswordDlgSkinee_RS_IdentifiantDeConnexion() + " :"));
  FLabel1->setText(QString::fromStdString(rs::PasswordDlgSkinee_RS_MotDePasse() + " :"));
  FLabel1->adjustSize();
  FLabel2->adjustSize();
  FOKBtn->SetCaption(rs::PasswordDlgSkinee_RS_Valider());
  FCancelBtn->SetCaption(rs::PasswordDlgSkinee_RS_Annuler());
  FEditLogin->setMaxLength(32);
  FEditMotDePasse->clear();
  // LoginFige must be set before the form is shown, as it is read only here. A frozen login
  // disables its edit, so the focus has to go to the password.
  FEditLogin->setEnabled(!LoginFige);
  (LoginFige ? FEditMotDePasse : FEditLogin)->setFocus(Qt::OtherFocusReason);
}

void TPasswordDlgSkinee::showEvent(QShowEvent* evenement) {
  TFicheModaleSkin::showEvent(evenement);
  FormShow();
}

// Enter walks through the form: from the login to the password, then to the OK button, where a
// further press can validate.
bool TPasswordDlgSkinee::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::KeyPress && (objet == FEditLogin || objet == FEditMotDePasse)) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      if (objet == FEditLogin)
        FEditMotDePasse->setFocus(Qt::OtherFocusReason);
      else
        FOKBtn->setFocus(Qt::OtherFocusReason);
      // Swallowed so that the default button does not also answer this key press and close the
      // form too early.
      return true;
    }
  }
  return TFicheModaleSkin::eventFilter(objet, evenement);
}

namespace password_dlg_skinee {

constexpr uint8_t kCodeNonAffecte = 7;

std::string TitreParDefaut() {
  const Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>();
  if (!info) return {};
  std::string version;
  for (uint8_t numero : info->GetVersion().Numeros) {
    if (!version.empty()) version += ".";
    version += std::to_string(numero);
  }
  return Format(rs::PasswordDlgSkinee_RS_Connexion(), {info->GetNomApplication(), version});
}

}  // namespace password_dlg_skinee

// On success returns the user's Ident and puts the record number in AUtilisateur; these are two
// different values. On failure or cancel it returns 0 and AUtilisateur stays 0.
// ASansControleAffectation skips the check that the user is assigned to the current data server.
int32_t Identifier(const std::string& ATitre, const std::string& ALogin, const std::string& AMotDePasse,
                   uint32_t& AUtilisateur, bool ALoginFige, bool AMemoriser, bool ASansControleAffectation) {
  using namespace password_dlg_skinee;
  AUtilisateur = 0;
  const Intf<IGestionUtilisateurConnecte> gestion =
      TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>();
  const Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  // Missing services throw instead of returning 0, so callers can tell a faulty set-up from a
  // refused login. Past this point the user table is known to exist.
  if (!gestion || !base || base->GetXiUtilisateur() == nullptr)
    throw Exception(rs::PasswordDlgSkinee_RS_GestionAbsente());
  auto dialogue = std::make_unique<TPasswordDlgSkinee>();
  dialogue->LoginFige = ALoginFige;
  dialogue->SetCaption(ATitre.empty() ? TitreParDefaut() : ATitre);
  dialogue->EditLogin()->setText(QString::fromStdString(ALogin.empty() ? LoginMemorise() : ALogin));
  dialogue->EditMotDePasse()->setText(QString::fromStdString(AMotDePasse));
  const bool automatique = TLigneDeCommande::ParametrePresent("autologin");
  int tentatives = 0;
  while (tentatives < 3) {
    if (!automatique && dialogue->ShowModal() != 1) return 0;
    const std::string login = TexteSaisiNettoye(dialogue->EditLogin()->text().toStdString());
    if (login.empty()) {
      // Nothing to try: shown again, or, with nothing shown, the end.
      if (automatique) return 0;
      // An empty login does not use up one of the three tries, since tentatives is only raised at
      // the end of the loop.
      continue;
    }
    TypeLoginChiffre loginChiffre;
    loginChiffre.SetValeurEnClair(login);
    TypeMotDePasseChiffre motDePasse;
    motDePasse.SetValeurEnClair(dialogue->EditMotDePasse()->text().toStdString());
    // Emptied as soon as the password has been copied into motDePasse, whatever the check then
    // answers.
    dialogue->EditMotDePasse()->clear();
    uint8_t code = 0;
    bool reussi = gestion->VerifierLoginMotDePasse(loginChiffre, motDePasse, code);
    TXiUtilisateur& utilisateurs = *base->GetXiUtilisateur();
    // A right password is not enough: the login must also lead to a record number other than 0 and
    // to a readable record, as the Ident returned comes from fiche.
    const uint32_t numero = reussi ? utilisateurs.ChercherNumeroParLogin(loginChiffre) : 0;
    TypeUtilisateur fiche;
    if (reussi && (numero == 0 || !utilisateurs.LireArticle(numero, fiche))) {
      reussi = false;
      code = 1;
    }
    // Skipped when no data server is current, because there is then nothing to be assigned to.
    if (reussi && !ASansControleAffectation && GetIdentServeurDonneesCourant() != 0) {
      TXiAffectationUtilisateur* affectations = base->GetXiAffectationUtilisateur();
      // A missing assignment table counts as no access.
      if (affectations == nullptr || !affectations->AAccesAuServeur(numero, ServeurDonneesCourant())) {
        reussi = false;
        code = kCodeNonAffecte;
      }
    }
    if (reussi) {
      // Reached only after all the checks, so a refused login never replaces the remembered one.
      if (AMemoriser) Memorise() = loginChiffre;
      AUtilisateur = numero;
      return static_cast<int32_t>(fiche.Ident);
    }
    // Only the missing assignment has its own message; each other code gives the general one, so
    // the user is not told whether login or password was wrong.
    MessageInformation(code == kCodeNonAffecte ? rs::PasswordDlgSkinee_RS_NonAffecte()
                                               : rs::PasswordDlgSkinee_RS_IdentifiantIncorrect(),
                       "");
    ++tentatives;
  }
  return 0;
}

// AGenre picks the right required: 0 the supervisor alone, 1 an administrator of the server
// AServeur, 2 a potential administrator. AUtilisateur is filled in once the password is accepted,
// even if the right is then lacking, so callers must go by the returned value.
bool ConfirmerMotDePasse(uint32_t AServeur, int AGenre, uint32_t& AUtilisateur, bool AMemoriser) {
  AUtilisateur = 0;
  const bool reserve = AGenre == 0;
  // Kind 0 fixes the login and freezes its edit. The last argument turns off the check on the
  // current server, because kind 1 looks at AServeur instead.
  if (Identifier(rs::PasswordDlgSkinee_RS_ConfirmationMotDePasse(), reserve ? "SPR" : "", "", AUtilisateur,
                 reserve, AMemoriser, true) == 0)
    return false;
  const Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  // No null test is needed for the base or its user table here: Identifier throws when either is
  // absent.
  TXiUtilisateur& utilisateurs = *base->GetXiUtilisateur();
  TypeUtilisateur fiche;
  if (!utilisateurs.LireArticle(AUtilisateur, fiche)) return false;
  // The supervisor passes for every kind, before any group or flag is looked at.
  if (AUtilisateur == utilisateurs.NumeroSuperviseur) return true;
  switch (AGenre) {
    case 1: {
      TXiAffectationUtilisateur* affectations = base->GetXiAffectationUtilisateur();
      TXiGroupeUtilisateurs* groupes = base->GetXiGroupeUtilisateurs();
      const uint32_t serveur = base->NumeroServeurDonnees(AServeur);
      // Group 0 stands for no group. An unknown server, a missing assignment table or a user
      // without a group all lead to it, and so to the refusal below.
      const uint32_t groupe =
          affectations != nullptr && serveur != 0 ? affectations->GetNumeroGroupe(AUtilisateur, serveur) : 0;
      TypeGroupeUtilisateurs g;
      if (groupe == 0 || groupes == nullptr || !groupes->LireArticle(groupe, g)) {
        MessageInformation(rs::PasswordDlgSkinee_RS_AucuneAutorisation(), "");
        return false;
      }
      // Belonging to a group of the server is not enough; the group itself must have the
      // administrator level.
      if (g.Autorisations != TypeGenreAutorisation::GA_Admin) {
        MessageInformation(rs::PasswordDlgSkinee_RS_AutorisationsInsuffisantes(), "");
        return false;
      }
      return true;
    }
    case 2:
      if (!fiche.AdminPotentiel) {
        MessageInformation(rs::PasswordDlgSkinee_RS_PasAdministrateur(), "");
        return false;
      }
      return true;
    // Kind 0 ends here for anyone but the supervisor, as does any unknown kind; both are refused
    // without a message.
    default:
      return false;
  }
}

}  // namespace kc::ui
