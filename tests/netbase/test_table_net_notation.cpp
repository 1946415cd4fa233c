// Table bodies of the report-card templates (option sets at their width)
// and of the history links (genre bytes), as base files and the data server
// send them.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "tests/netbase/BaseNetNotationEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_table_net_notation {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

Octs EcrireCorps(TNetXi& table) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table.Serialiser(f.get(), TFSTout::Classe());
  }
  Octs v(static_cast<size_t>(flux.GetSize()));
  flux.SetPosition(0);
  if (!v.empty()) flux.Read(v.data(), static_cast<int64_t>(v.size()));
  return v;
}

// False when the read stopped on an exception.
bool LireCorps(TNetXi& table, const Octs& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  try {
    table.Deserialiser(f.get(), TFSTout::Classe());
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Replaces the only occurrence of `motif` in `octets`.
void Remplacer(Octs& octets, const Octs& motif, const Octs& par) {
  auto it = std::search(octets.begin(), octets.end(), motif.begin(), motif.end());
  ASSERT_NE(it, octets.end());
  ASSERT_EQ(std::search(it + 1, octets.end(), motif.begin(), motif.end()), octets.end());
  std::copy(par.begin(), par.end(), it);
}

TEST(TableNetNotation, EnsemblesDOptionsAllerRetourEtBitsEnTrop) {
  TBaseNetNotationEssai source;
  TypeMaquetteBulletin m;
  source.Xi->FBulletins->InitialiserArticle(m);
  m.Libelle = "Standard";
  m.EstParDefaut = true;
  const uint32_t n = source.Xi->FBulletins->Creer(m);
  Octs corps = EcrireCorps(*source.Maquettes);
  {
    TBaseNetNotationEssai cible;
    ASSERT_TRUE(LireCorps(*cible.Maquettes, corps));
    TypeMaquetteBulletin lu;
    ASSERT_TRUE(cible.Xi->FBulletins->LireArticle(n, lu));
    EXPECT_EQ(lu.Libelle, "Standard");
    EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(lu.OptionsAffichageServiceEtMoyenne),
              6248u);
    EXPECT_EQ(lu.OptionsAffichageDestinataire, m.OptionsAffichageDestinataire);
    EXPECT_EQ(lu.OptionsAffichageAppreciation, m.OptionsAffichageAppreciation);
    EXPECT_EQ(cible.Xi->FBulletins->GetMaquetteParDefaut(), n);
  }
  // A stored set with every bit on keeps the values of its enumeration only.
  Remplacer(corps, {0x68, 0x18, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF});
  TBaseNetNotationEssai cible;
  ASSERT_TRUE(LireCorps(*cible.Maquettes, corps));
  TypeMaquetteBulletin lu;
  ASSERT_TRUE(cible.Xi->FBulletins->LireArticle(n, lu));
  EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(lu.OptionsAffichageServiceEtMoyenne),
            0x3FFFFu);
  EXPECT_EQ(lu.OptionsAffichageServiceEtMoyenne.Octets()[3], 0);
  // Written again, it is the cleaned value.
  const Octs encore = EcrireCorps(*cible.Maquettes);
  const Octs nettoye{0xFF, 0xFF, 0x03, 0x00};
  EXPECT_NE(std::search(encore.begin(), encore.end(), nettoye.begin(), nettoye.end()), encore.end());
}

TEST(TableNetNotation, GenreHistoriqueHorsEnumerationRefuse) {
  TBaseNetNotationEssai source;
  TypeRelationHistoriqueRessourceEleve r{0, 0x11223344, TypeGenreTableHistorique::TH_Promo, 1,
                                         TypeGenreTableHistorique::TH_EleveHistorique, 1};
  const uint32_t n = source.Xi->FMembresHistorique->Creer(r);
  Octs corps = EcrireCorps(*source.Membres);
  {
    TBaseNetNotationEssai cible;
    ASSERT_TRUE(LireCorps(*cible.Membres, corps));
    TypeRelationHistoriqueRessourceEleve lu;
    ASSERT_TRUE(cible.Xi->FMembresHistorique->LireArticle(n, lu));
    EXPECT_EQ(lu.GenreRessourceHistorique, TypeGenreTableHistorique::TH_Promo);
    EXPECT_EQ(lu.GenreEleveHistorique, TypeGenreTableHistorique::TH_EleveHistorique);
  }
  // The year, then the resource's genre byte: 7 names no table. A body is
  // read as it stands (references are not checked while tables load); the
  // reference check reports it and refuses it in a new record.
  Remplacer(corps, {0x44, 0x33, 0x22, 0x11, 0x02}, {0x44, 0x33, 0x22, 0x11, 0x07});
  TBaseNetNotationEssai cible;
  ASSERT_TRUE(LireCorps(*cible.Membres, corps));
  TypeRelationHistoriqueRessourceEleve lu;
  ASSERT_TRUE(cible.Xi->FMembresHistorique->LireArticle(n, lu));
  EXPECT_EQ(static_cast<int>(lu.GenreRessourceHistorique), 7);
  EXPECT_EQ(cible.Xi->FMembresHistorique->ReferencementsInvalides(&lu).size(), 1u);
  EXPECT_TRUE(cible.Xi->FMembresHistorique->GetRelationsDeRessource(1, TypeGenreTableHistorique::TH_Promo).empty());
  lu.Annee = 2020;
  EXPECT_THROW(cible.Xi->FMembresHistorique->Creer(lu), EExceptionReferencementInvalide);
}

}  // namespace

}  // namespace essai_netbase_table_net_notation
