// The course conversions of the operations over a published base: sessions
// of a course between two dates, the courses of a resource, the resources
// of a course, and the weeks of a resource in a course, changed through a
// course service that records its calls and applies them to the base as the
// data server's broadcast would.
#include <gtest/gtest.h>

#include <set>

#include "EssaisHttp.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_cours_svcw {

using namespace kc;
using namespace kc::essai;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using G = TypeGenreRessource;

// Builds a set of weeks from their numbers, counted from 1, so Semaines({1, 3}) holds weeks 1 and
// 3. An empty list gives a set that holds no week.
TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

// Monday 7 September 2026 starts week 1.
TDateTime Date(int mois, int jour, int annee = 2026) { return EncodeDate(annee, mois, jour); }

// Fixture with one small base and a course service whose two behaviours write to that base. The
// tests can then compare what the operation answers, which service calls were recorded and what
// the relations look like afterwards. The four courses differ in state, so one date range
// separates them: placed, not placed, parent, and counted over more than 52 weeks.
class TCoursSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    // Monday to Friday, 2 places an hour, 8 hours: 16 places a day, 80 a week.
    TypeDescriptionGrille grille;
    grille.PremiereDate = Date(9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    // 5 days x 8 hours x 2 places = 80. The place numbers used below rest on this: a day starts
    // every 16 places, so 2 * 16 + 3 = 35 is the fourth half hour of Wednesday. If the grid came
    // out different, the dates expected by the tests would mean nothing, so the set-up stops here.
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParSemaine(), 80);
    // Must come before the first call of Cours(), which copies these references into each course
    // it creates.
    Refs = essai_placement::CreerReferencesCours(*Racine);

    Service = &Inscrire<IServiceCours>();
    // Reads the whole relation, replaces its weeks and writes it back, so the course and the
    // resource stay as they were. The throw comes first: a refused call leaves the base untouched.
    // Refuser is read when the call is made, which lets a test switch to refusal halfway through.
    Service->Comportements["ModifierRelationCours"] = [this](const TAppel& a) {
      if (Refuser) throw Exception("refusé par le serveur de données");
      TypeRelationCours r;
      Racine->XiRelationCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
      r.DomaineRelation = a.Valeur<TypeDomaine>("ADomaine");
      Racine->XiRelationCours()->Modifier(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
    };
    // Creates the relation in the base through the fixture's own Relation(), after the same
    // refusal check. The protection flag received is kept in TesteProtection, because the base
    // itself shows no trace of it.
    Service->Comportements["CreerRelationCours"] = [this](const TAppel& a) {
      if (Refuser) throw Exception("refusé par le serveur de données");
      TesteProtection = a.Valeur<bool>("ATesterSiRessourceProtegee");
      // The recorded argument is assigned here, not read: this hands the number of the new
      // relation back to the caller, which needs it to find the relation it has just asked for.
      a.Valeur<uint32_t>("ANumeroCree") = Relation(a.Valeur<uint32_t>("ANumeroCours"),
                                                   a.Valeur<uint32_t>("ANumeroRessource"),
                                                   a.Valeur<TypeDomaine>("ADomaine"));
    };

    Prof = Ressource(G::Professeur, "Durand");
    Classe = Ressource(G::Classe, "L1");
    Groupe = Ressource(G::Salle, "Groupe A", 2);
    Salle = Ressource(G::Salle, "Salle 3");
    // Wednesday 9h30 (place 35) in weeks 1 and 3.
    Place = Cours(Semaines({1, 2, 3}), Semaines({1, 3}), 2 * 16 + 3);
    // Not placed, potential in week 2.
    NonPlace = Cours(Semaines({2}), {}, 0);
    // A parent course placed on Monday of week 1.
    Pere = Cours(Semaines({1}), Semaines({1}), 0, TypeParenteCours::CoursPere);
    // Monday 8h00 of week 1, counted over 60 weeks.
    Long = Cours(Semaines({1}), Semaines({1}), 0, TypeParenteCours::CoursSimple, 60);

    // The one relation whose number is kept, so that the change test can read its weeks directly.
    // The class below has week 3 alone although the course also runs in week 1, which tells the
    // weeks of a relation from the weeks of its course. The room group has two relations with the
    // same course, one per week.
    RelProf = Relation(Place, Prof, Semaines({1, 3}));
    Relation(NonPlace, Prof, Semaines({2}));
    Relation(Pere, Prof, Semaines({1}));
    Relation(Long, Prof, Semaines({1}));
    Relation(Place, Classe, Semaines({3}));
    Relation(Place, Groupe, Semaines({1}));
    Relation(Place, Groupe, Semaines({3}));
    Relation(Place, Salle, Semaines({1}));
  }

  // Fills the record with the defaults of its genre before setting the name. A number of rooms
  // above 1, as for "Groupe A" with 2, is what makes a room resource a group here.
  uint32_t Ressource(G genre, const std::string& nom, int32_t nombreSalles = 1) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.NombreSalles = nombreSalles;
    return Racine->XiRessource()->Creer(r);
  }
  // Creates a course of 2 places (one hour). Whether it is placed follows from the second set of
  // weeks: when that set is empty, the place argument is ignored.
  uint32_t Cours(TypeDomaine potentiel, TypeDomaine placees, int32_t place,
                 TypeParenteCours parente = TypeParenteCours::CoursSimple, int32_t nombreSemaines = 0) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.DomainePotentiel = potentiel;
    c.DomaineCours = placees;
    c.Etat = placees.EstVide() ? TypeEtatCours::APoser : TypeEtatCours::Pose;
    // A course without weeks gets the number of places in a week, 80, which is one past the last
    // valid place, 79. State and place have to agree, so both are chosen by the same test.
    c.Place = placees.EstVide() ? Racine->ParametresTemps()->GetPlacesParSemaine() : place;
    c.Duree = 2;
    // Zero means "count the placed weeks": weeks 1 and 3 give 2, and the course not placed gets 0.
    // The value 60 is passed explicitly to obtain a course longer than the 52 weeks of the year.
    c.NombreSemaines = nombreSemaines ? nombreSemaines : placees.NombreSemaines();
    return Racine->XiCours()->Creer(c);
  }
  // The last argument numbers the relations of one course with one resource from 1. The first
  // relation of the room group with the course gets 1 and the second gets 2, because the first is
  // already counted.
  uint32_t Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    return essai_placement::CreerRelationCours(
        *Racine, cours, ressource, semaines, Racine->XiRelationCours()->NombreRelationsRessourceCours(cours, ressource) + 1);
  }
  // The key is the identifier stored in the course, not its record number. Some functions under
  // test take the number and others the key, so a test must pass the form its function expects.
  TKcSvcWCleCours Cle(uint32_t cours) { return static_cast<TKcSvcWCleCours>(Racine->XiCours()->IdentDeNumero(cours)); }
  TKcSvcWTableauClesCours Cles(std::initializer_list<uint32_t> cours) {
    TKcSvcWTableauClesCours r;
    for (uint32_t c : cours) r.push_back(Cle(c));
    return r;
  }
  // A key that names no course, and its message.
  TKcSvcWCleCours Inconnue() { return TKcSvcWCleCours{Racine->XiCours()->IdentDeNumero(Long) + 1000}; }
  // Derived from Inconnue(), so that the expected text follows the key if the courses of the
  // fixture change.
  std::string MessageInconnue() {
    return "La clé de cours " + std::to_string(static_cast<uint32_t>(Inconnue())) + " n'est pas valide.";
  }
  TypeDomaine SemainesRelation(uint32_t relation) { return Racine->XiRelationCours()->Donnees(relation)->DomaineRelation; }
  // Every relation of the base: (course, resource, weeks).
  std::set<std::tuple<uint32_t, uint32_t, uint64_t>> Relations() {
    // Relations are compared by content, not by record number, so a snapshot taken before an
    // operation can be compared with one taken after. Two relations with the same course, resource
    // and weeks would count as one. A course added outside the four of the fixture would not be
    // seen.
    std::set<std::tuple<uint32_t, uint32_t, uint64_t>> r;
    for (uint32_t c : {Place, NonPlace, Pere, Long})
      for (uint32_t n : Racine->XiRelationCours()->GetRelationsDuCours(c)) {
        const TypeRelationCours* rel = Racine->XiRelationCours()->Donnees(n);
        r.emplace(rel->NumeroCours, rel->NumeroRessource, rel->DomaineRelation.Masque());
      }
    return r;
  }

  essai_placement::TypeReferencesCours Refs;
  TServiceEnregistreur* Service = nullptr;
  bool Refuser = false;
  bool TesteProtection = false;
  uint32_t Prof = 0, Classe = 0, Groupe = 0, Salle = 0;
  uint32_t Place = 0, NonPlace = 0, Pere = 0, Long = 0;
  uint32_t RelProf = 0;
};

}  // namespace

// Place 35 falls on a Wednesday, so the placed course has sessions on 9 September (week 1) and 23
// September (week 3). The range from 10 to 22 September lies between the two and finds none, and
// moving its end to the 23rd finds one. A course not placed counts on the working days of its
// potential weeks: week 2 runs from the 14th, so Friday the 18th counts and the weekend of the
// 19th does not.
TEST_F(TCoursSvcW, SessionBetweenTwoDates) {
  struct {
    const char* Nom;
    uint32_t Cours;
    TDateTime Debut, Fin;
    bool Attendu;
  } cas[] = {
      {"placed, the day of its place", Place, Date(9, 9), Date(9, 9), true},
      {"placed, whole days of date-times", Place, EncodeDateTime(2026, 9, 9, 10, 0, 0, 0),
       EncodeDateTime(2026, 9, 9, 10, 0, 0, 0), true},
      {"placed, the day before", Place, Date(9, 8), Date(9, 8), false},
      {"placed, a week outside its weeks", Place, Date(9, 14), Date(9, 20), false},
      {"placed, up to the eve of week 3's day", Place, Date(9, 10), Date(9, 22), false},
      {"placed, up to week 3's day included", Place, Date(9, 10), Date(9, 23), true},
      {"placed, from week 3's day included", Place, Date(9, 23), Date(12, 31), true},
      {"not placed, a working day of a potential week", NonPlace, Date(9, 18), Date(9, 18), true},
      {"not placed, the weekend of a potential week", NonPlace, Date(9, 19), Date(9, 20), false},
      {"not placed, a week outside its potential weeks", NonPlace, Date(9, 7), Date(9, 13), false},
      {"parent course", Pere, Date(9, 7), Date(9, 13), false},
      {"over 52 weeks, week 1", Long, Date(9, 7), Date(9, 7), true},
      // Weeks 53 to 60 wrap round to weeks 1 to 8: no session after the year.
      {"over 52 weeks, the Monday after week 52", Long, Date(9, 6, 2027), Date(11, 1, 2027), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(CoursAUneSeanceEntre2Dates(c.Cours, c.Debut, c.Fin), c.Attendu);
  }
}

// Compares the list for the whole year, which follows the relations alone, with the list between
// two dates, which also needs a session in the range. The parent course is therefore in the first
// list and missing from the second.
TEST_F(TCoursSvcW, CoursesOfAResource) {
  // The whole year, in course order; a room group's relations each by itself.
  EXPECT_EQ(TableauClesCoursDeRessource(Prof), Cles({Place, NonPlace, Pere, Long}));
  EXPECT_EQ(TableauClesCoursDeRessource(Groupe), Cles({Place, Place}));
  EXPECT_EQ(TableauClesCoursDeRessource(Classe), Cles({Place}));
  // A number that no resource has gives an empty list, not an exception.
  EXPECT_EQ(TableauClesCoursDeRessource(Prof + 100), TKcSvcWTableauClesCours{});

  struct {
    const char* Nom;
    uint32_t Ressource;
    TDateTime Debut, Fin;
    TKcSvcWTableauClesCours Attendu;
  } entre[] = {
      {"week 1, the parent left out", Prof, Date(9, 7), Date(9, 13), Cles({Place, Long})},
      {"week 2, the course without place", Prof, Date(9, 14), Date(9, 20), Cles({NonPlace})},
      {"a Tuesday: no session that day", Prof, Date(9, 8), Date(9, 8), {}},
      {"from before the year", Prof, Date(1, 1), Date(9, 9), Cles({Place, Long})},
      {"up to after the year", Prof, Date(9, 20), Date(1, 1, 2028), Cles({Place})},
      {"reversed dates", Prof, Date(9, 13), Date(9, 7), {}},
      {"the class, week 1: its relation is in week 3", Classe, Date(9, 7), Date(9, 13), {}},
      {"the class, week 3", Classe, Date(9, 21), Date(9, 27), Cles({Place})},
      {"the room group, week 1: the relation of week 1 only", Groupe, Date(9, 7), Date(9, 13), Cles({Place})},
      {"the room group, weeks 1 to 3: each relation", Groupe, Date(9, 7), Date(9, 27), Cles({Place, Place})},
  };
  // The lists are compared with their order and their repeats, so the room group must give the
  // same key twice over weeks 1 to 3, once for each relation.
  for (const auto& c : entre) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(TableauClesCoursDeRessourceEntre2Dates(c.Ressource, c.Debut, c.Fin), c.Attendu);
  }
}

// The weeks tested are those of the relations. Week 2 gives nothing although it is among the
// potential weeks of the course, because no relation covers it. The room group has two relations
// but is listed once, unlike its course in the list of courses of a resource.
TEST_F(TCoursSvcW, ResourcesOfACourse) {
  const auto tous = TypeEnsembleGenresRessource{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};
  struct {
    const char* Nom;
    TypeDomaine Domaine;
    TypeEnsembleGenresRessource Genres;
    TCardinalDynArray Attendu;
  } cas[] = {
      {"every genre, the whole year, the group once", DomainePlein, tous, {Prof, Classe, Groupe, Salle}},
      {"rooms in week 1", Semaines({1}), {G::Salle}, {Groupe, Salle}},
      {"rooms in week 3", Semaines({3}), {G::Salle}, {Groupe}},
      {"teachers and classes", DomainePlein, {G::Professeur, G::Classe}, {Prof, Classe}},
      {"a week without relation", Semaines({2}), tous, {}},
      {"no genre", DomainePlein, {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(RessourcesDuCours(Place, c.Domaine, c.Genres), c.Attendu);
  }
  // This form takes a key and looks at the whole year. Both an unknown key and key 0 are refused
  // with a message that names the key.
  EXPECT_EQ(RessourcesDuCoursDeGenre(Cle(Place), {G::Salle}), (TCardinalDynArray{Groupe, Salle}));
  EXPECT_EQ(RessourcesDuCoursDeGenre(Cle(NonPlace), tous), (TCardinalDynArray{Prof}));
  EXPECT_EQ(MessageLeve([&] { RessourcesDuCoursDeGenre(Inconnue(), tous); }), MessageInconnue());
  EXPECT_EQ(MessageLeve([&] { RessourcesDuCoursDeGenre(TKcSvcWCleCours{0}, tous); }),
            "La clé de cours 0 n'est pas valide.");
}

// The weeks of several relations of one pair are merged: the group's week 1 and week 3 come back
// as {1, 3}. The genre acts as a filter, so asking for a teacher as a room gives an empty list
// without an error.
TEST_F(TCoursSvcW, WeeksOfAResourceInACourse) {
  struct {
    const char* Nom;
    uint32_t Ressource, Cours;
    G Genre;
    TKcSvcWTableauSemaines Attendu;
  } cas[] = {
      {"a teacher's relation", Prof, Place, G::Professeur, {1, 3}},
      {"a room group's relations together", Groupe, Place, G::Salle, {1, 3}},
      {"another genre than the resource's", Prof, Place, G::Salle, {}},
      {"no relation", Salle, NonPlace, G::Salle, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(DomaineRessourceDansLeCours(c.Ressource, Cle(c.Cours), c.Genre), c.Attendu);
  }
  EXPECT_EQ(MessageLeve([&] { DomaineRessourceDansLeCours(Prof, Inconnue(), G::Professeur); }), MessageInconnue());
}

// The new weeks replace the old ones and are not added to them: {1, 3} becomes {2, 4}. Because a
// relation exists, a single modification is sent and no creation.
TEST_F(TCoursSvcW, ChangeTheWeeksOfAnExistingRelation) {
  EXPECT_TRUE(ModifierDomaineRessourceDansLeCours(Prof, Cle(Place), {2, 4}));
  EXPECT_EQ(Service->Appels, std::vector<std::string>{"ModifierRelationCours"});
  EXPECT_EQ(SemainesRelation(RelProf), Semaines({2, 4}));
  EXPECT_EQ(DomaineRessourceDansLeCours(Prof, Cle(Place), G::Professeur), (TKcSvcWTableauSemaines{2, 4}));
  // A refused change answers false and leaves the relation.
  Refuser = true;
  // The exception thrown by the service does not reach the caller, who gets false. Weeks 2 and 4
  // from the first call must still be there.
  EXPECT_FALSE(ModifierDomaineRessourceDansLeCours(Prof, Cle(Place), {5}));
  EXPECT_EQ(SemainesRelation(RelProf), Semaines({2, 4}));
}

TEST_F(TCoursSvcW, CreateTheRelation) {
  const auto avant = Relations();
  // Clears the current relation, so that the later check on the cursor proves that the operation
  // itself moved it to the new relation.
  Racine->XiRelationCours()->Courant()->AucunCourant();
  EXPECT_TRUE(ModifierDomaineRessourceDansLeCours(Salle, Cle(NonPlace), {2, 5}));
  EXPECT_EQ(Service->Appels, std::vector<std::string>{"CreerRelationCours"});
  EXPECT_TRUE(TesteProtection);
  const uint32_t cree = Racine->XiRelationCours()->GetRelationUnique(NonPlace, Salle);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(SemainesRelation(cree), Semaines({2, 5}));
  EXPECT_EQ(Racine->XiRelationCours()->Courant()->NumeroCourant(), cree);
  // Taking the expected relation out of the new snapshot must give back the old one exactly. This
  // shows both that the relation was added and that no other one changed.
  auto apres = Relations();
  apres.erase({NonPlace, Salle, Semaines({2, 5}).Masque()});
  EXPECT_EQ(apres, avant);
  // A refused creation answers false.
  Refuser = true;
  EXPECT_FALSE(ModifierDomaineRessourceDansLeCours(Classe, Cle(NonPlace), {2}));
  EXPECT_EQ(Racine->XiRelationCours()->GetRelationUnique(NonPlace, Classe), 0u);
}

TEST_F(TCoursSvcW, NothingToDoOrRefusedBeforeAnyCall) {
  const auto avant = Relations();
  // No relation exists between this room and this course, and no week is asked for, so there is
  // nothing to create: the answer is false and the service is not called.
  EXPECT_FALSE(ModifierDomaineRessourceDansLeCours(Salle, Cle(Long), {}));
  const std::string semaines = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
  struct {
    const char* Nom;
    uint32_t Ressource;
    TKcSvcWCleCours Cle;
    TKcSvcWTableauSemaines Semaines;
    std::string Message;
  } cas[] = {
      {"week 53", Prof, Cle(Place), {2, 53}, semaines},
      {"week 0", Salle, Cle(NonPlace), {0}, semaines},
      {"unknown course key", Prof, Inconnue(), {2}, MessageInconnue()},
  };
  // One bad week refuses the whole list: {2, 53} must not be applied for week 2 alone. The checks
  // after the loop show that the refusals came before any service call.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(MessageLeve([&] { ModifierDomaineRessourceDansLeCours(c.Ressource, c.Cle, c.Semaines); }), c.Message);
  }
  EXPECT_TRUE(Service->Appels.empty());
  EXPECT_EQ(Relations(), avant);
}

}  // namespace essai_webservice_cours_svcw
