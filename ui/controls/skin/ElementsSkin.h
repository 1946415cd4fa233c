#pragma once
// The elements of a skin: how a control of the skin's own kinds (scroll bar,
// gauge, panel, slider) is drawn from one of the skin's pictures. An element
// names its picture and, for each part of the control (the body, the thumb,
// the end buttons...), the rectangles of that picture for each state; the
// body is stretched over the control keeping its end margins, which are
// drawn at their own size.
// The common skin's elements are declared by the program for the pictures
// its asset holds (DeclarerElementsCommuns): a skin without the picture has
// no element, and the control is drawn by the platform's style.
// Main thread only.

#include <map>
#include <string>
#include <string_view>

#include "ui/controls/Canevas.h"

class QImage;
class QPainter;
class QRect;

namespace kc::ui {

class TNvbsSkinData;

// How a part is stretched over its target: 0 as a whole, 1 keeping its four
// margins (corners at their size), 2 horizontally keeping the left and right
// margins, 3 vertically keeping the top and bottom margins.
enum class TModeEtirement : int { Entier = 0, Complet = 1, Horizontal = 2, Vertical = 3 };

// The offsets of the stretchable part from the picture's edges.
struct TMargesEtirement {
  int Gauche = 0;
  int Haut = 0;
  int Droite = 0;
  int Bas = 0;
  bool operator==(const TMargesEtirement&) const = default;
};

// The state a part is drawn in.
enum class TEtatPartie : int { Normal, Survol, Enfonce, Desactive };

// The rectangles of one part in the element's picture, by state; an empty
// one is absent and the normal one takes its place.
struct TEtatsPartie {
  TRect Normal;
  TRect Survol;
  TRect Enfonce;
  TRect Desactive;
  const TRect& Pour(TEtatPartie etat) const;
};

struct TElementSkin {
  std::string Nom;
  // The skin's picture the rectangles are taken from.
  std::string NomImage;
  // Stretching and margins of a horizontal control, then of a vertical one.
  TModeEtirement Mode = TModeEtirement::Entier;
  TMargesEtirement Marges;
  TModeEtirement ModeVertical = TModeEtirement::Entier;
  TMargesEtirement MargesVerticales;
  // The parts by name (NomPartie... below).
  std::map<std::string, TEtatsPartie, std::less<>> Parties;

  // The part of that name; null when the element has none.
  const TEtatsPartie* Partie(std::string_view nom) const;
};

// The element names of the controls and the names of their parts. A part
// name ending in "V" is the vertical control's.
inline constexpr const char* NomElementScrollBar = "scrollbar";
inline constexpr const char* NomElementGauge = "gauge";
inline constexpr const char* NomElementPanel = "panel";
inline constexpr const char* NomElementSlider = "slider";
inline constexpr const char* PartieCorps = "Corps";
inline constexpr const char* PartieCorpsV = "CorpsV";
inline constexpr const char* PartieCurseur = "Curseur";
inline constexpr const char* PartieCurseurV = "CurseurV";
inline constexpr const char* PartieBouton1 = "Bouton1";
inline constexpr const char* PartieBouton2 = "Bouton2";
inline constexpr const char* PartieBouton1V = "Bouton1V";
inline constexpr const char* PartieBouton2V = "Bouton2V";
inline constexpr const char* PartieProgression = "Progression";

// Draws the source rectangle of the picture into the target rectangle by the
// mode: the margins at their size, the rest stretched. A target smaller than
// the margins shrinks them, half on each side; margins that leave nothing of
// the source to stretch are ignored (the whole source stretched).
void DessinerEtire(QPainter& peintre, const QImage& image, const TRect& source, const QRect& cible,
                   TModeEtirement mode, const TMargesEtirement& marges);

// Adds to the skin data the elements of the common skin whose picture it
// holds.
void DeclarerElementsCommuns(TNvbsSkinData& skinData);

}  // namespace kc::ui
