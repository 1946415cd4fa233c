/*
 * Checks the day helpers, the grid of working days and the sorted set of resources. Days run from
 * 1 for Monday to 7 for Sunday and pack into a cardinal by day number, while grid columns count
 * from 0 over the working days alone. The resource set keeps its order by kind, then number,
 * whichever way elements are added.
 */
#include "model/Jours.h"

#include <gtest/gtest.h>

#include "core/base/Exception.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_jours {

using namespace kc;

namespace {
TypeEnsembleJoursKC Jours(std::initializer_list<TypeJourKC> j) { return TypeEnsembleJoursKC(j); }
TypeRessourceEx R(TypeGenreRessourceEx g, uint32_t n) { return {g, n}; }
std::vector<TypeRessourceEx> Liste(const TypeEnsembleRessourceEx& e) { return e.Items(); }
}  // namespace

TEST(Jours, DaysDatesAndNames) {
  EXPECT_EQ(TJourKC::JourKCDuJourDeDate(EncodeDate(2025, 9, 7)), 7);  // a Sunday
  EXPECT_EQ(TJourKC::JourKCDuJourDeDate(EncodeDate(2025, 9, 1)), 1);
  // An empty set has no first or last day; both searches answer 1.
  EXPECT_EQ(TJourKC::ChercherLePremierJour({}), 1);
  EXPECT_EQ(TJourKC::ChercherLeDernierJour({}), 1);
  EXPECT_EQ(TJourKC::ChercherLeDernierJour(Jours({KC_Mardi, KC_Vendredi})), 5);
  EXPECT_EQ(TJourKC::CompterJours(Jours({KC_Mardi, KC_Vendredi})), 2);
  // Bit 1 for Monday and bit 7 for Sunday: 0x02 + 0x80 = 0x82.
  EXPECT_EQ(TJourKC::EnsembleJoursKCEnCardinal(Jours({KC_Lundi, KC_Dimanche})), 0x82u);
  EXPECT_EQ(TJourKC::CardinalEnEnsembleJoursKC(0x183), Jours({KC_Lundi, KC_Dimanche}));  // bit 0 and above 7 dropped
  TDateTime mercredi = EncodeDate(2025, 9, 3);
  // Week 1 is the week that contains the given date. Sunday of week 3 is therefore 7 September
  // plus 14 days, the 21st.
  EXPECT_EQ(TJourKC::DateDuJourKCEtDeLaSemaineNumero(KC_Lundi, 1, mercredi), EncodeDate(2025, 9, 1));
  EXPECT_EQ(TJourKC::DateDuJourKCEtDeLaSemaineNumero(KC_Dimanche, 3, mercredi), EncodeDate(2025, 9, 21));
  EXPECT_EQ(TJourKC::DateDuJourKCEtDeLaSemaineNumero(KC_Lundi, 1, EncodeDate(2026, 1, 7)), EncodeDate(2026, 1, 5));
  // The time of day is kept: the fraction 0.25 passes from Wednesday to Friday.
  EXPECT_EQ(TJourKC::DateDuJourKCDeLaMemeSemaineQueDate(KC_Vendredi, TDateTime(mercredi.Valeur() + 0.25)).Valeur(),
            EncodeDate(2025, 9, 5).Valeur() + 0.25);
  EXPECT_EQ(TJourKC::JourToStr(KC_Lundi, true, false, false), "lundi");
  EXPECT_EQ(TJourKC::JourToStr(KC_Dimanche, true, false, true), "Dimanche");
  EXPECT_EQ(TJourKC::JourToStr(KC_Mercredi, true, true, false), "MERCREDI");
  TJours j;
  j.SetValeur(Jours({KC_Lundi, KC_Mercredi}));
  EXPECT_EQ(j.JoursEnTexte(), "lundi, mercredi");
  EXPECT_TRUE(j.Contient(mercredi));
  EXPECT_FALSE(j.Contient(8));
  EXPECT_EQ(j.Count(), 2);
}

TEST(Jours, GridColumnsOfWorkingDays) {
  TJoursOuvres o;
  // By default column 5 is Saturday and column 6 wraps round to Monday, so the grid has six
  // columns and leaves Sunday out.
  EXPECT_EQ(o.IJourDansLaGrilleEnIJourKC(5), 6);
  EXPECT_EQ(o.IJourDansLaGrilleEnIJourKC(6), 1);
  EXPECT_EQ(o.IJourKCEnIJourDansLaGrille(KC_Samedi, 1), 5);
  EXPECT_FALSE(o.EstUnJourOuvre(KC_Dimanche));
  o.SetValeur(Jours({KC_Lundi, KC_Mardi, KC_Jeudi}));
  // Columns are now Monday 0, Tuesday 1, Thursday 2: Wednesday takes up no column.
  EXPECT_EQ(o.IJourKCEnIJourDansLaGrille(KC_Jeudi, 1), 2);
  EXPECT_EQ(o.IJourDansLaGrilleEnIJourKC(2), 4);
}

TEST(Ressources, SetStaysSortedByKindThenNumber) {
  const std::vector<TypeRessourceEx> attendu = {R(ProfesseurEx, 7), R(SalleEx, 3), R(SalleEx, 9), R(EleveEx, 1)};
  // Unsorted, with room 9 twice: five elements must become the four of attendu by each way of
  // filling.
  TypeRessourceEx desordre[] = {R(EleveEx, 1), R(SalleEx, 9), R(ProfesseurEx, 7), R(SalleEx, 3), R(SalleEx, 9)};
  TypeEnsembleRessourceEx a;
  a.Add({R(ProfesseurEx, 7), R(SalleEx, 9)});
  EXPECT_TRUE(a.Add(R(SalleEx, 3)));
  EXPECT_EQ(a[1], R(SalleEx, 3));  // second
  EXPECT_FALSE(a.Add(R(SalleEx, 3)));
  EXPECT_TRUE(a.Add(R(EleveEx, 1)));
  EXPECT_EQ(Liste(a), attendu);
  TypeEnsembleRessourceEx b;
  b.AddNotSorted(desordre, 5);
  EXPECT_EQ(Liste(b), attendu);
  TypeEnsembleRessourceEx c;
  c.Assign(desordre, 5);
  EXPECT_EQ(Liste(c), attendu);
  TypeEnsembleRessourceEx d;
  d.Add(desordre, 5);
  EXPECT_EQ(Liste(d), attendu);
  TypeEnsembleRessourceEx g, h;
  g.Add({R(SalleEx, 9), R(ProfesseurEx, 7)});
  h.Add({R(EleveEx, 1), R(SalleEx, 3), R(SalleEx, 9)});
  // Room 9 is in both operands and appears once in the sum.
  EXPECT_EQ(Liste(g + h), attendu);
  // Growth past the first 8 elements.
  TypeEnsembleRessourceEx grand;
  for (uint32_t n = 20; n > 0; --n) grand.Add(R(GroupeEx, n));
  ASSERT_EQ(grand.Count(), 20);
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(grand[i].Numero, static_cast<uint32_t>(i + 1));
  EXPECT_TRUE(grand.Contains(R(GroupeEx, 13)));
  EXPECT_FALSE(grand.Contains(R(ClasseEx, 13)));
  int32_t ou;
  // When the element is absent, ou receives the index where it would be inserted, here 0 because
  // number 0 sorts before the rest.
  EXPECT_FALSE(grand.Dichotomy(R(GroupeEx, 0), ou));
  EXPECT_EQ(ou, 0);
}

TEST(Ressources, IndexFromTheEndAndRangeError) {
  TypeEnsembleRessourceEx a;
  a.Add({R(GroupeEx, 1), R(GroupeEx, 2), R(GroupeEx, 3)});
  // Negative indices count from the end. With three elements the valid range is -3 to 2, so both 3
  // and -4 raise.
  EXPECT_EQ(a[-1], R(GroupeEx, 3));
  try {
    (void)a[3];
    FAIL() << "no range error";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Erreur de vérification d'étendue");
  }
  EXPECT_THROW((void)a[-4], ERangeError);
  TypeEnsembleRessourceEx vide;
  EXPECT_TRUE(vide.Items().empty());
}

TEST(Ressources, KindAndFamilyLabels) {
  TypeGenresRessourcesEx g{ProfesseurEx, ResponsableEx, PersonnelEx, PartitionEx};
  EXPECT_EQ(TMethodesGenresRessources::Texte(g), "ProfesseurEx, ResponsableEx, PersonnelEx, PartitionEx");
  // 0x2C1 has bits 0, 6, 7 and 9 set, one for each of the four kinds.
  EXPECT_EQ(TMethodesGenresRessources::GenresRessourcesExEnCardinal(g), 0x2C1u);
  EXPECT_EQ(TMethodesGenresRessources::CardinalEnGenresRessourcesEx(0x2C1), g);
  // The text follows the order of the enumeration, not the order in which the set was written.
  EXPECT_EQ(TexteGenresFamilles(TypeGenresFamilles{GF_Calendriers, GF_Matieres}), "GF_Matieres, GF_Calendriers");
}

}  // namespace essai_model_jours
