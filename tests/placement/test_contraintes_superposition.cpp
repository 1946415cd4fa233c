// The kinds about courses at the same time: the symptoms a placed cousin
// gives by its state and protection, the saturation of a room group reported
// for each of its rooms over a run of slots, the pull of a tutorial group
// towards the courses of its partition, and the query of the weeks on which
// a course would overlap another one at a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesSuperposition.h"
#include "placement/EvaluationCours.h"
#include "placement/EvaluationUtilitaire.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_contraintes_superposition {

using namespace kc::essai_moteur;
using D = TypeDependanceCousinage;
using S = TypeSymptome;
using G = TypeGenreRessource;
using ::essai::Domaine;
using ::essai::Semaines;

// Builds a cousin in state Pose whose weeks fill both the every-day and the same-day domains. A
// case that needs another state or protection sets it on the result. The caller owns the cousin
// and must keep it alive, since DeclarerCousinage receives only a raw pointer.
std::unique_ptr<TCousinageKC> CousinKC(TRessourceEvaluee* ARessource, uint32_t ANumero, TypeCoordGrille ACoord,
                                       TypeHoraire ADuree, TypeDomaine ASemaines) {
  auto c = std::make_unique<TCousinageKC>();
  c->RessourceEvaluee = ARessource;
  c->FNumeroCousin = ANumero;
  c->CoordCousin = ACoord;
  c->DureeCousin = ADuree;
  c->DomaineCousinageTousJours = ASemaines;
  c->DomaineCousinageMemeJour = ASemaines;
  c->FContenuCours.Etat = TypeEtatCours::Pose;
  return c;
}

// Follows the InfoSuivante links from the head of the list. A null head gives an empty set, and
// the set drops order and repeats, so comparisons depend only on which courses are named.
std::set<uint32_t> Genants(const TypeElementDiagnostic& AElement) {
  std::set<uint32_t> r;
  for (const TInfoGenant* g = AElement.InfoGenants; g; g = g->InfoSuivante) r.insert(g->NumeroCousin);
  return r;
}

// --- Superposition

TEST(ContrainteSuperposition, SymptomesSelonLEtatEtLaProtectionDuCousin) {
  struct Cas {
    TypeEtatCours etat;
    bool protege;
    TypeSymptomes attendus;
  };
  // The state picks the occupation symptom, and protection adds _DOccupeProtege to it without
  // replacing it. A course in state APoser gives the same symptom as one in state Pose.
  const Cas cas[] = {
      {TypeEtatCours::Pose, false, {S::_DOccupe}},
      {TypeEtatCours::Pose, true, {S::_DOccupe, S::_DOccupeProtege}},
      {TypeEtatCours::Impose, false, {S::_DOccupeVerrouille}},
      {TypeEtatCours::Impose, true, {S::_DOccupeVerrouille, S::_DOccupeProtege}},
      {TypeEtatCours::TjsPose, false, {S::_DOccupeVerrouilleSouple}},
      {TypeEtatCours::APoser, false, {S::_DOccupe}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "etat " << static_cast<int>(c.etat) << (c.protege ? ", protege" : ""));
    // The evaluated course lasts 2 slots; the cousin takes slots 3 and 4 of day 1.
    auto contexte = NouveauContexte(Intervalle(1, 10), 7, 5, 8, 2);
    TRessourceEvalueeEssai ressource;
    auto contrainte = TContrainteCousins::Creer<TContrainteSuperpositionCours>(contexte.get(), &ressource);
    auto cousin = CousinKC(&ressource, 40, CoordGrille(1, 3), 2, Domaine({2, 3}));
    // State and protection are set before the cousin is declared and the constraint applied, so
    // both steps see the values of the case.
    cousin->FContenuCours.Etat = c.etat;
    cousin->FCousinProtege = c.protege;
    ASSERT_TRUE(ressource.DeclarerCousinage(cousin.get(), D::cFixe));
    ASSERT_TRUE(contrainte->Appliquer());

    // Start slots 2 to 4 overlap the cousin; 1 and 5 do not.
    for (TypeHoraire h = 1; h <= 5; ++h) {
      SCOPED_TRACE(testing::Message() << "creneau " << h);
      // A start at h covers h and h + 1. Start 2 covers 2 and 3 and meets the cousin on 3; start 4
      // covers 4 and 5 and meets it on 4; start 1 ends on 2 and start 5 begins after 4.
      const bool chevauche = h >= 2 && h <= 4;
      // The table of direct obstructions is read by start place and cousin number, after Appliquer
      // and before the diagnosis of the same slot. It gives the shared weeks, or an empty domain
      // where nothing overlaps.
      EXPECT_EQ(contexte->FGenantsDirects->GetDomaine(CoordGrille(1, h), 40),
                chevauche ? Domaine({2, 3}) : TypeDomaine{});
      TDiagnosticEssai diag;
      diag.Create(Intervalle(1, 10));
      contrainte->CalculerDiagnostic(CoordGrille(1, h), diag);
      if (!chevauche) {
        EXPECT_EQ(diag.NbElements(), 0);
        continue;
      }
      EXPECT_EQ(diag.Symptomes(), c.attendus);
      // Each expected symptom has its own element: a protected cousin in state Impose gives two,
      // both on weeks 2 and 3 and both naming course 40. The assertion stops the test before the
      // loop relies on a wrong count.
      ASSERT_EQ(diag.NbElements(), c.attendus.Nombre());
      for (int i = 0; i < diag.NbElements(); ++i) {
        EXPECT_EQ(diag.Element(i).Domaine, Domaine({2, 3}));
        EXPECT_EQ(Genants(diag.Element(i)), std::set<uint32_t>{40});
      }
    }
    // Diagnosis weeks the cousin does not take: nothing.
    TDiagnosticEssai ailleurs;
    // Slot 3 does overlap the cousin, so the empty result comes from the weeks alone: {5, 6}
    // shares nothing with {2, 3}.
    ailleurs.Create(Domaine({5, 6}));
    contrainte->CalculerDiagnostic(CoordGrille(1, 3), ailleurs);
    EXPECT_EQ(ailleurs.NbElements(), 0);
  }
}

// --- Peak occupation

struct TGroupeSalles {
  // A room group of capacity 2 with its two rooms, numbered 10, 11 and 12 so that the expected
  // elements can tell them apart.
  TRessourceEvalueeKC groupe, salleA, salleB;
  TGroupeSalles() {
    groupe.FNumero = 10;
    groupe.FContenu.Genre = G::Salle;
    groupe.FContenu.NombreSalles = 2;
    groupe.FDomainePresence = Intervalle(1, 52);
    salleA.FNumero = 11;
    salleA.FContenu.Genre = G::Salle;
    salleA.FContenu.NombreSalles = 1;
    salleA.FDomainePresence = Intervalle(1, 52);
    salleB.FNumero = 12;
    salleB.FContenu.Genre = G::Salle;
    salleB.FContenu.NombreSalles = 1;
    // Room B is there on weeks 2 and 3, on week 2 through an echo only.
    salleB.FDomainePresence = Domaine({2, 3});
    // Taking the echo week 2 out of {2, 3} leaves {3}, which is why the cases below expect room 12
    // on week 3 only, even when the group is saturated on both weeks.
    salleB.FDomainePresenceParEcho = Domaine({2});
    // The group is declared among its own rooms, so it gets an element under its own number. The
    // expected elements follow this order: group, room A, room B.
    groupe.DeclarerSalleReportGroupe(&groupe);
    groupe.DeclarerSalleReportGroupe(&salleA);
    groupe.DeclarerSalleReportGroupe(&salleB);
  }
};

struct TCousinPic {
  uint32_t numero;
  TypeHoraire horaire;
  TypeHoraire duree;
  TypeDomaine semaines;
  // The default lets the rows of the table leave the relation out; only the synchronous case gives
  // another one.
  D dependance = D::cFixe;
};

// Elements are compared by index, so the rows of a case must stand in the order in which the
// diagnosis gives them.
struct TElementAttendu {
  uint32_t salle;
  TypeDomaine semaines;
  std::set<uint32_t> genants;
};

TEST(ContraintePicOccupation, GroupeSatureSignalePourChaqueSalleSurLesCreneauxDuCours) {
  struct Cas {
    const char* nom;
    TypeHoraire duree;  // of the evaluated course, put at slot 3 of day 1
    std::vector<TCousinPic> cousins;
    std::vector<TElementAttendu> attendus;
  };
  const TypeDomaine s23 = Domaine({2, 3});
  // Saturation needs more cousins than the 2 rooms: two at slot 3 give nothing, three give
  // elements. When slot 4 is saturated on week 3 only, its weeks differ from those of slot 3, so
  // three elements for slot 3 are followed by three for slot 4. In the synchronous case, week 2
  // counts 40, 41 and 42, which makes 3, while week 3 counts only 2. Room 12 is then missing
  // because its week 2 is an echo.
  const Cas cas[] = {
      {"deux cours pour deux salles", 1, {{40, 3, 1, s23}, {41, 3, 1, s23}}, {}},
      {"trois cours au meme creneau",
       1,
       {{40, 3, 1, s23}, {41, 3, 1, s23}, {42, 3, 1, s23}},
       {{10, s23, {40, 41, 42}}, {11, s23, {40, 41, 42}}, {12, Domaine({3}), {40, 41, 42}}}},
      // Slots 3 and 4 saturated on the same weeks: one element per room
      // naming the courses in the way of both slots.
      {"creneaux consecutifs aux memes semaines",
       2,
       {{40, 3, 2, s23}, {41, 3, 2, s23}, {42, 3, 1, s23}, {43, 4, 1, s23}},
       {{10, s23, {40, 41, 42, 43}}, {11, s23, {40, 41, 42, 43}}, {12, Domaine({3}), {40, 41, 42, 43}}}},
      {"creneaux consecutifs a d'autres semaines",
       2,
       {{40, 3, 2, s23}, {41, 3, 2, s23}, {42, 3, 1, s23}, {43, 4, 1, Domaine({3})}},
       {{10, s23, {40, 41, 42}},
        {11, s23, {40, 41, 42}},
        {12, Domaine({3}), {40, 41, 42}},
        {10, Domaine({3}), {40, 41, 43}},
        {11, Domaine({3}), {40, 41, 43}},
        {12, Domaine({3}), {40, 41, 43}}}},
      // A course placed at the same time takes a room wherever the evaluated
      // course goes; it names no course in the way.
      {"un cours synchrone",
       1,
       {{40, 3, 1, s23}, {41, 3, 1, s23}, {42, 6, 1, Domaine({2}), D::cSynchrone}},
       {{10, Domaine({2}), {40, 41}}, {11, Domaine({2}), {40, 41}}}},
      {"le creneau suivant est libre", 1, {{40, 4, 1, s23}, {41, 4, 1, s23}, {42, 4, 1, s23}}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto contexte = NouveauContexte(Intervalle(1, 10), 7, 5, 8, c.duree);
    TGroupeSalles g;
    auto contrainte = TContrainteCousins::Creer<TContraintePicOccupation>(contexte.get(), &g.groupe);
    // This vector owns the cousins and keeps them alive until the diagnosis is checked, as the
    // group is given only their addresses.
    std::vector<std::unique_ptr<TCousinageKC>> cousins;
    for (const TCousinPic& k : c.cousins) {
      cousins.push_back(CousinKC(&g.groupe, k.numero, CoordGrille(1, k.horaire), k.duree, k.semaines));
      ASSERT_TRUE(g.groupe.DeclarerCousinage(cousins.back().get(), k.dependance));
    }
    ASSERT_TRUE(contrainte->Appliquer());
    // The capacity stays 2 although three resources, the group included, were declared for the
    // report.
    EXPECT_EQ(contrainte->NombreSalles(), 2);
    TDiagnosticEssai diag;
    diag.Create(Intervalle(1, 10));
    contrainte->CalculerDiagnostic(CoordGrille(1, 3), diag);
    ASSERT_EQ(diag.NbElements(), static_cast<int32_t>(c.attendus.size()));
    for (size_t i = 0; i < c.attendus.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "element " << i);
      const TypeElementDiagnostic& e = diag.Element(static_cast<int32_t>(i));
      EXPECT_EQ(e.Symptome, S::_DGroupeSature);
      ASSERT_NE(e.Ressource, nullptr);
      EXPECT_EQ(static_cast<TRessourceEvalueeKC*>(e.Ressource)->FNumero, c.attendus[i].salle);
      EXPECT_EQ(e.Domaine, c.attendus[i].semaines);
      EXPECT_EQ(Genants(e), c.attendus[i].genants);
      // A course in the way may carry only weeks of its element: subtracting the element's weeks
      // must leave nothing.
      for (const TInfoGenant* k = e.InfoGenants; k; k = k->InfoSuivante) EXPECT_TRUE((k->Domaine - e.Domaine).EstVide());
    }
  }
}

TEST(ContraintePicOccupation, SeulUnGroupeDeSallesEnRecoitUne) {
  TGroupeSalles g;
  // The kind keeps the room group, not a single room nor a resource of
  // another class.
  struct TContexteRessources : TContexteEval {
    using TContexteEval::TContexteEval;
    // Hands the generators a chosen list of resources, so that no base or course is needed.
    std::vector<TRessourceEvaluee*> RessourcesEvaluees() override { return Ressources; }
    std::vector<TRessourceEvaluee*> Ressources;
  };
  TypeGrille grille;
  grille.InitMaster(5, 8);
  TContexteRessources c(new TContexteMaster(grille, Intervalle(1, 10)), 7, 1);
  TRessourceEvalueeEssai autre;
  // One resource for each situation: a single room, a group with NombreSalles at 2, and a resource
  // of another class.
  c.Ressources = {&g.salleA, &g.groupe, &autre};
  const TypeListeContraintes pics = kMetaContraintePicOccupation.GenererContraintes(&c);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(static_cast<TContraintePicOccupation*>(pics[0].get())->FRessource, &g.groupe);
  // The superposition kind takes the two resources that the peak kind left, in list order, so each
  // of the three gets exactly one of the two constraints.
  const TypeListeContraintes superpositions = kMetaContrainteSuperposition.GenererContraintes(&c);
  ASSERT_EQ(superpositions.size(), 2u);
  EXPECT_EQ(static_cast<TContrainteSuperposition*>(superpositions[0].get())->FRessource, &g.salleA);
  EXPECT_EQ(static_cast<TContrainteSuperposition*>(superpositions[1].get())->FRessource, &autre);
}

// --- With a base: tutorial groups of a partition, and the overlap query

struct SuperpositionBase : ::testing::Test, essai::TBaseEssai {
  int32_t ParJour() { return temps.GetPlacesParJour(); }
  int32_t NbJours() { return temps.GetPlacesParSemaine() / ParJour(); }
  // Days and slots count from 0. With 20 places a day, for example, day 1 slot 4 is place 24. A
  // slot equal to or above ParJour() would fall on a later day.
  int32_t Place(int32_t jour, int32_t horaire) { return jour * ParJour() + horaire; }
};

TEST_F(SuperpositionBase, UnTDEstAttireOuUnAutreTDDeSaPartitionAUnCoursDeMemeDuree) {
  struct Cas {
    const char* nom;
    int32_t dureeAutre;
    bool attire;
  };
  const Cas cas[] = {{"meme duree", 2, true}, {"autre duree", 3, false}};
  // The base lasts through both cases, so each one creates its own class, partition and tutorial
  // groups. The course of the first case then cannot attract the one of the second.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t classe = Ressource(G::Classe, std::string("C ") + c.nom);
    const uint32_t partition = Partition(classe, "P");
    const uint32_t td1 = Ressource(G::TD, std::string("TD1 ") + c.nom);
    const uint32_t td2 = Ressource(G::TD, std::string("TD2 ") + c.nom);
    DansPartition(td1, partition);
    DansPartition(td2, partition);
    const uint32_t evalue = CoursPlace(Place(0, 0), 2, Semaines(1, 10), TypeEtatCours::APoser);
    Lier(evalue, td1, Semaines(1, 10));
    // The other course is tied to the second group only, so the two courses are related through
    // the partition and share no resource.
    const uint32_t autre = CoursPlace(Place(1, 4), c.dureeAutre, Domaine({2, 3}));
    Lier(autre, td2, Domaine({2, 3}));

    auto* master = new TContexteMasterKC(racine.get(), NbJours(), ParJour(), Semaines(1, 10), PonderationsParDefaut);
    // Place values have to be switched on before the constraints are generated; the next test
    // leaves this call out and expects no constraint.
    master->ActiverValeursPlaces();
    TContexteEvalCours contexte(master, evalue, 2, TypeDomaine{});
    TypeListeContraintes l = kMetaContrainteSuperposerTD.GenererContraintes(&contexte);
    ASSERT_EQ(l.size(), 1u);
    auto* td = static_cast<TContrainteSuperposerTD*>(l[0].get());
    EXPECT_EQ(td->FRessource->FNumero, td1);
    // Appliquer returns whether there is something to attract the course: true for 2 places
    // against 2, false for 2 against 3. In the second case there are no values left to check.
    EXPECT_EQ(td->Appliquer(), c.attire);
    if (!c.attire) continue;
    TValeurPlaceCours ici, ailleurs;
    ici.Clear();
    ailleurs.Clear();
    // The other course takes slots 4 and 5. Starting at 4 counts 1 on weeks 2 and 3 and 0 on weeks
    // 1 and 4. Starting at 5 still overlaps it but counts 0, so the value rewards an equal start,
    // not a mere overlap.
    td->CalculerValeur(CoordGrille(1, 4), ici);
    td->CalculerValeur(CoordGrille(1, 5), ailleurs);
    for (int s : {1, 2, 3, 4})
      EXPECT_EQ(ici.Valeur(TypeGenreValPlace::GVP_NbTDMemeDuree, s), s == 2 || s == 3 ? 1 : 0) << "semaine " << s;
    EXPECT_EQ(ailleurs.Valeur(TypeGenreValPlace::GVP_NbTDMemeDuree, 2), 0);
  }
}

// Here the generator returns an empty list, unlike the case of another duration above, where a
// constraint exists and its Appliquer returns false.
TEST_F(SuperpositionBase, SansValeursDePlacesPasDAttraction) {
  const uint32_t td = Ressource(G::TD, "TD");
  const uint32_t evalue = CoursPlace(Place(0, 0), 2, Semaines(1, 10), TypeEtatCours::APoser);
  Lier(evalue, td, Semaines(1, 10));
  auto* master = new TContexteMasterKC(racine.get(), NbJours(), ParJour(), Semaines(1, 10), PonderationsParDefaut);
  TContexteEvalCours contexte(master, evalue, 2, TypeDomaine{});
  EXPECT_TRUE(kMetaContrainteSuperposerTD.GenererContraintes(&contexte).empty());
}

TEST_F(SuperpositionBase, DomaineDeSuperpositionDUnCoursAUnePlace) {
  struct Cas {
    const char* nom;
    TypeEtatCours etatOccupant;
    TypeHoraire duree;  // 0: the course's own (2)
    int32_t horaire;    // the occupant takes slots 4 and 5 of day 1
    TypeDomaine semaines;
    TypeSymptomes symptomes;
  };
  // The occupant covers slots 4 and 5. Start 5 with 2 places shares slot 5, and start 3 with 2
  // places shares slot 4. Start 3 with 1 place shares nothing, which shows that a duration other
  // than 0 replaces the course's own 2 places.
  const Cas cas[] = {
      {"chevauche la fin", TypeEtatCours::Pose, 0, 5, Domaine({2, 3, 4}), {S::_DOccupe}},
      {"chevauche le debut", TypeEtatCours::Pose, 2, 3, Domaine({2, 3, 4}), {S::_DOccupe}},
      {"juste apres", TypeEtatCours::Pose, 0, 6, TypeDomaine{}, {}},
      {"juste avant, une place", TypeEtatCours::Pose, 1, 3, TypeDomaine{}, {}},
      {"occupant impose", TypeEtatCours::Impose, 0, 4, Domaine({2, 3, 4}), {S::_DOccupeVerrouille}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Every case puts its occupant at the same place, so a teacher of its own keeps the occupants
    // of earlier cases out of the answer.
    const uint32_t prof = Ressource(G::Professeur, std::string("Prof ") + c.nom);
    const uint32_t occupant = CoursPlace(Place(1, 4), 2, Domaine({2, 3, 4}), c.etatOccupant);
    Lier(occupant, prof, Domaine({2, 3, 4}));
    // The course sits on day 3 while the query is about day 1: the answer depends on the place
    // passed in, not on where the course is. Its weeks 1 to 6 include all those of the occupant.
    const uint32_t cours = CoursPlace(Place(3, 0), 2, Semaines(1, 6));
    Lier(cours, prof, Semaines(1, 6));
    // Both results start with values that no case expects, so the test fails if the query adds to
    // its arguments instead of replacing them.
    TypeDomaine semaines = Domaine({40});
    TypeSymptomes symptomes{S::_DPauses};
    TEvaluationUtilitaire::GetDomaineDeSuperposition(racine.get(), cours, semaines, symptomes, c.duree,
                                                     Place(1, c.horaire));
    EXPECT_EQ(semaines, c.semaines);
    EXPECT_EQ(symptomes, c.symptomes);
  }
}

TEST_F(SuperpositionBase, DomaineDeSuperpositionDUnGroupeDeSallesSature) {
  // A group of 2 rooms: the course itself takes one, so two other courses
  // at the place saturate it, one does not.
  struct Cas {
    int nbOccupants;
    TypeDomaine semaines;
    TypeSymptomes symptomes;
  };
  // With one occupant, the course makes 2 for 2 rooms and fits. With two it makes 3, and only the
  // occupants' weeks 2 and 3 are reported out of the course's weeks 1 to 6.
  const Cas cas[] = {{1, TypeDomaine{}, {}}, {2, Domaine({2, 3}), {S::_DGroupeSature}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.nbOccupants << " occupants");
    const uint32_t groupe = GroupeDeSalles("Groupe " + std::to_string(c.nbOccupants), 2);
    for (int i = 0; i < c.nbOccupants; ++i) {
      const uint32_t occupant = CoursPlace(Place(1, 4), 1, Domaine({2, 3}));
      Lier(occupant, groupe, Domaine({2, 3}));
    }
    const uint32_t cours = CoursPlace(Place(3, 0), 1, Semaines(1, 6));
    Lier(cours, groupe, Semaines(1, 6));
    TypeDomaine semaines;
    TypeSymptomes symptomes;
    // Duration 0 stands for the course's own single place, so only slot 4 of day 1 is looked at.
    TEvaluationUtilitaire::GetDomaineDeSuperposition(racine.get(), cours, semaines, symptomes, 0, Place(1, 4));
    EXPECT_EQ(semaines, c.semaines);
    EXPECT_EQ(symptomes, c.symptomes);
  }
}

TEST_F(SuperpositionBase, DomaineDeSuperpositionViderPourUnPereOuUnCoursAbsent) {
  const uint32_t prof = Ressource(G::Professeur, "Prof");
  const uint32_t occupant = CoursPlace(Place(1, 4), 2, Domaine({2, 3}));
  Lier(occupant, prof, Domaine({2, 3}));
  // This course shares the teacher, the place and the weeks of the occupant, so only its CoursPere
  // kind can explain an empty answer.
  const uint32_t pere = CoursPlace(Place(1, 4), 2, Domaine({2, 3}), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  Lier(pere, prof, Domaine({2, 3}));
  // The second number belongs to no course created here; the query must accept it and answer as
  // for the parent course.
  for (uint32_t numero : {pere, 99999u}) {
    SCOPED_TRACE(numero);
    // The arguments start with a plausible answer, week 2 occupied, which a caller would take for
    // a real overlap if the query returned without clearing them.
    TypeDomaine semaines = Domaine({2});
    TypeSymptomes symptomes{S::_DOccupe};
    TEvaluationUtilitaire::GetDomaineDeSuperposition(racine.get(), numero, semaines, symptomes, 0, Place(1, 4));
    EXPECT_TRUE(semaines.EstVide());
    EXPECT_TRUE(symptomes.Vide());
  }
}

}  // namespace essai_contraintes_superposition
