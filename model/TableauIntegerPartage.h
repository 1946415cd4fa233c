#pragma once
// An integer array shared by reference, as a parameter block hands out its
// lists of places: copies share one array, which nobody changes; two values
// are equal only when they are the same array (or both empty), whatever
// their contents. Recorded as an integer-array parameter.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/BlocParametres.h"

namespace kc {

class TTableauIntegerPartage {
 public:
  // The empty array.
  TTableauIntegerPartage() = default;
  // A new array holding `valeurs` (the empty array when there are none).
  explicit TTableauIntegerPartage(std::vector<int32_t> valeurs)
      : FValeurs(valeurs.empty() ? nullptr : std::make_shared<const std::vector<int32_t>>(std::move(valeurs))) {}

  const std::vector<int32_t>& Valeurs() const { return FValeurs ? *FValeurs : Vide(); }
  size_t Taille() const { return Valeurs().size(); }
  bool EstVide() const { return Valeurs().empty(); }

  // The same array.
  friend bool operator==(const TTableauIntegerPartage& a, const TTableauIntegerPartage& b) {
    return a.FValeurs == b.FValeurs;
  }

 private:
  static const std::vector<int32_t>& Vide() {
    static const std::vector<int32_t> vide;
    return vide;
  }
  std::shared_ptr<const std::vector<int32_t>> FValeurs;
};

template <>
struct TValeurBloc<TTableauIntegerPartage> {
  using Tableau = TValeurBloc<std::vector<int32_t>>;
  static void Ecrire(IFormatter* f, const TTableauIntegerPartage& v) { Tableau::Ecrire(f, v.Valeurs()); }
  static void Lire(IFormatter* f, TTableauIntegerPartage& v) {
    std::vector<int32_t> lu;
    Tableau::Lire(f, lu);
    v = TTableauIntegerPartage(std::move(lu));
  }
  static Intf<ICustomParametre> Parametre(const TTableauIntegerPartage& v, std::string_view nom) {
    return Tableau::Parametre(v.Valeurs(), nom);
  }
  static TTableauIntegerPartage Depuis(const TDictionnaireParametres& d, std::string_view nom) {
    return TTableauIntegerPartage(Tableau::Depuis(d, nom));
  }
};

}  // namespace kc
