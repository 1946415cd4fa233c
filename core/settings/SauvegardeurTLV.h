#pragma once
// TSauvegardeurTLV: a property tree in a binary stream as tag-length-value
// records, the binary sibling of TSauvegardeurXML (format in
// docs/formats/tlv.md). All integers little-endian:
//   "TLVtlv", count (int32), then per property: name length (int32, >= 1),
//   name (UTF-8), tag (one byte, TypeTypeProp), value length (int32; absent
//   for tvProprietes, whose value is a nested block), value.
// Streams come from disk: every length is checked against the bytes left
// before anything is read or allocated, a count the remaining bytes cannot
// hold is refused, and blocks nest at most kProfondeurMax levels (each part
// of a dotted name but the last counting as one).

#include "core/settings/SauvegardeurXml.h"
#include "core/stream/Stream.h"

namespace kc {

class EExceptionSauvegardeurTLV : public EExceptionSauvegardeur {
 public:
  using EExceptionSauvegardeur::EExceptionSauvegardeur;
};

class TSauvegardeurTLV : public TSauvegardeur {
 public:
  static constexpr int kProfondeurMax = 64;
  static constexpr char kHeader[] = "TLVtlv";

  // The stream is not owned.
  explicit TSauvegardeurTLV(TStream& stream, int profondeur = 0) : FSTream(stream), FProfondeur(profondeur) {}

  // Empties the tree, then reads one block from the stream's position. The
  // result is the number of properties of unknown tags skipped, nested
  // blocks included. Format errors raise EExceptionSauvegardeurTLV.
  int Lire(TProprietes& props) override;
  // Writes one block at the stream's position.
  void Ecrire(const TProprietes& props) override;
  void Rewind() override { FSTream.SetPosition(0); }

  // Nothing is written for a null tree.
  static void EcrireTLV(const TProprietes* props, TStream& stream);
  static int LireTLV(TProprietes& props, TStream& stream);

  // The 10 bytes of the x87 extended format, and back (on any processor).
  static void ExtendedEnOctets(long double valeur, uint8_t (&octets)[10]);
  static long double OctetsEnExtended(const uint8_t (&octets)[10]);

 private:
  TStream& FSTream;
  int FProfondeur;
};

}  // namespace kc
