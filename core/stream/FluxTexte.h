#pragma once
// Streams with whole-text operations: the whole content read from position 0
// and decoded after its byte-order mark (UTF-8, UTF-16 LE or BE), or by a
// default encoding when it has none; and, for memory streams, the whole
// content replaced by an encoded text with its mark.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/Chaines.h"
#include "core/stream/Stream.h"

namespace kc {

// Reads the whole stream from position 0; answers the stream's byte count.
// `effectif` receives the encoding used (a standard encoding or parDefaut).
int64_t LireContenuFlux(TStream& flux, std::string& contenu, const TEncodage* parDefaut, const TEncodage*& effectif);

class TFluxMemoireTexte : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut, const TEncodage*& effectif) {
    return LireContenuFlux(*this, contenu, parDefaut, effectif);
  }
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut);
  // Empties the stream, then writes the encoding's mark and the encoded text;
  // an empty text writes nothing. Answers the bytes written.
  int64_t EcrireContenu(std::string_view contenu, const TEncodage& encodage);
};

class TFichierTexte : public TFileStream {
 public:
  using TFileStream::TFileStream;
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut, const TEncodage*& effectif) {
    return LireContenuFlux(*this, contenu, parDefaut, effectif);
  }
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut);
};

// A text carried by the program (its bytes given at construction).
class TRessourceTexte : public TMemoryStream {
 public:
  explicit TRessourceTexte(std::string_view octets) : TMemoryStream(octets) {}
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut, const TEncodage*& effectif) {
    return LireContenuFlux(*this, contenu, parDefaut, effectif);
  }
  int64_t LireContenu(std::string& contenu, const TEncodage* parDefaut);
};

}  // namespace kc
