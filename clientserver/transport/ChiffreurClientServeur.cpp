/*
 * Builds and opens the enciphered blocks of a connection, under a key text given directly or
 * assembled from credentials with the process-wide key characters. Enciphering draws a vector,
 * writes it ahead of the clear text's digest and the two sizes, then puts the cipher text behind
 * them. Deciphering first lets TailleApresDechiffrement check the sizes, which throws on a
 * malformed block, then calls the private Dechiffrer, which answers -1 when the content does not
 * match. Both directions load the vector into the one FChiffreur just before using it, so two
 * operations on the same object must not overlap.
 */
#include "clientserver/transport/ChiffreurClientServeur.h"

#include <cstring>
#include <limits>
#include <memory>

#include "core/stream/Empreintes.h"
#include "core/text/Chaines.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "core/settings/ReglageMachine.h"

namespace kc {

namespace {

constexpr std::string_view kCleReglage = "Software\\Norvel\\Chiffrement";
constexpr std::string_view kNomReglage = "CaracteresCle";
constexpr const char* kErreurCaracteres =
    "Les caractères des clés de chiffrement (réglage \"CaracteresCle\") sont incorrects.";

// Built at the first call rather than at program start, and shared by CaracteresCle and
// RelireCaracteresCle, so that a forgotten value is read again by the next caller.
TReglageMachineLuUneFois<TCaracteresCle>& Reglage() {
  static TReglageMachineLuUneFois<TCaracteresCle> r(kCleReglage, kNomReglage, TCaracteresCle{},
                                                    &TCaracteresCle::DepuisTexte, kErreurCaracteres);
  return r;
}

// With the default characters and logins that normalise to "ab" and "cd", the text is "#ab|cd#".
// Both peers must obtain it byte for byte, since the key is derived from it.
std::string TexteCleLogins(const TypeLoginChiffre& login, const TypeLoginChiffre& loginEtendu) {
  const TCaracteresCle& c = CaracteresCle();
  std::string texte(1, c.Marque);
  texte += NormaliserPourComparaison(login.GetValeurEnClair(), 3);
  texte += c.SeparateurParties;
  texte += NormaliserPourComparaison(loginEtendu.GetValeurEnClair(), 3);
  texte += c.Marque;
  return texte;
}

// With the default characters and normalised values a, b, c and d, the text is "#a:b|c:d#". The
// order of the parts is part of the key: swapping two of them gives a key the peer cannot match.
std::string TexteCleIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                                 const TypeLoginChiffre& loginEtendu, const TypeMotDePasseChiffre& motDePasseEtendu) {
  const TCaracteresCle& c = CaracteresCle();
  std::string texte(1, c.Marque);
  texte += login.LoginEnClairNormalise();
  texte += c.SeparateurPaire;
  texte += motDePasse.MotDePasseEnClairNormalise();
  texte += c.SeparateurParties;
  texte += loginEtendu.LoginEnClairNormalise();
  texte += c.SeparateurPaire;
  texte += motDePasseEtendu.MotDePasseEnClairNormalise();
  texte += c.Marque;
  return texte;
}

}  // namespace

bool TCaracteresCle::DepuisTexte(std::string_view texte, TCaracteresCle& caracteres) {
  if (texte.size() != 3) return false;
  // Sizes and ranges are judged byte by byte. A UTF-8 accented letter fails here whether char is
  // signed (its bytes are negative) or unsigned (they are above 0x7E).
  for (char ch : texte)
    if (ch < 0x20 || ch > 0x7E) return false;
  if (texte[0] == texte[1] || texte[0] == texte[2] || texte[1] == texte[2]) return false;
  // The output is written only once every check has passed, so a refused text leaves the caller's
  // characters as they were.
  caracteres = TCaracteresCle{texte[0], texte[1], texte[2]};
  return true;
}

const TCaracteresCle& CaracteresCle() { return Reglage().Valeur(); }

// Ciphers already built keep their key, because the characters are used only while a constructor
// assembles its key text.
void RelireCaracteresCle() { Reglage().Relire(); }

TChiffreurClientServeur::TChiffreurClientServeur(std::string_view cle) : FChiffreur(cle, TChiffreurAES128::kModeCBC) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginChiffre& login, const TypeLoginChiffre& loginEtendu)
    : TChiffreurClientServeur(TexteCleLogins(login, loginEtendu)) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                                                 const TypeLoginChiffre& loginEtendu,
                                                 const TypeMotDePasseChiffre& motDePasseEtendu)
    : TChiffreurClientServeur(TexteCleIdentifiants(login, motDePasse, loginEtendu, motDePasseEtendu)) {}

// A clear size of 100 gives (100 OR 15) + 1 = 112 cipher bytes and a block of 152. A multiple of
// 16 still gains a full padding block: 16 gives 32, so 72 in all.
int32_t TChiffreurClientServeur::TailleApresChiffrement(int32_t tailleDonneesEnClair) {
  if (tailleDonneesEnClair < 0) throw EExceptionChiffrement();
  // The sum is kept in 64 bits so that it can be compared with the Int32 limit before it is
  // narrowed.
  const int64_t taille = TChiffreurAES128::TailleAvecPadding(tailleDonneesEnClair) + kTailleEntete;
  if (taille > std::numeric_limits<int32_t>::max()) throw EExceptionChiffrement();
  return static_cast<int32_t>(taille);
}

int32_t TChiffreurClientServeur::TailleApresDechiffrement(const void* donneesChiffrees,
                                                          int64_t tailleDonneesChiffrees) {
  // This test comes before any read: the two size fields lie at bytes 32 to 39, inside the header.
  if (tailleDonneesChiffrees < kTailleEntete) throw EExceptionChiffrement();
  const auto* p = static_cast<const uint8_t*>(donneesChiffrees);
  const int32_t total = static_cast<int32_t>(LireUInt32LE(p + 32));
  const int32_t clair = static_cast<int32_t>(LireUInt32LE(p + 36));
  // A negative clear size would pass the size rule ((n OR 15) + 1 is 0 for
  // -16 to -1) and size the caller's buffer: refused first.
  if (clair < 0 || total != tailleDonneesChiffrees || TailleApresChiffrement(clair) != total)
    throw EExceptionChiffrement();
  // The clear size is tied to the block only within 16 values: a block of 72 bytes may announce 16
  // to 31. Dechiffrer settles the exact length later.
  return clair;
}

void TChiffreurClientServeur::Chiffrer(const void* aChiffrer, int32_t tailleAChiffrer, void* chiffre,
                                       int32_t tailleChiffre) const {
  // Checked before the first write, because everything below relies on the destination holding the
  // header and the whole padded cipher text.
  if (tailleChiffre != TailleApresChiffrement(tailleAChiffrer)) throw EExceptionChiffrement();
  auto* bloc = static_cast<uint8_t*>(chiffre);
  const TGUID vecteur = TChiffreurAES128::GenererVecteurInitialisation();
  std::memcpy(bloc, vecteur.ToBytes().data(), 16);
  const auto empreinte = EmpreinteMD5(aChiffrer, static_cast<size_t>(tailleAChiffrer)).Octets();
  std::memcpy(bloc + 16, empreinte.data(), 16);
  EcrireUInt32LE(bloc + 32, static_cast<uint32_t>(tailleChiffre));
  EcrireUInt32LE(bloc + 36, static_cast<uint32_t>(tailleAChiffrer));
  // The cipher must use the very vector just copied to the head of the block, as the receiver
  // reloads it from there.
  FChiffreur.SetVecteurInitialisation(vecteur);
  FChiffreur.Chiffrer(aChiffrer, tailleAChiffrer, bloc + kTailleEntete, tailleChiffre - kTailleEntete);
}

std::vector<uint8_t> TChiffreurClientServeur::Chiffrer(const void* aChiffrer, int32_t tailleAChiffrer) const {
  std::vector<uint8_t> bloc(static_cast<size_t>(TailleApresChiffrement(tailleAChiffrer)));
  Chiffrer(aChiffrer, tailleAChiffrer, bloc.data(), static_cast<int32_t>(bloc.size()));
  return bloc;
}

// A length of 0 is a valid result for an empty clear text, so callers must test for a negative
// answer, not for zero.
int64_t TChiffreurClientServeur::Dechiffrer(const uint8_t* bloc, int64_t tailleBloc, int32_t tailleClaire,
                                            uint8_t* sortie) const {
  FChiffreur.SetVecteurInitialisation(TGUID::FromBytes(bloc));
  int64_t obtenue = 0;
  if (!FChiffreur.TryDechiffrer(bloc + kTailleEntete, sortie, tailleBloc - kTailleEntete, obtenue)) return -1;
  if (obtenue != tailleClaire) return -1;
  const auto empreinte = EmpreinteMD5(sortie, static_cast<size_t>(obtenue)).Octets();
  // The digest is compared last, over the deciphered bytes, and catches content whose padding and
  // length happen to agree.
  if (std::memcmp(empreinte.data(), bloc + 16, 16) != 0) return -1;
  return obtenue;
}

bool TChiffreurClientServeur::TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer, void* dechiffre,
                                            int32_t tailleDechiffre) const {
  const int32_t clair = TailleApresDechiffrement(aDechiffrer, tailleADechiffrer);
  if (tailleDechiffre != clair) throw EExceptionChiffrement();
  // Deciphering needs room for the padding too, which the caller's buffer lacks. For 20 clear
  // bytes the temporary holds 32, and only the 20 are copied once all checks have passed.
  auto temporaire = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(tailleADechiffrer - kTailleEntete));
  if (Dechiffrer(static_cast<const uint8_t*>(aDechiffrer), tailleADechiffrer, clair, temporaire.get()) < 0)
    return false;
  if (clair > 0) std::memcpy(dechiffre, temporaire.get(), static_cast<size_t>(clair));
  return true;
}

bool TChiffreurClientServeur::TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer,
                                            std::vector<uint8_t>& clair) const {
  const int32_t taille = TailleApresDechiffrement(aDechiffrer, tailleADechiffrer);
  // The padded cipher text deciphers in place of at most its own size.
  clair.resize(static_cast<size_t>(tailleADechiffrer - kTailleEntete));
  if (Dechiffrer(static_cast<const uint8_t*>(aDechiffrer), tailleADechiffrer, taille, clair.data()) < 0) return false;
  // Drops the 1 to 16 padding bytes. This shrinks the vector without giving up its storage, which
  // the next block can use.
  clair.resize(static_cast<size_t>(taille));
  return true;
}

void GenererChallenge(uint8_t (&buffer)[16]) {
  // The parameter is a reference to an array, so sizeof gives 16; with a plain pointer it would
  // give the size of the pointer.
  std::memcpy(buffer, TChiffreurAES128::GenererVecteurInitialisation().ToBytes().data(), sizeof buffer);
}

void DisperserSelonMasque(const uint8_t (&source)[16], const uint8_t (&masque)[16], uint8_t (&destination)[32]) {
  std::memcpy(destination, TChiffreurAES128::GenererVecteurInitialisation().ToBytes().data(), 16);
  std::memcpy(destination + 16, TChiffreurAES128::GenererVecteurInitialisation().ToBytes().data(), 16);
  // Only the low five bits of a mask byte count: 35 selects position 3, as 3 does. When two mask
  // bytes select the same position, the source byte with the higher index remains, so the loop
  // order matters. Positions that are not selected keep their random bytes.
  for (int i = 0; i < 16; ++i) destination[masque[i] & 31] = source[i];
}

}  // namespace kc
