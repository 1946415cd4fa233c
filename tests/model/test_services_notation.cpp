/*
 * Tests the grading tables: services of a subject, links between a parent service and its
 * sub-services, kinds of marks per service, and modules that arrange services in a class. Small
 * helpers create one row each and return its number, and the tests use those numbers as keys and
 * expected results. Rows are created from the outside in, since a row can name only what already
 * exists: subject, then service, then link or module place. A getter given an unknown number
 * answers 0, false or an empty text, whereas a bad creation or a deletion of something in use
 * throws.
 */
#include "model/ServicesNotation.h"

#include <gtest/gtest.h>

#include "model/ArithmetiqueNotes.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_services_notation {

using namespace kc;

namespace {

struct ServicesNotation : ::testing::Test, essai::TBaseEssai {
  uint32_t maths = 0, physique = 0;
  void SetUp() override {
    maths = matiere;
    physique = Matiere("Physique");
  }
  uint32_t SousService(uint32_t pere, uint32_t fils) {
    TypeRelationServicesNotation r;
    r.NumeroPere = pere;
    r.NumeroFils = fils;
    return sousServices->Creer(r);
  }
  uint32_t GenreDuService(uint32_t service, uint32_t genre, bool defaut) {
    TypeRelationServiceNotationGenreNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroGenreNotation = genre;
    r.Coefficient = 0x0100;
    r.Defaut = defaut;
    return genresServices->Creer(r);
  }
};

TEST_F(ServicesNotation, DefautsDUnService) {
  TypeServiceNotation s;
  // Set before the call to prove that initialisation resets it; a fresh record might hold false
  // anyway.
  s.Facultatif = true;
  services->InitialiserArticle(s);
  EXPECT_TRUE(s.AvecParamParDefaut);
  EXPECT_FALSE(s.Facultatif);
  EXPECT_TRUE(s.OptionsBulletin.AfficherSousServices);
  EXPECT_TRUE(s.OptionsBulletin.AfficherMoyennesSousServices);
  EXPECT_TRUE(s.OptionsBulletin.AfficherMoyenneMatiere);
  EXPECT_FALSE(s.OptionsBulletin.AppreciationParSousService);
  EXPECT_TRUE(s.OptionsBulletin.AfficherProfService);
  EXPECT_TRUE(s.OptionsBulletin.AfficherProfsSousServices);
  EXPECT_TRUE(s.OptionsBulletin.AfficherMatieresSousServices);
  EXPECT_EQ(s.MoyenneEliminatoireECTS, PasEncoreNote);
  EXPECT_EQ(s.NombrePointsECTS, 0);
  EXPECT_EQ(s.MoyenneSeuilECTS, 0x0A00);  // 10.00
  notation.SetBaremeNotation(10);
  services->InitialiserArticle(s);
  EXPECT_EQ(s.MoyenneSeuilECTS, 0x0500);
  // An odd scale tests the half: 15 / 2 = 7.5, so 0x07 for the whole part and 0x32 = 50
  // hundredths. Dividing as integers first would give 7.00.
  notation.SetBaremeNotation(15);
  services->InitialiserArticle(s);
  EXPECT_EQ(s.MoyenneSeuilECTS, 0x0732);  // 7.50
}

TEST_F(ServicesNotation, ServicesDeMatiere) {
  uint32_t a = ServiceNotation(maths), b = ServiceNotation(physique), c = ServiceNotation(maths);
  EXPECT_EQ(services->GetServicesDeMatiere(maths), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(services->GetServicesDeMatiere(physique), (std::vector<uint32_t>{b}));
  EXPECT_EQ(services->GetNumeroMatiere(b), physique);
  EXPECT_EQ(services->GetNumeroMatiere(99), 0u);
  EXPECT_EQ(services->GetNombrePointsECTS(99), 0);
  EXPECT_EQ(services->GetMoyenneSeuilECTS(a), 0x0A00);
  EXPECT_EQ(services->GetMoyenneSeuilECTS(99), 0);
  // The subject is required.
  EXPECT_THROW(ServiceNotation(0), EExceptionReferencementInvalide);
  EXPECT_THROW(matieres->SupprimerArticle(physique), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ServicesNotation, SousServices) {
  uint32_t pere = ServiceNotation(maths), autrePere = ServiceNotation(maths);
  uint32_t f3 = ServiceNotation(maths), f1 = ServiceNotation(physique), f2 = ServiceNotation(physique);
  uint32_t r3 = SousService(pere, f3), r1 = SousService(pere, f1);
  uint32_t r2 = SousService(autrePere, f2);
  // One parent per sub-service.
  EXPECT_THROW(SousService(autrePere, f1), EExceptionCreationImpossible);
  EXPECT_EQ(sousServices->GetRelationDuSousService(f1), r1);
  EXPECT_EQ(sousServices->GetRelationDuSousService(pere), 0u);
  EXPECT_EQ(sousServices->GetRelationsDuServicePere(pere), (std::vector<uint32_t>{r3, r1}));
  EXPECT_EQ(sousServices->GetSousServices(pere), (std::vector<uint32_t>{f3, f1}));
  EXPECT_TRUE(sousServices->GetSousServices(f1).empty());
  EXPECT_EQ(sousServices->GetRelation(pere, f3), r3);
  // Another parent's sub-service: none, though this parent has others.
  EXPECT_EQ(sousServices->GetRelation(pere, f2), 0u);
  EXPECT_EQ(sousServices->GetRelation(autrePere, f2), r2);
  EXPECT_EQ(sousServices->GetServicePere(f2), autrePere);
  // Deleting the link detaches f2 but keeps the service. It also makes f2 free again, so the
  // refusal of SousService(0, f2) below cannot be put down to the one-parent rule.
  sousServices->SupprimerArticle(r2);
  EXPECT_EQ(sousServices->GetServicePere(f2), 0u);
  // Both ends are required.
  EXPECT_THROW(SousService(0, f2), EExceptionReferencementInvalide);
  EXPECT_THROW(SousService(pere, 0), EExceptionReferencementInvalide);
}

TEST_F(ServicesNotation, GenresEtGenreParDefaut) {
  EXPECT_THROW(Genre("écrit"), EExceptionCreationImpossible);  // the index ignores case
  // ecrit comes from the base and is the first kind, so g[2], g[4] and g[6] are the third, fifth
  // and seventh. The tests rely on their numbers growing in that order.
  std::vector<uint32_t> g = {ecrit};
  for (const char* nom : {"Oral", "TP", "Projet", "Partiel", "Contrôle", "Exposé"}) g.push_back(Genre(nom));
  const uint32_t g3 = g[2], g7 = g[6], g5 = g[4];
  uint32_t s = ServiceNotation(maths);
  // Each call builds a new service with its own kinds, so the cases do not affect each other.
  // Kinds are attached in the order given, which lets a case put g7 before g3.
  auto service = [&](std::initializer_list<std::pair<uint32_t, bool>> kinds) {
    uint32_t n = ServiceNotation(maths);
    for (auto [genre, defaut] : kinds) GenreDuService(n, genre, defaut);
    return n;
  };
  // Kinds 3 and 7: 3 the default, none, 7 the default; no kind.
  EXPECT_EQ(genresServices->GetGenreParDefaut(service({{g7, false}, {g3, true}})), g3);
  // With no flag set, the lowest kind number is taken. With one flag the flagged kind wins, even
  // if it is higher, as g7 in the next line.
  EXPECT_EQ(genresServices->GetGenreParDefaut(service({{g3, false}, {g7, false}})), g3);
  EXPECT_EQ(genresServices->GetGenreParDefaut(service({{g3, false}, {g7, true}})), g7);
  EXPECT_EQ(genresServices->GetGenreParDefaut(s), 0u);
  // Several flagged: the highest kind number wins.
  EXPECT_EQ(genresServices->GetGenreParDefaut(service({{g3, true}, {g5, true}, {g7, false}})), g5);

  // The link to g7 is made first on purpose: the lists below come back as g3, g7, so they follow
  // the kind number and not the creation.
  uint32_t r7 = GenreDuService(s, g7, false), r3 = GenreDuService(s, g3, true);
  // The pair of service and kind is unique; the different default flag does not make it another
  // row.
  EXPECT_THROW(GenreDuService(s, g3, false), EExceptionCreationImpossible);
  EXPECT_EQ(genresServices->GetRelation(s, g3), r3);
  EXPECT_EQ(genresServices->GetRelation(s, g5), 0u);
  EXPECT_EQ(genresServices->GetRelationsDuService(s), (std::vector<uint32_t>{r3, r7}));
  EXPECT_EQ(genresServices->GetGenresDuService(s), (std::vector<uint32_t>{g3, g7}));
  EXPECT_TRUE(genresServices->EstDefaut(r3));
  EXPECT_FALSE(genresServices->EstDefaut(r7));
  EXPECT_FALSE(genresServices->EstDefaut(999));
  EXPECT_TRUE(genresServices->EstGenreParDefaut(s, g3));
  EXPECT_FALSE(genresServices->EstGenreParDefaut(s, g5));
  EXPECT_THROW(genresNotation->SupprimerArticle(g3), EExceptionReferencementArticleSurSuppression);
}

struct ModulesNotation : ::testing::Test, essai::TBaseEssai {
  uint32_t licence1 = 0, licence2 = 0;
  void SetUp() override {
    licence1 = Ressource(TypeGenreRessource::Classe, "L1");
    licence2 = Ressource(TypeGenreRessource::Classe, "L2");
  }
};

TEST_F(ModulesNotation, DefautsEtUnicite) {
  TypeModuleNotation m;
  m.Libelle = "x";
  m.Ordre = 3;
  modulesNotation->InitialiserArticle(m);
  EXPECT_EQ(m.Libelle, "");
  EXPECT_EQ(m.NumeroRessource, 0u);
  EXPECT_EQ(m.Coefficient, 0x0100);
  EXPECT_EQ(m.Ordre, 0u);
  EXPECT_EQ(m.NombrePointsECTS, 0);
  EXPECT_EQ(m.MoyenneSeuilECTS, 0x0A00);
  notation.SetBaremeNotation(10);
  modulesNotation->InitialiserArticle(m);
  EXPECT_EQ(m.MoyenneSeuilECTS, 0x0500);

  uint32_t sciences = ModuleNotation(licence1, "Sciences", 1), lettres = ModuleNotation(licence1, "Lettres", 2);
  // The same name or the same rank in one resource is refused; in another it is allowed.
  EXPECT_THROW(ModuleNotation(licence1, "Sciences", 3), EExceptionCreationImpossible);
  // Each refused row breaks one rule only: Sciences came with the free rank 3, and Langues is a
  // new name on rank 2, already held by Lettres.
  EXPECT_THROW(ModuleNotation(licence1, "Langues", 2), EExceptionCreationImpossible);
  uint32_t sciences2 = ModuleNotation(licence2, "Sciences", 1);
  // Lettres has rank 2 and was created second, yet comes first: neither rank nor creation decides
  // the order.
  EXPECT_EQ(modulesNotation->GetModulesDeRessource(licence1), (std::vector<uint32_t>{lettres, sciences}));  // by name
  EXPECT_EQ(modulesNotation->GetModulesDeRessource(licence2), (std::vector<uint32_t>{sciences2}));
  EXPECT_EQ(modulesNotation->GetModuleParLibelle(licence2, "Sciences"), sciences2);
  EXPECT_EQ(modulesNotation->GetModuleParLibelle(licence2, "Lettres"), 0u);
  // The text passed in is not empty, so the checks show that GetLibelle overwrites it, and clears
  // it for an unknown module.
  std::string libelle = "avant";
  modulesNotation->GetLibelle(lettres, libelle);
  EXPECT_EQ(libelle, "Lettres");
  modulesNotation->GetLibelle(99, libelle);
  EXPECT_EQ(libelle, "");
  EXPECT_EQ(modulesNotation->GetNumeroRessource(sciences2), licence2);
  EXPECT_EQ(modulesNotation->GetNumeroRessource(99), 0u);
  EXPECT_EQ(modulesNotation->GetNombrePointsECTS(99), 0);
  // The resource is required.
  EXPECT_THROW(ModuleNotation(0, "Orphelin", 1), EExceptionReferencementInvalide);
  EXPECT_THROW(ressources->SupprimerArticle(licence2), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ModulesNotation, ServicesDesModules) {
  const uint32_t maths = matiere;
  const uint32_t algebre = ServiceNotation(maths), analyse = ServiceNotation(maths);
  const uint32_t geometrie = ServiceNotation(maths), stats = ServiceNotation(maths);
  const uint32_t sciences = ModuleNotation(licence1, "Sciences", 1), outils = ModuleNotation(licence1, "Outils", 2);
  // Top level: algebra (2), analysis (1); under analysis: geometry (1).
  const uint32_t rAlgebre = DansModule(algebre, sciences, 0, 2), rAnalyse = DansModule(analyse, sciences, 0, 1);
  // A place is the triple of module, parent and rank. Rank 1 is used here again without conflict,
  // because the parent is analyse and not 0.
  const uint32_t rGeometrie = DansModule(geometrie, sciences, analyse, 1);
  const uint32_t rStats = DansModule(stats, outils, 0, 1), rAlgebreOutils = DansModule(algebre, outils, 0, 2);
  // A place is taken once, a service is once in a module.
  EXPECT_THROW(DansModule(stats, sciences, 0, 2), EExceptionCreationImpossible);
  // Rank 5 is free, so only the presence of algebre in the module can cause this refusal; the line
  // before used a new service on a rank already taken.
  EXPECT_THROW(DansModule(algebre, sciences, 0, 5), EExceptionCreationImpossible);
  EXPECT_EQ(servicesModules->GetRelationParOrdre(sciences, 0, 2), rAlgebre);
  EXPECT_EQ(servicesModules->GetRelationParOrdre(sciences, analyse, 1), rGeometrie);
  EXPECT_EQ(servicesModules->GetRelationParOrdre(sciences, analyse, 2), 0u);
  EXPECT_EQ(servicesModules->GetRelation(algebre, outils), rAlgebreOutils);
  EXPECT_EQ(servicesModules->GetRelation(stats, sciences), 0u);
  EXPECT_EQ(servicesModules->GetRelationsDuService(algebre), (std::vector<uint32_t>{rAlgebre, rAlgebreOutils}));
  EXPECT_EQ(servicesModules->GetModulesDuService(algebre), (std::vector<uint32_t>{sciences, outils}));
  // By parent (0 first), then by rank.
  EXPECT_EQ(servicesModules->GetServicesDuModule(sciences), (std::vector<uint32_t>{analyse, algebre, geometrie}));
  // geometrie is left out: asking for parent 0 gives the top level only, in rank order, so analyse
  // (1) precedes algebre (2) though it was attached later.
  EXPECT_EQ(servicesModules->GetRelationsDuModuleEtDuPere(sciences, 0), (std::vector<uint32_t>{rAnalyse, rAlgebre}));
  EXPECT_EQ(servicesModules->GetServicesDuModuleEtDuPere(sciences, analyse), (std::vector<uint32_t>{geometrie}));
  EXPECT_EQ(servicesModules->GetServicesDuModuleEtDuPere(outils, 0), (std::vector<uint32_t>{stats, algebre}));
  EXPECT_EQ(servicesModules->GetOrdre(sciences, algebre), 2u);
  EXPECT_EQ(servicesModules->GetOrdre(outils, stats), 1u);
  // 0 stands for a service that is not in the module, which works as an answer because the ranks
  // in use here start at 1.
  EXPECT_EQ(servicesModules->GetOrdre(outils, geometrie), 0u);
  (void)rStats;
  // The parent may be none but not a missing service; the module and the service are required.
  EXPECT_THROW(DansModule(geometrie, outils, 99, 1), EExceptionReferencementInvalide);
  // Rank 7 is not taken anywhere, so these two refusals can come only from the missing module and
  // the missing service.
  EXPECT_THROW(DansModule(geometrie, 0, 0, 7), EExceptionReferencementInvalide);
  EXPECT_THROW(DansModule(0, outils, 0, 7), EExceptionReferencementInvalide);
  EXPECT_THROW(modulesNotation->SupprimerArticle(outils), EExceptionReferencementArticleSurSuppression);
}

}  // namespace

}  // namespace essai_model_services_notation
