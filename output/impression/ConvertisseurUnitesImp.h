#pragma once
// TConvertisseurUnitesImp: lengths (centimetres, inches, points, millimetres)
// into the pixels of one target device and into screen pixels, and back.
// Pixel results are rounded to the nearest integer, ties to even, and held to
// the range of int (a value beyond it gives the nearest bound, NaN 0).
//
// The report keeps one current converter for the process (main thread only):
// the option classes and the drawing routines read it. Without one set, a
// converter at 96 × 96 for device and screen answers.

#include <cstdint>
#include <memory>

#include <boost/describe/enum.hpp>

class QPaintDevice;
class QPrinter;

namespace kc {

enum TypeGenreHandleConvertisseur : uint8_t { ghcImprimante, ghcEcran, ghcSpecifique };
BOOST_DESCRIBE_ENUM(TypeGenreHandleConvertisseur, ghcImprimante, ghcEcran, ghcSpecifique)

// Units of the option lengths.
enum TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
BOOST_DESCRIBE_ENUM(TypeUniteImp, impCentimetre, impPixel, impInch)
enum TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
BOOST_DESCRIBE_ENUM(TypeUniteConversion, MillimetreEnPixel, PixelEnMillimetre)
enum TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };
BOOST_DESCRIBE_ENUM(TypeAxeImp, impAbscisse, impOrdonnee)

// Dots per inch, horizontally and vertically.
struct TypeResolutionImp {
  int32_t X = 96;
  int32_t Y = 96;
  bool operator==(const TypeResolutionImp&) const = default;
};

class TConvertisseurUnitesImp {
 public:
  static constexpr TypeResolutionImp kResolutionEcranParDefaut{96, 96};
  static constexpr TypeResolutionImp kResolutionImprimanteParDefaut{600, 600};

  // The screen's resolution is read at creation (PixelsPerInchScreen).
  // ghcImprimante: the device's resolution, or the default printer's when no
  // device is given, or 600 × 600 when there is no printer. ghcEcran: the
  // device's, or the screen's when none is given. ghcSpecifique: the
  // device's (the screen's when none is given).
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur genre, const QPaintDevice* contexte = nullptr);
  // Fixed resolutions (a target that knows its own, tests).
  TConvertisseurUnitesImp(TypeResolutionImp imprimante, TypeResolutionImp ecran);

  // The system's default printer set up at high resolution, null when there
  // is no printer or asking for it fails.
  static std::unique_ptr<QPrinter> GetPrinterHandle();
  // The device's logical dots per inch.
  static TypeResolutionImp GetResolution(const QPaintDevice& contexte);
  // The primary screen's logical dots per inch; 96 × 96 without a graphical
  // application or a screen.
  static TypeResolutionImp PixelsPerInchScreenSysteme();

  TypeResolutionImp PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  TypeResolutionImp PixelsPerInchScreen() const { return FPixelsPerInchScreen; }

  int32_t InchesEnPixelsX(long double inches) const;
  int32_t InchesEnPixelsY(long double inches) const;
  int32_t CentimetresEnPixelsX(long double cms) const;
  int32_t CentimetresEnPixelsY(long double cms) const;
  // Points of 1/72 inch (called picas here) into vertical pixels.
  int32_t PicasEnPixelsY(long double picas) const;
  // Tenths of a millimetre, not rounded.
  long double PixelsEnMillimetresX(long double pixels) const;
  long double PixelsEnMillimetresY(long double pixels) const;
  // Millimetres into screen pixels.
  int32_t MillimetresEnPixelsEcranX(long double mms) const;
  int32_t MillimetresEnPixelsEcranY(long double mms) const;
  // Screen pixels into millimetres, not rounded.
  long double PixelsEcranXEnMillimetres(long double pixels) const;
  long double PixelsEcranYEnMillimetres(long double pixels) const;
  // Device pixels into screen pixels.
  int32_t PixelsEnPixelsEcranX(long double pixels) const;
  int32_t PixelsEnPixelsEcranY(long double pixels) const;

  // Nearest integer, ties to even, held to the range of int32_t (NaN: 0).
  static int32_t Arrondir(long double valeur);

 private:
  TypeResolutionImp FPixelsPerInchPrinter;
  TypeResolutionImp FPixelsPerInchScreen;
};

// The current converter (never null: the 96 × 96 one when none is set).
const TConvertisseurUnitesImp& ConvertisseurCourant();
// Whether a converter was set (false: ConvertisseurCourant answers 96 × 96).
bool ConvertisseurCourantDefini();
// Replaces the current converter (null: none); the previous one is freed.
void DefinirConvertisseurCourant(std::unique_ptr<TConvertisseurUnitesImp> convertisseur);
// Takes the current converter away (none set afterwards).
std::unique_ptr<TConvertisseurUnitesImp> RetirerConvertisseurCourant();

// Sets a current converter for the life of the object and puts the previous
// one back afterwards (tests, a drawing made outside a generation).
class TConvertisseurCourantTemporaire {
 public:
  explicit TConvertisseurCourantTemporaire(std::unique_ptr<TConvertisseurUnitesImp> convertisseur);
  ~TConvertisseurCourantTemporaire();
  TConvertisseurCourantTemporaire(const TConvertisseurCourantTemporaire&) = delete;
  TConvertisseurCourantTemporaire& operator=(const TConvertisseurCourantTemporaire&) = delete;

 private:
  std::unique_ptr<TConvertisseurUnitesImp> FPrecedent;
};

}  // namespace kc
