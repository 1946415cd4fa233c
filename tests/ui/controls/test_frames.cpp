// The frames: their default size without content, no description read, an
// empty object name; the skinned frame's colour and OnPostInitSkinData from
// the skin it is created with or finds above it; the order of its events
// from creation to destruction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/Frame.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_frames {

using namespace kc;
using namespace kc::ui;

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// A frame class of the program with no content of its own.
class FrameVide : public TNvSkinFrame {
 public:
  using TNvSkinFrame::TNvSkinFrame;
};

// Records the skinned frame's events in order; its hook writes "init".
struct Journal {
  std::vector<std::string> Lignes;
  TNvSkinFrame* Frame = nullptr;
  TColor CouleurALaPeau = 0;
  TNvbsSkinData* Emetteur = nullptr;
  bool SkinAuDestroy = false;
  bool EnfantAuDestroy = false;
  QLabel* Enfant = nullptr;

  void Create() { Lignes.push_back("create"); }
  void Loaded() { Lignes.push_back("loaded"); }
  void Showing() { Lignes.push_back(Frame->isVisible() ? "shown" : "hidden"); }
  void PostSkin(TNvbsSkinData* skin) {
    Lignes.push_back("skin");
    Emetteur = skin;
    CouleurALaPeau = Frame->Color();
  }
  void Destroy() {
    Lignes.push_back("destroy");
    SkinAuDestroy = Frame->IsInitialized();
    EnfantAuDestroy = Frame->findChild<QLabel*>() == Enfant && Enfant != nullptr;
  }
};

class FrameJournal : public TNvSkinFrame {
 public:
  explicit FrameJournal(QWidget* parent = nullptr, TNvbsSkinData* skin = nullptr) : TNvSkinFrame(parent, skin) {}
  Journal* journal = nullptr;

 protected:
  void InitialiserApresCreation() override { journal->Lignes.push_back("init"); }
};

void Lier(FrameJournal& frame, Journal& journal) {
  journal.Frame = &frame;
  frame.journal = &journal;
  frame.OnCreate = TFrameEvent(&journal, &Journal::Create);
  frame.OnLoaded = TFrameEvent(&journal, &Journal::Loaded);
  frame.OnShowingChanged = TFrameEvent(&journal, &Journal::Showing);
  frame.OnPostInitSkinData = TEventInitSkinData(&journal, &Journal::PostSkin);
  frame.OnDestroy = TFrameEvent(&journal, &Journal::Destroy);
}

TEST(Frame, WithoutContentEveryKindIs320By240WithAnEmptyName) {
  QWidget proprietaire;
  const std::vector<TNvCustomFrame*> frames = {new TNvFrame(&proprietaire), new TNvSkinFrame(&proprietaire),
                                               new FrameVide(&proprietaire), new FrameVide(&proprietaire),
                                               TNvSkinFrame::Creer<FrameVide>(&proprietaire)};
  for (TNvCustomFrame* frame : frames) {
    EXPECT_EQ(frame->size(), QSize(320, 240));
    EXPECT_FALSE(frame->ChargerDepuisRessource());
    EXPECT_TRUE(frame->objectName().isEmpty());
    EXPECT_EQ(frame->parentWidget(), &proprietaire);
  }
}

TEST(SkinFrame, CreatedWithASkinTakesItsLightColourAndTellsWithTheSkin) {
  for (const TJeuxCouleurs& jeu : {JeuCouleursOlive(), JeuCouleursCaramel()}) {
    TNvbsSkinData skin;
    skin.SetSkinJeuxCouleurs(jeu);
    Journal journal;
    std::unique_ptr<FrameJournal> frame(TNvSkinFrame::Creer<FrameJournal>(
        nullptr, &skin, [&journal](FrameJournal& f) { Lier(f, journal); }));
    EXPECT_EQ(frame->GetNvSkinData(), &skin);
    EXPECT_EQ(frame->Color(), jeu.CouleurLight);
    // The colour is set before the event, which is given the skin data.
    EXPECT_EQ(journal.CouleurALaPeau, jeu.CouleurLight);
    EXPECT_EQ(journal.Emetteur, &skin);
    EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"skin", "init", "create"}));
  }
}

TEST(SkinFrame, EventsInOrderFromCreationToDestruction) {
  TNvbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  Fenetre fenetre;
  fenetre.SetNvSkinData(&skin);
  // A plain widget between the window and the frame.
  auto* intermediaire = new QWidget(&fenetre);
  Journal journal;
  auto* frame = TNvSkinFrame::Creer<FrameJournal>(nullptr, nullptr, [&journal](FrameJournal& f) { Lier(f, journal); });
  journal.Enfant = new QLabel("x", frame);
  EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"init", "create"}));
  EXPECT_FALSE(frame->IsInitialized());
  frame->Loaded();
  // Given a parent, it finds the window's skin up the chain.
  frame->setParent(intermediaire);
  EXPECT_EQ(frame->GetNvSkinData(), &skin);
  EXPECT_EQ(frame->Color(), JeuCouleursOlive().CouleurLight);
  fenetre.show();
  frame->hide();
  frame->show();
  fenetre.hide();
  delete frame;
  EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"init", "create", "loaded", "skin", "shown", "hidden", "shown",
                                                      "hidden", "destroy"}));
  // OnDestroy comes while the skin companion and the children are there.
  EXPECT_TRUE(journal.SkinAuDestroy);
  EXPECT_TRUE(journal.EnfantAuDestroy);
}

TEST(SkinFrame, AFrameWithItsOwnSkinKeepsItUnderAnotherSkinnedWindow) {
  TNvbsSkinData skinFenetre, skinFrame;
  skinFenetre.SetSkinJeuxCouleurs(JeuCouleursOlive());
  skinFrame.SetSkinJeuxCouleurs(JeuCouleursCaramel());
  Fenetre fenetre;
  fenetre.SetNvSkinData(&skinFenetre);
  auto* frame = new TNvSkinFrame(nullptr, &skinFrame);
  frame->setParent(&fenetre);
  EXPECT_EQ(frame->GetNvSkinData(), &skinFrame);
  EXPECT_EQ(frame->Color(), JeuCouleursCaramel().CouleurLight);
}

}  // namespace essai_ui_controls_frames
