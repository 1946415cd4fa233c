#pragma once
// The PDF writer of the report targets. Pages are drawn with Qt's PDF writer
// into memory; at the end of the document libqpdf rewrites the file once: the
// document information gets producer and author "Norvel" and, unless changes
// are permitted, the file is encrypted with AES-256 (a random owner password,
// the user password when one is set; printing as permitted, no change, copy,
// form, assembly or accessibility right). The result goes to a stream, to a
// file (written to a temporary file in its folder and renamed over the old
// one, so a failed document leaves the previous file as it was) or stays in
// memory.

#include <cstdint>
#include <memory>
#include <string>

#include "output/impression/OptionsImpression.h"

class QPainter;
class QPicture;

namespace kc {

class TStream;

class TPDFNorvel {
 public:
  TPDFNorvel();
  ~TPDFNorvel();
  TPDFNorvel(const TPDFNorvel&) = delete;
  TPDFNorvel& operator=(const TPDFNorvel&) = delete;

  // The output file (stored form: folder and name). Its name part is made
  // fit for a file name when the document begins.
  const std::string& NomFichier() const { return FNomFichier; }
  void SetNomFichier(std::string nom) { FNomFichier = std::move(nom); }
  bool SortieFichier() const { return FSortieFichier; }
  // False: the file name is cleared and the document stays in memory.
  void SetSortieFichier(bool valeur);
  // The document goes into the stream (not owned; null: none); the file name
  // is cleared.
  void SetFluxSortie(TStream* flux);

  // Starts a document. Raises EExceptionImpression when a document is open.
  void DebuterDocument();
  // Adds a page of that size in points and draws the page picture on it at
  // that many dots per inch, from its top left corner.
  void DessinerPage(const QPicture& page, const TTailleImp& taillePoints, int32_t resolution);
  // Ends the document and writes it. Raises EExceptionImpression when the
  // PDF cannot be made or the file cannot be written (the old file is kept).
  void TerminerDocument();
  // Drops an open document without writing anything.
  void AbandonnerDocument();
  bool DocumentOuvert() const;

  // The last document kept in memory (neither a file nor a stream).
  const std::string& DocumentEnMemoire() const { return FDocumentEnMemoire; }
  // The Linux path of the last file written.
  const std::string& CheminEcrit() const { return FCheminEcrit; }

  bool FImprimable = true;
  bool FModifiable = false;
  std::string FMotDePasseUtilisateur;
  std::string FProducteur = "Norvel";
  std::string FAuteur = "Norvel";

  // Ten characters of the digits 2 to 9 and the capitals other than I, L
  // and O, repetition allowed.
  static std::string NouveauMotDePasseProprietaire();

 private:
  struct TDocumentEnCours;
  std::string Reecrire(const std::string& brut) const;
  void EcrireFichier(const std::string& octets);

  bool FSortieFichier = true;
  std::string FNomFichier;
  TStream* FFluxSortie = nullptr;
  std::unique_ptr<TDocumentEnCours> FDocument;
  std::string FDocumentEnMemoire;
  std::string FCheminEcrit;
};

// Draws a page picture at (0, 0), one picture pixel on one device pixel.
void DessinerPageAuPixel(QPainter& peintre, const QPicture& page);

}  // namespace kc
