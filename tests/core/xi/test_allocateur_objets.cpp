// The block allocator of table elements: every element handed out is its
// own (no overlap, its bytes kept) across blocks of every size, the large
// blocks whose pages are mapped ahead of use included, and through reuse of
// elements given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/xi/AllocateurObjets.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_allocateur_objets {

using namespace kc;

namespace {

void Remplir(void* e, size_t taille, uint32_t marque) {
  auto* p = static_cast<unsigned char*>(e);
  for (size_t i = 0; i < taille; ++i) p[i] = static_cast<unsigned char>(marque * 31 + i);
}

bool Intact(const void* e, size_t taille, uint32_t marque) {
  const auto* p = static_cast<const unsigned char*>(e);
  for (size_t i = 0; i < taille; ++i)
    if (p[i] != static_cast<unsigned char>(marque * 31 + i)) return false;
  return true;
}

}  // namespace

TEST(AllocateurParBloc, ElementsKeptAcrossBlocksAndReuse) {
  struct Cas {
    size_t taille;
    int32_t nombre;
  } cas[] = {
      {24, 40000},    // many small elements in 256 KiB blocks
      {808, 10000},   // a room-sized record: elements across window boundaries
      {5000, 600},    // a few per window
      {70000, 40},    // larger than a window
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.taille);
    TAllocateurParBloc a(c.taille, 10);
    std::vector<void*> e;
    for (int32_t i = 0; i < c.nombre; ++i) {
      e.push_back(a.Allouer());
      Remplir(e.back(), c.taille, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(a.NbElemsAlloues(), c.nombre);
    for (int32_t i = 0; i < c.nombre; ++i) ASSERT_TRUE(Intact(e[i], c.taille, static_cast<uint32_t>(i))) << i;
    std::vector<uintptr_t> adresses;
    for (void* p : e) adresses.push_back(reinterpret_cast<uintptr_t>(p));
    std::sort(adresses.begin(), adresses.end());
    for (size_t i = 1; i < adresses.size(); ++i) ASSERT_GE(adresses[i] - adresses[i - 1], c.taille);
    // One in three given back, then taken again with new bytes.
    for (int32_t i = 0; i < c.nombre; i += 3) a.Rendre(e[i]);
    for (int32_t i = 0; i < c.nombre; i += 3) {
      e[i] = a.Allouer();
      Remplir(e[i], c.taille, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(a.NbElemsAlloues(), c.nombre);
    for (int32_t i = 0; i < c.nombre; ++i) ASSERT_TRUE(Intact(e[i], c.taille, static_cast<uint32_t>(i))) << i;
  }
}

}  // namespace essai_core_xi_allocateur_objets
