// The grid list's model: a new list, its options, its geometry checked with
// the exact messages (old value kept), the extent blocks, the size change
// undone on failure, the selection set and its signalling, and the request
// events with their options.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace essai_ui_controls_list_liste_abstraite {

using namespace kc;
using namespace kc::ui;

// The list with its invalidated rows recorded and, when asked, a failing
// size change.
class TListeEssai : public TVespraDrawAbstractList {
 public:
  // Grows by one entry per call, in call order and with repeats kept, so a test clears it just
  // before the step it wants to observe.
  std::vector<int> LignesInvalidees;
  // Read at the moment of the size change, so it can be switched on after the list has been set up
  // normally.
  bool EchecTaille = false;
  // Notes the row first, then passes it on, so the base class still does its own invalidation.
  void InvaliderLigne(int ligne) override {
    LignesInvalidees.push_back(ligne);
    TVespraDrawAbstractList::InvaliderLigne(ligne);
  }
  // Throws from inside the change notification, which is how a test makes ChangerTaille fail part
  // way. With the flag off it does nothing, and the base version is not called either.
  void TailleChangee(int, int) override {
    if (EchecTaille) throw EInvalidListOperation("échec");
  }
  using TVespraCustomAbstractList::ChangerTaille;
};

// Answers the events and writes down what it is told.
struct TEcouteur {
  // Holds the names of the signals in the order they arrive, so one comparison checks which were
  // sent, how often and in what order.
  std::vector<std::string> Journal;
  // Filled by Requete alone; an empty vector therefore proves that the list did not ask about any
  // cell.
  std::vector<TListCoord> Cellules;
  // Shared by Requete and Creer: changing it changes the answer of both from the next call on.
  bool Reponse = true;
  // Records the cell before answering, so a refused request leaves a trace too.
  bool Requete(QObject*, TListCoord c) {
    Cellules.push_back(c);
    return Reponse;
  }
  bool Creer(QObject*) { return Reponse; }
  void Selection(QObject*) { Journal.push_back("SurSelection"); }
  void Infos(QObject*) { Journal.push_back("SurAfficherInfos"); }
  void Lignes(QObject*) { Journal.push_back("OnRowCountChanged"); }
  void Largeurs(QObject*) { Journal.push_back("OnColWidthsChanged"); }
};

// The message of the EInvalidListOperation the call raises ("" when none).
std::string Refus(const std::function<void()>& appel) {
  // Only EInvalidListOperation is turned into text. Any other exception passes through and fails
  // the calling test, rather than being taken for a refusal.
  try {
    appel();
  } catch (const EInvalidListOperation& e) {
    return e.Message();
  }
  return "";
}

// The expected texts are compared whole, accents and apostrophes included, so rewording a message
// in the list means changing it here as well.
const std::string kIndice = "Indice de grille hors limites";
const std::string kColonnesFixes = "Le nombre de colonnes fixes doit être inférieur au nombre de colonnes";
const std::string kLignesFixes = "Le nombre de lignes fixes doit être inférieur au nombre de lignes";
const std::string kIndex = "Index de grille hors limites";
const std::string kTrop = "Trop de lignes ou colonnes supprimées";
const std::string kTropGrande = "Grille trop grande pour l'opération";

TEST(ListeAbstraite, NewList) {
  TListeEssai l;
  EXPECT_EQ(l.ColCount(), 5);
  EXPECT_EQ(l.RowCount(), 5);
  EXPECT_EQ(l.FixedCols(), 1);
  EXPECT_EQ(l.FixedRows(), 1);
  EXPECT_EQ(l.RightFixedCols(), 0);
  EXPECT_EQ(l.DefaultColWidth(), 64);
  EXPECT_EQ(l.DefaultRowHeight(), 19);
  EXPECT_EQ(l.DefaultMinColWidth(), 5);
  EXPECT_EQ(l.ListLineWidth(), 1);
  EXPECT_EQ(l.Options(), 2079);
  EXPECT_EQ(l.VespraOptions(), AvecMultiSelec);
  // 16777088 is 0xFFFF80 in hexadecimal, so the conversion checked next returns the same number;
  // the lowest byte is red.
  EXPECT_EQ(l.CreateColor(), 16777088);
  EXPECT_EQ(ColorToRGB(l.CreateColor()), 0xFFFF80);  // red 128, green and blue 255
  EXPECT_EQ(l.Color, clWindow);
  EXPECT_EQ(l.FixedColor(), clBtnFace);
  // The size equals five columns of 64 by five rows of 19, with no pixels added for the lines or
  // the frame.
  EXPECT_EQ(l.size(), QSize(320, 95));
  EXPECT_FALSE(l.LargeursStockees());
  EXPECT_EQ(l.ColWidths(3), 64);
  EXPECT_EQ(l.RowHeights(4), 19);
  // The current cell starts on the first cell past the fixed column and the fixed row, and the
  // scrolled corner starts at that same place.
  EXPECT_EQ(l.Courante(), (TListCoord{1, 1}));
  EXPECT_EQ(l.LigneHaut(), 1);
  EXPECT_EQ(l.ColonneGauche(), 1);
  EXPECT_FALSE(l.EditionPossible());
  EXPECT_EQ(l.NombreLignesSelectionnees(), 0);
  // The single border is a 2-pixel frame round the client area.
  EXPECT_EQ(l.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(l.frameWidth(), 2);
  l.SetRowCount(50);  // rows enough for the vertical bar
  // Qt reports a child widget as visible only once its parents are shown, so the scroll bar can't
  // be checked before this call.
  l.show();
  ASSERT_TRUE(l.verticalScrollBar()->isVisible());
  // The frame takes 2 pixels on each side, so 320 becomes 316 before the bar's own width is taken
  // off.
  EXPECT_EQ(l.viewport()->width(), 320 - 4 - l.verticalScrollBar()->width());
  // The border is removed while the list is on screen: the viewport must gain the 4 frame pixels
  // at once, without a new show or resize.
  l.SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_EQ(l.frameWidth(), 0);
  EXPECT_EQ(l.viewport()->width(), 320 - l.verticalScrollBar()->width());
}

TEST(ListeAbstraite, SkinnedColoursOnlyWhileSkinned) {
  TListeEssai l;
  // Set while AspectSkinne is still false, the colour is dropped and not kept for later: turning
  // the skin on below still gives the default.
  l.SetCouleurLignes(0x123456);
  EXPECT_EQ(l.CouleurLignes(), 0xC0C0C0);
  l.Color = 0x00FF00;
  EXPECT_EQ(l.CouleurFond(), 0x00FF00);
  // This switch also changes where the background comes from: Color is followed without the skin,
  // whereas clWindow is returned with it, even though Color still holds green.
  l.AspectSkinne = true;
  EXPECT_EQ(l.CouleurLignes(), 0xC0C0C0);  // the default was kept
  l.SetCouleurLignes(0x123456);
  EXPECT_EQ(l.CouleurLignes(), 0x123456);
  EXPECT_EQ(l.CouleurFond(), clWindow);
}

// Setting the options can alter both the options themselves and the number of fixed rows.
// SansSelection wins over AvecMultiSelec, and AvecCreation needs a title row, so it raises 0 fixed
// rows to 1 but leaves 2 alone.
TEST(ListeAbstraite, VespraOptionsRules) {
  struct Cas {
    const char* nom;
    int lignesFixes;
    TVespraOptions options, attendues;
    int lignesFixesApres;
  };
  const Cas cas[] = {
      {"sans sélection ôte la multi-sélection", 1, AvecMultiSelec | SansSelection, SansSelection, 1},
      {"création sans ligne fixe en fait une", 0, AvecCreation, AvecCreation, 1},
      {"création avec deux lignes fixes", 2, AvecCreation, AvecCreation, 2},
  };
  for (const Cas& c : cas) {
    TListeEssai l;
    // Clears the AvecMultiSelec that a new list starts with. The fixed rows are then set before
    // the options under test, because the creation rule is checked against the count in place when
    // the options are set.
    l.SetVespraOptions(0);
    l.SetFixedRows(c.lignesFixes);
    l.SetVespraOptions(c.options);
    EXPECT_EQ(l.VespraOptions(), c.attendues) << c.nom;
    EXPECT_EQ(l.FixedRows(), c.lignesFixesApres) << c.nom;
  }
}

// The three limits differ. With 5 columns and 3 right-fixed ones, FixedCols 2 is refused since 2 +
// 3 reaches 5, yet RightFixedCols 4 beside 1 fixed column is accepted although 1 + 4 also reaches
// 5. FixedRows may equal RowCount, and one more is refused.
TEST(ListeAbstraite, FixedCountsAtAndBeyondTheirLimits) {
  struct Cas {
    const char* nom;
    // Applied before the setter under test, because the room left for FixedCols depends on it.
    int droitesAvant;
    std::function<void(TListeEssai&)> regler;
    std::function<int(const TListeEssai&)> lire;
    std::string refus;
    int valeur;  // after the call
  };
  // These helpers return the setter call to run later, so n is captured by value: a reference
  // would dangle once the helper has returned.
  const auto FixedCols = [](int n) { return [n](TListeEssai& l) { l.SetFixedCols(n); }; };
  const auto RightFixedCols = [](int n) { return [n](TListeEssai& l) { l.SetRightFixedCols(n); }; };
  const auto FixedRows = [](int n) { return [n](TListeEssai& l) { l.SetFixedRows(n); }; };
  const auto lireFC = [](const TListeEssai& l) { return l.FixedCols(); };
  const auto lireRFC = [](const TListeEssai& l) { return l.RightFixedCols(); };
  const auto lireFR = [](const TListeEssai& l) { return l.FixedRows(); };
  const Cas cas[] = {
      {"FixedCols négatif", 0, FixedCols(-1), lireFC, kIndice, 1},
      {"FixedCols = ColCount", 0, FixedCols(5), lireFC, kColonnesFixes, 1},
      {"FixedCols = ColCount - 1", 0, FixedCols(4), lireFC, "", 4},
      {"FixedCols = ColCount - RightFixedCols", 3, FixedCols(2), lireFC, kColonnesFixes, 1},
      {"RightFixedCols négatif", 0, RightFixedCols(-1), lireRFC, kIndice, 0},
      {"RightFixedCols = ColCount - FixedCols", 0, RightFixedCols(4), lireRFC, "", 4},
      {"RightFixedCols au-delà", 0, RightFixedCols(5), lireRFC, kColonnesFixes, 0},
      {"FixedRows négatif", 0, FixedRows(-1), lireFR, kIndice, 1},
      {"FixedRows = RowCount", 0, FixedRows(5), lireFR, "", 5},
      {"FixedRows = RowCount + 1", 0, FixedRows(6), lireFR, kLignesFixes, 1},
  };
  for (const Cas& c : cas) {
    TListeEssai l;
    // Runs outside Refus, so an unexpected refusal of the preparation itself fails the test
    // instead of being mistaken for the result.
    l.SetRightFixedCols(c.droitesAvant);
    EXPECT_EQ(Refus([&] { c.regler(l); }), c.refus) << c.nom;
    EXPECT_EQ(c.lire(l), c.valeur) << c.nom;
  }
}

// Lowering a count never raises here, it pulls the fixed count down: columns to at most one less
// than the count, rows to at most the count itself. ColCount 1 thus leaves 0 fixed columns, while
// RowCount 2 leaves 2 of 4 fixed rows. Zero is accepted for columns but becomes 1 for rows.
TEST(ListeAbstraite, CountsClampTheFixedOnes) {
  struct Cas {
    const char* nom;
    std::function<void(TListeEssai&)> regler;
    int colonnes, lignes, fixesColonnes, fixesLignes;
  };
  const Cas cas[] = {
      {"ColCount 0 vide la grille", [](TListeEssai& l) { l.SetColCount(0); }, 0, 5, 0, 1},
      {"ColCount négatif compte 1", [](TListeEssai& l) { l.SetColCount(-3); }, 1, 5, 0, 1},
      {"ColCount 1 abaisse FixedCols", [](TListeEssai& l) { l.SetColCount(1); }, 1, 5, 0, 1},
      {"RowCount 0 compte 1", [](TListeEssai& l) { l.SetFixedRows(3), l.SetRowCount(0); }, 5, 1, 1, 1},
      {"RowCount abaisse FixedRows", [](TListeEssai& l) { l.SetFixedRows(4), l.SetRowCount(2); }, 5, 2, 1, 2},
  };
  for (const Cas& c : cas) {
    TListeEssai l;
    c.regler(l);
    EXPECT_EQ(l.ColCount(), c.colonnes) << c.nom;
    EXPECT_EQ(l.RowCount(), c.lignes) << c.nom;
    EXPECT_EQ(l.FixedCols(), c.fixesColonnes) << c.nom;
    EXPECT_EQ(l.FixedRows(), c.fixesLignes) << c.nom;
  }
}

// Valid indexes run from 0 to 4 here, so 5 is the first one refused. The refusal must come before
// any storage is created, otherwise the list would later claim to have stored sizes.
TEST(ListeAbstraite, ExtentsOutOfRangeAreRefused) {
  TListeEssai l;
  EXPECT_EQ(Refus([&] { l.SetColWidths(-1, 10); }), kIndice);
  EXPECT_EQ(Refus([&] { l.SetColWidths(5, 10); }), kIndice);
  EXPECT_EQ(Refus([&] { l.SetRowHeights(5, 10); }), kIndice);
  EXPECT_FALSE(l.LargeursStockees());
  EXPECT_FALSE(l.HauteursStockees());
}

TEST(ListeAbstraite, WidthsNeverBelowTheMinimum) {
  TListeEssai l;
  TEcouteur e;
  l.OnColWidthsChanged = TNotifyEvent(&e, &TEcouteur::Largeurs);
  // The asked width of 2 is below the starting minimum of 5, so 5 is stored. This first call also
  // creates storage for the other columns.
  l.SetColWidths(2, 2);
  EXPECT_EQ(l.ColWidths(2), 5);
  EXPECT_EQ(l.ColWidths(1), 64);  // the storage filled with the default
  l.SetColWidths(2, 5);           // unchanged, still signalled
  EXPECT_EQ(e.Journal.size(), 2u);
  // Raising the minimum raises the stored widths below it, and the default.
  l.SetColWidths(1, 20);
  l.SetColWidths(3, 100);
  // Column 1 goes from 20 to 30 and column 2 from 5 to 30, while column 3 at 100 and the default
  // at 64 are already high enough and stay.
  l.SetDefaultMinColWidth(30);
  EXPECT_EQ(l.ColWidths(1), 30);
  EXPECT_EQ(l.ColWidths(2), 30);
  EXPECT_EQ(l.ColWidths(3), 100);
  EXPECT_EQ(l.DefaultColWidth(), 64);
  // Now the default of 64 is itself below the minimum, so it rises to 80 together with the stored
  // 64 of column 0.
  l.SetDefaultMinColWidth(80);
  EXPECT_EQ(l.DefaultColWidth(), 80);
  EXPECT_EQ(l.ColWidths(3), 100);
  EXPECT_EQ(l.ColWidths(0), 80);
  // A new default drops the stored widths.
  l.SetDefaultColWidth(40);
  // The asked default of 40 is raised to the minimum of 80, so the default ends where it was, yet
  // the stored widths are dropped all the same.
  EXPECT_EQ(l.DefaultColWidth(), 80);
  EXPECT_FALSE(l.LargeursStockees());
  // A minimum set on a list without stored widths stores them.
  TListeEssai m;
  m.SetDefaultMinColWidth(10);
  EXPECT_TRUE(m.LargeursStockees());
}

// Works on the bare extent block, without a list: a change by a signed amount at an index, then
// moves of a single entry.
TEST(ListeAbstraite, ExtentBlockChanges) {
  struct Cas {
    const char* nom;
    // An empty optional means that nothing is stored, which differs from a stored block; removing
    // the last entries goes back to it.
    TEtendues avant;
    // A positive amount adds entries and a negative one removes them. The index may equal the
    // size, which appends.
    int index, montant;
    TEtendues apres;  // the block is unchanged when refused
    std::string refus;
  };
  using V = std::vector<int>;
  // Entries from the index on are refilled with 9, not shifted: adding one at index 1 of {1, 2, 3}
  // gives {1, 9, 9, 9}, so 2 and 3 are lost. An amount of 0 returns without checking the index,
  // which is why index 7 passes on two entries. Removing 2 at index 3 leaves one entry, with
  // nothing left to refill.
  const Cas cas[] = {
      {"création", std::nullopt, 0, 3, V{9, 9, 9}, ""},
      {"tout est remis depuis l'index", V{1, 2, 3}, 1, 1, V{1, 9, 9, 9}, ""},
      {"retrait", V{1, 2, 3}, 1, -1, V{1, 9}, ""},
      {"au bout", V{1, 2, 3}, 3, 1, V{1, 2, 3, 9}, ""},
      {"jusqu'à rien", V{1, 2}, 0, -2, std::nullopt, ""},
      {"rien à faire", V{1, 2}, 7, 0, V{1, 2}, ""},
      {"retrait qui finit avant l'index", V{1, 2, 3}, 3, -2, V{1}, ""},
      {"index au-delà", V{1, 2, 3}, 4, 1, V{1, 2, 3}, kIndex},
      {"index négatif", V{1, 2, 3}, -1, 1, V{1, 2, 3}, kIndex},
      {"trop retiré", V{1, 2}, 0, -3, V{1, 2}, kTrop},
      {"trop grand", std::nullopt, 0, EtendueMax + 1, std::nullopt, kTropGrande},
  };
  for (const Cas& c : cas) {
    // A working copy, since the function changes the block in place and the case must keep its
    // starting value.
    TEtendues bloc = c.avant;
    EXPECT_EQ(Refus([&] { ModifierEtendue(bloc, c.index, c.montant, 9); }), c.refus) << c.nom;
    EXPECT_TRUE(ComparerEtendues(bloc, c.apres)) << c.nom;
  }
  TEtendues bloc = V{1, 2, 3, 4};
  // The entry is taken out and put back at the target index, and those between close up: 1 goes
  // from index 0 to 2. The second move starts from that result and brings 4 from index 3 to 1.
  DeplacerEtendue(bloc, 0, 2);
  EXPECT_EQ(*bloc, (V{2, 3, 1, 4}));
  DeplacerEtendue(bloc, 3, 1);
  EXPECT_EQ(*bloc, (V{2, 4, 3, 1}));
}

TEST(ListeAbstraite, InsertingAndRemovingRows) {
  TListeEssai l;
  l.SetRowCount(5);
  // Three rows starting at row 3 would run past the last of the five, so nothing is removed. The
  // last argument picks rows when true and columns when false.
  EXPECT_EQ(Refus([&] { l.ModifierNombreLignesColonnes(3, -3, true); }), kTrop);
  EXPECT_EQ(l.RowCount(), 5);
  // Rows inserted before the current cell move it.
  l.ModifierNombreLignesColonnes(0, 2, true);
  EXPECT_EQ(l.RowCount(), 7);
  // The cell started on row 1 and two rows went in above it, so it is now on row 3. The anchor
  // moves with it, which keeps the pair together.
  EXPECT_EQ(l.Courante(), (TListCoord{1, 3}));
  EXPECT_EQ(l.Ancre(), (TListCoord{1, 3}));
  // Widths from the index on are reset, those before kept.
  l.SetColWidths(1, 30);
  l.SetColWidths(3, 30);
  // Takes out columns 2 and 3 of the five; column 1 lies before the index and keeps its 30.
  l.ModifierNombreLignesColonnes(2, -2, false);
  EXPECT_EQ(l.ColCount(), 3);
  EXPECT_EQ(l.ColWidths(1), 30);
  EXPECT_EQ(l.ColWidths(2), 64);
}

// Listeners hear about each assignment of the count, even 5 over 5, so a handler can't take the
// signal as proof of a change.
TEST(ListeAbstraite, RowCountSignalsEvenUnchanged) {
  TListeEssai l;
  TEcouteur e;
  l.OnRowCountChanged = TNotifyEvent(&e, &TEcouteur::Lignes);
  l.SetRowCount(5);
  l.SetRowCount(8);
  EXPECT_EQ(e.Journal, (std::vector<std::string>{"OnRowCountChanged", "OnRowCountChanged"}));
  e.Journal.clear();
  // The first argument counts data rows only: 20 plus the one fixed row gives 21. The whole call
  // sends a single signal.
  l.DefinirNombreLignes(20, 0, 0);
  EXPECT_EQ(l.RowCount(), 21);
  EXPECT_EQ(e.Journal, (std::vector<std::string>{"OnRowCountChanged"}));
  // The row to show (a data row number) goes to the top; mode 2 then brings
  // the selection back into view.
  l.DefinirNombreLignes(60, 30, 0);
  // With one fixed row, data row 30 is also grid row 30, so the two numberings agree here.
  EXPECT_EQ(l.LigneHaut(), 30);
  l.DefinirSelection(TypeEnsembleCardinal{3});
  l.DefinirNombreLignes(60, 30, 2);
  EXPECT_EQ(l.LigneHaut(), 3);
}

TEST(ListeAbstraite, FailedSizeChangePutsTheCountsBack) {
  TListeEssai l;
  // Gives the list a stored width, so the test can see that the extents survive the failure as
  // well as the counts.
  l.SetColWidths(1, 30);
  l.EchecTaille = true;
  // The exception still reaches the caller after the counts are restored: the failure is undone,
  // not hidden.
  EXPECT_EQ(Refus([&] { l.ChangerTaille(8, 9); }), "échec");
  EXPECT_EQ(l.ColCount(), 5);
  EXPECT_EQ(l.RowCount(), 5);
  EXPECT_EQ(l.ColWidths(1), 30);
}

// The set is kept in ascending order whatever the order of adding, and a row is in it once. Adding
// or removing returns whether the set changed, so a repeat gives false.
TEST(ListeAbstraite, SelectionSetOperations) {
  TListeEssai l;
  EXPECT_FALSE(l.EstLigneSelectionnee(0));
  EXPECT_TRUE(l.AjouterLigneSelection(7));
  EXPECT_TRUE(l.AjouterLigneSelection(3));
  EXPECT_FALSE(l.AjouterLigneSelection(3));
  EXPECT_TRUE(l.EstLigneSelectionnee(7));
  EXPECT_FALSE(l.EstLigneSelectionnee(4));
  // Ranks start at 1: after adding 7 and then 3, rank 1 is row 3 and rank 2 is row 7. A rank
  // outside the set gives 0 instead of raising.
  const struct {
    int index;
    uint32_t ligne;
  } rangs[] = {{0, 0}, {1, 3}, {2, 7}, {3, 0}, {-1, 0}};
  for (const auto& r : rangs) EXPECT_EQ(l.LigneSelectionnee(r.index), r.ligne) << r.index;
  EXPECT_TRUE(l.RetirerLigneSelection(7));
  EXPECT_FALSE(l.RetirerLigneSelection(7));
  EXPECT_EQ(l.NombreLignesSelectionnees(), 1);
  EXPECT_TRUE(l.LignesInvalidees.empty());  // neither repaints a row
  // Data row numbers stored as given.
  l.SelectionnerLignes({4, 2});
  EXPECT_EQ(l.LigneSelectionnee(1), 2u);
  EXPECT_EQ(l.LigneSelectionnee(2), 4u);
  // Empties the selection and hands back the old set, so a caller can still compare or restore it.
  const TypeEnsembleCardinal ancienne = l.ViderSelectionSansSignal();
  EXPECT_EQ(ancienne.Count(), 2);
  EXPECT_EQ(l.NombreLignesSelectionnees(), 0);
}

TEST(ListeAbstraite, NewSelectionRepaintsTheUnionsRows) {
  TListeEssai l;
  l.SetRowCount(10);
  // Two fixed rows make data and grid numbers differ by one, so a mix-up between them would show.
  l.SetFixedRows(2);
  l.DefinirSelection(TypeEnsembleCardinal{2, 4});
  // Drops the rows recorded by the first selection, leaving only those of the second.
  l.LignesInvalidees.clear();
  // Row 2 leaves the selection, 5 enters it and 4 stays; the row that stays is invalidated too.
  l.DefinirSelection(TypeEnsembleCardinal{4, 5});
  // Data rows 2, 4 and 5 are grid rows 3, 5 and 6.
  EXPECT_EQ(l.LignesInvalidees, (std::vector<int>{3, 5, 6}));
  EXPECT_EQ(l.LigneSelectionnee(1), 4u);
  TEcouteur e;
  l.SurSelection = TNotifyEvent(&e, &TEcouteur::Selection);
  l.ViderSelection();
  EXPECT_EQ(l.NombreLignesSelectionnees(), 0);
  EXPECT_EQ(e.Journal, (std::vector<std::string>{"SurSelection"}));
}

// A registered, visible edit control for the tracker.
class TSaisieEssai : public TImplemente<TObjetInterfacable, IControleDynamiqueSaisie> {
 public:
  // Together with the registration in the test below, this makes the tracker see an edit that is
  // in progress and has to be ended.
  bool EstVisible() override { return true; }
  QWidget* HandleSaisie() override { return nullptr; }
  bool EstVide() override { return true; }
};

// A row is selected only if the options, the cell, the edit state and the handler all allow it. A
// refusal at any of these points must leave the selection and the journal empty.
TEST(ListeAbstraite, SelectingARowAsksFirst) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    TListCoord cellule;
    bool enEdition;
    bool reponse;
    bool selectionnee;
  };
  const Cas cas[] = {
      {"ligne de données", AvecMultiSelec, {2, 4}, false, true, true},
      {"ligne de titre", AvecMultiSelec, {2, 0}, false, true, false},
      {"sans sélection", SansSelection, {2, 4}, false, true, false},
      {"colonne fixe", AvecMultiSelec, {0, 4}, false, true, false},
      {"colonne fixe permise", AvecSelectionFixedCol, {0, 4}, false, true, true},
      {"le gestionnaire refuse", AvecMultiSelec, {2, 4}, false, false, false},
      {"une saisie ouverte", AvecMultiSelec, {2, 4}, true, true, false},
  };
  for (const Cas& c : cas) {
    TListeEssai l;
    TEcouteur e;
    l.SetRowCount(8);
    l.SetVespraOptions(c.options);
    l.SurRequeteSelection = TRequeteEvent(&e, &TEcouteur::Requete);
    l.SurSelection = TNotifyEvent(&e, &TEcouteur::Selection);
    l.SurAfficherInfos = TNotifyEvent(&e, &TEcouteur::Infos);
    e.Reponse = c.reponse;
    // The open edit takes two pieces of state: this flag on the list and the control registered
    // with the shared tracker.
    l.EnEdition = c.enEdition;
    if (c.enEdition) {
      TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(
          NouvelleInterface<IControleDynamiqueSaisie, TSaisieEssai>());
    }
    // The argument is a grid cell, whereas the selection holds data rows; with a single fixed row
    // both are 4.
    l.SelectionnerLigne(c.cellule);
    EXPECT_EQ(l.EstLigneSelectionnee(4), c.selectionnee) << c.nom;
    EXPECT_EQ(l.NombreLignesSelectionnees(), c.selectionnee ? 1 : 0) << c.nom;
    if (c.selectionnee) {
      // The order matters: the selection is signalled first, and the information display is asked
      // for after it.
      EXPECT_EQ(e.Journal, (std::vector<std::string>{"SurSelection", "SurAfficherInfos"})) << c.nom;
    } else {
      EXPECT_TRUE(e.Journal.empty()) << c.nom;
    }
    if (c.enEdition) {
      // The open edit was ended, validated.
      EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
      // The list did not get as far as asking the handler: the click that ends an edit is not also
      // a selection request.
      EXPECT_TRUE(e.Cellules.empty());
      // The tracker outlives the list, so the control is unregistered here to keep it from
      // reaching the next case or test.
      TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    }
  }
}

// The four requests share one pattern, so member pointers let a single loop run them: no option
// means no, the option without a handler means yes, and with a handler its answer counts, provided
// the cell is allowed.
TEST(ListeAbstraite, RequestsFollowTheirOptionAndHandler) {
  using Requete = bool (TVespraCustomAbstractList::*)(int, int);
  struct Cas {
    const char* nom;
    TVespraOption option;
    Requete requete;
    TRequeteEvent TVespraCustomAbstractList::*evenement;
    // Creation is asked on the title row, the other three on a data row.
    TListCoord cellule;  // a cell the option allows
    // A negative column means there is no such cell to try; the loop then skips that check.
    TListCoord refusee;  // a cell refused even with the option
  };
  const Cas cas[] = {
      {"création", AvecCreation, &TVespraCustomAbstractList::RequeteCreation,
       &TVespraCustomAbstractList::SurRequeteCreation, {2, 0}, {2, 3}},
      {"modification", AvecModification, &TVespraCustomAbstractList::RequeteModification,
       &TVespraCustomAbstractList::SurRequeteModification, {2, 3}, {-1, -1}},
      {"suppression", AvecSuppression, &TVespraCustomAbstractList::RequeteSuppression,
       &TVespraCustomAbstractList::SurRequeteSuppression, {2, 3}, {0, 3}},
      {"déplacement", AvecDeplacement, &TVespraCustomAbstractList::RequeteDeplacement,
       &TVespraCustomAbstractList::SurRequeteDeplacement, {2, 3}, {2, 0}},
  };
  for (const Cas& c : cas) {
    TListeEssai l;
    TEcouteur e;
    l.SetVespraOptions(0);
    EXPECT_FALSE((l.*c.requete)(c.cellule.X, c.cellule.Y)) << c.nom << " sans l'option";
    l.SetVespraOptions(c.option);
    EXPECT_TRUE((l.*c.requete)(c.cellule.X, c.cellule.Y)) << c.nom << " sans gestionnaire";
    if (c.refusee.X >= 0) {
      EXPECT_FALSE((l.*c.requete)(c.refusee.X, c.refusee.Y)) << c.nom << " cellule refusée";
    }
    l.*c.evenement = TRequeteEvent(&e, &TEcouteur::Requete);
    e.Reponse = false;
    EXPECT_FALSE((l.*c.requete)(c.cellule.X, c.cellule.Y)) << c.nom << " refusé";
    e.Reponse = true;
    EXPECT_TRUE((l.*c.requete)(c.cellule.X, c.cellule.Y)) << c.nom << " accepté";
    ASSERT_FALSE(e.Cellules.empty()) << c.nom;
    // Both calls made with a handler record a cell; the last one must hold the column and row in
    // the order they were passed.
    EXPECT_EQ(e.Cellules.back(), c.cellule) << c.nom;
  }
}

// Creation works the other way round from the requests: without a handler they answer yes, but
// this answers no.
TEST(ListeAbstraite, CreationAnswersFalseWithoutAHandler) {
  TListeEssai l;
  TEcouteur e;
  EXPECT_FALSE(l.Creation());
  l.SurCreation = TCreationEvent(&e, &TEcouteur::Creer);
  EXPECT_TRUE(l.Creation());
  // A new list, with AvecMultiSelec alone, does not allow editing; this option is enough to make
  // it possible.
  l.SetVespraOptions(AvecModification);
  EXPECT_TRUE(l.EditionPossible());
}

TEST(ListeAbstraite, ScrollBarsFollowTheTopRow) {
  TListeEssai l;
  l.SetRowCount(100);
  l.DefinirLigneHaut(40);
  // Positions on the 0..32767 scale from the first data row to the largest top row.
  const int maximal = l.CalculerCoinMaximal(TListCoord{l.ColCount() - 1, 99}, l.CalculerInfosDessin()).Y;
  // Integer division drops the fraction. If the largest top row were 97, row 40 would give 39 *
  // 32767 / 96 = 13311.
  EXPECT_EQ(l.verticalScrollBar()->value(), (40 - 1) * 32767 / (maximal - 1));
  // Acts as a user would on the bar, so this checks the way back, from the bar to the top row,
  // after the way from the row to the bar.
  l.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(l.LigneHaut(), 1);
  EXPECT_EQ(l.verticalScrollBar()->value(), 0);
  // The selection made visible again: its first row at the top.
  l.DefinirSelection(TypeEnsembleCardinal{60, 70});
  // Of the selected rows 60 and 70, the lower number decides the position.
  l.RendreSelectionVisible();
  EXPECT_EQ(l.LigneHaut(), 60);
}

TEST(ListeAbstraite, CellRectanglesAndTheCellUnderAPoint) {
  TListeEssai l;
  l.SetBorderStyle(TBorderStyle::bsNone);
  l.SetScrollBars(TScrollStyle::ssNone);
  l.resize(300, 100);
  l.show();  // the viewport is laid out when shown
  // Six columns need 6 * 65 = 390 pixels where 300 are available, so some data columns run under
  // the right-fixed one.
  l.SetColCount(6);
  l.SetRightFixedCols(1);
  // Stops the test if the viewport has another size, since the coordinates below are worked out
  // from 300 by 100.
  ASSERT_EQ(l.viewport()->size(), QSize(300, 100));
  // Columns of 64 and rows of 19, lines of 1; the right-fixed column
  // against the right edge (300 - 65).
  struct Cas {
    const char* nom;
    int colonne, ligne;
    TRect attendu;
  };
  // A cell starts at its index times 65 across and times 20 down, and its rectangle leaves out the
  // line. Column 3 would span 195 to 259 but is cut at 235, where the right zone begins; column 4
  // would start at 260, so nothing of it is left.
  const Cas cas[] = {
      {"fixe", 0, 0, Rect(0, 0, 64, 19)},
      {"donnée", 1, 1, Rect(65, 20, 129, 39)},
      {"fixe à droite", 5, 0, Rect(235, 0, 299, 19)},
      {"coupée par la zone de droite", 3, 2, Rect(195, 40, 235, 59)},
      {"cachée sous la zone de droite", 4, 2, TRect{}},
      {"hors de la grille", 6, 0, TRect{}},
  };
  for (const Cas& c : cas) EXPECT_EQ(l.RectangleCellule(c.colonne, c.ligne), c.attendu) << c.nom;
  EXPECT_EQ(l.BoxRect(0, 0, 5, 1), Rect(0, 0, 299, 39));
  // The window's place on the screen is not fixed, so the expected screen rectangle is built from
  // the viewport's actual origin.
  const QPoint origine = l.viewport()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(l.RectangleCelluleEcran(1, 1), Rect(65 + origine.x(), 20 + origine.y(), 129 + origine.x(), 39 + origine.y()));
  // A line belongs to the cell before it: x = 64 is still column 0. At x = 240 the right-fixed
  // column is found, not the data column running under it. Outside the grid both coordinates are
  // -1, even if one of them alone would be valid.
  const struct {
    int x, y;
    TListCoord cellule;
  } points[] = {{240, 5, {5, 0}}, {10, 25, {0, 1}}, {64, 5, {0, 0}}, {-1, 5, {-1, -1}}, {10, 99, {0, 4}}, {250, 120, {-1, -1}}};
  for (const auto& p : points) EXPECT_EQ(l.MouseCoord(p.x, p.y), p.cellule) << p.x << "," << p.y;
  // Scrolled: the columns before the left one are gone.
  l.DefinirColonneGauche(3);
  EXPECT_EQ(l.RectangleCellule(1, 1), TRect{});
  // Column 3 now takes the first place after the fixed column, the one column 1 had before.
  EXPECT_EQ(l.RectangleCellule(3, 1), Rect(65, 20, 129, 39));
  int ligne = 0, colonne = 0;
  // The results come back row first, then column, the reverse of the x, y order of the point.
  l.CelluleSousPoint(70, 45, ligne, colonne);
  EXPECT_EQ(colonne, 3);
  EXPECT_EQ(ligne, 2);
}

// The list with the regions its viewport was asked to paint.
class TListePeinte : public TVespraDrawAbstractList {
 public:
  // Adds up the regions of successive paint events, so a repaint delivered in several pieces still
  // compares as one region.
  QRegion Peint;

 protected:
  // A scroll area receives its viewport's paint events here; the region is noted before the base
  // class does the drawing.
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::Paint) Peint += static_cast<QPaintEvent*>(e)->region();
    return TVespraDrawAbstractList::viewportEvent(e);
  }
};

TEST(ListeAbstraite, RepaintingARowOrACellOnlyTouchesItsVisiblePart) {
  TListePeinte l;
  l.SetBorderStyle(TBorderStyle::bsNone);
  l.SetScrollBars(TScrollStyle::ssNone);
  l.resize(300, 100);
  l.show();
  // The first showing paints the whole viewport. Waiting for it and emptying the event queue keeps
  // that paint out of the first case.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
  QCoreApplication::processEvents();
  struct Cas {
    const char* nom;
    std::function<void(TListePeinte&)> invalider;
    // The region includes the lines: row 2 starts at 2 * 20 = 40 and is 20 high, and the cell is
    // 65 by 20.
    QRegion attendue;
  };
  // Five columns of 64 and their lines: 325 pixels, cut at 300.
  const Cas cas[] = {
      {"ligne 2", [](TListePeinte& l) { l.InvaliderLigne(2); }, QRegion(0, 40, 300, 20)},
      {"cellule (1, 3)", [](TListePeinte& l) { l.InvaliderCellule(1, 3); }, QRegion(65, 60, 65, 20)},
      {"ligne hors de la grille", [](TListePeinte& l) { l.InvaliderLigne(9); }, QRegion()},
  };
  for (const Cas& c : cas) {
    l.Peint = QRegion();
    c.invalider(l);
    // Invalidating only asks for a repaint; the paint event arrives when the queue is processed,
    // so the region can't be read before this.
    QCoreApplication::processEvents();
    EXPECT_EQ(l.Peint, c.attendue) << c.nom;
  }
}

}  // namespace essai_ui_controls_list_liste_abstraite
