// The column descriptors of the skinned lists: the records filled and given
// back, an unselected non-editable cell filled grey (or in the skin's
// CouleurLegere for a skinned column, white without a skinned list) and a
// selected one keeping the selection colour, and the list's text export
// equal to what the helpers write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ExportListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/widgets/selection/InfoColonneSkinnee.h"

namespace essai_ui_widgets_selection_info_colonne_skinnee {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

// A non-editable column drawn with the helpers ("L<row>" in each cell).
template <class Base>
struct ColonneEssai : Base {
  using Base::Base;
  void DessinerCellule(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override {
    TypeInfosCellule infos;
    Base::InitialiserParametresCellule(infos, ACol, ARow, ARect, AState);
    this->AfficherChaine(infos, true, "L" + std::to_string(ARow), DT_LEFT);
    Base::RestituerParametresCellule(ARect, infos);
  }
  void DessinerCelluleTitre(int, int, TRect& ARect, TListVespraDrawState) override {
    this->AfficherTitre(ARect, "Titre " + this->Nom);
  }
};

TEST(InfoColonneSkinnee, RecordsAreFilledAndGivenBack) {
  TypeInfosEdition e;
  TNvInfoColonneClientGraphique::InitialiserParametresEdition(e, 3, 4, tvRetour, true, true);
  EXPECT_EQ(e.Col, 3);
  EXPECT_EQ(e.Row, 4);
  EXPECT_EQ(e.ToucheFinale, tvRetour);
  EXPECT_TRUE(e.ContinuerEdition);
  EXPECT_TRUE(e.Trier);
  TypeToucheDeValidation touche = tvAucune;
  bool continuer = false;
  TNvInfoColonneClientGraphique::RestituerParametresEdition(touche, continuer, e);
  EXPECT_EQ(touche, tvRetour);
  EXPECT_TRUE(continuer);
  TypeInfosCellule c;
  TNvInfoColonneClientGraphique::InitialiserParametresCellule(c, 1, 2, TRect{5, 6, 7, 8}, gdSelected);
  EXPECT_EQ(c.State, gdSelected);
  TRect r{};
  c.Rect = TRect{1, 2, 3, 4};
  TNvInfoColonneClientGraphique::RestituerParametresCellule(r, c);
  EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
}

// The colour inside data row `ligne` (from 1) of the grid, away from text.
TColor CouleurLigne(TVespraStringList& g, int ligne) {
  const QImage image = g.viewport()->grab().toImage();
  const TRect r = g.RectangleCellule(0, g.FixedRows() + ligne - 1);
  return CouleurPixel(image, r.Right - 3, r.Bottom - 3);
}

TEST(InfoColonneSkinnee, NonEditableCellsAreGreyOrLightUnlessSelected) {
  TJeuxCouleurs vert = JeuCouleursOlive();
  vert.Nom = "Essai";
  vert.CouleurLegere = 0x40C040;
  struct Cas {
    const char* nom;
    bool skinnee;
    bool avecSkin;
    TColor attendue;
  };
  const Cas cas[] = {
      {"plain column", false, true, 0x808080},
      {"skinned column, skin applied", true, true, 0x40C040},
      {"skinned column, no skin yet", true, false, 0x808080},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TNvSkinListe l;
    l.resize(200, 120);
    TVespraStringList& g = *l.Grille();
    if (k.skinnee)
      g.AjouterColonne(std::make_unique<ColonneEssai<TNvInfoColonneSkinnee>>("A", 150, ""));
    else
      g.AjouterColonne(std::make_unique<ColonneEssai<TNvInfoColonneClientGraphique>>("A", 150, ""));
    g.SetFixedCols(0);
    g.SetRowCount(4);
    if (k.avecSkin) l.AppliquerCouleurs(vert);
    g.AjouterLigneSelection(2);
    l.show();
    QApplication::processEvents();
    EXPECT_EQ(CouleurLigne(g, 1), k.attendue);
    EXPECT_EQ(CouleurLigne(g, 3), k.attendue);
    EXPECT_EQ(CouleurLigne(g, 2), VersTColor(VersQColor(TNvSkinListe::GetCouleurSelectionListe(&g))));
    EXPECT_NE(CouleurLigne(g, 2), k.attendue);
  }
  // Without a skinned list a skinned column is white.
  TVespraStringList seule;
  auto colonne = std::make_unique<ColonneEssai<TNvInfoColonneSkinnee>>("A", 150, "");
  auto* c = colonne.get();
  seule.AjouterColonne(std::move(colonne));
  EXPECT_EQ(c->GetCouleurNonEditable(), clWhite);
}

TEST(InfoColonneSkinnee, ExportReadsWhatTheHelpersWrite) {
  TNvSkinListe l;
  TVespraStringList& g = *l.Grille();
  g.AjouterColonne(std::make_unique<ColonneEssai<TNvInfoColonneSkinnee>>("A", 60, ""));
  g.AjouterColonne(std::make_unique<ColonneEssai<TNvInfoColonneClientGraphique>>("B", 60, ""));
  g.SetRowCount(3);
  std::vector<std::string> lignes;
  int colonnes = 0;
  ExporterTexteListe(g, ';', &l, lignes, nullptr, colonnes, {}, nullptr);
  EXPECT_EQ(lignes, (std::vector<std::string>{"\"Titre A\";\"Titre B\"", "L1;L1", "L2;L2"}));
}

}  // namespace essai_ui_widgets_selection_info_colonne_skinnee
