// The display panels, their lines and resources, and the changed interface
// texts: what reads back, the references each requires, the SQL export.
#include <gtest/gtest.h>

#include "model/StructureTable.h"
#include "netbase/tables/NetTableKC_ModificationTraduction.h"
#include "netbase/tables/NetTableKC_PanneauLumineux.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_panneaux {

using namespace kc;
using namespace essai_tables;

// A base of the current version with the references and the four tables.
struct TBasePanneaux : TBaseTablesKC {
  // The references are created before the tables are instantiated. Each table is then stored under
  // its tag, which is how T() finds it later.
  TBasePanneaux() : TBaseTablesKC({}, false) {
    R = CreerReferences(*Xi);
    for (const char* tag :
         {"PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE", "MODIFICATIONTRADUCTION"})
      Tables[tag] = Instancier(tag);
  }
  // at() throws std::out_of_range for a tag the constructor did not store. The returned reference
  // needs a non-null entry, so this base suits versions that declare the four sections.
  TNetXi& T(const char* tag) { return *Tables.at(tag); }
  TReferences R;
};

// Base a is filled, base b only gets its references. Each section is written from a, read into b
// and written again from b. The byte comparison also covers fields that the checks below do not
// name.
TEST(TablesPanneaux, PanelsLinesResourcesAndTextsReadBackEqual) {
  TBasePanneaux a, b;
  RemplirTablesPanneaux(*a.Xi, a.R);
  // The panels first: the lines and links name them.
  for (const char* tag :
       {"PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE", "MODIFICATIONTRADUCTION"}) {
    // A section stores idents, not article numbers, so what a writes can be resolved in b, whose
    // references are built by the same function.
    const std::vector<uint8_t> octets = EcrireSection(a.T(tag));
    EXPECT_EQ(Messages(LireSection(b.T(tag), octets)), "") << tag;
    EXPECT_EQ(EcrireSection(b.T(tag)), octets) << tag;
  }
  TXiPanneauLumineux* panneaux = b.Xi->XiPanneauLumineux();
  ASSERT_EQ(panneaux->GetNbArticles(), 2u);
  // Numbers belong to b. The checks rely on the order given by NumerosDe: index 0 is "Hall Est",
  // index 1 the panel without owner.
  const std::vector<uint32_t> numeros = NumerosDe(*panneaux);
  const TypePanneauLumineux& hall = *panneaux->Donnees(numeros[0]);
  EXPECT_EQ(hall.Nom, "Hall Est");
  EXPECT_EQ(hall.Proprietaire, b.R.Copie);
  EXPECT_EQ(hall.Theme, TypeTheme::Azur);
  EXPECT_EQ(hall.JeuxPolice, TypeJeuxCouleurPolice::jcp_TexteClairFondFonce);
  EXPECT_TRUE(hall.NaturedesCours.Contient(TypeNatureCours::nc_CoursAnnule));
  EXPECT_EQ(hall.CoefPolice, 120);
  EXPECT_TRUE(hall.MemoAffiche && hall.EstPublie);
  // The owner-less panel reads without error and keeps no owner.
  EXPECT_EQ(panneaux->Donnees(numeros[1])->Proprietaire, 0u);
  TXiInfoAfficheePanneauLumineux* infos = b.Xi->XiInfoAfficheePanneauLumineux();
  ASSERT_EQ(infos->GetNbArticles(), 2u);
  const TypeInfoAfficheePanneauLumineux& type = *infos->Donnees(NumerosDe(*infos)[1]);
  // The line's panel was an ident in the section and is a number of b once read, hence the
  // comparison with numeros[0] rather than with a stored ident.
  EXPECT_EQ(type.NumeroPanneauLumineux, numeros[0]);
  EXPECT_EQ(type.GenreAffiche, TypeGenreAffichePanneau::gap_Type);
  EXPECT_EQ(type.OrdreNiveau1, 6);
  EXPECT_FALSE(type.Visible);
  TXiRelationPanneauLumineuxRessource* liens = b.Xi->XiRelationPanneauLumineuxRessource();
  // GetRelation takes the panel first and the resource second, both as numbers. A result of 0
  // would mean that the link was not read.
  EXPECT_NE(liens->GetRelation(numeros[0], b.R.Salle), 0u);
  EXPECT_NE(liens->GetRelation(numeros[0], b.R.Prof), 0u);
  TXiModificationTraduction* textes = b.Xi->XiModificationTraduction();
  ASSERT_EQ(textes->GetNbArticles(), 2u);
  const TypeModificationTraduction& t = *textes->Donnees(NumerosDe(*textes)[0]);
  EXPECT_EQ(t.ValeurDefaut, "Salle");
  EXPECT_EQ(t.ValeurModifiee, "Amphi");
}

// Idents that name no article: each is a conversion error and keeps 0,
// while an owner 0 is none.
TEST(TablesPanneaux, UnknownIdentsAreConversionErrors) {
  TBasePanneaux b;
  // File records name their targets by ident while the articles in memory use numbers, so the
  // valid references are turned into idents before the sections are built.
  const uint32_t copie = b.Xi->XiCopieUtilisateur()->IdentDeNumero(b.R.Copie);
  const uint32_t salle = b.Xi->XiRessource()->IdentDeNumero(b.R.Salle);
  TypeNetPanneauLumineux connu, sansProprietaire, proprietaireInconnu;
  connu.Ident = 10;
  connu.Nom = "Hall";
  connu.IdentProprietaire = copie;
  sansProprietaire.Ident = 11;
  sansProprietaire.Nom = "Accueil";
  proprietaireInconnu.Ident = 12;
  proprietaireInconnu.Nom = "Cafétéria";
  proprietaireInconnu.IdentProprietaire = 9999;
  const std::string erreurPanneaux =
      Messages(LireSection(b.T("PANNEAULUMINEUX"), SectionDe(std::vector{connu, sansProprietaire, proprietaireInconnu})));
  EXPECT_NE(erreurPanneaux.find("9999"), std::string::npos) << erreurPanneaux;
  // One article in error: the owner 0 is none.
  size_t inexistants = 0;
  // Resuming at p + 1 counts the occurrences. The section holds one good owner, one owner 0 and
  // one unknown owner 9999, so a count of 2 would show that 0 is being reported as well.
  for (size_t p = erreurPanneaux.find("Article inexistant"); p != std::string::npos;
       p = erreurPanneaux.find("Article inexistant", p + 1))
    ++inexistants;
  EXPECT_EQ(inexistants, 1u) << erreurPanneaux;
  TXiPanneauLumineux* panneaux = b.Xi->XiPanneauLumineux();
  // Ident 10 becomes the number under which b holds the panel. The checks on lines and links below
  // compare with it, so the test stops here if it is 0.
  const uint32_t hall = panneaux->NumeroDeIdent(10);
  ASSERT_NE(hall, 0u);
  EXPECT_EQ(panneaux->Donnees(hall)->Proprietaire, b.R.Copie);
  ASSERT_NE(panneaux->NumeroDeIdent(11), 0u);
  EXPECT_EQ(panneaux->Donnees(panneaux->NumeroDeIdent(11))->Proprietaire, 0u);

  // The second value is the panel's ident: 10 was read just above, 777 names no panel. The panels
  // must therefore be read before this section.
  TypeNetInfoAfficheePanneauLumineux bonne{1, 10, TypeGenreAffichePanneau::gap_Salle, 1, 0, true};
  TypeNetInfoAfficheePanneauLumineux orpheline{2, 777, TypeGenreAffichePanneau::gap_Site, 5, 0, true};
  const std::string erreurInfos =
      Messages(LireSection(b.T("INFOAFFICHEEPANNEAULUMINEUX"), SectionDe(std::vector{bonne, orpheline})));
  EXPECT_NE(erreurInfos.find("777"), std::string::npos) << erreurInfos;
  TXiInfoAfficheePanneauLumineux* infos = b.Xi->XiInfoAfficheePanneauLumineux();
  // Both outcomes are accepted for the line in error: left out, or kept with panel 0. What may not
  // happen is a line pointing at some other panel.
  if (const uint32_t n = infos->NumeroDeIdent(2)) EXPECT_EQ(infos->Donnees(n)->NumeroPanneauLumineux, 0u);
  ASSERT_NE(infos->NumeroDeIdent(1), 0u);
  EXPECT_EQ(infos->Donnees(infos->NumeroDeIdent(1))->NumeroPanneauLumineux, hall);

  // Here the resource ident comes before the panel ident, the reverse of GetRelation's arguments.
  // The two faulty links each have one unknown side, 4242 for the resource and 778 for the panel,
  // so the report shows which side failed.
  TypeNetRelationPanneauLumineuxRessource lien{1, salle, 10};
  TypeNetRelationPanneauLumineuxRessource ressourceInconnue{2, 4242, 10};
  TypeNetRelationPanneauLumineuxRessource panneauInconnu{3, salle, 778};
  const std::string erreurLiens = Messages(LireSection(
      b.T("PANNEAULUMINEUXRESSOURCE"), SectionDe(std::vector{lien, ressourceInconnue, panneauInconnu})));
  EXPECT_NE(erreurLiens.find("4242"), std::string::npos) << erreurLiens;
  EXPECT_NE(erreurLiens.find("778"), std::string::npos) << erreurLiens;
  // Two bad links in the same section do not prevent the good one from being kept.
  EXPECT_NE(b.Xi->XiRelationPanneauLumineuxRessource()->GetRelation(hall, b.R.Salle), 0u);
}

// A base of version 10.x declares none of the four sections.
TEST(TablesPanneaux, NoneInAVersion10File) {
  for (const char* tag :
       {"PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE", "MODIFICATIONTRADUCTION"}) {
    // A new base for each tag, so no result depends on a table instantiated earlier.
    TBaseTablesKC dix(TypeVersion{10, 5, 0, 0}, false);
    EXPECT_EQ(dix.Instancier(tag), nullptr) << tag;
    EXPECT_EQ(dix.Net->ChercherNetDonnee(tag), nullptr) << tag;
  }
}

// Only the changed texts export an SQL table.
TEST(TablesPanneaux, SqlOnlyForTheChangedTexts) {
  TBasePanneaux b;
  std::map<std::string, TStructureTable*> structures;
  for (const char* tag : {"PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE"}) {
    TStructureTable s;
    EXPECT_FALSE(static_cast<TNetXiKC&>(b.T(tag)).DeclarerStructureSQL(structures, s)) << tag;
  }
  TStructureTable s;
  // The declaration fills s with the columns and the key. It has to come before
  // RemplirStructureSQL, which puts values into those columns.
  ASSERT_TRUE(static_cast<TNetXiKC&>(b.T("MODIFICATIONTRADUCTION")).DeclarerStructureSQL(structures, s));
  EXPECT_EQ(s.FNomTable, "KAL_MODIDFTRADUCTION");
  std::string colonnes;
  // Joining name and declaration into one text lets a single comparison check the number of
  // columns, their order, their types and which of them is NOT NULL.
  for (auto& c : s.FChamps) colonnes += c->FNom + ":" + c->GetDeclaration() + ";";
  EXPECT_EQ(colonnes, "IDENT:INTEGER NOT NULL;VALEURDEFAUT:VARCHAR (255);VALEURMODIFIEE:VARCHAR (255);");
  ASSERT_TRUE(s.FContraintePK);
  EXPECT_EQ(s.FContraintePK->FNom, "PK_KAL_MODIDFTRADUCTION");
  EXPECT_TRUE(s.FContraintesFK.empty());
  EXPECT_TRUE(s.FIndex.empty());
  TypeNetModificationTraduction f{7, "Salle", "Amphi"};
  // The record is passed straight to the export, without any article in the base. Its type must be
  // the table's own file record, since the function receives a plain pointer.
  static_cast<TNetXiKC&>(b.T("MODIFICATIONTRADUCTION")).RemplirStructureSQL(s, &f);
  // Values read back as SQL literals: the integer is bare, the texts are in single quotes.
  EXPECT_EQ(s.GetChampDepuisNom("IDENT")->GetValeur(), "7");
  EXPECT_EQ(s.GetChampDepuisNom("VALEURDEFAUT")->GetValeur(), "'Salle'");
  EXPECT_EQ(s.GetChampDepuisNom("VALEURMODIFIEE")->GetValeur(), "'Amphi'");
}

}  // namespace essai_tables_panneaux
