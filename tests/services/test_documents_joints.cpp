// The attached-document service: the stored name of a document, its
// creation with a link in one transaction, the refusals of a name that is
// not one plain file name and of a protected teacher, the links, the
// deletion with its links and file, and a store that fails.
#include <gtest/gtest.h>

#include <functional>

#include "clientserver/orders/AppelExterieur.h"
#include "tests/services/ProgrammesEssai.h"

namespace kc::essai_documents_joints {

class DocumentsJoints : public essai_services::Programmes {
 protected:
  const TypeDocumentJoint* D(uint32_t n) { return Racine->XiDocumentJoint()->Donnees(n); }
  const TypeFichierExterne* F(uint32_t n) { return Racine->XiFichierExterne()->Donnees(n); }
  // Documents, links and files.
  std::vector<uint32_t> Empreinte() {
    return {Racine->XiDocumentJoint()->GetNbArticles(), Racine->XiRelationDocumentJoint()->GetNbArticles(),
            Racine->XiFichierExterne()->GetNbArticles()};
  }
};

// The teacher of Ident 57 and Cours1.pdf give the stored name 57\Cours1.pdf
// (genre 1); the record keeps the teacher, the file and the client's path;
// with a content, the link is made in the same transaction. The content
// comes back from the file; a replacement writes the file and the path.
TEST_F(DocumentsJoints, CreationCheminEtLien) {
  uint32_t prof = 0;
  while (Racine->XiRessource()->IdentDeNumero(prof) != 57) prof = Prof("P" + std::to_string(prof));
  const uint32_t contenu = Contenu(Programme(prof, "Algèbre"), "Groupes");
  auto flux = Flux("%PDF-1.4");
  uint32_t n = 0;
  Documents->Creer(prof, "Cours1.pdf", "C:\\Users\\prof\\Cours1.pdf", flux.get(), contenu, n);
  ASSERT_NE(n, 0u);
  EXPECT_FALSE(TransactionOuverte());
  ASSERT_NE(D(n), nullptr);
  EXPECT_EQ(D(n)->NumeroRessource, prof);
  EXPECT_EQ(D(n)->PathOriginalSurClient, "C:\\Users\\prof\\Cours1.pdf");
  const uint32_t fichier = D(n)->NumeroFichierExterne;
  EXPECT_EQ(Fichiers->Journal, std::vector<std::string>{"creer 57\\Cours1.pdf 1"});
  EXPECT_EQ(F(fichier)->CheminRelatif, "57\\Cours1.pdf");
  EXPECT_EQ(DocumentsDe(contenu), std::vector<uint32_t>{n});

  TFluxSerialisable* lu = nullptr;
  EXPECT_TRUE(DocumentsServeur->RecupererDocumentJointClient(n, lu));
  ASSERT_NE(lu, nullptr);
  TPossede<TFluxSerialisable> garde(lu);
  EXPECT_EQ(essai_services::TFichiersExternesEssai::Octets(lu), "%PDF-1.4");

  auto autre = Flux("%PDF-1.7");
  Documents->Modifier(n, "D:\\Cours1.pdf", autre.get());
  EXPECT_EQ(D(n)->PathOriginalSurClient, "D:\\Cours1.pdf");
  EXPECT_EQ(Fichiers->Contenus[fichier], "%PDF-1.7");
  EXPECT_EQ(Fichiers->Journal.back(), "modifier " + std::to_string(fichier));

  Documents->ModifierNom(n, "Cours2.pdf");
  EXPECT_EQ(F(fichier)->CheminRelatif, "57\\Cours2.pdf");
  EXPECT_EQ(Fichiers->Journal.back(), "renommer " + std::to_string(fichier) + " 57\\Cours2.pdf physique");
}

// A name that is not one plain file name is refused before the store is
// asked, at creation and at renaming; the stored name stays.
TEST_F(DocumentsJoints, NomsRefusesAvantLeStockage) {
  const uint32_t prof = Prof("Martin");
  const uint32_t n = Document(prof, "Plan.odt");
  const std::string chemin = F(D(n)->NumeroFichierExterne)->CheminRelatif;
  Fichiers->Journal.clear();
  const auto avant = Empreinte();
  for (const std::string& nom : std::vector<std::string>{"", ".", "..", "..\\12\\Plan.odt", "../Plan.odt",
                                                         "sous/Plan.odt", "C:Plan.odt", std::string("Pl\0an", 5)}) {
    SCOPED_TRACE(nom);
    auto flux = Flux("x");
    uint32_t cree = 99;
    EXPECT_NE(Issue([&] { Documents->Creer(prof, nom, "", flux.get(), 0, cree); }), "");
    EXPECT_EQ(cree, 0u);
    EXPECT_NE(Issue([&] { Documents->ModifierNom(n, nom); }), "");
  }
  EXPECT_TRUE(Fichiers->Journal.empty());
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_EQ(F(D(n)->NumeroFichierExterne)->CheminRelatif, chemin);
  EXPECT_FALSE(TransactionOuverte());
}

// A store that fails leaves no document, no link and no file record; a
// failing replacement keeps the path; the missing store is named.
TEST_F(DocumentsJoints, StockageEnEchec) {
  const uint32_t prof = Prof("Durand");
  const uint32_t contenu = Contenu(Programme(prof, "Histoire"), "Rome");
  const uint32_t n = Document(prof, "Rome.pdf");
  const auto avant = Empreinte();
  Fichiers->Echec = true;
  auto flux = Flux("x");
  uint32_t cree = 99;
  EXPECT_EQ(Issue([&] { Documents->Creer(prof, "Carthage.pdf", "C:\\Carthage.pdf", flux.get(), contenu, cree); }),
            "stockage refusé");
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_TRUE(DocumentsDe(contenu).empty());
  EXPECT_EQ(Issue([&] { Documents->Modifier(n, "autre", flux.get()); }), "stockage refusé");
  EXPECT_EQ(D(n)->PathOriginalSurClient, "C:\\cours\\Rome.pdf");
  EXPECT_FALSE(TransactionOuverte());

  Liste.SetProxy(IServiceFichierExterne::IID, nullptr);
  EXPECT_EQ(Issue([&] { Documents->Creer(prof, "Carthage.pdf", "", flux.get(), 0, cree); }),
            "Service indisponible : IServiceFichierExterne");
  EXPECT_EQ(Empreinte(), avant);
}

// A link made twice is refused ("Cet article existe déjà"), one that does
// not exist cannot be removed ("Article Inexistant"); both articles must
// exist.
TEST_F(DocumentsJoints, Liens) {
  const uint32_t prof = Prof("Petit");
  const uint32_t programme = Programme(prof, "Chimie");
  const uint32_t c1 = Contenu(programme, "Atomes"), c2 = Contenu(programme, "Molécules");
  const uint32_t n = Document(prof, "TP.pdf", c1);
  EXPECT_EQ(Issue([&] { Documents->AjouterAuProgrammeContenu(n, c1); }), "Cet article existe déjà");
  Documents->AjouterAuProgrammeContenu(n, c2);
  EXPECT_EQ(DocumentsDe(c2), std::vector<uint32_t>{n});
  Documents->EnleverAuProgrammeContenu(n, c1);
  EXPECT_TRUE(DocumentsDe(c1).empty());
  EXPECT_EQ(Issue([&] { Documents->EnleverAuProgrammeContenu(n, c1); }), "Article Inexistant");
  EXPECT_EQ(Issue([&] { Documents->AjouterAuProgrammeContenu(999, c1); }), "inexistant");
  EXPECT_EQ(Issue([&] { Documents->AjouterAuProgrammeContenu(n, 999); }), "inexistant");
  EXPECT_EQ(Issue([&] { Documents->EnleverAuProgrammeContenu(n, 999); }), "inexistant");
  auto flux = Flux("x");
  uint32_t cree = 0;
  EXPECT_EQ(Issue([&] { Documents->Creer(prof, "Autre.pdf", "", flux.get(), 999, cree); }), "inexistant");
  EXPECT_EQ(Issue([&] { Documents->Creer(999, "Autre.pdf", "", flux.get(), 0, cree); }), "inexistant");
}

// Deleting a document linked to three contents removes the links, the
// document and its file (a file missing on disk accepted); under
// OOT_ContinuerSiErreur a missing number is reported and the others go.
TEST_F(DocumentsJoints, SuppressionAvecLiensEtFichier) {
  const uint32_t prof = Prof("Leroy");
  const uint32_t programme = Programme(prof, "Physique");
  const uint32_t c1 = Contenu(programme, "1"), c2 = Contenu(programme, "2"), c3 = Contenu(programme, "3");
  const uint32_t n = Document(prof, "Ondes.pdf", c1);
  Documents->AjouterAuProgrammeContenu(n, c2);
  Documents->AjouterAuProgrammeContenu(n, c3);
  const uint32_t garde = Document(prof, "Optique.pdf", c1);
  const uint32_t fichier = D(n)->NumeroFichierExterne;
  const uint32_t tableau[] = {n, 999};
  Intf<IResultatOperationTableau> t = Tableau(Documents->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{999});
  EXPECT_EQ(D(n), nullptr);
  EXPECT_EQ(F(fichier), nullptr);
  EXPECT_EQ(Fichiers->Journal.back(), "supprimer " + std::to_string(fichier) + " absent accepté");
  EXPECT_EQ(DocumentsDe(c1), std::vector<uint32_t>{garde});
  EXPECT_TRUE(DocumentsDe(c2).empty());
  EXPECT_TRUE(DocumentsDe(c3).empty());
  EXPECT_FALSE(TransactionOuverte());
}

// A protected teacher is refused at creation, from inside too; called from
// another process every change of one of his documents is refused, and
// nothing changes; from inside the changes go.
TEST_F(DocumentsJoints, RessourceProtegee) {
  const uint32_t salle = SalleProtegee("Labo");
  auto flux = Flux("x");
  uint32_t cree = 99;
  EXPECT_EQ(Issue([&] { Documents->Creer(salle, "Plan.pdf", "", flux.get(), 0, cree); }), "Article protégé");
  EXPECT_EQ(cree, 0u);
  EXPECT_TRUE(Fichiers->Journal.empty());

  // A document of the room written before its protection.
  TypeRessource r = *Racine->XiRessource()->Donnees(salle);
  r.Protection = TypeProtectionAcces::AccesLibre;
  Racine->XiRessource()->Modifier(salle, r);
  const uint32_t contenu = Contenu(Programme(Prof("Roux"), "Sécurité"), "Consignes");
  const uint32_t n = Document(salle, "Plan.pdf", contenu);
  r.Protection = TypeProtectionAcces::AccesProtege;
  Racine->XiRessource()->Modifier(salle, r);
  Fichiers->Journal.clear();
  const uint32_t tableau[] = {n};
  const struct {
    const char* operation;
    std::function<void()> appel;
  } cas[] = {
      {"Modifier", [&] { Documents->Modifier(n, "autre", flux.get()); }},
      {"ModifierNom", [&] { Documents->ModifierNom(n, "Autre.pdf"); }},
      {"EnleverAuProgrammeContenu", [&] { Documents->EnleverAuProgrammeContenu(n, contenu); }},
      {"AjouterAuProgrammeContenu", [&] { Documents->AjouterAuProgrammeContenu(n, contenu); }},
      {"SupprimerTableau",
       [&] {
         if (Intf<IResultat> r = Documents->SupprimerTableau(tableau, OOT_ContinuerSiErreur))
           throw Exception(essai_services::MessageElement(r));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    TGardeAppelExterieur garde(c.operation);
    const std::string issue = Issue(c.appel);
    EXPECT_NE(issue.find("Article protégé"), std::string::npos) << issue;
  }
  EXPECT_TRUE(Fichiers->Journal.empty());
  EXPECT_EQ(DocumentsDe(contenu), std::vector<uint32_t>{n});
  ASSERT_NE(D(n), nullptr);
  // From inside.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(Issue(c.appel), "");
  }
  EXPECT_EQ(D(n), nullptr);
}

}  // namespace kc::essai_documents_joints
