// The login window against a users base: attempts, messages, access to the
// current data server, the remembered login, the "autologin" switch, the
// keys, the confirmation before a command by genre, and a grab that shows
// only mask characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "core/crypto/LoginChiffre.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/TablesUtilisateurs.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/saisie/EtatClavier.h"
#include "ui/widgets/saisie/PasswordDlgSkinee.h"

namespace essai_ui_widgets_saisie_password_dlg_skinee {

using namespace kc;
using namespace kc::ui;

// Checks logins against passwords of its own.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  // The code is 1 for an unknown login, 2 for a wrong password and 0 for a match, the one case
  // that returns true. With "dupont" known as "secret", "dupont" and "x" give 2, "inconnu" and "z"
  // give 1.
  bool VerifierLoginMotDePasse(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                               uint8_t& code) override {
    const auto it = MotsDePasse.find(login.GetValeurEnClair());
    code = it == MotsDePasse.end() ? 1 : it->second == motDePasse.GetValeurEnClair() ? 0 : 2;
    return code == 0;
  }
  std::map<std::string, std::string> MotsDePasse;
};

// Records the messages shown.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Answers at once instead of opening a window, which would block the test in a second modal
  // loop. Only the message is kept, in the order of the calls.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t, TControleFenetre*,
                      uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  // Not recorded: a message shown with a delay would not appear in Messages.
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Messages;
};

// A users base (server ident 42 current) with "dupont" (assigned to an
// administrators' group on it), "durand" (not assigned), "admin" (potential
// administrator, assigned to a group without administration rights) and the
// reserved user "SPR"; the connected-user manager and the messages recorded.
struct Monde {
  ::essai::TBaseUtilisateursInstallee Base;
  Intf<IGestionUtilisateurConnecte> Connecte = NouvelleInterface<IGestionUtilisateurConnecte, TConnecteEssai>();
  Intf<IGestionMessageSimple> Gestion = NouvelleInterface<IGestionMessageSimple, TMessagesEssai>();
  // Built from Gestion, which must stay declared above it.
  Intf<IPileGestionMessageSimple> Pile =
      NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(Gestion);
  Intf<IGestionSkin> Skins = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  uint32_t Dupont = 0, Durand = 0, Admin = 0, Spr = 0;

  // The order counts: the users must exist before their numbers can be used for the reserved user
  // and the assignments, and the server's article before anyone is assigned on it.
  Monde() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID, Connecte);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(Pile.get()));
    Dupont = Base.Utilisateur("dupont");
    Durand = Base.Utilisateur("durand");
    Admin = Base.Utilisateur("admin");
    Spr = Base.Utilisateur("SPR");
    TXiUtilisateur& utilisateurs = *Base.Recherche().FUtilisateurs;
    utilisateurs.NumeroSuperviseur = Spr;
    // Standard users (a super-user has access everywhere).
    for (uint32_t numero : {Dupont, Durand, Admin}) {
      // Read, changed and written back, so the other fields keep the values given at creation. SPR
      // is left out of the loop on purpose of the last row of ByGenreWithItsMessages, which needs
      // it without AdminPotentiel.
      TypeUtilisateur u;
      EXPECT_TRUE(utilisateurs.LireArticle(numero, u));
      u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      u.AdminPotentiel = numero == Admin;
      utilisateurs.Modifier(numero, u);
    }
    // The current data server (ident 42) is the server's article.
    TypeServeurDonnees donnees;
    Base.Recherche().FServeurs->InitialiserArticle(donnees);
    donnees.NomSysteme = "Planning";
    const uint32_t serveur = Base.Recherche().FServeurs->Creer(donnees);
    // This is the article number returned by Creer, the same one that the assignments below take,
    // and not the ident 42 that ConfirmerMotDePasse receives.
    Base.Recherche().FServeur = serveur;
    // "durand" gets no assignment at all: the tests use this to tell a user without any profile
    // from one, such as "admin", whose group lacks the rights.
    Base.Affecter(Dupont, Base.Groupe("Administrateurs", TypeGenreAutorisation::GA_Admin), serveur);
    Base.Affecter(Admin, Base.Groupe("Consultants", TypeGenreAutorisation::GA_Consult), serveur);
    auto& mdp = static_cast<TConnecteEssai*>(Connecte.get())->MotsDePasse;
    // The same password for everyone, so that a refusal with "secret" comes from the user's rights
    // and not from the password.
    mdp = {{"dupont", "secret"}, {"durand", "secret"}, {"admin", "secret"}, {"SPR", "secret"}};
    // The remembered login lives outside this object. It is cleared here and in the destructor, so
    // that no row or test starts with the login of the one before.
    OublierLoginMemorise();
  }
  ~Monde() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    OublierLoginMemorise();
  }
  const std::vector<std::string>& Messages() const { return static_cast<TMessagesEssai*>(Gestion.get())->Messages; }
  // Identifier returns the user's Ident but fills its argument with the article number; this turns
  // the second into the first for the comparisons.
  uint32_t Ident(uint32_t numero) {
    TypeUtilisateur u;
    EXPECT_TRUE(Base.Recherche().FUtilisateurs->LireArticle(numero, u));
    return u.Ident;
  }
};

// What the user does at each showing of the login window.
using Geste = std::function<void(TPasswordDlgSkinee&)>;

// The login is typed only if its edit is enabled, since ConfirmerMotDePasse can fix it, and is
// cleared first because a remembered login may be there. The texts are captured by value: the
// gesture runs long after this function has returned.
Geste Saisir(std::string login, std::string motDePasse) {
  return [login, motDePasse](TPasswordDlgSkinee& d) {
    if (d.EditLogin()->isEnabled()) {
      d.EditLogin()->clear();
      QTest::keyClicks(d.EditLogin(), QString::fromStdString(login));
    }
    QTest::keyClicks(d.EditMotDePasse(), QString::fromStdString(motDePasse));
    QTest::mouseClick(d.OKBtn(), Qt::LeftButton);
  };
}

Geste Annuler() {
  return [](TPasswordDlgSkinee& d) { QTest::mouseClick(d.CancelBtn(), Qt::LeftButton); };
}

// Plays the gestures, one per showing, and counts the showings.
class Scenario {
 public:
  // Polls for the window from the modal loop, so it must be built before the call that opens the
  // window, and only one should be alive at a time.
  explicit Scenario(std::vector<Geste> gestes) : FGestes(std::move(gestes)) {
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TPasswordDlgSkinee*>(w); d && d->isVisible() && d != FDernier) {
          // Marks the window being played, so that a tick finding it again during its own gesture
          // would neither count it nor play another gesture.
          FDernier = d;
          ++Affichages;
          // Read before the gesture types anything: this is what the window itself offers.
          Vus.push_back(d->EditMotDePasse()->text().toStdString());
          // Affichages is already incremented, so the first showing plays FGestes[0]. A showing
          // beyond the list is closed but still counted: a test fails on the count instead of
          // hanging.
          if (Affichages <= static_cast<int>(FGestes.size()))
            FGestes[static_cast<size_t>(Affichages - 1)](*d);
          else
            d->close();
          // A gesture that leaves the window open must not block the modal loop.
          if (d->isVisible()) d->close();
          // Forgotten once the gesture is over, because the next showing may use the same window
          // or a new one at the same address, and it must be counted too.
          FDernier = nullptr;
          return;
        }
    });
    FMinuterie.start();
  }
  int Affichages = 0;
  // The password edit's text at each showing.
  std::vector<std::string> Vus;

 private:
  std::vector<Geste> FGestes;
  TPasswordDlgSkinee* FDernier = nullptr;
  QTimer FMinuterie;
};

TEST(Identifier, AttemptsMessagesAccessAndTheRememberedLogin) {
  const std::string incorrect = "Identifiant ou mot de passe incorrect !";
  const std::string nonAffecte = "Cet utilisateur n'est affecté à aucun profil d'utilisation.";
  struct Cas {
    const char* nom;
    std::vector<Geste> gestes;
    bool memoriser;
    bool attenduDupont;
    int affichages;
    std::vector<std::string> messages;
  };
  // A blank login brings the window back without a message. The third wrong attempt ends the call,
  // whatever the login, so there is no fourth showing. A user without a profile gets another try,
  // which the test cancels.
  const std::vector<Cas> cas = {
      {"success", {Saisir("dupont", "secret")}, false, true, 1, {}},
      {"blank login first", {Saisir("   ", "secret"), Saisir("dupont", "secret")}, true, true, 2, {}},
      {"three wrong passwords",
       {Saisir("dupont", "x"), Saisir("dupont", "y"), Saisir("inconnu", "z")},
       false,
       false,
       3,
       {incorrect, incorrect, incorrect}},
      {"cancel", {Annuler()}, true, false, 1, {}},
      {"not assigned", {Saisir("durand", "secret"), Annuler()}, false, false, 2, {nonAffecte}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new world for each row: messages, users and remembered login start afresh.
    Monde m;
    Scenario s(c.gestes);
    // Not 0, so that a failed call is seen to reset it.
    uint32_t article = 99;
    const int32_t ident = Identifier("Titre", "", "", article, false, c.memoriser, false);
    EXPECT_EQ(ident, c.attenduDupont ? static_cast<int32_t>(m.Ident(m.Dupont)) : 0);
    EXPECT_EQ(article, c.attenduDupont ? m.Dupont : 0u);
    EXPECT_EQ(s.Affichages, c.affichages);
    EXPECT_EQ(m.Messages(), c.messages);
    // Both conditions are needed: the cancelled row asks to remember the login but succeeds with
    // none, so nothing is kept.
    EXPECT_EQ(LoginMemorise(), c.attenduDupont && c.memoriser ? "dupont" : "");
    // The password edit is empty at every showing.
    for (const std::string& vu : s.Vus) EXPECT_EQ(vu, "");
  }
}

TEST(Identifier, WithoutAssignmentCheckAndTheRememberedLoginOffered) {
  Monde m;
  {
    // Must be gone before the second Scenario starts: with its single gesture played, its timer
    // would close the next window before the test could read it.
    Scenario s({Saisir("durand", "secret")});
    uint32_t article = 0;
    // The last argument is true here, and "durand" is accepted without any assignment; the same
    // login is refused with false in the test above.
    EXPECT_EQ(Identifier("T", "", "", article, false, true, true), static_cast<int32_t>(m.Ident(m.Durand)));
    EXPECT_EQ(article, m.Durand);
  }
  EXPECT_EQ(LoginMemorise(), "durand");
  std::string propose;
  Scenario s({[&](TPasswordDlgSkinee& d) {
    propose = d.EditLogin()->text().toStdString();
    QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
  }});
  uint32_t article = 0;
  // The argument that asks to remember the login is false this time, yet the login kept by the
  // first call is still offered.
  EXPECT_EQ(Identifier("T", "", "", article, false, false, true), 0);
  EXPECT_EQ(propose, "durand");
}

// The command line for the test's life, then the process's own again.
struct LigneDeCommandeEssai {
  // Saved by the member initialiser, before the constructor body replaces the parameters; the
  // destructor puts them back even when an ASSERT leaves the test early.
  std::vector<std::string> Avant = TLigneDeCommande::ParametresBruts();
  explicit LigneDeCommandeEssai(std::vector<std::string> parametres) {
    TLigneDeCommande::DefinirParametres(std::move(parametres));
  }
  ~LigneDeCommandeEssai() { TLigneDeCommande::DefinirParametres(Avant); }
};

TEST(Identifier, AutologinTriesTheGivenTextsAndABlankLoginEndsAtOnce) {
  struct Cas {
    const char* login;
    const char* motDePasse;
    bool reussi;
    size_t messages;
  };
  // With the switch the given texts are tried again without a window: a wrong password gives three
  // attempts and so three messages, while a blank login stops before the first one.
  for (const Cas& c : {Cas{"dupont", "secret", true, 0}, Cas{"dupont", "faux", false, 3}, Cas{"  ", "secret", false, 0}}) {
    SCOPED_TRACE(c.login);
    Monde m;
    LigneDeCommandeEssai ligne({"programme", "-autologin"});
    ASSERT_TRUE(TLigneDeCommande::ParametrePresent("autologin"));
    // No gesture is planned: a window that opened all the same would be closed and counted, and
    // the check for 0 showings would fail.
    Scenario s({});
    uint32_t article = 0;
    const int32_t ident = Identifier("T", c.login, c.motDePasse, article, false, false, false);
    EXPECT_EQ(ident, c.reussi ? static_cast<int32_t>(m.Ident(m.Dupont)) : 0);
    EXPECT_EQ(m.Messages().size(), c.messages);
    EXPECT_EQ(s.Affichages, 0);
  }
}

TEST(PasswordDlgSkinee, EnterMovesOnAndTheCaptionsWhenShown) {
  Monde m;
  std::vector<std::string> textes;
  bool versMotDePasse = false, versOK = false;
  std::string loginTape;
  Scenario s({[&](TPasswordDlgSkinee& d) {
    textes = {d.PanelTitre()->Caption(), d.Label2()->text().toStdString(), d.Label1()->text().toStdString(),
              d.OKBtn()->Caption(), d.CancelBtn()->Caption()};
    QTest::keyClicks(d.EditLogin(), "dupont");
    // Return must only move the focus, from the login to the password and then to the button. If
    // it validated the window, the steps below would have nothing left to type in.
    QTest::keyClick(d.EditLogin(), Qt::Key_Return);
    // focusWidget() asks the form which child holds its focus, which also works when the window is
    // not the active one.
    versMotDePasse = d.focusWidget() == d.EditMotDePasse();
    // Read after Return, to check that the key has not altered the login.
    loginTape = d.EditLogin()->text().toStdString();
    QTest::keyClicks(d.EditMotDePasse(), "secret");
    QTest::keyClick(d.EditMotDePasse(), Qt::Key_Return);
    versOK = d.focusWidget() == d.OKBtn();
    QTest::mouseClick(d.OKBtn(), Qt::LeftButton);
  }});
  uint32_t article = 0;
  EXPECT_NE(Identifier("", "", "", article, false, false, false), 0);
  EXPECT_EQ(textes, (std::vector<std::string>{"Identification", "Identifiant de connexion :", "Mot de passe :",
                                              "Valider", "Annuler"}));
  EXPECT_TRUE(versMotDePasse);
  EXPECT_TRUE(versOK);
  EXPECT_EQ(loginTape, "dupont");
}

TEST(PasswordDlgSkinee, AGrabAfterTypingShowsOnlyMaskCharacters) {
  Monde m;
  // Caps Lock off, so that the warning stays hidden.
  struct Eteint : IEtatClavier {
    std::optional<bool> VerrMajActive() override { return false; }
  };
  // The window's caps-lock warning reads this state instead of the machine's, so the picture does
  // not depend on the keyboard.
  SetEtatClavier(std::make_shared<Eteint>());
  Scenario s({[&](TPasswordDlgSkinee& d) {
    QTest::keyClicks(d.EditLogin(), "dupont");
    QTest::keyClicks(d.EditMotDePasse(), "secret");
    EXPECT_EQ(d.EditMotDePasse()->displayText().contains(QStringLiteral("secret")), false);
    // The mask changes only the display: text() still returns what was typed.
    EXPECT_EQ(d.EditMotDePasse()->text(), QStringLiteral("secret"));
    // No blinking caret and no hovered button in the picture: the focus on
    // the form, the mouse over a label.
    d.setFocus(Qt::OtherFocusReason);
    QTest::mouseMove(d.Label2(), QPoint(2, 2));
    // Lets the events still waiting after the focus and mouse changes be handled before the
    // picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(kc::essai::ui::ResembleReference(d, "password_dlg_skinee"));
    QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
  }});
  uint32_t article = 0;
  EXPECT_EQ(Identifier("", "", "", article, false, false, false), 0);
  // The state is global: without this, the tests that follow would keep reading the one installed
  // here.
  SetEtatClavier(nullptr);
}

TEST(ConfirmerMotDePasse, ByGenreWithItsMessages) {
  const std::string insuffisant = "Vous n'avez pas les autorisations suffisantes pour activer cette commande.";
  const std::string aucune = "Vous n'avez aucune autorisation pour ce planning.";
  const std::string pasAdmin = "Vous n'avez pas les autorisations pour administrer un planning.";
  struct Cas {
    int genre;
    const char* login;
    bool attendu;
    std::vector<std::string> messages;
  };
  // "dupont" and "admin" are opposites: the first has the administrators' group but not
  // AdminPotentiel, the second AdminPotentiel but a group without the rights. Each passes one of
  // genres 1 and 2 and fails the other, so a check that mixed up the two rights would show.
  const std::vector<Cas> cas = {
      {0, nullptr, true, {}},            // the reserved user, login fixed
      {1, "dupont", true, {}},           // administrators' group
      {1, "admin", false, {insuffisant}},
      {1, "durand", false, {aucune}},
      {2, "admin", true, {}},
      {2, "dupont", false, {pasAdmin}},
      {2, "SPR", true, {}},  // the reserved user without AdminPotentiel
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.genre << " " << (c.login ? c.login : "(fixed)"));
    Monde m;
    bool fige = false;
    std::string login;
    // The state of the login edit is read before Saisir types, since typing would hide what the
    // window proposed. A refused row has no second gesture: if the window came back, Scenario
    // would close it.
    Scenario s({[&](TPasswordDlgSkinee& d) {
      fige = !d.EditLogin()->isEnabled();
      login = d.EditLogin()->text().toStdString();
      // For genre 0 the login is null and becomes an empty text, which is never typed because the
      // edit is disabled; only the password is entered.
      Saisir(c.login ? c.login : "", "secret")(d);
    }});
    uint32_t article = 0;
    EXPECT_EQ(ConfirmerMotDePasse(42, c.genre, article, false), c.attendu);
    EXPECT_EQ(m.Messages(), c.messages);
    EXPECT_EQ(fige, c.genre == 0);
    // The fixed login is that of the reserved user; for the other genres the edit starts empty, as
    // Monde has cleared the remembered login.
    EXPECT_EQ(login, c.genre == 0 ? "SPR" : "");
  }
}

}  // namespace essai_ui_widgets_saisie_password_dlg_skinee
