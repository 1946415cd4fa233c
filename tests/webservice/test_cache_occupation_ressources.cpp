/*
 * Checks the per-resource course-time totals kept by the occupation cache: minutes over the year
 * and over the display weeks, weighted minutes, and weekly and monthly totals per sub-family. The
 * tests build courses and relations in a small base, then read the cache, which computes a
 * resource's entry on first demand and keeps it until an event or a notice drops it. Data changed
 * after a read therefore needs a matching event, or CacheOccupationAMettreAjour, before the next
 * read. The last tests cover the computation of all resources at the end of reading and the course
 * duration obtained through the web service root.
 */
#include "webservice/CacheOccupationRessources.h"

#include <gtest/gtest.h>

#include "core/object/Progression.h"
#include "model/EvenementUtilitaire.h"
#include "model/PublisherBase.h"
#include "model/SitesStatuts.h"
#include "model/services/Parametres_idl.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace essai_cache_occupation {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;
using G = TypeGenreRessource;

// The test base's grid: Monday 1 September 2025, Monday to Friday, 2 places
// an hour, 20 places a day (place 20 is Tuesday's first). A course of 2
// places lasts 60 minutes.
struct CacheOccupation : ::testing::Test, ::essai::TBaseEssai {
  // Points to the cache registered for the base, without owning it. A further call to Creer frees
  // that cache, so a test that makes a new one and goes on using this field must reassign it.
  TCacheOccupationRessources* cache = nullptr;
  uint32_t prof = 0;

  void SetUp() override {
    TCacheSeancesProfesseur::Creer(racine.get());
    prof = Ressource(G::Professeur, "Durand");
    cache = Creer(Semaines(1, 52));
  }
  // The factory takes three bools in a row, in the order non-placeable, unplaced, holidays.
  // Swapping two of them would still compile, so tests name the options in the structure and leave
  // the order to this method.
  TCacheOccupationRessources* Creer(TypeDomaine affichage, TypeOptionsOccupation options = {}) {
    return TCacheOccupationRessources::Creer(racine.get(), nullptr, options.CompterCoursNonPlacables,
                                             options.CompterCoursNonPlaces, options.CompterJoursFeries, affichage);
  }
  // Creates a weighting by a fraction: (1, 2) turns 60 minutes into 30, and (1, 1) leaves them
  // unchanged.
  uint32_t Ponderation(int32_t numerateur, int32_t denominateur) {
    TypePonderation p{0, numerateur, denominateur};
    return ponderations->Creer(p);
  }
  // Sends the event alone, without touching the table, so a test can check what one operation
  // drops even when no such operation took place.
  void Notifier(TCustomXi* table, TypeOperation op, uint32_t article) {
    racine->Publisher()->NotifierTable(table, op, article, nullptr);
  }
  // Apprenticeship-centre mode with its family "CFA" and five sub-families;
  // the subject `matiere` in sub-family `nom`.
  uint32_t ModeCFA(const char* nom) {
    configuration.SetCFAActive(true);
    // The family and its sub-families are created only once; a later call reuses them and just
    // adds a relation for the subject.
    if (familles->GetFamilleCFA() == 0) {
      TypeFamille f;
      familles->InitialiserArticle(f);
      f.Nom = "CFA";
      f.Genres = TypeGenresFamilles{GF_Matieres};
      const uint32_t famille = familles->Creer(f);
      for (const char* sous : {"T1", "T2", "T3", "A1", "A2"}) {
        TypeSousFamille sf{0, famille, sous};
        sousFamilles->Creer(sf);
      }
    }
    const uint32_t cfa = familles->GetFamilleCFA();
    const uint32_t rubrique = sousFamilles->GetSousFamilleDeNom(cfa, nom);
    // Answers 0 on failure because the ASSERT macros of GoogleTest cannot be used in a function
    // that returns a value; callers check the result with ASSERT_NE.
    if (cfa == 0 || rubrique == 0) return 0;
    TypeRelationFamille r;
    relationsFamille->InitialiserArticle(r);
    // This relation is what ties a course to a sub-family: the total goes through the course's
    // subject, not through the course itself.
    r.NumeroElement = matiere;
    r.GenreFamille = GF_Matieres;
    r.NumeroFamille = cfa;
    r.NumeroSousFamille = rubrique;
    relationsFamille->Creer(r);
    return rubrique;
  }
  std::vector<int32_t> Hebdo(uint32_t numero, TypeDomaine semaines, uint32_t rubrique, bool pondere = false) {
    TypeFixedArrayOfValeurHebdomadaire v;
    if (pondere)
      cache->GetCumulHebdomadairePondere(numero, semaines, v, rubrique);
    else
      cache->GetCumulHebdomadaire(numero, semaines, v, rubrique);
    // Only the weeks asked for are kept, in ascending order, so Semaines(1, 5) gives five values,
    // zeros included.
    std::vector<int32_t> r;
    for (int s = 1; s <= 52; ++s)
      if (semaines.Contient(s)) r.push_back(v.GetValeur(s));
    return r;
  }
};

TEST_F(CacheOccupation, MissingResourceCachesNothing) {
  TypeOccupationRessource o;
  // Starts from a non-zero value so that the check below proves that a failed read resets the
  // structure.
  o.TauxOccupation1 = 5;
  EXPECT_FALSE(cache->GetOccupation(987654, o));
  EXPECT_EQ(o.TauxOccupation1, 0);
  EXPECT_EQ(cache->GetTauxOccupation1(987654), 0);
  EXPECT_EQ(cache->GetTauxOccupation2(987654), 0);
  EXPECT_FALSE(cache->GetOccupation1Arrondie(987654));
  EXPECT_FALSE(cache->GetOccupation2Arrondie(987654));
  EXPECT_EQ(cache->GetOccupationPondere1(987654), 0);
  EXPECT_EQ(*cache->GetCumulMensuel(987654, cDomaineMensuelComplet, 0), TFixedArrayOfValeurMensuelle{});
  // The reads above must not leave empty entries behind for a number that does not exist.
  EXPECT_EQ(cache->NombreEntrees(), 0u);
}

TEST_F(CacheOccupation, MinutesOverTheYearAndTheDisplayWeeks) {
  // Display weeks 1 and 2 only, so that the second rate differs from the first, which covers the
  // whole year.
  cache = Creer(Domaine({1, 2}));
  const uint32_t salle = Ressource(G::Salle, "S1");
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 4));
  Lier(c, prof, Semaines(1, 4));
  Lier(c, salle, Domaine({1, 2, 3}));  // the room for three weeks
  // Skipped: a parent course, a course of this client only, an unplaced
  // course (not counted by default).
  const uint32_t pere = CoursPlace(40, 2, Semaines(1, 4), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  Lier(pere, prof, Semaines(1, 4));
  const uint32_t local = CoursPlace(60, 2, Semaines(1, 4));
  // The course is made local before the relation is added, and nothing has been read from the
  // cache yet, so no event is needed here.
  ModifierCours(local, [](TypeCours& x) { x.Persistance = TypePersistance::epLocale; });
  Lier(local, prof, Semaines(1, 4));
  const uint32_t aPoser = CoursPlace(100, 2, Semaines(1, 4), TypeEtatCours::APoser);
  Lier(aPoser, prof, Semaines(1, 4));
  TypeOccupationRessource o;
  ASSERT_TRUE(cache->GetOccupation(prof, o));
  // Four weeks of 60 minutes make 240 over the year; the display weeks 1 and 2 keep 120 of them.
  EXPECT_EQ(o.TauxOccupation1, 240);
  EXPECT_EQ(o.TauxOccupation2, 120);
  EXPECT_EQ(o.OccupationPondere1, 240);  // the built-in weighting is 60/60
  EXPECT_FALSE(o.Occupation1Arrondie);
  // The weeks of the relation count, not those of the course: the course runs four weeks, but the
  // room is linked for three, hence 3 x 60 = 180.
  EXPECT_EQ(cache->GetTauxOccupation1(salle), 180);
  EXPECT_EQ(cache->GetTauxOccupation2(salle), 120);
  EXPECT_EQ(cache->GetOccupationPondere1(salle), 0);  // teachers only
  // Counting unplaced courses adds the fourth one.
  cache = Creer(Domaine({1, 2}), {.CompterJoursFeries = false, .CompterCoursNonPlacables = false,
                                  .CompterCoursNonPlaces = true});
  // The unplaced course adds 4 x 60 minutes to the first 240; the parent course and the local one
  // stay out even with this option.
  EXPECT_EQ(cache->GetTauxOccupation1(prof), 480);
}

TEST_F(CacheOccupation, RoomGroupCountsItsRoomsOutsideItsUnavailablePlaces) {
  const uint32_t groupe = GroupeDeSalles("G", 2);
  const uint32_t s1 = Ressource(G::Salle, "S1"), s2 = Ressource(G::Salle, "S2");
  Relier(groupe, s1);
  Relier(groupe, s2);
  ASSERT_TRUE(requetesSalles->EstGroupeDeSalles(groupe));
  // With 20 places a day, place 0 is Monday's first and place 40 Wednesday's first. Each course
  // lasts 60 minutes in one week and uses a different room.
  const uint32_t c1 = CoursPlace(0, 2, Domaine({1})), c2 = CoursPlace(40, 2, Domaine({1}));
  Lier(c1, s1, Domaine({1}));
  Lier(c2, s2, Domaine({1}));
  // The group has no course of its own: its 120 minutes are the sum of its two rooms.
  EXPECT_EQ(cache->GetTauxOccupation1(groupe), 120);
  // The group unavailable on Monday morning: the room's Monday course no longer counts.
  TypeDisponibiliteRessource d;
  disponibilitesRessources->InitialiserArticle(d);
  d.Genre = TypeGenreDisponibilite::GRDisponibilite;
  d.NumeroRessource = groupe;
  // Places 0 to 9 cover the Monday course (places 0 and 1) but not the Wednesday one, which leaves
  // 60 of the 120 minutes.
  d.PlaceDebut = 0;
  d.PlaceFin = 9;
  d.DomaineDisponibilite = Domaine({1});
  const uint32_t dispo = disponibilitesRessources->Creer(d);
  Notifier(disponibilitesRessources, cNotifApresCreation, dispo);
  // The entry must be gone before the next read; otherwise that read would answer the old 120.
  EXPECT_FALSE(cache->EstCalculee(groupe));
  EXPECT_EQ(cache->GetTauxOccupation1(groupe), 60);
}

TEST_F(CacheOccupation, OneCachePerBaseASecondFreesTheFirst) {
  TPublisherBaseXi* publisher = racine->Publisher();
  // This count already includes the subscription of the cache made by SetUp.
  const int32_t abonnes = publisher->NbAbonnementsTable(this->cours);
  // From here on the fixture's `cache` points to a freed object; the test uses `second` instead.
  TCacheOccupationRessources* second = Creer(Domaine({3}));
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), second);
  EXPECT_EQ(second->DomaineAffichage(), Domaine({3}));
  EXPECT_EQ(publisher->NbAbonnementsTable(this->cours), abonnes);  // the first one unsubscribed
  // Lives on the stack and is not registered by its constructor. The count of abonnes - 1 found
  // below, while it is alive, shows that it has no subscription to the courses table.
  TCacheOccupationRessources autre(racine.get(), nullptr, false, false, false, Domaine({1}), false);
  // A base accepts one registered cache at a time: registering another raises an exception as long
  // as `second` is in place.
  EXPECT_THROW(EnregistrerCacheOccupationRessources(racine.get(), &autre, false), Exception);
  LibererCacheOccupationRessources(racine.get());
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), nullptr);
  EXPECT_EQ(publisher->NbAbonnementsTable(this->cours), abonnes - 1);
  // Registered without ownership: forgotten, not freed.
  EnregistrerCacheOccupationRessources(racine.get(), &autre, false);
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), &autre);
  LibererCacheOccupationRessources(racine.get());
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), nullptr);
  // The object still answers after being forgotten, which it could not do if the release had
  // destroyed it.
  EXPECT_EQ(autre.GetTauxOccupation1(prof), 0);
}

TEST_F(CacheOccupation, ChangesDropTheEntriesTheyCanAlter) {
  const uint32_t groupe = GroupeDeSalles("G", 2);
  const uint32_t salle = Ressource(G::Salle, "S1");
  // The link makes the group depend on the room, so whatever drops the room's entry through a
  // course or the room itself must drop the group's too.
  Relier(groupe, salle);
  const uint32_t classe = Ressource(G::Classe, "A"), autreProf = Ressource(G::Professeur, "Martin");
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 4));
  const uint32_t relProf = Lier(c, prof, Semaines(1, 4));
  Lier(c, salle, Semaines(1, 4));
  Lier(c, classe, Semaines(1, 4));
  // A course that shares no resource with the first one: the second teacher's entry shows whether
  // an event drops more than it should.
  const uint32_t autreCours = CoursPlace(40, 2, Semaines(1, 4));
  Lier(autreCours, autreProf, Semaines(1, 4));
  const std::vector<uint32_t> toutes = {prof, salle, groupe, classe, autreProf};
  struct Cas {
    const char* nom;
    TCustomXi* table;
    TypeOperation op;
    uint32_t article;
    // The entries the event must drop; those of the other resources in `toutes` must survive it.
    std::vector<uint32_t> oublies;
  };
  // Two rows expect nothing to go. After a course's deletion the event sent before it has already
  // dropped the entries, and a weighting just created is not yet used by a course, whereas a
  // modified one may be.
  const std::vector<Cas> cas = {
      {"cours modifie", this->cours, cNotifApresModification, c, {prof, salle, groupe, classe}},
      {"cours cree", this->cours, cNotifApresCreation, c, {prof, salle, groupe, classe}},
      {"cours supprime", this->cours, cNotifAvantSuppression, c, {prof, salle, groupe, classe}},
      {"apres suppression du cours", this->cours, cNotifApresSuppression, c, {}},
      {"relation du professeur", relations, cNotifApresModification, relProf, {prof}},
      {"salle modifiee", ressources, cNotifApresModification, salle, {salle, groupe}},
      {"professeur supprime", ressources, cNotifAvantSuppression, prof, {prof}},
      {"jour ferie", feries, cNotifApresCreation, 1, toutes},
      {"ponderation creee", ponderations, cNotifApresCreation, 1, {}},
      {"ponderation modifiee", ponderations, cNotifApresModification, 1, toutes},
      {"matiere modifiee", matieres, cNotifApresModification, matiere, toutes},
      {"suppression par lot", this->cours, cNotifAvantSuppressionBatch, 0, toutes},
  };
  for (const Cas& k : cas) {
    // Every entry is computed again for each case, so that what one case dropped cannot hide a
    // failure in the next.
    for (uint32_t r : toutes) cache->GetTauxOccupation1(r);
    for (uint32_t r : toutes) ASSERT_TRUE(cache->EstCalculee(r)) << k.nom;
    Notifier(k.table, k.op, k.article);
    for (uint32_t r : toutes) {
      const bool oublie = std::find(k.oublies.begin(), k.oublies.end(), r) != k.oublies.end();
      // The comparison works both ways: an entry kept by mistake fails, and so does one dropped
      // without need.
      EXPECT_EQ(cache->EstCalculee(r), !oublie) << k.nom << " ressource " << r;
    }
  }
}

TEST_F(CacheOccupation, NothingIsDroppedDuringASimulation) {
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 4));
  Lier(c, prof, Semaines(1, 4));
  Intf<::essai::TBaseTransEssai> gestion(Nouveau<::essai::TBaseTransEssai>(racine.get()));
  TSetupBaseXi::SetBaseTrans(*racine, gestion.get());
  // The entry is computed before the simulation starts, so there is something that the events
  // could drop.
  cache->GetTauxOccupation1(prof);
  gestion->FOccupee = true;
  ASSERT_TRUE(racine->EstEnSimulation());
  // The events are sent straight through the publisher (tables stay silent
  // in simulation).
  TPublisherBaseXi* p = racine->Publisher();
  // Outside a simulation, either of these two events would drop the teacher's entry, as the
  // previous test shows.
  p->Notifier(TPublisherBaseXi::EvenementTable(this->cours, cNotifApresModification, c).Items(), nullptr);
  p->Notifier(TPublisherBaseXi::EvenementTable(ressources, cNotifAvantSuppression, prof).Items(), nullptr);
  EXPECT_TRUE(cache->EstCalculee(prof));
  gestion->FOccupee = false;
  // The same event, once the simulation is over, does drop the entry: it was the simulation that
  // held it back, not a badly formed event.
  p->Notifier(TPublisherBaseXi::EvenementTable(this->cours, cNotifApresModification, c).Items(), nullptr);
  EXPECT_FALSE(cache->EstCalculee(prof));
  // The base belongs to the fixture and outlives `gestion`, so it is detached before that local
  // handle goes.
  TSetupBaseXi::SetBaseTrans(*racine, nullptr);
}

TEST_F(CacheOccupation, MobileUnplacedCourseSpreadsItsRemainderOverItsFirstWeeks) {
  const uint32_t rubrique = ModeCFA("T2");
  ASSERT_NE(rubrique, 0u);
  cache = Creer(Semaines(1, 52), {.CompterJoursFeries = false, .CompterCoursNonPlacables = true,
                                  .CompterCoursNonPlaces = true});
  // 90 minutes a session, 3 sessions over 4 potential weeks: 270 / 4 = 67, remainder 2.
  const uint32_t grille = static_cast<uint32_t>(temps.GetNombrePlacesGrille());
  const uint32_t c = CoursPlace(static_cast<int32_t>(grille), 3, Semaines(1, 4), TypeEtatCours::APoser);
  ModifierCours(c, [](TypeCours& x) {
    x.CoursMobile = true;
    x.NombreSemaines = 3;
  });
  Lier(c, prof, Semaines(1, 4));
  // The two spare minutes go one each to weeks 1 and 2, so the four values still add up to 270;
  // week 5 is outside the course.
  EXPECT_EQ(Hebdo(prof, Semaines(1, 5), rubrique), (std::vector<int32_t>{68, 68, 67, 67, 0}));
  // Not placed: no month.
  EXPECT_EQ(*cache->GetCumulMensuel(prof, cDomaineMensuelComplet, rubrique), TFixedArrayOfValeurMensuelle{});
  const TypeCumulFamille* total = cache->CumulFamille(prof, rubrique);
  ASSERT_NE(total, nullptr);
  // Spreading the remainder loses no minute, so the family total and the yearly rate must agree
  // exactly.
  EXPECT_EQ(total->CumulAnnuel, static_cast<uint32_t>(cache->GetTauxOccupation1(prof)));
}

TEST_F(CacheOccupation, PlacedCourseFillsWeeksAndMonthsSkippingHolidays) {
  const uint32_t rubrique = ModeCFA("T2");
  ASSERT_NE(rubrique, 0u);
  // Tuesday 9 September (week 2) is a holiday.
  TypeJourFerie f;
  feries->InitialiserArticle(f);
  // The same first and last date makes a holiday of a single day.
  f.DateDebut = f.DateFin = EncodeDate(2025, 9, 9);
  feries->Creer(f);
  const uint32_t demi = Ponderation(1, 2);
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 5));  // Tuesdays, 60 minutes
  ModifierCours(c, [&](TypeCours& x) { x.NumeroPonderationT2 = demi; });
  Lier(c, prof, Semaines(1, 5));
  // Week 2 falls to 0 because its only session is on the holiday; the weighting of 1/2 then halves
  // each remaining week.
  EXPECT_EQ(Hebdo(prof, Semaines(1, 5), rubrique), (std::vector<int32_t>{60, 0, 60, 60, 60}));
  EXPECT_EQ(Hebdo(prof, Semaines(1, 5), rubrique, true), (std::vector<int32_t>{30, 0, 30, 30, 30}));
  // Tuesdays 2, 16, 23 and 30 September: month 1.
  const auto mensuel = cache->GetCumulMensuel(prof, cDomaineMensuelComplet, rubrique);
  // Four sessions of 60 minutes, the holiday one left out, give 240; weighted by 1/2 they give
  // 120.
  EXPECT_EQ(mensuel->GetValeurMensuelle(1), 240);
  EXPECT_EQ(mensuel->Cumuler(cDomaineMensuelComplet), 240);
  EXPECT_EQ(cache->GetCumulMensuelPondere(prof, cDomaineMensuelComplet, rubrique)->GetValeurMensuelle(1), 120);
  // A filter without month 1 reads zeros.
  EXPECT_EQ(cache->GetCumulMensuel(prof, 1 << 2, rubrique)->Cumuler(cDomaineMensuelComplet), 0);
  // The yearly rate skips the holiday as well: 240, not 5 x 60 = 300.
  EXPECT_EQ(cache->GetTauxOccupation1(prof), 240);
}

TEST_F(CacheOccupation, WithoutCfaRelationNoFamilyTotalButTheRates) {
  ASSERT_NE(ModeCFA("T2"), 0u);
  const uint32_t autreMatiere = Matiere("Chimie");
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 2));
  // The course moves to a subject that ModeCFA has not linked to the family, so its minutes belong
  // to no sub-family but still count in the rates.
  ModifierCours(c, [&](TypeCours& x) { x.NumeroMatiere = autreMatiere; });
  Lier(c, prof, Semaines(1, 2));
  EXPECT_EQ(cache->GetTauxOccupation1(prof), 120);
  for (uint32_t s : sousFamilles->GetSousFamillesDeFamille(familles->GetFamilleCFA()))
    EXPECT_EQ(cache->CumulFamille(prof, s), nullptr);
  EXPECT_EQ(cache->CumulFamille(prof, 0), nullptr);
  // Mode off: no total either, even for the subject in "CFA".
  configuration.SetCFAActive(false);
  // This course keeps the default subject, which is in T2; with the first course it brings the
  // rate to 120 + 120 = 240.
  const uint32_t c2 = CoursPlace(40, 2, Semaines(1, 2));
  Lier(c2, prof, Semaines(1, 2));
  // The first reads left an entry computed with the mode on; emptying the cache makes the next
  // read use the new setting.
  cache->CacheOccupationAMettreAjour();
  EXPECT_EQ(cache->GetTauxOccupation1(prof), 240);
  EXPECT_EQ(cache->CumulFamille(prof, sousFamilles->GetSousFamilleT2()), nullptr);
}

TEST_F(CacheOccupation, T1TotalIsScaledByTheLargerCoefficient) {
  const uint32_t t1 = ModeCFA("T1");
  ASSERT_NE(t1, 0u);
  // A neutral weighting, so that only the coefficient changes the 90 minutes.
  const uint32_t un = Ponderation(1, 1);
  // 90 minutes on Tuesday of week 1, weighted 1/1 for T2.
  const uint32_t c = CoursPlace(20, 3, Domaine({1}));
  ModifierCours(c, [&](TypeCours& x) { x.NumeroPonderationT2 = un; });
  Lier(c, prof, Domaine({1}));
  TypeStatutProfesseur st;
  statuts->InitialiserArticle(st);
  st.Nom = "Statut";
  st.Quotite = 1000;
  st.T1 = 400;
  st.T3 = 100;  // ratio (1000 - 400 - 100) / 400 = 1.25
  const uint32_t statut = statuts->Creer(st);
  ModifierRessource(prof, [&](TypeRessource& x) { x.NumeroStatut = statut; });
  struct Cas {
    const char* nom;
    // Expressed in ten-thousandths: 15000 stands for 1.5, which exceeds the 1.25 of the status and
    // gives 90 x 1.5 = 135.
    uint32_t coeffCCCA;
    int32_t attendu;
  };
  const Cas cas[] = {
      {"ratio du statut plus grand", 10000, 112},  // 112.5 to the even 112
      {"coefficient de la matiere plus grand", 15000, 135},
      {"coefficient 1.75", 17500, 158},  // 157.5 to the even 158
  };
  for (const Cas& k : cas) {
    TypeMatiere m;
    // The whole record is read first, so that writing it back changes only the coefficient.
    matieres->LireArticleExistant(matiere, m);
    m.CoeffCCCA = k.coeffCCCA;
    matieres->Modifier(matiere, m);
    cache->CacheOccupationAMettreAjour();
    // The plain T1 total stays at 90 in every case: the scaling applies to the theoretical T2
    // values alone.
    EXPECT_EQ(Hebdo(prof, Domaine({1}), t1), std::vector<int32_t>{90}) << k.nom;
    TypeFixedArrayOfValeurHebdomadaire t2;
    // The minutes come from a T1 course. With 10000 the ratio of 1.25 wins over 1.0 and gives
    // 112.5; halves are rounded to the even integer, so 112.5 becomes 112 and 157.5 becomes 158.
    cache->GetCumulHebdomadaireT2Theorique(prof, Semaines(1, 52), t2);
    EXPECT_EQ(t2.GetValeur(1), k.attendu) << k.nom;
    EXPECT_EQ(t2.Cumuler(Semaines(1, 52)), k.attendu) << k.nom;
    EXPECT_EQ(cache->GetCumulMensuelT2Theorique(prof, cDomaineMensuelComplet)->GetValeurMensuelle(1), k.attendu)
        << k.nom;
  }
}

TEST_F(CacheOccupation, UserParameterEventsAndTheNoticeEmptyTheEntries) {
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 4));
  Lier(c, prof, Semaines(1, 4));
  TPublisherBaseXi* p = racine->Publisher();
  using P = TypeEvemementParametreUtilisateur;
  // The display weeks.
  cache->GetTauxOccupation1(prof);
  TypeDomaine semaines = Domaine({1});
  // The event carries the address of the new value, whose type depends on the parameter: a
  // TypeDomaine for the display weeks, a bool for the options below.
  p->Notifier(TEvenementUtilitaire::EvenementParametreUtilisateur(P::DomaineAffichage), &semaines);
  EXPECT_FALSE(cache->EstCalculee(prof));
  // With week 1 alone on display, one session of 60 minutes remains.
  EXPECT_EQ(cache->GetTauxOccupation2(prof), 60);
  // The three counting options.
  struct Cas {
    P parametre;
    bool TypeOptionsOccupation::*option;
  };
  const Cas cas[] = {
      {P::OccupationCompterJoursFeries, &TypeOptionsOccupation::CompterJoursFeries},
      {P::OccupationCompterCoursNonPlaces, &TypeOptionsOccupation::CompterCoursNonPlaces},
      {P::OccupationCompterCoursNonPlacables, &TypeOptionsOccupation::CompterCoursNonPlacables},
  };
  for (const Cas& k : cas) {
    // The previous event emptied the cache; without this read the check that the entry is gone
    // would pass for nothing.
    cache->GetTauxOccupation1(prof);
    bool valeur = true;
    p->Notifier(TEvenementUtilitaire::EvenementParametreUtilisateur(k.parametre), &valeur);
    EXPECT_FALSE(cache->EstCalculee(prof)) << TEvenementUtilitaire::NomParametreUtilisateur(k.parametre);
    // Dropping the entries is not enough: the cache must also have stored the new option for the
    // next computation.
    EXPECT_TRUE(cache->Options().*k.option) << TEvenementUtilitaire::NomParametreUtilisateur(k.parametre);
  }
  // Another parameter leaves the entries.
  cache->GetTauxOccupation1(prof);
  bool valeur = true;
  p->Notifier(TEvenementUtilitaire::EvenementParametreUtilisateur(P::PlacementSurJourFerie), &valeur);
  EXPECT_TRUE(cache->EstCalculee(prof));
  // The multicast notice of the base's invoker manager reaches the cache.
  Intf<INotifCacheOccupationRessources> notif = GetNotifCacheOccupationRessources(racine->GestionnaireInvocateurs());
  ASSERT_TRUE(notif);
  notif->CacheOccupationAMettreAjour();
  EXPECT_FALSE(cache->EstCalculee(prof));
  // Once the cache is freed the notice reaches nobody.
  LibererCacheOccupationRessources(racine.get());
  // The handle outlives the cache, so the freed cache must have left the list of receivers;
  // otherwise this call would reach a destroyed object.
  notif->CacheOccupationAMettreAjour();
}

TEST(EvenementUtilitaire, UserParameterPaths) {
  using P = TypeEvemementParametreUtilisateur;
  // The path holds the domain, the operation and the parameter's name; without an operation the
  // middle part is "NotifGenerique".
  EXPECT_EQ(TEvenementUtilitaire::EvenementParametreUtilisateur(P::DomaineAffichage),
            (std::vector<std::string>{"ParametreUtilisateur", "NotifGenerique", "DomaineAffichage"}));
  EXPECT_EQ(TEvenementUtilitaire::EvenementParametreUtilisateur(P::CoursAAfficherRessourceLiee, cNotifApresModification),
            (std::vector<std::string>{"ParametreUtilisateur", "ApresModification", "CoursAAfficherRessourceLiee"}));
  EXPECT_EQ(TEvenementUtilitaire::NomParametreUtilisateur(P::OccupationCompterCoursNonPlacables),
            "OccupationCompterCoursNonPlacables");
}

// Counts what the computation of every resource shows.
class TProgressionEssai : public TProgressionSilencieuse {
 public:
  void SetValeurMax(uint32_t maximum) override {
    Maximum = static_cast<int32_t>(maximum);
    TProgressionSilencieuse::SetValeurMax(maximum);
  }
  void Avancer(uint32_t pas) override {
    // Adds up the steps, so the total does not depend on how many calls they arrive in.
    Pas += static_cast<int32_t>(pas);
    TProgressionSilencieuse::Avancer(pas);
  }
  void SetMessage(const std::string& texte) override { Texte = texte; }
  int32_t Maximum = 0, Pas = 0;
  std::string Texte;
};

TEST_F(CacheOccupation, EndOfReadingComputesEveryResource) {
  Ressource(G::Salle, "S1");
  Ressource(G::Classe, "A");
  const uint32_t c = CoursPlace(20, 2, Semaines(1, 4));
  Lier(c, prof, Semaines(1, 4));
  Intf<TProgressionEssai> attente(Nouveau<TProgressionEssai>());
  TCacheOccupationRessources* avecAttente =
      TCacheOccupationRessources::Creer(racine.get(), attente.get(), false, false, false, Semaines(1, 52));
  // Creating the cache computes nothing; the entries counted below thus come from the event alone.
  ASSERT_EQ(avecAttente->NombreEntrees(), 0u);
  avecAttente->SurEvenementNetBase(nullptr, evt_FinLectureBase);
  // The number is read from the table rather than written here, since the base may hold other
  // resources than those this test creates.
  const size_t nombre = ressources->GetNumerosArticles().size();
  EXPECT_EQ(avecAttente->NombreEntrees(), nombre);
  for (uint32_t n : ressources->GetNumerosArticles()) EXPECT_TRUE(avecAttente->EstCalculee(n));
  EXPECT_EQ(attente->Maximum, static_cast<int32_t>(nombre));
  // The steps add up to the announced maximum, one for each resource.
  EXPECT_EQ(attente->Pas, static_cast<int32_t>(nombre));
  EXPECT_EQ(attente->Texte, "Calcul des taux d'occupation des ressources en cours...");
  // Other events compute nothing.
  avecAttente->CacheOccupationAMettreAjour();
  avecAttente->SurEvenementNetBase(nullptr, evt_FinLectureDonnees);
  EXPECT_EQ(avecAttente->NombreEntrees(), 0u);
}

// The course time of a resource through the root the operations read.
struct DureeCours : CacheOccupation {
  // Constructed without a base; SetUp links it to the one of the fixture.
  TRacineSvcWBaseXiKC racineSvcW{nullptr};
  void SetUp() override {
    CacheOccupation::SetUp();
    // The cache made by the parent fixture is removed, so that the checks for a null cache below
    // tell what the duration function itself leaves behind.
    LibererCacheOccupationRessources(racine.get());
    racineSvcW.Lier(racine.get());
    DefinirRacineSvcW(&racineSvcW);
  }
  // The global pointer is reset before the member it points to is destroyed with the fixture.
  void TearDown() override { DefinirRacineSvcW(nullptr); }
};

TEST_F(DureeCours, TeacherWithOneCourseOnTwoWeeks) {
  const uint32_t c = CoursPlace(20, 3, Domaine({1, 2}));  // 90 minutes
  Lier(c, prof, Domaine({1, 2}));
  // The result is in days: two sessions of 90 minutes make 180 of the 1440 minutes of a day, that
  // is 0.125.
  EXPECT_DOUBLE_EQ(DureeCoursDeRessource(prof, Semaines(1, 52), {}), 180.0 / 1440);
  // The function's own cache is gone when it returns, so it does not stay subscribed to the base's
  // events.
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), nullptr);
  // The course runs in weeks 1 and 2, so of weeks 2 and 3 only week 2 counts.
  EXPECT_DOUBLE_EQ(DureeCoursDeRessource(prof, Domaine({2, 3}), {}), 90.0 / 1440);
  EXPECT_DOUBLE_EQ(DureeCoursDeRessource(987654, Semaines(1, 52), {}), 0);
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), nullptr);
  // A cache made by the caller is replaced, then freed.
  CreerCacheOccupation(Domaine({1}), {});
  ASSERT_NE(GetCacheOccupationRessources(racine.get()), nullptr);
  EXPECT_DOUBLE_EQ(DureeCoursDeRessource(prof, Domaine({2}), {}), 90.0 / 1440);
  // A pointer to the caller's cache must not be used after such a call, and the caller has to
  // create its cache again.
  EXPECT_EQ(GetCacheOccupationRessources(racine.get()), nullptr);
}

}  // namespace essai_cache_occupation
