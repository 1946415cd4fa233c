/*
 * Checks, through a compressor that only records its openings, that creation opens the archive
 * when a name is given and not when it is empty, and that adding from a stream is refused unless a
 * subclass provides it.
 */
#include "core/stream/CompresseurZip.h"

#include <gtest/gtest.h>

#include <vector>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_compresseur_zip {

using namespace kc;

namespace {
// AjouterFichierDepuisStream is not overridden, so the test meets the inherited answer, false.
class TCompresseurEssai : public TCompresseurZip {
 public:
  void Ouvrir(std::string_view nom, bool forcer) override { FOuverts.push_back({std::string(nom), forcer}); }
  bool AjouterFichier(std::string_view, bool, std::string_view) override { return true; }
  std::vector<std::pair<std::string, bool>> FOuverts;
};
}  // namespace

TEST(CompresseurZip, OpensWhenNamedAndRefusesStreamsByDefault) {
  auto z = TCompresseurZip::Creer<TCompresseurEssai>("archive", true);
  ASSERT_EQ(z->FOuverts.size(), 1u);
  EXPECT_EQ(z->FOuverts[0], (std::pair<std::string, bool>{"archive", true}));
  EXPECT_TRUE(TCompresseurZip::Creer<TCompresseurEssai>("", false)->FOuverts.empty());
  TMemoryStream flux;
  EXPECT_FALSE(z->AjouterFichierDepuisStream("a.txt", flux, false));
}

}  // namespace essai_core_stream_compresseur_zip
