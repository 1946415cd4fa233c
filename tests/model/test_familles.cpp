/*
 * Checks families, their sub-families and the relations that attach items to them. The helpers are
 * used in that order, since each record needs the number of the one before. A relation reads its
 * element number together with a genre, so the same number can stand for a student, a class or a
 * company. The tests also cover the family named CFA: it and five of its sub-families are locked
 * while the configuration's apprenticeship mode is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_familles {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GF = TypeGenreFamilles;

struct Familles : ::testing::Test, essai::TBaseEssai {
  // The set of genres may be empty, as several tests below do when the genre plays no part.
  uint32_t Famille(const std::string& nom, TypeGenresFamilles genres) {
    TypeFamille f;
    familles->InitialiserArticle(f);
    f.Nom = nom;
    f.Genres = genres;
    return familles->Creer(f);
  }
  uint32_t SousFamille(uint32_t famille, const std::string& nom) {
    TypeSousFamille s;
    s.NumeroFamille = famille;
    s.Nom = nom;
    return sousFamilles->Creer(s);
  }
  // The element number means nothing without its genre, which tells in which table the item must
  // exist; otherwise Creer throws.
  uint32_t Relation(uint32_t element, GF genre, uint32_t famille, uint32_t sousFamille) {
    TypeRelationFamille r;
    r.NumeroElement = element;
    r.GenreFamille = genre;
    r.NumeroFamille = famille;
    r.NumeroSousFamille = sousFamille;
    return relationsFamille->Creer(r);
  }
};

TEST_F(Familles, NewFamilyIsPublishedAndOwned) {
  TypeFamille f;
  familles->InitialiserArticle(f);
  EXPECT_TRUE(f.EstPublie);
  EXPECT_EQ(f.Proprietaire, copie);
  EXPECT_TRUE(f.Genres.Vide());
  const uint32_t a = Famille("Niveaux", {GF::GF_Eleves});
  EXPECT_EQ(familles->GetFamillesDeProprietaire(copie), VN{a});
  // An owner without families gives an empty list, not an exception.
  EXPECT_EQ(familles->GetFamillesDeProprietaire(copie + 1), VN{});
}

TEST_F(Familles, CfaProtectedExactlyWhileApprenticeshipModeIsOn) {
  const uint32_t cfa = Famille("CFA", {GF::GF_Eleves});
  const uint32_t autre = Famille("Autre", {GF::GF_Eleves});
  // The five names that are locked inside the CFA family. B1 in the same family and T1 in another
  // one serve as controls and must stay free.
  const char* noms[] = {"T1", "T2", "T3", "A1", "A2"};
  VN cinq;
  for (const char* n : noms) cinq.push_back(SousFamille(cfa, n));
  const uint32_t libre = SousFamille(cfa, "B1");
  const uint32_t t1Autre = SousFamille(autre, "T1");
  // The getters look for the name within the CFA family only, so the T1 of the other family is
  // never returned.
  EXPECT_EQ(sousFamilles->GetSousFamilleT1(), cinq[0]);
  EXPECT_EQ(sousFamilles->GetSousFamilleT2(), cinq[1]);
  EXPECT_EQ(sousFamilles->GetSousFamilleT3(), cinq[2]);
  EXPECT_EQ(sousFamilles->GetSousFamilleA1(), cinq[3]);
  EXPECT_EQ(sousFamilles->GetSousFamilleA2(), cinq[4]);

  // Off, on, then off again: the last pass shows that the lock follows the setting at the moment
  // of the question and leaves no trace in the records.
  for (bool actif : {false, true, false}) {
    configuration.SetCFAActive(actif);
    EXPECT_EQ(familles->PeutModifierArticle(cfa), !actif);
    EXPECT_EQ(familles->PeutSupprimerArticle(cfa), !actif);
    EXPECT_TRUE(familles->PeutModifierArticle(autre));
    EXPECT_TRUE(familles->PeutSupprimerArticle(autre));
    for (uint32_t s : cinq) {
      EXPECT_EQ(sousFamilles->PeutModifierArticle(s), !actif) << s;
      EXPECT_EQ(sousFamilles->PeutSupprimerArticle(s), !actif) << s;
    }
    EXPECT_TRUE(sousFamilles->PeutSupprimerArticle(libre));
    EXPECT_TRUE(sousFamilles->PeutModifierArticle(t1Autre));
  }
}

TEST_F(Familles, WithoutCfaFamilyNothingIsProtected) {
  configuration.SetCFAActive(true);
  const uint32_t f = Famille("Apprentis", {GF::GF_Eleves});
  // T1 is special only inside the CFA family. Here it belongs to "Apprentis", so the getter
  // returns 0 and the record stays free although the mode is on.
  const uint32_t t1 = SousFamille(f, "T1");
  EXPECT_EQ(familles->GetFamilleCFA(), 0u);
  EXPECT_EQ(sousFamilles->GetSousFamilleT1(), 0u);
  EXPECT_TRUE(familles->PeutSupprimerArticle(f));
  EXPECT_TRUE(sousFamilles->PeutSupprimerArticle(t1));
  EXPECT_TRUE(sousFamilles->PeutModifierArticle(t1));
}

TEST_F(Familles, NamesCompareAsTheirIndexes) {
  const uint32_t f = Famille("Spécialité", {GF::GF_Matieres});
  // Case ignored, accents not: what the unique index refuses to hold twice.
  EXPECT_EQ(familles->GetFamilleDeNom("SPÉCIALITÉ"), f);
  EXPECT_EQ(familles->GetFamilleDeNom("Specialite"), 0u);
  EXPECT_THROW(Famille("spécialité", {}), EExceptionCreationImpossible);
  // Lower case is enough to be recognised as the CFA family, because that search compares names as
  // the unique index does.
  const uint32_t cfa = Famille("cfa", {});
  EXPECT_EQ(familles->GetFamilleCFA(), cfa);

  const uint32_t b = SousFamille(f, "Biologie");
  const uint32_t a = SousFamille(f, "anglais");
  EXPECT_EQ(sousFamilles->GetSousFamilleDeNom(f, "BIOLOGIE"), b);
  // The name exists in f, so asking with another family number must find nothing.
  EXPECT_EQ(sousFamilles->GetSousFamilleDeNom(f + 1, "Biologie"), 0u);
  EXPECT_THROW(SousFamille(f, "biologie"), EExceptionCreationImpossible);
  // anglais was created second and starts with a small letter, yet comes first. A plain byte
  // comparison would have put the capital B ahead.
  EXPECT_EQ(sousFamilles->GetSousFamillesDeFamille(f), (VN{a, b}));  // by name
  // A name is unique within its family only.
  const uint32_t g = Famille("Options", {});
  EXPECT_NE(SousFamille(g, "Biologie"), 0u);
  // A sub-family belongs to a family.
  EXPECT_THROW(SousFamille(0, "Seule"), Exception);
}

TEST_F(Familles, FamiliesOfAGenreAscending) {
  // Created first but last by name, so the expected list {z, a} distinguishes number order from
  // name order.
  const uint32_t z = Famille("Zones", {GF::GF_Salles, GF::GF_Cours});
  const uint32_t a = Famille("Axes", {GF::GF_Cours});
  const uint32_t m = Famille("Matières", {GF::GF_Matieres});
  (void)m;
  EXPECT_EQ(familles->GetFamillesDeGenre(GF::GF_Cours), (VN{z, a}));  // numbers, not names
  EXPECT_EQ(familles->GetNbFamillesDeGenre(GF::GF_Cours), 2);
  EXPECT_EQ(familles->GetFamillesDeGenre(GF::GF_Salles), VN{z});
  EXPECT_EQ(familles->GetFamillesDeGenre(GF::GF_Calendriers), VN{});
  EXPECT_EQ(familles->GetNbFamillesDeGenre(GF::GF_Calendriers), 0);
  // A value forced in by a cast yields an empty list instead of an error.
  EXPECT_EQ(familles->GetFamillesDeGenre(static_cast<GF>(16)), VN{});
}

TEST_F(Familles, RelationsAndTheirIndexes) {
  const uint32_t f = Famille("Niveaux", {GF::GF_Eleves, GF::GF_Classes});
  const uint32_t g = Famille("Groupes", {GF::GF_Eleves});
  const uint32_t s1 = SousFamille(f, "N1"), s2 = SousFamille(f, "N2"), s3 = SousFamille(g, "G1");
  const uint32_t e = Eleve("Martin");
  const uint32_t classe = Ressource(G::Classe, "L1");
  // The rest of the test depends on this: with different numbers it could not show that the genre
  // separates the student's relations from those of the class. ASSERT stops the test if it fails.
  ASSERT_EQ(classe, e);  // one number, two genres
  // Two sub-families of one family for one item.
  const uint32_t r1 = Relation(e, GF::GF_Eleves, f, s2);
  // s1 is attached after s2, so that creation order and sub-family order differ and the lists
  // below reveal which one each search follows.
  const uint32_t r2 = Relation(e, GF::GF_Eleves, f, s1);
  const uint32_t r3 = Relation(e, GF::GF_Eleves, g, s3);
  const uint32_t r4 = Relation(classe, GF::GF_Classes, f, s1);
  // Equal to r1 in all four fields. r2 differed from r1 only by its sub-family, and that was
  // enough to be accepted.
  EXPECT_THROW(Relation(e, GF::GF_Eleves, f, s2), EExceptionCreationImpossible);

  // r4 carries the same element number and is left out because its genre is different.
  EXPECT_EQ(relationsFamille->GetRelationsElement(e, GF::GF_Eleves), (VN{r1, r2, r3}));
  EXPECT_EQ(relationsFamille->GetRelationsElement(classe, GF::GF_Classes), VN{r4});
  // r2 and r4 are under s1 and precede r1 under s2, although r1 is the oldest.
  EXPECT_EQ(relationsFamille->GetRelationsFamille(f), (VN{r2, r4, r1}));  // by sub-family
  EXPECT_EQ(relationsFamille->GetRelationsSousFamille(s1), (VN{r2, r4}));
  // With the genre fixed, r1 comes before r2 again: this list does not follow the sub-family,
  // unlike GetRelationsFamille.
  EXPECT_EQ(relationsFamille->GetRelationsFamilleDeGenre(f, GF::GF_Eleves), (VN{r1, r2}));
  EXPECT_EQ(relationsFamille->GetRelationsFamilleDeGenre(f, GF::GF_Classes), VN{r4});
  EXPECT_EQ(relationsFamille->GetRelationsFamilleElement(f, e, GF::GF_Eleves), (VN{r1, r2}));
  // Element number and family do match in r3, but that relation is a student's, so the class gets
  // an empty list.
  EXPECT_EQ(relationsFamille->GetRelationsFamilleElement(g, classe, GF::GF_Classes), VN{});
  // Distinct sub-families in the walk's order, first occurrence kept.
  EXPECT_EQ(relationsFamille->GetSousFamillesElement(e, GF::GF_Eleves), (VN{s2, s1, s3}));
  EXPECT_EQ(relationsFamille->GetSousFamillesElement(classe, GF::GF_Classes), VN{s1});
  EXPECT_EQ(relationsFamille->GetSousFamillesElement(e, GF::GF_Salles), VN{});
}

TEST_F(Familles, ElementResolvedByGenre) {
  // This family declares no genre, and relations of three genres are still accepted below:
  // creating a relation does not check its genre against the family's set.
  const uint32_t f = Famille("Tout", {});
  const uint32_t s = SousFamille(f, "Oui");
  TypeCursus c;
  cursus->InitialiserArticle(c);
  c.Libelle = "Licence";
  const uint32_t licence = cursus->Creer(c);
  TypeEntreprise en;
  entreprises->InitialiserArticle(en);
  en.Nom = "Atelier";
  const uint32_t atelier = entreprises->Creer(en);
  TypePanneauLumineux p;
  panneauxLumineux->InitialiserArticle(p);
  p.Nom = "Hall";
  const uint32_t hall = panneauxLumineux->Creer(p);
  // Element 1 exists in these three tables, each under its genre.
  ASSERT_EQ(licence, 1u);
  ASSERT_EQ(atelier, 1u);
  ASSERT_EQ(hall, 1u);
  // The three relations agree on element, family and sub-family. They can coexist because the
  // genre is part of what makes a relation unique.
  Relation(licence, GF::GF_Cursus, f, s);
  Relation(atelier, GF::GF_Entreprises, f, s);
  Relation(hall, GF::GF_PanneauLumineux, f, s);
  // No module, no calendar of marks: refused.
  EXPECT_THROW(Relation(1, GF::GF_Modules, f, s), Exception);
  EXPECT_THROW(Relation(1, GF::GF_CalendriersNotation, f, s), Exception);
  // The genre is valid here, but 0 is no item: a relation has to name one, whereas optional
  // references such as a company's activity accept 0.
  EXPECT_THROW(Relation(0, GF::GF_Cursus, f, s), Exception);
  // An item a relation names is kept.
  EXPECT_TRUE(cursus->EstReference(licence));
  EXPECT_TRUE(entreprises->EstReference(atelier));
  EXPECT_THROW(entreprises->SupprimerArticle(atelier), Exception);
  // Three relations point to this family and one has the cursus genre; the refused attempt with
  // element 0 added nothing.
  EXPECT_EQ(relationsFamille->GetRelationsFamilleDeGenre(f, GF::GF_Cursus).size(), 1u);
}

}  // namespace

}  // namespace essai_model_familles
