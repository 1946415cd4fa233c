// The walks over a resource's courses, the resource queries and the verdict
// on changing the number of rooms of a room, on a root's tables.
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "placement/CoursDeRessource.h"
#include "placement/RequetesRessourcesSalles.h"
#include "tests/placement/RacineEssai.h"
#include "tests/model/DomainesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_requetes_ressources_salles {

using namespace kc;

namespace {

using essai_domaines::Semaines;

// Each test gets its own root, filled by these helpers, which go through the same tables the
// queries read. The creating helpers return the number of the new record, and the tests pass those
// numbers on to later calls.
class RessourcesEtSalles : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    // The references must exist before the first course is created, because Cours writes them into
    // its record.
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }
  // The record is initialised for its genre first and the given fields are set afterwards, so the
  // caller's name, code and room count are what gets stored.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom, int32_t nombreSalles = 1,
                     const std::string& code = "") {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    r.NombreSalles = nombreSalles;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Salle(const std::string& nom, int32_t nombreSalles = 1) {
    return Ressource(TypeGenreRessource::Salle, nom, nombreSalles);
  }
  // The order of the arguments matters: side 1 of the relation is the group and side 2 the member.
  // Swapped, the member would be recorded as the group.
  void Lier(uint32_t groupe, uint32_t membre, TypeGenreRessource genre1 = TypeGenreRessource::Salle,
            TypeGenreRessource genre2 = TypeGenreRessource::Salle) {
    TypeRelationRessources r;
    Racine->XiRelationRessources()->InitialiserArticle(r);
    r.GenreRessource1 = genre1;
    r.NumeroRessource1 = groupe;
    r.GenreRessource2 = genre2;
    r.NumeroRessource2 = membre;
    Racine->XiRelationRessources()->Creer(r);
  }
  // A course, placed at `place` for `duree` places on `placees` (not placed
  // when empty), potential on `potentiel`.
  uint32_t Cours(TypeDomaine potentiel, TypeDomaine placees = {}, int32_t place = 0, int32_t duree = 1,
                 uint32_t matiere = 0, TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    // A subject given by the caller is set after the references, so that it prevails. With 0 the
    // course keeps what the steps above put there.
    if (matiere) c.NumeroMatiere = matiere;
    c.ParenteCours = parente;
    c.DomainePotentiel = potentiel;
    c.DomaineCours = placees;
    c.Etat = placees.EstVide() ? TypeEtatCours::APoser : TypeEtatCours::Pose;
    // Places count from 0, so the number of places in a week is one past the last valid place. An
    // unplaced course gets that value and the `place` argument is ignored.
    c.Place = placees.EstVide() ? Racine->ParametresTemps()->GetPlacesParSemaine() : place;
    c.Duree = duree;
    return Racine->XiCours()->Creer(c);
  }
  uint32_t Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    // The increment gives each relation of a test its own order value, even when the same course
    // and resource are linked several times.
    return essai_placement::CreerRelationCours(*Racine, cours, ressource, semaines, ++FOrdre);
  }
  // Two records are needed: the person is created first, because the relation to the room stores
  // that person's number.
  void Logisticien(uint32_t salle) {
    TypePersonnel p;
    Racine->XiPersonnel()->InitialiserArticle(p);
    p.Nom = "Usher" + std::to_string(++FOrdre);
    const uint32_t personnel = Racine->XiPersonnel()->Creer(p);
    TypeRelationLogisticienSalle r;
    r.NumeroLogisticien = personnel;
    r.NumeroSalle = salle;
    Racine->XiRelationLogisticienSalle()->Creer(r);
  }

  TPossede<TBaseXiKC> Racine;
  essai_placement::TypeReferencesCours Refs;
  // Shared by Relation and Logisticien. It only goes up within a test, so order values and the
  // names of the people do not repeat.
  int32_t FOrdre = 0;
};

}  // namespace

// Checks which courses are listed, how many times and in what order, since whole vectors are
// compared.
TEST_F(RessourcesEtSalles, CoursDUneRessource) {
  const uint32_t groupe = Salle("Groupe", 3);
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Durand");
  const TypeDomaine tout = DomainePlein;
  const uint32_t c1 = Cours(tout);
  // Three relations of the group to one course, on weeks 1, 2, 3.
  Relation(c1, groupe, Semaines({1}));
  Relation(c1, groupe, Semaines({2}));
  Relation(c1, groupe, Semaines({3}));
  // A course whose potential weeks miss the weeks asked.
  const uint32_t c2 = Cours(Semaines({20}));
  // This relation covers week 1, but the course itself can only take place in week 20. Asking for
  // week 1 must therefore leave the course out.
  Relation(c2, prof, Semaines({1, 20}));
  Relation(c1, prof, Semaines({1}));

  // With ParSalle each matching relation gives an entry, so the group's three relations to c1 give
  // c1 three times for weeks 1 to 3 and once for week 2. Without it they merge into one entry.
  // ToutesSemaines makes the walk disregard Jours, which is why empty weeks still give both of the
  // professor's courses. There c1 comes before c2 although the relation to c2 was created first.
  struct {
    const char* Nom;
    uint32_t Ressource;
    bool ParSalle, ToutesSemaines;
    TypeDomaine Jours;
    std::vector<uint32_t> Attendu;
  } cas[] = {
      {"groupe par salle", groupe, true, false, Semaines({1, 2, 3}), {c1, c1, c1}},
      {"groupe par salle, une semaine", groupe, true, false, Semaines({2}), {c1}},
      {"groupe réuni", groupe, false, false, Semaines({1, 2, 3}), {c1}},
      {"groupe réuni, union des semaines", groupe, false, false, Semaines({3}), {c1}},
      {"hors semaines potentielles", prof, false, false, Semaines({1}), {c1}},
      {"toutes semaines", prof, false, true, TypeDomaine(), {c1, c2}},
      {"semaines vides", prof, false, false, TypeDomaine(), {}},
      {"sans ressource", prof + 100, false, true, tout, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(ListeCoursDeRessourceNumero(Racine.get(), c.Ressource, c.ParSalle, c.ToutesSemaines, c.Jours),
              c.Attendu);
  }
}

// The walk takes its resource from the cursor of the resource table, not from an argument, and
// moves the relation and course cursors for the callback to read.
TEST_F(RessourcesEtSalles, PourChaqueCoursDeLaRessourceCourante) {
  const uint32_t groupe = Salle("Groupe", 3);
  const uint32_t autre = Salle("Autre");
  const uint32_t c1 = Cours(DomainePlein);
  const uint32_t c2 = Cours(DomainePlein);
  Relation(c1, groupe, Semaines({1}));
  const uint32_t derniere = Relation(c1, groupe, Semaines({2}));
  const uint32_t r2 = Relation(c2, groupe, Semaines({2}));
  const uint32_t relAutre = Relation(c2, autre, Semaines({2}));
  TXiRessource* ressources = Racine->XiRessource();
  TXiRelationCours* relations = Racine->XiRelationCours();
  TXiCours* cours = Racine->XiCours();
  // The relation and course cursors are parked on known records outside the group's first run, so
  // that their return after the walk can be checked.
  relations->Courant()->Acceder(relAutre);
  cours->Courant()->Acceder(c2);
  ressources->Courant()->Acceder(groupe);
  std::vector<std::pair<uint32_t, uint32_t>> vus;  // (relation, course)
  auto rappel = [&](TBaseXiKC* base) {
    EXPECT_EQ(base, Racine.get());
    // On the second call this also proves that the walk restored the cursor between calls, since
    // the first call left it on the other room.
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), groupe);
    vus.emplace_back(relations->Courant()->NumeroCourant(), cours->Courant()->NumeroCourant());
    // The callback moves the resource cursor: the walk puts it back.
    ressources->Courant()->Acceder(autre);
    return false;
  };
  // The weeks are empty but the all-weeks flag is set, so the walk still runs. It returns false
  // because no callback returned true.
  EXPECT_FALSE(PourChaqueCoursDeRessource(Racine.get(), rappel, false, true, TypeDomaine()));
  // The group's run: once, its last relation current.
  EXPECT_EQ(vus, (std::vector<std::pair<uint32_t, uint32_t>>{{derniere, c1}, {r2, c2}}));
  // The last callback also moved this cursor away, so the walk has to restore it after the final
  // call as well as between calls.
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), groupe);
  EXPECT_EQ(relations->Courant()->NumeroCourant(), relAutre);
  EXPECT_EQ(cours->Courant()->NumeroCourant(), c2);
  // True on the first ends the walk.
  vus.clear();
  // The comma expression runs the recorder, drops its false and returns true. By room, weeks 1 and
  // 2 would give three calls, two for c1 and one for c2, so the single call recorded shows the
  // early stop.
  EXPECT_TRUE(PourChaqueCoursDeRessource(
      Racine.get(), [&](TBaseXiKC* b) { return rappel(b), true; }, true, false, Semaines({1, 2})));
  EXPECT_EQ(vus.size(), 1u);
  // Empty weeks: no call.
  vus.clear();
  EXPECT_FALSE(PourChaqueCoursDeRessource(Racine.get(), rappel, false, false, TypeDomaine()));
  EXPECT_TRUE(vus.empty());
}

TEST_F(RessourcesEtSalles, VerdictDuNombreDeSalles) {
  const int32_t places = Racine->ParametresTemps()->GetPlacesParSemaine();
  // The courses below occupy places 0 to 3. More than four places are needed so that places - 1
  // lies beyond all of them in the peak checks at the end.
  ASSERT_GT(places, 4);
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Durand");
  // Rooms that are no groups.
  const uint32_t simple = Salle("Simple");
  const uint32_t avecLogisticien = Salle("Logistique");
  Logisticien(avecLogisticien);
  const uint32_t groupeParent = Salle("Parent", 2);
  const uint32_t membre = Salle("Membre");
  Lier(groupeParent, membre);
  // This room is both a member of a group and linked to a logistician, which lets the table show
  // that membership (5) is reported ahead of the logistician (11).
  Logisticien(membre);
  // Groups.
  const uint32_t groupeVide = Salle("Vide", 3);
  const uint32_t groupeDouble = Salle("Double", 3);
  const uint32_t c = Cours(DomainePlein, Semaines({5}), 0, 2);
  Relation(c, groupeDouble, Semaines({5}));
  // Both relations of the same course include week 5, so that week needs the group twice. Going
  // down to one room then gives verdict 8.
  Relation(c, groupeDouble, Semaines({5, 6}));
  const uint32_t groupePartage = Salle("Partage", 3);
  const uint32_t a = Cours(DomainePlein, Semaines({4, 5}), 2, 2);
  // The first course holds places 2 and 3 in weeks 4 and 5, this one place 3 in week 5. They meet
  // only at week 5, place 3, which is enough to need two rooms and give verdict 9.
  const uint32_t b = Cours(DomainePlein, Semaines({5}), 3, 1);
  Relation(a, groupePartage, Semaines({4, 5}));
  Relation(b, groupePartage, Semaines({5}));
  const uint32_t groupeSepare = Salle("Séparé", 3);
  const uint32_t d = Cours(DomainePlein, Semaines({4}), 2, 2);
  // Same places 2 and 3 as the course before, but in week 5 instead of week 4. The two never
  // coincide, so one room is enough.
  const uint32_t e = Cours(DomainePlein, Semaines({5}), 2, 2);
  Relation(d, groupeSepare, Semaines({4}));
  Relation(e, groupeSepare, Semaines({5}));
  // A group of 4 whose course uses 4 of its rooms at once; one of 4 whose
  // course uses 2.
  const uint32_t groupe4 = Salle("Quatre", 4);
  const uint32_t f = Cours(DomainePlein, Semaines({7}), 0, 1);
  for (int i = 0; i < 4; ++i) Relation(f, groupe4, Semaines({7}));
  const uint32_t groupe4b = Salle("Quatre bis", 4);
  const uint32_t g = Cours(DomainePlein, Semaines({7}), 0, 1);
  Relation(g, groupe4b, Semaines({7}));
  // The two relations lie on different weeks, 7 and 8, whereas the four of the previous group
  // share week 7. Shrinking to 3 or 2 therefore gives verdict 3 and not 7.
  Relation(g, groupe4b, Semaines({8}));

  // A resource that is missing or is no room gives 6. For a plain room, membership and logistician
  // come before the count, and 0 or 1 room changes nothing. For a group, an increase gives 2 even
  // when it has members, and an equal count gives 0. Going down to 1 ends the group: 10 if it has
  // members, 8 or 9 if its courses need more than one room, otherwise 4. A smaller count that is
  // still a group gives 7 when too low and 3 when sufficient.
  struct {
    const char* Nom;
    uint32_t Ressource;
    int32_t Nombre, Verdict;
  } cas[] = {
      {"pas une salle", prof, 2, 6},
      {"inexistante", prof + 500, 2, 6},
      {"dans un groupe, même avec logisticien", membre, 2, 5},
      {"avec logisticien", avecLogisticien, 3, 11},
      {"devient groupe", simple, 2, 1},
      {"reste simple", simple, 1, 0},
      {"simple vers 0", simple, 0, 0},
      {"groupe augmenté", groupeVide, 5, 2},
      {"groupe augmenté malgré ses membres", groupeParent, 3, 2},
      {"inchangé", groupeVide, 3, 0},
      {"groupe non vide", groupeParent, 1, 10},
      {"groupe sans cours", groupeVide, 1, 4},
      {"deux fois la même semaine", groupeDouble, 1, 8},
      {"une place partagée", groupePartage, 1, 9},
      {"mêmes places, autres semaines", groupeSepare, 1, 4},
      {"trop faible", groupe4, 3, 7},
      {"assez", groupe4b, 3, 3},
      {"assez, au plus bas", groupe4b, 2, 3},
  };
  TXiRessource* ressources = Racine->XiRessource();
  // The cursor is set on a resource that most cases do not ask about, so the check in the loop
  // shows that computing a verdict leaves it in place.
  ressources->Courant()->Acceder(prof);
  for (const auto& x : cas) {
    SCOPED_TRACE(x.Nom);
    EXPECT_EQ(EtatModificationNombreSalles(Racine.get(), x.Ressource, x.Nombre), x.Verdict);
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), prof);
  }
  // Counts the members linked to the group, not its NombreSalles field: that field is 2 here but
  // one room is linked.
  EXPECT_EQ(NombreSallesDuGroupe(Racine.get(), groupeParent), 1);
  EXPECT_EQ(NombreSallesDuGroupe(Racine.get(), groupeVide), 0);
  EXPECT_EQ(PicOccupationRessource(Racine.get(), groupePartage, places - 1), 2);
  // The last argument is the last place looked at, included. Up to place 2 only the first course
  // is seen, giving 1; the second starts at place 3 and brings the peak to 2 in the check above.
  EXPECT_EQ(PicOccupationRessource(Racine.get(), groupePartage, 2), 1);
  // The peak counts relations rather than courses: a single course linked four times in week 7
  // gives 4.
  EXPECT_EQ(PicOccupationRessource(Racine.get(), groupe4, places - 1), 4);
}

TEST_F(RessourcesEtSalles, TextesDesRessources) {
  // The expected hours below depend on this setting, so the test stops at once if it differs.
  ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParHeure(), 2);
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
  r.Nom = "Durand";
  r.MaxHeuresJour = 9;
  r.MaxHeuresHebdo = 0;
  r.QuotiteService = 90;
  const uint32_t prof = Racine->XiRessource()->Creer(r);
  // Starts with old text to show that the functions replace the content instead of appending to
  // it.
  std::string t = "ancien";
  StrMaxHeuresJourRessource(Racine.get(), prof, false, t, "");
  // The daily limit is held in places: 9 places at 2 per hour make 4 hours and one half hour.
  EXPECT_EQ(t, "4h30");
  StrMaxHeuresJourRessource(Racine.get(), prof, false, t, ":");
  EXPECT_EQ(t, "4:30");
  StrMaxHeuresHebdoRessource(Racine.get(), prof, false, t, "");
  EXPECT_EQ(t, "");
  StrMaxHeuresJourRessource(Racine.get(), prof + 100, false, t, "");
  EXPECT_EQ(t, "");
  StrQuotiteServiceRessource(Racine.get(), prof, "", t);
  // Unlike the limits above, the quota does not go through places: 90 is read as minutes, 60 + 30,
  // hence 1 and 30. The separator also comes before the output text in this call.
  EXPECT_EQ(t, "1.30");
  StrQuotiteServiceRessource(Racine.get(), prof, "h", t);
  EXPECT_EQ(t, "1h30");
  EXPECT_EQ(StrPaysRessource(Racine.get(), prof + 100), "");
  // The two lookups treat a missing resource differently: the country text comes back empty, while
  // the calendar text throws, so its caller must be sure the resource exists.
  EXPECT_THROW(StrCalendrierRessource(Racine.get(), prof + 100), EExceptionArticleInexistant);
}

// Codes need not be unique within a genre: every match is returned, in order of creation here. The
// comparison is case-sensitive, which excludes "Dur", and the room with the same code is excluded
// by its genre.
TEST_F(RessourcesEtSalles, RessourcesParGenreEtCode) {
  const uint32_t a = Ressource(TypeGenreRessource::Professeur, "A", 1, "DUR");
  const uint32_t b = Ressource(TypeGenreRessource::Professeur, "B", 1, "DUR");
  Ressource(TypeGenreRessource::Professeur, "C", 1, "Dur");
  Ressource(TypeGenreRessource::Salle, "D", 1, "DUR");
  EXPECT_EQ(NumerosRessourcesDeGenreEtCode(Racine.get(), TypeGenreRessource::Professeur, "DUR"),
            (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(NumerosRessourcesDeGenreEtCode(Racine.get(), TypeGenreRessource::Professeur, "dur").empty());
}

TEST_F(RessourcesEtSalles, MatieresEtPublicsDesCours) {
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Durand");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A");
  const uint32_t salle = Salle("S1");
  TypeMatiere m;
  Racine->XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = "HIST";
  const uint32_t histoire = Racine->XiMatiere()->Creer(m);
  // Left unplaced, like the next course, so the two queries are shown to work from the relations
  // without needing placed courses.
  const uint32_t c1 = Cours(DomainePlein, {}, 0, 1, histoire);
  const uint32_t pere = Cours(DomainePlein, {}, 0, 1, 0, TypeParenteCours::CoursPere);
  Relation(c1, prof, Semaines({1}));
  Relation(c1, salle, Semaines({1}));
  Relation(pere, prof, Semaines({1}));
  Relation(pere, classe, Semaines({1}));
  EXPECT_EQ(MatieresDesCoursDeRessource(Racine.get(), prof), std::vector<uint32_t>{histoire});
  // The class is reached through the parent course it shares with the professor. The room on the
  // other course is also linked to one of the professor's courses but does not count as a public.
  EXPECT_EQ(PublicsDesCoursDeRessource(Racine.get(), prof), std::vector<uint32_t>{classe});
}

TEST_F(RessourcesEtSalles, DiplomesEtPartitions) {
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Durand");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A");
  const uint32_t sansOptions = Ressource(TypeGenreRessource::Classe, "6B");
  TypeRelationProfesseurDiplome rel;
  rel.NumeroProfesseur = prof;
  // The diploma side simply holds the number of a class here, and the lookups below find the pair
  // from either side.
  rel.NumeroDiplome = classe;
  const uint32_t relation = Racine->XiRelationProfesseurDiplome()->Creer(rel);
  EXPECT_EQ(TRelationProfesseurDiplome::ListeDiplome(Racine.get(), prof), std::vector<uint32_t>{classe});
  EXPECT_EQ(TRelationProfesseurDiplome::ListeProfesseur(Racine.get(), classe), std::vector<uint32_t>{prof});
  EXPECT_EQ(TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(Racine.get(), prof, classe), relation);
  // A pair without a relation gives 0 rather than an exception.
  EXPECT_EQ(TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(Racine.get(), prof, prof), 0u);

  auto partition = [&](uint32_t cl, const std::string& nom) {
    TypePartition p;
    Racine->XiPartition()->InitialiserArticle(p);
    p.NumeroClasse = cl;
    p.Nom = nom;
    return Racine->XiPartition()->Creer(p);
  };
  const uint32_t options = partition(classe, "");
  const uint32_t nommee = partition(classe, "Langues");
  const uint32_t option = Ressource(TypeGenreRessource::Option, "Latin", 1, "LAT");
  TypeRelationRessourcePartition rp;
  rp.NumeroRessource = option;
  rp.NumeroPartition = options;
  Racine->XiRelationRessourcePartition()->Creer(rp);
  // The two partitions of the class are told apart: this query returns one and the next returns
  // only the other.
  EXPECT_EQ(PartitionOptionsDeClasse(Racine.get(), classe), options);
  EXPECT_EQ(PartitionsNommeesDeClasse(Racine.get(), classe), std::vector<uint32_t>{nommee});
  // The option stores no class itself. It is matched by code and name, then through its relation
  // to a partition and that partition's class, so the class without partitions gives 0.
  EXPECT_EQ(TOption::NumeroOptionDeCodeNomEtNoClasse(Racine.get(), "LAT", "Latin", classe), option);
  EXPECT_EQ(TOption::NumeroOptionDeCodeNomEtNoClasse(Racine.get(), "LAT", "Latin", sansOptions), 0u);
  // Code, name and partition all match, but the resource was created as an Option, so the search
  // for a TD finds nothing.
  EXPECT_EQ(TTD::NumeroTDDeCodeNomEtNoPartition(Racine.get(), "LAT", "Latin", options), 0u);
}

}  // namespace essai_placement_requetes_ressources_salles
