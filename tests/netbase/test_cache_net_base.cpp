// The cache of downloaded bases: the ".cnb" layout checked with the openssl
// and Python tools, the key wrap, the file name, reading back, and the
// failures that make a cache unusable or its write silent.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/stream/Empreintes.h"
#include "netbase/ChiffrementRsa.h"
#include "platform/Zlib.h"
#include "tests/Commande.h"
#include "tests/netbase/BaseFichierEssai.h"
#include "tests/netbase/CacheEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_cache_net_base {

using namespace kc;
using namespace essai_net;
using namespace essai_cache;

namespace {

// Two lower-case digits for each byte, high half first: 0x5A gives "5a". This is the form od
// prints, so both can be compared as text.
std::string Hexa(const uint8_t* o, size_t n) {
  static const char* h = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {h[o[i] >> 4], h[o[i] & 15]};
  return s;
}

std::vector<uint8_t> LireOctets(const std::string& chemin) {
  const std::string s = platform::LireFichier(chemin, size_t{1} << 30);
  return {s.begin(), s.end()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes can be read by the
// commands run next.
void EcrireOctets(const std::string& chemin, const uint8_t* o, size_t n) {
  std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(o), static_cast<std::streamsize>(n));
}

// A loaded base "Lycee" of a few articles, and its image.
struct TBaseLycee {
  // The image is what the loaded base writes to a stream. The tests use it as the reference for
  // the clear content of a cache.
  explicit TBaseLycee(const std::string& dossier) {
    b.Creer(kc::essai::DossierEssais() + dossier + "/Lycee.kal");
    b.CreerArticle("un", 1);
    b.CreerArticle("deux", 2);
    b.Enregistrer();
    TMemoryStream flux;
    Intf<IResultat> e;
    b.Net->EcrireDansStream(flux, nullptr, e);
    image = Octets(flux);
  }
  TBaseFichierEssai b;
  std::vector<uint8_t> image;
};

TEST(CacheNetBase, FichierLisibleParLesOutilsStandard) {
  TBaseLycee base("cache-outils");
  TCacheEssai cache("outils");
  cache.Gestion->EcrireCache(base.b.Net.get(), nullptr);
  std::string chemin;
  cache.Gestion->GetCheminCache(base.b.Net.get(), chemin);
  // The path keeps its backslash before the file name; CheminLinux turns it into the path that the
  // system calls can open.
  ASSERT_EQ(chemin, cache.Racine + "/Cache\\Lycee_05.cnb");
  const std::string lx = platform::CheminLinux(chemin);
  const std::vector<uint8_t> f = LireOctets(lx);
  // A 256-byte key block and a four-byte length make 260 bytes, so anything above that means there
  // is a payload.
  ASSERT_GT(f.size(), 260u);
  struct stat st {};
  ASSERT_EQ(::stat(lx.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(static_cast<TDossiersEssai*>(cache.Dossiers.get())->Niveau, NDS_AppliVersionnee);

  // Bytes 0-255: the RSA block of the 48-byte key block.
  const std::string d = kc::essai::DossierEssais() + "cache-outils-";
  EcrireOctets(d + "bloc", f.data(), 256);
  int code = -1;
  // od and tr reduce the decrypted block to bare hexadecimal digits: 48 bytes give the 96 checked
  // below.
  const std::string cle = essais::ExecuterCommande(
      "openssl pkeyutl -decrypt -inkey " + CheminCleEssai() + " -in " + d + "bloc | od -An -v -tx1 | tr -d ' \\n'", code,
      false);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(cle.size(), 96u) << cle;
  std::vector<uint8_t> bloc;
  for (size_t i = 0; i < 96; i += 2) bloc.push_back(static_cast<uint8_t>(std::stoi(cle.substr(i, 2), nullptr, 16)));
  // The key block holds 16 bytes of AES key, 16 of initial vector, then the MD5 of those 32 bytes,
  // which lets a reader tell a good unwrap from a bad one.
  const auto md5 = EmpreinteMD5(bloc.data(), 32).Octets();
  EXPECT_EQ(Hexa(bloc.data() + 32, 16), Hexa(md5.data(), 16));

  // L, then AES-128-CBC of the zlib stream of the image.
  uint32_t l = 0;
  std::memcpy(&l, f.data() + 256, 4);
  // The length counts the encrypted bytes, not the clear ones, and they run to the end of the
  // file.
  ASSERT_EQ(l, f.size() - 260);
  EcrireOctets(d + "charge", f.data() + 260, l);
  const std::string inflate =
      "/usr/bin/python3 -c 'import sys,zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))'";
  // The key and the vector come from the block just opened. openssl takes off the AES padding
  // itself, and Python then inflates the result, so no code of the program takes part in decoding
  // the payload.
  const std::string clair = essais::ExecuterCommande("openssl enc -d -aes-128-cbc -K " + Hexa(bloc.data(), 16) +
                                                         " -iv " + Hexa(bloc.data() + 16, 16) + " -in " + d +
                                                         "charge | " + inflate,
                                                     code, false);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(clair, std::string(base.image.begin(), base.image.end()));
}

TEST(CacheNetBase, DeuxEcrituresDiffierentEtSeRelisentPareil) {
  TBaseLycee base("cache-deux");
  TCacheEssai cache("deux");
  std::string chemin;
  cache.Gestion->GetCheminCache(base.b.Net.get(), chemin);
  const std::string lx = platform::CheminLinux(chemin);
  cache.Gestion->EcrireCache(base.b.Net.get(), nullptr);
  const std::vector<uint8_t> premier = LireOctets(lx);
  cache.Gestion->EcrireCache(base.b.Net.get(), nullptr);
  const std::vector<uint8_t> second = LireOctets(lx);
  EXPECT_NE(premier, second);
  // The wrapped key block alone must already differ between two writes of the same base; the loop
  // below shows that both still give the same image.
  EXPECT_NE(std::vector<uint8_t>(premier.begin(), premier.begin() + 256),
            std::vector<uint8_t>(second.begin(), second.begin() + 256));
  for (const auto* fichier : {&premier, &second}) {
    EXPECT_EQ(platform::DecompresserZlib(
                  DechiffrerFluxCache(fichier->data(), fichier->size(), *CleEssai()).data(),
                  DechiffrerFluxCache(fichier->data(), fichier->size(), *CleEssai()).size(), 1 << 20),
              base.image);
  }
  std::vector<uint8_t> empreintes;
  Intf<IFormatter> formateur;
  std::unique_ptr<TSqueletteNetFichier> squelette;
  // The base is named without folder or extension, and the second write is the one on disk by now.
  ASSERT_TRUE(cache.Gestion->LireCache("Lycee", empreintes, formateur, squelette));
  ASSERT_TRUE(formateur && squelette);
  EXPECT_FALSE(empreintes.empty());
  TMemoryStream* lu = formateur->GetFlux()->EnMemoire();
  ASSERT_NE(lu, nullptr);
  // The formatter comes back over a memory stream that holds the whole clear image, not just the
  // part after the skeleton.
  EXPECT_EQ(std::vector<uint8_t>(lu->Memory(), lu->Memory() + lu->GetSize()), base.image);
  // The fingerprints returned are those of the skeleton returned with them, in serialised form.
  EXPECT_EQ(empreintes, TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*squelette));
}

TEST(CacheNetBase, FichierAltereOuEtrangerRefuse) {
  TBaseLycee base("cache-altere");
  TCacheEssai cache("altere");
  cache.Gestion->EcrireCache(base.b.Net.get(), nullptr);
  std::string chemin;
  cache.Gestion->GetCheminCache(base.b.Net.get(), chemin);
  const std::string lx = platform::CheminLinux(chemin);
  const std::vector<uint8_t> bon = LireOctets(lx);
  struct TCas {
    const char* Nom;
    std::function<void(std::vector<uint8_t>&)> Alterer;
  };
  // The cases stop the reading at different stages: the key block, the length, the payload, the
  // inflating. Byte 259 is the high byte of the length, so 0x7F there announces more than two
  // thousand million bytes. Cutting at 200 leaves even the key block incomplete.
  const std::vector<TCas> cas = {
      {"octet du bloc RSA", [](std::vector<uint8_t>& f) { f[17] ^= 0x40; }},
      {"dernier octet du bloc RSA", [](std::vector<uint8_t>& f) { f[255] ^= 1; }},
      {"L trop grand", [](std::vector<uint8_t>& f) { f[259] = 0x7F; }},
      {"tronqué", [](std::vector<uint8_t>& f) { f.resize(200); }},
      {"charge altérée", [](std::vector<uint8_t>& f) { f[f.size() - 1] ^= 0xFF; }},
      {"charge non zlib", [](std::vector<uint8_t>& f) {
         // Properly encrypted with the right key, so the decryption succeeds and only the
         // inflating can refuse it.
         const std::vector<uint8_t> n = ChiffrerFluxCache(reinterpret_cast<const uint8_t*>("pas zlib"), 8, *CleEssai());
         f = n;
       }},
      {"vide", [](std::vector<uint8_t>& f) { f.clear(); }},
  };
  for (const TCas& c : cas) {
    // Each case starts from the good file, so the alterations do not add up.
    std::vector<uint8_t> f = bon;
    c.Alterer(f);
    EcrireOctets(lx, f.data(), f.size());
    // Starts with one element, so that the check for emptiness proves that a failed LireCache
    // clears its outputs.
    std::vector<uint8_t> empreintes{1};
    Intf<IFormatter> formateur;
    std::unique_ptr<TSqueletteNetFichier> squelette;
    EXPECT_FALSE(cache.Gestion->LireCache("Lycee", empreintes, formateur, squelette)) << c.Nom;
    EXPECT_TRUE(empreintes.empty() && !formateur && !squelette) << c.Nom;
  }
  std::vector<uint8_t> empreintes;
  Intf<IFormatter> formateur;
  std::unique_ptr<TSqueletteNetFichier> squelette;
  // A base with no cache file gives the same plain false as a damaged one, without an exception.
  EXPECT_FALSE(cache.Gestion->LireCache("Absente", empreintes, formateur, squelette));
}

TEST(CacheNetBase, MessagesDuDechiffrement) {
  const std::vector<uint8_t> bon = ChiffrerFluxCache(reinterpret_cast<const uint8_t*>("abc"), 3, *CleEssai());
  // The same size as the test key, so the unwrap fails because of the key itself and not of the
  // block's length.
  const platform::TCleRsa autre = platform::TCleRsa::Generer(2048);
  struct TCas {
    std::vector<uint8_t> Fichier;
    const platform::TCleRsa* Cle;
    const char* Message;
  };
  std::vector<uint8_t> altere = bon;
  altere[3] ^= 1;
  std::vector<uint8_t> long_ = bon;
  // Byte 258 is the third of the length and adds 65536 to it. The three clear bytes fill one AES
  // block of 16, so the length becomes 65552 with 16 bytes behind it.
  long_[258] = 1;
  // The first file stops at 259 bytes, one short of the key block and length together. A foreign
  // key and a changed key block must give the same message, while a wrong size gives the other
  // one.
  const std::vector<TCas> cas = {
      {std::vector<uint8_t>(bon.begin(), bon.begin() + 259), CleEssai().get(), kMessageCacheIllisible},
      {bon, &autre, kMessageDechiffrementCleAes},
      {altere, CleEssai().get(), kMessageDechiffrementCleAes},
      {long_, CleEssai().get(), kMessageCacheIllisible},
  };
  for (const TCas& c : cas) {
    try {
      DechiffrerFluxCache(c.Fichier.data(), c.Fichier.size(), *c.Cle);
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  EXPECT_EQ(DechiffrerFluxCache(bon.data(), bon.size(), *CleEssai()), (std::vector<uint8_t>{'a', 'b', 'c'}));
  try {
    // This padding takes at least 11 bytes of the 256 in the modulus, which leaves 245 for the
    // data: 246 is refused, and 245 passes below.
    ChiffrerRsaPkcs1(std::vector<uint8_t>(246), *CleEssai());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMessageDonneeTropGrande);
  }
  EXPECT_EQ(ChiffrerRsaPkcs1(std::vector<uint8_t>(245), *CleEssai()).size(), 256u);
}

TEST(CacheNetBase, NomsDesFichiers) {
  struct TCas {
    std::string Base;
    uint8_t Code;
    std::string Fin;  // empty: no cache
  };
  // The code is written as two lower-case hexadecimal digits, so 5 gives "05" and 0xAB gives "ab".
  // An empty base name is accepted, but a name with a slash or a backslash gets an empty path,
  // which keeps the cache inside its folder.
  const std::vector<TCas> cas = {
      {"Lycee", 5, "/Cache\\Lycee_05.cnb"}, {"", 5, "/Cache\\_05.cnb"},   {"Lycee", 0xAB, "/Cache\\Lycee_ab.cnb"},
      {"../Lycee", 5, ""},                  {"a\\b", 5, ""},               {"a/b", 5, ""},
  };
  for (const TCas& c : cas) {
    TCacheEssai cache("noms", c.Code);
    const std::string chemin = cache.Gestion->CheminCache(c.Base);
    EXPECT_EQ(chemin, c.Fin.empty() ? "" : cache.Racine + c.Fin) << c.Base;
  }
}

TEST(CacheNetBase, EcritureImpossibleJournaliseeSansErreur) {
  TBaseLycee base("cache-ecriture");
  TCacheEssai cache("ecriture");
  std::filesystem::create_directories(cache.Racine);
  // "Cache" is a plain file: the folder cannot be made (for root too).
  std::ofstream(cache.Racine + "/Cache") << "x";
  // Installed after the base has been created and saved, so the single entry expected below
  // belongs to the cache write.
  TJournauxInstalles journaux;
  // No exception may come out of this call: the failure shows only in the journal, in an entry
  // that names the file.
  cache.Gestion->EcrireCache(base.b.Net.get(), nullptr);
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_NE(journaux.Entrees()[0].find("Base|"), std::string::npos);
  EXPECT_NE(journaux.Entrees()[0].find("Lycee_05.cnb"), std::string::npos) << journaux.Entrees()[0];
  // The state that marks a cache write in progress must be left on failure too.
  EXPECT_FALSE(base.b.Net->EstEnEtat(ENB_EcritureCache));
}

TEST(CacheNetBase, CacheEcritAuChargementDUneBaseSurveillee) {
  const std::string chemin = kc::essai::DossierEssais() + "cache-surveille/Lycee.kal";
  {
    // Creates the file and closes the base at the end of the scope, so the second base opens it
    // afresh.
    TBaseLycee base("cache-surveille");
  }
  TCacheEssai cache("surveille");
  TBaseFichierEssai b;
  // Must come before Ouvrir, since the loading is what sets off the write; the test never calls
  // EcrireCache itself.
  cache.Gestion->SurveillerBase(b.Net.get());
  b.Ouvrir(chemin);
  ASSERT_TRUE(b.Net->EstChargee());
  EXPECT_TRUE(std::filesystem::exists(cache.Racine + "/Cache/Lycee_05.cnb"));
}

// The padding of the key wrap comes from the library's generator: two
// processes wrapping at the same instant pad differently.
TEST(CacheNetBase, DeuxProcessusSimultanesRembourrentDifferemment) {
  const std::string d = kc::essai::DossierEssais() + "cache-processus-";
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  pid_t enfants[2];
  for (int i = 0; i < 2; ++i) {
    enfants[i] = ::fork();
    ASSERT_GE(enfants[i], 0);
    // The child first closes its own copy of the write end. The read ends only when no process
    // holds that end open, so a copy kept here would block it for ever. The child leaves through
    // _exit, which skips the exit handlers and stream flushing inherited from the test program.
    if (enfants[i] == 0) {
      char c;
      ::close(tube[1]);
      (void)!::read(tube[0], &c, 1);  // both start when the pipe closes
      // Both children wrap the same 48 bytes with the same key, so a difference between their
      // blocks can only come from the padding.
      const std::vector<uint8_t> bloc = ChiffrerRsaPkcs1(std::vector<uint8_t>(48, 0x5A), *CleEssai());
      EcrireOctets(d + std::to_string(i), bloc.data(), bloc.size());
      ::_exit(0);
    }
  }
  ::close(tube[0]);
  ::close(tube[1]);
  for (pid_t p : enfants) {
    int statut = 0;
    ASSERT_EQ(::waitpid(p, &statut, 0), p);
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  }
  std::vector<std::string> encodages;
  for (int i = 0; i < 2; ++i) {
    int code = -1;
    // Without padding removal, openssl returns the raw 256 bytes, or 512 digits, so the padding
    // itself can be examined.
    encodages.push_back(essais::ExecuterCommande("openssl pkeyutl -decrypt -pkeyopt rsa_padding_mode:none -inkey " +
                                                     CheminCleEssai() + " -in " + d + std::to_string(i) +
                                                     " | od -An -v -tx1 | tr -d ' \\n'",
                                                 code, false));
    ASSERT_EQ(code, 0);
    const std::string& e = encodages.back();
    ASSERT_EQ(e.size(), 512u) << e;
    // 00 02, 205 padding bytes none of which is zero, 00, the message.
    EXPECT_EQ(e.substr(0, 4), "0002");
    // Offsets count bytes, each of two digits. The padding runs from byte 2 to byte 206, that is
    // 256 less 3 fixed bytes and 48 of message; the message starts at 208.
    for (size_t o = 2; o < 207; ++o) EXPECT_NE(e.substr(2 * o, 2), "00") << o;
    EXPECT_EQ(e.substr(2 * 207, 2), "00");
    std::string message;
    for (int k = 0; k < 48; ++k) message += "5a";
    EXPECT_EQ(e.substr(2 * 208), message);
  }
  // Digits 4 to 413 are the 205 padding bytes alone, leaving out the parts that are equal by
  // design.
  EXPECT_NE(encodages[0].substr(4, 410), encodages[1].substr(4, 410));
}

TEST(CacheNetBase, CleDInstallationCreeeUneFoisEnMode0600) {
  const std::string chemin = kc::essai::DossierEssais() + "cle-installation/sous/CleCache.pem";
  // Removes what an earlier run left, so the first call has to create the key and its folders, and
  // the second has to load it.
  std::filesystem::remove_all(kc::essai::DossierEssais() + "cle-installation");
  const platform::TCleRsa cle = platform::TCleRsa::ChargerOuCreer(chemin);
  struct stat st {};
  ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(cle.TailleModule(), 256u);
  const platform::TCleRsa relue = platform::TCleRsa::ChargerOuCreer(chemin);
  // Equal PEM texts show that the second call read the stored key instead of making another.
  EXPECT_EQ(relue.VersPem(), cle.VersPem());
  // A block made with one opens with the other.
  uint8_t k[16] = {1, 2, 3}, v[16] = {4, 5, 6}, k2[16], v2[16];
  EXPECT_TRUE(DeballerCleAES(k2, v2, EmballerCleAES(k, v, cle), relue));
  EXPECT_EQ(std::memcmp(k, k2, 16), 0);
  EXPECT_EQ(std::memcmp(v, v2, 16), 0);
}

}  // namespace

}  // namespace essai_netbase_cache_net_base
