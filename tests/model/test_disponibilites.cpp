/*
 * Checks how wishes and unavailabilities are stored and how they become coloured cells in the
 * weekly grids. Records give a range of places and a set of weeks for a resource or a course; the
 * grids turn them into cells where colour 1 shows unavailability and colour 2 shows wishes, each
 * full or hatched. The first tests cover the queries, then the cell arithmetic and SetCouleur, and
 * the last two fill whole grids, which rest on those same rules. A fill replaces the cells of the
 * previous one, so one grid serves for several cases in a row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/Exception.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_disponibilites {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GD = TypeGenreDisponibilite;
using CSP = TypeCouleurSelectionPlace;
using ::essai::Semaines;

// The arguments follow the field order of TypeCacheCouleur: hatch flag then full flag for colour
// 1, then the same for colour 2. A full cell normally has both flags of its colour set.
TypeCacheCouleur Cellule(bool h1, bool p1, bool h2, bool p2) { return TypeCacheCouleur{h1, p1, h2, p2}; }

std::vector<int32_t> Elements(const TypeEnsembleInteger& e) { return e.Items(); }

// The group gathers both teachers, so a group element in a grid can be compared with what each
// teacher gives alone. The class never gets a record and serves as the element without any.
struct Disponibilites : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, prof2 = 0, classe = 0, groupe = 0;
  void SetUp() override {
    prof = Ressource(G::Professeur, "Leroy");
    prof2 = Ressource(G::Professeur, "Morel");
    classe = Ressource(G::Classe, "3A");
    groupe = Ressource(G::Groupe, "Équipe");
    Relier(groupe, prof);
    Relier(groupe, prof2);
  }
  // Both ends of the range are included: 3 to 5 covers places 3, 4 and 5.
  uint32_t Dispo(uint32_t ressource, GD genre, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteRessource d;
    d.Genre = genre;
    d.NumeroRessource = ressource;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilitesRessources->Creer(d);
  }
  // The weeks are fixed at 1 and 2, as are those of the courses in the grid test. The record is
  // initialised first so that the fields set here are the last ones written.
  uint32_t DispoCours(uint32_t c, GD genre, int32_t debut, int32_t fin) {
    TypeDisponibiliteCours d;
    disponibilites->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroCours = c;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = Semaines(1, 2);
    return disponibilites->Creer(d);
  }
};

TEST_F(Disponibilites, TableEtPlacesIndisponibles) {
  const uint32_t i1 = Dispo(prof, GD::GRDisponibilite, 3, 5, Semaines(1, 2));
  const uint32_t v1 = Dispo(prof, GD::GRVoeu, 4, 4, Semaines(10, 12));
  const uint32_t i2 = Dispo(prof, GD::GRDisponibilite, 4, 6, Semaines(2, 3));
  Dispo(prof2, GD::GRDisponibilite, 0, 0, DomainePlein);
  EXPECT_EQ(disponibilitesRessources->GetDisponibilitesDeRessource(prof), (VN{v1, i1, i2}));  // wishes first
  // The filter keeps records that share at least one week with 3 to 11: v1 by weeks 10 and 11, i2
  // by week 3. i1 stops at week 2 and is left out.
  EXPECT_EQ(disponibilitesRessources->GetDisponibilitesDeRessourceSurDomaine(prof, Semaines(3, 11)), (VN{v1, i2}));
  EXPECT_EQ(disponibilitesRessources->GetDisponibilitesDeRessourceSelonGenres(
                prof, DomainePlein, TypeEnsembleGenresDisponibilite{GD::GRDisponibilite}),
            (VN{i1, i2}));
  // Week 40 is put in beforehand to show that the call for one resource adds to the sets it is
  // given instead of clearing them.
  TypeDomaine voeux = Semaines(40, 40), indispos;
  disponibilitesRessources->GetDomainesDisponibilitePlace(prof, 4, Semaines(1, 10), voeux, indispos);
  EXPECT_EQ(voeux, Semaines(10, 12) + Semaines(40, 40));  // whole weeks, added
  // At place 4, i1 gives weeks 1 to 2 and i2 gives weeks 2 to 3, hence their union 1 to 3.
  EXPECT_EQ(indispos, Semaines(1, 3));
  const uint32_t deux[] = {prof, prof2};
  // The call for several resources starts from empty sets, unlike the one above: the wishes left
  // from before are gone. Only prof2 has a record at place 0, and its full year comes back
  // although weeks 1 to 2 were asked for.
  disponibilitesRessources->GetDomainesDisponibilitePlaceRessources(deux, 0, Semaines(1, 2), voeux, indispos);
  EXPECT_TRUE(voeux.EstVide());
  EXPECT_EQ(indispos, DomainePlein);

  // The index is the week minus one, so places[1] is week 2, where i1 (3 to 5) and i2 (4 to 6)
  // merge into 3 to 6 without repeats.
  const TypePlacesParSemaine places = requetesDisponibilite->GetPlacesIndisponiblesParSemaine(prof);
  ASSERT_EQ(places.size(), 52u);
  EXPECT_EQ(Elements(places[0]), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(Elements(places[1]), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(Elements(places[2]), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_TRUE(places[9].Vide());  // a wish is no unavailability
  // The unavailable places come off a course's hours.
  const uint32_t k = CoursPlace(6, 2, Semaines(1, 3));  // places 6 and 7: place 6 is taken in weeks 2 and 3
  bool estime = false;
  // Two places over three weeks make six, less place 6 in weeks 2 and 3, which leaves four. At 30
  // minutes a place that is 120.
  EXPECT_EQ(requetesCours->GetDureeCoursEnMinutes(k, DomainePlein, false, false, true, estime, places), 120);
}

TEST(CacheCouleur, Addition) {
  struct Cas {
    TypeCacheCouleur a, b, somme;
  };
  // A colour stays full only when both cells have it full; if just one cell has it, the sum is
  // hatched. The operands aren't interchangeable for a full flag without its hatch flag: on the
  // right it gives a hatched colour, on the left, as in the last row, it gives nothing.
  const Cas cas[] = {
      {Cellule(true, true, false, false), Cellule(true, true, false, false), Cellule(true, true, false, false)},
      {Cellule(true, true, false, false), Cellule(false, false, false, false), Cellule(true, false, false, false)},
      // Full in the second only: hatched, even without the hatch flag.
      {Cellule(false, false, false, false), Cellule(false, true, false, true), Cellule(true, false, true, false)},
      {Cellule(false, false, true, true), Cellule(false, false, true, false), Cellule(false, false, true, false)},
      {Cellule(false, false, false, true), Cellule(false, false, false, false), Cellule(false, false, false, false)},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.a + c.b, c.somme);
}

// Each row: the cell before, full or partial, the value, the colour, the
// cell after SetCouleur of the plain grid and of the wishes grid.
TEST_F(Disponibilites, SetCouleurDesDeuxGrilles) {
  struct Cas {
    TypeCacheCouleur avant;
    bool pleine, valeur;
    CSP couleur;
    TypeCacheCouleur simple, voeux;
  };
  // In these names c is a full colour and h a hatched one, followed by the colour number; tout has
  // both colours full.
  const TypeCacheCouleur vide{}, c1 = Cellule(true, true, false, false), h1 = Cellule(true, false, false, false),
                         c2 = Cellule(false, false, true, true), h2 = Cellule(false, false, true, false),
                         tout = Cellule(true, true, true, true);
  // A full set writes both flags of its colour and clears the other colour; a full unset clears
  // both flags of its own. A partial change turns on the hatch flag and drops the full flag when
  // setting, but clears just the hatch flag when unsetting. The wishes grid differs in two ways: a
  // partial set leaves the other colour alone, and a full colour 2 is refused where colour 1 is
  // present, even hatched.
  const Cas cas[] = {
      {c1, true, true, CSP::csp_Couleur2, c2, c1},  // colour 1 keeps a full colour 2 out of the wishes grid
      {h1, true, true, CSP::csp_Couleur2, c2, h1},
      {vide, true, true, CSP::csp_Couleur2, c2, c2},
      {tout, true, false, CSP::csp_Couleur2, c1, c1},
      {c2, true, true, CSP::csp_Couleur1, c1, c1},
      {tout, true, false, CSP::csp_Couleur1, c2, c2},
      {c1, false, true, CSP::csp_Couleur2, Cellule(false, true, true, false), Cellule(true, true, true, false)},
      {c2, false, true, CSP::csp_Couleur1, Cellule(true, false, false, true), Cellule(true, false, true, true)},
      {tout, false, false, CSP::csp_Couleur1, Cellule(false, true, true, true), Cellule(false, true, true, true)},
      {tout, false, false, CSP::csp_Couleur2, Cellule(true, true, false, true), Cellule(true, true, false, true)},
      {h2, false, true, CSP::csp_Couleur1, h1, Cellule(true, false, true, false)},
      {h2, true, true, static_cast<CSP>(7), h2, h2},  // no such colour: nothing changes
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    TypeCacheCouleurDynArray cellules(100);
    cellules[7] = c.avant;
    // Both grids start from the same cell and cover the full year, so any difference between them
    // comes from their own SetCouleur.
    TSelectionPlaceMemoire simple(&temps, DomainePlein, cellules);
    TVoeuxEtIndispo voeux(&temps, DomainePlein, cellules);
    // A set of weeks smaller than the grid's own is what makes the change partial: weeks 1 to 10
    // on a full-year grid.
    const TypeDomaine semaines = c.pleine ? DomainePlein : Semaines(1, 10);
    simple.SetCouleur(7, semaines, c.valeur, c.couleur);
    voeux.SetCouleur(7, semaines, c.valeur, c.couleur);
    EXPECT_EQ(simple.GetCacheCouleur(7), c.simple) << "row " << i;
    EXPECT_EQ(voeux.GetCacheCouleur(7), c.voeux) << "row " << i;
  }
}

TEST_F(Disponibilites, CodesDesCellules) {
  TypeCacheCouleurDynArray cellules(100);
  const TypeCacheCouleur lignes[] = {Cellule(true, true, true, true), Cellule(true, false, true, true),
                                     Cellule(false, false, true, true), Cellule(false, false, true, false),
                                     Cellule(false, false, false, true), Cellule(false, false, false, false)};
  // 0 is colour 1 full, 1 is colour 1 hatched, 2 and 3 are the same for colour 2, and -1 is no
  // colour. Colour 1 is looked at first, so the cell with both colours gives 0. A full flag alone,
  // as in the fifth cell, counts as no colour.
  const int32_t codes[] = {0, 1, 2, 3, -1, -1};
  for (size_t i = 0; i < std::size(lignes); ++i) cellules[20 + i] = lignes[i];  // Tuesday, places 0 to 5
  const TSelectionPlace grille(&temps, DomainePlein, cellules);
  for (size_t i = 0; i < std::size(lignes); ++i) {
    const auto place = static_cast<int32_t>(20 + i);
    EXPECT_EQ(grille.GetCouleurIndispo(place), codes[i]) << place;
    EXPECT_EQ(grille.GetCouleurIndispo(KC_Mardi, static_cast<int32_t>(i)), codes[i]) << place;
  }
  // Day 1 and place 2 at 20 places a day lead to cell 22, the third one filled above.
  EXPECT_EQ(grille.GetCacheCouleur(1, 2), lignes[2]);
  // Places before the first cell or past the last read as an empty cell and don't throw.
  EXPECT_EQ(grille.GetCacheCouleur(-1), TypeCacheCouleur());
  EXPECT_EQ(grille.GetCacheCouleur(100), TypeCacheCouleur());
  // A stored grid without places per day: every place is at the start of
  // the first column, and no cell is there.
  temps.SetPlacesParJour(0);
  // The grid was built before the change and still sees it, so the number of places per day is
  // read from temps at the time of the call. Place 20 gave 0 earlier in this test.
  EXPECT_EQ(grille.GetCouleurIndispo(20), -1);
  EXPECT_EQ(grille.GetCouleurIndispo(KC_Mardi, 0), -1);
}

TEST_F(Disponibilites, CopiesEtComparaisons) {
  TVoeuxEtIndispo a(&temps);
  a.SetCouleur(3, DomainePlein, true, CSP::csp_Couleur1);
  // Cloner is called through the object's real class and keeps it, whereas Assign into a plain
  // TSelectionPlace takes the cells and weeks but leaves the target's class as it was.
  const std::unique_ptr<TSelectionPlace> copie = a.Cloner();
  ASSERT_NE(dynamic_cast<TVoeuxEtIndispo*>(copie.get()), nullptr);
  EXPECT_TRUE(copie->IdentiqueA(a));
  a.SetCouleur(4, DomainePlein, true, CSP::csp_Couleur2);
  EXPECT_FALSE(copie->IdentiqueA(a));  // the copy owns its cells
  TSelectionPlace b(&temps);
  b.Assign(*copie);
  EXPECT_TRUE(b.IdentiqueA(*copie));
  const std::unique_ptr<TSelectionPlace> copieSimple = b.Cloner();
  EXPECT_EQ(typeid(*copieSimple), typeid(TSelectionPlace));
  b.SetDomaine(Semaines(1, 5));
  EXPECT_FALSE(b.IdentiqueA(*copie));  // same cells, other weeks
  // The defaults differ by class: the base grid starts with no weeks, the in-memory one with the
  // full year.
  EXPECT_TRUE(TSelectionPlace(&temps).Domaine().EstVide());
  EXPECT_EQ(TSelectionPlaceMemoire(&temps).Domaine(), DomainePlein);

  TVoeuxEtIndispoCours cours1(&temps, disponibilites, requetesCours);
  // The null pointers make it visible that Assign also carries over the two tables the source grid
  // reads from.
  TVoeuxEtIndispoCours cours2(&temps, nullptr, nullptr);
  cours2.Assign(cours1);
  EXPECT_EQ(cours2.FRequetesCours, requetesCours);
  EXPECT_EQ(cours2.FXiDisponibiliteCours, disponibilites);
  // A source that isn't itself a course grid has no such tables to give, so the cast fails with an
  // exception. The resource grid refuses a course grid in the same way.
  EXPECT_THROW(cours2.Assign(a), EInvalidCast);
  TVoeuxEtIndispoRessource ressource(&temps, disponibilitesRessources, requetesRessources);
  EXPECT_THROW(ressource.Assign(cours1), EInvalidCast);
}

TEST_F(Disponibilites, GrilleDeCours) {
  // The courses share place and weeks, so the differences between the grids come only from the
  // records attached below and from the parent link.
  const uint32_t a = CoursPlace(0, 1, Semaines(1, 2));
  const uint32_t b = CoursPlace(0, 1, Semaines(1, 2));
  const uint32_t c = CoursPlace(0, 1, Semaines(1, 2));
  const uint32_t pere = CoursPlace(0, 1, Semaines(1, 2), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t fils = CoursPlace(0, 1, Semaines(1, 2), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  Fils(pere, fils);
  DispoCours(a, GD::GRDisponibilite, 3, 5);
  DispoCours(a, GD::GRDisponibilite, 98, 120);  // cut at the last place of the week
  DispoCours(b, GD::GRVoeu, 7, 7);
  DispoCours(pere, GD::GRDisponibilite, 10, 10);

  TVoeuxEtIndispoCours grille(&temps, disponibilites, requetesCours);
  grille.SetDomaine(Semaines(1, 3));
  const uint32_t un[] = {a};
  grille.RemplirVoeuxIndispoCours(un, Semaines(4, 5));
  EXPECT_EQ(grille.GetCouleurIndispo(4), 0);
  EXPECT_EQ(Elements(grille.GetPlaceCouleur1()), (std::vector<int32_t>{3, 4, 5, 98, 99}));
  EXPECT_EQ(grille.Domaine(), DomainePlein);  // the displayed weeks are not used

  // c has no record and comes first, so it wipes the cells left by a. Adding b then gives its wish
  // as hatched, because c lacks it: code 3.
  const uint32_t deux[] = {c, b};
  grille.RemplirVoeuxIndispoCours(deux, DomainePlein);
  EXPECT_EQ(grille.GetCacheCouleur(7), Cellule(false, false, true, false));
  EXPECT_EQ(grille.GetCouleurIndispo(7), 3);
  EXPECT_EQ(grille.GetCouleurIndispo(4), -1);  // the first course's cells replaced the grid's

  // The child course has no record of its own; the cell at place 10 comes from its parent's.
  const uint32_t enfant[] = {fils};
  grille.RemplirVoeuxIndispoCours(enfant, DomainePlein);
  EXPECT_EQ(grille.GetCouleurIndispo(10), 0);
  EXPECT_EQ(Elements(grille.GetPlaceCouleur2()), std::vector<int32_t>{});
}

TEST_F(Disponibilites, GrilleDeRessources) {
  const uint32_t prof3 = Ressource(G::Professeur, "Petit");
  const uint32_t salle = Ressource(G::Salle, "B12");
  Dispo(prof, GD::GRDisponibilite, 3, 5, Semaines(1, 5));
  Dispo(prof2, GD::GRDisponibilite, 3, 5, DomainePlein);
  Dispo(prof, GD::GRDisponibilite, 8, 8, Semaines(1, 5));
  Dispo(prof2, GD::GRDisponibilite, 8, 8, Semaines(6, 10));
  Dispo(prof2, GD::GRVoeu, 12, 12, Semaines(1, 10));
  Dispo(prof3, GD::GRDisponibilite, 15, 15, DomainePlein);
  Dispo(prof3, GD::GRDisponibilite, 15, 15, Semaines(1, 5));  // read last: it decides
  Dispo(groupe, GD::GRDisponibilite, 9, 9, DomainePlein);     // never read
  Dispo(salle, GD::GRVoeu, 30, 31, Semaines(1, 10));
  TVoeuxEtIndispoRessource grille(&temps, disponibilitesRessources, requetesRessources);
  // The displayed weeks stay at 2 to 3 throughout, so changes between the cases come from the
  // weeks attached to the elements. For prof at place 4, weeks 2 and 3 are both unavailable, yet
  // the cell is hatched because weeks 1 to 10 are what counts.
  auto remplir = [&](std::vector<TypeRessourceExDomaine> elements) {
    grille.RemplirVoeuxIndispoRessources(elements, Semaines(2, 3));
  };

  remplir({{ProfesseurEx, prof, Semaines(1, 10)}});
  EXPECT_EQ(grille.GetCouleurIndispo(4), 1);  // weeks 1 to 5 of 1 to 10: hatched
  EXPECT_EQ(grille.Domaine(), Semaines(2, 3));
  remplir({{ProfesseurEx, prof2, Semaines(1, 10)}});
  EXPECT_EQ(grille.GetCouleurIndispo(4), 0);
  EXPECT_EQ(grille.GetCouleurIndispo(12), 2);  // a wish on every week
  remplir({{ProfesseurEx, prof3, Semaines(1, 10)}});
  EXPECT_EQ(grille.GetCouleurIndispo(15), 1);
  remplir({{SalleEx, salle, Semaines(1, 10)}});
  EXPECT_EQ(grille.GetCouleurIndispo(31), 2);
  // Two elements: full in one, absent from the other.
  remplir({{ProfesseurEx, prof2, Semaines(1, 10)}, {ClasseEx, classe, Semaines(1, 10)}});
  // prof2 alone gave 0 here. The class adds an empty cell, and a full cell plus an empty one is
  // hatched.
  EXPECT_EQ(grille.GetCouleurIndispo(4), 1);

  // A group reads what it gathers, on the element's weeks.
  remplir({{GroupeEx, groupe, Semaines(1, 10)}});
  // Neither teacher covers weeks 1 to 10 alone: prof has 1 to 5 and prof2 has 6 to 10. The group
  // merges the weeks before comparing, so the cell is full.
  EXPECT_EQ(grille.GetCouleurIndispo(8), 0);
  EXPECT_EQ(grille.GetCouleurIndispo(9), -1);
  EXPECT_EQ(grille.GetCouleurIndispo(12), 2);
  remplir({{GroupeEx, groupe, Semaines(1, 12)}});
  // Weeks 11 and 12 have no record at places 8 and 12, so both cells drop from full to hatched.
  EXPECT_EQ(grille.GetCouleurIndispo(8), 1);
  EXPECT_EQ(grille.GetCouleurIndispo(12), 3);

  // A student element ends the fill; the weeks are still set.
  grille.SetDomaine(DomainePlein);
  remplir({{ProfesseurEx, prof2, Semaines(1, 10)}, {EleveEx, 5, Semaines(1, 10)}, {ProfesseurEx, prof3, DomainePlein}});
  // prof2 comes before the student element and keeps its full cell. prof3 comes after it and is
  // not read, so place 15 stays empty.
  EXPECT_EQ(grille.GetCouleurIndispo(4), 0);
  EXPECT_EQ(grille.GetCouleurIndispo(15), -1);
  EXPECT_EQ(grille.Domaine(), Semaines(2, 3));
  remplir({{ProfesseurEx, prof3, DomainePlein}, {ProfesseurEx, 0, DomainePlein}, {ProfesseurEx, prof2, DomainePlein}});
  // A zero number stops the fill as well: had prof2 been added after it, place 4 would be hatched.
  EXPECT_EQ(grille.GetCouleurIndispo(4), -1);
}

}  // namespace

}  // namespace essai_model_disponibilites
