// The outgoing-mail settings windows: the frame's values, Valider's checks
// with their messages and focus, the editor installed for the settings
// request, the connection test against the loopback SMTP server with and
// without the Ctrl+Alt trace, and the trace file's creation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "output/ParametresSmtp.h"
#include "tests/output/ServeurSmtpEssai.h"
#include "tests/output/TraceEssai.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/saisie/EtatClavier.h"
#include "ui/windows/ParametresMessagerie.h"

namespace essai_ui_windows_parametres_messagerie {

using namespace kc;
using namespace kc::ui;
namespace fs = std::filesystem;

// Records the messages shown with their titles.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // The three lists grow together, so one index gives the text, the title and the kind of the same
  // message.
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    Titres.push_back(titre);
    Genres.push_back(genre);
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Messages, Titres;
  std::vector<uint8_t> Genres;
};

// The message handler and the skins registered; the opener recorded; a
// temporary folder of the test's own as $TMPDIR.
struct Monde {
  Intf<IGestionMessageSimple> Gestion = NouvelleInterface<IGestionMessageSimple, TMessagesEssai>();
  Intf<IPileGestionMessageSimple> Pile =
      NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(Gestion);
  Intf<IGestionSkin> Skins = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  std::vector<std::vector<std::string>> Ouvertures;
  fs::path Temporaire;
  std::string AncienTmpdir;
  bool AvaitTmpdir = false;

  Monde() {
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(Pile.get()));
    // The lambda keeps this pointer, so the destructor has to remove the opener before the object
    // goes away. Nothing is really opened: the command line is just kept.
    DefinirOuvreurFichier([this](const std::vector<std::string>& argv) { Ouvertures.push_back(argv); });
    // Worked out while TMPDIR still has its former value. mkdtemp replaces the six X in the string
    // itself, so modele holds the real folder name afterwards.
    std::string modele = (fs::temp_directory_path() / "essai-messagerie-XXXXXX").string();
    // A non-fatal failure, because the fatal assertions return from the function and can't be used
    // in a constructor.
    if (!mkdtemp(modele.data())) ADD_FAILURE() << "no temporary folder";
    Temporaire = modele;
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. The
    // flag tells a variable that was absent from one that was empty, so the destructor can restore
    // either state.
    if (const char* t = std::getenv("TMPDIR")) {
      AvaitTmpdir = true;
      AncienTmpdir = t;
    }
    setenv("TMPDIR", Temporaire.c_str(), 1);
  }
  ~Monde() {
    if (AvaitTmpdir)
      setenv("TMPDIR", AncienTmpdir.c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::error_code ec;
    // The overload with an error code doesn't throw for a file system error, which would end the
    // program if it left a destructor.
    fs::remove_all(Temporaire, ec);
    DefinirOuvreurFichier(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TMessagesEssai& Messages() { return *static_cast<TMessagesEssai*>(Gestion.get()); }
};

// Settings that pass Valider's checks and are already confirmed. The tests then spoil one value at
// a time, or set Confirmes to false when they need to see it change.
TypeParametresSmtp Complets(uint16_t port = 25) {
  TypeParametresSmtp p = kc::essai::ParametresSmtpEssai(port);
  p.NomExpediteur = "Marie Curie";
  p.AdresseExpediteur = "marie@exemple.fr";
  p.IgnorerStartTls = true;
  return p;
}

// The tests that look at the focus need an active window, not just a visible one. A fatal failure
// here leaves this function alone; the calling test goes on with the failure recorded.
void Montrer(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The settings store the delay in milliseconds and the slider shows seconds, from 10 to 60. Values
// outside are brought to the nearest end and read back that way: 0 becomes 10000, 600000 becomes
// 60000.
TEST(FrameParametresMessagerie, ValuesThereAndBack) {
  Monde monde;
  struct Cas {
    const char* nom;
    uint32_t timeOut;
    bool implicite, ignorer;
    int reglette;
    uint32_t timeOutRelu;
    // What is read back may differ from what was loaded: with both flags set, only IgnorerStartTls
    // returns true. Explicit TLS is the choice shown when neither flag is set.
    bool impliciteRelu, ignorerRelu, explicite;
  };
  const Cas cas[] = {
      {"stored 0 shows the minimum", 0, false, false, 10, 10000, false, false, true},
      {"60 s", 60000, true, false, 60, 60000, true, false, false},
      {"above the maximum", 600000, false, true, 60, 60000, false, true, false},
      {"IgnorerStartTls wins over TLSImplicite", 25000, true, true, 25, 25000, false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFrameParametresMessagerie frame;
    TypeParametresSmtp p = Complets(587);
    p.TimeOut = c.timeOut;
    p.TLSImplicite = c.implicite;
    p.IgnorerStartTls = c.ignorer;
    frame.ChargerParametres(p);
    EXPECT_EQ(frame.RegletteTimeout()->value(), c.reglette);
    EXPECT_EQ(frame.LabelTimeout()->text().toStdString(), std::to_string(c.reglette) + " secondes");
    EXPECT_EQ(frame.rbTLSExplicite()->Checked(), c.explicite);
    TypeParametresSmtp relu;
    frame.RecupererParametres(relu);
    EXPECT_EQ(relu.TimeOut, c.timeOutRelu);
    EXPECT_EQ(relu.TLSImplicite, c.impliciteRelu);
    EXPECT_EQ(relu.IgnorerStartTls, c.ignorerRelu);
    EXPECT_EQ(relu.PortTcpServeur, 587);
    EXPECT_EQ(relu.NomServeur, "127.0.0.1");
  }
  // The slider moved by hand to 60.
  TFrameParametresMessagerie frame;
  frame.ChargerParametres(Complets());
  // Moving the slider must update both the label and the value read back, without loading the
  // settings again.
  frame.RegletteTimeout()->setValue(60);
  TypeParametresSmtp relu;
  frame.RecupererParametres(relu);
  EXPECT_EQ(relu.TimeOut, 60000u);
  EXPECT_EQ(frame.LabelTimeout()->text().toStdString(), "60 secondes");
}

// The stored account and password reach the edits only if authentication is on, so the same
// settings are loaded twice, first without it, then with it.
TEST(FrameParametresMessagerie, CredentialsOnlyWithAuthentication) {
  Monde monde;
  TypeParametresSmtp p = Complets();
  p.Identifiant.SetValeurEnClair("compte");
  p.MotDePasse.SetValeurEnClair("secret");
  TFrameParametresMessagerie frame;
  frame.ChargerParametres(p);
  // The account is present in the settings but not displayed, and the panel is disabled.
  EXPECT_TRUE(frame.EditNomCompteSMTP()->text().isEmpty());
  EXPECT_FALSE(frame.PanelAuthentificationSMTP()->isEnabled());
  p.AvecAuthentification = true;
  frame.ChargerParametres(p);
  EXPECT_EQ(frame.EditNomCompteSMTP()->text().toStdString(), "compte");
  EXPECT_EQ(frame.EditMotDePasseSMTP()->text().toStdString(), "secret");
  EXPECT_TRUE(frame.PanelAuthentificationSMTP()->isEnabled());
  TypeParametresSmtp relu;
  frame.RecupererParametres(relu);
  EXPECT_TRUE(relu.AvecAuthentification);
  EXPECT_EQ(relu.Identifiant.GetValeurEnClair(), "compte");
  EXPECT_EQ(relu.Identifiant.FModeComparaison, 0u);
  EXPECT_EQ(relu.MotDePasse.GetValeurEnClair(), "secret");
  // A value that does not unscramble leaves both edits empty.
  p.Identifiant.FValeurChiffree = {1, 2, 3};
  // Only the account is damaged; the password would still be readable, yet both edits are emptied,
  // so no half of a pair is shown.
  frame.ChargerParametres(p);
  EXPECT_TRUE(frame.EditNomCompteSMTP()->text().isEmpty());
  EXPECT_TRUE(frame.EditMotDePasseSMTP()->text().isEmpty());
  // A port that is not a number is a conversion error.
  frame.EditPortSmtp()->setText("vingt-cinq");
  EXPECT_THROW(frame.RecupererParametres(relu), EConvertError);
}

// Each case leaves one or two values missing and expects a single message, the focus on the faulty
// edit and a form still open. The cases with two faults fix the order: the sender name and the
// address for copies are both checked before the server.
TEST(FicheParametresInternet, ValiderChecksInOrderWithMessageAndFocus) {
  Monde monde;
  using Reglage = std::function<void(TFicheParametresInternet&)>;
  struct Cas {
    const char* nom;
    Reglage reglage;
    std::string message;
    std::function<QWidget*(TFicheParametresInternet&)> fautive;
  };
  const std::string serveur =
      "Vous devez spécifier le nom ou l'adresse IP du serveur de messagerie dans la rubrique \"Courrier sortant "
      "(SMTP)\".";
  // Blanks count as empty: the address "  " is refused like a missing one. In the last case the
  // account edit can take the focus only because ticking the box enables its panel.
  const Cas cas[] = {
      {"no sender name, no server either",
       [](auto& f) {
         f.EditName()->clear();
         f.Frame()->EditSmtp()->clear();
       },
       "Vous devez spécifier le nom de l'expéditeur.", [](auto& f) { return f.EditName(); }},
      {"no sender address", [](auto& f) { f.EditEmail()->setText("  "); },
       "Vous devez spécifier l'adresse électronique de l'expéditeur.", [](auto& f) { return f.EditEmail(); }},
      {"copies kept without their address",
       [](auto& f) {
         f.CBConserverUneCopie()->SetChecked(true);
         f.Frame()->EditSmtp()->clear();
       },
       "Vous devez spécifier l'adresse électronique de destination des copies.",
       [](auto& f) { return f.EditAdresseDesCopies(); }},
      {"no server", [](auto& f) { f.Frame()->EditSmtp()->clear(); }, serveur,
       [](auto& f) { return f.Frame()->EditSmtp(); }},
      {"authentication without account",
       [](auto& f) { f.Frame()->CheckBoxRequiertAuthentification()->SetChecked(true); },
       "Vous devez spécifier un identifiant pour la connexion au serveur de messagerie.",
       [](auto& f) { return f.Frame()->EditNomCompteSMTP(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The world is shared by the cases, so the messages of the previous one have to go before the
    // count of one is checked.
    monde.Messages().Messages.clear();
    TFicheParametresInternet fiche;
    // Shows the part that holds the address for copies; a hidden edit could not receive the focus
    // expected in the third case.
    fiche.SetAvecUtilisateurComplet(true);
    fiche.ChargerParametres(Complets());
    Montrer(fiche);
    // Puts the focus on the button first, so that finding it on an edit afterwards proves that
    // Valider moved it.
    fiche.BtnValider()->setFocus();
    c.reglage(fiche);
    QTest::mouseClick(fiche.BtnValider(), Qt::LeftButton);
    ASSERT_EQ(monde.Messages().Messages.size(), 1u);
    EXPECT_EQ(monde.Messages().Messages[0], c.message);
    EXPECT_EQ(QApplication::focusWidget(), c.fautive(fiche));
    // 0 means the form has not been given a result: the refusal keeps it open.
    EXPECT_EQ(ModalResultForme(&fiche), 0);
    TypeParametresSmtp relu;
    fiche.RecupererParametres(relu);
    EXPECT_TRUE(relu.Confirmes);  // as loaded: a refused Valider changes nothing
  }
}

// An empty port is not an error: Valider writes 25 in the edit and accepts the form.
TEST(FicheParametresInternet, EmptyPortBecomes25AndValiderConfirms) {
  Monde monde;
  TFicheParametresInternet fiche;
  // Loaded with 2525, so the 25 seen later can't be the port that was loaded. Confirmes starts at
  // false for the same reason.
  TypeParametresSmtp p = Complets(2525);
  p.Confirmes = false;
  fiche.ChargerParametres(p);
  Montrer(fiche);
  fiche.Frame()->EditPortSmtp()->clear();
  QTest::mouseClick(fiche.BtnValider(), Qt::LeftButton);
  EXPECT_TRUE(monde.Messages().Messages.empty());
  EXPECT_EQ(fiche.Frame()->EditPortSmtp()->text().toStdString(), "25");
  EXPECT_EQ(ModalResultForme(&fiche), mrOk);
  TypeParametresSmtp relu;
  fiche.RecupererParametres(relu);
  EXPECT_EQ(relu.PortTcpServeur, 25);
  EXPECT_TRUE(relu.Confirmes);
}

// Hiding the part must shorten the form and move the test button up by the same number of pixels,
// which keeps the button's distance to the bottom edge.
TEST(FicheParametresInternet, CompleteUserPartShownAndTheLayoutClosesUp) {
  Monde monde;
  TFicheParametresInternet fiche;
  fiche.SetAvecUtilisateurComplet(true);
  const int avec = fiche.height();
  const int testerAvec = fiche.BtnTesterSmtp()->y();
  fiche.SetAvecUtilisateurComplet(false);
  // isHidden tells the widget's own state, so it can be checked although the form was never shown;
  // isVisible would be false in both layouts.
  EXPECT_TRUE(fiche.PanelUtilisateurPlus()->isHidden());
  EXPECT_EQ(avec - fiche.height(), testerAvec - fiche.BtnTesterSmtp()->y());
  // Strictly more than the panel's height: the gap next to it has to close as well.
  EXPECT_GT(avec - fiche.height(), fiche.PanelUtilisateurPlus()->height());
}

// A data server's profiles: a fixed list, or an error.
class TProfilsEssai : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  // Erreur is read at each call, so a test can make a service fail after the form has already used
  // it.
  void RecupererListe(TArrayProfilMessagerie& AProfils) override {
    if (Erreur) throw Exception("serveur indisponible");
    AProfils = Liste;
  }
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const std::string&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const std::string&) override {}
  TArrayProfilMessagerie Liste;
  bool Erreur = false;
};

// A profile replaces the server part of the settings, while the sender's name and address stay
// those of the form, even when the profile carries a sender name.
TEST(FicheParametresInternet, ChoosingAProfileKeepsTheSenderPart) {
  Monde monde;
  auto service = NouvelleInterface<IServiceProfilsMessagerie, TProfilsEssai>();
  // Refers to the object that service owns, so changes made here are seen by the form at its next
  // request.
  auto& profils = *static_cast<TProfilsEssai*>(service.get());
  TypeProfilMessagerie academie;
  academie.Identifiant = "p1";
  academie.Nom = "Académie";
  academie.Parametres = ParametresSmtpParDefaut();
  academie.Parametres.NomServeur = "smtp.academie.fr";
  academie.Parametres.PortTcpServeur = 465;
  academie.Parametres.TLSImplicite = true;
  // A marker that must not appear in the form; the checks after each choice expect the name typed
  // there.
  academie.Parametres.NomExpediteur = "Ne pas prendre";
  academie.Parametres.TimeOut = 30000;
  TypeProfilMessagerie lycee = academie;
  lycee.Identifiant = "p2";
  lycee.Nom = "Lycée";
  lycee.Parametres.NomServeur = "smtp.lycee.fr";
  profils.Liste = {academie, lycee};

  TFicheParametresInternet fiche;
  fiche.ChargerParametres(Complets());
  EXPECT_TRUE(fiche.BtnRecuperationProfils()->isHidden());
  const int sans = fiche.height();
  fiche.DefinirServiceProfils(service);
  EXPECT_FALSE(fiche.BtnRecuperationProfils()->isHidden());
  // The button appears without changing the height of the form.
  EXPECT_EQ(fiche.height(), sans);
  // Typed rather than loaded, so the choice of a profile must respect what is in the edit, not
  // fall back to the loaded "Marie Curie".
  fiche.EditName()->setText("Irène Joliot");
  fiche.ChoisirProfil(0);
  TypeParametresSmtp relu;
  fiche.RecupererParametres(relu);
  EXPECT_EQ(relu.NomServeur, "smtp.academie.fr");
  EXPECT_EQ(relu.PortTcpServeur, 465);
  EXPECT_TRUE(relu.TLSImplicite);
  EXPECT_EQ(relu.TimeOut, 30000u);
  EXPECT_EQ(relu.NomExpediteur, "Irène Joliot");
  EXPECT_EQ(relu.AdresseExpediteur, "marie@exemple.fr");

  // The menu under the button lists the names; its choice loads the profile.
  Montrer(fiche);
  std::vector<std::string> noms;
  // Queued before the click because it has to run while the menu is open: noms is read as soon as
  // the click returns. A fatal failure inside ends the lambda, not the test.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) noms.push_back(a->text().toStdString());
    // Index 1 is "Lycée". Triggering an action from code doesn't close the menu, hence the
    // explicit close that follows.
    menu->actions().at(1)->trigger();
    menu->close();
  });
  QTest::mouseClick(fiche.BtnRecuperationProfils(), Qt::LeftButton);
  EXPECT_EQ(noms, (std::vector<std::string>{"Académie", "Lycée"}));
  fiche.RecupererParametres(relu);
  EXPECT_EQ(relu.NomServeur, "smtp.lycee.fr");
  EXPECT_EQ(relu.NomExpediteur, "Irène Joliot");

  // A service in error counts as no profile.
  profils.Erreur = true;
  // Giving the same service again makes the form ask for the list again; the exception must be
  // absorbed, the old profiles dropped and the button hidden.
  fiche.DefinirServiceProfils(service);
  EXPECT_TRUE(fiche.Profils().empty());
  EXPECT_TRUE(fiche.BtnRecuperationProfils()->isHidden());
}

// The editor the settings request waits for: the form, shown modally.
TEST(FicheParametresInternet, IsTheEditorOfTheSettingsRequest) {
  Monde monde;
  // Puts the form in place as the editor that EditerParametres calls; the last line of the test
  // withdraws it, so it doesn't stay for the tests that follow.
  InstallerEditeurParametresSmtp();
  struct Cas {
    bool valider;
    bool complet;
  };
  for (const Cas c : {Cas{true, true}, Cas{false, false}}) {
    SCOPED_TRACE(c.valider);
    // vu shows that the callback found the form: a fatal failure inside the lambda would not stop
    // the test by itself.
    bool vu = false, plusVisible = true;
    // EditerParametres returns only after the form is closed, so the gestures are queued first and
    // run in the modal loop. The captured variables are still alive then.
    QTimer::singleShot(0, [&] {
      auto* fiche = dynamic_cast<TFicheParametresInternet*>(QApplication::activeModalWidget());
      // If the active modal widget isn't the form, a visible form among the top-level windows is
      // taken instead.
      if (!fiche) {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* f = dynamic_cast<TFicheParametresInternet*>(w); f && f->isVisible()) fiche = f;
      }
      ASSERT_NE(fiche, nullptr);
      vu = true;
      plusVisible = !fiche->PanelUtilisateurPlus()->isHidden();
      fiche->EditName()->setText("Pierre Curie");
      QTest::mouseClick(c.valider ? fiche->BtnValider() : fiche->BtnAnnuler(), Qt::LeftButton);
    });
    TypeParametresSmtp p = Complets();
    p.Confirmes = false;
    EXPECT_EQ(TDemandeParametresInternet::EditerParametres(p, nullptr, c.complet), c.valider);
    EXPECT_TRUE(vu);
    EXPECT_EQ(plusVisible, c.complet);
    // The name is typed in both cases. Cancelling must leave the caller's settings as they were,
    // Confirmes included.
    EXPECT_EQ(p.NomExpediteur, c.valider ? "Pierre Curie" : "Marie Curie");
    EXPECT_EQ(p.Confirmes, c.valider);
  }
  TDemandeParametresInternet::DefinirEditeur(nullptr);
}

// The test button against the loopback server: the texts of success and
// failure, and the trace file only for exactly Ctrl+Alt.
TEST(FicheParametresInternet, ConnectionTestAndItsTrace) {
  Monde monde;
  kc::essai::TServeurSmtpEssai serveur;
  kc::essai::TServeurSmtpEssai::TOptions options;
  options.RefuserMotDePasse = true;
  kc::essai::TServeurSmtpEssai refusant(options);
  struct Cas {
    const char* nom;
    Qt::KeyboardModifiers touches;
    bool refus;
    bool trace;
  };
  const Cas cas[] = {
      {"plain click", Qt::NoModifier, false, false},
      {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false, true},
      {"Ctrl+Shift+Alt", Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, false, false},
      {"Ctrl+Alt, refused password", Qt::ControlModifier | Qt::AltModifier, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    monde.Messages().Messages.clear();
    monde.Messages().Titres.clear();
    monde.Ouvertures.clear();
    TFicheParametresInternet fiche;
    // The port decides which server answers. Authentication is switched on only for the refusing
    // one, since without it no password would be sent to refuse.
    TypeParametresSmtp p = Complets(c.refus ? refusant.Port() : serveur.Port());
    p.Confirmes = false;
    if (c.refus) {
      p.AvecAuthentification = true;
      p.Identifiant.SetValeurEnClair("compte");
      p.MotDePasse.SetValeurEnClair("motdepassesecret");
    }
    fiche.ChargerParametres(p);
    Montrer(fiche);
    QTest::mouseClick(fiche.BtnTesterSmtp(), Qt::LeftButton, c.touches);
    ASSERT_EQ(monde.Messages().Messages.size(), 1u);
    if (c.refus) {
      EXPECT_EQ(monde.Messages().Titres[0], "La connexion avec le serveur de messagerie a échoué");
      // 535 is the SMTP reply for refused credentials; the server's answer has to reach the user
      // inside the message.
      EXPECT_NE(monde.Messages().Messages[0].find("535"), std::string::npos) << monde.Messages().Messages[0];
    } else {
      EXPECT_EQ(monde.Messages().Messages[0],
                "La connexion avec le serveur de messagerie a pu être établie à partir de ce poste.");
    }
    TypeParametresSmtp relu;
    fiche.RecupererParametres(relu);
    EXPECT_FALSE(relu.Confirmes);  // forced only for the test
    if (!c.trace) {
      EXPECT_TRUE(monde.Ouvertures.empty());
      // Follows a case that did write a trace, so it relies on the folder being removed at the end
      // of that case.
      EXPECT_TRUE(fs::is_empty(monde.Temporaire));
      continue;
    }
    // Fatal checks, because the next lines index into the recorded command: the program, then the
    // path of the trace.
    ASSERT_EQ(monde.Ouvertures.size(), 1u);
    ASSERT_EQ(monde.Ouvertures[0].size(), 2u);
    EXPECT_EQ(monde.Ouvertures[0][0], "xdg-open");
    const fs::path trace = monde.Ouvertures[0][1];
    EXPECT_EQ(trace.filename(), "TestParametresSmtp.log");
    // The trace sits one level down, in a folder of its own directly under TMPDIR.
    EXPECT_EQ(trace.parent_path().parent_path(), monde.Temporaire);
    std::ifstream f(trace);
    std::stringstream texte;
    texte << f.rdbuf();
    // A successful test gets as far as MAIL FROM; a refused one shows the server's 535 reply
    // instead.
    EXPECT_NE(texte.str().find(c.refus ? "<< 535" : ">> MAIL FROM"), std::string::npos) << texte.str();
    // The password has an unusual spelling so that this search can't match other text. It matters
    // in the refused case, the one that sends it.
    EXPECT_EQ(texte.str().find("motdepassesecret"), std::string::npos);
    fs::remove_all(trace.parent_path());
  }
}

// The trace file: new, private, never through a link planted in the
// temporary folder, whatever the umask.
TEST(FichierTraceTest, NewPrivateFileNeverThroughALink) {
  Monde monde;
  const fs::path victime = monde.Temporaire / "victime.txt";
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the calls below.
  std::ofstream(victime) << "intact";
  fs::create_symlink(victime, monde.Temporaire / "TestParametresSmtp.log");
  // With no mask, the permissions seen later are exactly those the function asks for; an ordinary
  // mask could hide a mode that is too wide.
  const mode_t ancien = umask(0);
  std::string premier, second;
  try {
    premier = CreerFichierTraceTest();
    second = CreerFichierTraceTest();
  } catch (...) {
    // The mask belongs to the whole process, so it is put back before the exception goes on.
    umask(ancien);
    throw;
  }
  umask(ancien);
  EXPECT_NE(premier, second);
  for (const std::string& nom : {premier, second}) {
    struct stat s {};
    // lstat describes the name itself; stat would follow a link and report its target as a regular
    // file.
    ASSERT_EQ(lstat(nom.c_str(), &s), 0) << nom;
    EXPECT_TRUE(S_ISREG(s.st_mode));
    // Masking with 07777 drops the file type and keeps the set-id and sticky bits, so these must
    // be clear too. The parent folder is checked the same way, with 0700.
    EXPECT_EQ(s.st_mode & 07777, 0600u);
    EXPECT_EQ(s.st_size, 0);
    EXPECT_EQ(s.st_uid, geteuid());
    struct stat d {};
    ASSERT_EQ(lstat(fs::path(nom).parent_path().c_str(), &d), 0);
    EXPECT_TRUE(S_ISDIR(d.st_mode));
    EXPECT_EQ(d.st_mode & 07777, 0700u);
    EXPECT_EQ(fs::path(nom).parent_path().parent_path(), monde.Temporaire);
  }
  std::ifstream f(victime);
  std::string contenu;
  std::getline(f, contenu);
  // Had the link been followed, this file would have been emptied or written to. The link itself
  // must also still be there.
  EXPECT_EQ(contenu, "intact");
  EXPECT_TRUE(fs::is_symlink(monde.Temporaire / "TestParametresSmtp.log"));
}

// The form with the complete user part, authentication on and a profile
// offered, as a person looked at it.
TEST(FicheParametresInternet, Picture) {
  Monde monde;
  auto service = NouvelleInterface<IServiceProfilsMessagerie, TProfilsEssai>();
  TypeProfilMessagerie profil;
  profil.Nom = "Académie";
  profil.Parametres = ParametresSmtpParDefaut();
  static_cast<TProfilsEssai*>(service.get())->Liste = {profil};
  TFicheParametresInternet fiche;
  fiche.SetAvecUtilisateurComplet(true);
  // Gives the form one profile, without which the profiles button would stay hidden.
  fiche.DefinirServiceProfils(service);
  TypeParametresSmtp p = Complets(587);
  p.AvecAuthentification = true;
  p.Identifiant.SetValeurEnClair("marie");
  p.MotDePasse.SetValeurEnClair("secret");
  p.TimeOut = 30000;
  p.IgnorerStartTls = false;
  p.ConserverUneCopie = true;
  p.AdresseDesCopies = "archives@exemple.fr";
  // Caps Lock off, so that the warning stays hidden.
  struct Eteint : IEtatClavier {
    std::optional<bool> VerrMajActive() override { return false; }
  };
  // Set before the settings are loaded and the form shown, and withdrawn at the end, because the
  // state is shared beyond this form.
  SetEtatClavier(std::make_shared<Eteint>());
  fiche.ChargerParametres(p);
  fiche.show();
  // Being exposed is enough here: the test needs the window drawn, not active.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  // No caret and no hovered button: the focus on the form, the mouse away.
  fiche.setFocus(Qt::OtherFocusReason);
  QTest::mouseMove(&fiche, QPoint(4, fiche.height() - 4));
  // Lets the repaints caused by the focus and mouse changes happen before the comparison.
  QApplication::processEvents();
  EXPECT_TRUE(kc::essai::ui::ResembleReference(fiche, "fiche_parametres_internet"));
  SetEtatClavier(nullptr);
}

}  // namespace essai_ui_windows_parametres_messagerie
