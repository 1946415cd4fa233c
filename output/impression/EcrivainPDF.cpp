/*
 * Builds a PDF in memory page by page, then rewrites it with libqpdf and delivers the bytes. The
 * calls go DebuterDocument, DessinerPage for each page, then TerminerDocument, or
 * AbandonnerDocument to drop the work; FDocument is non-null exactly while a document is open.
 * TerminerDocument closes the Qt side, passes the raw bytes through Reecrire and sends the result
 * to the stream if one is set, else to the file, else to FDocumentEnMemoire. Failures surface as
 * EExceptionImpression, including libqpdf's, which its C interface only records.
 */
#include "output/impression/EcrivainPDF.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QtCore/QSaveFile>

// libqpdf's C interface: its C++ headers do not compile in C++20 with this
// standard library (a vector of an incomplete type).
#include <qpdf/qpdf-c.h>

#include <exception>

#include "core/crypto/Codage.h"
#include "core/stream/Stream.h"
#include "core/text/Chaines.h"
#include "output/impression/ExceptionsImpression.h"
#include "platform/Chemins.h"

namespace kc {

// Qt's writer on a buffer in memory; the painter begins with the first page.
struct TPDFNorvel::TDocumentEnCours {
  // Declaration order matters: members are destroyed in reverse, so the painter goes before the
  // writer it draws on, and the writer before the buffer it fills.
  QBuffer Tampon;
  QPdfWriter Ecrivain{&Tampon};
  QPainter Peintre;
  bool PremierePage = true;
};

TPDFNorvel::TPDFNorvel() = default;

TPDFNorvel::~TPDFNorvel() { AbandonnerDocument(); }

void TPDFNorvel::SetSortieFichier(bool valeur) {
  FSortieFichier = valeur;
  if (!valeur) FNomFichier.clear();
}

void TPDFNorvel::SetFluxSortie(TStream* flux) {
  // The stream is used when the document ends, so it must live until then. It stays set for later
  // documents and takes precedence over a file until null is passed.
  FFluxSortie = flux;
  FNomFichier.clear();
}

std::string TPDFNorvel::NouveauMotDePasseProprietaire() {
  return TCustomCodage::GetRandomString(10, false, TypePwdChars{}, TypePwdChars{tcNum, tcMaj});
}

bool TPDFNorvel::DocumentOuvert() const { return FDocument != nullptr; }

void TPDFNorvel::DebuterDocument() {
  if (FDocument) throw EExceptionImpression("Un document PDF est déjà commencé");
  if (FSortieFichier && !FFluxSortie) {
    const size_t separateur = FNomFichier.find_last_of("\\/");
    const size_t debutNom = separateur == std::string::npos ? 0 : separateur + 1;
    // Only the part after the last separator is converted; the folder is kept with its separator.
    // For "a/b", separateur is 1 and debutNom 2, so "a/" stays and "b" is converted.
    FNomFichier = FNomFichier.substr(0, debutNom) + ChaineVersNomDeFichier(FNomFichier.substr(debutNom));
  }
  auto document = std::make_unique<TDocumentEnCours>();
  if (!document->Tampon.open(QIODevice::WriteOnly)) throw EExceptionImpression("Tampon PDF indisponible");
  // DessinerPage sets the margins again for its own pages; these serve the blank page of a
  // document that gets none.
  document->Ecrivain.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Stored last, so a failure above leaves no document open.
  FDocument = std::move(document);
}

void TPDFNorvel::DessinerPage(const QPicture& page, const TTailleImp& taillePoints, int32_t resolution) {
  if (!FDocument) throw EExceptionImpression("Aucun document PDF commencé");
  TDocumentEnCours& d = *FDocument;
  d.Ecrivain.setResolution(resolution);
  // Portrait makes Qt take width and height as given; Landscape would swap them. A wide page
  // simply has cx greater than cy.
  d.Ecrivain.setPageOrientation(QPageLayout::Portrait);
  // ExactMatch keeps the requested size instead of letting Qt replace it with a standard one that
  // is close.
  d.Ecrivain.setPageSize(QPageSize(QSizeF(taillePoints.cx, taillePoints.cy), QPageSize::Point, QString(),
                                   QPageSize::ExactMatch));
  d.Ecrivain.setPageMargins(QMarginsF(0, 0, 0, 0));
  // The layout set above applies to the page that starts next: begin() opens the first one,
  // newPage() the others. Moved after these calls, it would miss its page.
  if (d.PremierePage) {
    if (!d.Peintre.begin(&d.Ecrivain)) throw EExceptionImpression("Écriture PDF impossible");
    d.PremierePage = false;
  } else if (!d.Ecrivain.newPage()) {
    throw EExceptionImpression("Écriture PDF impossible");
  }
  DessinerPageAuPixel(d.Peintre, page);
}

void DessinerPageAuPixel(QPainter& peintre, const QPicture& page) {
  // A picture plays scaled by the device's dots per inch over its own: undo
  // that, one picture pixel is one device pixel.
  const QPaintDevice* appareil = peintre.device();
  // For a picture at 96 dpi on a device at 600, playback enlarges by 6.25 and this scale of 0.16
  // cancels it. The same painter serves all pages of a PDF, so without save and restore the
  // factors would multiply from page to page.
  peintre.save();
  if (appareil && appareil->logicalDpiX() > 0 && appareil->logicalDpiY() > 0)
    peintre.scale(static_cast<qreal>(page.logicalDpiX()) / appareil->logicalDpiX(),
                  static_cast<qreal>(page.logicalDpiY()) / appareil->logicalDpiY());
  peintre.drawPicture(0, 0, page);
  peintre.restore();
}

void TPDFNorvel::AbandonnerDocument() {
  if (!FDocument) return;
  // The painter is inactive until the first page is drawn, hence the test.
  if (FDocument->Peintre.isActive()) FDocument->Peintre.end();
  FDocument.reset();
}

void TPDFNorvel::TerminerDocument() {
  if (!FDocument) throw EExceptionImpression("Aucun document PDF commencé");
  // Taken out of the member first, so an exception below still leaves the writer ready for a new
  // document.
  std::unique_ptr<TDocumentEnCours> document = std::move(FDocument);
  // A document without page still gets one blank page.
  if (document->PremierePage) {
    if (!document->Peintre.begin(&document->Ecrivain)) throw EExceptionImpression("Écriture PDF impossible");
  }
  // Ending the painter makes Qt write the end of the PDF; the buffer is complete only after this.
  document->Peintre.end();
  const QByteArray& brut = document->Tampon.data();
  // Copies the bytes: brut refers to data inside the buffer, which the reset below destroys.
  const std::string octets = Reecrire(std::string(brut.constData(), static_cast<size_t>(brut.size())));
  document.reset();
  if (FFluxSortie) {
    FFluxSortie->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } else if (FSortieFichier) {
    EcrireFichier(octets);
  } else {
    // Replaced only by the next document kept in memory; file and stream output leave it alone.
    FDocumentEnMemoire = octets;
  }
}

namespace {

// The libqpdf object of one rewrite, freed on every way out.
class TQpdf {
 public:
  TQpdf() : FDonnees(qpdf_init()) {
    // Keeps libqpdf from printing errors itself; Verifier turns them into exceptions.
    qpdf_silence_errors(FDonnees);
    qpdf_set_suppress_warnings(FDonnees, QPDF_TRUE);
  }
  ~TQpdf() { qpdf_cleanup(&FDonnees); }
  TQpdf(const TQpdf&) = delete;
  TQpdf& operator=(const TQpdf&) = delete;
  qpdf_data Donnees() const { return FDonnees; }
  // Raises the pending error, when there is one.
  void Verifier() const {
    if (!qpdf_has_error(FDonnees)) return;
    // Fetching the error also clears the pending state. Its text belongs to the libqpdf object, so
    // it is copied into the exception before unwinding frees that object.
    qpdf_error erreur = qpdf_get_error(FDonnees);
    throw EExceptionImpression(std::string("PDF : ") + qpdf_get_error_full_text(FDonnees, erreur));
  }

 private:
  qpdf_data FDonnees;
};

}  // namespace

std::string TPDFNorvel::Reecrire(const std::string& brut) const {
  TQpdf q;
  qpdf_data d = q.Donnees();
  // libqpdf reads from the caller's memory, so brut must stay valid until the write is done.
  qpdf_read_memory(d, "rapport", brut.data(), brut.size(), nullptr);
  q.Verifier();
  qpdf_set_info_key(d, "/Producer", FProducteur.c_str());
  qpdf_set_info_key(d, "/Author", FAuteur.c_str());
  q.Verifier();
  qpdf_init_write_memory(d);
  q.Verifier();
  // The encryption settings belong to the writer, so they come after qpdf_init_write_memory and
  // before qpdf_write. The user password is applied only here: a modifiable document is written
  // unencrypted. The owner password is drawn anew for each document and not kept.
  if (!FModifiable) {
    const std::string proprietaire = NouveauMotDePasseProprietaire();
    qpdf_set_r6_encryption_parameters2(d, FMotDePasseUtilisateur.c_str(), proprietaire.c_str(), QPDF_FALSE,
                                       QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, QPDF_FALSE,
                                       FImprimable ? qpdf_r3p_full : qpdf_r3p_none, QPDF_TRUE);
  }
  qpdf_write(d);
  q.Verifier();
  const unsigned char* octets = qpdf_get_buffer(d);
  if (!octets) throw EExceptionImpression("PDF : aucun document produit");
  // The buffer is owned by q; the returned string is built before q is destroyed.
  return std::string(reinterpret_cast<const char*>(octets), qpdf_get_buffer_length(d));
}

void TPDFNorvel::EcrireFichier(const std::string& octets) {
  const size_t separateur = FNomFichier.find_last_of("\\/");
  const std::string dossier = separateur == std::string::npos ? std::string() : FNomFichier.substr(0, separateur);
  const std::string nom = separateur == std::string::npos ? FNomFichier : FNomFichier.substr(separateur + 1);
  std::string chemin;
  try {
    // A name without folder is used as it is, relative to the current directory.
    chemin = dossier.empty() ? nom : platform::JoindreSousRacine(dossier, nom);
  } catch (const platform::EErreurChemin& e) {
    throw EExceptionImpression(e.what());
  }
  QSaveFile fichier(QString::fromStdString(chemin));
  // If no temporary file can be created in the folder, open fails instead of writing straight over
  // the old file.
  fichier.setDirectWriteFallback(false);
  // The tests run in this order: a short write counts as a failure, and commit, which replaces the
  // old file, is reached only after a full write.
  if (!fichier.open(QIODevice::WriteOnly) ||
      fichier.write(octets.data(), static_cast<qint64>(octets.size())) != static_cast<qint64>(octets.size()) ||
      !fichier.commit()) {
    const std::string erreur = fichier.errorString().toStdString();
    fichier.cancelWriting();
    throw EExceptionImpression(chemin + " : " + erreur);
  }
  // Set only after a successful commit, so a failure leaves the path of the previous file.
  FCheminEcrit = chemin;
}

}  // namespace kc
