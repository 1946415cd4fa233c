/*
 * Wraps OpenSSL certificates and private keys in owning objects that can be parsed, written back,
 * queried and used to sign. The factories hand the raw pointer from the library to a new object,
 * whose destructor frees it; X and K cast the stored void* back to its type. PEM text passes
 * through memory BIOs in both directions. Library failures go through LeverErreurBibliotheque,
 * while the size and trailing-byte checks throw EErreurChiffrement directly.
 */
#include "platform/Certificats.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace kc::platform {

namespace {

X509* X(void* p) { return static_cast<X509*>(p); }
EVP_PKEY* K(void* p) { return static_cast<EVP_PKEY*>(p); }

struct TLibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
using TBio = std::unique_ptr<BIO, TLibererBio>;

// The BIO reads texte in place, so the text must outlive it. The size is checked because OpenSSL
// takes an int here, and a negative one would mean a NUL-terminated string.
TBio BioLecture(std::string_view texte) {
  if (texte.size() > static_cast<size_t>(INT32_MAX)) throw EErreurChiffrement(0, "texte trop long");
  TBio b(BIO_new_mem_buf(texte.data(), static_cast<int>(texte.size())));
  if (!b) LeverErreurBibliotheque();
  return b;
}

TBio BioEcriture() {
  TBio b(BIO_new(BIO_s_mem()));
  if (!b) LeverErreurBibliotheque();
  return b;
}

// The pointer obtained leads into the BIO's own buffer, so the bytes are copied before the caller
// frees the BIO.
std::string ContenuBio(BIO* b) {
  char* donnees = nullptr;
  long n = BIO_get_mem_data(b, &donnees);
  return std::string(donnees, static_cast<size_t>(n > 0 ? n : 0));
}

// Null is refused first because ASN1_TIME_to_tm would read it as the current time. timegm takes
// the fields as UTC, whatever the local time zone.
int64_t EnSecondes(const ASN1_TIME* t) {
  struct tm tm {};
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) LeverErreurBibliotheque();
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

TCertificatX509::~TCertificatX509() { X509_free(X(FX509)); }

std::unique_ptr<TCertificatX509> TCertificatX509::DepuisDer(const uint8_t* octets, size_t taille) {
  if (taille == 0 || taille > static_cast<size_t>(INT32_MAX)) throw EErreurChiffrement(0, "encodage DER vide ou trop long");
  const unsigned char* p = octets;
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(taille));
  if (!x) LeverErreurBibliotheque();
  // d2i_X509 moves p past what it parsed: a 900-byte certificate in a 905-byte buffer leaves p 5
  // bytes short of the end, and is refused.
  if (p != octets + taille) {
    X509_free(x);
    throw EErreurChiffrement(0, "octets en trop après le certificat");
  }
  return std::unique_ptr<TCertificatX509>(new TCertificatX509(x));
}

std::unique_ptr<TCertificatX509> TCertificatX509::DepuisPem(std::string_view texte) {
  TBio b = BioLecture(texte);
  X509* x = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
  if (!x) LeverErreurBibliotheque();
  return std::unique_ptr<TCertificatX509>(new TCertificatX509(x));
}

// X509_dup makes a deep copy, so each object frees its own certificate.
std::unique_ptr<TCertificatX509> TCertificatX509::Dupliquer() const {
  X509* x = X509_dup(X(FX509));
  if (!x) LeverErreurBibliotheque();
  return std::unique_ptr<TCertificatX509>(new TCertificatX509(x));
}

std::vector<uint8_t> TCertificatX509::EnDer() const {
  // The first call only measures. The second writes and advances its pointer, hence the separate
  // p.
  int n = i2d_X509(X(FX509), nullptr);
  if (n <= 0) LeverErreurBibliotheque();
  std::vector<uint8_t> r(static_cast<size_t>(n));
  unsigned char* p = r.data();
  if (i2d_X509(X(FX509), &p) != n) LeverErreurBibliotheque();
  return r;
}

std::string TCertificatX509::EnPem() const {
  TBio b = BioEcriture();
  if (PEM_write_bio_X509(b.get(), X(FX509)) != 1) LeverErreurBibliotheque();
  return ContenuBio(b.get());
}

std::string TCertificatX509::NomSujet(TFormeNom forme) const {
  const X509_NAME* nom = X509_get_subject_name(X(FX509));
  std::string r;
  for (int i = 0; nom && i < X509_NAME_entry_count(nom); ++i) {
    const X509_NAME_ENTRY* e = X509_NAME_get_entry(nom, i);
    const ASN1_OBJECT* objet = X509_NAME_ENTRY_get_object(e);
    unsigned char* utf8 = nullptr;
    int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    if (n < 0) LeverErreurBibliotheque();
    std::string valeur(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
    OPENSSL_free(utf8);
    if (!r.empty()) r += ", ";
    if (forme != TFormeNom::Simple) {
      char cle[128];
      int nid = OBJ_obj2nid(objet);
      const char* court = nid != NID_undef ? OBJ_nid2sn(nid) : nullptr;
      if (forme == TFormeNom::X500 && court)
        std::snprintf(cle, sizeof cle, "%s", nid == NID_stateOrProvinceName ? "S" : court);
      else
        OBJ_obj2txt(cle, sizeof cle, objet, 1);
      r += cle;
      r += '=';
    }
    r += valeur;
  }
  return r;
}

std::vector<std::string> TCertificatX509::UsagesEtendus() const {
  std::vector<std::string> r;
  auto* usages = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(X(FX509), NID_ext_key_usage, nullptr, nullptr));
  // A certificate without the extension gives an empty list, not an error. The queue is cleared so
  // that nothing left there is taken for a later call's failure.
  if (!usages) {
    ERR_clear_error();
    return r;
  }
  for (int i = 0; i < sk_ASN1_OBJECT_num(usages); ++i) {
    char oid[128];
    OBJ_obj2txt(oid, sizeof oid, sk_ASN1_OBJECT_value(usages, i), 1);
    r.emplace_back(oid);
  }
  sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
  return r;
}

int64_t TCertificatX509::DebutValidite() const { return EnSecondes(X509_get0_notBefore(X(FX509))); }
int64_t TCertificatX509::FinValidite() const { return EnSecondes(X509_get0_notAfter(X(FX509))); }

std::array<uint8_t, 20> TCertificatX509::EmpreinteSha1() const {
  std::array<uint8_t, 20> r{};
  unsigned int n = 0;
  if (X509_digest(X(FX509), EVP_sha1(), r.data(), &n) != 1 || n != r.size()) LeverErreurBibliotheque();
  return r;
}

TClePrivee::~TClePrivee() { EVP_PKEY_free(K(FCle)); }

std::unique_ptr<TClePrivee> TClePrivee::DepuisPem(std::string_view texte) {
  TBio b = BioLecture(texte);
  EVP_PKEY* k = PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, nullptr);
  if (!k) LeverErreurBibliotheque();
  return std::unique_ptr<TClePrivee>(new TClePrivee(k));
}

std::string TClePrivee::EnPem() const {
  TBio b = BioEcriture();
  if (PEM_write_bio_PrivateKey(b.get(), K(FCle), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    LeverErreurBibliotheque();
  return ContenuBio(b.get());
}

// A mismatch is an ordinary false, so the errors it queues in OpenSSL are dropped.
bool TClePrivee::Correspond(const TCertificatX509& certificat) const {
  bool r = X509_check_private_key(X(certificat.Natif()), K(FCle)) == 1;
  ERR_clear_error();
  return r;
}

std::vector<uint8_t> TClePrivee::SignerSha1(const uint8_t* octets, size_t taille) const {
  struct TLibererMd {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  };
  std::unique_ptr<EVP_MD_CTX, TLibererMd> c(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  if (!c || EVP_DigestSignInit(c.get(), &pctx, EVP_sha1(), nullptr, K(FCle)) != 1) LeverErreurBibliotheque();
  // Only RSA keys have a padding to choose. pctx belongs to c and is not freed separately.
  if (EVP_PKEY_get_base_id(K(FCle)) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
    LeverErreurBibliotheque();
  size_t n = 0;
  if (EVP_DigestSign(c.get(), nullptr, &n, octets, taille) != 1) LeverErreurBibliotheque();
  std::vector<uint8_t> r(n);
  if (EVP_DigestSign(c.get(), r.data(), &n, octets, taille) != 1) LeverErreurBibliotheque();
  // The first EVP_DigestSign call gives an upper bound, the second the real length. An ECDSA
  // signature can be shorter than the bound, so the surplus is cut.
  r.resize(n);
  return r;
}

}  // namespace kc::platform
