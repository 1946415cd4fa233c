/*
 * Checks the ordered list of resources, each a number paired with a kind, and two helpers that
 * build plain arrays of them. The tests cover growth, searching and reading by position, the
 * independence of copies, and the conversion and filtering of arrays. Two resources are equal only
 * if both number and kind match, so number 5 can appear under several kinds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/Exception.h"
#include "placement/ListeRessourceImp.h"

namespace essai_liste_ressource_imp {

using namespace kc;
using R = TypeRessourceImp;
using VR = std::vector<R>;

R Prof(uint32_t n) { return {n, ProfesseurImp}; }

TEST(ListeRessourceImp, CroissanceEtAjouts) {
  TypeListeRessourceImp l;
  EXPECT_EQ(l.Capacite(), 0);
  struct Cas {
    int32_t Elements;  // the count after the appends
    int32_t Capacite;
  };
  // 8 at the first append, then count + count div 2 when full.
  const Cas cas[] = {{1, 8}, {8, 8}, {9, 12}, {12, 12}, {13, 18}, {19, 27}};
  // The count n runs on across the rows, so each row appends only what is lacking. Append returns
  // the index of the new element.
  int32_t n = 0;
  for (const Cas& k : cas) {
    for (; n < k.Elements; ++n) EXPECT_EQ(l.Append(Prof(uint32_t(n))), n);
    EXPECT_EQ(l.Capacite(), k.Capacite) << k.Elements;
  }
  // Clear drops the elements but keeps the 27 reserved slots.
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Capacite(), 27);

  l.Assign({Prof(1), {2, SalleImp}});
  TypeListeRessourceImp autre{{3, ClasseImp}};
  autre.Append(l);
  // Appending a list to itself must add only the elements present at the start, doubling 3 to 6.
  autre.Append(autre);
  EXPECT_EQ(autre.Items(), (VR{{3, ClasseImp}, Prof(1), {2, SalleImp}, {3, ClasseImp}, Prof(1), {2, SalleImp}}));
  VR parcours;
  for (const R& r : l) parcours.push_back(r);
  EXPECT_EQ(parcours, (VR{Prof(1), {2, SalleImp}}));
}

TEST(ListeRessourceImp, RechercheEtLecture) {
  const TypeListeRessourceImp l{Prof(5), {5, SalleImp}, Prof(7)};
  struct Cas {
    R Element;
    int32_t Debut;
    int32_t Attendu;
  };
  // A negative start counts from the end: -2 means index 1, which misses the element at 0. Absence
  // gives -4, just below -3, the lowest valid index here.
  const Cas cas[] = {
      {Prof(5), 0, 0}, {{5, SalleImp}, 0, 1}, {Prof(7), 0, 2}, {Prof(5), 1, -4},
      {Prof(7), -1, 2}, {Prof(5), -3, 0}, {Prof(5), -2, -4}, {{7, SalleImp}, 0, -4},
  };
  for (const Cas& k : cas) EXPECT_EQ(l.IndexOf(k.Element, k.Debut), k.Attendu) << k.Element.Numero << " " << k.Debut;
  EXPECT_TRUE(l.Contains({5, SalleImp}));
  EXPECT_FALSE(l.Contains({5, ClasseImp}));
  EXPECT_EQ(l[-1], Prof(7));
  EXPECT_EQ(l[1], (R{5, SalleImp}));
  for (int32_t hors : {3, -4, 100}) EXPECT_THROW(l[hors], ERangeError) << hors;
  EXPECT_THROW(TypeListeRessourceImp{}[0], ERangeError);
}

TEST(ListeRessourceImp, UneCopieNeVoitPasLesChangementsDeLAutre) {
  TypeListeRessourceImp a{Prof(1), Prof(2)};
  TypeListeRessourceImp b = a;
  b.Append(Prof(3));
  a.Assign({Prof(9)});
  EXPECT_EQ(a.Items(), VR{Prof(9)});
  EXPECT_EQ(b.Items(), (VR{Prof(1), Prof(2), Prof(3)}));
}

TEST(ListeRessourceImp, TableauxDeNumerosEtSansDoublons) {
  R r;
  r.Init(4, PartitionImp);
  EXPECT_EQ(r, (R{4, PartitionImp}));
  VR t{Prof(99)};
  // The former content of t is replaced, and duplicates are kept.
  TableauRessourcesImpDeNumeros(std::vector<uint32_t>{3, 1, 3}, OptionImp, t);
  EXPECT_EQ(t, (VR{{3, OptionImp}, {1, OptionImp}, {3, OptionImp}}));
  const VR source{Prof(5), {5, SalleImp}, Prof(5), {1, AucunImp}, {5, SalleImp}};
  TableauRessourcesImpSansDoublons(source, t);
  // The first occurrence of each resource stays, in its original order.
  EXPECT_EQ(t, (VR{Prof(5), {5, SalleImp}, {1, AucunImp}}));
  // The source may be the result.
  TableauRessourcesImpSansDoublons(t, t);
  EXPECT_EQ(t.size(), 3u);
}

}  // namespace essai_liste_ressource_imp
