// Reading requests without sockets: bounds, chunked bodies, paths.

#include <gtest/gtest.h>

#include "platform/ServeurHttp.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_lecture_http {

using namespace kc::platform;

namespace {

// Both bounds are small so the cases can cross them cheaply: a 2000-character target or header
// value exceeds 1024, and an announced body of 101 bytes is one more than kCorps.
constexpr size_t kEntetes = 1024;
constexpr uint64_t kCorps = 100;

}  // namespace

TEST(LectureHttp, RequestWithLengthBodyReadInAnyPieces) {
  const std::string texte =
      "POST /kc/a%20b?x=1%20 HTTP/1.1\r\nHost: h\r\nX-Un: \xE9t\xE9\r\nContent-Length: 5\r\n\r\nhello";
  // The outcome must not depend on how the bytes arrive: pieces of 1, 3 and 7 cut the CRLF pairs,
  // the blank line and the body at different points.
  for (size_t morceau : {0, 1, 3, 7}) {
    SCOPED_TRACE(morceau);
    TLectureRequeteHttp l = LireRequeteHttp(texte, kEntetes, kCorps, morceau);
    ASSERT_EQ(l.Statut, 0);
    ASSERT_TRUE(l.Complete);
    EXPECT_EQ(l.OctetsLus, texte.size());
    EXPECT_EQ(l.Requete.Methode, "POST");
    // The path is percent-decoded, while the query below keeps its question mark and its %20 as
    // sent.
    EXPECT_EQ(l.Requete.Chemin, "/kc/a b");
    EXPECT_EQ(l.Requete.ChaineRequete, "?x=1%20");
    EXPECT_EQ(l.Requete.Corps, "hello");
    ASSERT_NE(l.Requete.Entete("x-un"), nullptr);
    EXPECT_EQ(*l.Requete.Entete("x-un"), "\xE9t\xE9");  // raw bytes
    EXPECT_EQ(l.Requete.LongueurAnnoncee, 5u);
  }
}

TEST(LectureHttp, ChunkedBodyIsDecodedAndBounded) {
  const std::string enMorceaux =
      "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\nX-T: 1\r\n\r\n";
  // Pieces of 4 bytes split size lines and chunk data. The chunks of 5 and 6 bytes join into the
  // 11 of "hello world", and the ;ext=1 extension is skipped.
  TLectureRequeteHttp l = LireRequeteHttp(enMorceaux, kEntetes, kCorps, 4);
  ASSERT_EQ(l.Statut, 0);
  EXPECT_TRUE(l.Complete);
  EXPECT_TRUE(l.Requete.CorpsEnMorceaux);
  EXPECT_EQ(l.Requete.Corps, "hello world");
  EXPECT_EQ(l.Requete.Entete("X-T"), nullptr);  // trailers are not kept

  // One chunk announcing more than the bound is refused before its bytes.
  l = LireRequeteHttp("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n65\r\n", kEntetes, kCorps);
  // Chunk sizes are hexadecimal: 65 is 101, one above kCorps. No data follows it, so the refusal
  // has to come from the size line alone.
  EXPECT_EQ(l.Statut, 413);
  // Small chunks adding up beyond it are refused too, nothing beyond kept.
  std::string petits = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Each chunk holds 10 bytes (hexadecimal a). Ten of them fill the bound of 100 exactly and the
  // eleventh would make 110, so no single chunk is too large by itself.
  for (int i = 0; i < 30; ++i) petits += "a\r\n0123456789\r\n";
  l = LireRequeteHttp(petits, kEntetes, kCorps, 16);
  EXPECT_EQ(l.Statut, 413);
  EXPECT_LE(l.Requete.Corps.size(), kCorps);
}

TEST(LectureHttp, ListenerAnswers) {
  // Statut 0 means only that nothing was refused: the Content-Length: 101 case sends no body and
  // is over kCorps, yet reading its headers alone gives no error.
  struct Cas {
    std::string texte;
    uint16_t statut;
  } cas[] = {
      {"GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(2000, 'a') + "\r\n\r\n", 431},
      {"POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", 0},  // the owner sees the headers first
      {"GET /a%C3%28 HTTP/1.1\r\n\r\n", 400},                 // not UTF-8
      {"GET /a%00b HTTP/1.1\r\n\r\n", 400},
      {"GET /a%2 HTTP/1.1\r\n\r\n", 400},
      {"GET /a%zz HTTP/1.1\r\n\r\n", 400},
      {"GET a/b HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nBad Header: x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
  };
  for (const Cas& c : cas) {
    // The trace is cut to 60 characters because two of the requests run past 2000.
    SCOPED_TRACE(c.texte.substr(0, 60));
    EXPECT_EQ(LireRequeteHttp(c.texte, kEntetes, kCorps).Statut, c.statut);
  }
}

TEST(LectureHttp, PathsAreDecoded) {
  // Dot segments are resolved after decoding, so %2e%2e climbs like "..", and climbing stops at
  // the root. An absolute target loses its scheme and host, whatever the scheme's case, and an
  // empty path becomes "/".
  struct Cas {
    const char* cible;
    const char* chemin;
    const char* requete;
  } cas[] = {
      {"/kc/%C3%A9t%C3%A9", "/kc/\xC3\xA9t\xC3\xA9", ""},
      {"/kc/a/../b/./c", "/kc/b/c", ""},
      {"/kc/..", "/", ""},
      {"/../../x", "/x", ""},
      {"/kc/%2e%2e/x?y", "/x", "?y"},
      {"http://hote:80/kc/wsdl?a", "/kc/wsdl", "?a"},
      {"HTTPS://hote", "/", ""},
      {"/", "/", ""},
  };
  for (const Cas& c : cas) {
    std::string chemin, requete;
    ASSERT_TRUE(DecoderCheminHttp(c.cible, chemin, requete)) << c.cible;
    EXPECT_EQ(chemin, c.chemin) << c.cible;
    EXPECT_EQ(requete, c.requete) << c.cible;
  }
  std::string chemin, requete;
  // Refused are targets without a leading slash, an escape lacking its digits, a cut or impossible
  // UTF-8 sequence, and an encoded NUL.
  for (const char* mauvais : {"*", "", "kc", "/%", "/%C3", "/%FF", "/a%00"})
    EXPECT_FALSE(DecoderCheminHttp(mauvais, chemin, requete)) << mauvais;
}

// Transfer-Encoding: only "chunked" is decoded, and only as the last coding.
TEST(LectureHttp, TransferCodings) {
  // A well-formed list that ends in chunked but names another coding gives 501. Malformed lists, a
  // wrong last coding, or any Content-Length beside Transfer-Encoding, in either order, give 400.
  struct Cas {
    std::string entetes;
    uint16_t statut;
  } cas[] = {
      {"Transfer-Encoding: chunked\r\n", 0},
      {"Transfer-Encoding: CHUNKED\r\n", 0},
      {"Transfer-Encoding: chunked, identity\r\n", 400},  // the last is not chunked: length unknown
      {"Transfer-Encoding: xchunked\r\n", 400},
      {"Transfer-Encoding: identity\r\n", 400},
      {"Transfer-Encoding: chunked;ext=1\r\n", 400},
      {"Transfer-Encoding: chunked, chunked\r\n", 400},
      {"Transfer-Encoding: ,\r\n", 400},
      {"Transfer-Encoding: gzip, chunked\r\n", 501},  // understood, but not decoded
      {"Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", 501},
      {"Transfer-Encoding: x;q=\"a\", chunked\r\n", 501},
      {"Transfer-Encoding: g(z), chunked\r\n", 400},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
      {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
      {"Transfer-Encoding: gzip\r\nContent-Length: 5\r\n", 400},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entetes);
    // Each entry ends its own header lines, so the CRLF added here is the blank line that closes
    // the headers.
    const std::string texte = "POST / HTTP/1.1\r\n" + c.entetes + "\r\n5\r\nhello\r\n0\r\n\r\n";
    const TLectureRequeteHttp l = LireRequeteHttp(texte, kEntetes, kCorps);
    EXPECT_EQ(l.Statut, c.statut);
    if (c.statut == 0) {
      EXPECT_TRUE(l.Complete);
      EXPECT_EQ(l.Requete.Corps, "hello");
    }
  }
  // HTTP/1.0 has no transfer coding: the framing is not trusted.
  EXPECT_EQ(LireRequeteHttp("POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", kEntetes, kCorps).Statut,
            400);
}

}  // namespace essai_platform_lecture_http
