/*
 * Checks the tables that keep the marking data of past years: unique keys, references, refused
 * deletions and ordered lists. The fixture adds one calendar and three periods to the shared test
 * base, and small helpers create records and return their numbers. Later records name those
 * numbers, so creation follows the references: a calendar before its periods, a resource and a
 * student before their membership, a membership before its averages. Many references are a pair, a
 * TGH genre and a number, where the genre chooses the table in which the number is looked up.
 */
#include "model/HistoriqueNotes.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_historique_notes {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;
using G = TypeGenreRessource;

// The twelve history tables of the test base, over its current students and
// resources.
struct Historique : ::testing::Test, ::essai::TBaseEssai {
  // These initialisers need racine, which comes with the TBaseEssai base class and is therefore
  // built before them. The fixture only borrows the tables and frees none of them.
  TXiCalendrierNotationHistorique* calendriersH = racine->XiCalendrierNotationHistorique();
  TXiEleveHistorique* elevesH = racine->XiEleveHistorique();
  TXiRessourceHistorique* ressourcesH = racine->XiRessourceHistorique();
  TXiModuleNotationHistorique* modulesH = racine->XiModuleNotationHistorique();
  TXiPeriodeNotationHistorique* periodesH = racine->XiPeriodeNotationHistorique();
  TXiRelationHistoriqueRessourceEleve* membresH = racine->XiRelationHistoriqueRessourceEleve();
  TXiServiceNotationHistorique* servicesH = racine->XiServiceNotationHistorique();
  TXiMoyenneHistorique* moyennesH = racine->XiMoyenneHistorique();
  TXiRelationHistoriquePeriodeNotationModuleNotation* periodesModulesH =
      racine->XiRelationHistoriquePeriodeNotationModuleNotation();
  TXiRelationHistoriquePeriodeNotationServiceNotation* periodesServicesH =
      racine->XiRelationHistoriquePeriodeNotationServiceNotation();
  TXiRelationHistoriqueRessourcePeriodeNotation* ressourcesPeriodesH =
      racine->XiRelationHistoriqueRessourcePeriodeNotation();
  TXiRelationHistoriqueServiceNotationModuleNotation* servicesModulesH =
      racine->XiRelationHistoriqueServiceNotationModuleNotation();

  uint32_t cal = 0, p2023a = 0, p2023b = 0, p2024 = 0;

  void SetUp() override {
    cal = Calendrier(2023, "Semestres");
    // S2 is created before S1, so the order of creation and the order of start dates differ:
    // numbers run p2023b, p2023a, p2024, dates run p2023a, p2023b, p2024. Several expected lists
    // below rely on this to tell the two orders apart, so swapping these lines would break them.
    p2023b = PeriodeH(2023, "S2", cal, 45300);
    p2023a = PeriodeH(2023, "S1", cal, 45200);
    // A period of 2024 is accepted in a calendar of 2023: the year of a period is its own and need
    // not be that of its calendar.
    p2024 = PeriodeH(2024, "S1", cal, 45500);
  }
  uint32_t Calendrier(int32_t annee, const std::string& libelle) {
    TypeCalendrierNotationHistorique c{0, annee, libelle};
    return calendriersH->Creer(c);
  }
  uint32_t PeriodeH(int32_t annee, const std::string& libelle, uint32_t calendrier, double debut) {
    TypePeriodeNotationHistorique p{0, annee, libelle, calendrier, TDateTime(debut)};
    return periodesH->Creer(p);
  }
  // Sets two of the four parts of the unique key. First name and national number keep their
  // defaults, so name and birth date alone decide whether two students made here collide.
  uint32_t EleveH(const std::string& nom, double naissance = 0) {
    TypeEleveHistorique e;
    e.Nom = nom;
    e.DateNaissance = TDateTime(naissance);
    return elevesH->Creer(e);
  }
  // First name and code keep their defaults, so two calls with the same genre and name make
  // records that differ only by number.
  uint32_t RessourceH(G genre, const std::string& nom) {
    TypeRessourceHistorique r;
    r.Genre = genre;
    r.Nom = nom;
    return ressourcesH->Creer(r);
  }
  // genreR says in which table ressource is looked up, and genreE does the same for eleve. The two
  // are independent: a current class can hold a history student.
  uint32_t Membre(int32_t annee, TGH genreR, uint32_t ressource, TGH genreE, uint32_t eleve) {
    TypeRelationHistoriqueRessourceEleve r{0, annee, genreR, ressource, genreE, eleve};
    return membresH->Creer(r);
  }
  uint32_t LienPeriode(TGH genre, uint32_t ressource, uint32_t periode) {
    TypeRelationHistoriqueRessourcePeriodeNotation r;
    r.GenreRessourceHistorique = genre;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotationHistorique = periode;
    return ressourcesPeriodesH->Creer(r);
  }
  uint32_t ServiceH(const std::string& matiere) {
    TypeServiceNotationHistorique s;
    s.LibelleMatiere = matiere;
    return servicesH->Creer(s);
  }
  // ressource is read through genre, as in Membre. ordre is the rank of the module within its
  // resource and year, and has to be free there.
  uint32_t ModuleH(int32_t annee, TGH genre, uint32_t ressource, const std::string& libelle, uint32_t ordre) {
    TypeModuleNotationHistorique m;
    m.Annee = annee;
    m.GenreRessourceHistorique = genre;
    m.NumeroRessource = ressource;
    m.Libelle = libelle;
    m.Ordre = ordre;
    return modulesH->Creer(m);
  }
};

TEST_F(Historique, ClesUniques) {
  // SetUp already created this pair. The next line takes the same label for 2024 and is accepted,
  // so the year is part of the key.
  EXPECT_THROW(Calendrier(2023, "Semestres"), EExceptionCreationImpossible);
  Calendrier(2024, "Semestres");
  // Same year, label and calendar as p2023a but another start date: still refused, so the date
  // does not make a period distinct.
  EXPECT_THROW(PeriodeH(2023, "S1", cal, 1), EExceptionCreationImpossible);
  // A history student is unique by name, first name, birth date and
  // national number together.
  EleveH("Durand", 30000);
  EXPECT_THROW(EleveH("Durand", 30000), EExceptionCreationImpossible);
  // One day of difference in the birth date is enough for a new student.
  EleveH("Durand", 30001);
  // Two history resources may share genre, name, first name and code.
  RessourceH(G::Classe, "L1");
  RessourceH(G::Classe, "L1");
  // Two modules of one resource in one year share neither rank nor name.
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t m1 = ModuleH(2023, TGH::TH_Promo, classe, "UE1", 0);
  // The first refusal is for rank 0, already taken by UE1; the next is for the name UE1 at a free
  // rank. In 2024 the same name and rank are accepted, because both rules apply within one year.
  EXPECT_THROW(ModuleH(2023, TGH::TH_Promo, classe, "UE2", 0), EExceptionCreationImpossible);
  EXPECT_THROW(ModuleH(2023, TGH::TH_Promo, classe, "UE1", 1), EExceptionCreationImpossible);
  const uint32_t m2 = ModuleH(2024, TGH::TH_Promo, classe, "UE1", 0);
  // A service appears once in a module; a module holds one service per rank.
  const uint32_t s = ServiceH("Chimie"), t = ServiceH("Chimie");
  TypeRelationHistoriqueServiceNotationModuleNotation sm{0, s, m1, 0};
  // From here one record is changed step by step. (s, m1, rank 0) is accepted; (s, m1, rank 1) is
  // refused because s is already in m1; (t, m1, rank 0) is refused because that rank is taken,
  // although t is not in the module.
  servicesModulesH->Creer(sm);
  sm.Ordre = 1;
  EXPECT_THROW(servicesModulesH->Creer(sm), EExceptionCreationImpossible);
  sm.NumeroServiceNotationHistorique = t;
  sm.Ordre = 0;
  EXPECT_THROW(servicesModulesH->Creer(sm), EExceptionCreationImpossible);
  // The links and averages.
  const uint32_t zoe = Eleve("Zoé");
  const uint32_t lien = Membre(2023, TGH::TH_Promo, classe, TGH::TH_Eleve, zoe);
  EXPECT_THROW(Membre(2023, TGH::TH_Promo, classe, TGH::TH_Eleve, zoe), EExceptionCreationImpossible);
  // The average reaches the student through the membership number lien, not through the student's
  // own number. The second attempt below repeats the whole record and is refused.
  TypeMoyenneHistorique moy{0, 2023, 0x0C00, s, p2023a, lien};
  moyennesH->Creer(moy);
  EXPECT_THROW(moyennesH->Creer(moy), EExceptionCreationImpossible);
  TypeRelationHistoriquePeriodeNotationModuleNotation pm;
  pm.NumeroPeriodeNotationHistorique = p2023a;
  pm.NumeroModuleNotationHistorique = m1;
  periodesModulesH->Creer(pm);
  EXPECT_THROW(periodesModulesH->Creer(pm), EExceptionCreationImpossible);
  TypeRelationHistoriquePeriodeNotationServiceNotation ps;
  ps.NumeroPeriodeNotationHistorique = p2023a;
  ps.NumeroServiceNotationHistorique = s;
  periodesServicesH->Creer(ps);
  EXPECT_THROW(periodesServicesH->Creer(ps), EExceptionCreationImpossible);
  LienPeriode(TGH::TH_Promo, classe, p2023a);
  EXPECT_THROW(LienPeriode(TGH::TH_Promo, classe, p2023a), EExceptionCreationImpossible);
  (void)m2;
}

TEST_F(Historique, ReferencesParGenre) {
  const uint32_t zoe = Eleve("Zoé");
  const uint32_t ancien = EleveH("Martin");
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t promoH = RessourceH(G::Classe, "L1 2022");
  // A current student and a history student, each through its genre.
  const uint32_t courant = Membre(2023, TGH::TH_Promo, classe, TGH::TH_Eleve, zoe);
  // Here both numbers belong to history tables, and the two genres say so; with the current genres
  // they would be looked up among current classes and students.
  const uint32_t archive = Membre(2022, TGH::TH_PromoHistorique, promoH, TGH::TH_EleveHistorique, ancien);
  EXPECT_NE(courant, 0u);
  EXPECT_NE(archive, 0u);
  // The number must name an article of its genre's table.
  EXPECT_THROW(Membre(2023, TGH::TH_Promo, classe, TGH::TH_Eleve, ancien + zoe + 10), EExceptionReferencementInvalide);
  // The sum is larger than either number created here, so it designates neither of these two
  // resources.
  EXPECT_THROW(Membre(2023, TGH::TH_PromoHistorique, promoH + classe + 10, TGH::TH_Eleve, zoe),
               EExceptionReferencementInvalide);
  // A genre byte outside the enumeration names no table: refused.
  EXPECT_THROW(Membre(2021, static_cast<TGH>(7), classe, TGH::TH_Eleve, zoe), EExceptionReferencementInvalide);
  // The same rule on the student side. No membership of 2021 exists, so a duplicate cannot be the
  // reason for the refusal.
  EXPECT_THROW(Membre(2021, TGH::TH_Promo, classe, static_cast<TGH>(200), zoe), EExceptionReferencementInvalide);
  // What a history record names cannot be deleted.
  EXPECT_THROW(eleves->SupprimerArticle(zoe), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(elevesH->SupprimerArticle(ancien), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(ressources->SupprimerArticle(classe), EExceptionReferencementArticleSurSuppression);
  // The membership goes first: it was what held zoe, and the deletion refused above succeeds once
  // it is gone. The archive link stays and is read below.
  membresH->SupprimerArticle(courant);
  eleves->SupprimerArticle(zoe);
  // The accessors by genre tell the two apart.
  EXPECT_EQ(membresH->GetRelationsDeEleve(ancien, TGH::TH_EleveHistorique), (V{archive}));
  // The same number under the other genre finds nothing, because the genre takes part in the
  // search. Matching on the number alone would mix current and history students.
  EXPECT_TRUE(membresH->GetRelationsDeEleve(ancien, TGH::TH_Eleve).empty());
  EXPECT_EQ(membresH->GetRelationsDeRessource(promoH, TGH::TH_PromoHistorique), (V{archive}));
  // The year comes from the membership itself; an unknown membership gives year 0 and raises
  // nothing.
  EXPECT_EQ(membresH->GetAnnee(archive), 2022);
  EXPECT_EQ(membresH->GetAnnee(99), 0);
}

TEST_F(Historique, PeriodesDeRessource) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t groupe = Ressource(G::Groupe, "G1");
  const uint32_t promoH = RessourceH(G::Classe, "L1 2022");
  const uint32_t groupeH = RessourceH(G::Groupe, "G1 2022");
  // The links are created as 2024, S2, S1, while the list expected below is p2023b, p2023a, p2024.
  // That is the order in which SetUp created the periods, neither that of the links nor that of
  // the start dates.
  LienPeriode(TGH::TH_Promo, classe, p2024);
  LienPeriode(TGH::TH_Promo, classe, p2023b);
  LienPeriode(TGH::TH_Promo, classe, p2023a);
  LienPeriode(TGH::TH_Promo, groupe, p2023a);
  LienPeriode(TGH::TH_PromoHistorique, promoH, p2023a);
  LienPeriode(TGH::TH_PromoHistorique, groupeH, p2023a);
  // A current promotion's kind is read from the resources.
  EXPECT_EQ(ressourcesPeriodesH->GetPeriodesDeRessource(classe, TGH::TH_Promo), (V{p2023b, p2023a, p2024}));
  // The link between groupe and p2023a exists, yet the list is empty: periods are listed for a
  // resource of kind Classe, not for a group.
  EXPECT_TRUE(ressourcesPeriodesH->GetPeriodesDeRessource(groupe, TGH::TH_Promo).empty());
  // Any other genre is read from the history resources.
  EXPECT_EQ(ressourcesPeriodesH->GetPeriodesDeRessource(promoH, TGH::TH_PromoHistorique), (V{p2023a}));
  // The same rule for history: groupeH has a link too, but its kind is Groupe.
  EXPECT_TRUE(ressourcesPeriodesH->GetPeriodesDeRessource(groupeH, TGH::TH_PromoHistorique).empty());
  // An unknown history resource reads as a class: its (empty) links are walked.
  EXPECT_EQ(ressourcesH->GetGenre(99), G::Classe);
  EXPECT_TRUE(ressourcesPeriodesH->GetPeriodesDeRessource(99, TGH::TH_PromoHistorique).empty());
  EXPECT_EQ(ressourcesPeriodesH->GetPeriodesDeRessourcePourAnnee(2023, classe, TGH::TH_Promo),
            (V{p2023b, p2023a}));
  // The filter is on the year of the period: of the three periods linked to classe, p2024 alone
  // remains.
  EXPECT_EQ(ressourcesPeriodesH->GetPeriodesDeRessourcePourAnnee(2024, classe, TGH::TH_Promo), (V{p2024}));
  // Lists by period.
  EXPECT_EQ(ressourcesPeriodesH->GetRelationsDeRessource(classe, TGH::TH_Promo).size(), 3u);
  // Both classes and both groups are linked to p2023a, which makes four. Unlike the list of
  // periods, this one does not leave the groups out.
  EXPECT_EQ(ressourcesPeriodesH->GetRelationsDeLaPeriode(p2023a).size(), 4u);
  EXPECT_NE(ressourcesPeriodesH->GetRelation(TGH::TH_PromoHistorique, promoH, p2023a), 0u);
  // groupe is linked to p2023a but not to p2024, and a missing link reads as 0.
  EXPECT_EQ(ressourcesPeriodesH->GetRelation(TGH::TH_Promo, groupe, p2024), 0u);
  // Periods of a calendar, by start date; year and calendar of a period.
  EXPECT_EQ(periodesH->GetPeriodesDuCalendrier(cal), (V{p2023a, p2023b, p2024}));
  EXPECT_EQ(periodesH->GetAnnee(p2024), 2024);
  EXPECT_EQ(periodesH->GetCalendrier(p2024), cal);
  // An unknown period gives 0 for its year and, on the next line, for its calendar.
  EXPECT_EQ(periodesH->GetAnnee(99), 0);
  EXPECT_EQ(periodesH->GetCalendrier(99), 0u);
}

TEST_F(Historique, AnneesEtElevesDeRessource) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t zoe = Eleve("Zoé"), marc = Eleve("Marc");
  const uint32_t ancien = EleveH("Martin");
  // The years go in as 2024, 2022, 2024, 2024 and are expected as 2022, 2024: sorted, with repeats
  // merged. Marc is a member in both years.
  Membre(2024, TGH::TH_Promo, classe, TGH::TH_Eleve, zoe);
  Membre(2022, TGH::TH_Promo, classe, TGH::TH_Eleve, marc);
  Membre(2024, TGH::TH_Promo, classe, TGH::TH_EleveHistorique, ancien);
  Membre(2024, TGH::TH_Promo, classe, TGH::TH_Eleve, marc);
  EXPECT_EQ(membresH->GetAnneesDeRessource(classe, TGH::TH_Promo), (std::vector<int32_t>{2022, 2024}));
  EXPECT_TRUE(membresH->GetAnneesDeRessource(classe, TGH::TH_PromoHistorique).empty());
  // ancien is a member in 2024 too but has the other student genre, so the caller must ask once
  // per genre to get the whole class.
  EXPECT_EQ(membresH->GetElevesDeRessourcePourAnnee(2024, classe, TGH::TH_Promo, TGH::TH_Eleve), (V{zoe, marc}));
  EXPECT_EQ(membresH->GetElevesDeRessourcePourAnnee(2024, classe, TGH::TH_Promo, TGH::TH_EleveHistorique),
            (V{ancien}));
  EXPECT_TRUE(membresH->GetElevesDeRessourcePourAnnee(2023, classe, TGH::TH_Promo, TGH::TH_Eleve).empty());
  // Relations are not filtered by student genre: zoe, ancien and marc count for 2024, and the 2022
  // membership of marc does not.
  EXPECT_EQ(membresH->GetRelationsDeRessourcePourAnnee(2024, classe, TGH::TH_Promo).size(), 3u);
}

TEST_F(Historique, ModulesServicesEtMoyennes) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  // UE2 is created first and has rank 0, UE1 has rank 1, so order by name is the reverse of order
  // by rank. The list for one year goes by name, while the list over all years gives ue2 before
  // ue1.
  const uint32_t ue2 = ModuleH(2023, TGH::TH_Promo, classe, "UE2", 0);
  const uint32_t ue1 = ModuleH(2023, TGH::TH_Promo, classe, "UE1", 1);
  const uint32_t ue3 = ModuleH(2024, TGH::TH_Promo, classe, "UE3", 0);
  EXPECT_EQ(modulesH->GetModulesDeRessourcePourAnnee(2023, classe, TGH::TH_Promo), (V{ue1, ue2}));  // by name
  EXPECT_EQ(modulesH->GetModulesDeRessource(classe, TGH::TH_Promo), (V{ue2, ue1, ue3}));
  EXPECT_TRUE(modulesH->GetModulesDeRessource(classe, TGH::TH_PromoHistorique).empty());
  const uint32_t chimie = ServiceH("Chimie"), physique = ServiceH("Physique");
  auto dans = [&](uint32_t s, uint32_t m, uint32_t ordre) {
    TypeRelationHistoriqueServiceNotationModuleNotation r{0, s, m, ordre};
    return servicesModulesH->Creer(r);
  };
  // Ranks and service numbers disagree on purpose of the checks below: in ue1, physique has rank 0
  // although chimie was created first. The declarations run left to right, so r1, r2 and r3 are
  // created in that order.
  const uint32_t r1 = dans(physique, ue1, 0), r2 = dans(chimie, ue1, 1), r3 = dans(chimie, ue2, 0);
  EXPECT_EQ(servicesModulesH->GetRelation(chimie, ue2), r3);
  EXPECT_EQ(servicesModulesH->GetRelation(physique, ue2), 0u);
  EXPECT_EQ(servicesModulesH->GetRelationsDuModule(ue1), (V{r1, r2}));  // by rank
  // physique comes first through its rank 0, not through its number, which is the higher of the
  // two.
  EXPECT_EQ(servicesModulesH->GetServicesDuModule(ue1), (V{physique, chimie}));
  EXPECT_EQ(servicesModulesH->GetModulesDuService(chimie), (V{ue2, ue1}));  // ascending module numbers
  // The relations follow the module numbers, as the list just above does: ue2 was created before
  // ue1, so r3 precedes r2 even though r2 is the older link.
  EXPECT_EQ(servicesModulesH->GetRelationsDuService(chimie), (V{r3, r2}));
  // Averages.
  const uint32_t zoe = Eleve("Zoé");
  const uint32_t lien = Membre(2023, TGH::TH_Promo, classe, TGH::TH_Eleve, zoe);
  TypeMoyenneHistorique m{0, 2023, 0x0C00, chimie, p2023a, lien};
  const uint32_t a = moyennesH->Creer(m);
  // The second average differs from the first by its period alone, and that is enough to make it a
  // distinct record.
  m.NumeroPeriodeNotationHistorique = p2023b;
  const uint32_t b = moyennesH->Creer(m);
  EXPECT_EQ(moyennesH->GetMoyenne(2023, chimie, p2023b, lien), b);
  // All but the year matches b, and the answer is 0: the year is part of the key and is not
  // deduced from the period.
  EXPECT_EQ(moyennesH->GetMoyenne(2024, chimie, p2023b, lien), 0u);
  EXPECT_EQ(moyennesH->GetMoyennesDeRelation(lien), (V{a, b}));
  EXPECT_EQ(moyennesH->GetMoyennesDeService(chimie), (V{a, b}));
  EXPECT_EQ(moyennesH->GetMoyennesDePeriode(p2023a), (V{a}));
  // The averages a and b name this membership, so it cannot be deleted while they exist.
  EXPECT_THROW(membresH->SupprimerArticle(lien), EExceptionReferencementArticleSurSuppression);
  // Module and service links of periods.
  TypeRelationHistoriquePeriodeNotationModuleNotation pm;
  pm.NumeroPeriodeNotationHistorique = p2023a;
  pm.NumeroModuleNotationHistorique = ue2;
  const uint32_t pm2 = periodesModulesH->Creer(pm);
  pm.NumeroModuleNotationHistorique = ue1;
  const uint32_t pm1 = periodesModulesH->Creer(pm);
  // ue2 has the lower module number and its link was also created first, so both orders give this
  // same list.
  EXPECT_EQ(periodesModulesH->GetRelationsDeLaPeriode(p2023a), (V{pm2, pm1}));
  EXPECT_EQ(periodesModulesH->GetRelationsDuModule(ue1), (V{pm1}));
  TypeRelationHistoriquePeriodeNotationServiceNotation ps;
  ps.NumeroPeriodeNotationHistorique = p2023a;
  ps.NumeroServiceNotationHistorique = physique;
  // The link of physique is created before that of chimie, yet the list by period puts psC first,
  // because chimie has the lower service number.
  const uint32_t psP = periodesServicesH->Creer(ps);
  ps.NumeroServiceNotationHistorique = chimie;
  const uint32_t psC = periodesServicesH->Creer(ps);
  EXPECT_EQ(periodesServicesH->GetRelationsDeLaPeriode(p2023a), (V{psC, psP}));  // by service
  EXPECT_EQ(periodesServicesH->GetRelationsDuService(physique), (V{psP}));
  // 0 is no service: the link is refused as a bad reference, not accepted as one without a
  // service.
  ps.NumeroServiceNotationHistorique = 0;
  EXPECT_THROW(periodesServicesH->Creer(ps), EExceptionReferencementInvalide);
}

}  // namespace

}  // namespace essai_model_historique_notes
