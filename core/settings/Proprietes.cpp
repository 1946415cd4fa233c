/*
 * Keeps typed settings in a tree addressed by dotted paths, and converts byte sets to and from
 * text. A TypeValeurProp carries a tag and the field it selects; storing one wraps it in a
 * TValeurProp, which copies any sub-tree so that a tree frees only what it owns. Each TProprietes
 * level is a sorted vector: Couper splits a path at its first dot, Chercher finds the name, and
 * the rest of the path goes to the sub-tree. Insertions must keep that order, since the binary
 * search depends on it. The Lier overloads let one list of fields serve both loading and saving.
 */
#include "core/settings/Proprietes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/Format.h"
#include "platform/Collation.h"

namespace kc {

// ------------------------------------------------------------- TypeValeurProp

TypeValeurProp TypeValeurProp::DeInteger(int32_t v) {
  // Each factory sets the tag and its matching field and leaves the others at their defaults.
  // LierEnum and GetSet do not check the tag, so on a value of another type they see those
  // defaults.
  TypeValeurProp r;
  r.TypeProp = tvInteger;
  r.VInteger = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeCardinal(uint32_t v) {
  TypeValeurProp r;
  r.TypeProp = tvCardinal;
  r.VCardinal = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeInt64(int64_t v) {
  TypeValeurProp r;
  r.TypeProp = tvInt64;
  r.VInt64 = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeExtended(long double v) {
  TypeValeurProp r;
  r.TypeProp = tvExtended;
  r.VExtended = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeDateTime(TDateTime v) {
  TypeValeurProp r;
  r.TypeProp = tvTDateTime;
  r.VTDateTime = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeString(std::string_view v) {
  TypeValeurProp r;
  r.TypeProp = tvString;
  r.VString = std::string(v);
  return r;
}
TypeValeurProp TypeValeurProp::DeBoolean(bool v) {
  TypeValeurProp r;
  r.TypeProp = tvBoolean;
  r.VBoolean = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeProprietes(TProprietes* v) {
  TypeValeurProp r;
  r.TypeProp = tvProprietes;
  r.VProprietes = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeSet(const TypeByteSet& v) {
  TypeValeurProp r;
  r.TypeProp = tvSet;
  r.VSet = v;
  return r;
}
TypeValeurProp TypeValeurProp::DeBlob(const void* octets, size_t taille) {
  TypeValeurProp r;
  r.TypeProp = tvBlob;
  const auto* p = static_cast<const uint8_t*>(octets);
  r.VBuffer.assign(p, p + taille);
  return r;
}

// Compares tags without any conversion: EnInt64 on a value made by DeInteger raises with "2
// attendu 0 trouvé", the expected ordinal first.
void TypeValeurProp::Verifier(TypeTypeProp attendu) const {
  if (TypeProp != attendu)
    throw EExceptionProprieteTypeMismatch(
        Format("Type mismatch : %d attendu %d trouvé", {static_cast<int>(attendu), static_cast<int>(TypeProp)}));
}

int32_t TypeValeurProp::EnInteger() const {
  Verifier(tvInteger);
  return VInteger;
}
uint32_t TypeValeurProp::EnCardinal() const {
  Verifier(tvCardinal);
  return VCardinal;
}
int64_t TypeValeurProp::EnInt64() const {
  Verifier(tvInt64);
  return VInt64;
}
long double TypeValeurProp::EnExtended() const {
  Verifier(tvExtended);
  return VExtended;
}
TDateTime TypeValeurProp::EnDateTime() const {
  Verifier(tvTDateTime);
  return VTDateTime;
}
std::string TypeValeurProp::EnString() const {
  Verifier(tvString);
  return VString;
}
bool TypeValeurProp::EnBoolean() const {
  Verifier(tvBoolean);
  return VBoolean;
}
TProprietes* TypeValeurProp::EnProprietes() const {
  Verifier(tvProprietes);
  return VProprietes;
}
TypeByteSet TypeValeurProp::EnSet() const {
  Verifier(tvSet);
  return VSet;
}

bool operator==(const TypeValeurProp& a, const TypeValeurProp& b) {
  if (a.TypeProp != b.TypeProp) return false;
  switch (a.TypeProp) {
    case tvInteger: return a.VInteger == b.VInteger;
    case tvCardinal: return a.VCardinal == b.VCardinal;
    case tvInt64: return a.VInt64 == b.VInt64;
    case tvExtended: {
      // The tolerance follows the smaller magnitude, with a floor of 1e-16: two values near 1e20
      // may differ by about 1e4, and 0 equals 1e-17. Equality is therefore not transitive, so it
      // cannot serve to group values.
      long double tolerance = std::max(1e-16L, std::min(std::fabs(a.VExtended), std::fabs(b.VExtended)) * 1e-16L);
      return std::fabs(a.VExtended - b.VExtended) <= tolerance;
    }
    case tvString: return platform::ComparerTexteSensibleCasse(a.VString, b.VString) == 0;
    case tvBoolean: return a.VBoolean == b.VBoolean;
    case tvProprietes: return a.VProprietes == b.VProprietes;
    case tvSet: return a.VSet == b.VSet;
    case tvBlob: return a.VBuffer == b.VBuffer;
    case tvTDateTime: return a.VTDateTime.Valeur() == b.VTDateTime.Valeur();
  }
  return false;
}

// ---------------------------------------------------------------- TValeurProp

TValeurProp::TValeurProp(const TypeValeurProp& val) : FValeur(val) {
  // Copying and then re-pointing keeps VProprietes equal to the address held by FSousArbre.
  // CreerCopie builds its values through this same constructor, so nested levels are copied all
  // the way down.
  if (FValeur.TypeProp == tvProprietes && FValeur.VProprietes) {
    FSousArbre = FValeur.VProprietes->CreerCopie();
    FValeur.VProprietes = FSousArbre.get();
  }
}

TValeurProp::TValeurProp(std::unique_ptr<TProprietes> sousArbre) : FSousArbre(std::move(sousArbre)) {
  FValeur.TypeProp = tvProprietes;
  // The parameter has been moved from and is null here, so the address must come from FSousArbre.
  FValeur.VProprietes = FSousArbre.get();
}

std::unique_ptr<TProprietes> TValeurProp::PrendreSousArbre() {
  // Cleared so that the value does not keep the address of a tree it no longer owns; the tag stays
  // tvProprietes.
  FValeur.VProprietes = nullptr;
  return std::move(FSousArbre);
}

std::unique_ptr<TValeurProp> TValeurProp::CreateSet(int taille, const void* ensemble) {
  // The array starts at zero, so bytes past taille read as absent members: a taille of 2 fills
  // members 0 to 15 and leaves out 16 to 255. The clamp keeps the copy inside the 32 bytes.
  TypeByteSet s{};
  std::memcpy(s.data(), ensemble, static_cast<size_t>(std::clamp(taille, 0, 32)));
  return std::make_unique<TValeurProp>(TypeValeurProp::DeSet(s));
}

std::unique_ptr<TValeurProp> TValeurProp::CreateBlob(const void* octets, size_t taille) {
  return std::make_unique<TValeurProp>(TypeValeurProp::DeBlob(octets, taille));
}

std::unique_ptr<TValeurProp> TValeurProp::CreateBlobVide() { return CreateBlob(nullptr, 0); }

// Defined here because unique_ptr needs the complete TProprietes to delete it, and the header has
// only declared that class where it introduces this one.
TValeurProp::~TValeurProp() = default;

// ---------------------------------------------------------------- TProprietes

namespace {

// Views into the caller's path, valid no longer than that text.
struct TChemin {
  std::string_view Premier;
  std::string_view Reste;
  bool AReste = false;
};

// "Impression.Marges.Haut" gives Premier "Impression" and Reste "Marges.Haut". "A..B" passes here
// but leaves ".B", which raises at the next level. A dot in last place does not split, so "A." is
// one name, dot included.
TChemin Couper(std::string_view path) {
  if (!path.empty() && path.front() == '.')
    throw EExceptionProprietePathInvalide(Format("Séparateur \"%s\" mal placé dans \"%s\"", {".", path}));
  size_t p = path.find('.');
  if (p == std::string_view::npos || p + 1 == path.size()) return {path, {}, false};
  return {path.substr(0, p), path.substr(p + 1), true};
}

[[noreturn]] void PasUnSousArbre(TypeTypeProp type) {
  throw EExceptionProprietePathInvalide(Format("Path invalide : sous-propriété de type %d et non %d (tvProprietes)",
                                               {static_cast<int>(type), static_cast<int>(tvProprietes)}));
}

}  // namespace

TProprietes::~TProprietes() { Vider(); }

void TProprietes::Vider() { FProps.clear(); }

// Binary search over [bas, haut), valid only while FProps is sorted by this same ComparerTexte.
// With A, C, E and a search for D, milieu is 1 (C is smaller, bas becomes 2), then 2 (E is
// greater, haut becomes 2), and 2 comes back as the place to insert.
size_t TProprietes::Chercher(std::string_view nom, bool& trouve) const {
  size_t bas = 0, haut = FProps.size();
  while (bas < haut) {
    size_t milieu = (bas + haut) / 2;
    int c = platform::ComparerTexte(FProps[milieu].first, nom);
    if (c == 0) {
      trouve = true;
      return milieu;
    }
    if (c < 0) bas = milieu + 1;
    else haut = milieu;
  }
  trouve = false;
  return bas;
}

// Recurses one level per name: on an empty tree "Impression.Marges.Haut" creates Impression here,
// Marges in the next call, and stores Haut in the third. The modifiable flag matters only for the
// last name; existing levels on the way are entered in both cases.
void TProprietes::SetValeur(std::string_view path, std::unique_ptr<TValeurProp> valeur, bool modifiable) {
  TChemin c = Couper(path);
  bool trouve = false;
  size_t i = Chercher(c.Premier, trouve);
  if (c.AReste) {
    if (trouve) {
      const TypeValeurProp& v = FProps[i].second->FValeur;
      if (v.TypeProp != tvProprietes)
        throw EExceptionProprietePathInvalide(
            Format("Path invalide : sous-propriete de type %d et non %d (tvProprietes)",
                   {static_cast<int>(v.TypeProp), static_cast<int>(tvProprietes)}));
      v.VProprietes->SetValeur(c.Reste, std::move(valeur), modifiable);
      return;
    }
    auto sous = std::make_unique<TProprietes>();
    // The address is kept because the new entry takes sous over. Inserting that entry at i keeps
    // the level sorted.
    TProprietes* brut = sous.get();
    FProps.emplace(FProps.begin() + static_cast<std::ptrdiff_t>(i), std::string(c.Premier),
                   std::make_unique<TValeurProp>(std::move(sous)));
    brut->SetValeur(c.Reste, std::move(valeur), modifiable);
    return;
  }
  if (trouve) {
    if (!modifiable) throw EStringListError("String list does not allow duplicates");
    // Only the value changes: the name keeps its first spelling and its place. The old value,
    // which may be of another type, is freed with its sub-tree, so pointers to that tree become
    // invalid.
    FProps[i].second = std::move(valeur);
    return;
  }
  FProps.emplace(FProps.begin() + static_cast<std::ptrdiff_t>(i), std::string(c.Premier), std::move(valeur));
}

void TProprietes::Ajouter(std::string_view path, const TypeValeurProp& val) {
  SetValeur(path, std::make_unique<TValeurProp>(val), false);
}

void TProprietes::AjouterSousArbre(std::string_view path, std::unique_ptr<TProprietes> sousArbre) {
  SetValeur(path, std::make_unique<TValeurProp>(std::move(sousArbre)), false);
}

void TProprietes::AjouterSet(std::string_view path, const void* ensemble, int taille) {
  SetValeur(path, TValeurProp::CreateSet(taille, ensemble), false);
}

void TProprietes::Affecter(std::string_view path, const TypeValeurProp& val) {
  SetValeur(path, std::make_unique<TValeurProp>(val), true);
}

// Walks down without recursion and leaves valeur untouched when a name is missing. For a sub-tree,
// the result holds the address of the stored tree, not a copy, so it is valid only while that
// entry stays in place.
bool TProprietes::ChercherValeur(std::string_view path, TypeValeurProp& valeur) const {
  const TProprietes* niveau = this;
  for (;;) {
    TChemin c = Couper(path);
    bool trouve = false;
    size_t i = niveau->Chercher(c.Premier, trouve);
    if (!trouve) return false;
    const TypeValeurProp& v = niveau->FProps[i].second->FValeur;
    if (!c.AReste) {
      valeur = v;
      return true;
    }
    if (v.TypeProp != tvProprietes) PasUnSousArbre(v.TypeProp);
    niveau = v.VProprietes;
    path = c.Reste;
  }
}

TypeValeurProp TProprietes::GetAvecException(std::string_view path) const {
  TypeValeurProp v;
  // Only a missing name is reported here; a leaf met in mid-path has already raised
  // EExceptionProprietePathInvalide in ChercherValeur.
  if (!ChercherValeur(path, v)) throw EExceptionProprieteInexistante(Format("Propriété non trouvée : %s", {path}));
  return v;
}

bool TProprietes::ProprieteExiste(std::string_view path) const {
  const TProprietes* niveau = this;
  for (;;) {
    TChemin c = Couper(path);
    bool trouve = false;
    size_t i = niveau->Chercher(c.Premier, trouve);
    if (!trouve) return false;
    if (!c.AReste) return true;
    const TypeValeurProp& v = niveau->FProps[i].second->FValeur;
    // Where ChercherValeur raises, a leaf in mid-path answers false: with a string at "Titre",
    // asking for "Titre.X" is not an error. A misplaced dot still raises in Couper.
    if (v.TypeProp != tvProprietes) return false;
    niveau = v.VProprietes;
    path = c.Reste;
  }
}

// Recurses down to the level that holds the last name, since the entry is erased from that level's
// vector. A name missing at any level gives null.
std::unique_ptr<TProprietes> TProprietes::DetacherSousPropriete(std::string_view path) {
  TChemin c = Couper(path);
  bool trouve = false;
  size_t i = Chercher(c.Premier, trouve);
  if (!trouve) return nullptr;
  TValeurProp& v = *FProps[i].second;
  if (c.AReste) {
    if (v.FValeur.TypeProp != tvProprietes) PasUnSousArbre(v.FValeur.TypeProp);
    return v.FValeur.VProprietes->DetacherSousPropriete(c.Reste);
  }
  // The tree must be taken before the erase, which destroys the TValeurProp and whatever it still
  // owns.
  std::unique_ptr<TProprietes> r = v.PrendreSousArbre();
  FProps.erase(FProps.begin() + static_cast<std::ptrdiff_t>(i));
  return r;
}

void TProprietes::GetPropNumero(int numero, std::string& nom, TypeValeurProp& valeur) const {
  if (numero < 0 || numero >= NbProprietes())
    throw EExceptionProprieteInexistante(Format("Index propriété hors limites (%d)", {numero}));
  nom = FProps[static_cast<size_t>(numero)].first;
  valeur = FProps[static_cast<size_t>(numero)].second->FValeur;
}

// When writing, type is not consulted and a name already present raises. When reading, a missing
// path leaves variable as it was, so what the caller set beforehand acts as the default.
void TProprietes::LierValeur(std::string_view path, TypeValeurProp& variable, TypeTypeProp type, TypeSensLiaison mode) {
  if (mode == sEcrire) {
    Ajouter(path, variable);
    return;
  }
  TypeValeurProp v;
  if (!ChercherValeur(path, v)) return;
  if (v.TypeProp != type)
    throw EExceptionProprieteTypeMismatch(
        Format("Type mismatch : %d attendu %d trouvé", {static_cast<int>(type), static_cast<int>(v.TypeProp)}));
  variable = v;
}

// The overloads share this shape: wrap the current value, let LierValeur replace it or not, then
// copy the field back. The last assignment changes nothing when writing or when the path is
// absent.
void TProprietes::Lier(std::string_view path, int32_t& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeInteger(val);
  LierValeur(path, v, tvInteger, mode);
  val = v.VInteger;
}
void TProprietes::Lier(std::string_view path, uint32_t& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeCardinal(val);
  LierValeur(path, v, tvCardinal, mode);
  val = v.VCardinal;
}
void TProprietes::Lier(std::string_view path, int64_t& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeInt64(val);
  LierValeur(path, v, tvInt64, mode);
  val = v.VInt64;
}
void TProprietes::Lier(std::string_view path, long double& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeExtended(val);
  LierValeur(path, v, tvExtended, mode);
  val = v.VExtended;
}
void TProprietes::Lier(std::string_view path, TDateTime& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeDateTime(val);
  LierValeur(path, v, tvTDateTime, mode);
  val = v.VTDateTime;
}
void TProprietes::Lier(std::string_view path, std::string& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeString(val);
  LierValeur(path, v, tvString, mode);
  val = v.VString;
}
void TProprietes::Lier(std::string_view path, bool& val, TypeSensLiaison mode) {
  TypeValeurProp v = TypeValeurProp::DeBoolean(val);
  LierValeur(path, v, tvBoolean, mode);
  val = v.VBoolean;
}

void TProprietes::LierEnum(std::string_view path, uint8_t& val, TypeSensLiaison mode) {
  if (mode == sEcrire) {
    Ajouter(path, TypeValeurProp::DeInteger(val));
    return;
  }
  TypeValeurProp v;
  // A stored 258 reads as 2. A value made by DeString, for example, gives 0, its untouched
  // VInteger.
  if (ChercherValeur(path, v)) val = static_cast<uint8_t>(v.VInteger & 0xFF);
}

void TProprietes::LierSet(std::string_view path, void* ensemble, int taille, TypeSensLiaison mode) {
  if (mode == sEcrire) {
    AjouterSet(path, ensemble, taille);
    return;
  }
  GetSet(path, ensemble, taille);
}

bool TProprietes::GetSet(std::string_view path, void* ensemble, int taille) const {
  TypeValeurProp v;
  if (!ChercherValeur(path, v)) return false;
  // The buffer must hold taille bytes, up to 32; in a larger one, the bytes past 32 keep their
  // content.
  std::memcpy(ensemble, v.VSet.data(), static_cast<size_t>(std::clamp(taille, 0, 32)));
  return true;
}

std::unique_ptr<TProprietes> TProprietes::CreerCopie() const {
  // Entries are appended in the source's order, so the copy is already sorted and needs no search.
  auto copie = std::make_unique<TProprietes>();
  copie->FProps.reserve(FProps.size());
  // Storing a value copies the sub-tree it points to.
  for (const auto& [nom, valeur] : FProps) copie->FProps.emplace_back(nom, std::make_unique<TValeurProp>(valeur->FValeur));
  return copie;
}

std::vector<TProprietes::TypeCoupleEnumere> TProprietes::Feuilles() const {
  std::vector<TypeCoupleEnumere> r;
  TEnumerateurProprietes e = GetEnumerator();
  while (e.MoveNext()) r.push_back(e.GetCurrent());
  return r;
}

// ------------------------------------------------------ TEnumerateurProprietes

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes* props, std::string prefixe)
    : Props(props), Prefixe(std::move(prefixe)) {}

// Indice starts at -1, so the first call lands on entry 0. An open Fils is drained first; when it
// ends, the loop drops it and moves to the next entry, which also passes over empty sub-trees. The
// walker holds a pointer and a position into the live tree, so the tree must not change during the
// walk.
bool TProprietes::TEnumerateurProprietes::MoveNext() {
  for (;;) {
    if (Fils) {
      if (Fils->MoveNext()) return true;
      Fils.reset();
    }
    ++Indice;
    if (Indice >= Props->NbProprietes()) return false;
    const auto& [nom, valeur] = Props->FProps[static_cast<size_t>(Indice)];
    if (valeur->FValeur.TypeProp != tvProprietes) return true;
    // The child receives the path so far: with prefix "Impression." and entry Marges it gets
    // "Impression.Marges.". The loop then asks it for its first leaf.
    if (valeur->FValeur.VProprietes)
      Fils = std::make_unique<TEnumerateurProprietes>(valeur->FValeur.VProprietes, Prefixe + nom + ".");
  }
}

// Valid only after MoveNext has returned true; before the first call Indice is -1 and designates
// no entry.
TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::GetCurrent() const {
  if (Fils) return Fils->GetCurrent();
  const auto& [nom, valeur] = Props->FProps[static_cast<size_t>(Indice)];
  return {Prefixe + nom, valeur->FValeur};
}

// ------------------------------------------------------------- TEncodageSetOf

namespace {

// Member 10 sets bit 2 of byte 1, the layout Membre reads. The index must lie in 0 to 255, which
// the callers ensure by masking.
void AjouterMembre(TypeByteSet& s, int i) { s[static_cast<size_t>(i) / 8] |= static_cast<uint8_t>(1u << (i % 8)); }

// Trims control characters as well as spaces. The unsigned cast keeps bytes above 127, such as
// those of accented UTF-8 letters, from comparing as negative and being cut.
std::string_view Rogner(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool LireEntier(std::string_view s, int& n) {
  s = Rogner(s);
  if (s.empty()) return false;
  size_t i = 0;
  bool negatif = false;
  if (s[0] == '+' || s[0] == '-') {
    negatif = s[0] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Testing after each digit keeps v far from overflowing. The limit is one above the int
    // maximum so that "-2147483648" passes; the positive 2147483648 is refused once the sign is
    // applied.
    if (v > 2147483648LL) return false;
  }
  v = negatif ? -v : v;
  if (v > 2147483647LL) return false;
  n = static_cast<int>(v);
  return true;
}

}  // namespace

// Writes each run of consecutive members as one piece: 1, 3, 4, 5 and 9 give "[1,3..5,9]", a run
// of two gives "3..4", and an empty set gives "[]".
bool TEncodageSetOf::EncoderSetOfEnCHaine(std::string& chaine, const TypeByteSet& ensemble) {
  chaine = "[";
  bool premier = true;
  for (int i = 0; i < 256;) {
    if (!Membre(ensemble, i)) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < 256 && Membre(ensemble, j + 1)) ++j;
    if (!premier) chaine += ",";
    premier = false;
    chaine += std::to_string(i);
    if (j > i) chaine += ".." + std::to_string(j);
    i = j + 1;
  }
  chaine += "]";
  return true;
}

// Members are added as the pieces are read, so after a false result the set may hold those before
// the bad piece: "[1,x]" leaves member 1.
bool TEncodageSetOf::DecoderChaineEnSetOf(std::string_view chaine, TypeByteSet& ensemble) {
  ensemble.fill(0);
  std::string_view s = Rogner(chaine);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
  std::string_view dedans = s.substr(1, s.size() - 2);
  // Handled apart because the loop refuses an empty piece, as in "[1,]".
  if (Rogner(dedans).empty()) return true;
  size_t i = 0;
  for (;;) {
    size_t j = dedans.find(',', i);
    std::string_view piece = Rogner(dedans.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    size_t k = piece.find("..");
    int a = 0, b = 0;
    if (k == std::string_view::npos) {
      if (!LireEntier(piece, a)) return false;
      // The mask keeps the index inside the 32 bytes: 261 becomes member 5 and -1 becomes 255.
      AjouterMembre(ensemble, a & 0xFF);
    } else {
      std::string_view reste = piece.substr(k + 2);
      if (reste.find("..") != std::string_view::npos) return false;
      if (!LireEntier(piece.substr(0, k), a) || !LireEntier(reste, b)) return false;
      // Both ends are included. A reversed range such as "5..3" adds nothing and is still
      // accepted.
      for (int m = a & 0xFF, fin = b & 0xFF; m <= fin; ++m) AjouterMembre(ensemble, m);
    }
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return true;
}

}  // namespace kc
