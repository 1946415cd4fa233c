/*
 * Checks the tables that link grading periods, services, modules, resources and students, together
 * with the appreciations attached to such links. The fixture creates the calendars, periods,
 * resources, services and students first, because a link can only name records that exist. Each
 * test then creates its links, often in an order unlike the expected one, so that the sort order
 * of every list query can be told apart from creation order. The tests also cover unique keys,
 * default values, what queries return for a link that does not exist, and deletions refused while
 * a record is still named.
 */
#include "model/LiensNotation.h"

#include <gtest/gtest.h>

#include "model/ArithmetiqueNotes.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_liens_notation {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;
using G = TypeGenreRessource;

// GoogleTest builds a new fixture for each test, so links made in one test are not there in the
// next.
struct LiensNotation : ::testing::Test, ::essai::TBaseEssai {
  // These hold record numbers, and 0 stands for no record.
  uint32_t cal1 = 0, cal2 = 0, s1 = 0, s2 = 0, s3 = 0, classe = 0, groupe = 0, td = 0, service = 0, autreService = 0,
           zoe = 0, marc = 0;
  void SetUp() override {
    // The order of creation matters: cal1 comes before cal2, and s1, s2, s3 follow each other,
    // which the expected lists below rely on. Two periods belong to cal1 and one to cal2, so
    // calendar queries have something to leave out.
    cal1 = CalendrierNotation("Semestres");
    cal2 = CalendrierNotation("Trimestres");
    s1 = PeriodeNotation("S1", cal1, 45000, 45100);
    s2 = PeriodeNotation("S2", cal1, 45101, 45200);
    s3 = PeriodeNotation("T1", cal2, 45000, 45050);
    classe = Ressource(G::Classe, "L1");
    groupe = Ressource(G::Groupe, "G1");
    td = Ressource(G::TD, "TD1");
    service = ServiceNotation();
    autreService = ServiceNotation();
    zoe = Eleve("Zoé");
    marc = Eleve("Marc");
  }
};

TEST_F(LiensNotation, ClesUniquesDesSixTables) {
  RessourcePeriode(classe, s1);
  // The closure flag differs from the first link, yet the creation is refused: the key is made of
  // the resource and the period alone.
  EXPECT_THROW(RessourcePeriode(classe, s1, true), EExceptionCreationImpossible);
  RessourceService(classe, service);
  EXPECT_THROW(RessourceService(classe, service), EExceptionCreationImpossible);
  const uint32_t ps = PeriodeService(s1, service, true);
  // Here too the key is the pair of period and service, and a different active flag does not make
  // a new link.
  EXPECT_THROW(PeriodeService(s1, service, false), EExceptionCreationImpossible);
  const uint32_t module = ModuleNotation(classe, "UE1", 0);
  TypeRelationPeriodeNotationModuleNotation pm;
  pm.NumeroPeriodeNotation = s1;
  pm.NumeroModuleNotation = module;
  periodesModules->Creer(pm);
  EXPECT_THROW(periodesModules->Creer(pm), EExceptionCreationImpossible);
  TypeRelationEleveRessourcePeriodeNotation erp;
  erp.NumeroEleve = zoe;
  erp.NumeroRessource = classe;
  erp.NumeroPeriodeNotation = s1;
  elevesPeriodes->Creer(erp);
  EXPECT_THROW(elevesPeriodes->Creer(erp), EExceptionCreationImpossible);
  erp.NumeroPeriodeNotation = s2;  // another period is another link
  elevesPeriodes->Creer(erp);
  TypeRelationEleveServiceNotation es;
  es.NumeroEleve = zoe;
  es.NumeroRelationPeriodeNotationService = ps;
  elevesServices->Creer(es);
  EXPECT_THROW(elevesServices->Creer(es), EExceptionCreationImpossible);
  // A period is required for a class link; resource and calendar may be 0.
  EXPECT_THROW(RessourcePeriode(classe, 0), EExceptionReferencementInvalide);
  // Accepted with resource 0, whereas the line before is refused for period 0.
  RessourcePeriode(0, s2);
  // Both ends of a bonus record are required.
  es.NumeroRelationPeriodeNotationService = 0;
  // The record still names a valid student, so the link set to 0 is what causes the refusal.
  EXPECT_THROW(elevesServices->Creer(es), EExceptionReferencementInvalide);
}

TEST_F(LiensNotation, ValeursParDefaut) {
  TypeRelationRessourcePeriodeNotation rp;
  // The defaults are set by the table and not by the caller. The helpers in the tests below call
  // this before filling in their own fields, since doing it afterwards could overwrite them.
  ressourcesPeriodes->InitialiserArticle(rp);
  EXPECT_TRUE(rp.EstClotureAuto);
  EXPECT_FALSE(rp.EstCloture);
  // 0x0100 is the coefficient 1.00, so the stored integer counts in 1/256.
  EXPECT_EQ(rp.Coefficient, 0x0100);
  EXPECT_EQ(rp.Arrondi, TypeArrondi::PasDArrondi);
  EXPECT_EQ(rp.DateDebut, TDateTime(0.0));
  EXPECT_EQ(rp.DateFin, TDateTime(0.0));
  TypeRelationPeriodeNotationServiceNotation ps;
  periodesServices->InitialiserArticle(ps);
  EXPECT_FALSE(ps.PeriodeActive);
  EXPECT_TRUE(ps.MoyenneParSousMatiere);
  EXPECT_FALSE(ps.AvecBonus);
  EXPECT_EQ(ps.CoefficientService, 0x0100);
  EXPECT_EQ(ps.CoefficientNoteBasse, 0x0100);
  EXPECT_EQ(ps.CoefficientNoteHaute, 0x0100);
  EXPECT_EQ(ps.Arrondi, TypeArrondi::PasDArrondi);
  EXPECT_EQ(ps.ArrondiMoyClasseGroupe, TypeArrondi::PasDArrondi);
  TypeRelationEleveRessourcePeriodeNotation erp;
  elevesPeriodes->InitialiserArticle(erp);
  EXPECT_EQ(erp.NumeroDecision, 0u);
  EXPECT_EQ(erp.Correction, 0);
}

TEST_F(LiensNotation, ServicesDansLesPeriodes) {
  // Without a link: coefficient 1.00, inactive, averaged by sub-subject.
  EXPECT_EQ(periodesServices->GetCoefficientService(s1, service), 0x0100);
  // A missing link reads as an inactive period, so callers need not look for the link first.
  EXPECT_FALSE(periodesServices->EstPeriodeActive(s1, service));
  EXPECT_FALSE(periodesServices->EstSansMoyenneParSousMatiere(s1, service));
  const uint32_t b = PeriodeService(s2, service, false, cal1);
  // The link for s2 was created before this one for s1, so b comes before a in creation order but
  // after it in period order.
  const uint32_t a = PeriodeService(s1, service, true, cal1);
  const uint32_t c = PeriodeService(s1, autreService, true, cal1);
  const uint32_t d = PeriodeService(s3, service, true, cal2);
  TypeRelationPeriodeNotationServiceNotation r;
  // The whole record is read first because Modifier takes a whole record: fields that are not read
  // back would lose their stored values.
  periodesServices->LireArticleExistant(a, r);
  // 0x0280 is 640, and 640 / 256 gives a coefficient of 2.50.
  r.CoefficientService = 0x0280;
  r.MoyenneParSousMatiere = false;
  periodesServices->Modifier(a, r);
  EXPECT_EQ(periodesServices->GetCoefficientService(s1, service), 0x0280);
  EXPECT_TRUE(periodesServices->EstPeriodeActive(s1, service));
  EXPECT_TRUE(periodesServices->EstSansMoyenneParSousMatiere(s1, service));
  EXPECT_FALSE(periodesServices->GetPeriodeActive(s2, service));
  EXPECT_EQ(periodesServices->GetRelation(s2, service), b);
  // No link joins these two, and a search without a result returns 0 instead of throwing.
  EXPECT_EQ(periodesServices->GetRelation(s3, autreService), 0u);
  EXPECT_EQ(periodesServices->GetRelationsDePeriode(s1), (V{a, c}));
  EXPECT_EQ(periodesServices->GetServicesDePeriode(s1), (V{service, autreService}));
  // Sorted by period, although the link for s2 was created before the one for s1. The calendar
  // query below returns its links in creation order, b then a.
  EXPECT_EQ(periodesServices->GetPeriodesDuService(service), (V{s1, s2, s3}));
  EXPECT_EQ(periodesServices->GetRelationsDeCalendrier(cal1), (V{b, a, c}));
  // The service has two links in this calendar, through s1 and s2, but is listed once.
  EXPECT_EQ(periodesServices->GetServicesDuCalendrier(cal1), (V{service, autreService}));
  // The link with s2 exists but is inactive, so that period is left out.
  EXPECT_EQ(periodesServices->GetPeriodesActivesDuService(service), (V{s1, s3}));
  EXPECT_EQ(periodesServices->GetNumeroPeriodeNotation(d), s3);
  EXPECT_EQ(periodesServices->GetNumeroServiceNotation(c), autreService);
  // An unknown link number gives 0 and does not throw.
  EXPECT_EQ(periodesServices->GetNumeroPeriodeNotation(99), 0u);
  EXPECT_EQ(periodesServices->GetNumeroServiceNotation(99), 0u);
}

TEST_F(LiensNotation, ClassesDansLesPeriodes) {
  // Created in an order that differs from the calendar order.
  const uint32_t l2 = RessourcePeriode(classe, s3, true);
  const uint32_t l1 = RessourcePeriode(classe, s2, true);
  const uint32_t l0 = RessourcePeriode(classe, s1, false);
  const uint32_t g1 = RessourcePeriode(groupe, s1);
  EXPECT_EQ(ressourcesPeriodes->GetRelation(classe, s2), l1);
  EXPECT_EQ(ressourcesPeriodes->GetRelation(groupe, s2), 0u);
  // Links of cal1 come before the one of cal2, which was created first. Within cal1 they keep
  // creation order, l1 then l0, even though that puts s2 before s1.
  EXPECT_EQ(ressourcesPeriodes->GetRelationsDeRessource(classe), (V{l1, l0, l2}));  // calendar order
  // The periods themselves are sorted by number, so this list does not run parallel to the list of
  // links above.
  EXPECT_EQ(ressourcesPeriodes->GetPeriodesDeRessource(classe), (V{s1, s2, s3}));
  EXPECT_EQ(ressourcesPeriodes->GetRessourcesDePeriode(s1), (V{classe, groupe}));
  EXPECT_EQ(ressourcesPeriodes->GetRelationsDeCalendrier(cal2), (V{l2}));
  EXPECT_EQ(ressourcesPeriodes->GetRelationsDeCalendrier(cal1), (V{l1, l0, g1}));
  EXPECT_EQ(ressourcesPeriodes->GetRelationsDePeriode(s1), (V{l0, g1}));
  // The class has two links in cal1 and still appears once.
  EXPECT_EQ(ressourcesPeriodes->GetRessourcesDuCalendrier(cal1), (V{classe, groupe}));
  EXPECT_EQ(ressourcesPeriodes->GetRessourcesDuCalendrier(cal2), (V{classe}));
  // The highest calendar for a class, 0 for a group and a missing resource.
  EXPECT_EQ(ressourcesPeriodes->GetCalendrierNotationDeClasse(classe), std::max(cal1, cal2));
  // The group does have a link in cal1. The kind of resource decides here, so only a class gets a
  // calendar.
  EXPECT_EQ(ressourcesPeriodes->GetCalendrierNotationDeClasse(groupe), 0u);
  EXPECT_EQ(ressourcesPeriodes->GetCalendrierNotationDeClasse(99), 0u);
  // Closure.
  EXPECT_TRUE(ressourcesPeriodes->EstPeriodeCloturee(s2, classe));
  EXPECT_FALSE(ressourcesPeriodes->EstPeriodeCloturee(s1, classe));
  // The group has no link with s2, and a missing link counts as not closed.
  EXPECT_FALSE(ressourcesPeriodes->EstPeriodeCloturee(s2, groupe));
  EXPECT_TRUE(ressourcesPeriodes->AvecPeriodeNonCloturee(classe));
  // False has two meanings: every period is closed, or there is no period at all. A caller that
  // must tell them apart has to look at the links too.
  EXPECT_FALSE(ressourcesPeriodes->AvecPeriodeNonCloturee(td));  // no periods
  TypeRelationRessourcePeriodeNotation r;
  ressourcesPeriodes->LireArticleExistant(l0, r);
  // s1 was the only open period of the class, so closing it turns the answer to false.
  r.EstCloture = true;
  ressourcesPeriodes->Modifier(l0, r);
  EXPECT_FALSE(ressourcesPeriodes->AvecPeriodeNonCloturee(classe));
}

TEST_F(LiensNotation, RessourcesDesServices) {
  const uint32_t a = RessourceService(td, service);
  const uint32_t b = RessourceService(classe, service);
  const uint32_t c = RessourceService(groupe, service);
  const uint32_t d = RessourceService(classe, autreService);
  EXPECT_EQ(ressourcesServices->GetRelation(classe, autreService), d);
  EXPECT_EQ(ressourcesServices->GetRelation(td, autreService), 0u);
  EXPECT_EQ(ressourcesServices->GetRelationsDeRessource(classe), (V{b, d}));
  EXPECT_EQ(ressourcesServices->GetServicesDeRessource(classe), (V{service, autreService}));
  EXPECT_EQ(ressourcesServices->GetRessourcesDuService(service), (V{td, classe, groupe}));  // relation order
  (void)a;
  (void)c;
  EXPECT_EQ(ressourcesServices->GetRessourcesDuServiceDeGenres(service, {G::Classe}), (V{classe}));
  // Not in link order: td was linked to the service first, but groupe, created before it, comes
  // first here.
  EXPECT_EQ(ressourcesServices->GetRessourcesDuServiceDeGenres(service, {G::Groupe, G::TD}),
            (V{groupe, td}));
  EXPECT_TRUE(ressourcesServices->GetRessourcesDuServiceDeGenres(service, {G::Salle}).empty());
  // The deletion is refused because a service link still names this resource.
  EXPECT_THROW(ressources->SupprimerArticle(td), EExceptionReferencementArticleSurSuppression);
}

TEST_F(LiensNotation, ModulesDansLesPeriodes) {
  const uint32_t m2 = ModuleNotation(classe, "UE2", 1), m1 = ModuleNotation(classe, "UE1", 0);
  // Starts from the table defaults and then fills in the three numbers. The calendar is passed in
  // by the caller next to the period, so the two have to agree.
  auto lier = [&](uint32_t periode, uint32_t module, uint32_t calendrier) {
    TypeRelationPeriodeNotationModuleNotation r;
    periodesModules->InitialiserArticle(r);
    EXPECT_EQ(r.ArrondiEleve, TypeArrondi::PasDArrondi);
    r.NumeroPeriodeNotation = periode;
    r.NumeroModuleNotation = module;
    r.NumeroCalendrierNotation = calendrier;
    return periodesModules->Creer(r);
  };
  // The declarators are evaluated from left to right, so the links are created in the order a, b,
  // c.
  const uint32_t a = lier(s2, m2, cal1), b = lier(s1, m2, cal1), c = lier(s1, m1, cal1);
  EXPECT_EQ(periodesModules->GetRelation(s1, m1), c);
  EXPECT_EQ(periodesModules->GetRelation(s2, m1), 0u);
  EXPECT_EQ(periodesModules->GetModulesDePeriode(s1), (V{m2, m1}));
  // In link order, s2 before s1. This differs from the periods of a service, which come sorted by
  // period.
  EXPECT_EQ(periodesModules->GetPeriodesDuModule(m2), (V{s2, s1}));
  EXPECT_EQ(periodesModules->GetRelationsDeCalendrier(cal1), (V{a, b, c}));
  // The module m2 is linked to two periods of the calendar and is listed once.
  EXPECT_EQ(periodesModules->GetModulesDuCalendrier(cal1), (V{m2, m1}));
}

TEST_F(LiensNotation, ElevesDesPeriodesEtBonus) {
  TypeDecision admisRecord{0, "Admis"};
  const uint32_t admis = decisions->Creer(admisRecord);
  // Every link made here names the same decision, which is what blocks its deletion further down.
  auto lier = [&](uint32_t eleve, uint32_t ressource, uint32_t periode, uint16_t correction) {
    TypeRelationEleveRessourcePeriodeNotation r;
    elevesPeriodes->InitialiserArticle(r);
    r.NumeroEleve = eleve;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.Correction = correction;
    r.NumeroDecision = admis;
    r.ObservationGenerale = "Bon semestre";
    return elevesPeriodes->Creer(r);
  };
  // The links are created out of order on purpose of the checks below: the group first, then s2
  // before s1 for the class.
  const uint32_t a = lier(zoe, groupe, s1, 0x0C80), b = lier(zoe, classe, s2, 0), c = lier(zoe, classe, s1, 0);
  const uint32_t d = lier(marc, classe, s1, 0);
  EXPECT_EQ(elevesPeriodes->GetRelation(zoe, classe, s1), c);
  EXPECT_EQ(elevesPeriodes->GetRelation(marc, classe, s2), 0u);
  // By resource, then period.
  EXPECT_EQ(elevesPeriodes->GetRelationsDeEleve(zoe), (V{c, b, a}));
  EXPECT_EQ(elevesPeriodes->GetRelationsDePeriode(s1), (V{a, c, d}));
  // Creation order, unlike the list of a student, which puts c before b.
  EXPECT_EQ(elevesPeriodes->GetRelationsDeRessource(classe), (V{b, c, d}));
  // A corrected average; a stored 0 and a missing link both give no correction.
  EXPECT_EQ(elevesPeriodes->GetCorrection(a), 0x0C80);
  // A stored 0 cannot be told from a link without correction, so a corrected average of exactly 0
  // cannot be expressed this way.
  EXPECT_EQ(elevesPeriodes->GetCorrection(b), PasEncoreNote);
  EXPECT_EQ(elevesPeriodes->GetCorrection(99), PasEncoreNote);
  // The text starts non-empty so that the second call shows that a missing link clears the output
  // and does not leave the old value in place.
  std::string observation = "x";
  elevesPeriodes->GetObservationGenerale(a, observation);
  EXPECT_EQ(observation, "Bon semestre");
  elevesPeriodes->GetObservationGenerale(99, observation);
  EXPECT_EQ(observation, "");
  EXPECT_EQ(elevesPeriodes->GetNumeroDecision(a), admis);
  EXPECT_EQ(elevesPeriodes->GetNumeroDecision(99), 0u);
  EXPECT_EQ(elevesPeriodes->GetNumeroPeriodeNotation(b), s2);
  EXPECT_EQ(elevesPeriodes->GetNumeroPeriodeNotation(99), 0u);
  EXPECT_THROW(decisions->SupprimerArticle(admis), EExceptionReferencementArticleSurSuppression);
  // Bonus points.
  const uint32_t ps1 = PeriodeService(s1, service, true), ps2 = PeriodeService(s2, service, true);
  auto bonus = [&](uint32_t eleve, uint32_t ps) {
    TypeRelationEleveServiceNotation r;
    r.NumeroEleve = eleve;
    r.NumeroRelationPeriodeNotationService = ps;
    r.Bonus = 0x0100;
    return elevesServices->Creer(r);
  };
  const uint32_t x = bonus(zoe, ps2), y = bonus(zoe, ps1), z = bonus(marc, ps1);
  EXPECT_EQ(elevesServices->GetRelation(zoe, ps1), y);
  EXPECT_EQ(elevesServices->GetRelation(marc, ps2), 0u);
  // Sorted by the period link and not by creation: x was created first, but its link ps2 comes
  // after ps1.
  EXPECT_EQ(elevesServices->GetRelationsDeEleve(zoe), (V{y, x}));
  EXPECT_EQ(elevesServices->GetRelationsDeRelationPeriodeService(ps1),
            (V{y, z}));
}

TEST_F(LiensNotation, Appreciations) {
  const uint32_t ps = PeriodeService(s1, service, true), ps2 = PeriodeService(s2, service, true);
  // The third number is a link between a period and a service, not a service, so the same student
  // can have one text for each period.
  auto appreciation = [&](uint32_t eleve, uint32_t lien, const std::string& texte) {
    TypeAppreciation a;
    appreciations->InitialiserArticle(a);
    EXPECT_EQ(a.Intitule, "");
    a.NumeroEleve = eleve;
    a.NumeroRelationPeriodeNotationServiceNotation = lien;
    a.Intitule = texte;
    return appreciations->Creer(a);
  };
  const uint32_t a2 = appreciation(zoe, ps2, "Des progrès");
  const uint32_t a1 = appreciation(zoe, ps, "Sérieuse");
  const uint32_t a3 = appreciation(marc, ps, "Peut mieux faire");
  // The text differs, but the key is the student and the link.
  EXPECT_THROW(appreciation(zoe, ps, "Encore"), EExceptionCreationImpossible);  // one per student and link
  // Sorted by link: a2 was created first, but it belongs to ps2.
  EXPECT_EQ(appreciations->GetAppreciationsDeEleve(zoe), (V{a1, a2}));
  EXPECT_EQ(appreciations->GetAppreciationsDeRelation(ps), (V{a1, a3}));
  const uint32_t vide = PeriodeService(s3, service, false);
  EXPECT_TRUE(appreciations->GetAppreciationsDeRelation(vide).empty());
  // Neither the student nor the link may go while an appreciation names them.
  EXPECT_THROW(eleves->SupprimerArticle(marc), EExceptionReferencementArticleSurSuppression);
  // Blocked by a2, the appreciation of the other student.
  EXPECT_THROW(periodesServices->SupprimerArticle(ps2), EExceptionReferencementArticleSurSuppression);
  // This was the only record naming marc, so his deletion, refused just above, now succeeds. The
  // appreciation has to go first.
  appreciations->SupprimerArticle(a3);
  eleves->SupprimerArticle(marc);
  EXPECT_FALSE(eleves->ArticleExiste(marc));
  // No appreciation names this link, so it can be deleted at once.
  periodesServices->SupprimerArticle(vide);
}

}  // namespace

}  // namespace essai_model_liens_notation
