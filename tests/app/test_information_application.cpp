/*
 * Checks the names, codes and version texts that describe an application. Most tests go through
 * the product's own class, made by Kc, while the last one uses a small subclass of the general
 * class to show what holds without a product. In the version texts a count limits how many numbers
 * are shown and flags choose the words around them. The country of distribution is a global read
 * when an object is made, so a test that changes it must restore it.
 */
#include <gtest/gtest.h>

#include "app/InformationApplication.h"
#include "core/settings/OptionsLibrairies.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_information_application {

using namespace kc;

namespace {

Intf<IInformationApplication> Kc(TypeGenreApplicationNorvel genre, TypeVersion v = TInformationApplicationKC::VersionProgramme()) {
  return NouvelleInterface<IInformationApplication, TInformationApplicationKC>(genre, v);
}

// Gives major versions a name of its own, "v1" for 1. The version texts expected from this class
// still show the plain numbers.
class TInformationEssai : public TInformationApplication {
 public:
  using TInformationApplication::TInformationApplication;
  std::string NomDeVersion(int majeure) override { return "v" + std::to_string(majeure); }
};

}  // namespace

TEST(InformationApplication, ServiceWebOfTheProduct) {
  Intf<IInformationApplication> i = Kc(GAN_ServiceWeb);
  EXPECT_EQ(i->GetNomApplication(), "Service web KALEIDOCHRONE");
  EXPECT_EQ(i->GetCodeGenre(), "SERVICEWEB");
  // The count 0 shows all the numbers of 12, 0, 2. The major 12 is replaced by its name 2014, and
  // " - " sets it apart from the remaining "0.2". Flag 0 puts the product's name in front, 2 adds
  // the kind to it and 1 leaves the name out.
  EXPECT_EQ(i->TexteVersion(0, 0), "KALEIDOCHRONE 2014 - 0.2");
  EXPECT_EQ(i->TexteVersion(0, 2), "Service web KALEIDOCHRONE 2014 - 0.2");
  EXPECT_EQ(i->TexteVersion(0, 1), "2014 - 0.2");
  EXPECT_EQ(i->GetNomProduit(), "KALEIDOCHRONE");
  EXPECT_EQ(i->GetDesignation(), "KALEIDOCHRONE");
  EXPECT_EQ(i->GetNomVersion(), "2014");
  EXPECT_EQ(i->GetNomProduitEtVersion(), "KALEIDOCHRONE 2014");
  EXPECT_EQ(i->GetProduit(), PNV_KC);
  EXPECT_EQ(i->GetGenre(), GAN_ServiceWeb);
  EXPECT_EQ(i->GetVersion(), (TypeVersion{12, 0, 2}));
}

TEST(InformationApplication, VersionTexts) {
  Intf<IInformationApplication> i = Kc(GAN_Client);
  struct Cas {
    TypeVersion version;
    uint32_t drapeaux;
    const char* texte;
  };
  // A major without a year name is joined to the rest by dots, as in 3.1, while a named one takes
  // " - ", as 13, 2 gives "2015 - 2". An empty version leaves the product's name alone, with no
  // trailing space, or an empty text when the name is left out too.
  const Cas cas[] = {
      {TypeVersion{3, 1}, 1, "3.1"},
      {TypeVersion{3}, 1, "3"},
      {TypeVersion{12}, 1, "2014"},
      {TypeVersion{}, 1, ""},
      {TypeVersion{}, 0, "KALEIDOCHRONE"},
      {TypeVersion{3, 1, 4}, 0, "KALEIDOCHRONE 3.1.4"},
      {TypeVersion{13, 2}, 2, "Client KALEIDOCHRONE 2015 - 2"},
  };
  for (const Cas& c : cas) EXPECT_EQ(i->TexteVersionDe(c.version, 0, c.drapeaux), c.texte) << c.texte;
  EXPECT_EQ(i->NomDeVersion(3), "3");
  EXPECT_EQ(i->NomDeVersion(4), "2006");
  EXPECT_EQ(i->NombreNumeros(0, 0), 1);
  EXPECT_EQ(i->NombreNumeros(2, 1), 3);
  EXPECT_EQ(i->TexteProduitVersion(TypeVersion{12, 0, 2}, 3, GAN_ServiceWeb, PNV_KC, 2),
            "Service web KALEIDOCHRONE 2014 - 0.2");
  // Another product: its name with the kind and its first numbers.
  EXPECT_EQ(i->TexteProduitVersion(TypeVersion{5, 2, 1}, 2, GAN_Client, PNV_VESPRA, 0), "Client VESPRA 5.2");
  // The kind appears here as a suffix of the name, and a count of 3 keeps the whole of 5.2.1.
  EXPECT_EQ(i->TexteProduitVersion(TypeVersion{5, 2, 1}, 3, GAN_ServeurHttp, PNV_CARNELIS, 0), "CARNELIS.net 5.2.1");
}

TEST(InformationApplication, NamesWithKind) {
  const std::pair<TypeGenreApplicationNorvel, const char*> cas[] = {
      {GAN_Monoposte, "N Monoposte"}, {GAN_Client, "Client N"},       {GAN_ServeurDonnees, "Serveur N"},
      {GAN_Relais, "N Relais"},       {GAN_ServeurHttp, "N.net"},     {GAN_Controleur, "Contrôleur N"},
      {GAN_ServiceWeb, "Service web N"}, {GAN_Indefini, "Application N"}, {GAN_AdminRelais, "N"},
      {GAN_ProfNote, "N"},
  };
  // The word goes before or after the name depending on the kind, and some kinds, such as
  // GAN_ProfNote, return the name unchanged.
  for (auto& [genre, texte] : cas) EXPECT_EQ(NomAvecGenre("N", genre), texte);
  EXPECT_STREQ(CodeGenreApplication(GAN_ServeurHttp), "POINTNET");
  EXPECT_STREQ(CodeGenreApplication(GAN_Indefini), "INDEFINI");
  // A raw value of 200 gives the same code as GAN_Indefini instead of failing.
  EXPECT_STREQ(CodeGenreApplication(static_cast<TypeGenreApplicationNorvel>(200)), "INDEFINI");
}

TEST(InformationApplication, CountryCodeComesFromTheCountryOfDistribution) {
  EXPECT_EQ(PaysDistribution(), TypePaysDistribution::FRANCE);
  EXPECT_EQ(Kc(GAN_ServiceWeb)->GetCodePays(), "fr");
  DefinirPaysDistribution(TypePaysDistribution::ITALIE);
  Intf<IInformationApplication> italie = Kc(GAN_ServiceWeb);
  // Restored before the check, which both proves that the object kept its own country and leaves
  // France in place for later tests.
  DefinirPaysDistribution(TypePaysDistribution::FRANCE);
  EXPECT_EQ(italie->GetCodePays(), "it");  // taken at construction
  const char* codes[] = {"fr", "it", "be", "ch", "nl", "al", "en", "ar"};
  // The codes are listed in the order of the enumeration's values, so inserting a country in the
  // middle would shift them: value 4 must give "nl".
  for (uint8_t p = 0; p < 8; ++p) EXPECT_STREQ(CodePaysDistribution(static_cast<TypePaysDistribution>(p)), codes[p]);
}

TEST(InformationApplication, GenericClass) {
  Intf<IInformationApplication> i = NouvelleInterface<IInformationApplication, TInformationEssai>(
      std::string("Outil"), TypeVersion{1, 2, 3});
  EXPECT_EQ(i->GetGenre(), GAN_Indefini);
  EXPECT_EQ(i->GetDesignation(), "Outil");
  EXPECT_EQ(i->GetNomApplication(), "Application Outil");
  EXPECT_EQ(i->GetCodeGenre(), "INDEFINI");
  EXPECT_EQ(i->GetProduit(), PNV_NONASSIGNE);
  EXPECT_EQ(i->TexteVersion(2, 0), "1.2");
  // A count beyond the numbers available is cut to what the version holds, here three.
  EXPECT_EQ(i->TexteVersion(5, 0), "1.2.3");
  EXPECT_EQ(i->GetCodePays(), "fr");
}

}  // namespace essai_app_information_application
