/*
 * Checks path conversion, joining under a root and simple-name tests, where a refused join must
 * throw EErreurChemin.
 */
#include <gtest/gtest.h>

#include "platform/Chemins.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_chemins {

using namespace kc::platform;

TEST(Chemins, ConvertsStoredFormsAtTheBoundary) {
  EXPECT_EQ(CheminLinux("\\var\\lib\\x"), "/var/lib/x");
  EXPECT_EQ(CheminLinux("/tmp/a\\\\b/"), "/tmp/a/b/");
}

TEST(Chemins, JoinsOutsideNamesUnderTheirRoot) {
  struct Cas {
    const char* nom;
    const char* attendu;  // nullptr: refused
  };
  // Climbing is judged by depth: "a/../b" comes back to the root and passes, "a/../../b" goes one
  // above it. A drive prefix is refused only at the start, so "x/C:y" stays an ordinary name.
  const Cas cas[] = {
      {"a", "/r/a"},          {"a\\b.txt", "/r/a/b.txt"}, {"a/./b", "/r/a/b"}, {"a/../b", "/r/b"},
      {"..", nullptr},        {"a/../../b", nullptr},     {"/etc/passwd", nullptr}, {"\\x", nullptr},
      {"C:\\x", nullptr},     {"c:x", nullptr},           {"", nullptr},        {"a\\..\\..", nullptr},
      {"x/C:y", "/r/x/C:y"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.attendu) {
      EXPECT_EQ(JoindreSousRacine("/r/", c.nom), c.attendu);
    } else {
      // Caught by hand because the message must also quote the refused name.
      try {
        JoindreSousRacine("/r", c.nom);
        ADD_FAILURE() << "accepted";
      } catch (const EErreurChemin& e) {
        EXPECT_NE(std::string(e.what()).find(c.nom), std::string::npos);
      }
    }
  }
  // The explicit length 3 keeps the NUL; the literal alone would stop at "a".
  EXPECT_THROW(JoindreSousRacine("/r", std::string("a\0b", 3)), EErreurChemin);
}

TEST(Chemins, SimpleNames) {
  EXPECT_TRUE(EstNomSimple("Planning 2024"));
  for (const char* n : {"", ".", "..", "a/b", "a\\b", "C:"}) EXPECT_FALSE(EstNomSimple(n)) << n;
}

}  // namespace essai_platform_chemins
