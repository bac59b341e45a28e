#include <gtest/gtest.h>
#include "platform/core/Math.h"
TEST(Math, Placeholder) { EXPECT_EQ(cc::Mathf::RoundToInt(2.5f), 2); }
