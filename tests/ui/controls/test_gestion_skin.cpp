// The skin manager and its colour sets: the 22 sets sorted by their French
// names, found ignoring case (not accents), read past the end as "" and
// "Souris", their colours by flag and in the stored byte order; skins
// repainted from their pristine copies (a set applied twice is applied once,
// the first set recolours nothing, MASK and CI_ pictures never change, grey
// pixels change only towards a grey set); a set chosen for a key without a
// skin is kept without error; a picture added to a skin without a set stays
// as drawn; the ten title-band images added in order; bitmaps recoloured from
// "Olive"; menus, skinnable widgets, fonts and the colour-set event.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "core/base/UtilitairesCouleur.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/stream/Parametres.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/controls/skin/Skinnable.h"

namespace essai_ui_controls_gestion_skin {

using namespace kc;
using namespace kc::ui;

// RRGGBB as a colour value.
TColor Rgb(uint32_t rgb) { return TUtilitairesCouleur::SetRGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A manager without skins of its own: the tests give it theirs.
class TGestionSkinEssai : public TGestionSkin {
 public:
  using TGestionSkin::SetSkinData;
  using TGestionSkin::TGestionSkin;

 protected:
  // Empty, so the list of skins grows only as the tests call SetSkinData; the EListError expected
  // past the last index depends on it.
  void InitialiserSkins() override {}
};

// Two views of one manager. Interface keeps it alive, while Objet is a plain pointer to the same
// object, needed to reach SetSkinData, and must not be used once Interface has let go.
struct TGestion {
  Intf<IGestionSkin> Interface;
  TGestionSkinEssai* Objet;
};

// With null, the manager is created without a dispatcher. A dispatcher given here has to outlive
// the manager, which unsubscribes from it on its way out.
TGestion NouvelleGestion(TGestionnaireInvocateursMultiples* multiples = nullptr) {
  auto* objet = Nouveau<TGestionSkinEssai>(multiples);
  return {Intf<IGestionSkin>(objet), objet};
}

// A fingerprint of a picture: its size and every byte of its pixels.
size_t Empreinte(const TBitmap& bitmap) {
  const QImage& image = bitmap.Image();
  // The size goes in first so that two pictures with the same bytes in another shape, say 2x8 and
  // 4x4, do not give the same text to hash.
  std::string octets = std::to_string(image.width()) + "x" + std::to_string(image.height());
  // Takes four bytes a pixel, so the image must be in a 32-bit format; the fourth byte counts in
  // the fingerprint too. An empty image adds no rows and is hashed from "0x0" alone.
  for (int y = 0; y < image.height(); ++y)
    octets.append(reinterpret_cast<const char*>(image.constScanLine(y)), size_t(image.width()) * 4);
  // Comparable only within one run: the standard does not promise the same hash from one execution
  // to the next, so no expected value can be written into a test.
  return std::hash<std::string>{}(octets);
}

// The fingerprints of every picture of the skin, then of every named image.
std::vector<size_t> Empreintes(const TNvbsSkinData& skin) {
  // The order is fixed, list first and named images next, so two results of the same skin compare
  // position by position. Adding a picture between two calls changes the length, and the results
  // then differ whatever the colours.
  std::vector<size_t> r;
  for (const auto& image : skin.ListeImages()) r.push_back(Empreinte(*image));
  for (int i = 0; i < skin.ImagesNommees().Count(); ++i) r.push_back(Empreinte(*skin.ImagesNommees().Image(i)));
  return r;
}

// Converts the stored pixel to a TColor, the form in which the sets hold their colours, so both
// can be compared directly. Nothing here checks x or y against the size.
TColor Pixel(const TBitmap& bitmap, int x, int y) { return TUtilitairesCouleur::SetRGB(bitmap.ScanLine(y)[x]); }

// Turns a missing picture into an exception carrying its name instead of a null dereference. The
// picture still belongs to the skin, so the reference must not outlive it.
TBitmap& ImageSkin(const TNvbsSkinData& skin, std::string_view nom) {
  TBitmap* image = skin.ImageSkin(nom);
  if (image == nullptr) throw Exception("the skin asset has no picture " + std::string(nom));
  return *image;
}

// A skin loaded from the embedded asset, painted in `premier` when given.
std::unique_ptr<TNvbsSkinData> SkinCommun(const TJeuxCouleurs* premier = nullptr) {
  // The manager is a temporary and is gone at the end of this statement; the skin survives because
  // the caller receives it as a unique_ptr.
  std::unique_ptr<TNvbsSkinData> skin = NouvelleGestion().Interface->ChargerSkinCommun();
  // A first set paints nothing, it declares which colours the pictures are in. Passing Olive, the
  // asset's own colours, therefore makes the next set a real recolouring; with null the skin stays
  // without a set.
  if (premier != nullptr) skin->SetSkinJeuxCouleurs(*premier);
  return skin;
}

// ---------------------------------------------------------------------------
// Colour sets

TEST(JeuxCouleurs, TwentyTwoSetsSortedByTheirFrenchNames) {
  const TGestion g = NouvelleGestion();
  const std::vector<std::string> attendus = {
      "Amande", "Ardoise", "Azur",  "Banquise", "Bleuet", "Bonbon",   "Caramel", "Chamois", "Chocolat", "Dauphin", "Fraise",
      "Givré",  "Iris",    "Mandarine", "Mauve", "Menthe", "Noisette", "Olive",   "Prairie", "Souris",   "Tomette", "Violette"};
  // An assertion rather than an expectation, because the loop below reads 22 fixed positions.
  ASSERT_EQ(g.Interface->NombreJeuxCouleurs(), 22);
  for (int i = 0; i < 22; ++i) {
    std::string nom;
    g.Interface->GetNomJeuCouleurs(i, nom);
    EXPECT_EQ(nom, attendus[i]) << i;
    TJeuxCouleurs jeu;
    g.Interface->GetJeuCouleursParIndice(i, jeu);
    EXPECT_EQ(jeu.Nom, attendus[i]) << i;
  }
}

TEST(JeuxCouleurs, PositionAtTheCountGivesNoNameAndSouris) {
  const TGestion g = NouvelleGestion();
  // Filled beforehand so that an output left untouched would be noticed: the call has to overwrite
  // it with an empty name.
  std::string nom = "avant";
  g.Interface->GetNomJeuCouleurs(22, nom);
  EXPECT_EQ(nom, "");
  TJeuxCouleurs jeu;
  g.Interface->GetJeuCouleursParIndice(22, jeu);
  EXPECT_EQ(jeu, JeuCouleursSouris());
  // Written as a literal on purpose: the comparison above would still hold if the values of Souris
  // itself changed, this one would not.
  EXPECT_EQ(jeu.CouleurMoyen1, Rgb(0xB3B3B3));
  EXPECT_THROW(g.Interface->GetNomJeuCouleurs(-1, nom), EListError);
}

TEST(JeuxCouleurs, SearchIgnoresCaseButNotAccents) {
  const TGestion g = NouvelleGestion();
  struct TCas {
    const char* Nom;
    const char* Trouve;  // null: not found
  } cas[] = {
      {"olive", "Olive"}, {"OLIVE", "Olive"}, {"Olive", "Olive"},   {"givré", "Givré"},
      {"GIVRÉ", "Givré"}, {"Givre", nullptr}, {"Oliv", nullptr},    {"", nullptr},
      {"Rouge", nullptr}, {"dauphin", "Dauphin"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Starts from a set that is none of those searched for, so the test sees that a failed search
    // clears the output to an empty set instead of leaving Caramel in it.
    TJeuxCouleurs jeu = JeuCouleursCaramel();
    const bool trouve = g.Interface->ChercherJeuCouleurs(c.Nom, jeu);
    EXPECT_EQ(trouve, c.Trouve != nullptr);
    if (c.Trouve != nullptr) {
      EXPECT_EQ(jeu.Nom, c.Trouve);
      EXPECT_FALSE(jeu.EstVide());
    } else {
      EXPECT_EQ(jeu, TJeuxCouleurs{});
    }
  }
}

TEST(JeuxCouleurs, GetCouleurByFlag) {
  const TJeuxCouleurs olive = JeuCouleursOlive();
  // The last row casts the number 7 to the flag type and expects FEFFE5, the colour of fcLight: a
  // number outside the named rows gets that colour rather than an error.
  struct TCas {
    TypeEnumFlagCouleurs Flag;
    uint32_t Rgb;
  } cas[] = {
      {TypeEnumFlagCouleurs::fcLight, 0xFEFFE5},  {TypeEnumFlagCouleurs::fcLegere, 0xFEFFD9},
      {TypeEnumFlagCouleurs::fcClaire, 0xD6D98D}, {TypeEnumFlagCouleurs::fcMoyen1, 0xC9CC66},
      {TypeEnumFlagCouleurs::fcMoyen2, 0xAFB33E}, {TypeEnumFlagCouleurs::fcFoncee, 0x898C1C},
      {TypeEnumFlagCouleurs::fcSombre, 0x63660A}, {static_cast<TypeEnumFlagCouleurs>(7), 0xFEFFE5},
  };
  for (const TCas& c : cas) EXPECT_EQ(olive.GetCouleur(c.Flag), Rgb(c.Rgb)) << static_cast<int>(c.Flag);
  // CouleurLegere2 has no flag; every flag differs from it.
  EXPECT_EQ(olive.CouleurLegere2, Rgb(0xF1F2C2));
}

TEST(JeuxCouleurs, ColoursAreStoredWithBlueInTheHighByte) {
  // Values here are the raw numbers, not built with Rgb. Olive's CouleurFoncee is 898C1C as
  // RRGGBB; with red 89 in the low byte, green 8C in the middle and blue 1C on top it is stored as
  // 0x1C8C89.
  struct TCas {
    TJeuxCouleurs Jeu;
    TColor TJeuxCouleurs::*Champ;
    TColor Valeur;
  } cas[] = {
      {JeuCouleursOlive(), &TJeuxCouleurs::CouleurFoncee, 0x1C8C89},
      {JeuCouleursPredefini(TypeJeuCouleursPredefini::jcBleuet), &TJeuxCouleurs::CouleurFoncee, 0xFC4B05},
      {JeuCouleursPredefini(TypeJeuCouleursPredefini::jcAzur), &TJeuxCouleurs::CouleurSombre, 0xD46300},
      {JeuCouleursPredefini(TypeJeuCouleursPredefini::jcPrairie), &TJeuxCouleurs::CouleurSombre, 0x015901},
      {JeuCouleursCaramel(), &TJeuxCouleurs::CouleurLegere2, 0xCCE7FF},
  };
  for (const TCas& c : cas) EXPECT_EQ(c.Jeu.*c.Champ, c.Valeur) << c.Jeu.Nom;
}

// Letters are compared first, then accents and case break ties: "Azur" comes after "amande"
// despite its capital, "Givre" just before "Givré", and "olive" before "Olive". "Élan" before
// "Fraise" rules out a byte comparison, since the UTF-8 bytes of É are higher than F.
TEST(JeuxCouleurs, ComparerCountsCaseInFrenchOrder) {
  const TComparerJeuxCouleurs comparer;
  auto jeu = [](const char* nom) {
    TJeuxCouleurs j;
    j.Nom = nom;
    return j;
  };
  struct TCas {
    const char* A;
    const char* B;
    // Compared for equality, so Compare must return exactly -1, 0 or 1 and not just a number of
    // the right sign.
    int Signe;
  } cas[] = {
      {"Olive", "Olive", 0}, {"olive", "Olive", -1}, {"Givré", "Iris", -1}, {"Givre", "Givré", -1},
      {"Élan", "Fraise", -1}, {"Azur", "amande", 1},
  };
  for (const TCas& c : cas) EXPECT_EQ(comparer.Compare(jeu(c.A), jeu(c.B)), c.Signe) << c.A << " / " << c.B;
}

// Choosing a set needs no skin under that key: this manager has none at all, yet the set is stored
// and read back. Before that, reading the key raises, unlike GetJeuCouleursSkin on an empty entry,
// which gives an empty set.
TEST(JeuxCouleurs, ChosenSetOfAKeyNeverSetRaises) {
  const TGestion g = NouvelleGestion();
  TJeuxCouleurs jeu;
  EXPECT_THROW(g.Interface->GetJeuCouleurs(7, jeu), EListError);
  g.Interface->SetJeuCouleurs(7, JeuCouleursCaramel());
  g.Interface->GetJeuCouleurs(7, jeu);
  EXPECT_EQ(jeu, JeuCouleursCaramel());
}

// ---------------------------------------------------------------------------
// Repainting

TEST(Repeindre, TheSameSetTwiceIsTheSameSetOnceAndNothingDrifts) {
  const TGestion g = NouvelleGestion();
  // Installing the skin leaves it in Olive with its pristine copies recorded, so the first
  // SetJeuCouleurs below already repaints.
  g.Objet->SetSkinData(0, g.Interface->ChargerSkinCommun());
  // Kept across all the changes that follow, which works because a new set repaints this same
  // object in place instead of replacing it.
  TNvbsSkinData& skin = *g.Interface->GetSkinData(0);
  const std::vector<size_t> olive = Empreintes(skin);
  g.Interface->SetJeuCouleurs(0, JeuCouleursCaramel());
  const std::vector<size_t> caramel = Empreintes(skin);
  // Guards the equalities below, which would also hold if no set ever changed a pixel.
  EXPECT_NE(caramel, olive);
  g.Interface->SetJeuCouleurs(0, JeuCouleursCaramel());
  EXPECT_EQ(Empreintes(skin), caramel);
  // Through another set and back: every change starts from the pristine copies.
  g.Interface->SetJeuCouleurs(0, JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe));
  EXPECT_NE(Empreintes(skin), caramel);
  g.Interface->SetJeuCouleurs(0, JeuCouleursCaramel());
  EXPECT_EQ(Empreintes(skin), caramel);
  EXPECT_EQ(skin.SkinJeuxCouleurs(), JeuCouleursCaramel());
  // The origin stays at the first set recorded, whatever was painted since: it names the colours
  // of the pristine copies, from which each repaint starts.
  EXPECT_EQ(skin.JeuCouleursOrigine(), JeuCouleursOlive());
}

TEST(Repeindre, TheFirstSetRecordsThePristineCopiesWithoutRecolouring) {
  // The pictures are drawn in Olive, yet Caramel and Souris are accepted as well: the first set is
  // taken at its word and not checked against the pixels.
  for (const TJeuxCouleurs& premier : {JeuCouleursCaramel(), JeuCouleursOlive(), JeuCouleursSouris()}) {
    SCOPED_TRACE(premier.Nom);
    std::unique_ptr<TNvbsSkinData> skin = SkinCommun();
    // The null gives no set of origin and the false asks for no recolouring, so the picture goes
    // in as drawn and the named images are covered as well as the list.
    skin->AjouterImage(ChargerBitmapRessource("MonsieurFiche"), "MonsieurFiche", nullptr, false);
    ASSERT_TRUE(skin->SkinJeuxCouleurs().EstVide());
    // With an empty list the comparisons below would prove little, and the access to the first
    // picture at the end would be out of range.
    ASSERT_FALSE(skin->ListeImages().empty());
    const std::vector<size_t> avant = Empreintes(*skin);
    skin->SetSkinJeuxCouleurs(premier);
    EXPECT_EQ(Empreintes(*skin), avant);
    EXPECT_EQ(skin->SkinJeuxCouleurs(), premier);
    EXPECT_EQ(skin->JeuCouleursOrigine(), premier);
    // Must stop the test on a mismatch, as the loop walks both lists with one index.
    ASSERT_EQ(skin->ImagesOrigine().size(), skin->ListeImages().size());
    for (size_t i = 0; i < skin->ListeImages().size(); ++i)
      EXPECT_EQ(Empreinte(*skin->ImagesOrigine()[i]), Empreinte(*skin->ListeImages()[i])) << i;
    ASSERT_EQ(skin->ImagesNommeesOrigine().Count(), 1);
    EXPECT_EQ(skin->ImagesNommeesOrigine().Nom(0), "MonsieurFiche");
    // The copies are copies: a picture scribbled on leaves its pristine copy.
    skin->ListeImages()[0]->ScanLine(0)[0] = TypeCouleurRGB{1, 2, 3, 0xFF};
    EXPECT_NE(Empreinte(*skin->ImagesOrigine()[0]), Empreinte(*skin->ListeImages()[0]));
  }
}

TEST(Repeindre, FirstSetCaramelThenCaramelAgainIsUnchanged) {
  // The pictures drawn in Caramel (from the asset's Olive), declared so:
  // every pixel stays, the shades outside the set too (the last band of
  // "Fond", which a recolouring to the same set would move by one unit).
  const TJeuxCouleurs olive = JeuCouleursOlive();
  const TJeuxCouleurs caramel = JeuCouleursCaramel();
  std::unique_ptr<TNvbsSkinData> skin = SkinCommun();
  // Repaints the pictures directly, without going through SetSkinJeuxCouleurs, so the skin still
  // has no set and Caramel can be declared as its first one below.
  ASSERT_TRUE(skin->ChangerCouleursImages(&skin->ListeImages(), olive, false, &caramel));
  skin->AjouterImage(ChargerBitmapRessource("MonsieurFiche"), "MonsieurFiche", nullptr, false);
  // The named image was added in Olive after the list had been repainted, so it needs its own pass
  // to be in Caramel like the rest.
  ASSERT_TRUE(skin->ChangerCouleursImages(&skin->ImagesNommees(), olive, false, &caramel));
  TBitmap& fond = ImageSkin(*skin, "Fond");
  skin->SetSkinJeuxCouleurs(caramel);
  const std::vector<size_t> avant = Empreintes(*skin);
  // The skin is now in the same set as its origin. Mapping Caramel onto Caramel would not be
  // neutral for shades between the set's colours, because of rounding, so the pictures have to
  // come out byte for byte as they were.
  skin->SetSkinJeuxCouleurs(caramel);
  EXPECT_EQ(Empreintes(*skin), avant);
  // Shows that the pictures really were in Caramel; left in Olive they would also have passed the
  // comparison above.
  EXPECT_EQ(Pixel(fond, 0, 20), caramel.CouleurFoncee);
}

TEST(Repeindre, MaskAndCiPicturesInAnyCaseNeverChange) {
  const TJeuxCouleurs olive = JeuCouleursOlive();
  std::unique_ptr<TNvbsSkinData> modele = SkinCommun();
  const TBitmap& fond = ImageSkin(*modele, "Fond");
  // A name is protected when it contains "mask" or "ci_" anywhere, in any case. "aCi_b" therefore
  // qualifies, while "Masque" has a q where the k should be, "CIbis" lacks the underscore and
  // "C_I" has it in the wrong place.
  struct TCas {
    const char* Nom;
    bool Garde;
  } cas[] = {
      {"MaskBouton", true}, {"ombre_mask", true}, {"xMaSkx", true}, {"CI_Coin", true}, {"ci_coin", true},
      {"aCi_b", true},      {"Masque", false},    {"CIbis", false}, {"C_I", false},    {"Fond", false},
  };
  TNvbsSkinData skin;
  // One and the same picture goes in under ten names, so that a difference in the result can come
  // from the name alone.
  for (const TCas& c : cas) {
    auto copie = std::make_unique<TBitmap>();
    copie->Assign(fond);
    skin.ListeImages().push_back(std::move(copie));
    // Names and pictures are parallel lists matched by index, so each name must be pushed together
    // with its picture.
    skin.NomsImages().push_back(c.Nom);
  }
  // Declares the colours the copies are in. Without it the first set of the loop would merely be
  // recorded, and the unprotected pictures would wrongly look unchanged.
  skin.SetSkinJeuxCouleurs(olive);
  const size_t dessine = Empreinte(fond);
  for (const TJeuxCouleurs& jeu :
       {JeuCouleursCaramel(), JeuCouleursSouris(), JeuCouleursPredefini(TypeJeuCouleursPredefini::jcAzur)}) {
    skin.SetSkinJeuxCouleurs(jeu);
    for (size_t i = 0; i < std::size(cas); ++i)
      EXPECT_EQ(Empreinte(*skin.ListeImages()[i]) == dessine, cas[i].Garde) << cas[i].Nom << " in " << jeu.Nom;
  }
  // The asset's own: "MaskBouton" and "ci_Coin".
  std::unique_ptr<TNvbsSkinData> commun = SkinCommun(&olive);
  // Fingerprints are taken before the change because the pictures are repainted in place; a
  // reference kept from here would show the new pixels. "Bouton" is the counter-check that Caramel
  // was really applied.
  const size_t masque = Empreinte(ImageSkin(*commun, "MaskBouton"));
  const size_t coin = Empreinte(ImageSkin(*commun, "ci_Coin"));
  const size_t bouton = Empreinte(ImageSkin(*commun, "Bouton"));
  commun->SetSkinJeuxCouleurs(JeuCouleursCaramel());
  EXPECT_EQ(Empreinte(ImageSkin(*commun, "MaskBouton")), masque);
  EXPECT_EQ(Empreinte(ImageSkin(*commun, "ci_Coin")), coin);
  EXPECT_NE(Empreinte(ImageSkin(*commun, "Bouton")), bouton);
}

TEST(Repeindre, GreyPixelsChangeOnlyTowardsAGreySet) {
  // The button's line under its top rim is grey 808080 (resources/skin/dessiner.py).
  const TJeuxCouleurs olive = JeuCouleursOlive();
  struct TCas {
    TJeuxCouleurs Jeu;
    bool GrisChange;
  } cas[] = {
      {JeuCouleursSouris(), true},   // darkest 4D4D4D: a grey
      {JeuCouleursCaramel(), false},
      {JeuCouleursPredefini(TypeJeuCouleursPredefini::jcArdoise), false},  // 514F60: not quite
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Jeu.Nom);
    std::unique_ptr<TNvbsSkinData> skin = SkinCommun(&olive);
    // Confirms the starting grey; if the asset had another colour at this place, the Souris row
    // would pass without a grey pixel having changed.
    ASSERT_EQ(Pixel(ImageSkin(*skin, "Bouton"), 10, 2), Rgb(0x808080));
    skin->SetSkinJeuxCouleurs(c.Jeu);
    const TBitmap& bouton = ImageSkin(*skin, "Bouton");
    EXPECT_EQ(Pixel(bouton, 10, 2) != Rgb(0x808080), c.GrisChange);
    // White and magenta stay whatever the set; the rim takes the set's dark colour.
    EXPECT_EQ(Pixel(bouton, 10, 15), Rgb(0xFFFFFF));
    EXPECT_EQ(Pixel(bouton, 0, 0), Rgb(0xFF00FF));
    EXPECT_EQ(Pixel(bouton, 10, 0), c.Jeu.CouleurFoncee);
  }
}

TEST(Repeindre, ChargerBitmapColoreRecoloursFromOlive) {
  // MonsieurFiche: a disc in Olive's CouleurFoncee, its rim CouleurSombre, a
  // white letter, magenta around (resources/images/dessiner.py).
  const TGestion g = NouvelleGestion();
  // A skin without pictures is enough: the bitmap comes from the resources, and the manager only
  // needs the set in force for key 0.
  g.Objet->SetSkinData(0, std::make_unique<TNvbsSkinData>());
  for (const TJeuxCouleurs& jeu : {JeuCouleursCaramel(), JeuCouleursPredefini(TypeJeuCouleursPredefini::jcIris)}) {
    SCOPED_TRACE(jeu.Nom);
    g.Interface->SetJeuCouleurs(0, jeu);
    // The last argument must make no difference to the four pixels checked here, so both values
    // share the same expectations.
    for (const bool seulement : {false, true}) {
      const std::unique_ptr<TBitmap> b = g.Interface->ChargerBitmapColore("MonsieurFiche", 0, seulement);
      // Also protects the reads below: a missing resource gives a 2 x 2 picture, in which a pixel
      // such as (3, 9) does not exist.
      ASSERT_EQ(b->Width(), 18);
      EXPECT_EQ(Pixel(*b, 3, 9), jeu.CouleurFoncee);
      EXPECT_EQ(Pixel(*b, 1, 9), jeu.CouleurSombre);
      EXPECT_EQ(Pixel(*b, 0, 0), Rgb(0xFF00FF));
      EXPECT_EQ(Pixel(*b, 4, 2), Rgb(0xFFFFFF));
    }
  }
}

TEST(Repeindre, SetSkinDataAddsTheTenTitleBandImagesInOrder) {
  const TGestion g = NouvelleGestion();
  // Setting index 2 on an empty list extends it to three entries, leaving 0 and 1 empty; the
  // checks at the end of the test rely on those.
  g.Objet->SetSkinData(2, g.Interface->ChargerSkinCommun());
  const TNvbsSkinData& skin = *g.Interface->GetSkinData(2);
  const std::vector<std::string> attendus = {
      "CroixPourFermetureFenetre", "CroixPourFicheCours",     "MonsieurFiche",
      "OutilsPourBandeauTitre",    "PhotoPourBandeauTitre",   "ContactPourBandeauTitre",
      "PunaisePourBandeauTitre",   "AssistantSaisieAppreciation", "PleinEcranPourBandeauTitre",
      "OrdreChronologiquePourBandeauTitre"};
  ASSERT_EQ(skin.ImagesNommees().Count(), 10);
  ASSERT_EQ(skin.ImagesNommeesOrigine().Count(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(attendus[i]);
    EXPECT_EQ(skin.ImagesNommees().Nom(i), attendus[i]);
    const TBitmap& image = *skin.ImagesNommees().Image(i);
    // Each its own picture of the project, as drawn (not the 2 x 2 of a
    // missing resource), transparent on magenta.
    EXPECT_EQ(image.Width(), 18);
    EXPECT_EQ(image.Height(), 18);
    EXPECT_TRUE(image.Transparent);
    EXPECT_EQ(image.TransparentColor, Rgb(0xFF00FF));
    EXPECT_EQ(Empreinte(image), Empreinte(*ChargerBitmapRessource(attendus[i])));
    // GetImage returns the address of the skin's own picture, not a copy, so it remains the skin's
    // property and follows its repaints.
    EXPECT_EQ(g.Interface->GetImage(attendus[i], 2), &image);
  }
  // Two neighbours must differ, otherwise ten names all leading to one picture would pass the
  // checks of the loop.
  EXPECT_NE(Empreinte(*skin.ImagesNommees().Image(0)), Empreinte(*skin.ImagesNommees().Image(1)));
  EXPECT_EQ(skin.SkinJeuxCouleurs(), JeuCouleursOlive());
  EXPECT_FALSE(skin.EnableSkinEffects);
  // Entries before index 2 are empty; the list's end raises.
  EXPECT_EQ(g.Interface->GetSkinData(0), nullptr);
  EXPECT_EQ(g.Interface->GetImage("MonsieurFiche", 1), nullptr);
  EXPECT_EQ(g.Interface->GetImage("AutreNom", 2), nullptr);
  // Starts as Caramel so that the empty set expected next can only have been written by the call.
  TJeuxCouleurs jeu = JeuCouleursCaramel();
  g.Interface->GetJeuCouleursSkin(1, jeu);
  EXPECT_TRUE(jeu.EstVide());
  // Index 1 has no skin and hence no set to paint in: the bitmap is still delivered, with its
  // drawn colours.
  EXPECT_EQ(Empreinte(*g.Interface->ChargerBitmapColore("MonsieurFiche", 1, false)),
            Empreinte(*ChargerBitmapRessource("MonsieurFiche")));
  EXPECT_THROW(g.Interface->GetSkinData(3), EListError);
  EXPECT_THROW(g.Interface->GetSkinData(-1), EListError);
}

TEST(Repeindre, ASetChosenForAKeyWithoutASkinIsKept) {
  const TGestion g = NouvelleGestion();
  g.Objet->SetSkinData(0, g.Interface->ChargerSkinCommun());
  g.Objet->SetSkinData(1, g.Interface->ChargerSkinCommun());
  // Taken before any choice is made, to show afterwards that a set for a key without a skin does
  // not spill over onto another skin.
  const std::vector<size_t> skin0 = Empreintes(*g.Interface->GetSkinData(0));
  const std::vector<size_t> skin1 = Empreintes(*g.Interface->GetSkinData(1));
  // Key 4: no skin of that number (past the list); key 2 after an empty entry.
  g.Objet->SetSkinData(3, std::make_unique<TNvbsSkinData>());
  // The list now has entries 0 to 3, with 2 empty: 4 is the first index past the end, 2 is inside
  // but without a skin, and 40 is far beyond.
  for (const int cle : {4, 2, 40}) {
    EXPECT_NO_THROW(g.Interface->SetJeuCouleurs(cle, JeuCouleursCaramel())) << cle;
    TJeuxCouleurs jeu;
    g.Interface->GetJeuCouleurs(cle, jeu);
    EXPECT_EQ(jeu, JeuCouleursCaramel()) << cle;
  }
  EXPECT_EQ(Empreintes(*g.Interface->GetSkinData(0)), skin0);
  EXPECT_EQ(Empreintes(*g.Interface->GetSkinData(1)), skin1);
  EXPECT_EQ(g.Interface->GetSkinData(0)->SkinJeuxCouleurs(), JeuCouleursOlive());
}

TEST(Repeindre, APictureAddedToASkinWithoutASetStaysAsDrawn) {
  TNvbsSkinData skin;
  // Recolouring is requested with true, but the skin has no set to recolour towards, so the
  // request has no effect and is not an error.
  skin.AjouterImage(ChargerBitmapRessource("MonsieurFiche"), "MonsieurFiche", nullptr, true);
  // The name is looked up in lower case on purpose, as case does not count. The reference stays
  // good to the end of the test because both sets below work on this same picture.
  const TBitmap& image = *skin.GetImageParNom("monsieurfiche");
  EXPECT_EQ(Empreinte(image), Empreinte(*ChargerBitmapRessource("MonsieurFiche")));
  EXPECT_EQ(Pixel(image, 3, 9), Rgb(0x898C1C));
  // The base set then recorded as pristine, and a later set paints it right.
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  // The second set is the one that paints: the disc goes from Olive's 898C1C to Caramel's
  // CouleurFoncee and the rim likewise from its CouleurSombre.
  skin.SetSkinJeuxCouleurs(JeuCouleursCaramel());
  EXPECT_EQ(Pixel(image, 3, 9), JeuCouleursCaramel().CouleurFoncee);
  EXPECT_EQ(Pixel(image, 1, 9), JeuCouleursCaramel().CouleurSombre);
}

TEST(Repeindre, APictureAddedToAPaintedSkinIsRecolouredAndKeptPristine) {
  const TJeuxCouleurs olive = JeuCouleursOlive();
  const TJeuxCouleurs caramel = JeuCouleursCaramel();
  const TJeuxCouleurs souris = JeuCouleursSouris();
  TNvbsSkinData skin;
  // Two sets are needed to get a painted skin: Olive is recorded as the origin, then Souris
  // becomes the current one. Both work on a skin that has no pictures yet.
  skin.SetSkinJeuxCouleurs(olive);
  skin.SetSkinJeuxCouleurs(souris);
  // With no set of origin given, the picture is recoloured from Olive to the current Souris; the
  // next one passes false and keeps its drawn colours.
  skin.AjouterImage(ChargerBitmapRessource("PhotoPourBandeauTitre"), "Photo", nullptr, true);
  skin.AjouterImage(ChargerBitmapRessource("PhotoPourBandeauTitre"), "PhotoTelleQuelle", nullptr, false);
  // Drawn in Caramel, said so: recoloured from Caramel.
  std::unique_ptr<TBitmap> enCaramel = ChargerBitmapRessource("PhotoPourBandeauTitre");
  ASSERT_TRUE(skin.ChangerCouleursImages(enCaramel.get(), olive, false, &caramel));
  ASSERT_EQ(Pixel(*enCaramel, 3, 9), caramel.CouleurFoncee);
  // The set of origin is needed here, since the picture no longer contains Olive's colours and a
  // mapping from Olive would not find Caramel's dark one.
  skin.AjouterImage(std::move(enCaramel), "PhotoEnCaramel", &caramel, true);
  EXPECT_EQ(Pixel(*skin.GetImageParNom("Photo"), 3, 9), souris.CouleurFoncee);
  EXPECT_EQ(Pixel(*skin.GetImageParNom("PhotoTelleQuelle"), 3, 9), olive.CouleurFoncee);
  EXPECT_EQ(Pixel(*skin.GetImageParNom("PhotoEnCaramel"), 3, 9), souris.CouleurFoncee);
  EXPECT_TRUE(skin.GetImageParNom("Photo")->Transparent);
  // The pristine copies are the pictures as given.
  ASSERT_EQ(skin.ImagesNommeesOrigine().Count(), 3);
  // Pristine copies are kept in the order of adding, and one exists for the picture added without
  // recolouring too.
  EXPECT_EQ(skin.ImagesNommeesOrigine().Nom(0), "Photo");
  EXPECT_EQ(Pixel(*skin.ImagesNommeesOrigine().Image(0), 3, 9), olive.CouleurFoncee);
  EXPECT_EQ(skin.GetImageParNom("Absente"), nullptr);
}

TEST(Repeindre, RechargerImagesReloadsAndRepaints) {
  const TGestion g = NouvelleGestion();
  g.Objet->SetSkinData(0, g.Interface->ChargerSkinCommun());
  g.Interface->SetJeuCouleurs(0, JeuCouleursCaramel());
  TNvbsSkinData& skin = *g.Interface->GetSkinData(0);
  const std::vector<size_t> avant = Empreintes(skin);
  for (int i = 0; i < skin.ImagesNommees().Count(); ++i)
    skin.ImagesNommees().Image(i)->ScanLine(3)[3] = TypeCouleurRGB{1, 2, 3, 0xFF};
  // Makes sure the scribbled pixel shows in the fingerprints; otherwise the equality after the
  // reload would prove nothing.
  ASSERT_NE(Empreintes(skin), avant);
  // Has to do two things to restore the state: read the named images from the resources again,
  // which gives Olive, then paint them in the set chosen for the key, Caramel.
  g.Interface->RechargerImages();
  EXPECT_EQ(Empreintes(skin), avant);
  // The pristine copies were reloaded as drawn: the next set still paints right.
  g.Interface->SetJeuCouleurs(0, JeuCouleursCaramel());
  EXPECT_EQ(Empreintes(skin), avant);
}

TEST(Repeindre, WhatRecolouringAccepts) {
  TNvbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  const TJeuxCouleurs olive = JeuCouleursOlive();
  const TJeuxCouleurs caramel = JeuCouleursCaramel();
  // No target at all, or a null bitmap, is refused with false, whereas an empty list is a success
  // with nothing to do. Callers can therefore not read true as "something was recoloured".
  EXPECT_FALSE(skin.ChangerCouleursImages(std::monostate{}, olive, false, &caramel));
  EXPECT_FALSE(skin.ChangerCouleursImages(static_cast<TBitmap*>(nullptr), olive, false, &caramel));
  TListeBitmaps vide;
  EXPECT_TRUE(skin.ChangerCouleursImages(&vide, olive, false, &caramel));
  EXPECT_TRUE(skin.ChangerCouleurImages(&vide, olive.CouleurFoncee, false, caramel.CouleurFoncee));
  // An empty bitmap fails, and what follows it is left untouched.
  TListeBitmaps liste;
  liste.push_back(ChargerBitmapRessource("MonsieurFiche"));
  liste.push_back(std::make_unique<TBitmap>());
  liste.push_back(ChargerBitmapRessource("MonsieurFiche"));
  // There is no rollback: the first picture keeps its new colours, the empty one stops the pass,
  // and the third is not reached. After a false a list can be half painted.
  EXPECT_FALSE(skin.ChangerCouleursImages(&liste, olive, false, &caramel));
  EXPECT_EQ(Pixel(*liste[0], 3, 9), caramel.CouleurFoncee);
  EXPECT_EQ(Pixel(*liste[2], 3, 9), olive.CouleurFoncee);
  // A list of lists: each in turn; the one pair alone.
  TListeBitmaps une;
  une.push_back(ChargerBitmapRessource("MonsieurFiche"));
  TImagesNommees nommees;
  nommees.Ajouter("M", ChargerBitmapRessource("MonsieurFiche"));
  // Holds only the addresses of the two collections, of different types, which must stay alive
  // during the call.
  TListeDeListesImages listes{&une, &nommees};
  // Replaces a single colour: 898C1C becomes 0000FF on the disc, while the rim, 63660A, is not the
  // colour asked for and stays.
  EXPECT_TRUE(skin.ChangerCouleurImages(&listes, olive.CouleurFoncee, true, Rgb(0x0000FF)));
  for (const TBitmap* b : {une[0].get(), nommees.Image(0)}) {
    EXPECT_EQ(Pixel(*b, 3, 9), Rgb(0x0000FF));
    EXPECT_EQ(Pixel(*b, 1, 9), olive.CouleurSombre);  // outside the one pair
  }
}

// ---------------------------------------------------------------------------
// Fonts, menus, skinnable widgets, the event

TEST(SkinData, SevenArialFontsAsTabled) {
  TNvbsSkinData skin;
  struct TCas {
    TFontStyles Style;
    TColor Couleur;
  } cas[] = {{0, clBlack}, {0, clBlack}, {0, clBlack}, {fsBold, clWhite}, {0, clBlack}, {fsBold, clBlack}, {fsBold, clBlack}};
  for (int i = 0; i < 7; ++i) {
    const TFont& f = skin.GetPolice(i);
    EXPECT_EQ(f.Name, "Arial") << i;
    EXPECT_EQ(f.Size, 8) << i;
    EXPECT_EQ(f.Style, cas[i].Style) << i;
    EXPECT_EQ(f.Color, cas[i].Couleur) << i;
  }
  // The reference is taken before a position beyond the seven fonts is read. That read yields a
  // default font and must not move the existing ones, which the address comparison below verifies.
  TFont& trois = skin.GetPolice(3);
  EXPECT_EQ(skin.GetPolice(9), TFont{});
  EXPECT_EQ(&skin.GetPolice(3), &trois);
  // A negative position raises, unlike one that is too high.
  EXPECT_THROW(skin.GetPolice(-1), ERangeError);
}

class TMenuEssai : public ICouleursMenu {
 public:
  bool GetDegrade() const override { return Degrade; }
  void SetDegrade(bool v) override { Degrade = v; }
  TColor GetColor() const override { return Color; }
  void SetColor(TColor v) override { Color = v; }
  TColor GetBarColor() const override { return BarColor; }
  void SetBarColor(TColor v) override { BarColor = v; }
  TColor GetSelectedColor() const override { return SelectedColor; }
  void SetSelectedColor(TColor v) override { SelectedColor = v; }
  TColor GetSelectedBorderColor() const override { return SelectedBorderColor; }
  void SetSelectedBorderColor(TColor v) override { SelectedBorderColor = v; }
  TColor GetSeparatorColor() const override { return SeparatorColor; }
  void SetSeparatorColor(TColor v) override { SeparatorColor = v; }

  bool Degrade = true;
  // Five different starting values, none of them a colour of the set, so a field that was skipped
  // or swapped with another is visible after the call.
  TColor Color = 1, BarColor = 2, SelectedColor = 3, SelectedBorderColor = 4, SeparatorColor = 5;
};

TEST(GestionSkin, MenuColoursComeFromTheSkinsSet) {
  const TGestion g = NouvelleGestion();
  g.Objet->SetSkinData(1, std::make_unique<TNvbsSkinData>());
  const TJeuxCouleurs menthe = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe);
  g.Interface->SetJeuCouleurs(1, menthe);
  using TOperation = TNvbsSkinData* (IGestionSkin::*)(ICouleursMenu&, int);
  // Both operations are held to the same results, so a change to the colours of one breaks this
  // test unless the other follows.
  for (const TOperation operation : {&IGestionSkin::AppliquerCouleursMenu, &IGestionSkin::AppliquerCouleursMenuSkinne}) {
    TMenuEssai menu;
    EXPECT_EQ((g.Interface.get()->*operation)(menu, 1), g.Interface->GetSkinData(1));
    EXPECT_FALSE(menu.Degrade);
    EXPECT_EQ(menu.Color, menthe.CouleurClaire);
    EXPECT_EQ(menu.BarColor, menthe.CouleurClaire);
    EXPECT_EQ(menu.SelectedColor, menthe.CouleurFoncee);
    EXPECT_EQ(menu.SelectedBorderColor, menthe.CouleurMoyen1);
    EXPECT_EQ(menu.SeparatorColor, menthe.CouleurFoncee);
    // An empty entry: null, the menu as it was.
    TMenuEssai autre;
    // Entry 0 exists but is empty, because the skin was set at index 1. The null return tells the
    // caller that nothing was applied, and the menu's starting values must survive.
    EXPECT_EQ((g.Interface.get()->*operation)(autre, 0), nullptr);
    EXPECT_TRUE(autre.Degrade);
    EXPECT_EQ(autre.SeparatorColor, 5);
  }
}

// A widget that only records the skin data it is given.
class TWidgetSkinnable : public QWidget, public ISkinnable {
 public:
  using QWidget::QWidget;
  TNvbsSkinData* GetNvSkinData() override { return FSkinData; }
  // Stores the address without taking ownership: the skin belongs to the manager, which must live
  // longer than the widget's use of it.
  void SetNvSkinData(TNvbsSkinData* ASkinData) override { FSkinData = ASkinData; }
  bool IsInitialized() override { return FSkinData != nullptr; }
  TEventInitSkinData GetOnInitialiseSkinData() override { return {}; }
  void SetOnInitialiseSkinData(const TEventInitSkinData&) override {}
  bool GetUseSkinFont() override { return true; }
  void SetUseSkinFont(bool) override {}
  void ResetSkinData(bool) override { FSkinData = nullptr; }

 private:
  TNvbsSkinData* FSkinData = nullptr;
};

TEST(GestionSkin, WindowsAreCreatedWithTheirSkin) {
  const TGestion g = NouvelleGestion();
  g.Objet->SetSkinData(0, std::make_unique<TNvbsSkinData>());
  g.Objet->SetSkinData(1, std::make_unique<TNvbsSkinData>());
  // Declared after the manager and so destroyed before it: the window it owns is gone before the
  // skin data that window points to.
  QWidget proprietaire;
  QWidget* fiche = g.Interface->CreerFicheSkinnee([](QWidget* owner) { return new TWidgetSkinnable(owner); },
                                                  &proprietaire, 0);
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->parentWidget(), &proprietaire);
  // The widget is seen as a QWidget, and ISkinnable is an unrelated base of it, so only a
  // dynamic_cast can cross from one to the other.
  EXPECT_EQ(dynamic_cast<ISkinnable*>(fiche)->GetNvSkinData(), g.Interface->GetSkinData(0));

  QWidget* formulaire = nullptr;
  g.Interface->CreerFormulaireSkinne([](QWidget* owner) { return new TWidgetSkinnable(owner); }, formulaire);
  // The form is created without a parent, so nothing else would delete it; the guard takes it
  // before the assertion, which may leave the test early.
  const std::unique_ptr<QWidget> garde(formulaire);
  ASSERT_NE(formulaire, nullptr);
  EXPECT_EQ(formulaire->parentWidget(), nullptr);
  EXPECT_EQ(dynamic_cast<ISkinnable*>(formulaire)->GetNvSkinData(), g.Interface->GetSkinDataDefaut());

  // A widget that is not skinnable: the error, and the widget gone with it.
  QPointer<QWidget> simple;
  EXPECT_THROW(g.Interface->CreerFicheSkinnee(
                   [&simple](QWidget* owner) {
                     simple = new QWidget(owner);
                     return simple.data();
                   },
                   &proprietaire, 0),
               EIntfCastError);
  // The owner is still alive at this point, so the widget was deleted because of the failure and
  // not along with its parent.
  EXPECT_TRUE(simple.isNull());
  QObject objet;
  EXPECT_THROW(g.Interface->AppliquerSkin(&objet, 0), EIntfCastError);
  // The window is skinnable, so it is the index that fails here: the list has only entries 0 and
  // 1.
  EXPECT_THROW(g.Interface->AppliquerSkin(fiche, 5), EListError);
}

TEST(GestionSkin, TheWindowSetEventRepaintsSkinOneUntilTheManagerGoes) {
  // Declared outside the block so that it outlives the manager and can fire once more after the
  // manager has unsubscribed.
  TGestionnaireInvocateursMultiples multiples;
  const TJeuxCouleurs azur = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcAzur);
  {
    const TGestion g = NouvelleGestion(&multiples);
    g.Objet->SetSkinData(0, std::make_unique<TNvbsSkinData>());
    // Skin 1 missing: nothing happens.
    multiples.Declencher<TJeuCouleursFenetreChangeEvent>(azur);
    g.Objet->SetSkinData(1, std::make_unique<TNvbsSkinData>());
    multiples.Declencher<TJeuCouleursFenetreChangeEvent>(azur);
    EXPECT_EQ(g.Interface->GetSkinData(1)->SkinJeuxCouleurs(), azur);
    // Skin 0 stays in Olive: the event concerns index 1 and does not repaint the others.
    EXPECT_EQ(g.Interface->GetSkinData(0)->SkinJeuxCouleurs(), JeuCouleursOlive());
  }
  // The manager unsubscribed when it went: the event reaches nothing.
  multiples.Declencher<TJeuCouleursFenetreChangeEvent>(azur);
}

TEST(GestionSkin, ToolManagerPaintsItsTwoSkinsCaramelAndSouris) {
  const Intf<IGestionSkin> g = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  for (const auto& [indice, jeu] : {std::pair{0, JeuCouleursCaramel()}, std::pair{1, JeuCouleursSouris()}}) {
    // No SetSkinData is called here: unlike the test manager, this class has its two skins from
    // its creation on.
    TNvbsSkinData* skin = g->GetSkinData(indice);
    ASSERT_NE(skin, nullptr) << indice;
    EXPECT_EQ(skin->SkinJeuxCouleurs(), jeu);
    EXPECT_FALSE(skin->ListeImages().empty());
    EXPECT_EQ(skin->ImagesNommees().Count(), 10);
    TJeuxCouleurs choisi;
    // The set chosen for the key and the set painted on the skin are held separately, so each is
    // read through its own method.
    g->GetJeuCouleurs(indice, choisi);
    EXPECT_EQ(choisi, jeu);
    g->GetJeuCouleursSkin(indice, choisi);
    EXPECT_EQ(choisi, jeu);
  }
  EXPECT_THROW(g->GetSkinData(2), EListError);
}

}  // namespace essai_ui_controls_gestion_skin
