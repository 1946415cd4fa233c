// Placing courses through PoserCoursEtEnregistrer with a recording course
// service: the refusals (nothing written, no service called), the marking
// of a changed course, the cut to the course's number of weeks, unplacing,
// the split through Fractionner, the courses in the way taken off and
// compacted when the outermost batch closes, a parent placed through its
// children, a parent none of whose children can take the weeks, and the
// trace "Placement".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Traces.h"
#include "model/services/Cours_idl.h"
#include "placement/BatchCours.h"
#include "placement/PlacementCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_placement_cours {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using E = TypeEtatCours;
using G = TypeGenreRessource;
using VN = std::vector<uint32_t>;

// What a placement may change in a course.
using TypeVueCours = std::tuple<TypeParenteCours, TypeEtatCours, int32_t, uint64_t, uint64_t, uint8_t, TypeRaisonEchec>;
// Two courses are compared through plain values: the week domains by their masks, the families by
// their first byte alone. A field left out here can change without Photo noticing, so a new thing
// a placement may write has to be added to the tuple as well.
TypeVueCours Vue(const TypeCours& c) {
  return {c.ParenteCours, c.Etat, c.Place, c.DomaineCours.Masque(), c.DomainePotentiel.Masque(),
          c.Familles.Octets()[0], c.RaisonEchec};
}

// One CompacterTableau call: the numbers and the option.
struct TypeCompactage {
  // The numbers are compared in the order they were passed. Together with the option they make up
  // the defaulted equality, so a test checks the whole call at once.
  VN Cours;
  TypeOptionOperationTableau Option;
  friend bool operator==(const TypeCompactage&, const TypeCompactage&) = default;
};

// The test base (100 places a week) with a teacher and a recording course
// service in the root's list. Fractionner and CompacterTableau answer
// nothing unless a test programs them.
struct PlacementCours : ::testing::Test, ::essai::TBaseEssai {
  // The grid has places 0 to 99, so 100 is the first value past it and stands for a course that
  // has no place.
  static constexpr int32_t kHorsGrille = 100;

  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  // A plain pointer to the recorder enrolled in Liste and Gardes; it is for use between SetUp and
  // TearDown only.
  TServiceEnregistreur* Service = nullptr;
  std::vector<TypeCompactage> Compactages;
  uint32_t prof = 0;

  void SetUp() override {
    // SetUp runs for each test, but the static initialiser runs once per process. The comma
    // operator keeps the client-server units ahead of the placement units and yields true.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Service = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    // The arguments are copied out while the call is running, since the tests look at them only
    // after the placement has returned. A test that programs its own CompacterTableau replaces
    // this behaviour, and Compactages then stays empty.
    Service->Comportements["CompacterTableau"] = [this](const TAppel& a) {
      Compactages.push_back({a.Tableau("ATableauCours"), a.Valeur<TypeOptionOperationTableau>("AOption")});
    };
    prof = Ressource(G::Professeur, "Martin");
  }
  void TearDown() override {
    // The root is detached first, so that it does not keep the address of a list being emptied.
    // The references in Gardes go last.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
  }

  // A simple course of one place, as it was read: its former place is its
  // place.
  uint32_t Simple(E etat, int32_t place, TypeDomaine semaines, TypeDomaine potentiel, int32_t nombre,
                  bool mobile = false) {
    // The two domains are separate: semaines are the weeks the course occupies, potentiel those it
    // may take. An unplaced mobile course therefore starts with empty weeks and a non-empty
    // potential.
    const uint32_t c = CoursPlace(place, 1, semaines, etat);
    ModifierCours(c, [&](TypeCours& k) {
      k.DomainePotentiel = potentiel;
      k.NombreSemaines = nombre;
      k.CoursMobile = mobile;
      k.AnciennePlace = place;
    });
    return c;
  }
  TypeCours Lire(uint32_t c) {
    TypeCours k;
    cours->LireArticleExistant(c, k);
    return k;
  }
  // Each course of the base is read again and keyed by its number, so two photos differ when a
  // course is created or removed as well as when one is changed.
  std::map<uint32_t, TypeVueCours> Photo() {
    std::map<uint32_t, TypeVueCours> p;
    for (uint32_t n : cours->GetNumerosArticles()) p[n] = Vue(Lire(n));
    return p;
  }
  bool Modifie(uint32_t c) { return Lire(c).Familles.Contient(kFamilleCoursModifie); }

  // The test tables fill this by position, so the order of the fields matters: {E::Pose, 30,
  // weeks, true, true} respects the locks and lets the courses in the way be taken off. A field
  // added in the middle would silently shift the values in those tables.
  struct TypeDemande {
    E Etat = E::Pose;
    int32_t Place = 0;
    TypeDomaine Semaines;
    bool RespecterVerrouillages = true;
    bool DeposerGenants = false;
    bool PourPlacementManuel = false;
  };
  TypeResultatPose Poser(uint32_t c, const TypeDemande& d) {
    TypeResultatPose r;
    r.NumCours = r.NumCoursPose = 777;  // overwritten by every answer
    PoserCoursEtEnregistrerSansSelf(racine.get(), c, d.Etat, d.Place, d.Semaines, {}, d.RespecterVerrouillages,
                                    DomainePlein, d.DeposerGenants, d.PourPlacementManuel, r);
    return r;
  }

  // Fractionner splits the course: it becomes the parent of the fraction in
  // the weeks and of the one out of them, both children.
  void FractionnerEnFils() {
    Service->Comportements["Fractionner"] = [this](const TAppel& a) {
      const uint32_t c = a.Valeur<uint32_t>("ANumeroCours");
      const TypeDomaine f = a.Valeur<TypeDomaine>("ADomaineScission");
      // Both fractions are built from this one copy of the stored course, taken before anything is
      // written. Each therefore starts with the place and state the course had when the split was
      // asked, which is why the fraction left out of the move is still found at its old place.
      const TypeCours k = Lire(c);
      const auto fraction = [&](TypeDomaine semaines) {
        TypeCours x = k;
        x.ParenteCours = TypeParenteCours::CoursFils;
        // The product of two domains is their common weeks. With a course on weeks 1 to 4 split on
        // 1 to 2, the first fraction gets 1 to 2 and the second, cut by the complement, gets 3 to
        // 4; each ends with NombreSemaines 2.
        x.DomaineCours = k.DomaineCours * semaines;
        x.DomainePotentiel = k.DomainePotentiel * semaines;
        x.NombreSemaines = x.DomainePotentiel.NombreSemaines();
        const uint32_t n = cours->Creer(x);
        Fils(c, n);
        return n;
      };
      // The answer goes back by assigning to the call's output arguments. The fraction inside the
      // weeks is created first, and the tests count on finding it first among the children.
      a.Valeur<uint32_t>("ANumeroCoursDansFraction") = fraction(f);
      a.Valeur<uint32_t>("ANumeroCoursHorsFraction") = fraction(DomainePlein - f);
      ModifierCours(c, [](TypeCours& p) { p.ParenteCours = TypeParenteCours::CoursPere; });
    };
  }
};

// --- refusals

TEST_F(PlacementCours, RefusalsWriteNothingAndCallNoService) {
  struct Cas {
    const char* Nom;
    // The course is built by a function rather than in advance, so each case creates its data only
    // when its turn comes. Courses of the earlier cases stay in the base.
    std::function<uint32_t(PlacementCours&)> Cours;
    TypeDemande Demande;
  };
  const Cas cas[] = {
      {"a missing course", [](PlacementCours&) { return 9999u; }, {E::Pose, 20, Semaines(1, 4)}},
      {"a course protected against the user",
       [](PlacementCours& t) {
         const uint32_t c = t.Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
         const uint32_t autre = t.Copie("Autre");
         t.ModifierCours(c, [&](TypeCours& k) {
           k.Protection = TypeProtectionAcces::AccesProtege;
           k.Proprietaire = autre;
         });
         return c;
       },
       {E::Pose, 20, Semaines(1, 4)}},
      {"an imposed course without the right to change locked courses",
       [](PlacementCours& t) { return t.Simple(E::Impose, 10, Semaines(1, 4), Semaines(1, 4), 4); },
       {E::Impose, 20, Semaines(1, 4)}},
      {"an imposed course placed by hand with the locks respected",
       [](PlacementCours& t) { return t.Simple(E::Impose, 10, Semaines(1, 4), Semaines(1, 4), 4); },
       {E::Impose, 20, Semaines(1, 4), true, false, true}},
      {"an always-placed course unplaced",
       [](PlacementCours& t) { return t.Simple(E::TjsPose, 10, Semaines(1, 4), Semaines(1, 4), 4); },
       {E::APoser, kHorsGrille, Semaines(1, 4)}},
      {"weeks outside the potential weeks",
       [](PlacementCours& t) { return t.Simple(E::APoser, kHorsGrille, {}, Semaines(1, 4), 4); },
       {E::Pose, 20, Semaines(10, 12)}},
      {"a locked course in the way, even when the courses in the way may be taken off",
       [](PlacementCours& t) {
         // Both courses are tied to the same teacher over the same weeks, and that shared teacher
         // is what puts the locked one in the way at place 30.
         const uint32_t verrou = t.Simple(E::Impose, 30, Semaines(1, 4), Semaines(1, 4), 4);
         t.Lier(verrou, t.prof, Semaines(1, 4));
         const uint32_t c = t.Simple(E::APoser, kHorsGrille, {}, Semaines(1, 4), 4);
         t.Lier(c, t.prof, Semaines(1, 4));
         return c;
       },
       {E::Pose, 30, Semaines(1, 4), true, true}},
      {"an unplaced course asked to stay in its state",
       [](PlacementCours& t) { return t.Simple(E::APoser, kHorsGrille, {}, Semaines(1, 4), 4); },
       {E::APoser, kHorsGrille, Semaines(1, 4)}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const uint32_t c = k.Cours(*this);
    // The calls and the photo are taken after the case has built its course, so that only what the
    // placement itself does is measured.
    Service->Appels.clear();
    const auto avant = Photo();
    const TypeResultatPose r = Poser(c, k.Demande);
    // A refusal gives no fraction numbers and a zero third field, and hands back the number it was
    // asked for, even 9999, which does not exist.
    EXPECT_EQ(r, (TypeResultatPose{0, 0, 0, c}));
    EXPECT_EQ(Photo(), avant);
    EXPECT_EQ(Service->Appels, std::vector<std::string>{});
  }
}

// The course itself in the way stops the taking off unless its own weeks
// are fixed; a locked course in the way stops it always.
TEST_F(PlacementCours, CoursesInTheWayThatCannotBeTakenOff) {
  const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
  const uint32_t libre = Simple(E::Pose, 30, Semaines(1, 4), Semaines(1, 4), 4);
  const uint32_t verrou = Simple(E::TjsPose, 30, Semaines(5, 6), Semaines(5, 6), 2);
  struct Cas {
    const char* Nom;
    TypeNumerosEtDomaines Genants;
    TypeDomaine SelfFixe;
    bool Attendu;
  };
  // In both cases the course that could be taken off comes before the one that blocks. A method
  // that wrote while walking the list would already have moved it, and the photo would show it:
  // the refusal must be decided before the first write.
  const Cas cas[] = {
      {"the course itself, no fixed self weeks", {{libre, Semaines(1, 2), 0}, {c, Semaines(1, 2), 0}}, {}, false},
      {"a locked course", {{libre, Semaines(1, 2), 0}, {verrou, Semaines(5, 6), 0}}, Semaines(1, 4), false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const auto avant = Photo();
    TPlacementCours placement(false, racine.get(), DomainePlein);
    // The number is passed as a variable of its own so that it can be checked afterwards: a
    // refused taking off must leave it on the same course.
    uint32_t numero = c;
    EXPECT_EQ(placement.DeposerGenants(numero, k.Genants, false, k.SelfFixe), k.Attendu);
    EXPECT_EQ(numero, c);
    EXPECT_EQ(Photo(), avant);
    EXPECT_TRUE(placement.CoursDeposes().empty());
  }
}

// Locked courses may be changed by a manual placement that does not respect
// the locks; an always-placed course may move without it.
TEST_F(PlacementCours, LockedCoursesThatMayMove) {
  struct Cas {
    const char* Nom;
    E Etat;
    TypeDemande Demande;
  };
  // The first case differs from the refused manual placement above only in RespecterVerrouillages,
  // false here. The second keeps the default flags, which shows that TjsPose forbids unplacing,
  // not moving.
  const Cas cas[] = {
      {"imposed, manual placement without the locks", E::Impose, {E::Impose, 20, Semaines(1, 4), false, false, true}},
      {"always placed, moved", E::TjsPose, {E::TjsPose, 20, Semaines(1, 4)}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const uint32_t c = Simple(k.Etat, 10, Semaines(1, 4), Semaines(1, 4), 4);
    const TypeResultatPose r = Poser(c, k.Demande);
    EXPECT_EQ(r, (TypeResultatPose{0, 0, c, c}));
    EXPECT_EQ(Lire(c).Place, 20);
    EXPECT_EQ(Lire(c).Etat, k.Demande.Etat);
  }
}

// --- main paths

TEST_F(PlacementCours, ChangedCourseMarkedInItsFamilies) {
  struct Cas {
    const char* Nom;
    int32_t Place;
    TypeDomaine Semaines;
    bool Attendu;
  };
  // The potential is weeks 1 to 6 and the course takes four of them, so weeks 3 to 6 fit whole and
  // are not cut.
  const Cas cas[] = {
      {"moved", 20, Semaines(1, 4), true},
      {"other weeks at the same place", 10, Semaines(3, 6), true},
      {"same place and weeks", 10, Semaines(1, 4), false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 6), 4);
    // The mark is set beforehand so that the unchanged case proves it is removed and not merely
    // left unset. Family 2 must survive, and the failure reason must be reset even when nothing
    // moves.
    ModifierCours(c, [](TypeCours& x) {
      x.Familles.Inclure(kFamilleCoursModifie);
      x.Familles.Inclure(2);
      x.RaisonEchec = TypeRaisonEchec::AucuneSolution;
    });
    Poser(c, {E::Pose, k.Place, k.Semaines});
    const TypeCours x = Lire(c);
    EXPECT_EQ(x.Familles.Contient(kFamilleCoursModifie), k.Attendu);
    EXPECT_TRUE(x.Familles.Contient(2));
    EXPECT_EQ(x.Place, k.Place);
    EXPECT_EQ(x.DomaineCours, k.Semaines);
    EXPECT_EQ(x.RaisonEchec, TypeRaisonEchec::Indetermine);
  }
}

// Too many weeks are cut to the first NombreSemaines before anything else:
// the split is asked on the cut weeks.
TEST_F(PlacementCours, ChosenWeeksCutToTheCoursesNumberOfWeeks) {
  std::vector<std::tuple<uint32_t, uint64_t, int32_t>> fractionnements;
  // The split is noted but its output numbers are left alone, which counts as no fraction: the
  // course stays whole and takes the cut weeks itself.
  Service->Comportements["Fractionner"] = [&](const TAppel& a) {
    fractionnements.emplace_back(a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<TypeDomaine>("ADomaineScission").Masque(),
                                 a.Valeur<int32_t>("ANbSemainesScission"));
  };
  const uint32_t c = Simple(E::APoser, kHorsGrille, {}, Semaines(1, 10), 3);
  // Five weeks are asked for a course of three, so 2, 4 and 5 are kept and 7 and 8 dropped. These
  // are still fewer than the ten potential weeks, hence the split.
  const TypeResultatPose r = Poser(c, {E::Pose, 40, Domaine({2, 4, 5, 7, 8})});
  EXPECT_EQ(r, (TypeResultatPose{0, 0, c, c}));
  EXPECT_EQ(Lire(c).DomaineCours, Domaine({2, 4, 5}));
  EXPECT_EQ(Lire(c).Etat, E::Pose);
  EXPECT_EQ(fractionnements, (std::vector<std::tuple<uint32_t, uint64_t, int32_t>>{
                                 {c, Domaine({2, 4, 5}).Masque(), 3}}));
  // The course carrying the placement is compacted once, the batch closed.
  EXPECT_EQ(Compactages, (std::vector<TypeCompactage>{{{c}, OOT_ContinuerSiErreurRetourSucces}}));
}

TEST_F(PlacementCours, UnplacingEmptiesTheWeeksOfAMobileCourseOnly) {
  struct Cas {
    bool Mobile;
    TypeDomaine Attendu;
  };
  // Both courses start on weeks 1 to 4 and are unplaced with weeks 2 to 3. The mobile one ends
  // with none, the other takes the two requested weeks.
  const Cas cas[] = {{true, {}}, {false, Semaines(2, 3)}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Mobile);
    const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4, k.Mobile);
    Poser(c, {E::APoser, kHorsGrille, Semaines(2, 3)});
    EXPECT_EQ(Lire(c).Etat, E::APoser);
    EXPECT_EQ(Lire(c).Place, kHorsGrille);
    EXPECT_EQ(Lire(c).DomaineCours, k.Attendu);
  }
}

TEST_F(PlacementCours, SplitThroughTheCourseService) {
  FractionnerEnFils();
  const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
  const TypeResultatPose r = Poser(c, {E::Pose, 20, Semaines(1, 2)});
  const VN fils = requetesCours->GetCoursFils(c);
  ASSERT_EQ(fils.size(), 2u);
  // In order: the fraction in the weeks, the fraction out of them, the course asked for, and the
  // course that now carries the placement. Without a split the first two are zero and the last two
  // are the same number.
  EXPECT_EQ(r, (TypeResultatPose{fils[0], fils[1], c, fils[0]}));
  const TypeCours dans = Lire(fils[0]), hors = Lire(fils[1]);
  EXPECT_EQ(dans.Place, 20);
  EXPECT_EQ(dans.DomaineCours, Semaines(1, 2));
  EXPECT_EQ(dans.Etat, E::Pose);
  EXPECT_EQ(hors.Place, 10);
  EXPECT_EQ(hors.DomaineCours, Semaines(3, 4));
  EXPECT_EQ(Service->Appels, (std::vector<std::string>{"Fractionner", "CompacterTableau"}));
  // Only the fraction that was placed is compacted, neither its sibling nor their parent.
  EXPECT_EQ(Compactages, (std::vector<TypeCompactage>{{{fils[0]}, OOT_ContinuerSiErreurRetourSucces}}));
}

// A failing or empty split leaves the course whole and placed.
TEST_F(PlacementCours, FailedSplitLeavesTheCourseWhole) {
  const std::vector<std::pair<const char*, essai_traitements::TypeComportement>> cas = {
      {"raises", [](const TAppel&) { throw Exception("indisponible"); }},
      {"answers no fraction", [](const TAppel&) {}},
  };
  for (const auto& [nom, comportement] : cas) {
    SCOPED_TRACE(nom);
    Service->Comportements["Fractionner"] = comportement;
    // A new course is made for each case. The one from the previous pass still stands at place 20,
    // but neither has a resource, so they do not get in each other's way.
    const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
    const TypeResultatPose r = Poser(c, {E::Pose, 20, Semaines(1, 2)});
    EXPECT_EQ(r, (TypeResultatPose{0, 0, c, c}));
    EXPECT_EQ(Lire(c).Place, 20);
    EXPECT_EQ(Lire(c).DomaineCours, Semaines(1, 2));
  }
}

// The compaction answers the course that carries the placement, made
// current; a failing compaction changes nothing of the answer.
TEST_F(PlacementCours, CompactionAnswersTheCourseKept) {
  const uint32_t autre = Simple(E::Pose, 50, Semaines(1, 4), Semaines(1, 4), 4);
  const uint32_t c = Simple(E::APoser, kHorsGrille, {}, Semaines(1, 4), 4);
  Service->Comportements["CompacterTableau"] = [&](const TAppel& a) {
    // The first number of the destination array names the course kept. It replaces only the last
    // field of the answer; the third still names the course that was asked for.
    a.Valeur<TCardinalDynArray>("ATableauCoursDest") = {autre};
  };
  EXPECT_EQ(Poser(c, {E::Pose, 40, Semaines(1, 4)}), (TypeResultatPose{0, 0, c, autre}));
  EXPECT_EQ(cours->Courant()->NumeroCourant(), autre);

  Service->Comportements["CompacterTableau"] = [](const TAppel&) { throw Exception("refus"); };
  // The course is already at 40 from the first call and moves to 60. The exception does not reach
  // the caller, and the answer falls back on the course itself.
  EXPECT_EQ(Poser(c, {E::Pose, 60, Semaines(1, 4)}), (TypeResultatPose{0, 0, c, c}));
  EXPECT_EQ(Lire(c).Place, 60);
}

// A course in the way is taken off (its parent recomputed) and its parent
// compacted when the outermost batch closes; under an open batch nothing is
// compacted.
TEST_F(PlacementCours, CoursesInTheWayTakenOffAndCompacted) {
  // The first pass leaves its placed course at 30 with the same teacher, so the second pass meets
  // it there besides the new child. The pass that checks exact compaction lists should stay first;
  // under the batch nothing is compacted, whichever courses were taken off.
  for (const bool sousBatch : {false, true}) {
    SCOPED_TRACE(sousBatch);
    Compactages.clear();
    const uint32_t pere = CoursPlace(30, 1, Semaines(1, 4), E::Pose, TypeParenteCours::CoursPere);
    const uint32_t genant = Simple(E::Pose, 30, Semaines(1, 4), Semaines(1, 4), 4);
    ModifierCours(genant, [](TypeCours& k) { k.ParenteCours = TypeParenteCours::CoursFils; });
    Fils(pere, genant);
    Lier(genant, prof, Semaines(1, 4));
    const uint32_t c = Simple(E::APoser, kHorsGrille, {}, Semaines(1, 4), 4);
    Lier(c, prof, Semaines(1, 4));
    TypeResultatPose r;
    {
      // The optional opens the batch on the second pass only, and the enclosing block closes it
      // before the assertions, which also check that no batch mode is left behind.
      std::optional<TGardeBatchCours> batch;
      if (sousBatch) batch.emplace();
      r = Poser(c, {E::Pose, 30, Semaines(1, 4), true, true});
    }
    EXPECT_EQ(r, (TypeResultatPose{0, 0, c, c}));
    EXPECT_EQ(Lire(c).Etat, E::Pose);
    EXPECT_EQ(Lire(c).Place, 30);
    EXPECT_EQ(Lire(genant).Etat, E::APoser);
    EXPECT_EQ(Lire(genant).Place, kHorsGrille);
    EXPECT_EQ(Lire(pere).Etat, E::APoser);
    if (sousBatch)
      EXPECT_EQ(Compactages, std::vector<TypeCompactage>{});
    else
      EXPECT_EQ(Compactages, (std::vector<TypeCompactage>{{{pere}, OOT_ContinuerSiErreurRetourSucces},
                                                          {{c}, OOT_ContinuerSiErreurRetourSucces}}));
    EXPECT_FALSE(EstEnModeBatchCours());
  }
}

// A parent is placed through its children: the one placed over the treated
// weeks is taken off (a fixed one keeps its weeks), the mobile unplaced ones
// share the chosen weeks in order, a fixed one takes its own among them;
// the parent's state is the dominant one.
TEST_F(PlacementCours, ParentPlacedThroughItsChildren) {
  const uint32_t pere = CoursPlace(kHorsGrille, 1, {}, E::APoser, TypeParenteCours::CoursPere);
  ModifierCours(pere, [](TypeCours& k) {
    k.DomainePotentiel = Semaines(1, 10);
    k.CoursMobile = true;
  });
  const auto fils = [&](E etat, int32_t place, TypeDomaine semaines, TypeDomaine potentiel, int32_t nombre,
                        bool mobile) {
    const uint32_t f = Simple(etat, place, semaines, potentiel, nombre, mobile);
    ModifierCours(f, [](TypeCours& k) { k.ParenteCours = TypeParenteCours::CoursFils; });
    Fils(pere, f);
    return f;
  };
  // The chosen weeks are 1 to 6. This child is taken off but cannot be placed again, its potential
  // being 8 to 9. The first mobile child takes 1 and 2, the next takes 3 to 5, and the fixed one
  // on 6 and 7 keeps only 6, the week it shares with the choice.
  const uint32_t place = fils(E::Pose, 5, Semaines(8, 9), Semaines(8, 9), 2, false);
  const uint32_t m1 = fils(E::APoser, kHorsGrille, {}, Semaines(1, 7), 2, true);
  const uint32_t m2 = fils(E::APoser, kHorsGrille, {}, Semaines(1, 7), 3, true);
  const uint32_t fixe = fils(E::APoser, kHorsGrille, Semaines(6, 7), Semaines(6, 7), 2, false);

  TypeResultatPose r;
  PoserCoursEtEnregistrerSansSelf(racine.get(), pere, E::Pose, 40, Semaines(1, 6), {}, true, DomainePlein, false,
                                  false, r);
  // A parent placed with success also has zero in the third field, so that zero alone does not
  // tell a refusal. The stored courses have to be read as well.
  EXPECT_EQ(r, (TypeResultatPose{0, 0, 0, pere}));
  struct Attendu {
    uint32_t Fils;
    E Etat;
    int32_t Place;
    TypeDomaine Semaines;
  };
  const Attendu attendus[] = {
      {place, E::APoser, kHorsGrille, Semaines(8, 9)},
      {m1, E::Pose, 40, Semaines(1, 2)},
      {m2, E::Pose, 40, Semaines(3, 5)},
      {fixe, E::Pose, 40, Domaine({6})},
  };
  for (const Attendu& a : attendus) {
    SCOPED_TRACE(a.Fils);
    EXPECT_EQ(Lire(a.Fils).Etat, a.Etat);
    EXPECT_EQ(Lire(a.Fils).Place, a.Place);
    EXPECT_EQ(Lire(a.Fils).DomaineCours, a.Semaines);
  }
  // APoser outranks Pose.
  EXPECT_EQ(Lire(pere).Etat, E::APoser);
  EXPECT_EQ(Compactages, (std::vector<TypeCompactage>{{{pere}, OOT_ContinuerSiErreurRetourSucces}}));
}

TEST_F(PlacementCours, ParentStateIsTheDominantStateOfItsChildren) {
  struct Cas {
    std::vector<E> Etats;
    E Attendu;
  };
  // The cases rank EnEchec above APoser and Pose, Pose above Impose, and TjsPose above Impose and
  // NonPlacable. A parent without children becomes NonPlacable.
  const Cas cas[] = {
      {{}, E::NonPlacable},
      {{E::Pose, E::Impose}, E::Pose},
      {{E::TjsPose, E::Impose, E::NonPlacable}, E::TjsPose},
      {{E::Pose, E::EnEchec, E::APoser}, E::EnEchec},
  };
  for (const Cas& k : cas) {
    // The parent starts as Impose, which no case expects, so a recalculation that wrote nothing
    // would fail each of them.
    const uint32_t pere = CoursPlace(kHorsGrille, 1, {}, E::Impose, TypeParenteCours::CoursPere);
    for (E e : k.Etats) {
      const uint32_t f = CoursPlace(10, 1, Semaines(1, 2), e, TypeParenteCours::CoursFils);
      Fils(pere, f);
    }
    TPlacementCours placement(false, racine.get(), DomainePlein);
    placement.RecalculerEtatPere(pere);
    EXPECT_EQ(Lire(pere).Etat, k.Attendu);
  }
}

// No child's potential weeks meet the chosen weeks: the placed children
// keep their places and nothing is written.
TEST_F(PlacementCours, ParentWhoseChildrenCannotTakeTheWeeksKeepsThem) {
  const uint32_t pere = CoursPlace(5, 1, Semaines(1, 2), E::Pose, TypeParenteCours::CoursPere);
  const uint32_t f = CoursPlace(5, 1, Semaines(1, 2), E::Pose, TypeParenteCours::CoursFils);
  Fils(pere, f);
  // The photo covers the parent and its placed child. Taking the child off before knowing whether
  // any child can take weeks 20 to 22 would show up here.
  const auto avant = Photo();
  TypeResultatPose r;
  PoserCoursEtEnregistrerSansSelf(racine.get(), pere, E::Pose, 40, Semaines(20, 22), {}, true, DomainePlein, false,
                                  false, r);
  EXPECT_EQ(r.NumCoursPose, pere);
  EXPECT_EQ(Photo(), avant);
  EXPECT_EQ(Service->Appels, std::vector<std::string>{});
}

// --- trace

struct TracePlacement : PlacementCours {
  std::string Fichier;
  void SetUp() override {
    PlacementCours::SetUp();
    // A trace of this name may already be registered in the process; it is deleted before a new
    // one is created. Deleting null does nothing.
    delete TTraceSimple::Chercher(kNomTracePlacement);
    // The process number in the file name keeps test runs side by side from sharing one file.
    Fichier = (std::filesystem::temp_directory_path() / ("kc-trace-placement-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(Fichier);
    TTraceSimple::Creer(std::string(kNomTracePlacement), Fichier, false, 1, false)->Activer(1);
  }
  void TearDown() override {
    // The option belongs to the process, not to the fixture, so it has to be switched off again or
    // the tests that follow would run with tracing on. The trace is deleted before its file is
    // removed.
    OptionsLibrairies().placement.TracerPlacement = false;
    delete TTraceSimple::Chercher(kNomTracePlacement);
    std::filesystem::remove(Fichier);
    PlacementCours::TearDown();
  }
  std::string Texte() {
    std::ifstream f(Fichier);
    // A file that cannot be opened reads as an empty string, so an absent file and an empty one
    // look the same. The inner parentheses keep the line from being parsed as a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
};

TEST_F(TracePlacement, TheTwoLinesWithTheSwitchOn) {
  FractionnerEnFils();
  const uint32_t c = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
  const uint32_t d = Simple(E::Pose, 10, Semaines(1, 4), Semaines(1, 4), 4);
  Poser(c, {E::Pose, 20, Semaines(1, 2)});  // switch off
  EXPECT_EQ(Texte(), "");

  OptionsLibrairies().placement.TracerPlacement = true;
  const TypeResultatPose r = Poser(d, {E::Pose, 20, Semaines(1, 2)});
  // The split must have happened here: the two trace lines can only be told apart when the number
  // after the placement differs from the one asked for.
  ASSERT_NE(r.NumCoursPose, d);
  EXPECT_EQ(Texte(), "Pose cours " + std::to_string(d) + " place 20 dom [1..2]\r\n    -> après placement " +
                         std::to_string(r.NumCoursPose) + "\r\n");
}

}  // namespace essai_placement_cours
