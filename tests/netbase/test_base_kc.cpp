#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/ImagesJPEG.h"
#include "model/Horloge.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresProprietes.h"
#include "model/Ressources.h"
#include "netbase/FichierParametresKC.h"
#include "netbase/NetXi.h"
#include "netbase/SqueletteNetFichier.h"
#include "netbase/tables/NetTableKC_Entete.h"
#include "netbase/tables/TablesKC.h"
#include "model/services/Utilisateurs_idl.h"
#include "tests/Commande.h"
#include "tests/core/stream/ImagesEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/SqueletteEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_base_kc {

using namespace kc;
using namespace essai_produit;
// This fixture's refusal, not the tables' one of the same name.
using essai_produit::NonGere;

namespace {

std::vector<std::string> Donnees(const std::vector<uint8_t>& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  auto s = dynamic_cast<TNetDatabaseFormatter&>(*f).ConstruireSquelette(nullptr);
  std::vector<std::string> noms;
  for (int32_t i = 0; i < s->GetNombreElements(); ++i)
    if (s->GetElement(i)->FGenre == GES_NetDonnee) noms.push_back(s->GetElement(i)->FNom);
  return noms;
}

// The tags with a descriptor, in registration order.
std::vector<std::string> TablesDecrites() {
  std::vector<std::string> r;
  for (const std::string& tag : TablesBaseKC())
    if (InstanciateurTableKC(tag)) r.push_back(tag);
  return r;
}

TEST(BaseKC, ListeDesTablesDansLOrdreEtChaqueDescripteurYFigure) {
  const auto& tags = TablesBaseKC();
  EXPECT_EQ(tags.size(), 152u);
  EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), 152u);
  EXPECT_EQ(tags.front(), "ACTIVITEENTREPRISE");
  EXPECT_EQ(tags.back(), "MEMOCOURS");
  for (const TEntreeTableKC& d : DescripteursTablesKC())
    EXPECT_NE(std::find(tags.begin(), tags.end(), d.Tag), tags.end()) << d.Tag;
  // The blocks: twenty, each over a parameter object of the root.
  TBaseProduitEssai b;
  ASSERT_EQ(BlocsBaseKC().size(), 20u);
  for (const TEntreeBlocKC& bloc : BlocsBaseKC()) {
    TNetParametresBase* p = b.Net->ParametresBase().GetParametre(bloc.Tag);
    ASSERT_NE(p, nullptr) << bloc.Tag;
    EXPECT_EQ(p->Parametres(), bloc.Parametres(*b.Xi)) << bloc.Tag;
  }
}

TEST(BaseKC, NouvelleBaseEcriteEtRelueALIdentique) {
  // Every write dates the last change: the clock is fixed.
  const TDateTime moment(46000.25);
  THorlogeFixe horloge(moment);
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  // The SMS prefix is read without its leading plus sign: a prefix stored
  // without one reads back the same.
  b.Xi->ParametresConfiguration()->SetIndicatifSMSDefaut("33");
  const std::vector<uint8_t> octets = Image(*b.Net);
  std::vector<std::string> attendues = {"PARAMBASE"};
  for (const std::string& t : TablesDecrites())
    if (b.Net->Table(t)) attendues.push_back(t);
  attendues.push_back("NOTIFICATIONS");
  EXPECT_EQ(Donnees(octets), attendues);
  // Read back into another base, written again: the same bytes.
  TBaseProduitEssai r;
  LireImage(*r.Net, octets);
  ASSERT_TRUE(r.Net->EstChargee());
  EXPECT_EQ(Image(*r.Net), octets);
  // The blocks' preparation before a write ran.
  EXPECT_EQ(r.Xi->ParametresProprietes()->GetDateDerniereModification().Valeur(), moment.Valeur());
}

TEST(BaseKC, EntetePrincipalUneSeuleFois) {
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  TXiEntete* entetes = b.Xi->XiEntete();
  ASSERT_EQ(entetes->GetNbArticles(), 1u);
  const uint32_t principal = entetes->NumeroEntetePrincipal();
  ASSERT_NE(principal, 0u);
  EXPECT_EQ(entetes->Donnees(principal)->Libelle, "Principal");
  EXPECT_EQ(entetes->Donnees(principal)->OrigineCreation, TypeOrigineCreationEntete::OCE_Pre_Principal);
  // A second run of the initial articles creates none.
  b.Xi->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(entetes->GetNbArticles(), 1u);
  EXPECT_EQ(entetes->NumeroEntetePrincipal(), principal);
  EXPECT_EQ(b.Journal, (TJournal{"creer Principal"}));
}

// The synchronisations with the users base: recorded only.
class TAdministreUtilisateurEssai : public TImplemente<TObjetInterfacable, IServiceAdministreUtilisateur> {
 public:
  explicit TAdministreUtilisateurEssai(TJournal* j) : TImplemente(true), J(j) {}
  void SynchroniserGeneral(const TypeVersion&) override { NonGere(); }
  void SynchroniserCopieGroupeUtilisateur() override { J->push_back("groupes"); }
  void SynchroniserCopieUtilisateur(const TypeVersion& v) override { J->push_back("utilisateurs " + v.EnChaine()); }
  void SynchroniserPersonnel(bool avecSuppression) override {
    J->push_back(std::string("personnels ") + (avecSuppression ? "1" : "0"));
  }
  TJournal* J;
};

// A base of the program's version read from its image: the steps after the
// users' copies, the groups' copies and the staff run (in the order of the
// tables), in each read, once.
TEST(BaseKC, SynchronisationsApresLesTablesALaVersionDuProgramme) {
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  const std::vector<uint8_t> octets = Image(*b.Net);
  TBaseProduitEssai r;
  TJournal synchros;
  r.Liste.Ajouter(IServiceAdministreUtilisateur::IID,
                  Intf<IInterface>(static_cast<IServiceAdministreUtilisateur*>(
                      Nouveau<TAdministreUtilisateurEssai>(&synchros))));
  const TJournal attendues = {"groupes", "utilisateurs " + r.Net->GetVersionCourante().EnChaine(), "personnels 0"};
  for (int lecture = 1; lecture <= 2; ++lecture) {
    synchros.clear();
    LireImage(*r.Net, octets);
    ASSERT_TRUE(r.Net->EstChargee());
    EXPECT_EQ(synchros, attendues) << "lecture " << lecture;
    // The read's dictionary went with it.
    EXPECT_EQ(r.Net->Convertisseurs(), nullptr);
  }
}

// A synchronisation that fails for real still leaves its anomaly in the
// journal; the read goes on.
TEST(BaseKC, SynchronisationEnEchecJournalisee) {
  class TAdministreEnPanne : public TAdministreUtilisateurEssai {
   public:
    using TAdministreUtilisateurEssai::TAdministreUtilisateurEssai;
    void SynchroniserPersonnel(bool) override { throw Exception("base des utilisateurs injoignable"); }
  };
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  const std::vector<uint8_t> octets = Image(*b.Net);
  TBaseProduitEssai r;
  TJournal synchros;
  r.Liste.Ajouter(IServiceAdministreUtilisateur::IID,
                  Intf<IInterface>(static_cast<IServiceAdministreUtilisateur*>(Nouveau<TAdministreEnPanne>(&synchros))));
  essai_net::TJournauxInstalles journaux;
  LireImage(*r.Net, octets);
  ASSERT_TRUE(r.Net->EstChargee());
  size_t anomalies = 0;
  for (const std::string& l : journaux.Entrees())
    if (l.find("Exception convertisseur PostTable") != std::string::npos &&
        l.find("base des utilisateurs injoignable") != std::string::npos)
      ++anomalies;
  EXPECT_EQ(anomalies, 1u) << testing::PrintToString(journaux.Entrees());
}

// Every comparison index of the rooms' table, as the idents in index order.
std::vector<std::vector<uint32_t>> OrdresRessources(TBaseProduitEssai& b) {
  TXiRessource* t = b.Xi->XiRessource();
  std::vector<std::vector<uint32_t>> r;
  for (const auto& h : t->Hooks())
    if (auto* index = dynamic_cast<TIndexComparaison_*>(h.get())) {
      index->Verifier();
      std::vector<uint32_t> idents;
      for (uint32_t n : index->TousLesNumeros()) idents.push_back(t->IdentDeNumero(n));
      r.push_back(std::move(idents));
    }
  return r;
}

// The rooms read from an image (their table and its 27 indexes filled in
// bulk) stand in every index as the ones created one by one: names equal but
// for case, repeated codes. A read cut in the rooms' body raises; the same
// base then reads the whole image as a new one does.
TEST(BaseKC, SallesLuesDansLOrdreDeLeursIndexesEtLectureInterrompue) {
  // Every write dates the last change: the clock is fixed.
  THorlogeFixe horloge(TDateTime(46000.25));
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  for (int i = 0; i < 300; ++i) {
    TypeRessource r;
    b.Xi->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = (i % 2 ? "salle " : "Salle ") + std::to_string(i % 40);
    r.Code = "C" + std::to_string(i % 9);
    r.NombreSalles = 1;
    ASSERT_NE(b.Xi->XiRessource()->Creer(r), 0u) << i;
  }
  const auto attendus = OrdresRessources(b);
  ASSERT_GE(attendus.size(), 27u);
  const std::vector<uint8_t> octets = Image(*b.Net);

  TBaseProduitEssai r;
  LireImage(*r.Net, octets);
  ASSERT_TRUE(r.Net->EstChargee());
  EXPECT_EQ(OrdresRessources(r), attendus);

  // Cut in the middle of the rooms: the last name written is in the image.
  const std::string nom = "salle 39";
  auto it = std::search(octets.begin(), octets.end(), nom.begin(), nom.end());
  ASSERT_NE(it, octets.end());
  const std::vector<uint8_t> coupe(octets.begin(), it);
  TBaseProduitEssai c;
  EXPECT_THROW(LireImage(*c.Net, coupe), Exception);
  EXPECT_FALSE(c.Net->EstChargee());
  LireImage(*c.Net, octets);
  ASSERT_TRUE(c.Net->EstChargee());
  EXPECT_EQ(OrdresRessources(c), attendus);
  EXPECT_EQ(Image(*c.Net), Image(*r.Net));
}

}  // namespace

// Written for the base-file checker of tests/netbase/python (run by it).
TEST(FichiersBaseEcrits, DISABLED_EcrireBaseProduit) {
  const char* dossier = std::getenv("KC_DOSSIER_FICHIERS_BASE");
  ASSERT_NE(dossier, nullptr);
  TBaseProduitEssai b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  const std::vector<uint8_t> octets = Image(*b.Net);
  std::ofstream(std::filesystem::path(dossier) / "produit.kal", std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

}  // namespace essai_netbase_base_kc
