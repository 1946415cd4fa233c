// The marking-module service on the model's fixture with real transactions:
// the creation (the promotion of a TD, the place and periods given, the
// refusals, the rights), the order moves, the ECTS bounds, the periods and
// their roundings, the kind and table of each array result, the deletion
// that closes the gap and deletes the module's marking services through the
// real marking-service service (all or nothing), and the registration of
// every article-number parameter.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceModuleNotation.h"
#include "services/ServiceServiceNotation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_modules_notation {

using essai_services::MessageElement;
using essai_services::Refus;
using G = TypeGenreRessource;
using V = std::vector<uint32_t>;
using D = TypeDroitModuleNotation;

// The same two texts are compared with what a direct call raises (through Refus) and with the
// message of one element of an array result (through MessageElement), so an operation is expected
// to word its refusal identically on both roads.
const std::string kModificationImpossible = "Modification impossible";
const std::string kDroitsInsuffisants = "Droits insuffisants";

// Replaces the rights query of the service with a set chosen by the test, so one right can be
// withdrawn without any user or profile in the base.
class TServiceModuleNotationEssai : public TServiceModuleNotation {
 public:
  using TServiceModuleNotation::TServiceModuleNotation;
  // Empty at the start, which grants everything. A test assigns the whole set, so the rights
  // refused by the previous case do not pile up, but the last set stays in force until the next
  // assignment.
  std::set<D> Refuses;

 protected:
  // With Refuses = {GererServiceNotation}, that right counts 1 and is denied, while
  // ModifierCalculMoyenne counts 0 and is granted.
  bool PossedeDroit(D d) override { return !Refuses.count(d); }
};

class TServiceServiceNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;

 protected:
  // Granted whatever is asked, so that a deletion refused by this service can be put down to the
  // data (an assignment, for instance) and not to a right.
  bool PossedeDroit(TypeDroitServiceNotation) override { return true; }
};

// A null result gives a null table without being queried, so ASSERT_TRUE(Tableau(r)) checks in one
// step that there is a result and that it is an array result.
Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

// A class L1 with a TD of its partition, a TD outside any partition, a
// teacher and a room; the semesters S1 and S2 given to L1, S1 to the TD.
class ModulesNotation : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The static is initialised on the first test of the process and not again, so the units are
    // set up once however many tests run; the comma operator drops both calls and keeps true as
    // the value.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    // The transaction base and the proxy list are given to the root before the service is built on
    // that same root.
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceModuleNotationEssai>(&Liste, nullptr, racine.get());
    // S is a raw pointer. The interface kept in Gardes is the fixture's reference to the object,
    // so S must not be used once TearDown has cleared Gardes.
    Gardes.emplace_back(S->AsIInterface());

    semestres = CalendrierNotation("Semestres");
    s1 = PeriodeNotation("S1", semestres, 100, 200);
    s2 = PeriodeNotation("S2", semestres, 201, 300);
    l1 = Ressource(G::Classe, "L1");
    td = Ressource(G::TD, "TD1");
    // This link alone separates td from tdSansClasse: through the partition the creation finds L1
    // and succeeds, and without it the creation is refused.
    DansPartition(td, Partition(l1, "Groupes"));
    tdSansClasse = Ressource(G::TD, "TD seul");
    prof = Ressource(G::Professeur, "Martin");
    salle = Ressource(G::Salle, "101");
    // L1 gets two periods and the TD one, so that the periods of a created module tell which of
    // the two resources they were copied from.
    RessourcePeriode(l1, s1);
    RessourcePeriode(l1, s2);
    RessourcePeriode(td, s1);
  }
  // The root is inherited and outlives the members of this class, so it must let go of Liste and
  // Transactions before they are destroyed. Liste is detached first, then emptied, and the
  // services are released after it.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The real marking-service service, every right granted; the services it
  // may call beside this one record their calls.
  void InscrireServiceNotation() {
    // Registered in the same Liste as S, which is where the module deletion finds it. Tests that
    // delete a module holding services have to call this first; the others run with S alone.
    auto* notation = Nouveau<TServiceServiceNotationEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(notation->AsIInterface());
    essai_traitements::InscrireEnregistreur<IServiceAppreciation>(Liste, Gardes);
    essai_traitements::InscrireEnregistreur<IServiceDevoir>(Liste, Gardes);
  }

  // `n` modules of the promotion (L1 without one) with the orders 0..n-1.
  V Modules(uint32_t n, uint32_t promotion = 0) {
    // The position in the returned vector equals the order at creation: v[3] is the module of
    // order 3. Tests rely on this to name a module by its former place.
    V v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(ModuleNotation(promotion ? promotion : l1, "UE " + std::to_string(i), i));
    return v;
  }
  // A class of its own for each case of a table.
  uint32_t Classe() { return Ressource(G::Classe, "C" + std::to_string(++FClasses)); }
  // Gives the present orders in the sequence of the list received, unsorted, so the result reads
  // as "where did each module go". Every module must still exist, because its data is
  // dereferenced; leave a deleted one out of the list.
  V Ordres(const V& modules) {
    V v;
    for (uint32_t m : modules) v.push_back(modulesNotation->Donnees(m)->Ordre);
    return v;
  }
  const TypeModuleNotation* M(uint32_t n) { return modulesNotation->Donnees(n); }
  // As a set, the comparison does not depend on the sequence of the relations. It would also hide
  // a period linked twice, which is why the test on adding periods counts the rows of the table
  // instead.
  std::set<uint32_t> Periodes(uint32_t module) {
    const V p = periodesModules->GetPeriodesDuModule(module);
    return {p.begin(), p.end()};
  }
  // The arguments are swapped on the way: the helper takes the module first, the table takes the
  // period first. Both are plain uint32_t, so the compiler would not notice an inversion.
  uint32_t Relation(uint32_t module, uint32_t periode) { return periodesModules->GetRelation(periode, module); }
  // Checked after a success as well as after a refusal, since a transaction left open by one
  // operation would swallow the writes of the next.
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceModuleNotationEssai* S = nullptr;
  // Article numbers filled in by SetUp; 0 stands for no article.
  uint32_t semestres = 0, s1 = 0, s2 = 0, l1 = 0, td = 0, tdSansClasse = 0, prof = 0, salle = 0;

 private:
  // Feeds the labels made by Classe().
  int FClasses = 0;
};

// --- creation

TEST_F(ModulesNotation, CreerPourUnTDDonneLeModuleASaPromotionEnDernierAvecLesPeriodesDuTD) {
  // Set before the creation, which derives the ECTS threshold from it. An odd scale puts the half
  // on hundredths, so a calculation that dropped them would give 7.00 and fail.
  notation.SetBaremeNotation(15);
  // These two belong to L1 and hold the orders 0 and 1, so the module created for the TD is
  // expected at 2 only if it is counted among those of L1.
  const V avant = Modules(2);
  uint32_t cree = 0;
  S->Creer("Langues", td, cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(M(cree)->Libelle, "Langues");
  EXPECT_EQ(M(cree)->NumeroRessource, l1);
  EXPECT_EQ(M(cree)->Ordre, 2u);
  EXPECT_EQ(M(cree)->Coefficient, 0x0100);
  EXPECT_EQ(M(cree)->NombrePointsECTS, 0);
  // Half of a scale of 15: 7.50.
  EXPECT_EQ(M(cree)->MoyenneSeuilECTS, ComposerNote(7, 50));
  // The TD's periods, not its class's.
  EXPECT_EQ(Periodes(cree), (std::set<uint32_t>{s1}));
  // The creation writes one relation row per period. The row carries the calendar of the period
  // and starts without any rounding.
  const auto* r = periodesModules->Donnees(Relation(cree, s1));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->NumeroCalendrierNotation, semestres);
  EXPECT_EQ(r->ArrondiEleve, TypeArrondi::PasDArrondi);
  EXPECT_EQ(r->ArrondiGeneral, TypeArrondi::PasDArrondi);
  EXPECT_EQ(Ordres(avant), (V{0, 1}));

  // A class gets its own module with its two periods.
  uint32_t deLaClasse = 0;
  // Order 3 shows that the module made through the TD counts as one of L1's: 0 and 1 from Modules,
  // 2 for "Langues", then this one.
  S->Creer("Sciences", l1, deLaClasse);
  EXPECT_EQ(M(deLaClasse)->Ordre, 3u);
  EXPECT_EQ(Periodes(deLaClasse), (std::set<uint32_t>{s1, s2}));
}

TEST_F(ModulesNotation, CreerRefuseCeQuiNEstPasUnePromotionEtLeLibelleVide) {
  // The first four cases fail on the resource and share one text. The last has a valid class and
  // fails on its label, with a text of its own.
  const struct {
    const char* Cas;
    std::string Libelle;
    uint32_t Ressource;
    std::string Refus;
  } cas[] = {
      {"professeur", "UE", prof, kModificationImpossible},
      {"salle", "UE", salle, kModificationImpossible},
      {"ressource absente", "UE", 999, kModificationImpossible},
      {"TD sans classe", "UE", tdSansClasse, kModificationImpossible},
      {"libellé vide", "", l1, "Cet article existe déjà"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Starts away from 0, so that finding 0 afterwards proves the refused creation resets its
    // output parameter.
    uint32_t cree = 12345;
    EXPECT_EQ(Refus([&] { S->Creer(c.Libelle, c.Ressource, cree); }), c.Refus);
    EXPECT_EQ(cree, 0u);
    // Both tables must stay empty: a refusal leaves neither a module nor a relation to a period
    // behind.
    EXPECT_EQ(modulesNotation->GetNbArticles(), 0u);
    EXPECT_EQ(periodesModules->GetNbArticles(), 0u);
  }
}

TEST_F(ModulesNotation, CreerDemandeLeDroitDeGererLesServicesOuLesSousServices) {
  // The four combinations of the two rights. Either one is enough, and the creation is refused
  // when both are missing.
  const struct {
    const char* Cas;
    std::set<D> Refuses;
    bool Cree;
  } cas[] = {
      {"les deux droits", {}, true},
      {"services seuls", {D::GererSousServiceNotation}, true},
      {"sous-services seuls", {D::GererServiceNotation}, true},
      {"aucun", {D::GererServiceNotation, D::GererSousServiceNotation}, false},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    S->Refuses = c.Refuses;
    uint32_t cree = 0;
    // A label per case ("UE 0", "UE 1"...) keeps the lookup below from finding the module of an
    // earlier case and taking it for the one just refused.
    const std::string libelle = "UE " + std::to_string(n++);
    EXPECT_EQ(Refus([&] { S->Creer(libelle, l1, cree); }), c.Cree ? "" : kDroitsInsuffisants);
    EXPECT_EQ(cree != 0, c.Cree);
    EXPECT_EQ(modulesNotation->GetModuleParLibelle(l1, libelle) != 0, c.Cree);
  }
}

TEST_F(ModulesNotation, ModifierLibelleAccepteLeTexteVide) {
  const uint32_t m = Modules(1)[0];
  // The empty label that Creer refuses is accepted here and stored as it is.
  S->ModifierLibelle(m, "");
  EXPECT_EQ(M(m)->Libelle, "");
}

// --- order

TEST_F(ModulesNotation, ModifierOrdreDecaleLesModulesEntreLesDeuxPlaces) {
  // For {3, 0}, the module of order 3 takes 0, those of 0, 1 and 2 move up by one and 4 does not
  // move: {1, 2, 3, 0, 4}. For {1, 3} the shift goes the other way: the modules of 2 and 3 come
  // down to 1 and 2, hence {0, 3, 1, 2, 4}.
  const struct {
    uint32_t De, Vers;
    V Attendus;  // the orders of the modules of former orders 0..4
  } cas[] = {
      {3, 0, {1, 2, 3, 0, 4}},
      {1, 3, {0, 3, 1, 2, 4}},
      {0, 4, {4, 0, 1, 2, 3}},
      {4, 3, {0, 1, 2, 4, 3}},
      {2, 2, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.De) + " -> " + std::to_string(c.Vers));
    const V m = Modules(5, Classe());
    // The destination is the final order of the module, not a place counted before its removal:
    // with {0, 4} it ends at 4, the last of five.
    S->ModifierOrdre(m[c.De], c.Vers);
    EXPECT_EQ(Ordres(m), c.Attendus);
    // Holds for {2, 2} too, where the module keeps its place and no order changes.
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(ModulesNotation, ModifierOrdreHorsDesModulesEstRefuse) {
  const V m = Modules(5);
  // Five modules hold 0 to 4, so 5 is the first order out of range. It is refused, not brought
  // back to 4, and no module has shifted.
  EXPECT_EQ(Refus([&] { S->ModifierOrdre(m[3], 5); }), kModificationImpossible);
  EXPECT_EQ(Ordres(m), (V{0, 1, 2, 3, 4}));
  EXPECT_FALSE(TransactionOuverte());
}

// --- ECTS

TEST_F(ModulesNotation, NombrePointsECTSDe0A500) {
  const V m = Modules(2);
  // Both bounds are included: 0 and 500 pass, and their neighbours -1 and 501 fail. The parameter
  // is signed, so a negative value reaches the check as such.
  const struct {
    int32_t Valeur;
    bool Accepte;
  } cas[] = {{500, true}, {0, true}, {501, false}, {-1, false}, {-500, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Valeur);
    // Writes the table without going through the service. 7 is not among the values tried, so a
    // module still at 7 proves that the refused call wrote nothing.
    for (uint32_t n : m) ModifierArticle(*modulesNotation, n, false, [](TypeModuleNotation& r) { r.NombrePointsECTS = 7; });
    // With this option a refusal comes back as a result instead of an exception; a null result
    // means that every module accepted the value.
    const Intf<IResultat> r = S->ModifierNombrePointECTS(m, c.Valeur, OOT_ContinuerSiErreur);
    for (uint32_t n : m) EXPECT_EQ(M(n)->NombrePointsECTS, c.Accepte ? c.Valeur : 7);
    if (c.Accepte) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_TRUE(Tableau(r));
    // The value is wrong for the whole call, yet it is reported module by module: both numbers are
    // listed, in the sequence received.
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), m);
    EXPECT_EQ(MessageElement(r), kModificationImpossible);
  }
}

TEST_F(ModulesNotation, SeuilECTSAccepteLesNotesEtPasEncoreNote) {
  const V m = Modules(2);
  // Of the four codes tried, PasEncoreNote alone can serve as a threshold. Codes are negative
  // values held in a uint16_t, so -2 shows as 65534 in the trace of a failing case.
  const struct {
    uint16_t Valeur;
    bool Accepte;
  } cas[] = {
      {ComposerNote(12, 50), true}, {0, true}, {PasEncoreNote, true},  // -2
      {NoteIndefinie, false},                                            // -1
      {Absent, false},                                                   // -3
      {NonRendu, false},                                                 // -7
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Valeur);
    // Puts back 5.00, which none of the cases uses, so that a refused change can be told from an
    // accepted one.
    for (uint32_t n : m) ModifierArticle(*modulesNotation, n, false, [](TypeModuleNotation& r) { r.MoyenneSeuilECTS = 0x0500; });
    const Intf<IResultat> r = S->ModifierMoyenneSeuilECTS(m, c.Valeur, OOT_ContinuerSiErreur);
    for (uint32_t n : m) EXPECT_EQ(M(n)->MoyenneSeuilECTS, c.Accepte ? c.Valeur : 0x0500);
    if (c.Accepte) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_TRUE(Tableau(r));
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), m);
    EXPECT_EQ(MessageElement(r), kModificationImpossible);
  }
}

// --- periods and roundings

TEST_F(ModulesNotation, PeriodesAjouteesUneFoisEtEnleveesSeulementPresentes) {
  const uint32_t m = Modules(1)[0];
  EXPECT_EQ(S->AjouterPeriodesNotation(V{m}, V{s1, s2}, OOT_AnnulerSiErreur), nullptr);
  // Adding a period already linked is a success without effect: the count below stays at 2 and not
  // 3.
  EXPECT_EQ(S->AjouterPeriodesNotation(V{m}, V{s1}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(periodesModules->GetNbArticles(), 2u);
  // An absent period, or module, fails the module.
  const Intf<IResultat> absente = S->AjouterPeriodesNotation(V{m, 999}, V{999}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(absente));
  EXPECT_EQ(Tableau(absente)->GetNumerosEnEchec(), (V{m, 999}));
  EXPECT_EQ(periodesModules->GetNbArticles(), 2u);

  EXPECT_EQ(S->EnleverPeriodesNotation(V{m}, V{s2}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Periodes(m), (std::set<uint32_t>{s1}));
  // Removing is stricter than adding. The second removal of s2 fails the module, whereas the
  // second addition of s1 above passed, and the remaining period is untouched.
  const Intf<IResultat> r = S->EnleverPeriodesNotation(V{m}, V{s2}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{m});
  EXPECT_EQ(Periodes(m), (std::set<uint32_t>{s1}));
}

TEST_F(ModulesNotation, ArrondisDeLaRelationDuModuleDansLaPeriode) {
  const uint32_t m = Modules(1)[0];
  // The roundings are stored on the relation between module and period, so the relation has to
  // exist before they can be changed.
  S->AjouterPeriodesNotation(V{m}, V{s1}, OOT_AnnulerSiErreur);
  EXPECT_EQ(S->ModifierArrondiEleveDePeriodeNotation(V{m}, s1, TypeArrondi::PointSuperieur, OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(S->ModifierArrondiGeneralDePeriodeNotation(V{m}, s1, TypeArrondi::DixiemePointLePlusProche,
                                                       OOT_AnnulerSiErreur),
            nullptr);
  // Kept for the rest of the test: the refused calls below are checked against this same row.
  const auto* r = periodesModules->Donnees(Relation(m, s1));
  EXPECT_EQ(r->ArrondiEleve, TypeArrondi::PointSuperieur);
  EXPECT_EQ(r->ArrondiGeneral, TypeArrondi::DixiemePointLePlusProche);

  // The first two cases find no relation to change. The third does find the one of s1, and fails
  // on the value alone.
  const struct {
    const char* Cas;
    uint32_t Periode;
    TypeArrondi Arrondi;
  } refus[] = {
      {"période sans relation", s2, TypeArrondi::PasDArrondi},
      {"période 0", 0, TypeArrondi::PasDArrondi},
      {"arrondi hors énumération", s1, static_cast<TypeArrondi>(7)},
  };
  for (const auto& c : refus) {
    SCOPED_TRACE(c.Cas);
    // Both operations have the same signature, so a list of member pointers runs each refusal
    // through the two of them with the same checks.
    for (auto operation : {&TServiceModuleNotation::ModifierArrondiEleveDePeriodeNotation,
                           &TServiceModuleNotation::ModifierArrondiGeneralDePeriodeNotation}) {
      const Intf<IResultat> res = (S->*operation)(V{m}, c.Periode, c.Arrondi, OOT_ContinuerSiErreur);
      ASSERT_TRUE(Tableau(res));
      EXPECT_EQ(Tableau(res)->GetNumerosEnEchec(), V{m});
    }
    // Checked once both operations have run, so a refused call that altered the other rounding
    // would be seen as well.
    EXPECT_EQ(r->ArrondiEleve, TypeArrondi::PointSuperieur);
    EXPECT_EQ(r->ArrondiGeneral, TypeArrondi::DixiemePointLePlusProche);
  }
}

// The kind (its text) and the table of each array operation's result: the
// coefficient and the roundings report with the modification kind, every
// operation on the modules it counts.
TEST_F(ModulesNotation, ResultatsDesTableauxParGenreSurLesModules) {
  // One general text per kind of result. It differs from the message of an element, which gives
  // the reason for one article.
  const std::string kModification = "Erreur(s) lors de la modification d'un tableau d'articles";
  const std::string kSuppression = "Erreur(s) lors de la suppression d'un tableau d'articles";
  const std::string kCreation = "Erreur(s) lors de la création d'un tableau d'articles";
  // An absent module makes each of the operations below fail for its single element, so an array
  // result is obtained without preparing any data.
  const V absent{999};
  const struct {
    const char* Operation;
    // Deferred calls: they run inside the loop, under the SCOPED_TRACE that names the operation,
    // and not while the table is being built.
    std::function<Intf<IResultat>()> Appel;
    std::string Message;
  } cas[] = {
      {"ModifierCoefficient", [&] { return S->ModifierCoefficient(absent, 0x0200, OOT_ContinuerSiErreur); },
       kModification},
      {"ModifierArrondiEleveDePeriodeNotation",
       [&] { return S->ModifierArrondiEleveDePeriodeNotation(absent, s1, TypeArrondi::PointSuperieur,
                                                             OOT_ContinuerSiErreur); },
       kModification},
      {"ModifierArrondiGeneralDePeriodeNotation",
       [&] { return S->ModifierArrondiGeneralDePeriodeNotation(absent, s1, TypeArrondi::PointSuperieur,
                                                               OOT_ContinuerSiErreur); },
       kModification},
      {"ModifierNombrePointECTS", [&] { return S->ModifierNombrePointECTS(absent, 5, OOT_ContinuerSiErreur); },
       kModification},
      {"ModifierMoyenneSeuilECTS", [&] { return S->ModifierMoyenneSeuilECTS(absent, 5, OOT_ContinuerSiErreur); },
       kModification},
      {"AjouterPeriodesNotation", [&] { return S->AjouterPeriodesNotation(absent, V{s1}, OOT_ContinuerSiErreur); },
       kCreation},
      {"EnleverPeriodesNotation", [&] { return S->EnleverPeriodesNotation(absent, V{s1}, OOT_ContinuerSiErreur); },
       kSuppression},
      {"Supprimer", [&] { return S->Supprimer(absent, OOT_ContinuerSiErreur); }, kSuppression},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    const Intf<IResultat> r = c.Appel();
    ASSERT_TRUE(Tableau(r));
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), absent);
    EXPECT_EQ(r->GetMessage(), c.Message);
    // The table is read from the concrete class, so the interface is cast back to it. A result of
    // another class stops the test here.
    auto* t = dynamic_cast<TResultatOperationTableau*>(Tableau(r).get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Xi(), modulesNotation);
  }
}

TEST_F(ModulesNotation, ChaqueOperationDemandeSonDroit) {
  // The second module, of order 1, so that moving it to 0 would be a real change if the right were
  // not asked.
  const uint32_t m = Modules(2)[1];
  // Needed by the rounding operations and by etat, which dereferences the relation of m with s1.
  S->AjouterPeriodesNotation(V{m}, V{s1}, OOT_AnnulerSiErreur);
  const V mv{m};
  // Each row names the one right that its operation needs. The loop withdraws that right and
  // leaves the others granted.
  const struct {
    const char* Operation;
    D Droit;
    std::function<void()> Appel;
  } cas[] = {
      {"ModifierLibelle", D::GererServiceNotation, [&] { S->ModifierLibelle(m, "x"); }},
      {"ModifierOrdre", D::GererServiceNotation, [&] { S->ModifierOrdre(m, 0); }},
      {"ModifierNombrePointECTS", D::GererServiceNotation,
       [&] { S->ModifierNombrePointECTS(mv, 5, OOT_ContinuerSiErreur); }},
      {"ModifierMoyenneSeuilECTS", D::GererServiceNotation,
       [&] { S->ModifierMoyenneSeuilECTS(mv, 5, OOT_ContinuerSiErreur); }},
      {"ModifierCoefficient", D::ModifierCalculMoyenne,
       [&] { S->ModifierCoefficient(mv, 0x0200, OOT_ContinuerSiErreur); }},
      {"ModifierArrondiEleveDePeriodeNotation", D::ModifierCalculMoyenne,
       [&] { S->ModifierArrondiEleveDePeriodeNotation(mv, s1, TypeArrondi::PointSuperieur, OOT_ContinuerSiErreur); }},
      {"ModifierArrondiGeneralDePeriodeNotation", D::ModifierCalculMoyenne,
       [&] { S->ModifierArrondiGeneralDePeriodeNotation(mv, s1, TypeArrondi::PointSuperieur, OOT_ContinuerSiErreur); }},
  };
  // Joins the seven values that these operations can change into one text, read afresh at each
  // call, so that one comparison covers them all and a failure shows which field moved. It begins
  // here with "UE 1/1/".
  const auto etat = [&] {
    const auto* r = periodesModules->Donnees(Relation(m, s1));
    return M(m)->Libelle + "/" + std::to_string(M(m)->Ordre) + "/" + std::to_string(M(m)->NombrePointsECTS) + "/" +
           std::to_string(M(m)->MoyenneSeuilECTS) + "/" + std::to_string(M(m)->Coefficient) + "/" +
           std::to_string(static_cast<int>(r->ArrondiEleve)) + "/" + std::to_string(static_cast<int>(r->ArrondiGeneral));
  };
  const std::string avant = etat();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    S->Refuses = {c.Droit};
    // The array operations raise this refusal too, even with OOT_ContinuerSiErreur: the right is
    // asked for the call as a whole, not for each element.
    EXPECT_EQ(Refus(c.Appel), kDroitsInsuffisants);
    EXPECT_EQ(etat(), avant);
  }
  // Deleting reports the refusal in the array result and keeps the module.
  S->Refuses = {D::GererServiceNotation};
  EXPECT_EQ(MessageElement(S->Supprimer(mv, OOT_ContinuerSiErreur)), kDroitsInsuffisants);
  EXPECT_TRUE(modulesNotation->ArticleExiste(m));
  // The periods ask no right.
  S->Refuses = {D::GererServiceNotation, D::GererSousServiceNotation, D::ModifierCalculMoyenne};
  // s2 is not yet linked to the module, so the addition and the removal both have something to do
  // while the rights are refused.
  EXPECT_EQ(S->AjouterPeriodesNotation(mv, V{s2}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(S->EnleverPeriodesNotation(mv, V{s2}, OOT_AnnulerSiErreur), nullptr);
}

// --- deletion

TEST_F(ModulesNotation, SupprimerResserreLesOrdresEtSupprimeSesServicesDePremierNiveau) {
  InscrireServiceNotation();
  // The module bearing the subject's label also goes through the marking
  // service's deletion of its last service: both roads end the same.
  for (const std::string libelle : {"UE 1", "Mathématiques"}) {
    SCOPED_TRACE(libelle);
    const uint32_t classe = Classe();
    const V m = Modules(4, classe);
    // Modules has already named this one "UE 1", so the first round writes the same label again;
    // the second really renames it.
    ModifierArticle(*modulesNotation, m[1], false, [&](TypeModuleNotation& r) { r.Libelle = libelle; });
    S->AjouterPeriodesNotation(V{m[1]}, V{s1, s2}, OOT_AnnulerSiErreur);
    // pere is a first-level service of the module to delete and fils its child. ailleurs sits in
    // the next module and must survive, which shows that the deletion keeps to its own module.
    const uint32_t pere = ServiceNotation(), fils = ServiceNotation(), ailleurs = ServiceNotation();
    SousService(pere, fils);
    RessourceService(classe, pere);
    // The third argument is the parent within the module: 0 for a first-level service, pere for
    // its child. It has to agree with the link made by SousService.
    DansModule(pere, m[1], 0, 0);
    DansModule(fils, m[1], pere, 0);
    DansModule(ailleurs, m[2], 0, 0);

    EXPECT_EQ(S->Supprimer(V{m[1]}, OOT_AnnulerSiErreur), nullptr);
    EXPECT_FALSE(TransactionOuverte());
    EXPECT_FALSE(modulesNotation->ArticleExiste(m[1]));
    // The deleted module is left out because its data can no longer be read. The former orders 0,
    // 2 and 3 have become 0, 1 and 2.
    EXPECT_EQ(Ordres(V{m[0], m[2], m[3]}), (V{0, 1, 2}));
    EXPECT_FALSE(services->ArticleExiste(pere));
    // The child goes with its parent, although the call named neither of them, only the module.
    EXPECT_FALSE(services->ArticleExiste(fils));
    EXPECT_TRUE(services->ArticleExiste(ailleurs));
    // The relations of the module to its periods and to its services go too, so no row keeps
    // pointing at a number that no longer exists.
    EXPECT_TRUE(periodesModules->GetPeriodesDuModule(m[1]).empty());
    EXPECT_TRUE(servicesModules->GetServicesDuModule(m[1]).empty());
  }
}

TEST_F(ModulesNotation, SupprimerRefuseParUnServiceNeChangeRien) {
  InscrireServiceNotation();
  // The module to delete is the first of three: had the gap been closed in spite of the refusal,
  // the other two would read 0 and 1 instead of 1 and 2.
  const V m = Modules(3);
  S->AjouterPeriodesNotation(V{m[0]}, V{s1}, OOT_AnnulerSiErreur);
  // A service without parent that has an assignment cannot be deleted.
  const uint32_t s = ServiceNotation();
  RessourceService(l1, s);
  DansModule(s, m[0], 0, 0);
  Devoir(s, 150);

  // The second round deletes the same module again, which makes sense only because the first
  // refusal restored everything.
  for (const TypeOptionOperationTableau option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur}) {
    SCOPED_TRACE(static_cast<int>(option));
    Intf<IResultat> r;
    // The option changes how the refusal arrives, not what it holds: cancelling raises EResultat
    // with the array result inside, continuing returns it. Both end up in r for the common checks.
    if (option == OOT_AnnulerSiErreur) {
      try {
        S->Supprimer(V{m[0]}, option);
        // Not fatal by itself, but r is then still null and the ASSERT_TRUE below ends the test.
        ADD_FAILURE() << "pas de refus";
      } catch (const EResultat& e) {
        r = e.Resultat();
      }
    } else {
      r = S->Supprimer(V{m[0]}, option);
    }
    ASSERT_TRUE(Tableau(r));
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{m[0]});
    // Continuing after an error does not mean keeping half a deletion: for one module the work is
    // undone entirely under either option, and no transaction stays open.
    EXPECT_FALSE(TransactionOuverte());
    EXPECT_TRUE(modulesNotation->ArticleExiste(m[0]));
    EXPECT_EQ(Ordres(m), (V{0, 1, 2}));
    EXPECT_TRUE(services->ArticleExiste(s));
    EXPECT_EQ(Periodes(m[0]), (std::set<uint32_t>{s1}));
  }
}

// --- registration

TEST_F(ModulesNotation, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  // The expected rows hold pointers to the common base of the tables, so that modules, periods and
  // resources fit in one array.
  TXiClientServeur_* const m = modulesNotation;
  TXiClientServeur_* const p = periodesNotation;
  // For an array parameter the article number is declared on the elements, hence the ".Elements"
  // suffix on the name.
  const char* kModules = "ANumerosModulesNotation.Elements";
  // The last column is the zero-based position of the parameter in the operation: Creer takes the
  // label at 0, the resource at 1 and the number it returns at 2. An output number is declared
  // like an input one.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroRessource", ressources, 1},
      {"Creer", "ANumeroCree", m, 2},
      {"ModifierLibelle", "ANumeroModuleNotation", m, 0},
      {"ModifierCoefficient", kModules, m, 0},
      {"ModifierOrdre", "ANumeroModuleNotation", m, 0},
      {"AjouterPeriodesNotation", kModules, m, 0},
      {"AjouterPeriodesNotation", "ANumerosPeriodesNotation.Elements", p, 1},
      {"EnleverPeriodesNotation", kModules, m, 0},
      {"EnleverPeriodesNotation", "ANumerosPeriodesNotation.Elements", p, 1},
      {"ModifierArrondiEleveDePeriodeNotation", kModules, m, 0},
      {"ModifierArrondiEleveDePeriodeNotation", "ANumeroPeriodeNotation", p, 1},
      {"ModifierArrondiGeneralDePeriodeNotation", kModules, m, 0},
      {"ModifierArrondiGeneralDePeriodeNotation", "ANumeroPeriodeNotation", p, 1},
      {"ModifierNombrePointECTS", kModules, m, 0},
      {"ModifierMoyenneSeuilECTS", kModules, m, 0},
      {"Supprimer", "ATableauModulesNotation.Elements", m, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceModuleNotation::IID, attendus);
}

}  // namespace kc::essai_modules_notation
