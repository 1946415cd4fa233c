/*
 * Turns weightings and subject hour limits into display texts, and finds subfamilies and student
 * or family relations through the table indexes. The text functions clear their output first, so
 * an empty string means there is nothing to show. TextePonderationDeNumero moves the weighting
 * cursor, TextePonderationCourante reads the record under it, and TextePonderation formats the
 * fraction. The cursors belong to the shared base, so each function either guards its move or
 * leaves the new position to its caller.
 */
#include "placement/SupAffPonderation.h"

#include <cmath>

#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Duree.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "placement/GardesCurseurs.h"

namespace kc {

namespace {

// The decimal separator of the texts shown to people: the French comma.
const TFormatSettings& ReglagesAffichage() {
  static const TFormatSettings reglages{',', ' '};
  return reglages;
}

// The member pointer selects the daily or weekly limit, so both public functions share one
// conversion. A missing base, an unknown subject or a zero limit leaves the text empty.
void TexteLimiteMatiere(uint32_t matiere, int32_t TypeMatiere::*limite, const std::string& separateur,
                        std::string& texte) {
  texte.clear();
  TBaseXiKC* base = GetBaseXiKC();
  const TypeMatiere* m = base ? base->XiMatiere()->Donnees(matiere) : nullptr;
  if (!m || m->*limite == 0) return;
  const int32_t placesParHeure = base->ParametresTemps()->GetPlacesParHeure();
  // Places that last over an hour have no hour count here.
  if (placesParHeure <= 0) return;
  // Limits are counted in places. Multiplying before dividing keeps part hours: 5 places at 2 per
  // hour give 18000 / 2 = 9000 seconds, or 2 hours 30. The 64-bit product matters, since 32 bits
  // would overflow from 596524 places.
  const int64_t secondes = int64_t{m->*limite} * 3600 / placesParHeure;
  texte = TCustomTime::FormaterHeure(secondes, TCustomTime::FH_HeuresMinutes, separateur.empty() ? "h" : separateur,
                                     "#0", "00", "");
}

}  // namespace

void TextePonderation(const TypePonderation& APonderation, uint8_t AGenre, std::string& ATexte) {
  ATexte.clear();
  // Genre 0 stands for the fraction form; genres above 7 fall to the default case and leave the
  // text empty.
  if (AGenre == 0) AGenre = 3;
  const int64_t num = APonderation.Numerateur;
  const int64_t den = APonderation.Denominateur;
  switch (AGenre) {
    case 1:
    case 2: {
      if (den == 0) return;
      const int64_t h = num / den;
      const int64_t reste = num - h * den;
      // Integer remainders, truncated at each step: 1/7 gives 0 hours, 60 / 7 = 8 minutes, then
      // (3600 - 3360) / 7 = 34 seconds.
      const int64_t m = reste * 60 / den;
      const int64_t s = (reste * 3600 - m * 60 * den) / den;
      // Genre 2 drops the seconds; genre 1 uses the short form only when there are none. So 5/4
      // reads "1h 15min" in both, and 2/1 reads "2h".
      if (AGenre == 2 || s == 0) {
        ATexte = m == 0 ? Format("%dh", {h}) : Format("%0:dh %1:dmin", {h, m});
      } else {
        ATexte = Format("%0:dh %1:2dmin %2:2ds", {h, m, s});
      }
      return;
    }
    case 3:
      // Zero is tested first, so a zero numerator shows "0" whatever the denominator. Fractions
      // are not reduced: 2/4 stays "2/4".
      if (num == 0)
        ATexte = "0";
      else if (den == 1)
        ATexte = std::to_string(num);
      else
        ATexte = std::to_string(num) + "/" + std::to_string(den);
      return;
    case 4: ATexte = std::to_string(num); return;
    case 5: ATexte = std::to_string(den); return;
    case 6:
    case 7: {
      if (den == 0) return;
      const double quotient = static_cast<double>(num) / static_cast<double>(den);
      ATexte = Format("%.3f", {quotient}, ReglagesAffichage());
      double entier = 0;
      // Genre 7 marks a quotient that is not whole: 3/2 gets the suffix, 4/2 does not. modf keeps
      // the sign, so fabs is needed for negative values.
      if (AGenre == 7 && std::fabs(std::modf(quotient, &entier)) > 0.0001) ATexte += "\xC2\x85";
      return;
    }
    default: return;
  }
}

void TextePonderationCourante(uint8_t AGenre, bool AMasquerParDefaut, std::string& ATexte) {
  ATexte.clear();
  TXiPonderation* table = GetBaseXiKC()->XiPonderation();
  const uint32_t courant = table->Courant()->NumeroCourant();
  if (courant == 0) return;
  // The initial weighting is hidden only on request; otherwise it is formatted like the others.
  if (AMasquerParDefaut && courant == table->GetPonderationInitiale()) return;
  TextePonderation(table->Courant()->Fenetre(), AGenre, ATexte);
}

void TextePonderationDeNumero(uint32_t ANumeroPonderation, uint8_t AGenre, std::string& ATexte,
                              bool AMasquerParDefaut) {
  ATexte.clear();
  TXiPonderation* table = GetBaseXiKC()->XiPonderation();
  // Guarded because the formatting below works on the current record, which means moving the
  // shared cursor to the requested number.
  TGardeCurseur garde(table);
  if (table->Courant()->Acceder(ANumeroPonderation)) TextePonderationCourante(AGenre, AMasquerParDefaut, ATexte);
}

void TexteMaxHeuresJourMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur, std::string& ATexte) {
  TexteLimiteMatiere(ANumeroMatiere, &TypeMatiere::MaxHeuresJour, ASeparateur, ATexte);
}

void TexteMaxHeuresHebdoMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur, std::string& ATexte) {
  TexteLimiteMatiere(ANumeroMatiere, &TypeMatiere::MaxHeuresHebdo, ASeparateur, ATexte);
}

uint32_t NumeroRelationFamille(uint32_t ANumeroSousFamille, uint32_t ANumeroElement, TypeGenreFamilles AGenre) {
  TBaseXiKC* base = GetBaseXiKC();
  const TypeSousFamille* sf = base->XiSousFamille()->Donnees(ANumeroSousFamille);
  TypeRelationFamille cle;
  cle.NumeroElement = ANumeroElement;
  cle.GenreFamille = AGenre;
  // The family comes from the subfamily's own record; if that is unknown, the search still runs
  // with family 0.
  cle.NumeroFamille = sf ? sf->NumeroFamille : 0;
  cle.NumeroSousFamille = ANumeroSousFamille;
  return base->XiRelationFamille()->FIndexElementFamilleGenreSousFamille->ChercherNumero(cle);
}

void SousFamillesDeFamille(uint32_t ANumeroFamille, std::vector<uint32_t>& ASousFamilles) {
  ASousFamilles =
      GetBaseXiKC()->XiSousFamille()->FIndexFamilleNom->ListeNumerosDe(&TypeSousFamille::NumeroFamille, ANumeroFamille);
}

// The callback finds its subfamily under the table cursor and returns true to stop the walk. The
// result is true only if it stopped that way. Without AAvecSauvegarde the cursor stays where the
// walk left it.
bool PourChaqueSousFamille(uint32_t ANumeroFamille, const TypeRappelSousFamille& ARappel, bool AAvecSauvegarde,
                           void* AData) {
  TXiSousFamille* table = GetBaseXiKC()->XiSousFamille();
  if (AAvecSauvegarde) table->Courant()->Sauver();
  bool reponse = false;
  try {
    std::vector<uint32_t> sousFamilles;
    SousFamillesDeFamille(ANumeroFamille, sousFamilles);
    // Each next one is known before the callback runs: deleting the current
    // one does not break the walk.
    for (size_t i = 0; i < sousFamilles.size(); ++i) {
      // The list was taken beforehand, so a subfamily deleted by an earlier callback is skipped
      // here, and one added meanwhile is not visited.
      if (!table->ArticleExiste(sousFamilles[i]) || !table->Courant()->Acceder(sousFamilles[i])) continue;
      reponse = ARappel(AData);
      if (reponse) break;
    }
  } catch (...) {
    // Sauver ran before the try, so each exit path pairs it with exactly one Restaurer.
    if (AAvecSauvegarde) table->Courant()->Restaurer();
    throw;
  }
  if (AAvecSauvegarde) table->Courant()->Restaurer();
  return reponse;
}

int32_t NombreSousFamilles(uint32_t ANumeroFamille) {
  TBaseXiKC* base = GetBaseXiKC();
  TGardeCurseur garde(base->XiFamille());
  // Serves as an existence test: an unknown family counts 0 without a search of the index.
  if (!base->XiFamille()->Courant()->Acceder(ANumeroFamille)) return 0;
  std::vector<uint32_t> sousFamilles;
  SousFamillesDeFamille(ANumeroFamille, sousFamilles);
  return static_cast<int32_t>(sousFamilles.size());
}

// On success the cursor stays on the relation found, for the caller to read. If the index has no
// match, the cursor is not moved.
bool AccederRelationRessourceEleve(uint32_t ANumeroEleve, TypeGenreRessource AGenre, uint32_t ANumeroRessource) {
  TXiRelationRessourceEleve* table = GetBaseXiKC()->XiRelationRessourceEleve();
  TypeRelationRessourceEleve cle;
  cle.NumeroEleve = ANumeroEleve;
  cle.GenreRessource = AGenre;
  cle.NumeroRessource = ANumeroRessource;
  const uint32_t numero = table->FIndexEleveGenreRessource->ChercherNumero(cle);
  if (numero != 0 && table->Courant()->Acceder(numero)) return true;
  return false;
}

bool EstEleveDeLaClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse) {
  TXiRelationRessourceEleve* table = GetBaseXiKC()->XiRelationRessourceEleve();
  // The lookup below moves the cursor, but here only the yes or no answer is wanted.
  TGardeCurseur garde(table);
  return AccederRelationRessourceEleve(ANumeroEleve, TypeGenreRessource::Classe, ANumeroClasse);
}

// Takes the resource before the student, the reverse of AccederRelationRessourceEleve, and both
// are uint32_t, so swapped arguments would compile. The genre is read from the resource's record;
// an unknown resource gives 0.
uint32_t NumeroRelationRessourceEleve(uint32_t ANumeroRessource, uint32_t ANumeroEleve) {
  TBaseXiKC* base = GetBaseXiKC();
  const TypeRessource* r = base->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return 0;
  TypeRelationRessourceEleve cle;
  cle.NumeroEleve = ANumeroEleve;
  cle.GenreRessource = r->Genre;
  cle.NumeroRessource = ANumeroRessource;
  return base->XiRelationRessourceEleve()->FIndexEleveGenreRessource->ChercherNumero(cle);
}

}  // namespace kc
