/*
 * Keeps one total per month and spreads a weekly value over the months. Months count from 1 while
 * the array counts from 0; IndiceMois makes the shift and throws outside the range. RemplirKC only
 * converts the day, then leaves the work to Remplir.
 */
#include "model/ValeursMensuelles.h"

#include <string>

#include "core/base/Exception.h"
#include "model/Jours.h"

namespace kc {

namespace {

size_t IndiceMois(int mois) {
  if (mois < 1 || mois > 13) throw ERangeError("Mois hors bornes : " + std::to_string(mois));
  return static_cast<size_t>(mois - 1);
}

// Added as unsigned because signed overflow is undefined in C++.
int32_t Somme(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

int32_t TFixedArrayOfValeurMensuelle::GetValeurMensuelle(int mois) const { return FValeurs[IndiceMois(mois)]; }

void TFixedArrayOfValeurMensuelle::SetValeurMensuelle(int mois, int32_t valeur) { FValeurs[IndiceMois(mois)] = valeur; }

void TFixedArrayOfValeurMensuelle::Ajouter(const TFixedArrayOfValeurMensuelle& tableau, TypeDomaineMensuel filtre) {
  for (int m = 1; m <= 13; ++m)
    if (MoisDansDomaine(filtre, m)) FValeurs[IndiceMois(m)] = Somme(FValeurs[IndiceMois(m)], tableau.FValeurs[IndiceMois(m)]);
}

int32_t TFixedArrayOfValeurMensuelle::Cumuler(TypeDomaineMensuel filtre) const {
  int32_t total = 0;
  for (int m = 1; m <= 13; ++m)
    if (MoisDansDomaine(filtre, m)) total = Somme(total, FValeurs[IndiceMois(m)]);
  return total;
}

void TFixedArrayOfValeurMensuelle::Remplir(int32_t valeur, TypeDomaine domaine, int jour, TDateTime premiereDate) {
  Vider();
  if (jour < 0) return;
  TDateTime date(premiereDate.Valeur() + jour);
  // Month 1 comes from week 1's date even when the domain leaves that week out.
  const TDateDecomposee origine = DecodeDateTime(date);
  // The date advances in the loop header, so skipped weeks still move it by 7 days.
  for (int semaine = 1; semaine <= 52; ++semaine, date = TDateTime(date.Valeur() + 7)) {
    if (!domaine.Contient(semaine)) continue;
    const TDateDecomposee d = DecodeDateTime(date);
    // From a September origin, January of the next year gives 12 + (1 - 9) + 1 = 5.
    const int mois = (d.Annee - origine.Annee) * 12 + (d.Mois - origine.Mois) + 1;
    // 52 weeks span at most 13 calendar months.
    if (mois >= 1 && mois <= 13) FValeurs[IndiceMois(mois)] = Somme(FValeurs[IndiceMois(mois)], valeur);
  }
}

void TFixedArrayOfValeurMensuelleKC::RemplirKC(int32_t valeur, TypeDomaine filtre, bool nonPlace, int jour,
                                               TDateTime premiereDate) {
  // The -1 makes Remplir stop after emptying; the day of an unplaced course is never converted.
  Remplir(valeur, filtre, nonPlace ? -1 : TJourKC::IJourKCEnIJourOuvreDesLibrairies(jour), premiereDate);
}

}  // namespace kc
