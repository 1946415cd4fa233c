#pragma once
// The report engine. A report (TRapport) lays out the content of its
// printables (TImprimable descendants) on pages: each printable hands out
// rectangular blocks that the report places left to right and top to bottom,
// a block that no longer fits starts a new page; every page gets its header,
// footer lines and copyright line, is filed under a document of the target
// and recorded as a picture (QPicture) in the target's device pixels, drawn
// through a QPainter. The target (TCibleRapport, abstract) decides the page
// format, makes the pictures and outputs them (printer, PDF, preview).
//
// The process-wide current unit converter (OptionsImpression.h) is replaced
// by the target's for a generation and released by LibererPages and the
// destructor. Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/Interface.h"
#include "core/object/Progression.h"
#include "output/impression/DocumentsRapport.h"
#include "output/impression/GeometrieImp.h"
#include "output/impression/OptionsImpression.h"

class QPainter;
class QPicture;

namespace kc {

class TConvertisseurUnitesImp;
class TProprietes;
class TRapport;

// Options of one block, combined as flags.
using TypeOptionsBloc = uint8_t;
// The block starts a new page.
inline constexpr TypeOptionsBloc nouvellePage = 1;
// The block starts a new row.
inline constexpr TypeOptionsBloc forceAGauche = 2;
// The next row starts below the whole block, not below what was drawn.
inline constexpr TypeOptionsBloc tailleFixe = 4;
// The block is compared with HauteurMinimale (alone among the options).
inline constexpr TypeOptionsBloc controleHauteur = 8;
// The element is skipped without drawing.
inline constexpr TypeOptionsBloc aSauter = 64;

// Column layout of a block (only descendants supply columns).
class TColonnesImprimable {
 public:
  virtual ~TColonnesImprimable() = default;
  virtual int32_t NbColonnes() const = 0;
  // X offset of column n inside the block (n may be NbColonnes: the right end).
  virtual int32_t PositionColonne(int32_t n) const = 0;
  virtual void SetLargeurVisible(int32_t largeur) { FLargeurVisible = largeur; }
  int32_t LargeurVisible() const { return FLargeurVisible; }

 protected:
  int32_t FLargeurVisible = 0;
};

// The rectangle a printable draws into, with a reference row that walks down
// as the printable draws rows of FHauteurCellule pixels.
class TBlocImpression {
 public:
  // Canvas and rectangle set; positions to 0; row height = block height; no
  // columns.
  void Reset(QPainter* canevas, const TRectImp& rect);
  // Row number, offset and reserve to 0.
  void InitPositions();
  // -1: the rest of the block (height - reserve - offset).
  void SetHauteurCellule(int32_t valeur);
  int32_t HauteurCellule() const { return FHauteurCellule; }
  int32_t NbLignesLibres() const;
  void AvancerLigneRef(int32_t deltaLignes, bool numeroSuit);
  // Offset += truncation of row height x delta.
  void AvancerLigneRef(double deltaLignes);
  // Cells from row numLigne for nbLignes rows. With columns and nbCols other
  // than 0: from column numCol over nbCols columns (-1: up to the right edge);
  // otherwise the block's width.
  TRectImp GetCellulesParNombre(int32_t numLigne, int32_t numCol, int32_t nbCols, int32_t nbLignes) const;
  TRectImp GetLignes(int32_t numLigne, int32_t nbLignes) const { return GetCellulesParNombre(numLigne, 0, 0, nbLignes); }
  int32_t PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

  QPainter* Canvas() const { return FCanvas; }
  const TRectImp& Rect() const { return FRect; }
  const TTailleImp& Taille() const { return FTaille; }
  int32_t Reserve() const { return FReserve; }
  void SetReserve(int32_t v) { FReserve = v; }
  int32_t NumLigneRef() const { return FNumLigneRef; }
  int32_t PosLigneRef() const { return FPosLigneRef; }
  // Not owned.
  void SetColonnes(const TColonnesImprimable* colonnes) { FColonnes = colonnes; }

 private:
  QPainter* FCanvas = nullptr;
  TRectImp FRect;
  TTailleImp FTaille;
  int32_t FReserve = 0;
  int32_t FHauteurCellule = 0;
  int32_t FNumLigneRef = 0;
  int32_t FPosLigneRef = 0;
  const TColonnesImprimable* FColonnes = nullptr;
};

// The grid of copies of one page on a sheet.
class TRepartiteurBloc {
 public:
  virtual ~TRepartiteurBloc() = default;
  // (columns, rows) for that many copies in portrait; swapped in landscape.
  virtual TTailleImp RepartirBlocs(int32_t nbBlocTotal, TypeOrientationImp orientation) const;
  // The counts that fill their grid exactly.
  virtual std::set<int32_t> NbExactsPourRepartirBlocs() const;
};

// One pass over all the printables; the first printable of a source starts
// a new page when SautPageForcer.
class TSourceImprimable {
 public:
  virtual ~TSourceImprimable() = default;
  bool SautPageForcer() const { return FSautPageForcer; }
  void SetSautPageForcer(bool v) { FSautPageForcer = v; }

 private:
  bool FSautPageForcer = true;
};

// One kind of printable content. Created on a report, which lists it in print
// order (TRapport::Creer makes the report own it); its destructor takes it
// out of the list. A descendant that releases content in Vider calls it from
// its own destructor.
class TImprimable {
 public:
  explicit TImprimable(TRapport& rapport);
  virtual ~TImprimable();
  TImprimable(const TImprimable&) = delete;
  TImprimable& operator=(const TImprimable&) = delete;

  TRapport* Rapport() const { return FRapport; }
  TOptionsImprimable& Options() const { return *FOptions; }
  TSourceImprimable* SourceImprimable() const { return FSourceImprimable; }
  void SetSourceImprimable(TSourceImprimable* source) { FSourceImprimable = source; }

  // Draws the next element into the block; true when something was drawn.
  virtual bool Imprimer(TBlocImpression& bloc, bool debutPage) = 0;
  // Smallest block height (pixels) the next element needs.
  virtual int32_t HauteurMinimale(TBlocImpression& bloc);
  // Draws the pending footnotes into the block.
  virtual void ImprimerRenvois(TBlocImpression& bloc, bool basDePage);
  // Size and options of the next block; by default the whole page, tailleFixe.
  virtual void PreparerBloc(bool debutPage, bool renvois, TTailleImp& tailleBloc, TypeOptionsBloc& optionsBloc);
  // Start of a pass: progress reset (maximum 0), then Vider.
  virtual void Debuter();
  // Releases content.
  virtual void Vider() {}
  // End of a pass: forgets the source.
  virtual void Terminer();
  // Moves to the next element.
  virtual void Avancer() = 0;
  virtual bool EstTermine() { return true; }
  virtual bool RenvoisEnAttente() { return false; }
  virtual bool RenvoisAImprimerMaintenant();
  // Draws the printable's own heading in a whole-page block; may shrink the
  // usable area.
  virtual void ImprimerEnTetePage(TBlocImpression& bloc, TPointImp& origine, TTailleImp& taille);
  // Sub-tree "OptionsImprimable" of the tree.
  virtual void LireOptions(TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes);
  // Name of the document the page belongs to; false (empty name) by default.
  virtual bool NouveauDocument(int32_t numeroPage, std::string& nomDocument);
  virtual std::string CleTriDocument(int32_t numeroPage);
  // Orientation wanted for the current page: the report's saved one.
  virtual TypeOrientationImp GetOrientationCourante();

  // Not EstTermine, or footnotes waiting that are not delegated.
  bool ResteAImprimer();

 protected:
  // A descendant gives its own options class.
  void SetOptions(std::unique_ptr<TOptionsImprimable> options) { FOptions = std::move(options); }

 private:
  friend class TRapport;
  TRapport* FRapport;
  std::unique_ptr<TOptionsImprimable> FOptions;
  TSourceImprimable* FSourceImprimable = nullptr;
};

// The target the engine drives (printer, image, PDF: the concrete kinds
// derive from it). Virtual operations in their fixed order.
class TCibleRapport {
 public:
  explicit TCibleRapport(TRapport& rapport);
  virtual ~TCibleRapport();
  TCibleRapport(const TCibleRapport&) = delete;
  TCibleRapport& operator=(const TCibleRapport&) = delete;

  TRapport& Rapport() const { return *FRapport; }
  // Created on first use by CreerOptions.
  TOptionsCible& Options();
  TListeDocuments& ListeDocuments() { return FListeDocuments; }

  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  // Sheet size in pixels; also sets the report's TaillePage to the printable
  // size. Base: nothing.
  virtual void TailleFeuille(TTailleImp& taille);
  // Undoes what ConfigurerCible changed. Base: nothing.
  virtual void Liberer();
  // Base: 0 x 0.
  virtual void TaillePageImprimable(TTailleImp& taille);
  // Files the page, with the report's orientation, under the document that
  // the current printable names.
  virtual void AjouterPageDocument(int32_t numeroPage);
  virtual void LireOptions(TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes);
  // Base: a screen converter.
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
  // A new page picture and its canvas. Base: nothing.
  virtual void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas);
  virtual void LireConfigurationCible(bool& cibleModifiee);
  virtual void ConfigurerCible();
  // Base: nothing.
  virtual void OrienterCible(TypeOrientationImp orientation);
  // The report's GenererPages.
  virtual void LancerApercu();
  // The report's LibererPages.
  virtual void LibererApercu();
  virtual bool Lancer() = 0;
  virtual bool EstNoirEtBlanc();
  virtual bool EstAdaptePourNoirEtBlanc();

 private:
  TRapport* FRapport;
  std::unique_ptr<TOptionsCible> FOptions;
  TListeDocuments FListeDocuments;
};

class TRapport {
 public:
  TRapport();
  virtual ~TRapport();
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;

  // A printable made on this report and owned by it (last in print order).
  template <class T, class... A>
  T& Creer(A&&... args) {
    auto p = std::make_unique<T>(*this, std::forward<A>(args)...);
    T& r = *p;
    FImprimablesPossedes.push_back(std::move(p));
    return r;
  }
  // Frees a printable the report owns (or takes an outside one out of the list).
  void SupprimerImprimable(TImprimable* imprimable);

  int32_t AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> source);
  void ViderSourcesImprimable() { FSourcesImprimable.clear(); }
  const std::vector<std::unique_ptr<TSourceImprimable>>& SourcesImprimable() const { return FSourcesImprimable; }
  // Printable n (from 0), null past the end.
  TImprimable* GetImprimable(int32_t n) const;
  int32_t NombreImprimables() const { return static_cast<int32_t>(FImprimables.size()); }
  TImprimable* ImprimableCourant() const { return FImprimableCourant; }

  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  // Not owned (the target list owns the targets).
  void SetCibleRapport(TCibleRapport* cible) { FCibleCourante = cible; }
  TOptionsRapport& Options() { return *FOptions; }
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() { return *FReservationRectsNumeroPage; }
  TRepartiteurBloc& RepartiteurBloc() { return *FRepartiteurBloc; }
  // Replaces the grid chooser.
  void SetRepartiteurBloc(std::unique_ptr<TRepartiteurBloc> r) { FRepartiteurBloc = std::move(r); }

  const TTailleImp& TaillePage() const { return FTaillePage; }
  void SetTaillePage(const TTailleImp& t) { FTaillePage = t; }
  const TTailleImp& TaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(const TTailleImp& t) { FTaillePapier = t; }
  const TPointImp& OriginePage() const { return FOriginePage; }
  int32_t PosLigneLibreY() const { return FPosLigneLibreY; }
  int32_t HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  // The buffer canvas when there is one, else the last page's.
  QPainter* CanevasCourant() const;
  int32_t NumeroDernierePage() const { return static_cast<int32_t>(FListePages.size()); }
  int32_t NombrePagesApercu() const { return NumeroDernierePage(); }
  bool EstApercu() const { return FEstApercu; }
  bool GenerationEnCours() const { return FGenerationEnCours; }

  // Progress (each does nothing without a progress window). Progresser
  // raises EExceptionImpressionInterruption once the user interrupted.
  void SetProgression(const Intf<IProgression>& p) { FProgression = p; }
  const Intf<IProgression>& Progression() const { return FProgression; }
  void InitProgression(int32_t maximum);
  void Progresser(int32_t variation);
  void TitreInfoProgression(const std::string& titre);
  void MasquerProgression();
  void AfficherProgression();

  // Generates every page for the current target.
  virtual void GenererPages();
  // Frees canvases, pictures and the current converter; releases the target.
  void LibererPages();
  // Ends the page canvases; the pictures stay.
  void ValiderGenerationPage();
  void LancerApercu();
  void LibererApercu();
  bool Lancer();
  void SetRangePage(int32_t premiere, int32_t derniere);
  // Page n (from 1); null past the last page. The canvas is null once the
  // generation is validated.
  QPicture* GetPageApercu(int32_t n) const;
  QPainter* GetCanvasApercu(int32_t n) const;

  // Places a block of that size; null when it fits neither on the current
  // row nor on a new row of this page. Raises EExceptionImpression when a
  // block is already handed out.
  TBlocImpression* GetBloc(const TGouttieres* gouttieres, const TTailleImp& tailleBloc, bool forceAGauche);
  // The block is no longer handed out; a blank block gives its place back.
  void ReleaseBloc(TBlocImpression*& bloc, bool estResteVierge);
  // The next row starts at the block's first free pixel row.
  void AppliquerBlocAdaptatif(const TBlocImpression& bloc);
  TTailleImp DecoupageRegulierDeLaPage(int32_t nbBlocsX, int32_t nbBlocsY, const TGouttieres* gouttieres) const;
  static TTailleImp DecoupageRegulier(int32_t nbBlocsX, int32_t nbBlocsY, const TGouttieres* gouttieres, const TTailleImp& taille);
  // Finishes the current page (unless it is the first page), then starts a
  // new one in the current printable's orientation.
  void NouvellePage(bool premierePage);

  // Sub-trees "OptionsRapport" and "Imprimable" + N (from 1). Reading raises
  // the tree's exception for a missing sub-tree; writing answers false when
  // anything raised.
  virtual bool LireOptions(TProprietes& proprietes);
  virtual bool EcrireOptions(TProprietes& proprietes);

  // The orientation saved at the start of the generation (the printables'
  // default).
  TypeOrientationImp SauvegardeOrientation() const { return FSauvegardeOrientation; }

 protected:
  // The time of the header's date.
  virtual TDateTime Maintenant() const;
  virtual void GenererLesPages(bool uneSeulePage);

 private:
  void NouvellePageSansTerminer();
  void CreerPage();
  void ImprimerSource(TSourceImprimable* source, bool& pageRetiree, bool& modeRenvois, bool& debutDePage,
                      bool& imprime, bool& productif);
  void CalculerMiseEnPage();
  void DebuterPage();
  void TerminerPage();
  void ReinitialiserPositions();
  void RetirerDernierePage();
  void LibererTampon();
  void NumeroterPages();
  std::string TexteEnteteDroite() const;

  std::unique_ptr<TBlocImpression> FBloc;
  bool FBlocEstReserve = false;
  std::unique_ptr<QPicture> FMetafileTampon;
  std::unique_ptr<QPainter> FCanvasTampon;
  std::unique_ptr<TReservationRectsNumeroPage> FReservationRectsNumeroPage;
  bool FGenerationEnCours = false;
  Intf<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;  // print order, not owning
  std::vector<std::unique_ptr<TImprimable>> FImprimablesPossedes;
  std::vector<std::unique_ptr<TSourceImprimable>> FSourcesImprimable;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  std::vector<std::unique_ptr<QPicture>> FListePages;
  std::vector<std::unique_ptr<QPainter>> FListeCanevasPages;
  TPointImp FOriginePage;
  TTailleImp FTaillePage;
  TPointImp FOriginePourNouvellePage;
  TTailleImp FTaillePourNouvellePage;
  TTailleImp FTaillePapier;
  int32_t FHauteurReelPiedPage = 0;
  TPointImp FPosBlocLibre;
  int32_t FPosLigneLibreY = 0;
  TPointImp FAnciennePosBlocLibre{-1, -1};
  int32_t FAnciennePosLigneLibreY = -1;
  TypeOrientationImp FSauvegardeOrientation;
  bool FEstApercu = false;
  // The last page finished (0: none): finishing it again files it again but
  // draws nothing more.
  int32_t FNumeroPageTerminee = 0;
  // Header zone height of the layout, in pixels.
  int32_t FHauteurEntete = 0;

  friend class TImprimable;
};

}  // namespace kc
