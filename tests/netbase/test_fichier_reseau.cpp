#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "core/base/Exception.h"
#include "netbase/FichierReseau.h"
#include "netbase/NetFormatter.h"
#include "platform/Fichiers.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_fichier_reseau {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// A fresh folder for one test.
struct TDossier {
  explicit TDossier(const std::string& nom) : Chemin(fs::path(::testing::TempDir()) / ("fichier-reseau-" + nom)) {
    fs::remove_all(Chemin);
    fs::create_directories(Chemin);
  }
  ~TDossier() { fs::remove_all(Chemin); }
  std::string Fichier(const std::string& contenu) const {
    const std::string f = (Chemin / "base.kal").string();
    std::ofstream(f, std::ios::binary) << contenu;
    return f;
  }
  std::vector<std::string> Noms() const {
    std::vector<std::string> v;
    for (auto& e : fs::directory_iterator(Chemin)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  fs::path Chemin;
};

std::string Contenu(const std::string& f) {
  std::ifstream i(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
}

bool Ouvre(const std::string& f, TypeModeOuvertureFichier mode) {
  try {
    TFichierReseau r(f, mode, false, false, false);
    return true;
  } catch (const EFOpenError&) {
    return false;
  }
}

TEST(FichierReseau, DeuxiemeOuvertureSelonLePartageDeLaPremiere) {
  TDossier d("partage");
  const std::string f = d.Fichier("abc");
  const TypeModeOuvertureFichier modes[] = {GOF_LectureSeule, GOF_LectureEcriture, GOF_LectureEcritureExclusive,
                                            GOF_LectureSeuleExclusive};
  // Row: the first opening; column: the second.
  const bool attendu[4][4] = {{true, true, false, true},
                              {true, false, false, false},
                              {false, false, false, false},
                              {true, false, false, true}};
  for (int i = 0; i < 4; ++i) {
    TFichierReseau premiere(f, modes[i], false, false, false);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Ouvre(f, modes[j]), attendu[i][j]) << i << " puis " << j;
  }
  // Once closed, anything opens.
  EXPECT_TRUE(Ouvre(f, GOF_LectureEcritureExclusive));
}

// Two openings that exclude each other, made at the same instant: never
// both accepted.
TEST(FichierReseau, OuverturesSimultaneesJamaisAccepteesToutesDeux) {
  TDossier d("simultanees");
  const std::string f = d.Fichier("abc");
  for (int tour = 0; tour < 300; ++tour) {
    std::atomic<int> prets{0}, finis{0};
    std::atomic<int> acceptees{0};
    auto ouvrir = [&] {
      std::unique_ptr<TFichierReseau> r;
      prets.fetch_add(1);
      while (prets.load() < 2) {
      }
      try {
        r = std::make_unique<TFichierReseau>(f, GOF_LectureEcritureExclusive, false, false, false);
        acceptees.fetch_add(1);
      } catch (const EFOpenError&) {
      }
      // Held until both have tried.
      finis.fetch_add(1);
      while (finis.load() < 2) {
      }
    };
    std::thread a(ouvrir), b(ouvrir);
    a.join();
    b.join();
    ASSERT_LE(acceptees.load(), 1) << "tour " << tour;
  }
  // Once both are closed, the file opens again.
  EXPECT_TRUE(Ouvre(f, GOF_LectureEcritureExclusive));
}

TEST(FichierReseau, CreationEtRemplacement) {
  TDossier d("creation");
  const std::string nouveau = (d.Chemin / "sous" / "neuf.kal").string();
  try {
    TFichierReseau r(nouveau, GOF_LectureEcriture, false, false, false);
    FAIL() << "créé sans permission";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Impossible de créer le fichier " + nouveau);
  }
  {
    TFichierReseau r(nouveau, GOF_LectureEcriture, true, false, false);
    EXPECT_TRUE(r.FichierValide());
  }
  const std::string f = d.Fichier("ancien contenu");
  {
    TFichierReseau r(f, GOF_LectureEcriture, false, true, false);
    EXPECT_EQ(r.Flux()->GetSize(), 0);
  }
  EXPECT_EQ(Contenu(f), "");
  EXPECT_EQ(d.Noms(), (std::vector<std::string>{"base.kal", "sous"}));
  // A held file is neither moved nor replaced.
  d.Fichier("tenu");
  TFichierReseau tenu(f, GOF_LectureSeule, false, false, false);
  EXPECT_THROW(TFichierReseau(f, GOF_LectureEcriture, false, true, false), EFCreateError);
  EXPECT_EQ(Contenu(f), "tenu");
  EXPECT_EQ(d.Noms(), (std::vector<std::string>{"base.kal", "sous"}));
}

TEST(FichierReseau, CopieDUnFluxSource) {
  TDossier d("copie");
  TMemoryStream* image = new TMemoryStream(std::string_view("image source"));
  image->SetPosition(3);
  TFichierReseau source(image, true);
  const std::string f = (d.Chemin / "copie.kal").string();
  {
    TFichierReseau copie(source, f, GOF_LectureEcriture, true, false, false);
    EXPECT_EQ(copie.Flux()->GetSize(), 12);
  }
  EXPECT_EQ(Contenu(f), "image source");
  EXPECT_EQ(image->GetPosition(), 3);
  // Recognised by its first word, the position kept.
  const std::string kal = d.Fichier(std::string("\x48\x08\x01\x04", 4));
  TFichierReseau ouvert(kal, GOF_LectureSeule, false, false, false);
  ouvert.Flux()->SetPosition(2);
  EXPECT_EQ(ListeNetFormatterClassKC().ClasseDuFichier(ouvert), ClasseSupFormatterKalMonoFichier());
  EXPECT_EQ(ouvert.Flux()->GetPosition(), 2);
  EXPECT_EQ(ListeNetFormatterClassBaseUtilisateurs().ClasseDuFichier(ouvert), nullptr);
  // An empty source leaves the file as it was.
  TFichierReseau vide(new TMemoryStream(), true);
  { TFichierReseau copie(vide, f, GOF_LectureEcriture, false, false, false); }
  EXPECT_EQ(Contenu(f), "image source");
}

TEST(FichierReseau, ImageRemplaceeAtomiquementEtModeGarde) {
  TDossier d("image");
  const std::string f = d.Fichier("ancienne image");
  ASSERT_EQ(::chmod(f.c_str(), 0600), 0);
  TFichierReseau r(f, GOF_LectureEcriture, false, false, false);
  r.RemplacerParImage("nouvelle image");
  EXPECT_EQ(Contenu(f), "nouvelle image");
  struct stat s {};
  ASSERT_EQ(::stat(f.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  EXPECT_TRUE(r.FichierValide());
  EXPECT_EQ(r.Flux()->GetPosition(), 14);
  // Still open in its mode on the new file.
  EXPECT_FALSE(Ouvre(f, GOF_LectureEcriture));
  EXPECT_TRUE(Ouvre(f, GOF_LectureSeule));
  // The new file is held in the mode before it takes the name.
  bool tenuAvantRenommage = false;
  platform::DefinirCrochetAvantRenommage(
      [&](const std::string& temporaire) { tenuAvantRenommage = platform::TFichierPartage::EstTenu(temporaire); });
  r.RemplacerParImage("nouvelle image");
  platform::DefinirCrochetAvantRenommage(nullptr);
  EXPECT_TRUE(tenuAvantRenommage);
  // A failure before the rename: old file intact, no temporary file left.
  platform::DefinirCrochetAvantRenommage([](const std::string&) { throw platform::EErreurFichier("disque plein"); });
  EXPECT_ANY_THROW(r.RemplacerParImage("perdue"));
  platform::DefinirCrochetAvantRenommage(nullptr);
  EXPECT_EQ(Contenu(f), "nouvelle image");
  EXPECT_EQ(d.Noms(), std::vector<std::string>{"base.kal"});
  EXPECT_FALSE(Ouvre(f, GOF_LectureEcriture));
  EXPECT_TRUE(r.FichierValide());
  // Another opening holds it: refused, nothing changed.
  {
    TFichierReseau autre(f, GOF_LectureSeule, false, false, false);
    EXPECT_ANY_THROW(r.RemplacerParImage("refusée"));
  }
  EXPECT_EQ(Contenu(f), "nouvelle image");
  // The path no longer names the file: not valid.
  fs::remove(f);
  EXPECT_FALSE(r.FichierValide());
}

}  // namespace

}  // namespace essai_netbase_fichier_reseau
