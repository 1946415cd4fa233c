// The services of the history of marking modules, resources and their
// relations on a local root where they call one another and the four
// marking-history services through the root's list, as on the data server
// (the history students through a recording service that deletes them):
// creations and their checks, the resource changes, the deletions with
// what goes with each record, SupprimerAnneeDeRessource, and the rollback
// of an element whose cascade fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "model/services/Eleve_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicesHistoriqueModules.h"
#include "services/ServicesHistoriqueNotation.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_historique_modules {

using essai_services::Refus;
using essai_traitements::TAppel;

class HistoriqueModules : public essai_services::RacineDesServices {
 protected:
  // The root must exist before its list is set, and the services must be registered before the
  // members at the end are fetched from that list. The base SetUp therefore comes first and the
  // GetService calls last.
  void SetUp() override {
    RacineDesServices::SetUp();
    // Gives the root the same list that the services are registered in. The cascades tested below
    // cross from one service to another, and they find each other through this list.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceCalendrierNotationHistorique>();
    Service<TServicePeriodeNotationHistorique>();
    Service<TServiceServiceNotationHistorique>();
    Service<TServiceMoyenneHistorique>();
    Service<TServiceModuleNotationHistorique>();
    Service<TServiceRessourceHistorique>();
    Service<TServiceRelationHistoriqueRessourceEleve>();
    Service<TServiceRelationHistoriqueRessourcePeriodeNotation>();
    Service<TServiceRelationHistoriquePeriodeNotationModuleNotation>();
    Service<TServiceRelationHistoriquePeriodeNotationServiceNotation>();
    Service<TServiceRelationHistoriqueServiceNotationModuleNotation>();
    // The history students' service: it deletes the students it is given
    // and keeps their numbers, or refuses when asked.
    auto& eleves = essai_traitements::InscrireEnregistreur<IServiceEleveHistorique>(Liste, Gardes);
    // The flag is read at each call, so a test can build its data first and set RefuserEleves just
    // before the deletion it wants to fail. The refusal comes before the loop, so it leaves
    // neither a deleted student nor a number in ElevesSupprimes. That list is a plain vector,
    // which no rollback of the root empties.
    eleves.Comportements["Supprimer"] = [this](const TAppel& a) {
      if (RefuserEleves) throw Exception("Élève historique refusé");
      for (uint32_t n : a.Tableau("ANumerosElevesHistoriques")) {
        ElevesSupprimes.push_back(n);
        Racine->XiEleveHistorique()->SupprimerArticle(n);
      }
    };
    Modules = Liste.GetService<IServiceModuleNotationHistorique>();
    Ressources = Liste.GetService<IServiceRessourceHistorique>();
    RessourcesEleves = Liste.GetService<IServiceRelationHistoriqueRessourceEleve>();
    RessourcesPeriodes = Liste.GetService<IServiceRelationHistoriqueRessourcePeriodeNotation>();
    PeriodesModules = Liste.GetService<IServiceRelationHistoriquePeriodeNotationModuleNotation>();
    PeriodesServices = Liste.GetService<IServiceRelationHistoriquePeriodeNotationServiceNotation>();
    ServicesModules = Liste.GetService<IServiceRelationHistoriqueServiceNotationModuleNotation>();
  }
  // Undoes SetUp in reverse: the service references are dropped first, then the root is detached
  // from the list, and the base takes down the rest last. A service member added to the fixture
  // needs its own line here, or it would still hold its service while the base is torn down.
  void TearDown() override {
    Modules = nullptr;
    Ressources = nullptr;
    RessourcesEleves = nullptr;
    RessourcesPeriodes = nullptr;
    PeriodesModules = nullptr;
    PeriodesServices = nullptr;
    ServicesModules = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // The code is built from the name, so \"Licence\" gets \"CLicence\" and two names give two
  // distinct promotions. As in the other helpers, the number starts at 0 and is returned
  // unchecked; a test that depends on it asserts it or reads the record.
  uint32_t Promo(const std::string& nom) {
    uint32_t n = 0;
    Ressources->Creer(TypeGenreRessource::Classe, nom, "", "C" + nom, false, false, 0, n);
    return n;
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleveHistorique e;
    Racine->XiEleveHistorique()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleveHistorique()->Creer(e);
  }
  // Links a history promotion to a history student for one year. The year matters to the
  // deletions: losing a relation of 2020 also takes the promotion's periods of 2020 but leaves
  // those of 2019, so the default has to agree with that of Periode and Module.
  uint32_t RelationEleve(uint32_t promo, uint32_t eleve, int32_t annee = 2020) {
    uint32_t n = 0;
    RessourcesEleves->Creer(annee, promo, TGH::TH_PromoHistorique, eleve, TGH::TH_EleveHistorique, n);
    return n;
  }
  uint32_t Calendrier(const std::string& libelle, int32_t annee = 2020) {
    uint32_t n = 0;
    Liste.GetService<IServiceCalendrierNotationHistorique>()->Creer(annee, libelle, n);
    return n;
  }
  // A calendar of 0 makes a period without calendar, which most tests use when the calendar plays
  // no part. The date is the same for all periods made here, so they differ only by year, label
  // and calendar.
  uint32_t Periode(const std::string& libelle, uint32_t calendrier, int32_t annee = 2020) {
    uint32_t n = 0;
    Liste.GetService<IServicePeriodeNotationHistorique>()->Creer(annee, libelle, TDateTime(43700.0), calendrier, n);
    return n;
  }
  uint32_t RelationPeriode(uint32_t promo, uint32_t periode) {
    uint32_t n = 0;
    RessourcesPeriodes->Creer(promo, TGH::TH_PromoHistorique, periode, 0x0100, TypeArrondi::PasDArrondi, n);
    return n;
  }
  // The rank is the caller's choice, unlike that of a service within a module, which the service
  // works out itself. Tests give 0 and 1 to two modules of the same promotion and year.
  uint32_t Module(const std::string& libelle, uint32_t promo, uint32_t ordre, int32_t annee = 2020) {
    uint32_t n = 0;
    Modules->Creer(annee, libelle, promo, TGH::TH_PromoHistorique, 0x0100, ordre, 6, 0x0A00, n);
    return n;
  }
  // PasEncoreNote is accepted here as one of the marks, whereas a period relation refuses it as a
  // coefficient.
  uint32_t ServiceHistorique(const std::string& matiere) {
    uint32_t n = 0;
    Liste.GetService<IServiceServiceNotationHistorique>()->Creer(matiere, false, 0x0100, PasEncoreNote, 3, 0x0A00, n);
    return n;
  }
  // No rank is passed: the new relation is placed after those its module already has.
  uint32_t ServiceDansModule(uint32_t service, uint32_t module) {
    uint32_t n = 0;
    ServicesModules->Creer(service, module, n);
    return n;
  }
  // The third number is that of a student's relation, not of the student. An average thus hangs on
  // a service, a period and a relation, and the tests below show it going with any one of the
  // three. The year is fixed at 2020, so use it with records of that year.
  uint32_t Moyenne(uint32_t service, uint32_t periode, uint32_t relation) {
    uint32_t n = 0;
    Liste.GetService<IServiceMoyenneHistorique>()->Creer(2020, service, periode, relation, 0x0C00, n);
    return n;
  }
  // How many records every history table holds.
  std::vector<uint32_t> Empreinte() {
    // Twelve counts in a fixed order, so a mismatch printed by the test tells which table moved:
    // index 0 is the calendars, 5 the promotions, 6 the students. Only counts are compared, not
    // contents, so a test about changed values must also read the fields. A new history table
    // needs its count added here to be covered.
    return {Racine->XiCalendrierNotationHistorique()->GetNbArticles(),
            Racine->XiPeriodeNotationHistorique()->GetNbArticles(),
            Racine->XiServiceNotationHistorique()->GetNbArticles(),
            Racine->XiMoyenneHistorique()->GetNbArticles(),
            Racine->XiModuleNotationHistorique()->GetNbArticles(),
            Racine->XiRessourceHistorique()->GetNbArticles(),
            Racine->XiEleveHistorique()->GetNbArticles(),
            Racine->XiRelationHistoriqueRessourceEleve()->GetNbArticles(),
            Racine->XiRelationHistoriqueRessourcePeriodeNotation()->GetNbArticles(),
            Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->GetNbArticles(),
            Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->GetNbArticles(),
            Racine->XiRelationHistoriqueServiceNotationModuleNotation()->GetNbArticles()};
  }
  // A function that returns a value cannot use ASSERT_TRUE, which returns without one. A result of
  // another kind is therefore only recorded as a failure here, and callers assert the returned
  // reference before using it.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    EXPECT_TRUE(Supports(r, t));
    return t;
  }

  Intf<IServiceModuleNotationHistorique> Modules;
  Intf<IServiceRessourceHistorique> Ressources;
  Intf<IServiceRelationHistoriqueRessourceEleve> RessourcesEleves;
  Intf<IServiceRelationHistoriqueRessourcePeriodeNotation> RessourcesPeriodes;
  Intf<IServiceRelationHistoriquePeriodeNotationModuleNotation> PeriodesModules;
  Intf<IServiceRelationHistoriquePeriodeNotationServiceNotation> PeriodesServices;
  Intf<IServiceRelationHistoriqueServiceNotationModuleNotation> ServicesModules;
  std::vector<uint32_t> ElevesSupprimes;
  bool RefuserEleves = false;
};

// --- creations

TEST_F(HistoriqueModules, CreerEcritLesValeursDonnees) {
  uint32_t promo = 0;
  Ressources->Creer(TypeGenreRessource::Classe, "Terminale", "S", "TS", true, true, 0x0A32, promo);
  ASSERT_NE(promo, 0u);
  const TypeRessourceHistorique& r = *Racine->XiRessourceHistorique()->Donnees(promo);
  EXPECT_EQ(r.Genre, TypeGenreRessource::Classe);
  EXPECT_EQ(r.Nom, "Terminale");
  EXPECT_EQ(r.Prenom, "S");
  EXPECT_EQ(r.Code, "TS");
  EXPECT_TRUE(r.ECTSAttributionParModule);
  EXPECT_TRUE(r.ECTSAvecRattrapage);
  EXPECT_EQ(r.ECTSNoteSeuilRattrapage, 0x0A32);

  uint32_t module = 0;
  // The values differ from one another and from the helpers' defaults, such as year 2019 instead
  // of 2020 and rank 4 beside 12 points, so two arguments exchanged on the way to the record would
  // show.
  Modules->Creer(2019, "UE1", promo, TGH::TH_PromoHistorique, 0x0232, 4, 12, 0x0A00, module);
  ASSERT_NE(module, 0u);
  const TypeModuleNotationHistorique& m = *Racine->XiModuleNotationHistorique()->Donnees(module);
  EXPECT_EQ(m.Annee, 2019);
  EXPECT_EQ(m.Libelle, "UE1");
  EXPECT_EQ(m.NumeroRessource, promo);
  EXPECT_EQ(m.GenreRessourceHistorique, TGH::TH_PromoHistorique);
  EXPECT_EQ(m.Coefficient, 0x0232);
  EXPECT_EQ(m.Ordre, 4u);
  EXPECT_EQ(m.NombrePointsECTS, 12);
  EXPECT_EQ(m.MoyenneSeuilECTS, 0x0A00);

  const uint32_t eleve = Eleve("Martin");
  const uint32_t re = RelationEleve(promo, eleve, 2019);
  ASSERT_NE(re, 0u);
  const TypeRelationHistoriqueRessourceEleve& e = *Racine->XiRelationHistoriqueRessourceEleve()->Donnees(re);
  EXPECT_EQ(e.Annee, 2019);
  EXPECT_EQ(e.NumeroRessource, promo);
  EXPECT_EQ(e.GenreRessourceHistorique, TGH::TH_PromoHistorique);
  EXPECT_EQ(e.NumeroEleve, eleve);
  EXPECT_EQ(e.GenreEleveHistorique, TGH::TH_EleveHistorique);

  // The resource-period and period-module relations leave the calendar at
  // 0; the period-service relation takes its period's.
  const uint32_t cal = Calendrier("Trimestres");
  // The period has a real calendar, otherwise the 0 expected in two of the relations below could
  // not be told from a calendar copied from the period.
  const uint32_t periode = Periode("T1", cal);
  uint32_t rp = 0;
  RessourcesPeriodes->Creer(promo, TGH::TH_PromoHistorique, periode, 0x0200, TypeArrondi::PointSuperieur, rp);
  ASSERT_NE(rp, 0u);
  const TypeRelationHistoriqueRessourcePeriodeNotation& p =
      *Racine->XiRelationHistoriqueRessourcePeriodeNotation()->Donnees(rp);
  EXPECT_EQ(p.NumeroRessource, promo);
  EXPECT_EQ(p.GenreRessourceHistorique, TGH::TH_PromoHistorique);
  EXPECT_EQ(p.NumeroPeriodeNotationHistorique, periode);
  EXPECT_EQ(p.Coefficient, 0x0200);
  EXPECT_EQ(p.Arrondi, TypeArrondi::PointSuperieur);
  EXPECT_EQ(p.NumeroCalendrierNotationHistorique, 0u);
  uint32_t pm = 0;
  // Two different roundings are given, so that the student's and the general one cannot be swapped
  // unnoticed.
  PeriodesModules->Creer(2019, module, periode, TypeArrondi::DemiPointSuperieur, TypeArrondi::PointSuperieur, pm);
  ASSERT_NE(pm, 0u);
  const TypeRelationHistoriquePeriodeNotationModuleNotation& q =
      *Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->Donnees(pm);
  EXPECT_EQ(q.Annee, 2019);
  EXPECT_EQ(q.NumeroModuleNotationHistorique, module);
  EXPECT_EQ(q.NumeroPeriodeNotationHistorique, periode);
  EXPECT_EQ(q.ArrondiEleve, TypeArrondi::DemiPointSuperieur);
  EXPECT_EQ(q.ArrondiGeneral, TypeArrondi::PointSuperieur);
  EXPECT_EQ(q.NumeroCalendrierNotationHistorique, 0u);
  const uint32_t service = ServiceHistorique("Physique");
  uint32_t ps = 0;
  // The call has no calendar argument; the number expected below can only come from the period's
  // own record.
  PeriodesServices->Creer(service, periode, ps);
  ASSERT_NE(ps, 0u);
  const TypeRelationHistoriquePeriodeNotationServiceNotation& s =
      *Racine->XiRelationHistoriquePeriodeNotationServiceNotation()->Donnees(ps);
  EXPECT_EQ(s.NumeroServiceNotationHistorique, service);
  EXPECT_EQ(s.NumeroPeriodeNotationHistorique, periode);
  EXPECT_EQ(s.NumeroCalendrierNotationHistorique, cal);
}

// Each relation goes last in its module: the third gets 2, whatever the
// other modules hold.
TEST_F(HistoriqueModules, UneRelationServiceModuleVaEnDernier) {
  const uint32_t promo = Promo("Licence");
  const uint32_t m = Module("UE1", promo, 0);
  const uint32_t autre = Module("UE2", promo, 1);
  // A relation is put in the other module first. A rank counted over the whole table would then
  // give Physique 1, while a rank counted within UE1 gives 0, then 1 and 2 for the next two.
  ServiceDansModule(ServiceHistorique("Autre"), autre);
  const uint32_t premiere = ServiceDansModule(ServiceHistorique("Physique"), m);
  const uint32_t deuxieme = ServiceDansModule(ServiceHistorique("Chimie"), m);
  const uint32_t troisieme = ServiceDansModule(ServiceHistorique("Biologie"), m);
  ASSERT_NE(troisieme, 0u);
  TXiRelationHistoriqueServiceNotationModuleNotation* t = Racine->XiRelationHistoriqueServiceNotationModuleNotation();
  EXPECT_EQ(t->Donnees(premiere)->Ordre, 0u);
  EXPECT_EQ(t->Donnees(deuxieme)->Ordre, 1u);
  EXPECT_EQ(t->Donnees(troisieme)->Ordre, 2u);
  EXPECT_EQ(t->Donnees(troisieme)->NumeroModuleNotationHistorique, m);
}

// A kind, mark, coefficient, rounding or ECTS count out of range is
// refused before anything is written.
TEST_F(HistoriqueModules, ValeursHorsLimitesRefusees) {
  // Valid records for the calls below, so that each case has a single bad argument and its refusal
  // can only come from that one.
  const uint32_t promo = Promo("Licence");
  const uint32_t eleve = Eleve("Martin");
  const uint32_t periode = Periode("T1", 0);
  const uint32_t module = Module("UE1", promo, 0);
  // Values outside the enumerations, reached by a cast since no enumerator has them. They stand
  // for a bad number received where a kind or a rounding is expected.
  const auto genre = static_cast<TGH>(4);
  const auto arrondi = static_cast<TypeArrondi>(200);
  // One row for each check: a name for the failure trace, the call with its one bad value, and the
  // table that must not grow. The lambdas capture the locals by reference, which holds because
  // they run within this test.
  const struct {
    const char* Nom;
    std::function<void(uint32_t&)> Creer;
    TXiClientServeur_* Table;
  } cas[] = {
      {"module, genre", [&](uint32_t& n) { Modules->Creer(2020, "X", promo, genre, 0x0100, 9, 0, 0, n); },
       Racine->XiModuleNotationHistorique()},
      {"module, coefficient",
       [&](uint32_t& n) { Modules->Creer(2020, "X", promo, TGH::TH_PromoHistorique, 0x0164, 9, 0, 0, n); },
       Racine->XiModuleNotationHistorique()},
      {"module, points ECTS",
       [&](uint32_t& n) { Modules->Creer(2020, "X", promo, TGH::TH_PromoHistorique, 0x0100, 9, -1, 0, n); },
       Racine->XiModuleNotationHistorique()},
      {"module, moyenne seuil",
       [&](uint32_t& n) { Modules->Creer(2020, "X", promo, TGH::TH_PromoHistorique, 0x0100, 9, 0, 0x0A80, n); },
       Racine->XiModuleNotationHistorique()},
      {"ressource, genre",
       [&](uint32_t& n) { Ressources->Creer(static_cast<TypeGenreRessource>(6), "X", "", "", false, false, 0, n); },
       Racine->XiRessourceHistorique()},
      {"ressource, seuil de rattrapage",
       [&](uint32_t& n) { Ressources->Creer(TypeGenreRessource::Classe, "X", "", "", false, true, 0x0A64, n); },
       Racine->XiRessourceHistorique()},
      {"élève, genre de ressource",
       [&](uint32_t& n) { RessourcesEleves->Creer(2020, promo, genre, eleve, TGH::TH_EleveHistorique, n); },
       Racine->XiRelationHistoriqueRessourceEleve()},
      {"élève, genre d'élève",
       [&](uint32_t& n) { RessourcesEleves->Creer(2020, promo, TGH::TH_PromoHistorique, eleve, genre, n); },
       Racine->XiRelationHistoriqueRessourceEleve()},
      {"période, genre",
       [&](uint32_t& n) { RessourcesPeriodes->Creer(promo, genre, periode, 0x0100, TypeArrondi::PasDArrondi, n); },
       Racine->XiRelationHistoriqueRessourcePeriodeNotation()},
      {"période, coefficient",
       [&](uint32_t& n) {
         // PasEncoreNote is a valid threshold for a module, as the end of this test shows, but not
         // a coefficient. The two checks must therefore stay distinct.
         RessourcesPeriodes->Creer(promo, TGH::TH_PromoHistorique, periode, PasEncoreNote, TypeArrondi::PasDArrondi, n);
       },
       Racine->XiRelationHistoriqueRessourcePeriodeNotation()},
      {"période, arrondi",
       [&](uint32_t& n) { RessourcesPeriodes->Creer(promo, TGH::TH_PromoHistorique, periode, 0x0100, arrondi, n); },
       Racine->XiRelationHistoriqueRessourcePeriodeNotation()},
      {"module de période, arrondi élève",
       [&](uint32_t& n) { PeriodesModules->Creer(2020, module, periode, arrondi, TypeArrondi::PasDArrondi, n); },
       Racine->XiRelationHistoriquePeriodeNotationModuleNotation()},
      {"module de période, arrondi général",
       [&](uint32_t& n) { PeriodesModules->Creer(2020, module, periode, TypeArrondi::PasDArrondi, arrondi, n); },
       Racine->XiRelationHistoriquePeriodeNotationModuleNotation()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t avant = c.Table->GetNbArticles();
    // The number starts at a value other than 0, so the 0 expected after the refusal shows that
    // the service resets it. A caller that catches the exception is not left with an old number
    // that looks like a new record.
    uint32_t n = 77;
    EXPECT_EQ(Refus([&] { c.Creer(n); }), "Modification impossible");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(c.Table->GetNbArticles(), avant);
  }
  const uint32_t relation = RelationEleve(promo, eleve);
  // Changing the resource goes through the same check of the kind as creating the relation, and
  // the record keeps its former kind when refused.
  EXPECT_EQ(Refus([&] { RessourcesEleves->ModifierRessource(relation, promo, genre); }), "Modification impossible");
  EXPECT_EQ(Racine->XiRelationHistoriqueRessourceEleve()->Donnees(relation)->GenreRessourceHistorique,
            TGH::TH_PromoHistorique);
  // The limits themselves pass.
  uint32_t n = 0;
  // Counterparts of the refused values: a coefficient with low byte 0x63, or 99, passes where
  // 0x64, or 100, was refused, and 0 points pass where -1 was refused.
  Modules->Creer(2020, "Limites", promo, TGH::TH_PromoHistorique, 0x0163, 9, 0, PasEncoreNote, n);
  EXPECT_NE(n, 0u);
  // Back to 0, so that the next check cannot succeed on the number left by the module's creation.
  n = 0;
  RessourcesPeriodes->Creer(promo, TGH::TH_PromoHistorique, periode, 0x0163, TypeArrondi::DixiemePointLePlusProche, n);
  EXPECT_NE(n, 0u);
}

// --- resource changes

TEST_F(HistoriqueModules, ModifierRessourceRemplaceLaRessourceEtSonGenre) {
  const uint32_t ancienne = Promo("Ancienne");
  const uint32_t eleve = Eleve("Martin");
  const uint32_t periode = Periode("T1", 0);
  const uint32_t module = Module("UE1", ancienne, 0);
  const uint32_t re = RelationEleve(ancienne, eleve);
  const uint32_t rp = RelationPeriode(ancienne, periode);
  // The new resource is a current one, stored in a different table from the history promotions.
  // Its number means nothing without the kind, so ModifierRessource has to replace both together.
  TypeRessource classe;
  Racine->XiRessource()->InitialiserRessource(classe, TypeGenreRessource::Classe);
  classe.Nom = "Nouvelle";
  const uint32_t nouvelle = Racine->XiRessource()->Creer(classe);
  Modules->ModifierRessource(module, nouvelle, TGH::TH_Promo);
  RessourcesEleves->ModifierRessource(re, nouvelle, TGH::TH_Promo);
  RessourcesPeriodes->ModifierRessource(rp, nouvelle, TGH::TH_Promo);
  const TypeModuleNotationHistorique& m = *Racine->XiModuleNotationHistorique()->Donnees(module);
  EXPECT_EQ(m.NumeroRessource, nouvelle);
  EXPECT_EQ(m.GenreRessourceHistorique, TGH::TH_Promo);
  // The label, and below it the student and the period, must survive: only the resource and its
  // kind are replaced.
  EXPECT_EQ(m.Libelle, "UE1");
  const TypeRelationHistoriqueRessourceEleve& e = *Racine->XiRelationHistoriqueRessourceEleve()->Donnees(re);
  EXPECT_EQ(e.NumeroRessource, nouvelle);
  EXPECT_EQ(e.GenreRessourceHistorique, TGH::TH_Promo);
  EXPECT_EQ(e.NumeroEleve, eleve);
  const TypeRelationHistoriqueRessourcePeriodeNotation& p =
      *Racine->XiRelationHistoriqueRessourcePeriodeNotation()->Donnees(rp);
  EXPECT_EQ(p.NumeroRessource, nouvelle);
  EXPECT_EQ(p.GenreRessourceHistorique, TGH::TH_Promo);
  EXPECT_EQ(p.NumeroPeriodeNotationHistorique, periode);
  // A record that is not there is refused.
  const auto avant = Empreinte();
  EXPECT_NE(Refus([&] { Modules->ModifierRessource(module + 100, ancienne, TGH::TH_PromoHistorique); }), "");
  EXPECT_NE(Refus([&] { RessourcesEleves->ModifierRessource(0, ancienne, TGH::TH_PromoHistorique); }), "");
  EXPECT_EQ(Empreinte(), avant);
}

// --- deletions

TEST_F(HistoriqueModules, LaDerniereRelationDEleveEmporteLaPromotion) {
  const uint32_t promo = Promo("Licence");
  const uint32_t martin = Eleve("Martin"), durand = Eleve("Durand");
  const uint32_t r1 = RelationEleve(promo, martin);
  const uint32_t r2 = RelationEleve(promo, durand);
  const uint32_t service = ServiceHistorique("Physique");
  const uint32_t periode = Periode("T1", 0);
  RelationPeriode(promo, periode);
  const uint32_t moyenne = Moyenne(service, periode, r1);
  const uint32_t moyenneDurand = Moyenne(service, periode, r2);
  // The same promotion also has a period in 2019 with no student relation of that year. It
  // separates what goes with a year from what goes with the promotion: it must outlast the first
  // deletion and disappear with the second.
  const uint32_t periode2019 = Periode("T1", 0, 2019);
  const uint32_t rp2019 = RelationPeriode(promo, periode2019);

  // One of two: the promotion stays; the relation's averages and its
  // student, left without relation, go.
  EXPECT_FALSE(RessourcesEleves->Supprimer(std::vector<uint32_t>{r1}, OOT_AnnulerSiErreur));
  // The call above returned no result object: under OOT_AnnulerSiErreur a success gives a null
  // reference, and a failure raises.
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(r1));
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  EXPECT_TRUE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(r2));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moyenne));
  // Martin had only r1, so he goes with it; Durand still has r2 and is not handed to the students'
  // service.
  EXPECT_EQ(ElevesSupprimes, std::vector<uint32_t>{martin});
  EXPECT_TRUE(Racine->XiEleveHistorique()->ArticleExiste(durand));
  // The promotion's period of that year went with its resource relation,
  // the other student's averages of it with the period.
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode));
  // This average hangs on r2, which is still there. It goes because its period did, so removing
  // one student's relation can reach another student's averages of the same year.
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moyenneDurand));
  // Those of another year stay.
  EXPECT_TRUE(Racine->XiRelationHistoriqueRessourcePeriodeNotation()->ArticleExiste(rp2019));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode2019));

  // The last one: the promotion goes too.
  EXPECT_FALSE(RessourcesEleves->Supprimer(std::vector<uint32_t>{r2}, OOT_AnnulerSiErreur));
  EXPECT_FALSE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  // Exactly two entries: the second deletion does not ask again for Martin, who is already gone.
  EXPECT_EQ(ElevesSupprimes, (std::vector<uint32_t>{martin, durand}));
  // With all its periods.
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode2019));
  EXPECT_FALSE(TransactionOuverte());
}

// A student with another relation stays; a relation to a current
// promotion or of a current student takes nothing of the current tables.
TEST_F(HistoriqueModules, UneRelationNEmporteQueCeQuiNeSertPlus) {
  const uint32_t a = Promo("A"), b = Promo("B");
  const uint32_t martin = Eleve("Martin");
  // Martin has two relations, but this is the only one of promotion A. Removing it leaves A
  // without students, so A goes, while the relation to B keeps Martin.
  const uint32_t ra = RelationEleve(a, martin);
  RelationEleve(b, martin);
  RessourcesEleves->Supprimer(std::vector<uint32_t>{ra}, OOT_AnnulerSiErreur);
  EXPECT_TRUE(ElevesSupprimes.empty());
  EXPECT_TRUE(Racine->XiEleveHistorique()->ArticleExiste(martin));
  EXPECT_FALSE(Racine->XiRessourceHistorique()->ArticleExiste(a));
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(b));

  TypeRessource classe;
  Racine->XiRessource()->InitialiserRessource(classe, TypeGenreRessource::Classe);
  classe.Nom = "Courante";
  const uint32_t courante = Racine->XiRessource()->Creer(classe);
  TypeEleve e;
  Racine->XiEleve()->InitialiserArticle(e);
  e.Nom = "Actuel";
  const uint32_t actuel = Racine->XiEleve()->Creer(e);
  uint32_t r = 0;
  // Both ends are of the current kinds, so their numbers belong to the current tables. The cascade
  // has to look at the kind before deleting, or it would treat these numbers as those of history
  // records even though this was the last relation of both.
  RessourcesEleves->Creer(2020, courante, TGH::TH_Promo, actuel, TGH::TH_Eleve, r);
  ASSERT_NE(r, 0u);
  RessourcesEleves->Supprimer(std::vector<uint32_t>{r}, OOT_AnnulerSiErreur);
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(r));
  EXPECT_TRUE(Racine->XiRessource()->ArticleExiste(courante));
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(actuel));
  EXPECT_TRUE(ElevesSupprimes.empty());
}

// A cascade that fails undoes its whole element: under OOT_AnnulerSiErreur
// the call raises and keeps nothing, otherwise the element is reported.
TEST_F(HistoriqueModules, UneCascadeQuiEchoueAnnuleSonElement) {
  const uint32_t promo = Promo("Licence");
  const uint32_t martin = Eleve("Martin");
  const uint32_t r = RelationEleve(promo, martin);
  const uint32_t periode = Periode("T1", 0);
  RelationPeriode(promo, periode);
  RefuserEleves = true;
  const auto avant = Empreinte();
  EXPECT_THROW(RessourcesEleves->Supprimer(std::vector<uint32_t>{r}, OOT_AnnulerSiErreur), Exception);
  // The periods and their relations are counted too, so whatever the cascade had removed before
  // the refusal has to be back, not just the student's relation.
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_FALSE(TransactionOuverte());
  // The same deletion with the other option: the call now returns and lists r among the failures,
  // but the element is undone just as fully. Continuing after an error never means keeping half of
  // an element.
  Intf<IResultatOperationTableau> t =
      Tableau(RessourcesEleves->Supprimer(std::vector<uint32_t>{r}, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{r});
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  EXPECT_FALSE(TransactionOuverte());
}

// Physique is only in UE1, while Chimie is in UE1 and UE2. Deleting UE1 removes both of its
// service relations, then Physique, left without module, but not Chimie, which UE2 still uses. A
// service's other relations therefore decide its fate, not the fact that it was in the deleted
// module.
TEST_F(HistoriqueModules, UnModuleEmporteLesServicesQuiNeSontDansAucunAutre) {
  const uint32_t promo = Promo("Licence");
  const uint32_t m = Module("UE1", promo, 0);
  const uint32_t autre = Module("UE2", promo, 1);
  const uint32_t seul = ServiceHistorique("Physique");
  const uint32_t partage = ServiceHistorique("Chimie");
  const uint32_t smSeul = ServiceDansModule(seul, m);
  const uint32_t smPartage = ServiceDansModule(partage, m);
  const uint32_t smAutre = ServiceDansModule(partage, autre);
  const uint32_t periode = Periode("T1", 0);
  uint32_t pm = 0, pmAutre = 0;
  PeriodesModules->Creer(2020, m, periode, TypeArrondi::PasDArrondi, TypeArrondi::PasDArrondi, pm);
  PeriodesModules->Creer(2020, autre, periode, TypeArrondi::PasDArrondi, TypeArrondi::PasDArrondi, pmAutre);
  const uint32_t relation = RelationEleve(promo, Eleve("Martin"));
  // An average of the service that is about to go, to show that the cascade continues one step
  // further, from module to service to average.
  const uint32_t moyenne = Moyenne(seul, periode, relation);

  EXPECT_FALSE(Modules->Supprimer(std::vector<uint32_t>{m}, OOT_AnnulerSiErreur));
  EXPECT_FALSE(Racine->XiModuleNotationHistorique()->ArticleExiste(m));
  EXPECT_FALSE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(smSeul));
  EXPECT_FALSE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(smPartage));
  EXPECT_FALSE(Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->ArticleExiste(pm));
  // The service of no other module went, with its averages.
  EXPECT_FALSE(Racine->XiServiceNotationHistorique()->ArticleExiste(seul));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moyenne));
  // The other module keeps its service and its period.
  EXPECT_TRUE(Racine->XiServiceNotationHistorique()->ArticleExiste(partage));
  EXPECT_TRUE(Racine->XiRelationHistoriqueServiceNotationModuleNotation()->ArticleExiste(smAutre));
  EXPECT_TRUE(Racine->XiRelationHistoriquePeriodeNotationModuleNotation()->ArticleExiste(pmAutre));
  // The period outlives its relation to the deleted module: a module does not own the periods it
  // is linked to.
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode));
  EXPECT_FALSE(TransactionOuverte());
}

// Absent modules and resource-student relations count as successes; an
// absent plain relation fails.
TEST_F(HistoriqueModules, ElementsAbsentsDesSuppressions) {
  const uint32_t promo = Promo("Licence");
  const uint32_t m = Module("UE1", promo, 0);
  // A number that no record made in this test has.
  const uint32_t absent = 500;
  // OOT_ContinuerSiErreurRetourSucces gives a result object even when nothing fails, which is what
  // allows the successes to be counted: one for the absent number and one for the module.
  Intf<IResultatOperationTableau> r =
      Tableau(Modules->Supprimer(std::vector<uint32_t>{absent, m}, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 2);
  EXPECT_EQ(r->GetNbEchecs(), 0);
  EXPECT_FALSE(Racine->XiModuleNotationHistorique()->ArticleExiste(m));
  r = Tableau(RessourcesEleves->Supprimer(std::vector<uint32_t>{absent}, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 1);

  const uint32_t periode = Periode("T1", 0);
  const uint32_t rp = RelationPeriode(promo, periode);
  const uint32_t service = ServiceHistorique("Physique");
  uint32_t ps = 0;
  PeriodesServices->Creer(service, periode, ps);
  const uint32_t m2 = Module("UE2", promo, 1);
  uint32_t pm = 0;
  PeriodesModules->Creer(2020, m2, periode, TypeArrondi::PasDArrondi, TypeArrondi::PasDArrondi, pm);
  const uint32_t sm = ServiceDansModule(service, m2);
  // The four relations are deleted one after the other on shared data. If one deletion took a
  // period, service or module with it, a later row could find its own record already gone, so the
  // order of the rows also tests that they are independent.
  const struct {
    const char* Nom;
    std::function<Intf<IResultat>(std::vector<uint32_t>, TypeOptionOperationTableau)> Supprimer;
    uint32_t Present;
    TXiClientServeur_* Table;
  } cas[] = {
      {"ressource-période", [&](auto t, auto o) { return RessourcesPeriodes->Supprimer(t, o); }, rp,
       Racine->XiRelationHistoriqueRessourcePeriodeNotation()},
      {"période-module", [&](auto t, auto o) { return PeriodesModules->Supprimer(t, o); }, pm,
       Racine->XiRelationHistoriquePeriodeNotationModuleNotation()},
      {"période-service", [&](auto t, auto o) { return PeriodesServices->Supprimer(t, o); }, ps,
       Racine->XiRelationHistoriquePeriodeNotationServiceNotation()},
      {"service-module", [&](auto t, auto o) { return ServicesModules->Supprimer(t, o); }, sm,
       Racine->XiRelationHistoriqueServiceNotationModuleNotation()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // All or nothing: the present one stays.
    EXPECT_THROW(c.Supprimer({c.Present, absent}, OOT_AnnulerSiErreur), Exception);
    // The present number is listed before the absent one, so its survival shows that a failure on
    // a later element counts against the whole call. It is also needed by the next call, which
    // expects one success.
    EXPECT_TRUE(c.Table->ArticleExiste(c.Present));
    EXPECT_FALSE(TransactionOuverte());
    Intf<IResultatOperationTableau> t = Tableau(c.Supprimer({c.Present, absent}, OOT_ContinuerSiErreur));
    ASSERT_TRUE(t);
    // Here each element stands alone: the present one is deleted and only the absent one is
    // reported.
    EXPECT_EQ(t->GetNbSucces(), 1);
    EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{absent});
    EXPECT_FALSE(c.Table->ArticleExiste(c.Present));
  }
  // A plain relation's deletion takes nothing else.
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode));
  EXPECT_TRUE(Racine->XiServiceNotationHistorique()->ArticleExiste(service));
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(m2));
}

// S1 is used by Licence alone and S2 by both promotions. Deleting Licence removes its two period
// relations, then S1, which nobody uses any more, while S2 stays for Master. The averages follow
// the students' relations: Licence's goes although its period S2 remains.
TEST_F(HistoriqueModules, UneRessourceEmporteSesPeriodesQueNulAutreNUtilise) {
  const uint32_t promo = Promo("Licence"), autre = Promo("Master");
  const uint32_t cal = Calendrier("Semestres");
  const uint32_t propre = Periode("S1", cal);
  const uint32_t partagee = Periode("S2", cal);
  const uint32_t rpPropre = RelationPeriode(promo, propre);
  const uint32_t rpPartagee = RelationPeriode(promo, partagee);
  const uint32_t rpAutre = RelationPeriode(autre, partagee);
  const uint32_t module = Module("UE1", promo, 0);
  // Same label and rank as the other module, so only the promotion tells them apart; a deletion
  // that went by label would take both.
  const uint32_t moduleAutre = Module("UE1", autre, 0);
  const uint32_t martin = Eleve("Martin");
  const uint32_t relation = RelationEleve(promo, martin);
  const uint32_t relationAutre = RelationEleve(autre, Eleve("Durand"));
  const uint32_t service = ServiceHistorique("Physique");
  const uint32_t moyenne = Moyenne(service, partagee, relation);
  const uint32_t moyenneAutre = Moyenne(service, partagee, relationAutre);

  Ressources->Supprimer(promo);
  EXPECT_FALSE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourcePeriodeNotation()->ArticleExiste(rpPropre));
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourcePeriodeNotation()->ArticleExiste(rpPartagee));
  EXPECT_FALSE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(propre));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(partagee));
  EXPECT_TRUE(Racine->XiRelationHistoriqueRessourcePeriodeNotation()->ArticleExiste(rpAutre));
  // The calendar still has S2, and deleting S1 must not take it.
  EXPECT_TRUE(Racine->XiCalendrierNotationHistorique()->ArticleExiste(cal));
  EXPECT_FALSE(Racine->XiModuleNotationHistorique()->ArticleExiste(module));
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(moduleAutre));
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(relation));
  EXPECT_FALSE(Racine->XiMoyenneHistorique()->ArticleExiste(moyenne));
  EXPECT_TRUE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(relationAutre));
  // This average shares its service and period with the deleted one and differs only by its
  // relation, so it shows that the averages are chosen by relation.
  EXPECT_TRUE(Racine->XiMoyenneHistorique()->ArticleExiste(moyenneAutre));
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(autre));
  EXPECT_FALSE(TransactionOuverte());
}

// The records are of 2019 and the first call asks for 2020. Having nothing to delete is a success,
// so the call returns true, and a caller need not check first whether the year has any history.
TEST_F(HistoriqueModules, SupprimerAnneeDeRessourceSansHistoriqueNeChangeRien) {
  const uint32_t promo = Promo("Licence");
  Module("UE1", promo, 0, 2019);
  RelationEleve(promo, Eleve("Martin"), 2019);
  const auto avant = Empreinte();
  EXPECT_TRUE(Modules->SupprimerAnneeDeRessource(2020, promo, TGH::TH_PromoHistorique));
  EXPECT_EQ(Empreinte(), avant);
  // Another kind is another resource.
  EXPECT_TRUE(Modules->SupprimerAnneeDeRessource(2019, promo, TGH::TH_Promo));
  // The second call had the right year and number but the current kind. Nothing moved, so the kind
  // is part of what identifies the resource, along with its number.
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_TRUE(ElevesSupprimes.empty());
  EXPECT_FALSE(TransactionOuverte());
}

// Martin and the promotion each have a relation in 2019 and one in 2020. Removing 2019 leaves one
// for both, so neither goes, and the students' service is not called.
TEST_F(HistoriqueModules, SupprimerAnneeDeRessourceNeTouchePasAuxAutresAnnees) {
  const uint32_t promo = Promo("Licence");
  const uint32_t m2019 = Module("UE1", promo, 0, 2019);
  const uint32_t m2020 = Module("UE1", promo, 0, 2020);
  const uint32_t martin = Eleve("Martin");
  const uint32_t r2019 = RelationEleve(promo, martin, 2019);
  const uint32_t r2020 = RelationEleve(promo, martin, 2020);
  EXPECT_TRUE(Modules->SupprimerAnneeDeRessource(2019, promo, TGH::TH_PromoHistorique));
  EXPECT_FALSE(Racine->XiModuleNotationHistorique()->ArticleExiste(m2019));
  EXPECT_FALSE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(r2019));
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(m2020));
  EXPECT_TRUE(Racine->XiRelationHistoriqueRessourceEleve()->ArticleExiste(r2020));
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  EXPECT_TRUE(ElevesSupprimes.empty());

  // A refusal of the relations' deletion raises and undoes the modules'.
  RefuserEleves = true;
  // Counted after the first deletion, so it describes the state with 2020 alone. The refusal can
  // only be provoked now: r2020 has become Martin's last relation, and deleting it is what asks
  // for the student's deletion.
  const auto avant = Empreinte();
  EXPECT_THROW(Modules->SupprimerAnneeDeRessource(2020, promo, TGH::TH_PromoHistorique), Exception);
  EXPECT_EQ(Empreinte(), avant);
  // The count alone would accept another module in its place; this checks that the very same
  // number is back.
  EXPECT_TRUE(Racine->XiModuleNotationHistorique()->ArticleExiste(m2020));
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_historique_modules
