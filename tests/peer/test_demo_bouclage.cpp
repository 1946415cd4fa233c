// The program serving a demo folder, started twice on it: the fixture is
// built once and kept (planning, login, base), and each start writes the
// planning's web port and the server's side settings, read back through the
// classes that read them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "app/parametres/ParametresReseau.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "peer/DemoBouclage.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "tests/commun/Essais.h"
#include "tests/commun/ProgrammeBouclage.h"
#include "tests/peer/DonneesBouclageEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_demo_bouclage {

using namespace kc;
using namespace kc::essai;

namespace {

std::string Contenu(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

unsigned Mode(const std::string& chemin) {
  struct stat s {};
  return ::stat(chemin.c_str(), &s) == 0 ? (s.st_mode & 0777) : 0u;
}

// What a start printed after "PORT n".
struct TSortieDemo {
  std::map<std::string, std::string> Valeurs;       // PLANNING, LOGIN, HTTP
  std::map<std::string, std::string> Environnement;  // the ENV lines
  std::vector<std::string> Ordre;                   // the first word of each line
};

TSortieDemo LireSortie(TProgrammeBouclage& p) {
  TSortieDemo s;
  for (int i = 0; i < 6; ++i) {
    const std::string ligne = p.LireLigne();
    const size_t espace = ligne.find(' ');
    if (espace == std::string::npos) break;
    const std::string cle = ligne.substr(0, espace), reste = ligne.substr(espace + 1);
    s.Ordre.push_back(cle);
    if (cle == "ENV") {
      const size_t egal = reste.find('=');
      if (egal != std::string::npos) s.Environnement[reste.substr(0, egal)] = reste.substr(egal + 1);
    } else {
      s.Valeurs[cle] = reste;
    }
  }
  return s;
}

class DemoBouclage : public testing::Test {
 protected:
  void SetUp() override { TDonneesConnectees::Initialiser(); }
};

TEST_F(DemoBouclage, DeuxDemarragesGardentLaFixtureEtEcriventLesReglages) {
  const std::string dossier = DossierEssais() + "demo";
  std::string planning, base;
  const uint16_t httpFixe = PortLibreBouclage();
  ASSERT_NE(httpFixe, 0);
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    TProgrammeBouclage programme;
    std::vector<std::string> options = {"--demo", dossier, "--ident-serveur", "12"};
    if (tour == 1) options.insert(options.end(), {"--port-http", std::to_string(httpFixe)});
    ASSERT_TRUE(programme.Demarrer(options)) << programme.Erreur();
    const TSortieDemo sortie = LireSortie(programme);
    EXPECT_EQ(programme.Arreter(), 0) << programme.Journal();
    EXPECT_EQ(sortie.Ordre, (std::vector<std::string>{"PLANNING", "LOGIN", "HTTP", "ENV", "ENV", "ENV"}));
    const std::string http = sortie.Valeurs.count("HTTP") ? sortie.Valeurs.at("HTTP") : "";
    ASSERT_FALSE(http.empty()) << programme.Journal();
    if (tour == 0) {
      planning = sortie.Valeurs.at("PLANNING");
      base = Contenu(dossier + "/" + TDonneesBouclage::kNomBase);
      EXPECT_EQ(planning.size(), 38u);
      EXPECT_FALSE(base.empty());
    } else {
      // The fixture is kept: planning, login and base as they were.
      EXPECT_EQ(sortie.Valeurs.at("PLANNING"), planning);
      EXPECT_EQ(Contenu(dossier + "/" + TDonneesBouclage::kNomBase), base);
      EXPECT_EQ(http, std::to_string(httpFixe));
    }
    EXPECT_EQ(sortie.Valeurs.at("LOGIN"), TFixtureBouclage::kLogin);
    const std::string absolu = std::filesystem::absolute(dossier).lexically_normal().string();
    ASSERT_EQ(sortie.Environnement.size(), 3u);
    for (const char* nom : {"KC_DOSSIERS_DONNEES", "KC_REGLAGES_MACHINE", "KC_REGLAGES_UTILISATEUR"}) {
      ASSERT_EQ(sortie.Environnement.count(nom), 1u) << nom;
      const std::string& chemin = sortie.Environnement.at(nom);
      EXPECT_EQ(chemin.rfind(absolu + "/", 0), 0u) << chemin;
      EXPECT_TRUE(std::filesystem::is_directory(chemin)) << chemin;
    }
    // The password file and the profiles are their owner's only.
    EXPECT_EQ(Mode(dossier + "/" + TFixtureBouclage::kNomMotDePasse), 0600u);
    EXPECT_EQ(Mode(dossier + "/" + TDonneesBouclage::kNomProfils), 0600u);

    // The folder as the peer reads it: the planning's web port is this
    // start's, the fixture's data server S.
    std::string motDePasse;
    {
      TServeurDonneesBouclage serveur(1);
      TDonneesBouclage donnees(serveur, dossier);
      TFixtureBouclage fixture;
      ASSERT_TRUE(PreparerFixtureBouclage(donnees, 99, fixture));
      EXPECT_EQ(fixture.GuidPlanning, planning);
      EXPECT_EQ(serveur.IdentServeurDonnees(), 12u);
      TypeServeurSecondaire p;
      ASSERT_TRUE(donnees.BaseUtilisateurs().XiServeurSecondaire()->LireArticle(fixture.NumeroPlanning, p));
      EXPECT_EQ(p.ParametresPublication.PortTcpEcoute, http);
      motDePasse = fixture.MotDePasse;
    }
    ASSERT_FALSE(motDePasse.empty());

    // The server's side settings, through the classes that read them, with
    // the environment printed.
    TGardeEnv donnees("KC_DOSSIERS_DONNEES", sortie.Environnement.at("KC_DOSSIERS_DONNEES"));
    TGardeEnv machine("KC_REGLAGES_MACHINE", sortie.Environnement.at("KC_REGLAGES_MACHINE"));
    TGardeEnv utilisateur("KC_REGLAGES_UTILISATEUR", sortie.Environnement.at("KC_REGLAGES_UTILISATEUR"));
    Intf<IInformationApplication> information = CreerInformationApplication();
    Intf<IContexteExecution> contexte = CreerContexteExecution(planning);
    auto dossiers = NouvelleInterface<IDossierSpecial, TDossierSpecial>(information, contexte.get());
    std::string dossierPlanning;
    dossiers->DossierDuContexte(contexte.get(), dossierPlanning);
    const std::string fichier = dossierPlanning + "/" + TDemoBouclage::kNomFichierReglages;
    ASSERT_TRUE(std::filesystem::exists(fichier)) << fichier;
    EXPECT_EQ(fichier.rfind(sortie.Environnement.at("KC_DOSSIERS_DONNEES"), 0), 0u) << fichier;
    Intf<IPersistanceParametresApplicatif> persistance =
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            fichier, Intf<IRecuperateurConfiguration>());
    TParametresConnexionServiceNTClient identifiants(persistance, 0, {}, nullptr);
    EXPECT_TRUE(identifiants.GetLogin().MemeValeurQue(TFixtureBouclage::kLogin));
    EXPECT_TRUE(identifiants.GetMotDePasse().MemeValeurQue(motDePasse));
    TParametresReseauClientKcFichierXcfg connexion(persistance, {});
    connexion.Lire();
    EXPECT_EQ(connexion.GetModeConnexion(), MC_Direct);
    EXPECT_EQ(connexion.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "127.0.0.1");
    EXPECT_EQ(connexion.GetParametresConnexionAuServeur().GetPortTcpServeur(), std::to_string(programme.Port()));
    EXPECT_FALSE(connexion.GetParametresConnexionAuServeur().GetRechercheUdpActivee());
    // The clear password is nowhere in the settings file.
    EXPECT_EQ(Contenu(fichier).find(motDePasse), std::string::npos);
  }
}

// The demo base as the data server's resource service makes a base: every
// resource has its relation with itself (the timetables find a resource
// through it), its sides the resource; the room groups still list their
// rooms only. Kept by the saved base, read again on the second start.
TEST_F(DemoBouclage, ChaqueRessourceDeLaBaseDeDemoASaRelationAvecElleMeme) {
  const std::string dossier = DossierEssais() + "relations";
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TFixtureBouclage fixture;
    ASSERT_TRUE(PreparerFixtureBouclage(donnees, 99, fixture));
    TBaseXiKC& base = donnees.BaseXi();
    TXiRelationRessources* relations = base.XiRelationRessources();
    const std::vector<uint32_t> ressources = base.XiRessource()->GetNumerosArticles();
    size_t groupes = 0;
    std::set<TypeGenreRessource> genres;
    for (uint32_t r : ressources) {
      const TypeRessource& x = *base.XiRessource()->Donnees(r);
      SCOPED_TRACE(x.Nom);
      genres.insert(x.Genre);
      const uint32_t n = relations->ChercherRelationEntre(r, r);
      ASSERT_NE(n, 0u);
      const TypeRelationRessources& propre = *relations->Donnees(n);
      EXPECT_EQ(propre.GenreRessource1, x.Genre);
      EXPECT_EQ(propre.GenreRessource2, x.Genre);
      EXPECT_EQ(propre.NomRessource1, x.Nom);
      EXPECT_EQ(propre.NomRessource2, x.Nom);
      EXPECT_EQ(propre.CodeRessource1, x.Code);
      // The file keeps the two sides only: the flags are the creation's.
      if (tour == 0) {
        EXPECT_TRUE(propre.EstExtrait);
        EXPECT_TRUE(propre.EstVisualisable);
      }
      if (base.RequetesSalles()->EstGroupeDeSalles(r)) {
        ++groupes;
        const std::vector<uint32_t> salles = base.RequetesSalles()->GetSallesDuGroupe(r);
        EXPECT_EQ(salles.size(), static_cast<size_t>(x.NombreSalles));
        EXPECT_EQ(std::count(salles.begin(), salles.end(), r), 0);
        for (uint32_t salle : salles) EXPECT_EQ(base.RequetesSalles()->GetGroupeDeSalles(salle), r);
      }
    }
    EXPECT_EQ(groupes, 2u);
    EXPECT_EQ(genres, (std::set<TypeGenreRessource>{TypeGenreRessource::Professeur, TypeGenreRessource::Groupe,
                                                    TypeGenreRessource::Classe, TypeGenreRessource::Salle}));
  }
}

// The settings file a start wrote in the folder ("" when none).
std::string FichierReglages(const std::string& dossier) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(dossier))
    if (e.path().filename() == TDemoBouclage::kNomFichierReglages) return e.path().string();
  return {};
}

// What the server must write and cannot (as root too: a path under a regular
// file, a file nobody may write, a folder where a file goes): the program
// prints no "PORT" line, ends with exit code 1, and its standard error names
// the file and the cause.
TEST_F(DemoBouclage, CeQuiNePeutEtreEcritEmpecheLeDemarrage) {
  namespace fs = std::filesystem;
  // A folder served once, as a start leaves it.
  const auto servi = [](const std::string& dossier) {
    TProgrammeBouclage p;
    const bool demarre = p.Demarrer({"--demo", dossier});
    const int code = p.Arreter();
    EXPECT_TRUE(demarre && code == 0) << p.Erreur() << p.Journal();
  };
  const auto lectureSeule = [](const std::string& chemin) {
    EXPECT_EQ(::chmod(chemin.c_str(), 0444), 0) << chemin;
    return chemin;
  };
  const struct {
    const char* nom;
    // Spoils the folder; the file the message must name.
    std::function<std::string(const std::string&)> gacher;
    // The cause, in one of its wordings.
    std::vector<std::string> causes;
  } cas[] = {
      {"dossier sous un fichier",
       [](const std::string& dossier) {
         std::ofstream(dossier) << "un fichier";
         return dossier;
       },
       {std::strerror(ENOTDIR)}},
      {"réglages en lecture seule",
       [&](const std::string& dossier) {
         servi(dossier);
         return lectureSeule(FichierReglages(dossier));
       },
       {"read-only"}},
      {"un dossier à la place des réglages",
       [&](const std::string& dossier) {
         servi(dossier);
         const std::string fichier = FichierReglages(dossier);
         fs::remove(fichier);
         fs::create_directories(fichier + "/occupe");
         return fichier;
       },
       {"not a regular file"}},
      {"base en lecture seule",
       [&](const std::string& dossier) {
         servi(dossier);
         return lectureSeule(dossier + "/" + TDonneesBouclage::kNomBase);
       },
       {"lecture seule", "read-only"}},
      {"base des utilisateurs en lecture seule",
       [&](const std::string& dossier) {
         servi(dossier);
         return lectureSeule(dossier + "/" + TDonneesBouclage::kNomProfils);
       },
       {"lecture seule", "read-only"}},
  };
  int numero = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string dossier = DossierEssais() + "demo-non-ecrite-" + std::to_string(++numero);
    const std::string fichier = c.gacher(dossier);
    ASSERT_FALSE(fichier.empty());
    TProgrammeBouclage programme;
    const std::string options = numero == 1 ? dossier + "/demo" : dossier;
    EXPECT_FALSE(programme.Demarrer({"--demo", options}));
    EXPECT_EQ(programme.AttendreFin(kDelaiProgramme), 1);
    const std::string journal = programme.Journal();
    EXPECT_NE(journal.find(fs::path(fichier).filename().string()), std::string::npos) << journal;
    EXPECT_NE(journal.find(fs::path(fichier).parent_path().filename().string()), std::string::npos) << journal;
    bool cause = false;
    for (const std::string& m : c.causes) cause |= journal.find(m) != std::string::npos;
    EXPECT_TRUE(cause) << journal;
  }
}

}  // namespace

}  // namespace essai_peer_demo_bouclage
