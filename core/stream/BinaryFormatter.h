#pragma once
// The binary formatters. TBinaryFormatter writes each value as its raw
// little-endian bytes, strings as a 32-bit signed byte count followed by the
// UTF-8 bytes, and ignores sections. TBinaryFormatterWithSize puts a 32-bit
// size in front of every raw block and turns sections into size-prefixed
// blocks; objects are written without the "Objet" / "NomMetaInfo" sections.
// The byte layouts are in docs/formats/binary-formatter.md.

#include <cstring>
#include <memory>
#include <vector>

#include "core/stream/CustomFormateur.h"

namespace kc {

class TBinaryFormatter : public TCustomFormateur {
  KC_CLASSE(TBinaryFormatter, TCustomFormateur)

 public:
  // Over a memory stream, values go straight to and from its buffer.
  explicit TBinaryFormatter(const TEncodage* encodage = TEncodage::UTF8(), bool possedeFlux = false, TStream* flux = nullptr)
      : TCustomFormateur(encodage, possedeFlux, flux), FMemoire(GetFlux()->EnMemoire()) {}
  // A formatter handed to reference counting, as IFormatter.
  static Intf<IFormatter> CreerFormateur(const TEncodage* encodage, TStream* flux, bool possedeFlux);

  int32_t EcrireBoolean(bool v) override { return EcrireValeurBrute(static_cast<uint8_t>(v ? 1 : 0)); }
  int32_t LireBoolean(bool& v) override;
  int32_t EcrireInteger(int32_t v) override { return EcrireValeurBrute(v); }
  int32_t LireInteger(int32_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireCardinal(uint32_t v) override { return EcrireValeurBrute(v); }
  int32_t LireCardinal(uint32_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireReal(double v) override { return EcrireValeurBrute(v); }
  int32_t LireReal(double& v) override { return LireValeurBrute(v); }
  int32_t EcrireChar(char16_t v) override { return EcrireValeurBrute(v); }
  int32_t LireChar(char16_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireShortInt(int8_t v) override { return EcrireValeurBrute(v); }
  int32_t LireShortInt(int8_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireSmallInt(int16_t v) override { return EcrireValeurBrute(v); }
  int32_t LireSmallInt(int16_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireLongInt(int32_t v) override { return EcrireValeurBrute(v); }
  int32_t LireLongInt(int32_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireInt64(int64_t v) override { return EcrireValeurBrute(v); }
  int32_t LireInt64(int64_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireByte(uint8_t v) override { return EcrireValeurBrute(v); }
  int32_t LireByte(uint8_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireWord(uint16_t v) override { return EcrireValeurBrute(v); }
  int32_t LireWord(uint16_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireLongWord(uint32_t v) override { return EcrireValeurBrute(v); }
  int32_t LireLongWord(uint32_t& v) override { return LireValeurBrute(v); }
  int32_t EcrireSingle(float v) override { return EcrireValeurBrute(v); }
  int32_t LireSingle(float& v) override { return LireValeurBrute(v); }
  int32_t EcrireDouble(double v) override { return EcrireValeurBrute(v); }
  int32_t LireDouble(double& v) override { return LireValeurBrute(v); }
  int32_t EcrireExtended(long double v) override;
  int32_t LireExtended(long double& v) override;
  int32_t EcrireDateTime(TDateTime v) override { return EcrireDouble(v.Valeur()); }
  int32_t LireDateTime(TDateTime& v) override;
  int32_t EcrireString(std::string_view v) override;
  int32_t LireString(std::string& v) override;
  int32_t EcrireGuid(const TGUID& v) override;
  int32_t LireGuid(TGUID& v) override;
  int32_t EcrireOctets(const void* adresse, int32_t nombre) override { return EcrireBrut(adresse, nombre); }
  int32_t LireOctets(void* adresse, int32_t nombre) override { return LireBrut(adresse, nombre); }
  int32_t EcrireValeur(const void* adresse, const TInfoType& info) override;
  int32_t LireValeur(void* adresse, const TInfoType& info) override;
  int32_t DebutEcritureSection(std::string_view) override { return 0; }
  int32_t DebutLectureSection(std::string_view) override { return 0; }
  int32_t FinEcritureSection() override { return 0; }
  int32_t FinLectureSection() override { return 0; }

  // The bytes as they are, to GetFlux(); the count, or -1 (or the error).
  virtual int32_t EcrireBrut(const void* adresse, int32_t nombre);
  virtual int32_t LireBrut(void* adresse, int32_t nombre);
  // A 4-byte signed size, then the whole stream from its start. A stream of
  // 2 GiB or more does not fit the format: the write error, nothing written.
  int32_t EcrireFlux(TStream& flux) override;
  // Reads a size-prefixed block and appends it to the stream at its
  // position. A size above the bytes left raises EReadError, even with
  // exceptions off; a size of 0 or less is an empty block.
  int32_t LireFlux(TStream& flux) override;
  // As LireFlux, but `flux` is replaced by the block: when the formatter's
  // stream is in memory, a view of the block in place (no copy), valid while
  // that stream is neither written nor freed and the formatter reads nothing
  // more; otherwise a copy.
  int32_t LireFluxSansCopie(TMemoryStream& flux);
  // The memory stream every value is read from and written to directly (see
  // FMemoire), or null.
  TMemoryStream* MemoireDirecte() const { return FMemoire; }

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;

  // The formatter's stream when it is a memory stream written and read
  // without size prefixes; null otherwise (every value then goes through
  // EcrireOctets / LireOctets).
  TMemoryStream* FMemoire;

 private:
  template <class T>
  int32_t EcrireValeurBrute(T v) {
    if (FMemoire) {
      FMemoire->EcrireDirect(&v, sizeof(T));
      return sizeof(T);
    }
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    return EcrireOctets(b, sizeof(T));
  }
  // Sets v only when the read succeeded.
  template <class T>
  int32_t LireValeurBrute(T& v) {
    if (FMemoire && FMemoire->LireDirect(&v, sizeof(T))) return sizeof(T);
    uint8_t b[sizeof(T)];
    int32_t n = LireOctets(b, sizeof(T));
    if (n >= 0) std::memcpy(&v, b, sizeof(T));
    return n;
  }
  // A 32-bit count, then the bytes (already in the formatter's encoding).
  int32_t EcrireBloc(std::string_view octets);
};

class TBinaryFormatterWithSize : public TBinaryFormatter {
  KC_CLASSE(TBinaryFormatterWithSize, TBinaryFormatter)

 public:
  explicit TBinaryFormatterWithSize(const TEncodage* encodage = TEncodage::UTF8(), bool possedeFlux = false,
                                    TStream* flux = nullptr);
  static Intf<IFormatter> CreerFormateur(const TEncodage* encodage, TStream* flux, bool possedeFlux);

  // The buffer of the innermost open section, else the formatter's stream.
  TStream* GetFlux() override;
  int32_t GetTailleEnteteOctets() override { return 4; }
  // A 4-byte size, then the bytes.
  int32_t EcrireOctets(const void* adresse, int32_t nombre) override;
  // The stored size must equal `nombre`: otherwise a read error, or -1 with
  // exceptions off (the block is then skipped).
  int32_t LireOctets(void* adresse, int32_t nombre) override;
  int32_t DebutEcritureSection(std::string_view nom) override;
  int32_t FinEcritureSection() override;
  int32_t DebutLectureSection(std::string_view nom) override;
  int32_t FinLectureSection() override;

 private:
  TMemoryStream& Tampon(size_t niveau);

  std::vector<std::unique_ptr<TMemoryStream>> FSections;
  int32_t FProfondeurSections = 0;
};

}  // namespace kc
