/*
 * Checks the 52-week value array behind teachers' quotas, its binary form, and the queries that
 * give a teacher's weekly quota, hourly cost, taught groups, status and permissions. The first two
 * tests work on values in memory. The others use the Professeurs fixture, which gtest builds anew
 * for each test, with tables and creation helpers from TBaseEssai. They create records, then
 * compare what the queries answer. Within a test the order of steps counts: some queries are
 * repeated after a record is added, to show what it changes.
 */
#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_professeurs {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;

namespace {

using Hebdo = TypeFixedArrayOfValeurHebdomadaire;

std::vector<int32_t> Valeurs(const Hebdo& h) { return {h.FValeurs.begin(), h.FValeurs.end()}; }
// 52 values: v in the weeks of d, else 0.
std::vector<int32_t> Attendu(int32_t v, TypeDomaine d) {
  std::vector<int32_t> r(52, 0);
  for (int s = 1; s <= 52; ++s)
    if (d.Contient(s)) r[static_cast<size_t>(s - 1)] = v;
  return r;
}

TEST(ValeursHebdomadaires, Operations) {
  Hebdo h;
  EXPECT_EQ(h.Cumuler(DomainePlein), 0);
  EXPECT_TRUE(h.DomaineValeursPositives(DomainePlein).EstVide());
  h.SetValeur(1, 7);
  h.SetValeur(52, -3);
  EXPECT_EQ(h.GetValeur(1), 7);
  EXPECT_EQ(h.FValeurs[51], -3);
  // Both neighbours of 1..52 and a negative week are refused on reading and writing alike, and the
  // sum of 4 below shows the values untouched.
  for (int s : {0, 53, -1}) {
    EXPECT_THROW(h.GetValeur(s), ERangeError);
    EXPECT_THROW(h.SetValeur(s, 1), ERangeError);
  }
  EXPECT_EQ(h.Cumuler(DomaineVide), 0);  // an empty filter
  EXPECT_EQ(h.Cumuler(DomainePlein), 4);
  EXPECT_EQ(h.DomaineValeursPositives(DomainePlein), Domaine({1}));  // -3 is not above 0
  h.Remplir(5, Domaine({2, 3, 0, 53}));  // weeks outside 1..52 are not read
  // The earlier 7 in week 1 and -3 in week 52 are gone: Remplir puts 5 in the weeks of the domain
  // and 0 in the rest, so it replaces the content instead of merging.
  EXPECT_EQ(Valeurs(h), Attendu(5, Domaine({2, 3})));
  Hebdo autre;
  autre.Remplir(10, Semaines(1, 52));
  // Week 3 goes from 5 to 15 and week 4 from 0 to 10; week 2 keeps its 5 although autre holds 10
  // there.
  h.Ajouter(autre, Semaines(3, 4));
  EXPECT_EQ(h.GetValeur(2), 5);
  EXPECT_EQ(h.GetValeur(3), 15);
  EXPECT_EQ(h.GetValeur(4), 10);
  EXPECT_EQ(h.Cumuler(Semaines(1, 3)), 20);
  // Week 2 holds a positive 5 too, but the filter starts at 3 and the answer stays inside the
  // filter.
  EXPECT_EQ(h.DomaineValeursPositives(Semaines(3, 52)), Semaines(3, 4));
  Hebdo copie;
  copie.Copier(h);
  EXPECT_EQ(copie, h);
  h.Vider();
  EXPECT_EQ(Valeurs(h), Attendu(0, DomaineVide));
}

// The field of a quota record: 52 Integers, week 1 first (208 bytes).
TEST(ValeursHebdomadaires, FormeStockee) {
  TInfosChamps champs(InfoType<TypeQuotitesProfesseur>());
  const TInfoChamp* quotites = champs.GetInfoChamp("Quotites");
  ASSERT_NE(quotites, nullptr);
  ASSERT_NE(quotites->Serialiseur(), nullptr);
  EXPECT_EQ(champs.GetInfoChamp("Quotites.FValeurs"), nullptr);  // one field, not 52
  TypeQuotitesProfesseur q;
  for (int s = 1; s <= 52; ++s) q.Quotites.SetValeur(s, s * 1000 + 1);
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
    // The first argument picks the direction: 0 writes the field to the stream, 1 in the later
    // call reads it back.
    quotites->Serialiseur()(0, quotites->Adresse(&q), f.get());
  }
  ASSERT_EQ(flux.GetSize(), 208);
  std::vector<uint8_t> octets(208);
  flux.SetPosition(0);
  flux.Read(octets.data(), 208);
  // Low byte first: 1001 is 0x3E9, hence E9 03 00 00, and 2001 is 0x7D1, hence D1 07 00 00.
  EXPECT_EQ((std::vector<uint8_t>(octets.begin(), octets.begin() + 8)),
            (std::vector<uint8_t>{0xE9, 0x03, 0x00, 0x00, 0xD1, 0x07, 0x00, 0x00}));  // 1001, 2001
  flux.SetPosition(0);
  TypeQuotitesProfesseur lu;
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
  quotites->Serialiseur()(1, quotites->Adresse(&lu), f.get());
  EXPECT_EQ(lu.Quotites, q.Quotites);
  std::string texte;
  quotites->StrContenuChamp(&lu, texte);
  // The text is a bracketed list with commas; 12 characters stop after the first digit of 3001,
  // the value of week 3.
  EXPECT_EQ(texte.substr(0, 12), "[1001,2001,3");
}

struct Professeurs : ::testing::Test, essai::TBaseEssai {
  uint32_t Statut(const std::string& nom, int32_t quotite, TypeDomaine semaines, bool defaut) {
    TypeStatutProfesseur s;
    // Comes before the assignments, so that the four values given to the helper are the ones that
    // reach Creer.
    statuts->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.DomaineApplication = semaines;
    s.Defaut = defaut;
    return statuts->Creer(s);
  }
  uint32_t Professeur(const std::string& nom, int32_t service, uint32_t statut) {
    const uint32_t p = Ressource(G::Professeur, nom);
    ModifierRessource(p, [&](TypeRessource& r) {
      r.QuotiteService = service;
      r.NumeroStatut = statut;
    });
    return p;
  }
  std::vector<int32_t> Quotites(uint32_t prof) {
    TypeQuotitesProfesseur q;
    // A number that belongs to no teacher here: InitialiserQuotites must replace it with prof,
    // even when prof is 0 or unknown.
    q.NumeroProfesseur = 12345;
    quotites->InitialiserQuotites(prof, q);
    EXPECT_EQ(q.NumeroProfesseur, prof);
    return Valeurs(q.Quotites);
  }
};

// In this mode the service is shared over 52 weeks by integer division: 1040 / 52 = 20, 1000 / 52
// = 19, -104 / 52 = -2. A missing teacher gives zeros, not an exception.
TEST_F(Professeurs, QuotitesSansModeApprentissage) {
  const uint32_t p1040 = Professeur("A", 1040, 0);
  const uint32_t p1000 = Professeur("B", 1000, 0);
  const uint32_t negatif = Professeur("C", -104, 0);
  EXPECT_EQ(Quotites(p1040), Attendu(20, DomainePlein));
  EXPECT_EQ(Quotites(p1000), Attendu(19, DomainePlein));  // the remainder 12 is lost
  EXPECT_EQ(Quotites(negatif), Attendu(-2, DomainePlein));
  EXPECT_EQ(Quotites(0), Attendu(0, DomainePlein));
  EXPECT_EQ(Quotites(9999), Attendu(0, DomainePlein));
  // One record per teacher.
  TypeQuotitesProfesseur q;
  quotites->InitialiserQuotites(p1040, q);
  const uint32_t n = quotites->Creer(q);
  EXPECT_EQ(quotites->GetQuotitesProfesseur(p1040), n);
  // Computing the quotas of p1000 above filled a record in memory without storing it, so the table
  // still has none for him.
  EXPECT_EQ(quotites->GetQuotitesProfesseur(p1000), 0u);
  EXPECT_THROW(quotites->Creer(q), EExceptionCreationImpossible);
  TypeQuotitesProfesseur sansProf;
  EXPECT_THROW(quotites->Creer(sansProf), EExceptionReferencementInvalide);
}

// Here the quota is divided by the number of weeks of a status, not by 52. The same teacher is
// asked before and after a default status exists.
TEST_F(Professeurs, QuotitesEnModeApprentissage) {
  configuration.SetCFAActive(true);
  // No default status and no status of one's own: every week 0.
  const uint32_t sansStatut = Professeur("A", 1000, 0);
  EXPECT_EQ(Quotites(sansStatut), Attendu(0, DomainePlein));
  Statut("Défaut", 610, Semaines(1, 30), true);  // 20 a week, 10 lost
  const uint32_t propre = Statut("Propre", 300, Semaines(1, 40), false);
  const uint32_t vide = Statut("Vide", 300, DomaineVide, false);
  // 20 is 610 / 30, from the default status; his own service of 1000 over 30 weeks would give 33.
  // Without a status of his own, a teacher takes both weeks and quota from the default.
  EXPECT_EQ(Quotites(sansStatut), Attendu(20, Semaines(1, 30)));  // the default status
  EXPECT_EQ(Quotites(0), Attendu(20, Semaines(1, 30)));
  // The teacher's own status gives the weeks, his service the quota.
  const uint32_t p = Professeur("B", 1000, propre);
  // 1000 / 40 = 25; the 300 of the status would give 7.
  EXPECT_EQ(Quotites(p), Attendu(25, Semaines(1, 40)));
  // A status without week: no division, every week 0.
  const uint32_t q = Professeur("C", 1000, vide);
  EXPECT_EQ(Quotites(q), Attendu(0, DomainePlein));
}

TEST_F(Professeurs, CoutsHorairesEtPromotions) {
  const uint32_t c10 = Cout(10);
  const uint32_t c20 = Cout(20);
  const uint32_t c30 = Cout(30);
  const uint32_t prof = Professeur("A", 0, 0);
  ModifierRessource(prof, [&](TypeRessource& r) { r.CoutHoraire = c10; });
  const uint32_t promo1 = Ressource(G::Classe, "L1");
  const uint32_t promo2 = Ressource(G::Classe, "L2");
  auto relation = [&](uint32_t p, uint32_t promo, uint32_t cout) {
    TypeRelationCoutProfesseur r{0, p, promo, cout};
    return coutsProfesseurs->Creer(r);
  };
  EXPECT_EQ(requetesProfesseurs->GetCoutHoraire(prof, promo2), c10);  // no relation: his own
  const uint32_t r2 = relation(prof, promo2, c20);
  const uint32_t r0 = relation(prof, 0, c30);  // for no promotion
  // The pair of teacher and promotion must be unique, so a different cost does not make a second
  // relation acceptable.
  EXPECT_THROW(relation(prof, promo2, c30), EExceptionCreationImpossible);
  EXPECT_THROW(relation(prof, promo1, 0), EExceptionReferencementInvalide);
  EXPECT_EQ(requetesProfesseurs->GetCoutHoraire(prof, promo2), c20);
  EXPECT_EQ(requetesProfesseurs->GetCoutHoraire(prof, promo1), c10);
  // Promotion 0 is looked up like the others: its relation wins over the teacher's own c10.
  EXPECT_EQ(requetesProfesseurs->GetCoutHoraire(prof, 0), c30);
  EXPECT_EQ(requetesProfesseurs->GetCoutHoraire(9999, promo2), 0u);
  EXPECT_EQ(coutsProfesseurs->GetRelationCout(prof, promo2), r2);
  EXPECT_EQ(coutsProfesseurs->GetRelationCout(prof, promo1), 0u);
  // r2 was created first, yet r0 leads: the list follows the promotion, 0 before promo2, not the
  // order of creation.
  EXPECT_EQ(coutsProfesseurs->GetRelationsDeProfesseur(prof), (std::vector<uint32_t>{r0, r2}));
  EXPECT_EQ(coutsProfesseurs->GetRelationsDePromotion(promo2), (std::vector<uint32_t>{r2}));
  EXPECT_EQ(coutsProfesseurs->GetPromotionsDeProfesseur(prof), (std::vector<uint32_t>{0, promo2}));
  // A cost that a relation names cannot be deleted.
  EXPECT_FALSE(couts->PeutSupprimerArticle(c20));
}

// The groups come from the teacher's courses and, when the last argument is true, from his
// diplomas too. Each source is filled in turn to tell them apart.
TEST_F(Professeurs, DiplomesEtRessourcesEnseignees) {
  const uint32_t prof = Professeur("A", 0, 0);
  const uint32_t autre = Professeur("B", 0, 0);
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t td = Ressource(G::TD, "TD1");
  const uint32_t option = Ressource(G::Option, "Opt");
  const uint32_t td2 = Ressource(G::TD, "TD2");
  const uint32_t salle = Ressource(G::Salle, "S1");
  auto diplome = [&](uint32_t p, uint32_t d) {
    TypeRelationProfesseurDiplome r{0, p, d};
    return diplomes->Creer(r);
  };
  EXPECT_TRUE(requetesProfesseurs->GetRessourcesEnseignees(prof, false).empty());
  EXPECT_TRUE(requetesProfesseurs->GetRessourcesEnseignees(prof, true).empty());
  // Linked as td2, classe, td but listed below as classe, td, td2: the result does not follow the
  // linking order.
  diplome(prof, td2);
  diplome(prof, classe);
  diplome(prof, td);
  EXPECT_THROW(diplome(prof, td), EExceptionCreationImpossible);
  EXPECT_EQ(diplomes->GetDiplomesDeProfesseur(prof), (std::vector<uint32_t>{classe, td, td2}));
  EXPECT_EQ(diplomes->GetDiplomesDeProfesseurDeGenre(prof, G::TD), (std::vector<uint32_t>{td, td2}));
  EXPECT_TRUE(diplomes->GetDiplomesDeProfesseurDeGenre(prof, G::Option).empty());
  EXPECT_TRUE(requetesProfesseurs->GetRessourcesEnseignees(prof, false).empty());
  EXPECT_EQ(requetesProfesseurs->GetRessourcesEnseignees(prof, true), (std::vector<uint32_t>{classe, td, td2}));
  // The groups of his courses, whatever the weeks; not those of others'.
  const uint32_t c1 = CoursPlace(0, 2, Semaines(1, 10));
  Lier(c1, prof, Semaines(1, 10));
  Lier(c1, option, Semaines(1, 10));
  Lier(c1, salle, Semaines(1, 10));
  const uint32_t c2 = CoursPlace(4, 2, Semaines(1, 10));
  Lier(c2, autre, Semaines(1, 10));
  Lier(c2, td, Semaines(1, 10));
  // The room of the same course is left out of this general list; it is answered when its genre is
  // asked for.
  EXPECT_EQ(requetesProfesseurs->GetRessourcesEnseignees(prof, false), (std::vector<uint32_t>{option}));
  EXPECT_EQ(requetesProfesseurs->GetRessourcesEnseigneesDeGenre(prof, G::Salle, false),
            (std::vector<uint32_t>{salle}));
  // autre has no diploma, so td comes from his course: with true the courses still count.
  EXPECT_EQ(requetesProfesseurs->GetRessourcesEnseignees(autre, true), (std::vector<uint32_t>{td}));
  EXPECT_EQ(requetesProfesseurs->GetRessourcesEnseigneesDeGenre(prof, G::TD, true), (std::vector<uint32_t>{td, td2}));
}

TEST_F(Professeurs, StatutEtAutorisations) {
  const uint32_t statut = Statut("Certifié", 384, Semaines(1, 41), false);
  TypeStatutProfesseur s = *statuts->Donnees(statut);
  s.T1 = 100;
  s.T3 = 34;
  statuts->Modifier(statut, s);  // T2 = 384 - 100 - 34 = 250
  const uint32_t prof = Professeur("A", 0, statut);
  EXPECT_EQ(requetesProfesseurs->GetStatutProfesseur(prof), statut);
  // 2.5 is 250 / 100, so the ratio rests on the T2 worked out during the modification.
  EXPECT_DOUBLE_EQ(requetesProfesseurs->GetRatioStatut(prof), 2.5);
  EXPECT_EQ(requetesProfesseurs->GetStatutProfesseur(9999), 0u);
  EXPECT_EQ(requetesProfesseurs->GetRatioStatut(9999), 0.0);

  TypeAutorisationProfesseur a;
  autorisations->InitialiserArticle(a);
  a.Libelle = "Web seulement";
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.AutoriserDemandeSalle = true;
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Autre.ListeEleves = true;
  // The two connection modes get opposite values for this right, so a query that reads the wrong
  // mode is caught.
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.AutoriserCreationCours = false;
  a.Autorisations[TypeModeConnectionProfesseur::MCP_KC].Cours.AutoriserCreationCours = true;
  const uint32_t autorisation = autorisations->Creer(a);
  ModifierRessource(prof, [&](TypeRessource& r) { r.NumeroAutorisation = autorisation; });
  const uint32_t sans = Professeur("B", 0, 0);
  ModifierRessource(sans, [&](TypeRessource& r) { r.NumeroAutorisation = 0; });
  EXPECT_EQ(requetesProfesseurs->GetAutorisationProfesseur(prof), autorisation);
  TypeRubriqueAutorisationProfesseur rubrique;
  rubrique.Cours.AutoriserCreationCours = true;  // overwritten
  requetesProfesseurs->GetAutorisationsNetProfesseur(prof, rubrique);
  EXPECT_EQ(rubrique, a.Autorisations[TypeModeConnectionProfesseur::MCP_Net]);
  EXPECT_FALSE(rubrique.Cours.AutoriserCreationCours);
  EXPECT_TRUE(rubrique.Autre.ListeEleves);
  for (uint32_t p : {sans, 9999u}) {
    // Set again on each turn, so that a blank rubric can come from the call alone, which must
    // clear what it is given.
    rubrique.Cours.AutoriserCreationCours = true;
    requetesProfesseurs->GetAutorisationsNetProfesseur(p, rubrique);
    EXPECT_EQ(rubrique, TypeRubriqueAutorisationProfesseur{}) << p;
  }
}

}  // namespace

}  // namespace essai_model_professeurs
