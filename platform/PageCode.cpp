/*
 * Converts text between UTF-8 and a numbered code page, passing through UTF-16, the form ICU works
 * in. Each conversion opens a converter of its own and frees it on every exit, so calls share no
 * state. Code page 65001 is UTF-8 itself: its bytes are copied as they are, without being checked.
 */
#include "platform/PageCode.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace kc::platform {
namespace {

const char* NomIcu(int pageCode) {
  switch (pageCode) {
    case 1252: return "windows-1252";
    case 20127: return "US-ASCII";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default: throw std::invalid_argument("Unknown code page " + std::to_string(pageCode));
  }
}

struct FermerConvertisseur {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Convertisseur = std::unique_ptr<UConverter, FermerConvertisseur>;

Convertisseur Ouvrir(int pageCode) {
  UErrorCode err = U_ZERO_ERROR;
  Convertisseur c(ucnv_open(NomIcu(pageCode), &err));
  if (U_FAILURE(err)) throw std::invalid_argument("Code page " + std::to_string(pageCode) + " unavailable");
  err = U_ZERO_ERROR;
  // Without this, ICU would write the converter's own substitute character for what the page
  // lacks.
  ucnv_setSubstChars(c.get(), "?", 1, &err);
  return c;
}

}  // namespace

std::string Utf8VersPageCode(std::string_view texte, int pageCode) {
  if (pageCode == 65001) return std::string(texte);
  Convertisseur c = Ouvrir(pageCode);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
  // Two bytes per UTF-16 unit is ample for one-byte pages, and one more leaves room for a
  // terminator: "abc" gets 7 bytes, then n = 3 trims them.
  std::string r(static_cast<size_t>(u.length()) * 2 + 1, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(c.get(), r.data(), static_cast<int32_t>(r.size()), u.getBuffer(), u.length(), &err);
  if (U_FAILURE(err)) throw std::invalid_argument("Conversion to code page " + std::to_string(pageCode) + " failed");
  r.resize(static_cast<size_t>(n));
  return r;
}

std::string PageCodeVersUtf8(std::string_view octets, int pageCode) {
  if (pageCode == 65001) return std::string(octets);
  Convertisseur c = Ouvrir(pageCode);
  // A byte of these pages gives one UTF-16 unit at most; the extra unit is for the terminator,
  // which n does not count.
  std::u16string u(octets.size() + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(u.data()), static_cast<int32_t>(u.size()), octets.data(),
                            static_cast<int32_t>(octets.size()), &err);
  if (U_FAILURE(err)) throw std::invalid_argument("Conversion from code page " + std::to_string(pageCode) + " failed");
  std::string r;
  icu::UnicodeString(reinterpret_cast<const UChar*>(u.data()), n).toUTF8String(r);
  return r;
}

}  // namespace kc::platform
