// The report engine on a target of the tests that records its pages as
// QPictures at 96 dots per inch: block placement, rows, gutters and pages;
// the block options; a page that stays blank; a landscape printable in a
// portrait report; the refusals; the sources; header and footer texts;
// copies per sheet; page numbers within documents; a whole report's pages
// against their reference pictures.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../ui/commun/ComparaisonImages.h"
#include "core/object/ObjetInterfacable.h"
#include "core/object/Progression.h"
#include "core/settings/Proprietes.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/ExceptionsImpression.h"
#include "output/impression/Rapport.h"
#include "output/impression/TextesPage.h"

namespace essai_output_impression_rapport {

using namespace kc;

// A sheet of largeur x hauteur pixels in portrait (swapped in landscape),
// printable whole; each page a QPicture with its QPainter.
class TCibleEssai : public TCibleRapport {
 public:
  // The target keeps the portrait dimensions. The current orientation decides at each call which
  // of them is the width, so a landscape page needs no second target.
  TCibleEssai(TRapport& rapport, int32_t largeur, int32_t hauteur)
      : TCibleRapport(rapport), FLargeur(largeur), FHauteur(hauteur) {}
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
  // Besides answering the caller, this gives the sheet size to the report. Both values come from
  // Feuille(), so they follow the orientation last set through OrienterCible.
  void TailleFeuille(TTailleImp& taille) override {
    taille = Feuille();
    Rapport().SetTaillePage(taille);
  }
  // The printable area equals the sheet, with no hardware margins. The positions expected in the
  // tests therefore come from the report's own margins alone.
  void TaillePageImprimable(TTailleImp& taille) override { taille = Feuille(); }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override {
    // At 96 dots per inch in both directions a point is 96/72 pixel. This ratio gives the 11-pixel
    // footer row used in the expected heights.
    return std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{96, 96}, TypeResolutionImp{96, 96});
  }
  // Both objects belong to the caller. The painter holds a raw pointer to the picture, so the
  // picture must outlive it or be released after it.
  void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas) override {
    metafile = std::make_unique<QPicture>();
    // The sheet size is stored in the picture because a QPicture otherwise reports the bounds of
    // what was drawn. The landscape test reads it back as 400 x 300.
    metafile->setBoundingRect(QRect(0, 0, Feuille().cx, Feuille().cy));
    canevas = std::make_unique<QPainter>(metafile.get());
  }
  // Keeps the orientation for later calls of Feuille() and also logs it, so that a test can still
  // see a change after the report has gone back to portrait.
  void OrienterCible(TypeOrientationImp orientation) override {
    FOrientation = orientation;
    Orientations.push_back(orientation);
  }
  void Liberer() override { ++Liberations; }
  bool Lancer() override { return false; }

  // Swaps the two dimensions in any orientation other than portrait: a 300 x 400 target gives 300
  // x 400, then 400 x 300 once it is turned to landscape.
  TTailleImp Feuille() const {
    return FOrientation == poPortrait ? TTailleImp{FLargeur, FHauteur} : TTailleImp{FHauteur, FLargeur};
  }

  std::vector<TypeOrientationImp> Orientations;
  int Liberations = 0;

 private:
  int32_t FLargeur, FHauteur;
  TypeOrientationImp FOrientation = poPortrait;
};

// A report whose header date is fixed.
class TRapportEssai : public TRapport {
 protected:
  // Replaces the clock, so the header text is the same on each run: the tests expect "14/03/2026
  // 09:05", and the reference images contain it too.
  TDateTime Maintenant() const override { return EncodeDateTime(2026, 3, 14, 9, 5, 0, 0); }
};

// Exact layouts: portrait, margins of `marge` pixels, no header, no footer
// line, no copyright, no footer margin (the footer zone stays the footer
// font's 8 points: 11 pixels).
void OptionsSansMobilier(TRapport& rapport, int32_t marge) {
  // Works on the report's own options through a reference, so it has to run before GenererPages
  // for the layout to follow these values.
  TOptionsRapport& o = rapport.Options();
  o.FOrientation = poPortrait;
  o.FAvecDate = o.FAvecPage = o.FAvecBase = o.FAvecLogo = o.FAvecEtablissement = false;
  o.FAvecPied = false;
  o.FAvecCopyright = false;
  o.FMargesPage = TMarges(marge, marge, marge, marge);
  // The unit is set after the assignment, since assigning a new TMarges replaces the whole object,
  // unit included. With marge at 20 the page origin is then exactly (20, 20).
  o.FMargesPage.SetUnite(impPixel);
  o.FMargePiedPage = TMargeVerticale(0);
  o.FMargePiedPage.SetUnite(impPixel);
}
// 8 points at 96 dots per inch make 8 x 96 / 72 = 10.67, rounded to 11. On a 400-pixel sheet with
// margins of 20 the usable height is 400 - 40 - 11 = 349.
constexpr int32_t kPied = 11;

// Describes one block to request and what to do once it is granted. The defaults give a drawn
// block of 100 x 50 with a fixed size, so a test changes just the fields it is about.
struct TElementBloc {
  TTailleImp Taille{100, 50};
  TypeOptionsBloc Options = tailleFixe;
  bool Dessine = true;
  // Pixels drawn from the block's top (the next row starts below them
  // without tailleFixe).
  int32_t HauteurUtilisee = 0;
  // Returned to the engine through TImprimable's HauteurMinimale. The option tests compare it with
  // the block's 50 pixels under controleHauteur.
  int32_t HauteurMinimale = 0;
  // Reserves the block's rectangle for the page number.
  bool ReserverNumero = false;
};

// What the printable saw when it drew an element.
struct TTrace {
  int Element = 0;
  int32_t Page = 0;
  TRectImp Rect;
  TPointImp Origine;
  TTailleImp TaillePage;
  bool DebutPage = false;
};

// Draws its elements in order, each a frame with its name, on a block of the
// element's size and options; gutters of 10 x 6 pixels.
class TImprimableBlocs : public TImprimable {
 public:
  // The gutter of 10 separates blocks in a row and the gutter of 6 separates rows. From origin
  // (20, 20), the second 100 x 50 block starts at x = 20 + 100 + 10 = 130 and the second row at y
  // = 20 + 50 + 6 = 76.
  TImprimableBlocs(TRapport& rapport, std::vector<TElementBloc> elements, std::string nom = "B")
      : TImprimable(rapport), FElements(std::move(elements)), FNom(std::move(nom)) {
    Options().FGouttieresBlocs = TGouttieres(10, 6);
    Options().FGouttieresBlocs.SetUnite(impPixel);
  }
  // Handles one element per call: runs the hook, records the trace, then draws. The return value
  // tells the engine whether something was drawn, which decides whether a page with nothing else
  // on it is kept.
  bool Imprimer(TBlocImpression& bloc, bool debutPage) override {
    // The hook comes before the trace, so a hook that throws leaves no trace for that element. The
    // test of the aborted source counts on this: five calls of the hook, four traces.
    if (AvantDessin) AvantDessin(*this, bloc);
    const TElementBloc& e = FElements[static_cast<size_t>(FCourant)];
    // Recorded before the test of Dessine, so an element that draws nothing still shows which page
    // it was offered. That page number may be given again to a later element once the blank page
    // is removed.
    Traces.push_back({FCourant, Rapport()->NumeroDernierePage(), bloc.Rect(), Rapport()->OriginePage(),
                      Rapport()->TaillePage(), debutPage});
    if (!e.Dessine) return false;
    const TRectImp& r = bloc.Rect();
    QFont police = bloc.Canvas()->font();
    police.setPixelSize(12);
    bloc.Canvas()->setFont(police);
    // QPainter's outline with a one-pixel pen covers one pixel more than the size passed. Taking 1
    // off the width and the height keeps the frame inside the block's rectangle.
    bloc.Canvas()->drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    bloc.Canvas()->drawText(r.Left + 4, r.Top + 14, QString::fromStdString(FNom + std::to_string(FCourant)));
    // Only the place is reserved here, under the current page number. The text "Page n/N" cannot
    // be written yet, because the number of pages in the document is not known while it is being
    // generated.
    if (e.ReserverNumero) Rapport()->ReservationRectsNumeroPage().Ajouter(Rapport()->NumeroDernierePage(), r);
    // A cell height of one pixel makes a row of the block equal to one pixel, so the advance on
    // the next line is HauteurUtilisee in pixels: 20 moves the reference 20 pixels down.
    bloc.SetHauteurCellule(1);
    bloc.AvancerLigneRef(e.HauteurUtilisee, false);
    return true;
  }
  int32_t HauteurMinimale(TBlocImpression&) override { return Courant().HauteurMinimale; }
  // Gives the size and options of the element about to be printed. It must describe the same
  // element as the following call of Imprimer, so both go by FCourant, which only Avancer and
  // Debuter change.
  void PreparerBloc(bool, bool, TTailleImp& taille, TypeOptionsBloc& options) override {
    taille = Courant().Taille;
    options = Courant().Options;
  }
  void Debuter() override {
    // Restarts the list as well as the base class's state. The same printable is run once per
    // source, and again when the report is generated a second time, so FCourant cannot be left at
    // the end of the list.
    TImprimable::Debuter();
    FCourant = 0;
  }
  void Avancer() override { ++FCourant; }
  bool EstTermine() override { return FCourant >= static_cast<int>(FElements.size()); }
  // A null Orientation leaves the choice to the base class. A test sets it to force this printable
  // into another orientation than the report's.
  TypeOrientationImp GetOrientationCourante() override {
    return Orientation ? *Orientation : TImprimable::GetOrientationCourante();
  }
  // An empty Document returns false, so the printable announces no document of its own. A name
  // returns true and opens a document under that name.
  bool NouveauDocument(int32_t, std::string& nomDocument) override {
    nomDocument = Document;
    return !Document.empty();
  }

  std::vector<TTrace> Traces;
  std::unique_ptr<TypeOrientationImp> Orientation;
  std::function<void(TImprimableBlocs&, TBlocImpression&)> AvantDessin;
  std::string Document;

 private:
  // The index is held on the last element when FCourant has already passed the end: with two
  // elements and FCourant at 2 it reads index 1. Queries made after the last Avancer thus stay
  // within the list.
  const TElementBloc& Courant() const {
    return FElements[static_cast<size_t>(std::min<int>(FCourant, static_cast<int>(FElements.size()) - 1))];
  }
  std::vector<TElementBloc> FElements;
  std::string FNom;
  int FCourant = 0;
};

// Lines of text, one row of hauteurLigne pixels each, in blocks of the whole
// page: a long text runs over pages. Reserves a page-number rectangle at the
// top right of each page it starts.
class TImprimableTexte : public TImprimable {
 public:
  // The horizontal gutter is 0 because a block takes the whole width. The vertical gutter of 8
  // separates the last line of text from a block that follows on the same page.
  TImprimableTexte(TRapport& rapport, std::string prefixe, int lignes, int32_t hauteurLigne)
      : TImprimable(rapport), FPrefixe(std::move(prefixe)), FLignes(lignes), FHauteurLigne(hauteurLigne) {
    Options().FGouttieresBlocs = TGouttieres(0, 8);
    Options().FGouttieresBlocs.SetUnite(impPixel);
  }
  // Fills the block with as many lines as fit and leaves FLigne at the last one written. The next
  // call, on another page, resumes from there, which is how a long text runs over pages.
  bool Imprimer(TBlocImpression& bloc, bool debutPage) override {
    // Has to come before the row functions below: NbLignesLibres, GetLignes and AvancerLigneRef
    // then count in rows of text instead of another cell height.
    bloc.SetHauteurCellule(FHauteurLigne);
    if (debutPage && NumeroterPages) {
      const TRectImp& r = bloc.Rect();
      // Takes the right-hand 90 pixels of the first row. With origin 20 and a width of 260 the
      // rectangle runs from x = 190 to x = 280.
      Rapport()->ReservationRectsNumeroPage().Ajouter(Rapport()->NumeroDernierePage(),
                                                       {r.Right - 90, r.Top, r.Right, r.Top + FHauteurLigne});
      // Skips the reserved row so that the text starts under the page number. One row of text
      // fewer fits on the page.
      bloc.AvancerLigneRef(1, false);
    }
    QFont police = bloc.Canvas()->font();
    // Three pixels smaller than the row, 11 for a row of 14, so that successive lines do not
    // touch.
    police.setPixelSize(FHauteurLigne - 3);
    bloc.Canvas()->setFont(police);
    int k = 0;
    // Stops at whichever comes first, a full block or the end of the text. Without the first
    // condition lines would be drawn below the block, without the second the text would never end.
    while (bloc.NbLignesLibres() > 0 && FLigne < FLignes) {
      const TRectImp l = bloc.GetLignes(bloc.NumLigneRef(), 1);
      // The y coordinate of drawText is the baseline, so 3 pixels are left under it for
      // descenders. The increment comes before the conversion, so the first line of text bears
      // number 1.
      bloc.Canvas()->drawText(l.Left, l.Bottom - 3, QString::fromStdString(FPrefixe + " " + std::to_string(++FLigne)));
      bloc.AvancerLigneRef(1, true);
      ++k;
    }
    // False when no line was written, even if a page number was reserved above: a reservation
    // alone does not count as drawing.
    return k > 0;
  }
  void PreparerBloc(bool, bool, TTailleImp& taille, TypeOptionsBloc& options) override {
    // A division of 1 x 1 asks for a block as large as the usable page, whatever the sheet and its
    // orientation.
    taille = Rapport()->DecoupageRegulierDeLaPage(1, 1, nullptr);
    // Without tailleFixe the space under the last line stays available. The whole-report test
    // needs this for its grid to start on the second page of the text.
    options = 0;
  }
  void Debuter() override {
    TImprimable::Debuter();
    FLigne = 0;
  }
  // Empty on purpose: one call of Imprimer covers many lines and moves FLigne itself. Advancing
  // here as well would skip lines.
  void Avancer() override {}
  bool EstTermine() override { return FLigne >= FLignes; }
  bool NouveauDocument(int32_t, std::string& nomDocument) override {
    nomDocument = Document;
    return !Document.empty();
  }
  std::string Document;
  // Off by default: the tests of the header number look for strings starting with "Page", and
  // reserved numbers would be found along with them.
  bool NumeroterPages = false;

 private:
  std::string FPrefixe;
  int FLignes;
  int32_t FHauteurLigne;
  int FLigne = 0;
};

// Drops the positions and keeps the order in which LireTextesPage returns the texts. Tests that
// compare positions call LireTextesPage directly.
std::vector<std::string> Chaines(const QPicture& page) {
  std::vector<std::string> r;
  for (const TTexteLuImp& t : LireTextesPage(page)) r.push_back(t.Texte);
  return r;
}

// Compares whole strings, not parts of them. "Page 1" is therefore not counted when the page holds
// "Page 1/2" or a header such as "Page 1 - Base A".
int Occurrences(const std::vector<std::string>& textes, const std::string& texte) {
  return static_cast<int>(std::count(textes.begin(), textes.end(), texte));
}

QImage ImageDe(const QPicture& page, const TTailleImp& taille) {
  QImage image(taille.cx, taille.cy, QImage::Format_ARGB32);
  // A new QImage has undefined contents. Without the fill, the pixels that the page leaves
  // untouched would differ from one comparison to the next.
  image.fill(Qt::white);
  QPainter p(&image);
  p.drawPicture(0, 0, page);
  // Ends the painting before the image is returned, so that no painter is still active on it.
  p.end();
  return image;
}

// Takes a width and a height, while TRectImp holds edges: Rect(130, 20, 100, 50) is {130, 20, 230,
// 70}. The right and bottom edges are outside the block.
TRectImp Rect(int32_t x, int32_t y, int32_t l, int32_t h) { return {x, y, x + l, y + h}; }

// --- blocks, rows, gutters, pages

struct TCasPlacement {
  // One layout to generate: the elements to place and, in the same order, where they must land.
  const char* Nom;
  std::vector<TElementBloc> Elements;
  // The rectangle and page of each drawn element.
  std::vector<std::pair<int32_t, TRectImp>> Attendus;
};

// Sheet 300 x 400, margins 20: origin (20, 20), usable 260 x (360 - 11).
TEST(RapportEssai, PlacementDesBlocsLignesEtGouttieres) {
  const TElementBloc b{};  // 100 x 50, tailleFixe
  // forceAGauche starts a row at the left margin although the second block would fit at x = 130.
  // It lands at (20, 76), under the first block and the gutter.
  TElementBloc aGauche = b;
  aGauche.Options = tailleFixe | forceAGauche;
  // The block is 50 high but reports 20 pixels used. The two cases show that the last block of a
  // row sets the start of the next: 20 + 20 + 6 = 46 when this one is last, 76 when a fixed block
  // follows it.
  TElementBloc adaptatif = b;
  adaptatif.Options = 0;
  adaptatif.HauteurUtilisee = 20;
  // Two blocks of 300 fill the first row. The next row would start at 20 + 300 + 6 = 326 and end
  // at 376, beyond the usable bottom of 20 + 349 = 369, so the third block opens page 2.
  TElementBloc grand = b;
  grand.Taille = {100, 300};
  // Too large in both directions for any page, so a new page would not help. The block is reduced
  // to the usable 260 x 349 instead of being refused.
  TElementBloc tropGrand = b;
  tropGrand.Taille = {500, 900};
  const std::vector<TCasPlacement> cas = {
      {"deux par ligne, la gouttière entre eux et au-dessus de la seconde ligne",
       {b, b, b, b},
       {{1, Rect(20, 20, 100, 50)}, {1, Rect(130, 20, 100, 50)}, {1, Rect(20, 76, 100, 50)}, {1, Rect(130, 76, 100, 50)}}},
      {"forceAGauche ouvre une ligne", {b, aGauche}, {{1, Rect(20, 20, 100, 50)}, {1, Rect(20, 76, 100, 50)}}},
      {"sans tailleFixe la ligne suivante part sous ce qui est dessiné",
       {adaptatif, b, b},
       {{1, Rect(20, 20, 100, 50)}, {1, Rect(130, 20, 100, 50)}, {1, Rect(20, 76, 100, 50)}}},
      {"sans tailleFixe, dernier de sa ligne",
       {b, adaptatif, b},
       {{1, Rect(20, 20, 100, 50)}, {1, Rect(130, 20, 100, 50)}, {1, Rect(20, 46, 100, 50)}}},
      {"un bloc qui ne tient plus va sur une nouvelle page",
       {grand, grand, b},
       {{1, Rect(20, 20, 100, 300)}, {1, Rect(130, 20, 100, 300)}, {2, Rect(20, 20, 100, 50)}}},
      {"un bloc plus grand que la page prend toute la surface utile",
       {tropGrand},
       {{1, Rect(20, 20, 260, 400 - 40 - kPied)}}},
  };
  for (const TCasPlacement& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRapportEssai rapport;
    OptionsSansMobilier(rapport, 20);
    TCibleEssai cible(rapport, 300, 400);
    rapport.SetCibleRapport(&cible);
    auto& imprimable = rapport.Creer<TImprimableBlocs>(c.Elements);
    rapport.GenererPages();
    // The sizes must match before the loop indexes both lists. ASSERT leaves the test here, where
    // EXPECT would go on and read past the end of the shorter one.
    ASSERT_EQ(imprimable.Traces.size(), c.Attendus.size());
    for (size_t i = 0; i < c.Attendus.size(); ++i) {
      EXPECT_EQ(imprimable.Traces[i].Page, c.Attendus[i].first) << "élément " << i;
      EXPECT_EQ(imprimable.Traces[i].Rect, c.Attendus[i].second) << "élément " << i;
    }
    EXPECT_EQ(imprimable.Traces[0].Origine, (TPointImp{20, 20}));
    EXPECT_EQ(imprimable.Traces[0].TaillePage, (TTailleImp{260, 400 - 40 - kPied}));
    // The last element is on the last page, so its page number is also the page count. This
    // detects an extra page opened after the last block.
    EXPECT_EQ(rapport.NombrePagesApercu(), c.Attendus.back().first);
    rapport.LibererPages();
  }
}

// These cases are about pages, not positions, so they list pairs of element index and page. An
// element missing from the list must never have reached Imprimer.
struct TCasOption {
  const char* Nom;
  std::vector<TElementBloc> Elements;
  // Page of each element that was offered a block (skipped ones are not).
  std::vector<std::pair<int, int32_t>> ElementsEtPages;
  int32_t NombrePages;
};

TEST(RapportEssai, OptionsDesBlocs) {
  const TElementBloc b{};
  // The option is kept together with tailleFixe, as nouvellePage is a flag added to the others. At
  // the top of a page it has no effect, otherwise a first element would leave page 1 blank.
  TElementBloc nouvelle = b;
  nouvelle.Options = tailleFixe | nouvellePage;
  TElementBloc aSauterE = b;
  aSauterE.Options = aSauter;
  TElementBloc controle = b;
  // The height check applies when controleHauteur is the only option, which is why this assignment
  // drops tailleFixe. The element needs 60 pixels and gets 50, so it moves to page 2 although
  // there is room beside the first block.
  controle.Options = controleHauteur;
  controle.HauteurMinimale = 60;  // the block is 50 high
  TElementBloc controleEtFixe = controle;
  // The same insufficient height with a second flag: the check is not made and the element stays
  // on page 1.
  controleEtFixe.Options = controleHauteur | tailleFixe;
  TElementBloc controleSuffisant = controle;
  // The limit case: a minimum of 50 in a block of 50 is enough, so equality must not cause a page
  // break.
  controleSuffisant.HauteurMinimale = 50;
  const std::vector<TCasOption> cas = {
      {"nouvellePage", {b, nouvelle, b}, {{0, 1}, {1, 2}, {2, 2}}, 2},
      {"nouvellePage en haut de page ne rajoute pas de page", {nouvelle, b}, {{0, 1}, {1, 1}}, 1},
      {"aSauter : l'élément n'est pas dessiné", {b, aSauterE, b}, {{0, 1}, {2, 1}}, 1},
      {"controleHauteur seul : bloc trop bas, nouvelle page", {b, controle}, {{0, 1}, {1, 2}}, 2},
      {"controleHauteur avec une autre option : pas de contrôle", {b, controleEtFixe}, {{0, 1}, {1, 1}}, 1},
      {"controleHauteur satisfait", {b, controleSuffisant}, {{0, 1}, {1, 1}}, 1},
      {"controleHauteur en haut de page : pas de contrôle", {controle}, {{0, 1}}, 1},
  };
  for (const TCasOption& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRapportEssai rapport;
    OptionsSansMobilier(rapport, 20);
    TCibleEssai cible(rapport, 300, 400);
    rapport.SetCibleRapport(&cible);
    auto& imprimable = rapport.Creer<TImprimableBlocs>(c.Elements);
    rapport.GenererPages();
    std::vector<std::pair<int, int32_t>> vus;
    for (const TTrace& t : imprimable.Traces) vus.emplace_back(t.Element, t.Page);
    EXPECT_EQ(vus, c.ElementsEtPages);
    EXPECT_EQ(rapport.NombrePagesApercu(), c.NombrePages);
    rapport.LibererPages();
  }
}

// Without sources each printable starts its own page; one that draws
// nothing leaves no page, and the page before it is finished once only.
TEST(RapportEssai, PageSansDessinRetiree) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  // The page number is turned on as a marker. If the first page were finished again when the blank
  // one is removed, "Page 1" would appear on it twice.
  rapport.Options().FAvecPage = true;
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  TElementBloc vide;
  vide.Dessine = false;
  auto& a = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}}, "A");
  auto& b = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{vide}, "V");
  auto& c = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}}, "C");
  rapport.GenererPages();
  ASSERT_EQ(rapport.NombrePagesApercu(), 2);
  ASSERT_EQ(b.Traces.size(), 1u);
  // "V" and "C" both see page 2: the blank page is removed before "C" starts, and its number is
  // used again.
  EXPECT_EQ(b.Traces[0].Page, 2);  // the page it was given, then removed
  EXPECT_EQ(a.Traces[0].Page, 1);
  EXPECT_EQ(c.Traces[0].Page, 2);
  // Called before the texts are read back, as in the other tests that look at the strings of a
  // page.
  rapport.ValiderGenerationPage();
  const auto page1 = Chaines(*rapport.GetPageApercu(1));
  const auto page2 = Chaines(*rapport.GetPageApercu(2));
  EXPECT_EQ(Occurrences(page1, "Page 1"), 1);
  EXPECT_EQ(Occurrences(page1, "A0"), 1);
  EXPECT_EQ(Occurrences(page2, "Page 2"), 1);
  EXPECT_EQ(Occurrences(page2, "C0"), 1);
  // The document's list of pages must follow the removal too. Three pages were opened, and two
  // remain in it.
  EXPECT_EQ(cible.ListeDocuments().DocumentUnique().Pages().Count(), 2);
  rapport.LibererPages();
}

TEST(RapportEssai, ImprimablePaysageDansUnRapportPortrait) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  auto& portrait = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}}, "P");
  auto& paysage = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}}, "L");
  // Only the second printable asks for landscape. The report's own options stay in portrait, which
  // the end of the test checks.
  paysage.Orientation = std::make_unique<TypeOrientationImp>(poLandscape);
  // One source without forced page break: the second printable would share
  // the page if it kept the orientation.
  auto source = std::make_unique<TSourceImprimable>();
  source->SetSautPageForcer(false);
  rapport.AjouterSourceImprimable(std::move(source));
  rapport.GenererPages();
  ASSERT_EQ(rapport.NombrePagesApercu(), 2);
  EXPECT_EQ(portrait.Traces[0].TaillePage, (TTailleImp{260, 400 - 40 - kPied}));
  // A single trace shows that the element was not first offered a block on the portrait page and
  // then printed again on the landscape one.
  ASSERT_EQ(paysage.Traces.size(), 1u);
  EXPECT_EQ(paysage.Traces[0].Page, 2);
  EXPECT_TRUE(paysage.Traces[0].DebutPage);
  // The layout computed again for the landscape sheet.
  EXPECT_EQ(paysage.Traces[0].TaillePage, (TTailleImp{360, 300 - 40 - kPied}));
  EXPECT_EQ(paysage.Traces[0].Rect, Rect(20, 20, 100, 50));
  // The picture takes its bounds from the target when it is created, so 400 x 300 proves that the
  // target was turned before the page was opened, not after.
  EXPECT_EQ(rapport.GetPageApercu(2)->boundingRect(), QRect(0, 0, 400, 300));
  EXPECT_NE(std::find(cible.Orientations.begin(), cible.Orientations.end(), poLandscape), cible.Orientations.end());
  const TypeEnsemblePages& pages = cible.ListeDocuments().DocumentUnique().Pages();
  // Each page keeps its own orientation in the document, since a single setting could not describe
  // a report that mixes both.
  ASSERT_EQ(pages.Count(), 2);
  EXPECT_EQ(pages[0].FOrientation, poPortrait);
  EXPECT_EQ(pages[1].FOrientation, poLandscape);
  // The report's orientation comes back after the generation.
  EXPECT_EQ(rapport.Options().FOrientation, poPortrait);
  rapport.LibererPages();
}

// --- refusals and sources

TEST(RapportEssai, BlocDemandeAlorsQuUnEstDistribue) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  auto& imprimable = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}});
  // The hook runs inside Imprimer, while the engine's block is still in use. Asking for another at
  // that moment must throw, because two blocks would share the same position on the page.
  imprimable.AvantDessin = [](TImprimableBlocs& i, TBlocImpression&) {
    i.Rapport()->GetBloc(nullptr, {10, 10}, false);
  };
  try {
    rapport.GenererPages();
    FAIL() << "un second bloc a été donné";
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), "Bloc verrouillé demandé pour impression");
  }
  // A generation that fails keeps no page, not even the one that was open when the exception was
  // thrown.
  EXPECT_EQ(rapport.NombrePagesApercu(), 0);
  // The current converter is set for the length of a generation. It must be withdrawn when an
  // exception ends it too, or later unit conversions would use the settings of a report that has
  // stopped.
  EXPECT_FALSE(ConvertisseurCourantDefini());
}

TEST(RapportEssai, RienADessinerNeGardeAucunePage) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  TElementBloc vide;
  vide.Dessine = false;
  // Two printables, one of them with two elements, so that the refusal depends on the whole report
  // and not on the first element or printable that draws nothing.
  rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{vide, vide});
  rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{vide});
  try {
    rapport.GenererPages();
    FAIL() << "pas d'exception";
  } catch (const EExceptionImpressionAucuneDonnee& e) {
    EXPECT_EQ(e.Message(), "Aucune donnée à imprimer !");
  }
  EXPECT_EQ(rapport.NombrePagesApercu(), 0);
  // Pages are numbered from 1. Asking for a page that does not exist gives a null pointer, not an
  // exception.
  EXPECT_EQ(rapport.GetPageApercu(1), nullptr);
  EXPECT_FALSE(ConvertisseurCourantDefini());
}

TEST(RapportEssai, AbortSourceSauteUneSource) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  auto& imprimable = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}, TElementBloc{}});
  // Plain pointers kept for comparison. The report owns the sources once they are added, so these
  // are valid as long as the report keeps them.
  std::vector<TSourceImprimable*> sources;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_unique<TSourceImprimable>();
    sources.push_back(s.get());
    rapport.AjouterSourceImprimable(std::move(s));
  }
  std::vector<TSourceImprimable*> vues;
  imprimable.AvantDessin = [&](TImprimableBlocs& i, TBlocImpression&) {
    vues.push_back(i.SourceImprimable());
    // Thrown on the first element of the second source. The exception ends that source alone: its
    // second element is not tried, and the third source runs in full.
    if (i.SourceImprimable() == sources[1]) throw EAbortImpressionSource();
  };
  rapport.GenererPages();
  // Two elements of the first and last sources, one of the second before it
  // stopped; each source on its own page.
  EXPECT_EQ(vues, (std::vector<TSourceImprimable*>{sources[0], sources[0], sources[1], sources[2], sources[2]}));
  // Two traces for the first source and two for the last. The second source threw before its trace
  // was recorded, yet it took page 2, so the last trace is on page 3.
  ASSERT_EQ(imprimable.Traces.size(), 4u);
  EXPECT_EQ(imprimable.Traces[0].Page, 1);
  EXPECT_EQ(imprimable.Traces[3].Page, 3);
  EXPECT_EQ(imprimable.SourceImprimable(), nullptr);  // Terminer forgot it
  rapport.LibererPages();
}

// A progress window that the user interrupts after `Limite` steps.
class TProgressionEssai : public TProgressionSilencieuse {
 public:
  // Records the maximum before passing it on, so a test can check which values the report sent.
  void SetValeurMax(uint32_t maximum) override {
    Maximums.push_back(static_cast<int32_t>(maximum));
    TProgressionSilencieuse::SetValeurMax(maximum);
  }
  // Counts the steps itself in Pas, which is never reset here. A second generation goes on from
  // the count of the first.
  void Avancer(uint32_t pas) override { Pas += static_cast<int32_t>(pas); }
  bool EstInterrompu() override { return Pas >= Limite; }
  std::vector<int32_t> Maximums;
  int32_t Pas = 0, Limite = 2;
};

TEST(RapportEssai, InterruptionParLaProgression) {
  TRapportEssai rapport;
  OptionsSansMobilier(rapport, 20);
  TCibleEssai cible(rapport, 300, 400);
  rapport.SetCibleRapport(&cible);
  // The test holds its own reference, so that it can read the counters and change the limit after
  // the report has used the window.
  Intf<TProgressionEssai> progression(Nouveau<TProgressionEssai>());
  rapport.SetProgression(Intf<IProgression>(progression.get()));
  auto& imprimable = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>(5, TElementBloc{}));
  // One step per element: Pas reaches the limit of 2 on the second element, and the three others
  // are not printed.
  imprimable.AvantDessin = [](TImprimableBlocs& i, TBlocImpression&) { i.Rapport()->Progresser(1); };
  try {
    rapport.GenererPages();
    FAIL() << "pas d'interruption";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), "Interruption impression utilisateur");
  }
  EXPECT_EQ(progression->Pas, 2);
  EXPECT_EQ(progression->Maximums, (std::vector<int32_t>{0}));  // reset by Debuter
  EXPECT_EQ(rapport.NombrePagesApercu(), 0);
  // A generation after the interruption starts afresh.
  progression->Limite = 100;
  // Pas is still 2 from the first run. Five more steps bring it to 7, below the new limit of 100,
  // so this run reaches its end. The five blocks take three rows and fit on one page.
  rapport.GenererPages();
  EXPECT_EQ(rapport.NombrePagesApercu(), 1);
  rapport.LibererPages();
}

// --- header and footer

struct TCasEntete {
  // Droite has three meanings: a text to find, an empty string when just the left part is
  // expected, and null when the page must have no header at all.
  const char* Nom;
  bool Date, NumPage, Base;
  const char* NomBase;
  bool Etab;
  const char* Gauche;
  const char* Droite;  // expected right-hand text; null: no header
};

TEST(RapportEssai, TextesEnteteEtPied) {
  // The right-hand text joins the enabled parts with " - ". An empty base name is left out
  // together with its separator, and when both sides come out empty no header is drawn, even with
  // the options turned on.
  const std::vector<TCasEntete> cas = {
      {"tout", true, true, true, "Base A", true, "Lycée Essai", "14/03/2026 09:05 - Page 1 - Base A"},
      {"sans date", false, true, true, "Base A", true, "Lycée Essai", "Page 1 - Base A"},
      {"base vide sautée", true, true, true, "", true, "Lycée Essai", "14/03/2026 09:05 - Page 1"},
      {"base seule", false, false, true, "Base A", false, "Lycée Essai", "Base A"},
      {"gauche seule", false, false, false, "", true, "Lycée Essai", ""},
      {"aucun en-tête", false, false, true, "", true, "", nullptr},
  };
  for (const TCasEntete& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRapportEssai rapport;
    TOptionsRapport& o = rapport.Options();
    o.FOrientation = poPortrait;
    o.FAvecDate = c.Date;
    o.FAvecPage = c.NumPage;
    o.FAvecBase = c.Base;
    o.FNomBase = c.NomBase;
    o.FAvecEtablissement = c.Etab;
    o.FEnteteGauche = c.Gauche;
    // The empty string in the middle is a footer line too. It draws no text but must still take up
    // a row.
    o.FPied = {"Pied un", "", "Pied trois"};
    TCibleEssai cible(rapport, 500, 400);
    rapport.SetCibleRapport(&cible);
    rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{TElementBloc{}});
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    const std::vector<TTexteLuImp> textes = LireTextesPage(*rapport.GetPageApercu(1));
    std::vector<std::string> chaines;
    for (const auto& t : textes) chaines.push_back(t.Texte);
    if (c.Droite) {
      if (*c.Droite) EXPECT_EQ(Occurrences(chaines, c.Droite), 1);
      // The left text needs both its option and a value: in the case "base seule" the name is
      // given but the option is off, so it must not appear.
      EXPECT_EQ(Occurrences(chaines, "Lycée Essai"), c.Etab && *c.Gauche ? 1 : 0);
    } else {
      // Only the block's text and the footer lines.
      EXPECT_EQ(chaines, (std::vector<std::string>{"B0", "Pied un", "Pied trois"}));
    }
    // The footer lines in order, top to bottom, the empty one keeping its row.
    auto un = std::find_if(textes.begin(), textes.end(), [](const TTexteLuImp& t) { return t.Texte == "Pied un"; });
    auto trois =
        std::find_if(textes.begin(), textes.end(), [](const TTexteLuImp& t) { return t.Texte == "Pied trois"; });
    // Both iterators are dereferenced below, so a missing text must end the test here.
    ASSERT_NE(un, textes.end());
    ASSERT_NE(trois, textes.end());
    // "Pied trois" is two rows under "Pied un", 22 pixels. If the empty line were dropped the
    // distance would be 11.
    EXPECT_EQ(trois->Y - un->Y, 2 * 11);  // rows of the footer font's 8 points
    EXPECT_LT(trois->Y, 400 - 38 + 1);    // above the bottom margin
    rapport.LibererPages();
  }
}

// The header's page number: within the single document, or within the most
// recent named document when the target makes one document per resource.
TEST(RapportEssai, NumeroDePageDeLEntete) {
  for (bool parRessource : {false, true}) {
    SCOPED_TRACE(parRessource);
    TRapportEssai rapport;
    OptionsSansMobilier(rapport, 20);
    rapport.Options().FAvecPage = true;
    TCibleEssai cible(rapport, 300, 400);
    // Set before the generation, since the header takes its number from the way the pages are
    // divided into documents.
    cible.Options().FUnDocumentParRessource = parRessource;
    rapport.SetCibleRapport(&cible);
    // 40 lines of 14 pixels: two pages of "A", then one of "B".
    rapport.Creer<TImprimableTexte>("A", 40, 14).Document = "A";
    rapport.Creer<TImprimableTexte>("B", 3, 14).Document = "B";
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    ASSERT_EQ(rapport.NombrePagesApercu(), 3);
    // The three pages are the same in both cases. Only the number changes: "B" goes on to 3 in a
    // single document and starts again at 1 when it has its own.
    const std::vector<std::string> attendus =
        parRessource ? std::vector<std::string>{"Page 1", "Page 2", "Page 1"}
                     : std::vector<std::string>{"Page 1", "Page 2", "Page 3"};
    for (int32_t n = 1; n <= 3; ++n) {
      std::vector<std::string> numeros;
      for (const std::string& t : Chaines(*rapport.GetPageApercu(n)))
        if (t.starts_with("Page")) numeros.push_back(t);
      EXPECT_EQ(numeros, std::vector<std::string>{attendus[static_cast<size_t>(n - 1)]}) << "page " << n;
    }
    rapport.LibererPages();
  }
}

// --- copies per sheet

TEST(RapportEssai, RepartirBlocsSurToutLeTableau) {
  // One line covers the requested numbers from De to A that share a grid, given in portrait. The
  // range reaches below 1 and above 64, where the grid falls back to a single cell.
  struct TLigne {
    int32_t De, A, Colonnes, Lignes;
  };
  const std::vector<TLigne> table = {
      {-3, 1, 1, 1},  {2, 2, 1, 2},   {3, 3, 1, 3},   {4, 4, 2, 2},   {5, 6, 2, 3},   {7, 8, 2, 4},
      {9, 9, 3, 3},   {10, 10, 2, 5}, {11, 12, 3, 4}, {13, 15, 3, 5}, {16, 16, 4, 4}, {17, 18, 3, 6},
      {19, 20, 4, 5}, {21, 25, 5, 5}, {26, 36, 6, 6}, {37, 49, 7, 7}, {50, 64, 8, 8}, {65, 200, 1, 1},
  };
  TRepartiteurBloc r;
  const std::set<int32_t> exacts = r.NbExactsPourRepartirBlocs();
  for (const TLigne& l : table)
    for (int32_t n = l.De; n <= l.A; ++n) {
      SCOPED_TRACE(n);
      // The grid may have more cells than requested: 5 copies give 2 x 3 and 7 give 2 x 4. In
      // landscape the columns and rows change places, so 5 copies give 3 x 2.
      EXPECT_EQ(r.RepartirBlocs(n, poPortrait), (TTailleImp{l.Colonnes, l.Lignes}));
      EXPECT_EQ(r.RepartirBlocs(n, poLandscape), (TTailleImp{l.Lignes, l.Colonnes}));
      // A number is exact when its grid has no spare cell: 6 fills 2 x 3, while 5 would leave one
      // over.
      if (n >= 1 && n <= 64) EXPECT_EQ(exacts.contains(n), l.Colonnes * l.Lignes == n);
    }
  EXPECT_EQ(exacts, (std::set<int32_t>{1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}));
}

// The date and base name are left out so that the right-hand header is just "Page 1". The short
// texts on the left and in the footer can then be counted once per copy.
void PreparerCopies(TRapport& rapport, int32_t copies) {
  TOptionsRapport& o = rapport.Options();
  o.FOrientation = poPortrait;
  o.FNbRepetitionsPourMassicotage = copies;
  o.FAvecDate = false;
  o.FNomBase = "";
  o.FEnteteGauche = "Copie";
  o.FPied = {"Pied"};
}

TEST(RapportEssai, QuatreCopiesParFeuille) {
  TRapportEssai rapport;
  PreparerCopies(rapport, 4);
  TCibleEssai cible(rapport, 400, 560);
  rapport.SetCibleRapport(&cible);
  TElementBloc e;
  // Two blocks and their gutter need 120 + 10 + 120 = 250 pixels, more than the 200 of a quarter
  // sheet. They go one under the other in each copy.
  e.Taille = {120, 60};
  rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{e, e});
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NombrePagesApercu(), 1);
  const QPicture& page = *rapport.GetPageApercu(1);
  const std::vector<TTexteLuImp> textes = LireTextesPage(page);
  std::vector<std::string> chaines;
  for (const auto& t : textes) chaines.push_back(t.Texte);
  for (const char* t : {"B0", "B1", "Copie", "Page 1", "Pied"}) EXPECT_EQ(Occurrences(chaines, t), 4) << t;
  // The copies at the top left of the four quarters of the sheet.
  std::vector<std::pair<int, int>> coins;
  // Integer division by the size of a quarter, 200 x 280, turns a position into a column and a
  // row. A copy at x = 210, y = 15 gives (1, 0).
  for (const auto& t : textes)
    if (t.Texte == "Copie") coins.emplace_back(t.X / 200, t.Y / 280);
  // Sorting makes the comparison independent of the order in which the copies are drawn.
  std::sort(coins.begin(), coins.end());
  EXPECT_EQ(coins, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(ImageDe(page, {400, 560}), "impression_quatre_par_feuille"));
  rapport.LibererPages();
}

TEST(RapportEssai, CinqCopiesRemplissentLaGrilleDeSix) {
  TRapportEssai rapport;
  PreparerCopies(rapport, 5);
  TCibleEssai cible(rapport, 400, 560);
  rapport.SetCibleRapport(&cible);
  TElementBloc e;
  // Small enough for a cell of the 2 x 3 grid, which is at most 200 pixels wide and 186 high.
  e.Taille = {60, 30};
  rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{e});
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NombrePagesApercu(), 1);
  // Five copies were requested but the grid has six cells. The spare one is filled as well, so the
  // text is found six times on a single page.
  EXPECT_EQ(Occurrences(Chaines(*rapport.GetPageApercu(1)), "B0"), 6);
  rapport.LibererPages();
}

// --- page numbers within documents

struct TCasNumeros {
  const char* Nom;
  // Says whether a document of one page gets its "Page 1/1". Longer documents are numbered in both
  // cases.
  bool AvecPageDeDocumentUnique;
  // The number texts of pages 1 to 4.
  std::vector<std::vector<std::string>> Attendus;
};

TEST(RapportEssai, NumerosDePageParDocument) {
  const std::vector<TCasNumeros> cas = {
      {"document d'une page sans numéro", false, {{"Page 1/3"}, {"Page 2/3"}, {"Page 3/3"}, {}}},
      {"document d'une page numéroté", true, {{"Page 1/3"}, {"Page 2/3"}, {"Page 3/3"}, {"Page 1/1"}}},
  };
  for (const TCasNumeros& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRapportEssai rapport;
    OptionsSansMobilier(rapport, 20);
    // Set before the generation. The reserved places are collected while the blocks are printed,
    // and this choice decides whether the one on page 4 receives a text.
    rapport.ReservationRectsNumeroPage().SetAvecPageDeDocumentUnique(c.AvecPageDeDocumentUnique);
    TCibleEssai cible(rapport, 300, 400);
    rapport.SetCibleRapport(&cible);
    // 60 lines of 14 pixels: 3 pages of "Alpha", then one of "Beta".
    auto& alpha = rapport.Creer<TImprimableTexte>("Alpha", 60, 14);
    alpha.Document = "Alpha";
    alpha.NumeroterPages = true;
    TElementBloc e;
    // "Beta" reserves its whole block on page 4. The place is there in both cases, so a missing
    // number comes from the option and not from a missing reservation.
    e.ReserverNumero = true;
    auto& beta = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{e});
    beta.Document = "Beta";
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    ASSERT_EQ(rapport.NombrePagesApercu(), 4);
    ASSERT_EQ(cible.ListeDocuments().Count(), 2);
    EXPECT_EQ(cible.ListeDocuments().GetValeur(0)->Nom(), "Alpha");
    EXPECT_EQ(cible.ListeDocuments().GetValeur(0)->Pages().Count(), 3);
    for (int32_t n = 1; n <= 4; ++n) {
      std::vector<std::string> numeros;
      for (const std::string& t : Chaines(*rapport.GetPageApercu(n)))
        if (t.starts_with("Page")) numeros.push_back(t);
      // The total is the document's, not the report's: "Page 1/3" although there are four pages.
      // An empty list means that page 4 must have no number at all.
      EXPECT_EQ(numeros, c.Attendus[static_cast<size_t>(n - 1)]) << "page " << n;
    }
    EXPECT_EQ(rapport.ReservationRectsNumeroPage().Count(), 0);  // cleared once written
    rapport.LibererPages();
    // Releasing the pages empties the target's documents too, since they describe pages that are
    // gone.
    EXPECT_EQ(cible.ListeDocuments().Count(), 0);
  }
}

// --- options tree

TEST(RapportEssai, OptionsDuRapportEtDesImprimables) {
  TRapportEssai rapport;
  rapport.Options().FNbRepetitionsPourMassicotage = 1;
  rapport.Options().FAvecBase = true;
  // The lists can be empty because nothing is generated here. Only the options are written and
  // read.
  auto& a = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{});
  auto& b = rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>{});
  // A different option is changed on each printable, so that swapped sub-trees would be noticed
  // when they are read back.
  a.Options().FGestionRenvois = impRenvoisApresPage;
  b.Options().FEstRenvoisParBloc = true;
  TProprietes arbre;
  ASSERT_TRUE(rapport.EcrireOptions(arbre));
  EXPECT_TRUE(arbre.ProprieteExiste("OptionsRapport"));
  // The names count the printables from 1 in the order in which they were created. That order is
  // the sole link between a saved sub-tree and its printable.
  EXPECT_TRUE(arbre.ProprieteExiste("Imprimable1.OptionsImprimable"));
  EXPECT_TRUE(arbre.ProprieteExiste("Imprimable2.OptionsImprimable"));

  TRapportEssai relu;
  // The printables must exist before LireOptions, in the same order as in the report that was
  // saved. Reading fills their options and does not create them.
  auto& ra = relu.Creer<TImprimableBlocs>(std::vector<TElementBloc>{});
  auto& rb = relu.Creer<TImprimableBlocs>(std::vector<TElementBloc>{});
  ASSERT_TRUE(relu.LireOptions(arbre));
  EXPECT_TRUE(relu.Options().FAvecBase);
  EXPECT_EQ(ra.Options().FGestionRenvois, impRenvoisApresPage);
  EXPECT_TRUE(rb.Options().FEstRenvoisParBloc);

  // A third printable without its sub-tree: the tree's missing-property error.
  relu.Creer<TImprimableBlocs>(std::vector<TElementBloc>{});
  // Reading now looks for a third sub-tree, which the saved report did not have. The call throws
  // instead of leaving the new printable on its default values.
  EXPECT_THROW(relu.LireOptions(arbre), Exception);
}

// --- a whole report, page by page

// Header (date, page, base, establishment), two footer lines, a text over two
// pages of its document with their numbers, then a grid of blocks sharing
// the second page. References written again by
//   scripts/references-images 'RapportEssai.RapportPageParPage'
TEST(RapportEssai, RapportPageParPage) {
  TRapportEssai rapport;
  TOptionsRapport& o = rapport.Options();
  o.FOrientation = poPortrait;
  o.FAvecBase = true;
  o.FNomBase = "Base essai";
  o.FEnteteGauche = "Université Essai";
  o.FPied = {"Première ligne du pied", "Seconde ligne du pied"};
  TCibleEssai cible(rapport, 400, 560);
  rapport.SetCibleRapport(&cible);
  auto source = std::make_unique<TSourceImprimable>();
  // Without this the second printable would start a page of its own, and the report would have
  // three pages instead of two.
  source->SetSautPageForcer(false);
  rapport.AjouterSourceImprimable(std::move(source));
  auto& texte = rapport.Creer<TImprimableTexte>("Ligne", 40, 14);
  texte.Document = "Texte";
  texte.NumeroterPages = true;
  TElementBloc e;
  e.Taille = {90, 40};
  // No document name is given, so these blocks open no document. The total on page 2 stays that of
  // "Texte": "Page 2/2".
  rapport.Creer<TImprimableBlocs>(std::vector<TElementBloc>(5, e));
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NombrePagesApercu(), 2);
  for (int32_t n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const auto chaines = Chaines(*rapport.GetPageApercu(n));
    // The header and the reserved number are separate strings. As whole strings are compared,
    // "Page 1/2" cannot be mistaken for the "Page 1" inside the header.
    EXPECT_EQ(Occurrences(chaines, "14/03/2026 09:05 - Page " + std::to_string(n) + " - Base essai"), 1);
    EXPECT_EQ(Occurrences(chaines, "Page " + std::to_string(n) + "/2"), 1);
    EXPECT_EQ(Occurrences(chaines, "Seconde ligne du pied"), 1);
    // The strings are checked first, so a wrong text is reported by name. The image then covers
    // what strings cannot show: positions, frames and fonts.
    EXPECT_TRUE(kc::essai::ui::ResembleReference(ImageDe(*rapport.GetPageApercu(n), {400, 560}),
                                                 "impression_rapport_page" + std::to_string(n)));
  }
  // B4 is the last of the five blocks. Finding it on page 2 shows that the whole grid fitted under
  // the end of the text.
  EXPECT_EQ(Occurrences(Chaines(*rapport.GetPageApercu(2)), "B4"), 1);
  rapport.LibererPages();
}

}  // namespace essai_output_impression_rapport
