// The companion files of a base: user-parameter file names (and the move of
// a file of the older name), the copy under another name, the zip of a base
// with its user files, and the deletion of a base's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "netbase/CopiesBase.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "tests/commun/Essais.h"
#include "tests/Commande.h"
#include "tests/netbase/BaseFichierEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_copies_base {

using namespace kc;
using namespace essai_net;
namespace fs = std::filesystem;

namespace {

std::string Dossier(const std::string& nom) {
  const std::string d = kc::essai::DossierEssais() + "copies-" + nom;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string Lire(const std::string& chemin) { return platform::LireFichier(chemin); }

struct TLycee {
  explicit TLycee(const std::string& nom) : dossier(Dossier(nom)), chemin(dossier + "/Lycee.kal") {
    b.Creer(chemin);
    b.CreerArticle("un", 1);
    b.Enregistrer();
  }
  // A user-parameter file of the base, written by hand.
  std::string Utilisateur(const std::string& nom, const std::string& contenu) {
    fs::create_directories(dossier + "/Lycee/UTILISATEURS");
    const std::string f = dossier + "/Lycee/UTILISATEURS/" + nom;
    std::ofstream(f) << contenu;
    return f;
  }
  std::string dossier, chemin;
  TBaseFichierEssai b;
};

TEST(CopiesBase, NomsDesFichiersDeParametresUtilisateurs) {
  TLycee l("noms");
  struct TCas {
    uint8_t Genre;
    uint32_t Utilisateur;
    uint8_t Option;
    std::string Fin;
  };
  for (const TCas& c : {TCas{1, 42, 0, "Lycee\\UTILISATEURS\\01_0000002A_00.util"},
                        TCas{0xAB, 0xFFFFFFFF, 0x1F, "Lycee\\UTILISATEURS\\AB_FFFFFFFF_1F.util"}}) {
    const std::string nom = l.b.Net->GetNomFichierParametresUtilisateurs(c.Genre, c.Utilisateur, c.Option);
    ASSERT_GE(nom.size(), c.Fin.size());
    EXPECT_EQ(nom.substr(nom.size() - c.Fin.size()), c.Fin);
  }
  const std::string imp = l.b.Net->GetNomFichierParametresImpression(1, 42, 3);
  EXPECT_EQ(imp.substr(imp.size() - 18), "01_0000002A_03.imp");
}

// The base folder is the file's name without extension, trimmed at both ends
// of the name itself (the folders above are kept as they are).
TEST(CopiesBase, DossierDeLaBaseSansBlancsAuxDeuxBouts) {
  const std::pair<std::string, std::string> cas[] = {
      {"C:\\Bases\\ Planning .kal", "C:\\Bases\\Planning"},
      {"C:\\Bases\\Planning.kal", "C:\\Bases\\Planning"},
      {"/srv/bases/\t Planning\t.kal", "/srv/bases/Planning"},
      {" Planning .kal", "Planning"},
      {"C:\\Mes Bases\\Plan ning .kal", "C:\\Mes Bases\\Plan ning"},
      {"C:\\Bases.v2\\ Planning", "C:\\Bases.v2\\Planning"},
      {"Planning", "Planning"},
  };
  for (const auto& [fichier, dossier] : cas) EXPECT_EQ(DossierBase(fichier), dossier) << fichier;
  // The user-parameter files of a base named so go into the trimmed folder.
  const std::string d = Dossier("blancs");
  TBaseFichierEssai b;
  b.Creer(d + "/ Planning .kal");
  const std::string nom = b.Net->GetNomFichierParametresUtilisateurs(1, 42, 0);
  const std::string attendu = "Planning\\UTILISATEURS\\01_0000002A_00.util";
  ASSERT_GT(nom.size(), attendu.size());
  EXPECT_EQ(nom.substr(nom.size() - attendu.size()), attendu) << nom;
  const char avant = nom[nom.size() - attendu.size() - 1];
  EXPECT_TRUE(avant == '/' || avant == '\\') << nom;
}

TEST(CopiesBase, FichierDeLAncienNomDeplaceALaPremiereRecherche) {
  TLycee l("ancien");
  const std::string ancien = l.Utilisateur("01_0000002A.util", "paramètres");
  const std::string nom = l.b.Net->GetNomFichierParametresUtilisateurs(1, 42, 0);
  EXPECT_FALSE(fs::exists(ancien));
  EXPECT_EQ(Lire(platform::CheminLinux(nom)), "paramètres");
  // A file of the new name is never replaced by an older one.
  l.Utilisateur("01_0000002A.util", "vieux");
  l.b.Net->GetNomFichierParametresUtilisateurs(1, 42, 0);
  EXPECT_EQ(Lire(platform::CheminLinux(nom)), "paramètres");
}

TEST(CopiesBase, EnregistrerSousLeNomDeLaBaseRefuseSansRienEcrire) {
  TLycee l("meme-nom");
  const std::string avant = Lire(l.chemin);
  for (const std::string& nom : {l.chemin, l.dossier + "/LYCEE.KAL", l.dossier + "/lycee.Kal"}) {
    Intf<IResultat> e;
    EnregistrerSous(*l.b.Net, nom, true, true, e);
    ASSERT_TRUE(e) << nom;
    EXPECT_EQ(e->GetMessage(),
              "Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (" + nom + ")");
  }
  EXPECT_EQ(Lire(l.chemin), avant);
  std::vector<std::string> fichiers;
  for (const auto& f : fs::directory_iterator(l.dossier)) fichiers.push_back(f.path().filename().string());
  EXPECT_EQ(fichiers, (std::vector<std::string>{"Lycee.kal"}));
}

TEST(CopiesBase, EnregistrerSousUnAutreNomAvecLesParametresUtilisateurs) {
  TLycee l("autre-nom");
  l.Utilisateur("01_0000002A_00.util", "u1");
  l.Utilisateur("02_00000001_00.imp", "u2");
  const std::string copie = l.dossier + "/Copie.kal";
  // Same-name files of the target are deleted first.
  fs::create_directories(l.dossier + "/Copie/UTILISATEURS");
  std::ofstream(l.dossier + "/Copie/UTILISATEURS/09_00000009_00.util") << "vieux";
  Intf<IResultat> e;
  EnregistrerSous(*l.b.Net, copie, true, true, e);
  EXPECT_FALSE(e) << (e ? e->GetMessage() : "");
  EXPECT_EQ(Lire(copie), Lire(l.chemin));
  EXPECT_EQ(Lire(l.dossier + "/Copie/UTILISATEURS/01_0000002A_00.util"), "u1");
  EXPECT_EQ(Lire(l.dossier + "/Copie/UTILISATEURS/02_00000001_00.imp"), "u2");
  EXPECT_FALSE(fs::exists(l.dossier + "/Copie/UTILISATEURS/09_00000009_00.util"));
  // The copy opens as a base.
  TBaseFichierEssai relue;
  relue.Ouvrir(copie);
  EXPECT_EQ(relue.Noms(), (std::vector<std::string>{"un"}));
}

TEST(CopiesBase, ZipDeLaBaseEtDeSesFichiersUtilisateurs) {
  TLycee l("zip");
  l.Utilisateur("01_0000002A_00.util", "u1");
  const std::string archive = l.dossier + "/envoi";
  {
    TCompresseurZipFichier zip;
    zip.SetRepertoireBase(l.dossier);
    zip.Ouvrir(archive, true);
    EXPECT_TRUE(ZipperFichiers(*l.b.Net, zip));
    zip.Fermer();
  }
  int code = -1;
  const std::string sortie = essais::ExecuterCommande(
      "/usr/bin/python3 -c 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); print(z.testzip()); "
      "print(sorted(z.namelist())); print(len(z.read(\"Lycee.kal\")))' " + archive + ".zip",
      code);
  ASSERT_EQ(code, 0) << sortie;
  EXPECT_EQ(sortie, "None\n['Lycee.kal', 'Lycee/UTILISATEURS/01_0000002A_00.util']\n" +
                        std::to_string(fs::file_size(l.chemin)) + "\n");
  // A writer that cannot add (no archive open) makes the answer false.
  TCompresseurZipFichier fermee;
  EXPECT_FALSE(ZipperFichiers(*l.b.Net, fermee));
}

TEST(CopiesBase, SupprimerFichiersNeSuitAucunLien) {
  TLycee l("suppression");
  l.Utilisateur("01_0000002A_00.util", "u1");
  const std::string dehors = l.dossier + "/dehors.txt";
  std::ofstream(dehors) << "à garder";
  fs::create_symlink(dehors, l.dossier + "/Lycee/UTILISATEURS/lien.util");
  fs::create_directories(l.dossier + "/Lycee/UTILISATEURS/sous");
  l.b.Net->Fermer();
  EXPECT_TRUE(l.b.Net->SupprimerFichiers());
  EXPECT_FALSE(fs::exists(l.chemin));
  EXPECT_FALSE(fs::exists(l.dossier + "/Lycee/UTILISATEURS/01_0000002A_00.util"));
  EXPECT_EQ(Lire(dehors), "à garder");
  EXPECT_TRUE(fs::is_symlink(l.dossier + "/Lycee/UTILISATEURS/lien.util"));
  EXPECT_TRUE(fs::is_directory(l.dossier + "/Lycee/UTILISATEURS/sous"));
}

}  // namespace

}  // namespace essai_netbase_copies_base
