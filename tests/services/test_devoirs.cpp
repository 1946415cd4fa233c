// The assignment service on the model's fixture with real transactions and
// the real mark service in the root's list: the periods a new assignment
// counts in, the refusals of a closed and of a locked assignment operation
// by operation, the scale that lowers the marks above it through the mark
// service, what a locked assignment still allows, the change of service
// between services of the same publics (also as the marking-service service
// calls it), the values refused before any write, the right, and the
// registration of every article-number parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceDevoir.h"
#include "services/ServiceNoteDEleve.h"
#include "services/ServiceServiceNotation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace kc::essai_devoirs {

using G = TypeGenreRessource;
using V = std::vector<uint32_t>;

// Replaces only the right check, so each operation under test runs the real service code. Refuse
// starts false, which grants the right; a test sets it to true to see an operation turned down
// with TResultatBaseDroitsInsuffisants.
class TServiceDevoirEssai : public TServiceDevoir {
 public:
  using TServiceDevoir::TServiceDevoir;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

// Has its own switch, independent of the one in TServiceDevoirEssai. With Refuse true here and
// false there, a refusal can only come from the mark service, which shows that the assignment
// service went through it.
class TServiceNoteDEleveEssai : public TServiceNoteDEleve {
 public:
  using TServiceNoteDEleve::TServiceNoteDEleve;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

class TServiceServiceNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;

 protected:
  // Grants every kind of right asked for, since no test here is about the rights of this service.
  bool PossedeDroit(TypeDroitServiceNotation) override { return true; }
};

// Reduces a result to its class name so that expectations compare plain strings. A null pointer,
// or an object that is not a TResultat, makes the cast give null and yields "?", which matches no
// expected class name.
std::string Classe(const Intf<IResultat>& r) {
  auto* o = dynamic_cast<TResultat*>(r.get());
  return o ? std::string(o->ClassName()) : "?";
}

// What `appel` raises: the class of the refusal, "Article inexistant", or
// "" when it raises nothing.
template <class F>
std::string Refus(F&& appel) {
  // The two specific handlers come before the one for Exception, because C++ takes the first
  // handler that matches. An unplanned error becomes "autre : " and its message, so the comparison
  // fails with a readable text instead of ending the test by an exception.
  try {
    appel();
  } catch (const EResultat& e) {
    return Classe(e.Resultat());
  } catch (const EExceptionArticleInexistant&) {
    return "Article inexistant";
  } catch (const Exception& e) {
    return "autre : " + e.Message();
  }
  return "";
}

// The refusal of the single element of an array operation run with
// OOT_ContinuerSiErreur ("" when it succeeded).
std::string RefusTableau(const Intf<IResultat>& r) {
  // A null result counts as success, as does one with zero failures. These cases must stay
  // distinct from a result that is not an array result, which gets its own text and so cannot pass
  // for success.
  if (!r) return "";
  Intf<IResultatOperationTableau> t;
  if (!Supports(r, t)) return "pas un résultat de tableau";
  if (t->GetNbEchecs() == 0) return "";
  // Callers pass arrays of one assignment, so the first sub-result is the one of that element.
  // With several failures only the first would be seen.
  const IResultats sous = r->GetResultats();
  return sous.empty() ? "?" : Classe(sous.front());
}

// Marks, scales and coefficients hold the whole part in the high byte and the hundredths in the
// low byte: 0x1400 is 20.00 (0x14 = 20), 0x0F00 is 15.00 and 0x0100 is 1.00.
constexpr uint16_t kVingt = 0x1400;
constexpr uint16_t kQuinze = 0x0F00;
constexpr uint16_t kUn = 0x0100;

// A class L1 with a TD of its partition and a class L2, a teacher; the
// calendar of terms T1, T2, T3 given to L1 (T1 closed for it) and L2; the
// service `s` of L1, its TD and the teacher, with T1 and T3 active and T2
// inactive; the service `s2` of the same publics but another teacher.
class Devoirs : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The comma expression in a static initialiser runs both registrations once per process, at
    // the first SetUp; later tests reuse them.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    // The root gets its transaction base and its list of proxies before the services are built on
    // that same root and list. Both services go into one list, which is how the assignment service
    // can reach the mark service.
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    D = Nouveau<TServiceDevoirEssai>(&Liste, nullptr, racine.get());
    // Gardes holds an interface reference to each service, while D and N are plain pointers used
    // for direct calls. They are valid only as long as Gardes keeps its entries.
    Gardes.emplace_back(D->AsIInterface());
    N = Nouveau<TServiceNoteDEleveEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(N->AsIInterface());

    trimestres = CalendrierNotation("Trimestres");
    t1 = PeriodeNotation("T1", trimestres, 100, 150);
    t2 = PeriodeNotation("T2", trimestres, 151, 200);
    t3 = PeriodeNotation("T3", trimestres, 201, 250);
    l1 = Ressource(G::Classe, "L1");
    l2 = Ressource(G::Classe, "L2");
    td = Ressource(G::TD, "TD1");
    DansPartition(td, Partition(l1, "Groupes"));
    prof = Ressource(G::Professeur, "Martin");
    prof2 = Ressource(G::Professeur, "Durand");
    // The last argument closes the period for this class only: T1 is closed for L1, while the same
    // T1 given to L2 stays open. Closure therefore belongs to the pair of class and period, not to
    // the period.
    RessourcePeriode(l1, t1, true);
    RessourcePeriode(l1, t2);
    RessourcePeriode(l1, t3);
    RessourcePeriode(l2, t1);
    s = ServiceNotation();
    for (uint32_t r : {l1, td, prof}) RessourceService(r, s);
    // Activity is set per service and is separate from closure. For s the three terms cover three
    // cases: T1 active but closed for L1, T2 open but inactive, T3 open and active.
    PeriodeService(t1, s, true, trimestres);
    PeriodeService(t2, s, false, trimestres);
    PeriodeService(t3, s, true, trimestres);
    s2 = ServiceNotation();
    for (uint32_t r : {l1, td, prof2}) RessourceService(r, s2);
    oral = Genre("Oral");
    e1 = Eleve("Alice");
    e2 = Eleve("Bruno");
    e3 = Eleve("Chloé");
  }
  void TearDown() override {
    // The root belongs to the base class and outlives the members of this fixture, so it must let
    // go of the list and of the transaction base before they are destroyed. The list is emptied
    // before Gardes drops its references to the services.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // Fixes every argument but the service and the scale, so tests can spell out the whole stored
  // record. The number returned is the one the service writes to its output argument. A refusal
  // leaves by exception, and then the caller's own variable is not assigned.
  uint32_t CreerSimple(uint32_t service, uint16_t bareme = kVingt) {
    uint32_t cree = 0;
    D->CreerSimple(service, Jour(10), kUn, false, false, false, "Contrôle", bareme, false, Jour(12), ecrit, cree);
    return cree;
  }
  // An assignment of `s` counted in T1 for L1: closed.
  uint32_t DevoirCloture() {
    // Nothing on the assignment itself says it is closed: that follows from the relation to T1
    // added next, since T1 is closed for L1. Without that relation the assignment would be free.
    const uint32_t d = Devoir(s, 120);
    DevoirPeriode(d, l1, t1);
    return d;
  }
  uint32_t DevoirVerrouille() {
    // Given no period, so that closure plays no part and a refusal can only be due to the lock.
    // The flag is written straight to the table, without going through the service under test.
    const uint32_t d = Devoir(s, 210);
    ModifierArticle(*devoirs, d, false, [](TypeDevoir& r) { r.Verrouille = true; });
    return d;
  }
  uint32_t Note(uint32_t devoir, uint32_t eleve, uint16_t valeur) {
    // Writes to the table directly, not through the mark service. A test can thus store marks
    // whatever N->Refuse says, including codes such as Absent.
    TypeNoteDEleve n;
    notes->InitialiserArticle(n);
    n.NumeroDevoir = devoir;
    n.NumeroEleve = eleve;
    n.Note = valeur;
    return notes->Creer(n);
  }
  // Every field of the stored assignment ("absent" when it is gone).
  std::string Etat(uint32_t d) {
    const TypeDevoir* r = devoirs->Donnees(d);
    if (!r) return "absent";
    // The three flags are printed side by side as 0 or 1, in the order locked, optional, bonus:
    // "000" when none is set, "111" when all are. Numbers are in decimal, so a coefficient of
    // 0x0100 reads 256. Comparing two such strings shows a change in any of these fields.
    return std::to_string(r->NumeroServiceNotation) + "|" + std::to_string(r->DateDevoir.Valeur()) + "|" +
           std::to_string(r->Coefficient) + "|" + std::to_string(r->Verrouille) + std::to_string(r->Facultatif) +
           std::to_string(r->Bonus) + "|" + r->Commentaire + "|" + std::to_string(r->Bareme) + "|" +
           std::to_string(r->RamenerSur20) + "|" + std::to_string(r->DatePublication.Valeur()) + "|" +
           std::to_string(r->NumeroGenreNotation);
  }
  // The (resource, period) pairs the assignment counts in.
  std::set<std::pair<uint32_t, uint32_t>> Periodes(uint32_t d) {
    // A set makes the comparison independent of the order of the relations. It also merges equal
    // pairs, so a pair stored twice would look the same as one stored once.
    std::set<std::pair<uint32_t, uint32_t>> p;
    for (uint32_t n : devoirsPeriodes->GetRelationsDuDevoir(d)) {
      const TypeRelationDevoirRessourcePeriodeNotation* r = devoirsPeriodes->Donnees(n);
      p.insert({r->NumeroRessource, r->NumeroPeriodeNotation});
    }
    return p;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  // Keeps the services and recorders of the list alive for the length of a test; TearDown clears
  // it after emptying the list.
  std::vector<Intf<IInterface>> Gardes;
  TServiceDevoirEssai* D = nullptr;
  TServiceNoteDEleveEssai* N = nullptr;
  uint32_t trimestres = 0, t1 = 0, t2 = 0, t3 = 0;
  uint32_t l1 = 0, l2 = 0, td = 0, prof = 0, prof2 = 0, s = 0, s2 = 0, oral = 0;
  uint32_t e1 = 0, e2 = 0, e3 = 0;
};

// --- creation

TEST_F(Devoirs, CreerSimpleCompteLeDevoirDansLaPremierePeriodeActiveEtOuverte) {
  const uint32_t d = CreerSimple(s);
  ASSERT_NE(d, 0u);
  // 256 is the coefficient 0x0100 in decimal, and "000" stands for the lock, optional and bonus
  // flags, all off after a simple creation.
  EXPECT_EQ(Etat(d), std::to_string(s) + "|" + std::to_string(Jour(10).Valeur()) + "|256|000|Contrôle|" +
                         std::to_string(kVingt) + "|0|" + std::to_string(Jour(12).Valeur()) + "|" +
                         std::to_string(ecrit));
  // T1 is closed for L1, T2 inactive: T3, for the class and for its TD
  // (whose class is L1); nothing for the teacher.
  EXPECT_EQ(Periodes(d), (std::set<std::pair<uint32_t, uint32_t>>{{l1, t3}, {td, t3}}));
  // The calendar is stored on each relation as well, and Periodes does not return it, so it is
  // checked apart.
  for (uint32_t n : devoirsPeriodes->GetRelationsDuDevoir(d))
    EXPECT_EQ(devoirsPeriodes->Donnees(n)->NumeroCalendrierNotation, trimestres);
}

TEST_F(Devoirs, CreerSimpleSansPeriodeOuverteEtActiveNeCompteNullePart) {
  // L2 has T1 open, but the service has it inactive; L3 has no period.
  const uint32_t l3 = Ressource(G::Classe, "L3");
  // Here the period is open for the class and only the service's inactive mark rules it out; L3
  // adds a class that has no period at all. Creation still succeeds: having no usable period is
  // not an error, the assignment just counts nowhere.
  const uint32_t inactif = ServiceNotation();
  RessourceService(l2, inactif);
  RessourceService(l3, inactif);
  PeriodeService(t1, inactif, false, trimestres);
  const uint32_t d = CreerSimple(inactif);
  ASSERT_NE(d, 0u);
  EXPECT_TRUE(Periodes(d).empty());

  // Every active period of the class closed: none either.
  const uint32_t ferme = ServiceNotation();
  // The reverse case: the service has T1 active, but L1 has it closed. Both conditions are needed,
  // and failing either one leaves the assignment without a period.
  RessourceService(l1, ferme);
  PeriodeService(t1, ferme, true, trimestres);
  const uint32_t d2 = CreerSimple(ferme);
  ASSERT_NE(d2, 0u);
  EXPECT_TRUE(Periodes(d2).empty());
}

TEST_F(Devoirs, LesValeursHorsLimitesSontRefuseesAvantToutEcrit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case spoils one value and keeps the others valid, so the refusal can be put down to that
  // value. Hundredths stop at 99: the low byte of 0x0F65 is 101 and that of 0x0164 is 100, one too
  // many even though it would amount to a whole unit.
  const struct {
    const char* Cas;
    TDateTime Date, Publication;
    uint16_t Coefficient, Bareme;
  } cas[] = {
      {"barème à 101 centièmes", Jour(10), Jour(12), kUn, 0x0F65},
      {"barème nul", Jour(10), Jour(12), kUn, 0},
      {"barème codé", Jour(10), Jour(12), kUn, PasEncoreNote},
      {"coefficient à 100 centièmes", Jour(10), Jour(12), 0x0164, kVingt},
      {"date indéchiffrable", TDateTime(nan), Jour(12), kUn, kVingt},
      {"date de publication hors calendrier", Jour(10), TDateTime(1e9), kUn, kVingt},
  };
  // A valid assignment made beforehand serves two ends: it is the target of the modifications, and
  // it makes the expected count of articles 1, so a creation that wrote before checking would show
  // as 2.
  const uint32_t existant = Devoir(s, 210);
  const std::string avant = Etat(existant);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    uint32_t cree = 0;
    EXPECT_EQ(Refus([&] {
                D->CreerSimple(s, c.Date, c.Coefficient, false, false, false, "", c.Bareme, false, c.Publication,
                               ecrit, cree);
              }),
              "TResultatBaseModificationImpossible");
    EXPECT_EQ(cree, 0u);
    EXPECT_EQ(devoirs->GetNbArticles(), 1u);
    // The same values go through the full modification, which has to apply the same limits as
    // creation and leave every field as it was.
    EXPECT_EQ(Refus([&] {
                D->ModifierParametrage(existant, c.Date, c.Coefficient, false, false, false, "", c.Bareme, false,
                                       c.Publication, ecrit);
              }),
              "TResultatBaseModificationImpossible");
    EXPECT_EQ(Etat(existant), avant);
  }
  // The single-field operations check their value too. The low byte of 0x0A80 is 128, and that of
  // 0x02FF below is 255, both above 99. The two array operations report the refusal as the failure
  // of their element, where ModifierBareme raises it.
  EXPECT_EQ(Refus([&] { D->ModifierBareme(existant, 0x0A80); }), "TResultatBaseModificationImpossible");
  EXPECT_EQ(RefusTableau(D->ModifierDate(V{existant}, TDateTime(-1e9), OOT_ContinuerSiErreur)),
            "TResultatBaseModificationImpossible");
  EXPECT_EQ(RefusTableau(D->ModifierCoefficient(V{existant}, 0x02FF, OOT_ContinuerSiErreur)),
            "TResultatBaseModificationImpossible");
  EXPECT_EQ(Etat(existant), avant);
}

// --- the refusals of closed and locked assignments

TEST_F(Devoirs, ChaqueOperationRefuseSelonClotureEtVerrouillage) {
  // The two classes tell apart a refused modification and a refused deletion. The second is also
  // what ModifierBareme and ModifierParametrage answer on a locked assignment, although they
  // delete nothing; the table below pins that behaviour.
  const std::string MEI = "TResultatBaseModificationElementImpossible";
  const std::string SEI = "TResultatBaseSuppressionElementImpossible";
  const auto tableau = [](const Intf<IResultat>& r) { return RefusTableau(r); };
  // Cloture and Verrouille are the answers expected on a closed and on a locked assignment, ""
  // meaning the operation goes through. The two states differ: periods can still be changed on a
  // closed assignment but not on a locked one, while the lock can be lifted on a locked assignment
  // but not changed on a closed one. The publication date and deletion without verification pass
  // in both.
  const struct {
    const char* Operation;
    std::function<std::string(uint32_t)> Appel;
    std::string Cloture, Verrouille;
  } cas[] = {
      {"ModifierDate", [&](uint32_t d) { return tableau(D->ModifierDate(V{d}, Jour(30), OOT_ContinuerSiErreur)); },
       MEI, MEI},
      {"ModifierDatePublication",
       [&](uint32_t d) { return tableau(D->ModifierDatePublication(V{d}, Jour(40), OOT_ContinuerSiErreur)); }, "",
       ""},
      {"ModifierDateDevoirEtDatePublication",
       [&](uint32_t d) { return Refus([&] { D->ModifierDateDevoirEtDatePublication(d, Jour(30), Jour(40)); }); },
       MEI, MEI},
      {"ModifierCoefficient",
       [&](uint32_t d) { return tableau(D->ModifierCoefficient(V{d}, 0x0200, OOT_ContinuerSiErreur)); }, MEI, MEI},
      {"ModifierCommentaire", [&](uint32_t d) { return Refus([&] { D->ModifierCommentaire(d, "Rattrapage"); }); },
       MEI, MEI},
      {"ModifierRamenerSur20", [&](uint32_t d) { return Refus([&] { D->ModifierRamenerSur20(d, true); }); }, MEI,
       MEI},
      {"ModifierFacultatif",
       [&](uint32_t d) { return tableau(D->ModifierFacultatif(V{d}, true, true, OOT_ContinuerSiErreur)); }, MEI,
       MEI},
      {"ModifierVerrouillage",
       [&](uint32_t d) { return tableau(D->ModifierVerrouillage(V{d}, false, OOT_ContinuerSiErreur)); }, MEI, ""},
      {"ModifierGenreNotation",
       [&](uint32_t d) { return tableau(D->ModifierGenreNotation(V{d}, oral, OOT_ContinuerSiErreur)); }, MEI, MEI},
      {"ModifierBareme", [&](uint32_t d) { return Refus([&] { D->ModifierBareme(d, kQuinze); }); }, MEI, SEI},
      {"ModifierParametrage",
       [&](uint32_t d) {
         // Gives new values to the date, coefficient, flags, comment, scale, publication date and
         // kind at once, so a partial write before the refusal would show in Etat.
         return Refus([&] {
           D->ModifierParametrage(d, Jour(30), 0x0200, true, true, false, "Bilan", kQuinze, true, Jour(40), oral);
         });
       },
       MEI, SEI},
      {"ModifierService", [&](uint32_t d) { return tableau(D->ModifierService(V{d}, s2, OOT_ContinuerSiErreur)); },
       MEI, MEI},
      {"AjouterPeriode", [&](uint32_t d) { return Refus([&] { D->AjouterPeriode(d, td, t3); }); }, "", MEI},
      {"EnleverPeriode", [&](uint32_t d) { return Refus([&] { D->EnleverPeriode(d, l1, t1); }); }, "", MEI},
      {"ModifierPeriode", [&](uint32_t d) { return Refus([&] { D->ModifierPeriode(d, l1, V{t2, t3}); }); }, "",
       MEI},
      {"Supprimer avec vérification", [&](uint32_t d) { return Refus([&] { D->Supprimer(d, true); }); }, MEI, SEI},
      {"SupprimerTableau", [&](uint32_t d) { return tableau(D->SupprimerTableau(V{d}, OOT_ContinuerSiErreur)); },
       MEI, SEI},
      {"Supprimer sans vérification", [&](uint32_t d) { return Refus([&] { D->Supprimer(d, false); }); }, "", ""},
  };
  // Three new assignments are made for each operation, because some operations succeed and change
  // or delete their target; reusing it would spoil the next case.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    const uint32_t cloture = DevoirCloture(), verrouille = DevoirVerrouille(), libre = Devoir(s, 220);
    const std::string avantCloture = Etat(cloture), avantVerrouille = Etat(verrouille), avantLibre = Etat(libre);
    const auto periodesCloture = Periodes(cloture), periodesVerrouille = Periodes(verrouille);

    EXPECT_EQ(c.Appel(cloture), c.Cloture) << "clôturé";
    // State is compared only where a refusal is expected. It must then be untouched, both in its
    // fields and in its periods, which Etat does not cover.
    if (!c.Cloture.empty()) {
      EXPECT_EQ(Etat(cloture), avantCloture);
      EXPECT_EQ(Periodes(cloture), periodesCloture);
    }
    EXPECT_EQ(c.Appel(verrouille), c.Verrouille) << "verrouillé";
    if (!c.Verrouille.empty()) {
      EXPECT_EQ(Etat(verrouille), avantVerrouille);
      EXPECT_EQ(Periodes(verrouille), periodesVerrouille);
    }
    // The control case: the same call with the same arguments succeeds on an assignment that is
    // neither closed nor locked, so the refusals above come from the state and not from a bad
    // argument.
    EXPECT_EQ(c.Appel(libre), "") << "libre";
  }
}

TEST_F(Devoirs, UnDevoirVerrouillePeutEtreDeverrouillePublieEtSupprimeSansVerification) {
  const uint32_t d = DevoirVerrouille();
  Intf<IResultatOperationTableau> publie;
  // With OOT_ContinuerSiErreurRetourSucces the result comes back even when all went well, so the
  // successes can be counted. With OOT_AnnulerSiErreur, used for the unlocking below, full success
  // gives a null result.
  ASSERT_TRUE(Supports(D->ModifierDatePublication(V{d}, Jour(40), OOT_ContinuerSiErreurRetourSucces), publie));
  EXPECT_EQ(publie->GetNbSucces(), 1);
  EXPECT_EQ(devoirs->Donnees(d)->DatePublication, Jour(40));
  EXPECT_EQ(D->ModifierVerrouillage(V{d}, false, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(devoirs->Donnees(d)->Verrouille);

  // Locked and closed, with marks and periods: everything goes.
  const uint32_t ferme = DevoirCloture();
  ModifierArticle(*devoirs, ferme, false, [](TypeDevoir& r) { r.Verrouille = true; });
  DevoirPeriode(ferme, td, t3);
  Note(ferme, e1, 0x0C00);
  Note(ferme, e2, Absent);
  // This mark belongs to the same pupil e1 but to the other assignment. It must survive, which
  // shows that the deletion picks marks by assignment and not by pupil.
  const uint32_t autre = Note(d, e1, 0x0A00);
  D->Supprimer(ferme, false);
  EXPECT_FALSE(devoirs->ArticleExiste(ferme));
  EXPECT_TRUE(notes->GetNotesDuDevoir(ferme).empty());
  EXPECT_TRUE(devoirsPeriodes->GetRelationsDuDevoir(ferme).empty());
  EXPECT_TRUE(notes->ArticleExiste(autre));
  // The deletion touches marks, periods and the assignment, and must end its transaction: none may
  // still be current once the call returns.
  Intf<ITransactionBase> ouverte;
  Transactions->GetTransactionCourante(ouverte);
  EXPECT_EQ(ouverte, nullptr);
}

TEST_F(Devoirs, LaSuppressionPasseParLeServiceDesNotes) {
  // Counted in T3, which is open for L1, and not locked, so the verification asked for by the true
  // argument has no reason to refuse. Only the mark service's right is left to stop the deletion.
  const uint32_t d = Devoir(s, 220);
  DevoirPeriode(d, l1, t3);
  const uint32_t n = Note(d, e1, 0x0C00);
  N->Refuse = true;
  EXPECT_EQ(Refus([&] { D->Supprimer(d, true); }), "TResultatBaseDroitsInsuffisants");
  // The refusal must leave the whole set in place: assignment, mark and period relation. Losing
  // the relation alone would be a half-done deletion.
  EXPECT_TRUE(devoirs->ArticleExiste(d));
  EXPECT_TRUE(notes->ArticleExiste(n));
  EXPECT_EQ(Periodes(d).size(), 1u);
}

// --- the scale

TEST_F(Devoirs, BaisserLeBaremeBaisseLesNotesAuDessusEtGardeLesCodes) {
  const uint32_t d = Devoir(s, 220);
  // Marks on both sides of the new scale of 15.00: 15.01 is the smallest value above it and comes
  // down to 15.00, while a mark of exactly 15.00 is not above and stays.
  const struct {
    uint32_t Eleve;
    uint16_t Avant, Apres;
  } cas[] = {
      {e1, 0x1232, kQuinze},  // 18.50
      {e2, 0x0F01, kQuinze},  // 15.01
      {e3, kQuinze, kQuinze},
  };
  std::vector<uint32_t> numeros;
  for (const auto& c : cas) numeros.push_back(Note(d, c.Eleve, c.Avant));
  const uint32_t e4 = Eleve("Denis"), e5 = Eleve("Emma"), e6 = Eleve("Fanny");
  const uint32_t basse = Note(d, e4, 0x0E63);  // 14.99
  // Absent and NonRendu are codes stored in the same field as marks. They must come through
  // unchanged, since cutting one to the scale would turn an absence into a mark.
  const uint32_t absent = Note(d, e5, Absent);
  const uint32_t nonRendu = Note(d, e6, NonRendu);

  D->ModifierBareme(d, kQuinze);
  EXPECT_EQ(devoirs->Donnees(d)->Bareme, kQuinze);
  for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(notes->Donnees(numeros[i])->Note, cas[i].Apres) << i;
  EXPECT_EQ(notes->Donnees(basse)->Note, 0x0E63);
  EXPECT_EQ(notes->Donnees(absent)->Note, Absent);
  EXPECT_EQ(notes->Donnees(nonRendu)->Note, NonRendu);
}

TEST_F(Devoirs, BaisserLeBaremePasseParLeServiceDesNotes) {
  // The mark service refuses (its right): the scale and the marks stay.
  const uint32_t d = Devoir(s, 220);
  // 0x1232 is 18.50, above the new scale of 15.00, so lowering the scale has to lower this mark
  // and needs the mark service. D keeps its right, so the refusal can only come from N.
  const uint32_t haute = Note(d, e1, 0x1232);
  N->Refuse = true;
  EXPECT_EQ(Refus([&] { D->ModifierBareme(d, kQuinze); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(devoirs->Donnees(d)->Bareme, kVingt);
  EXPECT_EQ(notes->Donnees(haute)->Note, 0x1232);
  // Without a mark above it, the mark service is not needed.
  D->ModifierBareme(d, 0x1300);
  // 0x1300 is 19.00, above the only mark at 18.50, so there is nothing to lower. The call passes
  // although N->Refuse is still true.
  EXPECT_EQ(devoirs->Donnees(d)->Bareme, 0x1300);
}

TEST_F(Devoirs, ModifierParametrageEcritToutEtBaisseLesNotes) {
  const uint32_t d = Devoir(s, 220);
  const uint32_t haute = Note(d, e1, 0x1232);
  D->ModifierParametrage(d, Jour(30), 0x0200, true, true, true, "Bilan", kQuinze, true, Jour(40), oral);
  // 512 is the coefficient 0x0200, that is 2.00. The leading 1 of "111" is the lock: the call may
  // set it while lowering the mark from 18.50 to 15.00 in the same operation.
  EXPECT_EQ(Etat(d), std::to_string(s) + "|" + std::to_string(Jour(30).Valeur()) + "|512|111|Bilan|" +
                         std::to_string(kQuinze) + "|1|" + std::to_string(Jour(40).Valeur()) + "|" +
                         std::to_string(oral));
  EXPECT_EQ(notes->Donnees(haute)->Note, kQuinze);
}

// --- the service

TEST_F(Devoirs, ModifierServiceExigeLesMemesPublics) {
  // Checks both directions against s, which has L1 and its TD: one target lacks the TD, the other
  // has both and adds L2. The publics must be equal, not merely included one way or the other.
  const uint32_t moinsDePublics = ServiceNotation();
  RessourceService(l1, moinsDePublics);
  const uint32_t autresPublics = ServiceNotation();
  for (uint32_t r : {l1, td, l2}) RessourceService(r, autresPublics);
  // The parent has the same class and TD as s, so its publics do not explain its refusal; what is
  // special about it is its sub-service.
  const uint32_t pere = ServiceNotation(), fils = ServiceNotation();
  for (uint32_t r : {l1, td}) RessourceService(r, pere);
  SousService(pere, fils);

  const uint32_t d = Devoir(s, 220);
  for (uint32_t cible : {moinsDePublics, autresPublics, pere}) {
    SCOPED_TRACE(cible);
    EXPECT_EQ(RefusTableau(D->ModifierService(V{d}, cible, OOT_ContinuerSiErreur)),
              "TResultatBaseModificationElementImpossible");
    EXPECT_EQ(devoirs->Donnees(d)->NumeroServiceNotation, s);
  }
  // A service that does not exist.
  Intf<IResultatOperationTableau> absent;
  // Only the number of failures is checked for an unknown service, not the class of the refusal;
  // the assignment must stay with s.
  ASSERT_TRUE(Supports(D->ModifierService(V{d}, 999, OOT_ContinuerSiErreur), absent));
  EXPECT_EQ(absent->GetNbEchecs(), 1);
  EXPECT_EQ(devoirs->Donnees(d)->NumeroServiceNotation, s);
  // Teachers do not count: s2 has another one.
  EXPECT_EQ(D->ModifierService(V{d}, s2, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(devoirs->Donnees(d)->NumeroServiceNotation, s2);
}

TEST_F(Devoirs, LePremierSousServiceReprendLesDevoirsParLeVraiService) {
  // The marking-service service hands the parent's assignments to its first
  // sub-service through this service.
  auto* notation = Nouveau<TServiceServiceNotationEssai>(&Liste, nullptr, racine.get());
  Gardes.emplace_back(notation->AsIInterface());
  // Recorders take the places of the module and appreciation services in the list, while the
  // assignment service there is the real one of the fixture. Gardes keeps them alive as well.
  essai_traitements::InscrireEnregistreur<IServiceModuleNotation>(Liste, Gardes);
  essai_traitements::InscrireEnregistreur<IServiceAppreciation>(Liste, Gardes);
  const uint32_t pere = ServiceNotation();
  RessourceService(l1, pere);
  DansModule(pere, ModuleNotation(l1, "UE 1", 0), 0, 0);
  // Both assignments belong to the parent before it has any sub-service. Creating the first one
  // below must move them.
  const uint32_t d1 = Devoir(pere, 150), d2 = Devoir(pere, 160);

  uint32_t fils = 0;
  notation->Creer(matiere, pere, V{l1}, V{}, fils);
  ASSERT_NE(fils, 0u);
  // The vectors are compared in order, d1 then d2. The parent must end up with none, so the
  // assignments are moved and not copied.
  EXPECT_EQ(devoirs->GetDevoirsDuService(fils), (V{d1, d2}));
  EXPECT_TRUE(devoirs->GetDevoirsDuService(pere).empty());
}

// --- periods

TEST_F(Devoirs, AjouterPeriodeNAccepteQueLesPeriodesDeLaClasse) {
  const uint32_t annee = CalendrierNotation("Année");
  // This period is never given to L1, so it is not one of the periods of the class. The TD is
  // refused it too, since it follows the periods of its class.
  const uint32_t horsClasse = PeriodeNotation("Année", annee, 100, 250);
  const uint32_t d = Devoir(s, 220);
  EXPECT_EQ(Refus([&] { D->AjouterPeriode(d, td, horsClasse); }), "TResultatBaseModificationElementImpossible");
  // One bad period refuses the whole list: t2 is valid, yet the check that follows expects no
  // period at all, so nothing may be written before every entry has been examined.
  EXPECT_EQ(Refus([&] { D->ModifierPeriode(d, td, V{t2, horsClasse}); }),
            "TResultatBaseModificationElementImpossible");
  EXPECT_TRUE(Periodes(d).empty());
  // T2 is inactive for s and is accepted all the same. Activity guides the automatic choice at
  // creation, not a period given by hand.
  D->AjouterPeriode(d, td, t2);
  D->ModifierPeriode(d, l1, V{t2, t3});
  EXPECT_EQ(Periodes(d), (std::set<std::pair<uint32_t, uint32_t>>{{td, t2}, {l1, t2}, {l1, t3}}));
  // The list replaces the periods of the named resource and leaves the others alone: L1 goes from
  // {T2, T3} to {T3}, while the TD keeps T2 until it is removed by the next call.
  D->ModifierPeriode(d, l1, V{t3});
  D->EnleverPeriode(d, td, t2);
  EXPECT_EQ(Periodes(d), (std::set<std::pair<uint32_t, uint32_t>>{{l1, t3}}));
  // A teacher counts nowhere: nothing changes.
  D->ModifierPeriode(d, prof, V{t3});
  EXPECT_EQ(Periodes(d), (std::set<std::pair<uint32_t, uint32_t>>{{l1, t3}}));
}

// --- the right

TEST_F(Devoirs, ChaqueOperationDemandeLeDroitDeGererLesDevoirs) {
  const uint32_t d = Devoir(s, 220);
  // The assignment is free, with an open period and a mark, so every operation has something to
  // change and no closure or lock that could answer before the right does.
  DevoirPeriode(d, l1, t3);
  Note(d, e1, 0x1232);
  const std::string avant = Etat(d);
  D->Refuse = true;
  const std::string DI = "TResultatBaseDroitsInsuffisants";
  const auto tableau = [](const Intf<IResultat>& r) { return RefusTableau(r); };
  // Set by the first case only if CreerSimple returns. The refusal leaves before the assignment,
  // so the final check for 0 shows that no number was handed out.
  uint32_t cree = 0;
  const struct {
    const char* Operation;
    std::function<std::string()> Appel;
  } cas[] = {
      {"CreerSimple", [&] { return Refus([&] { cree = CreerSimple(s); }); }},
      {"ModifierService", [&] { return tableau(D->ModifierService(V{d}, s2, OOT_ContinuerSiErreur)); }},
      {"ModifierDate", [&] { return tableau(D->ModifierDate(V{d}, Jour(30), OOT_ContinuerSiErreur)); }},
      {"ModifierDatePublication",
       [&] { return tableau(D->ModifierDatePublication(V{d}, Jour(30), OOT_ContinuerSiErreur)); }},
      {"ModifierDateDevoirEtDatePublication",
       [&] { return Refus([&] { D->ModifierDateDevoirEtDatePublication(d, Jour(30), Jour(31)); }); }},
      {"ModifierCoefficient", [&] { return tableau(D->ModifierCoefficient(V{d}, 0x0200, OOT_ContinuerSiErreur)); }},
      {"ModifierCommentaire", [&] { return Refus([&] { D->ModifierCommentaire(d, "x"); }); }},
      {"ModifierBareme", [&] { return Refus([&] { D->ModifierBareme(d, kQuinze); }); }},
      {"ModifierRamenerSur20", [&] { return Refus([&] { D->ModifierRamenerSur20(d, true); }); }},
      {"ModifierFacultatif", [&] { return tableau(D->ModifierFacultatif(V{d}, true, false, OOT_ContinuerSiErreur)); }},
      {"ModifierVerrouillage", [&] { return tableau(D->ModifierVerrouillage(V{d}, true, OOT_ContinuerSiErreur)); }},
      {"ModifierPeriode", [&] { return Refus([&] { D->ModifierPeriode(d, l1, V{t2}); }); }},
      {"AjouterPeriode", [&] { return Refus([&] { D->AjouterPeriode(d, td, t2); }); }},
      {"EnleverPeriode", [&] { return Refus([&] { D->EnleverPeriode(d, l1, t3); }); }},
      {"ModifierParametrage",
       [&] {
         return Refus([&] {
           D->ModifierParametrage(d, Jour(30), kUn, false, false, false, "", kQuinze, false, Jour(30), ecrit);
         });
       }},
      {"ModifierGenreNotation", [&] { return tableau(D->ModifierGenreNotation(V{d}, oral, OOT_ContinuerSiErreur)); }},
      {"Supprimer", [&] { return Refus([&] { D->Supprimer(d, false); }); }},
      {"SupprimerTableau", [&] { return tableau(D->SupprimerTableau(V{d}, OOT_ContinuerSiErreur)); }},
  };
  // One assignment serves all the cases, because none may succeed. State, periods and the numbers
  // of marks and assignments are checked after each call, so a change is pinned on the operation
  // that made it. Deletion without verification is among them: skipping the verification does not
  // skip the right.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    EXPECT_EQ(c.Appel(), DI);
    EXPECT_EQ(Etat(d), avant);
    EXPECT_EQ(Periodes(d), (std::set<std::pair<uint32_t, uint32_t>>{{l1, t3}}));
    EXPECT_EQ(notes->GetNotesDuDevoir(d).size(), 1u);
    EXPECT_EQ(devoirs->GetNbArticles(), 1u);
  }
  EXPECT_EQ(cree, 0u);
}

// --- registration

TEST_F(Devoirs, NumerosDArticlesDeclaresSurLeursTables) {
  // The tables are held by their common base type so that they fit one column and can be compared
  // with the pointer that a serialiser returns.
  TXiClientServeur_* const d = devoirs;
  TXiClientServeur_* const sv = services;
  TXiClientServeur_* const r = ressources;
  TXiClientServeur_* const p = periodesNotation;
  TXiClientServeur_* const g = genresNotation;
  // The suffix ".Elements" names the elements of an array parameter. The article numbers are
  // carried there, so the serialiser is looked up on that path and not on the array itself.
  const char* const kD = "ATableauDevoirs.Elements";
  const struct {
    const char* Operation;
    const char* Parametre;
    TXiClientServeur_* Table;
  } attendus[] = {
      {"CreerSimple", "ANumeroService", sv},
      {"CreerSimple", "ANumeroGenre", g},
      {"CreerSimple", "ANumeroCree", d},
      {"ModifierService", kD, d},
      {"ModifierService", "ANumeroService", sv},
      {"ModifierDate", kD, d},
      {"ModifierDatePublication", kD, d},
      {"ModifierDateDevoirEtDatePublication", "ANumeroDevoir", d},
      {"ModifierCoefficient", kD, d},
      {"ModifierCommentaire", "ANumeroDevoir", d},
      {"ModifierBareme", "ANumeroDevoir", d},
      {"ModifierRamenerSur20", "ANumeroDevoir", d},
      {"ModifierFacultatif", kD, d},
      {"ModifierVerrouillage", kD, d},
      {"ModifierPeriode", "ANumeroDevoir", d},
      {"ModifierPeriode", "ANumeroRessource", r},
      {"ModifierPeriode", "ATableauPeriodeNotation.Elements", p},
      {"AjouterPeriode", "ANumeroDevoir", d},
      {"AjouterPeriode", "ANumeroRessource", r},
      {"AjouterPeriode", "ANumeroPeriodeNotation", p},
      {"EnleverPeriode", "ANumeroDevoir", d},
      {"EnleverPeriode", "ANumeroRessource", r},
      {"EnleverPeriode", "ANumeroPeriodeNotation", p},
      {"ModifierParametrage", "ANumeroDevoir", d},
      {"ModifierParametrage", "ANumeroGenre", g},
      {"ModifierGenreNotation", kD, d},
      {"ModifierGenreNotation", "ANumeroGenre", g},
      {"Supprimer", "ANumeroDevoir", d},
      {"SupprimerTableau", kD, d},
  };
  // The order matters: position i here must be method 3 + i of the registered service. An
  // operation added to the interface has to be inserted at the same place.
  const char* const operations[] = {"CreerSimple",
                                    "ModifierService",
                                    "ModifierDate",
                                    "ModifierDatePublication",
                                    "ModifierDateDevoirEtDatePublication",
                                    "ModifierCoefficient",
                                    "ModifierCommentaire",
                                    "ModifierBareme",
                                    "ModifierRamenerSur20",
                                    "ModifierFacultatif",
                                    "ModifierVerrouillage",
                                    "ModifierPeriode",
                                    "AjouterPeriode",
                                    "EnleverPeriode",
                                    "ModifierParametrage",
                                    "ModifierGenreNotation",
                                    "Supprimer",
                                    "SupprimerTableau"};
  constexpr int32_t kNombre = static_cast<int32_t>(std::size(operations));

  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceDevoir::IID);
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // Three methods come before the operations, at indices 0 to 2. The 18 operations thus run from 3
  // (CreerSimple) to 20 (SupprimerTableau), for 21 methods in all. The exact count makes a new
  // operation fail here until it is listed.
  ASSERT_EQ(info->GetNombreMethodes(), 3 + kNombre);
  for (int32_t i = 0; i < kNombre; ++i) EXPECT_EQ(info->GetInfoMethodeDIndice(3 + i)->FNom, operations[i]);

  std::set<std::string> declares;
  for (const auto& a : attendus) {
    SCOPED_TRACE(std::string(a.Operation) + "." + a.Parametre);
    // Remembers each declared path as "operation.parameter" for the reverse check at the end,
    // which passes over these and examines all the others.
    declares.insert(std::string(a.Operation) + "." + a.Parametre);
    TInfoMethodeServiceInvocable* m = nullptr;
    for (int32_t i = 3; i < info->GetNombreMethodes(); ++i)
      if (info->GetInfoMethodeDIndice(i)->FNom == a.Operation) m = info->GetInfoMethodeDIndice(i);
    // Fatal checks, because the pointers are used right after: a misspelt operation or parameter
    // in the table stops the test here instead of dereferencing null.
    ASSERT_NE(m, nullptr);
    TInfoParametreServiceInvocable* prm = m->GetInfoParametre(a.Parametre);
    ASSERT_NE(prm, nullptr);
    auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(prm->FSerialisateur.get());
    // The parameter exists but its serialiser is of another type, meaning its article number was
    // not declared. The next check compares the table, since a number declared on the wrong table
    // would pass this one.
    ASSERT_NE(numero, nullptr) << "non déclaré";
    EXPECT_EQ(numero->Table(), a.Table);
  }
  // Nothing else carries article numbers.
  for (int32_t i = 3; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
      const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
      // Each parameter is tried as itself and as an array. For ATableauDevoirs, the path with
      // ".Elements" is in the declared set and is skipped, while the bare array is still checked
      // and must not be an article number.
      for (const std::string& chemin : {nom, nom + ".Elements"}) {
        if (declares.count(m->FNom + "." + chemin)) continue;
        // Only arrays have elements.
        if (chemin != nom && nom.rfind("ATableau", 0) != 0) continue;
        TInfoParametreServiceInvocable* prm = m->GetInfoParametre(chemin);
        if (!prm) continue;
        // A failure here means that a parameter was registered as an article number without being
        // in the table above; either the registration or the table then has to change.
        EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(prm->FSerialisateur.get()), nullptr)
            << m->FNom << "." << chemin;
      }
    }
  }
}

}  // namespace kc::essai_devoirs
