#include <gtest/gtest.h>

#include "netbase/LectureCommandes.h"
#include "netbase/MethodesBitSet.h"
#include "tests/netbase/FichierNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_lecture_commandes {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// Three creations (operation 0) in a block of CMD sections, from a source base.
Octs TroisCreations(TBaseNetEssai& source, const std::string& prefixe = "") {
  TMemoryStream flux;
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  for (const char* nom : {"un", "deux", "trois"}) {
    const uint32_t n = source.Creer(prefixe + nom, 1);
    Intf<IFSFichierCommandes> garde(
        static_cast<IFSFichierCommandes*>(Nouveau<TCommandeModificationArticleElementaire>(source.Table, 0, n)));
    Intf<IResultat> e;
    f->EcrireCommande(*static_cast<TCommandeModificationArticleElementaire*>(garde.get()), e);
  }
  return Octets(flux);
}

std::string Texte(const Octs& o) { return std::string(o.begin(), o.end()); }

// The block of three creations with one byte changed at the second
// occurrence of `repere` (plus `decalage`).
std::string BlocAltere(const std::string& repere, size_t decalage, char octet) {
  TBaseNetEssai source;
  std::string bloc = Texte(TroisCreations(source));
  const size_t premier = bloc.find(repere);
  const size_t second = bloc.find(repere, premier + repere.size());
  if (second == std::string::npos) return {};
  bloc[second + decalage] = octet;
  return bloc;
}

// A base that blocks are applied to, with the journal installed.
struct TCible {
  TJournauxInstalles Journaux;
  TBaseNetEssai Base;
  TLectureEcritureCommandesModifications Lecture{ListeNetFormatterClassKC(),
                                                 Intf<IInterface>(Base.Contexte())};
};

TEST(LectureCommandes, UneCommandeEnEchecEstSignaleeEtLaSuivanteAppliquee) {
  // The second command names an item the base does not have.
  const std::string bloc = BlocAltere("ARTICLES", 7, 'X');
  ASSERT_FALSE(bloc.empty());
  TCible t;
  auto& cible = t.Base;
  auto& journaux = t.Journaux;
  Intf<IResultat> erreurs = t.Lecture.LireCommandes(bloc);
  ASSERT_TRUE(erreurs);
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 2u);
  std::vector<std::string> noms;
  for (uint32_t n : cible.Xi->FArticles->Numeros()) noms.push_back(cible.Xi->FArticles->Donnees(n)->Nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"un", "trois"}));
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_NE(journaux.Entrees()[0].find("ARTICLEX"), std::string::npos) << journaux.Entrees()[0];
  EXPECT_NE(erreurs->GetTousLesResultats().size(), 0u);
}

TEST(LectureCommandes, LaLectureSArreteALaPremiereCommandeIllisible) {
  // The second command's class name is unknown: it and what follows are lost.
  const std::string bloc = BlocAltere("MA", 0, 'Z');
  ASSERT_FALSE(bloc.empty());
  TCible t;
  auto& cible = t.Base;
  auto& journaux = t.Journaux;
  auto& lecture = t.Lecture;
  Intf<IResultat> erreurs = lecture.LireCommandes(bloc);
  ASSERT_TRUE(erreurs);
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 1u);
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_NE(journaux.Entrees()[0].find("Erreur chargement"), std::string::npos) << journaux.Entrees()[0];
  // The reader is ready for the next block.
  TBaseNetEssai source2;
  source2.Creer("", 0);
  EXPECT_FALSE(lecture.LireCommandes(Texte(TroisCreations(source2, "b-"))));
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 4u);
}

TEST(MethodesBitSet, MotEtPositionDuBit) {
  struct Cas {
    uint16_t bit;
    int32_t mot;
    uint32_t valeur;
  };
  for (const Cas& c : {Cas{0, 0, 1u}, Cas{31, 0, 0x80000000u}, Cas{32, 1, 1u}, Cas{40, 1, 0x100u}, Cas{65535, 2047, 0x80000000u}}) {
    std::vector<uint32_t> e;
    EXPECT_EQ(TMethodesBitSet::IncludeBit(c.bit, e), c.mot);
    ASSERT_EQ(e.size(), static_cast<size_t>(c.mot) + 1);
    EXPECT_EQ(e[static_cast<size_t>(c.mot)], c.valeur);
    EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(c.bit, e));
    EXPECT_FALSE(TMethodesBitSet::BitIsIncluded(static_cast<uint16_t>(c.bit ^ 1), e));
  }
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(40, {0, 0x100u}));
  EXPECT_FALSE(TMethodesBitSet::BitIsIncluded(40, {0xFFFFFFFFu}));
}

}  // namespace

}  // namespace essai_netbase_lecture_commandes
