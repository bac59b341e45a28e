#include <gtest/gtest.h>
#include "platform/engine/Harness.h"
TEST(Lifecycle, Placeholder) { cc::Harness h; h.step(3); }
