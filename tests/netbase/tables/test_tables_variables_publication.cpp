// The web-publication settings' table: its SQL structure and the labels of
// the variable types, a type outside the known ones refused, and the hours
// re-based on a new time grid while a file is read (malformed texts left as
// stored).
#include <gtest/gtest.h>

#include "model/StructureTable.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/NetBaseKC.h"
#include "netbase/tables/TablesKC.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace essai_tables_variables_publication {

using namespace kc;
using namespace essai_tables;
using TH = TypeHttpVariable;

TNetPublicationSurInternet& Table(TBaseTablesKCNue& b) {
  auto* t = dynamic_cast<TNetPublicationSurInternet*>(b.Instancier("PUBLICATIONSURINTERNET"));
  if (!t) throw Exception("PUBLICATIONSURINTERNET sans descripteur");
  return *t;
}

TEST(TablesPublication, StructureSQLEtLibellesDesTypes) {
  TBaseTablesKCNue b;
  TNetPublicationSurInternet& t = Table(b);
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  ASSERT_TRUE(t.DeclarerStructureSQL(structures, s));
  EXPECT_EQ(s.FNomTable, "KAL_PUBLICATIONSURINTERNET");
  std::string colonnes;
  for (auto& c : s.FChamps) colonnes += c->FNom + ";";
  EXPECT_EQ(colonnes, "IDENT;IDENTPERE;NOM;INDICE;VALEUR;VALEURPARDEFAUT;TYPEVARIABLE;PUBLIE;MODIFIE;");
  ASSERT_TRUE(s.FContraintePK);
  EXPECT_EQ(s.FContraintePK->FNom, "PK_KAL_PUBLICATIONSURINTERNET");
  EXPECT_TRUE(s.FContraintesFK.empty());
  ASSERT_EQ(s.FIndex.size(), 1u);
  EXPECT_EQ(s.FIndex[0]->FNom, "IX_KAL_PUBLICATIONSURINTERNET");
  EXPECT_TRUE(s.FIndex[0]->FUnique);
  std::string cle;
  for (TStructureChamp* c : s.FIndex[0]->FChamps) cle += c->FNom + ";";
  EXPECT_EQ(cle, "NOM;IDENTPERE;INDICE;");
  // The type's label: 11 under its SQL name, a type without one empty.
  const struct {
    uint32_t Type;
    const char* Libelle;
  } cas[] = {{0, "TypeHttpCategorie"},     {1, "TypeHttpCardinal"},  {4, "TypeHttpColor"},
             {11, "TypeHttpChampsDeBits"}, {15, "TypeHttpEnsemble"}, {21, "TypeHttpHtml"},
             {16, ""},                     {26, ""}};
  for (const auto& c : cas) {
    TypeNetPublicationSurInternet f{7, 3, "Theme", c.Type, 2, "12", "11", true, false};
    t.RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("TYPEVARIABLE")->GetValeur(), "'" + std::string(c.Libelle) + "'") << c.Type;
    EXPECT_EQ(s.GetChampDepuisNom("NOM")->GetValeur(), "'Theme'");
    EXPECT_EQ(s.GetChampDepuisNom("VALEURPARDEFAUT")->GetValeur(), "'11'");
  }
}

TEST(TablesPublication, UnTypeInconnuRefuseSonArticle) {
  TBaseTablesKCNue b;
  TNetPublicationSurInternet& t = Table(b);
  const std::vector<TypeNetPublicationSurInternet> section = {
      {1, 0, "Divers", 0, 0, "", "", true, false},
      {2, 1, "NomEtablissement", 27, 0, "x", "x", true, false},
      {3, 1, "Autre", 26, 0, "y", "y", false, true},
  };
  const std::string rapport = Messages(LireSection(t, SectionDe(section)));
  EXPECT_NE(rapport.find("TypeHttpVariable (27)"), std::string::npos) << rapport;
  TXiPublicationSurInternet* x = b.Xi->XiPublicationSurInternet();
  ASSERT_EQ(x->GetNbArticles(), 2u);
  EXPECT_FALSE(x->NumeroDeIdent(2));
  const TypePublicationSurInternet& autre = *x->Donnees(x->NumeroDeIdent(3));
  EXPECT_EQ(autre.TypeVariable, TH::TypeHttpEnsembleNombre);
  EXPECT_TRUE(autre.Modifie);
  EXPECT_FALSE(autre.Publie);
}

// p -> places per hour x (p mod old places per day) div old places per hour.
TEST(TablesPublication, RebasageDesHoraires) {
  const struct {
    const char* Avant;
    int32_t ParJour, ParHeure, Courant;
    const char* Apres;
    bool Rebase;
  } cas[] = {
      {"[10..12]", 10, 2, 4, "[0,2,4]", true},
      {"[]", 10, 2, 4, "[]", true},
      {"[3,13,23]", 10, 2, 2, "[3]", true},
      {"[0..4294967295]", 10, 2, 4, "[0..4294967295]", false},  // too many numbers: left as stored
      {"[1,x]", 10, 2, 4, "[1,x]", false},
      {"0110", 10, 2, 4, "0110", false},
      {"[1]", 0, 2, 4, "[1]", false},
      {"[1]", 10, 0, 4, "[1]", false},
  };
  for (const auto& c : cas) {
    std::string v = c.Avant;
    EXPECT_EQ(RebaserHorairesPublication(v, c.ParJour, c.ParHeure, c.Courant), c.Rebase) << c.Avant;
    EXPECT_EQ(v, c.Apres) << c.Avant;
  }
}

// Read from a file with a grid conversion: the hours re-based, their
// default value and every other node unchanged; without a conversion, all
// as stored.
TEST(TablesPublication, HorairesLusAvecUneConversionDeGrille) {
  for (bool avecGestion : {false, true}) {
    SCOPED_TRACE(avecGestion);
    TBaseTablesKCNue b;
    if (avecGestion) {
      // The file's grid: Monday to Saturday, 20 places a day, 4 an hour;
      // the base's: 2 places an hour.
      auto* g = b.Xi->AjouterObjetParClasse(
          std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 20, 4));
      g->ChoisirGrille(20, 10, TJourKC::CardinalEnEnsembleJoursKC(62));
    }
    const std::vector<TypeNetPublicationSurInternet> section = {
        {1, 0, "PlanningGeneral", 0, 0, "", "", true, false},
        {2, 1, "HorairesGrille", 11, 0, "[20,24,28]", "[0,4]", false, false},
        {3, 1, "HorairesPlanning", 11, 0, "pas un ensemble [", "[0]", false, true},
        {4, 1, "SequencesGrille", 11, 0, "[24]", "[0]", false, false},
    };
    EXPECT_EQ(Messages(LireSection(Table(b), SectionDe(section))), "");
    TXiPublicationSurInternet* x = b.Xi->XiPublicationSurInternet();
    const auto valeur = [&](uint32_t ident) { return x->Donnees(x->NumeroDeIdent(ident))->Valeur; };
    EXPECT_EQ(valeur(2), avecGestion ? "[0,2,4]" : "[20,24,28]");
    EXPECT_EQ(x->Donnees(x->NumeroDeIdent(2))->ValeurParDefaut, "[0,4]");
    EXPECT_EQ(valeur(3), "pas un ensemble [");
    EXPECT_EQ(valeur(4), "[24]");
  }
}

// With the publication settings, every section of a base file has its
// descriptor: once a product base is registered, none of its root's tables
// is left in memory only.
TEST(TablesPublication, PlusAucuneTableEnMemoireSeulement) {
  for (const std::string& tag : TablesBaseKC()) EXPECT_NE(InstanciateurTableKC(tag), nullptr) << tag;
  essai_produit::TBaseProduitEssai b;
  size_t tables = 0;
  for (TXiClientServeur_* xi : b.Xi->Tables()) {
    Intf<IPersistanceXi> p;
    xi->GetPersistance(p);
    EXPECT_TRUE(p) << xi->ClassName();
    EXPECT_EQ(dynamic_cast<TPersistanceBidonPourIdentsAuto*>(p.get()), nullptr) << xi->ClassName();
    ++tables;
  }
  EXPECT_GT(tables, 100u);
}

}  // namespace essai_tables_variables_publication
