#pragma once
// The settings of a report, of its printables and of each kind of target:
// fonts, margins and gutters in a unit of choice, the paper of image and PDF
// output, printer settings and PDF protection. Each class reads and writes
// itself in a property tree under fixed keys (listed in
// output/impression/README.md); a dotted key addresses a sub-tree. Lengths
// turn into device pixels through the current unit converter when they are
// read, so one set of options serves printer, image and PDF alike.
//
// Trees come from files and from the data server: reading takes each key
// only when present; a number outside its field's range (a width, a count,
// an enumeration value) keeps the field as it was; a value of another type
// raises the tree's type mismatch.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/settings/Proprietes.h"
#include "output/impression/ConvertisseurUnitesImp.h"

class QPrinter;

namespace kc {

// Points of 1/72 inch.
using TypePica = int32_t;
using TypeMillimetres = long double;

enum TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
BOOST_DESCRIBE_ENUM(TypeFormatDocument, impA5, impA4, impA3, impPersonnalise)
enum TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };
BOOST_DESCRIBE_ENUM(TypeUniteImageImp, imgMillimetre, imgPixel)
enum TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin,
};
BOOST_DESCRIBE_ENUM(TypeGestionRenvoisImp, impRenvoisAucun, impRenvoisSousBloc, impRenvoisApresPage,
                    impRenvoisCumulesALaFin)
// The printer's orientation.
enum TypeOrientationImp : uint8_t { poPortrait, poLandscape };
BOOST_DESCRIBE_ENUM(TypeOrientationImp, poPortrait, poLandscape)
// Alignment of a title.
enum TypeAlignementImp : uint8_t { taLeftJustify, taRightJustify, taCenter };
BOOST_DESCRIBE_ENUM(TypeAlignementImp, taLeftJustify, taRightJustify, taCenter)
// Font styles, as bits of a set.
enum TypeStylePoliceImp : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A width and a height.
struct TTailleImp {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TTailleImp&) const = default;
};

class TPoliceImpression {
 public:
  TPoliceImpression() = default;
  TPoliceImpression(TypePica tailleSouhaitee, TypePica tailleMin, std::string nom = "Arial")
      : FTailleSouhaitee(tailleSouhaitee), FTailleMin(tailleMin), FNom(std::move(nom)) {}

  // Points (desired + delta, or minimum) in vertical pixels.
  int32_t TailleSouhaiteeEnPixels(TypePica delta = 0) const;
  int32_t TailleMinEnPixels() const;
  void Assign(const TPoliceImpression& source) { *this = source; }
  // "TailleSouhaitee", "TailleMin" (0 to kTailleMax points), "Nom".
  void LireProps(const TProprietes& props);
  void EcrireProps(TProprietes& props) const;
  bool operator==(const TPoliceImpression&) const = default;

  static constexpr TypePica kTailleMax = 1638;

  TypePica FTailleSouhaitee = 8;
  TypePica FTailleMin = 5;
  std::string FNom = "Arial";
};

// Four lengths (0 left, 1 top, 2 right, 3 bottom: even positions horizontal,
// odd ones vertical) and their unit.
class TMargesBase {
 public:
  TypeUniteImp Unite() const { return FUnite; }
  void SetUnite(TypeUniteImp unite) { FUnite = unite; }
  long double Valeur(int position) const { return FVals.at(static_cast<size_t>(position)); }
  void SetValeur(int position, long double valeur) { FVals.at(static_cast<size_t>(position)) = valeur; }
  // Centimetres and inches through the current converter (horizontal or
  // vertical by the position's parity); pixels as value + 0.5 rounded down.
  int32_t ValeurEnPixels(int position) const;
  void Assign(const TMargesBase& source) {
    FUnite = source.FUnite;
    FVals = source.FVals;
  }
  bool operator==(const TMargesBase&) const = default;

  std::array<long double, 4> FVals{};
  TypeUniteImp FUnite = impCentimetre;
};

class TMargeVerticale : public TMargesBase {
 public:
  TMargeVerticale() = default;
  explicit TMargeVerticale(long double vertical) { FVals[1] = vertical; }
  long double Vertical() const { return FVals[1]; }
  void SetVertical(long double v) { FVals[1] = v; }
  int32_t VerticalEnPixels() const { return ValeurEnPixels(1); }
};

class TGouttieres : public TMargesBase {
 public:
  TGouttieres() = default;
  TGouttieres(long double horizontal, long double vertical) {
    FVals[0] = horizontal;
    FVals[1] = vertical;
  }
  long double Horizontal() const { return FVals[0]; }
  long double Vertical() const { return FVals[1]; }
  void SetHorizontal(long double v) { FVals[0] = v; }
  void SetVertical(long double v) { FVals[1] = v; }
  int32_t HorizontalEnPixels() const { return ValeurEnPixels(0); }
  int32_t VerticalEnPixels() const { return ValeurEnPixels(1); }
};

class TMarges : public TMargesBase {
 public:
  TMarges() = default;
  TMarges(long double gauche, long double haut, long double droite, long double bas) {
    FVals = {gauche, haut, droite, bas};
  }
  long double Gauche() const { return FVals[0]; }
  long double Haut() const { return FVals[1]; }
  long double Droite() const { return FVals[2]; }
  long double Bas() const { return FVals[3]; }
  void SetGauche(long double v) { FVals[0] = v; }
  void SetHaut(long double v) { FVals[1] = v; }
  void SetDroite(long double v) { FVals[2] = v; }
  void SetBas(long double v) { FVals[3] = v; }

  int32_t GaucheEnPixels() const { return ValeurEnPixels(0); }
  int32_t HautEnPixels() const { return ValeurEnPixels(1); }
  int32_t DroiteEnPixels() const { return ValeurEnPixels(2); }
  int32_t BasEnPixels() const { return ValeurEnPixels(3); }
  // Stores the number and switches the whole set to pixels (the other three
  // numbers are kept as they are).
  void SetGaucheEnPixels(int32_t v) { SetEnPixels(0, v); }
  void SetHautEnPixels(int32_t v) { SetEnPixels(1, v); }
  void SetDroiteEnPixels(int32_t v) { SetEnPixels(2, v); }
  void SetBasEnPixels(int32_t v) { SetEnPixels(3, v); }

  // Centimetres × 10; inches ÷ 0.3937007874015748 × 10; pixels through
  // screen pixels at the screen resolution of the current converter.
  TypeMillimetres GaucheEnMillimetres() const { return EnMillimetres(0); }
  TypeMillimetres HautEnMillimetres() const { return EnMillimetres(1); }
  TypeMillimetres DroiteEnMillimetres() const { return EnMillimetres(2); }
  TypeMillimetres BasEnMillimetres() const { return EnMillimetres(3); }

 private:
  void SetEnPixels(int position, int32_t v);
  TypeMillimetres EnMillimetres(int position) const;
};

class TMargesHautEtBas : public TMargesBase {
 public:
  TMargesHautEtBas() = default;
  TMargesHautEtBas(long double haut, long double bas) {
    FVals[1] = haut;
    FVals[3] = bas;
  }
  long double Haut() const { return FVals[1]; }
  long double Bas() const { return FVals[3]; }
  void SetHaut(long double v) { FVals[1] = v; }
  void SetBas(long double v) { FVals[3] = v; }
  int32_t HautEnPixels() const { return ValeurEnPixels(1); }
  int32_t BasEnPixels() const { return ValeurEnPixels(3); }
};

// The paper of image and PDF output.
class TRenduImage {
 public:
  TypeFormatDocument FormatDocument() const { return FFormatDocument; }
  void SetFormatDocument(TypeFormatDocument f) { FFormatDocument = f; }
  TTailleImp TailleDocumentPersonnalise() const { return FTailleDocumentPersonnalise; }
  // Keeps the smaller of the value and the maximum.
  void SetLargeurDocumentPersonnalise(int32_t largeur);
  // Keeps the larger of the value and the minimum.
  void SetHauteurDocumentPersonnalise(int32_t hauteur);
  TypeUniteImageImp UniteDocumentPersonnalise() const { return FUniteDocumentPersonnalise; }
  void SetUniteDocumentPersonnalise(TypeUniteImageImp u) { FUniteDocumentPersonnalise = u; }

  // A standard format in screen pixels (its millimetres at the screen
  // resolution of a printer converter); the custom size as it is.
  TTailleImp TailleDocumentPixel() const;
  // Tenths of a millimetre: a standard format's millimetres × 10; the custom
  // size from screen pixels to millimetres × 10, rounded.
  TTailleImp TailleDocumentMM() const;
  // Width × height in millimetres, portrait, of a standard format.
  static TTailleImp TailleFormatMM(TypeFormatDocument format);

  // Format, custom size and unit.
  void Assign(const TRenduImage& source);
  bool operator==(const TRenduImage&) const = default;

  TypeFormatDocument FFormatDocument = impA4;
  TTailleImp FTailleDocumentPersonnalise{1024, 768};
  TypeUniteImageImp FUniteDocumentPersonnalise = imgPixel;
  int32_t FTailleMaxDocPerso = 3000;
  int32_t FTailleMinDocPerso = 300;
};

// Target options.
class TOptionsCible {
 public:
  TOptionsCible() = default;
  virtual ~TOptionsCible() = default;
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;

  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  // The fields the source's class shares with this one's.
  virtual void Assign(const TOptionsCible& source);

  // True when the system lists a printer; false when it lists none or the
  // list cannot be had.
  static bool ImprimanteParDefautExiste();

  TMarges FMargesNonImprimable;  // not stored
  bool FUnDocumentParRessource = false;
  bool FDeclencherAlerteCible = false;  // not stored
  int32_t FLimiteAlerteCible = 0;       // not stored
};

class TOptionsCibleImprimante : public TOptionsCible {
 public:
  // Computes the non-printable margins (CalculerMargesNonImprimable).
  TOptionsCibleImprimante();

  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  void Assign(const TOptionsCible& source) override;

  // Centimetres, all 0; with a printer (the given one, else the default
  // one): left and right its physical horizontal offset, top and bottom its
  // vertical one, each in tenths of a millimetre rounded up, ÷ 100.
  void CalculerMargesNonImprimable(const QPrinter* imprimante = nullptr);

  int32_t FNbCopies = 1;        // not stored
  int16_t FFormatPapier = 0;    // the system's paper code
  bool FCopiesTriees = false;
  int16_t FQualite = 0;         // not stored
  std::vector<std::pair<std::string, int16_t>> FFormatPapierDisponible;  // not stored
  bool FNoirEtBlanc = false;
  bool FLisibiliteNoirEtBlanc = false;
};

class TOptionsCibleImage : public TOptionsCible {
 public:
  TOptionsCibleImage() { FRenduImage.FFormatDocument = impPersonnalise; }

  // The four paper keys inside the sub-tree "ImageHTML" when it exists (older
  // trees), else at this level; always written at this level.
  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  void Assign(const TOptionsCible& source) override;

  TRenduImage FRenduImage;
};

class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
 public:
  // "PDFMdP" is written scrambled (the scrambler of the stored passwords,
  // its bytes in upper-case hexadecimal); a value that does not unscramble
  // is taken as the clear password of an older tree.
  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  void Assign(const TOptionsCible& source) override;

  const std::string& PDFMotDePasse() const { return FPDFMdp; }
  void SetPDFMotDePasse(std::string mdp) { FPDFMdp = std::move(mdp); }

  bool FPDFModifiable = false;
  bool FPDFImprimable = true;
  bool FPDFProtegeParMdp = false;
  bool FAutorisePDFImprimable = true;  // not stored
  std::string FPDFMdp;                 // clear in memory
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
 public:
  // A4 in millimetres.
  TOptionsCiblePDF();

  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  void Assign(const TOptionsCible& source) override;

  std::string FRepertoire;              // not stored
  bool FOuvertureDossier = false;
  bool FConfirmationRepertoire = true;  // not stored
};

class TRenduTitre {
 public:
  void Assign(const TRenduTitre& source) { *this = source; }
  bool operator==(const TRenduTitre&) const = default;

  TPoliceImpression FPolice{12, 5};
  uint8_t FStylePolice = fsBold;
  TypeAlignementImp FAlignement = taCenter;
  TMargeVerticale FMargeTitre{0.1L};
  TMargeVerticale FMargeSousTitre{0.1L};
};

// The report's settings.
class TOptionsRapport {
 public:
  virtual ~TOptionsRapport() = default;
  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  virtual void Assign(const TOptionsRapport& source);

  // A header is drawn: date, page or logo, or the base's name with a
  // non-blank name, or the establishment with a non-blank left text.
  bool EnTetePagePresente() const;

  // "Page.Pied" is read as at most kLignesPiedMax lines of at most
  // kLongueurLignePiedMax bytes each (a longer line is cut on a character).
  static constexpr int kLignesPiedMax = 64;
  static constexpr int kLongueurLignePiedMax = 1024;

  bool FDebugTrace = false;
  TypeOrientationImp FOrientation = poLandscape;
  std::string FNomDuJob;
  bool FAvecDate = true;
  bool FAvecPage = true;
  bool FAvecBase = false;
  bool FAvecLogo = false;
  uint32_t FLogoIdent = 0;
  bool FAvecEtablissement = true;
  std::string FEnteteGauche;
  bool FAvecPied = true;
  std::vector<std::string> FPied;
  TMarges FMargesPage{1, 1, 1, 1};
  TMargesHautEtBas FTaillesEnteteEtPied{0.5L, 0.5L};
  TPoliceImpression FPoliceEntete;
  TPoliceImpression FPolicePied;
  TMargeVerticale FMargePiedPage{0.3L};
  std::string FNomBase;
  int32_t FNbRepetitionsPourMassicotage = 1;
  bool FInterdireSortie = false;
  bool FAvecCopyright = true;
  bool FGraphicModeAdvanced = false;
};

// The settings of one printable.
class TOptionsImprimable {
 public:
  virtual ~TOptionsImprimable() = default;
  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  virtual void Assign(const TOptionsImprimable& source);

  bool FRenvoisSontDelegues = false;
  TRenduTitre FRenduTitre;
  std::string FTitre = "Titre non précisé";
  TGouttieres FGouttieresBlocs{1, 1};
  TMarges FMargesTexte{0.04L, 0.05L, 0.04L, 0.05L};
  TPoliceImpression FPolice{8, 3};
  bool FEstRenvoisParBloc = false;
  TypeGestionRenvoisImp FGestionRenvois = impRenvoisAucun;
  TPoliceImpression FPoliceCommentaire{8, 3};
  TMargeVerticale FMargeCommentaire{0.05L};
};

// What ValeurTypeeEnTexte knows of a type (InfoTypeImp.h makes one from an
// enumeration described with Boost.Describe).
struct TInfoTypeImp {
  enum TypeGenre : uint8_t { Enumeration, Ensemble, Autre };
  TypeGenre Genre = Autre;
  // The enumerators by value.
  std::vector<std::pair<int64_t, std::string>> Noms;
};
// An enumeration value as its name; a set (bit i for the member of value i)
// as "[" + its members' names joined by ", " + "]"; any other type "Unknown
// type"; no type: empty text.
std::string ValeurTypeeEnTexte(int64_t valeur, const TInfoTypeImp* info);

// Reads every option class from one tree and from each sub-tree of its root
// (the fuzz targets of the property trees call it). A class that the tree
// refuses (EExceptionPropriete) is skipped; for the others, what they write
// must read back and write again the same, else std::logic_error.
void LireToutesOptionsImpression(const TProprietes& props);

}  // namespace kc
