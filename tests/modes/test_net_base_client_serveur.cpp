// The product's client-server base after it was written to a file: a copy
// under another name takes the folder of external files, the original keeps
// its own, and a write to its own file touches nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "modes/InstanciateurBaseServiceWeb.h"
#include "netbase/CopiesBase.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/netbase/BaseFichierEssai.h"
#include "tests/netbase/BaseProduitEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_net_base_client_serveur {

using namespace kc;
namespace fs = std::filesystem;

namespace {

using TBaseClientServeurEssai = essai_produit::TBaseProduitEssaiDe<TNetBaseClientServeurKC>;

void Ecrire(const std::string& chemin, const std::string& texte) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin) << texte;
}

// Every regular file under the folder, by relative path, with its content.
std::map<std::string, std::string> Contenu(const std::string& dossier) {
  std::map<std::string, std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dossier, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) {
      std::ifstream f(it->path());
      r[fs::relative(it->path(), dossier).string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
  return r;
}

const std::map<std::string, std::string> kFichiersExternes = {{"Photos/p.jpg", "photo"},
                                                              {"Documents/sous/x.txt", "doc"}};

void PoserFichiersExternes(const std::string& dossier) {
  for (const auto& [nom, contenu] : kFichiersExternes) Ecrire(dossier + "/" + nom, contenu);
}

}  // namespace

TEST(NetBaseClientServeurKC, ACopyUnderAnotherNameTakesTheExternalFiles) {
  essai_session::TEnvironnementSession env("net_base_client_serveur_copie");
  const std::string d = env.Dossier();
  std::string donnees;
  env.Dossiers->GetDossierDonnees(donnees);
  TBaseClientServeurEssai b;
  ASSERT_TRUE(b.Net->SetNomFichier(d + "bases/Lycee.kal"));
  PoserFichiersExternes(d + "bases/Lycee");
  struct TCas {
    const char* Nom;
    std::string Copie;
    bool DossierDuProgramme;  // a target folder there is emptied first
  };
  const TCas cas[] = {{"ailleurs", d + "copies/Copie.kal", false},
                      {"dans le dossier de données", donnees + "Copie.kal", true}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string cible = c.Copie.substr(0, c.Copie.size() - 4);
    Ecrire(cible + "/mien.txt", "à moi");
    Intf<IResultat> e;
    EnregistrerSous(*b.Net, c.Copie, false, true, e);
    ASSERT_FALSE(e) << e->GetMessage();
    ASSERT_TRUE(fs::exists(c.Copie));
    std::map<std::string, std::string> attendu = kFichiersExternes;
    if (!c.DossierDuProgramme) attendu["mien.txt"] = "à moi";
    EXPECT_EQ(Contenu(cible), attendu);
    // The original base keeps its folder as it was.
    EXPECT_EQ(Contenu(d + "bases/Lycee"), kFichiersExternes);
    EXPECT_EQ(b.Net->NomFichier(), d + "bases/Lycee.kal");
  }
}

TEST(NetBaseClientServeurKC, TheCopyOfTheExternalFilesReportsItsProgress) {
  essai_session::TEnvironnementSession env("net_base_client_serveur_progression");
  const std::string d = env.Dossier();
  TBaseClientServeurEssai b;
  ASSERT_TRUE(b.Net->SetNomFichier(d + "bases/Lycee.kal"));
  PoserFichiersExternes(d + "bases/Lycee");
  essai_net::TProgressionEssai progression;
  b.Net->ApresEcritureFichier(d + "copies/Copie.kal", &progression);
  EXPECT_EQ(progression.Textes, std::vector<std::string>{"Copie des fichiers externes"});
  EXPECT_EQ(progression.Maximum, 2);
  EXPECT_EQ(Contenu(d + "copies/Copie"), kFichiersExternes);
}

TEST(NetBaseClientServeurKC, WritingToItsOwnFileTouchesNothing) {
  essai_session::TEnvironnementSession env("net_base_client_serveur_propre");
  std::string donnees;
  env.Dossiers->GetDossierDonnees(donnees);
  // Inside the program's data folder, where a target folder would be emptied.
  const std::string chemin = donnees + "Lycee.kal";
  TBaseClientServeurEssai b;
  Intf<IResultat> e;
  b.Net->CreerNouvelleBase(chemin, {}, nullptr, nullptr, 0, 0, 0, nullptr, e);
  ASSERT_FALSE(e) << e->GetMessage();
  ASSERT_EQ(b.Net->NomFichier(), chemin);
  PoserFichiersExternes(donnees + "Lycee");
  b.Net->Enregistrer(0, 0, 0, nullptr, 0, e);
  ASSERT_FALSE(e) << e->GetMessage();
  EXPECT_EQ(Contenu(donnees + "Lycee"), kFichiersExternes);
  // The same file named otherwise is still the base's own.
  b.Net->ApresEcritureFichier(donnees + "./Lycee.kal", nullptr);
  EXPECT_EQ(Contenu(donnees + "Lycee"), kFichiersExternes);
}

}  // namespace essai_modes_net_base_client_serveur
