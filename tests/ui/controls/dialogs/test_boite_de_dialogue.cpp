// The dialog box: its construction (content size, outline and colours with
// and without a skin), the button row over sets of kinds (captions, order,
// gaps, widths, tab order), the closing by each kind, by Escape and by the
// band's buttons, the content size with and without the band's buttons and
// a rounded content panel, the frame it is sized to, the resize zones, and
// a plain and a skinned box against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_dialogs_boite_de_dialogue {

using namespace kc;
using namespace kc::ui;
using B = TNvBDBouton;

// Packs the channels with red in the low byte: Rgb(141, 80, 179) is 141 | 80 << 8 | 179 << 16,
// that is 0xB3508D. The channels are not masked, so a value outside 0 to 255 would spill into its
// neighbours.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

// One expected row per kind, shared by the test of the button row and the test of the closing. The
// caption keeps its "&" accelerator mark, because it is compared with the button's Caption() as it
// stands.
struct Kind {
  B bouton;
  const char* caption;
  // What ShowModal and BoutonVersModalResult must both give. Several kinds share a value (1 is the
  // answer of six of them), so a result alone does not tell which button closed the box.
  int resultat;
};
// The table of the kinds, as the box must show and answer them.
const Kind Kinds[] = {
    {B::NvBYes, "&Oui", 6},
    {B::NvBYesToAll, "Oui pour tous", 14},
    {B::NvBNo, "&Non", 7},
    {B::NvBNoToAll, "Non pour tous", 13},
    {B::NvBCancel, "&Annuler", 2},
    {B::NvBOK, "&Valider", 1},
    {B::NvBRetry, "&Réessayer", 4},
    {B::NvBVoirDonnees, "Voir les données concernées", 1},
    {B::NvBExtraireDonnees, "Extraire les données concernées", 1},
    {B::NvBFermer, "&Fermer", 1},
    {B::NvBCreer, "&Créer", 0},
    {B::NvBInterrompre, "&Interrompre", 0},
    {B::NvBExporter, "&Exporter", 1},
    {B::NvBRappErr, "&Envoyer le rapport", 1},
    {B::NvBSuppression, "Confirmer la suppression", 6},
};

// A frame that builds its content at 500 x 200.
class CadreLarge : public TNvFrame {
 public:
  // The size set here is the one the box must adopt as its content size, 500 x 200 instead of its
  // own 300 x 100, in SizedToItsFrame.
  explicit CadreLarge(QWidget* parent) : TNvFrame(parent) { resize(500, 200); }
};
// A frame class that is not a TNvFrame.
class CadreEtranger : public TNvCustomFrame {
 public:
  using TNvCustomFrame::TNvCustomFrame;
};

// Runs `pendant` once the box's modal loop has started, then ShowModal's answer.
int Montrer(TNvCustomBoiteDeDialogue& boite, const std::function<void()>& pendant, bool* lanceOk = nullptr) {
  // Stays false unless the modal loop really ran with the box on screen, so a caller can tell a
  // real answer from a box that was never shown.
  bool lance = false;
  // Posted before ShowModal because that call blocks: a zero-delay shot is run by the event loop
  // the box starts. The captures by reference hold because this function is still waiting in
  // ShowModal at that point.
  QTimer::singleShot(0, &boite, [&] {
    lance = boite.isVisible();
    pendant();
    // A box the action left open is closed without a button.
    if (boite.isVisible()) boite.done(0);
  });
  // Returns once the box is closed, either by the action or by the done(0) above, which keeps a
  // test whose action closes nothing from hanging.
  const int resultat = boite.ShowModal();
  if (lanceOk) *lanceOk = lance;
  return resultat;
}

// Three sets go through the same checks: empty, NvBAucun alone, and two real buttons. The content
// must measure 300 x 100 in each case, so the button row adds to the outer size and takes nothing
// from the content.
TEST(BoiteDeDialogue, ConstructionWithoutSkin) {
  for (TNvBDBoutons boutons : {TNvBDBoutons(0), BoutonsBD({B::NvBAucun}), BoutonsBD({B::NvBCancel, B::NvBOK})}) {
    TNvSkinBoiteDeDialogue boite(nullptr, boutons, "Boite", nullptr, {});
    EXPECT_EQ(boite.ClientWidth(), 300);
    EXPECT_EQ(boite.ClientHeight(), 100);
    // Bit 0 must be clear even for the set made from NvBAucun, which therefore ends up as an empty
    // set and takes the branch below.
    EXPECT_EQ(boite.Boutons() & 1u, 0u);
    EXPECT_TRUE(boite.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(boite.isModal());
    EXPECT_EQ(boite.Arrondi().GetRayonCourbure(), 8);
    EXPECT_TRUE(boite.Arrondi().GetBordure());
    EXPECT_EQ(boite.Arrondi().GetLargeurBordure(), 2u);
    EXPECT_EQ(boite.Arrondi().GetCouleurBordure()->CouleurActive(), Rgb(141, 80, 179));
    EXPECT_EQ(boite.Color(), Rgb(212, 184, 229));
    EXPECT_EQ(boite.Caption(), "Boite");
    EXPECT_EQ(boite.windowTitle().toStdString(), "Boite");
    EXPECT_TRUE(boite.BoutonFermerTitre());
    EXPECT_FALSE(boite.Aide());
    EXPECT_FALSE(boite.Configuration());
    if (boite.Boutons() == 0) {
      // With no button the row asks for no width, which leaves the 16 pixels that the box adds to
      // its content across its width.
      EXPECT_EQ(boite.minimumWidth(), 16);
      // Outer height without buttons: 100 of content, the band, 4 pixels that go with the band,
      // and the same 16 pixels as in the width. A button row would add 34 more, as
      // ContentSizeReadAndWritten checks.
      EXPECT_EQ(boite.height(), 100 + boite.PanelTitre()->height() + 4 + 16);
    }
  }
  // The plain box: its band in the violet set's dark colour.
  TNvBoiteDeDialogueGenerale plain(nullptr, 0, "", nullptr, {});
  // The same violet as the outline checked above, here on the other box class and again without a
  // skin.
  EXPECT_EQ(plain.PanelTitre()->Color(), Rgb(141, 80, 179));
  EXPECT_EQ(plain.PanelTitre()->Font().Size, 9);
  EXPECT_EQ(plain.PanelTitre()->Font().Color, clWhite);
}

// The skin is given once at construction and once afterwards, and both ways must lead to the same
// background and outline colours.
TEST(BoiteDeDialogue, ConstructionWithASkin) {
  // Held to the end of the test, since skin is a raw pointer obtained from it. Being declared
  // before the boxes, it is also released after them.
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  // Guards the test itself: if the skin's light colour were the default violet, the colour checks
  // below would pass even with the skin ignored.
  ASSERT_NE(jeu.CouleurLight, Rgb(212, 184, 229));
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBOK}), "Avec skin", skin, {});
  EXPECT_EQ(boite.Color(), jeu.CouleurLight);
  EXPECT_EQ(boite.Arrondi().GetCouleurBordure()->CouleurActive(), jeu.CouleurFoncee);
  EXPECT_EQ(boite.ClientWidth(), 300);
  EXPECT_EQ(boite.ClientHeight(), 100);
  // The skin must reach the row's buttons too, not just the box.
  EXPECT_EQ(boite.Bouton(B::NvBOK)->GetSkinDataPack(), skin);
  // A skin given later re-colours the box.
  TNvSkinBoiteDeDialogue tardive(nullptr, BoutonsBD({B::NvBOK}), "", nullptr, {});
  tardive.SetNvSkinData(skin);
  EXPECT_EQ(tardive.Color(), jeu.CouleurLight);
  EXPECT_EQ(tardive.Arrondi().GetCouleurBordure()->CouleurActive(), jeu.CouleurFoncee);
}

// Builds a box for every set, with and without a skin, collects its buttons in the order of Kinds,
// then checks their positions against that order. Kinds must therefore stay in ascending kind
// order.
TEST(BoiteDeDialogue, TheButtonRowOverSetsOfKinds) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  // From a single button to all fifteen kinds, with one set holding NvBAucun and one holding the
  // two longest captions. The order inside a set has no effect, since the set is turned into bits.
  const std::vector<std::vector<B>> ensembles = {
      {B::NvBOK},
      {B::NvBCancel, B::NvBOK},
      {B::NvBYes, B::NvBNo, B::NvBCancel},
      {B::NvBAucun, B::NvBYes, B::NvBNo},
      {B::NvBVoirDonnees, B::NvBExtraireDonnees, B::NvBFermer},
      {B::NvBYes, B::NvBYesToAll, B::NvBNo, B::NvBNoToAll, B::NvBCancel, B::NvBOK, B::NvBRetry, B::NvBVoirDonnees,
       B::NvBExtraireDonnees, B::NvBFermer, B::NvBCreer, B::NvBInterrompre, B::NvBExporter, B::NvBRappErr,
       B::NvBSuppression},
  };
  for (bool avecSkin : {false, true}) {
    for (const auto& ensemble : ensembles) {
      TNvBDBoutons bits = 0;
      for (B b : ensemble) bits |= BoutonsBD({b});
      TNvSkinBoiteDeDialogue boite(nullptr, bits, "Rangee", avecSkin ? skin : nullptr, {});
      // NvBAucun is never a button.
      EXPECT_FALSE(Contient(boite.Boutons(), B::NvBAucun));
      EXPECT_EQ(boite.Bouton(B::NvBAucun), nullptr);
      std::vector<TNvbsSkinButton*> rangee;
      int somme = 0;
      for (const Kind& k : Kinds) {
        TNvbsSkinButton* bouton = boite.Bouton(k.bouton);
        // Checked in both directions: a kind asked for must have its button, and a kind left out
        // must give null.
        const bool present = std::find(ensemble.begin(), ensemble.end(), k.bouton) != ensemble.end();
        ASSERT_EQ(bouton != nullptr, present) << k.caption;
        if (!bouton) continue;
        EXPECT_EQ(bouton->Caption(), k.caption);
        EXPECT_FALSE(bouton->CharteGraphique());
        const std::string caption = k.caption;
        const int mesure = TNvRetaillageObjet::LargeurTexteSelonPolice(bouton->Font(), caption);
        // Text width plus 30 pixels, or plus 60 from 26 characters on, and at least 75: a text 40
        // wide gives 70, so 75. The length is counted on the QString, where an accented letter is
        // one character: "Voir les données concernées" has 27 and gets 60, "Confirmer la
        // suppression" has 24 and gets 30.
        const int attendue = std::max(75, mesure + (QString::fromStdString(caption).size() >= 26 ? 60 : 30));
        EXPECT_EQ(bouton->width(), attendue) << k.caption;
        EXPECT_EQ(bouton->y(), 0);
        somme += bouton->width();
        rangee.push_back(bouton);
      }
      ASSERT_FALSE(rangee.empty());
      // Skinned buttons touch; plain ones stand 2 pixels apart.
      const int ecart = avecSkin ? 0 : 2;
      const int n = static_cast<int>(rangee.size());
      // Right-aligned in ascending kind order; touching, or 2 pixels apart.
      EXPECT_EQ(rangee.back()->x() + rangee.back()->width(), boite.PanelBoutons()->width());
      for (int i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(rangee[i]->x() + rangee[i]->width() + ecart, rangee[i + 1]->x()) << i;
        // The tab order follows the kinds.
        EXPECT_EQ(rangee[i]->nextInFocusChain(), rangee[i + 1]) << i;
      }
      // The gap is counted once per button, not once between buttons, plus one pixel. Two plain
      // buttons of 75 give 1 + 150 + 2 * 2 = 155, hence a minimum box width of 171 on the next
      // line.
      EXPECT_EQ(boite.LargeurRangee(), 1 + somme + ecart * n);
      EXPECT_EQ(boite.minimumWidth(), 1 + somme + ecart * n + 16);
      EXPECT_EQ(boite.PanelBoutons()->height(), 30);
    }
  }
  // Rebuilding the row frees the old buttons.
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBYes, B::NvBNo}), "", nullptr, {});
  // A QPointer turns null when its object is destroyed. It is read right after SetBoutons with no
  // event loop in between, so the old buttons must be deleted at once and not through deleteLater.
  QPointer<TNvbsSkinButton> oui = boite.Bouton(B::NvBYes);
  boite.SetBoutons(BoutonsBD({B::NvBAucun}));
  EXPECT_TRUE(oui.isNull());
  EXPECT_EQ(boite.Boutons(), 0u);
  EXPECT_EQ(boite.minimumWidth(), 16);
}

// Clicks each kind in a real modal loop and checks three things: the handler ran once, it ran
// while the box was still visible, and the answer matches the table. NvBCancel is always added;
// for its own row the set simply holds one button.
TEST(BoiteDeDialogue, EachKindClosesTheBoxAfterItsHandler) {
  for (const Kind& k : Kinds) {
    TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({k.bouton, B::NvBCancel}), "Fermeture", nullptr, {});
    std::vector<std::string> journal;
    struct Recepteur {
      std::vector<std::string>* journal;
      TNvCustomBoiteDeDialogue* boite;
      void Clic(QObject* emetteur) {
        // Visibility is read at the moment of the call, which is what proves that the handler
        // comes before the closing. The cast relies on the sender being the clicked button.
        journal->push_back(std::string(boite->isVisible() ? "open " : "closed ") +
                           static_cast<TNvbsSkinButton*>(emetteur)->Caption());
      }
    } recepteur{&journal, &boite};
    boite.SetOnBoutonClick(k.bouton, TNotifyEvent(&recepteur, &Recepteur::Clic));
    bool lance = false;
    const int resultat = Montrer(
        boite, [&] { boite.Bouton(k.bouton)->Click(); }, &lance);
    // Stops here when the loop did not run, as the result and the journal would then mean nothing.
    ASSERT_TRUE(lance) << k.caption;
    EXPECT_EQ(resultat, k.resultat) << k.caption;
    EXPECT_EQ(BoutonVersModalResult(k.bouton), k.resultat) << k.caption;
    // Comparing the whole journal also catches a handler called twice or not at all.
    EXPECT_EQ(journal, std::vector<std::string>{std::string("open ") + k.caption});
    EXPECT_FALSE(boite.isVisible());
  }
  EXPECT_EQ(BoutonVersModalResult(B::NvBAucun), 0);
  // A box closed without a button answers the last kind recorded (none: 0).
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBOK}), "", nullptr, {});
  // The empty action leaves the box open, so Montrer closes it with done(0) and no kind has been
  // recorded.
  EXPECT_EQ(Montrer(boite, [] {}), 0);
}

TEST(BoiteDeDialogue, EscapeClosesWithTheCancelLikeKind) {
  struct Cas {
    std::vector<B> boutons;
    Qt::KeyboardModifiers modificateurs;
    int resultat;
  };
  // Together the cases fix a priority: NvBCancel, then NvBNoToAll, then NvBNo, and otherwise 1. So
  // {NvBYes, NvBNoToAll, NvBNo} gives 13 and not 7, and {NvBYes, NvBCreer} gives 1 although
  // neither button answers 1. Shift changes nothing.
  const Cas cas[] = {
      {{B::NvBYes, B::NvBNo}, Qt::NoModifier, 7},
      {{B::NvBOK}, Qt::NoModifier, 1},
      {{B::NvBCancel, B::NvBOK}, Qt::NoModifier, 2},
      {{B::NvBCancel, B::NvBOK}, Qt::ShiftModifier, 2},
      {{B::NvBYes, B::NvBNoToAll, B::NvBNo}, Qt::NoModifier, 13},
      {{B::NvBNoToAll, B::NvBCancel}, Qt::NoModifier, 2},
      {{B::NvBYes, B::NvBCreer}, Qt::NoModifier, 1},
      {{}, Qt::NoModifier, 1},
  };
  for (const Cas& c : cas) {
    TNvBDBoutons bits = 0;
    for (B b : c.boutons) bits |= BoutonsBD({b});
    TNvSkinBoiteDeDialogue boite(nullptr, bits, "Echap", nullptr, {});
    bool lance = false;
    const int resultat = Montrer(
        boite,
        [&] {
          // To the focused button when there is one: the box sees the key first.
          QWidget* cible = c.boutons.empty() ? static_cast<QWidget*>(&boite) : boite.Bouton(c.boutons.front());
          QTest::keyClick(cible, Qt::Key_Escape, c.modificateurs);
        },
        &lance);
    ASSERT_TRUE(lance);
    EXPECT_EQ(resultat, c.resultat) << bits << " " << int(c.modificateurs);
  }
}

// Help and configuration only notify, while the close button notifies and then closes the box. Its
// answer is 7, the one Escape gives for the same NvBYes and NvBNo set.
TEST(BoiteDeDialogue, TheBandsButtons) {
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBYes, B::NvBNo}), "Bandeau", nullptr, {});
  boite.SetAide(true);
  boite.SetConfiguration(true);
  std::vector<std::string> journal;
  struct Recepteur {
    std::vector<std::string>* journal;
    TNvCustomBoiteDeDialogue* boite;
    void Noter(const char* quoi) { journal->push_back(std::string(quoi) + (boite->isVisible() ? " open" : " closed")); }
    void Aide(QObject*) { Noter("help"); }
    void Configuration(QObject*) { Noter("configuration"); }
    void Fermer(QObject*) { Noter("close"); }
  } recepteur{&journal, &boite};
  // The handlers are set on the box, whereas the test fires the band's own events below: what is
  // checked is the link from one to the other.
  boite.OnBoutonAideTitreClick = TNotifyEvent(&recepteur, &Recepteur::Aide);
  boite.OnBoutonConfigutationTitreClick = TNotifyEvent(&recepteur, &Recepteur::Configuration);
  boite.OnBoutonFermerTitreClick = TNotifyEvent(&recepteur, &Recepteur::Fermer);
  TNvCustomPanelTitre* titre = boite.PanelTitre();
  const int resultat = Montrer(boite, [&] {
    titre->OnAideClick(titre);
    titre->OnConfigurationClick(titre);
    // Recorded between the second and third click, to show that the first two left the box open.
    journal.push_back(boite.isVisible() ? "still open" : "closed");
    titre->OnFermerClick(titre);
  });
  EXPECT_EQ(resultat, 7);
  EXPECT_EQ(journal, (std::vector<std::string>{"help open", "configuration open", "still open", "close open"}));
  EXPECT_FALSE(boite.isVisible());
}

// Eight combinations of band buttons, rounded content border and button row. The content size
// written must be read back unchanged in all of them, and only the outer size may absorb the rest.
TEST(BoiteDeDialogue, ContentSizeReadAndWritten) {
  for (bool boutonsTitre : {false, true}) {
    for (bool arrondi : {false, true}) {
      for (TNvBDBoutons boutons : {TNvBDBoutons(0), BoutonsBD({B::NvBOK})}) {
        TNvSkinBoiteDeDialogue boite(nullptr, boutons, "Taille", nullptr, {});
        boite.SetAide(boutonsTitre);
        boite.SetConfiguration(boutonsTitre);
        if (arrondi) {
          boite.PanelContenu()->Arrondi().SetCoinsArrondis(kCoinsArrondisDefaut);
          boite.SetLargeurBordureContenu(6);
        }
        const int t = boite.PanelTitre()->height() + 4;
        const int b = boutons ? 34 : 0;
        // The border of 6 counts on both sides, hence 12 in width and in height.
        const int r = arrondi ? 12 : 0;
        boite.SetClientHeight(150);
        boite.SetClientWidth(420);
        // With a row and a rounded border this is 150 + t + 34 + 12 + 16, that is 212 plus t. The
        // width beside it is 420 + 12 + 16 = 448. The help and configuration buttons do not enter
        // into either.
        EXPECT_EQ(boite.height(), 150 + t + b + r + 16);
        EXPECT_EQ(boite.width(), 420 + r + 16);
        EXPECT_EQ(boite.ClientHeight(), 150);
        EXPECT_EQ(boite.ClientWidth(), 420);
        // The content panel holds the content and the border.
        EXPECT_EQ(boite.PanelContenu()->size(), QSize(420 + r, 150 + r));
        // Writing the height again moves it by as much.
        const int avant = boite.height();
        boite.SetClientHeight(170);
        EXPECT_EQ(boite.height(), avant + 20);
      }
    }
  }
}

TEST(BoiteDeDialogue, SizedToItsFrame) {
  // The box receives a class, not a frame: it creates the frame itself and makes it a child of the
  // content panel.
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBCancel, B::NvBOK}), "Cadre", nullptr,
                               ClasseCadre<CadreLarge>());
  ASSERT_NE(boite.Cadre(), nullptr);
  EXPECT_EQ(boite.ClassOfCadre(), ClasseCadre<CadreLarge>());
  EXPECT_EQ(boite.ClientWidth(), 500);
  EXPECT_EQ(boite.ClientHeight(), 200);
  EXPECT_EQ(boite.Cadre()->parentWidget(), boite.PanelContenu());
  EXPECT_EQ(boite.Cadre()->geometry(), QRect(0, 0, 500, 200));
  // The search starts from the parent: a frame finds the box around it, but a top-level box does
  // not find itself.
  EXPECT_EQ(TNvCustomBoiteDeDialogue::BoiteDeDialogueParente(boite.Cadre()), &boite);
  EXPECT_EQ(TNvCustomBoiteDeDialogue::BoiteDeDialogueParente(&boite), nullptr);
  EXPECT_EQ(TNvCustomBoiteDeDialogue::BoiteDeDialogueParente(nullptr), nullptr);
  // Removing the frame frees it and sizes the box to 300 x 100.
  QPointer<TNvCustomFrame> ancien = boite.Cadre();
  boite.SetClassOfCadre({});
  EXPECT_TRUE(ancien.isNull());
  EXPECT_EQ(boite.ClientWidth(), 300);
  EXPECT_EQ(boite.ClientHeight(), 100);
  // A class that is not a TNvFrame is refused.
  EXPECT_THROW(boite.SetClassOfCadre(ClasseCadre<CadreEtranger>()), EInvalidCast);
  // After the refusal the box must be as if it had no frame: no class kept, and no half-built
  // widget left at any depth of the content panel.
  EXPECT_EQ(boite.Cadre(), nullptr);
  EXPECT_FALSE(boite.ClassOfCadre());
  EXPECT_TRUE(boite.PanelContenu()->findChildren<QWidget*>().isEmpty());
}

// Each point is tried with resizing off, where it must count as client area, then with resizing
// on. The left edge, for example, takes in x = -7 and x = 3, while x = 8 is already the client
// area.
TEST(BoiteDeDialogue, ResizeZones) {
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBOK}), "Zones", nullptr, {});
  const int w = boite.width(), h = boite.height();
  const int bandeau = boite.PanelTitre()->height();
  const QRect grip = boite.RectangleGrip();
  // The first case uses the centre of this rectangle, which would mean nothing if it were empty.
  ASSERT_FALSE(grip.isEmpty());
  EXPECT_EQ(grip.bottomRight(), QPoint(w - 16 + 8 - 1, h - 16 + 8 - 1));
  struct Cas {
    QPoint point;
    TZoneForme zone;
  };
  const Cas cas[] = {
      {grip.center(), TZoneForme::BasDroite},
      {{100, h - bandeau - 4}, TZoneForme::Bas},
      {{100, h - bandeau - 4 + 7}, TZoneForme::Bas},
      {{w - 7, 40}, TZoneForme::Droite},
      {{100, -(bandeau + 8)}, TZoneForme::Haut},
      {{3, 40}, TZoneForme::Gauche},
      {{-7, 40}, TZoneForme::Gauche},
      {{100, 40}, TZoneForme::Client},
      {{8, 40}, TZoneForme::Client},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(boite.ZoneRedimensionnement(c.point), TZoneForme::Client) << "not resizeable";
    boite.SetResizeable(true);
    EXPECT_EQ(boite.ZoneRedimensionnement(c.point), c.zone) << c.point.x() << "," << c.point.y();
    // Switched off again so that the next point starts from a box that cannot be resized.
    boite.SetResizeable(false);
  }
  // Without the band, the top edge is the client area's top.
  boite.SetResizeable(true);
  // With the band hidden the zones move: the top is found at y = 3 instead of above the band, and
  // the bottom at h - 3 with no band height to subtract.
  boite.PanelTitre()->hide();
  EXPECT_EQ(boite.ZoneRedimensionnement({100, 3}), TZoneForme::Haut);
  EXPECT_EQ(boite.ZoneRedimensionnement({100, h - 3}), TZoneForme::Bas);
}

TEST(BoiteDeDialogue, FocusToAButtonOrTheRow) {
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBYes, B::NvBNo}), "Focus", nullptr, {});
  boite.show();
  boite.activateWindow();
  // Activation is asynchronous, and hasFocus is true only in the active window, so the checks
  // below need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&boite));
  boite.DonnerFocusBouton(B::NvBNo);
  EXPECT_TRUE(boite.Bouton(B::NvBNo)->hasFocus());
  boite.PanelBoutons()->setFocusPolicy(Qt::StrongFocus);
  // This box has no NvBOK button, so the focus must go to the row's panel instead.
  boite.DonnerFocusBouton(B::NvBOK);
  EXPECT_TRUE(boite.PanelBoutons()->hasFocus());
  // Enter on the focused row button closes the box with its kind.
  boite.DonnerFocusBouton(B::NvBYes);
  QTest::keyClick(boite.Bouton(B::NvBYes), Qt::Key_Return);
  // The box was opened with show(), so there is no ShowModal answer to read; the closing kind is
  // read from the box itself.
  EXPECT_EQ(boite.BoutonFermeture(), B::NvBYes);
  EXPECT_FALSE(boite.isVisible());
}

TEST(BoiteDeDialogue, TheSkinnedBandFollowsTheWindowsActivation) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  TNvSkinBoiteDeDialogue premiere(nullptr, BoutonsBD({B::NvBOK}), "Premiere", skin, {});
  TNvSkinBoiteDeDialogue seconde(nullptr, BoutonsBD({B::NvBOK}), "Seconde", skin, {});
  // The boxes are modal from construction; left so, the one opened second would block the first
  // and it could not be activated again.
  premiere.setModal(false);
  seconde.setModal(false);
  premiere.show();
  premiere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&premiere));
  EXPECT_TRUE(premiere.Titre()->Active());
  seconde.show();
  seconde.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&seconde));
  EXPECT_FALSE(premiere.Titre()->Active());
  EXPECT_TRUE(seconde.Titre()->Active());
  // An inactive band takes another colour of the skin, so the state is checked on screen colour as
  // well as on the flag.
  EXPECT_EQ(premiere.Titre()->Color(), skin->SkinJeuxCouleurs().CouleurMoyen1);
  premiere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&premiere));
  EXPECT_TRUE(premiere.Titre()->Active());
  EXPECT_FALSE(seconde.Titre()->Active());
}

TEST(BoiteDeDialogue, PicturesOfAPlainAndASkinnedBox) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  for (bool avecSkin : {false, true}) {
    // The help button is switched on so that the pictures show it in the band. Each variant has
    // its own reference, which must be written anew when the look of the box is changed on
    // purpose.
    TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({B::NvBCancel, B::NvBOK}), "Boite de dialogue",
                                 avecSkin ? skin : nullptr, {});
    boite.SetAide(true);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(boite, avecSkin ? "boite_dialogue_skin" : "boite_dialogue_plain"));
  }
}

}  // namespace essai_ui_controls_dialogs_boite_de_dialogue
