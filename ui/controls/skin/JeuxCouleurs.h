#pragma once
// Colour sets: eight graded colours of one hue, lightest to darkest, and a
// display name. A skin is painted in one set at a time (SkinData.h); the 22
// predefined sets are below. Three have fixed roles: "Olive" is the base set,
// the one every picture of the skin and every embedded image is drawn in
// (all recolouring starts from it); "Souris" is the fallback set (its
// CouleurMoyen1, B3B3B3, is the outlines' default border colour); the tool
// modes use "Caramel" and "Souris".
// Names of the sets are resource strings ("Dauphin" excepted), so they follow
// the interface language: the sets are built on each request, never cached.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Couleur.h"

namespace kc::ui {

// One value per colour of a set, CouleurLegere2 excepted (it takes no part in
// recolouring).
enum class TypeEnumFlagCouleurs : uint8_t { fcLight, fcLegere, fcClaire, fcMoyen1, fcMoyen2, fcFoncee, fcSombre };

// Colours are colour values (red in the low byte, blue in the high byte).
struct TJeuxCouleurs {
  TColor CouleurLight = 0;  // lightest
  TColor CouleurLegere = 0;
  TColor CouleurLegere2 = 0;  // not used by the recolouring
  TColor CouleurClaire = 0;
  TColor CouleurMoyen1 = 0;
  TColor CouleurMoyen2 = 0;
  TColor CouleurFoncee = 0;
  TColor CouleurSombre = 0;  // darkest
  std::string Nom;

  // The colour of that flag; CouleurLight for a value outside the enumeration.
  TColor GetCouleur(TypeEnumFlagCouleurs flag) const;
  // No set given yet: the seven colours that recolouring uses are all 0
  // (CouleurLegere2 and the name are not looked at).
  bool EstVide() const;

  bool operator==(const TJeuxCouleurs&) const = default;
};

// The predefined sets, in the order the skin manager adds them.
enum class TypeJeuCouleursPredefini : uint8_t {
  jcSouris,
  jcDauphin,
  jcTomette,
  jcOlive,
  jcCaramel,
  jcMenthe,
  jcGivre,
  jcViolette,
  jcChocolat,
  jcNoisette,
  jcAmande,
  jcBonbon,
  jcMauve,
  jcBleuet,
  jcMandarine,
  jcPrairie,
  jcFraise,
  jcIris,
  jcChamois,
  jcArdoise,
  jcBanquise,
  jcAzur,
};
inline constexpr int NombreJeuxCouleursPredefinis = 22;

// A predefined set, named in the current interface language.
TJeuxCouleurs JeuCouleursPredefini(TypeJeuCouleursPredefini jeu);
// The 22 predefined sets in the order of the enumeration.
std::vector<TJeuxCouleurs> JeuxCouleursPredefinis();
inline TJeuxCouleurs JeuCouleursSouris() { return JeuCouleursPredefini(TypeJeuCouleursPredefini::jcSouris); }
inline TJeuxCouleurs JeuCouleursOlive() { return JeuCouleursPredefini(TypeJeuCouleursPredefini::jcOlive); }
inline TJeuxCouleurs JeuCouleursCaramel() { return JeuCouleursPredefini(TypeJeuCouleursPredefini::jcCaramel); }

// Orders sets by name, case-sensitive, in the program's locale (French
// collation, tertiary strength).
class TComparerJeuxCouleurs {
 public:
  // -1, 0 or 1.
  int Compare(const TJeuxCouleurs& gauche, const TJeuxCouleurs& droite) const;
  // Strict order for the standard algorithms.
  bool operator()(const TJeuxCouleurs& gauche, const TJeuxCouleurs& droite) const {
    return Compare(gauche, droite) < 0;
  }
};

}  // namespace kc::ui
