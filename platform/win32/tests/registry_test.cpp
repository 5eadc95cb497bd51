#include <gtest/gtest.h>
#include "platform/registry.h"
TEST(Win32Registry, Placeholder) { EXPECT_EQ(platform::registry::open_key("SOFTWARE"), platform::registry::Status::Ok); }
