// The PDF target on the offscreen platform: a three-page A4 report written,
// checked and rendered by the PDF tools (qpdf, pdfinfo, pdftoppm); the
// protection of the file; one file per named document; a document that
// cannot be written (its error shown, the next one still written, the old
// file kept); the image target's page size; the target list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <unistd.h>

#include <sys/wait.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../Commande.h"
#include "../../ui/commun/ComparaisonImages.h"
#include "ImprimablesEssai.h"
#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Stream.h"
#include "output/impression/CiblesRapport.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/EcrivainPDF.h"
#include "output/impression/ExceptionsImpression.h"
#include "output/impression/Rapport.h"

namespace essai_output_impression_cibles_pdf {

using namespace kc;
using kc::essais::ExecuterCommande;
using essai_output_impression_imprimables::TImprimableLignes;
using essai_output_impression_imprimables::TMessagesVus;

// The PDF target as on a machine without printer, whatever this one has.
class TCiblePDFSansImprimante : public TCibleRapportPDF {
 public:
  // The flag is set in the constructor body because a derived class cannot initialise a base
  // member in its initialiser list. It therefore overwrites whatever the base constructor found on
  // the machine.
  explicit TCiblePDFSansImprimante(TRapport& rapport) : TCibleRapportPDF(rapport) { FPrinterDisponible = false; }
};

// The image target's counterpart of the class above, so that page sizes do not depend on a printer
// installed on the machine.
class TCibleImageSansImprimante : public TCibleRapportImage {
 public:
  explicit TCibleImageSansImprimante(TRapport& rapport) : TCibleRapportImage(rapport) { FPrinterDisponible = false; }
};

// A file that cannot be opened gives an empty string, the same as an empty file. Callers compare
// with a known content, so both show up as a difference.
std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// An existing file is truncated. The bytes are flushed and the file closed by the stream's
// destructor, so the content is on disk once the function returns.
void Ecrire(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary);
  f << octets;
}

bool Contient(const std::string& texte, const std::string& morceau) { return texte.find(morceau) != std::string::npos; }

// The fields of pdfinfo's answer ("Name:   value"), values trimmed.
std::map<std::string, std::string> ChampsPdfinfo(const std::string& sortie) {
  std::map<std::string, std::string> champs;
  std::istringstream lignes(sortie);
  std::string ligne;
  while (std::getline(lignes, ligne)) {
    // The cut is at the first colon, so a value may hold colons itself: "Encrypted: yes (print:yes
    // copy:no" gives the name "Encrypted" and keeps the rest whole.
    const size_t deuxPoints = ligne.find(':');
    if (deuxPoints == std::string::npos) continue;
    const size_t debut = ligne.find_first_not_of(' ', deuxPoints + 1);
    // A name with nothing but spaces after its colon gets an empty value; substr would throw
    // std::out_of_range if it were given npos. A name seen twice keeps its last value.
    champs[ligne.substr(0, deuxPoints)] = debut == std::string::npos ? std::string() : ligne.substr(debut);
  }
  return champs;
}

// The exit status of a command run by ExecuterCommande.
int Sortie(int code) { return code >= 0 && WIFEXITED(code) ? WEXITSTATUS(code) : -1; }

class CiblesPDF : public essai_output_impression_imprimables::TEssaiCible {
 protected:
  void SetUp() override {
    TEssaiCible::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    int code = 0;
    // The tools are tried before the test body. A fatal failure in SetUp makes GoogleTest skip the
    // body, so a tool that is not installed is reported by name rather than as a bad PDF.
    for (const char* outil : {"qpdf --version", "pdfinfo -v", "pdftoppm -v"}) {
      ExecuterCommande(outil, code);
      ASSERT_EQ(code, 0) << outil << " manque (scripts/setup)";
    }
  }

  // A portrait A4 report named "Rapport" without date (its header stays the
  // same from one run to the next) writing into dossier.
  void Preparer(TRapport& rapport, TCibleRapportPDF& cible, const std::string& dossier) {
    rapport.Options().FOrientation = poPortrait;
    rapport.Options().FAvecDate = false;
    // The job name becomes the file name: "Rapport.pdf" for a single unnamed document,
    // "Rapport_Alpha.pdf" for a document named Alpha.
    rapport.Options().FNomDuJob = "Rapport";
    rapport.SetCibleRapport(&cible);
    cible.OptionsPDF().FRepertoire = dossier;
    // With the confirmation off, the target writes into the folder without asking for it.
    // CancelledFolderChoiceWritesNothing turns it on again after this call.
    cible.OptionsPDF().FConfirmationRepertoire = false;
  }

  // Path of an entry in the test's temporary folder. The commands put it between single quotes, so
  // nom must not contain one.
  std::string Chemin(const std::string& nom) const { return FDossier.filePath(QString::fromStdString(nom)).toStdString(); }
};

TEST_F(CiblesPDF, ThreePageA4ReportPassesTheToolsAndLooksRight) {
  TRapport rapport;
  TCiblePDFSansImprimante cible(rapport);
  Preparer(rapport, cible, FDossier.path().toStdString());
  // No names means one unnamed document. Its 150 lines take three pages while 70 lines take two in
  // OneFilePerNamedDocument, so a page holds between 50 and 69 lines.
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 150);
  ASSERT_TRUE(cible.Lancer());
  EXPECT_TRUE(Vus().empty());
  const std::string fichier = Chemin("Rapport.pdf");
  ASSERT_TRUE(QFile::exists(QString::fromStdString(fichier)));

  int code = 0;
  // qpdf leaves with 0 when it has neither errors nor warnings to report. The file is encrypted by
  // default but opens without a password, so neither this command nor pdfinfo is given one.
  const std::string verification = ExecuterCommande("qpdf --check '" + fichier + "'", code);
  EXPECT_EQ(code, 0) << verification;
  EXPECT_TRUE(Contient(verification, "No syntax or stream encoding errors")) << verification;

  const std::string info = ExecuterCommande("pdfinfo '" + fichier + "'", code);
  ASSERT_EQ(code, 0) << info;
  // The map is not const because operator[] inserts an empty value for an absent field; the
  // comparison then fails and prints the whole answer instead of throwing.
  std::map<std::string, std::string> champs = ChampsPdfinfo(info);
  // The page size checked next is 794 × 72 ÷ 96 = 595.5, kept as 595, by 1123 × 72 ÷ 96 = 842.25,
  // kept as 842.
  EXPECT_EQ(champs["Pages"], "3") << info;
  // 794 x 1123 screen pixels at 96 dots per inch, in points rounded down.
  EXPECT_EQ(champs["Page size"], "595 x 842 pts (A4)") << info;
  EXPECT_EQ(champs["Producer"], "Norvel") << info;
  EXPECT_EQ(champs["Author"], "Norvel") << info;
  // Protection is on without any option set. The searched text stops before the closing part of
  // the field, so what pdfinfo adds after "change:no" does not matter.
  EXPECT_TRUE(Contient(champs["Encrypted"], "yes (print:yes copy:no change:no")) << info;

  // The name has no extension: with -singlefile, pdftoppm adds ".png" and no page number. At 36
  // dots per inch the A4 page is about 298 by 421 pixels, enough to compare the layout.
  const std::string image = Chemin("page");
  const std::string rendu = ExecuterCommande("pdftoppm -png -r 36 -f 1 -l 1 -singlefile '" + fichier + "' '" + image + "'", code);
  ASSERT_EQ(code, 0) << rendu;
  QImage page(QString::fromStdString(image + ".png"));
  ASSERT_FALSE(page.isNull());
  // The page goes to the comparison as 32-bit ARGB, whatever format the PNG was loaded in.
  EXPECT_TRUE(essai::ui::ResembleReference(page.convertToFormat(QImage::Format_ARGB32), "impression_pdf_page1"));
}

TEST_F(CiblesPDF, ProtectionFollowsTheOptions) {
  struct Cas {
    const char* nom;
    // The options given to the target, in the order they are set below.
    bool modifiable, autorise, imprimable, protege;
    // What qpdf must find in the file.
    bool chiffre, impressionPermise, motDePasseDemande;
  };
  // Changes are granted only when FPDFModifiable and FAutorisePDFImprimable are both set; the file
  // is then not encrypted at all and the requested password is not used, as in "changes
  // permitted". In the other rows the file is encrypted, printing needs both
  // FAutorisePDFImprimable and FPDFImprimable, and the password follows FPDFProtegeParMdp.
  const Cas cas[] = {
      {"default", false, true, true, false, true, true, false},
      {"password", false, true, true, true, true, true, true},
      {"no printing", false, true, false, false, true, false, false},
      {"changes permitted", true, true, true, true, false, true, false},
      {"changes without permission to print", true, false, true, false, true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new report and target for each row keep the options of one row out of the next. The file
    // name stays the same, so a later row also relies on Lancer replacing the earlier file.
    TRapport rapport;
    TCiblePDFSansImprimante cible(rapport);
    Preparer(rapport, cible, FDossier.path().toStdString());
    rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 3);
    TOptionsCiblePDF& o = cible.OptionsPDF();
    o.FPDFModifiable = c.modifiable;
    o.FAutorisePDFImprimable = c.autorise;
    o.FPDFImprimable = c.imprimable;
    o.FPDFProtegeParMdp = c.protege;
    // The password is set in every row, also where none is expected, which shows that
    // FPDFProtegeParMdp decides and not the presence of a password.
    o.SetPDFMotDePasse("s3cret");
    ASSERT_TRUE(cible.Lancer());
    const std::string fichier = Chemin("Rapport.pdf");
    int code = 0;
    // 0: a password is needed to open; 2: not encrypted; 3: encrypted, opens without one.
    const std::string besoin = ExecuterCommande("qpdf --requires-password '" + fichier + "'", code);
    // A file that asks for a password is encrypted too, so that question comes first: "password"
    // expects 0, "default" 3 and "changes permitted" 2. These statuses are not all zero, hence
    // Sortie.
    EXPECT_EQ(Sortie(code), c.motDePasseDemande ? 0 : c.chiffre ? 3 : 2) << besoin;
    const std::string chiffrement =
        ExecuterCommande("qpdf --show-encryption --password=s3cret '" + fichier + "'", code);
    ASSERT_EQ(code, 0) << chiffrement;
    // An unencrypted file has no permissions to list, so the checks that follow do not apply to
    // it.
    if (!c.chiffre) {
      EXPECT_TRUE(Contient(chiffrement, "File is not encrypted")) << chiffrement;
      continue;
    }
    // Revision 6 of PDF's standard security handler, the one that uses AES-256.
    EXPECT_TRUE(Contient(chiffrement, "R = 6")) << chiffrement;
    // Changes are refused in the last row too, although FPDFModifiable is true there: without
    // FAutorisePDFImprimable it grants nothing.
    EXPECT_TRUE(Contient(chiffrement, "modify anything: not allowed")) << chiffrement;
    EXPECT_TRUE(Contient(chiffrement, "extract for any purpose: not allowed")) << chiffrement;
    EXPECT_TRUE(Contient(chiffrement, c.impressionPermise ? "print high resolution: allowed"
                                                          : "print high resolution: not allowed"))
        << chiffrement;
    // An equality rather than a plain expectation, so a password found in a file that should have
    // none fails as well.
    EXPECT_EQ(Contient(chiffrement, "User password = s3cret"), c.motDePasseDemande) << chiffrement;
  }
}

TEST_F(CiblesPDF, OneFilePerNamedDocument) {
  TRapport rapport;
  TCiblePDFSansImprimante cible(rapport);
  Preparer(rapport, cible, FDossier.path().toStdString());
  cible.OptionsPDF().FUnDocumentParRessource = true;
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{"Alpha", "Bêta"}, 70);
  ASSERT_TRUE(cible.Lancer());
  EXPECT_TRUE(Vus().empty());
  // Sorting by name makes the comparison independent of the order in which the files were written.
  // Comparing the full list also rules out an additional "Rapport.pdf".
  const QStringList fichiers = QDir(FDossier.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  // The accent of "Bêta" is dropped in the file name.
  EXPECT_EQ(fichiers, (QStringList{"Rapport_Alpha.pdf", "Rapport_Beta.pdf"}));
  for (const char* nom : {"Rapport_Alpha.pdf", "Rapport_Beta.pdf"}) {
    int code = 0;
    const std::string info = ExecuterCommande("pdfinfo '" + Chemin(nom) + "'", code);
    ASSERT_EQ(code, 0) << info;
    // 70 lines of 100 pixels take two pages.
    EXPECT_EQ(ChampsPdfinfo(info)["Pages"], "2") << nom << "\n" << info;
  }
}

TEST_F(CiblesPDF, FailedDocumentIsShownAndTheNextStillWritten) {
  TRapport rapport;
  TCiblePDFSansImprimante cible(rapport);
  Preparer(rapport, cible, FDossier.path().toStdString());
  cible.OptionsPDF().FUnDocumentParRessource = true;
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{"Alpha", "Beta"}, 5);
  // A folder in the place of the first file: no one can write it.
  ASSERT_TRUE(QDir(FDossier.path()).mkpath("Rapport_Alpha.pdf/occupe"));
  // Lancer still answers true, since one of the two documents was written;
  // UnwritableFolderShowsTheErrorAndKeepsTheOldFile expects false when the single document fails.
  // The subfolder "occupe" keeps the obstacle from being an empty folder that a simple removal
  // could clear.
  EXPECT_TRUE(cible.Lancer());
  EXPECT_EQ(Vus(), (std::vector<std::string>{"[3|Création de \"Rapport_Alpha.pdf\" impossible!|Vérifiez qu'il n'est "
                                             "pas déjà ouvert par un autre programme.]"}));
  // The folder in the way must survive, neither deleted nor replaced by a file.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Chemin("Rapport_Alpha.pdf"))).isDir());
  int code = 0;
  ExecuterCommande("qpdf --check '" + Chemin("Rapport_Beta.pdf") + "'", code);
  EXPECT_EQ(code, 0);
}

// The file-system identity of this thread becomes an ordinary user's while it
// lives (a root process keeps no right to write a read-only folder then).
class TUtilisateurOrdinaire {
 public:
  // On Linux, a file-system user id going from 0 to another value also takes away the capabilities
  // that let root ignore permissions. The change holds for the calling thread alone. A process
  // that is not root is already subject to the permissions and is left as it is.
  TUtilisateurOrdinaire() {
    if (::geteuid() == 0) {
      ::setfsuid(65534);
      FChange = true;
    }
  }
  // Being a destructor, it gives root's identity back on an early return from a failed ASSERT too.
  // Without FChange, a process that had changed nothing would try to become root.
  ~TUtilisateurOrdinaire() {
    if (FChange) ::setfsuid(0);
  }

 private:
  bool FChange = false;
};

TEST_F(CiblesPDF, UnwritableFolderShowsTheErrorAndKeepsTheOldFile) {
  const std::string dossier = Chemin("verrou");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dossier)));
  const std::string ancien = dossier + "/Rapport.pdf";
  // The old file must exist before the folder loses its write permission below.
  Ecrire(ancien, "ancien contenu");
  // QTemporaryDir creates its folder for the owner alone. Others get the right to read and cross
  // it here, while the thread still has the owner's identity.
  ASSERT_TRUE(QFile::setPermissions(FDossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(dossier), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                                         QFileDevice::ReadOther | QFileDevice::ExeOther));
  // Declared outside the block, so the result is still there once the identity has been restored.
  bool lance = true;
  {
    // Declared first, so destroyed last: the report and the target are still released under the
    // ordinary identity, and the permissions below are changed by the owner again.
    TUtilisateurOrdinaire utilisateur;
    // The setting must hold: a file cannot be made in the folder.
    QFile essai(QString::fromStdString(dossier + "/essai"));
    ASSERT_FALSE(essai.open(QIODevice::WriteOnly)) << "le dossier reste inscriptible";
    TRapport rapport;
    TCiblePDFSansImprimante cible(rapport);
    Preparer(rapport, cible, dossier);
    rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 3);
    lance = cible.Lancer();
  }
  // The folder gets its write permission back, without which the temporary folder could not be
  // emptied and removed.
  QFile::setPermissions(QString::fromStdString(dossier), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
  EXPECT_FALSE(lance);
  EXPECT_EQ(Vus(), (std::vector<std::string>{"[3|Création de \"Rapport.pdf\" impossible!|Vérifiez qu'il n'est pas "
                                             "déjà ouvert par un autre programme.]"}));
  EXPECT_EQ(Lire(ancien), "ancien contenu");
  // Hidden files are listed as well, so a temporary file left behind under a dotted name would be
  // noticed.
  EXPECT_EQ(QDir(QString::fromStdString(dossier)).entryList(QDir::Files | QDir::Hidden), QStringList{"Rapport.pdf"});
}

TEST_F(CiblesPDF, CancelledFolderChoiceWritesNothing) {
  TRapport rapport;
  TCiblePDFSansImprimante cible(rapport);
  Preparer(rapport, cible, FDossier.path().toStdString());
  cible.OptionsPDF().FConfirmationRepertoire = true;
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 3);
  // This function takes the place of the folder dialog; its false means that the user cancelled.
  InstallerEnregistrerLeFichierSous([](std::string&, std::string&, const std::string&, const std::string&, bool) {
    return false;
  });
  EXPECT_FALSE(cible.Lancer());
  // Removed before the remaining checks. The line above is an EXPECT, so a failure there does not
  // skip this call and leave the function to later tests.
  InstallerEnregistrerLeFichierSous(nullptr);
  EXPECT_TRUE(QDir(FDossier.path()).entryList(QDir::Files).isEmpty());
  // The current converter is shared by the whole process, so a cancelled run must not leave one
  // defined.
  EXPECT_FALSE(ConvertisseurCourantDefini());
}

TEST_F(CiblesPDF, DocumentIntoAStreamAndEmptyDocument) {
  TRapport rapport;
  TCiblePDFSansImprimante cible(rapport);
  Preparer(rapport, cible, FDossier.path().toStdString());
  rapport.Creer<TImprimableLignes>(std::vector<std::string>{}, 3);
  // The steps are called by hand here: the pages are generated and validated and the PDF options
  // initialised before a document is written, and the pages are freed afterwards.
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  cible.InitPDF(false);
  // A document without pages answers false. It is given no stream, and the empty folder checked
  // below shows that no file was made for it either.
  EXPECT_FALSE(cible.GenererUnDocumentPDF(TDocument("vide"), nullptr));
  TMemoryStream flux;
  ASSERT_TRUE(cible.GenererUnDocumentPDF(cible.ListeDocuments().DocumentUnique(), &flux));
  rapport.LibererPages();
  const std::string octets(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.GetSize()));
  EXPECT_EQ(octets.substr(0, 5), "%PDF-");
  // With a stream given, the PDF goes there and the configured folder stays empty.
  EXPECT_TRUE(QDir(FDossier.path()).entryList(QDir::Files).isEmpty());
  // The qualified name bypasses virtual dispatch and reaches the parent class's own Lancer, which
  // throws; the derived target launched elsewhere in these tests has its own.
  EXPECT_THROW(static_cast<TCibleRapportGenerationPDF&>(cible).TCibleRapportGenerationPDF::Lancer(),
               EExceptionImpression);
}

TEST(CiblesImage, PageSizeFollowsPaperAndOrientation) {
  // The expected size is in pixels at 600 dots per inch, the paper in tenths of a millimetre, both
  // as width then height.
  struct Cas {
    const char* nom;
    TypeFormatDocument format;
    TypeOrientationImp orientation;
    TTailleImp attendu;
    TTailleImp papier;
  };
  // A4 is 794 x 1123 screen pixels at 96 dots per inch; × 600 ÷ 96 rounded.
  const Cas cas[] = {
      {"A4 portrait", impA4, poPortrait, {4963, 7019}, {2100, 2970}},
      {"A4 landscape", impA4, poLandscape, {7019, 4963}, {2970, 2100}},
      {"custom landscape", impPersonnalise, poLandscape, {6400, 4800}, {2709, 2032}},
  };
  // The expected sizes hold for a 96 dpi screen only, so the test stops here on another one.
  ASSERT_EQ(TConvertisseurUnitesImp::PixelsPerInchScreenSysteme(), (TypeResolutionImp{96, 96}));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapport rapport;
    TCibleImageSansImprimante cible(rapport);
    rapport.SetCibleRapport(&cible);
    rapport.Options().FOrientation = c.orientation;
    cible.OptionsImage().FRenduImage.SetFormatDocument(c.format);
    TTailleImp taille;
    cible.TaillePageImprimable(taille);
    EXPECT_EQ(taille, c.attendu);
    cible.ConfigurerCible();
    // The A4 paper is exactly 2100 by 2970; converting the rounded 4963 pixels back would give
    // 2101. For the custom format, 6400 × 254 ÷ 600 = 2709.33 gives 2709.
    EXPECT_EQ(rapport.TaillePapier(), c.papier);
    EXPECT_FALSE(cible.Lancer());
  }
  // 794 × 600 ÷ 96 is 4962.5 and goes to 4963: ties move away from zero on both sides, unlike the
  // converter's Arrondir, which goes to the even number. A zero divisor gives 0.
  EXPECT_EQ(MulDivImp(794, 600, 96), 4963);
  EXPECT_EQ(MulDivImp(-794, 600, 96), -4963);
  EXPECT_EQ(MulDivImp(5, 1, 0), 0);
}

TEST(CiblesImage, ListHoldsOneTargetPerKind) {
  TRapport rapport;
  TListeCibleRapport liste;
  auto pdf = std::make_unique<TCibleRapportPDF>(rapport);
  // The list takes ownership of the target, so its address is noted first to recognise it later.
  TCibleRapport* p = pdf.get();
  liste.AjouterCible(std::move(pdf), impCiblePDF);
  // impCibleAucune means no kind: a target added under it cannot be found again.
  liste.AjouterCible(std::make_unique<TCibleRapportImage>(rapport), impCibleAucune);
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), p);
  EXPECT_EQ(liste.GetCibleRapport(impCibleAucune), nullptr);
  EXPECT_EQ(liste.GetCibleRapport(impCibleMail), nullptr);
  auto autre = std::make_unique<TCibleRapportPDF>(rapport);
  TCibleRapport* q = autre.get();
  // A second target of the same kind takes the place of the first. The address p is not used after
  // this point.
  liste.AjouterCible(std::move(autre), impCiblePDF);
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), q);
  liste.Vider();
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), nullptr);
}

}  // namespace essai_output_impression_cibles_pdf
