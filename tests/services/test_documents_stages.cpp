// The internship document service on a root with real transactions and the
// real external-file store under a test folder: where a document is
// stored and its digest, the names refused before anything is stored, a
// name taken twice, renaming and replacing, reading back a file altered on
// disk, deleting with a file already gone, a store failure at creation,
// and the internship's deletion taking its documents' files (brought back
// when the deletion is undone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/Stages.h"
#include "services/ServiceStage.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_documents_stages {

using V = std::vector<uint32_t>;

constexpr const char* kMd5Abc = "900150983CD24FB0D6963F7D28E17F72";

class DocumentsStages : public essai_services::RacineAvecFichiers {
 protected:
  void SetUp() override {
    RacineAvecFichiers::SetUp();
    Service<TServiceStage>();
    Service<TServiceDocumentDeStage>();
    Stages = Liste.GetService<IServiceStage>();
    Documents = Liste.GetService<IServiceDocumentDeStage>();
    Serveur = Liste.GetService<IServiceDocumentDeStageServeur>();
    ASSERT_TRUE(Stages && Documents && Serveur);
  }
  void TearDown() override {
    Stages = nullptr;
    Documents = nullptr;
    Serveur = nullptr;
    RacineAvecFichiers::TearDown();
  }
  // An internship of a new student whose Ident is `ident`.
  uint32_t Stage(uint32_t ident) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = "E" + std::to_string(ident);
    const uint32_t eleve = Racine->XiEleve()->Creer(e);
    Racine->XiStage()->SetCompteurIdent(ident - 1);
    uint32_t n = 0;
    Stages->CreerStageEtudiant(eleve, n);
    EXPECT_EQ(Racine->XiStage()->Donnees(n)->Ident, ident);
    return n;
  }
  uint32_t Document(uint32_t stage, const std::string& nom, std::string_view octets,
                    const std::string& client = "C:\\doc") {
    uint32_t n = 0;
    Documents->Creer(stage, nom, client, Flux(octets).get(), n);
    return n;
  }
  const TypeDocumentDeStage* D(uint32_t n) { return Racine->XiDocumentDeStage()->Donnees(n); }
  const TypeFichierExterne* F(uint32_t n) { return Racine->XiFichierExterne()->Donnees(n); }
  std::string Lu(uint32_t document) {
    TFluxSerialisable* lu = nullptr;
    EXPECT_TRUE(Serveur->RecupererDocumentDeStageClient(document, lu));
    TPossede<TFluxSerialisable> garde(lu);
    return lu ? std::string(lu->Octets()) : "(nul)";
  }
  static uint8_t Code(const std::function<void()>& f) {
    try {
      f();
    } catch (const EResultat& e) {
      Intf<IResultatFichierExterne> r;
      return Supports(e.Resultat(), r) ? r->GetCode() : 255;
    }
    return 200;
  }
  // Documents and file records.
  std::pair<size_t, size_t> Nombres() {
    return {Racine->XiDocumentDeStage()->GetNbArticles(), Racine->XiFichierExterne()->GetNbArticles()};
  }

  Intf<IServiceStage> Stages;
  Intf<IServiceDocumentDeStage> Documents;
  Intf<IServiceDocumentDeStageServeur> Serveur;
};

// convention.pdf of the internship whose Ident is 57: genre 9, stored under
// DocStage/57, its upper-case digest; read back; renamed (client path
// kept); replaced (name kept, client path changed).
TEST_F(DocumentsStages, StockageRenommageRemplacement) {
  const uint32_t s = Stage(57);
  const uint32_t d = Document(s, "convention.pdf", "abc", "C:\\Users\\x\\convention.pdf");
  ASSERT_NE(d, 0u);
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(D(d)->NumeroStage, s);
  EXPECT_EQ(D(d)->PathOriginalSurClient, "C:\\Users\\x\\convention.pdf");
  const uint32_t f = D(d)->NumeroFichierExterne;
  ASSERT_NE(F(f), nullptr);
  EXPECT_EQ(F(f)->Genre, 9u);
  EXPECT_EQ(F(f)->CheminRelatif, "57\\convention.pdf");
  EXPECT_EQ(F(f)->Checksum, kMd5Abc);
  EXPECT_EQ(Contenu("Base/DocStage/57/convention.pdf"), "abc");
  EXPECT_EQ(Lu(d), "abc");

  Documents->ModifierNom(d, "accord.pdf");
  EXPECT_EQ(F(f)->CheminRelatif, "57\\accord.pdf");
  EXPECT_EQ(D(d)->PathOriginalSurClient, "C:\\Users\\x\\convention.pdf");
  EXPECT_EQ(SurDisque().count("Base/DocStage/57/convention.pdf"), 0u);
  EXPECT_EQ(Contenu("Base/DocStage/57/accord.pdf"), "abc");

  Documents->Modifier(d, "D:\\accord-v2.pdf", Flux("version 2").get());
  EXPECT_EQ(F(f)->CheminRelatif, "57\\accord.pdf");
  EXPECT_EQ(D(d)->PathOriginalSurClient, "D:\\accord-v2.pdf");
  EXPECT_EQ(Lu(d), "version 2");
  EXPECT_FALSE(TransactionOuverte());
}

// Names that are not one plain file name are refused before anything is
// stored, at creation and at renaming; a missing internship is refused.
TEST_F(DocumentsStages, NomsRefusesAvantToutStockage) {
  const uint32_t s = Stage(3);
  const uint32_t d = Document(s, "a.txt", "abc");
  const auto avant = Nombres();
  const auto disque = SurDisque();
  for (const std::string& nom : {std::string("..\\x"), std::string("a/b"), std::string("C:x"), std::string(""),
                                 std::string(".."), std::string("a\\b")}) {
    SCOPED_TRACE(nom);
    uint32_t n = 99;
    EXPECT_THROW(Documents->Creer(s, nom, "", Flux("x").get(), n), Exception);
    EXPECT_EQ(n, 0u);
    EXPECT_THROW(Documents->ModifierNom(d, nom), Exception);
  }
  uint32_t n = 99;
  EXPECT_THROW(Documents->Creer(999, "b.txt", "", Flux("x").get(), n), EExceptionArticleInexistant);
  EXPECT_THROW(Documents->Creer(0, "b.txt", "", Flux("x").get(), n), EExceptionArticleInexistant);
  EXPECT_EQ(Nombres(), avant);
  EXPECT_EQ(SurDisque(), disque);
  EXPECT_EQ(F(D(d)->NumeroFichierExterne)->CheminRelatif, "3\\a.txt");
  EXPECT_FALSE(TransactionOuverte());
}

// A name already used in the same internship is refused by the store, and
// a store that fails while writing: no record and no file record left; the
// same name in another internship is accepted.
TEST_F(DocumentsStages, EchecsDuMagasinALaCreation) {
  const uint32_t s = Stage(4);
  const uint32_t t = Stage(5);
  Document(s, "rapport.pdf", "abc");
  const auto avant = Nombres();
  uint32_t n = 99;
  EXPECT_THROW(Documents->Creer(s, "rapport.pdf", "", Flux("autre").get(), n), Exception);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Nombres(), avant);
  EXPECT_EQ(Contenu("Base/DocStage/4/rapport.pdf"), "abc");
  // A folder where the file should be written.
  std::filesystem::create_directories(Base() + "/DocStage/4/bloque.pdf/dedans");
  EXPECT_THROW(Documents->Creer(s, "bloque.pdf", "", Flux("x").get(), n), Exception);
  EXPECT_EQ(Nombres(), avant);
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_NE(Document(t, "rapport.pdf", "xyz"), 0u);
}

// A file altered on disk is not handed back: the store's mismatch result.
TEST_F(DocumentsStages, FichierAltereSurDisque) {
  const uint32_t d = Document(Stage(6), "note.txt", "abc");
  std::ofstream(Base() + "/DocStage/6/note.txt", std::ios::binary) << "abd";
  TFluxSerialisable* lu = nullptr;
  EXPECT_EQ(Code([&] { Serveur->RecupererDocumentDeStageClient(d, lu); }), kFichierExterneDesynchronise);
  EXPECT_EQ(lu, nullptr);
  EXPECT_THROW(Serveur->RecupererDocumentDeStageClient(999, lu), EExceptionArticleInexistant);
}

// Deleting documents: a file already gone does not stop it, a missing
// document is listed, the others go with their files.
TEST_F(DocumentsStages, SuppressionTableau) {
  const uint32_t s = Stage(7);
  const uint32_t a = Document(s, "a.txt", "abc");
  const uint32_t b = Document(s, "b.txt", "abc");
  std::filesystem::remove(Base() + "/DocStage/7/a.txt");
  const uint32_t tableau[] = {a, 999, b};
  Intf<IResultat> r = Documents->SupprimerTableau(tableau, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t;
  ASSERT_TRUE(r && Supports(r, t));
  EXPECT_EQ(t->GetNumerosEnEchec(), V{999});
  EXPECT_EQ(Nombres(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(SurDisque().count("Base/DocStage/7/b.txt"), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// The internship's deletion takes its documents and their stored files in
// its transaction: undone by the enclosing transaction, records and files
// come back; done, nothing of them is left.
TEST_F(DocumentsStages, SuppressionDuStageAvecSesFichiers) {
  const uint32_t s = Stage(8);
  Document(s, "a.txt", "abc");
  Document(s, "b.txt", "xyz");
  Stages->ModifierDates(s, {CreerIntervalDateTime(TDateTime(45100), TDateTime(45130))});
  const auto avant = Nombres();
  const auto disque = SurDisque();
  {
    Intf<ITransactionBase> englobante;
    Magasin->DebuterTransaction(false, englobante);
    Stages->Supprimer(s);
    EXPECT_EQ(Racine->XiStage()->Donnees(s), nullptr);
    englobante->Rollback();
  }
  EXPECT_NE(Racine->XiStage()->Donnees(s), nullptr);
  EXPECT_EQ(Nombres(), avant);
  EXPECT_EQ(SurDisque(), disque);
  EXPECT_EQ(Contenu("Base/DocStage/8/b.txt"), "xyz");

  Stages->Supprimer(s);
  EXPECT_EQ(Racine->XiStage()->Donnees(s), nullptr);
  EXPECT_EQ(Nombres(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(Racine->XiDatesDeStage()->GetNbArticles(), 0u);
  for (const std::string& f : SurDisque()) EXPECT_EQ(f.find("DocStage"), std::string::npos) << f;
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_THROW(Stages->Supprimer(s), EExceptionArticleInexistant);
}

}  // namespace kc::essai_documents_stages
