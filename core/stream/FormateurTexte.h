#pragma once
// The text formatters: values written as readable text, one value per line,
// sections shown by indentation (traces, the HTML journal). They are
// write-only: their LireTexte reads nothing, so reads of Booleans or
// characters raise their conversion errors.
//   TCustomFormateurTexte: the text of every value type ("." as decimal
//     separator whatever the locale; dates as yyyy-mm-ddThh:nn:ss);
//   TFormateurTexte: one line per value (indent, text, CR LF), one indent
//     unit per open section;
//   TFormateurXml: sections as XML elements, values as their text, on one
//     line; it reads back what it wrote.

#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "core/stream/CustomFormateur.h"

namespace kc {

class TCustomFormateurTexte : public TCustomFormateur {
  KC_CLASSE(TCustomFormateurTexte, TCustomFormateur)

 public:
  // The preamble is written before the first text when the stream is at
  // position 0.
  TCustomFormateurTexte(const TEncodage* encodage, std::string preambule, bool possedeFlux, TStream* flux);

  // Writes the text in the formatter's encoding; the bytes written, or the
  // write error. An empty text writes nothing.
  virtual int32_t EcrireTexte(std::string_view texte);
  // Reads nothing: an empty text and 0.
  virtual int32_t LireTexte(std::string& texte);

  int32_t EcrireBoolean(bool v) override;
  int32_t LireBoolean(bool& v) override;
  int32_t EcrireChar(char16_t v) override;
  int32_t LireChar(char16_t& v) override;
  int32_t EcrireShortInt(int8_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireShortInt(int8_t& v) override { return LireEntier(v); }
  int32_t EcrireSmallInt(int16_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireSmallInt(int16_t& v) override { return LireEntier(v); }
  int32_t EcrireLongInt(int32_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireLongInt(int32_t& v) override { return LireEntier(v); }
  int32_t EcrireInt64(int64_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireInt64(int64_t& v) override { return LireEntier(v); }
  int32_t EcrireByte(uint8_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireByte(uint8_t& v) override { return LireEntier(v); }
  int32_t EcrireWord(uint16_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireWord(uint16_t& v) override { return LireEntier(v); }
  int32_t EcrireLongWord(uint32_t v) override { return EcrireTexte(std::to_string(v)); }
  int32_t LireLongWord(uint32_t& v) override { return LireEntier(v); }
  int32_t EcrireSingle(float v) override;
  int32_t LireSingle(float& v) override;
  int32_t EcrireDouble(double v) override;
  int32_t LireDouble(double& v) override;
  int32_t EcrireExtended(long double v) override;
  int32_t LireExtended(long double& v) override;
  int32_t EcrireDateTime(TDateTime v) override;
  int32_t LireDateTime(TDateTime& v) override;
  int32_t EcrireString(std::string_view v) override { return EcrireTexte(v); }
  int32_t LireString(std::string& v) override { return LireTexte(v); }
  int32_t EcrireGuid(const TGUID& v) override { return EcrireTexte(v.ToString()); }
  int32_t LireGuid(TGUID& v) override;
  int32_t EcrireValeur(const void* adresse, const TInfoType& info) override;
  int32_t LireValeur(void* adresse, const TInfoType& info) override;
  int32_t DebutEcritureSection(std::string_view) override { return 0; }
  int32_t DebutLectureSection(std::string_view) override { return 0; }
  int32_t FinEcritureSection() override { return 0; }
  int32_t FinLectureSection() override { return 0; }

  // The date-time text of the writes ("2014-03-01T14:05:09").
  static std::string TexteDateTime(TDateTime v);

 protected:
  ~TCustomFormateurTexte() override = default;

 private:
  template <class T>
  int32_t LireEntier(T& v);
  int32_t LireFlottant(long double& v);

  std::string FPreambule;
};

class TFormateurTexte : public TCustomFormateurTexte {
  KC_CLASSE(TFormateurTexte, TCustomFormateurTexte)

 public:
  TFormateurTexte(const TEncodage* encodage, std::string uniteIndentation, std::string preambule, bool possedeFlux,
                  TStream* flux);
  // Writes the indent, the text and CR LF as one text; an empty text writes
  // nothing.
  int32_t EcrireTexte(std::string_view texte) override;
  // The name as a line, then one more indent unit.
  int32_t DebutEcritureSection(std::string_view nom) override;
  int32_t DebutLectureSection(std::string_view) override;
  int32_t FinEcritureSection() override;
  int32_t FinLectureSection() override;

 protected:
  ~TFormateurTexte() override = default;
  std::string FUniteIndentation;
  std::string FIndentation;
};

// XML text: a section is an element named after it (a name that is no XML
// name gives <Section nom="...">), a value is its text with "&", "<" and ">"
// escaped; no blank and no line break anywhere. Reading loads the whole
// stream on the first read (stream at position 0), then walks the nodes
// "//*|//text()" in document order: a section read expects the element of
// its name ("Type de noeud inattendu" otherwise); a value read takes the
// current text node, or gives an empty text without moving when the current
// node is no text. A text that is no XML raises "XML mal formé"; closing a
// section that was not opened, "Des balises XML ouvrantes et fermantes ne
// concordent pas.".
class TFormateurXml : public TCustomFormateurTexte {
  KC_CLASSE(TFormateurXml, TCustomFormateurTexte)

 public:
  // The preamble of XML files: the UTF-8 byte-order mark and the XML
  // declaration, nothing after it.
  static std::string PreambuleXml();
  // UTF-8; the preamble written before the first output (empty: none).
  TFormateurXml(std::string preambule, bool possedeFlux, TStream* flux);
  int32_t EcrireTexte(std::string_view texte) override;
  int32_t LireTexte(std::string& texte) override;
  int32_t DebutEcritureSection(std::string_view nom) override;
  int32_t FinEcritureSection() override;
  int32_t DebutLectureSection(std::string_view nom) override;
  int32_t FinLectureSection() override { return 0; }

 protected:
  ~TFormateurXml() override;

 private:
  // Loads the stream when it stands at position 0.
  void Charger();

  struct TLecture;
  std::vector<std::string> FSections;
  std::unique_ptr<TLecture> FLecture;
};

}  // namespace kc
