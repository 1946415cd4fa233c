#include "platform/Chiffrement.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>
#include <mutex>

namespace kc::platform {

namespace {

const EVP_CIPHER* Aes128Cbc() {
  static EVP_CIPHER* algorithme = nullptr;
  static std::once_flag une;
  std::call_once(une, [] { algorithme = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr); });
  if (!algorithme) LeverErreurBibliotheque();
  return algorithme;
}

struct TLibererContexte {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexte = std::unique_ptr<EVP_CIPHER_CTX, TLibererContexte>;

TContexte NouveauContexte() {
  TContexte c(EVP_CIPHER_CTX_new());
  if (!c) LeverErreurBibliotheque();
  return c;
}

// OpenSSL counts lengths in int: larger buffers go in pieces.
constexpr size_t kMorceauMax = static_cast<size_t>(std::numeric_limits<int>::max()) & ~size_t{15};

}  // namespace

unsigned long DerniereErreurBibliotheque(std::string& texte) {
  unsigned long code = ERR_get_error();
  char tampon[256] = "erreur inconnue de la bibliothèque de chiffrement";
  if (code) ERR_error_string_n(code, tampon, sizeof tampon);
  ERR_clear_error();
  texte = tampon;
  return code;
}

void LeverErreurBibliotheque() {
  std::string texte;
  unsigned long code = DerniereErreurBibliotheque(texte);
  throw EErreurChiffrement(code, texte);
}

void OctetsAleatoires(void* sortie, size_t taille) {
  auto* p = static_cast<unsigned char*>(sortie);
  while (taille > 0) {
    int n = taille > 1u << 30 ? 1 << 30 : static_cast<int>(taille);
    if (RAND_bytes(p, n) != 1) LeverErreurBibliotheque();
    p += n;
    taille -= static_cast<size_t>(n);
  }
}

uint32_t TirageUniforme(uint32_t n) {
  if (n == 0) throw std::invalid_argument("TirageUniforme: aucune valeur à tirer");
  // The largest multiple of n that fits: draws at or above it are redrawn,
  // so every value keeps the same chance.
  const uint64_t limite = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % n);
  for (;;) {
    uint32_t v;
    OctetsAleatoires(&v, sizeof v);
    if (v < limite) return v % n;
  }
}

// Runs the cipher over the whole input (in pieces that fit an int) and its
// final block; false when the final step refuses (a bad padding when
// decrypting).
template <class Init, class Update, class Final>
bool Transformer(Init init, Update update, Final fin, const EVP_CIPHER* algorithme, const uint8_t (&cle)[16],
                 const uint8_t (&vecteur)[16], const uint8_t* entree, size_t taille, uint8_t* sortie,
                 size_t& tailleSortie) {
  TContexte c = NouveauContexte();
  if (init(c.get(), algorithme, cle, vecteur, nullptr) != 1) LeverErreurBibliotheque();
  size_t ecrits = 0;
  while (taille > 0) {
    size_t morceau = taille < kMorceauMax ? taille : kMorceauMax;
    int n = 0;
    if (update(c.get(), sortie + ecrits, &n, entree, static_cast<int>(morceau)) != 1) LeverErreurBibliotheque();
    ecrits += static_cast<size_t>(n);
    entree += morceau;
    taille -= morceau;
  }
  int n = 0;
  if (fin(c.get(), sortie + ecrits, &n) != 1) return false;
  tailleSortie = ecrits + static_cast<size_t>(n);
  return true;
}

size_t ChiffrerAes128Cbc(const uint8_t (&cle)[16], const uint8_t (&vecteur)[16], const uint8_t* clair, size_t taille,
                         uint8_t* sortie) {
  size_t n = 0;
  if (!Transformer(EVP_EncryptInit_ex2, EVP_EncryptUpdate, EVP_EncryptFinal_ex, Aes128Cbc(), cle, vecteur, clair,
                   taille, sortie, n))
    LeverErreurBibliotheque();
  return n;
}

bool DechiffrerAes128Cbc(const uint8_t (&cle)[16], const uint8_t (&vecteur)[16], const uint8_t* chiffre, size_t taille,
                         uint8_t* sortie, size_t& tailleSortie) {
  tailleSortie = 0;
  if (taille == 0 || taille % kTailleBlocAes != 0) return false;
  if (Transformer(EVP_DecryptInit_ex2, EVP_DecryptUpdate, EVP_DecryptFinal_ex, Aes128Cbc(), cle, vecteur, chiffre,
                  taille, sortie, tailleSortie))
    return true;
  ERR_clear_error();  // a bad padding is an answer, not a failure of the library
  tailleSortie = 0;
  return false;
}

}  // namespace kc::platform
