#pragma once
// The code scanner: a text file held as a list of lines (TSmartBuffer), a
// reading position (line from 0, column from 1) with the current token, and a
// lexer for program source text (identifiers, decimal and "$" hexadecimal
// numbers, quoted strings with doubled quotes, "#" character codes, "^"
// control characters, comments in braces, "(* *)" and after "//", "{$ }"
// directives, one- and two-character symbols). The whole position can be
// saved and restored, which is how the query parser above it backtracks.
//
// Lines are kept in UTF-16 so that columns and lengths count UTF-16 code
// units; the token, the pre-token and the file name are handed out in UTF-8.
// The file is decoded after its byte-order mark (UTF-8, UTF-16 LE or BE), as
// Windows-1252 without one; bytes invalid in that encoding become U+FFFD.
// Lines end at CR LF, LF or CR.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"

namespace kc {

class TStream;
class TEncodage;
class TCustomParseurCode;

// The kind of the current token (stored as one byte).
enum class TypeGenreToken : uint8_t { FIN, IDENT, NOMBRE, CHAINE, DIRECTIVE, COMMENTAIRE, SYMBOLE };

// A query file larger than the limit (the file is not read).
class EFichierXQueryTropGrand : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// The largest query file read, in bytes: the machine setting
// "TailleMaxFichierXQuery" under "SOFTWARE\Norvel\ServiceWeb" when it holds a
// positive integer, else 16 MB.
int64_t TailleMaxFichierXQuery();
inline constexpr int64_t kTailleMaxFichierXQueryDefaut = int64_t{16} << 20;

// One reading position (not counted: its holder owns it).
class TContexteCustomParseur {
 public:
  TContexteCustomParseur() = default;
  virtual ~TContexteCustomParseur() = default;
  // Copies the six fields into aDestination.
  virtual void Copier(TContexteCustomParseur& aDestination) const;

  std::string FNomFichier;
  std::u16string FToken;         // the current token, in UTF-16 code units
  std::string FChaineCherchee;   // kept and copied, not used by the scanner
  TypeGenreToken FGenreToken = TypeGenreToken::FIN;
  int32_t FLigne = 0;            // from 0
  int32_t FColonne = 0;          // from 1; after a token, its first character after it
};

// The lines of the file being read.
class TSmartBuffer {
 public:
  explicit TSmartBuffer(TCustomParseurCode* aParseur);
  virtual ~TSmartBuffer() = default;
  TSmartBuffer(const TSmartBuffer&) = delete;
  TSmartBuffer& operator=(const TSmartBuffer&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FLignes.size()); }
  // Line n (0 <= n < Count()); raises ERangeError otherwise.
  const std::u16string& Ligne(int32_t n) const;
  void Clear();
  // Appends one line (UTF-8).
  void Ajouter(std::string_view ligne);

  // Loads the file; raises EFichierXQueryTropGrand above the size limit, the
  // file stream's error when it cannot be read.
  void LoadFromFile(const std::string& FileName);
  // Loads the rest of the stream; aEncoding is ignored: the encoding comes
  // from the byte-order mark of its first bytes (Windows-1252 without one).
  void LoadFromStream(TStream& Stream, const TEncodage* aEncoding = nullptr);
  // Loads bytes as the rest of a stream would be loaded.
  void ChargerOctets(std::string_view octets);

  // The limit checked by the loads, in bytes; TailleMaxFichierXQuery() unless set.
  int64_t TailleMax() const;
  void SetTailleMax(int64_t octets) { FTailleMax = octets; }

  bool FModifie = false;
  TCustomParseurCode* FParseur;
  const TEncodage* FEncodageOrigine = nullptr;

 protected:
  // After every change: FModifie set, the owner's line cache dropped and its
  // line count refreshed.
  virtual void Changed();

 private:
  std::vector<std::u16string> FLignes;
  int64_t FTailleMax = -1;
};

class TCustomParseurCode {
 public:
  explicit TCustomParseurCode(bool AllouerContexte);
  virtual ~TCustomParseurCode();
  TCustomParseurCode(const TCustomParseurCode&) = delete;
  TCustomParseurCode& operator=(const TCustomParseurCode&) = delete;

  // Properties.
  virtual void SetNomFichier(const std::string& aNom);
  virtual std::string GetNomFichier();
  virtual int32_t GetLigneCourante();
  virtual int32_t GetColonneCourante();
  virtual TSmartBuffer* GetBuffer();
  virtual std::string GetToken();
  virtual std::string GetPreToken();
  virtual TypeGenreToken GetGenreToken();
  // A new context designating the first character of the current token.
  virtual std::unique_ptr<TContexteCustomParseur> ContexteDebutToken();
  // Reads the next token; true when one was found (kind other than FIN).
  virtual bool Avancer();
  // Avancer while the token is a comment or a directive; their texts join the
  // pre-token. Answers the last Avancer.
  virtual bool AvancerHorsComment();

  // The token and pre-token in UTF-16 code units.
  const std::u16string& GetTokenUtf16() const;
  const std::u16string& GetPreTokenUtf16() const { return FPreToken; }

  // Loads the file aNomFichier, or the rest of aStream when given; then line
  // 0, column 1, no token.
  void SetFichier(const std::string& aNomFichier, TStream* aStream);
  // Line 0, column 1 and one Avancer; false without a buffer.
  bool AllerAuDebut();
  // A copy of the current context, owned by the caller.
  std::unique_ptr<TContexteCustomParseur> ContexteCourant();
  void SauverContexte(TContexteCustomParseur& aContexte);
  // Loads aContexte's file first when its name differs (case-sensitive).
  void RestaurerContexte(const TContexteCustomParseur& aContexte);

  // The character class of the lexer: 1 letter, 2 digit, 3 blank, 4 end of
  // comment ("*", "}"), 5 quote, 0 other.
  static int ClasseCaractere(char16_t c);
  // "..", "<=", ">=", ":=" and "<>".
  static bool EstSymboleDouble(char16_t c, char16_t n);

 protected:
  virtual void SetToken(const std::string& aToken);
  virtual void SetPreToken(const std::string& aPreToken);
  virtual void SetGenreToken(TypeGenreToken aGenre);
  void SetTokenUtf16(std::u16string aToken);

  // Copies line n into the cache; false when there is no such line.
  bool ChargerLigne(int32_t n);

  std::u16string FBufferLigne;
  int32_t FLastLigne = -1;
  int32_t FBufferCount = 0;
  int32_t FLengthBufferLigne = 0;
  std::unique_ptr<TSmartBuffer> FBuffer;
  std::unique_ptr<TContexteCustomParseur> FContexte;
  std::u16string FPreToken;

  friend class TSmartBuffer;
};

}  // namespace kc
