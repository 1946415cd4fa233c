// The students' administrative lists: admission modalities of older files
// (their 60-character short strings), and the lists of names that only
// files from 12.0.0.0 hold.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_Assurance.h"
#include "netbase/tables/NetTableKC_ModaliteAdmission.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_listes_eleves {

using namespace kc;
using namespace essai_tables;

TEST(TablesListesEleves, AdmissionModalitiesOfOlderFiles) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0}, false);
  TNetXi* t = b.Instancier("MODALITEADMISSION");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ClassName(), "TNetModaliteAdmissionAvant11_0_0");
  const std::string soixante(60, 'x');
  struct Cas {
    uint32_t ident;
    std::string libelle;
    uint16_t longueur;  // stored length (0: the text's)
    bool lu;
  };
  const Cas cas[] = {
      {1, soixante, 0, true},
      {2, "Sur titre", 0, true},
      {3, "", 0, true},
      // A stored length beyond 60: the article is reported and left out.
      {4, "Concours", 61, false},
  };
  std::vector<TypeNetModaliteAdmissionAvant11_0_0> section;
  for (const Cas& c : cas) {
    TypeNetModaliteAdmissionAvant11_0_0 f;
    f.Ident = c.ident;
    f.Libelle = c.libelle;
    if (c.longueur) f.Libelle.FLongueur = c.longueur;
    section.push_back(f);
  }
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_NE(rapport.find("Une chaîne courte de taille 61 ne peut être traitée en tant que TypeChaineCourte60"),
            std::string::npos)
      << rapport;
  for (const Cas& c : cas) {
    const uint32_t n = b.Xi->ModalitesAdmission->NumeroDeIdent(c.ident);
    ASSERT_EQ(n != 0, c.lu) << c.ident;
    if (n) EXPECT_EQ(b.Xi->ModalitesAdmission->Donnees(n)->Libelle, c.libelle) << c.ident;
  }
  // The older record's label takes 2 + 120 bytes.
  EXPECT_EQ(SectionDe(std::vector{section[0]}).size(), 8u + 4u + 4u + 122u);
}

// A file older than 12.0.0.0 has no section for the lists of names: they
// live in memory only and start empty; they read back what they write.
TEST(TablesListesEleves, ListsOfNamesFrom12) {
  for (const char* tag : {"ASSURANCE", "MUTUELLE", "MOTIFCOTISATION"}) {
    TBaseTablesKC onze(TypeVersion{11, 9, 0, 0}, false);
    EXPECT_EQ(onze.Instancier(tag), nullptr) << tag;
  }
  TBaseTablesKC a({}, false), b({}, false);
  TNetXi* ta = a.Instancier("ASSURANCE");
  TNetXi* tb = b.Instancier("ASSURANCE");
  ASSERT_TRUE(ta && tb);
  for (const char* nom : {"Assurance du Nord", "Mutualité", ""}) {
    TypeAssurance x{0, nom};
    a.Xi->Assurances->Creer(x);
  }
  const std::vector<uint8_t> octets = EcrireSection(*ta);
  EXPECT_EQ(Messages(LireSection(*tb, octets)), "");
  EXPECT_EQ(b.Xi->Assurances->GetNbArticles(), 3u);
  EXPECT_EQ(b.Xi->Assurances->Donnees(NumerosDe(*b.Xi->Assurances)[1])->Nom, "Mutualité");
  EXPECT_EQ(EcrireSection(*tb), octets);
}

}  // namespace essai_tables_listes_eleves
