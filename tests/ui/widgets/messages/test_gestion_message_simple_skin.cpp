// The skinned message handler: the box and buttons of each kind and button
// bit and their answers, the answer without display (never Yes), the help
// box's caption, the adjusted width, the embedded control given back, the
// countdown boxes, every box freed, the main loop's work going on while a
// box waits, other threads never waiting on a box; pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/BouclePrincipale.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/dialogs/ObservateurBoites.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/dialogs/ControleFenetre.h"
#include "ui/widgets/messages/FrameNCheckBox.h"
#include "ui/widgets/messages/GestionMessageSimpleSkin.h"
#include "ui/widgets/messages/MessagesNCheckBox.h"

namespace essai_ui_widgets_messages_gestion_message_simple_skin {

using namespace kc;
using namespace kc::ui;
using essai_ui_observateur_boites::Observateur;
using essai_ui_observateur_boites::Repondre;
using B = TNvBDBouton;

// The handler on a registered stack, as the windowed modes start.
class GestionSkin : public ::testing::Test {
 protected:
  // The dictionary is emptied first so that no extension of an earlier test remains. The stack is
  // registered before the skinned handler is put on it, since the handler needs a stack to go to.
  void SetUp() override {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID, NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>());
    EmpilerGestionMessageSimpleSkin();
  }
  // Messages still waiting are dropped as well, so that they do not reach a later test's idle
  // pass.
  void TearDown() override {
    TSingletonPileMessagesEnAttente::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
};

// The dialog boxes that exist now.
int NombreBoites() {
  // A box released with deleteLater exists until its deferred delete event is handled. Handling
  // these events first lets equal counts before and after a call mean that its box was freed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int n = 0;
  // allWidgets lists hidden widgets too, so a box that was closed but kept still counts.
  for (QWidget* w : QApplication::allWidgets())
    if (dynamic_cast<TNvCustomBoiteDeDialogue*>(w)) ++n;
  return n;
}

void Cliquer(TNvCustomBoiteDeDialogue& boite, B bouton) {
  TNvbsSkinButton* b = boite.Bouton(bouton);
  ASSERT_NE(b, nullptr);
  // The button's handler is replaced with an empty one before the click, so that the answer comes
  // from the button itself and not from a handler set on it.
  boite.SetOnBoutonClick(bouton, {});
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
}

TEST(BoutonsDeMessage, EachBit) {
  // In these cases kbOk gives NvBOK when kbAnnuler is its only companion, and NvBFermer when it is
  // alone or when kbOui is there too. Bits 5 and 8 have no button and give an empty set.
  const struct {
    uint16_t bits;
    TNvBDBoutons boutons;
  } cas[] = {
      {kbOui, BoutonsBD({B::NvBYes})},
      {kbNon, BoutonsBD({B::NvBNo})},
      {kbAnnuler, BoutonsBD({B::NvBCancel})},
      {kbOk, BoutonsBD({B::NvBFermer})},
      {kbAnnuler | kbOk, BoutonsBD({B::NvBCancel, B::NvBOK})},
      {kbAnnuler | kbOk | kbOui, BoutonsBD({B::NvBCancel, B::NvBFermer, B::NvBYes})},
      {kbReessayer, BoutonsBD({B::NvBRetry})},
      {1 << 5, 0},
      {kbOuiPourTous, BoutonsBD({B::NvBYesToAll})},
      {kbNonPourTous, BoutonsBD({B::NvBNoToAll})},
      {1 << 8, 0},
      {kbOui | kbNon, BoutonsBD({B::NvBYes, B::NvBNo})},
  };
  for (const auto& c : cas) EXPECT_EQ(BoutonsDeMessage(c.bits), c.boutons) << "bits " << c.bits;
}

TEST_F(GestionSkin, EachKindShowsItsBoxAndAnswers) {
  // Escape takes the refusing answer among the buttons shown: mrNo for kbOui and kbNon, mrCancel
  // with kbAnnuler, mrNoToAll for the pair that answers for all. NvBFermer counts as mrOk. An
  // error uses the information box, and kind 5, which has no box of its own, the general one.
  const struct {
    uint8_t genre;
    uint16_t boutons;
    B clic;  // NvBAucun: Escape
    const char* classe;
    TNvBDBoutons attendus;
    int resultat;
  } cas[] = {
      {kmConfirmation, kbOui | kbNon, B::NvBYes, "confirmation", BoutonsBD({B::NvBYes, B::NvBNo}), mrYes},
      {kmConfirmation, kbOui | kbNon, B::NvBNo, "confirmation", BoutonsBD({B::NvBYes, B::NvBNo}), mrNo},
      {kmConfirmation, kbOui | kbNon, B::NvBAucun, "confirmation", BoutonsBD({B::NvBYes, B::NvBNo}), mrNo},
      {kmConfirmation, kbOk | kbAnnuler, B::NvBOK, "confirmation", BoutonsBD({B::NvBCancel, B::NvBOK}), mrOk},
      {kmConfirmation, kbOk | kbAnnuler, B::NvBAucun, "confirmation", BoutonsBD({B::NvBCancel, B::NvBOK}),
       mrCancel},
      {kmInformation, kbOk, B::NvBFermer, "information", BoutonsBD({B::NvBFermer}), mrOk},
      {kmErreur, kbOk, B::NvBFermer, "information", BoutonsBD({B::NvBFermer}), mrOk},
      {kmFiche, kbOk, B::NvBFermer, "fiche", BoutonsBD({B::NvBFermer}), mrOk},
      {5, kbReessayer | kbAnnuler, B::NvBRetry, "generale", BoutonsBD({B::NvBRetry, B::NvBCancel}), mrRetry},
      {5, kbOuiPourTous | kbNonPourTous, B::NvBAucun, "generale", BoutonsBD({B::NvBYesToAll, B::NvBNoToAll}),
       mrNoToAll},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.classe) + " " + std::to_string(c.boutons) + " " + std::to_string(int(c.clic)));
    std::string classe, titreMessage, texteMessage;
    TNvBDBoutons boutons = 0;
    // The call under test waits for an answer, so this function runs while the box is open. It
    // notes what the checks need first and answers last, as the box is freed once the call is
    // over.
    Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
      // The general class is tried last, so that a box of one of the three special classes is not
      // noted as general even if it derives from it.
      if (dynamic_cast<TNvConfirmationNCheckBox*>(&boite))
        classe = "confirmation";
      else if (dynamic_cast<TNvInformationNCheckBox*>(&boite))
        classe = "information";
      else if (dynamic_cast<TNvMrFicheNCheckBox*>(&boite))
        classe = "fiche";
      else if (dynamic_cast<TNvSkinBoiteDeDialogueNCheckBox*>(&boite))
        classe = "generale";
      boutons = boite.Boutons();
      if (auto* n = dynamic_cast<TAvecNCheckBox*>(&boite)) {
        titreMessage = n->NCheckBox().GetTitreMessage();
        texteMessage = n->NCheckBox().GetTexteMessage();
      }
      if (c.clic == B::NvBAucun)
        Repondre(boite);
      else
        Cliquer(boite, c.clic);
    });
    const int avant = NombreBoites();
    // After the control come the adjusted width, the wait, and a switch that turns queueing off.
    // With 0, 1, 0 the box has its standard width and the call returns the answer given to it.
    EXPECT_EQ(AfficherMessageSimple(true, "Le texte", "Le titre", c.genre, c.boutons, nullptr, 0, 1, 0), c.resultat);
    EXPECT_EQ(classe, c.classe);
    EXPECT_EQ(boutons, c.attendus);
    EXPECT_EQ(texteMessage, "Le texte");
    // These three kinds write the title in the frame, above the text. The others leave the frame's
    // title empty and use the title as the box's caption, which the observer keeps in Vues.
    const bool titreEnGras = c.genre == kmInformation || c.genre == kmConfirmation || c.genre == kmErreur;
    EXPECT_EQ(titreMessage, titreEnGras ? "Le titre" : "");
    if (!titreEnGras) EXPECT_EQ(observateur.Vues, std::vector<std::string>{"Le titre"});
    EXPECT_EQ(NombreBoites(), avant);  // freed
  }
}

TEST_F(GestionSkin, HelpBoxIsCaptionedWithTheTitle) {
  Observateur observateur([](TNvCustomBoiteDeDialogue& boite) { Repondre(boite); });
  AfficherMessageSimple(true, "Le texte de l'aide", "Titre de l'aide", kmFiche, kbOk, nullptr, 0, 1, 0);
  // The delayed call with a delay of 0 must caption its box the same way; the observer answers it
  // like the first.
  AfficherMessageAvecDelai("Le texte de l'aide", "Titre par délai", 0, kmFiche, kbOk, 1, 0);
  EXPECT_EQ(observateur.Vues, (std::vector<std::string>{"Titre de l'aide", "Titre par délai"}));
}

TEST_F(GestionSkin, NotShownAnswersWithoutConfirming) {
  // In these cases the answer is mrNo when kbNon is offered, otherwise mrCancel with kbAnnuler,
  // otherwise mrOk. All three bits together give mrNo, and kbOui alone gives mrOk, not mrYes, so a
  // caller waiting for mrYes does not go ahead.
  const struct {
    uint8_t genre;
    uint16_t boutons;
    int resultat;
  } cas[] = {
      {kmInformation, kbOk, mrOk},           {kmConfirmation, kbOui | kbNon, mrNo},
      {kmConfirmation, kbOui, mrOk},         {kmConfirmation, kbOk | kbAnnuler, mrCancel},
      {kmErreur, kbOk, mrOk},                {kmFiche, kbOk, mrOk},
      {7, kbOui | kbNon | kbAnnuler, mrNo},
  };
  const int avant = NombreBoites();
  for (const auto& c : cas) {
    EXPECT_EQ(AfficherMessageSimple(false, "m", "t", c.genre, c.boutons, nullptr, 0, 1, 0), c.resultat)
        << int(c.genre) << " " << c.boutons;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(NombreBoites(), avant);
}

TEST_F(GestionSkin, AdjustedWidth) {
  TFont police;
  police.Name = "Arial";
  police.Size = 9;
  const std::string longue(60, 'm');
  const int largeurLongue = TNvRetaillageObjet::LargeurTexteSelonPolice(police, longue);
  // If the long line fitted in the minimum of 300, the widths expected below would say nothing
  // about measuring.
  ASSERT_GT(largeurLongue + 30, 300);
  // The width is that of the widest line plus 30, the part the frame keeps from its labels, and at
  // least 300: a line of 400 gives 430, one of 100 gives 300.
  EXPECT_EQ(LargeurMessageAjustee("court", "t"), 300);
  // The widest line stands in the middle, so measuring just the first or the last one would fail
  // here.
  EXPECT_EQ(LargeurMessageAjustee("court\n" + longue + "\nfin", "t"), largeurLongue + 30);
  // Every kind of line break cuts the text.
  EXPECT_EQ(LargeurMessageAjustee("court\r\n" + longue, "t"), largeurLongue + 30);
  EXPECT_EQ(LargeurMessageAjustee("court\r" + longue, "t"), largeurLongue + 30);
  // The title is measured in bold.
  police.Style = fsBold;
  // The title counts like a line of the text: being wider than "court", it sets the width.
  EXPECT_EQ(LargeurMessageAjustee("court", longue), TNvRetaillageObjet::LargeurTexteSelonPolice(police, longue) + 30);

  int largeurCadre = 0;
  Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
    if (auto* n = dynamic_cast<TAvecNCheckBox*>(&boite)) largeurCadre = n->NCheckBox().GetLargeur();
    Repondre(boite);
  });
  // The seventh argument asks for the adjusted width: with 1 the frame takes the value
  // LargeurMessageAjustee gives, with 0 it keeps its 418.
  AfficherMessageSimple(true, "court\n" + longue, "t", kmInformation, kbOk, nullptr, 1, 1, 0);
  EXPECT_EQ(largeurCadre, largeurLongue + 30);
  AfficherMessageSimple(true, "court", "t", kmInformation, kbOk, nullptr, 1, 1, 0);
  EXPECT_EQ(largeurCadre, 300);
  AfficherMessageSimple(true, "court", "t", kmInformation, kbOk, nullptr, 0, 1, 0);
  EXPECT_EQ(largeurCadre, 418);
}

TEST_F(GestionSkin, EmbeddedControlGoesBack) {
  QWidget parent;
  auto* disposition = new QVBoxLayout(&parent);
  auto* avant = new QLabel("avant", &parent);
  auto* controle = new TControleFenetre(&parent);
  auto* apres = new QLabel("après", &parent);
  controle->resize(250, 120);
  // The control stands between two labels, so that a return to its own place, index 1, differs
  // from being added again at the end.
  disposition->addWidget(avant);
  disposition->addWidget(controle);
  disposition->addWidget(apres);
  // The parent is shown before the geometry is noted, because its layout then places the control;
  // the size set by resize need not last.
  parent.show();
  bool dansLaBoite = false, confirmation = false;
  int clientLargeur = 0, clientHauteur = 0;
  Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
    clientHauteur = boite.ClientHeight();
    // window() gives the box only while the control is inside it, so this must be read before the
    // answer gives the control back.
    dansLaBoite = controle->window() == &boite && controle->isVisible();
    confirmation = dynamic_cast<TNvConfirmation*>(&boite) != nullptr;
    clientLargeur = boite.ClientWidth();
    Repondre(boite);
  });
  const QRect geometrieAvant = controle->geometry();
  EXPECT_EQ(AfficherMessageSimple(true, "invisible", "Adresse", kmConfirmation, kbOui | kbNon, controle, 0, 1, 0),
            mrNo);
  EXPECT_TRUE(dansLaBoite);
  EXPECT_TRUE(confirmation);
  // The content took the control's width (the button row may widen the box).
  EXPECT_GE(clientLargeur, geometrieAvant.width());
  EXPECT_EQ(clientHauteur, geometrieAvant.height());
  EXPECT_EQ(controle->geometry(), geometrieAvant);
  EXPECT_EQ(controle->parentWidget(), &parent);
  EXPECT_EQ(disposition->indexOf(controle), 1);
  EXPECT_TRUE(controle->isVisible());
}

TEST_F(GestionSkin, CountdownBoxesForDelayedMessages) {
  bool avecDelai = false;
  // The observer looks and does not answer. The call can then end only through the countdown of
  // 50, and mrNone tells that no button was chosen.
  Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) { avecDelai = dynamic_cast<TAvecDelai*>(&boite); });
  const int avant = NombreBoites();
  EXPECT_EQ(AfficherMessageAvecDelai("Le serveur s'arrête", "Arrêt", 50, kmErreur, kbOk, 1, 1), mrNone);
  EXPECT_TRUE(avecDelai);
  EXPECT_EQ(NombreBoites(), avant);
}

TEST_F(GestionSkin, BoxesShownWithoutWaitAreFreed) {
  const int avant = NombreBoites();
  Observateur observateur([](TNvCustomBoiteDeDialogue& boite) { Repondre(boite); });
  // Not queued: a confirmation, and an information with queueing off.
  AfficherMessageSimple(true, "c", "t", kmConfirmation, kbOui | kbNon, nullptr, 0, 0, 0);
  // The 1 at the end turns queueing off for this information. The confirmation before it passes 0
  // there and is still not queued, as its kind is shown at once.
  AfficherMessageSimple(true, "i", "t", kmInformation, kbOk, nullptr, 0, 0, 1);
  EXPECT_EQ(NombreBoites(), avant);
  // Queued without wait: freed once the idle pass showed it.
  EXPECT_EQ(AfficherMessageSimple(true, "q", "t", kmInformation, kbOk, nullptr, 0, 0, 0), mrNone);
  // The call came back with mrNone before its box was shown: the message is still in the queue.
  EXPECT_TRUE(TNvCustomMessage::MessagesEnAttente());
  // The test runs no event loop here, so it calls the idle services itself; the queued box is
  // shown during that pass.
  TServicesApplication::Invoquer(dsiIdle);
  // The confirmation, the direct information and the queued one.
  EXPECT_EQ(observateur.Vues.size(), 3u);
  EXPECT_EQ(NombreBoites(), avant);
}

TEST_F(GestionSkin, TheMainLoopWorksWhileABoxWaits) {
  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  std::atomic<bool> tacheFaite{false};
  bool minuterieFaite = false;
  bool boiteEncoreOuverte = false;
  const uint64_t id = boucle.AjouterMinuterie(std::chrono::milliseconds(30), [&] { minuterieFaite = true; }, false);
  Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
    // Joining the thread waits for the posting, not for the task. The task needs the main loop,
    // which therefore has to turn while the box is open.
    std::thread([&] { boucle.Poster([&] { tacheFaite = true; }); }).join();
    // The pointer becomes null if the box is destroyed, so the function below cannot reach a box
    // that is gone. The timer is a child of the box and goes with it.
    QPointer<TNvCustomBoiteDeDialogue> garde(&boite);
    auto* attente = new QTimer(&boite);
    attente->setInterval(5);
    QObject::connect(attente, &QTimer::timeout, [&, garde] {
      // The answer is held back until both the task and the timer have run. Were the loop to stand
      // still behind the box, the box would stay open and the test would not end.
      if (!garde || !tacheFaite || !minuterieFaite) return;
      // Read before the answer, which closes the box.
      boiteEncoreOuverte = garde->isVisible();
      Repondre(*garde);
    });
    attente->start();
  });
  EXPECT_EQ(MessageConfirmation("Attendre ?", ""), mrNo);
  // The timer's function refers to a local variable, so it is removed before that variable goes
  // out of scope.
  boucle.SupprimerMinuterie(id);
  EXPECT_TRUE(tacheFaite);
  EXPECT_TRUE(minuterieFaite);
  EXPECT_TRUE(boiteEncoreOuverte);
}

TEST_F(GestionSkin, AnotherThreadNeverWaitsOnABox) {
  const int avant = NombreBoites();
  // A value that differs from the expected mrNo, so that a reply never written is noticed.
  int reponse = -1;
  // The main thread is held in join and could not handle a click or a key. A call that waited for
  // a box would block both threads, so the refusal has to come back without one.
  std::thread fil([&] { reponse = MessageConfirmation("Depuis une requête", ""); });
  fil.join();
  EXPECT_EQ(reponse, mrNo);
  EXPECT_EQ(NombreBoites(), avant);
}

TEST_F(GestionSkin, Pictures) {
  // The box is compared with its reference picture without a call to Afficher, so nothing waits
  // for an answer here.
  TNvConfirmationNCheckBox confirmation(nullptr);
  confirmation.NCheckBox().SetDisplayHTML(true);
  confirmation.NCheckBox().SetTitreMessage("Suppression");
  confirmation.NCheckBox().SetTexteMessage("Supprimer <b>3 cours</b> de la semaine ?");
  confirmation.NCheckBox().SetTexteCheckBoxBas("Ne plus poser la question");
  EXPECT_TRUE(kc::essai::ui::ResembleReference(confirmation, "message_confirmation_case"));
}

}  // namespace essai_ui_widgets_messages_gestion_message_simple_skin
