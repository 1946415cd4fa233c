/*
 * Sizes report pages from the paper in the options, records them as pictures and writes them out
 * as PDF. TCibleRapportPDF::Lancer drives the main path: settle the folder, generate the pages if
 * there are none, prepare one writer with InitPDF, then hand the documents to
 * GenererUnDocumentPDF, which draws their pictures page by page. The page size and the unit
 * converter rest on the same two resolutions, target and screen, so they must change together. The
 * save dialog and the folder opener are process-wide function pointers installed from outside.
 */
#include "output/impression/CiblesRapport.h"

#include <QPainter>
#include <QPicture>
#include <QRect>

#include <utility>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/EcrivainPDF.h"
#include "output/impression/ExceptionsImpression.h"

namespace kc {

namespace {

constinit TypeEnregistrerLeFichierSous gEnregistrerLeFichierSous = nullptr;
constinit TypeOuvrirDossier gOuvrirDossier = nullptr;

// The folder and a plain name joined in the stored form.
std::string JoindreNomFichierPDF(const std::string& dossier, const std::string& nom) {
  // An existing separator of either kind is kept, otherwise a backslash is added: "C:\out" and
  // "job" give "C:\out\job". An empty folder leaves the name alone rather than producing a path
  // from the root.
  if (dossier.empty()) return nom;
  const char fin = dossier.back();
  return fin == '\\' || fin == '/' ? dossier + nom : dossier + "\\" + nom;
}

// The file name of a stored path.
std::string NomSansDossier(const std::string& chemin) {
  const size_t p = chemin.find_last_of("\\/");
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

}  // namespace

int32_t MulDivImp(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  // The product is formed in 64 bits, since two pixel counts or resolutions multiplied can exceed
  // 32 bits before the division brings them back.
  const int64_t produit = static_cast<int64_t>(a) * b;
  const int64_t q = produit / c;
  const int64_t r = produit % c;
  int64_t resultat = q;
  // The division truncates toward zero, so a remainder of at least half the divisor moves the
  // result one step outward. 5 × 1 ÷ 2 has quotient 2 and remainder 1 and gives 3; -5 gives -3.
  // The sign comes from the operands because the quotient may be 0: -1 ÷ 2 gives -1.
  if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c)) resultat += ((produit < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int32_t>(resultat);
}

void CreerImagePage(const TTailleImp& taille, std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas) {
  metafile = std::make_unique<QPicture>();
  metafile->setBoundingRect(QRect(0, 0, taille.cx, taille.cy));
  // The painter records into the picture it points at, so the picture must outlive it, and the
  // painter must be ended before the picture is replayed.
  canevas = std::make_unique<QPainter>(metafile.get());
}

void InstallerEnregistrerLeFichierSous(TypeEnregistrerLeFichierSous fonction) { gEnregistrerLeFichierSous = fonction; }
void InstallerOuvertureDossier(TypeOuvrirDossier fonction) { gOuvrirDossier = fonction; }
TypeEnregistrerLeFichierSous EnregistrerLeFichierSousInstalle() { return gEnregistrerLeFichierSous; }
TypeOuvrirDossier OuvertureDossierInstallee() { return gOuvrirDossier; }

// --- image target

TCibleRapportImage::TCibleRapportImage(TRapport& rapport)
    : TCibleRapport(rapport), FPrinterDisponible(TOptionsCible::ImprimanteParDefautExiste()) {
  // Read once at construction: a change of default printer afterwards does not alter the size of
  // the pages of this target.
  FResolutionImprimante = FPrinterDisponible
                              ? TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter()
                              : TConvertisseurUnitesImp::kResolutionImprimanteParDefaut;
}

std::unique_ptr<TOptionsCible> TCibleRapportImage::CreerOptions() { return std::make_unique<TOptionsCibleImage>(); }

TypeResolutionImp TCibleRapportImage::ResolutionCible() const {
  return FPrinterDisponible ? FResolutionImprimante : TConvertisseurUnitesImp::kResolutionImprimanteParDefaut;
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImage::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ResolutionCible(),
                                                   TConvertisseurUnitesImp::PixelsPerInchScreenSysteme());
}

TTailleImp TCibleRapportImage::PapierEcran(TypeOrientationImp orientation) {
  const TRenduImage& rendu = OptionsImage().FRenduImage;
  TTailleImp t = rendu.TailleDocumentPixel();
  // A custom format keeps its width and height as entered; only the standard formats are turned
  // for landscape.
  if (orientation == poLandscape && rendu.FormatDocument() != impPersonnalise) std::swap(t.cx, t.cy);
  return t;
}

void TCibleRapportImage::TaillePageImprimable(TTailleImp& taille) {
  const TTailleImp papier = PapierEcran(Rapport().Options().FOrientation);
  const TypeResolutionImp cible = ResolutionCible();
  const TypeResolutionImp ecran = TConvertisseurUnitesImp::PixelsPerInchScreenSysteme();
  // With paper of 794 × 1123 screen pixels at 96 and a target at 600, the width is 4962.5, rounded
  // to 4963, and the height 7018.75, rounded to 7019.
  taille = {MulDivImp(papier.cx, cible.X, ecran.X), MulDivImp(papier.cy, cible.Y, ecran.Y)};
}

void TCibleRapportImage::TailleFeuille(TTailleImp& taille) {
  // No margins are taken off here: the whole sheet counts as printable, and the report receives
  // the same size as the caller.
  TaillePageImprimable(taille);
  Rapport().SetTaillePage(taille);
}

void TCibleRapportImage::AffecterTaillePapier(TypeOrientationImp orientation) {
  const TRenduImage& rendu = OptionsImage().FRenduImage;
  TTailleImp mm = rendu.TailleDocumentMM();
  // Same turning rule as PapierEcran; the two must stay alike or the paper size given to the
  // report would disagree with the page size.
  if (orientation == poLandscape && rendu.FormatDocument() != impPersonnalise) std::swap(mm.cx, mm.cy);
  Rapport().SetTaillePapier(mm);
}

void TCibleRapportImage::ConfigurerCible() { AffecterTaillePapier(Rapport().Options().FOrientation); }

void TCibleRapportImage::OrienterCible(TypeOrientationImp orientation) { AffecterTaillePapier(orientation); }

void TCibleRapportImage::LireConfigurationCible(bool& cibleModifiee) {
  cibleModifiee = false;
  ConfigurerCible();
}

void TCibleRapportImage::CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile,
                                               std::unique_ptr<QPainter>& canevas) {
  TTailleImp taille;
  // The size follows the report's current orientation, so that has to be set before a page is
  // recorded.
  TaillePageImprimable(taille);
  CreerImagePage(taille, metafile, canevas);
}

// --- PDF generation

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport& rapport) : TCibleRapportImage(rapport) {}

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

std::unique_ptr<TOptionsCible> TCibleRapportGenerationPDF::CreerOptions() {
  return std::make_unique<TOptionsCiblePDF>();
}

bool TCibleRapportGenerationPDF::Lancer() {
  throw EExceptionImpression(rs::CiblesRapport_RS_LancerNonGere());
}

void TCibleRapportGenerationPDF::InitPDF(bool) {
  FPDFPrinter.reset();
  auto pdf = std::make_unique<TPDFNorvel>();
  pdf->SetSortieFichier(false);
  const TOptionsCiblePDF& o = OptionsPDF();
  pdf->FImprimable = o.FPDFImprimable && o.FAutorisePDFImprimable;
  pdf->FModifiable = o.FPDFModifiable && o.FAutorisePDFImprimable;
  if (!pdf->FModifiable) pdf->FMotDePasseUtilisateur = o.FPDFProtegeParMdp ? o.PDFMotDePasse() : std::string();
  // Stored last: if preparing the writer throws, FPDFPrinter stays null and GenererUnDocumentPDF
  // builds a new one.
  FPDFPrinter = std::move(pdf);
}

void TCibleRapportGenerationPDF::LibererPDF() { FPDFPrinter.reset(); }

bool TCibleRapportGenerationPDF::GenererUnDocumentPDF(const TDocument& document, TStream* fluxSortie) {
  if (document.Pages().Count() == 0) return false;
  // A caller that did not prepare a writer gets one in memory mode.
  if (!FPDFPrinter) InitPDF(false);
  TPDFNorvel& pdf = *FPDFPrinter;
  // The extension is added to whatever name the writer holds, so callers set a name without
  // extension before each document; "job" becomes "job.pdf".
  pdf.SetNomFichier(pdf.NomFichier() + ".pdf");
  // Runs once the name is complete and before the document starts. It lies outside the try block,
  // so an exception from it goes straight to the caller without TraiterErreurGeneration.
  AvantGenerationDocument();
  if (fluxSortie) pdf.SetFluxSortie(fluxSortie);
  const TypeResolutionImp resolution = ResolutionCible();
  const TypeResolutionImp ecran = TConvertisseurUnitesImp::PixelsPerInchScreenSysteme();
  try {
    pdf.DebuterDocument();
    for (const TPage& page : document.Pages().Items()) {
      // The report's orientation follows the page, because TaillePageImprimable reads it. After
      // the loop it keeps the value of the last page.
      Rapport().Options().FOrientation = page.FOrientation;
      const QPicture* image = Rapport().GetPageApercu(page.FNumeroPage);
      // A page without a picture is left out of the PDF and does not advance the progress here.
      if (!image) continue;
      // The sheet is measured again for each page, so one document can mix orientations. 794 ×
      // 1123 pixels at 96 make 595 × 842 points.
      const TTailleImp papier = PapierEcran(page.FOrientation);
      // Points, rounded down.
      const TTailleImp points{static_cast<int32_t>(static_cast<int64_t>(papier.cx) * 72 / ecran.X),
                              static_cast<int32_t>(static_cast<int64_t>(papier.cy) * 72 / ecran.Y)};
      pdf.DessinerPage(*image, points, resolution.X);
      Rapport().Progresser(1);
    }
    pdf.TerminerDocument();
  } catch (const EExceptionImpressionInterruption&) {
    // Interruptions and aborts are caught ahead of the general case so that a cancelled job does
    // not reach TraiterErreurGeneration and its error message.
    pdf.AbandonnerDocument();
    throw;
  } catch (const EAbort&) {
    pdf.AbandonnerDocument();
    throw;
  } catch (const std::exception& e) {
    pdf.AbandonnerDocument();
    // When the descendant has dealt with the error, the false result lets Lancer carry on with the
    // next document; otherwise the original exception is raised again.
    if (!TraiterErreurGeneration(e)) throw;
    return false;
  }
  return true;
}

// --- PDF files

void TCibleRapportPDF::InitPDF(bool sortieFichier) {
  TCibleRapportGenerationPDF::InitPDF(sortieFichier);
  // Must follow the inherited call, which creates the writer and puts it in memory mode.
  if (sortieFichier) FPDFPrinter->SetSortieFichier(true);
}

bool TCibleRapportPDF::TraiterErreurGeneration(const std::exception&) {
  // The name already carries its extension, added by GenererUnDocumentPDF, so the user sees
  // "job.pdf" without the folder.
  const std::string nom = FPDFPrinter ? NomSansDossier(FPDFPrinter->NomFichier()) : std::string();
  MessageErreurAvecTitre(rs::CiblesRapport_RS_FichierDejaOuvert(),
                         rs::CiblesRapport_RS_CreationDe() + " \"" + nom + "\" " + rs::CiblesRapport_RS_Impossible() +
                             "!");
  return true;
}

bool TCibleRapportPDF::Lancer() {
  TRapport& rapport = Rapport();
  rapport.MasquerProgression();
  TOptionsCiblePDF& options = OptionsPDF();
  std::string dossier = options.FRepertoire;
  std::string nom = rapport.Options().FNomDuJob;
  if (options.FConfirmationRepertoire) {
    // The dialog receives the folder and name by reference and may change both. It asks about
    // overwriting only for a single file; with one file per resource the final names are built
    // later from the chosen one.
    const bool choisi = gEnregistrerLeFichierSous &&
                        gEnregistrerLeFichierSous(dossier, nom, "pdf", "pdf", !options.FUnDocumentParRessource);
    if (!choisi) {
      // Cancelling also drops the current converter, and the report's pages are left as they are.
      DefinirConvertisseurCourant(nullptr);
      return false;
    }
  }
  rapport.AfficherProgression();
  // The chosen folder goes back into the options even if the generation fails later; the chosen
  // name serves this run only.
  options.FRepertoire = dossier;
  int32_t ecrits = 0;
  try {
    // Pages already generated are reused instead of being built twice.
    if (rapport.NumeroDernierePage() == 0) {
      rapport.TitreInfoProgression(rs::CiblesRapport_RS_GenerationEnCours());
      rapport.GenererPages();
    }
    rapport.ValiderGenerationPage();
    InitPDF(true);
    TListeDocuments& documents = ListeDocuments();
    rapport.InitProgression(documents.NombrePagesTotal());
    rapport.TitreInfoProgression(rs::CiblesRapport_RS_CreationFichiersPDF() + " ...");
    if (options.FUnDocumentParRessource) {
      for (int32_t n = 0; n < documents.Count(); ++n) {
        const TDocument* document = documents.GetValeur(n);
        if (!document) continue;
        FPDFPrinter->SetNomFichier(JoindreNomFichierPDF(dossier, nom + " " + document->NomEnAscii()));
        // Empty documents and handled errors are not counted and do not stop the loop: with three
        // documents of which one is empty and one fails, one file is counted and the result is
        // true.
        if (GenererUnDocumentPDF(*document, nullptr)) ++ecrits;
      }
    } else {
      FPDFPrinter->SetNomFichier(JoindreNomFichierPDF(dossier, nom));
      if (GenererUnDocumentPDF(documents.DocumentUnique(), nullptr)) ++ecrits;
    }
  } catch (...) {
    // Pages and writer are released on failure as on success, then the exception continues to the
    // caller.
    rapport.LibererPages();
    LibererPDF();
    throw;
  }
  rapport.LibererPages();
  LibererPDF();
  if (ecrits > 0 && options.FOuvertureDossier && gOuvrirDossier) gOuvrirDossier(dossier);
  return ecrits > 0;
}

// --- list

void TListeCibleRapport::AjouterCible(std::unique_ptr<TCibleRapport> cible, TypeCibleRapport type) {
  // A kind out of range is ignored, and the target passed in is freed on return because it is
  // owned by the parameter.
  if (type >= kNbTypesCibleRapport) return;
  FListe[type] = std::move(cible);
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport type) const {
  if (type == impCibleAucune || type >= kNbTypesCibleRapport) return nullptr;
  return FListe[type].get();
}

void TListeCibleRapport::Vider() {
  // Pointers obtained earlier from GetCibleRapport dangle after this.
  for (auto& c : FListe) c.reset();
}

}  // namespace kc
