#pragma once
// Message digests over OpenSSL (libcrypto). One THachage per digest; usable
// from any thread. Failures raise EErreurHachage with OpenSSL's error code and
// text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace kc::platform {

enum class TAlgorithmeHachage : uint8_t { MD5, SHA1, SHA256 };

class EErreurHachage : public std::runtime_error {
 public:
  EErreurHachage(unsigned long code, const std::string& texte) : std::runtime_error(texte), Code(code) {}
  unsigned long Code;
};

// Loads the digest algorithms of the crypto library once; false when one is
// missing. nouveau (when given) tells whether this very call loaded them, so
// that one caller registers their release. The process keeps the loaded state
// here only; it lives until the process ends. The name of the provider used,
// for messages.
bool ChargerAlgorithmesHachage(bool* nouveau = nullptr);
const char* NomFournisseurHachage();
void LibererAlgorithmesHachage();

class THachage {
 public:
  // The crypto library's digest context (its header stays in the .cpp file).
  struct TContexte;
  explicit THachage(TAlgorithmeHachage algorithme);
  ~THachage();
  THachage(const THachage&) = delete;
  THachage& operator=(const THachage&) = delete;

  void Ajouter(const void* donnees, size_t taille);
  // Writes the digest into sortie (at most capacite bytes) and answers its
  // length; the digest is finished afterwards.
  size_t Terminer(uint8_t* sortie, size_t capacite);

 private:
  struct TLibererContexte {
    void operator()(TContexte* c) const;
  };
  std::unique_ptr<TContexte, TLibererContexte> FContexte;
};

}  // namespace kc::platform
