// The defaults of the export and import blocks, and the default
// unavailabilities with their shared arrays.

#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "tests/model/BlocsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_blocs_imports_exports {

using namespace kc;

namespace {

// A TDateTime counts days, so 0.75 of a day is 0.75 × 24 = 18 hours. The export and import tests
// below share this one expected value.
const TDateTime k18h(0.75);

TEST(ExportsImports, ICalendarDefaults) {
  TParametresExportICAL ical;
  ical.InitialiserValeurs();
  // The loop goes through the integer values of the enumeration, so it relies on ProfesseurImp to
  // AucunImp having no gaps. The value streamed on failure tells which genre broke, since the
  // check itself does not name it.
  for (int k = ProfesseurImp; k <= AucunImp; ++k) {
    const auto t = static_cast<TypeGenreRessourceImp>(k);
    EXPECT_EQ(ical.GetRepertoire(t), "C:\\ICAL") << k;
    EXPECT_EQ(ical.GetNomFichier(t), "");
    EXPECT_EQ(ical.GetExtension(t), ".ics");
    EXPECT_FALSE(ical.GetActif(t));
    EXPECT_EQ(ical.GetFrequence(t), FE_Fermeture);
    EXPECT_EQ(ical.GetHeure(t), k18h);
    EXPECT_EQ(ical.GetIntervalle(t), 12);
    EXPECT_FALSE(ical.GetNomFichierAvecUID(t));
    EXPECT_TRUE(ical.GetNomFichierAvecCleUnique(t));
  }
  EXPECT_EQ(IParametresExportICAL::IID, TGUID::Parse("{6A2D4A65-6215-4094-AB21-2DE7F9A57B83}"));
}

TEST(ExportsImports, CarnelisSqlAndTextDefaults) {
  TParametresExportCarnelis carnelis;
  carnelis.InitialiserValeurs();
  EXPECT_EQ(carnelis.GetRepertoire(), "");
  EXPECT_FALSE(carnelis.GetActif());
  EXPECT_EQ(carnelis.GetFrequence(), FE_Fermeture);
  EXPECT_EQ(carnelis.GetHeure(), k18h);
  EXPECT_EQ(carnelis.GetIntervalle(), 12);
  EXPECT_EQ(carnelis.GetGestionGroupe(), GGEP_ConservationDansListeGroupe);

  TParametresExportSQL sql;
  sql.InitialiserValeurs();
  EXPECT_EQ(sql.GetNomFichier(), "_KC_SQL.sql");
  EXPECT_EQ(sql.GetEncodage(), TEF_Utf8);
  EXPECT_EQ(sql.GetFormat(), FSSQL_Aucun);
  EXPECT_EQ(sql.GetIntervalle(), 12);
  EXPECT_EQ(sql.GetHeure(), k18h);

  TParametresExportTexte texte;
  texte.InitialiserValeurs();
  for (int k = teaMatiere; k <= teaStage; ++k) {
    const auto t = static_cast<TypeExportAsciiAutomatique>(k);
    EXPECT_EQ(texte.GetNomFormat(t), "ExportAuto.xml");
    EXPECT_EQ(texte.GetRepertoire(t), "");
    // The expected name is built with the label function itself, so this check proves only that
    // the block and the function agree. The two literal names after the loop pin the text,
    // including the label that ends with a dot.
    EXPECT_EQ(texte.GetNomFichier(t), std::string("EXPAUTO_") + LibelleExportAsciiAutomatique(t));
    EXPECT_EQ(texte.GetExtension(t), ".txt");
    EXPECT_FALSE(texte.GetActif(t));
    EXPECT_EQ(texte.GetFrequence(t), FE_Fermeture);
    EXPECT_EQ(texte.GetHeure(t), k18h);
    EXPECT_EQ(texte.GetIntervalle(t), 12);
  }
  EXPECT_EQ(texte.GetNomFichier(teaMatieresPerso), "EXPAUTO_MatieresPerso.");
  EXPECT_EQ(texte.GetNomFichier(teaMaitreDeStage), "EXPAUTO_MaitresDeStage");
}

TEST(ExportsImports, ImportDefaultsAndLabels) {
  TParametresImportSQL sql;
  TParametresImportTexte texte;
  sql.InitialiserValeurs();
  texte.InitialiserValeurs();
  for (int k = tiaMatiere; k <= tiaStage; ++k) {
    const auto t = static_cast<TypeImportAsciiAutomatique>(k);
    EXPECT_EQ(sql.GetNomFormat(t), "ImportAutoSQL.xml");
    EXPECT_EQ(texte.GetNomFormat(t), "ImportAuto.xml");
    EXPECT_EQ(texte.GetRepertoire(t), "");
    // Both import blocks must start with the same schedule, so their answers go through one check.
    // Only the format file name differs between them, which is why it is compared separately
    // above.
    for (bool actif : {sql.GetActif(t), texte.GetActif(t)}) EXPECT_FALSE(actif);
    for (auto f : {sql.GetFrequence(t), texte.GetFrequence(t)}) EXPECT_EQ(f, FE_Fermeture);
    for (auto h : {sql.GetHeure(t), texte.GetHeure(t)}) EXPECT_EQ(h, k18h);
    for (auto i : {sql.GetIntervalle(t), texte.GetIntervalle(t)}) EXPECT_EQ(i, 12);
  }
  EXPECT_STREQ(LibelleImportAsciiAutomatique(tiaMatieresPerso), "MatieresPerso.");
  EXPECT_STREQ(LibelleImportAsciiAutomatique(tiaLienTDOptions), "LiensTDOptions");
  EXPECT_STREQ(LibelleImportAsciiAutomatique(tiaStage), "Stages");
  EXPECT_STREQ(LibelleExportAsciiAutomatique(teaParents), "Parents");
  // EXPECT_STREQ tells a null pointer from an empty string, so these checks require a value
  // outside the enumeration to give a real empty string that callers can append to or print.
  EXPECT_STREQ(LibelleImportAsciiAutomatique(static_cast<TypeImportAsciiAutomatique>(17)), "");
  EXPECT_STREQ(LibelleExportAsciiAutomatique(static_cast<TypeExportAsciiAutomatique>(200)), "");
  // Names of enumeration values, as the SQL rows write them.
  EXPECT_STREQ(NomValeur(FE_HeureFixe), "FE_HeureFixe");
  EXPECT_STREQ(NomValeur(AucunImp), "AucunImp");
  EXPECT_STREQ(NomValeur(FSSQL_Oracle), "FSSQL_Oracle");
  EXPECT_STREQ(NomValeur(static_cast<TypeFrequenceImportExport>(9)), "");
}

TEST(ExportsImports, ReplayingTheSameIndexOnBothImportBlocks) {
  // Index 1 is the active flag of the SQL block, the folder of the text block.
  TParametresImportSQL sql;
  TParametresImportTexte texte;
  // One dictionary holds the parameters of both setters, because each block looks its own up by
  // name. With index 1, the SQL block takes ATypeActif and AActif, while the text block takes
  // ATypeRepertoire and ARepertoire.
  TDictionnaireParametres d;
  d.Ajouter(CreerParametreInteger(tiaCours, "ATypeActif").get());
  d.Ajouter(CreerParametreBooleen(true, "AActif").get());
  d.Ajouter(CreerParametreInteger(tiaCours, "ATypeRepertoire").get());
  d.Ajouter(CreerParametreString("/srv/import", "ARepertoire").get());
  sql.AppliquerModification(1, d);
  texte.AppliquerModification(1, d);
  EXPECT_TRUE(sql.GetActif(tiaCours));
  EXPECT_EQ(texte.GetRepertoire(tiaCours), "/srv/import");
  // AActif was in the dictionary too, yet the text block stays inactive: the index alone chooses
  // the setter, and parameters meant for another one are ignored.
  EXPECT_FALSE(texte.GetActif(tiaCours));
}

// --- default unavailabilities

TEST(IndispoParDefaut, ArraysComparedByIdentity) {
  InitialiserUnitesCore();
  essai::TProprietaireEspion proprietaire;
  TParametresIndispoParDefaut b;
  b.SetPersistance(&proprietaire);
  b.InitialiserValeurs();
  for (auto g : {TypeGenreRessource::Professeur, TypeGenreRessource::Classe, TypeGenreRessource::Salle}) {
    EXPECT_TRUE(b.GetIndispoParDefaut(g).EstVide());
    EXPECT_TRUE(b.GetVoeuParDefaut(g).EstVide());
  }
  const TTableauIntegerPartage places({3, 1});
  b.SetIndispoParDefautProfesseur(places);
  // The owner was bound before InitialiserValeurs, so a count of exactly one also shows that
  // setting the defaults recorded nothing. The ASSERT stops the test here if the count is wrong.
  ASSERT_EQ(proprietaire.FRecus.size(), 1u);
  // The very array: nothing; the array handed out is the stored one.
  b.SetIndispoParDefautProfesseur(b.GetIndispoParDefautProfesseur());
  EXPECT_EQ(proprietaire.FRecus.size(), 1u);
  EXPECT_TRUE(b.GetIndispoParDefaut(TypeGenreRessource::Professeur) == places);
  // An equal copy is another array: a change.
  b.SetIndispoParDefautProfesseur(TTableauIntegerPartage(places.Valeurs()));
  EXPECT_EQ(proprietaire.FRecus.size(), 2u);
  // The second record holds the copied array. The text form puts a comma after each value, the
  // last included, and keeps the order given: {3, 1} becomes "A:3,1,".
  EXPECT_EQ(essai::TexteParametre(proprietaire.FRecus[1].Parametres[0].get()), "A:3,1,");
  // Empty arrays are all the same.
  b.SetVoeuParDefautClasse(TTableauIntegerPartage(std::vector<int32_t>{}));
  // Identity has this one exception: the new empty array is a different object from the stored
  // one, but replacing empty by empty is not a change, so the count stays at two.
  EXPECT_EQ(proprietaire.FRecus.size(), 2u);
  b.SetPersistance(nullptr);
}

TEST(IndispoParDefaut, ListsByGenre) {
  TParametresIndispoParDefaut b;
  // No owner is bound here, and the setters still store their values. The four lists have
  // different contents, so a getter that mixed up teacher and class, or unavailability and wish,
  // would fail.
  b.SetIndispoParDefautProfesseur(TTableauIntegerPartage({3, 1}));
  b.SetVoeuParDefautProfesseur(TTableauIntegerPartage({4}));
  b.SetIndispoParDefautClasse(TTableauIntegerPartage({5}));
  b.SetVoeuParDefautClasse(TTableauIntegerPartage({1, 7}));
  EXPECT_EQ(b.GetIndispoParDefaut(TypeGenreRessource::Professeur).Valeurs(), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(b.GetVoeuParDefaut(TypeGenreRessource::Professeur).Valeurs(), (std::vector<int32_t>{4}));
  EXPECT_EQ(b.GetIndispoParDefaut(TypeGenreRessource::Classe).Valeurs(), (std::vector<int32_t>{5}));
  EXPECT_EQ(b.GetVoeuParDefaut(TypeGenreRessource::Classe).Valeurs(), (std::vector<int32_t>{1, 7}));
  // Groups, TD, options and rooms have no default lists of their own, and they do not borrow the
  // class's, which is filled at this point. A value outside the enumeration, 9, also answers an
  // empty array instead of raising.
  for (auto g : {TypeGenreRessource::Groupe, TypeGenreRessource::TD, TypeGenreRessource::Option,
                 TypeGenreRessource::Salle, static_cast<TypeGenreRessource>(9)}) {
    EXPECT_TRUE(b.GetIndispoParDefaut(g).EstVide());
    EXPECT_TRUE(b.GetVoeuParDefaut(g).EstVide());
  }
}

}  // namespace

}  // namespace essai_model_blocs_imports_exports
