// Pages mapped ahead of writing: the range's pages become resident, the
// others do not, and no byte changes.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Memoire.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_memoire {

using namespace kc::platform;

namespace {

// Residency of each page of a mapping.
std::vector<bool> PagesResidentes(void* debut, size_t taille) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> v((taille + page - 1) / page);
  std::vector<bool> r(v.size());
  if (mincore(debut, taille, v.data()) != 0) return {};
  for (size_t i = 0; i < v.size(); ++i) r[i] = (v[i] & 1) != 0;
  return r;
}

}  // namespace

TEST(PreparerPagesEcriture, MapsExactlyThePagesOfTheRange) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t taille = 64 * page;
  void* m = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  auto* octets = static_cast<unsigned char*>(m);
  ASSERT_EQ(PagesResidentes(m, taille), std::vector<bool>(64, false)) << "fresh mapping already resident";
  struct Cas {
    size_t debut, longueur;
    size_t premiere, derniere;  // pages expected resident (inclusive)
  } cas[] = {
      {0, page, 0, 0},                         // one whole page
      {5 * page + 10, 1, 5, 5},                // one byte maps its page
      {10 * page - 1, 2, 9, 10},               // two bytes across a boundary
      {20 * page + 100, 7 * page, 20, 27},     // unaligned on both ends
  };
  std::vector<bool> attendu(64, false);
  for (const Cas& c : cas) {
    PreparerPagesEcriture(octets + c.debut, c.longueur);
    for (size_t p = c.premiere; p <= c.derniere; ++p) attendu[p] = true;
    EXPECT_EQ(PagesResidentes(m, taille), attendu) << "range at " << c.debut << " of " << c.longueur;
  }
  PreparerPagesEcriture(octets + 40 * page, 0);  // nothing
  EXPECT_EQ(PagesResidentes(m, taille), attendu);
  for (size_t i = 0; i < taille; ++i) ASSERT_EQ(octets[i], 0) << "byte " << i;
  munmap(m, taille);
}

TEST(PreparerPagesEcriture, WrittenBytesStay) {
  std::vector<unsigned char> v(300000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<unsigned char>(i * 7 + 3);
  const std::vector<unsigned char> avant = v;
  PreparerPagesEcriture(v.data() + 1, v.size() - 2);
  PreparerPagesEcriture(v.data(), v.size());
  EXPECT_EQ(v, avant);
}

}  // namespace essai_platform_memoire
