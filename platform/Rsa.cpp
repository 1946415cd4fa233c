/*
 * Holds an RSA private key in an OpenSSL EVP_PKEY, encrypts and decrypts short messages with it,
 * and keeps it in a PEM file. Generating a pair and reading PEM both end in the private
 * constructor, which takes ownership of the handle; loading from a path builds on these two.
 * Contexts and BIOs sit in smart pointers, so an exception frees them too. A default-built or
 * moved-from object has no key: its modulus size is 0, encryption raises and decryption answers
 * false.
 */
#include "platform/Rsa.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/Chiffrement.h"
#include "platform/Fichiers.h"

namespace kc::platform {

namespace {

struct TLibererContexte {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using TContexteCle = std::unique_ptr<EVP_PKEY_CTX, TLibererContexte>;

struct TLibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
using TBio = std::unique_ptr<BIO, TLibererBio>;

TContexteCle Contexte(EVP_PKEY* cle) {
  TContexteCle c(EVP_PKEY_CTX_new_from_pkey(nullptr, cle, nullptr));
  if (!c) LeverErreurBibliotheque();
  return c;
}

[[noreturn]] void LeverErreurFichier(const std::string& chemin, int code) {
  throw EErreurFichier(chemin + " : " + std::generic_category().message(code));
}

}  // namespace

TCleRsa::TCleRsa() = default;
TCleRsa::~TCleRsa() { EVP_PKEY_free(FCle); }
// The source is emptied, otherwise both destructors would free the same key.
TCleRsa::TCleRsa(TCleRsa&& o) noexcept : FCle(o.FCle) { o.FCle = nullptr; }
TCleRsa& TCleRsa::operator=(TCleRsa&& o) noexcept {
  // On a self-move, the free below would destroy the very key being kept.
  if (this != &o) {
    EVP_PKEY_free(FCle);
    FCle = o.FCle;
    o.FCle = nullptr;
  }
  return *this;
}

TCleRsa TCleRsa::Generer(int bits) {
  TContexteCle c(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!c || EVP_PKEY_keygen_init(c.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(c.get(), bits) <= 0)
    LeverErreurBibliotheque();
  EVP_PKEY* cle = nullptr;
  if (EVP_PKEY_generate(c.get(), &cle) <= 0) LeverErreurBibliotheque();
  return TCleRsa(cle);
}

TCleRsa TCleRsa::DepuisPem(std::string_view pem) {
  TBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) LeverErreurBibliotheque();
  EVP_PKEY* cle = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
  if (!cle) LeverErreurBibliotheque();
  // PEM can carry other kinds of private key, such as EC. No TCleRsa owns the handle yet, so it is
  // freed by hand before raising.
  if (!EVP_PKEY_is_a(cle, "RSA")) {
    EVP_PKEY_free(cle);
    throw EErreurChiffrement(0, "la clé n'est pas une clé privée RSA");
  }
  return TCleRsa(cle);
}

std::string TCleRsa::VersPem() const {
  TBio bio(BIO_new(BIO_s_mem()));
  if (!bio || !FCle || PEM_write_bio_PrivateKey(bio.get(), FCle, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    LeverErreurBibliotheque();
  char* donnees = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &donnees);
  // donnees points into the BIO's own memory, so the text is copied before bio is destroyed.
  return std::string(donnees, static_cast<size_t>(n));
}

TCleRsa TCleRsa::ChargerOuCreer(const std::string& chemin) {
  std::string pem;
  if (LireFichierSiExiste(chemin, pem, 1 << 20)) return DepuisPem(pem);
  std::error_code ec;
  if (!CreerDossiers(DossierParent(chemin), ec)) throw EErreurFichier(DossierParent(chemin) + " : " + ec.message());
  TCleRsa cle = Generer(2048);
  pem = cle.VersPem();
  // A private temporary file, then a link under the final name: a process
  // that loses the race reads the winner's key.
  std::string temporaire = chemin + ".XXXXXX";
  // mkstemp replaces the X's inside temporaire, which from here on names the real file. It lies in
  // the same folder as chemin because a hard link cannot cross file systems.
  const int fd = mkstemp(temporaire.data());
  if (fd < 0) LeverErreurFichier(temporaire, errno);
  fchmod(fd, 0600);
  const char* p = pem.data();
  size_t reste = pem.size();
  int erreur = 0;
  // write may take only part of the data: p and reste advance by what was taken, and an
  // interrupted call is simply repeated.
  while (reste > 0) {
    const ssize_t n = write(fd, p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      erreur = errno;
      break;
    }
    p += n;
    reste -= static_cast<size_t>(n);
  }
  // Flushed before the link, so that the final name is not given to contents still waiting to
  // reach the disk.
  if (!erreur && fsync(fd) != 0) erreur = errno;
  close(fd);
  // Unlike rename, link never replaces an existing file: it fails with EEXIST, which is how the
  // loser of the race is told apart.
  if (!erreur && link(temporaire.c_str(), chemin.c_str()) != 0) erreur = errno;
  // Removes only the temporary name; after a successful link the file lives on under chemin.
  unlink(temporaire.c_str());
  if (erreur == EEXIST) return DepuisPem(LireFichier(chemin, 1 << 20));
  if (erreur) LeverErreurFichier(chemin, erreur);
  return cle;
}

size_t TCleRsa::TailleModule() const { return FCle ? static_cast<size_t>(EVP_PKEY_get_size(FCle)) : 0; }

std::vector<uint8_t> TCleRsa::ChiffrerPkcs1(const uint8_t* message, size_t taille) const {
  if (!FCle) throw EErreurChiffrement(0, "aucune clé RSA");
  // The padding takes at least 11 bytes, so a 2048-bit key accepts 256 - 11 = 245 bytes at most.
  if (taille + 11 > TailleModule()) throw EErreurChiffrement(0, "Donnée à chiffrer trop grande");
  TContexteCle c = Contexte(FCle);
  if (EVP_PKEY_encrypt_init(c.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(c.get(), RSA_PKCS1_PADDING) <= 0)
    LeverErreurBibliotheque();
  // n goes in as the room available and comes back as the length written.
  size_t n = TailleModule();
  std::vector<uint8_t> sortie(n);
  if (EVP_PKEY_encrypt(c.get(), sortie.data(), &n, message, taille) <= 0) LeverErreurBibliotheque();
  sortie.resize(n);
  return sortie;
}

bool TCleRsa::DechiffrerPkcs1(const uint8_t* bloc, size_t taille, std::vector<uint8_t>& message) const {
  // Cleared first, so a false answer does not leave the caller's earlier contents in place.
  message.clear();
  if (!FCle || taille != TailleModule()) return false;
  TContexteCle c = Contexte(FCle);
  if (EVP_PKEY_decrypt_init(c.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(c.get(), RSA_PKCS1_PADDING) <= 0)
    LeverErreurBibliotheque();
  size_t n = TailleModule();
  message.resize(n);
  if (EVP_PKEY_decrypt(c.get(), message.data(), &n, bloc, taille) <= 0) {
    std::string texte;
    DerniereErreurBibliotheque(texte);
    message.clear();
    return false;
  }
  message.resize(n);
  return true;
}

}  // namespace kc::platform
