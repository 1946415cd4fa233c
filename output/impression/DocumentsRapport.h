#pragma once
// The documents of a report and the page numbers within them.
//  - TListeDocuments: every finished page is filed under the document its
//    printable names (one per resource, say) and in the single document that
//    holds every page; the targets output either. A page number belongs to
//    one named document at most.
//  - TReservationRectsNumeroPage: rectangles that printables reserve on their
//    pages; once every page exists the report writes there the page's number
//    within its document ("Page 2/3").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/impression/GeometrieImp.h"
#include "output/impression/OptionsImpression.h"

class QPainter;

namespace kc {

// One page of a report: its number (from 1) and its orientation. Pages
// compare by number alone.
struct TPage {
  int32_t FNumeroPage = 0;
  TypeOrientationImp FOrientation = poPortrait;
  void Init(int32_t numero, TypeOrientationImp orientation) {
    FNumeroPage = numero;
    FOrientation = orientation;
  }
  friend bool operator==(const TPage& a, const TPage& b) { return a.FNumeroPage == b.FNumeroPage; }
  friend bool operator<(const TPage& a, const TPage& b) { return a.FNumeroPage < b.FNumeroPage; }
};

// Pages sorted by number, without duplicates.
class TypeEnsemblePages {
 public:
  // Inserts the page when its number is absent; true when inserted.
  bool Add(const TPage& page);
  bool Contains(const TPage& page) const;
  // Binary search: true with the page's position when found, else false with
  // the position where it would go.
  bool Dichotomy(const TPage& page, int32_t& position) const;
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const std::vector<TPage>& Items() const { return FItems; }
  // Page n (a negative n counts from the end: -1 is the last); outside the
  // pages raises ERangeError.
  const TPage& operator[](int32_t n) const;

 private:
  std::vector<TPage> FItems;
};

class TDocument {
 public:
  explicit TDocument(std::string nom = {}) : FNom(std::move(nom)) {}
  const std::string& Nom() const { return FNom; }
  const TypeEnsemblePages& Pages() const { return FPages; }
  // Adds the page when absent; true when added.
  bool AjouterPage(int32_t numeroPage, TypeOrientationImp orientation);
  void ViderPages() { FPages.Clear(); }
  // The name made fit for a file name.
  std::string NomEnAscii() const;

 private:
  std::string FNom;
  TypeEnsemblePages FPages;
};

class TListeDocuments {
 public:
  TListeDocuments();
  TListeDocuments(const TListeDocuments&) = delete;
  TListeDocuments& operator=(const TListeDocuments&) = delete;

  // Files the page under the document named (trimmed; blank: the translated
  // "DocumentSansNom") and in the single document. False, and nothing filed,
  // when a named document already holds that page number.
  bool AjouterPage(std::string_view nom, int32_t numeroPage, TypeOrientationImp orientation);
  // Frees the named documents, empties the single one, range back to 0.
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(FListeDocuments.size()); }
  // Named document n (from 0); null outside.
  TDocument* GetValeur(int32_t n) const;
  TDocument& DocumentUnique() { return FDocumentUnique; }
  const TDocument& DocumentUnique() const { return FDocumentUnique; }

  // The range of pages to output: at least 1, at most the total; moving one
  // end past the other pulls the other along.
  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }
  void SetPremierePage(int32_t valeur);
  void SetDernierePage(int32_t valeur);

  // Pages of all named documents; pages of the last named one (0 when none).
  int32_t NombrePagesTotal() const;
  int32_t NombrePagesDocumentCourant() const;

 private:
  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  TDocument FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};

class TReservationRectsNumeroPage {
 public:
  struct TCouple {
    int32_t NumeroPage = 0;
    TRectImp Rect;
  };

  TReservationRectsNumeroPage() = default;
  TReservationRectsNumeroPage(const TReservationRectsNumeroPage&) = delete;
  TReservationRectsNumeroPage& operator=(const TReservationRectsNumeroPage&) = delete;

  // Reserves the rectangle on the page (pairs kept in the order added).
  void Ajouter(int32_t numeroPage, const TRectImp& rect);
  void Vider() { FCouples.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FCouples.size()); }
  const std::vector<TCouple>& Couples() const { return FCouples; }
  static TRectImp RectParDefaut() { return {}; }
  // The translated word "Page".
  static std::string StrPage();
  // Rectangle of the first pair of that page; the empty rectangle when none.
  TRectImp GetRectPageNumero(int32_t numeroPage) const;
  // Rectangle of the last pair (empty when none); writing it changes the last
  // pair and does nothing when there is none.
  TRectImp DernierRect() const;
  void SetDernierRect(const TRectImp& rect);

  TPoliceImpression& Police() { return FPolice; }
  TypeAlignementImp Alignment() const { return FAlignement; }
  void SetAlignment(TypeAlignementImp a) { FAlignement = a; }
  // Bits of TypeStylePoliceImp.
  uint8_t Style() const { return FStyle; }
  void SetStyle(uint8_t s) { FStyle = s; }
  bool AvecPageTotale() const { return FAvecPageTotale; }
  void SetAvecPageTotale(bool v) { FAvecPageTotale = v; }
  bool LibellePage() const { return FLibellePage; }
  void SetLibellePage(bool v) { FLibellePage = v; }
  bool AvecPageDeDocumentUnique() const { return FAvecPageDeDocumentUnique; }
  void SetAvecPageDeDocumentUnique(bool v) { FAvecPageDeDocumentUnique = v; }

  // The text written for page k of n.
  std::string TexteNumero(int32_t k, int32_t n) const;
  // Writes the numbers of every named document's pages in their reserved
  // rectangles. canevasPage(number) gives the page's canvas, null when it has
  // none any more. debug outlines each rectangle.
  template <class F>
  void NumeroterPages(const TListeDocuments& documents, F&& canevasPage, bool debug) const {
    for (int32_t d = 0; d < documents.Count(); ++d) {
      const TDocument& doc = *documents.GetValeur(d);
      const int32_t n = doc.Pages().Count();
      for (int32_t k = 1; k <= n; ++k) {
        const int32_t numero = doc.Pages()[k - 1].FNumeroPage;
        NumeroterPage(canevasPage(numero), GetRectPageNumero(numero), k, n, debug);
      }
    }
  }
  // One page: skipped for a one-page document (unless
  // AvecPageDeDocumentUnique), without canvas or with an empty rectangle.
  void NumeroterPage(QPainter* canevas, const TRectImp& rect, int32_t k, int32_t n, bool debug) const;

 private:
  TPoliceImpression FPolice{8, 3};
  TypeAlignementImp FAlignement = taRightJustify;
  uint8_t FStyle = 0;
  bool FAvecPageTotale = true;
  bool FLibellePage = true;
  bool FAvecPageDeDocumentUnique = false;
  std::vector<TCouple> FCouples;
};

}  // namespace kc
