/*
 * Checks internships and the rows that hang from them: date ranges, benefits in kind with their
 * links, and documents. The fixture takes its tables from the shared test base, creates one
 * student and two companies with a tutor each, and offers helpers that return the new row's number
 * or let the table's exception through. Tests create an internship first, since the other rows
 * refer to its number, then query the tables or TRequetesStage and try the refusals: duplicates,
 * missing references and deletions of rows still in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Stages.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_stages {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;

// Both bases are constructed before the members, so racine is ready when the initialisers below
// fetch their tables from it.
struct Stages : ::testing::Test, essai::TBaseEssai {
  TXiStage* stages = racine->XiStage();
  TXiDatesDeStage* dates = racine->XiDatesDeStage();
  TXiAvantageEnNature* avantages = racine->XiAvantageEnNature();
  TXiRelationStageAvantageEnNature* liensAvantages = racine->XiRelationStageAvantageEnNature();
  TXiDocumentDeStage* documentsStage = racine->XiDocumentDeStage();
  TRequetesStage* requetes = racine->RequetesStage();
  uint32_t eleve = 0, atelier = 0, bureau = 0, durand = 0, martin = 0;

  // Companies come before tutors because a tutor row stores the number of its company.
  Stages() {
    eleve = Eleve("Dupont");
    atelier = Entreprise("Atelier");
    bureau = Entreprise("Bureau");
    durand = Maitre("Durand", atelier);
    martin = Maitre("Martin", bureau);
  }
  uint32_t Entreprise(const std::string& nom) {
    TypeEntreprise e;
    entreprises->InitialiserArticle(e);
    e.Nom = nom;
    return entreprises->Creer(e);
  }
  uint32_t Maitre(const std::string& nom, uint32_t entreprise) {
    TypeMaitreDeStage m;
    maitres->InitialiserArticle(m);
    m.Nom = nom;
    m.NumeroEntreprise = entreprise;
    return maitres->Creer(m);
  }
  // Passing 0 as maitre makes an internship without tutor; a student of 0 or an unknown company
  // makes Creer throw.
  uint32_t Stage(uint32_t etudiant, uint32_t entreprise, uint32_t maitre) {
    TypeStage s;
    stages->InitialiserArticle(s);
    s.NumeroEtudiant = etudiant;
    s.NumeroEntreprise = entreprise;
    s.NumeroMaitreDeStage = maitre;
    return stages->Creer(s);
  }
  uint32_t Dates(uint32_t stage, double debut, double fin) {
    TypeDatesDeStage d;
    d.NumeroStage = stage;
    d.DateDebut = TDateTime(debut);
    d.DateFin = TDateTime(fin);
    return dates->Creer(d);
  }
  uint32_t Avantage(const std::string& libelle) {
    TypeAvantageEnNature a;
    a.Libelle = libelle;
    return avantages->Creer(a);
  }
  uint32_t Lier(uint32_t stage, uint32_t avantage) {
    TypeRelationStageAvantageEnNature r;
    r.NumeroStage = stage;
    r.NumeroAvantageEnNature = avantage;
    return liensAvantages->Creer(r);
  }
};

// The key is the triple of student, company and tutor, and a missing tutor counts as a value of
// its own. So (eleve, atelier, 0) may stand beside (eleve, atelier, durand), while a second copy
// of the latter throws.
TEST_F(Stages, OneInternshipPerStudentCompanyAndTutor) {
  const uint32_t s1 = Stage(eleve, atelier, durand);
  EXPECT_NE(s1, 0u);
  EXPECT_NE(Stage(eleve, bureau, martin), 0u);        // another company
  EXPECT_NE(Stage(eleve, atelier, 0), 0u);             // the same company without tutor
  EXPECT_THROW(Stage(eleve, atelier, durand), Exception);
  EXPECT_THROW(Stage(0, atelier, durand), Exception);  // a student is required
  EXPECT_THROW(Stage(eleve, 999, 0), Exception);       // the company must exist
  // A named company, tutor or student is kept.
  EXPECT_THROW(maitres->SupprimerArticle(durand), Exception);
  EXPECT_THROW(eleves->SupprimerArticle(eleve), Exception);
}

TEST_F(Stages, CurrencyOfHourlyCosts) {
  TypeStage s;
  configuration.SetDeviseCoutHoraire(DCH_FrancSuisse);
  stages->InitialiserArticle(s);
  EXPECT_EQ(s.Devise, DCH_FrancSuisse);
  EXPECT_EQ(s.NumeroEtudiant, 0u);
  EXPECT_EQ(s.RemunerationMensuelle, 0.0);
  configuration.SetDeviseCoutHoraire(DCH_Dollar);
  stages->InitialiserArticle(s);
  EXPECT_EQ(s.Devise, DCH_Dollar);
  // The first argument is the configuration; without one the currency falls back to the euro. The
  // reused s still holds the dollar, so the check proves that the field was written.
  TXiStage sansConfiguration(nullptr, eleves, entreprises, maitres, ressources);
  sansConfiguration.InitialiserArticle(s);
  EXPECT_EQ(s.Devise, DCH_Euro);
}

TEST_F(Stages, IntervalsInIndexOrderNeitherSortedNorMerged) {
  const uint32_t s = Stage(eleve, atelier, durand);
  const uint32_t autre = Stage(eleve, bureau, martin);
  EXPECT_TRUE(requetes->GetIntervallesDuStage(s).empty());
  Dates(s, 46000, 46010);
  Dates(autre, 45000, 45001);
  Dates(s, 45990, 46005);  // earlier and overlapping: kept apart, after the first
  const TIntervalDatetimeDynArray v = requetes->GetIntervallesDuStage(s);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].DateDebut.Valeur(), 46000);
  EXPECT_EQ(v[0].DateFin.Valeur(), 46010);
  EXPECT_EQ(v[1].DateDebut.Valeur(), 45990);
  EXPECT_EQ(v[1].DateFin.Valeur(), 46005);
  EXPECT_EQ(dates->GetDatesDuStage(s).size(), 2u);
  EXPECT_THROW(Dates(0, 1, 2), Exception);  // a range belongs to an internship
  EXPECT_THROW(stages->SupprimerArticle(s), Exception);
}

// A tutor number of 0 is an ordinary search value here, and an unknown number gives an empty list,
// not an exception. Rows of other tutors created in between must not disturb the order.
TEST_F(Stages, InternshipsOfATutor) {
  const uint32_t s1 = Stage(eleve, atelier, durand);
  const uint32_t sans1 = Stage(eleve, atelier, 0);
  const uint32_t s2 = Stage(Eleve("Leroy"), atelier, durand);
  const uint32_t sans2 = Stage(Eleve("Petit"), bureau, 0);
  Stage(eleve, bureau, martin);
  EXPECT_EQ(requetes->GetStagesDuMaitreDeStage(durand), (VN{s1, s2}));
  EXPECT_EQ(requetes->GetStagesDuMaitreDeStage(0), (VN{sans1, sans2}));  // those without tutor
  EXPECT_EQ(requetes->GetStagesDuMaitreDeStage(12345), VN{});
}

TEST_F(Stages, Benefits) {
  const uint32_t s = Stage(eleve, atelier, durand);
  const uint32_t autre = Stage(eleve, bureau, martin);
  const uint32_t repas = Avantage("Repas");
  const uint32_t logement = Avantage("Logement");
  const uint32_t transport = Avantage("Transport");
  // Uniqueness ignores case: repas collides with the existing Repas.
  EXPECT_THROW(Avantage("repas"), Exception);  // labels are unique
  EXPECT_EQ(avantages->GetNumeroParLibelle("Logement"), logement);
  EXPECT_EQ(avantages->GetNumeroParLibelle("Voiture"), 0u);
  // Transport is linked first, so l1 is the older link, yet sorting by benefit number puts repas
  // and its link l2 ahead of it.
  const uint32_t l1 = Lier(s, transport);
  const uint32_t l2 = Lier(s, repas);
  const uint32_t l3 = Lier(autre, repas);
  EXPECT_THROW(Lier(s, repas), Exception);  // linked once
  EXPECT_THROW(Lier(s, 0), Exception);
  EXPECT_EQ(liensAvantages->ChercherRelation(s, repas), l2);
  EXPECT_EQ(liensAvantages->ChercherRelation(s, logement), 0u);
  // Ascending benefit numbers.
  EXPECT_EQ(liensAvantages->GetAvantagesDuStage(s), (VN{repas, transport}));
  EXPECT_EQ(liensAvantages->GetRelationsDuStage(s), (VN{l2, l1}));
  EXPECT_EQ(liensAvantages->GetRelationsDeLAvantage(repas), (VN{l2, l3}));
  EXPECT_EQ(liensAvantages->GetAvantagesDuStage(12345), VN{});
  EXPECT_THROW(avantages->SupprimerArticle(repas), Exception);
  avantages->SupprimerArticle(logement);
}

TEST_F(Stages, DocumentsAndTheirRelativePath) {
  const uint32_t s = Stage(eleve, atelier, durand);
  TypeFichierExterne f;
  f.CheminRelatif = "1\\convention.pdf";
  const uint32_t fichier = fichiers->Creer(f);
  TypeDocumentDeStage d;
  d.NumeroStage = s;
  d.NumeroFichierExterne = fichier;
  d.PathOriginalSurClient = "C:\\Documents\\convention.pdf";
  const uint32_t doc = documentsStage->Creer(d);
  EXPECT_EQ(documentsStage->GetDocumentsDuStage(s), (VN{doc}));
  d.NumeroFichierExterne = 0;
  EXPECT_THROW(documentsStage->Creer(d), Exception);  // a document names its file
  // The folder name is the Ident field of the internship, not its number s, so the row has to be
  // read to build the expected path.
  TypeStage st;
  stages->LireArticleExistant(s, st);
  EXPECT_EQ(documentsStage->GetCheminRelatif(s, "convention.pdf"), std::to_string(st.Ident) + "\\convention.pdf");
  EXPECT_THROW(documentsStage->GetCheminRelatif(12345, "convention.pdf"), EExceptionArticleInexistant);
}

TEST_F(Stages, RelativePathRefusesAnythingButAPlainName) {
  const uint32_t s = Stage(eleve, atelier, durand);
  for (const char* nom : {"..", "../x.pdf", "a\\b.pdf", "a/b.pdf", "C:x.pdf", "", "."}) {
    try {
      documentsStage->GetCheminRelatif(s, nom);
      ADD_FAILURE() << nom;
    } catch (const EExceptionArticleInexistant&) {
      // This handler stands before the one for Exception, so that a missing row is not mistaken
      // for a refused name. A refusal must quote the name, even an empty one.
      ADD_FAILURE() << nom;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + nom + "\""), std::string::npos) << e.what();
    }
  }
  // The name is checked before the internship is read.
  EXPECT_THROW(
      {
        try {
          // 12345 does not exist, so the kind of exception tells which check ran first. The inner
          // handler turns the missing-row exception into a failure, which the outer EXPECT_THROW
          // on Exception alone could let pass.
          documentsStage->GetCheminRelatif(12345, "..");
        } catch (const EExceptionArticleInexistant&) {
          FAIL();
        }
      },
      Exception);
}

}  // namespace

}  // namespace essai_model_stages
