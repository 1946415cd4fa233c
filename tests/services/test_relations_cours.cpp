// The relations between a course and its resources through the course
// service, on the model's test base with real transactions: the weeks a new
// relation gets, the duplicates refused, room groups numbered, a change cut
// to the course's weeks or deleting the relation, a parent's relation
// deleted with its children's, the rights of a change and the checks of
// outside calls, the weeks marked as changed for the resources.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "placement/AccesSalles.h"
#include "model/services/Ressource_idl.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/MarquesEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_relations_cours {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using P = TypeParenteCours;

// The course service with the right to change courses in the test's hands
// and the follow-ups of a relation change recorded.
class TServiceRelationsEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  // Answers PeutModifierLesCours below. It starts true, so a test that says nothing of rights runs
  // with them.
  bool Droit = true;
  // Parents handed to MAJRelationsCoursPourPere, in call order. Nothing empties the two records
  // between calls, so a test that loops over cases clears the one it compares.
  V PeresMisAJour;
  V Compactabilites;
  bool CompactabiliteLeve = false;
  // Only records the call: in these tests a change to a child leaves its parent's relations as
  // they were.
  void MAJRelationsCoursPourPere(uint32_t ANumeroCoursPere) override { PeresMisAJour.push_back(ANumeroCoursPere); }
  Intf<IResultat> MettreAJourCompactabilite(uint32_t ANumeroCours) override {
    // Recorded before the possible exception, so a test can check that the follow-up was reached
    // even when it raises.
    Compactabilites.push_back(ANumeroCours);
    if (CompactabiliteLeve) throw Exception("Compactabilité refusée");
    return nullptr;
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// Gives each test a model base with a transaction base, a service list and one course service
// wired to the same root, plus one teacher, one class, one room and one group of three rooms.
// Tests usually prepare courses and relations directly in the tables with CoursSur and Lier, call
// the service through S, then read the tables back, so that what is checked comes from the service
// call alone.
class RelationsCours : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The units are initialised once per process: a local static runs its initialiser on the first
    // SetUp only, and the comma expression gives it the value true.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    // The root is given the address of a fixture member here, which is why TearDown has to detach
    // it again.
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    // S is a plain pointer; the interface reference stored in Gardes on the next line is what
    // holds the service during the test. S must not be used once Gardes is cleared.
    S = Nouveau<TServiceRelationsEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(S->AsIInterface());
    Prof = Ressource(G::Professeur, "Prof");
    Classe = Ressource(G::Classe, "Classe");
    Salle101 = Ressource(G::Salle, "101");
    Groupe3 = GroupeDeSalles("Trois salles", 3);
  }
  // The root belongs to the base class and outlives the members of this fixture, so it must drop
  // its pointers to the list and the transaction base before they are destroyed. The list is
  // detached and emptied before the references in Gardes are released.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  // A course on `semaines` (fixed, placed) or a mobile one whose potential
  // weeks are `semaines`.
  uint32_t CoursSur(TypeDomaine semaines, bool mobile = false, P parente = P::CoursSimple) {
    const uint32_t c = CoursPlace(10, 2, semaines, TypeEtatCours::Pose, parente);
    // A mobile course is first created like a placed one, then loses its own weeks. What remains
    // to limit a relation is its potential domain: with potential weeks 1 to 10, a relation asked
    // on 8 to 12 gets 8 to 10.
    if (mobile)
      ModifierCours(c, [](TypeCours& r) {
        r.CoursMobile = true;
        r.DomaineCours = TypeDomaine();
      });
    return c;
  }
  V RelationsDe(uint32_t c) { return relations->GetRelationsDuCours(c); }
  const TypeRelationCours* Rel(uint32_t n) { return relations->Donnees(n); }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceRelationsEssai* S = nullptr;
  uint32_t Prof = 0, Classe = 0, Salle101 = 0, Groupe3 = 0;
};

// --- creation

TEST_F(RelationsCours, CreationSelonLeCoursEtSesSemaines) {
  // Put in the output argument before each call, to tell "left alone" from "set to 0" when no
  // relation is created.
  constexpr uint32_t kInchange = 777;
  // Parent and child have different potential weeks on purpose. A relation asked on 1 to 8 for the
  // child must get 1 to 6, the parent's; cutting to the child's own weeks would give 1 to 2.
  const uint32_t pere = CoursSur(essai::Semaines(1, 6), true, P::CoursPere);
  const uint32_t fils = CoursSur(essai::Semaines(1, 2), true, P::CoursFils);
  Fils(pere, fils);
  // Each case has a course of its own, created while the table is built, because a second relation
  // to the same teacher on one course would be refused as a duplicate.
  const struct {
    const char* nom;
    uint32_t cours;
    TypeDomaine domaine;
    TypeDomaine attendu;  // empty: nothing created
  } cas[] = {
      {"fixe : les semaines du cours", CoursSur(essai::Semaines(1, 4)), essai::Semaines(3, 6), essai::Semaines(3, 4)},
      {"fixe : toutes hors du cours", CoursSur(essai::Semaines(1, 4)), essai::Semaines(6, 8), TypeDomaine()},
      {"mobile : son domaine potentiel", CoursSur(essai::Semaines(1, 10), true), essai::Semaines(8, 12),
       essai::Semaines(8, 10)},
      {"fils mobile : le domaine potentiel du père", fils, essai::Semaines(1, 8), essai::Semaines(1, 6)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    uint32_t cree = kInchange;
    EXPECT_EQ(Refus([&] { S->CreerRelationCours(c.cours, Prof, c.domaine, false, cree); }), "");
    // No week in common is not an error: the call raises nothing, creates nothing and leaves the
    // output number untouched.
    if (c.attendu.EstVide()) {
      EXPECT_EQ(cree, kInchange);
      EXPECT_TRUE(RelationsDe(c.cours).empty());
      continue;
    }
    // Checks at once that there is a single relation and that its number is the one returned.
    ASSERT_EQ(RelationsDe(c.cours), V{cree});
    EXPECT_EQ(Rel(cree)->DomaineRelation, c.attendu);
    EXPECT_EQ(Rel(cree)->NumeroRessource, Prof);
    EXPECT_EQ(Rel(cree)->NumeroOrdre, 1);
  }
}

// A duplicate is judged on the resource, not on the weeks: the teacher is refused a second time
// although 1 to 5 and 6 to 10 do not meet. The room group is accepted twice on the very same
// weeks, and the order number, 1 then 2, tells its relations apart.
TEST_F(RelationsCours, DoublonsRefusesSaufGroupeDeSalles) {
  const uint32_t c = CoursSur(essai::Semaines(1, 10));
  uint32_t prof = 0, g1 = 0, g2 = 0, seconde = 0;
  S->CreerRelationCours(c, Prof, essai::Semaines(1, 5), false, prof);
  EXPECT_EQ(Refus([&] { S->CreerRelationCours(c, Prof, essai::Semaines(6, 10), false, seconde); }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(seconde, 0u);
  S->CreerRelationCours(c, Groupe3, essai::Semaines(1, 5), false, g1);
  S->CreerRelationCours(c, Groupe3, essai::Semaines(1, 5), false, g2);
  ASSERT_NE(g2, 0u);
  EXPECT_EQ(Rel(g1)->NumeroOrdre, 1);
  EXPECT_EQ(Rel(g2)->NumeroOrdre, 2);
  // One relation for the teacher and two for the group; the refused call added none.
  EXPECT_EQ(RelationsDe(c).size(), 3u);
  // Missing course or resource.
  uint32_t n = 0;
  // Only the fact of being refused is checked here, not the message.
  EXPECT_NE(Refus([&] { S->CreerRelationCours(c + 1000, Prof, essai::Semaines(1, 5), false, n); }), "");
  EXPECT_NE(Refus([&] { S->CreerRelationCours(c, Prof + 1000, essai::Semaines(1, 5), false, n); }), "");
  EXPECT_EQ(n, 0u);
}

TEST_F(RelationsCours, SalleProtegeeTesteeSurDemande) {
  const uint32_t salle = SalleInterdite();
  // Checks the precondition first: if the room were open to the current user, the calls below
  // would prove nothing.
  ASSERT_TRUE(AccesSalleInterdit(racine.get(), salle));
  const uint32_t c = CoursSur(essai::Semaines(1, 4));
  uint32_t n = 0;
  // The fourth argument asks for the protection test. With true the room is refused, and with
  // false the same call creates the relation.
  EXPECT_EQ(Refus([&] { S->CreerRelationCours(c, salle, essai::Semaines(1, 4), true, n); }), "Droits insuffisants");
  EXPECT_TRUE(RelationsDe(c).empty());
  EXPECT_EQ(Refus([&] { S->CreerRelationCours(c, salle, essai::Semaines(1, 4), false, n); }), "");
  EXPECT_EQ(RelationsDe(c), V{n});
}

// --- change

TEST_F(RelationsCours, ModificationCoupeeAuxSemainesDuCours) {
  // The course is on weeks 1 to 4 and the relation starts on 1 to 2. Asked for 3 to 8, a fixed
  // course keeps 3 to 4; asked for 6 to 8 nothing is left, and the relation goes. For a mobile
  // course a change is not cut, even past the potential weeks, whereas a creation is.
  const struct {
    const char* nom;
    bool mobile;
    TypeDomaine domaine;
    TypeDomaine attendu;  // empty: the relation deleted
  } cas[] = {
      {"fixe : coupée aux semaines du cours", false, essai::Semaines(3, 8), essai::Semaines(3, 4)},
      {"fixe : toutes hors du cours, supprimée", false, essai::Semaines(6, 8), TypeDomaine()},
      {"mobile : gardée telle quelle", true, essai::Semaines(3, 8), essai::Semaines(3, 8)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(essai::Semaines(1, 4), k.mobile);
    const uint32_t r = Lier(c, Prof, essai::Semaines(1, 2));
    EXPECT_EQ(Refus([&] { S->ModifierRelationCours(r, k.domaine); }), "");
    if (k.attendu.EstVide()) {
      EXPECT_TRUE(RelationsDe(c).empty());
      continue;
    }
    // The relation keeps its number: it is changed in place, not deleted and created again.
    ASSERT_EQ(RelationsDe(c), V{r});
    EXPECT_EQ(Rel(r)->DomaineRelation, k.attendu);
  }
  // These courses have no parent, so no change is to be carried to one.
  EXPECT_TRUE(S->PeresMisAJour.empty());
}

TEST_F(RelationsCours, ModificationSurSemainesDejaPrisesRefusee) {
  const uint32_t c = CoursSur(essai::Semaines(1, 10));
  const uint32_t r1 = Lier(c, Groupe3, essai::Semaines(1, 3), 1), r2 = Lier(c, Groupe3, essai::Semaines(4, 5), 2);
  // Weeks 3 to 6 would meet the group's first relation on week 3, so the whole change is refused
  // rather than cut, and r2 keeps 4 to 5. Weeks 4 to 6 touch no other relation and pass.
  EXPECT_EQ(Refus([&] { S->ModifierRelationCours(r2, essai::Semaines(3, 6)); }), "Modification impossible");
  EXPECT_EQ(Rel(r2)->DomaineRelation, essai::Semaines(4, 5));
  EXPECT_EQ(Refus([&] { S->ModifierRelationCours(r2, essai::Semaines(4, 6)); }), "");
  EXPECT_EQ(Rel(r2)->DomaineRelation, essai::Semaines(4, 6));
  // A parent's relations are not checked against each other.
  const uint32_t pere = CoursSur(essai::Semaines(1, 10), false, P::CoursPere);
  const uint32_t p1 = Lier(pere, Groupe3, essai::Semaines(1, 3), 1), p2 = Lier(pere, Groupe3, essai::Semaines(4, 5), 2);
  EXPECT_EQ(Refus([&] { S->ModifierRelationCours(p2, essai::Semaines(3, 6)); }), "");
  EXPECT_EQ(Rel(p2)->DomaineRelation, essai::Semaines(3, 6));
  // The other relation of each course is left as it was, including the parent's, which now shares
  // week 3 with p2.
  EXPECT_EQ(Rel(r1)->DomaineRelation, essai::Semaines(1, 3));
  EXPECT_EQ(Rel(p1)->DomaineRelation, essai::Semaines(1, 3));
}

TEST_F(RelationsCours, DroitDeModifierEtPereDUnFils) {
  // Without the right, the teacher is refused on a simple course and on a child, while a room, or
  // a teacher on a parent course, still goes through. The last case gives the right, to show that
  // a child's change is then accepted and passed on.
  const struct {
    const char* nom;
    bool droit;
    P parente;
    bool salle;
    bool refuse;
  } cas[] = {
      {"sans le droit : un professeur d'un cours simple", false, P::CoursSimple, false, true},
      {"sans le droit : un professeur d'un fils", false, P::CoursFils, false, true},
      {"sans le droit : une salle", false, P::CoursSimple, true, false},
      {"sans le droit : un professeur d'un père", false, P::CoursPere, false, false},
      {"avec le droit : un professeur d'un fils", true, P::CoursFils, false, false},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(essai::Semaines(1, 10), false, k.parente);
    uint32_t pere = 0;
    if (k.parente == P::CoursFils) {
      pere = CoursSur(essai::Semaines(1, 10), false, P::CoursPere);
      Fils(pere, c);
    }
    const uint32_t r = Lier(c, k.salle ? Salle101 : Prof, essai::Semaines(1, 2));
    // The record builds up over the loop, so it is emptied before the call whose effect is
    // compared.
    S->PeresMisAJour.clear();
    // The right is withdrawn around this one call only. Refus hands back the message instead of
    // letting the exception out, so the line that restores the right is reached even after a
    // refusal.
    S->Droit = k.droit;
    const std::string refus = Refus([&] { S->ModifierRelationCours(r, essai::Semaines(1, 5)); });
    S->Droit = true;
    EXPECT_EQ(refus, k.refuse ? "Droits insuffisants" : "");
    EXPECT_EQ(Rel(r)->DomaineRelation, k.refuse ? essai::Semaines(1, 2) : essai::Semaines(1, 5));
    // A child's change is carried to its parent's relations.
    EXPECT_EQ(S->PeresMisAJour, (pere != 0 && !k.refuse ? V{pere} : V{}));
  }
}

// --- deletion

TEST_F(RelationsCours, SuppressionDUnPereAvecSesFils) {
  // The same family of courses is built afresh for both values, as the first round deletes some of
  // its relations.
  for (bool aussiLesFils : {true, false}) {
    SCOPED_TRACE(aussiLesFils);
    const uint32_t pere = CoursSur(essai::Semaines(1, 4), false, P::CoursPere);
    const uint32_t f1 = CoursSur(essai::Semaines(1, 2)), f2 = CoursSur(essai::Semaines(3, 4));
    Fils(pere, f1);
    Fils(pere, f2);
    // A child's relation matches the parent's when both the resource and the order number agree,
    // here Groupe3 with order 2.
    const uint32_t rp = Lier(pere, Groupe3, essai::Semaines(1, 4), 2);
    const uint32_t r1 = Lier(f1, Groupe3, essai::Semaines(1, 2), 2), r2 = Lier(f2, Groupe3, essai::Semaines(3, 4), 2);
    // Another order number and another resource are not the parent's.
    const uint32_t autreOrdre = Lier(f1, Groupe3, essai::Semaines(1, 2), 1),
                   autreRessource = Lier(f2, Prof, essai::Semaines(3, 4));
    // Emptied so that the second round does not see the courses recorded by the first.
    S->Compactabilites.clear();
    EXPECT_EQ(Refus([&] { S->SupprimerRelationCours(rp, aussiLesFils); }), "");
    EXPECT_FALSE(relations->ArticleExiste(rp));
    EXPECT_EQ(relations->ArticleExiste(r1), !aussiLesFils);
    EXPECT_EQ(relations->ArticleExiste(r2), !aussiLesFils);
    EXPECT_TRUE(relations->ArticleExiste(autreOrdre));
    EXPECT_TRUE(relations->ArticleExiste(autreRessource));
    // The follow-up runs once for each course that lost a relation, the children first and the
    // parent last. When the children are spared, only the parent gets it.
    EXPECT_EQ(S->Compactabilites, (aussiLesFils ? V{f1, f2, pere} : V{pere}));
  }
}

TEST_F(RelationsCours, SuppressionMalgreUneSuiteEnEchec) {
  // The follow-up on the course raises: the relation is deleted all the same.
  const uint32_t c = CoursSur(essai::Semaines(1, 4));
  const uint32_t r = Lier(c, Prof, essai::Semaines(1, 4));
  // Makes the follow-up raise after it has recorded the course. The deletion must neither be
  // undone nor let that exception reach the caller.
  S->CompactabiliteLeve = true;
  EXPECT_EQ(Refus([&] { S->SupprimerRelationCours(r, false); }), "");
  S->CompactabiliteLeve = false;
  // Proves that the follow-up really ran and raised; otherwise the empty refusal above would show
  // nothing.
  EXPECT_EQ(S->Compactabilites, V{c});
  EXPECT_FALSE(relations->ArticleExiste(r));
  // Losing its only relation does not delete the course.
  EXPECT_TRUE(cours->ArticleExiste(c));
  // A missing relation is refused.
  EXPECT_NE(Refus([&] { S->SupprimerRelationCours(r, false); }), "");
}

// Both relations of the group on this course go, whatever their order number. The teacher's
// relation on the same course and the group's relation on another course show that course and
// resource must both match.
TEST_F(RelationsCours, SuppressionPourUneRessource) {
  const uint32_t c = CoursSur(essai::Semaines(1, 10));
  const uint32_t g1 = Lier(c, Groupe3, essai::Semaines(1, 3), 1), g2 = Lier(c, Groupe3, essai::Semaines(1, 3), 2);
  const uint32_t prof = Lier(c, Prof, essai::Semaines(1, 3));
  const uint32_t ailleurs = Lier(CoursSur(essai::Semaines(1, 10)), Groupe3, essai::Semaines(1, 3));
  S->SupprimerRelationCoursPourRessource(c, Groupe3);
  EXPECT_FALSE(relations->ArticleExiste(g1));
  EXPECT_FALSE(relations->ArticleExiste(g2));
  EXPECT_EQ(RelationsDe(c), V{prof});
  EXPECT_TRUE(relations->ArticleExiste(ailleurs));
  EXPECT_NE(Refus([&] { S->SupprimerRelationCoursPourRessource(c, Groupe3 + 1000); }), "");
}

// --- the weeks marked as changed for the resources

// With the tracking on, a new relation marks its weeks for its resource
// only when the course is placed; a deleted relation marks them whether
// the course is placed or not.
TEST_F(RelationsCours, SemainesMarqueesPourLesRessources) {
  // Filled by the recorder registered in the service list: resource number to weeks marked.
  std::map<uint32_t, TypeDomaine> marques;
  essai_services::EnregistrerMarques(Liste, Gardes, marques);
  configuration.SetSuiviModificationPageHTML(true);
  const struct {
    const char* nom;
    TypeEtatCours etat;
    bool marqueACreation;
  } cas[] = {{"placé", TypeEtatCours::Pose, true}, {"à poser", TypeEtatCours::APoser, false}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursPlace(10, 2, essai::Semaines(1, 6), k.etat);
    // Drops whatever creating the course may have marked, leaving only the marks of the relation.
    marques.clear();
    uint32_t n = 0;
    S->CreerRelationCours(c, Prof, essai::Semaines(2, 3), false, n);
    ASSERT_NE(n, 0u);
    // The whole map is compared, so a mark on another resource would fail too. The weeks are the
    // relation's 2 to 3, not the course's 1 to 6.
    EXPECT_EQ(marques, (k.marqueACreation ? std::map<uint32_t, TypeDomaine>{{Prof, essai::Semaines(2, 3)}}
                                          : std::map<uint32_t, TypeDomaine>{}));
    marques.clear();
    // For the course still to be placed this is the first mark of the case: its creation left
    // none, yet the deletion gives weeks 2 to 3.
    S->SupprimerRelationCours(n, false);
    EXPECT_EQ(marques, (std::map<uint32_t, TypeDomaine>{{Prof, essai::Semaines(2, 3)}}));
  }
}

// --- outside calls

// Called from outside, the three operations that asked no right ask the
// rule of a change; inside calls keep what their callers rely on.
TEST_F(RelationsCours, AppelsExterieursVerifiesAppelsInterieursNon) {
  struct Operation {
    const char* nom;
    // Runs the operation on a course with a relation `r` to `ressource`;
    // answers whether the call changed the relations.
    std::function<bool(uint32_t cours, uint32_t ressource, uint32_t r)> appeler;
  };
  // The three operations are brought to one signature so that they can run through the same table
  // of rights; a parameter an operation does not need is left unnamed.
  const std::vector<Operation> operations = {
      {"CreerRelationCours",
       [&](uint32_t c, uint32_t ressource, uint32_t r) {
         // The prepared relation is removed straight from the table, not through the service. Left
         // in place, it would make the creation fail as a duplicate for the teacher, and the
         // message would no longer be about rights.
         relations->SupprimerArticle(r);
         uint32_t n = 0;
         S->CreerRelationCours(c, ressource, essai::Semaines(1, 4), false, n);
         return n != 0;
       }},
      {"SupprimerRelationCours",
       [&](uint32_t, uint32_t, uint32_t r) {
         S->SupprimerRelationCours(r, false);
         return !relations->ArticleExiste(r);
       }},
      {"SupprimerRelationCoursPourRessource",
       [&](uint32_t c, uint32_t ressource, uint32_t r) {
         S->SupprimerRelationCoursPourRessource(c, ressource);
         return !relations->ArticleExiste(r);
       }},
  };
  // Only an outside call without the right, for a teacher on a simple course, is refused. The
  // other rows each change one condition and must pass.
  const struct {
    const char* nom;
    bool exterieur;
    bool droit;
    P parente;
    bool salle;
    bool refuse;
  } cas[] = {
      {"de l'extérieur sans le droit : un professeur", true, false, P::CoursSimple, false, true},
      {"de l'extérieur sans le droit : une salle", true, false, P::CoursSimple, true, false},
      {"de l'extérieur sans le droit : un père", true, false, P::CoursPere, false, false},
      {"de l'extérieur avec le droit", true, true, P::CoursSimple, false, false},
      {"de l'intérieur sans le droit", false, false, P::CoursSimple, false, false},
  };
  for (const Operation& o : operations)
    for (const auto& k : cas) {
      SCOPED_TRACE(std::string(o.nom) + " " + k.nom);
      const uint32_t c = CoursSur(essai::Semaines(1, 4), false, k.parente);
      const uint32_t ressource = k.salle ? Salle101 : Prof;
      const uint32_t r = Lier(c, ressource, essai::Semaines(1, 4));
      S->Droit = k.droit;
      std::string refus;
      // Stays false when the operation raises, since the assignment is then never reached.
      bool change = false;
      {
        // The guard marks the call as coming from outside for as long as it lives. The optional
        // creates it only for outside cases, and the block ends it before the checks and the next
        // case's preparation.
        std::optional<TGardeAppelExterieur> garde;
        if (k.exterieur) garde.emplace(o.nom);
        refus = Refus([&] { change = o.appeler(c, ressource, r); });
      }
      S->Droit = true;
      EXPECT_EQ(refus, k.refuse ? "Droits insuffisants" : "");
      EXPECT_EQ(change, !k.refuse);
    }
  // Called from outside, the room's protection is tested whatever the
  // caller asked; inside, only when asked.
  const uint32_t salle = SalleInterdite();
  ASSERT_TRUE(AccesSalleInterdit(racine.get(), salle));
  // The right to change courses is back on here, so a refusal can only come from the room. The
  // fourth argument is false both times: the outside call is refused all the same, and the inside
  // call creates the relation.
  for (bool exterieur : {true, false}) {
    SCOPED_TRACE(exterieur);
    const uint32_t c = CoursSur(essai::Semaines(1, 4));
    uint32_t n = 0;
    std::optional<TGardeAppelExterieur> garde;
    if (exterieur) garde.emplace("CreerRelationCours");
    EXPECT_EQ(Refus([&] { S->CreerRelationCours(c, salle, essai::Semaines(1, 4), false, n); }),
              exterieur ? "Droits insuffisants" : "");
    EXPECT_EQ(RelationsDe(c).size(), exterieur ? 0u : 1u);
  }
}

}  // namespace kc::essai_relations_cours
