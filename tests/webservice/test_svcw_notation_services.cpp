// The marking services of the marking interface, called on the class over a
// published base whose marking-service business service records every call
// and applies it as the data server's broadcast would; some calls refused on
// demand, raised or reported in an array result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/xi/Xi.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/ServiceNotation_idl.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWNotation.h"

// Named so that the test units can be compiled together.
namespace essai_notation_services {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Ending added when the server side turns an operation down. It opens with a line break, so it
// reads as a second line. Messages about an invalid key or a coefficient out of range are expected
// without it, which lets a test tell where an operation stopped.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
using G = TypeGenreRessource;

// The key types are converted explicitly here, so that keys of different types can be compared and
// printed as plain numbers.
template <class C>
uint32_t U(C cle) {
  return static_cast<uint32_t>(cle);
}

// Gives a coefficient as a double for EXPECT_DOUBLE_EQ, which allows for rounding in the
// hundredths.
template <class N>
double V(N n) {
  return static_cast<double>(n);
}

// How the business service answers ModifierModule.
enum class TypeRefusModule { Aucun, Leve, Rapporte };

// googletest builds a new fixture for each test, so the recorded values, the refusals and the base
// of SetUp start afresh. The tests call TSvcWNotation, whose requests reach SN; the behaviours set
// in Programmer then change the same base that the readers are checked against.
class TNotationServicesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    // Must come before Programmer, which writes its behaviours through SN.
    SN = &Inscrire<IServiceServiceNotation>();
    Programmer();

    Maths = Matiere("MATH");
    Physique = Matiere("PHYS");
    L1 = Ressource(G::Classe, "L1");
    L2 = Ressource(G::Classe, "L2");
    TD1 = Ressource(G::TD, "TD1");
    Opt = Ressource(G::Option, "OPT");
    Grp = Ressource(G::Groupe, "GRP");
    Prof = Ressource(G::Professeur, "DUPONT");
    Prof2 = Ressource(G::Professeur, "MARTIN");
    // S1 and S2 belong to this calendar. The period HC is created with calendar 0, which makes it
    // the period outside any calendar.
    Calendrier = CreerCalendrier("Semestres");
    S1 = Periode("S1", Calendrier);
    S2 = Periode("S2", Calendrier);
    HC = Periode("Rattrapage", 0);
    // The parent has one resource or more of each kind the readers sort out: a promotion, a TD and
    // an option, a group and a teacher. L2 and Prof2 stay off it, so that tests have something to
    // add.
    Pere = Service(Maths, 0, {L1, TD1, Opt, Grp, Prof});
    // The sub-service shares only L1 with its parent. Several tests rely on the other resources
    // being absent from it.
    Fils = Service(Physique, Pere, {L1});
    // A stored coefficient holds the whole part in the high byte and the hundredths in the low
    // byte, so 3 * 256 is 3.00. S2 is left out on purpose: the tests of a missing coefficient need
    // a period without relation to Fils.
    for (uint32_t p : {S1, HC}) Relation(p, Fils, 3 * 256);
    TypeModuleNotation m;
    Racine->XiModuleNotation()->InitialiserArticle(m);
    m.Libelle = "UE1";
    // The module belongs to L2, not to the L1 of the services, so the promotion received by
    // ModifierModule can be recognised as the module's own.
    m.NumeroRessource = L2;
    m.Ordre = 1;
    Module = Racine->XiModuleNotation()->Creer(m);
  }
  void TearDown() override {
    // Done before the base class is torn down, mirroring the reset in SetUp.
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // The service applies what it is asked unless the operation is in
  // Refusees (then it raises, as a refusal of the data server does).
  void Programmer() {
    // Refusees is read at each call through this, not copied, so a test can add or remove refusals
    // long after SetUp. The behaviours below call it first: a refused operation changes nothing in
    // the base.
    auto refuser = [this](const std::string& op) {
      if (Refusees.count(op)) throw Exception("Refusé");
    };
    // Keeps the arguments for the tests, then creates the service for real so that the readers can
    // find it.
    SN->Comportements["Creer"] = [this, refuser](const TAppel& a) {
      refuser("Creer");
      Publics = a.Tableau("ANumerosPublics");
      Profs = a.Tableau("ANumerosProfs");
      PereRecu = a.Valeur<uint32_t>("ANumeroServicePere");
      // Publics and teachers are stored in the same resource relation, so one joined list is
      // enough for Service; the two recorded lists stay separate.
      std::vector<uint32_t> ressources = Publics;
      ressources.insert(ressources.end(), Profs.begin(), Profs.end());
      // ANumeroCree is an output argument: the number written here is how the caller learns which
      // service was created.
      a.Valeur<uint32_t>("ANumeroCree") = Service(a.Valeur<uint32_t>("ANumeroMatiere"), PereRecu, ressources);
    };
    // Does not go through Refusees, because this operation can fail in two ways, chosen by
    // RefusModule.
    SN->Comportements["ModifierModule"] = [this](const TAppel& a) {
      // Recorded before any refusal, so the arguments are known even when the placement fails.
      ModuleRecu = {a.Valeur<uint32_t>("ANumeroPromotion"), a.Valeur<uint32_t>("ANumeroModuleNotation")};
      OptionModule = a.Valeur<TypeOptionOperationTableau>("AOption");
      const std::vector<uint32_t> services = a.Tableau("ANumerosServicesNotation");
      if (RefusModule == TypeRefusModule::Leve) throw Exception("Refusé");
      if (RefusModule == TypeRefusModule::Rapporte) {
        // The call ends normally here and no relation is created. The refusal exists only in the
        // array result, so a caller that waits for an exception would miss it.
        a.Repondre(essai_traitements::ResultatTableau(0, services));
        return;
      }
      for (uint32_t s : services) {
        TypeRelationServiceNotationModuleNotation r;
        r.NumeroServiceNotation = s;
        r.NumeroModuleNotation = a.Valeur<uint32_t>("ANumeroModuleNotation");
        Racine->XiRelationServiceNotationModuleNotation()->Creer(r);
      }
    };
    // Also serves the undoing of a creation whose placement in a module was refused.
    SN->Comportements["Supprimer"] = [this, refuser](const TAppel& a) {
      refuser("Supprimer");
      for (uint32_t s : a.Tableau("ANumerosServicesNotation")) SupprimerService(s);
    };
    SN->Comportements["ModifierMatiere"] = [this, refuser](const TAppel& a) {
      refuser("ModifierMatiere");
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        ChangerService(s, [&](TypeServiceNotation& r) { r.NumeroMatiere = a.Valeur<uint32_t>("ANumeroMatiere"); });
    };
    SN->Comportements["ModifierEstFacultatif"] = [this, refuser](const TAppel& a) {
      refuser("ModifierEstFacultatif");
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        ChangerService(s, [&](TypeServiceNotation& r) { r.Facultatif = a.Valeur<bool>("AEstFacultatif"); });
    };
    // Lier skips a pair already linked, so asking twice for the same resource does not create a
    // second relation.
    SN->Comportements["AjouterRessources"] = [this, refuser](const TAppel& a) {
      refuser("AjouterRessources");
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        for (uint32_t r : a.Tableau("ANumerosRessources")) Lier(r, s);
    };
    // Goes through every pair of service and resource. GetRelation gives 0 for a pair that is not
    // linked, and such a pair is passed over.
    SN->Comportements["EnleverRessources"] = [this, refuser](const TAppel& a) {
      refuser("EnleverRessources");
      auto& liens = *Racine->XiRelationRessourceServiceNotation();
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        for (uint32_t r : a.Tableau("ANumerosRessources"))
          if (const uint32_t n = liens.GetRelation(r, s)) liens.Supprimer(n);
    };
    // Every given service gets the same flag for every given period. A missing relation is created
    // by ChangerRelation first, so a period can become active for a service that had nothing for
    // it.
    SN->Comportements["ModifierPeriodesActives"] = [this, refuser](const TAppel& a) {
      refuser("ModifierPeriodesActives");
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        for (uint32_t p : a.Tableau("ANumerosPeriodesNotation"))
          ChangerRelation(p, s, [&](TypeRelationPeriodeNotationServiceNotation& r) {
            r.PeriodeActive = a.Valeur<bool>("APeriodesActives");
          });
    };
    SN->Comportements["ModifierCoefficientDePeriodeNotation"] = [this, refuser](const TAppel& a) {
      refuser("ModifierCoefficientDePeriodeNotation");
      // Stored after the refusal test, so a refused call leaves no value here. The value is kept
      // in its stored form, for example 562 for 2.50, and is read back below for each service.
      Coefficients.push_back(a.Valeur<uint16_t>("ACoefficient"));
      for (uint32_t s : a.Tableau("ANumerosServicesNotation"))
        ChangerRelation(
            a.Valeur<uint32_t>("ANumeroPeriodeNotation"), s,
            [&](TypeRelationPeriodeNotationServiceNotation& r) { r.CoefficientService = Coefficients.back(); });
    };
  }

  uint32_t Matiere(const std::string& code) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    return Racine->XiMatiere()->Creer(m);
  }
  // The kind is what later decides which reader returns the resource: L1 as a promotion, TD1 and
  // OPT as TD/options, and so on. Name and code are the same text.
  uint32_t Ressource(G genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t CreerCalendrier(const std::string& nom) {
    TypeCalendrierNotation c;
    c.Libelle = nom;
    return Racine->XiCalendrierNotation()->Creer(c);
  }
  // A calendar of 0 makes a period outside calendar. The range 45900 to 46000 covers the dates
  // that the tests give to Devoir, which run from 45900 to 45920.
  uint32_t Periode(const std::string& nom, uint32_t calendrier) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = nom;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(45900);
    p.DateFin = TDateTime(46000);
    return Racine->XiPeriodeNotation()->Creer(p);
  }
  // Leaves an existing pair alone, so the relation holds one record at most for a resource and a
  // service made through here.
  void Lier(uint32_t ressource, uint32_t service) {
    if (Racine->XiRelationRessourceServiceNotation()->GetRelation(ressource, service)) return;
    TypeRelationRessourceServiceNotation r;
    r.NumeroRessource = ressource;
    r.NumeroServiceNotation = service;
    Racine->XiRelationRessourceServiceNotation()->Creer(r);
  }
  // Writes straight to the base, so SN records no call. The defaults are a coefficient of 1.00
  // (0x0100) and an inactive period.
  uint32_t Relation(uint32_t periode, uint32_t service, uint16_t coefficient = 0x0100, bool active = false) {
    TypeRelationPeriodeNotationServiceNotation r;
    Racine->XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(r);
    r.NumeroPeriodeNotation = periode;
    r.NumeroServiceNotation = service;
    // The calendar is copied from the period's own record. Period 0 has no record to read, so it
    // takes calendar 0.
    r.NumeroCalendrierNotation = periode ? Racine->XiPeriodeNotation()->Donnees(periode)->NumeroCalendrierNotation : 0;
    r.CoefficientService = coefficient;
    r.PeriodeActive = active;
    return Racine->XiRelationPeriodeNotationServiceNotation()->Creer(r);
  }
  // A service as the business service makes one: its publics and teachers,
  // its parent, its relation with period 0 (coefficient 1.00).
  uint32_t Service(uint32_t matiere, uint32_t pere, const std::vector<uint32_t>& ressources) {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    // The service comes first because its links, its parent relation and its period relation all
    // need its number.
    const uint32_t n = Racine->XiServiceNotation()->Creer(s);
    for (uint32_t r : ressources) Lier(r, n);
    // A parent of 0 means a simple service: no relation is written, and EstUnSousService is then
    // expected to be false.
    if (pere) {
      TypeRelationServicesNotation l;
      l.NumeroFils = n;
      l.NumeroPere = pere;
      Racine->XiRelationServicesNotation()->Creer(l);
    }
    // The service's own coefficient lives in this relation with period 0. Without it, reading or
    // changing that coefficient raises the missing-article exception.
    Relation(0, n);
    return n;
  }
  // Removes the links to resources, to periods and to the parent before the service itself, so
  // that none of these relations is left pointing to a deleted record.
  void SupprimerService(uint32_t s) {
    auto& ressources = *Racine->XiRelationRessourceServiceNotation();
    // Tries each resource of the base against the service, and deletes the relation where one is
    // found.
    for (uint32_t r : Racine->XiRessource()->GetNumerosArticles())
      if (const uint32_t n = ressources.GetRelation(r, s)) ressources.Supprimer(n);
    auto& periodes = *Racine->XiRelationPeriodeNotationServiceNotation();
    for (uint32_t p : periodes.GetPeriodesDuService(s)) periodes.Supprimer(periodes.GetRelation(p, s));
    auto& peres = *Racine->XiRelationServicesNotation();
    if (const uint32_t n = peres.GetRelationDuSousService(s)) peres.Supprimer(n);
    Racine->XiServiceNotation()->Supprimer(s);
  }
  // Reads the record into a local copy, lets f change it, then writes the whole copy back with
  // Modifier. Fields that f does not touch keep their value.
  template <class F>
  void ChangerService(uint32_t numero, F&& f) {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->LireArticleExistant(numero, s);
    f(s);
    Racine->XiServiceNotation()->Modifier(numero, s);
  }
  // Same read, change and write as ChangerService, on the relation of a period with a service.
  template <class F>
  void ChangerRelation(uint32_t periode, uint32_t service, F&& f) {
    auto& relations = *Racine->XiRelationPeriodeNotationServiceNotation();
    uint32_t n = relations.GetRelation(periode, service);
    // A missing relation is created with the defaults of Relation, 1.00 and inactive, so f always
    // receives an existing record.
    if (n == 0) n = Relation(periode, service);
    TypeRelationPeriodeNotationServiceNotation r;
    relations.LireArticleExistant(n, r);
    f(r);
    relations.Modifier(n, r);
  }
  // Creates a piece of work for the service, dated and published on the same day.
  uint32_t Devoir(uint32_t service, TDateTime date) {
    TypeDevoir d;
    Racine->XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    // The notation kind is created once, at the first call, and its number is reused by later
    // calls in the same test.
    if (Genre == 0) {
      TypeGenreNotation g;
      g.Libelle = "Écrit";
      Genre = Racine->XiGenreNotation()->Creer(g);
    }
    d.NumeroGenreNotation = Genre;
    d.DateDevoir = date;
    d.DatePublication = date;
    return Racine->XiDevoir()->Creer(d);
  }
  // The web service gives keys made from idents, while the base helpers take record numbers. A key
  // returned by a creation must pass through here before it is used with the base.
  uint32_t NumeroService(TKcSvcWCleServiceNotation cle) { return Racine->XiServiceNotation()->NumeroDeIdent(U(cle)); }
  // The service must exist, since the record is dereferenced at once.
  const TypeServiceNotation& Lu(uint32_t service) { return *Racine->XiServiceNotation()->Donnees(service); }
  // Reads the stored form, 256 times the whole part plus the hundredths, straight from the base.
  // The relation must exist: there is no test for a missing one.
  uint16_t CoefficientLu(uint32_t periode, uint32_t service) {
    auto& relations = *Racine->XiRelationPeriodeNotationServiceNotation();
    return relations.Donnees(relations.GetRelation(periode, service))->CoefficientService;
  }
  uint32_t Ident(TXiClientServeur_& table, uint32_t numero) { return table.IdentDeNumero(numero); }
  // Promotions, TD/options, groups and teachers are all resources, so the four key builders below
  // share this ident and differ only in the type they return.
  uint32_t IdR(uint32_t n) { return Ident(*Racine->XiRessource(), n); }
  TKcSvcWCleServiceNotation CleS(uint32_t n) {
    return TKcSvcWCleServiceNotation(Ident(*Racine->XiServiceNotation(), n));
  }
  TKcSvcWCleMatiere CleM(uint32_t n) { return TKcSvcWCleMatiere(Ident(*Racine->XiMatiere(), n)); }
  TKcSvcWCleModuleNotation CleMod(uint32_t n) {
    return TKcSvcWCleModuleNotation(Ident(*Racine->XiModuleNotation(), n));
  }
  TKcSvcWClePromotion CleP(uint32_t n) { return TKcSvcWClePromotion(IdR(n)); }
  TKcSvcWCleTDOption CleT(uint32_t n) { return TKcSvcWCleTDOption(IdR(n)); }
  TKcSvcWCleRegroupement CleG(uint32_t n) { return TKcSvcWCleRegroupement(IdR(n)); }
  TKcSvcWCleEnseignant CleE(uint32_t n) { return TKcSvcWCleEnseignant(IdR(n)); }
  TKcSvcWCleDevoir CleD(uint32_t n) { return TKcSvcWCleDevoir(Ident(*Racine->XiDevoir(), n)); }
  // Both period key types come from the same table of periods. Nothing here checks the kind, which
  // lets a test build a key of the wrong kind, such as ClePHC(S2).
  TKcSvcWClePeriodeNotation ClePN(uint32_t n) {
    return TKcSvcWClePeriodeNotation(Ident(*Racine->XiPeriodeNotation(), n));
  }
  TKcSvcWClePeriodeHorsCalendrier ClePHC(uint32_t n) {
    return TKcSvcWClePeriodeHorsCalendrier(Ident(*Racine->XiPeriodeNotation(), n));
  }
  // The key as the messages print it, in decimal and without quotes.
  static std::string K(auto cle) { return std::to_string(U(cle)); }
  // Clears the call log and the received coefficients only. Publics, Profs, PereRecu, ModuleRecu
  // and OptionModule keep their last values, so a loop that checks one of them must reset it or
  // expect it anew.
  void OublierAppels() {
    SN->Appels.clear();
    Coefficients.clear();
  }
  // The message of the exception `f` raises; empty when none.
  template <class F>
  static std::string Message(F&& f) {
    return essai_traitements::MessageLeve(std::forward<F>(f));
  }

  // Set in SetUp from the service that Inscrire registers; the fixture does not delete it.
  TServiceEnregistreur* SN = nullptr;
  // Names of operations as written in Programmer. A name outside that list, or ModifierModule, has
  // no effect here.
  std::set<std::string> Refusees;
  TypeRefusModule RefusModule = TypeRefusModule::Aucun;
  std::vector<uint32_t> Publics, Profs;  // what Creer received
  uint32_t PereRecu = 0;
  std::vector<uint32_t> ModuleRecu;  // (promotion, module) of ModifierModule
  // Starts at a value other than the expected OOT_AnnulerSiErreur, so the check on it passes only
  // if ModifierModule was really called with that option.
  TypeOptionOperationTableau OptionModule = OOT_ContinuerSiErreur;
  std::vector<uint16_t> Coefficients;  // what ModifierCoefficientDePeriodeNotation received
  // These are record numbers, not keys: they go through CleS, CleP and the like before being given
  // to the web service. Genre stays 0 until the first Devoir.
  uint32_t Maths = 0, Physique = 0, L1 = 0, L2 = 0, TD1 = 0, Opt = 0, Grp = 0, Prof = 0, Prof2 = 0, Calendrier = 0,
           S1 = 0, S2 = 0, HC = 0, Pere = 0, Fils = 0, Module = 0, Genre = 0;
};

using V32 = std::vector<uint32_t>;
using VS = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Creation

TEST_F(TNotationServicesSvcW, CreerServiceNotationRassembleLesPublics) {
  TSvcWNotation s;
  // The promotion given twice and a TD/option: the publics hold it once,
  // ascending; the teachers keep their order.
  const TKcSvcWCleServiceNotation cle = s.CreerServiceNotation(CleM(Physique), {CleP(L2), CleP(L1), CleP(L2)},
                                                               {CleT(TD1)}, {CleG(Grp)}, {CleE(Prof2), CleE(Prof)});
  // A plain creation is a single call; nothing is placed in a module.
  EXPECT_EQ(SN->Appels, VS{"Creer"});
  // Sorted here rather than written in order, so the test does not depend on how the base numbers
  // its resources.
  V32 attendus{L1, L2, TD1, Grp};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(Publics, attendus);
  // Prof was created before Prof2, so this order can only come from the order given by the caller.
  EXPECT_EQ(Profs, (V32{Prof2, Prof}));
  EXPECT_EQ(PereRecu, 0u);
  // Turning the key back into a number proves that the key returned is that of a service present
  // in the base.
  const uint32_t n = NumeroService(cle);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(U(s.MatiereDeServiceNotation(cle)), U(CleM(Physique)));
  // The input was L2, L1, L2; the reader gives each promotion once, with L1 first.
  EXPECT_EQ(s.PromotionsDuServiceNotation(cle), (TKcSvcWTableauClesPromotions{CleP(L1), CleP(L2)}));
  EXPECT_EQ(s.TDOptionsDuServiceNotation(cle), TKcSvcWTableauClesTDOptions{CleT(TD1)});
  EXPECT_EQ(s.EnseignantsDuServiceNotation(cle).size(), 2u);
  EXPECT_FALSE(s.EstUnSousService(cle));
  // Comes from the relation with period 0 that Service creates with 0x0100.
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuServiceNotation(cle)), 1.0);
}

TEST_F(TNotationServicesSvcW, TroisCreationsEtLeursAppels) {
  // One way of creating a service, with the exact calls expected in order, the parent number
  // expected by Creer, and whether the service ends in the module.
  struct Cas {
    const char* nom;
    std::function<TKcSvcWCleServiceNotation(TSvcWNotation&)> creer;
    VS appels;
    uint32_t pere;
    bool dansModule;
  };
  const TKcSvcWTableauClesPromotions promotions{CleP(L2)};
  const std::vector<Cas> cas{
      {"seul",
       [&](TSvcWNotation& s) { return s.CreerServiceNotation(CleM(Maths), promotions, {}, {}, {}); },
       {"Creer"},
       0,
       false},
      // Module key 0: no module, as the plain creation.
      {"module 0",
       [&](TSvcWNotation& s) {
         return s.CreerServiceNotationDansModuleNotation(TKcSvcWCleModuleNotation(0), CleM(Maths), promotions, {}, {},
                                                         {});
       },
       {"Creer"},
       0,
       false},
      {"dans le module",
       [&](TSvcWNotation& s) {
         return s.CreerServiceNotationDansModuleNotation(CleMod(Module), CleM(Maths), promotions, {}, {}, {});
       },
       {"Creer", "ModifierModule"},
       0,
       true},
      {"sous-service",
       [&](TSvcWNotation& s) {
         // The parent is given as a key, but Creer must receive its record number; PereRecu is
         // compared with Pere itself.
         return s.CreerSousServiceDuServiceNotation(CleS(Pere), CleM(Maths), promotions, {}, {}, {});
       },
       {"Creer"},
       Pere,
       false},
  };
  for (const Cas& c : cas) {
    OublierAppels();
    // Needed apart from OublierAppels, which does not clear it; otherwise a value from an earlier
    // case could satisfy the check.
    ModuleRecu.clear();
    TSvcWNotation s;
    const TKcSvcWCleServiceNotation cle = c.creer(s);
    const uint32_t n = NumeroService(cle);
    ASSERT_NE(n, 0u) << c.nom;
    EXPECT_EQ(SN->Appels, c.appels) << c.nom;
    EXPECT_EQ(PereRecu, c.pere) << c.nom;
    EXPECT_EQ(s.EstUnSousService(cle), c.pere != 0) << c.nom;
    // Read from the base and not from the recorded call, so it shows the placement that really
    // resulted.
    const V32 modules = Racine->XiRelationServiceNotationModuleNotation()->GetModulesDuService(n);
    if (c.dansModule) {
      // The module's own promotion, and the whole placement undone on error.
      EXPECT_EQ(ModuleRecu, (V32{L2, Module})) << c.nom;
      EXPECT_EQ(OptionModule, OOT_AnnulerSiErreur) << c.nom;
      EXPECT_EQ(modules, V32{Module}) << c.nom;
    } else {
      EXPECT_TRUE(modules.empty()) << c.nom;
    }
  }
  TSvcWNotation s;
  // Fils from SetUp and the one sub-service created in the loop. The three other creations had no
  // parent and must not appear.
  EXPECT_EQ(s.SousServicesDuServiceNotation(CleS(Pere)).size(), 2u);
}

// Creation and placement are two calls, so a refused placement has to be undone by a third. The
// test runs it for a refusal that is raised and for one that is only reported in the result.
TEST_F(TNotationServicesSvcW, PlacementRefuseDansLeModuleDefaitLaCreation) {
  // Taken once before the loop: both turns must come back to the same number of services.
  const size_t avant = Racine->XiServiceNotation()->GetNbArticles();
  for (TypeRefusModule refus : {TypeRefusModule::Leve, TypeRefusModule::Rapporte}) {
    RefusModule = refus;
    OublierAppels();
    TSvcWNotation s;
    // The new service used to stay outside the module, its key never given.
    EXPECT_EQ(
        Message([&] { s.CreerServiceNotationDansModuleNotation(CleMod(Module), CleM(Maths), {CleP(L2)}, {}, {}, {}); }),
        "Impossible de créer un service de notation avec la clé de matière \"" + K(CleM(Maths)) + "\"." + kRejet)
        << static_cast<int>(refus);
    // Supprimer must follow the refused placement; its behaviour is what removes the service that
    // Creer had really added to the base.
    EXPECT_EQ(SN->Appels, (VS{"Creer", "ModifierModule", "Supprimer"})) << static_cast<int>(refus);
    EXPECT_EQ(Racine->XiServiceNotation()->GetNbArticles(), avant) << static_cast<int>(refus);
  }
}

TEST_F(TNotationServicesSvcW, CreationRefuseeOuClesInvalides) {
  // Start of the message only; each case adds the subject key, the closing quote and kRejet.
  const std::string creation = "Impossible de créer un service de notation avec la clé de matière \"";
  struct Cas {
    const char* nom;
    std::function<void(TSvcWNotation&)> creer;
    std::string message;
    VS appels;
  };
  const std::vector<Cas> cas{
      // The subject and teacher keys fail inside the creation: its message.
      {"matière inconnue",
       [&](TSvcWNotation& s) { s.CreerServiceNotation(TKcSvcWCleMatiere(999), {}, {}, {}, {}); },
       creation + "999\"." + kRejet,
       {}},
      {"enseignant inconnu",
       [&](TSvcWNotation& s) {
         // The first teacher is valid, so this also shows that one unknown key in the list is
         // enough to stop before Creer.
         s.CreerServiceNotation(CleM(Maths), {CleP(L1)}, {}, {}, {CleE(Prof), TKcSvcWCleEnseignant(998)});
       },
       creation + K(CleM(Maths)) + "\"." + kRejet,
       {}},
      // The publics, the module and the parent: their composed messages.
      {"promotion inconnue",
       [&](TSvcWNotation& s) {
         // The subject key 999 is unknown too. Getting the message about promotion 997 shows that
         // the publics are converted before the subject.
         s.CreerServiceNotation(TKcSvcWCleMatiere(999), {CleP(L1), TKcSvcWClePromotion(997)}, {}, {}, {});
       },
       "La clé de promotion 997 n'est pas valide.",
       {}},
      {"regroupements inconnus",
       [&](TSvcWNotation& s) {
         // With two unknown keys the message turns plural and names both, in the order given.
         s.CreerServiceNotation(CleM(Maths), {}, {}, {TKcSvcWCleRegroupement(995), TKcSvcWCleRegroupement(996)}, {});
       },
       "Les clés de regroupements 995 et 996 ne sont pas valides.",
       {}},
      {"module inconnu",
       [&](TSvcWNotation& s) {
         // Here again the subject is unknown as well, so the message proves that the module key is
         // converted first.
         s.CreerServiceNotationDansModuleNotation(TKcSvcWCleModuleNotation(994), TKcSvcWCleMatiere(999), {}, {}, {},
                                                  {});
       },
       "La clé de module de notation 994 n'est pas valide.",
       {}},
      {"père inconnu",
       [&](TSvcWNotation& s) {
         // Same trick for the parent: its message wins over that of the unknown subject 999.
         s.CreerSousServiceDuServiceNotation(TKcSvcWCleServiceNotation(993), TKcSvcWCleMatiere(999), {}, {}, {}, {});
       },
       "La clé de service de notation 993 n'est pas valide.",
       {}},
  };
  for (const Cas& c : cas) {
    OublierAppels();
    TSvcWNotation s;
    EXPECT_EQ(Message([&] { c.creer(s); }), c.message) << c.nom;
    // Empty for each of these cases: a bad key must be found before the business service is asked
    // for anything.
    EXPECT_EQ(SN->Appels, c.appels) << c.nom;
  }
  // A refusal of the business service.
  Refusees.insert("Creer");
  // From here all keys are valid, so the failure comes from Creer itself. Its message is the same
  // as for an unknown subject.
  TSvcWNotation s;
  EXPECT_EQ(Message([&] { s.CreerSousServiceDuServiceNotation(CleS(Pere), CleM(Physique), {}, {}, {}, {}); }),
            creation + K(CleM(Physique)) + "\"." + kRejet);
}

// ---------------------------------------------------------------------------
// Subject, optional flag, assignments, services of a promotion

TEST_F(TNotationServicesSvcW, MatiereEtFacultatif) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation p = CleS(Pere), f = CleS(Fils);
  // The result follows the array given, place by place: the repeated service gives its subject
  // twice.
  EXPECT_EQ(s.MatieresTableauDeServicesNotation({f, p, f}),
            (TKcSvcWTableauClesMatieres{CleM(Physique), CleM(Maths), CleM(Physique)}));
  // Pere already has Maths and is not optional, so neither request changes anything and neither
  // must reach the business service.
  s.ModifierMatiereDeServiceNotation(p, CleM(Maths));
  s.RendreServiceNotationFacultatif(p, false);
  EXPECT_TRUE(SN->Appels.empty());
  s.ModifierMatiereDeServiceNotation(p, CleM(Physique));
  s.RendreServiceNotationFacultatif(p, true);
  EXPECT_EQ(SN->Appels, (VS{"ModifierMatiere", "ModifierEstFacultatif"}));
  // Read from the base, to check the value applied and not just the call made.
  EXPECT_EQ(Lu(Pere).NumeroMatiere, Physique);
  EXPECT_EQ(s.TableauDeServicesNotationFacultatifs({p, f}), (TKcSvcWTableauBooleens{true, false}));
  EXPECT_TRUE(s.ServiceNotationEstFacultatif(p));
  // The service key is converted before the subject key.
  EXPECT_EQ(
      Message([&] { s.ModifierMatiereDeServiceNotation(TKcSvcWCleServiceNotation(990), TKcSvcWCleMatiere(991)); }),
      "La clé de service de notation 990 n'est pas valide.");
  // Both requests below differ from the current state, Physique and optional. With unchanged
  // values no call would be made and the refusal would never be met.
  Refusees = {"ModifierMatiere", "ModifierEstFacultatif"};
  EXPECT_EQ(Message([&] { s.ModifierMatiereDeServiceNotation(p, CleM(Maths)); }),
            "Impossible de modifier la matière du service de notation de clé " + K(p) + "." + kRejet);
  EXPECT_EQ(Message([&] { s.RendreServiceNotationFacultatif(p, false); }),
            "Impossible de rendre ou non le service de notation de clé " + K(p) + " facultatif." + kRejet);
}

TEST_F(TNotationServicesSvcW, DevoirsServicesDePromotionEtSousServices) {
  TSvcWNotation s;
  // The later piece of work is created first, so the expected order, earliest first, cannot come
  // from the order of creation.
  const uint32_t tard = Devoir(Pere, TDateTime(45920)), tot = Devoir(Pere, TDateTime(45910));
  // Belongs to the sub-service and must not show among the work of its parent.
  Devoir(Fils, TDateTime(45900));
  EXPECT_EQ(s.DevoirsDuServiceNotation(CleS(Pere)), (TKcSvcWTableauClesDevoirs{CleD(tot), CleD(tard)}));
  // Both services are linked to L1, so the sub-service is listed beside its parent.
  EXPECT_EQ(s.ServicesNotationDePromotion(CleP(L1)), (TKcSvcWTableauClesServicesNotation{CleS(Pere), CleS(Fils)}));
  // L2 has a module but no service linked to it, which gives an empty array and not an error.
  EXPECT_TRUE(s.ServicesNotationDePromotion(CleP(L2)).empty());
  EXPECT_EQ(s.SousServicesDuServiceNotation(CleS(Pere)), TKcSvcWTableauClesServicesNotation{CleS(Fils)});
  EXPECT_TRUE(s.SousServicesDuServiceNotation(CleS(Fils)).empty());
  EXPECT_TRUE(s.EstUnSousService(CleS(Fils)));
  EXPECT_FALSE(s.EstUnSousService(CleS(Pere)));
  EXPECT_EQ(Message([&] { s.ServicesNotationDePromotion(TKcSvcWClePromotion(989)); }),
            "La clé de promotion 989 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// The service's own coefficient

TEST_F(TNotationServicesSvcW, CoefficientDuServiceNotation) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation p = CleS(Pere);
  s.ModifierCoefficientDuServiceNotation(p, TKcSvcWCoefficient(1.0));  // unchanged
  EXPECT_TRUE(SN->Appels.empty());
  s.ModifierCoefficientDuServiceNotation(p, TKcSvcWCoefficient(2.5));
  // 2.50 is stored as 2 * 256 + 50, that is 562: the low byte counts hundredths and not 256ths.
  EXPECT_EQ(Coefficients, std::vector<uint16_t>{2 * 256 + 50});
  EXPECT_EQ(CoefficientLu(0, Pere), 2 * 256 + 50);
  // Fils gives 1.00, from its relation with period 0, and not the 3.00 that it has for S1 and HC.
  EXPECT_EQ(s.CoefficientsTableauDeServicesNotation({p, CleS(Fils)}),
            (TKcSvcWTableauCoefficients{TKcSvcWCoefficient(2.5), TKcSvcWCoefficient(1.0)}));
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuServiceNotation(p)), 2.5);
  Refusees.insert("ModifierCoefficientDePeriodeNotation");
  // 3 differs from the 2.50 now stored; the same value would end without a call and without a
  // refusal.
  EXPECT_EQ(Message([&] { s.ModifierCoefficientDuServiceNotation(p, TKcSvcWCoefficient(3)); }),
            "Impossible de modifier le coefficient du service de notation de clé " + K(p) + "." + kRejet);
}

TEST_F(TNotationServicesSvcW, CoefficientHorsFormeRefuseAvantToutAppel) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation p = CleS(Pere), f = CleS(Fils);
  // 256 used to be kept as 0, 300 as 44.
  for (double x :
       {256.0, 300.0, -0.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // The whole part has one byte, so 256 and above do not fit. NaN is tried because every ordered
    // comparison with it is false: a test written as "x < 0 or x >= 256" would let it pass.
    OublierAppels();
    // These three messages end without kRejet, since the value is turned down before the server is
    // asked.
    EXPECT_EQ(Message([&] { s.ModifierCoefficientDuServiceNotation(p, TKcSvcWCoefficient(x)); }),
              "Impossible de modifier le coefficient du service de notation de clé " + K(p) + ".")
        << x;
    EXPECT_EQ(Message([&] {
                s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S1), TKcSvcWCoefficient(x));
              }),
              "Impossible de modifier le coefficient du sous service de notation de clé " + K(f) +
                  " pour la période de notation de clé " + K(ClePN(S1)) + ".")
        << x;
    EXPECT_EQ(Message([&] {
                s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, ClePHC(HC),
                                                                                    TKcSvcWCoefficient(x));
              }),
              "Impossible de modifier le coefficient du sous service de notation de clé " + K(f) +
                  " pour la période hors calendrier de clé " + K(ClePHC(HC)) + ".")
        << x;
    EXPECT_TRUE(SN->Appels.empty()) << x;
  }
  // The stored values are those of SetUp, so none of the values tried left a trace, whichever of
  // the three operations received it.
  EXPECT_EQ(CoefficientLu(0, Pere), 0x0100);
  EXPECT_EQ(CoefficientLu(S1, Fils), 3 * 256);
  EXPECT_EQ(CoefficientLu(HC, Fils), 3 * 256);
}

TEST_F(TNotationServicesSvcW, CoefficientDUnSousServiceRefuseMemeInchange) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation f = CleS(Fils);
  // 1.0 is the value Fils already has and 4.0 is a change. Both are refused, so the test on the
  // parent comes before the shortcut for an unchanged value.
  for (double x : {1.0, 4.0}) {
    EXPECT_EQ(Message([&] { s.ModifierCoefficientDuServiceNotation(f, TKcSvcWCoefficient(x)); }),
              "Le service " + K(f) + " n'est pas un service simple ou père." + kRejet)
        << x;
  }
  EXPECT_TRUE(SN->Appels.empty());
}

// ---------------------------------------------------------------------------
// Publics and teachers

TEST_F(TNotationServicesSvcW, PublicsEtEnseignantsParGenre) {
  // Local to the test, where it hides the fixture's member of the same name. It lets one body
  // check four families of methods that differ in key type and wording. An absent of 0 means that
  // the base holds no spare resource of that kind.
  struct Genre {
    const char* nom;
    uint32_t present, absent;  // among the parent's resources, or not
    V32 lus;                   // what the reader gives for the parent
    std::function<V32(TSvcWNotation&, TKcSvcWCleServiceNotation)> lire;
    std::function<void(TSvcWNotation&, TKcSvcWCleServiceNotation, uint32_t)> ajouter, enlever;
    std::string ajout, retrait;  // the messages, %0 and %1 as "R" and "S"
    std::string cleInvalide;     // the message of resource key 988
  };
  // Brings arrays of different key types to plain numbers, so that all the readers fit one
  // signature.
  auto idents = [](const auto& cles) {
    V32 r;
    for (auto c : cles) r.push_back(U(c));
    return r;
  };
  const std::vector<Genre> genres{
      {"promotions",
       L1,
       L2,
       {IdR(L1)},
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) { return idents(s.PromotionsDuServiceNotation(c)); },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.AjouterPromotionAuServiceNotation(c, TKcSvcWClePromotion(r));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.EnleverPromotionAuServiceNotation(c, TKcSvcWClePromotion(r));
       },
       "Impossible d'ajouter la promotion clé \"R\" au service de notation de clé \"S\".",
       "Impossible d'enlever la promotion clé \"R\" au service de notation de clé \"S\".",
       "La clé de promotion 988 n'est pas valide."},
      {"TD/options",
       Opt,
       0,
       {IdR(TD1), IdR(Opt)},
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) { return idents(s.TDOptionsDuServiceNotation(c)); },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.AjouterTDOptionAuServiceNotation(c, TKcSvcWCleTDOption(r));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.EnleverTDOptionAuServiceNotation(c, TKcSvcWCleTDOption(r));
       },
       "Impossible d'ajouter le TD/option clé \"R\" au service de notation de clé \"S\".",
       "Impossible d'enlever le TD/Option clé \"R\" au service de notation de clé \"S\".",
       "La clé de TD / option 988 n'est pas valide."},
      {"regroupements",
       Grp,
       0,
       {IdR(Grp)},
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) { return idents(s.RegroupementsDuServiceNotation(c)); },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.AjouterRegroupementAuServiceNotation(c, TKcSvcWCleRegroupement(r));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.EnleverRegroupementAuServiceNotation(c, TKcSvcWCleRegroupement(r));
       },
       "Impossible d'ajouter le regroupement clé \"R\" au service de notation de clé \"S\".",
       "Impossible d'enlever le regroupement clé \"R\" au service de notation de clé \"S\".",
       "La clé de regroupement 988 n'est pas valide."},
      {"enseignants",
       Prof,
       Prof2,
       {IdR(Prof)},
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) { return idents(s.EnseignantsDuServiceNotation(c)); },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.AjouterEnseignantAuServiceNotation(c, TKcSvcWCleEnseignant(r));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t r) {
         s.EnleverEnseignantAuServiceNotation(c, TKcSvcWCleEnseignant(r));
       },
       "Impossible d'ajouter l'enseignant clé \"R\" au service de notation de clé \"S\".",
       "Impossible d'enlever l'enseignant clé \"R\" au service de notation de clé \"S\".",
       "La clé d'enseignant 988 n'est pas valide."},
  };
  // Looks for the letter with its quotes, three characters in all, so a capital elsewhere in the
  // text is not hit. With r = 12, the quoted R becomes a quoted 12. kRejet is added because these
  // templates are used for refusals only.
  auto remplacer = [](std::string m, uint32_t r, uint32_t s) {
    m.replace(m.find("\"R\""), 3, "\"" + std::to_string(r) + "\"");
    m.replace(m.find("\"S\""), 3, "\"" + std::to_string(s) + "\"");
    return m + kRejet;
  };
  const TKcSvcWCleServiceNotation p = CleS(Pere);
  for (const Genre& g : genres) {
    TSvcWNotation s;
    // The end of each turn fills this set, so it must be emptied before the next kind makes real
    // changes.
    Refusees.clear();
    OublierAppels();
    // The reader keeps its kind set only (TD and option for the TD/options).
    EXPECT_EQ(g.lire(s, p), g.lus) << g.nom;
    // Already there, or already absent: nothing called.
    g.ajouter(s, p, IdR(g.present));
    // Fils must lack the resource being removed. It does hold L1, so the promotions use L2 here;
    // the option, the group and the teacher are not on it.
    g.enlever(s, CleS(Fils), IdR(g.present == L1 ? L2 : g.present));
    EXPECT_TRUE(SN->Appels.empty()) << g.nom;
    // Removed, then added again.
    g.enlever(s, p, IdR(g.present));
    // Only the resource removed is looked for, because the TD/options reader still returns TD1
    // once the option is gone.
    const V32 sans = g.lire(s, p);
    EXPECT_EQ(std::count(sans.begin(), sans.end(), IdR(g.present)), 0) << g.nom;
    g.ajouter(s, p, IdR(g.present));
    const V32 relus = g.lire(s, p);
    EXPECT_EQ(std::count(relus.begin(), relus.end(), IdR(g.present)), 1) << g.nom;
    // Exactly two calls for the two real changes, which also shows that reading makes none.
    EXPECT_EQ(SN->Appels, (VS{"EnleverRessources", "AjouterRessources"})) << g.nom;
    // The resource key is converted before the service key.
    EXPECT_EQ(Message([&] { g.ajouter(s, TKcSvcWCleServiceNotation(987), 988); }), g.cleInvalide) << g.nom;
    EXPECT_EQ(Message([&] { g.enlever(s, TKcSvcWCleServiceNotation(987), IdR(g.present)); }),
              "La clé de service de notation 987 n'est pas valide.")
        << g.nom;
    // Refusals: both keys in the message.
    Refusees = {"AjouterRessources", "EnleverRessources"};
    // A refused addition needs a resource that the target lacks, or no call would be made. Where a
    // spare exists it is added to Pere; otherwise the parent's own resource is added to Fils. For
    // the groups this means Grp on Fils.
    const uint32_t nouveau = g.absent ? g.absent : g.present;
    const TKcSvcWCleServiceNotation cible = g.absent ? p : CleS(Fils);
    EXPECT_EQ(Message([&] { g.ajouter(s, cible, IdR(nouveau)); }), remplacer(g.ajout, IdR(nouveau), U(cible))) << g.nom;
    // The resource was put back on Pere above, so this removal is a real change and does reach the
    // refusal.
    EXPECT_EQ(Message([&] { g.enlever(s, p, IdR(g.present)); }), remplacer(g.retrait, IdR(g.present), U(p))) << g.nom;
  }
}

// ---------------------------------------------------------------------------
// Active periods

TEST_F(TNotationServicesSvcW, PeriodesActivesDesDeuxGenres) {
  // As for the resources, one body checks two families of methods. Each kind uses the other's
  // period to show that its reader leaves it out.
  struct Genre {
    const char* nom;
    uint32_t periode, autre;  // of the kind, and of the other kind
    std::function<V32(TSvcWNotation&, TKcSvcWCleServiceNotation)> lire;
    std::function<void(TSvcWNotation&, TKcSvcWCleServiceNotation, uint32_t)> ajouter, enlever;
    std::string ajout, retrait;
  };
  auto idents = [](const auto& cles) {
    V32 r;
    for (auto c : cles) r.push_back(U(c));
    return r;
  };
  const std::vector<Genre> genres{
      {"de calendrier", S1, HC,
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) {
         return idents(s.PeriodesNotationActivesDuServiceNotation(c));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t p) {
         s.AjouterPeriodeNotationActiveDuServiceNotation(c, TKcSvcWClePeriodeNotation(p));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t p) {
         s.EnleverPeriodeNotationActiveDuServiceNotation(c, TKcSvcWClePeriodeNotation(p));
       },
       "Impossible d'ajouter la période de notation de clé \"P\" au service de notation de clé \"S\".",
       "Impossible d'enlever la période de notation de clé \"P\" au service de notation de clé \"S\"."},
      {"hors calendrier", HC, S1,
       [&](TSvcWNotation& s, TKcSvcWCleServiceNotation c) {
         return idents(s.PeriodesHorsCalendrierActivesDuServiceNotation(c));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t p) {
         s.AjouterPeriodeHorsCalendrierActiveDuServiceNotation(c, TKcSvcWClePeriodeHorsCalendrier(p));
       },
       [](TSvcWNotation& s, TKcSvcWCleServiceNotation c, uint32_t p) {
         s.EnleverPeriodeHorsCalendrierActiveDuServiceNotation(c, TKcSvcWClePeriodeHorsCalendrier(p));
       },
       "Impossible d'ajouter la période hors calendrier de clé \"P\" au service de notation de clé \"S\".",
       "Impossible d'enlever la période hors calendrier de clé \"P\" au service de notation de clé \"S\"."},
  };
  auto remplacer = [](std::string m, uint32_t p, uint32_t s) {
    // The quoted placeholder is replaced whole, so the letter P or S elsewhere in the message
    // stays as it is.
    m.replace(m.find("\"P\""), 3, "\"" + std::to_string(p) + "\"");
    m.replace(m.find("\"S\""), 3, "\"" + std::to_string(s) + "\"");
    return m + kRejet;
  };
  const TKcSvcWCleServiceNotation f = CleS(Fils);
  for (const Genre& g : genres) {
    TSvcWNotation s;
    Refusees.clear();
    const uint32_t id = Ident(*Racine->XiPeriodeNotation(), g.periode);
    const uint32_t idAutre = Ident(*Racine->XiPeriodeNotation(), g.autre);
    // Both kinds active: each reader keeps its own.
    s.AjouterPeriodeNotationActiveDuServiceNotation(f, ClePN(S1));
    s.AjouterPeriodeHorsCalendrierActiveDuServiceNotation(f, ClePHC(HC));
    // S1 and HC are both active at this point, so a reader that did not look at the kind would
    // return two periods.
    EXPECT_EQ(g.lire(s, f), V32{id}) << g.nom;
    // Already active, or already inactive: nothing called; the presence is
    // judged on both kinds (a key of either kind passes both conversions).
    OublierAppels();
    g.ajouter(s, f, id);
    g.ajouter(s, f, idAutre);
    // Fils has no relation with S2. That counts as already inactive, so the removal ends without a
    // call.
    g.enlever(s, f, Ident(*Racine->XiPeriodeNotation(), S2));
    EXPECT_TRUE(SN->Appels.empty()) << g.nom;
    // The period of the other kind stays active; the refused removal further down depends on it.
    g.enlever(s, f, id);
    EXPECT_TRUE(g.lire(s, f).empty()) << g.nom;
    EXPECT_EQ(SN->Appels, VS{"ModifierPeriodesActives"}) << g.nom;
    // The service key is converted first.
    EXPECT_EQ(Message([&] { g.ajouter(s, TKcSvcWCleServiceNotation(986), 985); }),
              "La clé de service de notation 986 n'est pas valide.")
        << g.nom;
    Refusees.insert("ModifierPeriodesActives");
    // id has just been removed and idAutre is still active, so this addition and the removal after
    // it are both real changes and both meet the refusal.
    EXPECT_EQ(Message([&] { g.ajouter(s, f, id); }), remplacer(g.ajout, id, U(f))) << g.nom;
    EXPECT_EQ(Message([&] { g.enlever(s, f, idAutre); }), remplacer(g.retrait, idAutre, U(f))) << g.nom;
    // Back to none active for the next kind.
    Refusees.clear();
    s.EnleverPeriodeNotationActiveDuServiceNotation(f, ClePN(S1));
    // HC is given with a calendar key, which the conversion accepts. Whichever period is already
    // inactive costs nothing to remove again.
    s.EnleverPeriodeNotationActiveDuServiceNotation(f, ClePN(HC));
  }
}

// ---------------------------------------------------------------------------
// Coefficients of sub-services per period

TEST_F(TNotationServicesSvcW, CoefficientsDesSousServicesParPeriode) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation f = CleS(Fils), p = CleS(Pere);
  // The 3.00 written by SetUp, not the 1.00 that Fils has for period 0.
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S1))), 3.0);
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, ClePHC(HC))), 3.0);
  // Same value as stored, so no call is made.
  s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S1), TKcSvcWCoefficient(3.0));
  EXPECT_TRUE(SN->Appels.empty());
  s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S1), TKcSvcWCoefficient(0.5));
  s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, ClePHC(HC), TKcSvcWCoefficient(255.99));
  // 0.50 is stored as 50, with a whole part of 0. 255.99 gives 255 * 256 + 99, that is 65379,
  // which still fits in 16 bits and is the largest value of this form.
  EXPECT_EQ(Coefficients, (std::vector<uint16_t>{50, 255 * 256 + 99}));
  EXPECT_EQ(s.CoefficientsTableauDeSousServicesNotationPourPeriodeNotation({f, f}, ClePN(S1)),
            (TKcSvcWTableauCoefficients{TKcSvcWCoefficient(0.5), TKcSvcWCoefficient(0.5)}));
  EXPECT_EQ(s.CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier({f}, ClePHC(HC)),
            TKcSvcWTableauCoefficients{TKcSvcWCoefficient(255.99)});
  // An empty array converts no period key.
  EXPECT_TRUE(
      s.CoefficientsTableauDeSousServicesNotationPourPeriodeNotation({}, TKcSvcWClePeriodeNotation(984)).empty());
  EXPECT_TRUE(
      s.CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier({}, TKcSvcWClePeriodeHorsCalendrier(984))
          .empty());
  // With one service in the array the period key is needed, so the same unknown key 984 now
  // raises.
  EXPECT_EQ(Message([&] {
              s.CoefficientsTableauDeSousServicesNotationPourPeriodeNotation({f}, TKcSvcWClePeriodeNotation(984));
            }),
            "La clé de période de notation 984 n'est pas valide.");
  // The calendar form refuses a service without parent; the form for a
  // period outside calendar has no such test.
  Relation(HC, Pere, 0x0100);
  // Drops the calls made by the changes above, so that the check for an empty log below concerns
  // the refused request alone.
  OublierAppels();
  EXPECT_EQ(Message([&] {
              s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(p, ClePN(S1), TKcSvcWCoefficient(2));
            }),
            "Le service " + K(p) + " n'est pas un sous service" + kRejet);
  EXPECT_TRUE(SN->Appels.empty());
  s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(p, ClePHC(HC), TKcSvcWCoefficient(2));
  // The parent really received 2.00 for HC, on the relation created just above, although it is not
  // a sub-service.
  EXPECT_EQ(CoefficientLu(HC, Pere), 2 * 256);
  // Refusals name both keys.
  Refusees.insert("ModifierCoefficientDePeriodeNotation");
  // S1 now holds 0.50 and HC 255.99, so a request for 2 is a change in both forms and reaches the
  // refusal.
  EXPECT_EQ(Message([&] {
              s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S1), TKcSvcWCoefficient(2));
            }),
            "Impossible de modifier le coefficient du sous service de notation de clé " + K(f) +
                " pour la période de notation de clé " + K(ClePN(S1)) + "." + kRejet);
  EXPECT_EQ(Message([&] {
              s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, ClePHC(HC), TKcSvcWCoefficient(2));
            }),
            "Impossible de modifier le coefficient du sous service de notation de clé " + K(f) +
                " pour la période hors calendrier de clé " + K(ClePHC(HC)) + "." + kRejet);
}

// A service without coefficient for the period: the missing-record
// exception names why, that the service is not a sub-service, or which
// period the sub-service has no coefficient for; nothing is called. A
// service that has one is read whether it is a sub-service or not.
TEST_F(TNotationServicesSvcW, CoefficientAbsentDitPourquoi) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation f = CleS(Fils), p = CleS(Pere);
  const TKcSvcWClePeriodeNotation s1 = ClePN(S1), s2 = ClePN(S2);
  // S2 belongs to a calendar but is given here with a key for periods outside calendar. The
  // expected wording follows the method called, not the kind of the period.
  const TKcSvcWClePeriodeHorsCalendrier hc = ClePHC(HC), s2HorsCalendrier = ClePHC(S2);
  // No kRejet here: this text comes from the missing-record exception, unlike the refusal that the
  // calendar form gives when asked to change a service without parent.
  const std::string pasSousService = "Le service " + K(p) + " n'est pas un sous service";
  const std::string sansS2 = "Le sous service de notation de clé " + K(f) +
                             " n'a pas de coefficient pour la période de notation de clé " + K(s2) + ".";
  const std::string sansS2HorsCalendrier = "Le sous service de notation de clé " + K(f) +
                                           " n'a pas de coefficient pour la période hors calendrier de clé " +
                                           K(s2HorsCalendrier) + ".";
  const TKcSvcWCoefficient deux(2);
  // Each entry captures the locals above by reference and is run inside this test only. In the
  // array case {f, p}, the first service has a coefficient for S1 and the second has not, so one
  // missing record fails the whole array.
  struct {
    const char* nom;
    std::function<void()> appel;
    std::string message;
  } const cas[] = {
      {"lecture, pas un sous service", [&] { s.CoefficientDuSousServiceNotationPourPeriodeNotation(p, s1); },
       pasSousService},
      {"tableau, pas un sous service",
       [&] { s.CoefficientsTableauDeSousServicesNotationPourPeriodeNotation({f, p}, s1); }, pasSousService},
      {"lecture hors calendrier, pas un sous service",
       [&] { s.CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(p, hc); }, pasSousService},
      {"tableau hors calendrier, pas un sous service",
       [&] { s.CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier({p}, hc); }, pasSousService},
      {"modification hors calendrier, pas un sous service",
       [&] { s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(p, hc, deux); }, pasSousService},
      {"lecture, période sans coefficient", [&] { s.CoefficientDuSousServiceNotationPourPeriodeNotation(f, s2); },
       sansS2},
      {"tableau, période sans coefficient",
       [&] { s.CoefficientsTableauDeSousServicesNotationPourPeriodeNotation({f}, s2); }, sansS2},
      {"modification, période sans coefficient",
       [&] { s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, s2, deux); }, sansS2},
      {"lecture hors calendrier, période sans coefficient",
       [&] { s.CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, s2HorsCalendrier); },
       sansS2HorsCalendrier},
      {"tableau hors calendrier, période sans coefficient",
       [&] { s.CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier({f}, s2HorsCalendrier); },
       sansS2HorsCalendrier},
      {"modification hors calendrier, période sans coefficient",
       [&] { s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, s2HorsCalendrier, deux); },
       sansS2HorsCalendrier},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The call runs twice, once for its text and once for its exception type. That is harmless
    // because each call fails before anything is changed.
    EXPECT_EQ(Message(c.appel), c.message);
    EXPECT_THROW(c.appel(), EExceptionArticleInexistant);
  }
  EXPECT_TRUE(SN->Appels.empty());
  // The service that is not a sub-service, with a coefficient for the period.
  Relation(HC, Pere, 2 * 256);
  // The same read failed in the table above. The relation now present is the only difference, so
  // it is the missing record and not the missing parent that makes the read fail.
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(p, hc)), 2.0);
}

TEST_F(TNotationServicesSvcW, RelationPeriodeServiceManquante) {
  TSvcWNotation s;
  const TKcSvcWCleServiceNotation f = CleS(Fils);
  // The sub-service has no relation with S2: the missing-article exception
  // ends each operation, and nothing is called.
  EXPECT_THROW(s.CoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S2)), EExceptionArticleInexistant);
  // The value asked for does not matter: the current coefficient cannot be found, so the operation
  // ends before the business service is called.
  EXPECT_THROW(s.ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(f, ClePN(S2), TKcSvcWCoefficient(2)),
               EExceptionArticleInexistant);
  EXPECT_THROW(
      s.ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(f, ClePHC(S2), TKcSvcWCoefficient(2)),
      EExceptionArticleInexistant);
  // A service without its relation with period 0.
  auto& relations = *Racine->XiRelationPeriodeNotationServiceNotation();
  // Takes away the relation that Service gives to each new service, which leaves Pere without a
  // coefficient of its own.
  relations.Supprimer(relations.GetRelation(0, Pere));
  EXPECT_THROW(s.CoefficientDuServiceNotation(CleS(Pere)), EExceptionArticleInexistant);
  EXPECT_THROW(s.ModifierCoefficientDuServiceNotation(CleS(Pere), TKcSvcWCoefficient(2)), EExceptionArticleInexistant);
  // Covers the whole test: the relation was deleted directly in the base, so even that left no
  // call in the log.
  EXPECT_TRUE(SN->Appels.empty());
}

}  // namespace

}  // namespace essai_notation_services
