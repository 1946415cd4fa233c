/*
 * Checks that a byte buffer keeps its contents in order through save points, refused reads and
 * partial socket transfers. Lire turns each read into a string to compare, and SocketFactice
 * replaces the network with two strings and switches for failure and send capacity. Each test
 * builds its own buffer, but the steps inside a test build on one another.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/base/BufferDynamique.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_buffer_dynamique {

using kc::TBufferDynamique;

namespace {

std::string Lire(TBufferDynamique& b, size_t n) {
  std::string s(n, '\0');
  return b.Get(s.data(), n) ? s : std::string("<none>");
}

struct SocketFactice : kc::ISocketFlux {
  std::string entrant;
  bool echec = false;
  std::string sortant;
  int64_t limiteEnvoi = 1 << 30;
  int64_t OctetsEnAttente() override { return static_cast<int64_t>(entrant.size()); }
  int64_t Recevoir(void* buf, size_t n) override {
    if (echec) return -1;
    n = std::min(n, entrant.size());
    memcpy(buf, entrant.data(), n);
    entrant.erase(0, n);
    return static_cast<int64_t>(n);
  }
  // limiteEnvoi is a budget that shrinks with each send; once spent, the answer is 0, not an
  // error.
  int64_t Envoyer(const void* buf, size_t n) override {
    size_t pris = std::min<size_t>(n, static_cast<size_t>(std::max<int64_t>(limiteEnvoi, 0)));
    sortant.append(static_cast<const char*>(buf), pris);
    limiteEnvoi -= static_cast<int64_t>(pris);
    return static_cast<int64_t>(pris);
  }
};

}  // namespace

TEST(BufferDynamique, SaveAndRestore) {
  TBufferDynamique b;
  b.Put("0123", 4);
  b.Put("456789", 6);
  b.Sauver();
  EXPECT_EQ(Lire(b, 4), "0123");
  b.Restaurer();
  EXPECT_EQ(b.Size(), 10);
  EXPECT_EQ(Lire(b, 5), "01234");  // across blocks
  // Drops the save point but keeps the read position, so the five unread bytes remain.
  b.ReInitSauvegarde();
  EXPECT_EQ(b.Size(), 5);
  b.Restaurer();  // no save point left
  EXPECT_EQ(b.Size(), 5);
  EXPECT_EQ(Lire(b, 11), "<none>");
  EXPECT_EQ(b.Size(), 5);
  EXPECT_EQ(Lire(b, 5), "56789");
  EXPECT_TRUE(b.EstVide());
}

TEST(BufferDynamique, GetOfMoreThanHeldLeavesItUnchanged) {
  TBufferDynamique b;
  b.Put("0123456789", 10);
  EXPECT_EQ(Lire(b, 11), "<none>");
  EXPECT_EQ(b.Size(), 10);
  EXPECT_EQ(Lire(b, 10), "0123456789");
}

TEST(BufferDynamique, BytesAppendedAfterAllWasReadAreNotLost) {
  TBufferDynamique b;
  b.Put("ab", 2);
  EXPECT_EQ(Lire(b, 2), "ab");
  b.Put("cd", 2);  // before any ReInitSauvegarde
  EXPECT_FALSE(b.EstVide());
  EXPECT_EQ(b.Size(), 2);
  EXPECT_EQ(Lire(b, 2), "cd");
  // Same through a save point taken when everything had been read.
  b.Sauver();
  b.Put("ef", 2);
  EXPECT_EQ(Lire(b, 1), "e");
  // The save point was taken on an empty buffer, yet going back to it must still find "ef", which
  // was added later.
  b.Restaurer();
  EXPECT_EQ(Lire(b, 2), "ef");
  b.ReInitSauvegarde();
  EXPECT_TRUE(b.EstVide());
  b.Put("g", 1);
  EXPECT_EQ(Lire(b, 1), "g");
}

TEST(BufferDynamique, SocketReadAnswersFalseOnFailure) {
  TBufferDynamique b;
  SocketFactice s;
  EXPECT_FALSE(b.LireSocket(s));  // nothing waiting
  s.entrant = "hello";
  // The five bytes still count as waiting while Recevoir fails, and they stay in entrant for the
  // retry below.
  s.echec = true;
  EXPECT_FALSE(b.LireSocket(s));
  EXPECT_EQ(b.Size(), 0);
  s.echec = false;
  EXPECT_TRUE(b.LireSocket(s));
  EXPECT_EQ(Lire(b, 5), "hello");
}

TEST(BufferDynamique, SocketWriteKeepsWhatWasNotSent) {
  TBufferDynamique b;
  std::string data(3000, 'x');
  // The repeating alphabet exposes a wrong resume point: byte 1500 is 's' (1500 % 26 = 18),
  // whereas starting over would send 'a'.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  b.Put(data.data(), data.size());
  SocketFactice s;
  s.limiteEnvoi = 1500;
  // A partial send still counts as success; the remainder shows in Size().
  EXPECT_TRUE(b.EcrireSocket(s));
  EXPECT_EQ(s.sortant, data.substr(0, 1500));
  EXPECT_EQ(b.Size(), 1500);
  s.limiteEnvoi = 1 << 20;
  EXPECT_TRUE(b.EcrireSocket(s));
  EXPECT_EQ(s.sortant, data);
  EXPECT_TRUE(b.EstVide());
}

}  // namespace essai_core_base_buffer_dynamique
