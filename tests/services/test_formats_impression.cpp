// The print-format service with the real external-file store under a test
// folder: the stored name and genre of models and personal formats, the
// content read back, the check of a file changed behind the base, the date
// kept by a personal format, the two deletions, and names that would leave
// the store's folder refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/Etablissements.h"
#include "services/ServiceFormatImpression.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_formats_impression {

using essai_services::Issue;
using GF = TypeGenreFormatImpression;

class FormatsImpression : public essai_services::RacineAvecFichiers {
 protected:
  void SetUp() override {
    RacineAvecFichiers::SetUp();
    Service<TServiceFormatImpression>();
    S = Liste.GetService<IServiceFormatImpression>();
    ASSERT_TRUE(S);
  }
  void TearDown() override {
    S = nullptr;
    RacineAvecFichiers::TearDown();
  }
  // Creates the format and answers its number (Creer answers none).
  uint32_t Format(const std::string& nom, GF genre, const std::string& octets) {
    S->Creer(nom, genre, Flux(octets).get());
    TypeFormatImpression cle;
    cle.GenreFormat = genre;
    cle.NomDuFormat = nom;
    return Racine->XiFormatImpression()->FIndexGenreNom->ChercherNumero(cle);
  }
  const TypeFormatImpression* F(uint32_t n) { return Racine->XiFormatImpression()->Donnees(n); }
  const TypeFichierExterne* Fichier(uint32_t format) {
    return Racine->XiFichierExterne()->Donnees(F(format)->NumeroFichierExterne);
  }
  std::string Chemin(uint32_t format) { return Racine->XiFichierExterne()->GetCheminComplet(F(format)->NumeroFichierExterne); }
  bool Synchrone(uint32_t format) {
    bool r = true;
    S->VerifierStreamFichier(format, r);
    return r;
  }
  std::string Lu(uint32_t format) {
    TFluxSerialisable* lu = nullptr;
    S->RecupererStreamFichier(format, lu);
    TPossede<TFluxSerialisable> garde(lu);
    return lu ? std::string(lu->Octets()) : "(nul)";
  }

  Intf<IServiceFormatImpression> S;
};

// A model named Bulletin is stored as Bulletin.mimp under genre 4, a
// personal format of that name as Bulletin under genre 5; both read back.
TEST_F(FormatsImpression, NomsEtGenresStockes) {
  const uint32_t m = Format("Bulletin", GF::GFI_Modele, "modèle");
  const uint32_t p = Format("Bulletin", GF::GFI_FormatPerso, "perso");
  ASSERT_NE(m, 0u);
  ASSERT_NE(p, 0u);
  EXPECT_EQ(Fichier(m)->CheminRelatif, "Bulletin.mimp");
  EXPECT_EQ(Fichier(m)->Genre, 4u);
  EXPECT_EQ(Fichier(p)->CheminRelatif, "Bulletin");
  EXPECT_EQ(Fichier(p)->Genre, 5u);
  EXPECT_EQ(Lu(m), "modèle");
  EXPECT_EQ(Lu(p), "perso");
  EXPECT_TRUE(std::filesystem::exists(Chemin(m)));
  EXPECT_GT(F(m)->DateModification.Valeur(), 0.0);
  EXPECT_FALSE(TransactionOuverte());
  S->ModifierNom(m, "Relevé");
  EXPECT_EQ(F(m)->NomDuFormat, "Relevé");
  EXPECT_EQ(Fichier(m)->CheminRelatif, "Relevé.mimp");
  EXPECT_TRUE(std::filesystem::exists(Chemin(m)));
  EXPECT_EQ(Lu(m), "modèle");
}

// The check: true for a file as stored, false once it is changed on disk
// behind the base, false for a format that does not exist.
TEST_F(FormatsImpression, VerificationDuFichier) {
  const uint32_t m = Format("Bulletin", GF::GFI_Modele, "contenu");
  EXPECT_TRUE(Synchrone(m));
  {
    std::ofstream sortie(Chemin(m), std::ios::binary | std::ios::trunc);
    sortie << "contenu changé";
  }
  EXPECT_FALSE(Synchrone(m));
  EXPECT_FALSE(Synchrone(999));
  EXPECT_EQ(Issue([&] { Lu(999); }), "inexistant");
}

// A new content: a model's date changes, a personal format's stays.
TEST_F(FormatsImpression, DateSelonLeGenre) {
  const uint32_t m = Format("Modèle", GF::GFI_Modele, "a");
  const uint32_t p = Format("Perso", GF::GFI_FormatPerso, "a");
  for (uint32_t n : {m, p}) {
    TypeFormatImpression f = *F(n);
    f.DateModification = TDateTime(40000.0);
    Racine->XiFormatImpression()->Modifier(n, f);
  }
  S->ModifierStreamFichier(m, Flux("b").get());
  S->ModifierStreamFichier(p, Flux("b").get());
  EXPECT_GT(F(m)->DateModification.Valeur(), 40000.0);
  EXPECT_EQ(F(p)->DateModification.Valeur(), 40000.0);
  EXPECT_EQ(Lu(m), "b");
  EXPECT_EQ(Lu(p), "b");
  EXPECT_TRUE(Synchrone(p));
}

// Supprimer takes the file off the disk; SupprimerArticle leaves it there.
TEST_F(FormatsImpression, Suppressions) {
  const uint32_t a = Format("A", GF::GFI_Modele, "a");
  const uint32_t b = Format("B", GF::GFI_Modele, "b");
  const std::string cheminA = Chemin(a), cheminB = Chemin(b);
  S->Supprimer(a);
  EXPECT_FALSE(Racine->XiFormatImpression()->ArticleExiste(a));
  EXPECT_FALSE(std::filesystem::exists(cheminA));
  S->SupprimerArticle(b);
  EXPECT_FALSE(Racine->XiFormatImpression()->ArticleExiste(b));
  EXPECT_TRUE(std::filesystem::exists(cheminB));
  EXPECT_EQ(NbFichiers(), 0u);
  EXPECT_EQ(Issue([&] { S->Supprimer(a); }), "inexistant");
  EXPECT_FALSE(TransactionOuverte());
}

// A name with a separator or "..", or empty, is refused at creation and at
// renaming before anything is written: no format, no file record, nothing
// on disk outside what was there.
TEST_F(FormatsImpression, NomsQuiQuittentLeDossierRefuses) {
  const uint32_t m = Format("Bulletin", GF::GFI_Modele, "x");
  const auto disque = SurDisque();
  const size_t fichiers = NbFichiers();
  for (const std::string& nom : std::vector<std::string>{"", ".", "..", "../Bulletin", "..\\Bulletin", "a/b", "a\\b",
                                                         "C:Bulletin", std::string("Bu\0l", 4)}) {
    SCOPED_TRACE(nom);
    for (GF genre : {GF::GFI_Modele, GF::GFI_FormatPerso})
      EXPECT_NE(Issue([&] { S->Creer(nom, genre, Flux("y").get()); }), "");
    EXPECT_NE(Issue([&] { S->ModifierNom(m, nom); }), "");
  }
  EXPECT_EQ(Racine->XiFormatImpression()->GetNbArticles(), 1u);
  EXPECT_EQ(NbFichiers(), fichiers);
  EXPECT_EQ(SurDisque(), disque);
  EXPECT_EQ(F(m)->NomDuFormat, "Bulletin");
  EXPECT_EQ(Fichier(m)->CheminRelatif, "Bulletin.mimp");
  EXPECT_FALSE(TransactionOuverte());
}

// A personal format may live in the users' folder: exactly that folder and
// one plain name; a model may not, nor any other folder or form.
TEST_F(FormatsImpression, FormatPersonnelDansLeDossierDesUtilisateurs) {
  const std::string nom = "UTILISATEURS\\01_0000002a_04.imp";
  const uint32_t p = Format(nom, GF::GFI_FormatPerso, "<FormatImpression/>");
  ASSERT_NE(p, 0u);
  EXPECT_EQ(Fichier(p)->CheminRelatif, nom);
  EXPECT_EQ(Lu(p), "<FormatImpression/>");
  EXPECT_TRUE(Synchrone(p));
  EXPECT_NE(Chemin(p).find("/UTILISATEURS/01_0000002a_04.imp"), std::string::npos) << Chemin(p);
  EXPECT_TRUE(std::filesystem::exists(Chemin(p)));

  const auto disque = SurDisque();
  const size_t fichiers = NbFichiers();
  struct Cas {
    std::string nom;
    GF genre;
  };
  const std::vector<Cas> refuses = {
      {nom, GF::GFI_Modele},
      {"UTILISATEURS\\", GF::GFI_FormatPerso},
      {"UTILISATEURS\\..", GF::GFI_FormatPerso},
      {"UTILISATEURS\\a\\b", GF::GFI_FormatPerso},
      {"UTILISATEURS\\a/b", GF::GFI_FormatPerso},
      {"UTILISATEURS/a", GF::GFI_FormatPerso},
      {"utilisateurs\\a", GF::GFI_FormatPerso},
      {"AUTRES\\a", GF::GFI_FormatPerso},
      {"\\UTILISATEURS\\a", GF::GFI_FormatPerso},
  };
  for (const Cas& c : refuses) {
    SCOPED_TRACE(c.nom);
    EXPECT_NE(Issue([&] { S->Creer(c.nom, c.genre, Flux("y").get()); }), "");
  }
  EXPECT_EQ(NbFichiers(), fichiers);
  EXPECT_EQ(SurDisque(), disque);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_formats_impression
