#include "core/base/FactoryGuid.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_factory_guid {

using namespace kc;

TEST(FactoryGuid, FreshGuidsAsValueAndText) {
  TGUID a = TNvFactoryGUID::CreateTGUID(), b = TNvFactoryGUID::CreateTGUID();
  EXPECT_FALSE(a.IsNull());
  EXPECT_NE(a, b);
  std::string t = TNvFactoryGUID::CreateGUID();
  ASSERT_EQ(t.size(), 38u);
  EXPECT_EQ(t.front(), '{');
  EXPECT_EQ(t.back(), '}');
  auto relu = TGUID::TryParse(t);
  ASSERT_TRUE(relu.has_value());
  EXPECT_EQ(relu->ToString(), t);
}

}  // namespace essai_core_base_factory_guid
