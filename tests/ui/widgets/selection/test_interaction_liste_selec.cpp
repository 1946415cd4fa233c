// What the user does with a selection list: clicks and double clicks with
// and without check boxes, F2, Delete and the right button, validation and
// what the container hears, the cell, line and new-line edits and their
// exceptions, the typed-text search, the sort bar and cursors, and the lazy
// controls around a scroll.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "core/settings/OptionsLibrairies.h"
#include "tests/ui/widgets/selection/EssaiListeSelec.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/widgets/NvLabel.h"
#include "ui/widgets/selection/ContenuSelec.h"
#include "ui/widgets/selection/ListeSelec.h"
#include "ui/widgets/selection/VespraPanel.h"

namespace essai_ui_widgets_selection_interaction_liste_selec {

using namespace kc;
using namespace kc::ui;
using essai_ui_widgets_selection_liste::Banc;
using essai_ui_widgets_selection_liste::Liste;

// The centre of a line's cell (column identifier) in the grid's viewport.
QPoint Centre(TListeSelec& l, int colonne, int ligne) {
  // The grid works with its own columns and rows, so both the column identifier and the data line
  // are converted first. Line -1 is accepted too: the creation test uses it to reach the new line.
  const int c = l.ColonneGrilleDeId(colonne);
  const TRect r = l.Grille()->RectangleCellule(c, l.RangeeDeLigne(ligne));
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// A double click as the system sends it: press, release, double click, release.
void DoubleClic(TListeSelec& l, int colonne, int ligne, Qt::KeyboardModifiers touches = {}) {
  // Centre is evaluated again for the second call, so the double click still lands on the cell if
  // the first click changed the layout.
  QWidget* vue = l.Grille()->viewport();
  QTest::mouseClick(vue, Qt::LeftButton, touches, Centre(l, colonne, ligne));
  QTest::mouseDClick(vue, Qt::LeftButton, touches, Centre(l, colonne, ligne));
}

// ASSERT_TRUE needs a void function and leaves only this one when it fails, so the calling test
// would carry on. The log is emptied last: whatever was noted while building and showing the list
// is gone, and the tests count just what their own actions add.
void Montrer(Banc& b) {
  b.liste->resize(220, 200);
  b.liste->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(b.liste.get()));
  QApplication::processEvents();
  b.j.lignes.clear();
}

// Each block uses a new bench, because validation depends on the overrides that existed before the
// first click and on the tick it recorded.
TEST(ListeSelecInteraction, DoubleClickInCheckBoxMode) {
  {
    // A double click on a fresh list checks the line, then validates.
    Banc b(oslCoches);
    Montrer(b);
    DoubleClic(*b.liste, 0, 1);
    // One line checked after both halves of the double click shows that the second press does not
    // toggle it back.
    EXPECT_EQ(b.Coches(), "1");
    EXPECT_TRUE(b.j.Contient("Valider 1/"));
    EXPECT_TRUE(b.j.Contient("validation 0"));
  }
  {
    // Another override existed before the click: no validation.
    Banc b(oslCoches);
    Montrer(b);
    b.liste->Coches.Add(0);
    DoubleClic(*b.liste, 0, 1);
    EXPECT_EQ(b.Coches(), "0,1");
    EXPECT_EQ(b.j.Compter("Valider"), 0);
  }
  {
    // The click unchecked a line the content checks: no line checked.
    Banc b(oslCoches);
    b.contenu->Etats[2] = cEtatCoche;
    Montrer(b);
    DoubleClic(*b.liste, 0, 2);
    EXPECT_EQ(b.Decoches(), "2");
    EXPECT_EQ(b.j.Compter("Valider"), 0);
  }
  {
    // Beyond the double-click time.
    Banc b(oslCoches);
    Montrer(b);
    QTest::mouseClick(b.liste->Grille()->viewport(), Qt::LeftButton, {}, Centre(*b.liste, 0, 1));
    ASSERT_EQ(b.Coches(), "1");
    // Moving the recorded tick back by the interval plus 50 ms makes the first click look too old
    // without any sleep. Adding the same amount later undoes the shift, and the same call then
    // validates.
    b.liste->TickDernierClic -= uint32_t(QApplication::doubleClickInterval()) + 50;
    b.liste->ClicCellule(1, 0, true);
    EXPECT_EQ(b.j.Compter("Valider"), 0);
    b.liste->TickDernierClic += uint32_t(QApplication::doubleClickInterval()) + 50;
    b.liste->ClicCellule(1, 0, true);
    EXPECT_EQ(b.j.Compter("Valider"), 1);
  }
  {
    // A double click on an editable column edits with oslModification.
    Banc b(oslCoches | oslModification);
    // The first list names the columns editable on existing lines, the second those editable on
    // the new line. With column 1 in the first, the double click there opens the cell edit and
    // validation is not run.
    b.liste->SetColonnesEditables({1}, {});
    Montrer(b);
    DoubleClic(*b.liste, 1, 1);
    EXPECT_EQ(b.j.Compter("Valider"), 0);
    EXPECT_TRUE(b.j.Contient("EditerCellule 0 1 1"));
  }
  {
    // A line the content refuses is not toggled.
    Banc b(oslCoches);
    // The refusal is set before the click because the content is asked while the click is handled.
    // Coches must then stay empty.
    b.contenu->Refusees = {1};
    Montrer(b);
    QTest::mouseClick(b.liste->Grille()->viewport(), Qt::LeftButton, {}, Centre(*b.liste, 0, 1));
    EXPECT_EQ(b.Coches(), "");
  }
}

TEST(ListeSelecInteraction, DoubleClickWithoutCheckBoxes) {
  struct Cas {
    Qt::KeyboardModifiers touches;
    bool valide;
  };
  // Only the plain double click validates. With Shift or Control held the same gesture on the same
  // line gives no "Valider" entry, so each row expects a count of 1 or 0.
  for (const Cas& c : std::vector<Cas>{{{}, true}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, false}}) {
    Banc b(oslMultiSelection);
    Montrer(b);
    DoubleClic(*b.liste, 0, 2, c.touches);
    EXPECT_EQ(b.j.Compter("Valider"), c.valide ? 1 : 0) << int(c.touches);
    if (c.valide) EXPECT_TRUE(b.j.Contient("Valider 2/"));
  }
}

// Without check boxes Coches follows the lines selected in the grid. The clicks build on one
// another, 1, then 1 and 2, then 1 again, so their order matters.
TEST(ListeSelecInteraction, GridSelection) {
  Banc b(oslMultiSelection);
  b.contenu->Incompatibles = {{1, 3}};
  Montrer(b);
  QWidget* vue = b.liste->Grille()->viewport();
  QTest::mouseClick(vue, Qt::LeftButton, {}, Centre(*b.liste, 0, 1));
  EXPECT_EQ(b.Coches(), "1");
  EXPECT_TRUE(b.j.Contient("Ajuster 1"));
  EXPECT_TRUE(b.j.Contient("selection"));
  // The log is emptied between clicks so that each "Ajuster" entry belongs to the click just made:
  // 1 when a line is added, 0 when Control takes it away.
  b.j.lignes.clear();
  QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, Centre(*b.liste, 0, 2));
  EXPECT_EQ(b.Coches(), "1,2");
  EXPECT_TRUE(b.j.Contient("Ajuster 1"));
  b.j.lignes.clear();
  QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, Centre(*b.liste, 0, 2));
  EXPECT_EQ(b.Coches(), "1");
  EXPECT_TRUE(b.j.Contient("Ajuster 0"));
  // Line 1 cannot stay selected with the current line 3: the grid drops it.
  QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, Centre(*b.liste, 0, 3));
  EXPECT_EQ(b.Coches(), "3");
  EXPECT_FALSE(b.liste->Grille()->EstLigneSelectionnee(2));
  // A content asking for a refresh gets it after the pause, from the loop.
  const uint32_t delai = 20;
  // This is a reference to the library-wide option, so writing to it changes the delay for
  // everything else in the process. The old value is kept to be put back.
  uint32_t& option = OptionsLibrairies().GuiNorvel.DelaiEditabiliteDoubleClicMultilignes;
  const uint32_t ancien = option;
  option = delai;
  b.liste->Grille()->ViderSelection();
  // This flag makes the content ask for a refresh when the selection changes. The log is then
  // emptied, so a "Remplir 1" found later can only come from the click below.
  b.contenu->Ajuster = true;
  b.j.lignes.clear();
  QTest::mouseClick(vue, Qt::LeftButton, {}, Centre(*b.liste, 0, 0));
  // Straight after the click nothing has been refilled yet, as the request is waiting on the
  // delay. qWait runs the event loop for 220 ms, well beyond the 20 ms set above.
  EXPECT_FALSE(b.j.Contient("Remplir 1"));
  QTest::qWait(int(delai) + 200);
  // Restored before the last check. The checks in between are EXPECT ones, which do not leave the
  // function, so a failure there cannot keep the short delay for later tests.
  option = ancien;
  EXPECT_TRUE(b.j.Contient("Remplir 1"));
}

TEST(ListeSelecInteraction, KeysAndRightButton) {
  {
    Banc b(oslBoutonCrayon);
    b.liste->SetColonnesEditables({0, 1}, {});
    Montrer(b);
    b.liste->SetSelection({2});
    b.j.lignes.clear();
    // F2 edits the selected line as a whole: EditerLigne 2 opens it, each editable column gets one
    // EditerCellule with kind 1, and EditerLigne 0 closes it. The change is reported before
    // "edition-", and the refill follows.
    QTest::keyClick(b.liste->Grille(), Qt::Key_F2);
    // Only the first eight entries are compared, so what follows the refill does not count. The
    // min keeps resize from padding a shorter log with empty strings.
    b.j.lignes.resize(std::min<size_t>(b.j.lignes.size(), 8));
    EXPECT_EQ(b.j.lignes, (std::vector<std::string>{"edition+", "EditerLigne 2 2", "EditerCellule 1 2 0",
                                                     "EditerCellule 1 2 1", "EditerLigne 0 2", "modification 1 2",
                                                     "edition-", "Remplir 1"}));
  }
  struct Cas {
    TypeOptionsListeSelec options;
    bool supprime;
  };
  // The key deletes only when its option is set and the list is not read-only; the last row has
  // both options and read-only wins.
  for (const Cas& c : std::vector<Cas>{{oslSuppressionClavier, true},
                                       {0, false},
                                       {oslSuppressionClavier | oslLectureSeule, false}}) {
    Banc b(c.options);
    Montrer(b);
    b.liste->SetSelection({1});
    b.j.lignes.clear();
    QTest::keyClick(b.liste->Grille(), Qt::Key_Delete);
    EXPECT_EQ(b.j.Contient("Supprimer 1"), c.supprime) << c.options;
    // A deletion reports kind 2 with INT32_MIN in the place where an edit gives its line, as in
    // "modification 1 2".
    EXPECT_EQ(b.j.Contient("modification 2 " + std::to_string(INT32_MIN)), c.supprime) << c.options;
  }
  {
    // The right button calls SurClicDroit only.
    struct Droit {
      std::vector<std::string> appels;
      void Clic(TListeSelec*, int ligne, int colonne) {
        appels.push_back(std::to_string(ligne) + " " + std::to_string(colonne));
      }
    } droit;
    // Created after droit, so the list is destroyed first and never holds the address of a dead
    // receiver.
    Banc b(oslCoches);
    b.liste->SurClicDroit = TSurClicDroitListeSelec(&droit, &Droit::Clic);
    Montrer(b);
    // Centre takes the column before the line while the callback notes the line before the column:
    // Centre(1, 3) is therefore expected as "3 1".
    QTest::mouseClick(b.liste->Grille()->viewport(), Qt::RightButton, {}, Centre(*b.liste, 1, 3));
    EXPECT_EQ(droit.appels, (std::vector<std::string>{"3 1"}));
    EXPECT_EQ(b.Coches(), "");
    EXPECT_TRUE(b.j.lignes.empty());
  }
}

// Valider sends one final state to the container in each case: Ok when the content accepts, Debut
// when it declines, Abort when it cancels or throws.
TEST(ListeSelecInteraction, ValidationStates) {
  struct Cas {
    bool valider, annule, leve;
    TypeEtatValidation etat;
  };
  for (const Cas& c : std::vector<Cas>{{true, false, false, cValidationOk},
                                       {false, false, false, cValidationDebut},
                                       {false, true, false, cValidationAbort},
                                       {true, false, true, cValidationAbort}}) {
    Banc b(oslCoches);
    b.liste->Coches.Add(1);
    b.contenu->ValiderRend = c.valider;
    b.contenu->RemplirAnnule = c.annule;
    // The edit and deletion kinds used with LeverSur elsewhere are 0 to 3; with 9 it is Valider
    // that throws. The exception reaches the caller, yet the container must still hear the abort
    // exactly once.
    if (c.leve) b.contenu->LeverSur = 9;
    if (c.leve)
      EXPECT_THROW(b.liste->Valider(), std::runtime_error);
    else
      EXPECT_EQ(b.liste->Valider(), c.etat == cValidationOk);
    EXPECT_TRUE(b.j.Contient("validation " + std::to_string(c.etat))) << c.valider << c.annule << c.leve;
    EXPECT_EQ(b.j.Compter("validation"), 1);
  }
  // PeutValider: the content's (an override exists), or free validation.
  Banc b(0);
  EXPECT_FALSE(b.liste->PeutValider());
  // An override that unchecks a line is enough to allow validation, even with Coches empty.
  b.liste->Decoches.Add(0);
  EXPECT_TRUE(b.liste->PeutValider());
  Banc libre(oslValidationLibre);
  EXPECT_TRUE(libre.liste->PeutValider());
  // No notification with oslSansNotification.
  Banc muet(oslSansNotification);
  // Validation runs as usual here; what the option removes is the message to the container.
  muet.liste->Valider();
  EXPECT_EQ(muet.j.Compter("validation"), 0);
}

TEST(ListeSelecInteraction, CellAndLineEdits) {
  {
    Banc b(oslModification);
    b.liste->SetColonnesEditables({1}, {});
    b.j.lignes.clear();
    // Column 0 is not in the editable list, and line -1 is the new line, for which no column was
    // declared. Both calls return false before "edition+" is sent, hence the empty log.
    EXPECT_FALSE(b.liste->ModifierCellule(0, 1));
    EXPECT_FALSE(b.liste->ModifierCellule(1, -1));
    EXPECT_TRUE(b.j.lignes.empty());
    EXPECT_TRUE(b.liste->ModifierCellule(1, 2));
    EXPECT_EQ(b.j.lignes, (std::vector<std::string>{"edition+", "EditerCellule 0 2 1", "modification 1 2", "edition-"}));
    // The content moves to the next line: the same column again.
    b.j.lignes.clear();
    b.contenu->DeplacerVers = 3;
    b.liste->ModifierCellule(1, 2);
    EXPECT_EQ(b.j.Compter("EditerCellule"), 2);
    EXPECT_TRUE(b.j.Contient("EditerCellule 0 3 1"));
    EXPECT_TRUE(b.j.Contient("modification 1 3"));
  }
  struct Cas {
    std::vector<int32_t> editables;
    int nonEditable;  // ligne * 100 + colonne, -1 none
    bool refuse;
    std::string fin;
    int cellules;
  };
  // Each aborting row stops at a different point but logs one EditerCellule. In the second and
  // third, column 0 is edited and the next column stops the line; in the fourth, the edit of
  // column 0 is itself refused.
  for (const Cas& c : std::vector<Cas>{
           {{0, 1}, -1, false, "EditerLigne 0 2", 2},
           {{0, 1}, 201, false, "EditerLigne 1 2", 1},   // a cell not editable aborts
           {{0, 7}, -1, false, "EditerLigne 1 2", 1},    // a column not shown aborts
           {{0, 1}, -1, true, "EditerLigne 1 2", 1},     // a refused edit aborts
       }) {
    Banc b(oslBoutonCrayon);
    b.liste->SetColonnesEditables(c.editables, {});
    if (c.nonEditable >= 0) b.contenu->NonEditables = {c.nonEditable};
    if (c.refuse) b.contenu->EditionsRefusees = {0};
    b.liste->SetSelection({2});
    b.j.lignes.clear();
    b.liste->ModifierLigne();
    EXPECT_TRUE(b.j.Contient(c.fin)) << c.nonEditable << c.refuse;
    EXPECT_EQ(b.j.Compter("EditerCellule"), c.cellules) << c.nonEditable << c.refuse;
    // The change is reported only when the line ends with EditerLigne 0. An aborted line reports
    // nothing, even if its first cell had been edited.
    EXPECT_EQ(b.j.Contient("modification 1 2"), c.fin == "EditerLigne 0 2");
    // The two markers surround the whole line, not each cell, and stay paired when the edit is
    // aborted. A container that counts them would otherwise think an edit is still open.
    EXPECT_EQ(b.j.Compter("edition+"), 1);
    EXPECT_EQ(b.j.Compter("edition-"), 1);
  }
}

TEST(ListeSelecInteraction, CreationChain) {
  struct Cas {
    TypeOptionsListeSelec options;
    int avantAbandon, crees, debuts;
  };
  // With chaining, two lines are accepted and a third is started then abandoned: 3 starts, 2
  // created. Without chaining the first accepted line ends it: 1 and 1. When the content gives up
  // at once there is 1 start and 0 created.
  for (const Cas& c : std::vector<Cas>{{oslCreation | oslCreationEnChaine, 2, 2, 3},
                                       {oslCreation, 2, 1, 1},
                                       {oslCreation | oslCreationEnChaine, 0, 0, 1}}) {
    Banc b(c.options);
    b.liste->SetColonnesEditables({}, {0, 1});
    b.contenu->NouveauxAvantAbandon = c.avantAbandon;
    b.j.lignes.clear();
    b.liste->CreerLigne();
    EXPECT_EQ(b.j.Compter("EditerNouveau 2"), c.debuts) << c.options;
    EXPECT_EQ(b.j.Compter("EditerNouveau 0"), c.crees);
    EXPECT_EQ(b.j.Compter("modification 0 -1"), c.crees);
    // EditerNouveau 1 marks an abandoned line, so its count is the starts minus the lines created:
    // 3 - 2 = 1, 1 - 1 = 0 and 1 - 0 = 1 for the three rows.
    EXPECT_EQ(b.j.Compter("EditerNouveau 1"), c.debuts - c.crees);
    // Each new line has its own pair of markers, including the abandoned one, so a chain is a
    // series of separate edits.
    EXPECT_EQ(b.j.Compter("edition+"), c.debuts);
    EXPECT_EQ(b.j.Compter("edition-"), c.debuts);
    // Kind 2 tells a cell of the new line from a single cell edit (0) and a line edit (1). The new
    // line has no data index yet, so it appears as -1.
    if (c.crees > 0) EXPECT_TRUE(b.j.Contient("EditerCellule 2 -1 0"));
  }
  // A click on the creation line starts it.
  Banc b(oslCreation);
  b.liste->SetColonnesEditables({}, {0});
  Montrer(b);
  // The creation line is addressed as line -1, which RangeeDeLigne turns into its grid row.
  QTest::mouseClick(b.liste->Grille()->viewport(), Qt::LeftButton, {}, Centre(*b.liste, 0, -1));
  EXPECT_TRUE(b.j.Contient("EditerNouveau 2"));
  EXPECT_TRUE(b.j.Contient("modification 0 -1"));
}

TEST(ListeSelecInteraction, ExceptionsOfferedToTheContent) {
  struct Cas {
    int genre;
  };
  // The same number selects the operation, tells the content where to throw and is what
  // TraiterException receives: 0 for a cell, 1 for a line, 2 for a new line, 3 for a deletion.
  for (int genre : {0, 1, 2, 3}) {
    for (bool traite : {true, false}) {
      Banc b(oslModification | oslBoutonCrayon | oslCreation);
      b.liste->SetColonnesEditables({0}, {0});
      b.liste->SetSelection({1});
      b.contenu->LeverSur = genre;
      // The content's answer decides what becomes of the exception: true stops it inside the list,
      // false lets it reach the caller. In both cases the content is asked once.
      b.contenu->TraiterRend = traite;
      b.j.lignes.clear();
      auto agir = [&] {
        switch (genre) {
          case 0: b.liste->ModifierCellule(0, 1); break;
          case 1: b.liste->ModifierLigne(); break;
          case 2: b.liste->CreerLigne(); break;
          default: b.liste->SupprimerSelection(); break;
        }
      };
      if (traite)
        EXPECT_NO_THROW(agir());
      else
        EXPECT_THROW(agir(), std::runtime_error);
      EXPECT_EQ(b.j.Compter("TraiterException " + std::to_string(genre)), 1) << genre << traite;
      // Deletion is not an edit and sends no markers. For the three edits, "edition-" must follow
      // even though the exception cut the work short.
      EXPECT_EQ(b.j.Compter("edition+"), genre == 3 ? 0 : 1) << genre;
      EXPECT_EQ(b.j.Compter("edition-"), genre == 3 ? 0 : 1) << genre;
      // A handled exception does not count as success, so no change is reported in that case
      // either.
      EXPECT_EQ(b.j.Compter("modification"), 0) << genre;
    }
  }
  // Deleting an empty selection asks nothing.
  Banc b(0);
  b.liste->SupprimerSelection();
  EXPECT_EQ(b.j.Compter("Supprimer"), 0);
}

TEST(ListeSelecInteraction, Search) {
  struct Cas {
    std::vector<std::string> textes;
    bool ordonnee;
    int debut;
    std::set<int> exclues;
    std::string texte;
    int ligne;
  };
  for (const Cas& c : std::vector<Cas>{
           {{"Alpha", "beta", "Gamma", "Delta"}, false, 0, {}, "BE", 1},
           {{"Alpha", "  Gamma", "Gamme"}, false, 0, {}, "gam", 1},
           {{"Alpha", "Gamma", "Gamme"}, false, 0, {1}, "gam", 2},
           {{"Alpha", "beta"}, false, 0, {}, "x", -1},
           {{"Abel", "Bernard", "Émile", "Zoé"}, true, 0, {}, "c", 2},
           {{"Abel", "Bernard", "émile", "Zoé"}, true, 0, {}, "E", 2},
           {{"Abel", "Bernard", "Émile", "Zoé"}, true, 0, {}, "zz", 0},
           {{"Abel", "Bernard", "Émile", "Zoé"}, true, 0, {0}, "zz", 1},
           {{"Abel", "Bernard", "Émile", "Zoé"}, true, 2, {}, "a", 2},
       }) {
    Banc b(0, {1.0}, c.textes);
    b.liste->SetParametresRecherche(c.ordonnee, c.debut, -1);
    b.contenu->NonRecherchables = c.exclues;
    // Without check boxes the grid gets the data row counted from 1.
    EXPECT_EQ(b.liste->Rechercher(c.texte), c.ligne < 0 ? c.ligne : c.ligne + 1) << c.texte;
    Banc coches(oslCoches, {1.0}, c.textes);
    coches.liste->SetParametresRecherche(c.ordonnee, c.debut, -1);
    coches.contenu->NonRecherchables = c.exclues;
    EXPECT_EQ(coches.liste->Rechercher(c.texte), c.ligne) << c.texte;
    // With check boxes the result is the data line itself, and the "trouvee" entry appears only
    // for a real line, so a failed search must not log "trouvee -1".
    EXPECT_EQ(coches.j.Contient("trouvee " + std::to_string(c.ligne)), c.ligne >= 0);
  }
  // Another column; off with oslSansRecherche.
  Banc b(0);
  b.contenu->TextesCol1 = {{0, "zz"}, {1, "yy"}};
  b.liste->SetParametresRecherche(false, 0, 1);
  EXPECT_EQ(b.liste->Rechercher("yy"), 2);
  Banc sans(oslSansRecherche);
  EXPECT_EQ(sans.liste->Rechercher("Alpha"), -1);
  // Typed in the grid: the found line becomes the current one.
  Banc g(0);
  Montrer(g);
  // The two letters arrive as separate key events and together form the searched text.
  // LigneDeRangee turns the current grid row back into a data line.
  QTest::keyClicks(g.liste->Grille(), "ga");
  EXPECT_EQ(g.liste->LigneDeRangee(g.liste->Grille()->Courante().Y), 2);
}

TEST(ListeSelecInteraction, SortBarAndSortCursors) {
  struct Choix {
    std::vector<int> numeros;
    void Sur(TListeSelec*, int numero) { numeros.push_back(numero); }
  } choix;
  Banc b(0);
  // The index 1 picks the item shown at first, here "Code". The popup gets one action per text.
  b.liste->SetChoixTri({"Nom", "Code", "Date"}, 1, TSurChoixTriListeSelec(&choix, &Choix::Sur), "Trier par : ");
  EXPECT_EQ(b.liste->PopupTri()->actions().size(), 3);
  EXPECT_EQ(b.liste->LabelTri()->Caption(), "Code");
  EXPECT_EQ(b.liste->LabelPar()->Caption(), "Trier par : ");
  // QRect::right() is the last pixel inside the label, x + width - 1. Adding 1 gives the first
  // free pixel, and 3 is the gap between the labels.
  EXPECT_EQ(b.liste->LabelTri()->x(), b.liste->LabelPar()->geometry().right() + 1 + 3);
  EXPECT_TRUE(b.liste->PanelTri()->isVisibleTo(b.liste.get()));
  // Triggering the action stands for the user's choice: the callback receives the item's index and
  // the label takes its text.
  b.liste->PopupTri()->actions()[2]->trigger();
  EXPECT_EQ(choix.numeros, (std::vector<int>{2}));
  EXPECT_EQ(b.liste->LabelTri()->Caption(), "Date");
  // Filled again: the old items go.
  b.liste->SetChoixTri({"Nom"}, 5, TSurChoixTriListeSelec(&choix, &Choix::Sur), "");
  EXPECT_EQ(b.liste->PopupTri()->actions().size(), 1);
  EXPECT_EQ(b.liste->LabelTri()->Caption(), "");
  EXPECT_EQ(b.liste->LabelPar()->Caption(), "Trier par : ");

  // A sort cursor moved: the columns' identifiers reach the content.
  Banc t(0);
  t.liste->SetColonnes({4, 7}, {40, 40});
  TNvSkinListe& s = *t.liste->ListeChoix();
  s.SetNombreTris(2);
  t.j.lignes.clear();
  // Displayed ranks start at 1, so rank 2 is column identifier 7 and rank 1 is 4. The keys are
  // deliberately set against the display order, and the content must receive 7 4, identifiers
  // rather than positions.
  s.SetNomColParNumTri(1, t.liste->Grille()->NomColParRangAffiche(2));
  s.SetNomColParNumTri(2, t.liste->Grille()->NomColParRangAffiche(1));
  // Calling the handler directly replaces moving a cursor with the mouse. The names must be in
  // place first, since the list reads them from the skin here.
  s.SurTrierColonnes(&s, 3);
  EXPECT_TRUE(t.j.Contient("SetTri 7 4"));
  EXPECT_EQ(t.liste->ColonneTri1, 7);
  EXPECT_EQ(t.liste->ColonneTri2, 4);
  EXPECT_TRUE(t.j.Contient("Remplir 1"));
}

TEST(ListeSelecInteraction, DragDropHintsAndContextMenu) {
  Banc b(oslDeplacement | oslBulles | oslMultiSelection);
  Montrer(b);
  TVespraStringList* g = b.liste->Grille();
  b.liste->SetSelection({1});
  b.j.lignes.clear();
  // Dragging needs the content's message, kept for the ghost.
  EXPECT_FALSE(g->SurRequeteDeplacement(g, TListCoord{0, b.liste->RangeeDeLigne(1)}));
  b.contenu->MessageDepl = "Deplacer 1 ligne";
  EXPECT_TRUE(g->SurRequeteDeplacement(g, TListCoord{0, b.liste->RangeeDeLigne(1)}));
  EXPECT_EQ(g->SurAccederInfoFantome(g, 0, 0), "Deplacer 1 ligne");
  // The drop: a line of the grid, after the last one outside the cells.
  const QPoint sur = Centre(*b.liste, 0, 3);
  g->SurDeplacement(g, 1, 0, sur.x(), sur.y());
  EXPECT_TRUE(b.j.Contient("Deplacer 1 3 dans"));
  const TRect derniere = g->RectangleCellule(0, b.liste->RangeeDeLigne(3));
  // The drop point must be below the last line and still inside the viewport. Without this guard a
  // shorter window would test a point outside the grid altogether.
  ASSERT_LT(derniere.Bottom + 5, g->viewport()->height());
  g->SurDeplacement(g, 1, 0, sur.x(), derniere.Bottom + 5);
  EXPECT_TRUE(b.j.Contient("Deplacer 1 4 dans"));

  // Hints from the content with oslBulles.
  std::string nom;
  int sup = 0;
  EXPECT_EQ(b.liste->ListeChoix()->SurAccederHint(g, b.liste->ColonneGrilleDeId(1), b.liste->RangeeDeLigne(2), nom, sup),
            "Gamma#");
  Banc sans(0);
  EXPECT_EQ(sans.liste->ListeChoix()->SurAccederHint(sans.liste->Grille(), 0, 1, nom, sup), "");

  // The context menu comes from FournirPopupMenu with the overrides.
  struct Menu {
    std::vector<std::string> appels;
    QMenu* Fournir(TListeSelec*, const std::vector<int32_t>& coches, const std::vector<int32_t>& decoches) {
      appels.push_back(Liste(coches) + "/" + Liste(decoches));
      // A null menu means there is nothing to show, so the test does not block on an open popup;
      // only the arguments matter.
      return nullptr;
    }
  } menu;
  b.liste->FournirPopupMenu = TFournirPopupMenuListeSelec(&menu, &Menu::Fournir);
  // The event carries the same point twice, in viewport and in screen coordinates. sendEvent
  // delivers it before returning, so the callback has already run at the check below.
  QContextMenuEvent e(QContextMenuEvent::Mouse, sur, g->viewport()->mapToGlobal(sur));
  QApplication::sendEvent(g->viewport(), &e);
  EXPECT_EQ(menu.appels, (std::vector<std::string>{"1/"}));
}

// Lazy controls: a line edit made by the factory; kept when the keeper says so.
class FabriqueEssai : public TImplemente<TObjetInterfacable, IFabriqueControleParesseux, IGardienControleParesseux> {
 public:
  // One object plays both the factory and the keeper, so the test can change the keeper's answer
  // through the same reference.
  bool garder = false;
  // The line edit gets the grid as its parent, so Qt deletes it with the grid if it has not been
  // released before.
  QWidget* Creer(QWidget* grille) override { return new QLineEdit(grille); }
  bool Garder(TControleParesseux*) override { return garder; }
};

TEST(ListeSelecInteraction, LazyControlsAroundAScroll) {
  for (bool garder : {false, true}) {
    Banc b(0);
    Montrer(b);
    Intf<FabriqueEssai> f(Nouveau<FabriqueEssai>());
    f->garder = garder;
    TControleParesseux objet;
    objet.Rect = Rect(2, 20, 60, 38);
    objet.Fabrique = Intf<IFabriqueControleParesseux>(f.get());
    objet.Gardien = Intf<IGardienControleParesseux>(f.get());
    // The creation goes through the event loop. The lambda refers to locals, so processEvents must
    // run it here, while they are still alive.
    QMetaObject::invokeMethod(b.liste.get(), [&] { b.liste->CreerControleParesseux(&objet, 5); }, Qt::QueuedConnection);
    QApplication::processEvents();
    ASSERT_TRUE(objet.Controle);
    EXPECT_EQ(objet.Controle->objectName(), "_5_QLineEdit");
    // Right and bottom are exclusive: 60 - 2 = 58 wide and 38 - 20 = 18 high.
    EXPECT_EQ(objet.Controle->geometry(), QRect(2, 20, 58, 18));
    EXPECT_TRUE(objet.Controle->isVisible());
    // The requested rectangle is cleared once it has been used; a later move needs a new one, as
    // done further down.
    EXPECT_EQ(objet.Rect, TRect{});
    ASSERT_EQ(b.liste->ControlesParesseux.size(), 1u);

    b.liste->AvantDefilement();
    EXPECT_TRUE(b.liste->EnDefilement());
    EXPECT_EQ(b.liste->TimerDefilement()->interval(), 500);
    EXPECT_TRUE(b.liste->TimerDefilement()->isActive());
    // Hidden, then released on the next step unless kept.
    b.liste->FinDefilement();
    b.liste->AvantDefilement();
    // On release objet.Controle becomes null, which is why the later checks on the control depend
    // on garder.
    EXPECT_EQ(bool(objet.Controle), garder);
    EXPECT_EQ(b.liste->ControlesParesseux.size(), garder ? 1u : 0u);
    // A forwarded wheel step shortens the timer to 50 ms; the cells' move
    // shows the kept control once the scroll ends.
    QWheelEvent molette(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    b.liste->MoletteTransmise(&molette);
    EXPECT_EQ(b.liste->TimerDefilement()->interval(), 50);
    objet.Rect = Rect(2, 40, 60, 58);
    b.liste->PlacerControleParesseux(&objet);
    if (garder) EXPECT_FALSE(objet.Controle->isVisible());
    // 150 ms leaves room for the 50 ms timer to fire and end the scroll; with the earlier 500 ms
    // interval it would still be running.
    QTest::qWait(150);
    EXPECT_FALSE(b.liste->EnDefilement());
    if (garder) {
      // Placing the control during the scroll left it hidden, so it is placed again now that the
      // scroll is over, and it then takes the new rectangle.
      b.liste->PlacerControleParesseux(&objet);
      EXPECT_TRUE(objet.Controle->isVisible());
      EXPECT_EQ(objet.Controle->geometry(), QRect(2, 40, 58, 18));
    }
  }
}

}  // namespace essai_ui_widgets_selection_interaction_liste_selec
