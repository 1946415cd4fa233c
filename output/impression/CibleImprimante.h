#pragma once
// The printer target: a QPrinter (through CUPS) set up from the target
// options before the generation, restored afterwards (Liberer), and fed the
// recorded pages of a range, one sheet per page. A page whose orientation
// differs from the printer's is turned a quarter to land on the sheet.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "output/impression/Rapport.h"

class QPainter;
class QPrinter;

namespace kc {

// Paper codes of the options (the system's numbers).
inline constexpr int16_t kPapierA4 = 9;

class TCibleRapportImprimante : public TCibleRapport {
 public:
  // On the system's default printer at high resolution (a printer without
  // name when none is listed); the non-printable margins are computed.
  explicit TCibleRapportImprimante(TRapport& rapport);
  ~TCibleRapportImprimante() override;

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  TOptionsCibleImprimante& OptionsImprimante() { return static_cast<TOptionsCibleImprimante&>(Options()); }
  // The printer the target drives (tests send it to a PDF file).
  QPrinter& Imprimante() const { return *FImprimante; }

  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // The printable area in device pixels.
  void TaillePageImprimable(TTailleImp& taille) override;
  // The sheet: the paper in device pixels; the report's usable size is the
  // printable area.
  void TailleFeuille(TTailleImp& taille) override;
  void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas) override;
  // Saves the printer's settings, then applies copies, quality, collation,
  // colour and paper of the options and the report's orientation.
  void ConfigurerCible() override;
  // Puts back the settings saved by ConfigurerCible (same printer only);
  // the saved copy is forgotten in every case.
  void Liberer() override;
  // Reads the printer's settings into the options (cibleModifiee: the paper
  // code changed), rebuilds the list of its papers and checks the paper.
  void LireConfigurationCible(bool& cibleModifiee) override;
  // The chosen paper when listed, else A4 when listed, else the first paper
  // of the list (sorted by name).
  void ControlerConfigurationCible();
  void SetCollate(bool collation);
  void OrienterCible(TypeOrientationImp orientation) override;
  bool EstNoirEtBlanc() override { return OptionsImprimante().FNoirEtBlanc; }
  bool EstAdaptePourNoirEtBlanc() override { return OptionsImprimante().FLisibiliteNoirEtBlanc; }
  // Prints the range (every page with one document per resource); false
  // when the range is empty or nothing was printed.
  bool Lancer() override;

  // Asks before printing more pages than the alert's limit; No raises
  // EExceptionImpressionInterruption.
  void AlerteRefusee(int32_t nbPages);
  // Pages of the document within the range, one sheet each; false for an
  // empty document and when the printer does not print.
  bool ImprimerDocument(const TDocument& document, int32_t premiere, int32_t derniere);

 private:
  struct TReglagesSauves;
  void TournerQuart(QPainter& peintre, TypeOrientationImp orientationPage);
  void FinirTravail(bool abandon);

  std::unique_ptr<QPrinter> FImprimante;
  std::unique_ptr<QPainter> FPeintre;
  std::unique_ptr<TReglagesSauves> FSauvegarde;
};

}  // namespace kc
