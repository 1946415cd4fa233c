/*
 * Checks that trips between sites and staff records survive being written to bytes and read into a
 * second base. The target starts empty, so its lookups can succeed only if reading also rebuilt
 * the indexes.
 */
#include <gtest/gtest.h>

#include "tests/netbase/BaseEntourageNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_entourage {

using namespace kc;
using essai_entourage::TBaseEntourageNet;

namespace {

std::vector<uint8_t> Ecrire(TNetXi& table) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table.Serialiser(f.get(), TFSTout::Classe());
  }
  return essai_net::Octets(flux);
}

// Exceptions are left to pass through, so a failed read fails the test.
void Lire(TNetXi& table, const std::vector<uint8_t>& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  table.Deserialiser(f.get(), TFSTout::Classe());
}

// The last two fields get fixed values that the round trip checks afterwards.
TypePersonnel Personnel(TypeGenrePersonnel genre, const std::string& nom, uint32_t copie) {
  TypePersonnel p;
  p.Genre = genre;
  p.Nom = nom;
  p.NoTableExterne = copie;
  p.EspacePNet = TypeEspacePointNet::EPN_Secretariat;
  p.TelephonePortable = {"+33", "612345678"};
  return p;
}

TEST(TablesEntourageNet, TrajetsAllerRetour) {
  TBaseEntourageNet source;
  // Each direction is its own record. The second duration is two above the smallest 32-bit
  // integer, which shows that the sign and the full width are kept.
  TypeTrajetSite ab{0, 1, 2, 45}, ba{0, 2, 1, -2147483646};
  source.Xi->FTrajets->Creer(ab);
  source.Xi->FTrajets->Creer(ba);
  const std::vector<uint8_t> corps = Ecrire(*source.Trajets);
  TBaseEntourageNet relue;
  Lire(*relue.Trajets, corps);
  ASSERT_EQ(relue.Xi->FTrajets->GetNbArticles(), 2u);
  const TypeTrajetSite* t = relue.Xi->FTrajets->Donnees(relue.Xi->FTrajets->GetTrajet(2, 1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->DureeTrajet, -2147483646);
  EXPECT_EQ(t->Ident, ba.Ident);
}

TEST(TablesEntourageNet, PersonnelsAllerRetourEtIndexFiltres) {
  TBaseEntourageNet source;
  TXiPersonnel& p = *source.Xi->FPersonnels;
  TypePersonnel dupont = Personnel(TypeGenrePersonnel::GP_Appariteur, "Dupont", 0);
  TypePersonnel sansNom1 = Personnel(TypeGenrePersonnel::GP_Appariteur, "", 0);
  TypePersonnel sansNom2 = Personnel(TypeGenrePersonnel::GP_Appariteur, "", 1);
  TypePersonnel copie = Personnel(TypeGenrePersonnel::GP_CopieUtilisateur, "Durand", 1);
  // The loop goes through pointers so that Creer fills the ident of the original records;
  // dupont.Ident is compared at the end.
  for (TypePersonnel* r : {&dupont, &sansNom1, &sansNom2, &copie}) p.Creer(*r);
  const std::vector<uint8_t> corps = Ecrire(*source.Personnels);
  TBaseEntourageNet relue;
  Lire(*relue.Personnels, corps);
  TXiPersonnel& q = *relue.Xi->FPersonnels;
  ASSERT_EQ(q.GetNbArticles(), 4u);
  // One nameless record also has external number 1, so the genre decides the match.
  const TypePersonnel* c = q.Donnees(q.GetPersonnelDeTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, 1));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Nom, "Durand");
  EXPECT_EQ(c->EspacePNet, TypeEspacePointNet::EPN_Secretariat);
  EXPECT_EQ(c->TelephonePortable.Numero, "612345678");
  // Both nameless records were accepted and are counted with Dupont.
  EXPECT_EQ(q.GetAppariteurs().size(), 3u);
  // The lower-case spelling must find Dupont.
  EXPECT_EQ(q.Donnees(q.GetPersonnelDeNom("dupont", ""))->Ident, dupont.Ident);
}

}  // namespace

}  // namespace essai_netbase_tables_entourage
