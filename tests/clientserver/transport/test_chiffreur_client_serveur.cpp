/*
 * Checks the block cipher used between client and server: the layout and size of a block, the
 * refusal of malformed or altered ones, the key texts built from logins and passwords, and the
 * scattering of bytes under a mask. A block is a 40-byte header followed by AES-128-CBC cipher
 * text, and its key is the MD5 of a key text. Keys are compared through their effect, by
 * deciphering with one object what another has enciphered. A block whose sizes do not agree raises
 * an exception, while a wrong key or altered content gives false. The separators of the key texts
 * come from a machine setting, which the tests redirect to a folder of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/Commande.h"
#include "clientserver/transport/ChiffreurClientServeur.h"
#include "tests/commun/Essais.h"
#include "core/stream/Empreintes.h"
#include "core/text/Hexa.h"
#include "platform/MagasinReglages.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_transport_chiffreur_client_serveur {

using namespace kc;

namespace {

std::vector<uint8_t> Octets(std::string_view texte) { return {texte.begin(), texte.end()}; }

// Copies the four bytes instead of casting the pointer, which would need an aligned address. The
// value is read in the byte order of the machine, and i + 4 must not pass the end.
int32_t Int32(const std::vector<uint8_t>& b, size_t i) {
  int32_t v;
  std::memcpy(&v, b.data() + i, 4);
  return v;
}

// Overwrites in place and never grows the vector, so the four bytes must already exist.
void PoserInt32(std::vector<uint8_t>& b, size_t i, int32_t v) { std::memcpy(b.data() + i, &v, 4); }

std::string Hexa(const uint8_t* p, size_t n) { return OctetsEnHexa(p, n); }

// The machine settings in a folder of the test, the key-text characters
// read again before and after.
class TReglagesMachine {
 public:
  // The guard is built first, so the characters are read with the variable already pointing to the
  // test's folder.
  explicit TReglagesMachine(const std::string& nom)
      : FGarde("KC_REGLAGES_MACHINE", kc::essai::DossierEssais() + nom) {
    RelireCaracteresCle();
  }
  ~TReglagesMachine() { RelireCaracteresCle(); }
  // The characters are read again after the write so that the next cipher uses them. ASSERT_EQ
  // needs a void method, and its failure leaves this method only, not the calling test.
  void Ecrire(const std::string& valeur) {
    platform::TValeurReglage v;
    v.Chaine = valeur;
    ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine,
                                                       "Software\\Norvel\\Chiffrement", "CaracteresCle", v),
              platform::kReglageOk);
    RelireCaracteresCle();
  }

 private:
  kc::essai::TGardeEnv FGarde;
};

// Whether a block made with one cipher deciphers with the other.
bool MemeCle(const TChiffreurClientServeur& a, const TChiffreurClientServeur& b) {
  // A wrong key is noticed by the cipher itself, which then returns false; the comparison of the
  // text confirms the content.
  auto bloc = a.Chiffrer("essai", 5);
  char clair[5] = {};
  return b.TryDechiffrer(bloc.data(), static_cast<int64_t>(bloc.size()), clair, 5) &&
         std::string(clair, 5) == "essai";
}

TypeLoginChiffre Login(const char* texte) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(texte);
  return l;
}

TypeMotDePasseChiffre MotDePasse(const char* texte) {
  TypeMotDePasseChiffre m;
  m.SetValeurEnClair(texte);
  return m;
}

}  // namespace

TEST(ChiffreurClientServeur, BlockSizes) {
  // The size is 40 + (clear / 16 + 1) * 16. Padding is always added, so a full block gains another
  // one: 15 bytes give 40 + 16 = 56, and 16 give 40 + 32 = 72.
  const std::pair<int32_t, int32_t> cas[] = {{0, 56}, {1, 56}, {15, 56}, {16, 72}, {48, 104}, {122, 168}, {1000, 1048}};
  TChiffreurClientServeur c("clé");
  for (auto [clair, bloc] : cas) {
    EXPECT_EQ(TChiffreurClientServeur::TailleApresChiffrement(clair), bloc) << clair;
    std::vector<uint8_t> donnees(static_cast<size_t>(clair), 0x5A);
    auto b = c.Chiffrer(donnees.data(), clair);
    ASSERT_EQ(static_cast<int32_t>(b.size()), bloc);
    // The header holds the vector at 0, the digest at 16, the total size at 32 and the clear size
    // at 36; the cipher text starts at 40.
    EXPECT_EQ(Int32(b, 32), bloc);
    EXPECT_EQ(Int32(b, 36), clair);
    EXPECT_EQ(TChiffreurClientServeur::TailleApresDechiffrement(b.data(), bloc), clair);
  }
  EXPECT_THROW(TChiffreurClientServeur::TailleApresChiffrement(-1), EExceptionChiffrement);
  // The padding alone takes this size past the largest 32-bit signed integer, so it has to be
  // refused before the sum is used.
  EXPECT_THROW(TChiffreurClientServeur::TailleApresChiffrement(0x7FFFFFF0), EExceptionChiffrement);
  // The block needs 56 bytes. A larger buffer is refused as well: the size must be exact.
  std::vector<uint8_t> sortie(60);
  EXPECT_THROW(c.Chiffrer("x", 1, sortie.data(), 60), EExceptionChiffrement);
}

// The header carries the vector and the clear text's MD5; the cipher text
// is plain AES-128-CBC under the MD5 of the key text, as openssl reads it.
TEST(ChiffreurClientServeur, CipherTextIsAes128CbcUnderTheMd5OfTheKeyText) {
  const std::string cle = "Clé de flux";
  const std::string texte = "Une trame de 37 octets, à chiffrer !";
  TChiffreurClientServeur c(cle);
  // The length is counted in bytes: the accented letter takes two in UTF-8, which makes 37 bytes
  // for 36 characters.
  auto bloc = c.Chiffrer(texte.data(), static_cast<int32_t>(texte.size()));
  EXPECT_EQ(Hexa(bloc.data() + 16, 16), EmpreinteMD5EnHexa(EmpreinteMD5(texte)));

  const std::string fichier = kc::essai::DossierEssais() + "bloc.bin";
  {
    // The inner scope closes the file, so its content is written out before openssl opens it. The
    // header is left out, since openssl expects cipher text only.
    std::ofstream f(fichier, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bloc.data() + 40), static_cast<std::streamsize>(bloc.size() - 40));
  }
  int code = 0;
  // With -K and -iv openssl takes the raw key and vector and derives nothing from a password. It
  // removes the standard padding itself, so its output must equal the text exactly.
  std::string clair = essais::ExecuterCommande("openssl enc -d -aes-128-cbc -K " +
                                                   EmpreinteMD5EnHexa(EmpreinteMD5(cle)) + " -iv " +
                                                   Hexa(bloc.data(), 16) + " -in '" + fichier + "'",
                                               code, false);
  ASSERT_EQ(code, 0) << "openssl enc did not run";
  EXPECT_EQ(clair, texte);
}

TEST(ChiffreurClientServeur, RoundTripAndAFreshVectorEachTime) {
  TChiffreurClientServeur c("k");
  const auto texte = Octets("même texte");
  auto b1 = c.Chiffrer(texte.data(), static_cast<int32_t>(texte.size()));
  auto b2 = c.Chiffrer(texte.data(), static_cast<int32_t>(texte.size()));
  // The same key and text must still give another vector, otherwise equal messages could be
  // recognised by their equal blocks.
  EXPECT_NE(std::vector<uint8_t>(b1.begin(), b1.begin() + 16), std::vector<uint8_t>(b2.begin(), b2.begin() + 16));
  EXPECT_NE(b1, b2);
  for (const auto& b : {b1, b2}) {
    std::vector<uint8_t> clair(texte.size());
    // A new object with the same key text deciphers the block, so everything needed besides the
    // key travels in the block.
    ASSERT_TRUE(TChiffreurClientServeur("k").TryDechiffrer(b.data(), static_cast<int64_t>(b.size()), clair.data(),
                                                            static_cast<int32_t>(clair.size())));
    EXPECT_EQ(clair, texte);
    // This overload sizes the vector itself: it starts with 3 bytes and ends with the 11 of the
    // text. An empty text, given as a null pointer and 0, empties it.
    std::vector<uint8_t> v(3, 9);
    ASSERT_TRUE(c.TryDechiffrer(b.data(), static_cast<int64_t>(b.size()), v));
    EXPECT_EQ(v, texte);
  }
  auto vide = c.Chiffrer(nullptr, 0);
  std::vector<uint8_t> v(4, 1);
  ASSERT_TRUE(c.TryDechiffrer(vide.data(), static_cast<int64_t>(vide.size()), v));
  EXPECT_TRUE(v.empty());
}

TEST(ChiffreurClientServeur, BlocksThatFailTheSizeCheck) {
  TChiffreurClientServeur c("k");
  auto bon = c.Chiffrer("abc", 3);
  // One byte short of the 40-byte header, the size fields cannot all be read.
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(bon.data(), 39), EExceptionChiffrement);
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(bon.data(), 0), EExceptionChiffrement);
  auto court = bon;
  court.pop_back();  // the total-size field no longer matches the length
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(court.data(), static_cast<int64_t>(court.size())),
               EExceptionChiffrement);
  auto faux = bon;
  PoserInt32(faux, 36, 17);  // its block would be 72 bytes, not 56
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(faux.data(), 56), EExceptionChiffrement);
  // A negative clear size of -16 to -1 gives a 40-byte block under the size
  // rule: refused rather than sizing a buffer from it.
  for (int32_t n : {-1, -8, -16}) {
    std::vector<uint8_t> entete(40, 0);
    // The total field agrees with the length passed, so the clear size alone must cause the
    // refusal. Rounding with (n + 16) / 16 * 16 gives 0 for -1 as for -16, hence a total of 40.
    PoserInt32(entete, 32, 40);
    PoserInt32(entete, 36, n);
    EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(entete.data(), 40), EExceptionChiffrement) << n;
    std::vector<uint8_t> v;
    EXPECT_THROW(c.TryDechiffrer(entete.data(), 40, v), EExceptionChiffrement) << n;
  }
  // The output size must be the announced one.
  char sortie[4];
  // The block announces 3 bytes and the buffer has 4. This is an error of the caller, so it throws
  // instead of returning false.
  EXPECT_THROW(c.TryDechiffrer(bon.data(), static_cast<int64_t>(bon.size()), sortie, 4), EExceptionChiffrement);
}

TEST(ChiffreurClientServeur, AForeignOrAlteredBlockGivesFalseAndLeavesTheOutput) {
  TChiffreurClientServeur c("bonne clé");
  const std::string texte(40, 'x');
  // 40 clear bytes give 48 of cipher text, in three blocks at 40, 56 and 72. The padding is in the
  // last one.
  auto bloc = c.Chiffrer(texte.data(), 40);
  std::vector<std::vector<uint8_t>> fautifs;
  fautifs.push_back(bloc);  // deciphered with another key
  auto altere = bloc;
  // In CBC this damages the first two clear blocks and leaves the padding of the third intact, so
  // only the digest can reveal it.
  altere[44] ^= 1;  // a cipher byte
  fautifs.push_back(altere);
  auto empreinte = bloc;
  empreinte[20] ^= 1;  // the digest
  fautifs.push_back(empreinte);
  auto vecteur = bloc;
  // Just one bit of the first clear byte changes, and again the digest alone shows it.
  vecteur[0] ^= 1;  // the vector: the first clear block changes
  fautifs.push_back(vecteur);
  for (size_t i = 0; i < fautifs.size(); ++i) {
    const auto& b = fautifs[i];
    // The first entry is the untouched block, read with another key; the altered ones are read
    // with the right key. The order of the insertions above matters for this test on the index.
    TChiffreurClientServeur lecteur(i == 0 ? "autre clé" : "bonne clé");
    std::string sortie(40, '?');
    EXPECT_FALSE(lecteur.TryDechiffrer(b.data(), static_cast<int64_t>(b.size()), sortie.data(), 40)) << i;
    // The question marks must survive: no doubtful clear text may reach the caller's buffer.
    EXPECT_EQ(sortie, std::string(40, '?')) << i;
  }
}

TEST(ChiffreurClientServeur, TheThreeKeyTextForms) {
  // Nothing is written in this folder, so the built-in characters apply: # at both ends, : before
  // a password and | between the two parties.
  TReglagesMachine reglages("reglages-defaut");
  // A login is trimmed, put in lower case and stripped of its accents before it enters the key
  // text.
  EXPECT_TRUE(MemeCle(TChiffreurClientServeur(Login("  Jean.DUPONT "), Login("Élève")),
                      TChiffreurClientServeur("#jean.dupont|eleve#")));
  // A key text given directly is used as typed, capitals included, so it differs from the one
  // built from the logins.
  EXPECT_FALSE(MemeCle(TChiffreurClientServeur(Login("Jean"), Login("Eleve")),
                       TChiffreurClientServeur("#Jean|Eleve#")));
  // Logins in mode 1 (lower case), passwords in mode 0 (as typed).
  EXPECT_TRUE(MemeCle(
      TChiffreurClientServeur(Login("Admin"), MotDePasse("MdP Secret"), Login("ENT"), MotDePasse("Ét3")),
      TChiffreurClientServeur("#admin:MdP Secret|ent:Ét3#")));
  TypeLoginChiffre exact = Login("Admin");
  // Mode 0 keeps the capitals, so the choice is made for each login and not for the whole key.
  exact.FModeComparaison = 0;
  EXPECT_TRUE(MemeCle(TChiffreurClientServeur(exact, MotDePasse("p"), Login("x"), MotDePasse("q")),
                      TChiffreurClientServeur("#Admin:p|x:q#")));
}

TEST(ChiffreurClientServeur, KeyTextCharactersComeFromTheMachineSettings) {
  TReglagesMachine reglages("reglages-caracteres");
  // The position in the setting gives the role: the first character encloses the text, the second
  // precedes a password and the third separates the parties.
  reglages.Ecrire("<=/");
  EXPECT_TRUE(MemeCle(TChiffreurClientServeur(Login("a"), Login("b")), TChiffreurClientServeur("<a/b<")));
  EXPECT_TRUE(MemeCle(TChiffreurClientServeur(Login("a"), MotDePasse("p"), Login("b"), MotDePasse("q")),
                      TChiffreurClientServeur("<a=p/b=q<")));
  // Not three distinct printable characters: an error at every use, never
  // the built-in ones.
  for (const char* faux : {"##|", "#:", "#:|!", "#:\t", "é:|"}) {
    // In turn: a repeated character, one too few, one too many, a control character, and a letter
    // that takes two bytes in UTF-8.
    reglages.Ecrire(faux);
    // The second attempt shows that the error is not forgotten after the first and replaced by
    // default characters.
    for (int fois = 0; fois < 2; ++fois) {
      try {
        TChiffreurClientServeur c(Login("a"), Login("b"));
        ADD_FAILURE() << "accepted " << faux;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Les caractères des clés de chiffrement (réglage \"CaracteresCle\") sont incorrects.");
      }
    }
  }
  // A stream key given as is does not use them.
  TChiffreurClientServeur brut("#a|b#");
}

TEST(ChiffreurClientServeur, DispersionKeepsEverySourceByteAtItsMaskPosition) {
  uint8_t source[16], masque[16];
  // 16 distinct positions out of 32, each with random high bits.
  const uint8_t positions[16] = {31, 0, 7, 19, 3, 28, 12, 25, 1, 16, 9, 22, 30, 5, 14, 18};
  uint8_t hasard[16];
  GenererChallenge(hasard);
  for (int i = 0; i < 16; ++i) {
    source[i] = static_cast<uint8_t>(0xA0 + i);
    // The low five bits of a mask byte give a position from 0 to 31, and the three high bits must
    // be ignored: 0x13 and 0xF3 both mean 19.
    masque[i] = static_cast<uint8_t>((hasard[i] & 0xE0) | positions[i]);
  }
  uint8_t d1[32], d2[32];
  // Two runs on the same input separate what must repeat, the placed bytes, from what must change,
  // the filler.
  DisperserSelonMasque(source, masque, d1);
  DisperserSelonMasque(source, masque, d2);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(d1[positions[i]], source[i]) << i;
    EXPECT_EQ(d2[positions[i]], source[i]) << i;
  }
  // The 16 filler bytes are drawn each time.
  std::set<int> places(std::begin(positions), std::end(positions));
  std::vector<uint8_t> remplissage1, remplissage2;
  // Gathers the 16 places the mask does not name, in the same order for both outputs.
  for (int j = 0; j < 32; ++j)
    if (!places.count(j)) {
      remplissage1.push_back(d1[j]);
      remplissage2.push_back(d2[j]);
    }
  EXPECT_NE(remplissage1, remplissage2);

  uint8_t c1[16], c2[16];
  GenererChallenge(c1);
  GenererChallenge(c2);
  // Two random 16-byte challenges could be equal only by a chance of 1 in 2^128, so equality means
  // that the generator repeats itself.
  EXPECT_NE(std::memcmp(c1, c2, 16), 0);
}

}  // namespace essai_transport_chiffreur_client_serveur
