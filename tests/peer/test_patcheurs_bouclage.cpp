// The version patchers of a base read from its own file by the loopback data
// server, with its real business services (no recording service): what the
// patchers repair at every opening is repaired through those services, the
// repair saved, and the next reading changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ListesReference.h"
#include "model/ModelesCours.h"
#include "model/ParametresDemiPension.h"
#include "model/PublicationSurInternet.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "tests/commun/Essais.h"
#include "netbase/tables/NetTableKC_Civilite.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "tests/netbase/FichierBaseAncienEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

using namespace kc;
using namespace kc::essai;

namespace {

class PatcheursBouclage : public testing::Test {
 protected:
  void SetUp() override { TDonneesConnectees::Initialiser(); }
};

size_t ApportsSansQuotite(TBaseXiKC& base) {
  size_t n = 0;
  for (uint32_t a : base.XiApportCursus()->GetNumerosArticles())
    if (base.XiApportCursus()->Donnees(a)->QuotiteMatiere == 0) ++n;
  return n;
}

// A curriculum contribution of no minutes, as an older program left it,
// beside one of 90 minutes: the patcher of every opening removes the first
// through the data server's curriculum services.
TEST_F(PatcheursBouclage, ApportDeCursusSansQuotiteEnleveALaLectureDuFichier) {
  const std::string dossier = DossierEssais() + "patcheurs";
  {
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TFixtureBouclage fixture;
    ASSERT_TRUE(PreparerFixtureBouclage(donnees, 99, fixture));
    TBaseXiKC& b = donnees.BaseXi();
    TypeCursus cursus;
    b.XiCursus()->InitialiserArticle(cursus);
    cursus.Libelle = "Licence";
    const uint32_t numeroCursus = b.XiCursus()->Creer(cursus);
    TypeMatiereCursus lien{0, b.XiMatiere()->GetNumerosArticles().front(), TypeGenreApport::ApportCursus,
                           numeroCursus, TypeNatureApport::NA_Obligatoire, 0};
    const uint32_t numeroLien = b.XiMatiereCursus()->Creer(lien);
    const std::vector<uint32_t> typologies = b.XiTypologieCours()->GetNumerosArticles();
    ASSERT_GE(typologies.size(), 2u);
    TypeApportCursus vide{0, numeroLien, typologies[0], 0}, plein{0, numeroLien, typologies[1], 90};
    b.XiApportCursus()->Creer(vide);
    b.XiApportCursus()->Creer(plein);
    ASSERT_EQ(ApportsSansQuotite(b), 1u);
    donnees.Enregistrer();
  }
  // The first opening repairs (the base is changed by the patcher's
  // transaction), the second finds nothing to do.
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    TBaseXiKC& b = donnees->BaseXi();
    EXPECT_EQ(ApportsSansQuotite(b), 0u);
    ASSERT_EQ(b.XiApportCursus()->GetNbArticles(), 1u);
    EXPECT_EQ(b.XiApportCursus()->Donnees(b.XiApportCursus()->GetNumerosArticles().front())->QuotiteMatiere, 90);
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
}

// The number of the publication node at a path of names and indexes; 0
// when absent.
uint32_t Noeud(TBaseXiKC& b, std::initializer_list<std::pair<const char*, uint32_t>> chemin) {
  TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
  uint32_t pere = 0, numero = 0;
  for (const auto& [nom, indice] : chemin) {
    numero = t->ChercherVariable(pere, nom, indice);
    if (!numero) return 0;
    pere = t->IdentDeNumero(numero);
  }
  return numero;
}

std::vector<uint8_t> OctetsFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A 9.x file whose display mode a user changed (bits 0 and 2), opened by the
// loopback data server with its real publication service: the mode becomes
// the user's display setting, the next save writes it in the current version
// and the next opening keeps it and changes nothing.
TEST_F(PatcheursBouclage, ModeDAffichageDUnFichier9GardeApresLaSauvegarde) {
  const std::string dossier = DossierEssais() + "affichage-9";
  std::filesystem::remove_all(dossier);
  const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
  const std::pair<const char*, uint32_t> genre[] = {{"Ressource", 1}, {"Affichage", 2}, {"Genre", 1}};
  const std::pair<const char*, uint32_t> inchange[] = {{"Ressource", 0}, {"Affichage", 0}, {"Genre", 2}};
  const TypeVersion neuf{9, 5, 0, 0};
  {
    // The tree of a new base, and the old modes under two of its nodes.
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TBaseXiKC& b = donnees.BaseXi();
    TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
    const uint32_t g = Noeud(b, {genre[0], genre[1], genre[2]}), i = Noeud(b, {inchange[0], inchange[1], inchange[2]});
    ASSERT_NE(g, 0u);
    ASSERT_NE(i, 0u);
    TypePublicationSurInternet mode{0,    t->IdentDeNumero(g), "ModeAffichage", TypeHttpVariable::TypeHttpEnsemble, 0,
                                    "[0,2]", "[1]",              true,            true};
    t->Creer(mode);
    mode.IdentPere = t->IdentDeNumero(i);
    mode.Valeur = "[1]";
    mode.Modifie = false;
    t->Creer(mode);
    donnees.Enregistrer();
    // The same settings in a file of 9.5.0.0.
    const essai_ancien::TImageBase image = essai_ancien::Decouper(OctetsFichier(chemin));
    essai_ancien::EcrireFichier(chemin, essai_ancien::FichierAncien(image, neuf,
                                                                    essai_ancien::ParametresAvant11(donnees.Base(), neuf),
                                                                    {image.Section("PUBLICATIONSURINTERNET")}));
  }
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    TBaseXiKC& b = donnees->BaseXi();
    TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
    const uint32_t p = Noeud(b, {genre[0], genre[1], genre[2], {"ParametreAffichage", 0}});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(t->Donnees(p)->Valeur, "[2..3]");
    EXPECT_EQ(t->Donnees(p)->ValeurParDefaut, "[4]");
    EXPECT_TRUE(t->Donnees(p)->Modifie);
    const uint32_t q = Noeud(b, {inchange[0], inchange[1], inchange[2], {"ParametreAffichage", 0}});
    ASSERT_NE(q, 0u);
    EXPECT_EQ(t->Donnees(q)->Valeur, "[4]");
    EXPECT_FALSE(t->Donnees(q)->Modifie);
    // The old modes are gone.
    EXPECT_EQ(Noeud(b, {genre[0], genre[1], genre[2], {"ModeAffichage", 0}}), 0u);
    EXPECT_EQ(Noeud(b, {inchange[0], inchange[1], inchange[2], {"ModeAffichage", 0}}), 0u);
    EXPECT_EQ(TypeVersion(donnees->Base().VersionLue(), 3),
              TypeVersion(lecture == 1 ? neuf : donnees->Base().GetVersionCourante(), 3));
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
  std::filesystem::remove_all(dossier);
}

// A teacher's record without name, as older files held some.
template <class F>
F SansNom() {
  F f;
  f.Ident = 5002;
  f.Genre = static_cast<uint32_t>(TypeGenreRessource::Professeur);
  return f;
}

// Files of 9.5.0.0 and 10.5.0.0 holding a teacher without name, a subject
// without label, a civility without name and half-board over classes but not their partitions, opened
// by the loopback data server with its real services: the patchers of files
// below 10.0.0 remove the teacher, the subject and the civility from the 9.5
// file only;
// that of files below 12.0.0 adds the partitions in both; the save writes the
// repairs and the next opening changes nothing.
TEST_F(PatcheursBouclage, FichiersAnciensReparesSelonLeurVersion) {
  for (const TypeVersion& version : {TypeVersion{9, 5, 0, 0}, TypeVersion{10, 5, 0, 0}}) {
    SCOPED_TRACE(version.EnChaine());
    const bool avant10 = version < TypeVersion{10, 0, 0};
    const std::string dossier = DossierEssais() + "patcheurs-" + version.EnChaine();
    std::filesystem::remove_all(dossier);
    const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
    {
      TServeurDonneesBouclage serveur(1);
      TDonneesBouclage donnees(serveur, dossier);
      TBaseXiKC& b = donnees.BaseXi();
      TypeMatiere matiere;
      b.XiMatiere()->InitialiserArticle(matiere);
      b.XiMatiere()->Creer(matiere);
      b.ParametresDemiPension()->SetGenresRessources({ClasseEx});
      donnees.Enregistrer();
      const essai_ancien::TImageBase image = essai_ancien::Decouper(OctetsFichier(chemin));
      essai_ancien::EcrireFichier(
          chemin, essai_ancien::FichierAncien(image, version, essai_ancien::ParametresAvant11(donnees.Base(), version),
                                              {image.Section("MATIERE"),
                                               // The civility in its layout of the version.
                                               avant10 ? essai_ancien::TSectionDonnee{"CIVILITE", "TNetCiviliteAvant10_0_2",
                                                                                      essai_ancien::SectionDe(std::vector{
                                                                                          TypeNetCiviliteAvant10_0_2{5001, {}}})}
                                                       : essai_ancien::TSectionDonnee{"CIVILITE", "TNetCivilite",
                                                                                      essai_ancien::SectionDe(std::vector{
                                                                                          TypeNetCivilite{5001, ""}})},
                                               // A teacher without name, in the resources' layout of the version.
                                               avant10 ? essai_ancien::TSectionDonnee{"RESSOURCE", "TNetRessourceAvant_10_0_0",
                                                                                      essai_ancien::SectionDe(std::vector{
                                                                                          SansNom<TypeNetRessourceAvant_10_0_0>()})}
                                                       : essai_ancien::TSectionDonnee{"RESSOURCE", "TNetRessourceAvant_11_0_0",
                                                                                      essai_ancien::SectionDe(std::vector{
                                                                                          SansNom<TypeNetRessourceAvant_11_0_0>()})}}));
    }
    for (int lecture = 1; lecture <= 2; ++lecture) {
      SCOPED_TRACE(lecture);
      TServeurDonneesBouclage serveur(1);
      std::unique_ptr<TDonneesBouclage> donnees;
      ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
      TBaseXiKC& b = donnees->BaseXi();
      size_t sansLibelle = 0, sansNom = 0;
      for (uint32_t n : b.XiMatiere()->GetNumerosArticles()) sansLibelle += b.XiMatiere()->Donnees(n)->Libelle.empty();
      for (uint32_t n : b.XiCivilite()->GetNumerosArticles()) sansNom += b.XiCivilite()->Donnees(n)->Nom.empty();
      EXPECT_EQ(sansLibelle, avant10 ? 0u : 1u);
      EXPECT_EQ(sansNom, avant10 ? 0u : 1u);
      EXPECT_EQ(b.XiRessource()->NumeroDeIdent(5002) == 0, avant10);
      EXPECT_EQ(b.ParametresDemiPension()->GetGenresRessources(), (TypeGenresRessourcesEx{ClasseEx, PartitionEx}));
      EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
      donnees->Enregistrer();
    }
    std::filesystem::remove_all(dossier);
  }
}

}  // namespace
