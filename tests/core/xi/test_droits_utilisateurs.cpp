// The catalogue of the decoded rights, the four constant sets and the
// conversions between the stored set and the 81 rights.
#include "core/xi/DroitsUtilisateurs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/core/xi/DroitsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_droits_utilisateurs {

using namespace kc;
using namespace essai_droits;

namespace {

// Writes the set's bytes in storage order, two uppercase digits each. Element e is bit e % 8 of
// byte e / 8, so the lowest elements come first in the text: a set holding only element 1 starts
// with 02, and element 15 alone gives 0080.
std::string Hexa(const TypeEnsembleDroits& s) {
  std::string r;
  // Two digits and the terminating zero that snprintf writes.
  char b[3];
  for (uint8_t o : s.Octets()) {
    std::snprintf(b, sizeof b, "%02X", o);
    r += b;
  }
  return r;
}

}  // namespace

TEST(DroitsUtilisateurs, CatalogueParPosition) {
  struct Ligne {
    int Position;
    int Element;
    const char* Accesseur;
  } const lignes[] = {
      {0, 1, ""},
      {1, 2, ""},
      {2, 3, "PeutReserverSalles"},
      {3, 4, ""},
      {4, 5, "PeutGererSallesDesCoursProteges"},
      {5, 100, ""},
      {6, 102, ""},
      {7, 101, ""},
      {8, 50, ""},
      {9, 51, ""},
      {10, 52, ""},
      {11, 53, ""},
      {12, 6, "PeutCreerMatiere"},
      {13, 7, "PeutSupprimerMatiere"},
      {14, 8, "PeutModifierMatiere"},
      {15, 9, "PeutCreerProf"},
      {16, 10, "PeutSupprimerProf"},
      {17, 11, "PeutModifierProf"},
      {18, 12, "PeutCreerDiplome"},
      {19, 13, "PeutSupprimerDiplome"},
      {20, 14, "PeutModifierDiplome"},
      {21, 15, "PeutCreerTD"},
      {22, 16, "PeutSupprimerTD"},
      {23, 17, "PeutModifierTD"},
      {24, 18, "PeutCreerEleve"},
      {25, 19, "PeutSupprimerEleve"},
      {26, 20, "PeutModifierEleve"},
      {27, 21, "PeutCreerSalle"},
      {28, 22, "PeutSupprimerSalle"},
      {29, 23, "PeutModifierSalle"},
      {30, 24, "PeutCreerCours"},
      {31, 25, "PeutSupprimerCours"},
      {32, 26, "PeutModifierCours"},
      {33, 27, ""},
      {34, 33, ""},
      {35, 28, "PeutUtiliserServiceWeb"},
      {36, 103, ""},
      {37, 55, ""},
      {38, 30, "PeutCreerCursus"},
      {39, 31, "PeutSupprimerCursus"},
      {40, 32, "PeutModifierCursus"},
      {41, 56, ""},
      {42, 57, ""},
      {43, 58, ""},
      {44, 59, ""},
      {45, 34, ""},
      {46, 35, ""},
      {47, 42, ""},
      {48, 67, "PeutCreerCalendriers"},
      {49, 60, "PeutModifierCalendriers"},
      {50, 68, "PeutSupprimerCalendriers"},
      {51, 61, ""},
      {52, 62, ""},
      {53, 63, ""},
      {54, 64, ""},
      {55, 65, ""},
      {56, 54, ""},
      {57, 36, "PeutDemanderReservation"},
      {58, 37, "PeutDemanderReservationSalleOccupee"},
      {59, 38, "PeutCreerParent"},
      {60, 39, "PeutSupprimerParent"},
      {61, 40, "PeutModifierParent"},
      {62, 66, ""},
      {63, 41, "PeutModifierCoutHoraire"},
      {64, 69, ""},
      {65, 43, "PeutGererCalendrierNotation"},
      {66, 44, "PeutGererServiceNotation"},
      {67, 45, "PeutGererSousServiceNotation"},
      {68, 46, "PeutGererDevoirNotation"},
      {69, 153, "PeutGererNotesNotation"},
      {70, 47, "PeutModifierCalculMoyenne"},
      {71, 70, ""},
      {72, 48, "PeutCreerMaquette"},
      {73, 49, "PeutCreerAppreciation"},
      {74, 71, ""},
      {75, 72, ""},
      {76, 151, "PeutGererPanneauLumineux"},
      {77, 73, ""},
      {78, 152, ""},
      {79, 74, ""},
      {80, 154, "PeutModifierCoutHoraireSalles"},
  };
  // Ties the table to the number of rights: a right added to the catalogue without a row here
  // stops the compilation.
  static_assert(std::size(lignes) == kNombreDroitsUtilisateur);
  const auto catalogue = CatalogueDroits();
  std::set<int> elements;
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.Position);
    // The position doubles as the index in the catalogue, so the order of its entries matters as
    // much as their content.
    const TypeDroitCatalogue& d = catalogue[static_cast<size_t>(l.Position)];
    EXPECT_EQ(d.Position, l.Position);
    EXPECT_EQ(d.Element, l.Element);
    EXPECT_STREQ(d.Accesseur, l.Accesseur);
    elements.insert(l.Element);
    // Each right alone encodes to its element and decodes back to itself
    // once the set carries the format marker.
    TypeDroitsUtilisateur seul;
    seul[static_cast<size_t>(l.Position)] = true;
    EXPECT_EQ(EncoderDroits(seul), Ensemble({l.Element}));
    // Decoding the marker sets a right of its own, so it is expected beside the one under test.
    // Without the marker the set would be taken for an old one and gain further rights.
    TypeDroitsUtilisateur attendu = seul;
    attendu[DU_DroitsFormatCourant] = true;
    EXPECT_EQ(DecoderDroits(Ensemble({l.Element, kElementFormatDroitsCourant})), attendu);
  }
  // The size matches only if no two rights share an element; a duplicate would make two rights
  // impossible to tell apart once encoded.
  EXPECT_EQ(elements.size(), kNombreDroitsUtilisateur);
  // Elements that carry no right.
  for (int e : {0, 29, 76, 99, 104, 149, 150, 155, 255}) EXPECT_EQ(elements.count(e), 0u) << e;
  EXPECT_STREQ(catalogue[DU_ActivationServiceWeb].Libelle, "Utiliser le Service web");
  EXPECT_STREQ(catalogue[DU_CreationSuppressionCours].Libelle, "");
}

TEST(DroitsUtilisateurs, EnsemblesConstantsOctetParOctet) {
  // Written from the ranges: administration 1-74, 150-154; consultation
  // 50-74, 100-103; GA_Modif 1-33, 38-40, 42-65, 67-71, 73, 150-153; the
  // consulting kinds 50-55, 62-65, 67-71, 100-103.
  EXPECT_EQ(Hexa(MasqueDroitsAdministration()), "FEFFFFFFFFFFFFFFFF070000000000000000C007000000000000000000000000");
  // Byte 6 covers elements 48 to 55, and FC leaves out its two low bits, 48 and 49. Byte 9 is 07
  // for 72 to 74, and byte 12 is F0 for 100 to 103.
  EXPECT_EQ(Hexa(MasqueDroitsConsultation()), "000000000000FCFFFF070000F000000000000000000000000000000000000000");
  // The gaps show in single bytes: byte 4 is C3 for 32, 33, 38 and 39; byte 5 is FD because 41 is
  // absent; byte 8 is FB because 66 is absent; byte 9 is 02 for 73 alone.
  EXPECT_EQ(Hexa(DroitsParDefaut(TypeGenreAutorisation::GA_Modif)),
            "FEFFFFFFC3FDFFFFFB020000000000000000C003000000000000000000000000");
  // Both kinds start from the same default set, so one literal serves for the two.
  for (TypeGenreAutorisation a : {TypeGenreAutorisation::GA_ModifRestreinte, TypeGenreAutorisation::GA_Consult})
    EXPECT_EQ(Hexa(DroitsParDefaut(a)), "000000000000FCC0FB000000F000000000000000000000000000000000000000");
  EXPECT_EQ(DroitsParDefaut(TypeGenreAutorisation::GA_Admin), MasqueDroitsAdministration());
}

TEST(DroitsUtilisateurs, DecodageDUnEnsembleAncien) {
  // Without the marker, with exclusive use: the rights added since, the
  // placement and the spreading over rooms.
  const std::set<int> ancien = Positions(DecoderDroits(Ensemble({1})));
  // Position 0 is the stored right itself and 56 the format marker, which the upgrade adds. The
  // others are granted by the upgrade, including 12 to 29 below: creation, deletion and
  // modification for six kinds of records.
  std::set<int> attendu{0, 33, 34, 32, 36, 38, 39, 40, 56};
  for (int p = 12; p <= 29; ++p) attendu.insert(p);
  EXPECT_EQ(ancien, attendu);
  // The former create-and-delete right gives creation and deletion of courses.
  const std::set<int> cours = Positions(DecoderDroits(Ensemble({2})));
  // Position 1, the old combined right, stays set beside the two rights derived from it.
  EXPECT_TRUE(cours.count(1) && cours.count(30) && cours.count(31));
  // Positions 33 and 34 came with exclusive use in the previous case; without element 1 they must
  // not appear.
  EXPECT_FALSE(cours.count(0) || cours.count(33) || cours.count(34));
  // An empty set is upgraded too.
  EXPECT_TRUE(DecoderDroits(TypeEnsembleDroits{})[DU_DroitsFormatCourant]);
  // The marker alone decodes to itself alone.
  EXPECT_EQ(Positions(DecoderDroits(Ensemble({kElementFormatDroitsCourant}))), std::set<int>{56});
}

TEST(DroitsUtilisateurs, AllerRetourDUnEnsembleMarque) {
  // Every element but those that carry no right comes back.
  TypeEnsembleDroits tous;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int e = 0; e < 256; ++e) tous.Inclure(static_cast<uint8_t>(e));
  TypeEnsembleDroits mappes;
  for (const TypeDroitCatalogue& d : CatalogueDroits()) mappes.Inclure(d.Element);
  // Decoding drops the elements that have no right, so encoding again leaves just the catalogue's
  // elements. The full set includes the marker, so no upgrade adds rights on the way.
  EXPECT_EQ(EncoderDroits(DecoderDroits(tous)), mappes);
  EXPECT_EQ(mappes.Nombre(), 81);
  // Here * is the intersection: what comes back is the set less its elements without a right. The
  // administration set, for instance, loses 29 and 150. These sets carry the marker too; without
  // it the upgrade could add rights and break the equality.
  for (const TypeEnsembleDroits& s : {MasqueDroitsAdministration(), MasqueDroitsConsultation(),
                                      DroitsParDefaut(TypeGenreAutorisation::GA_Modif),
                                      DroitsParDefaut(TypeGenreAutorisation::GA_Consult)})
    EXPECT_EQ(EncoderDroits(DecoderDroits(s)), s * mappes) << Hexa(s);
}

TEST(DroitsUtilisateurs, OctetsStockesDeToutesLongueurs) {
  // Forty bytes are eight more than the 32 that hold 256 elements; the surplus is ignored.
  std::vector<uint8_t> long_(40, 0xFF);
  const TypeEnsembleDroits tous = EnsembleDroitsDepuisOctets(long_);
  EXPECT_EQ(tous.Nombre(), 256);
  EXPECT_TRUE(EnsembleDroitsDepuisOctets({}).Vide());
  // Shorter input is accepted and the absent bytes count as zero. 0x02 is bit 1 of byte 0, element
  // 1; 0x80 is bit 7 of byte 1, element 8 + 7 = 15.
  const TypeEnsembleDroits court = EnsembleDroitsDepuisOctets({0x02, 0x80});
  EXPECT_EQ(court, Ensemble({1, 15}));
  EXPECT_EQ(EnsembleDroitsDepuisOctets(OctetsDroits(MasqueDroitsConsultation())), MasqueDroitsConsultation());
}

}  // namespace essai_core_xi_droits_utilisateurs
