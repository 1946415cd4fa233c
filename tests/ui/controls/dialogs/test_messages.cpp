// The message boxes: the look of each kind (band colours, grey set without a
// skin, the skin's set with one), the captions with the application's name
// and its fallback, the initial focus, and the queue: boxes queued without
// wait shown one after the other by the idle service and freed, a box shown
// with wait waiting (blocked, not polling) for the box on screen, a
// confirmation never queued; pictures against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "app/MessagesSimples.h"
#include "app/ServicesApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/dialogs/ObservateurBoites.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/dialogs/Messages.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_dialogs_messages {

using namespace kc;
using namespace kc::ui;
using B = TNvBDBouton;

constexpr TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

// Each test starts with no queue and no application-information service.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    TSingletonPileMessagesEnAttente::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  void TearDown() override {
    TSingletonPileMessagesEnAttente::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
    TServicesApplication::Finaliser();
  }
};

using essai_ui_observateur_boites::Observateur;
using essai_ui_observateur_boites::Repondre;

TNvInformation* NouvelleInformation(const std::string& caption) {
  auto* boite = new TNvInformation(nullptr);
  boite->SetCaption(caption);
  return boite;
}

TEST_F(Messages, NoQueueBeforeAnyBox) {
  EXPECT_FALSE(TNvCustomMessage::MessageAffiche());
  EXPECT_FALSE(TNvCustomMessage::MessagesEnAttente());
  // The queries create nothing.
  EXPECT_EQ(TSingletonPileMessagesEnAttente::Existante(), nullptr);
}

TEST_F(Messages, LookOfEachKind) {
  TNvInformation information(nullptr);
  TNvConfirmation confirmation(nullptr);
  TNvMrFiche fiche(nullptr, "Aide");
  const struct {
    TNvCustomMessage* boite;
    TColor bandeau;
    bool empilable;
    bool fermerTitre;
  } cas[] = {
      {&information, Rgb(153, 204, 153), true, true},
      {&confirmation, Rgb(204, 153, 153), false, false},
      {&fiche, Rgb(252, 228, 119), false, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.boite->Caption());
    EXPECT_EQ(c.boite->PanelTitre()->Color(), c.bandeau);
    EXPECT_EQ(c.boite->Empilable(), c.empilable);
    EXPECT_EQ(c.boite->BoutonFermerTitre(), c.fermerTitre);
    EXPECT_EQ(c.boite->PanelTitre()->Font().Size, 9);
    EXPECT_EQ(c.boite->PanelTitre()->Font().Style, fsBold);
    EXPECT_EQ(c.boite->PanelTitre()->Font().Color, clBlack);
    EXPECT_NE(c.boite->PanelTitre()->Image(), nullptr);
    // The grey set without skin data: box, outline.
    EXPECT_EQ(c.boite->Color(), Rgb(245, 245, 245));
    EXPECT_EQ(c.boite->Arrondi().GetCouleurBordure()->CouleurActive(), Rgb(115, 115, 115));
    EXPECT_EQ(c.boite->Arrondi().GetCouleurBordure()->CouleurInactive(), Rgb(115, 115, 115));
    EXPECT_EQ(c.boite->Arrondi().GetLargeurBordure(), 3u);
    EXPECT_EQ(c.boite->PanelContenu()->Color(), clWhite);
    EXPECT_EQ(c.boite->LargeurBordureContenu(), 6);
  }
  EXPECT_EQ(information.Boutons(), BoutonsBD({B::NvBFermer}));
  EXPECT_EQ(confirmation.Boutons(), BoutonsBD({B::NvBYes, B::NvBNo}));
  EXPECT_EQ(fiche.Boutons(), BoutonsBD({B::NvBFermer}));
}

TEST_F(Messages, SkinColours) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  ASSERT_NE(jeu.CouleurLight, Rgb(245, 245, 245));
  TNvConfirmation boite(nullptr, BoutonsBD({B::NvBYes, B::NvBNo}), skin);
  EXPECT_EQ(boite.Color(), jeu.CouleurLight);
  EXPECT_EQ(boite.Arrondi().GetCouleurBordure()->CouleurActive(), jeu.CouleurFoncee);
  // The kind's band colour wins over the skin's.
  EXPECT_EQ(boite.PanelTitre()->Color(), Rgb(204, 153, 153));
}

TEST_F(Messages, CaptionsNameTheApplication) {
  EXPECT_EQ(NomFichierSansExtension("/opt/outils/Outil.exe"), "Outil");
  EXPECT_EQ(NomFichierSansExtension("Outil"), "Outil");
  // Without the service: the program file's name.
  const std::string programme =
      NomFichierSansExtension(QCoreApplication::applicationFilePath().toStdString());
  ASSERT_FALSE(programme.empty());
  EXPECT_EQ(TNvInformation(nullptr).Caption(), "Information - " + programme);
  EXPECT_EQ(TNvConfirmation(nullptr).Caption(), "Confirmation - " + programme);
  // With it: the product and its version.
  auto info = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, Intf<IInterface>(info.get()));
  const std::string nom = info->GetNomProduitEtVersion();
  ASSERT_FALSE(nom.empty());
  EXPECT_EQ(TNvInformation(nullptr).Caption(), "Information - " + nom);
  EXPECT_EQ(TNvConfirmation(nullptr).Caption(), "Confirmation - " + nom);
  EXPECT_EQ(TNvMrFiche(nullptr, "Aide").Caption(), "Aide");
}

TEST_F(Messages, InitialFocus) {
  const struct {
    std::function<TNvCustomMessage*()> creer;
    B focus;  // NvBAucun: no button
  } cas[] = {
      {[] { return new TNvInformation(nullptr); }, B::NvBFermer},
      {[] { return new TNvConfirmation(nullptr); }, B::NvBYes},
      {[] { return new TNvConfirmation(nullptr, BoutonsBD({B::NvBFermer}), nullptr); }, B::NvBFermer},
      {[] { return new TNvConfirmation(nullptr, BoutonsBD({B::NvBCancel, B::NvBOK}), nullptr); }, B::NvBAucun},
      {[] { return new TNvMrFiche(nullptr, "Aide"); }, B::NvBFermer},
  };
  for (const auto& c : cas) {
    std::unique_ptr<TNvCustomMessage> boite(c.creer());
    B focus = B::NvBAucun;
    bool vue = false;
    QTimer::singleShot(0, boite.get(), [&] {
      vue = boite->isVisible();
      for (int k = 1; k < NombreBoutonsBD; ++k)
        // The window's focus widget (the offscreen window need not be active).
        if (boite->Bouton(B(k)) && boite->focusWidget() == boite->Bouton(B(k))) focus = B(k);
      boite->done(0);
    });
    boite->SetEmpilable(false);
    boite->Afficher(true);
    EXPECT_TRUE(vue);
    EXPECT_EQ(focus, c.focus) << boite->Caption();
  }
}

TEST_F(Messages, QueuedBoxesShowOneAfterTheOtherFromTheIdleService) {
  QPointer<TNvInformation> premiere = NouvelleInformation("premiere");
  QPointer<TNvInformation> seconde = NouvelleInformation("seconde");
  EXPECT_EQ(premiere->Afficher(false), mrNone);
  EXPECT_EQ(seconde->Afficher(false), mrNone);
  // Only queued.
  EXPECT_FALSE(premiere->isVisible());
  EXPECT_TRUE(TNvCustomMessage::MessagesEnAttente());
  EXPECT_FALSE(TNvCustomMessage::MessageAffiche());

  bool secondeCacheeSousPremiere = false;
  bool afficheVu = false;
  Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
    if (boite.Caption() == "premiere") secondeCacheeSousPremiere = seconde && !seconde->isVisible();
    afficheVu = TNvCustomMessage::MessageAffiche();
    Repondre(boite);
  });
  // The main loop's idle pass.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(observateur.Vues, (std::vector<std::string>{"premiere", "seconde"}));
  EXPECT_TRUE(secondeCacheeSousPremiere);
  EXPECT_TRUE(afficheVu);
  // Shown, answered, freed.
  EXPECT_TRUE(premiere.isNull());
  EXPECT_TRUE(seconde.isNull());
  EXPECT_FALSE(TNvCustomMessage::MessagesEnAttente());
  EXPECT_FALSE(TNvCustomMessage::MessageAffiche());
}

// The thread's processor time, in milliseconds.
double TempsProcesseurMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

TEST_F(Messages, ShownWithWaitItWaitsForTheBoxOnScreenWithoutPolling) {
  TNvConfirmation confirmation(nullptr);
  confirmation.SetCaption("confirmation");
  QPointer<TNvInformation> information = NouvelleInformation("information");
  std::vector<std::string> ordre;
  bool informationCachee = true;
  double processeurAttente = -1;
  int resultatInformation = -1;

  // Once the confirmation is on screen, an information box is shown with
  // wait from its loop; the confirmation is answered 300 ms later.
  QTimer::singleShot(0, &confirmation, [&] {
    ordre.push_back("confirmation");
    double debut = 0;
    QTimer::singleShot(300, &confirmation, [&] {
      processeurAttente = TempsProcesseurMs() - debut;
      informationCachee = information && !information->isVisible();
      Repondre(confirmation);
    });
    Observateur observateur([&](TNvCustomBoiteDeDialogue& boite) {
      if (&boite != information.data()) return;
      ordre.push_back("information");
      Repondre(boite);
    });
    debut = TempsProcesseurMs();
    resultatInformation = information->Afficher(true);
    delete information.data();
  });
  EXPECT_EQ(confirmation.Afficher(true), mrNo);
  EXPECT_EQ(ordre, (std::vector<std::string>{"confirmation", "information"}));
  EXPECT_TRUE(informationCachee);
  EXPECT_EQ(resultatInformation, mrOk);
  // 300 ms of waiting cost far less than 300 ms of processor time.
  ASSERT_GE(processeurAttente, 0);
  EXPECT_LT(processeurAttente, 120) << "the wait polls";
}

TEST_F(Messages, AConfirmationIsNeverQueued) {
  QPointer<TNvInformation> information = NouvelleInformation("information");
  information->Afficher(false);
  TNvConfirmation confirmation(nullptr);
  confirmation.SetCaption("confirmation");
  confirmation.SetEmpilable(false);
  Observateur observateur([](TNvCustomBoiteDeDialogue& boite) { Repondre(boite); });
  EXPECT_EQ(confirmation.Afficher(false), mrNo);
  // Shown at once; the waiting box followed when it closed.
  EXPECT_EQ(observateur.Vues, (std::vector<std::string>{"confirmation", "information"}));
  EXPECT_TRUE(information.isNull());
}

TEST_F(Messages, Pictures) {
  TNvInformation information(nullptr);
  information.SetCaption("Information - Planning");
  EXPECT_TRUE(kc::essai::ui::ResembleReference(information, "message_information"));
  TNvMrFiche fiche(nullptr, "Aide sur la saisie");
  EXPECT_TRUE(kc::essai::ui::ResembleReference(fiche, "message_fiche"));
}

}  // namespace essai_ui_controls_dialogs_messages
