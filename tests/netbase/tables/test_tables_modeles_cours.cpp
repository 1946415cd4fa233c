// The course models: the readers of older files chosen by version, and the
// references a model requires.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_ModeleCours.h"
#include "netbase/tables/NetTableKC_RelationModeleCoursFamille.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_modeles_cours {

using namespace kc;
using namespace essai_tables;

// A base of the file version with the references and a typology "TD".
struct TBaseModeles : TBaseTablesKC {
  explicit TBaseModeles(const TypeVersion& version) : TBaseTablesKC(version, false) {
    R = CreerReferences(*Xi);
    TypeTypologieCours td{0, 0, "TD"};
    TD = Xi->Typologies->Creer(td);
  }
  const TypeModeleCours* Lu(uint32_t ident) const {
    const uint32_t n = Xi->Modeles->NumeroDeIdent(ident);
    return n ? Xi->Modeles->Donnees(n) : nullptr;
  }
  uint32_t IdentDe(TXiClientServeur_* t, uint32_t numero) const { return t->IdentDeNumero(numero); }
  TReferences R;
  uint32_t TD = 0;
};

// The fields every older record shares, on the base's references.
template <class F>
F ModeleAncien(const TBaseModeles& b, uint32_t ident) {
  F f;
  f.Ident = ident;
  f.Nom = "CM";
  f.IdentProprietaireModele = b.IdentDe(b.Xi->Copies, b.R.Copie);
  f.CoursMobile = true;
  f.Fractionnement = TypeGenreFractionnement::Superposable;
  f.IdentTypologie = b.IdentDe(b.Xi->Typologies, b.TD);
  f.IdentPonderation = b.IdentDe(b.Xi->Ponderations, b.R.Demi);
  f.IdentSite = b.IdentDe(b.Xi->Sites, b.R.Site);
  f.Effectif = 25;
  f.Memo = "mémo";
  f.ProtectionCours = TypeProtectionAcces::AccesProtege;
  f.AccesLimiteUtilProfil = true;
  return f;
}

// What every older reader gives alike.
void VerifierCommun(const TBaseModeles& b, const TypeModeleCours& m) {
  EXPECT_EQ(m.Nom, "CM");
  EXPECT_EQ(m.ProprietaireModele, b.R.Copie);
  EXPECT_TRUE(m.CoursMobile);
  EXPECT_EQ(m.Fractionnement, TypeGenreFractionnement::Superposable);
  EXPECT_EQ(m.NumeroTypologie, b.TD);
  EXPECT_EQ(m.NumeroPonderationAvantApport, b.R.Demi);
  EXPECT_EQ(m.NumeroPonderationApresApport, b.R.Demi);
  EXPECT_EQ(m.NumeroSite, b.R.Site);
  EXPECT_EQ(m.Effectif, 25u);
  EXPECT_EQ(m.Memo, "mémo");
  EXPECT_EQ(m.ProtectionCours, TypeProtectionAcces::AccesProtege);
  EXPECT_TRUE(m.AccesLimiteUtilProfil);
  EXPECT_EQ(m.Duree, 0);
}

TEST(TablesModelesCours, FilesBefore10KeepNoSettings) {
  TBaseModeles b(TypeVersion{9, 5, 0, 0});
  TNetXi* t = b.Instancier("MODELECOURS");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ClassName(), "TNetModeleCoursAvant10_0_0");
  const auto f = ModeleAncien<TypeNetModeleCoursAvant10_0_0>(b, 4);
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeModeleCours* m = b.Lu(4);
  ASSERT_TRUE(m);
  VerifierCommun(b, *m);
  EXPECT_FALSE(m->RespectDesPauses);
  EXPECT_FALSE(m->PresenceObligatoire);
  EXPECT_EQ(m->StatutExportationCarnelis, TypeStatusExportationCarnelis::SCR_ExporterNotation);
  EXPECT_TRUE(m->IndispoParDefaut.empty());
  EXPECT_TRUE(m->VoeuParDefaut.empty());
}

// Files from 10.0.0 hold the breaks, the attendance and the export status:
// an upgrade keeps them (they were once reset to False, False and the first
// status).
TEST(TablesModelesCours, Files10KeepTheirSettingsAndTurnSetsIntoArrays) {
  TBaseModeles b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("MODELECOURS");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ClassName(), "TNetModeleCoursAvant11_0_0");
  auto f = ModeleAncien<TypeNetModeleCoursAvant11_0_0>(b, 4);
  f.RespectDesPauses = true;
  f.PresenceObligatoire = true;
  f.StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_NonExporte;
  // The set's array may be longer than its count: only the counted items.
  f.IndispoParDefaut = {3, {4, 9, 12, 77}};
  f.VoeuParDefaut = {1, {30}};
  auto vide = ModeleAncien<TypeNetModeleCoursAvant11_0_0>(b, 5);
  vide.Nom = "TP";
  vide.IndispoParDefaut = {5, {1, 2}};  // a count beyond the array
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f, vide}))), "");
  const TypeModeleCours* m = b.Lu(4);
  ASSERT_TRUE(m);
  VerifierCommun(b, *m);
  EXPECT_TRUE(m->RespectDesPauses);
  EXPECT_TRUE(m->PresenceObligatoire);
  EXPECT_EQ(m->StatutExportationCarnelis, TypeStatusExportationCarnelis::SCR_NonExporte);
  EXPECT_EQ(m->IndispoParDefaut, (std::vector<int32_t>{4, 9, 12}));
  EXPECT_EQ(m->VoeuParDefaut, (std::vector<int32_t>{30}));
  ASSERT_TRUE(b.Lu(5));
  EXPECT_EQ(b.Lu(5)->IndispoParDefaut, (std::vector<int32_t>{1, 2}));
}

TEST(TablesModelesCours, Files11GiveTheirWeightingToBoth) {
  TBaseModeles b(TypeVersion{11, 5, 0, 0});
  TNetXi* t = b.Instancier("MODELECOURS");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ClassName(), "TNetModeleCoursAvant12_0_0");
  auto f = ModeleAncien<TypeNetModeleCoursAvant12_0_0>(b, 4);
  f.PresenceObligatoire = true;
  f.IndispoParDefaut = {7, 8};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeModeleCours* m = b.Lu(4);
  ASSERT_TRUE(m);
  VerifierCommun(b, *m);
  EXPECT_FALSE(m->RespectDesPauses);
  EXPECT_TRUE(m->PresenceObligatoire);
  EXPECT_EQ(m->IndispoParDefaut, (std::vector<int32_t>{7, 8}));
}

// The typology and both weightings are required, the owner and the site
// optional: a model is reported for each missing required one and kept.
TEST(TablesModelesCours, RequiredReferences) {
  TBaseModeles b({});
  TNetXi* t = b.Instancier("MODELECOURS");
  ASSERT_TRUE(t);
  auto modele = [&](uint32_t ident) {
    TypeNetModeleCours f;
    f.Ident = ident;
    f.Nom = "M" + std::to_string(ident);
    f.IdentTypologie = b.IdentDe(b.Xi->Typologies, b.TD);
    f.IdentPonderationAvantApport = b.IdentDe(b.Xi->Ponderations, b.R.Soixante);
    f.IdentPonderationApresApport = b.IdentDe(b.Xi->Ponderations, b.R.Demi);
    f.Duree = 3;
    return f;
  };
  struct Cas {
    uint32_t TypeNetModeleCours::*champ;
    uint32_t valeur;
    const char* message;  // null: no report
  };
  const Cas cas[] = {
      {&TypeNetModeleCours::IdentTypologie, 0, "Article inexistant TXiTypologieCours - IDENT = 0"},
      {&TypeNetModeleCours::IdentPonderationAvantApport, 0, "Article inexistant TXiPonderation - IDENT = 0"},
      {&TypeNetModeleCours::IdentPonderationApresApport, 912, "Article inexistant TXiPonderation - IDENT = 912"},
      {&TypeNetModeleCours::IdentSite, 0, nullptr},
      {&TypeNetModeleCours::IdentProprietaireModele, 0, nullptr},
      {&TypeNetModeleCours::IdentSite, 913, "Article inexistant TXiSite - IDENT = 913"},
  };
  uint32_t ident = 0;
  for (const Cas& c : cas) {
    b.Xi->Modeles->Vider();
    TypeNetModeleCours f = modele(++ident);
    f.*c.champ = c.valeur;
    const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f})));
    if (c.message)
      EXPECT_NE(rapport.find(c.message), std::string::npos) << ident << rapport;
    else
      EXPECT_EQ(rapport, "") << ident;
    const TypeModeleCours* m = b.Lu(ident);
    ASSERT_TRUE(m) << ident;
    EXPECT_EQ(m->Duree, 3);
  }
}

// A file of 8.0.4.0 has no model section but its links: a link whose model
// is not found is reported and kept; a sub-family this process does not
// hold is reported the same way (the sub-families are not stored yet).
TEST(TablesModelesCours, SubFamilyLinksOfAFileWithoutModels) {
  TBaseModeles b(TypeVersion{8, 0, 4, 0});
  EXPECT_EQ(b.Instancier("MODELECOURS"), nullptr);
  TNetXi* t = b.Instancier("RELATIONMODELECOURSFAMILLE");
  ASSERT_TRUE(t);
  const uint32_t sousFamille = b.IdentDe(b.Xi->XiSousFamille(), b.R.SousFamille);
  std::vector<TypeNetRelationModeleCoursFamille> liens = {{1, 12, sousFamille}, {2, 13, 404}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(liens)));
  EXPECT_NE(rapport.find("Article inexistant TXiModeleCours - IDENT = 12"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiModeleCours - IDENT = 13"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiSousFamille - IDENT = 404"), std::string::npos) << rapport;
  EXPECT_EQ(rapport.find("TXiSousFamille - IDENT = " + std::to_string(sousFamille)), std::string::npos) << rapport;
  EXPECT_EQ(b.Xi->XiRelationModeleCoursFamille()->GetNbArticles(), 2u);
  const auto* lien = b.Xi->XiRelationModeleCoursFamille()->Donnees(
      b.Xi->XiRelationModeleCoursFamille()->NumeroDeIdent(1));
  EXPECT_EQ(lien->NumeroSousFamille, b.R.SousFamille);
  EXPECT_EQ(lien->NumeroModeleCours, 0u);
}

}  // namespace essai_tables_modeles_cours
