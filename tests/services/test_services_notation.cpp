// The marking-service service on a root with real transactions: creation
// (the publics kept, the refusals, a sub-service taking over its parent's
// assignments and kinds, a rollback once the record exists), the module
// placement's three rules, the automatic generation in its three modes, the
// merge, the deletion (one success for a parent and its sub-service, the
// refusals before any change, the empty module that goes), and the
// registration of every article-number parameter. The module, assignment
// and appreciation services are recording services that also change the
// records the real ones would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/RequetesMatieres.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceServiceNotation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_notation {

using essai_services::Refus;

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using V = std::vector<uint32_t>;
using Opt = TypeOptionGenerationServicesNotation;

// Gives the tests direct access to the two placement steps, ModuleDePlacement and
// AjouterEntreeModule, and replaces the check of rights with a set the test fills.
class TServiceServiceNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;
  using TServiceServiceNotation::AjouterEntreeModule;
  using TServiceServiceNotation::ModuleDePlacement;
  // The rights to refuse. Empty, as at the start of each test, it grants every right; assigning a
  // new set replaces the previous refusals instead of adding to them.
  std::set<TypeDroitServiceNotation> Refuses;

 protected:
  bool PossedeDroit(TypeDroitServiceNotation d) override { return !Refuses.count(d); }
};

// Writes the numbers between brackets with one space between them: {4, 7} gives "[4 7]" and an
// empty list "[]". The recording services and the expected journals both use it, so their texts
// can be compared directly.
std::string Texte(const V& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

// Gives a null interface both for a null result and for a result that does not support the table
// interface.
Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

// A class L1 with a TD group, a class L2, both with the semester S1 open,
// a class L3 without periods, a grouping of L1 and L2, a teacher and a
// room; the subject "Mathématiques" and a second kind of marking.
class StructureServicesNotation : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The comma expression runs both initialisations while the static is built, thus once per
    // process and not once per test.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceServiceNotationEssai>(&Liste, nullptr, racine.get());
    // S is a bare pointer. The reference kept in Gardes holds the service alive, so S must not be
    // used once TearDown has cleared Gardes.
    Gardes.emplace_back(S->AsIInterface());
    InscrireEnregistreurs();

    semestres = CalendrierNotation("Semestres");
    s1 = PeriodeNotation("S1", semestres, 100, 200);
    s2 = PeriodeNotation("S2", semestres, 201, 300);
    l1 = Ressource(G::Classe, "L1");
    l2 = Ressource(G::Classe, "L2");
    l3 = Ressource(G::Classe, "L3");
    td = Ressource(G::TD, "TD1");
    DansPartition(td, Partition(l1, "Groupes"));
    groupe = Ressource(G::Groupe, "L1 et L2");
    Relier(groupe, l1);
    Relier(groupe, l2);
    prof = Ressource(G::Professeur, "Martin");
    prof2 = Ressource(G::Professeur, "Durand");
    salle = Ressource(G::Salle, "101");
    // L1 and L2 get S1 and nothing gets S2. Tests that need a closed period therefore add S2
    // themselves, without disturbing the open one.
    RessourcePeriode(l1, s1);
    RessourcePeriode(l2, s1);
    oral = Genre("Oral");
  }
  void TearDown() override {
    // The root lets go of the proxy list before the list is emptied and the services are released,
    // so it never points to a list whose services are gone. The transactions are unbound last.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The services the marking service calls: each call journalled; each
  // changes the records the real service would.
  void InscrireEnregistreurs() {
    TServiceEnregistreur& modules = Inscrire<IServiceModuleNotation>();
    // The call is journalled before the possible refusal, so a refused creation still leaves its
    // line in Journal.
    modules.Comportements["Creer"] = [this](const TAppel& a) {
      const std::string libelle = a.Valeur<std::string>("ALibelle");
      const uint32_t ressource = a.Valeur<uint32_t>("ANumeroRessource");
      Journal.push_back("Module.Creer " + libelle + " " + std::to_string(ressource));
      if (EchecModule) throw Exception("refus du module");
      // The new number is written into the call's own out argument, where the marking service
      // reads it. The order passed is the number of modules the resource already has: 0 for its
      // first module, 1 for the second, hence at the end.
      a.Valeur<uint32_t>("ANumeroCree") = ModuleNotation(
          ressource, libelle, static_cast<uint32_t>(modulesNotation->GetModulesDeRessource(ressource).size()));
    };
    // The option is journalled as its integer, which lets a test tell a call that cancels on error
    // from one that continues.
    modules.Comportements["Supprimer"] = [this](const TAppel& a) {
      const V t = a.Tableau("ATableauModulesNotation");
      Journal.push_back("Module.Supprimer " + Texte(t) + " " +
                        std::to_string(static_cast<int>(a.Valeur<TypeOptionOperationTableau>("AOption"))));
      for (uint32_t m : t) modulesNotation->SupprimerArticle(m);
    };
    // Moves the assignments for real, so that the tests can check which service owns them
    // afterwards and whether a rollback brings them back.
    Inscrire<IServiceDevoir>().Comportements["ModifierService"] = [this](const TAppel& a) {
      const V t = a.Tableau("ATableauDevoirs");
      const uint32_t service = a.Valeur<uint32_t>("ANumeroService");
      Journal.push_back("Devoir.ModifierService " + Texte(t) + " " + std::to_string(service) + " " +
                        std::to_string(static_cast<int>(a.Valeur<TypeOptionOperationTableau>("AOption"))));
      // Counts down at each call while it is not 0. With 2, the first call brings it to 1 and goes
      // on, the second brings it to 0 and throws; from then on the test on 0 stops the countdown
      // and later calls succeed. The throw comes before the loop, so the failing call itself moves
      // nothing.
      if (EchecDevoir && --EchecDevoir == 0) throw Exception("refus du devoir");
      for (uint32_t d : t) {
        TypeDevoir r;
        devoirs->LireArticleExistant(d, r);
        r.NumeroServiceNotation = service;
        devoirs->Modifier(d, r);
      }
    };
    // No behaviour is attached here, so calls to this service leave no line in Journal, and an
    // empty journal says nothing about them.
    Inscrire<IServiceAppreciation>();
  }
  template <class I>
  TServiceEnregistreur& Inscrire() {
    return essai_traitements::InscrireEnregistreur<I>(Liste, Gardes);
  }

  // The result starts at 0, so a creation that makes nothing and raises nothing returns 0.
  uint32_t Creer(uint32_t pere, V publics, V profs = {}) {
    uint32_t cree = 0;
    S->Creer(matiere, pere, publics, profs, cree);
    return cree;
  }
  // The list is sorted, so an expected list must be written in ascending number order, as in {l1,
  // l2, prof}, whatever the order in which the links were made.
  V Ressources(uint32_t service) {
    V v = ressourcesServices->GetRessourcesDuService(service);
    std::sort(v.begin(), v.end());
    return v;
  }
  // Gives the entry of a service in a module, with its parent and its order there. The tests call
  // it again for each check, so they read the present state of the table and not a pointer taken
  // before a change.
  const TypeRelationServiceNotationModuleNotation* Entree(uint32_t service, uint32_t module) {
    return servicesModules->Donnees(servicesModules->GetRelation(service, module));
  }
  uint32_t NombreServices() { return services->GetNbArticles(); }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceServiceNotationEssai* S = nullptr;
  // Calls received, in order. It grows through the whole test, so a test that checks a second step
  // clears it first.
  std::vector<std::string> Journal;
  // Stays in force for every module creation until it is reset, unlike EchecDevoir, which fails a
  // single call.
  bool EchecModule = false;
  int EchecDevoir = 0;  // the call (from 1) that fails; 0: none

  uint32_t semestres = 0, s1 = 0, s2 = 0;
  uint32_t l1 = 0, l2 = 0, l3 = 0, td = 0, groupe = 0, prof = 0, prof2 = 0, salle = 0, oral = 0;
};

// The options in the form the recording services journal them. The merge is expected to cancel on
// error, while the hand-over at creation and the removal of an empty module are expected to
// continue.
const std::string kOptAnnuler = std::to_string(static_cast<int>(OOT_AnnulerSiErreur));
const std::string kOptContinuer = std::to_string(static_cast<int>(OOT_ContinuerSiErreur));

// --- creation

TEST_F(StructureServicesNotation, CreerSansPromotionAvecPeriodesNeCreeRien) {
  const uint32_t td3 = Ressource(G::TD, "TD3");
  DansPartition(td3, Partition(l3, "Groupes"));
  // L1 has a period and L3 has none. As a grouping, the two are refused together, whereas passing
  // L1 and L3 as separate publics, in a later test, keeps L1 and only drops L3.
  const uint32_t groupe3 = Ressource(G::Groupe, "L1 et L3");
  Relier(groupe3, l1);
  Relier(groupe3, l3);
  const struct {
    const char* Cas;
    V Publics, Profs;
  } cas[] = {
      {"professeurs seuls", {}, {prof, prof2}},
      {"promotion sans période", {l3}, {prof}},
      {"TD d'une promotion sans période", {td3}, {prof}},
      {"regroupement dont un membre est sans période", {groupe3}, {prof}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The outcome is 0 without an exception: Creer is called outside Refus, so a throw would fail
    // the test. The empty journal shows that no module was made on the way.
    EXPECT_EQ(Creer(0, c.Publics, c.Profs), 0u);
    EXPECT_EQ(NombreServices(), 0u);
    EXPECT_TRUE(Journal.empty());
  }
}

// A teacher, a room and an unknown number are each tried after the valid L1. The count of 0 shows
// that the valid public does not get a service created before the bad one is noticed.
TEST_F(StructureServicesNotation, CreerRefuseUnPublicQuiNEnEstPasUn) {
  for (uint32_t r : {prof, salle, 999u}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Refus([&] { Creer(0, {l1, r}); }), "Modification impossible");
    EXPECT_EQ(NombreServices(), 0u);
  }
}

// Sub-services have a single level: b is already under a, so it cannot become a parent in its
// turn.
TEST_F(StructureServicesNotation, CreerRefuseUnSousServiceDeSousService) {
  const uint32_t a = ServiceNotation(), b = ServiceNotation();
  SousService(a, b);
  EXPECT_EQ(Refus([&] { Creer(b, {l1}); }), "Modification impossible");
  EXPECT_EQ(NombreServices(), 2u);
  EXPECT_EQ(sousServices->GetSousServices(b), V{});
}

// A creation with a parent asks for the right over sub-services, and a creation with parent 0 for
// the right over services. Each half refuses one right only, so holding the other one is not
// enough.
TEST_F(StructureServicesNotation, CreerDemandeLeDroitSelonLePere) {
  const uint32_t a = ServiceNotation();
  S->Refuses = {TypeDroitServiceNotation::GererSousServiceNotation};
  EXPECT_EQ(Refus([&] { Creer(a, {l1}); }), "Droits insuffisants");
  S->Refuses = {TypeDroitServiceNotation::GererServiceNotation};
  EXPECT_EQ(Refus([&] { Creer(0, {l1}); }), "Droits insuffisants");
  EXPECT_EQ(NombreServices(), 1u);
}

// Without a parent there are no kinds to copy, so the new service gets both kinds of the base.
TEST_F(StructureServicesNotation, CreerSansPereDonneTousLesGenresDeLaBase) {
  const uint32_t s = Creer(0, {l1, l3}, {prof});
  ASSERT_NE(s, 0u);
  EXPECT_EQ(services->Donnees(s)->NumeroMatiere, matiere);
  // L3 has no period: left out.
  EXPECT_EQ(Ressources(s), (V{l1, prof}));
  const V genres = genresServices->GetGenresDuService(s);
  EXPECT_EQ(genres, (V{ecrit, oral}));
  for (uint32_t n : genresServices->GetRelationsDuService(s)) {
    const TypeRelationServiceNotationGenreNotation* g = genresServices->Donnees(n);
    EXPECT_EQ(g->Coefficient, 256);
    // Exactly one kind may be the default, the one with the lowest number; the flag must be false
    // on the other.
    EXPECT_EQ(g->Defaut, g->NumeroGenreNotation == std::min(ecrit, oral));
  }
  // Placed in a new module of L1 labelled like the subject.
  const uint32_t module = modulesNotation->GetModuleParLibelle(l1, "Mathématiques");
  ASSERT_NE(module, 0u);
  ASSERT_NE(Entree(s, module), nullptr);
  // Parent 0 marks an entry at the top level of the module.
  EXPECT_EQ(Entree(s, module)->NumeroServicePere, 0u);
}

TEST_F(StructureServicesNotation, LePremierSousServiceReprendLesDevoirsDuPere) {
  // A parent in the module of L1 after another service, with a kind of its
  // own and two assignments.
  const uint32_t module = ModuleNotation(l1, "UE 1", 0);
  const uint32_t autre = ServiceNotation(), a = ServiceNotation();
  RessourceService(l1, a);
  // Two entries at the top level, autre at 0 and a at 1, so that the orders expected below cannot
  // be confused: entries under a start again from 0.
  DansModule(autre, module, 0, 0);
  DansModule(a, module, 0, 1);
  // The parent has one kind only, with coefficient 512. A sub-service built from the base's kinds
  // would have two kinds at 256, so the checks below can tell a copy of the parent from the
  // general rule.
  TypeRelationServiceNotationGenreNotation g;
  genresServices->InitialiserArticle(g);
  g.NumeroServiceNotation = a;
  g.NumeroGenreNotation = oral;
  g.Coefficient = 512;
  g.Defaut = true;
  genresServices->Creer(g);
  const uint32_t d1 = Devoir(a, 150), d2 = Devoir(a, 160);

  const uint32_t b = Creer(a, {l1}, {prof});
  ASSERT_NE(b, 0u);
  EXPECT_EQ(sousServices->GetServicePere(b), a);
  // One line in the whole journal: both assignments go in a single call, and no module is created
  // because the parent's module already exists.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Devoir.ModifierService " + Texte({d1, d2}) + " " +
                                               std::to_string(b) + " " + kOptContinuer}));
  EXPECT_EQ(devoirs->GetDevoirsDuService(b), (V{d1, d2}));
  // Last under its parent in the parent's module; the parent's kinds.
  ASSERT_NE(Entree(b, module), nullptr);
  EXPECT_EQ(Entree(b, module)->NumeroServicePere, a);
  // The order counts among the entries of the same parent: b is the first under a and gets 0, even
  // though two entries precede it in the module.
  EXPECT_EQ(Entree(b, module)->Ordre, 0u);
  ASSERT_EQ(genresServices->GetRelationsDuService(b).size(), 1u);
  const TypeRelationServiceNotationGenreNotation* copie =
      genresServices->Donnees(genresServices->GetRelationsDuService(b)[0]);
  EXPECT_EQ(copie->NumeroGenreNotation, oral);
  EXPECT_EQ(copie->Coefficient, 512);
  EXPECT_TRUE(copie->Defaut);

  // The second sub-service goes after the first; the parent has no
  // assignment left to hand over.
  Journal.clear();
  const uint32_t c = Creer(a, {l1});
  ASSERT_NE(c, 0u);
  // The assignments went to b at the first creation, so this one has nothing to move and must not
  // call the assignment service with an empty list.
  EXPECT_TRUE(Journal.empty());
  ASSERT_NE(Entree(c, module), nullptr);
  EXPECT_EQ(Entree(c, module)->Ordre, 1u);
  // Two entries were added below a, and its own place at the top level has not moved.
  EXPECT_EQ(Entree(a, module)->Ordre, 1u);
}

// The service must already exist when the failure comes for the rollback to be tested. The parent
// has no module, so placing the new sub-service calls the module creation, which throws.
TEST_F(StructureServicesNotation, UneExceptionApresLaCreationNeLaisseRien) {
  const uint32_t a = ServiceNotation();
  RessourceService(l1, a);
  const uint32_t d = Devoir(a, 150);
  EchecModule = true;  // the parent has no module for L1 yet
  // The counts are taken after the parent and its link to L1 are in place, so the comparison
  // covers only what the failed creation may have added.
  const uint32_t entrees = servicesModules->GetNbArticles(), liens = ressourcesServices->GetNbArticles(),
                 genres = genresServices->GetNbArticles();
  EXPECT_NE(Refus([&] { Creer(a, {l1}, {prof}); }), "");
  EXPECT_EQ(NombreServices(), 1u);
  EXPECT_EQ(sousServices->GetNbArticles(), 0u);
  EXPECT_EQ(servicesModules->GetNbArticles(), entrees);
  EXPECT_EQ(ressourcesServices->GetNbArticles(), liens);
  EXPECT_EQ(genresServices->GetNbArticles(), genres);
  EXPECT_EQ(devoirs->GetNumeroServiceNotation(d), a);
}

// --- module placement

TEST_F(StructureServicesNotation, PlacementDansLesModules) {
  // Used as the label a promotion shows instead of "Mathématiques", in the rows marked as
  // personalised.
  const uint32_t physique = Matiere("Physique");
  const struct {
    const char* Cas;
    bool ParTD;                  // the public is a TD group of the promotion
    bool Personnalisee;          // the promotion shows the subject as "Physique"
    std::string ModuleExistant;  // a module of the promotion
    bool Contient;               // which already holds the service
    std::string Libelle;         // the module expected
    bool Cree;                   // made through the module service
  } cas[] = {
      {"module qui contient déjà le service", true, false, "UE libre", true, "UE libre", false},
      {"module du libellé de la matière", false, false, "Mathématiques", false, "Mathématiques", false},
      {"module du libellé personnalisé", false, true, "Physique", false, "Physique", false},
      {"nouveau module au libellé de la matière", false, false, "", false, "Mathématiques", true},
      {"nouveau module au libellé personnalisé", true, true, "", false, "Physique", true},
  };
  int i = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Journal.clear();
    // Each row has a promotion of its own, P1 to P5, so a module made or found for one row cannot
    // satisfy the next.
    const uint32_t promotion = Ressource(G::Classe, "P" + std::to_string(++i));
    uint32_t public_ = promotion;
    // The public is then the group, but the module is still expected on the promotion above it:
    // the checks compare its owner with promotion, not with public_.
    if (c.ParTD) {
      public_ = Ressource(G::TD, "TD P" + std::to_string(i));
      DansPartition(public_, Partition(promotion, "Groupes"));
    }
    if (c.Personnalisee) {
      // Links the promotion and the subject to a second subject whose label replaces the first:
      // the module is then looked for, or created, as "Physique".
      TypeRelationRessourceMatiere perso;
      racine->XiRelationRessourceMatiere()->InitialiserArticle(perso);
      perso.GenreRessource = G::Classe;
      perso.NumeroRessource = promotion;
      perso.NumeroMatiere = matiere;
      perso.NumeroMatierePerso = physique;
      racine->XiRelationRessourceMatiere()->Creer(perso);
    }
    const uint32_t s = ServiceNotation();
    // In the first row the service already sits in "UE libre". That module wins although its label
    // is not the subject's, so the search by content comes before the search by label.
    if (!c.ModuleExistant.empty()) {
      const uint32_t m = ModuleNotation(promotion, c.ModuleExistant, 0);
      if (c.Contient) DansModule(s, m, 0, 0);
    }
    const uint32_t module = S->ModuleDePlacement(s, public_);
    ASSERT_NE(module, 0u);
    EXPECT_EQ(modulesNotation->Donnees(module)->Libelle, c.Libelle);
    EXPECT_EQ(modulesNotation->GetNumeroRessource(module), promotion);
    // Tells a module that was found from one that was made, which its label alone does not show:
    // the journal must have exactly one creation or stay empty.
    EXPECT_EQ(Journal, c.Cree ? std::vector<std::string>{"Module.Creer " + c.Libelle + " " + std::to_string(promotion)}
                              : std::vector<std::string>{});
    // A sub-service is placed by its parent's subject and modules.
    const uint32_t sous = ServiceNotation(Matiere("Chimie " + std::to_string(i)));
    SousService(s, sous);
    EXPECT_EQ(S->ModuleDePlacement(sous, public_), module);
  }
}

// An entry goes last among those of its parent. Under a, b holds 0 and c gets 1; at the top level
// a holds 0 and d gets 1, without counting b and c.
TEST_F(StructureServicesNotation, EntreeDeModuleALaFinDuPere) {
  const uint32_t module = ModuleNotation(l1, "UE 1", 0);
  const uint32_t a = ServiceNotation(), b = ServiceNotation(), c = ServiceNotation(), d = ServiceNotation();
  DansModule(a, module, 0, 0);
  DansModule(b, module, a, 0);
  S->AjouterEntreeModule(c, module, a);
  S->AjouterEntreeModule(d, module, 0);
  // A second call with another parent neither moves nor doubles the entry: c keeps parent a and
  // order 1.
  S->AjouterEntreeModule(c, module, 0);  // already there: unchanged
  EXPECT_EQ(Entree(c, module)->NumeroServicePere, a);
  EXPECT_EQ(Entree(c, module)->Ordre, 1u);
  EXPECT_EQ(Entree(d, module)->NumeroServicePere, 0u);
  EXPECT_EQ(Entree(d, module)->Ordre, 1u);
}

// --- automatic generation

class GenerationServicesNotation : public StructureServicesNotation {
 protected:
  // A course of the subject on weeks 1 to 10 with these resources.
  uint32_t CoursAvec(V ressources, TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    // The course and the links to its resources cover the same weeks, so each resource takes part
    // in the course for its whole length.
    const uint32_t c = CoursPlace(0, 2, essai::Semaines(1, 10), TypeEtatCours::Pose, parente);
    for (uint32_t r : ressources) Lier(c, r, essai::Semaines(1, 10));
    return c;
  }
  // A service of the subject with these resources, written straight in.
  uint32_t ServiceAvec(V ressources) {
    // Bypasses Creer, so the service gets no module entry from it, no right is checked and the
    // journal stays empty. The generation tests can thus start from an existing service without
    // side effects.
    const uint32_t s = ServiceNotation();
    for (uint32_t r : ressources) RessourceService(r, s);
    return s;
  }
  // Gives -1 when there is no table result, so a missing result cannot pass for a run with 0
  // successes.
  int32_t Succes(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t = Tableau(r);
    return t ? t->GetNbSucces() : -1;
  }
  // The tests of what is skipped go through the three modes, since those rules do not depend on
  // the mode.
  static constexpr Opt kModes[] = {Opt::TOGSN_CreerServiceTD, Opt::TOGSN_CreerSousServiceTD,
                                   Opt::TOGSN_NePasCreerServiceTD};
};

TEST_F(GenerationServicesNotation, SansPeriodeOuverteRienNEstCreeNiCompte) {
  const uint32_t l4 = Ressource(G::Classe, "L4");
  RessourcePeriode(l4, s1, true);  // closed only
  const uint32_t td3 = Ressource(G::TD, "TD3");
  DansPartition(td3, Partition(l3, "Groupes"));
  // None of the three publics can receive a service: L3 has no period, L4 only a closed one, and
  // TD3 depends on L3. The teacher alone does not justify one either.
  const uint32_t c = CoursAvec({l3, l4, td3, prof});
  for (Opt mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Intf<IResultat> r = S->GenerationAutomatique(V{c}, mode, OOT_ContinuerSiErreurRetourSucces);
    EXPECT_EQ(Succes(r), 0);
    // A course left aside is neither a success nor a failure: 0 successes and an empty list of
    // failures.
    EXPECT_TRUE(Tableau(r)->GetNumerosEnEchec().empty());
    EXPECT_EQ(NombreServices(), 0u);
    EXPECT_TRUE(Journal.empty());
  }
}

// Three reasons to skip in one call: a course whose resources match those of an existing service,
// a course of the parent kind, and a number that matches no course. L2 has an open period, so only
// the kind of the second course keeps it from getting a service.
TEST_F(GenerationServicesNotation, ServiceIdentiqueEtCoursPereSautes) {
  const uint32_t existant = ServiceAvec({l1, prof});
  const uint32_t c = CoursAvec({l1, prof});
  const uint32_t pere = CoursAvec({l2, prof2}, TypeParenteCours::CoursPere);
  for (Opt mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Intf<IResultat> r = S->GenerationAutomatique(V{c, pere, 999}, mode, OOT_ContinuerSiErreurRetourSucces);
    EXPECT_EQ(Succes(r), 0);
    EXPECT_EQ(services->GetServicesDeMatiere(matiere), V{existant});
  }
}

TEST_F(GenerationServicesNotation, UnServiceCreeParCoursEtCompte) {
  // The two courses share neither class nor teacher, so neither can be covered by the service made
  // for the other.
  const uint32_t c1 = CoursAvec({l1, prof}), c2 = CoursAvec({l2, prof2});
  const Intf<IResultat> r =
      S->GenerationAutomatique(V{c1, c2}, Opt::TOGSN_CreerServiceTD, OOT_ContinuerSiErreurRetourSucces);
  EXPECT_EQ(Succes(r), 2);
  const V crees = services->GetServicesDeMatiere(matiere);
  ASSERT_EQ(crees.size(), 2u);
  // The services come out in the order of the courses passed, which lets the test pair them by
  // index.
  EXPECT_EQ(Ressources(crees[0]), (V{l1, prof}));
  EXPECT_EQ(Ressources(crees[1]), (V{l2, prof2}));
  EXPECT_EQ(sousServices->GetServicePere(crees[0]), 0u);
  // Run again: both exist now.
  EXPECT_EQ(Succes(S->GenerationAutomatique(V{c1, c2}, Opt::TOGSN_CreerServiceTD,
                                            OOT_ContinuerSiErreurRetourSucces)),
            0);
}

TEST_F(GenerationServicesNotation, SousServiceTDSousUnPereCree) {
  // An existing service of L1 taught by another teacher: it is to go under
  // the parent the generation makes.
  const uint32_t existant = ServiceAvec({l1, prof2});
  const uint32_t c = CoursAvec({l1, prof});
  const Intf<IResultat> r =
      S->GenerationAutomatique(V{c}, Opt::TOGSN_CreerSousServiceTD, OOT_ContinuerSiErreurRetourSucces);
  // Two services are made but one is counted: the parent made on the way does not add to the
  // successes.
  EXPECT_EQ(Succes(r), 1);
  const V tous = services->GetServicesDeMatiere(matiere);
  // The existing service, the parent and the new sub-service. The existing one comes first in the
  // list, so the parent is at index 1 and the new service at 2.
  ASSERT_EQ(tous.size(), 3u);
  // The parent first (L1 only), then the service under it.
  const uint32_t pere = tous[1], cree = tous[2];
  EXPECT_EQ(Ressources(pere), V{l1});
  EXPECT_EQ(sousServices->GetServicePere(pere), 0u);
  EXPECT_EQ(Ressources(cree), (V{l1, prof}));
  EXPECT_EQ(sousServices->GetServicePere(cree), pere);
  EXPECT_EQ(sousServices->GetServicePere(existant), pere);
}

// --- merge

TEST_F(StructureServicesNotation, FusionnerAucunOuUnSeul) {
  // Starts at 99 so that the check for 0 below proves that the merge wrote the result even for an
  // empty list.
  uint32_t fusionne = 99;
  EXPECT_FALSE(S->Fusionner({}, fusionne));
  EXPECT_EQ(fusionne, 0u);
  const uint32_t a = ServiceNotation();
  RessourceService(l1, a);
  const uint32_t d = Devoir(a, 150);
  // A single service is a merge already done: the call succeeds, returns the service itself and
  // moves no assignment.
  EXPECT_TRUE(S->Fusionner(V{a}, fusionne));
  EXPECT_EQ(fusionne, a);
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(NombreServices(), 1u);
  EXPECT_EQ(Ressources(a), V{l1});
  EXPECT_EQ(devoirs->GetNumeroServiceNotation(d), a);
}

// Three services, each with one resource the others lack and one assignment, so that after a merge
// each part can be traced back to the service it came from.
class FusionServicesNotation : public StructureServicesNotation {
 protected:
  void SetUp() override {
    StructureServicesNotation::SetUp();
    a = ServiceNotation();
    b = ServiceNotation();
    c = ServiceNotation();
    RessourceService(l1, a);
    RessourceService(prof, b);
    RessourceService(l2, c);
    da = Devoir(a, 150);
    db = Devoir(b, 150);
    dc = Devoir(c, 150);
  }
  // Keeps the journal lines that start with "Devoir.". The merge may also call the module service,
  // and those calls are not what the merge tests compare.
  std::vector<std::string> AppelsDevoirs() {
    std::vector<std::string> v;
    for (const std::string& j : Journal)
      if (j.rfind("Devoir.", 0) == 0) v.push_back(j);
    return v;
  }
  uint32_t a = 0, b = 0, c = 0, da = 0, db = 0, dc = 0;
};

TEST_F(FusionServicesNotation, TroisServicesFusionnesDansLePremier) {
  uint32_t fusionne = 0;
  // The first service of the list is the one that remains; the other two are deleted once it has
  // taken over their content.
  EXPECT_TRUE(S->Fusionner(V{a, b, c}, fusionne));
  EXPECT_EQ(fusionne, a);
  const std::string tous = Texte({da, db, dc});
  // Two moves are expected, each with all three assignments: first to b, then to a. The order
  // matters to the next test, where failing call 1 or call 2 stops the merge at different stages.
  EXPECT_EQ(AppelsDevoirs(),
            (std::vector<std::string>{"Devoir.ModifierService " + tous + " " + std::to_string(b) + " " + kOptAnnuler,
                                      "Devoir.ModifierService " + tous + " " + std::to_string(a) + " " + kOptAnnuler}));
  EXPECT_EQ(Ressources(a), (V{l1, l2, prof}));
  EXPECT_EQ(devoirs->GetDevoirsDuService(a), (V{da, db, dc}));
  EXPECT_TRUE(services->ArticleExiste(a));
  EXPECT_FALSE(services->ArticleExiste(b));
  EXPECT_FALSE(services->ArticleExiste(c));
}

// The three rows use the same services, so each also relies on the previous rollback being
// complete. The failures come at the first move, at the second one, and at the deletion of c once
// both moves have gone through.
TEST_F(FusionServicesNotation, UnEchecAnnuleTout) {
  const struct {
    const char* Cas;
    int EchecDevoir;
    bool ClotureDeC;
  } cas[] = {
      {"le premier déplacement des devoirs", 1, false},
      {"le second déplacement des devoirs", 2, false},
      {"la suppression d'un service à période close", 0, true},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Cas);
    // Set again for each row because the countdown has used up the previous value; 0 lets every
    // move succeed, so that the last row reaches the deletion.
    EchecDevoir = k.EchecDevoir;
    uint32_t lien = 0, cloture = 0;
    // S2 is active for c and closed for L2, the class of c, which is enough to refuse its
    // deletion.
    if (k.ClotureDeC) {
      lien = PeriodeService(s2, c, true);
      cloture = RessourcePeriode(l2, s2, true);
    }
    uint32_t fusionne = 0;
    EXPECT_NE(Refus([&] { S->Fusionner(V{a, b, c}, fusionne); }), "");
    EXPECT_EQ(NombreServices(), 3u);
    EXPECT_EQ(Ressources(a), V{l1});
    EXPECT_EQ(Ressources(b), V{prof});
    EXPECT_EQ(Ressources(c), V{l2});
    EXPECT_EQ(devoirs->GetNumeroServiceNotation(da), a);
    EXPECT_EQ(devoirs->GetNumeroServiceNotation(db), b);
    EXPECT_EQ(devoirs->GetNumeroServiceNotation(dc), c);
    // After a refusal no transaction may remain current, or the next operation would run inside a
    // failed one.
    Intf<ITransactionBase> ouverte;
    Transactions->GetTransactionCourante(ouverte);
    EXPECT_FALSE(ouverte);
    // Both records were added outside the merge, so its rollback does not remove them; the row
    // clears them itself to give the fixture back as it was.
    if (lien) periodesServices->SupprimerArticle(lien);
    if (cloture) ressourcesPeriodes->SupprimerArticle(cloture);
  }
}

// --- deletion

TEST_F(StructureServicesNotation, SupprimerUnPereEtSonSousServiceUnSeulSucces) {
  const uint32_t a = Creer(0, {l1}, {prof});
  ASSERT_NE(a, 0u);
  const uint32_t b = Creer(a, {l1});
  ASSERT_NE(b, 0u);
  // The sub-service is listed before its parent, and the parent takes its sub-services along
  // anyway. The pair must still count as one success, with no failure for a service that is
  // already gone.
  const Intf<IResultat> r = S->Supprimer(V{b, a}, OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_TRUE(t->GetNumerosEnEchec().empty());
  EXPECT_EQ(NombreServices(), 0u);
  // The links are checked by service number, because a deleted service must leave no resource,
  // kind, module or period entry that still refers to it.
  for (uint32_t s : {a, b}) {
    EXPECT_TRUE(ressourcesServices->GetRessourcesDuService(s).empty());
    EXPECT_TRUE(genresServices->GetRelationsDuService(s).empty());
    EXPECT_TRUE(servicesModules->GetRelationsDuService(s).empty());
    EXPECT_TRUE(periodesServices->GetPeriodesDuService(s).empty());
  }
  EXPECT_EQ(sousServices->GetNbArticles(), 0u);
  // The module made for the service, left empty, went through the module
  // service.
  EXPECT_EQ(modulesNotation->GetModuleParLibelle(l1, "Mathématiques"), 0u);
}

TEST_F(StructureServicesNotation, SupprimerRefuseAvantToutChangement) {
  enum Forme { SansPere, SousServiceParmiDeux, SeulSousService };
  // The last row combines two rules. Assignments alone would not stop the deletion of an only
  // sub-service, since they go back to the parent; the closed period does, and it must do so
  // before the assignments are handed over.
  const struct {
    const char* Cas;
    Forme Forme;
    bool AvecDevoir, Cloture;
  } cas[] = {
      {"service sans père avec devoirs", SansPere, true, false},
      {"sous-service avec devoirs et un frère", SousServiceParmiDeux, true, false},
      {"période active close", SansPere, false, true},
      {"seul sous-service avec devoirs et une période active close", SeulSousService, true, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const uint32_t pere = ServiceNotation(), x = ServiceNotation();
    if (c.Forme != SansPere) SousService(pere, x);
    // With a brother under the same parent, x is no longer the only sub-service, and its
    // assignments can no longer go back to the parent.
    if (c.Forme == SousServiceParmiDeux) SousService(pere, ServiceNotation());
    RessourceService(l1, x);
    const uint32_t d = c.AvecDevoir ? Devoir(x, 150) : 0;
    uint32_t cloture = 0;
    // The deletion is blocked by a period that is active for the service and closed for its class,
    // so both records are needed.
    if (c.Cloture) {
      PeriodeService(s2, x, true);
      cloture = RessourcePeriode(l1, s2, true);
    }
    const Intf<IResultat> r = S->Supprimer(V{x}, OOT_ContinuerSiErreurRetourSucces);
    Intf<IResultatOperationTableau> t = Tableau(r);
    ASSERT_TRUE(t);
    // The refusal is reported as a number in the result and not thrown, because the option asks to
    // continue on error.
    EXPECT_EQ(t->GetNumerosEnEchec(), V{x});
    EXPECT_TRUE(services->ArticleExiste(x));
    EXPECT_EQ(Ressources(x), V{l1});
    // The assignment must still belong to x: had it gone to the parent before the refusal, the
    // refused deletion would have left a change behind.
    if (d) EXPECT_EQ(devoirs->GetNumeroServiceNotation(d), x);
    // L1 is shared by the rows, so a closure left in place would refuse the following ones for the
    // wrong reason.
    if (cloture) ressourcesPeriodes->SupprimerArticle(cloture);
  }
}

// The counterpart of the refusals above: without a brother and without a closed period,
// assignments do not block the deletion. They return to the parent, as the first sub-service had
// taken them over at its creation.
TEST_F(StructureServicesNotation, SupprimerLeSeulSousServiceRendSesDevoirsAuPere) {
  const uint32_t pere = ServiceNotation(), x = ServiceNotation();
  SousService(pere, x);
  const uint32_t d = Devoir(x, 150);
  const Intf<IResultat> r = S->Supprimer(V{x}, OOT_ContinuerSiErreurRetourSucces);
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
  EXPECT_FALSE(services->ArticleExiste(x));
  EXPECT_EQ(devoirs->GetNumeroServiceNotation(d), pere);
  EXPECT_TRUE(sousServices->GetSousServices(pere).empty());
}

TEST_F(StructureServicesNotation, SupprimerDemandeLeDroitSelonLePere) {
  const uint32_t pere = ServiceNotation(), x = ServiceNotation();
  SousService(pere, x);
  // Without the sub-service right, neither the sub-service nor its parent
  // (which takes its sub-services along) goes.
  S->Refuses = {TypeDroitServiceNotation::GererSousServiceNotation};
  EXPECT_EQ(Tableau(S->Supprimer(V{x}, OOT_ContinuerSiErreurRetourSucces))->GetNumerosEnEchec(), V{x});
  EXPECT_EQ(Tableau(S->Supprimer(V{pere}, OOT_ContinuerSiErreurRetourSucces))->GetNumerosEnEchec(), V{pere});
  EXPECT_EQ(NombreServices(), 2u);
  EXPECT_EQ(sousServices->GetServicePere(x), pere);
  // The sub-service asks only its own right.
  S->Refuses = {TypeDroitServiceNotation::GererServiceNotation};
  // The sub-service goes although the right over services is refused. The parent, now without
  // sub-services, is then refused for lack of that same right.
  EXPECT_EQ(Tableau(S->Supprimer(V{x}, OOT_ContinuerSiErreurRetourSucces))->GetNbSucces(), 1);
  EXPECT_EQ(Tableau(S->Supprimer(V{pere}, OOT_ContinuerSiErreurRetourSucces))->GetNumerosEnEchec(), V{pere});
  EXPECT_EQ(NombreServices(), 1u);
}

// Three modules for three outcomes. The one of L1 with the subject's label is left empty and goes;
// "UE libre" is left empty too but stays because of its label; the one of L2 has the right label
// but still holds autre.
TEST_F(StructureServicesNotation, SupprimerEnleveLeModuleVideAuLibelleDeLaMatiere) {
  const uint32_t s = ServiceNotation(), autre = ServiceNotation();
  const uint32_t vide = ModuleNotation(l1, "Mathématiques", 0);
  const uint32_t autreLibelle = ModuleNotation(l1, "UE libre", 1);
  const uint32_t occupe = ModuleNotation(l2, "Mathématiques", 0);
  DansModule(s, vide, 0, 0);
  DansModule(s, autreLibelle, 0, 0);
  DansModule(s, occupe, 0, 0);
  DansModule(autre, occupe, 0, 1);
  EXPECT_EQ(Tableau(S->Supprimer(V{s}, OOT_ContinuerSiErreurRetourSucces))->GetNbSucces(), 1);
  // The one call names only the module to remove, so the two others were not submitted and then
  // refused: they were never sent.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Module.Supprimer " + Texte({vide}) + " " + kOptContinuer}));
  EXPECT_FALSE(modulesNotation->ArticleExiste(vide));
  EXPECT_TRUE(modulesNotation->ArticleExiste(autreLibelle));
  EXPECT_TRUE(modulesNotation->ArticleExiste(occupe));
}

// --- registration

TEST_F(StructureServicesNotation, NumerosDArticlesDeclaresSurLeursTables) {
  TXiClientServeur_* const services_ = services;
  TXiClientServeur_* const ressources_ = ressources;
  TXiClientServeur_* const periodes = periodesNotation;
  TXiClientServeur_* const genres_ = genresNotation;
  TXiClientServeur_* const matieres_ = matieres;
  // The suffix ".Elements" stands for the numbers inside an array parameter; a parameter that is a
  // single number is written with its name alone.
  const char* const kS = "ANumerosServicesNotation.Elements";
  // Each row gives an operation, one of its parameters and the table whose articles that parameter
  // numbers. A parameter that carries article numbers needs a row here when an operation is added
  // or changed.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroMatiere", matieres_},
      {"Creer", "ANumeroServicePere", services_},
      {"Creer", "ANumerosPublics.Elements", ressources_},
      {"Creer", "ANumerosProfs.Elements", ressources_},
      {"Creer", "ANumeroCree", services_},
      {"GenerationAutomatique", "ANumerosCours.Elements", cours},
      {"Fusionner", kS, services_},
      {"Fusionner", "ANumeroServiceFusionne", services_},
      {"ModifierMatiere", kS, services_},
      {"ModifierMatiere", "ANumeroMatiere", matieres_},
      {"ModifierModule", kS, services_},
      {"ModifierModule", "ANumeroPromotion", ressources_},
      {"ModifierModule", "ANumeroModuleNotation", modulesNotation},
      {"ModifierOrdre", "ANumeroServiceNotation", services_},
      {"ModifierOrdre", "ANumeroPromotion", ressources_},
      {"ModifierEstFacultatif", kS, services_},
      {"ModifierAvecParamParDefaut", kS, services_},
      {"ModifierOptionsBulletin", kS, services_},
      {"ModifierMoyenneEliminatoireECTS", kS, services_},
      {"ModifierNombrePointECTS", kS, services_},
      {"ModifierMoyenneSeuilECTS", kS, services_},
      {"Supprimer", kS, services_},
      {"ModifierPere", kS, services_},
      {"ModifierPere", "ANumeroPere", services_},
      {"AjouterRessources", kS, services_},
      {"AjouterRessources", "ANumerosRessources.Elements", ressources_},
      {"EnleverRessources", kS, services_},
      {"EnleverRessources", "ANumerosRessources.Elements", ressources_},
      {"AjouterPeriodesNotation", kS, services_},
      {"AjouterPeriodesNotation", "ANumerosPeriodesNotation.Elements", periodes},
      {"EnleverPeriodesNotation", kS, services_},
      {"EnleverPeriodesNotation", "ANumerosPeriodesNotation.Elements", periodes},
      {"ModifierPeriodesActives", kS, services_},
      {"ModifierPeriodesActives", "ANumerosPeriodesNotation.Elements", periodes},
      {"ModifierMoyenneParSousMatiereDePeriodeNotation", kS, services_},
      {"ModifierMoyenneParSousMatiereDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierAvecBonusDePeriodeNotation", kS, services_},
      {"ModifierAvecBonusDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierCoefficientDePeriodeNotation", kS, services_},
      {"ModifierCoefficientDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierArrondiEleveDePeriodeNotation", kS, services_},
      {"ModifierArrondiEleveDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierArrondiClasseDePeriodeNotation", kS, services_},
      {"ModifierArrondiClasseDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierCoefficientNoteHauteDePeriodeNotation", kS, services_},
      {"ModifierCoefficientNoteHauteDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      {"ModifierCoefficientNoteBasseDePeriodeNotation", kS, services_},
      {"ModifierCoefficientNoteBasseDePeriodeNotation", "ANumeroPeriodeNotation", periodes},
      // The services and the period of the bonus, as every other
      // per-period operation.
      {"ModifierBonusMalusDEleve", kS, services_},
      {"ModifierBonusMalusDEleve", "ANumeroPeriodeNotation", periodes},
      {"ModifierBonusMalusDEleve", "ANumeroEleve", eleves},
      {"AjouterGenresDeNotation", kS, services_},
      {"AjouterGenresDeNotation", "ANumerosGenresNotation.Elements", genres_},
      {"EnleverGenresDeNotation", kS, services_},
      {"EnleverGenresDeNotation", "ANumerosGenresNotation.Elements", genres_},
      {"ModifierCoefficientDeGenreNotation", kS, services_},
      {"ModifierCoefficientDeGenreNotation", "ANumeroGenreNotation", genres_},
      {"ModifierGenreParDefautDeService", kS, services_},
      {"ModifierGenreParDefautDeService", "ANumeroGenreNotation", genres_},
  };
  // The 31 operations, in their slots.
  const char* const operations[] = {"Creer",
                                    "GenerationAutomatique",
                                    "Fusionner",
                                    "ModifierMatiere",
                                    "ModifierModule",
                                    "ModifierOrdre",
                                    "ModifierEstFacultatif",
                                    "ModifierAvecParamParDefaut",
                                    "ModifierPere",
                                    "ModifierOptionsBulletin",
                                    "AjouterRessources",
                                    "EnleverRessources",
                                    "AjouterPeriodesNotation",
                                    "EnleverPeriodesNotation",
                                    "ModifierPeriodesActives",
                                    "ModifierMoyenneEliminatoireECTS",
                                    "ModifierMoyenneParSousMatiereDePeriodeNotation",
                                    "ModifierAvecBonusDePeriodeNotation",
                                    "ModifierCoefficientDePeriodeNotation",
                                    "ModifierArrondiEleveDePeriodeNotation",
                                    "ModifierArrondiClasseDePeriodeNotation",
                                    "ModifierCoefficientNoteHauteDePeriodeNotation",
                                    "ModifierCoefficientNoteBasseDePeriodeNotation",
                                    "ModifierBonusMalusDEleve",
                                    "ModifierNombrePointECTS",
                                    "ModifierMoyenneSeuilECTS",
                                    "AjouterGenresDeNotation",
                                    "EnleverGenresDeNotation",
                                    "ModifierCoefficientDeGenreNotation",
                                    "ModifierGenreParDefautDeService",
                                    "Supprimer"};

  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceServiceNotation::IID);
  // GetInfoService is called on the generic proxy class, hence the cast; a missing proxy and a
  // proxy of another class both end as null and stop the test at the next line.
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // Three slots come before the operations, so operation i is at 3 + i: Creer at 3 and Supprimer
  // at 33. The count is asserted first, so the loop does not read past the last method.
  ASSERT_EQ(info->GetNombreMethodes(), 3 + 31);
  // The names are compared slot by slot, so two operations exchanged in the registration fail even
  // though the total is right. A new operation changes the list and both uses of 31.
  for (int32_t i = 0; i < 31; ++i) EXPECT_EQ(info->GetInfoMethodeDIndice(3 + i)->FNom, operations[i]);
  essai_services::VerifierNumerosSurTables(Liste, IServiceServiceNotation::IID, attendus);
}

}  // namespace kc::essai_services_notation
