/*
 * Checks the binary formatters by their bytes: values are written to a memory stream and compared
 * in hexadecimal, or the stream is rewound and they are read back. The plain formatter writes a
 * value as it is; the other puts a 32-bit little-endian size before it. The number answered when a
 * value is written or read counts the bytes it took, prefix included, so it tells how far the
 * stream moved. A failure raises or, for some errors once exceptions are turned off, answers -1.
 * Other tests feed hand-made streams whose counts or sizes do not match the bytes that follow.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/stream/BinaryFormatter.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_binary_formatter {

using namespace kc;

namespace {

// Two upper-case digits per octet, one space between octets: FE FF for the octets 254 and 255,
// nothing for no octets. The loop variable is unsigned because an octet of 0x80 or more held in a
// signed char would give a negative index into the digits.
std::string Hex(std::string_view octets) {
  static const char* chiffres = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : octets) {
    if (!r.empty()) r += ' ';
    r += chiffres[c >> 4];
    r += chiffres[c & 15];
  }
  return r;
}

// The formatter receives the address of the stream, not a copy, so the stream has to outlive it.
// The tests declare the stream first, and destruction in reverse order then ends the formatter
// before its stream.
template <class F>
TPossede<F> Formateur(TMemoryStream& flux) {
  return TPossede<F>(Nouveau<F>(TEncodage::UTF8(), false, &flux));
}

// The bytes that `ecrire` writes with the formatter F.
template <class F>
std::string Octets(const std::function<void(IFormatter&)>& ecrire) {
  TMemoryStream flux;
  auto f = Formateur<F>(flux);
  ecrire(*f);
  // The bytes are taken while the formatter is still alive, so this also requires that a write
  // reaches the stream at once.
  return Hex(flux.Octets());
}

}  // namespace

TEST(BinaryFormatter, ByteLayouts) {
  struct Cas {
    const char* nom;
    std::function<void(IFormatter&)> ecrire;
    const char* binaire;
    const char* avecTaille;
  } cas[] = {
      {"NIL", [](IFormatter& f) { f.EcrireString("NIL"); }, "03 00 00 00 4E 49 4C", "03 00 00 00 4E 49 4C"},
      {"Integer 1", [](IFormatter& f) { f.EcrireInteger(1); }, "01 00 00 00", "04 00 00 00 01 00 00 00"},
      {"Boolean true", [](IFormatter& f) { f.EcrireBoolean(true); }, "01", "01 00 00 00 01"},
      {"SmallInt -2", [](IFormatter& f) { f.EcrireSmallInt(-2); }, "FE FF", "02 00 00 00 FE FF"},
      {"Int64", [](IFormatter& f) { f.EcrireInt64(0x0102030405060708); }, "08 07 06 05 04 03 02 01",
       "08 00 00 00 08 07 06 05 04 03 02 01"},
      {"Char", [](IFormatter& f) { f.EcrireChar(u'\u00E9'); }, "E9 00", "02 00 00 00 E9 00"},
      {"Single 1", [](IFormatter& f) { f.EcrireSingle(1.0f); }, "00 00 80 3F", "04 00 00 00 00 00 80 3F"},
      {"Double 1", [](IFormatter& f) { f.EcrireDouble(1.0); }, "00 00 00 00 00 00 F0 3F",
       "08 00 00 00 00 00 00 00 00 00 F0 3F"},
      {"Extended 1", [](IFormatter& f) { f.EcrireExtended(1.0L); }, "00 00 00 00 00 00 00 80 FF 3F",
       "0A 00 00 00 00 00 00 00 00 00 00 80 FF 3F"},
      {"Extended -2.5", [](IFormatter& f) { f.EcrireExtended(-2.5L); }, "00 00 00 00 00 00 00 A0 00 C0",
       "0A 00 00 00 00 00 00 00 00 00 00 A0 00 C0"},
      // 2000-01-01 12:00 is 36526.5 days after 1899-12-30.
      {"TDateTime", [](IFormatter& f) { f.EcrireDateTime(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0)); },
       "00 00 00 00 D0 D5 E1 40", "08 00 00 00 00 00 00 00 D0 D5 E1 40"},
      // The mixed-endian layout (first three fields little-endian).
      {"GUID", [](IFormatter& f) { f.EcrireGuid(TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}")); },
       "94 F8 05 9F 75 1D 19 44 92 90 49 72 6A 62 FA A8",
       "10 00 00 00 94 F8 05 9F 75 1D 19 44 92 90 49 72 6A 62 FA A8"},
      // The count is in bytes of UTF-8, not in characters.
      {"string", [](IFormatter& f) { f.EcrireString("\xC3\xA9t\xC3\xA9"); }, "05 00 00 00 C3 A9 74 C3 A9",
       "05 00 00 00 C3 A9 74 C3 A9"},
      {"empty string", [](IFormatter& f) { f.EcrireString(""); }, "00 00 00 00", "00 00 00 00"},
      {"object NIL", [](IFormatter& f) { f.EcrireObjet(nullptr, TFSTout::Classe()); }, "03 00 00 00 4E 49 4C",
       "03 00 00 00 4E 49 4C"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Octets<TBinaryFormatter>(c.ecrire), c.binaire) << c.nom;
    EXPECT_EQ(Octets<TBinaryFormatterWithSize>(c.ecrire), c.avecTaille) << c.nom;
  }
}

// The stream holds no type marks, so the reads must follow the order of the writes exactly.
TEST(BinaryFormatter, ValuesReadBackAsWritten) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatterWithSize>(flux);
  f->EcrireShortInt(-5);
  f->EcrireWord(65535);
  f->EcrireCardinal(4000000000u);
  f->EcrireExtended(3.14159265358979323846L);
  f->EcrireString("Reçu");
  f->EcrireGuid(TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
  f->EcrireDateTime(TDateTime(-1.25));
  // The writes left the position at the end; without this the first read would find nothing.
  flux.SetPosition(0);
  int8_t si;
  uint16_t w;
  uint32_t c;
  long double e;
  std::string s;
  TGUID g;
  TDateTime d;
  // Each answer is 4 bytes of size plus the value: 4 + 1 here, 4 + 10 for the extended, 4 + 16 for
  // the GUID. The string has only one prefix: 4 + 5, as the ç takes two bytes of UTF-8.
  EXPECT_EQ(f->LireShortInt(si), 5);
  EXPECT_EQ(f->LireWord(w), 6);
  EXPECT_EQ(f->LireCardinal(c), 8);
  EXPECT_EQ(f->LireExtended(e), 14);
  EXPECT_EQ(f->LireString(s), 9);
  EXPECT_EQ(f->LireGuid(g), 20);
  EXPECT_EQ(f->LireDateTime(d), 12);
  EXPECT_EQ(si, -5);
  EXPECT_EQ(w, 65535);
  EXPECT_EQ(c, 4000000000u);
  EXPECT_EQ(e, 3.14159265358979323846L);
  EXPECT_EQ(s, "Reçu");
  EXPECT_EQ(g.ToString(), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(d, TDateTime(-1.25));
}

// Four bytes are asked of a stream that has two. Exceptions are on without being asked for, since
// the first read raises before any call to SetAvecExceptions.
TEST(BinaryFormatter, ShortStreamRaisesOrAnswersMinusOne) {
  TMemoryStream flux("\x01\x02", 2);
  auto f = Formateur<TBinaryFormatter>(flux);
  int32_t v = 77;
  EXPECT_THROW(f->LireInteger(v), EReadError);
  // Every attempt starts again from 0, so that each one meets the same two bytes whatever the
  // failed read consumed.
  flux.SetPosition(0);
  f->SetAvecExceptions(false);
  EXPECT_EQ(f->LireInteger(v), -1);
  EXPECT_EQ(v, 77);  // unchanged
  try {
    flux.SetPosition(0);
    f->SetAvecExceptions(true);
    f->LireInteger(v);
    // Reached only if the read did not raise; FAIL() returns from the test and throws nothing, so
    // the handler below cannot mistake it for the expected error.
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
  }
}

// A string is a signed 32-bit byte count followed by its bytes. The octets are built with an
// explicit length because a zero byte would otherwise end the literal, and the literals are split
// before "abc" because a, b and c would be taken as further digits of the hexadecimal escape.
TEST(BinaryFormatter, StringCountsFromOutside) {
  struct Cas {
    std::string octets;
    bool avecExceptions;
    // No successful read can answer 0, as the count alone takes 4 bytes; that leaves 0 free to
    // stand for the exception.
    int32_t attendu;  // count answered; 0 means EReadError
    std::string texte;
    int64_t position;
  } cas[] = {
      {std::string("\x00\x00\x00\x00", 4), false, 4, "", 4},
      // 0 or less reads as empty and consumes only the count.
      {std::string("\xFF\xFF\xFF\xFF" "abc", 7), true, 4, "", 4},
      {std::string("\x02\x00\x00\x00" "abc", 7), true, 6, "ab", 6},
      // A count above the bytes left: read error even with exceptions off,
      // and nothing allocated for it.
      {std::string("\xFF\xFF\xFF\x7F" "abc", 7), false, 0, "", 0},
      {std::string("\x04\x00\x00\x00" "abc", 7), true, 0, "", 0},
      {std::string("\x01\x00", 2), false, -1, "", 0},
  };
  for (const auto& c : cas) {
    TMemoryStream flux(c.octets);
    auto f = Formateur<TBinaryFormatter>(flux);
    f->SetAvecExceptions(c.avecExceptions);
    // Filled beforehand so that an empty result proves the variable was overwritten. This holds
    // for the case answering -1 too: a failed string read empties its variable, while a failed
    // integer read leaves it alone.
    std::string s = "avant";
    if (c.attendu == 0) {
      EXPECT_THROW(f->LireString(s), EReadError) << Hex(c.octets);
      continue;
    }
    EXPECT_EQ(f->LireString(s), c.attendu) << Hex(c.octets);
    EXPECT_EQ(s, c.texte);
    // The position is compared only after a successful read; the 0 given in the -1 case is not
    // checked.
    if (c.attendu > 0) {
      EXPECT_EQ(flux.GetPosition(), c.position);
    }
  }
}

// The prefix counts bytes in the formatter's encoding: two characters of two bytes each give 4,
// and the write answers 4 + 4 = 8. The caller's strings stay in UTF-8 on both sides.
TEST(BinaryFormatter, StringsInAnotherEncoding) {
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::Unicode(), false, &flux));
  EXPECT_EQ(f->EcrireString("é€"), 8);
  EXPECT_EQ(Hex(flux.Octets()), "04 00 00 00 E9 00 AC 20");
  flux.SetPosition(0);
  std::string s;
  f->LireString(s);
  EXPECT_EQ(s, "é€");
}

// FF cannot occur in UTF-8, so it becomes U+FFFD, three bytes long. The string obtained therefore
// has 5 bytes although the count in the stream said 3; its length must not be used to work out the
// position.
TEST(BinaryFormatter, InvalidUtf8IsReplaced) {
  TMemoryStream flux(std::string("\x03\x00\x00\x00" "a\xFF" "b", 7));
  auto f = Formateur<TBinaryFormatter>(flux);
  std::string s;
  f->LireString(s);
  EXPECT_EQ(s, "a\xEF\xBF\xBD" "b");
}

TEST(BinaryFormatter, StreamBlocks) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatter>(flux);
  TMemoryStream contenu("xyz");
  contenu.SetPosition(2);
  EXPECT_EQ(f->EcrireFlux(contenu), 7);  // the whole stream, from its start
  TMemoryStream vide;
  EXPECT_EQ(f->EcrireFlux(vide), 4);
  EXPECT_EQ(Hex(flux.Octets()), "03 00 00 00 78 79 7A 00 00 00 00");
  flux.SetPosition(0);
  TMemoryStream lu("<");
  // Past the "<", to show that LireFlux writes at the current position of the destination and
  // keeps what comes before, instead of replacing the content.
  lu.SetPosition(1);
  EXPECT_EQ(f->LireFlux(lu), 7);
  EXPECT_EQ(lu.Octets(), "<xyz");
  EXPECT_EQ(f->LireFlux(lu), 4);
  // A size above what is left raises, even with exceptions off.
  TMemoryStream court(std::string("\x10\x00\x00\x00" "ab", 6));
  auto g = Formateur<TBinaryFormatter>(court);
  g->SetAvecExceptions(false);
  EXPECT_THROW(g->LireFlux(lu), EReadError);
}

// A block read without copy is a view of the formatter's memory stream, over
// exactly its bytes, past which the formatter goes on; a size above the bytes
// left still raises before anything is taken; over another stream, a copy.
TEST(BinaryFormatter, StreamBlocksReadInPlace) {
  // Three blocks: 4 + 3 bytes, an empty one of 4, then at position 11 a count of 5 with only 2
  // bytes behind it.
  TMemoryStream flux(std::string("\x03\x00\x00\x00" "xyz" "\x00\x00\x00\x00" "\x05\x00\x00\x00" "ab", 17));
  auto f = Formateur<TBinaryFormatter>(flux);
  // The old content must disappear: unlike LireFlux, this call replaces what the destination held
  // and puts its position at 0.
  TMemoryStream lu("ancien");
  EXPECT_EQ(f->LireFluxSansCopie(lu), 7);
  EXPECT_EQ(lu.Octets(), "xyz");
  // The view starts 4 bytes into the stream, just after the count. It is the pointer that proves
  // nothing was copied; equal content would not.
  EXPECT_EQ(lu.Octets().data(), flux.Octets().data() + 4);  // in place
  EXPECT_EQ(lu.GetPosition(), 0);
  EXPECT_EQ(flux.GetPosition(), 7);
  // Writing to the view copies it: the formatter's stream is left as it was.
  lu.SetPosition(1);
  lu.WriteBuffer("Y", 1);
  EXPECT_EQ(lu.Octets(), "xYz");
  EXPECT_EQ(flux.Octets().substr(4, 3), "xyz");
  EXPECT_EQ(f->LireFluxSansCopie(lu), 4);
  EXPECT_EQ(lu.GetSize(), 0);
  f->SetAvecExceptions(false);
  // The destination was already empty from the previous block and must still be so after the
  // refusal.
  EXPECT_THROW(f->LireFluxSansCopie(lu), EReadError);
  EXPECT_EQ(lu.GetSize(), 0);

  // The size-prefixed formatter reads through its own layout: a copy.
  TMemoryStream flux2(std::string("\x02\x00\x00\x00" "pq", 6));
  auto g = Formateur<TBinaryFormatterWithSize>(flux2);
  TMemoryStream lu2;
  EXPECT_EQ(g->LireFluxSansCopie(lu2), 6);
  EXPECT_EQ(lu2.Octets(), "pq");
}

TEST(BinaryFormatter, QueriesAnswerTheBinaryInterfaces) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatter>(flux);
  Intf<IBinaryFormatter> b;
  Intf<IFormatterTypesSimples> t;
  EXPECT_TRUE(Supports(f->AsIFormatter(), b));
  EXPECT_TRUE(Supports(f->AsIFormatter(), t));
  // Made with a null stream, the formatter still has one to write to, reached through GetFlux().
  // The integer takes 4 bytes of size and 4 of value there.
  Intf<IFormatter> parInterface = TBinaryFormatterWithSize::CreerFormateur(TEncodage::UTF8(), nullptr, true);
  EXPECT_EQ(parInterface->EcrireInteger(5), 8);
  EXPECT_EQ(parInterface->GetFlux()->GetSize(), 8);
}

// The stored size must equal the size of the type being read: an integer was written with 4, a
// word expects 2. With exceptions off the whole block is passed over, 4 + 4 bytes, so the reader
// stays aligned on the next value.
TEST(BinaryFormatterWithSize, SizeMismatch) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatterWithSize>(flux);
  f->EcrireInteger(7);
  f->EcrireInteger(8);
  flux.SetPosition(0);
  // Given a value because only failing reads receive it.
  uint16_t w = 0;
  EXPECT_THROW(f->LireWord(w), EReadError);
  flux.SetPosition(0);
  f->SetAvecExceptions(false);
  EXPECT_EQ(f->LireWord(w), -1);
  EXPECT_EQ(flux.GetPosition(), 8);  // the block was skipped
  int32_t v = 0;
  EXPECT_EQ(f->LireInteger(v), 8);
  EXPECT_EQ(v, 8);
  // A stored size that points past the end skips to the end, never back.
  TMemoryStream faux(std::string("\x00\x00\x00\x80" "abcd", 8));
  // As a signed 32-bit number the stored size is -2147483648. The position ends just after the
  // four size bytes: it neither moves back before them nor enters "abcd".
  auto g = Formateur<TBinaryFormatterWithSize>(faux);
  g->SetAvecExceptions(false);
  EXPECT_EQ(g->LireWord(w), -1);
  EXPECT_EQ(faux.GetPosition(), 4);
}

// A section is a 32-bit size followed by its content, nested sections included, and its name does
// not appear in the bytes. Calls must pair up, innermost first; an end without a beginning answers
// -1 and, when writing, adds nothing to the stream.
TEST(BinaryFormatterWithSize, Sections) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatterWithSize>(flux);
  EXPECT_EQ(f->FinEcritureSection(), -1);
  EXPECT_EQ(flux.GetSize(), 0);
  f->DebutEcritureSection("a");
  f->EcrireBoolean(true);
  f->DebutEcritureSection("b");
  f->FinEcritureSection();  // empty: 4 zero bytes
  f->DebutEcritureSection("c");
  f->EcrireByte(9);
  f->FinEcritureSection();
  f->FinEcritureSection();
  // The outer size is 0x12 = 18: 5 for the boolean, 4 for the empty section "b" and 4 + 5 for "c",
  // whose own size is 5.
  EXPECT_EQ(Hex(flux.Octets()),
            "12 00 00 00 01 00 00 00 01 00 00 00 00 05 00 00 00 01 00 00 00 09");
  flux.SetPosition(0);
  bool b = false;
  uint8_t o = 0;
  // Opening a section answers its size field plus its content, 4 + 18 here, although only the
  // field has been consumed: the boolean is read next.
  EXPECT_EQ(f->DebutLectureSection("a"), 22);
  EXPECT_EQ(f->LireBoolean(b), 5);
  EXPECT_EQ(f->DebutLectureSection("b"), 4);
  EXPECT_EQ(f->FinLectureSection(), 0);
  EXPECT_EQ(f->DebutLectureSection("c"), 9);
  EXPECT_EQ(f->LireByte(o), 5);
  EXPECT_EQ(f->FinLectureSection(), 0);
  EXPECT_EQ(f->FinLectureSection(), 0);  // the unread rest of "a" is dropped
  EXPECT_EQ(f->FinLectureSection(), -1);
  EXPECT_TRUE(b);
  EXPECT_EQ(o, 9);
}

namespace {
// Held in one byte in memory but written as four, so the width in the stream does not depend on
// the underlying type.
enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
constexpr TInfoType kInfoCouleur = FaireInfoTypeEnumeration<TCouleur>("TCouleur", 0, 2);
// The bounds of a set decide how many bytes it takes: one for 0..7, 32 for 0..255 and two for
// 10..20.
constexpr TInfoType kInfoOctet = FaireInfoTypeEnsemble("TOctet", 0, 7);
constexpr TInfoType kInfoTout = FaireInfoTypeEnsemble("TTout", 0, 255);
// Bits are placed from the lower bound rounded down to a multiple of 8, here 8 and not 10. Element
// 10 is then bit 2 of the first byte (0x04), and 16..20 are bits 0 to 4 of the second (0x1F).
constexpr TInfoType kInfoDixVingt = FaireInfoTypeEnsemble("TDixVingt", 10, 20);
constexpr TInfoType kInfoTableau = FaireInfoTypeTableau<int32_t>("TTableau", &InfoTypeDe<int32_t>());
// No description of the elements: such an array cannot be written, and the attempt raises.
constexpr TInfoType kInfoSansElements = FaireInfoTypeTableau<int32_t>("TSansInfo", nullptr);
}  // namespace

// The same boolean takes 4 bytes through EcrireValeur, as an enumeration, and 1 through
// EcrireBoolean, so a value must be read by the counterpart of the call that wrote it. An array is
// its element count, then the elements: 4 + 3 * 4 = 16.
TEST(BinaryFormatter, EnumerationsSetsAndArrays) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatter>(flux);
  TCouleur c = TCouleur::Bleu;
  bool vrai = true;
  uint8_t octet = 0x81;
  uint8_t tout[32] = {1};
  uint8_t dixVingt[2] = {0x04, 0x1F};  // elements 10 and 16..20
  std::vector<int32_t> tableau{1, 2, 3}, vide;
  EXPECT_EQ(f->EcrireValeur(&c, kInfoCouleur), 4);
  EXPECT_EQ(f->EcrireValeur(&vrai, InfoTypeDe<bool>()), 4);
  EXPECT_EQ(f->EcrireBoolean(vrai), 1);
  EXPECT_EQ(f->EcrireValeur(&octet, kInfoOctet), 1);
  EXPECT_EQ(f->EcrireValeur(tout, kInfoTout), 32);
  EXPECT_EQ(f->EcrireValeur(dixVingt, kInfoDixVingt), 2);
  EXPECT_EQ(f->EcrireValeur(&tableau, kInfoTableau), 16);
  EXPECT_EQ(f->EcrireValeur(&vide, kInfoTableau), 4);
  flux.SetPosition(0);
  TCouleur c2{};
  bool b2 = false, b3 = false;
  uint8_t octet2 = 0, tout2[32] = {}, dixVingt2[2] = {};
  // One array starts with an element so that reading the empty one has something to clear.
  std::vector<int32_t> tableau2, vide2{9};
  f->LireValeur(&c2, kInfoCouleur);
  f->LireValeur(&b2, InfoTypeDe<bool>());
  f->LireBoolean(b3);
  f->LireValeur(&octet2, kInfoOctet);
  f->LireValeur(tout2, kInfoTout);
  f->LireValeur(dixVingt2, kInfoDixVingt);
  f->LireValeur(&tableau2, kInfoTableau);
  f->LireValeur(&vide2, kInfoTableau);
  EXPECT_EQ(c2, TCouleur::Bleu);
  EXPECT_TRUE(b2 && b3);
  EXPECT_EQ(octet2, 0x81);
  EXPECT_EQ(tout2[0], 1);
  EXPECT_EQ(dixVingt2[1], 0x1F);
  EXPECT_EQ(tableau2, tableau);
  EXPECT_TRUE(vide2.empty());
  // Nothing left over means the reads took exactly the 64 bytes written.
  EXPECT_EQ(flux.Restant(), 0);

  TMemoryStream avecTaille;
  auto g = Formateur<TBinaryFormatterWithSize>(avecTaille);
  // Here the count has its own size prefix, 4 + 4, and so has each element.
  EXPECT_EQ(g->EcrireValeur(&tableau, kInfoTableau), 8 + 3 * 8);
  EXPECT_THROW(g->EcrireValeur(&tableau, kInfoSansElements), Exception);
}

TEST(BinaryFormatter, OutOfRangeValues) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatter>(flux);
  auto hors = static_cast<TCouleur>(3);
  EXPECT_THROW(f->EcrireValeur(&hors, kInfoCouleur), ERangeError);
  uint8_t dixVingt[2] = {0x02, 0};  // element 9 is below 10
  EXPECT_THROW(f->EcrireValeur(dixVingt, kInfoDixVingt), ERangeError);
  uint8_t dixVingt2[2] = {0, 0x20};  // element 21 is above 20
  EXPECT_THROW(f->EcrireValeur(dixVingt2, kInfoDixVingt), ERangeError);
  // A cardinal and raw octets pass no range check, which is how bad values get into the stream: 3
  // in the four-byte form of the enumeration, then the set holding element 9.
  f->EcrireCardinal(3);
  f->EcrireOctets(dixVingt, 2);
  flux.SetPosition(0);
  f->SetAvecExceptions(false);  // range errors on reading do not depend on it
  TCouleur c = TCouleur::Rouge;
  EXPECT_THROW(f->LireValeur(&c, kInfoCouleur), ERangeError);
  // The variable must not have received the value refused.
  EXPECT_EQ(c, TCouleur::Rouge);
  EXPECT_THROW(f->LireValeur(dixVingt2, kInfoDixVingt), ERangeError);
}

TEST(BinaryFormatter, ArrayCountsFromOutside) {
  // 0x7FFFFFFF elements announced, 4 bytes present: refused before allocating.
  TMemoryStream flux(std::string("\xFF\xFF\xFF\x7F" "\x01\x00\x00\x00", 8));
  auto f = Formateur<TBinaryFormatter>(flux);
  std::vector<int32_t> t;
  EXPECT_THROW(f->LireValeur(&t, kInfoTableau), EReadError);
  flux.SetPosition(0);
  f->SetAvecExceptions(false);
  EXPECT_EQ(f->LireValeur(&t, kInfoTableau), -1);
  EXPECT_TRUE(t.empty());
  // A count of -1 is an error for an array, whereas a string with a negative count reads as empty.
  TMemoryStream negatif(std::string("\xFF\xFF\xFF\xFF", 4));
  auto g = Formateur<TBinaryFormatter>(negatif);
  EXPECT_THROW(g->LireValeur(&t, kInfoTableau), EReadError);
}

// The refusal depends on the kind alone, and the message carries the formatter's class, the
// direction and the kind. The integer only provides an address to pass.
TEST(BinaryFormatter, UnsupportedKindsNameTheFormatter) {
  TMemoryStream flux;
  auto f = Formateur<TBinaryFormatter>(flux);
  TInfoType enregistrement{TGenreType::Enregistrement, "TRec"};
  int x = 0;
  try {
    f->EcrireValeur(&x, enregistrement);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TBinaryFormatter.Write () ne sait pas écrire une donnée de type Enregistrement");
  }
  try {
    f->LireValeur(&x, TInfoType{TGenreType::Variant, "Variant"});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TBinaryFormatter.Read () ne sait pas lire une donnée de type Variant");
  }
}

namespace {
// The element description is held by address, hence these constants at namespace scope and
// kInfoTableau declared before the array of arrays that refers to it.
constexpr TInfoType kInfoChaines = FaireInfoTypeTableau<std::string>("TChaines", &InfoTypeDe<std::string>());
constexpr TInfoType kInfoTableaux = FaireInfoTypeTableau<std::vector<int32_t>>("TTableaux", &kInfoTableau);

// Reserved address space that must never be touched (any access faults): a
// value of that length can be refused only on its length.
struct TZoneInterdite {
  void* p = MAP_FAILED;
  size_t taille;
  explicit TZoneInterdite(size_t t) : taille(t) {
    // PROT_NONE makes any access fault, and MAP_NORESERVE asks for no swap to back the range, so
    // more than 4 GiB can be mapped without using that memory.
    p = ::mmap(nullptr, taille, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~TZoneInterdite() {
    if (p != MAP_FAILED) ::munmap(p, taille);
  }
};

// A stream that claims a size and holds nothing.
class TFluxGeant : public TStream {
 public:
  explicit TFluxGeant(int64_t taille) : FTaille(taille) {}
  // A logic_error is not the EWriteError the test expects, so touching the content at all makes
  // the test fail.
  int64_t Read(void*, int64_t) override { throw std::logic_error("read"); }
  int64_t Write(const void*, int64_t) override { throw std::logic_error("write"); }
  // The size can be learnt by seeking to the end. Nothing is clamped, and the position may be
  // moved freely without any data behind it.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    FPosition = (origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : FTaille) + offset;
    return FPosition;
  }
  void SetSize(int64_t) override {}

 private:
  int64_t FTaille;
  int64_t FPosition = 0;
};
}  // namespace

// A string or a stream of 2 GiB or more does not fit the 32-bit count: the
// write error (or -1), and nothing is written.
TEST(BinaryFormatter, ValuesTooLongForTheCountAreRefused) {
  // The first length is one more than the largest signed 32-bit number. The second would become 10
  // if cut to 32 bits, a believable count, so only a check on the full length refuses it.
  const size_t tailles[] = {size_t(1) << 31, (size_t(1) << 32) + 10};
  for (size_t taille : tailles) {
    TZoneInterdite zone(taille);
    ASSERT_NE(zone.p, MAP_FAILED) << "address space for " << taille << " bytes";
    std::string_view texte(static_cast<const char*>(zone.p), taille);
    TFluxGeant geant(static_cast<int64_t>(taille));
    for (bool avecTaille : {false, true}) {
      TMemoryStream flux;
      TPossede<TBinaryFormatter> f(avecTaille ? Nouveau<TBinaryFormatterWithSize>(TEncodage::UTF8(), false, &flux)
                                              : Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
      EXPECT_THROW(f->EcrireString(texte), EWriteError) << taille;
      EXPECT_THROW(f->EcrireFlux(geant), EWriteError) << taille;
      f->SetAvecExceptions(false);
      EXPECT_EQ(f->EcrireString(texte), -1);
      EXPECT_EQ(f->EcrireFlux(geant), -1);
      // Checked after all four attempts: even the count must not have been written before the
      // refusal.
      EXPECT_EQ(flux.GetSize(), 0) << taille;
    }
  }
}

// A typed array read from a stream keeps the count rule of every reader: each
// element takes at least its fewest bytes (4 for a string or an array) of
// what is left.
TEST(BinaryFormatter, ArrayCountsAgainstTheFewestBytesOfAnElement) {
  struct Cas {
    const TInfoType* info;
    int32_t nombre;
    size_t octetsSuivants;
    bool accepte;
  } cas[] = {
      {&kInfoChaines, 1000, 1000, false},  // 1000 strings cannot fit in 1000 bytes
      {&kInfoChaines, 250, 1000, true},    // 250 empty strings
      {&kInfoTableaux, 1000, 1000, false},
      {&kInfoTableaux, 250, 1000, true},
      {&kInfoTableau, 251, 1000, false},
  };
  for (const Cas& c : cas) {
    // The count, then zeros. Four zero bytes read as an empty string or an empty array, so the
    // same filler suits both kinds of element.
    std::string octets(4, '\0');
    std::memcpy(octets.data(), &c.nombre, 4);
    octets.append(c.octetsSuivants, '\0');
    TMemoryStream flux(octets);
    auto f = Formateur<TBinaryFormatter>(flux);
    std::vector<std::string> chaines;
    std::vector<std::vector<int32_t>> tableaux;
    std::vector<int32_t> entiers;
    // The address loses its type here, so it must point to the vector that the description speaks
    // of; the reader has nothing else to go by.
    void* adresse = c.info == &kInfoChaines ? static_cast<void*>(&chaines)
                    : c.info == &kInfoTableaux ? static_cast<void*>(&tableaux)
                                               : static_cast<void*>(&entiers);
    if (c.accepte) {
      EXPECT_EQ(f->LireValeur(adresse, *c.info), 4 + 4 * c.nombre) << c.info->Nom;
      // Only the vector chosen above was filled, so the sum is its size: 250 elements, for 4 + 4 *
      // 250 = 1004 bytes read.
      EXPECT_EQ(chaines.size() + tableaux.size(), static_cast<size_t>(c.nombre));
    } else {
      EXPECT_THROW(f->LireValeur(adresse, *c.info), EReadError) << c.info->Nom << " " << c.nombre;
      EXPECT_TRUE(chaines.empty() && tableaux.empty() && entiers.empty());
    }
  }
}

// The count rule of the readers: a count is accepted when the bytes left
// hold that many elements at their fewest bytes on the wire, whatever the
// elements take in memory and whatever comes before the position.
TEST(BinaryFormatter, CountRuleAgainstTheBytesLeftOnly) {
  struct Cas {
    size_t avant;    // bytes before the position
    size_t restant;  // bytes left
    int64_t minimum;
    int64_t nombre;
    bool accepte;
  } cas[] = {
      {0, 4000, 4, 1000, true},   // 1000 empty strings
      {0, 4000, 4, 1001, false},
      {0, 3999, 4, 1000, false},
      {100000, 4000, 4, 1000, true},
      {100000, 4000, 4, 1001, false},
      {0, 8, 8, 1, true},
      {0, 7, 8, 1, false},
      {0, 10, 0, 10, true},  // an element of no bytes counts as one
      {0, 10, 0, 11, false},
      {0, 0, 4, 0, true},
      {0, 100, 4, -1, false},
  };
  for (const Cas& c : cas) {
    TMemoryStream flux(std::string(c.avant + c.restant, 'x'));
    // The bytes before the position are there to be ignored; a rule based on the whole size would
    // accept 1001 elements in the case with 100000 of them.
    flux.SetPosition(static_cast<int64_t>(c.avant));
    auto f = Formateur<TBinaryFormatter>(flux);
    EXPECT_EQ(NombreLuAcceptable(f.get(), c.nombre, c.minimum), c.accepte)
        << c.avant << " " << c.restant << " " << c.minimum << " " << c.nombre;
  }
}

}  // namespace essai_core_stream_binary_formatter
