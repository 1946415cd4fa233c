/*
 * Files finished pages under named documents and later writes each page's number, counted within
 * its document, into a rectangle reserved for it. Pages enter through
 * TListeDocuments::AjouterPage, which feeds one sorted set per document and the set of the single
 * document. Numbering takes rank k and count n from a named document's set, but finds the
 * rectangle by the report-wide page number. The output range is bounded by the pages filed so far:
 * set before any page, it stays at 0.
 */
#include "output/impression/DocumentsRapport.h"

#include <QFont>
#include <QPainter>
#include <QRect>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "output/impression/DessinImp.h"

namespace kc {

namespace documents_rapport {
// The colour of the page numbers' debug outlines.
constexpr TColor kCouleurVertFonce = 0x008000;
}  // namespace documents_rapport

bool TypeEnsemblePages::Dichotomy(const TPage& page, int32_t& position) const {
  // With pages 2, 5 and 9, searching 5 gives position 1 and true, 6 gives position 2 and false, 10
  // gives position 3, which is end(); hence the end test before the dereference.
  const auto it = std::lower_bound(FItems.begin(), FItems.end(), page);
  position = static_cast<int32_t>(it - FItems.begin());
  return it != FItems.end() && *it == page;
}

bool TypeEnsemblePages::Add(const TPage& page) {
  int32_t position = 0;
  // A number already present keeps its first orientation, since pages compare by number alone.
  if (Dichotomy(page, position)) return false;
  FItems.insert(FItems.begin() + position, page);
  return true;
}

bool TypeEnsemblePages::Contains(const TPage& page) const {
  int32_t position = 0;
  return Dichotomy(page, position);
}

const TPage& TypeEnsemblePages::operator[](int32_t n) const {
  // With three pages, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and raises.
  const int32_t i = n < 0 ? Count() + n : n;
  if (i < 0 || i >= Count()) throw ERangeError();
  return FItems[static_cast<size_t>(i)];
}

bool TDocument::AjouterPage(int32_t numeroPage, TypeOrientationImp orientation) {
  TPage p;
  p.Init(numeroPage, orientation);
  return FPages.Add(p);
}

std::string TDocument::NomEnAscii() const { return ChaineVersNomDeFichier(FNom); }

TListeDocuments::TListeDocuments() = default;

bool TListeDocuments::AjouterPage(std::string_view nom, int32_t numeroPage, TypeOrientationImp orientation) {
  // 0 means that no range exists yet. A start chosen later is kept when more pages arrive, whereas
  // the end grows with the highest page number.
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  std::string n(TrimClassique(nom));
  if (n.empty()) n = rs::DocumentsRapport_RS_DocumentSansNom();
  TPage page;
  page.Init(numeroPage, orientation);
  // Tested before a document is looked up or created, so a refused page leaves no empty document
  // behind. Page 3 filed under one name is refused under every other.
  for (const auto& d : FListeDocuments)
    if (d->Pages().Contains(page)) return false;
  auto it = std::find_if(FListeDocuments.begin(), FListeDocuments.end(),
                         [&](const std::unique_ptr<TDocument>& d) { return d->Nom() == n; });
  TDocument* doc;
  if (it == FListeDocuments.end()) {
    FListeDocuments.push_back(std::make_unique<TDocument>(n));
    doc = FListeDocuments.back().get();
  } else {
    doc = it->get();
  }
  const bool ajoute = doc->AjouterPage(numeroPage, orientation);
  FDocumentUnique.AjouterPage(numeroPage, orientation);
  FNumeroDernierePage = std::max(FNumeroDernierePage, numeroPage);
  return ajoute;
}

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  FDocumentUnique.ViderPages();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

TDocument* TListeDocuments::GetValeur(int32_t n) const {
  // The pointer stays owned by the list; it survives later additions, as only the unique_ptr
  // moves, but not Clear.
  if (n < 0 || n >= Count()) return nullptr;
  return FListeDocuments[static_cast<size_t>(n)].get();
}

namespace documents_rapport {
int32_t BornerPage(int32_t valeur, int32_t total) {
  if (valeur <= 0) valeur = 1;
  // The upper bound comes last so that it wins when there are no pages: with total 0, any value
  // ends as 0. With total 5, -2 gives 1 and 9 gives 5.
  if (valeur > total) valeur = total;
  return valeur;
}
}  // namespace documents_rapport

void TListeDocuments::SetPremierePage(int32_t valeur) {
  FNumeroPremierePage = documents_rapport::BornerPage(valeur, NombrePagesTotal());
  // With ten pages and the range 2 to 4, a first page of 7 gives 7 to 7.
  if (FNumeroPremierePage > FNumeroDernierePage) FNumeroDernierePage = FNumeroPremierePage;
}

void TListeDocuments::SetDernierePage(int32_t valeur) {
  FNumeroDernierePage = documents_rapport::BornerPage(valeur, NombrePagesTotal());
  if (FNumeroDernierePage < FNumeroPremierePage) FNumeroPremierePage = FNumeroDernierePage;
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const auto& d : FListeDocuments) total += d->Pages().Count();
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  // The last document created, not the last to receive a page: after pages for A, B and A again,
  // this counts those of B.
  return FListeDocuments.empty() ? 0 : FListeDocuments.back()->Pages().Count();
}

void TReservationRectsNumeroPage::Ajouter(int32_t numeroPage, const TRectImp& rect) {
  FCouples.push_back({numeroPage, rect});
}

std::string TReservationRectsNumeroPage::StrPage() { return rs::DocumentsRapport_RS_Page(); }

TRectImp TReservationRectsNumeroPage::GetRectPageNumero(int32_t numeroPage) const {
  // When a page has several pairs, the first one wins; a page without any gets the empty
  // rectangle, which NumeroterPage skips.
  for (const TCouple& c : FCouples)
    if (c.NumeroPage == numeroPage) return c.Rect;
  return RectParDefaut();
}

TRectImp TReservationRectsNumeroPage::DernierRect() const {
  return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect;
}

void TReservationRectsNumeroPage::SetDernierRect(const TRectImp& rect) {
  if (!FCouples.empty()) FCouples.back().Rect = rect;
}

std::string TReservationRectsNumeroPage::TexteNumero(int32_t k, int32_t n) const {
  // For k = 2 and n = 3 this gives "2/3", or "2" without the total; the label then makes it "Page
  // 2/3" or "Page 2".
  std::string texte = FAvecPageTotale ? Format("%d/%d", {k, n}) : Format("%d", {k});
  if (FLibellePage) texte = StrPage() + " " + texte;
  return texte;
}

void TReservationRectsNumeroPage::NumeroterPage(QPainter* canevas, const TRectImp& rect, int32_t k, int32_t n,
                                                bool debug) const {
  if ((n == 1 && !FAvecPageDeDocumentUnique) || !canevas || rect.EstVide()) return;
  const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
  const QFont sauvegarde = canevas->font();
  // Starts from the canvas font, so attributes not set below carry over; the saved copy is put
  // back at the end.
  QFont police = sauvegarde;
  police.setFamily(QString::fromStdString(FPolice.FNom));
  // QFont accepts only pixel sizes above 0.
  police.setPixelSize(std::max(1, FPolice.TailleSouhaiteeEnPixels()));
  police.setBold(FStyle & fsBold);
  police.setItalic(FStyle & fsItalic);
  police.setUnderline(FStyle & fsUnderline);
  police.setStrikeOut(FStyle & fsStrikeOut);
  canevas->setFont(police);
  if (debug) TTraceDebug::TraceZone(*canevas, r, "debug no page", documents_rapport::kCouleurVertFonce);
  const uint8_t horizontal = FAlignement == taLeftJustify    ? impHGauche
                             : FAlignement == taRightJustify ? impHDroite
                                                             : impHCentre;
  // Cutting is off, so a number too wide for its rectangle is written smaller instead of losing
  // digits.
  TDessinImp::EcrireTexteAjuste(*canevas, r, "", false, impVCentre, horizontal, 1, TexteNumero(k, n));
  canevas->setFont(sauvegarde);
}

}  // namespace kc
