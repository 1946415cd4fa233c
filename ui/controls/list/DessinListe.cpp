// The grid list's layout and painting: grid lines, fixed and data cells, the
// selected rows, the creation row and its labels, the empty area. Every call
// draws on GetCanvasDeDessin, so that the text export can run the same code
// on its recording canvas.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteCellule.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace kc::ui {

namespace dessin_liste {

constexpr TColor kArgent = 0xC0C0C0;
constexpr TColor kGris = 0x808080;
constexpr TColor kSurbrillance3D = static_cast<TColor>(0xFF000014);  // button highlight

// A "< %s >" label.
std::string Libelle(const std::string& texte) { return "< " + texte + " >"; }

}  // namespace dessin_liste

void TVespraCustomAbstractList::CalculerInfosFixes(TInfosDessinListe& infos, int largeurControle) const {
  // Either option, fixed or data, reserves the line's room in both areas, so titles and data cells
  // stay aligned. Where an area's own flag is off, DessinerLignes paints that room in the
  // background colour.
  infos.LargeurLigneV = (FOptions & (goFixedVertLine | goVertLine)) != 0 ? FListLineWidth : 0;
  infos.LargeurLigneH = (FOptions & (goFixedHorzLine | goHorzLine)) != 0 ? FListLineWidth : 0;
  infos.LimiteFixeX = 0;
  for (int c = 0; c < FFixedCols; ++c) infos.LimiteFixeX += ColWidths(c) + infos.LargeurLigneV;
  infos.LimiteFixeY = 0;
  for (int r = 0; r < FFixedRows; ++r) infos.LimiteFixeY += RowHeights(r) + infos.LargeurLigneH;
  // In the skinned look the line after the last column falls outside the control. With a width of
  // 300, lines of 1 and two right-fixed columns of 50, the start goes 301, 250, 199, and the last
  // cell covers 250 to 299.
  int debut = largeurControle + (AspectSkinne ? infos.LargeurLigneV : 0);
  // A right-fixed column that does not fit stops the walk.
  for (int c = FColCount - FRightFixedCols; c < FColCount; ++c) {
    const int l = ColWidths(c) + infos.LargeurLigneV;
    if (l >= debut) break;
    debut -= l;
  }
  infos.DebutFixesDroite = debut;
}

// Lays out the grid for a given size, which need not be the control's own: the text export passes
// a huge one. The sums start at FColonneGauche and FLigneHaut, and the last visible column or row
// is one less than these when none fits.
TInfosDessinListe TVespraCustomAbstractList::CalculerInfosDessinXY(int largeur, int hauteur) const {
  TInfosDessinListe infos;
  CalculerInfosFixes(infos, largeur);
  infos.LargeurClient = largeur;
  infos.HauteurClient = hauteur;
  int x = infos.LimiteFixeX;
  infos.LimiteGrilleX = x;
  infos.DerniereColonneVisible = FColonneGauche - 1;
  infos.FinDerniereColonne = x;
  bool depasse = false;
  for (int c = FColonneGauche; c < FColCount - FRightFixedCols; ++c) {
    x += ColWidths(c) + infos.LargeurLigneV;
    if (x > infos.DebutFixesDroite) {
      depasse = true;
      break;
    }
    infos.DerniereColonneVisible = c;
    infos.FinDerniereColonne = x;
  }
  // On overflow the limit is the control's edge, and the column that did not fit is still drawn in
  // part; otherwise it is the end of the last scrolling column.
  infos.LimiteGrilleX = depasse ? largeur : x;
  int y = infos.LimiteFixeY;
  infos.DerniereLigneVisible = FLigneHaut - 1;
  depasse = false;
  for (int r = FLigneHaut; r < FRowCount; ++r) {
    y += RowHeights(r) + infos.LargeurLigneH;
    // The allowance is for the line under the row: a row fits when its cell does. With rows of 20
    // and lines of 1, the fifth row ends at 105, which a height of 104 accepts and a height of 103
    // refuses.
    if (y > hauteur + infos.LargeurLigneH) {
      depasse = true;
      break;
    }
    infos.DerniereLigneVisible = r;
  }
  infos.LimiteGrilleY = depasse ? hauteur : y;
  return infos;
}

TInfosDessinListe TVespraCustomAbstractList::CalculerInfosDessin() const {
  return CalculerInfosDessinXY(viewport()->width(), viewport()->height());
}

void TVespraCustomAbstractList::paintEvent(QPaintEvent* event) {
  QPainter peintre(viewport());
  TCanvas canevas(peintre);
  // Both pointers refer to objects that do not outlive this event, so they are cleared on an
  // exception too; a later use would otherwise follow a dangling pointer.
  FCanvasPeinture = &canevas;
  FRegionPeinture = &event->region();
  try {
    Paint();
  } catch (...) {
    FCanvasPeinture = nullptr;
    FRegionPeinture = nullptr;
    throw;
  }
  FCanvasPeinture = nullptr;
  FRegionPeinture = nullptr;
}

bool TVespraCustomAbstractList::RectangleAPeindre(const TRect& rect) const {
  if (FRegionPeinture == nullptr) return true;
  return FRegionPeinture->intersects(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

void TVespraCustomAbstractList::Paint() {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  // Called before the layout is computed, so that sizes changed by the handler are counted in it.
  SurAfficherInfos(this);
  const TInfosDessinListe i = CalculerInfosDessin();
  const TColor ligneDonnees = ColorToRGB(Color) == dessin_liste::kArgent ? dessin_liste::kGris : CouleurLignes();
  const bool fixeV = (FOptions & goFixedVertLine) != 0;
  const bool fixeH = (FOptions & goFixedHorzLine) != 0;
  const bool donneesV = (FOptions & goVertLine) != 0;
  const bool donneesH = (FOptions & goHorzLine) != 0;
  const int premiereDroite = FColCount - FRightFixedCols;
  const TColor lignesFixes = CouleurLignesFixes();
  // Lines are drawn for six areas: title corner, scrolling titles, left-fixed columns, data,
  // right-fixed titles and right-fixed columns. Only the data area uses the data flags and line
  // colour.
  DessinerLignes(i, fixeV, fixeH, 0, 0, 0, 0, i.LimiteFixeX, i.LimiteFixeY, lignesFixes, FFixedColor);
  DessinerLignes(i, fixeV, fixeH, FColonneGauche, 0, i.LimiteFixeX, 0, i.DebutFixesDroite, i.LimiteFixeY, lignesFixes,
                 FFixedColor);
  DessinerLignes(i, fixeV, fixeH, 0, FLigneHaut, 0, i.LimiteFixeY, i.LimiteFixeX, i.LimiteGrilleY, lignesFixes,
                 FFixedColor);
  DessinerLignes(i, donneesV, donneesH, FColonneGauche, FLigneHaut, i.LimiteFixeX, i.LimiteFixeY, i.DebutFixesDroite,
                 i.LimiteGrilleY, ligneDonnees, Color);
  DessinerLignes(i, fixeV, fixeH, premiereDroite, 0, i.DebutFixesDroite, 0, i.LimiteGrilleX, i.LimiteFixeY,
                 lignesFixes, FFixedColor);
  DessinerLignes(i, fixeV, fixeH, premiereDroite, FLigneHaut, i.DebutFixesDroite, i.LimiteFixeY, i.LimiteGrilleX,
                 i.LimiteGrilleY, lignesFixes, FFixedColor);

  // A scroll offset in pixels: with LimiteFixeX at 40 and an offset of 15, the first scrolling
  // column starts at x 25, while the right limit of the area does not move.
  const int debutDefilant = i.LimiteFixeX - FDecalageHorizontal;
  DessinerCellules(i, 0, 0, 0, 0, i.LimiteFixeX, i.LimiteFixeY, FFixedColor, gdFixed);
  DessinerCellules(i, FColonneGauche, 0, debutDefilant, 0, i.DebutFixesDroite, i.LimiteFixeY, FFixedColor, gdFixed);
  DessinerCellules(i, 0, FLigneHaut, 0, i.LimiteFixeY, i.LimiteFixeX, i.LimiteGrilleY, FFixedColor, gdFixed);
  DessinerCellules(i, FColonneGauche, FLigneHaut, debutDefilant, i.LimiteFixeY, i.DebutFixesDroite, i.LimiteGrilleY,
                   Color, 0);
  DessinerCellules(i, premiereDroite, 0, i.DebutFixesDroite, 0, i.LimiteGrilleX, i.LimiteFixeY, FFixedColor, gdFixed);
  DessinerCellules(i, premiereDroite, FLigneHaut, i.DebutFixesDroite, i.LimiteFixeY, i.LimiteGrilleX, i.LimiteGrilleY,
                   FFixedColor, gdFixed);

  canevas->Brush.Style = TBrushStyle::bsSolid;
  canevas->Brush.Color = CouleurFond();
  if (i.LimiteGrilleX < i.DebutFixesDroite)
    canevas->FillRect(Rect(i.LimiteGrilleX, 0, i.DebutFixesDroite, i.LimiteGrilleY));
  if (i.LimiteGrilleY < i.HauteurClient)
    canevas->FillRect(Rect(0, i.LimiteGrilleY, i.LargeurClient, i.HauteurClient));

  // The labels lie over the creation row, so they come after its cells. They are left out during a
  // creation, when they would cover the cells being edited.
  if (AspectSkinne && (FVespraOptions & AvecCreation) != 0 && (EtatListe & EtatListeCreation) == 0)
    DessinerLibellesCreation(i);
  DessinerMarqueurs(i);
}

void TVespraCustomAbstractList::DessinerLignes(const TInfosDessinListe& infos, bool drapeauV, bool drapeauH,
                                               int colonne, int ligne, int gauche, int haut, int droite, int bas,
                                               TColor couleurLigne, TColor couleurFond) {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  if (infos.LargeurLigneV == 0 && infos.LargeurLigneH == 0) return;
  if (droite <= gauche || bas <= haut) return;
  canevas->Pen.Style = TPenStyle::psSolid;
  canevas->Pen.Width = infos.LargeurLigneV;
  const auto verticales = [&] {
    if (infos.LargeurLigneV == 0 || colonne < 0 || colonne >= FColCount) return;
    canevas->Pen.Color = drapeauV ? couleurLigne : couleurFond;
    int c = colonne;
    // The line is centred in the gap after the cell: for a column of 50 starting at 0, a line of 1
    // is at x 50 and a line of 3 at x 51, the middle of 50 to 52.
    int x = gauche + ColWidths(c) + infos.LargeurLigneV / 2;
    while (x < droite) {
      canevas->MoveTo(x, haut);
      canevas->LineTo(x, bas);
      if (++c >= FColCount) break;
      x += ColWidths(c) + infos.LargeurLigneV;
    }
  };
  const auto horizontales = [&] {
    if (infos.LargeurLigneH == 0 || ligne < 0 || ligne >= FRowCount) return;
    canevas->Pen.Color = drapeauH ? couleurLigne : couleurFond;
    int r = ligne;
    int y = haut + RowHeights(r) + infos.LargeurLigneH / 2;
    while (y < bas) {
      canevas->MoveTo(gauche, y);
      canevas->LineTo(droite, y);
      if (++r >= FRowCount) break;
      y += RowHeights(r) + infos.LargeurLigneH;
    }
  };
  // The lines drawn last are unbroken at the crossings. A direction whose flag is off has the
  // background colour and would cut the other one, so vertical lines go first when their flag is
  // off, and last when it is on.
  if (drapeauV) {
    horizontales();
    verticales();
  } else {
    verticales();
    horizontales();
  }
}

// Draws one area, from its first cell to its limits or the end of the grid. Each call walks its
// data rows anew: pointers saved, placed on the first row, advanced, then restored.
void TVespraCustomAbstractList::DessinerCellules(const TInfosDessinListe& infos, int colonne, int ligne, int debutX,
                                                 int debutY, int finX, int finY, TColor fond,
                                                 TListVespraDrawState etatInclus) {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr || colonne >= FColCount || colonne < 0) return;
  // The scrolling columns stop before the right-fixed ones.
  const int premiereDroite = FColCount - FRightFixedCols;
  const int derniere = colonne < premiereDroite ? premiereDroite - 1 : FColCount - 1;
  const bool avecCreation = (FVespraOptions & AvecCreation) != 0;
  const bool sansSelection = (FVespraOptions & SansSelection) != 0;
  bool donneesVues = false;
  int y = debutY;
  for (int r = ligne; r < FRowCount && y < finY; ++r) {
    const int h = RowHeights(r);
    if (FFixedRows == 0 || r > FFixedRows - 1) {
      if (!donneesVues) {
        SurSauverPointeurs(this);
        SurAccederAuPremier(this, TListCoord{colonne, r});
        donneesVues = true;
      } else {
        // Called even for a row with no cell to repaint, since skipping one would put the data out
        // of step with r.
        SurAvancer(this, TListCoord{colonne, r});
      }
    }
    const bool ligneCreation = avecCreation && r == FFixedRows - 1;
    const bool ligneDonnees = r >= FFixedRows;
    int x = debutX;
    for (int c = colonne; c <= derniere && x < finX; ++c) {
      const int w = ColWidths(c);
      TRect rect = Rect(x, y, x + w, y + h);
      if (RectangleAPeindre(rect)) {
        TListVespraDrawState etat = etatInclus;
        // FSelection numbers the data rows from 1. With two title rows, grid row 2 is number 1 and
        // grid row 1, the last title row, is number 0; the test on r keeps the unsigned conversion
        // from wrapping round.
        if (r >= FFixedRows - 1 && !sansSelection && FSelection.Count() != 0 &&
            FSelection.Contains(uint32_t(r - FFixedRows + 1)))
          etat |= gdSelected;
        TColor couleurFond = fond;
        TColor couleurTexte = 0;
        if (DefaulTVespraDrawing) {
          canevas->Font = Font;
          couleurTexte = c >= FFixedCols && (ligneDonnees || ligneCreation) ? Font.Color : CouleurTexteFixe();
          // The highlight stays between the fixed columns: a selected row's fixed cells keep their
          // usual colours, though their drawer still receives gdSelected.
          if ((etat & gdSelected) != 0 && c >= FFixedCols && c < premiereDroite) {
            couleurFond = CouleurSelection();
            couleurTexte = clHighlightText;
          } else if (ligneCreation) {
            couleurFond = FCreateColor;
            couleurTexte = CouleurTexteCreation();
          }
          canevas->Brush.Style = TBrushStyle::bsSolid;
          canevas->Brush.Color = couleurFond;
          canevas->Font.Color = couleurTexte;
          if (!SansFillRectImpose) canevas->FillRect(rect);
        }
        // The bounds are kept aside because the edges and the white fill below need them whatever
        // the drawer does with rect.
        const TRect garde = rect;
        DessinerCellule(c, r, etat, rect);
        if (DefaulTVespraDrawing && Ctl3D && (etat & gdFixed) != 0 && !ligneCreation) {
          canevas->Pen.Style = TPenStyle::psSolid;
          canevas->Pen.Width = 1;
          canevas->Pen.Color = dessin_liste::kSurbrillance3D;
          // Without vertical lines only the area's first cell gets a left edge. The others start
          // their top edge one pixel to the left, so that it runs on across a gap of one pixel.
          if ((FOptions & goFixedVertLine) != 0 || c == colonne) {
            canevas->MoveTo(garde.Left, garde.Bottom - 1);
            canevas->LineTo(garde.Left, garde.Top);
            canevas->LineTo(garde.Right, garde.Top);
          } else {
            canevas->MoveTo(garde.Left - 1, garde.Top);
            canevas->LineTo(garde.Right, garde.Top);
          }
        }
        // The fill comes after the drawer, so it covers the cell's content. The position (-1, -1),
        // which TCelluleEnEdition sets at the end of an edit, matches no cell.
        if (c == FCelluleBlanche.X && r == FCelluleBlanche.Y) {
          // The cell under an in-place edit.
          canevas->Brush.Style = TBrushStyle::bsSolid;
          canevas->Brush.Color = clWhite;
          canevas->FillRect(garde);
        }
        if (DefaulTVespraDrawing) {
          canevas->Brush.Color = couleurFond;
          canevas->Font.Color = couleurTexte;
        }
        rect = garde;
      }
      x += w + infos.LargeurLigneV;
    }
    y += h + infos.LargeurLigneH;
  }
  if (donneesVues) SurRestaurerPointeurs(this);
}

void TVespraCustomAbstractList::DessinerLibellesCreation(const TInfosDessinListe& infos) {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr || FFixedRows < 1) return;
  if (LibelleCreationCourt.empty() && LibelleCreationLong.empty()) return;
  const int ligne = FFixedRows - 1;
  int haut = 0;
  for (int r = 0; r < ligne; ++r) haut += RowHeights(r) + infos.LargeurLigneH;
  // The band ends with the grid when its last column is in view, otherwise at the edge of the
  // control.
  const int droite =
      infos.DerniereColonneVisible == FColCount - 1 ? infos.FinDerniereColonne - 1 : infos.LargeurClient - 1;
  const TRect bande = Rect(0, haut, droite, haut + RowHeights(ligne));
  canevas->Brush.Style = TBrushStyle::bsSolid;
  canevas->Brush.Color = FCreateColor;
  canevas->Font = Font;
  canevas->Font.Color = CouleurTexteCreation();
  const TFontStyles style = canevas->Font.Style;
  // Bold is set before TextWidth is called, so the width compared with the band is the one drawn.
  canevas->Font.Style = TFontStyles(style | fsBold);
  const std::string longue = dessin_liste::Libelle(LibelleCreationLong);
  const std::string courte = dessin_liste::Libelle(LibelleCreationCourt);
  const bool avecLongue = !LibelleCreationLong.empty() && canevas->TextWidth(longue) < bande.Width();
  DessinerTexteCellule(*canevas, bande, 3, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, avecLongue ? longue : courte, 2);
  canevas->Font.Style = style;
}

}  // namespace kc::ui
