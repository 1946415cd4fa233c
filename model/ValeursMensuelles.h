#pragma once
// A value per month of the school year (months 1 to 13: month 1 is the
// calendar month holding the first counted date, and 52 weeks can touch 13
// calendar months). Month filters are sets of month indexes stored in two
// bytes, bit m for month m.

#include <array>
#include <cstdint>

#include "core/base/DateTime.h"
#include "model/Domaine.h"

namespace kc {

using TypeDomaineMensuel = uint16_t;       // bit m = month m
using TypeIntegerParMois = std::array<int32_t, 13>;

// Month indexes are TypeIntervalleDomaineMensuel (1..13). Every month 1..13:
inline constexpr TypeDomaineMensuel cDomaineMensuelComplet = 16382;

constexpr bool MoisDansDomaine(TypeDomaineMensuel d, int mois) { return mois >= 1 && mois <= 13 && ((d >> mois) & 1); }

class TFixedArrayOfValeurMensuelle {
 public:
  virtual ~TFixedArrayOfValeurMensuelle() = default;

  // ERangeError outside months 1 to 13.
  int32_t GetValeurMensuelle(int mois) const;
  void SetValeurMensuelle(int mois, int32_t valeur);
  void Vider() { FValeurs.fill(0); }
  void Copier(const TFixedArrayOfValeurMensuelle& tableau) { FValeurs = tableau.FValeurs; }
  // Adds the other's value of each month of the filter (wrapping on 32 bits).
  void Ajouter(const TFixedArrayOfValeurMensuelle& tableau, TypeDomaineMensuel filtre);
  // The sum of the months of the filter (wrapping on 32 bits).
  int32_t Cumuler(TypeDomaineMensuel filtre) const;
  // Empties, then adds `valeur` once per week 1..52 of the domain to the
  // month of that week's day `jour` (days after `premiereDate`, which is the
  // first day of week 1). A negative day only empties.
  void Remplir(int32_t valeur, TypeDomaine domaine, int jour, TDateTime premiereDate);

  friend bool operator==(const TFixedArrayOfValeurMensuelle& a, const TFixedArrayOfValeurMensuelle& b) {
    return a.FValeurs == b.FValeurs;
  }

 protected:
  TypeIntegerParMois FValeurs{};
};

class TFixedArrayOfValeurMensuelleKC : public TFixedArrayOfValeurMensuelle {
 public:
  // `jour` is the product day 1..7 of a placed course; an unplaced course
  // leaves every month at 0.
  void RemplirKC(int32_t valeur, TypeDomaine filtre, bool nonPlace, int jour, TDateTime premiereDate);
};

}  // namespace kc
