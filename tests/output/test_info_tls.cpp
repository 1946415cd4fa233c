// The TLS session in words: a client and a server of OpenSSL shake hands in
// memory over the protocol and cipher of each case, and the client's session
// is described with the CALG_/SP_PROT_ names or the fallback labels.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "output/ClientSmtp.h"

namespace kc::essai_output_info_tls {
namespace {

// A self-signed RSA 2048 certificate and its key.
struct TIdentite {
  EVP_PKEY* Cle = EVP_RSA_gen(2048);
  X509* Certificat = X509_new();
  TIdentite() {
    X509_set_version(Certificat, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(Certificat), 1);
    X509_gmtime_adj(X509_getm_notBefore(Certificat), 0);
    X509_gmtime_adj(X509_getm_notAfter(Certificat), 3600);
    X509_set_pubkey(Certificat, Cle);
    X509_NAME* nom = X509_get_subject_name(Certificat);
    X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("essai"), -1, -1, 0);
    X509_set_issuer_name(Certificat, nom);
    X509_sign(Certificat, Cle, EVP_sha256());
  }
  ~TIdentite() {
    X509_free(Certificat);
    EVP_PKEY_free(Cle);
  }
};

// The description of the client's side once the handshake is over ("" when it failed).
std::string Negocier(int version, const char* chiffres, const char* groupes) {
  static TIdentite identite;
  SSL_CTX* cs = SSL_CTX_new(TLS_server_method());
  SSL_CTX* cc = SSL_CTX_new(TLS_client_method());
  SSL_CTX_use_certificate(cs, identite.Certificat);
  SSL_CTX_use_PrivateKey(cs, identite.Cle);
  SSL_CTX_set_dh_auto(cs, 1);
  SSL_CTX_set_min_proto_version(cs, version);
  SSL_CTX_set_max_proto_version(cs, version);
  if (chiffres) SSL_CTX_set_cipher_list(cs, chiffres);
  if (groupes) SSL_CTX_set1_groups_list(cs, groupes);
  SSL* s = SSL_new(cs);
  SSL* c = SSL_new(cc);
  BIO *bs = nullptr, *bc = nullptr;
  BIO_new_bio_pair(&bs, 0, &bc, 0);
  SSL_set_bio(s, bs, bs);
  SSL_set_bio(c, bc, bc);
  SSL_set_accept_state(s);
  SSL_set_connect_state(c);
  bool fait = false;
  for (int i = 0; i < 20 && !fait; ++i) {
    int rc = SSL_do_handshake(c);
    int rs = SSL_do_handshake(s);
    fait = rc == 1 && rs == 1;
  }
  std::string r = fait ? InfoTlsOpenSsl(c) : std::string();
  SSL_free(c);
  SSL_free(s);
  SSL_CTX_free(cc);
  SSL_CTX_free(cs);
  return r;
}

TEST(InfoTls, NamesOfTheNegotiatedSession) {
  struct Cas {
    int Version;
    const char* Chiffres;
    const char* Groupes;
    std::string Attendu;
  };
  const std::vector<Cas> cas = {
      {TLS1_2_VERSION, "AES128-SHA", nullptr,
       "Protocole : SP_PROT_TLS1_2_CLIENT / CALG_AES_128 [128] / CALG_SHA [160] / CALG_RSA_KEYX [2048]"},
      {TLS1_2_VERSION, "DHE-RSA-AES128-SHA", nullptr,
       "Protocole : SP_PROT_TLS1_2_CLIENT / CALG_AES_128 [128] / CALG_SHA [160] / CALG_DH_EPHEM [2048]"},
      {TLS1_2_VERSION, "ECDHE-RSA-AES256-GCM-SHA384", "P-256",
       "Protocole : SP_PROT_TLS1_2_CLIENT / Chiffrement : aes-256-gcm [256] / Hachage : SHA384 [384] / Échange des "
       "clés : secp256r1 [256]"},
      {TLS1_3_VERSION, nullptr, "X25519",
       "Protocole : SP_PROT_TLS1_3_CLIENT / Chiffrement : aes-256-gcm [256] / Hachage : SHA384 [384] / Échange des "
       "clés : x25519 [253]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Negocier(c.Version, c.Chiffres, c.Groupes), c.Attendu) << c.Attendu;
}

}  // namespace
}  // namespace kc::essai_output_info_tls
