// The timetable tests between two resources, the resources attached to a
// resource, and the routines on subjects (deletable, built-in labels, a
// resource's courses and personalisations of a subject).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "placement/CompatibiliteRessources.h"
#include "placement/Matieres.h"
#include "tests/placement/RacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_compatibilite_ressources {

using namespace kc;

namespace {

using G = TypeGenreRessource;

class CompatibiliteRessources : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }
  uint32_t Ressource(G genre, const std::string& nom) { return essai_placement::CreerRessource(*Racine, genre, nom); }
  // A TD or an option of the class, in a partition of its own.
  uint32_t Partie(G genre, const std::string& nom, uint32_t classe) {
    return essai_placement::CreerPartieDeClasse(*Racine, genre, nom, classe);
  }
  uint32_t Cours(std::initializer_list<uint32_t> ressources, TypeDomaine semaines, int32_t place, int32_t duree = 1,
                 TypeEtatCours etat = TypeEtatCours::Pose) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = semaines;
    c.Etat = etat;
    c.Place = place;
    c.Duree = duree;
    const uint32_t n = Racine->XiCours()->Creer(c);
    for (uint32_t r : ressources) essai_placement::CreerRelationCours(*Racine, n, r, semaines, ++Ordre);
    return n;
  }
  static TypeDomaine Semaines(std::initializer_list<int> semaines) {
    TypeDomaine d;
    for (int w : semaines) d.AjouterSemaine(w);
    return d;
  }
  // The first day of the week.
  TDateTime Date(int semaine) {
    return TDateTime(Racine->ParametresTemps()->GetPremiereDate().Valeur() + 7.0 * (semaine - 1));
  }
  bool Compatibles(uint32_t a, uint32_t b, bool parents = false) {
    return RessourcesCompatibles(Racine.get(), a, b, TDateTime(), TDateTime(), parents);
  }

  TPossede<TBaseXiKC> Racine;
  essai_placement::TypeReferencesCours Refs;
  int32_t Ordre = 0;
};

}  // namespace

// Which courses make two resources incompatible, case by case, on fresh
// resources each time.
TEST_F(CompatibiliteRessources, CoursQuiSeRencontrent) {
  const int32_t horsGrille = Racine->ParametresTemps()->GetNombrePlacesGrille();
  struct Cas {
    const char* Situation;
    // Courses of A, of B: weeks, place, duration, state; `commun` gives the
    // second resource to A's course.
    TypeDomaine SemainesA;
    int32_t PlaceA, DureeA;
    TypeDomaine SemainesB;
    int32_t PlaceB, DureeB;
    TypeEtatCours EtatB;
    bool Commun;
    bool Compatibles;
  };
  const Cas cas[] = {
      {"même semaine, même place", Semaines({3}), 5, 1, Semaines({3}), 5, 1, TypeEtatCours::Pose, false, false},
      {"la durée de A couvre la place de B", Semaines({3}), 4, 3, Semaines({3}), 6, 1, TypeEtatCours::Pose, false,
       false},
      {"la durée de B couvre la place de A", Semaines({3}), 6, 1, Semaines({3}), 4, 3, TypeEtatCours::Pose, false,
       false},
      {"places voisines", Semaines({3}), 4, 2, Semaines({3}), 6, 1, TypeEtatCours::Pose, false, true},
      {"semaines différentes", Semaines({3}), 5, 1, Semaines({4}), 5, 1, TypeEtatCours::Pose, false, true},
      {"B non placé", Semaines({3}), 5, 1, Semaines({3}), 5, 1, TypeEtatCours::APoser, false, true},
      {"B hors de la grille", Semaines({3}), 5, 1, Semaines({3}), horsGrille, 1, TypeEtatCours::Pose, false, true},
      {"le cours de A est aussi celui de B", Semaines({3}), 5, 1, Semaines({7}), 1, 1, TypeEtatCours::Pose, true,
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    const uint32_t a = Ressource(G::TD, std::string("A ") + c.Situation);
    const uint32_t b = Ressource(G::TD, std::string("B ") + c.Situation);
    if (c.Commun)
      Cours({a, b}, c.SemainesA, c.PlaceA, c.DureeA);
    else
      Cours({a}, c.SemainesA, c.PlaceA, c.DureeA);
    Cours({b}, c.SemainesB, c.PlaceB, c.DureeB, c.EtatB);
    EXPECT_EQ(Compatibles(a, b), c.Compatibles);
    EXPECT_EQ(Compatibles(b, a), c.Compatibles);
  }
  // A missing first resource is never compatible; a missing second one is.
  const uint32_t seule = Ressource(G::TD, "Seule");
  EXPECT_FALSE(Compatibles(9999, seule));
  EXPECT_TRUE(Compatibles(seule, 9999));
}

// The dates bound the weeks looked at; 0 stands for the first or last date
// of the year.
TEST_F(CompatibiliteRessources, Dates) {
  const uint32_t a = Ressource(G::TD, "A"), b = Ressource(G::TD, "B");
  Cours({a}, Semaines({10}), 2);
  Cours({b}, Semaines({10}), 2);
  TBaseXiKC* r = Racine.get();
  EXPECT_FALSE(RessourcesCompatibles(r, a, b, TDateTime(), TDateTime(), false));
  EXPECT_TRUE(RessourcesCompatibles(r, a, b, Date(11), TDateTime(), false));
  EXPECT_TRUE(RessourcesCompatibles(r, a, b, TDateTime(), Date(9), false));
  EXPECT_FALSE(RessourcesCompatibles(r, a, b, Date(10), Date(10), false));
}

// With the parents flag, the courses of each part's class count against the
// other part, unless both stand for the same class.
TEST_F(CompatibiliteRessources, AvecParents) {
  const uint32_t licence = Ressource(G::Classe, "Licence"), master = Ressource(G::Classe, "Master");
  const uint32_t g1 = Partie(G::TD, "G1", licence), g2 = Partie(G::TD, "G2", licence);
  const uint32_t m1 = Partie(G::Option, "M1", master);
  Cours({licence}, Semaines({2}), 8);
  EXPECT_TRUE(Compatibles(g1, m1, true));
  EXPECT_TRUE(Compatibles(m1, g1, true));
  Cours({m1}, Semaines({2}), 8);
  EXPECT_TRUE(Compatibles(g1, m1, false));
  EXPECT_FALSE(Compatibles(g1, m1, true));
  EXPECT_FALSE(Compatibles(m1, g1, true));
  // G2 and the class stand for the same resource: no parent test.
  Cours({g1}, Semaines({5}), 1);
  Cours({licence}, Semaines({5}), 1);
  EXPECT_FALSE(Compatibles(g1, licence, true));
  Cours({g2}, Semaines({2}), 8);
  EXPECT_TRUE(Compatibles(g1, g2, true));
}

// A resource is available for the courses of another unless one of its
// unavailabilities (its class's for a TD) covers a place and a week of one
// of them.
TEST_F(CompatibiliteRessources, DisponiblePourCoursDe) {
  const uint32_t licence = Ressource(G::Classe, "Licence");
  const uint32_t g1 = Partie(G::TD, "G1", licence);
  const uint32_t prof = Ressource(G::Professeur, "Durand");
  Cours({prof}, Semaines({4, 5}), 10, 2);
  Cours({prof}, Semaines({6}), 20, 1, TypeEtatCours::APoser);
  EXPECT_TRUE(RessourceDisponiblePourCoursDe(Racine.get(), g1, prof));
  const auto indisponible = [&](uint32_t r, int32_t debut, int32_t fin, TypeDomaine semaines,
                                TypeGenreDisponibilite genre = TypeGenreDisponibilite::GRDisponibilite) {
    TypeDisponibiliteRessource d;
    Racine->XiDisponibiliteRessource()->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroRessource = r;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return Racine->XiDisponibiliteRessource()->Creer(d);
  };
  // Other weeks, other places, a wish, the unplaced course: available.
  indisponible(licence, 10, 11, Semaines({7}));
  indisponible(licence, 12, 14, Semaines({4}));
  indisponible(licence, 10, 11, Semaines({4}), TypeGenreDisponibilite::GRVoeu);
  indisponible(licence, 20, 20, Semaines({6}));
  EXPECT_TRUE(RessourceDisponiblePourCoursDe(Racine.get(), g1, prof));
  // The class's unavailability over the second place of week 5.
  const uint32_t z = indisponible(licence, 11, 11, Semaines({5}));
  EXPECT_FALSE(RessourceDisponiblePourCoursDe(Racine.get(), g1, prof));
  EXPECT_FALSE(RessourceDisponiblePourCoursDe(Racine.get(), licence, prof));
  Racine->XiDisponibiliteRessource()->SupprimerArticle(z);
  // A TD's own zones are not its class's.
  indisponible(g1, 10, 10, Semaines({4}));
  EXPECT_TRUE(RessourceDisponiblePourCoursDe(Racine.get(), g1, prof));
  EXPECT_FALSE(RessourceDisponiblePourCoursDe(Racine.get(), g1, 9999));
}

TEST_F(CompatibiliteRessources, RessourcesRattachees) {
  const uint32_t licence = Ressource(G::Classe, "Licence");
  const uint32_t g1 = Partie(G::TD, "G1", licence), anglais = Partie(G::Option, "Anglais", licence);
  const uint32_t prof = Ressource(G::Professeur, "Durand"), seul = Ressource(G::TD, "Seul");
  EXPECT_EQ(ListeRessourcesRattachees(Racine.get(), licence), (std::vector<uint32_t>{licence, g1, anglais}));
  EXPECT_EQ(ListeRessourcesRattachees(Racine.get(), anglais), (std::vector<uint32_t>{anglais, licence}));
  EXPECT_EQ(ListeRessourcesRattachees(Racine.get(), prof), (std::vector<uint32_t>{prof}));
  EXPECT_EQ(ListeRessourcesRattachees(Racine.get(), seul), (std::vector<uint32_t>{seul}));
  EXPECT_EQ(ListeRessourcesRattachees(Racine.get(), 9999), (std::vector<uint32_t>{}));
}

TEST_F(CompatibiliteRessources, Matieres) {
  EXPECT_EQ(LibelleMatiereAPreciser(), "Matière à préciser");
  EXPECT_EQ(LibelleReservationSalles(), "Réservation de salles");
  // The course's subject is in use; a new one is free.
  TypeMatiere m;
  Racine->XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = "LIBRE";
  const uint32_t libre = Racine->XiMatiere()->Creer(m);
  const uint32_t classe = Ressource(G::Classe, "Licence");
  Cours({classe}, Semaines({1}), 1);
  Cours({classe}, Semaines({2}), 1);
  EXPECT_TRUE(MatiereSupprimable(Racine.get(), libre));
  EXPECT_FALSE(MatiereSupprimable(Racine.get(), Refs.Matiere));
  EXPECT_FALSE(MatiereSupprimable(Racine.get(), 9999));
  // Two courses of the reference subject hold the class; none of the other.
  EXPECT_EQ(NombreCoursMatiereRessource(Racine.get(), Refs.Matiere, classe), 2);
  EXPECT_EQ(NombreCoursMatiereRessource(Racine.get(), libre, classe), 0);
  EXPECT_FALSE(EstMatierePersoDeRessource(Racine.get(), libre, classe));
  TypeRelationRessourceMatiere rm;
  Racine->XiRelationRessourceMatiere()->InitialiserArticle(rm);
  rm.GenreRessource = G::Classe;
  rm.NumeroRessource = classe;
  rm.NumeroMatiere = Refs.Matiere;
  rm.NumeroMatierePerso = libre;
  Racine->XiRelationRessourceMatiere()->Creer(rm);
  EXPECT_TRUE(EstMatierePersoDeRessource(Racine.get(), libre, classe));
  EXPECT_FALSE(EstMatierePersoDeRessource(Racine.get(), Refs.Matiere, classe));
}

}  // namespace essai_placement_compatibilite_ressources
