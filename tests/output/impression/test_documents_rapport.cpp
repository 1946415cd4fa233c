// The documents of a report: pages kept sorted without duplicates, a page
// number filed under one named document at most, the output range held
// within the pages, and the rectangles reserved for page numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "output/impression/DocumentsRapport.h"

namespace essai_output_impression_documents_rapport {

using namespace kc;

// Copies the numbers in stored order without sorting them, so a comparison with an expected list
// checks order and duplicates as well as content.
std::vector<int32_t> Numeros(const TypeEnsemblePages& pages) {
  std::vector<int32_t> r;
  for (const TPage& p : pages.Items()) r.push_back(p.FNumeroPage);
  return r;
}

TEST(DocumentsRapport, EnsemblePagesTrieSansDoublon) {
  TypeEnsemblePages pages;
  // Numbers come unsorted, with 5 and 2 given twice; odd pages are portrait and even ones
  // landscape, so seven calls leave five pages.
  for (int32_t n : {5, 2, 9, 2, 7, 5, 1}) pages.Add({n, n % 2 ? poPortrait : poLandscape});
  EXPECT_EQ(Numeros(pages), (std::vector<int32_t>{1, 2, 5, 7, 9}));
  TPage p;
  p.Init(2, poPortrait);  // another orientation: still the same page
  EXPECT_FALSE(pages.Add(p));
  // The refused Add leaves the stored page as it was: page 2, at index 1, is still landscape
  // because 2 is even.
  EXPECT_EQ(pages[1].FOrientation, poLandscape);
  // A negative index counts from the end: with five pages, -1 is the last and -5 the first, so 5
  // and -6 are the nearest indexes that throw.
  EXPECT_EQ(pages[-1].FNumeroPage, 9);
  EXPECT_EQ(pages[-5].FNumeroPage, 1);
  EXPECT_THROW(pages[5], ERangeError);
  EXPECT_THROW(pages[-6], ERangeError);
  int32_t position = -1;
  // On a miss, position receives the place where the page would go: 1, 2 and 5 come before 6,
  // hence 3. On a hit it is the index of the page itself, which for 7 is also 3.
  EXPECT_FALSE(pages.Dichotomy({6, poPortrait}, position));
  EXPECT_EQ(position, 3);
  EXPECT_TRUE(pages.Dichotomy({7, poPortrait}, position));
  EXPECT_EQ(position, 3);
}

TEST(DocumentsRapport, AjouterPage) {
  TListeDocuments liste;
  EXPECT_EQ(liste.NumeroPremierePage(), 0);
  // The name is trimmed before the search, so this call and the later one with "Dupont" file under
  // one document. The range starts at 1 even though the only page so far is 3.
  EXPECT_TRUE(liste.AjouterPage("  Dupont ", 3, poPortrait));
  EXPECT_EQ(liste.NumeroPremierePage(), 1);
  EXPECT_EQ(liste.NumeroDernierePage(), 3);
  EXPECT_TRUE(liste.AjouterPage("Dupont", 1, poLandscape));
  EXPECT_EQ(liste.NumeroDernierePage(), 3);  // the largest seen
  // The same page under a second name: refused, filed nowhere.
  EXPECT_FALSE(liste.AjouterPage("Martin", 3, poPortrait));
  // The refusal must not leave an empty "Martin" document behind.
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.GetValeur(0)->Nom(), "Dupont");
  EXPECT_EQ(Numeros(liste.GetValeur(0)->Pages()), (std::vector<int32_t>{1, 3}));
  // A blank name files under the translated "DocumentSansNom".
  EXPECT_TRUE(liste.AjouterPage(" \t", 4, poPortrait));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.GetValeur(1)->Nom(), "DocumentSansNom");
  // Out of bounds, GetValeur returns null in both directions; unlike the page set, it neither
  // throws nor counts from the end.
  EXPECT_EQ(liste.GetValeur(2), nullptr);
  EXPECT_EQ(liste.GetValeur(-1), nullptr);
  // DocumentUnique gathers the pages of every named document: 1 and 3 from "Dupont", 4 from
  // "DocumentSansNom".
  EXPECT_EQ(Numeros(liste.DocumentUnique().Pages()), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(liste.NombrePagesTotal(), 3);
  // The current document is the one that received the last page filed, and it holds page 4 alone.
  EXPECT_EQ(liste.NombrePagesDocumentCourant(), 1);
  liste.Clear();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(liste.DocumentUnique().Pages().Count(), 0);
  EXPECT_EQ(liste.NumeroPremierePage(), 0);
  EXPECT_EQ(liste.NumeroDernierePage(), 0);
  EXPECT_EQ(liste.NombrePagesDocumentCourant(), 0);
}

TEST(DocumentsRapport, NomEnAscii) {
  TDocument d("Éva Müller: 2/3?");
  // The set searched includes the space, so the colon, the slash, the question mark and both
  // spaces of the name must all be gone.
  EXPECT_EQ(d.NomEnAscii().find_first_of("?*,\"~/\\<>:| "), std::string::npos) << d.NomEnAscii();
}

struct TCasPlage {
  const char* Nom;
  bool Premiere;  // SetPremierePage, else SetDernierePage
  int32_t Valeur;
  int32_t PremiereAttendue, DerniereAttendue;
};

// Five pages, range 2 to 4 before each case.
TEST(DocumentsRapport, PlageDePages) {
  const std::vector<TCasPlage> cas = {
      {"première à 0", true, 0, 1, 4},     {"première négative", true, -7, 1, 4},
      {"première au-delà", true, 9, 5, 5}, {"première après la dernière", true, 5, 5, 5},
      {"première dedans", true, 3, 3, 4},  {"dernière au-delà", false, 99, 2, 5},
      {"dernière à 0", false, 0, 1, 1},    {"dernière avant la première", false, 1, 1, 1},
      {"dernière dedans", false, 3, 2, 3},
  };
  for (const TCasPlage& c : cas) {
    SCOPED_TRACE(c.Nom);
    TListeDocuments liste;
    // Pages 1 and 2 go to "A" and 3 to 5 to "B", so the range of 2 to 4 crosses from one document
    // into the other.
    for (int32_t n = 1; n <= 5; ++n) liste.AjouterPage(n <= 2 ? "A" : "B", n, poPortrait);
    liste.SetPremierePage(2);
    liste.SetDernierePage(4);
    ASSERT_EQ(liste.NumeroPremierePage(), 2);
    ASSERT_EQ(liste.NumeroDernierePage(), 4);
    if (c.Premiere)
      liste.SetPremierePage(c.Valeur);
    else
      liste.SetDernierePage(c.Valeur);
    // A bound is first held within 1 to 5, then pushes the other one if they cross: a first page
    // of 9 becomes 5 and moves the last from 4 to 5; a last page of 0 becomes 1 and pulls the
    // first from 2 to 1.
    EXPECT_EQ(liste.NumeroPremierePage(), c.PremiereAttendue);
    EXPECT_EQ(liste.NumeroDernierePage(), c.DerniereAttendue);
  }
}

TEST(DocumentsRapport, ReservationsDeNumeros) {
  TReservationRectsNumeroPage r;
  EXPECT_TRUE(r.DernierRect().EstVide());
  r.SetDernierRect({1, 2, 3, 4});  // nothing to change
  EXPECT_EQ(r.Count(), 0);
  r.Ajouter(2, {0, 0, 10, 10});
  r.Ajouter(1, {5, 5, 20, 20});
  r.Ajouter(2, {7, 7, 9, 9});
  EXPECT_EQ(r.GetRectPageNumero(2), (TRectImp{0, 0, 10, 10}));  // the first pair of the page
  // A page without a reservation gets the default rectangle, not an empty one.
  EXPECT_EQ(r.GetRectPageNumero(3), TReservationRectsNumeroPage::RectParDefaut());
  // This replaces the rectangle of the last pair added, whatever its page. Pairs keep the order of
  // adding, so index 1 is still the one of page 1.
  r.SetDernierRect({1, 1, 2, 2});
  EXPECT_EQ(r.DernierRect(), (TRectImp{1, 1, 2, 2}));
  EXPECT_EQ(r.Couples()[1].Rect, (TRectImp{5, 5, 20, 20}));
  r.Vider();
  EXPECT_EQ(r.Count(), 0);

  // Defaults: "Arial" 8 (3 at least), right-justified, plain, "Page k/n".
  EXPECT_EQ(r.Police().FNom, "Arial");
  EXPECT_EQ(r.Police().FTailleSouhaitee, 8);
  EXPECT_EQ(r.Police().FTailleMin, 3);
  EXPECT_EQ(r.Alignment(), taRightJustify);
  EXPECT_EQ(r.Style(), 0);
  EXPECT_FALSE(r.AvecPageDeDocumentUnique());
  struct TCas {
    bool Totale, Libelle;
    const char* Texte;
  };
  // The two switches are independent: the total adds "/7" and the label adds "Page ". Each case
  // sets both, so nothing carries over from the case before.
  for (const TCas& c : {TCas{true, true, "Page 2/7"}, TCas{false, true, "Page 2"}, TCas{true, false, "2/7"},
                        TCas{false, false, "2"}}) {
    r.SetAvecPageTotale(c.Totale);
    r.SetLibellePage(c.Libelle);
    EXPECT_EQ(r.TexteNumero(2, 7), c.Texte);
  }
}

}  // namespace essai_output_impression_documents_rapport
