/*
 * Checks the text storages and the loggers built on them by comparing the exact bytes that reach a
 * memory stream. Storages are tried alone, since they need only a stream that outlives them. The
 * loggers are shared by the process, so their fixture must initialise them before use and finalise
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Journaliseurs.h"
#include "core/stream/Stream.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_journaliseurs {

using namespace kc;

namespace {

// Copies the whole stream from its start, wherever the current position is, so reading does not
// disturb later writes.
std::string Octets(TMemoryStream& flux) {
  return std::string(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.GetSize()));
}

// Starts from a fresh set of loggers and leaves none behind.
class Journaliseurs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Initialising twice keeps the existing objects, so without this call a set left by earlier
    // code would be reused with its content.
    FinaliserJournaliseurs();
    InitialiserJournaliseurs();
  }
  void TearDown() override { FinaliserJournaliseurs(); }
};

}  // namespace

TEST(StockageTexte, Utf8StreamStorageWritesExactBytes) {
  struct Cas {
    const char* nom;
    std::function<void(TTextStorage&)> operation;
    std::string attendu;
  };
  const std::vector<Cas> cas = {
      {"ad é", [](TTextStorage& s) { s.ad("é"); }, "\xC3\xA9"},
      {"ad empty", [](TTextStorage& s) { s.ad(""); }, ""},
      {"ad_", [](TTextStorage& s) { s.ad_(); }, " "},
      {"adln", [](TTextStorage& s) { s.adln(); }, "\x0D\x0A"},
      {"sequence", [](TTextStorage& s) { s.ad("a"); s.ad_(); s.ad("b"); s.adln(); }, "a b\r\n"},
      {"clear", [](TTextStorage& s) { s.ad("xyz"); s.clear(); }, ""},
      {"clear then ad", [](TTextStorage& s) { s.ad("xyz"); s.clear(); s.ad("é"); }, "\xC3\xA9"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new stream for each case, so no bytes carry over.
    TMemoryStream flux;
    TUTF8StreamStorage stockage(flux);
    c.operation(stockage);
    EXPECT_EQ(Octets(flux), c.attendu);
  }
}

TEST(StockageTexte, Utf8StreamStorageAppendsAfterExistingBytes) {
  TMemoryStream flux(std::string_view("ab"));
  // The position is moved to the end first, so that \"c\" lands after \"ab\".
  flux.Seek(0, TSeekOrigin::soEnd);
  TUTF8StreamStorage stockage(flux);
  stockage.ad("c");
  EXPECT_EQ(Octets(flux), "abc");
}

TEST(StockageTexte, DualStorageFeedsBothAndDbgStoragePutsPendingEndFirst) {
  TMemoryStream a;
  TMemoryStream b;
  // The double storage owns the two storages but not the streams, which are declared before it and
  // so outlive it.
  TDualStorage double_(std::make_unique<TUTF8StreamStorage>(a), std::make_unique<TUTF8StreamStorage>(b));
  double_.ad("x");
  double_.ad_();
  double_.adln();
  EXPECT_EQ(Octets(a), "x \r\n");
  EXPECT_EQ(Octets(b), "x \r\n");
  double_.clear();
  EXPECT_EQ(Octets(a), "");
  EXPECT_EQ(Octets(b), "");

  TDbgStorage dbg;
  dbg.ad("clé");
  // The pending end is used once: the next adln puts it before the line break and empties it, and
  // the one after writes CR LF only.
  dbg.SetLineEnd(" # fin");
  dbg.adln();
  EXPECT_EQ(dbg.LineEnd(), "");
  dbg.adln();
  EXPECT_EQ(Octets(dbg.Flux()), "clé # fin\r\n\r\n");
}

TEST_F(Journaliseurs, NilLoggerIsSharedAndLeavesNoTrace) {
  TNilLogger& un = TNilLogger::Creer();
  TNilLogger& deux = TNilLogger::Creer();
  EXPECT_EQ(&un, &deux);
  // Releasing the shared logger does not retire it: the next Creer gives the same address.
  TNilLogger::Liberer(un);
  EXPECT_EQ(&TNilLogger::Creer(), &un);

  TDebugLogger* debug = DebugLogger();
  ASSERT_NE(debug, nullptr);
  un.Storage().ad("rien");
  un.Storage().ad_();
  un.Storage().adln();
  un.SetPrefixWritten(true);
  un.Clear();
  EXPECT_FALSE(un.PrefixWritten());
  // Nothing of it reached the debug logger's memory.
  EXPECT_EQ(debug->DbgStorage().Flux().GetSize(), 0);
  // The registry exists but lists neither the nil logger nor the debug logger.
  ASSERT_NE(RegistreLoggers(), nullptr);
  EXPECT_TRUE(RegistreLoggers()->empty());
}

TEST_F(Journaliseurs, DebugLoggerIndentsYamlAndKeepsItsTextInMemory) {
  TDebugLogger* debug = DebugLogger();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->IndentStyle(), TypeIndentStyle::indYAML);
  debug->Storage().ad("a:");
  debug->Storage().adln();
  EXPECT_EQ(Octets(debug->DbgStorage().Flux()), "a:\r\n");
  debug->SetPrefixWritten(true);
  debug->Clear();
  EXPECT_FALSE(debug->PrefixWritten());
  EXPECT_EQ(debug->DbgStorage().Flux().GetSize(), 0);

  // A second initialisation keeps the same objects; the finalisation frees them.
  InitialiserJournaliseurs();
  EXPECT_EQ(DebugLogger(), debug);
  // From here on the pointer debug is stale and must not be used.
  FinaliserJournaliseurs();
  EXPECT_EQ(DebugLogger(), nullptr);
  EXPECT_EQ(RegistreLoggers(), nullptr);
}

TEST(StockageTexte, FreshIndenterStartsWithArrows) {
  TDbgIndenter indenteur;
  EXPECT_EQ(indenteur.IndentStyle(), TypeIndentStyle::indArrow);
  EXPECT_TRUE(indenteur.BlockNames().empty());
}

}  // namespace essai_app_journaliseurs
