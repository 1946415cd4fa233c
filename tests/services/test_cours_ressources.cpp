// The resources of a course through the course service, on the model's test
// base with real transactions: a resource added, removed and replaced on
// weeks, a group bringing its members, a room group holding one relation
// per room used, a parent's relations rebuilt from its children's, the
// publics of a course named as a group, who may do what.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/OptionsOperationsCours.h"
#include "model/services/Ressource_idl.h"
#include "placement/AccesSalles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/JournalCoursEssai.h"
#include "tests/services/MarquesEssai.h"
#include "tests/services/ServiceBaseEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_ressources {

using ::essai::Domaine;
using ::essai::Semaines;
using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using P = TypeParenteCours;
using E = TypeEtatCours;

// The course service with the rights in the test's hands and the protected
// members within reach.
class TServiceRessourcesEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::AjusterDomaineRelationDeRelation;
  using TServiceCours::AjusterRelation;
  using TServiceCours::NormaliserRelationsGroupeDeSalles;
  using TServiceCours::PreparerParamDomaineRessource;
  // Read through PeutModifierLesCours at each call, so a test can prepare its course with the
  // right, lower it for the call under test and raise it again.
  bool Droit = true;
  // False by default: a test that needs rooms changed on a protected course has to raise it first.
  bool DroitSallesProtegees = false;
  // The compactability follow-up is another unit's: nothing here.
  Intf<IResultat> MettreAJourCompactabilite(uint32_t) override { return nullptr; }
  // Nor the compaction: the families stay as the test made them.
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    // The map is optional, hence the null check. Emptied, it tells the caller that no course was
    // replaced by another, which agrees with the result number being the course's own.
    if (ACorrespondances) ACorrespondances->clear();
    ANumeroResultat = ANumeroCours;
  }

 protected:
  // These two overrides replace the base's answers about the user, so a refusal seen in a test
  // comes from the flags above and from the state of the course or the room.
  bool PeutModifierLesCours() override { return Droit; }
  bool PeutGererSallesProtegees() override { return DroitSallesProtegees; }
};

// The option is set after Clear, since a Clear coming later would wipe it. Called without argument
// it asks for no total freedom, which lets a change apply to part of the weeks.
TypeParametresDiagnostic Diagnostic(bool totalementLibres = false) {
  TypeParametresDiagnostic p;
  Clear(p);
  p.TotalementLibres = totalementLibres;
  return p;
}

// The fixture seeds resources once per test and leaves the courses to the tests. gtest builds a
// new fixture for each test, so the numbers below are valid within one test and must not be kept
// in statics.
class CoursRessources : public essai_services::ServiceSurBaseEssai<TServiceRessourcesEssai, IServiceCours> {
 protected:
  // The base comes first because racine, Liste and Svc are used right after it. The resources are
  // created last, once the service is known to have the expected class.
  void SetUp() override {
    ServiceSurBaseEssai::SetUp();
    // The services the course service calls are taken from the root's list.
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    // Svc is held through the service's interface; the cast reaches the flags and the members made
    // public above. S is borrowed from Svc and must not be deleted.
    S = dynamic_cast<TServiceRessourcesEssai*>(Svc.get());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use S without
    // checking it.
    ASSERT_NE(S, nullptr);
    Prof = Ressource(G::Professeur, "Prof");
    Prof2 = Ressource(G::Professeur, "Prof2");
    Classe = Ressource(G::Classe, "Classe");
    Classe2 = Ressource(G::Classe, "Classe2");
    Salle101 = Ressource(G::Salle, "101");
    Groupe3 = GroupeDeSalles("Trois salles", 3);
  }
  void TearDown() override {
    // The root drops its pointer to Liste before the base is torn down, in the reverse order of
    // SetUp.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    ServiceSurBaseEssai::TearDown();
  }
  // A course on `semaines`, not placed unless asked; a mobile one has them
  // as its potential weeks only.
  uint32_t CoursSur(TypeDomaine semaines, P parente = P::CoursSimple, E etat = E::APoser, bool mobile = false) {
    // The courses made here share place 10. Tests on placed courses, where sharing a place with
    // another course matters, call CoursPlace themselves with a place per case.
    const uint32_t c = CoursPlace(10, 2, semaines, etat, parente);
    if (mobile)
      ModifierCours(c, [](TypeCours& r) {
        // Both fields go together: with DomaineCours emptied, a method that looked at the weeks of
        // a mobile course there would find none, which is what the mobile cases of the tables
        // bring out.
        r.CoursMobile = true;
        r.DomaineCours = TypeDomaine();
      });
    return c;
  }
  // A parent on `semaines` with one child per entry of `fils`.
  uint32_t Famille(TypeDomaine semaines, std::initializer_list<TypeDomaine> fils, V& enfants) {
    // The numbers are appended to enfants in the order of fils, so fils[0] in a test is the first
    // entry when the vector starts empty. No relation is created, and the weeks of the children
    // are not compared with those of the parent: both are up to the caller.
    const uint32_t pere = CoursSur(semaines, P::CoursPere);
    for (const TypeDomaine& f : fils) {
      enfants.push_back(CoursSur(f, P::CoursFils));
      Fils(pere, enfants.back());
    }
    return pere;
  }
  // A course protected against the current user.
  uint32_t CoursProtege(TypeDomaine semaines) {
    const uint32_t c = CoursSur(semaines);
    // The protection and the owner 0 are set together. The tests that use such a course first
    // assert that AccesCoursInterdit answers true for it, so a change here shows up there before
    // any refusal is checked.
    ModifierCours(c, [](TypeCours& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = 0;
    });
    return c;
  }
  // A group of the resources.
  uint32_t GroupeDe(const std::string& nom, std::initializer_list<uint32_t> membres) {
    const uint32_t g = Ressource(G::Groupe, nom);
    // The group is the first argument and the member the second; swapped, the link would run the
    // other way and the group would bring nobody along.
    for (uint32_t m : membres) Relier(g, m);
    return g;
  }
  // The course's relations as (resource, order) -> weeks.
  using TypeRelations = std::map<std::pair<uint32_t, int32_t>, TypeDomaine>;
  // Comparing the whole map also catches a relation nobody expected. Two relations with the same
  // resource and order would share one entry, so a test that cares about duplicates counts them
  // with NombreRelationsRessourceCours.
  TypeRelations Relations(uint32_t c) {
    TypeRelations r;
    for (uint32_t n : relations->GetRelationsDuCours(c)) {
      const TypeRelationCours* rel = relations->Donnees(n);
      // The order number is part of the key because a room group may hold several relations with
      // one course. Relations made by Lier without an order come out under order 1.
      r[{rel->NumeroRessource, rel->NumeroOrdre}] = rel->DomaineRelation;
    }
    return r;
  }
  // The weeks of the resource's first relation with the course; empty
  // when it has none.
  TypeDomaine SemainesDe(uint32_t c, uint32_t ressource) {
    // An empty answer does not tell a deleted relation from one left without weeks, so the tests
    // that need the difference also count the relations. For a room group, use Relations to see
    // the other orders.
    return relations->GetDomaineRelation(c, ressource);
  }

  TServiceRessourcesEssai* S = nullptr;
  // Zero until SetUp fills them; 0 is also what the replacement calls take for no resource.
  uint32_t Prof = 0, Prof2 = 0, Classe = 0, Classe2 = 0, Salle101 = 0, Groupe3 = 0;
};

// --- adding a resource

TEST_F(CoursRessources, AjoutSelonLesSemainesDejaLa) {
  // The first, second and third cases differ by what is there before weeks 1 to 4 are asked:
  // nothing gives a new relation, exactly 1 to 4 passes without effect, and 1 to 6, which holds
  // them and more, is refused. Asking 3 to 8 over 1 to 4 adds the missing 5 to 8.
  const struct {
    const char* nom;
    TypeDomaine existantes;  // empty: no relation yet
    TypeDomaine ajout;
    const char* refus;
    TypeDomaine attendues;  // empty: no relation
  } cas[] = {
      {"absente : créée", {}, Semaines(1, 4), "", Semaines(1, 4)},
      {"les mêmes semaines : rien ne change", Semaines(1, 4), Semaines(1, 4), "", Semaines(1, 4)},
      {"d'autres semaines déjà là : refusé", Semaines(1, 6), Semaines(1, 4), "Modification impossible",
       Semaines(1, 6)},
      {"en partie là : complétée", Semaines(1, 4), Semaines(3, 8), "", Semaines(1, 8)},
      {"hors des semaines du cours : refusé", {}, Semaines(11, 12), "Modification impossible", {}},
      {"aucune semaine : refusé", Semaines(1, 4), {}, "Modification impossible", Semaines(1, 4)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 10));
    // Classe is a witness on all the course's weeks: whatever happens to Prof, its relation must
    // come out unchanged.
    Lier(c, Classe, Semaines(1, 10));
    // An empty entry means no relation at all, not a relation without weeks.
    if (!k.existantes.EstVide()) Lier(c, Prof, k.existantes);
    // Refus gives the text of the refusal, or an empty string when the call went through, so a
    // single comparison covers both outcomes.
    EXPECT_EQ(Refus([&] { S->AjouterRessource(c, Prof, k.ajout, Diagnostic()); }), k.refus);
    EXPECT_EQ(SemainesDe(c, Prof), k.attendues);
    // Completing must widen the relation already there: 1 to 4 completed by 3 to 8 is one relation
    // on 1 to 8, not two that overlap.
    EXPECT_LE(relations->NombreRelationsRessourceCours(c, Prof), 1);
    EXPECT_EQ(SemainesDe(c, Classe), Semaines(1, 10));
  }
}

// A group brings its members along; already there on the weeks asked, it
// still goes through the change, which finds nothing to add, where a
// teacher in the same case is left alone.
TEST_F(CoursRessources, UnGroupePasseToujoursParLeChangement) {
  const uint32_t groupe = GroupeDe("Groupe", {Classe, Classe2});
  const uint32_t c = CoursSur(Semaines(1, 10));
  Lier(c, Prof, Semaines(1, 5));
  ASSERT_EQ(Refus([&] { S->AjouterRessource(c, groupe, Semaines(1, 5), Diagnostic()); }), "");
  // The members get relations of their own on the weeks of the group, next to the group's, and
  // Prof is left as it was.
  const TypeRelations attendu = {{{Prof, 1}, Semaines(1, 5)},
                                 {{groupe, 1}, Semaines(1, 5)},
                                 {{Classe, 1}, Semaines(1, 5)},
                                 {{Classe2, 1}, Semaines(1, 5)}};
  EXPECT_EQ(Relations(c), attendu);
  EXPECT_EQ(Refus([&] { S->AjouterRessource(c, Prof, Semaines(1, 5), Diagnostic()); }), "");
  // The same request that created the four relations is now refused, while the same request for
  // Prof just above passed silently. A caller repeating an addition must expect this difference
  // for groups.
  EXPECT_EQ(Refus([&] { S->AjouterRessource(c, groupe, Semaines(1, 5), Diagnostic()); }),
            "Modification impossible");
  // Neither the silent pass nor the refusal may leave a trace.
  EXPECT_EQ(Relations(c), attendu);
}

// --- removing a resource

TEST_F(CoursRessources, RetraitSurDesSemaines) {
  const struct {
    const char* nom;
    // The mobile course has no DomaineCours, so weeks 3 and 4 can leave the relation only if the
    // removal works from the potential weeks.
    bool mobile;
    bool autreRessource;
    TypeDomaine retrait;
    // The weeks taken off are those common to retrait and traitement: 3 to 6 asked within 5 to 10
    // removes 5 and 6, and leaves 1 to 4 and 7 to 10.
    TypeDomaine traitement;
    // Tells the service that another resource will follow. It lifts the rule that a course keeps
    // at least one resource: with it Prof leaves the course empty, without it the same removal is
    // refused and weeks 1 to 10 stay.
    bool remplacement;
    const char* refus;
    TypeDomaine attendues;  // empty: the relation deleted
  } cas[] = {
      {"une partie", false, true, Semaines(3, 4), Semaines(1, 52), false, "", Semaines(1, 2) + Semaines(5, 10)},
      {"dans le domaine traité seulement", false, true, Semaines(3, 6), Semaines(5, 10), false, "",
       Semaines(1, 4) + Semaines(7, 10)},
      {"toutes, une autre ressource reste", false, true, Semaines(1, 10), Semaines(1, 52), false, "", {}},
      {"la dernière ressource : refusé", false, false, Semaines(1, 10), Semaines(1, 52), false,
       "Modification impossible", Semaines(1, 10)},
      {"la dernière ressource, remplacée ensuite", false, false, Semaines(1, 10), Semaines(1, 52), true, "", {}},
      {"cours mobile : ses semaines potentielles", true, true, Semaines(3, 4), Semaines(1, 52), false, "",
       Semaines(1, 2) + Semaines(5, 10)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 10), P::CoursSimple, E::APoser, k.mobile);
    Lier(c, Prof, Semaines(1, 10));
    // The second resource is what separates an ordinary full removal from that of the last
    // resource.
    if (k.autreRessource) Lier(c, Classe, Semaines(1, 10));
    EXPECT_EQ(Refus([&] { S->SoustraireRessource(c, Prof, k.retrait, k.traitement, k.remplacement); }), k.refus);
    EXPECT_EQ(SemainesDe(c, Prof), k.attendues);
    // A relation that loses its last week must be deleted, not kept with an empty domain;
    // SemainesDe would read the same in both cases.
    EXPECT_EQ(relations->NombreRelationsRessourceCours(c, Prof), k.attendues.EstVide() ? 0 : 1);
  }
}

// A public taken off takes the weeks from the group of the course that
// contains it; a group taken off takes them from its members, but for the
// weeks another group of the course brings them.
TEST_F(CoursRessources, RetraitDePublicsEtDeGroupes) {
  // Classe belongs to both groups and Classe2 to the first alone. That asymmetry decides the two
  // cases below: weeks taken from Classe2 concern one group, and Classe stays covered by the
  // other.
  const uint32_t groupe = GroupeDe("Groupe", {Classe, Classe2});
  const uint32_t autre = GroupeDe("Autre", {Classe});
  // A new course for each case, with the five relations on full weeks, so that the second removal
  // does not start from the result of the first.
  const auto cours = [&] {
    const uint32_t c = CoursSur(Semaines(1, 10));
    for (uint32_t r : {Prof, groupe, autre, Classe, Classe2}) Lier(c, r, Semaines(1, 10));
    return c;
  };
  const TypeDomaine reste = Semaines(1, 2) + Semaines(5, 10);

  const uint32_t c1 = cours();
  // Upwards: Classe2 loses weeks 3 and 4, so groupe, which contains it, can no longer be there on
  // them. Autre does not contain it and keeps 1 to 10, as does Classe.
  ASSERT_EQ(Refus([&] { S->SoustraireRessource(c1, Classe2, Semaines(3, 4), DomainePlein, false); }), "");
  EXPECT_EQ(Relations(c1), (TypeRelations{{{Prof, 1}, Semaines(1, 10)},
                                          {{groupe, 1}, reste},
                                          {{autre, 1}, Semaines(1, 10)},
                                          {{Classe, 1}, Semaines(1, 10)},
                                          {{Classe2, 1}, reste}}));

  const uint32_t c2 = cours();
  // Downwards: groupe loses weeks 3 and 4 and so does Classe2. Classe is still brought by autre on
  // those weeks and keeps them, so the relations end up the same as in the first case.
  ASSERT_EQ(Refus([&] { S->SoustraireRessource(c2, groupe, Semaines(3, 4), DomainePlein, false); }), "");
  EXPECT_EQ(Relations(c2), (TypeRelations{{{Prof, 1}, Semaines(1, 10)},
                                          {{groupe, 1}, reste},
                                          {{autre, 1}, Semaines(1, 10)},
                                          {{Classe, 1}, Semaines(1, 10)},
                                          {{Classe2, 1}, reste}}));
}

// Each change made journals its kind with the course the caller passed; a
// refused one journals nothing.
TEST_F(CoursRessources, JournalDesChangements) {
  // Entries are (kind, course) pairs, written by the journal object through the pointer it is
  // given; the root owns that object.
  std::vector<std::pair<int32_t, uint32_t>> journal;
  racine->AjouterObjetParClasse<TJournalisationOperationCours>(
      std::unique_ptr<TJournalisationOperationCours>(new essai_services::TJournalCoursEssai(&journal)));
  const uint32_t c = CoursSur(Semaines(1, 10));
  Lier(c, Classe, Semaines(1, 10));
  using TO = TypeOperationUtilisateur;
  // The cases run in order on one course and depend on each other: the first puts Prof on 1 to 4,
  // the second is refused because 2 and 3 lie strictly within those weeks, and the third needs
  // Prof there to take off 1 and 2. Reordering them changes the outcomes.
  const struct {
    const char* nom;
    std::function<void()> appel;
    bool refuse;
    // Not read for a refused case, whose expected journal is empty.
    TO genre;
  } cas[] = {
      {"ajout", [&] { S->AjouterRessource(c, Prof, Semaines(1, 4), Diagnostic()); }, false,
       TO::To_CoursAjoutRessource},
      {"ajout refusé", [&] { S->AjouterRessource(c, Prof, Semaines(2, 3), Diagnostic()); }, true, {}},
      {"retrait", [&] { S->SoustraireRessource(c, Prof, Semaines(1, 2), DomainePlein, false); }, false,
       TO::TO_CoursRetraitRessources},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    // Drops the entries of the previous case, so that the comparison sees this call alone.
    journal.clear();
    EXPECT_EQ(Refus(k.appel).empty(), !k.refuse);
    // Exactly one entry is expected per change made. A second one, for a step carried out on the
    // way, would fail the comparison.
    const std::vector<std::pair<int32_t, uint32_t>> attendu =
        k.refuse ? std::vector<std::pair<int32_t, uint32_t>>{}
                 : std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(k.genre), c}};
    EXPECT_EQ(journal, attendu);
  }
}

// --- parents and children

TEST_F(CoursRessources, AjoutAUnPereEtAUnFils) {
  V fils;
  const uint32_t pere = Famille(Semaines(1, 10), {Semaines(1, 5), Semaines(6, 10)}, fils);
  // Weeks 1 to 10 asked on the parent are shared out by the weeks of each child: 1 to 5 go to the
  // first and 6 to 10 to the second. The parent then holds their union.
  ASSERT_EQ(Refus([&] { S->AjouterRessource(pere, Prof, Semaines(1, 10), Diagnostic()); }), "");
  EXPECT_EQ(Relations(fils[0]), (TypeRelations{{{Prof, 1}, Semaines(1, 5)}}));
  EXPECT_EQ(Relations(fils[1]), (TypeRelations{{{Prof, 1}, Semaines(6, 10)}}));
  EXPECT_EQ(Relations(pere), (TypeRelations{{{Prof, 1}, Semaines(1, 10)}}));
  // A change of a child is carried to its parent.
  ASSERT_EQ(Refus([&] { S->AjouterRessource(fils[1], Classe, Semaines(7, 8), Diagnostic()); }), "");
  // The parent gets Classe on 7 and 8, the weeks of the child's relation, not on the child's whole
  // 6 to 10. Its relation with Prof is not disturbed.
  EXPECT_EQ(Relations(pere), (TypeRelations{{{Prof, 1}, Semaines(1, 10)}, {{Classe, 1}, Semaines(7, 8)}}));
  // A removal that straddles the two children: 4 and 5 come off the first, 6 and 7 off the second,
  // and the parent is left with 1 to 3 and 8 to 10.
  ASSERT_EQ(Refus([&] { S->SoustraireRessource(pere, Prof, Semaines(4, 7), DomainePlein, false); }), "");
  EXPECT_EQ(SemainesDe(fils[0], Prof), Semaines(1, 3));
  EXPECT_EQ(SemainesDe(fils[1], Prof), Semaines(8, 10));
  EXPECT_EQ(SemainesDe(pere, Prof), Semaines(1, 3) + Semaines(8, 10));
}

TEST_F(CoursRessources, RelationsDuPereRefaitesDepuisSesFils) {
  V fils;
  const uint32_t pere = Famille(Semaines(1, 10), {Semaines(1, 4), Semaines(5, 10)}, fils);
  Lier(fils[0], Prof, Semaines(1, 3));
  Lier(fils[1], Prof, Semaines(6, 8));
  Lier(fils[1], Classe, Semaines(5, 10));
  // The parent's own stale relations: a resource no child has any more,
  // wrong weeks for a resource the children have.
  const uint32_t parti = Ressource(G::Professeur, "Parti");
  Lier(pere, parti, Semaines(1, 10));
  // Weeks 9 and 10 are on neither child's relation with Prof. If the rebuilding merged into what
  // the parent had instead of replacing it, they would survive in the result.
  Lier(pere, Prof, Semaines(9, 10));
  ASSERT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(pere); }), "");
  const TypeRelations attendu = {
      {{Prof, 1}, Semaines(1, 3) + Semaines(6, 8)},
      {{Classe, 1}, Semaines(5, 10)},
  };
  // Prof gets 1 to 3 from one child and 6 to 8 from the other; Classe, which the parent did not
  // have, is created with the weeks of the one child that has it.
  EXPECT_EQ(Relations(pere), attendu);
  EXPECT_EQ(relations->NombreRelationsRessourceCours(pere, parti), 0);
  // The children keep theirs.
  EXPECT_EQ(Relations(fils[0]).size(), 1u);
  EXPECT_EQ(Relations(fils[1]).size(), 2u);
}

// A room group of three rooms: one relation per order number, each the
// union of the children's relations of that order.
TEST_F(CoursRessources, GroupeDeSallesUneRelationParNumeroDOrdre) {
  // The first child uses three orders and the second orders 1 and 3, leaving out 2. The parent
  // starts with order 1 alone, so the rebuilding has to create the other two.
  V fils;
  const uint32_t pere = Famille(Semaines(1, 10), {Semaines(1, 5), Semaines(6, 10)}, fils);
  Lier(fils[0], Groupe3, Semaines(1, 5), 1);
  Lier(fils[0], Groupe3, Semaines(1, 2), 2);
  Lier(fils[0], Groupe3, Semaines(1, 1), 3);
  Lier(fils[1], Groupe3, Semaines(6, 10), 1);
  Lier(fils[1], Groupe3, Semaines(9, 10), 3);
  Lier(pere, Groupe3, Semaines(1, 10), 1);
  ASSERT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(pere); }), "");
  const TypeRelations attendu = {
      {{Groupe3, 1}, Semaines(1, 10)},
      {{Groupe3, 2}, Semaines(1, 2)},
      {{Groupe3, 3}, Semaines(1, 1) + Semaines(9, 10)},
  };
  // The order numbers are matched as they are: order 3 takes week 1 from the first child and 9 and
  // 10 from the second, although order 2 has neither 9 nor 10. A parent's relations therefore need
  // not lie each within the one before, unlike those that normalisation leaves on a simple course.
  EXPECT_EQ(Relations(pere), attendu);
}

// A course that is not a parent has no children to rebuild from, so going on would cost it the
// relations it has. The call must refuse first, and the relation made here must still exist
// afterwards.
TEST_F(CoursRessources, RelationsDuPereSurUnCoursQuiNEnEstPasUn) {
  const struct {
    const char* nom;
    P parente;
  } cas[] = {{"simple", P::CoursSimple}, {"fils", P::CoursFils}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 4), k.parente);
    const uint32_t r = Lier(c, Prof, Semaines(1, 4));
    EXPECT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(c); }), "Contexte d'appel incorrect");
    EXPECT_TRUE(relations->ArticleExiste(r));
  }
  // For a number no course has, a refusal is required but its text is left open.
  EXPECT_NE(Refus([&] { S->MAJRelationsCoursPourPere(987654); }), "");
}

// --- room groups

// Each room of the group asked again takes a relation of its own, with
// weeks its predecessor has; a removal takes the weeks from the last
// relation; once every room is used on the weeks, the addition is refused.
TEST_F(CoursRessources, GroupeDeSallesUneRelationParSalle) {
  // Groupe3 stands for three rooms, hence three additions that pass and a fourth that is refused
  // on the same weeks.
  const uint32_t c = CoursSur(Semaines(1, 10));
  Lier(c, Prof, Semaines(1, 10));
  for (int fois = 0; fois < 3; ++fois)
    ASSERT_EQ(Refus([&] { S->AjouterRessource(c, Groupe3, Semaines(1, 4), Diagnostic()); }), "") << fois;
  // Prof is there so that the course has another resource; it is taken out of the map to compare
  // the room relations alone.
  const auto salles = [&] {
    TypeRelations r = Relations(c);
    r.erase({Prof, 1});
    return r;
  };
  EXPECT_EQ(salles(), (TypeRelations{{{Groupe3, 1}, Semaines(1, 4)},
                                     {{Groupe3, 2}, Semaines(1, 4)},
                                     {{Groupe3, 3}, Semaines(1, 4)}}));
  EXPECT_EQ(Refus([&] { S->AjouterRessource(c, Groupe3, Semaines(1, 4), Diagnostic()); }),
            "Modification impossible");
  // Weeks 3 and 4 come off order 3, which keeps 1 and 2; orders 1 and 2 are untouched, so each
  // relation still lies within the one before.
  ASSERT_EQ(Refus([&] { S->SoustraireRessource(c, Groupe3, Semaines(3, 4), DomainePlein, false); }), "");
  // On weeks 5 and 6 no room is used yet, so order 1 takes them and grows to 1 to 6. Had they gone
  // to order 3, it would hold weeks that order 2 lacks.
  ASSERT_EQ(Refus([&] { S->AjouterRessource(c, Groupe3, Semaines(5, 6), Diagnostic()); }), "");
  EXPECT_EQ(salles(), (TypeRelations{{{Groupe3, 1}, Semaines(1, 6)},
                                     {{Groupe3, 2}, Semaines(1, 4)},
                                     {{Groupe3, 3}, Semaines(1, 2)}}));
}

// The expected weeks can be worked out by counting, for each week, the relations that have it:
// order n keeps the weeks counted at least n times. With 1 to 2, 1 to 4 and 1, week 1 counts
// three, week 2 two, weeks 3 and 4 one, which gives 1 to 4, 1 to 2 and 1.
TEST_F(CoursRessources, NormalisationDesRelationsDUnGroupeDeSalles) {
  const struct {
    const char* nom;
    P parente;
    uint32_t ressource;
    std::vector<TypeDomaine> avant;
    // With 1 to 2 and 5 to 6 no week is counted twice, so the first relation takes all four and
    // the second has nothing left. Parents, and resources that are not room groups, keep their
    // relations as given.
    std::vector<TypeDomaine> apres;  // empty: the relation deleted
  } cas[] = {
      {"chacune dans la précédente", P::CoursSimple, Groupe3,
       {Semaines(1, 2), Semaines(1, 4), Semaines(1, 1)},
       {Semaines(1, 4), Semaines(1, 2), Semaines(1, 1)}},
      {"sans semaine commune : supprimée", P::CoursSimple, Groupe3,
       {Semaines(1, 2), Semaines(5, 6)},
       {Semaines(1, 2) + Semaines(5, 6), {}}},
      {"un fils aussi", P::CoursFils, Groupe3, {Semaines(1, 2), Semaines(1, 4)}, {Semaines(1, 4), Semaines(1, 2)}},
      {"un père : laissé", P::CoursPere, Groupe3, {Semaines(1, 2), Semaines(1, 4)}, {Semaines(1, 2), Semaines(1, 4)}},
      {"une salle seule : laissée", P::CoursSimple, Salle101, {Semaines(1, 2), Semaines(1, 4)},
       {Semaines(1, 2), Semaines(1, 4)}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 10), k.parente);
    // The numbers are kept to check each original relation by its own: weeks move between the
    // existing relations, and order 1 is expected to be the same article as before.
    V rels;
    // Order numbers start at 1, hence the shift from the index.
    for (size_t i = 0; i < k.avant.size(); ++i)
      rels.push_back(Lier(c, k.ressource, k.avant[i], static_cast<int32_t>(i + 1)));
    ASSERT_EQ(Refus([&] { S->NormaliserRelationsGroupeDeSalles(c, k.ressource); }), "");
    for (size_t i = 0; i < rels.size(); ++i) {
      SCOPED_TRACE(i);
      if (k.apres[i].EstVide()) {
        EXPECT_FALSE(relations->ArticleExiste(rels[i]));
        continue;
      }
      // Donnees is dereferenced on the next line, so a missing relation must stop the test here.
      ASSERT_TRUE(relations->ArticleExiste(rels[i]));
      EXPECT_EQ(relations->Donnees(rels[i])->DomaineRelation, k.apres[i]);
    }
  }
}

// --- adjusting one relation

TEST_F(CoursRessources, AjustementDUneRelation) {
  // A fixed course follows the DCA pair of domains and a mobile one the DPA pair. From 1 to 4, the
  // fixed relation loses 1 and gains 9 and 10; the mobile one loses 4 and gains 11 and 12.
  const struct {
    const char* nom;
    bool mobile;
    // In a move, the added weeks go to a relation that gives some up: 1 to 4 contains week 1 and
    // gets 9 and 10, while 5 to 6 does not contain it and stays as it is.
    bool deplacement;
    // Limits the weeks gained, not those lost: with 20 to 30 displayed, 9 and 10 are not added but
    // week 1 still goes, which leaves 2 to 4.
    TypeDomaine periode;
    TypeDomaine relation;
    TypeDomaine attendues;
  } cas[] = {
      {"fixe : ses semaines de cours", false, false, DomainePlein, Semaines(1, 4), Semaines(2, 4) + Semaines(9, 10)},
      {"fixe, déplacement : perd des semaines, en reçoit", false, true, DomainePlein, Semaines(1, 4),
       Semaines(2, 4) + Semaines(9, 10)},
      {"fixe, déplacement : n'en perd pas, n'en reçoit pas", false, true, DomainePlein, Semaines(5, 6),
       Semaines(5, 6)},
      {"fixe : hors de la période affichée, rien de plus", false, false, Semaines(20, 30), Semaines(1, 4),
       Semaines(2, 4)},
      {"mobile : ses semaines potentielles", true, false, DomainePlein, Semaines(1, 4),
       Semaines(1, 3) + Semaines(11, 12)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 12), P::CoursSimple, E::APoser, k.mobile);
    const uint32_t rel = Lier(c, Prof, k.relation);
    Lier(c, Classe, Semaines(1, 12));
    TypeParamModifExistenceCours q;
    Clear(q);
    q.PeriodeAffichage = k.periode;
    q.ParametresDiagnostic = Diagnostic();
    q.DeplacementDomaineAEnleverVersDomaineAJouter = k.deplacement;
    // Both pairs are filled in every case, with different weeks, so that a method reading the
    // wrong pair for the kind of course gives a visibly wrong result.
    q.DCAAjouter = Semaines(9, 10);
    q.DCAEnlever = Domaine({1});
    q.DPAAjouter = Semaines(11, 12);
    q.DPAEnlever = Domaine({4});
    TypeDomaine gagnees;
    ASSERT_EQ(Refus([&] { gagnees = S->AjusterRelation(rel, q, false); }), "");
    EXPECT_EQ(SemainesDe(c, Prof), k.attendues);
    // The return value holds the gained weeks alone: for 1 to 4 becoming 2 to 4 and 9 to 10 it is
    // 9 and 10, and the lost week 1 is not reported.
    EXPECT_EQ(gagnees, k.attendues - k.relation);
  }
}

// The weeks a relation gains or loses are marked for its resource: on a
// placed course, or on any once it is re-placed.
TEST_F(CoursRessources, SemainesChangeesMarqueesPourLesRessources) {
  // Marked weeks by resource number, filled by the recorder that the next line installs in the
  // service list.
  std::map<uint32_t, TypeDomaine> marques;
  essai_services::EnregistrerMarques(Liste, Gardes, marques);
  configuration.SetSuiviModificationPageHTML(true);
  const struct {
    const char* nom;
    E etat;
    // Chooses the method under test: AjusterDomaineRelationDeRelation when true, AjusterRelation
    // otherwise. Both are given the same weeks to add and to remove.
    bool rePlace;
    bool marque;
  } cas[] = {
      {"placé", E::Pose, false, true},
      {"à poser", E::APoser, false, false},
      {"à poser, re-placé", E::APoser, true, true},
  };
  int32_t place = 0;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    // Places 4, 8 and 12 for courses of length 2: the cases do not overlap, so Prof is not found
    // busy with the course of an earlier one.
    place += 4;
    const uint32_t c = CoursPlace(place, 2, Semaines(1, 10), k.etat);
    const uint32_t rel = Lier(c, Prof, Semaines(1, 4));
    Lier(c, Classe, Semaines(1, 10));
    // Cleared once the course and its relations are made, so that what remains comes from the
    // adjustment alone.
    marques.clear();
    ASSERT_EQ(Refus([&] {
                if (k.rePlace) {
                  S->AjusterDomaineRelationDeRelation(rel, Semaines(5, 6), Diagnostic(), Domaine({1}));
                } else {
                  TypeParamModifExistenceCours q;
                  Clear(q);
                  q.PeriodeAffichage = DomainePlein;
                  q.ParametresDiagnostic = Diagnostic();
                  q.DCAAjouter = Semaines(5, 6);
                  q.DCAEnlever = Domaine({1});
                  S->AjusterRelation(rel, q, false);
                }
              }),
              "");
    EXPECT_EQ(SemainesDe(c, Prof), Semaines(2, 6));
    // From 1 to 4 to 2 to 6, week 1 is lost and 5 and 6 are gained: those three are marked, while
    // 2 to 4, which did not change, are not. Classe has no mark since its relation did not move.
    EXPECT_EQ(marques, (k.marque ? std::map<uint32_t, TypeDomaine>{{Prof, Domaine({1, 5, 6})}}
                                 : std::map<uint32_t, TypeDomaine>{}));
  }
}

// --- what the change of one resource's weeks keeps

TEST_F(CoursRessources, PreparationDesSemaines) {
  // Weeks 1 and 2 are locked for the whole test, which is why the expected domains start at 3 at
  // the earliest.
  temps.SetDomaineVerrouillage(Semaines(1, 2));
  // In the first case, adding 1 to 12 is cut to the course's 1 to 10, then loses the locked 1 and
  // 2, leaving 3 to 10; removing 1 to 3 leaves week 3. The mobile child is cut to its parent's 1
  // to 14 instead of its own 1 to 10, so 1 to 20 becomes 3 to 14.
  const struct {
    const char* nom;
    bool mobileFils;
    bool seule;
    // Forcing keeps the removal of the only resource but does not open the locked weeks: 1 to 10
    // still becomes 3 to 10.
    bool forcer;
    TypeDomaine ajout, retrait;
    // What the method returns: whether there is anything left to do. On false, the contents of the
    // parameters are not checked and must not be relied on.
    bool reste;
    TypeDomaine ajoutGarde, retraitGarde;
  } cas[] = {
      {"coupé au potentiel, semaines verrouillées ôtées", false, false, false, Semaines(1, 12), Semaines(1, 3), true,
       Semaines(3, 10), Domaine({3})},
      {"fils mobile : le potentiel de son père", true, false, false, Semaines(1, 20), {}, true, Semaines(3, 14), {}},
      {"rien dans le potentiel", false, false, false, Semaines(30, 31), {}, false, {}, {}},
      {"le retrait de la seule ressource abandonné", false, true, false, {}, Semaines(1, 10), false, {}, {}},
      {"forcé : gardé", false, true, true, {}, Semaines(1, 10), true, {}, Semaines(3, 10)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    uint32_t c = CoursSur(Semaines(1, 10));
    if (k.mobileFils) {
      // The parent's weeks are wider than the child's so that the two limits give different
      // results, 14 against 10.
      const uint32_t pere = CoursSur(Semaines(1, 14), P::CoursPere);
      c = CoursSur(Semaines(1, 10), P::CoursFils, E::APoser, true);
      Fils(pere, c);
    }
    Lier(c, Prof, Semaines(1, 10));
    if (!k.seule) Lier(c, Classe, Semaines(1, 10));
    TypeParamModifDomaineRessource q;
    Clear(q);
    q.DRCAAjouter = k.ajout;
    q.DRCAEnlever = k.retrait;
    q.ParametresDiagnostic = Diagnostic();
    bool reste = false;
    // The parameters are cut in place: q goes in with the weeks asked and comes out with the weeks
    // to apply.
    ASSERT_EQ(Refus([&] { reste = S->PreparerParamDomaineRessource(c, Prof, q, k.forcer); }), "");
    EXPECT_EQ(reste, k.reste);
    if (!k.reste) continue;
    EXPECT_EQ(q.DRCAAjouter, k.ajoutGarde);
    EXPECT_EQ(q.DRCAEnlever, k.retraitGarde);
  }
}

// --- who may add or remove

TEST_F(CoursRessources, DroitsDAjoutEtDeRetrait) {
  const uint32_t interdite = SalleInterdite();
  // Both preconditions are asserted, as the table means something only if one room is forbidden
  // and the other is not.
  ASSERT_TRUE(AccesSalleInterdit(racine.get(), interdite));
  ASSERT_FALSE(AccesSalleInterdit(racine.get(), Salle101));
  // On a protected course, the right on protected rooms opens rooms and nothing else: a teacher is
  // refused even with it. A forbidden room cannot be added even to a free course, yet it can be
  // taken off one; off a protected course it cannot, even with the right.
  const struct {
    const char* nom;
    bool ajout;
    bool protege;
    uint32_t ressource;
    bool droitSalles;
    bool refuse;
  } cas[] = {
      {"ajout : un professeur", true, false, Prof, false, false},
      {"ajout : un professeur à un cours protégé", true, true, Prof, true, true},
      {"ajout : une salle à un cours protégé, sans le droit des salles", true, true, Salle101, false, true},
      {"ajout : une salle à un cours protégé, avec le droit des salles", true, true, Salle101, true, false},
      {"ajout : une salle interdite", true, false, interdite, true, true},
      {"retrait : un professeur d'un cours protégé", false, true, Prof, true, true},
      {"retrait : une salle d'un cours protégé, sans le droit des salles", false, true, Salle101, false, true},
      {"retrait : une salle d'un cours protégé, avec le droit des salles", false, true, Salle101, true, false},
      {"retrait : une salle interdite d'un cours libre", false, false, interdite, false, false},
      {"retrait : une salle interdite d'un cours protégé", false, true, interdite, true, true},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = k.protege ? CoursProtege(Semaines(1, 10)) : CoursSur(Semaines(1, 10));
    // Checks that the course really has the access the case describes, so that a refusal cannot
    // come from a badly made course.
    ASSERT_EQ(AccesCoursInterdit(racine.get(), c), k.protege);
    // Keeps a second resource on the course, so that a removal is judged on rights and not on the
    // rule about the last resource.
    Lier(c, Classe, Semaines(1, 10));
    if (!k.ajout) Lier(c, k.ressource, Semaines(1, 10));
    S->DroitSallesProtegees = k.droitSalles;
    const std::string refus = Refus([&] {
      if (k.ajout)
        S->AjouterRessource(c, k.ressource, Semaines(1, 4), Diagnostic());
      else
        S->SoustraireRessource(c, k.ressource, Semaines(1, 4), DomainePlein, false);
    });
    EXPECT_EQ(refus, k.refuse ? "Droits insuffisants" : "");
    // An addition leaves 1 to 4, or nothing when refused; a removal of 1 to 4 leaves 5 to 10, or
    // all ten weeks when refused.
    const TypeDomaine attendues = k.ajout ? (k.refuse ? TypeDomaine() : Semaines(1, 4))
                                          : (k.refuse ? Semaines(1, 10) : Semaines(5, 10));
    EXPECT_EQ(SemainesDe(c, k.ressource), attendues);
  }
}

// Called from outside without the right to change courses, only rooms may
// be added, removed or replaced; inside calls are not checked.
TEST_F(CoursRessources, AppelsExterieursSansLeDroitDeModifier) {
  // The right to modify is lowered in every case, so the outcome depends on where the call comes
  // from and on whether the resource is a room.
  const struct {
    const char* nom;
    bool ajout;
    bool exterieur;
    uint32_t ressource;
    bool refuse;
  } cas[] = {
      {"ajout de l'extérieur : un professeur", true, true, Prof, true},
      {"ajout de l'extérieur : une salle", true, true, Salle101, false},
      {"ajout de l'intérieur : un professeur", true, false, Prof, false},
      {"retrait de l'extérieur : un professeur", false, true, Prof, true},
      {"retrait de l'extérieur : une salle", false, true, Salle101, false},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 10));
    Lier(c, Classe, Semaines(1, 10));
    if (!k.ajout) Lier(c, k.ressource, Semaines(1, 10));
    S->Droit = false;
    std::string refus;
    {
      // The guard marks the calls made during its lifetime as coming from outside. The optional
      // builds it for the outside cases alone, and the block ends it before the results are read.
      std::optional<TGardeAppelExterieur> garde;
      if (k.exterieur) garde.emplace(k.ajout ? "AjouterRessource" : "SoustraireRessource");
      refus = Refus([&] {
        if (k.ajout)
          S->AjouterRessource(c, k.ressource, Semaines(1, 4), Diagnostic());
        else
          S->SoustraireRessource(c, k.ressource, Semaines(1, 2), DomainePlein, false);
      });
    }
    // Raised again before the next case builds its course.
    S->Droit = true;
    EXPECT_EQ(refus, k.refuse ? "Droits insuffisants" : "");
    const TypeDomaine attendues = k.ajout ? (k.refuse ? TypeDomaine() : Semaines(1, 4))
                                          : (k.refuse ? Semaines(1, 10) : Semaines(3, 10));
    EXPECT_EQ(SemainesDe(c, k.ressource), attendues);
  }
  // A replacement of a teacher from outside is refused before anything.
  const uint32_t c = CoursSur(Semaines(1, 10));
  Lier(c, Prof, Semaines(1, 10));
  S->Droit = false;
  TCardinalDynArray dest;
  const V nouvelles{Prof2}, un{c};
  std::string refus;
  {
    TGardeAppelExterieur garde("RemplacerRessourcesPourTableau");
    refus = Refus([&] {
      S->RemplacerRessourcesPourTableau(un, dest, Prof, 0, nouvelles, DomainePlein, Diagnostic(), OOT_ContinuerSiErreur);
    });
  }
  S->Droit = true;
  EXPECT_EQ(refus, "Droits insuffisants");
  // The old teacher still has all the weeks: the right is checked before the first course is
  // touched.
  EXPECT_EQ(SemainesDe(c, Prof), Semaines(1, 10));
}

// --- replacements

TEST_F(CoursRessources, RemplacementDansDesCours) {
  // The period 3 to 10 is wider than what remains of Prof's 1 to 6, which tells apart the weeks
  // asked from the weeks that can really change hands.
  const uint32_t c1 = CoursSur(Semaines(1, 10)), c2 = CoursSur(Semaines(1, 10));
  for (uint32_t c : {c1, c2}) {
    Lier(c, Prof, Semaines(1, 6));
    Lier(c, Classe, Semaines(1, 10));
  }
  TCardinalDynArray dest;
  const V source{c1, c2}, nouvelles{Prof2};
  Intf<IResultat> r;
  ASSERT_EQ(Refus([&] {
              r = S->RemplacerRessourcesPourTableau(source, dest, Prof, 0, nouvelles, Semaines(3, 10), Diagnostic(),
                                                    OOT_ContinuerSiErreur);
            }),
            "");
  // A null result means that no element failed; the changed courses are listed in dest.
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(V(dest.begin(), dest.end()), source);
  for (uint32_t c : source) {
    EXPECT_EQ(SemainesDe(c, Prof), Semaines(1, 2));
    // Prof2 receives 3 to 6, the weeks Prof gives up, and not the whole period: a replacement does
    // not extend the presence of the resource.
    EXPECT_EQ(SemainesDe(c, Prof2), Semaines(3, 6));
  }
}

// A course that refuses the new resource is rolled back and makes the
// run of that resource a failure, its refusal the sub-result; the other
// courses are changed.
TEST_F(CoursRessources, UnCoursQuiRefuseFaitEchouerLaRessource) {
  // Two courses that differ by their protection alone, given in one call.
  const uint32_t libre = CoursSur(Semaines(1, 10)), protege = CoursProtege(Semaines(1, 10));
  ASSERT_TRUE(AccesCoursInterdit(racine.get(), protege));
  for (uint32_t c : {libre, protege}) {
    Lier(c, Prof, Semaines(1, 10));
    Lier(c, Classe, Semaines(1, 10));
  }
  TCardinalDynArray dest;
  const V source{libre, protege}, nouvelles{Prof2};
  Intf<IResultat> r;
  ASSERT_EQ(Refus([&] {
              r = S->RemplacerRessourcesPourTableau(source, dest, Prof, 0, nouvelles, DomainePlein, Diagnostic(),
                                                    OOT_ContinuerSiErreur);
            }),
            "");
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  // The elements counted are the new resources, not the courses: one refusing course is enough for
  // Prof2 to count as failed, although the other course was changed.
  EXPECT_EQ(t->GetNbSucces(), 0);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{Prof2});
  EXPECT_EQ(essai_services::MessageElement(r), "Droits insuffisants");
  // The output names the courses really changed, even when the run of the resource is a failure.
  EXPECT_EQ(V(dest.begin(), dest.end()), V{libre});
  EXPECT_EQ(SemainesDe(libre, Prof2), Semaines(1, 10));
  EXPECT_EQ(SemainesDe(libre, Prof), TypeDomaine());
  // Prof is still there on all the weeks and Prof2 is absent, so the removal half of the
  // replacement was undone along with the addition.
  EXPECT_EQ(Relations(protege), (TypeRelations{{{Prof, 1}, Semaines(1, 10)}, {{Classe, 1}, Semaines(1, 10)}}));
  // Under OOT_AnnulerSiErreur the failure ends the operation: the array
  // result is raised.
  EXPECT_EQ(Refus([&] {
              S->RemplacerRessourcesPourTableau(V{protege}, dest, Prof, 0, nouvelles, DomainePlein, Diagnostic(),
                                                OOT_AnnulerSiErreur);
            }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(SemainesDe(protege, Prof), Semaines(1, 10));
}

// The new resource busy elsewhere on some weeks of a placed course: with
// TotalementLibres the course is left as it was and the run succeeds;
// without it, only the free weeks change hands.
TEST_F(CoursRessources, RemplacementSurUnCoursPlaceTotalementLibre) {
  // Prof2 is busy on 3 and 4. Without total freedom it takes 1 to 2 and 5 to 10 while Prof keeps 3
  // and 4, so no week of the course is left without a teacher; with it, nothing changes.
  const struct {
    const char* nom;
    bool totalementLibres;
    TypeDomaine ancien, nouveau;
    bool change;
  } cas[] = {
      {"totalement libre : laissé", true, Semaines(1, 10), {}, false},
      {"sinon : les semaines libres", false, Semaines(3, 4), Semaines(1, 2) + Semaines(5, 10), true},
  };
  int32_t place = 0;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    // Each case at a place of its own.
    place += 4;
    const uint32_t c = CoursPlace(place, 2, Semaines(1, 10));
    Lier(c, Prof, Semaines(1, 10));
    Lier(c, Classe, Semaines(1, 10));
    // Prof2 teaches at the same place on weeks 3 and 4.
    const uint32_t ailleurs = CoursPlace(place, 2, Semaines(3, 4));
    Lier(ailleurs, Prof2, Semaines(3, 4));
    TCardinalDynArray dest;
    const V source{c}, nouvelles{Prof2};
    Intf<IResultat> r;
    ASSERT_EQ(Refus([&] {
                r = S->RemplacerRessourcesPourTableau(source, dest, Prof, 0, nouvelles, DomainePlein,
                                                      Diagnostic(k.totalementLibres), OOT_ContinuerSiErreur);
              }),
              "");
    // A course left alone for want of total freedom is not a failure: the result is null in both
    // cases, and dest is what tells them apart.
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(SemainesDe(c, Prof), k.ancien);
    EXPECT_EQ(SemainesDe(c, Prof2), k.nouveau);
    EXPECT_EQ(V(dest.begin(), dest.end()), k.change ? source : V{});
  }
}

TEST_F(CoursRessources, RetraitEtAjoutsSansRemplacement) {
  // Without a new resource: the old one removed, refused for the course
  // it would leave without resource.
  const uint32_t avecAutre = CoursSur(Semaines(1, 10)), seul = CoursSur(Semaines(1, 10));
  Lier(avecAutre, Prof, Semaines(1, 10));
  Lier(avecAutre, Classe, Semaines(1, 10));
  Lier(seul, Prof, Semaines(1, 10));
  TCardinalDynArray dest;
  // An empty list of new resources asks for a plain removal. The course with Classe can lose Prof;
  // the other has Prof alone, and no replacement follows to lift the refusal.
  Intf<IResultat> r = S->RemplacerRessourcesPourTableau(V{avecAutre, seul}, dest, Prof, 0, {}, DomainePlein,
                                                        Diagnostic(), OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  // With no new resource to name, the failed element is the old one.
  EXPECT_EQ(t->GetNumerosEnEchec(), V{Prof});
  EXPECT_EQ(essai_services::MessageElement(r), "Modification impossible");
  EXPECT_EQ(SemainesDe(avecAutre, Prof), TypeDomaine());
  EXPECT_EQ(SemainesDe(seul, Prof), Semaines(1, 10));
  EXPECT_EQ(V(dest.begin(), dest.end()), V{avecAutre});

  // Without an old resource: each new one added in a run of its own, the
  // output that of the last run.
  const uint32_t c = CoursSur(Semaines(1, 10));
  Lier(c, Classe, Semaines(1, 10));
  // The old resource 0 asks for plain additions. Dest is reused on purpose, still holding
  // avecAutre from the call above.
  r = S->RemplacerRessourcesPourTableau(V{c}, dest, 0, 0, V{Prof, Salle101}, Semaines(1, 4), Diagnostic(),
                                        OOT_ContinuerSiErreur);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(SemainesDe(c, Prof), Semaines(1, 4));
  EXPECT_EQ(SemainesDe(c, Salle101), Semaines(1, 4));
  // A list added to from run to run would still hold avecAutre, and c twice.
  EXPECT_EQ(V(dest.begin(), dest.end()), V{c});
}

TEST_F(CoursRessources, SallesRemplaceesParLeurGroupe) {
  const uint32_t groupe = GroupeDeSalles("Groupe", 2);
  const uint32_t s1 = Ressource(G::Salle, "S1"), seule = Ressource(G::Salle, "Seule");
  Relier(groupe, s1);
  // The replacement depends on this link from the room to its group, so it is checked before the
  // call; seule is given no group.
  ASSERT_EQ(racine->RequetesSalles()->GetGroupeDeSalles(s1), groupe);
  const auto cours = [&](P parente) {
    const uint32_t c = CoursSur(Semaines(1, 10), parente);
    Lier(c, Prof, Semaines(1, 10));
    Lier(c, s1, Semaines(1, 4));
    Lier(c, seule, Semaines(1, 10));
    return c;
  };
  // One parent is handed to the call directly and must be refused; the other, made just below
  // without relations, is not in the list and must follow its child.
  const uint32_t simple = cours(P::CoursSimple), pereRefuse = cours(P::CoursPere);
  const uint32_t pere = CoursSur(Semaines(1, 10), P::CoursPere), fils = cours(P::CoursFils);
  Fils(pere, fils);
  Intf<IResultat> r;
  ASSERT_EQ(Refus([&] {
              r = S->RemplacerSallesParGroupeDeSalle(V{simple, pereRefuse, fils}, V{s1, seule}, DomainePlein,
                                                     Diagnostic(), OOT_ContinuerSiErreur);
            }),
            "");
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  // Here the failed elements are courses, not resources as in RemplacerRessourcesPourTableau.
  EXPECT_EQ(t->GetNumerosEnEchec(), V{pereRefuse});
  EXPECT_EQ(essai_services::MessageElement(r), "Erreur sur traitement comptabilisée dans les Echecs");
  // The group takes the weeks s1 had, 1 to 4, under order 1. Seule was in the list too but has no
  // group to give way to, so it keeps its relation.
  const TypeRelations attendu = {
      {{Prof, 1}, Semaines(1, 10)}, {{groupe, 1}, Semaines(1, 4)}, {{seule, 1}, Semaines(1, 10)}};
  EXPECT_EQ(Relations(simple), attendu);
  EXPECT_EQ(Relations(fils), attendu);
  // This parent had no relations before the call: they were rebuilt from those of its child.
  EXPECT_EQ(Relations(pere), attendu);
  EXPECT_EQ(SemainesDe(pereRefuse, s1), Semaines(1, 4));
}

// --- a group of the publics of a course

TEST_F(CoursRessources, NommerRegroupement) {
  // The group service is replaced by a recorder placed in the list that SetUp gave to the root.
  // The behaviours below do the real work on the base, since the course service goes on to use the
  // group it asked for.
  essai_traitements::TServiceEnregistreur& groupes =
      essai_traitements::InscrireEnregistreur<IServiceGroupe>(Liste, Gardes);
  std::vector<std::string> creations;
  groupes.Comportements["Creer"] = [&](const essai_traitements::TAppel& a) {
    creations.push_back("[" + a.Valeur<std::string>("ACode") + "] " + a.Valeur<std::string>("ANom") + " " +
                        std::to_string(a.Valeur<uint32_t>("AEffectif")) + " " +
                        std::to_string(a.Valeur<int32_t>("ACouleur")));
    // Valeur gives access to the caller's output argument; assigning it is how the new group's
    // number gets back to NommerRegroupement.
    a.Valeur<uint32_t>("ANumeroCree") = Ressource(G::Groupe, a.Valeur<std::string>("ANom"));
  };
  // Makes the real link, so that the members can be read back from the base at the end of the
  // case.
  groupes.Comportements["AjouterComposante"] = [&](const essai_traitements::TAppel& a) {
    Relier(a.Valeur<uint32_t>("ANumeroGroupe"), a.Valeur<uint32_t>("ANumeroRessource"));
  };
  const uint32_t td = Ressource(G::TD, "TD");
  const struct {
    const char* nom;
    std::vector<std::pair<uint32_t, TypeDomaine>> publics;
    TypeDomaine domaine;
    const char* refus;
    // The weeks common to the publics, cut to domaine: 1 to 6, 3 to 8 and 2 to 9 share 3 to 6; the
    // first two alone, within 1 to 4, share 3 and 4. A public with no week in the domain is not
    // counted, so Classe2 on 8 and 9 within 1 to 6 leaves a single one.
    TypeDomaine communes;
  } cas[] = {
      {"deux promotions et un TD", {{Classe, Semaines(1, 6)}, {Classe2, Semaines(3, 8)}, {td, Semaines(2, 9)}},
       Semaines(1, 10), "", Semaines(3, 6)},
      {"coupé au domaine", {{Classe, Semaines(1, 6)}, {Classe2, Semaines(3, 8)}}, Semaines(1, 4), "",
       Semaines(3, 4)},
      {"une seule promotion", {{Classe, Semaines(1, 6)}}, Semaines(1, 10),
       "Ce cours n'a pas au moins 2 promotions, TD ou options simultanément sur la période active.", {}},
      {"une seconde hors du domaine", {{Classe, Semaines(1, 6)}, {Classe2, Semaines(8, 9)}}, Semaines(1, 6),
       "Ce cours n'a pas au moins 2 promotions, TD ou options simultanément sur la période active.", {}},
      {"sans semaine commune", {{Classe, Semaines(1, 2)}, {Classe2, Semaines(5, 6)}}, Semaines(1, 10),
       "Les promotions, TD et options de ce cours n'ont aucune semaine commune dans la période active.", {}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(Semaines(1, 10));
    Lier(c, Prof, Semaines(1, 10));
    for (const auto& [r, d] : k.publics) Lier(c, r, d);
    // Taken before the call, it serves as the expected state after a refusal and as the starting
    // point of the expected state after a success.
    const TypeRelations avant = Relations(c);
    creations.clear();
    groupes.Appels.clear();
    uint32_t groupe = 0;
    EXPECT_EQ(Refus([&] { S->NommerRegroupement(c, k.domaine, "Ensemble", 0x1234, groupe); }), k.refus);
    // The test is on the first character: an empty string means that no refusal is expected.
    if (*k.refus) {
      // The publics are checked before the group service is called, so a refusal leaves no group
      // without a course behind it.
      EXPECT_TRUE(groupes.Appels.empty());
      EXPECT_EQ(Relations(c), avant);
      continue;
    }
    ASSERT_NE(groupe, 0u);
    // One creation per call, with an empty code, the given name, a headcount of 0 and the colour,
    // 0x1234 being 4660 in decimal.
    EXPECT_EQ(creations, std::vector<std::string>{"[] Ensemble 0 4660"});
    const uint32_t un[] = {groupe};
    V membres = racine->RequetesRessources()->GetRessourcesLiees(un);
    V attendus;
    for (const auto& p : k.publics) attendus.push_back(p.first);
    // The order in which the members are read back is not part of what is checked, so both lists
    // are sorted.
    std::sort(membres.begin(), membres.end());
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(membres, attendus);
    // The group joins the course on the common weeks; its members keep
    // theirs.
    TypeRelations apres = avant;
    // Exactly one relation is added, with the group itself. The publics are already on the course
    // and keep their weeks outside the common ones, such as 1 and 2 for Classe in the first case.
    apres[{groupe, 1}] = k.communes;
    EXPECT_EQ(Relations(c), apres);
  }
}

}  // namespace kc::essai_cours_ressources
