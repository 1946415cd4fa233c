/*
 * Orders UTF-8 texts by French rules, either by comparing two of them directly or by appending
 * sort keys that can be compared as bytes. Models built once per process are cloned on each
 * thread's first use, and the ICU calls work on those clones. A comparison first ignores
 * punctuation and turns to a second collator only on a tie; the full sort key follows the same
 * order by joining both collators' keys. Plain ASCII letters and digits take a shortcut that must
 * give the same result as ICU.
 */
#include "platform/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace kc::platform {

namespace {

// Each force has two collators: the main one, where punctuation is shifted
// (ignorable at the levels compared), and the tie-breaker at the same
// strength where punctuation counts (below every letter).
constexpr size_t kNbForces = 3;

// Both arrays are indexed by the numeric value of TForceCollation, so kNbForces and the order of
// the enumerators must stay in step with them.
struct TModeles {
  std::array<std::unique_ptr<icu::Collator>, kNbForces> principal;
  std::array<std::unique_ptr<icu::Collator>, kNbForces> departage;
};

UColAttributeValue Force(TForceCollation f) {
  switch (f) {
    case TForceCollation::Primaire: return UCOL_PRIMARY;
    case TForceCollation::Secondaire: return UCOL_SECONDARY;
    case TForceCollation::Tertiaire: return UCOL_TERTIARY;
  }
  return UCOL_SECONDARY;
}

// Raises runtime_error if the collator cannot be made or refuses a setting. ICU calls do nothing
// once err holds a failure, so one check after the three attributes covers them all.
std::unique_ptr<icu::Collator> Creer(TForceCollation f, bool decale) {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("fr", "FR"), err));
  if (U_FAILURE(err) || !c) throw std::runtime_error("ICU: collator fr_FR unavailable");
  c->setAttribute(UCOL_STRENGTH, Force(f), err);
  c->setAttribute(UCOL_ALTERNATE_HANDLING, decale ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, err);
  // With normalization on, an accented letter compares the same whether it is stored as one code
  // point or as a base letter plus a combining mark.
  c->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, err);
  if (U_FAILURE(err)) throw std::runtime_error("ICU: collator attributes refused");
  return c;
}

// The static's initialisation runs once even if several threads arrive together. If Creer raises,
// nothing is stored and the next call tries again.
const TModeles& Modeles() {
  static const TModeles modeles = [] {
    TModeles m;
    for (size_t i = 0; i < kNbForces; ++i) {
      m.principal[i] = Creer(static_cast<TForceCollation>(i), true);
      m.departage[i] = Creer(static_cast<TForceCollation>(i), false);
    }
    return m;
  }();
  return modeles;
}

// The clones of the calling thread.
struct TClones {
  std::array<std::unique_ptr<icu::Collator>, kNbForces> principal;
  std::array<std::unique_ptr<icu::Collator>, kNbForces> departage;
};

// The reference belongs to the calling thread and must not be handed to another one. The clones
// are made on the thread's first call and live until it ends.
TClones& ClonesDuThread() {
  thread_local TClones clones = [] {
    const TModeles& m = Modeles();
    TClones c;
    for (size_t i = 0; i < kNbForces; ++i) {
      c.principal[i].reset(m.principal[i]->clone());
      c.departage[i].reset(m.departage[i]->clone());
      if (!c.principal[i] || !c.departage[i]) throw std::bad_alloc();
    }
    return c;
  }();
  return clones;
}

int32_t Signe(UCollationResult r) { return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0; }

// Texts made only of ASCII letters and digits: the collators' order is that of
// the letters folded to lower case (digits before letters, a shorter prefix
// first), then, at the tertiary strength, lower case before upper case at the
// first letter whose case differs. Answers false when a text holds anything
// else (the collator decides).
bool ComparerAlphanumerique(TForceCollation force, std::string_view a, std::string_view b, int32_t& r) {
  auto alnum = [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  auto bas = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int32_t casse = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (!alnum(x) || !alnum(y)) return false;
    unsigned char lx = bas(x), ly = bas(y);
    if (lx != ly) {
      // The order is already settled here, but the rest of both texts is still scanned: one byte
      // that is not a letter or digit hands the whole pair to ICU.
      for (size_t j = i + 1; j < a.size(); ++j)
        if (!alnum(static_cast<unsigned char>(a[j]))) return false;
      for (size_t j = i + 1; j < b.size(); ++j)
        if (!alnum(static_cast<unsigned char>(b[j]))) return false;
      r = lx < ly ? -1 : 1;
      return true;
    }
    // Only the first case difference is kept. For "aB" and "Ab", 'a' (97) against 'A' (65) sets
    // casse to -1, and the opposite difference at the second letter no longer changes it.
    if (casse == 0 && x != y) casse = x > y ? -1 : 1;  // lower case ('a' > 'A' in ASCII) first
  }
  for (size_t j = n; j < a.size(); ++j)
    if (!alnum(static_cast<unsigned char>(a[j]))) return false;
  for (size_t j = n; j < b.size(); ++j)
    if (!alnum(static_cast<unsigned char>(b[j]))) return false;
  // Length outranks case: "Ab" against "abc" leaves casse at 1, yet the shorter text comes first
  // and r is -1. Case counts only at equal length and tertiary strength; the other strengths
  // answer 0.
  if (a.size() != b.size())
    r = a.size() < b.size() ? -1 : 1;
  else
    r = force == TForceCollation::Tertiaire ? casse : 0;
  return true;
}

}  // namespace

// Lengths reach ICU as int32_t, so a text must fit in that range. If ICU reports an error, the
// answer falls back to plain byte order, which still gives -1, 0 or 1.
int32_t ComparerTextesIcu(TForceCollation force, std::string_view a, std::string_view b) {
  TClones& c = ClonesDuThread();
  const size_t i = static_cast<size_t>(force);
  UErrorCode err = U_ZERO_ERROR;
  icu::StringPiece pa(a.data(), static_cast<int32_t>(a.size()));
  icu::StringPiece pb(b.data(), static_cast<int32_t>(b.size()));
  UCollationResult r = c.principal[i]->compareUTF8(pa, pb, err);
  // Punctuation is looked at only here, once the rest is equal: "coop" and "co-op" tie in the
  // first comparison and are told apart by this one.
  if (U_SUCCESS(err) && r == UCOL_EQUAL) r = c.departage[i]->compareUTF8(pa, pb, err);
  if (U_FAILURE(err)) return a < b ? -1 : (b < a ? 1 : 0);
  return Signe(r);
}

int32_t ComparerTextes(TForceCollation force, std::string_view a, std::string_view b) {
  if (a == b) return 0;  // identical bytes are equal at every strength
  int32_t r;
  // r is written only when the shortcut answers true, so it must not be read on the other path.
  if (ComparerAlphanumerique(force, a, b, r)) return r;
  return ComparerTextesIcu(force, a, b);
}

namespace {

// Appends one key after whatever cle already holds. getSortKey returns the full size needed,
// terminating zero included, even when the buffer is too small, so an oversized result means
// retry. On failure cle is cut back to its former length.
void AjouterClef(icu::Collator& c, const icu::UnicodeString& u, std::string& cle) {
  const size_t debut = cle.size();
  // A first guess meant to avoid a second pass: 5 UTF-16 units reserve 36 bytes, and an empty text
  // still gets 16.
  size_t place = static_cast<size_t>(u.length()) * 4 + 16;
  for (;;) {
    cle.resize(debut + place);
    int32_t n = c.getSortKey(u, reinterpret_cast<uint8_t*>(cle.data() + debut), static_cast<int32_t>(place));
    if (n <= 0) {
      cle.resize(debut);
      return;
    }
    if (static_cast<size_t>(n) <= place) {
      cle.resize(debut + static_cast<size_t>(n));
      return;
    }
    // The next pass has exactly the size ICU asked for, so the same text then fits.
    place = static_cast<size_t>(n);
  }
}

}  // namespace

// The order of the two calls matters. The first key ends with a zero byte, lower than any other
// byte in it, so the tie-breaker's bytes are reached only when the first keys are identical.
void AjouterClefDeTri(TForceCollation force, std::string_view texte, std::string& cle) {
  TClones& c = ClonesDuThread();
  const size_t i = static_cast<size_t>(force);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
  AjouterClef(*c.principal[i], u, cle);
  AjouterClef(*c.departage[i], u, cle);
}

// Uses the same collator as the first step of AjouterClefDeTri, so this key is a prefix of the
// full one for the same text and strength.
void AjouterClefPrincipale(TForceCollation force, std::string_view texte, std::string& cle) {
  TClones& c = ClonesDuThread();
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
  AjouterClef(*c.principal[static_cast<size_t>(force)], u, cle);
}

// Goes straight to the collator where punctuation counts. "a c" sorts before "ab" here because the
// space precedes 'b', while ComparerTextes skips the space and puts "ab" first.
int32_t ComparerTextesSymboles(TForceCollation force, std::string_view a, std::string_view b) {
  TClones& c = ClonesDuThread();
  UErrorCode err = U_ZERO_ERROR;
  UCollationResult r = c.departage[static_cast<size_t>(force)]->compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())), icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
      err);
  if (U_FAILURE(err)) return a < b ? -1 : (b < a ? 1 : 0);
  return Signe(r);
}

}  // namespace kc::platform
