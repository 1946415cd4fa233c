#pragma once
// The resources a printed or exported timetable covers: (resource number,
// printing genre) pairs in a list passed by value (copies share their
// storage until one is written), and the arrays made from numbers or rid of
// duplicates.

#include <cstdint>
#include <span>
#include <vector>

#include "core/xi/Listes.h"
#include "model/ImportExport.h"

namespace kc {

struct TypeRessourceImp {
  uint32_t Numero = 0;
  TypeGenreRessourceImp Genre = ProfesseurImp;

  void Init(uint32_t ANumero, TypeGenreRessourceImp AGenre) {
    Numero = ANumero;
    Genre = AGenre;
  }
  friend bool operator==(const TypeRessourceImp& a, const TypeRessourceImp& b) {
    return a.Numero == b.Numero && a.Genre == b.Genre;
  }
};

// Grows to 8 elements, then by half its count; IndexOf answers -(count + 1)
// when absent; a negative position counts from the end, one outside the
// list raises ERangeError.
class TypeListeRessourceImp : public TListeNombres_<TypeRessourceImp> {
  using B = TListeNombres_<TypeRessourceImp>;

 public:
  using B::Append;
  using B::B;
  // Appends the other list's elements in order (the list itself may be given).
  void Append(const TypeListeRessourceImp& AAutre) {
    const std::vector<TypeRessourceImp> v = AAutre.Items();
    Append(std::span<const TypeRessourceImp>(v));
  }
  int32_t Capacite() const { return B::Capacite(); }
};

// One element per number, all of the genre, in order.
void TableauRessourcesImpDeNumeros(std::span<const uint32_t> ANumeros, TypeGenreRessourceImp AGenre,
                                   std::vector<TypeRessourceImp>& AResultat);
// The elements in order, each kept at its first occurrence only.
void TableauRessourcesImpSansDoublons(std::span<const TypeRessourceImp> ASource,
                                      std::vector<TypeRessourceImp>& AResultat);

}  // namespace kc
