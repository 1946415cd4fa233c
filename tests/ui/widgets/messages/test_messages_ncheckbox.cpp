// The message boxes with check boxes and their countdown variants: the box
// follows its frame up to HauteurMax, the by-name operations (groups, unknown
// names, buttons), the captions without the application service, the
// information box's buttons, and the countdown (closing by itself with 0,
// restarted, stopped by 0).
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include <string>

#include "core/object/DictionnaireExtensions.h"
#include "tests/ui/controls/dialogs/ObservateurBoites.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/widgets/messages/FrameNCheckBox.h"
#include "ui/widgets/messages/MessagesNCheckBox.h"

namespace essai_ui_widgets_messages_messages_ncheckbox {

using namespace kc;
using namespace kc::ui;
using B = TNvBDBouton;

class MessagesNCheckBox : public ::testing::Test {
 protected:
  void SetUp() override { TSingletonDictionnaireExtensions::Finaliser(); }
  void TearDown() override { TSingletonPileMessagesEnAttente::Finaliser(); }
};

TEST_F(MessagesNCheckBox, TheBoxFollowsItsFrameUpToHauteurMax) {
  TNvConfirmationNCheckBox boite(nullptr);
  INCheckBoxable& n = boite.NCheckBox();
  auto* cadre = dynamic_cast<TFrameNCheckBox*>(boite.Cadre());
  ASSERT_NE(cadre, nullptr);
  n.SetTexteMessage("Continuer ?");
  EXPECT_EQ(boite.ClientHeight(), cadre->height());
  EXPECT_EQ(boite.ClientWidth(), 418);
  int hauteurBoite = boite.height(), hauteurCadre = cadre->height();
  int ajoutees = 0;
  while (cadre->height() < n.GetHauteurMax() && ajoutees < 60) {
    n.AjouterUneCheckBox("Choix " + std::to_string(ajoutees), 0, "", -1, false, {});
    ++ajoutees;
    // The box grows by what the frame grew.
    EXPECT_EQ(boite.height() - hauteurBoite, cadre->height() - hauteurCadre);
    hauteurBoite = boite.height();
    hauteurCadre = cadre->height();
  }
  EXPECT_EQ(cadre->height(), 418);
  EXPECT_EQ(n.GetNbCheckBox(), static_cast<uint32_t>(ajoutees));
  // Past HauteurMax the box no longer grows.
  n.AjouterUneCheckBox("Encore", 0, "", -1, false, {});
  EXPECT_EQ(boite.height(), hauteurBoite);
  // The width follows Largeur.
  n.SetLargeur(500);
  EXPECT_EQ(boite.ClientWidth(), 500);
}

TEST_F(MessagesNCheckBox, ByNameOperations) {
  TNvSkinBoiteDeDialogueNCheckBox boite(nullptr, BoutonsBD({B::NvBOK}), nullptr, "Choix");
  INCheckBoxable& n = boite.NCheckBox();
  n.AjouterUneCheckBox("Case", 0, "case", -1, true, {});
  n.AjouterUnRadioButton("Radio", 0, "radio", -1, false, {});
  n.AjouterUnBouton("Bouton", "bouton", -1, {});
  EXPECT_TRUE(n.GetCheckBoxChecked("case"));
  n.SetCheckBoxChecked("case", false);
  EXPECT_FALSE(n.GetCheckBoxChecked("case"));
  n.SetCheckBoxEnabled("radio", false);
  EXPECT_FALSE(n.GetCheckBoxEnabled("radio"));
  n.SetCheckBoxGroupe("radio", 3);
  EXPECT_EQ(n.GetCheckBoxGroupe("radio"), 3u);
  // A check box has no group; unknown names and buttons give the empty value.
  n.SetCheckBoxGroupe("case", 5);
  EXPECT_EQ(n.GetCheckBoxGroupe("case"), 0u);
  EXPECT_EQ(n.GetCheckBoxGroupe("inconnu"), 0u);
  EXPECT_FALSE(n.GetCheckBoxEnabled("bouton"));
  EXPECT_FALSE(n.GetCheckBoxChecked("inconnu"));
  n.SetCheckBoxChecked("bouton", true);
  EXPECT_FALSE(n.GetCheckBoxChecked("bouton"));
  EXPECT_FALSE(static_cast<bool>(n.GetCheckBoxOnClick("inconnu")));
  EXPECT_EQ(n.GetNbCheckBox(), 3u);
  EXPECT_EQ(n.GetNomIemeCheckBoxVisible(3), "bouton");
  n.SupprimerUneCkeckBox("case");
  n.SupprimerUnRadioButton("radio");
  EXPECT_EQ(n.GetNomIemeCheckBoxVisible(1), "bouton");
}

TEST_F(MessagesNCheckBox, CaptionsAndButtons) {
  EXPECT_EQ(TNvConfirmationNCheckBox(nullptr).Caption(), "Confirmation");
  EXPECT_EQ(TNvInformationNCheckBox(nullptr).Caption(), "Information");
  EXPECT_EQ(TNvMrFicheNCheckBox(nullptr, "Aide").Caption(), "Aide");
  TNvInformationNCheckBox information(nullptr, BoutonsBD({B::NvBYes}));
  EXPECT_EQ(information.Boutons(), BoutonsBD({B::NvBYes, B::NvBFermer}));
  EXPECT_TRUE(information.Empilable());
  EXPECT_EQ(TNvMrFicheNCheckBox(nullptr).Boutons(), BoutonsBD({B::NvBFermer}));
  EXPECT_EQ(TNvConfirmationNCheckBox(nullptr).Boutons(), BoutonsBD({B::NvBYes, B::NvBNo}));
}

TEST_F(MessagesNCheckBox, CountdownClosesTheBoxWithZero) {
  TNvConfirmationNCheckBoxAvecDelai boite(nullptr);
  EXPECT_EQ(boite.Delai().GetDelai(), 0u);
  boite.Delai().SetDelai(60);
  EXPECT_EQ(boite.Delai().GetDelai(), 60u);
  bool vue = false;
  QTimer::singleShot(0, &boite, [&] { vue = boite.isVisible(); });
  EXPECT_EQ(boite.Afficher(true), 0);
  EXPECT_TRUE(vue);
  EXPECT_FALSE(boite.isVisible());
}

TEST_F(MessagesNCheckBox, SettingTheDelayAgainRestartsIt) {
  TNvInformationNCheckBoxAvecDelai boite(nullptr);
  boite.SetEmpilable(false);
  boite.Delai().SetDelai(300);
  bool ouverteApresPremierDelai = false;
  // Timers fire in the order they fall due: the restart at 200 comes before
  // the first expiry (300), the check at 400 before the second (500).
  QTimer::singleShot(200, &boite, [&] { boite.Delai().SetDelai(300); });
  QTimer::singleShot(400, &boite, [&] { ouverteApresPremierDelai = boite.isVisible(); });
  EXPECT_EQ(boite.Afficher(true), 0);
  EXPECT_TRUE(ouverteApresPremierDelai);
}

TEST_F(MessagesNCheckBox, ZeroStopsTheCountdown) {
  TNvMrFicheNCheckBoxAvecDelai boite(nullptr, "Aide");
  boite.Delai().SetDelai(100);
  bool ouverte = false;
  QTimer::singleShot(20, &boite, [&] { boite.Delai().SetDelai(0); });
  QTimer::singleShot(250, &boite, [&] {
    ouverte = boite.isVisible();
    essai_ui_observateur_boites::Repondre(boite);
  });
  EXPECT_EQ(boite.Afficher(true), 1);  // closed by its Fermer (Escape)
  EXPECT_TRUE(ouverte);
  EXPECT_EQ(boite.Delai().GetDelai(), 0u);
}

}  // namespace essai_ui_widgets_messages_messages_ncheckbox
