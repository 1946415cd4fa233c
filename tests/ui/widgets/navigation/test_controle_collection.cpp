// The tab strip: captions that give way to the short ones all at once,
// clicks (the current tab, a refusal), addresses, bringing the tabs in line
// with the collection, a disabled strip, and the hover menu driven tick by
// tick with a clock of the test's (its delay, at once after another menu,
// none without sub-items, the items' captions and submenus, closed through
// Qt without any key event).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/widgets/navigation/NavigationEssai.h"
#include "ui/widgets/navigation/ControleCollectionAffichage.h"
#include "ui/widgets/navigation/NiveauxAffichage.h"

namespace essai_ui_widgets_navigation_controle_collection {

using namespace kc;
using namespace kc::ui;

using essai_ui_widgets_navigation_commun::TGroupesEssai;

// Notes the strip's events; refuses the identifiers it is told to.
struct TEvenements {
  std::vector<std::string> Lignes;
  std::vector<std::string> Refus;
  bool Survol = false;  // the mouse's entries and exits noted too
  void Query(QObject*, TObjetAffichage* o, bool& activer) {
    Lignes.push_back("?" + o->ID());
    for (const auto& r : Refus)
      if (r == o->ID()) activer = false;
  }
  void Activate(QObject*, TObjetAffichage* o) { Lignes.push_back("A" + o->ID()); }
  void Enter(QObject*, TObjetAffichage* o) {
    if (Survol) Lignes.push_back("E" + o->ID());
  }
  void Leave(QObject*, TObjetAffichage* o) {
    if (Survol) Lignes.push_back("L" + o->ID());
  }
};

// A window with a strip over the tabs of one work group: PLN (displays LISTE,
// DETAIL, and SANS with an empty caption), USR (no display), PUB (one hidden
// display).
struct TBande {
  QWidget Fenetre;
  QLineEdit* Edit = new QLineEdit(&Fenetre);
  TNvControleCollectionAffichage* Bande = new TNvControleCollectionAffichage(&Fenetre);
  TGroupesEssai Groupes;
  TGroupeDeTravail* Groupe = Nouveau<TGroupeDeTravail>(&Groupes, "ADM");
  TOnglet* Pln = Nouveau<TOnglet>(Groupe->GetOnglets(), "PLN");
  TOnglet* Usr = Nouveau<TOnglet>(Groupe->GetOnglets(), "USR");
  TOnglet* Pub = Nouveau<TOnglet>(Groupe->GetOnglets(), "PUB");
  TAffichage* Liste = Nouveau<TAffichage>(Pln->GetAffichages(), "LISTE");
  TAffichage* Detail = Nouveau<TAffichage>(Pln->GetAffichages(), "DETAIL");
  TAffichage* Sans = Nouveau<TAffichage>(Pln->GetAffichages(), "SANS");
  TAffichage* Cache = Nouveau<TAffichage>(Pub->GetAffichages(), "CACHE");
  TEvenements Ev;

  explicit TBande(int largeur = 600) {
    Groupe->SetJeuxCouleurs(JeuCouleursOlive());
    Pln->SetTextes("Plannings de l'établissement", "Plannings", "");
    Usr->SetTextes("Utilisateurs et groupes d'utilisateurs", "Utilisateurs", "");
    Pub->SetTextes("Paramètres de publication", "", "");
    Liste->SetTextes("Liste", "", "");
    Detail->SetTextes("Détail", "", "");
    Cache->SetVisible(false);
    auto* disposition = new QVBoxLayout(&Fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(Bande);
    disposition->addWidget(Edit);
    Fenetre.setFixedWidth(largeur);
    Bande->OnQueryPageActivate = TNotifyQueryActionObjetAffichage(&Ev, &TEvenements::Query);
    Bande->OnPageActivate = TNotifyActionObjetAffichage(&Ev, &TEvenements::Activate);
    Bande->OnPageEnter = TNotifyActionObjetAffichage(&Ev, &TEvenements::Enter);
    Bande->OnPageLeave = TNotifyActionObjetAffichage(&Ev, &TEvenements::Leave);
    Fenetre.show();
    Fenetre.activateWindow();
  }
  ~TBande() {
    // The strip goes before the tree it shows.
    delete Bande;
  }
  TGraphicTab* Onglet(const char* id) const { return Bande->OngletParID(id); }
};

bool Actif(QWidget& fenetre) {
  return QTest::qWaitForWindowActive(&fenetre) && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

TEST(ControleCollectionAffichage, LibellesCourtsPourTousQuandTropLongs) {
  struct Cas {
    int Largeur;
    int Mode;
    std::vector<std::string> Libelles;  // PLN, USR, PUB
  };
  for (const Cas& c : std::vector<Cas>{
           {900, 0, {"Plannings de l'établissement", "Utilisateurs et groupes d'utilisateurs", "Paramètres de publication"}},
           {400, 1, {"Plannings", "Utilisateurs", "Paramètres de publication"}},
           // Too narrow for the short ones too: they are used anyway.
           {120, 1, {"Plannings", "Utilisateurs", "Paramètres de publication"}}}) {
    TBande b(c.Largeur);
    b.Bande->SetCollection(b.Groupe->GetOnglets());
    EXPECT_EQ(b.Bande->ModeLibelle(), c.Mode) << c.Largeur;
    EXPECT_EQ(b.Onglet("PLN")->Libelle(), c.Libelles[0]) << c.Largeur;
    EXPECT_EQ(b.Onglet("USR")->Libelle(), c.Libelles[1]) << c.Largeur;
    EXPECT_EQ(b.Onglet("PUB")->Libelle(), c.Libelles[2]) << c.Largeur;
    // Packed from the left, 5 pixels in, overlapping by 5.
    EXPECT_EQ(b.Onglet("PLN")->x(), 5);
    EXPECT_EQ(b.Onglet("USR")->x(), 5 + b.Onglet("PLN")->width() - 5);
  }
}

TEST(ControleCollectionAffichage, DispositionsDroiteEtVerticale) {
  TBande b(900);
  b.Bande->Alignement = taRightJustify;
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  const int largeur = b.Bande->width();
  // From the right: the last item rightmost, 5 pixels in, overlapping by 5.
  EXPECT_EQ(b.Onglet("PUB")->x() + b.Onglet("PUB")->width(), largeur - 5);
  EXPECT_EQ(b.Onglet("USR")->x() + b.Onglet("USR")->width(), b.Onglet("PUB")->x() + 5);

  b.Bande->Orientation = OGT_Vertical;
  b.Bande->SetHauteurOnglet(200);
  b.Bande->Disposer();
  EXPECT_EQ(b.Onglet("PLN")->y(), 5);
  EXPECT_EQ(b.Onglet("USR")->y(), 5 + b.Onglet("PLN")->height() - 5);
  for (TGraphicTab* o : b.Bande->Onglets()) EXPECT_EQ(o->width(), largeur);
}

TEST(ControleCollectionAffichage, ChoixDuCourantEtClics) {
  TBande b;
  ASSERT_TRUE(Actif(b.Fenetre));
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  // No current item: the last visible one is chosen and activated at once.
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Pub);
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"APUB"});

  // Clicking the current tab does nothing.
  b.Ev.Lignes.clear();
  QTest::mouseClick(b.Onglet("PUB"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{});
  // A refused click changes nothing.
  b.Ev.Refus = {"USR"};
  QTest::mouseClick(b.Onglet("USR"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"?USR"});
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Pub);
  // An accepted one activates the tab and fires PageActivate.
  b.Ev.Lignes.clear();
  b.Ev.Refus.clear();
  QTest::mouseClick(b.Onglet("USR"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(b.Ev.Lignes, (std::vector<std::string>{"?USR", "AUSR"}));
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Usr);
  // While display buttons are being placed, every activation is refused.
  b.Ev.Lignes.clear();
  TNvControleCollectionAffichage::PlacementEnCours = true;
  QTest::mouseClick(b.Onglet("PLN"), Qt::LeftButton, {}, QPoint(5, 5));
  TNvControleCollectionAffichage::PlacementEnCours = false;
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{});
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Usr);
}

TEST(ControleCollectionAffichage, ActiverAdresse) {
  TBande b;
  ASSERT_TRUE(b.Usr->Activer(true, false));
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  b.Ev.Lignes.clear();
  // The current first level without forcing: nothing.
  EXPECT_EQ(b.Bande->ActiverAdresse("usr", false), nullptr);
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{});
  EXPECT_EQ(b.Bande->ActiverAdresse("", true), nullptr);
  EXPECT_EQ(b.Bande->ActiverAdresse("XYZ.LISTE", true), nullptr);
  // A display reached part by part.
  EXPECT_EQ(b.Bande->ActiverAdresse("PLN.DETAIL", false), b.Onglet("PLN"));
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Pln);
  EXPECT_EQ(b.Pln->GetAffichages()->AffichageCourant(), b.Detail);
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"APLN"});
  // Forced on the current tab, an unknown part falls back on the current item.
  b.Ev.Lignes.clear();
  EXPECT_EQ(b.Bande->ActiverAdresse("PLN..INCONNU", true), b.Onglet("PLN"));
  EXPECT_EQ(b.Pln->GetAffichages()->AffichageCourant(), b.Detail);
  EXPECT_EQ(b.Ev.Lignes, std::vector<std::string>{"APLN"});
}

TEST(ControleCollectionAffichage, ActualiserGardeCreeEtLibere) {
  TBande b;
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  QPointer<TGraphicTab> pln = b.Onglet("PLN");
  QPointer<TGraphicTab> usr = b.Onglet("USR");
  b.Usr->SetVisible(false);
  TOnglet* nouveau = Nouveau<TOnglet>(b.Groupe->GetOnglets(), "NEW");
  nouveau->SetTextes("Nouveau", "", "");
  TSetupObjetAffichage::SetActif(b.Pln, false);
  b.Bande->Actualiser(false);
  EXPECT_EQ(b.Onglet("PLN"), pln.data());
  EXPECT_FALSE(pln->isEnabled());
  EXPECT_TRUE(usr.isNull());
  ASSERT_NE(b.Onglet("NEW"), nullptr);
  // In collection order from the left.
  EXPECT_LT(b.Onglet("PUB")->x(), b.Onglet("NEW")->x());
  EXPECT_EQ(b.Bande->Onglets().size(), 3u);
}

TEST(ControleCollectionAffichage, BandeDesactiveeSansCourant) {
  TBande b;
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  ASSERT_NE(b.Groupe->GetOnglets()->ObjetAffichageCourant(), nullptr);
  b.Bande->setEnabled(false);
  EXPECT_EQ(b.Groupe->GetOnglets()->ObjetAffichageCourant(), nullptr);
  for (TGraphicTab* o : b.Bande->Onglets()) EXPECT_FALSE(o->isEnabled());
}

// Counts the key events a widget receives.
struct TCompteurTouches : QObject {
  int Nombre = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride)
      ++Nombre;
    return false;
  }
};

// The hover timer's clock replaced by the test's while it lives.
struct THorlogeEssai {
  static inline int64_t Maintenant = 1000000;
  std::function<int64_t()> Ancienne = TUTabTimer::Horloge;
  THorlogeEssai() { TUTabTimer::Horloge = [] { return Maintenant; }; }
  ~THorlogeEssai() { TUTabTimer::Horloge = Ancienne; }
};

// Ticks the timer n times, 100 ms apart on the test's clock.
void Ticks(int n) {
  for (int i = 0; i < n; ++i) {
    THorlogeEssai::Maintenant += 100;
    TUTabTimer::Instance().Tick();
  }
}

std::vector<std::string> Textes(QMenu* menu) {
  std::vector<std::string> t;
  for (QAction* a : menu->actions()) t.push_back(a->text().toStdString() + (a->menu() ? ">" : ""));
  return t;
}

TEST(ControleCollectionAffichage, MenuDeSurvol) {
  THorlogeEssai horloge;
  TBande b;
  ASSERT_TRUE(Actif(b.Fenetre));
  // The strip over the work groups: the tabs' displays are submenus.
  b.Bande->SetCollection(&b.Groupes);
  b.Edit->setFocus();
  TCompteurTouches touches;
  b.Edit->installEventFilter(&touches);

  TGraphicTab* adm = b.Onglet("ADM");
  ASSERT_NE(adm, nullptr);
  QCursor::setPos(adm->mapToGlobal(QPoint(5, 5)));
  ASSERT_EQ(QCursor::pos(), adm->mapToGlobal(QPoint(5, 5))) << "the platform cannot place the cursor";
  adm->SourisEntree();
  EXPECT_TRUE(adm->Hot());
  Ticks(14);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  Ticks(1);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), "ADM");
  // Every visible tab; those with visible displays as submenus.
  EXPECT_EQ(Textes(menu), (std::vector<std::string>{"Plannings de l'établissement>",
                                                   "Utilisateurs et groupes d'utilisateurs",
                                                   "Paramètres de publication"}));
  QMenu* sous = menu->actions()[0]->menu();
  EXPECT_EQ(Textes(sous), (std::vector<std::string>{"Liste", "Détail", "SANS Oubli de la description !"}));

  // The cursor on the tab or in its menu band: the menu stays.
  QCursor::setPos(adm->mapToGlobal(QPoint(5, adm->height() + 2)));
  Ticks(3);
  EXPECT_EQ(QApplication::activePopupWidget(), menu);
  // Elsewhere on the strip: closed through Qt, no key reaching the focused
  // edit.
  QCursor::setPos(b.Bande->mapToGlobal(QPoint(b.Bande->width() - 5, 5)));
  Ticks(1);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(touches.Nombre, 0);
  EXPECT_FALSE(adm->Hot());
  EXPECT_EQ(TUTabTimer::Instance().Onglet(), nullptr);
  EXPECT_NE(TUTabTimer::Instance().FermetureDernierMenu(), 0);

  // Back on the tab right after: the menu opens at the first tick. (The
  // offscreen platform does not give the window its activation back when the
  // popup closes.)
  b.Fenetre.activateWindow();
  ASSERT_TRUE(Actif(b.Fenetre));
  THorlogeEssai::Maintenant += 300;
  QCursor::setPos(adm->mapToGlobal(QPoint(5, 5)));
  adm->SourisEntree();
  Ticks(1);
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // Choosing an item activates it with its ancestors.
  menu->actions()[1]->trigger();
  menu->close();
  QApplication::processEvents();
  EXPECT_EQ(b.Groupe->GetOnglets()->OngletCourant(), b.Usr);
  EXPECT_EQ(b.Groupes.ObjetAffichageCourant(), b.Groupe);
}

TEST(ControleCollectionAffichage, MenuParClicDroitEtCoche) {
  TBande b;
  ASSERT_TRUE(Actif(b.Fenetre));
  ASSERT_TRUE(b.Detail->Activer(true, false));
  b.Bande->CocheSurMenuObjetCourant = true;
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  TGraphicTab* pln = b.Onglet("PLN");
  // A context-menu request inside the tab opens its menu at once; the
  // current display's item is checked.
  QContextMenuEvent demande(QContextMenuEvent::Mouse, QPoint(5, 5), pln->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(pln, &demande);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->pos(), pln->mapToGlobal(QPoint(0, pln->height())));
  std::vector<bool> coches;
  for (QAction* a : menu->actions()) coches.push_back(a->isChecked());
  EXPECT_EQ(coches, (std::vector<bool>{false, true, false}));
  // The strip freed with the menu open: the menu goes too.
  QPointer<QMenu> ouvert = menu;
  delete b.Bande;
  b.Bande = nullptr;
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ouvert.isNull());
}

TEST(ControleCollectionAffichage, PasDeMenuSansSousElementVisible) {
  THorlogeEssai horloge;
  TBande b;
  ASSERT_TRUE(Actif(b.Fenetre));
  b.Bande->SetCollection(b.Groupe->GetOnglets());
  for (const char* id : {"USR", "PUB"}) {
    TGraphicTab* onglet = b.Onglet(id);
    QCursor::setPos(onglet->mapToGlobal(QPoint(5, 5)));
    ASSERT_EQ(QCursor::pos(), onglet->mapToGlobal(QPoint(5, 5))) << "the platform cannot place the cursor";
    onglet->SourisEntree();
    Ticks(20);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << id;
  }
}

}  // namespace essai_ui_widgets_navigation_controle_collection
