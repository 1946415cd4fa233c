// The grid list's painting: the layout for a table of sizes, the colours and
// fills each cell receives on a recording canvas, the order of the
// data-cursor events, and pictures compared with references.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/xi/Xi.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"
#include "tests/ui/commun/ComparaisonImages.h"

namespace essai_ui_controls_list_dessin_liste {

using namespace kc;
using namespace kc::ui;

// Keeps every fill with its colour; draws nothing.
class TCanvasTrace : public TCanvas {
 public:
  // Brush.Color is copied at the moment of the fill, so a later change of brush does not alter
  // what was recorded.
  struct TRemplissage {
    TRect R;
    TColor Fond;
  };
  std::vector<TRemplissage> Remplissages;
  void FillRect(const TRect& rect) override { Remplissages.push_back({rect, Brush.Color}); }
  void Rectangle(int, int, int, int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void TextOut(int, int, const std::string&) override {}
  // Returns 0 and leaves the rectangle as it was, so code that measures text through this canvas
  // gets no height from it.
  int DrawText(TRect&, const std::string&, uint32_t) override { return 0; }
  void TextRect(const TRect&, int, int, const std::string&) override {}
};

// What each cell drawer is handed: the cell, its state and the canvas colours.
struct TCelluleVue {
  int Col;
  int Row;
  // A set of bits, not one value: a fixed cell of a selected row carries gdFixed | gdSelected.
  TListVespraDrawState Etat;
  TColor Fond;
  TColor Texte;
};

// A list that spies on its own painting. Cell draws and data-cursor events go into the same
// journal, which is what lets a test check how they interleave. Nothing empties the two vectors,
// so a second Paint on the same object would append to the first one's entries.
class TListeDessin : public TVespraDrawAbstractList {
 public:
  std::vector<TCelluleVue> Cellules;
  std::vector<std::string> Journal;
  // The canvas colours are read before the base method runs, so they are the ones the paint
  // prepared for the cell, not what drawing it may leave behind.
  void DessinerCellule(int c, int r, TListVespraDrawState etat, TRect& rect) override {
    TCanvas* cv = GetCanvasDeDessin();
    Cellules.push_back({c, r, etat, cv->Brush.Color, cv->Font.Color});
    Journal.push_back("cellule " + std::to_string(c) + "," + std::to_string(r));
    TVespraDrawAbstractList::DessinerCellule(c, r, etat, rect);
  }
  // Gives the first record of the cell, or null if it was not drawn; callers assert on that before
  // reading. The pointer leads into Cellules, so it holds only until another cell is recorded.
  const TCelluleVue* Vue(int c, int r) const {
    for (const auto& v : Cellules)
      if (v.Col == c && v.Row == r) return &v;
    return nullptr;
  }
  void Sauver(QObject*) { Journal.push_back("SurSauverPointeurs"); }
  void Restaurer(QObject*) { Journal.push_back("SurRestaurerPointeurs"); }
  // Notes both coordinates, while Avancer notes the row alone. Both answer true for every row, so
  // the walk over the data is never refused.
  bool Premier(QObject*, TListCoord c) {
    Journal.push_back("SurAccederAuPremier " + std::to_string(c.X) + "," + std::to_string(c.Y));
    return true;
  }
  bool Avancer(QObject*, TListCoord c) {
    Journal.push_back("SurAvancer " + std::to_string(c.Y));
    return true;
  }
};

// 3 columns of 40 (one fixed), one title row, a creation row, 3 data rows.
void Preparer(TVespraCustomAbstractList& l) {
  // Cells take 120 x 80 pixels before the lines, well within the 200 x 120 list without scroll
  // bars. All of them are therefore painted, and the tests can look up any cell with Vue.
  l.SetColCount(3);
  l.SetRowCount(5);
  l.SetDefaultColWidth(40);
  l.SetDefaultRowHeight(16);
  l.SetVespraOptions(AvecMultiSelec | AvecCreation);
  l.SetFixedRows(2);
  l.SetScrollBars(TScrollStyle::ssNone);
  l.resize(200, 120);
}

// Each kind of cell is checked by the colours it was handed, then the recorded fills are matched
// with the cells by rectangle. Data rows are numbered from 1 below the two fixed rows, so row n is
// grid row n + 1.
TEST(DessinListe, CouleursDesCellulesSurUnCanevasEnregistreur) {
  TListeDessin l;
  Preparer(l);
  l.AspectSkinne = true;  // the creation text colour is stored only then
  l.SetCreateColor(0x00FFFF);
  l.SetCouleurTexteCreation(0x0000FF);
  l.Font.Color = 0x112233;
  l.SelectionnerLignes({1, 3});  // grid rows 2 and 4
  TCanvasTrace cv;
  l.DefinirCanvasEnregistrement(&cv);
  l.Paint();
  // The canvas is declared after the list and so destroyed before it; detaching it here keeps the
  // list from holding a pointer to a dead object.
  l.DefinirCanvasEnregistrement(nullptr);
  const auto* selectionnee = l.Vue(1, 2);
  ASSERT_NE(selectionnee, nullptr);
  EXPECT_EQ(selectionnee->Etat, gdSelected);
  EXPECT_EQ(selectionnee->Fond, l.CouleurSelection());
  EXPECT_EQ(selectionnee->Texte, clHighlightText);
  // A left-fixed cell of a selected row keeps the fixed colour.
  const auto* fixe = l.Vue(0, 2);
  ASSERT_NE(fixe, nullptr);
  EXPECT_EQ(fixe->Etat, gdFixed | gdSelected);
  EXPECT_EQ(fixe->Fond, l.FixedColor());
  EXPECT_EQ(fixe->Texte, l.CouleurTexteFixe());
  // Grid row 3 is data row 2, which is not among the selected 1 and 3, so it shows the list's own
  // background and font colours.
  const auto* normale = l.Vue(2, 3);
  ASSERT_NE(normale, nullptr);
  EXPECT_EQ(normale->Etat, 0);
  EXPECT_EQ(normale->Fond, l.Color);
  EXPECT_EQ(normale->Texte, 0x112233u);
  // Column 0 is fixed and column 1 is not: the creation colours win over the fixed colour in the
  // creation row.
  for (int c : {0, 1}) {
    const auto* creation = l.Vue(c, 1);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->Fond, 0x00FFFFu) << c;
    EXPECT_EQ(creation->Texte, 0x0000FFu) << c;
  }
  // The current cell has no mark of its own: every cell was filled once,
  // with the colour it was handed.
  for (const auto& v : l.Cellules) {
    // Counting catches both a cell left unfilled and one filled twice. Fills whose rectangle is
    // not exactly the cell's, such as those of a larger area, are not counted.
    int n = 0;
    const TRect r = l.RectangleCellule(v.Col, v.Row);
    for (const auto& f : cv.Remplissages)
      if (f.R == r) {
        ++n;
        EXPECT_EQ(f.Fond, v.Fond) << v.Col << "," << v.Row;
      }
    EXPECT_EQ(n, 1) << v.Col << "," << v.Row;
  }
}

TEST(DessinListe, SansFillRectImposeGardeLesCouleursSansRemplir) {
  TListeDessin l;
  Preparer(l);
  l.SansFillRectImpose = true;
  l.SelectionnerLignes({1});
  TCanvasTrace cv;
  l.DefinirCanvasEnregistrement(&cv);
  l.Paint();
  l.DefinirCanvasEnregistrement(nullptr);
  // No recorded fill may have the exact rectangle of a drawn cell; fills of other areas remain
  // allowed.
  for (const auto& v : l.Cellules)
    for (const auto& f : cv.Remplissages) EXPECT_NE(f.R, l.RectangleCellule(v.Col, v.Row)) << v.Col << "," << v.Row;
  // The selected row's background colour must still be on the brush when the cell is drawn, even
  // though the list did not fill with it.
  ASSERT_NE(l.Vue(1, 2), nullptr);
  EXPECT_EQ(l.Vue(1, 2)->Fond, l.CouleurSelection());
}

TEST(DessinListe, SansSelectionNeMarqueAucuneLigne) {
  TListeDessin l;
  Preparer(l);
  // The rows are selected first and the option is set afterwards, so the test covers a selection
  // that already exists when SansSelection arrives.
  l.SelectionnerLignes({1, 2});
  l.SetVespraOptions(SansSelection);
  TCanvasTrace cv;
  l.DefinirCanvasEnregistrement(&cv);
  l.Paint();
  l.DefinirCanvasEnregistrement(nullptr);
  // Without this check the loop below would pass on a paint that drew no cell at all.
  ASSERT_FALSE(l.Cellules.empty());
  for (const auto& v : l.Cellules) EXPECT_EQ(v.Etat & gdSelected, 0) << v.Col << "," << v.Row;
}

TEST(DessinListe, OrdreDesEvenementsDuCurseurDeDonnees) {
  TListeDessin l;
  Preparer(l);
  l.SurSauverPointeurs = TSelectEvent(&l, &TListeDessin::Sauver);
  l.SurRestaurerPointeurs = TSelectEvent(&l, &TListeDessin::Restaurer);
  l.SurAccederAuPremier = TRequeteEvent(&l, &TListeDessin::Premier);
  l.SurAvancer = TRequeteEvent(&l, &TListeDessin::Avancer);
  TCanvasTrace cv;
  l.DefinirCanvasEnregistrement(&cv);
  l.Paint();
  l.DefinirCanvasEnregistrement(nullptr);
  // The left fixed column's pass, then the data area's.
  const std::vector<std::string> passe = {"SurSauverPointeurs", "SurAccederAuPremier 0,2", "cellule 0,2",
                                          "SurAvancer 3",       "cellule 0,3",             "SurAvancer 4",
                                          "cellule 0,4",        "SurRestaurerPointeurs"};
  // Keeps the journal from the first save to the first restore, both included. Cells drawn before
  // that save, such as titles, are left out, and the break stops before the data area's pass.
  std::vector<std::string> fixes;
  bool dans = false;
  for (const auto& e : l.Journal) {
    if (e == "SurSauverPointeurs") dans = true;
    if (dans) fixes.push_back(e);
    if (e == "SurRestaurerPointeurs") break;
  }
  EXPECT_EQ(fixes, passe);
  int sauver = 0;
  for (const auto& e : l.Journal) sauver += e == "SurSauverPointeurs";
  EXPECT_EQ(sauver, 2);  // one per area holding data rows
}

// The layout for a table of sizes, line widths and borders.
TEST(DessinListe, InformationsDeDessin) {
  // The expected values are positional and follow the member order of TInfosDessinListe. Twelve
  // are given and nine are compared below.
  struct Cas {
    const char* nom;
    int largeurLigne;
    TListOptions options;
    int droitesFixes;
    int largeur, hauteur;
    TInfosDessinListe attendu;
  };
  // 6 columns of 50, 1 fixed; 10 rows of 20, 1 fixed.
  const Cas cas[] = {
      {"lignes 1", 1, OptionsListeParDefaut, 0, 200, 100, {1, 1, 51, 21, 200, 200, 100, 200, 100, 2, 3, 153}},
      {"sans lignes", 1, goRangeSelect, 0, 200, 100, {0, 0, 50, 20, 200, 200, 100, 200, 100, 3, 4, 200}},
      {"lignes 3", 3, OptionsListeParDefaut, 0, 200, 100, {3, 3, 53, 23, 200, 200, 100, 200, 100, 2, 3, 159}},
      {"tout tient", 1, OptionsListeParDefaut, 0, 400, 300, {1, 1, 51, 21, 400, 400, 300, 306, 210, 5, 9, 306}},
      {"fixe a droite", 1, OptionsListeParDefaut, 1, 400, 300, {1, 1, 51, 21, 349, 400, 300, 255, 210, 4, 9, 255}},
  };
  // With lines of 1 a column takes 51 pixels and a row 21. In 200 x 100, three columns end at 153
  // and a fourth would end at 204, so the last whole column is 2; four rows end at 84 and a fifth
  // at 105, so the last row is 3. With one column fixed on the right of 400, that column starts at
  // 400 - 51 = 349 and the other five end at 255.
  for (const auto& k : cas) {
    TVespraDrawAbstractList l;
    l.SetColCount(6);
    l.SetRowCount(10);
    l.SetDefaultColWidth(50);
    l.SetDefaultRowHeight(20);
    l.SetListLineWidth(k.largeurLigne);
    l.SetOptions(k.options);
    l.SetRightFixedCols(k.droitesFixes);
    // The size is passed in, so the layout is computed without resizing or showing the list.
    const TInfosDessinListe i = l.CalculerInfosDessinXY(k.largeur, k.hauteur);
    EXPECT_EQ(i.LargeurLigneV, k.attendu.LargeurLigneV) << k.nom;
    EXPECT_EQ(i.LimiteFixeX, k.attendu.LimiteFixeX) << k.nom;
    EXPECT_EQ(i.LimiteFixeY, k.attendu.LimiteFixeY) << k.nom;
    EXPECT_EQ(i.DebutFixesDroite, k.attendu.DebutFixesDroite) << k.nom;
    EXPECT_EQ(i.LimiteGrilleX, k.attendu.LimiteGrilleX) << k.nom;
    EXPECT_EQ(i.LimiteGrilleY, k.attendu.LimiteGrilleY) << k.nom;
    EXPECT_EQ(i.DerniereColonneVisible, k.attendu.DerniereColonneVisible) << k.nom;
    EXPECT_EQ(i.DerniereLigneVisible, k.attendu.DerniereLigneVisible) << k.nom;
    EXPECT_EQ(i.FinDerniereColonne, k.attendu.FinDerniereColonne) << k.nom;
  }
}

// Without lines the cells touch: their rectangles and the cell under a
// point follow the paint's layout.
TEST(DessinListe, RectanglesEtPointsSansLignes) {
  // With lines, cell (2, 1) starts at 2 * 51 = 102 and 21. The point (100, 20) lies in column 1,
  // which covers 51 to 100, and on the line under row 0, which counts as part of row 0. Without
  // lines the same point is the first pixel of cell (2, 1).
  struct Cas {
    TListOptions options;
    TRect rect;        // of cell (2, 1)
    TListCoord point;  // under (100, 20)
  };
  const Cas cas[] = {
      {goRangeSelect, {100, 20, 150, 40}, {2, 1}},
      {OptionsListeParDefaut, {102, 21, 152, 41}, {1, 0}},
  };
  for (const auto& k : cas) {
    TVespraDrawAbstractList l;
    // With neither border nor scroll bars, client coordinates start at the corner of cell (0, 0),
    // so the expected numbers need no offset.
    l.SetBorderStyle(TBorderStyle::bsNone);
    l.SetScrollBars(TScrollStyle::ssNone);
    l.SetColCount(4);
    l.SetRowCount(4);
    l.SetDefaultColWidth(50);
    l.SetDefaultRowHeight(20);
    l.SetOptions(k.options);
    l.resize(300, 200);
    l.show();
    EXPECT_EQ(l.RectangleCellule(2, 1), k.rect) << k.options;
    EXPECT_EQ(l.MouseCoord(100, 20), k.point) << k.options;
  }
}

// A drawer whose element is gone leaves its cell blank; any other error
// goes through. OnDrawCell follows every drawn cell.
int gLigneSansArticle = -1;
// These switches are globals because the drawer is a plain function and carries no state; the test
// must put them back, as they outlive it.
bool gAutreErreur = false;
void DessinerOuLever(TVespraStringList* l, int, int r, TRect& rect, TListVespraDrawState) {
  if (r == gLigneSansArticle) throw EExceptionArticleInexistant(nullptr, 7);
  if (gAutreErreur) throw std::runtime_error("autre");
  l->GetCanvasDeDessin()->TextOut(rect.Left, rect.Top, "x");
}

// Keeps the cells in the order of the events, so the test checks the sequence as well as the
// presence of each cell.
struct TCellulesDessinees {
  std::vector<std::pair<int, int>> Cellules;
  void Dessinee(QObject*, int c, int r, TRect&, TListVespraDrawState) { Cellules.emplace_back(c, r); }
};

TEST(DessinListe, ArticleInexistantLaisseLaCelluleVide) {
  TVespraStringList l;
  l.AjouterColonneAvecProcedures("A", 40, "", nullptr, &DessinerOuLever, nullptr, nullptr);
  l.SetFixedCols(0);
  l.SetRowCount(4);
  l.SetScrollBars(TScrollStyle::ssNone);
  l.resize(100, 100);
  TCellulesDessinees dessinees;
  l.OnDrawCell = TVespraDrawCellEvent(&dessinees, &TCellulesDessinees::Dessinee);
  TCanvasTrace cv;
  l.DefinirCanvasEnregistrement(&cv);
  gLigneSansArticle = 2;
  EXPECT_NO_THROW(l.Paint());
  gLigneSansArticle = -1;
  const TRect r = l.RectangleCellule(0, 2);
  int remplie = 0;
  for (const auto& f : cv.Remplissages) remplie += f.R == r;
  EXPECT_EQ(remplie, 2);  // the background, then the blank after the error
  // Row 2 is in the list although its drawer raised. The comparison comes before the second Paint,
  // which could add more entries.
  EXPECT_EQ(dessinees.Cellules, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
  gAutreErreur = true;
  EXPECT_THROW(l.Paint(), std::runtime_error);
  gAutreErreur = false;
  l.DefinirCanvasEnregistrement(nullptr);
}

// Pictures: a string list of 3 named columns with written texts.
void EcrireTexte(TVespraStringList* l, int c, int r, TRect& rect, TListVespraDrawState) {
  TCanvas* cv = l->GetCanvasDeDessin();
  // The text goes over the cell's fill without a background of its own, so the pictures show the
  // cell colours around the letters.
  cv->ModeFond = TModeFond::Transparent;
  // The column gives the letter and the grid row the number: column 1, row 3 reads B3, so a
  // misplaced cell shows in the picture.
  cv->TextOut(rect.Left + 2, rect.Top + 1, std::string(1, char('A' + c)) + std::to_string(r));
}

// One picture: the reference it is compared with and the settings that differ from case to case.
// The number of data rows also decides the empty area under the grid and, for a skinned list,
// which long creation label is used.
struct CasImage {
  const char* reference;
  bool skinne;
  TListOptions options;
  TColor couleur;
  bool sansSelection;
  int lignes;  // data rows
};

TEST(DessinListe, ImagesDeReference) {
  const CasImage cas[] = {
      {"liste_grille_simple", false, OptionsListeParDefaut, clWindow, false, 4},
      {"liste_grille_skinnee", true, OptionsListeParDefaut, clWindow, false, 4},
      {"liste_grille_sans_lignes", false, goRangeSelect, clWindow, false, 4},
      {"liste_grille_argent", false, OptionsListeParDefaut, 0xC0C0C0, false, 4},
      {"liste_grille_sans_selection", false, OptionsListeParDefaut, clWindow, true, 4},
      {"liste_grille_zone_vide", true, OptionsListeParDefaut, clWindow, false, 2},
  };
  for (const auto& k : cas) {
    // A new list for each case, so that skin colours and labels set for one picture do not carry
    // over to the next.
    TVespraStringList l;
    for (const char* nom : {"Code", "Nom", "Salle"})
      l.AjouterColonneAvecProcedures(nom, 50, "", nullptr, &EcrireTexte, &EcrireTexte, &EcrireTexte);
    l.SetFixedCols(1);
    l.SetVespraOptions(AvecMultiSelec | AvecCreation | (k.sansSelection ? SansSelection : 0));
    l.SetFixedRows(2);
    l.SetDefaultRowHeight(16);
    l.SetRowCount(2 + k.lignes);
    l.SetOptions(k.options);
    l.SetScrollBars(TScrollStyle::ssNone);
    l.AspectSkinne = k.skinne;
    if (k.skinne) {
      l.SetCouleurFond(0xE0E0E0);
      l.SetCouleurSelection(0x996633);
      l.LibelleCreationCourt = "Nouveau";
      l.LibelleCreationLong = k.lignes == 4 ? "Créer un cours" : "Un libellé beaucoup trop long pour la bande";
    }
    l.Color = k.couleur;
    // The rows are selected in every case, including the one with SansSelection, whose picture
    // thus covers a selection made while the option is on.
    l.SelectionnerLignes({1, 3});
    l.resize(200, 130);
    QImage image(l.size(), QImage::Format_RGB32);
    // Magenta is none of the colours set here, so any pixel the list fails to paint stands out
    // against the reference.
    image.fill(Qt::magenta);
    l.render(&image);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(image, k.reference)) << k.reference;
  }
}

}  // namespace essai_ui_controls_list_dessin_liste
