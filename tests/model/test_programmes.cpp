/*
 * Checks the tables of teaching programmes, their contents, the documents joined to contents and
 * the links between programmes and subjects, then the building of a document's path. Each test
 * starts from a fresh base holding one teacher and one class, which serve as owners. Records are
 * created from the owner downwards, because a programme needs its resource and a content its
 * programme; deletion is refused while something below still refers to the record.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_programmes {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;

struct Programmes : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, classe = 0;
  void SetUp() override {
    prof = Ressource(TypeGenreRessource::Professeur, "Martin");
    classe = Ressource(TypeGenreRessource::Classe, "1A");
  }
  uint32_t Programme(uint32_t ressource, const std::string& nom) {
    TypeProgramme p{0, nom, ressource};
    return programmes->Creer(p);
  }
  uint32_t Contenu(uint32_t programme, const std::string& nom, int32_t ordre) {
    TypeProgrammeContenu c;
    c.NoProgramme = programme;
    c.Nom = nom;
    c.NoOrdre = ordre;
    return contenus->Creer(c);
  }
  uint32_t Document(uint32_t ressource) {
    TypeFichierExterne f;
    // The count of stored files gives each call a different path. The file record is created
    // before the document, which has to carry its number.
    f.CheminRelatif = "doc" + std::to_string(fichiers->GetNbArticles() + 1) + ".pdf";
    TypeDocumentJoint d;
    d.NumeroFichierExterne = fichiers->Creer(f);
    d.NumeroRessource = ressource;
    return documents->Creer(d);
  }
};

TEST_F(Programmes, NamedPerOwner) {
  const uint32_t algebre = Programme(prof, "Algèbre");
  const uint32_t analyse = Programme(prof, "Analyse");
  // Differs from the first name by the case of one letter, and that is not enough to make it a new
  // name for this owner.
  EXPECT_THROW(Programme(prof, "algèbre"), EExceptionCreationImpossible);
  const uint32_t autre = Programme(classe, "Algèbre");
  EXPECT_EQ(programmes->GetProgrammesDeRessource(prof), (V{algebre, analyse}));
  EXPECT_EQ(programmes->GetProgrammesDeRessource(classe), (V{autre}));
  EXPECT_EQ(programmes->GetRessourceDuProgramme(analyse), prof);
  EXPECT_EQ(programmes->GetRessourceDuProgramme(999), 0u);
  EXPECT_THROW(Programme(0, "Sans propriétaire"), EExceptionReferencementInvalide);
}

TEST_F(Programmes, NamedContentsUniqueUnnamedFree) {
  const uint32_t p = Programme(prof, "Algèbre"), q = Programme(prof, "Analyse");
  const uint32_t c1 = Contenu(p, "Groupes", 2);
  EXPECT_THROW(Contenu(p, "Groupes", 3), EExceptionCreationImpossible);
  EXPECT_NE(Contenu(q, "Groupes", 1), 0u);  // another programme
  const uint32_t s1 = Contenu(p, "", 1);
  const uint32_t s2 = Contenu(p, "", 1);  // unnamed, same rank
  const uint32_t s3 = Contenu(p, "", 3);
  EXPECT_EQ(contenus->FIndexProgrammeNom->NbArticles(), 2);  // only the named ones
  // Sorted by rank: s1 and s2 share rank 1 and keep their order of creation, then c1 at 2 and s3
  // at 3. GetContenuParOrdre answers the first of equals.
  EXPECT_EQ(contenus->GetContenusDuProgramme(p), (V{s1, s2, c1, s3}));
  EXPECT_EQ(contenus->GetContenuParOrdre(p, 1), s1);
  EXPECT_EQ(contenus->GetContenuParOrdre(p, 4), 0u);
  EXPECT_EQ(contenus->GetOrdreContenu(s3), 3);
  EXPECT_EQ(contenus->GetOrdreContenu(999), 0);
  EXPECT_EQ(contenus->GetProgrammeDuContenu(c1), p);
  EXPECT_EQ(contenus->GetProgrammeDuContenu(999), 0u);
  // Giving an unnamed content a taken name is refused too.
  TypeProgrammeContenu c;
  // The whole record is read first so that the name is the one change. s3 had no name and escaped
  // the uniqueness check; once named it falls under it, again without regard to case.
  contenus->LireArticleExistant(s3, c);
  c.Nom = "groupes";
  EXPECT_THROW(contenus->Modifier(s3, c), EExceptionModificationImpossible);
  // A programme with contents cannot go.
  EXPECT_THROW(programmes->SupprimerArticle(p), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Programmes, DocumentsOfContents) {
  const uint32_t p = Programme(prof, "Algèbre");
  const uint32_t c = Contenu(p, "Groupes", 1), d = Contenu(p, "Anneaux", 2);
  const uint32_t doc1 = Document(prof), doc2 = Document(prof);
  // doc2 is linked before doc1 although it was created after it, so the list below shows the order
  // of linking.
  TypeRelationDocumentJoint l{0, c, doc2};
  liensDocuments->Creer(l);
  l = {0, c, doc1};
  liensDocuments->Creer(l);
  l = {0, d, doc1};
  liensDocuments->Creer(l);
  l = {0, c, doc1};
  EXPECT_THROW(liensDocuments->Creer(l), EExceptionCreationImpossible);
  EXPECT_EQ(liensDocuments->GetDocumentsDuContenu(c), (V{doc2, doc1}));
  EXPECT_EQ(liensDocuments->GetDocumentsDuContenu(d), (V{doc1}));
  EXPECT_THROW(contenus->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Programmes, ProgrammesOfASubject) {
  const uint32_t p = Programme(prof, "Algèbre"), q = Programme(classe, "Géométrie");
  TypeMatiere m;
  matieres->InitialiserArticle(m);
  m.Libelle = "Physique";
  const uint32_t physique = matieres->Creer(m);
  auto lien = [&](uint32_t programme, uint32_t mat, uint32_t ressource, uint32_t rpr) {
    TypeRelationProgrammeRessource l{0, programme, mat, ressource, rpr};
    return liensProgrammes->Creer(l);
  };
  const uint32_t l1 = lien(q, matiere, classe, 7);
  const uint32_t l2 = lien(p, matiere, prof, 7);
  const uint32_t l3 = lien(p, matiere, classe, 7);
  const uint32_t l4 = lien(p, physique, prof, 8);
  // Repeats l2 in full. l2 and l3 differ by the resource alone and were both accepted, so the
  // resource is part of what must be unique.
  EXPECT_THROW(lien(p, matiere, prof, 7), EExceptionCreationImpossible);
  EXPECT_TRUE(liensProgrammes->GetProgrammesDeMatiere(matiere).IsEqual({p, q}));  // p once
  EXPECT_TRUE(liensProgrammes->GetProgrammesDeMatiere(physique).IsEqual({p}));
  EXPECT_EQ(liensProgrammes->GetRelationsDeMatiere(matiere), (V{l1, l2, l3}));
  EXPECT_EQ(liensProgrammes->GetRelationsDuProgramme(p), (V{l2, l3, l4}));
  EXPECT_EQ(liensProgrammes->GetRelationsDeIdentRPR(8), (V{l4}));
}

TEST_F(Programmes, PathOfADocument) {
  // The two owners from SetUp, these 41 rooms and the next teacher make 2 + 41 + 1 = 44, the
  // identifier that the expected paths below spell out.
  for (int i = 0; i < 41; ++i) Ressource(TypeGenreRessource::Salle, "S" + std::to_string(i));
  const uint32_t r = Ressource(TypeGenreRessource::Professeur, "Durand");
  TypeRessource lu;
  ressources->LireArticleExistant(r, lu);
  ASSERT_EQ(lu.Ident, 44u);
  EXPECT_EQ(documents->CheminDocumentDeRessource(r, "cours.pdf"), "44\\cours.pdf");
  EXPECT_EQ(documents->CheminDocumentDeRessource(r, "cours de maths.pdf"), "44\\cours de maths.pdf");
  EXPECT_THROW(documents->CheminDocumentDeRessource(999, "cours.pdf"), EExceptionArticleInexistant);
}

TEST_F(Programmes, NamesThatLeaveTheResourceFolderAreRefused) {
  // Covers climbing with either separator, the bare dot names, an empty name, subfolders, a drive
  // prefix and a NUL. The last needs an explicit length, since a plain literal would end at the
  // NUL.
  const std::string noms[] = {"..\\43\\cours.pdf", "../43/cours.pdf", "..", ".", "", "a\\b.pdf", "a/b.pdf",
                              "C:cours.pdf", std::string("a\0b", 3)};
  for (const std::string& nom : noms) {
    // Refused before the resource is read: even for no resource.
    for (uint32_t r : {prof, 999u}) {
      // Resource 999 does not exist, so reading it first would raise EExceptionArticleInexistant.
      // That handler must precede the general one to tell the two refusals apart.
      try {
        documents->CheminDocumentDeRessource(r, nom);
        ADD_FAILURE() << "accepted: " << nom;
      } catch (const EExceptionArticleInexistant&) {
        ADD_FAILURE() << "resource read first: " << nom;
      } catch (const Exception& e) {
        // The message must quote the refused name. An empty name is found in any text and proves
        // nothing, and what() ends at a NUL, so these two are not looked for.
        if (!nom.empty() && nom.find('\0') == std::string::npos) {
          EXPECT_NE(std::string(e.what()).find(nom), std::string::npos) << e.what();
        }
      }
    }
  }
}

}  // namespace

}  // namespace essai_model_programmes
