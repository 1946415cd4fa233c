#pragma once
// TProprietes: a named tree of typed values addressed by dotted paths such as
// "Impression.Marges.Haut". Names are compared without regard to case (French
// collation, case ignored) and kept in that order. A tree owns its values, and
// through them its sub-trees.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"

namespace kc {

class EExceptionPropriete : public Exception {
 public:
  using Exception::Exception;
};
class EExceptionProprieteTypeMismatch : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
class EExceptionProprieteInexistante : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
class EExceptionProprietePathInvalide : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
// A name added twice at the same level.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

class TProprietes;

enum TypeTypeProp : uint8_t {
  tvInteger,
  tvCardinal,
  tvInt64,
  tvExtended,
  tvString,
  tvBoolean,
  tvProprietes,
  tvSet,
  tvBlob,
  tvTDateTime,
};

// A set of 0..255 in 32 bytes (bit i of byte i / 8 for member i).
using TypeByteSet = std::array<uint8_t, 32>;
// Whether element i (0 to 255) belongs to the set.
inline bool Membre(const TypeByteSet& s, int i) { return (s[static_cast<size_t>(i) / 8] >> (i % 8)) & 1; }

// One typed value, freely copied. A tvProprietes value only points to a
// sub-tree: the tree that stores the value (through its TValeurProp) owns it,
// and a value never frees one.
struct TypeValeurProp {
  std::string VString;
  TypeTypeProp TypeProp = tvInteger;
  int32_t VInteger = 0;
  uint32_t VCardinal = 0;
  int64_t VInt64 = 0;
  long double VExtended = 0;
  TDateTime VTDateTime;
  bool VBoolean = false;
  TypeByteSet VSet{};
  TProprietes* VProprietes = nullptr;  // not owned
  std::vector<uint8_t> VBuffer;  // the bytes of a blob
  int32_t VTaille() const { return static_cast<int32_t>(VBuffer.size()); }

  static TypeValeurProp DeInteger(int32_t v);
  static TypeValeurProp DeCardinal(uint32_t v);
  static TypeValeurProp DeInt64(int64_t v);
  static TypeValeurProp DeExtended(long double v);
  static TypeValeurProp DeDateTime(TDateTime v);
  static TypeValeurProp DeString(std::string_view v);
  static TypeValeurProp DeBoolean(bool v);
  // The value points to the tree; storing it in a tree stores a copy of the
  // tree (hand a tree over with TProprietes::AjouterSousArbre).
  static TypeValeurProp DeProprietes(TProprietes* v);
  static TypeValeurProp DeSet(const TypeByteSet& v);
  static TypeValeurProp DeBlob(const void* octets, size_t taille);

  // Each raises EExceptionProprieteTypeMismatch "Type mismatch : %d attendu %d
  // trouvé" when the value has another type.
  int32_t EnInteger() const;
  uint32_t EnCardinal() const;
  int64_t EnInt64() const;
  long double EnExtended() const;
  TDateTime EnDateTime() const;
  std::string EnString() const;
  bool EnBoolean() const;
  TProprietes* EnProprietes() const;
  TypeByteSet EnSet() const;

  // Same type and same value: Integer, Cardinal, Boolean, TDateTime and Int64
  // by value; Extended with a relative tolerance of 1e-16; strings
  // case-sensitively in the French locale; sets by their bytes; blobs by size
  // and bytes; sub-trees by identity. Both operands are left untouched.
  friend bool operator==(const TypeValeurProp& a, const TypeValeurProp& b);
  friend bool operator!=(const TypeValeurProp& a, const TypeValeurProp& b) { return !(a == b); }

 private:
  void Verifier(TypeTypeProp attendu) const;
};

// A stored value; it owns its sub-tree, which FValeur.VProprietes points to.
class TValeurProp {
 public:
  // Stores a copy of the value; a sub-tree it points to is copied too, so the
  // caller's tree stays the caller's.
  explicit TValeurProp(const TypeValeurProp& val);
  // Takes the tree over: a tvProprietes value pointing to it (null: no tree).
  explicit TValeurProp(std::unique_ptr<TProprietes> sousArbre);
  static std::unique_ptr<TValeurProp> CreateSet(int taille, const void* ensemble);
  static std::unique_ptr<TValeurProp> CreateBlob(const void* octets, size_t taille);
  static std::unique_ptr<TValeurProp> CreateBlobVide();
  ~TValeurProp();
  TValeurProp(const TValeurProp&) = delete;
  TValeurProp& operator=(const TValeurProp&) = delete;

  // Hands the sub-tree over to the caller; the value then points to none.
  std::unique_ptr<TProprietes> PrendreSousArbre();

  TypeValeurProp FValeur;

 private:
  std::unique_ptr<TProprietes> FSousArbre;
};

class TProprietes {
 public:
  enum TypeSensLiaison { sLire, sEcrire };

  struct TypeCoupleEnumere {
    std::string PathProp;
    TypeValeurProp ValeurProp;
  };

  // Walks the leaves of a tree in name order, depth first; a sub-tree is not
  // yielded itself.
  class TEnumerateurProprietes {
   public:
    TEnumerateurProprietes(const TProprietes* props, std::string prefixe);
    bool MoveNext();
    TypeCoupleEnumere GetCurrent() const;

   private:
    const TProprietes* Props;
    int Indice = -1;
    std::string Prefixe;
    std::unique_ptr<TEnumerateurProprietes> Fils;
  };

  TProprietes() = default;
  ~TProprietes();
  TProprietes(const TProprietes&) = delete;
  TProprietes& operator=(const TProprietes&) = delete;

  // Frees every value of this level, and so every sub-tree.
  void Vider();

  // Stores the value object at the path (creating the sub-trees on the way);
  // modifiable: an existing value is replaced. A name already present and not
  // modifiable raises EStringListError; the value object is freed on failure.
  void SetValeur(std::string_view path, std::unique_ptr<TValeurProp> valeur, bool modifiable);
  // Stores a copy of the value (and of a sub-tree it points to).
  void Ajouter(std::string_view path, const TypeValeurProp& val);
  // Hands the tree over to this tree, stored at the path (not modifiable).
  void AjouterSousArbre(std::string_view path, std::unique_ptr<TProprietes> sousArbre);
  void AjouterSet(std::string_view path, const void* ensemble, int taille);
  void Affecter(std::string_view path, const TypeValeurProp& val);

  // sLire: the variable takes the stored value when the path exists (a type
  // mismatch raises); sEcrire: the variable's value is added (Ajouter).
  void Lier(std::string_view path, int32_t& val, TypeSensLiaison mode);
  void Lier(std::string_view path, uint32_t& val, TypeSensLiaison mode);
  void Lier(std::string_view path, int64_t& val, TypeSensLiaison mode);
  void Lier(std::string_view path, long double& val, TypeSensLiaison mode);
  void Lier(std::string_view path, TDateTime& val, TypeSensLiaison mode);
  void Lier(std::string_view path, std::string& val, TypeSensLiaison mode);
  void Lier(std::string_view path, bool& val, TypeSensLiaison mode);
  // A one-byte enumeration stored as tvInteger; reading takes the low byte of
  // the stored value without checking its type.
  void LierEnum(std::string_view path, uint8_t& val, TypeSensLiaison mode);
  template <class E>
  void LierEnum(std::string_view path, E& val, TypeSensLiaison mode) {
    static_assert(sizeof(E) == 1, "one-byte enumerations");
    uint8_t v = static_cast<uint8_t>(val);
    LierEnum(path, v, mode);
    val = static_cast<E>(v);
  }
  void LierSet(std::string_view path, void* ensemble, int taille, TypeSensLiaison mode);

  bool GetSet(std::string_view path, void* ensemble, int taille) const;
  bool ChercherValeur(std::string_view path, TypeValeurProp& valeur) const;
  // Raises EExceptionProprieteInexistante "Propriété non trouvée : %s".
  TypeValeurProp GetAvecException(std::string_view path) const;
  bool ProprieteExiste(std::string_view path) const;
  // Takes the sub-tree at the path out of its parent; null when the first
  // name is absent.
  std::unique_ptr<TProprietes> DetacherSousPropriete(std::string_view path);

  int NbProprietes() const { return static_cast<int>(FProps.size()); }
  // The entry at that position in name order; raises
  // EExceptionProprieteInexistante "Index propriété hors limites (%d)".
  void GetPropNumero(int numero, std::string& nom, TypeValeurProp& valeur) const;

  TEnumerateurProprietes GetEnumerator() const { return TEnumerateurProprietes(this, ""); }
  // Every leaf with its dotted path, in the walking order.
  std::vector<TypeCoupleEnumere> Feuilles() const;

  std::unique_ptr<TProprietes> CreerCopie() const;
  // Exchanges the entries of the two trees.
  void Echanger(TProprietes& autre) noexcept { FProps.swap(autre.FProps); }

 private:
  using TEntree = std::pair<std::string, std::unique_ptr<TValeurProp>>;
  // Position of the name, or where it would go; trouve tells which.
  size_t Chercher(std::string_view nom, bool& trouve) const;
  void LierValeur(std::string_view path, TypeValeurProp& variable, TypeTypeProp type, TypeSensLiaison mode);

  std::vector<TEntree> FProps;  // sorted by name, case ignored
};

// Text form of sets of 0..255: "[1,3..5,9]".
class TEncodageSetOf {
 public:
  static bool EncoderSetOfEnCHaine(std::string& chaine, const TypeByteSet& ensemble);
  static bool DecoderChaineEnSetOf(std::string_view chaine, TypeByteSet& ensemble);
};

}  // namespace kc
