#pragma once
// The report targets that output pages as pictures or PDF files, and the list
// that holds one target per kind. The image target only sizes and records
// the pages (the caller takes the pictures); the PDF targets write each
// document of the report through the PDF writer (EcrivainPDF.h).
//
// Without a printer the pages are recorded at 600 dots per inch; with one,
// at the printer's resolution.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "output/impression/Rapport.h"

namespace kc {

class TPDFNorvel;
class TStream;

// Kinds of target, in this order.
enum TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
};
inline constexpr int kNbTypesCibleRapport = 7;

// A page picture of that size (device pixels) with its painter.
void CreerImagePage(const TTailleImp& taille, std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas);

// Rounded a × b ÷ c (halves away from zero), 0 when c is 0.
int32_t MulDivImp(int32_t a, int32_t b, int32_t c);

class TCibleRapportImage : public TCibleRapport {
 public:
  explicit TCibleRapportImage(TRapport& rapport);

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  TOptionsCibleImage& OptionsImage() { return static_cast<TOptionsCibleImage&>(Options()); }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // The paper of the options in screen pixels (swapped in landscape unless
  // custom), scaled from the screen's resolution to the target's.
  void TaillePageImprimable(TTailleImp& taille) override;
  void TailleFeuille(TTailleImp& taille) override;
  void ConfigurerCible() override;
  void OrienterCible(TypeOrientationImp orientation) override;
  void LireConfigurationCible(bool& cibleModifiee) override;
  // A picture of the printable page size with its painter.
  void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas) override;
  // False: the caller takes the pictures.
  bool Lancer() override { return false; }

  bool PrinterDisponible() const { return FPrinterDisponible; }
  // The printer's resolution, or 600 × 600 without a printer.
  TypeResolutionImp ResolutionCible() const;

 protected:
  // The paper in screen pixels for that orientation.
  TTailleImp PapierEcran(TypeOrientationImp orientation);
  // The paper in tenths of a millimetre for that orientation.
  void AffecterTaillePapier(TypeOrientationImp orientation);

  bool FPrinterDisponible;
  TypeResolutionImp FResolutionImprimante;
};

class TCibleRapportGenerationPDF : public TCibleRapportImage {
 public:
  explicit TCibleRapportGenerationPDF(TRapport& rapport);
  ~TCibleRapportGenerationPDF() override;

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  TOptionsCiblePDF& OptionsPDF() { return static_cast<TOptionsCiblePDF&>(Options()); }
  // Raises EExceptionImpression: only the descendants output.
  bool Lancer() override;

  // A new writer in memory mode: printing permitted with PDFImprimable and
  // AutorisePDFImprimable, changes with PDFModifiable and
  // AutorisePDFImprimable; without changes, the user password when
  // PDFProtegeParMdp.
  virtual void InitPDF(bool sortieFichier);
  // Writes the document's pages (into the stream when one is given). False
  // for an empty document and for a document whose error was dealt with by
  // TraiterErreurGeneration; other errors are raised.
  bool GenererUnDocumentPDF(const TDocument& document, TStream* fluxSortie);
  TPDFNorvel* PDFPrinter() const { return FPDFPrinter.get(); }

 protected:
  virtual void AvantGenerationDocument() {}
  // True when the error is dealt with (the output goes on).
  virtual bool TraiterErreurGeneration(const std::exception&) { return false; }
  void LibererPDF();

  std::unique_ptr<TPDFNorvel> FPDFPrinter;
};

// Chooses the folder and name of a file (the save dialog): true when chosen.
using TypeEnregistrerLeFichierSous = bool (*)(std::string& dossier, std::string& nom, const std::string& extension,
                                              const std::string& filtre, bool confirmerEcrasement);
// The windows install their dialog; null: none (a folder to confirm is then
// taken as cancelled).
void InstallerEnregistrerLeFichierSous(TypeEnregistrerLeFichierSous fonction);
TypeEnregistrerLeFichierSous EnregistrerLeFichierSousInstalle();
// Opens a folder in the desktop's file manager.
using TypeOuvrirDossier = void (*)(const std::string& dossier);
void InstallerOuvertureDossier(TypeOuvrirDossier fonction);
TypeOuvrirDossier OuvertureDossierInstallee();

class TCibleRapportPDF : public TCibleRapportGenerationPDF {
 public:
  using TCibleRapportGenerationPDF::TCibleRapportGenerationPDF;

  // Writes one file per named document with one document per resource, else
  // one file named after the job, into OptionsPDF().FRepertoire. False when
  // the folder choice is cancelled or no file was written.
  bool Lancer() override;
  void InitPDF(bool sortieFichier) override;
  bool PourEMail() const { return FPourEmail; }
  void SetPourEMail(bool valeur) { FPourEmail = valeur; }

 protected:
  // Shows "Création de "<file>" impossible!" with the advice to close the
  // file elsewhere; true.
  bool TraiterErreurGeneration(const std::exception& e) override;

 private:
  bool FPourEmail = false;
};

// One target per kind, owned.
class TListeCibleRapport {
 public:
  TListeCibleRapport() = default;
  TListeCibleRapport(const TListeCibleRapport&) = delete;
  TListeCibleRapport& operator=(const TListeCibleRapport&) = delete;

  // Takes the target; one already held for that kind is freed.
  void AjouterCible(std::unique_ptr<TCibleRapport> cible, TypeCibleRapport type);
  // Null for impCibleAucune and for a kind without target.
  TCibleRapport* GetCibleRapport(TypeCibleRapport type) const;
  void Vider();

 private:
  std::array<std::unique_ptr<TCibleRapport>, kNbTypesCibleRapport> FListe;
};

}  // namespace kc
