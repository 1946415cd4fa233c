#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/stream/Stream.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_stream {

using namespace kc;

TEST(Stream, MemoryStreamReadWriteSeek) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  EXPECT_EQ(m.GetSize(), 6);
  EXPECT_EQ(m.GetPosition(), 6);
  EXPECT_EQ(m.Restant(), 0);
  m.SetPosition(2);
  char b[8] = {};
  EXPECT_EQ(m.Read(b, 8), 4);
  EXPECT_EQ(std::string(b, 4), "cdef");
  // Writing past the end fills the gap with zeros.
  m.Seek(2, TSeekOrigin::soEnd);
  m.WriteBuffer("z", 1);
  EXPECT_EQ(m.Octets(), std::string_view("abcdef\0\0z", 9));
  m.SetSize(3);
  EXPECT_EQ(m.GetPosition(), 3);
  EXPECT_EQ(m.Octets(), "abc");
  m.SetPosition(1);
  EXPECT_THROW(m.ReadBuffer(b, 3), EReadError);
  m.Clear();
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.Restant(), 0);
}

TEST(Stream, CopyFromWholeOrPart) {
  TMemoryStream source("0123456789");
  source.SetPosition(7);
  TMemoryStream cible;
  EXPECT_EQ(cible.CopyFrom(source, 0), 10);  // 0: all of it, from the start
  EXPECT_EQ(cible.Octets(), "0123456789");
  source.SetPosition(4);
  TMemoryStream partie;
  EXPECT_EQ(partie.CopyFrom(source, 3), 3);
  EXPECT_EQ(partie.Octets(), "456");
  EXPECT_THROW(partie.CopyFrom(source, 10), EReadError);
}

TEST(Stream, FileStreamRoundTripAndErrors) {
  auto dossier = std::filesystem::temp_directory_path() / ("kc_stream_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  std::string chemin = (dossier / "f.bin").string();
  {
    TFileStream f(chemin, TFileStream::fmCreate);
    f.WriteBuffer("hello world", 11);
    EXPECT_EQ(f.GetSize(), 11);
    f.SetSize(5);
    f.Synchroniser();
  }
  {
    TFileStream f(chemin, TFileStream::fmOpenRead);
    EXPECT_EQ(f.GetSize(), 5);
    char b[5];
    f.ReadBuffer(b, 5);
    EXPECT_EQ(std::string(b, 5), "hello");
    EXPECT_EQ(f.Read(b, 1), 0);
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
  }
  TMemoryStream m;
  m.LoadFromFile(chemin);
  EXPECT_EQ(m.Octets(), "hello");
  EXPECT_THROW(TFileStream((dossier / "absent").string(), TFileStream::fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream((dossier / "non" / "x").string(), TFileStream::fmCreate), EFCreateError);
  std::filesystem::remove_all(dossier);
}

// A stream over outside bytes reads them in place and copies them before its
// first change, whatever changes it (write, size, direct write, Memory()).
TEST(Stream, MemoryStreamViewCopiesOnFirstChange) {
  struct Cas {
    const char* nom;
    void (*changer)(TMemoryStream&);
    std::string_view attendu;
  } cas[] = {
      {"Write", [](TMemoryStream& m) { m.SetPosition(1); m.WriteBuffer("X", 1); }, "aXcdef"},
      {"Write past the end", [](TMemoryStream& m) { m.Seek(2, TSeekOrigin::soEnd); m.WriteBuffer("z", 1); },
       std::string_view("abcdef\0\0z", 9)},
      {"SetSize smaller", [](TMemoryStream& m) { m.SetSize(2); }, "ab"},
      {"SetSize larger", [](TMemoryStream& m) { m.SetSize(8); }, std::string_view("abcdef\0\0", 8)},
      {"EcrireDirect", [](TMemoryStream& m) { m.EcrireDirect("XY", 2); }, "XYcdef"},
      {"Memory", [](TMemoryStream& m) { m.Memory()[5] = 'F'; }, "abcdeF"},
  };
  for (const Cas& c : cas) {
    const std::string source = "abcdef";
    TMemoryStream m(TMemoryStream::Vue, source);
    EXPECT_EQ(m.Octets().data(), source.data()) << c.nom;  // read in place
    char b[4] = {};
    EXPECT_TRUE(m.LireDirect(b, 3));
    EXPECT_EQ(std::string(b, 3), "abc");
    EXPECT_FALSE(m.LireDirect(b, 4));  // 3 left: nothing moves
    EXPECT_EQ(m.GetPosition(), 3);
    m.SetPosition(0);
    c.changer(m);
    EXPECT_EQ(m.Octets(), c.attendu) << c.nom;
    EXPECT_EQ(source, "abcdef") << c.nom;
  }
}

// Room taken at the end and written in place: the bytes written count once
// declared, the ones before stay through every growth of the buffer, and
// what the room holds beyond them is not part of the stream.
TEST(Stream, MemoryStreamRoomAtTheEnd) {
  TMemoryStream m;
  std::string attendu;
  for (int i = 0; i < 40; ++i) {
    size_t taille = 0;
    uint8_t* place = m.PlaceEnFin(1000, taille);
    ASSERT_GE(taille, 1000u);
    const std::string morceau(1000 + static_cast<size_t>(i), static_cast<char>('a' + i % 26));
    const size_t n = std::min(morceau.size(), taille);
    std::memcpy(place, morceau.data(), n);
    m.Ajoutes(n);
    attendu.append(morceau, 0, n);
    ASSERT_EQ(m.Octets(), attendu) << i;
    ASSERT_EQ(m.GetPosition(), m.GetSize());
  }
  // Over outside bytes: the room is in a copy, the outside bytes unchanged.
  const std::string source = "abc";
  TMemoryStream vue(TMemoryStream::Vue, source);
  size_t taille = 0;
  uint8_t* place = vue.PlaceEnFin(2, taille);
  std::memcpy(place, "de", 2);
  vue.Ajoutes(2);
  EXPECT_EQ(vue.Octets(), "abcde");
  EXPECT_EQ(source, "abc");
  // More declared than the room given is held to the room.
  TMemoryStream petit;
  petit.PlaceEnFin(1, taille);
  petit.Ajoutes(taille + 100);
  EXPECT_EQ(static_cast<size_t>(petit.GetSize()), taille);
}

// A stream turned to a view reads the outside bytes in place, gives back its
// buffer, and copies them when first written.
TEST(Stream, MemoryStreamTurnedToAView) {
  TMemoryStream m("ancien contenu");
  const std::string source = "abcdef";
  m.Voir(source);
  EXPECT_EQ(m.Octets().data(), source.data());
  EXPECT_EQ(m.GetPosition(), 0);
  EXPECT_EQ(m.Octets(), "abcdef");
  m.Seek(0, TSeekOrigin::soEnd);
  m.WriteBuffer("g", 1);
  EXPECT_EQ(m.Octets(), "abcdefg");
  EXPECT_EQ(source, "abcdef");
  m.Voir({});
  EXPECT_EQ(m.GetSize(), 0);
  m.WriteBuffer("z", 1);
  EXPECT_EQ(m.Octets(), "z");
}

}  // namespace essai_core_stream_stream
