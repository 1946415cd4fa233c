// The diagnosis of a place (possible places, obstructing items and their
// release, elements raised by a cousinage, merging by resource and symptom)
// and the per-course record of diagnoses over all places (the aggregate each
// cause feeds, rooms left out of one cumulation, resources absent from the
// base, parent courses, current records, filtered weeks).
#include <gtest/gtest.h>

#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "placement/Cousinages.h"
#include "placement/Diagnostics.h"
#include "placement/DiagnosticsCours.h"
#include "tests/placement/RacineEssai.h"
#include "tests/model/DomainesEssai.h"

using namespace kc;

// Named, as the test units are compiled in batches where helpers of other
// units share the global namespace.
namespace essai_diagnostics {

using essai_domaines::Semaines;
using essai_domaines::Intervalle;

// The generic diagnosis with the two operations its refinements give.
class TDiagnosticEssai : public TDiagnosticPlace {
 public:
  using TDiagnosticPlace::TDiagnosticPlace;
  // The number of symptoms, so that a test sees what it was given.
  TypeCategorieSymptome CategoriserSymptomes(const TypeSymptomes& ASymptomes) const override {
    return static_cast<TypeCategorieSymptome>(ASymptomes.Nombre());
  }
  TypeCategorieSymptome CategorieNonForcable() const override { return 0; }
};

// Covers any cousin resource but null, which is enough here, as these tests do not look at how
// cumuls treat foreign resources.
class TRessourceEvalueeEssai : public TRessourceEvaluee {
 public:
  TypeCategorieCousinage GetCategorie() const override { return TypeCategorieCousinage::cParSuperposition; }
  bool CouvertePar(const TRessourceCousine* ACousine) const override { return ACousine != nullptr; }
};

// Makes an element that belongs to the course itself, without an evaluated resource.
TypeElementDiagnostic ElementCours(TypeSymptome s, TypeDomaine d) {
  TypeElementDiagnostic e;
  e.InitPourCours(s, d);
  return e;
}

// Walks the list from its head. As items are put at the head, the numbers come out latest first,
// and the expected lists below are written in that order.
std::vector<uint32_t> NumerosGenants(const TypeElementDiagnostic& e) {
  std::vector<uint32_t> r;
  for (const TInfoGenant* i = e.InfoGenants; i; i = i->InfoSuivante) r.push_back(i->NumeroCousin);
  return r;
}

// --- The diagnosis of a place.

// One element of each symptom: only no problem and the two wishes leave the
// place possible.
TEST(DiagnosticPlace, PlacePossibleSelonLeSymptome) {
  // Indexed by the numeric value of the symptom: 0, 9 and 10 are the three that leave the place
  // possible. A symptom inserted in the enumeration shifts the entries after it, so this table
  // must follow.
  const bool possible[kNombreSymptomes] = {true,  false, false, false, false, false, false, false, false,
                                           true,  true,  false, false, false, false, false, false, false,
                                           false, false, false, false, false, false, false, false};
  for (int s = 0; s < kNombreSymptomes; ++s) {
    // A new diagnosis for each symptom, since a single blocking element makes the place impossible
    // for whatever is added after it.
    TDiagnosticEssai diag(DomainePlein);
    diag.Ajouter(ElementCours(static_cast<TypeSymptome>(s), Semaines({4})));
    EXPECT_EQ(diag.PlacePossible(), possible[s]) << "symptome " << s;
  }
}

TEST(DiagnosticPlace, VoeuxSeulsLaissentLaPlacePossible) {
  TDiagnosticEssai diag(DomainePlein);
  // Without any element the place is possible.
  EXPECT_TRUE(diag.PlacePossible());
  diag.Ajouter(ElementCours(TypeSymptome::_DVoeuCours, Semaines({1})));
  diag.Ajouter(ElementCours(TypeSymptome::_DVoeuRessource, Semaines({2})));
  diag.Ajouter(ElementCours(TypeSymptome::_DAucune, Semaines({3})));
  EXPECT_TRUE(diag.PlacePossible());
  // This element falls on week 3, which already has a harmless one: one blocking symptom decides
  // for the place, whatever else is recorded.
  diag.Ajouter(ElementCours(TypeSymptome::_DPauses, Semaines({3})));
  EXPECT_FALSE(diag.PlacePossible());
}

// Obstructing items go to the head of the element's list; the element
// appended keeps none of those of the model it was copied from.
TEST(DiagnosticPlace, AjouterGenant) {
  TDiagnosticEssai diag(DomainePlein);
  // Ajouter returns the index of the new element, which AjouterGenant then takes to find its
  // target.
  const int32_t e0 = diag.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({1, 2})));
  const int32_t e1 = diag.Ajouter(ElementCours(TypeSymptome::_DIndispoCours, Semaines({5})));
  EXPECT_EQ(e0, 0);
  EXPECT_EQ(e1, 1);
  diag.AjouterGenant(e0, 11, Semaines({1}), 1);
  diag.AjouterGenant(e0, 12, Semaines({2}), 3);
  EXPECT_EQ(diag.Element(e0).NombreGenants, 2);
  EXPECT_EQ(NumerosGenants(diag.Element(e0)), (std::vector<uint32_t>{12, 11}));
  EXPECT_EQ(diag.Element(e0).InfoGenants->Contribution, 3);
  EXPECT_EQ(diag.Element(e0).InfoGenants->Domaine, Semaines({2}));
  // The items given to e0 must not show up in its neighbour.
  EXPECT_EQ(diag.Element(e1).NombreGenants, 0);

  // The copy carries the count of 2 and the pointer to the list of e0. Ajouter has to reset both,
  // or two elements would share the same items and an item added to one would leave the other with
  // a wrong count.
  TypeElementDiagnostic copie = diag.Element(e0);
  const int32_t e2 = diag.Ajouter(copie);
  EXPECT_EQ(diag.Element(e2).NombreGenants, 0);
  EXPECT_EQ(diag.Element(e2).InfoGenants, nullptr);
}

// An element -1 or past the last, and empty weeks, add nothing; nor does a
// diagnosis that has no arena yet.
TEST(DiagnosticPlace, AjouterGenantIgnore) {
  struct Cas {
    const char* Nom;
    int32_t Element;
    TypeDomaine Domaine;
  };
  // The diagnosis holds one element, so index 1 is the first one past the end.
  const Cas cas[] = {{"element -1", -1, Semaines({1})},
                     {"element au-dela", 1, Semaines({1})},
                     {"domaine vide", 0, DomaineVide}};
  for (const Cas& c : cas) {
    TDiagnosticEssai diag(DomainePlein);
    diag.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({1})));
    diag.AjouterGenant(c.Element, 7, c.Domaine, 1);
    EXPECT_EQ(diag.Element(0).NombreGenants, 0) << c.Nom;
    EXPECT_EQ(diag.Element(0).InfoGenants, nullptr) << c.Nom;
    // The count of allocated items shows that nothing was taken from the arena and then left
    // unattached.
    EXPECT_EQ(diag.NbGenantsAlloues(), 0) << c.Nom;
  }
  // Built without weeks, hence without an arena: elements can be added, but their obstructing
  // items are dropped without an error.
  TDiagnosticEssai sansArena;
  const int32_t e = sansArena.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({1})));
  sansArena.AjouterGenant(e, 7, Semaines({1}), 1);
  EXPECT_EQ(sansArena.Element(e).NombreGenants, 0);
  EXPECT_EQ(sansArena.Element(e).InfoGenants, nullptr);
  // Create gives it its arena.
  sansArena.Create(Semaines({1, 2}));
  // Create also starts the elements again, so the index must come from this new Ajouter and not
  // from e.
  const int32_t f = sansArena.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({1})));
  sansArena.AjouterGenant(f, 7, Semaines({1}), 1);
  EXPECT_EQ(sansArena.Element(f).NombreGenants, 1);
}

TEST(DiagnosticPlace, ClearLibereTout) {
  TDiagnosticEssai diag(Intervalle(1, 10));
  // Three elements with two items each give the 6 allocated items checked below.
  for (int i = 0; i < 3; ++i) {
    const int32_t e = diag.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({i + 1})));
    diag.AjouterGenant(e, 20 + i, Semaines({i + 1}), 1);
    diag.AjouterGenant(e, 30 + i, Semaines({i + 1}), 1);
  }
  // With no week left to diagnose the diagnosis is complete. This also makes the current weeks
  // differ from the initial ones, so that the check after Clear shows they are really restored.
  diag.SetDomaineDiag(DomaineVide);
  EXPECT_TRUE(diag.Complet());
  EXPECT_EQ(diag.NbGenantsAlloues(), 6);
  diag.Clear();
  EXPECT_EQ(diag.NbGenantsAlloues(), 0);
  EXPECT_EQ(diag.NbElements(), 0);
  EXPECT_TRUE(diag.TousElements().empty());
  EXPECT_TRUE(diag.Symptomes().Vide());
  // Clear goes back to the weeks given at construction, not to the empty set in force just before,
  // and Complet becomes false again as a result.
  EXPECT_EQ(diag.DomaineDiag(), Intervalle(1, 10));
  EXPECT_FALSE(diag.Complet());
  EXPECT_TRUE(diag.PlacePossible());
  // The diagnosis is usable again.
  const int32_t e = diag.Ajouter(ElementCours(TypeSymptome::_DJourFerie, Semaines({8})));
  EXPECT_EQ(e, 0);
  diag.AjouterGenant(e, 5, Semaines({8}), 1);
  EXPECT_EQ(NumerosGenants(diag.Element(e)), std::vector<uint32_t>{5});
}

// Create on an existing diagnosis starts it again on new weeks and stops
// recording cousin resources.
TEST(DiagnosticPlace, CreateReinitialise) {
  TDiagnosticEssai diag(Intervalle(1, 4));
  diag.SetAvecRessourcesCousines(true);
  const int32_t e = diag.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({1})));
  diag.AjouterGenant(e, 9, Semaines({1}), 1);
  // Unlike Clear, which returns to the first weeks, Create replaces them: both the initial and the
  // current weeks become 20 to 30.
  diag.Create(Intervalle(20, 30));
  EXPECT_EQ(diag.DomaineInitial(), Intervalle(20, 30));
  EXPECT_EQ(diag.DomaineDiag(), Intervalle(20, 30));
  EXPECT_EQ(diag.NbElements(), 0);
  EXPECT_EQ(diag.NbGenantsAlloues(), 0);
  EXPECT_FALSE(diag.AvecRessourcesCousines());
}

TEST(DiagnosticPlace, SymptomesParSemaineEtDomaine) {
  TDiagnosticEssai diag(DomainePlein);
  // Adds an ordinary course element covering the full domain. It takes index 0 and answers in each
  // query on a valid week below.
  diag.SetSymptomeHorsGrille();
  diag.Ajouter(ElementCours(TypeSymptome::_DOccupe, Semaines({3, 4})));
  diag.Ajouter(ElementCours(TypeSymptome::_DJourFerie, Semaines({10})));
  EXPECT_EQ(diag.Element(0).Symptome, TypeSymptome::_DHorsGrille);
  EXPECT_EQ(diag.Element(0).Domaine, DomainePlein);
  EXPECT_TRUE(diag.Element(0).EstSymptomeCours());
  EXPECT_EQ(diag.TousSymptomes(4), (TypeSymptomes{TypeSymptome::_DHorsGrille, TypeSymptome::_DOccupe}));
  // Week 53 lies past the domain, so even the element on all weeks gives nothing there.
  EXPECT_EQ(diag.TousSymptomes(53), TypeSymptomes{});
  // A set of weeks gives the symptoms found on at least one of them: week 11 has no holiday, but
  // week 10 does.
  EXPECT_EQ(diag.TousSymptomes(Semaines({10, 11})),
            (TypeSymptomes{TypeSymptome::_DHorsGrille, TypeSymptome::_DJourFerie}));
  // Week 3 has the out-of-grid and occupied symptoms. The category is 2 because the test class
  // returns the number of symptoms it is handed.
  EXPECT_EQ(diag.CategoriserSymptomesSemaine(3), 2);
  // The union of the weeks of the symptoms asked for: 3 and 4 from one, 10 from the other. The
  // out-of-grid element is not asked for and so does not widen the result to all weeks.
  EXPECT_EQ(diag.DomaineDesSymptomes(TypeSymptomes{TypeSymptome::_DOccupe, TypeSymptome::_DJourFerie}),
            Semaines({3, 4, 10}));
  EXPECT_EQ(diag.DomaineDesSymptomes(TypeSymptomes{TypeSymptome::_DPauses}), DomaineVide);
  // The out-of-grid element was added first and is printed last, so the text does not follow the
  // order of the elements.
  EXPECT_EQ(diag.Dump("P0 "), "P0 [_DOccupe,_DJourFerie,_DHorsGrille]");
}

// An element of the evaluated resource (or of the course), the cousin
// resource only when asked for, one obstructing item: the cousin course, or
// 0 for the evaluated course itself.
TEST(DiagnosticPlace, AjouterCousinageSurDomaine) {
  TRessourceEvalueeEssai evaluee;
  TRessourceCousine cousine;
  struct Cas {
    const char* Nom;
    bool AvecRessource;
    uint32_t NumeroCousin;
    bool AvecCousines;
    uint32_t GenantAttendu;
  };
  // The flag for cousin resources changes from row to row while the cousin resource is set in all
  // of them, so what is recorded depends on the flag and not on the cousinage.
  const Cas cas[] = {{"cours cousin, sans cousines", true, 42, false, 42},
                     {"cours cousin, avec cousines", true, 42, true, 42},
                     {"le cours evalue lui-meme", true, 0, true, 0},
                     {"sans ressource evaluee", false, 17, false, 17}};
  for (const Cas& c : cas) {
    TCousinage cousinage;
    cousinage.RessourceEvaluee = c.AvecRessource ? &evaluee : nullptr;
    cousinage.RessourceCousine = &cousine;
    cousinage.FNumeroCousin = c.NumeroCousin;
    TDiagnosticEssai diag(DomainePlein);
    diag.SetAvecRessourcesCousines(c.AvecCousines);
    // A wish is put in first so that the expected index is 1, not 0. It leaves the place possible,
    // so the final PlacePossible check depends on the element raised by the cousinage.
    diag.Ajouter(ElementCours(TypeSymptome::_DVoeuCours, Semaines({1})));
    const int32_t e = diag.AjouterCousinageSurDomaine(TypeSymptome::_DOccupe, cousinage, Semaines({6, 7}));
    EXPECT_EQ(e, 1) << c.Nom;
    const TypeElementDiagnostic& elt = diag.Element(e);
    EXPECT_EQ(elt.Ressource, c.AvecRessource ? &evaluee : nullptr) << c.Nom;
    // Without an evaluated resource in the cousinage, the element counts as one of the course.
    EXPECT_EQ(elt.EstSymptomeCours(), !c.AvecRessource) << c.Nom;
    EXPECT_EQ(elt.Symptome, TypeSymptome::_DOccupe) << c.Nom;
    EXPECT_EQ(elt.Domaine, Semaines({6, 7})) << c.Nom;
    EXPECT_EQ(elt.RessourcesCousines.Count(), c.AvecCousines ? 1 : 0) << c.Nom;
    EXPECT_EQ(elt.RessourcesCousines.Contains(&cousine), c.AvecCousines) << c.Nom;
    // Stops here on failure, as the next lines follow the InfoGenants pointer.
    ASSERT_EQ(elt.NombreGenants, 1) << c.Nom;
    // For a cousinage with number 0 an item is still recorded, with number 0: code that looks up a
    // course from it must expect that value.
    EXPECT_EQ(elt.InfoGenants->NumeroCousin, c.GenantAttendu) << c.Nom;
    EXPECT_EQ(elt.InfoGenants->Domaine, Semaines({6, 7})) << c.Nom;
    EXPECT_EQ(elt.InfoGenants->Contribution, 1) << c.Nom;
    EXPECT_FALSE(diag.PlacePossible()) << c.Nom;
  }
}

TEST(DiagnosticPlace, AjouterCousinageMemeJour) {
  TRessourceEvalueeEssai evaluee;
  TCousinage cousinage;
  cousinage.RessourceEvaluee = &evaluee;
  cousinage.FNumeroCousin = 8;
  // The two sets of weeks differ on purpose: reading the one for all days would give weeks 1 to 20
  // instead of 2 and 9, both for the element and for its obstructing item.
  cousinage.DomaineCousinageTousJours = Intervalle(1, 20);
  cousinage.DomaineCousinageMemeJour = Semaines({2, 9});
  TDiagnosticEssai diag(DomainePlein);
  const int32_t e = diag.AjouterCousinageMemeJour(TypeSymptome::_DOccupeProtege, cousinage);
  EXPECT_EQ(diag.Element(e).Domaine, Semaines({2, 9}));
  EXPECT_EQ(diag.Element(e).InfoGenants->Domaine, Semaines({2, 9}));
  EXPECT_EQ(diag.Element(e).InfoGenants->NumeroCousin, 8u);
}

// Elements merge by (resource, symptom); each pair comes back as a resource
// element.
TEST(DomaineParSymptomeEtRessource, FusionneLesElements) {
  // Two resources with nothing to tell them apart but their address, which is what the key holds.
  TRessourceEvalueeEssai r1, r2;
  TDomaineParSymptomeEtRessource cumul;
  const auto element = [](TRessourceEvaluee* r, TypeSymptome s, TypeDomaine d) {
    TypeElementDiagnostic e;
    e.InitPourRessource(s, r, d);
    return e;
  };
  // Four elements make three pairs: the first and third share resource and symptom and join into
  // weeks 1 and 3, while the same symptom on r2, or another symptom on r1, stays separate.
  cumul.AddEltDiag(element(&r1, TypeSymptome::_DIndispoRessource, Semaines({1})));
  cumul.AddEltDiag(element(&r2, TypeSymptome::_DIndispoRessource, Semaines({2})));
  cumul.AddEltDiag(element(&r1, TypeSymptome::_DIndispoRessource, Semaines({3})));
  cumul.AddEltDiag(element(&r1, TypeSymptome::_DVoeuRessource, Semaines({4})));
  ASSERT_EQ(cumul.Count(), 3);
  TypeDomaine d;
  EXPECT_TRUE(cumul.TryGetValue({&r1, TypeSymptome::_DIndispoRessource}, d));
  EXPECT_EQ(d, Semaines({1, 3}));
  EXPECT_FALSE(cumul.TryGetValue({&r2, TypeSymptome::_DVoeuRessource}, d));
  // A failed search empties the output: d still held weeks 1 and 3 from the search before. Callers
  // must not count on keeping their earlier value.
  EXPECT_EQ(d, DomaineVide);
  std::vector<TypeElementDiagnostic> elements;
  for (const auto& couple : cumul) elements.push_back(TDomaineParSymptomeEtRessource::CoupleToEltDiag(couple));
  // Pairs come back in the order in which each was first added: r1 unavailable, r2 unavailable,
  // then the wish of r1. The later merge into the first pair does not move it.
  EXPECT_EQ(elements[0].Ressource, &r1);
  EXPECT_EQ(elements[0].Domaine, Semaines({1, 3}));
  EXPECT_EQ(elements[1].Ressource, &r2);
  EXPECT_EQ(elements[2].Symptome, TypeSymptome::_DVoeuRessource);
  // Merging keeps the weeks only; an element rebuilt from a pair names no obstructing item.
  EXPECT_EQ(elements[2].NombreGenants, 0);
  cumul.Clear();
  EXPECT_EQ(cumul.Count(), 0);
}

// 10,000 elements with their obstructing items: all released with the
// diagnosis (the sanitizer reports any leak).
TEST(DiagnosticPlace, DixMilleElements) {
  TRessourceCousine cousine;
  TDiagnosticEssai diag(DomainePlein);
  diag.SetAvecRessourcesCousines(true);
  // The same cousinage serves for every turn with a new number, so the items must hold the number
  // itself and not refer back to the cousinage.
  TCousinage cousinage;
  cousinage.RessourceCousine = &cousine;
  for (uint32_t i = 0; i < 10000; ++i) {
    cousinage.FNumeroCousin = i + 1;
    // Weeks run from 1 to 52 and start over: i = 51 gives week 52, i = 52 gives week 1.
    const int32_t e =
        diag.AjouterCousinageSurDomaine(TypeSymptome::_DOccupe, cousinage, Semaines({static_cast<int>(i % 52) + 1}));
    diag.AjouterGenant(e, i + 2, Semaines({1}), 2);
  }
  EXPECT_EQ(diag.NbElements(), 10000);
  // Two items per turn: one made by AjouterCousinageSurDomaine, one by AjouterGenant.
  EXPECT_EQ(diag.NbGenantsAlloues(), 20000);
  EXPECT_EQ(diag.TousElements().size(), 10000u);
  // In the last turn i is 9999: the cousinage brings number 10000, then AjouterGenant puts 10001
  // ahead of it.
  EXPECT_EQ(NumerosGenants(diag.Element(9999)), (std::vector<uint32_t>{10001, 10000}));
}

// --- The per-course record.

enum class Agregat { Aucun, Tolere, Ferie, Bloquant };

// Each cause feeds one aggregate and its own weeks; no problem records
// nothing; the wishes record their own weeks only.
TEST(Diagnostic, AgregatDeChaqueCause) {
  // Indexed by the numeric value of the cause, like the table of possible places above: 0, 9 and
  // 10 feed no aggregate and 15 alone feeds the bank-holiday weeks. An added or moved cause
  // requires the matching entry here.
  const Agregat attendu[kNombreSymptomes] = {
      Agregat::Aucun,    Agregat::Bloquant, Agregat::Bloquant, Agregat::Bloquant, Agregat::Bloquant,
      Agregat::Bloquant, Agregat::Bloquant, Agregat::Tolere,   Agregat::Bloquant, Agregat::Aucun,
      Agregat::Aucun,    Agregat::Tolere,   Agregat::Tolere,   Agregat::Tolere,   Agregat::Bloquant,
      Agregat::Ferie,    Agregat::Tolere,   Agregat::Tolere,   Agregat::Bloquant, Agregat::Bloquant,
      Agregat::Bloquant, Agregat::Bloquant, Agregat::Tolere,   Agregat::Tolere,   Agregat::Tolere,
      Agregat::Tolere};
  const TypeDomaine d = Semaines({3, 40});
  for (int c = 0; c < kNombreSymptomes; ++c) {
    const auto cause = static_cast<TypeDiagnostic>(c);
    // Four places with the weeks added at place 2, so that there is a neighbour on each side to
    // check for stray writes.
    TDiagnostic diag(4);
    diag.Ajouter(2, d, cause);
    EXPECT_EQ(diag.DomaineTolere(2), attendu[c] == Agregat::Tolere ? d : DomaineVide) << "cause " << c;
    EXPECT_EQ(diag.DomaineFerie(2), attendu[c] == Agregat::Ferie ? d : DomaineVide) << "cause " << c;
    EXPECT_EQ(diag.DomaineBloquant(2), attendu[c] == Agregat::Bloquant ? d : DomaineVide) << "cause " << c;
    for (int autre = 0; autre < kNombreSymptomes; ++autre) {
      // Cause 0 is the exception: it does not even record weeks of its own, unlike the wishes,
      // which have no aggregate but keep theirs.
      const bool sienne = autre == c && c != 0;
      EXPECT_EQ(diag.DomaineCause(2, static_cast<TypeDiagnostic>(autre)), sienne ? d : DomaineVide)
          << "cause " << c << ", domaine de " << autre;
    }
    // Week 40 is one of the two recorded and week 41 is not: a cause is returned when its weeks
    // meet those asked for, and need not cover them.
    EXPECT_EQ(diag.DiagnosticsParDomaine(2, Semaines({40})), c == 0 ? TypeDiagnostics{} : TypeDiagnostics{cause})
        << "cause " << c;
    EXPECT_EQ(diag.DiagnosticsParDomaine(2, Semaines({41})), TypeDiagnostics{}) << "cause " << c;
    for (int place : {1, 3})
      EXPECT_EQ(diag.DiagnosticsParDomaine(place, DomainePlein), TypeDiagnostics{}) << "cause " << c;
  }
}

TEST(Diagnostic, CumulEtInitialiser) {
  TDiagnostic diag(3);
  diag.Ajouter(0, Semaines({1}), TypeDiagnostic::DOccupe);
  // A second blocking cause between two additions of the first: the aggregate joins all three
  // weeks, 1, 2 and 5, while the weeks by cause stay apart, 1 and 5 for the occupied one.
  diag.Ajouter(0, Semaines({2}), TypeDiagnostic::DHorsGrille);
  diag.Ajouter(0, Semaines({5}), TypeDiagnostic::DOccupe);
  EXPECT_EQ(diag.DomaineBloquant(0), Semaines({1, 2, 5}));
  EXPECT_EQ(diag.DomaineCause(0, TypeDiagnostic::DOccupe), Semaines({1, 5}));
  EXPECT_EQ(diag.DiagnosticsParDomaine(0, Semaines({2, 5})),
            (TypeDiagnostics{TypeDiagnostic::DOccupe, TypeDiagnostic::DHorsGrille}));
  // A place outside the record is neither written nor read.
  diag.Ajouter(3, Semaines({1}), TypeDiagnostic::DOccupe);
  // With three places the valid indices are 0 to 2; 3 and -1 are the nearest on either side.
  // Writing there is ignored and reading gives empty weeks.
  diag.Ajouter(-1, Semaines({1}), TypeDiagnostic::DOccupe);
  EXPECT_EQ(diag.DomaineBloquant(3), DomaineVide);
  EXPECT_EQ(diag.DomaineBloquant(-1), DomaineVide);
  diag.Initialiser();
  EXPECT_EQ(diag.DomaineBloquant(0), DomaineVide);
  EXPECT_EQ(diag.DiagnosticsParDomaine(0, DomainePlein), TypeDiagnostics{});
  // Initialiser empties the places but keeps their number, so the record can be filled again
  // without being rebuilt.
  EXPECT_EQ(diag.Nombre(), 3);
}

// Builds a small base with a teacher, a room and one course linked to both, then an empty record
// of diagnoses over ten places. The tests speak of the resources and relations by the numbers kept
// here.
class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    // Creates a resource of the given kind and returns its number, which the relations and the
    // diagnoses use as key.
    const auto ressource = [&](TypeGenreRessource genre, const char* nom) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, genre);
      r.Nom = nom;
      return Racine->XiRessource()->Creer(r);
    };
    Professeur = ressource(TypeGenreRessource::Professeur, "Martin");
    Salle = ressource(TypeGenreRessource::Salle, "B12");
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(refs, c);
    Cours = Racine->XiCours()->Creer(c);
    // The relations come after the resources and the course because they are made from their
    // numbers.
    RelationProfesseur = essai_placement::CreerRelationCours(*Racine, Cours, Professeur, DomainePlein, 0);
    RelationSalle = essai_placement::CreerRelationCours(*Racine, Cours, Salle, DomainePlein, 0);
    Diag = std::make_unique<TDiagnostics>(Racine.get(), kPlaces);
    // The argument tells whether the course is a parent one; false keeps one record per relation.
    Diag->Initialiser(false);
  }
  // Whether any of the four diagnoses holds a week at the place.
  bool RienALaPlace(int32_t place) const {
    // Answers true when the place is empty in all four. The causes are read as well as the three
    // aggregates, because a wish feeds none of the aggregates and would otherwise go unnoticed.
    for (const TDiagnostic* d : {&Diag->DiagnosticCours(), &Diag->CumulDiagnosticsRessources(),
                                 &Diag->CumulDiagnosticsRessourcesSansSalle(), &Diag->CumulTousDiagnoSurDomaineCours()})
      if (!d->DiagnosticsParDomaine(place, DomainePlein).Vide() || !d->DomaineBloquant(place).EstVide() ||
          !d->DomaineTolere(place).EstVide() || !d->DomaineFerie(place).EstVide())
        return false;
    return true;
  }

  static constexpr uint32_t kPlaces = 10;
  // Diag holds a pointer to this base. It is declared after it and so destroyed before it; keep
  // that order.
  TPossede<TBaseXiKC> Racine;
  uint32_t Professeur = 0, Salle = 0, Cours = 0, RelationProfesseur = 0, RelationSalle = 0;
  std::unique_ptr<TDiagnostics> Diag;
};

// A room feeds every cumulation but the one without rooms; another resource
// feeds that one too.
TEST_F(Diagnostics, SalleHorsCumulSansSalle) {
  const TypeDomaine d = Semaines({4, 5});
  Diag->Ajouter(3, d, TypeDiagnostic::DOccupe, TypeGenreDiagnostic::DiagnoPourRessource, Salle, RelationSalle);
  EXPECT_EQ(Diag->CumulDiagnosticsRessources().DomaineBloquant(3), d);
  EXPECT_EQ(Diag->CumulDiagnosticsRessourcesSansSalle().DomaineBloquant(3), DomaineVide);
  EXPECT_EQ(Diag->CumulTousDiagnoSurDomaineCours().DomaineBloquant(3), d);
  EXPECT_EQ(Diag->DiagnosticCours().DomaineBloquant(3), DomaineVide);
  // With false as last argument the record is looked up and not created, so a non-null result
  // shows that Ajouter made it.
  const TDiagnostic* salle = Diag->DiagnosticRessource(Salle, RelationSalle, false);
  ASSERT_NE(salle, nullptr);
  EXPECT_EQ(salle->DomaineCause(3, TypeDiagnostic::DOccupe), d);

  // This cause is a tolerated one, so its week is read from DomaineTolere, where the room's
  // blocking weeks do not mix with it.
  Diag->Ajouter(3, Semaines({9}), TypeDiagnostic::DMaxHeureJourRessource, TypeGenreDiagnostic::DiagnoPourRessource,
                Professeur, RelationProfesseur);
  EXPECT_EQ(Diag->CumulDiagnosticsRessourcesSansSalle().DomaineTolere(3), Semaines({9}));
  EXPECT_EQ(Diag->CumulDiagnosticsRessources().DomaineTolere(3), Semaines({9}));
  EXPECT_EQ(Diag->DiagnosticRessource(Professeur, RelationProfesseur, false)->DomaineTolere(3), Semaines({9}));
  // One record for each pair of resource and relation: the room's and the teacher's.
  EXPECT_EQ(Diag->TableDiagnosticsRessources().size(), 2u);
}

// A resource absent from the base, and empty weeks, add nothing anywhere.
TEST_F(Diagnostics, RessourceAbsenteOuSemainesVides) {
  struct Cas {
    const char* Nom;
    uint32_t Ressource;
    TypeDomaine Domaine;
    TypeGenreDiagnostic Genre;
  };
  const Cas cas[] = {{"ressource inexistante", Salle + 100, Semaines({1}), TypeGenreDiagnostic::DiagnoPourRessource},
                     {"ressource 0", 0, Semaines({1}), TypeGenreDiagnostic::DiagnoPourRessource},
                     {"semaines vides, ressource", Professeur, DomaineVide, TypeGenreDiagnostic::DiagnoPourRessource},
                     {"semaines vides, cours", 0, DomaineVide, TypeGenreDiagnostic::DiagnoPourCours}};
  for (const Cas& c : cas) {
    // Makes the teacher the current record beforehand. DiagnosticRessource takes 0 as the current
    // resource, and this shows that Ajouter does not: with resource 0 it adds nothing even when
    // there is a current one.
    Racine->XiRessource()->Courant()->Acceder(Professeur);
    Diag->Ajouter(2, c.Domaine, TypeDiagnostic::DOccupe, c.Genre, c.Ressource, RelationProfesseur);
    EXPECT_TRUE(RienALaPlace(2)) << c.Nom;
    // Not even an empty record may be left in the table.
    EXPECT_TRUE(Diag->TableDiagnosticsRessources().empty()) << c.Nom;
  }
}

TEST_F(Diagnostics, PourLeCours) {
  // For a diagnosis of the course the resource and relation numbers play no part and are given as
  // 0. The week goes to the course and to the overall cumulation, not to those of the resources.
  Diag->Ajouter(1, Semaines({7}), TypeDiagnostic::DJourFerie, TypeGenreDiagnostic::DiagnoPourCours, 0, 0);
  EXPECT_EQ(Diag->DiagnosticCours().DomaineFerie(1), Semaines({7}));
  EXPECT_EQ(Diag->CumulTousDiagnoSurDomaineCours().DomaineFerie(1), Semaines({7}));
  EXPECT_EQ(Diag->CumulDiagnosticsRessources().DomaineFerie(1), DomaineVide);
  EXPECT_TRUE(Diag->TableDiagnosticsRessources().empty());
  // Week 8 has nothing, yet the holiday is returned because week 7 is also asked for; the next
  // check asks for week 8 alone and gets no cause.
  EXPECT_EQ(Diag->DiagnosticsCumulSurDomainePlaceParDomaine(1, Semaines({7, 8})),
            TypeDiagnostics{TypeDiagnostic::DJourFerie});
  EXPECT_EQ(Diag->DiagnosticsCumulSurDomainePlaceParDomaine(1, Semaines({8})), TypeDiagnostics{});
}

// For a parent course every record of a resource is under relation 0.
TEST_F(Diagnostics, CoursPereForceLaRelation0) {
  Diag->Initialiser(true);
  // A real relation number is given, and the checks show that it is replaced by 0 in the stored
  // record.
  Diag->Ajouter(0, Semaines({2}), TypeDiagnostic::DOccupe, TypeGenreDiagnostic::DiagnoPourRessource, Professeur,
                RelationProfesseur);
  ASSERT_EQ(Diag->TableDiagnosticsRessources().size(), 1u);
  // Refers to an entry of the table, which the Initialiser call below empties; it must not be used
  // past that point.
  const TypeElementTableDiagno& e = Diag->TableDiagnosticsRessources().begin()->second;
  EXPECT_EQ(e.NumeroRessource, Professeur);
  EXPECT_EQ(e.NumeroRelationCours, 0u);
  // Searches replace the relation number too, so the real number and 0 lead to the same record.
  EXPECT_EQ(Diag->DiagnosticRessource(Professeur, RelationProfesseur, false), e.ODiagnostic.get());
  EXPECT_EQ(Diag->DiagnosticRessource(Professeur, 0, false), e.ODiagnostic.get());

  // Initialiser drops the records and sets the flag back.
  Diag->Initialiser(false);
  EXPECT_TRUE(Diag->TableDiagnosticsRessources().empty());
  EXPECT_TRUE(RienALaPlace(0));
  // The same call as at the start now keeps the relation number, since the parent flag was set
  // back.
  Diag->Ajouter(0, Semaines({2}), TypeDiagnostic::DOccupe, TypeGenreDiagnostic::DiagnoPourRessource, Professeur,
                RelationProfesseur);
  EXPECT_EQ(Diag->TableDiagnosticsRessources().begin()->second.NumeroRelationCours, RelationProfesseur);
}

// Numbers 0 stand for the current records of the resource and course-relation
// tables; without a current resource there is no record to create.
TEST_F(Diagnostics, ZeroDesigneLesArticlesCourants) {
  // A search without creation gives null when there is no record yet.
  EXPECT_EQ(Diag->DiagnosticRessource(Professeur, RelationProfesseur, false), nullptr);
  Racine->XiRessource()->Courant()->Acceder(Professeur);
  // The room's relation is chosen with the teacher as current resource: the two numbers are taken
  // separately from the two tables, and no check ties one to the other.
  Racine->XiRelationCours()->Courant()->Acceder(RelationSalle);
  TDiagnostic* cree = Diag->DiagnosticRessource(0, 0, true);
  ASSERT_NE(cree, nullptr);
  EXPECT_EQ(cree->Nombre(), static_cast<int32_t>(kPlaces));
  // Found again by explicit numbers, so the record was stored under the current ones and not under
  // 0.
  EXPECT_EQ(Diag->DiagnosticRessource(Professeur, RelationSalle, false), cree);
  // Asking for creation again returns the existing record instead of replacing it; pointers
  // already handed out stay good.
  EXPECT_EQ(Diag->DiagnosticRessource(0, 0, true), cree);

  Racine->XiRessource()->Courant()->AucunCourant();
  // Null even though creation is asked for, and despite a valid relation number. The check after
  // it shows that no entry was added.
  EXPECT_EQ(Diag->DiagnosticRessource(0, RelationSalle, true), nullptr);
  EXPECT_EQ(Diag->TableDiagnosticsRessources().size(), 1u);
}

TEST_F(Diagnostics, RecordsDUneRessourceParRelation) {
  // Given out of order to show that the records come back sorted by relation number: 9, 2, 5
  // becomes 2, 5, 9. With creation asked for, these numbers are used as they are.
  for (uint32_t relation : {9u, 2u, 5u}) Diag->DiagnosticRessource(Professeur, relation, true);
  // A record of another resource, which must not appear among the teacher's.
  Diag->DiagnosticRessource(Salle, 1, true);
  std::vector<uint32_t> relations;
  for (const TypeElementTableDiagno* e : Diag->DiagnosticsDeRessource(Professeur))
    relations.push_back(e->NumeroRelationCours);
  EXPECT_EQ(relations, (std::vector<uint32_t>{2, 5, 9}));
  // An unknown resource gives an empty list rather than an error.
  EXPECT_TRUE(Diag->DiagnosticsDeRessource(Salle + 100).empty());
}

TEST_F(Diagnostics, FiltreDomaine) {
  Diag->SetDomaineCours(Intervalle(5, 20));
  Diag->SetDomainePotentiel(Intervalle(8, 30));
  const TypeDomaine d = Intervalle(1, 10);
  struct Cas {
    TypeGenreDomaine Genre;
    TypeDomaine Attendu;
  };
  // Weeks 1 to 10 against a course on 5 to 20 and potential weeks 8 to 30: the part outside the
  // course is 1 to 4, the part inside is 5 to 10, and the potential part is 8 to 10.
  const Cas cas[] = {{TypeGenreDomaine::DToutDomaine, Intervalle(1, 10)},
                     {TypeGenreDomaine::DHorsDomaineCours, Intervalle(1, 4)},
                     {TypeGenreDomaine::DDomaineCours, Intervalle(5, 10)},
                     {TypeGenreDomaine::DDomainePotentiel, Intervalle(8, 10)}};
  for (const Cas& c : cas)
    EXPECT_EQ(Diag->FiltreDomaine(d, c.Genre), c.Attendu) << "genre " << static_cast<int>(c.Genre);
}

// The blocking and bank-holiday weeks of the course join those of its
// resources; outside the course's weeks only the blocking weeks there remain.
TEST_F(Diagnostics, DomainesBloquantEtFerieDuCours) {
  // The bounds fall inside the weeks added below: of the blocking ones, 1 and 12 are outside and 3
  // and 10 inside; of the holidays, 14 is outside and 2, the first week of the course, inside.
  Diag->SetDomaineCours(Intervalle(2, 11));
  Diag->Ajouter(4, Semaines({1, 3}), TypeDiagnostic::DOccupe, TypeGenreDiagnostic::DiagnoPourCours, 0, 0);
  Diag->Ajouter(4, Semaines({10, 12}), TypeDiagnostic::DSitesDureeTrajet, TypeGenreDiagnostic::DiagnoPourRessource,
                Salle, RelationSalle);
  // Breaks are a tolerated cause, so week 13 must be missing from the blocking weeks.
  Diag->Ajouter(4, Semaines({13}), TypeDiagnostic::DPauses, TypeGenreDiagnostic::DiagnoPourRessource, Professeur,
                RelationProfesseur);
  Diag->Ajouter(4, Semaines({14, 2}), TypeDiagnostic::DJourFerie, TypeGenreDiagnostic::DiagnoPourRessource,
                Professeur, RelationProfesseur);
  // Weeks 1 and 3 come from the course, 10 and 12 from the room.
  EXPECT_EQ(Diag->DomaineBloquantCours(4, TypeGenreDomaine::DToutDomaine), Semaines({1, 3, 10, 12}));
  EXPECT_EQ(Diag->DomaineBloquantCours(4, TypeGenreDomaine::DHorsDomaineCours), Semaines({1, 12}));
  EXPECT_EQ(Diag->DomaineBloquantCours(4, TypeGenreDomaine::DDomaineCours), Semaines({3, 10}));
  EXPECT_EQ(Diag->DomaineFerieCours(4, TypeGenreDomaine::DToutDomaine), Semaines({2, 14}));
  EXPECT_EQ(Diag->DomaineFerieCours(4, TypeGenreDomaine::DHorsDomaineCours), Semaines({14}));
  // Place 5 received nothing: the union is made for one place at a time.
  EXPECT_EQ(Diag->DomaineBloquantCours(5, TypeGenreDomaine::DToutDomaine), DomaineVide);
}

// 10,000 per-resource records, all released with the record (the sanitizer
// reports any leak).
TEST_F(Diagnostics, DixMilleRecords) {
  // Each relation number makes its own record under the same teacher, with one week at a single
  // place. The places go round by the remainder: relation 10 falls on place 0, relation 11 on
  // place 1.
  for (uint32_t relation = 1; relation <= 10000; ++relation)
    Diag->Ajouter(static_cast<int32_t>(relation % kPlaces), Semaines({1}), TypeDiagnostic::DOccupe,
                  TypeGenreDiagnostic::DiagnoPourRessource, Professeur, relation);
  EXPECT_EQ(Diag->TableDiagnosticsRessources().size(), 10000u);
  EXPECT_EQ(Diag->DiagnosticsDeRessource(Professeur).size(), 10000u);
  Diag->Initialiser(false);
  EXPECT_TRUE(Diag->TableDiagnosticsRessources().empty());
  // Fills the table again after the reset, this time by direct creation, so that 10,000 records
  // are still held when the fixture is destroyed.
  for (uint32_t relation = 1; relation <= 10000; ++relation) Diag->DiagnosticRessource(Salle, relation, true);
  EXPECT_EQ(Diag->TableDiagnosticsRessources().size(), 10000u);
}

}  // namespace essai_diagnostics
