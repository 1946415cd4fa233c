// The grid list's named columns: numbers, ranks and display ranks through
// hiding, moving and showing again, the grid rebuilt each time, a column not
// allowed, the user's width change and move, the name warnings shown through
// the message service, the column under an abscissa, the title hints, and
// the cells drawn through their columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/list/ListeChaines.h"

namespace essai_ui_controls_list_liste_chaines {

using namespace kc;
using namespace kc::ui;

// The list with five columns A to E, 10 to 50 pixels wide.
struct ListeCinq : TVespraStringList {
  // Columns get numbers 1 to 5 in the order they are added, and number n is 10n pixels wide. A
  // width of 30 therefore means C wherever it stands, which lets the tests check names and grid
  // widths against each other.
  ListeCinq() {
    int largeur = 10;
    for (const char* nom : {"A", "B", "C", "D", "E"}) {
      // The list takes the column over by unique_ptr, so tests reach it afterwards through
      // Colonne(number).
      AjouterColonne(std::make_unique<TInfoColonne>(nom, largeur, ""));
      largeur += 10;
    }
  }
  // The names in display order, and the grid's widths.
  std::string Affichage() const {
    // The bound is the grid's column count, so hidden columns are left out; Rangs below walks them
    // as well.
    std::string s;
    for (int r = 1; r <= ColCount(); ++r) s += NomColParRangAffiche(r);
    return s;
  }
  // Goes from rank to number to name over every column, hidden or not. This shows the order a
  // hidden column keeps and will return to.
  std::string Rangs() const {
    std::string s;
    for (int r = 1; r <= NombreColonnes(); ++r) s += NomColParNum(NumColParRang(r));
    return s;
  }
  // Grid columns count from 0, whereas column numbers and both kinds of rank count from 1.
  std::vector<int> Largeurs() const {
    std::vector<int> v;
    for (int i = 0; i < ColCount(); ++i) v.push_back(ColWidths(i));
    return v;
  }
};

using V = std::vector<int>;

// One list goes through the whole table, so each row starts from the state left by the row before.
// Inserting, removing or reordering a row changes what the later ones must expect.
TEST(ListeChaines, OrdersThroughHidingMovingAndShowing) {
  ListeCinq l;
  EXPECT_EQ(l.NumColParNom("C"), 3);
  EXPECT_EQ(l.NumColParNom("Z"), -1);
  EXPECT_EQ(l.Rangs(), "ABCDE");
  EXPECT_EQ(l.Affichage(), "ABCDE");
  EXPECT_EQ(l.Largeurs(), (V{10, 20, 30, 40, 50}));
  EXPECT_EQ(l.RightFixedCols(), 0);
  struct Etape {
    const char* nom;
    // The lambdas capture nothing and so convert to plain function pointers; each one works on the
    // list passed to it.
    void (*action)(ListeCinq&);
    const char* rangs;
    const char* affichage;
    V largeurs;
  };
  // Each step checks the full order and the shown order separately. For example, moving number 5
  // to rank 2 turns ABCDE into AEBCD; with B and D hidden the grid shows AEC, hence the widths 10,
  // 50, 30.
  const Etape etapes[] = {
      {"B et D cachées",
       [](ListeCinq& l) { l.SetColVisibleParNom("B", false), l.SetColVisibleParNum(4, false); }, "ABCDE", "ACE",
       {10, 30, 50}},
      // E moved forward passes B (hidden), C and D: it goes before C.
      {"E au rang 2", [](ListeCinq& l) { l.SetRangColParNum(5, 2); }, "AEBCD", "AEC", {10, 50, 30}},
      // A moved back passes E, B, C: after C, the nearest to its new place.
      {"A au rang 4", [](ListeCinq& l) { l.SetRangColParNum(1, 4); }, "EBCAD", "ECA", {50, 30, 10}},
      {"D montrée après A", [](ListeCinq& l) { l.SetColVisibleParNum(4, true); }, "EBCAD", "ECAD",
       {50, 30, 10, 40}},
      {"B montrée après E", [](ListeCinq& l) { l.SetColVisibleParNom("B", true); }, "EBCAD", "EBCAD",
       {50, 20, 30, 10, 40}},
      // Passing only a hidden column keeps the display rank.
      {"C cachée, A au rang 3", [](ListeCinq& l) { l.SetColVisibleParNum(3, false), l.SetRangColParNum(1, 3); },
       "EBACD", "EBAD", {50, 20, 10, 40}},
      {"C remontrée", [](ListeCinq& l) { l.SetColVisibleParNum(3, true); }, "EBACD", "EBACD",
       {50, 20, 10, 30, 40}},
      // The user drags grid column 0 (E) to 2: after A in rank too.
      {"E déplacée par l'utilisateur", [](ListeCinq& l) { l.DeplacerColonne(0, 2); }, "BAECD", "BAECD",
       {20, 10, 50, 30, 40}},
      {"D déplacée en tête", [](ListeCinq& l) { l.DeplacerColonne(4, 0); }, "DBAEC", "DBAEC",
       {40, 20, 10, 50, 30}},
  };
  for (const Etape& e : etapes) {
    e.action(l);
    EXPECT_EQ(l.Rangs(), e.rangs) << e.nom;
    EXPECT_EQ(l.Affichage(), e.affichage) << e.nom;
    // The grid has one column for each shown column: 3 after B and D are hidden, 4 once D is back,
    // 5 with B.
    EXPECT_EQ(l.ColCount(), int(e.largeurs.size())) << e.nom;
    EXPECT_EQ(l.Largeurs(), e.largeurs) << e.nom;
  }
  // The last step leaves DBAEC with nothing hidden, so A is third both in rank and in display
  // rank.
  EXPECT_EQ(l.RangColParNom("A"), 3);
  EXPECT_EQ(l.RangAfficheColParNum(1), 3);
  // A rank outside 1 to 5 gives -1, at either end.
  EXPECT_EQ(l.NumColParRangAffiche(6), -1);
  EXPECT_EQ(l.NumColParRang(0), -1);
}

struct TDeplacements {
  std::vector<std::pair<int, int>> Vus;
  void Deplacee(QObject*, int de, int vers) { Vus.emplace_back(de, vers); }
};

// The event receives the same zero-based grid positions that were given to DeplacerColonne, not
// column numbers.
TEST(ListeChaines, UserMoveSignalsTheColumnMoved) {
  ListeCinq l;
  TDeplacements d;
  l.OnColumnMoved = TMovedEvent(&d, &TDeplacements::Deplacee);
  l.DeplacerColonne(1, 3);
  EXPECT_EQ(d.Vus, (std::vector<std::pair<int, int>>{{1, 3}}));
}

TEST(ListeChaines, SettingTheSameRankStillRebuildsTheGrid) {
  ListeCinq l;
  l.Colonne(2)->Largeur = 99;  // not applied yet
  // Column number 2 is grid column 1. Writing Largeur changes only the column's record, and the
  // grid keeps 20 until it is rebuilt.
  EXPECT_EQ(l.ColWidths(1), 20);
  // The order stays ABCDE, but the rebuild carries the waiting width of 99 into the grid.
  l.SetRangColParNum(2, 2);
  EXPECT_EQ(l.ColWidths(1), 99);
  // Rank 0 does nothing.
  l.Colonne(2)->Largeur = 77;
  // A rank below 1 returns without a rebuild, so the 77 stays in the record and the grid still
  // shows 99.
  l.SetRangColParNum(2, 0);
  EXPECT_EQ(l.ColWidths(1), 99);
}

TEST(ListeChaines, AColumnNotAllowedIsNeverShown) {
  ListeCinq l;
  l.SetColVisibleParNum(3, false);
  // C is hidden first and then disallowed, so the two calls that follow try to bring back a column
  // that is out of the grid, once by number and once by name.
  l.Colonne(3)->Autorisee = false;
  EXPECT_FALSE(l.ColDispoParNum(3));
  l.SetColVisibleParNum(3, true);
  l.SetColVisibleParNom("C", true);
  EXPECT_FALSE(l.ColVisibleParNum(3));
  EXPECT_EQ(l.Affichage(), "ABDE");
  // A number beyond the five columns answers false to both questions.
  EXPECT_FALSE(l.ColDispoParNum(9));
  EXPECT_FALSE(l.ColVisibleParNum(9));
}

struct TTailles {
  std::vector<int> Numeros;
  // Keeps the column number the event carries, which differs from the grid position as soon as a
  // column to its left is hidden.
  void Changee(QObject*, int numero) { Numeros.push_back(numero); }
};

TEST(ListeChaines, UserWidthChangeGoesBackToItsColumn) {
  ListeCinq l;
  TTailles t;
  l.SurTailleColonneChangee = TSizeEvent(&t, &TTailles::Changee);
  l.SetColVisibleParNum(1, false);  // grid column 1 is now C
  // Set to a value other than zero so that its reset by the width change can be seen.
  l.Colonne(3)->LargeurMM = 25;
  // Stands for the user's resize. With A hidden the grid shows B, C, D, E, so position 1 leads
  // back to number 3; that column takes 70 pixels and loses its width in millimetres.
  l.SetColWidths(1, 70);
  EXPECT_EQ(l.Colonne(3)->Largeur, 70);
  EXPECT_EQ(l.Colonne(3)->LargeurMM, 0);
  EXPECT_EQ(t.Numeros, (std::vector<int>{3}));
  // A width set through the column rebuilds the grid without the event.
  l.SetLargeurColParNum(4, 45);
  // D is number 4 but third of the shown columns, hence grid position 2.
  EXPECT_EQ(l.ColWidths(2), 45);
  EXPECT_EQ(l.LargeurColParNom("D"), 45);
  EXPECT_EQ(t.Numeros.size(), 1u);
}

TEST(ListeChaines, WidthsByUnknownNameOrNumber) {
  ListeCinq l;
  // An unknown name reads the width of the first grid column, here 10, while setting a width by an
  // unknown name changes nothing.
  EXPECT_EQ(l.LargeurColParNom("Z"), l.ColWidths(0));
  l.SetLargeurColParNom("Z", 200);
  EXPECT_EQ(l.Largeurs(), (V{10, 20, 30, 40, 50}));
  // Beyond the columns, the grid's own width.
  EXPECT_EQ(l.LargeurColParNum(7), l.DefaultColWidth());
  // Numbers just below and just above the range 1 to 5 both give an empty name.
  EXPECT_EQ(l.NomColParNum(0), "");
  EXPECT_EQ(l.NomColParNum(6), "");
}

// The messages shown, answered OK.
class TGestionEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  std::vector<std::string> Messages;
  // Records only the text and answers at once, so no dialog waits for a click during the test.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t, TControleFenetre*,
                      uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  // Delayed messages are answered but not kept; a warning sent this way would be missing from
  // Messages.
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
};

TEST(ListeChaines, EmptyAndDuplicateNamesAreShownAndStillAdded) {
  // The recorder is wrapped in the message stack, and the stack is what gets registered under its
  // interface identifier. Registration has to come before the columns are added, since the
  // warnings go out during the adding.
  auto gestion = NouvelleInterface<IGestionMessageSimple, TGestionEssai>();
  auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(gestion);
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  TVespraStringList l;
  l.AjouterColonneAvecProcedures("A", 20, "", nullptr, nullptr, nullptr, nullptr);
  l.AjouterColonneAvecProcedures("", 20, "", nullptr, nullptr, nullptr, nullptr);
  l.AjouterColonneAvecMethodes("A", 30, "", {}, {}, {}, {});
  // The dictionary is a singleton shared by the whole test program, so the entry is taken out
  // before the checks and later tests do not find this recorder.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  // The cast holds because gestion was created above as a TGestionEssai.
  const auto& vus = static_cast<TGestionEssai*>(gestion.get())->Messages;
  // The first "A" passes silently, the empty name gives the first warning and the second "A" gives
  // the other, in the order of adding.
  EXPECT_EQ(vus, (std::vector<std::string>{"ATTENTION : impossible de gérer une colonne nommée '' ",
                                           "ATTENTION : la colonne nommée 'A' existe déjà "}));
  EXPECT_EQ(l.NombreColonnes(), 3);
  EXPECT_EQ(l.ColCount(), 3);
  // With two columns named "A", the search by name returns the first one, number 1.
  EXPECT_EQ(l.NumColParNom("A"), 1);
}

TEST(ListeChaines, ColumnUnderAnAbscissaAndColumnAbscissa) {
  TVespraStringList l;
  for (const char* nom : {"A", "B", "C"}) l.AjouterColonne(std::make_unique<TInfoColonne>(nom, 10, ""));
  l.SetLargeurColParNum(2, 20);
  l.SetLargeurColParNum(3, 30);
  // Abscissa 5 falls in A with or without a border, so this check does not depend on the default
  // border style.
  EXPECT_EQ(l.NomColonneSousAbscisse(5), "A");
  struct Cas {
    bool bordure;
    int x;
    const char* nom;
  };
  // Bordered: the columns end at 2 + 11 = 13, 34 and 65; else at 11, 32, 63.
  const Cas cas[] = {
      {true, -1, ""}, {true, 0, "A"},  {true, 13, "A"},  {true, 14, "B"},  {true, 34, "B"},
      {true, 35, "C"}, {true, 500, "C"}, {false, 11, "A"}, {false, 12, "B"}, {false, 33, "C"},
  };
  // Each case sets the border itself, so the cases are independent. The end abscissa still belongs
  // to its column: without a border 11 is A and 12 is B. Anything past the last column gives C,
  // but a negative abscissa gives no name.
  for (const Cas& c : cas) {
    l.SetBorderStyle(c.bordure ? TBorderStyle::bsSingle : TBorderStyle::bsNone);
    EXPECT_EQ(l.NomColonneSousAbscisse(c.x), c.nom) << c.bordure << " " << c.x;
  }
  l.SetBorderStyle(TBorderStyle::bsSingle);
  // A column starts one pixel after the end of the one before: C at 34 + 1 = 35 with a border, B
  // at 11 + 1 = 12 without. A starts at 3, just after the 2 pixels of border.
  EXPECT_EQ(l.AbscisseColonne("A"), 3);
  EXPECT_EQ(l.AbscisseColonne("C"), 35);
  l.SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_EQ(l.AbscisseColonne("B"), 12);
  // A list without columns has no name to give and returns an empty string.
  EXPECT_EQ(TVespraStringList().NomColonneSousAbscisse(5), "");
}

struct THint {
  // Answers for column 1 only; the empty answer for the others makes the list fall back on the
  // title hint.
  std::string Hint(QObject*, int colonne, int) { return colonne == 1 ? "depuis l'événement" : ""; }
};

TEST(ListeChaines, CellHintFromTheEventThenTheTrimmedTitleHint) {
  TVespraStringList l;
  // This title hint never comes out in the test, because the event answers first for column 1.
  l.AjouterColonne(std::make_unique<TInfoColonne>("A", 20, "sans effet"));
  l.AjouterColonne(std::make_unique<TInfoColonne>("B", 20, "  Titre B\t\r\n"));
  l.AjouterColonne(std::make_unique<TInfoColonne>("C", 20, " \t "));
  THint h;
  l.OnVespraHint = THintEvent(&h, &THint::Hint);
  EXPECT_EQ(l.HintCellule(1, 0), "depuis l'événement");
  EXPECT_EQ(l.HintCellule(2, 0), "Titre B");
  EXPECT_TRUE(l.ColonneAvecHintTitre(2));
  // A hint made only of blanks is trimmed to nothing and counts as no hint.
  EXPECT_FALSE(l.ColonneAvecHintTitre(3));
  EXPECT_EQ(l.HintCellule(3, 0), "");
  // A hint set later is trimmed in the same way as one given to the constructor.
  l.DefinirHintTitre(3, "  Nouveau  ");
  EXPECT_EQ(l.Colonne(3)->HintCelluleTitre(), "Nouveau");
  EXPECT_EQ(l.HintCellule(3, 0), "Nouveau");
}

// What the drawing routines were asked to draw.
std::vector<std::string> gDessins;

// The drawing procedures are free functions with no object to write to, so they share gDessins;
// the first word tells which one was called.
void DessinTitre(TVespraStringList*, int c, int r, TRect&, TListVespraDrawState) {
  gDessins.push_back("titre " + std::to_string(c) + "," + std::to_string(r));
}
void DessinCreation(TVespraStringList*, int c, int r, TRect&, TListVespraDrawState) {
  gDessins.push_back("création " + std::to_string(c) + "," + std::to_string(r));
}
void DessinDonnee(TVespraStringList*, int c, int r, TRect&, TListVespraDrawState) {
  gDessins.push_back("donnée " + std::to_string(c) + "," + std::to_string(r));
}

struct TDessinateur {
  TVespraStringList* Liste = nullptr;
  // Also keeps the list it was given and the drawing state, so the test can check that both reach
  // a method-based column.
  void Donnee(TVespraStringList* l, int c, int r, TRect&, TListVespraDrawState e) {
    Liste = l;
    gDessins.push_back("méthode " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(e));
  }
};

TEST(ListeChaines, CellsAreDrawnThroughTheirColumns) {
  // The record is global, so it is emptied before use.
  gDessins.clear();
  TVespraStringList l;
  TDessinateur d;
  l.AjouterColonneAvecProcedures("A", 20, "", nullptr, DessinDonnee, DessinCreation, DessinTitre);
  l.AjouterColonneAvecMethodes("B", 20, "", {}, TVespraDrawCellProcObj(&d, &TDessinateur::Donnee), {}, {});
  l.SetRowCount(6);
  // With two fixed rows and AvecCreation, row 0 goes to the title routine, row 1 to the creation
  // routine and the rows below to the data routine.
  l.SetFixedRows(2);
  l.SetVespraOptions(AvecCreation);
  TRect r;
  l.DessinerCellule(0, 0, gdFixed, r);
  l.DessinerCellule(0, 1, gdFixed, r);
  l.DessinerCellule(0, 3, 0, r);
  l.DessinerCellule(1, 4, gdSelected, r);
  l.DessinerCellule(1, 0, gdFixed, r);  // no title routine: nothing
  l.DessinerCellule(5, 3, 0, r);        // no such column
  // Six calls leave four entries. The final 1 is the state passed for the selected cell of column
  // B.
  EXPECT_EQ(gDessins, (std::vector<std::string>{"titre 0,0", "création 0,1", "donnée 0,3", "méthode 1,4 1"}));
  EXPECT_EQ(d.Liste, &l);
  EXPECT_EQ(l.Colonne(1)->GetCanvasDeDessin(), nullptr);
}

TEST(ListeChaines, CreationOrderAndRemovingAllColumns) {
  ListeCinq l;
  EXPECT_EQ(l.OrdreCreation(3), 3);
  // The order starts as 1 2 3 4 5. Column 5 at step 1 gives 5 1 2 3 4; column 2 sent to step 9,
  // past the end, gives 5 1 3 4 2. OrdreCreation takes a step and returns the column number found
  // there.
  l.DefinirOrdreCreation(5, 1);
  l.DefinirOrdreCreation(2, 9);  // the last step
  EXPECT_EQ(l.OrdreCreation(1), 5);
  EXPECT_EQ(l.OrdreCreation(5), 2);
  l.SupprimerToutesLesColonnes();
  EXPECT_EQ(l.NombreColonnes(), 0);
  EXPECT_EQ(l.ColCount(), 5);  // the grid keeps its count
  EXPECT_EQ(l.NomColonneSousAbscisse(5), "");
  // Numbering starts again at 1 after the removal, and adding rebuilds the grid, whose count drops
  // from the leftover 5 to 1.
  EXPECT_EQ(l.AjouterColonne(std::make_unique<TInfoColonne>("F", 20, "")), 1);
  EXPECT_EQ(l.ColCount(), 1);
}

}  // namespace essai_ui_controls_list_liste_chaines
