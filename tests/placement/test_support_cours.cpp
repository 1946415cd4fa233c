// The course support operations: the access lists of a protected room, the
// tracking of the resources whose timetable changed (through a recording
// resource service), the room around a placed course and the verdict on a
// new duration, the courses of a subject a resource attends, the parents of
// child courses, and the resource of a course's custom colour.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/services/Ressource_idl.h"
#include "placement/AccesSalles.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/Matieres.h"
#include "placement/SupportCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/placement/ConsultantEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_support_cours {

using namespace kc;
using ::essai::Domaine;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using VN = std::vector<uint32_t>;

// Weeks debut to fin.
inline TypeDomaine Semaines(int debut, int fin) { return essai_domaines::Intervalle(debut, fin); }

// A teacher, a class with one TD in its partition, a room, and a grid of 20
// places a day (TBaseEssai).
struct SupportCours : ::testing::Test, essai::TBaseEssai {
  // Numbers given to the resources created in SetUp; they stay 0 until it has run.
  uint32_t prof = 0, classe = 0, td = 0, salle = 0;

  void SetUp() override {
    prof = Ressource(G::Professeur, "Prof");
    classe = Ressource(G::Classe, "C1");
    td = Ressource(G::TD, "C1-a");
    // The TD is tied to the class here and put in one of its partitions just below. Later tests
    // rest on this tie: a mark on the class also reaches the TD, and a colour key of the class can
    // become the key of the TD.
    Relier(classe, td);
    DansPartition(td, Partition(classe, "Groupes"));
    salle = Ressource(G::Salle, "S1");
  }
  // Adds one access row for a user or a group and returns its number, the value
  // NumeroAccesRessource has to find again. The kind of resource is read from the resource table,
  // so the resource must exist before this call.
  uint32_t Acces(uint32_t ressource, TypeGenreAdministre genre, uint32_t numero) {
    TypeProtectionRessource p;
    p.GenreRessource = ressources->GetGenre(ressource);
    p.NumeroRessource = ressource;
    p.Administre = {genre, numero};
    return protectionsRessources->Creer(p);
  }
};

// --- access lists of a room

TEST_F(SupportCours, UtilisateursAutorisesEtNumeroAcces) {
  const uint32_t u1 = Copie("Martin"), u2 = Copie("Petit"), u3 = Copie("Sans acces");
  const uint32_t g1 = Groupe("Secretariat");
  const uint32_t autre = Ressource(G::Salle, "S2");
  // The row of the second user is created before that of the first, yet the list is expected as
  // u1, u2: the order in which the rows were created must not show in the result.
  const uint32_t a2 = Acces(salle, TypeGenreAdministre::User, u2);
  const uint32_t ag = Acces(salle, TypeGenreAdministre::Grp, g1);
  const uint32_t a1 = Acces(salle, TypeGenreAdministre::User, u1);
  // This user has access to the other room alone, so his absence from the first list proves that
  // the rows are filtered by room.
  Acces(autre, TypeGenreAdministre::User, u3);

  EXPECT_EQ(UtilisateursAutorisesRessource(racine.get(), salle, TypeGenreAdministre::User), (VN{u1, u2}));
  EXPECT_EQ(UtilisateursAutorisesRessource(racine.get(), salle, TypeGenreAdministre::Grp), (VN{g1}));
  // The other room has a user row but no group row, so its group list is empty. A room number that
  // does not exist also gives an empty list.
  EXPECT_EQ(UtilisateursAutorisesRessource(racine.get(), autre, TypeGenreAdministre::Grp), VN{});
  EXPECT_EQ(UtilisateursAutorisesRessource(racine.get(), 9999, TypeGenreAdministre::User), VN{});

  struct Cas {
    uint32_t Ressource;
    TypeAdministre Reference;
    uint32_t Attendu;
  };
  // Room, kind and number must match together. A user's number looked up as a group gives 0, and
  // so does a user whose row belongs to the other room; an unknown room gives 0 as well.
  const Cas cas[] = {
      {salle, {TypeGenreAdministre::User, u1}, a1}, {salle, {TypeGenreAdministre::User, u2}, a2},
      {salle, {TypeGenreAdministre::Grp, g1}, ag},  {salle, {TypeGenreAdministre::Grp, u1}, 0},
      {salle, {TypeGenreAdministre::User, u3}, 0},  {autre, {TypeGenreAdministre::User, u1}, 0},
      {9999, {TypeGenreAdministre::User, u1}, 0},
  };
  for (size_t i = 0; i < std::size(cas); ++i)
    EXPECT_EQ(NumeroAccesRessource(racine.get(), cas[i].Ressource, cas[i].Reference), cas[i].Attendu) << i;
}

// --- tracking, with a recording resource service

struct SuiviModifications : SupportCours {
  // The root holds the address of this list from SetUp until TearDown takes it back, so the list
  // must stay in place for the whole test.
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceEnregistreur* Service = nullptr;
  // Filled by the recording behaviour set in SetUp. Weeks sent in several calls for one resource
  // add up, so the tests compare totals and not the number of calls.
  std::map<uint32_t, TypeDomaine> Marques;  // resource -> weeks added
  std::vector<uint32_t> Refusees;           // resources whose call raises

  void SetUp() override {
    // The comma expression runs both initialisers once per process, at the first SetUp of this
    // fixture; the static keeps later tests from running them again.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    // The resources are created before the recorder is registered, so what their creation does
    // cannot leave a mark in the map.
    SupportCours::SetUp();
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Service = &essai_traitements::InscrireEnregistreur<IServiceRessource>(Liste, Gardes);
    // Stands in for the service's answer. A refused resource raises before its weeks are stored,
    // so it has no entry in the map, and a call that is not an addition fails the test.
    Service->Comportements["MettreAJourDomaineModifie"] = [this](const TAppel& a) {
      const uint32_t r = a.Valeur<uint32_t>("ANumeroRessource");
      if (std::find(Refusees.begin(), Refusees.end(), r) != Refusees.end()) throw Exception("refus");
      EXPECT_TRUE(a.Valeur<bool>("AAjout"));
      Marques[r] = Marques[r] + a.Valeur<TypeDomaine>("ADomaine");
    };
    // Tracking is switched on for this fixture; SansSuiviRienNeChange switches it off again to
    // test the other branch.
    configuration.SetSuiviModificationPageHTML(true);
  }
  void TearDown() override {
    // The order matters: the root first lets go of the list, then the list is emptied, and the
    // guards on the registered services are released last. Otherwise the root could still reach a
    // list whose services are gone.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
  }
  // A course placed on weeks 1 to 4 with the teacher (1-4), the class
  // (1-2) and the room (3-4).
  uint32_t CoursPlaceAvecRessources(TypeEtatCours etat = TypeEtatCours::Pose) {
    // The three resources have different weeks within those of the course, so a mark that used the
    // course's weeks instead of the relation's would be seen on the class and the room.
    const uint32_t c = CoursPlace(2, 1, Semaines(1, 4), etat);
    Lier(c, prof, Semaines(1, 4));
    Lier(c, classe, Semaines(1, 2));
    Lier(c, salle, Semaines(3, 4));
    return c;
  }
};

TEST_F(SuiviModifications, CoursMarqueLesRessourcesLiees) {
  const uint32_t c = CoursPlaceAvecRessources();
  const uint32_t liste[] = {c};
  MarquerDomainesModifiesDesCours(racine.get(), liste);
  // The TD is not linked to the course. It is expected through its class, with the class's weeks 1
  // to 2 and not the course's 1 to 4.
  const std::map<uint32_t, TypeDomaine> attendu = {
      {prof, Semaines(1, 4)}, {classe, Semaines(1, 2)}, {td, Semaines(1, 2)}, {salle, Semaines(3, 4)}};
  EXPECT_EQ(Marques, attendu);
}

TEST_F(SuiviModifications, SansSuiviRienNeChange) {
  configuration.SetSuiviModificationPageHTML(false);
  const uint32_t c = CoursPlaceAvecRessources();
  const uint32_t liste[] = {c};
  MarquerDomainesModifiesDesCours(racine.get(), liste);
  EXPECT_TRUE(Marques.empty());
  // The map alone would miss a call to another method of the service; the call list shows that
  // nothing was sent.
  EXPECT_TRUE(Service->Appels.empty());
}

TEST_F(SuiviModifications, UnRefusNArretePasLesAutres) {
  Refusees = {classe};
  const uint32_t c = CoursPlaceAvecRessources();
  const uint32_t liste[] = {c};
  MarquerDomainesModifiesDesCours(racine.get(), liste);
  // The class raises, but its TD, the teacher and the room are still marked. The exception must
  // also stay inside the marking call, or the test would stop there.
  const std::map<uint32_t, TypeDomaine> attendu = {
      {prof, Semaines(1, 4)}, {td, Semaines(1, 2)}, {salle, Semaines(3, 4)}};
  EXPECT_EQ(Marques, attendu);
}

TEST_F(SuiviModifications, CoursNonPlaceSeulementSiForce) {
  const uint32_t c = CoursPlaceAvecRessources(TypeEtatCours::APoser);
  const uint32_t liste[] = {c};
  // A course still to be placed is skipped by the list version. The last argument of the next call
  // forces the marking, and the relation weeks are then sent although the course has no place.
  MarquerDomainesModifiesDesCours(racine.get(), liste);
  EXPECT_TRUE(Marques.empty());
  MarquerRessourcesDuCours(racine.get(), c, TypeRequeteSuivi{}, true);
  // Reading through the brackets adds an empty entry when a resource was not marked, so a missing
  // mark shows as a failed comparison.
  EXPECT_EQ(Marques[prof], Semaines(1, 4));
  EXPECT_EQ(Marques[salle], Semaines(3, 4));
}

TEST_F(SuiviModifications, RelationSurDesSemainesDonneesEtCurseursRendus) {
  const uint32_t c = CoursPlaceAvecRessources();
  const uint32_t autre = CoursPlace(5, 1, Semaines(1, 4));
  const uint32_t relProf = relations->GetRelationUnique(c, prof);
  // The current course is set to another one on purpose: the function has to read the course of
  // the relation and then put the cursor back, which the last check on NumeroCourant proves.
  cours->Courant()->Acceder(autre);
  MarquerRessourcesDeLaRelation(racine.get(), relProf, TypeRequeteSuivi{false, Domaine({2, 3, 9})}, false);
  // The relation covers weeks 1 to 4 and the request asks for 2, 3 and 9. Week 9 falls outside the
  // relation, so 2 and 3 remain.
  EXPECT_EQ(Marques, (std::map<uint32_t, TypeDomaine>{{prof, Domaine({2, 3})}}));
  EXPECT_EQ(cours->Courant()->NumeroCourant(), autre);
  // A relation without course, or a missing relation, marks nothing.
  Marques.clear();
  MarquerRessourcesDeLaRelation(racine.get(), 9999, TypeRequeteSuivi{}, true);
  EXPECT_TRUE(Marques.empty());
}

TEST_F(SuiviModifications, CoursVerrouilleNonPere) {
  struct Cas {
    TypeEtatCours Etat;
    TypeParenteCours Parente;
    bool Attendu;
  };
  // The first three cases differ in parentage alone: an imposed course counts as locked unless it
  // is a parent. The last one shows that a course merely placed does not count.
  const Cas cas[] = {{TypeEtatCours::Impose, TypeParenteCours::CoursSimple, true},
                     {TypeEtatCours::Impose, TypeParenteCours::CoursFils, true},
                     {TypeEtatCours::Impose, TypeParenteCours::CoursPere, false},
                     {TypeEtatCours::Pose, TypeParenteCours::CoursSimple, false}};
  for (const Cas& k : cas) {
    const uint32_t c = CoursPlace(0, 1, Semaines(1, 2), k.Etat, k.Parente);
    // The function takes no course number and reads the current course of the root, so the cursor
    // must be moved before the call.
    cours->Courant()->Acceder(c);
    EXPECT_EQ(EstCoursVerrouilleNonPere(racine.get()), k.Attendu) << static_cast<int>(k.Parente);
  }
}

// --- room around a placed course, and a new duration

// The course under test at place 22 (third place of the second day) for 2
// places; the teacher has a course at 20 and one at 26 on the same weeks.
struct PlacesAutour : SupportCours {
  // The course shares its teacher with the neighbours, and that shared teacher is what makes their
  // places count as taken. With the defaults it covers places 22 and 23.
  uint32_t Teste(int32_t place = 22, TypeEtatCours etat = TypeEtatCours::Pose,
                 TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    const uint32_t c = CoursPlace(place, 2, Semaines(1, 4), etat, parente);
    Lier(c, prof, Semaines(1, 4));
    return c;
  }
  void Voisins(TypeDomaine semaines = Semaines(1, 4)) {
    for (int32_t place : {20, 26}) Lier(CoursPlace(place, 1, semaines), prof, semaines);
  }
};

TEST_F(PlacesAutour, ParLesOccupationsDesVoisins) {
  Voisins();
  const uint32_t c = Teste();
  for (bool occupations : {false, true}) {
    // The results are whole durations, not numbers of free places. Before: the course's 2 places
    // plus place 21 make 3. After: its 2 places plus 24 and 25 make 4. Both values of the flag
    // must agree here.
    const TypePlacesLibres l = PlacesLibresAutour(racine.get(), c, Semaines(1, 4), occupations);
    // Before: 21 is free, 20 is taken. After: starts at 23 and 24 free, 25 meets the course at 26.
    EXPECT_EQ(l.AvantMax, 3) << occupations;
    EXPECT_EQ(l.ApresMax, 4) << occupations;
  }
  // Weeks the course does not have: its own duration on both sides.
  const TypePlacesLibres hors = PlacesLibresAutour(racine.get(), c, Semaines(10, 12), false);
  EXPECT_EQ(hors.AvantMax, 2);
  EXPECT_EQ(hors.ApresMax, 2);
}

TEST_F(PlacesAutour, VoisinsSurDAutresSemaines) {
  Voisins(Semaines(8, 9));
  const uint32_t c = Teste();
  const TypePlacesLibres l = PlacesLibresAutour(racine.get(), c, Semaines(1, 4), false);
  EXPECT_EQ(l.AvantMax, 4);   // back to place 20, the first of the day
  // Places 22 to 39 are 18 places: the course's 2 and the 16 free ones up to the end of the day.
  // The neighbours of weeks 8 and 9 do not meet weeks 1 to 4.
  EXPECT_EQ(l.ApresMax, 18);  // starts 23 to 38, the last for 2 places in the day
}

TEST_F(PlacesAutour, PremierePlaceDuJourEtCoursNonPlace) {
  // Place 40 opens the third day of the 20-place grid. The search does not go back into the day
  // before, so the course's own 2 places are what remains.
  const uint32_t premier = Teste(40);
  EXPECT_EQ(PlacesLibresAutour(racine.get(), premier, Semaines(1, 4), true).AvantMax, 2);
  const uint32_t nonPlace = Teste(22, TypeEtatCours::APoser);
  const TypePlacesLibres l = PlacesLibresAutour(racine.get(), nonPlace, Semaines(1, 4), false);
  // Without a place there is no neighbour to measure from, so both sides give the full day of 20
  // places.
  EXPECT_EQ(l.AvantMax, 20);
  EXPECT_EQ(l.ApresMax, 20);
}

TEST_F(PlacesAutour, PereParSesFilsPlaces) {
  Voisins();
  // The parent's own place 100 opens a day, which would leave 2 before it. The expected 3 and 4
  // are those of the placed child at 22, so the room is taken from the children.
  const uint32_t pere = CoursPlace(100, 2, Semaines(1, 4), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t f1 = Teste(22, TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  // This child has no place. If it took part, it must not alter the 3 and 4 that come from the
  // placed one.
  const uint32_t f2 = Teste(60, TypeEtatCours::APoser, TypeParenteCours::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  const TypePlacesLibres l = PlacesLibresAutour(racine.get(), pere, Semaines(1, 4), false);
  EXPECT_EQ(l.AvantMax, 3);
  EXPECT_EQ(l.ApresMax, 4);
}

TEST_F(PlacesAutour, VerdictsDeNouvelleDuree) {
  Voisins();
  const uint32_t simple = Teste();
  const uint32_t protege = Teste(62);
  // Protected access together with owner 0 leads to VND_CoursProtege, even for the duration of 2
  // that the course already has.
  ModifierCours(protege, [](TypeCours& c) {
    c.Protection = TypeProtectionAcces::AccesProtege;
    c.Proprietaire = 0;
  });
  const uint32_t pere = CoursPlace(100, 2, Semaines(1, 4), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t fils = Teste(64, TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  Fils(pere, fils);
  const uint32_t aPoser = Teste(66, TypeEtatCours::APoser);
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    int32_t Duree;
    TypeDomaine Semaines;
    bool VersLeDebut;
    TypeVerdictNouvelleDuree Attendu;
  };
  // For the course at 22 the limits are 3 backwards and 4 forwards, so 4 fails towards the start
  // but passes towards the end. A duration of 21 exceeds the day and is invalid, while 20 is valid
  // but finds no room. The weeks given must cover those of the course: 1 to 2 is refused for a
  // course on 1 to 4. A child course gets that same verdict even on weeks 1 to 4.
  const Cas cas[] = {
      {"cours inexistant", 9999, 2, Semaines(1, 4), false, VND_CoursInexistant},
      {"duree nulle", simple, 0, Semaines(1, 4), false, VND_DureeInvalide},
      {"plus d'un jour", simple, 21, Semaines(1, 4), false, VND_DureeInvalide},
      {"cours protege", protege, 2, Semaines(1, 4), false, VND_CoursProtege},
      {"un jour entier ne tient pas", simple, 20, Semaines(1, 4), false, VND_PasDePlace},
      {"pas de place avant", simple, 4, Semaines(1, 4), true, VND_PasDePlace},
      {"place apres", simple, 4, Semaines(1, 4), false, VND_Possible},
      {"place avant", simple, 3, Semaines(1, 4), true, VND_Possible},
      {"cours fils", fils, 3, Semaines(1, 4), false, VND_SemainesHorsDomaine},
      {"semaines placees au-dela", simple, 3, Semaines(1, 2), false, VND_SemainesHorsDomaine},
      {"semaines potentielles au-dela", aPoser, 3, Semaines(1, 2), false, VND_SemainesHorsDomaine},
      {"non place dans les semaines", aPoser, 3, Semaines(1, 4), false, VND_Possible},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(VerifierNouvelleDuree(racine.get(), k.Cours, k.Duree, k.Semaines, false, k.VersLeDebut), k.Attendu)
        << k.Nom;
}

// The consultant of ConsultantEssai.h connected: he may not modify courses.
struct NouvelleDureeSansDroit : PlacesAutour {
  std::unique_ptr<essai_consultant::TConsultantConnecte> Consultant;

  void SetUp() override {
    PlacesAutour::SetUp();
    // Connected after the base SetUp, so the resources are already there when the consultant's
    // rights begin to apply.
    Consultant = std::make_unique<essai_consultant::TConsultantConnecte>();
  }
  void TearDown() override { Consultant.reset(); }
};

TEST_F(NouvelleDureeSansDroit, DroitInsuffisantApresLExistenceAvantLeReste) {
  const uint32_t simple = Teste();
  ASSERT_FALSE(PeutModifierCours());
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    int32_t Duree;
    TypeVerdictNouvelleDuree Attendu;
  };
  // The order of the checks is under test. The missing course is reported first; after that the
  // lack of rights hides the verdicts on a null duration and on missing room.
  const Cas cas[] = {
      {"cours inexistant", 9999, 2, VND_CoursInexistant},
      {"duree possible", simple, 3, VND_DroitInsuffisant},
      {"duree nulle", simple, 0, VND_DroitInsuffisant},
      {"pas de place", simple, 20, VND_DroitInsuffisant},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(VerifierNouvelleDuree(racine.get(), k.Cours, k.Duree, Semaines(1, 4), false, false), k.Attendu)
        << k.Nom;
  // Nobody connected: the administration's rights, the verdict on the room.
  Consultant->Connecte->Ident = 0;
  // Checks that clearing the identifier really changed the right; without it, the verdict below
  // could fail for a reason that has nothing to do with room.
  ASSERT_TRUE(PeutModifierCours());
  EXPECT_EQ(VerifierNouvelleDuree(racine.get(), simple, 3, Semaines(1, 4), false, false), VND_Possible);
}

// --- subjects, parents, colour

TEST_F(SupportCours, NombreCoursMatiereRessource) {
  const uint32_t autreMatiere = Matiere("Autre");
  // Makes a course on weeks 1 to 4 and links the teacher on weeks that may differ from them. A
  // subject of 0 leaves the one CoursPlace gave.
  auto creer = [&](TypeParenteCours parente, TypeDomaine relation, uint32_t deMatiere = 0) {
    const uint32_t c = CoursPlace(0, 1, Semaines(1, 4), TypeEtatCours::Pose, parente);
    if (deMatiere) ModifierCours(c, [&](TypeCours& r) { r.NumeroMatiere = deMatiere; });
    Lier(c, prof, relation);
    return c;
  };
  creer(TypeParenteCours::CoursSimple, Semaines(1, 4));                    // counts
  creer(TypeParenteCours::CoursSimple, Semaines(5, 6));                    // outside its weeks
  const uint32_t mobile = creer(TypeParenteCours::CoursSimple, Semaines(5, 6));  // counts: mobile
  // Same relation on weeks 5 to 6 as the course before it, which does not count; the mobile flag
  // is the one difference, and it makes this one count.
  ModifierCours(mobile, [](TypeCours& r) { r.CoursMobile = true; });
  creer(TypeParenteCours::CoursSimple, Semaines(1, 4), autreMatiere);      // another subject
  const uint32_t pereMele = creer(TypeParenteCours::CoursPere, Semaines(1, 4));
  const uint32_t pereHomogene = creer(TypeParenteCours::CoursPere, Semaines(1, 4));  // counts
  for (uint32_t p : {pereMele, pereHomogene})
    ModifierCours(p, [](TypeCours& r) { r.Compactabilite.Inclure(TypeGenreCompactabilite::NonEvaluable); });
  // The children are not linked to the teacher, so they cannot count for themselves. They serve to
  // give one parent two subjects and the other a single one.
  Fils(pereMele, CoursPlace(0, 1, Semaines(1, 2), TypeEtatCours::Pose, TypeParenteCours::CoursFils));
  const uint32_t filsAutre = CoursPlace(0, 1, Semaines(3, 4), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  ModifierCours(filsAutre, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; });
  Fils(pereMele, filsAutre);
  Fils(pereHomogene, CoursPlace(0, 1, Semaines(1, 2), TypeEtatCours::Pose, TypeParenteCours::CoursFils));

  // The three are the plain course, the mobile one and the parent whose child has the same
  // subject. The parent with mixed children counts neither here nor for the other subject.
  EXPECT_EQ(NombreCoursMatiereRessource(racine.get(), matiere, prof), 3);
  EXPECT_EQ(NombreCoursMatiereRessource(racine.get(), autreMatiere, prof), 1);
  EXPECT_EQ(NombreCoursMatiereRessource(racine.get(), matiere, 9999), 0);
  const uint32_t regroupement = Ressource(G::Groupe, "Regroupement");
  Lier(CoursPlace(0, 1, Semaines(1, 4)), regroupement, Semaines(1, 4));
  // The grouping is linked to a placed course of this subject on the right weeks, and the count is
  // still 0, as for an unknown resource.
  EXPECT_EQ(NombreCoursMatiereRessource(racine.get(), matiere, regroupement), 0);
}

TEST_F(SupportCours, CoursOuPeres) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere);
  const uint32_t f1 = Cours(TypeParenteCours::CoursFils), f2 = Cours(TypeParenteCours::CoursFils);
  const uint32_t orphelin = Cours(TypeParenteCours::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  const uint32_t simple = Cours();
  const uint32_t liste[] = {f2, simple, f1, pere};
  // Without the last flag the result keeps the length and order of the input: each child is
  // replaced by its parent, so the parent appears three times. With the flag, repeats are dropped
  // and the numbers sorted.
  EXPECT_EQ(CoursOuPeres(racine.get(), liste, false), (VN{pere, simple, pere, pere}));
  const uint32_t tri[] = {simple, f1, f2, pere};
  VN attendu{pere, simple};
  // Sorted here too, so that the test does not depend on which course received the lower number.
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(CoursOuPeres(racine.get(), tri, true), attendu);
  // A child without its parent relation gives 0, as its parent lookup does.
  const uint32_t seul[] = {orphelin};
  EXPECT_EQ(CoursOuPeres(racine.get(), seul, false), VN{0});
}

TEST_F(SupportCours, RessourcePourCouleurPersonnalisee) {
  const uint32_t avecTD = CoursPlace(0, 1, Semaines(1, 4));
  Lier(avecTD, prof, Semaines(1, 4));
  Lier(avecTD, td, Semaines(1, 4));
  const uint32_t avecClasse = CoursPlace(2, 1, Semaines(1, 4));
  Lier(avecClasse, classe, Semaines(1, 4));
  const uint32_t sansClasse = CoursPlace(4, 1, Semaines(1, 4));
  Lier(sansClasse, prof, Semaines(1, 4));
  const TypeRessourceEx cleClasse{ClasseEx, classe}, cleProf{ProfesseurEx, prof}, cleTD{PartieEx, td};
  struct Cas {
    const char* Nom;
    TypeRessourceEx Cle;
    uint32_t Cours;
    TypeDomaine Semaines;
    TypeRessourceEx Attendu;
  };
  // A class key changes to the key of its TD when the course holds the TD, and not the class, on
  // the weeks asked for. In the other cases the key comes back as given: class linked itself, no
  // class or TD on the course, weeks outside, or a key that is not a class.
  const Cas cas[] = {
      {"classe sur un cours de son TD", cleClasse, avecTD, Semaines(1, 4), cleTD},
      {"hors des semaines", cleClasse, avecTD, Semaines(8, 9), cleClasse},
      {"la classe elle-meme", cleClasse, avecClasse, Semaines(1, 4), cleClasse},
      {"cours sans classe", cleClasse, sansClasse, Semaines(1, 4), cleClasse},
      {"un professeur garde sa cle", cleProf, avecTD, Semaines(1, 4), cleProf},
      {"le TD lui-meme", cleTD, avecTD, Semaines(1, 4), cleTD},
  };
  for (const Cas& k : cas) {
    const TypeRessourceEx r = GetRessourcePourCouleurPersonnalisee(racine.get(), k.Cle, k.Cours, k.Semaines);
    EXPECT_EQ(r, k.Attendu) << k.Nom;
  }
}

TEST_F(SupportCours, RessourcePourCouleurAnnulation) {
  TypeAnnulationCours a;
  // Initialised before the fields are set, so that the values given below are the ones stored.
  annulations->InitialiserArticle(a);
  a.Place = 0;
  a.Duree = 1;
  a.DomaineAnnulation = Semaines(1, 4);
  a.NumeroMatiere = matiere;
  a.NumeroTypologie = typologies->GetTypologieAucun();
  a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
      ponderations->GetPonderationInitiale();
  a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
  const uint32_t annulation = annulations->Creer(a);
  // As with the placed course, the teacher and the TD are linked but not the class, so the class
  // key has to be turned into the TD's within weeks 1 to 4 and kept on weeks 8 and 9.
  for (uint32_t r : {prof, td}) {
    TypeRelationAnnulationCoursRessource rel{0, annulation, r, 1, Semaines(1, 4)};
    ressourcesAnnulations->Creer(rel);
  }
  const TypeRessourceEx cleClasse{ClasseEx, classe}, cleTD{PartieEx, td};
  EXPECT_EQ(GetRessourcePourCouleurAnnulation(racine.get(), cleClasse, annulation, Semaines(1, 4)), cleTD);
  EXPECT_EQ(GetRessourcePourCouleurAnnulation(racine.get(), cleClasse, annulation, Semaines(8, 9)), cleClasse);
  EXPECT_EQ(GetRessourcePourCouleurAnnulation(racine.get(), cleTD, annulation, Semaines(1, 4)), cleTD);
}

// --- head count of a course

// Class A (s1, s2) with TD a1 (s2, s3); class B (s4, s5) in grouping G;
// grouping G2 with an entered head count of 30. Student management on,
// head-count management off (entered counts are taken as they stand).
struct EffectifCours : SupportCours {
  uint32_t A = 0, a1 = 0, B = 0, grp = 0, grp2 = 0;
  TCacheEffectifCalcule* cache = nullptr;

  void SetUp() override {
    SupportCours::SetUp();
    configuration.SetGestionParEleves(true);
    // With this management off, the 30 entered for the second grouping is used as it stands,
    // although that grouping has no student.
    configuration.SetGestionEffectif(false);
    A = Ressource(G::Classe, "A");
    a1 = Ressource(G::TD, "A1");
    Relier(A, a1);
    B = Ressource(G::Classe, "B");
    grp = Ressource(G::Groupe, "G");
    Relier(grp, B);
    grp2 = Ressource(G::Groupe, "G2");
    ModifierRessource(grp2, [](TypeRessource& r) { r.EffectifSaisi = 30; });
    const uint32_t s1 = Eleve("S1"), s2 = Eleve("S2"), s3 = Eleve("S3"), s4 = Eleve("S4"), s5 = Eleve("S5");
    Membre(s1, A);
    Membre(s2, A);
    // This student belongs both to the class and to its TD, which lets the tests see whether a
    // student is counted twice.
    Membre(s2, a1);
    Membre(s3, a1);
    Membre(s4, B);
    Membre(s5, B);
    cache = TCacheEffectifCalcule::Creer(nullptr, racine.get(), nullptr);
    // Rebuilt last, once the links and memberships above are complete, so that the cache is
    // computed from the full data.
    cache->ReconstruireTout();
  }
  // A course placed on weeks 1 to 4 with these resources on those weeks.
  uint32_t CoursAvec(std::initializer_list<std::pair<uint32_t, TypeDomaine>> liste) {
    const uint32_t c = CoursPlace(0, 1, Semaines(1, 4));
    for (const auto& [r, semaines] : liste) Lier(c, r, semaines);
    return c;
  }
};

TEST_F(EffectifCours, GroupementClasseEtTD) {
  const TypeDomaine an = Semaines(1, 4);
  // B is held by G: its students come through G only.
  const uint32_t tous = CoursAvec({{grp, an}, {A, an}, {a1, an}, {B, an}});
  // a1 leaves after week 2: the last week counts without it.
  const uint32_t tdCourt = CoursAvec({{grp, an}, {A, an}, {a1, Semaines(1, 2)}});
  const uint32_t saisi = CoursAvec({{grp2, an}, {A, an}});
  const uint32_t vide = CoursAvec({{prof, an}});
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    TypeDomaine Domaine;
    std::vector<uint32_t> Exclues;
    uint32_t Attendu;
  };
  // With everything, five students count once each. Without A, its TD still brings s2 and s3, and
  // G brings s4 and s5: 4, the 0 in the list having no effect. Without G, B goes too and 3 remain.
  // For the short TD, week 4 has s1, s2, s4 and s5. The entered 30 plus the 2 students of A give
  // 32.
  const Cas cas[] = {
      {"tous, chaque eleve une fois", tous, an, {}, 5},
      {"classe exclue", tous, an, {A, 0}, 4},
      {"groupement exclu avec ses membres", tous, an, {grp}, 3},
      {"derniere semaine sans le TD", tdCourt, an, {}, 4},
      {"semaines du TD", tdCourt, Semaines(1, 2), {}, 5},
      {"effectif saisi ajoute", saisi, an, {}, 32},
      {"hors des semaines du cours", tous, Semaines(10, 12), {}, 0},
      {"aucune classe", vide, an, {}, 0},
      {"cours inexistant", 9999, an, {}, 0},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(EffectifCalculeCours(racine.get(), k.Cours, k.Domaine, k.Exclues), k.Attendu) << k.Nom;
}

TEST_F(EffectifCours, EffectifSaisiEtTexte) {
  const uint32_t calcule = CoursAvec({{A, Semaines(1, 4)}});
  const uint32_t saisi = CoursAvec({{A, Semaines(1, 4)}});
  ModifierCours(saisi, [](TypeCours& c) { c.EffectifCours = 12; });
  const uint32_t sansEffectif = CoursAvec({{prof, Semaines(1, 4)}});
  // Class A gives 2 students. The 12 entered on the other course replaces that same count instead
  // of being added to it.
  EXPECT_EQ(EffectifDuCours(racine.get(), calcule, DomainePlein), 2u);
  EXPECT_EQ(EffectifDuCours(racine.get(), saisi, DomainePlein), 12u);
  EXPECT_EQ(EffectifDuCours(racine.get(), 9999, DomainePlein), 0u);
  EXPECT_EQ(EffectifCoursEnTexte(racine.get(), saisi, DomainePlein), "12");
  // A course with a teacher and no class is shown as a dash rather than as a zero.
  EXPECT_EQ(EffectifCoursEnTexte(racine.get(), sansEffectif, DomainePlein), "-");
}

}  // namespace essai_support_cours
