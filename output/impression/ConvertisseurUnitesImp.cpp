/*
 * Converts lengths between physical units, target device pixels and screen pixels, and holds the
 * converter the report currently uses. A converter fixes its two resolutions at construction, from
 * a device, the default printer, the screen or given values, and its methods then only multiply or
 * divide by them. Integer results go through Arrondir. The current converter sits in one
 * process-wide owner, which the free functions and TConvertisseurCourantTemporaire move in and out
 * without a lock.
 */
#include "output/impression/ConvertisseurUnitesImp.h"

#include <cmath>
#include <limits>

#include <QtGui/QGuiApplication>
#include <QtGui/QPaintDevice>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace kc {

namespace convertisseur_unites_imp {

// One divided by 2.54.
constexpr long double kPoucesParCentimetre = 0.3937007874015748L;

// A resolution that cannot be read (0 or less) takes the default's value.
TypeResolutionImp Valide(TypeResolutionImp r, TypeResolutionImp parDefaut) {
  // Each axis is checked on its own: 0 × 300 with a default of 600 × 600 gives 600 × 300. The
  // constructors rely on this to keep resolutions above zero, so the conversions can divide by
  // them.
  if (r.X <= 0) r.X = parDefaut.X;
  if (r.Y <= 0) r.Y = parDefaut.Y;
  return r;
}

std::unique_ptr<TConvertisseurUnitesImp>& Courant() {
  // Created on first use, so it is ready even for a call made during static initialisation
  // elsewhere. The reference lets callers replace or empty the owner.
  static std::unique_ptr<TConvertisseurUnitesImp> courant;
  return courant;
}

}  // namespace convertisseur_unites_imp

using namespace convertisseur_unites_imp;

TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur genre, const QPaintDevice* contexte)
    : FPixelsPerInchScreen(PixelsPerInchScreenSysteme()) {
  switch (genre) {
    case ghcImprimante:
      if (contexte) {
        FPixelsPerInchPrinter = Valide(GetResolution(*contexte), kResolutionImprimanteParDefaut);
      } else if (auto imprimante = GetPrinterHandle()) {
        // The printer object exists only to be measured and is freed at the end of this branch.
        FPixelsPerInchPrinter = Valide(GetResolution(*imprimante), kResolutionImprimanteParDefaut);
      } else {
        FPixelsPerInchPrinter = kResolutionImprimanteParDefaut;
      }
      break;
    case ghcEcran:
    case ghcSpecifique:
      FPixelsPerInchPrinter = contexte ? Valide(GetResolution(*contexte), FPixelsPerInchScreen) : FPixelsPerInchScreen;
      break;
  }
}

TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeResolutionImp imprimante, TypeResolutionImp ecran)
    : FPixelsPerInchPrinter(Valide(imprimante, kResolutionImprimanteParDefaut)),
      FPixelsPerInchScreen(Valide(ecran, kResolutionEcranParDefaut)) {}

std::unique_ptr<QPrinter> TConvertisseurUnitesImp::GetPrinterHandle() {
  try {
    const QPrinterInfo defaut = QPrinterInfo::defaultPrinter();
    if (defaut.isNull()) return nullptr;
    return std::make_unique<QPrinter>(defaut, QPrinter::HighResolution);
  } catch (const std::exception&) {
    // A failure counts as having no printer, so the constructor falls back to its default
    // resolution instead of raising.
    return nullptr;
  }
}

TypeResolutionImp TConvertisseurUnitesImp::GetResolution(const QPaintDevice& contexte) {
  return {contexte.logicalDpiX(), contexte.logicalDpiY()};
}

TypeResolutionImp TConvertisseurUnitesImp::PixelsPerInchScreenSysteme() {
  // The primary screen can be asked for only with a graphical application; a console program or a
  // call before the application exists takes the default.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kResolutionEcranParDefaut;
  const QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) return kResolutionEcranParDefaut;
  return Valide({static_cast<int32_t>(std::lround(ecran->logicalDotsPerInchX())),
                 static_cast<int32_t>(std::lround(ecran->logicalDotsPerInchY()))},
                kResolutionEcranParDefaut);
}

int32_t TConvertisseurUnitesImp::Arrondir(long double valeur) {
  // NaN and values beyond the range are settled first, because converting them to an integer is
  // undefined in C++.
  if (std::isnan(valeur)) return 0;
  if (valeur >= static_cast<long double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (valeur <= static_cast<long double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  // Ties to even whatever rounding mode the process is in.
  const long double bas = std::floor(valeur);
  const long double reste = valeur - bas;
  long double resultat = bas;
  // Exactly half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
  // -3, which is odd, so the result is -2.
  if (reste > 0.5L || (reste == 0.5L && std::fmod(bas, 2.0L) != 0)) resultat = bas + 1;
  return static_cast<int32_t>(resultat);
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(long double inches) const {
  return Arrondir(inches * FPixelsPerInchPrinter.X);
}
int32_t TConvertisseurUnitesImp::InchesEnPixelsY(long double inches) const {
  return Arrondir(inches * FPixelsPerInchPrinter.Y);
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(long double cms) const {
  // 1 cm at 600 dots per inch is 236.22, so 236 pixels.
  return Arrondir(cms * FPixelsPerInchPrinter.X * kPoucesParCentimetre);
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(long double cms) const {
  return Arrondir(cms * FPixelsPerInchPrinter.Y * kPoucesParCentimetre);
}
int32_t TConvertisseurUnitesImp::PicasEnPixelsY(long double picas) const {
  // 12 points at 600 dots per inch give 100 pixels.
  return Arrondir(picas / 72 * FPixelsPerInchPrinter.Y);
}
long double TConvertisseurUnitesImp::PixelsEnMillimetresX(long double pixels) const {
  // An inch has 254 tenths of a millimetre: 600 pixels at 600 dots per inch give 254, not 25.4.
  // The screen conversions below work in whole millimetres, so the two results must not be mixed.
  return pixels * 254 / FPixelsPerInchPrinter.X;
}
long double TConvertisseurUnitesImp::PixelsEnMillimetresY(long double pixels) const {
  return pixels * 254 / FPixelsPerInchPrinter.Y;
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(long double mms) const {
  // The factor 0.1 turns millimetres into centimetres for the constant: 25.4 mm at 96 dots per
  // inch give 96 pixels.
  return Arrondir(mms * 0.1L * FPixelsPerInchScreen.X * kPoucesParCentimetre);
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(long double mms) const {
  return Arrondir(mms * 0.1L * FPixelsPerInchScreen.Y * kPoucesParCentimetre);
}
long double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(long double pixels) const {
  // The reverse path, in whole millimetres: 96 pixels at 96 dots per inch give about 25.4.
  return pixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.X;
}
long double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(long double pixels) const {
  return pixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.Y;
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(long double pixels) const {
  // 4963 device pixels at 600 become 794.08 on a screen at 96, so 794.
  return Arrondir(pixels * FPixelsPerInchScreen.X / FPixelsPerInchPrinter.X);
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(long double pixels) const {
  return Arrondir(pixels * FPixelsPerInchScreen.Y / FPixelsPerInchPrinter.Y);
}

const TConvertisseurUnitesImp& ConvertisseurCourant() {
  static const TConvertisseurUnitesImp parDefaut(TConvertisseurUnitesImp::kResolutionEcranParDefaut,
                                                 TConvertisseurUnitesImp::kResolutionEcranParDefaut);
  const auto& courant = Courant();
  // The reference stays valid only until the current converter is replaced or removed, so callers
  // should not keep it.
  return courant ? *courant : parDefaut;
}

bool ConvertisseurCourantDefini() { return Courant() != nullptr; }

void DefinirConvertisseurCourant(std::unique_ptr<TConvertisseurUnitesImp> convertisseur) {
  Courant() = std::move(convertisseur);
}

// Moving out leaves the owner null, so ConvertisseurCourant answers with its default from then on.
std::unique_ptr<TConvertisseurUnitesImp> RetirerConvertisseurCourant() { return std::move(Courant()); }

TConvertisseurCourantTemporaire::TConvertisseurCourantTemporaire(
    std::unique_ptr<TConvertisseurUnitesImp> convertisseur)
    : FPrecedent(std::move(Courant())) {
  Courant() = std::move(convertisseur);
}

// Frees the temporary converter and restores the saved one, or none if none was set. Nested
// objects must end in reverse order of creation, or an older converter would be put back too
// early.
TConvertisseurCourantTemporaire::~TConvertisseurCourantTemporaire() { Courant() = std::move(FPrecedent); }

}  // namespace kc
