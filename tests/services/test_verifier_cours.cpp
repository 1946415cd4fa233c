/*
 * Tests VerifierCours, which checks a course against the consistency rules, answers whether it is
 * coherent, gives the causes it found and stores them in the courses' CauseReparation. The fixture
 * builds a consistent simple course or a consistent family of a parent and two children; the rule
 * tests break one thing in it, run the check and compare the causes with those expected. Causes
 * are looked at in two places: the set returned by the call, which for a parent also gathers what
 * is found on its children, and the set stored on a given course. The last tests cover side
 * effects: table cursors must be given back, and the tracking of the last operation must be
 * suspended during the writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/XiClientServeur.h"
#include "model/Cours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "services/VerifierCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/DomainesEssai.h"

namespace essai_verifier_cours {

using namespace kc;
using essai_domaines::Intervalle;
using essai_domaines::Semaines;
using C = TypeCauseReparation;
using E = TypeEtatCours;
using Causes = TypeCausesReparation;

// Writes a set as the numbers of its causes in ascending order, so that a failed comparison shows
// which ones differ; causes 3 and 5 give "3 5 " and an empty set gives "". The loop stops at
// ProtectionCoursSansCours, so a cause declared after it would not appear.
std::string Texte(const Causes& causes) {
  std::string t;
  for (int c = 0; c <= static_cast<int>(C::ProtectionCoursSansCours); ++c)
    if (causes.Contient(static_cast<C>(c))) t += std::to_string(c) + " ";
  return t;
}

// The test base's grid: 20 places a day (2 an hour), 5 days, G = 100. A
// teacher for the relations and a room group of two rooms.
struct VerifierCoursEssai : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, groupeSalles = 0;
  // Number of places in the grid. Real places run from 0 to G - 1, and a course whose Place is G
  // is not placed.
  int32_t G = 0;

  void SetUp() override {
    prof = Ressource(TypeGenreRessource::Professeur, "Prof");
    groupeSalles = GroupeDeSalles("Amphis", 2);
    G = temps.GetNombrePlacesGrille();
    // The tests write numbers that rest on this grid: 19 is the last place of a day, 21 is longer
    // than a day and 150 lies beyond the grid. Another grid would change what the cases mean, so
    // the setup stops here.
    ASSERT_EQ(G, 100);
    ASSERT_EQ(temps.GetPlacesParJour(), 20);
  }

  // A consistent simple course: placed at place 0 for 2 places on weeks
  // 1..4 (its potential weeks too), with the teacher on those weeks.
  TypeCours SimpleCoherent() {
    TypeCours c;
    cours->InitialiserArticle(c);
    c.NumeroMatiere = matiere;
    c.Etat = E::Pose;
    c.Place = 0;
    c.Duree = 2;
    c.DomaineCours = c.DomainePotentiel = Intervalle(1, 4);
    // The number of sessions, here one for each of the weeks 1 to 4.
    c.NombreSemaines = 4;
    return c;
  }
  // Takes the course by value, so the caller's record is left as it was. Empty weeks create no
  // teacher relation at all, which is how a test obtains a course without a resource.
  uint32_t Creer(TypeCours c, TypeDomaine semainesProf) {
    const uint32_t n = cours->Creer(c);
    if (!semainesProf.EstVide()) Lier(n, prof, semainesProf);
    return n;
  }
  // Reads the causes kept in the course itself. They can differ from the returned set, since a
  // check of a parent also stores causes on the children.
  Causes Stockees(uint32_t numero) { return cours->Donnees(numero)->CauseReparation; }
  // Gives both results of a check: the returned causes, and through the reference whether the
  // course is coherent. Tests preset coherent to the opposite of what they expect, so that a value
  // left untouched would fail.
  Causes Verifier(uint32_t numero, bool& coherent) {
    Causes c;
    coherent = VerifierCours(racine.get(), numero, &c);
    return c;
  }

  // A consistent family, not mobile, split without superposition: the
  // parent on weeks 1..8, child 1 placed at 0 on weeks 1..4, child 2 placed
  // at 4 on weeks 5..8; the teacher on each with the same weeks.
  struct Famille {
    uint32_t pere = 0, fils1 = 0, fils2 = 0;
  };
  // The three records are handed to changer before they are inserted, so a broken rule is in the
  // base from the start. The parent relations come last because they need the numbers given by the
  // insertions.
  Famille FamilleCoherente(const std::function<void(TypeCours& pere, TypeCours& f1, TypeCours& f2)>& changer = {}) {
    TypeCours p = SimpleCoherent(), f1 = SimpleCoherent(), f2 = SimpleCoherent();
    p.ParenteCours = TypeParenteCours::CoursPere;
    // The parent holds no place of its own: only its children are placed. Its state stays that of
    // a placed course, because it must be the dominant state of the children.
    p.Place = G;
    p.DomaineCours = p.DomainePotentiel = Intervalle(1, 8);
    p.NombreSemaines = 8;
    f1.ParenteCours = f2.ParenteCours = TypeParenteCours::CoursFils;
    f2.Place = 4;
    f2.DomaineCours = f2.DomainePotentiel = Intervalle(5, 8);
    // The parent and its children must carry the same kind of split; a difference is one of the
    // cases of ReglesDeLaFamille.
    for (TypeCours* c : {&p, &f1, &f2}) c->Fractionnement = TypeGenreFractionnement::SansSuperposition;
    if (changer) changer(p, f1, f2);
    Famille f;
    // The parent's teacher covers weeks 1 to 8, the union of the children's 1 to 4 and 5 to 8. A
    // parent relation that misses a child's weeks is a fault of its own.
    f.pere = Creer(p, Intervalle(1, 8));
    f.fils1 = Creer(f1, Intervalle(1, 4));
    f.fils2 = Creer(f2, Intervalle(5, 8));
    Fils(f.pere, f.fils1);
    Fils(f.pere, f.fils2);
    return f;
  }
};

// A check also withdraws causes: the two put in beforehand no longer hold, so the stored set must
// end empty.
TEST_F(VerifierCoursEssai, CoursCoherentFiniSansCause) {
  TypeCours c = SimpleCoherent();
  c.CauseReparation.Inclure(C::Superposition).Inclure(C::DureeInvalide);  // left by an earlier check
  const uint32_t n = Creer(c, Intervalle(1, 4));
  bool coherent = false;
  EXPECT_EQ(Texte(Verifier(n, coherent)), "");
  EXPECT_TRUE(coherent);
  EXPECT_TRUE(Stockees(n).Vide()) << Texte(Stockees(n));
}

TEST_F(VerifierCoursEssai, FamilleCoherenteFinitSansCause) {
  const Famille f = FamilleCoherente();
  // The check may start from the parent or from either child, and must find nothing in all three
  // cases.
  for (uint32_t n : {f.pere, f.fils1, f.fils2}) {
    bool coherent = false;
    EXPECT_EQ(Texte(Verifier(n, coherent)), "") << n;
    EXPECT_TRUE(coherent) << n;
    EXPECT_TRUE(Stockees(n).Vide()) << n;
  }
}

// Both situations answer true. The local course has its place, duration and sessions wrong on
// purpose, yet the check reports none of it and empties the cause stored earlier.
TEST_F(VerifierCoursEssai, CoursInexistantOuLocal) {
  EXPECT_TRUE(VerifierCours(racine.get(), 999));
  TypeCours c = SimpleCoherent();
  c.Persistance = TypePersistance::epLocale;
  c.Place = 19;  // overflows its day
  c.Duree = 0;
  c.NombreSemaines = 40;
  c.CauseReparation.Inclure(C::PlaceInvalide);
  const uint32_t n = Creer(c, Intervalle(30, 40));
  bool coherent = false;
  EXPECT_EQ(Texte(Verifier(n, coherent)), "");
  EXPECT_TRUE(coherent);
  EXPECT_TRUE(Stockees(n).Vide());
}

TEST_F(VerifierCoursEssai, DureeNulleSurUneGrilleDeQuatrePlacesParHeure) {
  temps.SetPlacesParJour(40);
  ASSERT_EQ(temps.GetPlacesParHeure(), 4);
  TypeCours c = SimpleCoherent();
  // With 40 places a day over 5 days the grid has 200 places, so G, read at setup as 100, would
  // now be a real place. The unplaced value is therefore read again.
  c.Place = temps.GetNombrePlacesGrille();
  c.Etat = E::APoser;
  c.Duree = 0;
  const uint32_t n = Creer(c, Intervalle(1, 4));
  bool coherent = true;
  EXPECT_EQ(Texte(Verifier(n, coherent)), Texte({C::DureeInvalide}));
  EXPECT_FALSE(coherent);
  EXPECT_EQ(Stockees(n), Causes{C::DureeInvalide});
}

// Each rule broken alone on a consistent simple course.
TEST_F(VerifierCoursEssai, ReglesDuCoursSimple) {
  struct Cas {
    const char* nom;
    std::function<void(TypeCours&)> changer;
    Causes attendues;
    // Weeks of the teacher relation. A case replaces them when it needs other weeks, or gives
    // empty ones for no relation.
    TypeDomaine semainesProf = Intervalle(1, 4);
  };
  // Some cases change several fields so that only the intended rule is broken: a place of 150 goes
  // with a failed state, because a placed state would be wrong as well. The first case expects two
  // causes: from place 19, a duration of 2 would need place 20, which belongs to the next day, and
  // the placed state is refused with it.
  const Cas cas[] = {
      {"placed overflowing its day", [](TypeCours& c) { c.Place = 19; }, {C::PlaceInvalide, C::EtatInvalide}},
      {"placed, failed", [](TypeCours& c) { c.Etat = E::EnEchec; }, {C::PlaceInvalide}},
      {"unplaced, in a placed state", [this](TypeCours& c) { c.Place = G; }, {C::EtatInvalide}},
      {"place beyond the grid", [](TypeCours& c) { c.Place = 150, c.Etat = E::EnEchec; }, {C::PlaceInvalide}},
      {"state out of its enumeration", [this](TypeCours& c) { c.Place = G, c.Etat = static_cast<E>(9); },
       {C::EtatInvalide}},
      {"longer than a day", [this](TypeCours& c) { c.Place = G, c.Etat = E::APoser, c.Duree = 21; }, {C::DureeInvalide}},
      {"protected without owner", [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; },
       {C::ProtectionInvalide}},
      {"potential weeks beyond its weeks", [](TypeCours& c) { c.DomainePotentiel = Intervalle(1, 6); },
       {C::DomainePotentielInvalide}},
      {"more sessions than weeks", [](TypeCours& c) { c.NombreSemaines = 5; }, {C::NombreSeancesInvalide}},
      {"superposable with as many weeks as sessions",
       [](TypeCours& c) { c.Fractionnement = TypeGenreFractionnement::Superposable; },
       {C::FractionnementInvalide}},
      {"not mobile, unplaced, no weeks",
       [this](TypeCours& c) { c.Place = G, c.Etat = E::APoser, c.DomaineCours = {}, c.NombreSemaines = 0; },
       {C::DomaineCoursInvalide},
       {}},
      {"mobile, unplaced, with weeks",
       [this](TypeCours& c) { c.CoursMobile = true, c.Place = G, c.Etat = E::APoser; },
       {C::DomaineCoursInvalide}},
      {"mobile, unplaced, no session",
       [this](TypeCours& c) {
         // A mobile course that is not placed has no weeks yet, so the empty DomaineCours is right
         // here and only the count of 0 sessions is at fault.
         c.CoursMobile = true, c.Place = G, c.Etat = E::APoser, c.DomaineCours = {}, c.NombreSemaines = 0;
       },
       {C::NombreSeancesInvalide}},
      {"mobile, unplaced, 1000 sessions",
       [this](TypeCours& c) {
         // As above, the empty weeks are normal for this course; the count of 1000 is what must be
         // refused.
         c.CoursMobile = true, c.Place = G, c.Etat = E::APoser, c.DomaineCours = {}, c.NombreSemaines = 1000;
         // 1000 sessions on 4 potential weeks have to overlap. Declaring the course superposable
         // keeps the split rule satisfied, so that the count is the only cause.
         c.Fractionnement = TypeGenreFractionnement::Superposable;
       },
       {C::NombreSeancesInvalide}},
      {"mobile, placed, sessions not its weeks",
       [](TypeCours& c) { c.CoursMobile = true, c.DomainePotentiel = Intervalle(1, 6), c.NombreSemaines = 3; },
       {C::NombreSeancesInvalide}},
      {"relation beyond the potential weeks", [](TypeCours&) {}, {C::DomaineRelationInvalide}, Intervalle(1, 6)},
      {"relation outside the weeks", [](TypeCours& c) { c.DomainePotentiel = c.DomaineCours = Intervalle(1, 4); },
       {C::DomaineRelationInvalide},
       Intervalle(10, 12)},
      {"no weeks and no resource",
       [this](TypeCours& c) {
         // The potential weeks are emptied too, and the case gives the teacher no weeks, so the
         // course is left with no relation.
         c.CoursMobile = true, c.Place = G, c.Etat = E::APoser, c.DomaineCours = c.DomainePotentiel = {};
         // One session with no potential week to hold it adds the second expected cause.
         c.NombreSemaines = 1;
       },
       {C::CoursSansRessource, C::NombreSeancesInvalide},
       {}},
  };
  // The courses of earlier cases stay in the base; each case checks only the number it has just
  // created.
  for (const Cas& k : cas) {
    TypeCours c = SimpleCoherent();
    k.changer(c);
    const uint32_t n = Creer(c, k.semainesProf);
    bool coherent = true;
    EXPECT_EQ(Texte(Verifier(n, coherent)), Texte(k.attendues)) << k.nom;
    EXPECT_FALSE(coherent) << k.nom;
    // For a simple course the stored causes must be the same as the returned ones.
    EXPECT_EQ(Texte(Stockees(n)), Texte(k.attendues)) << k.nom;
  }
}

TEST_F(VerifierCoursEssai, RelationParenteSurUnCoursSimple) {
  const uint32_t n = Creer(SimpleCoherent(), Intervalle(1, 4));
  const uint32_t autre = Creer(SimpleCoherent(), Intervalle(1, 4));
  // Links two courses that are neither parent nor child by their ParenteCours. The relation is
  // reported from both of its ends, whichever course is checked.
  Fils(autre, n);
  bool coherent = true;
  EXPECT_EQ(Texte(Verifier(n, coherent)), Texte({C::RelationParenteInvalide}));
  EXPECT_FALSE(coherent);
  EXPECT_EQ(Texte(Verifier(autre, coherent)), Texte({C::RelationParenteInvalide}));
}

TEST_F(VerifierCoursEssai, PereAvecUnOuAucunFils) {
  const Famille f = FamilleCoherente();
  // Removes the relation found by its parent and child numbers. The child course itself stays in
  // the base; only the link is gone.
  parentes->Supprimer(parentes->FIndexFils->ChercherNumero(TypeRelationParenteCours{0, f.pere, f.fils2}));
  bool coherent = true;
  // One child left is a split with nothing to split, so the parent gets the compaction cause, but
  // it still has a child and its kinship stands.
  Causes causes = Verifier(f.pere, coherent);
  EXPECT_FALSE(coherent);
  EXPECT_TRUE(Stockees(f.pere).Contient(C::CompactageInvalide)) << Texte(Stockees(f.pere));
  EXPECT_FALSE(causes.Contient(C::ParenteInvalide)) << Texte(causes);

  // With the last child unlinked, the course is still marked as a parent but has no child: the
  // kinship cause now joins the compaction one.
  parentes->Supprimer(parentes->FIndexFils->ChercherNumero(TypeRelationParenteCours{0, f.pere, f.fils1}));
  causes = Verifier(f.pere, coherent);
  EXPECT_FALSE(coherent);
  EXPECT_TRUE(Stockees(f.pere).Contient(C::CompactageInvalide)) << Texte(Stockees(f.pere));
  EXPECT_TRUE(Stockees(f.pere).Contient(C::ParenteInvalide)) << Texte(Stockees(f.pere));
}

// Child 2 keeps its mark as a child in ParenteCours but no longer has a parent. The mark and the
// relation must agree, and the fault is stored on the child.
TEST_F(VerifierCoursEssai, FilsSansRelationParente) {
  const Famille f = FamilleCoherente();
  parentes->Supprimer(parentes->FIndexFils->ChercherNumero(TypeRelationParenteCours{0, f.pere, f.fils2}));
  bool coherent = true;
  const Causes causes = Verifier(f.fils2, coherent);
  EXPECT_FALSE(coherent);
  EXPECT_TRUE(Stockees(f.fils2).Contient(C::ParenteInvalide)) << Texte(causes);
}

// Each rule of a family broken alone: the causes of the check, and where
// one of them is stored.
TEST_F(VerifierCoursEssai, ReglesDeLaFamille) {
  enum Membre { Pere, Fils1, Fils2 };
  // attendues is the whole set returned by the check of the parent; porteur and cause name one
  // course of the family and a cause that must be stored on it.
  struct Cas {
    const char* nom;
    std::function<void(TypeCours&, TypeCours&, TypeCours&)> changer;
    Causes attendues;
    Membre porteur;
    C cause;
  };
  // Two cases show how the values combine. With the parent on weeks 1 to 9, the children only
  // cover 1 to 8 and its 8 sessions no longer match its 9 weeks, hence two causes. With child 2
  // moved to place 0, both children have the same place and duration on separate weeks, so one
  // course on weeks 1 to 8 could replace them.
  const Cas cas[] = {
      {"parent placed", [](TypeCours& p, TypeCours&, TypeCours&) { p.Place = 0; }, {C::PlacePereInvalide}, Pere,
       C::PlacePereInvalide},
      {"parent state not the dominant one", [](TypeCours& p, TypeCours&, TypeCours&) { p.Etat = E::APoser; },
       {C::EtatPereInvalide}, Pere, C::EtatPereInvalide},
      {"child placed overflowing its day", [](TypeCours&, TypeCours&, TypeCours& f2) { f2.Place = 19; },
       {C::PlaceInvalide, C::EtatInvalide}, Fils2, C::PlaceInvalide},
      {"child of another owner",
       [](TypeCours&, TypeCours& f1, TypeCours&) {
         // Only child 1 becomes protected, and without an owner. It then differs from the rest of
         // its family, so a compactability cause is expected beside the protection one.
         f1.Proprietaire = 0;
         f1.Protection = TypeProtectionAcces::AccesProtege;
       },
       {C::ProtectionInvalide, C::CompactabiliteInvalide}, Fils1, C::ProtectionInvalide},
      {"parent's weeks", [](TypeCours& p, TypeCours&, TypeCours&) { p.DomaineCours = Intervalle(1, 9); },
       {C::DomaineCoursInvalide, C::NombreSeancesInvalide}, Pere, C::DomaineCoursInvalide},
      {"children split otherwise than the parent",
       [](TypeCours& p, TypeCours&, TypeCours&) { p.Fractionnement = TypeGenreFractionnement::NonFractionnable; },
       {C::FractionnementInvalide}, Fils2, C::FractionnementInvalide},
      {"child's potential weeks", [](TypeCours&, TypeCours& f1, TypeCours&) { f1.DomainePotentiel = Intervalle(1, 5); },
       {C::DomainePotentielInvalide}, Fils1, C::DomainePotentielInvalide},
      {"child's sessions", [](TypeCours&, TypeCours& f1, TypeCours&) { f1.NombreSemaines = 3; },
       {C::NombreSeancesInvalide}, Fils1, C::NombreSeancesInvalide},
      {"children that could be compacted", [](TypeCours&, TypeCours&, TypeCours& f2) { f2.Place = 0; },
       {C::CompactageInvalide}, Pere, C::CompactageInvalide},
      {"compactability stored", [](TypeCours&, TypeCours&, TypeCours& f2) {
         // Stores a flag that the consistent family gives no ground for; the check must notice
         // that the stored value is not the right one.
         f2.Compactabilite.Inclure(TypeGenreCompactabilite::NonIdentique);
       },
       {C::CompactabiliteInvalide}, Fils2, C::CompactabiliteInvalide},
  };
  for (const Cas& k : cas) {
    const Famille f = FamilleCoherente(k.changer);
    bool coherent = true;
    // The check always starts from the parent here, even when the broken rule is on a child, so
    // its causes have to come up from the children.
    EXPECT_EQ(Texte(Verifier(f.pere, coherent)), Texte(k.attendues)) << k.nom;
    EXPECT_FALSE(coherent) << k.nom;
    const uint32_t porteur = k.porteur == Pere ? f.pere : k.porteur == Fils1 ? f.fils1 : f.fils2;
    EXPECT_TRUE(Stockees(porteur).Contient(k.cause)) << k.nom;
  }
}

TEST_F(VerifierCoursEssai, RelationsDuPereEtDesFils) {
  const Famille f = FamilleCoherente();
  // The parent's teacher relation no longer covers child 2's weeks.
  const uint32_t relationPere = relations->GetRelationUnique(f.pere, prof);
  TypeRelationCours r;
  // Reads the whole relation first, so that writing it back changes its weeks and nothing else.
  relations->LireArticleExistant(relationPere, r);
  r.DomaineRelation = Intervalle(1, 4);
  relations->Modifier(relationPere, r);
  bool coherent = true;
  // The parent's teacher now has weeks 1 to 4 while child 2 has the same teacher on 5 to 8.
  EXPECT_EQ(Texte(Verifier(f.pere, coherent)), Texte({C::RelationCoursInvalide}));
  EXPECT_FALSE(coherent);

  // A child's relation outside its weeks.
  const Famille g = FamilleCoherente();
  const uint32_t relationFils = relations->GetRelationUnique(g.fils1, prof);
  relations->LireArticleExistant(relationFils, r);
  // Child 1 runs on weeks 1 to 4, so week 5 of the relation falls outside it.
  r.DomaineRelation = Intervalle(1, 5);
  relations->Modifier(relationFils, r);
  EXPECT_EQ(Texte(Verifier(g.fils1, coherent)), Texte({C::DomaineRelationFilsInvalide}));
  EXPECT_TRUE(Stockees(g.fils1).Contient(C::DomaineRelationFilsInvalide));
}

// Three children waiting to be placed, not mobile, each one session: the
// second meets the first on a week, the third meets neither. The overlap
// counts though the last child meets no one: the family must be
// superposable, hence mobile.
TEST_F(VerifierCoursEssai, ChevauchementDUnFilsDuMilieu) {
  struct Cas {
    TypeDomaine milieu;
    bool chevauche;
  };
  // The middle child shares week 2 with the first child's {1, 2} in the first case, and nothing in
  // the second. The last child, on weeks 10 and 11, meets neither.
  for (const Cas& k : {Cas{Semaines({2, 3}), true}, Cas{Semaines({3, 4}), false}}) {
    TypeCours p = SimpleCoherent();
    p.ParenteCours = TypeParenteCours::CoursPere;
    p.Place = G;
    p.Etat = E::APoser;
    p.Fractionnement = TypeGenreFractionnement::SansSuperposition;
    const TypeDomaine semaines[] = {Semaines({1, 2}), k.milieu, Semaines({10, 11})};
    std::vector<uint32_t> fils;
    TypeDomaine tous;
    for (TypeDomaine d : semaines) {
      // Each child starts as a copy of the parent, unplaced and waiting, taken before the parent
      // receives its own weeks.
      TypeCours c = p;
      c.ParenteCours = TypeParenteCours::CoursFils;
      c.DomaineCours = c.DomainePotentiel = d;
      c.NombreSemaines = 1;
      fils.push_back(Creer(c, d));
      tous.AjouterDomaine(d);
    }
    // The parent can only be completed after the loop, once the children's weeks are gathered: {1,
    // 2, 3, 10, 11}, so 5 sessions, with the overlap, and 6 without it.
    p.DomaineCours = p.DomainePotentiel = tous;
    p.NombreSemaines = tous.NombreSemaines();
    const uint32_t pere = Creer(p, tous);
    for (uint32_t n : fils) Fils(pere, n);
    bool coherent = true;
    const Causes causes = Verifier(pere, coherent);
    EXPECT_FALSE(coherent);  // one session on two weeks
    // Both cases are incoherent because of the session counts, so coherent cannot tell them apart;
    // the presence of these two causes does.
    EXPECT_EQ(Stockees(pere).Contient(C::FractionnementInvalide), k.chevauche) << Texte(causes);
    EXPECT_EQ(Stockees(pere).Contient(C::MobiliteInvalide), k.chevauche) << Texte(causes);
    // The split is wrong for the whole family, so the children bear the cause too, including the
    // last one, which overlaps nothing.
    for (uint32_t n : fils) EXPECT_EQ(Stockees(n).Contient(C::FractionnementInvalide), k.chevauche) << n;
  }
}

// The first relation of a resource counts among the relations it may hold:
// one for a teacher, one per room for a room group.
TEST_F(VerifierCoursEssai, RelationsMultiplesDUneRessource) {
  struct Cas {
    const char* nom;
    bool groupe;
    // Weeks of the relations added after the first one, which is on weeks 1 to 4.
    std::vector<TypeDomaine> suivantes;
    Causes attendues;
  };
  // The group has two rooms, so a second relation is accepted and a third is a duplicate. A later
  // relation must also stay within the weeks of the first: 2 to 3 does, while 3 to 5 goes past
  // week 4.
  const Cas cas[] = {
      {"teacher twice", false, {Intervalle(1, 4)}, {C::DoublonRelationCours}},
      {"teacher twice, fewer weeks", false, {Intervalle(2, 3)}, {C::DoublonRelationCours}},
      {"room group, one per room", true, {Intervalle(2, 3)}, {}},
      {"room group, second beyond the first", true, {Intervalle(3, 5)}, {C::RelationCoursInvalide}},
      {"room group, three relations", true, {Intervalle(1, 4), Intervalle(1, 4)}, {C::DoublonRelationCours}},
  };
  for (const Cas& k : cas) {
    TypeCours c = SimpleCoherent();
    // Created without the usual teacher relation, which would otherwise count as one more relation
    // in the teacher cases.
    const uint32_t n = Creer(c, {});
    const uint32_t ressource = k.groupe ? groupeSalles : prof;
    // The first relation takes order 1 and the following ones 2 and 3, so they remain distinct
    // relations of the same resource.
    Lier(n, ressource, Intervalle(1, 4), 1);
    int32_t ordre = 2;
    for (TypeDomaine d : k.suivantes) Lier(n, ressource, d, ordre++);
    bool coherent = false;
    EXPECT_EQ(Texte(Verifier(n, coherent)), Texte(k.attendues)) << k.nom;
    EXPECT_EQ(coherent, k.attendues.Vide()) << k.nom;
  }
}

TEST_F(VerifierCoursEssai, CurseursRendus) {
  // The placed parent breaks a rule, so causes are found and the cursors are tested on a check
  // that has something to store.
  const Famille f = FamilleCoherente([](TypeCours& p, TypeCours&, TypeCours&) { p.Place = 0; });
  const uint32_t autre = Creer(SimpleCoherent(), Intervalle(1, 4));
  // The current cursors of the four tables are set before the checks, those of courses and
  // relations on a course outside the family, so a check that moved one without putting it back
  // would show.
  cours->Courant()->Acceder(autre);
  relations->Courant()->Acceder(relations->GetRelationUnique(autre, prof));
  ressources->Courant()->Acceder(groupeSalles);
  parentes->Courant()->Acceder(1);
  for (uint32_t n : {f.pere, f.fils1, f.fils2}) {
    VerifierCours(racine.get(), n);
    EXPECT_EQ(cours->Courant()->NumeroCourant(), autre);
    EXPECT_EQ(relations->Courant()->NumeroCourant(), relations->GetRelationUnique(autre, prof));
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), groupeSalles);
    EXPECT_EQ(parentes->Courant()->NumeroCourant(), 1u);
  }
}

// The writes of a check are no user's change: the tracking of the last
// course operation is off while the check writes, and on again after.
class TPersistanceTemoin : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  // The pointer is only borrowed: the root owns the tracking object.
  explicit TPersistanceTemoin(TGestionDerniereOperationCours* AGestion) : FGestion(AGestion) {}
  // A check may only modify courses, so a creation or a deletion reaching the witness raises.
  uint32_t Creer(const void*) override { throw Exception("non attendu"); }
  void Modifier(uint32_t, const void*) override {
    // Recorded before the refusal, so that refused writes are counted as well.
    FDesactivations.push_back(FGestion->NbDesactivations());
    if (FRefuser) throw Exception("refusé");
  }
  void Supprimer(uint32_t) override { throw Exception("non attendu"); }
  void SupprimerNumeros(std::span<const uint32_t>) override { throw Exception("non attendu"); }
  void GetNom(std::string& nom) override { nom = "témoin"; }

  TGestionDerniereOperationCours* FGestion;
  bool FRefuser = false;
  std::vector<int32_t> FDesactivations;
};

TEST_F(VerifierCoursEssai, SuiviDerniereOperationSuspenduPendantLesEcritures) {
  TypeCours c = SimpleCoherent();
  c.Duree = 0;                                   // breaks the check: it writes the cause
  c.CauseReparation.Inclure(C::Superposition);  // left by an earlier check: emptied first
  const uint32_t n = Creer(c, Intervalle(1, 4));
  // The root takes ownership of the tracking object; gestion stays usable as long as the root
  // keeps it.
  TGestionDerniereOperationCours* gestion = racine->AjouterObjetParClasse(
      std::make_unique<TGestionDerniereOperationCours>(racine.get(), false, nullptr));
  // The second round makes the writes fail, to show that the tracking is switched on again on that
  // path too.
  for (const bool refuser : {false, true}) {
    SCOPED_TRACE(refuser ? "writes refused" : "writes accepted");
    // A new witness for each round starts with an empty list of writes.
    auto temoin = Intf<TPersistanceTemoin>(Nouveau<TPersistanceTemoin>(gestion));
    temoin->FRefuser = refuser;
    cours->SetPersistance(temoin.get());
    bool coherent = true;
    const Causes causes = Verifier(n, coherent);
    // Detached before the witness is released at the end of the round, so that the table does not
    // keep a pointer to it.
    cours->SetPersistance(nullptr);
    EXPECT_FALSE(coherent);
    // The cause is returned even when it could not be written, and the refusal does not come out
    // of VerifierCours.
    EXPECT_TRUE(causes.Contient(C::DureeInvalide));
    // At least two writes are expected: one that empties the old causes and one that stores the
    // new one.
    ASSERT_GE(temoin->FDesactivations.size(), 2u);
    // Exactly one deactivation is in force at each write.
    for (int32_t d : temoin->FDesactivations) EXPECT_EQ(d, 1);
    // The count is back to 0, so the deactivation was undone after refused writes as after
    // accepted ones.
    EXPECT_EQ(gestion->NbDesactivations(), 0);
  }
}

}  // namespace essai_verifier_cours
