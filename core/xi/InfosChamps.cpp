/*
 * Turns type descriptions into a flat, named list of a record's fields and builds multi-field
 * comparators from it. TInfosChamps walks a type's members, with Ajouter and AjouterChamp calling
 * each other, and stores offsets from the start of the outermost record. TInfoChamp copies the
 * comparer and serialiser from its type, and TComparateurChamps copies offset and comparer again,
 * so a comparer must be replaced before a comparator is built on it. TInfosChamps owns the
 * TInfoChamp objects; comparators only borrow them.
 */
#include "core/xi/InfosChamps.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/text/Format.h"
#include "core/stream/Formatter.h"
#include "platform/Casse.h"
#include "platform/Collation.h"
#include "platform/Utf16.h"

namespace kc {

std::string NomTypeKind(TTypeKind k) {
  const char* n = boost::describe::enum_to_string(k, nullptr);
  return n ? n : "tkUnknown";
}

namespace detail {

std::string NomDeType(const std::type_info& ti) { return boost::core::demangle(ti.name()); }

void TexteEntier(int64_t v, std::string& t) { t = std::to_string(v); }
void TexteNonSigne(uint64_t v, std::string& t) { t = std::to_string(v); }
void TexteReel(double v, std::string& t) {
  // The shortest decimal text that reads back as the same double fits well within 64 bytes. No
  // terminator is written, so r.ptr marks the end.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  t.assign(buf, r.ptr);
}
void TexteChar16(char16_t v, std::string& t) { t = platform::Utf16VersUtf8(std::u16string_view(&v, 1)); }

}  // namespace detail

// ---------------------------------------------------------------------------
// Comparers

namespace {

// Copies the values out because a field need not be aligned, and compares instead of subtracting,
// which could overflow for wide integers.
template <class T>
int32_t Cmp(const void* a, const void* b) {
  T x, y;
  std::memcpy(&x, a, sizeof(T));
  std::memcpy(&y, b, sizeof(T));
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

int32_t TBaseComparer::ComparerAnsiChar(const void* a, const void* b) { return Cmp<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerBoolean(const void* a, const void* b) { return Cmp<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerByte(const void* a, const void* b) { return Cmp<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerCardinal(const void* a, const void* b) { return Cmp<uint32_t>(a, b); }
int32_t TBaseComparer::ComparerWord(const void* a, const void* b) { return Cmp<uint16_t>(a, b); }
int32_t TBaseComparer::ComparerChar(const void* a, const void* b) { return Cmp<uint16_t>(a, b); }
int32_t TBaseComparer::ComparerInteger(const void* a, const void* b) { return Cmp<int32_t>(a, b); }
int32_t TBaseComparer::ComparerInt64(const void* a, const void* b) { return Cmp<int64_t>(a, b); }
// Orders pointers by address; the objects they point to are not read.
int32_t TBaseComparer::ComparerTObject(const void* a, const void* b) { return Cmp<uintptr_t>(a, b); }
// Exact comparison of the stored double, without the tolerance that ComparerReal applies.
int32_t TBaseComparer::ComparerDate(const void* a, const void* b) { return Cmp<double>(a, b); }

int32_t TBaseComparer::ComparerReal(const void* a, const void* b) {
  // Also needed for infinities: inf - inf is NaN, which fails the tolerance test below, so an
  // infinity compared with itself would otherwise give 1.
  if (std::memcmp(a, b, sizeof(double)) == 0) return 0;
  double x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  // Equal within a relative tolerance of 1e-12 (absolute near zero).
  double tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
  // With x = 1000000 and y = 1000000.0000005 the tolerance is 1e-6 and the difference 5e-7, so the
  // result is 0. When either value is below 1 in magnitude, the floor of 1e-12 applies.
  if (std::fabs(x - y) <= tolerance) return 0;
  return x < y ? -1 : 1;
}

int32_t TBaseComparer::ComparerTexte(const void* a, const void* b) {
  return platform::ComparerTexte(*static_cast<const std::string*>(a), *static_cast<const std::string*>(b));
}

int32_t TBaseComparer::ComparerTGUID(const void* a, const void* b) {
  int r = std::memcmp(a, b, sizeof(TGUID));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Length decides first and the bytes only between equal lengths, so {9} sorts before {1, 2}. This
// is not dictionary order.
int32_t TBaseComparer::ComparerBlob(const void* a, const void* b) {
  const auto& x = *static_cast<const std::vector<uint8_t>*>(a);
  const auto& y = *static_cast<const std::vector<uint8_t>*>(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  // The data() of an empty vector may be null, which memcmp must not receive even for a length of
  // 0.
  if (x.empty()) return 0;
  int r = std::memcmp(x.data(), y.data(), x.size());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Serialisers: mode 0 writes, any other mode reads.

#define KC_SERIALISEUR(TYPE, ECRIRE, LIRE)                                               \
  void TTraitsChamp<TYPE>::Serialiser(int32_t mode, TYPE& v, IFormatterTypesSimples& f) { \
    if (mode == 0)                                                                        \
      f.ECRIRE(v);                                                                        \
    else                                                                                  \
      f.LIRE(v);                                                                          \
  }
// Each use defines the Serialiser that the matching TTraitsChamp declares in the header;
// Construire wraps it in the type's Serialiseur pointer. Reading overwrites v in place.
KC_SERIALISEUR(uint32_t, EcrireCardinal, LireCardinal)
KC_SERIALISEUR(int32_t, EcrireInteger, LireInteger)
KC_SERIALISEUR(uint16_t, EcrireWord, LireWord)
KC_SERIALISEUR(bool, EcrireBoolean, LireBoolean)
KC_SERIALISEUR(double, EcrireReal, LireReal)
KC_SERIALISEUR(char16_t, EcrireChar, LireChar)
KC_SERIALISEUR(std::string, EcrireString, LireString)
KC_SERIALISEUR(TDateTime, EcrireDateTime, LireDateTime)
#undef KC_SERIALISEUR

void SerialiserOctet(int32_t mode, uint8_t& v, IFormatterTypesSimples& f) {
  // TTraitsChamp<uint8_t> declares no Serialiser, so a plain byte field has none. This free
  // function is for traits that define their own, such as those derived from
  // TTraitsChampEnumereOctet.
  if (mode == 0)
    f.EcrireByte(v);
  else
    f.LireByte(v);
}

// ---------------------------------------------------------------------------
// TDebugStream

void TDebugStream::AjouterChaine(std::string_view texte) {
  uint32_t n = static_cast<uint32_t>(texte.size());
  // Shifting keeps the low byte first whatever the host's byte order: a length of 300 (0x12C) is
  // written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) FOctets.push_back(static_cast<uint8_t>(n >> (8 * i)));
  FOctets.insert(FOctets.end(), texte.begin(), texte.end());
}

// ---------------------------------------------------------------------------
// TInfoChamp

TInfoChamp::TInfoChamp(const TInfoChamp* parent, std::string nom, size_t offset, const TTypeInfo* type)
    : FNomChamp(std::move(nom)),
      FParent(parent),
      FOffset(offset),
      FSize(type ? static_cast<int32_t>(type->Taille) : -1),
      FTypeInfo(type),
      FTypeKind(type ? type->Genre : TTypeKind::tkUnknown),
      FComparateur(type ? type->Comparateur : nullptr),
      FSerialiseur(type ? type->Serialiseur : nullptr),
      FStringRepr(type ? type->StringRepr : nullptr) {}

// Looks at the ancestors only; the field's own text form does not count.
bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* p = FParent; p; p = p->FParent)
    if (p->FStringRepr) return true;
  return false;
}

void TInfoChamp::StrContenuChamp(const void* record, std::string& texte) const {
  try {
    texte.clear();
    const void* v = Adresse(record);
    // The order of the tests matters: a declared text form wins over the default text, and both
    // win over the kind. A TGUID, of kind tkRecord, therefore shows its value and not
    // "(enregistrement)".
    if (FStringRepr) {
      FStringRepr->ToStringRepr(v, texte);
    } else if (FTypeInfo && FTypeInfo->Texte) {
      FTypeInfo->Texte(v, texte);
    } else if (FTypeKind == TTypeKind::tkRecord) {
      texte = "(enregistrement)";
    } else if (FTypeKind == TTypeKind::tkArray) {
      texte = "(tableau)";
    } else if (FTypeKind == TTypeKind::tkClass) {
      texte = Format("$%.16x", {static_cast<int64_t>(*static_cast<const uintptr_t*>(v))});
    } else {
      // Reached by fields without type information and by types that have a comparer but no text,
      // such as std::vector<uint8_t>.
      texte = "(?)";
    }
  } catch (...) {
    // Replaces whatever text was built before the exception, so a listing still gets one entry for
    // this field.
    texte = "<Invalide, exception dans TInfoChamp.StrContenuChamp>";
  }
}

std::string TInfoChamp::ToString() const {
  return FNomChamp + " @" + std::to_string(FOffset) + " : " + NomTypeKind(FTypeKind);
}

// ---------------------------------------------------------------------------
// TInfosChamps

TInfosChamps::TInfosChamps(const TTypeInfo* typeRecord) {
  // Only the members become fields, not the record itself. A null type leaves the list empty, and
  // every lookup then finds nothing.
  if (typeRecord) Ajouter(nullptr, "", 0, typeRecord);
}

void TInfosChamps::AjouterChamp(const TInfoChamp* parent, std::string nom, size_t offset, const TTypeInfo* type,
                                std::vector<std::string> valeursEnum) {
  auto c = std::make_unique<TInfoChamp>(parent, nom, offset, type);
  c->FValeursEnum = std::move(valeursEnum);
  const TInfoChamp* champ = c.get();
  // The key is folded here exactly as in GetInfoChamp and RemplacerComparateur. If two names fold
  // to the same key, emplace keeps the first; the second is still listed in FChamps.
  FChampsParNom.emplace(platform::MinusculesAscii(nom), champ);
  // Stored before its sub-fields are added, so a parent precedes its children in FChamps. The move
  // leaves the object where it is, so champ stays valid as the vector grows.
  FChamps.push_back(std::move(c));
  // A member without type information stays listed, with size -1 and no sub-fields.
  if (!type) return;
  if (type->Genre == TTypeKind::tkRecord && !type->Membres.empty()) {
    // The offset passed down is already absolute: with Adresse at 16 and Ville at 8 inside it,
    // "Adresse.Ville" is at 24.
    Ajouter(champ, nom + ".", offset, type);
  } else if (type->Genre == TTypeKind::tkArray && type->Element && type->Element->Genre != TTypeKind::tkArray) {
    const TTypeInfo* e = type->Element;
    const std::vector<std::string>& noms = champ->FValeursEnum;
    for (int32_t i = 0; i < type->NbElements; ++i) {
      // Needs one name per element; Ajouter supplies exactly NbElements of them for an array
      // member.
      const std::string& n = noms[static_cast<size_t>(i)];
      // For 4-byte elements in an array at offset 8, element 2 is at 8 + 2 * 4 = 16.
      AjouterChamp(champ, nom + "[" + n + "]", offset + static_cast<size_t>(i) * e->Taille, e);
    }
  }
}

void TInfosChamps::Ajouter(const TInfoChamp* parent, const std::string& prefixe, size_t offset,
                           const TTypeInfo* type) {
  for (const TMembreInfo& m : type->Membres) {
    std::vector<std::string> index;
    if (m.Type && m.Type->Genre == TTypeKind::tkArray) {
      if (!m.Type->NomsIndex.empty()) {
        index = m.Type->NomsIndex;
        // Values missing from the enumeration leave empty names, which take their position.
        // Enumerators valued 1 and 3 give three elements, and the middle one is named "1".
        for (size_t i = 0; i < index.size(); ++i)
          if (index[i].empty()) index[i] = std::to_string(i);
      } else {
        for (int32_t i = 0; i < m.Type->NbElements; ++i) index.push_back(std::to_string(i));
      }
    }
    AjouterChamp(parent, prefixe + m.Nom, offset + m.Offset, m.Type, std::move(index));
  }
}

const TInfoChamp* TInfosChamps::GetInfoChamp(std::string_view nom) const {
  auto it = FChampsParNom.find(platform::MinusculesAscii(nom));
  return it == FChampsParNom.end() ? nullptr : it->second;
}

std::vector<const TInfoChamp*> TInfosChamps::GetChamps(std::string_view nom) const {
  std::vector<const TInfoChamp*> r;
  // Only the first "[*]" is expanded. "Notes[*].Valeur" becomes "Notes[0].Valeur",
  // "Notes[1].Valeur" and so on, in element order.
  size_t p = nom.find("[*]");
  if (p == std::string_view::npos) {
    if (const TInfoChamp* c = GetInfoChamp(nom)) r.push_back(c);
    return r;
  }
  const TInfoChamp* tableau = GetInfoChamp(nom.substr(0, p));
  if (!tableau) return r;
  // A field that is not an array has no index names, so the result is empty.
  for (const std::string& v : tableau->ValeursEnum()) {
    std::string n = std::string(nom.substr(0, p)) + "[" + v + "]" + std::string(nom.substr(p + 3));
    if (const TInfoChamp* c = GetInfoChamp(n)) r.push_back(c);
  }
  return r;
}

bool TInfosChamps::RemplacerComparateur(std::string_view nom, TComparateur_ comparateur) {
  auto it = FChampsParNom.find(platform::MinusculesAscii(nom));
  if (it == FChampsParNom.end()) return false;
  // The field was created non-const, so the cast is valid. Comparators already built hold their
  // own copy of the old comparer and keep using it.
  const_cast<TInfoChamp*>(it->second)->FComparateur = comparateur;
  return true;
}

std::string TInfosChamps::ToString() const {
  std::string r;
  for (const auto& c : FChamps) r += c->ToString() + "; ";
  return r;
}

// With filter 1, fields below an ancestor with a text form are dropped, since that text stands for
// them, and a record with members but no text form gives way to its sub-fields. Arrays are listed
// as well as their elements.
bool TInfosChamps::Liste(const TInfoChamp& c, int32_t filtre) const {
  if (filtre != 1) return true;
  return !c.Parent_Has_Repr() && (c.StringRepr() || c.TypeKind() != TTypeKind::tkRecord ||
                                  !c.TypeInfo() || c.TypeInfo()->Membres.empty());
}

void TInfosChamps::AjouterNomsChamps(TDebugStream& s, int32_t filtre) const {
  for (const auto& c : FChamps)
    if (Liste(*c, filtre)) s.AjouterChaine(c->ToString());
}

// Uses the same order and filter as AjouterNomsChamps, so for equal filters the nth text belongs
// to the nth name.
void TInfosChamps::AjouterStrContenu(TDebugStream& s, const void* record, int32_t filtre) const {
  std::string t;
  for (const auto& c : FChamps)
    if (Liste(*c, filtre)) {
      c->StrContenuChamp(record, t);
      s.AjouterChaine(t);
    }
}

// Writes one "<>" per listed field, keeping the entry count of the other two listings when there
// is no record to read.
void TInfosChamps::AjouterContenuInexistant(TDebugStream& s, int32_t filtre) const {
  for (const auto& c : FChamps)
    if (Liste(*c, filtre)) s.AjouterChaine("<>");
}

// ---------------------------------------------------------------------------
// TComparateurChamps

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisChamps(std::span<const std::string> noms,
                                                                          const TInfosChamps& champs) {
  auto r = std::make_unique<TComparateurChamps>();
  for (const std::string& brut : noms) {
    bool inverse = !brut.empty() && brut[0] == '!';
    std::string nom = inverse ? brut.substr(1) : brut;
    // The '!' is removed before the lookup; an unknown name raises an exception, so no partial
    // comparator is returned.
    const TInfoChamp* c = champs.GetInfoChamp(nom);
    if (!c)
      throw EExceptionErreurCreationIndex(
          Format("Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ",
                 {nom}));
    if (!c->Comparateur())
      throw EExceptionErreurCreationIndex(
          Format("Erreur lors de la création de l'index : par de comparateur pour le champ \"%s\"", {nom}));
    // ComparerArticles needs only the copied offset and comparer, but ToString reads through the
    // field pointer, so champs must outlive the comparator for that.
    r->FComparateurs.push_back(TypeComparateur{c, c->Offset(), c->Comparateur(), inverse});
  }
  return r;
}

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisInfosChamps(
    std::span<const TInfoChamp* const> champs) {
  auto r = std::make_unique<TComparateurChamps>();
  for (const TInfoChamp* c : champs) {
    // A null field keeps its place as an empty step, so positions match the input.
    // ComparerArticles skips it but still counts it in niveau. A field without a comparer is
    // accepted here and skipped likewise.
    TypeComparateur t;
    if (c) t = TypeComparateur{c, c->Offset(), c->Comparateur(), false};
    r->FComparateurs.push_back(t);
  }
  return r;
}

std::vector<const TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<const TInfoChamp*> r;
  // Gives one entry per step, null for an empty one, so callers must check before use.
  for (const auto& c : FComparateurs) r.push_back(c.FField);
  return r;
}

std::string TComparateurChamps::ToString() const {
  std::string r = "[";
  for (size_t i = 0; i < FComparateurs.size(); ++i) {
    if (i) r += ", ";
    const TypeComparateur& c = FComparateurs[i];
    if (!c.FField)
      r += "(nil)";
    else
      r += (c.FInverse ? "!" : "") + c.FField->NomChamp();
  }
  return r + "]";
}

}  // namespace kc
