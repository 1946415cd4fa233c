// A proxy's page reduced to text for the update prompts, from arbitrary
// bytes: the text keeps at most 4,000 characters and has no empty line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/ClientSvcMajPropositions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::string texte = kc::TFrameAfficHtml::PageEnTexte(page);
  size_t caracteres = 0;
  for (unsigned char c : texte)
    if ((c & 0xC0) != 0x80) ++caracteres;
  if (caracteres > kc::kTailleMaxPageTexte) std::abort();
  if (texte.find("\r\n\r\n") != std::string::npos) std::abort();
  return 0;
}
