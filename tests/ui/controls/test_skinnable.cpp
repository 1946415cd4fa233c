// The skinnable protocol: a skin data handed down from a window to its
// skinnable descendants (through plain widgets, to the library's own
// controls and to those that keep it in the control), a child with a skin of
// its own keeping it until null clears both, Init finding nothing without an
// initialised skinnable ancestor, the initialisation event once against
// twice, and the convention (first paint, parent change) that initialises a
// control from its ancestors.
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_skinnable {

using namespace kc;
using namespace kc::ui;

// A control of the library: its companion keeps the skin; counts its
// initialisations.
class ControleSkinnable : public QWidget, public TAvecSkinnable {
 public:
  explicit ControleSkinnable(QWidget* parent = nullptr) : QWidget(parent), TAvecSkinnable(this) {
    NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &ControleSkinnable::Initialiser));
  }
  void Initialiser(TNvbsSkinData* skin) { Recus.push_back(skin); }
  std::vector<TNvbsSkinData*> Recus;

 protected:
  bool event(QEvent* evenement) override {
    NvSkinInformations().TraiterEvenement(*evenement);
    return QWidget::event(evenement);
  }
};

// A control of the skin's own kinds: it keeps the skin itself.
class ControlePack : public QWidget, public TAvecSkinnablePack, public IControleSkinPack {
 public:
  explicit ControlePack(QWidget* parent = nullptr) : QWidget(parent), TAvecSkinnablePack(this) {
    NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &ControlePack::Initialiser));
  }
  TNvbsSkinData* GetSkinDataPack() override { return FSkin; }
  void SetSkinDataPack(TNvbsSkinData* skin) override {
    FSkin = skin;
    ++Ecritures;
  }
  void Initialiser(TNvbsSkinData* skin) { Recus.push_back(skin); }
  std::vector<TNvbsSkinData*> Recus;
  int Ecritures = 0;

 private:
  TNvbsSkinData* FSkin = nullptr;
};

// A window holding, through a plain frame, a panel with a child, a control
// of the skin's kinds with a child, and a control of its own.
struct Fenetre {
  ControleSkinnable fenetre;
  QWidget* cadre = new QWidget(&fenetre);
  ControleSkinnable* panneau = new ControleSkinnable(cadre);
  ControleSkinnable* sousPanneau = new ControleSkinnable(panneau);
  ControlePack* pack = new ControlePack(cadre);
  ControleSkinnable* sousPack = new ControleSkinnable(pack);
  ControleSkinnable* propre = new ControleSkinnable(&fenetre);

  std::vector<std::pair<const char*, ISkinnable*>> Noeuds() {
    return {{"fenetre", &fenetre}, {"panneau", panneau}, {"sousPanneau", sousPanneau},
            {"pack", pack},        {"sousPack", sousPack}, {"propre", propre}};
  }
};

TEST(Skinnable, SkinFlowsDownTheTree) {
  TNvbsSkinData a, b;
  struct Cas {
    const char* Nom;
    std::function<void(Fenetre&)> Faire;
    // The expected skin of each node, in the order of Noeuds (null: none).
    std::vector<TNvbsSkinData*> Attendus;
  } cas[] = {
      {"through a plain frame to every kind",
       [&](Fenetre& f) { f.fenetre.SetNvSkinData(&a); },
       {&a, &a, &a, &a, &a, &a}},
      {"a child keeps its own skin",
       [&](Fenetre& f) {
         f.propre->SetNvSkinData(&b);
         f.panneau->SetNvSkinData(&b);
         f.fenetre.SetNvSkinData(&a);
       },
       {&a, &b, &b, &a, &a, &b}},
      {"null clears the window and the children with their own skin",
       [&](Fenetre& f) {
         f.propre->SetNvSkinData(&b);
         f.fenetre.SetNvSkinData(&a);
         f.fenetre.SetNvSkinData(nullptr);
       },
       {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"a new skin reaches only those without one",
       [&](Fenetre& f) {
         f.fenetre.SetNvSkinData(&a);
         f.fenetre.SetNvSkinData(&b);
       },
       {&b, &a, &a, &a, &a, &a}},
      {"reset without the children forgets only its own",
       [&](Fenetre& f) {
         f.fenetre.SetNvSkinData(&a);
         f.fenetre.ResetSkinData(false);
         f.pack->ResetSkinData(false);
       },
       {nullptr, &a, &a, nullptr, &a, &a}},
      {"reset with the children clears them, for both companions",
       [&](Fenetre& f) {
         f.fenetre.SetNvSkinData(&a);
         f.pack->ResetSkinData(true);
         f.panneau->ResetSkinData(true);
       },
       {&a, nullptr, nullptr, nullptr, nullptr, &a}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Fenetre f;
    c.Faire(f);
    const auto noeuds = f.Noeuds();
    ASSERT_EQ(noeuds.size(), c.Attendus.size());
    for (size_t i = 0; i < noeuds.size(); ++i) {
      SCOPED_TRACE(noeuds[i].first);
      EXPECT_EQ(noeuds[i].second->GetNvSkinData(), c.Attendus[i]);
      EXPECT_EQ(noeuds[i].second->IsInitialized(), c.Attendus[i] != nullptr);
    }
  }
}

TEST(Skinnable, InitFindsTheNearestInitialisedSkinnableAncestor) {
  TNvbsSkinData a, b;
  struct Cas {
    const char* Nom;
    std::function<void(Fenetre&)> Preparer;
    bool Trouve;
    TNvbsSkinData* Attendu;
  } cas[] = {
      {"no skinnable ancestor has a skin", [](Fenetre&) {}, false, nullptr},
      {"the panel's before the window's",
       [&](Fenetre& f) {
         f.fenetre.SetNvSkinData(&a);
         f.panneau->SetNvSkinData(&b);
         f.sousPanneau->ResetSkinData(false);
       },
       true, &b},
      {"the window's when the panel has none",
       [&](Fenetre& f) {
         f.fenetre.SetNvSkinData(&a);
         f.panneau->ResetSkinData(false);
         f.sousPanneau->ResetSkinData(false);
       },
       true, &a},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Fenetre f;
    c.Preparer(f);
    EXPECT_EQ(f.sousPanneau->NvSkinInformations().Init(), c.Trouve);
    EXPECT_EQ(f.sousPanneau->GetNvSkinData(), c.Attendu);
    TNvbsSkinData* trouve = &a;
    EXPECT_EQ(TOutilSkinnable::ChercherSkinDataParents(f.sousPanneau, trouve), c.Trouve);
    EXPECT_EQ(trouve, c.Attendu);
  }
  // Alone, nothing to find either way.
  ControleSkinnable seul;
  TNvbsSkinData* trouve = &a;
  EXPECT_FALSE(seul.NvSkinInformations().Init());
  EXPECT_FALSE(TOutilSkinnable::ChercherSkinData(&seul, trouve));
  EXPECT_EQ(trouve, nullptr);
  seul.SetNvSkinData(&b);
  EXPECT_TRUE(TOutilSkinnable::ChercherSkinData(&seul, trouve));
  EXPECT_EQ(trouve, &b);
}

TEST(Skinnable, InitialisationEventOnceForOurControlsTwiceForThePacks) {
  TNvbsSkinData a;
  Fenetre f;
  struct Cas {
    const char* Nom;
    ISkinnable& Controle;
    const std::vector<TNvbsSkinData*>& Recus;
    size_t Attendus;
  } cas[] = {{"library control", *f.propre, f.propre->Recus, 1}, {"pack control", *f.pack, f.pack->Recus, 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Controle.SetNvSkinData(&a);
    c.Controle.SetNvSkinData(&a);
    EXPECT_EQ(c.Recus, std::vector<TNvbsSkinData*>(c.Attendus, &a));
    // Null fires nothing.
    c.Controle.SetNvSkinData(nullptr);
    EXPECT_EQ(c.Recus.size(), c.Attendus);
  }
  // The pack control was written once: the second value was already its own.
  EXPECT_EQ(f.pack->Ecritures, 2);
}

TEST(Skinnable, ACompanionOfAnotherKindKeepsNothing) {
  TNvbsSkinData a;
  QWidget simple;
  TNvBSCustomSkinnable compagnon(&simple);
  int recus = 0;
  struct Compteur {
    int* N;
    void Recevoir(TNvbsSkinData*) { ++*N; }
  } compteur{&recus};
  compagnon.SetOnInitialiseSkinData(TEventInitSkinData(&compteur, &Compteur::Recevoir));
  compagnon.SetNvSkinData(&a);
  EXPECT_EQ(compagnon.GetNvSkinData(), nullptr);
  EXPECT_FALSE(compagnon.IsInitialized());
  EXPECT_EQ(recus, 0);
}

TEST(Skinnable, NullCompanionIsNotInitialised) {
  EXPECT_FALSE(TNvCustomSkinnable::EstInitialise(nullptr));
  TNvbsSkinData a;
  QWidget controle;
  TNvCustomSkinnable compagnon(&controle);
  EXPECT_FALSE(TNvCustomSkinnable::EstInitialise(&compagnon));
  compagnon.SetNvSkinData(&a);
  EXPECT_TRUE(TNvCustomSkinnable::EstInitialise(&compagnon));
}

TEST(Skinnable, FirstPaintAndParentChangeInitialiseFromTheAncestors) {
  TNvbsSkinData a;
  ControleSkinnable fenetre;
  fenetre.resize(20, 20);
  fenetre.SetNvSkinData(&a);

  // Created under the skinned window: its first paint finds the skin.
  auto* peint = new ControleSkinnable(&fenetre);
  peint->resize(5, 5);
  ASSERT_FALSE(peint->IsInitialized());
  peint->grab();
  EXPECT_EQ(peint->GetNvSkinData(), &a);
  EXPECT_EQ(peint->Recus, std::vector<TNvbsSkinData*>{&a});

  // Put into the skinned window: initialised at once, with its children.
  ControleSkinnable orphelin;
  auto* enfant = new ControleSkinnable(&orphelin);
  ASSERT_FALSE(orphelin.IsInitialized());
  orphelin.setParent(&fenetre);
  EXPECT_EQ(orphelin.GetNvSkinData(), &a);
  EXPECT_EQ(enfant->GetNvSkinData(), &a);
  orphelin.setParent(nullptr);
}

}  // namespace essai_ui_controls_skinnable
