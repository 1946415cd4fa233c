/*
 * Computes digests of a buffer or of a whole stream, and builds the exceptions that carry an error
 * code and its message. The public digest functions end in Hacher, which loads the provider if
 * needed, creates the digest, lets a callback feed it and copies the result out. The fixed-size
 * helpers only choose the algorithm and the matching length. Provider errors are turned into the
 * hash exception on the way, so callers see the program's own exception type.
 */
#include "core/stream/Empreintes.h"

#include <cerrno>
#include <cstring>

#include "core/object/ClasseFinalisable.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/Hachage.h"

namespace kc {

// The loaded state is the platform layer's; the call that loads the provider
// registers its release.
void TSingletonCryptographieMS::Initialiser() {
  bool nouveau = false;
  if (!platform::ChargerAlgorithmesHachage(&nouveau))
    throw Exception(Format("Le fournisseur cryptographique \"%s\" n'a pas pu être chargé.",
                           {platform::NomFournisseurHachage()}));
  if (nouveau) TClasseFinalisable::InscrireFinalisation<TSingletonCryptographieMS>();
}

void TSingletonCryptographieMS::Finaliser() { platform::LibererAlgorithmesHachage(); }

namespace {

platform::TAlgorithmeHachage Algorithme(uint32_t identifiant) {
  switch (identifiant) {
    case CALG_MD5: return platform::TAlgorithmeHachage::MD5;
    case CALG_SHA1: return platform::TAlgorithmeHachage::SHA1;
    case CALG_SHA_256: return platform::TAlgorithmeHachage::SHA256;
    // Raised as the program's Exception, so the catch in Hacher, which takes only the platform's
    // error type, lets it through unchanged.
    default: throw CreerExceptionHachage(EINVAL, "algorithme de hachage inconnu");
  }
}

}  // namespace

namespace {

// Creates the digest, lets alimenter feed it, and checks its length.
void Hacher(uint32_t algorithme, size_t tailleAttendue, uint8_t* empreinte,
            const std::function<void(platform::THachage&)>& alimenter) {
  TSingletonCryptographieMS::Initialiser();
  size_t longueur;
  // Larger than the three digests Algorithme can choose (16, 20 and 32 bytes). The result stays
  // here until its length is checked, so the caller's buffer is untouched on an error.
  uint8_t tampon[64];
  // The callback runs inside the try: a provider error while feeding is converted too, while an
  // error of the stream being read passes as it is.
  try {
    platform::THachage h(Algorithme(algorithme));
    alimenter(h);
    longueur = h.Terminer(tampon, sizeof tampon);
  } catch (const platform::EErreurHachage& e) {
    throw CreerExceptionHachage(static_cast<int64_t>(e.Code), e.what());
  }
  if (longueur != tailleAttendue) throw Exception("La valeur de hachage n'a pas la taille attendue");
  std::memcpy(empreinte, tampon, longueur);
}

}  // namespace

void CalculerEmpreinte(uint32_t algorithme, const void* donnees, size_t taille, size_t tailleAttendue,
                       uint8_t* empreinte) {
  Hacher(algorithme, tailleAttendue, empreinte, [&](platform::THachage& h) { h.Ajouter(donnees, taille); });
}

void CalculerEmpreinte(uint32_t algorithme, TStream& flux, size_t tailleAttendue, uint8_t* empreinte) {
  // The bytes are hashed in place, without a copy and without moving the stream's position.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&flux)) {
    std::string_view o = memoire->Octets();
    CalculerEmpreinte(algorithme, o.data(), o.size(), tailleAttendue, empreinte);
    return;
  }
  const int64_t position = flux.GetPosition();
  // Restores the position on both ways out, normal return and exception.
  struct Retour {
    TStream& flux;
    int64_t position;
    ~Retour() {
      // A destructor must not let an exception out, least of all while another one is unwinding:
      // the program would be terminated.
      try {
        flux.SetPosition(position);
      } catch (...) {
      }
    }
  } retour{flux, position};
  Hacher(algorithme, tailleAttendue, empreinte, [&](platform::THachage& h) {
    constexpr int64_t kBloc = 16384;
    std::vector<uint8_t> bloc(kBloc);
    flux.SetPosition(0);
    // The size is read once, before the loop. For 40000 bytes the blocks are 16384, 16384 and
    // 7232.
    for (int64_t reste = flux.GetSize(); reste > 0;) {
      int64_t n = reste < kBloc ? reste : kBloc;
      flux.ReadBuffer(bloc.data(), n);  // a short stream raises
      h.Ajouter(bloc.data(), static_cast<size_t>(n));
      reste -= n;
    }
  });
}

TypeEmpreinteMD5 EmpreinteMD5Flux(TStream& flux) {
  uint8_t o[16];
  CalculerEmpreinte(CALG_MD5, flux, 16, o);
  return TypeEmpreinteMD5::DepuisOctets(o);
}

TypeEmpreinteMD5 EmpreinteMD5(const void* donnees, size_t taille) {
  uint8_t o[16];
  CalculerEmpreinte(CALG_MD5, donnees, taille, 16, o);
  return TypeEmpreinteMD5::DepuisOctets(o);
}

TypeEmpreinteMD5 EmpreinteMD5(const std::vector<uint8_t>& octets) { return EmpreinteMD5(octets.data(), octets.size()); }

TypeEmpreinteMD5 EmpreinteMD5(std::string_view texte) { return EmpreinteMD5(texte.data(), texte.size()); }

std::array<uint8_t, 32> EmpreinteSHA256(const void* donnees, size_t taille) {
  std::array<uint8_t, 32> r{};
  CalculerEmpreinte(CALG_SHA_256, donnees, taille, 32, r.data());
  return r;
}

std::string EmpreinteMD5EnHexa(const TypeEmpreinteMD5& empreinte) {
  auto o = empreinte.Octets();
  return OctetsEnHexa(o.data(), o.size());
}

Exception CreerExceptionSysteme(std::string_view format, int64_t code, std::string_view message) {
  return Exception(Format(format, {code, std::string(message)}));
}

Exception CreerExceptionSysteme(std::string_view format, int code) {
  char tampon[256];
  // GNU strerror_r: thread-safe, answers the message (maybe a static one).
  const char* message = strerror_r(code, tampon, sizeof tampon);
  return CreerExceptionSysteme(format, static_cast<int64_t>(code), message);
}

// errno is read here, so call this straight after the failing operation, before another call can
// change it.
Exception CreerExceptionSystemeDerniereErreur(std::string_view format) { return CreerExceptionSysteme(format, errno); }

Exception CreerExceptionHachage(int64_t code, std::string_view message) {
  // The code is shown on at least eight hexadecimal digits: 22 gives 0x00000016.
  return CreerExceptionSysteme("Échec de l'opération de hachage (0x%0:.8x) : %1:s", code, message);
}

}  // namespace kc
