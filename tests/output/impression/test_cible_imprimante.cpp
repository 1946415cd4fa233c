// The printer target, its printer sent to a PDF file (no printer needed): a
// page range prints exactly its sheets; the print alert; the paper check;
// the settings applied before a generation and put back after it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../Commande.h"
#include "ImprimablesEssai.h"
#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "output/impression/CibleImprimante.h"
#include "output/impression/ExceptionsImpression.h"
#include "output/impression/Rapport.h"
#include "output/impression/TextesPage.h"

namespace essai_output_impression_cible_imprimante {

using namespace kc;
using essai_output_impression_imprimables::TImprimableLignes;
using essai_output_impression_imprimables::TMessagesVus;
using kc::essais::ExecuterCommande;

// Lines that fill eight A4 pages at 300 dots per inch.
constexpr int kLignesHuitPages = 8 * 31 - 5;

// Tests here print into a PDF in the fixture's temporary folder, then read that file back with
// command-line PDF tools. What the target asks the user lands in the recorder inherited from the
// base fixture, which also supplies the answer.
class CibleImprimante : public essai_output_impression_imprimables::TEssaiCible {
 protected:
  // A portrait report of eight pages whose printer writes a PDF file; the
  // pages are generated and validated.
  void Preparer(TRapport& rapport, TCibleRapportImprimante& cible) {
    // The printer is given its PDF output, file and paper before the pages are generated. The
    // printable gets no document name, so its NouveauDocument returns false for each page and the
    // report stays a single document.
    rapport.Options().FOrientation = poPortrait;
    rapport.Options().FAvecDate = false;
    rapport.Options().FNomDuJob = "Essai";
    rapport.SetCibleRapport(&cible);
    cible.Imprimante().setOutputFormat(QPrinter::PdfFormat);
    cible.Imprimante().setOutputFileName(QString::fromStdString(Sortie()));
    cible.Imprimante().setPageSize(QPageSize(QPageSize::A4));
    cible.OptionsImprimante().FQualite = 300;
    rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, kLignesHuitPages);
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    // 243 lines at 31 a page fill seven pages (217 lines) and leave 26 for the eighth. The page
    // ranges used by the tests rely on this count.
    ASSERT_EQ(rapport.NumeroDernierePage(), 8);
  }
  std::string Sortie() const { return FDossier.filePath("sortie.pdf").toStdString(); }
};

// The first numbered line of a page.
std::string PremiereLigne(const QPicture& page) {
  // With no document name the printable draws " ligne 63"; cutting at "ligne" drops the leading
  // space, so the result can be searched for in the text of the PDF.
  for (const TTexteLuImp& t : LireTextesPage(page))
    if (const size_t p = t.Texte.find("ligne"); p != std::string::npos) return t.Texte.substr(p);
  return {};
}

// Returns -1 when pdfinfo prints no page count, so a comparison with an expected count fails
// instead of stoi throwing. EXPECT is used because ASSERT cannot stand in a function that returns
// a value.
int NombrePagesPdf(const std::string& fichier) {
  int code = 0;
  const std::string info = ExecuterCommande("pdfinfo '" + fichier + "'", code);
  EXPECT_EQ(code, 0) << info;
  const size_t p = info.find("Pages:");
  // "Pages:" is six characters long; stoi then skips the blanks before the number and stops at the
  // end of the line.
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// The page is counted in sheets of the PDF, not in pages of the report: after printing pages 3 to
// 5, sheet 1 holds page 3. The final "-" sends the text to standard output.
std::string TextePagePdf(const std::string& fichier, int page) {
  int code = 0;
  const std::string n = std::to_string(page);
  const std::string texte = ExecuterCommande("pdftotext -f " + n + " -l " + n + " '" + fichier + "' -", code);
  EXPECT_EQ(code, 0) << texte;
  return texte;
}

TEST_F(CibleImprimante, PageRangePrintsExactlyItsSheets) {
  TRapport rapport;
  TCibleRapportImprimante cible(rapport);
  Preparer(rapport, cible);
  // The first lines are read before printing, since Lancer frees the pages. Numbering runs on from
  // page to page: at 31 lines a page, page 3 starts at "ligne 63", page 5 at "ligne 125" and page
  // 6 at "ligne 156".
  const std::string ligne3 = PremiereLigne(*rapport.GetPageApercu(3));
  const std::string ligne5 = PremiereLigne(*rapport.GetPageApercu(5));
  const std::string ligne6 = PremiereLigne(*rapport.GetPageApercu(6));
  ASSERT_FALSE(ligne3.empty());
  rapport.SetRangePage(3, 5);
  ASSERT_TRUE(cible.Lancer());
  EXPECT_EQ(rapport.NumeroDernierePage(), 0) << "pages freed after printing";
  EXPECT_EQ(NombrePagesPdf(Sortie()), 3);
  // The newline makes the whole number match, so that "ligne 12" would not be found inside "ligne
  // 125".
  EXPECT_NE(TextePagePdf(Sortie(), 1).find(ligne3 + "\n"), std::string::npos);
  const std::string derniere = TextePagePdf(Sortie(), 3);
  EXPECT_NE(derniere.find(ligne5 + "\n"), std::string::npos) << derniere;
  // The first line of page 6 must be missing from the last sheet, which shows that nothing past
  // the range was printed.
  EXPECT_EQ(derniere.find(ligne6 + "\n"), std::string::npos) << derniere;
  EXPECT_TRUE(Messages().Vus.empty());
}

TEST_F(CibleImprimante, AlertAskedOnlyAboveTheLimit) {
  struct Cas {
    const char* nom;
    bool declencher;
    int32_t limite;
    int32_t derniere;
    int reponse;
    bool demande;
    bool interrompu;
  };
  // The limit is compared with the pages of the range, not with the eight of the report: 5 pages
  // against a limit of 5 raise no question, 6 do. A limit of 0 means none. Rows that expect no
  // question still answer mrNo, so an unwanted one would also stop the printing.
  const Cas cas[] = {
      {"at the limit", true, 5, 5, mrNo, false, false},
      {"above, yes", true, 5, 6, mrYes, true, false},
      {"above, no", true, 5, 6, mrNo, true, true},
      {"no limit", true, 0, 8, mrNo, false, false},
      {"alert off", false, 5, 8, mrNo, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The recorder and the folder serve all the rows. Without this reset, the six sheets printed
    // by "above, yes" would still be there when "above, no" checks that no file exists.
    Messages().Vus.clear();
    Messages().ReponseConfirmation = c.reponse;
    QFile::remove(QString::fromStdString(Sortie()));
    TRapport rapport;
    TCibleRapportImprimante cible(rapport);
    Preparer(rapport, cible);
    cible.Options().FDeclencherAlerteCible = c.declencher;
    cible.Options().FLimiteAlerteCible = c.limite;
    rapport.SetRangePage(1, c.derniere);
    if (c.interrompu) {
      try {
        cible.Lancer();
        ADD_FAILURE() << "no interruption";
      } catch (const EExceptionImpressionInterruption& e) {
        EXPECT_STREQ(e.what(), "Interruption impression utilisateur");
      }
      // The question comes before anything is written: a refusal leaves no PDF, yet the pages are
      // freed as after a normal run.
      EXPECT_FALSE(QFile::exists(QString::fromStdString(Sortie())));
      EXPECT_EQ(rapport.NumeroDernierePage(), 0) << "pages freed after the refusal";
    } else {
      EXPECT_TRUE(cible.Lancer());
      EXPECT_EQ(NombrePagesPdf(Sortie()), c.derniere);
    }
    // Comparing the whole list also checks that the question is asked once. The leading 1 is the
    // message's genre, as TMessagesVus writes it.
    const std::vector<std::string> attendu =
        c.demande ? std::vector<std::string>{"[1|Attention !|Vous avez lancé une impression de " +
                                             std::to_string(c.derniere) +
                                             " pages. Confirmez-vous cette impression ?]"}
                  : std::vector<std::string>{};
    EXPECT_EQ(Messages().Vus, attendu);
  }
}

// A portrait page on a landscape sheet is turned +90°: its top lines land
// along the sheet's right edge, nothing on the left half.
TEST_F(CibleImprimante, PortraitPageTurnedOntoALandscapeSheet) {
  // Date and page number are switched off so that the three lines are the sole marks expected on
  // the sheet; a footer or header could put dark pixels in the half that must stay blank.
  TRapport rapport;
  TCibleRapportImprimante cible(rapport);
  rapport.Options().FOrientation = poPortrait;
  rapport.Options().FAvecDate = false;
  rapport.Options().FAvecPage = false;
  rapport.SetCibleRapport(&cible);
  cible.Imprimante().setOutputFormat(QPrinter::PdfFormat);
  cible.Imprimante().setOutputFileName(QString::fromStdString(Sortie()));
  cible.Imprimante().setPageSize(QPageSize(QPageSize::A4));
  cible.OptionsImprimante().FQualite = 100;
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 3);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NumeroDernierePage(), 1);
  // The sheet is turned after the page has been generated, so a portrait page meets a landscape
  // sheet.
  cible.Imprimante().setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(cible.ImprimerDocument(cible.ListeDocuments().DocumentUnique(), 1, 1));
  // Lancer is not used here, so the test frees the pages itself.
  rapport.LibererPages();

  int code = 0;
  const std::string image = FDossier.filePath("feuille").toStdString();
  // At 20 dots per inch an A4 landscape sheet is about 234 by 165 pixels, quick to scan. With
  // -singlefile the image is named "feuille.png", without a page number.
  const std::string rendu =
      ExecuterCommande("pdftoppm -png -r 20 -singlefile '" + Sortie() + "' '" + image + "'", code);
  ASSERT_EQ(code, 0) << rendu;
  const QImage feuille(QString::fromStdString(image + ".png"));
  ASSERT_FALSE(feuille.isNull());
  ASSERT_GT(feuille.width(), feuille.height());
  int gauche = 0, droite = 0;
  // A pixel counts as ink below a grey level of 160, which leaves out the faint edges of smoothed
  // text.
  for (int y = 0; y < feuille.height(); ++y)
    for (int x = 0; x < feuille.width(); ++x)
      if (qGray(feuille.pixel(x, y)) < 160) (x < feuille.width() / 2 ? gauche : droite) += 1;
  EXPECT_EQ(gauche, 0);
  EXPECT_GT(droite, 20);
}

// A plain TEST needs a suite name other than the fixture's, as GoogleTest does not let TEST and
// TEST_F share one. Nothing is printed here.
TEST(CibleImprimantePapier, PaperCheckFallsBackToA4ThenToTheFirstPaper) {
  struct Cas {
    const char* nom;
    int16_t choisi;
    std::vector<std::pair<std::string, int16_t>> liste;
    int16_t attendu;
  };
  // A listed paper is kept even when A4 (9) is there too. An absent one, 70, gives way to A4
  // wherever it stands in the list, else to the first entry, 8. With an empty list the choice
  // stays.
  const Cas cas[] = {
      {"listed stays", 1, {{"A3", 8}, {"A4", 9}, {"Letter", 1}}, 1},
      {"absent, A4 listed", 70, {{"A3", 8}, {"A4", 9}, {"Letter", 1}}, 9},
      {"absent, no A4", 70, {{"A3", 8}, {"Letter", 1}}, 8},
      {"no paper listed", 70, {}, 70},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapport rapport;
    TCibleRapportImprimante cible(rapport);
    cible.OptionsImprimante().FFormatPapier = c.choisi;
    cible.OptionsImprimante().FFormatPapierDisponible = c.liste;
    cible.ControlerConfigurationCible();
    EXPECT_EQ(cible.OptionsImprimante().FFormatPapier, c.attendu);
  }
}

TEST(CibleImprimantePapier, SettingsAppliedThenPutBack) {
  TRapport rapport;
  TCibleRapportImprimante cible(rapport);
  rapport.SetCibleRapport(&cible);
  QPrinter& p = cible.Imprimante();
  // The printer starts with values that differ from the options set below, so each setting shows
  // both when it is applied and when it is put back.
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setPageSize(QPageSize(QPageSize::A4));
  p.setPageOrientation(QPageLayout::Portrait);
  p.setCopyCount(1);
  p.setColorMode(QPrinter::Color);
  p.setCollateCopies(false);
  TOptionsCibleImprimante& o = cible.OptionsImprimante();
  o.FNbCopies = 3;
  o.FCopiesTriees = true;
  o.FNoirEtBlanc = true;
  o.FFormatPapier = 11;  // A5
  rapport.Options().FOrientation = poLandscape;

  cible.ConfigurerCible();
  EXPECT_EQ(p.copyCount(), 3);
  EXPECT_TRUE(p.collateCopies());
  EXPECT_EQ(p.colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
  // A5 is 148 by 210 mm; the size is in tenths of a millimetre, width first, and landscape swaps
  // the sides to 2100 by 1480.
  EXPECT_EQ(rapport.TaillePapier(), (TTailleImp{2100, 1480}));

  bool modifie = false;
  // The paper is cleared so that the 11 found afterwards can only have been read back from the
  // printer; this difference is also what sets modifie.
  o.FFormatPapier = 0;
  cible.LireConfigurationCible(modifie);
  EXPECT_TRUE(modifie);
  EXPECT_EQ(o.FFormatPapier, 11);
  EXPECT_EQ(o.FNbCopies, 3);
  EXPECT_TRUE(o.FNoirEtBlanc);

  cible.Liberer();
  EXPECT_EQ(p.copyCount(), 1);
  EXPECT_FALSE(p.collateCopies());
  EXPECT_EQ(p.colorMode(), QPrinter::Color);
  EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Portrait);
  // Nothing saved any more: a second release changes nothing.
  p.setCopyCount(2);
  // The copy count was changed to 2 by hand; a release that still held the saved settings would
  // bring it back to 1.
  cible.Liberer();
  EXPECT_EQ(p.copyCount(), 2);
}

}  // namespace essai_output_impression_cible_imprimante
