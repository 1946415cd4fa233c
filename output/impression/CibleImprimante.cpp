/*
 * Prints a report's pages on a printer through Qt. The target owns one QPrinter: configuring it
 * saves its settings and applies the report's options, reading it back updates the options with
 * what the printer accepted, and releasing it restores the saved settings. A print run generates
 * the pages if there are none, works out the page range, asks for confirmation above a limit, then
 * replays the page pictures through a painter, as one job or as one job per document. That painter
 * exists only while a job is open, and its presence is what tells the clean-up that there is
 * something to close.
 */
#include "output/impression/CibleImprimante.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "output/impression/CiblesRapport.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/EcrivainPDF.h"
#include "output/impression/ExceptionsImpression.h"

namespace kc {

// The printer settings that ConfigurerCible changes.
struct TCibleRapportImprimante::TReglagesSauves {
  QString Nom;
  int Copies = 1;
  bool Collation = false;
  QPrinter::ColorMode Couleur = QPrinter::Color;
  int Resolution = 0;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  QPageSize Papier;
};

namespace {

// The printer's paper in tenths of a millimetre.
QSizeF PapierDixiemesMm(const QPrinter& imprimante) {
  const QRectF r = imprimante.paperRect(QPrinter::Millimeter);
  return {r.width() * 10, r.height() * 10};
}

TypeOrientationImp OrientationDe(const QPrinter& imprimante) {
  return imprimante.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

}  // namespace

// The margins are computed last because they are taken from the printer object, which must already
// stand for the default printer if there is one.
TCibleRapportImprimante::TCibleRapportImprimante(TRapport& rapport) : TCibleRapport(rapport) {
  FImprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (TOptionsCible::ImprimanteParDefautExiste()) {
    const QPrinterInfo parDefaut = QPrinterInfo::defaultPrinter();
    if (!parDefaut.isNull()) FImprimante->setPrinterName(parDefaut.printerName());
  }
  OptionsImprimante().CalculerMargesNonImprimable(FImprimante.get());
}

// A job still open at this point is aborted, not completed.
TCibleRapportImprimante::~TCibleRapportImprimante() { FinirTravail(true); }

std::unique_ptr<TOptionsCible> TCibleRapportImprimante::CreerOptions() {
  return std::make_unique<TOptionsCibleImprimante>();
}

// The converter receives a plain pointer; FImprimante keeps ownership, so a converter must not be
// used after this target is gone.
std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, FImprimante.get());
}

// The size is in device pixels at the current resolution, so a value obtained before setResolution
// no longer holds after it. Only the size is kept, not the offset of the printable area on the
// sheet.
void TCibleRapportImprimante::TaillePageImprimable(TTailleImp& taille) {
  const QRect r = FImprimante->pageLayout().paintRectPixels(FImprimante->resolution());
  taille = {r.width(), r.height()};
}

// Besides returning the full sheet, this sets the report's page size to the smaller printable
// area; callers depend on both results.
void TCibleRapportImprimante::TailleFeuille(TTailleImp& taille) {
  TTailleImp imprimable;
  TaillePageImprimable(imprimable);
  Rapport().SetTaillePage(imprimable);
  const QRect r = FImprimante->pageLayout().fullRectPixels(FImprimante->resolution());
  taille = {r.width(), r.height()};
}

void TCibleRapportImprimante::CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile,
                                                    std::unique_ptr<QPainter>& canevas) {
  TTailleImp taille;
  TaillePageImprimable(taille);
  CreerImagePage(taille, metafile, canevas);
}

void TCibleRapportImprimante::ConfigurerCible() {
  QPrinter& p = *FImprimante;
  // The snapshot must precede the first setter below, or Liberer would restore the new values.
  // Each call replaces the previous snapshot.
  auto sauve = std::make_unique<TReglagesSauves>();
  sauve->Nom = p.printerName();
  sauve->Copies = p.copyCount();
  sauve->Collation = p.collateCopies();
  sauve->Couleur = p.colorMode();
  sauve->Resolution = p.resolution();
  sauve->Orientation = p.pageLayout().orientation();
  sauve->Papier = p.pageLayout().pageSize();
  FSauvegarde = std::move(sauve);

  const TOptionsCibleImprimante& o = OptionsImprimante();
  if (o.FNbCopies > 0) p.setCopyCount(o.FNbCopies);
  // A positive quality is a resolution; the negative codes name none.
  if (o.FQualite > 0) p.setResolution(o.FQualite);
  p.setCollateCopies(o.FCopiesTriees);
  p.setColorMode(o.FNoirEtBlanc ? QPrinter::GrayScale : QPrinter::Color);
  if (o.FFormatPapier != 0) {
    // Qt answers Custom for a paper code it does not know; the printer then keeps its current
    // paper.
    const QPageSize::PageSizeId id = QPageSize::id(o.FFormatPapier);
    if (id != QPageSize::Custom) p.setPageSize(QPageSize(id));
  }
  const TypeOrientationImp orientation = Rapport().Options().FOrientation;
  p.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The orientation is normally right already, so this call mainly refreshes the paper size and
  // the margins, which the changes above may have altered.
  OrienterCible(orientation);
}

void TCibleRapportImprimante::Liberer() {
  // Moving the snapshot out makes a second call do nothing. If another printer was selected
  // meanwhile, the saved values belong to the former one and are dropped.
  std::unique_ptr<TReglagesSauves> sauve = std::move(FSauvegarde);
  if (!sauve || sauve->Nom != FImprimante->printerName()) return;
  QPrinter& p = *FImprimante;
  p.setCopyCount(sauve->Copies);
  p.setCollateCopies(sauve->Collation);
  p.setColorMode(sauve->Couleur);
  if (sauve->Resolution > 0) p.setResolution(sauve->Resolution);
  p.setPageSize(sauve->Papier);
  p.setPageOrientation(sauve->Orientation);
}

void TCibleRapportImprimante::LireConfigurationCible(bool& cibleModifiee) {
  QPrinter& p = *FImprimante;
  TOptionsCibleImprimante& o = OptionsImprimante();
  const QSizeF papier = PapierDixiemesMm(p);
  Rapport().SetTaillePapier({static_cast<int32_t>(std::lround(papier.width())),
                             static_cast<int32_t>(std::lround(papier.height()))});
  o.FNbCopies = p.copyCount();
  // The option is a 16-bit integer, so the resolution is bounded before the cast: 1200 is kept,
  // 40000 would become 32767.
  o.FQualite = static_cast<int16_t>(std::clamp(p.resolution(), 0, 32767));
  o.FCopiesTriees = p.collateCopies();
  o.FNoirEtBlanc = p.colorMode() == QPrinter::GrayScale;
  const int16_t code = static_cast<int16_t>(p.pageLayout().pageSize().windowsId());
  // Compared before the option is overwritten, and before ControlerConfigurationCible may replace
  // it again: the flag tells whether the printer's paper differs from the one requested.
  cibleModifiee = code != o.FFormatPapier;
  o.FFormatPapier = code;

  o.FFormatPapierDisponible.clear();
  const QPrinterInfo info(p);
  if (!info.isNull()) {
    for (const QPageSize& taille : info.supportedPageSizes())
      o.FFormatPapierDisponible.emplace_back(taille.name().left(64).toStdString(),
                                             static_cast<int16_t>(taille.windowsId()));
  }
  // Sorted by name alone, papers of the same name keeping the order Qt gave them. The order
  // matters beyond display, since the first entry is the last-resort choice in
  // ControlerConfigurationCible.
  std::stable_sort(o.FFormatPapierDisponible.begin(), o.FFormatPapierDisponible.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ControlerConfigurationCible();

  // The physical size, measured with a converter of this printer that does
  // not stay the current one.
  {
    TConvertisseurCourantTemporaire convertisseur(CreerConvertisseur());
    const QRect r = p.pageLayout().fullRectPixels(p.resolution());
    Rapport().SetTaillePapier(
        {TConvertisseurUnitesImp::Arrondir(ConvertisseurCourant().PixelsEnMillimetresX(r.width())),
         TConvertisseurUnitesImp::Arrondir(ConvertisseurCourant().PixelsEnMillimetresY(r.height()))});
  }
}

// Makes sure the chosen paper is one the printer lists: the current code if present, else A4, else
// the first of the sorted list. With no list there is nothing to compare with and the code stays.
// The list must therefore be filled before the call.
void TCibleRapportImprimante::ControlerConfigurationCible() {
  TOptionsCibleImprimante& o = OptionsImprimante();
  const auto& liste = o.FFormatPapierDisponible;
  if (liste.empty()) return;
  const auto listee = [&](int16_t code) {
    return std::any_of(liste.begin(), liste.end(), [code](const auto& p) { return p.second == code; });
  };
  if (listee(o.FFormatPapier)) return;
  o.FFormatPapier = listee(kPapierA4) ? kPapierA4 : liste.front().second;
}

// Option and printer are changed together; otherwise the next ConfigurerCible would put the old
// option back on the printer.
void TCibleRapportImprimante::SetCollate(bool collation) {
  OptionsImprimante().FCopiesTriees = collation;
  FImprimante->setCollateCopies(collation);
}

void TCibleRapportImprimante::OrienterCible(TypeOrientationImp orientation) {
  QPrinter& p = *FImprimante;
  if (OrientationDe(p) != orientation)
    p.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QSizeF papier = PapierDixiemesMm(p);
  // A printer that reports no paper size is treated as having A4 paper, 210.0 by 297.0 mm in
  // tenths.
  if (papier.isEmpty()) {
    Rapport().SetTaillePapier({2100, 2970});
  } else {
    Rapport().SetTaillePapier({static_cast<int32_t>(papier.width()), static_cast<int32_t>(papier.height())});
  }
  // The margins are recomputed even when the orientation did not change, because the paper may
  // have.
  OptionsImprimante().CalculerMargesNonImprimable(FImprimante.get());
}

// A refusal is signalled by an exception, and a normal return means that printing goes on. The
// limit itself is allowed: with 100, a run of 100 pages passes silently and 101 asks. A limit of
// zero or less turns the question off.
void TCibleRapportImprimante::AlerteRefusee(int32_t nbPages) {
  const TOptionsCible& o = Options();
  if (!o.FDeclencherAlerteCible || o.FLimiteAlerteCible <= 0 || nbPages <= o.FLimiteAlerteCible) return;
  if (MessageConfirmation(Format(rs::CiblesRapport_RS_AlerteNbPages(), {nbPages}), rs::CiblesRapport_RS_Attention()) !=
      mrYes)
    throw EExceptionImpressionInterruption(rs::Rapport_RS_InterruptionUtilisateur());
}

void TCibleRapportImprimante::FinirTravail(bool abandon) {
  if (!FPeintre) return;
  if (FPeintre->isActive()) {
    // The abort has to come before end(), which would otherwise close the job normally and let it
    // print.
    if (abandon) FImprimante->abort();
    FPeintre->end();
  }
  FPeintre.reset();
}

// Changes the painter's transform without restoring it, so the caller must surround it with save
// and restore.
void TCibleRapportImprimante::TournerQuart(QPainter& peintre, TypeOrientationImp orientationPage) {
  if (OrientationDe(*FImprimante) == orientationPage) return;
  TTailleImp imprimable;
  TaillePageImprimable(imprimable);
  // With a landscape printable area of 3000 by 2000, a portrait page point (x, y) lands on (3000 -
  // y, x): the corner (0, 0) goes to (3000, 0) and (2000, 3000) to (0, 2000). In the other case,
  // on 2000 by 3000, it lands on (y, 3000 - x).
  if (OrientationDe(*FImprimante) == poLandscape) {
    // +90°: the page's top edge lands on the sheet's right edge.
    peintre.translate(imprimable.cx, 0);
    peintre.rotate(90);
  } else {
    // −90°: the page's top edge lands on the sheet's left edge.
    peintre.translate(0, imprimable.cy);
    peintre.rotate(-90);
  }
}

// Returns false for a document without pages or when the printer stops; any other failure aborts
// the job and is thrown on. Both page bounds are inclusive.
bool TCibleRapportImprimante::ImprimerDocument(const TDocument& document, int32_t premiere, int32_t derniere) {
  if (document.Pages().Count() == 0) return false;
  TRapport& rapport = Rapport();
  // This text also serves as a marker: the handler below compares the exception's message with it
  // to tell a stopped printer from other printing errors.
  const std::string arrete = rs::CiblesRapport_RS_ImprimanteArretee();
  try {
    FPeintre = std::make_unique<QPainter>();
    if (!FPeintre->begin(FImprimante.get())) throw EExceptionImpression(arrete);
    bool premierePage = true;
    for (const TPage& page : document.Pages().Items()) {
      if (page.FNumeroPage < premiere || page.FNumeroPage > derniere) continue;
      const QPicture* image = rapport.GetPageApercu(page.FNumeroPage);
      // Tested before newPage, so that a page without a picture does not eject a blank sheet.
      if (!image) continue;
      // begin() has already opened the first sheet, so a new one is requested only from the second
      // printed page on.
      if (!premierePage && !FImprimante->newPage()) throw EExceptionImpression(arrete);
      premierePage = false;
      FPeintre->save();
      TournerQuart(*FPeintre, page.FOrientation);
      rapport.TitreInfoProgression(rs::CiblesRapport_RS_Impression() + " " + rs::CiblesRapport_RS_EnCours());
      DessinerPageAuPixel(*FPeintre, *image);
      // Undoes the quarter turn, which would otherwise add up with that of the next page.
      FPeintre->restore();
      rapport.Progresser(1);
    }
    FinirTravail(false);
    return true;
  } catch (const EExceptionImpression& e) {
    if (e.what() == arrete) {
      // The printer has already failed, so the painter is simply dropped and the caller gets
      // false.
      FPeintre.reset();
      return false;
    }
    FinirTravail(true);
    throw;
  } catch (...) {
    FinirTravail(true);
    throw;
  }
}

bool TCibleRapportImprimante::Lancer() {
  FinirTravail(true);
  TRapport& rapport = Rapport();
  // The destructor releases the report's pages on every way out, whether a return, a refused alert
  // or a printing error.
  struct TLiberation {
    TRapport& r;
    ~TLiberation() { r.LibererPages(); }
  } liberation{rapport};
  if (rapport.NumeroDernierePage() == 0) {
    rapport.TitreInfoProgression(rs::CiblesRapport_RS_GenerationEnCours());
    rapport.GenererPages();
  }
  rapport.ValiderGenerationPage();
  TListeDocuments& documents = ListeDocuments();
  // With one document per resource the whole set is printed from page 1; otherwise the first and
  // last pages come from the document list.
  const bool parRessource = Options().FUnDocumentParRessource;
  const int32_t premiere = parRessource ? 1 : documents.NumeroPremierePage();
  const int32_t derniere = parRessource ? documents.NombrePagesTotal() : documents.NumeroDernierePage();
  if (premiere <= 0 || derniere <= 0 || premiere > derniere) return false;
  // Asked before any painter is opened, so a refusal leaves no job behind. Pages 3 to 7 count as 7
  // - 3 + 1 = 5.
  AlerteRefusee(derniere - premiere + 1);
  rapport.InitProgression(derniere - premiere + 1);
  const std::string& job = rapport.Options().FNomDuJob;
  // The name must be set before ImprimerDocument opens the painter, as that is when the job
  // starts.
  FImprimante->setDocName(QString::fromStdString(job));
  if (!parRessource) return ImprimerDocument(documents.DocumentUnique(), premiere, derniere);
  bool imprime = false;
  for (int32_t n = 0; n < documents.Count(); ++n) {
    const TDocument* document = documents.GetValeur(n);
    if (!document) continue;
    const std::string nom = document->NomEnAscii();
    // A job name made of blanks alone counts as absent: the document's name is then used by
    // itself, otherwise "Job" and "Salle1" give "Job_Salle1".
    const bool sansJob = job.find_first_not_of(" \t") == std::string::npos;
    FImprimante->setDocName(QString::fromStdString(sansJob ? nom : job + "_" + nom));
    // One printed document is enough for a true result, and a false answer for one does not
    // prevent the next from being tried.
    if (ImprimerDocument(*document, premiere, derniere)) imprime = true;
  }
  return imprime;
}

}  // namespace kc
