#pragma once
// X.509 certificates and private keys over OpenSSL (libcrypto). Failures of
// the library raise EErreurChiffrement (platform/Chiffrement.h) with OpenSSL's
// error code and text.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Chiffrement.h"

namespace kc::platform {

// How a distinguished name is written: the values alone, "OID=value", or
// "CN=value" (each attribute in the order of the certificate, ", " between).
enum class TFormeNom { Simple = 1, Oid = 2, X500 = 3 };

class TCertificatX509 {
 public:
  ~TCertificatX509();
  TCertificatX509(const TCertificatX509&) = delete;
  TCertificatX509& operator=(const TCertificatX509&) = delete;

  // The certificate of a DER encoding (the whole input, nothing after it) or
  // of the first PEM block of the text.
  static std::unique_ptr<TCertificatX509> DepuisDer(const uint8_t* octets, size_t taille);
  static std::unique_ptr<TCertificatX509> DepuisPem(std::string_view texte);
  std::unique_ptr<TCertificatX509> Dupliquer() const;

  std::vector<uint8_t> EnDer() const;
  std::string EnPem() const;
  std::string NomSujet(TFormeNom forme) const;
  // The object identifiers of the extended key usage extension; empty when
  // the certificate has none.
  std::vector<std::string> UsagesEtendus() const;
  // The validity bounds as seconds since 1970 (UTC).
  int64_t DebutValidite() const;
  int64_t FinValidite() const;
  std::array<uint8_t, 20> EmpreinteSha1() const;

  void* Natif() const { return FX509; }

 private:
  explicit TCertificatX509(void* x509) : FX509(x509) {}
  void* FX509;
};

class TClePrivee {
 public:
  ~TClePrivee();
  TClePrivee(const TClePrivee&) = delete;
  TClePrivee& operator=(const TClePrivee&) = delete;

  // The key of a PEM text (PKCS#8 or traditional, not encrypted).
  static std::unique_ptr<TClePrivee> DepuisPem(std::string_view texte);
  std::string EnPem() const;
  // True when the key is the private half of the certificate's public key.
  bool Correspond(const TCertificatX509& certificat) const;
  // RSA PKCS#1 v1.5 signature of the SHA-1 digest of the bytes, most
  // significant byte first.
  std::vector<uint8_t> SignerSha1(const uint8_t* octets, size_t taille) const;

 private:
  explicit TClePrivee(void* cle) : FCle(cle) {}
  void* FCle;
};

}  // namespace kc::platform
