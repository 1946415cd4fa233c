/*
 * Computes MD5, SHA-1 and SHA-256 digests with OpenSSL. The constructor loads the shared algorithm
 * table if needed and starts a context; Ajouter then feeds it bytes, in as many calls as wanted,
 * and Terminer closes it. Loading and releasing the table go through one mutex. A failing OpenSSL
 * call in THachage ends in Erreur, which throws.
 */
#include "platform/Hachage.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <mutex>

namespace kc::platform {

namespace {

// Indexed by the value of TAlgorithmeHachage, so both lists must keep the same order.
constexpr const char* kNoms[] = {"MD5", "SHA1", "SHA256"};

struct TAlgorithmes {
  std::mutex verrou;
  std::array<EVP_MD*, 3> md{};
  bool charges = false;
};

// Constant-initialised at namespace scope: it outlives the end-of-program
// finalisers, which release the algorithms through it.
constinit TAlgorithmes gAlgorithmes;

[[noreturn]] void Erreur() {
  // Takes the oldest queued error; the rest of the queue is cleared below so that a later failure
  // does not report it.
  unsigned long code = ERR_get_error();
  char texte[256] = "erreur inconnue de la bibliothèque de chiffrement";
  if (code) ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  throw EErreurHachage(code, texte);
}

const EVP_MD* Algorithme(TAlgorithmeHachage a) {
  if (!ChargerAlgorithmesHachage()) Erreur();
  return gAlgorithmes.md[static_cast<size_t>(a)];
}

}  // namespace

bool ChargerAlgorithmesHachage(bool* nouveau) {
  TAlgorithmes& a = gAlgorithmes;
  std::lock_guard l(a.verrou);
  if (nouveau) *nouveau = false;
  if (a.charges) return true;
  for (size_t i = 0; i < a.md.size(); ++i) {
    // An algorithm fetched by an earlier, incomplete call is kept, so a retry fetches the missing
    // ones only.
    if (!a.md[i]) a.md[i] = EVP_MD_fetch(nullptr, kNoms[i], nullptr);
    if (!a.md[i]) return false;
  }
  a.charges = true;
  if (nouveau) *nouveau = true;
  return true;
}

const char* NomFournisseurHachage() { return "default"; }

void LibererAlgorithmesHachage() {
  TAlgorithmes& a = gAlgorithmes;
  std::lock_guard l(a.verrou);
  for (EVP_MD*& m : a.md) {
    EVP_MD_free(m);
    m = nullptr;
  }
  a.charges = false;
}

// TContexte is never defined: a TContexte* is the library's EVP_MD_CTX*.
namespace {
EVP_MD_CTX* Ctx(THachage::TContexte* c) { return reinterpret_cast<EVP_MD_CTX*>(c); }
}  // namespace

void THachage::TLibererContexte::operator()(TContexte* c) const { EVP_MD_CTX_free(Ctx(c)); }

THachage::THachage(TAlgorithmeHachage algorithme) : FContexte(reinterpret_cast<TContexte*>(EVP_MD_CTX_new())) {
  if (!FContexte) Erreur();
  if (EVP_DigestInit_ex(Ctx(FContexte.get()), Algorithme(algorithme), nullptr) != 1) Erreur();
}

THachage::~THachage() = default;

void THachage::Ajouter(const void* donnees, size_t taille) {
  if (taille && EVP_DigestUpdate(Ctx(FContexte.get()), donnees, taille) != 1) Erreur();
}

size_t THachage::Terminer(uint8_t* sortie, size_t capacite) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> tampon{};
  unsigned int longueur = 0;
  if (EVP_DigestFinal_ex(Ctx(FContexte.get()), tampon.data(), &longueur) != 1) Erreur();
  // Copies what fits but answers the full length: SHA-256 with a capacity of 16 writes 16 bytes
  // and returns 32.
  for (size_t i = 0; i < longueur && i < capacite; ++i) sortie[i] = tampon[i];
  return longueur;
}

}  // namespace kc::platform
