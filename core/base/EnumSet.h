#pragma once
// EnumSet<E, Min, Max>: a set of the ordinal values Min..Max of E, stored as
// the stored and sent sets are: (Max div 8) - (Min div 8) + 1 bytes, element
// e at bit (e - 8 * (Min div 8)) counted from the lowest bit of the first
// byte. The bytes are the whole object, so a formatter writes a set from its
// address with FaireInfoTypeEnsemble(nom, Min, Max); Octets() gives them
// explicitly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace kc {

template <class E, int Min, int Max>
class EnumSet {
  static_assert(Min >= 0 && Min <= Max && Max <= 255, "set elements are ordinals 0..255");

 public:
  using Element = E;
  static constexpr int Premier = Min;
  static constexpr int Dernier = Max;
  static constexpr size_t Taille = static_cast<size_t>(Max / 8 - Min / 8 + 1);
  static constexpr int Base = 8 * (Min / 8);

  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> elements) {
    for (E e : elements) Inclure(e);
  }

  // Elements outside Min..Max are neither stored nor found.
  static constexpr bool DansBornes(E e) {
    int o = static_cast<int>(e);
    return o >= Min && o <= Max;
  }
  constexpr bool Contient(E e) const {
    if (!DansBornes(e)) return false;
    int b = static_cast<int>(e) - Base;
    return (FOctets[b / 8] >> (b % 8)) & 1;
  }
  constexpr EnumSet& Inclure(E e) {
    if (DansBornes(e)) {
      int b = static_cast<int>(e) - Base;
      FOctets[b / 8] = static_cast<uint8_t>(FOctets[b / 8] | (1u << (b % 8)));
    }
    return *this;
  }
  constexpr EnumSet& Exclure(E e) {
    if (DansBornes(e)) {
      int b = static_cast<int>(e) - Base;
      FOctets[b / 8] = static_cast<uint8_t>(FOctets[b / 8] & ~(1u << (b % 8)));
    }
    return *this;
  }
  constexpr bool Vide() const {
    for (uint8_t o : FOctets)
      if (o) return false;
    return true;
  }
  constexpr int Nombre() const {
    int n = 0;
    for (int o = Min; o <= Max; ++o) n += Contient(static_cast<E>(o));
    return n;
  }

  // Union, difference, intersection, as the + - * of the original sets.
  constexpr EnumSet operator+(const EnumSet& o) const { return Combiner(o, [](uint8_t a, uint8_t b) { return a | b; }); }
  constexpr EnumSet operator-(const EnumSet& o) const { return Combiner(o, [](uint8_t a, uint8_t b) { return a & ~b; }); }
  constexpr EnumSet operator*(const EnumSet& o) const { return Combiner(o, [](uint8_t a, uint8_t b) { return a & b; }); }
  // Inclusion: every element of this set is in o.
  constexpr bool operator<=(const EnumSet& o) const { return (*this - o).Vide(); }
  constexpr bool operator==(const EnumSet&) const = default;

  const std::array<uint8_t, Taille>& Octets() const { return FOctets; }
  // Takes the stored bytes as they are, bits outside Min..Max cleared.
  static EnumSet DepuisOctets(const uint8_t* octets) {
    EnumSet r;
    for (size_t i = 0; i < Taille; ++i) r.FOctets[i] = static_cast<uint8_t>(octets[i] & MasqueOctet(i));
    return r;
  }

 private:
  template <class F>
  constexpr EnumSet Combiner(const EnumSet& o, F f) const {
    EnumSet r;
    for (size_t i = 0; i < Taille; ++i) r.FOctets[i] = static_cast<uint8_t>(f(FOctets[i], o.FOctets[i]));
    return r;
  }

  // The bits of byte i that stand for elements of Min..Max.
  static constexpr uint8_t MasqueOctet(size_t i) {
    uint8_t m = 0;
    for (int b = 0; b < 8; ++b) {
      int o = Base + static_cast<int>(i) * 8 + b;
      if (o >= Min && o <= Max) m = static_cast<uint8_t>(m | (1u << b));
    }
    return m;
  }
  std::array<uint8_t, Taille> FOctets{};
};

}  // namespace kc
