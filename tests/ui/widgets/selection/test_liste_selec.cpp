// The selection list's core: the options and what they imply, the column
// widths and sort keys, the fitting of columns and the height of the
// layout, the check states over the content's own (toggling, pseudo
// states, exclusivity, the effective selection, the global box and the
// selection label), and the reference picture of a list with check boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "tests/ui/widgets/selection/EssaiListeSelec.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/widgets/NvLabel.h"
#include "ui/widgets/selection/ContenuSelec.h"
#include "ui/widgets/selection/ListeSelec.h"
#include "ui/widgets/selection/VespraPanel.h"

namespace essai_ui_widgets_selection_liste_selec {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_widgets_selection_liste::ContainerEssai;
using essai_ui_widgets_selection_liste::ContenuEssai;
using essai_ui_widgets_selection_liste::Journal;
using essai_ui_widgets_selection_liste::Banc;
using essai_ui_widgets_selection_liste::Liste;

TEST(ListeSelec, OptionsAndTheirImplications) {
  struct Cas {
    TypeOptionsListeSelec entree, attendu;
  };
  // Check boxes replace grid selection: they add oslSansSelection and drop oslMultiSelection.
  // Deletion wins over moving. The last row combines both rules and ends with check boxes, no
  // selection and deletion.
  for (const Cas& c : std::vector<Cas>{
           {oslCoches | oslMultiSelection, oslCoches | oslSansSelection},
           {oslCoches, oslCoches | oslSansSelection},
           {oslMultiSelection, oslMultiSelection},
           {oslSuppression | oslDeplacement, oslSuppression},
           {oslDeplacement, oslDeplacement},
           {oslCoches | oslSuppression | oslDeplacement | oslMultiSelection, oslCoches | oslSansSelection | oslSuppression},
       })
    EXPECT_EQ(NormaliserOptionsListeSelec(c.entree), c.attendu) << c.entree;

  // What reaches the grid.
  struct CasGrille {
    TypeOptionsListeSelec options;
    // The grid must have all the bits of avec and none of sans; bits in neither mask are left
    // unchecked.
    TVespraOptions avec, sans;
  };
  for (const CasGrille& c : std::vector<CasGrille>{
           {oslCoches | oslMultiSelection | oslModification, SansSelection, AvecMultiSelec | AvecModification},
           {oslMultiSelection | oslModification, AvecMultiSelec | AvecModification, SansSelection},
           {oslSuppression | oslDeplacement, AvecSuppression, AvecDeplacement},
           {oslDeplacement | oslCreation, AvecDeplacement | AvecCreation, AvecSuppression},
       }) {
    Banc b(c.options);
    const TVespraOptions v = b.liste->Grille()->VespraOptions();
    // Comparing with the mask itself demands all its bits, where a plain non-zero test would
    // accept a single one.
    EXPECT_EQ(v & c.avec, c.avec) << c.options;
    EXPECT_EQ(v & c.sans, 0) << c.options;
    EXPECT_EQ(b.liste->Options, NormaliserOptionsListeSelec(c.options));
  }
}

TEST(ListeSelec, ReadOnlyRefusesEditsAndDeletionAndDrawsNothingEditable) {
  // The colour is read near the cell's bottom right corner in a picture of the whole list. The
  // list gets its fixed size before the rectangle is asked for, so both refer to the same layout.
  auto couleurCellule = [](Banc& b) {
    b.liste->resize(200, 160);
    const TRect r = b.liste->RectCellule(0, 1);
    const QImage image = b.liste->grab().toImage();
    return CouleurPixel(image, r.Right - 4, r.Bottom - 3);
  };
  // These are rights that read-only must cancel. The first bench shows that they work without it,
  // so the refusals further down are due to oslLectureSeule alone.
  const TypeOptionsListeSelec base = oslModification | oslSuppressionClavier | oslValidationLibre;
  Banc libre(base);
  libre.liste->SetColonnesEditables({0, 1}, {});
  EXPECT_TRUE(libre.liste->CelluleEditable(0, 1));
  EXPECT_EQ(couleurCellule(libre), 0xFFFFFF);

  Banc b(base | oslLectureSeule);
  b.liste->SetColonnesEditables({0, 1}, {});
  EXPECT_FALSE(b.liste->CelluleEditable(0, 1));
  EXPECT_EQ(couleurCellule(b), 0x808080);
  EXPECT_FALSE(b.liste->ModifierCellule(0, 1));
  b.liste->SetSelection({1});
  b.j.lignes.clear();
  // A line is selected before these calls, so they have something to work on and the empty log
  // comes from the refusal. "edition" covers both the opening and the closing marker.
  b.liste->ModifierLigne();
  b.liste->SupprimerSelection();
  EXPECT_FALSE(b.liste->PeutValider());
  EXPECT_EQ(b.j.Compter("Editer"), 0);
  EXPECT_EQ(b.j.Compter("Supprimer"), 0);
  EXPECT_EQ(b.j.Compter("edition"), 0);
}

TEST(ListeSelec, SetColonnesWidthsAndSortKeys) {
  Banc b(0);
  TListeSelec& l = *b.liste;
  // Widths below 10 are raised to 10 with their sign kept: 3 gives 10 and -3 gives -10. A negative
  // width marks a column whose size is fixed.
  l.SetColonnes({0, 1, 2}, {3, -3, 50});
  EXPECT_EQ(l.LargeursColonnes, (std::vector<int32_t>{10, -10, 50}));
  // 0 keeps the width at that position.
  l.SetColonnes({0, 1, 2}, {0, 20, 0});
  EXPECT_EQ(l.LargeursColonnes, (std::vector<int32_t>{10, 20, 50}));
  // 80 is 10 + 20 + 50, to which the list adds its own fixed part.
  EXPECT_EQ(l.LargeurTotale(), l.PartieFixe() + 80);
  EXPECT_EQ(l.width(), l.LargeurTotale());
  EXPECT_EQ(l.Grille()->ColCount(), 3);

  // Below the frame's minimum the last weighted column takes the difference.
  l.setMinimumWidth(400);
  // Column 1 is the last one with a positive width, so it grows to reach 400 while 30 and -40
  // stay. Its width becomes 400 - 30 - 40 minus the fixed part.
  l.SetColonnes({0, 1, 2}, {30, 25, -40});
  EXPECT_EQ(l.LargeursColonnes[0], 30);
  EXPECT_EQ(l.LargeursColonnes[2], -40);
  EXPECT_EQ(l.LargeurTotale(), 400);
  // The minimum is removed so that it does not widen the columns in the sort key cases.
  l.setMinimumWidth(0);

  struct Cas {
    int tri1, tri2;
    std::vector<int32_t> ids;
    int attendu1, attendu2;
  };
  // A key that names no shown column is replaced by a shown one not already used by the other key.
  // For keys 4 and 9 over columns 3 and 4, 4 stays and 9 becomes 3. With a single column the
  // second key has nothing left and becomes -1.
  for (const Cas& c : std::vector<Cas>{
           {5, 6, {3, 4}, 3, 4},
           {3, 9, {3, 4}, 3, 4},
           {4, 9, {3, 4}, 4, 3},
           {3, 4, {3}, 3, -1},
           {4, 3, {3, 4}, 4, 3},
       }) {
    l.ColonneTri1 = c.tri1;
    l.ColonneTri2 = c.tri2;
    l.SetColonnes(c.ids, std::vector<int32_t>(c.ids.size(), 20));
    EXPECT_EQ(l.ColonneTri1, c.attendu1) << c.tri1 << " " << c.tri2;
    EXPECT_EQ(l.ColonneTri2, c.attendu2) << c.tri1 << " " << c.tri2;
  }
}

TEST(ListeSelec, AjusterColonnesSharesBySpareWidth) {
  Banc b(oslLargeursFixes);
  TListeSelec& l = *b.liste;
  struct Cas {
    std::vector<int32_t> largeurs;
    int libre;  // width beyond the fixed part
    std::vector<int32_t> attendu;
  };
  // Fixed columns are taken off first, and the rest is shared by weight. For 143, 103 remain after
  // the 40: 103 * 10 / 40 = 25.75 gives 26, and the last takes 77. For 50 over weights 10 and 100
  // the first would get about 4, under 10, so all widths stay.
  for (const Cas& c : std::vector<Cas>{
           // The last weighted column takes the rounding.
           {{10, 10, 10}, 100, {33, 33, 34}},
           {{10, -40, 30}, 143, {26, -40, 77}},
           // A weighted column below 10 pixels: nothing changes.
           {{10, 100}, 50, {10, 100}},
           {{10, -30, 100}, 80, {10, -30, 100}},
       }) {
    // The identifiers are all 0 because only the widths matter here. The ASSERT confirms that
    // SetColonnes kept them as given, otherwise the shares would start from other weights.
    l.SetColonnes(std::vector<int32_t>(c.largeurs.size(), 0), c.largeurs);
    ASSERT_EQ(l.LargeursColonnes, c.largeurs);
    l.AjusterColonnes(l.PartieFixe() + c.libre);
    EXPECT_EQ(l.LargeursColonnes, c.attendu) << Liste(c.largeurs) << " / " << c.libre;
    // The sign only marks fixed columns in the list, so the grid must hold the absolute value.
    for (size_t i = 0; i < c.attendu.size(); ++i)
      EXPECT_EQ(l.Grille()->ColWidths(int(i)), std::abs(c.attendu[i])) << i;
  }
  // The frame's minimum width is a floor for the spare width.
  l.SetColonnes({0, 1}, {10, 10});
  l.setMinimumWidth(l.PartieFixe() + 60);
  // A width of 0 is asked for, but the minimum leaves 60 pixels beyond the fixed part: 30 for each
  // of two equal weights.
  l.AjusterColonnes(0);
  EXPECT_EQ(l.LargeursColonnes, (std::vector<int32_t>{30, 30}));
}

TEST(ListeSelec, MettreEnPageHeight) {
  struct Cas {
    std::vector<double> entetes;
    TypeOptionsListeSelec options;
    int nbLignes, nbMax, hauteurMin, hauteurMax;
    int attendue;
  };
  // Default row height 18, line width 1.
  for (const Cas& c : std::vector<Cas>{
           {{1.0}, 0, 4, 25, 0, INT32_MAX, 18 + 4 * 19 + 1},
           {{1.0, 1.5}, oslCreation, 4, 25, 0, INT32_MAX, 18 + 27 + 18 + 4 * 19 + 1},
           {{0.0}, 0, 4, 25, 0, INT32_MAX, 18 + 4 * 19 + 1},
           {{2.0}, 0, 30, 25, 0, INT32_MAX, 36 + 25 * 19 + 1},
           {{1.0}, 0, 1, 25, 0, INT32_MAX, 18 + 2 * 19 + 1},
           {{1.0}, 0, 8, 3, 0, INT32_MAX, 18 + 3 * 19 + 1},
           {{1.0}, 0, 4, 25, 200, INT32_MAX, 200},
           {{1.0}, 0, 4, 25, 0, 60, 60},
       }) {
    std::vector<std::string> textes;
    for (int i = 0; i < c.nbLignes; ++i) textes.push_back("L" + std::to_string(i));
    Banc b(c.options, c.entetes, textes);
    TListeSelec& l = *b.liste;
    l.SetNbLignesMax(c.nbMax);
    l.SetHauteurMin(c.hauteurMin);
    l.SetHauteurMax(c.hauteurMax);
    // The log is emptied here so that the "taille" entry checked below comes from this layout and
    // not from the setters.
    b.j.lignes.clear();
    l.MettreEnPage();
    EXPECT_EQ(l.height(), c.attendue) << c.nbLignes << " " << c.nbMax;
    EXPECT_TRUE(b.j.Contient("taille " + std::to_string(l.LargeurTotale()) + " " + std::to_string(c.attendue)));
  }
  // The sort bar adds its height; an explicit height replaces the computed one.
  Banc b(0);
  const int avant = b.liste->HauteurCalculee();
  b.liste->SetChoixTri({"Nom"}, 0, {}, "");
  // 17 is what the visible sort bar takes, measured as a difference so that the rest of the layout
  // does not matter.
  EXPECT_EQ(b.liste->HauteurCalculee(), avant + 17);
  b.liste->MettreEnPage(77);
  EXPECT_EQ(b.liste->height(), 77);
  // Without a container the list sizes itself; LargeurMax bounds the width.
  Banc seul(0, {1.0}, {"A"}, false);
  seul.liste->LargeurMax = 50;
  seul.liste->MettreEnPage();
  EXPECT_EQ(seul.liste->size(), QSize(50, 18 + 2 * 19 + 1));
}

TEST(ListeSelec, CheckToggling) {
  struct Cas {
    TypeEtatCoche etat;
    int avant;  // 0 no override, 1 in Coches, 2 in Decoches
    std::string coches, decoches;
    bool notifie;
  };
  // An override is kept only when it differs from the content. Unchecking an overridden line that
  // the content leaves unchecked just removes the override, but on a mixed or checked line it must
  // move to Decoches, or the content's state would show again. Pseudo states do not toggle and
  // notify nobody.
  for (const Cas& c : std::vector<Cas>{
           {cEtatDecoche, 0, "2", "", true},
           {cEtatMixte, 0, "2", "", true},
           {cEtatCoche, 0, "", "2", true},
           {cEtatPseudoCoche, 0, "", "", false},
           {cEtatPseudoMixte, 0, "", "", false},
           {cEtatCoche, 2, "", "", true},
           {cEtatDecoche, 2, "2", "", true},
           {cEtatDecoche, 1, "", "", true},
           {cEtatCoche, 1, "", "2", true},
           {cEtatMixte, 1, "", "2", true},
       }) {
    // Both modes must give the same result, and each starts from a new bench because toggling
    // changes the overrides.
    for (int mode : {0, 1}) {
      Banc b(oslCoches);
      b.contenu->Etats[2] = c.etat;
      if (c.avant == 1) b.liste->Coches.Add(2);
      if (c.avant == 2) b.liste->Decoches.Add(2);
      b.liste->Basculer(2, mode);
      EXPECT_EQ(b.Coches(), c.coches) << int(c.etat) << " " << c.avant << " mode " << mode;
      EXPECT_EQ(b.Decoches(), c.decoches) << int(c.etat) << " " << c.avant << " mode " << mode;
      EXPECT_EQ(b.j.Contient("selection"), c.notifie) << int(c.etat) << " " << c.avant;
    }
  }
}

TEST(ListeSelec, ExclusivityThroughCompatibles) {
  Banc b(oslCoches);
  b.contenu->Etats[1] = cEtatCoche;
  b.contenu->Etats[3] = cEtatPseudoCoche;
  b.contenu->Incompatibles = {{0, 2}, {1, 2}, {3, 2}};
  b.liste->Coches.Add(0);
  b.liste->Basculer(2, 0);
  EXPECT_EQ(b.Coches(), "2");
  // Line 1 is checked by the content: unchecked by an override.
  EXPECT_EQ(b.Decoches(), "1");
  EXPECT_TRUE(b.j.Contient("exclusive 0"));
  EXPECT_TRUE(b.j.Contient("exclusive 1"));
  EXPECT_TRUE(b.j.Contient("exclusive 3"));
  EXPECT_EQ(b.j.Compter("exclusive"), 3);

  // SetSelection toggles without exclusivity.
  Banc s(oslCoches);
  s.contenu->Incompatibles = {{0, 2}};
  s.liste->SetSelection({0, 2});
  EXPECT_EQ(s.Coches(), "0,2");
  EXPECT_EQ(s.j.Compter("exclusive"), 0);
  // Cocher runs it.
  s.liste->Cocher(0, 0);
  s.liste->Cocher(0, 1);
  EXPECT_EQ(s.Coches(), "0");
  EXPECT_TRUE(s.j.Contient("exclusive 2"));
}

TEST(ListeSelec, EffectiveSelectionAndCocher) {
  Banc b(oslCoches);
  b.contenu->Etats = {{1, cEtatCoche}, {2, cEtatMixte}, {3, cEtatCoche}};
  b.liste->Coches.Add(0);
  b.liste->Decoches.Add(3);
  EXPECT_EQ(Liste(b.liste->GetSelection()), "0,1");
  EXPECT_EQ(b.liste->EtatLigne(0), cEtatCoche);
  EXPECT_EQ(b.liste->EtatLigne(3), cEtatDecoche);
  EXPECT_EQ(b.liste->EtatLigne(2), cEtatMixte);
  b.liste->EtatCocheGlobal = cEtatMixte;
  // Line -1 stands for the global box, so its state comes from EtatCocheGlobal and not from the
  // overrides.
  EXPECT_EQ(b.liste->EtatLigne(-1), cEtatMixte);

  struct Cas {
    int ligne, genre;
    std::string coches, decoches;
  };
  // The second value is the action: 0 unchecks, 1 checks, 2 drops the override. In every expected
  // result a line is in at most one of the two lists, which any change to Cocher must preserve.
  for (const Cas& c : std::vector<Cas>{
           {0, 0, "", "3"},      // unchecked, the content's state is unchecked
           {1, 0, "0", "1,3"},   // the content says checked: overridden
           {2, 0, "0", "2,3"},   // mixed too
           {3, 1, "0", ""},      // checked by the content: no override left
           {2, 1, "0,2", "3"},   // mixed: checked by an override
           {3, 2, "0", ""},      // back to the content's state
           {0, 2, "", "3"},
       }) {
    Banc d(oslCoches);
    d.contenu->Etats = {{1, cEtatCoche}, {2, cEtatMixte}, {3, cEtatCoche}};
    d.liste->Coches.Add(0);
    d.liste->Decoches.Add(3);
    d.liste->Cocher(c.ligne, c.genre);
    EXPECT_EQ(d.Coches(), c.coches) << c.ligne << " " << c.genre;
    EXPECT_EQ(d.Decoches(), c.decoches) << c.ligne << " " << c.genre;
  }
}

TEST(ListeSelec, GlobalBoxAndSelectionLabel) {
  Banc b(oslCoches);
  b.contenu->Global = cEtatMixte;
  b.contenu->ToutCocher = {0, 2};
  // The global state is fetched from the content by this call, so it has to follow the assignments
  // above. The ASSERT stops the test if the click would start from another state.
  b.liste->Actualiser(false);
  ASSERT_EQ(b.liste->EtatCocheGlobal, cEtatMixte);
  b.j.lignes.clear();
  // The header line's check column.
  b.liste->ClicCellule(-1, -1, false);
  EXPECT_TRUE(b.j.Contient("CocherTout 2"));
  EXPECT_EQ(b.Coches(), "0,2");
  EXPECT_EQ(b.liste->ListeChoix()->LibelleSelection().Caption(), "2");
  b.liste->Basculer(1, 0);
  EXPECT_EQ(b.liste->ListeChoix()->LibelleSelection().Caption(), "3");
  // Another header cell goes to the content.
  b.liste->ClicCellule(-1, 1, false);
  EXPECT_TRUE(b.j.Contient("entete 0 1"));
}

TEST(ListeSelec, SkinColoursOfTheSortBar) {
  Banc b(0);
  // The skin is created after the bench and so destroyed before it. The list is detached from it
  // at the end, otherwise it would keep a pointer to freed data while closing.
  auto skin = std::make_unique<TNvbsSkinData>();
  TJeuxCouleurs jeu = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe);
  skin->SetSkinJeuxCouleurs(jeu);
  b.liste->NvSkinInformations().SetNvSkinData(skin.get());
  // The light and shadow edges both take the same colour of the set, so the bar has a flat border.
  EXPECT_EQ(b.liste->PanelTri()->BevelOuterLightColor, jeu.CouleurMoyen1);
  EXPECT_EQ(b.liste->PanelTri()->BevelOuterShadowColor, jeu.CouleurMoyen1);
  b.liste->NvSkinInformations().SetNvSkinData(nullptr);
}

// The compact style: no minimum width, 9-point fonts for the frame and the
// grid, 19-pixel rows, and both scroll bars only when asked.
TEST(ListeSelec, CompactStyle) {
  for (const bool deux : {false, true}) {
    Banc b(0);
    // A minimum other than 0 is set beforehand, so that the 0 checked below proves the style
    // cleared it.
    b.liste->setMinimumWidth(120);
    // The scroll bar setting is noted before the style is applied, because without the request it
    // must stay as it was.
    const TScrollStyle avant = b.liste->ListeChoix()->ScrollBars();
    b.liste->AppliquerStyleCompact(deux);
    EXPECT_EQ(b.liste->minimumWidth(), 0);
    // 9 points at 96 DPI are 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(b.liste->font().pixelSize(), 12) << "9 points at 96 DPI";
    EXPECT_EQ(b.liste->Grille()->Font.Size, 9);
    EXPECT_EQ(b.liste->Grille()->DefaultRowHeight(), 19);
    EXPECT_EQ(b.liste->ListeChoix()->ScrollBars(), deux ? TScrollStyle::ssBoth : avant) << deux;
  }
}

// A content with two header lines, check boxes, a creation line and
// non-editable cells, in a list with a sort bar.
TEST(ListeSelec, Picture) {
  Banc b(oslCoches | oslCreation | oslModification | oslLargeursFixes, {1.0, 1.0});
  b.contenu->Etats = {{1, cEtatCoche}, {2, cEtatMixte}};
  b.contenu->Global = cEtatMixte;
  b.contenu->NonEditables = {1, 301};
  b.liste->SetColonnesEditables({0, 1}, {0});
  b.liste->SetChoixTri({"Nom", "Code"}, 0, {}, "");
  b.liste->Coches.Add(3);
  // States and overrides are in place before this call, which reads the global box from the
  // content. The layout then sets the final size before the window appears.
  b.liste->Actualiser(false);
  b.liste->MettreEnPage();
  b.liste->show();
  // The window must be exposed and its pending events handled before the picture is compared, so
  // that the layout and painting are finished.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(b.liste.get()));
  QApplication::processEvents();
  EXPECT_EQ(b.liste->PanelTri()->isVisible(), true);
  EXPECT_EQ(b.liste->LabelTri()->Caption(), "Nom");
  EXPECT_EQ(b.liste->LabelPar()->Caption(), "Cumul par : ");
  EXPECT_EQ(b.liste->LibelleCreationCourt, "Nouveau");
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*b.liste, "liste_selec_coches"));
}

}  // namespace essai_ui_widgets_selection_liste_selec
