// The teacher service: creation, the service and its split into T1, T2 and
// T3 from the status, the quota limit and where it is tested, the weekly
// quotas, and the rights of the weekly-quota operations called from
// another process.
#include <gtest/gtest.h>

#include <functional>

#include "model/BaseXiKC.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_professeurs_quotites {

using namespace kc;
using essai_services::kContexte;
using essai_services::kDroits;

namespace {

using G = TypeGenreRessource;

class QuotitesProfesseurs : public essai_services::Professeurs {
 protected:
  void SetUp() override {
    Professeurs::SetUp();
    // Ratio 0.25 (variable T2 32 over T1 128), default minimum T3 32.
    Standard = Statut("Standard", 192, 128, 32);
    Racine->ParametresStatutProfesseur()->SetT3MinParDefaut(32);
  }
  uint32_t Standard = 0;
};

// A teacher's creation goes through the resource layer, which makes his
// login and his weekly-quota record from his service.
TEST_F(QuotitesProfesseurs, CreationAvecLoginEtQuotitesHebdomadaires) {
  uint32_t n = 0;
  Prof->Creer("DUP", "Dupont", "Jean", 5200, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Genre, G::Professeur);
  EXPECT_EQ(R(n).Couleur, 0x808080);
  EXPECT_EQ(R(n).Prenom, "Jean");
  EXPECT_EQ(R(n).QuotiteService, 5200);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Authentifiant.Creer"}));
  ASSERT_NE(Quotites(n), nullptr);
  EXPECT_EQ(Semaines(n), Valeurs(1, 52, 100));
  // A second record for the same teacher meets the table's unique key.
  uint32_t second = 0;
  EXPECT_NE(Issue([&] { Prof->AjouterQuotites(n, second); }), "");
  EXPECT_EQ(second, 0u);
  // Refused creation: nothing left.
  Refuses = {TypeDroitRessource::CreerProf};
  const auto avant = Empreinte();
  const auto quotites = Racine->XiQuotitesProfesseur()->GetNbArticles();
  uint32_t refuse = 0;
  EXPECT_EQ(Issue([&] { Prof->Creer("X", "Refusé", "", 10, refuse); }), kDroits);
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_EQ(Racine->XiQuotitesProfesseur()->GetNbArticles(), quotites);
}

// The split of each operation on the status of ratio 0.25.
TEST_F(QuotitesProfesseurs, RepartitionSelonLeStatut) {
  const struct {
    const char* nom;
    std::function<void(IServiceProfesseur&, uint32_t)> operation;
    int32_t service, t1, t2, t3;
  } cas[] = {
      // T3 = 96 x 32 / 192; T1 = 80 x 128 / 160; T2 = 0.25 x 64.
      {"ModifierQuotiteService 96", [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteService(n, 96); }, 96,
       64, 16, 16},
      // 50 x 0.25 = 12.5, to even 12; T3 = 96 - 50 - 12.
      {"ModifierQuotiteT1 50", [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteT1(n, 50); }, 96, 50, 12, 34},
      // T1 = (96 - 36) x 128 / 160 = 48; T2 = 12.
      {"ModifierQuotiteT3 36", [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteT3(n, 36); }, 96, 48, 12, 36},
      // The status's T1, T2 from its ratio, T3 the rest of the service.
      {"ModifierStatut", [this](IServiceProfesseur& p, uint32_t n) { p.ModifierStatut(n, Standard, false); }, 96,
       128, 32, -64},
      // -5 passes the limit: T3 = MulDiv(-5, 32, 192) = -1 (-0.83);
      // T1 = MulDiv(-4, 128, 160) = -3 (-3.2); T2 = round(-0.75) = -1.
      {"ModifierQuotiteService -5", [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteService(n, -5); }, -5,
       -3, -1, -1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t n = Enseignant(c.nom, Standard, 96);
    c.operation(*Prof, n);
    EXPECT_EQ(R(n).QuotiteService, c.service);
    EXPECT_EQ(R(n).QuotiteT1, c.t1);
    EXPECT_EQ(R(n).QuotiteT2, c.t2);
    EXPECT_EQ(R(n).QuotiteT3, c.t3);
  }
}

// A status whose divisors are 0 would store MulDiv's -1: refused before
// anything changes, as a share that does not fit 32 bits.
TEST_F(QuotitesProfesseurs, StatutSansDiviseurOuPartHorsLimitesRefuse) {
  const uint32_t sansQuotite = Statut("Sans quotité", 0, 10, 0);
  const uint32_t sansT1NiT2 = Statut("Sans T1 ni T2", 10, 0, 10);
  const uint32_t minuscule = Statut("Minuscule", 1, 1, 0);
  const struct {
    const char* nom;
    uint32_t statut;
    int32_t t3Min;
    std::function<void(IServiceProfesseur&, uint32_t)> operation;
  } cas[] = {
      {"service, quotité 0", sansQuotite, 32, [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteService(n, 96); }},
      {"service, T1 + T2 nuls", sansT1NiT2, 32,
       [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteService(n, 96); }},
      {"T3, T1 + T2 nuls", sansT1NiT2, 32, [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteT3(n, 5); }},
      // 50,000,000 x 100 / 1 does not fit 32 bits.
      {"service, part trop grande", minuscule, 100,
       [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteService(n, 50'000'000); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Racine->ParametresStatutProfesseur()->SetT3MinParDefaut(c.t3Min);
    const uint32_t n = Enseignant(c.nom, c.statut, 96);
    const TypeRessource avant = R(n);
    const std::vector<int32_t> semaines = Semaines(n);
    EXPECT_EQ(Issue([&] { c.operation(*Prof, n); }), kContexte);
    EXPECT_EQ(R(n).QuotiteService, avant.QuotiteService);
    EXPECT_EQ(R(n).QuotiteT1, avant.QuotiteT1);
    EXPECT_EQ(R(n).QuotiteT2, avant.QuotiteT2);
    EXPECT_EQ(R(n).QuotiteT3, avant.QuotiteT3);
    EXPECT_EQ(Semaines(n), semaines);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// The limit (50,000,000) and its place among the checks: right first, then
// the limit, then the article, except in ModifierQuotiteService (after the
// kind test).
TEST_F(QuotitesProfesseurs, LimiteEtOrdreDesControles) {
  const uint32_t salle = Creer(G::Salle, "Salle");
  const uint32_t absent = 999;
  using Op = std::function<void(IServiceProfesseur&, uint32_t, int32_t)>;
  const Op service = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteService(n, v); };
  const Op mensuelle = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteMensuelle(n, v); };
  const Op t1 = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteT1(n, v); };
  const Op t3 = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteT3(n, v); };
  const Op hebdo = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteT1MaxHebdo(n, v); };
  const Op cycle = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierQuotiteT1MaxCycle(n, v); };
  const Op mois = [](IServiceProfesseur& p, uint32_t n, int32_t v) { p.ModifierNombreMoisDeTravail(n, v); };
  const struct {
    const char* nom;
    Op operation;
    uint32_t ressource;
    int32_t valeur;
    bool droit;
    std::string attendu;
  } cas[] = {
      {"service sur absent, au-delà", service, absent, 50'000'001, true, "inexistant"},
      {"service sur salle, au-delà", service, salle, 50'000'001, true, kContexte},
      {"mensuelle sur absent, au-delà", mensuelle, absent, 50'000'001, true, kContexte},
      {"mensuelle sur absent", mensuelle, absent, 7, true, "inexistant"},
      {"mensuelle sur salle", mensuelle, salle, 7, true, kContexte},
      {"mensuelle sans droit, au-delà", mensuelle, absent, 50'000'001, false, kDroits},
      {"T1 sur absent, au-delà", t1, absent, 50'000'001, true, kContexte},
      {"T3 sur absent, au-delà", t3, absent, 50'000'001, true, kContexte},
      {"max hebdo sur absent, au-delà", hebdo, absent, 50'000'001, true, kContexte},
      {"max cycle sur absent, au-delà", cycle, absent, 50'000'001, true, kContexte},
      {"mois sans limite", mois, absent, 50'000'001, true, "inexistant"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Refuses.clear();
    if (!c.droit) Refuses.insert(TypeDroitRessource::ModifierProf);
    EXPECT_EQ(Issue([&] { c.operation(*Prof, c.ressource, c.valeur); }), c.attendu);
  }
  // At the limit every setter writes; above it nothing changes.
  Refuses.clear();
  const uint32_t n = Enseignant("Limite", Standard, 96);
  for (const Op& op : {mensuelle, hebdo, cycle}) op(*Prof, n, 50'000'000);
  EXPECT_EQ(R(n).QuotiteMensuelle, 50'000'000);
  EXPECT_EQ(R(n).QuotiteT1MaxHebdo, 50'000'000);
  EXPECT_EQ(R(n).QuotiteT1MaxCycle, 50'000'000);
  EXPECT_EQ(Issue([&] { service(*Prof, n, 50'000'001); }), kContexte);
  EXPECT_EQ(R(n).QuotiteService, 96);
  Prof->ModifierModeCalculHS(n, TypeModeCalculHS::CalculReel);
  Prof->ModifierNombreMoisDeTravail(n, 10);
  EXPECT_EQ(R(n).ModeCalculHS, TypeModeCalculHS::CalculReel);
  EXPECT_EQ(R(n).NombreMoisDeTravail, 10);
}

// The weekly quotas after a change of service: shared over 52 weeks (41
// with the apprenticeship option) unless the option is on and the former
// service was not 0.
TEST_F(QuotitesProfesseurs, ServiceEtQuotitesHebdomadairesSelonLOptionCFA) {
  const struct {
    const char* nom;
    bool cfa;
    int32_t ancien;
    std::vector<int32_t> attendu;
  } cas[] = {
      {"sans CFA", false, 1040, Valeurs(1, 52, 80)},
      {"CFA, ancien service nul", true, 0, Valeurs(1, 52, 101)},
      {"CFA, ancien service non nul", true, 1040, Valeurs(1, 52, 20)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ActiverCFA(false);
    const uint32_t n = Enseignant(c.nom, Standard, c.ancien);
    // Every week carries 20 before the change.
    Prof->ModifierQuotiteHebdomadaire(n, 20, DomainePlein);
    ActiverCFA(c.cfa);
    Prof->ModifierQuotiteService(n, c.cfa ? 4141 : 4160);
    EXPECT_EQ(Semaines(n), c.attendu);
  }
}

// AffecterQuotites shares the stored service (not its parameter) over the
// weeks that carry a quota, or over every week when none does; a negative
// service divides signed, truncated toward zero.
TEST_F(QuotitesProfesseurs, AffecterQuotitesSurLesSemainesPortantUneQuotite) {
  const struct {
    const char* nom;
    int32_t service;
    std::vector<int32_t> avant, apres;
  } cas[] = {
      {"toutes nulles", 5200, Valeurs(1, 52, 0), Valeurs(1, 52, 100)},
      {"semaines 1 à 10", 5200, Valeurs(1, 10, 7), Valeurs(1, 10, 100)},
      {"service négatif", -520, Valeurs(1, 52, 0), Valeurs(1, 52, -10)},
      {"négatif tronqué vers zéro", -100, Valeurs(1, 52, 0), Valeurs(1, 52, -1)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t n = Enseignant(c.nom, Standard, c.service);
    TypeQuotitesProfesseur q = *Quotites(n);
    std::copy(c.avant.begin(), c.avant.end(), q.Quotites.FValeurs.begin());
    Racine->XiQuotitesProfesseur()->Modifier(Racine->XiQuotitesProfesseur()->GetQuotitesProfesseur(n), q);
    Prof->AffecterQuotites(n, 123456);
    EXPECT_EQ(Semaines(n), c.apres);
  }
  // With the option, the service is shared by 41.
  ActiverCFA(true);
  const uint32_t cfa = Enseignant("CFA", Standard, 4141);
  Prof->EnleverQuotites(cfa);
  EXPECT_EQ(Quotites(cfa), nullptr);
  // The record made again takes the status's weeks (1 to 41).
  Prof->AffecterQuotites(cfa, 0);
  EXPECT_EQ(Semaines(cfa), Valeurs(1, 41, 101));
}

TEST_F(QuotitesProfesseurs, ModifierQuotiteHebdomadaireCreeLEnregistrementManquant) {
  const uint32_t n = Enseignant("Sans quotités", Standard, 5200);
  Prof->EnleverQuotites(n);
  ASSERT_EQ(Quotites(n), nullptr);
  TypeDomaine semaines;
  semaines.AjouterIntervalle(3, 5);
  Prof->ModifierQuotiteHebdomadaire(n, 9, semaines);
  // The new record's initial values (service div 52), then the filter.
  std::vector<int32_t> attendu = Valeurs(1, 52, 100);
  for (int w = 3; w <= 5; ++w) attendu[w - 1] = 9;
  EXPECT_EQ(Semaines(n), attendu);
  // Above the limit (unsigned), the record made by the call is undone.
  Prof->EnleverQuotites(n);
  EXPECT_EQ(Issue([&] { Prof->ModifierQuotiteHebdomadaire(n, 50'000'001, semaines); }), kContexte);
  EXPECT_EQ(Quotites(n), nullptr);
  EXPECT_EQ(Issue([&] { Prof->ModifierQuotiteHebdomadaire(n, static_cast<uint32_t>(-1), semaines); }), kContexte);
  EXPECT_EQ(Quotites(n), nullptr);
  // Removing twice is harmless.
  Prof->EnleverQuotites(n);
}

// ModifierStatut with the weekly quota: the status's value on its weeks, 0
// on the others; status 0 is refused and every refusal undoes the nested
// changes.
TEST_F(QuotitesProfesseurs, ModifierStatutAvecApportHebdomadaire) {
  const uint32_t n = Enseignant("Statut", Standard, 96);
  // New statuses carry 2100 on weeks 1 to 41.
  const uint32_t autre = Statut("Autre", 300, 200, 50);
  Prof->ModifierStatut(n, autre, true);
  EXPECT_EQ(R(n).NumeroStatut, autre);
  EXPECT_EQ(Semaines(n), Valeurs(1, 41, 2100));
  // The apprenticeship option takes the status's service.
  ActiverCFA(true);
  Prof->ModifierStatut(n, Standard, false);
  EXPECT_EQ(R(n).QuotiteService, 192);
  EXPECT_EQ(R(n).QuotiteT3, 192 - 128 - 32);
  ActiverCFA(false);

  const TypeRessource avant = R(n);
  EXPECT_EQ(Issue([&] { Prof->ModifierStatut(n, 0, true); }), "inexistant");
  EXPECT_EQ(Issue([&] { Prof->ModifierStatut(n, 9999, true); }), "inexistant");
  // A weekly quota above the limit fails in the nested change: the status,
  // the split and the weeks already zeroed come back.
  TypeStatutProfesseur s;
  Racine->XiStatutProfesseur()->LireArticleExistant(autre, s);
  s.QuotiteHebdomadaire = 50'000'001;
  Racine->XiStatutProfesseur()->Modifier(autre, s);
  EXPECT_EQ(Issue([&] { Prof->ModifierStatut(n, autre, true); }), kContexte);
  EXPECT_EQ(R(n).NumeroStatut, avant.NumeroStatut);
  EXPECT_EQ(R(n).QuotiteT1, avant.QuotiteT1);
  EXPECT_EQ(Semaines(n), Valeurs(1, 41, 2100));
  EXPECT_FALSE(TransactionOuverte());
}

// ModifierApportAnnuelDuTableau: each element in its own transaction.
TEST_F(QuotitesProfesseurs, ApportAnnuelDuTableau) {
  const uint32_t a = Enseignant("A", Standard, 0), b = Enseignant("B", Standard, 0);
  const uint32_t salle = Creer(G::Salle, "Salle");
  const uint32_t tableau[] = {a, salle, b};
  Intf<IResultatOperationTableau> r = Tableau(Prof->ModifierApportAnnuelDuTableau(tableau, 96, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{salle});
  for (uint32_t n : {a, b}) {
    EXPECT_EQ(R(n).QuotiteT1, 64);
    EXPECT_EQ(Semaines(n), Valeurs(1, 52, 1));
  }
}

// The weekly-quota operations check nothing for the calls inside the
// server (the resource layer, the quota operations themselves); called
// from another process they need the right and a teacher.
TEST_F(QuotitesProfesseurs, OperationsHebdomadairesAppeleesDeLExterieur) {
  const uint32_t salle = Creer(G::Salle, "Salle");
  using Op = std::function<void(IServiceProfesseur&, uint32_t)>;
  const struct {
    const char* operation;
    Op appel;
  } operations[] = {
      {"AjouterQuotites",
       [](IServiceProfesseur& p, uint32_t n) {
         uint32_t q = 0;
         p.AjouterQuotites(n, q);
       }},
      {"AffecterQuotites", [](IServiceProfesseur& p, uint32_t n) { p.AffecterQuotites(n, 0); }},
      {"ModifierQuotiteHebdomadaire",
       [](IServiceProfesseur& p, uint32_t n) { p.ModifierQuotiteHebdomadaire(n, 3, DomainePlein); }},
      {"EnleverQuotites", [](IServiceProfesseur& p, uint32_t n) { p.EnleverQuotites(n); }},
  };
  for (const auto& o : operations) {
    SCOPED_TRACE(o.operation);
    const uint32_t n = Enseignant(o.operation, Standard, 5200);
    if (std::string(o.operation) == "AjouterQuotites") Prof->EnleverQuotites(n);
    const std::vector<int32_t> semaines = Semaines(n);
    const bool avecRecord = Quotites(n) != nullptr;
    const auto exterieur = [&](uint32_t cible) {
      TGardeAppelExterieur garde(o.operation);
      o.appel(*Prof, cible);
    };
    Refuses = {TypeDroitRessource::ModifierProf};
    EXPECT_EQ(Issue([&] { exterieur(n); }), kDroits);
    Refuses.clear();
    EXPECT_EQ(Issue([&] { exterieur(salle); }), kContexte);
    EXPECT_EQ(Semaines(n), semaines);
    EXPECT_EQ(Quotites(n) != nullptr, avecRecord);
    // The same call inside the server, without the right, goes through.
    Refuses = {TypeDroitRessource::ModifierProf};
    EXPECT_EQ(Issue([&] { o.appel(*Prof, n); }), "");
    Refuses.clear();
    // From outside with the right, too.
    if (std::string(o.operation) == "AjouterQuotites") Prof->EnleverQuotites(n);
    EXPECT_EQ(Issue([&] { exterieur(n); }), "");
  }
}

}  // namespace

}  // namespace essai_services_professeurs_quotites
