// The options of reports, printables and targets: their defaults, their tree
// keys, a round trip through the TLV and XML savers, the custom paper limits,
// the margins switched to pixels, the older "ImageHTML" keys, the PDF
// password kept scrambled, and the values of outside trees held to their
// ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/crypto/ChiffrementNorvel.h"
#include "core/settings/SauvegardeurTLV.h"
#include "core/settings/SauvegardeurXml.h"
#include "core/text/Hexa.h"
#include "output/impression/InfoTypeImp.h"
#include "output/impression/OptionsImpression.h"
#include "platform/Utf16.h"

namespace essai_output_impression_options_impression {

using namespace kc;
using V = TypeValeurProp;

// --- Every field of a class as text, to compare whole objects.

std::string Nombre(long double x) {
  std::ostringstream s;
  // 17 significant digits are enough to tell any two doubles apart, which is why 0.3 appears as
  // 0.29999999999999999 in the expected texts.
  s.precision(17);
  s << static_cast<double>(x);
  return s.str();
}

// Name, then wanted size and smallest size: "Arial 8/5".
std::string Police(const TPoliceImpression& p) {
  return p.FNom + " " + std::to_string(p.FTailleSouhaitee) + "/" + std::to_string(p.FTailleMin);
}

// The number of the unit, then the four values in the order left, top, right, bottom.
std::string Marges(const TMargesBase& m) {
  std::string t = "u" + std::to_string(m.FUnite);
  for (long double v : m.FVals) t += " " + Nombre(v);
  return t;
}

// The tests compare these texts and not the objects, so a new field has to be added here or its
// changes go unseen.
std::string Etat(const TOptionsRapport& o) {
  std::ostringstream s;
  s << "debug=" << o.FDebugTrace << " orientation=" << int(o.FOrientation) << " job=" << o.FNomDuJob
    << " date=" << o.FAvecDate << " page=" << o.FAvecPage << " base=" << o.FAvecBase << " logo=" << o.FAvecLogo
    << " logoIdent=" << o.FLogoIdent << " etab=" << o.FAvecEtablissement << " gauche=" << o.FEnteteGauche
    << " avecPied=" << o.FAvecPied << " pied=[";
  // Each line is closed by a bar, so that empty lines show too: "a" followed by an empty line
  // gives "a||".
  for (const auto& l : o.FPied) s << l << "|";
  s << "] marges=" << Marges(o.FMargesPage) << " entetePied=" << Marges(o.FTaillesEnteteEtPied)
    << " policeEntete=" << Police(o.FPoliceEntete) << " policePied=" << Police(o.FPolicePied)
    << " margePied=" << Marges(o.FMargePiedPage) << " nomBase=" << o.FNomBase
    << " massicot=" << o.FNbRepetitionsPourMassicotage << " interdire=" << o.FInterdireSortie
    << " copyright=" << o.FAvecCopyright << " avance=" << o.FGraphicModeAdvanced;
  return s.str();
}

std::string Etat(const TOptionsImprimable& o) {
  std::ostringstream s;
  s << "delegues=" << o.FRenvoisSontDelegues << " titre=" << Police(o.FRenduTitre.FPolice) << " style="
    << int(o.FRenduTitre.FStylePolice) << " align=" << int(o.FRenduTitre.FAlignement)
    << " margeTitre=" << Marges(o.FRenduTitre.FMargeTitre) << " margeSousTitre=" << Marges(o.FRenduTitre.FMargeSousTitre)
    << " libelle=" << o.FTitre << " gouttieres=" << Marges(o.FGouttieresBlocs) << " texte=" << Marges(o.FMargesTexte)
    << " police=" << Police(o.FPolice) << " parBloc=" << o.FEstRenvoisParBloc << " renvois=" << int(o.FGestionRenvois)
    << " commentaire=" << Police(o.FPoliceCommentaire) << " margeCommentaire=" << Marges(o.FMargeCommentaire);
  return s.str();
}

// Takes the base class and adds a part for each derived class found at run time. The tests are not
// exclusive: a PDF target passes through the image, protection and PDF parts in turn.
std::string Etat(const TOptionsCible& o) {
  std::ostringstream s;
  s << "nonImprimable=" << Marges(o.FMargesNonImprimable) << " unParRessource=" << o.FUnDocumentParRessource
    << " alerte=" << o.FDeclencherAlerteCible << "/" << o.FLimiteAlerteCible;
  if (auto i = dynamic_cast<const TOptionsCibleImprimante*>(&o)) {
    // Only the number of available paper formats is shown, so two lists of the same length look
    // alike here.
    s << " copies=" << i->FNbCopies << " papier=" << i->FFormatPapier << " triees=" << i->FCopiesTriees
      << " qualite=" << i->FQualite << " papiers=" << i->FFormatPapierDisponible.size() << " nb=" << i->FNoirEtBlanc
      << " lisible=" << i->FLisibiliteNoirEtBlanc;
  }
  if (auto i = dynamic_cast<const TOptionsCibleImage*>(&o)) {
    const TRenduImage& r = i->FRenduImage;
    s << " format=" << int(r.FFormatDocument) << " perso=" << r.FTailleDocumentPersonnalise.cx << "x"
      << r.FTailleDocumentPersonnalise.cy << " unite=" << int(r.FUniteDocumentPersonnalise) << " bornes="
      << r.FTailleMinDocPerso << "-" << r.FTailleMaxDocPerso;
  }
  if (auto p = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&o)) {
    s << " modifiable=" << p->FPDFModifiable << " imprimable=" << p->FPDFImprimable
      << " protege=" << p->FPDFProtegeParMdp << " autorise=" << p->FAutorisePDFImprimable << " mdp=" << p->FPDFMdp;
  }
  if (auto p = dynamic_cast<const TOptionsCiblePDF*>(&o)) {
    s << " repertoire=" << p->FRepertoire << " ouverture=" << p->FOuvertureDossier
      << " confirmation=" << p->FConfirmationRepertoire;
  }
  return s.str();
}

// The leaves of a tree: path and type, sorted by path.
std::vector<std::pair<std::string, int>> Cles(const TProprietes& p) {
  std::vector<std::pair<std::string, int>> r;
  // Values are left out: the lists of keys check which paths are written and with what type,
  // nothing more.
  for (const auto& f : p.Feuilles()) r.emplace_back(f.PathProp, f.ValeurProp.TypeProp);
  std::sort(r.begin(), r.end());
  return r;
}

// The tree through the TLV saver and back.
std::unique_ptr<TProprietes> ParTLV(const TProprietes& p) {
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&p, flux);
  // The same stream is written and then read, so the position has to return to the start in
  // between.
  flux.SetPosition(0);
  auto relu = std::make_unique<TProprietes>();
  TSauvegardeurTLV::LireTLV(*relu, flux);
  return relu;
}

// The tree through the XML saver, as text, and back.
std::unique_ptr<TProprietes> ParXML(const TProprietes& p) {
  platform::TDocumentXml doc;
  // EcrireXML fills an existing element, so the document needs its root first.
  doc.SetElementDocument(doc.CreerElement("Options"));
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  // Saving and loading again makes the reader work on a newly parsed document, so accents and line
  // breaks have to survive the text form.
  const auto relu = platform::TDocumentXml::Charger(doc.Enregistrer());
  auto arbre = std::make_unique<TProprietes>();
  TSauvegardeurXML::LireXML(*arbre, relu.ElementDocument());
  return arbre;
}

using TAllerRetour = std::unique_ptr<TProprietes> (*)(const TProprietes&);
// The round-trip test runs over this table; the name tells in a failure which saver was at work.
const std::pair<const char*, TAllerRetour> kSauvegardeurs[] = {{"TLV", ParTLV}, {"XML", ParXML}};

// The defaults are spelled out here as literal text. Other tests compare with a freshly built
// object and would follow a changed default without noticing, so this is the place where such a
// change shows.
TEST(OptionsImpression, ValeursParDefaut) {
  const std::pair<std::string, std::string> cas[] = {
      {Etat(TOptionsRapport()),
       "debug=0 orientation=1 job= date=1 page=1 base=0 logo=0 logoIdent=0 etab=1 gauche= avecPied=1 pied=[] "
       "marges=u0 1 1 1 1 entetePied=u0 0 0.5 0 0.5 policeEntete=Arial 8/5 policePied=Arial 8/5 "
       "margePied=u0 0 0.29999999999999999 0 0 nomBase= massicot=1 interdire=0 copyright=1 avance=0"},
      {Etat(TOptionsImprimable()),
       "delegues=0 titre=Arial 12/5 style=1 align=2 margeTitre=u0 0 0.10000000000000001 0 0 "
       "margeSousTitre=u0 0 0.10000000000000001 0 0 libelle=Titre non précisé gouttieres=u0 1 1 0 0 "
       "texte=u0 0.040000000000000001 0.050000000000000003 0.040000000000000001 0.050000000000000003 "
       "police=Arial 8/3 parBloc=0 renvois=0 commentaire=Arial 8/3 margeCommentaire=u0 0 0.050000000000000003 0 0"},
      {Etat(TOptionsCibleImprimante()),
       "nonImprimable=u0 0 0 0 0 unParRessource=0 alerte=0/0 copies=1 papier=0 triees=0 qualite=0 papiers=0 nb=0 "
       "lisible=0"},
      {Etat(TOptionsCibleImage()),
       "nonImprimable=u0 0 0 0 0 unParRessource=0 alerte=0/0 format=3 perso=1024x768 unite=1 bornes=300-3000"},
      {Etat(TOptionsCibleAvecProtectionPDF()),
       "nonImprimable=u0 0 0 0 0 unParRessource=0 alerte=0/0 format=3 perso=1024x768 unite=1 bornes=300-3000 "
       "modifiable=0 imprimable=1 protege=0 autorise=1 mdp="},
      {Etat(TOptionsCiblePDF()),
       "nonImprimable=u0 0 0 0 0 unParRessource=0 alerte=0/0 format=1 perso=1024x768 unite=0 bornes=300-3000 "
       "modifiable=0 imprimable=1 protege=0 autorise=1 mdp= repertoire= ouverture=0 confirmation=1"},
  };
  for (const auto& [obtenu, attendu] : cas) EXPECT_EQ(obtenu, attendu);
}

// Reading a tree without any of the keys keeps every field as it was; so
// does a tree whose keys are all elsewhere.
TEST(OptionsImpression, ArbreSansCleGardeLesDefauts) {
  TProprietes vide;
  TProprietes autres;
  // Near misses on purpose: "Orientation" under a foreign branch, then a name that merely begins
  // with "PDFMdP". A key counts only by its full path.
  autres.Ajouter("Autre.Orientation", V::DeInteger(0));
  autres.Ajouter("PDFMdPx", V::DeString("x"));
  for (const TProprietes* arbre : {&vide, &autres}) {
    TOptionsRapport rapport;
    rapport.LireProps(*arbre);
    EXPECT_EQ(Etat(rapport), Etat(TOptionsRapport()));
    TOptionsImprimable imprimable;
    imprimable.LireProps(*arbre);
    EXPECT_EQ(Etat(imprimable), Etat(TOptionsImprimable()));
    TOptionsCibleImprimante imprimante;
    imprimante.LireProps(*arbre);
    EXPECT_EQ(Etat(imprimante), Etat(TOptionsCibleImprimante()));
    TOptionsCiblePDF pdf;
    pdf.LireProps(*arbre);
    EXPECT_EQ(Etat(pdf), Etat(TOptionsCiblePDF()));
    TOptionsCibleImage image;
    image.LireProps(*arbre);
    EXPECT_EQ(Etat(image), Etat(TOptionsCibleImage()));
  }
}

TEST(OptionsImpression, ClesEcrites) {
  using C = std::vector<std::pair<std::string, int>>;
  TProprietes rapport;
  TOptionsRapport().EcrireProps(rapport);
  EXPECT_EQ(Cles(rapport), (C{{"Orientation", tvInteger},
                              {"Page.AvecPied", tvBoolean},
                              {"Page.Entete.Date", tvBoolean},
                              {"Page.Entete.Logo", tvBoolean},
                              {"Page.Entete.LogoIdent", tvCardinal},
                              {"Page.Entete.NomBase", tvBoolean},
                              {"Page.Entete.NomEtablissement", tvBoolean},
                              {"Page.Entete.NumPage", tvBoolean},
                              {"Page.Marges.Bas", tvExtended},
                              {"Page.Marges.Droite", tvExtended},
                              {"Page.Marges.Gauche", tvExtended},
                              {"Page.Marges.Haut", tvExtended},
                              {"Page.Pied", tvString},
                              {"PolicePied.Nom", tvString},
                              {"PolicePied.TailleMin", tvInteger},
                              {"PolicePied.TailleSouhaitee", tvInteger}}));
  TProprietes imprimable;
  // Of the title only the font is saved; its style, alignment, margins and text have no key, nor
  // have the gutters.
  TOptionsImprimable().EcrireProps(imprimable);
  EXPECT_EQ(Cles(imprimable), (C{{"EstRenvoisParBloc", tvBoolean},
                                 {"GestionRenvois", tvInteger},
                                 {"Police.Nom", tvString},
                                 {"Police.TailleMin", tvInteger},
                                 {"Police.TailleSouhaitee", tvInteger},
                                 {"PoliceCommentaire.Nom", tvString},
                                 {"PoliceCommentaire.TailleMin", tvInteger},
                                 {"PoliceCommentaire.TailleSouhaitee", tvInteger},
                                 {"RenduTitre.Police.Nom", tvString},
                                 {"RenduTitre.Police.TailleMin", tvInteger},
                                 {"RenduTitre.Police.TailleSouhaitee", tvInteger}}));
  TProprietes imprimante;
  // The number of copies and the quality have no key, so a printer target read from a tree keeps
  // its own values for them.
  TOptionsCibleImprimante().EcrireProps(imprimante);
  EXPECT_EQ(Cles(imprimante), (C{{"CopiesTriees", tvBoolean},
                                 {"FormatPapier", tvInteger},
                                 {"LisibiliteNoirEtBlanc", tvBoolean},
                                 {"NoirEtBlanc", tvBoolean},
                                 {"UnDocumentParRessource", tvBoolean}}));
  TProprietes pdf;
  // The image keys stand at the top level beside the PDF ones. The directory and its confirmation
  // flag are not written, while the password key is there even for an empty password.
  TOptionsCiblePDF().EcrireProps(pdf);
  EXPECT_EQ(Cles(pdf), (C{{"FormatDocument", tvInteger},
                          {"OuvertureDossier", tvBoolean},
                          {"PDFImprimable", tvBoolean},
                          {"PDFMdP", tvString},
                          {"PDFModifiable", tvBoolean},
                          {"PDFProtegeParMdp", tvBoolean},
                          {"TailleDocumentPersonnaliseX", tvInteger},
                          {"TailleDocumentPersonnaliseY", tvInteger},
                          {"UnDocumentParRessource", tvBoolean},
                          {"UniteDocumentPersonnalise", tvInteger}}));
  // Writing again over the same tree replaces the values.
  TOptionsRapport portrait;
  portrait.FOrientation = poPortrait;
  portrait.EcrireProps(rapport);
  EXPECT_EQ(rapport.GetAvecException("Orientation"), V::DeInteger(poPortrait));
  // Still the 16 keys of the first write: no value was added beside an old one.
  EXPECT_EQ(Cles(rapport).size(), 16u);
}

// Nearly all the fields that have a key are moved off their defaults, so that a key lost on the
// way shows. Fields without a key, such as FNbCopies, must stay at their defaults here, since they
// would not come back and the texts would differ.
TEST(OptionsImpression, AllerRetourParLesSauvegardeurs) {
  TOptionsRapport rapport;
  rapport.FOrientation = poPortrait;
  rapport.FAvecDate = false;
  rapport.FAvecPage = false;
  rapport.FAvecBase = true;
  rapport.FAvecLogo = true;
  // Above 2147483647, the largest signed 32-bit number, so the value has to travel as unsigned.
  rapport.FLogoIdent = 4000000000u;
  rapport.FAvecEtablissement = false;
  rapport.FAvecPied = false;
  // The foot is saved as one text, so the empty line in the middle checks that joining and
  // splitting agree.
  rapport.FPied = {"Première ligne", "", "Troisième"};
  // These four values are exact in binary, so rounding in a saver's number format cannot disturb
  // the comparison.
  rapport.FMargesPage = TMarges(1.25L, 2.5L, 0.75L, 3);
  rapport.FPolicePied = TPoliceImpression(11, 4, "DejaVu Sans");
  TOptionsImprimable imprimable;
  imprimable.FGestionRenvois = impRenvoisApresPage;
  imprimable.FEstRenvoisParBloc = true;
  imprimable.FPolice = TPoliceImpression(10, 6, "Courier New");
  imprimable.FRenduTitre.FPolice = TPoliceImpression(14, 7, "Times New Roman");
  imprimable.FPoliceCommentaire = TPoliceImpression(7, 2, "Arial");
  TOptionsCibleImprimante imprimante;
  imprimante.FUnDocumentParRessource = true;
  imprimante.FFormatPapier = 9;
  imprimante.FCopiesTriees = true;
  imprimante.FNoirEtBlanc = true;
  imprimante.FLisibiliteNoirEtBlanc = true;
  TOptionsCiblePDF pdf;
  pdf.FRenduImage.FFormatDocument = impA3;
  // Both sizes have to lie within the limits of the setters, at most 3000 for the width and at
  // least 300 for the height.
  pdf.FRenduImage.SetLargeurDocumentPersonnalise(2000);
  pdf.FRenduImage.SetHauteurDocumentPersonnalise(1500);
  pdf.FRenduImage.FUniteDocumentPersonnalise = imgPixel;
  pdf.FPDFModifiable = true;
  pdf.FPDFImprimable = false;
  pdf.FPDFProtegeParMdp = true;
  // The accent and the blanks check that the text comes back byte for byte. Two writes of one
  // password differ, so the test compares the objects read and not the trees.
  pdf.SetPDFMotDePasse("mot de passe é");
  pdf.FOuvertureDossier = true;

  for (const auto& [nom, allerRetour] : kSauvegardeurs) {
    SCOPED_TRACE(nom);
    TProprietes arbre;
    rapport.EcrireProps(arbre);
    TOptionsRapport rapportRelu;
    // The tree returned is a temporary that lives to the end of this statement, long enough for
    // LireProps to finish with it.
    rapportRelu.LireProps(*allerRetour(arbre));
    EXPECT_EQ(Etat(rapportRelu), Etat(rapport));

    TProprietes arbreImprimable;
    imprimable.EcrireProps(arbreImprimable);
    TOptionsImprimable imprimableRelu;
    imprimableRelu.LireProps(*allerRetour(arbreImprimable));
    EXPECT_EQ(Etat(imprimableRelu), Etat(imprimable));

    TProprietes arbreImprimante;
    imprimante.EcrireProps(arbreImprimante);
    TOptionsCibleImprimante imprimanteRelue;
    imprimanteRelue.LireProps(*allerRetour(arbreImprimante));
    EXPECT_EQ(Etat(imprimanteRelue), Etat(imprimante));

    TProprietes arbrePdf;
    pdf.EcrireProps(arbrePdf);
    TOptionsCiblePDF pdfRelu;
    pdfRelu.LireProps(*allerRetour(arbrePdf));
    EXPECT_EQ(Etat(pdfRelu), Etat(pdf));
  }
}

// The width is limited from above and the height from below: a width of 5000 becomes 3000 while
// 100 stays, and a height of 100 becomes 300 while 5000 stays.
TEST(OptionsImpression, BornesDuDocumentPersonnalise) {
  struct Cas {
    bool largeur;
    int32_t valeur;
    int32_t garde;
  };
  const Cas cas[] = {
      {true, 5000, 3000}, {true, 3000, 3000}, {true, 100, 100},
      {false, 100, 300},  {false, 300, 300},  {false, 5000, 5000},
  };
  for (const auto& k : cas) {
    TRenduImage r;
    if (k.largeur) {
      r.SetLargeurDocumentPersonnalise(k.valeur);
      EXPECT_EQ(r.TailleDocumentPersonnalise().cx, k.garde) << k.valeur;
    } else {
      r.SetHauteurDocumentPersonnalise(k.valeur);
      EXPECT_EQ(r.TailleDocumentPersonnalise().cy, k.garde) << k.valeur;
    }
    // The same through a tree.
    TProprietes arbre;
    // The tree holds one dimension only; the other keeps its default, so just the one under test
    // is compared afterwards.
    arbre.Ajouter(k.largeur ? "TailleDocumentPersonnaliseX" : "TailleDocumentPersonnaliseY", V::DeInteger(k.valeur));
    TOptionsCibleImage image;
    image.LireProps(arbre);
    const TTailleImp t = image.FRenduImage.TailleDocumentPersonnalise();
    EXPECT_EQ(k.largeur ? t.cx : t.cy, k.garde) << k.valeur;
  }
}

TEST(OptionsImpression, TaillesDuDocument) {
  // The screen of the tests: 96 dots per inch.
  TConvertisseurCourantTemporaire courant(
      std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{600, 600}, TypeResolutionImp{96, 96}));
  // Paper sizes start from millimetres and the custom size from pixels, both converted at the 96
  // dpi of the screen and not the 600 of the printer. A4 is 210 mm wide: 210 / 25.4 x 96 = 793.7,
  // so 794 pixels. The custom 1024 pixels give 1024 / 96 x 254 = 2709 tenths of a millimetre.
  struct Cas {
    TypeFormatDocument format;
    TTailleImp pixels;
    TTailleImp dixiemesDeMm;
  };
  const Cas cas[] = {
      {impA5, {559, 794}, {1480, 2100}},
      {impA4, {794, 1123}, {2100, 2970}},
      {impA3, {1123, 1587}, {2970, 4200}},
      {impPersonnalise, {1024, 768}, {2709, 2032}},
  };
  for (const auto& k : cas) {
    TRenduImage r;
    r.SetFormatDocument(k.format);
    EXPECT_EQ(r.TailleDocumentPixel(), k.pixels) << int(k.format);
    EXPECT_EQ(r.TailleDocumentMM(), k.dixiemesDeMm) << int(k.format);
  }
}

TEST(OptionsImpression, MargesEnPixelsEtMillimetres) {
  TConvertisseurCourantTemporaire courant(
      std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{600, 300}, TypeResolutionImp{96, 96}));
  // Margins take no resolution as a parameter and use the current converter set just above. Its
  // 600 dpi across and 300 dpi down differ so that a mix-up of the axes shows.
  TMarges m(1, 2, 0.5L, 2.54L);
  EXPECT_EQ(m.Unite(), impCentimetre);
  // 1 cm / 2.54 x 600 = 236.2, rounded to 236. The top margin gives the same number from 2 cm at
  // 300 dpi, and 2.54 cm at the bottom is one inch, so 300.
  EXPECT_EQ(m.GaucheEnPixels(), 236);   // horizontal: 600 dpi
  EXPECT_EQ(m.HautEnPixels(), 236);     // vertical: 300 dpi, 2 cm
  EXPECT_EQ(m.DroiteEnPixels(), 118);
  EXPECT_EQ(m.BasEnPixels(), 300);
  EXPECT_NEAR(static_cast<double>(m.HautEnMillimetres()), 20, 1e-12);

  // The unit belongs to the whole object. Setting one side in pixels turns the left margin of 1 cm
  // into 1 pixel, so a caller has to set the other sides as well.
  m.SetHautEnPixels(50);
  EXPECT_EQ(m.Unite(), impPixel);
  EXPECT_EQ(Marges(m), "u1 1 50 0.5 2.54");  // the other numbers kept as they are
  EXPECT_EQ(m.HautEnPixels(), 50);
  EXPECT_EQ(m.GaucheEnPixels(), 1);   // 1 + 0.5 rounded down
  EXPECT_EQ(m.DroiteEnPixels(), 1);   // 0.5 + 0.5
  EXPECT_EQ(m.BasEnPixels(), 3);      // 3.04 rounded down
  // 50 device pixels at 300 dpi: 16 screen pixels, 4.23 mm.
  EXPECT_NEAR(static_cast<double>(m.HautEnMillimetres()), 16 * 10 / 0.3937007874015748 / 96, 1e-9);

  TMarges pouces;
  pouces.SetUnite(impInch);
  pouces.SetGauche(1);
  pouces.SetBas(0.5L);
  // One inch across at 600 dpi is 600 pixels; half an inch down at 300 dpi is 150.
  EXPECT_EQ(pouces.GaucheEnPixels(), 600);
  EXPECT_EQ(pouces.BasEnPixels(), 150);
  EXPECT_NEAR(static_cast<double>(pouces.GaucheEnMillimetres()), 25.4, 1e-9);
}

TEST(OptionsImpression, ClesImageHTMLLuesPuisEcritesAuPremierNiveau) {
  TProprietes ancien;
  // This key belongs to the options common to all targets and is read at the top level even when
  // the older sub-tree is present.
  ancien.Ajouter("UnDocumentParRessource", V::DeBoolean(true));
  ancien.Ajouter("ImageHTML.FormatDocument", V::DeInteger(impA5));
  ancien.Ajouter("ImageHTML.TailleDocumentPersonnaliseX", V::DeInteger(800));
  ancien.Ajouter("ImageHTML.TailleDocumentPersonnaliseY", V::DeInteger(600));
  ancien.Ajouter("ImageHTML.UniteDocumentPersonnalise", V::DeInteger(imgMillimetre));
  // Beside the older sub-tree, keys at the top level are not read.
  ancien.Ajouter("FormatDocument", V::DeInteger(impA3));
  TOptionsCibleImage image;
  image.LireProps(ancien);
  EXPECT_TRUE(image.FUnDocumentParRessource);
  EXPECT_EQ(image.FRenduImage.FFormatDocument, impA5);
  EXPECT_EQ(image.FRenduImage.TailleDocumentPersonnalise(), (TTailleImp{800, 600}));
  EXPECT_EQ(image.FRenduImage.FUniteDocumentPersonnalise, imgMillimetre);

  TProprietes nouveau;
  image.EcrireProps(nouveau);
  // If the sub-tree were written again, it would hide the top-level keys at the next reading.
  EXPECT_FALSE(nouveau.ProprieteExiste("ImageHTML"));
  EXPECT_EQ(nouveau.GetAvecException("FormatDocument"), V::DeInteger(impA5));
  EXPECT_EQ(nouveau.GetAvecException("TailleDocumentPersonnaliseX"), V::DeInteger(800));
  EXPECT_EQ(nouveau.GetAvecException("TailleDocumentPersonnaliseY"), V::DeInteger(600));
  EXPECT_EQ(nouveau.GetAvecException("UniteDocumentPersonnalise"), V::DeInteger(imgMillimetre));
}

// Gives the password as it stands in the tree. Each call uses a new object, so two calls with the
// same text are two separate writes.
std::string MotDePasseEcrit(const std::string& clair) {
  TOptionsCibleAvecProtectionPDF o;
  o.SetPDFMotDePasse(clair);
  TProprietes arbre;
  o.EcrireProps(arbre);
  return arbre.GetAvecException("PDFMdP").EnString();
}

TEST(OptionsImpression, MotDePassePDFEcritBrouille) {
  for (const std::string clair : {"secret", " avec blancs ", "", "0123456789ABCDEF0123456789ABCDEF"}) {
    const std::string ecrit = MotDePasseEcrit(clair);
    // An empty text is found at position 0 of any string, so for the empty password the search is
    // for a byte that hexadecimal digits cannot contain.
    EXPECT_EQ(ecrit.find(clair.empty() ? "\x01" : clair), std::string::npos) << clair;
    // The scrambler's bytes in upper-case hexadecimal, which unscramble.
    std::vector<uint8_t> octets(ecrit.size() / 2);
    // Two digits make one byte. This is an assertion because the unscrambling below needs all the
    // bytes.
    ASSERT_TRUE(HexaEnOctets(ecrit, octets.data(), octets.size())) << ecrit;
    std::string dechiffre;
    // The result tells whether the bytes are a scrambled value at all, a question that also
    // matters when a tree holds a clear password.
    ASSERT_TRUE(DechiffrerTexte(octets, dechiffre));
    EXPECT_EQ(dechiffre, clair);
    // Each write takes a new seed.
    EXPECT_NE(MotDePasseEcrit(clair), ecrit);
    TProprietes arbre;
    arbre.Ajouter("PDFMdP", V::DeString(ecrit));
    TOptionsCibleAvecProtectionPDF relu;
    relu.LireProps(arbre);
    EXPECT_EQ(relu.PDFMotDePasse(), clair);
  }
}

TEST(OptionsImpression, MotDePassePDFEnClairDUnAncienArbre) {
  // Values that do not unscramble, hexadecimal-looking ones included, are the
  // clear passwords of older trees; the next write scrambles them.
  for (const std::string ancien : {"motdepasse", "ABCD", "abcdef0123456789abcdef0123456789abcdef01",
                                   "0123456789ABCDEF0123456789ABCDEF01234567", "é"}) {
    TProprietes arbre;
    arbre.Ajouter("PDFMdP", V::DeString(ancien));
    TOptionsCiblePDF o;
    o.LireProps(arbre);
    // What cannot be unscrambled is taken as it stands. "ABCD" is valid hexadecimal for two bytes
    // and still ends up as the password itself.
    EXPECT_EQ(o.PDFMotDePasse(), ancien);
    TProprietes reecrit;
    o.EcrireProps(reecrit);
    const std::string ecrit = reecrit.GetAvecException("PDFMdP").EnString();
    // Only the form in the tree changes; the password read from the old tree and from the
    // rewritten one is the same.
    EXPECT_NE(ecrit, ancien);
    TOptionsCiblePDF relu;
    relu.LireProps(reecrit);
    EXPECT_EQ(relu.PDFMotDePasse(), ancien);
  }
  // Bytes that are not UTF-8 are read as the scrambled value would give
  // them back: replacement characters, so that what is written reads back.
  TProprietes arbre;
  // The byte B7 cannot stand alone in UTF-8. The literal is cut in two because a hexadecimal
  // escape takes every digit that follows, and the "e" of "en" would count as one.
  arbre.Ajouter("PDFMdP", V::DeString("anc\xB7" "en"));
  TOptionsCiblePDF o;
  o.LireProps(arbre);
  EXPECT_EQ(o.PDFMotDePasse(), "anc\xEF\xBF\xBD" "en");
  TProprietes reecrit;
  o.EcrireProps(reecrit);
  TOptionsCiblePDF relu;
  relu.LireProps(reecrit);
  // Compared with the password as read and not with the original bytes, which the replacement
  // character has already changed.
  EXPECT_EQ(relu.PDFMotDePasse(), o.PDFMotDePasse());
}

// Values out of their field's range keep the field as it was.
TEST(OptionsImpression, ValeursHorsBornesGardentLeDefaut) {
  struct Cas {
    const char* cle;
    V valeur;
    bool lue;  // in range: the field takes it
  };
  // Each key has refused and accepted values. 1 << 32 is the first number too large for an
  // unsigned 32-bit field. A margin also accepts a whole number, as the row with 3 shows, but not
  // infinity or a value that is not a number.
  const Cas rapport[] = {
      {"Orientation", V::DeInteger(2), false},
      {"Orientation", V::DeInteger(-1), false},
      {"Orientation", V::DeInteger(0), true},
      {"Page.Entete.LogoIdent", V::DeInt64(-1), false},
      {"Page.Entete.LogoIdent", V::DeInt64(int64_t{1} << 32), false},
      {"Page.Entete.LogoIdent", V::DeCardinal(4000000000u), true},
      {"Page.Marges.Haut", V::DeExtended(std::nanl("")), false},
      {"Page.Marges.Haut", V::DeExtended(std::numeric_limits<long double>::infinity()), false},
      {"Page.Marges.Haut", V::DeExtended(-1), false},
      {"Page.Marges.Haut", V::DeExtended(1e9L), false},
      {"Page.Marges.Haut", V::DeExtended(2.5L), true},
      {"Page.Marges.Haut", V::DeInteger(3), true},
      {"PolicePied.TailleSouhaitee", V::DeInteger(-1), false},
      {"PolicePied.TailleSouhaitee", V::DeInteger(100000), false},
      {"PolicePied.TailleSouhaitee", V::DeInteger(72), true},
  };
  for (const auto& k : rapport) {
    TProprietes arbre;
    arbre.Ajouter(k.cle, k.valeur);
    TOptionsRapport o;
    o.LireProps(arbre);
    // "Read" is judged by a difference from the defaults, so an accepted value in the table must
    // not equal the default: orientation 0 against 1, margin 2.5 against 1, size 72 against 8.
    EXPECT_EQ(Etat(o) != Etat(TOptionsRapport()), k.lue) << k.cle << " " << Etat(o);
  }
  // 3 is the highest accepted value of GestionRenvois and 4 the first one refused. 1 << 40 would
  // become 0 if it were cut to 32 bits, so the range has to be checked before any narrowing.
  const Cas imprimable[] = {
      {"GestionRenvois", V::DeInteger(4), false},
      {"GestionRenvois", V::DeInteger(255), false},
      {"GestionRenvois", V::DeInteger(3), true},
      {"Police.TailleMin", V::DeInt64(int64_t{1} << 40), false},
      {"RenduTitre.Police.TailleSouhaitee", V::DeInteger(-5), false},
      {"RenduTitre.Police.TailleSouhaitee", V::DeInteger(20), true},
  };
  for (const auto& k : imprimable) {
    TProprietes arbre;
    arbre.Ajouter(k.cle, k.valeur);
    TOptionsImprimable o;
    o.LireProps(arbre);
    EXPECT_EQ(Etat(o) != Etat(TOptionsImprimable()), k.lue) << k.cle << " " << Etat(o);
  }
  // One table serves two classes. The paper format concerns the printer and the other keys the PDF
  // target; each class ignores the keys of the other.
  const Cas cible[] = {
      {"FormatPapier", V::DeInteger(40000), false},
      {"FormatPapier", V::DeInteger(-40000), false},
      {"FormatPapier", V::DeInteger(9), true},
      {"FormatDocument", V::DeInteger(4), false},
      {"FormatDocument", V::DeInteger(impA3), true},
      {"UniteDocumentPersonnalise", V::DeInteger(2), false},
      {"TailleDocumentPersonnaliseX", V::DeInteger(0), false},
      {"TailleDocumentPersonnaliseX", V::DeInteger(-5), false},
      {"TailleDocumentPersonnaliseY", V::DeInt64(int64_t{1} << 40), false},
      {"TailleDocumentPersonnaliseY", V::DeInteger(4000), true},
  };
  for (const auto& k : cible) {
    TProprietes arbre;
    arbre.Ajouter(k.cle, k.valeur);
    TOptionsCibleImprimante imprimante;
    imprimante.LireProps(arbre);
    TOptionsCiblePDF pdf;
    pdf.LireProps(arbre);
    // One of the two objects changing is enough, since a key is known to only one of them. The
    // height of 4000 is accepted because the limit of 3000 applies to the width.
    const bool lue = Etat(imprimante) != Etat(TOptionsCibleImprimante()) || Etat(pdf) != Etat(TOptionsCiblePDF());
    EXPECT_EQ(lue, k.lue) << k.cle;
  }
}

TEST(OptionsImpression, ValeurDUnAutreTypeRefusee) {
  // A wrong type throws, whereas a value out of range is passed over in silence. The text "0" is
  // not converted to a number, and a plain value where the font's sub-tree belongs is refused too.
  const std::pair<const char*, V> cas[] = {
      {"Page.AvecPied", V::DeString("True")},
      {"Orientation", V::DeString("0")},
      {"Page.Marges.Haut", V::DeString("1")},
      {"Page.Pied", V::DeInteger(1)},
      {"PolicePied", V::DeInteger(1)},
  };
  for (const auto& [cle, valeur] : cas) {
    TProprietes arbre;
    arbre.Ajouter(cle, valeur);
    TOptionsRapport o;
    EXPECT_THROW(o.LireProps(arbre), EExceptionProprieteTypeMismatch) << cle;
  }
}

TEST(OptionsImpression, LignesDuPiedBornees) {
  struct Cas {
    std::string texte;
    std::vector<std::string> lignes;
  };
  // Longer than kLongueurLignePiedMax, so the line has to be cut.
  const std::string longue(3000, 'x');
  // A 3-byte character across the cut: the line ends before it.
  const std::string coupee = std::string(1023, 'a') + "€" + "fin";
  // The 100 lines must stay above kLignesPiedMax, otherwise this case would no longer test the
  // limit.
  std::string beaucoup;
  for (int i = 0; i < 100; ++i) beaucoup += "l" + std::to_string(i) + "\n";
  std::vector<std::string> premieres;
  // The first lines are kept and the surplus at the end is dropped.
  for (int i = 0; i < TOptionsRapport::kLignesPiedMax; ++i) premieres.push_back("l" + std::to_string(i));
  const Cas cas[] = {
      {"", {}},
      {"un", {"un"}},
      {"un\r\ndeux\r\n", {"un", "deux"}},
      {"un\ndeux\rtrois\r\n\r\ncinq", {"un", "deux", "trois", "", "cinq"}},
      {"\n\n", {"", ""}},
      {longue, {std::string(TOptionsRapport::kLongueurLignePiedMax, 'x')}},
      {coupee, {std::string(1023, 'a')}},
      {beaucoup, premieres},
  };
  for (const auto& k : cas) {
    TProprietes arbre;
    arbre.Ajouter("Page.Pied", V::DeString(k.texte));
    TOptionsRapport o;
    o.LireProps(arbre);
    // CR LF, LF and CR alone each end a line, and a final break opens no further one: "un", "deux"
    // with a break after each gives two lines, and two breaks alone give two empty lines.
    EXPECT_EQ(o.FPied, k.lignes) << k.texte.substr(0, 40);
    // Cutting by bytes must not leave half a character at the end of a line.
    for (const auto& l : o.FPied) EXPECT_TRUE(platform::EstUtf8Valide(l));
  }
  TOptionsRapport o;
  o.FPied = {"a", "b"};
  TProprietes arbre;
  o.EcrireProps(arbre);
  // Every line is written with CR LF after it, the last one included; since a final break opens no
  // line, reading gives the same two lines back.
  EXPECT_EQ(arbre.GetAvecException("Page.Pied"), V::DeString("a\r\nb\r\n"));
}

TEST(OptionsImpression, EnTetePagePresente) {
  // The date, the page number or the logo is enough by itself. The base name and the left text
  // each need their flag and a text that is not blank: "Base" without the flag does not count, nor
  // do two spaces with it.
  struct Cas {
    bool date, page, logo, base;
    const char* nomBase;
    bool etab;
    const char* gauche;
    bool presente;
  };
  const Cas cas[] = {
      {true, false, false, false, "", false, "", true},   {false, true, false, false, "", false, "", true},
      {false, false, true, false, "", false, "", true},   {false, false, false, true, "Base", false, "", true},
      {false, false, false, true, "  ", false, "", false}, {false, false, false, false, "Base", false, "", false},
      {false, false, false, false, "", true, "Lycée", true}, {false, false, false, false, "", true, " ", false},
      {false, false, false, false, "", false, "Lycée", false},
  };
  for (const auto& k : cas) {
    TOptionsRapport o;
    // By default the date, the page number and the establishment are on, so each case has to set
    // every field or a default would make the header present.
    o.FAvecDate = k.date;
    o.FAvecPage = k.page;
    o.FAvecLogo = k.logo;
    o.FAvecBase = k.base;
    o.FNomBase = k.nomBase;
    o.FAvecEtablissement = k.etab;
    o.FEnteteGauche = k.gauche;
    EXPECT_EQ(o.EnTetePagePresente(), k.presente) << k.nomBase << "/" << k.gauche;
  }
}

TEST(OptionsImpression, Assign) {
  TOptionsCibleImprimante source;
  source.FFormatPapierDisponible = {{"A4", 9}, {"A3", 8}};
  source.FNbCopies = 3;
  source.FFormatPapier = 8;
  source.FCopiesTriees = true;
  source.FQualite = -4;
  source.FNoirEtBlanc = true;
  source.FLisibiliteNoirEtBlanc = true;  // not copied
  source.FUnDocumentParRessource = true;
  source.FLimiteAlerteCible = 50;
  TOptionsCibleImprimante copie;
  // Gives the copy one paper format before Assign. The two of the source are added to it and do
  // not replace it, hence papiers=3 in the expected text.
  copie.FFormatPapierDisponible = {{"Lettre", 1}};
  copie.Assign(source);
  EXPECT_EQ(Etat(copie),
            "nonImprimable=u0 0 0 0 0 unParRessource=1 alerte=0/50 copies=3 papier=8 triees=1 qualite=-4 papiers=3 "
            "nb=1 lisible=0");
  // A PDF target takes only the base fields from a printer's options.
  TOptionsCiblePDF pdf;
  // The source is of another class, so the image part is not touched and the format keeps the
  // default of a PDF target.
  pdf.Assign(source);
  EXPECT_TRUE(pdf.FUnDocumentParRessource);
  EXPECT_EQ(pdf.FRenduImage.FFormatDocument, impA4);
  TOptionsCiblePDF autre;
  autre.FRepertoire = "/tmp/pdf";
  autre.FConfirmationRepertoire = false;
  autre.SetPDFMotDePasse("x");
  autre.FRenduImage.FFormatDocument = impA5;
  pdf.Assign(autre);
  // Between two PDF targets all the fields shown by Etat are copied, including the directory, its
  // confirmation flag and the password, which have to be set differently in autre for this to
  // prove anything.
  EXPECT_EQ(Etat(pdf), Etat(autre));
}

TEST(OptionsImpression, ValeurTypeeEnTexte) {
  // The number is read according to the type description: for an enumeration it is the value
  // itself, for a set it is a mask in which bit n stands for the value n.
  const TInfoTypeImp renvois = InfoTypeEnumeration<TypeGestionRenvoisImp>();
  const TInfoTypeImp unites = InfoTypeEnsemble<TypeUniteImp>();
  EXPECT_EQ(ValeurTypeeEnTexte(impRenvoisApresPage, &renvois), "impRenvoisApresPage");
  EXPECT_EQ(ValeurTypeeEnTexte(0, &unites), "[]");
  // Two bits set give two names, listed between brackets; an empty mask gives the brackets alone.
  EXPECT_EQ(ValeurTypeeEnTexte((1 << impCentimetre) | (1 << impInch), &unites), "[impCentimetre, impInch]");
  // A description that is neither an enumeration nor a set gives "Unknown type", while a null
  // pointer gives an empty text.
  const TInfoTypeImp autre;
  EXPECT_EQ(ValeurTypeeEnTexte(3, &autre), "Unknown type");
  EXPECT_EQ(ValeurTypeeEnTexte(3, nullptr), "");
}

// The reader of the fuzz targets: a tree of every kind of value, the
// engine's sub-trees included, reads without a fault; a value of another
// type is the tree's refusal, not a fault.
TEST(OptionsImpression, LecteurDeToutesLesOptions) {
  TProprietes arbre;
  TOptionsRapport rapport;
  rapport.FPied = {"pied"};
  TProprietes sousRapport;
  rapport.EcrireProps(sousRapport);
  // The tree is handed a copy, because sousRapport is a local object that keeps its own content.
  arbre.AjouterSousArbre("OptionsRapport", sousRapport.CreerCopie());
  TProprietes sousImprimable;
  TOptionsImprimable().EcrireProps(sousImprimable);
  arbre.AjouterSousArbre("Imprimable1", sousImprimable.CreerCopie());
  TOptionsCiblePDF pdf;
  pdf.SetPDFMotDePasse("m");
  // The PDF options go at the root, so that one tree has keys both at the top level and in the
  // sub-trees.
  pdf.EcrireProps(arbre);
  EXPECT_NO_THROW(LireToutesOptionsImpression(arbre));
  // Both keys now hold a value of the wrong type, the kind that makes LireProps of a single class
  // throw; the reader of all the options has to keep that exception to itself.
  arbre.Affecter("Orientation", V::DeString("x"));
  arbre.Affecter("PDFMdP", V::DeInteger(1));
  EXPECT_NO_THROW(LireToutesOptionsImpression(arbre));
}

}  // namespace essai_output_impression_options_impression
