/*
 * Checks the tables that tie curricula, modules, subjects, courses and resources together. The
 * fixture creates two curricula, two modules and a subject, and its helpers add one link each and
 * return the link's number. The tests build links on those numbers, then check three things:
 * duplicates and missing targets are refused, searches answer in a definite order, and a record
 * that another one uses cannot be deleted. Links are often created out of order on purpose, so
 * that sorting by key and sorting by creation give different lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_cursus {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GA = TypeGenreApport;

// The helpers return what Creer returns and let its exceptions through, so a test can wrap a
// helper call directly in EXPECT_THROW.
struct Cursus : ::testing::Test, essai::TBaseEssai {
  uint32_t licence = 0, master = 0, tronc = 0, option = 0, histoire = 0;
  // Creation order matters: licence comes before master and tronc before option, so their numbers
  // rise in that order. The expected lists sorted by curriculum or module rely on it.
  void SetUp() override {
    licence = UnCursus("Licence", "L");
    master = UnCursus("Master", "M");
    tronc = UnModule("Tronc commun", "TC");
    option = UnModule("Option", "OP");
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = "Histoire";
    histoire = matieres->Creer(m);
  }
  uint32_t UnCursus(const std::string& libelle, const std::string& code) {
    TypeCursus c;
    cursus->InitialiserArticle(c);
    c.Libelle = libelle;
    c.Code = code;
    return cursus->Creer(c);
  }
  uint32_t UnModule(const std::string& libelle, const std::string& code) {
    TypeModule m;
    modules->InitialiserArticle(m);
    m.Libelle = libelle;
    m.Code = code;
    return modules->Creer(m);
  }
  // Genre decides whether element is a curriculum or a module number. A label makes the link
  // optional (NA_AuChoix); without one it is compulsory.
  uint32_t Lien(GA genre, uint32_t element, uint32_t matiere, uint32_t libelle = 0) {
    TypeMatiereCursus l;
    l.GenreApport = genre;
    l.NumeroElement = element;
    l.NumeroMatiere = matiere;
    l.NumeroLibelle = libelle;
    l.Nature = libelle ? TypeNatureApport::NA_AuChoix : TypeNatureApport::NA_Obligatoire;
    return matieresCursus->Creer(l);
  }
  // The leading 0 is the record's own number, not yet assigned. A module of 0 attaches the course
  // to the curriculum itself.
  uint32_t CoursCursus(uint32_t c, uint32_t cu, uint32_t mo) {
    TypeRelationCoursCursus r{0, c, cu, mo};
    return coursCursus->Creer(r);
  }
  // A period of 0 means the link holds for the whole year.
  uint32_t RessourceCursus(uint32_t r, uint32_t cu, uint32_t p) {
    TypeRessourceCursus l{0, r, cu, p};
    return ressourcesCursus->Creer(l);
  }
  uint32_t Periode(const std::string& nom, uint32_t ordre) {
    TypePeriode p;
    p.Libelle = nom;
    p.Ordre = ordre;
    return periodes->Creer(p);
  }
};

TEST_F(Cursus, CurriculaAndModules) {
  TypeCursus c;
  cursus->InitialiserArticle(c);
  EXPECT_EQ(c.Proprietaire, copie);
  TypeModule m;
  modules->InitialiserArticle(m);
  EXPECT_EQ(m.Proprietaire, copie);
  // Libelle and Code together are unique.
  EXPECT_THROW(UnCursus("LICENCE", "l"), EExceptionCreationImpossible);
  EXPECT_NE(UnCursus("Licence", "L2"), 0u);
  EXPECT_NE(UnCursus("Licence pro", "L"), 0u);
  EXPECT_THROW(UnModule("option", "op"), EExceptionCreationImpossible);
  // Licence, Master and the two accepted variants make 4; the refused duplicate has left nothing
  // behind.
  EXPECT_EQ(cursus->GetCursusDuProprietaire(copie).size(), 4u);
  EXPECT_EQ(modules->GetModulesDuProprietaire(copie), (VN{tronc, option}));
  EXPECT_EQ(modules->GetModulesDuProprietaire(0), VN{});
}

TEST_F(Cursus, SubjectLinks) {
  TypeLibelleMatiereCursus l{0, "Langue vivante"};
  const uint32_t lv = libelles->Creer(l);
  const uint32_t lv2 = libelles->Creer(l);  // not unique
  TypeLibelleMatiereCursus autre{0, "Sport"};
  libelles->Creer(autre);
  EXPECT_EQ(libelles->ChercherLibelles("LANGUE VIVANTE"), (VN{lv, lv2}));  // as the index compares
  // The whole label has to match: a leading part of it finds nothing.
  EXPECT_EQ(libelles->ChercherLibelles("Langue"), VN{});

  const uint32_t a = Lien(GA::ApportCursus, licence, histoire);
  const uint32_t b = Lien(GA::ApportCursus, licence, matiere, lv);
  // The same subject in a module of the curriculum, and in another element.
  const uint32_t c = Lien(GA::ApportModule, tronc, histoire);
  const uint32_t d = Lien(GA::ApportCursus, master, histoire, lv);
  // Genre, element and subject together are unique. The label is not part of the key, and the same
  // subject was accepted above in a module and in another curriculum.
  EXPECT_THROW(Lien(GA::ApportCursus, licence, histoire), EExceptionCreationImpossible);
  // The element is resolved through the genre map: module 2 exists, no
  // curriculum 9.
  EXPECT_NE(Lien(GA::ApportModule, option, matiere), 0u);
  EXPECT_THROW(Lien(GA::ApportCursus, 9, matiere), Exception);
  EXPECT_THROW(Lien(GA::ApportCursus, 0, matiere), Exception);
  EXPECT_THROW(Lien(GA::ApportCursus, master, 0), Exception);
  // The link from the common core to histoire is enough to mark the module as referenced; a
  // curriculum just created has no link yet.
  EXPECT_TRUE(modules->EstReference(tronc));
  EXPECT_FALSE(cursus->EstReference(UnCursus("Vide", "V")));

  EXPECT_EQ(matieresCursus->GetMatiereCursus(GA::ApportCursus, licence, histoire), a);
  // The option module does have a link, but to the other subject, so the answer is 0.
  EXPECT_EQ(matieresCursus->GetMatiereCursus(GA::ApportModule, option, histoire), 0u);
  // By subject number: matiere (1) before histoire (2).
  EXPECT_EQ(matieresCursus->GetMatieresCursusDeElement(licence, GA::ApportCursus), (VN{b, a}));
  EXPECT_EQ(matieresCursus->GetMatieresCursusDeElement(tronc, GA::ApportModule), VN{c});
  EXPECT_EQ(matieresCursus->GetMatieresCursusDuLibelle(lv), (VN{b, d}));
  // Finds the subject across both genres: two curricula and one module.
  EXPECT_EQ(matieresCursus->GetMatieresCursusDeMatiere(histoire), (VN{a, c, d}));
  EXPECT_EQ(matieresCursus->GetNombreMatieresCursusDeMatiere(histoire), 3);
  EXPECT_EQ(matieresCursus->GetNombreMatieresCursusDeMatiere(9999), 0);
  EXPECT_EQ(matieresCursus->GetNumeroMatiere(c), histoire);
  EXPECT_EQ(matieresCursus->GetNumeroMatiere(9999), 0u);

  // Minutes per course type.
  const uint32_t aucun = typologies->GetTypologieAucun();
  TypeTypologieCours ty{0, 0, "TD"};
  const uint32_t tdType = typologies->Creer(ty);
  // Two contributions hang on link a, 90 minutes for TD and 30 for the default type. The pair of
  // link and course type is unique, so storing the first again fails.
  TypeApportCursus ap1{0, a, tdType, 90};
  const uint32_t x = apports->Creer(ap1);
  TypeApportCursus ap2{0, a, aucun, 30};
  const uint32_t y = apports->Creer(ap2);
  EXPECT_THROW(apports->Creer(ap1), EExceptionCreationImpossible);
  EXPECT_EQ(apports->GetApport(a, tdType), x);
  EXPECT_EQ(apports->GetApport(b, tdType), 0u);
  EXPECT_EQ(apports->GetApportsDeMatiereCursus(a), (VN{x, y}));
  // Link a is still used by its two contributions, which blocks its deletion.
  EXPECT_THROW(matieresCursus->SupprimerArticle(a), Exception);
}

TEST_F(Cursus, CoursesInCurricula) {
  const uint32_t c1 = Cours();
  const uint32_t c2 = Cours();
  // One course attached twice to one curriculum through two modules, and to
  // a curriculum itself.
  const uint32_t r1 = CoursCursus(c1, licence, option);
  const uint32_t r2 = CoursCursus(c1, master, 0);
  const uint32_t r3 = CoursCursus(c1, licence, tronc);
  const uint32_t r4 = CoursCursus(c2, licence, 0);
  EXPECT_THROW(CoursCursus(c1, licence, tronc), EExceptionCreationImpossible);
  // The curriculum is required even when a module is given; only the module may be 0.
  EXPECT_THROW(CoursCursus(c1, 0, tronc), Exception);

  EXPECT_EQ(coursCursus->GetRelation(c1, licence, tronc), r3);
  // The course follows this curriculum only through modules. Module 0 is matched exactly and does
  // not stand for "any module".
  EXPECT_EQ(coursCursus->GetRelation(c1, licence, 0), 0u);
  EXPECT_EQ(coursCursus->GetRelation(c2, licence, 0), r4);
  EXPECT_EQ(coursCursus->GetRelationsDuCours(c1), (VN{r1, r2, r3}));
  EXPECT_EQ(coursCursus->GetRelationsDuCursus(licence), (VN{r1, r3, r4}));
  EXPECT_EQ(coursCursus->GetRelationsDuCoursDansCursus(c1, licence), (VN{r3, r1}));  // by module

  // The lists start with old content of different lengths, to show that the call replaces it and
  // does not append.
  TypeListeCardinal lc{7}, lm{7, 7};
  coursCursus->GetCursusEtModulesDuCours(c1, lc, lm);
  EXPECT_EQ(lc.Items(), (VN{licence, master, licence}));
  // The two lists run in parallel: the same index gives one curriculum and module pair, with 0
  // where no module is involved.
  EXPECT_EQ(lm.Items(), (VN{option, 0, tronc}));
  // An unknown course must empty the lists too, or the caller would read the previous course's
  // pairs.
  coursCursus->GetCursusEtModulesDuCours(9999, lc, lm);
  EXPECT_EQ(lc.Count(), 0);
  EXPECT_EQ(lm.Count(), 0);
}

TEST_F(Cursus, ModulesOfCurricula) {
  TypeRelationCursusModule r1{0, master, option}, r2{0, master, tronc}, r3{0, licence, tronc};
  const uint32_t a = cursusModules->Creer(r1);
  const uint32_t b = cursusModules->Creer(r2);
  const uint32_t c = cursusModules->Creer(r3);
  EXPECT_THROW(cursusModules->Creer(r1), EExceptionCreationImpossible);
  // Sorted by module number: the common core comes first although option was linked first.
  EXPECT_EQ(cursusModules->GetModulesDuCursus(master), (VN{tronc, option}));
  EXPECT_EQ(cursusModules->GetCursusDuModule(tronc), (VN{licence, master}));
  // Gives relation numbers, not curricula, sorted by curriculum: c belongs to licence and precedes
  // b of master, although b is older.
  EXPECT_EQ(cursusModules->GetRelationsDuModule(tronc), (VN{c, b}));
  EXPECT_EQ(cursusModules->GetModulesDuCursus(9999), VN{});
  (void)a;
}

TEST_F(Cursus, ResourcesFollowingCurricula) {
  const uint32_t promo = Ressource(TypeGenreRessource::Classe, "L1");
  const uint32_t td = Ressource(TypeGenreRessource::TD, "TD1");
  const uint32_t s1 = Periode("Semestre 1", 1);
  const uint32_t s2 = Periode("Semestre 2", 2);
  // The first link takes the later curriculum and the later period, so sorting by link, by
  // curriculum and by period each give a different list.
  const uint32_t a = RessourceCursus(promo, master, s2);
  const uint32_t b = RessourceCursus(promo, licence, s1);
  const uint32_t c = RessourceCursus(promo, licence, 0);  // the whole year beside a period
  const uint32_t d = RessourceCursus(promo, licence, s2);
  const uint32_t e = RessourceCursus(td, licence, 0);
  EXPECT_THROW(RessourceCursus(promo, licence, s1), EExceptionCreationImpossible);
  EXPECT_THROW(RessourceCursus(promo, 0, s1), Exception);

  EXPECT_EQ(ressourcesCursus->GetRessourceCursus(promo, licence, 0), c);
  EXPECT_EQ(ressourcesCursus->GetRessourceCursus(td, licence, s1), 0u);
  EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDuCursus(licence), (VN{b, c, d, e}));
  EXPECT_EQ(ressourcesCursus->GetNombreRessourcesCursusDuCursus(licence), 4);
  // Period 0 sorts first, then s1, then s2; within s2 the older link a comes before d. The list
  // below is the same without a, which belongs to master.
  EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDeRessource(promo), (VN{c, b, a, d}));  // by period
  EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDeRessourceEtCursus(promo, licence), (VN{c, b, d}));
  EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDeRessourcePourPeriode(promo, s2), (VN{a, d}));
  // One entry per link, not per curriculum, so licence appears three times. The order is by
  // curriculum: by period, master would come third.
  EXPECT_EQ(ressourcesCursus->GetCursusDeRessource(promo), (VN{licence, licence, licence, master}));
  // The first link of the resource for the period, by link number.
  EXPECT_EQ(ressourcesCursus->GetCursusDeRessourcePourPeriode(promo, s2), master);
  EXPECT_EQ(ressourcesCursus->GetCursusDeRessourcePourPeriode(promo, 0), licence);
  // The group has only a whole-year link, and that is not used as a fallback when a period is
  // asked for.
  EXPECT_EQ(ressourcesCursus->GetCursusDeRessourcePourPeriode(td, s1), 0u);
  EXPECT_EQ(ressourcesCursus->GetCursusDeRessourcePourPeriode(9999, 0), 0u);
  // Each resource once.
  EXPECT_EQ(ressourcesCursus->GetRessourcesDuCursus(licence), (VN{promo, td}));
  EXPECT_EQ(ressourcesCursus->GetRessourcesDuCursus(master), VN{promo});

  // Customisations.
  const uint32_t lien = Lien(GA::ApportCursus, licence, histoire);
  TypeApportCursus ap{0, lien, typologies->GetTypologieAucun(), 60};
  const uint32_t apport = apports->Creer(ap);
  // A customisation joins one resource link and one contribution. Both use the same contribution
  // here, so only the resource link tells them apart.
  TypePersonnalisationCursus p1{0, c, apport}, p2{0, e, apport};
  const uint32_t x = personnalisations->Creer(p1);
  const uint32_t y = personnalisations->Creer(p2);
  EXPECT_THROW(personnalisations->Creer(p1), EExceptionCreationImpossible);
  EXPECT_EQ(personnalisations->GetPersonnalisation(c, apport), x);
  EXPECT_EQ(personnalisations->GetPersonnalisation(b, apport), 0u);
  EXPECT_EQ(personnalisations->GetPersonnalisationsDeApport(apport), (VN{x, y}));
  EXPECT_EQ(personnalisations->GetPersonnalisationsDeRessourceCursus(e), VN{y});
  // Link c is held by the first customisation, so it cannot be deleted.
  EXPECT_THROW(ressourcesCursus->SupprimerArticle(c), Exception);
}

TEST(TextesCursus, SqlTexts) {
  std::string t = "inchangé";
  GenreApportVersChaine(TypeGenreApport::ApportModule, t);
  EXPECT_EQ(t, "ApportModule");
  GenreApportVersChaine(TypeGenreApport::ApportCursus, t);
  EXPECT_EQ(t, "ApportCursus");
  // A value outside the enumeration leaves the text alone, so it still holds the result of the
  // call before.
  GenreApportVersChaine(static_cast<TypeGenreApport>(2), t);
  EXPECT_EQ(t, "ApportCursus");
  NatureApportVersChaine(TypeNatureApport::NA_AuChoix, t);
  // The NA_ prefix of the enumerator does not appear in the text.
  EXPECT_EQ(t, "AuChoix");
  NatureApportVersChaine(TypeNatureApport::NA_Obligatoire, t);
  EXPECT_EQ(t, "Obligatoire");
  NatureApportVersChaine(static_cast<TypeNatureApport>(7), t);
  EXPECT_EQ(t, "Obligatoire");
}

}  // namespace

}  // namespace essai_model_cursus
