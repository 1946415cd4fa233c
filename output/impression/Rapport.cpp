/*
 * Builds the pages of a report by running printables through rectangular blocks placed left to
 * right, then row by row. GenererPages sets the unit converter from the target, then
 * GenererLesPages passes the sources to ImprimerSource, which asks a printable for a block size,
 * reserves it with GetBloc, lets it draw and gives it back with ReleaseBloc. The page origin, page
 * size and free position are shared by these steps, and a single block object is reused, so one
 * block is held at a time. A page is created, laid out, started and ended in that order;
 * TerminerPage draws header and footer.
 */
#include "output/impression/Rapport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>
#include <QRect>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/object/Progression.h"
#include "core/settings/Proprietes.h"
#include "core/text/FormatDateTime.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/DessinImp.h"
#include "output/impression/ExceptionsImpression.h"

namespace kc {

namespace moteur_rapport {

// Built from a size rather than two corners, because QRect counts its right and bottom edges as
// inclusive while the blocks here set Right to Left plus the width.
QRect VersQRect(const TRectImp& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Blue of the header's debug outline.
constexpr TColor kCouleurDebugEntete = 0xFF0000;

// The sub-tree at the path; raises the tree's exception when it is missing.
TProprietes& SousArbreExistant(TProprietes& proprietes, const std::string& chemin) {
  TProprietes* p = proprietes.GetAvecException(chemin).EnProprietes();
  // A null sub-tree becomes an exception that carries the path, so that a reference can be
  // returned.
  if (!p) throw EExceptionImpression(chemin);
  return *p;
}

}  // namespace moteur_rapport

// ---------------------------------------------------------------------------
// TBlocImpression

void TBlocImpression::Reset(QPainter* canevas, const TRectImp& rect) {
  // The same object serves one block after another, so the positions, cell height and columns of
  // the previous block must all be dropped here. Until SetHauteurCellule is called, one cell is as
  // high as the block.
  FCanvas = canevas;
  FRect = rect;
  FTaille = {rect.Width(), rect.Height()};
  InitPositions();
  FHauteurCellule = FTaille.cy;
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

// A value of -1 gives a single cell all the height left between the reference line and the
// reserve: with a height of 200, a reserve of 20 and a reference at 30, the cell is 150 high.
void TBlocImpression::SetHauteurCellule(int32_t valeur) {
  FHauteurCellule = valeur == -1 ? FTaille.cy - FReserve - FPosLigneRef : valeur;
}

// Counts whole cells only: 150 free pixels with cells of 40 give 3 lines. The test on the cell
// height also prevents a division by zero.
int32_t TBlocImpression::NbLignesLibres() const {
  if (FHauteurCellule <= 0) return 0;
  return (FTaille.cy - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::AvancerLigneRef(int32_t deltaLignes, bool numeroSuit) {
  FPosLigneRef += deltaLignes * FHauteurCellule;
  if (numeroSuit) FNumLigneRef += deltaLignes;
}

// The product is cut to whole pixels, half a line of 15 being 7, and the line number does not
// follow, so the lines placed afterwards are all shifted.
void TBlocImpression::AvancerLigneRef(double deltaLignes) {
  FPosLigneRef += static_cast<int32_t>(FHauteurCellule * deltaLignes);
}

TRectImp TBlocImpression::GetCellulesParNombre(int32_t numLigne, int32_t numCol, int32_t nbCols,
                                               int32_t nbLignes) const {
  TRectImp r;
  r.Top = FRect.Top + FPosLigneRef + (numLigne - FNumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + nbLignes * FHauteurCellule;
  r.Left = FRect.Left;
  r.Right = FRect.Right;
  if (FColonnes && nbCols != 0) {
    r.Left = FRect.Left + FColonnes->PositionColonne(numCol);
    if (nbCols != -1) r.Right = FRect.Left + FColonnes->PositionColonne(numCol + nbCols);
  }
  return r;
}

// ---------------------------------------------------------------------------
// TRepartiteurBloc

TTailleImp TRepartiteurBloc::RepartirBlocs(int32_t nbBlocTotal, TypeOrientationImp orientation) const {
  // Portrait grids (columns, rows) by the largest count they serve.
  struct TGrille {
    int32_t Jusqua, Colonnes, Lignes;
  };
  // Rows must stay in ascending order of Jusqua, since the first one large enough wins: 5 blocks
  // take the 2 by 3 grid of 6 and leave one place free.
  static constexpr TGrille kGrilles[] = {
      {1, 1, 1},   {2, 1, 2},   {3, 1, 3},   {4, 2, 2},   {6, 2, 3},   {8, 2, 4},   {9, 3, 3},   {10, 2, 5},
      {12, 3, 4},  {15, 3, 5},  {16, 4, 4},  {18, 3, 6},  {20, 4, 5},  {25, 5, 5},  {36, 6, 6},  {49, 7, 7},
      {64, 8, 8},
  };
  TTailleImp t{1, 1};
  // A count outside 2 to 64 keeps the single-place grid, so 65 gives 1 by 1.
  if (nbBlocTotal >= 2 && nbBlocTotal <= 64)
    for (const TGrille& g : kGrilles)
      if (nbBlocTotal <= g.Jusqua) {
        t = {g.Colonnes, g.Lignes};
        break;
      }
  // The table is for portrait; in landscape 6 blocks become 3 columns by 2 rows.
  if (orientation == poLandscape) std::swap(t.cx, t.cy);
  return t;
}

// These counts leave no place of their grid empty. They repeat the Jusqua column of the table in
// RepartirBlocs, so both must change together.
std::set<int32_t> TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  return {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64};
}

// ---------------------------------------------------------------------------
// TImprimable

TImprimable::TImprimable(TRapport& rapport) : FRapport(&rapport), FOptions(std::make_unique<TOptionsImprimable>()) {
  auto& liste = rapport.FImprimables;
  // The order of construction fixes the print order, the index used by GetImprimable and the
  // number in the name of the saved options.
  if (std::find(liste.begin(), liste.end(), this) == liste.end()) liste.push_back(this);
}

// The link is null when the report was destroyed first or has detached this printable; there is
// then no list to leave. Otherwise the report must keep no pointer to it, neither in the list nor
// as current printable.
TImprimable::~TImprimable() {
  if (!FRapport) return;
  auto& liste = FRapport->FImprimables;
  liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
  if (FRapport->FImprimableCourant == this) FRapport->FImprimableCourant = nullptr;
}

// With a minimum of 0, the controleHauteur test in ImprimerSource finds no ordinary block too
// short.
int32_t TImprimable::HauteurMinimale(TBlocImpression&) { return 0; }

void TImprimable::ImprimerRenvois(TBlocImpression&, bool) {}

// Asks for one block of the full page, kept at that size whatever is drawn in it. The report must
// still be attached.
void TImprimable::PreparerBloc(bool, bool, TTailleImp& tailleBloc, TypeOptionsBloc& optionsBloc) {
  optionsBloc = tailleFixe;
  tailleBloc = FRapport->DecoupageRegulierDeLaPage(1, 1, &FOptions->FGouttieresBlocs);
}

void TImprimable::Debuter() {
  if (FRapport) FRapport->InitProgression(0);
  Vider();
}

void TImprimable::Terminer() { FSourceImprimable = nullptr; }

// Notes set for the sub-block or after the page are due as soon as some are pending; the other
// modes wait for the end of the content, and impRenvoisAucun never makes them due.
bool TImprimable::RenvoisAImprimerMaintenant() {
  if (!RenvoisEnAttente() || FOptions->FRenvoisSontDelegues) return false;
  if (FOptions->FGestionRenvois == impRenvoisSousBloc || FOptions->FGestionRenvois == impRenvoisApresPage) return true;
  return EstTermine() && FOptions->FGestionRenvois != impRenvoisAucun;
}

// This is the loop condition of ImprimerSource: pending notes keep the loop going after the last
// element unless they are delegated.
bool TImprimable::ResteAImprimer() { return !EstTermine() || (RenvoisEnAttente() && !FOptions->FRenvoisSontDelegues); }

void TImprimable::ImprimerEnTetePage(TBlocImpression&, TPointImp&, TTailleImp&) {}

// A missing entry, or one that is not a sub-tree, leaves the current options as they are.
void TImprimable::LireOptions(TProprietes& proprietes) {
  TypeValeurProp v;
  if (proprietes.ChercherValeur("OptionsImprimable", v) && v.TypeProp == tvProprietes && v.VProprietes)
    FOptions->LireProps(*v.VProprietes);
}

void TImprimable::EcrireOptions(TProprietes& proprietes) {
  auto sousArbre = std::make_unique<TProprietes>();
  FOptions->EcrireProps(*sousArbre);
  proprietes.AjouterSousArbre("OptionsImprimable", std::move(sousArbre));
}

bool TImprimable::NouveauDocument(int32_t, std::string& nomDocument) {
  nomDocument.clear();
  return false;
}

std::string TImprimable::CleTriDocument(int32_t) { return {}; }

// Returns the orientation saved at the start of the generation, not the current option, which
// CreerPage overwrites. A printable without its own choice thus goes back to the report's
// orientation after one that changed it.
TypeOrientationImp TImprimable::GetOrientationCourante() {
  return FRapport ? FRapport->SauvegardeOrientation() : poPortrait;
}

// ---------------------------------------------------------------------------
// TCibleRapport

TCibleRapport::TCibleRapport(TRapport& rapport) : FRapport(&rapport) {}

TCibleRapport::~TCibleRapport() = default;

// The options are created on first request and then kept, so that changes made through the
// returned reference last.
TOptionsCible& TCibleRapport::Options() {
  if (!FOptions) FOptions = CreerOptions();
  return *FOptions;
}

void TCibleRapport::TailleFeuille(TTailleImp&) {}
void TCibleRapport::Liberer() {}
void TCibleRapport::TaillePageImprimable(TTailleImp& taille) { taille = {0, 0}; }

// The page is filed under the document name given by the current printable, so this must run
// before the next printable becomes current. Without a printable the name stays empty.
void TCibleRapport::AjouterPageDocument(int32_t numeroPage) {
  std::string nom;
  if (TImprimable* imprimable = FRapport->ImprimableCourant()) imprimable->NouveauDocument(numeroPage, nom);
  FListeDocuments.AjouterPage(nom, numeroPage, FRapport->Options().FOrientation);
}

void TCibleRapport::LireOptions(TProprietes& proprietes) { Options().LireProps(proprietes); }
void TCibleRapport::EcrireOptions(TProprietes& proprietes) { Options().EcrireProps(proprietes); }

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran);
}

void TCibleRapport::CreerMetafileEtCanvas(std::unique_ptr<QPicture>&, std::unique_ptr<QPainter>&) {}
void TCibleRapport::LireConfigurationCible(bool& cibleModifiee) { cibleModifiee = false; }
void TCibleRapport::ConfigurerCible() {}
void TCibleRapport::OrienterCible(TypeOrientationImp) {}
// The report's own LancerApercu calls this method, which by default calls back the report to
// generate the pages.
void TCibleRapport::LancerApercu() { FRapport->GenererPages(); }
void TCibleRapport::LibererApercu() { FRapport->LibererPages(); }
bool TCibleRapport::EstNoirEtBlanc() { return false; }
bool TCibleRapport::EstAdaptePourNoirEtBlanc() { return false; }

// ---------------------------------------------------------------------------
// TRapport

TRapport::TRapport()
    : FBloc(std::make_unique<TBlocImpression>()),
      FReservationRectsNumeroPage(std::make_unique<TReservationRectsNumeroPage>()),
      FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FOptions(std::make_unique<TOptionsRapport>()),
      FSauvegardeOrientation(FOptions->FOrientation) {}

TRapport::~TRapport() {
  // Canvases end before their pictures.
  FCanvasTampon.reset();
  FListeCanevasPages.clear();
  FMetafileTampon.reset();
  FListePages.clear();
  // Each owned printable removes itself from FImprimables as it is destroyed, so the loop below
  // meets only those that outlive the report.
  FImprimablesPossedes.clear();
  // Printables made outside the report forget it.
  for (TImprimable* imprimable : FImprimables) imprimable->FRapport = nullptr;
  FImprimables.clear();
  if (ConvertisseurCourantDefini()) DefinirConvertisseurCourant(nullptr);
}

TDateTime TRapport::Maintenant() const { return Now(); }

// An owned printable is destroyed, and its destructor takes it out of the print list. Any other
// one is only detached and stays with its owner.
void TRapport::SupprimerImprimable(TImprimable* imprimable) {
  auto it = std::find_if(FImprimablesPossedes.begin(), FImprimablesPossedes.end(),
                         [&](const std::unique_ptr<TImprimable>& p) { return p.get() == imprimable; });
  if (it != FImprimablesPossedes.end()) {
    FImprimablesPossedes.erase(it);
    return;
  }
  FImprimables.erase(std::remove(FImprimables.begin(), FImprimables.end(), imprimable), FImprimables.end());
  if (imprimable) imprimable->FRapport = nullptr;
}

int32_t TRapport::AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> source) {
  FSourcesImprimable.push_back(std::move(source));
  return static_cast<int32_t>(FSourcesImprimable.size()) - 1;
}

// The index starts at 0, unlike the page numbers of GetPageApercu, which start at 1.
TImprimable* TRapport::GetImprimable(int32_t n) const {
  if (n < 0 || n >= NombreImprimables()) return nullptr;
  return FImprimables[static_cast<size_t>(n)];
}

// While the buffer exists, drawing goes there instead of to the page. The result may be null, when
// the target supplied no canvas or the pages are already validated.
QPainter* TRapport::CanevasCourant() const {
  if (FCanvasTampon) return FCanvasTampon.get();
  return FListeCanevasPages.empty() ? nullptr : FListeCanevasPages.back().get();
}

void TRapport::InitProgression(int32_t maximum) {
  // Maximum and steps go through the same conversion, so that they stay on one scale.
  if (FProgression) FProgression->SetValeurMax(PasProgression(maximum));
}

// Interruption by the user is noticed here: the exception leaves the generation, and GenererPages
// drops the pages on its way out.
void TRapport::Progresser(int32_t variation) {
  if (!FProgression) return;
  if (FProgression->EstInterrompu())
    throw EExceptionImpressionInterruption(rs::Rapport_RS_InterruptionUtilisateur());
  FProgression->Avancer(PasProgression(variation));
}

void TRapport::TitreInfoProgression(const std::string& titre) {
  if (FProgression) FProgression->SetMessage(titre);
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}

// --- blocks

TBlocImpression* TRapport::GetBloc(const TGouttieres* gouttieres, const TTailleImp& tailleBloc, bool forceAGauche) {
  // The block object is unique, so a second reservation would overwrite the one in use.
  if (FBlocEstReserve) throw EExceptionImpression(rs::Rapport_RS_BlocVerrouille());
  // Kept so that ReleaseBloc can give the place back when the block stays blank.
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int32_t gH = gouttieres ? gouttieres->HorizontalEnPixels() : 0;
  const int32_t gV = gouttieres ? gouttieres->VerticalEnPixels() : 0;
  const int32_t droiteMax = FOriginePage.X + FTaillePage.cx;
  const int32_t basMax = FOriginePage.Y + FTaillePage.cy;
  TRectImp r;
  // Gutters go between blocks, not along the page edge: with the origin at 10, a gutter of 5 and
  // the free position at 110, the block starts at 115, but a first block starts at 10.
  r.Left = FPosBlocLibre.X + (FPosBlocLibre.X > FOriginePage.X ? gH : 0);
  r.Top = FPosBlocLibre.Y + (FPosBlocLibre.Y > FOriginePage.Y ? gV : 0);
  r.Right = r.Left + tailleBloc.cx;
  r.Bottom = r.Top + tailleBloc.cy;
  if (forceAGauche || r.Right > droiteMax || r.Bottom > basMax) {
    // A new row below the lowest block of this one.
    r.Left = FOriginePage.X;
    r.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.Y ? gV : 0);
    r.Right = r.Left + tailleBloc.cx;
    r.Bottom = r.Top + tailleBloc.cy;
    if (r.Right > droiteMax || r.Bottom > basMax) {
      // No place even in a new row. The free position has not moved, and -1 says that there is
      // nothing to restore.
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // The Y kept is the end of the previous row, without the gutter, and must be read before the
    // next line changes it. If that row ends at 200 with a gutter of 5, this block starts at 205,
    // and the next one in the row adds the same 5 and lines up with it.
    FPosBlocLibre = {r.Right, FPosLigneLibreY};
    FPosLigneLibreY = r.Bottom;
  } else {
    FPosBlocLibre.X = r.Right;
    // The row ends at its lowest block, so a shorter neighbour must not pull the limit up.
    FPosLigneLibreY = std::max(FPosLigneLibreY, r.Bottom);
  }
  QPainter* canevas = CanevasCourant();
  // Clipping left on by the previous block would cut off the drawing of this one.
  if (canevas) canevas->setClipping(false);
  FBloc->Reset(canevas, r);
  FBlocEstReserve = true;
  return FBloc.get();
}

// A blank block gives its place back, unless -1 shows that nothing was saved, while a printed one
// keeps it. The caller's pointer is cleared because the object behind it will be reused for the
// next block.
void TRapport::ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge) {
  FBlocEstReserve = false;
  if (estResteVierge) {
    if (FAnciennePosLigneLibreY != -1) {
      FPosBlocLibre = FAnciennePosBlocLibre;
      FPosLigneLibreY = FAnciennePosLigneLibreY;
    }
  } else {
    FAnciennePosLigneLibreY = -1;
  }
  bloc = nullptr;
}

// GetBloc reserved the full height asked for; moving the row end up to the first unused pixel lets
// the next row start right below what was drawn.
void TRapport::AppliquerBlocAdaptatif(const TBlocImpression& bloc) { FPosLigneLibreY = bloc.PremierPixelYLibre(); }

// Gutters are taken off before dividing: a width of 100 in 3 blocks with a gutter of 5 gives (100
// - 10) / 3 = 30. Counts below 1 are taken as 1, and the pixels left by the division stay unused.
TTailleImp TRapport::DecoupageRegulier(int32_t nbBlocsX, int32_t nbBlocsY, const TGouttieres* gouttieres,
                                       const TTailleImp& taille) {
  const int32_t gH = gouttieres ? gouttieres->HorizontalEnPixels() : 0;
  const int32_t gV = gouttieres ? gouttieres->VerticalEnPixels() : 0;
  nbBlocsX = std::max(1, nbBlocsX);
  nbBlocsY = std::max(1, nbBlocsY);
  return {(taille.cx - gH * (nbBlocsX - 1)) / nbBlocsX, (taille.cy - gV * (nbBlocsY - 1)) / nbBlocsY};
}

TTailleImp TRapport::DecoupageRegulierDeLaPage(int32_t nbBlocsX, int32_t nbBlocsY, const TGouttieres* gouttieres) const {
  return DecoupageRegulier(nbBlocsX, nbBlocsY, gouttieres, FTaillePage);
}

// --- pages

void TRapport::ReinitialiserPositions() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.Y;
  // The saved position belongs to the former page or layout; -1 keeps ReleaseBloc from going back
  // to it.
  FAnciennePosBlocLibre = {-1, -1};
  FAnciennePosLigneLibreY = -1;
}

void TRapport::CreerPage() {
  const TypeOrientationImp avant = FOptions->FOrientation;
  if (FImprimableCourant) {
    // The orientation is set before the canvas is created, so that the target can make a page of
    // the right shape.
    FOptions->FOrientation = FImprimableCourant->GetOrientationCourante();
    if (FCibleCourante) FCibleCourante->OrienterCible(FOptions->FOrientation);
  }
  std::unique_ptr<QPicture> page;
  std::unique_ptr<QPainter> canevas;
  if (FCibleCourante) FCibleCourante->CreerMetafileEtCanvas(page, canevas);
  // Picture and canvas are added even when null, so that both lists keep the same index for a
  // page.
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canevas));
  // The layout is redone only now, because it measures the footer font on the canvas of the page
  // just added.
  if (FOptions->FOrientation != avant) CalculerMiseEnPage();
}

// With premierePage the page is only created; the caller must then run CalculerMiseEnPage and
// DebuterPage, as the layout needs the new canvas.
void TRapport::NouvellePage(bool premierePage) {
  if (!FListePages.empty() && !premierePage) TerminerPage();
  CreerPage();
  if (!premierePage) DebuterPage();
}

void TRapport::NouvellePageSansTerminer() {
  CreerPage();
  DebuterPage();
}

void TRapport::RetirerDernierePage() {
  if (FListePages.empty()) return;
  // The next page will take the same number. If page 3 was ended and then removed, TerminerPage
  // would otherwise take the new page 3 for done and leave it without header and footer.
  if (FNumeroPageTerminee == NumeroDernierePage()) FNumeroPageTerminee = 0;
  FListeCanevasPages.back().reset();
  FListeCanevasPages.pop_back();
  FListePages.pop_back();
}

void TRapport::LibererTampon() {
  FCanvasTampon.reset();
  FMetafileTampon.reset();
}

void TRapport::CalculerMiseEnPage() {
  const int32_t hauteurEntete = FOptions->EnTetePagePresente() ? FOptions->FPoliceEntete.TailleSouhaiteeEnPixels() : 0;
  const int32_t hauteurZonePied = FOptions->FPolicePied.TailleSouhaiteeEnPixels();
  FOptions->FTaillesEnteteEtPied.SetUnite(impPixel);
  FOptions->FTaillesEnteteEtPied.SetHaut(hauteurEntete);
  FOptions->FTaillesEnteteEtPied.SetBas(hauteurZonePied);
  FHauteurEntete = hauteurEntete;

  TTailleImp feuille;
  if (FCibleCourante) FCibleCourante->TailleFeuille(feuille);
  const TConvertisseurUnitesImp& conv = ConvertisseurCourant();
  FTaillePapier = {static_cast<int32_t>(conv.PixelsEnMillimetresX(feuille.cx)),
                   static_cast<int32_t>(conv.PixelsEnMillimetresY(feuille.cy))};

  const TTailleImp grille = FRepartiteurBloc->RepartirBlocs(FOptions->FNbRepetitionsPourMassicotage, FOptions->FOrientation);
  // The sheet is shared between the copies, margins included: 4 copies make a 2 by 2 grid, so a
  // sheet of 2000 by 2800 gives copies of 1000 by 1400, and a margin of 80 becomes 40.
  const int32_t largeurCopie = feuille.cx / grille.cx;
  const int32_t hauteurCopie = feuille.cy / grille.cy;
  const TMarges& marges = FOptions->FMargesPage;
  const int32_t margeG = marges.GaucheEnPixels() / grille.cx, margeD = marges.DroiteEnPixels() / grille.cx;
  const int32_t margeH = marges.HautEnPixels() / grille.cy, margeB = marges.BasEnPixels() / grille.cy;
  TMarges nonImprimable;
  if (FCibleCourante) nonImprimable = FCibleCourante->Options().FMargesNonImprimable;
  const int32_t niG = nonImprimable.GaucheEnPixels(), niH = nonImprimable.HautEnPixels();
  int32_t limiteDroite = largeurCopie - std::max(margeD, nonImprimable.DroiteEnPixels());
  int32_t limiteBas = hauteurCopie - std::max(margeB, nonImprimable.BasEnPixels());
  // Positions are counted from the printable area, so its offset is taken off the margin: a margin
  // of 40 with 15 not printable puts the origin at 25. A copy 1000 wide with 40 on the right then
  // keeps 960 - (15 + 25) = 920.
  FOriginePage = {std::max(0, margeG - niG), std::max(0, margeH - niH)};
  limiteDroite -= niG + FOriginePage.X;
  limiteBas -= niH + FOriginePage.Y;
  FTaillePage.cx = std::min(FTaillePage.cx, limiteDroite);
  FTaillePage.cy = std::min(FTaillePage.cy, limiteBas);

  // Without the buffer, CanevasCourant returns the canvas of the page itself, on which the font is
  // measured.
  LibererTampon();
  int32_t hauteurCopyright = 0;
  if (QPainter* canevas = CanevasCourant()) {
    QFont police = canevas->font();
    police.setPixelSize(std::max(1, conv.PicasEnPixelsY(std::max(1, FOptions->FPolicePied.FTailleMin))));
    canevas->setFont(police);
    if (FOptions->FAvecCopyright) hauteurCopyright = QFontMetrics(police, canevas->device()).height();
  }
  const int32_t lignesPied =
      FOptions->FAvecPied ? hauteurZonePied * static_cast<int32_t>(FOptions->FPied.size()) : 0;
  FHauteurReelPiedPage =
      std::max(hauteurZonePied, lignesPied + hauteurCopyright + FOptions->FMargePiedPage.VerticalEnPixels());

  // From here on the origin and size describe the body alone; the header lies just above the
  // origin and the footer just below the body.
  FOriginePage.Y += hauteurEntete;
  FTaillePage.cy -= hauteurEntete + FHauteurReelPiedPage;
  // These copies let DebuterPage restore the full body on a new page, since the page header of a
  // printable and the drawing of the copies both change the working values.
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositions();
}

void TRapport::DebuterPage() {
  // With several copies the page is drawn once into a buffer, which TerminerPage then repeats over
  // the sheet.
  if (FOptions->FNbRepetitionsPourMassicotage > 1 && FCibleCourante) {
    LibererTampon();
    FCibleCourante->CreerMetafileEtCanvas(FMetafileTampon, FCanvasTampon);
  }
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositions();
  if (FImprimableCourant) {
    TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
    if (bloc) {
      // The printable receives the origin and size by reference and can reduce the body to make
      // room for its page header. The block is then released as blank and the positions restart
      // from the new origin.
      FImprimableCourant->ImprimerEnTetePage(*bloc, FOriginePage, FTaillePage);
      ReleaseBloc(bloc, true);
    }
    ReinitialiserPositions();
  }
}

std::string TRapport::TexteEnteteDroite() const {
  std::vector<std::string> parties;
  if (FOptions->FAvecDate) parties.push_back(FormatDateTime("dd/mm/yyyy hh:mm", Maintenant()));
  if (FOptions->FAvecPage && FCibleCourante) {
    TListeDocuments& documents = FCibleCourante->ListeDocuments();
    // TerminerPage files the page before it draws the header, so the count already includes the
    // current page and serves as its number.
    const int32_t numero = FCibleCourante->Options().FUnDocumentParRessource ? documents.NombrePagesDocumentCourant()
                                                                             : documents.DocumentUnique().Pages().Count();
    parties.push_back(std::string(rs::DocumentsRapport_RS_Page()) + " " + std::to_string(numero));
  }
  if (FOptions->FAvecBase) parties.push_back(FOptions->FNomBase);
  std::string texte;
  for (const std::string& p : parties) {
    // Empty parts are skipped, so that no separator is left hanging.
    if (p.empty()) continue;
    if (!texte.empty()) texte += " - ";
    texte += p;
  }
  return texte;
}

void TRapport::TerminerPage() {
  if (FCibleCourante) FCibleCourante->AjouterPageDocument(NumeroDernierePage());
  // A page is filed again but its furniture is drawn once.
  if (FNumeroPageTerminee == NumeroDernierePage()) return;
  // ImprimerSource calls this method again before each following printable, so the number is noted
  // to avoid drawing header and footer twice.
  FNumeroPageTerminee = NumeroDernierePage();
  QPainter* canevas = CanevasCourant();
  if (!canevas) return;
  const QFont sauvegarde = canevas->font();
  const TConvertisseurUnitesImp& conv = ConvertisseurCourant();

  if (FOptions->EnTetePagePresente()) {
    QFont police = canevas->font();
    if (!FOptions->FPoliceEntete.FNom.empty()) police.setFamily(QString::fromStdString(FOptions->FPoliceEntete.FNom));
    const int32_t hauteur = FOptions->FPoliceEntete.TailleSouhaiteeEnPixels();
    if (hauteur > 0) police.setPixelSize(hauteur);
    canevas->setFont(police);
    const std::string gauche = FOptions->FAvecEtablissement ? FOptions->FEnteteGauche : std::string();
    // The header band sits above the body, in the height that CalculerMiseEnPage took off the
    // page.
    const TRectImp zone{FOriginePage.X, FOriginePage.Y - FHauteurEntete, FOriginePage.X + FTaillePage.cx,
                        FOriginePage.Y};
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(*canevas, moteur_rapport::VersQRect(zone), impVHaut,
                                                  FOptions->FPoliceEntete.TailleMinEnPixels(), gauche,
                                                  TexteEnteteDroite());
    if (FOptions->FDebugTrace)
      TTraceDebug::TraceZone(*canevas, moteur_rapport::VersQRect(zone), "debug entete",
                             moteur_rapport::kCouleurDebugEntete);
  }

  const int32_t basPied = FOriginePage.Y + FTaillePage.cy + FHauteurReelPiedPage;
  // The canvas may still hold the header's font, so each style is turned off explicitly for the
  // footer.
  QFont policePied = canevas->font();
  policePied.setFamily(QString::fromStdString(FOptions->FPolicePied.FNom));
  policePied.setPixelSize(std::max(1, conv.PicasEnPixelsY(std::max(1, FOptions->FPolicePied.FTailleMin))));
  policePied.setBold(false);
  policePied.setItalic(false);
  policePied.setUnderline(false);
  policePied.setStrikeOut(false);
  canevas->setFont(policePied);
  canevas->setPen(QColor(Qt::black));
  const int32_t nbLignes = static_cast<int32_t>(FOptions->FPied.size());
  if (FOptions->FAvecPied && nbLignes > 0) {
    const int32_t hauteurLigne = FOptions->FPolicePied.TailleSouhaiteeEnPixels();
    for (int32_t i = 0; i < nbLignes; ++i) {
      // Lines are stacked up from the bottom of the footer: with the bottom at 1000 and 3 lines of
      // 12, they start at 964, 976 and 988.
      const int32_t haut = basPied - (nbLignes - i) * hauteurLigne;
      const QRect ligne(FOriginePage.X, haut, FTaillePage.cx, hauteurLigne);
      TDessinImp::EcrireTexte(*canevas, ligne, ".", true, impVCentre, impHGauche, FOptions->FPied[static_cast<size_t>(i)]);
    }
  }
  canevas->setFont(sauvegarde);

  if (FMetafileTampon && !FListeCanevasPages.empty() && FListeCanevasPages.back()) {
    // The buffer page at every place of the grid of copies.
    if (FCibleCourante) FCibleCourante->TaillePageImprimable(FTaillePage);
    const TTailleImp grille = FRepartiteurBloc->RepartirBlocs(FOptions->FNbRepetitionsPourMassicotage, FOptions->FOrientation);
    const TTailleImp copie{FTaillePage.cx / grille.cx, FTaillePage.cy / grille.cy};
    // The copies cover the whole printable area, so the body's origin and size are overwritten
    // here; DebuterPage restores them for the next page.
    FOriginePage = {0, 0};
    ReinitialiserPositions();
    // The painter must end before its picture can be replayed, and without it GetBloc works with
    // the canvas of the real page.
    FCanvasTampon.reset();
    QPainter& page = *FListeCanevasPages.back();
    // GetBloc finds the places itself: copies of 1000 by 1400 on 2000 by 2800 land at (0,0),
    // (1000,0), (0,1400) and (1000,1400), and the fifth request returns null. Releasing them as
    // printed is what moves the position on.
    while (TBlocImpression* bloc = GetBloc(nullptr, copie, false)) {
      page.drawPicture(bloc->Rect().Left, bloc->Rect().Top, *FMetafileTampon);
      ReleaseBloc(bloc, false);
    }
    FMetafileTampon.reset();
  }
}

// Runs after the last page, once the list of documents is complete, and needs the page canvases
// still open, hence before ValiderGenerationPage.
void TRapport::NumeroterPages() {
  if (!FCibleCourante || FReservationRectsNumeroPage->Count() == 0) return;
  FReservationRectsNumeroPage->NumeroterPages(
      FCibleCourante->ListeDocuments(), [this](int32_t numero) { return GetCanvasApercu(numero); },
      FOptions->FDebugTrace);
}

// --- generation

void TRapport::GenererPages() {
  if (FCibleCourante) {
    FCibleCourante->ConfigurerCible();
    // Layout and drawing read the current converter, so it must be set before the first page. It
    // stays set after a successful run, until LibererPages.
    DefinirConvertisseurCourant(FCibleCourante->CreerConvertisseur());
  }
  FGenerationEnCours = true;
  try {
    GenererLesPages(false);
  } catch (...) {
    // A failed run leaves no pages and no reserved block behind, so a later run does not find the
    // block locked; the exception still reaches the caller.
    FGenerationEnCours = false;
    FBlocEstReserve = false;
    LibererTampon();
    FListeCanevasPages.clear();
    FListePages.clear();
    FNumeroPageTerminee = 0;
    DefinirConvertisseurCourant(nullptr);
    throw;
  }
  FGenerationEnCours = false;
}

void TRapport::GenererLesPages(bool uneSeulePage) {
  // This branch makes one page with just the page header of the first printable. Without any
  // printable, GetImprimable returns null and DebuterPage skips that header.
  if (uneSeulePage) {
    NouvellePage(true);
    CalculerMiseEnPage();
    FImprimableCourant = GetImprimable(0);
    DebuterPage();
    FImprimableCourant = nullptr;
    return;
  }
  FReservationRectsNumeroPage->Vider();
  FSauvegardeOrientation = FOptions->FOrientation;
  const TypeOrientationImp orientation = FOptions->FOrientation;
  // CreerPage changes the orientation option during the run; the destructor puts it back even when
  // an exception leaves the function.
  struct TRestaurerOrientation {
    TOptionsRapport& Options;
    TypeOrientationImp Orientation;
    ~TRestaurerOrientation() { Options.FOrientation = Orientation; }
  } restaurer{*FOptions, orientation};

  // These flags pass by reference from one printable and one source to the next, because a page
  // can be shared between them. Once a block is printed, productif stays true.
  bool pageRetiree = false, modeRenvois = false, debutDePage = true, imprime = true, productif = false;
  if (FSourcesImprimable.empty()) {
    ImprimerSource(nullptr, pageRetiree, modeRenvois, debutDePage, imprime, productif);
  } else {
    for (const auto& source : FSourcesImprimable) {
      // A source that aborts ends there, and the loop goes on with the next one.
      try {
        ImprimerSource(source.get(), pageRetiree, modeRenvois, debutDePage, imprime, productif);
      } catch (const EAbortImpressionSource&) {
      }
    }
  }
  // An aborted source may have left its block reserved.
  if (FBlocEstReserve) {
    TBlocImpression* bloc = FBloc.get();
    ReleaseBloc(bloc, false);
  }
  if (!productif) throw EExceptionImpressionAucuneDonnee(rs::Rapport_RS_AucuneDonnee());
  // The last page has no following printable to end it, so it is ended here unless it was removed
  // or stayed blank.
  if (!FListePages.empty() && !pageRetiree && (!debutDePage || imprime)) TerminerPage();
  if (FReservationRectsNumeroPage->Count() > 0) {
    NumeroterPages();
    FReservationRectsNumeroPage->Vider();
  }
}

void TRapport::ImprimerSource(TSourceImprimable* source, bool& pageRetiree, bool& modeRenvois, bool& debutDePage,
                              bool& imprime, bool& productif) {
  // The printables of the pass, in print order (the list may change while
  // they draw).
  const std::vector<TImprimable*> imprimables = FImprimables;
  for (size_t n = 0; n < imprimables.size(); ++n) {
    TImprimable& imprimable = *imprimables[n];
    // The page must be ended before the current printable changes, as it is filed under the
    // document name of the one that filled it.
    if (!FListePages.empty() && !pageRetiree) TerminerPage();
    FImprimableCourant = &imprimable;
    imprimable.SetSourceImprimable(source);
    // Terminer is called on every way out of the pass, exceptions included, so the printable does
    // not keep a source that is no longer being printed.
    struct TTerminer {
      TImprimable& Imprimable;
      ~TTerminer() { Imprimable.Terminer(); }
    } terminer{imprimable};
    imprimable.Debuter();

    TBlocImpression* bloc = nullptr;
    if (FListePages.empty()) {
      NouvellePage(true);
      CalculerMiseEnPage();
      DebuterPage();
    } else if (!source || (source->SautPageForcer() && n == 0) || pageRetiree ||
               (!debutDePage && imprimable.GetOrientationCourante() != FOptions->FOrientation)) {
      // A removed page leaves no free place to go on from: a new page too.
      if (FBlocEstReserve) {
        bloc = FBloc.get();
        ReleaseBloc(bloc, false);
      }
      // A page begun with nothing printed is described by imprime false and debutDePage true; if
      // both still hold at the end of the pass, the page is removed.
      imprime = false;
      debutDePage = true;
      modeRenvois = false;
      // The previous page was ended at the top of the loop, or removed, so it must not be ended
      // again.
      NouvellePageSansTerminer();
    }

    TTailleImp taille;
    TypeOptionsBloc options = 0;
    while (imprimable.ResteAImprimer()) {
      imprimable.PreparerBloc(debutDePage, modeRenvois, taille, options);
      if ((options & aSauter) && !modeRenvois && !imprimable.EstTermine()) {
        imprime = false;
        // A skipped element takes no block, but the printable must still move on or the loop would
        // see the same element forever.
        imprimable.Avancer();
        continue;
      }
      const TGouttieres* gouttieres = &imprimable.Options().FGouttieresBlocs;
      bloc = GetBloc(gouttieres, taille, options & forceAGauche);
      auto nouvellePageEtBloc = [&] {
        // Turning the page gives back the unused block first, since GetBloc refuses a second one.
        // The block is then prepared again because its size and options may differ at the top of a
        // page.
        if (bloc) ReleaseBloc(bloc, true);
        NouvellePage(false);
        debutDePage = true;
        modeRenvois = imprimable.RenvoisAImprimerMaintenant();
        imprimable.PreparerBloc(debutDePage, modeRenvois, taille, options);
        bloc = GetBloc(gouttieres, taille, options & forceAGauche);
      };
      if (imprimable.EstTermine() && debutDePage && imprimable.RenvoisAImprimerMaintenant()) {
        // The content is over and the page is still blank: the notes go on this page, with a block
        // prepared again for them, instead of opening another.
        if (bloc) ReleaseBloc(bloc, true);
        modeRenvois = true;
        imprimable.PreparerBloc(debutDePage, modeRenvois, taille, options);
        bloc = GetBloc(gouttieres, taille, options & forceAGauche);
      } else if (!debutDePage && (!bloc || (options & nouvellePage))) {
        // The page is turned only once something is on it; at the top of a page, turning again
        // would just leave a blank one behind.
        nouvellePageEtBloc();
      }
      if (!bloc) {
        // The size asked for does not fit even here, so the printable gets a block of the full
        // body size, and the run fails if that finds no place either.
        bloc = GetBloc(gouttieres, FTaillePage, options & forceAGauche);
        if (!bloc) throw EExceptionImpression(rs::Rapport_RS_AucunePlace());
      }
      if (bloc->Canvas()) {
        QFont police = bloc->Canvas()->font();
        // Only the family is imposed; the size and style of the canvas font are kept.
        police.setFamily(QString::fromStdString(imprimable.Options().FPolice.FNom));
        bloc->Canvas()->setFont(police);
      }
      // The test is for equality, so controleHauteur acts only when no other option is set. It is
      // skipped at the top of a page, where a new page would offer no more height.
      if (options == controleHauteur && !debutDePage && bloc->Taille().cy < imprimable.HauteurMinimale(*bloc)) {
        nouvellePageEtBloc();
        if (!bloc) {
          bloc = GetBloc(gouttieres, FTaillePage, options & forceAGauche);
          if (!bloc) throw EExceptionImpression(rs::Rapport_RS_AucunePlace());
        }
      }
      if (modeRenvois) {
        // Avancer is not called for notes, so ImprimerRenvois itself must reduce what is pending
        // for the loop to end.
        imprimable.ImprimerRenvois(*bloc, !imprimable.Options().FEstRenvoisParBloc);
        imprime = true;
      } else if (imprimable.EstTermine()) {
        imprime = true;
      } else {
        try {
          imprime = imprimable.Imprimer(*bloc, debutDePage);
        } catch (const EExceptionImpressionErreur&) {
          // A printing error costs only this element: its place is given back, and Avancer below
          // steps past it.
          imprime = false;
        }
        imprimable.Avancer();
      }
      if (imprime) {
        productif = true;
        debutDePage = false;
        // This must come before the release, which clears the block pointer.
        if (!(options & tailleFixe)) AppliquerBlocAdaptatif(*bloc);
        ReleaseBloc(bloc, false);
      } else {
        ReleaseBloc(bloc, true);
      }
    }
    // Nothing was printed since the page began, so it is taken away. The flags are then set so
    // that the next printable opens a new page and the end of the run does not try to end the
    // removed one.
    if (!imprime && debutDePage) {
      RetirerDernierePage();
      pageRetiree = true;
      imprime = true;
      debutDePage = false;
    } else {
      pageRetiree = false;
    }
  }
}

void TRapport::LibererPages() {
  // Page numbers start at 1, so 0 matches no page and the next run draws its headers and footers
  // again.
  FNumeroPageTerminee = 0;
  LibererTampon();
  FListeCanevasPages.clear();
  FListePages.clear();
  DefinirConvertisseurCourant(nullptr);
  if (FCibleCourante) {
    FCibleCourante->Liberer();
    FCibleCourante->ListeDocuments().Clear();
  }
  FImprimableCourant = nullptr;
}

void TRapport::ValiderGenerationPage() {
  // Ending the painters completes the pictures. The emptied entries stay in the list, so
  // GetCanvasApercu then returns null for these pages.
  for (auto& c : FListeCanevasPages) c.reset();
}

void TRapport::LancerApercu() {
  FEstApercu = true;
  if (FCibleCourante) FCibleCourante->LancerApercu();
  // The canvases are closed only after the target has run the generation, which still draws the
  // page numbers at its end.
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  if (FCibleCourante) FCibleCourante->LibererApercu();
}

bool TRapport::Lancer() { return FCibleCourante && FCibleCourante->Lancer(); }

void TRapport::SetRangePage(int32_t premiere, int32_t derniere) {
  if (!FCibleCourante) return;
  FCibleCourante->ListeDocuments().SetPremierePage(premiere);
  FCibleCourante->ListeDocuments().SetDernierePage(derniere);
}

// Pages are numbered from 1, so page 1 is entry 0; a number out of range gives null.
QPicture* TRapport::GetPageApercu(int32_t n) const {
  if (n < 1 || n > NumeroDernierePage()) return nullptr;
  return FListePages[static_cast<size_t>(n - 1)].get();
}

QPainter* TRapport::GetCanvasApercu(int32_t n) const {
  if (n < 1 || n > static_cast<int32_t>(FListeCanevasPages.size())) return nullptr;
  return FListeCanevasPages[static_cast<size_t>(n - 1)].get();
}

// --- options

bool TRapport::LireOptions(TProprietes& proprietes) {
  // A missing sub-tree raises an exception, and the options read before it stay applied.
  // Printables are matched by rank, as Imprimable1 and so on, so they must be registered in the
  // same order as when the options were written.
  FOptions->LireProps(moteur_rapport::SousArbreExistant(proprietes, "OptionsRapport"));
  for (int32_t n = 0; n < NombreImprimables(); ++n)
    FImprimables[static_cast<size_t>(n)]->LireOptions(
        moteur_rapport::SousArbreExistant(proprietes, "Imprimable" + std::to_string(n + 1)));
  return true;
}

bool TRapport::EcrireOptions(TProprietes& proprietes) {
  try {
    auto options = std::make_unique<TProprietes>();
    FOptions->EcrireProps(*options);
    proprietes.AjouterSousArbre("OptionsRapport", std::move(options));
    for (int32_t n = 0; n < NombreImprimables(); ++n) {
      auto sousArbre = std::make_unique<TProprietes>();
      FImprimables[static_cast<size_t>(n)]->EcrireOptions(*sousArbre);
      proprietes.AjouterSousArbre("Imprimable" + std::to_string(n + 1), std::move(sousArbre));
    }
    return true;
  } catch (const std::exception&) {
    // Unlike reading, writing reports a failure by its result; the sub-trees added before the
    // failure stay in the tree.
    return false;
  }
}

}  // namespace kc
