/*
 * Checks establishments with their kinds and protected principal, print formats tied to external
 * files, import reports and sources, and changed translations. The tables come from one shared
 * root, so a reference made in one can block a deletion in another. Each helper creates one record
 * and returns its number, letting exceptions through for the tests that expect a refusal. Lists
 * are compared in order, because formats and import sources must come out newest first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Etablissements.h"
#include "model/FichiersExternes.h"
#include "model/ImportsTraductions.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_etablissements_imports {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;

struct Etablissements : ::testing::Test, essai::TBaseEssai {
  // These pointers are obtained from racine, which the base fixture must have set before the
  // members are initialised; this fixture does not free them.
  TXiGenreEtablissement* genresEtablissement = racine->XiGenreEtablissement();
  TXiEtablissement* etablissements = racine->XiEtablissement();
  TXiFormatImpression* formats = racine->XiFormatImpression();
  TXiRapportDImport* rapports = racine->XiRapportDImport();
  TXiSourceImportAuto* sources = racine->XiSourceImportAuto();
  TXiModificationTraduction* traductions = racine->XiModificationTraduction();

  uint32_t Genre(const std::string& libelle) {
    TypeGenreEtablissement g;
    g.Libelle = libelle;
    return genresEtablissement->Creer(g);
  }
  // A genre of 0 means that the establishment names no kind.
  uint32_t Etablissement(const std::string& rne, uint32_t rang, uint32_t genre = 0) {
    TypeEtablissement e;
    etablissements->InitialiserArticle(e);
    e.NumeroRNE = rne;
    e.RangEtablissement = rang;
    e.NumeroGenreEtablissement = genre;
    return etablissements->Creer(e);
  }
  uint32_t Fichier(const std::string& chemin) {
    TypeFichierExterne f;
    f.CheminRelatif = chemin;
    return fichiers->Creer(f);
  }
  // The date is a plain number turned into a TDateTime, which counts days; the tests rely only on
  // which date is later.
  uint32_t Format(TypeGenreFormatImpression genre, const std::string& nom, double date, uint32_t fichier) {
    TypeFormatImpression f;
    f.GenreFormat = genre;
    f.NomDuFormat = nom;
    f.DateModification = TDateTime(date);
    f.NumeroFichierExterne = fichier;
    return formats->Creer(f);
  }
  // Type, outcome and date together must be unique, and the tests vary them one at a time.
  uint32_t Source(const std::string& type, bool sansErreur, double date) {
    TypeSourceImportAuto s;
    s.TypeDonnees = type;
    s.SansErreur = sansErreur;
    s.DateDImport = TDateTime(date);
    return sources->Creer(s);
  }
};

TEST_F(Etablissements, DefaultsOfANewEstablishment) {
  TypeEtablissement e;
  // Filled with values other than the defaults, so the checks show that the record is really
  // reset.
  e.RangEtablissement = 4;
  e.Sensible = true;
  e.OrigineConstruction = TypeOrigineConstruction::OC_AUTRE;
  etablissements->InitialiserArticle(e);
  EXPECT_EQ(e.RangEtablissement, 0u);
  // Compared with the class's own default and then checked to be non-empty, so the test does not
  // depend on the wording.
  EXPECT_EQ(e.Nom, TXiEtablissement::GetNomParDefaut());
  EXPECT_FALSE(e.Nom.empty());
  EXPECT_FALSE(e.Sensible);
  EXPECT_EQ(e.OrigineConstruction, TypeOrigineConstruction::OC_NouvelleBase);
  EXPECT_EQ(e.NumeroGenreEtablissement, 0u);
}

TEST_F(Etablissements, PrincipalProtectedUntilEmptied) {
  const uint32_t principal = Etablissement("0750001A", 0);
  const uint32_t secondaire = Etablissement("0750002B", 1);
  // Rank 0 alone gives no protection: the establishment is listed under that rank and can still be
  // deleted.
  EXPECT_EQ(etablissements->GetEtablissementsDuRang(0), (VN{principal}));
  EXPECT_TRUE(etablissements->PeutSupprimerArticle(principal));  // not set yet
  // From here on it is this number, not the rank, that blocks deletion. Modification stays
  // possible.
  etablissements->SetNumeroEtablissementPrincipal(principal);
  EXPECT_EQ(etablissements->NumeroEtablissementPrincipal(), principal);
  EXPECT_FALSE(etablissements->PeutSupprimerArticle(principal));
  EXPECT_TRUE(etablissements->PeutModifierArticle(principal));
  EXPECT_TRUE(etablissements->PeutSupprimerArticle(secondaire));
  // Vider goes through despite the protection and forgets the number. The new establishment of
  // rank 0 is therefore deletable until it is designated in its turn.
  etablissements->Vider();
  EXPECT_EQ(etablissements->NumeroEtablissementPrincipal(), 0u);
  const uint32_t nouveau = Etablissement("0750001A", 0);
  EXPECT_TRUE(etablissements->PeutSupprimerArticle(nouveau));
}

TEST_F(Etablissements, NationalNumbersAreUnique) {
  Etablissement("0750001A", 0);
  // Only the case of the last letter differs, and another rank does not make the number
  // acceptable.
  EXPECT_THROW(Etablissement("0750001a", 1), Exception);
  EXPECT_NE(Etablissement("", 1), 0u);
  EXPECT_THROW(Etablissement("", 1), Exception);  // one establishment at most without a number
}

TEST_F(Etablissements, KindsAreKeptWhileNamed) {
  const uint32_t lycee = Genre("Lycée");
  const uint32_t college = Genre("Collège");
  // Ignoring case extends to accented letters: É collides with é.
  EXPECT_THROW(Genre("LYCÉE"), Exception);
  const uint32_t e1 = Etablissement("A", 0, lycee);
  const uint32_t e2 = Etablissement("B", 1, lycee);
  // An establishment without a kind, to show that it does not slip into the list for lycee.
  Etablissement("C", 1, 0);
  EXPECT_EQ(etablissements->GetEtablissementsDuGenre(lycee), (VN{e1, e2}));
  EXPECT_FALSE(genresEtablissement->PeutSupprimerArticle(lycee));
  EXPECT_TRUE(genresEtablissement->PeutModifierArticle(lycee));
  EXPECT_TRUE(genresEtablissement->PeutSupprimerArticle(college));
  // Both establishments have to go: after the first deletion e2 would still name the kind.
  etablissements->SupprimerArticle(e1);
  etablissements->SupprimerArticle(e2);
  EXPECT_TRUE(genresEtablissement->PeutSupprimerArticle(lycee));
}

TEST_F(Etablissements, Texts) {
  EXPECT_EQ(OrigineConstructionEnTexte(TypeOrigineConstruction::OC_NouvelleBase), "NouvelleBase");
  EXPECT_EQ(OrigineConstructionEnTexte(TypeOrigineConstruction::OC_AUTRE), "Autre");
  EXPECT_EQ(RangEtablissementEnTexte(0), "Principal");
  EXPECT_EQ(RangEtablissementEnTexte(1), "Secondaire");
  EXPECT_EQ(RangEtablissementEnTexte(2), "");
}

TEST_F(Etablissements, FormatsOfAKindNewestFirst) {
  using G = TypeGenreFormatImpression;
  // One file serves all five formats; naming a file does not reserve it.
  const uint32_t f = Fichier("a.mimp");
  const uint32_t ancien = Format(G::GFI_FormatPerso, "A4", 100, f);
  const uint32_t recent = Format(G::GFI_FormatPerso, "A3", 300, f);
  const uint32_t moyenB = Format(G::GFI_FormatPerso, "B5", 200, f);
  const uint32_t moyenA = Format(G::GFI_FormatPerso, "A5", 200, f);
  const uint32_t modele = Format(G::GFI_Modele, "A4", 500, f);  // the same name in the other kind
  // The dates run 300, 200, 200, 100. The tie at 200 is settled by name, A5 before B5, although B5
  // was created first. The model dated 500 is left out because it belongs to the other kind.
  EXPECT_EQ(formats->GetFormatsDuGenre(G::GFI_FormatPerso), (VN{recent, moyenA, moyenB, ancien}));
  EXPECT_EQ(formats->GetFormatsDuGenre(G::GFI_Modele), (VN{modele}));
  EXPECT_THROW(Format(G::GFI_FormatPerso, "a4", 50, f), Exception);  // one name per kind
  EXPECT_THROW(Format(G::GFI_Modele, "Lettre", 50, 0), Exception);   // a format names its file
  EXPECT_THROW(fichiers->SupprimerArticle(f), Exception);
}

TEST_F(Etablissements, FileNames) {
  // With false the extension is appended. With true the name is taken as already carrying it and
  // comes back unchanged.
  EXPECT_EQ(TXiFormatImpression::GetNomFichier("A4", false), "A4.mimp");
  EXPECT_EQ(TXiFormatImpression::GetNomFichier("A4.mimp", true), "A4.mimp");
  EXPECT_EQ(TXiRapportDImport::GetNomFichier("Import du 3 mars"), "Import du 3 mars.xml");
  // Parent steps, both kinds of separator and a drive letter must be refused, since the result has
  // to be a plain file name.
  for (const char* nom : {"..", "../A4", "rapports\\A4", "rapports/A4", "C:A4", ""}) {
    // i selects the call: a format name without its extension, a format name declared to have it,
    // then a report name. Every listed name goes through the three.
    for (int i = 0; i < 3; ++i) {
      try {
        if (i == 0) TXiFormatImpression::GetNomFichier(nom, false);
        if (i == 1) TXiFormatImpression::GetNomFichier(nom, true);
        if (i == 2) TXiRapportDImport::GetNomFichier(nom);
        // Reached only if the call returned instead of throwing. The failure is not fatal, so the
        // remaining combinations still run.
        ADD_FAILURE() << nom;
      } catch (const Exception& e) {
        // The message has to quote the refused name, so that the user can tell which one was
        // wrong.
        EXPECT_NE(std::string(e.what()).find(std::string("\"") + nom + "\""), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(Etablissements, ImportReports) {
  TypeRapportDImport r;
  r.Libelle = "Élèves";
  r.Date = TDateTime(46000.5);
  EXPECT_NE(rapports->Creer(r), 0u);  // no file
  EXPECT_NE(rapports->Creer(r), 0u);  // the same title and date again
  // The same title and date were accepted twice just before, so the missing file 77 is the only
  // cause of the refusal.
  r.NumeroFichierExterne = 77;
  EXPECT_THROW(rapports->Creer(r), Exception);  // a named file must exist
}

TEST_F(Etablissements, ImportSourcesLatestFirstAndUnique) {
  // The failed import of 400 is later than the successful one of 300, so a search that ignored the
  // outcome would return echec instead of dernier.
  const uint32_t ancien = Source("Eleves", true, 100);
  const uint32_t dernier = Source("Eleves", true, 300);
  const uint32_t echec = Source("Eleves", false, 400);
  // The latest date of all but another data type, so it must not appear in the searches for
  // "Eleves".
  Source("Salles", true, 500);
  EXPECT_THROW(Source("Eleves", true, 300), Exception);
  EXPECT_NE(Source("Eleves", false, 300), 0u);  // another outcome
  TypeSourceImportAuto cle;
  cle.TypeDonnees = "Eleves";
  cle.SansErreur = true;
  // The 2 compares type and outcome and leaves the date free. Among the matches, dated 300 and
  // 100, the latest comes first, so the single search returns 300.
  EXPECT_EQ(sources->FIndexTypeIssueDate->ChercherNumero(cle, 2), dernier);
  EXPECT_EQ(sources->FIndexTypeIssueDate->ListeNumeros(cle, 2), (VN{dernier, ancien}));
  cle.SansErreur = false;
  // The failures are dated 400 and 300; the one of 400 is returned.
  EXPECT_EQ(sources->FIndexTypeIssueDate->ChercherNumero(cle, 2), echec);
}

TEST_F(Etablissements, TranslationChangedOnce) {
  TypeModificationTraduction t{0, "Cours", "Séance"};
  const uint32_t n = traductions->Creer(t);
  EXPECT_EQ(traductions->ChercherParValeurDefaut("Cours"), n);
  // 0 reports that no change is recorded for this value; nothing is thrown.
  EXPECT_EQ(traductions->ChercherParValeurDefaut("Salle"), 0u);
  t.ValeurModifiee = "Leçon";
  // The default value "Cours" is the key, so a different modified text does not make room for a
  // second record.
  EXPECT_THROW(traductions->Creer(t), Exception);
}

}  // namespace

}  // namespace essai_model_etablissements_imports
