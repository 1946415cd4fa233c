/*
 * Moves the print settings between their objects and a property tree, and turns their lengths into
 * pixels or millimetres through the current converter. Small typed helpers do the tree access: the
 * reading ones touch a field only when the key is present and its value acceptable, so whatever
 * the field held before serves as the default. Derived target classes call their base's method
 * first, then handle their own keys. The last part reads each option class from a tree, writes it,
 * reads that back and compares the two writings, which ties every LireProps to its EcrireProps.
 */
#include "output/impression/OptionsImpression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <QtGui/QGuiApplication>
#include <QtGui/QPageLayout>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "core/crypto/ChiffrementNorvel.h"
#include "core/text/Hexa.h"
#include "platform/Utf16.h"

namespace kc {

namespace options_impression {

// Longest length read from a tree, whatever its unit.
constexpr long double kLongueurMax = 100000;

// The integer at the key when present and within [min, max] (Integer,
// Cardinal or Int64); false otherwise. Another type raises the tree's type
// mismatch.
bool LireEntier(const TProprietes& p, std::string_view cle, int64_t min, int64_t max, int64_t& resultat) {
  TypeValeurProp v;
  if (!p.ChercherValeur(cle, v)) return false;
  int64_t n = 0;
  switch (v.TypeProp) {
    case tvInteger:
      n = v.VInteger;
      break;
    case tvCardinal:
      n = v.VCardinal;
      break;
    case tvInt64:
      n = v.VInt64;
      break;
    default:
      n = v.EnInteger();  // raises
  }
  // The range is tested on 64 bits, before a caller narrows the number. The result is left alone
  // on refusal, so callers must look at the returned flag.
  if (n < min || n > max) return false;
  resultat = n;
  return true;
}

// The default bounds are those of the field's own type, so the cast cannot truncate: 40000 for an
// int16_t field is refused by LireEntier and the field keeps its value.
template <class T>
void LireNombre(const TProprietes& p, std::string_view cle, T& champ, int64_t min = std::numeric_limits<T>::min(),
                int64_t max = std::numeric_limits<T>::max()) {
  int64_t n = 0;
  if (LireEntier(p, cle, min, max, n)) champ = static_cast<T>(n);
}

// An enumeration's value, within its enumerators 0 to dernier.
template <class E>
void LireEnum(const TProprietes& p, std::string_view cle, E& champ, E dernier) {
  // The test works on the whole span from 0 to dernier, so it holds only for enumerations without
  // gaps that start at 0. With impPersonnalise (3) as the last, 3 is taken and 4 keeps the field.
  int64_t n = 0;
  if (LireEntier(p, cle, 0, static_cast<int64_t>(dernier), n)) champ = static_cast<E>(n);
}

void LireBooleen(const TProprietes& p, std::string_view cle, bool& champ) {
  TypeValeurProp v;
  if (p.ChercherValeur(cle, v)) champ = v.EnBoolean();
}

void LireChaine(const TProprietes& p, std::string_view cle, std::string& champ) {
  TypeValeurProp v;
  if (p.ChercherValeur(cle, v)) champ = v.EnString();
}

// A finite length within [0, kLongueurMax] (Extended, or an integer).
void LireLongueur(const TProprietes& p, std::string_view cle, long double& champ) {
  TypeValeurProp v;
  if (!p.ChercherValeur(cle, v)) return;
  long double x = 0;
  switch (v.TypeProp) {
    case tvInteger:
      x = v.VInteger;
      break;
    case tvCardinal:
      x = v.VCardinal;
      break;
    case tvInt64:
      x = static_cast<long double>(v.VInt64);
      break;
    default:
      x = v.EnExtended();  // raises for another type
  }
  // NaN and the infinities fail the first test, so a margin read from a tree is a finite number
  // that later conversions can work with.
  if (std::isfinite(x) && x >= 0 && x <= kLongueurMax) champ = x;
}

// The sub-tree at the key, null when absent; a value of another type raises.
const TProprietes* SousArbreLu(const TProprietes& p, std::string_view cle) {
  TypeValeurProp v;
  if (!p.ChercherValeur(cle, v)) return nullptr;
  // The caller gets a plain pointer, which it does not own and uses only while the tree it came
  // from is alive.
  return v.EnProprietes();
}

// The sub-tree at the key, created when absent.
TProprietes& SousArbreEcrit(TProprietes& p, std::string_view cle) {
  TypeValeurProp v;
  if (!p.ChercherValeur(cle, v)) {
    // The tree takes ownership of the new node, and v still holds the failed search; the second
    // lookup is what gives access to the node now in the tree.
    p.AjouterSousArbre(cle, std::make_unique<TProprietes>());
    p.ChercherValeur(cle, v);
  }
  // Callers write through this reference, so it has to designate the tree's own node and not a
  // copy.
  return *v.EnProprietes();
}

// Enumerations and 16-bit fields also go through here, widened to int32_t; LireEntier accepts the
// resulting Integer and checks it against the field's range.
void EcrireEntier(TProprietes& p, std::string_view cle, int32_t n) { p.Affecter(cle, TypeValeurProp::DeInteger(n)); }
void EcrireBooleen(TProprietes& p, std::string_view cle, bool b) { p.Affecter(cle, TypeValeurProp::DeBoolean(b)); }
void EcrireChaine(TProprietes& p, std::string_view cle, std::string_view s) {
  p.Affecter(cle, TypeValeurProp::DeString(s));
}
void EcrireLongueur(TProprietes& p, std::string_view cle, long double x) {
  p.Affecter(cle, TypeValeurProp::DeExtended(x));
}

// The lines of a text (CR, LF or CR LF ending a line; no empty line after a
// final break), at most kLignesPiedMax of at most kLongueurLignePiedMax
// bytes, a longer line cut before a UTF-8 character.
std::vector<std::string> LignesPied(std::string_view texte) {
  std::vector<std::string> lignes;
  size_t i = 0;
  // A break is consumed together with the line it ends, so "a\r\n\r\nb" gives "a", "" and "b",
  // while "a\n" gives "a" alone. Lines beyond the maximum count are dropped.
  while (i < texte.size() && static_cast<int>(lignes.size()) < TOptionsRapport::kLignesPiedMax) {
    size_t fin = texte.find_first_of("\r\n", i);
    if (fin == std::string_view::npos) fin = texte.size();
    std::string_view ligne = texte.substr(i, fin - i);
    if (ligne.size() > static_cast<size_t>(TOptionsRapport::kLongueurLignePiedMax)) {
      // ligne[n] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
      // moves back, so that no character is split: with a two-byte character at 1023 and 1024, n
      // goes from 1024 to 1023 and the whole character is left out. The index is valid because the
      // line is longer than the limit.
      size_t n = TOptionsRapport::kLongueurLignePiedMax;
      while (n > 0 && (static_cast<uint8_t>(ligne[n]) & 0xC0) == 0x80) --n;
      ligne = ligne.substr(0, n);
    }
    lignes.emplace_back(ligne);
    // The scan resumes at the break found in the full text, not at the end of the cut line, so the
    // tail of a long line does not become a line of its own.
    i = fin;
    if (i < texte.size() && texte[i] == '\r') {
      ++i;
      // CR LF counts as one break; without this step the LF would add an empty line.
      if (i < texte.size() && texte[i] == '\n') ++i;
    } else if (i < texte.size()) {
      ++i;
    }
  }
  return lignes;
}

// Every line gets its break, the last one included. LignesPied adds nothing after a final break,
// so the list reads back the same, even when its last line is empty.
std::string TexteLignes(const std::vector<std::string>& lignes) {
  std::string texte;
  for (const auto& l : lignes) texte += l + "\r\n";
  return texte;
}

}  // namespace options_impression

using namespace options_impression;

// --- TPoliceImpression

int32_t TPoliceImpression::TailleSouhaiteeEnPixels(TypePica delta) const {
  // The sum is made in long double, so a large delta cannot overflow the 32-bit size.
  return ConvertisseurCourant().PicasEnPixelsY(static_cast<long double>(FTailleSouhaitee) + delta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const { return ConvertisseurCourant().PicasEnPixelsY(FTailleMin); }

// A size of 2000 is above kTailleMax (1638) and leaves the field as it was; the two sizes are
// checked separately, not against each other.
void TPoliceImpression::LireProps(const TProprietes& props) {
  LireNombre(props, "TailleSouhaitee", FTailleSouhaitee, 0, kTailleMax);
  LireNombre(props, "TailleMin", FTailleMin, 0, kTailleMax);
  LireChaine(props, "Nom", FNom);
}

void TPoliceImpression::EcrireProps(TProprietes& props) const {
  EcrireEntier(props, "TailleSouhaitee", FTailleSouhaitee);
  EcrireEntier(props, "TailleMin", FTailleMin);
  EcrireChaine(props, "Nom", FNom);
}

// --- Margins

int32_t TMargesBase::ValeurEnPixels(int position) const {
  const long double v = Valeur(position);
  // Positions 0 and 2 (left, right) use the horizontal resolution, 1 and 3 (top, bottom) the
  // vertical one; the two may differ on a printer.
  const bool horizontal = position % 2 == 0;
  const auto& c = ConvertisseurCourant();
  switch (FUnite) {
    case impCentimetre:
      return horizontal ? c.CentimetresEnPixelsX(v) : c.CentimetresEnPixelsY(v);
    case impInch:
      return horizontal ? c.InchesEnPixelsX(v) : c.InchesEnPixelsY(v);
    case impPixel:
      break;
  }
  // Halves go up, for negative numbers too: 2.5 gives 3 and -2.5 gives -2. NaN has no integer
  // value, hence the 0 before the conversion.
  const long double bas = std::floor(v + 0.5L);
  if (std::isnan(bas)) return 0;
  return TConvertisseurUnitesImp::Arrondir(bas);
}

// The unit belongs to the whole set, so after one call the other three numbers are read as pixels
// as well. A caller switching from centimetres has to set all four.
void TMarges::SetEnPixels(int position, int32_t v) {
  FVals.at(static_cast<size_t>(position)) = v;
  FUnite = impPixel;
}

TypeMillimetres TMarges::EnMillimetres(int position) const {
  const long double v = Valeur(position);
  switch (FUnite) {
    case impCentimetre:
      return v * 10;
    case impInch:
      // The divisor is the number of inches in a centimetre: 1 inch gives 2.54 cm, then 25.4 mm.
      return v / 0.3937007874015748L * 10;
    case impPixel:
      break;
  }
  const auto& c = ConvertisseurCourant();
  // Two steps, device pixels to screen pixels and then to millimetres, so the result depends on
  // both resolutions of the converter in force at the time of the call.
  if (position % 2 == 0) return c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(v));
  return c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(v));
}

// --- TRenduImage

void TRenduImage::SetLargeurDocumentPersonnalise(int32_t largeur) {
  FTailleDocumentPersonnalise.cx = std::min(largeur, FTailleMaxDocPerso);
}

void TRenduImage::SetHauteurDocumentPersonnalise(int32_t hauteur) {
  FTailleDocumentPersonnalise.cy = std::max(hauteur, FTailleMinDocPerso);
}

TTailleImp TRenduImage::TailleFormatMM(TypeFormatDocument format) {
  switch (format) {
    case impA5:
      return {148, 210};
    case impA3:
      return {297, 420};
    case impA4:
    case impPersonnalise:
      break;
  }
  // The custom format ends here as well and gets the A4 size; callers that want the custom
  // dimensions must test for impPersonnalise beforehand, as the two methods below do.
  return {210, 297};
}

TTailleImp TRenduImage::TailleDocumentPixel() const {
  // The custom size is handed back untouched: FUniteDocumentPersonnalise plays no part in this
  // computation.
  if (FFormatDocument == impPersonnalise) return FTailleDocumentPersonnalise;
  // Only the screen's resolution counts here: no printer is asked for.
  const TConvertisseurUnitesImp convertisseur(TConvertisseurUnitesImp::kResolutionImprimanteParDefaut,
                                              TConvertisseurUnitesImp::PixelsPerInchScreenSysteme());
  const TTailleImp mm = TailleFormatMM(FFormatDocument);
  return {convertisseur.MillimetresEnPixelsEcranX(mm.cx), convertisseur.MillimetresEnPixelsEcranY(mm.cy)};
}

TTailleImp TRenduImage::TailleDocumentMM() const {
  if (FFormatDocument != impPersonnalise) {
    const TTailleImp mm = TailleFormatMM(FFormatDocument);
    // From millimetres to tenths: A4 gives 2100 by 2970.
    return {mm.cx * 10, mm.cy * 10};
  }
  const auto& c = ConvertisseurCourant();
  // The product by 10 comes before the rounding so that the tenth survives: at 96 pixels per inch,
  // 1024 pixels make 270.93 mm, hence 2709 and not 2710.
  return {TConvertisseurUnitesImp::Arrondir(c.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.cx) * 10),
          TConvertisseurUnitesImp::Arrondir(c.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.cy) * 10)};
}

// The size limits of this object stay as they are, and the custom size is copied directly, without
// passing through the setters that apply them.
void TRenduImage::Assign(const TRenduImage& source) {
  FFormatDocument = source.FFormatDocument;
  FTailleDocumentPersonnalise = source.FTailleDocumentPersonnalise;
  FUniteDocumentPersonnalise = source.FUniteDocumentPersonnalise;
}

// --- Target options

void TOptionsCible::LireProps(const TProprietes& props) {
  LireBooleen(props, "UnDocumentParRessource", FUnDocumentParRessource);
}

void TOptionsCible::EcrireProps(TProprietes& props) const {
  EcrireBooleen(props, "UnDocumentParRessource", FUnDocumentParRessource);
}

// Overrides call this first, then test the source's type with dynamic_cast. A source of another
// branch, such as a printer's options given to image options, thus hands over just these common
// fields.
void TOptionsCible::Assign(const TOptionsCible& source) {
  FMargesNonImprimable.Assign(source.FMargesNonImprimable);
  FUnDocumentParRessource = source.FUnDocumentParRessource;
  FDeclencherAlerteCible = source.FDeclencherAlerteCible;
  FLimiteAlerteCible = source.FLimiteAlerteCible;
}

bool TOptionsCible::ImprimanteParDefautExiste() {
  // Printer queries need a GUI application. With no application object, or a console one, the cast
  // gives null and the answer is false without asking the system.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  try {
    return !QPrinterInfo::availablePrinters().isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

// Building the object may query the default printer, since no printer is passed here.
TOptionsCibleImprimante::TOptionsCibleImprimante() { CalculerMargesNonImprimable(); }

void TOptionsCibleImprimante::LireProps(const TProprietes& props) {
  TOptionsCible::LireProps(props);
  // The bounds are those of int16_t, the width of the field.
  LireNombre(props, "FormatPapier", FFormatPapier);
  LireBooleen(props, "CopiesTriees", FCopiesTriees);
  LireBooleen(props, "NoirEtBlanc", FNoirEtBlanc);
  LireBooleen(props, "LisibiliteNoirEtBlanc", FLisibiliteNoirEtBlanc);
}

void TOptionsCibleImprimante::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  EcrireEntier(props, "FormatPapier", FFormatPapier);
  EcrireBooleen(props, "CopiesTriees", FCopiesTriees);
  EcrireBooleen(props, "NoirEtBlanc", FNoirEtBlanc);
  EcrireBooleen(props, "LisibiliteNoirEtBlanc", FLisibiliteNoirEtBlanc);
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& source) {
  TOptionsCible::Assign(source);
  if (auto s = dynamic_cast<const TOptionsCibleImprimante*>(&source)) {
    FFormatPapierDisponible.insert(FFormatPapierDisponible.end(), s->FFormatPapierDisponible.begin(),
                                   s->FFormatPapierDisponible.end());
    FNbCopies = s->FNbCopies;
    FFormatPapier = s->FFormatPapier;
    FCopiesTriees = s->FCopiesTriees;
    FQualite = s->FQualite;
    FNoirEtBlanc = s->FNoirEtBlanc;
  }
}

void TOptionsCibleImprimante::CalculerMargesNonImprimable(const QPrinter* imprimante) {
  // The reset comes first, so that without a printer the margins end at zero centimetres instead
  // of keeping those of an earlier printer.
  FMargesNonImprimable = TMarges();
  std::unique_ptr<QPrinter> parDefaut;
  if (!imprimante && ImprimanteParDefautExiste()) {
    // parDefaut owns the printer opened here and is declared outside this block, because
    // imprimante points to it until the end of the method.
    parDefaut = TConvertisseurUnitesImp::GetPrinterHandle();
    imprimante = parDefaut.get();
  }
  if (!imprimante) return;
  // The printer's physical offsets: its minimum margins in device pixels.
  QPageLayout mise = imprimante->pageLayout();
  // The change is made on a local copy of the layout, so the printer's own margins are untouched;
  // marginsPixels then returns the minimum margins.
  mise.setMargins(mise.minimumMargins());
  const QMargins decalage = mise.marginsPixels(imprimante->resolution());
  const TypeResolutionImp r = TConvertisseurUnitesImp::GetResolution(*imprimante);
  // An inch is 254 tenths of a millimetre and a centimetre is 100 of them. An offset of 100 pixels
  // at 600 per inch gives 42.33, rounded up to 43, hence 0.43 cm; rounding up keeps the margin
  // from falling short of the printer's limit.
  const long double gauche = std::ceil(static_cast<long double>(decalage.left()) * 254 / r.X) / 100;
  const long double haut = std::ceil(static_cast<long double>(decalage.top()) * 254 / r.Y) / 100;
  // The two offsets serve twice: right repeats left and bottom repeats top.
  FMargesNonImprimable = TMarges(gauche, haut, gauche, haut);
}

void TOptionsCibleImage::LireProps(const TProprietes& props) {
  TOptionsCible::LireProps(props);
  const TProprietes* ancien = SousArbreLu(props, "ImageHTML");
  // The choice is made once for all the paper keys: when the old sub-tree exists, those at this
  // level are not looked at, even for a key that it lacks.
  const TProprietes& p = ancien ? *ancien : props;
  LireEnum(p, "FormatDocument", FRenduImage.FFormatDocument, impPersonnalise);
  int64_t n = 0;
  // Zero and negative sizes are refused here, and the setter then applies its limit: a stored
  // width of 5000 becomes 3000 with the default maximum.
  if (LireEntier(p, "TailleDocumentPersonnaliseX", 1, std::numeric_limits<int32_t>::max(), n)) {
    FRenduImage.SetLargeurDocumentPersonnalise(static_cast<int32_t>(n));
  }
  // The height goes through its own setter: a stored 100 becomes 300 with the default minimum.
  if (LireEntier(p, "TailleDocumentPersonnaliseY", 1, std::numeric_limits<int32_t>::max(), n)) {
    FRenduImage.SetHauteurDocumentPersonnalise(static_cast<int32_t>(n));
  }
  LireEnum(p, "UniteDocumentPersonnalise", FRenduImage.FUniteDocumentPersonnalise, imgPixel);
}

void TOptionsCibleImage::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  EcrireEntier(props, "FormatDocument", FRenduImage.FFormatDocument);
  EcrireEntier(props, "TailleDocumentPersonnaliseX", FRenduImage.FTailleDocumentPersonnalise.cx);
  EcrireEntier(props, "TailleDocumentPersonnaliseY", FRenduImage.FTailleDocumentPersonnalise.cy);
  EcrireEntier(props, "UniteDocumentPersonnalise", FRenduImage.FUniteDocumentPersonnalise);
}

void TOptionsCibleImage::Assign(const TOptionsCible& source) {
  TOptionsCible::Assign(source);
  if (auto s = dynamic_cast<const TOptionsCibleImage*>(&source)) FRenduImage.Assign(s->FRenduImage);
}

void TOptionsCibleAvecProtectionPDF::LireProps(const TProprietes& props) {
  TOptionsCibleImage::LireProps(props);
  LireBooleen(props, "PDFModifiable", FPDFModifiable);
  LireBooleen(props, "PDFImprimable", FPDFImprimable);
  LireBooleen(props, "PDFProtegeParMdp", FPDFProtegeParMdp);
  std::string texte;
  TypeValeurProp v;
  // Without the key the current password stays, whereas the settings above have already been read.
  if (!props.ChercherValeur("PDFMdP", v)) return;
  texte = v.EnString();
  // The scrambled bytes in hexadecimal; anything else is the clear password
  // that older trees hold.
  std::vector<uint8_t> octets(texte.size() / 2);
  std::string clair;
  // The order of the tests matters: an even length makes the buffer exactly half the text, then
  // the digits are decoded into it, then the bytes must unscramble. A clear password made only of
  // hexadecimal digits passes the first two and is told apart by the third.
  if (texte.size() % 2 == 0 && HexaEnOctets(texte, octets.data(), octets.size()) &&
      DechiffrerTexte(octets, clair)) {
    FPDFMdp = std::move(clair);
  } else {
    // Bytes that are not UTF-8 become replacement characters, as they do
    // when unscrambled: the password then reads back as it was written.
    FPDFMdp = platform::EstUtf8Valide(texte) ? std::move(texte) : platform::Utf8Valide(texte);
  }
}

void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& props) const {
  TOptionsCibleImage::EcrireProps(props);
  EcrireBooleen(props, "PDFModifiable", FPDFModifiable);
  EcrireBooleen(props, "PDFImprimable", FPDFImprimable);
  EcrireBooleen(props, "PDFProtegeParMdp", FPDFProtegeParMdp);
  // The password is written whether or not FPDFProtegeParMdp is set. The same password gives
  // different text at each write, so two written trees cannot be compared on this key.
  const std::vector<uint8_t> brouille = ChiffrerTexte(FPDFMdp);
  EcrireChaine(props, "PDFMdP", OctetsEnHexa(brouille.data(), brouille.size()));
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& source) {
  TOptionsCibleImage::Assign(source);
  if (auto s = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&source)) {
    FPDFModifiable = s->FPDFModifiable;
    FPDFImprimable = s->FPDFImprimable;
    FPDFProtegeParMdp = s->FPDFProtegeParMdp;
    FAutorisePDFImprimable = s->FAutorisePDFImprimable;
    FPDFMdp = s->FPDFMdp;
  }
}

// The image base class has already chosen the custom format in its constructor; this body runs
// after it and replaces that choice.
TOptionsCiblePDF::TOptionsCiblePDF() {
  FRenduImage.FFormatDocument = impA4;
  FRenduImage.FUniteDocumentPersonnalise = imgMillimetre;
}

void TOptionsCiblePDF::LireProps(const TProprietes& props) {
  TOptionsCibleAvecProtectionPDF::LireProps(props);
  LireBooleen(props, "OuvertureDossier", FOuvertureDossier);
}

void TOptionsCiblePDF::EcrireProps(TProprietes& props) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(props);
  EcrireBooleen(props, "OuvertureDossier", FOuvertureDossier);
}

// The folder and its confirmation flag pass from object to object here, although the tree does not
// carry them.
void TOptionsCiblePDF::Assign(const TOptionsCible& source) {
  TOptionsCibleAvecProtectionPDF::Assign(source);
  if (auto s = dynamic_cast<const TOptionsCiblePDF*>(&source)) {
    FRepertoire = s->FRepertoire;
    FOuvertureDossier = s->FOuvertureDossier;
    FConfirmationRepertoire = s->FConfirmationRepertoire;
  }
}

// --- TOptionsRapport

void TOptionsRapport::LireProps(const TProprietes& props) {
  LireEnum(props, "Orientation", FOrientation, poLandscape);
  LireBooleen(props, "Page.AvecPied", FAvecPied);
  TypeValeurProp v;
  // A missing key keeps the current footer lines, while a present but empty text clears them.
  if (props.ChercherValeur("Page.Pied", v)) FPied = LignesPied(v.EnString());
  LireBooleen(props, "Page.Entete.NomBase", FAvecBase);
  LireBooleen(props, "Page.Entete.Logo", FAvecLogo);
  LireNombre(props, "Page.Entete.LogoIdent", FLogoIdent);
  LireBooleen(props, "Page.Entete.NomEtablissement", FAvecEtablissement);
  LireBooleen(props, "Page.Entete.NumPage", FAvecPage);
  LireBooleen(props, "Page.Entete.Date", FAvecDate);
  // The locals start from the current margins, so a length that is absent or refused is put back
  // unchanged by the setters below.
  long double haut = FMargesPage.Haut(), bas = FMargesPage.Bas();
  long double gauche = FMargesPage.Gauche(), droite = FMargesPage.Droite();
  LireLongueur(props, "Page.Marges.Haut", haut);
  LireLongueur(props, "Page.Marges.Bas", bas);
  LireLongueur(props, "Page.Marges.Gauche", gauche);
  LireLongueur(props, "Page.Marges.Droite", droite);
  FMargesPage.SetHaut(haut);
  FMargesPage.SetBas(bas);
  FMargesPage.SetGauche(gauche);
  FMargesPage.SetDroite(droite);
  if (const TProprietes* pied = SousArbreLu(props, "PolicePied")) FPolicePied.LireProps(*pied);
}

void TOptionsRapport::EcrireProps(TProprietes& props) const {
  EcrireEntier(props, "Orientation", FOrientation);
  // Parents are created before the dotted keys beneath them are written: "Page" first, then
  // "Page.Entete" and "Page.Marges".
  SousArbreEcrit(props, "Page");
  EcrireBooleen(props, "Page.AvecPied", FAvecPied);
  EcrireChaine(props, "Page.Pied", TexteLignes(FPied));
  SousArbreEcrit(props, "Page.Entete");
  EcrireBooleen(props, "Page.Entete.NomBase", FAvecBase);
  EcrireBooleen(props, "Page.Entete.Logo", FAvecLogo);
  // Written as a Cardinal because the identifier is unsigned: a value above 2147483647 would not
  // fit the int32_t of EcrireEntier. LireEntier accepts both types.
  props.Affecter("Page.Entete.LogoIdent", TypeValeurProp::DeCardinal(FLogoIdent));
  EcrireBooleen(props, "Page.Entete.NomEtablissement", FAvecEtablissement);
  EcrireBooleen(props, "Page.Entete.NumPage", FAvecPage);
  EcrireBooleen(props, "Page.Entete.Date", FAvecDate);
  SousArbreEcrit(props, "Page.Marges");
  EcrireLongueur(props, "Page.Marges.Haut", FMargesPage.Haut());
  EcrireLongueur(props, "Page.Marges.Bas", FMargesPage.Bas());
  EcrireLongueur(props, "Page.Marges.Gauche", FMargesPage.Gauche());
  EcrireLongueur(props, "Page.Marges.Droite", FMargesPage.Droite());
  FPolicePied.EcrireProps(SousArbreEcrit(props, "PolicePied"));
}

// Copies the whole object, including what the tree does not hold, such as the job name and the
// base's name.
void TOptionsRapport::Assign(const TOptionsRapport& source) { *this = source; }

bool TOptionsRapport::EnTetePagePresente() const {
  // A text of spaces, tabs or line breaks counts as blank, so a name that would print nothing does
  // not by itself call for a header. Date, page and logo count by their flag alone.
  const auto nonBlanc = [](const std::string& s) { return s.find_first_not_of(" \t\r\n") != std::string::npos; };
  return FAvecDate || FAvecPage || FAvecLogo || (FAvecBase && nonBlanc(FNomBase)) ||
         (FAvecEtablissement && nonBlanc(FEnteteGauche));
}

// --- TOptionsImprimable

void TOptionsImprimable::LireProps(const TProprietes& props) {
  LireEnum(props, "GestionRenvois", FGestionRenvois, impRenvoisCumulesALaFin);
  if (const TProprietes* police = SousArbreLu(props, "Police")) FPolice.LireProps(*police);
  LireBooleen(props, "EstRenvoisParBloc", FEstRenvoisParBloc);
  // The parent is looked up before the dotted key: absent, the title font keeps its values; of
  // another type, it raises.
  if (SousArbreLu(props, "RenduTitre")) {
    if (const TProprietes* police = SousArbreLu(props, "RenduTitre.Police")) FRenduTitre.FPolice.LireProps(*police);
  }
  if (const TProprietes* police = SousArbreLu(props, "PoliceCommentaire")) FPoliceCommentaire.LireProps(*police);
}

void TOptionsImprimable::EcrireProps(TProprietes& props) const {
  EcrireEntier(props, "GestionRenvois", FGestionRenvois);
  FPolice.EcrireProps(SousArbreEcrit(props, "Police"));
  EcrireBooleen(props, "EstRenvoisParBloc", FEstRenvoisParBloc);
  SousArbreEcrit(props, "RenduTitre");
  // Only the font of the title is stored; its style, alignment and margins stay out of the tree.
  FRenduTitre.FPolice.EcrireProps(SousArbreEcrit(props, "RenduTitre.Police"));
  FPoliceCommentaire.EcrireProps(SousArbreEcrit(props, "PoliceCommentaire"));
}

void TOptionsImprimable::Assign(const TOptionsImprimable& source) { *this = source; }

// --- Type names

std::string ValeurTypeeEnTexte(int64_t valeur, const TInfoTypeImp* info) {
  if (!info) return {};
  // The first entry with the value wins when two enumerators share it; a value without a name
  // comes out as its decimal number.
  const auto nom = [&](int64_t v) -> std::string {
    for (const auto& [n, s] : info->Noms) {
      if (n == v) return s;
    }
    return std::to_string(v);
  };
  switch (info->Genre) {
    case TInfoTypeImp::Enumeration:
      return nom(valeur);
    case TInfoTypeImp::Ensemble: {
      std::string texte = "[";
      bool premier = true;
      for (int i = 0; i < 64; ++i) {
        // The shift is made on the unsigned form, so a negative value shows its bits as they are,
        // bit 63 included. With names for 0 and 2, the value 5 gives those two names joined by a
        // comma, and 0 gives "[]".
        if (!((static_cast<uint64_t>(valeur) >> i) & 1)) continue;
        if (!premier) texte += ", ";
        texte += nom(i);
        premier = false;
      }
      return texte + "]";
    }
    case TInfoTypeImp::Autre:
      break;
  }
  return "Unknown type";
}

// --- The reader of the fuzz targets

namespace options_impression {

// The leaves of the tree but the scrambled password (its seed changes at
// every write).
std::vector<TProprietes::TypeCoupleEnumere> FeuillesComparables(const TProprietes& p) {
  std::vector<TProprietes::TypeCoupleEnumere> f = p.Feuilles();
  std::erase_if(f, [](const auto& c) { return c.PathProp == "PDFMdP"; });
  return f;
}

// Reads the options from the tree, then checks that what they write reads
// back to the same writing.
template <class T>
void LireEtRelire(const TProprietes& props) {
  T lu;
  try {
    // Only this first read may be refused, since the tree comes from outside. A type mismatch
    // while rereading the class's own writing is not caught and reaches the caller.
    lu.LireProps(props);
  } catch (const EExceptionPropriete&) {
    return;  // a value of another type: the tree's own refusal
  }
  // The comparison is between two writings, never with the input: the input may lack keys, hold
  // numbers that were refused or use the older layout, all of which the first writing has already
  // settled.
  TProprietes premier;
  lu.EcrireProps(premier);
  T relu;
  relu.LireProps(premier);
  TProprietes second;
  relu.EcrireProps(second);
  const auto a = FeuillesComparables(premier);
  const auto b = FeuillesComparables(second);
  // The sizes are compared first so that the index is valid in both lists. Leaves are matched by
  // position, so the order of writing counts too.
  bool egales = a.size() == b.size();
  for (size_t i = 0; egales && i < a.size(); ++i) {
    egales = a[i].PathProp == b[i].PathProp && a[i].ValeurProp == b[i].ValeurProp;
  }
  // Makes up for the password leaf removed from both lists by comparing the clear text. The test
  // is made at compile time because the other classes have no PDFMotDePasse.
  if constexpr (std::is_base_of_v<TOptionsCibleAvecProtectionPDF, T>) {
    egales = egales && lu.PDFMotDePasse() == relu.PDFMotDePasse();
  }
  if (!egales) throw std::logic_error("options d'impression relues différentes de celles écrites");
}

// Every class reads the same tree whatever it was written for; keys of other classes are ignored
// and missing ones leave the defaults.
void LireToutesLesClasses(const TProprietes& props) {
  LireEtRelire<TOptionsRapport>(props);
  LireEtRelire<TOptionsImprimable>(props);
  LireEtRelire<TOptionsCible>(props);
  LireEtRelire<TOptionsCibleImprimante>(props);
  LireEtRelire<TOptionsCibleImage>(props);
  LireEtRelire<TOptionsCibleAvecProtectionPDF>(props);
  LireEtRelire<TOptionsCiblePDF>(props);
  LireEtRelire<TPoliceImpression>(props);
}

}  // namespace options_impression

void LireToutesOptionsImpression(const TProprietes& props) {
  LireToutesLesClasses(props);
  // The sub-trees of the root: "OptionsRapport", "Imprimable1"...
  for (int i = 0; i < props.NbProprietes(); ++i) {
    std::string nom;
    TypeValeurProp v;
    props.GetPropNumero(i, nom, v);
    // Goes one level down only, and skips plain values and null sub-trees. An exception raised for
    // one sub-tree ends the loop.
    if (v.TypeProp == tvProprietes && v.VProprietes) LireToutesLesClasses(*v.VProprietes);
  }
}

}  // namespace kc
