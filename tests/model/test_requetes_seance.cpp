#include "model/Oraux.h"
#include "model/RequetesSeance.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_seance {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using ::essai::Domaine;
using ::essai::Semaines;
using G = TypeGenreRessource;
using E = TypeEtatCours;

// A grid of 20 places a day (places per hour 2); week w, day d (0 Monday),
// place p of the day is place d * 20 + p of the week.
struct SeancesEleve : ::testing::Test, essai::TBaseEssai {
  TXiRelationOralEleve* orauxEleves = racine->XiRelationOralEleve();
  TRequetesElevesCours* elevesCours = racine->RequetesElevesCours();
  TRequetesSeance* seances = racine->RequetesSeance();
  TRequetesOral* requetesOral = racine->RequetesOral();
  uint32_t classe = 0, td = 0, prof = 0;
  uint32_t ana = 0, bob = 0, cleo = 0;

  SeancesEleve() {
    classe = Ressource(G::Classe, "3A");
    td = Ressource(G::TD, "3A-G1");
    prof = Ressource(G::Professeur, "Prof");
    ana = Eleve("Ana");
    bob = Eleve("Bob");
    cleo = Eleve("Cleo");
    Membre(ana, classe);
    Membre(bob, classe);
    Membre(cleo, td);
  }
  uint32_t CoursDe(uint32_t ressource, int32_t place, int32_t duree, TypeDomaine semaines, E etat = E::Pose,
                   bool appelOblig = false) {
    const uint32_t k = CoursPlace(place, duree, semaines, etat);
    if (appelOblig) ModifierCours(k, [](TypeCours& c) { c.AppelOblig = true; });
    Lier(k, ressource, semaines);
    Lier(k, prof, semaines, 2);
    return k;
  }
  std::vector<TypeSeance> SeancesDe(uint32_t eleve, TypeDomaine domaine, int32_t debut, int32_t fin) {
    TypeEnsembleSeance s;
    seances->GetSeancesEleve(s, eleve, domaine, debut, fin);
    return s.Items();
  }
};

std::vector<TypeSeance> Les(std::initializer_list<std::pair<int, uint32_t>> l) {
  std::vector<TypeSeance> r;
  for (auto [s, c] : l) r.push_back(TypeSeance{static_cast<TypeIntervalleDomaineHebdomadaire>(s), c});
  return r;
}

TEST_F(SeancesEleve, ElevesDuCoursParGenre) {
  const uint32_t k = CoursPlace(22, 2, Semaines(1, 4));
  Lier(k, classe, Semaines(1, 4));
  Lier(k, td, Semaines(3, 4), 2);
  Lier(k, prof, Semaines(1, 4), 3);
  EXPECT_EQ(elevesCours->GetElevesDuCoursSelonGenre(k, Semaines(1, 4), G::Classe).Items(), (VN{ana, bob}));
  EXPECT_EQ(elevesCours->GetElevesDuCoursSelonGenre(k, Semaines(1, 4), G::TD).Items(), (VN{cleo}));
  EXPECT_EQ(elevesCours->GetElevesDuCoursSelonGenre(k, Semaines(1, 4), G::Professeur).Count(), 0);
  EXPECT_EQ(elevesCours->GetElevesDuCours(k, Semaines(1, 4)).Items(), (VN{ana, bob, cleo}));
  EXPECT_EQ(elevesCours->GetElevesDuCours(k, Semaines(1, 2)).Items(), (VN{ana, bob}));  // the TD comes later
  EXPECT_TRUE(elevesCours->GetDomaineEleveDansCours(ana, classe, 999).NombreSemaines() == 0);
}

TEST_F(SeancesEleve, LeconsEntreDeuxBornes) {
  const uint32_t mardi = CoursDe(classe, 22, 2, Semaines(1, 3));  // Tuesday, places 22-23
  const uint32_t pere = CoursDe(classe, 40, 2, Semaines(1, 3));
  ModifierCours(pere, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursPere; });
  CoursDe(classe, 60, 2, Semaines(1, 3), E::APoser);
  CoursDe(classe, 62, 2, Semaines(1, 3), E::NonPlacable);
  // From week 1 place 30 to week 3 place 10: only week 2's lesson.
  EXPECT_EQ(SeancesDe(ana, Semaines(1, 3), 30, 10), Les({{2, mardi}}));
  // Bounds on the lesson's places count.
  EXPECT_EQ(SeancesDe(ana, Semaines(1, 3), 23, 22), Les({{1, mardi}, {2, mardi}, {3, mardi}}));
  EXPECT_EQ(SeancesDe(ana, Semaines(1, 3), 24, 21), Les({{2, mardi}}));
  // A student who joins on Wednesday of week 2 misses nothing of that week.
  const uint32_t dan = Eleve("Dan");
  Membre(dan, classe, JourSemaine(2, 2));
  EXPECT_EQ(SeancesDe(dan, Semaines(1, 3), 0, 99), Les({{3, mardi}}));
  // The set is added to, not emptied.
  TypeEnsembleSeance s;
  s.Add(TypeSeance{9, 1234});
  seances->GetSeancesEleve(s, ana, Domaine({1}), 0, 99);
  EXPECT_EQ(s.Count(), 2);
}

TEST_F(SeancesEleve, DureesManquees) {
  const uint32_t mardi = CoursDe(classe, 22, 2, Semaines(1, 3));             // places 22-23
  const uint32_t vendredi = CoursDe(classe, 85, 4, Semaines(1, 3), E::Pose, true);  // places 85-88, roll call
  (void)mardi;
  (void)vendredi;
  // From the middle of Tuesday's lesson to the middle of Friday's.
  const uint32_t a = Absence(ana, 2, 23, 2, 86);
  EXPECT_EQ(seances->GetDureesManquees(a, Semaines(1, 52)), (TypeDureesManquees{30 + 60, 60}));
  EXPECT_EQ(seances->GetDureesManquees(a, Domaine({1, 3})), (TypeDureesManquees{0, 0}));
  // Over two weeks: the whole of week 1's Friday lesson.
  const uint32_t b = Absence(bob, 1, 80, 2, 22);
  EXPECT_EQ(seances->GetDureesManquees(b, Semaines(1, 52)), (TypeDureesManquees{120 + 30, 120}));
  // Three places an hour: one place is 20 minutes.
  temps.SetPlacesParJour(30);
  ASSERT_EQ(temps.GetPlacesParHeure(), 3);
  EXPECT_EQ(seances->GetDureesManquees(a, Semaines(1, 52)), (TypeDureesManquees{20 + 40, 40}));
}

// The minutes missed that the web service answers: each lesson the absence
// touches counts its course's whole duration, parent courses left out, and
// a second time when the roll call is compulsory; only the weeks given.
TEST_F(SeancesEleve, MinutesManqueesParLeconEntiere) {
  const uint32_t mardi = CoursDe(classe, 22, 2, Semaines(1, 3));  // Tuesday, 60 minutes
  const uint32_t vendredi = CoursDe(classe, 85, 4, Semaines(1, 3), E::Pose, true);  // 120 minutes, roll call
  // From the middle of Tuesday's lesson to the middle of Friday's, week 2.
  const uint32_t a = Absence(ana, 2, 23, 2, 86);
  EXPECT_EQ(seances->GetMinutesManqueesAbsence(a, Semaines(1, 52)), (TypeDureesManquees{60 + 120, 120}));
  EXPECT_EQ(seances->GetMinutesManqueesAbsence(a, Domaine({1, 3})), (TypeDureesManquees{0, 0}));
  // Over two weeks: week 1's Friday lesson and week 2's Tuesday lesson.
  const uint32_t b = Absence(bob, 1, 80, 2, 22);
  EXPECT_EQ(seances->GetMinutesManqueesAbsence(b, Semaines(1, 52)), (TypeDureesManquees{120 + 60, 120}));
  EXPECT_EQ(seances->GetMinutesManqueesAbsence(b, Domaine({2})), (TypeDureesManquees{60, 0}));
  // The lessons, by course then week.
  EXPECT_EQ(seances->GetSeancesAbsence(a).Items(), Les({{2, mardi}, {2, vendredi}}));
  // Three places an hour: Friday's four places are 80 minutes.
  temps.SetPlacesParJour(30);
  ASSERT_EQ(temps.GetPlacesParHeure(), 3);
  EXPECT_EQ(seances->GetMinutesManqueesAbsence(a, Semaines(1, 52)), (TypeDureesManquees{40 + 80, 80}));
  // A number that is no absence.
  EXPECT_THROW(seances->GetMinutesManqueesAbsence(9999, Semaines(1, 52)), EExceptionArticleInexistant);
}

// Places of two hours (5 a day over 10 hours): one place is 120 minutes;
// without places per day nothing is counted.
TEST_F(SeancesEleve, DureesManqueesAvecDesPlacesDeDeuxHeures) {
  temps.SetPlacesParJour(5);
  ASSERT_EQ(temps.GetPlacesParHeure(), 0);
  CoursDe(classe, 6, 2, Semaines(1, 2), E::Pose, true);  // Tuesday, places 6-7
  const uint32_t a = Absence(ana, 1, 7, 1, 20);
  EXPECT_EQ(seances->GetDureesManquees(a, Semaines(1, 52)), (TypeDureesManquees{120, 120}));
  temps.SetPlacesParJour(0);
  EXPECT_EQ(seances->GetDureesManquees(a, Semaines(1, 52)), (TypeDureesManquees{0, 0}));
}

struct Oraux : SeancesEleve {
  uint32_t Oral(uint32_t cours, int32_t dureeParEleve) {
    TypeOral o;
    o.NumeroCours = cours;
    o.DureeOralParEleve = dureeParEleve;
    return oraux->Creer(o);
  }
  uint32_t Rang(uint32_t oral, uint32_t eleve, int32_t rang) {
    TypeRelationOralEleve r{0, oral, eleve, rang};
    return orauxEleves->Creer(r);
  }
};

TEST_F(Oraux, IndexUniques) {
  const uint32_t k = CoursDe(classe, 22, 4, Domaine({2}));
  const uint32_t o = Oral(k, 15);
  EXPECT_THROW(Oral(k, 10), EExceptionCreationImpossible);
  EXPECT_THROW(Oral(0, 10), EExceptionReferencementInvalide);
  Rang(o, ana, 0);
  EXPECT_THROW(Rang(o, ana, 1), EExceptionCreationImpossible);
  EXPECT_THROW(Rang(o, bob, 0), EExceptionCreationImpossible);
  const uint32_t rb = Rang(o, bob, 1);
  EXPECT_EQ(orauxEleves->GetRelation(o, bob), rb);
  EXPECT_EQ(orauxEleves->GetOrdreDePassage(o, bob), 1);
  EXPECT_EQ(orauxEleves->GetOrdreDePassage(o, cleo), 0);
  EXPECT_EQ(oraux->GetOralDuCours(k), o);
  EXPECT_EQ(oraux->GetCoursDeOral(o), k);
  EXPECT_EQ(oraux->GetCoursDeOral(99), 0u);
  EXPECT_EQ(oraux->GetOrauxDesCours({k, 999, k}), (VN{o}));
}

TEST_F(Oraux, DecalageDePassage) {
  const uint32_t k = CoursDe(classe, 22, 4, Domaine({2}));  // 120 minutes
  const uint32_t o = Oral(k, 15);
  std::vector<uint32_t> eleves;
  for (int i = 0; i < 9; ++i) {
    eleves.push_back(i == 0 ? ana : Eleve("E" + std::to_string(i)));
    Rang(o, eleves.back(), i);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(requetesOral->GetDecalageDePassage(o, eleves[i]), 15 * i) << i;
  EXPECT_EQ(requetesOral->GetDecalageDePassage(o, eleves[8]), -1);
  EXPECT_EQ(requetesOral->GetDecalageDePassage(99, ana), -1);
  // Places of two hours: a course of one place lasts 120 minutes.
  temps.SetPlacesParJour(5);
  ModifierCours(k, [](TypeCours& c) {
    c.Place = 6;
    c.Duree = 1;
  });
  EXPECT_EQ(requetesOral->GetDecalageDePassage(o, eleves[7]), 105);
  EXPECT_EQ(requetesOral->GetDecalageDePassage(o, eleves[8]), -1);
  temps.SetPlacesParJour(0);
  EXPECT_EQ(requetesOral->GetDecalageDePassage(o, ana), -1);
}

TEST_F(Oraux, ElevesAvecEtatEtEtatOral) {
  using S = TypeEtatEleveOral;
  const uint32_t k = CoursDe(classe, 22, 2, Domaine({2}));  // 60 minutes
  const uint32_t o = Oral(k, 30);
  const uint32_t parti = Eleve("Parti");
  Rang(o, bob, 0);
  Rang(o, parti, 1);  // not in the class
  Rang(o, ana, 2);    // would end after the course
  EXPECT_EQ(requetesOral->GetElevesAvecEtat(o),
            (TEleveOralAvecEtatDynArray{{bob, S::eeo_OK},
                                        {parti, S::eeo_PresentOralAbsentCours},
                                        {ana, S::eeo_PresentOralDepassantHoraire}}));
  TypeEtatsEleveOral attendu;
  attendu.Inclure(S::eeo_PresentOralAbsentCours);
  attendu.Inclure(S::eeo_PresentOralDepassantHoraire);
  EXPECT_EQ(requetesOral->GetEtatOral(o), attendu);
  EXPECT_FALSE(requetesOral->EstOralComplet(o));

  const uint32_t k2 = CoursDe(classe, 42, 4, Domaine({2}));
  const uint32_t o2 = Oral(k2, 30);
  Rang(o2, ana, 0);
  EXPECT_EQ(requetesOral->GetElevesAvecEtat(o2),
            (TEleveOralAvecEtatDynArray{{ana, S::eeo_OK}, {bob, S::eeo_PresentCoursAbsentOral}}));
  Rang(o2, bob, 1);
  TypeEtatsEleveOral ok;
  ok.Inclure(S::eeo_OK);
  EXPECT_EQ(requetesOral->GetEtatOral(o2), ok);
  EXPECT_TRUE(requetesOral->EstOralComplet(o2));
  TypeEtatsEleveOral absent;
  absent.Inclure(S::eeo_AbsentCoursAbsentOral);
  EXPECT_EQ(requetesOral->GetEtatOral(99), absent);
  EXPECT_TRUE(requetesOral->GetElevesAvecEtat(99).empty());
}

TEST_F(Oraux, DefautsDuCoursEtPublication) {
  const uint32_t simple = CoursDe(classe, 22, 2, Domaine({2}));
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(simple, true), 0);
  const uint32_t deuxSemaines = CoursDe(classe, 42, 2, Domaine({2, 3}));
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(deuxSemaines, true), 2);
  const uint32_t sansEleve = CoursDe(prof, 62, 2, Domaine({2}));
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(sansEleve, true), 1);
  const uint32_t aPoser = CoursDe(classe, 64, 2, Domaine({2}), E::APoser);
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(aPoser, false), 0);
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(aPoser, true), 4);
  const uint32_t fils = CoursDe(classe, 66, 2, Domaine({2}));
  ModifierCours(fils, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(fils, true) & 32, 32);
  const uint32_t o = Oral(simple, 15);
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(simple, true), 8);
  EXPECT_TRUE(requetesOral->CoursAUnOral(simple));
  temps.SetDomaineVerrouillage(Domaine({2}));
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(simple, true), 16);
  EXPECT_EQ(requetesOral->GetDefautsCoursPourOral(deuxSemaines, true), 2);

  // Publication: the subject's flag and a complete oral.
  auto publier = [&](bool publie) {
    TypeMatiere m;
    matieres->LireArticleExistant(matiere, m);
    m.EstPublie = publie;
    matieres->Modifier(matiere, m);
  };
  publier(true);
  Rang(o, ana, 0);
  EXPECT_FALSE(requetesOral->EstOralPubliable(o));  // Bob has no rank
  Rang(o, bob, 1);
  EXPECT_TRUE(requetesOral->EstOralPubliable(o));
  publier(false);
  EXPECT_FALSE(requetesOral->EstOralPubliable(o));
  EXPECT_THROW(requetesOral->EstOralPubliable(99), EExceptionArticleInexistant);
}

}  // namespace

}  // namespace essai_model_requetes_seance
