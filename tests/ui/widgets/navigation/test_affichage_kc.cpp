// The administration window's displays: a picture never owned, the
// activation check of the work groups' collection, notifications passed on,
// the frame built by the display's factory.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/widgets/navigation/NavigationEssai.h"
#include "ui/controls/Graphique.h"
#include "ui/widgets/navigation/AffichageKC.h"

namespace essai_ui_widgets_navigation_affichage_kc {

using namespace kc;
using namespace kc::ui;

using essai_ui_widgets_navigation_commun::TGroupesEssai;

// The answer is twice the value received, so a caller that merely returned its own argument would
// be noticed. Appels keeps the arguments of the calls in order.
struct TCible : INotifiableAffichage {
  std::vector<std::pair<bool, int32_t>> Appels;
  int32_t Notification(bool ADepuisAffichage, int32_t AValeur) override {
    Appels.emplace_back(ADepuisAffichage, AValeur);
    return AValeur * 2;
  }
};

TEST(AffichageKC, ImageJamaisPossedee) {
  TGroupesEssai groupes;
  auto* groupe = Nouveau<TGroupeDeTravail>(&groupes, "ADM");
  auto* onglet = Nouveau<TNvOnglet>(groupe->GetOnglets(), "PLN");
  auto* affichage = Nouveau<TAffichageKC>(onglet->GetAffichages(), "LISTE");
  EXPECT_FALSE(affichage->PossedeImage());
  // A plain TAffichage starts with a picture of its own; this one has none until SetImage gives it
  // one.
  EXPECT_EQ(affichage->GetImage(), nullptr);
  // The tab's pictures by name serve its displays; replacing one leaves the
  // tab's picture alone.
  TNvPngImage* premiere = onglet->ImageParNom("CocheMenu");
  affichage->SetImage(premiere);
  TNvPngImage seconde;
  // A display that owned its picture would free the first one at this point, and the tab would be
  // left with a dangling pointer.
  affichage->SetImage(&seconde);
  EXPECT_EQ(onglet->ImageParNom("CocheMenu"), premiere);
  EXPECT_FALSE(premiere->Empty());
}

TEST(AffichageKC, DemandeAuxGroupesEtNotifications) {
  TGroupesEssai groupes;
  groupes.Refus = {"REFUS"};
  auto* groupe = Nouveau<TGroupeDeTravail>(&groupes, "ADM");
  auto* onglet = Nouveau<TOnglet>(groupe->GetOnglets(), "PLN");
  auto* refuse = Nouveau<TNvAffichage>(onglet->GetAffichages(), "REFUS");
  auto* accepte = Nouveau<TNvAffichage>(onglet->GetAffichages(), "OK");
  // No handler is set on this display, so the refusal comes from the collection, found through the
  // tab and the work group above it.
  EXPECT_FALSE(refuse->Activer(false, true));
  EXPECT_TRUE(accepte->Activer(false, true));
  // Just the two displays asked the collection: the group and the plain TOnglet, both without a
  // handler, left no entry.
  EXPECT_EQ(groupes.Demandes, (std::vector<std::string>{"REFUS", "OK"}));
  EXPECT_FALSE(accepte->Particulier());
  EXPECT_EQ(accepte->Drapeaux, (std::array<bool, 4>{true, true, false, false}));

  TCible cible;
  EXPECT_EQ(accepte->Notifier(21, &cible), 42);
  // The value passes unchanged and the flag is true for a call made by the display. Without a
  // target the result is 0.
  EXPECT_EQ(cible.Appels, (std::vector<std::pair<bool, int32_t>>{{true, 21}}));
  EXPECT_EQ(accepte->Notifier(21, nullptr), 0);
}

TEST(AffichageKC, FrameParSaFabrique) {
  TOnglets onglets;
  auto* onglet = Nouveau<TOnglet>(&onglets, "PLN");
  auto* affichage = Nouveau<TAffichageKC>(onglet->GetAffichages(), "LISTE");
  QWidget parent;
  // Without a factory there is nothing to build, and the caller gets null.
  EXPECT_EQ(affichage->CreerFrame(&parent), nullptr);
  // The factory hands the parent on to the label, so the frame is freed with its parent and needs
  // no delete here.
  affichage->SetClasseFrame([](QWidget* p) -> QWidget* { return new QLabel("liste", p); });
  QWidget* frame = affichage->CreerFrame(&parent);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &parent);
  EXPECT_EQ(static_cast<QLabel*>(frame)->text(), "liste");
}

}  // namespace essai_ui_widgets_navigation_affichage_kc
