#pragma once
// The codec of file records: a record declared once with
// BOOST_DESCRIBE_STRUCT (a record of more than 52 fields puts the first ones
// in a described base struct) is turned, once per type, by the service type
// builder (core/rpc/InfoTypeServiceNatif.h) into the record serialiser of the
// service descriptions. One serialiser thus writes and reads the same values
// in service calls and in base files.
//
// What a field becomes (docs/formats/enregistrements-fichier.md): every
// scalar its raw little-endian bytes at its declared size, a set its stored
// bytes (3 written as 4), a week domain its 8 bytes, a GUID or an MD5 print
// 16 bytes, a TypeChaineCourteN its length and N UTF-16 characters, a
// string an Int32 then the formatter's encoding, a static array its
// elements, a dynamic array an Int32 count then its elements, a nested record
// its fields. A reference to another table is its ident (a Cardinal).
//
// Reading outside input: a dynamic array's count or a string's length that
// the bytes left cannot hold raises EReadError ("Erreur de lecture du flux")
// before anything is allocated, and so does an enumeration's value outside
// its described values; the bits of a set outside its bounds are cleared and
// a Boolean byte other than 0 reads as true.
//
// A binary formatter reading straight from memory (the base image, a base
// file's sections) reads through the record's read plan
// (PlanLectureEnregistrement.h), worked out once: the same bytes and errors.

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/base/Exception.h"
#include "core/rpc/InfoTypeServiceNatif.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/xi/InfosChamps.h"
#include "model/services/TypesServices.h"
#include "netbase/NetDonnee.h"
#include "netbase/PlanLectureEnregistrement.h"

namespace kc {

namespace codec {

using detail::EstTableauParEnum;

// An enumeration is stored on one byte, on two above 256 values: its C++
// type must have that size.
template <class E>
constexpr bool EnumerationBienTaillee() {
  if constexpr (boost::describe::has_describe_enumerators<E>::value) {
    constexpr size_t n = boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value;
    return sizeof(E) == (n <= 256 ? 1 : 2);
  } else {
    return sizeof(E) <= 2;
  }
}

template <class T>
constexpr bool ChampValide();

template <class T, template <class...> class L, class... D>
constexpr bool MembresValides(L<D...>) {
  return (ChampValide<infonatif::TypeMembre<T, D>>() && ...);
}

// Whether every field of T, its elements and nested fields included, has the
// stored size of its kind.
template <class T>
constexpr bool ChampValide() {
  if constexpr (std::is_enum_v<T>) {
    return EnumerationBienTaillee<T>();
  } else if constexpr (natif::EstVector<T>::value || natif::EstArray<T>::value) {
    return ChampValide<typename T::value_type>();
  } else if constexpr (EstTableauParEnum<T>::value) {
    return ChampValide<typename EstTableauParEnum<T>::Element>();
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    return MembresValides<T>(infonatif::Membres<T>{});
  } else {
    return true;
  }
}

template <class T>
constexpr bool AvecEnumerationBornee();

template <class T, template <class...> class L, class... D>
constexpr bool MembresAvecEnumerationBornee(L<D...>) {
  return (AvecEnumerationBornee<infonatif::TypeMembre<T, D>>() || ...);
}

// Whether T holds, anywhere, an enumeration whose described values do not
// fill its stored size (its values are then checked when read).
template <class T>
constexpr bool AvecEnumerationBornee() {
  if constexpr (std::is_enum_v<T>) {
    return boost::describe::has_describe_enumerators<T>::value;
  } else if constexpr (natif::EstVector<T>::value || natif::EstArray<T>::value) {
    return AvecEnumerationBornee<typename T::value_type>();
  } else if constexpr (EstTableauParEnum<T>::value) {
    return AvecEnumerationBornee<typename EstTableauParEnum<T>::Element>();
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    return MembresAvecEnumerationBornee<T>(infonatif::Membres<T>{});
  } else {
    return false;
  }
}

// Whether every enumeration in v holds one of its described values' range.
template <class T>
bool EnumerationsDansLeursBornes(const T& v) {
  if constexpr (!AvecEnumerationBornee<T>()) {
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    const int64_t o = static_cast<int64_t>(v);
    return o >= infonatif::MinEnum<T>() && o <= infonatif::MaxEnum<T>();
  } else if constexpr (natif::EstVector<T>::value || natif::EstArray<T>::value) {
    for (const auto& e : v)
      if (!EnumerationsDansLeursBornes(e)) return false;
    return true;
  } else if constexpr (EstTableauParEnum<T>::value) {
    for (const auto& e : v.FValeurs)
      if (!EnumerationsDansLeursBornes(e)) return false;
    return true;
  } else {
    bool valide = true;
    boost::mp11::mp_for_each<infonatif::Membres<T>>(
        [&](auto d) { valide = valide && EnumerationsDansLeursBornes(v.*decltype(d)::pointer); });
    return valide;
  }
}

}  // namespace codec

// The codec of the file record F: one per type, built on first use and
// shared (writing and reading keep no state in it).
template <class F>
class TCodecEnregistrement {
  static_assert(boost::describe::has_describe_members<F>::value, "a file record is declared with BOOST_DESCRIBE_STRUCT");
  static_assert(codec::ChampValide<F>(), "an enumeration of a file record takes 1 byte (2 above 256 values)");

 public:
  // The record's size in the 32-bit layout (what an "MA" command carries).
  static constexpr int32_t Taille32 = TailleServiceDe<F>();

  static const TCodecEnregistrement& Instance() {
    static const TCodecEnregistrement codec;
    return codec;
  }

  // Raises EWriteError when the formatter refuses a value.
  void Ecrire(IFormatter* formateur, const F& enregistrement) const {
    if (FSerialisateur->ValeurVersFormateur(&enregistrement, formateur, false) < 0) throw EWriteError();
  }
  // Raises EReadError when the bytes are short, a count is out of bounds or
  // an enumeration's value is beyond its last; the record then holds what
  // was read so far.
  void Lire(IFormatter* formateur, F& enregistrement) const {
    if (FSerialisateur->FormateurVersValeur(&enregistrement, formateur, false) < 0) throw EReadError();
    if (!codec::EnumerationsDansLeursBornes(enregistrement)) throw EReadError();
  }
  // The same from a binary formatter reading straight from `memoire` (its
  // MemoireDirecte), through the record's read plan: same bytes, values and
  // errors.
  void LireEnMemoire(TBinaryFormatter& formateur, TMemoryStream& memoire, F& enregistrement) const {
    if (!FPlan.Lire(formateur, memoire, &enregistrement)) {
      Lire(formateur.AsIFormatter(), enregistrement);
      return;
    }
    if (!codec::EnumerationsDansLeursBornes(enregistrement)) throw EReadError();
  }
  ISerialisateurParametre* Serialisateur() const { return FSerialisateur.get(); }
  const TPlanLectureEnregistrement& Plan() const { return FPlan; }

 private:
  TCodecEnregistrement()
      : FSerialisateur(CreerSerialisateurParametre(InfoTypeServiceDe<F>())), FPlan(CreerPlan(FSerialisateur.get())) {
    if (!FSerialisateur) throw Exception("Enregistrement sans sérialisateur");
  }
  static TPlanLectureEnregistrement CreerPlan(ISerialisateurParametre* serialisateur) {
    F echantillon{};
    return TPlanLectureEnregistrement(serialisateur, &echantillon, sizeof(F));
  }
  Intf<ISerialisateurParametre> FSerialisateur;
  TPlanLectureEnregistrement FPlan;
};

namespace codec {
template <class F>
class TSerialiseur : public TSerialiseurEnregistrement {
 public:
  void Ecrire(IFormatter* formateur, const void* record) const override {
    TCodecEnregistrement<F>::Instance().Ecrire(formateur, *static_cast<const F*>(record));
  }
  void Lire(IFormatter* formateur, void* record) const override {
    TCodecEnregistrement<F>::Instance().Lire(formateur, *static_cast<F*>(record));
  }
  void LireEnMemoire(TBinaryFormatter& formateur, TMemoryStream& memoire, void* record) const override {
    TCodecEnregistrement<F>::Instance().LireEnMemoire(formateur, memoire, *static_cast<F*>(record));
  }
  uint32_t OctetsLusMinimum() const override { return TCodecEnregistrement<F>::Instance().Plan().OctetsMinimum(); }
};
}  // namespace codec

// The enumeration E stored as a Cardinal (older records): a value beyond its
// last raises EExceptionLectureFichier, as a record that cannot be read.
template <class E>
E EnumerationDeCardinal(uint32_t valeur) {
  static_assert(boost::describe::has_describe_enumerators<E>::value, "a described enumeration");
  if (static_cast<int64_t>(valeur) < infonatif::MinEnum<E>() || static_cast<int64_t>(valeur) > infonatif::MaxEnum<E>())
    throw EExceptionLectureFichier();
  return static_cast<E>(valeur);
}

// The record serialiser of a network table over the file record F; its size
// is the 32-bit layout's.
template <class F>
class TSerialiseurEnregistrementCodec : public TSerialiseurBuffersType<F, codec::TSerialiseur<F>> {
 public:
  int32_t Taille() const override { return TCodecEnregistrement<F>::Taille32; }
};

}  // namespace kc
