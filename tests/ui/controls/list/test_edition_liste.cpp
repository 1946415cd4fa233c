// The grid list's in-place loops, with columns whose edit routine records
// each call and answers from a script: the creation loop's steps, order,
// passes and end; the modification loop's first cell, continuation and
// end; the list put back at rest when an edit routine raises.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SaisieEnPlace.h"

namespace essai_ui_controls_list_edition_liste {

using namespace kc;
using namespace kc::ui;

// What an edit routine answers.
struct Reponse {
  TypeToucheDeValidation touche = tvRetour;
  bool continuer = true;
  bool lever = false;
};

struct TListeEssai;

// A column whose edit routine records "<name><grid column>,<row>" and the
// list's state, then answers from the list's script (ends when exhausted).
class TColonneEssai : public TInfoColonne {
 public:
  TColonneEssai(const char* nom, TListeEssai& liste) : TInfoColonne(nom, 50, ""), FListe(liste) {}
  void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  bool EditableAvecProcedureEdition() const override { return GetEditable(); }

 private:
  TListeEssai& FListe;
};

// Columns A to D, 50 wide, no fixed column; a title row and the creation
// row, then data rows 2 to 5, 20 high with lines of 1, no border.
struct TListeEssai {
  TVespraStringList l;
  std::vector<Reponse> script;
  size_t pas = 0;
  std::vector<std::string> editions;
  std::vector<uint8_t> etats;
  std::vector<TListOptions> options;
  std::vector<bool> enEdition;
  std::vector<QColor> couleurs;  // of the edited cell, during the edit
  int terminerEdition = 0;
  int terminerCreation = 0;
  std::vector<bool> reponsesCreation;
  int clics = 0;
  int doubleClics = 0;
  int etatAuDoubleClic = -1;
  int modifications = 0;
  int selections = 0;
  bool accepter = true;

  TListeEssai() {
    l.SetBorderStyle(TBorderStyle::bsNone);
    l.SetScrollBars(TScrollStyle::ssNone);
    for (const char* nom : {"A", "B", "C", "D"}) l.AjouterColonne(std::make_unique<TColonneEssai>(nom, *this));
    l.SetFixedCols(0);
    l.SetRowCount(6);
    l.SetFixedRows(2);
    l.SetDefaultRowHeight(20);
    l.SetVespraOptions(AvecCreation | AvecModification);
    l.resize(260, 160);
    l.show();
    l.SurTerminerEdition = TNotifyEvent(this, &TListeEssai::FinEdition);
    l.OnClick = TNotifyEvent(this, &TListeEssai::Clic);
    l.OnDblClick = TNotifyEvent(this, &TListeEssai::DoubleClic);
    l.SurModification = TNotifyEvent(this, &TListeEssai::Modification);
    l.SurSelection = TNotifyEvent(this, &TListeEssai::Selection);
    l.SurRequeteCreation = TRequeteEvent(this, &TListeEssai::Requete);
    l.SurRequeteModification = TRequeteEvent(this, &TListeEssai::Requete);
  }
  void FinEdition(QObject*) { ++terminerEdition; }
  bool FinCreation(QObject*) {
    const bool r = reponsesCreation.at(size_t(terminerCreation));
    ++terminerCreation;
    return r;
  }
  void Clic(QObject*) { ++clics; }
  void DoubleClic(QObject*) {
    ++doubleClics;
    etatAuDoubleClic = l.EtatListe;
  }
  void Modification(QObject*) { ++modifications; }
  void Selection(QObject*) { ++selections; }
  bool Requete(QObject*, TListCoord) { return accepter; }

  void Editer(const std::string& nom, int col, int row, TypeToucheDeValidation& touche, bool& continuer) {
    editions.push_back(nom + std::to_string(col) + "," + std::to_string(row));
    etats.push_back(l.EtatListe);
    options.push_back(l.Options());
    enEdition.push_back(l.EnEdition);
    couleurs.push_back(Couleur(col, row));
    EXPECT_EQ(touche, tvRetour) << "the final key is preset to Enter";
    if (pas >= script.size()) {
      touche = tvAucune;
      continuer = false;
      return;
    }
    const Reponse r = script[pas++];
    if (r.lever) throw Exception("Colonne en panne");
    touche = r.touche;
    continuer = r.continuer;
  }
  // A mouse event at a client point of the viewport.
  void Souris(QEvent::Type type, QPoint p) {
    const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(l.viewport()->mapToGlobal(p)), Qt::LeftButton, boutons, Qt::NoModifier);
    QApplication::sendEvent(l.viewport(), &e);
  }
  // The colour inside a cell, as the list paints now.
  QColor Couleur(int col, int row) {
    return l.viewport()->grab().toImage().pixelColor(Point(col, row) - QPoint(15, 5));
  }
  // The centre of a cell.
  static QPoint Point(int col, int row) { return QPoint(col * 51 + 25, row * 21 + 10); }
  void CliquerCreation(int col = 1) {
    Souris(QEvent::MouseButtonPress, Point(col, 1));
    Souris(QEvent::MouseButtonRelease, Point(col, 1));
  }
  void DoubleCliquer(int col, int row) {
    Souris(QEvent::MouseButtonPress, Point(col, row));
    Souris(QEvent::MouseButtonRelease, Point(col, row));
    Souris(QEvent::MouseButtonDblClick, Point(col, row));
    Souris(QEvent::MouseButtonRelease, Point(col, row));
  }
};

void TColonneEssai::AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                              bool& AContinuerEdition) {
  FListe.Editer(Nom, ACol, ARow, AToucheFinale, AContinuerEdition);
}

using Textes = std::vector<std::string>;
const TListOptions kRepos = OptionsListeParDefaut;
const TListOptions kBoucle = TListOptions((OptionsListeParDefaut & ~goRangeSelect) | goEditing);

TEST(EditionListe, CreationLoopFollowsTheOrderAndAsksForMoreElements) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<int, int>> ordre;  // (column number, step)
    const char* cachee;                      // a hidden column, or ""
    const char* figee;                       // a column that cannot be edited, or ""
    bool avecTerminer;
    std::vector<bool> reponsesCreation;
    std::vector<Reponse> script;
    Textes editions;
    int demandes;  // TerminerCreation asked
  };
  const Reponse suite{tvRetour, true};
  const Reponse stop{tvRetour, false};
  const std::vector<Cas> cas = {
      // Without SurTerminerCreation, elements follow until an edit ends
      // without asking to go on.
      {"absent, new element", {}, "", "", false, {}, {suite, suite, suite, suite, suite, stop},
       {"A0,1", "B1,1", "C2,1", "D3,1", "A0,1", "B1,1"}, 0},
      {"order C A D B, one element", {{3, 1}, {1, 2}, {4, 3}, {2, 4}}, "", "", true, {false},
       {suite, suite, suite, suite}, {"C2,1", "A0,1", "D3,1", "B1,1"}, 1},
      {"two elements", {}, "", "", true, {true, false}, std::vector<Reponse>(8, suite),
       {"A0,1", "B1,1", "C2,1", "D3,1", "A0,1", "B1,1", "C2,1", "D3,1"}, 2},
      // A hidden column and one without an edit routine are passed over,
      // the grid columns following the display.
      {"hidden B", {}, "B", "", true, {false}, {suite, suite, suite}, {"A0,1", "C1,1", "D2,1"}, 1},
      {"B not editable", {}, "", "B", true, {false}, {suite, suite, suite}, {"A0,1", "C2,1", "D3,1"}, 1},
      // Tab goes one column on; another key stays on the same column.
      {"tab and up", {}, "", "", true, {false},
       {{tvTabulationAvant, true}, {tvFlecheHaut, true}, suite, suite, suite},
       {"A0,1", "B1,1", "B1,1", "C2,1", "D3,1"}, 1},
      // An edit ended without going on: no other element is asked for.
      {"stopped", {}, "", "", true, {}, {suite, stop}, {"A0,1", "B1,1"}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeEssai t;
    for (auto [numero, pas] : c.ordre) t.l.DefinirOrdreCreation(numero, pas);
    if (*c.cachee) t.l.SetColVisibleParNom(c.cachee, false);
    if (*c.figee) t.l.Colonne(t.l.NumColParNom(c.figee))->FEditable = false;
    if (c.avecTerminer) t.l.SurTerminerCreation = TVespraTerminerCreationProc(&t, &TListeEssai::FinCreation);
    t.reponsesCreation = c.reponsesCreation;
    t.script = c.script;
    t.CliquerCreation();
    EXPECT_EQ(t.editions, c.editions);
    EXPECT_EQ(t.terminerCreation, c.demandes);
    EXPECT_EQ(t.terminerEdition, 1);
    for (size_t i = 0; i < t.editions.size(); ++i) {
      EXPECT_EQ(t.etats[i], EtatListeCreation);
      EXPECT_EQ(t.options[i], kBoucle);
      EXPECT_TRUE(t.enEdition[i]);
    }
    EXPECT_EQ(t.l.EtatListe, 0);
    EXPECT_EQ(t.l.Options(), kRepos);
    EXPECT_FALSE(t.l.EnEdition);
  }
}

TEST(EditionListe, CreationLoopWithNothingToEditOrRefused) {
  {
    // No column can be edited: one pass, nothing edited, the loop ends.
    TListeEssai t;
    for (int n = 1; n <= 4; ++n) t.l.Colonne(n)->FEditable = false;
    t.l.SurTerminerCreation = TVespraTerminerCreationProc(&t, &TListeEssai::FinCreation);
    t.CliquerCreation();
    EXPECT_TRUE(t.editions.empty());
    EXPECT_EQ(t.terminerCreation, 0);
    EXPECT_EQ(t.terminerEdition, 1);
    EXPECT_EQ(t.l.EtatListe, 0);
    EXPECT_EQ(t.l.Options(), kRepos);
  }
  {
    // Refused: only OnClick.
    TListeEssai t;
    t.accepter = false;
    t.CliquerCreation();
    EXPECT_TRUE(t.editions.empty());
    EXPECT_EQ(t.clics, 1);
    EXPECT_EQ(t.terminerEdition, 0);
    EXPECT_EQ(t.l.EtatListe, 0);
  }
}

TEST(EditionListe, CreationLoopEditsTakeTheChainedKeys) {
  // A real text edit over the cell: Tab, an ordinary key for the caller's
  // filter (Enter only), validates as Enter inside the creation loop.
  struct TColonneTexte : TInfoColonne {
    using TInfoColonne::TInfoColonne;
    std::vector<std::pair<bool, TypeToucheDeValidation>> vus;
    void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                   bool& AContinuerEdition) override {
      QTimer::singleShot(0, [] {
        auto controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
        ASSERT_TRUE(controle) << "no edit opened";
        QTest::keyClicks(controle->HandleSaisie(), "x");
        QTest::keyClick(controle->HandleSaisie(), Qt::Key_Tab);
        // Should Tab not validate, the edit ends here.
        if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SortirSiEnSaisie(false);
      });
      std::string texte = "abc";
      const bool ok = SaisirTexteCelluleListe(VespraStringList, ACol, ARow, 0, false, false, nullptr, AToucheFinale,
                                              texte);
      vus.emplace_back(ok, AToucheFinale);
      AContinuerEdition = false;
    }
  };
  TVespraStringList l;
  auto colonne = std::make_unique<TColonneTexte>("T", 80, "");
  TColonneTexte* vue = colonne.get();
  l.AjouterColonne(std::move(colonne));
  l.SetRowCount(4);
  l.SetFixedRows(2);
  l.SetVespraOptions(AvecCreation);
  l.resize(200, 120);
  l.show();
  l.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
  l.EditionCreation(TListCoord{0, 1});
  ASSERT_EQ(vue->vus.size(), 1u);
  EXPECT_TRUE(vue->vus[0].first);
  EXPECT_EQ(vue->vus[0].second, tvRetour);
}

TEST(EditionListe, EditedCellIsPaintedWhite) {
  const QColor blanc(255, 255, 255);
  const QColor creation(128, 255, 255);
  for (const bool peindre : {true, false}) {
    SCOPED_TRACE(peindre ? "painted" : "not painted");
    {
      TListeEssai t;
      t.l.PeindreCelluleEditee = peindre;
      t.script = {{tvRetour, true}, {tvRetour, false}};
      t.CliquerCreation();
      ASSERT_EQ(t.couleurs.size(), 2u);
      for (const QColor& c : t.couleurs) EXPECT_EQ(c, peindre ? blanc : creation);
      // Back to the creation row's colour afterwards.
      EXPECT_EQ(t.Couleur(0, 1), creation);
      EXPECT_EQ(t.Couleur(1, 1), creation);
    }
    {
      // A selected row's cell, white only under the edit.
      TListeEssai t;
      t.l.PeindreCelluleEditee = peindre;
      t.script = {{tvRetour, false}};
      t.DoubleCliquer(2, 3);
      const QColor selection = t.Couleur(2, 3);
      ASSERT_NE(selection, blanc);
      ASSERT_EQ(t.couleurs.size(), 1u);
      EXPECT_EQ(t.couleurs[0], peindre ? blanc : selection);
    }
  }
}

TEST(EditionListe, RaisingEditRoutinePutsTheListBackAtRest) {
  for (const bool parLaSouris : {false, true}) {
    SCOPED_TRACE(parLaSouris ? "click" : "direct");
    TListeEssai t;
    t.script = {{tvRetour, true}, {tvRetour, true, true}};
    std::vector<std::string> vues;
    auto avant = DefinirSurException([&](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const Exception& x) {
        vues.push_back(x.Message());
      }
    });
    if (parLaSouris) {
      t.CliquerCreation();
      EXPECT_EQ(vues, std::vector<std::string>{"Colonne en panne"});
    } else {
      EXPECT_THROW(t.l.EditionCreation(TListCoord{1, 1}), Exception);
    }
    DefinirSurException(std::move(avant));
    EXPECT_EQ(t.editions, (Textes{"A0,1", "B1,1"}));
    EXPECT_EQ(t.l.EtatListe, 0);
    EXPECT_EQ(t.l.Options(), kRepos);
    EXPECT_FALSE(t.l.EnEdition);
    // Escape no longer signals the selection as inside a creation loop.
    t.selections = 0;
    QTest::keyClick(&t.l, Qt::Key_Escape);
    EXPECT_EQ(t.selections, 0);
  }
  {
    // The same for the modification loop, with the edited cell forgotten.
    TListeEssai t;
    t.script = {{tvRetour, true, true}};
    EXPECT_THROW(t.l.EditionModification(TListCoord{2, 3}), Exception);
    EXPECT_EQ(t.editions, (Textes{"C2,3"}));
    EXPECT_EQ(t.l.EtatListe, 0);
    EXPECT_EQ(t.l.Options(), kRepos);
    EXPECT_FALSE(t.l.EnEdition);
    EXPECT_EQ(t.l.CelluleEditee, (TListCoord{-1, -1}));
    EXPECT_FALSE(t.l.BullesSuspendues());
  }
}

TEST(EditionListe, DefaultOffsets) {
  struct Cas {
    TypeToucheDeValidation touche;
    TListCoord modification;
    TListCoord creation;
  };
  const Cas cas[] = {
      {tvAucune, {0, 0}, {0, 0}},           {tvRetour, {0, 1}, {1, 0}},
      {tvTabulationAvant, {1, 0}, {1, 0}},  {tvTabulationArriere, {-1, 0}, {0, 0}},
      {tvFlecheHaut, {0, -1}, {0, 0}},      {tvFlecheBas, {0, 1}, {0, 0}},
      {tvDebut, {-1, 0}, {0, 0}},           {tvFin, {1, 0}, {0, 0}},
      {tvPageHaut, {0, -1}, {0, 0}},        {tvPageBas, {0, 1}, {0, 0}},
      {tvFlecheGauche, {-1, 0}, {0, 0}},    {tvFlecheDroite, {1, 0}, {0, 0}},
  };
  TVespraStringList l;
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.touche));
    TListCoord d{7, 7};
    l.EtatListe = EtatListeModification;
    l.DecalageSuivantParDefaut(TListCoord{1, 1}, c.touche, d);
    EXPECT_EQ(d, c.modification);
    d = {7, 7};
    l.EtatListe = EtatListeCreation;
    l.DecalageSuivantParDefaut(TListCoord{1, 1}, c.touche, d);
    EXPECT_EQ(d, c.creation);
  }
}

TEST(EditionListe, ModificationLoopWalksTheCells) {
  struct Cas {
    const char* nom;
    bool rechercher;
    const char* figee;  // a column that cannot be edited, or ""
    int col;
    int row;
    std::vector<Reponse> script;
    Textes editions;
  };
  const std::vector<Cas> cas = {
      {"clicked column", false, "", 1, 3, {{tvRetour, false}}, {"B1,3"}},
      {"clicked not editable, no search", false, "B", 1, 3, {}, {}},
      {"clicked not editable, search on", true, "B", 1, 3, {{tvRetour, false}}, {"C2,3"}},
      {"last not editable, search back", true, "D", 3, 3, {{tvRetour, false}}, {"C2,3"}},
      // Enter goes down, Up goes up, Right on, Left back; B is skipped both
      // ways.
      {"keys", false, "B", 0, 2,
       {{tvRetour, true}, {tvFlecheDroite, true}, {tvFlecheHaut, true}, {tvTabulationArriere, true}, {tvRetour, false}},
       {"A0,2", "A0,3", "C2,3", "C2,2", "A0,2"}},
      // Tab on the last column and Down on the last row leave.
      {"tab on the last column", false, "", 2, 4, {{tvTabulationAvant, true}, {tvTabulationAvant, true}},
       {"C2,4", "D3,4"}},
      {"down on the last row", false, "", 0, 4, {{tvFlecheBas, true}, {tvFlecheBas, true}}, {"A0,4", "A0,5"}},
      // Up from the first data row leaves too.
      {"up on the first row", false, "", 0, 2, {{tvFlecheHaut, true}}, {"A0,2"}},
      // Left from the first editable column: the walk stops at the first.
      {"left at the start", false, "A", 1, 2, {{tvFlecheGauche, true}}, {"B1,2"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeEssai t;
    t.l.RechercherColonneEditable = c.rechercher;
    if (*c.figee) t.l.Colonne(t.l.NumColParNom(c.figee))->FEditable = false;
    t.script = c.script;
    t.DoubleCliquer(c.col, c.row);
    EXPECT_EQ(t.editions, c.editions);
    for (size_t i = 0; i < t.editions.size(); ++i) {
      EXPECT_EQ(t.etats[i], EtatListeModification);
      EXPECT_EQ(t.options[i], kBoucle);
      EXPECT_TRUE(t.enEdition[i]);
    }
    EXPECT_EQ(t.modifications, 1);
    EXPECT_EQ(t.terminerEdition, c.editions.empty() ? 0 : 1);
    // OnDblClick last, with the list at rest.
    EXPECT_EQ(t.doubleClics, 1);
    EXPECT_EQ(t.etatAuDoubleClic, 0);
    EXPECT_EQ(t.l.Options(), kRepos);
    EXPECT_EQ(t.l.CelluleEditee, (TListCoord{-1, -1}));
    // The row of the last edit is the selected one.
    if (!c.editions.empty()) {
      const std::string& fin = c.editions.back();
      EXPECT_EQ(int(t.l.LigneSelectionnee(1)), std::stoi(fin.substr(fin.find(',') + 1)) - 1);
      EXPECT_EQ(t.l.NombreLignesSelectionnees(), 1);
    }
  }
}

TEST(EditionListe, ModificationRefusedOnlyDoubleClicks) {
  TListeEssai t;
  t.accepter = false;
  t.DoubleCliquer(1, 3);
  EXPECT_TRUE(t.editions.empty());
  EXPECT_EQ(t.modifications, 0);
  EXPECT_EQ(t.doubleClics, 1);
  EXPECT_EQ(t.l.EtatListe, 0);
}

}  // namespace essai_ui_controls_list_edition_liste
