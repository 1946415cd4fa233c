// The skinned list: the layout of its band, panels and grid for every
// ScrollBars with and without buttons and sorts (and the rounded corner),
// the ideal widths, the level buttons and the current level's rules, the
// sort count, the scroll-bar panels' range, page, enabled state, steps and
// thumb drags (by cells and, for one column, by pixels), the copy, the cell
// hints, the free zone, and pictures in two colour sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/AscenseursListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace essai_ui_controls_list_skin_liste {

using namespace kc;
using namespace kc::ui;

void Titre(TVespraStringList* l, int c, int, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, l->NomColParRangAffiche(c + 1));
}
void Code(TVespraStringList* l, int, int ligne, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, "C" + std::to_string(ligne));
}
void Nom(TVespraStringList* l, int, int ligne, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, ligne == 2 ? "a b" : "N" + std::to_string(ligne));
}

// A 300 x 200 list.
struct ListeEssai : TNvSkinListe {
  ListeEssai() { resize(300, 200); }
  // Shown, so that the grid's viewport takes its size.
  void Montrer() {
    show();
    QApplication::processEvents();
  }
  int Clics = 0;
  void Clic(QObject*) { ++Clics; }
};

QRect Geo(const QWidget* w) { return w->geometry(); }

TEST(SkinListe, LayoutFollowsBarsButtonsAndSorts) {
  const TScrollStyle styles[] = {TScrollStyle::ssNone, TScrollStyle::ssVertical, TScrollStyle::ssHorizontal,
                                 TScrollStyle::ssBoth};
  for (TScrollStyle style : styles) {
    for (bool boutons : {false, true}) {
      for (int tris : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "style " << int(style) << " boutons " << boutons << " tris " << tris);
        ListeEssai l;
        l.SetAvecBouton(TypeBoutonListe::Copie, boutons);
        l.SetAvecBouton(TypeBoutonListe::Cle, boutons);
        // Without buttons the counters are hidden too: nothing then keeps
        // a panel without its bar.
        l.PanneauH()->LabelLarge()->setVisible(boutons);
        l.PanneauH()->LabelEtroit()->setVisible(boutons);
        l.PanneauH()->ActualiserVisibilite();
        l.SetScrollBars(style);
        l.SetNombreTris(tris);
        EXPECT_EQ(l.ScrollBars(), style);
        const bool barreV = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
        const bool barreH = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
        const bool avecV = barreV || boutons;
        const bool avecH = barreH || boutons;
        const int v = avecV ? 17 : 0;
        const int h = avecH ? 17 : 0;
        const int b = tris > 0 ? 13 : 0;
        const int t = 1 + b + (tris > 0 ? 1 : 0);
        EXPECT_EQ(!l.PanneauV()->isHidden(), avecV);
        EXPECT_EQ(!l.PanneauH()->isHidden(), avecH);
        EXPECT_EQ(!l.BandeTri()->isHidden(), tris > 0);
        if (tris > 0) {
          EXPECT_EQ(Geo(l.BandeTri()), QRect(1, 1, 298, 13));
        }
        if (avecV) {
          EXPECT_EQ(Geo(l.PanneauV()), QRect(300 - v, t - 1, v, 200 - h - (tris > 0 ? b + 1 : 0)));
        }
        if (avecH) {
          EXPECT_EQ(Geo(l.PanneauH()), QRect(0, 200 - h, 300 - v, h));
        }
        EXPECT_EQ(Geo(l.Grille()), QRect(1, t, avecV ? 282 : 298, avecH ? 200 - t - 17 : 200 - t - 1));
        EXPECT_EQ(l.GetCoinsArrondis(), avecV && avecH ? Coins({akBasDroit}) : TCoinsArrondis(0));
      }
    }
  }
}

TEST(SkinListe, SortCountIsClamped) {
  ListeEssai l;
  const int cas[][2] = {{5, 2}, {2, 2}, {1, 1}, {-1, 0}, {0, 0}};
  for (const auto& c : cas) {
    l.SetNombreTris(c[0]);
    EXPECT_EQ(l.NombreTris(), c[1]) << c[0];
    EXPECT_EQ(!l.BandeTri()->isHidden(), c[1] > 0) << c[0];
  }
}

TEST(SkinListe, IdealWidthsFollowTheirSums) {
  ListeEssai l;
  TVespraStringList& g = *l.Grille();
  g.AjouterColonneAvecProcedures("A", 40, "", nullptr, &Code, nullptr, &Titre);
  g.AjouterColonneAvecProcedures("B", 70, "", nullptr, &Nom, nullptr, &Titre);
  g.AjouterColonneAvecProcedures("C", 25, "", nullptr, &Code, nullptr, &Titre);
  ASSERT_EQ(g.ColCount(), 3);
  ASSERT_FALSE(l.PanneauV()->isHidden());
  // 1 + widths + two lines + the vertical panel; the grid has no border.
  EXPECT_EQ(l.GetLargeurIdeale(), 1 + 40 + 70 + 25 + 2 + 17);
  EXPECT_EQ(l.GetLargeurHorsColonnes(), 1 + 2 + 17);
  EXPECT_EQ(l.GetLargeurColIdealeParNum(2), 300 + 70 - (1 + 135 + 2 + 17));
  EXPECT_EQ(l.GetLargeurColIdealeParNom("B"), l.GetLargeurColIdealeParNum(2));
  EXPECT_EQ(l.GetLargeurColIdealeParNom("Z"), 0);
  // With a single border and no vertical panel: 4 more, 1 instead of 17.
  l.SetBorderStyle(TBorderStyle::bsSingle);
  l.SetScrollBars(TScrollStyle::ssHorizontal);
  l.SetAvecBouton(TypeBoutonListe::Copie, false);
  ASSERT_TRUE(l.PanneauV()->isHidden());
  EXPECT_EQ(l.GetLargeurIdeale(), 1 + 135 + 2 + 1 + 4);
}

TEST(SkinListe, LevelButtonsAndCurrentLevel) {
  ListeEssai l;
  l.OnBoutonNiveauClick = TNotifyEvent(static_cast<ListeEssai*>(&l), &ListeEssai::Clic);
  l.SetNombreNiveaux(6);
  EXPECT_EQ(l.NombreNiveaux(), 0);
  EXPECT_FALSE(l.PanneauV()->AfficherSansCumul(true));
  l.SetAvecBoutonSansCumul(true);
  EXPECT_FALSE(l.AvecBoutonSansCumul());
  l.SetNombreNiveaux(3);
  ASSERT_EQ(l.NombreNiveaux(), 3);
  EXPECT_EQ(l.NiveauCourant(), 1);
  // From top to bottom: tags 2, 1, 0 captioned 1, 2, 3.
  std::vector<TNvFlatBoutonImage*> boutons;
  for (int tag = 0; tag < 5; ++tag)
    if (l.PanneauV()->BoutonNiveau(tag) != nullptr) boutons.push_back(l.PanneauV()->BoutonNiveau(tag));
  ASSERT_EQ(boutons.size(), 3u);
  std::sort(boutons.begin(), boutons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
  EXPECT_EQ(boutons[0]->Caption(), "1");
  EXPECT_EQ(boutons[1]->Caption(), "2");
  EXPECT_EQ(boutons[2]->Caption(), "3");
  EXPECT_EQ(boutons[0]->geometry(), QRect(1, boutons[0]->y(), 15, 15));
  // Copy (shown by default) comes 3 pixels after the last level button.
  ASSERT_NE(l.PanneauV()->Bouton(TypeBoutonListe::Copie), nullptr);
  EXPECT_EQ(l.PanneauV()->Bouton(TypeBoutonListe::Copie)->y(), boutons[2]->y() + 15 + 1 + 3);
  QTest::mouseClick(boutons[1], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(l.NiveauCourant(), 2);
  EXPECT_EQ(l.Clics, 1);
  // Refused: 4 with three levels, 0 without the without-cumulation button.
  l.SetNiveauCourant(4);
  EXPECT_EQ(l.NiveauCourant(), 2);
  l.SetNiveauCourant(0);
  EXPECT_EQ(l.NiveauCourant(), 2);
  l.SetAvecBoutonSansCumul(true);
  ASSERT_TRUE(l.AvecBoutonSansCumul());
  QTest::mouseClick(l.PanneauV()->BoutonSansCumul(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(l.NiveauCourant(), 0);
  EXPECT_EQ(l.Clics, 2);
  // Going to 0 levels frees the buttons and leaves the level as it was.
  l.SetNiveauCourant(3);
  l.SetNombreNiveaux(0);
  EXPECT_EQ(l.PanneauV()->BoutonNiveau(0), nullptr);
  EXPECT_FALSE(l.AvecBoutonSansCumul());
  EXPECT_EQ(l.NiveauCourant(), 3);
}

// A list with `colonnes` columns of `largeur` pixels (one fixed) and
// `lignes` data rows.
void Remplir(ListeEssai& l, int colonnes, int largeur, int lignes) {
  TVespraStringList& g = *l.Grille();
  for (int c = 0; c < colonnes; ++c)
    g.AjouterColonneAvecProcedures("K" + std::to_string(c), largeur, "", nullptr, &Code, nullptr, &Titre);
  g.SetRowCount(lignes + 1);
  g.SetFixedCols(1);
  l.Montrer();
  l.PanneauH()->ActualiserBornes();
  l.PanneauV()->ActualiserBornes();
}

TEST(SkinListe, PanelsFollowTheGridsCells) {
  ListeEssai l;
  Remplir(l, 10, 60, 49);
  TNvAscenseurHListe& h = *l.PanneauH();
  TNvAscenseurVListe& v = *l.PanneauV();
  const int hauteurLigne = l.Grille()->RowHeights(1);
  // Nine scrolling columns with eight lines; the grid less the fixed one.
  EXPECT_EQ(h.Max(), 9 * 60 + 8);
  EXPECT_EQ(h.PageSize(), 282 - 61);
  EXPECT_TRUE(h.ScrollBar()->isEnabled());
  EXPECT_EQ(v.Max(), 49 * (hauteurLigne + 1) - 1);
  EXPECT_EQ(v.PageSize(), l.Grille()->height() - (l.Grille()->RowHeights(0) + 1));
  EXPECT_EQ(h.Position(), 1);
  // A line step moves the grid one column on, and the bar follows it.
  h.Defiler(1);
  EXPECT_EQ(l.Grille()->ColonneGauche(), 2);
  EXPECT_EQ(h.Position(), 1 + 61);
  h.Defiler(0);
  EXPECT_EQ(l.Grille()->ColonneGauche(), 1);
}

TEST(SkinListe, ColumnsThatFitDisableTheHorizontalBar) {
  ListeEssai l;
  Remplir(l, 3, 50, 3);
  TNvAscenseurHListe& h = *l.PanneauH();
  EXPECT_EQ(h.PageSize(), h.Max());
  EXPECT_FALSE(h.ScrollBar()->isEnabled());
  for (int code : {0, 1, 2, 3}) {
    h.Defiler(code);
    EXPECT_EQ(l.Grille()->ColonneGauche(), 1) << code;
  }
}

// Presses the bar, puts its thumb at `position`, releases it.
void GlisserPouce(TNvAscenseurListe& panneau, int position) {
  QScrollBar* barre = panneau.ScrollBar();
  const QPoint milieu(barre->width() / 2, barre->height() / 2);
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(milieu), QPointF(barre->mapToGlobal(milieu)), Qt::LeftButton,
                    Qt::LeftButton, {});
  // The filter sees the press; the bar's own handling is not wanted here.
  panneau.eventFilter(barre, &appui);
  ASSERT_TRUE(panneau.DefilementSouris);
  barre->setValue(position);
  panneau.DefilementSouris = false;
  panneau.ActualiserPosition();
}

TEST(SkinListe, VerticalThumbAtTheEndShowsTheLastRows) {
  ListeEssai l;
  Remplir(l, 3, 50, 49);
  TNvAscenseurVListe& v = *l.PanneauV();
  ASSERT_TRUE(v.ScrollBar()->isEnabled());
  TVespraStringList& g = *l.Grille();
  const TListCoord maximal = g.CalculerCoinMaximal(TListCoord{g.ColCount() - 1, g.RowCount() - 1},
                                                   g.CalculerInfosDessin());
  GlisserPouce(v, v.Max() - v.PageSize() + 1);
  EXPECT_EQ(g.LigneHaut(), maximal.Y);
  // One pixel before the end: the row reached less one.
  GlisserPouce(v, v.Max() - v.PageSize());
  EXPECT_EQ(g.LigneHaut(), maximal.Y - 1);
}

TEST(SkinListe, OneColumnGridScrollsByPixels) {
  ListeEssai l;
  TVespraStringList& g = *l.Grille();
  g.AjouterColonneAvecProcedures("Seule", 700, "", nullptr, &Code, nullptr, &Titre);
  g.SetFixedCols(0);
  ASSERT_EQ(g.ColCount(), 1);
  g.SetRowCount(3);
  l.Montrer();
  TNvAscenseurHListe& h = *l.PanneauH();
  h.ActualiserBornes();
  EXPECT_EQ(h.Max(), 700);
  ASSERT_TRUE(h.ScrollBar()->isEnabled());
  GlisserPouce(h, 137);
  EXPECT_EQ(g.DecalageHorizontal(), 137);
  EXPECT_EQ(g.ColonneGauche(), 0);
  // A line step goes on from that offset, by pixels.
  h.Defiler(1);
  EXPECT_GT(g.DecalageHorizontal(), 137);
  EXPECT_LT(g.DecalageHorizontal(), 137 + 30);
}

// Two columns Code and Nom, 40 pixels wide, and that many data rows.
void DeuxColonnes(TNvSkinListe& l, int lignes) {
  TVespraStringList& g = *l.Grille();
  g.AjouterColonneAvecProcedures("Code", 40, "", nullptr, &Code, nullptr, &Titre);
  g.AjouterColonneAvecProcedures("Nom", 40, "", nullptr, &Nom, nullptr, &Titre);
  g.SetRowCount(lignes + 1);
}

TEST(SkinListe, CopyPutsTheExportOnTheClipboard) {
  ListeEssai l;
  DeuxColonnes(l, 2);
  QGuiApplication::clipboard()->setText("avant");
  l.CopierListe();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Code\tNom\r\nC1\tN1\r\nC2\t\"a b\"\r\n");
  // The copy button calls SurCopierListe instead when it is set.
  QGuiApplication::clipboard()->setText("avant");
  l.SurCopierListe = TNotifyEvent(static_cast<ListeEssai*>(&l), &ListeEssai::Clic);
  TNvFlatBoutonImage* copie = l.PanneauV()->Bouton(TypeBoutonListe::Copie);
  ASSERT_NE(copie, nullptr);
  QTest::mouseClick(copie, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(l.Clics, 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "avant");
  l.SurCopierListe = {};
  QTest::mouseClick(copie, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString(), "avant");
}

void Ville(TVespraStringList* l, int, int ligne, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left + 2, r.Top + 2, ligne == 1 ? "Lyon" : "Nantes");
}

// The hint accessor's texts by data row, and the rows it allows anyway.
struct ListeHints : ListeEssai {
  std::string Texte(QObject*, int, int ligne, std::string& nom, int& retrait) {
    nom = "Code";
    retrait = ligne == 4 ? 30 : 0;
    return ligne == 2 ? "un texte bien trop long pour la colonne" : ligne == 5 ? "" : "ab";
  }
  bool Autoriser(QObject*, int ligne, const std::string&) { return ligne == 3; }
};

TEST(SkinListe, CellHintOnlyWhenTheTextDoesNotFit) {
  ListeHints l;
  TVespraStringList& g = *l.Grille();
  DeuxColonnes(l, 5);
  l.Montrer();
  l.SurAccederHint = TSurAccederHintEvent(static_cast<ListeHints*>(&l), &ListeHints::Texte);
  l.SurAutoriserHint = TSurAutoriserHintEvent(static_cast<ListeHints*>(&l), &ListeHints::Autoriser);
  const auto centre = [&](int ligne) {
    const TRect r = g.RectangleCellule(0, ligne);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  struct Cas {
    int ligne;  // grid row
    const char* attendu;
  };
  const Cas cas[] = {
      {0, ""},                                         // title row
      {1, ""},                                         // fits
      {2, "un texte bien trop long pour la colonne"},  // does not fit
      {3, "ab"},                                       // allowed although it fits
      {4, "ab"},                                       // the indent makes it too wide
      {5, ""},                                         // no text
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(l.HintCelluleSous(centre(c.ligne)), c.attendu) << c.ligne;
    EXPECT_EQ(g.viewport()->toolTip().toStdString(), c.attendu) << c.ligne;
  }
  // A hidden hint leaves no cell remembered; the grid's hints off: none.
  EXPECT_EQ(l.DerniereCelluleHint().X, -1);
  g.ShowHint = false;
  EXPECT_EQ(l.HintCelluleSous(centre(2)), "");
}

TEST(SkinListe, FreeZoneOnlyAtTheTopWithRoomForItsText) {
  struct Cas {
    const char* nom;
    int lignes;
    int hauteurLigne;
    bool defiler;
    bool visible;
  };
  const Cas cas[] = {
      {"room under three rows", 3, 0, false, true},
      {"no room under eight rows", 8, 0, false, false},
      {"scrolled to the end", 5, 60, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeEssai l;
    TVespraStringList& g = *l.Grille();
    g.AjouterColonneAvecProcedures("Code", 60, "", nullptr, &Code, nullptr, &Titre);
    g.SetRowCount(c.lignes + 1);
    if (c.hauteurLigne > 0)
      for (int r = 1; r <= c.lignes; ++r) g.SetRowHeights(r, c.hauteurLigne);
    l.LibelleZoneLibre().SetCaption("Aucun cours");
    l.LibelleZoneLibre().SetVisible(true);
    l.Montrer();
    if (c.defiler) g.DefinirLigneHaut(c.lignes);
    l.DisposerControles();
    const QWidget* zone = l.LibelleZoneLibre().Panneau();
    EXPECT_EQ(!zone->isHidden(), c.visible);
    if (c.visible) {
      const TInfosDessinListe i = g.CalculerInfosDessin();
      EXPECT_EQ(zone->geometry(), QRect(g.mapTo(&l, QPoint(i.LargeurLigneV, i.LimiteGrilleY + i.LargeurLigneH)),
                                        g.mapTo(&l, QPoint(i.LargeurClient - 1, i.HauteurClient - 1))));
      EXPECT_EQ(l.LibelleZoneLibre().Label()->text().toStdString(), "Aucun cours");
      EXPECT_TRUE(l.LibelleZoneLibre().Label()->font().bold());
    }
  }
}

TEST(SkinListe, CountersFollowTheRowsAndTheSelection) {
  ListeEssai l;
  DeuxColonnes(l, 7);
  int infos = 0;
  struct Compteur {
    int* n;
    void Compter(QObject*) { ++*n; }
  } compteur{&infos};
  l.SurAfficherInfos = TSelectEvent(&compteur, &Compteur::Compter);
  l.Grille()->AjouterLigneSelection(2);
  l.Grille()->AjouterLigneSelection(5);
  l.Montrer();
  l.Grille()->viewport()->repaint();
  EXPECT_EQ(l.LibelleExtraction().Caption(), "7");
  EXPECT_EQ(l.LibelleSelection().Caption(), "2");
  EXPECT_GE(infos, 1);
  // Not automatic, or hidden: left as it is; a hidden label may hide the panel.
  l.LibelleExtraction().Automatique = false;
  l.LibelleExtraction().SetCaption("12 cours");
  l.Grille()->SetRowCount(4);
  l.Grille()->viewport()->repaint();
  EXPECT_EQ(l.LibelleExtraction().Caption(), "12 cours");
  l.SetScrollBars(TScrollStyle::ssVertical);
  EXPECT_FALSE(l.PanneauH()->isHidden());
  l.LibelleExtraction().SetVisible(false);
  l.LibelleSelection().SetVisible(false);
  EXPECT_TRUE(l.PanneauH()->isHidden());
  // Autosize: the text's width + 10.
  l.LibelleExtraction().SetVisible(true);
  l.LibelleExtraction().SetAutosize(true);
  l.LibelleExtraction().SetWidth(3);
  l.LibelleExtraction().SetCaption("123456");
  EXPECT_EQ(l.LibelleExtraction().Width(), EtendueTexte(TFont{}, "123456").cx + 10);
}

// The lists' own export, as a window holding several lists gives it.
class TExportPlusieurs : public TImplemente<TObjetInterfacable, IGestionExportCSVMultiListes> {
 public:
  char Separateur = 0;
  void ExporterTexte(char ASeparateur, std::string& ATexte) override {
    Separateur = ASeparateur;
    ATexte = "deux listes";
  }
};

TEST(SkinListe, CopyTakesTheMultiListExportWhenSet) {
  ListeEssai l;
  DeuxColonnes(l, 2);
  auto exportateur = NouvelleInterface<IGestionExportCSVMultiListes, TExportPlusieurs>();
  l.GestionExportCSVMultiListes = exportateur;
  l.CopierListe();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "deux listes");
  EXPECT_EQ(static_cast<TExportPlusieurs*>(exportateur.get())->Separateur, '\t');
}

TEST(SkinListe, RemovingAllColumnsCanHideTheListUntilReleased) {
  ListeEssai l;
  DeuxColonnes(l, 2);
  Intf<IRestaurationVisibilite> restauration;
  // Not shown: nothing to restore.
  l.SupprimerToutesLesColonnes(true, restauration);
  EXPECT_EQ(restauration.get(), nullptr);
  EXPECT_EQ(l.Grille()->NombreColonnes(), 0);
  DeuxColonnes(l, 2);
  l.Montrer();
  l.SupprimerToutesLesColonnes(true, restauration);
  ASSERT_NE(restauration.get(), nullptr);
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(l.Grille()->NombreColonnes(), 0);
  restauration = nullptr;
  EXPECT_TRUE(l.isVisible());
}

TEST(SkinListe, ChangeScaleScalesWidthsAndHeights) {
  ListeEssai l;
  DeuxColonnes(l, 2);
  const int hauteur = l.Grille()->RowHeights(1);
  l.ChangeScale(3, 2);
  EXPECT_EQ(l.Grille()->ColWidths(0), 60);
  EXPECT_EQ(l.Grille()->ColWidths(1), 60);
  EXPECT_EQ(l.Grille()->RowHeights(1), (hauteur * 3 + 1) / 2);
}

// Three columns, two sort cursors, both counters, the key, pencil and copy
// buttons; in the base set "Olive" and in a skin's set.
TEST(SkinListe, PictureInBothColourSets) {
  const struct {
    const char* reference;
    bool skin;
  } cas[] = {{"skin_liste_olive", false}, {"skin_liste_bleuet", true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.reference);
    TNvSkinListe l;
    l.resize(260, 130);
    TVespraStringList& g = *l.Grille();
    g.AjouterColonneAvecProcedures("Code", 60, "", nullptr, &Code, nullptr, &Titre);
    g.AjouterColonneAvecProcedures("Nom", 80, "", nullptr, &Nom, nullptr, &Titre);
    g.AjouterColonneAvecProcedures("Ville", 70, "", nullptr, &Ville, nullptr, &Titre);
    g.SetFixedCols(0);
    g.SetRowCount(4);
    l.SetAvecBouton(TypeBoutonListe::Cle, true);
    l.SetAvecBouton(TypeBoutonListe::Crayon, true);
    l.PanneauH()->LabelLarge()->setText("3");
    l.PanneauH()->LabelEtroit()->setText("1");
    l.SetNombreTris(2);
    if (c.skin) l.AppliquerCouleurs(JeuCouleursPredefini(TypeJeuCouleursPredefini::jcBleuet));
    l.show();
    QApplication::processEvents();
    l.DisposerControles();
    l.PanneauH()->ActualiserBornes();
    l.PanneauV()->ActualiserBornes();
    l.SetNomColParNumTri(1, "Nom");
    l.SetNomColParNumTri(2, "Code");
    ASSERT_EQ(l.GetNomColParNumTri(1), "Nom");
    ASSERT_EQ(l.GetNomColParNumTri(2), "Code");
    g.AjouterLigneSelection(2);
    QApplication::processEvents();
    EXPECT_TRUE(kc::essai::ui::ResembleReference(l, c.reference));
  }
}

}  // namespace essai_ui_controls_list_skin_liste
