// The initial articles of the absence reasons, the SMS templates and the
// letter templates, made through the real services: the eleven default
// reasons of a new base, the three connection SMS templates (and no
// example), and the predefined letter templates from their master documents
// in the base's folder or in the program's folder of originals (moved to a
// test folder), a damaged document restored, nothing with the flag.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/Absences.h"
#include "netbase/tables/NetTableKC_Absences.h"
#include "netbase/tables/NetTableKC_Messagerie.h"
#include "platform/Fichiers.h"
#include "services/ServicesLettres.h"
#include "services/ServicesModelesMessages.h"
#include "services/ServicesVieScolaire.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_articles_initiaux_messagerie {

using G = TypeGenreIndividu;
using C = TypeCategorieMessage;
using O = TypeOrigineCreationLettreType;

// --- reasons

class ArticlesInitiauxMotifs : public essai_services::RacineDesServices {
 protected:
  // The base class goes first because the lines below dereference Racine. The list is tied to the
  // root before the service is created and the manager declared, so both are in place when a test
  // calls CreerArticlesInitiaux.
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceMotifAbsence>();
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiMotifAbsence>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMotifAbsence>(Racine.get())));
  }
  void TearDown() override {
    // Passing nullptr unties the list from the root while both still exist; the base class takes
    // the fixture down only afterwards.
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
};

TEST_F(ArticlesInitiauxMotifs, ANewBaseGetsTheElevenReasonsInOrder) {
  struct Motif {
    const char* libelle;
    TColor couleur;
    bool justifie, parDefaut;
  };
  // The order of this table matters: entry i is compared with the i-th reason by rising Ident, and
  // the checks on the justified and unjustified reasons below rely on positions 9 and 10.
  const Motif attendus[] = {
      {"Motif non encore connu", 0xC0C0C0, false, true}, {"Exclusion temporaire", 0x0000FF, true, false},
      {"Maladie avec certificat", 0x00FF00, true, false}, {"Maladie sans certificat", 0x008000, true, false},
      {"Problème de transport", 0xFF0000, true, false},   {"Raison familiale", 0x00FFFF, true, false},
      {"RDV médical extérieur", 0x408000, true, false},   {"RDV administratif", 0x0080FF, true, false},
      {"Sans excuses", 0x8080FF, false, false},           {"Justifié", 0x80FF80, true, false},
      {"Injustifié", 0x8080FF, false, false},
  };
  // The typeid limits the run to the manager declared for this table; nullptr would run it for all
  // tables.
  Racine->CreerArticlesInitiaux(&typeid(TXiMotifAbsence), false);
  TXiMotifAbsence* motifs = Racine->XiMotifAbsence();
  std::vector<uint32_t> numeros;
  for (uint32_t n : motifs->Numeros()) numeros.push_back(n);
  ASSERT_EQ(numeros.size(), std::size(attendus));
  // Sorting by Ident gives the order of creation, so the test does not depend on the order in
  // which Numeros lists the rows.
  std::sort(numeros.begin(), numeros.end(),
            [&](uint32_t a, uint32_t b) { return motifs->Donnees(a)->Ident < motifs->Donnees(b)->Ident; });
  for (size_t i = 0; i < numeros.size(); ++i) {
    const TypeMotifAbsence& m = *motifs->Donnees(numeros[i]);
    EXPECT_EQ(m.Libelle, attendus[i].libelle) << i;
    EXPECT_EQ(m.Couleur, attendus[i].couleur) << m.Libelle;
    EXPECT_EQ(m.EstJustifie, attendus[i].justifie) << m.Libelle;
    EXPECT_EQ(m.EstParDefaut, attendus[i].parDefaut) << m.Libelle;
  }
  // The table must also know which reasons stand for justified and unjustified. Index 9 is
  // "Justifié" and index 10 "Injustifié"; several other reasons carry the same EstJustifie value,
  // so the flag alone would not single them out.
  EXPECT_EQ(motifs->GetMotifJustifie(), numeros[9]);
  EXPECT_EQ(motifs->GetMotifInjustifie(), numeros[10]);
  EXPECT_FALSE(TransactionOuverte());
  // A second run makes nothing more.
  Racine->CreerArticlesInitiaux(&typeid(TXiMotifAbsence), false);
  EXPECT_EQ(motifs->GetNbArticles(), 11u);
}

// One row of any label is enough to hold back the defaults: "Grève" is not among the eleven, yet
// the count stays at 1 and does not become 12.
TEST_F(ArticlesInitiauxMotifs, ATableThatHeldAReasonGetsNone) {
  TypeMotifAbsence m;
  // InitialiserArticle runs before the label is set, so that it cannot overwrite "Grève".
  Racine->XiMotifAbsence()->InitialiserArticle(m);
  m.Libelle = "Grève";
  Racine->XiMotifAbsence()->Creer(m);
  Racine->CreerArticlesInitiaux(&typeid(TXiMotifAbsence), false);
  EXPECT_EQ(Racine->XiMotifAbsence()->GetNbArticles(), 1u);
}

// --- SMS templates

class ArticlesInitiauxSMS : public essai_services::RacineDesServices {
 protected:
  // The SMS service is deliberately not created here: each test decides whether it is present,
  // which is what separates the two tests below.
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiSMSType>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxSMSType>(Racine.get())));
  }
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
  std::vector<const TypeSMSTypeCP*> Modeles() {
    std::vector<const TypeSMSTypeCP*> v;
    for (uint32_t n : Racine->XiSMSType()->Numeros()) v.push_back(Racine->XiSMSType()->Donnees(n));
    // Rising Ident puts the templates in the order they were made, so that index i can be matched
    // with the expected entry i.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->Ident < b->Ident; });
    return v;
  }
};

TEST_F(ArticlesInitiauxSMS, ANewBaseGetsTheThreeConnectionTemplatesAndNoExample) {
  Service<TServiceSMSType>();
  Racine->CreerArticlesInitiaux(&typeid(TXiSMSType), false);
  const auto modeles = Modeles();
  // An ASSERT is needed here, since the loop below reads modeles[0] to modeles[2] and must not run
  // on a shorter vector.
  ASSERT_EQ(modeles.size(), 3u);
  struct Attendu {
    const char* libelle;
    G genre;
    const char* texte;
    uint32_t visibilite;
  };
  const Attendu attendus[] = {
      {"Connexion des enseignants", G::GI_Enseignant,
       "«EspaceNET»\r\nIdentifiant : «IdentNetEns.» Mot de passe : «MotDePasseEns.»", 0},
      {"Connexion des étudiants", G::GI_Etudiant,
       "«EspaceNET»\r\nIdentifiant : «IdentNetEtu.» Mot de passe : «MotDePasseEtu.»", 1},
      {"Connexion des personnels", G::GI_Personnel,
       "Connexion à Kaleidochrone\r\nIdentifiant : «IdentifiantPer.» Mot de passe : «MotDePassePer.»", 0},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(modeles[i]->Libelle, attendus[i].libelle);
    // The stored fields whose names start with an underscore are compared as plain integers, hence
    // the casts on the enum values.
    EXPECT_EQ(modeles[i]->_GenreDestinataire, static_cast<int32_t>(attendus[i].genre));
    EXPECT_EQ(modeles[i]->_Categorie, static_cast<int32_t>(C::CM_MotDePasse));
    EXPECT_EQ(modeles[i]->_OrigineCreation, static_cast<int32_t>(TypeOrigineCreationSMSType::OCSMST_Expl_MotDePasse));
    EXPECT_EQ(modeles[i]->Texte, attendus[i].texte);
    EXPECT_EQ(modeles[i]->_OptionsVisibilite, attendus[i].visibilite);
    // The set of protected articles holds article numbers, not idents, so the ident is first
    // turned into a number.
    EXPECT_TRUE(Racine->XiSMSType()->ArticlesProteges().Contains(Racine->XiSMSType()->NumeroDeIdent(modeles[i]->Ident)));
  }
  // A second run finds them.
  Racine->CreerArticlesInitiaux(&typeid(TXiSMSType), false);
  EXPECT_EQ(Modeles().size(), 3u);
  EXPECT_FALSE(TransactionOuverte());
}

// The manager is declared but finds no service to make the templates with. The run must then end
// quietly with an empty table.
TEST_F(ArticlesInitiauxSMS, WithoutTheServiceNeitherIsMade) {
  Racine->CreerArticlesInitiaux(&typeid(TXiSMSType), false);
  EXPECT_TRUE(Modeles().empty());
}

// --- letter templates

class ArticlesInitiauxLettres : public essai_services::RacineAvecFichiers {
 protected:
  // RacineAvecFichiers supplies the external files that letter templates need, on top of the root.
  // This SetUp does not tie the list of services itself, unlike the two fixtures above.
  void SetUp() override {
    RacineAvecFichiers::SetUp();
    Service<TServiceLettreType>();
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiLettreType>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxLettreType>(Racine.get())));
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a folder set by one test would still apply
    // to the next. Unsetting a variable that was not set does no harm, so this runs after all the
    // tests.
    unsetenv("KC_DOSSIER_ORIGINAUX");
    RacineAvecFichiers::TearDown();
  }
  // The order is part of the contract: name i is the master document of the i-th template by
  // rising Ident, and the first test indexes this list beside its expected table. A new name must
  // go in at the same position in both.
  static const std::vector<std::string>& Noms() {
    static const std::vector<std::string> noms = {
        "ENS_MOTDEPASSE.COU",    "ETU_MOTDEPASSE.COU",    "ETU_RELEVEABS.COU",     "PAR_RELEVEABS.COU",
        "PER_MOTDEPASSE.COU",    "ETU_ABSENTEISME.COU",   "PAR_ABSENTEISME.COU",   "ETU_DEMANDEJUSTIF.COU",
        "PAR_DEMANDEJUSTIF.COU", "ETU_CONVOCATION_ORAL.COU", "PAR_MOTDEPASSE.COU"};
    return noms;
  }
  void EcrireDocuments(const std::string& dossier) {
    std::filesystem::create_directories(dossier);
    // Each document contains its own file name, for example "{\rtf1 PAR_MOTDEPASSE.COU}", so
    // reading a template's file back tells which master it came from. The stream is a temporary,
    // closed at the end of the statement, so the content is on disk before the manager runs.
    for (const std::string& n : Noms()) std::ofstream(dossier + "/" + n, std::ios::binary) << "{\\rtf1 " << n << "}";
  }
  std::vector<const TypeLettreTypeCP*> Modeles() {
    std::vector<const TypeLettreTypeCP*> v;
    for (uint32_t n : Racine->XiLettreType()->Numeros()) v.push_back(Racine->XiLettreType()->Donnees(n));
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->Ident < b->Ident; });
    return v;
  }
};

TEST_F(ArticlesInitiauxLettres, ElevenTemplatesFromTheMasterDocumentsOfTheBaseFolder) {
  const std::string dossier = Racine->XiFichierExterne()->GetRepertoireRacine(2);
  // Checked before anything is written: the documents must land under this test's base folder, and
  // a path elsewhere stops the test here.
  ASSERT_EQ(dossier.rfind(Base(), 0), 0u) << dossier;
  EcrireDocuments(dossier);
  Racine->CreerArticlesInitiaux(&typeid(TXiLettreType), false);
  const auto modeles = Modeles();
  ASSERT_EQ(modeles.size(), 11u);
  struct Attendu {
    O origine;
    const char* libelle;
    G destinataire, cible;
    C categorie;
    uint32_t visibilite;
  };
  // Recipient and target differ for parents: an absence statement goes to a parent but concerns a
  // student, while the parent's password letter concerns the parent. Labels repeat between
  // recipients, so the origin is what tells two templates apart.
  const Attendu attendus[] = {
      {O::OCLT_Pre_EnsMotDePasse, "Mot de passe", G::GI_Enseignant, G::GI_Enseignant, C::CM_MotDePasse, 0},
      {O::OCLT_Pre_EtuMotDePasse, "Mot de passe", G::GI_Etudiant, G::GI_Etudiant, C::CM_MotDePasse, 1},
      {O::OCLT_Pre_EtuReleveAbs, "Relevé d'absences", G::GI_Etudiant, G::GI_Etudiant, C::CM_Absence, 1},
      {O::OCLT_Pre_ParReleveAbs, "Relevé d'absences", G::GI_Parent, G::GI_Etudiant, C::CM_Absence, 1},
      {O::OCLT_Pre_PersonnelMotDePasse, "Mot de passe", G::GI_Personnel, G::GI_Personnel, C::CM_MotDePasse, 0},
      {O::OCLT_Pre_EtuAbsenteisme, "Suivi de l'absentéisme", G::GI_Etudiant, G::GI_Etudiant, C::CM_Absenteisme, 1},
      {O::OCLT_Pre_ParAbsenteisme, "Suivi de l'absentéisme", G::GI_Parent, G::GI_Etudiant, C::CM_Absenteisme, 1},
      {O::OCLT_Pre_EtuDemandeJustif, "Demande de justificatif", G::GI_Etudiant, G::GI_Etudiant, C::CM_Absence, 1},
      {O::OCLT_Pre_ParDemandeJustif, "Demande de justificatif", G::GI_Parent, G::GI_Etudiant, C::CM_Absence, 1},
      {O::OCLT_Pre_EtuConvocOral, "Convocation oral", G::GI_Etudiant, G::GI_Etudiant, C::CM_Oral, 1},
      {O::OCLT_Pre_ParMotDePasse, "Mot de passe", G::GI_Parent, G::GI_Parent, C::CM_MotDePasse, 1},
  };
  for (size_t i = 0; i < 11; ++i) {
    const TypeLettreTypeCP& m = *modeles[i];
    EXPECT_EQ(m._OrigineCreation, static_cast<int32_t>(attendus[i].origine)) << i;
    EXPECT_EQ(m.Libelle, attendus[i].libelle) << i;
    EXPECT_EQ(m._GenreDestinataire, static_cast<int32_t>(attendus[i].destinataire)) << i;
    EXPECT_EQ(m._GenreCible, static_cast<int32_t>(attendus[i].cible)) << i;
    EXPECT_EQ(m._Categorie, static_cast<int32_t>(attendus[i].categorie)) << i;
    EXPECT_EQ(m._OptionsVisibilite, attendus[i].visibilite) << i;
    // The content proves that template i took master i; with labels such as "Mot de passe" shared
    // by four templates, a swap would not show in the label.
    EXPECT_EQ(Relu(m.NumeroFichierExterne), "{\\rtf1 " + Noms()[i] + "}") << i;
    EXPECT_TRUE(Racine->XiLettreType()->ArticlesProteges().Contains(Racine->XiLettreType()->NumeroDeIdent(m.Ident)));
  }
  EXPECT_FALSE(TransactionOuverte());

  // A template whose document was deleted gets it back, without a new article.
  const uint32_t identParent = modeles[10]->Ident;
  // The ident and the file number are copied out before the second run, so that nothing later
  // reads through the pointers gathered in modeles.
  const uint32_t fichier = modeles[10]->NumeroFichierExterne;
  const std::string chemin = Racine->XiFichierExterne()->GetCheminComplet(fichier);
  // remove returns false when there was no file, so this also proves that the document existed.
  // The next check confirms that the damage is seen, without which the repair would prove nothing.
  ASSERT_TRUE(std::filesystem::remove(chemin));
  ASSERT_FALSE(Racine->XiFichierExterne()->FichierPhysiqueValide(fichier));
  // The template's document was the master of the base's folder: the
  // program's folder (moved into this test's folder) gives it back.
  const std::string originaux = Dossier + "/Programme";
  setenv("KC_DOSSIER_ORIGINAUX", originaux.c_str(), 1);
  // The configuration is set up again after the variable changes, and only then is folder 11 asked
  // for, so that the documents go to the moved folder.
  Racine->XiFichierExterne()->InitialiserConfiguration(Dossier + "/Base.kal");
  EcrireDocuments(Racine->XiFichierExterne()->GetRepertoireRacine(11));
  Racine->CreerArticlesInitiaux(&typeid(TXiLettreType), false);
  // Still eleven: the repair gives the existing row a document and does not add a twelfth
  // template.
  EXPECT_EQ(Racine->XiLettreType()->GetNbArticles(), 11u);
  // The row is looked up again by its ident, and its file number is read afresh, so the test does
  // not require the repaired document to keep the old number.
  const TypeLettreTypeCP& repare = *Racine->XiLettreType()->Donnees(Racine->XiLettreType()->NumeroDeIdent(identParent));
  EXPECT_TRUE(Racine->XiFichierExterne()->FichierPhysiqueValide(repare.NumeroFichierExterne));
  EXPECT_EQ(Relu(repare.NumeroFichierExterne), "{\\rtf1 PAR_MOTDEPASSE.COU}");
}

// No master is written beforehand, so the empty table comes from the lack of documents: the
// manager and its service are both in place.
TEST_F(ArticlesInitiauxLettres, WithoutMasterDocumentsNoneAndNoError) {
  Racine->CreerArticlesInitiaux(&typeid(TXiLettreType), false);
  EXPECT_EQ(Racine->XiLettreType()->GetNbArticles(), 0u);
  // The base's folder of templates was made.
  EXPECT_TRUE(std::filesystem::is_directory(Racine->XiFichierExterne()->GetRepertoireRacine(2)));
}

TEST_F(ArticlesInitiauxLettres, WithTheFlagNothingIsLoadedNorCreated) {
  // The masters are written on purpose: with them present, only the flag can explain the empty
  // table.
  EcrireDocuments(Racine->XiFichierExterne()->GetRepertoireRacine(2));
  Racine->CreerArticlesInitiaux(&typeid(TXiLettreType), true);
  EXPECT_EQ(Racine->XiLettreType()->GetNbArticles(), 0u);
}

TEST_F(ArticlesInitiauxLettres, MasterDocumentsFromTheProgramFolderOfOriginals) {
  // The program's folder is moved to a folder of this test: the shared
  // build folder is never written.
  const std::string originaux = Dossier + "/Programme";
  setenv("KC_DOSSIER_ORIGINAUX", originaux.c_str(), 1);
  Racine->XiFichierExterne()->InitialiserConfiguration(Dossier + "/Base.kal");
  // Checked before writing, so that a path still leading to the real folder of originals stops the
  // test.
  ASSERT_EQ(Racine->XiFichierExterne()->GetRepertoireRacine(11).rfind(originaux, 0), 0u);
  EcrireDocuments(originaux);
  // A symbolic link in the base's folder is refused: the link's target is
  // not read, the template is not made from it.
  const std::string dossier = Racine->XiFichierExterne()->GetRepertoireRacine(2);
  std::filesystem::create_directories(dossier);
  std::ofstream(Dossier + "/secret.txt") << "secret";
  // The link takes the name of a master that also exists as an ordinary file among the originals.
  // The template is still not made, so a refused link does not lead to the other folder's copy.
  std::filesystem::create_symlink(Dossier + "/secret.txt", dossier + "/ENS_MOTDEPASSE.COU");
  Racine->CreerArticlesInitiaux(&typeid(TXiLettreType), false);
  const auto modeles = Modeles();
  // Eleven masters less the one hidden by the link leave ten.
  ASSERT_EQ(modeles.size(), 10u);
  for (const TypeLettreTypeCP* m : modeles) {
    EXPECT_NE(m->_OrigineCreation, static_cast<int32_t>(O::OCLT_Pre_EnsMotDePasse));
    EXPECT_NE(Relu(m->NumeroFichierExterne), "secret");
  }
  // With the first name of Noms missing, the second, ETU_MOTDEPASSE.COU, becomes the template with
  // the lowest Ident.
  EXPECT_EQ(Relu(modeles[0]->NumeroFichierExterne), "{\\rtf1 ETU_MOTDEPASSE.COU}");
}

}  // namespace kc::essai_articles_initiaux_messagerie
