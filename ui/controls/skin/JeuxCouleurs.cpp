/*
 * Turns a constant table of RRGGBB shades into colour sets with a display name, and orders sets by
 * that name. A request by enumeration value picks a table row, converts its eight shades and
 * fetches the name at that moment; the full list repeats that request for each index. Callers
 * receive sets by value, so one obtained before a change of interface language keeps its old name.
 * Table rows, enumeration and count must stay in step, because the enumeration value is the row
 * index.
 */
#include "ui/controls/skin/JeuxCouleurs.h"

#include <array>

#include "app/langue/ChainesRessources.h"
#include "platform/Collation.h"

namespace kc::ui {

namespace jeux_couleurs {

// A predefined set as tabled: its name's resource string (none for a plain
// literal), the literal, and the eight colours as RRGGBB from lightest to
// darkest.
struct TJeuTable {
  // A function rather than a text: the table is a compile-time constant, while the name has to be
  // looked up when a set is built.
  std::string (*NomRessource)();
  const char* Nom;
  std::array<uint32_t, 8> Couleurs;
};

// RRGGBB to a colour value (blue in the high byte).
constexpr TColor DepuisRGB(uint32_t rgb) {
  // Swaps the outer bytes and leaves green in place: 0xF7F9FC (red F7, green F9, blue FC) becomes
  // 0xFCF9F7. The top byte stays 0.
  return static_cast<TColor>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

// Row order is the order of TypeJeuCouleursPredefini, so a new set goes at the same position in
// both and raises the count. A count larger than the number of rows would still compile, leaving
// zeroed rows whose null literal cannot become a std::string.
constexpr TJeuTable kJeux[NombreJeuxCouleursPredefinis] = {
    {rs::NvConstantes_RS_NvConstantesCouleurGris, "Souris", {0xF5F5F5, 0xF0F0F0, 0xE5E5E5, 0xC7C7C7, 0xB3B3B3, 0x999999, 0x737373, 0x4D4D4D}},
    {nullptr, "Dauphin", {0xF7F9FC, 0xECF0F6, 0xE1E6ED, 0xD4DDE8, 0xB1BEC9, 0x94A6B6, 0x6E7F8D, 0x4F6475}},
    {rs::NvConstantes_RS_NvConstantesCouleurTomette, "Tomette", {0xFFF4F2, 0xFFE9E5, 0xF2D3CE, 0xE5BDB8, 0xD9968D, 0xBF6B60, 0x994136, 0x73271D}},
    {rs::NvConstantes_RS_NvConstantesCouleurOlive, "Olive", {0xFEFFE5, 0xFEFFD9, 0xF1F2C2, 0xD6D98D, 0xC9CC66, 0xAFB33E, 0x898C1C, 0x63660A}},
    {rs::NvConstantes_RS_NvConstantesCouleurCaramel, "Caramel", {0xFFF9F2, 0xFFF3E5, 0xFFE7CC, 0xFFC68C, 0xFFB266, 0xF2973D, 0xBF6913, 0x994C00}},
    {rs::NvConstantes_RS_NvConstantesCouleurMenthe, "Menthe", {0xF2FFF5, 0xE5FFEB, 0xCEF2D5, 0xB8E5C1, 0x98D9A5, 0x69BF7A, 0x3D9950, 0x227332}},
    {rs::NvConstantes_RS_NvConstantesCouleurGivre, "Givré", {0xF2FCFF, 0xE5F9FF, 0xCEEAF2, 0xACDAE5, 0x82C7D9, 0x56AABF, 0x2E8499, 0x176073}},
    {rs::NvConstantes_RS_NvConstantesCouleurViolette, "Violette", {0xFAF2FF, 0xF5E5FF, 0xECD8F9, 0xD4B8E5, 0xCBA1E5, 0xA970CC, 0x8D50B3, 0x5D2680}},
    {rs::NvConstantes_RS_NvConstantesCouleurChocolat, "Chocolat", {0xFFF8F2, 0xFFF1E5, 0xF2DFCE, 0xE5BDA1, 0xD7A47F, 0xBF8256, 0x995B2E, 0x733D17}},
    {rs::NvConstantes_RS_NvConstantesCouleurNoisette, "Noisette", {0xFFF7E5, 0xF3EBDA, 0xE5DBC3, 0xCCBA8F, 0xC8AE71, 0xA68A4B, 0x7E611C, 0x644601}},
    {rs::NvConstantes_RS_NvConstantesCouleurAmande, "Amande", {0xFBFFF2, 0xEFF3E7, 0xDFE5CF, 0xC6D1AA, 0xB8CC8C, 0x92A663, 0x687D36, 0x4B6411}},
    {rs::NvConstantes_RS_NvConstantesCouleurBonbon, "Bonbon", {0xFFF2F9, 0xFFE6F4, 0xF2CEE0, 0xFBB2D7, 0xFB93C8, 0xF163AB, 0xDE2C85, 0xCC0066}},
    {rs::NvConstantes_RS_NvConstantesCouleurMauve, "Mauve", {0xFFF2FF, 0xFFE6FF, 0xEFCDEF, 0xDEA1DF, 0xD583D6, 0xBE60BF, 0xA11FA4, 0x850287}},
    {rs::NvConstantes_RS_NvConstantesCouleurBleuet, "Bleuet", {0xF2F6FF, 0xE4EBFD, 0xC6D5FC, 0x9EB8FC, 0x80A3FE, 0x4377FB, 0x054BFC, 0x003B99}},
    {rs::NvConstantes_RS_NvConstantesCouleurMandarine, "Mandarine", {0xFFF5ED, 0xFFF1E5, 0xFCDEC8, 0xFBC7A1, 0xFEB680, 0xFD9243, 0xEE6602, 0xCC4400}},
    {rs::NvConstantes_RS_NvConstantesCouleurPrairie, "Prairie", {0xE5FFE5, 0xD9FFD9, 0xC8EFC8, 0x8CD88C, 0x6DD06D, 0x36A836, 0x177317, 0x015901}},
    {rs::NvConstantes_RS_NvConstantesCouleurFraise, "Fraise", {0xFFF2F2, 0xFFE6E6, 0xF2DADA, 0xF2AAAA, 0xFA9999, 0xE75555, 0xCC2525, 0x990808}},
    {rs::NvConstantes_RS_NvConstantesCouleurIris, "Iris", {0xF2F4FF, 0xE5E9FF, 0xD9DDFA, 0xB6BDF2, 0x919DF2, 0x707BCC, 0x4754B3, 0x2A368C}},
    {rs::NvConstantes_RS_NvConstantesCouleurChamois, "Chamois", {0xFAFBEE, 0xF2F3E7, 0xEDEED7, 0xD6D7B2, 0xC8CA99, 0xB3B57C, 0x969861, 0x7C7E51}},
    {rs::NvConstantes_RS_NvConstantesCouleurArdoise, "Ardoise", {0xF1F0FF, 0xE8E7F3, 0xDCDAF2, 0xC5C3D6, 0xADABBB, 0x9593A4, 0x6D6B82, 0x514F60}},
    {rs::NvConstantes_RS_NvConstantesCouleurBanquise, "Banquise", {0xE5F7FF, 0xDAEBF3, 0xCEE7F2, 0xA3CFE3, 0x7AC1E2, 0x4FB4E3, 0x2585B1, 0x0279B0}},
    {rs::NvConstantes_RS_NvConstantesCouleurAzur, "Azur", {0xE6F2FF, 0xD6E3F3, 0xC2D8F3, 0xA1C1E6, 0x73A8E6, 0x3F85D4, 0x2073D3, 0x0063D4}},
};

}  // namespace jeux_couleurs

using namespace jeux_couleurs;

TColor TJeuxCouleurs::GetCouleur(TypeEnumFlagCouleurs flag) const {
  switch (flag) {
    case TypeEnumFlagCouleurs::fcLight: return CouleurLight;
    case TypeEnumFlagCouleurs::fcLegere: return CouleurLegere;
    case TypeEnumFlagCouleurs::fcClaire: return CouleurClaire;
    case TypeEnumFlagCouleurs::fcMoyen1: return CouleurMoyen1;
    case TypeEnumFlagCouleurs::fcMoyen2: return CouleurMoyen2;
    case TypeEnumFlagCouleurs::fcFoncee: return CouleurFoncee;
    case TypeEnumFlagCouleurs::fcSombre: return CouleurSombre;
  }
  // Reached only by a value cast from outside the seven enumerators.
  return CouleurLight;
}

bool TJeuxCouleurs::EstVide() const {
  // Black is also 0, so a single zero colour proves nothing: a set with a black CouleurSombre and
  // one other non-zero shade still counts as given.
  return CouleurLight == 0 && CouleurLegere == 0 && CouleurClaire == 0 && CouleurMoyen1 == 0 && CouleurMoyen2 == 0 &&
         CouleurFoncee == 0 && CouleurSombre == 0;
}

TJeuxCouleurs JeuCouleursPredefini(TypeJeuCouleursPredefini jeu) {
  // The modulo keeps the index inside the table for a value past the last enumerator: 22 wraps to
  // row 0, 25 to row 3. The underlying type is unsigned, so the index is not negative.
  const TJeuTable& t = kJeux[static_cast<int>(jeu) % NombreJeuxCouleursPredefinis];
  TJeuxCouleurs r;
  r.CouleurLight = DepuisRGB(t.Couleurs[0]);
  r.CouleurLegere = DepuisRGB(t.Couleurs[1]);
  // This column has no flag in TypeEnumFlagCouleurs, so from here on column and flag numbers
  // differ by one: fcClaire is 2 but its shade is column 3.
  r.CouleurLegere2 = DepuisRGB(t.Couleurs[2]);
  r.CouleurClaire = DepuisRGB(t.Couleurs[3]);
  r.CouleurMoyen1 = DepuisRGB(t.Couleurs[4]);
  r.CouleurMoyen2 = DepuisRGB(t.Couleurs[5]);
  r.CouleurFoncee = DepuisRGB(t.Couleurs[6]);
  r.CouleurSombre = DepuisRGB(t.Couleurs[7]);
  // The literal is read only when the row has no resource function; elsewhere in the table it
  // never reaches the set.
  r.Nom = t.NomRessource != nullptr ? t.NomRessource() : std::string(t.Nom);
  return r;
}

std::vector<TJeuxCouleurs> JeuxCouleursPredefinis() {
  std::vector<TJeuxCouleurs> r;
  r.reserve(NombreJeuxCouleursPredefinis);
  for (int i = 0; i < NombreJeuxCouleursPredefinis; ++i)
    r.push_back(JeuCouleursPredefini(static_cast<TypeJeuCouleursPredefini>(i)));
  return r;
}

int TComparerJeuxCouleurs::Compare(const TJeuxCouleurs& gauche, const TJeuxCouleurs& droite) const {
  // Only names count here, whereas operator== also compares the colours: two sets of the same name
  // but different shades are equivalent for sorting.
  return platform::ComparerTextes(platform::TForceCollation::Tertiaire, gauche.Nom, droite.Nom);
}

}  // namespace kc::ui
