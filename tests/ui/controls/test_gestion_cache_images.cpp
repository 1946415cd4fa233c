// The image cache: one shared picture per key, copies of their own, the
// replacement texts of the pictures it handed out, treatments in place of
// resources, the colour-blind variants dropped, and a language change that
// empties the cache while the pictures already handed out stay whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/langue/ChangementDeLangue.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/GestionCacheImages.h"

namespace essai_ui_controls_gestion_cache_images {

using namespace kc;
using namespace kc::ui;

// The tick of resources/images/png/CocheVerte.png (resources/images/dessiner.py)
// and a pixel fully covered by its short stroke.
constexpr QRgb kVertCoche = 0xFF1E9E2Au;
constexpr int kXCoche = 6;
constexpr int kYCoche = 11;

QRgb Pixel(const TGraphic& g, int x, int y) { return g.Image().convertToFormat(QImage::Format_ARGB32).pixel(x, y); }

// A treatment that counts its runs and makes a 3 x 5 bitmap: a picture no
// resource of the tests has.
class TTraitementCompte : public TTraitementImage {
 public:
  explicit TTraitementCompte(int& runs) : FRuns(runs) {}
  std::unique_ptr<TGraphic> Traitement() override {
    ++FRuns;
    return std::make_unique<TBitmap>(3, 5);
  }

 private:
  int& FRuns;
};

class CacheImages : public ::testing::Test {
 protected:
  Intf<IGestionCacheImages> cache = NouvelleInterface<IGestionCacheImages, TGestionCacheImages>();
  Intf<IFournisseurTexteRemplacementImage> textes = cache.Query<IFournisseurTexteRemplacementImage>();

  std::string Texte(const TGraphic* g) {
    std::string t = "not set";
    textes->GetTexteRemplacement(g, t);
    return t;
  }
};

TEST_F(CacheImages, SameNameWithoutCopyIsOneSharedPictureAndACopyIsItsOwn) {
  const std::shared_ptr<TGraphic> a = cache->GetImage(nullptr, "CocheVerte", false);
  const std::shared_ptr<TGraphic> b = cache->GetImage(&ClassePngImage, "CocheVerte", false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // no class is the PNG class
  EXPECT_EQ(Pixel(*a, kXCoche, kYCoche), kVertCoche);

  const std::shared_ptr<TGraphic> c1 = cache->GetImage(nullptr, "CocheVerte", true);
  const std::shared_ptr<TGraphic> c2 = cache->GetImage(nullptr, "CocheVerte", true);
  EXPECT_NE(c1, a);
  EXPECT_NE(c1, c2);
  EXPECT_EQ(c1.use_count(), 1);  // the caller's alone
  EXPECT_EQ(&c1->Classe(), &ClassePngImage);
  EXPECT_EQ(c1->Image(), a->Image());
  EXPECT_EQ(c2->Image(), a->Image());
  // Drawing on a copy leaves the shared picture as it was.
  c1->Image().setPixel(kXCoche, kYCoche, 0xFF000000u);
  EXPECT_EQ(Pixel(*a, kXCoche, kYCoche), kVertCoche);
  EXPECT_EQ(cache->GetImage(nullptr, "CocheVerte", false), a);

  // Another kind is another key, and its copy is of that kind.
  const std::shared_ptr<TGraphic> carre = cache->GetImage(&ClasseBitmap, "CarreBlanc16", false);
  EXPECT_NE(carre, cache->GetImage(nullptr, "CarreBlanc16", false));
  EXPECT_EQ(&cache->GetImage(&ClasseBitmap, "CarreBlanc16", true)->Classe(), &ClasseBitmap);
  std::string cle;
  cache->CleImage("CarreBlanc16", nullptr, cle);
  EXPECT_EQ(cle, "TNvPngImage-#CarreBlanc16");
  cache->CleImage("CarreBlanc16", &ClasseBitmap, cle);
  EXPECT_EQ(cle, "TBitmap-#CarreBlanc16");
}

TEST_F(CacheImages, ReplacementTextOnlyForThePicturesItHandedOut) {
  const struct {
    const char* nom;
    const char* texte;
  } cas[] = {{"CocheVerte", "X"}, {"CocheGrise", "(X)"}, {"CocheCroixRouge", "X"}, {"CocheCroixGrise", "(X)"},
             {"CarreBlanc16", ""}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Texte(cache->GetImage(nullptr, c.nom, false).get()), c.texte);
    EXPECT_EQ(Texte(cache->GetImage(nullptr, c.nom, true).get()), "");
  }
  // The four texts are the PNG pictures': the bitmap of the same name has none.
  EXPECT_EQ(Texte(cache->GetImage(&ClasseBitmap, "CocheGrise", false).get()), "");
  EXPECT_EQ(Texte(nullptr), "");

  // A text set after the picture was cached is taken by the pictures cached
  // from then on.
  const std::shared_ptr<TGraphic> avant = cache->GetImage(nullptr, "CarreBlanc16", false);
  textes->AjouterTexteRemplacement("[]", "CarreBlanc16", nullptr);
  EXPECT_EQ(Texte(avant.get()), "");
  textes->AjouterTexteRemplacement("[b]", "CarreBlanc16", &ClasseBitmap);
  EXPECT_EQ(Texte(cache->GetImage(&ClasseBitmap, "CarreBlanc16", false).get()), "[b]");
}

TEST_F(CacheImages, TreatmentNameNeverReadsAResourceOfItsOwnName) {
  int runs = 0;
  std::string cle;
  cache->CleImage("CocheVerte", nullptr, cle);  // a resource that exists
  cache->AjouterTraitement(cle, std::make_unique<TTraitementCompte>(runs));
  // The first treatment under a key serves (keys without regard to ASCII case).
  int autre = 0;
  cache->AjouterTraitement("tnvpngimage-#cocheverte", std::make_unique<TTraitementCompte>(autre));

  const std::shared_ptr<TGraphic> g = cache->GetImage(nullptr, "CocheVerte", false);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(autre, 0);
  EXPECT_EQ(g->Width(), 3);
  EXPECT_EQ(g->Height(), 5);
  // Cached: the treatment runs once; a copy is taken from the cached picture.
  EXPECT_EQ(cache->GetImage(nullptr, "CocheVerte", false), g);
  EXPECT_EQ(cache->GetImage(nullptr, "CocheVerte", true)->Width(), 3);
  EXPECT_EQ(runs, 1);
  // The treatment's picture gets the key's replacement text.
  EXPECT_EQ(Texte(g.get()), "X");
  // Under the bitmap class the key is another: the resource is read.
  EXPECT_EQ(cache->GetImage(&ClasseBitmap, "CocheVerte", false)->Width(), 2);  // no such bitmap: 2 x 2
  EXPECT_EQ(runs, 1);
}

TEST_F(CacheImages, ColourBlindVariantsAreDroppedTheOthersKept) {
  DeclarerVarianteDaltonien(ClassePngImage, "CocheVerte");
  const std::shared_ptr<TGraphic> coche = cache->GetImage(nullptr, "CocheVerte", false);
  const std::shared_ptr<TGraphic> carre = cache->GetImage(nullptr, "CarreBlanc16", false);
  cache->ViderVariantesDaltonien();
  EXPECT_EQ(cache->GetImage(nullptr, "CarreBlanc16", false), carre);
  const std::shared_ptr<TGraphic> nouvelle = cache->GetImage(nullptr, "CocheVerte", false);
  EXPECT_NE(nouvelle, coche);
  // The dropped picture is whole for its holder, and no longer the cache's.
  EXPECT_EQ(Pixel(*coche, kXCoche, kYCoche), kVertCoche);
  EXPECT_EQ(Texte(coche.get()), "");
  EXPECT_EQ(Texte(nouvelle.get()), "X");
}

TEST_F(CacheImages, GetImageEnCacheGoesThroughTheRegisteredCache) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  try {
    GetImageEnCache("CocheVerte", nullptr, false);
    ADD_FAILURE() << "no cache registered, no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Extension non recensée"), std::string::npos) << e.what();
  }
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID, IFournisseurTexteRemplacementImage::IID},
                                                      Intf<IInterface>(cache.get()));
  EXPECT_EQ(GetImageEnCache("CocheVerte", nullptr, false), cache->GetImage(nullptr, "CocheVerte", false));
  EXPECT_NE(GetImageEnCache("CocheVerte", nullptr, true), cache->GetImage(nullptr, "CocheVerte", false));
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

// A language module that the language service accepts, in a folder of the
// test's own; the program's own texts are attached again at the end.
class ChangementDeLangueEssai {
 public:
  ChangementDeLangueEssai() {
    std::filesystem::create_directories(FDossier);
    std::ofstream(FDossier / "it.chaines", std::ios::binary) << "<chaine cle=\"A_RS_B\">x</chaine>";
  }
  ~ChangementDeLangueEssai() {
    TModulesRessources::AttacherModuleRessources(0);
    std::error_code ec;
    std::filesystem::remove_all(FDossier, ec);
  }
  bool Changer() { return TChangementDeLangue::ChargerModuleDeRessources((FDossier / "it.chaines").string()); }

 private:
  std::filesystem::path FDossier =
      std::filesystem::path(testing::TempDir()) / ("kc_cache_images_" + std::to_string(getpid()));
};

TEST_F(CacheImages, PictureHeldAcrossALanguageChangeStaysWholeAndTheNextIsLoadedAgain) {
  ChangementDeLangueEssai langue;
  int runs = 0;
  cache->AjouterTraitement("TNvPngImage-#Lettre", std::make_unique<TTraitementCompte>(runs));
  std::shared_ptr<TGraphic> tenue = cache->GetImage(nullptr, "CocheVerte", false);
  const std::shared_ptr<TGraphic> lettre = cache->GetImage(nullptr, "Lettre", false);
  const QImage pixels = tenue->Image().copy();
  ASSERT_EQ(runs, 1);

  ASSERT_TRUE(langue.Changer());
  // The holder's picture is untouched: same pixels, still drawable.
  EXPECT_EQ(tenue->Image(), pixels);
  EXPECT_EQ(Pixel(*tenue, kXCoche, kYCoche), kVertCoche);
  // The cache loaded it again: another picture, the same pixels, and only
  // the new one is the cache's (its replacement text).
  const std::shared_ptr<TGraphic> rechargee = cache->GetImage(nullptr, "CocheVerte", false);
  EXPECT_NE(rechargee, tenue);
  EXPECT_EQ(rechargee->Image(), pixels);
  EXPECT_EQ(Texte(tenue.get()), "");
  EXPECT_EQ(Texte(rechargee.get()), "X");
  // Treatments stay: the letter is made again.
  EXPECT_NE(cache->GetImage(nullptr, "Lettre", false), lettre);
  EXPECT_EQ(runs, 2);

  // A cache released unsubscribes: a later change reaches nothing freed
  // (the sanitizer build would stop on it), and the held pictures live on.
  cache = nullptr;
  textes = nullptr;
  ASSERT_TRUE(langue.Changer());
  EXPECT_EQ(tenue.use_count(), 1);
  EXPECT_EQ(Pixel(*tenue, kXCoche, kYCoche), kVertCoche);
  EXPECT_EQ(lettre->Width(), 3);
}

}  // namespace essai_ui_controls_gestion_cache_images
